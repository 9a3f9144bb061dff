// The actor manager on a fixed 1/60 s clock with a recording callback object: the first
// target, blends that wait for their text-key pairs, morphs, cross-fades, chains with fixed
// and played-out intermediate animations, layers, callbacks for any sequence at their
// predicted times, transitions of no time, Reset and Clone.
#include "AnimationTestSupport.h"

#include "engine/animation/NiActorManager.h"
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using animtest::Bone;
using animtest::MakeSequence;
using animtest::MakeSkeleton;
using AM = NiActorManager;

constexpr float FRAME = 1.0f / 60.0f;
enum : uint32_t
{
    IDLE = 1,
    WALK = 2,
    RUN = 3,
    POSE = 4,
    ATTACK = 5,
    WAVE = 6
};

struct Event
{
    AM::EventType m_eType;
    uint32_t m_uiID;
    std::string m_kKey;
    float m_fCurrent;
    float m_fEvent;
};

class Recorder : public AM::CallbackObject
{
public:
    void AnimActivated(AM*, AM::SequenceID e, float fCur, float fEvt) override
    {
        m_kEvents.push_back({AM::ANIM_ACTIVATED, e, "", fCur, fEvt});
    }
    void AnimDeactivated(AM*, AM::SequenceID e, float fCur, float fEvt) override
    {
        m_kEvents.push_back({AM::ANIM_DEACTIVATED, e, "", fCur, fEvt});
    }
    void TextKeyEvent(AM*, AM::SequenceID e, const NiFixedString& kKey, const NiTextKeyMatch*, float fCur,
                      float fEvt) override
    {
        m_kEvents.push_back({AM::TEXT_KEY_EVENT, e, kKey.Exists() ? static_cast<const char*>(kKey) : "", fCur, fEvt});
    }
    void EndOfSequence(AM*, AM::SequenceID e, float fCur, float fEvt) override
    {
        m_kEvents.push_back({AM::END_OF_SEQUENCE, e, "", fCur, fEvt});
    }
    const Event* Find(AM::EventType eType, uint32_t uiID, size_t uiFrom = 0) const
    {
        for (size_t ui = uiFrom; ui < m_kEvents.size(); ui++)
            if (m_kEvents[ui].m_eType == eType && m_kEvents[ui].m_uiID == uiID)
                return &m_kEvents[ui];
        return nullptr;
    }
    std::vector<Event> m_kEvents;
};

std::vector<std::string>& ActorLog()
{
    static std::vector<std::string> s_kLines;
    return s_kLines;
}
void ActorLogCapture(OsLogLevel, const char* pcText)
{
    ActorLog().push_back(pcText);
}

class ActorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_spTool = new NiKFMTool;
        m_spTool->SetModelPath(NiFixedString("body.nif"));
        m_spTool->SetModelRoot(NiFixedString("root"));
        for (uint32_t ui : {IDLE, WALK, RUN, POSE, ATTACK, WAVE})
            m_spTool->AddSequence(ui, NiFixedString("body.kf"), 0);
        // Blend from idle at its "step" key into walk's "foot" frame.
        m_spTool->AddTransition(IDLE, WALK, NiKFMTool::TYPE_BLEND, 0.25f);
        m_spTool->AddTextKeyPair(IDLE, WALK, NiFixedString("step"), NiFixedString("foot"));
        m_spTool->AddTransition(WALK, RUN, NiKFMTool::TYPE_MORPH, 0.5f);
        m_spTool->AddTransition(RUN, IDLE, NiKFMTool::TYPE_CROSSFADE, 0.3f);
        m_spTool->AddTransition(IDLE, RUN, NiKFMTool::TYPE_BLEND, 0.0f);
        m_spTool->AddTransition(WALK, IDLE, NiKFMTool::TYPE_BLEND, 0.1f);
        m_spTool->AddTransition(WALK, ATTACK, NiKFMTool::TYPE_BLEND, 0.2f);
        m_spTool->AddTransition(IDLE, ATTACK, NiKFMTool::TYPE_CHAIN, 0.0f);
        m_spTool->AddIntermediateAnim(IDLE, ATTACK, WALK, 2.0f);
        m_spTool->AddTransition(ATTACK, IDLE, NiKFMTool::TYPE_CHAIN, 0.0f);
        m_spTool->AddIntermediateAnim(ATTACK, IDLE, WALK, -1.0f);
        m_spTool->AddTransition(ATTACK, WALK, NiKFMTool::TYPE_BLEND, 0.1f);
        m_spTool->AddTransition(ATTACK, RUN, NiKFMTool::TYPE_BLEND, 0.2f);
        m_spTool->AddTextKeyPair(ATTACK, RUN, NiFixedString("hit"), NiFixedString("start"));

        m_spActor = NiActorManager::Create(m_spTool, nullptr, false, false);
        ASSERT_TRUE(m_spActor);
        m_spRoot = MakeSkeleton("root", {"hip", "knee"});
        ASSERT_TRUE(m_spActor->ReplaceSceneRoot(m_spRoot));
        using K = animtest::TextKeyDef;
        Add(IDLE, MakeSequence("idle", 0, 2, NiTimeController::LOOP, {K{0, "start"}, {0.5f, "step"}, {2, "end"}},
                               {"hip", "knee"}, 1));
        Add(WALK, MakeSequence("walk", 0, 1, NiTimeController::LOOP,
                               {K{0, "start"}, {0, "morph:l"}, {0.25f, "foot"}, {0.5f, "morph:r"}, {1, "end"}},
                               {"hip", "knee"}, 2));
        Add(RUN, MakeSequence("run", 0, 1, NiTimeController::LOOP,
                              {K{0, "start"}, {0, "morph:l"}, {0.5f, "morph:r"}, {1, "end"}}, {"hip", "knee"}, 3));
        Add(POSE, MakeSequence("pose", 0, 1, NiTimeController::CLAMP, {K{0, "start"}, {1, "end"}}, {"hip"}, 4));
        Add(ATTACK, MakeSequence("attack", 0, 1.5f, NiTimeController::CLAMP,
                                 {K{0, "start"}, {0.7f, "hit"}, {1.5f, "end"}}, {"hip", "knee"}, 5));
        Add(WAVE, MakeSequence("wave", 0, 1, NiTimeController::LOOP, {K{0, "start"}, {1, "end"}}, {"knee"}, 6));
        m_spActor->SetCallbackObject(&m_kRecorder);
    }
    void TearDown() override { OsSetLogCapture(nullptr); }

    void Add(uint32_t uiID, NiControllerSequence* pkSequence) { ASSERT_TRUE(m_spActor->AddSequence(uiID, pkSequence)); }
    // Frames of 1/60 s up to and including the last frame at or before fUntil.
    void RunUntil(float fUntil)
    {
        while (m_iFrame * FRAME <= fUntil + 1e-6f)
            Step();
    }
    void Step()
    {
        float fTime = m_iFrame * FRAME;
        m_spActor->Update(fTime);
        m_spRoot->Update(fTime);
        m_iFrame++;
    }
    float Now() const { return (m_iFrame - 1) * FRAME; }
    float HipY() { return Bone(m_spRoot, "hip")->GetTranslate().y; }

    NiKFMToolPtr m_spTool;
    NiActorManagerPtr m_spActor;
    NiNodePtr m_spRoot;
    Recorder m_kRecorder;
    int m_iFrame = 0;
};

TEST_F(ActorFixture, TheFirstTargetStartsAtOnce)
{
    ASSERT_TRUE(m_spActor->RegisterCallback(AM::ANIM_ACTIVATED, IDLE));
    EXPECT_FALSE(m_spActor->SetTargetAnimation(99));
    EXPECT_EQ(m_spActor->GetTargetAnimation(), AM::INVALID_SEQUENCE_ID);
    ASSERT_TRUE(m_spActor->SetTargetAnimation(IDLE));
    RunUntil(0.5f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(IDLE));
    ASSERT_EQ(m_kRecorder.m_kEvents.size(), 1u);
    EXPECT_EQ(m_kRecorder.m_kEvents[0].m_fCurrent, 0.0f);
    EXPECT_EQ(m_kRecorder.m_kEvents[0].m_fEvent, 0.0f);
    EXPECT_NEAR(HipY(), 1.0f, 1e-5f);
    EXPECT_NEAR(Bone(m_spRoot, "hip")->GetTranslate().x, 0.5f, 1e-4f);

    // No animation: the deactivation is told at once and the sequence stops.
    ASSERT_TRUE(m_spActor->RegisterCallback(AM::ANIM_DEACTIVATED, IDLE));
    ASSERT_TRUE(m_spActor->SetTargetAnimation(AM::INVALID_SEQUENCE_ID));
    Step();
    EXPECT_EQ(m_spActor->GetCurAnimation(), AM::INVALID_SEQUENCE_ID);
    const Event* pk = m_kRecorder.Find(AM::ANIM_DEACTIVATED, IDLE);
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->m_fCurrent, pk->m_fEvent);
    EXPECT_EQ(m_spActor->GetSequence(IDLE)->GetState(), NiControllerSequence::INACTIVE);
}

TEST_F(ActorFixture, ABlendWaitsForItsStartKeyAndStartsAtTheTargetKey)
{
    m_spActor->RegisterCallback(AM::ANIM_ACTIVATED, WALK);
    m_spActor->RegisterCallback(AM::ANIM_DEACTIVATED, IDLE);
    m_spActor->RegisterCallback(AM::TEXT_KEY_EVENT, WALK, new NiTextKeyMatch(NiFixedString("foot")));
    m_spActor->SetTargetAnimation(IDLE);
    RunUntil(0.1f);
    m_spActor->SetTargetAnimation(WALK);
    RunUntil(0.45f);
    EXPECT_EQ(m_spActor->GetTransitionState(), AM::BLENDING);
    EXPECT_NEAR(HipY(), 1.0f, 1e-5f); // still waiting for idle's "step" at 0.5 s

    RunUntil(1.0f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(WALK));
    const Event* pkOff = m_kRecorder.Find(AM::ANIM_DEACTIVATED, IDLE);
    ASSERT_NE(pkOff, nullptr);
    EXPECT_NEAR(pkOff->m_fEvent, 0.5f, 1e-4f);
    const Event* pkOn = m_kRecorder.Find(AM::ANIM_ACTIVATED, WALK);
    ASSERT_NE(pkOn, nullptr);
    EXPECT_NEAR(pkOn->m_fEvent, 0.75f, 1e-4f);
    EXPECT_GE(pkOn->m_fCurrent, pkOn->m_fEvent);
    EXPECT_LT(pkOn->m_fCurrent, pkOn->m_fEvent + FRAME + 1e-4f);
    // Walk came in at its "foot" frame (0.25) when the blend ended at 0.75 s.
    EXPECT_NEAR(m_spActor->GetSequence(WALK)->GetCurrentTime(), 0.25f + (Now() - 0.75f), 2 * FRAME);
    EXPECT_NEAR(HipY(), 2.0f, 1e-5f);

    // Walk came in on its "foot" key, which then comes round once a cycle.
    RunUntil(1.8f);
    const Event* pkFoot = m_kRecorder.Find(AM::TEXT_KEY_EVENT, WALK);
    ASSERT_NE(pkFoot, nullptr);
    EXPECT_EQ(pkFoot->m_kKey, "foot");
    EXPECT_NEAR(pkFoot->m_fEvent, 0.75f, 1e-4f);
    const Event* pkNext =
        m_kRecorder.Find(AM::TEXT_KEY_EVENT, WALK, static_cast<size_t>(pkFoot - &m_kRecorder.m_kEvents[0]) + 1);
    ASSERT_NE(pkNext, nullptr);
    EXPECT_NEAR(pkNext->m_fEvent, 1.75f, 2 * FRAME);
}

TEST_F(ActorFixture, MorphAndCrossFade)
{
    m_spActor->SetTargetAnimation(WALK);
    RunUntil(0.2f);
    m_spActor->SetTargetAnimation(RUN);
    Step();
    EXPECT_EQ(m_spActor->GetTransitionState(), AM::MORPHING);
    EXPECT_EQ(m_spActor->GetNextAnimation(), static_cast<uint32_t>(RUN));
    RunUntil(0.45f);
    float fMix = HipY();
    EXPECT_GT(fMix, 2.0f);
    EXPECT_LT(fMix, 3.0f);
    RunUntil(0.8f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(RUN));
    EXPECT_EQ(m_spActor->GetSequence(WALK)->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_NEAR(HipY(), 3.0f, 1e-5f);

    m_spActor->SetTargetAnimation(IDLE);
    Step();
    EXPECT_EQ(m_spActor->GetTransitionState(), AM::CROSSFADING);
    RunUntil(Now() + 0.4f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(IDLE));
    EXPECT_NEAR(HipY(), 1.0f, 1e-5f);
    // Idle started over with the fade.
    EXPECT_LT(m_spActor->GetSequence(IDLE)->GetCurrentTime(), 0.5f);
}

TEST_F(ActorFixture, AChainPlaysItsIntermediateForTwoSecondsAndNewTargetsWait)
{
    m_spActor->RegisterCallback(AM::ANIM_ACTIVATED, ATTACK);
    m_spActor->SetTargetAnimation(IDLE);
    RunUntil(0.0f);
    m_spActor->SetTargetAnimation(ATTACK);
    Step();
    EXPECT_EQ(m_spActor->GetNextAnimation(), static_cast<uint32_t>(WALK));
    RunUntil(1.0f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(WALK));
    // While the chain runs the target is not looked at.
    m_spActor->SetTargetAnimation(RUN);
    RunUntil(2.5f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(WALK));
    EXPECT_EQ(m_spActor->GetTransitionState(), AM::NO_TRANSITION);
    // The idle -> walk blend waited for "step" (0.5 s) and took 0.25 s; walk then plays 2.0 s
    // and the walk -> attack blend takes 0.2 s.
    RunUntil(2.9f);
    EXPECT_EQ(m_spActor->GetNextAnimation(), static_cast<uint32_t>(ATTACK));
    RunUntil(3.05f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(ATTACK));
    const Event* pk = m_kRecorder.Find(AM::ANIM_ACTIVATED, ATTACK);
    ASSERT_NE(pk, nullptr);
    EXPECT_NEAR(pk->m_fEvent, 0.75f + 2.0f + 0.2f, 2 * FRAME);
    // Then the waiting target is taken up.
    RunUntil(4.0f);
    EXPECT_NE(m_spActor->GetCurAnimation(), static_cast<uint32_t>(ATTACK));
}

TEST_F(ActorFixture, AnIntermediateOfMinusOneHandsOverJustBeforeItsEnd)
{
    m_spActor->SetTargetAnimation(ATTACK);
    RunUntil(0.0f);
    m_spActor->SetTargetAnimation(IDLE);
    Step(); // attack -> walk, 0.1 s
    RunUntil(0.2f);
    ASSERT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(WALK));
    float fWalkStart = m_spActor->GetSequence(WALK)->GetLastTime();
    (void)fWalkStart;
    // Walk's "end" comes 1.0 s after it came in at frame 0; the next step starts 0.0333 s before.
    float fHandOver = -1.0f;
    while (Now() < 2.0f)
    {
        Step();
        if (m_spActor->GetNextAnimation() == IDLE && fHandOver < 0)
            fHandOver = Now();
    }
    ASSERT_GT(fHandOver, 0.0f);
    EXPECT_NEAR(fHandOver, 0.1f + 1.0f - 0.0333f, 3 * FRAME);
}

TEST_F(ActorFixture, LayersBesideTheTarget)
{
    m_spActor->RegisterCallback(AM::ANIM_ACTIVATED, WAVE);
    m_spActor->RegisterCallback(AM::ANIM_DEACTIVATED, WAVE);
    m_spActor->SetTargetAnimation(IDLE);
    RunUntil(0.1f);
    EXPECT_FALSE(m_spActor->ActivateSequence(99));
    EXPECT_FALSE(m_spActor->ActivateSequence(WAVE, 5, true, 1.0f, 0.0f, 99));
    ASSERT_TRUE(m_spActor->ActivateSequence(WAVE, 5, true, 1.0f, 0.0f));
    ASSERT_EQ(m_spActor->GetExtraSequences().size(), 1u);
    const Event* pkOn = m_kRecorder.Find(AM::ANIM_ACTIVATED, WAVE);
    ASSERT_NE(pkOn, nullptr);
    EXPECT_EQ(pkOn->m_fCurrent, pkOn->m_fEvent);
    RunUntil(0.3f);
    // The higher priority layer drives the knee; idle keeps the hip.
    EXPECT_NEAR(Bone(m_spRoot, "knee")->GetTranslate().y, 6.0f, 1e-5f);
    EXPECT_NEAR(HipY(), 1.0f, 1e-5f);

    // Ease out over 0.5 s: refused again while easing, told at its end.
    ASSERT_TRUE(m_spActor->DeactivateSequence(WAVE, 0.5f));
    EXPECT_FALSE(m_spActor->DeactivateSequence(WAVE, 0.5f));
    RunUntil(1.0f);
    const Event* pkOff = m_kRecorder.Find(AM::ANIM_DEACTIVATED, WAVE);
    ASSERT_NE(pkOff, nullptr);
    EXPECT_NEAR(pkOff->m_fEvent, 0.3f + 0.5f, 2 * FRAME);
    EXPECT_EQ(m_spActor->GetSequence(WAVE)->GetState(), NiControllerSequence::INACTIVE);
    EXPECT_NEAR(Bone(m_spRoot, "knee")->GetTranslate().y, 1.0f, 1e-5f);
    // The next rebuild of the timeline drops the finished layer.
    m_spActor->RegisterCallback(AM::END_OF_SEQUENCE, IDLE);
    Step();
    EXPECT_TRUE(m_spActor->GetExtraSequences().empty());
}

TEST_F(ActorFixture, CallbacksForAnySequenceAtTheirPredictedTimes)
{
    m_spActor->RegisterCallback(AM::ANIM_ACTIVATED, AM::ANY_SEQUENCE_ID);
    m_spActor->RegisterCallback(AM::END_OF_SEQUENCE, AM::ANY_SEQUENCE_ID);
    EXPECT_FALSE(m_spActor->RegisterCallback(AM::TEXT_KEY_EVENT, AM::ANY_SEQUENCE_ID, nullptr));
    m_spActor->SetTargetAnimation(WALK);
    RunUntil(0.2f);
    m_spActor->SetTargetAnimation(IDLE); // walk -> idle blend of 0.1 s
    RunUntil(2.5f);
    const Event* pkWalk = m_kRecorder.Find(AM::ANIM_ACTIVATED, WALK);
    ASSERT_NE(pkWalk, nullptr);
    EXPECT_EQ(pkWalk->m_fEvent, 0.0f);
    const Event* pkIdle = m_kRecorder.Find(AM::ANIM_ACTIVATED, IDLE);
    ASSERT_NE(pkIdle, nullptr);
    EXPECT_NEAR(pkIdle->m_fEvent, 0.2f + FRAME + 0.1f, 2 * FRAME);
    EXPECT_GE(pkIdle->m_fCurrent + 1e-6f, pkIdle->m_fEvent);
    // Idle came in at its "start" and plays 2 s to its "end".
    const Event* pkEnd = m_kRecorder.Find(AM::END_OF_SEQUENCE, IDLE);
    ASSERT_NE(pkEnd, nullptr);
    EXPECT_NEAR(pkEnd->m_fEvent, pkIdle->m_fEvent + 2.0f, 3 * FRAME);
    for (const Event& k : m_kRecorder.m_kEvents)
    {
        EXPECT_GE(k.m_fCurrent + 1e-5f, k.m_fEvent) << k.m_uiID;
        EXPECT_LT(k.m_fCurrent, k.m_fEvent + FRAME + 1e-4f) << k.m_uiID;
    }

    m_spActor->UnregisterCallback(AM::END_OF_SEQUENCE, AM::ANY_SEQUENCE_ID);
    m_spActor->UnregisterCallback(AM::ANIM_ACTIVATED, AM::ANY_SEQUENCE_ID);
    EXPECT_EQ(m_spActor->GetTimelineSize(), 0u);
}

// The update passes over the timeline while the time kept of its first entry lies ahead: each change
// that brings an entry before the one kept (a callback registered, one taken away and made again, a
// layer's end, a reset, an event handled with another behind it) must move that time, or the event
// comes late. The clock runs half a frame off the keys' times, so that no event falls on an update.
TEST_F(ActorFixture, EveryChangeOfTheTimelineMovesTheTimeOfItsFirstEvent)
{
    auto RunTo = [this](float fUntil) {
        for (float fTime; (fTime = (m_iFrame + 0.5f) * FRAME) <= fUntil; m_iFrame++)
        {
            m_spActor->Update(fTime);
            m_spRoot->Update(fTime);
            EXPECT_EQ(m_spActor->GetNextEventTime() == FLT_MAX, m_spActor->GetTimelineSize() == 0u) << fTime;
        }
    };
    NiTextKeyMatchPtr spStep = new NiTextKeyMatch(NiFixedString("step"));
    m_spActor->RegisterCallback(AM::END_OF_SEQUENCE, IDLE);
    m_spActor->SetTargetAnimation(IDLE); // idle loops 2 s: "step" at 0.5 of each loop, its end at 2
    RunTo(0.3f);
    EXPECT_EQ(m_kRecorder.m_kEvents.size(), 0u);
    m_spActor->RegisterCallback(AM::TEXT_KEY_EVENT, IDLE, spStep); // before the end kept first
    RunTo(1.0f);
    m_spActor->UnregisterCallback(AM::TEXT_KEY_EVENT, IDLE, spStep);
    m_spActor->RegisterCallback(AM::ANIM_DEACTIVATED, WAVE);
    m_spActor->ActivateSequence(WAVE, 2, true);
    RunTo(1.2f);
    m_spActor->RegisterCallback(AM::TEXT_KEY_EVENT, IDLE, spStep);
    m_spActor->DeactivateSequence(WAVE, 0.25f); // its end before the idle's
    RunTo(3.0f);
    m_spActor->Reset();
    const float fRestart = (m_iFrame + 0.5f) * FRAME;
    m_spActor->SetTargetAnimation(IDLE);
    RunTo(5.7f);

    struct Expected
    {
        AM::EventType m_eType;
        uint32_t m_uiID;
        float m_fEvent;
    };
    const Expected akExpected[] = {
        {AM::TEXT_KEY_EVENT, IDLE, 0.5f},
        {AM::ANIM_DEACTIVATED, WAVE, 1.2f + 0.25f},
        {AM::END_OF_SEQUENCE, IDLE, 2.0f},
        {AM::TEXT_KEY_EVENT, IDLE, 2.5f},
        {AM::TEXT_KEY_EVENT, IDLE, fRestart + 0.5f},
        {AM::END_OF_SEQUENCE, IDLE, fRestart + 2.0f},
        {AM::TEXT_KEY_EVENT, IDLE, fRestart + 2.5f},
    };
    // A key whose callback was registered again is reported once more at the update after it, with
    // the same time (as the manager has always done); only its first report is compared.
    std::vector<Event> kFirst;
    for (const Event& kEvent : m_kRecorder.m_kEvents)
        if (kFirst.empty() || kFirst.back().m_eType != kEvent.m_eType || kFirst.back().m_uiID != kEvent.m_uiID ||
            kFirst.back().m_fEvent != kEvent.m_fEvent)
            kFirst.push_back(kEvent);
    ASSERT_EQ(kFirst.size(), std::size(akExpected));
    for (size_t ui = 0; ui < std::size(akExpected); ui++)
    {
        const Event& kEvent = kFirst[ui];
        EXPECT_EQ(kEvent.m_eType, akExpected[ui].m_eType) << ui;
        EXPECT_EQ(kEvent.m_uiID, akExpected[ui].m_uiID) << ui;
        EXPECT_NEAR(kEvent.m_fEvent, akExpected[ui].m_fEvent, FRAME) << ui;
        // Reported at the first update at or after its time.
        EXPECT_GE(kEvent.m_fCurrent + 1e-5f, kEvent.m_fEvent) << ui;
        EXPECT_LT(kEvent.m_fCurrent, kEvent.m_fEvent + FRAME + 1e-4f) << ui;
    }
}

// A callback on any sequence reports what the same callback on each sequence by its id reports:
// the chain's intermediate animation, the target after it and a layer that eases in and out.
TEST_F(ActorFixture, CallbacksForAnySequenceMatchCallbacksByIdThroughAChainAndALayer)
{
    NiActorManagerPtr spById = m_spActor->Clone();
    ASSERT_TRUE(spById);
    Recorder kById;
    spById->SetCallbackObject(&kById);
    const AM::EventType aeTypes[] = {AM::ANIM_ACTIVATED, AM::ANIM_DEACTIVATED, AM::END_OF_SEQUENCE};
    for (AM::EventType eType : aeTypes)
    {
        ASSERT_TRUE(m_spActor->RegisterCallback(eType, AM::ANY_SEQUENCE_ID));
        for (uint32_t ui : {IDLE, WALK, RUN, POSE, ATTACK, WAVE})
            ASSERT_TRUE(spById->RegisterCallback(eType, ui));
    }
    struct Run
    {
        AM* m_pkActor;
        NiAVObject* m_pkRoot;
    };
    const Run akRuns[] = {{m_spActor, m_spRoot}, {spById, spById->GetNIFRoot()}};
    for (int iFrame = 0; iFrame * FRAME <= 8.0f; iFrame++)
    {
        const float fTime = iFrame * FRAME;
        for (const Run& kRun : akRuns)
        {
            if (iFrame == 0)
                kRun.m_pkActor->SetTargetAnimation(IDLE);
            else if (iFrame == 1)
                ASSERT_TRUE(kRun.m_pkActor->ActivateSequence(WAVE, 5, true, 1.0f, 0.25f));
            else if (iFrame == 60)
                ASSERT_TRUE(kRun.m_pkActor->DeactivateSequence(WAVE, 0.5f));
            else if (iFrame == 150)
                kRun.m_pkActor->SetTargetAnimation(ATTACK); // idle -> attack through walk
            else if (iFrame == 300)
                kRun.m_pkActor->SetTargetAnimation(IDLE); // attack -> idle through walk
            kRun.m_pkActor->Update(fTime);
            kRun.m_pkRoot->Update(fTime);
        }
    }
    auto Sorted = [](std::vector<Event> kEvents) {
        std::sort(kEvents.begin(), kEvents.end(), [](const Event& a, const Event& b) {
            return std::tie(a.m_fCurrent, a.m_uiID, a.m_eType) < std::tie(b.m_fCurrent, b.m_uiID, b.m_eType);
        });
        return kEvents;
    };
    const std::vector<Event> kAny = Sorted(m_kRecorder.m_kEvents);
    const std::vector<Event> kEach = Sorted(kById.m_kEvents);
    // The run passes every kind of event: the chain's walk and attack come in, the layer eases
    // in and out, idle's end comes round.
    for (const auto& [eType, uiID] : {std::pair{AM::ANIM_ACTIVATED, WALK},
                                      {AM::ANIM_ACTIVATED, ATTACK},
                                      {AM::ANIM_DEACTIVATED, ATTACK},
                                      {AM::ANIM_ACTIVATED, WAVE},
                                      {AM::ANIM_DEACTIVATED, WAVE},
                                      {AM::END_OF_SEQUENCE, IDLE}})
        EXPECT_NE(kById.Find(eType, uiID), nullptr) << eType << " " << uiID;
    ASSERT_EQ(kAny.size(), kEach.size());
    for (size_t ui = 0; ui < kAny.size(); ui++)
    {
        EXPECT_EQ(kAny[ui].m_eType, kEach[ui].m_eType) << ui;
        EXPECT_EQ(kAny[ui].m_uiID, kEach[ui].m_uiID) << ui;
        EXPECT_EQ(kAny[ui].m_fCurrent, kEach[ui].m_fCurrent) << ui;
        EXPECT_EQ(kAny[ui].m_fEvent, kEach[ui].m_fEvent) << ui;
    }
}

// Callbacks on sequences that do not play wait in no timeline: each comes in with its clip and
// goes with it, as the target changes, a layer comes and goes, and every event of a key comes
// one cycle after the one before while its clip plays; the same keys on any sequence report
// the same events.
TEST_F(ActorFixture, TextKeyCallbacksFollowTheClipsThatPlay)
{
    NiActorManagerPtr spAny = m_spActor->Clone();
    ASSERT_TRUE(spAny);
    Recorder kAny;
    spAny->SetCallbackObject(&kAny);
    struct KeyOf
    {
        uint32_t m_uiID;
        const char* m_pcKey;
    };
    // Keys of every sequence, and one that no sequence holds.
    const KeyOf akKeys[] = {{IDLE, "step"}, {WALK, "foot"},  {RUN, "morph:r"},
                            {WAVE, "end"},  {ATTACK, "hit"}, {POSE, "none"}};
    for (const KeyOf& kKey : akKeys)
    {
        ASSERT_TRUE(m_spActor->RegisterCallback(AM::TEXT_KEY_EVENT, kKey.m_uiID,
                                                new NiTextKeyMatch(NiFixedString(kKey.m_pcKey))));
        ASSERT_TRUE(spAny->RegisterCallback(AM::TEXT_KEY_EVENT, AM::ANY_SEQUENCE_ID,
                                            new NiTextKeyMatch(NiFixedString(kKey.m_pcKey))));
    }
    struct Run
    {
        AM* m_pkActor;
        NiAVObject* m_pkRoot;
    };
    const Run akRuns[] = {{m_spActor, m_spRoot}, {spAny, spAny->GetNIFRoot()}};
    float fWalkIn = -1.0f, fRunIn = -1.0f;
    for (; m_iFrame * FRAME <= 9.0f; m_iFrame++)
    {
        const int iFrame = m_iFrame;
        const float fTime = iFrame * FRAME;
        for (const Run& kRun : akRuns)
        {
            if (iFrame == 0)
                kRun.m_pkActor->SetTargetAnimation(IDLE);
            else if (iFrame == 90)
                kRun.m_pkActor->SetTargetAnimation(WALK); // waits for idle's "step"
            else if (iFrame == 300)
                kRun.m_pkActor->SetTargetAnimation(RUN);
            else if (iFrame == 390)
            {
                ASSERT_TRUE(kRun.m_pkActor->ActivateSequence(WAVE, 5, true, 1.0f, 0.0f));
            }
            else if (iFrame == 480)
            {
                ASSERT_TRUE(kRun.m_pkActor->DeactivateSequence(WAVE, 0.0f));
            }
            kRun.m_pkActor->Update(fTime);
            kRun.m_pkRoot->Update(fTime);
        }
        if (fWalkIn < 0.0f && m_spActor->GetCurAnimation() == WALK)
            fWalkIn = fTime;
        if (fRunIn < 0.0f && m_spActor->GetCurAnimation() == RUN)
            fRunIn = fTime;
    }
    ASSERT_GT(fWalkIn, 1.5f);
    ASSERT_GT(fRunIn, 5.0f);
    // While each clip plays: from when it comes in (a blend reports its destination's keys from
    // its start) to when the next one is current.
    struct Span
    {
        uint32_t m_uiID;
        const char* m_pcKey;
        float m_fFrom;
        float m_fTo;
        unsigned int m_uiAtLeast;
    };
    const Span akSpans[] = {{IDLE, "step", 0.0f, fWalkIn, 2},
                            {WALK, "foot", fWalkIn - 0.5f, fRunIn, 2},
                            {RUN, "morph:r", 5.0f, 9.0f, 3},
                            {WAVE, "end", 6.5f, 8.0f + FRAME, 1}};
    for (const Span& kSpan : akSpans)
    {
        std::vector<float> kTimes;
        for (const Event& kEvent : m_kRecorder.m_kEvents)
        {
            if (kEvent.m_uiID != kSpan.m_uiID)
                continue;
            EXPECT_EQ(kEvent.m_eType, AM::TEXT_KEY_EVENT);
            EXPECT_EQ(kEvent.m_kKey, kSpan.m_pcKey);
            EXPECT_GE(kEvent.m_fEvent, kSpan.m_fFrom) << kSpan.m_pcKey;
            EXPECT_LE(kEvent.m_fEvent, kSpan.m_fTo) << kSpan.m_pcKey;
            // A key that falls on a frame's time is predicted again at that time and reported
            // once more by the next frame, with the same event time.
            if (kTimes.empty() || kTimes.back() != kEvent.m_fEvent)
                kTimes.push_back(kEvent.m_fEvent);
        }
        EXPECT_GE(kTimes.size(), kSpan.m_uiAtLeast) << kSpan.m_pcKey;
        for (size_t ui = 1; ui < kTimes.size(); ui++)
            EXPECT_NEAR(kTimes[ui] - kTimes[ui - 1], kSpan.m_uiID == IDLE ? 2.0f : 1.0f, 2 * FRAME)
                << kSpan.m_pcKey << " " << ui;
    }
    EXPECT_EQ(m_kRecorder.Find(AM::TEXT_KEY_EVENT, ATTACK), nullptr);
    EXPECT_EQ(m_kRecorder.Find(AM::TEXT_KEY_EVENT, POSE), nullptr);
    // A key on any sequence is also reported from the other sequences that hold it: those of
    // the keys registered by id are the same events.
    std::vector<Event> kAnyOfIds;
    for (const Event& kEvent : kAny.m_kEvents)
        for (const KeyOf& kKey : akKeys)
            if (kEvent.m_uiID == kKey.m_uiID && kEvent.m_kKey == kKey.m_pcKey)
                kAnyOfIds.push_back(kEvent);
    ASSERT_EQ(m_kRecorder.m_kEvents.size(), kAnyOfIds.size());
    for (size_t ui = 0; ui < kAnyOfIds.size(); ui++)
    {
        EXPECT_EQ(m_kRecorder.m_kEvents[ui].m_uiID, kAnyOfIds[ui].m_uiID) << ui;
        EXPECT_EQ(m_kRecorder.m_kEvents[ui].m_kKey, kAnyOfIds[ui].m_kKey) << ui;
        EXPECT_EQ(m_kRecorder.m_kEvents[ui].m_fCurrent, kAnyOfIds[ui].m_fCurrent) << ui;
        EXPECT_EQ(m_kRecorder.m_kEvents[ui].m_fEvent, kAnyOfIds[ui].m_fEvent) << ui;
    }
    // Back in idle the timeline holds idle's key alone; a callback registered on idle comes in
    // at once, one on run, which no longer plays, does not.
    m_spActor->SetTargetAnimation(IDLE);
    for (int i = 0; i < 90; i++)
        Step();
    ASSERT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(IDLE));
    EXPECT_EQ(m_spActor->GetTimelineSize(), 1u);
    m_spActor->RegisterCallback(AM::END_OF_SEQUENCE, IDLE);
    m_spActor->RegisterCallback(AM::END_OF_SEQUENCE, RUN);
    Step();
    EXPECT_EQ(m_spActor->GetTimelineSize(), 2u);
}

TEST_F(ActorFixture, ATransitionOfNoTimeIsReportedOnceAndEndsAtTheNextUpdate)
{
    ActorLog().clear();
    OsSetLogCapture(ActorLogCapture);
    for (int iRound = 0; iRound < 2; iRound++)
    {
        m_spActor->SetTargetAnimation(IDLE);
        RunUntil(Now() + 0.3f);
        ASSERT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(IDLE)) << iRound;
        m_spActor->SetTargetAnimation(RUN);
        Step();
        EXPECT_EQ(m_spActor->GetTransitionState(), AM::BLENDING);
        Step();
        EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(RUN)) << iRound;
        RunUntil(Now() + 0.1f);
        EXPECT_NEAR(HipY(), 3.0f, 1e-5f);
        // Back to idle for the next round (run -> idle cross-fade).
        m_spActor->SetTargetAnimation(IDLE);
        RunUntil(Now() + 0.5f);
    }
    OsSetLogCapture(nullptr);
    unsigned int uiReports = 0;
    for (const std::string& k : ActorLog())
        uiReports += k.find("1 -> 3") != std::string::npos ? 1 : 0;
    EXPECT_EQ(uiReports, 1u);
}

TEST_F(ActorFixture, ABlendFromAClampedSourcePastEveryStartKeyStartsAtOnce)
{
    m_spActor->SetTargetAnimation(ATTACK);
    RunUntil(1.2f); // past "hit" at 0.7 and held near the end
    m_spActor->SetTargetAnimation(RUN);
    Step();
    EXPECT_EQ(m_spActor->GetNextAnimation(), static_cast<uint32_t>(RUN));
    RunUntil(Now() + 0.3f);
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(RUN));
    EXPECT_NEAR(HipY(), 3.0f, 1e-5f);
}

TEST_F(ActorFixture, ResetReturnsToTheStartingState)
{
    m_spActor->RegisterCallback(AM::ANIM_ACTIVATED, AM::ANY_SEQUENCE_ID);
    m_spActor->SetTargetAnimation(WALK);
    RunUntil(0.2f);
    m_spActor->ActivateSequence(WAVE, 2, true);
    m_spActor->SetTargetAnimation(RUN);
    Step();
    m_spActor->Reset();
    EXPECT_EQ(m_spActor->GetTargetAnimation(), AM::INVALID_SEQUENCE_ID);
    EXPECT_EQ(m_spActor->GetCurAnimation(), AM::INVALID_SEQUENCE_ID);
    EXPECT_EQ(m_spActor->GetNextAnimation(), AM::INVALID_SEQUENCE_ID);
    EXPECT_EQ(m_spActor->GetTransitionState(), AM::NO_TRANSITION);
    EXPECT_TRUE(m_spActor->GetExtraSequences().empty());
    EXPECT_EQ(m_spActor->GetTimelineSize(), 0u);
    for (uint32_t ui : {IDLE, WALK, RUN, POSE, ATTACK, WAVE})
        EXPECT_EQ(m_spActor->GetSequence(ui)->GetState(), NiControllerSequence::INACTIVE) << ui;
    // It starts again like a new one.
    m_kRecorder.m_kEvents.clear();
    m_spActor->SetTargetAnimation(IDLE);
    Step();
    EXPECT_EQ(m_spActor->GetCurAnimation(), static_cast<uint32_t>(IDLE));
    ASSERT_NE(m_kRecorder.Find(AM::ANIM_ACTIVATED, IDLE), nullptr);

    // Unloading the current sequence resets as well.
    m_spActor->UnloadSequence(IDLE);
    EXPECT_EQ(m_spActor->GetSequence(IDLE), nullptr);
    EXPECT_EQ(m_spActor->GetCurAnimation(), AM::INVALID_SEQUENCE_ID);
    EXPECT_FALSE(m_spActor->SetTargetAnimation(IDLE));
}

TEST_F(ActorFixture, ACloneAnimatesItsOwnModelWithTheSameRegistrations)
{
    m_spActor->RegisterCallback(AM::ANIM_ACTIVATED, WALK);
    NiActorManagerPtr spClone = m_spActor->Clone();
    ASSERT_TRUE(spClone);
    ASSERT_NE(spClone->GetNIFRoot(), m_spActor->GetNIFRoot());
    ASSERT_NE(spClone->GetControllerManager(), nullptr);
    EXPECT_NE(spClone->GetControllerManager(), m_spActor->GetControllerManager());
    EXPECT_EQ(spClone->GetKFMTool(), m_spActor->GetKFMTool());
    EXPECT_EQ(spClone->GetCallbackObject(), &m_kRecorder);
    for (uint32_t ui : {IDLE, WALK, RUN, POSE, ATTACK, WAVE})
    {
        ASSERT_NE(spClone->GetSequence(ui), nullptr) << ui;
        EXPECT_NE(spClone->GetSequence(ui), m_spActor->GetSequence(ui)) << ui;
    }

    NiAVObject* pkRoot = spClone->GetNIFRoot();
    ASSERT_TRUE(spClone->SetTargetAnimation(WALK));
    spClone->Update(0.0f);
    pkRoot->Update(0.0f);
    spClone->Update(0.5f);
    pkRoot->Update(0.5f);
    NiNode* pkNode = NiDynamicCast(NiNode, pkRoot);
    ASSERT_NE(pkNode, nullptr);
    EXPECT_NEAR(Bone(pkNode, "hip")->GetTranslate().y, 2.0f, 1e-5f);
    EXPECT_EQ(Bone(m_spRoot, "hip")->GetTranslate().y, 0.0f);
    const Event* pk = m_kRecorder.Find(AM::ANIM_ACTIVATED, WALK);
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(m_spActor->GetCurAnimation(), AM::INVALID_SEQUENCE_ID);
}
} // namespace
