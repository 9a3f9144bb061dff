#include "engine/dx9/NiDX9RendererSDM.h"

#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/system/NiStaticDataManager.h"

bool NiDX9RendererSDM::ms_bInitialized = false;

void NiDX9RendererLibraryStartup()
{
    static const bool s_bAdded = NiStaticDataManager::AddLibrary(&NiDX9RendererSDM::Init, &NiDX9RendererSDM::Shutdown);
    (void)s_bAdded;
    NiStaticDataManager::RunPendingInits();
}

void NiDX9RendererSDM::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    // The candidate display formats of the system description, in order of preference.
    for (D3DFORMAT eFormat : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
        NiDX9SystemDescription::AddDisplayFormat(eFormat);
}

void NiDX9RendererSDM::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    NiD3DShaderProgramFactory::DestroyProgramCreatorRegistry();
    NiDX9Renderer::ReleaseDirect3D9();
}
