// The area map: block groups and the first block of a group, the picture name with its
// prefix (none for a name too short), a reload only when the picture index or the map
// changes, the arrow around the group's centre; the village pictures by area type; the breath
// gauge going down, recovering, running out, full, with a maximum of 0 and across the clock's
// wrap.
#include "LuaGlueMapTestSupport.h"

#include "client/script/LuaGlueAreaMap.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/core/UIGage.h"
#include "client/ui/core/UIWallpaper.h"
#include "support/PlacedCharacter.h"

namespace
{
TEST(LuaGlueAreaMapBlocks, GroupsAndFirstBlocksAsATable)
{
    struct Case
    {
        int32_t n, rowLength, group, first;
    } cases[] = {
        // R = 4: block 13 is row 1, column 5: group 2, first block 4 (row 0, column 4).
        {13, 8, 2, 4}, {0, 8, 0, 0}, {9, 8, 0, 0}, {18, 8, 5, 18}, {31, 8, 7, 22},
        {2, 4, 1, 2},  {5, 4, 0, 0}, {7, 0, 0, 0}, {-3, 8, 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LuaGlueBlockGroup(c.n, c.rowLength), c.group) << c.n << " " << c.rowLength;
        EXPECT_EQ(LuaGlueGroupFirstBlock(c.n, c.rowLength), c.first) << c.n << " " << c.rowLength;
    }
    // The picture index applies the group formula to the group number once more.
    EXPECT_EQ(LuaGlueBlockGroup(LuaGlueBlockGroup(13, 8), 8), 1);
}

TEST(LuaGlueAreaMapBlocks, PictureNamesTakeThePrefixOverTheirFirstElevenCharacters)
{
    struct Case
    {
        const char* name;
        const char* picture;
    } cases[] = {
        {"abcdefghijk123456", "MiniMap/dm_123456"},
        {"abcdefghijk", "MiniMap/dm_"},
        {"abcdefghij", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaGlueAreaMapPicture(c.name), c.picture) << (c.name ? c.name : "null");
}

class LuaGlueAreaMapTest : public LuaGlueMapTest
{
protected:
    // Map 0: pictures of groups 0 to 2; blocks 0 and 2 are of area type 2.
    std::string MinimapInfo() const override
    {
        return "<R><Area name='a' width='8' height='8'>"
               "<Map name='g0' imageName='abcdefghijk123456' worldMapTypeId='2'/>"
               "<Map name='g1' imageName='short.dds' worldMapTypeId='7'/>"
               "<Map name='g2' imageName='xxxxxxxxxxxpicture_2.dds' worldMapTypeId='2'/>"
               "</Area></R>";
    }
    std::string Layout() const override
    {
        return "<UIXmlFrame name='area' x='0' y='0' width='600' height='600'>"
               "<Object class='UIWallpaper' name='worldView' x='0' y='0' width='600' height='600'/>"
               "<Object class='UIMiniMapArrow' name='arrow' x='0' y='0' width='134' height='134'/>"
               "<Object class='UIGage' name='gage' x='0' y='0' width='100' height='10'/>"
               "<Object class='UIStaticText' name='breathTime' x='0' y='20' width='100' height='14'/>"
               "</UIXmlFrame>";
    }
    void SetUp() override
    {
        LuaGlueMapTest::SetUp();
        LuaGlue::ResetNowAreaMap();
        BindObject("Arrow", frame->FindControl("UIMiniMapArrow", "arrow"));
    }
    UIWallpaper* View() { return dynamic_cast<UIWallpaper*>(frame->FindControl("UIWallpaper", "worldView")); }
    std::string Picture() { return View()->GetWallpaper().GetFileName(); }
    UIWindow* Arrow() { return frame->FindControl("UIMiniMapArrow", "arrow"); }
};

TEST_F(LuaGlueAreaMapTest, ThePictureReloadsOnlyWhenItsIndexOrTheMapChanges)
{
    // Without a seamless world nothing is loaded.
    EXPECT_TRUE(Run("NowAreaMap_Init(Frame)").empty());
    EXPECT_EQ(Picture(), "");
    // R = 4, block 0: picture index 0.
    Seamless(8, 0);
    EXPECT_TRUE(Run("NowAreaMap_Init(Frame)").empty());
    EXPECT_EQ(Picture(), "MiniMap/dm_123456");
    struct Case
    {
        int32_t block;
        int32_t map;
        bool reloads;
        const char* picture;
    } cases[] = {
        {1, 0, false, nullptr},            // the same group
        {8, 0, false, nullptr},            // another group of picture index 0
        {4, 0, true, ""},                  // group 2, picture index 1: its name is too short
        {13, 0, false, nullptr},           // still picture index 1
        {0, 0, true, "MiniMap/dm_123456"}, // picture index 0 again
        {0, 3, true, ""},                  // another map (no pictures there)
        {0, 3, false, nullptr},
    };
    for (const Case& c : cases)
    {
        CGameWorld::Get()->GetSeamlessWorld()->SetCurrentSectionMap(c.block);
        SCurrentMapInfo map;
        map.areaIndex = c.map;
        CGameInfo::Get()->SetCurrentMapInfo(map);
        View()->SetWallpaper("kept.dds", 0, 0, false);
        EXPECT_TRUE(Run("NowAreaMap_UpdateNowAreaMap(Frame, Arrow)").empty()) << c.block;
        EXPECT_EQ(Picture(), c.reloads ? c.picture : "kept.dds") << c.block << " " << c.map;
        EXPECT_EQ(LuaGlue::GetNowAreaMapMap(), c.map) << c.block;
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueAreaMapTest, TheArrowStandsAroundTheCentreOfThePlayersGroup)
{
    // Block 13 of R = 4: first block 4, whose centre is (11520, 1280); O adds 1280 each way.
    Seamless(8, 13);
    struct Case
    {
        float x, y;
        int32_t ax, ay;
    } cases[] = {
        {12800, 2560, 233, 233},
        {12800 + 2560, 2560, 533, 233},
        {12800, 2560 + 2560, 233, -67},
        {12800 - 100, 2560 - 100, 221, 244},
    };
    for (const Case& c : cases)
    {
        PlaceTestPlayer(NiPoint3(c.x, c.y, 0.0f));
        EXPECT_TRUE(Run("NowAreaMap_UpdateNowAreaMap(Frame, Arrow)").empty());
        EXPECT_EQ(Arrow()->GetX(), c.ax) << c.x << " " << c.y;
        EXPECT_EQ(Arrow()->GetY(), c.ay) << c.x << " " << c.y;
    }
    BindObject("NotArrow", View());
    Run("NowAreaMap_UpdateNowAreaMap(Frame, NotArrow)");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"});
}

TEST_F(LuaGlueAreaMapTest, VillageMapsChooseTheirPictureByAreaType)
{
    LoadFrame("<UIXmlFrame name='v' x='0' y='0' width='300' height='300'>"
              "<Object class='UIIcon' name='worldView' x='0' y='0' width='300' height='300'/></UIXmlFrame>");
    struct Case
    {
        int32_t block;
        const char* small;
        const char* big;
    } cases[] = {
        {0, "MiniMap/dm_wo032_greencoral.dds", "MiniMap/dm_wo032_bluecoral.dds"},
        {1, "MiniMap/dm_no022_kuniba.dds", "MiniMap/dm_no022_karakunta.dds"},
        {2, "MiniMap/dm_wo032_greencoral.dds", "MiniMap/dm_wo032_bluecoral.dds"},
        {9, "MiniMap/dm_no022_kuniba.dds", "MiniMap/dm_no022_karakunta.dds"},
    };
    Seamless(8, 0);
    auto* icon = dynamic_cast<UIIcon*>(frame->FindControl("UIIcon", "worldView"));
    ASSERT_NE(icon, nullptr);
    for (const Case& c : cases)
    {
        CGameWorld::Get()->GetSeamlessWorld()->SetCurrentSectionMap(c.block);
        EXPECT_TRUE(Run("SmallVillageMap_Init(Frame)").empty());
        EXPECT_EQ(std::string(icon->GetIconImage().GetFileName()), c.small) << c.block;
        EXPECT_TRUE(Run("BigVillageAreaMap_Init(Frame)").empty());
        EXPECT_EQ(std::string(icon->GetIconImage().GetFileName()), c.big) << c.block;
    }
}

TEST_F(LuaGlueAreaMapTest, TheBreathGaugeGoesDownRecoversAndClosesWhenFull)
{
    SBreathGauge* breath = CGameInfo::Get()->GetBreathInfo();
    auto* gauge = dynamic_cast<UIGage*>(frame->FindControl("UIGage", "gage"));
    struct Case
    {
        int32_t maximum, current, decrease, ended;
        uint32_t dt;
        int32_t after;
        float percent; // -1: the gauge is left as it was
        bool advances;
        bool closes;
    } cases[] = {
        {1000, 500, 2, 0, 100, 300, 30.0f, true, false},
        // Recovering with 30000 and 1000: the rate is raised from 4 to 50, so 20 ms add 1000.
        {30000, 1000, 0, 1, 20, 2000, 6.6667f, true, false},
        {100000, 0, 0, 1, 1, 50, 0.05f, true, false},
        {1000, 990, 0, 1, 10, 1000, 100.0f, true, true},
        // Run out: the clock and the gauge stay.
        {1000, 100, 2, 0, 100, -100, -1.0f, false, false},
        {1000, 500, 2, 0, 0, 500, -1.0f, false, false},
        // A maximum of 0 gives an empty gauge.
        {0, 5, 0, 1, 10, 0, 0.0f, true, false},
        // A huge step is worked in 64 bits.
        {1000, 500, 1000000, 0, 4000000, INT32_MIN, -1.0f, false, false},
    };
    for (const Case& c : cases)
    {
        breath->startValue = c.maximum;
        breath->value = c.current;
        breath->limit = c.decrease;
        breath->ended = c.ended;
        gauge->SetPercent(42.0f);
        UIManager::Get()->ClearCalls();
        EXPECT_TRUE(Run("BreathGaugeBar_Init(Frame)").empty());
        const uint32_t start = s_now;
        s_now += c.dt;
        EXPECT_TRUE(Run("BreathGaugeBar_UpdateGauge(Frame)").empty());
        EXPECT_EQ(breath->value, c.after) << c.maximum << " " << c.current;
        EXPECT_NEAR(gauge->GetPercent(), c.percent < 0 ? 42.0f : c.percent, 0.001) << c.maximum << " " << c.current;
        EXPECT_EQ(LuaGlue::GetBreathClock(), c.advances ? s_now : start) << c.maximum << " " << c.current;
        EXPECT_EQ(UiCalled("CloseWindow", UIID_BREATH_GAUGEBAR), c.closes) << c.maximum << " " << c.current;
    }
    // Across the clock's wrap the step is the time gone.
    s_now = 0xFFFFFFF0u;
    breath->startValue = 1000;
    breath->value = 500;
    breath->limit = 1;
    breath->ended = 0;
    EXPECT_TRUE(Run("BreathGaugeBar_Init(Frame)").empty());
    s_now += 0x20;
    EXPECT_TRUE(Run("BreathGaugeBar_UpdateGauge(Frame)").empty());
    EXPECT_EQ(breath->value, 500 - 0x20);
    EXPECT_TRUE(TakeReports().empty());
    LoadFrame("<UIXmlFrame name='e' x='0' y='0' width='10' height='10'/>");
    EXPECT_TRUE(Run("BreathGaugeBar_UpdateGauge(Frame)").empty());
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pGage", "pSkillTime"}));
}
} // namespace
