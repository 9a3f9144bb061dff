// The Direct3D object: one adapter over SDL's display, its modes, capabilities and format checks.
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/DriverAllocations.h"
#include "platform/os/Time.h"
#include "platform/d3d9/GlDevice.h"

namespace kd3d
{

namespace
{
// Answers the IDirect3D9 queries for a single hardware adapter, taking display modes from SDL and
// formats from small predicate functions and GlHoldsFormat. CreateDevice checks the parameters,
// has CreateGlDevice make the device, initialises it and only then hands it out. MakeCaps builds
// the capabilities afresh on each call and applies the process-wide shader versions kept here,
// where 0 means no override. The free functions at the end create the object or a null device and
// reach into a device's log, counters and lost state through a checked cast to DeviceBase.
struct ReportedShaderVersions
{
    DWORD vertex = 0;
    DWORD pixel = 0;
};
// The static inside the function is made on first use, so MakeCaps can be called during static
// initialisation elsewhere, as a default member value of a global may do.
ReportedShaderVersions& ReportedVersions()
{
    static ReportedShaderVersions s_versions;
    return s_versions;
}
} // namespace

// Starts from a zeroed structure, so a capability not named below is reported as absent. The test
// object uses the same result for its default caps, and a change here reaches both.
D3DCAPS9 MakeCaps()
{
    D3DCAPS9 c{};
    c.DeviceType = D3DDEVTYPE_HAL;
    c.AdapterOrdinal = 0;
    c.Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP | D3DCAPS2_FULLSCREENGAMMA;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE | D3DDEVCAPS_HWRASTERIZATION;
    c.PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                          D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_TSSARGTEMP | D3DPMISCCAPS_BLENDOP |
                          D3DPMISCCAPS_SEPARATEALPHABLEND | D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS |
                          D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING;
    c.RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                   D3DPRASTERCAPS_MIPMAPLODBIAS | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_ANISOTROPY |
                   D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_ZFOG | D3DPRASTERCAPS_SCISSORTEST |
                   D3DPRASTERCAPS_SLOPESCALEDEPTHBIAS | D3DPRASTERCAPS_DEPTHBIAS;
    c.ZCmpCaps = c.AlphaCmpCaps = 0xFF;
    c.SrcBlendCaps = c.DestBlendCaps = 0x3FFF;
    // Textures of any size, with mipmaps, cube maps, volumes and projection.
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED |
                    D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPCUBEMAP |
                    D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPVOLUMEMAP;
    c.TextureFilterCaps = c.CubeTextureFilterCaps = c.VolumeTextureFilterCaps = 0x07030700;
    c.MaxVolumeExtent = kMaxVolumeExtent;
    c.TextureAddressCaps = c.VolumeTextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR |
                                                        D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER |
                                                        D3DPTADDRESSCAPS_INDEPENDENTUV | D3DPTADDRESSCAPS_MIRRORONCE;
    // Width, height, repeat and aspect ratio share one limit, so even an 8192 x 1 texture is
    // within the reported ratio.
    c.MaxTextureWidth = c.MaxTextureHeight = 8192;
    c.MaxTextureRepeat = c.MaxTextureAspectRatio = 8192;
    c.MaxAnisotropy = 16;
    c.MaxVertexW = 1e10f;
    c.GuardBandLeft = c.GuardBandTop = -32768.0f;
    c.GuardBandRight = c.GuardBandBottom = 32768.0f;
    c.StencilCaps = D3DSTENCILCAPS_ALL;
    c.FVFCaps = 8;
    c.TextureOpCaps = 0x03FFFFFF;
    // Taken from the constant that also bounds the stage loops of the fixed-function generator, so
    // the reported stage count and the generated programs agree.
    c.MaxTextureBlendStages = kMaxStages;
    c.MaxSimultaneousTextures = kMaxStages;
    c.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                             D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    c.MaxActiveLights = kMaxActiveLights;
    c.MaxUserClipPlanes = 6;
    // Four matrices need three stored weights, as the last weight is 1 minus the others;
    // FfVertexSource sizes its weight array for four.
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 0;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = kMaxStreams;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = D3DVS_VERSION(3, 0);
    c.MaxVertexShaderConst = kVertexFloatConstants;
    c.PixelShaderVersion = D3DPS_VERSION(3, 0);
    c.PixelShader1xMaxValue = 8.0f;
    c.NumberOfAdaptersInGroup = 1;
    c.DeclTypes = 0x3FF;
    c.NumSimultaneousRTs = kMaxRenderTargets;
    c.StretchRectFilterCaps = 0x03000300;
    c.VS20Caps = {1, 24, 32, 4};
    c.PS20Caps = {0x1F, 24, 32, 4, 512};
    c.MaxVShaderInstructionsExecuted = c.MaxPShaderInstructionsExecuted = 65535;
    c.MaxVertexShader30InstructionSlots = c.MaxPixelShader30InstructionSlots = 512;
    // Comes after the 3.0 defaults so that it can replace them. Vertex and pixel are tested apart:
    // setting only the pixel version leaves vertex shaders at 3.0.
    if (ReportedVersions().vertex)
        c.VertexShaderVersion = ReportedVersions().vertex;
    if (ReportedVersions().pixel)
        c.PixelShaderVersion = ReportedVersions().pixel;
    return c;
}

namespace
{

// Formats a display mode can have; none has an alpha channel. Mode counts, mode enumeration and
// the format checks share this test, so a format added here is offered by all of them.
bool DisplayFormat(D3DFORMAT f)
{
    return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5;
}

// Used for format queries, for depth matching and for the automatic depth buffer in CreateDevice,
// which keeps what is reported in step with what is accepted.
bool DepthFormat(D3DFORMAT f)
{
    return f == D3DFMT_D16 || f == D3DFMT_D24S8 || f == D3DFMT_D24X8 || f == D3DFMT_D32;
}

// Decides both the render-target usage in CheckDeviceFormat and the colour half of
// CheckDepthStencilMatch.
bool RenderTargetFormat(D3DFORMAT f)
{
    switch (f)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_R16F:
    case D3DFMT_G16R16F:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_G32R32F:
    case D3DFMT_A32B32G32R32F:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_G16R16:
    case D3DFMT_A16B16G16R16: return true;
    default: return false;
    }
}

class Direct3D9 final : public Counted<IDirect3D9>
{
public:
    Direct3D9()
    {
        // Declared before the SDL call so that its scope covers it; in address-sanitizer builds,
        // allocations made until the constructor ends are left out of leak checking.
        DriverAllocations driver;
        OsDriverLoadTimer driverLoad;
        // Failure is not fatal: m_video stays false, the mode queries fall back to fixed sizes,
        // and the destructor leaves out the matching quit.
        m_video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~Direct3D9() override
    {
        DriverAllocations driver;
        // SDL counts initialisations per subsystem, so quitting without a successful start would
        // take away one that belongs to other code.
        if (m_video)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    UINT GetAdapterCount() override { return 1; }

    HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id) override
    {
        if (adapter != 0 || !id)
            return D3DERR_INVALIDCALL;
        // Fields not set below, the device identifier among them, read as 0.
        std::memset(id, 0, sizeof *id);
        std::snprintf(id->Driver, sizeof id->Driver, "opengl");
        // SDL returns null when no video driver is active, and null must not reach %s; the text is
        // then "OpenGL (no display)".
        std::snprintf(id->Description, sizeof id->Description, "OpenGL (%s)",
                      m_video && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "no display");
        std::snprintf(id->DeviceName, sizeof id->DeviceName, "\\\\.\\DISPLAY1");
        id->DriverVersion.QuadPart = 0x0009000000000000LL;
        return D3D_OK;
    }

    struct Mode
    {
        UINT w, h, rate;
    };
    // Builds the list anew on each call. GetAdapterModeCount and EnumAdapterModes both use it, so
    // count and indexes agree as long as SDL's list does not change between the calls.
    std::vector<Mode> Modes()
    {
        std::vector<Mode> modes;
        int n = m_video ? SDL_GetNumDisplayModes(0) : 0;
        for (int i = 0; i < n; ++i)
        {
            SDL_DisplayMode m;
            // A display without sizes of its own (offscreen) reports one mode of 0 x 0.
            if (SDL_GetDisplayMode(0, i, &m) != 0 || m.w <= 0 || m.h <= 0)
                continue;
            // SDL gives a refresh rate of 0 when it does not know it; 60 is reported in its place.
            Mode mode{static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                      static_cast<UINT>(m.refresh_rate ? m.refresh_rate : 60)};
            // SDL lists a size once per pixel format, but Mode has no format. 1920 x 1080 at 60 Hz
            // in two pixel formats would otherwise appear twice; the first is kept, so SDL's order
            // remains.
            bool seen = false;
            for (const auto& x : modes)
                seen = seen || (x.w == mode.w && x.h == mode.h && x.rate == mode.rate);
            if (!seen)
                modes.push_back(mode);
        }
        // Also reached when SDL has a display but each of its modes was skipped above, so the list
        // is never empty.
        if (modes.empty())
        {
            // Without a display (offscreen): the usual window sizes.
            for (Mode m : {Mode{640, 480, 60}, Mode{800, 600, 60}, Mode{1024, 768, 60}, Mode{1280, 720, 60},
                           Mode{1280, 1024, 60}, Mode{1920, 1080, 60}})
                modes.push_back(m);
        }
        return modes;
    }

    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override
    {
        if (adapter != 0 || !DisplayFormat(format))
            return 0;
        // The format only decides whether there are modes at all; each display format gets the
        // same list.
        return static_cast<UINT>(Modes().size());
    }

    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* out) override
    {
        if (adapter != 0 || !out || !DisplayFormat(format))
            return D3DERR_INVALIDCALL;
        auto modes = Modes();
        // An index equal to the size fails, which is how a caller looping without a count finds
        // the end.
        if (index >= modes.size())
            return D3DERR_INVALIDCALL;
        *out = {modes[index].w, modes[index].h, modes[index].rate, format};
        return D3D_OK;
    }

    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override
    {
        if (adapter != 0 || !mode)
            return D3DERR_INVALIDCALL;
        SDL_DisplayMode m;
        // The size follows the desktop, but the format is X8R8G8B8 whatever pixel format SDL
        // reports. Without a usable answer the desktop counts as 1024 x 768 at 60 Hz.
        if (m_video && SDL_GetDesktopDisplayMode(0, &m) == 0)
            *mode = {static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                     static_cast<UINT>(m.refresh_rate ? m.refresh_rate : 60), D3DFMT_X8R8G8B8};
        else
            *mode = {1024, 768, 60, D3DFMT_X8R8G8B8};
        return D3D_OK;
    }

    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back, BOOL) override
    {
        if (adapter != 0 || type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        if (!DisplayFormat(display))
            return D3DERR_NOTAVAILABLE;
        // D3DFMT_UNKNOWN passes as a back buffer, and so do the display format and its alpha twin.
        // X8R8G8B8 with A8R8G8B8 succeeds; R5G6B5 with A1R5G5B5 fails. The windowed flag plays no
        // part.
        if (back != D3DFMT_UNKNOWN && back != display && !(display == D3DFMT_X8R8G8B8 && back == D3DFMT_A8R8G8B8) &&
            !(display == D3DFMT_X1R5G5B5 && back == D3DFMT_A1R5G5B5))
            return D3DERR_NOTAVAILABLE;
        return D3D_OK;
    }

    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !DisplayFormat(adapterFormat))
            return D3DERR_NOTAVAILABLE;
        // Volumes are settled first, because the usage tests further down would accept a
        // render-target or depth format without looking at the resource type.
        if (rtype == D3DRTYPE_VOLUMETEXTURE || rtype == D3DRTYPE_VOLUME)
        {
            if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL))
                return D3DERR_NOTAVAILABLE;
            return GlHoldsFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        if (usage & D3DUSAGE_DEPTHSTENCIL)
            return DepthFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
        if (usage & D3DUSAGE_RENDERTARGET)
            return RenderTargetFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
        // A plain surface may have a depth format even when the caller did not pass the
        // depth/stencil usage; a texture with that format goes on to GlHoldsFormat.
        if (rtype == D3DRTYPE_SURFACE && DepthFormat(format))
            return D3D_OK;
        return GlHoldsFormat(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE ms,
                                       DWORD* quality) override
    {
        if (adapter != 0 || type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        // Frames are drawn into single-sampled framebuffer objects.
        if (ms != D3DMULTISAMPLE_NONE)
        {
            if (quality)
                *quality = 0;
            return D3DERR_NOTAVAILABLE;
        }
        // One quality level means that 0 is the only valid quality value.
        if (quality)
            *quality = 1;
        return D3D_OK;
    }

    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT rt,
                                   D3DFORMAT ds) override
    {
        if (adapter != 0 || type != D3DDEVTYPE_HAL || !DisplayFormat(adapterFormat))
            return D3DERR_NOTAVAILABLE;
        // Any accepted colour format goes with any accepted depth format; bit depths are not
        // compared.
        return RenderTargetFormat(rt) && DepthFormat(ds) ? D3D_OK : D3DERR_NOTAVAILABLE;
    }

    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override
    {
        if (!caps)
            return D3DERR_INVALIDCALL;
        // There is no reference rasteriser.
        if (adapter != 0 || type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        *caps = MakeCaps();
        return D3D_OK;
    }

    // Leaves *device null on each failure after the pointer check. On success params is
    // overwritten with the values the device settled on, so callers should read it again.
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behavior, D3DPRESENT_PARAMETERS* params,
                         IDirect3DDevice9** device) override
    {
        if (!params || !device)
            return D3DERR_INVALIDCALL;
        *device = nullptr;
        if (adapter != 0 || type != D3DDEVTYPE_HAL)
            return D3DERR_NOTAVAILABLE;
        if (params->BackBufferCount > 3)
        {
            // Writes the largest accepted count back before failing, so a caller can repeat the
            // call with the same structure: a request for 5 comes back as 3.
            params->BackBufferCount = 3;
            return D3DERR_INVALIDCALL;
        }
        if (params->MultiSampleType != D3DMULTISAMPLE_NONE)
            return D3DERR_INVALIDCALL;
        // The format is looked at only when an automatic depth buffer is wanted; otherwise the
        // field may hold anything.
        if (params->EnableAutoDepthStencil && !DepthFormat(params->AutoDepthStencilFormat))
            return D3DERR_INVALIDCALL;
        // The window in the parameters wins; the focus window is used only when that one is null.
        HWND window = params->hDeviceWindow ? params->hDeviceWindow : focus;
        auto* d = CreateGlDevice(this, window, behavior, *params);
        if (!d)
            return D3DERR_NOTAVAILABLE;
        HRESULT hr = d->Initialise();
        if (FAILED(hr))
        {
            // Not yet given to the caller, so the reference has to be dropped here.
            d->Release();
            return hr;
        }
        *params = d->PresentParams();
        *device = d;
        return D3D_OK;
    }

private:
    bool m_video = false;
};

// Gives null for a null pointer and for a device of another class, which lets the functions below
// do nothing or return an empty result in both cases.
DeviceBase* Base(IDirect3DDevice9* device)
{
    return dynamic_cast<DeviceBase*>(device);
}

} // namespace
} // namespace kd3d

// Accepts just the SDK version these headers define; a mismatch gives null, so callers must check
// the result.
IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new kd3d::Direct3D9();
}

IDirect3DDevice9* D3D9CreateNullDevice(const D3DPRESENT_PARAMETERS& params)
{
    auto* d = new kd3d::DeviceBase(nullptr, params.hDeviceWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, params, true);
    d->Initialise();
    // Drops what Initialise may have recorded; the log a test reads begins with its own calls.
    d->ClearLog();
    return d;
}

const std::vector<std::string>& D3D9GetCallLog(IDirect3DDevice9* device)
{
    // The function returns a reference, so the empty answer must outlive the call; hence a static.
    static const std::vector<std::string> kNone;
    auto* d = kd3d::Base(device);
    return d ? d->Log() : kNone;
}

void D3D9ClearCallLog(IDirect3DDevice9* device)
{
    if (auto* d = kd3d::Base(device))
        d->ClearLog();
}

void D3D9SetCallRecording(IDirect3DDevice9* device, bool on)
{
    if (auto* d = kd3d::Base(device))
        d->SetRecording(on);
}

D3D9Counters D3D9GetCounters(IDirect3DDevice9* device)
{
    D3D9Counters c{};
    if (auto* d = kd3d::Base(device))
    {
        const auto& s = d->Stats();
        // Filled by position: the order here must follow the field order of D3D9Counters, and
        // swapping two counts of the same type would compile unnoticed.
        c = {s.draws,         s.programCacheHits,    s.programCacheMisses,  s.textureUploads,
             s.bufferUploads, s.textureBytesWritten, s.textureBytesUploaded};
    }
    return c;
}

void D3D9MarkDeviceLost(IDirect3DDevice9* device, bool canReset)
{
    if (auto* d = kd3d::Base(device))
        d->MarkLost(canReset);
}

// Affects later MakeCaps calls; caps already copied out keep their old versions. Passing 0 brings
// back 3.0 for that kind of shader.
void D3D9SetReportedShaderVersions(DWORD vertexVersion, DWORD pixelVersion)
{
    kd3d::ReportedVersions().vertex = vertexVersion;
    kd3d::ReportedVersions().pixel = pixelVersion;
}
