/*
 * Creates the game's Direct3D 9 renderer and puts device recovery and precaching in front of the
 * engine's frame start. Each frame first asks LostDeviceRestore for a usable device, then uploads
 * what is queued, then begins the scene. The hooks bracket a device reset so that their owner can
 * let go of resources and make them again.
 */
#include "client/render/DX9Renderer.h"

#include "client/render/DisplayModes.h"
#include "client/util/Assert.h"

NiImplementRTTI(CDX9Renderer, NiDX9Renderer);

CDX9Renderer* CDX9Renderer::Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags,
                                   HWND hDeviceWnd, HWND hFocusWnd, unsigned int uiAdapter, unsigned int uiDevType,
                                   unsigned int uiFBFormat, unsigned int uiDSFormat,
                                   unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
                                   unsigned int uiMultisample, unsigned int uiBackBufferCount,
                                   unsigned int uiRefreshRate)
{
    if (CreateDirect3D9() == -1)
    {
        SetLastErrorString("Creation failed: Could not initialize DirectX9");
        return nullptr;
    }
    CDX9Renderer* pkRenderer = new CDX9Renderer;
    // The lock covers the whole of Initialize and is released before the result is examined, so a
    // failed renderer is deleted outside it.
    GetD3DLock().Lock();
    const bool bOk = pkRenderer->Initialize(uiWidth, uiHeight, uiUseFlags, hDeviceWnd, hFocusWnd, uiAdapter, uiDevType,
                                            uiFBFormat, uiDSFormat, uiPresentationInterval, uiSwapEffect, uiMultisample,
                                            uiBackBufferCount, uiRefreshRate);
    GetD3DLock().Unlock();
    if (!bOk)
    {
        delete pkRenderer;
        return nullptr;
    }
    return pkRenderer;
}

CDX9Renderer::~CDX9Renderer()
{}

bool CDX9Renderer::LostDeviceRestore()
{
    if (!m_pkD3DDevice9)
        return false;
    // D3DERR_DEVICENOTRESET means the device was lost and can now be reset. Any other answer,
    // working or still lost, is left to the base class.
    if (m_pkD3DDevice9->TestCooperativeLevel() != D3DERR_DEVICENOTRESET)
        return NiDX9Renderer::LostDeviceRestore();
    // Comes before the reset because Direct3D 9 refuses to reset while default-pool resources
    // exist. If the reset fails, a later frame can come here again, so this hook may run several
    // times before the reset hook runs once.
    if (m_pfnDeviceLost)
        m_pfnDeviceLost();
    const bool bReset = ResetDevice();
    if (bReset && m_pfnDeviceReset)
        m_pfnDeviceReset();
    return bReset;
}

bool CDX9Renderer::Do_BeginFrame()
{
    // Precaching is skipped too, since it needs a working device.
    if (!LostDeviceRestore())
        return true;
    // The uploads queued for precaching go before the scene begins; their time adds up over the
    // run and is written at exit.
    static CStaticTimeChecker s_precache("CDX9Renderer::PerformPrecache()");
    s_precache.Begin();
    PerformPrecache();
    s_precache.End();
    return NiDX9Renderer::Do_BeginFrame();
}

void CDX9Renderer::GetMultiSampleTypes(std::vector<int32_t>& types, bool windowed, const NiDX9DeviceDesc* device) const
{
    if (!device || !GetDirect3D())
        return;
    const D3DFORMAT back = GetPresentParams().BackBufferFormat;
    const bool bits16 = back == D3DFMT_R5G6B5 || back == D3DFMT_X1R5G5B5 || back == D3DFMT_A1R5G5B5;
    const unsigned int depth = bits16 ? 16 : 32;
    const auto surface =
        static_cast<D3DFORMAT>(EngineFrameBufferToD3DFormat(device->FindFrameBufferFormat(windowed, depth)));
    if (surface == D3DFMT_UNKNOWN)
        return;
    if (device->FindDepthStencilFormat(surface, surface, depth, 8, windowed) == D3DFMT_UNKNOWN)
        return;
    // Appends in ascending order without clearing the vector; a device supporting no
    // multisampling, 2 and 4 samples adds 0, 2, 4.
    for (int32_t n = 0; n <= 16; n++)
        if (SUCCEEDED(GetDirect3D()->CheckDeviceMultiSampleType(GetAdapter(), GetDevType(), surface, windowed,
                                                                static_cast<D3DMULTISAMPLE_TYPE>(n), nullptr)))
            types.push_back(n);
}
