#include "client/render/Renderer.h"

#include "client/util/Assert.h"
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

void CRenderer::EndFrame()
{
    m_bInFrame = false;
}

void CRenderer::DisplayFrame()
{
    ++m_frameCount;
    // Start-up is measured up to here; the driver's own load is shown apart from the client's work.
    if (m_frameCount == 1)
        DebugTrace("first frame after %.0f ms (%.0f ms of them loading the OpenGL driver)", OsMillisecondsSinceStart(),
                   OsDriverLoadMilliseconds());
    // Without a device there is no presentation to wait for; yield as it would.
    Sleep(1);
}

bool CRenderer::BeginCamera(CCamera*, uint32_t)
{
    return m_bInFrame;
}

void CRenderer::EndCamera()
{}

void CRenderer::RecoverBeginFrame()
{}

bool CRenderer::Create(int32_t width, int32_t height, bool, HWND, const char*, int32_t, bool, bool, bool, bool, bool)
{
    // The device itself comes with the Direct3D 9 renderer; until then the surface has the
    // size asked for and frames run without drawing.
    m_width = width;
    m_height = height;
    m_bCreated = true;
    return true;
}

void CRenderer::Destroy()
{
    m_bCreated = false;
}

bool CRenderer::SaveScreenshot(const char* path, int32_t)
{
    m_lastScreenshot = path ? path : "";
    return false;
}
