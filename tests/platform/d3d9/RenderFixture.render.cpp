/*
 * Gives each test a 64x64 hardware device, reads its back buffer into an RGBA image and checks
 * single pixels or the whole picture within a tolerance. SetUp creates the Direct3D object and
 * then the device that the drawing and reading helpers share. A test draws, then calls Pixel or
 * ExpectMatchesReference, both of which take a new copy through BackBuffer. Channels are compared
 * in ColorNear, so one tolerance rule serves direct checks and reference images alike.
 */
#include "RenderFixture.h"

#include <cstdlib>
#include <cstring>

#include "support/SurfaceImage.h"

uint32_t RgbaImage::Argb(int x, int y) const
{
    // Rows are packed with no padding, four bytes a pixel: at width 64, pixel (3, 2) starts at
    // byte (2 * 64 + 3) * 4 = 524. No bounds check, so x and y must lie inside the image.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    // Bytes are stored R, G, B, A; repacking them as a D3DCOLOR lets tests compare with ordinary
    // colour constants.
    return D3DCOLOR_ARGB(p[3], p[0], p[1], p[2]);
}

RgbaImage ReadSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface)
{
    RgbaImage image;
    ReadSurfaceImage(device, surface, image, SurfaceAlpha::Stored);
    return image;
}

bool ReadPng(const std::string& path, RgbaImage* out)
{
    return LoadScreenImage(path, *out);
}

bool WritePng(const std::string& path, const RgbaImage& image)
{
    return SaveScreenImagePng(path, image);
}

::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    // Shifts 0, 8, 16 and 24 take in blue, green, red and also alpha. With tolerance 3, 0x80
    // against 0x83 passes and 0x84 fails.
    for (int shift = 0; shift < 32; shift += 8)
    {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
        {
            char text[96];
            std::snprintf(text, sizeof text, "got 0x%08X, expected 0x%08X (+-%d)", actual, expected, tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

D3DPRESENT_PARAMETERS RenderTest::Params(UINT width, UINT height) const
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return pp;
}

void RenderTest::SetUp()
{
    d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp = Params(kWidth, kHeight);
    HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                   &pp, &device);
    // A fatal assertion leaves SetUp at once, but TearDown still runs, hence its null checks.
    ASSERT_EQ(hr, D3D_OK);
    ASSERT_NE(device, nullptr);
}

void RenderTest::TearDown()
{
    if (device)
        device->Release();
    if (d3d)
        d3d->Release();
}

RgbaImage RenderTest::BackBuffer()
{
    IDirect3DSurface9* bb = nullptr;
    RgbaImage image;
    // GetBackBuffer adds a reference, which is released once the pixels are copied.
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &bb)))
    {
        image = ReadSurface(device, bb);
        bb->Release();
    }
    return image;
}

void RenderTest::ExpectMatchesReference(const char* name, int tolerance)
{
    RgbaImage actual = BackBuffer();
    // Stops an empty read-back from being saved as a reference or passing with no pixels compared.
    ASSERT_GT(actual.width, 0);
    std::string path = std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/render/" + name + ".png";
    const char* update = std::getenv("KESTRAVA_UPDATE_RENDER");
    // Only the first character counts; in this mode nothing is compared.
    if (update && *update == '1')
    {
        ASSERT_TRUE(WritePng(path, actual)) << path;
        return;
    }
    RgbaImage expected;
    ASSERT_TRUE(ReadPng(path, &expected)) << "no reference image " << path << " (KESTRAVA_UPDATE_RENDER=1 makes it)";
    // The loops below index both images by the actual size, so the sizes must agree first.
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    int bad = 0;
    std::string first;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
        {
            auto r = ColorNear(actual.Argb(x, y), expected.Argb(x, y), tolerance);
            if (!r)
            {
                // Keeps the first mismatch in row order, while every one is counted.
                if (!bad)
                    first = "at (" + std::to_string(x) + ", " + std::to_string(y) + "): " + r.message();
                ++bad;
            }
        }
    std::string out = std::string(KESTRAVA_BINARY_DIR) + "/" + name + ".actual.png";
    if (bad)
        WritePng(out, actual);
    EXPECT_EQ(bad, 0) << name << ": " << bad << " pixels differ, first " << first << "; actual image in " << out;
}

void RenderTest::DrawScreenQuad(float x1, float y1, float x2, float y2, D3DCOLOR color, float z)
{
    // Direct3D's pixel centres are at integer coordinates: edges on the half pixel cover whole pixels.
    ScreenVertex v[4] = {{x1 - 0.5f, y1 - 0.5f, z, 1, color, 0, 0},
                         {x2 - 0.5f, y1 - 0.5f, z, 1, color, 1, 0},
                         {x1 - 0.5f, y2 - 0.5f, z, 1, color, 0, 1},
                         {x2 - 0.5f, y2 - 0.5f, z, 1, color, 1, 1}};
    // XYZRHW positions skip the transforms; textures and render states stay as the test set them.
    device->SetFVF(kScreenFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
}

// The caller releases the texture. Texels are written as four bytes, so the format must be a
// 32-bit one.
IDirect3DTexture9* RenderTest::SolidTexture(D3DCOLOR color, UINT size, D3DFORMAT format)
{
    IDirect3DTexture9* t = nullptr;
    if (FAILED(device->CreateTexture(size, size, 1, 0, format, D3DPOOL_MANAGED, &t, nullptr)))
        return nullptr;
    D3DLOCKED_RECT lr;
    t->LockRect(0, &lr, nullptr, 0);
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x)
            std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &color, 4);
    t->UnlockRect(0);
    return t;
}
