// The world's services on objects by id reach the objects themselves: each sends its messages to
// the object of the id, from the sender the object expects, with the value or the record the
// object reads (the look, the buff's effect keys, the warp, the target object). An id out of
// sight gets nothing. Two paths start at the network: a look packet reaches a character, and the
// server's action target links one real monster to another.
#include "../net/NetTestFixture.h"
#include "support/net/PacketWriter.h"
#include "DeliveryLog.h"

#include "client/objects/Character.h"
#include "client/objects/Npc.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The ids share their upper 32 bits and differ in the lower ones. SERVICE_ABSENT has no object
// behind it in these tests; one test gives it a bare world record, and still no object.
constexpr uint64_t SERVICE_PC = 0x0000000700000003ull;
constexpr uint64_t SERVICE_NPC = 0x0000000700000004ull;
constexpr uint64_t SERVICE_ABSENT = 0x0000000700000099ull;
constexpr uint64_t SERVICE_WOLF = 0x0000000700000005ull;
constexpr uint64_t SERVICE_DEER = 0x0000000700000006ull;
constexpr uint64_t SERVICE_MONSTER = 0x0000000700000007ull;
constexpr uint64_t SERVICE_HERB = 0x0000000700000008ull;

using SServiceLog = SDeliveryLog;

// Reads a float handed over by address and prints it in whole thousandths, so expected texts need
// no float formatting. The star marks a value read through a pointer: 1.25f becomes "*1250", a
// null address "null".
std::string ServiceThousandths(intptr_t pointer)
{
    if (pointer == 0)
        return "null";
    float value = 0.0f;
    std::memcpy(&value, reinterpret_cast<const void*>(pointer), sizeof(value));
    return "*" + std::to_string(EntityFloatArg(value));
}

// Turns a message's two raw arguments into text. Several messages carry addresses in them, which
// differ from run to run, so the record behind the address is printed instead. It is read while
// the message is being delivered, so the probe never has to keep the sender's pointer.
std::string ServiceArgs(const SServiceLog& log, int32_t id, intptr_t a1, intptr_t a2)
{
    switch (id)
    {
    // The first argument is the address of the look, the second a plain number printed behind it,
    // as in "{2,1,112,201} 0".
    case ENTM_SET_SHAPE: {
        if (a1 == 0)
            return "null " + std::to_string(a2);
        const auto* look = reinterpret_cast<const SPcShape*>(a1);
        return "{" + std::to_string(look->tribe) + "," + std::to_string(look->gender) + "," +
               std::to_string(look->weaponEquip) + "," + std::to_string(look->weaponGuardEquip) + "} " +
               std::to_string(a2);
    }
    // Two records travel here: the effect's keys and the play record with its order and animation
    // flag. For buff 500 under order 3 the text is "{7001} {3,1}".
    case ENTM_PLAY_EVENT_EFFECT: {
        if (a1 == 0 || a2 == 0)
            return "null";
        const auto* keys = reinterpret_cast<const SEffectKeys*>(a1);
        const auto* play = reinterpret_cast<const SEventEffectPlay*>(a2);
        return "{" + std::to_string(keys->motionId) + "} {" + std::to_string(play->value) + "," +
               std::to_string(play->playAnimation) + "}";
    }
    // Prints time, place, direction and stop type in that order, so a warp to (1,2,3) facing
    // (0,1,0) at 777 gives "{777,1,2,3,0,1,0,0}". The casts drop fractions, so test coordinates
    // should be whole numbers.
    case ENTM_DELAY_WARP_MOVE_BY_PACKET: {
        if (a1 == 0)
            return "null";
        SStopRecord warp;
        std::memcpy(&warp, reinterpret_cast<const void*>(a1), sizeof(warp));
        std::string text = "{" + std::to_string(warp.time);
        for (float v : warp.position)
            text += "," + std::to_string(static_cast<int>(v));
        for (float v : warp.direction)
            text += "," + std::to_string(static_cast<int>(v));
        return text + "," + std::to_string(warp.stopType) + "}";
    }
    // Only the time and the move type are compared; the other values of the record do not show up
    // in the text.
    case ENTM_DELAY_START_MOVE_BY_PACKET: {
        if (a1 == 0)
            return "null";
        SMoveRecord move;
        std::memcpy(&move, reinterpret_cast<const void*>(a1), sizeof(move));
        return "{" + std::to_string(move.time) + "," + std::to_string(move.moveType) + "}";
    }
    // The argument is the address of the other object, so the log's name for it is printed. The
    // expectations write "-" for no object.
    case ENTM_LINK_TO: return log.NameOf(reinterpret_cast<const CEntity*>(a1));
    case ENTM_SET_ANI_RATIO:
    case ENTM_SET_ALPHA:
    case ENTM_SET_TARGET_ALPHA:
    case ENTM_SET_SCALE_FACTOR:
    case ENTM_SET_TARGET_SCALE_FACTOR: return ServiceThousandths(a1);
    // Here the first argument is a plain number and the second points to three colour bytes,
    // giving for example "1 {10,20,30}".
    case ENTM_SET_LIGHT_TINT: {
        const auto* rgb = reinterpret_cast<const uint8_t*>(a2);
        return std::to_string(a1) +
               (rgb ? " {" + std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]) + "}"
                    : " null");
    }
    // Messages without a case of their own carry plain numbers. A message that carries an address
    // needs its own case above, or its line would change with every run.
    default: return std::to_string(a1) + " " + std::to_string(a2);
    }
}

// A character that only writes down what it is told.
class CDeliveryProbe : public CNpc
{
public:
    // Enters the probe's address in the log's name table, so it can be printed as sender or as
    // link target. The log is held by reference and must outlive the probe.
    CDeliveryProbe(SServiceLog& log, const std::string& name) : m_log(log), m_name(name) { m_log.names[this] = name; }
    // Writes one line per message in the format that Line() builds, and does not call the base
    // class, so none of a real character's reactions follow. The line is written before the play
    // record is changed below, so it shows the value that was sent.
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        m_log.lines.push_back(m_name + "<" + m_log.NameOf(sender) + " " + std::to_string(id) + " " +
                              ServiceArgs(m_log, id, a1, a2));
        // An effect started from a play record leaves its handle there, as a character does.
        if (id == ENTM_PLAY_EVENT_EFFECT && a2 != 0 && m_effectHandle >= 0)
            reinterpret_cast<SEventEffectPlay*>(a2)->value = m_effectHandle++;
        // A queued warp answers 1.
        return id == ENTM_DELAY_WARP_MOVE_BY_PACKET ? 1 : 0;
    }
    // Does no work over time, so the log grows only through messages.
    bool Update(float, float) override { return false; }
    // The handle the next effect started from a play record answers (-1: the record's own).
    void SetEffectHandle(int32_t handle) { m_effectHandle = handle; }

private:
    SServiceLog& m_log;
    std::string m_name;
    // At -1 the play record is left as it came, so a buff shown under order 3 answers 3. From 40
    // on, each effect takes the next number: 40, then 41.
    int32_t m_effectHandle = -1;
};

// Builds the text a probe writes for a message: receiver, "<", sender, message number, arguments.
// Any change to the format in OnMessage has to be made here too, or every comparison fails.
std::string Line(const char* receiver, const char* sender, int32_t message, const std::string& args)
{
    return std::string(receiver) + "<" + sender + " " + std::to_string(message) + " " + args;
}

// Tribe and gender are fixed, so each look made here prints as "{2,1,right,left}". The two hands
// take item ids, with 0 for an empty hand.
SPcShape ServiceLook(int32_t right, int32_t left)
{
    SPcShape look;
    look.tribe = 2;
    look.gender = 1;
    look.weaponEquip = right;
    look.weaponGuardEquip = left;
    return look;
}

// Runs the real world against probes: the services under test do their own lookups in small
// tables, and the probes show what arrives at the end. Each test gets a fresh log and its own set
// of probes.
class GameWorldServiceDeliveryTest : public NetTest
{
protected:
    // A bow and a shield with their weapon types; buff 500 plays motion 7001, buff 502 holds.
    std::string Items() const override
    {
        // Keeps the base items and adds two. A look names the item id while the hand messages
        // carry the weapon type, so item 112 must arrive as 4 and item 201 as 23.
        return NetTest::Items() +
               "<Item id='112' type='1' name='bow' imageName='bow.dds' modelId='5112' weaponType='4'/>"
               "<Item id='201' type='2' name='shield' imageName='shield.dds' modelId='6201' weaponType='23'/>";
    }
    std::string Buffs() const override
    {
        // Takes the place of the base list instead of adding to it. Besides id and motion the two
        // buffs differ only in stun, and stun='1' is what brings the extra ENTM_HOLD message.
        return "<buff id='500' buffExp='b' imageName='i' smallImageName='s' buffType='0' stun='0'>"
               "<buffState><State motionID='7001'/></buffState></buff>"
               "<buff id='502' buffExp='b' imageName='i' smallImageName='s' buffType='0' stun='1'>"
               "<buffState><State motionID='7002'/></buffState></buff>";
    }
    // The tables are written and the engine is started ahead of the base SetUp; the probes follow
    // it, because they are put into the world.
    void SetUp() override
    {
        // Builds five attribute pairs, from itemID1='-1' count1='0' to itemID5='-1' count5='0', so
        // the recipe row has all its material slots but asks for nothing.
        std::string materials;
        for (int slot = 1; slot <= 5; ++slot)
            materials += " itemID" + std::to_string(slot) + "='-1' count" + std::to_string(slot) + "='0'";
        // Two skills in two tables: item making 9001 with motion 1110003, and material processing
        // 9101 with motion 1110005. The different motions show which table a lookup used.
        WriteXml("ItemMakeInfo.xml", "<R><MakeItemSkill skillID='9001' motionID='1110003' groupId='1'" + materials +
                                         "/><MakeStuffSkill skillID='9101' motionID='1110005' groupId='2' "
                                         "stuffType='1'/></R>");
        // The name is the word a player types after the slash. One row supplies the emotion's id
        // 2, its effect 902 and its motion 302, and all three appear in the expected messages.
        WriteXml("EmoticonInfo.xml", "<R><Emoticon id='2' name='smile' effectId='902' motionID='302'/></R>");
        // Type 40 has two effects, so the tests can tell the prop's ordinary effect 4001 from its
        // quest effect 4002.
        WriteXml("ActivePropInfo.xml", "<R><Prop propName='herb' typeID='40' effectID='4001' questEffectID='4002' "
                                       "gather='1' cut='0' dig='0' search='0'/></R>");
        // Remembers whether the engine was already running before this test. It is started here
        // only if it was not, and TearDown shuts it down under the same condition.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        NetTest::SetUp();
        // The world is the sender of some messages and no probe, so its name is entered by hand.
        m_log.names[World()] = "world";
        AddProbe(SERVICE_PC, OBJECT_KIND_PC, "pc");
        AddProbe(SERVICE_NPC, OBJECT_KIND_VILLAGER, "npc");
    }
    void TearDown() override
    {
        // The world deletes the preview it holds.
        World()->SetRenderTargetPlayer(nullptr);
        // The object is gone by now, so the pointer must not be kept.
        m_pPreview = nullptr;
        // The base TearDown runs while the engine is still up. An engine that ran before this test
        // is left running.
        NetTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    // Registers an id twice: AddObject makes the world's record with kind and name, AddGameObject
    // ties the id to the object that receives messages. The kind matters, since some packets act
    // only on certain kinds. The fixture does not delete the probe. A failed ASSERT here leaves
    // this helper only, not the calling test.
    void AddProbe(uint64_t id, int32_t kind, const char* name)
    {
        ASSERT_TRUE(World()->AddObject(id, kind, name));
        World()->AddGameObject(new CDeliveryProbe(m_log, name), id);
    }
    // The local player and its preview copy as probes.
    void AddPlayer()
    {
        // Kept out of SetUp because one test first checks what happens without a player. The
        // pointer is kept so that a test can set the effect handle later.
        m_pPlayer = new CDeliveryProbe(m_log, "player");
        World()->SetPlayer(m_pPlayer, PLAYER_ID);
        m_pPreview = new CDeliveryProbe(m_log, "preview");
        World()->SetRenderTargetPlayer(m_pPreview);
    }
    // Hands over the lines so far and leaves the log empty, so each step is compared with its own
    // messages only. Called without using the result, it throws away what the preparation caused.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_log.lines);
        return lines;
    }
    // Every probe writes here by reference. As a member of the fixture it still exists while
    // TearDown takes the world's objects away.
    SServiceLog m_log;
    CDeliveryProbe* m_pPreview = nullptr;
    CDeliveryProbe* m_pPlayer = nullptr;
    bool m_bEngineStarted = false;
};

// Each case names a call, the exact lines it must cause in order, and its answer. All cases share
// one world and one set of probes. The sender is part of each line, so a message sent with "-"
// instead of "world" fails too.
TEST_F(GameWorldServiceDeliveryTest, EachServiceReachesItsObjectWithWhatTheObjectReads)
{
    const float place[3] = {1.0f, 2.0f, 3.0f};
    const float facing[3] = {0.0f, 1.0f, 0.0f};
    struct SCase
    {
        const char* name;
        std::function<int64_t(CGameWorld*)> call;
        std::vector<std::string> expected;
        // Services without an answer are wrapped to return 0, so only cases with a real answer
        // name a result.
        int64_t result = 0;
    };
    const SCase cases[] = {
        {"the hands' weapon types, then the look",
         [](CGameWorld* w) {
             // The item ids are looked up for the hands, giving 4 and 23, while the look passes
             // them on unchanged as 112 and 201.
             w->SetWeaponsAndAppearance(SERVICE_PC, ServiceLook(112, 201));
             return 0;
         },
         {Line("pc", "-", ENTM_SET_RIGHT_WEAPON, "4 0"), Line("pc", "-", ENTM_SET_LEFT_WEAPON, "23 0"),
          Line("pc", "-", ENTM_SET_SHAPE, "{2,1,112,201} 0")}},
        {"an item the table lacks is no weapon",
         [](CGameWorld* w) {
             // Neither 999 nor 0 is in the item table, so both hands get weapon type 0. The look
             // is still sent, with 999 in it.
             w->SetWeaponsAndAppearance(SERVICE_PC, ServiceLook(999, 0));
             return 0;
         },
         {Line("pc", "-", ENTM_SET_RIGHT_WEAPON, "0 0"), Line("pc", "-", ENTM_SET_LEFT_WEAPON, "0 0"),
          Line("pc", "-", ENTM_SET_SHAPE, "{2,1,999,0} 0")}},
        {"the move's target",
         [](CGameWorld* w) {
             // The value arrives unchanged as the first argument, and the world itself is the
             // sender.
             w->SetCharacterMoveFlag(SERVICE_PC, 7);
             return 0;
         },
         {Line("pc", "world", ENTM_NEXT_RUN_ANIMATION, "7 0")}},
        {"the move's timing",
         [](CGameWorld* w) {
             // A negative first value must keep its sign on the way to the object.
             w->SetCharacterDestination(SERVICE_PC, -20, 1500);
             return 0;
         },
         {Line("pc", "world", ENTM_LOCK_INPUT, "-20 1500")}},
        {"a buff's effect keys under its order",
         [](CGameWorld* w) { return w->ShowBuffEffect(SERVICE_NPC, 500, 3); },
         {Line("npc", "-", ENTM_PLAY_EVENT_EFFECT, "{7001} {3,1}")},
         3},
        {"a buff that holds holds the object",
         [](CGameWorld* w) { return w->AttachBuffEffect(static_cast<int64_t>(SERVICE_NPC), 502, 4); },
         {Line("npc", "-", ENTM_PLAY_EVENT_EFFECT, "{7002} {4,1}"), Line("npc", "-", ENTM_HOLD, "1 0")},
         4},
        {"a buff the table lacks shows nothing",
         [](CGameWorld* w) { return w->ShowBuffEffect(SERVICE_NPC, 999, 3); },
         {},
         -1},
        {"the action target's object",
         [](CGameWorld* w) {
             // The second id is resolved to its object before sending, so the receiver gets an
             // address and not an id.
             w->SetObjectActionTarget(SERVICE_NPC, SERVICE_PC);
             return 0;
         },
         {Line("npc", "-", ENTM_LINK_TO, "pc")}},
        {"no action target, or one out of sight, is none",
         [](CGameWorld* w) {
             // A missing target still sends the message, with no object in it. That differs from a
             // missing receiver, for which nothing is sent.
             w->SetObjectActionTarget(SERVICE_NPC, 0);
             w->SetObjectActionTarget(SERVICE_NPC, SERVICE_ABSENT);
             return 0;
         },
         {Line("npc", "-", ENTM_LINK_TO, "-"), Line("npc", "-", ENTM_LINK_TO, "-")}},
        {"an emotion: effect, animation, idle clock, sound",
         [](CGameWorld* w) {
             // One call causes four messages in a fixed order: effect 902 in slot 3, motion 302,
             // the idle reset, and a sound under the emotion's id 2.
             w->SetTalkExpression(SERVICE_PC, 2, 902, 302);
             return 0;
         },
         {Line("pc", "-", ENTM_PLAY_EFFECT, "902 3"), Line("pc", "-", ENTM_EMOTION, "302 0"),
          Line("pc", "-", ENTM_RESET_IDLE, "0 0"), Line("pc", "-", ENTM_PLAY_OBJECT_SOUND, "2 0")}},
        {"an emotion without an effect",
         [](CGameWorld* w) {
             // Effect -1 leaves out the effect message only; the other three still go out.
             w->SetTalkExpression(SERVICE_PC, 4, -1, 304);
             return 0;
         },
         {Line("pc", "-", ENTM_EMOTION, "304 0"), Line("pc", "-", ENTM_RESET_IDLE, "0 0"),
          Line("pc", "-", ENTM_PLAY_OBJECT_SOUND, "4 0")}},
        {"a quest icon replaces the one in slot 2",
         [](CGameWorld* w) {
             // The stop names the slot first ("2 1"), the play names it second ("1 2"). The stop
             // has to come first, or it would take away the icon just set.
             w->SetQuestIcon(SERVICE_NPC, 1);
             return 0;
         },
         {Line("npc", "-", ENTM_STOP_EFFECTS, "2 1"), Line("npc", "-", ENTM_PLAY_EFFECT, "1 2")}},
        {"icon 0 only takes the icon away",
         [](CGameWorld* w) {
             w->SetQuestIcon(SERVICE_NPC, 0);
             return 0;
         },
         {Line("npc", "-", ENTM_STOP_EFFECTS, "2 1")}},
        {"the job line",
         [](CGameWorld* w) {
             w->NotifyJobLineChanged(SERVICE_PC);
             return 0;
         },
         {Line("pc", "world", ENTM_PLAY_EVENT_EFFECT_2, "0 0")}},
        {"a warp waits for its server time; the object's answer comes back",
         [place, facing](CGameWorld* w) { return w->WarpByPacket(SERVICE_PC, place, facing, 777); },
         {Line("pc", "world", ENTM_DELAY_WARP_MOVE_BY_PACKET, "{777,1,2,3,0,1,0,0}")},
         1},
        {"a warp to no place is not applied",
         [facing](CGameWorld* w) {
             // One place is not a number and one is infinite, each in a different coordinate. The
             // two answers are added, and the empty log shows that neither call sent anything.
             const float nowhere[3] = {std::nanf(""), 0.0f, 0.0f};
             const float far[3] = {0.0f, INFINITY, 0.0f};
             return w->WarpByPacket(SERVICE_PC, nowhere, facing, 5) + w->WarpByPacket(SERVICE_PC, far, facing, 5);
         },
         {}},
        {"a server effect",
         [](CGameWorld* w) {
             // The slot comes from the caller and nothing is stopped first, unlike PlayEffectById
             // below.
             w->PlayObjectEffect(SERVICE_NPC, 77, 3);
             return 0;
         },
         {Line("npc", "-", ENTM_PLAY_EFFECT, "77 3")}},
        {"an effect by id replaces the one in slot 3",
         [](CGameWorld* w) {
             // The stop is sent with the object itself as sender, the play without one.
             w->PlayEffectById(SERVICE_NPC, 78, false);
             return 0;
         },
         {Line("npc", "npc", ENTM_STOP_EFFECTS, "3 1"), Line("npc", "-", ENTM_PLAY_EFFECT, "78 3")}},
        {"an effect by id with the flag plays as an event effect key",
         [](CGameWorld* w) {
             // The flag changes only the kind of play message; slot 3 is emptied first in both
             // forms.
             w->PlayEffectById(SERVICE_NPC, 79, true);
             return 0;
         },
         {Line("npc", "npc", ENTM_STOP_EFFECTS, "3 1"), Line("npc", "-", ENTM_PLAY_EVENT_EFFECT_KEY, "79 3")}},
        {"effect 0 only takes the one in slot 3 away",
         [](CGameWorld* w) {
             // The flag is set, yet effect 0 plays nothing: the slot is emptied and the call ends
             // there.
             w->PlayEffectById(SERVICE_NPC, 0, true);
             return 0;
         },
         {Line("npc", "npc", ENTM_STOP_EFFECTS, "3 1")}},
        {"a quest mark in slot 12; none for effect 0",
         [](CGameWorld* w) {
             // Two calls, one line: the second, with effect 0, sends neither a play nor a stop.
             w->AddQuestMarkEffect(SERVICE_NPC, 55);
             w->AddQuestMarkEffect(SERVICE_NPC, 0);
             return 0;
         },
         {Line("npc", "-", ENTM_PLAY_EFFECT, "55 12")}},
        {"messages 117 and 120",
         [](CGameWorld* w) {
             w->SendMessage117(SERVICE_PC);
             w->SendMessage120(SERVICE_PC);
             return 0;
         },
         {Line("pc", "-", ENTM_CLEAR_CHAT_BALLOON, "0 0"), Line("pc", "-", ENTM_DELETE_TALK_BALLOON, "0 0")}},
        {"the making motions of item making and material processing, and the skill",
         [](CGameWorld* w) {
             // The second argument picks the table: 1 looks up item making, 0 material processing.
             // The message carries the motion found there, then the skill id.
             w->ShowMakingCast(SERVICE_PC, 1, 9001);
             w->ShowMakingCast(SERVICE_PC, 0, 9101);
             return 0;
         },
         {Line("pc", "-", ENTM_CRAFT, "1110003 9001"), Line("pc", "-", ENTM_CRAFT, "1110005 9101")}},
        {"a making skill the tables lack moves nothing",
         [](CGameWorld* w) {
             w->ShowMakingCast(SERVICE_PC, 1, 9999);
             return 0;
         },
         {}},
        {"a status notice is sounded",
         [](CGameWorld* w) {
             // Whatever the method's name suggests, the value 13 goes out as a sound and no effect
             // message follows.
             w->ShowLevelUpEffect(SERVICE_PC, 13);
             return 0;
         },
         {Line("pc", "-", ENTM_PLAY_UI_SOUND, "13 0")}},
        {"a gatherable's prop effect in slot 9",
         [](CGameWorld* w) {
             // Type 40 leads to effect 4001 through the prop table. The call also stores the type
             // as the object's gather state, which the last test reads back.
             w->RegisterGatherProp(SERVICE_NPC, 40);
             return 0;
         },
         {Line("npc", "-", ENTM_PLAY_EFFECT, "4001 9")}},
        {"a prop the table lacks shows nothing",
         [](CGameWorld* w) {
             w->RegisterGatherProp(SERVICE_NPC, 41);
             return 0;
         },
         {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The call has to run before Take(), which collects the lines it caused.
        EXPECT_EQ(c.call(World()), c.result);
        EXPECT_EQ(Take(), c.expected);
    }
}

// The values passed are ones the tables know, such as buff 500, skill 9001 and prop 40, so the
// missing object alone accounts for the silence.
TEST_F(GameWorldServiceDeliveryTest, AnIdOutOfSightGetsNothing)
{
    // The place is finite, so the warp is not turned away for its coordinates.
    const float place[3] = {1.0f, 2.0f, 3.0f};
    // The function type drops results, so the two buff calls check their answer -1 inside their
    // own lambdas.
    const std::function<void(CGameWorld*)> calls[] = {
        [](CGameWorld* w) { w->SetWeaponsAndAppearance(SERVICE_ABSENT, ServiceLook(112, 201)); },
        [](CGameWorld* w) { w->SetCharacterMoveFlag(SERVICE_ABSENT, 7); },
        [](CGameWorld* w) { w->SetCharacterDestination(SERVICE_ABSENT, 0, 10); },
        [](CGameWorld* w) { EXPECT_EQ(w->ShowBuffEffect(SERVICE_ABSENT, 500, 3), -1); },
        [](CGameWorld* w) { EXPECT_EQ(w->AttachBuffEffect(static_cast<int64_t>(SERVICE_ABSENT), 500, 3), -1); },
        [](CGameWorld* w) { w->SetObjectActionTarget(SERVICE_ABSENT, SERVICE_PC); },
        [](CGameWorld* w) { w->SetTalkExpression(SERVICE_ABSENT, 2, 902, 302); },
        [](CGameWorld* w) { w->SetQuestIcon(SERVICE_ABSENT, 1); },
        [](CGameWorld* w) { w->NotifyJobLineChanged(SERVICE_ABSENT); },
        [place](CGameWorld* w) { w->WarpByPacket(SERVICE_ABSENT, place, place, 5); },
        [](CGameWorld* w) { w->PlayObjectEffect(SERVICE_ABSENT, 77, 3); },
        [](CGameWorld* w) { w->PlayEffectById(SERVICE_ABSENT, 77, true); },
        [](CGameWorld* w) { w->AddQuestMarkEffect(SERVICE_ABSENT, 55); },
        [](CGameWorld* w) { w->SendMessage117(SERVICE_ABSENT); },
        [](CGameWorld* w) { w->SendMessage120(SERVICE_ABSENT); },
        [](CGameWorld* w) { w->ShowMakingCast(SERVICE_ABSENT, 1, 9001); },
        [](CGameWorld* w) { w->ShowLevelUpEffect(SERVICE_ABSENT, 13); },
        [](CGameWorld* w) { w->RegisterGatherProp(SERVICE_ABSENT, 40); },
    };
    for (const auto& call : calls)
        call(World());
    EXPECT_TRUE(Take().empty());
    // The world must not have noted a call either, not just sent no message to a probe.
    EXPECT_TRUE(World()->GetCalls().empty());
}

// The player's own look, helmet and buffs go to the player and, where the interface shows it, to
// its preview copy.
TEST_F(GameWorldServiceDeliveryTest, ThePlayersLookHelmetAndBuffsReachThePlayerAndItsPreview)
{
    // Without a player nothing is sent.
    World()->ChangePlayerJobAppearance(*m_info->GetPlayerAppearance());
    World()->RestorePlayerBuffEffects();
    EXPECT_TRUE(Take().empty());

    AddPlayer();
    SPcShape look = ServiceLook(112, 201);
    m_info->SetPlayerAppearance(look);
    Take(); // the game state's own helmet switch
    World()->ChangePlayerJobAppearance(*m_info->GetPlayerAppearance());
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("player", "-", ENTM_SET_SHAPE, "{2,1,112,201} 0"),
                                                Line("preview", "-", ENTM_SET_SHAPE, "{2,1,112,201} 0")}));
    // The preview is refreshed until its model has loaded.
    ASSERT_FALSE(World()->GetDelayedEvents().empty());
    EXPECT_EQ(World()->GetDelayedEvents().back().kind, CGameWorld::DELAYED_PREVIEW_REFRESH);

    // Empties the list of sent packets, so that the 198 found below can only come from the helmet
    // switch.
    s_sent.clear();
    // One call has two results: the player and the preview both get the new value, and packet 198
    // goes out to the server.
    World()->SetHelmetShown(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("player", "-", ENTM_SET_HELMET_SWITCH, "0 0"),
                                                Line("preview", "-", ENTM_SET_HELMET_SWITCH, "0 0")}));
    EXPECT_EQ(s_sent, (std::vector<int>{198}));

    // Each buff of the player's list plays again under the key its entry keeps, and the entry
    // keeps the handle the new effect answers (the one a later removal names).
    m_info->AddBuff(500, 71, -1, 6, 0);
    // The fourth argument is the key under which the effect plays again: 6 for buff 500 and 7 for
    // buff 502, as the play records below show.
    m_info->AddBuff(502, 72, -1, 7, 0);
    // From here on the player answers 40 for the first effect and 41 for the second, values that
    // cannot be mistaken for the old keys 6 and 7.
    m_pPlayer->SetEffectHandle(40);
    World()->RestorePlayerBuffEffects();
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("player", "-", ENTM_PLAY_EVENT_EFFECT, "{7001} {6,1}"),
                                                Line("player", "-", ENTM_PLAY_EVENT_EFFECT, "{7002} {7,1}"),
                                                Line("player", "-", ENTM_HOLD, "1 0")}));
    EXPECT_EQ(m_info->GetPlayerBuffs().at(500).effectSlot, 40);
    EXPECT_EQ(m_info->GetPlayerBuffs().at(502).effectSlot, 41);
    // Removal answers the new handle 40. Had the entry kept key 6, the removal would name an
    // effect that is no longer playing under that number.
    EXPECT_EQ(m_info->RemoveBuff(500), 40);
}

// Packet 1052 (a character's look changed) through the handler table: the character reads the
// hands' weapon types, the look record, its size, transparency and colour.
TEST_F(GameWorldServiceDeliveryTest, ALookPacketReachesTheCharacter)
{
    PacketWriter w(1052);
    // The look is a 136-byte record behind the 8-byte id: tribe at 28, gender at 34, the hands at
    // 48 and 52. The hands end at 56, so 136 - 56 = 80 zero bytes fill the rest.
    w.Id64(SERVICE_PC).Zeros(28).I32(2).Zeros(2).U8(1).Zeros(13).I32(112).I32(201).Zeros(136 - 56);
    // Size, transparency and four bytes follow the look. The last three bytes are the colour 10,
    // 20, 30; the 0 before them does not appear in the expected tint.
    w.F32(1.25f).F32(0.5f).U8(0).U8(10).U8(20).U8(30);
    // Fills up to 162 bytes as the writer counts them, whatever was written before.
    const std::vector<uint8_t> packet = w.Zeros(162 - w.Size()).Finish();
    ASSERT_TRUE(Dispatch(packet));
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("pc", "-", ENTM_SET_RIGHT_WEAPON, "4 0"),
                                                Line("pc", "-", ENTM_SET_LEFT_WEAPON, "23 0"),
                                                Line("pc", "-", ENTM_SET_SHAPE, "{2,1,112,201} 0"),
                                                Line("pc", "world", ENTM_SET_TARGET_SCALE_FACTOR, "*1250"),
                                                Line("pc", "-", ENTM_SET_ALPHA, "*500"),
                                                Line("pc", "-", ENTM_SET_LIGHT_TINT, "1 {10,20,30}")}));
    // Shows that no packet was turned away, which the message list alone would not tell.
    EXPECT_EQ(0u, Refused());
}

// Packets 181 and 183 (the server's action target and its end) link one real monster to another
// and let it go again.
TEST_F(GameWorldServiceDeliveryTest, TheServersActionTargetLinksRealMonsters)
{
    // Supplies the least a monster needs here: id, name, kind and a facing along the first axis.
    auto make = [](uint64_t id, const char* name) {
        SMakeObjectInfo info;
        info.id = id;
        info.name = name;
        info.kind = OBJECT_KIND_MONSTER;
        info.direction[0] = 1.0f;
        return info;
    };
    // These are real objects, not probes, so the link itself can be checked. The cast gives null
    // if no character was made, and the checks below then end the test.
    auto* wolf = dynamic_cast<CCharacter*>(World()->MakeNpc(make(SERVICE_WOLF, "wolf")));
    auto* deer = dynamic_cast<CCharacter*>(World()->MakeNpc(make(SERVICE_DEER, "deer")));
    ASSERT_NE(wolf, nullptr);
    ASSERT_NE(deer, nullptr);
    // The packet names the linking monster first and its target second.
    ASSERT_TRUE(Dispatch(PacketWriter(181).Id64(SERVICE_WOLF).Id64(SERVICE_DEER).Finish()));
    EXPECT_EQ(wolf->GetLinkTarget(), deer);
    // The link is kept on both sides: the wolf knows its target, and the deer knows who is linked
    // to it.
    EXPECT_EQ(deer->GetLinkedObjects().count(wolf), 1u);
    // The end packet names only the wolf. The deer's side must be cleared as well, or it would
    // still list an object that has let go.
    ASSERT_TRUE(Dispatch(PacketWriter(183).Id64(SERVICE_WOLF).Finish()));
    EXPECT_EQ(wolf->GetLinkTarget(), nullptr);
    EXPECT_TRUE(deer->GetLinkedObjects().empty());
    EXPECT_EQ(0u, Refused());
}
// What packet handlers tell objects outside the world's services reaches the objects: the loot
// signs, the end of an item use's sound, the server's effect slot, a chat emotion on its speaker,
// the enter-sight steps and tails of an NPC already in sight, and the effect stop on leaving.
class PacketDeliveryTest : public GameWorldServiceDeliveryTest
{
protected:
    void SetUp() override
    {
        GameWorldServiceDeliveryTest::SetUp();
        AddProbe(SERVICE_MONSTER, OBJECT_KIND_MONSTER, "monster");
        AddProbe(SERVICE_HERB, OBJECT_KIND_COLLECT, "herb");
        // Gives the herb prop 40, which also plays effect 4001 on it at once. The Take() below
        // drops that line, so the first packet starts with an empty log. The monster gets no prop
        // on purpose.
        World()->RegisterGatherProp(SERVICE_HERB, 40);
        Take();
    }
    // Packet 253 for an id: the name, the 3-byte text at 97, then the tail.
    static std::vector<uint8_t> EnterMonster(uint64_t id, const std::string& text, const std::vector<uint8_t>& tail)
    {
        PacketWriter w(253, true);
        // The fields up to the text add up to 93 bytes: 8 for the id, 24 for the two vectors, 32
        // for the name, then 29 of smaller fields. The offset 97 counts from four bytes before the
        // id.
        w.Id64(id).Vec3(1, 2, 3).Vec3(1, 0, 0).Text("monster", 32).I32(-1).Zeros(4);
        w.F32(1.0f).F32(1.0f).U32(0).U8(0).U8(0).U8(0).Zeros(1).U32(0);
        w.U8(0).Text(text, 3).U32(0).U8(0);
        // The tail goes last without any length of its own. The tests use a first byte of 1 for a
        // moving record and 0 for one at rest.
        return w.Bytes(tail).Finish();
    }
    static std::vector<uint8_t> Say(uint64_t id, const std::string& text)
    {
        // The spoken text follows the speaker's id and two zero values, so a case has to give only
        // who speaks and what.
        return PacketWriter(171, true).Id64(id).U32(0).U32(0).CString(text).Finish();
    }
};

TEST_F(PacketDeliveryTest, EachPacketsMessageReachesItsObject)
{
    // A moving record: time 1234, the four values 1 to 4 (the ratio is the third), move type 2.
    std::vector<uint8_t> moving = PacketWriter(0).U8(1).U32(1234).F32(1).F32(2).F32(3).F32(4).U8(2).Finish();
    // The tail is placed inside another packet. Left in, these two bytes would be read as the
    // start of the tail and shift every value after them.
    moving.erase(moving.begin(), moving.begin() + 2); // the writer's id
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> packet;
        // The lines must match in number and order; an empty list means that the packet is
        // accepted but no object is told anything.
        std::vector<std::string> expected;
    };
    // The order of the cases matters: the last two take the monster and the herb out of the world,
    // so a new case that needs either belongs before them. The switch text is packed low byte
    // first: "ab" is 97 + 98 * 256 = 25185. In the moving tail the third value, 3.0, arrives as
    // "*3000".
    const SCase cases[] = {
        {"a monster's loot sign",
         PacketWriter(708).Id64(SERVICE_MONSTER).Finish(),
         {Line("monster", "-", ENTM_PLAY_EFFECT, "2001 9")}},
        {"the loot sign taken away",
         PacketWriter(710).Id64(SERVICE_MONSTER).Finish(),
         {Line("monster", "-", ENTM_STOP_EFFECTS, "9 0")}},
        {"no loot sign on a villager", PacketWriter(708).Id64(SERVICE_NPC).Finish(), {}},
        {"the own loot sign is the gathering prop's quest effect",
         PacketWriter(709).Id64(SERVICE_HERB).Finish(),
         {Line("herb", "-", ENTM_PLAY_EFFECT, "4002 10")}},
        {"the own loot sign taken away",
         PacketWriter(711).Id64(SERVICE_HERB).Finish(),
         {Line("herb", "-", ENTM_STOP_EFFECTS, "10 0")}},
        {"no own loot sign without a gathering prop", PacketWriter(709).Id64(SERVICE_MONSTER).Finish(), {}},
        {"an item use stops the user's sound",
         PacketWriter(627).Id64(SERVICE_PC).U8(1).Finish(),
         {Line("pc", "-", ENTM_STOP_SOUND, "0 0")}},
        {"a server effect replaces the one in slot 3",
         PacketWriter(1060).Id64(SERVICE_NPC).I32(77).Finish(),
         {Line("npc", "npc", ENTM_STOP_EFFECTS, "3 1"), Line("npc", "-", ENTM_PLAY_EFFECT, "77 3")}},
        {"server effect 0 only empties slot 3",
         PacketWriter(1060).Id64(SERVICE_NPC).I32(0).Finish(),
         {Line("npc", "npc", ENTM_STOP_EFFECTS, "3 1")}},
        {"an emoticon word plays on the speaker",
         Say(SERVICE_PC, "/smile everyone"),
         {Line("pc", "-", ENTM_PLAY_EFFECT, "902 3"), Line("pc", "-", ENTM_EMOTION, "302 0"),
          Line("pc", "-", ENTM_RESET_IDLE, "0 0"), Line("pc", "-", ENTM_PLAY_OBJECT_SOUND, "2 0")}},
        {"the monster's switch text and a tail: dead (its grey name), lying dead, then sitting",
         EnterMonster(SERVICE_MONSTER, "ab", {0, 2}),
         {Line("monster", "-", ENTM_SWITCH_ENABLE, std::to_string('a' | ('b' << 8)) + " 0"),
          Line("monster", "-", ENTM_DEAD, "0 0"), Line("monster", "-", ENTM_FORCE_EXPIRE_NAMES, "0 0"),
          Line("monster", "?", ENTM_NAME_ATTACHED, "0 0"), Line("monster", "-", ENTM_LIE_DEAD, "0 0"),
          Line("monster", "-", ENTM_SIT_DOWN, "0 0")}},
        {"an empty switch text suppresses the switches; a moving tail gives the speed ratio",
         EnterMonster(SERVICE_MONSTER, "", moving),
         {Line("monster", "-", ENTM_SWITCH_ENABLE, "0 0"),
          Line("monster", "world", ENTM_DELAY_START_MOVE_BY_PACKET, "{1234,2}"),
          Line("monster", "world", ENTM_SET_ANI_RATIO, "*3000")}},
        {"a monster leaving sight is gone before its effects would stop",
         PacketWriter(254).Id64(SERVICE_MONSTER).Finish(),
         {}},
        {"a gatherable's effects stop before it leaves sight",
         PacketWriter(260).Id64(SERVICE_HERB).Finish(),
         {Line("herb", "-", ENTM_STOP_EFFECTS, "9 0")}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Ends the test at the first packet that is not dispatched, since later cases build on the
        // world it leaves.
        ASSERT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(Take(), c.expected);
    }
    EXPECT_EQ(0u, Refused());
}

TEST_F(PacketDeliveryTest, AVillagersEnterSightEffectAndTheZoneObjectsLeave)
{
    // A villager already in sight gets its effect in slot 12 (its text at 96 is the effect).
    PacketWriter villager(255, true);
    // The head has the same layout as the monster's packet, but packet 255 carries an effect
    // number where the monster has its switch text.
    villager.Id64(SERVICE_NPC).Vec3(1, 2, 3).Vec3(1, 0, 0).Text("npc", 32).I32(-1).Zeros(4);
    villager.F32(1.0f).F32(1.0f).U32(0).U8(0).U8(0).U8(0).Zeros(1).U32(0);
    // 92 bytes come before this field, which makes it offset 96 when counted from four bytes
    // before the id. Effect 31 must then play in slot 12.
    villager.U16(31).Zeros(2).U32(0).U8(0);
    ASSERT_TRUE(Dispatch(villager.Finish()));
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("npc", "-", ENTM_PLAY_EFFECT, "31 12")}));
    // Packet 271: a monster's and a gatherable's effects stop before they go; a villager's do not.
    for (uint64_t id : {SERVICE_MONSTER, SERVICE_HERB, SERVICE_NPC})
        ASSERT_TRUE(Dispatch(PacketWriter(271).Id64(id).Finish()));
    // Three packets give two lines, as the villager gets no stop. In contrast to packet 254 the
    // monster still hears its stop here, so it is sent before the object is removed.
    EXPECT_EQ(Take(), (std::vector<std::string>{Line("monster", "-", ENTM_STOP_EFFECTS, "9 0"),
                                                Line("herb", "-", ENTM_STOP_EFFECTS, "9 0")}));
    EXPECT_EQ(World()->FindGameObject(SERVICE_MONSTER), nullptr);
    EXPECT_EQ(0u, Refused());
}

// An unknown id is no error for the handlers: every packet is dispatched and none is refused, yet
// nothing changes.
TEST_F(PacketDeliveryTest, PacketsForAnIdOutOfSightChangeNothing)
{
    const std::vector<std::vector<uint8_t>> packets = {
        PacketWriter(708).Id64(SERVICE_ABSENT).Finish(),
        PacketWriter(710).Id64(SERVICE_ABSENT).Finish(),
        PacketWriter(709).Id64(SERVICE_ABSENT).Finish(),
        PacketWriter(711).Id64(SERVICE_ABSENT).Finish(),
        PacketWriter(627).Id64(SERVICE_ABSENT).U8(0).Finish(),
        PacketWriter(1060).Id64(SERVICE_ABSENT).I32(5).Finish(),
        Say(SERVICE_ABSENT, "/smile"),
        PacketWriter(254).Id64(SERVICE_ABSENT).Finish(),
        PacketWriter(260).Id64(SERVICE_ABSENT).Finish(),
        PacketWriter(271).Id64(SERVICE_ABSENT).Finish(),
    };
    for (const auto& packet : packets)
        ASSERT_TRUE(Dispatch(packet));
    EXPECT_TRUE(Take().empty());
    // The world keeps its own list of messages to objects, and that must stay empty too.
    EXPECT_TRUE(World()->GetEntityMessages().empty());
    // The unknown id must not have gained a gather state along the way.
    EXPECT_EQ(World()->GetGatherState(SERVICE_ABSENT), -1);
    EXPECT_EQ(0u, Refused());
}

// The registered prop of a gatherable is its gather state; without one it takes no clicks.
TEST_F(PacketDeliveryTest, OnlyAGatherableWithARegisteredPropHasAGatherState)
{
    // The state is the prop type that SetUp registered, not an effect number.
    EXPECT_EQ(World()->GetGatherState(SERVICE_HERB), 40);
    EXPECT_EQ(World()->GetGatherState(SERVICE_MONSTER), -1);
    // This record has the right kind but neither an object nor a prop, so the kind alone does not
    // give a gather state.
    ASSERT_TRUE(World()->AddObject(SERVICE_ABSENT, OBJECT_KIND_COLLECT, "bare"));
    EXPECT_EQ(World()->GetGatherState(SERVICE_ABSENT), -1);
}
} // namespace
