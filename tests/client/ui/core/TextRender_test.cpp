// Interface text against reference pictures in tests/data/render (KESTRAVA_UPDATE_RENDER=1
// rewrites them): plain and antialiased, bold, italic, underline, and the four decorations drawn
// in the second colour before the text.
#include "client/ui/core/SUtil.h"
#include "client/ui/core/TextManager.h"

#include "UiCoreTestSupport.h"
#include "platform/d3dx9/D3DX9.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Draws text on a surface and compares it with a stored picture. Surfaces belong to the test that
// makes them; TearDown clears only the manager's glyphs.
class TextRenderTest : public UiCoreFixture
{
protected:
    void SetUp() override
    {
        UiCoreFixture::SetUp();
        text.SetDevice(device);
    }
    void TearDown() override
    {
        text.Clear();
        UiCoreFixture::TearDown();
    }
    // Draws a text as a window would: the decoration copies in the second colour, then the text.
    void DrawDecorated(IDirect3DSurface9* s, int x, int y, const char* t, const UIFont& font)
    {
        int count = 0;
        const UIFontEffectOffset* offsets = GetFontEffectOffsets(font.m_effectType, count);
        // The copies go first because later text covers earlier text. In the other order the
        // second colour would lie over the letters. A font with effect type 0 has no copies, so
        // only the main text is drawn.
        for (int i = 0; i < count; ++i)
            text.DrawText(s, x + offsets[i].dx, y + offsets[i].dy, t, nullptr, font.m_height, font.m_faceName.c_str(),
                          font.GetGdiColor2(), font.m_underline, font.m_weight, font.m_italic, font.m_antiAlias);
        text.DrawText(s, x, y, t, nullptr, font.m_height, font.m_faceName.c_str(), font.GetGdiColor(), font.m_underline,
                      font.m_weight, font.m_italic, font.m_antiAlias);
    }
    // The surface against its reference, channel by channel within the tolerance.
    void ExpectMatchesReference(IDirect3DSurface9* s, const char* name, int tolerance)
    {
        const std::filesystem::path path =
            std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/render" / (std::string(name) + ".png");
        // After writing the picture the method goes on to read it back, so an updating run
        // compares the surface with what it has just saved.
        if (std::getenv("KESTRAVA_UPDATE_RENDER"))
        {
            ASSERT_EQ(D3DXSaveSurfaceToFileA(path.string().c_str(), D3DXIFF_PNG, s, nullptr, nullptr), D3D_OK);
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        IDirect3DSurface9* reference = nullptr;
        // The reference is loaded in the same pixel format as the drawn surface, so each channel
        // sits at the same bits on both sides.
        ASSERT_EQ(LoadImageSurfaceFromMemory(device, bytes.data(), static_cast<int>(bytes.size()), &reference,
                                             D3DFMT_A8R8G8B8),
                  1);
        D3DSURFACE_DESC a, b;
        s->GetDesc(&a);
        reference->GetDesc(&b);
        // The sizes must agree before pixels are read, as the loops below use one size for both
        // surfaces. A failed ASSERT leaves only this method, and the calling test carries on.
        ASSERT_EQ(a.Width, b.Width);
        ASSERT_EQ(a.Height, b.Height);
        int differing = 0;
        for (int y = 0; y < static_cast<int>(a.Height); ++y)
            for (int x = 0; x < static_cast<int>(a.Width); ++x)
            {
                const uint32_t p = GetSurfacePixel(s, x, y), q = GetSurfacePixel(reference, x, y);
                // Walks the four channels from the low byte up: blue, green, red, alpha. With a
                // tolerance of 8, 0x80 against 0x88 passes and 0x89 does not.
                for (int c = 0; c < 32; c += 8)
                    if (std::abs(static_cast<int>((p >> c) & 0xFF) - static_cast<int>((q >> c) & 0xFF)) > tolerance)
                    {
                        ++differing;
                        // Leaving after the first bad channel counts a pixel once, so the total is
                        // a number of pixels and not of channels.
                        break;
                    }
            }
        reference->Release();
        EXPECT_EQ(differing, 0) << name;
    }
    TextManager text;
};
} // namespace

TEST_F(TextRenderTest, StylesAndDecorationsMatchTheirReferences)
{
    struct Case
    {
        const char* name;
        int antiAlias;
        int weight;
        int italic;
        int underline;
        int effectType;
    };
    // The columns follow the struct: antialiasing, weight, italic, underline, effect type. Each
    // name is also the file name of the reference, without its extension, so renaming a case means
    // renaming its picture.
    const Case cases[] = {
        {"ui_text_plain", 0, 400, 0, 0, 0},     {"ui_text_antialiased", 1, 400, 0, 0, 0},
        {"ui_text_bold", 0, 700, 0, 0, 0},      {"ui_text_italic", 0, 400, 1, 0, 0},
        {"ui_text_underline", 0, 400, 0, 1, 0}, {"ui_text_effect1", 0, 400, 0, 0, 1},
        {"ui_text_effect2", 0, 400, 0, 0, 2},   {"ui_text_effect3", 1, 400, 0, 0, 3},
        {"ui_text_effect4", 0, 700, 0, 0, 4},
    };
    for (const Case& c : cases)
    {
        // Adds the case name to any failure inside the shared helper, whose own line numbers are
        // the same for all cases.
        SCOPED_TRACE(c.name);
        IDirect3DSurface9* s = nullptr;
        ASSERT_EQ(CreateSystemSurface(device, 120, 24, &s, D3DFMT_A8R8G8B8), 1);
        FillSurface(s, 0xFF203040);
        UIFont font;
        font.m_height = 14;
        // Only the main colour is set. The decorations use the font's default second colour, so
        // changing that default changes the effect pictures.
        font.m_color[0] = 255;
        font.m_color[1] = 230;
        font.m_color[2] = 120;
        font.m_antiAlias = c.antiAlias;
        font.m_weight = c.weight;
        font.m_italic = c.italic;
        font.m_underline = c.underline;
        font.m_effectType = c.effectType;
        // "Kestrava " and two Korean syllables in code page 949.
        DrawDecorated(s, 4, 4, "Kestrava \xC7\xD1\xB1\xDB", font);
        // Plain text must match exactly. Antialiased edges may differ by up to 8 in each channel.
        ExpectMatchesReference(s, c.name, c.antiAlias ? 8 : 0);
        s->Release();
    }
    EXPECT_TRUE(reports.empty());
}
