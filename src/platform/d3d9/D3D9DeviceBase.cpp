// Device state, resource creation, Reset and call recording, shared by both backends.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/D3D9Device.h"

namespace kd3d
{

namespace
{
// Direct3D passes float render states through a DWORD, so the bits are kept and the value is not
// converted: 1.0f becomes 0x3F800000, not 1. The memcpy reads the float without breaking the
// aliasing rules a pointer cast would break.
DWORD FloatBits(float f)
{
    DWORD d;
    std::memcpy(&d, &f, 4);
    return d;
}
D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}
} // namespace

// Makes no surfaces and calls no backend hook. Initialise does that and has to succeed before the
// device can be drawn with. The parent interface may be null, and GetDisplayMode and GetDirect3D
// allow for that.
DeviceBase::DeviceBase(IDirect3D9* d3d, HWND window, DWORD behavior, const D3DPRESENT_PARAMETERS& params,
                       bool recording)
    : m_d3d(d3d), m_window(window), m_behavior(behavior), m_params(params), m_recording(recording), m_records(recording)
{
    if (m_d3d)
        m_d3d->AddRef();
}

// Clears the bindings first, then the cached FVF declarations, then the device's own back buffer
// and depth surface, and lets go of the parent interface last. A new reference-holding slot in
// m_state needs a matching line here and in SetDefaultState.
DeviceBase::~DeviceBase()
{
    for (auto& t : m_state.textures)
        Assign<IDirect3DBaseTexture9>(t, nullptr);
    for (auto& s : m_state.streams)
        Assign<VertexBuffer>(s.buffer, nullptr);
    Assign<IndexBuffer>(m_state.indices, nullptr);
    Assign<VertexDeclaration>(m_state.decl, nullptr);
    Assign<VertexShader>(m_state.vs, nullptr);
    Assign<PixelShader>(m_state.ps, nullptr);
    for (auto& rt : m_state.renderTargets)
        Assign<Surface>(rt, nullptr);
    Assign<Surface>(m_state.depthStencil, nullptr);
    // SetFVF keeps the creation reference of the declarations it builds in this map. This Release
    // gives that reference back. The binding in m_state.decl was a separate one.
    for (auto& kv : m_fvfDecls)
        kv.second->Release();
    m_fvfDecls.clear();
    DropSwapSurfaces();
    if (m_d3d)
        m_d3d->Release();
}

// Adds one printf-style line to m_log, or does nothing when the device does not record. The
// arguments must match the format, as with printf.
void DeviceBase::Record(const char* format, ...)
{
    if (!m_recording)
        return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    // vsnprintf stops at the buffer's size, so a longer entry is cut to 511 characters plus the
    // terminator and does not overflow.
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // A device that records for long keeps only its latest calls: the older half goes at the bound.
    if (m_log.size() >= kMaxLogEntries)
        m_log.erase(m_log.begin(), m_log.begin() + kMaxLogEntries / 2);
    m_log.emplace_back(buffer);
}

// Names an object in the log by a small number in the order of first sight instead of by its
// address, so equal call sequences give equal text. Null gives "null" even when not recording;
// other objects then give an empty string and take no number.
std::string DeviceBase::Tag(const void* object)
{
    if (!object)
        return "null";
    if (!m_recording)
        return "";
    auto it = m_tags.find(object);
    // The size is read before the insertion, so the first object becomes #1, the second #2, and a
    // known object keeps the number it has.
    if (it == m_tags.end())
        it = m_tags.emplace(object, static_cast<int>(m_tags.size()) + 1).first;
    std::string tag = "#";
    tag += std::to_string(it->second);
    return tag;
}

// Counts live resources of the default pool. Reset refuses to run while the count is above zero,
// so a ResourceMade without its ResourceGone would block Reset for good.
void DeviceBase::ResourceMade(D3DPOOL pool)
{
    if (pool == D3DPOOL_DEFAULT)
        ++m_defaultPoolCount;
}
void DeviceBase::ResourceGone(D3DPOOL pool)
{
    if (pool == D3DPOOL_DEFAULT)
        --m_defaultPoolCount;
}

// Puts a backend name on a list for later deletion instead of deleting it here. The mutex lets
// calls come from several threads. A zero name stands for no object and is dropped.
void DeviceBase::QueueDelete(NameKind kind, BackendName name)
{
    if (!name)
        return;
    std::lock_guard<std::mutex> lock(m_deleteMutex);
    m_deleteQueue.emplace_back(kind, name);
    // Set after the entry is in the queue, with release order, so a thread that reads the flag
    // with acquire order and finds it true also finds the entry.
    m_deletesQueued.store(true, std::memory_order_release);
}

// m_lost has three values: 0 is a working device, 1 is lost with Reset refused, 2 is lost with
// Reset allowed. TestCooperativeLevel reports them, and a successful Reset sets 0 again.
void DeviceBase::MarkLost(bool canReset)
{
    m_lost = canReset ? 2 : 1;
}

// Builds the back buffer, and the depth surface if one was asked for, from m_params. Sizes are
// taken as they stand, so Initialise and Reset replace zeros before calling. The old surfaces must
// have been dropped, since the pointers are simply overwritten. One surface is made whatever
// BackBufferCount says.
HRESULT DeviceBase::MakeSwapSurfaces()
{
    UINT w = m_params.BackBufferWidth, h = m_params.BackBufferHeight;
    D3DFORMAT format = m_params.BackBufferFormat == D3DFMT_UNKNOWN ? D3DFMT_X8R8G8B8 : m_params.BackBufferFormat;
    m_backBuffer = new Surface(this, Surface::kBackBuffer, format, w, h, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET,
                               (m_params.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0);
    if (m_params.EnableAutoDepthStencil)
    {
        m_autoDepth = new Surface(this, Surface::kDepthStencil, m_params.AutoDepthStencilFormat, w, h, D3DPOOL_DEFAULT,
                                  D3DUSAGE_DEPTHSTENCIL, false);
        ResourceGone(D3DPOOL_DEFAULT); // the device's own surface does not hold up Reset
    }
    return D3D_OK;
}

// Undoes MakeSwapSurfaces and may be called with nothing made, since null pointers are skipped and
// released ones are set to null. A surface that is still bound or held by the program outlives
// this call, which is why Reset clears the bindings first.
void DeviceBase::DropSwapSurfaces()
{
    if (m_autoDepth)
    {
        // MakeSwapSurfaces took this surface out of the count. It is put back before the release
        // so that the surface's own decrement balances: from 0 the count goes to 1 and back to 0,
        // not to -1.
        ResourceMade(D3DPOOL_DEFAULT);
        m_autoDepth->Release();
        m_autoDepth = nullptr;
    }
    if (m_backBuffer)
    {
        m_backBuffer->Release();
        m_backBuffer = nullptr;
    }
}

// Second half of construction. Zero fields take defaults one by one, so a width of 0 with a height
// of 720 gives 640 x 720. If BackendInit fails, the surfaces already made stay with the device
// until the destructor drops them, and the default state is not set.
HRESULT DeviceBase::Initialise()
{
    if (m_params.BackBufferWidth == 0)
        m_params.BackBufferWidth = 640;
    if (m_params.BackBufferHeight == 0)
        m_params.BackBufferHeight = 480;
    if (m_params.BackBufferFormat == D3DFMT_UNKNOWN)
        m_params.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (m_params.BackBufferCount == 0)
        m_params.BackBufferCount = 1;
    // The surfaces come before BackendInit and before SetDefaultState, which binds them as render
    // target 0 and depth surface.
    MakeSwapSurfaces();
    HRESULT hr = BackendInit();
    if (FAILED(hr))
        return hr;
    SetDefaultState();
    return D3D_OK;
}

// Puts the bindings, render states, stage states, samplers, transforms, lights and shader
// constants at their starting values. It reads m_params and the swap surfaces, so both must be
// current when it runs; that is why Reset calls it again after making new ones.
void DeviceBase::SetDefaultState()
{
    DeviceState& s = m_state;
    for (auto& t : s.textures)
        Assign<IDirect3DBaseTexture9>(t, nullptr);
    for (auto& st : s.streams)
    {
        Assign<VertexBuffer>(st.buffer, nullptr);
        st.offset = st.stride = 0;
    }
    Assign<IndexBuffer>(s.indices, nullptr);
    Assign<VertexDeclaration>(s.decl, nullptr);
    Assign<VertexShader>(s.vs, nullptr);
    Assign<PixelShader>(s.ps, nullptr);
    s.fvf = 0;
    for (auto& rt : s.renderTargets)
        Assign<Surface>(rt, nullptr);
    Assign<Surface>(s.renderTargets[0], m_backBuffer);
    // Without an automatic depth surface this binds null, and Clear then refuses the depth and
    // stencil flags until SetDepthStencilSurface is called.
    Assign<Surface>(s.depthStencil, m_autoDepth);

    // Zero is the base for the whole array, and the list below sets the states that start at
    // something else. A state missing from the list therefore reads back as 0.
    s.rs.fill(0);
    auto rs = [&](D3DRENDERSTATETYPE t, DWORD v) { s.rs[t] = v; };
    // Depth testing starts on just when the device made its own depth surface, as Direct3D defines
    // it.
    rs(D3DRS_ZENABLE, m_params.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE);
    rs(D3DRS_FILLMODE, D3DFILL_SOLID);
    rs(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    rs(D3DRS_ZWRITEENABLE, TRUE);
    rs(D3DRS_LASTPIXEL, TRUE);
    rs(D3DRS_SRCBLEND, D3DBLEND_ONE);
    rs(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    rs(D3DRS_CULLMODE, D3DCULL_CCW);
    rs(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    rs(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    // Float states go in as bit patterns. Writing a plain 1 here would be read back as a tiny
    // denormal float, not as 1.0.
    rs(D3DRS_FOGEND, FloatBits(1.0f));
    rs(D3DRS_FOGDENSITY, FloatBits(1.0f));
    rs(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    rs(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    rs(D3DRS_STENCILMASK, 0xFFFFFFFF);
    rs(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF);
    rs(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    rs(D3DRS_CLIPPING, TRUE);
    rs(D3DRS_LIGHTING, TRUE);
    rs(D3DRS_COLORVERTEX, TRUE);
    rs(D3DRS_LOCALVIEWER, TRUE);
    rs(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    rs(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
    rs(D3DRS_POINTSIZE, FloatBits(1.0f));
    rs(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
    rs(D3DRS_POINTSCALE_A, FloatBits(1.0f));
    rs(D3DRS_MULTISAMPLEANTIALIAS, TRUE);
    rs(D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF);
    rs(D3DRS_POINTSIZE_MAX, FloatBits(64.0f));
    // The four low bits enable red, green, blue and alpha writes, so 0xF writes the whole pixel.
    // Render targets 1 to 3 get the same mask further down.
    rs(D3DRS_COLORWRITEENABLE, 0xF);
    rs(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    rs(D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP);
    rs(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP);
    rs(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS);
    rs(D3DRS_COLORWRITEENABLE1, 0xF);
    rs(D3DRS_COLORWRITEENABLE2, 0xF);
    rs(D3DRS_COLORWRITEENABLE3, 0xF);
    rs(D3DRS_BLENDFACTOR, 0xFFFFFFFF);
    rs(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    rs(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO);
    rs(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD);

    // Stage 0 multiplies the texture by the current colour, which at stage 0 is the diffuse
    // colour, and takes its alpha from the texture. The later stages start disabled, so the
    // fixed-function chain ends after the first one.
    for (UINT i = 0; i < kMaxStages; ++i)
    {
        auto& t = s.tss[i];
        t.fill(0);
        t[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Stage i reads texture coordinate set i, so stage 2 starts with set 2.
        t[D3DTSS_TEXCOORDINDEX] = i;
        t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (auto& sm : s.samp)
    {
        sm.fill(0);
        sm[D3DSAMP_ADDRESSU] = sm[D3DSAMP_ADDRESSV] = sm[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sm[D3DSAMP_MAGFILTER] = sm[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sm[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sm[D3DSAMP_MAXANISOTROPY] = 1;
    }
    s.transforms.fill(Identity());
    s.lights.clear();
    s.enabledLights.clear();
    s.material = D3DMATERIAL9{};
    // The viewport and the scissor rectangle both cover the whole back buffer, with the full depth
    // range from 0 to 1.
    s.viewport = {0, 0, m_params.BackBufferWidth, m_params.BackBufferHeight, 0.0f, 1.0f};
    s.scissor = {0, 0, static_cast<LONG>(m_params.BackBufferWidth), static_cast<LONG>(m_params.BackBufferHeight)};
    std::fill(s.vsF.begin(), s.vsF.end(), 0.0f);
    std::fill(s.psF.begin(), s.psF.end(), 0.0f);
    std::fill(s.vsI.begin(), s.vsI.end(), 0);
    std::fill(s.psI.begin(), s.psI.end(), 0);
    std::fill(s.vsB.begin(), s.vsB.end(), 0);
    std::fill(s.psB.begin(), s.psB.end(), 0);
    // The constants were filled directly and not through CopyConstants, so the counter has to be
    // advanced here. Otherwise code that compares generations would take the old constants for the
    // current ones.
    ++s.constantsGeneration;
}

// ---- device ----

HRESULT DeviceBase::TestCooperativeLevel()
{
    KD3D_RECORD("TestCooperativeLevel()");
    // State 1 tells the program to wait and ask again, and state 2 tells it to call Reset. Reset
    // itself answers state 1 with the same D3DERR_DEVICELOST.
    if (m_lost == 1)
        return D3DERR_DEVICELOST;
    if (m_lost == 2)
        return D3DERR_DEVICENOTRESET;
    return D3D_OK;
}

// Records the call and reports success; nothing is evicted.
HRESULT DeviceBase::EvictManagedResources()
{
    KD3D_RECORD("EvictManagedResources()");
    return D3D_OK;
}

// The caller receives a reference of its own and has to release it. A device without a parent
// interface hands out null and still returns D3D_OK.
HRESULT DeviceBase::GetDirect3D(IDirect3D9** d3d)
{
    if (!d3d)
        return D3DERR_INVALIDCALL;
    *d3d = m_d3d;
    if (m_d3d)
        m_d3d->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::GetDeviceCaps(D3DCAPS9* caps)
{
    KD3D_RECORD("GetDeviceCaps()");
    if (!caps)
        return D3DERR_INVALIDCALL;
    *caps = MakeCaps();
    return D3D_OK;
}

// Swap chain 0 is the one there is. With a parent interface the adapter's mode is reported, and
// without one a mode is put together from the back buffer size, 60 Hz and X8R8G8B8.
HRESULT DeviceBase::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode)
{
    if (!mode || swapChain != 0)
        return D3DERR_INVALIDCALL;
    if (m_d3d)
    {
        HRESULT hr = m_d3d->GetAdapterDisplayMode(0, mode);
        // In full screen the display size is the back buffer size, so it replaces the adapter's
        // answer. Refresh rate and format stay as the adapter gave them.
        if (!m_params.Windowed)
        {
            mode->Width = m_params.BackBufferWidth;
            mode->Height = m_params.BackBufferHeight;
        }
        return hr;
    }
    *mode = {m_params.BackBufferWidth, m_params.BackBufferHeight, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

// Rebuilds the swap surfaces and the state for new parameters. The order matters: unbind
// everything, check that no default pool resource is left, drop the old surfaces, store the
// parameters, make the new surfaces, reset the backend, then set the defaults against the new
// surfaces.
HRESULT DeviceBase::Reset(D3DPRESENT_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("Reset(%ux%u, windowed %d)", params->BackBufferWidth, params->BackBufferHeight, params->Windowed);
    if (m_lost == 1)
        return D3DERR_DEVICELOST;
    // Reset drops every binding; resources of the default pool must be gone by now.
    SetDefaultState();
    // SetDefaultState has just bound the device's own surfaces again. They are unbound here, or
    // those bindings would keep the old surfaces alive past DropSwapSurfaces.
    for (auto& rt : m_state.renderTargets)
        Assign<Surface>(rt, nullptr);
    Assign<Surface>(m_state.depthStencil, nullptr);
    // Bindings are cleared by now, so what is still counted is held by the program or by another
    // object. The old surfaces are bound again and the device is marked as needing a Reset. Until
    // one succeeds, Present fails and draws are skipped.
    if (m_defaultPoolCount.load() > 0)
    {
        Assign<Surface>(m_state.renderTargets[0], m_backBuffer);
        Assign<Surface>(m_state.depthStencil, m_autoDepth);
        m_lost = 2;
        return D3DERR_INVALIDCALL;
    }
    // Works on a copy so that the device's parameters stay untouched until the request is
    // accepted. A zero size keeps the present size and does not fall back to 640 x 480: a Reset to
    // 0 x 0 on a 1280 x 720 device stays at 1280 x 720.
    D3DPRESENT_PARAMETERS next = *params;
    if (next.BackBufferWidth == 0)
        next.BackBufferWidth = m_params.BackBufferWidth;
    if (next.BackBufferHeight == 0)
        next.BackBufferHeight = m_params.BackBufferHeight;
    if (next.BackBufferFormat == D3DFMT_UNKNOWN)
        next.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (next.BackBufferCount == 0)
        next.BackBufferCount = 1;
    if (next.BackBufferCount > 3)
    {
        params->BackBufferCount = 3;
        return D3DERR_INVALIDCALL;
    }
    if (!next.hDeviceWindow)
        next.hDeviceWindow = m_params.hDeviceWindow;
    DropSwapSurfaces();
    // MakeSwapSurfaces reads m_params, so the new values must be stored before it runs. The
    // caller's structure gets the completed values too.
    m_params = next;
    *params = next;
    MakeSwapSurfaces();
    HRESULT hr = BackendReset();
    // The new surfaces are in place but the backend is not ready. State 2 makes
    // TestCooperativeLevel ask for another Reset.
    if (FAILED(hr))
    {
        m_lost = 2;
        return hr;
    }
    // Second call in this method: it binds the new surfaces and sizes the viewport and scissor to
    // them. m_lost is cleared last, once everything has succeeded.
    SetDefaultState();
    m_lost = 0;
    return D3D_OK;
}

// The rectangles, the window override and the dirty region are ignored. Both lost states give
// D3DERR_DEVICELOST, so the program has to ask TestCooperativeLevel which of the two it is.
HRESULT DeviceBase::Present(const RECT*, const RECT*, HWND, const void*)
{
    KD3D_RECORD("Present()");
    if (m_lost)
        return D3DERR_DEVICELOST;
    return BackendPresent();
}

// An index below BackBufferCount is accepted, and each of them returns the same single surface.
// With a count of 2, index 0 and index 1 give the same pointer, and index 2 fails. The caller owns
// the added reference.
HRESULT DeviceBase::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface)
{
    KD3D_RECORD("GetBackBuffer(%u, %u)", swapChain, index);
    if (!surface || swapChain != 0 || index >= m_params.BackBufferCount || !m_backBuffer)
        return D3DERR_INVALIDCALL;
    *surface = m_backBuffer;
    m_backBuffer->AddRef();
    return D3D_OK;
}

// Asks no more than that the format is known, so known depth and compressed formats pass as
// texture formats.
static bool UsableTextureFormat(D3DFORMAT f)
{
    FormatInfo fi = DescribeFormat(f);
    return fi.known;
}

// The checks come before the allocation, so a refused call leaves the caller's pointer unwritten.
// The largest accepted side is 8192. The level count is handed to Texture unchanged, and the
// shared handle is ignored.
HRESULT DeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture, void*)
{
    KD3D_RECORD("CreateTexture(%u, %u, %u, 0x%x, %u, %u)", width, height, levels, usage, format, pool);
    if (!texture || width == 0 || height == 0 || width > 8192 || height > 8192 || !UsableTextureFormat(format))
        return D3DERR_INVALIDCALL;
    // Textures that are drawn into must live in the default pool, as Direct3D demands; that also
    // makes them count against Reset.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) && pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    // Direct3D does not combine dynamic usage with the managed pool.
    if ((usage & D3DUSAGE_DYNAMIC) && pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    *texture = new Texture(this, width, height, levels, usage, format, pool);
    return D3D_OK;
}

// One edge length serves both directions of the faces, with the same 8192 limit as flat textures.
// A cube used as a render target must be in the default pool.
HRESULT DeviceBase::CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** texture, void*)
{
    KD3D_RECORD("CreateCubeTexture(%u, %u, 0x%x, %u, %u)", edge, levels, usage, format, pool);
    if (!texture || edge == 0 || edge > 8192 || !UsableTextureFormat(format))
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    *texture = new CubeTexture(this, edge, levels, usage, format, pool);
    return D3D_OK;
}

HRESULT DeviceBase::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                                        D3DPOOL pool, IDirect3DVolumeTexture9** texture, void*)
{
    KD3D_RECORD("CreateVolumeTexture(%u, %u, %u, %u, 0x%x, %u, %u)", width, height, depth, levels, usage, format, pool);
    // Each of the three sides has the limit kMaxVolumeExtent instead of the 8192 of flat textures,
    // since memory grows with their product.
    if (!texture || width == 0 || height == 0 || depth == 0 || width > kMaxVolumeExtent || height > kMaxVolumeExtent ||
        depth > kMaxVolumeExtent || !UsableTextureFormat(format))
        return D3DERR_INVALIDCALL;
    // Volumes are sampled, never drawn into.
    if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL))
        return D3DERR_INVALIDCALL;
    *texture = new VolumeTexture(this, width, height, depth, levels, usage, format, pool);
    return D3D_OK;
}

// The length is in bytes and may be up to 256 << 20 = 268435456, which is 256 MiB. The FVF code is
// passed on to the buffer and is not checked here.
HRESULT DeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, void*)
{
    KD3D_RECORD("CreateVertexBuffer(%u, 0x%x, 0x%x, %u)", length, usage, fvf, pool);
    if (!buffer || length == 0 || length > (256u << 20))
        return D3DERR_INVALIDCALL;
    *buffer = new VertexBuffer(this, length, usage, fvf, pool);
    return D3D_OK;
}

HRESULT DeviceBase::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, void*)
{
    KD3D_RECORD("CreateIndexBuffer(%u, 0x%x, %u, %u)", length, usage, format, pool);
    // Refusing other formats here lets DrawIndexedPrimitive treat whatever is not INDEX32 as two
    // bytes per index.
    if (!buffer || length == 0 || length > (256u << 20) || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    *buffer = new IndexBuffer(this, length, usage, format, pool);
    return D3D_OK;
}

// Multisampling type and quality are accepted and ignored, so the target has one sample per pixel.
// Depth and compressed formats are refused because this surface takes colour output. The result is
// in the default pool and must be released before Reset.
HRESULT DeviceBase::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE, DWORD,
                                       BOOL lockable, IDirect3DSurface9** surface, void*)
{
    KD3D_RECORD("CreateRenderTarget(%u, %u, %u, %d)", width, height, format, lockable);
    FormatInfo fi = DescribeFormat(format);
    if (!surface || width == 0 || height == 0 || width > 8192 || height > 8192 || !fi.known || fi.depth ||
        fi.compressed)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(this, Surface::kRenderTarget, format, width, height, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET,
                           lockable != 0);
    return D3D_OK;
}

// The multisampling and discard arguments are ignored. The format must be a depth format, as
// SetDepthStencilSurface requires the same again when binding.
HRESULT DeviceBase::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE, DWORD,
                                              BOOL, IDirect3DSurface9** surface, void*)
{
    KD3D_RECORD("CreateDepthStencilSurface(%u, %u, %u)", width, height, format);
    if (!surface || width == 0 || height == 0 || width > 8192 || height > 8192 || !DescribeFormat(format).depth)
        return D3DERR_INVALIDCALL;
    *surface =
        new Surface(this, Surface::kDepthStencil, format, width, height, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL, false);
    return D3D_OK;
}

// Plain surfaces are lockable and carry no usage flags. The managed pool is refused, as in
// Direct3D. The pool passed in decides later use: GetRenderTargetData needs a system memory
// target, StretchRect a default pool one.
HRESULT DeviceBase::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface, void*)
{
    KD3D_RECORD("CreateOffscreenPlainSurface(%u, %u, %u, %u)", width, height, format, pool);
    FormatInfo fi = DescribeFormat(format);
    if (!surface || width == 0 || height == 0 || width > 8192 || height > 8192 || !fi.known || fi.depth ||
        pool == D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(this, Surface::kPlain, format, width, height, pool, 0, true);
    return D3D_OK;
}

// Copies texels in one direction, from a system memory texture to a default pool texture of the
// same kind, format and top size. CoreOf gives the shared part of flat, cube and volume textures,
// so one path serves them.
HRESULT DeviceBase::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest)
{
    KD3D_RECORD("UpdateTexture(%s, %s)", Tag(source).c_str(), Tag(dest).c_str());
    TextureCore* s = CoreOf(source);
    TextureCore* d = CoreOf(dest);
    if (!s || !d || s == d || s->pool != D3DPOOL_SYSTEMMEM || d->pool != D3DPOOL_DEFAULT || s->type != d->type ||
        s->format != d->format || s->width != d->width || s->height != d->height || d->renderTarget())
        return D3DERR_INVALIDCALL;
    // Takes both locks without a fixed order and without deadlock. The s == d test above is needed
    // for this, because locking one mutex twice here is undefined.
    std::scoped_lock lock(s->mutex, d->mutex);
    // Levels are matched from the largest down. With equal top sizes, level n has the same size on
    // both sides, so whole byte arrays can be assigned. A source with 10 levels and a target with
    // 1 copies level 0 alone.
    UINT levels = std::min(s->levels, d->levels);
    for (UINT face = 0; face < d->faces; ++face)
        for (UINT level = 0; level < levels; ++level)
            d->At(face, level).WriteBytes() = s->At(face, level).Bytes();
    d->ChangedWhole();
    return D3D_OK;
}

// Reads a surface back into system memory without scaling or conversion, hence the demand for
// equal size and format.
HRESULT DeviceBase::GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest)
{
    KD3D_RECORD("GetRenderTargetData(%s, %s)", Tag(renderTarget).c_str(), Tag(dest).c_str());
    auto* src = dynamic_cast<Surface*>(renderTarget);
    auto* dst = dynamic_cast<Surface*>(dest);
    if (!src || !dst || dst->GetPool() != D3DPOOL_SYSTEMMEM || src->Width() != dst->Width() ||
        src->Height() != dst->Height() || src->Format() != dst->Format())
        return D3DERR_INVALIDCALL;
    // The pixels pass through a local image. ReadSurface takes the source's lock and gives it back
    // before the target's lock is taken, so the two are not held together and no lock order
    // arises.
    Image image;
    HRESULT hr = ReadSurface(src, &image);
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::mutex> lock(dst->Mutex());
    dst->Pixels().WriteBytes() = std::move(image.WriteBytes());
    return D3D_OK;
}

// Copies the image as it lies in memory, under the surface's lock. The caller must not already
// hold that lock.
HRESULT DeviceBase::ReadSurface(Surface* surface, Image* out)
{
    std::lock_guard<std::mutex> lock(surface->Mutex());
    *out = surface->Pixels();
    return D3D_OK;
}

namespace
{
// Nearest-texel copy of a rectangle between two images of one format.
void CopyRect(const Image& from, const RECT& sr, Image& to, const RECT& dr, UINT bpp)
{
    // The rectangles must be non-empty and lie inside their images: dw and dh are divisors below,
    // and the offsets are not checked here. StretchRect tests both before it passes them on.
    LONG dw = dr.right - dr.left, dh = dr.bottom - dr.top, sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    const uint8_t* source = from.Bytes().data();
    uint8_t* target = to.WriteBytes().data();
    for (LONG y = 0; y < dh; ++y)
    {
        // Integer division rounds down, which picks the nearest earlier row. Shrinking 4 rows to 2
        // reads rows 0 and 2; stretching 2 rows to 4 reads rows 0, 0, 1, 1.
        LONG sy = sr.top + y * sh / dh;
        // A row of the same width is one copy (the frame copies of the post effects).
        if (dw == sw)
        {
            std::memcpy(&target[static_cast<size_t>(dr.top + y) * to.pitch + static_cast<size_t>(dr.left) * bpp],
                        &source[static_cast<size_t>(sy) * from.pitch + static_cast<size_t>(sr.left) * bpp],
                        static_cast<size_t>(dw) * bpp);
            continue;
        }
        for (LONG x = 0; x < dw; ++x)
        {
            // Same mapping as for the rows. Halving a width of 8 to 4 reads columns 0, 2, 4 and 6.
            LONG sx = sr.left + x * sw / dw;
            std::memcpy(&target[static_cast<size_t>(dr.top + y) * to.pitch + static_cast<size_t>(dr.left + x) * bpp],
                        &source[static_cast<size_t>(sy) * from.pitch + static_cast<size_t>(sx) * bpp], bpp);
        }
    }
    // Noted after the writing, so the stored result stamp is the one this copy left behind.
    // RepeatsLastCopy compares against it to tell whether the target has changed since.
    to.lastCopy = {from.Stamp(), to.Stamp(), sr, dr};
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether the copy would write what the last copy into `to` wrote, with neither image written
// since: copying a rectangle again from the same pixels leaves the same bytes.
bool RepeatsLastCopy(const Image& from, const RECT& sr, const Image& to, const RECT& dr)
{
    const Image::Copy& last = to.lastCopy;
    // Both stamps and both rectangles must match. A new source image, a write to the target or a
    // moved rectangle is each enough to make the copy run again. A source stamp of 0 is not
    // accepted as a match.
    return from.Stamp() != 0 && last.source == from.Stamp() && last.result == to.Stamp() && SameRect(last.from, sr) &&
           SameRect(last.to, dr);
}
} // namespace

HRESULT DeviceBase::BackendStretch(Surface* src, const RECT& sr, Surface* dst, const RECT& dr, D3DTEXTUREFILTERTYPE)
{
    // Memory copy, nearest texel (the null device, and memory surfaces on the GL device).
    if (DescribeFormat(src->Format()).compressed || src->Format() != dst->Format())
        return D3DERR_INVALIDCALL;
    // Bytes per texel, used for both images. That is valid because the formats were found equal
    // above, and compressed formats, which store blocks and not single texels, were refused.
    UINT bpp = DescribeFormat(src->Format()).bytes;
    const bool inMemory = !BackendHoldsPixels(src) && !BackendHoldsPixels(dst);
    // A source in memory is copied from where it lies, both surfaces locked: the post effects
    // copy whole frames every frame, and a second copy through a scratch image doubled that.
    // A copy that repeats the last one into unchanged pixels is not made again: the null device
    // draws no pixels, so there the post effects' frame copies (8 MB each at 1920 x 1080, through
    // the caches the frame's other work then misses) would write the same bytes every frame.
    if (inMemory && &src->Mutex() != &dst->Mutex())
    {
        // Locks both surfaces together without deadlock. The comparison of the mutexes above keeps
        // this branch from locking one mutex twice.
        std::scoped_lock lock(src->Mutex(), dst->Mutex());
        if (RepeatsLastCopy(src->Pixels(), sr, dst->Pixels(), dr))
            return D3D_OK;
        CopyRect(src->Pixels(), sr, dst->Pixels(), dr, bpp);
        // Reached when pixels were written. The early return for a repeated copy skips it, so an
        // unchanged surface is not marked.
        dst->MarkDirty();
        return D3D_OK;
    }
    // Two levels of one texture share its lock, and a source the backend holds is read back
    // first: both through a copy kept per thread (a copy into a kept image of that size
    // allocates nothing).
    if (inMemory)
    {
        // The two surfaces share this mutex, so one lock covers both. The block must end before
        // ReadSurface is called, because ReadSurface locks the same mutex and would otherwise wait
        // for itself.
        std::lock_guard<std::mutex> lock(dst->Mutex());
        if (RepeatsLastCopy(src->Pixels(), sr, dst->Pixels(), dr))
            return D3D_OK;
    }
    // One scratch image per thread, so threads that copy at the same time do not share it. It
    // keeps its storage between calls.
    static thread_local Image from;
    HRESULT hr = ReadSurface(src, &from);
    if (FAILED(hr))
        return hr;
    std::lock_guard<std::mutex> lock(dst->Mutex());
    CopyRect(from, sr, dst->Pixels(), dr, bpp);
    dst->MarkDirty();
    return D3D_OK;
}

// Checks the request and fills in missing rectangles, then leaves the copy to BackendStretch,
// which relies on both rectangles being inside their surfaces.
HRESULT DeviceBase::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                                const RECT* destRect, D3DTEXTUREFILTERTYPE filter)
{
    KD3D_RECORD("StretchRect(%s, %s, %u)", Tag(source).c_str(), Tag(dest).c_str(), filter);
    auto* src = dynamic_cast<Surface*>(source);
    auto* dst = dynamic_cast<Surface*>(dest);
    if (!src || !dst || src == dst)
        return D3DERR_INVALIDCALL;
    if (dst->GetPool() != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    // A null rectangle means the whole surface.
    RECT sr = sourceRect ? *sourceRect : RECT{0, 0, static_cast<LONG>(src->Width()), static_cast<LONG>(src->Height())};
    RECT dr = destRect ? *destRect : RECT{0, 0, static_cast<LONG>(dst->Width()), static_cast<LONG>(dst->Height())};
    // Refuses empty, mirrored and overhanging rectangles. Right and bottom are exclusive: on a 256
    // x 256 surface a right edge of 256 passes and 257 fails.
    auto inside = [](const RECT& r, Surface* s) {
        return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
               r.right <= static_cast<LONG>(s->Width()) && r.bottom <= static_cast<LONG>(s->Height());
    };
    if (!inside(sr, src) || !inside(dr, dst))
        return D3DERR_INVALIDCALL;
    // Depth surfaces copy to depth surfaces and colour to colour; a mixed pair is refused.
    if (DescribeFormat(src->Format()).depth != DescribeFormat(dst->Format()).depth)
        return D3DERR_INVALIDCALL;
    // A lost device accepts the call and does nothing, as Direct3D does for drawing. Invalid
    // arguments are still reported, because this test comes after them.
    if (m_lost)
        return D3D_OK;
    return BackendStretch(src, sr, dst, dr, filter);
}

HRESULT DeviceBase::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    KD3D_RECORD("SetRenderTarget(%u, %s)", index, Tag(surface).c_str());
    if (index >= kMaxRenderTargets)
        return D3DERR_INVALIDCALL;
    auto* s = dynamic_cast<Surface*>(surface);
    // The cast yields null for a surface of another implementation. That must not be mistaken for
    // the caller passing null, which unbinds a slot.
    if (surface && !s)
        return D3DERR_INVALIDCALL;
    // Slot 0 cannot be emptied by the program; slots above it accept null.
    if (index == 0 && !s)
        return D3DERR_INVALIDCALL;
    // Accepts a render target surface, the back buffer, or a level of a texture made with render
    // target usage.
    if (s && !(s->GetKind() == Surface::kRenderTarget || s->GetKind() == Surface::kBackBuffer ||
               (s->Texture() && s->Texture()->renderTarget())))
        return D3DERR_INVALIDCALL;
    Assign<Surface>(m_state.renderTargets[index], s);
    // s is not null here, since the test for slot 0 above has already returned in that case. Other
    // slots leave viewport and scissor alone.
    if (index == 0)
    {
        // Direct3D sets the viewport and scissor to the new target.
        m_state.viewport = {0, 0, s->Width(), s->Height(), 0.0f, 1.0f};
        m_state.scissor = {0, 0, static_cast<LONG>(s->Width()), static_cast<LONG>(s->Height())};
    }
    return D3D_OK;
}

// An empty slot writes null to the caller and returns D3DERR_NOTFOUND. A filled one is returned
// with an added reference.
HRESULT DeviceBase::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    KD3D_RECORD("GetRenderTarget(%u)", index);
    if (!surface || index >= kMaxRenderTargets)
        return D3DERR_INVALIDCALL;
    *surface = m_state.renderTargets[index];
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

// Null unbinds the depth surface. Otherwise it must be one of this library's surfaces in a depth
// format.
HRESULT DeviceBase::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    KD3D_RECORD("SetDepthStencilSurface(%s)", Tag(surface).c_str());
    auto* s = dynamic_cast<Surface*>(surface);
    if (surface && (!s || !DescribeFormat(s->Format()).depth))
        return D3DERR_INVALIDCALL;
    Assign<Surface>(m_state.depthStencil, s);
    return D3D_OK;
}

HRESULT DeviceBase::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    KD3D_RECORD("GetDepthStencilSurface()");
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = m_state.depthStencil;
    if (!*surface)
        return D3DERR_NOTFOUND;
    (*surface)->AddRef();
    return D3D_OK;
}

// BeginScene and EndScene have to alternate: a second BeginScene fails, and so does an EndScene
// without a scene. The draw methods do not look at m_inScene.
HRESULT DeviceBase::BeginScene()
{
    KD3D_RECORD("BeginScene()");
    if (m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = true;
    return D3D_OK;
}

HRESULT DeviceBase::EndScene()
{
    KD3D_RECORD("EndScene()");
    if (!m_inScene)
        return D3DERR_INVALIDCALL;
    m_inScene = false;
    return D3D_OK;
}

HRESULT DeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    // The first rectangle is written to the log along with the count, and further ones are not.
    // The test guards the read of rects[0].
    if (count && rects)
        KD3D_RECORD("Clear(%u, 0x%x, 0x%08x, %g, %u, [%ld %ld %ld %ld])", count, flags, color, static_cast<double>(z),
                    stencil, static_cast<long>(rects[0].x1), static_cast<long>(rects[0].y1),
                    static_cast<long>(rects[0].x2), static_cast<long>(rects[0].y2));
    else
        KD3D_RECORD("Clear(%u, 0x%x, 0x%08x, %g, %u)", count, flags, color, static_cast<double>(z), stencil);
    // The three valid flags are target 1, depth 2 and stencil 4, so 7 is the full mask and a value
    // such as 8 is refused. A count of zero clears without rectangles, even if a pointer was
    // passed.
    if ((count && !rects) || !flags || (flags & ~7u))
        return D3DERR_INVALIDCALL;
    // Asking for depth or stencil without a bound depth surface fails the whole call, so the
    // colour target is not cleared either.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !m_state.depthStencil)
        return D3DERR_INVALIDCALL;
    if (m_lost)
        return D3D_OK;
    return BackendClear(count, rects, flags, color, z, stencil);
}

HRESULT DeviceBase::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    // The array is indexed by the Direct3D state number directly, world matrices included, so its
    // size is the limit for both this method and GetTransform.
    if (!matrix || state >= m_state.transforms.size())
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("SetTransform(%u, [%g %g %g %g / %g %g %g %g / %g %g %g %g / %g %g %g %g])", state,
                static_cast<double>(matrix->_11), static_cast<double>(matrix->_12), static_cast<double>(matrix->_13),
                static_cast<double>(matrix->_14), static_cast<double>(matrix->_21), static_cast<double>(matrix->_22),
                static_cast<double>(matrix->_23), static_cast<double>(matrix->_24), static_cast<double>(matrix->_31),
                static_cast<double>(matrix->_32), static_cast<double>(matrix->_33), static_cast<double>(matrix->_34),
                static_cast<double>(matrix->_41), static_cast<double>(matrix->_42), static_cast<double>(matrix->_43),
                static_cast<double>(matrix->_44));
    m_state.transforms[state] = *matrix;
    return D3D_OK;
}

HRESULT DeviceBase::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    if (!matrix || state >= m_state.transforms.size())
        return D3DERR_INVALIDCALL;
    *matrix = m_state.transforms[state];
    return D3D_OK;
}

// The viewport must lie within render target 0. On a 640 x 480 target, X 600 with Width 50 reaches
// 650 and is refused, and the old viewport stays. With no target bound, just the zero sizes are
// refused.
HRESULT DeviceBase::SetViewport(const D3DVIEWPORT9* v)
{
    if (!v)
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("SetViewport(%u, %u, %u, %u, %g, %g)", v->X, v->Y, v->Width, v->Height, static_cast<double>(v->MinZ),
                static_cast<double>(v->MaxZ));
    Surface* rt = m_state.renderTargets[0];
    if (v->Width == 0 || v->Height == 0 || (rt && (v->X + v->Width > rt->Width() || v->Y + v->Height > rt->Height())))
        return D3DERR_INVALIDCALL;
    m_state.viewport = *v;
    return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT9* v)
{
    if (!v)
        return D3DERR_INVALIDCALL;
    *v = m_state.viewport;
    return D3D_OK;
}

HRESULT DeviceBase::SetMaterial(const D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("SetMaterial(diffuse %g %g %g %g, power %g)", static_cast<double>(material->Diffuse.r),
                static_cast<double>(material->Diffuse.g), static_cast<double>(material->Diffuse.b),
                static_cast<double>(material->Diffuse.a), static_cast<double>(material->Power));
    m_state.material = *material;
    return D3D_OK;
}

HRESULT DeviceBase::GetMaterial(D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = m_state.material;
    return D3D_OK;
}

// Stores the light under its index and replaces an earlier one there. This does not turn it on;
// LightEnable does. Indices may be sparse, since the lights are kept in a map.
HRESULT DeviceBase::SetLight(DWORD index, const D3DLIGHT9* light)
{
    if (!light)
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("SetLight(%u, type %u)", index, light->Type);
    if (light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    m_state.lights[index] = *light;
    return D3D_OK;
}

HRESULT DeviceBase::GetLight(DWORD index, D3DLIGHT9* light)
{
    auto it = m_state.lights.find(index);
    if (!light || it == m_state.lights.end())
        return D3DERR_INVALIDCALL;
    *light = it->second;
    return D3D_OK;
}

// enabledLights holds the indices in the order they were turned on, without duplicates. Enabling a
// light twice or disabling one that is off changes nothing and succeeds.
HRESULT DeviceBase::LightEnable(DWORD index, BOOL enable)
{
    KD3D_RECORD("LightEnable(%u, %d)", index, enable);
    auto& on = m_state.enabledLights;
    auto it = std::find(on.begin(), on.end(), index);
    if (enable)
    {
        if (m_state.lights.find(index) == m_state.lights.end())
        {
            // Direct3D enables a light never set with its default: a white directional light along +z.
            D3DLIGHT9 l{};
            l.Type = D3DLIGHT_DIRECTIONAL;
            l.Diffuse = {1, 1, 1, 0};
            l.Direction = {0, 0, 1};
            m_state.lights[index] = l;
        }
        if (it == on.end())
        {
            // The limit applies to lights that are on at the same time, not to how many are
            // defined. Once it is reached, another light has to be disabled first.
            if (on.size() >= kMaxActiveLights)
                return D3DERR_INVALIDCALL;
            on.push_back(index);
        }
    }
    else if (it != on.end())
    {
        on.erase(it);
    }
    return D3D_OK;
}

HRESULT DeviceBase::GetLightEnable(DWORD index, BOOL* enable)
{
    if (!enable || m_state.lights.find(index) == m_state.lights.end())
        return D3DERR_INVALIDCALL;
    // An enabled light is reported as 128 and not as TRUE, so callers should test for nonzero
    // instead of comparing with TRUE.
    auto& on = m_state.enabledLights;
    *enable = std::find(on.begin(), on.end(), index) != on.end() ? 128 : 0;
    return D3D_OK;
}

HRESULT DeviceBase::SetClipPlane(DWORD index, const float* plane)
{
    if (!plane || index >= m_state.clipPlanes.size())
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("SetClipPlane(%u)", index);
    // A plane is four floats, and the caller's array must hold that many. GetClipPlane writes four
    // back.
    std::copy(plane, plane + 4, m_state.clipPlanes[index].begin());
    return D3D_OK;
}

HRESULT DeviceBase::GetClipPlane(DWORD index, float* plane)
{
    if (!plane || index >= m_state.clipPlanes.size())
        return D3DERR_INVALIDCALL;
    std::copy(m_state.clipPlanes[index].begin(), m_state.clipPlanes[index].end(), plane);
    return D3D_OK;
}

// Stores the value without checking it against the state's meaning; just the state number is
// limited. No backend call is made here, so the value waits in m_state.
HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    KD3D_RECORD("SetRenderState(%u, %u)", state, value);
    if (state >= kD3DRenderStateCount)
        return D3DERR_INVALIDCALL;
    m_state.rs[state] = value;
    return D3D_OK;
}

HRESULT DeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!value || state >= kD3DRenderStateCount)
        return D3DERR_INVALIDCALL;
    *value = m_state.rs[state];
    return D3D_OK;
}

HRESULT DeviceBase::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture)
{
    if (!texture || stage >= kMaxSamplers)
        return D3DERR_INVALIDCALL;
    *texture = m_state.textures[stage];
    // An empty stage is a valid answer: the caller gets null and D3D_OK, unlike GetRenderTarget,
    // which reports D3DERR_NOTFOUND.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    KD3D_RECORD("SetTexture(%u, %s)", stage, Tag(texture).c_str());
    // Vertex texture samplers (D3DDMAPSAMPLER and D3DVERTEXTEXTURESAMPLER0..3) are not offered.
    if (stage >= kMaxSamplers)
        return D3DERR_INVALIDCALL;
    // A texture without a core is not one of this library's own and could not be used by the
    // methods that work on TextureCore.
    if (texture && !CoreOf(texture))
        return D3DERR_INVALIDCALL;
    Assign<IDirect3DBaseTexture9>(m_state.textures[stage], texture);
    return D3D_OK;
}

HRESULT DeviceBase::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (!value || stage >= kMaxStages || type >= kD3DTextureStageStateCount)
        return D3DERR_INVALIDCALL;
    *value = m_state.tss[stage][type];
    return D3D_OK;
}

HRESULT DeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    KD3D_RECORD("SetTextureStageState(%u, %u, %u)", stage, type, value);
    if (stage >= kMaxStages || type >= kD3DTextureStageStateCount)
        return D3DERR_INVALIDCALL;
    m_state.tss[stage][type] = value;
    return D3D_OK;
}

HRESULT DeviceBase::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    if (!value || sampler >= kMaxSamplers || type >= kD3DSamplerStateCount)
        return D3DERR_INVALIDCALL;
    *value = m_state.samp[sampler][type];
    return D3D_OK;
}

HRESULT DeviceBase::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    KD3D_RECORD("SetSamplerState(%u, %u, %u)", sampler, type, value);
    if (sampler >= kMaxSamplers || type >= kD3DSamplerStateCount)
        return D3DERR_INVALIDCALL;
    m_state.samp[sampler][type] = value;
    return D3D_OK;
}

// The rectangle is stored as given, without clamping it to the render target. SetRenderTarget on
// slot 0 overwrites it, so a program sets the scissor after the target.
HRESULT DeviceBase::SetScissorRect(const RECT* rect)
{
    if (!rect)
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("SetScissorRect(%d, %d, %d, %d)", rect->left, rect->top, rect->right, rect->bottom);
    m_state.scissor = *rect;
    return D3D_OK;
}

HRESULT DeviceBase::SetSoftwareVertexProcessing(BOOL software)
{
    KD3D_RECORD("SetSoftwareVertexProcessing(%d)", software);
    m_state.softwareVP = software != 0;
    return D3D_OK;
}

// Turns a primitive count into the number of vertices, or of indices for the indexed draws. Two
// triangles need 6 as a list and 4 as a strip or fan. An unknown type gives 0, which the draw
// methods take as an invalid call.
UINT DeviceBase::PrimitiveVertices(D3DPRIMITIVETYPE type, UINT count) const
{
    switch (type)
    {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count * 2;
    case D3DPT_LINESTRIP: return count + 1;
    case D3DPT_TRIANGLELIST: return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return count + 2;
    default: return 0;
    }
}

HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    KD3D_RECORD("DrawPrimitive(%u, %u, %u)", type, startVertex, primitiveCount);
    UINT n = PrimitiveVertices(type, primitiveCount);
    if (!n || !m_state.decl)
        return D3DERR_INVALIDCALL;
    // Counted before the lost test, so draws on a lost device show up in the statistics although
    // nothing is drawn.
    ++m_stats.draws;
    if (m_lost)
        return D3D_OK;
    // The fields are filled by position: type, vertex count, indexed or not, base vertex, start
    // vertex, start index, index count. A reordered Draw would still compile and draw wrongly.
    Draw d{type, n, false, 0, startVertex, 0, 0};
    return BackendDraw(d);
}

HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                                         UINT startIndex, UINT primitiveCount)
{
    KD3D_RECORD("DrawIndexedPrimitive(%u, %d, %u, %u, %u, %u)", type, baseVertex, minIndex, numVertices, startIndex,
                primitiveCount);
    UINT n = PrimitiveVertices(type, primitiveCount);
    if (!n || !m_state.decl || !m_state.indices)
        return D3DERR_INVALIDCALL;
    UINT indexSize = m_state.indices->Format() == D3DFMT_INDEX32 ? 4 : 2;
    // The index range must end within the buffer. Two listed triangles from index 6 with 16-bit
    // indices need (6 + 6) * 2 = 24 bytes. The sum is made in 64 bits, so a huge start index
    // cannot wrap around and pass.
    if (static_cast<uint64_t>(startIndex + static_cast<uint64_t>(n)) * indexSize > m_state.indices->Core().size)
        return D3DERR_INVALIDCALL;
    ++m_stats.draws;
    if (m_lost)
        return D3D_OK;
    // Here the vertex count is the caller's numVertices and n is the number of indices. minIndex
    // is written to the log and not passed on.
    Draw d{type, numVertices, true, baseVertex, 0, startIndex, n};
    return BackendDraw(d);
}

HRESULT DeviceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride)
{
    KD3D_RECORD("DrawPrimitiveUP(%u, %u, %u)", type, primitiveCount, stride);
    UINT n = PrimitiveVertices(type, primitiveCount);
    if (!n || !vertices || !stride || !m_state.decl)
        return D3DERR_INVALIDCALL;
    // Direct3D leaves stream 0 unbound after a user-pointer draw.
    Assign<VertexBuffer>(m_state.streams[0].buffer, nullptr);
    m_state.streams[0].offset = m_state.streams[0].stride = 0;
    ++m_stats.draws;
    if (m_lost)
        return D3D_OK;
    Draw d{type, n, false, 0, 0, 0, 0};
    // The caller's pointer is handed on without a copy, so the memory has to stay valid until
    // BackendDraw returns.
    d.userVertices = vertices;
    d.userStride = stride;
    d.userVertexCount = n;
    return BackendDraw(d);
}

HRESULT DeviceBase::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT primitiveCount,
                                           const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                           UINT stride)
{
    KD3D_RECORD("DrawIndexedPrimitiveUP(%u, %u, %u, %u, %u, %u)", type, minIndex, numVertices, primitiveCount,
                indexFormat, stride);
    UINT n = PrimitiveVertices(type, primitiveCount);
    if (!n || !vertices || !indices || !stride || !m_state.decl ||
        (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    Assign<VertexBuffer>(m_state.streams[0].buffer, nullptr);
    // The index buffer binding goes as well, so a later DrawIndexedPrimitive fails until
    // SetIndices is called again.
    Assign<IndexBuffer>(m_state.indices, nullptr);
    ++m_stats.draws;
    if (m_lost)
        return D3D_OK;
    Draw d{type, numVertices, true, 0, 0, 0, n};
    d.userVertices = vertices;
    d.userStride = stride;
    d.userIndices = indices;
    d.userIndexFormat = indexFormat;
    // Indices count from the start of the vertex array, not from minIndex, so the array reaches up
    // to their sum: minIndex 4 with 8 vertices means 12 vertices lie in the caller's memory.
    d.userVertexCount = minIndex + numVertices;
    return BackendDraw(d);
}

HRESULT DeviceBase::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** decl)
{
    if (!elements || !decl)
        return D3DERR_INVALIDCALL;
    std::vector<D3DVERTEXELEMENT9> list;
    // The list ends at an element with stream 0xFF. The bound of 64 elements keeps the loop from
    // running on through memory if that end mark is missing.
    for (UINT i = 0; i < MAXD3DDECLLENGTH && elements[i].Stream != 0xFF; ++i)
    {
        const auto& e = elements[i];
        if (e.Stream >= kMaxStreams || e.Type >= D3DDECLTYPE_UNUSED || e.Usage > D3DDECLUSAGE_SAMPLE ||
            e.UsageIndex >= 16)
            return D3DERR_INVALIDCALL;
        // Two elements may not share usage and usage index, even on different streams, since a
        // shader input could then not tell them apart.
        for (const auto& other : list)
            if (other.Usage == e.Usage && other.UsageIndex == e.UsageIndex)
                return D3DERR_INVALIDCALL;
        list.push_back(e);
    }
    // The loop can also end at the bound, without having seen the end mark. Such a list is
    // refused.
    if (list.size() >= MAXD3DDECLLENGTH)
        return D3DERR_INVALIDCALL;
    KD3D_RECORD("CreateVertexDeclaration(%zu elements)", list.size());
    *decl = new VertexDeclaration(this, std::move(list), 0);
    return D3D_OK;
}

HRESULT DeviceBase::SetVertexDeclaration(IDirect3DVertexDeclaration9* decl)
{
    KD3D_RECORD("SetVertexDeclaration(%s)", Tag(decl).c_str());
    auto* d = OwnObject<VertexDeclaration>(decl);
    if (decl && !d)
        return D3DERR_INVALIDCALL;
    Assign<VertexDeclaration>(m_state.decl, d);
    // Keeps GetFVF in step with the declaration: one built by SetFVF carries its code, while one
    // from CreateVertexDeclaration was made with 0.
    m_state.fvf = d ? d->Fvf() : 0;
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexDeclaration(IDirect3DVertexDeclaration9** decl)
{
    if (!decl)
        return D3DERR_INVALIDCALL;
    *decl = m_state.decl;
    if (*decl)
        (*decl)->AddRef();
    return D3D_OK;
}

// Translates an FVF code into a declaration and binds it, so the draw methods deal with
// declarations alone. Code 0 unbinds the declaration, after which draws are refused.
HRESULT DeviceBase::SetFVF(DWORD fvf)
{
    KD3D_RECORD("SetFVF(0x%x)", fvf);
    if (fvf == 0)
    {
        Assign<VertexDeclaration>(m_state.decl, nullptr);
        m_state.fvf = 0;
        return D3D_OK;
    }
    // Declarations are built once per code and kept until the device is destroyed, so switching
    // between the same few codes does not allocate. The map's own reference keeps them alive while
    // another one is bound.
    auto it = m_fvfDecls.find(fvf);
    if (it == m_fvfDecls.end())
    {
        std::vector<D3DVERTEXELEMENT9> elements;
        // A code that cannot be translated returns before the binding changes, so the former
        // declaration stays in use and nothing is cached.
        if (!DeclarationFromFvf(fvf, &elements))
            return D3DERR_INVALIDCALL;
        it = m_fvfDecls.emplace(fvf, new VertexDeclaration(this, std::move(elements), fvf)).first;
    }
    Assign<VertexDeclaration>(m_state.decl, it->second);
    m_state.fvf = fvf;
    return D3D_OK;
}

HRESULT DeviceBase::GetFVF(DWORD* fvf)
{
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = m_state.fvf;
    return D3D_OK;
}

// Translates the byte code at creation, so a shader that cannot be translated fails here and not
// at the first draw. The true argument selects the vertex stage; CreatePixelShader passes false.
// The id is taken after translation has succeeded.
HRESULT DeviceBase::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader)
{
    KD3D_RECORD("CreateVertexShader()");
    if (!function || !shader)
        return D3DERR_INVALIDCALL;
    ShaderCode code;
    if (!TranslateShader(function, true, &code))
        return D3DERR_INVALIDCALL;
    code.id = NextId();
    *shader = new VertexShader(this, std::move(code));
    return D3D_OK;
}

HRESULT DeviceBase::SetVertexShader(IDirect3DVertexShader9* shader)
{
    KD3D_RECORD("SetVertexShader(%s)", Tag(shader).c_str());
    auto* s = OwnObject<VertexShader>(shader);
    if (shader && !s)
        return D3DERR_INVALIDCALL;
    Assign<VertexShader>(m_state.vs, s);
    return D3D_OK;
}

HRESULT DeviceBase::GetVertexShader(IDirect3DVertexShader9** shader)
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = m_state.vs;
    if (*shader)
        (*shader)->AddRef();
    return D3D_OK;
}

template <class T>
static HRESULT CopyConstants(std::vector<T>& to, UINT width, UINT start, const T* data, UINT count,
                             uint64_t& generation)
{
    // width is the number of values per register. A vector of 1024 floats with width 4 has 256
    // registers: start 250 with count 6 fits, count 7 is refused and writes nothing. The 64-bit
    // sum keeps a start near 0xFFFFFFFF from wrapping to a small number.
    if (!data || static_cast<uint64_t>(start) + count > to.size() / width)
        return D3DERR_INVALIDCALL;
    std::copy(data, data + static_cast<size_t>(count) * width, to.begin() + static_cast<ptrdiff_t>(start) * width);
    // Advanced by each accepted call, even if the values are the same as before, because no
    // comparison is made.
    ++generation;
    return D3D_OK;
}

// Registers [start, start + count) of a constant file, as the last Set*ShaderConstant* calls left them.
template <class T>
static HRESULT ReadConstants(const std::vector<T>& from, UINT width, UINT start, T* data, UINT count)
{
    // Same range rule as CopyConstants, so what can be set can be read back. Reading leaves the
    // generation counter alone.
    if (!data || static_cast<uint64_t>(start) + count > from.size() / width)
        return D3DERR_INVALIDCALL;
    const auto first = from.begin() + static_cast<ptrdiff_t>(start) * width;
    std::copy(first, first + static_cast<ptrdiff_t>(count) * width, data);
    return D3D_OK;
}

HRESULT DeviceBase::SetVertexShaderConstantF(UINT start, const float* data, UINT count)
{
    KD3D_RECORD("SetVertexShaderConstantF(%u, %u)", start, count);
    // Float and integer registers hold four values each, hence the 4. Vertex and pixel constants
    // share one generation counter, so a change to either advances it.
    return CopyConstants(m_state.vsF, 4, start, data, count, m_state.constantsGeneration);
}
HRESULT DeviceBase::SetVertexShaderConstantI(UINT start, const int* data, UINT count)
{
    KD3D_RECORD("SetVertexShaderConstantI(%u, %u)", start, count);
    return CopyConstants(m_state.vsI, 4, start, data, count, m_state.constantsGeneration);
}
HRESULT DeviceBase::SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    // A boolean register is a single BOOL, so the width is 1 and start and count are plain element
    // numbers.
    KD3D_RECORD("SetVertexShaderConstantB(%u, %u)", start, count);
    return CopyConstants(m_state.vsB, 1, start, data, count, m_state.constantsGeneration);
}
HRESULT DeviceBase::SetPixelShaderConstantF(UINT start, const float* data, UINT count)
{
    KD3D_RECORD("SetPixelShaderConstantF(%u, %u)", start, count);
    return CopyConstants(m_state.psF, 4, start, data, count, m_state.constantsGeneration);
}
HRESULT DeviceBase::SetPixelShaderConstantI(UINT start, const int* data, UINT count)
{
    KD3D_RECORD("SetPixelShaderConstantI(%u, %u)", start, count);
    return CopyConstants(m_state.psI, 4, start, data, count, m_state.constantsGeneration);
}
HRESULT DeviceBase::SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count)
{
    KD3D_RECORD("SetPixelShaderConstantB(%u, %u)", start, count);
    return CopyConstants(m_state.psB, 1, start, data, count, m_state.constantsGeneration);
}

HRESULT DeviceBase::GetVertexShaderConstantF(UINT start, float* data, UINT count)
{
    return ReadConstants(m_state.vsF, 4, start, data, count);
}
HRESULT DeviceBase::GetVertexShaderConstantI(UINT start, int* data, UINT count)
{
    return ReadConstants(m_state.vsI, 4, start, data, count);
}
HRESULT DeviceBase::GetVertexShaderConstantB(UINT start, BOOL* data, UINT count)
{
    return ReadConstants(m_state.vsB, 1, start, data, count);
}
HRESULT DeviceBase::GetPixelShaderConstantF(UINT start, float* data, UINT count)
{
    return ReadConstants(m_state.psF, 4, start, data, count);
}
HRESULT DeviceBase::GetPixelShaderConstantI(UINT start, int* data, UINT count)
{
    return ReadConstants(m_state.psI, 4, start, data, count);
}
HRESULT DeviceBase::GetPixelShaderConstantB(UINT start, BOOL* data, UINT count)
{
    return ReadConstants(m_state.psB, 1, start, data, count);
}

// A null buffer unbinds the stream, yet offset and stride are stored either way. They are not
// checked against the buffer's size here.
HRESULT DeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    KD3D_RECORD("SetStreamSource(%u, %s, %u, %u)", stream, Tag(buffer).c_str(), offset, stride);
    if (stream >= kMaxStreams)
        return D3DERR_INVALIDCALL;
    auto* b = OwnObject<VertexBuffer>(buffer);
    if (buffer && !b)
        return D3DERR_INVALIDCALL;
    Assign<VertexBuffer>(m_state.streams[stream].buffer, b);
    m_state.streams[stream].offset = offset;
    m_state.streams[stream].stride = stride;
    return D3D_OK;
}

HRESULT DeviceBase::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride)
{
    // The three output pointers are all required, even if the caller wants the buffer alone. An
    // unbound stream returns null with D3D_OK.
    if (stream >= kMaxStreams || !buffer || !offset || !stride)
        return D3DERR_INVALIDCALL;
    *buffer = m_state.streams[stream].buffer;
    if (*buffer)
        (*buffer)->AddRef();
    *offset = m_state.streams[stream].offset;
    *stride = m_state.streams[stream].stride;
    return D3D_OK;
}

// Null unbinds the index buffer. The index size is not stored here, as it follows from the
// buffer's own format when drawing.
HRESULT DeviceBase::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    KD3D_RECORD("SetIndices(%s)", Tag(buffer).c_str());
    auto* b = OwnObject<IndexBuffer>(buffer);
    if (buffer && !b)
        return D3DERR_INVALIDCALL;
    Assign<IndexBuffer>(m_state.indices, b);
    return D3D_OK;
}

HRESULT DeviceBase::GetIndices(IDirect3DIndexBuffer9** buffer)
{
    if (!buffer)
        return D3DERR_INVALIDCALL;
    *buffer = m_state.indices;
    if (*buffer)
        (*buffer)->AddRef();
    return D3D_OK;
}

HRESULT DeviceBase::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader)
{
    KD3D_RECORD("CreatePixelShader()");
    if (!function || !shader)
        return D3DERR_INVALIDCALL;
    ShaderCode code;
    if (!TranslateShader(function, false, &code))
        return D3DERR_INVALIDCALL;
    code.id = NextId();
    *shader = new PixelShader(this, std::move(code));
    return D3D_OK;
}

HRESULT DeviceBase::SetPixelShader(IDirect3DPixelShader9* shader)
{
    KD3D_RECORD("SetPixelShader(%s)", Tag(shader).c_str());
    auto* s = OwnObject<PixelShader>(shader);
    if (shader && !s)
        return D3DERR_INVALIDCALL;
    Assign<PixelShader>(m_state.ps, s);
    return D3D_OK;
}

HRESULT DeviceBase::GetPixelShader(IDirect3DPixelShader9** shader)
{
    if (!shader)
        return D3DERR_INVALIDCALL;
    *shader = m_state.ps;
    if (*shader)
        (*shader)->AddRef();
    return D3D_OK;
}

// Copies the bitmap into a tightly packed array and passes that to the system, so the surface may
// be changed or released afterwards.
HRESULT DeviceBase::SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface9* bitmap)
{
    KD3D_RECORD("SetCursorProperties(%u, %u)", hotX, hotY);
    D3DSURFACE_DESC desc{};
    // Both accepted formats have four bytes per pixel, which the copy below depends on. Sides may
    // be 1 to 256, and the hot spot must be a pixel of the bitmap: for a 32 x 32 image the largest
    // coordinate is 31.
    if (!bitmap || FAILED(bitmap->GetDesc(&desc)) ||
        (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8) || desc.Width == 0 || desc.Height == 0 ||
        desc.Width > 256 || desc.Height > 256 || hotX >= desc.Width || hotY >= desc.Height)
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (FAILED(bitmap->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return D3DERR_INVALIDCALL;
    std::vector<uint32_t> pixels(static_cast<size_t>(desc.Width) * desc.Height);
    // Copies row by row because the surface's pitch may be larger than a row. A 32 pixel wide
    // image has 128 bytes per row in the array, whatever the pitch is.
    for (UINT y = 0; y < desc.Height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                    static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(locked.Pitch) * y,
                    static_cast<size_t>(desc.Width) * 4);
    bitmap->UnlockRect();
    // The top byte of X8R8G8B8 has no defined content. It is set to full alpha, or the cursor
    // could come out transparent.
    if (desc.Format == D3DFMT_X8R8G8B8)
        for (uint32_t& p : pixels)
            p |= 0xFF000000u;
    // A device that was created to record leaves the system cursor alone, here and in ShowCursor.
    // The checks above run for it all the same, so its return values do not differ.
    if (!m_records)
        OsSetCursorImage(pixels.data(), static_cast<int>(desc.Width), static_cast<int>(desc.Height),
                         static_cast<int>(hotX), static_cast<int>(hotY));
    return D3D_OK;
}

// Returns the state before this call, as Direct3D does, so a program can restore it later. The
// state is tracked on a recording device as well.
BOOL DeviceBase::ShowCursor(BOOL show)
{
    KD3D_RECORD("ShowCursor(%d)", show ? 1 : 0);
    const BOOL previous = m_cursorShown ? TRUE : FALSE;
    m_cursorShown = show != 0;
    if (!m_records)
        OsShowDeviceCursor(m_cursorShown);
    return previous;
}

} // namespace kd3d
