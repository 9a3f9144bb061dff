// Device objects whose contents live in memory: textures, surfaces, buffers, declarations.
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "platform/d3d9/D3D9Device.h"
#include "platform/gdi/Gdi.h"

namespace kd3d
{

// One counter serves the whole process, so two images do not share a stamp, whichever threads ask.
// It starts at 1, which leaves 0 free. Relaxed order is enough for unique numbers, but a stamp
// does not publish the bytes it belongs to; that is left to the mutexes of the resources.
uint64_t NewImageStamp()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Sets the layout before the bytes, since the byte count is slicePitch times the depth. Earlier
// contents are replaced by zeros, and pointers taken into them before this call must not be used
// afterwards.
void Image::Allocate(D3DFORMAT f, UINT w, UINT h, UINT d)
{
    format = f;
    width = w;
    height = h;
    depth = d;
    pitch = RowPitch(f, w);
    slicePitch = SurfaceBytes(f, w, h);
    WriteBytes().assign(slicePitch * d, 0);
}

// Pairs each ResourceMade with one ResourceGone for the same pool, so the device's bookkeeping
// balances over the life of the object. With a null device neither is called, which is how objects
// that should not be counted opt out.
ResourceLink::ResourceLink(DeviceBase* device, D3DPOOL pool) : m_device(device), m_pool(pool)
{
    if (m_device)
        m_device->ResourceMade(pool);
}

ResourceLink::~ResourceLink()
{
    if (m_device)
        m_device->ResourceGone(m_pool);
}

// The bytes a lock hands out: a lock for writing gives the image a new stamp.
static uint8_t* LockedBytes(Image& image, DWORD flags)
{
    // A read-only lock goes through Bytes() so that the stamp stays as it is. The cast merely fits
    // the interface's pointer type: writes through this pointer would go unnoticed, since Unlock
    // skips its change tracking for read-only locks.
    if (flags & D3DLOCK_READONLY)
        return const_cast<uint8_t*>(image.Bytes().data());
    return image.WriteBytes().data();
}

// The caller receives a reference of its own and must release it. An object without a device
// answers D3D_OK with a null pointer.
static HRESULT ReturnDevice(DeviceBase* device, IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = device;
    if (device)
        device->AddRef();
    return D3D_OK;
}

// ---- textures ----

TextureCore::TextureCore(DeviceBase* dev, D3DRESOURCETYPE t, UINT w, UINT h, UINT lv, DWORD u, D3DFORMAT f, D3DPOOL p,
                         UINT d)
    : type(t),
      width(w),
      height(h),
      levels(lv),
      faces(t == D3DRTYPE_CUBETEXTURE ? 6 : 1),
      depth(d),
      usage(u),
      format(f),
      pool(p),
      device(dev)
{
    // Images lie face by face, each with its full run of levels, at index face * levels + level:
    // with 4 levels, face 2 level 1 is image 9. The lock arrays below use the same index. A level
    // count of 0 must be resolved before this point, or there would be no images.
    images.resize(faces * levels);
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < levels; ++level)
            At(face, level)
                .Allocate(format, std::max(1u, width >> level), std::max(1u, height >> level),
                          std::max(1u, depth >> level));
    locked.assign(images.size(), 0);
    lockRects.assign(images.size(), RECT{0, 0, 0, 0});
    lockFlags.assign(images.size(), 0);
}

// The backend object is handed to the device by name for later deletion instead of being deleted
// here. A texture that never got a name has nothing to queue.
TextureCore::~TextureCore()
{
    if (name && device)
        device->QueueDelete(DeviceBase::NameKind::kTexture, name);
}

// Locks one level of one face, and keeps the rectangle and flags for Unlock, which has no
// parameters for them. Each level can be locked once at a time, while different levels may be
// locked together. The mutex is held just for this call, not for as long as the caller holds the
// pointer. Textures used as render target or depth stencil are refused.
HRESULT TextureCore::Lock(UINT face, UINT level, D3DLOCKED_RECT* out, const RECT* rect, DWORD flags)
{
    if (!out || face >= faces || level >= levels)
        return D3DERR_INVALIDCALL;
    if (renderTarget() || depthStencil())
        return D3DERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(mutex);
    UINT i = face * levels + level;
    if (locked[i])
        return D3DERR_INVALIDCALL;
    Image& im = images[i];
    size_t offset = 0;
    if (rect)
    {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(im.width) ||
            rect->bottom > static_cast<LONG>(im.height) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // For compressed formats pitch and bytes count blocks, so the coordinates are divided by 4
        // first. In a DXT1 level with a pitch of 64, left 8 and top 4 give 1 * 64 + 2 * 8 = 80. A
        // corner inside a block rounds down to the start of that block.
        FormatInfo fi = DescribeFormat(format);
        if (fi.compressed)
            offset = static_cast<size_t>(rect->top / 4) * im.pitch + static_cast<size_t>(rect->left / 4) * fi.bytes;
        else
            offset = static_cast<size_t>(rect->top) * im.pitch + static_cast<size_t>(rect->left) * fi.bytes;
    }
    // Nothing is recorded until every check has passed, so a refused rectangle leaves the level
    // unlocked. The all-zero rectangle stands for the whole level, which Unlock recognises by its
    // missing area.
    locked[i] = 1;
    lockRects[i] = rect ? *rect : RECT{0, 0, 0, 0};
    lockFlags[i] = flags;
    out->Pitch = static_cast<INT>(im.pitch);
    out->pBits = LockedBytes(im, flags) + offset;
    return D3D_OK;
}

// A volume has one face, so the level alone is the index, the same one that Unlock(0, level)
// computes. The box fields are unsigned, which is why no test for negative values is needed as in
// Lock.
HRESULT TextureCore::LockBox(UINT level, D3DLOCKED_BOX* out, const D3DBOX* box, DWORD flags)
{
    if (!out || level >= levels || type != D3DRTYPE_VOLUMETEXTURE)
        return D3DERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(mutex);
    if (locked[level])
        return D3DERR_INVALIDCALL;
    Image& im = images[level];
    size_t offset = 0;
    if (box)
    {
        if (box->Right > im.width || box->Bottom > im.height || box->Back > im.depth || box->Left >= box->Right ||
            box->Top >= box->Bottom || box->Front >= box->Back)
            return D3DERR_INVALIDCALL;
        FormatInfo fi = DescribeFormat(format);
        const UINT row = fi.compressed ? box->Top / 4 : box->Top;
        const UINT column = fi.compressed ? box->Left / 4 : box->Left;
        // Skips whole slices, then rows, then pixels or blocks. With a slicePitch of 256, a pitch
        // of 32 and 4 bytes per pixel, a box at Front 2, Top 1, Left 3 starts at 512 + 32 + 12 =
        // 556.
        offset =
            box->Front * im.slicePitch + static_cast<size_t>(row) * im.pitch + static_cast<size_t>(column) * fi.bytes;
    }
    locked[level] = 1;
    // Changes inside a box are not tracked by region: the empty rectangle sends Unlock down its
    // whole-texture path.
    lockRects[level] = RECT{0, 0, 0, 0};
    lockFlags[level] = flags;
    out->RowPitch = static_cast<INT>(im.pitch);
    out->SlicePitch = static_cast<INT>(im.slicePitch);
    out->pBits = LockedBytes(im, flags) + offset;
    return D3D_OK;
}

// Ends a lock made by Lock or LockBox and decides how much of the texture counts as changed. A
// read-only lock ends without touching the stamp, the pending changes or the byte counter.
HRESULT TextureCore::Unlock(UINT face, UINT level)
{
    if (face >= faces || level >= levels)
        return D3DERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(mutex);
    UINT i = face * levels + level;
    if (!locked[i])
        return D3DERR_INVALIDCALL;
    locked[i] = 0;
    if (lockFlags[i] & D3DLOCK_READONLY)
        return D3D_OK;
    const RECT& r = lockRects[i];
    const bool byRect = r.right > r.left && r.bottom > r.top;
    const FormatInfo fi = DescribeFormat(format);
    Image& im = images[i];
    im.MarkWritten(); // written while locked
    // Rectangles are tracked just for the top level of an uncompressed 2D texture, the one case
    // where i is 0 and names that level. Every other write marks the whole texture as changed.
    if (byRect && i == 0 && type == D3DRTYPE_TEXTURE && !fi.compressed)
    {
        // Once the whole texture is pending, single rectangles add nothing, so they are not
        // collected. The generation still advances, because the contents did change.
        if (!pendingWhole)
            pendingRects.push_back(r);
        ++generation;
        // A 16 x 8 rectangle in a format of 4 bytes counts 512 bytes, however large the level is.
        // The cast makes the whole product 64 bits wide.
        if (device)
            device->CountTextureBytesWritten(static_cast<uint64_t>(r.right - r.left) * (r.bottom - r.top) * fi.bytes);
    }
    else
    {
        ChangedWhole();
        if (device)
            device->CountTextureBytesWritten(im.Bytes().size());
    }
    return D3D_OK;
}

static void FillDesc(const TextureCore& c, UINT level, D3DSURFACE_DESC* d)
{
    d->Format = c.format;
    d->Type = D3DRTYPE_SURFACE;
    d->Usage = c.usage;
    d->Pool = c.pool;
    d->MultiSampleType = D3DMULTISAMPLE_NONE;
    d->MultiSampleQuality = 0;
    d->Width = std::max(1u, c.width >> level);
    d->Height = std::max(1u, c.height >> level);
}

// A level count of 0 asks for the full chain, and is replaced here because TextureCore takes the
// count literally.
Texture::Texture(DeviceBase* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : m_link(device, pool),
      m_core(device, D3DRTYPE_TEXTURE, width, height, levels ? levels : FullMipLevels(width, height), usage, format,
             pool)
{}

HRESULT Texture::GetDevice(IDirect3DDevice9** device)
{
    return ReturnDevice(m_link.Device(), device);
}
// Clamps to the smallest level instead of failing: with 9 levels, a request for 20 stores 8. The
// return value is the previous setting, not the one stored.
DWORD Texture::SetLOD(DWORD lod)
{
    DWORD old = m_lod;
    m_lod = std::min(lod, m_core.levels - 1);
    return old;
}
HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (!desc || level >= m_core.levels)
        return D3DERR_INVALIDCALL;
    FillDesc(m_core, level, desc);
    return D3D_OK;
}
// Makes a new Surface object on each call. Two calls for the same level give different objects
// that share the pixels, mutex and lock state of the texture, so a lock through one blocks a lock
// through the other.
HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (!surface || level >= m_core.levels)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(m_link.Device(), this, &m_core, 0, level);
    return D3D_OK;
}
HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    return m_core.Lock(0, level, locked, rect, flags);
}
HRESULT Texture::UnlockRect(UINT level)
{
    return m_core.Unlock(0, level);
}

CubeTexture::CubeTexture(DeviceBase* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : m_link(device, pool),
      m_core(device, D3DRTYPE_CUBETEXTURE, edge, edge, levels ? levels : FullMipLevels(edge, edge), usage, format, pool)
{}

HRESULT CubeTexture::GetDevice(IDirect3DDevice9** device)
{
    return ReturnDevice(m_link.Device(), device);
}
DWORD CubeTexture::SetLOD(DWORD lod)
{
    DWORD old = m_lod;
    m_lod = std::min(lod, m_core.levels - 1);
    return old;
}
HRESULT CubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (!desc || level >= m_core.levels)
        return D3DERR_INVALIDCALL;
    FillDesc(m_core, level, desc);
    return D3D_OK;
}
// The face is checked here because the Surface constructor stores it without a test and later uses
// it as an image index.
HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface)
{
    if (!surface || face > 5 || level >= m_core.levels)
        return D3DERR_INVALIDCALL;
    *surface = new Surface(m_link.Device(), this, &m_core, face, level);
    return D3D_OK;
}
HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    return m_core.Lock(face, level, locked, rect, flags);
}
HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level)
{
    return m_core.Unlock(face, level);
}

// Goes on until the depth has reached 1 as well, which FullMipLevels would not: 4 x 4 x 16 has 5
// levels here, where 4 x 4 alone has 3.
static UINT FullVolumeLevels(UINT w, UINT h, UINT d)
{
    UINT n = 1;
    while (w > 1 || h > 1 || d > 1)
    {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
        d = std::max(1u, d / 2);
        ++n;
    }
    return n;
}

VolumeTexture::VolumeTexture(DeviceBase* device, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                             D3DFORMAT format, D3DPOOL pool)
    : m_link(device, pool),
      m_core(device, D3DRTYPE_VOLUMETEXTURE, width, height, levels ? levels : FullVolumeLevels(width, height, depth),
             usage, format, pool, depth)
{}

HRESULT VolumeTexture::GetDevice(IDirect3DDevice9** device)
{
    return ReturnDevice(m_link.Device(), device);
}
DWORD VolumeTexture::SetLOD(DWORD lod)
{
    DWORD old = m_lod;
    m_lod = std::min(lod, m_core.levels - 1);
    return old;
}
HRESULT VolumeTexture::GetLevelDesc(UINT level, D3DVOLUME_DESC* desc)
{
    if (!desc || level >= m_core.levels)
        return D3DERR_INVALIDCALL;
    desc->Format = m_core.format;
    desc->Type = D3DRTYPE_VOLUME;
    desc->Usage = m_core.usage;
    desc->Pool = m_core.pool;
    desc->Width = std::max(1u, m_core.width >> level);
    desc->Height = std::max(1u, m_core.height >> level);
    desc->Depth = std::max(1u, m_core.depth >> level);
    return D3D_OK;
}
HRESULT VolumeTexture::LockBox(UINT level, D3DLOCKED_BOX* locked, const D3DBOX* box, DWORD flags)
{
    return m_core.LockBox(level, locked, box, flags);
}
HRESULT VolumeTexture::UnlockBox(UINT level)
{
    return m_core.Unlock(0, level);
}

// Finds the shared core behind a texture interface, and returns null for a null texture or an
// object that is no TextureObject. Volume textures match neither exact type and take the slower
// cast at the end. The static casts are valid because typeid has already proved the exact class.
TextureCore* CoreOf(IDirect3DBaseTexture9* texture)
{
    if (!texture)
        return nullptr;
    // Draws ask for every bound texture: the device's own kinds are told by their exact type,
    // which costs a comparison, where the cast across to TextureObject searches the hierarchy.
    const std::type_info& type = typeid(*texture);
    if (type == typeid(Texture))
        return &static_cast<Texture*>(texture)->Core();
    if (type == typeid(CubeTexture))
        return &static_cast<CubeTexture*>(texture)->Core();
    auto* object = dynamic_cast<TextureObject*>(texture);
    return object ? &object->Core() : nullptr;
}

// ---- surfaces ----

Surface::Surface(DeviceBase* device, Kind kind, D3DFORMAT format, UINT width, UINT height, D3DPOOL pool, DWORD usage,
                 bool lockable)
    : m_link(kind == kBackBuffer ? nullptr : device, pool),
      m_kind(kind),
      m_format(format),
      m_width(width),
      m_height(height),
      m_usage(usage),
      m_lockable(lockable)
{
    m_image.Allocate(format, width, height);
    // Kept apart from the link, which holds no device for a back buffer. GetDevice, the read-back
    // in LockRect and the deletion of the backend name all need the device in that case too.
    m_deviceForDelete = device;
}

// Makes a view of one texture level: it has no pixels of its own, and Pixels(), Mutex() and the
// locks go to the core. The link gets no device, so the view is not counted beside its texture.
// The reference taken on the owner keeps the core pointer valid until the destructor gives it
// back.
Surface::Surface(DeviceBase* device, IDirect3DBaseTexture9* owner, TextureCore* core, UINT face, UINT level)
    : m_link(nullptr, core->pool),
      m_kind(kTextureLevel),
      m_format(core->format),
      m_width(std::max(1u, core->width >> level)),
      m_height(std::max(1u, core->height >> level)),
      m_usage(core->usage),
      m_lockable(!core->renderTarget() && !core->depthStencil()),
      m_owner(owner),
      m_core(core),
      m_face(face),
      m_level(level)
{
    m_deviceForDelete = device;
    owner->AddRef();
}

Surface::~Surface()
{
    // The DC goes first and the owner last: the DC was made over the locked pixels, and releasing
    // the owner may destroy the texture that holds them.
    if (m_dc)
        DeleteDC(m_dc);
    if (name && m_deviceForDelete)
        m_deviceForDelete->QueueDelete(DeviceBase::NameKind::kTexture, name);
    if (m_owner)
        m_owner->Release();
}

HRESULT Surface::GetDevice(IDirect3DDevice9** device)
{
    return ReturnDevice(m_deviceForDelete, device);
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    desc->Format = m_format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_usage;
    desc->Pool = m_link.Pool();
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = m_width;
    desc->Height = m_height;
    return D3D_OK;
}

// Pixels() and Mutex() make the same choice between texture and own storage, so the mutex to hold
// while using the image is the one Mutex() returns.
Image& Surface::Pixels()
{
    return m_core ? m_core->At(m_face, m_level) : m_image;
}
std::mutex& Surface::Mutex()
{
    return m_core ? m_core->mutex : m_mutex;
}

void Surface::MarkDirty()
{
    if (m_core)
        m_core->ChangedWhole(); // the caller holds the texture's mutex (Mutex())
    else
        dirty = true;
}

// A texture level leaves everything to the core, including the test for a lock already held. The
// rest serves surfaces with storage of their own, whose lock state is m_locked and m_lockFlags.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (!locked)
        return D3DERR_INVALIDCALL;
    if (m_core)
        return m_core->Lock(m_face, m_level, locked, rect, flags);
    if (!m_lockable)
        return D3DERR_INVALIDCALL;
    if (m_locked)
        return D3DERR_INVALIDCALL;
    // Render targets and back buffers are read back from the backend first.
    if (m_kind == kBackBuffer || m_kind == kRenderTarget)
    {
        // The read-back fills a separate image while m_mutex is free, and the result is moved in
        // under the mutex. If it fails, the old pixels stay and the surface remains unlocked. This
        // happens for each lock of these kinds, read-only or not.
        Image fresh;
        if (FAILED(m_deviceForDelete->ReadSurface(this, &fresh)))
            return D3DERR_INVALIDCALL;
        // This guard must end with the block: m_mutex is not recursive, and it is taken again
        // right below.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_image = std::move(fresh);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t offset = 0;
    if (rect)
    {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(m_width) ||
            rect->bottom > static_cast<LONG>(m_height) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        offset = static_cast<size_t>(rect->top) * m_image.pitch +
                 static_cast<size_t>(rect->left) * DescribeFormat(m_format).bytes;
    }
    // Set after the rectangle has been checked, so a refused lock needs no UnlockRect. The pitch
    // and pointer are read from m_image after the move above, which may have replaced its storage.
    m_locked = true;
    m_lockFlags = flags;
    locked->Pitch = static_cast<INT>(m_image.pitch);
    locked->pBits = LockedBytes(m_image, flags) + offset;
    return D3D_OK;
}

// Only a lock for writing sets dirty and gives the image a new stamp; a read-only one leaves both
// alone.
HRESULT Surface::UnlockRect()
{
    if (m_core)
        return m_core->Unlock(m_face, m_level);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_locked)
        return D3DERR_INVALIDCALL;
    m_locked = false;
    if (!(m_lockFlags & D3DLOCK_READONLY))
    {
        m_image.MarkWritten(); // written while locked
        dirty = true;
    }
    return D3D_OK;
}

// Lends the pixels to GDI by locking the whole surface and building a DC over the locked memory.
// The lock stays held until ReleaseDC, so LockRect fails in between, and so does a second GetDC.
// Just the two 32-bit formats with 8 bits per channel are accepted.
HRESULT Surface::GetDC(HDC* dc)
{
    if (!dc)
        return D3DERR_INVALIDCALL;
    *dc = nullptr;
    if (m_dc || (m_format != D3DFMT_X8R8G8B8 && m_format != D3DFMT_A8R8G8B8))
        return D3DERR_INVALIDCALL;
    D3DLOCKED_RECT locked;
    if (FAILED(LockRect(&locked, nullptr, 0)))
        return D3DERR_INVALIDCALL;
    m_dc = GdiCreatePixelDC(locked.pBits, locked.Pitch, static_cast<int>(m_width), static_cast<int>(m_height));
    if (!m_dc)
    {
        // Without this the surface would stay locked, with no DC through which the caller could
        // end the lock.
        UnlockRect();
        return D3DERR_INVALIDCALL;
    }
    *dc = m_dc;
    return D3D_OK;
}

HRESULT Surface::ReleaseDC(HDC dc)
{
    if (!dc || dc != m_dc)
        return D3DERR_INVALIDCALL;
    // The DC is deleted before the unlock, while the memory it draws into is still locked. The
    // lock was made with flags 0, so the unlock marks the surface as changed, whether or not GDI
    // drew anything.
    DeleteDC(m_dc);
    m_dc = nullptr;
    return UnlockRect();
}

// ---- buffers ----

BufferCore::BufferCore(DeviceBase* dev, UINT s, DWORD u, D3DPOOL p) : device(dev), size(s), usage(u), pool(p)
{
    data.assign(size, 0);
}

BufferCore::~BufferCore()
{
    if (name && device)
        device->QueueDelete(DeviceBase::NameKind::kBuffer, name);
}

// Hands out a pointer into the memory copy and merges the locked bytes into one pending range from
// dirtyBegin up to, but not including, dirtyEnd; equal ends mean nothing is pending. The range is
// noted here because Unlock is not told which part was locked. Read-only locks leave it alone.
HRESULT BufferCore::Lock(UINT offset, UINT length, void** out, DWORD flags)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    // Comparing with size - offset avoids a sum that could wrap: for a size of 100, offset 80 and
    // length 0xFFFFFFF0 would add up to 64 and pass. The first test keeps the subtraction from
    // going below zero.
    if (offset > size || (length && length > size - offset))
        return D3DERR_INVALIDCALL;
    if (length == 0)
        length = size - offset;
    std::lock_guard<std::mutex> lock(mutex);
    if (!(flags & D3DLOCK_READONLY))
    {
        bool wasClean = dirtyEnd == dirtyBegin;
        // Discard counts just for dynamic buffers; elsewhere the flag is ignored and the lock is
        // an ordinary write. The range restarts at this lock, since the caller has given up what
        // was written before.
        if ((flags & D3DLOCK_DISCARD) && (usage & D3DUSAGE_DYNAMIC))
        {
            discard = true;
            noOverwrite = false;
            dirtyBegin = offset;
            dirtyEnd = offset + length;
        }
        else
        {
            if (wasClean)
            {
                noOverwrite = (flags & D3DLOCK_NOOVERWRITE) != 0;
                dirtyBegin = offset;
                dirtyEnd = offset + length;
            }
            else
            {
                // noOverwrite holds for the pending range as a whole, so a single lock without the
                // flag clears it, and a later lock with the flag does not bring it back.
                if (!(flags & D3DLOCK_NOOVERWRITE))
                    noOverwrite = false;
                // One range covers all pending locks, gaps included: 0 to 64 followed by 128 to
                // 192 becomes 0 to 192.
                dirtyBegin = std::min(dirtyBegin, offset);
                dirtyEnd = std::max(dirtyEnd, offset + length);
            }
        }
    }
    // Locks are counted, not refused as for textures, so a buffer can be locked several times at
    // once and needs as many unlocks.
    ++lockCount;
    *out = data.data() + offset;
    return D3D_OK;
}

HRESULT BufferCore::Unlock()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (lockCount == 0)
        return D3DERR_INVALIDCALL;
    --lockCount;
    return D3D_OK;
}

VertexBuffer::VertexBuffer(DeviceBase* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : m_link(device, pool), m_core(device, length, usage, pool), m_fvf(fvf)
{}
HRESULT VertexBuffer::GetDevice(IDirect3DDevice9** device)
{
    return ReturnDevice(m_link.Device(), device);
}
HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    desc->Format = D3DFMT_VERTEXDATA;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = m_core.usage;
    desc->Pool = m_core.pool;
    desc->Size = m_core.size;
    desc->FVF = m_fvf;
    return D3D_OK;
}

IndexBuffer::IndexBuffer(DeviceBase* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : m_link(device, pool), m_core(device, length, usage, pool), m_format(format)
{}
HRESULT IndexBuffer::GetDevice(IDirect3DDevice9** device)
{
    return ReturnDevice(m_link.Device(), device);
}
HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    desc->Format = m_format;
    desc->Type = D3DRTYPE_INDEXBUFFER;
    desc->Usage = m_core.usage;
    desc->Pool = m_core.pool;
    desc->Size = m_core.size;
    return D3D_OK;
}

// ---- declarations ----

VertexDeclaration::VertexDeclaration(DeviceBase* device, std::vector<D3DVERTEXELEMENT9> elements, DWORD fvf)
    : id(device ? device->NextId() : 0), m_link(nullptr, D3DPOOL_MANAGED), m_elements(std::move(elements)), m_fvf(fvf)
{
    // The link is given no device, so declarations are left out of the device's resource
    // bookkeeping; this pointer is there for GetDevice.
    m_device = device;
}

HRESULT VertexDeclaration::GetDevice(IDirect3DDevice9** device)
{
    return ReturnDevice(m_device, device);
}

// m_elements is stored without the end marker, so the count is one higher: 3 elements report 4.
// The count is output only and is not read as a capacity. The caller's array must have room for
// all of them, which a first call with null elements tells.
HRESULT VertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count)
{
    if (!count)
        return D3DERR_INVALIDCALL;
    UINT n = static_cast<UINT>(m_elements.size()) + 1;
    if (elements)
    {
        std::copy(m_elements.begin(), m_elements.end(), elements);
        elements[n - 1] = D3DVERTEXELEMENT9 D3DDECL_END();
    }
    *count = n;
    return D3D_OK;
}

// Returns the first match, as a pointer into m_elements that is good for as long as the
// declaration lives.
const D3DVERTEXELEMENT9* VertexDeclaration::Find(BYTE usage, BYTE index) const
{
    for (const auto& e : m_elements)
        if (e.Usage == usage && e.UsageIndex == index)
            return &e;
    return nullptr;
}

UINT DeclTypeSize(BYTE type)
{
    switch (type)
    {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR:
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_UDEC3:
    case D3DDECLTYPE_DEC3N:
    case D3DDECLTYPE_FLOAT16_2: return 4;
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
    case D3DDECLTYPE_USHORT4N:
    case D3DDECLTYPE_FLOAT16_4: return 8;
    default: return 0;
    }
}

// Builds the elements in the fixed order in which an FVF vertex is laid out, so the order of the
// blocks below sets the offsets and must not change. Position, normal and one pair of texture
// coordinates land at 0, 12 and 24. When it returns false, out may hold the elements added so far.
bool DeclarationFromFvf(DWORD fvf, std::vector<D3DVERTEXELEMENT9>* out)
{
    out->clear();
    WORD offset = 0;
    auto add = [&](BYTE type, BYTE usage, BYTE index) {
        out->push_back({0, offset, type, D3DDECLMETHOD_DEFAULT, usage, index});
        offset = static_cast<WORD>(offset + DeclTypeSize(type));
    };
    DWORD position = fvf & D3DFVF_POSITION_MASK;
    int betas = 0;
    switch (position)
    {
    case 0: break;
    case D3DFVF_XYZ: add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0); break;
    case D3DFVF_XYZRHW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITIONT, 0); break;
    case D3DFVF_XYZW: add(D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_POSITION, 0); break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_POSITION, 0);
        // The XYZB codes go up in steps of 2 from XYZRHW, so the distance halved is the number of
        // betas: 1 for XYZB1, 5 for XYZB5.
        betas = static_cast<int>((position - D3DFVF_XYZRHW) / 2);
        break;
    default: return false;
    }
    if (betas)
    {
        bool lastIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
        // The last beta may hold packed indices instead of a weight: XYZB4 with LASTBETA_UBYTE4
        // gives a FLOAT3 of weights and a UBYTE4. XYZB1 with such a flag has indices and no
        // weights. Five true weights are refused, as no declaration type holds five floats.
        int weights = lastIndices ? betas - 1 : betas;
        static const BYTE kWeightTypes[] = {0, D3DDECLTYPE_FLOAT1, D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3,
                                            D3DDECLTYPE_FLOAT4};
        if (weights > 4)
            return false;
        if (weights > 0)
            add(kWeightTypes[weights], D3DDECLUSAGE_BLENDWEIGHT, 0);
        if (lastIndices)
            add((fvf & D3DFVF_LASTBETA_UBYTE4) ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_BLENDINDICES,
                0);
    }
    if (fvf & D3DFVF_NORMAL)
        add(D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0);
    if (fvf & D3DFVF_PSIZE)
        add(D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_PSIZE, 0);
    if (fvf & D3DFVF_DIFFUSE)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0);
    if (fvf & D3DFVF_SPECULAR)
        add(D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 1);
    DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8)
        return false;
    for (DWORD i = 0; i < texCount; ++i)
    {
        // Each texture set has a 2-bit size code from bit 16 upwards, and the codes are not in
        // order of size: 0 means two floats, 1 three, 2 four and 3 one. That is why FLOAT1 stands
        // last in the table.
        DWORD size = (fvf >> (i * 2 + 16)) & 3;
        static const BYTE kTypes[] = {D3DDECLTYPE_FLOAT2, D3DDECLTYPE_FLOAT3, D3DDECLTYPE_FLOAT4, D3DDECLTYPE_FLOAT1};
        add(kTypes[size], D3DDECLUSAGE_TEXCOORD, static_cast<BYTE>(i));
    }
    return true;
}

// The stride is the furthest end of an element: position, normal and one pair of texture
// coordinates end at 24 + 8 = 32. It is 0 for an FVF that cannot be converted, and also for one
// that describes no elements.
UINT FvfStride(DWORD fvf)
{
    std::vector<D3DVERTEXELEMENT9> elements;
    if (!DeclarationFromFvf(fvf, &elements))
        return 0;
    UINT stride = 0;
    for (const auto& e : elements)
        stride = std::max<UINT>(stride, e.Offset + DeclTypeSize(e.Type));
    return stride;
}

} // namespace kd3d
