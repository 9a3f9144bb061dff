// Grow/fade sizes, colours over the normalised age and rotation, as tables of particle states.
#include "ParticleTestSupport.h"
#include "engine/main/NifOneObject.h"
#include "engine/particle/NiPSysAppearanceModifiers.h"

#include <gtest/gtest.h>

namespace
{
TEST(GrowFadeModifier, SizesFromAgeLifeAndGeneration)
{
    struct Case
    {
        float fGrowTime, fFadeTime;
        float fAge, fLife;
        uint16_t usGeneration;
        float fSize;
    };
    // Grow and fade generation 0.
    const Case akCases[] = {
        {1.0f, 0.0f, 0.25f, 5.0f, 0, 0.25f}, {1.0f, 0.0f, 0.0f, 5.0f, 0, 0.0001f}, {1.0f, 0.0f, 2.0f, 5.0f, 0, 1.0f},
        {0.0f, 2.0f, 4.0f, 5.0f, 0, 0.5f},   {1.0f, 2.0f, 0.5f, 1.0f, 0, 0.25f},   {1.0f, 2.0f, 0.25f, 5.0f, 1, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0, 1.0f},   {0.0f, 2.0f, 6.0f, 5.0f, 0, 0.0001f},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(testing::Message() << "grow " << c.fGrowTime << " fade " << c.fFadeTime << " age " << c.fAge
                                        << " life " << c.fLife << " generation " << c.usGeneration);
        NiPSysDataPtr sp = new NiPSysData(2, false, false);
        AddLiveParticle(sp, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), c.fAge, c.fLife);
        // The modifier is built for generation 0 in both phases, so the row with generation 1
        // keeps size 1 although its age of 0.25 would otherwise make it 0.25.
        sp->GetParticleInfo()[0].m_usGeneration = c.usGeneration;
        NiPSysGrowFadeModifier kModifier(NiFixedString("gf"), c.fGrowTime, 0, c.fFadeTime, 0);
        kModifier.Update(0.0f, sp);
        EXPECT_FLOAT_EQ(sp->GetSizes()[0], c.fSize);
        EXPECT_EQ(sp->GetRadii()[0], 1.0f) << "the radius is not touched";
    }
}

// The colour is looked up at age / life, held between the first and last key times.
TEST(ColorModifier, ColoursClampToTheKeyRange)
{
    NiPSysColorModifier kModifier;
    kModifier.SetColorData(ParticleColorKeys({{0.2f, NiColorA(1, 0, 0, 1)}, {0.8f, NiColorA(0, 0, 1, 0)}}));
    EXPECT_EQ(kModifier.GetLoKeyTime(), 0.2f);
    EXPECT_EQ(kModifier.GetHiKeyTime(), 0.8f);
    struct Case
    {
        float fAge, fLife;
        NiColorA kColor;
    };
    // Age 1 of life 2 gives 0.5, halfway between the keys at 0.2 and 0.8, hence half of each
    // colour and alpha 0.5. The rows at 0.1 and 0.95 lie outside the keys and take the nearest
    // one; a zero or negative life takes the last key.
    const Case akCases[] = {
        {0.1f, 1.0f, NiColorA(1, 0, 0, 1)},          {0.95f, 1.0f, NiColorA(0, 0, 1, 0)},
        {1.0f, 2.0f, NiColorA(0.5f, 0, 0.5f, 0.5f)}, {3.0f, 0.0f, NiColorA(0, 0, 1, 0)}, // no life span: the last key
        {1.0f, -1.0f, NiColorA(0, 0, 1, 0)},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(testing::Message() << "age " << c.fAge << " life " << c.fLife);
        NiPSysDataPtr sp = new NiPSysData(2, true, false);
        AddLiveParticle(sp, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), c.fAge, c.fLife);
        kModifier.Update(0.0f, sp);
        const NiColorA& k = sp->GetColors()[0];
        EXPECT_NEAR(k.r, c.kColor.r, 1e-5f);
        EXPECT_NEAR(k.g, c.kColor.g, 1e-5f);
        EXPECT_NEAR(k.b, c.kColor.b, 1e-5f);
        EXPECT_NEAR(k.a, c.kColor.a, 1e-5f);
    }
    // Without colour data the key time falls back to 0 instead of being read through the null
    // pointer.
    NiPSysColorModifier kEmpty;
    kEmpty.SetColorData(nullptr);
    EXPECT_EQ(kEmpty.GetHiKeyTime(), 0.0f);
}

// The new angle is angle + speed * time step, with whole turns taken off above one turn.
TEST(RotationModifier, AnglesTurnAndWrap)
{
    // 6 + 1 * 14 = 20 loses three turns and leaves about 1.15. An angle of 40 is expected to
    // become 0, not its remainder of about 2.3, and the negative angle stays negative.
    const struct
    {
        float fAngle, fSpeed, fDt, fResult;
    } akCases[] = {
        {7.0f, 0.0f, 1.0f, 7.0f - 6.2831855f},
        {40.0f, 0.0f, 1.0f, 0.0f},
        {-1.0f, 0.0f, 1.0f, -1.0f},
        {1.0f, 2.0f, 0.5f, 2.0f},
        {6.0f, 1.0f, 14.0f, 20.0f - 3.0f * 6.2831855f},
    };
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.fAngle);
        NiPSysDataPtr sp = new NiPSysData(2, false, true);
        AddLiveParticle(sp, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), 0.0f, 10.0f, 0.0f);
        sp->GetRotationAngles()[0] = c.fAngle;
        sp->GetRotationSpeeds()[0] = c.fSpeed;
        NiPSysRotationModifier kModifier;
        kModifier.Update(c.fDt, sp);
        EXPECT_NEAR(sp->GetRotationAngles()[0], c.fResult, 1e-4f);
    }
}

TEST(RotationModifier, NewParticlesGetAxisAngleAndSpeedFromTheirDraws)
{
    NiMeshPSysDataPtr sp = new NiMeshPSysData(256, false, true, 1, 1, false);
    NiPSysRotationModifier kModifier(NiFixedString("rot"), 2.0f, 0.0f, true, 0.5f, 0.25f, true, NiPoint3(0, 1, 0));
    // A fixed seed makes the draws repeatable, so the count of negative speeds below cannot vary
    // from run to run.
    ScopedParticleSeed kSeed(77);
    unsigned int uiNegative = 0;
    for (unsigned short i = 0; i < 256; i++)
    {
        kModifier.InitializeNewParticle(sp, i);
        EXPECT_NEAR(sp->GetRotationAxes()[i].Length(), 1.0f, 1e-4f);
        EXPECT_NEAR(sp->GetRotationAngles()[i], 0.5f, 0.25f + 1e-6f);
        // With a speed variation of 0 only the sign is random, so the magnitude can be compared
        // exactly.
        EXPECT_EQ(std::fabs(sp->GetRotationSpeeds()[i]), 2.0f);
        uiNegative += sp->GetRotationSpeeds()[i] < 0.0f;
    }
    // The expected count is 128 of 256 with a standard deviation of 8, so the limits lie four
    // deviations to either side.
    EXPECT_GT(uiNegative, 96u) << "about half spin backwards";
    EXPECT_LT(uiNegative, 160u);

    // With the random sign and random axis both off, slot 0 is overwritten with exactly the given
    // axis and a positive speed.
    NiPSysRotationModifier kFixed(NiFixedString("fixed"), 1.0f, 0.0f, false, 0.0f, 0.0f, false, NiPoint3(0, 1, 0));
    kFixed.InitializeNewParticle(sp, 0);
    EXPECT_EQ(sp->GetRotationAxes()[0], NiPoint3(0, 1, 0));
    EXPECT_EQ(sp->GetRotationSpeeds()[0], 1.0f);
}

// A rotation modifier of a 20.0.0.1 file carries only its speed, random-axis flag and axis.
TEST(RotationModifier, OldFilesCarryOnlySpeedAndAxis)
{
    const uint32_t V = NI_STREAM_VERSION(20, 0, 0, 1);
    NifBytes k;
    k.Str("rot").U32(3000).U32(0xFFFFFFFF).U8(1);
    // Speed 1.5, random-axis flag 0 and axis (0, 0, 1), matching the values checked after the
    // load.
    k.F32(1.5f).U8(0).F32(0).F32(0).F32(1);
    NiStream kLoad;
    NifBytes kFile = NifFileOf(V, {{"NiPSysRotationModifier", k}});
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    auto* pkLoaded = NiDynamicCast(NiPSysRotationModifier, kLoad.GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetInitialRotSpeed(), 1.5f);
    // The record has no field for the variation, so the loaded modifier has to report 0 for it.
    EXPECT_EQ(pkLoaded->GetInitialRotSpeedVar(), 0.0f);
    EXPECT_FALSE(pkLoaded->GetRandomInitialAxis());
    EXPECT_EQ(pkLoaded->GetInitialAxis(), NiPoint3(0, 0, 1));
    EXPECT_TRUE(pkLoaded->IsEqual(pkLoaded->CreateDeepCopy()));
}
} // namespace
