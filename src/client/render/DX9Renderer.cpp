#include "client/render/DX9Renderer.h"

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
    if (m_pkD3DDevice9->TestCooperativeLevel() != D3DERR_DEVICENOTRESET)
        return NiDX9Renderer::LostDeviceRestore();
    if (m_pfnDeviceLost)
        m_pfnDeviceLost();
    const bool bReset = ResetDevice();
    if (bReset && m_pfnDeviceReset)
        m_pfnDeviceReset();
    return bReset;
}

bool CDX9Renderer::Do_BeginFrame()
{
    if (!LostDeviceRestore())
        return true;
    return NiDX9Renderer::Do_BeginFrame();
}
