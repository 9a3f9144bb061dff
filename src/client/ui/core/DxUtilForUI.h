#pragma once
// The interface's pixel work on the CPU: system-memory surfaces, image files loaded into them,
// fills, single pixels, rectangle copies between surfaces and textures (plain, colour-keyed or
// blending a colour by a coverage mask) and the alpha byte of a rectangle.
//
// Pixels are 32-bit values in the memory order of A8R8G8B8 / X8R8G8B8 (A x 2^24 + R x 2^16 +
// G x 2^8 + B); the fourth byte of X8R8G8B8 surfaces is used as alpha. Rectangles are (left,
// top, right, bottom) with exclusive right and bottom; null means the whole surface. A
// rectangle that reaches outside its surface is reported and refused: nothing is written
// outside the locked memory. Every helper answers 1 on success and 0 on failure.
#include "platform/d3d9/D3D9.h"
#include "platform/gdi/Gdi.h"
#include "platform/os/WinTypes.h"

#include <cstdint>

int GetBytesPerPixel(D3DFORMAT format);
bool IsSameRect(const RECT& a, const RECT& b);
// The size of the rectangle (or of the whole surface for null); false, after a report, for an
// empty rectangle or one that is not inside the surface.
bool CheckSurfaceRect(const D3DSURFACE_DESC& surfaceDesc, const RECT* pSurfaceRect, int& width, int& height);
// The destination's size; true only when both rectangles are inside their surfaces, of one
// size, and both formats have the same bytes per pixel (no scaling, no conversion).
bool CheckCopyRects(const D3DSURFACE_DESC& srcDesc, const RECT* pSrcRect, const D3DSURFACE_DESC& destDesc,
                    const RECT* pDestRect, int& width, int& height);

// A system-memory off-screen surface. An output that already holds a surface is kept.
int CreateSystemSurface(IDirect3DDevice9* pd3dDevice, int width, int height, IDirect3DSurface9** ppSurface,
                        D3DFORMAT format);
// An image file (or one in memory) as a managed texture; mip 0 gives one level, otherwise the
// full chain; colorKey set makes 0x00FF00FF transparent. An output that already holds a texture
// is kept.
int LoadTextureFromFile(IDirect3DDevice9* pd3dDevice, const char* path, int width, int height,
                        IDirect3DTexture9** ppTexture, int mip, D3DFORMAT format, int colorKey);
int LoadTextureFromMemory(IDirect3DDevice9* pd3dDevice, const void* data, int size, int width, int height,
                          IDirect3DTexture9** ppTexture, int mip, D3DFORMAT format, int colorKey);
// Decodes through a temporary texture and copies it into the surface.
int LoadSurfaceViaTexture(IDirect3DDevice9* pd3dDevice, const char* path, int width, int height,
                          IDirect3DSurface9* pSurface, D3DFORMAT format);
int LoadSurfaceViaTextureFromMemory(IDirect3DDevice9* pd3dDevice, const void* data, int size, int width, int height,
                                    IDirect3DSurface9* pSurface, D3DFORMAT format);
// A new system-memory surface of the image's own size holding the image.
int LoadImageSurface(IDirect3DDevice9* pd3dDevice, const char* path, IDirect3DSurface9** ppSurface, D3DFORMAT format);
int LoadImageSurfaceFromMemory(IDirect3DDevice9* pd3dDevice, const void* data, int size, IDirect3DSurface9** ppSurface,
                               D3DFORMAT format);
int GetImageFileSize(const char* path, int& width, int& height);
int GetImageMemorySize(const void* data, int size, int& width, int& height);

int FillTexture(IDirect3DTexture9* pTexture, DWORD value);
int FillSurface(IDirect3DSurface9* pSurface, DWORD value);
int FillSurfaceRect(IDirect3DSurface9* pSurface, DWORD value, const RECT* pRect);
// 0 outside the surface, for another format or when the lock fails.
DWORD GetSurfacePixel(IDirect3DSurface9* pSurface, int x, int y);
// Only the low byte of alpha counts. X8R8G8B8 surfaces only.
int SetSurfaceAlpha(IDirect3DSurface9* pSurface, const RECT* pRect, int alpha);

int CopyTextureToSurface(IDirect3DTexture9* pTexture, const RECT* pSrcRect, IDirect3DSurface9* pDest,
                         const RECT* pDestRect);
// Locks only the destination rectangle of the texture, so only that part is uploaded.
int CopySurfaceToTexture(IDirect3DSurface9* pSurface, const RECT* pSrcRect, IDirect3DTexture9* pTexture,
                         const RECT* pDestRect);
int CopySurfaceToSurface(IDirect3DSurface9* pSrc, const RECT* pSrcRect, IDirect3DSurface9* pDest,
                         const RECT* pDestRect);
// Writes only the source pixels that differ from the key in any of their 32 bits.
int CopySurfaceColorKey(IDirect3DSurface9* pSrc, const RECT* pSrcRect, IDirect3DSurface9* pDest, const RECT* pDestRect,
                        DWORD key);
// The source's blue byte is the coverage of the colour over the destination, all four channels.
int BlendSurfaceCoverage(IDirect3DSurface9* pSrc, const RECT* pSrcRect, IDirect3DSurface9* pDest, const RECT* pDestRect,
                         DWORD color);

// The kernels over w x h pixels; rows advance by each side's pitch in bytes.
void CopyPixels(const uint8_t* src, int srcPitch, uint8_t* dest, int destPitch, int width, int height,
                int bytesPerPixel);
void CopyPixelsColorKey(const uint8_t* src, int srcPitch, uint8_t* dest, int destPitch, int width, int height,
                        DWORD key);
void BlendPixelsCoverage(const uint8_t* src, int srcPitch, uint8_t* dest, int destPitch, int width, int height,
                         DWORD color);
void SetPixelsAlpha(uint8_t* bits, int pitch, int width, int height, int alpha);

// The GDI device context of a surface for one scope; GetDC() is null when it could not be taken
// (reported).
class SurfaceDC
{
public:
    explicit SurfaceDC(IDirect3DSurface9* surface);
    ~SurfaceDC();
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;
    HDC GetDC() const { return m_dc; }

private:
    IDirect3DSurface9* m_pSurface;
    HDC m_dc = nullptr;
};
