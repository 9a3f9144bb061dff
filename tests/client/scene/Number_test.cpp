// Floating numbers: the glyphs of values, signs, critical values and word kinds; the templates;
// the row's place, spacing and size against the camera distance; rising and sinking; the fade;
// the end after 2.5 s; the master's messages.
#include "NameNumberTestSupport.h"
#include "SceneTestSupport.h"

#include "client/app/GameApp.h"
#include "client/objects/EntityMessages.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/Number.h"
#include "client/world/GameCamera.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An application with only its game camera; the camera is the application's to free at
// shut-down, which this test does not run.
struct SNumberTestApp
{
    SNumberTestApp() { app.CreateCamera(); }
    // The destructor body runs before the members are destroyed, so the application still exists
    // while its camera is freed.
    ~SNumberTestApp() { delete app.GetCamera(); }
    CGameApp app;
};

class NumberTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The templates must exist before any number, because Init clones its glyphs from them.
        CNumber::CreateTemplates();
        m_master = std::make_unique<CTestMaster>();
        m_master->SetHeight(20.0f);
    }
    void TearDown() override
    {
        // The number goes first, since it may still send its master a message while being
        // destroyed.
        m_number.reset();
        m_master.reset();
        CNumber::DestroyTemplates();
        SceneTest::TearDown();
    }
    // Each call destroys the previous number, so references and glyph pointers from an earlier
    // Make are no longer valid afterwards.
    CNumber& Make(int32_t value, bool critical = false, int32_t kind = -1, bool positive = true, bool withSign = false,
                  bool sinking = false, float scale = 1.0f)
    {
        m_number = std::make_unique<CNumber>();
        m_number->Init(value, m_master.get(), 1.0f, 0.5f, 0.25f, critical, scale, kind, positive, withSign, sinking);
        return *m_number;
    }
    static float Alpha(NiBillboardNode* glyph)
    {
        // A glyph is a billboard node with one quad below it, and the quad carries the material
        // whose alpha is faded.
        return static_cast<NiMaterialProperty*>(glyph->GetAt(0)->GetProperty(NiProperty::MATERIAL))->GetAlpha();
    }

    std::unique_ptr<CTestMaster> m_master;
    std::unique_ptr<CNumber> m_number;
};

TEST_F(NumberTest, GlyphsOfValuesSignsAndWords)
{
    const struct
    {
        int32_t value;
        bool critical;
        int32_t kind;
        bool positive;
        bool withSign;
        std::vector<std::string> glyphs;
    } cases[] = {
        {0, false, -1, true, false, {"number_0.dds"}},
        {-1234, false, -1, true, false, {"number_1.dds", "number_2.dds", "number_3.dds", "number_4.dds"}},
        {1234567, false, -1, true, false, std::vector<std::string>(6, "number_9.dds")},
        {INT_MIN, false, -1, true, false, std::vector<std::string>(6, "number_9.dds")},
        {57, false, -1, true, true, {"number_+.dds", "number_5.dds", "number_7.dds"}},
        {57, false, -1, false, true, {"number_-.dds", "number_5.dds", "number_7.dds"}},
        {12, true, -1, true, false, {"number_c1.dds", "number_c2.dds"}},
        {12, true, -1, false, true, {"number_-.dds", "number_c1.dds", "number_c2.dds"}},
        {99, false, 0, true, true, {"number_m.dds"}},
        {99, true, 1, true, false, {"number_a.dds"}},
        {99, false, 2, false, true, {"number_g.dds"}},
        {99, false, 3, true, true, {}},
    };
    for (const auto& c : cases)
    {
        CNumber& number = Make(c.value, c.critical, c.kind, c.positive, c.withSign);
        EXPECT_EQ(number.GetGlyphTextureNames(), c.glyphs) << c.value << " kind " << c.kind;
        ASSERT_EQ(number.GetGlyphs().size(), c.glyphs.size());
        for (NiBillboardNode* glyph : number.GetGlyphs())
        {
            EXPECT_EQ(glyph->GetMode(), NiBillboardNode::RIGID_FACE_CAMERA);
            ASSERT_EQ(glyph->GetArrayCount(), 1u);
            // Each glyph has its own properties, cloned from the template of its kind.
            NiAVObject* quad = glyph->GetAt(0);
            NiTriShape* source = c.kind == -1 ? CNumber::GetDigitTemplate() : CNumber::GetLetterTemplate();
            // With a shared material, fading one number would fade the template and every other
            // number with it.
            EXPECT_NE(quad->GetProperty(NiProperty::MATERIAL), source->GetProperty(NiProperty::MATERIAL));
            EXPECT_NE(quad->GetProperty(NiProperty::TEXTURING), nullptr);
            const auto* data = static_cast<NiTriShape*>(quad)->GetModelData();
            // Digits and words use different quads, so the corner at vertex 2 shows which template
            // was cloned.
            EXPECT_EQ(data->GetVertices()[2].x, c.kind == -1 ? 1.0f : 1.5f);
            EXPECT_EQ(data->GetVertices()[2].y, c.kind == -1 ? 1.5f : 0.75f);
        }
        m_number.reset();
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(NumberTest, TheTemplatesAreNeverHiddenByTheScene)
{
    for (NiTriShape* quad : {CNumber::GetDigitTemplate(), CNumber::GetLetterTemplate()})
    {
        auto* depth = static_cast<NiZBufferProperty*>(quad->GetProperty(NiProperty::ZBUFFER));
        ASSERT_NE(depth, nullptr);
        // Without the depth test nothing in front can cover a number, and without the depth write
        // a number does not cover what is drawn after it.
        EXPECT_FALSE(depth->GetZBufferTest());
        EXPECT_FALSE(depth->GetZBufferWrite());
        auto* alpha = static_cast<NiAlphaProperty*>(quad->GetProperty(NiProperty::ALPHA));
        ASSERT_NE(alpha, nullptr);
        EXPECT_TRUE(alpha->GetAlphaBlending());
        // Only the word template has a reference value above 0 for its alpha test.
        EXPECT_EQ(alpha->GetTestRef(), quad == CNumber::GetLetterTemplate() ? 1 : 0);
    }
}

TEST_F(NumberTest, TheRowRisesOrSinksAndKeepsItsScreenSizeWithDistance)
{
    SNumberTestApp test;
    TakeReports(); // no renderer in this test
    CGameCamera* camera = test.app.GetCamera();
    ASSERT_NE(camera, nullptr);
    NiPoint3 right;
    // Read once, before the camera is moved: the loop changes only its position, so the direction
    // of the row stays the same.
    camera->GetWorldRightVector(right);
    m_master->m_position = NiPoint3(10, 20, 0);

    const struct
    {
        const char* what;
        bool critical;
        bool sinking;
        float distance;
    } cases[] = {{"rising", false, false, 100.0f},
                 {"rising, twice as far", false, false, 200.0f},
                 {"critical", true, false, 100.0f},
                 {"sinking", false, true, 100.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The camera is moved along y only, so its distance from the master is exactly c.distance.
        camera->SetPosition(m_master->m_position + NiPoint3(0, c.distance, 0));
        CNumber& number = Make(123, c.critical, -1, true, false, c.sinking, 2.0f);
        EXPECT_EQ(number.GetRiseSpeed(), (c.critical ? 3.4f : 6.0f) * (c.sinking ? -1.0f : 1.0f));
        ASSERT_FALSE(number.Update(0.5f, 7.0f));
        // The factor grows with the distance, which makes up for the perspective: at 200 it is
        // twice that at 100, so the row looks equally large.
        const float k = c.distance * camera->GetFOV() * 0.006f;
        // The height after 0.5 s is speed * time * 1.5, scaled by k: 4.5k rising, 2.55k critical
        // and -4.5k sinking. A sinking number starts at the master's position instead of 20 above
        // it.
        const float z = 0.5f * number.GetRiseSpeed() * k * 1.5f + (c.sinking ? 0.0f : 20.0f);
        const float s = 2.0f * k;
        // The spacing follows the glyph size, 2.72 * s, so the gaps scale along with the digits.
        const float d = 2.0f * 1.36f * s;
        // The number itself stays at the master's position; rise and spacing are only in the
        // translations of its glyphs.
        EXPECT_EQ(number.GetPosition(), m_master->m_position);
        for (size_t i = 0; i < 3; i++)
        {
            NiBillboardNode* glyph = number.GetGlyphs()[i];
            // The row is centred: for three glyphs the offsets along the camera's right are -d, 0
            // and d.
            const NiPoint3 expected = right * ((static_cast<float>(i) - 1.0f) * d) + NiPoint3(0, 0, z);
            EXPECT_NEAR(glyph->GetTranslate().x, expected.x, 1e-3f) << "glyph " << i;
            EXPECT_NEAR(glyph->GetTranslate().y, expected.y, 1e-3f) << "glyph " << i;
            EXPECT_NEAR(glyph->GetTranslate().z, expected.z, 1e-3f) << "glyph " << i;
            EXPECT_NEAR(glyph->GetScale(), s, 1e-4f) << "glyph " << i;
        }
    }
}

TEST_F(NumberTest, GlyphsFadeAfterOneSecondAndTheNumberEndsAfterTwoAndAHalf)
{
    SNumberTestApp test;
    TakeReports();
    CNumber& number = Make(5);
    NiBillboardNode* glyph = number.GetGlyphs()[0];
    // Up to 1 s the alpha stays at 1, then it drops by 0.666667 a second: 0.667 at 1.5 s, 0.333 at
    // 2 s and about 0 at 2.5 s. The half-second steps add exactly, so 2.5 s is reached but not
    // passed and only the last small step ends the number. That step leaves the alpha as it was.
    const struct
    {
        float dt;
        bool finished;
        float alpha;
    } steps[] = {{0.5f, false, 1.0f},
                 {0.5f, false, 1.0f},
                 {0.5f, false, 1.0f - 0.5f * 0.666667f},
                 {0.5f, false, 1.0f - 1.0f * 0.666667f},
                 {0.5f, false, 1.0f - 1.5f * 0.666667f},
                 {0.01f, true, 1.0f - 1.5f * 0.666667f}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(number.Update(step.dt, 0.0f), step.finished);
        EXPECT_NEAR(Alpha(glyph), step.alpha, 1e-5f);
    }
}

TEST_F(NumberTest, TheMastersMessagesAndANumberWhoseMasterIsGone)
{
    CNumber& number = Make(5);
    EXPECT_EQ(number.GetHeightOffset(), 20.0f);
    // The number already has a master, so a second Init is reported.
    number.Init(5, m_master.get(), 1, 1, 1, false, 1, -1, true, false, false);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0==m_pMaster"});

    // The master goes: the number freezes but still ends after 2.5 s, and sends no 50.
    m_master->m_position = NiPoint3(3, 4, 5);
    number.Update(0.1f, 0.0f);
    EXPECT_EQ(number.GetPosition(), NiPoint3(3, 4, 5));
    EXPECT_EQ(number.OnMessage(m_master.get(), ENTM_NUMBER_MASTER_GONE, 0, 0), 0);
    m_master->m_position = NiPoint3(30, 40, 50);
    // The time is now 2.1 s. The master has moved, but the number no longer follows it.
    EXPECT_FALSE(number.Update(2.0f, 0.0f));
    EXPECT_EQ(number.GetPosition(), NiPoint3(3, 4, 5));
    // 2.6 s is past the limit: the clock runs on without a master, so a number left alone cannot
    // stay for ever.
    EXPECT_TRUE(number.Update(0.5f, 0.0f));
    number.OnRemove();
    EXPECT_EQ(m_master->CountOf(ENTM_NUMBER_DETACHED), 0);
    number.OnMessage(nullptr, ENTM_NUMBER_MASTER_GONE, 0, 0);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"m_pMaster"});

    // Removed with its master: message 50 once, also when destroyed afterwards.
    CNumber& second = Make(6);
    // OnRemove sends the message and lets go of the master, so the destructor that follows has
    // nobody to tell again.
    second.OnRemove();
    m_number.reset();
    EXPECT_EQ(m_master->CountOf(ENTM_NUMBER_DETACHED), 1);
}

TEST_F(NumberTest, ANumberIsDrawnAlsoWhileItsMasterIsInvisible)
{
    CRenderer renderer;
    m_master->m_bInvisible = true;
    CNumber& number = Make(42);
    number.Render(&renderer);
    // Unlike names, numbers do not ask whether the master is visible. The list takes one entry per
    // glyph, so 42 adds two.
    EXPECT_EQ(renderer.GetSceneLists().billboardEffects.size(), 2u);
    renderer.RenderBillboardEffectList();
    // Drawing empties the list, so a glyph has to be added again by Render for the next frame; the
    // draws are counted apart from it.
    EXPECT_TRUE(renderer.GetSceneLists().billboardEffects.empty());
    EXPECT_EQ(renderer.GetSceneLists().billboardEffectDraws, 2u);
}
} // namespace
