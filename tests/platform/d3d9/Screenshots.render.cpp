// Screenshots of the back buffer in every format, read back by ImageMagick.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

// The pixel as ImageMagick reads it, "#RRGGBB", or empty when it cannot.
std::string MagickPixel(const std::string& path, int x, int y)
{
    // The crop cuts out the single pixel, and dropping alpha at 8 bits per channel keeps the
    // printed colour to six hex digits.
    std::string command = "convert '" + path + "' -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) +
                          " -depth 8 -alpha off txt:- 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return "";
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p))
        out += buffer;
    pclose(p);
    // The text output opens with a header line that itself starts with '#', so the search begins
    // after the first newline. Without a newline or a later '#' the result is empty.
    size_t hash = out.find('#', out.find('\n'));
    return hash == std::string::npos ? "" : out.substr(hash, 7);
}

// Channel 0 is red, 1 green and 2 blue. For "#C81E28" and i = 1 it reads the two digits at offset
// 3, "1E", giving 30. The string must have its full seven characters.
int Channel(const std::string& hex, int i)
{
    return static_cast<int>(std::strtol(hex.substr(1 + 2 * i, 2).c_str(), nullptr, 16));
}

} // namespace

TEST_F(RenderTest, ScreenshotsInEveryFormatReadBackWithTheirPixels)
{
    if (std::system("convert -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(200, 30, 40), 1.0f, 0);
    D3DRECT topRight{32, 0, 64, 32}, bottomLeft{0, 32, 32, 64};
    // Only two quarters are repainted, in different colours, so a flipped or mirrored file fails
    // the probes.
    device->Clear(1, &topRight, D3DCLEAR_TARGET, D3DCOLOR_XRGB(20, 220, 60), 1.0f, 0);
    device->Clear(1, &bottomLeft, D3DCLEAR_TARGET, D3DCOLOR_XRGB(10, 20, 230), 1.0f, 0);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    struct Case
    {
        D3DXIMAGE_FILEFORMAT format;
        const char* extension;
        // Largest difference allowed per channel; JPEG is lossy, the other formats must match
        // exactly.
        int tolerance;
    } cases[] = {{D3DXIFF_BMP, "bmp", 0},
                 {D3DXIFF_JPG, "jpg", 12},
                 {D3DXIFF_TGA, "tga", 0},
                 {D3DXIFF_PNG, "png", 0},
                 {D3DXIFF_DDS, "dds", 0}};
    struct Probe
    {
        int x, y, r, g, b;
    } probes[] = {{8, 8, 200, 30, 40}, {56, 8, 20, 220, 60}, {8, 56, 10, 20, 230}, {56, 56, 200, 30, 40}};
    for (const Case& c : cases)
    {
        std::string path = ::testing::TempDir() + "/screenshot." + c.extension;
        // Removes a file left by an earlier run, which could otherwise be read in place of a new
        // one.
        std::remove(path.c_str());
        ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), c.format, back, nullptr, nullptr), D3D_OK) << c.extension;
        for (const Probe& p : probes)
        {
            std::string pixel = MagickPixel(path, p.x, p.y);
            // An empty result must stop here, before Channel cuts digits out of it.
            ASSERT_EQ(pixel.size(), 7u) << c.extension;
            EXPECT_NEAR(Channel(pixel, 0), p.r, c.tolerance) << c.extension << " " << pixel;
            EXPECT_NEAR(Channel(pixel, 1), p.g, c.tolerance) << c.extension << " " << pixel;
            EXPECT_NEAR(Channel(pixel, 2), p.b, c.tolerance) << c.extension << " " << pixel;
        }
    }
    back->Release();
}
