#pragma once
// The pixels a drawing device holds: a render target or the back buffer copied to system memory
// and read as RGBA bytes, top row first.
#include "platform/d3d9/D3D9.h"
#include "support/ScreenReference.h"

// What the read gives as alpha: 255 everywhere (a frame as it is seen), or the surface's own
// (255 for X8R8G8B8, the stored byte for A8R8G8B8).
enum class SurfaceAlpha
{
    Opaque,
    Stored,
};

// A surface of format A8R8G8B8 or X8R8G8B8; false (the image left as it was) when the copy
// cannot be made or locked.
bool ReadSurfaceImage(IDirect3DDevice9* device, IDirect3DSurface9* surface, ScreenImage& image,
                      SurfaceAlpha alpha = SurfaceAlpha::Opaque);

// The back buffer the device drew its last frame into; false when there is no device or it
// cannot be read.
bool ReadBackBufferImage(IDirect3DDevice9* device, ScreenImage& image, SurfaceAlpha alpha = SurfaceAlpha::Opaque);
