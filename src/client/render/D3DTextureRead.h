#pragma once
// Reads of single texels from the Direct3D texture behind an engine texture (level 0 locked
// for each read). Only A8R8G8B8 and X8R8G8B8 textures are read; other formats, missing
// textures and texels outside the level give the fixed answers below.
#include "platform/d3d9/D3D9.h"

#include <cstdint>

class NiTexture;

IDirect3DTexture9* GetD3DTexture(NiTexture* texture);
// 0 for another format or a failed lock; 255 for a null texture; 0xFFFFFFFF for X8R8G8B8.
uint32_t ReadD3DTexturePixel(IDirect3DTexture9* texture, uint32_t bytesPerPixel, uint32_t x, uint32_t y);
// 255 for a null texture, another format or a failed lock.
uint8_t ReadD3DTextureAlpha(IDirect3DTexture9* texture, uint32_t bytesPerPixel, uint32_t x, uint32_t y);
// 255 for formats without alpha bits to read.
uint8_t GetPixelAlpha(const void* pixel, D3DFORMAT format);
