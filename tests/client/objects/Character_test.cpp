// The character: its scene-object set-ups, shadow and selection mark, vehicle, switch timers,
// motion timers, text-key effects and sounds, pending hits, and the relations that either side
// may end first.
#include "../scene/SceneTestSupport.h"
#include "../sound/SoundTestSupport.h"
#include "CharacterTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Pc.h"
#include "client/scene/Decal.h"
#include "client/scene/MeshEffect.h"
#include "client/scene/PartSkinnedModel.h"
#include "client/scene/RigidModel.h"
#include "client/scene/SkinnedModel.h"
#include "client/tables/ModelsInfo.h"
#include "client/tables/PcShape.h"
#include "client/util/StringUtil.h"
#include "client/world/GameWorld.h"
#include "engine/animation/NiTextKeyExtraData.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A character that records the messages it sends itself and answers the model type.
class CCharacterUnderTest : public CCharacter
{
public:
    ENTITY_DECLARE_RTTI;
    // Each message is recorded before it is passed on, so in received a message stands ahead of
    // those its own handling sends back to this character. A null sender counts as the character
    // itself for selfIds. The model type question is answered from the field and does not reach
    // CCharacter; the rest runs the real handling.
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        if (sender == this || sender == nullptr)
            selfIds.push_back(id);
        received.push_back({id, a1, a2, {}});
        if (id == ENTM_GET_MODEL_TYPE)
            return modelType;
        return CCharacter::OnMessage(sender, id, a1, a2);
    }
    // Notes the id asked for and then runs the real method, so a test can check which sounds were
    // asked for without setting up the sound library.
    int32_t PlayEffectSound(int32_t effectId) override
    {
        effectSounds.push_back(effectId);
        return CCharacter::PlayEffectSound(effectId);
    }
    std::vector<int32_t> effectSounds;
    // Matches on the id alone, whoever sent the message and whatever it carried, unlike the Count
    // of the recording body, which also compares the first argument.
    size_t Count(int32_t id) const
    {
        size_t count = 0;
        for (const SSeenMessage& m : received)
            count += m.id == id ? 1 : 0;
        return count;
    }
    std::vector<int32_t> selfIds;
    std::vector<SSeenMessage> received;
    int32_t modelType = 0;
};
ENTITY_IMPLEMENT_RTTI(CCharacterUnderTest, CCharacter);

class CharacterTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
        CGameInfo::Create();
        // MeshEffects and the test of effects at a position read the world's calls back through
        // GetCalls, so recording has to be on before a test body runs.
        CGameWorld::Get()->SetRecording(true);
        // Reports left from the set-up are dropped here, so the exact report counts in the tests
        // start from none.
        TakeReports();
    }
    void TearDown() override
    {
        // The game state and the world go in the reverse of the order they were made, and the
        // scene fixture goes last because both were created on top of it.
        CGameInfo::Destroy();
        CGameWorld::Destroy();
        // The flag is static and the set-up test changes it for each case, so it is put back to 0
        // here for the tests that follow.
        CGameWorld::ms_bDynamicShadow = 0;
        SceneTest::TearDown();
    }
    // A character whose body is a recording scene object at the origin.
    template <class T = CCharacterUnderTest>
    std::unique_ptr<T> MakeCharacter(CCharacterTestScene** scene)
    {
        auto character = std::make_unique<T>();
        // No test deletes the body: SetSceneObject hands it to the character. The pointer given
        // back through scene is for looking at the records only and is not to be used once the
        // character is gone.
        auto* body = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        body->InitSceneObject(start, 0, 0, false);
        // The link is made in both directions, the body's pointer to its character first and then
        // the character's pointer to its body.
        body->SetGameObject(character.get());
        character->SetSceneObject(body);
        *scene = body;
        return character;
    }
    // The mesh effects the world was asked for: effect id, key, frequency in thousandths.
    std::vector<std::vector<int64_t>> MeshEffects() const
    {
        // The world's call list is not cleared inside a test, so the answer grows: a later check
        // has to name the effects of the earlier steps again, in the order they were made.
        std::vector<std::vector<int64_t>> effects;
        for (const SWorldCallRecord& call : CGameWorld::Get()->GetCalls())
            if (call.call == "CreateAttachedEffect")
                effects.push_back(call.args);
        return effects;
    }
};

// Works out the heading on its own from x and y: the direction is brought to length 1, its angle
// negated and lifted by full turns until it is not negative. For (-3, 4) the length is 5, so the
// angle is taken of (-0.6, 0.8). A direction with x and y both 0 would divide by zero, so no case
// may use one.
float CharacterExpectedHeading(float x, float y)
{
    const float twoPi = 6.28318530718f;
    float h = -DirectionToAngle(x / std::sqrt(x * x + y * y), y / std::sqrt(x * x + y * y));
    while (h < 0.0f)
        h += twoPi;
    return h;
}
} // namespace

TEST_F(CharacterTest, RigidAndSkinnedSetUpsFaceTheStartDirectionAtThePositionWithTheScale)
{
    struct Case
    {
        bool kfm;
        float dx, dy;
        float scale;
        bool castShadow;
        bool dynamicShadow;
    };
    const Case cases[] = {
        {false, 0, -1, 1.0f, false, false},
        {false, 1, 0, 2.0f, true, false},
        {true, -3, 4, 0.5f, true, true},
        {true, 0, 1, 1.5f, false, true},
    };
    for (const Case& c : cases)
    {
        CGameWorld::ms_bDynamicShadow = c.dynamicShadow ? 1 : 0;
        CCharacterUnderTest character;
        const NiPoint3 position(10, 20, 30);
        // The z of 7 must not influence the heading, because the expected value is worked out from
        // x and y alone. The (-3, 4) case also shows that the direction need not have length 1.
        const NiPoint3 direction(c.dx, c.dy, 7);
        SSceneObjectInitParam param;
        param.modelName = "nothing.nif";
        param.position = &position;
        param.direction = &direction;
        param.scale = c.scale;
        param.castShadow = c.castShadow ? 1 : 0;
        ASSERT_TRUE(c.kfm ? character.InitSceneObjectWithKfm(param) : character.InitSceneObjectWithRigidModel(param));
        CSceneObject* body = character.GetSceneObject();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetGameObject(), &character);
        // The two set-ups must give different classes of body: the kfm one a skinned model that is
        // not a rigid one, the other the reverse.
        EXPECT_EQ(body->IsKindOf(&CSkinnedModel::ms_RTTI), c.kfm);
        EXPECT_EQ(body->IsKindOf(&CRigidModel::ms_RTTI), !c.kfm);
        EXPECT_NEAR(body->GetHeading(), CharacterExpectedHeading(c.dx, c.dy), 1e-4f) << c.dx << "," << c.dy;
        // Heading and target heading are compared exactly: were they different, the new body would
        // still have a turn to make after its set-up.
        EXPECT_EQ(body->GetHeading(), body->GetTargetHeading());
        EXPECT_EQ(body->GetPosition(), position);
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(CharacterTest, APartSkinnedBodyAsksForBothHandsAndASecondSetUpIsReported)
{
    CCharacterUnderTest character;
    SPcShape shape;
    shape.SetDefault();
    shape.weaponEquip = 99999991;
    shape.weaponGuardEquip = 99999992;
    ASSERT_TRUE(character.InitSceneObjectWithPartSkinnedModel(shape, NiPoint3(1, 2, 3), NiPoint3(0, -1, 0), 0, 0, 1));
    ASSERT_NE(character.GetSceneObject(), nullptr);
    EXPECT_TRUE(character.GetSceneObject()->IsKindOf(&CPartSkinnedModel::ms_RTTI));
    // Items the table lacks give weapon type 0.
    std::vector<std::pair<int32_t, intptr_t>> hands;
    // The received list keeps the order of arrival, so comparing whole vectors checks that the
    // right hand is asked for before the left, once each, besides checking the type.
    for (const SSeenMessage& m : character.received)
        if (m.id == ENTM_SET_RIGHT_WEAPON || m.id == ENTM_SET_LEFT_WEAPON)
            hands.push_back({m.id, m.a1});
    const std::vector<std::pair<int32_t, intptr_t>> expected = {{ENTM_SET_RIGHT_WEAPON, 0}, {ENTM_SET_LEFT_WEAPON, 0}};
    EXPECT_EQ(hands, expected);
    // The two unknown items may have left reports of their own. They are dropped so that the
    // comparison below sees the refused set-ups and nothing else.
    TakeReports();
    CSceneObject* first = character.GetSceneObject();
    // The parameters stay at their defaults. Each refusal must leave exactly one report, the one
    // about the existing body, so nothing else about the parameters may be complained of.
    SSceneObjectInitParam param;
    EXPECT_FALSE(character.InitSceneObjectWithRigidModel(param));
    EXPECT_FALSE(character.InitSceneObjectWithKfm(param));
    EXPECT_FALSE(character.InitSceneObjectWithPartSkinnedModel(shape, NiPoint3(), NiPoint3(0, 1, 0), 0, 0, 0));
    EXPECT_EQ(TakeReports(), (std::vector<std::string>(3, "0==existing")));
    EXPECT_EQ(character.GetSceneObject(), first) << "the first body stays";
}

// An empty hand (-1 in the client's records, 0 in a server's look) holds no item: it is not
// looked up, while an item the table lacks keeps its report; both give weapon type 0.
TEST_F(CharacterTest, EmptyHandsAreNotLookedUpAsItems)
{
    struct Case
    {
        const char* name;
        int32_t weapon;
        int32_t guard;
        // The ids expected in the item table's reports, the weapon's before the guard's when both
        // are there. An empty list means that no lookup of either hand may have failed.
        std::vector<int32_t> reported;
    };
    const Case cases[] = {
        {"both hands empty in the client's records", -1, -1, {}},
        {"both hands empty in a server's look", 0, 0, {}},
        {"a weapon the table lacks, no guard", 99999991, -1, {99999991}},
        {"no weapon, a guard the table lacks", 0, 99999992, {99999992}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCharacterUnderTest character;
        SPcShape shape;
        shape.SetDefault();
        shape.weaponEquip = c.weapon;
        shape.weaponGuardEquip = c.guard;
        TakeReports();
        ASSERT_TRUE(
            character.InitSceneObjectWithPartSkinnedModel(shape, NiPoint3(1, 2, 3), NiPoint3(0, -1, 0), 0, 0, 1));
        std::vector<intptr_t> types;
        for (const SSeenMessage& m : character.received)
            if (m.id == ENTM_SET_RIGHT_WEAPON || m.id == ENTM_SET_LEFT_WEAPON)
                types.push_back(m.a1);
        // Both hands get their message in each case, the empty ones too, so an earlier weapon type
        // would not be left standing in the model.
        EXPECT_EQ(types, (std::vector<intptr_t>{0, 0}));
        // The item table's own report ends with " itemId <id>".
        std::vector<int32_t> reported;
        for (const std::string& report : TakeReports())
            for (int32_t id : {c.weapon, c.guard})
            {
                // The tail starts with a space and takes in the whole id, so id 0 does not match a
                // report that ends in 10. The length is compared first because the unsigned
                // subtraction would wrap around for a report shorter than the tail.
                const std::string tail = " itemId " + std::to_string(id);
                if (report.size() >= tail.size() && report.compare(report.size() - tail.size(), tail.size(), tail) == 0)
                    reported.push_back(id);
            }
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(CharacterTest, ShadowAndSelectionMarks)
{
    CCharacterTestScene* body = nullptr;
    auto plain = MakeCharacter(&body);
    // With true as the first argument the call succeeds without making a shadow, yet it still
    // stores the mark size of 2.5. With false the shadow is made, and a further call of that sort
    // is reported because one exists already.
    EXPECT_TRUE(plain->SetShadow(true, 2.5f, 1, 10.0f, 64));
    EXPECT_EQ(plain->GetShadow(), nullptr);
    EXPECT_FLOAT_EQ(plain->GetMarkSize(), 2.5f);
    EXPECT_TRUE(plain->SetShadow(false, 2.5f, 1, 10.0f, 64));
    ASSERT_NE(plain->GetShadow(), nullptr);
    TakeReports();
    plain->SetShadow(false, 2.5f, 1, 10.0f, 64);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0==m_pShadow"});

    // Selecting: the colour by kind, the mark sized by the mark size, message 111 to itself and
    // 213 to the model; deselecting deletes the mark.
    CCharacterTestScene* pcBody = nullptr;
    // A real CPc keeps no list of received messages, so what both kinds share in the loop below is
    // checked through their recording bodies.
    auto pc = MakeCharacter<CPc>(&pcBody);
    struct Case
    {
        CCharacter* character;
        CCharacterTestScene* scene;
        int32_t colour;
    };
    for (const Case& c : {Case{plain.get(), body, 1}, Case{pc.get(), pcBody, 0}})
    {
        c.character->SetSelected(true);
        ASSERT_NE(c.character->GetSelectionMark(), nullptr);
        EXPECT_EQ(c.character->GetSelectionMark()->GetColorIndex(), c.colour);
        EXPECT_EQ(c.scene->Count(ENTM_SET_SELECTED, 1), 1u);
        // The mark's address is kept over a second selection: the character must go on with the
        // mark it has instead of making another one.
        CSelectionDecal* mark = c.character->GetSelectionMark();
        c.character->SetSelected(true);
        EXPECT_EQ(c.character->GetSelectionMark(), mark) << "one mark";
        c.character->SetSelected(false);
        EXPECT_EQ(c.character->GetSelectionMark(), nullptr);
        EXPECT_EQ(c.scene->Count(ENTM_SET_SELECTED, 0), 1u);
    }
    // One message in spite of two selections and one deselection: it goes out when the mark is
    // made, not on the repeated call and not when the mark is deleted.
    EXPECT_EQ(plain->Count(ENTM_MARK_COLOUR), 1u);
    // The marks follow the character.
    body->SetPosition(NiPoint3(40, 50, 0));
    plain->SetSelected(true);
    plain->Update(0.1f, 1.0f);
    EXPECT_NE(plain->GetSelectionMark()->GetRootNode(), nullptr);
    // Without the model table the mark has no model-part capacity (the decal reports it).
    for (const std::string& report : TakeReports())
        EXPECT_EQ(report, "m_modelDecalVertexMaxCount");
}

TEST_F(CharacterTest, SwitchTimersSendTheirMessageOnceWhenTheyRunOut)
{
    struct Case
    {
        bool both;
        bool disabled;
        std::vector<std::pair<int32_t, intptr_t>> atStart;
        float a, b;
    };
    // The durations passed below are 0.15, 99, 0.08 and 0.11. With both set, timer A takes the
    // first and timer B the third; otherwise B alone runs, on the fourth. The 99 must turn up in
    // neither timer. When switching is disabled, no message goes out and both timers stay at 0.
    const Case cases[] = {
        {true, false, {{ENTM_SWITCH_A, 1}, {ENTM_SWITCH_B, 1}}, 0.15f, 0.08f},
        {false, false, {{ENTM_SWITCH_B, 1}}, 0.0f, 0.11f},
        {true, true, {}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        CCharacterTestScene* body = nullptr;
        auto character = MakeCharacter(&body);
        if (c.disabled)
            character->OnMessage(nullptr, ENTM_SWITCH_ENABLE, 0, 0);
        // Whatever the body heard while it was being attached is dropped, so the list compared
        // below holds just the messages of the start.
        body->seen.clear();
        character->StartSwitchTimers(c.both, 0.15f, 99.0f, 0.08f, 0.11f);
        std::vector<std::pair<int32_t, intptr_t>> start;
        for (const SSeenMessage& m : body->seen)
            start.push_back({m.id, m.a1});
        EXPECT_EQ(start, c.atStart);
        EXPECT_FLOAT_EQ(character->GetSwitchTimer(0), c.a);
        EXPECT_FLOAT_EQ(character->GetSwitchTimer(1), c.b);
        body->seen.clear();
        // Ten steps make 0.5 s, well past the longest timer of 0.15 s, so a timer that sent its
        // message again after running out would be counted twice.
        for (int i = 0; i < 10; ++i)
            character->Update(0.05f, 0.05f * static_cast<float>(i));
        EXPECT_EQ(body->Count(ENTM_SWITCH_A, -1), c.a > 0 ? 1u : 0u);
        EXPECT_EQ(body->Count(ENTM_SWITCH_B, 0), c.b > 0 ? 1u : 0u);
        // The timers must rest at exactly 0. Steps of 0.05 take 0.08 to 0.03 and then below zero,
        // so a remainder left in place would show here as -0.02.
        EXPECT_EQ(character->GetSwitchTimer(0), 0.0f);
        EXPECT_EQ(character->GetSwitchTimer(1), 0.0f);
    }
}

TEST_F(CharacterTest, RidingAVehicleAndGettingOff)
{
    CCharacterTestScene* body = nullptr;
    auto character = MakeCharacter(&body);
    body->SetPosition(NiPoint3(5, 6, 7));
    // Combat mode is switched on now because getting off sends the weapon placement as the
    // opposite of this flag, which is the 0 counted at the end.
    character->OnMessage(nullptr, ENTM_COMBAT_MODE, 1, 0);
    character->RideVehicle(0);
    ASSERT_TRUE(character->HasVehicle());
    EXPECT_EQ(character->GetVehicleId(), 0);
    CSkinnedModel* vehicle = character->GetVehicle();
    EXPECT_TRUE(vehicle->IsAlignToGround());
    EXPECT_TRUE(body->IsAlignToGround());
    // Eight text keys and the landing animation wait for the vehicle's model.
    EXPECT_EQ(vehicle->GetQueuedMessageCount(), 9u);
    // Asking cancels the vehicle's load that has not started.
    EXPECT_EQ(CGameWorld::Get()->GetPendingThreadLoadCount(), 1u);
    EXPECT_TRUE(character->IsReadyToDelete());

    // Until the vehicle's model is there the rider sits 15 units above the vehicle.
    body->modelPositions.clear();
    character->Update(0.1f, 0.1f);
    ASSERT_FALSE(body->modelPositions.empty());
    // The body stands at height 7 and the seat is 15 higher, which gives 22. This is the position
    // of the rider's model; the vehicle itself stays at the body's own 7.
    EXPECT_EQ(body->modelPositions.back(), NiPoint3(5, 6, 22));
    EXPECT_EQ(vehicle->GetPosition(), NiPoint3(5, 6, 7));
    EXPECT_EQ(vehicle->GetHeading(), body->GetHeading());

    body->seen.clear();
    // Cleared so that the exact comparison after getting off sees one single position, the model
    // back at the zero offset.
    body->modelPositions.clear();
    character->GetOffVehicle();
    EXPECT_FALSE(character->HasVehicle());
    EXPECT_EQ(character->GetVehicleId(), -1);
    EXPECT_FALSE(body->IsAlignToGround());
    EXPECT_EQ(body->modelPositions, std::vector<NiPoint3>{NiPoint3(0, 0, 0)});
    // Weapon placement: not (combat flag), and 1.
    EXPECT_EQ(body->Count(ENTM_WEAPON_PLACEMENT, 0), 1u);
    EXPECT_TRUE(character->IsReadyToDelete());
}

TEST_F(CharacterTest, MotionTimersEndWithOneMessageWhenTheLastRunsOut)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, float>> attacks;
        std::vector<std::pair<float, float>> motions;
        float endsAfter; // seconds; the single end message
        int32_t endMessage;
        size_t reports;
    };
    // The end times follow from duration times ratio: 0.8 x 0.5 ends at 0.4 s. An attack of 20 s
    // is cut to 12 and a motion of 40 s to 36, each with one report. Overlapping motions end with
    // the longest, at 2 s and not at 1. A negative duration is reported too and ends on the first
    // step.
    const Case cases[] = {
        {"attack 0.8 x 0.5", {{0.8f, 0.5f}}, {}, 0.4f, ENTM_ATTACK_MOTION_END, 0},
        {"attack clamped to 12", {{20.0f, 1.0f}}, {}, 12.0f, ENTM_ATTACK_MOTION_END, 1},
        {"motions 1 and 2 overlap", {}, {{1.0f, 1.0f}, {2.0f, 1.0f}}, 2.0f, ENTM_MOTION_END, 0},
        {"negative motion", {}, {{-1.0f, 1.0f}}, 0.05f, ENTM_MOTION_END, 1},
        {"motion clamped to 36", {}, {{40.0f, 1.0f}}, 36.0f, ENTM_MOTION_END, 1},
    };
    for (const Case& c : cases)
    {
        CCharacterTestScene* body = nullptr;
        auto character = MakeCharacter(&body);
        for (const auto& [d, r] : c.attacks)
            character->StartAttackMotion(d, r);
        for (const auto& [d, r] : c.motions)
            character->StartMotionTimer(d, r);
        EXPECT_EQ(TakeReports().size(), c.reports) << c.name;
        if (!c.attacks.empty())
        {
            EXPECT_FLOAT_EQ(character->GetAttackMotions().front().duration,
                            std::min(c.attacks[0].first * c.attacks[0].second, 12.0f))
                << c.name;
            EXPECT_TRUE(character->IsOnAttackMotion());
        }
        // Steps of 0.05 s up to just before the end, then past it.
        const int steps = static_cast<int>(std::round(c.endsAfter / 0.05f));
        // Runs one step fewer than the timer needs: for 0.4 s that is 7 of 8 steps, or 0.35 s, and
        // for the negative motion it is none at all.
        for (int i = 0; i + 1 < steps; ++i)
            character->UpdateTimers(0.05f);
        EXPECT_EQ(character->Count(c.endMessage), 0u) << c.name;
        // Two steps instead of one, so that the rounding error summed up over as many as 720 steps
        // cannot push the end out of reach. The count of 1 also shows that the message is not
        // repeated on the step after the end.
        character->UpdateTimers(0.05f);
        character->UpdateTimers(0.05f);
        EXPECT_EQ(character->Count(c.endMessage), 1u) << c.name;
        EXPECT_FALSE(character->IsOnAttackMotion()) << c.name;
        EXPECT_TRUE(character->GetMotionEnds().empty()) << c.name;
        EXPECT_TRUE(TakeReports().empty()) << c.name;
    }
}

TEST_F(CharacterTest, MixAnimationsStopWhenTheirLastTimerRunsOut)
{
    CCharacterTestScene* body = nullptr;
    auto character = MakeCharacter(&body);
    character->SetMixAnimation(2040004);
    EXPECT_TRUE(character->HasMixAnimation());
    character->StartMixAnimationTimer(0.2f, 1.0f);
    character->StartMixAnimationTimer(0.4f, 1.0f);
    // Five steps make 0.25 s: the 0.2 s timer has run out and the 0.4 s one has not. Four more
    // steps bring the total to 0.45 s, past both.
    for (int i = 0; i < 5; ++i)
        character->UpdateTimers(0.05f);
    EXPECT_EQ(body->Count(ENTM_DEACTIVATE_MIX_ANIMATION, 2040004), 0u) << "one timer is left";
    for (int i = 0; i < 4; ++i)
        character->UpdateTimers(0.05f);
    EXPECT_EQ(body->Count(ENTM_DEACTIVATE_MIX_ANIMATION, 2040004), 1u);
    // The fade time comes behind the second argument of the message, where the recording body
    // reads it. One entry in the list means that the animation was faded out once, not once for
    // each timer.
    EXPECT_EQ(body->blendTimes, std::vector<float>{0.3f});
    EXPECT_FALSE(character->HasMixAnimation());

    // Without a current mix animation every mixed-in id is faded out.
    character->SetMixAnimation(7);
    // Setting -1 takes away the current animation but not the memory of the ids mixed in before.
    // That is why both 7 and 2040004 are faded out below, even though the timers have already
    // stopped the latter once.
    character->SetMixAnimation(-1);
    body->seen.clear();
    character->StopAllMixAnimations();
    EXPECT_EQ(body->Count(ENTM_DEACTIVATE_MIX_ANIMATION, 7), 1u);
    EXPECT_EQ(body->Count(ENTM_DEACTIVATE_MIX_ANIMATION, 2040004), 1u);
}

TEST_F(CharacterTest, TextKeysNameEffectsAndHitSounds)
{
    struct KeyCase
    {
        const char* key;
        int32_t effect;
        int32_t sound;
    };
    // An effect key is the prefix "eff_" followed by a number. A hit sound key is an h, one
    // further character of any sort, an underscore and a number, so "hx_5" counts and "h_77" does
    // not. The answer is -1 when the number is missing, is not a number or does not fit into 32
    // bits, as in the last row.
    const KeyCase keys[] = {
        {"eff_1201", 1201, -1},
        {"e_1201", -1, -1},
        {"eff_", -1, -1},
        {"eff_x", -1, -1},
        {"h1_77", -1, 77},
        {"h1_", -1, -1},
        {"h_77", -1, -1},
        {"hx_5", -1, 5},
        {"end", -1, -1},
        {"", -1, -1},
        {"eff_99999999999", -1, -1},
    };
    for (const KeyCase& k : keys)
    {
        EXPECT_EQ(CCharacter::ParseEffectKey(k.key), k.effect) << k.key;
        EXPECT_EQ(CCharacter::ParseHitSoundKey(k.key), k.sound) << k.key;
    }

    // eff_1201 at 0.5 s played at ratio 2: the effect is made 0.25 s later, with value and ratio.
    CCharacterTestScene* body = nullptr;
    auto character = MakeCharacter(&body);
    const NiTextKey animationKeys[] = {NiTextKey(0.5f, "eff_1201"), NiTextKey(0.2f, "h1_77"), NiTextKey(0.1f, "e_1201"),
                                       NiTextKey(0.3f, "swing")};
    body->keys = new NiTextKeyExtraData(animationKeys, 4);
    body->keysAnimation = 2040003;
    // Of the four keys only "eff_1201" may become a delayed effect. The hit sound key, the short
    // "e_" prefix and the plain name are passed over.
    character->PlayAnimationEffectKeys(2040003, 2.0f, 5);
    ASSERT_EQ(character->GetDelayedEffects().size(), 1u);
    EXPECT_FLOAT_EQ(character->GetDelayedEffects().front().delay, 0.25f);
    character->UpdateTimers(0.2f);
    EXPECT_TRUE(MeshEffects().empty());
    character->UpdateTimers(0.05f);
    // The value of 5 comes through unchanged, and the ratio of 2 is recorded as a frequency of
    // 2000 thousandths.
    EXPECT_EQ(MeshEffects(), (std::vector<std::vector<int64_t>>{{1201, 5, 2000}}));

    // From a map: every key bound in the map, at the key's own time.
    SEffectKeys map;
    map.keys["swing"] = 3001;
    // The animation has no key of this name, so the binding yields nothing as long as an animation
    // is given. It comes into play only with animation 0, where names are not matched against
    // keys.
    map.keys["missing"] = 3002;
    character->PlayEffectKeysFromMap(2040003, map, 1.5f, 2);
    ASSERT_EQ(character->GetDelayedEffects().size(), 1u);
    // The delay stays at the key's own 0.3 s. Here the ratio of 1.5 does not shorten it to 0.2 s,
    // as the ratio did in the call before.
    EXPECT_FLOAT_EQ(character->GetDelayedEffects().front().delay, 0.3f);
    EXPECT_EQ(character->GetDelayedEffects().front().effectId, 3001);
    // Animation 0: the whole map at once, value 0, ratio 1.
    character->PlayEffectKeysFromMap(0, map, 1.5f, 2);
    // An update of no length is enough, because the effects of the whole map wait with a delay of
    // 0. The earlier 3001 still has its 0.3 s to go and is not made.
    character->UpdateTimers(0.0f);
    // The 1201 is left from the first part, as the calls add up. Then 3002 comes before 3001,
    // because "missing" sorts before "swing".
    const std::vector<std::vector<int64_t>> expected = {{1201, 5, 2000}, {3002, 0, 1000}, {3001, 0, 1000}};
    EXPECT_EQ(MeshEffects(), expected);
    // An animation without keys and a ratio of 0 add nothing.
    character->PlayAnimationEffectKeys(1, 1.0f, 0);
    character->PlayAnimationEffectKeys(2040003, 0.0f, 0);
    // The one still waiting is the 3001 with its 0.3 s delay from the first call with the map.
    EXPECT_EQ(character->GetDelayedEffects().size(), 1u);
}

TEST_F(CharacterTest, VehicleSoundsByVehicle)
{
    struct Case
    {
        int32_t vehicle;
        int32_t mount;
        int32_t dismount;
    };
    // The ids cannot be computed from the vehicle: the first three follow 41 + 2 x vehicle, but
    // vehicle 3 has 55 where that would give 47. Numbers on either side of the range, -1 and 4,
    // get 0.
    const Case cases[] = {{0, 41, 42}, {1, 43, 44}, {2, 45, 46}, {3, 55, 56}, {-1, 0, 0}, {4, 0, 0}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(CCharacter::GetVehicleSoundId(c.vehicle, true), c.mount) << c.vehicle;
        EXPECT_EQ(CCharacter::GetVehicleSoundId(c.vehicle, false), c.dismount) << c.vehicle;
    }
}

TEST_F(CharacterTest, TrackedSoundsAreKeptReplacedAndForgotten)
{
    SoundTestScope sound;
    OsSetTimeSource(&SceneTestTime);
    CCharacterTestScene* body = nullptr;
    auto character = MakeCharacter(&body);
    SoundParam param;
    // A looping sound does not end by itself, so when one is gone in the checks below, something
    // has stopped it.
    param.bLoop = 1;
    // Mode 1 twice: the first sound is answered and nothing else starts.
    SoundHandle first = character->PlayManagedSound("a.wav", param, 3, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(character->PlayManagedSound("b.wav", param, 3, 1), first);
    EXPECT_EQ(sound.Channel("b.wav"), -1);
    // Mode 2 stops the tracked one and tracks the new one.
    SoundHandle second = character->PlayManagedSound("c.wav", param, 3, 2);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(character->FindTrackedSound(3), second);
    EXPECT_EQ(soundhelper::FindObject(first), nullptr);
    // Mode 0 is not tracked; any other mode plays nothing.
    EXPECT_TRUE(character->PlayManagedSound("d.wav", param, 4, 0));
    EXPECT_FALSE(character->FindTrackedSound(4));
    EXPECT_FALSE(character->PlayManagedSound("e.wav", param, 5, 7));
    EXPECT_EQ(sound.Channel("e.wav"), -1);
    EXPECT_FALSE(character->PlayManagedSound(nullptr, param, 6, 2));

    // The library destroying a tracked sound removes its entry.
    character->PlayManagedSound("f.wav", param, 8, 2);
    // The two are keys 3 and 8. The untracked sound of key 4 and the calls for 5 and 6 that played
    // nothing must have left no entries.
    EXPECT_EQ(character->GetTrackedSoundCount(), 2u);
    soundhelper::StopAllByName("f.wav");
    // The library gets one update after the stop, and the entry is looked for after that.
    soundhelper::Update(0.01f);
    EXPECT_FALSE(character->FindTrackedSound(8));
    // Message 193 stops the sound of its key.
    character->OnMessage(nullptr, ENTM_STOP_SOUND, 3, 0);
    EXPECT_EQ(soundhelper::FindObject(second), nullptr);
    EXPECT_FALSE(character->FindTrackedSound(3));

    // A character that goes while its sound plays leaves no owner behind (ASan would see it).
    SoundHandle last = character->PlayManagedSound("g.wav", param, 9, 2);
    ASSERT_TRUE(last);
    character.reset();
    EXPECT_EQ(soundhelper::FindObject(last), nullptr);
    // Frames go on after the character is gone, so a late callback into it from the sound library
    // would run here.
    sound.Frames(3, 50);
}

TEST_F(CharacterTest, PendingHitsLandByKindAndEveryHitOfATargetLands)
{
    struct Case
    {
        int32_t kind;
        int32_t notify;
        int32_t selfMessage;   // 0: none
        int32_t targetMessage; // 0: none
    };
    // Kinds 0, 1 and 4 land as normal damage, 2 and 3 as skill damage, 5 and 6 as healing. The
    // rows with notify 0 expect no message to the attacker. An unknown kind such as 7 or -1 tells
    // neither side of a hit, yet it still uses up the entry and releases the attacker.
    const Case cases[] = {
        {0, 1, ENTM_HIT_LANDED, ENTM_DAMAGED_BY_NORMAL},
        {1, 0, 0, ENTM_DAMAGED_BY_NORMAL},
        {4, 1, ENTM_HIT_LANDED, ENTM_DAMAGED_BY_NORMAL},
        {2, 1, ENTM_HIT_LANDED, ENTM_DAMAGED_BY_SKILL},
        {3, 0, 0, ENTM_DAMAGED_BY_SKILL},
        {5, 1, ENTM_SKILL_HIT_LANDED, ENTM_HEALED_BY_SKILL},
        {6, 1, ENTM_SKILL_HIT_LANDED, ENTM_HEALED_BY_SKILL},
        {7, 1, 0, 0},
        {-1, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        CCharacterTestScene* aBody = nullptr;
        CCharacterTestScene* bBody = nullptr;
        auto a = MakeCharacter(&aBody);
        auto b = MakeCharacter(&bBody);
        SPcHitRecord hit;
        hit.value = c.notify;
        hit.hitKind = c.kind;
        hit.hitTime = 0.1f;
        // The sender is the target: a takes the hit into its own map under b, and b gets a into
        // its attackers. One message thus sets up both sides, and both must be empty again after
        // the landing.
        a->OnMessage(b.get(), ENTM_ADD_TARGET, reinterpret_cast<intptr_t>(&hit), 0);
        EXPECT_EQ(a->GetTargetMap().count(b.get()), 1u);
        EXPECT_EQ(b->GetAttackers().count(a.get()), 1u);
        // Half of the 0.1 s delay: the hit must still be pending, and b must not have been told to
        // forget its attacker.
        a->UpdateTimers(0.05f);
        EXPECT_EQ(b->Count(ENTM_REMOVE_ATTACKER), 0u);
        a->UpdateTimers(0.05f);
        // Both kinds of message are added up, so one of the wrong kind beside the right one would
        // also fail.
        EXPECT_EQ(a->Count(ENTM_HIT_LANDED) + a->Count(ENTM_SKILL_HIT_LANDED), c.selfMessage ? 1u : 0u) << c.kind;
        if (c.selfMessage)
        {
            EXPECT_EQ(a->Count(c.selfMessage), 1u) << c.kind;
        }
        const size_t landed =
            b->Count(ENTM_DAMAGED_BY_NORMAL) + b->Count(ENTM_DAMAGED_BY_SKILL) + b->Count(ENTM_HEALED_BY_SKILL);
        EXPECT_EQ(landed, c.targetMessage ? 1u : 0u) << c.kind;
        if (c.targetMessage)
        {
            EXPECT_EQ(b->Count(c.targetMessage), 1u) << c.kind;
        }
        EXPECT_EQ(b->Count(ENTM_REMOVE_ATTACKER), 1u) << c.kind;
        EXPECT_TRUE(a->GetTargetMap().empty());
        EXPECT_TRUE(b->GetAttackers().empty());
    }

    // Three hits on one target (a main, an extra and a left-hand hit): all land, and the
    // attacker is forgotten after the last.
    CCharacterTestScene* aBody = nullptr;
    CCharacterTestScene* bBody = nullptr;
    auto a = MakeCharacter(&aBody);
    auto b = MakeCharacter(&bBody);
    for (float delay : {0.1f, 0.2f, 0.3f})
    {
        SPcHitRecord hit;
        hit.hitTime = delay;
        a->OnMessage(b.get(), ENTM_ADD_TARGET, reinterpret_cast<intptr_t>(&hit), 0);
    }
    // One target may have several entries at a time, one for each hit. A map with a single entry
    // per target would keep one of the three.
    EXPECT_EQ(a->GetTargetMap().size(), 3u);
    // Seven steps make 0.35 s, one step more than the last delay of 0.3 s needs, to leave room for
    // rounding.
    for (int i = 0; i < 7; ++i)
        a->UpdateTimers(0.05f);
    EXPECT_EQ(b->Count(ENTM_DAMAGED_BY_NORMAL), 3u);
    EXPECT_EQ(b->Count(ENTM_REMOVE_ATTACKER), 1u);
    std::vector<int32_t> order;
    for (const SSeenMessage& m : b->received)
        if (m.id == ENTM_DAMAGED_BY_NORMAL || m.id == ENTM_REMOVE_ATTACKER)
            order.push_back(m.id);
    // While a hit is still pending, b has to keep a among its attackers, so the release may come
    // only behind the third damage message.
    EXPECT_EQ(order.back(), ENTM_REMOVE_ATTACKER);

    // Message 26 drops every pending hit on the sender.
    for (int i = 0; i < 2; ++i)
    {
        SPcHitRecord hit;
        // A full second, so neither hit can have landed by itself when the message drops them.
        hit.hitTime = 1.0f;
        a->OnMessage(b.get(), ENTM_ADD_TARGET, reinterpret_cast<intptr_t>(&hit), 0);
    }
    a->OnMessage(b.get(), ENTM_REMOVE_TARGET, 0, 0);
    EXPECT_TRUE(a->GetTargetMap().empty());
}

// Each pair of attach and detach messages, with either side removed first: nothing is left
// pointing at the one that went (ASan sees any use after it).
using CharacterPair = CCharacterUnderTest;

TEST_F(CharacterTest, RelationsAreReleasedWhicheverSideGoesFirst)
{
    struct Case
    {
        const char* name;
        // Builds the relation between a (the character) and b.
        void (*link)(CharacterPair* a, CharacterPair* b);
        // Whether a holds b (only a is looked at: b may be gone).
        bool (*holds)(const CharacterPair* a, const CharacterPair* b);
        int32_t releaseMessage; // what b hears when a goes
        int32_t detachMessage;  // what b of that kind tells a when it goes (0: its own release does)
    };
    // The table holds plain function pointers, and a lambda converts to one only if it captures
    // nothing. Being static, this helper can be used inside those lambdas without a capture.
    static const auto hit = [](CharacterPair* from, CharacterPair* to) {
        SPcHitRecord record;
        // No timer is run in this test, so the hit stays pending and the relation lasts until one
        // side is removed.
        record.hitTime = 5.0f;
        from->OnMessage(to, ENTM_ADD_TARGET, reinterpret_cast<intptr_t>(&record), 0);
    };
    const Case cases[] = {
        {"target", [](CharacterPair* a, CharacterPair* b) { hit(a, b); },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetTargetMap().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_REMOVE_ATTACKER, 0},
        {"attacker", [](CharacterPair* a, CharacterPair* b) { hit(b, a); },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetAttackers().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_REMOVE_TARGET, 0},
        {"link",
         [](CharacterPair* a, CharacterPair* b) {
             // The pointer is turned into a CEntity pointer before it becomes a number, because a
             // plain number can no longer be adjusted to the base class by whoever reads it.
             a->OnMessage(nullptr, ENTM_LINK_TO, reinterpret_cast<intptr_t>(static_cast<CEntity*>(b)), 0);
         },
         [](const CharacterPair* a, const CharacterPair* b) { return a->GetLinkTarget() == b; }, ENTM_UNLINK, 0},
        {"linked",
         [](CharacterPair* a, CharacterPair* b) {
             b->OnMessage(nullptr, ENTM_LINK_TO, reinterpret_cast<intptr_t>(static_cast<CEntity*>(a)), 0);
         },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetLinkedObjects().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_LINK_TARGET_GONE, 0},
        {"attached",
         [](CharacterPair* a, CharacterPair* b) {
             // The message enters b in the set of a, and the call after it tells b what it is
             // attached to. This row has no detach message, so the removal of b has to undo the
             // relation by itself.
             a->OnMessage(b, ENTM_ATTACH_OBJECT, 0, 0);
             b->SetAttachedTo(a);
         },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetAttachedObjects().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_ATTACHED_TO_GONE, 0},
        {"selection master", [](CharacterPair* a, CharacterPair* b) { a->OnMessage(b, ENTM_SELECTED, 1, 0); },
         [](const CharacterPair* a, const CharacterPair* b) { return a->GetSelectionMaster() == b; },
         ENTM_SELECTION_LOST, ENTM_SELECTION_RELEASED},
        {"chaser", [](CharacterPair* a, CharacterPair* b) { a->OnMessage(b, ENTM_CHASER_ATTACHED, 0, 0); },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetEffectChasers().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_CHASE_TARGET_GONE, ENTM_CHASER_DETACHED},
        {"number", [](CharacterPair* a, CharacterPair* b) { a->OnMessage(b, ENTM_NUMBER_ATTACHED, 0, 0); },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetNumbers().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_NUMBER_MASTER_GONE, ENTM_NUMBER_DETACHED},
        {"name", [](CharacterPair* a, CharacterPair* b) { a->OnMessage(b, ENTM_NAME_ATTACHED, 0, 0); },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetNames().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_NAME_MASTER_GONE, ENTM_NAME_DETACHED},
        {"effect", [](CharacterPair* a, CharacterPair* b) { a->OnMessage(b, ENTM_EFFECT_ATTACHED, 0, 0); },
         [](const CharacterPair* a, const CharacterPair* b) {
             return a->GetEffects().count(const_cast<CharacterPair*>(b)) == 1;
         },
         ENTM_EFFECT_MASTER_GONE, ENTM_EFFECT_DETACHED},
    };
    for (const Case& c : cases)
    {
        // Each relation is built twice with new characters, once for either side leaving first.
        for (bool characterFirst : {true, false})
        {
            CCharacterTestScene* aBody = nullptr;
            CCharacterTestScene* bBody = nullptr;
            auto a = MakeCharacter(&aBody);
            auto b = MakeCharacter(&bBody);
            c.link(a.get(), b.get());
            ASSERT_TRUE(c.holds(a.get(), b.get())) << c.name;
            // Kept as an address to compare with after b is deleted. The holds functions only look
            // the pointer up and do not follow it, which a new row has to respect as well.
            CharacterPair* gone = b.get();
            if (characterFirst)
            {
                // OnRemove comes before the deletion: the relations are released while both
                // objects still exist, so b can hear the message and a can be asked once more.
                a->OnRemove();
                EXPECT_EQ(b->Count(c.releaseMessage), 1u) << c.name;
                EXPECT_FALSE(c.holds(a.get(), b.get())) << c.name;
                a.reset();
                b->OnRemove();
                b.reset();
                continue;
            }
            // In each row b is a plain character, which does not send the message that a
            // selection, number, name or effect object sends when it goes. The test sends it in
            // its place.
            if (c.detachMessage != 0)
                a->OnMessage(b.get(), c.detachMessage, 0, 0);
            b->OnRemove();
            b.reset();
            EXPECT_FALSE(c.holds(a.get(), gone)) << c.name << ": a forgot b";
            a->OnRemove();
            a.reset();
        }
    }
    // Reports made during the releases are dropped without a check, as this test looks at the
    // relations only.
    TakeReports();
}

TEST_F(CharacterTest, EventEffectsAndEffectsAtAPosition)
{
    CCharacterTestScene* body = nullptr;
    auto character = MakeCharacter(&body);
    const NiTextKey animationKeys[] = {NiTextKey(0.4f, "eff_2003"), NiTextKey(0.2f, "burst")};
    body->keys = new NiTextKeyExtraData(animationKeys, 2);
    body->keysAnimation = 3010002;

    // No record: nothing but the console line.
    EXPECT_EQ(character->OnMessage(nullptr, ENTM_PLAY_EVENT_EFFECT, 0, 0), 0);
    // Without an animation every effect of the map is played as message 88 with the value.
    SEffectKeys keys;
    keys.keys["burst"] = 2004;
    // No key of the animation has this name. It is played in the first part, where the map alone
    // decides, and must be missing from the delayed effects of the second.
    keys.keys["glow"] = 2005;
    SEventEffectPlay play{7, 1};
    character->selfIds.clear();
    character->OnMessage(nullptr, ENTM_PLAY_EVENT_EFFECT, reinterpret_cast<intptr_t>(&keys),
                         reinterpret_cast<intptr_t>(&play));
    EXPECT_EQ(body->Count(ENTM_PLAY_EVENT_EFFECT_KEY, 2004), 1u);
    EXPECT_EQ(body->Count(ENTM_PLAY_EVENT_EFFECT_KEY, 2005), 1u);
    // With an animation (and the play flag): the animation, message 211, then its keys' effects.
    keys.motionId = 3010002;
    body->seen.clear();
    character->OnMessage(nullptr, ENTM_PLAY_EVENT_EFFECT, reinterpret_cast<intptr_t>(&keys),
                         reinterpret_cast<intptr_t>(&play));
    EXPECT_EQ(body->Count(ENTM_SET_ANIMATION, 3010002), 1u);
    EXPECT_EQ(body->Count(ENTM_ACTION_ANIMATION, 0), 1u);
    std::vector<std::pair<int32_t, float>> delayed;
    for (const SDelayedEffect& effect : character->GetDelayedEffects())
        delayed.push_back({effect.effectId, effect.delay});
    // The list is in the order of adding, not of time: first the animation's own "eff_2003" at 0.4
    // s, then "burst" from the map at 0.2 s. Both keep the time of their key.
    const std::vector<std::pair<int32_t, float>> expected = {{2003, 0.4f}, {2004, 0.2f}};
    EXPECT_EQ(delayed, expected);

    // Message 59: the record's effect at its position, facing its direction.
    int32_t record[8] = {2025, 3, 0, 0, 0, 0, 0, 0};
    const float direction[3] = {0, -1, 0};
    const float position[3] = {10, 20, 30};
    std::memcpy(&record[2], direction, sizeof(direction));
    std::memcpy(&record[5], position, sizeof(position));
    character->OnMessage(nullptr, ENTM_PLAY_EFFECT_AT_POS, reinterpret_cast<intptr_t>(record), 0);
    std::vector<int64_t> placed;
    for (const SWorldCallRecord& call : CGameWorld::Get()->GetCalls())
        if (call.call == "CreateObjectAtPosition")
            placed = call.args;
    // The recorded call has the position before the direction, the other way round from the
    // message's record, and both in thousandths: 10 becomes 10000 and -1 becomes -1000.
    EXPECT_EQ(placed, (std::vector<int64_t>{2025, 3, 10000, 20000, 30000, 0, -1000, 0, 1}));
}

// An effect that attaches itself plays the sound bound to its own effect id; another object that
// links itself as an effect plays none.
TEST_F(CharacterTest, AnAttachedMeshEffectPlaysTheSoundOfItsOwnId)
{
    CCharacterTestScene* body = nullptr;
    auto character = MakeCharacter(&body);
    CMeshEffect effect;
    effect.InitAtPosition(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0), 4242, 0, 1.0f);
    ASSERT_EQ(4242, effect.GetEffectId());
    character->OnMessage(&effect, ENTM_EFFECT_ATTACHED, 0, 0);
    CCharacterTestScene* otherBody = nullptr;
    auto other = MakeCharacter(&otherBody);
    character->OnMessage(other.get(), ENTM_EFFECT_ATTACHED, 0, 0);
    EXPECT_EQ(std::vector<int32_t>{4242}, character->effectSounds);
    // Both senders are linked as effects although only one has a sound, so the difference lies in
    // the sound and not in the attaching.
    EXPECT_EQ(2u, character->GetEffects().size());
    // The character goes first, while the effect and the other character still exist. Left to the
    // end of the scope, it would outlive both, since locals are destroyed in the reverse order of
    // their declaration.
    character.reset();
    TakeReports();
}
