/*
 * Binds single shaders, and the static state shared by all of them, to a Direct3D renderer and
 * lets them go again. SetD3DRenderer is the one place where a shader's device, renderer and render
 * state change, so the three stay in step. The two static methods do the same for the helper
 * classes, and shutdown undoes what initialisation set up.
 */
#include "engine/dx9/NiD3DShaderInterface.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderFactory.h"
#include "engine/dx9/NiD3DShaderProgramCreator.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiDX9Renderer.h"

NiImplementRootRTTI(NiD3DShaderInterface);

NiD3DShaderInterface::~NiD3DShaderInterface()
{
    SetD3DRenderer(nullptr);
}

bool NiD3DShaderInterface::Initialize()
{
    // Without a Direct3D renderer an earlier binding and the initialised flag stay as they were.
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
    if (!pkRenderer)
        return false;
    SetD3DRenderer(pkRenderer);
    m_bInitialized = true;
    return true;
}

void NiD3DShaderInterface::SetD3DRenderer(NiDX9Renderer* pkRenderer)
{
    // Only the device is held by reference; the renderer and render state are plain pointers.
    NiD3DUtility::HoldDevice(m_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    m_pkD3DRenderer = pkRenderer;
    m_pkD3DRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}

unsigned int NiD3DShaderInterface::InitializeRendererStatics(NiDX9Renderer* pkRenderer)
{
    NiD3DShaderProgramFactory::Create();
    NiD3DShaderProgramFactory::SetRenderer(pkRenderer);
    NiD3DShaderProgramCreator::SetRenderer(pkRenderer);
    NiD3DRenderStateGroup::SetD3DRenderer(pkRenderer);
    NiD3DTextureStage::SetD3DRenderer(pkRenderer);
    NiD3DPass::SetD3DRenderer(pkRenderer);
    if (NiD3DShaderFactory* pkShaderFactory = NiD3DShaderFactory::GetD3DShaderFactory())
        pkShaderFactory->SetRenderer(pkRenderer);
    return 0;
}

void NiD3DShaderInterface::ShutdownRendererStatics(NiDX9Renderer* pkRenderer)
{
    if (NiD3DShaderFactory* pkShaderFactory = NiD3DShaderFactory::GetD3DShaderFactory())
    {
        pkShaderFactory->RemoveAllShaders();
        // Must come before the libraries are removed: SetRenderer reaches them through the map, so
        // a library held elsewhere also drops its renderer and device.
        if (pkShaderFactory->GetRenderer() == pkRenderer)
            pkShaderFactory->SetRenderer(nullptr);
        pkShaderFactory->RemoveAllLibraries();
    }
    NiD3DShaderProgramFactory::Shutdown();
    // The program creators hold the renderer's device; they must not outlive it with it.
    if (NiD3DShaderProgramCreator::GetRenderer() == pkRenderer)
        NiD3DShaderProgramCreator::SetRenderer(nullptr);
    NiD3DRenderStateGroup::SetD3DRenderer(nullptr);
    NiD3DTextureStage::SetD3DRenderer(nullptr);
    NiD3DPass::SetD3DRenderer(nullptr);
}
