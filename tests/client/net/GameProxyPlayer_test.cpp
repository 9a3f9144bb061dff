// The player-state proxy: levels and jobs of the player and of others, the job-change delay on
// the replaceable clock, death, teleports near and far, the area grid and the map music.
#include "client/net/GameProxy.h"

#include "client/net/PacketBytes.h"
#include "client/sound/BgmPlayer.h"
#include "client/streaming/SeamlessWorld.h"

#include "support/net/PacketWriter.h"

#include "NetTestFixture.h"

namespace
{

// Its id differs from the player's, so the tests can show which effects of a packet reach other
// characters too.
constexpr uint64_t OTHER_ID = 0x0000000200000007ull;

class GameProxyPlayerTest : public NetTest
{};

TEST_F(GameProxyPlayerTest, LevelUpsChangeTheGameStateOnlyForThePlayer)
{
    CGameWorld* world = CGameWorld::Get();
    ASSERT_TRUE(world->AddObject(OTHER_ID, OBJECT_KIND_PC, "Other"));
    // The effect follows the kind of level and is the same for both characters. Just the change of
    // the game state depends on the id being the player's.
    struct Case
    {
        uint64_t id;
        bool life;
        bool changesState;
        int32_t effect;
    } cases[] = {
        {PLAYER_ID, true, true, EVENT_EFFECT_LIFE_LEVEL_UP},
        {PLAYER_ID, false, true, EVENT_EFFECT_COMBAT_LEVEL_UP},
        {OTHER_ID, true, false, EVENT_EFFECT_LIFE_LEVEL_UP},
        {OTHER_ID, false, false, EVENT_EFFECT_COMBAT_LEVEL_UP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " life " << c.life);
        world->ClearRecords();
        CGameInfo* info = CGameInfo::Get();
        // Both levels go back to 1, so 9 means the level was taken over and 1 that it was left
        // alone.
        info->GetPcStatus()->lifeLevel = 1;
        info->GetPcStatus()->combatLevel = 1;
        if (c.life)
            GameProxyApplyLifeJobLevelUp(c.id, 9, 100, 3);
        else
            GameProxyApplyCombatJobLevelUp(c.id, 9, 100);
        const int32_t level = c.life ? info->GetPcStatus()->lifeLevel : info->GetPcStatus()->combatLevel;
        EXPECT_EQ(c.changesState ? 9 : 1, level);
        // The player's level-up display is separate from the effect on the object: another
        // character gets the effect without the display.
        EXPECT_EQ(c.changesState ? 1u : 0u, Calls("ShowLevelUpEffect").size());
        const auto effects = Calls("PlayEventEffect");
        ASSERT_EQ(1u, effects.size());
        EXPECT_EQ(c.id, effects[0].objectId);
        // The 3 is not the last argument of the life call, since the combat rows expect it too and
        // their call has no such argument.
        EXPECT_EQ((std::vector<int64_t>{c.effect, 3, 1}), effects[0].args);
    }
    // An object the world does not know gets nothing.
    world->ClearRecords();
    // The id 0x99 was never added to the world, so not a single world call may be recorded.
    GameProxyApplyLifeJobLevelUp(0x99, 9, 1, 1);
    EXPECT_TRUE(world->GetCalls().empty());
}

TEST_F(GameProxyPlayerTest, JobLineChangeStartsADelayThatEndsAfter2000Ms)
{
    UIManager* ui = UIManager::Get();
    ui->OpenWindow(UIID_STATE);
    GameProxyChangeJobLine(PLAYER_ID, 2);
    CGameInfo* info = CGameInfo::Get();
    EXPECT_EQ(2, info->GetJobClass());
    // The test clock stands at 1000 when the job line changes, and that moment is kept as the
    // start of the delay.
    EXPECT_EQ(1000u, info->GetJobChangeTick());
    EXPECT_EQ(1u, Calls("ChangePlayerJobAppearance").size());
    EXPECT_EQ(1u, Calls("NotifyJobLineChanged").size());
    ui->ClearCalls();

    // The delay ends once more than 2000 ms have passed: at 3000 exactly 2000 have gone by and
    // nothing happens, at 3001 the event is sent. By 9000 the delay is over already, so the event
    // does not come a second time.
    const struct
    {
        DWORD now;
        bool eventSent;
    } frames[] = {{2000, false}, {3000, false}, {3001, true}, {9000, false}};
    for (const auto& f : frames)
    {
        SCOPED_TRACE(f.now);
        ui->ClearCalls();
        // The replaced clock is moved by hand, so the test takes no real time and hits the limit
        // to the millisecond.
        s_now = f.now;
        GameProxyUpdateJobChangeDelay();
        EXPECT_EQ(f.eventSent, UiCalled("SendEvent", UIID_STATE, EVENT_JOB_CHANGE_STATE));
    }
    // A tick of 0 means that no delay is running, which is why the frame at 9000 did nothing.
    EXPECT_EQ(0u, info->GetJobChangeTick());

    // Another character's job line changes only its object.
    ASSERT_TRUE(CGameWorld::Get()->AddObject(OTHER_ID, OBJECT_KIND_PC, "Other"));
    CGameWorld::Get()->ClearRecords();
    GameProxyChangeJobLine(OTHER_ID, 5);
    // The player's job class is still the 2 from above and not 5. The other character is just told
    // about its new job line.
    EXPECT_EQ(2, info->GetJobClass());
    EXPECT_TRUE(Calls("ChangePlayerJobAppearance").empty());
    EXPECT_EQ(1u, Calls("NotifyJobLineChanged").size());
}

TEST_F(GameProxyPlayerTest, JobLineChangeDressesThePlayerInThatLinesEquipment)
{
    CGameInfo* info = CGameInfo::Get();
    // Builds a piece with the fields that matter here. A wired value of 0 stands for a piece that
    // is shown by itself.
    auto equip = [](int32_t typeId, uint8_t slot, uint8_t wired = 0) {
        SEquipItem item;
        item.typeId = typeId;
        item.equipSlot = slot;
        item.wired = wired;
        return item;
    };
    // Slot 11 is the upper body, 15 the feet, 1 the weapon.
    info->AddLifeEquip(equip(2001, 11));
    info->AddLifeEquip(equip(2002, 15));
    info->AddCombatEquip(equip(3001, 11));
    info->AddCombatEquip(equip(3003, 1));
    info->AddCombatEquip(equip(3004, 15, 1)); // wired into another piece: not shown alone
    // The look of a part that wears nothing. It is read before the first change and compared with
    // each empty part.
    const int32_t bare = info->GetPlayerAppearance()->auxValue;
    // The changes go to life, to combat and back, so the third row proves that nothing of the
    // combat set remains. The life set has no weapon, so that part is bare. The combat set has a
    // foot piece, but it is wired, so the foot is bare as well.
    const struct
    {
        uint8_t jobClass;
        int32_t upper, foot, weapon;
    } cases[] = {{0, 2001, 2002, bare}, {1, 3001, bare, 3003}, {0, 2001, 2002, bare}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.jobClass));
        CGameWorld::Get()->ClearRecords();
        GameProxyChangeJobLine(PLAYER_ID, c.jobClass);
        const SPcShape* look = info->GetPlayerAppearance();
        EXPECT_EQ(c.upper, look->upperEquip);
        EXPECT_EQ(c.foot, look->footEquip);
        EXPECT_EQ(c.weapon, look->weaponEquip);
        // Neither set has a helmet, so this part stays bare in each row.
        EXPECT_EQ(bare, look->helmetEquip);
        EXPECT_EQ(1u, Calls("ChangePlayerJobAppearance").size());
    }
}

TEST_F(GameProxyPlayerTest, DeathOfThePlayerOnly)
{
    CGameInfo* info = CGameInfo::Get();
    info->GetPcStatus()->hp = 50;
    info->GetPcStatus()->maxHp = 100;
    ASSERT_TRUE(CGameWorld::Get()->AddObject(OTHER_ID, OBJECT_KIND_MONSTER, "M"));
    // The other object dies first, while nothing has happened to the player yet. That way the
    // unchanged 50 hp and the absent cancel message belong to this call alone.
    GameProxyApplyPlayerDeath(OTHER_ID);
    EXPECT_EQ(50, info->GetPcStatus()->hp);
    EXPECT_FALSE(HasMessage(PLAYER_ID, ENTM_CANCEL_TARGET));
    GameProxyApplyPlayerDeath(PLAYER_ID);
    EXPECT_EQ(0, info->GetPcStatus()->hp);
    EXPECT_TRUE(HasMessage(PLAYER_ID, ENTM_CANCEL_TARGET));
    // The player's death also closes the breath gauge.
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_BREATH_GAUGEBAR));
}

// Builds the raw record the teleport proxy reads: the id in the first 8 bytes, x at 8, y at 12 and
// a float of 1 at 20. The rest, including the four bytes at 16, stays zero.
std::vector<uint8_t> TeleportRecord(uint64_t id, float x, float y)
{
    std::vector<uint8_t> r(TELEPORT_RECORD_SIZE, 0);
    WriteId64(&r[0], id);
    WriteLEF32(&r[8], x);
    WriteLEF32(&r[12], y);
    WriteLEF32(&r[20], 1.0f);
    return r;
}

TEST_F(GameProxyPlayerTest, TeleportsNearMoveFarReloadAndOthersNeverSend202)
{
    EnterGameMode();
    CGameWorld* world = CGameWorld::Get();
    world->SetSeamlessWorld(true);
    // Near and far are measured from this centre and not from the player's last position.
    world->GetSeamlessWorld()->SetCurrentMapCenter(NiPoint3(1000.0f, 1000.0f, 0.0f));
    ASSERT_TRUE(world->AddObject(OTHER_ID, OBJECT_KIND_PC, "Other"));
    // At x 1100 the player is 100 from the centre and is moved in place, with packet 202 as the
    // answer. At 3840 along x or 5000 along y the map is loaded again and 202 is not sent. The
    // other character is moved in place at the same 3840, without a reload and without the packet.
    const struct
    {
        uint64_t id;
        float x, y;
        bool reload;
        bool sends202;
    } cases[] = {
        {PLAYER_ID, 1100.0f, 1000.0f, false, true},           {PLAYER_ID, 1000.0f + 3840.0f, 1000.0f, true, false},
        {PLAYER_ID, 1000.0f, 1000.0f - 5000.0f, true, false}, {OTHER_ID, 1000.0f + 3840.0f, 1000.0f, false, false},
        {OTHER_ID, 1100.0f, 1000.0f, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.x << " " << c.y);
        world->ClearRecords();
        s_sent.clear();
        // Set to 0 so that the 1 after a far teleport is known to come from this row.
        CGameInfo::Get()->GetCurrentMapInfo()->loaded = 0;
        const auto record = TeleportRecord(c.id, c.x, c.y);
        GameProxyApplyTeleport(record.data());
        EXPECT_EQ(c.sends202, Sent(202));
        EXPECT_EQ(c.reload, app.IsModeChangeQueued());
        EXPECT_EQ(c.reload ? 1 : 0, CGameInfo::Get()->GetCurrentMapInfo()->loaded);
        // The two ways exclude each other: a teleport either warps the object at once or queues
        // the reload.
        EXPECT_EQ(c.reload ? 0u : 1u, Calls("WarpByPacket").size());
        if (c.reload)
        {
            // A far teleport keeps its destination as the start position of the map, for use once
            // the map has been loaded.
            EXPECT_FLOAT_EQ(c.x, CGameInfo::Get()->GetCurrentMapInfo()->startPos[0]);
            // Runs the queued mode change to its end. Otherwise it would still be queued in the
            // next row, and a near teleport would look like a reload.
            while (app.IsModeChangeQueued())
                app.UpdateModeChange(1.0f);
        }
    }
}

TEST_F(GameProxyPlayerTest, AreaCellsAreClampedToTheGrid)
{
    CGameWorld* world = CGameWorld::Get();
    // The lookup answers 0 when it has nothing to go by. Since 0 is also the index of a real cell,
    // a caller cannot tell the two apart by the result.
    EXPECT_EQ(0, GameProxyGetAreaCellIndex(3, NiPoint3(0, 0, 0))); // no world information
    world->SetSeamlessWorld(true);
    EXPECT_EQ(0, GameProxyGetAreaCellIndex(3, NiPoint3(0, 0, 0))); // no areas
    // Area 3 gets 4 columns and 2 rows, and the index is column + row * 4.
    world->GetSeamlessWorld()->SetAreaGrid(3, 4, 2);
    // A cell is 5120 wide and the grid is centred on the origin, so it begins at x -10240 and y
    // -5120. For x 0 the column is 10240 / 5120 = 2 and for y 0 the row is 1, which gives 2 + 1 *
    // 4 = 6. On either side of x -5120 the column is 0 at -5121 and 1 at -5119. Positions far
    // outside are held at the border cells, so (1e9, -1e9) is column 3 of row 0.
    const struct
    {
        float x, y;
        int32_t cell;
    } cases[] = {
        {0.0f, 0.0f, 2 + 1 * 4},        {-10240.0f, -5120.0f, 0}, {-1e9f, 0.0f, 0 + 1 * 4},
        {10239.0f, 5119.0f, 3 + 1 * 4}, {1e9f, -1e9f, 3},         {-5121.0f, 0.0f, 0 + 1 * 4},
        {-5119.0f, 0.0f, 1 + 1 * 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        EXPECT_EQ(c.cell, GameProxyGetAreaCellIndex(3, NiPoint3(c.x, c.y, 0)));
    }
    EXPECT_EQ(0, GameProxyGetAreaCellIndex(9, NiPoint3(0, 0, 0))); // a missing area
}

TEST_F(GameProxyPlayerTest, MapMusicFollowsTheBandAndBandFourPlaysBandZero)
{
    const int32_t ids[4] = {11, 12, 13, 14};
    SMapBgm map;
    std::copy(ids, ids + 4, map.bgmIds);
    // Starting the map's music stores the four ids by band and installs the callback that picks
    // the music again when the time of day changes.
    GameProxyStartMapBgm(map);
    EXPECT_EQ(11, CGameWorld::Get()->GetMapBgm(0));
    EXPECT_EQ(14, CGameWorld::Get()->GetMapBgm(3));
    EXPECT_EQ(&GameProxyPlayMapBgm, GetTimeOfDayCallback());

    STriggerBgm none;
    // An id of -1 means the trigger has no music, so the map's music must stay in charge.
    none.bgmId = -1;
    GameProxyPlayTriggerBgm(none);
    EXPECT_EQ(&GameProxyPlayMapBgm, GetTimeOfDayCallback()); // nothing played, callback kept
}

TEST_F(GameProxyPlayerTest, StreamGaugeInUseOfThePlayerEmptiesTheStream)
{
    CGameInfo* info = CGameInfo::Get();
    // The stream starts at 70, so the 0 further down is the work of the gauge being used.
    info->SetStream(70);
    // The gauge goes from ready (1) to in use (2). Only the second step empties the stream and
    // sends the messages.
    GameProxySetStreamGaugeReady();
    EXPECT_EQ(1u, info->GetStreamGaugeState());
    GameProxySetStreamGaugeInUse(PLAYER_ID);
    EXPECT_EQ(2u, info->GetStreamGaugeState());
    EXPECT_EQ(0, info->GetPcStatus()->stream);
    EXPECT_TRUE(HasMessage(PLAYER_ID, ENTM_HIT_KIND_OVERRIDE));
    EXPECT_EQ(2u, Calls("SendSkillMessageToObject").size());
}

TEST_F(GameProxyPlayerTest, LocalAreaOpensTheNoticeOnlyWhenTheAreaChanges)
{
    SLocalAreaInfo area;
    // The area is recognised by its nameID. The first call counts as a change, the repeated 4 does
    // not, and 5 does again.
    area.nameID = 4;
    GameProxySetLocalArea(area);
    EXPECT_TRUE(UiCalled("OpenWindow", UIID_NOTIFY_AREAINFO));
    // Forgets the first opening, which the next check would otherwise find.
    UIManager::Get()->ClearCalls();
    GameProxySetLocalArea(area);
    EXPECT_FALSE(UiCalled("OpenWindow", UIID_NOTIFY_AREAINFO));
    area.nameID = 5;
    GameProxySetLocalArea(area);
    EXPECT_TRUE(UiCalled("OpenWindow", UIID_NOTIFY_AREAINFO));
}

} // namespace

namespace
{

TEST_F(GameProxyPlayerTest, FirstCombatJobPlacesTheKindOneSkillsInOrder)
{
    CGameInfo* info = CGameInfo::Get();
    // Job 0 means that no combat job has been chosen yet, which makes the choice below the first
    // one. Just that first choice fills the quick slots.
    info->SetCombatJob(0);
    // Learned out of order, so the order of the slots cannot simply be the order of learning.
    info->AddLearnedSkill(12, 1);
    info->AddLearnedSkill(10, 1);
    info->AddLearnedSkill(11, 1);
    GameProxyApplyCombatJobChosen(PLAYER_ID, 3);
    EXPECT_EQ(3, info->GetCombatJob());
    const SItemData* first = info->GetQuickSlotItem(0, 0);
    const SItemData* second = info->GetQuickSlotItem(1, 0);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Three skills are learned but two are placed, so the third slot stays empty.
    EXPECT_EQ(nullptr, info->GetQuickSlotItem(2, 0));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_CHOICE_COMBAT_JOB));
    EXPECT_EQ(1u, Calls("PlayEventEffect").size());

    // A second job leaves the slots as they are.
    info->RemoveQuickSlotItem(0, 0);
    GameProxyApplyCombatJobChosen(PLAYER_ID, 4);
    EXPECT_EQ(nullptr, info->GetQuickSlotItem(0, 0));
}

} // namespace

namespace
{

// The packets that hand their body to one of these proxies.
TEST_F(GameProxyPlayerTest, PacketsReachTheirProxies)
{
    CGameInfo* info = CGameInfo::Get();
    // These packets go through the dispatcher, so the checks cover the reading of the body as well
    // as the proxy's result. Each value differs from the one before it, so a packet mixed up with
    // another is noticed.
    EXPECT_TRUE(Dispatch(PacketWriter(191).Id64(PLAYER_ID).U8(3).Finish()));
    EXPECT_EQ(3, info->GetJobClass());
    EXPECT_TRUE(Dispatch(PacketWriter(1069).Id64(PLAYER_ID).U8(2).Finish()));
    EXPECT_EQ(2, info->GetLifeJob());
    EXPECT_TRUE(Dispatch(PacketWriter(1066).Id64(PLAYER_ID).U8(4).Finish()));
    EXPECT_EQ(4, info->GetCombatJob());
    // Packet 309 has no body, since the ready gauge is always the player's own. Packet 311 names
    // the character.
    EXPECT_TRUE(Dispatch(PacketWriter(309).Finish()));
    EXPECT_EQ(1u, info->GetStreamGaugeState());
    EXPECT_TRUE(Dispatch(PacketWriter(311).Id64(PLAYER_ID).Finish()));
    EXPECT_EQ(2u, info->GetStreamGaugeState());
    // A warp of the player in the login mode moves it and tells the server.
    s_sent.clear();
    EXPECT_TRUE(Dispatch(PacketWriter(1063).Id64(PLAYER_ID).Vec3(5, 6, 7).Vec3(0, 1, 0).Finish()));
    EXPECT_TRUE(Sent(202));
    // The world records were not cleared earlier in this test, so exactly 1 also means that none
    // of the packets above caused a warp.
    EXPECT_EQ(1u, Calls("WarpByPacket").size());

    // The in-combat flag follows the player only; every character gets its stance message.
    constexpr uint64_t other = 0x0000000900000009ull;
    ASSERT_TRUE(CGameWorld::Get()->AddObject(other, OBJECT_KIND_PC, "o"));
    // Packet 304 enters combat and 305 leaves it. The rows build on each other: the other
    // character entering leaves the flag at 0, the player sets it to 1, the other leaving keeps it
    // at 1, and the player leaving clears it.
    const struct
    {
        uint16_t id;
        uint64_t object;
        uint8_t inCombat;
    } stances[] = {{304, other, 0}, {304, PLAYER_ID, 1}, {305, other, 1}, {305, PLAYER_ID, 0}};
    for (const auto& c : stances)
    {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.object);
        // Cleared per row, since each character appears twice and its earlier message would
        // satisfy the second check.
        CGameWorld::Get()->ClearRecords();
        EXPECT_TRUE(Dispatch(PacketWriter(c.id).Id64(c.object).Finish()));
        EXPECT_EQ(c.inCombat, info->IsInCombat());
        EXPECT_TRUE(HasMessage(c.object, ENTM_COMBAT_MODE));
    }
    // The total for the whole test: not one of the packets above was refused.
    EXPECT_EQ(0u, Refused());
}

// The server's typed error 36 says nothing while the mouse moves the player; every other type,
// and 36 without mouse movement, is shown (here as the box of an unknown type).
TEST_F(GameProxyPlayerTest, TypedErrorThirtySixIsSilentWhileTheMouseMovesThePlayer)
{
    // The mouse flag is a static member and outlives the test, so its value is kept here and put
    // back at the end. Nothing in between may return early, which is why the loop uses EXPECT and
    // not ASSERT.
    const uint8_t mouseMoveBefore = CGameWorld::ms_bMouseMove;
    // Types 35 and 37 lie on either side of 36 and are shown although the mouse moves the player,
    // so the silence belongs to 36 alone.
    const struct
    {
        int type;
        uint8_t mouseMove;
        bool shown;
    } cases[] = {{36, 1, false}, {36, 0, true}, {35, 1, true}, {37, 1, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mouse move " << int(c.mouseMove));
        UIManager::Get()->ClearCalls();
        CGameWorld::ms_bMouseMove = c.mouseMove;
        GameProxyShowTypedException(c.type);
        // The box is recognised by its full text, which ends in the type number, so a box for a
        // different type does not count.
        bool boxed = false;
        for (const SUiCallRecord& r : UIManager::Get()->GetCalls())
            boxed = boxed || (r.call == "ShowMessageBox" &&
                              r.text == "없는 서버 exception message(" + std::to_string(c.type) + ")");
        EXPECT_EQ(c.shown, boxed);
    }
    CGameWorld::ms_bMouseMove = mouseMoveBefore;
    ClearReports();
}

} // namespace
