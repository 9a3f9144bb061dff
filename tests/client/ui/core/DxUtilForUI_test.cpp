/*
 * Checks the pixel helpers for Direct3D 9 surfaces and textures: fill, alpha, keyed copy, coverage
 * blend, plain copy, image loading and surface creation. Tests build small surfaces through the
 * fixture, run one helper on them and read the pixels back with GetSurfacePixel, so that reader
 * has to work for the other results to mean anything. Assertions raised by the helpers are not
 * fatal here: the fixture records their expression texts in a list, and tests compare that list as
 * well as the return value, 1 for success and 0 for refusal. The list grows through a test, so the
 * order of the calls and of the checks on it matters.
 */
#include "client/ui/core/DxUtilForUI.h"

#include "client/util/Assert.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3dx9/D3DX9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Owns the device, the surfaces and the assertion log of one test. Surfaces in the list are
// released at the end; textures are not tracked, so a test that makes one releases it itself.
class DxUtilForUITest : public testing::Test
{
protected:
    void SetUp() override
    {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = 64;
        pp.BackBufferHeight = 64;
        pp.Windowed = TRUE;
        device = D3D9CreateNullDevice(pp);
        // Keeps only the expression text and drops the other arguments, so expected reports must
        // match the asserted source text character for character, spaces included. The lambda
        // captures the fixture, which is why TearDown removes it again.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        // Each entry stands for one reference to give back, and the surfaces go before the device
        // that made them. A surface entered twice would be released twice.
        for (IDirect3DSurface9* s : surfaces)
            s->Release();
        device->Release();
    }
    // Makes a surface the fixture will release. The fill value is applied only to the two 32-bit
    // formats, because FillSurface refuses others such as R5G6B5; for those the argument is
    // ignored and the contents should not be relied on.
    IDirect3DSurface9* Surface(int w, int h, D3DFORMAT format = D3DFMT_X8R8G8B8, DWORD fill = 0)
    {
        IDirect3DSurface9* s = nullptr;
        EXPECT_EQ(CreateSystemSurface(device, w, h, &s, format), 1);
        surfaces.push_back(s);
        if (format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8)
            FillSurface(s, fill);
        return s;
    }
    // Every pixel of the surface, row by row.
    std::vector<DWORD> Pixels(IDirect3DSurface9* s)
    {
        D3DSURFACE_DESC d;
        s->GetDesc(&d);
        std::vector<DWORD> out;
        // Pixel (x, y) ends up at index y * width + x, the formula the tests use. Reading goes
        // through GetSurfacePixel, which returns 0 for formats it does not handle, so the result
        // is useful for 32-bit surfaces only.
        for (UINT y = 0; y < d.Height; ++y)
            for (UINT x = 0; x < d.Width; ++x)
                out.push_back(GetSurfacePixel(s, static_cast<int>(x), static_cast<int>(y)));
        return out;
    }
    IDirect3DDevice9* device = nullptr;
    std::vector<IDirect3DSurface9*> surfaces;
    std::vector<std::string> reports;
};

// A 24-bit uncompressed TGA, bottom row first, of BGR pixels given top row first.
std::vector<uint8_t> DxUtilTestTga(int w, int h, const std::vector<uint32_t>& topFirst)
{
    // The 18 header bytes start at zero, meaning no identification text and no colour map. Type 2
    // is uncompressed true colour and byte 16 gives 32 bits per pixel, matching the four bytes
    // written below. Only the low bytes of width and height are set, so each side must stay below
    // 256.
    std::vector<uint8_t> f(18, 0);
    f[2] = 2;
    f[12] = static_cast<uint8_t>(w);
    f[14] = static_cast<uint8_t>(h);
    f[16] = 32;
    f[17] = 8; // 8 alpha bits, bottom-left origin
    // The bottom-left origin puts the last row first in the file: a 3 x 2 image stores pixels 3,
    // 4, 5 and then 0, 1, 2.
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
        {
            uint32_t p = topFirst[static_cast<size_t>(y * w + x)];
            // Bytes go out as blue, green, red, alpha, so 0x80FF0000 is stored as 00 00 FF 80.
            f.push_back(static_cast<uint8_t>(p));
            f.push_back(static_cast<uint8_t>(p >> 8));
            f.push_back(static_cast<uint8_t>(p >> 16));
            f.push_back(static_cast<uint8_t>(p >> 24));
        }
    return f;
}
} // namespace

TEST_F(DxUtilForUITest, BytesPerPixelAndSameRect)
{
    EXPECT_EQ(GetBytesPerPixel(D3DFMT_A8R8G8B8), 4);
    EXPECT_EQ(GetBytesPerPixel(D3DFMT_X8R8G8B8), 4);
    EXPECT_EQ(GetBytesPerPixel(D3DFMT_R5G6B5), 2);
    // Checked before the DXT1 call, so the single report below can only come from that format. An
    // unhandled format still yields 4, but with an assertion.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(GetBytesPerPixel(D3DFMT_DXT1), 4);
    EXPECT_EQ(reports, std::vector<std::string>{"false"});
    // The third rectangle differs in its bottom edge alone.
    RECT a{1, 2, 3, 4}, b{1, 2, 3, 4}, c{1, 2, 3, 5};
    EXPECT_TRUE(IsSameRect(a, b));
    EXPECT_FALSE(IsSameRect(a, c));
}

// Fill rectangles inside, on and past the edges of an 8 x 6 surface: a rectangle that reaches
// outside is reported and nothing at all is written.
TEST_F(DxUtilForUITest, FillRectanglesInOnAndPastTheEdges)
{
    struct Case
    {
        const char* name;
        RECT rect;
        bool accepted;
        const char* report; // the first report, or null
    };
    // Right and bottom are exclusive: right may equal the width 8, while left may be at most 7.
    // The rectangle from 8 to 10 breaks both the left and the right limit, and its expected text
    // shows that left is reported first. The last two cases lie within the surface but have a
    // width of 3 - 3 = 0 and a height of 2 - 4 = -2.
    const Case cases[] = {
        {"inside", {2, 1, 5, 3}, true, nullptr},
        {"on the right and bottom edges", {5, 3, 8, 6}, true, nullptr},
        {"the whole surface", {0, 0, 8, 6}, true, nullptr},
        {"one past the right edge",
         {5, 0, 9, 2},
         false,
         "pSurfaceRect->right >=0 && pSurfaceRect->right <= int(surfaceDesc.Width)"},
        {"one past the bottom edge",
         {0, 4, 2, 7},
         false,
         "pSurfaceRect->bottom >=0 && pSurfaceRect->bottom <= int(surfaceDesc.Height)"},
        {"left of the surface",
         {-1, 0, 2, 2},
         false,
         "pSurfaceRect->left >=0 && pSurfaceRect->left < int(surfaceDesc.Width)"},
        {"above the surface",
         {0, -3, 2, 2},
         false,
         "pSurfaceRect->top >=0 && pSurfaceRect->top < int(surfaceDesc.Height)"},
        {"wholly past the right edge",
         {8, 0, 10, 2},
         false,
         "pSurfaceRect->left >=0 && pSurfaceRect->left < int(surfaceDesc.Width)"},
        {"empty", {3, 3, 3, 4}, false, "surfaceWidth>0"},
        {"upside down", {3, 4, 5, 2}, false, "surfaceHeight>0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        reports.clear();
        // A new surface for each case keeps pixels written by an earlier case from hiding a
        // missing or stray write.
        IDirect3DSurface9* s = Surface(8, 6, D3DFMT_X8R8G8B8, 0x11111111);
        EXPECT_EQ(FillSurfaceRect(s, 0xFFABCDEF, &c.rect), c.accepted ? 1 : 0);
        std::vector<DWORD> px = Pixels(s);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
            {
                bool in = c.accepted && x >= c.rect.left && x < c.rect.right && y >= c.rect.top && y < c.rect.bottom;
                EXPECT_EQ(px[static_cast<size_t>(y * 8 + x)], in ? 0xFFABCDEFu : 0x11111111u) << x << "," << y;
            }
        if (c.report)
        {
            // Must stop the test when nothing was reported, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.front(), c.report);
        }
        else
            EXPECT_TRUE(reports.empty());
    }
    // A null rectangle means the whole surface, here 8 * 6 = 48 pixels.
    IDirect3DSurface9* s = Surface(8, 6, D3DFMT_A8R8G8B8, 1);
    EXPECT_EQ(FillSurfaceRect(s, 7, nullptr), 1);
    EXPECT_EQ(Pixels(s), std::vector<DWORD>(48, 7u));
}

TEST_F(DxUtilForUITest, PixelsOutsideTheSurfaceOrOfAnotherFormatReadAsZero)
{
    IDirect3DSurface9* s = Surface(4, 3, D3DFMT_X8R8G8B8, 0x12345678);
    // (3, 2) is the last pixel of a 4 x 3 surface; the next three reads each step just outside one
    // edge.
    EXPECT_EQ(GetSurfacePixel(s, 3, 2), 0x12345678u);
    EXPECT_EQ(GetSurfacePixel(s, 4, 0), 0u);
    EXPECT_EQ(GetSurfacePixel(s, 0, 3), 0u);
    EXPECT_EQ(GetSurfacePixel(s, -1, 0), 0u);
    IDirect3DSurface9* r = Surface(4, 3, D3DFMT_R5G6B5);
    EXPECT_EQ(GetSurfacePixel(r, 0, 0), 0u);
    EXPECT_EQ(FillSurface(r, 5), 0);
    // A bad coordinate or an unhandled format fails silently, whereas each of the three null calls
    // below adds one "false" report. The check has to sit between the two groups to tell them
    // apart.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(GetSurfacePixel(nullptr, 0, 0), 0u);
    EXPECT_EQ(FillSurface(nullptr, 0), 0);
    EXPECT_EQ(FillTexture(nullptr, 0), 0);
    EXPECT_EQ(reports, (std::vector<std::string>{"false", "false", "false"}));
}

TEST_F(DxUtilForUITest, AlphaTakesTheLowByteAndKeepsTheColour)
{
    struct Case
    {
        int alpha;
        DWORD expected;
    };
    // Only the low eight bits of the alpha count: 0x1FF & 0xFF is 0xFF, the same result as 255.
    const Case cases[] = {{255, 0xFF123456}, {0x1FF, 0xFF123456}, {0x80, 0x80123456}, {0, 0x00123456}};
    for (const Case& c : cases)
    {
        IDirect3DSurface9* s = Surface(3, 3, D3DFMT_X8R8G8B8, 0x00123456);
        // Covers just (1, 1) and (2, 1). The pixels to the left and below are read afterwards to
        // show that the exclusive edges hold.
        RECT r{1, 1, 3, 2};
        EXPECT_EQ(SetSurfaceAlpha(s, &r, c.alpha), 1);
        EXPECT_EQ(GetSurfacePixel(s, 1, 1), c.expected);
        EXPECT_EQ(GetSurfacePixel(s, 2, 1), c.expected);
        EXPECT_EQ(GetSurfacePixel(s, 0, 1), 0x00123456u);
        EXPECT_EQ(GetSurfacePixel(s, 1, 2), 0x00123456u);
    }
    EXPECT_TRUE(reports.empty());
    // The same call on A8R8G8B8 is refused with a report. The pixel staying 0 proves nothing was
    // written, since an alpha of 255 would have made it 0xFF000000.
    IDirect3DSurface9* a = Surface(3, 3, D3DFMT_A8R8G8B8, 0);
    EXPECT_EQ(SetSurfaceAlpha(a, nullptr, 255), 0);
    EXPECT_EQ(reports, std::vector<std::string>{"D3DFMT_X8R8G8B8 == surfaceDesc.Format"});
    EXPECT_EQ(GetSurfacePixel(a, 0, 0), 0u);
}

TEST_F(DxUtilForUITest, ColourKeyedCopyWritesOnlyPixelsThatDifferFromTheKey)
{
    // A glyph cell: background 0xFF000000, text pixels opaque green, one pixel that differs
    // from the key only in its alpha byte.
    IDirect3DSurface9* cell = Surface(3, 2, D3DFMT_X8R8G8B8, 0xFF000000);
    // The middle column, both rows; the second rectangle is the single pixel (2, 1).
    RECT g{1, 0, 2, 2};
    FillSurfaceRect(cell, 0xFF00FF00, &g);
    RECT a{2, 1, 3, 2};
    FillSurfaceRect(cell, 0x00000000, &a);
    IDirect3DSurface9* dest = Surface(5, 4, D3DFMT_A8R8G8B8, 0x77777777);
    // The cell is shifted by (2, 1), so its text pixels (1, 0) and (1, 1) land on (3, 1) and (3,
    // 2), and the odd one at (2, 1) lands on (4, 2).
    RECT to{2, 1, 5, 3};
    EXPECT_EQ(CopySurfaceColorKey(cell, nullptr, dest, &to, 0xFF000000), 1);
    std::vector<DWORD> expected(20, 0x77777777);
    expected[1 * 5 + 3] = 0xFF00FF00;
    expected[2 * 5 + 3] = 0xFF00FF00;
    // The key is compared over all 32 bits: 0x00000000 is not 0xFF000000, so this black pixel is
    // copied although its colour equals the key's.
    expected[2 * 5 + 4] = 0x00000000;
    EXPECT_EQ(Pixels(dest), expected);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DxUtilForUITest, CoverageBlendsEveryChannelOfTheColour)
{
    struct Case
    {
        DWORD coverage;
        DWORD dest;
        DWORD colour;
        DWORD expected;
    };
    // Each channel becomes colour * c + destination * (1 - c), with c the blue byte of the
    // coverage over 255. In the last case c is 64/255: the colour channels keep 255 * 191/255 =
    // 191, or 0xBF, while alpha gets 64 + 191 = 255 because both sides are opaque.
    const Case cases[] = {
        {0xFF000080, 0x00000000, 0xFFFF0000, 0x80800000}, // half: alpha and red 128
        {0xFFFFFFFF, 0x12345678, 0xFFFF0000, 0xFFFF0000}, // white gives the colour exactly
        {0xFF000000, 0x12345678, 0xFFFF0000, 0x12345678}, // black leaves the destination
        {0x000000FF, 0x00000000, 0x80402010, 0x80402010}, // only the blue byte is coverage
        {0x00000040, 0xFFFFFFFF, 0xFF000000, 0xFFBFBFBF}, // 255 * (1 - 64/255) truncated
    };
    for (const Case& c : cases)
    {
        IDirect3DSurface9* src = Surface(1, 1, D3DFMT_X8R8G8B8, c.coverage);
        IDirect3DSurface9* dest = Surface(1, 1, D3DFMT_X8R8G8B8, c.dest);
        EXPECT_EQ(BlendSurfaceCoverage(src, nullptr, dest, nullptr, c.colour), 1);
        EXPECT_EQ(GetSurfacePixel(dest, 0, 0), c.expected) << std::hex << c.coverage;
    }
    EXPECT_TRUE(reports.empty());
}

// Copies whose rectangles differ in size, reach outside a surface or join formats of other
// pixel sizes write nothing.
TEST_F(DxUtilForUITest, CopiesThatWouldScaleConvertOrReachOutsideAreRefused)
{
    struct Case
    {
        const char* name;
        int sw, sh;
        D3DFORMAT sf;
        bool useSrcRect;
        RECT srcRect;
        int dw, dh;
        D3DFORMAT df;
        bool useDestRect;
        RECT destRect;
        int result;
    };
    // X8R8G8B8 and A8R8G8B8 both use four bytes per pixel, so they copy into each other bit for
    // bit, top byte included. The accepted part copy moves 4 x 3 pixels right up to the far corner
    // of the 8 x 8 destination; the refused one beside it is the same size but ends at 9.
    const Case cases[] = {
        {"10x10 onto 10x12", 10, 10, D3DFMT_X8R8G8B8, false, {}, 10, 12, D3DFMT_X8R8G8B8, false, {}, 0},
        {"same size", 10, 10, D3DFMT_X8R8G8B8, false, {}, 10, 10, D3DFMT_A8R8G8B8, false, {}, 1},
        {"part to part", 10, 10, D3DFMT_X8R8G8B8, true, {2, 2, 6, 5}, 8, 8, D3DFMT_X8R8G8B8, true, {4, 5, 8, 8}, 1},
        {"destination past its edge",
         10,
         10,
         D3DFMT_X8R8G8B8,
         true,
         {2, 2, 6, 5},
         8,
         8,
         D3DFMT_X8R8G8B8,
         true,
         {5, 5, 9, 8},
         0},
        {"source past its edge",
         10,
         10,
         D3DFMT_X8R8G8B8,
         true,
         {7, 0, 11, 3},
         8,
         8,
         D3DFMT_X8R8G8B8,
         true,
         {0, 0, 4, 3},
         0},
        {"negative source", 10, 10, D3DFMT_X8R8G8B8, true, {-2, 0, 2, 3}, 8, 8, D3DFMT_X8R8G8B8, true, {0, 0, 4, 3}, 0},
        {"other pixel size", 4, 4, D3DFMT_R5G6B5, false, {}, 4, 4, D3DFMT_X8R8G8B8, false, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IDirect3DSurface9* src = Surface(c.sw, c.sh, c.sf, 0xFF00FF00);
        IDirect3DSurface9* dest = Surface(c.dw, c.dh, c.df, 0x01010101);
        EXPECT_EQ(
            CopySurfaceToSurface(src, c.useSrcRect ? &c.srcRect : nullptr, dest, c.useDestRect ? &c.destRect : nullptr),
            c.result);
        std::vector<DWORD> px = Pixels(dest);
        for (int y = 0; y < c.dh; ++y)
            for (int x = 0; x < c.dw; ++x)
            {
                // Without a destination rectangle an accepted copy covers everything. After a
                // refusal no pixel counts as inside, so the whole destination must still hold its
                // fill.
                bool in = c.result && (!c.useDestRect || (x >= c.destRect.left && x < c.destRect.right &&
                                                          y >= c.destRect.top && y < c.destRect.bottom));
                EXPECT_EQ(px[static_cast<size_t>(y * c.dw + x)], in ? 0xFF00FF00u : 0x01010101u) << x << "," << y;
            }
        // A refused copy must report and an accepted one must not; which assertion fired is left
        // open. Clearing afterwards also gives the null checks after the loop an empty list.
        EXPECT_EQ(!reports.empty(), c.result == 0);
        reports.clear();
    }
    // Null sides fail without a report.
    IDirect3DSurface9* s = Surface(2, 2);
    EXPECT_EQ(CopySurfaceToSurface(nullptr, nullptr, s, nullptr), 0);
    EXPECT_EQ(CopySurfaceColorKey(s, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(BlendSurfaceCoverage(nullptr, nullptr, s, nullptr, 0), 0);
    EXPECT_EQ(CopySurfaceToTexture(s, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(CopyTextureToSurface(nullptr, nullptr, s, nullptr), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DxUtilForUITest, SurfaceToTextureWritesOnlyTheDestinationRectangle)
{
    IDirect3DTexture9* t = nullptr;
    // Dynamic usage is what lets a texture in the default pool be locked for direct pixel access.
    // The test stops if creation fails, as the pointer is used from here on.
    ASSERT_EQ(device->CreateTexture(8, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t, nullptr), D3D_OK);
    EXPECT_EQ(FillTexture(t, 0x10101010), 1);
    IDirect3DSurface9* src = Surface(4, 4, D3DFMT_X8R8G8B8, 0xFFC0FFEE);
    RECT from{1, 1, 4, 3};
    RECT to{5, 6, 8, 8};
    EXPECT_EQ(CopySurfaceToTexture(src, &from, t, &to), 1);
    // GetSurfacePixel reads surfaces, not textures, so the whole texture is copied back before
    // checking.
    IDirect3DSurface9* back = Surface(8, 8, D3DFMT_A8R8G8B8, 0);
    EXPECT_EQ(CopyTextureToSurface(t, nullptr, back, nullptr), 1);
    std::vector<DWORD> px = Pixels(back);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // The destination rectangle reaches the right and bottom edges of the 8 x 8 texture,
            // so the two lower bounds are enough.
            bool in = x >= 5 && y >= 6;
            EXPECT_EQ(px[static_cast<size_t>(y * 8 + x)], in ? 0xFFC0FFEEu : 0x10101010u) << x << "," << y;
        }
    t->Release();
    EXPECT_TRUE(reports.empty());
}

TEST_F(DxUtilForUITest, ImagesLoadIntoSurfacesOfTheirOwnSize)
{
    std::vector<uint8_t> tga =
        DxUtilTestTga(3, 2, {0xFF0000FF, 0x80FF0000, 0xFF00FF00, 0x00FF00FF, 0x00000000, 0xFF123456});
    int w = 0, h = 0;
    EXPECT_EQ(GetImageMemorySize(tga.data(), static_cast<int>(tga.size()), w, h), 1);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    IDirect3DSurface9* s = nullptr;
    ASSERT_EQ(LoadImageSurfaceFromMemory(device, tga.data(), static_cast<int>(tga.size()), &s, D3DFMT_X8R8G8B8), 1);
    // The loader hands over a new surface, which joins the list so that TearDown releases it.
    surfaces.push_back(s);
    // The pixels come back top row first although the file stores the bottom row first, and the
    // alpha bytes survive in the X8R8G8B8 surface.
    EXPECT_EQ(Pixels(s), (std::vector<DWORD>{0xFF0000FF, 0x80FF0000, 0xFF00FF00, 0x00FF00FF, 0x00000000, 0xFF123456}));

    // The colour key of the texture loader (0x00FF00FF, alpha counts) makes that magenta transparent
    // black; opaque magenta would stay.
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(LoadTextureFromMemory(device, tga.data(), static_cast<int>(tga.size()), 0, 0, &t, 0, D3DFMT_A8R8G8B8, 1),
              0 + 1);
    D3DSURFACE_DESC d;
    t->GetLevelDesc(0, &d);
    EXPECT_EQ(t->GetLevelCount(), 1u);
    EXPECT_EQ(d.Pool, D3DPOOL_MANAGED);
    IDirect3DSurface9* back = Surface(3, 2, D3DFMT_A8R8G8B8, 0);
    CopyTextureToSurface(t, nullptr, back, nullptr);
    // (0, 1) is the fourth pixel given, the 0x00FF00FF one; (2, 1) is the last and differs from
    // the key, so it stays as it was.
    EXPECT_EQ(GetSurfacePixel(back, 0, 1), 0u);
    EXPECT_EQ(GetSurfacePixel(back, 2, 1), 0xFF123456u);
    t->Release();
    EXPECT_TRUE(reports.empty());

    // Neither these bytes nor the absent file can be loaded. Each attempt returns 0 with one
    // "false" report, and the output stays null, so there is nothing to release.
    const uint8_t junk[20] = {1, 2, 3};
    IDirect3DSurface9* none = nullptr;
    EXPECT_EQ(LoadImageSurfaceFromMemory(device, junk, sizeof junk, &none, D3DFMT_X8R8G8B8), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(LoadImageSurface(device, "ui\\no such image.tga", &none, D3DFMT_X8R8G8B8), 0);
    EXPECT_EQ(reports, (std::vector<std::string>{"false", "false"}));
}

TEST_F(DxUtilForUITest, CreatingKeepsASurfaceTheOutputAlreadyHolds)
{
    IDirect3DSurface9* s = Surface(2, 2);
    // A second pointer to the same surface, not a second reference, so it must not be added to the
    // list. The call returns 1 and reports, yet makes nothing: the width read below is still 2,
    // not 4.
    IDirect3DSurface9* held = s;
    EXPECT_EQ(CreateSystemSurface(device, 4, 4, &held, D3DFMT_X8R8G8B8), 1);
    EXPECT_EQ(held, s);
    EXPECT_EQ(reports, std::vector<std::string>{"NULL == *ppSurface"});
    D3DSURFACE_DESC d;
    s->GetDesc(&d);
    EXPECT_EQ(d.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(d.Width, 2u);
}
