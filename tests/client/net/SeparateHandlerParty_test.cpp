// Party packets written by hand: the joined list whole or refused, members added and leaving
// (the player's own index ends the party), per-member packets of a member the party lacks
// reported and dropped, positions as whole numbers, effects in their 15 entries, party chat by
// its kind with names and texts bounded by their fields.
#include "client/net/GameProxy.h"

#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

constexpr uint64_t PARTY_FRIEND_ID = 0x0000000c00000002ull;

class SeparateHandlerPartyTest : public NetTest
{
protected:
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        return {{96, "[%s] %s"}, {102, "%s joined"}, {110, "%s left"}, {111, "%s looted %s"}};
    }
    void SetUp() override
    {
        WriteXml("EmoticonInfo.xml", "<R><Emoticon id='3' name='wave' effectId='-1' motionID='0'/></R>");
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(PARTY_FRIEND_ID, OBJECT_KIND_PC, "Friend"));
    }
    static PacketWriter& Member(PacketWriter& w, int32_t index, const std::string& name, uint64_t id)
    {
        w.I32(index).Text(name, 26).U8(1).Zeros(1).Id64(id).U8(1).U8(2).U8(1).Zeros(1);
        return w.I32(10).I32(5).I32(100).I32(200).I32(50).I32(60).I32(7).I32(8).Zeros(
            20); // position, its value and 4 bytes
    }
    static std::vector<uint8_t> Joined(int32_t me, int32_t leader, uint32_t extra = 0)
    {
        PacketWriter w(906, true);
        w.Text("Wolves", 41).I32(me).I32(leader).U8(2);
        Member(w, 1, "Hero", PLAYER_ID);
        Member(w, 2, "Friend", PARTY_FRIEND_ID);
        return w.Zeros(extra).Finish();
    }
};

TEST_F(SeparateHandlerPartyTest, JoiningTakesTheWholeListOrNothing)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_FALSE(Dispatch(Joined(1, 1, 5)));
    EXPECT_EQ(0, info->GetPartyMemberCount());
    const struct
    {
        int32_t me;
        int32_t leader;
        uint8_t isLeader;
    } cases[] = {{1, 1, 1}, {1, 2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.leader);
        EXPECT_TRUE(Dispatch(Joined(c.me, c.leader)));
        EXPECT_EQ(2, info->GetPartyMemberCount());
        EXPECT_EQ(c.isLeader, info->IsPartyLeader());
        EXPECT_EQ(1, info->IsInParty());
        EXPECT_STREQ("Wolves", info->GetPartyName());
        EXPECT_EQ(2, info->GetPartyLootOption());
    }
    // The leader changes to the player, and to a member the party lacks.
    EXPECT_TRUE(Dispatch(PacketWriter(919).I32(1).Finish()));
    EXPECT_EQ(1, info->IsPartyLeader());
    EXPECT_TRUE(Dispatch(PacketWriter(919).I32(9).Finish()));
    EXPECT_EQ(1, info->GetPartyLeaderIndex()) << "unchanged";
    // An empty member tail leaves a named party without members.
    EXPECT_TRUE(Dispatch(PacketWriter(906, true).Text("Solo", 41).I32(1).I32(1).U8(0).Finish()));
    EXPECT_EQ(0, info->GetPartyMemberCount());
    EXPECT_STREQ("Solo", info->GetPartyName());
}

TEST_F(SeparateHandlerPartyTest, MembersComeGoAndChangeByIndex)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_TRUE(Dispatch(Joined(1, 1)));
    PacketWriter added(907);
    EXPECT_TRUE(Dispatch(Member(added, 3, std::string(30, 'N'), 0x77).Finish()));
    ASSERT_NE(nullptr, info->FindPartyMember(3));
    EXPECT_EQ(std::string(26, 'N'), info->FindPartyMember(3)->GetName()) << "the name ends at its field";
    EXPECT_EQ(std::string(26, 'N') + " joined", ChatLines().back());

    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        int32_t hp;       // of member 2 afterwards
        int32_t combatLv; // of member 2 afterwards
    } changes[] = {
        {"hp", PacketWriter(927).I32(2).I32(90).I32(210).Finish(), 90, 10},
        {"combat level", PacketWriter(925).I32(2).I32(12).Finish(), 90, 12},
        {"hp of a member the party lacks", PacketWriter(927).I32(8).I32(1).I32(1).Finish(), 90, 12},
        {"state",
         PacketWriter(922).I32(2).U8(1).U8(2).U8(0).Zeros(1).I32(14).I32(6).I32(70).I32(210).Zeros(32).Finish(), 70,
         14},
        {"state of a member the party lacks", PacketWriter(922).I32(8).Zeros(52).Finish(), 70, 14},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(c.hp, info->FindPartyMember(2)->GetHp());
        EXPECT_EQ(c.combatLv, info->FindPartyMember(2)->GetCombatLevel());
    }
    // Connection state with the name bounded by its field.
    EXPECT_TRUE(Dispatch(PacketWriter(917).I32(2).Finish()));
    EXPECT_FALSE(info->FindPartyMember(2)->IsConnected());
    EXPECT_TRUE(Dispatch(PacketWriter(916).I32(2).Id64(0x99).Text(std::string(26, 'F'), 26).Finish()));
    EXPECT_TRUE(info->FindPartyMember(2)->IsConnected());
    EXPECT_EQ(std::string(25, 'F'), info->FindPartyMember(2)->GetName());
    EXPECT_EQ(0x99, info->FindPartyMember(2)->GetObjectId());

    // Another member leaves; then the player's own index ends the party.
    EXPECT_TRUE(Dispatch(PacketWriter(909).I32(3).Finish()));
    EXPECT_EQ(nullptr, info->FindPartyMember(3));
    EXPECT_EQ(std::string(26, 'N') + " left", ChatLines().back());
    EXPECT_TRUE(Dispatch(PacketWriter(915).I32(5).Finish())) << "an index the party lacks";
    EXPECT_EQ(2, info->GetPartyMemberCount());
    UIManager::Get()->OpenWindow(UIID_PARTY_MEMBER_STATE);
    EXPECT_TRUE(Dispatch(PacketWriter(909).I32(1).Finish()));
    EXPECT_EQ(0, info->GetPartyMemberCount());
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_PARTY_MEMBER_STATE));
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerPartyTest, PositionsEffectsAndLoot)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_TRUE(Dispatch(Joined(1, 1)));
    const struct
    {
        float x;
        int32_t whole;
    } positions[] = {{-2.5f, -3}, {-2.0f, -3}, {2.7f, 2}, {0.0f, 0}, {1e30f, 0}};
    for (const auto& p : positions)
    {
        SCOPED_TRACE(p.x);
        EXPECT_TRUE(Dispatch(PacketWriter(930).I32(2).I32(44).F32(p.x).F32(p.x).F32(1.5f).Finish()));
        EXPECT_EQ(p.whole, info->FindPartyMember(2)->GetWord(76));
        EXPECT_EQ(p.whole, info->FindPartyMember(2)->GetWord(80));
        EXPECT_EQ(44, info->FindPartyMember(2)->GetWord(88));
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(Dispatch(PacketWriter(932).I32(2).I32(100 + i).I32(1).I32(2).I32(3).Finish()));
    const SPartyMemberInfo* member = info->FindPartyMember(2);
    EXPECT_EQ(114, member->effects[14].effectId) << "the sixteenth effect is dropped";
    EXPECT_TRUE(Dispatch(PacketWriter(933).I32(2).I32(103).Finish()));
    EXPECT_EQ(0, member->effects[3].effectId);
    EXPECT_TRUE(Dispatch(PacketWriter(932).I32(2).I32(200).I32(0).I32(0).I32(0).Finish()));
    EXPECT_EQ(200, member->effects[3].effectId) << "the freed entry is used again";

    const size_t lines = ChatLines().size();
    EXPECT_TRUE(Dispatch(PacketWriter(934).I32(1).U32(111).Zeros(8).Finish()));
    EXPECT_TRUE(Dispatch(PacketWriter(934).I32(2).U32(4242).Zeros(8).Finish()));
    EXPECT_EQ(lines, ChatLines().size()) << "the player's own loot and an unknown item";
    EXPECT_TRUE(Dispatch(PacketWriter(934).I32(2).U32(111).Zeros(8).Finish()));
    EXPECT_EQ("Friend looted sword", ChatLines().back());
}

TEST_F(SeparateHandlerPartyTest, PartyChatByItsKind)
{
    EXPECT_TRUE(Dispatch(Joined(1, 1)));
    auto say = [](int32_t index, int32_t kind, const std::string& text) {
        PacketWriter w(172, true);
        w.I32(index).I32(5).I32(kind);
        for (char c : text) // no terminator: the text ends at the packet's end
            w.U8(static_cast<uint8_t>(c));
        return w.Finish();
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        size_t balloons;
        size_t lines;
        size_t emotions;
    } cases[] = {
        {"balloon and line", say(2, 0, "hello"), 1, 1, 0}, {"line only", say(2, 1, "hello"), 0, 1, 0},
        {"balloon only", say(2, 2, "hello"), 1, 0, 0},     {"other kind", say(2, 7, "hello"), 0, 0, 0},
        {"emotion", say(2, 0, "/wave now"), 0, 0, 1},      {"a member the party lacks", say(9, 0, "hello"), 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGameWorld::Get()->ClearRecords();
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(c.balloons, Calls("ShowChatBalloon").size());
        EXPECT_EQ(c.lines, ChatLines().size());
        EXPECT_EQ(c.emotions, Calls("SetTalkExpression").size());
    }
    UIManager::Get()->ClearCalls();
    EXPECT_TRUE(Dispatch(say(2, 1, "%s%n")));
    EXPECT_EQ("[Friend] %s%n", ChatLines().back()) << "server text is never a format";
}

} // namespace
