// Sight packets written by hand from their offsets: characters and NPCs enter with their
// sight-extend tails and leave again; cut records, unknown types, unterminated texts and ids
// already in sight keep what is whole and never drop the connection.
#include "client/net/PacketBytes.h"

#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

// The table-driven tests count upward from these two ids to give each case an object of its own.
// The different high halves keep the player range and the NPC range from meeting.
constexpr uint64_t SIGHT_PC_ID = 0x0000000300000011ull;
constexpr uint64_t SIGHT_NPC_ID = 0x0000000400000022ull;

// Packet 251 head: id, position, direction, the look record with the name, family index,
// scale, transparency, colour, value, initial state and guild name.
PacketWriter PcHead(uint64_t id, const std::string& name, const std::string& guild)
{
    // With its second argument true the writer puts a 16-bit length after the 16-bit packet id, so
    // fields start at offset 4: object id at 4, position at 12, direction at 24, look record at
    // 40.
    PacketWriter w(251, true);
    w.Id64(id).Vec3(10, 20, 30).Vec3(0, 1, 0).Zeros(4);
    // The name opens the 124-byte look record: 28 bytes of text and 96 zeros run from 40 up to
    // 164. The family index there is a signed byte, so -2 is written as 0xFE and has to be read
    // back as -2.
    w.Text(name, 28).Zeros(124 - 28).U8(static_cast<uint8_t>(-2)).Zeros(11); // look to 164, family 164
    // 176 scale, 180 transparency, 184 not read, 185 colour, 188..191 not read
    w.F32(1.5f).F32(0.75f).U8(0).U8(1).U8(2).U8(3).Zeros(4);
    // The value lands at 192, the initial state at 196, and the guild name fills 197 to 247, which
    // ends the head at 248 bytes. Whatever a test appends after this is read as the sight-extend
    // tail.
    w.U32(77).U8(5).Text(guild, 248 - 197);
    return w;
}

// Builds the 96 bytes the NPC packets have in common, header included: name at 36, action at 68,
// scale at 76, model id at 84, setup value at 92. Fields that belong to a single kind begin at 96
// and are appended by the caller.
PacketWriter NpcHead(uint16_t id, uint64_t objectId, const std::string& name, int32_t action)
{
    PacketWriter w(id, true);
    w.Id64(objectId).Vec3(1, 2, 3).Vec3(1, 0, 0).Text(name, 32).I32(action).Zeros(4);
    w.F32(2.0f).F32(0.5f).U32(900).U8(9).U8(8).U8(7).Zeros(1).U32(4242);
    return w;
}

class SightTest : public NetTest
{
protected:
    CGameWorld* World() { return CGameWorld::Get(); }
};

// The tail is optional: a packet that stops right after the head still creates the character with
// all its records.
TEST_F(SightTest, PlayerHeadWithoutTailCreatesTheCharacter)
{
    const auto p = PcHead(SIGHT_PC_ID, "Alice", "Knights").Finish();
    // Stops the test if the builder's fields no longer add up to the head size, since the offsets
    // behind the later checks would then be wrong as well.
    ASSERT_EQ(248u, p.size());
    EXPECT_TRUE(Dispatch(p));
    const SWorldObject* o = World()->FindGameObject(SIGHT_PC_ID);
    ASSERT_NE(nullptr, o);
    EXPECT_EQ(OBJECT_KIND_PC, o->kind);
    EXPECT_EQ("Alice", o->name);
    EXPECT_EQ("Knights", o->guildName);
    EXPECT_EQ(77u, o->value);
    EXPECT_EQ(77, World()->GetRelation(SIGHT_PC_ID)) << "the value at 192 is the relation";
    EXPECT_EQ(-2, o->familyNameIndex);
    EXPECT_NE(nullptr, CGameInfo::Get()->FindObjectLook(static_cast<int64_t>(SIGHT_PC_ID)));
    // The target window's gauges read the record of a character in sight.
    const std::vector<uint8_t>* sight = CGameInfo::Get()->FindPcInfo(static_cast<int64_t>(SIGHT_PC_ID));
    ASSERT_NE(nullptr, sight);
    // The stored record starts at the look record, not at the packet, so its first byte is the
    // first letter of the name.
    EXPECT_EQ('A', (*sight)[0]);
    const auto m = MessagesTo(SIGHT_PC_ID);
    // Scale and transparency reach the entity in thousandths: 1.5 becomes 1500 and 0.75 becomes
    // 750. The whole list is compared, so order and number matter; the tail test below skips
    // exactly these five set-up messages.
    const std::vector<std::pair<int32_t, int64_t>> expected = {{ENTM_SET_SCALE_FACTOR, 1500},
                                                               {ENTM_UNLOCK_ALPHA, 5},
                                                               {ENTM_SET_ALPHA, 100},
                                                               {ENTM_SET_TARGET_ALPHA, 750},
                                                               {ENTM_SET_LIGHT_TINT, 1}};
    EXPECT_EQ(expected, m);
    EXPECT_EQ(0u, Refused());
}

// A tail is a run of records, each a type byte followed by the payload of that type. Every case
// appends one tail to the same head and checks the messages and object flags that result.
TEST_F(SightTest, TailsApplyWholeRecordsInOrder)
{
    // The type 14 record names this object as its target, so it is put into the world before any
    // case runs.
    ASSERT_TRUE(World()->AddObject(SIGHT_NPC_ID, OBJECT_KIND_MONSTER, "target"));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> tail;
        std::vector<int32_t> messages; // entity messages after the set-up ones
        bool lootable, combat, dead;
        uint64_t actionTarget;
    };
    // Makes a buff record, type 7, with an instance number and a buff type. The last case sends
    // two instances of type 500 to show that the type, not the instance, decides what is replaced.
    auto def = [](uint32_t instance, uint32_t type) {
        return PacketWriter(0).U8(7).U32(instance).U32(type).U16(30).Zeros(2).U32(5).Finish();
    };
    // Joins records into one tail. These writers are made without the length flag, so only the two
    // id bytes stand before each record.
    auto cat = [](std::vector<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (auto& part : parts)
            out.insert(out.end(), part.begin() + 2, part.end()); // drop the writer's id
        return out;
    };
    const std::vector<uint8_t> target = PacketWriter(0).U8(14).Id64(SIGHT_NPC_ID).Finish();
    // A whole movement record is 22 bytes: the type, a 32-bit number, four floats and a closing
    // byte. The cut-record case sends just the first 5 of them and expects no movement message.
    const std::vector<uint8_t> moving = PacketWriter(0).U8(1).U32(1234).F32(1).F32(2).F32(3).F32(4).U8(2).Finish();
    // Several tails end in a probe. After the unknown type 15 comes a 6, which would switch combat
    // on if reading continued; after 8 and 11 comes a 4, which makes the object lootable only if
    // those types take a single byte each. The buff case has to stay last, because the checks
    // after the loop use its id.
    const Case cases[] = {
        {"lootable, combat, target",
         cat({PacketWriter(0).U8(4).Finish(), PacketWriter(0).U8(6).Finish(), target}),
         {ENTM_COMBAT_MODE, ENTM_LINK_TO},
         true,
         true,
         false,
         SIGHT_NPC_ID},
        {"moving and mounted",
         cat({moving, PacketWriter(0).U8(3).U32(66).Finish()}),
         {ENTM_DELAY_START_MOVE_BY_PACKET, ENTM_SET_ANI_RATIO, ENTM_MOUNT},
         false,
         false,
         false,
         0},
        {"dead, then an unknown type ends it",
         cat({PacketWriter(0).U8(0).Finish(), PacketWriter(0).U8(15).U8(6).Finish()}),
         {ENTM_DEAD, ENTM_LIE_DEAD},
         false,
         false,
         true,
         0},
        {"a cut record is not applied",
         cat({PacketWriter(0).U8(6).Finish(), PacketWriter(0).U8(1).U32(5).Finish()}),
         {ENTM_COMBAT_MODE},
         false,
         true,
         false,
         0},
        {"types 8 to 11 carry nothing", cat({PacketWriter(0).U8(8).U8(11).U8(4).Finish()}), {}, true, false, false, 0},
        {"two buffs of one type",
         cat({def(1, 500), def(2, 500)}),
         {ENTM_PLAY_EFFECT, ENTM_PLAY_EFFECT},
         false,
         false,
         false,
         0},
    };
    uint64_t id = SIGHT_PC_ID;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh id for each case is necessary: a second packet for an id already in sight would
        // keep the earlier object, and the flags checked below would be those of the previous
        // case.
        ++id;
        World()->ClearRecords();
        const auto p = PcHead(id, "Bob", "").Bytes(c.tail).Finish();
        EXPECT_TRUE(Dispatch(p));
        // Even the unknown type and the cut record leave the refusal count at zero, so a bad tail
        // costs only the records from that point on.
        EXPECT_EQ(0u, Refused());
        const auto all = MessagesTo(id);
        ASSERT_GE(all.size(), 5u);
        std::vector<int32_t> after;
        for (size_t i = 5; i < all.size(); ++i)
            after.push_back(all[i].first);
        EXPECT_EQ(c.messages, after);
        const SWorldObject* o = World()->FindGameObject(id);
        ASSERT_NE(nullptr, o);
        EXPECT_EQ(c.lootable, o->lootable);
        EXPECT_EQ(c.combat, o->combatMode);
        EXPECT_EQ(c.dead, o->dead);
        EXPECT_EQ(c.actionTarget, o->actionTarget);
    }
    // The two buffs: the second replaced the first, whose effect was removed; orders 100, 101.
    const auto& buffs = CGameInfo::Get()->GetObjectBuffs();
    // The id still holds the value of the last case. Two records of type 500 went in, and one
    // entry is expected to remain.
    const auto it = buffs.find(static_cast<int64_t>(id));
    ASSERT_NE(buffs.end(), it);
    ASSERT_EQ(1u, it->second.size());
    const auto& removed = World()->GetRemovedEffects();
    ASSERT_FALSE(removed.empty());
    EXPECT_EQ(static_cast<int64_t>(id), removed.back().first);
    EXPECT_EQ(100, removed.back().second);
    const auto m = MessagesTo(id);
    // The newest message belongs to the second buff's effect, numbered 101; the effect removed
    // above was number 100.
    EXPECT_EQ(101, World()->GetEntityMessages().back().arg2);
    (void)m;
}

// Each kind has its own packet id and length. One 105-byte packet is built and cut to the length
// of the kind, so the table shows which fields each kind takes from the same bytes.
TEST_F(SightTest, EveryNpcKindFromItsHead)
{
    struct Case
    {
        uint16_t id;
        int32_t kind;
        uint32_t head;
        bool action;
        bool villagerEffect;
        uint32_t value;
    } cases[] = {
        {253, OBJECT_KIND_MONSTER, 105, true, false, 0x01020304},
        {255, OBJECT_KIND_VILLAGER, 105, true, true, 0x01020304},
        {257, OBJECT_KIND_QUEST_BOARD, 97, false, false, 3},
        {259, OBJECT_KIND_COLLECT, 101, false, false, 3},
        {261, OBJECT_KIND_MERCHANT, 101, true, true, 3},
    };
    uint64_t objectId = SIGHT_NPC_ID;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        ++objectId;
        World()->ClearRecords();
        // Thirty-two letters leave no room for a terminator. The next byte is the 17 of the
        // action, so a reader running past the field would give a longer name than the one
        // expected below.
        PacketWriter w = NpcHead(c.id, objectId, std::string(32, 'N'), 17); // name fills its field
        w.U8(0x11).U8('a').U8('b').U8(0).U32(0x01020304).U8(6);             // 96..104
        std::vector<uint8_t> p = w.Finish();
        // Cutting the vector leaves the old length in the header, so the length at offset 2 is
        // rewritten to match the new size.
        p.resize(c.head);
        WriteLE16(&p[2], c.head);
        EXPECT_TRUE(Dispatch(p));
        const SWorldObject* o = World()->FindGameObject(objectId);
        ASSERT_NE(nullptr, o);
        EXPECT_EQ(c.kind, o->kind);
        EXPECT_EQ(std::string(32, 'N'), o->name);
        EXPECT_EQ(900, o->modelId);
        EXPECT_EQ(4242u, o->setupValue);
        // The 32-bit value at 100 needs a head of at least 104 bytes, which only the monster and
        // the villager have. The shorter kinds are expected to hold 3.
        EXPECT_EQ(c.value, o->value);
        EXPECT_EQ(static_cast<int32_t>(c.value), World()->GetRelation(objectId));
        // Every head carries action 17, yet the quest board and the collect object must not play
        // it.
        EXPECT_EQ(c.action, HasMessage(objectId, ENTM_PLAY_ACTION));
        EXPECT_EQ(c.villagerEffect, HasMessage(objectId, ENTM_PLAY_EFFECT));
        EXPECT_EQ(c.kind == OBJECT_KIND_MONSTER, HasMessage(objectId, ENTM_SWITCH_ENABLE));
        if (c.kind == OBJECT_KIND_COLLECT)
        {
            // The bytes 11 61 62 00 at offset 96, read low byte first, give 0x00626111.
            EXPECT_EQ(0x00626111u, o->collectValue);
        }
    }
    // The teleporter has no handler: known, accepted, nothing created.
    std::vector<uint8_t> tp = NpcHead(263, 0x77, "T", -1).Finish();
    tp.resize(72);
    WriteLE16(&tp[2], 72);
    EXPECT_TRUE(Dispatch(tp));
    EXPECT_EQ(nullptr, World()->FindGameObject(0x77));
    EXPECT_EQ(0u, Refused());
}

// The second packet counts as handled, not refused, but its name must not overwrite the first.
TEST_F(SightTest, AnIdAlreadyInSightKeepsTheFirstObject)
{
    EXPECT_TRUE(Dispatch(PcHead(SIGHT_PC_ID, "First", "").Finish()));
    EXPECT_TRUE(Dispatch(PcHead(SIGHT_PC_ID, "Second", "").Finish()));
    EXPECT_EQ("First", World()->GetCharacterName(SIGHT_PC_ID));
    EXPECT_EQ(0u, Refused());
}

// The leave packets carry nothing but an object id, so what gets cleaned up depends on the object
// the world holds. Packet 271 is therefore tried with three kinds.
TEST_F(SightTest, LeavingSightRemovesTheObjectAndItsRecords)
{
    struct Case
    {
        uint16_t leaveId;
        int32_t kind;
    } cases[] = {
        {252, OBJECT_KIND_PC},          {254, OBJECT_KIND_MONSTER}, {256, OBJECT_KIND_VILLAGER},
        {258, OBJECT_KIND_QUEST_BOARD}, {260, OBJECT_KIND_COLLECT}, {262, OBJECT_KIND_MERCHANT},
        {264, OBJECT_KIND_MERCHANT},    {271, OBJECT_KIND_PC},      {271, OBJECT_KIND_MONSTER},
        {271, OBJECT_KIND_COLLECT},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.leaveId << " kind " << c.kind);
        ASSERT_TRUE(World()->AddObject(SIGHT_NPC_ID, c.kind, "x"));
        // A look set without data still counts as present, which is enough for the lookup after
        // the packet to tell kept from removed.
        CGameInfo::Get()->SetObjectLook(static_cast<int64_t>(SIGHT_NPC_ID), nullptr, 0);
        const std::vector<uint8_t> record(CGameInfo::OBJECT_LOOK_SIZE, 1);
        CGameInfo::Get()->AddSightCharacter(static_cast<int64_t>(SIGHT_NPC_ID), record.data(), record.size());
        World()->ClearRecords();
        EXPECT_TRUE(Dispatch(PacketWriter(c.leaveId).Id64(SIGHT_NPC_ID).Finish()));
        EXPECT_EQ(nullptr, World()->FindGameObject(SIGHT_NPC_ID));
        EXPECT_EQ(1u, Calls("RemoveObject").size());
        // Only a player character takes its look and sight records along; for the other kinds both
        // must still be found.
        const bool lookGone = c.kind == OBJECT_KIND_PC;
        EXPECT_EQ(lookGone, CGameInfo::Get()->FindObjectLook(static_cast<int64_t>(SIGHT_NPC_ID)) == nullptr);
        EXPECT_EQ(lookGone, CGameInfo::Get()->FindPcInfo(static_cast<int64_t>(SIGHT_NPC_ID)) == nullptr);
        // Gatherables stop their effects before they go, and so do monsters leaving the zone.
        const bool stops = c.leaveId == 260 || (c.leaveId == 271 && c.kind != OBJECT_KIND_PC);
        EXPECT_EQ(stops, HasMessage(SIGHT_NPC_ID, ENTM_STOP_EFFECTS));
        // The non-player cases leave both records behind, so they are removed by hand before the
        // next round uses the same id.
        CGameInfo::Get()->RemoveObjectLook(static_cast<int64_t>(SIGHT_NPC_ID));
        CGameInfo::Get()->RemoveSightCharacter(static_cast<int64_t>(SIGHT_NPC_ID));
    }
    // An id the world does not know: nothing but the removal, which finds nothing.
    World()->ClearRecords();
    EXPECT_TRUE(Dispatch(PacketWriter(271).Id64(0x5555).Finish()));
    EXPECT_TRUE(World()->GetCalls().empty());
    EXPECT_TRUE(World()->GetEntityMessages().empty());
}

} // namespace
