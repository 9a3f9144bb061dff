#include "engine/dx9/NiD3DShaderInterface.h"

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
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (pkDevice)
        pkDevice->AddRef();
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
    m_pkD3DDevice = pkDevice;
    m_pkD3DRenderer = pkRenderer;
    m_pkD3DRenderState = pkRenderer ? pkRenderer->GetRenderState() : nullptr;
}
