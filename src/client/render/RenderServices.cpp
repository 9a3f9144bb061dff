#include "client/render/RenderServices.h"

#include "client/render/ZFile.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexture.h"
#include "engine/system/NiFile.h"

SRenderDistances g_renderDistances;

namespace
{
bool g_zFileHooks = false;
bool g_sharedRenderProperties = false;
} // namespace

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
