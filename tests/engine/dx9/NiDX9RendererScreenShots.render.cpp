// The renderer's screenshots on the drawing device: a frame cleared through NiDX9Renderer is
// read back as an image, and written in every file format and read back with its pixels.
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiPixelData.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3dx9/D3DX9.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Clears a frame to one known colour on a real device and checks that the same colour comes back,
// both as pixel data in memory and from image files decoded through D3DX. The engine is started
// once for the suite, while each test gets its own renderer from SetUp and drops it in TearDown. A
// test calls DrawFrame first, reads or saves the frame, and calls DisplayFrame last. The clear
// colour (200, 30, 40) is the 0xC81E28 that the tests expect.
class RendererScreenShots : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite()
    {
        // Releasing the Direct3D object also forgets the display formats of the library's
        // start-up, so it goes once, at the end.
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    void SetUp() override
    {
        // A lockable back buffer (multisample value 1) on the default adapter.
        renderer = NiDX9Renderer::Create(
            64, 64, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0, NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0,
            NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE, NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        // A skip here keeps the test body from running, so the tests use the renderer without
        // checking it; TearDown still runs.
        if (!renderer)
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    }
    // Drops the renderer after each test, so none is held here when the suite's teardown releases
    // the Direct3D object.
    void TearDown() override { renderer = nullptr; }
    // A frame cleared to (200, 30, 40), left open for reading.
    void DrawFrame()
    {
        // Whole steps of 1/255 land exactly on byte values, which lets the lossless reads be
        // compared with no tolerance.
        renderer->SetBackgroundColor(NiColorA(200 / 255.0f, 30 / 255.0f, 40 / 255.0f, 1.0f));
        ASSERT_TRUE(renderer->BeginFrame());
        ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(7));
        ASSERT_TRUE(renderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(renderer->EndFrame());
    }
    // The pixel (x, y) of an image file read back through D3DX, as 0xRRGGBB; ~0 when unread.
    uint32_t ReadBack(const std::string& path, unsigned x, unsigned y)
    {
        const std::string bytes = ReadWholeFile(path);
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(D3DXCreateTextureFromFileInMemory(renderer->GetD3DDevice(), bytes.data(),
                                                     static_cast<UINT>(bytes.size()), &texture)))
            return ~0u;
        // A real pixel has its top byte masked off, so it can't equal ~0. A failed read also fails
        // ExpectNear: its channels of 255 are 55, 225 and 215 away from the expected ones, beyond
        // the widest tolerance of 12.
        uint32_t value = ~0u;
        D3DSURFACE_DESC desc;
        D3DLOCKED_RECT locked;
        // The format check comes before the lock because the copy below relies on four bytes a
        // pixel, with red, green and blue in the low 24 bits.
        if (SUCCEEDED(texture->GetLevelDesc(0, &desc)) && desc.Format == D3DFMT_A8R8G8B8 &&
            SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        {
            // Rows are stepped by Pitch, since a locked row may be longer than its width times 4.
            std::memcpy(&value, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
            value &= 0xFFFFFF;
            texture->UnlockRect(0);
        }
        texture->Release();
        return value;
    }
    static void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const std::string& what)
    {
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), tolerance)
                << what << " channel at bit " << shift;
    }

    NiDX9RendererPtr renderer;
    TempDir dir;
};

TEST_F(RendererScreenShots, TheClearedFrameIsReadBackAsAnImage)
{
    DrawFrame();
    // Left, right, top, bottom: 40 - 8 gives the width of 32 and 24 - 16 the height of 8.
    const NiRect<unsigned int> rect(8, 40, 16, 24);
    NiPixelDataPtr image = renderer->TakeScreenShot(&rect, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetWidth(), 32u);
    ASSERT_EQ(image->GetHeight(), 8u);
    ASSERT_EQ(image->GetPixelStride(), 4u);
    // Counted, so that a bad image reports one failure rather than up to 256.
    unsigned int wrong = 0;
    for (unsigned int i = 0; i < 32u * 8u; i++)
    {
        uint32_t value;
        std::memcpy(&value, image->GetPixels() + i * 4, 4);
        wrong += (value & 0xFFFFFF) == 0xC81E28 ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0u);
    renderer->DisplayFrame();
}

TEST_F(RendererScreenShots, EveryFileFormatReadsBackWithItsPixels)
{
    DrawFrame();
    struct Case
    {
        const char* name;
        bool renderTarget; // SaveRenderTargetToFile, else SaveScreenShot
        // A D3DXIFF value or a NiRenderer one, depending on renderTarget; the two must not be
        // mixed.
        unsigned int format;
        // Largest difference allowed per channel: 0 for the lossless files, 12 for JPEG, whose
        // compression alters colours.
        int tolerance;
    };
    const Case cases[] = {
        {"target.bmp", true, D3DXIFF_BMP, 0},
        {"target.jpg", true, D3DXIFF_JPG, 12},
        {"target.tga", true, D3DXIFF_TGA, 0},
        {"target.png", true, D3DXIFF_PNG, 0},
        {"target.dds", true, D3DXIFF_DDS, 0},
        {"shot.png", false, NiRenderer::FORMAT_PNG, 0},
        {"shot.jpg", false, NiRenderer::FORMAT_JPEG, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        if (c.renderTarget)
            ASSERT_TRUE(SaveRenderTargetToFile(renderer->GetD3DDevice(), path.c_str(),
                                               static_cast<D3DXIMAGE_FILEFORMAT>(c.format)));
        else
            ASSERT_TRUE(renderer->SaveScreenShot(path.c_str(), c.format));
        // Samples (0, 63), (31, 32) and (63, 0): two opposite corners and a point near the centre.
        for (unsigned int xy : {0u, 31u, 63u})
            ExpectNear(ReadBack(path, xy, 63 - xy), 0xC81E28, c.tolerance, c.name);
    }
    renderer->DisplayFrame();
}
} // namespace

namespace
{
TEST_F(RendererScreenShots, RecreateToANewSizeDrawsAtThatSize)
{
    ASSERT_EQ(renderer->Recreate(48, 32, NiDX9Renderer::USE_STENCIL, nullptr, 0, 0,
                                 NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE, NiDX9Renderer::SWAPEFFECT_DEFAULT, 1, 1, 0),
              2u);
    DrawFrame();
    NiPixelDataPtr image = renderer->TakeScreenShot(nullptr, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 48u);
    EXPECT_EQ(image->GetHeight(), 32u);
    uint32_t corner;
    // The last pixel, index 1535 at byte 6140, is the bottom right corner, so the clear must have
    // reached the far end of the new size.
    std::memcpy(&corner, image->GetPixels() + (48u * 32u - 1) * 4, 4);
    EXPECT_EQ(corner & 0xFFFFFF, 0xC81E28u);
    renderer->DisplayFrame();
}
} // namespace
