#pragma once
// A device on an offscreen OpenGL context, with read-back of the back buffer and comparison
// against reference images in tests/data/render (KESTRAVA_UPDATE_RENDER=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Extras.h"
#include "support/ScreenReference.h"

struct RgbaImage : ScreenImage
{
    uint32_t Argb(int x, int y) const;
};

// Reads a surface of format A8R8G8B8 or X8R8G8B8 (render targets and back buffers included).
RgbaImage ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface);
bool ReadPng(const std::string& path, RgbaImage* out);
bool WritePng(const std::string& path, const RgbaImage& image);

// Colour channels within the tolerance of each other.
::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance = 3);

class RenderTest : public ::testing::Test
{
protected:
    static constexpr UINT kWidth = 64, kHeight = 64;
    void SetUp() override;
    void TearDown() override;
    D3DPRESENT_PARAMETERS Params(UINT width, UINT height) const;
    RgbaImage BackBuffer();
    uint32_t Pixel(int x, int y) { return BackBuffer().Argb(x, y); }
    // The back buffer against tests/data/render/<name>.png.
    void ExpectMatchesReference(const char* name, int tolerance = 6);
    // A screen-space quad (XYZRHW | DIFFUSE | TEX1) covering the pixel rectangle.
    void DrawScreenQuad(float x1, float y1, float x2, float y2, D3DCOLOR color, float z = 0.5f);
    IDirect3DTexture9* SolidTexture(D3DCOLOR color, UINT size = 4, D3DFORMAT format = D3DFMT_A8R8G8B8);

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
};

struct ScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
