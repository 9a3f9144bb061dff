// The player character's messages: movement by packet and the walk-mode restart, attacks split
// into pending hits on the target, damage by result kind, holds, actions, deaths, model changes
// and the body's text keys.
#include "CharacterTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Pc.h"
#include "client/scene/Number.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"

#include <cmath>

#include <memory>
#include <string>
#include <vector>

namespace
{
class PcMessagesTest : public CharacterWorldTest
{
protected:
    // The sample tables: attack times, hit effects and sounds.
    PcMessagesTest() : CharacterWorldTest(true) {}
    static SMoveRecord Move(float speed, int32_t kind)
    {
        SMoveRecord move;
        move.direction[0] = 1.0f;
        move.mv[0] = speed;
        move.mv[1] = 1.0f;
        move.moveType = kind;
        return move;
    }
    static intptr_t Arg(const void* record) { return reinterpret_cast<intptr_t>(record); }
    // The pending hits of the attacker on the target, in scheduling order.
    static std::vector<SPcHitRecord> Hits(const CPc& attacker, CGameObject* target)
    {
        std::vector<SPcHitRecord> hits;
        auto range = attacker.GetTargetMap().equal_range(target);
        for (auto it = range.first; it != range.second; ++it)
            hits.push_back(it->second);
        return hits;
    }
};
} // namespace

TEST_F(PcMessagesTest, AWalkMoveRestartsTheRunOnlyWhenTheModeChanges)
{
    CCharacterTestScene* body = nullptr;
    auto pc = MakeRecordedPc(&body);
    SMoveRecord run = Move(45.0f, 1);
    pc->OnMessage(nullptr, ENTM_START_MOVE_BY_PACKET, Arg(&run), 0);
    EXPECT_EQ(pc->GetFsm().GetNextStateId(), CST_RUN);
    EXPECT_FLOAT_EQ(pc->GetHorzVelocity(), 45.0f);
    pc->GetFsm().Update(0.0f);
    struct Case
    {
        int32_t kind;
        int32_t next; // the pending state after the move (-1: none)
    };
    // Walk restarts the run with the other animation; walk again and run again each once.
    for (const Case& c : {Case{2, CST_RUN}, Case{2, -1}, Case{1, CST_RUN}, Case{1, -1}})
    {
        SMoveRecord move = Move(45.0f, c.kind);
        pc->OnMessage(nullptr, ENTM_START_MOVE_BY_PACKET, Arg(&move), 0);
        EXPECT_EQ(pc->GetFsm().GetNextStateId(), c.next) << c.kind;
        pc->GetFsm().Update(0.0f);
    }

    // Dead, a move is dropped; the stop of the death puts the body where it stands.
    pc->OnMessage(nullptr, ENTM_DEAD, 0, 0);
    EXPECT_EQ(pc->GetFsm().GetStateId(), CST_DEATH);
    EXPECT_EQ(body->Count(ENTM_SET_FACIAL_MORPH, 0), 1u);
    pc->OnMessage(nullptr, ENTM_START_MOVE_BY_PACKET, Arg(&run), 0);
    EXPECT_EQ(pc->GetHorzVelocity(), 0.0f);
    pc->OnMessage(nullptr, ENTM_REVIVED, 0, 0);
    EXPECT_EQ(pc->GetFsm().GetStateId(), CST_STAND);
    pc->OnMessage(nullptr, ENTM_START_MOVE_BY_PACKET, Arg(&run), 0);
    EXPECT_FLOAT_EQ(pc->GetHorzVelocity(), 45.0f);
}

TEST_F(PcMessagesTest, ANormalAttackSchedulesTheMainAndEveryExtraHit)
{
    // Weapon type 5's third attack: hit at 0.40 s, extra hits 0.20, 0.35 and 0.50 s later.
    CCharacterTestScene* body = nullptr;
    CCharacterTestScene* targetBody = nullptr;
    auto pc = MakeRecordedPc(&body);
    auto target = MakeRecordedPc(&targetBody);
    pc->OnMessage(nullptr, ENTM_SET_RIGHT_WEAPON, 5, 0);
    SAttackRecord attack;
    attack.value = 40;
    attack.extraValue = 10;
    attack.attackIndex = 2;
    attack.aniRatio = 2.0f;
    attack.detailId = 77;
    attack.hasDelay = 1;
    attack.delay = 250;
    pc->OnMessage(target.get(), ENTM_ATTACK_NORMAL, Arg(&attack), 0);
    const std::vector<SPcHitRecord> hits = Hits(*pc, target.get());
    struct Expected
    {
        int32_t value;
        float time;
    };
    // The delay after the scaling for the main hit, before it for the extra hits; the running
    // value divided by the hits left (10 / 3, 3 / 2, 1 / 1).
    const Expected expected[] = {{40, 0.40f * 2 + 0.25f},
                                 {3, (0.40f + 0.20f + 0.25f) * 2},
                                 {1, (0.40f + 0.35f + 0.25f) * 2},
                                 {1, (0.40f + 0.50f + 0.25f) * 2}};
    ASSERT_EQ(hits.size(), std::size(expected));
    for (size_t i = 0; i < hits.size(); ++i)
    {
        EXPECT_EQ(hits[i].value, expected[i].value) << i;
        EXPECT_NEAR(hits[i].hitTime, expected[i].time, 1e-5f) << i;
        EXPECT_EQ(hits[i].hitKind, 0) << i;
        EXPECT_EQ(hits[i].attackIndex, 2) << i;
        EXPECT_EQ(hits[i].detailId, 77) << i;
        EXPECT_EQ(hits[i].weaponType, 5) << i;
    }
    EXPECT_EQ(target->GetAttackers().count(pc.get()), 1u);
    EXPECT_EQ(target->GetAttachedObjects().count(pc.get()), 1u) << "the attacker is attached to its target";
    EXPECT_EQ(pc->GetAttachedTo(), target.get());

    // Every hit lands; the attacker is forgotten after the last.
    pc->UpdatePendingHits(1.8f);
    EXPECT_EQ(Hits(*pc, target.get()).size(), 2u);
    EXPECT_EQ(target->GetAttackers().count(pc.get()), 1u);
    pc->UpdatePendingHits(1.0f);
    EXPECT_TRUE(pc->GetTargetMap().empty());
    EXPECT_TRUE(target->GetAttackers().empty());

    // The target goes first: nothing of it stays with the attacker.
    target->OnRemove();
    target.reset();
    EXPECT_EQ(pc->GetAttachedTo(), nullptr);
}

TEST_F(PcMessagesTest, ADoubleAttackWithoutTwoHitTimesSendsBothHitsAtOnce)
{
    CCharacterTestScene* body = nullptr;
    CCharacterTestScene* targetBody = nullptr;
    auto pc = MakeRecordedPc(&body);
    auto target = MakeRecordedPc(&targetBody);
    SAttackRecord right;
    right.value = 7;
    right.aniRatio = 1.5f;
    right.critical = 1;
    SAttackRecord left;
    left.value = 9;
    pc->OnMessage(target.get(), ENTM_DOUBLE_ATTACK_NORMAL, Arg(&right), Arg(&left));
    const std::vector<SPcHitRecord> hits = Hits(*pc, target.get());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].value, 7);
    EXPECT_EQ(hits[0].hitKind, 1) << "each hand's own critical flag";
    EXPECT_EQ(hits[1].value, 9);
    EXPECT_EQ(hits[1].hitKind, 0);
    for (const SPcHitRecord& hit : hits)
    {
        EXPECT_EQ(hit.hitTime, 0.0f);
        EXPECT_EQ(hit.weaponType, 21);
    }
    // Without a sender nothing is scheduled and the work goes on: a debug line, no dialog.
    TakeReports();
    pc->OnMessage(nullptr, ENTM_ATTACK_NORMAL, Arg(&right), 0);
    EXPECT_EQ(Hits(*pc, nullptr).size(), 0u);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(PcMessagesTest, DamageByResultKindAndItsHitEffect)
{
    struct Case
    {
        int32_t value;
        int32_t result;
        int32_t resultKind;
        int32_t weaponType;
        bool effect;    // a hit effect played
        int32_t motion; // animation restarted on the body (0: none)
    };
    const Case cases[] = {
        {12, 0, 1, -1, true, 2180001},   // the damage motion, the default effect
        {12, 1, 2, -1, true, 2180001},   // critical
        {0, 0, 5, -1, false, 2170001},   // shield defence, no effect without a value
        {12, 0, 3, -1, true, 0},         // defence sound only
        {12, 0, 1, 999, false, 2180001}, // a weapon type no table knows: no effect, no box
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.resultKind << " " << c.weaponType);
        CCharacterTestScene* body = nullptr;
        CCharacterTestScene* attackerBody = nullptr;
        auto pc = MakeRecordedPc(&body);
        auto attacker = MakeRecordedPc(&attackerBody);
        SDamageRecord damage;
        damage.value = c.value;
        damage.result = c.result;
        damage.resultKind = c.resultKind;
        damage.weaponType = c.weaponType;
        TakeReports();
        pc->OnMessage(attacker.get(), ENTM_DAMAGED_BY_NORMAL, Arg(&damage), 0);
        EXPECT_EQ(pc->CountSelf(ENTM_PLAY_EFFECT), c.effect ? 1u : 0u);
        if (c.motion != 0)
        {
            EXPECT_EQ(body->Count(ENTM_RESTART_ANIMATION, c.motion), 1u);
        }
        for (const std::string& report : TakeReports())
            EXPECT_EQ(report.find("weponMotionType"), std::string::npos) << report;
    }
}

TEST_F(PcMessagesTest, HoldsCountAndActionsWaitForStillness)
{
    CCharacterTestScene* body = nullptr;
    auto pc = MakeRecordedPc(&body);
    struct Step
    {
        intptr_t on;
        int32_t state;
    };
    for (const Step& s : {Step{1, CST_HOLD}, Step{1, CST_HOLD}, Step{0, CST_HOLD}, Step{0, CST_STAND}})
    {
        pc->OnMessage(nullptr, ENTM_HOLD, s.on, 0);
        pc->GetFsm().Update(0.0f);
        EXPECT_EQ(pc->GetFsm().GetCurrentStateId(), s.state) << s.on;
    }

    // An action while moving does nothing, not even the face.
    const int32_t emotion = 1010001;
    pc->SetHorzVelocity(45.0f);
    body->seen.clear();
    pc->OnMessage(nullptr, ENTM_EMOTION, emotion, 0);
    EXPECT_TRUE(body->seen.empty());
    EXPECT_EQ(pc->GetFsm().GetStateId(), CST_STAND);
    pc->SetHorzVelocity(0.0f);
    pc->OnMessage(nullptr, ENTM_EMOTION, emotion, 0);
    EXPECT_EQ(pc->GetFsm().GetStateId(), CST_ACTION);
    EXPECT_EQ(pc->CountSelf(ENTM_RESET_IDLE), 1u);
    EXPECT_EQ(body->Count(ENTM_WEAPON_PLACEMENT, 1), 1u) << "weapons away";
}

TEST_F(PcMessagesTest, StopsTurnTheBodyAndKnockBacksLeaveTheirMove)
{
    CCharacterTestScene* body = nullptr;
    auto pc = MakeRecordedPc(&body);
    SMoveRecord run = Move(45.0f, 1);
    pc->OnMessage(nullptr, ENTM_START_MOVE_BY_PACKET, Arg(&run), 0);
    struct Case
    {
        uint32_t water;
        int32_t state;
    };
    for (const Case& c : {Case{0, CST_STAND}, Case{1, CST_SWIM_FLOAT}})
    {
        SStopRecord stop;
        stop.position[0] = 10.0f;
        stop.direction[0] = 1.0f; // heading -DirectionToAngle(1, 0)
        stop.stopType = c.water;
        pc->OnMessage(nullptr, ENTM_STOP_MOVE_BY_PACKET, Arg(&stop), 0);
        EXPECT_EQ(pc->GetFsm().GetStateId(), c.state);
        EXPECT_EQ(pc->GetHorzVelocity(), 0.0f);
        EXPECT_NEAR(std::remainder(body->GetTargetHeading() + DirectionToAngle(1.0f, 0.0f), 6.2831853f), 0.0f, 1e-5f);
    }
    // A zero direction leaves the heading as it was.
    SStopRecord still;
    const float heading = body->GetTargetHeading();
    pc->OnMessage(nullptr, ENTM_STOP_MOVE_BY_PACKET, Arg(&still), 0);
    EXPECT_FLOAT_EQ(body->GetTargetHeading(), heading);

    SKnockRecord knock;
    knock.direction[0] = 0.6f;
    knock.direction[1] = 0.8f;
    knock.speed = 50.0f;
    knock.verticalSpeed = 30.0f;
    pc->OnMessage(nullptr, ENTM_KNOCK_BACK, Arg(&knock), 0);
    EXPECT_FLOAT_EQ(pc->GetHorzVelocity(), 50.0f);
    EXPECT_FLOAT_EQ(pc->GetVertVelocity(), 30.0f);
    EXPECT_EQ(pc->GetFsm().GetStateId(), CST_KNOCK_AND_FLOWN_BEGIN);
}

TEST_F(PcMessagesTest, FootKeysMarkTheGroundOrSplashInWater)
{
    CCharacterTestScene* body = nullptr;
    auto pc = MakeRecordedPc(&body);
    struct Case
    {
        const char* key;
        int32_t aniId;
        size_t marks, dust;
    };
    const Case cases[] = {
        {"left_foot", 1070001, 1, 1},
        {"right_foot", 1060002, 1, 0}, // no dust walking backward
        {"eff00", 1070001, 0, 0},
    };
    for (const Case& c : cases)
    {
        pc->self.clear();
        // The key text is compared by its characters, not only by the registered pointer.
        const std::string key = c.key;
        pc->OnMessage(body, ENTM_TEXT_KEY, c.aniId, reinterpret_cast<intptr_t>(key.c_str()));
        EXPECT_EQ(pc->CountSelf(ENTM_FOOT_MARK), c.marks) << c.key;
        EXPECT_EQ(pc->CountSelf(ENTM_PLAY_MODEL_EFFECT), c.dust) << c.key;
    }
    // "begin_run" finishes a landing into the run.
    pc->SetHorzVelocity(45.0f);
    pc->GetFsm().SetNextState(CST_LANDING_RUN);
    pc->GetFsm().Update(0.0f);
    ASSERT_EQ(pc->GetFsm().GetStateId(), CST_LANDING_RUN);
    pc->OnMessage(body, ENTM_TEXT_KEY, 1080004, reinterpret_cast<intptr_t>("begin_run"));
    EXPECT_EQ(pc->GetFsm().GetNextStateId(), CST_RUN);
}

TEST_F(PcMessagesTest, AModelRebuiltFromItsLookStaysWhereItWas)
{
    CPcUnderTest pc;
    SPcShape shape;
    shape.SetDefault();
    pc.Init(NiPoint3(5, 6, 0), NiPoint3(0, -1, 0), 0, shape);
    ASSERT_NE(pc.GetSceneObject(), nullptr);
    // The old model's root is held: a new body could otherwise take the freed object's address.
    const NiNodePtr before = pc.GetSceneObject()->GetDynamicModelRootNode();
    ASSERT_NE(before, nullptr);
    pc.OnMessage(nullptr, ENTM_MODEL_BY_ID, -1, 0);
    ASSERT_NE(pc.GetSceneObject(), nullptr);
    EXPECT_NE(pc.GetSceneObject()->GetDynamicModelRootNode(), before);
    EXPECT_FALSE(pc.IsModelById());
    EXPECT_FLOAT_EQ(pc.GetPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(pc.GetPosition().y, 6.0f);
    EXPECT_EQ(pc.OnMessage(nullptr, ENTM_GET_TRIBE_GENDER, 0, 0), pc.GetTribeGenderType());
}

// Message 53: the record's display kind, style and bytes become the floating number's glyphs,
// critical look, sign and direction.
TEST_F(PcMessagesTest, AHitNumberRecordBecomesTheFloatingNumber)
{
    CNumber::CreateTemplates();
    struct Case
    {
        bool withTarget;
        SHitNumberRecord record;         // value, number type, style, display kind, flag, show
        std::vector<std::string> glyphs; // empty: no number
        float riseSpeed;
    };
    auto record = [](int32_t value, int32_t type, int32_t style, int32_t display, uint8_t flag, uint8_t show) {
        SHitNumberRecord r;
        r.value = value;
        r.numberType = type;
        r.style = style;
        r.displayKind = display;
        r.flag = flag;
        r.show = show;
        return r;
    };
    const Case cases[] = {
        {true, record(123, 0, 0, 1, 0, 0), {"number_1.dds", "number_2.dds", "number_3.dds"}, 6.0f},
        {true, record(7, 1, 1, 2, 1, 0), {"number_c7.dds"}, 3.4f},                 // critical
        {true, record(5, 0, 2, -1, 0, 0), {"number_+.dds", "number_5.dds"}, 6.0f}, // a heal's sign
        {true, record(9, 0, 0, 1, 0, 1), {"number_9.dds"}, -6.0f},                 // sinking
        {false, record(0, 0, 1, 3, 0, 0), {"number_m.dds"}, 6.0f},                 // a word kind, its own style
        {false, record(0, 0, 1, 5, 0, 0), {"number_g.dds"}, 6.0f},
        {true, record(10, 0, 0, 0, 0, 0), {}, 0.0f}, // display kind 0 shows none
        {true, record(10, 9, 0, 1, 0, 0), {}, 0.0f}, // a number type no table has
        {true, record(10, 0, -4, 1, 0, 0), {}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.record.value << " " << c.record.style << " " << c.record.displayKind);
        CCharacterTestScene* body = nullptr;
        CCharacterTestScene* otherBody = nullptr;
        auto pc = MakeRecordedPc(&body);
        auto other = MakeRecordedPc(&otherBody);
        SHitNumberRecord sent = c.record;
        TakeReports();
        pc->OnMessage(nullptr, ENTM_SHOW_HIT_NUMBER, c.withTarget ? reinterpret_cast<intptr_t>(other.get()) : 0,
                      Arg(&sent));
        for (const std::string& report : TakeReports())
            EXPECT_EQ(report.find("hitTribeType"), std::string::npos) << report;
        ASSERT_EQ(pc->GetNumbers().size(), c.glyphs.empty() ? 0u : 1u);
        if (c.glyphs.empty())
            continue;
        const auto* number = static_cast<const CNumber*>(*pc->GetNumbers().begin());
        EXPECT_EQ(number->GetGlyphTextureNames(), c.glyphs);
        EXPECT_FLOAT_EQ(number->GetRiseSpeed(), c.riseSpeed);
        EXPECT_EQ(number->GetMaster(), pc.get());
        pc->OnRemove();
    }
    CNumber::DestroyTemplates();
}
