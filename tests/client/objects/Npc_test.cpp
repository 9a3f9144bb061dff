// The non-player character: its states and the movement records that choose them, knock-back
// flights and their landing, stops by packet, idle rolls, attacks scheduled on the target and
// the messages it answers.
#include "CharacterTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Npc.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"

#include <memory>
#include <vector>

namespace
{
// Sends messages and movement records to a CNpc whose body is mostly a recording scene object,
// then checks the state it chose, the messages it sent itself and the animations it asked of the
// body. MakeNpc builds the character with its states bound, and Enter brings it into a starting
// state. Most tests then read the pending state without another update, since a message only
// requests a change. The recorded ids include messages with a null sender, so what a test sends
// that way is counted along with the character's own.
class CNpcUnderTest : public CNpc
{
public:
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        // A message from another entity, such as the target in the attack test, is passed on
        // without being counted.
        if (sender == this || sender == nullptr)
            self.push_back(id);
        // The id is logged before the handling, so messages the character sends itself meanwhile
        // come after the one that caused them.
        return CNpc::OnMessage(sender, id, a1, a2);
    }
    size_t CountSelf(int32_t id) const
    {
        size_t count = 0;
        for (int32_t seen : self)
            count += seen == id ? 1 : 0;
        return count;
    }
    // The model table's entry without building its model: the recording body stays.
    void UseModel(int32_t modelId) { m_modelType = modelId; }
    std::vector<int32_t> self;
};

class NpcTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The sample model table: attack hit times of the monsters.
        CZipManager::Create();
        // The path is set before the game state is created, so that its tables are looked for in
        // the sample data.
        CDataPath::SetDataPath(KESTRAVA_SOURCE_DIR "/data/");
        CGameWorld::Create();
        CGameInfo::Create();
        // Drops whatever the setup reported, so that a test sees only its own reports.
        TakeReports();
    }
    void TearDown() override
    {
        CGameInfo::Destroy();
        CGameWorld::Destroy();
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
        SceneTest::TearDown();
    }
    // A monster of sample model 1 whose body is a recording scene object at the point.
    std::unique_ptr<CNpcUnderTest> MakeNpc(CCharacterTestScene** scene, const NiPoint3& at = NiPoint3(0, 0, 0))
    {
        // The states are bound by InitStates without calling Init. The body pointer handed out
        // through scene is borrowed: tests do not delete it and must not use it once the character
        // is gone.
        auto npc = std::make_unique<CNpcUnderTest>();
        auto* body = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = at;
        body->InitSceneObject(start, 0, 0, false);
        body->SetGameObject(npc.get());
        body->SetPosition(at);
        npc->SetSceneObject(body);
        npc->InitStates();
        // Sets the model number only, which is enough for look-ups such as the attack hit time.
        npc->UseModel(1);
        *scene = body;
        return npc;
    }
    static intptr_t Arg(const void* record) { return reinterpret_cast<intptr_t>(record); }
    // Unlike ChangeState, this goes through a full transition: the old state is left, the new one
    // entered and updated once with a zero step. A request made by those callbacks would still be
    // pending on return.
    static void Enter(CNpc& npc, int32_t state)
    {
        npc.GetFsm().SetNextState(state);
        npc.GetFsm().Update(0.0f);
    }
};
} // namespace

TEST_F(NpcTest, InitTakesTheModelTableAndStartsStanding)
{
    CNpcUnderTest npc;
    npc.Init(NiPoint3(1, 2, 3), NiPoint3(0, -1, 0), 2, 1, 0, 77, false);
    ASSERT_NE(npc.GetSceneObject(), nullptr);
    EXPECT_EQ(npc.GetModelId(), 1);
    EXPECT_EQ(npc.GetNpcId(), 77);
    EXPECT_EQ(npc.GetMoveMedium(), 2);
    EXPECT_EQ(npc.GetFsm().GetStateId(), CST_STAND);
    EXPECT_EQ(npc.CountSelf(ENTM_REGISTER_ANIMATION_END), 0u) << "callbacks go to the body directly";
    for (int32_t id = 0; id < CST_COUNT; ++id)
    {
        // The comparison works both ways: a listed id without a state fails, and so does a state
        // under an id that is not listed.
        const bool bound = id == 0 || id == 1 || id == 5 || id == 10 || id == 11 || id == 14 || id == 20 || id == 21 ||
                           (id >= 30 && id <= 35) || id == 39 || id == 40;
        EXPECT_EQ(npc.GetFsm().FindState(id) != nullptr, bound) << id;
    }
    EXPECT_EQ(npc.OnMessage(nullptr, ENTM_GET_MODEL_TYPE, 0, 0), 1);
    EXPECT_EQ(npc.OnMessage(nullptr, ENTM_MARK_COLOUR, 0, 0), 0);
    // A model id no table has: a debug line, no dialog; the default file.
    TakeReports();
    CNpcUnderTest unknown;
    unknown.Init(NiPoint3(), NiPoint3(0, 1, 0), 0, 424242, 0, 0, false);
    EXPECT_NE(unknown.GetSceneObject(), nullptr);
    // Other reports are tolerated here; only one that mentions "no model" fails the test.
    for (const std::string& report : TakeReports())
        EXPECT_EQ(report.find("no model"), std::string::npos) << report;
}

TEST_F(NpcTest, MovementRecordsChooseTheState)
{
    struct Case
    {
        int32_t from;
        float horz, vert;
        int32_t kind;
        int32_t next; // -1: no request
    };
    // Kind 5 chooses by velocity: 10 across and 30 up begins a flight, 10 across alone pushes, and
    // no velocity at all falls down on the spot.
    const Case cases[] = {
        {CST_STAND, 45, 0, 1, CST_RUN},
        {CST_STAND, 20, 0, 2, CST_WALK},
        {CST_RUN, 0, 0, 1, CST_STAND},
        {CST_WALK, 0, 0, 1, CST_STAND},
        {CST_HOLD, 0, 0, 1, -1}, // a stop changes the state only from running or walking
        {CST_ACTION, 0, 0, 1, -1},
        {CST_STAND, 0, 0, 3, CST_SWIM_FLOAT},
        {CST_STAND, 10, 30, 5, CST_KNOCK_AND_FLOWN_BEGIN},
        {CST_STAND, 10, 0, 5, CST_KNOCK_AND_PUSHED},
        {CST_STAND, 0, 0, 5, CST_KNOCK_AND_FALLDOWN},
        {CST_DEATH, 10, 30, 5, -1}, // no knock while dying
        {CST_KNOCK_AND_FALLDOWN, 0, 0, 7, CST_STAND_UP_FROM_KNOCK},
        {CST_KNOCK_AND_FALLDOWN, 0, 0, 8, CST_STAND},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.kind << " " << c.horz << " " << c.vert);
        CCharacterTestScene* body = nullptr;
        // A new character for each row, so that no velocity or pending state carries over from the
        // row before.
        auto npc = MakeNpc(&body);
        Enter(*npc, c.from);
        SPcMoveState record;
        record.horzVelocity = c.horz;
        record.vertVelocity = c.vert;
        record.moveKind = c.kind;
        npc->ApplyMoveState(record);
        // No update runs after the record, so this reads the request itself. The -1 rows also
        // depend on Enter having left nothing pending.
        EXPECT_EQ(npc->GetFsm().GetNextStateId(), c.next);
    }
}

TEST_F(NpcTest, AKnockFlightLandsAndStopsThePathWhereItLanded)
{
    CCharacterTestScene* body = nullptr;
    auto npc = MakeNpc(&body, NiPoint3(0, 0, 1));
    SKnockRecord knock;
    knock.direction[0] = 1.0f;
    knock.speed = 30.0f;
    knock.verticalSpeed = 20.0f;
    npc->OnMessage(nullptr, ENTM_KNOCK_BACK, Arg(&knock), 0);
    EXPECT_FLOAT_EQ(npc->GetHorzVelocity(), 30.0f);
    // The knock only made the flight pending; this update enters it. The horizontal speed was
    // already taken when the message arrived.
    npc->GetFsm().Update(0.0f);
    ASSERT_EQ(npc->GetFsm().GetCurrentStateId(), CST_KNOCK_AND_FLOWN_BEGIN);
    EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 2180009), 1u);
    // Rising, then falling to the ground (1 unit below at the start).
    for (int i = 0; i < 100 && npc->GetFsm().GetStateId() != CST_KNOCK_AND_FLOWN_END; ++i)
        npc->GetFsm().Update(0.05f);
    // The loop gives up after 100 steps of 0.05 s, five seconds of flight, so a character that
    // never lands fails here instead of hanging the test.
    EXPECT_EQ(npc->GetFsm().GetStateId(), CST_KNOCK_AND_FLOWN_END);
    EXPECT_EQ(npc->GetZVelocity(), 0.0f);
    // The test itself sent only the knock, so this stop is the one the character sent itself on
    // landing.
    EXPECT_EQ(npc->CountSelf(ENTM_STOP_MOVE_BY_PACKET), 1u);
}

TEST_F(NpcTest, AStopByPacketEndsThePathWhereTheCharacterStands)
{
    CCharacterTestScene* body = nullptr;
    auto npc = MakeNpc(&body, NiPoint3(4, 5, 0));
    SStopRecord stop;
    // Far from the character's start at (4, 5), so the checks below pass only if the handling
    // brings the record and the character's position together.
    stop.position[0] = 100.0f;
    stop.position[1] = 200.0f;
    stop.stopType = 1;
    npc->OnMessage(nullptr, ENTM_STOP_MOVE_BY_PACKET, Arg(&stop), 0);
    EXPECT_FLOAT_EQ(stop.position[0], npc->GetPosition().x);
    EXPECT_FLOAT_EQ(stop.position[1], npc->GetPosition().y);
    EXPECT_EQ(npc->GetFsm().GetNextStateId(), CST_SWIM_FLOAT);
    EXPECT_EQ(npc->GetMoveMedium(), 1);
}

TEST_F(NpcTest, IdleRollsAtTheFirstStandUpdateThenEveryFiveSeconds)
{
    CCharacterTestScene* body = nullptr;
    auto npc = MakeNpc(&body);
    // Running first makes the stand below begin through a real transition from another state.
    Enter(*npc, CST_RUN);
    // The stand begins ready and its first update (the one that entered it) rolls.
    Enter(*npc, CST_STAND);
    EXPECT_FALSE(npc->IsIdleReady());
    EXPECT_EQ(npc->GetIdleTimer(), 0.0f);
    for (int i = 0; i < 49; ++i)
        npc->GetFsm().Update(0.1f);
    EXPECT_FALSE(npc->IsIdleReady());
    // 49 steps of 0.1 s. Since 0.1f is not exact, the sum is compared with a tolerance.
    EXPECT_NEAR(npc->GetIdleTimer(), 4.9f, 1e-4f);
    // 0.11 instead of 0.1 brings the sum to about 5.01, clear of the limit whatever the rounding.
    // The timer then restarts at exactly zero; the excess is not carried over.
    npc->GetFsm().Update(0.11f);
    EXPECT_EQ(npc->GetIdleTimer(), 0.0f) << "rolled again at five seconds";
}

TEST_F(NpcTest, AnAttackSchedulesItsHitAndPlaysOnlyStanding)
{
    for (float moving : {0.0f, 45.0f})
    {
        SCOPED_TRACE(moving);
        CCharacterTestScene* body = nullptr;
        CCharacterTestScene* targetBody = nullptr;
        auto npc = MakeNpc(&body);
        auto target = MakeRecordedPc(&targetBody, NiPoint3(0, 10, 0));
        npc->SetHorzVelocity(moving);
        SAttackRecord attack;
        attack.value = 25;
        attack.aniRatio = 2.0f;
        attack.hasDelay = 1;
        attack.delay = 100;
        attack.playMotion = 1;
        // The sender is the entity being attacked, and its pointer becomes the key in the target
        // map.
        npc->OnMessage(target.get(), ENTM_ATTACK_NORMAL, Arg(&attack), 0);
        ASSERT_EQ(npc->GetTargetMap().count(target.get()), 1u);
        const SPcHitRecord& hit = npc->GetTargetMap().find(target.get())->second;
        // The model's hit time is stretched by the animation ratio, then the delay is added in
        // seconds: 0.40 * 2.0 + 100 ms gives 0.9 s. This holds for the moving attacker too; only
        // the turn and the motion are left out.
        EXPECT_NEAR(hit.hitTime, 0.40f * 2.0f + 0.1f, 1e-5f);
        EXPECT_EQ(hit.value, 25);
        EXPECT_EQ(hit.tribeGender, -1);
        EXPECT_EQ(npc->GetAttachedTo(), target.get());
        // Standing it turns toward the target and plays the attack on the whole body.
        EXPECT_EQ(npc->CountSelf(ENTM_DELAY_NPC_MOVE), moving == 0.0f ? 1u : 0u);
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 10), moving == 0.0f ? 1u : 0u);
        target->OnRemove();
        target.reset();
        // The map is keyed by raw pointer, so an entry that outlived the target would dangle. The
        // reference hit refers to that entry and must not be read after the removal.
        EXPECT_TRUE(npc->GetTargetMap().empty());
    }
}

TEST_F(NpcTest, StateRequestsHeadingsAndPassability)
{
    CCharacterTestScene* body = nullptr;
    auto npc = MakeNpc(&body);
    Enter(*npc, CST_STAND);
    // Message 134 while moving is ignored.
    npc->SetHorzVelocity(10.0f);
    // The wanted state travels in the first argument. The same message is refused at speed 10 and
    // accepted at speed 0.
    npc->OnMessage(nullptr, ENTM_ATTACK_MOTION_END, CST_HOLD, 0);
    EXPECT_EQ(npc->GetFsm().GetNextStateId(), -1);
    npc->SetHorzVelocity(0.0f);
    npc->OnMessage(nullptr, ENTM_ATTACK_MOTION_END, CST_HOLD, 0);
    EXPECT_EQ(npc->GetFsm().GetNextStateId(), CST_HOLD);

    float heading = 1.25f;
    npc->OnMessage(nullptr, ENTM_SET_NPC_HEADING, Arg(&heading), 1);
    EXPECT_FLOAT_EQ(body->GetTargetHeading(), 1.25f);

    EXPECT_TRUE(npc->IsPassable());
    // Both passability messages act on the same property: this one clears it with 0 and the other
    // sets it again with 1.
    npc->OnMessage(nullptr, ENTM_SET_PASSABLE_B, 0, 0);
    EXPECT_FALSE(npc->IsPassable());
    npc->OnMessage(nullptr, ENTM_SET_PASSABLE_A, 1, 0);
    EXPECT_TRUE(npc->IsPassable());

    npc->OnMessage(nullptr, ENTM_DEAD, 0, 0);
    EXPECT_TRUE(npc->IsDead());
    // The dead flag is set at once, while the state is only pending. No update runs before the
    // revival, so death is never entered.
    EXPECT_EQ(npc->GetFsm().GetNextStateId(), CST_DEATH);
    npc->OnMessage(nullptr, ENTM_REVIVED, 0, 0);
    EXPECT_EQ(npc->GetFsm().GetStateId(), CST_STAND);
}

// Message 30 steps through the 29 animations of the developer table, both ways, wrapping.
TEST_F(NpcTest, TheDebugAnimationStepsThroughItsTableAndWraps)
{
    CCharacterTestScene* body = nullptr;
    auto npc = MakeNpc(&body);
    // Returns the first animation the body is told to set by this one message, or -1 if there is
    // none. The log is cleared first so that an earlier step is not found again.
    auto next = [&](bool forward) {
        body->seen.clear();
        npc->OnMessage(nullptr, ENTM_DEBUG_NEXT_ANIMATION, forward ? 1 : 0, 0);
        for (const SSeenMessage& m : body->seen)
            if (m.id == ENTM_SET_ANIMATION)
                return m.a1;
        // The cast keeps both return statements of the same type, which the deduced return type
        // requires.
        return intptr_t(-1);
    };
    const intptr_t first = next(true);
    ASSERT_NE(first, -1);
    const intptr_t second = next(true);
    EXPECT_NE(second, first);
    EXPECT_EQ(next(false), first);
    // The step back above returned to the first animation. These 28 steps and the one in the check
    // make 29, a full round of the table.
    for (int i = 0; i < 28; ++i)
        next(true);
    EXPECT_EQ(next(true), first) << "29 steps come round";
}
