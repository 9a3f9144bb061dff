// The test Direct3D object: adapters and devices as the test chose them, null devices.
#include "platform/d3d9/D3D9TestDirect3D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/D3D9Device.h"

namespace
{

// Stands in for IDirect3D9 with answers looked up in adapter tables that the test fills and may
// edit between calls. Queries go through Adapter, and those that name a device type also through
// Type; both turn an unusable request into a null pointer that the caller maps to an error.
// CreateDevice applies the configured refusals, logs the attempt and hands out a TestDevice with
// its own copy of the chosen caps. That device reports its resets to the same call list, so
// creations and resets appear there in one sequence. The free functions supply a quiet device,
// default caps and a ready adapter.
bool Contains(const std::vector<D3DFORMAT>& list, D3DFORMAT f)
{
    return std::find(list.begin(), list.end(), f) != list.end();
}

// The alpha twin a display format may carry as back buffer.
bool BackBufferFits(D3DFORMAT display, D3DFORMAT back)
{
    // The twin works one way: an X8R8G8B8 display takes an A8R8G8B8 back buffer, but an A8R8G8B8
    // display refuses an X8R8G8B8 one. R5G6B5 fits only itself.
    return back == display || (display == D3DFMT_X8R8G8B8 && back == D3DFMT_A8R8G8B8) ||
           (display == D3DFMT_X1R5G5B5 && back == D3DFMT_A1R5G5B5);
}

// Differs from DeviceBase in two answers: the caps are those the test configured, and Reset can be
// refused.
class TestDevice final : public kd3d::DeviceBase
{
public:
    TestDevice(D3D9TestDirect3D* owner, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params,
               const D3DCAPS9& caps, bool recording)
        : DeviceBase(owner, window, behavior, params, recording), m_owner(owner), m_caps(caps)
    {}

    HRESULT GetDeviceCaps(D3DCAPS9* caps) override
    {
        // Recorded ahead of the null check, so a rejected call is recorded too.
        Record("GetDeviceCaps()");
        if (!caps)
            return D3DERR_INVALIDCALL;
        *caps = m_caps;
        return D3D_OK;
    }

    HRESULT Reset(D3DPRESENT_PARAMETERS* params) override
    {
        HRESULT hr = D3D_OK;
        // The hook takes a reference, so null params skip it; hr then stays D3D_OK and the base
        // class decides.
        if (params && m_owner->resetResult)
            hr = m_owner->resetResult(*params);
        char call[96];
        std::snprintf(call, sizeof call, "Reset(%ux%u) -> %s", params ? params->BackBufferWidth : 0u,
                      params ? params->BackBufferHeight : 0u, SUCCEEDED(hr) ? "ok" : "refused");
        // The owner's list gets a line such as "Reset(800x600) -> refused", separate from what the
        // device records for itself.
        m_owner->Calls().emplace_back(call);
        if (FAILED(hr))
        {
            // A refusal returns before DeviceBase::Reset runs, so the base class never sees the
            // new parameters.
            Record("Reset() -> refused");
            return hr;
        }
        return DeviceBase::Reset(params);
    }

private:
    // Reset follows this pointer unchecked, so the owner must be alive whenever the device is
    // reset.
    D3D9TestDirect3D* m_owner;
    D3DCAPS9 m_caps;
};

} // namespace

// Passes no owning Direct3D object and turns recording off. The caller has to release the device.
IDirect3DDevice9* D3D9CreateQuietNullDevice(const D3DPRESENT_PARAMETERS& params)
{
    auto* d = new kd3d::DeviceBase(nullptr, params.hDeviceWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, params, false);
    d->Initialise();
    return d;
}

// Shares MakeCaps with the real Direct3D object, so versions set through
// D3D9SetReportedShaderVersions show up here too.
D3DCAPS9 D3D9StandardCaps()
{
    return kd3d::MakeCaps();
}

D3D9TestAdapter D3D9StandardTestAdapter()
{
    D3D9TestAdapter a;
    // The nesting gives 2 formats x 3 sizes x 2 rates = 12 modes, six per format, with 60 Hz
    // before 75 Hz at each size.
    for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        for (auto [w, h] : {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}})
            for (UINT rate : {60u, 75u})
                a.modes.push_back({w, h, rate, f});
    a.textureFormats = {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,        D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                        D3DFMT_A8R8G8B8, D3DFMT_DXT1,          D3DFMT_DXT3,     D3DFMT_DXT5,     D3DFMT_V8U8,
                        D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8,      D3DFMT_L8,       D3DFMT_A8,       D3DFMT_R16F,
                        D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F, D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F};
    // Has to follow the assignment above; earlier it would copy an empty list and cube textures
    // would be refused.
    a.cubeFormats = a.textureFormats;
    a.renderTargetFormats = {D3DFMT_A8R8G8B8,      D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,  D3DFMT_X1R5G5B5,
                             D3DFMT_A1R5G5B5,      D3DFMT_A4R4G4B4, D3DFMT_R16F,    D3DFMT_G16R16F,
                             D3DFMT_A16B16G16R16F, D3DFMT_R32F,     D3DFMT_G32R32F, D3DFMT_A32B32G32R32F};
    a.depthFormats = {D3DFMT_D16, D3DFMT_D24S8, D3DFMT_D24X8, D3DFMT_D32};
    return a;
}

D3D9TestDirect3D::D3D9TestDirect3D(std::vector<D3D9TestAdapter> adapters) : m_adapters(std::move(adapters))
{}
D3D9TestDirect3D::~D3D9TestDirect3D() = default;

ULONG D3D9TestDirect3D::AddRef()
{
    return ++m_refs;
}
ULONG D3D9TestDirect3D::Release()
{
    // The count is kept in a local because m_refs is gone after delete this. A new object starts
    // at 1, so a single Release without an AddRef destroys it.
    ULONG n = --m_refs;
    if (n == 0)
        delete this;
    return n;
}

// The pointer leads into m_adapters, so it must not be kept while a test adds or removes adapters
// through Adapters().
const D3D9TestAdapter* D3D9TestDirect3D::Adapter(UINT ordinal) const
{
    return ordinal < m_adapters.size() ? &m_adapters[ordinal] : nullptr;
}

// Null covers three cases alike: an ordinal out of range, a type other than HAL or REF, and a type
// whose valid flag is false.
const D3D9TestDeviceType* D3D9TestDirect3D::Type(UINT ordinal, D3DDEVTYPE type) const
{
    const D3D9TestAdapter* a = Adapter(ordinal);
    if (!a)
        return nullptr;
    const D3D9TestDeviceType* t = type == D3DDEVTYPE_HAL ? &a->hal : type == D3DDEVTYPE_REF ? &a->ref : nullptr;
    return t && t->valid ? t : nullptr;
}

UINT D3D9TestDirect3D::GetAdapterCount()
{
    return static_cast<UINT>(m_adapters.size());
}

HRESULT D3D9TestDirect3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* id)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    if (!a || !id)
        return D3DERR_INVALIDCALL;
    // Zeroing first leaves the fields not set below at 0.
    std::memset(id, 0, sizeof *id);
    std::snprintf(id->Description, sizeof id->Description, "%s", a->description.c_str());
    std::snprintf(id->Driver, sizeof id->Driver, "test");
    id->DeviceId = adapter + 1;
    return D3D_OK;
}

UINT D3D9TestDirect3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    if (!a)
        return 0;
    return static_cast<UINT>(std::count_if(a->modes.begin(), a->modes.end(),
                                           [format](const D3DDISPLAYMODE& m) { return m.Format == format; }));
}

HRESULT D3D9TestDirect3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT index, D3DDISPLAYMODE* out)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    if (!a || !out)
        return D3DERR_INVALIDCALL;
    for (const auto& m : a->modes)
    {
        if (m.Format != format)
            continue;
        // Counts down over matching modes only: with index 2 the first two matches lower it to 0
        // and the third is returned. Valid indexes therefore end at GetAdapterModeCount - 1 for
        // the same format.
        if (index-- == 0)
        {
            *out = m;
            return D3D_OK;
        }
    }
    return D3DERR_INVALIDCALL;
}

HRESULT D3D9TestDirect3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    if (!a || !mode)
        return D3DERR_INVALIDCALL;
    *mode = {a->desktopWidth, a->desktopHeight, 60, a->desktopFormat};
    return D3D_OK;
}

HRESULT D3D9TestDirect3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back,
                                          BOOL windowed)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    if (!a || !Type(adapter, type))
        return D3DERR_NOTAVAILABLE;
    // In a window the display format has to be the desktop's; full screen it needs at least one
    // mode of that format instead.
    if (windowed)
        return a->windowed && display == a->desktopFormat && BackBufferFits(display, back) ? D3D_OK
                                                                                           : D3DERR_NOTAVAILABLE;
    if (GetAdapterModeCount(adapter, display) == 0)
        return D3DERR_NOTAVAILABLE;
    return BackBufferFits(display, back) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT D3D9TestDirect3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                            D3DRESOURCETYPE rtype, D3DFORMAT format)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    if (!a || !Type(adapter, type) || adapterFormat == D3DFMT_UNKNOWN)
        return D3DERR_NOTAVAILABLE;
    bool ok;
    // Usage decides before resource type, and depth/stencil before render target. A cube render
    // target has to be in both the render-target and the cube list.
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        ok = Contains(a->depthFormats, format);
    else if (usage & D3DUSAGE_RENDERTARGET)
        ok = Contains(a->renderTargetFormats, format) &&
             (rtype != D3DRTYPE_CUBETEXTURE || Contains(a->cubeFormats, format));
    else if (rtype == D3DRTYPE_CUBETEXTURE)
        ok = Contains(a->cubeFormats, format);
    else if (rtype == D3DRTYPE_SURFACE)
        ok = Contains(a->textureFormats, format) || Contains(a->depthFormats, format);
    else
        ok = Contains(a->textureFormats, format);
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT D3D9TestDirect3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, BOOL,
                                                     D3DMULTISAMPLE_TYPE ms, DWORD* quality)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    // Cleared before the checks, so a refused call leaves 0 behind.
    if (quality)
        *quality = 0;
    // The limit of 16 keeps the index below inside the 17 entries of multisampleQuality.
    if (!a || !Type(adapter, type) || static_cast<UINT>(ms) > 16)
        return D3DERR_NOTAVAILABLE;
    DWORD levels = a->multisampleQuality[ms];
    if (levels == 0)
        return D3DERR_NOTAVAILABLE;
    if (quality)
        *quality = levels;
    return D3D_OK;
}

HRESULT D3D9TestDirect3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT rt, D3DFORMAT ds)
{
    const D3D9TestAdapter* a = Adapter(adapter);
    if (!a || !Type(adapter, type))
        return D3DERR_NOTAVAILABLE;
    if (!Contains(a->depthFormats, ds))
        return D3DERR_NOTAVAILABLE;
    // A listed depth format goes with any render target unless the test named that pair; rt is not
    // looked up in renderTargetFormats.
    for (const auto& [r, d] : a->depthMismatches)
        if (r == rt && d == ds)
            return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

HRESULT D3D9TestDirect3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (!caps)
        return D3DERR_INVALIDCALL;
    const D3D9TestDeviceType* t = Type(adapter, type);
    if (!t)
        return D3DERR_NOTAVAILABLE;
    *caps = t->caps;
    // The default caps name HAL and adapter 0 even for the reference type, so the queried type and
    // ordinal are written over the copy.
    caps->DeviceType = type;
    caps->AdapterOrdinal = adapter;
    return D3D_OK;
}

HRESULT D3D9TestDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD behavior,
                                       D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** device)
{
    if (!params || !device)
        return D3DERR_INVALIDCALL;
    *device = nullptr;
    const D3D9TestAdapter* a = Adapter(adapter);
    const D3D9TestDeviceType* t = Type(adapter, type);
    HRESULT hr = D3D_OK;
    // Keeps the requested count for the log, since params may be lowered next: with a limit of 3,
    // a request for 5 leaves 3 in params but logs 5.
    UINT count = params->BackBufferCount;
    // refusedBehavior is a mask, so one bit shared with behavior is enough. The null tests must
    // stay in front of the uses of t.
    if (!a || !t || t->refused || (behavior & t->refusedBehavior))
        hr = D3DERR_NOTAVAILABLE;
    else if (params->BackBufferCount > a->maxBackBuffers)
    {
        params->BackBufferCount = a->maxBackBuffers;
        hr = D3DERR_INVALIDCALL;
    }
    char call[96];
    std::snprintf(call, sizeof call, "CreateDevice(%u, %#x, %u) -> %s", static_cast<unsigned>(type),
                  static_cast<unsigned>(behavior), count, SUCCEEDED(hr) ? "ok" : "refused");
    // Refused attempts are logged too, but a call with null params or device has already returned
    // unlogged.
    m_calls.emplace_back(call);
    if (FAILED(hr))
        return hr;
    D3DCAPS9 caps = t->caps;
    caps.DeviceType = type;
    caps.AdapterOrdinal = adapter;
    auto* d = new TestDevice(this, params->hDeviceWindow ? params->hDeviceWindow : focus, behavior, *params, caps,
                             recordingDevices);
    hr = d->Initialise();
    if (FAILED(hr))
    {
        d->Release();
        return hr;
    }
    // Drops what Initialise may have recorded, so the log starts with the test's own calls.
    d->ClearLog();
    *device = d;
    return D3D_OK;
}
