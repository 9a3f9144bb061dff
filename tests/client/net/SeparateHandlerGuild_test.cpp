// Guild packets written by hand: the guild information whole or refused, the master flag,
// members added, connected and leaving (the player's own id ends the guild), the invitation's
// name kept before the answer, texts bounded by their fields, and the guild chat by its kind.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

constexpr uint64_t GUILD_FRIEND_ID = 0x0000000d00000002ull;

class SeparateHandlerGuildTest : public NetTest
{
protected:
    // The texts by message number. The tests compare finished chat lines, so these formats decide
    // what they expect: 97 is the guild chat line, 107 the invitation and 108 a member who
    // connects.
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        return {{97, "<%s> %s"}, {107, "invited to %s"}, {108, "%s is here"}};
    }
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(GUILD_FRIEND_ID, OBJECT_KIND_PC, "Friend"));
    }
    // A member record of 64 bytes: id, name, connected flag, object id, combat level 11, life
    // level 22 and filler. It returns the writer so that calls can be chained.
    static PacketWriter& Member(PacketWriter& w, int32_t id, const std::string& name, uint64_t object, uint8_t on)
    {
        return w.I32(id).Text(name, 26).U8(on).Zeros(1).Id64(object).Zeros(4).I32(11).I32(22).Zeros(12);
    }
    // The player is master when me equals master. Member 2 is the friend; other ids get the
    // player's name and object. The extra bytes stand for a cut member when they are fewer than
    // 64.
    static std::vector<uint8_t> Info(int32_t me, int32_t master, const std::vector<int32_t>& members,
                                     uint32_t extra = 0)
    {
        PacketWriter w(957, true);
        // 60 letters for a field of 51 leave no room for a closing zero, so the reader has to stop
        // at the field's width.
        w.U32(me).Zeros(4).Text(std::string(60, 'G'), 51).Zeros(1).I32(master).I32(5).I32(6).Zeros(5);
        // The 3 is the online count. It is sent on its own and does not follow from the number of
        // members.
        w.Text("notice", 103).U16(2026).U16(12).U16(15).Zeros(10).I32(3).Zeros(4);
        for (int32_t id : members)
            Member(w, id, id == 2 ? "Friend" : "Hero", id == 2 ? GUILD_FRIEND_ID : PLAYER_ID, 1);
        return w.Zeros(extra).Finish();
    }
};

TEST_F(SeparateHandlerGuildTest, GuildInformationWholeOrRefused)
{
    CGameInfo* info = CGameInfo::Get();
    // The cases run on one guild state, so their order matters: the second has to clear the master
    // flag of the first, and the third has to remove the two members before it. In the last, one
    // whole record and 10 bytes follow the head, and not even the whole member is added.
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        bool accepted;
        uint8_t isMaster;
        size_t members;
    } cases[] = {
        {"master with two members", Info(1, 1, {1, 2}), true, 1, 2},
        {"member", Info(1, 2, {1, 2}), true, 0, 2},
        {"no members", Info(1, 1, {}), true, 1, 0},
        {"a cut member", Info(1, 1, {1}, 10), false, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.accepted, Dispatch(c.packet));
        EXPECT_EQ(c.isMaster, info->GetGuildInfo()->isMaster);
        EXPECT_EQ(std::string(51, 'G'), info->GetGuildInfo()->guildName) << "the name ends at its field";
        EXPECT_EQ("notice", info->GetGuildInfo()->notice);
        EXPECT_EQ(3, info->GetGuildInfo()->membersOnline);
        EXPECT_EQ(c.members, size_t(info->GetGuildMember(1) != nullptr) + size_t(info->GetGuildMember(2) != nullptr));
    }
}

TEST_F(SeparateHandlerGuildTest, MembersNoticeInvitationAndNamePlates)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_TRUE(Dispatch(Info(1, 1, {1, 2})));
    // The writer needs a name because Member() takes a non-const reference, which a temporary
    // cannot bind to.
    PacketWriter added(958);
    EXPECT_TRUE(Dispatch(Member(added, 3, "Third", 0x66, 0).Zeros(8).Finish()));
    ASSERT_NE(nullptr, info->GetGuildMember(3));
    // The two levels differ so that a reader that swaps them is noticed: combat comes first in the
    // record, life second.
    EXPECT_EQ(22, info->GetGuildMember(3)->lifeLevel);
    EXPECT_EQ(11, info->GetGuildMember(3)->combatLevel);

    // The packet gives the member and the new online count. The count goes from 3 to 9, not to 4
    // as adding one would give.
    EXPECT_TRUE(Dispatch(PacketWriter(966).I32(3).I32(9).Zeros(4).Finish()));
    EXPECT_EQ(1, info->GetGuildMember(3)->connected);
    EXPECT_EQ(9, info->GetGuildInfo()->membersOnline) << "the count as the server gives it";
    EXPECT_EQ("Third is here", ChatLines().back());
    // Id 8 is not in the guild, so the count of 1 sent with it is not taken over.
    EXPECT_TRUE(Dispatch(PacketWriter(967).I32(8).I32(1).Zeros(4).Finish()));
    EXPECT_EQ(9, info->GetGuildInfo()->membersOnline) << "an unknown member changes nothing";
    EXPECT_TRUE(Dispatch(PacketWriter(975).I32(3).I32(40).Finish()));
    EXPECT_EQ(40, info->GetGuildMember(3)->combatLevel);

    // The notice fills all 101 bytes without a closing zero.
    EXPECT_TRUE(Dispatch(PacketWriter(969).Text(std::string(101, 'n'), 101).Finish()));
    EXPECT_EQ(std::string(101, 'n'), info->GetGuildInfo()->notice);
    EXPECT_TRUE(Dispatch(PacketWriter(977).Text("Knights", 51).Id64(GUILD_FRIEND_ID).Finish()));
    EXPECT_EQ("Knights", CGameWorld::Get()->FindGameObject(GUILD_FRIEND_ID)->guildName);

    // Another member's id removes that member only. The next packet has id 1, which Info() gave as
    // the player's own, and drops the remaining members as well.
    EXPECT_TRUE(Dispatch(PacketWriter(960).I32(3).Zeros(8).Finish()));
    EXPECT_EQ(nullptr, info->GetGuildMember(3));
    EXPECT_TRUE(Dispatch(PacketWriter(960).I32(1).Zeros(8).Finish()));
    EXPECT_EQ(nullptr, info->GetGuildMember(2)) << "the player's own id ends the guild";
    EXPECT_EQ(0, info->GetGuildInfo()->inGuild);

    EXPECT_TRUE(Dispatch(PacketWriter(962).Text("Boss", 26).Text("Rangers", 51).Finish()));
    EXPECT_STREQ("Rangers", info->GetGuildName()) << "kept before the answer";
    EXPECT_EQ("invited to Rangers", ChatLines().back());
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerGuildTest, GuildChatByItsKind)
{
    EXPECT_TRUE(Dispatch(Info(1, 1, {1, 2})));
    // The text is written without a length or a zero; it ends where the packet ends.
    auto say = [](int32_t member, int32_t kind, const std::string& text) {
        PacketWriter w(173, true);
        w.I32(member).I32(5).I32(kind);
        for (char c : text)
            w.U8(static_cast<uint8_t>(c));
        return w.Finish();
    };
    // Kind 0 shows both, 1 the line alone and 2 the balloon alone. An unknown member shows
    // nothing, but the packet is still accepted.
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        size_t balloons;
        size_t lines;
    } cases[] = {
        {"balloon and line", say(2, 0, "hi"), 1, 1},
        {"line", say(2, 1, "hi"), 0, 1},
        {"balloon", say(2, 2, "hi"), 1, 0},
        {"a member the guild lacks", say(7, 0, "hi"), 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGameWorld::Get()->ClearRecords();
        // The counts below are absolute, so the calls of the case before have to go first.
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(c.balloons, Calls("ShowChatBalloon").size());
        EXPECT_EQ(c.lines, ChatLines().size());
    }
    UIManager::Get()->ClearCalls();
    // The text is put into the format as an argument. If it were used as a format itself, its %x
    // would be replaced instead of shown.
    EXPECT_TRUE(Dispatch(say(2, 1, "%x")));
    EXPECT_EQ("<Friend> %x", ChatLines().back());
}

} // namespace
