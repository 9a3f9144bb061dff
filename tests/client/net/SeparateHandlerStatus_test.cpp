// Status packets written by hand: values of the player go to its status and windows, values
// of others to the per-object status or nowhere; experience lines and level-up stats.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace
{

// A monster's id, distinct from the player's, so each handler's choice between the two can be
// seen. The top bit is clear, so the casts to int64_t keep the value positive.
constexpr uint64_t STATUS_OTHER_ID = 0x0000000500000009ull;

// Gives the player and one monster clearly different values before each test: 500 of 1000 hp for
// the player, 10 of 100 for the monster. A value written to the wrong one of them then shows up in
// the checks.
class StatusTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on without
        // the monster.
        ASSERT_TRUE(CGameWorld::Get()->AddObject(STATUS_OTHER_ID, OBJECT_KIND_MONSTER, "m"));
        SObjectStatus status;
        status.hp = 10;
        status.maxHp = 100;
        // The tests reach this status through a lookup whose result they use directly, so the
        // entry has to exist before any packet is sent.
        CGameInfo::Get()->SetObjectStatus(static_cast<int64_t>(STATUS_OTHER_ID), status);
        CGameInfo::Get()->GetPcStatus()->maxHp = 1000;
        CGameInfo::Get()->GetPcStatus()->hp = 500;
    }
    // Looks the status up afresh on every call, so it reads what the last packet left. It
    // dereferences the result and thus depends on the entry made in SetUp.
    int32_t OtherHp() { return CGameInfo::Get()->FindObjectStatus(static_cast<int64_t>(STATUS_OTHER_ID))->hp; }
};

TEST_F(StatusTest, HpOfThePlayerIsReplacedAndOfOthersSetOrRecovered)
{
    CGameInfo* info = CGameInfo::Get();
    // After the receiving object's id come the new hp, the change and the id of the other side.
    // The numbers agree here: 500 - 80 = 420.
    EXPECT_TRUE(Dispatch(PacketWriter(464).Id64(PLAYER_ID).U32(420).I32(-80).Id64(STATUS_OTHER_ID).Finish()));
    EXPECT_EQ(420, info->GetPcStatus()->hp);
    EXPECT_TRUE(UiCalled("SendEvent", UIID_STATE, EVENT_REFRESH_HP));
    EXPECT_TRUE(UiCalled("SendEvent", UIID_EQUIP, EVENT_REFRESH_HP));
    EXPECT_EQ(1u, Calls("ShowNumberBetween").size()); // the hp-change display runs for the player too
    EXPECT_TRUE(Dispatch(PacketWriter(464).Id64(STATUS_OTHER_ID).U32(40).I32(-5).Id64(PLAYER_ID).Finish()));
    // The monster had 10 hp. Adding the change of -5 would give 5, so 40 shows that the value
    // field is stored as it stands.
    EXPECT_EQ(40, OtherHp());
    // Recorded calls are not cleared in between, so the count covers both packets.
    EXPECT_EQ(2u, Calls("ShowNumberBetween").size());
    // Natural recovery of another object adds.
    EXPECT_TRUE(Dispatch(PacketWriter(455).Id64(STATUS_OTHER_ID).U16(999).U16(30).Finish()));
    // 40 from the packet before plus 30 gives 70. The 999 in the first field is not taken for
    // another object.
    EXPECT_EQ(70, OtherHp());
    // For the player the first field replaces the hp and the second is not added: the result is
    // 600, not 420 + 30 = 450 and not 630.
    EXPECT_TRUE(Dispatch(PacketWriter(455).Id64(PLAYER_ID).U16(600).U16(30).Finish()));
    EXPECT_EQ(600, info->GetPcStatus()->hp);
}

TEST_F(StatusTest, StatsAndRatesApplyToThePlayerOnly)
{
    CGameInfo* info = CGameInfo::Get();
    // The size is taken first because the history may already hold lines; only growth caused by
    // the next packet matters.
    const size_t consoleBefore = GetConsoleHistory().size();
    EXPECT_TRUE(Dispatch(PacketWriter(470).Id64(STATUS_OTHER_ID).U32(55).Zeros(4).I32(5).Finish()));
    EXPECT_EQ(consoleBefore, GetConsoleHistory().size()) << "not even the console line";
    EXPECT_TRUE(Dispatch(PacketWriter(470).Id64(PLAYER_ID).U32(55).Zeros(4).I32(5).Finish()));
    EXPECT_EQ(55, info->GetPcStatus()->str);
    // The line shows the new value and then the change, both taken from the packet.
    EXPECT_EQ("sc_changed_str 55 5", GetConsoleHistory().back());
    EXPECT_TRUE(Dispatch(PacketWriter(482).Id64(PLAYER_ID).U32(70).Zeros(4).I32(2).Finish()));
    EXPECT_TRUE(UiCalled("SendEvent", UIID_EQUIP, EVENT_REFRESH_ATTRIBUTES));

    // A combat level-up of the player stores the six stats first.
    EXPECT_TRUE(
        Dispatch(PacketWriter(461).Id64(PLAYER_ID).U8(12).U32(0).U16(1).U16(2).U16(3).U16(4).U16(5).U16(6).Finish()));
    // Strength was 55 from the earlier packet and is overwritten with 1. Six different numbers are
    // sent so that two swapped fields would fail; the order in the packet is the order of these
    // checks.
    EXPECT_EQ(1, info->GetPcStatus()->str);
    EXPECT_EQ(2, info->GetPcStatus()->agi);
    EXPECT_EQ(3, info->GetPcStatus()->vit);
    EXPECT_EQ(4, info->GetPcStatus()->intel);
    EXPECT_EQ(5, info->GetPcStatus()->dex);
    EXPECT_EQ(6, info->GetPcStatus()->spi);
    EXPECT_EQ(12, info->GetPcStatus()->combatLevel);

    // The player's own basic status is ignored; another object's is kept.
    EXPECT_TRUE(Dispatch(PacketWriter(451).Id64(PLAYER_ID).Zeros(20).Finish()));
    // A null lookup shows that no entry was made for the player at all, not merely one filled with
    // zeros.
    EXPECT_EQ(nullptr, info->FindObjectBasicStatus(static_cast<int64_t>(PLAYER_ID)));
    EXPECT_TRUE(Dispatch(PacketWriter(451).Id64(STATUS_OTHER_ID).Zeros(20).Finish()));
    EXPECT_NE(nullptr, info->FindObjectBasicStatus(static_cast<int64_t>(STATUS_OTHER_ID)));
}

// A rate's console line prints its whole parts; a damaged packet's rate past the int range, or
// no number, prints within it.
TEST_F(StatusTest, RateLinesPrintWholePartsHeldToTheIntRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        // 12.7 prints as 12 and -3.9 as -3: the fraction is dropped towards zero. Rounding down
        // would print -4.
        float value;
        // 2147483648.0f is one above the largest int and is held to 2147483647, while
        // -2147483648.0f is exactly the smallest int and stays. The limit has to come before the
        // conversion, because converting a float outside the int range is undefined in C++.
        // Not-a-number prints as 0.
        float change;
        const char* console;
    } cases[] = {
        {12.7f, -3.9f, "sc_changed_block 12 -3"},
        {-7.87199e+31f, 1e30f, "sc_changed_block -2147483648 2147483647"},
        {std::numeric_limits<float>::quiet_NaN(), 2147483648.0f, "sc_changed_block 0 2147483647"},
        {-inf, -2147483648.0f, "sc_changed_block -2147483648 -2147483648"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.console);
        EXPECT_TRUE(Dispatch(PacketWriter(487).Id64(PLAYER_ID).F32(c.value).Zeros(4).F32(c.change).Finish()));
        // Stops before back() is called on an empty history, which would be undefined.
        ASSERT_FALSE(GetConsoleHistory().empty());
        EXPECT_EQ(c.console, GetConsoleHistory().back());
    }
}

TEST_F(StatusTest, ExperienceLinesNameTheAmountOrSayNothingWasGained)
{
    // Both ids follow the same rule: a gain of 0 picks text 129, a gain above 0 picks text 94.
    const struct
    {
        uint16_t id;
        uint32_t gained;
        std::string line;
    } cases[] = {{459, 0, "text 129"}, {459, 25, "text 94"}, {462, 0, "text 129"}, {462, 7, "text 94"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.gained);
        // Each pass expects exactly one chat line, so what the previous case recorded has to go
        // first.
        UIManager::Get()->ClearCalls();
        // The first number stays at 300 in every case, so the choice of line can only come from
        // the second one, the gain.
        EXPECT_TRUE(Dispatch(PacketWriter(c.id).U32(300).U32(c.gained).Finish()));
        ASSERT_EQ(1u, ChatLines().size());
        EXPECT_EQ(c.line, ChatLines()[0]);
    }
}

TEST_F(StatusTest, ManaLifePointsMaximaAndTheStreamReachTheirPlace)
{
    CGameInfo* info = CGameInfo::Get();
    SPcStatus* pc = info->GetPcStatus();
    // The maxima are put above the values sent below, 321 and 42 for mp and 77 for lp, so no case
    // goes over its limit.
    pc->maxMp = 1000;
    pc->maxLp = 1000;
    info->FindObjectStatus(static_cast<int64_t>(STATUS_OTHER_ID))->maxMp = 100;
    const struct
    {
        const char* name;
        std::vector<uint8_t> packet;
        // The table is built before any packet is dispatched, so it holds functions that read the
        // value afterwards. A plain number stored here would be the old one.
        std::function<int64_t()> read;
        int64_t value;
        // -1 means that the case checks no window event; it does not claim that none was sent.
        int32_t window;
        int32_t event;
        // Lines about the player start with "MY", those about others do not. The lines for the
        // maxima end in a space, which belongs to the exact comparison.
        const char* console;
    } cases[] = {
        {"mp of the player", PacketWriter(465).Id64(PLAYER_ID).U32(321).I32(-4).Finish(), [pc] { return pc->mp; }, 321,
         -1, -1, "MYsc_changed_mp 321"},
        {"mp of another object", PacketWriter(465).Id64(STATUS_OTHER_ID).U32(42).I32(-4).Finish(),
         [] { return CGameInfo::Get()->FindObjectStatus(static_cast<int64_t>(STATUS_OTHER_ID))->mp; }, 42, -1, -1,
         "sc_changed_mp 42"},
        {"lp of the player", PacketWriter(466).Id64(PLAYER_ID).U32(77).I32(3).Finish(), [pc] { return pc->lp; }, 77, -1,
         -1, "MYsc_changed_lp 77"},
        {"lp of another object only prints", PacketWriter(466).Id64(STATUS_OTHER_ID).U32(78).I32(3).Finish(),
         [pc] { return pc->lp; }, 77, -1, -1, "sc_changed_lp 78"},
        {"max hp of the player", PacketWriter(467).Id64(PLAYER_ID).U32(2000).Zeros(4).I32(5).Finish(),
         [pc] { return pc->maxHp; }, 2000, UIID_STATE, EVENT_REFRESH_HP, "MYsc_changed_mhp 2000 5 "},
        {"max mp of the player", PacketWriter(468).Id64(PLAYER_ID).U32(1500).Zeros(4).I32(6).Finish(),
         [pc] { return pc->maxMp; }, 1500, UIID_STATE, EVENT_REFRESH_MP, "MYsc_changed_mmp 1500 6 "},
        {"max lp of the player", PacketWriter(469).Id64(PLAYER_ID).U32(900).Zeros(4).I32(7).Finish(),
         [pc] { return pc->maxLp; }, 900, UIID_EQUIP, EVENT_REFRESH_LP, "MYsc_changed_mlp 900 7 "},
        {"max hp of another object only prints",
         PacketWriter(467).Id64(STATUS_OTHER_ID).U32(5).Zeros(4).I32(1).Finish(), [pc] { return pc->maxHp; }, 2000, -1,
         -1, "sc_changed_mhp 5 1 "},
        {"the stream gauge", PacketWriter(463).Zeros(8).U32(64).Zeros(4).Finish(), [pc] { return pc->stream; }, 64,
         UIID_STATE, EVENT_REFRESH_STREAM, "스트림게이지 64"},
    };
    // The order of the cases matters. The two that only print for another object expect the
    // player's value from an earlier case to be still there: lp 77 and max hp 2000. Moving them up
    // would break these expectations.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(c.value, c.read());
        if (c.window != -1)
        {
            EXPECT_TRUE(UiCalled("SendEvent", c.window, c.event));
        }
        ASSERT_FALSE(GetConsoleHistory().empty());
        EXPECT_EQ(c.console, GetConsoleHistory().back());
    }
}

TEST_F(StatusTest, LifeStatPointsAreStoredAndTheirPlannedChangesCleared)
{
    CGameInfo* info = CGameInfo::Get();
    uint8_t* plan = info->GetLifeStatus()->bytes;
    // Filled with a value other than 0, so that cleared bytes can be told from untouched ones.
    std::fill(plan, plan + SStatusPointPlan::BYTE_SIZE, uint8_t(0xAB));
    // The third and fifth numbers, 13 and 15, go to CGameInfo itself; the other three go to the
    // player's status.
    EXPECT_TRUE(Dispatch(PacketWriter(489).U16(11).U16(12).U16(13).U16(14).U16(15).Finish()));
    const SPcStatus* pc = info->GetPcStatus();
    EXPECT_EQ(11, pc->idea);
    EXPECT_EQ(12, pc->sense);
    EXPECT_EQ(14, pc->craft);
    EXPECT_EQ(13, info->GetLifeStat336());
    EXPECT_EQ(15, info->GetLifeStat332());
    // Exactly the eight bytes 10 to 17 become 0. Bytes 9 and 18 must still hold 0xAB, which
    // catches a clear that starts early or runs too far.
    for (size_t i = 0; i < SStatusPointPlan::BYTE_SIZE; ++i)
        EXPECT_EQ(i >= 10 && i < 18 ? 0 : 0xAB, plan[i]) << "byte " << i;
    EXPECT_TRUE(UiCalled("SendEvent", UIID_EQUIP, EVENT_SELECT_REFRESH));
}

// The basic status of the target asked for fills the target windows and ends the request; the
// selected object's window is refreshed; another object's status refreshes neither.
TEST_F(StatusTest, BasicStatusRefreshesTheRequestedTargetAndTheSelectedObject)
{
    const int64_t other = static_cast<int64_t>(STATUS_OTHER_ID);
    const struct
    {
        const char* name;
        // -1 stands for no request and, in the next field, for no selection. The last case uses
        // 0x77, an id that matches neither, so its request must survive the packet.
        int64_t requested;
        int64_t selected;
        bool targetRefreshed;
        bool selectedRefreshed;
    } cases[] = {
        {"requested and selected", other, other, true, true},
        {"requested only", other, -1, true, false},
        {"selected only", -1, other, false, true},
        {"another object", 0x77, 0x77, false, false},
    };
    CGameInfo* info = CGameInfo::Get();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UIManager::Get()->ClearCalls();
        // Set again on each pass, because a status that answers the request resets it to -1.
        info->SetRequestedTargetId(c.requested);
        info->SetSelectedObjectId(c.selected);
        EXPECT_TRUE(Dispatch(PacketWriter(451).Id64(STATUS_OTHER_ID).Zeros(20).Finish()));
        EXPECT_EQ(c.targetRefreshed, UiCalled("SendEvent", UIID_TARGET, EVENT_SELECT_REFRESH));
        EXPECT_EQ(c.targetRefreshed, UiCalled("SendEvent", UIID_TARGET, EVENT_REFRESH_HP));
        EXPECT_EQ(c.targetRefreshed, UiCalled("SendEvent", UIID_TARGET, EVENT_REFRESH_MP));
        EXPECT_EQ(c.targetRefreshed, UiCalled("SendEvent", UIID_COLLECT_TARGET, EVENT_SELECT_REFRESH));
        // An answered request is reset to -1, so a later status of the same object would not fill
        // the target windows again. A request for someone else stays pending.
        EXPECT_EQ(c.targetRefreshed ? -1 : c.requested, *info->GetRequestedTargetId());
        EXPECT_EQ(c.selectedRefreshed, UiCalled("SendEvent", 8, EVENT_REFRESH));
    }
    // The player's own status refreshes nothing, even as the requested target.
    UIManager::Get()->ClearCalls();
    info->SetRequestedTargetId(static_cast<int64_t>(PLAYER_ID));
    EXPECT_TRUE(Dispatch(PacketWriter(451).Id64(PLAYER_ID).Zeros(20).Finish()));
    EXPECT_FALSE(UiCalled("SendEvent", UIID_TARGET));
    // The request is still pending: the player's packet is dropped before the step that would
    // reset it.
    EXPECT_EQ(static_cast<int64_t>(PLAYER_ID), *info->GetRequestedTargetId());
}

} // namespace
