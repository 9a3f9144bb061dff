// Mail, server-time, mission-zone and player-status packets written by hand: the post list
// keeps whole headers, a post's body ends at its zero or the packet's end, attachments taken by
// index, results and rates of the player only.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

class SeparateHandlerMailTest : public NetTest
{
protected:
    // A post with one attachment, two of type 111 in place 0, and ten empty places marked by type
    // -1. The body is added as given, without a closing zero, so a test decides how it ends.
    static std::vector<uint8_t> Post(int32_t number, const std::vector<uint8_t>& body)
    {
        PacketWriter w(116, true);
        w.I32(number).Text("Sender", 26).Text(std::string(60, 'T'), 51);
        // The packet always has 11 places of 324 bytes, empty ones included; the body starts right
        // after the last.
        for (int i = 0; i < 11; ++i)
            w.I32(i == 0 ? 111 : -1).I32(i == 0 ? 2 : 0).Zeros(316);
        return w.Bytes(body).Finish();
    }
};

TEST_F(SeparateHandlerMailTest, APostKeepsItsAttachmentsDurabilityGradeAndOptions)
{
    PacketWriter w(116, true);
    // The filled place has eleven 4-byte values and 280 zeros, 324 bytes like an empty place with
    // 4 + 4 + 316. The places after it therefore keep their offsets.
    w.I32(9).Text("Sender", 26).Text("gift", 51);
    // Place 3: type 901, 1 of it, durability 39 of 250, grade 4, then its option block (two
    // options, the rest zero) and the four bytes after it.
    for (int i = 0; i < 11; ++i)
        if (i == 3)
            w.I32(901).I32(1).I32(39).I32(250).I32(4).I32(7).I32(15).I32(2).I32(8).I32(-3).I32(1).Zeros(280);
        else
            w.I32(-1).I32(0).Zeros(316);
    EXPECT_TRUE(Dispatch(w.Finish()));
    // With at() a missing place throws and fails the test instead of reading past the end.
    const SPostAttachment& a = CGameInfo::Get()->GetPostDetail().attachments.at(3);
    EXPECT_EQ((std::vector<int32_t>{a.typeId, a.count, a.durability, a.maxDurability, a.enhanceGrade}),
              (std::vector<int32_t>{901, 1, 39, 250, 4}));
    // An option is three 4-byte values, so the second id, 8, lies 12 bytes after the first, 7. The
    // third id has to be 0, because only two options were written.
    EXPECT_EQ((std::vector<int32_t>{a.options.options[0].optionId, a.options.options[0].value,
                                    a.options.options[0].third, a.options.options[1].optionId,
                                    a.options.options[1].value, a.options.options[2].optionId}),
              (std::vector<int32_t>{7, 15, 2, 8, -3, 0}));
}

TEST_F(SeparateHandlerMailTest, PostListAndPosts)
{
    CGameInfo* info = CGameInfo::Get();
    PacketWriter list(114, true);
    list.U8(0);
    // A header takes 88 bytes: sender 26, title 54, number 4, a flag and three filler bytes. The
    // 20 zeros added below are too few for a third.
    for (int32_t number : {7, 8})
        list.Text("Sender", 26).Text(std::string(60, 't'), 54).I32(number).U8(1).Zeros(3);
    EXPECT_TRUE(Dispatch(list.Zeros(20).Finish())); // a cut third header
    ASSERT_EQ(2u, info->GetPosts().size());
    EXPECT_EQ(std::string(54, 't'), info->GetPosts()[0].subject) << "the title ends at its field";
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_POST));

    // Text after the zero is ignored, so the x must not appear. Without a zero the packet's length
    // ends the text, and an empty body gives an empty text.
    const struct
    {
        const char* what;
        std::vector<uint8_t> body;
        std::string text;
    } bodies[] = {
        {"body with its zero", {'h', 'i', 0, 'x'}, "hi"},
        {"body without its zero", {'a', 'b', 'c'}, "abc"},
        {"no body", {}, ""},
    };
    for (const auto& b : bodies)
    {
        SCOPED_TRACE(b.what);
        EXPECT_TRUE(Dispatch(Post(7, b.body)));
        EXPECT_EQ(b.text, info->GetPostDetail().text);
        EXPECT_EQ(std::string(51, 'T'), info->GetPostDetail().subject);
        // The post is found in the list by its number, and opening it clears its unread mark.
        EXPECT_EQ(0, info->FindPost(7)->unread);
        EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_POST_DETAIL));
    }
    EXPECT_EQ(111, info->GetPostDetail().attachments[0].typeId);
    // Taking an attachment sets its place to -1 and does not remove the place, so the indexes of
    // the others stay valid.
    EXPECT_TRUE(Dispatch(PacketWriter(118).I32(0).Finish()));
    EXPECT_EQ(-1, info->GetPostDetail().attachments[0].typeId);
    // Index 11 is one past the last place, 10. The packet is accepted and the list keeps its 11
    // places.
    EXPECT_TRUE(Dispatch(PacketWriter(118).I32(11).Finish()));
    EXPECT_EQ(11u, info->GetPostDetail().attachments.size());
    EXPECT_TRUE(Dispatch(PacketWriter(120).I32(7).Finish()));
    EXPECT_EQ(nullptr, info->FindPost(7));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_POST_DETAIL));

    // Opened by hand, since both results need an open window: 0 leaves it open and 1 closes it.
    UIManager::Get()->OpenWindow(UIID_SEND_POST);
    EXPECT_TRUE(Dispatch(PacketWriter(122).U8(0).Finish()));
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_SEND_POST));
    EXPECT_TRUE(Dispatch(PacketWriter(122).U8(1).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_SEND_POST));
    EXPECT_TRUE(Dispatch(PacketWriter(113).I32(4).Finish()));
    // The count is the one sent, 4, although the list holds only post 8 by now.
    EXPECT_EQ(4, info->GetUnreadPostCount());
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerMailTest, TimeZoneQueueBreathAndRates)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_TRUE(Dispatch(PacketWriter(112).U8(13).U8(30).U8(15).Finish()));
    // 13:30:15 is 46800 + 1800 + 15 = 48615 seconds since midnight.
    EXPECT_EQ(13 * 3600 + 30 * 60 + 15, info->GetServerClock()->GetSeconds());
    EXPECT_TRUE(Dispatch(PacketWriter(108).I32(12).Zeros(12).Finish()));
    EXPECT_EQ(12, info->GetMissionZoneTicket());
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_MISSIN_ZONE_TICKETING));
    EXPECT_TRUE(Dispatch(PacketWriter(123).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_MISSIN_ZONE_TICKETING));
    EXPECT_TRUE(Dispatch(PacketWriter(504).I32(1).I32(2).I32(3).Finish()));
    EXPECT_EQ(3, info->GetBreathInfo()->limit);
    EXPECT_EQ(0, info->GetBreathInfo()->ended);
    EXPECT_TRUE(Dispatch(PacketWriter(505).Finish()));
    EXPECT_EQ(1, info->GetBreathInfo()->ended);

    // The other object has to come first: its packets must leave the rates at 0, which could not
    // be seen once the player's 1.5 is set.
    const struct
    {
        uint64_t object;
        float applied;
    } rates[] = {{0x0000000e00000001ull, 0.0f}, {PLAYER_ID, 1.5f}};
    for (const auto& r : rates)
    {
        SCOPED_TRACE(r.applied);
        // Each of the three packets sets a different rate. The first float is the one applied; the
        // 0.5 after it must not show up.
        for (uint16_t id : {506, 507, 508})
            EXPECT_TRUE(Dispatch(PacketWriter(id).Id64(r.object).F32(1.5f).Zeros(4).F32(0.5f).Finish()));
        EXPECT_EQ(r.applied, info->GetPcStatus()->collectSucessRate);
        EXPECT_EQ(r.applied, info->GetPcStatus()->collectionIncreaseRate);
        EXPECT_EQ(r.applied, info->GetPcStatus()->makeTimeDecreaseAmount);
    }
    EXPECT_TRUE(Dispatch(PacketWriter(503).F32(1.25f).Finish()));
    EXPECT_EQ(1.25f, info->GetPcStatus()->velocities);
    // 502 replaces the whole speed block: the ratio, then five pairs of a speed and a word.
    PacketWriter speeds(502);
    // Each pair gets its own values, 10 to 14 with 0 to -4, so a pair read from a wrong offset
    // does not match.
    speeds.F32(0.75f);
    for (int i = 0; i < 5; ++i)
        speeds.F32(10.0f + i).I32(-i);
    // Remembered because 502 may write the speed block only; the fields on either side of it have
    // to keep their values.
    const int32_t hpBefore = info->GetPcStatus()->hp;
    EXPECT_TRUE(Dispatch(speeds.Finish()));
    EXPECT_EQ(0.75f, info->GetPcStatus()->velocities);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(10.0f + i, info->GetPcStatus()->pairs[i].value) << i;
        EXPECT_EQ(-i, info->GetPcStatus()->pairs[i].extra) << i;
    }
    EXPECT_EQ(hpBefore, info->GetPcStatus()->hp);
    EXPECT_EQ(1.5f, info->GetPcStatus()->collectSucessRate) << "the rates after the block stay";
    // Opened by hand so that the check after 405 shows a window that was really closed.
    UIManager::Get()->OpenWindow(UIID_BOARD);
    EXPECT_TRUE(Dispatch(PacketWriter(405).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_BOARD));
    EXPECT_EQ(0u, Refused());
}

} // namespace
