// The sample world and interface tables load without a report and hang together: every
// mini-map map has its loading screen, every world-map area names a world area, quest targets
// and world-map places name map targets with their pictures, gathering props have both their
// tables.
#include "TableTestSupport.h"
#include "../ui/core/UiSampleLayoutObjects.h"

#include "client/game/GameInfo.h"
#include "client/tables/PreloadTables.h"
#include "client/ui/core/UIManager.h"
#include "platform/d3dx9/D3DX9.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>

namespace
{
class WorldSampleDataTest : public TableTest
{
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        UIManager::Create();
        CDataPath::SetDataPath(SampleDataFolder().c_str());
    }
    void TearDown() override
    {
        if (CGameInfo::Exists())
            CGameInfo::Destroy();
        UIManager::Destroy();
        TableTest::TearDown();
    }
};
} // namespace

TEST_F(WorldSampleDataTest, LoadsAndHangsTogether)
{
    CGameInfo::Create();
    CDecalInfo::Load();
    CWaveControllerInfo::Load();
    const CGameInfo* info = CGameInfo::Get();

    EXPECT_TRUE(CDecalInfo::IsLoaded());
    EXPECT_FALSE(CDecalInfo::ms_shadowTextureName.empty());
    EXPECT_TRUE(CWaveControllerInfo::ms_active);
    EXPECT_GT(CWaveControllerInfo::ms_motions.size(), 1u);

    // Mini-map maps -> loading screens; world-map areas -> world areas; places -> map targets.
    for (int32_t area = 0; area < 2; ++area)
        for (int32_t map = 0; info->GetMinimapMapTypeId(area, map) != -1; ++map)
        {
            EXPECT_NE(info->GetLoadingImageName(info->GetMinimapMapTypeId(area, map)), nullptr);
            EXPECT_STRNE(info->GetMinimapImageName(area, map), "");
            // The world map shows the player on the world area its map lies in.
            EXPECT_LT(static_cast<size_t>(info->GetMinimapMapTypeId(area, map)),
                      info->GetMinimapTable().GetWorldAreaList().size())
                << "the world area of map " << map << " of area " << area;
        }
    // Each of the nine maps of the sample world's 3 x 3 area lies in the village's world area.
    for (int32_t block = 0; block < 9; ++block)
        EXPECT_EQ(info->GetMinimapMapTypeId(0, block), 0) << "block " << block;
    for (int32_t target = 1; target <= 5; ++target)
    {
        const SMapTargetInfo* place = info->GetMapTargetInfo(target);
        ASSERT_NE(place, nullptr) << target;
        EXPECT_EQ(place->worldMapTypeId, info->GetMinimapMapTypeId(place->worldIndex, 0)) << target;
        // Its marks on the maps (a watched quest's target shows there) are sample pictures.
        for (const std::string& image : {place->imageName, place->worldImageName})
            EXPECT_TRUE(std::filesystem::exists(SampleDataFolder() + "ui/" + image)) << image;
    }
    EXPECT_GT(info->GetLoadingHelpDetailCount(), 0);
    ASSERT_FALSE(info->GetContinentList().empty());
    // The world map opens on the continent of the area the sample zone is entered at (area 0):
    // on no continent its menus would stay empty.
    EXPECT_TRUE(std::any_of(info->GetContinentList().begin(), info->GetContinentList().end(),
                            [](const SWorldmapContinent& continent) { return continent.areaTypeID == 0; }));
    for (const SWorldmapContinent& continent : info->GetContinentList())
        for (const SWorldmapArea& area : continent.areaList)
        {
            EXPECT_FALSE(info->GetMinimapWorld(area.mapTypeID)->imageName.empty());
            for (const SWorldmapNaming& naming : area.namingList)
            {
                EXPECT_NE(info->GetMapTargetInfo(naming.mapTargetID), nullptr);
                EXPECT_EQ(naming.placeList.size(), 3u) << "buildings, boards, NPCs";
                for (const auto& place : naming.placeList)
                    for (int32_t target : place)
                        EXPECT_NE(info->GetMapTargetInfo(target), nullptr) << target;
            }
        }
    EXPECT_EQ(info->GetPlaceMapTargetId(0, 0, 0, 0, 0), 2);

    // Quests: subjects name map targets; the icons of every group and level key exist.
    for (int32_t questId : {1001, 1002, 2001})
    {
        const SQuestInfo* quest = info->GetQuestInfo(questId);
        ASSERT_NE(quest, nullptr) << questId;
        for (const SQuestSubject& subject : quest->subject)
            for (const auto& target : subject.subjectPos)
                EXPECT_NE(info->GetMapTargetInfo(target.second), nullptr);
        const char* group = nullptr;
        const char* level = nullptr;
        EXPECT_TRUE(info->GetQuestIconImages(quest->group, quest->lv, group, level));
        EXPECT_NE(group, nullptr);
    }
    EXPECT_EQ(info->GetSubjectMapTargetId(2001, 0, "Aran"), 5);

    // Gathering props, interface and server tables.
    for (int32_t prop : {1001, 1002, 1003, 1004})
    {
        ASSERT_NE(info->GetActivePropTable().Find(prop), nullptr);
        int32_t ani = 0, effect = -1;
        info->GetPropAni(0, prop, ani, effect);
        EXPECT_NE(ani, 0);
    }
    EXPECT_NE(info->GetLocalAreaTable().GetLocalAreaInfo(1), nullptr);
    const CMenuInfo& menus = info->GetMenuTable();
    for (uint32_t s = 0; menus.GetMenuSet(s); ++s)
        for (int32_t item : menus.GetMenuSet(s)->items)
            EXPECT_NE(menus.GetMenuItem(uint32_t(item)), nullptr);
    for (int32_t command : {0, 1, 3, 4, 12, 13})
        EXPECT_NE(info->GetCommandMenuImageName(command), nullptr);
    uint8_t r = 0, g = 0, b = 0;
    for (int32_t type = 0; type < 50; ++type)
        info->GetTableColor(type, r, g, b);
    int32_t effect = 0, motion = 0;
    EXPECT_EQ(info->FindEmoticon("smile", effect, motion), 2);
    EXPECT_NE(info->FindAniImageInfo("loading_spin"), nullptr);
    EXPECT_NE(info->GetServerErrorInfo(1), nullptr);
    EXPECT_NE(info->GetServerImageInfo(2), nullptr);
    EXPECT_GE(info->GetFacialType(104), 0);
    EXPECT_STREQ(info->GetVehicleKfmName(0), "mov_batoo01.kfm");

    EXPECT_EQ(GetAssertionReportCount(), 0u)
        << (m_reports.empty() ? "" : m_reports[0].expression + " " + m_reports[0].text);
}

// The world map's view draws an area's picture and frame once, at their natural size, and places
// the player and the symbols by the view's size: a smaller picture leaves most of the view bare.
TEST_F(WorldSampleDataTest, EveryWorldAreasPicturesAreAsLargeAsTheWorldMapsView)
{
    int viewWidth = 0;
    int viewHeight = 0;
    VisitSampleLayoutObjects([&](const TiXmlElement& object, const std::string&, const std::string& where) {
        if (where == "UIMiniMap.xml: worldView")
        {
            object.QueryIntAttribute("width", &viewWidth);
            object.QueryIntAttribute("height", &viewHeight);
        }
    });
    ASSERT_GT(viewWidth, 0);
    ASSERT_GT(viewHeight, 0);

    CGameInfo::Create();
    const std::deque<SWorldAreaMap>& areas = CGameInfo::Get()->GetMinimapTable().GetWorldAreaList();
    ASSERT_FALSE(areas.empty());
    for (const SWorldAreaMap& area : areas)
        for (const std::string& picture : {area.imageName, area.frameimageName})
        {
            SCOPED_TRACE(picture);
            D3DXIMAGE_INFO image{};
            ASSERT_EQ(D3DXGetImageInfoFromFileA((SampleDataFolder() + "ui/" + picture).c_str(), &image), D3D_OK);
            EXPECT_EQ(static_cast<int>(image.Width), viewWidth);
            EXPECT_EQ(static_cast<int>(image.Height), viewHeight);
        }
}

// The animated icons: the bag's focus around the slot an item is being used on (animation 0) and
// every animation a sample layout names by "aniName" have a record, and its picture holds all of
// its frames at the record's frame size.
TEST_F(WorldSampleDataTest, EveryAnimatedIconTheGameShowsHasItsPictureAndFrames)
{
    CGameInfo::Create();
    const CGameInfo* info = CGameInfo::Get();
    std::vector<std::pair<std::string, const SAniImageInfo*>> shown = {{"the bag's focus", info->GetAniImageInfo(0)}};
    VisitSampleLayoutObjects([&](const TiXmlElement& object, const std::string& cls, const std::string& where) {
        const TiXmlElement* own = object.FirstChildElement("UIXmlAniIcon");
        if (const char* name = own ? own->Attribute("aniName") : nullptr; cls == "UIXmlAniIcon" && name)
            shown.emplace_back(where + " " + name, info->FindAniImageInfo(name));
    });
    ASSERT_GT(shown.size(), 1u);
    for (const auto& [what, ani] : shown)
    {
        SCOPED_TRACE(what);
        ASSERT_NE(ani, nullptr);
        ASSERT_FALSE(ani->frames.empty());
        D3DXIMAGE_INFO image{};
        ASSERT_EQ(D3DXGetImageInfoFromFileA((SampleDataFolder() + "ui/" + ani->imagefilename).c_str(), &image), D3D_OK);
        ASSERT_GT(ani->width, 0);
        ASSERT_GT(ani->height, 0);
        const int cells = static_cast<int>(image.Width) / ani->width * (static_cast<int>(image.Height) / ani->height);
        for (const SAniImageFrame& frame : ani->frames)
            EXPECT_LT(frame.index, cells);
    }
}

// The sample skills aim as they are used: the slashes at the chosen object (not at a place on
// the ground, which would wait for a ground click), the heal at a friend or at the player.
TEST_F(WorldSampleDataTest, TheSampleSkillsAimAtTheObjectsTheyAreUsedOn)
{
    CGameInfo::Create();
    const struct
    {
        int32_t skill;
        int32_t target;
        bool friendly;
    } cases[] = {{1001, 0, false}, {1002, 0, false}, {2001, 0, true}};
    for (const auto& c : cases)
    {
        const SSkillInfo* skill = CGameInfo::Get()->FindSkillInfo(c.skill);
        ASSERT_NE(skill, nullptr) << c.skill;
        EXPECT_EQ(skill->target, c.target) << c.skill;
        EXPECT_EQ(skill->targetAttribute != 0, c.friendly) << c.skill;
    }
}
