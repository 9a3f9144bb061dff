#include "engine/dx9/NiD3DShaderInterface.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"

NiImplementRootRTTI(NiD3DShaderInterface);

NiD3DShaderInterface::~NiD3DShaderInterface()
{
    SetD3DRenderer(nullptr);
}

bool NiD3DShaderInterface::Initialize()
{
    NiDX9Renderer* pkRenderer = NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer());
    if (!pkRenderer)
        return false;
    SetD3DRenderer(pkRenderer);
    m_bInitialized = true;
    return true;
}

void NiD3DShaderInterface::SetD3DRenderer(NiDX9Renderer* pkRenderer)
{
    NiD3DUtility::HoldDevice(m_pkD3DDevice, pkRenderer ? pkRenderer->GetD3DDevice() : nullptr);
    m_pkD3DRenderer = pkRenderer;
    m_pkD3DRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}
