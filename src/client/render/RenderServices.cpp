#include "client/render/RenderServices.h"

#include "client/render/ZFile.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexture.h"
#include "engine/system/NiFile.h"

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

void InstallZFileHooks()
{
    NiFile::SetFileCreateFunc(ZFileCreateHook);
    NiFile::SetAccessFunc(ZFileAccessHook);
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
