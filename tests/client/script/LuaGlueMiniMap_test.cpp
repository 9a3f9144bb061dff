// The mini-map's symbols: the radius and map position of a point, rim arrows 5 pixels outside
// the map, near and far arrows of quest NPCs, quest-check NPCs that lose their icon outside
// the radius, the world-map target, party members on other maps or offline, the delete
// functions and the local area's name.
#include "LuaGlueMapTestSupport.h"

#include "client/script/LuaGlueMiniMap.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIMiniMapView.h"
#include "client/ui/core/UIStaticText.h"

#include <cmath>
#include "support/PlacedCharacter.h"

namespace
{
// The view is 200 x 200, so the player stands at pixel (100, 100) and one unit is 100 / radius
// pixels. The radii quoted in these tests fit 128 + 512 * factor * zoom: at zoom 0.08, factor 11
// gives 128 + 450.56 = 578.56 and factor 10 gives 537.6.
class LuaGlueMiniMapTest : public LuaGlueMapTest
{
protected:
    // Default zoom 0.08: the radius is 578.56 for NPCs and party members and 537.6 for the
    // target; far beyond 2578.56.
    std::string MapTargets() const override
    {
        // The distances from the origin pick the symbol: Smith at 300 is inside, Baker at 1000
        // lies between 578.56 and 2578.56 and is near, Miller at 5000 is far. Edge at 560 falls
        // between the two radii, and Elsewhere is on map 1 while the others are on map 0. Moving a
        // record changes which case it covers.
        return LuaGlueMapTarget(7, 0, 100, 300, 0, 16, 12, "Smith") +
               LuaGlueMapTarget(8, 0, 100, 1000, 0, 16, 16, "Baker") +
               LuaGlueMapTarget(9, 0, 100, 0, -5000, 16, 16, "Miller") +
               LuaGlueMapTarget(10, 1, 200, 10, 10, 16, 16, "Elsewhere") +
               LuaGlueMapTarget(11, 0, 100, 0, 560, 16, 16, "Edge");
    }
    std::string Layout() const override
    {
        // The 12 x 12 arrow at (94, 94) has its centre at (100, 100), the middle of the map. The
        // expected pixel positions in the tests depend on these sizes.
        return "<UIXmlFrame name='slots' x='0' y='0' width='400' height='300'>"
               "<Object class='UIMiniMapView' name='miniMap' x='0' y='0' width='200' height='200'/>"
               "<Object class='UIMiniMapArrow' name='miniArrow' x='94' y='94' width='12' height='12'/>"
               "<Object class='UIStaticText' name='miniMap_text' x='0' y='210' width='100' height='14'/>"
               "</UIXmlFrame>";
    }
    // Looked up anew on each call, so it follows the current frame after LoadFrame has replaced
    // it.
    UIWindow* View() { return frame->FindControl("UIMiniMapView", "miniMap"); }
    // Symbols are found by class and name together, which lets a test tell an icon from an arrow
    // for the same NPC.
    UIWindow* Symbol(const char* cls, const std::string& name) { return LuaGlueMapSymbol(View(), cls, name.c_str()); }
    bool Has(const char* cls, const std::string& name) { return Symbol(cls, name) != nullptr; }
    std::string N(const char* prefix, int32_t n) { return prefix + std::to_string(n); }
};

TEST(LuaGlueMiniMapPlace, RadiusPositionAndArrowsAsATable)
{
    // x and y are compared for inside rows, and far for outside rows; the remaining fields of a
    // row are placeholders. The row with dy = 5760 shows that a point exactly on the radius is
    // inside, and that north is up (y = 0). The row (-4000, -4500) is within 5760 on each axis but
    // about 6021 away, so it must be measured as a straight distance.
    struct Case
    {
        float zoom, factor, dx, dy;
        bool inside, far;
        float x, y;
    } cases[] = {
        // Zoom 1 on 200 x 200: radius 5760 (factor 11) and 5248 (factor 10).
        {1.0f, 11.0f, 3000.0f, 0.0f, true, false, 100.0f + 100.0f / 5760.0f * 3000.0f, 100.0f},
        {1.0f, 11.0f, 0.0f, 5760.0f, true, false, 100.0f, 0.0f},
        {1.0f, 11.0f, 6000.0f, 0.0f, false, false, 0, 0},
        {1.0f, 11.0f, 8000.0f, 0.0f, false, true, 0, 0},
        {1.0f, 10.0f, 5300.0f, 0.0f, false, false, 0, 0},
        {1.0f, 10.0f, 5200.0f, 0.0f, true, false, 100.0f + 100.0f / 5248.0f * 5200.0f, 100.0f},
        {1.0f, 11.0f, -4000.0f, -4500.0f, false, false, 0, 0},
        {0.0f, 11.0f, 0.0f, 0.0f, true, false, 100.0f, 100.0f},
    };
    for (const Case& c : cases)
    {
        const SMiniMapPlace place = LuaGlueMiniMapPlace(c.zoom, 200, 200, c.factor, c.dx, c.dy);
        EXPECT_EQ(place.inside, c.inside) << c.dx << " " << c.dy;
        if (c.inside)
        {
            EXPECT_NEAR(place.x, c.x, 0.01) << c.dx << " " << c.dy;
            EXPECT_NEAR(place.y, c.y, 0.01) << c.dx << " " << c.dy;
            // An inside point has no arrow to check.
            continue;
        }
        EXPECT_EQ(place.far, c.far) << c.dx << " " << c.dy;
        // The arrow's centre lies 5 pixels outside the rim.
        const float cx = static_cast<float>(place.arrowX + 6) - 100.0f;
        // Adding 6, half of the 12-pixel arrow, turns its top left corner into its centre;
        // subtracting 100 measures from the map's middle.
        const float cy = static_cast<float>(place.arrowY + 6) - 100.0f;
        // 105 is the map's half width of 100 plus the 5 pixels. The tolerance of 1.5 leaves room
        // for arrow positions held in whole pixels.
        EXPECT_NEAR(std::sqrt(cx * cx + cy * cy), 105.0f, 1.5f) << c.dx << " " << c.dy;
    }
}

TEST_F(LuaGlueMiniMapTest, QuestNpcsGetAnIconInsideAndANearOrFarArrowOutside)
{
    // AddQuestNpc takes the target's number and returns the number that ends the symbol's name, so
    // the checks below use the returned one.
    const int32_t smith = AddQuestNpc(7);
    const int32_t baker = AddQuestNpc(8);
    const int32_t miller = AddQuestNpc(9);
    const int32_t elsewhere = AddQuestNpc(10);
    CGameInfo::Get()->AddQuestIconNpc(4242); // no record: not kept, nothing drawn
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestIcon(Frame)").empty());
    auto* icon = dynamic_cast<UIIcon*>(Symbol("UIIcon", N("questNpc", smith)));
    ASSERT_NE(icon, nullptr);
    // 100 + 100 / 578.56 * 300 = 151.85, less half of 16 x 12.
    EXPECT_EQ(icon->GetX(), 151 - 8);
    EXPECT_EQ(icon->GetY(), 100 - 6);
    EXPECT_EQ(icon->GetWidth(), 16);
    EXPECT_EQ(icon->GetHeight(), 12);
    EXPECT_TRUE(icon->IsShowed());
    // Each absent symbol is checked along with the present one, since an NPC must never show two
    // of icon, near arrow and far arrow.
    EXPECT_TRUE(Has("UIMiniMapArrow", N("npcArrowNear", baker)));
    EXPECT_FALSE(Has("UIMiniMapArrow", N("npcArrowFar", baker)));
    EXPECT_FALSE(Has("UIIcon", N("questNpc", baker)));
    EXPECT_TRUE(Has("UIMiniMapArrow", N("npcArrowFar", miller)));
    EXPECT_FALSE(Has("UIMiniMapArrow", N("npcArrowNear", miller)));
    EXPECT_FALSE(Has("UIIcon", N("questNpc", elsewhere)));
    auto* near = dynamic_cast<UIMiniMapArrow*>(Symbol("UIMiniMapArrow", N("npcArrowNear", baker)));
    EXPECT_EQ(near->GetImageName(), "ui/UISkillSlot/Arrow_NPC_Quest_Near.dds");
    EXPECT_EQ(near->GetWidth(), 12);
    // The player walks: the baker comes inside, the smith goes far away.
    PlaceTestPlayer(NiPoint3(900.0f, 0.0f, 0.0f));
    // From x = 900 Baker is 100 away and gets an icon, while Smith is 600 away, just past 578.56
    // but well short of 2578.56, so his icon gives way to a near arrow. Two updates in one script
    // must leave the same symbols as one.
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestIcon(Frame) uiSkillSlot_UpdateMapQuestIcon(Frame)").empty());
    EXPECT_TRUE(Has("UIIcon", N("questNpc", baker)));
    EXPECT_FALSE(Has("UIMiniMapArrow", N("npcArrowNear", baker)));
    EXPECT_TRUE(Has("UIMiniMapArrow", N("npcArrowNear", smith)));
    EXPECT_FALSE(Has("UIIcon", N("questNpc", smith)));
    // Smith is now 4700 away, past 2578.56, so the near arrow has to be replaced by the far one.
    PlaceTestPlayer(NiPoint3(5000.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestIcon(Frame)").empty());
    EXPECT_TRUE(Has("UIMiniMapArrow", N("npcArrowFar", smith)));
    EXPECT_FALSE(Has("UIMiniMapArrow", N("npcArrowNear", smith)));
    // Running again changes nothing: one symbol per NPC.
    const size_t children = View()->GetChildren().size();
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestIcon(Frame)").empty());
    EXPECT_EQ(View()->GetChildren().size(), children);
    // Neither the unknown NPC 4242 nor the one on another map counts as an error worth a report.
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueMiniMapTest, DeletingAQuestIconRemovesItsIconOrItsArrows)
{
    const int32_t smith = AddQuestNpc(7);
    const int32_t miller = AddQuestNpc(9);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestIcon(Frame)").empty());
    // CGameInfo must forget the NPC first: the script function gets only the frame, so the symbols
    // to remove follow from what CGameInfo still lists. Miller is still listed and keeps his
    // arrow.
    CGameInfo::Get()->DelQuestIconNpc(7);
    EXPECT_TRUE(Run("uiSkillSlot_DeleteMapQuestIcon(Frame)").empty());
    EXPECT_FALSE(Has("UIIcon", N("questNpc", smith)));
    EXPECT_TRUE(Has("UIMiniMapArrow", N("npcArrowFar", miller)));
    CGameInfo::Get()->DelQuestIconNpc(9);
    EXPECT_TRUE(Run("uiSkillSlot_DeleteMapQuestIcon(Frame)").empty());
    EXPECT_FALSE(Has("UIMiniMapArrow", N("npcArrowFar", miller)));
}

TEST_F(LuaGlueMiniMapTest, AQuestCheckNpcOutsideTheRadiusLosesItsIconAndGetsNoArrow)
{
    const int32_t n = AddCheckedNpc(0x500, "Villager", 200.0f, 100.0f);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestCheckNpcIcon(Frame)").empty());
    auto* icon = dynamic_cast<UIIcon*>(Symbol("UIIcon", N("questCheckNpc", n)));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetWidth(), 20);
    // 100 + 34.57 is cut to 134, less half of the 20-pixel icon: 124. For y, 100 - 17.28 is cut to
    // 82, giving 72. The cast comes before the subtraction, as whole pixels are expected.
    EXPECT_EQ(icon->GetX(), static_cast<int>(100.0f + 100.0f / 578.56f * 200.0f) - 10);
    EXPECT_EQ(icon->GetY(), static_cast<int>(100.0f - 100.0f / 578.56f * 100.0f) - 10);
    // At 3000 a quest NPC would get a far arrow; a quest-check NPC must leave the view with no
    // child at all.
    PlaceTestCharacter(0x500, NiPoint3(3000.0f, 0.0f, 0.0f));
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestCheckNpcIcon(Frame)").empty());
    EXPECT_TRUE(View()->GetChildren().empty());
    // Deleting: the icon when there is one.
    PlaceTestCharacter(0x500, NiPoint3(0.0f, 0.0f, 0.0f));
    // Brings the icon back at the player's own place, so that the delete function has something to
    // remove.
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapQuestCheckNpcIcon(Frame)").empty());
    CGameInfo::Get()->DelVillagerIcon(0x500);
    EXPECT_TRUE(Run("uiSkillSlot_DeleteMapQuestCheckNpcIcon(Frame)").empty());
    EXPECT_TRUE(View()->GetChildren().empty());
}

TEST_F(LuaGlueMiniMapTest, TheWorldMapTargetUsesTheSmallerRadiusAndNoTargetRemovesAll)
{
    // 560 units north: inside the NPC radius (578.56) but outside the target's (537.6).
    CGameInfo::Get()->SetSavedMapTarget(11);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapTargetIcon(Frame)").empty());
    EXPECT_TRUE(Has("UIMiniMapArrow", "targetArrowNear"));
    EXPECT_FALSE(Has("UIIcon", "targetIcon"));
    // Smith, 300 away, is inside the target's radius too, so the icon takes the place of the
    // arrow.
    CGameInfo::Get()->SetSavedMapTarget(7);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapTargetIcon(Frame)").empty());
    EXPECT_TRUE(Has("UIIcon", "targetIcon"));
    EXPECT_FALSE(Has("UIMiniMapArrow", "targetArrowNear"));
    // A target on another map leaves the symbols as they are.
    CGameInfo::Get()->SetSavedMapTarget(10);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapTargetIcon(Frame)").empty());
    EXPECT_TRUE(Has("UIIcon", "targetIcon"));
    // -1 stands for no target, which clears the view, unlike a target on another map.
    CGameInfo::Get()->SetSavedMapTarget(-1);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapTargetIcon(Frame)").empty());
    EXPECT_TRUE(View()->GetChildren().empty());
}

TEST_F(LuaGlueMiniMapTest, PartyMembersOnOtherMapsOrOfflineHaveNoSymbol)
{
    CGameInfo::Get()->SetMyPartyIndex(1);
    // Member 1 has the player's own id and index, and so gets no symbol although it is online and
    // on the map.
    AddMember(1, "Hero", true, PLAYER_ID, 0, 0, 0);
    AddMember(2, "Near", true, 0x700, 100, 0, 0);
    // 1500 lies between 578.56 and 2578.56, hence a near arrow.
    AddMember(3, "Away", true, 0x701, 1500, 0, 0);
    AddMember(4, "Other", true, 0x702, 10, 0, 1);
    AddMember(5, "Offline", false, 0x703, 10, 0, 0);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapPartyIcon(Frame)").empty());
    EXPECT_FALSE(Has("UIIcon", "partyIcon1"));
    EXPECT_TRUE(Has("UIIcon", "partyIcon2"));
    EXPECT_TRUE(Has("UIMiniMapArrow", "partyArrowNear3"));
    for (const char* none : {"partyIcon4", "partyIcon5"})
        EXPECT_FALSE(Has("UIIcon", none)) << none;
    // Just member 2's icon and member 3's arrow; the count also rules out arrows for members 1, 4
    // and 5.
    EXPECT_EQ(View()->GetChildren().size(), 2u);
    // A member who goes to another map loses the symbol it had.
    CGameInfo::Get()->RemovePartyMember(2);
    // The same member comes back with the last argument, the map, changed from 0 to 3.
    AddMember(2, "Near", true, 0x700, 100, 0, 3);
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapPartyIcon(Frame)").empty());
    EXPECT_FALSE(Has("UIIcon", "partyIcon2"));
    CGameInfo::Get()->RemovePartyMember(3);
    // Member 2's icon went with the update above, so removing member 3's arrow leaves the view
    // empty.
    EXPECT_TRUE(Run("uiSkillSlot_DelPartyMemberIcon(Frame)").empty());
    EXPECT_TRUE(View()->GetChildren().empty());
    AddMember(3, "Away", true, 0x701, 1500, 0, 0);
    // Member 3 is still in the party here: the function for all members clears symbols without
    // regard to who has left.
    EXPECT_TRUE(Run("uiSkillSlot_UpdateMapPartyIcon(Frame) uiSkillSlot_DelAllPartyMemberIcon(Frame)").empty());
    EXPECT_TRUE(View()->GetChildren().empty());
}

TEST_F(LuaGlueMiniMapTest, MissingControlsAreReportedByTheirPointers)
{
    // A frame without children makes each control lookup fail.
    LoadFrame("<UIXmlFrame name='empty' x='0' y='0' width='10' height='10'/>");
    // SetMapName expects two reports, so it goes on to the text after missing the map. ShowMiniMap
    // expects none.
    struct Case
    {
        const char* code;
        std::vector<std::string> reports;
    } cases[] = {
        {"uiSkillSlot_UpdateMapQuestIcon(Frame)", {"pMiniMapView"}},
        {"uiSkillSlot_UpdateMapTargetIcon(Frame)", {"pMiniMapView"}},
        {"uiSkillSlot_DelAllPartyMemberIcon(Frame)", {"pMiniMapView"}},
        {"uiSkillSlot_SetMapName(Frame)", {"pMiniMap", "pMapText"}},
        {"ShowMiniMap(true)", {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Run(c.code).empty()) << c.code;
        // TakeReports also has to empty the list, or one case's reports would show up in the next.
        EXPECT_EQ(TakeReports(), c.reports) << c.code;
    }
}
} // namespace
