// Lens flare without drawing: visibility from the five rays, the intensity from the sun's place
// on screen, the flares laid along the sun line, and when they are hidden.
#include "client/render/LensFlare.h"
#include "LensFlareTestSupport.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

namespace
{
// Drives CLensFlare through UpdateWithSunVector with a recording ray tester in place of a world,
// then reads back visibility, intensity and the sprites' places and culling. LensFlareSunAt turns
// a wanted viewport point into a sun direction, and the number of rays the tester recorded tells
// whether an update cast rays, took over the last ones or gave up early. The flare carries its
// state from one update to the next, so the tests of kept rays and of hiding open each case with
// an update whose result is known.
class LensFlareTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Another suite in the same process may have left the engine running; only an engine
        // started here is shut down in TearDown.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_camera = LensFlareCamera();
        m_flare.Create(m_camera);
        m_sunVisible = new NiNode;
    }
    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown, so the camera, the node and the
        // flare's sprites are let go by hand while the engine is still up.
        m_camera = nullptr;
        m_sunVisible = nullptr;
        m_flare = CLensFlare();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // False means that at least one sprite is shown, not that all of them are.
    bool AllHidden() const
    {
        for (int i = 0; i < CLensFlare::FLARE_COUNT; ++i)
            if (!m_flare.GetFlare(i)->GetAppCulled())
                return false;
        return true;
    }

    bool m_engineStarted = false;
    NiCameraPtr m_camera;
    NiNodePtr m_sunVisible;
    CLensFlare m_flare;
};
} // namespace

TEST_F(LensFlareTest, SpritesAreBuiltParkedOffScreenWithTheirTableScaleAndTexture)
{
    for (int i = 0; i < CLensFlare::FLARE_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        NiScreenElements* flare = m_flare.GetFlare(i);
        ASSERT_NE(flare, nullptr);
        EXPECT_FALSE(flare->GetAppCulled());
        EXPECT_FLOAT_EQ(flare->GetScale(), CLensFlare::ms_flareInfo[i].scale);
        // The viewport runs from 0 to 1, so a sprite at 100.5 is out of sight although it is not
        // culled.
        EXPECT_FLOAT_EQ(flare->GetTranslate().x, 100.5f);
        EXPECT_FLOAT_EQ(flare->GetTranslate().z, 0.3f);
        EXPECT_NE(flare->GetProperty(NiTexturingProperty::GetType()), nullptr);
    }
    // Flare 0 uses texture 0, odd flares texture 1, even flares from 2 on texture 2: those
    // sharing a texture share its property.
    auto texturing = [this](int i) { return m_flare.GetFlare(i)->GetProperty(NiTexturingProperty::GetType()); };
    // These compare pointers: equal means one shared property object, not two with the same
    // contents.
    EXPECT_EQ(texturing(1), texturing(3));
    EXPECT_EQ(texturing(1), texturing(5));
    EXPECT_EQ(texturing(2), texturing(4));
    EXPECT_EQ(texturing(2), texturing(6));
    EXPECT_NE(texturing(0), texturing(1));
    EXPECT_NE(texturing(1), texturing(2));
    // One past the end and -1 both give null, so a bad index never reaches the sprite array.
    EXPECT_EQ(m_flare.GetFlare(CLensFlare::FLARE_COUNT), nullptr);
    EXPECT_EQ(m_flare.GetFlare(-1), nullptr);
}

TEST_F(LensFlareTest, VisibilityAndIntensityFromTheRaysAndTheSunsPlace)
{
    const struct
    {
        const char* name;
        float sx, sy;
        std::set<int> blocked;
        float visibility;
        // The expected values fit visibility * (1 - 2 * (a * a + b * b)), with a and b the sun's
        // offsets from the centre. A quarter of the way, a = -0.25 and b = 0.25 give 1 - 2 * 0.125
        // = 0.75; at the right edge a = 0.5 and b = 0 give 0.5, times 0.8 for the blocked ray.
        float intensity;
    } cases[] = {
        {"centre, all rays free", 0.5f, 0.5f, {}, 1.0f, 1.0f},
        {"centre, two rays blocked", 0.5f, 0.5f, {1, 3}, 0.6f, 0.6f},
        {"centre, the camera's own ray blocked", 0.5f, 0.5f, {0}, 0.8f, 0.8f},
        {"quarter way to the corner", 0.25f, 0.75f, {}, 1.0f, 0.75f},
        {"near the top-left corner: visible but black", 0.0001f, 0.9999f, {}, 1.0f, 0.0f},
        {"right edge with one ray blocked", 1.0f, 0.5f, {4}, 0.8f, 0.8f * 0.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new tester for each case, since it numbers rays by how many it has recorded so far.
        LensFlareRays rays(c.blocked);
        m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &rays, LensFlareSunAt(c.sx, c.sy));
        EXPECT_EQ(rays.origins.size(), 5u);
        EXPECT_NEAR(m_flare.GetVisibility(), c.visibility, 1e-5f);
        EXPECT_NEAR(m_flare.GetIntensity(), c.intensity, 1e-3f);
        // Holds for the black corner case too: an intensity of 0 does not cull the sprites, only a
        // visibility of 0 does.
        EXPECT_FALSE(AllHidden());
        const float a = c.sx - 0.5f;
        const float b = c.sy - 0.5f;
        for (int i = 0; i < CLensFlare::FLARE_COUNT; ++i)
        {
            const float t = CLensFlare::ms_flareInfo[i].t;
            const NiPoint3 place = m_flare.GetFlare(i)->GetTranslate();
            // A sprite slides along the line through the sun and the centre: t = 0 is the centre
            // and t = 1 the sun itself. The sign of b flips because sprite y grows downwards: for
            // the sun at (0.25, 0.75), t = 1 gives (0.25, 0.25).
            EXPECT_NEAR(place.x, a * t + 0.5f, 1e-3f) << "flare " << i;
            EXPECT_NEAR(place.y, -b * t + 0.5f, 1e-3f) << "flare " << i;
            EXPECT_FLOAT_EQ(place.z, 0.3f);
        }
    }
}

TEST_F(LensFlareTest, TheFiveRaysStartAtTheCameraAndBesideItTowardsTheSun)
{
    const NiPoint3 sun = LensFlareSunAt(0.6f, 0.4f);
    LensFlareRays rays;
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &rays, sun);
    ASSERT_EQ(rays.origins.size(), 5u);
    // up is +y and right +z: 1 up and left, 2 down and right, 3 up and right, 4 down and left.
    const NiPoint3 expected[5] = {
        {0, 0, 0}, {0, 0.05f, -0.05f}, {0, -0.05f, 0.05f}, {0, 0.05f, 0.05f}, {0, -0.05f, -0.05f}};
    // The rays do not point straight at the sun but half-way between the camera's view direction
    // and it. Both vectors have length 1, so their normalised sum halves the angle: a sun about 8
    // degrees off the axis gives rays about 4 degrees off.
    NiPoint3 ray = NiPoint3(1, 0, 0) + sun;
    ray.Unitize();
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rays.origins[i].x, expected[i].x, 1e-6f);
        EXPECT_NEAR(rays.origins[i].y, expected[i].y, 1e-6f);
        EXPECT_NEAR(rays.origins[i].z, expected[i].z, 1e-6f);
        EXPECT_NEAR(rays.directions[i].x, ray.x, 1e-6f);
        EXPECT_NEAR(rays.directions[i].y, ray.y, 1e-6f);
        EXPECT_NEAR(rays.directions[i].z, ray.z, 1e-6f);
        EXPECT_TRUE(rays.terrainFlags[i]) << "the terrain hides the sun too";
    }
}

TEST_F(LensFlareTest, AKeptUpdateTakesTheLastRaysOnlyWhenItWouldCastTheSame)
{
    const NiPoint3 sun = LensFlareSunAt(0.6f, 0.4f);
    LensFlareRays twoBlocked({0, 1});
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &twoBlocked, sun);
    ASSERT_EQ(twoBlocked.origins.size(), 5u);
    const float seen = m_flare.GetVisibility();
    EXPECT_NEAR(seen, 0.6f, 1e-6f);
    // A tester whose rays are all free stands for a world that changed between the updates.
    struct SCase
    {
        const char* what;
        bool keep;
        NiPoint3 sun;
        bool moveCamera;
        bool sameTester;
        // How many new rays the second update should cast: 0 when the last ones are taken over,
        // otherwise the full 5.
        size_t rays;
        // 0.6 is the first update's result carried over. Rays cast anew give 1.0 even on the first
        // tester, because its blocked numbers 0 and 1 are used up and the new rays are numbered 5
        // to 9.
        float visibility;
    };
    const SCase cases[] = {
        {"kept, the same rays and tester", true, sun, false, true, 0, 0.6f},
        {"not kept", false, sun, false, true, 5, 1.0f},
        {"kept, another tester", true, sun, false, false, 5, 1.0f},
        {"kept, the sun moved", true, LensFlareSunAt(0.55f, 0.4f), false, true, 5, 1.0f},
        {"kept, the camera moved", true, sun, true, true, 5, 1.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Undoes the move of an earlier case, so that each one starts from the same camera.
        m_camera->SetTranslate(NiPoint3(0, 0, 0));
        m_camera->Update(0.0f);
        // This update puts the flare back to a known 0.6 with five recorded rays, whatever the
        // case before left in it.
        LensFlareRays first({0, 1});
        m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &first, sun);
        ASSERT_NEAR(m_flare.GetVisibility(), seen, 1e-6f);
        if (c.moveCamera)
        {
            m_camera->SetTranslate(NiPoint3(0, 3, 0));
            m_camera->Update(0.0f);
        }
        LensFlareRays free;
        LensFlareRays& second = c.sameTester ? first : free;
        const size_t before = second.origins.size(); // rays after the first five are free
        if (c.keep)
            m_flare.KeepRaysForNextUpdate();
        m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &second, c.sun);
        EXPECT_EQ(second.origins.size() - before, c.rays);
        EXPECT_NEAR(m_flare.GetVisibility(), c.visibility, 1e-6f);
    }
    // The permission is for one update: the next one casts its rays again.
    LensFlareRays again;
    // Casts five. The off-screen update two lines on casts none but still uses up the permission,
    // so the last one casts five more: 10 in all.
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &again, sun);
    m_flare.KeepRaysForNextUpdate();
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &again, LensFlareSunAt(2.0f, 0.4f)); // off screen
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &again, sun);
    EXPECT_EQ(again.origins.size(), 10u);
    // Rays skipped for a sun off screen leave nothing to take again.
    m_flare.KeepRaysForNextUpdate();
    // The off-screen update also drops the remembered rays, so even with a new permission the
    // following update must cast: 10 + 5 = 15.
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &again, LensFlareSunAt(2.0f, 0.4f));
    m_flare.KeepRaysForNextUpdate();
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &again, sun);
    EXPECT_EQ(again.origins.size(), 15u);
}

TEST_F(LensFlareTest, HiddenWhenNoRayIsFreeOrTheSunIsOffScreen)
{
    const struct
    {
        const char* name;
        NiPoint3 sun;
        std::set<int> blocked;
        bool tester;
        // Separates the two ways of hiding: 5 when the rays were cast and all hit, 0 when the
        // update gave up before casting.
        size_t rays;
    } cases[] = {
        {"every ray blocked", LensFlareSunAt(0.5f, 0.5f), {0, 1, 2, 3, 4}, true, 5},
        {"sun behind the camera", NiPoint3(-1, 0, 0), {}, true, 0},
        {"sun beside the viewport", LensFlareSunAt(1.2f, 0.5f), {}, true, 0},
        {"sun above the viewport", LensFlareSunAt(0.5f, 1.01f), {}, true, 0},
        {"no collision tester (the login world)", LensFlareSunAt(0.5f, 0.5f), {}, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LensFlareRays centre;
        // Shows the sprites first, so that finding them hidden below is the work of the second
        // update.
        m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &centre, LensFlareSunAt(0.5f, 0.5f));
        ASSERT_FALSE(AllHidden());
        LensFlareRays rays(c.blocked);
        m_flare.UpdateWithSunVector(m_camera, m_sunVisible, c.tester ? &rays : nullptr, c.sun);
        EXPECT_EQ(rays.origins.size(), c.rays);
        // Compared exactly: the value must be 0, not merely close to it.
        EXPECT_EQ(m_flare.GetVisibility(), 0.0f);
        EXPECT_TRUE(AllHidden());
    }
}

TEST_F(LensFlareTest, WithoutTheSunVisibleObjectTheFlaresKeepTheirLastState)
{
    LensFlareRays rays({1, 3});
    m_flare.UpdateWithSunVector(m_camera, m_sunVisible, &rays, LensFlareSunAt(0.25f, 0.75f));
    const NiPoint3 before = m_flare.GetFlare(0)->GetTranslate();
    LensFlareRays later({0, 1, 2, 3, 4});
    // With a null sun object the update returns before it casts or moves anything. Had it run,
    // five blocked rays would have hidden the sprites.
    m_flare.UpdateWithSunVector(m_camera, nullptr, &later, LensFlareSunAt(0.5f, 0.5f));
    EXPECT_TRUE(later.origins.empty());
    EXPECT_FALSE(AllHidden());
    // Still the first update's value: three of five rays free, times 0.75 for the sun's place, is
    // 0.45.
    EXPECT_NEAR(m_flare.GetIntensity(), 0.6f * 0.75f, 1e-3f);
    EXPECT_EQ(m_flare.GetFlare(0)->GetTranslate(), before);
    // A new map builds new sprites, parked again.
    m_flare.Create(m_camera);
    EXPECT_FLOAT_EQ(m_flare.GetFlare(0)->GetTranslate().x, 100.5f);
}

TEST_F(LensFlareTest, SpritesAreSquareOnAWideScreen)
{
    NiCameraPtr wide = new NiCamera;
    // The frustum is 1.6 wide and 0.9 high. Sprite sizes are fractions of the screen, so the half
    // width must shrink to 0.1 * 0.9 / 1.6 = 0.05625; across 1.6 that is 0.09, the same as the
    // half height 0.1 across 0.9.
    wide->SetViewFrustum(NiFrustum(-0.8f, 0.8f, 0.45f, -0.45f, 1.0f, 1000.0f));
    wide->Update(0.0f);
    CLensFlare flare;
    flare.Create(wide);
    NiScreenElementsData* data = flare.GetFlare(3)->GetScreenElementsData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetVertexCount(), 4);
    const NiPoint3* corners = data->GetVertices();
    // Top-left and bottom-right: 0.2 high, 0.2 / aspect wide, centred on the sprite's place.
    EXPECT_NEAR(corners[0].x, -0.1f * 0.9f / 1.6f, 1e-6f);
    EXPECT_NEAR(corners[0].y, -0.1f, 1e-6f);
    EXPECT_NEAR(corners[2].x, 0.1f * 0.9f / 1.6f, 1e-6f);
    EXPECT_NEAR(corners[2].y, 0.1f, 1e-6f);
}
