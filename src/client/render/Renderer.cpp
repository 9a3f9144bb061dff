#include "client/render/Renderer.h"

#include "platform/os/Time.h"

void CRenderer::SetBackgroundColor(float red, float green, float blue)
{
    m_background[0] = red;
    m_background[1] = green;
    m_background[2] = blue;
}

bool CRenderer::BeginFrame()
{
    m_bInFrame = true;
    return true;
}

void CRenderer::EndFrame() { m_bInFrame = false; }

void CRenderer::DisplayFrame()
{
    ++m_frameCount;
    // Without a device there is no presentation to wait for; yield as it would.
    Sleep(1);
}

bool CRenderer::BeginCamera(CCamera*, uint32_t) { return m_bInFrame; }

void CRenderer::EndCamera() {}

void CRenderer::RecoverBeginFrame() {}
