/*
 * Holds the shared view-distance settings and registers the archive-backed create and access hooks
 * with the engine's file layer, remembering that it has done so.
 */
#include "client/render/RenderServices.h"

#include "client/render/ZFile.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexture.h"
#include "engine/system/NiFile.h"

SRenderDistances g_renderDistances;

namespace
{
bool g_zFileHooks = false;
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

void ClearNameIndexTable()
{}
