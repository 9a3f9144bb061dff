#include "engine/dx9/NiDX9RendererSDM.h"

#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiD3DShaderProgramCreatorHLSL.h"
#include "engine/dx9/NiD3DShaderProgramCreatorObj.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/shaders/d3d10/NiD3D10RendererSDM.h"
#include "engine/system/NiStaticDataManager.h"

NiD3DShaderProgramCreatorHLSL* NiDX9RendererSDM::ms_pkHLSLCreator = nullptr;
NiD3DShaderProgramCreatorAsm* NiDX9RendererSDM::ms_pkAsmCreator = nullptr;
NiD3DShaderProgramCreatorObj* NiDX9RendererSDM::ms_pkObjCreator = nullptr;

void NiDX9RendererLibraryStartup()
{
    // The Direct3D 10 library comes first: its factory is the global one until this library's
    // factory takes it over at renderer set-up, and it shuts down after this library.
    NiD3D10RendererLibraryStartup();
    NiDX9RendererSDM::AddOnce();
}

void NiDX9RendererSDM::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    // The candidate display formats of the system description, in order of preference.
    for (D3DFORMAT eFormat : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
        NiDX9SystemDescription::AddDisplayFormat(eFormat);
    // The pools of the objects passes make and drop every frame.
    NiD3DRenderStateGroup::CreatePools();
    NiD3DTextureStageGroup::CreatePool();
    NiD3DTextureStage::CreatePool();
    NiD3DPass::CreatePool();
    NiD3DShaderDeclaration::InitializePackingFunctions();
    // The shader registry; the global shader factory when there is none yet.
    NiD3DShaderFactory::Create();
    // The program creators by source kind.
    ms_pkHLSLCreator = new NiD3DShaderProgramCreatorHLSL;
    ms_pkAsmCreator = new NiD3DShaderProgramCreatorAsm;
    ms_pkObjCreator = new NiD3DShaderProgramCreatorObj;
    NiD3DShaderProgramFactory::RegisterProgramCreator("vsh", ms_pkAsmCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("psh", ms_pkAsmCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("vso", ms_pkObjCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("pso", ms_pkObjCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("hlsl", ms_pkHLSLCreator);
}

void NiDX9RendererSDM::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    NiD3DShaderProgramCreator* apkCreators[] = {ms_pkHLSLCreator, ms_pkAsmCreator, ms_pkObjCreator};
    for (NiD3DShaderProgramCreator* pkCreator : apkCreators)
    {
        NiD3DShaderProgramFactory::UnregisterProgramCreator(pkCreator);
        delete pkCreator;
    }
    ms_pkHLSLCreator = nullptr;
    ms_pkAsmCreator = nullptr;
    ms_pkObjCreator = nullptr;
    NiD3DShaderProgramCreator::SetRenderer(nullptr);
    NiD3DShaderProgramFactory::DestroyProgramCreatorRegistry();
    NiD3DShaderFactory::Destroy();
    NiD3DShaderDeclaration::ShutdownPackingFunctions();
    NiD3DPass::DestroyPool();
    NiD3DTextureStage::DestroyPool();
    NiD3DTextureStageGroup::DestroyPool();
    NiD3DRenderStateGroup::DestroyPools();
    NiDX9Renderer::ReleaseDirect3D9();
    NiDX9SystemDescription::ClearDisplayFormats();
}
