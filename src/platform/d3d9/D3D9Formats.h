#pragma once
// Sizes and layouts of the Direct3D surface formats the device holds.
#include <cstddef>

#include "platform/d3d9/D3D9Types.h"

namespace kd3d
{

struct FormatInfo
{
    bool known = false;
    bool compressed = false; // 4 x 4 blocks
    bool depth = false;
    UINT bytes = 0; // per pixel, or per block when compressed
    UINT depthBits = 0, stencilBits = 0;
};

FormatInfo DescribeFormat(D3DFORMAT format);
// Bytes in one row of pixels (or of blocks) of a surface of that width.
UINT RowPitch(D3DFORMAT format, UINT width);
// Rows of pixels (or of blocks) of a surface of that height.
UINT RowCount(D3DFORMAT format, UINT height);
size_t SurfaceBytes(D3DFORMAT format, UINT width, UINT height);
// Levels of a full mipmap chain from width x height down to 1 x 1.
UINT FullMipLevels(UINT width, UINT height);

} // namespace kd3d
