/*
 * Exercises the drawing of text from cached glyphs onto surfaces, along with the rectangle and key
 * helpers beneath it. A draw looks up a storage by its font key, which includes the colour, makes
 * any glyph not yet there, and copies the cells to the target. The tests draw on canvases owned by
 * the fixture, then read back pixels or look into the storages to see what was cached. Measuring
 * through GDI supplies the expected widths, so the numbers do not depend on the installed font.
 */
#include "client/ui/core/TextManager.h"

#include "UiCoreTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
class TextManagerTest : public UiCoreFixture
{
protected:
    void SetUp() override
    {
        UiCoreFixture::SetUp();
        text.SetDevice(device);
    }
    // The manager and the canvases hold surfaces made from the fixture's device, so both are
    // emptied before the base class tears down. The manager is a member and would otherwise keep
    // its glyph surfaces until after that.
    void TearDown() override
    {
        text.Clear();
        for (IDirect3DSurface9* s : surfaces)
            s->Release();
        UiCoreFixture::TearDown();
    }
    // The canvas stays owned by the fixture and is released in TearDown, so a test must not
    // release it.
    IDirect3DSurface9* Canvas(int w, int h, uint32_t fill, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        IDirect3DSurface9* s = nullptr;
        EXPECT_EQ(CreateSystemSurface(device, w, h, &s, format), 1);
        FillSurface(s, fill);
        surfaces.push_back(s);
        return s;
    }
    // Pixels come row by row, so (x, y) is found at y * width + x.
    std::vector<DWORD> Pixels(IDirect3DSurface9* s)
    {
        D3DSURFACE_DESC d;
        s->GetDesc(&d);
        std::vector<DWORD> out;
        for (UINT y = 0; y < d.Height; ++y)
            for (UINT x = 0; x < d.Width; ++x)
                out.push_back(GetSurfacePixel(s, static_cast<int>(x), static_cast<int>(y)));
        return out;
    }
    // Colours are in GDI order with red in the low byte: 0x0000FF is red here but reads back as
    // 0xFF0000 from the surface. An empty face stands for the default one.
    TextSize Draw(IDirect3DSurface9* s, int x, int y, const char* t, uint32_t color, int antiAlias = 0,
                  const RECT* clip = nullptr, int height = 16, int italic = 0, const char* face = "")
    {
        return text.DrawText(s, x, y, t, clip, height, face, color, 0, 400, italic, antiAlias);
    }
    // Adds up the glyphs of all storages, so one letter drawn in two colours counts twice.
    size_t GlyphCount() const
    {
        size_t n = 0;
        for (const auto& e : text.GetStorages())
            n += e.second->m_glyphs.size();
        return n;
    }
    TextManager text;
    std::vector<IDirect3DSurface9*> surfaces;
};
} // namespace

TEST(TextRects, IntersectionIsStrict)
{
    struct Case
    {
        RECT a, b;
        bool overlaps;
        RECT out;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, true, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}}, // touching on the right
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false, {}}, // touching below
        {{0, 0, 10, 10}, {-5, -5, 0, 3}, false, {}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
        {{0, 0, 10, 10}, {-5, 2, 30, 4}, true, {0, 2, 10, 4}},
    };
    for (const Case& c : cases)
    {
        // The output is compared only when the rectangles overlap; for a miss nothing is promised
        // about its contents.
        RECT out{};
        EXPECT_EQ(GetRectIntersection(c.a, c.b, out), c.overlaps);
        if (c.overlaps)
        {
            EXPECT_TRUE(IsSameRect(out, c.out));
        }
    }
}

TEST(TextRects, KeyOrderAndKeyColour)
{
    FontKey a, b;
    a.height = 12;
    b.height = 13;
    EXPECT_TRUE(a < b);
    // By face alone a would come first, as an empty name sorts before "A". With colour 1 in a, b
    // comes first, which shows the order of the comparisons.
    b = a;
    b.faceName = "A";
    a.color = 1;
    EXPECT_TRUE(b < a); // colour decides before the face
    // The key marks background pixels inside a glyph cell, so it must differ from the text colour.
    // Opaque black is the usual key, and black text moves to 0xFF000001.
    EXPECT_EQ(TextManager::GetTextKeyColor(0xFF000000), 0xFF000001u);
    EXPECT_EQ(TextManager::GetTextKeyColor(0xFF00FF00), 0xFF000000u);
}

TEST_F(TextManagerTest, GlyphsAreMadeOncePerKeyAndColour)
{
    IDirect3DSurface9* s = Canvas(64, 20, 0x11223344);
    TextSize first = Draw(s, 0, 0, "abab", 0x0000FF);
    EXPECT_GT(first.cx, 0);
    EXPECT_EQ(first.cy, 16);
    EXPECT_EQ(text.GetStorages().size(), 1u);
    // "abab" has two distinct letters, so two glyphs are made however often they repeat.
    EXPECT_EQ(GlyphCount(), 2u);
    TextSize second = Draw(s, 0, 0, "abab", 0x0000FF);
    EXPECT_EQ(second.cx, first.cx);
    EXPECT_EQ(GlyphCount(), 2u);
    // Colour is part of the key, so the same letters in green open a second storage.
    Draw(s, 0, 0, "ab", 0x00FF00);
    EXPECT_EQ(text.GetStorages().size(), 2u);
    // An empty face is the default face.
    EXPECT_EQ(text.GetStorages().begin()->first.faceName, kDefaultUIFaceName);
    EXPECT_TRUE(reports.empty());
}

// Black text keys its cells with 0xFF000001: its own pixels are copied, the background is not.
TEST_F(TextManagerTest, BlackTextIsCopiedThroughItsKey)
{
    // The background has alpha 0 and a colour unlike the text, so untouched pixels can be told
    // from drawn ones.
    IDirect3DSurface9* s = Canvas(40, 20, 0x00ABCDEF);
    TextSize size = Draw(s, 2, 2, "W", 0x000000);
    ASSERT_GT(size.cx, 0);
    std::set<DWORD> values;
    for (DWORD p : Pixels(s))
        values.insert(p);
    // Exactly two values may appear. The key 0xFF000001 among them would mean that cell background
    // had been copied.
    EXPECT_EQ(values, (std::set<DWORD>{0x00ABCDEF, 0xFF000000}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(TextManagerTest, AntialiasedTextBlendsTheColourAndSharesItsGlyphs)
{
    IDirect3DSurface9* s = Canvas(40, 20, 0x00000000);
    Draw(s, 2, 2, "Wg", 0x0000FF, 1); // red
    int partial = 0, full = 0;
    for (DWORD p : Pixels(s))
    {
        const DWORD a = p >> 24, r = (p >> 16) & 0xFF;
        EXPECT_EQ(p & 0xFFFF, 0u);
        // The canvas starts at zero, so both channels end up equal to the glyph's coverage.
        EXPECT_EQ(a, r); // alpha and red blend by the same coverage
        partial += a > 0 && a < 255;
        full += a == 255;
    }
    EXPECT_GT(partial, 0);
    EXPECT_GT(full, 0);
    // Each form keeps its own glyphs: plain red text drawn after the antialiased one is red,
    // antialiased text after plain text still blends by real coverage.
    const size_t glyphs = GlyphCount();
    Draw(s, 2, 2, "Wg", 0x0000FF, 0);
    // The same letters in plain form are added beside the antialiased ones, under a second key, so
    // the total doubles.
    EXPECT_EQ(GlyphCount(), 2 * glyphs);
    EXPECT_EQ(text.GetStorages().size(), 2u);
    std::set<DWORD> plain;
    // Alpha is masked off here because only the colour of the plain text is of interest.
    for (DWORD p : Pixels(s))
        plain.insert(p & 0xFFFFFF);
    EXPECT_TRUE(plain.count(0xFF0000));
    IDirect3DSurface9* again = Canvas(40, 20, 0x00000000);
    Draw(again, 2, 2, "Wg", 0x0000FF, 1);
    int opaque = 0;
    for (DWORD p : Pixels(again))
        opaque += (p >> 24) == 255;
    // The count of fully opaque pixels must match the first antialiased draw. If plain glyphs had
    // been reused, the edge pixels would be opaque too and the count would be higher.
    EXPECT_EQ(opaque, full);
}

TEST_F(TextManagerTest, ItalicCellsAreThreeTimesWideAndAdvanceOnce)
{
    IDirect3DSurface9* s = Canvas(80, 20, 0);
    TextSize plainW = MeasureTextGDI("W", 1, 16, "", 0, 400, 1);
    ASSERT_GT(plainW.cx, 0);
    TextSize one = Draw(s, 0, 0, "W", 0xFFFFFF, 0, nullptr, 16, 1);
    // The extra 16 pixels are added once to the whole text, not to each letter: one W gives cx +
    // 16 and two give 2 * cx + 16.
    EXPECT_EQ(one.cx, plainW.cx + 16);
    const GlyphInfo* g = text.GetStorages().begin()->second->FindGlyph('W');
    ASSERT_NE(g, nullptr);
    // The cell is wider than the advance, which leaves room for a slanted letter to lean past its
    // own width.
    EXPECT_EQ(g->rect.right - g->rect.left, 3 * plainW.cx);
    TextSize two = Draw(s, 0, 0, "WW", 0xFFFFFF, 0, nullptr, 16, 1);
    EXPECT_EQ(two.cx, 2 * plainW.cx + 16);
}

// Distinct glyphs 20 pixels high fill rows at y = 0, 20, .., 220 and then a new surface; no cell
// crosses the surface or another cell.
TEST_F(TextManagerTest, GlyphsPackInRowsAcrossSurfaces)
{
    FontKey key;
    key.height = 20;
    key.faceName = kDefaultUIFaceName;
    key.weight = 400;
    // Four lead bytes with 94 trail bytes each (0xA1 to 0xFE) make 376 distinct codes, enough to
    // overflow one surface.
    for (uint16_t lead = 0xB0; lead < 0xB4; ++lead)
        for (uint16_t trail = 0xA1; trail < 0xFF; ++trail)
        {
            RECT r{};
            ASSERT_NE(text.GetGlyph(key, static_cast<uint16_t>(lead << 8 | trail), r), nullptr);
        }
    // The storage is looked up by the very key handed to GetGlyph, so that key must stay unchanged
    // between the two.
    const FontStorage* storage = text.GetStorages().at(key);
    EXPECT_GE(storage->m_surfaces.size(), 2u);
    std::vector<std::vector<RECT>> bySurface(storage->m_surfaces.size());
    for (const auto& entry : storage->m_glyphs)
    {
        const RECT& r = entry.second.rect;
        EXPECT_EQ(r.bottom - r.top, 20);
        EXPECT_EQ(r.top % 20, 0);
        // Twelve rows of 20 fill 240 of the 256 pixels. A row at 240 would end at 260, so 220 is
        // the last possible top.
        EXPECT_LE(r.top, 220);
        EXPECT_LE(r.right, 256);
        EXPECT_GE(r.left, 0);
        // Each cell is checked against those already seen on its surface, which covers every pair
        // once. Cells may share an edge, because the intersection test is strict.
        for (const RECT& other : bySurface[static_cast<size_t>(entry.second.surfaceIndex)])
        {
            RECT overlap{};
            EXPECT_FALSE(GetRectIntersection(r, other, overlap));
        }
        bySurface[static_cast<size_t>(entry.second.surfaceIndex)].push_back(r);
    }
    // Every surface but the last is used down to its last whole row.
    for (size_t i = 0; i + 1 < bySurface.size(); ++i)
    {
        int lowest = 0;
        for (const RECT& r : bySurface[i])
            lowest = std::max<int>(lowest, r.top);
        EXPECT_EQ(lowest, 220);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(TextManagerTest, ClippedGlyphsDrawNothingButKeepTheirAdvance)
{
    IDirect3DSurface9* whole = Canvas(60, 20, 0);
    TextSize full = Draw(whole, 0, 0, "MW", 0xFFFFFF);
    TextSize mOnly = MeasureTextGDI("M", 1, 16, "", 0, 400, 0);
    IDirect3DSurface9* clipped = Canvas(60, 20, 0);
    // The clip starts exactly where the M ends, so the first letter lies wholly outside it and the
    // second wholly inside.
    RECT clip{mOnly.cx, 0, 60, 20};
    TextSize part = Draw(clipped, 0, 0, "MW", 0xFFFFFF, 0, &clip);
    // The returned width ignores clipping. If a hidden letter did not advance, the W would move
    // left and the pixel comparison below would fail.
    EXPECT_EQ(part.cx, full.cx);
    std::vector<DWORD> a = Pixels(whole), b = Pixels(clipped);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
        {
            const size_t i = static_cast<size_t>(y * 60 + x);
            EXPECT_EQ(b[i], x < mOnly.cx ? 0u : a[i]) << x << "," << y;
        }
    // A clip reaching past the destination is cut to it; text beyond the surface is cut.
    IDirect3DSurface9* small = Canvas(10, 8, 0);
    RECT wide{-20, -20, 200, 200};
    // Starting at negative coordinates cuts the text at the top and left; the next call runs over
    // the right and bottom with no clip at all. Both must stay within the surface without an
    // assertion report.
    Draw(small, -4, -3, "MW", 0xFFFFFF, 0, &wide);
    Draw(small, 6, 5, "MW", 0xFFFFFF, 1, nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TextManagerTest, OversizedGlyphsGetASurfaceOfTheirOwn)
{
    IDirect3DSurface9* s = Canvas(400, 320, 0);
    // A height of 300 cannot fit the usual 256-pixel surface, so the glyph gets one that is
    // exactly as high as itself.
    TextSize size = Draw(s, 0, 0, "W", 0xFFFFFF, 0, nullptr, 300);
    EXPECT_EQ(size.cy, 300);
    EXPECT_GT(size.cx, 0);
    const FontStorage* storage = text.GetStorages().begin()->second;
    ASSERT_EQ(storage->m_surfaces.size(), 1u);
    D3DSURFACE_DESC d;
    storage->m_surfaces[0]->GetDesc(&d);
    EXPECT_EQ(d.Height, 300u);
    // The canvas was filled with zero, so any other value is drawn text.
    int ink = 0;
    for (DWORD p : Pixels(s))
        ink += p != 0;
    EXPECT_GT(ink, 1000);
    // A small glyph after it is packed into a surface of the usual size.
    Draw(s, 0, 0, "W", 0xFFFFFF, 0, nullptr, 300);
    TextSize again = Draw(s, 0, 0, "W", 0xFFFFFF);
    EXPECT_GT(again.cx, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TextManagerTest, TheMemoryBudgetDropsTheFontsUsedLeast)
{
    // One cache surface takes 256 * 256 * 4 = 262144 bytes, and the budget allows 524288. Each
    // colour has its own storage and so needs its own surface.
    text.SetMemoryBudget(2u * 256 * 256 * 4); // two cache surfaces
    IDirect3DSurface9* s = Canvas(30, 20, 0);
    Draw(s, 0, 0, "a", 0x000001);
    Draw(s, 0, 0, "a", 0x000002);
    Draw(s, 0, 0, "a", 0x000001); // the first is used again
    // A third colour would go over the budget. Colour 1 was drawn twice and most recently, so
    // colour 2 is the one dropped.
    Draw(s, 0, 0, "a", 0x000003);
    std::set<uint32_t> colours;
    for (const auto& e : text.GetStorages())
        colours.insert(e.first.color);
    EXPECT_EQ(colours, (std::set<uint32_t>{1, 3}));
    EXPECT_LE(text.GetSurfaceBytes(), 2u * 256 * 256 * 4);
}

TEST_F(TextManagerTest, NoDeviceOrNoTextDrawsNothing)
{
    IDirect3DSurface9* s = Canvas(30, 20, 0);
    text.SetDevice(nullptr);
    // Without a device the draw returns a zero size, height included, and the manager works again
    // once a device is set.
    TextSize none = Draw(s, 0, 0, "abc", 0xFFFFFF);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
    text.SetDevice(device);
    // A lone lead byte makes no glyph: the text stops there.
    TextSize a = Draw(s, 0, 0, "a", 0xFFFFFF);
    TextSize cut = Draw(s, 0, 0, "a\xC7", 0xFFFFFF);
    EXPECT_EQ(cut.cx, a.cx);
    EXPECT_EQ(Draw(s, 0, 0, "", 0xFFFFFF).cx, 0);
}

TEST_F(TextManagerTest, MeasuringRefusesCountsOutsideTheText)
{
    struct Case
    {
        const char* text;
        int count;
        bool measured;
    };
    // A count is accepted from 1 up to the length of the text. Anything else, an empty text or a
    // null one gives a zero size; a null face is allowed.
    const Case cases[] = {{"abc", 3, true},   {"abc", 2, true}, {"abc", 4, false},  {"abc", 0, false},
                          {"abc", -1, false}, {"", 1, false},   {nullptr, 1, false}};
    for (const Case& c : cases)
    {
        TextSize size = MeasureTextGDI(c.text, c.count, 12, nullptr, 0, 400, 0);
        EXPECT_EQ(size.cx > 0, c.measured) << (c.text ? c.text : "null") << " " << c.count;
        EXPECT_EQ(size.cy, c.measured ? 12 : 0);
    }
    std::string longText(9000, 'a');
    // There is an upper limit as well: 8191 characters are measured and 8192 are refused, even
    // though the text holds 9000.
    EXPECT_EQ(MeasureTextGDI(longText.c_str(), 8192, 12, nullptr, 0, 400, 0).cx, 0);
    EXPECT_GT(MeasureTextGDI(longText.c_str(), 8191, 12, nullptr, 0, 400, 0).cx, 0);
}
