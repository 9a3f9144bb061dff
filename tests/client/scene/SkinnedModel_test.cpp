// The skinned model over an actor written by the animation generator (a riding animal: stand
// 1, walk 2, run 3), loaded on the real entity loader thread: queued and dropped messages, the
// target kept only when the actor takes it, restarts, locks, durations, callbacks and twist.
#include "SceneLoadTestSupport.h"
#include "SceneTestSupport.h"
#include "support/TempDir.h"

#include "client/objects/EntityMessages.h"
#include "client/render/RenderServices.h"
#include "client/scene/ShadowGeometry.h"
#include "client/scene/SkinnedModel.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "datagen/SampleAnimations.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerSequence.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace
{
constexpr float kSkinnedPi = 3.1415927f;

// Each test gets an actor set freshly written to a temporary folder and a model whose load has
// been requested but not applied. Tests either send messages in that state or call LoadAndApply
// first; what the model sends back is recorded by m_game.
class SkinnedModelTest : public SceneTest
{
protected:
    void SetUp() override
    {
        // The engine may already be running for the process. Remembering this lets TearDown shut
        // down only an engine that this fixture started.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiStartUpEngine();
        }
        SceneTest::SetUp();
        OsSetTimeSource(nullptr); // the loader runs on the real clock
        std::ifstream in(KESTRAVA_SOURCE_DIR "/data/animations/mov_batoo01.anim");
        std::stringstream text;
        text << in.rdbuf();
        datagen::AnimSource source;
        std::string error;
        // A fatal failure in SetUp leaves it at once, and the test body is then skipped.
        ASSERT_TRUE(datagen::ParseAnimSource(text.str(), source, error)) << error;
        ASSERT_TRUE(datagen::WriteAnimationSet(source, m_dir.Path().string(), "batoo.kfm", error)) << error;
        CGameWorld::Create();
        CActorManagerPalette::Create();
        // The model folder is a process-wide setting, so it is saved before being pointed at the
        // temporary folder and put back in TearDown.
        CDataPath::GetModelPath("", m_savedModelPath);
        CDataPath::SetModelPath((m_dir.Path().string() + "/").c_str());
        m_model = std::make_unique<CSkinnedModel>();
        // Set before Init, so the model has its receiver before any message can go out.
        m_model->SetGameObject(&m_game);
        NiTransform start;
        start.MakeIdentity();
        m_model->Init(start, "batoo.kfm", "", 0, 0, false);
    }
    void TearDown() override
    {
        // The model goes first, while the world and the palette created before it still exist.
        m_model.reset();
        CGameWorld::Destroy();
        CActorManagerPalette::Destroy();
        CDataPath::SetModelPath(m_savedModelPath.c_str());
        SceneTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    void LoadAndApply()
    {
        // The loading frames alone do not show the actor: the model picks up the finished load in
        // its own Update. Both times are zero, so no animation time passes.
        ASSERT_TRUE(RunSceneLoadFrames(CGameWorld::Get()));
        m_model->Update(0.0f, 0.0f);
        ASSERT_TRUE(m_model->IsLoaded());
    }
    // Pointers travel as intptr_t, so a variable passed by address must live until the model has
    // finished with it.
    intptr_t Send(int32_t id, intptr_t a1 = 0, intptr_t a2 = 0) { return m_model->OnMessage(nullptr, id, a1, a2); }

    TempDir m_dir;
    std::string m_savedModelPath;
    CRecordingGameObject m_game;
    std::unique_ptr<CSkinnedModel> m_model;
    bool m_bEngineStarted = false;
};

// A lamp's light reaches the animal where it stands; walking away, its lighting is chosen again
// and the lamp no longer lights it.
TEST_F(SkinnedModelTest, APointLightIsLetGoOnceTheModelWalksOutOfItsReach)
{
    LoadAndApply();
    // The helper supplies the time, and each step goes through Update, where the lighting is
    // chosen again.
    ExpectLampLetGoOnceMovedAway(*m_model, [this](float t) { m_model->Update(0.1f, t); });
    // Reports are emptied without a check, so this test says nothing about them.
    TakeReports();
}

TEST_F(SkinnedModelTest, MessagesBeforeTheActorAreQueuedOrDropped)
{
    EXPECT_FALSE(m_model->IsLoaded());
    EXPECT_TRUE(m_model->IsInvisible());
    // A plain id can wait in the queue. The next message carries the address of a local variable,
    // which could be gone by the time a queue is replayed.
    Send(ENTM_SET_ANIMATION, 2, 0);
    float time = 0.5f;
    Send(ENTM_SET_ANIMATION_OFFSET, 2, reinterpret_cast<intptr_t>(&time)); // dropped
    // A queued request does not count as a target yet, so the answer is still -1.
    EXPECT_EQ(Send(ENTM_GET_TARGET_ANIMATION), -1);
    // Starts at 7 so that the 0 read back proves the output is written even without an actor.
    float duration = 7.0f;
    EXPECT_EQ(Send(ENTM_GET_ANIMATION_DURATION, 1, reinterpret_cast<intptr_t>(&duration)), 0);
    EXPECT_EQ(duration, 0.0f);
    // Of the four messages sent, only the first is waiting; the queries were answered on the spot.
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 1u);
    LoadAndApply();
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 0u);
    EXPECT_EQ(m_model->GetTargetAnimation(), 2);
    EXPECT_EQ(Send(ENTM_GET_TARGET_ANIMATION), 2);
    EXPECT_NE(m_model->GetRootBone(), nullptr);
    EXPECT_EQ(m_model->GetModelRoot()->GetParent(), m_model->GetDynamicModelRootNode());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(SkinnedModelTest, TargetIsKeptOnlyWhenTheActorTakesTheId)
{
    LoadAndApply();
    struct Row
    {
        int32_t message, id;
        int32_t expectedTarget;
    };
    // The rows run in order on one model, so the target expected after an unknown id is the one
    // set by the row before it.
    const Row rows[] = {
        {ENTM_SET_ANIMATION, 1, 1},      {ENTM_SET_ANIMATION, 999, 1}, // unknown: the target stays
        {ENTM_RESTART_ANIMATION, 3, 3},  {ENTM_RESTART_ANIMATION, 4444, 3},
        {ENTM_SHOW_ANIMATION_END, 2, 2}, {ENTM_SHOW_ANIMATION_END, -7, 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        Send(row.message, row.id, 1);
        EXPECT_EQ(m_model->GetTargetAnimation(), row.expectedTarget);
        EXPECT_EQ(Send(ENTM_GET_TARGET_ANIMATION), row.expectedTarget);
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(SkinnedModelTest, RestartOfTheCurrentTargetStartsItOver)
{
    LoadAndApply();
    Send(ENTM_SET_ANIMATION, 1, 0);
    m_model->Update(0.1f, 0.5f);
    NiControllerSequence* stand = m_model->GetActorManager()->GetSequence(1);
    ASSERT_NE(stand, nullptr);
    // The offset 3 is a marker: the restart has to replace it with INVALID_TIME, which shows that
    // the sequence itself was reset.
    stand->SetOffset(3.0f);
    Send(ENTM_RESTART_ANIMATION, 1, 0);
    EXPECT_EQ(stand->GetOffset(), NiControllerSequence::INVALID_TIME);
    // Another id only changes the target.
    NiControllerSequence* walk = m_model->GetActorManager()->GetSequence(2);
    walk->SetOffset(3.0f);
    Send(ENTM_RESTART_ANIMATION, 2, 0);
    // The marker survives because walk was not the target when the request came.
    EXPECT_EQ(walk->GetOffset(), 3.0f);
    EXPECT_EQ(m_model->GetTargetAnimation(), 2);
}

TEST_F(SkinnedModelTest, LockIgnoresAnimationRequestsUntilUnlocked)
{
    LoadAndApply();
    // Message 196 sets the target and locks in one step, so its own id 3 must be taken before the
    // lock applies; 197 unlocks.
    Send(196, 3, 0);
    EXPECT_EQ(m_model->GetTargetAnimation(), 3);
    EXPECT_TRUE(m_model->IsAnimationLocked());
    // Id 1 is a valid animation, so only the lock can be the reason that the target stays at 3.
    for (int32_t message : {ENTM_SET_ANIMATION, ENTM_RESTART_ANIMATION, ENTM_SHOW_ANIMATION_END})
        Send(message, 1, 0);
    EXPECT_EQ(m_model->GetTargetAnimation(), 3);
    Send(197);
    Send(ENTM_SET_ANIMATION, 1, 0);
    EXPECT_EQ(m_model->GetTargetAnimation(), 1);
}

TEST_F(SkinnedModelTest, DurationsCyclesAndKeyTimes)
{
    LoadAndApply();
    struct Row
    {
        int32_t id;
        intptr_t result;
        float duration;
    };
    const Row rows[] = {{1, 1, 2.0f}, {2, 1, 1.2f}, {3, 1, 0.7f}, {999, 0, 0.0f}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.id);
        // Starts at -1 so that the 0 expected for the unknown id 999 must have been written by the
        // call.
        float duration = -1.0f;
        EXPECT_EQ(Send(ENTM_GET_ANIMATION_DURATION, row.id, reinterpret_cast<intptr_t>(&duration)), row.result);
        EXPECT_NEAR(duration, row.duration, 1e-4f);
        SIntFloat cycle{-1, -1.0f};
        EXPECT_EQ(Send(ENTM_GET_ANIMATION_CYCLE, row.id, reinterpret_cast<intptr_t>(&cycle)), row.result);
        // For an unknown id only the result is checked, not what the cycle then holds.
        if (row.result)
        {
            EXPECT_NEAR(cycle.floatValue, row.duration, 1e-4f);
            EXPECT_EQ(cycle.intValue, 0); // loop
        }
    }
    // The query is both input and output: the id and key name go in, the time comes back. The key
    // lies at 0.6 s, halfway through the 1.2 s walk.
    STextKeyTimeQuery query{2, "morph:right", 0.0f};
    EXPECT_EQ(Send(ENTM_GET_TEXT_KEY_TIME, reinterpret_cast<intptr_t>(&query)), 1);
    EXPECT_NEAR(query.time, 0.6f, 1e-4f);
    query.sequenceId = 77;
    EXPECT_EQ(Send(ENTM_GET_TEXT_KEY_TIME, reinterpret_cast<intptr_t>(&query)), 0);
    EXPECT_NE(Send(ENTM_GET_TEXT_KEYS, 1), 0);
    EXPECT_EQ(Send(ENTM_DEBUG_ANIMATION_QUERY, 77), 0);
    // The missing ids were reported to the debug output only.
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(SkinnedModelTest, QueuedTextKeyCallbackKeepsItsOwnName)
{
    // Registration happens before the actor exists, so the message waits in the queue. Its name
    // must be copied at that moment; a kept pointer would read "xx" on replay and the "end" key
    // would never be reported.
    char key[8];
    std::strcpy(key, "end");
    Send(ENTM_REGISTER_TEXT_KEY, 1, reinterpret_cast<intptr_t>(key));
    Send(ENTM_REGISTER_ANIMATION_END, 1);
    std::strcpy(key, "xx"); // the sender's buffer changes before the actor arrives
    Send(ENTM_SET_ANIMATION, 1, 0);
    LoadAndApply();
    // Thirty steps of 0.1 s reach 3.0 s, past the end of the two-second animation 1, so its last
    // key and its end both have time to fire.
    for (int i = 1; i <= 30; ++i)
        m_model->Update(0.1f, 0.1f * static_cast<float>(i));
    // Only the presence of each message for sequence 1 is required; their order and number are
    // left open.
    bool textKey = false, ended = false;
    for (const SSeenMessage& m : m_game.messages)
    {
        if (m.id == ENTM_TEXT_KEY && m.a1 == 1)
            textKey = true;
        if (m.id == ENTM_ANIMATION_END && m.a1 == 1)
            ended = true;
    }
    EXPECT_TRUE(textKey);
    EXPECT_TRUE(ended);
}

TEST_F(SkinnedModelTest, TwistTurnsTowardTheStrafingSide)
{
    struct Row
    {
        bool left, right, back, forward;
        float target;
    };
    // A sideways key alone turns by a quarter circle and forward halves that. Back halves it and
    // flips the side, so left with back gives +pi/4. Opposite keys cancel, and back alone does not
    // turn.
    const Row rows[] = {
        {true, false, false, false, -kSkinnedPi / 2},
        {true, false, false, true, -kSkinnedPi / 4},
        {true, false, true, false, kSkinnedPi / 4},
        {false, true, false, false, kSkinnedPi / 2},
        {false, true, false, true, kSkinnedPi / 4},
        {true, true, false, false, 0.0f},
        {false, false, true, false, 0.0f},
    };
    for (const Row& row : rows)
    {
        // The twist needs no actor, so a bare model is enough, and a new one per row starts
        // without the previous row's angle.
        CSkinnedModel model;
        // A hundred steps of 0.05 s make five seconds, long enough for the angle to settle on its
        // target.
        for (int i = 0; i < 100; ++i)
            model.UpdateTwistAngle(0.05f, row.left, row.right, row.back, row.forward);
        EXPECT_NEAR(model.GetBodyTwist(), row.target, 1e-5f);
    }
    // Left and forward, then every key released: back to 0 at 0.3 of the normalised rate.
    CSkinnedModel model;
    for (int i = 0; i < 100; ++i)
        model.UpdateTwistAngle(0.05f, true, false, false, true);
    model.UpdateTwistAngle(0.01f, false, false, false, false);
    // The return slows with the angle left: pi/4 is half of pi/2, so the step is 0.01 * 15 * 0.5 *
    // 0.3 = 0.0225 radians, from about -0.7854 to -0.7629.
    const float step = 0.01f * 15.0f * (kSkinnedPi / 4) / (kSkinnedPi / 2) * 0.3f;
    EXPECT_NEAR(model.GetBodyTwist(), -kSkinnedPi / 4 + step, 1e-5f);
}

TEST_F(SkinnedModelTest, CancelledLoadNeverApplies)
{
    // True because the load requested in SetUp is still pending. The loading frames must still
    // finish, and the Update after them must find nothing to apply.
    EXPECT_TRUE(m_model->CancelPendingLoads());
    ASSERT_TRUE(RunSceneLoadFrames(CGameWorld::Get()));
    m_model->Update(0.0f, 0.0f);
    EXPECT_FALSE(m_model->IsLoaded());
    EXPECT_TRUE(m_model->IsInvisible());
}

// A skinned model made with a shadow of its own (no renderer here, so the program's set-up
// would make none).
class CShadowedSkinnedModel : public CSkinnedModel
{
public:
    // Called after Init but before the load is applied, so the shadow is already there when the
    // body is shown and can be made its caster.
    void GiveShadow() { m_pkShadowGeometry = std::make_unique<ShadowGeometry>(60); }
};

TEST_F(SkinnedModelTest, TheShownModelCastsItsShadowOnTheReceiversItIsGiven)
{
    // A second model beside the fixture's own, since only the derived class can reach the shadow
    // member. Both loads are pending when the loading frames run.
    auto model = std::make_unique<CShadowedSkinnedModel>();
    model->SetGameObject(&m_game);
    NiTransform start;
    start.MakeIdentity();
    model->Init(start, "batoo.kfm", "", 0, 0, false);
    model->GiveShadow();
    ShadowGeometry* shadow = model->GetShadowGeometry();
    ASSERT_NE(shadow, nullptr);
    // Receivers are kept before the model is shown, each in its slot with its value.
    NiNodePtr terrain = new NiNode;
    NiNodePtr decalModel = new NiNode;
    model->SetShadowReceiver(terrain, true, 1.0f);
    EXPECT_EQ(shadow->m_spTerrainReceiver, terrain);
    // The receiver value is turned round: 1 gives an offset of 0 and 0 gives 0.5. There is one
    // offset for both slots, so it reflects the latest call.
    EXPECT_FLOAT_EQ(shadow->m_textureOffset, 0.0f);
    model->SetShadowReceiver(decalModel, false, 0.0f);
    EXPECT_EQ(shadow->m_spModelReceiver, decalModel);
    // Setting the model receiver must leave the terrain slot as it was.
    EXPECT_EQ(shadow->m_spTerrainReceiver, terrain);
    EXPECT_FLOAT_EQ(shadow->m_textureOffset, 0.5f);
    // Shown: the loaded body is the caster.
    EXPECT_TRUE(shadow->GetRigidCasters().empty() && shadow->GetSkinnedCasters().empty());
    ASSERT_TRUE(RunSceneLoadFrames(CGameWorld::Get()));
    model->Update(0.0f, 0.0f);
    ASSERT_TRUE(model->IsLoaded());
    // Either list may hold the body, depending on whether its shapes are skinned, so one entry in
    // either is enough.
    EXPECT_FALSE(shadow->GetRigidCasters().empty() && shadow->GetSkinnedCasters().empty());
    // Without the game camera there is nothing to draw the shadow from.
    EXPECT_EQ(model->UpdateShadow(false), 0);
}
} // namespace
