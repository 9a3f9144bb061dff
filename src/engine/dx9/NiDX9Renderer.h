#pragma once
// The engine's Direct3D 9 renderer: the Direct3D object, the system description, the device
// creation parameters and their mapping to Direct3D values.
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/main/NiRenderer.h"
#include "engine/system/NiCriticalSection.h"
#include "platform/d3d9/D3D9.h"

class NiDX9Renderer : public NiRenderer
{
public:
    // Engine frame-buffer formats.
    enum FrameBufferFormat
    {
        FBFMT_UNKNOWN = 0,
        FBFMT_R8G8B8,
        FBFMT_A8R8G8B8,
        FBFMT_X8R8G8B8,
        FBFMT_R5G6B5,
        FBFMT_X1R5G5B5,
        FBFMT_A1R5G5B5,
        FBFMT_A4R4G4B4,
        FBFMT_R3G3B2,
        FBFMT_A8,
        FBFMT_A8R3G3B2,
        FBFMT_X4R4G4B4,
        FBFMT_R16F,
        FBFMT_G16R16F,
        FBFMT_A16B16G16R16F,
        FBFMT_R32F,
        FBFMT_G32R32F,
        FBFMT_A32B32G32R32F,
        FBFMT_NUM = FBFMT_A32B32G32R32F
    };

    // Engine device types (what each selects: GetD3DDevTypeAndFlags).
    enum DeviceDesc
    {
        DEVDESC_PURE = 0,
        DEVDESC_HAL_HWVERTEX,
        DEVDESC_HAL_MIXEDVERTEX,
        DEVDESC_HAL_SWVERTEX,
        DEVDESC_REF,
        DEVDESC_REF_HWVERTEX,
        DEVDESC_REF_MIXEDVERTEX,
        DEVDESC_NUM
    };

    // Creation flags.
    enum
    {
        USE_NOFLAGS = 0x00,
        USE_MANUALDEPTHSTENCIL = 0x01,
        USE_FULLSCREEN = 0x04,
        USE_STENCIL = 0x08,
        USE_16BITBUFFERS = 0x10,
        USE_MULTITHREADED = 0x20,
        USE_FPU_PRESERVE = 0x40
    };

    // Swap effects and presentation intervals of the creation parameters.
    enum
    {
        SWAPEFFECT_DEFAULT = 0,
        SWAPEFFECT_DISCARD = 1,
        SWAPEFFECT_FLIP = 2,
        SWAPEFFECT_COPY = 3
    };
    enum
    {
        PRESENT_INTERVAL_IMMEDIATE = 0,
        PRESENT_INTERVAL_ONE,
        PRESENT_INTERVAL_TWO,
        PRESENT_INTERVAL_THREE,
        PRESENT_INTERVAL_FOUR
    };

    // The value mapping of the creation parameters.
    static D3DFORMAT GetD3DFormatFromFormat(unsigned int uiFormat);
    static unsigned int GetFormatFromD3DFormat(D3DFORMAT eFormat);
    static D3DFORMAT GetCompatibleAdapterFormat(unsigned int uiFormat);
    // Clears the four vertex-processing bits of the behaviour flags, then sets those of the
    // engine device type; false for an invalid type.
    static bool GetD3DDevTypeAndFlags(unsigned int uiDevType, D3DDEVTYPE& eDevType, unsigned int& uiBehaviorFlags);
    static void MapMultisample(unsigned int uiMultisample, D3DMULTISAMPLE_TYPE& eType, DWORD& uiQuality);
    static D3DSWAPEFFECT MapSwapEffect(unsigned int uiSwapEffect, bool bMultisampled);
    static DWORD MapPresentationInterval(unsigned int uiInterval);
    // Bits per pixel of a D3DFORMAT below 118 (the render-target group check); 0 otherwise.
    static unsigned char GetFormatBitDepth(D3DFORMAT eFormat);

    // The Direct3D object: 0 when it exists, -1 when it could not be made.
    static int CreateDirect3D9();
    static void ReleaseDirect3D9();
    static IDirect3D9* GetDirect3D() { return ms_pkD3D9; }
    // Built on first use over the Direct3D object; null when Direct3D is missing.
    static const NiDX9SystemDescription* GetSystemDesc();

    static void SetLastErrorString(const char* pcError);
    static const char* GetLastErrorString() { return ms_acErrorString; }

    // Where Direct3DCreate9 comes from: the linked platform function unless a test installs its
    // own (null puts the linked one back on the next CreateDirect3D9).
    typedef IDirect3D9* (*Direct3DCreate9Function)(UINT uiSDKVersion);
    static void SetDirect3DCreate9Function(Direct3DCreate9Function pfnCreate);

    static NiCriticalSection& GetD3DLock() { return ms_kD3DCriticalSection; }

    // Fills the presentation parameters of one mode; false (with the last-error text) when the
    // adapter cannot make it.
    static bool InitializePresentParams(const NiDX9AdapterDesc* pkAdapterDesc, const NiDX9DeviceDesc* pkDeviceDesc,
        unsigned int uiAdapter, D3DDEVTYPE eDevType, HWND hWnd, unsigned int uiWidth, unsigned int uiHeight,
        unsigned int uiUseFlags, unsigned int uiMultisample, unsigned int uiFBFormat, unsigned int uiDSFormat,
        unsigned int uiBackBufferCount, unsigned int uiSwapEffect, unsigned int uiRefreshRate,
        unsigned int uiPresentationInterval, D3DPRESENT_PARAMETERS& kParams);

private:
    static IDirect3D9* ms_pkD3D9;
    static Direct3DCreate9Function ms_pfnD3DCreate9;
    static bool ms_bCreateFunctionInstalled;
    static NiDX9SystemDescription* ms_pkSystemDesc;
    static char ms_acErrorString[256];
    static NiCriticalSection ms_kD3DCriticalSection;
};
