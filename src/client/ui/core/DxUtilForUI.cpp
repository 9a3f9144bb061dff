/*
 * Fills, copies, colour-keys and blends pixels of Direct3D 9 surfaces and of level 0 of textures
 * on the CPU, and loads image files or memory blocks into them through D3DX. The pixel work
 * follows one path: a DxUtilSide is pointed at its object and described, formats and rectangles
 * are checked, the object is locked, and a plain loop over pitch, width and height does the rest.
 * The side's destructor gives the lock back on every way out. Image loading decodes into a
 * temporary managed texture and copies that to the target surface. Nothing here scales during a
 * copy, so both rectangles must match in size.
 */
#include "client/ui/core/DxUtilForUI.h"

#include "client/util/Assert.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace
{
// The two layouts differ only in whether the top byte counts as alpha, so the code treats them as
// interchangeable and moves that byte along unchanged.
bool DxUtilIs32Bit(D3DFORMAT format)
{
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

// Address of the rectangle's first pixel inside a fully locked image. With a pitch of 256, 4 bytes
// per pixel and a rectangle at left 3, top 2, the offset is 256 * 2 + 4 * 3 = 524 bytes. A null
// rectangle means the image starts at the locked bits.
uint8_t* DxUtilStart(void* bits, int pitch, const RECT* rect, int bytesPerPixel)
{
    auto* p = static_cast<uint8_t*>(bits);
    if (!rect)
        return p;
    return p + static_cast<ptrdiff_t>(pitch) * rect->top + static_cast<ptrdiff_t>(bytesPerPixel) * rect->left;
}

// One side of a copy: a surface, or level 0 of a texture, described and locked.
struct DxUtilSide
{
    // Set exactly one of surface and texture before calling Describe; when surface is not null it
    // wins. No reference is added here, so the caller must keep the object alive for as long as
    // the side exists.
    IDirect3DSurface9* surface = nullptr;
    IDirect3DTexture9* texture = nullptr;
    D3DSURFACE_DESC desc{};
    D3DLOCKED_RECT locked{};
    // Tells Unlock whether there is a lock to give back, which makes Unlock harmless after a
    // failed Lock or a second call.
    bool isLocked = false;

    bool Describe() { return SUCCEEDED(surface ? surface->GetDesc(&desc) : texture->GetLevelDesc(0, &desc)); }
    // The whole surface, or (for a texture written by rectangle) only that rectangle, whose
    // first pixel is then at the returned bits.
    bool Lock(const RECT* rect, DWORD flags)
    {
        HRESULT hr = surface ? surface->LockRect(&locked, rect, flags) : texture->LockRect(0, &locked, rect, flags);
        isLocked = SUCCEEDED(hr);
        return isLocked;
    }
    void Unlock()
    {
        if (!isLocked)
            return;
        if (surface)
            surface->UnlockRect();
        else
            texture->UnlockRect(0);
        isLocked = false;
    }
    // Lets the callers return early, or read locked bits in their return expression, without an
    // unlock on each path. Pass a side by reference: a copy made while locked would unlock the
    // same object a second time.
    ~DxUtilSide() { Unlock(); }
};

// The kernel also decides what the value argument of DxUtilCopy means: unused for kCopy, the pixel
// to skip for kColorKey, the colour to blend in for kCoverage.
enum class DxUtilKernel
{
    kCopy,
    kColorKey,
    kCoverage
};

// The shared body of every copy: describe, check, lock source then destination, one kernel.
int DxUtilCopy(DxUtilSide& src, const RECT* pSrcRect, DxUtilSide& dest, const RECT* pDestRect, DxUtilKernel kernel,
               DWORD value, bool lockDestRect)
{
    int width = 0;
    int height = 0;
    // Both sides must have been described by the caller, since this check reads their desc. It has
    // to pass before any pointer is computed: the kernels do no bounds checks of their own.
    if (!CheckCopyRects(src.desc, pSrcRect, dest.desc, pDestRect, width, height))
    {
        KASSERT(false);
        return 0;
    }
    // The source is locked whole and DxUtilStart later moves to the rectangle.
    if (!src.Lock(nullptr, D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY))
    {
        KASSERT(false);
        return 0;
    }
    // Direct3D takes the locked rectangle of a managed texture as its changed region, so locking
    // only the destination rectangle keeps a small update from marking the whole level as changed.
    const bool byRect = lockDestRect && pDestRect;
    if (!dest.Lock(byRect ? pDestRect : nullptr, D3DLOCK_NOSYSLOCK))
    {
        // The source is still locked here; the destructor of the caller's side releases it.
        KASSERT(false);
        return 0;
    }
    // The source's pixel size serves both sides, because CheckCopyRects lets through only pairs of
    // formats with equal pixel sizes.
    const int bpp = GetBytesPerPixel(src.desc.Format);
    const uint8_t* s = DxUtilStart(src.locked.pBits, src.locked.Pitch, pSrcRect, bpp);
    // After a lock by rectangle the bits already point at its first pixel, so null is passed;
    // adding the rectangle's offset again would write to the wrong place.
    uint8_t* d = DxUtilStart(dest.locked.pBits, dest.locked.Pitch, byRect ? nullptr : pDestRect, bpp);
    switch (kernel)
    {
    case DxUtilKernel::kCopy: CopyPixels(s, src.locked.Pitch, d, dest.locked.Pitch, width, height, bpp); break;
    case DxUtilKernel::kColorKey:
        CopyPixelsColorKey(s, src.locked.Pitch, d, dest.locked.Pitch, width, height, value);
        break;
    case DxUtilKernel::kCoverage:
        BlendPixelsCoverage(s, src.locked.Pitch, d, dest.locked.Pitch, width, height, value);
        break;
    }
    src.Unlock();
    dest.Unlock();
    return 1;
}

bool DxUtilCheck32BitSource(const D3DSURFACE_DESC& surDesc)
{
    // The same condition is tested again for the return value, so refusing a wrong format does not
    // depend on what KASSERT does.
    KASSERT(D3DFMT_X8R8G8B8 == surDesc.Format || D3DFMT_A8R8G8B8 == surDesc.Format);
    return DxUtilIs32Bit(surDesc.Format);
}

bool DxUtilCheck32BitDest(const D3DSURFACE_DESC& destSurDesc)
{
    KASSERT(D3DFMT_X8R8G8B8 == destSurDesc.Format || D3DFMT_A8R8G8B8 == destSurDesc.Format);
    return DxUtilIs32Bit(destSurDesc.Format);
}

// Fills w x h pixels of 32 bits.
void DxUtilFill(uint8_t* bits, int pitch, int width, int height, DWORD value)
{
    for (int y = 0; y < height; ++y)
    {
        // Rows are stepped by pitch and not by width * 4, because a locked row may be longer than
        // its pixels.
        uint8_t* row = bits + static_cast<ptrdiff_t>(pitch) * y;
        for (int x = 0; x < width; ++x)
            WriteLE32(row + 4 * x, value);
    }
}
} // namespace

int GetBytesPerPixel(D3DFORMAT format)
{
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8)
        return 4;
    if (format == D3DFMT_R5G6B5)
        return 2;
    // DxUtilCopy never gets here, as CheckCopyRects has already turned down formats other than the
    // three above.
    KASSERT(false);
    return 4;
}

bool IsSameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// clang-format off
bool CheckSurfaceRect(const D3DSURFACE_DESC& surfaceDesc, const RECT* pSurfaceRect, int& width, int& height)
{
    // A null rectangle stands for the whole surface.
    if (!pSurfaceRect)
    {
        width = static_cast<int>(surfaceDesc.Width);
        height = static_cast<int>(surfaceDesc.Height);
        return width > 0 && height > 0;
    }
    int surfaceWidth = pSurfaceRect->right - pSurfaceRect->left;
    int surfaceHeight = pSurfaceRect->bottom - pSurfaceRect->top;
    KASSERT(surfaceWidth>0);
    KASSERT(surfaceHeight>0);
    KASSERT(pSurfaceRect->left >=0 && pSurfaceRect->left < int(surfaceDesc.Width));
    KASSERT(pSurfaceRect->right >=0 && pSurfaceRect->right <= int(surfaceDesc.Width));
    KASSERT(pSurfaceRect->top >=0 && pSurfaceRect->top < int(surfaceDesc.Height));
    KASSERT(pSurfaceRect->bottom >=0 && pSurfaceRect->bottom <= int(surfaceDesc.Height));
    width = surfaceWidth;
    height = surfaceHeight;
    // left needs no separate upper test: right > left and right <= Width already keep it inside.
    // On a surface 64 wide, left 60 and right 64 pass with width 4, while right 65 is refused.
    // width and height are written even when the result is false, so use them only after true.
    return surfaceWidth > 0 && surfaceHeight > 0 && pSurfaceRect->left >= 0 && pSurfaceRect->top >= 0 &&
           pSurfaceRect->right <= int(surfaceDesc.Width) && pSurfaceRect->bottom <= int(surfaceDesc.Height);
}

// Decides whether a copy may run: both rectangles inside their images, equal sizes and compatible
// formats. A null rectangle takes the size of its whole image, so copying all of a 32 x 32 image
// into a 64 x 64 one needs a 32 x 32 destination rectangle.
bool CheckCopyRects(const D3DSURFACE_DESC& srcDesc, const RECT* pSrcRect, const D3DSURFACE_DESC& destDesc,
                    const RECT* pDestRect, int& width, int& height)
{
    bool inside = true;
    int srcWidth = static_cast<int>(srcDesc.Width);
    int srcHeight = static_cast<int>(srcDesc.Height);
    if (pSrcRect)
    {
        srcWidth = pSrcRect->right - pSrcRect->left;
        srcHeight = pSrcRect->bottom - pSrcRect->top;
        KASSERT(srcWidth>0);
        KASSERT(srcHeight>0);
        KASSERT(pSrcRect->left >=0 && pSrcRect->left < int(srcDesc.Width));
        KASSERT(pSrcRect->right >=0 && pSrcRect->right <= int(srcDesc.Width));
        KASSERT(pSrcRect->top >=0 && pSrcRect->top < int(srcDesc.Height));
        KASSERT(pSrcRect->bottom >=0 && pSrcRect->bottom <= int(srcDesc.Height));
        inside = pSrcRect->left >= 0 && pSrcRect->top >= 0 && pSrcRect->right <= int(srcDesc.Width) &&
                 pSrcRect->bottom <= int(srcDesc.Height);
    }
    int destWidth = static_cast<int>(destDesc.Width);
    int destHeight = static_cast<int>(destDesc.Height);
    if (pDestRect)
    {
        destWidth = pDestRect->right - pDestRect->left;
        destHeight = pDestRect->bottom - pDestRect->top;
        KASSERT(destWidth>0);
        KASSERT(destHeight>0);
        KASSERT(pDestRect->left >=0 && pDestRect->left < int(destDesc.Width));
        KASSERT(pDestRect->right >=0 && pDestRect->right <= int(destDesc.Width));
        KASSERT(pDestRect->top >=0 && pDestRect->top < int(destDesc.Height));
        KASSERT(pDestRect->bottom >=0 && pDestRect->bottom <= int(destDesc.Height));
        inside = inside && pDestRect->left >= 0 && pDestRect->top >= 0 && pDestRect->right <= int(destDesc.Width) &&
                 pDestRect->bottom <= int(destDesc.Height);
    }
    // The destination's size is reported; it equals the source's whenever the function returns
    // true.
    width = destWidth;
    height = destHeight;
    // Only the formats whose pixel size is known: anything else would be copied at a guessed size.
    const bool formats = (DxUtilIs32Bit(srcDesc.Format) && DxUtilIs32Bit(destDesc.Format)) ||
                         (srcDesc.Format == D3DFMT_R5G6B5 && destDesc.Format == D3DFMT_R5G6B5);
    // The sizes must be positive as well as equal, since two inverted rectangles of the same shape
    // would otherwise match.
    return inside && formats && srcWidth > 0 && srcHeight > 0 && srcWidth == destWidth && srcHeight == destHeight;
}
// clang-format on

int CreateSystemSurface(IDirect3DDevice9* pd3dDevice, int width, int height, IDirect3DSurface9** ppSurface,
                        D3DFORMAT format)
{
    KASSERT(pd3dDevice);
    KASSERT(ppSurface);
    if (!ppSurface)
        return 0;
    KASSERT(NULL == *ppSurface);
    // A pointer that is already filled counts as success and is left alone; overwriting it would
    // lose the reference it holds. Callers therefore start with a null pointer when they want a
    // new surface.
    if (*ppSurface)
        return 1;
    // The sizes are tested before the casts, because a negative int would turn into a huge UINT.
    // The system memory pool keeps the pixels where the CPU can lock them, and such a surface
    // survives a device reset.
    if (!pd3dDevice || width <= 0 || height <= 0 ||
        FAILED(pd3dDevice->CreateOffscreenPlainSurface(static_cast<UINT>(width), static_cast<UINT>(height), format,
                                                       D3DPOOL_SYSTEMMEM, ppSurface, nullptr)))
    {
        *ppSurface = nullptr;
        KASSERT(false);
        return 0;
    }
    return 1;
}

int LoadTextureFromFile(IDirect3DDevice9* pd3dDevice, const char* path, int width, int height,
                        IDirect3DTexture9** ppTexture, int mip, D3DFORMAT format, int colorKey)
{
    KASSERT(pd3dDevice);
    if (!ppTexture)
        return 0;
    KASSERT(NULL == *ppTexture);
    // As in CreateSystemSurface, a filled pointer is kept and nothing is loaded.
    if (*ppTexture)
        return 1;
    // A level count of 0 asks D3DX for the full mip chain and 1 for the top level alone. In the
    // managed pool Direct3D keeps a system memory copy, so the texture can be locked for the
    // copies here and is restored after a device reset.
    if (!pd3dDevice ||
        FAILED(D3DXCreateTextureFromFileExA(pd3dDevice, path, static_cast<UINT>(width), static_cast<UINT>(height),
                                            mip ? 0 : 1, 0, format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                            colorKey ? 0x00FF00FFu : 0u, nullptr, nullptr, ppTexture)))
    {
        KASSERT(false);
        return 0;
    }
    return 1;
}

int LoadTextureFromMemory(IDirect3DDevice9* pd3dDevice, const void* data, int size, int width, int height,
                          IDirect3DTexture9** ppTexture, int mip, D3DFORMAT format, int colorKey)
{
    KASSERT(pd3dDevice);
    if (!ppTexture)
        return 0;
    KASSERT(NULL == *ppTexture);
    if (*ppTexture)
        return 1;
    // size must be positive before it is cast: -1 would become 4294967295 and D3DX would read far
    // past the data.
    if (!pd3dDevice || size <= 0 ||
        FAILED(D3DXCreateTextureFromFileInMemoryEx(pd3dDevice, data, static_cast<UINT>(size), static_cast<UINT>(width),
                                                   static_cast<UINT>(height), mip ? 0 : 1, 0, format, D3DPOOL_MANAGED,
                                                   D3DX_DEFAULT, D3DX_DEFAULT, colorKey ? 0x00FF00FFu : 0u, nullptr,
                                                   nullptr, ppTexture)))
    {
        KASSERT(false);
        return 0;
    }
    return 1;
}

// Lets D3DX decode the image at width x height in the given format, then copies the whole texture
// to the whole surface. The surface must therefore have that size and a compatible format already,
// because CheckCopyRects accepts no scaling.
int LoadSurfaceViaTexture(IDirect3DDevice9* pd3dDevice, const char* path, int width, int height,
                          IDirect3DSurface9* pSurface, D3DFORMAT format)
{
    // Must start as null, since LoadTextureFromFile takes any other value for a texture that is
    // already loaded.
    IDirect3DTexture9* texture = nullptr;
    // One mip level is enough, as the copy reads only level 0.
    if (!LoadTextureFromFile(pd3dDevice, path, width, height, &texture, 0, format, 0))
    {
        KASSERT(false);
        return 0;
    }
    CopyTextureToSurface(texture, nullptr, pSurface, nullptr);
    // The copy has given up its lock by now, and this was the only reference taken here, so the
    // temporary texture goes away.
    texture->Release();
    return 1;
}

int LoadSurfaceViaTextureFromMemory(IDirect3DDevice9* pd3dDevice, const void* data, int size, int width, int height,
                                    IDirect3DSurface9* pSurface, D3DFORMAT format)
{
    // Null for the same reason as in LoadSurfaceViaTexture: a filled pointer would skip the load.
    IDirect3DTexture9* texture = nullptr;
    if (!LoadTextureFromMemory(pd3dDevice, data, size, width, height, &texture, 0, format, 0))
    {
        KASSERT(false);
        return 0;
    }
    CopyTextureToSurface(texture, nullptr, pSurface, nullptr);
    texture->Release();
    return 1;
}

// Reads the image's header first, because the surface has to be created at exactly the size that
// the later copy will use. The new surface is handed over through ppSurface before the pixels are
// loaded, so it belongs to the caller even when the load then returns 0.
int LoadImageSurface(IDirect3DDevice9* pd3dDevice, const char* path, IDirect3DSurface9** ppSurface, D3DFORMAT format)
{
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileA(path, &info)))
    {
        KASSERT_TEXT(false, path ? path : "");
        return 0;
    }
    if (!CreateSystemSurface(pd3dDevice, static_cast<int>(info.Width), static_cast<int>(info.Height), ppSurface,
                             format))
    {
        KASSERT(false);
        return 0;
    }
    return LoadSurfaceViaTexture(pd3dDevice, path, static_cast<int>(info.Width), static_cast<int>(info.Height),
                                 *ppSurface, format);
}

int LoadImageSurfaceFromMemory(IDirect3DDevice9* pd3dDevice, const void* data, int size, IDirect3DSurface9** ppSurface,
                               D3DFORMAT format)
{
    D3DXIMAGE_INFO info{};
    // The size test comes first and short-circuits, so D3DX is never given a negative length cast
    // to UINT.
    if (size <= 0 || FAILED(D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info)))
    {
        KASSERT(false);
        return 0;
    }
    if (!CreateSystemSurface(pd3dDevice, static_cast<int>(info.Width), static_cast<int>(info.Height), ppSurface,
                             format))
    {
        KASSERT(false);
        return 0;
    }
    return LoadSurfaceViaTextureFromMemory(pd3dDevice, data, size, static_cast<int>(info.Width),
                                           static_cast<int>(info.Height), *ppSurface, format);
}

int GetImageFileSize(const char* path, int& width, int& height)
{
    D3DXIMAGE_INFO info{};
    if (FAILED(D3DXGetImageInfoFromFileA(path, &info)))
    {
        KASSERT(false);
        return 0;
    }
    // The outputs are written only on success; after a 0 the caller's values are unchanged.
    width = static_cast<int>(info.Width);
    height = static_cast<int>(info.Height);
    return 1;
}

int GetImageMemorySize(const void* data, int size, int& width, int& height)
{
    D3DXIMAGE_INFO info{};
    if (size <= 0 || FAILED(D3DXGetImageInfoFromFileInMemory(data, static_cast<UINT>(size), &info)))
    {
        KASSERT(false);
        return 0;
    }
    width = static_cast<int>(info.Width);
    height = static_cast<int>(info.Height);
    return 1;
}

// Writes value to every pixel of level 0; further mip levels keep what they had. A format that is
// not 32-bit gives 0 and changes nothing.
int FillTexture(IDirect3DTexture9* pTexture, DWORD value)
{
    if (!pTexture)
    {
        KASSERT(false);
        return 0;
    }
    DxUtilSide side;
    side.texture = pTexture;
    if (!side.Describe() || !DxUtilIs32Bit(side.desc.Format))
        return 0;
    if (!side.Lock(nullptr, D3DLOCK_NOSYSLOCK))
    {
        KASSERT(false);
        return 0;
    }
    DxUtilFill(static_cast<uint8_t*>(side.locked.pBits), side.locked.Pitch, static_cast<int>(side.desc.Width),
               static_cast<int>(side.desc.Height), value);
    return 1;
}

int FillSurface(IDirect3DSurface9* pSurface, DWORD value)
{
    return FillSurfaceRect(pSurface, value, nullptr);
}

// A null rectangle fills the whole surface. The rectangle is checked before the lock, so a bad one
// leaves the surface untouched.
int FillSurfaceRect(IDirect3DSurface9* pSurface, DWORD value, const RECT* pRect)
{
    if (!pSurface)
    {
        KASSERT(false);
        return 0;
    }
    DxUtilSide side;
    side.surface = pSurface;
    if (!side.Describe() || !DxUtilIs32Bit(side.desc.Format))
        return 0;
    int width = 0;
    int height = 0;
    if (!CheckSurfaceRect(side.desc, pRect, width, height))
        return 0;
    if (!side.Lock(nullptr, D3DLOCK_NOSYSLOCK))
    {
        KASSERT(false);
        return 0;
    }
    // The constant 4 is valid because the format test above let only 32-bit pixels through.
    DxUtilFill(DxUtilStart(side.locked.pBits, side.locked.Pitch, pRect, 4), side.locked.Pitch, width, height, value);
    return 1;
}

// 0 is returned for a failure or a position outside the surface as well as for a pixel whose value
// is 0, so callers cannot tell these apart by the result.
DWORD GetSurfacePixel(IDirect3DSurface9* pSurface, int x, int y)
{
    if (!pSurface)
    {
        KASSERT(false);
        return 0;
    }
    DxUtilSide side;
    side.surface = pSurface;
    if (!side.Describe() || !DxUtilIs32Bit(side.desc.Format))
        return 0;
    // Tested before the lock because the address below is computed without further checks.
    if (x < 0 || y < 0 || x >= int(side.desc.Width) || y >= int(side.desc.Height))
        return 0;
    if (!side.Lock(nullptr, D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY))
    {
        KASSERT(false);
        return 0;
    }
    const uint8_t* row = static_cast<const uint8_t*>(side.locked.pBits) + static_cast<ptrdiff_t>(side.locked.Pitch) * y;
    // The pixel is read before the side's destructor runs, so the surface is still locked at that
    // moment.
    return ReadLE32(row + 4 * x);
}

int SetSurfaceAlpha(IDirect3DSurface9* pSurface, const RECT* pRect, int alpha)
{
    if (!pSurface)
    {
        KASSERT(false);
        return 0;
    }
    DxUtilSide side;
    side.surface = pSurface;
    D3DSURFACE_DESC& surfaceDesc = side.desc;
    if (!side.Describe())
        return 0;
    KASSERT(D3DFMT_X8R8G8B8 == surfaceDesc.Format);
    // Only the layout whose top byte is unused is accepted; a surface in A8R8G8B8 is refused,
    // unlike in the fill functions.
    if (D3DFMT_X8R8G8B8 != surfaceDesc.Format)
        return 0;
    int width = 0;
    int height = 0;
    if (!CheckSurfaceRect(surfaceDesc, pRect, width, height))
        return 0;
    if (!side.Lock(nullptr, D3DLOCK_NOSYSLOCK))
    {
        KASSERT(false);
        return 0;
    }
    SetPixelsAlpha(DxUtilStart(side.locked.pBits, side.locked.Pitch, pRect, 4), side.locked.Pitch, width, height,
                   alpha);
    return 1;
}

int CopyTextureToSurface(IDirect3DTexture9* pTexture, const RECT* pSrcRect, IDirect3DSurface9* pDest,
                         const RECT* pDestRect)
{
    if (!pTexture || !pDest)
        return 0;
    DxUtilSide src;
    src.texture = pTexture;
    DxUtilSide dest;
    dest.surface = pDest;
    if (!src.Describe() || !dest.Describe())
        return 0;
    // The surface is locked whole (last argument false), and DxUtilStart finds the rectangle
    // inside it.
    return DxUtilCopy(src, pSrcRect, dest, pDestRect, DxUtilKernel::kCopy, 0, false);
}

int CopySurfaceToTexture(IDirect3DSurface9* pSurface, const RECT* pSrcRect, IDirect3DTexture9* pTexture,
                         const RECT* pDestRect)
{
    if (!pSurface || !pTexture)
        return 0;
    DxUtilSide src;
    src.surface = pSurface;
    DxUtilSide dest;
    dest.texture = pTexture;
    if (!src.Describe() || !dest.Describe())
        return 0;
    // The last argument makes DxUtilCopy lock just the destination rectangle of the texture, when
    // there is one.
    return DxUtilCopy(src, pSrcRect, dest, pDestRect, DxUtilKernel::kCopy, 0, true);
}

namespace
{
// A copy between two surfaces through one kernel; the kernels that read and write 32-bit
// pixels check both formats first.
int DxUtilSurfaceCopy(IDirect3DSurface9* pSrc, const RECT* pSrcRect, IDirect3DSurface9* pDest, const RECT* pDestRect,
                      DxUtilKernel kernel, DWORD value)
{
    if (!pSrc || !pDest)
        return 0;
    DxUtilSide src;
    src.surface = pSrc;
    DxUtilSide dest;
    dest.surface = pDest;
    if (!src.Describe() || !dest.Describe())
        return 0;
    // A plain copy skips this test because it also handles R5G6B5. The other kernels step 4 bytes
    // per pixel and would run past the end of a 16-bit row.
    if (kernel != DxUtilKernel::kCopy && (!DxUtilCheck32BitSource(src.desc) || !DxUtilCheck32BitDest(dest.desc)))
        return 0;
    return DxUtilCopy(src, pSrcRect, dest, pDestRect, kernel, value, false);
}
} // namespace

int CopySurfaceToSurface(IDirect3DSurface9* pSrc, const RECT* pSrcRect, IDirect3DSurface9* pDest, const RECT* pDestRect)
{
    return DxUtilSurfaceCopy(pSrc, pSrcRect, pDest, pDestRect, DxUtilKernel::kCopy, 0);
}

int CopySurfaceColorKey(IDirect3DSurface9* pSrc, const RECT* pSrcRect, IDirect3DSurface9* pDest, const RECT* pDestRect,
                        DWORD key)
{
    return DxUtilSurfaceCopy(pSrc, pSrcRect, pDest, pDestRect, DxUtilKernel::kColorKey, key);
}

int BlendSurfaceCoverage(IDirect3DSurface9* pSrc, const RECT* pSrcRect, IDirect3DSurface9* pDest, const RECT* pDestRect,
                         DWORD color)
{
    return DxUtilSurfaceCopy(pSrc, pSrcRect, pDest, pDestRect, DxUtilKernel::kCoverage, color);
}

void CopyPixels(const uint8_t* src, int srcPitch, uint8_t* dest, int destPitch, int width, int height,
                int bytesPerPixel)
{
    // Only the bytes of the pixels are moved, for example 10 * 2 = 20 for ten R5G6B5 pixels;
    // whatever lies between them and the next pitch step stays as it was.
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    for (int y = 0; y < height; ++y)
        std::memmove(dest + static_cast<ptrdiff_t>(destPitch) * y, src + static_cast<ptrdiff_t>(srcPitch) * y,
                     rowBytes);
}

void CopyPixelsColorKey(const uint8_t* src, int srcPitch, uint8_t* dest, int destPitch, int width, int height,
                        DWORD key)
{
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* s = src + static_cast<ptrdiff_t>(srcPitch) * y;
        uint8_t* d = dest + static_cast<ptrdiff_t>(destPitch) * y;
        for (int x = 0; x < width; ++x)
        {
            const uint32_t pixel = ReadLE32(s + 4 * x);
            // The comparison covers all 32 bits, top byte included: key 0xFFFF00FF does not match
            // pixel 0x00FF00FF. A matching pixel leaves the destination as it is.
            if (pixel != key)
                WriteLE32(d + 4 * x, pixel);
        }
    }
}

void BlendPixelsCoverage(const uint8_t* src, int srcPitch, uint8_t* dest, int destPitch, int width, int height,
                         DWORD color)
{
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* s = src + static_cast<ptrdiff_t>(srcPitch) * y;
        uint8_t* d = dest + static_cast<ptrdiff_t>(destPitch) * y;
        for (int x = 0; x < width; ++x)
        {
            // Coverage is the lowest byte of the source pixel, blue in these formats; the other
            // three bytes are ignored. 0 keeps the destination and 255 replaces it with the
            // colour.
            const float c = static_cast<float>(s[4 * x]) / 255.0f;
            uint8_t* px = d + 4 * x;
            for (int channel = 0; channel < 4; ++channel)
            {
                // Channel 0 is the lowest byte of the colour and goes to the lowest byte of the
                // pixel. The top byte is mixed in the same way, so the colour's alpha ends up in
                // the destination's alpha and does not weaken the blend.
                const float colour = static_cast<float>((color >> (8 * channel)) & 0xFF);
                const float value = colour * c + static_cast<float>(px[channel]) * (1.0f - c);
                // The cast drops the fraction. Coverage 100, colour 200 and destination 50 give
                // about 78.4 + 30.4 = 108.8, stored as 108.
                px[channel] = static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255));
            }
        }
    }
}

void SetPixelsAlpha(uint8_t* bits, int pitch, int width, int height, int alpha)
{
    // Only the low 8 bits are kept, so 256 becomes 0 and -1 becomes 255; values are not clamped.
    const uint8_t a = static_cast<uint8_t>(alpha & 0xFF);
    for (int y = 0; y < height; ++y)
    {
        uint8_t* row = bits + static_cast<ptrdiff_t>(pitch) * y;
        // Offset 3 is the top byte of a little-endian 32-bit pixel, so the colour bytes are not
        // touched.
        for (int x = 0; x < width; ++x)
            row[4 * x + 3] = a;
    }
}

// Holds a GDI device context for the lifetime of the object. Direct3D treats the surface as locked
// during that time, so let this object go before filling, copying or reading the same surface. The
// surface itself must outlive it.
SurfaceDC::SurfaceDC(IDirect3DSurface9* surface) : m_pSurface(surface)
{
    if (!m_pSurface || FAILED(m_pSurface->GetDC(&m_dc)))
    {
        // Null marks that there is nothing to release, and the destructor relies on it. The object
        // still gets constructed after a failure, so the context has to be tested before drawing.
        m_dc = nullptr;
        KASSERT(false);
    }
}

SurfaceDC::~SurfaceDC()
{
    // A context that is not null implies a valid surface, because the constructor gets one only
    // from it.
    if (m_dc)
        m_pSurface->ReleaseDC(m_dc);
}
