// Reading the back buffer into images and files, copies between 2D buffers and the driver
// description, on the recording null device.
#include "DX9TestRenderer.h"
#include "engine/main/NiPixelData.h"
#include "platform/d3dx9/D3DX9.h"
#include "support/TempDir.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Exercises screen shots, buffer copies and the driver description on a null device, checking both
// the results and the recorded Direct3D calls. The tests that compare pixels first call
// MakeLockable, then FillBackBuffer, which works on the current renderer's device and gives each
// pixel a colour that tells its position. The image in memory, or the file read back through
// ReadBackPixel, is then compared with that pattern. The copy test counts StretchRect calls in the
// fixture's log instead.
class DX9ScreenShots : public DX9TestRenderer
{
protected:
    // The back buffer's pixel (x, y) becomes 0xFF00yyxx.
    void FillBackBuffer()
    {
        IDirect3DSurface9* surface = nullptr;
        // GetBackBuffer adds a reference, which the Release at the end gives back. A failed ASSERT
        // here leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(SUCCEEDED(Device()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)));
        D3DSURFACE_DESC desc;
        surface->GetDesc(&desc);
        D3DLOCKED_RECT locked;
        ASSERT_TRUE(SUCCEEDED(surface->LockRect(&locked, nullptr, 0)));
        for (UINT y = 0; y < desc.Height; y++)
            for (UINT x = 0; x < desc.Width; x++)
            {
                // Pixel (20, 9) becomes 0xFF000914. The position stays readable while x and y are
                // below 256, as in the sizes used here.
                const uint32_t value = 0xFF000000u | (y << 8) | x;
                // Rows are Pitch bytes apart, which may be more than Width * 4.
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &value, 4);
            }
        surface->UnlockRect();
        surface->Release();
    }
    NiDX9Renderer* MakeLockable(unsigned width, unsigned height)
    {
        // Multisample value 1 asks for a lockable back buffer.
        renderer = NiDX9Renderer::Create(width, height, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0,
                                         NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0, NiDX9Renderer::PRESENT_INTERVAL_ONE,
                                         NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        return renderer;
    }
    // The pixel (x, y) of an image file read back through D3DX, as 0xAARRGGBB.
    uint32_t ReadBackPixel(const std::string& path, unsigned x, unsigned y)
    {
        const std::string bytes = ReadWholeFile(path);
        IDirect3DTexture9* texture = nullptr;
        // A failed read gives 0. The caller expects blue 20 at its pixel, which is further from 0
        // than even the JPEG tolerance of 12, so the failure still shows.
        if (FAILED(
                D3DXCreateTextureFromFileInMemory(Device(), bytes.data(), static_cast<UINT>(bytes.size()), &texture)))
            return 0;
        uint32_t value = 0;
        D3DSURFACE_DESC desc;
        D3DLOCKED_RECT locked;
        // The copy below takes four bytes per pixel in A8R8G8B8 order, so a texture of another
        // format is not read and gives 0 as well.
        if (SUCCEEDED(texture->GetLevelDesc(0, &desc)) && desc.Format == D3DFMT_A8R8G8B8 &&
            SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        {
            std::memcpy(&value, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
            texture->UnlockRect(0);
        }
        texture->Release();
        return value;
    }
    TempDir dir;
};

TEST_F(DX9ScreenShots, TakeScreenShotCopiesTheRectangleClampedToTheTarget)
{
    // Without a lockable back buffer nothing can be read.
    ASSERT_NE(Make(NiDX9Renderer::USE_STENCIL, 64, 32), nullptr);
    EXPECT_EQ(renderer->TakeScreenShot(nullptr, nullptr), nullptr);
    // The fixture lets go of the first renderer before the second is created.
    renderer = nullptr;
    ASSERT_NE(MakeLockable(64, 32), nullptr) << NiDX9Renderer::GetLastErrorString();
    FillBackBuffer();
    struct Case
    {
        const char* name;
        bool whole;
        NiRect<unsigned int> rect;
        unsigned int width, height;
    };
    // Rectangles are left, right, top, bottom: {10, 30, 4, 12} is 20 by 8. On the 64 by 32 target
    // {60, 100, 30, 90} is cut to 64 - 60 = 4 by 32 - 30 = 2.
    const Case cases[] = {
        {"whole target", true, {}, 64, 32},
        {"inside", false, {10, 30, 4, 12}, 20, 8},
        {"right and bottom beyond the target", false, {60, 100, 30, 90}, 4, 2},
        {"left edge at the width", false, {64, 70, 0, 10}, 0, 0},
        {"top edge at the height", false, {0, 10, 32, 40}, 0, 0},
        {"no width", false, {10, 10, 0, 10}, 0, 0},
        {"no height", false, {0, 10, 7, 7}, 0, 0},
        {"right before left", false, {20, 10, 0, 10}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiPixelData* image = renderer->TakeScreenShot(c.whole ? nullptr : &c.rect, nullptr);
        // Width 0 marks the cases whose rectangle is empty after clamping; they give no image at
        // all rather than one of size zero.
        if (c.width == 0)
        {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        // The smart pointer releases the image at the end of the round, also when an ASSERT below
        // leaves the test early.
        NiPixelDataPtr held = image;
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        EXPECT_EQ(image->GetPixelFormat(), *renderer->GetDefaultBackBuffer()->GetPixelFormat());
        ASSERT_EQ(image->GetPixelStride(), 4u);
        // Row by row as the surface keeps them, from the rectangle's corner.
        const unsigned int left = c.whole ? 0 : c.rect.m_left, top = c.whole ? 0 : c.rect.m_top;
        // Mismatches are counted so that a wrong image gives one failure, not up to 64 * 32 of
        // them.
        unsigned int wrong = 0;
        for (unsigned int y = 0; y < c.height; y++)
            for (unsigned int x = 0; x < c.width; x++)
            {
                uint32_t value;
                std::memcpy(&value, image->GetPixels() + (size_t(y) * c.width + x) * 4, 4);
                // For the case "inside" the image's pixel (0, 0) is the target's (10, 4), so
                // 0xFF00040A is expected.
                wrong += value == (0xFF000000u | ((top + y) << 8) | (left + x)) ? 0 : 1;
            }
        EXPECT_EQ(wrong, 0u);
    }
}

TEST_F(DX9ScreenShots, NothingIsReadFromALostDevice)
{
    ASSERT_NE(MakeLockable(16, 16), nullptr);
    // A shot that succeeds first shows that the later null comes from the loss and not from a
    // buffer that cannot be locked.
    ASSERT_NE(NiPixelDataPtr(renderer->TakeScreenShot(nullptr, nullptr)), nullptr);
    D3D9MarkDeviceLost(Device(), false);
    renderer->Do_BeginFrame(); // sees the loss
    ASSERT_TRUE(renderer->IsDeviceLost());
    EXPECT_EQ(renderer->TakeScreenShot(nullptr, nullptr), nullptr);
    const std::string path = dir.File("lost.png");
    EXPECT_FALSE(renderer->SaveScreenShot(path.c_str(), NiRenderer::FORMAT_PNG));
    // The refused save must not leave an empty file behind either.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DX9ScreenShots, SaveScreenShotWritesPngAndJpegOnlyAndMakesTheFolder)
{
    ASSERT_NE(MakeLockable(32, 16), nullptr);
    FillBackBuffer();
    struct Case
    {
        unsigned int kind;
        const char* name;
        bool written;
        std::string start;
    };
    // Each case has a folder of its own, so a missing parent folder proves that this very call
    // created nothing.
    const Case cases[] = {
        {1, "shots/a/one.png", true, "\x89PNG"}, {2, "shots/b/two.jpg", true, "\xFF\xD8"},
        {0, "shots/c/zero.bmp", false, ""},      {3, "shots/d/three.png", false, ""},
        {4, "shots/e/four.dds", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        EXPECT_EQ(renderer->SaveScreenShot(path.c_str(), c.kind), c.written);
        EXPECT_EQ(std::filesystem::exists(path), c.written);
        if (c.written)
        {
            EXPECT_EQ(ReadWholeFile(path).substr(0, c.start.size()), c.start);
            // The pixels read back: exact from PNG, close from JPEG.
            const uint32_t pixel = ReadBackPixel(path, 20, 9);
            const int tolerance = c.kind == NiRenderer::FORMAT_PNG ? 0 : 12;
            // Shift 0 compares blue and shift 8 green, the two channels that carry the position.
            for (int shift : {0, 8})
                EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((0x0914u >> shift) & 0xFF), tolerance) << shift;
        }
        else
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()))
                << "nothing made for a refused kind";
    }
}

TEST_F(DX9ScreenShots, FastCopyNeedsEqualFormatsAndCopyDoesNot)
{
    ASSERT_NE(Make(), nullptr);
    Ni2DBufferPtr a = MakeTarget(64, 64, D3DFMT_A8R8G8B8);
    Ni2DBufferPtr b = MakeTarget(64, 64, D3DFMT_A8R8G8B8);
    Ni2DBufferPtr c = MakeTarget(32, 32, D3DFMT_R5G6B5);
    ASSERT_TRUE(a && b && c);
    ClearLog();
    // Left 4, right 20, top 8, bottom 16: a block of 16 by 8 pixels.
    const NiRect<unsigned int> source(4, 20, 8, 16);
    EXPECT_TRUE(renderer->FastCopy(a, b, &source, 30, 40));
    EXPECT_TRUE(renderer->FastCopy(a, b, nullptr, 0, 0));
    EXPECT_FALSE(renderer->FastCopy(a, c, nullptr, 0, 0));
    // Three calls but two stretches: the copy between different formats is refused before it
    // reaches the device.
    EXPECT_EQ(Calls({"StretchRect"}).size(), 2u);

    ClearLog();
    const NiRect<unsigned int> dest(0, 16, 0, 8);
    renderer->Copy(a, c, &source, &dest, 2);
    renderer->Copy(a, c, nullptr, nullptr, 7);
    EXPECT_EQ(Calls({"StretchRect"}).size(), 2u) << "formats are not compared";
    // This buffer comes from Ni2DBuffer::Create alone, not from MakeTarget. Both copies must
    // refuse it, once as the destination and once as the source.
    Ni2DBufferPtr bare = Ni2DBuffer::Create(8, 8);
    EXPECT_FALSE(renderer->Copy(a, bare, nullptr, nullptr, 0));
    EXPECT_FALSE(renderer->FastCopy(bare, a, nullptr, 0, 0));
}

TEST_F(DX9ScreenShots, DriverInfoNamesTheAdapterDeviceTypeAndVertexProcessing)
{
    ASSERT_NE(Make(NiDX9Renderer::USE_STENCIL | NiDX9Renderer::USE_MULTITHREADED), nullptr);
    EXPECT_STREQ(renderer->GetDriverInfo(), "Test adapter (HAL- MT HWVP)");
    struct Case
    {
        unsigned int flags;
        const char* text;
    };
    // PURE stands first without a space, while the other words bring their own leading space. That
    // is why texts without PURE begin with one, and why the full description above reads "HAL- MT
    // HWVP".
    const Case cases[] = {
        {D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING, "PURE HWVP"},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, " SWVP"},
        {D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, " MT MIXVP"},
        {0, ""},
    };
    for (const Case& c : cases)
    {
        // The longest text expected here has 9 characters, so 32 bytes leave room for the
        // terminator.
        char text[32];
        EXPECT_STREQ(NiDX9Renderer::GetVertexProcessingText(c.flags, text, sizeof(text)), c.text) << c.flags;
    }
}
} // namespace
