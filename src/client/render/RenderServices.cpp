#include "client/render/RenderServices.h"

#include "client/render/ZFile.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexture.h"
#include "engine/system/NiFile.h"
#include "platform/os/FileSystem.h"

bool CImageConverter::ms_readTGAFromDDS = false;
int32_t CImageConverter::ms_textureReduceCount = 0;
bool ShaderHelper::ms_bSilhouetteShader = true;
SRenderDistances g_renderDistances;

namespace
{
bool g_zFileHooks = false;
bool g_sharedRenderProperties = false;
} // namespace

bool ShaderHelper::Init(const char* shaderFolder, const char* dx9ShaderFolder, const char* programFolder)
{
    m_shaderFolder = shaderFolder ? shaderFolder : "";
    m_dx9ShaderFolder = dx9ShaderFolder ? dx9ShaderFolder : "";
    m_programFolder = programFolder ? programFolder : "";
    return true;
}

namespace
{
// An archive entry of that name with a non-zero size, else the disk.
bool ZFileAccess(const char* name, NiFile::OpenMode mode)
{
    if (!name)
        return false;
    if (mode == NiFile::READ_ONLY && CZipManager::Exists() && CZipManager::Get()->GetFileSize(name) > 0)
        return true;
    if (mode == NiFile::READ_ONLY)
        return OsFileExists(name);
    FILE* f = OsFopen(name, mode == NiFile::APPEND_ONLY ? "ab" : "r+b");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}
} // namespace

void InstallImageConverter()
{
    NiImageConverter::SetImageConverter(new CImageConverter);
    NiTexture::SetMipmapByDefault(false);
    NiSourceTexture::SetDestroyAppDataFlag(true);
    NiSourceTexture::SetUsePreloading(true);
}

void RemoveImageConverter()
{
    NiImageConverter::SetImageConverter(nullptr);
}

void InstallZFileHooks()
{
    NiFile::SetFileCreateFunc(ZFile::Create);
    NiFile::SetAccessFunc(ZFileAccess);
    g_zFileHooks = true;
}
bool AreZFileHooksInstalled()
{
    return g_zFileHooks;
}

void CreateSharedRenderProperties()
{
    g_sharedRenderProperties = true;
}
void ReleaseSharedRenderProperties()
{
    g_sharedRenderProperties = false;
}
bool AreSharedRenderPropertiesCreated()
{
    return g_sharedRenderProperties;
}

void ClearNameIndexTable()
{}
