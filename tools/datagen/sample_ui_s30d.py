"""Sample layouts and scripts of the making, jewel composition and option windows.

Imported by sample_ui.py after its own layouts: adds to its SPECIAL and SCRIPTS tables.
"""
import sys

# The running sample_ui (imported as a module, or run as the program).
ui = sys.modules.get("sample_ui") or sys.modules["__main__"]
FONT = ui.FONT


def obj(cls, name, x, y, w, h, inner="", scripts=""):
    handlers = f"<Scripts>{scripts}</Scripts>" if scripts else ""
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f"{handlers}{inner}</Object>\n")


def text(name, x, y, w, value="", cls="UIStaticText"):
    return obj(cls, name, x, y, w, 14, f'<UIStaticText text="{value}" aligntype="0" textoffset="2 0">{FONT}'
                                       "</UIStaticText>")


def wall(name, x, y, w, h, children=""):
    return (f'  <Object class="UIWallpaper" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">{children}'
            + ui.PANEL_TILED_WALLPAPER + '</Object>\n')


def image_button(name, x, y, script, w=60, h=24):
    return obj("UIImageButton", name, x, y, w, h, f"<UIImageButton{ui.PLAYER_BUTTON_IMAGES} />",
               f"<OnClick>{script}</OnClick>")


def item(name, x, y, scripts=""):
    return obj("UIItem", name, x, y, 32, 32, ui.PLAYER_ITEM_CLASS, scripts)


def recipe_tree(x, y):
    return ('  <Object class="UITreeControl" name="ContentTree" x="%d" y="%d" width="160" height="200">' % (x, y)
            + ui.scrollbar("treeScrollbar", 146, 0, 200)
            + '<UITreeControl OnlySelectedItem="1" OffsetX="0" OffsetY="2">'
            '<UITreeControlItem class="UITreeControlItem" name="item" x="0" y="0" width="146" height="16">'
            + ui.TREE_ITEM_PARTS + "</UITreeControlItem></UITreeControl></Object>\n")


def radio(name, x, y, group, script=""):
    return obj("UIRadioButton", name, x, y, 16, 16, f'<UIRadioButton groupid="{group}" />',
               f"<OnClick>{script}</OnClick>" if script else "")


# ---- stuff making: the recipe tree, five processing slots with their up, down and all buttons,
# the material list, the product, LP and start.
def stuff_make_slot(i):
    y = 40 + 40 * i
    return wall(f"Process_Box_{i}", 180, y, 220, 36,
                item(f"Icon_{i}", 2, 2, f"<OnDragStart>StuffMake_DragStart(Self, Frame)</OnDragStart>"
                                       f"<OnRClick>StuffMake_StuffItemRClick(Self)</OnRClick>")
                + text(f"Name_{i}", 38, 2, 100, cls="UIStaticTextOptional")
                + text(f"stuff_Count_{i}", 38, 18, 40)
                + ui.button(f"up{i}", 140, 2, 24, 14, "+", f"StuffMake_UpStuffItem(Frame, {i})")
                + ui.button(f"down{i}", 140, 18, 24, 14, "-", f"StuffMake_DownStuffItem(Frame, {i})")
                + ui.button(f"all{i}", 168, 2, 40, 30, "All", f"StuffMake_AllStuffItem(Frame, {i})"))


def stuff_make_layout():
    body = (recipe_tree(10, 30)
            + ui.button("choose", 10, 236, 80, 22, "선택", "StuffMake_SelectStuffMaking(Frame)")
            + wall("Content_Alpha_Box", 10, 30, 160, 200)
            + wall("Production_content", 180, 240, 220, 50,
                   item("Icon", 2, 2) + text("Name", 38, 2, 120, cls="UIStaticTextOptional") + text("Amount", 38, 18, 40))
            + "".join(stuff_make_slot(i) for i in range(5))
            # The materials of the recipe in the bag: a click puts one in, a drag takes the stack.
            + obj("UIItemListBox", "ItemList", 10, 270, 160, 100,
                  '<UIItemListBox lineheight="34" itemwidth="34">'
                  + obj("UIItem", "material", 0, 0, 32, 32, ui.PLAYER_ITEM_CLASS,
                        "<OnClick>StuffMake_ItemClick(Self)</OnClick>"
                        "<OnDragStart>StuffMake_ItemDragStart(Self)</OnDragStart>").strip()
                  + "</UIItemListBox>",
                  "<OnDrop>StuffMake_ItemDrop(Frame)</OnDrop>")
            + text("LPPoint", 180, 300, 60, "0")
            + image_button("Process_Btn", 250, 296, "StuffMake_StuffMakingStart(Frame)")
            + ui.button("close", 386, 4, 20, 20, "X", "StuffMake_StuffMakeClose()"))
    return ui.frame("stuffmake", 200, 100, 410, 380, body, script="making.lua",
                    handlers="<OnInit>StuffMake_Init(Frame)</OnInit>"
                             "<OnDrop>StuffMake_Drop(Frame)</OnDrop>"
                             "<OnEventSelectRefresh>StuffMake_RefreshStuffMake(Frame)</OnEventSelectRefresh>"
                             "<OnEventMakeSelectAble>StuffMake_SelectAble(Frame)</OnEventMakeSelectAble>"
                             "<OnEventMakeSelectUnable>StuffMake_SelectUnable(Frame)</OnEventMakeSelectUnable>")


# ---- item making: the recipe tree, the product, five material slots, the count and the buttons.
def item_make_slot(i):
    return wall(f"Process_Box_{i}", 180, 90 + 40 * i, 220, 36,
                item(f"Icon_{i}", 2, 2) + text(f"Name_{i}", 38, 2, 120, cls="UIStaticTextOptional")
                + text(f"Amount_{i}", 38, 18, 60))


def item_make_layout():
    body = (recipe_tree(10, 30)
            + ui.button("choose", 10, 236, 80, 22, "선택", "ItemMakeing_SelectMaking(Frame)")
            + wall("Content_Alpha_Box", 10, 30, 160, 200)
            + wall("Production_content", 180, 30, 220, 50,
                   item("Icon", 2, 2) + text("Name", 38, 2, 120, cls="UIStaticTextOptional") + text("Amount", 38, 18, 40))
            + "".join(item_make_slot(i) for i in range(5))
            + ui.button("minus", 180, 296, 24, 22, "-", "ItemMakeing_MinusMakingClicked(Frame)")
            + text("Count", 208, 300, 30, "1")
            + ui.button("plus", 240, 296, 24, 22, "+", "ItemMakeing_PlusMakingClicked(Frame)")
            + text("LPPoint", 270, 300, 60, "0")
            + image_button("Make_Btn", 180, 326, "ItemMakeing_MakingStart(Frame)")
            + image_button("AllMake_Btn", 250, 326, "ItemMakeing_AllMakingStart(Frame)")
            + image_button("Stop_Btn", 320, 326, "ItemMakeing_MakingStop()")
            + ui.button("close", 386, 4, 20, 20, "X", "ItemMakeing_MakeingClose()"))
    return ui.frame("itemmake", 200, 100, 410, 360, body, script="making.lua",
                    handlers="<OnInit>ItemMakeing_Init(Frame)</OnInit>"
                             "<OnRefresh>ItemMakeing_View(Frame)</OnRefresh>"
                             "<OnEventSelectRefresh>ItemMaking_RefreshItemMake(Frame)</OnEventSelectRefresh>"
                             "<OnEventMakeSelectAble>ItemMaking_SelectAble(Frame)</OnEventMakeSelectAble>"
                             "<OnEventMakeSelectUnable>ItemMaking_SelectUnable(Frame)</OnEventMakeSelectUnable>")


# ---- jewel composition: five slots "0" to "4", the highlight, the advice and the buttons.
def jewel_layout():
    body = ("".join(item(str(i), 20 + 44 * i, 40, "<OnDrop>JewelSlotDrop(Frame, Self)</OnDrop>"
                                               "<OnRClick>JewelSlotRclick(Frame, Self)</OnRClick>")
                    for i in range(5))
            + obj("UIXmlAniIcon", "Focus", 16, 36, 40, 40, '<UIXmlAniIcon />')
            + obj("UIStaticTextMultilineNoScrollOptional", "Advice_Box", 10, 84, 220, 40,
                  ui.rich_text_class("UIStaticTextMultilineNoScrollOptional"))
            + image_button("Compose_Btn", 40, 130, "jewelComposition_StartJewelComposition(Frame)")
            + ui.button("cancel", 140, 130, 60, 24, "취소", "jewelComposition_JewelBoxClose()"))
    return ui.frame("jewelbox", 300, 200, 240, 164, body, script="jewel.lua",
                    handlers="<OnInit>InitJewelComposition(Frame)</OnInit>"
                             "<OnDrop>JewelSlotDrop(Frame, Frame)</OnDrop>"
                             "<OnEventJewelInvenRClick>SetJewelSlotFromInventory(Frame)</OnEventJewelInvenRClick>")


# ---- the option windows
def system_menu_layout():
    body = (ui.button("graphic", 20, 30, 160, 24, "그래픽", "CheckButtonClose(UIID_GRAPHIC_MENU)")
            + ui.button("sound", 20, 58, 160, 24, "사운드", "CheckButtonClose(UIID_SOUND_MENU)")
            + ui.button("game", 20, 86, 160, 24, "게임 옵션", "CheckButtonClose(UIID_SYSTEM_MENU_SET)")
            + ui.button("lobby", 20, 114, 160, 24, "로비로", "systemMenu_ClickedGoLobby()")
            + ui.button("quit", 20, 142, 160, 24, "게임 종료", "MakeQuitMessageBox()")
            + ui.button("close", 20, 170, 160, 24, "닫기", "systemMenu_Close()"))
    return ui.frame("systemmenu", 412, 240, 200, 204, body, script="options.lua",
                    handlers="<OnInit>systemMenu_Init()</OnInit><OnExit>systemMenu_Exit()</OnExit>")


# Each row: its two radio buttons (on, off) and their function, and the label the player reads.
GRAPHIC_PAIRS = [("graphicFullon", "graphicFulloff", "ChangeScreen", "전체 화면"),
                 ("ShadowHigh", "ShadowLow", "ChangedShadow", "그림자"),
                 ("shadeOn", "shadeOff", "ChangedPostEffect", "후처리 효과"),
                 ("shade2On", "shade2Off", "ChangedSilShader", "외곽선"),
                 ("grassOn", "grassOff", "ChangedGrass", "풀"),
                 ("AntiAliasingOn", "AntiAliasingOff", "AntialiasingChanged", "안티에일리어싱")]
# Each row: the prefix of its three radio buttons (high, middle, low), their function and the label.
GRAPHIC_DETAILS = [("Splitting", "TerrainSplittingTextureDetailChanged", "지형 텍스처"),
                   ("Lightmap", "TerrainLightmapTextureDetailChanged", "지형 라이트맵"),
                   ("ModelTexture", "ModelTextureDetailChanged", "모델 텍스처"), ("quality", "", "")]


def graphic_menu_layout():
    body = ""
    group = 1
    for row, (on, off, function, label) in enumerate(GRAPHIC_PAIRS):
        y = 30 + 22 * row
        body += (text(f"label_{on}", 10, y, 120, label) + radio(on, 140, y, group, f"{function}(1)")
                 + radio(off, 180, y, group, f"{function}(0)"))
        group += 1
    for row, (prefix, function, label) in enumerate(GRAPHIC_DETAILS):
        y = 30 + 22 * (len(GRAPHIC_PAIRS) + row)
        levels = ("High", "Middle", "Low")
        # The quality row's buttons have no function of their own, and no label.
        if label:
            body += text(f"label_{prefix}", 10, y, 120, label)
        body += "".join(radio(f"{prefix}{level}", 140 + 40 * i, y, group, f"{function}({i})" if function else "")
                        for i, level in enumerate(levels))
        group += 1
    y = 30 + 22 * (len(GRAPHIC_PAIRS) + len(GRAPHIC_DETAILS))
    body += (obj("UIComboBox", "screenSizeComboBox", 10, y, 140, 20, f"<UIComboBox>{FONT}</UIComboBox>",
                 "<OnClick>SelectResolution(Frame)</OnClick>")
             + ui.button("resolutionDown", 154, y, 20, 20, "<", "ResolutionDown(Frame)")
             + ui.button("resolutionUp", 178, y, 20, 20, ">", "ResolutionUp(Frame)")
             + obj("UIComboBox", "Multi_Sampling_ComboBox", 10, y + 26, 140, 20, f"<UIComboBox>{FONT}</UIComboBox>",
                   "<OnClick>SelectMultisample(Frame)</OnClick>")
             + ui.button("apply", 10, y + 56, 70, 24, "적용", "ChangedSystem()")
             + ui.button("default", 86, y + 56, 70, 24, "기본값", "ClickGraphicDefaultSeting()")
             + ui.button("close", 162, y + 56, 70, 24, "닫기", "CloseGraphicMenu()"))
    return ui.frame("graphicmenu", 382, 160, 260, y + 90, body, script="options.lua",
                    handlers="<OnInit>GraphicMenuInit(Frame)</OnInit>")


def sound_menu_layout():
    body = (text("label_bg", 10, 30, 120, "배경 음악") + text("label_soundEffect", 10, 84, 120, "효과음")
            + radio("bgOn", 140, 30, 1, "ChangedBgmSound(1)") + radio("bgOff", 180, 30, 1, "ChangedBgmSound(0)")
            + ui.button("bgDown", 10, 54, 24, 20, "-", "SetBgSound(Frame, -10)") + text("bgVolume", 40, 56, 50, "100%")
            + ui.button("bgUp", 96, 54, 24, 20, "+", "SetBgSound(Frame, 10)")
            + radio("soundEffectOn", 140, 84, 2, "ChangedEffectSound(1)")
            + radio("soundEffectOff", 180, 84, 2, "ChangedEffectSound(0)")
            + ui.button("effectDown", 10, 108, 24, 20, "-", "SetEffectSound(Frame, -10)")
            + text("soundEffectVolume", 40, 110, 50, "100%")
            + ui.button("effectUp", 96, 108, 24, 20, "+", "SetEffectSound(Frame, 10)")
            + ui.button("apply", 10, 140, 70, 24, "적용", "ChangedSoundSystem()")
            + ui.button("default", 86, 140, 70, 24, "기본값", "SetDefaultSoundMenu(Frame)")
            + ui.button("close", 162, 140, 70, 24, "닫기", "CloseSoundMenu()"))
    return ui.frame("soundmenu", 382, 240, 240, 176, body, script="options.lua",
                    handlers="<OnInit>SoundMenuInit(Frame)</OnInit>")


# (on button, off button, item of SystemMenuSetItemClick)
GAME_OPTION_PAIRS = [("mouseMoveOn", "mouseMoveOff", 0), ("LButton_Attack_on", "LButton_Attack_off", 2),
                     ("1_1_ChatBox_on", "1_1_ChatBox_off", 3), ("Hide_on", "Hide_off", 4),
                     ("AutoLooting_on", "AutoLooting_off", 5), ("AutoLooting_shift", "AutoLooting_always", 8),
                     ("Name_Show_on", "Name_Show_off", 9), ("PC_Show_on", "PC_Show_off", 10),
                     ("NPC_Show_1_on", "NPC_Show_1_off", 11), ("NPC_Show_2_on", "NPC_Show_2_off", 12),
                     ("Monster_Show_on", "Monster_Show_off", 13)]


def game_options_layout():
    body = ""
    for row, (on, off, number) in enumerate(GAME_OPTION_PAIRS):
        y = 30 + 22 * row
        body += (text(f"label{number}", 10, y, 120, on) + radio(on, 140, y, row + 1,
                                                                 f"SystemMenuSetItemClick(Frame, {number}, true)")
                 + radio(off, 180, y, row + 1, f"SystemMenuSetItemClick(Frame, {number}, false)"))
    y = 30 + 22 * len(GAME_OPTION_PAIRS)
    body += (obj("UICheckBox", "Slot_Ctrl", 10, y, 16, 16, "<UICheckBox />",
                 "<OnClick>SystemMenuSetItemClick(Frame, 6, false)</OnClick>")
             + obj("UICheckBox", "Slot_Alt", 60, y, 16, 16, "<UICheckBox />",
                   "<OnClick>SystemMenuSetItemClick(Frame, 7, false)</OnClick>")
             + ui.button("apply", 10, y + 26, 70, 24, "적용", "ChangedSystemMenuSet()")
             + ui.button("default", 86, y + 26, 70, 24, "기본값", "ClickDefault(Frame)")
             + ui.button("close", 162, y + 26, 70, 24, "닫기", "CloseSystemMenuSet()"))
    return ui.frame("systemmenuset", 382, 160, 240, y + 60, body, script="options.lua",
                    handlers="<OnInit>SystemMenuSetInit(Frame)</OnInit>")


ui.SPECIAL.update({
    "UIStuffMake.xml": stuff_make_layout(),
    "UIItemMake.xml": item_make_layout(),
    "UIJewelBox.xml": jewel_layout(),
    "UISystemMenu.xml": system_menu_layout(),
    "UIGraphicMenu.xml": graphic_menu_layout(),
    "UISoundMenu.xml": sound_menu_layout(),
    "UISystemMenuSet.xml": game_options_layout(),
})

ui.SCRIPTS.update({
    "making.lua": "-- The making windows call the making functions from their handlers.\n",
    "jewel.lua": "-- The jewel composition window calls its functions from its handlers.\n",
    "options.lua": "-- The option windows; the system menu opens the others with CheckButtonClose.\n",
})
