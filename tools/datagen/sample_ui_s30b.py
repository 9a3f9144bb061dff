"""Sample layouts and scripts of the casting bar, the skill-learning windows, the world map,
the area and village maps and the breath gauge, with the mini-map symbols of the skill slot
bar. Imported by sample_ui.py, whose LAYOUTS, SPECIAL and SCRIPTS it fills."""
import sys

# sample_ui runs as the program (its dicts are those of "__main__") or is imported by name.
ui = sys.modules["sample_ui"] if "sample_ui" in sys.modules else sys.modules["__main__"]
FONT, PLAYER_ITEM_CLASS, SCRIPTS, SPECIAL = ui.FONT, ui.PLAYER_ITEM_CLASS, ui.SCRIPTS, ui.SPECIAL
frame, player_obj, player_text = ui.frame, ui.player_obj, ui.player_text


def cast_bar_layout():
    body = "".join(player_obj("UIGage", f"gage{i}", 10, 10, 200, 10, "<UIGage />") for i in range(11))
    body += player_text("skillTime", 216, 8, 40)
    # The bar fills and closes itself from its per-frame update: its OnProcess runs from this
    # ticker.
    body += player_obj("UIUpdateFrameControl", "ticker", 0, 0, 1, 1)
    return frame("skillcastbar", 412, 560, 260, 30, body, script="skillcastbar.lua",
                 handlers="<OnInit>InitSkillGage(Frame)</OnInit><OnProcess>UpdateSkillGage(Frame)</OnProcess>")


def skill_learn_layout(name, kind):
    body = (player_obj("UIRadioButton", "LifeBtn", 10, 30, 16, 16, "<UIRadioButton />",
                       "<OnClick>skillLearn_SkillTypeRadioButtonCheck(Frame, 0)</OnClick>")
            + player_obj("UIRadioButton", "CombatBtn", 40, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>skillLearn_SkillTypeRadioButtonCheck(Frame, 1)</OnClick>")
            + player_obj("UIRadioButton", "TrainingBtn", 70, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>skillLearn_SkillTypeRadioButtonCheck(Frame, 3)</OnClick>")
            + player_text("combatAllPage", 110, 270, 60, "1 / 1")
            + player_obj("UIImageButton", "prev", 80, 268, 20, 16, "",
                         "<OnClick>skillLearn_PreviousPage(Frame)</OnClick>")
            + player_obj("UIImageButton", "next", 180, 268, 20, 16, "", "<OnClick>skillLearn_NextPage(Frame)</OnClick>")
            + player_obj("UIImageButton", "learn", 210, 268, 60, 20, "",
                         "<OnClick>skillLearn_ClickedSkilllearn()</OnClick>"))
    for r in range(6):
        y = 52 + r * 34
        body += (player_obj("UIWallpaper", f"Skill_Icon_list{r}", 6, y, 268, 32, ui.PANEL_TILED_WALLPAPER)
                 + player_obj("UIItem", f"Skill{r}", 8, y, 32, 32, PLAYER_ITEM_CLASS,
                              f"<OnClick>skillLearn_SkillClicked(Frame, Self, {r})</OnClick>")
                 + player_text(f"Level{r}", 44, y + 2, 24)
                 + player_text(f"Name{r}", 70, y + 2, 100, cls="UIStaticTextOptional")
                 + player_text(f"pe{r}", 172, y + 2, 40) + player_text(f"rn{r}", 214, y + 2, 30)
                 + player_obj("UIRadioButton", f"Selection{r}", 254, y + 8, 14, 14, "<UIRadioButton />",
                              f"<OnClick>skillLearn_SkillClickedIndex(Frame, {r})</OnClick>"))
    return frame(name, 300, 120, 280, 300, body, script="skilllearn.lua",
                 handlers=f"<OnInit>skillLearn_Init(Frame, {kind})</OnInit>"
                          "<OnEventSelectRefresh>skillLearn_View(Frame, skillLearn_GetSkillLearnType())"
                          "</OnEventSelectRefresh>")


def world_combo(name, x, y, select):
    return player_obj("UIComboBox", name, x, y, 120, 18, f'<UIComboBox listheight="18">{FONT}</UIComboBox>',
                      f"<OnClick>{select}(Frame)</OnClick>")


# The world map's view, where the area's picture and frame are drawn and its symbols placed.
WORLD_VIEW_SIZE = (512, 384)


def world_map_layout():
    arrow = '<RegisterControl class="UIMiniMapArrow" name="headArrow" />'
    menu = (world_combo("worldLayout", 4, 4, "uiWorldMap_SelectWorld")
            + world_combo("areaLayout", 4, 26, "uiWorldMap_SelectArea")
            + world_combo("namingLayout", 4, 48, "uiWorldMap_SelectNaming")
            + world_combo("buildingLayout", 4, 70, "uiWorldMap_SelectBuilding")
            + world_combo("bulletinLayout", 4, 92, "uiWorldMap_SelectBulletin")
            + world_combo("abilityNpcLayout", 4, 114, "uiWorldMap_SelectabilityNpc")
            + player_obj("UIImageButton", "save", 4, 140, 60, 20, "", "<OnClick>uiWorldMap_TargetSave(Frame)</OnClick>"))
    # The map's picture and its frame's are given by the window's script from the area's record.
    body = (player_obj("UIWallpaper", "worldView", 0, 20, *WORLD_VIEW_SIZE, ui.wallpaper_class(""))
            + player_obj("UIWallpaper", "worldFrame", 0, 20, *WORLD_VIEW_SIZE, ui.wallpaper_class(""))
            + player_obj("UIMiniMapArrow", "playArrow", 250, 200, 12, 12, "<UIMiniMapArrow />")
            + player_obj("UIMiniMapArrow", "headArrow", 490, 2, 16, 16, "<UIMiniMapArrow />")
            + player_obj("UISlider", "slider", 380, 406, 120, 12, "<UISlider />",
                         "<OnClick>uiWorldMap_SliderTranslucency(Frame)</OnClick>")
            + player_obj("UIContainer", "menu", 516, 20, 130, 170, "<UIContainer />" + menu.replace("\n", ""))
            + player_obj("UIImageButton", "menuOn", 516, 196, 60, 20, "",
                         "<OnClick>uiWorldMap_SetMenuVisible(Frame, true)</OnClick>")
            + player_obj("UIImageButton", "menuOff", 580, 196, 60, 20, "",
                         "<OnClick>uiWorldMap_SetMenuVisible(Frame, false)</OnClick>")
            # The window's per-frame update (the player's marker and heading): its OnProcess runs
            # from this ticker.
            + player_obj("UIUpdateFrameControl", "ticker", 0, 0, 1, 1))
    return frame("worldmap", 120, 80, 650, 424, body, script="worldmap.lua",
                 handlers="<OnInit>MiniMapInit(Frame)</OnInit>"
                          f"<OnProcess>{arrow}UpdateWorldMap(Frame, UIMiniMapArrow_headArrow)</OnProcess>"
                          "<OnEventSelectRefresh>WorldMapRefresh(Frame)</OnEventSelectRefresh>"
                          "<OnEventDeleteMapIcon>uiWorldMap_DeleteMapQuestIcon(Frame)</OnEventDeleteMapIcon>"
                          "<OnEventDeleteCheckQuestNpc>uiWorldMap_DeleteMapQuestCheckNpcIcon(Frame)"
                          "</OnEventDeleteCheckQuestNpc>")


def now_area_map_layout():
    arrow = '<RegisterControl class="UIMiniMapArrow" name="playArrow" />'
    body = (player_obj("UIWallpaper", "worldView", 0, 0, 600, 600, ui.wallpaper_class(""))
            + player_obj("UIMiniMapArrow", "playArrow", 233, 233, 134, 134, "<UIMiniMapArrow />")
            + player_obj("UIUpdateFrameControl", "ticker", 0, 0, 1, 1))
    return frame("nowareamap", 200, 60, 600, 600, body, script="areamap.lua",
                 handlers="<OnInit>NowAreaMap_Init(Frame)</OnInit>"
                          f"<OnProcess>{arrow}NowAreaMap_UpdateNowAreaMap(Frame, UIMiniMapArrow_playArrow)</OnProcess>")


def village_map_layout(name, init):
    body = player_obj("UIIcon", "worldView", 0, 0, 400, 400, "<UIIcon />")
    return frame(name, 300, 120, 400, 400, body, script="areamap.lua", handlers=f"<OnInit>{init}(Frame)</OnInit>")


def breath_gauge_layout():
    body = (player_obj("UIGage", "gage", 10, 8, 200, 10, "<UIGage />") + player_text("breathTime", 216, 6, 40)
            + player_obj("UIUpdateFrameControl", "ticker", 0, 0, 1, 1))
    return frame("breathgauge", 412, 520, 260, 28, body, script="areamap.lua",
                 handlers="<OnInit>BreathGaugeBar_Init(Frame)</OnInit>"
                          "<OnProcess>BreathGaugeBar_UpdateGauge(Frame)</OnProcess>")


# The mini-map of the skill slot bar: the view, the player's arrow, and the handlers that keep
# its symbols up to date.
MINI_MAP_OBJECTS = (player_obj("UIMiniMapView", "miniMap", 480, -150, 140, 140, "<UIMiniMapView />")
                    + player_obj("UIMiniMapArrow", "miniArrow", 544, -86, 12, 12, "<UIMiniMapArrow />")
                    # The bar's per-frame update: its OnProcess runs from this ticker.
                    + player_obj("UIUpdateFrameControl", "ticker", 0, 0, 1, 1))
MINI_MAP_HANDLERS = ("<OnProcess>SkillSlotProcess(Frame)</OnProcess>"
                     "<OnEventDeleteMapIcon>uiSkillSlot_DeleteMapQuestIcon(Frame)</OnEventDeleteMapIcon>"
                     "<OnEventDeleteCheckQuestNpc>uiSkillSlot_DeleteMapQuestCheckNpcIcon(Frame)"
                     "</OnEventDeleteCheckQuestNpc>")

if "UISkillSlot.xml" in SPECIAL and "miniMap\"" not in SPECIAL["UISkillSlot.xml"]:
    slot = SPECIAL["UISkillSlot.xml"].replace("</UIXmlFrame>", MINI_MAP_OBJECTS + "</UIXmlFrame>")
    SPECIAL["UISkillSlot.xml"] = slot.replace("</Scripts>", MINI_MAP_HANDLERS + "</Scripts>", 1)
    SCRIPTS["skillslot.lua"] = SCRIPTS.get("skillslot.lua", "") + (
        "-- Every frame: the running cool times on their slots, and the mini-map's symbols.\n"
        "function SkillSlotProcess(Frame)\n"
        "  UpdateCoolTime(Frame)\n"
        "  MiniMapUpdate(Frame)\n"
        "end\n"
        "-- The mini-map's symbols follow the player every frame.\n"
        "function MiniMapUpdate(Frame)\n"
        "  uiSkillSlot_UpdateMapQuestCheckNpcIcon(Frame)\n"
        "  uiSkillSlot_UpdateMapQuestIcon(Frame)\n"
        "  uiSkillSlot_UpdateMapTargetIcon(Frame)\n"
        "  uiSkillSlot_UpdateMapPartyIcon(Frame)\n"
        "  uiSkillSlot_SetMapName(Frame)\n"
        "end\n")

SPECIAL.update({
    "UISkillCastBar.xml": cast_bar_layout(),
    "UISkillLearnCombat.xml": skill_learn_layout("skilllearncombat", 1),
    "UISkillLearnLife.xml": skill_learn_layout("skilllearnlife", 0),
    "UIMiniMap.xml": world_map_layout(),
    "UINowAreaMap.xml": now_area_map_layout(),
    "UISmallVillageMap.xml": village_map_layout("smallvillagemap", "SmallVillageMap_Init"),
    "UIBigVillageMap.xml": village_map_layout("bigvillagemap", "BigVillageAreaMap_Init"),
    "UIBreathGaugeBar.xml": breath_gauge_layout(),
})

SCRIPTS.update({
    "skillcastbar.lua": "-- The casting bar's handlers call the skill gauge functions directly.\n",
    "skilllearn.lua": "-- The skill-learning windows' handlers call their script functions directly.\n",
    "worldmap.lua": ("-- The world map: the symbols of the area shown are refreshed when the game state says so.\n"
                     "function WorldMapRefresh(Frame)\n"
                     "  uiWorldMap_UpdateNpcIcon(Frame)\n"
                     "  uiWorldMap_UpdateMapQuestCheckNpcIcon(Frame)\n"
                     "  uiWorldMap_UpdateMapTargetIcon(Frame)\n"
                     "  uiWorldMap_UpdateMapPartyIcon(Frame)\n"
                     "end\n"),
    "areamap.lua": "-- The area, village and breath windows' handlers call their functions directly.\n",
})

# The interface pictures these windows name (written as PNG by the generator).
_MAP_PICTURES = [
    ("ui/UIMiniMap/quest_mapon.dds", ["-size", "20x20", "xc:none", "-fill", "#FFD030", "-draw", "circle 10,10 10,2"]),
    ("ui/UISkillSlot/Arrow_Party_Mark.dds", ["-size", "20x20", "xc:none", "-fill", "#40E060",
                                             "-draw", "circle 10,10 10,3"]),
] + [(f"ui/MiniMap/{name}.dds", ["-size", "64x64", f"xc:{colour}"]) for name, colour in (
    ("dm_wo032_greencoral", "#3F8F5F"), ("dm_no022_kuniba", "#8F7F4F"), ("dm_wo032_bluecoral", "#3F5F9F"),
    ("dm_no022_karakunta", "#7F5F3F"),
    # The area map's pictures of the sample mini-map images (the prefix over their first 11
    # characters): "minimap_village_00.dds", "minimap_village_01.dds", "minimap_field_00.dds".
    ("dm_lage_00", "#4F7F3F"), ("dm_lage_01", "#5F8F4F"), ("dm_ld_00", "#6F8F3F"))]


# The world map's pictures are made as large as its view, which draws them once at their natural
# size: the area's ground with a line between its blocks (its record's width and height), and a
# frame that is a border around a middle of the colour key, which the copy into the window skips.
def _world_map_picture(colour, blocks_across, blocks_down):
    w, h = WORLD_VIEW_SIZE
    lines = [a for i in range(1, blocks_across) for a in ("-draw", "line %d,0 %d,%d" % (w * i // blocks_across,
                                                                                       w * i // blocks_across, h))]
    lines += [a for i in range(1, blocks_down) for a in ("-draw", "line 0,%d %d,%d" % (h * i // blocks_down, w,
                                                                                      h * i // blocks_down))]
    return ["-size", "%dx%d" % (w, h), f"xc:{colour}", "-stroke", "#D0D0A0"] + lines


def _world_map_frame(colour):
    w, h = WORLD_VIEW_SIZE
    return ["-size", "%dx%d" % (w, h), "xc:#FF00FF", "-fill", "none", "-stroke", colour, "-strokewidth", "8",
            "-draw", "rectangle 4,4 %d,%d" % (w - 5, h - 5)]


_MAP_PICTURES += [(f"ui/{name}.dds", _world_map_picture(colour, across, down)) for name, colour, across, down in (
    ("worldmap_continent", "#305070", 1, 1), ("world_village", "#507040", 3, 3), ("world_field", "#708040", 1, 1))]
_MAP_PICTURES += [(f"ui/{name}.dds", _world_map_frame(colour)) for name, colour in (
    ("worldmap_frame", "#202020"), ("world_village_frame", "#303030"), ("world_field_frame", "#303030"))]
ui.PLAYER_PICTURES.extend(_MAP_PICTURES)

