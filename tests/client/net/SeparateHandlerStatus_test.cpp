// Status packets written by hand: values of the player go to its status and windows, values
// of others to the per-object status or nowhere; experience lines and level-up stats.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

constexpr uint64_t STATUS_OTHER_ID = 0x0000000500000009ull;

class StatusTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(STATUS_OTHER_ID, OBJECT_KIND_MONSTER, "m"));
        SObjectStatus status;
        status.hp = 10;
        status.maxHp = 100;
        CGameInfo::Get()->SetObjectStatus(static_cast<int64_t>(STATUS_OTHER_ID), status);
        CGameInfo::Get()->GetPcStatus()->maxHp = 1000;
        CGameInfo::Get()->GetPcStatus()->hp = 500;
    }
    int32_t OtherHp() { return CGameInfo::Get()->FindObjectStatus(static_cast<int64_t>(STATUS_OTHER_ID))->hp; }
};

TEST_F(StatusTest, HpOfThePlayerIsReplacedAndOfOthersSetOrRecovered)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_TRUE(Dispatch(PacketWriter(464).Id64(PLAYER_ID).U32(420).I32(-80).Id64(STATUS_OTHER_ID).Finish()));
    EXPECT_EQ(420, info->GetPcStatus()->hp);
    EXPECT_TRUE(UiCalled("SendEvent", UIID_STATE, EVENT_REFRESH_HP));
    EXPECT_TRUE(UiCalled("SendEvent", UIID_EQUIP, EVENT_REFRESH_HP));
    EXPECT_EQ(1u, Calls("ShowHpChange").size()); // the hp-change display runs for the player too
    EXPECT_TRUE(Dispatch(PacketWriter(464).Id64(STATUS_OTHER_ID).U32(40).I32(-5).Id64(PLAYER_ID).Finish()));
    EXPECT_EQ(40, OtherHp());
    EXPECT_EQ(2u, Calls("ShowHpChange").size());
    // Natural recovery of another object adds.
    EXPECT_TRUE(Dispatch(PacketWriter(455).Id64(STATUS_OTHER_ID).U16(999).U16(30).Finish()));
    EXPECT_EQ(70, OtherHp());
    EXPECT_TRUE(Dispatch(PacketWriter(455).Id64(PLAYER_ID).U16(600).U16(30).Finish()));
    EXPECT_EQ(600, info->GetPcStatus()->hp);
}

TEST_F(StatusTest, StatsAndRatesApplyToThePlayerOnly)
{
    CGameInfo* info = CGameInfo::Get();
    const size_t consoleBefore = GetConsoleHistory().size();
    EXPECT_TRUE(Dispatch(PacketWriter(470).Id64(STATUS_OTHER_ID).U32(55).Zeros(4).I32(5).Finish()));
    EXPECT_EQ(consoleBefore, GetConsoleHistory().size()) << "not even the console line";
    EXPECT_TRUE(Dispatch(PacketWriter(470).Id64(PLAYER_ID).U32(55).Zeros(4).I32(5).Finish()));
    EXPECT_EQ(55, info->GetPcStatus()->str);
    EXPECT_EQ("sc_changed_str 55 5", GetConsoleHistory().back());
    EXPECT_TRUE(Dispatch(PacketWriter(482).Id64(PLAYER_ID).U32(70).Zeros(4).I32(2).Finish()));
    EXPECT_TRUE(UiCalled("SendEvent", UIID_EQUIP, EVENT_REFRESH_ATTRIBUTES));

    // A combat level-up of the player stores the six stats first.
    EXPECT_TRUE(
        Dispatch(PacketWriter(461).Id64(PLAYER_ID).U8(12).U32(0).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).Finish()));
    EXPECT_EQ(1, info->GetPcStatus()->str);
    EXPECT_EQ(2, info->GetPcStatus()->agi);
    EXPECT_EQ(3, info->GetPcStatus()->vit);
    EXPECT_EQ(4, info->GetPcStatus()->intel);
    EXPECT_EQ(5, info->GetPcStatus()->dex);
    EXPECT_EQ(6, info->GetPcStatus()->spi);
    EXPECT_EQ(12, info->GetPcStatus()->combatLevel);

    // The player's own basic status is ignored; another object's is kept.
    EXPECT_TRUE(Dispatch(PacketWriter(451).Id64(PLAYER_ID).Zeros(20).Finish()));
    EXPECT_EQ(nullptr, info->FindObjectBasicStatus(static_cast<int64_t>(PLAYER_ID)));
    EXPECT_TRUE(Dispatch(PacketWriter(451).Id64(STATUS_OTHER_ID).Zeros(20).Finish()));
    EXPECT_NE(nullptr, info->FindObjectBasicStatus(static_cast<int64_t>(STATUS_OTHER_ID)));
}

TEST_F(StatusTest, ExperienceLinesNameTheAmountOrSayNothingWasGained)
{
    const struct
    {
        uint16_t id;
        uint32_t gained;
        std::string line;
    } cases[] = {{459, 0, "text 129"}, {459, 25, "text 94"}, {462, 0, "text 129"}, {462, 7, "text 94"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.gained);
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Dispatch(PacketWriter(c.id).U32(300).U32(c.gained).Finish()));
        ASSERT_EQ(1u, ChatLines().size());
        EXPECT_EQ(c.line, ChatLines()[0]);
    }
}

} // namespace
