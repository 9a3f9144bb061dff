#pragma once
// The renderer's texture data: for now, the mapping between engine pixel formats and Direct3D
// formats that surfaces and textures are described with.
#include "engine/main/NiPixelFormat.h"
#include "platform/d3d9/D3D9.h"

class NiDX9TextureData
{
public:
    // The Direct3D format of an engine pixel format: its renderer hint when it has one, else
    // chosen by format code, bits per pixel and channel masks; D3DFMT_UNKNOWN when none fits.
    static D3DFORMAT GetD3DFormat(const NiPixelFormat& kFormat);
    // The engine pixel format describing a Direct3D format, with that format as renderer hint.
    static void InitPixelFormat(D3DFORMAT eFormat, NiPixelFormat& kFormat);
    static NiPixelFormat* CreatePixelFormat(D3DFORMAT eFormat);
};
