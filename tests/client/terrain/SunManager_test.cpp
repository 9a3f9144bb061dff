// The sun: its direction by time and tilt, bands and blend weights, colours between the times of
// a band, the scattering constants with their edge values, and the published constants.
#include "client/terrain/SunManager.h"

#include "client/terrain/BackgroundParam.h"
#include "client/terrain/TimeOfDay.h"
#include "client/util/MathUtil.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/ShaderFactoryAside.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

// Update and the last test here write the global time-of-day index and blend, so the fixture
// stores both values before a test and puts them back after it. Without this, the band one test
// leaves behind would reach other tests in the same program.
class SunManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_band = GetTimeOfDayIndex();
        m_blend = GetTimeOfDayBlend();
    }
    void TearDown() override
    {
        SetTimeOfDayIndex(m_band);
        SetTimeOfDayBlend(m_blend);
    }
    int32_t m_band = 1;
    float m_blend = 1.0f;
};

// Builds four steps with distinct wavelengths and Hg values of 0.5, 0.6, 0.7 and -0.2, so a result
// shows which steps it was mixed from. Step 2 has the same wavelength in its three channels, which
// a later test repeats by hand.
CBackGroundParam SunSet()
{
    CBackGroundParam set;
    const SColor3 wavelengths[4] = {{0.65f, 0.57f, 0.475f}, {0.7f, 0.5f, 0.4f}, {0.6f, 0.6f, 0.6f}, {0.5f, 0.6f, 0.7f}};
    for (int i = 0; i < 4; ++i)
    {
        set.m_backgroundSteps[i].sun.sunColor = wavelengths[i];
        set.m_backgroundSteps[i].sun.hgRsMs = {0.5f + 0.1f * static_cast<float>(i), 0.06f, 0.001f};
    }
    // This must follow the loop, which has just given step 3 an Hg of 0.8. The negative value is
    // there to show that the sun manager holds Hg at 0.
    set.m_backgroundSteps[3].sun.hgRsMs.r = -0.2f;
    return set;
}

} // namespace

TEST_F(SunManagerTest, DirectionFollowsTimeAndTilt)
{
    struct SRow
    {
        float tilt, time;
        NiPoint3 expected;
    };
    // The rows fit (sin tilt * cos a, sin a, cos tilt * cos a) with a = 2 pi * time. For tilt 0.4
    // at time 0 that is sin 0.4 = 0.3894 and cos 0.4 = 0.9211; at time 0.25 cos a is 0, so the
    // tilt no longer matters.
    const SRow rows[] = {
        {0.0f, 0.0f, {0, 0, 1}},  {0.0f, 0.25f, {0, 1, 0}},
        {0.0f, 0.5f, {0, 0, -1}}, {0.4f, 0.0f, {0.3894f, 0, 0.9211f}},
        {0.4f, 0.25f, {0, 1, 0}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.tilt << " " << row.time);
        CSunManager sun;
        sun.SetBackground(row.tilt, SunSet());
        sun.SetTime(row.time);
        sun.Update(0, 0);
        EXPECT_NEAR(row.expected.x, sun.GetSunDirection().x, 1e-4f);
        EXPECT_NEAR(row.expected.y, sun.GetSunDirection().y, 1e-4f);
        EXPECT_NEAR(row.expected.z, sun.GetSunDirection().z, 1e-4f);
    }
}

TEST_F(SunManagerTest, TimesWrapIntoTheDay)
{
    CSunManager sun;
    // A new sun holds exactly 1, a value SetTime itself never leaves in this table: 1 passed in
    // becomes 0.
    EXPECT_EQ(1.0f, sun.GetTime());
    // The time kept is the input minus its floor, so -1.25 becomes -1.25 + 2 = 0.75, not the 0.25
    // that dropping the sign would give. NaN has no place in the day and becomes 0.
    for (auto [in, out] : {std::pair{1.25f, 0.25f},
                           {-0.25f, 0.75f},
                           {1.0f, 0.0f},
                           {0.5f, 0.5f},
                           {NAN, 0.0f},
                           {-1.25f, 0.75f},
                           {-3.0f, 0.0f},
                           {2.5f, 0.5f}})
    {
        sun.SetTime(in);
        EXPECT_FLOAT_EQ(out, sun.GetTime()) << in;
    }
}

TEST_F(SunManagerTest, BandsAndTheirBlendWeights)
{
    struct SRow
    {
        float t;
        int32_t band;
        float blend;
    };
    // Bands begin at 0, 0.21, 0.37, 0.64 and 0.83, and a start belongs to the new band. The weight
    // climbs from 0 at the start: (0.225 - 0.21) / 0.03 = 0.5 in band 1, but (0.39 - 0.37) / 0.04
    // = 0.5 in band 2. Band 0 has weight 1 from its first moment.
    const SRow rows[] = {{0.0f, 0, 1},      {0.1f, 0, 1},  {0.209f, 0, 1},    {0.21f, 1, 0},
                         {0.225f, 1, 0.5f}, {0.3f, 1, 1},  {0.37f, 2, 0},     {0.39f, 2, 0.5f},
                         {0.64f, 3, 0},     {0.83f, 4, 0}, {0.845f, 4, 0.5f}, {0.999f, 4, 1}};
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(row.band, GetTimeOfDayBand(row.t));
        EXPECT_NEAR(row.blend, GetTimeOfDayBandBlend(row.band, row.t), 1e-4f);
    }
}

TEST_F(SunManagerTest, ColoursAndInputsBlendWithinTheBand)
{
    CSunManager sun;
    sun.SetBackground(0.0f, SunSet());
    sun.SetTime(0.1f);
    sun.Update(0, 0);
    EXPECT_EQ(0, GetTimeOfDayIndex());
    // At time 0.1 the band is 0 with weight 1, so the sun colour must equal attenuated colour 0
    // with nothing of its neighbours mixed in.
    const NiColorA noon = sun.GetAttenuatedColor(0), dusk = sun.GetAttenuatedColor(1);
    EXPECT_FLOAT_EQ(noon.r, sun.GetSunColor().r);
    EXPECT_EQ(100.0f, sun.GetSunColor().a);
    EXPECT_EQ(NiColorA(0.3f, 0.2f, 0.25f, 0.0f), sun.GetAmbient());
    EXPECT_FLOAT_EQ(0.5f, sun.GetHg());
    sun.SetTime(0.21f);
    sun.Update(0, 0);
    EXPECT_EQ(1, GetTimeOfDayIndex());
    EXPECT_EQ(NiColorA(0.0f, 0.0f, 0.25f, 0.0f), sun.GetAmbient());
    sun.SetTime(0.225f);
    sun.Update(0, 0);
    // Halfway up the ramp of band 1 the result is the mean of steps 0 and 1: the mix runs from the
    // previous step to the band's own. Hg gives (0.5 + 0.6) / 2 = 0.55.
    EXPECT_NEAR((noon.g + dusk.g) / 2, sun.GetSunColor().g, 1e-5f);
    EXPECT_NEAR(0.55f, sun.GetHg(), 1e-5f);
    sun.SetTime(0.3f);
    sun.Update(0, 0);
    EXPECT_FLOAT_EQ(dusk.b, sun.GetSunColor().b);
    // Dawn's negative Hg is 0 once the band reaches it.
    sun.SetTime(0.7f);
    sun.Update(0, 0);
    EXPECT_EQ(0.0f, sun.GetHg());
    // The attenuated colours are unit vectors made at each band's start.
    NiColorA expected;
    ComputeSunColor(0.37f, 2.0f, NiPoint3(0.6f, 0.6f, 0.6f), expected);
    EXPECT_EQ(expected, sun.GetAttenuatedColor(2));
}

TEST_F(SunManagerTest, ScatteringConstantsWithTheirEdgeValues)
{
    CSunManager sun;
    // These are the values before any background is set. They agree with g = 0.98: 1 - g = 0.02, 1
    // + g * g = 1.9604 and 2 * g = 1.96.
    const float* hg = sun.GetConstant(7);
    EXPECT_NEAR(0.02f, hg[0], 1e-6f);
    EXPECT_NEAR(1.9604f, hg[1], 1e-5f);
    EXPECT_NEAR(1.96f, hg[2], 1e-6f);
    EXPECT_EQ(1.0f, hg[3]);
    const float* constants = sun.GetConstant(8);
    EXPECT_EQ(1.442695f, constants[1]);
    const float* terms = sun.GetConstant(9);
    EXPECT_FLOAT_EQ(0.27f, terms[0]);
    EXPECT_FLOAT_EQ(1.33f, terms[1]);
    const float* beta1 = sun.GetConstant(0);
    EXPECT_NEAR(4.182918e-05f, beta1[0], 1e-9f);
    EXPECT_NEAR(0.06f, beta1[3], 1e-7f);
    EXPECT_EQ(0.0f, sun.GetConstant(6)[3]);
    // No scattering at all: the reciprocals are 0, not infinite.
    sun.SetRs(0.0f);
    sun.SetMs(-1.0f);
    EXPECT_EQ(0.0f, sun.GetMs());
    sun.ComputeScatteringConstants();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0.0f, sun.GetConstant(6)[i]);
    // Wavelengths of 0 or below pass no light; a colour of zeros stays zeros, never NaN.
    CBackGroundParam set;
    // Only blue passes light in step 1, so scaling to unit length makes it exactly 1. Step 2 has
    // length 0, where a plain division would give NaN. SetBackground makes these colours itself,
    // so no Update is needed before reading them.
    set.m_backgroundSteps[1].sun.sunColor = {0.0f, -1.0f, 0.5f};
    set.m_backgroundSteps[2].sun.sunColor = {0.0f, 0.0f, 0.0f};
    sun.SetBackground(0.0f, set);
    EXPECT_EQ(0.0f, sun.GetAttenuatedColor(1).r);
    EXPECT_EQ(0.0f, sun.GetAttenuatedColor(1).g);
    EXPECT_FLOAT_EQ(1.0f, sun.GetAttenuatedColor(1).b);
    EXPECT_EQ(NiColorA(0, 0, 0, 0), sun.GetAttenuatedColor(2));
}

TEST_F(SunManagerTest, ConstantsArePublishedToTheShaders)
{
    // Another test may already have started the engine. Only a start made here is undone at the
    // end, so the engine is left as it was found.
    const bool started = NiStaticDataManager::IsStarted();
    if (!started)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    {
        // The inner block ends the lives of the sun, the factory and the aside object before the
        // engine is shut down below.
        ShaderFactoryAside aside;
        NiShaderFactory factory;
        const float zero[4] = {0, 0, 0, 0};
        // The constants are registered before the sun exists because its constructor already
        // publishes. They start as zeros, so a nonzero value read back can only have been written
        // by the sun.
        for (const char* name : CSunManager::ms_constantNames)
            ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant(name, 0, 16, zero));
        ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant("sun_light_vec", 0, 12, zero));
        ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant("sun_color", 0, 16, zero));
        CSunManager sun;
        float v[4];
        std::memcpy(v, NiShaderFactory::GetGlobalShaderConstantEntry("HG")->GetDataSource(), 16);
        EXPECT_NEAR(0.02f, v[0], 1e-6f); // published at construction
        sun.SetBackground(0.0f, SunSet());
        sun.SetTime(0.25f);
        sun.Update(0, 0);
        // This constant is registered with 12 bytes, three floats, so only 12 may be copied. At
        // time 0.25 the direction is (0, 1, 0), hence the 1 in v[1].
        std::memcpy(v, NiShaderFactory::GetGlobalShaderConstantEntry("sun_light_vec")->GetDataSource(), 12);
        EXPECT_NEAR(1.0f, v[1], 1e-5f);
        std::memcpy(v, NiShaderFactory::GetGlobalShaderConstantEntry("sun_color")->GetDataSource(), 16);
        EXPECT_EQ(100.0f, v[3]);
        for (const char* name : CSunManager::ms_constantNames)
            NiShaderFactory::ReleaseGlobalShaderConstant(name);
        NiShaderFactory::ReleaseGlobalShaderConstant("sun_light_vec");
        NiShaderFactory::ReleaseGlobalShaderConstant("sun_color");
    }
    if (!started)
        NiShutDownEngine();
}

TEST_F(SunManagerTest, BackgroundParamsBlendByTheCurrentBand)
{
    CBackGroundParam set;
    set.m_backgroundSteps[0].silhouette.start = 100.0f;
    set.m_backgroundSteps[1].silhouette.start = 200.0f;
    // The band and weight are set directly, without a sun. Band 1 mixes step 0 into step 1: 100 +
    // 0.25 * (200 - 100) = 125, and the result lands in m_background.
    SetTimeOfDayIndex(1);
    SetTimeOfDayBlend(0.25f);
    BlendBackgroundParams(set);
    EXPECT_FLOAT_EQ(125.0f, set.m_background.silhouette.start);
}
