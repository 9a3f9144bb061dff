// Item-making and material-processing packets written by hand from their offsets: the making
// information, the cast of the player and of others, every result kind, the processing list and
// its expected results with unknown item types skipped.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"

namespace
{

constexpr uint64_t MAKING_OTHER = 0x0000000900000004ull;

class SeparateHandlerMakingTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(MAKING_OTHER, OBJECT_KIND_PC, "Bren"));
        CGameInfo::Get()->GetPcStatus()->maxLp = 1000;
    }
    static std::vector<uint8_t> Report(int32_t skill, uint32_t itemTypeId)
    {
        PacketWriter w(553);
        w.I32(skill).I32(80).Zeros(4).I32(3000).U16(25).U32(itemTypeId).I32(1).I32(100).I32(200);
        return w.Zeros(652 - w.Size()).Finish();
    }
    static std::vector<uint8_t> Casting(uint16_t id, uint64_t maker, int32_t time, uint8_t repeat)
    {
        PacketWriter w(id);
        w.Id64(maker).I32(200100).I32(time);
        if (id == 555)
            w.U8(repeat);
        return w.Finish();
    }
    static std::vector<uint8_t> Finish(uint16_t id, uint8_t result, uint64_t maker, uint16_t lp, int32_t remaining)
    {
        PacketWriter w(id);
        w.U8(result).Id64(maker).Zeros(2).U16(lp);
        if (id == 556)
            w.I32(remaining);
        return w.Finish();
    }
    static std::vector<uint8_t> List(uint16_t id, int32_t serial, int32_t count,
                                     const std::vector<std::pair<uint32_t, int32_t>>& results)
    {
        PacketWriter w(id);
        w.I32(300).I32(70).I32(2000).U16(12);
        for (size_t i = 0; i < 5; ++i)
        {
            const auto r = i < results.size() ? results[i] : std::make_pair(0u, 0);
            w.U32(r.first).Zeros(4).I32(r.second).I32(99);
        }
        return w.I32(serial).Zeros(4).I32(count).Zeros(4).Finish();
    }
};

TEST_F(SeparateHandlerMakingTest, MakingInformationLocksTheJobAndKeepsUnknownItemsOut)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetItemMakeRepeatCount(5);
    EXPECT_TRUE(Dispatch(Report(200100, 111)));
    const SItemMakeState* state = info->GetItemMakeState();
    EXPECT_EQ(200100, state->skillId);
    EXPECT_EQ(25, state->neededLp);
    EXPECT_EQ(80, state->successRate);
    EXPECT_EQ(3000, state->makingTime);
    EXPECT_EQ(111, state->resultItem.typeId);
    EXPECT_EQ(1, info->GetItemMakeRepeatCount());
    EXPECT_EQ(0, info->CanChangeJob());
    EXPECT_EQ(1, CountEvents(UIID_STATE, EVENT_JOB_CHANGE_STATE));
    EXPECT_EQ(1, CountEvents(UIID_ITEM_MAKE, EVENT_SELECT_REFRESH));
    // An item the table lacks keeps the values and no item to make.
    EXPECT_TRUE(Dispatch(Report(200101, 4444)));
    EXPECT_EQ(200101, state->skillId);
    EXPECT_EQ(111, state->resultItem.typeId) << "the last known item stays";
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(SeparateHandlerMakingTest, CastsOfThePlayerAndOfOthers)
{
    CGameInfo* info = CGameInfo::Get();
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        uint64_t maker;
        bool castBar;
        int32_t castingAttr;
        int64_t motionFlag;
    } cases[] = {
        {"player makes", Casting(555, PLAYER_ID, 2500, 0), PLAYER_ID, true, 0, 1},
        {"player's repeated make restarts with motion 10", Casting(555, PLAYER_ID, 1800, 1), PLAYER_ID, true, 10, 1},
        {"player processes", Casting(567, PLAYER_ID, 1200, 0), PLAYER_ID, true, 0, 0},
        {"another makes", Casting(555, MAKING_OTHER, 2500, 0), MAKING_OTHER, false, -1, 1},
        {"another processes", Casting(567, MAKING_OTHER, 2500, 0), MAKING_OTHER, false, -1, 0},
        {"player's cast of no time shows no bar", Casting(555, PLAYER_ID, 0, 0), PLAYER_ID, false, -1, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGameWorld::Get()->ClearRecords();
        UIManager::Get()->CloseWindow(UIID_SKILL_CAST_BAR);
        info->SetCastingAttr(-1);
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(c.castBar, UIManager::Get()->IsWindowOpen(UIID_SKILL_CAST_BAR));
        EXPECT_EQ(c.castingAttr, info->GetCastingAttr());
        ASSERT_TRUE(HasMessage(c.maker, ENTM_CRAFT));
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
        {
            if (m.message == ENTM_CRAFT)
            {
                EXPECT_EQ(c.motionFlag, m.arg2);
            }
        }
        EXPECT_EQ(c.maker == PLAYER_ID ? 1u : 0u, Calls("ShowLevelUpEffect").size());
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(SeparateHandlerMakingTest, MakingResultsByKind)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetCurrentMakingId(4711);
    info->SetCurrentProcessingId(815);
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        int32_t statusMessage; // -1 none
        int32_t eventEffect;   // -1 none
        int64_t pose;          // message 108's argument, -1 none
        int sentPacket;        // 0 none
        int32_t repeatCount;
        bool windowClosed;
    } cases[] = {
        {"made, more to run", Finish(556, 0, PLAYER_ID, 40, 3), 31, 9, 0, 0, 3, false},
        {"failed, none left: asks again", Finish(556, 1, PLAYER_ID, 30, 0), 30, 8, 0, 551, 1, false},
        {"failure kind 6", Finish(556, 6, PLAYER_ID, 30, 2), 30, 8, 0, 0, 2, false},
        {"stopped", Finish(556, 2, PLAYER_ID, 0, 0), -1, -1, 1, 0, 2, true},
        {"kind 4 keeps the pose", Finish(556, 4, PLAYER_ID, 0, 0), -1, -1, 1, 0, 2, false},
        {"kind 7 does nothing", Finish(556, 7, PLAYER_ID, 0, 0), -1, -1, -1, 0, 2, false},
        {"another's make", Finish(556, 0, MAKING_OTHER, 0, 0), -1, 9, 0, 0, 2, false},
        {"processed", Finish(568, 0, PLAYER_ID, 50, 0), 31, 9, 0, 560, 2, false},
        {"processing failed", Finish(568, 5, PLAYER_ID, 50, 0), 30, 8, 0, 560, 2, false},
        {"processing stopped", Finish(568, 3, PLAYER_ID, 0, 0), -1, -1, 1, 0, 2, true},
        {"another's processing stopped", Finish(568, 3, MAKING_OTHER, 0, 0), -1, -1, -1, 0, 2, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint16_t id = ReadLE16(c.packet.data());
        const int32_t window = id == 556 ? UIID_ITEM_MAKE : UIID_STUFF_MAKE;
        const uint64_t maker = ReadId64(c.packet.data() + 3);
        UIManager::Get()->OpenWindow(window);
        CGameWorld::Get()->ClearRecords();
        s_sent.clear();
        info->SetCanChangeJob(0);
        EXPECT_TRUE(Dispatch(c.packet));
        const auto status = Calls("ShowLevelUpEffect");
        EXPECT_EQ(c.statusMessage, status.empty() ? -1 : status[0].args[0]);
        const auto effects = Calls("PlayEventEffect");
        EXPECT_EQ(c.eventEffect, effects.empty() ? -1 : effects[0].args[0]);
        int64_t pose = -1;
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
            if (m.objectId == maker && m.message == ENTM_CRAFT_END)
                pose = m.arg1;
        EXPECT_EQ(c.pose, pose);
        EXPECT_EQ(c.sentPacket != 0, Sent(c.sentPacket));
        EXPECT_EQ(c.repeatCount, info->GetItemMakeRepeatCount());
        EXPECT_EQ(c.windowClosed, !UIManager::Get()->IsWindowOpen(window));
        EXPECT_EQ(c.windowClosed ? 1 : 0, info->CanChangeJob());
    }
    EXPECT_EQ(50u, info->GetPcStatus()->lp);
}

TEST_F(SeparateHandlerMakingTest, ProcessingListAndExpectedResults)
{
    CGameInfo* info = CGameInfo::Get();
    AddItem(901, 21, 5);
    EXPECT_TRUE(Dispatch(PacketWriter(561).I32(300).Finish()));
    EXPECT_EQ(300, info->GetStuffMakeState()->skillId);
    EXPECT_EQ(1, CountEvents(UIID_INVENTORY, EVENT_CHECK_STUFF));
    EXPECT_EQ(0, info->CanChangeJob());
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        int32_t listCount; // count of serial 21 in the list, 0 none
        std::vector<int32_t> results;
    } cases[] = {
        {"put in", List(563, 21, 2, {{902, 1}, {4444, 2}, {903, 3}}), 2, {902, 903}},
        {"more than the inventory holds", List(563, 21, 9, {{950, 1}}), 5, {950}},
        {"an unknown serial", List(563, 77, 1, {{902, 1}}), 5, {902}},
        {"every result of type 0", List(563, 21, 0, {}), 5, {}},
        {"taken out in part", List(565, 21, 3, {{903, 1}}), 2, {903}},
        {"taken out whole", List(565, 21, 2, {}), 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Dispatch(c.packet));
        const SItemData* item = info->FindStuffItem(21);
        EXPECT_EQ(c.listCount, item ? item->count : 0);
        std::vector<int32_t> results;
        for (const auto& r : info->GetStuffResults())
            results.push_back(r.first);
        EXPECT_EQ(c.results, results);
        EXPECT_EQ(12, info->GetStuffMakeState()->neededLp);
    }
    EXPECT_EQ(info->GetStuffItems().size(), 0u);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(SeparateHandlerMakingTest, UnknownMakersAndShortPacketsChangeNothing)
{
    constexpr uint64_t gone = 0x0000000900000099ull;
    CGameInfo* info = CGameInfo::Get();
    const std::vector<uint8_t> ignored[] = {
        Casting(555, gone, 2500, 0),
        Casting(567, gone, 2500, 0),
        Finish(556, 0, gone, 10, 0),
        Finish(568, 0, gone, 10, 0),
    };
    for (const auto& p : ignored)
        EXPECT_TRUE(Dispatch(p));
    EXPECT_TRUE(CGameWorld::Get()->GetEntityMessages().empty());
    EXPECT_TRUE(s_sent.empty()) << "no fresh making information asked for another's make";
    const uint32_t refused = Refused();
    std::vector<uint8_t> cut = List(563, 21, 1, {{902, 1}});
    cut.resize(100);
    const std::vector<uint8_t> shortPackets[] = {
        cut,
        PacketWriter(553).I32(1).Finish(),
        PacketWriter(556).U8(0).Id64(PLAYER_ID).Finish(),
        PacketWriter(567).Id64(PLAYER_ID).Finish(),
    };
    for (const auto& p : shortPackets)
        EXPECT_FALSE(Dispatch(p));
    EXPECT_EQ(refused + 4, Refused());
    EXPECT_TRUE(info->GetStuffItems().empty());
    EXPECT_TRUE(m_reports.empty());
}

} // namespace
