// Server commands on objects and object-state packets written by hand from their offsets: what
// reaches the world for an object in sight, for one out of sight and for the player; directions
// of the wrong length reported and applied; the buff list's cut tail; the life-job talk text
// without a terminator; packets shorter than their size refused.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"

#include <cmath>

namespace
{

constexpr uint64_t COMMANDS_NPC = 0x0000000700000002ull;
constexpr uint64_t COMMANDS_PC = 0x0000000700000003ull;
constexpr uint64_t COMMANDS_GONE = 0x0000000700000099ull;

class SeparateHandlerServerCommandsTest : public NetTest
{
protected:
    void SetUp() override
    {
        WriteXml("ServerImageInfo.xml", "<ServerImageInfo><Image id='1' image='a.dds' uiType='0'/>"
                                        "<Image id='2' image='b.dds' uiType='1'/>"
                                        "<Image id='3' image='c.dds' uiType='2'/></ServerImageInfo>");
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(COMMANDS_NPC, OBJECT_KIND_VILLAGER, "elder"));
        ASSERT_TRUE(CGameWorld::Get()->AddObject(COMMANDS_PC, OBJECT_KIND_PC, "Ayla"));
    }
    // A look record of tribe 2, gender 1, the two hand items given, then scale, transparency
    // and colour.
    std::string Items() const override
    {
        return NetTest::Items() +
               "<Item id='112' type='1' name='bow' imageName='bow.dds' modelId='5112' weaponType='4'/>"
               "<Item id='201' type='2' name='shield' imageName='shield.dds' modelId='6201' weaponType='23'/>";
    }
    static std::vector<uint8_t> Look(uint16_t id, uint64_t object, float scale, float alpha, int32_t right = 112,
                                     int32_t left = 201)
    {
        PacketWriter w(id);
        w.Id64(object).Zeros(28).I32(2).Zeros(2).U8(1).Zeros(13).I32(right).I32(left).Zeros(136 - 56);
        w.F32(scale).F32(alpha).U8(0).U8(10).U8(20).U8(30);
        return w.Zeros(162 - w.Size()).Finish();
    }
    static std::vector<uint8_t> Knock(uint16_t id, uint64_t object, float dirX)
    {
        PacketWriter w(id);
        w.Id64(object).Vec3(1, 2, 3).Vec3(dirX, 0, 0).F32(0.5f).I32(7).F32(1.5f).F32(2.5f);
        if (id == 197)
            w.F32(3.5f);
        return w.Finish();
    }
    // The first entity message of that number to the object, as {arg1, arg2}; {-1, -1} when none.
    static std::pair<int64_t, int64_t> Message(uint64_t id, int32_t message)
    {
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
            if (m.objectId == id && m.message == message)
                return {m.arg1, m.arg2};
        return {-1, -1};
    }
};

TEST_F(SeparateHandlerServerCommandsTest, CommandsReachTheObjectInSightOnly)
{
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        uint64_t object;
        int32_t message;
        int64_t arg1;
        int64_t arg2;
    } cases[] = {
        {"model to npc", PacketWriter(1056).Id64(COMMANDS_NPC).U32(4242).Finish(), COMMANDS_NPC, ENTM_MODEL_BY_ID, 4242,
         0},
        {"scale with fade", PacketWriter(1057).Id64(COMMANDS_NPC).F32(1.5f).U8(1).Finish(), COMMANDS_NPC,
         ENTM_SET_TARGET_SCALE_FACTOR, 1500, 0},
        {"scale at once", PacketWriter(1057).Id64(COMMANDS_NPC).F32(0.5f).U8(0).Finish(), COMMANDS_NPC,
         ENTM_SET_SCALE_FACTOR, 500, 0},
        {"a scale beyond every range is held at its end",
         PacketWriter(1057).Id64(COMMANDS_NPC).F32(1e30f).U8(1).Finish(), COMMANDS_NPC, ENTM_SET_TARGET_SCALE_FACTOR,
         9000000000000000000, 0},
        {"a scale that is no number", PacketWriter(1057).Id64(COMMANDS_NPC).F32(std::nanf("")).U8(0).Finish(),
         COMMANDS_NPC, ENTM_SET_SCALE_FACTOR, 0, 0},
        {"transparency with fade", PacketWriter(1058).Id64(COMMANDS_NPC).F32(0.25f).U8(1).Finish(), COMMANDS_NPC,
         ENTM_SET_TARGET_ALPHA, 250, 0},
        {"colour", PacketWriter(1059).Id64(COMMANDS_NPC).U8(1).U8(2).U8(3).Finish(), COMMANDS_NPC, ENTM_SET_LIGHT_TINT,
         1, 0x030201},
        {"effect", PacketWriter(1060).Id64(COMMANDS_NPC).I32(77).Finish(), COMMANDS_NPC, ENTM_PLAY_EFFECT, 77, 3},
        {"sound", PacketWriter(1062).Id64(COMMANDS_NPC).I32(55).Finish(), COMMANDS_NPC, ENTM_PLAY_CALL_SOUND, 55, 0},
        {"continuous action", PacketWriter(1070).Id64(COMMANDS_PC).I32(9).Finish(), COMMANDS_PC,
         ENTM_PLAY_ANIMATION_EFFECTS, 9, 0},
        {"continuous action ends", PacketWriter(1071).Id64(COMMANDS_PC).Finish(), COMMANDS_PC, ENTM_FALL_OR_STAND_2, 0,
         0},
        {"sits", PacketWriter(178).Id64(COMMANDS_PC).I32(4).Finish(), COMMANDS_PC, ENTM_DELAY_SIT_DOWN, 4, 0},
        {"stands", PacketWriter(179).Id64(COMMANDS_PC).I32(5).Finish(), COMMANDS_PC, ENTM_DELAY_STAND_UP, 5, 0},
        {"mounts", PacketWriter(187).Id64(COMMANDS_PC).U32(31).Finish(), COMMANDS_PC, ENTM_MOUNT, 31, 0},
        {"dismounts", PacketWriter(189).Id64(COMMANDS_PC).Finish(), COMMANDS_PC, ENTM_DISMOUNT, 0, 0},
        {"helmet", PacketWriter(199).Id64(COMMANDS_PC).U8(1).Finish(), COMMANDS_PC, ENTM_SET_HELMET_SWITCH, 1, 0},
        {"direction", PacketWriter(155).Id64(COMMANDS_PC).Vec3(0, 1, 0).I32(12).Finish(), COMMANDS_PC,
         ENTM_DELAY_NPC_MOVE, 12, 0},
        {"knock released", PacketWriter(195).Id64(COMMANDS_PC).I32(3).I32(-4).F32(5).I32(8).Finish(), COMMANDS_PC,
         ENTM_DELAY_FORCE_STAND, 8, 0},
        {"pushed", Knock(196, COMMANDS_PC, 1), COMMANDS_PC, ENTM_DELAY_KNOCK_BACK, 7, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CGameWorld::Get()->ClearRecords();
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(std::make_pair(c.arg1, c.arg2), Message(c.object, c.message));
        // The same command for an object out of sight changes nothing.
        std::vector<uint8_t> gone = c.packet;
        WriteId64(gone.data() + 2, COMMANDS_GONE);
        CGameWorld::Get()->ClearRecords();
        EXPECT_TRUE(Dispatch(gone));
        EXPECT_TRUE(CGameWorld::Get()->GetEntityMessages().empty());
    }
    EXPECT_EQ(0u, Refused());
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(SeparateHandlerServerCommandsTest, LookPacketsApplyScaleWithFadeAndTransparencyAtOnce)
{
    CGameWorld* world = CGameWorld::Get();
    EXPECT_TRUE(Dispatch(Look(1052, COMMANDS_PC, 1.25f, 0.5f)));
    // The hand items' weapon types (not their models), then the look built from the record.
    EXPECT_EQ(4, Message(COMMANDS_PC, ENTM_SET_RIGHT_WEAPON).first);
    EXPECT_EQ(23, Message(COMMANDS_PC, ENTM_SET_LEFT_WEAPON).first);
    EXPECT_NE(-1, Message(COMMANDS_PC, ENTM_SET_SHAPE).first);
    ASSERT_EQ(1u, Calls("SetWeaponsAndAppearance").size());
    EXPECT_EQ((std::vector<int64_t>{2, 1, 4, 23}), Calls("SetWeaponsAndAppearance")[0].args);
    EXPECT_EQ(1250, Message(COMMANDS_PC, ENTM_SET_TARGET_SCALE_FACTOR).first);
    EXPECT_EQ(500, Message(COMMANDS_PC, ENTM_SET_ALPHA).first);
    EXPECT_EQ(0x1E140A, Message(COMMANDS_PC, ENTM_SET_LIGHT_TINT).second);
    // A hand item the table lacks is no weapon.
    world->ClearRecords();
    EXPECT_TRUE(Dispatch(Look(1052, COMMANDS_PC, 1.0f, 1.0f, 999, 201)));
    EXPECT_EQ(0, Message(COMMANDS_PC, ENTM_SET_RIGHT_WEAPON).first);
    EXPECT_EQ(23, Message(COMMANDS_PC, ENTM_SET_LEFT_WEAPON).first);
    // The NPC becomes a character: the look, then transparency at once and the colour.
    world->ClearRecords();
    EXPECT_TRUE(Dispatch(Look(1055, COMMANDS_NPC, 1.0f, 0.75f)));
    ASSERT_EQ(1u, Calls("SetModelToPcForm").size());
    EXPECT_EQ((std::vector<int64_t>{2, 1}), Calls("SetModelToPcForm")[0].args);
    EXPECT_EQ(OBJECT_KIND_PC, world->GetObjectType(COMMANDS_NPC));
    EXPECT_EQ(750, Message(COMMANDS_NPC, ENTM_SET_ALPHA).first);
    EXPECT_EQ(0x1E140A, Message(COMMANDS_NPC, ENTM_SET_LIGHT_TINT).second);
}

TEST_F(SeparateHandlerServerCommandsTest, PlayerPostureAndTalkPartnerActionsAreLeftAlone)
{
    CGameWorld* world = CGameWorld::Get();
    EXPECT_TRUE(Dispatch(PacketWriter(178).Id64(PLAYER_ID).I32(1).Finish()));
    EXPECT_TRUE(Dispatch(PacketWriter(179).Id64(PLAYER_ID).I32(1).Finish()));
    EXPECT_FALSE(HasMessage(PLAYER_ID, ENTM_DELAY_SIT_DOWN));
    EXPECT_FALSE(HasMessage(PLAYER_ID, ENTM_DELAY_STAND_UP));
    // An action for the NPC the talk window shows is dropped; for another object it plays.
    CGameInfo::Get()->SetTalkTarget(static_cast<int64_t>(COMMANDS_NPC), 0.0f);
    UIManager::Get()->OpenWindow(UIID_TALK);
    EXPECT_TRUE(Dispatch(PacketWriter(1051).Id64(COMMANDS_NPC).I32(3).F32(1.0f).Finish()));
    EXPECT_TRUE(Calls("PlayActionById").empty());
    EXPECT_TRUE(Dispatch(PacketWriter(1051).Id64(COMMANDS_PC).I32(3).F32(1.0f).Finish()));
    ASSERT_EQ(1u, Calls("PlayActionById").size());
    EXPECT_EQ(COMMANDS_PC, Calls("PlayActionById")[0].objectId);
    UIManager::Get()->CloseWindow(UIID_TALK);
    EXPECT_TRUE(Dispatch(PacketWriter(1051).Id64(COMMANDS_NPC).I32(3).F32(1.0f).Finish()));
    EXPECT_EQ(2u, Calls("PlayActionById").size());
    EXPECT_EQ(3, world->GetRelation(COMMANDS_NPC)) << "entered without a relation";
    EXPECT_TRUE(Dispatch(PacketWriter(1054).Id64(COMMANDS_NPC).I32(-20).Finish()));
    EXPECT_EQ(-20, world->GetRelation(COMMANDS_NPC));
}

TEST_F(SeparateHandlerServerCommandsTest, KnockValuesAndGroundEffectPositions)
{
    CGameWorld* world = CGameWorld::Get();
    EXPECT_TRUE(Dispatch(Knock(196, COMMANDS_PC, 1)));
    const SServerKnockRecord* knock = world->GetLastKnock(COMMANDS_PC);
    ASSERT_NE(nullptr, knock);
    const float pushed[5] = {1.5f, 2.5f, 0.5f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pushed[i], knock->knock[i]) << i;
    EXPECT_EQ(3.0f, knock->position[2]);
    EXPECT_TRUE(Dispatch(Knock(197, COMMANDS_PC, 1)));
    EXPECT_EQ(3.5f, world->GetLastKnock(COMMANDS_PC)->knock[3]) << "197 carries the fourth value";
    EXPECT_TRUE(Dispatch(PacketWriter(1061).I32(3).I32(-4).F32(2.5f).I32(600).Finish()));
    const auto placed = Calls("CreateObjectAtPosition");
    ASSERT_EQ(1u, placed.size());
    const std::vector<int64_t> expected = {600, 3, 3000, -4000, 2500, 0, 1000, 0, 1};
    EXPECT_EQ(expected, placed[0].args);
}

TEST_F(SeparateHandlerServerCommandsTest, PositionsBeyondEveryRangeAreRecordedWithinIt)
{
    EXPECT_TRUE(
        Dispatch(PacketWriter(1063).Id64(COMMANDS_PC).Vec3(1e30f, std::nanf(""), -1e30f).Vec3(0, 1, 0).Finish()));
    const auto warps = Calls("WarpByPacket");
    ASSERT_EQ(1u, warps.size());
    EXPECT_EQ(9000000000000000, warps[0].args[0]);
    EXPECT_EQ(0, warps[0].args[1]);
    EXPECT_EQ(-9000000000000000, warps[0].args[2]);
    EXPECT_TRUE(Dispatch(PacketWriter(155).Id64(COMMANDS_PC).Vec3(std::nanf(""), 0, 0).I32(1).Finish()));
    ASSERT_EQ(1u, Calls("SetDirectionByPacket").size());
    EXPECT_EQ(0, Calls("SetDirectionByPacket")[0].args[1]);
}

TEST_F(SeparateHandlerServerCommandsTest, DirectionsOfTheWrongLengthAreReportedWithoutABoxAndApplied)
{
    const std::vector<uint8_t> packets[] = {
        PacketWriter(155).Id64(COMMANDS_PC).Vec3(2, 0, 0).I32(1).Finish(),
        Knock(196, COMMANDS_PC, 0.0f),
        Knock(197, COMMANDS_PC, 5.0f),
    };
    for (const auto& p : packets)
        EXPECT_TRUE(Dispatch(p));
    EXPECT_EQ(1u, Calls("SetDirectionByPacket").size());
    EXPECT_NE(nullptr, CGameWorld::Get()->GetLastKnock(COMMANDS_PC));
    EXPECT_TRUE(m_reports.empty()) << "server input opens no box";
}

TEST_F(SeparateHandlerServerCommandsTest, BuffsOfThePlayerAndOfOthers)
{
    CGameInfo* info = CGameInfo::Get();
    auto insert = [](uint64_t id, int32_t value, int32_t type) {
        return PacketWriter(192).I32(value).I32(type).U16(5).Zeros(2).I32(60000).Id64(id).Finish();
    };
    auto list = [](const std::vector<std::pair<int32_t, int32_t>>& buffs, uint32_t extra) {
        PacketWriter w(194, true);
        for (const auto& b : buffs)
            w.I32(b.first).I32(b.second).U16(1).Zeros(2).I32(1000);
        return w.Zeros(extra).Finish();
    };
    EXPECT_TRUE(Dispatch(insert(PLAYER_ID, 31, 500)));
    ASSERT_EQ(1u, info->GetPlayerBuffs().size());
    EXPECT_EQ(31, info->GetPlayerBuffs().at(500).instanceId);
    EXPECT_EQ(1, CountEvents(UIID_BUFF, EVENT_INVALIDATE));
    // The same type again replaces the buff and frees its effect slot.
    const int32_t slot = info->GetPlayerBuffs().at(500).effectSlot;
    EXPECT_TRUE(Dispatch(insert(PLAYER_ID, 32, 500)));
    EXPECT_EQ(1u, info->GetPlayerBuffs().size());
    EXPECT_EQ(32, info->GetPlayerBuffs().at(500).instanceId);
    const auto& removed = CGameWorld::Get()->GetRemovedEffects();
    EXPECT_NE(removed.end(), std::find(removed.begin(), removed.end(), std::make_pair(int64_t(PLAYER_ID), slot)));
    // Removed by the server's value.
    EXPECT_TRUE(Dispatch(PacketWriter(193).Id64(PLAYER_ID).I32(32).Finish()));
    EXPECT_TRUE(info->GetPlayerBuffs().empty());
    EXPECT_EQ(1u, Calls("NotifyBuffRemoved").size());
    EXPECT_TRUE(Dispatch(PacketWriter(193).Id64(PLAYER_ID).I32(999).Finish())) << "an unknown value";
    // Another object's buff goes to its own table.
    EXPECT_TRUE(Dispatch(insert(COMMANDS_PC, 40, 501)));
    EXPECT_EQ(1u, info->GetObjectBuffs().at(int64_t(COMMANDS_PC)).size());
    EXPECT_TRUE(Dispatch(PacketWriter(193).Id64(COMMANDS_PC).I32(40).Finish()));
    EXPECT_TRUE(info->GetObjectBuffs().at(int64_t(COMMANDS_PC)).empty());
    // An unknown type is reported once without a box and not kept.
    EXPECT_TRUE(Dispatch(insert(PLAYER_ID, 41, 777)));
    EXPECT_TRUE(info->GetPlayerBuffs().empty());

    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        std::vector<int32_t> slots;
    } lists[] = {
        {"two buffs use slots 100 and 101", list({{1, 500}, {2, 501}}, 0), {100, 101}},
        {"a cut last record is dropped", list({{3, 501}}, 9), {100}},
        {"an empty list clears the buffs", list({}, 0), {}},
    };
    for (const auto& c : lists)
    {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Dispatch(c.packet));
        std::vector<int32_t> slots;
        for (const auto& b : info->GetPlayerBuffs())
            slots.push_back(b.second.effectSlot);
        std::sort(slots.begin(), slots.end());
        EXPECT_EQ(c.slots, slots);
    }
    EXPECT_EQ(0u, Refused());
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(SeparateHandlerServerCommandsTest, ServerImagesOpenTheWindowOfTheirKindAfresh)
{
    UIManager* ui = UIManager::Get();
    const struct
    {
        int32_t image;
        int32_t window; // -1 none
    } cases[] = {{1, UIID_SERVER_IMAGE}, {2, UIID_SERVER_IMAGE_FULL}, {3, -1}, {1, UIID_SERVER_IMAGE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.image);
        ui->ClearCalls();
        EXPECT_TRUE(Dispatch(PacketWriter(1073).I32(c.image).I32(7).Finish()));
        EXPECT_EQ(c.image, CGameInfo::Get()->GetServerImageRequest()->imageId);
        EXPECT_EQ(7, CGameInfo::Get()->GetServerImageRequest()->value);
        if (c.window == -1)
        {
            EXPECT_FALSE(UiCalled("OpenWindow", UIID_SERVER_IMAGE));
            EXPECT_FALSE(UiCalled("OpenWindow", UIID_SERVER_IMAGE_FULL));
            continue;
        }
        EXPECT_TRUE(UiCalled("OpenWindow", c.window));
    }
    // The second image of kind 0 found its window showing: closed first, then opened again.
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_SERVER_IMAGE));
}

TEST_F(SeparateHandlerServerCommandsTest, JobChoiceImageAndMalformedPackets)
{
    UIManager* ui = UIManager::Get();
    EXPECT_TRUE(Dispatch(PacketWriter(1064, true).Zeros(8).Finish()));
    EXPECT_TRUE(ui->IsWindowOpen(UIID_CHOICE_COMBAT_JOB));
    // The talk text fills the packet without a terminator; it is read within the packet.
    EXPECT_TRUE(Dispatch(PacketWriter(1067, true).Zeros(8).Text("pick a life job", 15).Finish()));
    EXPECT_TRUE(ui->IsWindowOpen(UIID_TALK));
    EXPECT_TRUE(Dispatch(PacketWriter(1067, true).Zeros(8).Finish())) << "no text at all";
    EXPECT_TRUE(Dispatch(PacketWriter(1073).I32(12345).I32(2).Finish())) << "an image the table lacks";
    EXPECT_EQ(12345, CGameInfo::Get()->GetServerImageRequest()->imageId);
    EXPECT_FALSE(ui->IsWindowOpen(UIID_SERVER_IMAGE));
    EXPECT_TRUE(Dispatch(PacketWriter(1072).I32(-1).Finish())) << "a macro camera that does not exist";
    const uint32_t refused = Refused();
    const std::vector<uint8_t> shortPackets[] = {
        PacketWriter(1052).Id64(COMMANDS_PC).Zeros(100).Finish(),
        PacketWriter(197).Id64(COMMANDS_PC).Zeros(20).Finish(),
        PacketWriter(192).I32(1).Finish(),
        PacketWriter(1067, true).Zeros(4).Finish(),
    };
    for (const auto& p : shortPackets)
        EXPECT_FALSE(Dispatch(p));
    EXPECT_EQ(refused + 4, Refused());
    EXPECT_TRUE(m_reports.empty());
}

} // namespace
