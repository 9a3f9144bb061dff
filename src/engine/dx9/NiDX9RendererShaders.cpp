// The renderer's list of Direct3D shaders (the shaders that hear of device loss and reset) and
// the shadow-write culling option.
#include "engine/dx9/NiD3DShaderInterface.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShadowWriteShader.h"

void NiDX9Renderer::RegisterD3DShader(NiD3DShaderInterface* pkShader)
{
    if (pkShader && !m_kD3DShaders.FindPos(pkShader))
        m_kD3DShaders.AddTail(pkShader);
}

void NiDX9Renderer::UnregisterD3DShader(NiD3DShaderInterface* pkShader)
{
    if (pkShader)
        m_kD3DShaders.Remove(pkShader);
}

void NiDX9Renderer::ReleaseD3DShaders()
{
    while (!m_kD3DShaders.IsEmpty())
    {
        NiD3DShaderInterface* pkShader = m_kD3DShaders.RemoveHead();
        pkShader->DestroyRendererData();
        pkShader->SetD3DRenderer(nullptr);
    }
}

void NiDX9Renderer::SetShadowWriteCullFromStencil(bool bCull)
{
    NiDX9ShadowWriteShader::SetCullFromStencil(bCull);
}
