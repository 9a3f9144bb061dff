// What a skill result shows, and when: the camera shakes at the hit of the local player's own
// skill, the selected target's hit points change when the caster's animation hits, the status,
// equipment, target and buff windows are told, and other objects' mana changes too.
#include "../game/GameStateFixture.h"
#include "client/objects/Pc.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Each id plays one part below: the local player, another character, a monster that casts or
// stands unselected, the usual target, and a villager. They are unsigned for the world and cast to
// signed 64 bits for m_info.
constexpr uint64_t DISPLAY_PLAYER = 50;
constexpr uint64_t DISPLAY_PC = 60;
constexpr uint64_t DISPLAY_MONSTER = 70;
constexpr uint64_t DISPLAY_PREY = 71;
constexpr uint64_t DISPLAY_VILLAGER = 72;
constexpr int32_t DISPLAY_SKILL = 10;

using DisplayBytes = std::vector<uint8_t>;

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01 whatever the byte order of the
// machine. Nothing checks the range: the buffer must already hold four bytes from `at`.
void DisplayPut32(DisplayBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// One record of its kind's size (24 bytes for kinds 0 to 2, 5 and 6; 32 for kind 4).
DisplayBytes DisplayRecord(uint8_t kind, uint64_t target, int32_t value, int32_t buffType = 0)
{
    // Zero filled, so bytes 1 to 7 and whatever is not written below stay zero.
    DisplayBytes b(kind == 4 ? 32 : 24, 0);
    b[0] = kind;
    // The 64-bit id goes in as two halves, the low one at 8 and the high one at 12.
    DisplayPut32(b, 8, static_cast<uint32_t>(target));
    DisplayPut32(b, 12, static_cast<uint32_t>(target >> 32));
    // The cast keeps the sign bits: -10 is stored as F6 FF FF FF. For kinds 4 and 6 the tests put
    // the number of the buff instance here, such as 700, instead of an amount.
    DisplayPut32(b, 16, static_cast<uint32_t>(value));
    // The other kinds ignore buffType; their bytes 20 to 23 stay zero.
    if (kind == 4)
        DisplayPut32(b, 20, static_cast<uint32_t>(buffType));
    return b;
}

// Builds a world with a local player, one other character and three NPCs of known hit points and
// mana. The tests send one record at a time through Apply, then look at the delayed queue, the
// stored status and the events sent to the windows.
class SkillResultDisplayTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        // Id 3 is the buff type that the kind 4 records in the tests name.
        WriteXml("BuffInfo.xml", "<R><buff id='3' buffExp='b' imageName='i' smallImageName='s' buffType='0' "
                                 "stun='0'/></R>");
        GameStateTest::SetUp();
        // Remembered so that TearDown shuts the engine down only if this fixture started it;
        // another test may have left it running.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // The state and the world both have to know the local player by the same id; SetPlayer
        // below gives it to the world.
        m_info->SetPlayerId(static_cast<int64_t>(DISPLAY_PLAYER));
        CGameWorld::Create();
        SPcShape shape;
        shape.SetDefault();
        auto* player = static_cast<CPc*>(CEntity::Create(&CPc::CreateEntity));
        // A failed ASSERT leaves SetUp here and the test body is skipped, but TearDown still runs.
        ASSERT_NE(player, nullptr);
        player->Init(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), 0, shape);
        World()->SetPlayer(player, DISPLAY_PLAYER);
        SMakeObjectInfo pc;
        pc.id = DISPLAY_PC;
        pc.name = "pc";
        pc.direction[0] = 1.0f;
        pc.look = shape;
        ASSERT_NE(World()->MakePc(pc), nullptr);
        // Every NPC starts with 100 of 100 hit points and 50 of 50 mana; the numbers expected in
        // the tests are counted from these.
        for (uint64_t id : {DISPLAY_MONSTER, DISPLAY_PREY, DISPLAY_VILLAGER})
        {
            SMakeObjectInfo npc;
            npc.id = id;
            npc.name = "npc";
            npc.kind = id == DISPLAY_VILLAGER ? OBJECT_KIND_VILLAGER : OBJECT_KIND_MONSTER;
            npc.direction[0] = 1.0f;
            ASSERT_NE(World()->MakeNpc(npc), nullptr);
            SObjectStatus status;
            status.hp = status.maxHp = 100;
            status.mp = status.maxMp = 50;
            m_info->SetObjectStatus(static_cast<int64_t>(id), status);
        }
        // The local player's hit points are set in the PC status, not in an object status like
        // those of the NPCs.
        m_info->GetPcStatus()->hp = 100;
        m_info->GetPcStatus()->maxHp = 100;
    }
    void TearDown() override
    {
        // The world goes before the engine, the reverse of the order in SetUp.
        CGameWorld::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    // The size is taken from the buffer, 24 or 32 bytes for the single record each test passes.
    void Apply(uint64_t caster, const DisplayBytes& bytes)
    {
        World()->ApplySkillResultsOnObject(caster, DISPLAY_SKILL, static_cast<uint32_t>(bytes.size()), bytes.data());
    }
    // Kinds are listed in queue order, so comparing the whole list also fails on an extra event.
    std::vector<int32_t> QueuedKinds() const
    {
        std::vector<int32_t> kinds;
        for (const CGameWorld::SDelayedEvent& e : World()->GetDelayedEvents())
            kinds.push_back(e.kind);
        return kinds;
    }
    // The result of the lookup is used unchecked, so the id must have been given an object status
    // first.
    int32_t Hp(uint64_t id) { return m_info->FindObjectStatus(static_cast<int64_t>(id))->hp; }
    // Runs the delayed events out in steps of 0.1 s and stops once the queue is empty. The limit
    // of 50 steps, five seconds of game time, keeps an event that never falls due from hanging the
    // test.
    void Flush()
    {
        for (int i = 0; i < 50 && !World()->GetDelayedEvents().empty(); ++i)
            World()->ProcessUIDelayUpdate(0.1f);
    }
    bool m_bEngineStarted = false;
};

// No target is selected here, so damage to the prey queues no hit point event and the shake stands
// alone in the queue. The sign decides for kind 0: -10 shakes, 10 does not. The buff removal names
// instance 700, which the case before it added.
TEST_F(SkillResultDisplayTest, TheCameraShakesAtTheHitOfThePlayersOwnSkillOnly)
{
    struct SCase
    {
        const char* name;
        uint64_t caster;
        DisplayBytes record;
        std::vector<int32_t> queued;
    };
    const int32_t shake = CGameWorld::DELAYED_CAMERA_WAVE_LIGHT;
    const SCase cases[] = {
        {"the player's damage", DISPLAY_PLAYER, DisplayRecord(0, DISPLAY_PREY, -10), {shake}},
        {"the player's heal", DISPLAY_PLAYER, DisplayRecord(0, DISPLAY_PREY, 10), {}},
        {"the player's mana damage", DISPLAY_PLAYER, DisplayRecord(1, DISPLAY_PREY, -5), {shake}},
        {"the player's life-point damage", DISPLAY_PLAYER, DisplayRecord(2, DISPLAY_PREY, -5), {shake}},
        {"the player's buff", DISPLAY_PLAYER, DisplayRecord(4, DISPLAY_PREY, 700, 3), {shake}},
        {"the player's buff removal", DISPLAY_PLAYER, DisplayRecord(6, DISPLAY_PREY, 700), {shake}},
        {"another character's damage", DISPLAY_PC, DisplayRecord(0, DISPLAY_PREY, -10), {}},
        {"a monster's damage", DISPLAY_MONSTER, DisplayRecord(0, DISPLAY_PREY, -10), {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one world; an event left from the last case would show up in this one's
        // list.
        Flush();
        Apply(c.caster, c.record);
        EXPECT_EQ(QueuedKinds(), c.queued);
    }
}

// The target window shows the selected target's hit points when the caster's skill animation
// hits; any other object's hit points change at once.
TEST_F(SkillResultDisplayTest, TheSelectedTargetsHitPointsChangeAtTheHit)
{
    struct SCase
    {
        const char* name;
        uint64_t caster;
        bool selected;
        bool delayed;
    };
    const SCase cases[] = {
        {"the player hits its target", DISPLAY_PLAYER, true, true},
        {"a player character hits the target", DISPLAY_PC, true, true},
        {"a monster hits the target", DISPLAY_MONSTER, true, true},
        {"a villager's skill has no animation: nothing is queued", DISPLAY_VILLAGER, true, false},
        {"an object not selected changes at once", DISPLAY_PLAYER, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Flush();
        // Back to 100, since the cases before have taken 30 off the same object.
        SObjectStatus status;
        status.hp = status.maxHp = 100;
        m_info->SetObjectStatus(static_cast<int64_t>(DISPLAY_PREY), status);
        // Id 0 stands for no selected target.
        m_info->SetTargetId(c.selected ? static_cast<int64_t>(DISPLAY_PREY) : 0);
        UIManager::Get()->ClearSentEvents();
        Apply(c.caster, DisplayRecord(0, DISPLAY_PREY, -30));
        const bool atOnce = !c.selected;
        // Checked before time passes: 100 - 30 = 70 already for the unselected object, still 100
        // for a selected one.
        EXPECT_EQ(Hp(DISPLAY_PREY), atOnce ? 70 : 100);
        // Summing the amounts catches a hit queued twice, which would give -60.
        int32_t queuedHp = 0;
        for (const CGameWorld::SDelayedEvent& e : World()->GetDelayedEvents())
            if (e.kind == CGameWorld::DELAYED_TARGET_HP)
                queuedHp += e.a;
        EXPECT_EQ(queuedHp, c.delayed ? -30 : 0);
        Flush();
        // After the queue has run out the delayed cases reach 70 as well. The villager's case is
        // neither delayed nor at once and stays at 100.
        EXPECT_EQ(Hp(DISPLAY_PREY), c.delayed || atOnce ? 70 : 100);
        EXPECT_EQ(CountEvents(UIID_TARGET, EVENT_REFRESH_HP), c.delayed ? 1 : 0);
    }
}

// Events are compared as ordered pairs of window and event, right after Apply and without Flush,
// so they must be sent within the call itself.
TEST_F(SkillResultDisplayTest, TheWindowsOfWhatChangedAreTold)
{
    struct SCase
    {
        const char* name;
        DisplayBytes record;
        std::vector<std::pair<int32_t, int32_t>> events;
    };
    const SCase cases[] = {
        {"the player's hit points",
         DisplayRecord(0, DISPLAY_PLAYER, -10),
         {{UIID_STATE, EVENT_REFRESH_HP}, {UIID_EQUIP, EVENT_REFRESH_HP}}},
        {"the selected target's mana", DisplayRecord(1, DISPLAY_PREY, -10), {{UIID_TARGET, EVENT_REFRESH_MP}}},
        {"another object's mana", DisplayRecord(1, DISPLAY_MONSTER, -10), {}},
        {"a buff on the player",
         DisplayRecord(4, DISPLAY_PLAYER, 700, 3),
         {{UIID_BUFF, EVENT_INVALIDATE}, {UIID_DEBUFF, EVENT_INVALIDATE}}},
        {"a buff on another object", DisplayRecord(4, DISPLAY_MONSTER, 701, 3), {}},
    };
    // Makes the prey the selected target, which is why its mana reaches the target window while
    // the monster's mana tells no window.
    m_info->SetTargetId(static_cast<int64_t>(DISPLAY_PREY));
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        UIManager::Get()->ClearSentEvents();
        Apply(DISPLAY_PC, c.record);
        EXPECT_EQ(UIManager::Get()->GetSentEvents(), c.events);
    }
    // The player's buff goes again: the windows draw without it.
    const int32_t instance = 700;
    UIManager::Get()->ClearSentEvents();
    // Kind 6 finds the buff by its instance, so this relies on the case above that put 700 on the
    // player.
    Apply(DISPLAY_PC, DisplayRecord(6, DISPLAY_PLAYER, instance));
    EXPECT_EQ(UIManager::Get()->GetSentEvents(), (std::vector<std::pair<int32_t, int32_t>>{
                                                     {UIID_BUFF, EVENT_INVALIDATE}, {UIID_DEBUFF, EVENT_INVALIDATE}}));
}

// The monster is not selected, and its mana still drops at once: 50 - 20 = 30, read without
// running the delayed queue.
TEST_F(SkillResultDisplayTest, AnotherObjectsManaChanges)
{
    Apply(DISPLAY_PC, DisplayRecord(1, DISPLAY_MONSTER, -20));
    EXPECT_EQ(m_info->FindObjectStatus(static_cast<int64_t>(DISPLAY_MONSTER))->mp, 30);
}
} // namespace
