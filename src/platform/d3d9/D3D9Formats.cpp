/*
 * Turns a format into its storage layout and derives from that the memory a surface takes. The
 * switch in DescribeFormat is the one table here: the row and size helpers ask it on each call and
 * keep no state, so a format added there reaches them too. A format outside the table has zero
 * bytes, which makes its pitch and size zero rather than raising an error, so a caller that must
 * tell the difference has to test known.
 */
#include "platform/d3d9/D3D9Formats.h"

#include <algorithm>

namespace kd3d
{

FormatInfo DescribeFormat(D3DFORMAT format)
{
    FormatInfo f;
    f.known = true;
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_G16R16:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F: f.bytes = 4; break;
    case D3DFMT_R8G8B8: f.bytes = 3; break;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_L16:
    case D3DFMT_R16F:
    case D3DFMT_A8P8: f.bytes = 2; break;
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_R3G3B2:
    case D3DFMT_A4L4:
    case D3DFMT_P8: f.bytes = 1; break;
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F:
    case D3DFMT_Q16W16V16U16: f.bytes = 8; break;
    case D3DFMT_A32B32G32R32F: f.bytes = 16; break;
    case D3DFMT_DXT1:
        f.compressed = true;
        f.bytes = 8;
        break;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        f.compressed = true;
        f.bytes = 16;
        break;
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
        f.depth = true;
        f.bytes = 2;
        f.depthBits = 16;
        break;
    case D3DFMT_D15S1:
        f.depth = true;
        f.bytes = 2;
        f.depthBits = 15;
        f.stencilBits = 1;
        break;
    case D3DFMT_D24S8:
        f.depth = true;
        f.bytes = 4;
        f.depthBits = 24;
        f.stencilBits = 8;
        break;
    case D3DFMT_D24X8:
        f.depth = true;
        f.bytes = 4;
        f.depthBits = 24;
        break;
    case D3DFMT_D24X4S4:
        f.depth = true;
        f.bytes = 4;
        f.depthBits = 24;
        f.stencilBits = 4;
        break;
    case D3DFMT_D24FS8:
        f.depth = true;
        f.bytes = 4;
        f.depthBits = 24;
        f.stencilBits = 8;
        break;
    case D3DFMT_D32:
    case D3DFMT_D32F_LOCKABLE:
        f.depth = true;
        f.bytes = 4;
        f.depthBits = 32;
        break;
    default: f.known = false; break;
    }
    return f;
}

// Compressed widths round up to whole blocks: a DXT1 row 5 pixels wide takes (5 + 3) / 4 = 2
// blocks of 8 bytes, 16 in all.
UINT RowPitch(D3DFORMAT format, UINT width)
{
    FormatInfo f = DescribeFormat(format);
    if (f.compressed)
        return ((width + 3) / 4) * f.bytes;
    return width * f.bytes;
}

UINT RowCount(D3DFORMAT format, UINT height)
{
    return DescribeFormat(format).compressed ? (height + 3) / 4 : height;
}

// The cast comes before the product, so the multiplication is done in size_t and not in UINT.
size_t SurfaceBytes(D3DFORMAT format, UINT width, UINT height)
{
    return static_cast<size_t>(RowPitch(format, width)) * RowCount(format, height);
}

// The shorter side waits at 1 while the longer one goes on halving: 256 x 64 takes 8 halvings,
// which gives 9 levels.
UINT FullMipLevels(UINT width, UINT height)
{
    UINT n = 1;
    while (width > 1 || height > 1)
    {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++n;
    }
    return n;
}

} // namespace kd3d
