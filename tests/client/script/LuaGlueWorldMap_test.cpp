// The world map window: map positions with one floor modulo into the picture and pictures or
// areas of no size, the continent, area, name and place choices with their locks, the saved
// target, following the player's area, icons placed with the selected area's own record, the
// party icons and MiniMapInit's set-up and restored selection.
#include "LuaGlueMapTestSupport.h"

#include "client/script/LuaGlueMiniMap.h"
#include "client/script/LuaGlueWorldMap.h"
#include "client/tables/MapTargetInfo.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISlider.h"
#include "client/ui/core/UIWallpaper.h"
#include "support/PlacedCharacter.h"

namespace
{
// Writes one control of the layout as XML text, placed at 0, 0. Nothing is escaped, so a class or
// a name with a single quote in it would break the layout.
std::string WorldMapTestObject(const char* cls, const char* name, int w, int h)
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='" + std::to_string(w) +
           "' height='" + std::to_string(h) + "'/>";
}

// Fixture of the window tests. The overrides supply the map tables and the layout of the frame.
// The helpers work as a player would: they set a combo box, run the script function that belongs
// to it, and read the lists, pictures and icons back from the frame.
class LuaGlueWorldMapTest : public LuaGlueMapTest
{
protected:
    std::string MapTargets() const override
    {
        // The third argument agrees with the typeId of the area a target shows in: 1 for the
        // village, 0 for the field. The distances give whole pixels: 5120 along x is 100 pixels on
        // the village's 400 pixel picture. Target 24 is 16 by 8, so mixing up width and height
        // would show in its icon's position.
        return LuaGlueMapTarget(20, 0, 1, 0, 0, 10, 10, "Square") +
               LuaGlueMapTarget(21, 0, 1, 5120, 0, 10, 10, "Smithy") +
               LuaGlueMapTarget(22, 0, 1, 0, 2560, 10, 10, "Board") +
               LuaGlueMapTarget(23, 0, 1, 100, 100, 10, 10, "Trainer") +
               LuaGlueMapTarget(24, 0, 1, 5120, 0, 16, 8, "Quest giver") +
               LuaGlueMapTarget(25, 0, 0, 2560, 0, 16, 16, "Field hand") +
               LuaGlueMapTarget(26, 0, 0, 0, 0, 10, 10, "Field gate");
    }
    // Map 0: block 0 is world area 1 (the village), block 1 world area 0 (the field).
    std::string MinimapInfo() const override
    {
        // Area sizes count in units of 5120 and offsets in units of 2560. The village covers 20480
        // by 10240 without an offset, the field 10240 by 10240 shifted by 2560 along x. One
        // position therefore gives different pixels on the two pictures, which tells the records
        // apart.
        return "<R><Area name='a' width='2' height='1'><Map name='b0' imageName='mini_b0.dds' worldMapTypeId='1'/>"
               "<Map name='b1' imageName='mini_b1.dds' worldMapTypeId='0'/></Area><WorldAreaMap>"
               "<Map typeId='0' name='Field' imageName='field.dds' frameimageName='field_frame.dds' width='2' "
               "height='2' offSetX='1' offSetY='0'/>"
               "<Map typeId='1' name='Village' imageName='village.dds' frameimageName='village_frame.dds' width='4' "
               "height='2' offSetX='0' offSetY='0'/></WorldAreaMap></R>";
    }
    std::string WorldmapTargets() const override
    {
        // The area list takes its order from here and not from the typeIds: the village comes
        // first and becomes entry 1, the field entry 2, after "none" at 0. "Far" has no Area
        // element, so it serves as the continent without areas. The placeTypes 0, 1 and 2 feed the
        // building, bulletin and trainer lists.
        return "<R><Worldmap continentID='1' areaTypeID='5' continentName='Far' imageName='far.dds' "
               "frameimageName='far_frame.dds'/>"
               "<Worldmap continentID='2' areaTypeID='0' continentName='Home' imageName='home.dds' "
               "frameimageName='home_frame.dds'>"
               "<Area continentID='2' mapTypeID='1'><Naming namingID='1' mapTargetID='20'>"
               "<Place placeType='0'><PlaceList placeID='0' mapTargetID='21'/></Place>"
               "<Place placeType='1'><PlaceList placeID='0' mapTargetID='22'/></Place>"
               "<Place placeType='2'><PlaceList placeID='0' mapTargetID='23'/></Place></Naming></Area>"
               "<Area continentID='2' mapTypeID='0'><Naming namingID='2' mapTargetID='26'/></Area>"
               "</Worldmap></R>";
    }
    // Message 35 is the text of entry 0 in the lists below the continent. The continent list has
    // no such entry, so its index 0 is already a continent.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{35, "none"}}; }
    std::string Layout() const override
    {
        // The view is 400 by 200, the picture size of the position test, so the pixels worked out
        // there hold here too. The player's arrow is 10 by 10, which puts its corner 5 pixels left
        // of and above the point it marks.
        std::string layout = "<UIXmlFrame name='world' x='0' y='0' width='500' height='400'>" +
                             WorldMapTestObject("UIWallpaper", "worldView", 400, 200) +
                             WorldMapTestObject("UIWallpaper", "worldFrame", 400, 200) +
                             WorldMapTestObject("UIMiniMapArrow", "playArrow", 10, 10) +
                             WorldMapTestObject("UIMiniMapArrow", "headArrow", 12, 12) +
                             WorldMapTestObject("UISlider", "slider", 100, 10) +
                             WorldMapTestObject("UIContainer", "menu", 100, 100);
        for (const char* combo :
             {"worldLayout", "areaLayout", "namingLayout", "buildingLayout", "bulletinLayout", "abilityNpcLayout"})
            layout += WorldMapTestObject("UIComboBox", combo, 100, 16);
        return layout + "</UIXmlFrame>";
    }
    void SetUp() override
    {
        // The base set-up has to come first, because the next line looks the arrow up in the
        // frame.
        LuaGlueMapTest::SetUp();
        BindObject("Arrow", frame->FindControl("UIMiniMapArrow", "headArrow"));
        // The following flag and the CGameInfo values outlive a single test, so without these
        // resets a test would start with the area, target or saved selection of the one before. -1
        // stands for no area or no target.
        LuaGlue::SetWorldMapFollowing(false);
        CGameInfo::Get()->SetWorldMapSelectedArea(-1);
        CGameInfo::Get()->SetWorldMapTarget(-1);
        CGameInfo::Get()->SetSavedMapTarget(-1);
        CGameInfo::Get()->SetSavedWorldMapSelection(0, 0, 0, 0);
    }
    UIComboBox* Combo(const char* name) { return dynamic_cast<UIComboBox*>(frame->FindControl("UIComboBox", name)); }
    UIWindow* View() { return frame->FindControl("UIWallpaper", "worldView"); }
    std::string Picture(const char* name)
    {
        return dynamic_cast<UIWallpaper*>(frame->FindControl("UIWallpaper", name))->GetWallpaper().GetFileName();
    }
    UIIcon* Icon(const std::string& name)
    {
        return dynamic_cast<UIIcon*>(LuaGlueMapSymbol(View(), "UIIcon", name.c_str()));
    }
    // The text is read from the current entry, so the list is read by moving the selection through
    // it. The old selection is put back at the end, or reading a list in the middle of a test
    // would change what the next script call finds.
    std::vector<std::string> Items(const char* name)
    {
        std::vector<std::string> items;
        UIComboBox* combo = Combo(name);
        const int kept = combo->GetCurSel();
        for (int i = 0; i < combo->GetItemCount(); ++i)
        {
            combo->SetCurSel(i);
            items.push_back(combo->GetCurSelText());
        }
        combo->SetCurSel(kept);
        return items;
    }
    // The player in the village (block 0 of map 0) of the seamless world.
    void InVillage() { Seamless(4, 0); }
    // The entry is set before the call because the script function gets the frame alone and has to
    // read the choice from the combo box.
    void Choose(const char* combo, int entry, const char* select)
    {
        Combo(combo)->SetCurSel(entry);
        EXPECT_TRUE(Run(std::string(select) + "(Frame)").empty()) << select;
    }
    // Continent "Home", area "Village", its one naming.
    void ChooseVillageSquare()
    {
        // MiniMapInit is not run here, so the continent list is filled by hand, in the order
        // MiniMapInit would give it.
        Combo("worldLayout")->AddItem("Far");
        Combo("worldLayout")->AddItem("Home");
        // The order is fixed from the top down, because a choice fills the list below it: until
        // "Home" is chosen, the area list has no entry 1 to select.
        Choose("worldLayout", 1, "uiWorldMap_SelectWorld");
        Choose("areaLayout", 1, "uiWorldMap_SelectArea");
        Choose("namingLayout", 1, "uiWorldMap_SelectNaming");
    }
};

TEST(LuaGlueWorldMapPosition, PositionsWrapIntoThePictureByOneFloorModulo)
{
    // With 4 by 2 units on 400 by 200 pixels, 5120 is 100 pixels on both axes. Position 0, 0 lies
    // in the middle at (200, 100), and y grows upwards: y = 2560 gives 100 - 50 = 50.
    SWorldAreaMap record;
    record.width = 4;
    record.height = 2;
    // The wrapped rows in numbers: x = 12800 is 200 + 250 = 450, y = 6656 is 100 - 130 = -30, and
    // x = -20480 is 200 - 400 = -200. The C++ remainder of -200 by 400 is still -200, so the
    // result needs a floor modulo to land inside the picture.
    struct Case
    {
        float x, y;
        int32_t offX, offY, w, h;
        bool placed;
        int32_t px, py;
    } cases[] = {
        {0, 0, 0, 0, 400, 200, true, 200, 100},
        {5120, 0, 0, 0, 400, 200, true, 300, 100},
        {0, 2560, 0, 0, 400, 200, true, 200, 50},
        // px 450 on 400 pixels becomes 50; py -30 on 200 pixels becomes 170.
        {12800, 0, 0, 0, 400, 200, true, 50, 100},
        {0, 6656, 0, 0, 400, 200, true, 200, 170},
        // px -200 (k = 0) grows by one width; px -600 by two.
        {-20480, 0, 0, 0, 400, 200, true, 200, 100},
        {-40960, 0, 0, 0, 400, 200, true, 200, 100},
        // The offset in units of 2560.
        {0, 0, 2, -1, 400, 200, true, 300, 150},
        // A picture or an area of no size places nothing.
        {0, 0, 0, 0, 0, 200, false, 0, 0},
        {0, 0, 0, 0, 400, 0, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        record.offSetX = c.offX;
        record.offSetY = c.offY;
        // No row expects -1, so a call that returns true without writing its results fails the
        // comparison.
        int32_t px = -1;
        int32_t py = -1;
        EXPECT_EQ(LuaGlueWorldMapPosition(record, c.w, c.h, c.x, c.y, px, py), c.placed) << c.x << " " << c.y;
        if (!c.placed)
            continue;
        EXPECT_EQ(px, c.px) << c.x << " " << c.y;
        EXPECT_EQ(py, c.py) << c.x << " " << c.y;
    }
    // Width and height are left at their defaults here, which is an area of no size although the
    // picture is a normal one.
    SWorldAreaMap flat;
    int32_t px = 0;
    int32_t py = 0;
    EXPECT_FALSE(LuaGlueWorldMapPosition(flat, 400, 200, 10, 10, px, py));
}

TEST_F(LuaGlueWorldMapTest, ChoosingAContinentAnAreaANameAndAPlace)
{
    // The steps below build on one another: first down through the lists, then back up to "none",
    // then to the other continent.
    InVillage();
    ChooseVillageSquare();
    CGameInfo* info = CGameInfo::Get();
    EXPECT_EQ(Picture("worldView"), "village.dds");
    EXPECT_EQ(Picture("worldFrame"), "village_frame.dds");
    EXPECT_EQ(info->GetWorldMapSelectedArea(), 1);
    EXPECT_TRUE(LuaGlue::IsWorldMapFollowing()); // the player's own area
    EXPECT_EQ(Items("areaLayout"), (std::vector<std::string>{"none", "Village", "Field"}));
    EXPECT_EQ(Items("namingLayout"), (std::vector<std::string>{"none", "Square"}));
    // Choosing a name sets a target at once, the mapTargetID of its Naming element. The three
    // place lists are filled by the same call.
    EXPECT_EQ(info->GetWorldMapTarget(), 20);
    EXPECT_EQ(Items("buildingLayout"), (std::vector<std::string>{"none", "Smithy"}));
    EXPECT_EQ(Items("bulletinLayout"), (std::vector<std::string>{"none", "Board"}));
    EXPECT_EQ(Items("abilityNpcLayout"), (std::vector<std::string>{"none", "Trainer"}));
    // The rows run in order. The first three move the choice from list to list, so the list used
    // before has to fall back to entry 0. The last row starts with the trainer still chosen, and
    // taking "none" in the building list has to clear that as well.
    struct Case
    {
        const char* combo;
        int entry;
        const char* select;
        int32_t target;
    } cases[] = {
        {"buildingLayout", 1, "uiWorldMap_SelectBuilding", 21},
        {"bulletinLayout", 1, "uiWorldMap_SelectBulletin", 22},
        {"abilityNpcLayout", 1, "uiWorldMap_SelectabilityNpc", 23},
        // "none" gives the naming's own target back.
        {"buildingLayout", 0, "uiWorldMap_SelectBuilding", 20},
    };
    for (const Case& c : cases)
    {
        Choose(c.combo, c.entry, c.select);
        EXPECT_EQ(info->GetWorldMapTarget(), c.target) << c.select;
        for (const char* other : {"buildingLayout", "bulletinLayout", "abilityNpcLayout"})
        {
            // The std::string makes this a comparison of text. Two plain const char pointers would
            // be compared by address.
            if (std::string(other) != c.combo)
            {
                EXPECT_EQ(Combo(other)->GetCurSel(), 0) << c.select << " " << other;
            }
        }
    }
    // Back to "none" for the name, then for the area: the lists below are emptied and locked.
    Choose("namingLayout", 0, "uiWorldMap_SelectNaming");
    EXPECT_EQ(info->GetWorldMapTarget(), -1);
    EXPECT_EQ(Combo("buildingLayout")->GetItemCount(), 0);
    EXPECT_EQ(Combo("buildingLayout")->GetDisable(), 1);
    // A list is locked by the choice above it and not by its own "none". The names stay open while
    // an area is chosen and are locked once the area goes back to "none" too.
    EXPECT_EQ(Combo("namingLayout")->GetDisable(), 0);
    Choose("areaLayout", 0, "uiWorldMap_SelectArea");
    EXPECT_EQ(Combo("namingLayout")->GetDisable(), 1);
    EXPECT_EQ(Combo("namingLayout")->GetItemCount(), 0);
    // A continent without areas.
    Choose("worldLayout", 0, "uiWorldMap_SelectWorld");
    // A continent has a picture of its own, shown while no area is selected. Following has to end
    // with the choice, or the next update would put the player's area back.
    EXPECT_EQ(Picture("worldView"), "far.dds");
    EXPECT_FALSE(LuaGlue::IsWorldMapFollowing());
    EXPECT_EQ(Items("areaLayout"), std::vector<std::string>{"none"});
    EXPECT_EQ(info->GetWorldMapSelectedArea(), -1);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueWorldMapTest, TheTargetIsSavedOnlyForThePlayersOwnArea)
{
    InVillage();
    ChooseVillageSquare();
    CGameInfo* info = CGameInfo::Get();
    Choose("bulletinLayout", 1, "uiWorldMap_SelectBulletin");
    EXPECT_TRUE(Run("uiWorldMap_TargetSave(Frame)").empty());
    EXPECT_EQ(info->GetSavedMapTarget(), 22);
    const int32_t* saved = info->GetSavedWorldMapSelection();
    // The name and bulletin lists stand at entry 1, the building and trainer lists at 0, which
    // gives 1, 0, 1, 0.
    EXPECT_EQ(std::vector<int32_t>(saved, saved + 4), (std::vector<int32_t>{1, 0, 1, 0}));
    // The field is not where the player is.
    Choose("areaLayout", 2, "uiWorldMap_SelectArea");
    EXPECT_FALSE(LuaGlue::IsWorldMapFollowing());
    Choose("namingLayout", 1, "uiWorldMap_SelectNaming");
    EXPECT_EQ(info->GetWorldMapTarget(), 26);
    EXPECT_TRUE(Run("uiWorldMap_TargetSave(Frame)").empty());
    // Saving while another area is shown does not leave the earlier 22 in place. It clears the
    // saved target and the four entries, although 26 remains the current target.
    EXPECT_EQ(info->GetSavedMapTarget(), -1);
    saved = info->GetSavedWorldMapSelection();
    EXPECT_EQ(std::vector<int32_t>(saved, saved + 4), (std::vector<int32_t>{0, 0, 0, 0}));
    // Without a seamless world nothing is saved or cleared.
    info->SetSavedMapTarget(7);
    CGameWorld::Get()->SetSeamlessWorld(false);
    EXPECT_TRUE(Run("uiWorldMap_TargetSave(Frame)").empty());
    EXPECT_EQ(info->GetSavedMapTarget(), 7);
}

TEST_F(LuaGlueWorldMapTest, TheMapFollowsThePlayersAreaUntilAContinentIsChosen)
{
    InVillage();
    LuaGlue::SetWorldMapFollowing(true);
    PlaceTestPlayer(NiPoint3(5120.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Run("UpdateWorldMap(Frame, Arrow)").empty());
    EXPECT_EQ(CGameInfo::Get()->GetWorldMapSelectedArea(), 1);
    EXPECT_EQ(Picture("worldView"), "village.dds");
    UIWindow* arrow = frame->FindControl("UIMiniMapArrow", "playArrow");
    EXPECT_TRUE(arrow->IsShowed());
    // The village's record puts x = 5120 at pixel 300 and y = 0 at pixel 100. Half the arrow's
    // size comes off both.
    EXPECT_EQ(arrow->GetX(), 300 - 5);
    EXPECT_EQ(arrow->GetY(), 100 - 5);
    // The player walks into the field (block 1): both pictures switch.
    CGameWorld::Get()->GetSeamlessWorld()->SetCurrentSectionMap(2);
    EXPECT_TRUE(Run("UpdateWorldMap(Frame, Arrow)").empty());
    EXPECT_EQ(CGameInfo::Get()->GetWorldMapSelectedArea(), 0);
    EXPECT_EQ(Picture("worldView"), "field.dds");
    EXPECT_EQ(Picture("worldFrame"), "field_frame.dds");
    // After a continent is chosen the map stays, and the arrow hides outside the area shown.
    Combo("worldLayout")->AddItem("Far");
    Choose("worldLayout", 0, "uiWorldMap_SelectWorld");
    // Back in the village, a map that still followed would show village.dds again. No area is
    // selected now, so none matches the player's and the arrow has no place on the picture.
    CGameWorld::Get()->GetSeamlessWorld()->SetCurrentSectionMap(0);
    EXPECT_TRUE(Run("UpdateWorldMap(Frame, Arrow)").empty());
    EXPECT_EQ(Picture("worldView"), "far.dds");
    EXPECT_FALSE(arrow->IsShowed());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueWorldMapTest, IconsOfTheSelectedAreaArePlacedWithThatAreasRecord)
{
    InVillage();
    // The helper takes a map target and returns the number that ends the icon's name.
    const int32_t giver = AddQuestNpc(24);
    const int32_t hand = AddQuestNpc(25);
    // The field is shown while the player is in the village: the field hand is placed with
    // the field's record (2 x 2, offset x 1): (2560 + 2560) on 400 pixels of 5120 units each
    // side gives 400, which wraps to 0.
    CGameInfo::Get()->SetWorldMapSelectedArea(0);
    EXPECT_TRUE(Run("uiWorldMap_UpdateNpcIcon(Frame)").empty());
    ASSERT_NE(Icon("questNpc" + std::to_string(hand)), nullptr);
    // The x position tells which record was used: the village's would put the same target at 200 +
    // 50 = 250. Half the icon's size comes off, and the result of -8 is kept although it lies
    // outside the view.
    EXPECT_EQ(Icon("questNpc" + std::to_string(hand))->GetX(), 0 - 8);
    EXPECT_EQ(Icon("questNpc" + std::to_string(hand))->GetY(), 100 - 8);
    EXPECT_EQ(Icon("questNpc" + std::to_string(giver)), nullptr);
    // The village shown: the giver at (300, 100), 16 x 8; the field hand goes.
    CGameInfo::Get()->SetWorldMapSelectedArea(1);
    // One function both adds and removes. The hand's icon, left from the first update, has to go
    // because its target belongs to the area no longer shown.
    EXPECT_TRUE(Run("uiWorldMap_UpdateNpcIcon(Frame)").empty());
    UIIcon* icon = Icon("questNpc" + std::to_string(giver));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetX(), 300 - 8);
    EXPECT_EQ(icon->GetY(), 100 - 4);
    EXPECT_EQ(icon->GetWidth(), 16);
    EXPECT_EQ(Icon("questNpc" + std::to_string(hand)), nullptr);
    // The hand's icon is gone already, so once the giver's entry is removed, the clean-up has to
    // leave the view without children.
    CGameInfo::Get()->DelQuestIconNpc(24);
    EXPECT_TRUE(Run("uiWorldMap_DeleteMapQuestIcon(Frame)").empty());
    EXPECT_TRUE(View()->GetChildren().empty());
}

TEST_F(LuaGlueWorldMapTest, PartyIconsSkipThePlayerAndGoWhenAMemberIsOffline)
{
    InVillage();
    CGameInfo::Get()->SetWorldMapSelectedArea(1);
    // Member 1 is online and stands in the village like the others, so its missing icon can come
    // from being the player and from nothing else.
    CGameInfo::Get()->SetMyPartyIndex(1);
    AddMember(1, "Hero", true, PLAYER_ID, 0, 0, 0);
    AddMember(2, "Friend", true, 0x900, 5120, 0, 0);
    AddMember(3, "Sleeper", true, 0x901, 0, 0, 0);
    EXPECT_TRUE(Run("uiWorldMap_UpdateMapPartyIcon(Frame)").empty());
    EXPECT_EQ(Icon("party1"), nullptr);
    ASSERT_NE(Icon("party2"), nullptr);
    EXPECT_EQ(Icon("party2")->GetX(), 300 - 10);
    ASSERT_NE(Icon("party3"), nullptr);
    // The member comes back under the same index and at the same place with the online flag off,
    // so the flag alone makes the update remove the icon it made before.
    CGameInfo::Get()->RemovePartyMember(3);
    AddMember(3, "Sleeper", false, 0x901, 0, 0, 0);
    EXPECT_TRUE(Run("uiWorldMap_UpdateMapPartyIcon(Frame)").empty());
    EXPECT_EQ(Icon("party3"), nullptr);
    CGameInfo::Get()->RemovePartyMember(2);
    EXPECT_TRUE(Run("uiWorldMap_DelPartyMemberIcon(Frame)").empty());
    EXPECT_TRUE(View()->GetChildren().empty());
}

TEST_F(LuaGlueWorldMapTest, MiniMapInitFillsTheListsAndRestoresTheSavedSelection)
{
    CGameInfo* info = CGameInfo::Get();
    // Outside the seamless world only the flags are set.
    EXPECT_TRUE(Run("MiniMapInit(Frame)").empty());
    // SetUp switched following off, so the true comes from MiniMapInit.
    EXPECT_TRUE(LuaGlue::IsWorldMapFollowing());
    EXPECT_EQ(Combo("worldLayout")->GetItemCount(), 0);
    InVillage();
    info->SetWorldMapTranslucency(0.5f);
    info->SetSavedWorldMapSelection(1, 0, 1, 0);
    EXPECT_TRUE(Run("MiniMapInit(Frame)").empty());
    EXPECT_EQ(Items("worldLayout"), (std::vector<std::string>{"Far", "Home"}));
    EXPECT_EQ(Combo("worldLayout")->GetCurSel(), 1);
    // The slider counts in hundredths: 0.5 is position 50.
    EXPECT_EQ(dynamic_cast<UISlider*>(frame->FindControl("UISlider", "slider"))->GetPos(), 50);
    EXPECT_EQ(Combo("areaLayout")->GetCurSel(), 1);
    EXPECT_EQ(Combo("namingLayout")->GetCurSel(), 1);
    EXPECT_EQ(Combo("bulletinLayout")->GetCurSel(), 1);
    // 22 and not 20 shows that the board was restored after the name, because choosing the name
    // alone would leave the name's own target.
    EXPECT_EQ(info->GetWorldMapTarget(), 22);
    EXPECT_EQ(info->GetWorldMapSelectedArea(), 1);
    EXPECT_EQ(Picture("worldView"), "village.dds");
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueWorldMapTest, MiniMapInitLetsClicksThroughTheMapsTransparentParts)
{
    auto* gameFrame = new UIGameFrame;
    // The text stays in a variable because the loader gets a pointer and a length into it. Two
    // calls of Layout() would take them from two different strings.
    const std::string text = Layout();
    gameFrame->LoadXmlFromMemory(text.data(), text.size(), "UIMiniMap.xml");
    UIManager::Get()->AddWindow(gameFrame);
    BindObject("WorldMap", gameFrame);
    // Checked before the call, so that the true below is known to be MiniMapInit's work.
    EXPECT_FALSE(gameFrame->IsPickCheckByAlpha());
    // Outside the seamless world too: the hit test is the first step.
    EXPECT_TRUE(Run("MiniMapInit(WorldMap)").empty());
    EXPECT_TRUE(gameFrame->IsPickCheckByAlpha());
    UIManager::Get()->DeleteWindow(gameFrame);
}

TEST_F(LuaGlueWorldMapTest, TranslucencyMenuAndMissingControls)
{
    auto* slider = dynamic_cast<UISlider*>(frame->FindControl("UISlider", "slider"));
    // The range now starts at 30 and no position is set after it, so the slider stands at 30,
    // which is stored as 30 / 100 = 0.3.
    slider->SetRange(30, 100);
    EXPECT_TRUE(Run("uiWorldMap_SliderTranslucency(Frame)").empty());
    EXPECT_FLOAT_EQ(CGameInfo::Get()->GetWorldMapTranslucency(), 0.3f);
    EXPECT_TRUE(Run("uiWorldMap_SetMenuVisible(Frame, false)").empty());
    EXPECT_FALSE(frame->FindControl("UIContainer", "menu")->IsShowed());
    EXPECT_TRUE(Run("uiWorldMap_SetMenuVisible(Frame, true)").empty());
    EXPECT_TRUE(frame->FindControl("UIContainer", "menu")->IsShowed());
    // A heading arrow of another class: the assertion, nothing else.
    BindObject("NotArrow", frame->FindControl("UISlider", "slider"));
    Run("UpdateWorldMap(Frame, NotArrow)");
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"false"});
    // This frame has no children, so the script functions find none of the controls they look up.
    LoadFrame("<UIXmlFrame name='empty' x='0' y='0' width='10' height='10'/>");
    InVillage();
    // The reports are the names of the missing controls in the order they are looked up. A
    // function goes on after a missing one, so a single call can report several.
    struct Case
    {
        const char* code;
        std::vector<std::string> reports;
    } cases[] = {
        {"uiWorldMap_SliderTranslucency(Frame)", {"pTransSlider", "pWorldView", "pWorldFrame"}},
        {"uiWorldMap_SetMenuVisible(Frame, true)", {"pMenuContainer"}},
        {"uiWorldMap_SelectNaming(Frame)",
         {"pWorldLayoutComboBox", "pAreaLayoutComboBox", "pNamingLayoutComboBox", "pBuildingLayoutComboBox",
          "pBulletinLayoutComboBox", "pAbilityNpcLayoutComboBox"}},
        // The icon functions skip a missing view quietly.
        {"uiWorldMap_UpdateNpcIcon(Frame) uiWorldMap_UpdateMapPartyIcon(Frame)", {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Run(c.code).empty()) << c.code;
        // Taking the reports also empties the list, or a row would find those of the rows before
        // it.
        EXPECT_EQ(TakeReports(), c.reports) << c.code;
    }
}
} // namespace
