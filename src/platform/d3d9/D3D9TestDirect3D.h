#pragma once
// A Direct3D object for tests whose adapters, modes, formats, capabilities and device types are
// chosen by the test, and whose devices are null devices (recording or not). Also the null
// device that records nothing, for benchmarks of the code in front of the device.
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

// A device that draws nothing and records nothing; resources behave as on the real device.
IDirect3DDevice9* D3D9CreateQuietNullDevice(const D3DPRESENT_PARAMETERS& params);

// The capabilities of the drawing device: shader model 3.0, non-power-of-two textures, eight
// texture stages (what Direct3DCreate9's device answers).
D3DCAPS9 D3D9StandardCaps();

struct D3D9TestDeviceType
{
    // GetDeviceCaps succeeds for this type (a machine without the reference rasteriser: false).
    bool valid = true;
    D3DCAPS9 caps = D3D9StandardCaps();
    // CreateDevice refuses every device of this type.
    bool refused = false;
    // CreateDevice refuses these behaviour flags (any of them): D3DCREATE_PUREDEVICE on hardware
    // without a pure device, for example.
    DWORD refusedBehavior = 0;
};

struct D3D9TestAdapter
{
    std::string description = "Test adapter";
    D3DFORMAT desktopFormat = D3DFMT_X8R8G8B8;
    UINT desktopWidth = 1024, desktopHeight = 768;
    // Display modes in enumeration order; Format is the display format the mode belongs to.
    std::vector<D3DDISPLAYMODE> modes;
    // Back buffers of the desktop's format (and its alpha twin) may be drawn in a window.
    bool windowed = true;
    // Formats of CheckDeviceFormat: plain textures and cube textures (any usage but the two below),
    // render targets (D3DUSAGE_RENDERTARGET) and depth/stencil surfaces (D3DUSAGE_DEPTHSTENCIL).
    std::vector<D3DFORMAT> textureFormats, cubeFormats, renderTargetFormats, depthFormats;
    // Pairs (render target, depth) that CheckDepthStencilMatch refuses.
    std::vector<std::pair<D3DFORMAT, D3DFORMAT>> depthMismatches;
    // Quality levels of each multisample type 0..16 (0: the type is refused).
    DWORD multisampleQuality[17] = {1};
    D3D9TestDeviceType hal, ref{false};
    // CreateDevice refuses a larger back-buffer count and writes this one back.
    UINT maxBackBuffers = 3;
};

// A personal computer of the usual kind: 640 x 480, 800 x 600 and 1024 x 768 at 60 and 75 Hz in
// X8R8G8B8 and R5G6B5, the usual texture formats (DXT1, DXT3, DXT5 and the float ones included),
// D16, D24S8, D24X8 and D32 depth buffers, no multisampling, a hardware device only.
D3D9TestAdapter D3D9StandardTestAdapter();

class D3D9TestDirect3D : public IDirect3D9
{
public:
    explicit D3D9TestDirect3D(std::vector<D3D9TestAdapter> adapters);

    ULONG AddRef() override;
    ULONG Release() override;
    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE ms, DWORD* qualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                   D3DFORMAT depthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device) override;

    std::vector<D3D9TestAdapter>& Adapters() { return m_adapters; }
    // "CreateDevice(type, behaviour flags in hex, back-buffer count) -> ok|refused" per call, and
    // "Reset(width x height) -> ok|refused" per device reset, in order.
    std::vector<std::string>& Calls() { return m_calls; }
    // Devices answer their Reset with this when set (D3D_OK otherwise).
    std::function<HRESULT(const D3DPRESENT_PARAMETERS&)> resetResult;
    // Devices made record their calls (the default); otherwise they are quiet null devices.
    bool recordingDevices = true;
    ULONG References() const { return m_refs; }

protected:
    virtual ~D3D9TestDirect3D();

private:
    const D3D9TestAdapter* Adapter(UINT ordinal) const;
    const D3D9TestDeviceType* Type(UINT ordinal, D3DDEVTYPE type) const;

    std::vector<D3D9TestAdapter> m_adapters;
    std::vector<std::string> m_calls;
    ULONG m_refs = 1;
};
