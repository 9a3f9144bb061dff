// Screen text with a test NFF font: where each glyph's quad lands on a 640 x 480 target for
// every direction, centring, point size and line feeds; which page's screen elements take it;
// its colour and texture rectangle; the properties and the drawing.
#include "NffTestFont.h"
#include "ScreenTestRenderer.h"

#include "engine/main/Ni2DBuffer.h"
#include "engine/main/Ni2DString.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiRenderTargetGroup.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
// A glyph quad in pixels: left, top, width, height.
typedef std::array<int, 4> PixelRect;

// Fixture that owns everything screen text needs: a test renderer, the two-page test font, and a
// 640 x 480 target. A test either passes m_spTarget to the string or makes it the renderer's
// default target. With neither, the text has nothing to lay out on.
class ScreenText : public testing::Test
{
protected:
    void SetUp() override
    {
        // The renderer comes first because both the font and the target group are created with it.
        m_spRenderer = new ScreenTestRenderer;
        std::vector<uint8_t> kBytes = TestFontBytes();
        NiMemStream kStream(kBytes.data(), static_cast<unsigned int>(kBytes.size()));
        m_spFont = NiFont::Create(m_spRenderer, kStream);
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, so the tests can
        // use the font and target without checking them.
        ASSERT_TRUE(m_spFont);
        m_spBuffer = Ni2DBuffer::Create(640, 480);
        m_spTarget = NiRenderTargetGroup::Create(m_spBuffer, m_spRenderer, static_cast<NiDepthStencilBuffer*>(nullptr));
        ASSERT_TRUE(m_spTarget);
    }
    void TearDown() override
    {
        // References are dropped in reverse order of creation, so the renderer goes last, after
        // the target and font made with it.
        m_spTarget = nullptr;
        m_spBuffer = nullptr;
        m_spFont = nullptr;
        m_spRenderer = nullptr;
    }

    // The quads of one page, in pixels of the target.
    static std::vector<PixelRect> Quads(const Ni2DString& kString, unsigned int uiPage)
    {
        // Vertices are fractions of the target, so x is scaled by 640 and y by 480. Rounding
        // matters: 20 / 480 has no exact float, and plain truncation could give 19. Corner 0 is
        // the left top and corner 2 the right bottom, so their difference is the glyph's size.
        std::vector<PixelRect> k;
        // An empty result means either that the page has no screen elements or that its elements
        // hold no polygons. Tests that care about the difference check GetScreenElements
        // themselves.
        NiScreenElements* pkElements = kString.GetScreenElements(uiPage);
        if (!pkElements)
            return k;
        NiScreenElementsData* pkData = pkElements->GetScreenElementsData();
        for (unsigned int i = 0; i < pkData->GetNumPolygons(); i++)
        {
            const NiPoint3* pkV = pkData->GetVertices() + pkData->GetPolygon(static_cast<int>(i))->m_usVOffset;
            k.push_back({static_cast<int>(std::lround(pkV[0].x * 640)), static_cast<int>(std::lround(pkV[0].y * 480)),
                         static_cast<int>(std::lround((pkV[2].x - pkV[0].x) * 640)),
                         static_cast<int>(std::lround((pkV[2].y - pkV[0].y) * 480))});
        }
        return k;
    }

    NiPointer<ScreenTestRenderer> m_spRenderer;
    NiFontPtr m_spFont;
    Ni2DBufferPtr m_spBuffer;
    NiRenderTargetGroupPtr m_spTarget;
};

TEST_F(ScreenText, GlyphsArePlacedByDirectionCentringAndSize)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcText;
        unsigned int m_uiFlags;
        short m_sX, m_sY;
        // 0 runs left to right, 1 right to left, 2 top to bottom, 3 bottom to top.
        unsigned char m_ucDirection;
        // 0 keeps the glyphs at their texel size. Otherwise the scale is point size over font
        // height: 20 / 10 turns 8 x 12 into 16 x 24.
        unsigned short m_usPointSize;
        std::vector<PixelRect> m_kQuads;
    };
    // Centring puts the whole block on the anchor: "ab" is 16 x 12, so at (100, 50) it starts at
    // (92, 44). Two lines are 24 high and start at 38, each centred by its own width. A vertical
    // column is centred by the font's maximum width, 100 - 10 / 2 = 95, while a line feed moves to
    // the next column by the character height, 10 + 12 = 22. The 0xE9 glyph is 6 wide and the
    // fallback 8, so the width shows which one was drawn.
    const Case akCases[] = {
        {"left to right", "ab", 0, 10, 20, 0, 0, {{10, 20, 8, 12}, {18, 20, 8, 12}}},
        {"right to left: right edge at the cursor", "ab", 0, 100, 20, 1, 0, {{92, 20, 8, 12}, {84, 20, 8, 12}}},
        {"top to bottom", "ab", 0, 10, 20, 2, 0, {{10, 20, 8, 12}, {10, 32, 8, 12}}},
        {"bottom to top", "ab", 0, 10, 100, 3, 0, {{10, 88, 8, 12}, {10, 76, 8, 12}}},
        {"line feed goes back to the line start",
         "ab\nc",
         0,
         10,
         20,
         0,
         0,
         {{10, 20, 8, 12}, {18, 20, 8, 12}, {10, 32, 8, 12}}},
        {"line feed in vertical text starts a column", "a\nb", 0, 10, 20, 2, 0, {{10, 20, 8, 12}, {22, 20, 8, 12}}},
        {"point size 20 on a height-10 font doubles", "a\nb", 0, 0, 0, 0, 20, {{0, 0, 16, 24}, {0, 24, 16, 24}}},
        {"centred line", "ab", NiFontString::CENTERED, 100, 50, 0, 0, {{92, 44, 8, 12}, {100, 44, 8, 12}}},
        {"every centred line on the anchor",
         "ab\nabcd",
         NiFontString::CENTERED,
         100,
         50,
         0,
         0,
         {{92, 38, 8, 12}, {100, 38, 8, 12}, {84, 50, 8, 12}, {92, 50, 8, 12}, {100, 50, 8, 12}, {108, 50, 8, 12}}},
        {"centred right to left", "ab", NiFontString::CENTERED, 100, 50, 1, 0, {{100, 44, 8, 12}, {92, 44, 8, 12}}},
        {"centred top to bottom", "ab", NiFontString::CENTERED, 100, 50, 2, 0, {{95, 38, 8, 12}, {95, 50, 8, 12}}},
        {"missing characters draw glyph 0", "x", 0, 5, 5, 0, 0, {{5, 5, 8, 12}}},
        {"one-byte 0xE9 draws its own glyph", "\xE9", 0, 5, 5, 0, 0, {{5, 5, 6, 12}}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        Ni2DStringPtr sp = new Ni2DString(m_spFont, k.m_uiFlags, 16, k.m_pcText, NiColorA(1, 0, 0, 1), k.m_sX, k.m_sY,
                                          k.m_ucDirection, k.m_usPointSize, m_spTarget);
        // Text that is not empty has its screen elements from construction on, before any layout.
        ASSERT_NE(sp->GetScreenElements(0), nullptr);
        // The string was given its target, so this layout works although the renderer has no
        // default one. It also clears the modified mark.
        sp->UpdateStrings(m_spRenderer);
        EXPECT_FALSE(sp->GetModified());
        EXPECT_EQ(Quads(*sp, 0), k.m_kQuads);
        // Only 'Z' is on page 1 and no case uses it, so a quad there would mean a glyph went to
        // the wrong page.
        EXPECT_TRUE(Quads(*sp, 1).empty());
    }
}

TEST_F(ScreenText, QuadsCarryColourTextureRectangleAndPage)
{
    // Both pages share one cursor: 'a' starts at 4 and is 8 wide, so 'Z' starts at 12 although it
    // goes into other screen elements.
    Ni2DStringPtr sp = new Ni2DString(m_spFont, NiFontString::COLORED, 0, "aZ", NiColorA(0.5f, 0.25f, 1, 0.75f), 4, 8,
                                      0, 0, m_spTarget);
    sp->UpdateStrings(m_spRenderer);
    ASSERT_EQ(Quads(*sp, 0), (std::vector<PixelRect>{{4, 8, 8, 12}}));
    // 'Z' is on the 16 x 16 page: its own screen elements, 10 x 14 texels.
    ASSERT_EQ(Quads(*sp, 1), (std::vector<PixelRect>{{12, 8, 10, 14}}));

    // The pointer is read again after the text is shortened below, which relies on the shorter
    // text reusing the page's data object.
    NiScreenElementsData* pkData = sp->GetScreenElements(0)->GetScreenElementsData();
    // Texel edges divided by the 64 x 32 page: 'a' spans 8 to 16 and 0 to 12, so u runs from 0.125
    // to 0.25 and v from 0 to 0.375. The corners go left top, left bottom, right bottom, right
    // top, the same order that Quads relies on.
    const float afExpected[4][2] = {{8.0f / 64, 0}, {8.0f / 64, 12.0f / 32}, {16.0f / 64, 12.0f / 32}, {16.0f / 64, 0}};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_FLOAT_EQ(pkData->GetTextures()[i].x, afExpected[i][0]) << i;
        EXPECT_FLOAT_EQ(pkData->GetTextures()[i].y, afExpected[i][1]) << i;
        EXPECT_EQ(pkData->GetColors()[i], NiColorA(0.5f, 0.25f, 1, 0.75f)) << i;
        EXPECT_EQ(pkData->GetNormals()[i], NiPoint3(0, 0, -1)) << i;
    }

    // Without the colour flag the text is opaque white.
    sp->SetText("a", 0);
    sp->UpdateStrings(m_spRenderer);
    EXPECT_EQ(pkData->GetColors()[0], NiColorA(1, 1, 1, 1));
    // Page 1 had a quad for 'Z' a moment ago; a new layout must also empty the pages that the new
    // text no longer uses.
    EXPECT_TRUE(Quads(*sp, 1).empty());
}

TEST_F(ScreenText, EachPageGetsItsTextureAndTheSharedStates)
{
    // Nothing is laid out in this test: the elements and their properties must be there after
    // construction, for page 1 too, although "a" needs only page 0.
    Ni2DStringPtr sp = new Ni2DString(m_spFont, 0, 0, "a", NiColorA(1, 1, 1, 1), 0, 0);
    for (unsigned int uiPage = 0; uiPage < 2; uiPage++)
    {
        SCOPED_TRACE(uiPage);
        NiScreenElements* pk = sp->GetScreenElements(uiPage);
        ASSERT_NE(pk, nullptr);
        auto* pkTexturing = static_cast<NiTexturingProperty*>(pk->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(pkTexturing, nullptr);
        EXPECT_EQ(pkTexturing->GetBaseTexture(), m_spFont->GetTexture(uiPage));
        auto* pkAlpha = static_cast<NiAlphaProperty*>(pk->GetProperty(NiProperty::ALPHA));
        ASSERT_NE(pkAlpha, nullptr);
        EXPECT_EQ(pkAlpha->GetFlags(), 0x00EDu);
        // The same object, not an equal one: the pages share one alpha property, so a change made
        // through one page shows on the other.
        EXPECT_EQ(pkAlpha, sp->GetScreenElements(0)->GetProperty(NiProperty::ALPHA));
        auto* pkZ = static_cast<NiZBufferProperty*>(pk->GetProperty(NiProperty::ZBUFFER));
        ASSERT_NE(pkZ, nullptr);
        EXPECT_EQ(pkZ->GetFlags(), 0x000Cu);
        auto* pkVC = static_cast<NiVertexColorProperty*>(pk->GetProperty(NiProperty::VERTEX_COLOR));
        ASSERT_NE(pkVC, nullptr);
        EXPECT_EQ(pkVC->GetFlags(), 0x0018u);
        EXPECT_NE(pk->GetPropertyState(), nullptr);
    }
}

TEST_F(ScreenText, DrawLaysOutOnTheDefaultTargetWhenChangedAndDrawsEveryPage)
{
    // The string below gets no target of its own, so its layout falls back to this one.
    m_spRenderer->m_pkDefaultTarget = m_spTarget;
    Ni2DStringPtr sp = new Ni2DString(m_spFont, 0, 0, "ab", NiColorA(1, 1, 1, 1), 10, 20);
    sp->Draw(m_spRenderer);
    // One shape for each page is drawn, although page 1 holds no quads.
    EXPECT_EQ(m_spRenderer->m_kDrawnShapes.size(), 2u);
    EXPECT_EQ(Quads(*sp, 0), (std::vector<PixelRect>{{10, 20, 8, 12}, {18, 20, 8, 12}}));

    // Moving marks the text; the next draw lays it out again.
    sp->SetPosition(10, 20);
    // Setting the position it already has does not mark the text, so no new layout is due.
    EXPECT_FALSE(sp->GetModified());
    sp->SetPosition(30, 40);
    EXPECT_TRUE(sp->GetModified());
    sp->Draw(m_spRenderer);
    EXPECT_EQ(Quads(*sp, 0), (std::vector<PixelRect>{{30, 40, 8, 12}, {38, 40, 8, 12}}));
    // The renderer's list keeps growing: two shapes from the first draw and two from this one.
    EXPECT_EQ(m_spRenderer->m_kDrawnShapes.size(), 4u);
}

TEST_F(ScreenText, TextThatStartsEmptyGetsItsScreenElementsAtADraw)
{
    m_spRenderer->m_pkDefaultTarget = m_spTarget;
    Ni2DStringPtr sp = new Ni2DString(m_spFont, 0, 0, "", NiColorA(1, 1, 1, 1), 0, 0);
    EXPECT_EQ(sp->GetScreenElements(0), nullptr);
    sp->Draw(m_spRenderer);
    EXPECT_TRUE(m_spRenderer->m_kDrawnShapes.empty());
    sp->SetText("ab");
    sp->Draw(m_spRenderer);
    // Drawing unchanged text again must not append quads: the count below stays at two.
    sp->Draw(m_spRenderer);
    EXPECT_EQ(Quads(*sp, 0).size(), 2u);
    // More text than the first capacity: the screen elements grow.
    sp->SetText("abcdabcdabcdabcdabcdabcdabcdabcdabcdabcd");
    sp->Draw(m_spRenderer);
    EXPECT_EQ(Quads(*sp, 0).size(), 40u);
}

TEST_F(ScreenText, NoTargetLeavesTheTextToLayOutLater)
{
    Ni2DStringPtr sp = new Ni2DString(m_spFont, 0, 0, "ab", NiColorA(1, 1, 1, 1), 0, 0);
    sp->UpdateStrings(m_spRenderer); // the renderer has no default target
    // The mark must stay set when there is no target. If it were cleared, a later draw with a
    // target would take the text as laid out and show nothing.
    EXPECT_TRUE(sp->GetModified());
    EXPECT_TRUE(Quads(*sp, 0).empty());
}
} // namespace
