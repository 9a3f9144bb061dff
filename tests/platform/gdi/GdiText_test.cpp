/*
 * Checks GDI text by drawing into plain 32-bit memory and inspecting the pixels and the measured
 * extents. GdiTestFont builds the font, GdiTestExtent measures on a context of its own, and
 * GdiCanvas ties a pixel array to a context so that drawing shows up directly in the array. The
 * opaque and underline tests use the measured extent as the box to look in. Two tests compare the
 * count of live GDI objects before and after, so they must release what they create. The last test
 * draws through a Direct3D 9 surface's context and reads the result back under a lock.
 */
#include "platform/gdi/Gdi.h"

#include "platform/d3d9/D3D9Extras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// "돋움체" as code page 949 bytes.
const char kGdiTestFace[] = "\xB5\xB8\xBF\xF2\xC3\xBC";

// A 32-bit canvas with a context drawing into it.
struct GdiCanvas
{
    int width;
    int height;
    std::vector<uint32_t> pixels;
    HDC dc;
    // Members are initialised in declaration order, so pixels already has its storage when dc
    // takes a pointer to it. The row pitch is in bytes, hence w * 4. Keep pixels declared before
    // dc, and do not draw through dc once pixels has been resized or replaced.
    GdiCanvas(int w, int h, uint32_t fill = 0)
        : width(w),
          height(h),
          pixels(static_cast<size_t>(w) * h, fill),
          dc(GdiCreatePixelDC(pixels.data(), w * 4, w, h))
    {}
    ~GdiCanvas() { DeleteDC(dc); }
    // Rows are stored top to bottom without padding, and nothing checks the range. On a canvas 60
    // wide, (8, 2) is element 2 * 60 + 8 = 128.
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Compares whole 32-bit values, so the fourth byte has to match as well as the colour.
    int Count(uint32_t value) const
    {
        int n = 0;
        for (uint32_t p : pixels)
            n += p == value;
        return n;
    }
    // The leftmost x of a non-background pixel in each row that has one (-1 otherwise).
    std::vector<int> RowStarts(uint32_t background) const
    {
        std::vector<int> out;
        for (int y = 0; y < height; ++y)
        {
            // The -1 doubles as the inner loop's condition, so the scan of a row stops at its
            // first differing pixel and a blank row still adds an entry. The index into the result
            // is therefore the row number.
            int first = -1;
            for (int x = 0; x < width && first < 0; ++x)
                if (At(x, y) != background)
                    first = x;
            out.push_back(first);
        }
        return out;
    }
};

// A positive height asks for the cell height rather than the character height, which is what the
// extent checks rely on. Antialiasing is off by default so that tests can compare exact colours.
// The caller deletes the font.
HFONT GdiTestFont(int height, int weight = FW_NORMAL, bool italic = false, bool underline = false,
                  DWORD quality = NONANTIALIASED_QUALITY)
{
    return CreateFontA(height, 0, 0, 0, weight, italic, underline, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH | FF_DONTCARE, kGdiTestFace);
}

SIZE GdiTestExtent(HFONT font, const char* text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    // Starting from -1 keeps a failed measurement from passing for a text of zero width. The
    // length passed below is in bytes, so a double-byte character counts as two.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text, static_cast<int>(std::string(text).size()), &size));
    // The old font goes back in before the context is deleted, so the caller's font is no longer
    // selected anywhere when the caller deletes it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return size;
}
} // namespace

TEST(GdiText, ExtentHeightIsTheCellHeightAndWidthsAddUp)
{
    // Taken before any font exists; the comparison after the loop shows that neither the fonts nor
    // the measuring contexts are left behind.
    const int live = GdiGetLiveObjectCount();
    for (int height : {9, 12, 16, 20, 32})
    {
        HFONT font = GdiTestFont(height);
        ASSERT_NE(font, nullptr);
        SIZE a = GdiTestExtent(font, "a");
        SIZE b = GdiTestExtent(font, "b");
        SIZE ab = GdiTestExtent(font, "ab");
        SIZE hangul = GdiTestExtent(font, "\xC7\xD1");
        EXPECT_EQ(a.cy, height);
        EXPECT_EQ(hangul.cy, height);
        EXPECT_GT(a.cx, 0);
        EXPECT_GT(hangul.cx, 0) << height;
        EXPECT_EQ(ab.cx, a.cx + b.cx);
        // A lead byte without its trail byte measures nothing.
        EXPECT_EQ(GdiTestExtent(font, "\xC7").cx, 0);
        EXPECT_EQ(GdiTestExtent(font, "a\xC7").cx, a.cx);
        EXPECT_EQ(GdiTestExtent(font, "").cx, 0);
        DeleteObject(font);
    }
    EXPECT_EQ(GdiGetLiveObjectCount(), live);
}

// A face keeps what it measured at each height (the widths of its letters): measured again, in
// another order and after more heights than it keeps have started its table over, every style
// and height gives what it gave the first time.
TEST(GdiText, KeptWidthsAreTheWidthsMeasuredFirstAtEveryHeightAndStyle)
{
    // Mixes single-byte letters, two double-byte characters, a space and punctuation, so one width
    // depends on several kinds of glyph.
    const char text[] = "Wa\xC7\xD1 \xB0\xA1!";
    struct Style
    {
        int weight;
        bool italic;
    };
    const Style styles[] = {{FW_NORMAL, false}, {FW_BOLD, false}, {FW_NORMAL, true}};
    std::vector<std::vector<LONG>> first;
    for (int round = 0; round < 2; ++round)
    {
        std::vector<std::vector<LONG>> widths;
        for (int height = 6; height < 50; ++height)
        {
            // Round 0 runs from 6 up to 49 and round 1 from 49 down to 6: for height 6, h is 55 -
            // 6 = 49. The two bounds and the 55 must change together.
            const int h = round == 0 ? height : 55 - height;
            std::vector<LONG> row;
            for (const Style& style : styles)
            {
                HFONT font = GdiTestFont(h, style.weight, style.italic);
                const SIZE size = GdiTestExtent(font, text);
                EXPECT_EQ(size.cy, h);
                EXPECT_GT(size.cx, 0) << h;
                row.push_back(size.cx);
                DeleteObject(font);
            }
            widths.push_back(row);
        }
        // Round 1 collected its rows from the tallest height down, so they are turned round to
        // line up with the rows of round 0.
        if (round == 1)
            std::reverse(widths.begin(), widths.end());
        if (round == 0)
            first = widths;
        else
            EXPECT_EQ(widths, first);
    }
}

TEST(GdiText, NonAntialiasedTextIsExactPixelsOfTheTextColour)
{
    HFONT font = GdiTestFont(16);
    for (const char* text : {"Ag", "\xC7\xD1\xB1\xDB"})
    {
        // The fill has a different value in each byte, so a write to the wrong channel or to the
        // fourth byte would add an unexpected value to the set.
        GdiCanvas canvas(40, 20, 0x01020304);
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        // A COLORREF holds red in its lowest byte while the pixel holds blue there, so this colour
        // must arrive as 0x123456 and not as 0x563412.
        SetTextColor(canvas.dc, RGB(0x12, 0x34, 0x56));
        EXPECT_TRUE(TextOutA(canvas.dc, 2, 2, text, static_cast<int>(std::string(text).size())));
        std::set<uint32_t> values(canvas.pixels.begin(), canvas.pixels.end());
        // The fourth byte of each pixel stays as it was.
        EXPECT_EQ(values, (std::set<uint32_t>{0x01020304, 0x01123456})) << text;
        EXPECT_GT(canvas.Count(0x01123456), 10);
    }
    DeleteObject(font);
}

TEST(GdiText, AntialiasedTextBlendsByCoverage)
{
    HFONT font = GdiTestFont(16, FW_NORMAL, false, false, ANTIALIASED_QUALITY);
    GdiCanvas canvas(40, 20, 0);
    SelectObject(canvas.dc, font);
    // White on black makes each channel equal to the coverage itself, so a partly covered pixel
    // has to come out as an even grey.
    SetTextColor(canvas.dc, RGB(255, 255, 255));
    SetBkColor(canvas.dc, 0);
    TextOutA(canvas.dc, 1, 1, "Ag", 2);
    int grey = 0, white = 0;
    for (uint32_t p : canvas.pixels)
    {
        const uint32_t b = p & 0xFF;
        EXPECT_EQ(p, b | (b << 8) | (b << 16)); // grey levels only
        grey += b > 0 && b < 255;
        white += b == 255;
    }
    EXPECT_GT(grey, 5);
    EXPECT_GT(white, 0);
    DeleteObject(font);
}

TEST(GdiText, OpaqueModeFillsTheExtentWithTheBackground)
{
    HFONT font = GdiTestFont(12);
    GdiCanvas canvas(30, 16, 0);
    SelectObject(canvas.dc, font);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    // Measured with the same font and text as the drawing, this gives the box that the background
    // must fill: from (3, 2), right and bottom edges excluded. At a height of 12 that is rows 2 to
    // 13.
    SIZE size = GdiTestExtent(font, "ab");
    TextOutA(canvas.dc, 3, 2, "ab", 2);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 30; ++x)
        {
            bool in = x >= 3 && x < 3 + size.cx && y >= 2 && y < 2 + size.cy;
            uint32_t p = canvas.At(x, y);
            // Inside the box a pixel is either blue background or red text, since the font is not
            // antialiased. Outside it the zero fill must survive.
            if (in)
                EXPECT_TRUE(p == 0x000000FF || p == 0x00FF0000) << x << "," << y;
            else
                EXPECT_EQ(p, 0u) << x << "," << y;
        }
    DeleteObject(font);
}

TEST(GdiText, BoldItalicAndUnderlineAreDrawnWhenTheFaceLacksThem)
{
    // Draws at (8, 2) on a zeroed canvas without a background, so any nonzero pixel is ink. The
    // pixels are returned as a copy because the canvas dies with the call.
    auto render = [](HFONT font, const char* text) {
        GdiCanvas canvas(60, 24, 0);
        SelectObject(canvas.dc, font);
        SetBkMode(canvas.dc, TRANSPARENT);
        SetTextColor(canvas.dc, RGB(255, 255, 255));
        TextOutA(canvas.dc, 8, 2, text, static_cast<int>(std::string(text).size()));
        SelectObject(canvas.dc, nullptr);
        return canvas.pixels;
    };
    auto inked = [](const std::vector<uint32_t>& px) {
        int n = 0;
        for (uint32_t p : px)
            n += p != 0;
        return n;
    };
    HFONT regular = GdiTestFont(20);
    HFONT bold = GdiTestFont(20, FW_BOLD);
    HFONT italic = GdiTestFont(20, FW_NORMAL, true);
    HFONT underline = GdiTestFont(20, FW_NORMAL, false, true);
    EXPECT_GT(inked(render(bold, "lll")), inked(render(regular, "lll")));
    EXPECT_GE(GdiTestExtent(bold, "lll").cx, GdiTestExtent(regular, "lll").cx);

    // An italic bar leans: its top starts further right than its bottom.
    GdiCanvas lean(60, 24, 0);
    lean.pixels = render(italic, "|");
    std::vector<int> starts = lean.RowStarts(0);
    // The first row with ink sets top once, while bottom is overwritten until the last such row.
    int top = -1, bottom = -1;
    for (int s : starts)
        if (s >= 0)
        {
            if (top < 0)
                top = s;
            bottom = s;
        }
    EXPECT_GT(top, bottom);
    GdiCanvas upright(60, 24, 0);
    upright.pixels = render(regular, "|");
    std::vector<int> straight = upright.RowStarts(0);
    // Equal extremes mean that every row with ink starts at the same x. The maximum passes over
    // the -1 of blank rows by itself; the minimum needs them counted as 1000. Rows -1, 12, 12, -1
    // give 12 for both.
    EXPECT_EQ(*std::max_element(straight.begin(), straight.end()),
              *std::min_element(straight.begin(), straight.end(),
                                [](int a, int b) { return (a < 0 ? 1000 : a) < (b < 0 ? 1000 : b); }));

    // Underline: one whole row across the extent below the glyphs of "a".
    GdiCanvas lined(60, 24, 0);
    lined.pixels = render(underline, "aa");
    SIZE size = GdiTestExtent(underline, "aa");
    bool found = false;
    // The search box starts at render's drawing origin (8, 2). A row counts only if it has no gap,
    // including between the two letters.
    for (int y = 2; y < 2 + size.cy && !found; ++y)
    {
        bool full = true;
        for (int x = 8; x < 8 + size.cx; ++x)
            full = full && lined.At(x, y) != 0;
        found = full;
    }
    EXPECT_TRUE(found);
    for (HFONT f : {regular, bold, italic, underline})
        DeleteObject(f);
}

TEST(GdiText, FontsLiveWhileSelectedAndContextsClipTheirPixels)
{
    const int live = GdiGetLiveObjectCount();
    HFONT font = GdiTestFont(16);
    {
        GdiCanvas canvas(8, 8, 0);
        SelectObject(canvas.dc, font);
        EXPECT_TRUE(DeleteObject(font)); // still selected: kept until the context lets it go
        SetTextColor(canvas.dc, RGB(255, 255, 255));
        EXPECT_TRUE(TextOutA(canvas.dc, -5, -6, "WWWW", 4));
        EXPECT_TRUE(TextOutA(canvas.dc, 6, 6, "WWWW", 4));
    }
    // The canvas is gone by now, and its context with it, so the font deleted while selected must
    // have been freed too.
    EXPECT_EQ(GdiGetLiveObjectCount(), live);
    EXPECT_EQ(GdiCreatePixelDC(nullptr, 4, 1, 1), nullptr);
    EXPECT_FALSE(TextOutA(nullptr, 0, 0, "a", 1));
}

TEST(GdiText, SystemMemorySurfacesGiveAContext)
{
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 32;
    pp.BackBufferHeight = 32;
    pp.Windowed = TRUE;
    IDirect3DDevice9* device = D3D9CreateNullDevice(pp);
    IDirect3DSurface9* s = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 16, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &s, nullptr), D3D_OK);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), D3D_OK);
    HDC second = nullptr;
    // While one context is out, the surface refuses another; a release with the wrong handle fails
    // as well and leaves the real one to be released.
    EXPECT_NE(s->GetDC(&second), D3D_OK);
    HFONT font = GdiTestFont(12);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 255, 0));
    TextOutA(dc, 0, 0, "Hi", 2);
    EXPECT_NE(s->ReleaseDC(nullptr), D3D_OK);
    EXPECT_EQ(s->ReleaseDC(dc), D3D_OK);
    DeleteObject(font);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(s->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    int green = 0;
    // Pitch is in bytes and may exceed the 32 pixels of a row, so the index is computed from it
    // and divided by 4. The mask drops the unused fourth byte.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            green += (static_cast<const uint32_t*>(lr.pBits)[y * lr.Pitch / 4 + x] & 0xFFFFFF) == 0x00FF00;
    s->UnlockRect();
    EXPECT_GT(green, 5);
    s->Release();

    IDirect3DSurface9* r = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(4, 4, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM, &r, nullptr), D3D_OK);
    // dc still holds the handle from the first surface, so the null check proves that the failed
    // call cleared it.
    EXPECT_NE(r->GetDC(&dc), D3D_OK);
    EXPECT_EQ(dc, nullptr);
    r->Release();
    device->Release();
}
