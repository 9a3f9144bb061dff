#include "client/render/Renderer.h"

#include "client/render/DX9Renderer.h"
#include "client/render/DisplayModes.h"
#include "client/util/Assert.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiMaterial.h"
#include "platform/os/Time.h"

#include <cstring>

namespace
{
// The adapter of the performance tool, when the machine has one.
bool FindPerfHUDAdapter(unsigned int& adapter)
{
    const NiDX9SystemDescription* desc = NiDX9Renderer::GetSystemDesc();
    if (!desc)
        return false;
    for (unsigned int i = 0; i < desc->GetAdapterCount(); ++i)
    {
        const NiDX9AdapterDesc* adapterDesc = desc->GetAdapter(i);
        const char* text = adapterDesc ? adapterDesc->GetIdentifier().Description : nullptr;
        if (text)
            DebugTrace("%s", text);
        if (text && std::strstr(text, "NVIDIA PerfHUD"))
        {
            adapter = i;
            return true;
        }
    }
    return false;
}
} // namespace

CRenderer::CRenderer() : m_spDisplayModes(std::make_unique<CDisplayModeEnumerator>())
{}

CRenderer::~CRenderer()
{
    Destroy();
}

int32_t CRenderer::GetDisplayModeCount() const
{
    return m_spDisplayModes->GetModeCount();
}

void CRenderer::GetDisplayMode(int32_t index, int32_t& width, int32_t& height) const
{
    if (const NiDX9AdapterDesc::ModeDesc* mode = m_spDisplayModes->GetMode(index))
    {
        width = static_cast<int32_t>(mode->m_uiWidth);
        height = static_cast<int32_t>(mode->m_uiHeight);
    }
}

void CRenderer::GetMultiSampleTypes(std::vector<int32_t>& types, bool windowed) const
{
    if (m_pkRenderer)
        m_pkRenderer->GetMultiSampleTypes(types, windowed, m_spDisplayModes->GetChosenDevice());
}

void CRenderer::SetBackgroundColor(float red, float green, float blue)
{
    m_background[0] = red;
    m_background[1] = green;
    m_background[2] = blue;
    if (m_pkRenderer)
        m_pkRenderer->SetBackgroundColor(NiColorA(red, green, blue, 1.0f));
}

bool CRenderer::BeginFrame()
{
    if (m_pkRenderer && !m_pkRenderer->BeginFrame())
        return false;
    m_bInFrame = true;
    return true;
}

void CRenderer::EndFrame()
{
    m_bInFrame = false;
    if (m_pkRenderer)
        m_pkRenderer->EndFrame();
}

void CRenderer::DisplayFrame()
{
    bool presented = false;
    if (m_pkRenderer)
        presented = m_pkRenderer->DisplayFrame();
    ++m_frameCount;
    // Start-up is measured up to here; the driver's own load is shown apart from the client's work.
    if (m_frameCount == 1)
        DebugTrace("first frame after %.0f ms (%.0f ms of them loading the OpenGL driver)", OsMillisecondsSinceStart(),
                   OsDriverLoadMilliseconds());
    // Without a presentation to wait for (no device, or a lost one), yield as it would.
    if (!presented || m_pkRenderer->IsDeviceLost())
        Sleep(1);
}

bool CRenderer::BeginCamera(CCamera*, uint32_t clearFlags)
{
    if (!m_bInFrame)
        return false;
    if (!m_pkRenderer)
        return true;
    return m_pkRenderer->BeginUsingDefaultRenderTargetGroup(clearFlags);
}

void CRenderer::EndCamera()
{
    if (m_pkRenderer && m_pkRenderer->IsRenderTargetGroupActive())
        m_pkRenderer->EndUsingRenderTargetGroup();
}

void CRenderer::RecoverBeginFrame()
{
    if (!m_pkRenderer)
        return;
    DebugTrace("CRenderer::RecoverBeginFrame() !! FrameState == %d", static_cast<int>(m_pkRenderer->GetFrameState()));
    if (m_pkRenderer->IsFrameOpen())
    {
        m_pkRenderer->EndFrame();
        DebugTrace("%s", "CRenderer::RecoverBeginFrame() m_pkRenderer->EndFrame(); !!");
    }
    if (m_pkRenderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY)
    {
        m_pkRenderer->DisplayFrame();
        DebugTrace("%s", "CRenderer::RecoverBeginFrame() m_pkRenderer->DisplayFrame(); !!");
    }
}

bool CRenderer::Create(int32_t width, int32_t height, bool fullScreen, HWND window, const char*, int32_t colorDepth,
                       bool stencil, bool multiThreaded, bool refSoftwareVertex, bool refMixedVertex, bool usePerfHUD)
{
    if (m_pkRenderer)
        return false;
    m_width = width;
    m_height = height;
    unsigned int flags =
        (stencil ? NiDX9Renderer::USE_STENCIL : 0) | (multiThreaded ? NiDX9Renderer::USE_MULTITHREADED : 0);
    if (CDX9Renderer::EnsureDirect3D())
        m_spDisplayModes->Init(fullScreen, colorDepth);
    const NiDX9AdapterDesc* chosen = m_spDisplayModes->GetChosenAdapter();
    unsigned int adapter = chosen ? chosen->GetAdapter() : D3DADAPTER_DEFAULT;
    unsigned int devType = NiDX9Renderer::DEVDESC_HAL_HWVERTEX;
    if (usePerfHUD && FindPerfHUDAdapter(adapter))
        devType = refSoftwareVertex ? NiDX9Renderer::DEVDESC_REF
                  : refMixedVertex  ? NiDX9Renderer::DEVDESC_REF_MIXEDVERTEX
                                    : NiDX9Renderer::DEVDESC_REF_HWVERTEX;
    if (fullScreen)
    {
        flags |= NiDX9Renderer::USE_FULLSCREEN;
        int32_t depth = colorDepth;
        ChooseDisplayMode(adapter, width, height, depth);
        if (depth == 16)
            flags |= NiDX9Renderer::USE_16BITBUFFERS;
        m_width = width;
        m_height = height;
    }
    m_useFlags = flags;
    CDX9Renderer* pkRenderer =
        CDX9Renderer::Create(static_cast<unsigned int>(width), static_cast<unsigned int>(height), flags, window, window,
                             adapter, devType, NiDX9Renderer::FBFMT_UNKNOWN, 0,
                             NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE, NiDX9Renderer::SWAPEFFECT_DISCARD, 0, 1, 0);
    if (!pkRenderer)
    {
        m_spDisplayModes->Clear();
        DebugTrace("%s: %s", "Direct3D renderer creation failed.", NiDX9Renderer::GetLastErrorString());
        return false;
    }
    pkRenderer->IncRefCount();
    m_pkRenderer = pkRenderer;
    const D3DPRESENT_PARAMETERS& params = m_pkRenderer->GetPresentParams();
    m_width = static_cast<int32_t>(params.BackBufferWidth);
    m_height = static_cast<int32_t>(params.BackBufferHeight);
    m_pkRenderer->SetDeviceHooks(m_pfnDeviceLost, m_pfnDeviceReset);
    m_pkRenderer->SetBackgroundColor(NiColorA(m_background[0], m_background[1], m_background[2], 1.0f));
    m_pkRenderer->AddResetNotificationFunc(&CRenderer::RendererResetNotification, this);
    return true;
}

void CRenderer::Destroy()
{
    if (!m_pkRenderer)
        return;
    m_pkRenderer->RemoveResetNotificationFunc(&CRenderer::RendererResetNotification);
    CDX9Renderer* pkRenderer = m_pkRenderer;
    m_pkRenderer = nullptr;
    pkRenderer->DecRefCount();
    m_bInFrame = false;
    // The modes point into the Direct3D object's description, which may go with the device.
    m_spDisplayModes->Clear();
}

unsigned int CRenderer::Recreate(int32_t width, int32_t height)
{
    if (!m_pkRenderer || width <= 0 || height <= 0)
        return 0;
    const unsigned int result =
        m_pkRenderer->Recreate(static_cast<unsigned int>(width), static_cast<unsigned int>(height), m_useFlags, nullptr,
                               NiDX9Renderer::FBFMT_UNKNOWN, 0, NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE,
                               NiDX9Renderer::SWAPEFFECT_DISCARD, 0, 1, 0);
    const D3DPRESENT_PARAMETERS& params = m_pkRenderer->GetPresentParams();
    m_width = static_cast<int32_t>(params.BackBufferWidth);
    m_height = static_cast<int32_t>(params.BackBufferHeight);
    return result;
}

void CRenderer::SetDeviceLostCallback(DeviceCallback callback)
{
    m_pfnDeviceLost = callback;
    if (m_pkRenderer)
        m_pkRenderer->SetDeviceHooks(m_pfnDeviceLost, m_pfnDeviceReset);
}

void CRenderer::SetDeviceResetCallback(DeviceCallback callback)
{
    m_pfnDeviceReset = callback;
    if (m_pkRenderer)
        m_pkRenderer->SetDeviceHooks(m_pfnDeviceLost, m_pfnDeviceReset);
}

bool CRenderer::RendererResetNotification(bool beforeReset, void* data)
{
    const CRenderer* renderer = static_cast<const CRenderer*>(data);
    if (!renderer)
        return true;
    if (beforeReset)
    {
        // Materials remake their shaders after the reset.
        NiMaterial::UnloadShadersForAllMaterials();
        if (renderer->m_pfnDeviceLost)
            renderer->m_pfnDeviceLost();
    }
    else if (renderer->m_pfnDeviceReset)
        renderer->m_pfnDeviceReset();
    return true;
}

bool CRenderer::SaveScreenshot(const char* path, int32_t format)
{
    m_lastScreenshot = path ? path : "";
    if (!m_pkRenderer || !path || format < 0 || format > 4)
        return false;
    return SaveRenderTargetToFile(m_pkRenderer->GetD3DDevice(), path, static_cast<D3DXIMAGE_FILEFORMAT>(format));
}
