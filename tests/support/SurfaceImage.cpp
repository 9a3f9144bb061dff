/*
 * Copies a surface into system memory, where it can be locked, and reorders its bytes into RGBA.
 * The back buffer takes the same path once it has been fetched, and each surface obtained here is
 * released again before the return.
 */
#include "support/SurfaceImage.h"

bool ReadSurfaceImage(IDirect3DDevice9* device, IDirect3DSurface9* surface, ScreenImage& image, SurfaceAlpha alpha)
{
    D3DSURFACE_DESC desc{};
    if (!device || !surface || FAILED(surface->GetDesc(&desc)))
        return false;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory target of the same size and format as its source.
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)))
        return false;
    bool read = false;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(device->GetRenderTargetData(surface, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    {
        // The fourth byte of X8R8G8B8 carries no alpha, so it is replaced even when the stored
        // alpha is asked for.
        const bool opaque = alpha == SurfaceAlpha::Opaque || desc.Format == D3DFMT_X8R8G8B8;
        image.width = static_cast<int>(desc.Width);
        image.height = static_cast<int>(desc.Height);
        image.rgba.resize(size_t(desc.Width) * desc.Height * 4);
        for (unsigned y = 0; y < desc.Height; y++)
            for (unsigned x = 0; x < desc.Width; x++)
            {
                // Rows start Pitch bytes apart, which may be more than Width * 4.
                const uint8_t* s = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4;
                uint8_t* d = &image.rgba[(size_t(y) * desc.Width + x) * 4];
                // The surface keeps blue first in memory, so red and blue change places.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = opaque ? 0xFF : s[3];
            }
        copy->UnlockRect();
        read = true;
    }
    copy->Release();
    return read;
}

bool ReadBackBufferImage(IDirect3DDevice9* device, ScreenImage& image, SurfaceAlpha alpha)
{
    IDirect3DSurface9* back = nullptr;
    if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return false;
    const bool read = ReadSurfaceImage(device, back, image, alpha);
    back->Release();
    return read;
}
