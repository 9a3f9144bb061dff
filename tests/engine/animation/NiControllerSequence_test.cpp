// Controller sequences: the time computation (loop, clamp, exact end, frequency), the states
// and their callbacks, resuming a phase, blends holding their frames, "morph:" synchronisation
// and the string-palette form of older files.
#include "AnimationTestSupport.h"
#include "../main/NifTestSupport.h"

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiPropertyControllers.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiValueInterpolators.h"
#include "engine/main/NiStream.h"

#include "support/StreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using animtest::MakeSequence;
using State = NiControllerSequence::AnimState;

struct TimeCase
{
    const char* m_pcName;
    uint32_t m_uiCycle;
    float m_fFrequency;
    float m_fBegin, m_fEnd;
    float m_fElapsed;
    float m_fExpect;
};

TEST(ControllerSequence, TimeLoopsClampsAndShowsTheEndFrame)
{
    const TimeCase akCases[] = {
        {"loop wraps", NiTimeController::LOOP, 1, 0, 2, 2.5f, 0.5f},
        {"clamp holds the end", NiTimeController::CLAMP, 1, 0, 2, 2.5f, 2.0f},
        {"reverse clamps like clamp", NiTimeController::REVERSE, 1, 0, 2, 2.5f, 2.0f},
        {"exactly the end is the end frame", NiTimeController::LOOP, 1, 0, 2, 2.0f, 2.0f},
        {"two wraps", NiTimeController::LOOP, 1, 0, 2, 4.25f, 0.25f},
        {"frequency scales", NiTimeController::LOOP, 2, 0, 2, 1.25f, 0.5f},
        {"before a later begin wraps up", NiTimeController::LOOP, 1, 1, 3, 0.5f, 2.5f},
        {"no span stays at the begin", NiTimeController::LOOP, 1, 1, 1, 5.0f, 1.0f},
        {"clamp below the begin", NiTimeController::CLAMP, 1, 1, 3, 0.5f, 1.0f},
    };
    for (const TimeCase& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NiControllerSequencePtr sp = MakeSequence("s", k.m_fBegin, k.m_fEnd, k.m_uiCycle, {}, {});
        sp->SetFrequency(k.m_fFrequency);
        ASSERT_TRUE(sp->Activate(0, true, 1.0f, 0.0f, nullptr, false));
        sp->Update(10.0f, true);
        sp->Update(10.0f + k.m_fElapsed, true);
        EXPECT_FLOAT_EQ(sp->GetCurrentTime(), k.m_fExpect);
        // Asking without storing gives the same and leaves the stored time alone.
        EXPECT_FLOAT_EQ(sp->ComputeScaledTime(10.0f + k.m_fElapsed - 10.0f, false), k.m_fExpect);
        EXPECT_EQ(sp->GetLastTime(), k.m_fElapsed);
    }
}

class StateRecorder : public NiControllerSequence::CallbackObject
{
public:
    void ActivationChanged(NiControllerSequence*, State eState) override { m_kStates.push_back(eState); }
    std::vector<State> m_kStates;
};

TEST(ControllerSequence, StatesAndTheirCallbacks)
{
    struct Step
    {
        const char* m_pcName;
        int m_iAction;  // 0 activate, 1 deactivate, 2 update
        float m_fValue; // ease time or update time
        bool m_bTransition;
        bool m_bResult;
        State m_eState;
    };
    const Step akSteps[] = {
        {"deactivating an inactive sequence fails", 1, 0, false, false, NiControllerSequence::INACTIVE},
        {"ease in", 0, 1.0f, false, true, NiControllerSequence::EASINGIN},
        {"activating an active sequence fails", 0, 0, false, false, NiControllerSequence::EASINGIN},
        {"half way in", 2, 0.5f, false, true, NiControllerSequence::EASINGIN},
        {"the ease end", 2, 1.5f, false, true, NiControllerSequence::ANIMATING},
        {"ease out", 1, 1.0f, false, true, NiControllerSequence::EASINGOUT},
        {"out is counted from the next update", 2, 2.0f, false, true, NiControllerSequence::EASINGOUT},
        {"the ease-out end", 2, 3.0f, false, true, NiControllerSequence::INACTIVE},
        {"transition destination", 0, 1.0f, true, true, NiControllerSequence::TRANSDEST},
        {"destination reaches its end", 2, 4.0f, false, true, NiControllerSequence::TRANSDEST},
        {"destination done", 2, 5.0f, false, true, NiControllerSequence::ANIMATING},
        {"transition source", 1, 1.0f, true, true, NiControllerSequence::TRANSSOURCE},
        {"source begins counting", 2, 5.5f, false, true, NiControllerSequence::TRANSSOURCE},
        {"source done", 2, 6.5f, false, true, NiControllerSequence::INACTIVE},
        {"no ease animates at once", 0, 0.0f, false, true, NiControllerSequence::ANIMATING},
        {"stop at once", 1, 0.0f, false, true, NiControllerSequence::INACTIVE},
    };
    NiControllerSequencePtr sp = MakeSequence("s", 0, 2, NiTimeController::LOOP, {}, {});
    StateRecorder kRecorder;
    sp->GetActivationCallbacks().push_back(&kRecorder);
    std::vector<State> kExpectedCalls;
    State eLast = NiControllerSequence::INACTIVE;
    for (const Step& k : akSteps)
    {
        SCOPED_TRACE(k.m_pcName);
        bool bResult = true;
        if (k.m_iAction == 0)
            bResult = sp->Activate(0, true, 1.0f, k.m_fValue, nullptr, k.m_bTransition);
        else if (k.m_iAction == 1)
            bResult = sp->Deactivate(k.m_fValue, k.m_bTransition);
        else
            sp->Update(k.m_fValue, true);
        EXPECT_EQ(bResult, k.m_bResult);
        EXPECT_EQ(sp->GetState(), k.m_eState);
        if (k.m_eState != eLast)
            kExpectedCalls.push_back(k.m_eState);
        eLast = k.m_eState;
    }
    EXPECT_EQ(kRecorder.m_kStates, kExpectedCalls);
}

TEST(ControllerSequence, StoppedAndResumedWithoutStartOverKeepsThePhase)
{
    NiControllerSequencePtr sp = MakeSequence("s", 0, 2, NiTimeController::LOOP, {}, {});
    ASSERT_TRUE(sp->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    sp->Update(3.0f, true);
    sp->Update(3.7f, true);
    ASSERT_FLOAT_EQ(sp->GetCurrentTime(), 0.7f);
    ASSERT_TRUE(sp->Deactivate(0.0f, false));
    // Resumed three whole cycles later it stands where it would have stood playing on.
    ASSERT_TRUE(sp->Activate(0, false, 1.0f, 0.0f, nullptr, false));
    sp->Update(9.7f, true);
    EXPECT_NEAR(sp->GetCurrentTime(), 0.7f, 1e-5f);
    sp->Update(10.2f, true);
    EXPECT_NEAR(sp->GetCurrentTime(), 1.2f, 1e-5f);

    // With start over the sequence begins at 0 again.
    ASSERT_TRUE(sp->Deactivate(0.0f, false));
    ASSERT_TRUE(sp->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    sp->Update(20.7f, true);
    EXPECT_FLOAT_EQ(sp->GetCurrentTime(), 0.0f);
}

TEST(ControllerSequence, BlendSidesHoldTheirFramesAndTheDestinationPlaysOn)
{
    NiControllerSequencePtr spSource = MakeSequence("walk", 0, 2, NiTimeController::LOOP, {}, {});
    NiControllerSequencePtr spDest = MakeSequence("run", 0, 4, NiTimeController::LOOP, {}, {});
    ASSERT_TRUE(spSource->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    spSource->Update(1.0f, true);
    spSource->Update(1.4f, true);
    ASSERT_FLOAT_EQ(spSource->GetCurrentTime(), 0.4f);

    ASSERT_TRUE(spSource->StartBlend(spDest, 0.5f, 1.0f, 0, 1.0f, 1.0f, nullptr));
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::TRANSSOURCE);
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::TRANSDEST);
    for (float fTime : {1.4f, 1.6f, 1.8f})
    {
        spSource->Update(fTime, true);
        spDest->Update(fTime, true);
        EXPECT_FLOAT_EQ(spSource->GetCurrentTime(), 0.4f) << fTime;
        EXPECT_FLOAT_EQ(spDest->GetCurrentTime(), 1.0f) << fTime;
    }
    spSource->Update(1.9f, true);
    spDest->Update(1.9f, true);
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::ANIMATING);
    EXPECT_FLOAT_EQ(spDest->GetCurrentTime(), 1.0f);
    spDest->Update(2.4f, true);
    EXPECT_FLOAT_EQ(spDest->GetCurrentTime(), 1.5f);
}

TEST(ControllerSequence, ABlendOfNoDurationTakesATenThousandthOfASecond)
{
    NiControllerSequencePtr spSource = MakeSequence("a", 0, 2, NiTimeController::LOOP, {}, {});
    NiControllerSequencePtr spDest = MakeSequence("b", 0, 2, NiTimeController::LOOP, {}, {});
    ASSERT_TRUE(spSource->Activate(0, true, 1.0f, 0.0f, nullptr, false));
    spSource->Update(0.0f, true);
    ASSERT_TRUE(spSource->StartBlend(spDest, 0.0f, 0.0f, 0, 1.0f, 1.0f, nullptr));
    spDest->Update(5.0f, true);
    EXPECT_FLOAT_EQ(spDest->GetEaseEndTime(), 5.0001f);
    spDest->Update(5.001f, true);
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::ANIMATING);
}

TEST(ControllerSequence, SynchronisationNeedsTheSameMorphKeys)
{
    using K = animtest::TextKeyDef;
    struct Case
    {
        const char* m_pcName;
        std::vector<K> m_kThis;
        std::vector<K> m_kOther;
        bool m_bExpect;
    };
    const Case akCases[] = {
        {"same morph keys", {{0, "morph:l"}, {1, "morph:r"}}, {{0, "morph:r"}, {2, "morph:l"}, {1, "hit"}}, true},
        {"other lacks one of mine", {{0, "morph:l"}, {1, "morph:r"}}, {{0, "morph:l"}}, false},
        {"I lack one of the other's", {{0, "morph:l"}}, {{0, "morph:l"}, {1, "morph:r"}}, false},
        {"no morph keys at all", {{0, "start"}}, {{0, "start"}}, false},
        {"other has no text keys", {{0, "morph:l"}}, {}, false},
    };
    auto Make = [](const std::vector<K>& kKeys) {
        NiControllerSequencePtr sp = MakeSequence("s", 0, 2, NiTimeController::LOOP, {}, {});
        std::vector<NiTextKey> kTextKeys;
        for (const K& k : kKeys)
            kTextKeys.emplace_back(k.m_fTime, NiFixedString(k.m_pcText));
        if (!kTextKeys.empty())
            sp->SetTextKeys(new NiTextKeyExtraData(kTextKeys.data(), static_cast<unsigned int>(kTextKeys.size())));
        return sp;
    };
    for (const Case& k : akCases)
    {
        NiControllerSequencePtr spThis = Make(k.m_kThis);
        NiControllerSequencePtr spOther = Make(k.m_kOther);
        EXPECT_EQ(spThis->CanSyncTo(spOther), k.m_bExpect) << k.m_pcName;
        // A failed synchronisation leaves the sequence inactive.
        EXPECT_EQ(spThis->Activate(0, true, 1, 0, spOther, false), k.m_bExpect) << k.m_pcName;
    }
}

TEST(ControllerSequence, MorphFramesFollowTheSharedKeys)
{
    NiControllerSequencePtr spSource =
        MakeSequence("walk", 0, 2, NiTimeController::LOOP, {{0, "morph:l"}, {1, "morph:r"}}, {});
    NiControllerSequencePtr spDest =
        MakeSequence("run", 0, 4, NiTimeController::LOOP, {{0, "morph:l"}, {2, "morph:r"}}, {});
    struct Case
    {
        float m_fSourceTime;
        float m_fExpect;
    } akCases[] = {{0.5f, 1.0f}, {1.0f, 2.0f}, {1.5f, 3.0f}, {0.0f, 4.0f} /* the end frame of the cycle */};
    for (const Case& k : akCases)
        EXPECT_FLOAT_EQ(spDest->FindCorrespondingMorphFrame(spSource, k.m_fSourceTime), k.m_fExpect) << k.m_fSourceTime;

    // A source of no length whose only morph key sits at its begin gives no span to divide by.
    NiControllerSequencePtr spPoint = MakeSequence("pose", 0, 0, NiTimeController::LOOP, {{0, "morph:l"}}, {});
    float fFrame = spDest->FindCorrespondingMorphFrame(spPoint, 3.0f);
    EXPECT_TRUE(std::isfinite(fFrame));
    EXPECT_GE(fFrame, 0.0f);
    EXPECT_LE(fFrame, 4.0f);
}

TEST(ControllerSequence, AMorphOfNoTimeEndsAtItsFirstUpdate)
{
    using K = animtest::TextKeyDef;
    NiControllerSequencePtr spSource =
        MakeSequence("walk", 0, 2, NiTimeController::LOOP, {K{0, "morph:l"}, {1, "morph:r"}}, {});
    NiControllerSequencePtr spDest =
        MakeSequence("run", 0, 4, NiTimeController::LOOP, {K{0, "morph:l"}, {2, "morph:r"}}, {});
    // An earlier ease leaves its times behind.
    ASSERT_TRUE(spSource->Activate(0, true, 1, 5.0f, nullptr, false));
    spSource->Update(0.0f, true);
    spSource->Update(1.0f, true);
    ASSERT_TRUE(spSource->StartMorph(spDest, 0.0f, 0, 1, 1));
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::MORPHSOURCE);
    spSource->Update(1.5f, true);
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_EQ(spDest->GetState(), NiControllerSequence::ANIMATING);

    // The destination must be free.
    ASSERT_TRUE(spSource->Activate(0, true, 1, 0, nullptr, false));
    EXPECT_FALSE(spSource->StartMorph(spDest, 0.5f, 0, 1, 1));
    EXPECT_EQ(spSource->GetState(), NiControllerSequence::ANIMATING);
}

TEST(ControllerSequence, NextKeyTimesLoopOrClamp)
{
    NiControllerSequencePtr sp =
        MakeSequence("s", 0, 2, NiTimeController::LOOP, {{0.5f, "hit"}, {1.5f, "hit"}, {2.0f, "end"}}, {});
    ASSERT_TRUE(sp->Activate(0, true, 1, 0, nullptr, false));
    sp->Update(10.0f, true);
    EXPECT_FLOAT_EQ(sp->GetNextKeyTime(NiFixedString("hit"), 10.2f), 10.5f);
    EXPECT_FLOAT_EQ(sp->GetNextKeyTime(NiFixedString("hit"), 10.9f), 11.5f);
    EXPECT_FLOAT_EQ(sp->GetNextKeyTime(NiFixedString("hit"), 11.7f), 12.5f); // wraps to the next cycle
    EXPECT_EQ(sp->GetNextKeyTime(NiFixedString("none"), 10.0f), NiControllerSequence::INVALID_TIME);
    EXPECT_FLOAT_EQ(sp->GetKeyTime(NiFixedString("end")), 2.0f);
    sp->SetCycleType(NiTimeController::CLAMP);
    // Past every key of a clamped sequence the answer lies behind the asked time.
    EXPECT_LT(sp->GetNextKeyTime(NiFixedString("hit"), 11.7f), 11.7f);
}

// A 10.2.0.0 file: one sequence whose ID tags are offsets into a string palette.
NifBytes PaletteSequenceFile(const std::vector<uint32_t>& kOffsets, const std::string& kPalette, uint32_t uiUsed)
{
    NifBytes k;
    k.Header(NI_STREAM_VERSION(10, 2, 0, 0), 2);
    k.U16(2).Str("NiControllerSequence").Str("NiStringPalette");
    k.U16(0).U16(1);
    k.U32(0); // groups
    // The sequence.
    k.Str("walk").U32(1).U32(0);
    k.U32(0xFFFFFFFF).U32(0xFFFFFFFF); // interpolator, controller
    k.U32(1);                          // palette link of the tag, dropped
    for (uint32_t ui : kOffsets)
        k.U32(ui);
    k.F32(1.0f).U32(0xFFFFFFFF).U32(0).F32(1.0f); // weight, text keys, cycle, frequency
    k.F32(0.0f);                                  // phase, before 10.3.0.1
    k.F32(0.0f).F32(1.0f);                        // begin, end
    k.U32(0xFFFFFFFF).Str("Bip01");               // owner, accumulation root
    k.U32(1);                                     // the palette
    // The palette.
    k.U32(static_cast<uint32_t>(kPalette.size())).Raw(kPalette).U32(uiUsed);
    k.U32(1).U32(0);
    return k;
}

TEST(ControllerSequence, PaletteOffsetsMustNameTerminatedStringsInside)
{
    // Both names, each terminated, and the literal's own terminator: 29 bytes.
    const char acPalette[] = "Bip01\0NiTransformController\0";
    const std::string kPalette(acPalette, sizeof(acPalette));
    struct Case
    {
        const char* m_pcName;
        std::vector<uint32_t> m_kOffsets;
        uint32_t m_uiUsed;
        bool m_bLoads;
    } akCases[] = {
        {"offsets and none", {0, 0xFFFFFFFF, 6, 0xFFFFFFFF, 0xFFFFFFFF}, 29, true},
        {"beyond the palette", {0, 0xFFFFFFFF, 600, 0xFFFFFFFF, 0xFFFFFFFF}, 29, false},
        {"beyond the used part", {0, 0xFFFFFFFF, 6, 0xFFFFFFFF, 0xFFFFFFFF}, 6, false},
        {"unterminated in the used part", {0, 0xFFFFFFFF, 6, 0xFFFFFFFF, 0xFFFFFFFF}, 20, false},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.m_pcName);
        NifBytes kFile = PaletteSequenceFile(k.m_kOffsets, kPalette, k.m_uiUsed);
        NiStream kLoad;
        ASSERT_EQ(kLoad.Load(kFile.Data(), kFile.Size()), k.m_bLoads) << kLoad.GetLastErrorMessage();
        if (!k.m_bLoads)
            continue;
        auto* pkSequence = NiDynamicCast(NiControllerSequence, kLoad.GetObjectAt(0));
        ASSERT_NE(pkSequence, nullptr);
        const NiControllerSequence::IDTag* pkTag = pkSequence->GetIDTag(0);
        ASSERT_NE(pkTag, nullptr);
        EXPECT_STREQ(pkTag->m_kAVObjectName, "Bip01");
        EXPECT_FALSE(pkTag->m_kPropertyType.Exists());
        EXPECT_STREQ(pkTag->m_kCtlrType, "NiTransformController");
        EXPECT_STREQ(pkSequence->GetAccumRootName(), "Bip01");
    }
}

// A channel's controller names the object it drove by a plain pointer, which binding the sequence
// follows when it moves the controller onto the bound scene: an animation file whose channel's
// controller drives an object outside every scene of the file (one that dies with the stream) is
// refused. One in a scene of the file loads, and binds once the file's scene is kept as well, as
// the actor manager keeps a model's.
TEST(ControllerSequence, AChannelControllerDrivingAnObjectOutsideEverySceneIsRefused)
{
    for (const bool bInAScene : {true, false})
    {
        SCOPED_TRACE(bInAScene ? "in a scene of the file" : "held by nothing");
        NiNodePtr spDriven = animtest::MakeSkeleton("driven", {"hip"});
        NiNode* pkHip = NiDynamicCast(NiNode, animtest::Bone(spDriven, "hip"));
        NiPointer<NiVisController> spVisibility = new NiVisController;
        spVisibility->SetInterpolator(new NiBoolInterpolator(true));
        spVisibility->SetTarget(pkHip);
        NiControllerSequencePtr spSequence = new NiControllerSequence(NiFixedString("show"), 1, 1);
        ASSERT_TRUE(spSequence->AddInterpolatorsFromController("hip", spVisibility));
        spVisibility = nullptr;
        const std::string kBytes =
            bInAScene ? SavedStreamBytes({spSequence, spDriven}) : SavedStreamBytesWithStrays({spSequence}, {spDriven});
        ASSERT_FALSE(kBytes.empty());
        pkHip = nullptr;
        spDriven = nullptr;
        NiControllerSequencePtr spLoaded;
        NiObjectPtr spLoadedScene;
        {
            NiStream kLoad;
            EXPECT_EQ(LoadStreamBytes(kLoad, kBytes), bInAScene) << kLoad.GetLastErrorMessage();
            if (!bInAScene)
            {
                EXPECT_NE(std::string(kLoad.GetLastErrorMessage())
                              .find("a sequence channel's controller drives an object outside every scene"),
                          std::string::npos)
                    << kLoad.GetLastErrorMessage();
            }
            spLoaded = NiDynamicCast(NiControllerSequence, kLoad.GetObjectAt(0));
            spLoadedScene = kLoad.GetObjectAt(1);
        }
        if (!spLoaded)
            continue;
        // Bound to a model of its own, the channel's controller moves onto that model's hip.
        NiNodePtr spModel = animtest::MakeSkeleton("model", {"hip"});
        NiControllerManagerPtr spManager = new NiControllerManager(spModel, false);
        EXPECT_TRUE(spManager->AddSequence(spLoaded));
        NiAVObject* pkModelHip = animtest::Bone(spModel, "hip");
        ASSERT_NE(pkModelHip->GetControllers(), nullptr);
        EXPECT_EQ(pkModelHip->GetControllers()->GetTarget(), pkModelHip);
    }
}
} // namespace
