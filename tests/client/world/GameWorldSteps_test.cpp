// The world's per-frame game steps and the player's use requests: appearance changes onto the
// player and the preview, the delayed notices by kind (the target hit-point change goes to the
// target it was queued for, the preview waits for its model), buff states switched off by the
// buff's own type on expiry and on removal, and the skill and item requests by their kinds.
#include "../game/GameStateFixture.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/Camera.h"
#include "client/scene/SceneObject.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Ids shared by the whole fixture. STEPS_PLAYER is both the id set in the game info and the one
// PlayerMessages() filters on, so the two must stay equal. STEPS_STUN_BUFF must match the id
// written to BuffInfo.xml in SetUp().
constexpr uint64_t STEPS_PLAYER = 50;
constexpr uint64_t STEPS_MONSTER = 7;
constexpr uint64_t STEPS_OTHER = 8;
constexpr uint64_t STEPS_VILLAGER = 9;
constexpr uint64_t STEPS_MERCHANT = 10;
constexpr int32_t STEPS_STUN_BUFF = 3;

// A scene object whose model is loaded once the test says so.
class CStepsSceneProbe : public CSceneObject
{
public:
    bool IsLoaded() override { return m_loaded; }
    bool m_loaded = false;
};

// What an object received, and how often it was updated.
class CStepsProbe : public CGameObject
{
public:
    // Stores each message as it arrives and answers 0. The arguments are kept as plain numbers, so
    // a stored a1 that was an address must not be followed later.
    intptr_t OnMessage(CEntity*, int32_t id, intptr_t a1, intptr_t a2) override
    {
        m_received.push_back({id, a1, a2});
        // The player reads the chosen target's id through the first argument.
        if (id == ENTM_CHOOSE_TARGET_AND_ATTACK && a1 != 0)
        {
            // The id is copied out while the call is still running, because the sender's memory
            // need not outlive it. The null check above keeps the copy from reading address 0.
            uint64_t chosen = 0;
            std::memcpy(&chosen, reinterpret_cast<const void*>(a1), sizeof(chosen));
            m_chosenIds.push_back(chosen);
        }
        return 0;
    }
    bool Update(float, float) override
    {
        ++m_updates;
        return false;
    }
    struct SReceived
    {
        int32_t message;
        intptr_t a1;
        intptr_t a2;
        bool operator==(const SReceived&) const = default;
    };
    std::vector<SReceived> m_received;
    std::vector<uint64_t> m_chosenIds;
    int m_updates = 0;
};

class GameWorldStepsTest : public GameStateTest
{
protected:
    // The userType of items 901 to 906 picks the branch of the item request test, and weaponType 4
    // of item 111 is the number expected in the weapon message of the appearance test. Item 901 is
    // also looked up by its skillId 3001 when its cool time is tested.
    std::string Items() const override
    {
        return "<Item id='111' type='1' name='sword' imageName='sword.dds' weaponType='4' skillId='0'/>"
               "<Item id='901' type='97' name='potion' imageName='p.dds' userType='0' skillId='3001'/>"
               "<Item id='902' type='97' name='elixir' imageName='e.dds' userType='1' skillId='3002'/>"
               "<Item id='903' type='97' name='tonic' imageName='t.dds' userType='3' skillId='3003'/>"
               "<Item id='904' type='97' name='scroll' imageName='s.dds' userType='4' skillId='3004'/>"
               "<Item id='905' type='97' name='ticket' imageName='k.dds' userType='5' skillId='3005'/>"
               "<Item id='906' type='97' name='rock' imageName='r.dds' userType='2' skillId='3006'/>";
    }
    // The target value chooses the kind of request: 0 a selected target, 1 the ground, 2 the
    // player, 3 craft, 4 process, while 7 matches none of them. Skills 10 and 11 differ in
    // targetAttribute alone, and 11 is the one that can fall back on the player.
    std::string Skills() const override
    {
        return "<Skill id='10' name='strike' imageName='a.dds' chainSkill='-1' target='0' targetAttribute='0'/>"
               "<Skill id='11' name='mend' imageName='b.dds' chainSkill='-1' target='0' targetAttribute='1'/>"
               "<Skill id='12' name='quake' imageName='c.dds' chainSkill='-1' target='1'/>"
               "<Skill id='13' name='focus' imageName='d.dds' chainSkill='-1' target='2'/>"
               "<Skill id='14' name='forge' imageName='e.dds' chainSkill='-1' target='3'/>"
               "<Skill id='15' name='refine' imageName='f.dds' chainSkill='-1' target='4'/>"
               "<Skill id='16' name='odd' imageName='g.dds' chainSkill='-1' target='7'/>";
    }
    void SetUp() override
    {
        // The file is written before the base set-up runs, so whatever that set-up loads can
        // already find it. The stun flag is what makes the buff test expect a hold message when
        // buff 3 ends.
        WriteXml("BuffInfo.xml", "<R><buff id='3' buffExp='b' imageName='i' smallImageName='s' buffType='0' "
                                 "stun='1'/></R>");
        GameStateTest::SetUp();
        // Remembers whether the engine was already running, so that TearDown() shuts it down only
        // if this test started it.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        m_info->SetPlayerId(STEPS_PLAYER);
        CGameWorld::Create();
        // These calls list an id with its kind and name. Only the monster and the player also get
        // a probe object below; the other ids stay without one, which is enough for relation and
        // status checks and keeps them out of Tab targeting.
        World()->AddObject(STEPS_MONSTER, OBJECT_KIND_MONSTER, "mob");
        World()->AddObject(STEPS_OTHER, OBJECT_KIND_MONSTER, "other");
        World()->AddObject(STEPS_VILLAGER, 1, "villager");
        World()->AddObject(STEPS_MERCHANT, 4, "merchant");
        // The fixture never deletes its two probes. m_monster and m_player are plain pointers and
        // must not be used once TearDown() has destroyed the world.
        m_monster = new CStepsProbe;
        World()->AddGameObject(m_monster, STEPS_MONSTER);
        m_player = new CStepsProbe;
        World()->SetPlayer(m_player, STEPS_PLAYER);
        // Switched on last, so the messages of the set-up itself do not show up in a test's
        // records. PlayerMessages() depends on it.
        World()->SetRecording(true);
    }
    void TearDown() override
    {
        // The world goes before the engine, since its objects can still hold engine nodes such as
        // the model roots made by the Tab tests.
        CGameWorld::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    // "message a1 a2" of every message recorded for the player.
    std::vector<std::string> PlayerMessages(const void* record = nullptr)
    {
        std::vector<std::string> sent;
        for (const SEntityMessageRecord& m : World()->GetEntityMessages())
            if (m.objectId == STEPS_PLAYER)
            {
                // An address changes from run to run, so an argument equal to the given record is
                // printed as "rec". Testing record first matters: without a record, or with the
                // null one of an unknown skill, an argument of 0 must still print as "0".
                const std::string a1 = record && m.arg1 == reinterpret_cast<intptr_t>(record) ? std::string("rec")
                                                                                              : std::to_string(m.arg1);
                const std::string a2 = record && m.arg2 == reinterpret_cast<intptr_t>(record) ? std::string("rec")
                                                                                              : std::to_string(m.arg2);
                sent.push_back(std::to_string(m.message) + " " + a1 + " " + a2);
            }
        // Drops the records of all objects, not just the player's. Each call therefore returns
        // only what was sent since the last one, and a test that needs another object's messages
        // must read them first.
        World()->ClearRecords();
        return sent;
    }
    // Copies the events before clearing them, so every call yields the events since the previous
    // one. Tests also call it just to throw away earlier events.
    std::vector<std::pair<int32_t, int32_t>> TakeEvents()
    {
        std::vector<std::pair<int32_t, int32_t>> events = UIManager::Get()->GetSentEvents();
        UIManager::Get()->ClearSentEvents();
        return events;
    }
    CStepsProbe* m_monster = nullptr;
    CStepsProbe* m_player = nullptr;
    bool m_bEngineStarted = false;
};

// Each case queues two changes and runs one frame. The first must reach its field, the player and
// the preview; the second must still be waiting afterwards.
TEST_F(GameWorldStepsTest, AppearanceChangesSetTheirFieldOnePerFrame)
{
    struct SCase
    {
        const char* name;
        int32_t part;
        int32_t value;
        int32_t SPcShape::*field; // null: nothing changes
        // Expected ahead of the general appearance message, and filled for the two weapon parts
        // only.
        std::vector<std::string> weaponMessage;
    };
    // Weapon parts store the item id in the appearance but send the item's weapon type. Item 111
    // gives "155 4 0"; item 777 is not in Items(), so the type sent is 0 although the field still
    // becomes 777.
    const SCase cases[] = {
        {"head", 0, 21, &SPcShape::headType, {}},
        {"eye", 2, 22, &SPcShape::eyeType, {}},
        {"part 3 changes nothing", 3, 23, nullptr, {}},
        {"helmet", 4, 24, &SPcShape::helmetEquip, {}},
        {"hand", 12, 25, &SPcShape::handEquip, {}},
        {"part 13 is the belt", 13, 26, &SPcShape::beltEquip, {}},
        {"part 14 is the shoulder", 14, 27, &SPcShape::shoulderEquip, {}},
        {"right weapon: its weapon type", 15, 111, &SPcShape::weaponEquip, {"155 4 0"}},
        {"left weapon unknown: 0", 16, 777, &SPcShape::weaponGuardEquip, {"156 0 0"}},
        {"part 17 changes nothing", 17, 28, nullptr, {}},
    };
    // The world owns the preview it is given.
    auto* previewObject = new CStepsProbe;
    CStepsProbe& preview = *previewObject;
    World()->SetRenderTargetPlayer(previewObject);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        World()->ClearRecords();
        preview.m_received.clear();
        preview.m_updates = 0;
        // Every case starts from the default appearance, so a field set by one case cannot hide a
        // missing change in the next.
        m_info->GetPlayerAppearance()->SetDefault();
        const SPcShape before = *m_info->GetPlayerAppearance();
        // The refresh notices pile up over the cases because no delayed update runs in this test,
        // so the check below compares with this count and not with zero.
        const size_t queued = World()->GetDelayedEvents().size();
        m_info->PushAppearanceChange(c.part, c.value);
        m_info->PushAppearanceChange(0, 99); // the next frame's
        World()->ApplyAppearanceChange();
        SPcShape expected = before;
        // The pointer to member picks the field to change in the expected copy. For a null field
        // the copy stays as it was, so the comparison proves that nothing moved.
        if (c.field)
            expected.*c.field = c.value;
        const SPcShape& after = *m_info->GetPlayerAppearance();
        // Compares all bytes in front of showHelmet at once, which also catches a value written to
        // the wrong field. Members from showHelmet on are not compared.
        EXPECT_EQ(0, std::memcmp(&expected, &after, offsetof(SPcShape, showHelmet)));
        std::vector<std::string> messages = c.weaponMessage;
        if (c.field)
            messages.push_back("32 rec " + std::to_string(c.part));
        EXPECT_EQ(messages, PlayerMessages(m_info->GetPlayerAppearance()));
        EXPECT_EQ(c.field ? 1 : 0, preview.m_updates);
        EXPECT_EQ(c.field ? 1u : 0u, preview.m_received.size());
        // The preview is refreshed after a change only.
        ASSERT_EQ(queued + (c.field ? 1 : 0), World()->GetDelayedEvents().size());
        // The size assertion above guarantees at least one entry here, so back() is valid.
        if (c.field)
        {
            EXPECT_EQ(CGameWorld::DELAYED_PREVIEW_REFRESH, World()->GetDelayedEvents().back().kind);
        }
        // Exactly one change may be left: the first pop succeeds with the one queued for the next
        // frame, the second finds the queue empty.
        int32_t part = -1;
        int32_t value = -1;
        EXPECT_TRUE(m_info->PopAppearanceChange(part, value));
        EXPECT_FALSE(m_info->PopAppearanceChange(part, value));
    }
    World()->SetRenderTargetPlayer(nullptr);
}

TEST_F(GameWorldStepsTest, DelayedEventsRunByKindOnceTheirDelayHasPassed)
{
    struct SCase
    {
        const char* name;
        int32_t kind;
        int32_t combo;
        std::vector<std::pair<int32_t, int32_t>> events;
        bool comboShown;
    };
    // The order of the first two cases matters. The combo window stays shown once a combo of 3 has
    // opened it, so the case that expects it hidden has to run first.
    const SCase cases[] = {
        {"combo below 3", 0, 2, {{UIID_COMBO_COUNT, EVENT_REFRESH_HP}}, false},
        {"combo of 3", 1, 3, {{UIID_COMBO_COUNT, EVENT_REFRESH_HP}}, true},
        {"player hit points", 6, 0, {{UIID_STATE, EVENT_REFRESH_HP}, {UIID_EQUIP, EVENT_REFRESH_HP}}, false},
        {"target window", 7, 0, {{UIID_TARGET, EVENT_REFRESH_HP}}, false},
        {"no preview: the state window at once", 2, 0, {{UIID_STATE, 27}}, false},
        {"unknown kind", 42, 0, {}, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_info->SetComboCount(c.combo);
        // Discards events sent before this case, including any caused by setting the combo count.
        TakeEvents();
        // The delay of 0.5 s spans two frames of 0.3 s. After the first, 0.3 is short of 0.5 and
        // the notice stays queued; after the second, 0.6 has passed it and the notice runs. An
        // unknown kind is removed as well, without an event.
        World()->QueueDelayedEvent(0.5f, c.kind);
        World()->ProcessUIDelayUpdate(0.3f);
        EXPECT_TRUE(TakeEvents().empty());
        EXPECT_EQ(1u, World()->GetDelayedEvents().size());
        World()->ProcessUIDelayUpdate(0.3f);
        EXPECT_EQ(c.events, TakeEvents());
        // The combo window is not shown before its case (it stays shown after).
        if (c.kind <= 1)
        {
            EXPECT_EQ(c.comboShown, UIManager::Get()->IsWindowShowed(UIID_COMBO_COUNT));
        }
        EXPECT_TRUE(World()->GetDelayedEvents().empty());
    }
}

TEST_F(GameWorldStepsTest, TheTargetHitPointChangeGoesToTheTargetItWasQueuedFor)
{
    SObjectStatus status;
    status.hp = 100;
    status.maxHp = 100;
    // Both objects start with the same 100 hit points, so a change applied to the wrong one would
    // show.
    m_info->SetObjectStatus(static_cast<int64_t>(STEPS_MONSTER), status);
    m_info->SetObjectStatus(static_cast<int64_t>(STEPS_OTHER), status);
    m_info->SetTargetId(static_cast<int64_t>(STEPS_MONSTER));
    // Queued while the monster is the target; the target changes before the delay of 0.2 s is
    // over. The 0.25 s frame then takes 30 from the monster, 100 - 30 = 70, and leaves the new
    // target at 100.
    World()->QueueDelayedEvent(0.2f, CGameWorld::DELAYED_TARGET_HP, -30);
    m_info->SetTargetId(static_cast<int64_t>(STEPS_OTHER));
    World()->ProcessUIDelayUpdate(0.25f);
    EXPECT_EQ(70, m_info->FindObjectStatus(static_cast<int64_t>(STEPS_MONSTER))->hp);
    EXPECT_EQ(100, m_info->FindObjectStatus(static_cast<int64_t>(STEPS_OTHER))->hp);
    EXPECT_EQ(1, CountEvents(UIID_TARGET, EVENT_REFRESH_HP));
}

TEST_F(GameWorldStepsTest, ThePreviewRefreshWaitsForItsModelEveryFifthOfASecond)
{
    auto* previewObject = new CStepsProbe; // the world owns it
    CStepsProbe& preview = *previewObject;
    auto* scene = new CStepsSceneProbe; // the preview owns it
    preview.SetSceneObject(scene);
    World()->SetRenderTargetPlayer(previewObject);
    World()->QueueDelayedEvent(0.2f, CGameWorld::DELAYED_PREVIEW_REFRESH);
    TakeEvents();
    // Still loading at 0.25 s and 0.45 s (updated each time); not at 0.35 s.
    const float steps[] = {0.25f, 0.1f, 0.1f};
    // A try that finds the model loading updates the preview and waits another 0.2 s. The first
    // try is at 0.25 s, the next is due at 0.45 s, so the frame at 0.35 s leaves the count at 1.
    const int updates[] = {1, 1, 2};
    for (size_t i = 0; i < 3; ++i)
    {
        World()->ProcessUIDelayUpdate(steps[i]);
        EXPECT_EQ(updates[i], preview.m_updates) << i;
        EXPECT_EQ(1u, World()->GetDelayedEvents().size());
    }
    EXPECT_TRUE(TakeEvents().empty());
    // Loading alone does not end the wait. The frame at 0.55 s falls between two tries and changes
    // nothing; the try at 0.65 s sees the loaded model, sends the state window its event and
    // removes the notice.
    scene->m_loaded = true;
    World()->ProcessUIDelayUpdate(0.1f);
    EXPECT_EQ(2, preview.m_updates);
    World()->ProcessUIDelayUpdate(0.1f);
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{UIID_STATE, 27}}), TakeEvents());
    EXPECT_TRUE(World()->GetDelayedEvents().empty());
    World()->SetRenderTargetPlayer(nullptr);
}

TEST_F(GameWorldStepsTest, ASpeedResetSetsTheSpeedOfItsObject)
{
    World()->ScheduleObjectEvent(STEPS_MONSTER, 0.1f);
    // Leaves the reset as the only message that can be recorded, so entry 0 below is the one under
    // test. The 0.2 s frame is longer than the 0.1 s delay, so it fires at once.
    World()->ClearRecords();
    World()->ProcessUIDelayUpdate(0.2f);
    ASSERT_EQ(1u, World()->GetEntityMessages().size());
    const SEntityMessageRecord& m = World()->GetEntityMessages()[0];
    EXPECT_EQ(STEPS_MONSTER, m.objectId);
    EXPECT_EQ(ENTM_SET_ANI_RATIO, m.message);
    EXPECT_EQ(1000, m.arg1);
}

// Both ways of ending a buff have to send the hold message with 0. The first finds the buff by its
// run-out time, the second by the instance id in a skill result.
TEST_F(GameWorldStepsTest, ABuffStateGoesOffByTheBuffsOwnTypeOnExpiryAndOnRemoval)
{
    // Counts only hold messages whose first argument is 0, the ones that switch the state off. The
    // probes' lists are not cleared in this test, so the monster's count grows from 1 after the
    // expiry to 2 after the removal.
    auto holds = [](const CStepsProbe* probe) {
        int n = 0;
        for (const auto& r : probe->m_received)
            n += r.message == ENTM_HOLD && r.a1 == 0 ? 1 : 0;
        return n;
    };
    // Expiry: instance 40 of the stun buff ran 1 ms past its 100 ms, on the monster and the player.
    m_info->AddObjectBuff(static_cast<int64_t>(STEPS_MONSTER), STEPS_STUN_BUFF, 40, 100, 12, 0);
    m_info->AddBuff(STEPS_STUN_BUFF, 41, 100, 13, 0);
    // Moves the test's clock instead of waiting: 101 ms is just past the 100 ms both buffs last.
    s_now += 101;
    World()->ProcessBuff();
    EXPECT_EQ(1, holds(m_monster));
    EXPECT_EQ(1, holds(m_player));
    EXPECT_TRUE(m_info->GetPlayerBuffs().empty());
    // Removal by a result record: the instance id names the buff, its type the state.
    m_info->AddObjectBuff(static_cast<int64_t>(STEPS_MONSTER), STEPS_STUN_BUFF, 55, -1, 14, 0);
    uint8_t record[24] = {6};
    // Writes the target id into bytes 8 to 15, lowest byte first. For id 7, byte 8 becomes 7 and
    // the rest stay 0. Byte 16 then holds instance 55, not buff id 3, so the world has to look the
    // type up from the instance.
    for (int i = 0; i < 8; ++i)
        record[8 + i] = static_cast<uint8_t>(STEPS_MONSTER >> (8 * i));
    record[16] = 55;
    // The caster of the result is listed first, so that id 1 resolves to an object.
    World()->AddObject(1, OBJECT_KIND_PC, "caster");
    World()->ApplySkillResultsOnObject(1, 10, sizeof(record), record);
    EXPECT_EQ(2, holds(m_monster));
    // at() throws if the monster has no entry, so this also requires the entry to remain, with an
    // empty list, after its last buff is gone.
    EXPECT_TRUE(m_info->GetObjectBuffs().at(static_cast<int64_t>(STEPS_MONSTER)).empty());
}

TEST_F(GameWorldStepsTest, SkillRequestsByTargetKindRelationAndCoolTime)
{
    struct SCase
    {
        const char* name;
        int32_t skill;
        uint64_t target; // 0: none selected
        int32_t relation;
        std::vector<std::string> expected; // "rec" is the skill's record
    };
    // Message 80 uses the skill on the target and 81 on the player. For skill 11 the relation
    // decides: 1 and 2 give 80, while -2, -1 and 3 give 81. A relation of 0 falls back on the
    // object's kind: monster 81, villager 80, merchant nothing.
    const SCase cases[] = {
        {"unknown skill", 99, 0, 0, {}},
        {"on a target, none selected", 10, 0, 0, {}},
        {"self-usable, none selected", 11, 0, 0, {"81 rec 1"}},
        {"on a target", 10, STEPS_MONSTER, 0, {"80 rec 1"}},
        {"self-usable on a neutral monster", 11, STEPS_MONSTER, 0, {"81 rec 1"}},
        {"self-usable on a neutral villager", 11, STEPS_VILLAGER, 0, {"80 rec 1"}},
        {"self-usable on a neutral merchant", 11, STEPS_MERCHANT, 0, {}},
        {"self-usable on a friend", 11, STEPS_MONSTER, 1, {"80 rec 1"}},
        {"self-usable on self", 11, STEPS_MONSTER, 2, {"80 rec 1"}},
        {"self-usable on a foe", 11, STEPS_MONSTER, -2, {"81 rec 1"}},
        {"self-usable on an attackable", 11, STEPS_MONSTER, -1, {"81 rec 1"}},
        {"self-usable on an unknown relation", 11, STEPS_MONSTER, 3, {"81 rec 1"}},
        {"self-usable on an odd relation", 11, STEPS_MONSTER, 7, {}},
        {"on the ground", 12, 0, 0, {"79 radius rec"}},
        {"on self", 13, 0, 0, {"81 rec 1"}},
        {"craft", 14, 0, 0, {"83 rec 0"}},
        {"process", 15, 0, 0, {"84 rec 0"}},
        {"other kind", 16, 0, 0, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_info->SetHasTarget(c.target != 0);
        m_info->SetTargetId(static_cast<int64_t>(c.target));
        World()->UpdateRelation(c.target, c.relation);
        // Each case begins with an active ground selection, so the checks below can tell a request
        // that ends it from one that keeps it.
        World()->SetGroundSelection(1, 60.0f);
        World()->ClearRecords();
        World()->RequestPlayerUseSkill(c.skill, true);
        // For message 79 both arguments are addresses, and only the skill's record is known here.
        // The loop therefore rewrites any "79 ... rec" as "79 radius rec". The rfind() at position
        // 0 is a starts-with test.
        std::vector<std::string> sent = PlayerMessages(m_info->GetSkillInfo(c.skill));
        // Message 79 points at the ground radius (checked below).
        for (std::string& s : sent)
            if (s.rfind("79 ", 0) == 0 && s.size() > 4 && s.substr(s.size() - 4) == " rec")
                s = "79 radius rec";
        EXPECT_EQ(c.expected, sent);
        // The ground skill keeps the selection in mode 1, and every other request that sent a
        // message must end it with mode 0. Cases that send nothing are not checked.
        if (c.skill == 12)
        {
            EXPECT_EQ(1, World()->GetGroundSelection().flag);
            EXPECT_EQ(1, World()->GetGroundSelection().mode);
        }
        else if (!c.expected.empty())
        {
            EXPECT_EQ(0, World()->GetGroundSelection().mode);
        }
    }
    // The ground radius the message points at.
    World()->RequestPlayerUseSkill(12, false);
    ASSERT_FALSE(World()->GetEntityMessages().empty());
    // The pointer is followed after the request has returned, so the radius it names has to
    // outlive that call. The value 60 was set by the last case of the loop.
    EXPECT_EQ(60.0f, *reinterpret_cast<const float*>(World()->GetEntityMessages().back().arg1));
    // In cool time the player only hears of it.
    World()->ClearRecords();
    // Comparing the whole list shows that the notice replaces the use message: skill 13 sent "81
    // rec 1" before and now sends nothing but 186.
    m_info->SetCoolTime(13, 1000, 1000, false, 1);
    World()->RequestPlayerUseSkill(13, false);
    EXPECT_EQ(std::vector<std::string>{"186 1 0"}, PlayerMessages());
}

TEST_F(GameWorldStepsTest, ItemRequestsByUseKindAndCoolTime)
{
    struct SCase
    {
        const char* name;
        int32_t item;
        std::vector<std::string> expected;
        int32_t groundMode; // after the request, from 1
        bool targetMode;
        intptr_t pending; // the item use remembered for the server's answer, from 0
    };
    const SCase cases[] = {
        {"unknown item", 999, {}, 1, false, 0},
        {"on self", 901, {"161 901 5"}, 0, false, 0},
        {"on a target to pick", 902, {}, 0, true, 0},
        {"on the target", 903, {"163 903 5"}, 0, false, 0},
        {"slot mode keeps the ground selection", 904, {"164 904 5"}, 1, false, 0},
        {"sent to the server", 905, {}, 1, false, 5},
        {"other kind", 906, {}, 1, false, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier case left behind. Without it, the target mode entered by item 902
        // would still be on for the cases after it.
        World()->SetSkillTargetMode(false, -1);
        World()->SetGroundSelection(1, 60.0f);
        World()->ClearRecords();
        m_info->SetPendingItemUse(0);
        // The 5 is followed through each path: it is the second argument of the messages, the
        // pending id of the target mode for item 902, and the remembered item use for item 905.
        World()->RequestPlayerUseItem(c.item, 5);
        EXPECT_EQ(c.expected, PlayerMessages());
        EXPECT_EQ(c.pending, m_info->GetPendingItemUse());
        EXPECT_EQ(c.groundMode, World()->GetGroundSelection().mode);
        EXPECT_EQ(c.targetMode, World()->IsSkillTargetMode());
        if (c.targetMode)
        {
            EXPECT_EQ(5, World()->GetGroundSelection().pendingId);
        }
    }
    // The cool time is set on skill 3001, the skillId of item 901, and not on the item's own id.
    // The notice also differs from the skill request's: 14 here, 1 there.
    m_info->SetCoolTime(3001, 1000, 1000, false, 1);
    World()->RequestPlayerUseItem(901, 5);
    EXPECT_EQ(std::vector<std::string>{"186 14 0"}, PlayerMessages());
}

// A scene object whose model root is a node the test places.
class CStepsRootProbe : public CSceneObject
{
public:
    // The world bound is given directly, with radius 1 around the same point, so a test that reads
    // it finds the model at this place without an update pass over the node.
    explicit CStepsRootProbe(const NiPoint3& at)
    {
        m_spRoot = new NiNode;
        m_spRoot->SetTranslate(at);
        m_spRoot->SetWorldBound(NiBound(at, 1.0f));
    }
    NiNode* GetModelRoot() override { return m_spRoot; }
    // Holds a reference to the node, so the plain pointer from GetModelRoot() stays valid as long
    // as the probe lives.
    NiNodePtr m_spRoot;
};

TEST_F(GameWorldStepsTest, TabSelectsTheMonstersInViewNearestFirstAndWraps)
{
    CCamera camera;
    camera.Init();
    camera.SetScreenSize(800.0f, 600.0f);
    camera.SetTarget(NiPoint3(0, 0, 0));
    camera.SetPitch(1.2f);
    camera.SetDistance(100.0f);
    camera.UpdateTransform();
    World()->SetCamera(&camera);
    // Read after UpdateTransform(), because the monsters are placed relative to where the camera
    // really ends up.
    const NiPoint3 eye = camera.GetNiCamera()->GetWorldTranslate();
    // On the line of sight at 0.9, 1.2 and 1.5 of the way to the target (in id order far, near,
    // middle); one beyond the view's reach (the distance plus 200) and one behind the camera.
    const struct
    {
        uint64_t id;
        float along;
    } placed[] = {{31, 1.5f}, {32, 0.9f}, {33, 1.2f}, {34, 3.5f}, {35, -0.5f}};
    // With a camera distance of 100, the factors put the monsters 90, 120, 150 and 350 units ahead
    // and 50 behind. The reach is 100 + 200 = 300, so 34 is too far and 35 is out of view.
    for (const auto& p : placed)
    {
        World()->AddObject(p.id, OBJECT_KIND_MONSTER, "m" + std::to_string(p.id));
        auto* monster = new CStepsProbe;
        monster->SetSceneObject(new CStepsRootProbe(eye + (NiPoint3(0, 0, 0) - eye) * p.along));
        World()->AddGameObject(monster, p.id);
    }
    // Takes the middle monster out, which leaves 32 at 90 units and 31 at 150. Id 36 is listed but
    // has no object, so it must not be chosen either.
    World()->SetObjectDead(33);
    World()->AddObject(36, OBJECT_KIND_MONSTER, "dead");
    World()->ClearRecords();
    // The nearest comes first although its id is higher, and the third press starts over from it.
    const uint64_t expected[] = {32, 31, 32, 31};
    for (uint64_t id : expected)
    {
        World()->SelectNextTarget();
        const std::vector<std::string> sent = PlayerMessages();
        ASSERT_FALSE(sent.empty());
        // Only the message number is compared here. The chosen id is checked in the game info, and
        // once more after the loop through the ids the player's probe copied.
        EXPECT_EQ("41", sent.back().substr(0, sent.back().find(' '))) << id;
        EXPECT_EQ(static_cast<int64_t>(id), *m_info->GetRequestedTargetId());
    }
    EXPECT_EQ(std::vector<uint64_t>(std::begin(expected), std::end(expected)), m_player->m_chosenIds);
    World()->SetCamera(nullptr);
}

TEST_F(GameWorldStepsTest, TabSkipsAMonsterHiddenFromTheCursorsRay)
{
    CCamera camera;
    camera.Init();
    camera.SetScreenSize(800.0f, 600.0f);
    camera.SetTarget(NiPoint3(0, 0, 0));
    camera.SetPitch(1.2f);
    camera.SetDistance(100.0f);
    camera.UpdateTransform();
    World()->SetCamera(&camera);
    const NiPoint3 eye = camera.GetNiCamera()->GetWorldTranslate();
    // Column 2 of an engine camera's rotation is its right axis.
    const NiPoint3 right = camera.GetNiCamera()->GetWorldTransform().m_Rotate.GetCol(2);
    // The nearer monster stands to the right, behind a wall 10 units from the camera that only
    // rays to the right meet; the farther one to the left.
    const struct
    {
        uint64_t id;
        float along;
        float side;
    } placed[] = {{41, 0.9f, 10.0f}, {42, 1.2f, -10.0f}};
    for (const auto& p : placed)
    {
        World()->AddObject(p.id, OBJECT_KIND_MONSTER, "m" + std::to_string(p.id));
        auto* monster = new CStepsProbe;
        monster->SetSceneObject(new CStepsRootProbe(eye + (NiPoint3(0, 0, 0) - eye) * p.along + right * p.side));
        World()->AddGameObject(monster, p.id);
    }
    CCollisionTestWorld walls;
    // Captured by reference in the ray function, so setting it later changes the attached walls
    // without attaching them again.
    bool everywhere = false;
    // A ray counts as blocked when its direction leans to the right. Monster 41, offset by +10,
    // gives a positive dot product and is hidden; 42, offset by -10, gives a negative one and
    // stays visible.
    walls.terrain.ray = [right, &everywhere](const NiPoint3& o, const NiPoint3& d, NiPoint3& hit) {
        if (!everywhere && d.Dot(right) <= 0.0f)
            return false;
        hit = o + d * 10.0f;
        return true;
    };
    ASSERT_TRUE(walls.Attach(*World()->GetCollisionManager()));
    World()->ClearRecords();
    // Monster 41 is nearer, 90 units along against 120, and would come first if it were visible.
    // The second press shows that wrapping round returns to 42 and still skips it.
    for (int press = 0; press < 2; ++press)
    {
        World()->SelectNextTarget();
        EXPECT_EQ(42, *m_info->GetRequestedTargetId()) << press;
    }
    EXPECT_TRUE(World()->IsTargetHidden(World()->FindGameObjectById(41)));
    EXPECT_FALSE(World()->IsTargetHidden(World()->FindGameObjectById(42)));
    // Every candidate hidden: the target is cleared.
    everywhere = true;
    World()->ClearRecords();
    World()->SelectNextTarget();
    EXPECT_EQ(std::vector<std::string>{"36 0 0"}, PlayerMessages());
    // The manager lets go of the walls before they are released, and the world of the camera
    // before it leaves scope. The world lives until TearDown() and must not keep pointers to these
    // locals.
    World()->GetCollisionManager()->Reset();
    walls.Release();
    World()->SetCamera(nullptr);
}

// A monster id whose listed object is not a game object (nor any object) is no candidate.
class CStepsBaseProbe : public CGameBaseObject
{
public:
    intptr_t OnMessage(CEntity*, int32_t, intptr_t, intptr_t) override { return 0; }
    const NiPoint3& GetPosition() override { return m_position; }
    void SetPosition(const NiPoint3& position) override { m_position = position; }
    NiPoint3 m_position{0, 0, 0};
};

TEST_F(GameWorldStepsTest, TabTargetingWithoutACandidateClearsTheTarget)
{
    World()->AddObject(20, OBJECT_KIND_MONSTER, "plain");
    World()->AddGameObject(new CStepsBaseProbe, 20);
    // Id 20 is listed as a monster, but its object is no CGameObject. The fixture's own monster
    // has no scene object and no camera is set, so the search ends with the clear message 36.
    World()->SelectNextTarget();
    EXPECT_EQ(std::vector<std::string>{"36 0 0"}, PlayerMessages());
    // Hidden: no object, an object the world does not list, an object that is no monster.
    CStepsProbe unlisted;
    EXPECT_TRUE(World()->IsTargetHidden(nullptr));
    EXPECT_TRUE(World()->IsTargetHidden(&unlisted));
    EXPECT_TRUE(World()->IsTargetHidden(m_player));
}
} // namespace
