#pragma once
// The engine's start-up and shut-down with the render layer's texture defaults, and the
// utilities on pixel data and on the Direct3D surfaces behind textures: dropping top mipmap
// levels, halving images, reading single texels and their alpha, channel expansion. The
// reads of Direct3D surfaces are declared in D3DTextureRead.h.
#include "engine/main/NiPixelFormat.h"

#include <cstdint>

class NiAVObject;
class NiGeometry;
class NiPixelData;
class NiTexture;
class NiTexturePalette;
class NiTexturingProperty;

// The engine with the client's image converter; textures get no default mipmaps, static
// source textures drop their pixel data once uploaded, and renderer data is made at load.
void StartUpEngine();
// Removes the image converter, then shuts the engine down.
void ShutDownEngine();

// The source without its top n levels: the source itself for n 0 or a block-compressed
// single level; a chain of one level made by halving when too few levels are left. A null
// source gives null.
NiPixelData* DropMipmapLevels(NiPixelData* srcPixelData, int32_t n);
// Half the width and height of level 0 (one level); the same size for images of width or
// height 1, below 8 bits per pixel or block-compressed.
void HalvePixelData(const NiPixelData* srcPixelData, NiPixelData*& out, bool average);
uint32_t AverageColor4(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// Masks, shifts and bit losses of the four colour components of a format.
struct PixelChannelLayout
{
    explicit PixelChannelLayout(const NiPixelFormat& format);
    uint32_t masks[4];
    uint8_t shifts[4];
    uint8_t losses[4];
};
uint8_t ExpandRedChannel(uint32_t pixel, const PixelChannelLayout& layout);
uint8_t ExpandGreenChannel(uint32_t pixel, const PixelChannelLayout& layout);
uint8_t ExpandBlueChannel(uint32_t pixel, const PixelChannelLayout& layout);
uint8_t ExpandAlphaChannel(uint32_t pixel, const PixelChannelLayout& layout);

// The texel column (or row) that a coordinate wrapped into [0, 1) reads in a level of that
// size: the truncation of (size - 1) x t.
uint32_t TexelIndexAtCoordinate(float t, uint32_t size);
// The alpha of the base texture of a tri-based geometry under a wrapped texture coordinate.
uint8_t GetGeometryAlphaAtUV(float u, float v, NiGeometry* geometry);
uint32_t GetTexturePixel(int32_t pixelX, int32_t pixelY, NiTexture* texture);

// A high-range copy of 32-bit pixel data in four 16-bit floats per pixel: each channel / 255
// scaled by (alpha - 1) x range / 254 + 1, so the alpha channel carries the brightness. Every
// level, one face. Null for a source that is not 32 bits per pixel.
NiPixelData* CreateHdrPixelData(const NiPixelData* source, int32_t range);
// The base texture of the property replaced by its high-range copy, shared through the
// palette under the base texture's file name.
void ConvertBaseTextureToHdr(NiTexturePalette* palette, NiTexturingProperty* property, int32_t range);
// The lighting cube maps as shader maps 4 (diffuse) and 5 (specular) of every texturing
// property in the subtree (a null map is loaded from "lighting_diffuse.dds" or
// "lighting_specular.dds" in the texture folder); a base texture named "..._hdrNNN.tga"
// becomes its high-range copy of range NNN, and a sky dome among those loses its blending.
void ApplyLightingCubeMaps(NiAVObject* object, NiTexturePalette* palette, NiTexture* specularMap,
                           NiTexture* diffuseMap);
