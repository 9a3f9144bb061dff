#pragma once
// The engine renderer the game creates: NiDX9Renderer whose frame start recovers a lost device
// and tells the application, through the render layer's device hooks, before and after the
// device is reset.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9SystemDesc.h"

#include <cstdint>
#include <vector>

NiSmartPointer(CDX9Renderer);

class CDX9Renderer : public NiDX9Renderer
{
    NiDeclareRTTI;

public:
    typedef void (*DeviceHook)();

    // The same steps as NiDX9Renderer::Create, making a CDX9Renderer; null (with the last-error
    // text) when no device can be made.
    static CDX9Renderer* Create(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiUseFlags, HWND hDeviceWnd,
                                HWND hFocusWnd, unsigned int uiAdapter, unsigned int uiDevType, unsigned int uiFBFormat,
                                unsigned int uiDSFormat, unsigned int uiPresentationInterval, unsigned int uiSwapEffect,
                                unsigned int uiMultisample, unsigned int uiBackBufferCount, unsigned int uiRefreshRate);
    ~CDX9Renderer() override;
    // Makes the Direct3D object (and the engine's system description) when it does not exist;
    // false when it cannot be made.
    static bool EnsureDirect3D() { return CreateDirect3D9() != -1; }

    // A lost device lets the frame run without a scene; a device that can be reset is reset.
    bool Do_BeginFrame() override;
    // NiDX9Renderer's recovery, with the device-lost hook before and the device-reset hook
    // after a successful reset.
    bool LostDeviceRestore();

    // Appends each multisample type 0-16 Direct3D supports for the device's frame-buffer format
    // (of the device description given) on this adapter and device type.
    void GetMultiSampleTypes(std::vector<int32_t>& types, bool windowed, const NiDX9DeviceDesc* device) const;

    void SetDeviceHooks(DeviceHook pfnLost, DeviceHook pfnReset)
    {
        m_pfnDeviceLost = pfnLost;
        m_pfnDeviceReset = pfnReset;
    }

protected:
    CDX9Renderer() = default;

    DeviceHook m_pfnDeviceLost = nullptr;
    DeviceHook m_pfnDeviceReset = nullptr;
};
