// The circular screen gauge on the recording device's renderer (1024 x 768): rim vertices and
// texture coordinates of the shown counts, the round disc on a wide target, the placement, and
// the picture's properties.
#include "UiWindowTestSupport.h"

#include "client/ui/core/ScreenGageCircle.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiScreenElementsData.h"
#include "engine/main/NiTexturingProperty.h"

#include <cmath>

// Reads the gauge's vertices and texture coordinates straight from its quad, so Vertex and Uv need
// a gauge that has been created and not released.
class ScreenGageCircleTest : public UiWindowFixture
{
protected:
    // The quad has one scale for both axes, taken from the width, so y is stretched by 4/3 to look
    // round on this target.
    static constexpr float kAspect = 1024.0f / 768.0f;
    NiPoint3 Vertex(ScreenGageCircle& gage, int j) { return gage.GetQuad()->GetScreenElementsData()->GetVertices()[j]; }
    NiPoint2 Uv(ScreenGageCircle& gage, int j) { return gage.GetQuad()->GetScreenElementsData()->GetTextureSet(0)[j]; }
    static bool AtCentre(const NiPoint3& p) { return std::fabs(p.x) < 1e-6f && std::fabs(p.y) < 1e-6f; }
};

// The disc keeps all its vertices at any count: those past the count are pulled into the centre,
// which leaves only the wanted pie visible.
TEST_F(ScreenGageCircleTest, ShownCountsMakeAPieFromTheTop)
{
    ScreenGageCircle gage;
    EXPECT_EQ(gage.GetShownCount(), 70);
    gage.Create(100.0f, 50.0f, 64.0f, 20.0f);
    ASSERT_NE(gage.GetQuad(), nullptr);
    // Rim points: 0 at the top, 25 left, 50 bottom, 75 right; y scaled to stay round.
    struct Rim
    {
        int j;
        float x, y;
    };
    // A full disc puts the checked points on the rim. Only positions carry the aspect factor:
    // point 50 has y = 0.5 * 4/3, about 0.667, but texture v = 0.5 + 0.5 = 1.
    gage.SetPercent(100);
    for (const Rim& r : {Rim{0, 0.0f, -0.5f}, Rim{25, -0.5f, 0.0f}, Rim{50, 0.0f, 0.5f}, Rim{75, 0.5f, 0.0f}})
    {
        EXPECT_NEAR(Vertex(gage, r.j).x, r.x, 1e-5f) << r.j;
        EXPECT_NEAR(Vertex(gage, r.j).y, r.y * kAspect, 1e-5f) << r.j;
        EXPECT_NEAR(Uv(gage, r.j).x, r.x + 0.5f, 1e-5f) << r.j;
        EXPECT_NEAR(Uv(gage, r.j).y, r.y + 0.5f, 1e-5f) << r.j;
    }
    struct Case
    {
        int32_t count;
        int32_t shown; // the count kept
        int lastOnRim; // -1: none
        bool firstAtCentre;
    };
    // At 70, vertices 1 to 70 lie on the rim and vertex 0 is the pie's tip at the centre. Only at
    // 100 does vertex 0 move to the top of the rim to close the disc. Counts are clamped, so 150
    // becomes 100 and -5 becomes 0. Going from 0 to 150 on the same gauge also shows that
    // collapsed vertices return to the rim.
    const Case cases[] = {{100, 100, 99, false}, {70, 70, 70, true}, {0, 0, -1, true},
                          {150, 100, 99, false}, {-5, 0, -1, true},  {99, 99, 99, true}};
    for (const Case& c : cases)
    {
        gage.SetPercent(c.count);
        EXPECT_EQ(gage.GetShownCount(), c.shown);
        EXPECT_EQ(AtCentre(Vertex(gage, 0)), c.firstAtCentre) << c.count;
        if (c.firstAtCentre)
        {
            EXPECT_FLOAT_EQ(Uv(gage, 0).x, 0.5f);
            EXPECT_FLOAT_EQ(Uv(gage, 0).y, 0.5f);
        }
        else
            EXPECT_NEAR(Uv(gage, 0).y, 0.0f, 1e-5f);
        for (int j = 1; j < ScreenGageCircle::VERTEX_COUNT; ++j)
            EXPECT_EQ(AtCentre(Vertex(gage, j)), j > c.lastOnRim) << c.count << " vertex " << j;
    }
}

TEST_F(ScreenGageCircleTest, PlacedAtItsRectangleWithThePicture)
{
    ScreenGageCircle gage;
    gage.SetImage("ui/gauge_disc.tga");
    gage.Create(100.0f, 50.0f, 64.0f, 20.0f);
    NiScreenElements* quad = gage.GetQuad();
    // The quad is placed by its centre, as fractions of the target: (32 + 100) / 1024 across and
    // (10 + 50) / 768 down. The height of 20 shifts the centre but does not change the size.
    EXPECT_FLOAT_EQ(quad->GetTranslate().x, 32.0f / 1024.0f + 100.0f / 1024.0f);
    EXPECT_FLOAT_EQ(quad->GetTranslate().y, 10.0f / 768.0f + 50.0f / 768.0f);
    EXPECT_FLOAT_EQ(quad->GetTranslate().z, 0.3f);
    // 64 pixels wide and, with the y scale, 64 high too.
    EXPECT_FLOAT_EQ(quad->GetScale(), 64.0f / 1024.0f);
    // Worked through: 2 * 0.6667 * 0.0625 * 768 = 64.
    EXPECT_NEAR(2.0f * Vertex(gage, 50).y * quad->GetScale() * 768.0f, 64.0f, 1e-3f);
    auto* texturing = static_cast<NiTexturingProperty*>(quad->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    EXPECT_EQ(texturing->GetApplyMode(), NiTexturingProperty::APPLY_REPLACE);
    EXPECT_EQ(texturing->GetBaseClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
    EXPECT_NE(gage.GetPicturePath().find("gauge_disc.tga"), std::string::npos);
    auto* alpha = static_cast<NiAlphaProperty*>(quad->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(alpha->GetAlphaBlending());
    EXPECT_EQ(alpha->GetSrcBlendMode(), NiAlphaProperty::ALPHA_SRCALPHA);
    EXPECT_EQ(alpha->GetDestBlendMode(), NiAlphaProperty::ALPHA_INVSRCALPHA);
    // Moving rescales the existing quad, so the pointer taken earlier stays usable until Release.
    gage.Move(0.0f, 0.0f, 128.0f, 10.0f);
    EXPECT_FLOAT_EQ(quad->GetScale(), 128.0f / 1024.0f);
    // The count survives a release and is applied by the next creation.
    gage.SetPercent(30);
    gage.Release();
    EXPECT_EQ(gage.GetQuad(), nullptr);
    gage.SetPercent(40); // no disc: only kept
    gage.Create(0.0f, 0.0f, 64.0f, 64.0f);
    // Vertex 40 on the rim shows that the 40 set without a disc replaced the earlier 30, which
    // would have left this vertex at the centre.
    EXPECT_FALSE(AtCentre(Vertex(gage, 40)));
    EXPECT_TRUE(AtCentre(Vertex(gage, 41)));
}
