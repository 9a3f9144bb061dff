// The emitter controller: counts and ages from the birth rate over fixed windows, the
// emitter-active walk over bool keys, resets, and the key data of old files.
#include "ParticleTestSupport.h"
#include "engine/animation/NiBlendValueInterpolators.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NifOneObject.h"
#include "engine/particle/NiPSysEmitter.h"
#include "engine/particle/NiPSysEmitterCtlr.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

namespace
{
// Builds a step-keyed bool interpolator. The cast must match the content and type given to
// NewKeys, since indexing pk uses the size of KeyBool. The array is handed on with SetKeys and not
// freed here. Callers list the keys in time order.
NiBoolInterpolator* ActiveKeys(std::initializer_list<std::pair<float, bool>> kKeys)
{
    auto* pk = static_cast<NiAnimationKey::KeyBool*>(NiAnimationKey::NewKeys(
        NiAnimationKey::KEY_BOOL, NiAnimationKey::INTERP_STEP, static_cast<unsigned int>(kKeys.size())));
    unsigned int i = 0;
    for (const auto& k : kKeys)
        pk[i++] = {k.first, k.second};
    NiBoolInterpolator* pkInterp = new NiBoolInterpolator;
    pkInterp->SetKeys(pk, static_cast<unsigned int>(kKeys.size()), NiAnimationKey::INTERP_STEP);
    return pkInterp;
}

NiFloatInterpolator* RateKeys(std::initializer_list<std::pair<float, float>> kKeys)
{
    auto* pk = static_cast<NiAnimationKey::KeyFloat*>(NiAnimationKey::NewKeys(
        NiAnimationKey::KEY_FLOAT, NiAnimationKey::INTERP_LINEAR, static_cast<unsigned int>(kKeys.size())));
    unsigned int i = 0;
    for (const auto& k : kKeys)
    {
        pk[i].m_fTime = k.first;
        pk[i].m_fValue = k.second;
        i++;
    }
    NiFloatInterpolator* pkInterp = new NiFloatInterpolator;
    pkInterp->ReplaceKeys(pk, static_cast<unsigned int>(kKeys.size()), NiAnimationKey::INTERP_LINEAR);
    return pkInterp;
}

struct EmitterCtlrRig
{
    NiParticleSystemPtr m_spSystem;
    // The name must equal that of the box emitter added in the constructor, as it is how the
    // controller finds its emitter.
    NiPSysEmitterCtlrPtr m_spCtlr = new NiPSysEmitterCtlr(NiFixedString("box"));

    EmitterCtlrRig(NiInterpolator* pkRate, NiInterpolator* pkActive, float fLo = 0.0f, float fHi = 100.0f,
                   unsigned short usMax = 2000)
    {
        m_spSystem = new NiParticleSystem(new NiPSysData(usMax, false, false), false);
        m_spSystem->AddModifier(new NiPSysBoxEmitter(NiFixedString("box"), nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                     NiColorA(1, 1, 1, 1), 1, 1000.0f, 0, 0));
        // Index 0 takes the birth rate and index 1 the emitter-active flag; swapped, each would
        // have an interpolator of the wrong value type.
        m_spCtlr->SetInterpolator(pkRate, 0);
        m_spCtlr->SetInterpolator(pkActive, 1);
        m_spCtlr->SetBeginKeyTime(fLo);
        m_spCtlr->SetEndKeyTime(fHi);
        // A key range shorter than 50 makes the controller loop, so the walk test with its range
        // of 0 to 5 wraps its times, while the default range of 0 to 100 clamps.
        m_spCtlr->SetCycleType(fHi - fLo < 50.0f ? NiTimeController::LOOP : NiTimeController::CLAMP);
        m_spCtlr->SetTarget(m_spSystem);
    }
    // The number of particles the update at fTime emits, and their ages.
    unsigned int Step(float fTime, std::vector<float>* pkAges = nullptr)
    {
        NiPSysData* pkData = m_spSystem->GetPSysData();
        const unsigned short usBefore = pkData->GetNumParticles();
        m_spCtlr->Update(fTime);
        // New particles enter the count only at the resolve. No particle is removed between steps,
        // so there is no gap to fill and the new ones lie from usBefore on in the order of their
        // emission.
        pkData->ResolveAddedParticles();
        for (unsigned int i = usBefore; pkAges && i < pkData->GetNumParticles(); i++)
            pkAges->push_back(pkData->GetParticleInfo()[i].m_fAge);
        return pkData->GetNumParticles() - usBefore;
    }
};

TEST(EmitterCtlr, ConstantRatesCountFromAFixedWindowStart)
{
    struct Case
    {
        const char* m_pcName;
        float m_fRate;
        std::vector<float> m_kTimes;
        std::vector<unsigned int> m_kCounts;
    };
    // Each count is the difference of two truncated totals since the window start. At rate 10 the
    // totals at 0.25 and 0.5 are trunc(2.5) = 2 and trunc(5) = 5, hence 2 and then 3. At rate 3
    // the total stays below 1 until 0.4, where 1.2 gives the first particle; truncating each tenth
    // by itself would give 0 for ever.
    const Case akCases[] = {
        {"rate 10 at 0, 0.25, 0.5", 10.0f, {0.0f, 0.25f, 0.5f}, {0, 2, 3}},
        {"rate 3 in tenths", 3.0f, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f}, {0, 0, 0, 0, 1}},
        {"rate 0", 0.0f, {0.0f, 1.0f, 2.0f}, {0, 0, 0}},
        {"negative rate", -5.0f, {0.0f, 1.0f}, {0, 0}},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        EmitterCtlrRig kRig(new NiFloatInterpolator(c.m_fRate), new NiBoolInterpolator(true));
        for (size_t i = 0; i < c.m_kTimes.size(); i++)
            EXPECT_EQ(kRig.Step(c.m_kTimes[i]), c.m_kCounts[i]) << "at " << c.m_kTimes[i];
    }
    EmitterCtlrRig kRig(new NiFloatInterpolator(10.0f), new NiBoolInterpolator(true));
    std::vector<float> kAges;
    kRig.Step(0.0f);
    kRig.Step(0.25f, &kAges);
    ASSERT_EQ(kAges.size(), 2u);
    // At rate 10 the particles are due at 0.1 and 0.2. Seen from 0.25 they are 0.15 and 0.05 old,
    // the oldest first.
    EXPECT_NEAR(kAges[0], 0.15f, 1e-6f);
    EXPECT_NEAR(kAges[1], 0.05f, 1e-6f);
}

TEST(EmitterCtlr, HugeCountsAreClampedToTheFreeSlotsAndAClearedTimeEmitsNothing)
{
    EmitterCtlrRig kRig(new NiFloatInterpolator(1.0e6f), new NiBoolInterpolator(true), 0.0f, 100.0f, 50);
    EXPECT_EQ(kRig.Step(0.0f), 0u) << "the first update only records the time";
    EXPECT_EQ(kRig.Step(1.0f), 50u) << "a million due, fifty slots";
    EXPECT_EQ(kRig.Step(2.0f), 0u);

    // Stopped, the controller forgets its time: the next update records and emits nothing.
    EmitterCtlrRig kStop(new NiFloatInterpolator(10.0f), new NiBoolInterpolator(true));
    kStop.Step(0.0f);
    EXPECT_EQ(kStop.Step(1.0f), 10u);
    kStop.m_spCtlr->Stop();
    kStop.m_spCtlr->Start(0.0f);
    // Had the time of 1 been kept, this step would emit ten particles for the second from 1 to 2.
    // It emits none but still records 2, so the next step counts from there.
    EXPECT_EQ(kStop.Step(2.0f), 0u);
    EXPECT_EQ(kStop.m_spCtlr->GetLastEmitScaledTime(), 2.0f);
    EXPECT_EQ(kStop.Step(3.0f), 10u);
}

TEST(EmitterCtlr, TheEmitterActiveWalkCoversItsFourCases)
{
    struct Case
    {
        const char* m_pcName;
        std::vector<float> m_kTimes;
        std::vector<unsigned int> m_kCounts;
    };
    // Rate 10; active over [1, 2) and [3, 4); the keys loop every 5.
    const Case akCases[] = {
        {"a whole span between updates", {0.5f, 2.5f}, {0, 10}},
        {"into a span", {0.5f, 1.5f}, {0, 5}},
        {"across two spans", {0.5f, 4.5f}, {0, 20}},
        // The rest of [3, 4) only: the walk stops at a span that ends after the wrapped time.
        {"wrapped past the loop end", {3.5f, 1.5f + 5.0f}, {0, 5}},
        {"wrapped from an inactive time", {4.5f, 1.5f + 5.0f}, {0, 5}},
    };
    // The first step of a case only records its time; the second does the walk. Into a span: [1,
    // 1.5) at rate 10 gives 5. Across two spans: 10 + 10 = 20. From 3.5, the time 6.5 wraps to 1.5
    // and the rest of the span, [3.5, 4), gives 5. From 4.5 no active time is left before the
    // wrap, and [1, 1.5) gives 5.
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        EmitterCtlrRig kRig(
            new NiFloatInterpolator(10.0f),
            ActiveKeys({{0.0f, false}, {1.0f, true}, {2.0f, false}, {3.0f, true}, {4.0f, false}, {5.0f, false}}), 0.0f,
            5.0f);
        for (size_t i = 0; i < c.m_kTimes.size(); i++)
            EXPECT_EQ(kRig.Step(c.m_kTimes[i]), c.m_kCounts[i]) << "at " << c.m_kTimes[i];
    }
}

TEST(EmitterCtlr, ATrueLastKeyBeforeNowEndsTheWalk)
{
    // No false key closes the span that opens at 1, so now has to serve as its end. The limits are
    // the rate times the active time, 10 x (3 - 1) = 20 and then 10 x 1 = 10. They are upper
    // bounds; the main point is that the walk returns.
    EmitterCtlrRig kRig(new NiFloatInterpolator(10.0f), ActiveKeys({{0.0f, false}, {1.0f, true}}), 0.0f, 100.0f);
    EXPECT_EQ(kRig.Step(0.5f), 0u);
    // The span from the last key to now: one pass, then the walk ends.
    EXPECT_LE(kRig.Step(3.0f), 20u);
    EXPECT_LE(kRig.Step(4.0f), 10u);
}

TEST(EmitterCtlr, KeyedBirthRatesSampleTheMiddleOfEachInterval)
{
    // The rate climbs by 10 a second, so the sampling point shows in the count: over the first
    // second the start would give 0 and the end 10, while the middle gives 5.
    EmitterCtlrRig kRig(RateKeys({{0.0f, 0.0f}, {2.0f, 20.0f}}), new NiBoolInterpolator(true));
    kRig.Step(0.0f);
    // The rate at 0.5 is 5; the window starts at the first key: trunc(5 x 1) = 5.
    EXPECT_EQ(kRig.Step(1.0f), 5u);
    // Rate at 1.5 is 15: trunc(15 x 2) - trunc(15 x 1) = 15.
    EXPECT_EQ(kRig.Step(2.0f), 15u);
}

// Under a controller manager the interpolators are blends over the sequences that drive the
// controller; the highest-weighted sequence decides, at its own time. When another sequence
// takes over, that update only takes up the new sequence's state and emits nothing.
TEST(EmitterCtlr, ASequenceTakingOverEmitsNothingInItsFirstUpdate)
{
    NiBlendFloatInterpolator* pkRates = new NiBlendFloatInterpolator(true, 0.0f, 2);
    NiBlendBoolInterpolator* pkActive = new NiBlendBoolInterpolator(true, 0.0f, 2);
    const uint8_t aucRate[2] = {pkRates->AddInterpInfo(new NiFloatInterpolator(10.0f), 1.0f),
                                pkRates->AddInterpInfo(new NiFloatInterpolator(20.0f), 0.0f)};
    const uint8_t aucActive[2] = {pkActive->AddInterpInfo(new NiBoolInterpolator(true), 1.0f),
                                  pkActive->AddInterpInfo(new NiBoolInterpolator(true), 0.0f)};
    EmitterCtlrRig kRig(pkRates, pkActive);
    kRig.m_spCtlr->SetManagerControlled(true);
    // Gives one sequence the full weight in both blends, so that rate and active flag are decided
    // by the same sequence at the same time. The weights are normalized after both have changed
    // and before the controller is updated, as the choice of the leading sequence rests on them.
    auto Drive = [&](int iSequence, float fTime) {
        for (int i = 0; i < 2; i++)
        {
            const float fWeight = i == iSequence ? 1.0f : 0.0f;
            pkRates->SetWeight(fWeight, aucRate[i]);
            pkActive->SetWeight(fWeight, aucActive[i]);
            pkRates->SetTime(fTime, aucRate[i]);
            pkActive->SetTime(fTime, aucActive[i]);
        }
        pkRates->ComputeNormalizedWeights();
        pkActive->ComputeNormalizedWeights();
        return kRig.Step(fTime + 100.0f); // the controller's own time does not count
    };
    const struct
    {
        int m_iSequence;
        float m_fTime;
        unsigned int m_uiCount;
    } akSteps[] = {
        {0, 0.0f, 0},  // the first sequence takes over
        {0, 1.0f, 10}, // rate 10 over [0, 1]
        {1, 2.0f, 0},  // the second takes over at its time 2
        {1, 3.0f, 20}, // rate 20 over [2, 3]
        {0, 4.0f, 0},  // back to the first
        {0, 5.0f, 10},
    };
    // The steps build on each other and must run in this order. When the first sequence returns at
    // 4, its own last time was 1; counting on from there would emit 30 particles instead of none.
    for (const auto& k : akSteps)
        EXPECT_EQ(Drive(k.m_iSequence, k.m_fTime), k.m_uiCount) << "sequence " << k.m_iSequence << " at " << k.m_fTime;
}

TEST(EmitterCtlr, TheSystemResetsWhenItsLoopWraps)
{
    EmitterCtlrRig kRig(new NiFloatInterpolator(10.0f), new NiBoolInterpolator(true));
    NiPSysResetOnLoopCtlrPtr spReset = new NiPSysResetOnLoopCtlr;
    spReset->SetBeginKeyTime(0.0f);
    spReset->SetEndKeyTime(2.0f);
    spReset->SetTarget(kRig.m_spSystem);
    (new NiPSysUpdateCtlr)->SetTarget(kRig.m_spSystem);
    kRig.m_spSystem->Update(0.0f);
    kRig.m_spSystem->Update(1.0f);
    kRig.m_spSystem->Update(1.9f);
    EXPECT_GT(kRig.m_spSystem->GetPSysData()->GetNumParticles(), 0u);
    // Without the reset about 20 particles would be live by now, at rate 10 since time 0. Emptied
    // first, the system holds just the few emitted around the wrap, hence the limit of 5.
    kRig.m_spSystem->Update(2.1f); // the loop wraps to 0.1
    EXPECT_LT(kRig.m_spSystem->GetPSysData()->GetNumParticles(), 5u) << "emptied before the new particles";
}

// A 10.1.0.103 emitter controller: base key-data link -1, name, then its emitter controller data.
TEST(EmitterCtlr, OldFilesTurnTheirControllerDataIntoTwoInterpolators)
{
    const uint32_t V = NI_STREAM_VERSION(10, 1, 0, 103);
    NifBytes kCtlr;
    kCtlr.U32(0).U32(0xFFFFFFFF).U16(0x4C).F32(1).F32(0).F32(0).F32(2).U32(0xFFFFFFFF);
    // The final 1 links to the second object of the file, the data record below, so the order of
    // the two in NifFileOf matters.
    kCtlr.U32(0xFFFFFFFF).Str("box").U32(1);
    NifBytes kData;
    kData.U32(0);
    kData.U32(2).U32(NiAnimationKey::INTERP_LINEAR).F32(0).F32(10).F32(2).F32(30); // birth rate
    kData.U32(2).F32(0).U8(1).F32(1.5f).U8(0);                                     // active, no type
    NiStream kLoad;
    NifBytes kFile = NifFileOf(V, {{"NiPSysEmitterCtlr", kCtlr}, {"NiPSysEmitterCtlrData", kData}});
    ASSERT_TRUE(kLoad.Load(kFile.Data(), kFile.Size())) << kLoad.GetLastErrorMessage();
    auto* pk = NiDynamicCast(NiPSysEmitterCtlr, kLoad.GetObjectAt(0));
    ASSERT_NE(pk, nullptr);
    auto* pkRate = NiDynamicCast(NiFloatInterpolator, pk->GetInterpolator(0));
    auto* pkActive = NiDynamicCast(NiBoolInterpolator, pk->GetInterpolator(1));
    ASSERT_NE(pkRate, nullptr);
    ASSERT_NE(pkActive, nullptr);
    EXPECT_EQ(pkRate->GetKeyCount(0), 2u);
    EXPECT_EQ(pkActive->GetKeyCount(0), 2u);
    // The file gives no type for the active keys, so the loader has to supply the step type
    // itself.
    EXPECT_EQ(pkActive->GetKeyType(0), NiAnimationKey::INTERP_STEP);
    float f = 0.0f;
    // Time 1 is halfway between the keys 10 at 0 and 30 at 2, so linear keys give 20.
    ASSERT_TRUE(pkRate->Update(1.0f, nullptr, f));
    EXPECT_FLOAT_EQ(f, 20.0f);
    EXPECT_EQ(pk->GetInterpolatorIndex("EmitterActive"), 1u);
    EXPECT_EQ(pk->GetInterpolatorIndex("Other"), 0xFFFFu);
}
} // namespace
