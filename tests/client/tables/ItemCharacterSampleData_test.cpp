// The item and character tables of the sample set, reached through the game state's
// forwarders: everything the sample data refers to is there, with no assertion report.
#include "TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"
#include "platform/os/CodePage.h"

#include <cmath>

namespace
{
class ItemCharacterSampleTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        UIManager::Create();
        CDataPath::SetDataPath(SampleDataFolder().c_str());
        CGameInfo::Create();
    }
    void TearDown() override
    {
        CGameInfo::Destroy();
        UIManager::Destroy();
        TableTest::TearDown();
    }
};
} // namespace

TEST_F(ItemCharacterSampleTest, EverySampleReferenceIsAnswered)
{
    CGameInfo* info = CGameInfo::Get();
    // The items' options, series and equip types.
    for (int32_t itemId : {111, 112, 201, 301, 302, 303, 304, 305, 901, 902})
    {
        SCOPED_TRACE(itemId);
        const SItemInfo* item = info->GetItemInfo(itemId);
        ASSERT_NE(item, nullptr);
        for (const auto& option : item->inheritList)
        {
            EXPECT_STRNE(info->GetItemOptionName(option.typeID), "not exist status");
            EXPECT_NE(info->GetSocketItemTypeId(option.typeID, option.val), 0);
        }
        EXPECT_NE(info->GetItemSeriesName(item->series), nullptr);
        EXPECT_NE(info->GetItemTypeName(item->type), nullptr);
        EXPECT_NE(info->GetEquipableJobTypeName(item->jobClassTypeId), nullptr);
        EXPECT_NE(info->GetEquipableRaceTypeName(item->tribeClass), nullptr);
        EXPECT_TRUE(info->IsEquipableRace(item->tribeClass, 1));
        EXPECT_TRUE(info->IsEquipableJob(item->jobClassTypeId, 1));
    }
    EXPECT_EQ(OsCp949ToUtf8(info->GetItemOptionName(7)), "힘");

    // Making: the gathering skill makes stuff of the iron ore's type from the ore.
    const SMaterialList* materials = info->GetMaterialList(3001);
    ASSERT_NE(materials, nullptr);
    ASSERT_EQ(materials->materials.size(), 1u);
    EXPECT_NE(info->GetItemInfo(materials->materials[0].itemID), nullptr);
    EXPECT_EQ(info->GetStuffType(3001), info->GetItemInfo(902)->stuffType);
    EXPECT_NE(info->GetSkillInfo(3001), nullptr);
    for (int32_t group : {info->GetItemSkillGroupId(3001), info->GetStuffSkillGroupId(3001)})
        EXPECT_EQ(OsCp949ToUtf8(info->GetString(info->GetMakingGroupStringId(group))).empty(), false);
    EXPECT_NE(info->GetItemSkillMotionId(3001), 0);
    EXPECT_NE(info->GetStuffSkillMotionId(3001), 0);

    // Every tribe-gender has its creation choices, slot, name plate, cameras and head turn.
    for (int32_t tg = 0; tg < SPcShape::TGT_SIZE; ++tg)
    {
        SCOPED_TRACE(tg);
        for (int32_t slot = 0; slot <= 6; ++slot)
        {
            ASSERT_EQ(info->GetCustomizingPartCount(slot, tg), 2);
            EXPECT_NE(info->GetCustomizingPartName(slot, tg, 1), nullptr);
            // A choice travels as a byte of the creation record.
            for (int32_t k = 0; k < 2; ++k)
            {
                EXPECT_GE(info->GetCustomizingPartTypeId(slot, tg, k), 0) << slot;
                EXPECT_LE(info->GetCustomizingPartTypeId(slot, tg, k), 255) << slot;
            }
        }
        // The first underwear is an item the body wears.
        EXPECT_NE(info->GetItemInfo(info->GetCustomizingPartTypeId(1, tg, 0)), nullptr);
        const SPcSlot* slot = info->GetSelectSlotInfo(tg);
        ASSERT_NE(slot, nullptr);
        EXPECT_FALSE(slot->mapName.empty());
        // The character is placed facing "rot": a horizontal unit direction.
        EXPECT_NEAR(1.0f, std::hypot(slot->rot[0], slot->rot[1]), 1e-4f);
        for (int32_t state = -2; state <= 2; ++state)
            EXPECT_NE(info->GetNameInfo(0, tg, state), nullptr);
        // A player's name stands over the head of a body as tall as a villager's model.
        EXPECT_GE(info->GetNameHeight(tg), info->GetModelHeight(1));
        EXPECT_GT(info->GetFamilyNameCount(tg), 0);
        EXPECT_STREQ(info->GetFamilyName(0, tg), "");
        const STallInfo* tall = info->GetTallInfo(tg);
        ASSERT_NE(tall, nullptr);
        EXPECT_GT(tall->defaultTall, 0.0f);
        for (int32_t type = 0; type < 3; ++type)
            EXPECT_GT(info->GetRenderTargetCamera(tg, type)->radius, 0.0f);
        EXPECT_GT(info->GetHeadRotAdjust(tg), 0.0f);
    }
    for (int32_t kind = 0; kind < 7; ++kind)
        EXPECT_NE(info->GetNameInfo(1, kind, 0), nullptr);
    // The level-up notice over the local player: non-player type 3, relation state 3.
    EXPECT_NE(info->GetNameInfo(1, 4, 3), nullptr);

    // The login scenes the login mode shows (login, selection, creation).
    for (int32_t scene : {0, 2, 3})
    {
        const SLoginModeCamera* camera = info->GetLoginModeCamera(scene);
        ASSERT_NE(camera, nullptr);
        EXPECT_FALSE(camera->mapName.empty());
        // The scene's angles are radians: a field of view of 45 degrees, not 45.
        EXPECT_NEAR(camera->fov, 0.7854f, 1e-4f);
        EXPECT_LE(std::fabs(camera->latitude), 1.5708f);
        EXPECT_LE(std::fabs(camera->longitude), 6.2832f);
    }

    // Job classes name existing skills; the experience table covers levels 1 to 98.
    for (int32_t job = 1; job <= 7; ++job)
    {
        const SJobClassInfo* combat = info->GetJobClassInfo(1, job);
        ASSERT_NE(combat, nullptr);
        EXPECT_NE(info->GetSkillInfo(combat->baseSkill1), nullptr);
        if (combat->baseSkill2 >= 0)
        {
            EXPECT_NE(info->GetSkillInfo(combat->baseSkill2), nullptr);
        }
    }
    for (int32_t job : {1, 2})
        EXPECT_NE(info->GetSkillInfo(info->GetJobClassInfo(0, job)->baseSkill1), nullptr);
    for (int32_t tribe = 0; tribe < 3; ++tribe)
        EXPECT_NE(info->GetJobClassInfo(2, tribe), nullptr);
    EXPECT_EQ(info->GetGageType(1, 4), 1);
    for (int32_t level = 1; level < 99; ++level)
        for (int32_t kind = 0; kind < 3; ++kind)
            EXPECT_GT(info->GetLevelExp(level, kind), 0);

    EXPECT_EQ(GetAssertionReportCount(), 0u)
        << (m_reports.empty() ? "" : m_reports[0].expression + " " + m_reports[0].text);
}
