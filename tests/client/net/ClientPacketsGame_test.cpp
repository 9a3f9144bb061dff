// The client packets of combat, dialogue, quests, status, making, items, equipment, looting,
// skills, trade, merchants, party, guild, chat rooms and the job choice: the bytes each input
// makes, the zone gate, and texts over their fields refused without ending the client.
#include "client/game/GameInfoRecords.h"
#include "client/net/ClientPackets.h"
#include "common/ClientServerPacketTable.h"
#include "support/net/PacketWriter.h"

#include "NetTestFixture.h"
#include "support/net/AcceptingStream.h"

#include <functional>
#include <string>
#include <vector>

namespace
{

// Catches outgoing packets through the manager's packet observer, so a test compares the raw bytes
// of one SendPacket call with bytes that PacketWriter builds separately. Tests start outside the
// zone and call EnterZone when the types they send need it. Send isolates one call, and
// ExpectRegisteredSize checks its result against the shared packet table.
class ClientPacketsTest : public NetTest
{
protected:
    // Static because the observer lambda captures nothing and so cannot reach a fixture member.
    // The list therefore outlives each test, and SetUp has to empty it.
    static inline std::vector<std::vector<uint8_t>> s_packets;
    AcceptingStream m_stream;

    void SetUp() override
    {
        // The base set-up comes first here and the base tear-down last below, so manager is used
        // only between the two.
        NetTest::SetUp();
        s_packets.clear();
        // The bytes are copied inside the callback, so the list does not depend on the sender's
        // buffer afterwards.
        CNetworkMgr::SetPacketObserver([](const uint8_t* p, uint32_t size) { s_packets.emplace_back(p, p + size); });
        manager->UseStream(&m_stream);
    }
    void TearDown() override
    {
        // The stream is a member of this fixture and the observer writes to this class's list, so
        // both are detached before the base tears down and m_stream is destroyed.
        manager->UseStream(nullptr);
        CNetworkMgr::SetPacketObserver(nullptr);
        NetTest::TearDown();
    }

    // Enters the zone by dispatching a server packet 101 with a zeroed body of 332 bytes, with no
    // server involved. The list is emptied at the end, so packets sent while entering are not
    // taken for a test's own. A failed ASSERT here leaves only this helper; the calling test runs
    // on.
    void EnterZone()
    {
        std::vector<uint8_t> load = PacketWriter(101).Zeros(332).Finish();
        ASSERT_TRUE(Dispatch(load));
        ASSERT_TRUE(manager->IsInZone());
        s_packets.clear();
    }

    // The bytes one call sends; empty when it sends nothing.
    std::vector<uint8_t> Send(int type, intptr_t data = 0, intptr_t value = 0)
    {
        // Emptying the list first means that whatever it holds afterwards came from this call.
        s_packets.clear();
        const bool sent = manager->SendPacket(type, data, value);
        // The return value has to agree with what was observed: true with a packet, false without
        // one.
        EXPECT_EQ(sent, !s_packets.empty());
        // One input may make one packet at most; a second would otherwise go unnoticed, since only
        // the last is returned.
        EXPECT_LE(s_packets.size(), 1u);
        return s_packets.empty() ? std::vector<uint8_t>() : s_packets.back();
    }

    // Looks up the packet by the type in its own first two bytes, low byte first: 301 is 0x012D,
    // so it arrives as 2D 01. The registered size is compared with the whole packet, type
    // included. It returns void because the ASSERT macros need that.
    static void ExpectRegisteredSize(const std::vector<uint8_t>& p)
    {
        ASSERT_GE(p.size(), 2u);
        const uint16_t type = static_cast<uint16_t>(p[0] | (p[1] << 8));
        const PACKET_INFO* info = CClientServerPacketTable::Instance().Find(type);
        ASSERT_NE(nullptr, info);
        EXPECT_EQ(type, info->id);
        EXPECT_EQ(info->size, p.size()) << "the registered size of " << type;
    }
};

// These values sit at namespace scope because the cases pass their addresses, which must stay
// valid until SendPacket reads them. The eight bytes of this id all differ, so a swapped or cut
// half shows in the comparison.
const uint64_t kTarget = 0x1122334455667788ull;
const SSlotMove kMoveFrom = {3, 17, -1};
const SSlotRef kMoveTo = {4, 0x01020304};
const SSlotRef kDiscard = {2, 9};
const SPacketPosition kPosition = {1.5f, -2.0f, 3.25f};
const SLootRequest kLoot = {0xA0B0C0D0u, -2};
const SSkillRequest kSkill = {0x0000BEEFu, 0x1234};
const uint32_t kSynthesisSlots[5] = {1, 2, 3, 4, 0xFFFFFFFFu};
// This and the three texts below are the longest accepted: 39, 24, 49 and 99 characters. One
// character more is refused, as the test of overlong texts shows.
const std::string kPartyName39(39, 'p');
const std::string kName24(24, 'n');
const std::string kGuildName49(49, 'g');
const std::string kNotice99(99, 'x');
// The record's order is not the packet's order. The trailing 8 is sent before the leading 2, and
// both follow the title and password.
const SChatRoomInfo kRoomOpen = {2, "room", "", 8};
const SChatRoomInfo kRoomLocked = {1, std::string(39, 't'), "secret7", 4};

// Gives each byte its own offset as its value, so the packet shows where a field was read from. A
// 16-bit value of 0x0B0A can only come from offsets 10 and 11, low byte first.
SStatusPointPlan PointPlan()
{
    SStatusPointPlan plan;
    for (size_t i = 0; i < SStatusPointPlan::BYTE_SIZE; ++i)
        plan.bytes[i] = static_cast<uint8_t>(i);
    return plan;
}
const SStatusPointPlan kPoints = PointPlan();

// Passes an address through SendPacket's integer argument. Nothing is copied, so the object must
// outlive the call.
intptr_t Arg(const void* p)
{
    return reinterpret_cast<intptr_t>(p);
}

// One row: the three arguments for SendPacket and the complete packet expected from them.
struct SBuildCase
{
    const char* what;
    int type;
    intptr_t data;
    intptr_t value;
    std::vector<uint8_t> bytes;
};

// The rows point at namespace constants and string literals, so they stay valid after the vector
// is returned. A row that passed the address of a local here would dangle.
std::vector<SBuildCase> BuildCases()
{
    using W = PacketWriter;
    // Watch how arguments are narrowed, widened and reordered. For 357, 0x12345 keeps its low 16
    // bits, 0x2345. For 562, a count of -3 fills two words, FFFFFFFD and FFFFFFFF. For 667, a
    // value of 5 becomes the flag 1. For 633 and 654 the second argument is written before the
    // first.
    return {
        {"attack target", 301, Arg(&kTarget), 0, W(301).Id64(kTarget).Finish()},
        {"attack prepare", 302, 0, 0, W(302).Finish()},
        {"stream gauge", 308, 0, 0, W(308).Finish()},
        {"talk target", 351, Arg(&kTarget), 0, W(351).Id64(kTarget).Finish()},
        {"dialogue cancel", 354, 0, 0, W(354).Finish()},
        {"dialogue choice, low 16 bits", 357, 0x12345, 0, W(357).U16(0x2345).Finish()},
        {"quest board", 401, Arg(&kTarget), 0, W(401).Id64(kTarget).Finish()},
        {"close quest board", 404, 0, 0, W(404).Finish()},
        {"take quest", 407, 77, 0, W(407).U32(77).Finish()},
        {"give up quest", 409, 78, 0, W(409).U32(78).Finish()},
        {"quest completion", 415, 79, 0,
         [] {
             // The quest number is followed by nine words of all ones, 40 bytes after the type,
             // although the caller gives only the number.
             W w(415);
             w.U32(79);
             for (int i = 0; i < 9; ++i)
                 w.U32(0xFFFFFFFFu);
             return w.Finish();
         }()},
        {"quest list", 417, 0, 0, W(417).Finish()},
        {"target state", 452, Arg(&kTarget), 0, W(452).Id64(kTarget).Finish()},
        {"pc status", 454, Arg(&kTarget), 0, W(454).Id64(kTarget).Finish()},
        {"life points, record offsets 10 16 12 14", 460, Arg(&kPoints), 0,
         W(460).U16(0x0B0A).U16(0x1110).U16(0x0D0C).U16(0x0F0E).Finish()},
        {"prepare making", 551, 5, 0, W(551).U32(5).Finish()},
        {"making info", 552, 0, 0, W(552).Finish()},
        {"continuous making", 558, 12, 0, W(558).U32(12).Finish()},
        {"processing add, count sign-extended", 562, 0x99, -3, W(562).U32(0x99).U32(0).I32(-3).I32(-1).Finish()},
        {"processing take out", 564, 0x98, 4, W(564).U32(0x98).U32(0).U32(4).U32(0).Finish()},
        {"slot move of count -1", 607, Arg(&kMoveFrom), Arg(&kMoveTo),
         W(607).U8(3).U32(17).U8(4).U32(0x01020304).U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).Finish()},
        {"discard 5", 609, Arg(&kDiscard), 5, W(609).U8(2).U32(9).U32(5).U32(0).Finish()},
        {"use at a position", 610, 0x55, Arg(&kPosition), W(610).U32(0x55).Vec3(1.5f, -2.0f, 3.25f).Finish()},
        {"use on an object", 611, Arg(&kTarget), 0x56, W(611).U32(0x56).Id64(kTarget).Finish()},
        {"use on the action target", 612, 0x57, 0, W(612).U32(0x57).Finish()},
        {"use on oneself", 613, 0x58, 0, W(613).U32(0x58).Finish()},
        {"use on a slot", 614, 0x59, 6, W(614).U32(0x59).U32(6).Finish()},
        {"cancel use", 615, 0, 0, W(615).Finish()},
        {"synthesis window", 628, 0x60, 0, W(628).U32(0x60).Finish()},
        {"synthesis on slots", 631, 0x61, Arg(kSynthesisSlots),
         W(631).U32(0x61).U32(1).U32(2).U32(3).U32(4).U32(0xFFFFFFFFu).Finish()},
        {"slot info, low byte of the kind", 633, 21, 0x102, W(633).U8(2).U32(21).Finish()},
        {"equip combat item", 652, 0x62, 7, W(652).U32(0x62).U8(7).Finish()},
        {"take off by the equipment slot", 654, -1, 3, W(654).U8(3).U32(0xFFFFFFFFu).Finish()},
        {"equip life item", 659, 0x63, 2, W(659).U32(0x63).U8(2).Finish()},
        {"take off life item", 661, 11, 1, W(661).U8(1).U32(11).Finish()},
        {"repair cost of one", 667, 0x64, 5, W(667).U8(1).U32(0x64).Finish()},
        {"repair cost, flag off", 667, 0x64, 0, W(667).U8(0).U32(0x64).Finish()},
        {"repair all cost", 669, 0, 0, W(669).Finish()},
        {"repair one", 671, 9, 0x65, W(671).U8(1).U32(0x65).Finish()},
        {"loot target", 701, Arg(&kTarget), 0, W(701).Id64(kTarget).Finish()},
        {"loot an item, no slot", 704, Arg(&kLoot), -1,
         W(704).U32(0xA0B0C0D0u).I32(-2).I32(-1).U32(0xFFFFFFFFu).Finish()},
        {"end looting", 707, 0, 0, W(707).Finish()},
        {"skill on the action target", 753, Arg(&kSkill), 1, W(753).U32(0xBEEF).U8(1).Finish()},
        {"skill on a target", 754, Arg(&kSkill), Arg(&kTarget), W(754).Id64(kTarget).U32(0xBEEF).U8(0).Finish()},
        {"skill on oneself, flag off", 755, Arg(&kSkill), 0, W(755).U32(0xBEEF).U8(0).Finish()},
        {"skill at a position, low byte of the option", 756, Arg(&kSkill), Arg(&kPosition),
         W(756).U32(0xBEEF).Vec3(1.5f, -2.0f, 3.25f).U8(0x34).Finish()},
        {"cancel skill", 757, 0, 0, W(757).Finish()},
        {"learn skill", 773, 0x66, 0x67, W(773).U32(0x66).U32(0x67).Finish()},
        {"trade target", 801, Arg(&kTarget), 0, W(801).Id64(kTarget).Finish()},
        {"trade request", 802, 0, 0, W(802).Finish()},
        {"trade add money", 808, 0, 5000, W(808).U32(0).U32(5000).U32(0).Finish()},
        {"trade take out", 811, 0x68, 2, W(811).U32(0x68).U32(2).U32(0).Finish()},
        {"trade done", 819, 0, 0, W(819).Finish()},
        {"merchant target", 851, Arg(&kTarget), 0, W(851).Id64(kTarget).Finish()},
        {"buy 3", 856, 0x69, 3, W(856).U32(0x69).U32(3).U32(0).U32(0xFFFFFFFFu).Finish()},
        {"merchant price", 859, 0x6A, 0, W(859).U32(0x6A).Finish()},
        {"sell -1", 861, 0x6B, -1, W(861).U32(0x6B).I32(-1).I32(-1).Finish()},
        {"end merchant", 862, 0, 0, W(862).Finish()},
        {"party of a 39-character name", 901, Arg(kPartyName39.c_str()), 0,
         W(901).Text(kPartyName39, 40).U8(0).Finish()},
        {"party invite, 24 characters", 910, Arg(kName24.c_str()), 0, W(910).Text(kName24, 25).U8(0).Finish()},
        {"party ban", 914, 3, 0, W(914).U32(3).Finish()},
        {"party leader", 918, 4, 0, W(918).U32(4).Finish()},
        {"party option", 920, 2, 0, W(920).U8(2).Finish()},
        {"guild of a 49-character name", 952, Arg(kGuildName49.c_str()), 0,
         W(952).Text(kGuildName49, 50).U8(0).Finish()},
        {"guild invite", 961, Arg("Ally"), 0, W(961).Text("Ally", 25).U8(0).Finish()},
        {"guild join request", 964, 0, 0, W(964).Zeros(51).Finish()},
        {"guild ban", 965, 8, 0, W(965).U32(8).Finish()},
        {"guild notice of 99", 968, Arg(kNotice99.c_str()), 0, W(968).Text(kNotice99, 100).U8(0).Finish()},
        {"guild leader, type only", 970, 5, 0, W(970).U32(0).Finish()},
        {"guild option, type only", 972, 5, 0, W(972).U8(0).Finish()},
        {"chat room without password", 1001, Arg(&kRoomOpen), 0,
         W(1001).Text("room", 40).U8(0).Zeros(9).U8(8).U8(2).Finish()},
        {"chat room of full title and password", 1001, Arg(&kRoomLocked), 0,
         W(1001).Text(std::string(39, 't'), 40).U8(0).Text("secret7", 9).U8(4).U8(1).Finish()},
        {"combat job", 1065, 0x103, 0, W(1065).U8(3).Finish()},
        {"life job", 1068, 2, 0, W(1068).U8(2).Finish()},
    };
}

TEST_F(ClientPacketsTest, EachInputMakesItsBytesAtTheRegisteredSize)
{
    // Some types in the table send nothing outside the zone, so it is entered before the first
    // row.
    EnterZone();
    for (const SBuildCase& c : BuildCases())
    {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> sent = Send(c.type, c.data, c.value);
        // The bytes are compared first, so a row that sent nothing fails here, and the size check
        // is then skipped as it has no type to read.
        EXPECT_EQ(c.bytes, sent);
        if (!sent.empty())
            ExpectRegisteredSize(sent);
    }
}

// Sends the same rows twice, before and after entering the zone. The first pass separates gated
// types from free ones; the second proves that the gated rows were held back by the zone and not
// by their arguments.
TEST_F(ClientPacketsTest, ZoneOnlyTypesWaitForTheZone)
{
    struct
    {
        int type;
        intptr_t data;
        bool zoneOnly;
    } cases[] = {
        {301, Arg(&kTarget), true},
        {302, 0, true},
        {303, 0, true},
        {351, Arg(&kTarget), true},
        {401, Arg(&kTarget), true},
        {452, Arg(&kTarget), false},
        {308, 0, false},
        {707, 0, false},
        {802, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Outside the zone an empty result is required of the gated rows and forbidden for the
        // others, so both directions are checked.
        EXPECT_EQ(c.zoneOnly, Send(c.type, c.data).empty());
    }
    EnterZone();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_FALSE(Send(c.type, c.data).empty());
    }
}

TEST_F(ClientPacketsTest, TextsOverTheirFieldsAreRefusedAndTheClientGoesOn)
{
    // Each text is one character over the longest accepted one. They are named locals because Arg
    // keeps only their addresses, which the loop below uses.
    const std::string party40(40, 'p'), name25(25, 'n'), guild50(50, 'g'), notice100(100, 'x');
    const SChatRoomInfo longTitle = {1, std::string(40, 't'), "", 4};
    // Eight characters are one too many for the password, while the seven of "secret7" pass in the
    // table above.
    const SChatRoomInfo longPassword = {1, "room", "password", 4};
    const struct
    {
        const char* what;
        int type;
        intptr_t data;
    } cases[] = {
        {"party name of 40", 901, Arg(party40.c_str())},       {"party invite of 25", 910, Arg(name25.c_str())},
        {"guild name of 50", 952, Arg(guild50.c_str())},       {"guild invite of 25", 961, Arg(name25.c_str())},
        {"notice of 100", 968, Arg(notice100.c_str())},        {"chat-room title of 40", 1001, Arg(&longTitle)},
        {"chat-room password of 8", 1001, Arg(&longPassword)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Send(c.type, c.data).empty());
    }
    // The manager still sends afterwards.
    EXPECT_FALSE(Send(910, Arg(kName24.c_str())).empty());
}

// A zero argument stands for a null record here, and each listed type must send nothing instead of
// reading through it.
TEST_F(ClientPacketsTest, MissingRecordsAndUnlistedTypesSendNothing)
{
    // Being in the zone rules out the zone gate as the reason for an empty result.
    EnterZone();
    // For 610 and 631 the pointer is the second argument, so zero is passed for both.
    for (int type : {460, 607, 609, 610, 611, 631, 704, 753, 754, 755, 756, 801, 851, 901})
    {
        SCOPED_TRACE(type);
        EXPECT_TRUE(Send(type, 0, 0).empty());
    }
    // The skill record is valid this time, so only the null target can stop the packet.
    EXPECT_TRUE(Send(754, Arg(&kSkill), 0).empty()) << "a skill on a target needs the target";
}

} // namespace
