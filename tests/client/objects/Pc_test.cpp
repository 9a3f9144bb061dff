// The player character: its set-up and state table, the speeds and flags a movement record
// leaves, move directions, the ground and air steps with gravity and landing, the body twist
// toward a linked object and model changes.
#include "CharacterTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/scene/PartSkinnedModel.h"
#include "client/scene/SkinnedModel.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class PcTest : public CharacterWorldTest
{
protected:
    // The caller owns the character. The recording body comes back through scene, and the tests
    // use it to set clip lengths and to read the messages the character sent.
    std::unique_ptr<CPcUnderTest> MakePc(CCharacterTestScene** scene, const NiPoint3& at = NiPoint3(0, 0, 0))
    {
        return MakeRecordedPc(scene, at);
    }
};
} // namespace

TEST_F(PcTest, InitBuildsTheBodyAndTheStatesAndStartsStandingOrFloating)
{
    // Only the value 1 starts the character in the water. 2 is tried as well because it has to
    // count as standing, so a test for non-zero would be wrong.
    for (int32_t inWater : {0, 1, 2})
    {
        CPcUnderTest pc;
        SPcShape shape;
        shape.SetDefault();
        shape.tribe = 1;
        shape.gender = 1;
        pc.Init(NiPoint3(1, 2, 3), NiPoint3(0, -1, 0), inWater, shape);
        ASSERT_NE(pc.GetSceneObject(), nullptr);
        EXPECT_TRUE(pc.GetSceneObject()->IsKindOf(&CPartSkinnedModel::ms_RTTI));
        EXPECT_NE(pc.GetShadow(), nullptr);
        EXPECT_EQ(pc.GetTribeGenderType(), 3);
        EXPECT_EQ(pc.GetFsm().GetCurrentStateId(), CST_STAND);
        // GetStateId gives the pending state if there is one and the current state otherwise.
        // After Init with inWater 1 the current state is still CST_STAND and CST_SWIM_FLOAT is a
        // request, which the Update below carries out.
        EXPECT_EQ(pc.GetFsm().GetStateId(), inWater == 1 ? CST_SWIM_FLOAT : CST_STAND);
        // Every state but 7 and CST_WALK is bound.
        for (int32_t id = 0; id < CST_COUNT; ++id)
            EXPECT_EQ(pc.GetFsm().FindState(id) != nullptr, id != 7 && id != CST_WALK) << id;
        // Exact totals, so a registration that is lost or made twice fails. They have to be
        // changed along with the state table's animation ends and text keys.
        EXPECT_EQ(pc.CountSelf(ENTM_REGISTER_ANIMATION_END), 60u);
        EXPECT_EQ(pc.CountSelf(ENTM_REGISTER_TEXT_KEY), 18u);
        pc.Update(0.02f, 0.02f);
        EXPECT_EQ(pc.GetFsm().GetCurrentStateId(), inWater == 1 ? CST_SWIM_FLOAT : CST_STAND);
    }
    // Drops what the three set-ups above reported, so that the search below reads the reports of
    // the bad shape alone.
    TakeReports();
    // A tribe-gender from the server outside 0-5 is a debug line (no dialog) and the set-up goes
    // on.
    CPcUnderTest pc;
    SPcShape shape;
    shape.SetDefault();
    shape.tribe = 7;
    shape.gender = 0;
    pc.Init(NiPoint3(), NiPoint3(0, 1, 0), 0, shape);
    // Only a report with this text is a failure. Others may turn up, since the set-up goes on with
    // a shape it has no proper body for.
    for (const std::string& report : TakeReports())
        EXPECT_EQ(report.find("m_tribeGenderType("), std::string::npos) << report;
    EXPECT_NE(pc.GetSceneObject(), nullptr);
}

TEST_F(PcTest, AMovementRecordLeavesItsSpeedsAndKnockValues)
{
    struct Case
    {
        SPcMoveState record;
        bool riding;
        // The requested state, read without an Update between, so no begin handler has had a
        // chance to change the speeds compared below.
        int32_t state;
        // Stays 0 for records that are no knock-back. The rows with mode 1 are the ones that show
        // the value was taken from the record.
        int32_t knockMode;
        bool pushed;
    };
    auto knock = [](float h, float v, int32_t mode) {
        SPcMoveState r;
        r.horzVelocity = h;
        r.vertVelocity = v;
        r.moveKind = PC_MOVE_KNOCK_BACK;
        r.knockMoveMode = mode;
        return r;
    };
    SPcMoveState run;
    run.horzVelocity = 45.0f;
    SPcMoveState back = run;
    back.backward = true;
    SPcMoveState sit;
    sit.sit = true;
    // Riding changes the state but not the hit: the same knock of 30 gives CST_KNOCK_AND_PUSHED on
    // foot and CST_VEHICLE_RUN on a vehicle, and both count as pushed.
    const Case cases[] = {
        {run, false, CST_RUN, 0, false},
        {back, false, CST_WALK_BACK, 0, false},
        {sit, true, CST_VEHICLE_STAND, 0, false},
        {knock(30.0f, 0.0f, 1), false, CST_KNOCK_AND_PUSHED, 1, true},
        {knock(0.0f, 50.0f, 0), false, CST_KNOCK_AND_FLOWN_BEGIN, 0, false},
        {knock(30.0f, 0.0f, 1), true, CST_VEHICLE_RUN, 1, true},
    };
    for (const Case& c : cases)
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        // Mounting has to come before the record, because the riding flag is read when the state
        // is chosen.
        if (c.riding)
            pc->RideVehicle(1);
        pc->ApplyMoveState(c.record);
        EXPECT_EQ(pc->GetFsm().GetStateId(), c.state);
        // Compared exactly, since the speeds are to be taken over from the record as they are,
        // with no calculation that could round them.
        EXPECT_EQ(pc->GetHorzVelocity(), c.record.horzVelocity);
        EXPECT_EQ(pc->GetVertVelocity(), c.record.vertVelocity);
        EXPECT_EQ(pc->IsMoveBack(), c.record.backward);
        EXPECT_EQ(pc->GetKnockMoveMode(), c.knockMode);
        EXPECT_EQ(pc->IsKnockPushedHit(), c.pushed);
    }
}

TEST_F(PcTest, MoveDirectionsFromTheLookAngle)
{
    constexpr float pi = 3.14159265358979f;
    struct Case
    {
        float angle;
        // Matters at angle 0 only, where it tells walking forward from no direction at all. At
        // 1.0, which is none of the eight directions, it does not help and no flag is set.
        bool forwardArg;
        bool back, left, right, forward;
        // Angle 0 points along -y and a quarter turn along +x, by the formula (sin, -cos). The
        // right-hand rows use negative angles: 7 pi / 4 and -pi / 4 give the same vector, about
        // (-0.707, -0.707).
        float moveAngle; // of GetMoveDirection at heading 0
    };
    const Case cases[] = {
        {pi, false, true, false, false, false, pi},
        {pi / 4, false, false, true, false, true, pi / 4},
        {pi / 2, false, false, true, false, false, pi / 2},
        {7 * pi / 4, false, false, false, true, true, -pi / 4},
        {3 * pi / 2, false, false, false, true, false, -pi / 2},
        {3 * pi / 4, false, true, true, false, false, 3 * pi / 4},
        {5 * pi / 4, false, true, false, true, false, 5 * pi / 4},
        {0.0f, true, false, false, false, true, 0.0f},
        {0.0f, false, false, false, false, false, 0.0f},
        {1.0f, true, false, false, false, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        pc->SetMoveDirection(c.angle, c.forwardArg);
        EXPECT_EQ(pc->IsMoveBack(), c.back) << c.angle;
        EXPECT_EQ(pc->IsMoveLeft(), c.left) << c.angle;
        EXPECT_EQ(pc->IsMoveRight(), c.right) << c.angle;
        EXPECT_EQ(pc->IsMoveForward(), c.forward) << c.angle;
        const NiPoint3 d = pc->GetMoveDirection();
        // Needs a tolerance because pi has no exact float: the sine of the nearest one is a tiny
        // number, not 0.
        EXPECT_NEAR(d.x, std::sin(c.moveAngle), 1e-5f) << c.angle;
        EXPECT_NEAR(d.y, -std::cos(c.moveAngle), 1e-5f) << c.angle;
    }
    // Covers the odd angle 1.0 too. The angle comes from outside the client, so one that fits no
    // direction may not raise a report.
    EXPECT_TRUE(TakeReports().empty()) << "an angle from a packet is no dialog";
}

TEST_F(PcTest, GravityLandingAndWalkingOffALedge)
{
    // Falling from rest for one second (50 steps) at 100 units above the ground.
    {
        CCharacterTestScene* body = nullptr;
        // High enough to stay in the air for the whole second, in which the fall covers about 98
        // units. A landing would set the vertical speed to 0 and spoil the sum.
        auto pc = MakePc(&body, NiPoint3(0, 0, 1000));
        for (int i = 0; i < 50; ++i)
            pc->UpdatePosOnAir(0.02f);
        // Gravity is 196 units per second squared: each step of 0.02 s takes 3.92 from the speed,
        // and 50 steps take 196.
        EXPECT_NEAR(pc->GetVertVelocity(), -196.0f, 1e-3f);
    }
    struct Case
    {
        float horz;
        bool back;
        bool riding;
        int32_t before;
        int32_t landed;
        bool stops;
    };
    // With horizontal speed the backward flag picks the landing, without it the plain landing is
    // used, and a vehicle has its own states. The knocked character goes to the end of its flight
    // whatever its speed, and is the only one told to stop.
    const Case cases[] = {
        {45.0f, true, false, CST_JUMP, CST_LANDING_BACK, false},
        {45.0f, true, true, CST_VEHICLE_JUMP, CST_VEHICLE_WALK_BACK, false},
        {45.0f, false, false, CST_JUMP, CST_LANDING_RUN, false},
        {0.0f, false, false, CST_JUMP, CST_LANDING, false},
        {0.0f, false, true, CST_VEHICLE_JUMP, CST_VEHICLE_STAND, false},
        {20.0f, false, false, CST_KNOCK_AND_FLOWN, CST_KNOCK_AND_FLOWN_END, true},
    };
    for (const Case& c : cases)
    {
        CCharacterTestScene* body = nullptr;
        // One unit up, so that a single step of 0.1 s is enough to reach the ground and the state
        // can be checked right after it.
        auto pc = MakePc(&body, NiPoint3(0, 0, 1));
        if (c.riding)
            pc->RideVehicle(0);
        pc->GetFsm().SetNextState(c.before);
        // Makes the starting state current with no time passing. It runs before the speeds are
        // set, so the begin handler cannot overwrite them.
        pc->GetFsm().Update(0.0f);
        pc->SetHorzVelocity(c.horz);
        if (c.back)
            pc->SetMoveDirection(3.14159265358979f, false);
        pc->UpdatePosOnAir(0.1f);
        EXPECT_EQ(pc->GetFsm().GetStateId(), c.landed) << c.before;
        // The step itself would leave -19.6. Landing has to clear it, or the next fall would start
        // with the speed of this one.
        EXPECT_EQ(pc->GetVertVelocity(), 0.0f);
        EXPECT_EQ(pc->CountSelf(ENTM_STOP_MOVE_BY_PACKET), c.stops ? 1u : 0u);
    }

    // On the ground: 20 units above it is a fall (vertical speed 0), 5 units is a step.
    for (float height : {20.0f, 5.0f})
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body, NiPoint3(0, 0, height));
        pc->SetHorzVelocity(45.0f);
        // A marker value: a fall starts again from 0, while a step down leaves the 3 untouched.
        pc->SetVertVelocity(3.0f);
        pc->UpdatePosOnGround(0.02f);
        const bool falls = height > 9.0f;
        EXPECT_EQ(pc->GetFsm().GetStateId(), falls ? CST_JUMP : CST_STAND) << height;
        EXPECT_EQ(pc->GetVertVelocity(), falls ? 0.0f : 3.0f) << height;
        // A fall only changes the state in this step and leaves the height to the air steps that
        // follow. A small drop puts the body on the ground at once.
        EXPECT_EQ(body->GetPosition().z, falls ? height : 0.0f) << height;
    }
}

TEST_F(PcTest, TheBodyTurnsTowardALinkedObjectWithinThirtyUnits)
{
    struct Case
    {
        NiPoint3 other;
        bool twists;
    };
    // 30 is still inside the range and 31 is not. At distance 0 there is no direction to turn to,
    // so the body has to stay straight.
    const Case cases[] = {{NiPoint3(30, 0, 0), true}, {NiPoint3(31, 0, 0), false}, {NiPoint3(0, 0, 0), false}};
    for (const Case& c : cases)
    {
        CCharacterTestScene* body = nullptr;
        CCharacterTestScene* otherBody = nullptr;
        auto pc = MakePc(&body);
        auto other = MakePc(&otherBody, c.other);
        // The pointer travels as an integer, so it is first turned into CEntity*. A base class may
        // sit at another address than the whole object, and the integer no longer carries the type
        // that would correct it.
        pc->OnMessage(nullptr, ENTM_LINK_TO, reinterpret_cast<intptr_t>(static_cast<CEntity*>(other.get())), 0);
        body->yawOffsets.clear();
        pc->Update(0.02f, 0.02f);
        // An assertion and not an expectation, because back() on an empty vector is undefined.
        ASSERT_FALSE(body->yawOffsets.empty());
        EXPECT_EQ(body->yawOffsets.back() != 0.0f, c.twists) << c.other.x;
        // Both are taken out while both still exist. The locals die in reverse order, so other
        // goes first, and pc would otherwise be left linked to a deleted character.
        pc->OnRemove();
        other->OnRemove();
    }
}

TEST_F(PcTest, AModelByIdMissingFromTheTableIsBuiltFromTheDefault)
{
    CCharacterTestScene* body = nullptr;
    auto pc = MakePc(&body, NiPoint3(3, 4, 0));
    // Swaps the recording body for a real model, so the body pointer is not used from here on. The
    // new model has to take over the place of the old one, and the state stays as it was.
    pc->SetModelById(987654);
    ASSERT_NE(pc->GetSceneObject(), nullptr);
    EXPECT_TRUE(pc->GetSceneObject()->IsKindOf(&CSkinnedModel::ms_RTTI));
    EXPECT_TRUE(pc->IsModelById());
    EXPECT_EQ(pc->GetSceneObject()->GetPosition(), NiPoint3(3, 4, 0));
    EXPECT_EQ(pc->GetFsm().GetStateId(), CST_STAND);
    TakeReports();
    // Back to a body from the look record.
    pc->ResetModel(nullptr);
    EXPECT_FALSE(pc->IsModelById());
    EXPECT_TRUE(pc->GetSceneObject()->IsKindOf(&CPartSkinnedModel::ms_RTTI));
    TakeReports();
}

namespace
{
// Characters that count their updates in a place of the test's (the world deletes them).
template <class TBase>
class CCountedCharacter : public TBase
{
public:
    // Keeps a bare pointer, so the counter has to live for as long as the character is updated.
    explicit CCountedCharacter(int32_t* updates) : m_updates(updates) {}
    // Counts first and then returns the result of the base class unchanged, so that the world
    // treats the character like one of the plain class.
    bool Update(float dt, float t) override
    {
        ++*m_updates;
        return TBase::Update(dt, t);
    }

private:
    int32_t* m_updates;
};
} // namespace

// The world's object pass warms each character's memory ahead of its update (the character, its
// body, a part-skinned body's actor manager), asking the body's kind first: player characters
// with a part-skinned body, a body from the model table, a recording body (a scene object of
// neither kind) and none, and an NPC, with foot marks between them, are each updated once a pass
// (a body taken for a part-skinned one is cast to what it is not and read past its end).
TEST_F(PcTest, TheWorldsPassUpdatesCharactersOfEveryBodyOnceAPass)
{
    constexpr int32_t COUNT = 6;
    int32_t updates[COUNT] = {};
    CGameWorld* world = CGameWorld::Get();
    SPcShape shape;
    shape.SetDefault();
    shape.tribe = 1;
    shape.gender = 1;
    // A recording body (a scene object of neither kind) standing at the character's place.
    auto giveRecordingBody = [](auto* character, const NiPoint3& at) {
        // A generic lambda, since it serves both CPcUnderTest and CNpc. The body and the character
        // are linked in both directions before InitStates runs, so the states start with a body in
        // place.
        auto* body = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = at;
        body->InitSceneObject(start, 0, 0, false);
        body->SetGameObject(character);
        character->SetSceneObject(body);
        character->InitStates();
    };
    for (int32_t i = 0; i < COUNT; ++i)
    {
        const NiPoint3 at(10.0f * static_cast<float>(i), 0.0f, 0.0f);
        CCharacter* character = nullptr;
        if (i == 5)
        {
            auto* npc = new CCountedCharacter<CNpc>(&updates[i]);
            giveRecordingBody(npc, at);
            character = npc;
        }
        else
        {
            auto* pc = new CCountedCharacter<CPcUnderTest>(&updates[i]);
            // Index 4 matches no branch on purpose: it is the character without a body. Adding a
            // final else here would lose that case.
            if (i == 0 || i == 1)
                pc->Init(at, NiPoint3(0, -1, 0), 0, shape);
            else if (i == 2)
            {
                pc->Init(at, NiPoint3(0, -1, 0), 0, shape);
                pc->SetModelById(987654);
            }
            else if (i == 3)
                giveRecordingBody(pc, at);
            character = pc;
        }
        world->AddGameObject(character, 0x700000100ull + static_cast<uint64_t>(i));
        // Puts a foot mark after each character, so the pass meets objects that are no characters
        // in between and has to tell them apart.
        world->CreateFootMark(at, NiPoint3(0, 1, 0), i % 2);
    }
    // Checks that Init really gave the first character its full set-up. Without it the pass below
    // could succeed on characters that have nothing to warm.
    ASSERT_NE(static_cast<CCharacter*>(world->FindGameObjectById(0x700000100ull))->GetShadow(), nullptr);
    ASSERT_TRUE(world->FindGameObjectById(0x700000102ull)->IsKindOf(&CGameObject::ms_RTTI));
    // The count is compared after each pass, not only at the end, so a character skipped in one
    // pass and updated twice in another is still found.
    for (int32_t pass = 1; pass <= 3; ++pass)
    {
        world->UpdateDynamicObjectAndTryDelete(0.02f, 0.02f * static_cast<float>(pass));
        for (int32_t i = 0; i < COUNT; ++i)
            EXPECT_EQ(updates[i], pass) << "character " << i;
    }
    TakeReports();
}

TEST_F(PcTest, RipplesAndLandingDustByTheWater)
{
    struct Case
    {
        bool water;
        float depth;
        float standFor; // seconds standing still
        size_t ripples; // effect 2004
        int32_t landingEffect;
        intptr_t landingMode;
    };
    // Ripples need shallow water and time: at depth 14 standing 2.2 s makes two and 0.9 s none, as
    // one a second would, while at depth 20 none appear. The landing effect depends on the water
    // alone.
    const Case cases[] = {
        {true, 20.0f, 2.2f, 0, 2026, 7},
        {true, 14.0f, 2.2f, 2, 2026, 7},
        {true, 14.0f, 0.9f, 0, 2026, 7},
        {false, 0.0f, 2.2f, 0, 31, 1},
    };
    for (const Case& c : cases)
    {
        CGameWorld::Get()->SetWaterLevel(c.water, c.depth);
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        CGameWorld::Get()->SetRecording(true);
        // Cleared after the character is made, so that what its set-up created in the world is not
        // counted.
        CGameWorld::Get()->ClearRecords();
        // The added half rounds to the nearest whole number. 2.2 / 0.1 can come out just under 22
        // in floats, and a plain cast would then lose a step.
        const int steps = static_cast<int>(c.standFor / 0.1f + 0.5f);
        for (int i = 0; i < steps; ++i)
            pc->UpdatePosOnGround(0.1f);
        size_t ripples = 0;
        for (const SWorldCallRecord& call : CGameWorld::Get()->GetCalls())
            if (call.call == "CreateObjectAtPosition" && !call.args.empty() && call.args[0] == 2004)
            {
                ++ripples;
                // Just above the surface.
                EXPECT_EQ(call.args[4], EntityFloatArg(c.depth + 0.5f));
            }
        EXPECT_EQ(ripples, c.ripples) << c.depth << " for " << c.standFor;
        pc->self.clear();
        pc->PlayLandingEffect();
        ASSERT_FALSE(pc->self.empty());
        EXPECT_EQ(pc->self.front(), std::make_pair(int32_t(ENTM_PLAY_EFFECT), intptr_t(c.landingEffect)));
        // The world is shared, so the water has to be taken away again or it would still be there
        // for the next test.
        CGameWorld::Get()->SetWaterLevel(false, 0.0f);
    }
}

TEST_F(PcTest, HitNumbersOnlyWhereTheLocalPlayerTakesPart)
{
    CCharacterTestScene* aBody = nullptr;
    CCharacterTestScene* bBody = nullptr;
    CCharacterTestScene* localBody = nullptr;
    auto a = MakePc(&aBody);
    auto b = MakePc(&bBody);
    // The world owns its local player.
    CPcUnderTest* local = MakePc(&localBody).release();
    CGameWorld::Get()->SetPlayer(local, 77);
    ASSERT_EQ(CGameWorld::Get()->GetPlayer(), local);
    struct Case
    {
        CPcUnderTest* shower;
        CPcUnderTest* attacker;
        bool shown;
    };
    // It is enough that the local player is on one side, either as the one showing the number or
    // as the attacker. Between two others no message is sent.
    const Case cases[] = {{a.get(), b.get(), false}, {a.get(), local, true}, {local, a.get(), true}};
    for (const Case& c : cases)
    {
        c.shower->self.clear();
        c.shower->ShowHitNumber(c.attacker, 120, 1, 2, 3, 1, 1);
        EXPECT_EQ(c.shower->CountSelf(ENTM_SHOW_HIT_NUMBER), c.shown ? 1u : 0u);
    }
}

TEST_F(PcTest, AttacksUseTheWholeBodyStandingAndTheUpperBodyMoving)
{
    int32_t a = -1;
    int32_t m = -1;
    // Fills both ids by reference. Taking them from the game's table keeps the test free of fixed
    // numbers, and the -1 above would show up if nothing were written.
    CGameInfo::Get()->GetPcAttackAniIds(0, 1, 0, a, m);
    struct Case
    {
        float horz;
        bool riding;
        bool wholeBody;
    };
    // Only standing on foot uses the whole body. Riding at speed 0 does not, although it still
    // leaves the attack deferred like standing does.
    for (const Case& c : {Case{0.0f, false, true}, Case{45.0f, false, false}, Case{0.0f, true, false}})
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        if (c.riding)
            pc->RideVehicle(0);
        pc->SetHorzVelocity(c.horz);
        body->durations[a] = 0.8f;
        body->seen.clear();
        pc->OnAttackMotion(1, 0, 0.5f, false);
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, a), c.wholeBody ? 1u : 0u);
        EXPECT_EQ(pc->IsOnAttackMotion(), c.wholeBody);
        if (c.wholeBody)
        {
            // The clip's length times the ratio: 0.8 x 0.5 = 0.4 seconds.
            EXPECT_FLOAT_EQ(pc->GetAttackMotions().front().duration, 0.4f);
        }
        // Standing (also riding without moving) the mix part waits for the body to move.
        EXPECT_EQ(pc->GetDeferredAttackAniId(), c.horz == 0.0f ? a : -1);
        EXPECT_EQ(body->Count(ENTM_SET_FACIAL_MORPH, 6), 1u) << "attack face";
    }
    TakeReports();
    // A ratio of 0 from the server plays at frequency 1 without a dialog.
    CCharacterTestScene* body = nullptr;
    auto pc = MakePc(&body);
    pc->OnAttackMotion(1, 0, 0.0f, false);
    for (const std::string& report : TakeReports())
        EXPECT_EQ(report.find("aniRatio"), std::string::npos) << report;
}

TEST_F(PcTest, AStandingAttackGoesOnAsTheUpperBodyWhenTheBodyMoves)
{
    struct Case
    {
        // The attack is carried over only if its own clip, 2040003, is still showing. With the
        // running clip 1070001 the attack is already over for the body and nothing is started.
        intptr_t showing; // the body's current animation when the run begins
        bool carried;
    };
    for (const Case& c : {Case{2040003, true}, Case{1070001, false}})
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        // An attack made standing: animation 2040003, mix 2040004, ratio 0.5.
        SPcMoveState still;
        pc->ApplyMoveState(still);
        pc->SetHorzVelocity(0.0f);
        body->durations[2040004] = 1.0f;
        body->currentAnimation = c.showing;
        body->animationTime = 0.2f;
        // Deferred through a standing attack whose table ids are replaced by the test's.
        pc->SetDeferredAttackForTest(2040003, 2040004, 0.5f);
        body->seen.clear();
        pc->PlayDeferredAttack();
        EXPECT_EQ(body->Count(ENTM_ACTIVATE_MIX_ANIMATION, 2040004), c.carried ? 1u : 0u);
        // The offset goes with the activation, so that the upper body continues where the whole
        // body had got to and does not begin the swing again.
        EXPECT_EQ(body->Count(ENTM_SET_ANIMATION_OFFSET, 2040004), c.carried ? 1u : 0u);
        if (c.carried)
        {
            ASSERT_EQ(pc->GetMixAnimationTimers().size(), 1u);
            EXPECT_FLOAT_EQ(pc->GetMixAnimationTimers().front().duration, 0.4f) << "(1.0 - 0.2) x 0.5";
            EXPECT_TRUE(pc->HasMixAnimation());
        }
        // Cleared in both cases, carried over or not, so that a later move cannot start the same
        // attack a second time.
        EXPECT_EQ(pc->GetDeferredAttackAniId(), -1);
        EXPECT_EQ(pc->GetDeferredMixAniId(), -1);
    }
}

TEST_F(PcTest, DamageDefenceGuardAndTalkMotions)
{
    // Dead: the death state and no animation.
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        pc->SetDead(true);
        body->seen.clear();
        pc->OnDamageMotion(false, -1);
        EXPECT_EQ(pc->GetFsm().GetStateId(), CST_DEATH);
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 2180001), 0u);
        EXPECT_EQ(body->Count(ENTM_SWITCH_B, 1), 1u) << "the hit still flashes";
    }
    // During an attack: only the flash.
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        pc->StartAttackMotion(1.0f, 1.0f);
        body->seen.clear();
        // The first argument picks the flash: true sends ENTM_SWITCH_A, and false, as in the other
        // blocks, ENTM_SWITCH_B.
        pc->OnDamageMotion(true, -1);
        EXPECT_EQ(body->Count(ENTM_SWITCH_A, 1), 1u);
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 2180001), 0u);
        EXPECT_EQ(body->Count(ENTM_ACTIVATE_MIX_ANIMATION, 2180002), 0u);
    }
    // Standing: the whole-body damage, its mix and the hurt face.
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        body->durations[2180001] = 0.5f;
        body->seen.clear();
        pc->OnDamageMotion(false, -1);
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 2180001), 1u);
        EXPECT_EQ(body->Count(ENTM_ACTIVATE_MIX_ANIMATION, 2180002), 1u);
        EXPECT_EQ(body->Count(ENTM_SET_FACIAL_MORPH, 7), 1u);
        EXPECT_EQ(pc->GetMotionEnds().size(), 1u);
    }
    // The guard changes no animation; the shield plays its pair.
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        body->seen.clear();
        pc->OnGuardMotion();
        // The sum is 0 only if neither clip was started. It has to be read before the shield call,
        // which adds to the same record.
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 2170001) + body->Count(ENTM_ACTIVATE_MIX_ANIMATION, 2170002), 0u);
        pc->OnShieldDefenceMotion();
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 2170001), 1u);
        EXPECT_EQ(body->Count(ENTM_ACTIVATE_MIX_ANIMATION, 2170002), 1u);
    }
    // Talking while floating in water plays only the upper-body animation.
    for (bool floating : {true, false})
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        if (floating)
        {
            pc->GetFsm().SetNextState(CST_SWIM_FLOAT);
            // Floating has to be the current state and not just a request before the talk motion
            // is asked for.
            pc->GetFsm().Update(0.0f);
        }
        body->seen.clear();
        pc->OnTalkMotion();
        EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, 1010001), floating ? 0u : 1u);
        EXPECT_EQ(body->Count(ENTM_ACTIVATE_MIX_ANIMATION, 1010002), floating ? 1u : 0u);
    }
    TakeReports();
}

// What each state's begin handler shows on the body: message 2 (set) or 3 (play) with the
// animation, and whether the speed ratio follows (message 11).
TEST_F(PcTest, EachStateShowsItsAnimation)
{
    struct Case
    {
        int32_t state;
        bool onWater;
        int32_t message;
        int32_t aniId;
        bool withSpeed;
    };
    // CST_DEATH and CST_DEAD appear twice, since their clips differ on land and in water. On land
    // both use 2200001: dying plays it and being dead shows its end. The swim states choose their
    // clip without looking at the water, so their rows leave it off.
    const Case cases[] = {
        {CST_STAND, false, ENTM_SET_ANIMATION, 1020001, false},
        {CST_RUN, false, ENTM_SET_ANIMATION, 1070001, true},
        {CST_JUMP, false, ENTM_SET_ANIMATION, 1080002, true},
        {CST_LANDING, false, ENTM_SET_ANIMATION, 1080003, true},
        {CST_FALL, false, ENTM_SET_ANIMATION, 1080002, true},
        {CST_WALK_BACK, false, ENTM_SET_ANIMATION, 1060002, true},
        {CST_LANDING_RUN, false, ENTM_SET_ANIMATION, 1080004, true},
        {CST_LANDING_BACK, false, ENTM_SET_ANIMATION, 1080006, true},
        {CST_DEATH, false, ENTM_SET_ANIMATION, 2200001, false},
        {CST_DEATH, true, ENTM_SET_ANIMATION, 1090006, false},
        {CST_DEAD, false, ENTM_SHOW_ANIMATION_END, 2200001, false},
        {CST_DEAD, true, ENTM_SET_ANIMATION, 1090007, false},
        {CST_DEATH_MOTION, false, ENTM_RESTART_ANIMATION, 2200001, false},
        {CST_SWIM_FLOAT, false, ENTM_SET_ANIMATION, 1090001, false},
        {CST_SWIM_LEFT, false, ENTM_SET_ANIMATION, 1090004, false},
        {CST_SWIM_RIGHT, false, ENTM_SET_ANIMATION, 1090005, false},
        {CST_SWIM_FORWARD, false, ENTM_SET_ANIMATION, 1090002, false},
        {CST_SWIM_BACK, false, ENTM_SET_ANIMATION, 1090003, false},
        {CST_SWIM_JUMP, false, ENTM_SET_ANIMATION, 1080001, false},
        {CST_SIT_DOWN, false, ENTM_RESTART_ANIMATION, 1030001, false},
        {CST_STAND_UP, false, ENTM_RESTART_ANIMATION, 1030003, false},
        {CST_KNOCK_AND_FLOWN_BEGIN, false, ENTM_RESTART_ANIMATION, 2180009, false},
        {CST_KNOCK_AND_FLOWN, false, ENTM_RESTART_ANIMATION, 2180010, false},
        {CST_KNOCK_AND_FLOWN_END, false, ENTM_RESTART_ANIMATION, 2180011, false},
        {CST_KNOCK_AND_FALLDOWN, false, ENTM_RESTART_ANIMATION, 2180005, false},
        {CST_KNOCK_AND_PUSHED, false, ENTM_RESTART_ANIMATION, 2170001, false},
    };
    for (const Case& c : cases)
    {
        CGameWorld::Get()->SetWaterLevel(c.onWater, 50.0f);
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        // One ground step of no time at speed 1 after the water is set, and then the speed goes
        // back to 0 so that the state begins at rest. The commas keep all three calls under the
        // if.
        if (c.onWater)
            pc->SetHorzVelocity(1.0f), pc->UpdatePosOnGround(0.0f), pc->SetHorzVelocity(0.0f);
        // Comes after that step, so that only the messages of the tested state are counted.
        body->seen.clear();
        pc->GetFsm().SetNextState(c.state);
        pc->GetFsm().Update(0.0f);
        // Exactly once: a handler that shows its clip twice fails just like one that shows none.
        EXPECT_EQ(body->Count(c.message, c.aniId), 1u) << GetCharacterStateName(c.state) << " water " << c.onWater;
        EXPECT_EQ(body->Count(ENTM_SET_ANIMATION_FREQUENCY, c.aniId), c.withSpeed ? 1u : 0u)
            << GetCharacterStateName(c.state);
        CGameWorld::Get()->SetWaterLevel(false, 0.0f);
    }
    TakeReports();
}

TEST_F(PcTest, IdleClipsAfterTwentyFourSecondsOutOfCombatOnly)
{
    for (bool combat : {false, true})
    {
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        pc->OnMessage(nullptr, ENTM_COMBAT_MODE, combat ? 1 : 0, 0);
        body->seen.clear();
        // 241 steps of 0.1 s are 24.1 s, one step past the limit, so that rounding in the sum
        // cannot leave the clock just short of it.
        for (int i = 0; i < 241; ++i)
            pc->GetFsm().Update(0.1f);
        // Either of the two clips will do, so they are added up. One in total also shows that the
        // second does not follow right after the first.
        const size_t clips = body->Count(ENTM_SET_ANIMATION, 1020002) + body->Count(ENTM_SET_ANIMATION, 1020003);
        EXPECT_EQ(clips, combat ? 0u : 1u);
    }
    TakeReports();
}

// The water under another player: a swim jump ends at its top, floating in the water or falling
// onto land; entering the water from land or leaving it from a swim state splashes, and the body
// tilts with the ground only in the water or on a vehicle.
TEST_F(PcTest, AJumpOutOfTheWaterEndsAtItsTopInTheWaterOrFalling)
{
    // One step of 0.1 s takes 19.6 from the speed. Starting at 10 the jump passes its top, and at
    // 50 it still rises with 30.4. Past the top the speed becomes 0 in the water, but over land
    // the -9.6 is kept for the fall.
    const struct
    {
        const char* name;
        bool water;
        float vertVelocity;
        int32_t next;
        float vertAfter;
        size_t splashes;
    } cases[] = {
        {"top reached in the water", true, 10.0f, CST_SWIM_FLOAT, 0.0f, 0},
        {"top reached over land", false, 10.0f, CST_JUMP, 10.0f - 19.6f, 1},
        {"still rising", true, 50.0f, CST_SWIM_JUMP, 50.0f - 19.6f, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameWorld::Get()->SetWaterLevel(c.water, 50.0f);
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        pc->GetFsm().ChangeState(CST_SWIM_JUMP);
        // Set after the state change, so that the begin handler of the jump cannot replace the
        // speed under test.
        pc->SetVertVelocity(c.vertVelocity);
        CGameWorld::Get()->SetRecording(true);
        CGameWorld::Get()->ClearRecords();
        pc->UpdatePosOnWater(0.1f);
        EXPECT_EQ(pc->GetFsm().GetStateId(), c.next) << GetCharacterStateName(pc->GetFsm().GetStateId());
        EXPECT_NEAR(pc->GetVertVelocity(), c.vertAfter, 1e-4f);
        size_t splashes = 0;
        // Adds a bool, so each effect 2026 counts as 1. The test for empty arguments has to stand
        // before args[0], which must not be read without one.
        for (const SWorldCallRecord& call : CGameWorld::Get()->GetCalls())
            splashes += call.call == "CreateObjectAtPosition" && !call.args.empty() && call.args[0] == 2026;
        EXPECT_EQ(splashes, c.splashes);
        CGameWorld::Get()->SetWaterLevel(false, 0.0f);
    }
    TakeReports();
}

TEST_F(PcTest, EnteringAndLeavingTheWaterChoosesTheStateTheSplashAndTheTilt)
{
    // Going in, a state of the land splashes, while a swim or vehicle state does not. Going out,
    // the swim states splash and CST_RIDE_SWIM does not. On land the vertical speed decides
    // between CST_JUMP, at 5, and CST_STAND, at 0.
    const struct
    {
        const char* name;
        int32_t state;
        bool riding;
        bool inWater;
        float vertVelocity;
        int32_t next;
        bool splash;
        bool upright;
        bool align;
    } cases[] = {
        {"standing into the water", CST_STAND, false, true, 0.0f, CST_SWIM_FLOAT, true, false, true},
        {"riding into the water", CST_STAND, true, true, 0.0f, CST_RIDE_SWIM, true, false, true},
        {"floating stays and stands upright", CST_SWIM_FLOAT, false, true, 0.0f, CST_SWIM_FLOAT, false, true, false},
        {"a vehicle state without the vehicle", CST_VEHICLE_RUN, false, true, 0.0f, CST_SWIM_FLOAT, false, false, true},
        {"swimming onto a vehicle", CST_SWIM_LEFT, true, true, 0.0f, CST_RIDE_SWIM, false, false, true},
        {"swimming on foot stays", CST_SWIM_LEFT, false, true, 0.0f, CST_SWIM_LEFT, false, false, true},
        {"a skill cast keeps its state", CST_SKILL_CAST, false, true, 0.0f, CST_SKILL_CAST, false, false, true},
        {"swimming onto land", CST_SWIM_FORWARD, false, false, 0.0f, CST_STAND, true, true, false},
        {"swimming onto land rising", CST_SWIM_FORWARD, false, false, 5.0f, CST_JUMP, true, true, false},
        {"floating onto land rising", CST_SWIM_FLOAT, false, false, 5.0f, CST_JUMP, true, true, false},
        {"riding out of the water", CST_RIDE_SWIM, true, false, 0.0f, CST_VEHICLE_STAND, false, false, true},
        {"running on land stays", CST_RUN, false, false, 0.0f, CST_RUN, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameWorld::Get()->SetWaterLevel(c.inWater, 50.0f);
        CCharacterTestScene* body = nullptr;
        auto pc = MakePc(&body);
        if (c.riding)
            pc->RideVehicle(1);
        // Follows the mounting, so that the row's state is the last one put into the machine.
        pc->GetFsm().ChangeState(c.state);
        pc->SetVertVelocity(c.vertVelocity);
        // A direction that no row expects, so the body is upright afterwards only if the call made
        // it so.
        body->SetUpVector(NiPoint3(1, 0, 0));
        // Starts at the opposite of the expected value. Each row therefore needs the call to set
        // the flag, and one that leaves it alone fails.
        body->SetAlignToGround(!c.align);
        CGameWorld::Get()->SetRecording(true);
        CGameWorld::Get()->ClearRecords();
        pc->OnWaterChanged(c.inWater);
        EXPECT_EQ(pc->GetFsm().GetStateId(), c.next) << GetCharacterStateName(pc->GetFsm().GetStateId());
        size_t splashes = 0;
        for (const SWorldCallRecord& call : CGameWorld::Get()->GetCalls())
            if (call.call == "CreateObjectAtPosition" && !call.args.empty() && call.args[0] == 2026)
            {
                ++splashes;
                // The height is checked on the way in only, where the surface at 50 puts the
                // splash at 50.5. On the way out the splash is just counted.
                if (c.inWater)
                {
                    EXPECT_EQ(call.args[4], EntityFloatArg(50.0f + 0.5f)) << "half a unit above the surface";
                }
            }
        EXPECT_EQ(splashes, c.splash ? 1u : 0u);
        EXPECT_EQ(body->GetUpVector() == NiPoint3(0, 0, 1), c.upright);
        EXPECT_EQ(body->IsAlignToGround(), c.align);
        CGameWorld::Get()->SetWaterLevel(false, 0.0f);
    }
    TakeReports();
}
