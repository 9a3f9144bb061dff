#!/usr/bin/env python3
"""Writes the sample interface layouts of data/ui/uixml and the frame scripts of data/uiscript.

Every frame type of the built-in windows gets its layout file (a titled panel that can be
dragged, with a close button); the login window, the message boxes and a few others get their
own controls. Texts are written here in UTF-8 and stored as code page 949, as the game's
files are. Run from the repository root:
    python3 tools/datagen/sample_ui.py data
"""
import math
import os
import subprocess
import sys

# Frame type -> layout file, as the interface names them.
LAYOUTS = {
    1: "xmledittool.xml", 2: "xmleditframe.xml", 3: "menu.xml", 5: "comboboxlist.xml",
    110: "comboboxlistex.xml", 6: "login.xml", 7: "chat.xml", 8: "mes_conf.xml", 9: "mes_yesno.xml",
    10: "notify.xml", 12: "ObjectBriefTooltip.xml", 13: "playerStatus.xml", 14: "t_status_m.xml",
    15: "UIInventory.xml", 16: "UIEquipment.xml", 17: "UITarget.xml", 18: "UICharacter.xml",
    19: "UIQuest.xml", 20: "UIQuestselect.xml", 21: "t_questhis.xml", 22: "UIQuickMenu.xml",
    23: "UILooting.xml", 24: "UITalk.xml", 25: "UIBoard.xml", 26: "UIBoardquest.xml",
    27: "UICommandMenu.xml", 28: "UIMiniMap.xml", 29: "UIMSN.xml", 30: "UISkillSlot.xml",
    31: "UICommandSlot.xml", 32: "UIStatusRate.xml", 33: "UIQuickSkillSlot.xml",
    34: "UIQuestProcess.xml", 35: "UISkill.xml", 36: "UISkillCastBar.xml", 37: "UITrade.xml",
    38: "UITradeAccept.xml", 39: "UITradeWait.xml", 40: "UIMerchant.xml", 41: "UIToolTip.xml",
    42: "notifySubtitles.xml", 43: "UITalkBalloon.xml", 45: "divide.xml", 46: "UILogo.xml",
    47: "UISeverSelect.xml", 48: "UIStatusButton.xml", 49: "Lobby.xml", 50: "UICharacterSelect.xml",
    51: "UIPcNameMake.xml", 52: "UIPcSelectPage.xml", 53: "UIPcCustomLastPage.xml",
    54: "UIPartyNameMake.xml", 55: "UIPartyInvitation.xml", 56: "UIPartySetting.xml",
    57: "UIPartyMemberState.xml", 58: "UIPetStatus.xml", 59: "UIPetNameMake.xml", 60: "UIGuild.xml",
    61: "UIGuildMemberInfo.xml", 62: "UIGuildMemberInvite.xml", 63: "UIGuildMake.xml",
    64: "UIBank.xml", 65: "UIJobMake.xml", 66: "UIItemInfo.xml", 67: "UIItemInfoMenu.xml",
    68: "UICollect.xml", 69: "UIItemCount.xml", 70: "UIItemDelSelect.xml", 71: "UIBuff.xml",
    72: "UIDebuff.xml", 73: "UIAddItemMessage.xml", 74: "UIComboCount.xml", 75: "UINpCInfoMenu.xml",
    77: "UIMonsterCollect.xml", 78: "LoadingScreen.xml", 79: "LoadingScreenGage.xml",
    80: "UIQuestBoardReward.xml", 81: "TrainingSkillInfo.xml", 82: "TrainingSkill.xml",
    83: "UISystemMenu.xml", 84: "UIGraphicMenu.xml", 85: "UISoundMenu.xml", 86: "UIKeyboardMenu.xml",
    87: "UISystemMenuSet.xml", 88: "UIStuffMake.xml", 89: "UIItemMake.xml", 90: "LoginTicketing.xml",
    91: "MissionZoneTicketing.xml", 92: "UIChoiceCombatJob.xml", 93: "CombatExpPopup.xml",
    94: "LifeExpPopup.xml", 95: "UICombatButton.xml", 96: "UILifeButton.xml",
    97: "UIEmoticonMenu.xml", 98: "UINowAreaMap.xml", 99: "UISmallVillageMap.xml",
    100: "UIBigVillageMap.xml", 101: "UICollectTarget.xml", 102: "UIBreathGaugeBar.xml",
    103: "UIPost.xml", 104: "UIPostDetail.xml", 105: "UISendPost.xml", 106: "UISubmenu.xml",
    107: "UIConversationRoom.xml", 108: "UIConversationRoomInfoDialog.xml", 109: "UIClickBoard.xml",
    111: "UIWhisperChat.xml", 112: "UIInputDialogbox.xml", 113: "UIEmotionMenu.xml",
    114: "UICharacterSelect_Connect.xml", 115: "UISkillLearnCombat.xml",
    116: "UISkillLearnLife.xml", 117: "UIJewelBox.xml", 118: "UIServerImage.xml",
    119: "UIServerImageFull.xml", 120: "notifyAreaInfo.xml",
}

FONT = '<Font fontheight="12" fontcolor="20 20 20" fontweight="400" antiAlias="1" />'


def button(name, x, y, w, h, text, script=None):
    scripts = f"<Scripts><OnClick>{script}</OnClick></Scripts>" if script else ""
    return (f'  <Object class="UITextButton" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'{scripts}<UITextButton buttontext="{text}">{FONT}</UITextButton></Object>\n')


def edit_button(name, x, y, w, h, text, script, edit_name):
    """A button whose click reads the edit control of that name (registered for the script)."""
    return (f'  <Object class="UITextButton" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'<Scripts><OnClick>{script}<Register class="UISingleLineEditControl" name="{edit_name}" />'
            f'</OnClick></Scripts><UITextButton buttontext="{text}">{FONT}</UITextButton></Object>\n')


def edit(name, x, y, w, h, masked=False):
    mask = ' usemaskchar="1" maskchar="*"' if masked else ""
    return (f'  <Object class="UISingleLineEditControl" name="{name}" x="{x}" y="{y}" width="{w}" '
            f'height="{h}"><UIEditControl maxtext="24" textoffset="4 4">{FONT}</UIEditControl>'
            f'<UISingleLineEditControl bgcolor="255 240 240 240"{mask} /></Object>\n')


def frame(name, x, y, w, h, body, script="common.lua", handlers=""):
    return ('<?xml version="1.0" encoding="euc-kr" ?>\n'
            f'<UIXmlFrame x="{x}" y="{y}" width="{w}" height="{h}" name="{name}" dragmove="1">\n'
            f'  <Script fileName="{script}" />\n'
            + (f"  <Scripts>{handlers}</Scripts>\n" if handlers else "")
            + f'  <UIWindow ignorehittest="0" vertexcolor="1.0 255 255 255" />\n'
            + f'  <Object class="UIContainer" name="panel" x="0" y="0" width="{w}" height="{h}">'
            + '<UIContainer><UIWallpaper wallpaperfilename="panel.tga" tile="1" /></UIContainer></Object>\n'
            + body + "</UIXmlFrame>\n")


def generic(file):
    name = file[:-4]
    return frame(name, 100, 100, 240, 160, button("close", 216, 4, 20, 20, "X", "Frame:DeleteMe()"))


SPECIAL = {
    "mes_conf.xml": frame("mes_conf", 362, 300, 300, 120, button("ok", 110, 84, 80, 26, "확인")),
    "mes_yesno.xml": frame("mes_yesno", 362, 300, 300, 120,
                           button("yes", 60, 84, 80, 26, "예")
                           + button("no", 160, 84, 80, 26, "아니오")),
    "UILogo.xml": frame("logo", 0, 0, 256, 64, ""),
    # The input dialog shows the caller's text in its "description".
    "UIInputDialogbox.xml": frame("inputdialog", 0, 0, 300, 120,
                                  '  <Object class="UIStaticText" name="description" x="10" y="10" width="280" '
                                  'height="16"><UIStaticText text="" aligntype="0" textoffset="2 0">' + FONT
                                  + '</UIStaticText></Object>\n'
                                  + edit("input", 10, 40, 280, 22)
                                  + button("ok", 110, 84, 80, 26, "확인", "Frame:DeleteMe()")),
}

SCRIPTS = {
    "common.lua": "-- Shared by the sample windows: run before each of their handlers.\n",
}


# ---- Player windows: status, inventory, equipment (their script functions in src/client/script) ----
PLAYER_BUTTON_IMAGES = "".join(f' imagename{i + 1}="controls\\{n}"' for i, n in enumerate(
    ["btn_normal.tga", "btn_over.tga", "btn_pushed.tga", "btn_pushedout.tga", "btn_disabled.tga"]))


def labelled_image_button(name, x, y, w, h, label, script):
    """A picture button with its label: a picture button draws no text of its own, so the label is
    a text over it that lets the clicks through (game_text_caption)."""
    return (f'  <Object class="UIImageButton" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'<Scripts><OnClick>{script}</OnClick></Scripts>'
            f'<UIImageButton{PLAYER_BUTTON_IMAGES} />{game_text_caption(label, w, (h - 12) // 2)}</Object>\n')


def player_obj(cls, name, x, y, w, h, inner="", scripts=""):
    handlers = f"<Scripts>{scripts}</Scripts>" if scripts else ""
    if cls in ("UIImageButton", "UIAniButton") and not inner:
        inner = f"<UIImageButton{PLAYER_BUTTON_IMAGES} />"
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'{handlers}{inner}</Object>\n')


# An item slot: its frame pictures and the template of its two overlay gauges (the cool-time or
# low-durability sweep and the "disabled" cover), each on a surface of its own that the pointer
# passes through.
PLAYER_ITEM_GAUGE = ('<Object class="UIVertexGage" name="gage" x="0" y="0" width="32" height="32" ownsurface="1" '
                     'renderedTexture="1"><UIWindow ignorehittest="1" />'
                     '<UIVertexGage gageType="0" imageName="ui\\gage\\item_cooltime.tga" /></Object>')
PLAYER_ITEM_CLASS = ('<UIItem imagename1="controls\\btn_normal.tga" imagename2="controls\\btn_over.tga" '
                     f'imagename3="ui\\gage\\item_disabled.tga">{PLAYER_ITEM_GAUGE}</UIItem>')


def player_text(name, x, y, w, text="", cls="UIStaticText"):
    return player_obj(cls, name, x, y, w, 14,
                      f'<UIStaticText text="{text}" aligntype="0" textoffset="2 0">{FONT}</UIStaticText>')


# The slot's handlers; "hover" runs when the pointer comes to rest on the slot.
def player_item(name, x, y, drag, drop, click="", rclick="", double_click="", hover=""):
    scripts = f"<OnDragStart>{drag}</OnDragStart><OnDrop>{drop}</OnDrop>"
    if click:
        scripts += f"<OnClick>{click}</OnClick>"
    if rclick:
        scripts += f"<OnRClick>{rclick}</OnRClick>"
    if double_click:
        scripts += f"<OnDoubleClick>{double_click}</OnDoubleClick>"
    if hover:
        scripts += f"<OnEvent>{hover}</OnEvent>"
    return player_obj("UIItem", name, x, y, 32, 32, PLAYER_ITEM_CLASS, scripts)


def player_status_layout():
    body = (player_obj("UIImageButton", "jobChange", 10, 30, 24, 24, "", "<OnClick>JobChangeButtonClick()</OnClick>")
            + player_obj("UIImageButton", "StreamGaugeOn", 40, 30, 24, 24, "", "<OnClick>UseStreamGaugeClick()</OnClick>")
            + player_obj("UIIcon", "brokenItem", 70, 30, 24, 24, "<UIIcon />")
            + player_obj("UIGage", "jobGage", 10, 60, 200, 10, "<UIGage />")
            + player_obj("UIIcon", "jobIcon", 10, 74, 24, 24, "<UIIcon />")
            + player_text("jobLevel", 40, 78, 60, "Lv.1")
            + player_obj("UIRenderedTexturesView", "playerView", 120, 74, 64, 64, "")
            + button("close", 216, 4, 20, 20, "X", "SaveXmlFrameLocation(Frame, UIID_STATE); Frame:DeleteMe()"))
    gauge = '<RegisterControl class="UIGage" name="jobGage" />'
    job = (gauge + '<RegisterControl class="UIIcon" name="jobIcon" />'
           '<RegisterControl class="UIStaticText" name="jobLevel" />')
    return frame("playerStatus", 10, 10, 240, 150, body, script="status.lua",
                 handlers=f"<OnInit>{job}StatusInit()</OnInit><OnEventCheckBrokenItem>CheckBrokenItem(Frame)"
                          "</OnEventCheckBrokenItem>"
                          f"<OnEventRefreshMp>{gauge}StatusJobPoints()</OnEventRefreshMp>"
                          f"<OnEventChangedJobClass>{job}StatusJobGauge() JobButtonEnable(Frame)"
                          "</OnEventChangedJobClass>"
                          "<OnEventJobClassEnble>JobButtonEnable(Frame)</OnEventJobClassEnble>"
                          "<OnEventStreamCheck>StremaCheck(Frame)</OnEventStreamCheck>"
                          "<OnEventStreamOff>StremaOff(Frame)</OnEventStreamOff>"
                          "<OnEventPlayerEquipChanged>PlayerEquipChanged(Frame)</OnEventPlayerEquipChanged>")


# A wallpaper control's class element, which holds its wallpaper element (the picture written on
# the class element itself is never read).
def wallpaper_class(image, tile=0):
    return f'<UIWallpaper><UIWallpaper wallpaperfilename="{image}" tile="{tile}" /></UIWallpaper>'


# The element a multi-line text control reads its text, font, offsets and alignment from: the
# scrolling kind's or the unscrolled kind's own, never the one-line text's.
RICH_TEXT_ELEMENT = {
    "UIStaticTextMultiline": "UIStaticTextMultiline",
    "UIStaticTextMultilineOptional": "UIStaticTextMultiline",
    "UIStaticTextMultilineNoScroll": "UIStaticTextMultilineNoScroll",
    "UIStaticTextMultilineNoScrollOptional": "UIStaticTextMultilineNoScroll",
    "UIStaticTextMultilineOptionalDynamicSize": "UIStaticTextMultilineNoScroll",
}


def rich_text_class(cls, attributes='text="" aligntype="0"'):
    """A text control's class element with the sample font (a one-line text reads its own)."""
    element = RICH_TEXT_ELEMENT.get(cls, cls)
    return f"<{element} {attributes}>{FONT}</{element}>"


# The panel's picture tiled (the bag's rows and foot, which the bag and bank windows stretch to the
# slots granted, and the other windows' boxes and rows), and drawn once, stretched.
PANEL_TILED_WALLPAPER = wallpaper_class("panel.tga", 1)
PANEL_WALLPAPER = wallpaper_class("panel.tga")


# The list the bag's and the bank's category tabs sort by: one row per slot, which shows nothing.
# Its rows are item controls named by their number, as the slots are: it comes after the slots, so
# that a slot's name finds the window's own slot first.
SORT_LIST = player_obj("UIItemListBox", "All", 0, 0, 1, 1,
                       '<UIItemListBox lineheight="1" itemwidth="1"><Object class="UIStaticText" name="row" x="0" '
                       'y="0" width="1" height="1"><UIStaticText text="" /></Object></UIItemListBox>')


def inventory_layout():
    body = (player_obj("UIWallpaper", "UIInven_WP_Middle", 0, 73, 336, 35, PANEL_TILED_WALLPAPER)
            + player_obj("UIWallpaper", "UIInven_WP_End", 0, 108, 336, 54, PANEL_TILED_WALLPAPER)
            + player_obj("UIRadioButton", "Tab_All", 10, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>uiInventory_ItemSort(Frame, -1)</OnClick>")
            + player_obj("UIRadioButton", "Tab_Use", 40, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>uiInventory_ItemSort(Frame, 2)</OnClick>")
            + player_text("pe", 200, 40, 60, "0") + player_text("rn", 270, 40, 40, "0"))
    for slot in range(48):
        body += player_item(str(slot), 8 + (slot % 8) * 40, 76 + (slot // 8) * 35, "ItemDragStart(Self)",
                            "ItemDrop(Self)", "uiInventory_ItemClick(Self)", "ItemRClick(Self, Frame)")
    body += SORT_LIST
    return frame("inventory", 600, 100, 336, 162, body, script="inventory.lua",
                 handlers="<OnInit>SetInventoryItemInit(Frame)</OnInit>"
                          "<OnEventInvalidate>SetInventoryItem(Frame)</OnEventInvalidate>"
                          "<OnEventUpdateCoolTime>uiInventory_UpdateCoolTime(Frame)</OnEventUpdateCoolTime>"
                          "<OnEventStartSlotUserItem>uiInventory_StartSlotUserItem(Frame)</OnEventStartSlotUserItem>"
                          "<OnEventCloseSlotUserItem>uiInventory_CloseSlotUserItem(Frame)</OnEventCloseSlotUserItem>"
                          "<OnEventCheckStuff>CheckStuffItem(Frame)</OnEventCheckStuff>"
                          "<OnEventResetItemEnable>ResetInventoryEnable(Frame)</OnEventResetItemEnable>"
                          "<OnEventUpdateInvenCheckUseItem>uiInventory_UpdateUseItem(Frame)"
                          "</OnEventUpdateInvenCheckUseItem>"
                          "<OnEventViewRefresh>SetInventoryItemInit(Frame)</OnEventViewRefresh>"
                          "<OnEventDeleteItem>DeleteItem(Frame)</OnEventDeleteItem>")


# The life statistics with their point buttons, and the function that hands a point to each.
EQUIP_LIFE_POINTS = {"ideatext": "uiEquip_SetIdeaPoint", "sencetext": "uiEquip_SetSencePoint",
                     "crafttext": "uiEquip_SetCraftPoint", "mindtext": "uiEquip_SetMindPoint"}
# The statistic lines in the order the window fills them, each with the label written before it (the
# character window's words where it shows the same line).
EQUIP_STAT_LABELS = {"strtext": "힘", "inttext": "지능", "dextext": "솜씨", "agitext": "민첩", "vittext": "체력",
                     "spitext": "정신", "hitSpeedRatio": "공격 속도", "meleeAtk": "물리 공격", "spellAtk": "마법 공격",
                     "meleeDefense": "물리 방어", "spellDefense": "마법 방어", "meleeHitRate": "명중", "dodge": "회피",
                     "parry": "패링", "block": "막기", "criticalRate": "치명타", "velocities": "이동 속도",
                     "ideatext": "아이디어", "sencetext": "감각", "crafttext": "손재주", "collectSucessRate": "채집 성공",
                     "collectionIncreaseRate": "채집 증가", "makeTimeDecreaseAmount": "제작 시간", "mindtext": "마음"}
EQUIP_STAT_LINES = list(EQUIP_STAT_LABELS)[:-1]


def equipment_slots(prefix):
    """The 14 item slots of a job's equipment, in its panel: the tab that hides the panel hides
    them with it, so that only the shown job's slots are drawn and take the pointer."""
    return "".join(player_item(f"{prefix}{position}", 8 + ((position - 1) % 7) * 44, 2 + ((position - 1) // 7) * 36,
                               "EquipDragStart(Self, Frame)", "EquipDrop(Self)", "RepairEquipItem(Self)",
                               double_click="EquipDoubleClick(Self)", hover="RequestRepairCost(Self)")
                   for position in range(1, 15))


def equipment_layout():
    body = (player_obj("UIRenderedTexturesView", "playerView", 100, 40, 120, 160, "")
            + player_obj("UIRadioButton", "combatequipButton", 10, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>SetEquipTabMode(1); uiEquip_CheckJobEquip(Frame, 1)</OnClick>")
            + player_obj("UIRadioButton", "lifeequipButton", 40, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>SetEquipTabMode(0); uiEquip_CheckJobEquip(Frame, 0)</OnClick>")
            + player_obj("UIRadioButton", "titleequipButton", 70, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>uiEquip_CheckJobEquip(Frame, 2)</OnClick>")
            + player_obj("UIWallpaper", "Combat_Equip", 0, 210, 320, 80, PANEL_TILED_WALLPAPER + equipment_slots("equip"))
            + player_obj("UIWallpaper", "Life_Equip", 0, 210, 320, 80,
                         PANEL_TILED_WALLPAPER + equipment_slots("equipLife"))
            + player_obj("UIWallpaper", "Title_Equip", 0, 210, 320, 80, PANEL_TILED_WALLPAPER)
            + player_obj("UIContainer", "equipView", 0, 40, 100, 160, "<UIContainer />")
            + player_text("combatLabel", 326, 40, 58, "전투") + player_text("combatLevel", 384, 40, 30)
            + player_text("combatJob", 414, 40, 80)
            + player_text("lifeLabel", 326, 56, 58, "생활") + player_text("lifeLevel", 384, 56, 30)
            + player_text("lifeJob", 414, 56, 80)
            + player_text("statusLabel", 326, 72, 58, "포인트") + player_text("statuslife", 384, 72, 30)
            + player_obj("UIImageButton", "lifeconfcomb", 414, 72, 40, 16, "",
                         "<OnClick>uiEquip_SendLifeStatusPoint() uiEquip_SetButtonMode(Frame, 0, false)</OnClick>"))
    # The statistic lines in two columns beside the item slots, each value after its label, and the
    # mind value that only the point buttons write.
    for i, name in enumerate(EQUIP_STAT_LINES + ["mindtext"]):
        x, y = 326 + (i // 12) * 114, 90 + (i % 12) * 14
        body += player_text(f"{name}Label", x, y, 58, EQUIP_STAT_LABELS[name])
        body += player_obj("UIStaticTextToolTip", name, x + 58, y, 44, 14,
                           f'<UIStaticText text="" aligntype="0" textoffset="2 0">{FONT}</UIStaticText>')
        if name in EQUIP_LIFE_POINTS:
            body += "".join(
                player_obj("UITextButton", f"{name}{kind}", x + 104 + 20 * k, y, 18, 14,
                           f'<UITextButton buttontext="{caption}">{FONT}</UITextButton>',
                           f"<OnClick>EquipLifePoint({EQUIP_LIFE_POINTS[name]}, UIStaticTextToolTip_{name}, {plus})"
                           f'<RegisterControl class="UIStaticTextToolTip" name="{name}" />'
                           '<RegisterControl class="UIStaticText" name="statuslife" /></OnClick>')
                for k, (kind, caption, plus) in enumerate((("Plus", "+", "true"), ("Minus", "-", "false"))))
    return frame("equipment", 6, 200, 590, 300, body, script="equipment.lua",
                 handlers="<OnInit>EquipInit()</OnInit><OnEventInvalidate>EquipInvalidate(Frame)</OnEventInvalidate>"
                          "<OnEventChangedStatus>uiEquip_ChangedStatus(Frame)</OnEventChangedStatus>"
                          # The levels or the life status points changed (the answer to the points sent).
                          "<OnEventSelectRefresh>uiEquip_CharacterStatusView(Frame) "
                          "uiEquip_SetButtonMode(Frame, 0, false)</OnEventSelectRefresh>"
                          # A combat job chosen while the window was hidden opens the combat page to it.
                          "<OnShowed>CheckCombatEquipRadio(Frame, GetCombatJob() == 0)</OnShowed>")


SPECIAL.update({
    "playerStatus.xml": player_status_layout(),
    "UIInventory.xml": inventory_layout(),
    "UIEquipment.xml": equipment_layout(),
})

SCRIPTS.update({
    "status.lua": ("-- The player status window: gauge, level, buttons and its place on the screen.\n"
                   "function StatusInit()\n"
                   "  LoadXmlFrameLocation(Frame, UIID_STATE)\n"
                   "  PlayerStatusView(Frame)\n"
                   "  CheckBrokenItem(Frame)\n"
                   "  StatusJobGauge()\n"
                   "  LogConsole('hp ' .. GetPlayerHp() .. '/' .. GetPlayerMaxHp() .. ' gauge ' .. GetGage() .. '/'"
                   " .. GetMaxGage())\n"
                   "  StatusOpenButtons()\n"
                   "end\n"
                   "\n"
                   "-- The job gauge: its picture, icon and level by the job class, filled with the mana of the\n"
                   "-- combat job or the life points of the life job.\n"
                   "function StatusJobGauge()\n"
                   "  ChangeGage(UIGage_jobGage, UIIcon_jobIcon, UIStaticText_jobLevel)\n"
                   "  StatusJobPoints()\n"
                   "end\n"
                   "\n"
                   "function StatusJobPoints()\n"
                   "  local percent = 0\n"
                   "  if GetMaxGage() > 0 then\n"
                   "    percent = math.floor(GetGage() * 100 / GetMaxGage())\n"
                   "  end\n"
                   "  UIGage_jobGage:SetPercent(percent)\n"
                   "end\n"
                   "\n"
                   "-- The buttons the status puts up: the character window, the combat and the life skills. A\n"
                   "-- button already shown is left shown.\n"
                   "function StatusOpenButtons()\n"
                   "  for _, uiid in ipairs({UIID_STATUS_BUTTON, UIID_COMBAT_BUTTON, UIID_LIFE_BUTTON}) do\n"
                   "    if not CheckButtonClose(uiid) then\n"
                   "      CheckButtonClose(uiid)\n"
                   "    end\n"
                   "  end\n"
                   "end\n"),
    "inventory.lua": "-- The inventory window's handlers call the inventory script functions directly.\n",
    "equipment.lua": ("-- The equipment window: the combat page first, statistics and both sets.\n"
                      "function EquipInit()\n"
                      "  uiEquip_CheckJobEquip(Frame, GetEquipTabMode())\n"
                      "  uiEquip_CharacterStatusView(Frame)\n"
                      "  uiEquip_SetButtonMode(Frame, 0, false)\n"
                      "  EquipListView(Frame)\n"
                      "end\n"
                      "\n"
                      "-- One life status point added to or taken back from a statistic; the confirmation shows\n"
                      "-- while something is to be sent.\n"
                      "function EquipLifePoint(setPoint, value, plus)\n"
                      "  uiEquip_SetButtonMode(Frame, 0, setPoint(value, UIStaticText_statuslife, plus) == 1)\n"
                      "end\n"),
})


def skill_slot_layout():
    body = (player_text("numSlot_page", 4, 4, 20, "0") + player_text("miniMap_text", 420, 4, 120)
            + player_obj("UIGage", "CharacterEXP", 4, 60, 280, 6, "<UIGage />")
            + player_obj("UIGage", "JobEXP", 300, 60, 280, 6, "<UIGage />")
            + player_obj("UIImageButton", "up", 24, 4, 16, 16, "", "<OnClick>uiSkillSlot_ClickedSlotUp(Frame)</OnClick>")
            + player_obj("UIImageButton", "down", 24, 22, 16, 16, "",
                         "<OnClick>uiSkillSlot_ClickedSlotDown(Frame)</OnClick>")
            + player_obj("UIWallpaper", "Alt_number", 44, -36, 20, 14, PANEL_WALLPAPER)
            + player_obj("UIWallpaper", "Alt_Img", 4, -36, 36, 14, PANEL_WALLPAPER)
            + player_obj("UIWallpaper", "Shift_Img", 4, -72, 36, 14, PANEL_WALLPAPER)
            + player_obj("UIAniButton", "Email", 560, 4, 24, 24, "")
            + player_obj("UIIcon", "TimeIcon", 590, 4, 24, 24, "<UIIcon />"))
    for row, y, kind in (("num", 20, "GetSlotTab()"), ("text", -36, "4"), ("ctrl", -72, "5")):
        for s in range(12):
            body += player_obj("UIItem", f"{row}{s}", 44 + s * 36, y, 32, 32, PLAYER_ITEM_CLASS,
                               f"<OnDragStart>SlotDragStart(Self, {s}, {kind})</OnDragStart>"
                               f"<OnDrop>SlotDrop(Self, Frame, {s}, {kind})</OnDrop>"
                               f"<OnDoubleClick>SlotDoubleClick(Frame, {s}, {kind})</OnDoubleClick>"
                               "<OnRClick>uiSkillSlot_RClickQuickSlot(Self)</OnRClick>")
    for i in range(6):
        body += player_obj("UIImageButton", f"CommandSlot{i}", 480 + i * 26, 34, 24, 24, "",
                           f"<OnClick>uiSkillSlot_ClickedCommandmenu({i})</OnClick>"
                           f"<OnDragStart>uiSkillSlot_CommandDragStart({i})</OnDragStart>"
                           f"<OnDrop>uiSkillSlot_CommandDrop(Frame, {i})</OnDrop>")
    return frame("skillslot", 200, 700, 640, 68, body, script="skillslot.lua",
                 handlers="<OnInit>SkillSlotInit()</OnInit>"
                          "<OnEventInvalidate>UpdateSlotItem(Frame)</OnEventInvalidate>"
                          "<OnEventUpdateCoolTime>UpdateCoolTime(Frame)</OnEventUpdateCoolTime>")


def skill_window_layout():
    body = (player_obj("UIRadioButton", "LifeBtn", 10, 30, 16, 16, "<UIRadioButton />",
                       "<OnClick>uiSkill_SkillTypeRadioButtonCheck(Frame, 0)</OnClick>")
            + player_obj("UIRadioButton", "CombatBtn", 40, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>uiSkill_SkillTypeRadioButtonCheck(Frame, 1)</OnClick>")
            + player_obj("UIRadioButton", "TrainingBtn", 70, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>uiSkill_SkillTypeRadioButtonCheck(Frame, 3)</OnClick>")
            + player_text("combatAllPage", 100, 470, 60, "1 / 1")
            + player_obj("UIImageButton", "prev", 70, 468, 20, 16, "", "<OnClick>uiSkill_PreviousPage(Frame)</OnClick>")
            + player_obj("UIImageButton", "next", 170, 468, 20, 16, "", "<OnClick>uiSkill_NextPage(Frame)</OnClick>"))
    for r in range(12):
        y = 52 + r * 34
        body += (player_obj("UIWallpaper", f"Skill_Icon_list{r}", 6, y, 228, 32, PANEL_TILED_WALLPAPER)
                 + player_obj("UIItem", f"Skill{r}", 8, y, 32, 32, PLAYER_ITEM_CLASS,
                              f"<OnDragStart>SkillDragStart(Self)</OnDragStart>"
                              f"<OnDoubleClick>SkillDoubleClick(Frame, Self, {r})</OnDoubleClick>")
                 + player_text(f"Level{r}", 44, y + 2, 30)
                 + player_text(f"Name{r}", 80, y + 2, 140, cls="UIStaticTextOptional")
                 + player_obj("UIRadioButton", f"Selection{r}", 216, y + 8, 14, 14, "<UIRadioButton />"))
    return frame("skill", 300, 120, 240, 490, body, script="skill.lua",
                 handlers="<OnInit>uiSkill_Init(Frame)</OnInit>"
                          "<OnEventInvalidate>uiSkill_UpdateSkillItem(Frame)</OnEventInvalidate>"
                          "<OnEventUpdateCoolTime>uiSkill_UpdateCoolTime(Frame)</OnEventUpdateCoolTime>")


SPECIAL.update({
    "UISkillSlot.xml": skill_slot_layout(),
    "UISkill.xml": skill_window_layout(),
})

SCRIPTS.update({
    "skillslot.lua": ("-- The skill slot bar: the remembered page, the command buttons, the mail and the time icons.\n"
                      "function SkillSlotInit()\n"
                      "  SetSlotItem(Frame, GetSlotTab())\n"
                      "  uiSkillSlot_SetCommandMenu(Frame)\n"
                      "  uiSkillSlot_NewPostAni(Frame)\n"
                      "  uiSkillSlot_UpdateTime(Frame)\n"
                      "end\n"),
    "skill.lua": "-- The skill window's handlers call the skill window's script functions directly.\n",
})


def bank_layout():
    body = (player_obj("UIWallpaper", "UIInven_WP_Middle", 0, 73, 336, 35, PANEL_TILED_WALLPAPER)
            + player_obj("UIWallpaper", "UIInven_WP_End", 0, 108, 336, 54, PANEL_TILED_WALLPAPER)
            + player_obj("UIRadioButton", "Tab_All", 10, 30, 16, 16, "<UIRadioButton />",
                         "<OnClick>uiBank_ItemSort(Frame, -1)</OnClick>")
            + player_text("pe", 200, 40, 60, "0") + player_text("rn", 270, 40, 40, "0"))
    for slot in range(48):
        body += player_item(str(slot), 8 + (slot % 8) * 40, 76 + (slot // 8) * 35, "uiBank_DragStart(Self)",
                            "uiBank_Drop(Self)")
    body += SORT_LIST
    return frame("bank", 200, 100, 336, 162, body, script="bank.lua",
                 handlers="<OnInit>uiBank_Init(Frame)</OnInit>"
                          "<OnEventInvalidate>uiBank_SetBankItem(Frame)</OnEventInvalidate>")


# A looting row: the item's slot, which a double click takes and which drags into the bag, and its
# name beside it.
LOOTING_ROW = ('<Object class="UILootingListBoxItem" name="row" x="0" y="0" width="186" height="34">'
               '<UILootingListBoxItem itemWidth="32" itemHeight="32">'
               '<Object class="UIItem" name="lootingItem" x="1" y="1" width="32" height="32"><Scripts>'
               '<OnDoubleClick>LootingItemDoubleClick(Self)</OnDoubleClick>'
               '<OnDragStart>LootingItmeDragStart(Self, Frame)</OnDragStart></Scripts>'
               + PLAYER_ITEM_CLASS + '</Object>'
               '<Object class="UIStaticTextOptional" name="itemName" x="38" y="10" width="146" height="14">'
               f'<UIStaticText text="" aligntype="0" textoffset="2 0">{FONT}</UIStaticText></Object>'
               '</UILootingListBoxItem></Object>')


def looting_layout():
    body = (player_obj("UILootingListBox", "lootingList", 8, 30, 200, 140,
                       f'<UILootingListBox lineheight="34" itemwidth="186">{LOOTING_ROW}</UILootingListBox>')
            + player_obj("UIImageButton", "up", 212, 30, 16, 16, "", "<OnClick>ClickLootingUpButton()</OnClick>")
            + player_obj("UIImageButton", "down", 212, 154, 16, 16, "", "<OnClick>ClickLootingDownButton()</OnClick>")
            + button("all", 20, 176, 90, 20, "모두 줍기", "uiLooting_ClickedLootingAll()")
            + button("exit", 130, 176, 90, 20, "닫기", "ExitLooting()"))
    return frame("looting", 400, 200, 240, 200, body, script="looting.lua",
                 handlers="<OnInit>SetLootingItem(Frame)</OnInit>"
                          "<OnEventInvalidate>SetLootingItem(Frame)</OnEventInvalidate>")


# The pictures the functions name: the skill slot bar's time-of-day icons and command
# menu's buttons (five states each) of the sample command table, the player status's job gauge.
PLAYER_PICTURES = [
    ("ui/UISkillSlot/Time_Noon.dds", ["-size", "32x32", "xc:#F0C040"]),
    ("ui/UISkillSlot/Time_Night.dds", ["-size", "32x32", "xc:#203060"]),
    # The player status's job gauge: mana for the combat job, life points for the life job.
    ("ui/UIPcInfo/MPGage.dds", ["-size", "4x10", "gradient:#60A0FF-#2050C0", "-depth", "8"]),
    ("ui/UIPcInfo/FPGage.dds", ["-size", "4x10", "gradient:#80E060-#308020", "-depth", "8"]),
] + [
    # The job icons of the sample job table (its "pcInfoImageName"), which the job gauge and the
    # target window show: a square of its own colour for each combat and life job.
    (f"ui/job_{kind}_{job}.dds",
     ["-size", "24x24", f"xc:#{base + 20 * job:02X}{0x60 + 16 * job:02X}{0xC0 - 20 * job:02X}"])
    for kind, base, count in (("combatjob", 0x60, 7), ("lifejob", 0x20, 2)) for job in range(1, count + 1)
] + [(f"ui/cmd_{c}_{k}.dds", ["-size", "32x32", f"xc:#{40 + c * 12:02X}{60 + k * 30:02X}80"])
     for c in (0, 1, 3, 4, 12, 13) for k in range(1, 6)]


def player_pictures(root):
    for name, arguments in PLAYER_PICTURES:
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        # The interface's loader reads a picture by its content: these are written as PNG.
        # Without the date and time chunks the bytes are the same at every run.
        subprocess.run(["convert"] + arguments + ["-define", "png:exclude-chunks=date,time", "png:" + path], check=True)


SPECIAL.update({
    "UIBank.xml": bank_layout(),
    "UILooting.xml": looting_layout(),
})

SCRIPTS.update({
    "bank.lua": "-- The bank window's handlers call the bank script functions directly.\n",
    "looting.lua": "-- The looting window's handlers call the looting script functions directly.\n",
})


# ---- Buttons, texts, check boxes, scroll bars, lists, combo boxes, menus and tabs ----
# Their pictures are drawn with ImageMagick into data/ui/controls; the layouts below use them.
CONTROL_IMAGES = {
    # Button states: normal, over, pushed, pushed outside, disabled.
    "btn_normal.tga": ("60x24", "#8a94a8", "#5a6478"),
    "btn_over.tga": ("60x24", "#a8b4cc", "#5a6478"),
    "btn_pushed.tga": ("60x24", "#6a7488", "#3a4458"),
    "btn_pushedout.tga": ("60x24", "#7a8498", "#4a5468"),
    "btn_disabled.tga": ("60x24", "#5a5a5a", "#3a3a3a"),
    # The two pictures an animated button alternates.
    "btn_flash1.tga": ("60x24", "#d0a040", "#5a6478"),
    "btn_flash2.tga": ("60x24", "#f0d080", "#5a6478"),
    "check_on.tga": ("16x16", "#e0e0e0", "#20a020"),
    "check_off.tga": ("16x16", "#e0e0e0", "#606060"),
    "radio_on.tga": ("16x16", "#e0e0e0", "#2040c0"),
    "radio_off.tga": ("16x16", "#e0e0e0", "#606060"),
    "thumb_top.tga": ("14x4", "#b0b0b0", "#707070"),
    "thumb_middle.tga": ("14x2", "#a0a0a0", "#a0a0a0"),
    "thumb_bottom.tga": ("14x4", "#b0b0b0", "#707070"),
    "tab_strip.tga": ("180x20", "#9098a8", "#404858"),
}
# The nine pieces of a frame border: corners, edges and the middle.
FRAME_PIECES = ["frame_tl", "frame_t", "frame_tr", "frame_l", "frame_m", "frame_r", "frame_bl", "frame_b", "frame_br"]


# convert writes the rows of a new picture top first but marks a TGA as stored bottom up unless
# told its orientation: every reader would show it upside down.
TGA_TOP_FIRST = ["-orient", "TopLeft"]


def draw_control_images(root):
    """The control pictures through ImageMagick's convert: a filled box with a darker border."""
    import subprocess
    folder = os.path.join(root, "ui", "controls")
    os.makedirs(folder, exist_ok=True)
    pieces = {name + ".tga": ("8x8", "#c0c0c8" if name == "frame_m" else "#707888", "#404858")
              for name in FRAME_PIECES}
    for name, (size, fill, edge) in {**CONTROL_IMAGES, **pieces}.items():
        w, h = (int(v) for v in size.split("x"))
        subprocess.run(["convert", "-size", size, f"xc:{fill}", "-fill", "none", "-stroke", edge,
                        "-draw", f"rectangle 0,0 {w - 1},{h - 1}"] + TGA_TOP_FIRST + [os.path.join(folder, name)],
                       check=True)


def control_wallpaper(tag, file, tile=1):
    return (f'<{tag} wallpaperfilename="{file}" x="0" y="0" tile="{tile}" usecolorkey="1" '
            f'colorkey="255 255 0 255" />')


def image_button(name, x, y, text=None, cls=None, own="", children="", w=60, h=24):
    cls = cls or ("UITextButton" if text is not None else "UIImageButton")
    caption = (f'<UITextButton buttontext="{text}" buttontext2="" usetextposy="0" textposy="0" textposy2="0">'
               f'{FONT}{FONT}</UITextButton>') if text is not None else ""
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">{children}'
            f'<UIButton disable="0" autoclick="0" autoclickTime="0.200000" enableDrag="0" desc="{name}" />'
            f'<UIImageButton{PLAYER_BUTTON_IMAGES} />{caption}{own}</Object>\n')


def scrollbar(name, x, y, h):
    return (f'<Object class="UIScrollbar" name="{name}" x="{x}" y="{y}" width="14" height="{h}">'
            '<UIScrollbar hide="0" bgcolor="255 68 68 68" thumbcolor="255 119 119 119" '
            'thumbtopimage="controls\\thumb_top.tga" thumbmiddleimage="controls\\thumb_middle.tga" '
            'thumbbottomimage="controls\\thumb_bottom.tga">'
            + control_wallpaper("UIWallpaper", "controls\\frame_m.tga")
            + f'<Object class="UIScrollbarButton" name="up" x="0" y="0" width="14" height="14" />'
            + f'<Object class="UIScrollbarButton" name="down" x="0" y="{h - 14}" width="14" height="14" />'
            + '</UIScrollbar></Object>')


CONTROL_OBJECTS_BUTTONS_LISTS = [
    image_button("image_button", 10, 30),
    image_button("text_button", 80, 30, "버튼"),
    '  <Object class="UIStaticText" name="static_text" x="150" y="30" width="120" height="16">'
    '<UIStaticText text="정적 텍스트 Static text that is cut" aligntype="0" textoffset="2 0">'
    + FONT + control_wallpaper("UIWallpaper", "") + '</UIStaticText></Object>\n',
    '  <Object class="UICheckBox" name="check" x="10" y="60" width="16" height="16">'
    '<UICheckBox checkimagename="controls\\check_on.tga" uncheckimagename="controls\\check_off.tga" '
    'desctext="체크" desctextpos="20 0" desc="check box">' + FONT + '</UICheckBox></Object>\n',
    '  <Object class="UIRadioButton" name="radio1" x="80" y="60" width="16" height="16">'
    '<UIRadioButton checkimagename="controls\\radio_on.tga" uncheckimagename="controls\\radio_off.tga" '
    'desctext="하나" desctextpos="20 0" groupid="1">' + FONT + '</UIRadioButton></Object>\n',
    '  <Object class="UIRadioButton" name="radio2" x="150" y="60" width="16" height="16">'
    '<UIRadioButton checkimagename="controls\\radio_on.tga" uncheckimagename="controls\\radio_off.tga" '
    'desctext="둘" desctextpos="20 0" groupid="1">' + FONT + '</UIRadioButton></Object>\n',
    '  <Object class="UIStaticTextMultiline" name="multiline" x="10" y="90" width="200" height="60">'
    '<UIStaticTextMultiline lineheight="16" textoffset="2 2" '
    'text="여러 줄 텍스트/nA multi-line text that wraps and scrolls/nthird line/nfourth line" bgcolor="60 60 70">'
    + FONT + control_wallpaper("UIWallpaper", "") + scrollbar("scrollbar", 186, 0, 60)
    + '</UIStaticTextMultiline></Object>\n',
    '  <Object class="UIStaticTextMultilineNoScroll" name="noscroll" x="220" y="90" width="150" height="60">'
    '<UIStaticTextMultilineNoScroll lineheight="16" textoffset="2 2" text="가운데/ncentred lines" '
    'bgcolor="60 60 70" aligntype="1">' + FONT + control_wallpaper("UIWallpaper", "")
    + '</UIStaticTextMultilineNoScroll></Object>\n',
    '  <Object class="UIListBox" name="list" x="10" y="160" width="160" height="100">'
    '<UIListBox lineheight="20" itemwidth="146" itemoffsetx="0" itemclassname="" numDummy="8">'
    + control_wallpaper("UIWallpaper", "controls\\frame_m.tga")
    + '<Object class="UIListBoxItem" name="row" x="0" y="0" width="146" height="20">'
    '<UIListBoxItem text="" bgcolor="136 136 136" selectcolor="255 136 136" mousehovercolor="136 136 255" '
    'textoffset="2 2">' + FONT + control_wallpaper("UIWallpaper", "")
    + control_wallpaper("SelectWallpaper", "") + control_wallpaper("MouseHoverWallpaper", "")
    + '</UIListBoxItem></Object>' + scrollbar("scrollbar", 146, 0, 100) + '</UIListBox></Object>\n',
    '  <Object class="UIComboBox" name="combo" x="180" y="160" width="150" height="20">'
    '<UIComboBox lineheight="80" adddummylist="6" comboxListShowType="0" textOffX="2" textOffY="2" '
    'disable="0" decItemWidth="14" decItemHeight="0" itemSelectColor="0 0 255" itemSelectImageName="" '
    'listItemTextOffsetX="2" listItemTextOffsetY="2">' + FONT + control_wallpaper("UIWallpaper", "")
    + '</UIComboBox></Object>\n',
    '  <Object class="UITab" name="tab" x="10" y="270" width="180" height="80">'
    + "".join(f'<Object class="UITabpage" name="page{i}" x="0" y="0" width="180" height="80">'
              f'<UITabpage tabimage="controls\\tab_strip.tga" tabimagepos="0 0" clickpos="{60 * i} 0 60 20" />'
              f'</Object>' for i in range(3))
    + '<UITab numtab="3">' + control_wallpaper("UIWallpaper", "controls\\frame_m.tga") + '</UITab></Object>\n',
]
# The animated button and the character label (an image button with the children its set fills).
CONTROL_OBJECTS_IMAGE_BUTTONS = [
    image_button("ani_button", 280, 30, cls="UIAniButton",
                 own='<UIAniButton aniImageName1="controls\\btn_flash1.tga" '
                     'aniImageName2="controls\\btn_flash2.tga" aniSecond="0.500000" />'),
    image_button("character_label", 200, 270, cls="UICharacterLabel",
                 children='<Object class="UIStaticText" name="level" x="2" y="6" width="56" height="12">'
                          '<UIStaticText text="Lv1" aligntype="0" textoffset="0 0">' + FONT
                          + control_wallpaper("UIWallpaper", "") + '</UIStaticText></Object>'),
]
# Every control class with every attribute set; the other control families add their objects.
ALL_CONTROL_OBJECTS = CONTROL_OBJECTS_BUTTONS_LISTS + CONTROL_OBJECTS_IMAGE_BUTTONS

# The trees, the mini-map arrow, the rendered-texture view, the quest bubble, the label set, the
# description panel and the click board picture.
from sample_ui_s21c import TREE_ITEM_PARTS  # noqa: E402  (the tree items' parts and their pictures)
CONTROL_OBJECTS_TREES_MAPS = [
    '  <Object class="UITreeView" name="tree_view" x="10" y="360" width="150" height="100">'
    '<UITreeView lineheight="16" itemoffsetx="0" itemclassname="" adddummylist="3" /></Object>\n',
    '  <Object class="UITreeControl" name="tree_control" x="170" y="360" width="160" height="100">'
    + scrollbar("treeScrollbar", 146, 0, 100)
    + '<UITreeControl OnlySelectedItem="1" OffsetX="0" OffsetY="2">'
    '<UITreeControlItem class="UITreeControlItem" name="item" x="0" y="0" width="146" height="16">'
    + TREE_ITEM_PARTS + '</UITreeControlItem></UITreeControl></Object>\n',
    '  <Object class="UIMiniMapArrow" name="minimap_arrow" x="340" y="360" width="16" height="16">'
    '<UIMiniMapArrow ArrowName="" /></Object>\n',
    '  <Object class="UIRenderedTexturesView" name="rendered_view" x="340" y="380" width="48" height="48" '
    'ownsurface="1" renderedTexture="1" extraDynamicTexture="0"><UIRenderedTexturesView bgColor="1.000000 0.000000 0.000000 0.000000" '
    'renderEveryFrame="0" /></Object>\n',
    '  <Object class="UIQuestProcess" name="quest_process" x="10" y="470" width="100" height="30">'
    '<Object class="UIWallpaperTiled" name="UIWallpaperTiled" x="0" y="0" width="100" height="30" />'
    '<Object class="UIStaticTextMultilineNoScrollOptional" name="UIStaticTextMultilineNoScrollOptional" '
    'x="5" y="4" width="90" height="20" /></Object>\n',
    '  <Object class="UICharacterLabelSet" name="label_set" x="120" y="470" width="200" height="60">'
    '<UIControlSet arrangeType="0" intervalWidth="0" intervalHeight="0" vertical="2" horizon="0" '
    'controlWidth="100" controlHeight="30" /><UICharacterLabelSet>'
    '<ControlObject class="UICharacterLabel" name="label" x="0" y="0" width="96" height="28">'
    '<Object class="UIStaticText" name="level" x="2" y="2" width="40" height="12" />'
    '<Object class="UIStaticText" name="characterName" x="42" y="2" width="50" height="12" />'
    '<Object class="UIWallpaper" name="class" x="2" y="14" width="12" height="12" /></ControlObject>'
    '<UIWallpaper class="UIWallpaper" name="highlight" x="0" y="0" width="100" height="30" />'
    '</UICharacterLabelSet></Object>\n',
    '  <Object class="UIDescription" name="description" x="10" y="510" width="200" height="60">'
    '<UIDescription lineheight="16" itemoffsetx="0" titleoffset="0" descoffset="0" countoffset="5" '
    'offset="4 4" /></Object>\n',
    '  <Object class="UIClickBoardControl" name="click_board" x="220" y="540" width="32" height="32">'
    '<UIClickBoardControl><Image imageName="controls\\check_on.tga" />'
    '<Image imageName="controls\\check_off.tga" /></UIClickBoardControl></Object>\n',
]
ALL_CONTROL_OBJECTS = ALL_CONTROL_OBJECTS + CONTROL_OBJECTS_TREES_MAPS
# The text area beside its scroll bar, both kept inside the editor's element.
CONTROL_OBJECTS_TEXT_AREA = [
    '  <Object class="UIMultiLineEditor" name="editor" x="270" y="290" width="120" height="64">'
    '<UIMultiLineEditor><Object class="UIMultiLineEditControl" name="text" x="0" y="0" width="106" height="64">'
    '<UIEditControl maxtext="2400" textoffset="3 1" cursorcolor="255 0 0" selectioncolor="51 51 255">' + FONT
    + '</UIEditControl><UIMultiLineEditControl lineheight="16" bgcolor="255 240 240 240">'
    + control_wallpaper("UIWallpaper", "") + '</UIMultiLineEditControl></Object>'
    + scrollbar("bar", 106, 0, 64) + '</UIMultiLineEditor></Object>\n',
]
ALL_CONTROL_OBJECTS = ALL_CONTROL_OBJECTS + CONTROL_OBJECTS_TEXT_AREA
SPECIAL["UIClickBoard.xml"] = (
    '<?xml version="1.0" encoding="euc-kr" ?>\n'
    '<UIXmlFrame x="0" y="0" width="120" height="60" name="UIClickBoard" dragmove="0">\n'
    '  <Script fileName="common.lua" />\n'
    '  <Object class="UIClickBoardControl" name="clickboard" x="0" y="0" width="120" height="60">'
    '<UIClickBoardControl><Image imageName="panel.tga" /></UIClickBoardControl></Object>\n'
    '  <Object class="UIStaticText" name="text" x="4" y="20" width="112" height="16">'
    '<UIStaticText text="" aligntype="1" textoffset="0 0">' + FONT + '</UIStaticText></Object>\n'
    '</UIXmlFrame>\n')

SPECIAL["comboboxlist.xml"] = (
    '<?xml version="1.0" encoding="euc-kr" ?>\n'
    '<UIXmlFrame x="0" y="0" width="150" height="80" name="comboboxlist" dragmove="0">\n'
    '  <UIComboBoxList lineheight="20" itemwidth="150" itemoffsetx="0" itemoffsety="0">\n'
    '    <Object class="UIComboBoxListItem" name="row" x="0" y="0" width="136" height="20">'
    '<UIComboBoxListItem text="" bgcolor="136 136 136" selectcolor="255 255 255">' + FONT
    + '</UIComboBoxListItem></Object>\n    ' + scrollbar("scrollbar", 136, 0, 80) + '\n'
    '  </UIComboBoxList>\n</UIXmlFrame>\n')
SPECIAL["menu.xml"] = (
    '<?xml version="1.0" encoding="euc-kr" ?>\n'
    '<UIXmlFrame x="0" y="0" width="120" height="120" name="menu" dragmove="0">\n'
    '  <UIMenu itemoffset="2 2" adddummylist="0">\n'
    '    <Object class="UIMenuItem" name="row" x="0" y="0" width="116" height="20">'
    '<UIMenuItem text="" bgcolor="255 136 136 136" mousehovercolor="255 255 255 255" textoffset="4 3">'
    + FONT + '</UIMenuItem></Object>\n'
    '    <Object class="UIMenuItemSeperator" name="line" x="0" y="0" width="116" height="10">'
    '<UIMenuItemSeperator bgcolor="255 136 136 136" linecolor="255 0 0 0" /></Object>\n'
    '  </UIMenu>\n</UIXmlFrame>\n')



# ---- The render test's panel: an empty titled panel the test fills with controls in code ----
SPECIAL["rendervalues.xml"] = frame("rendervalues", 0, 0, 400, 300, "")


# ---- Game text windows: the two message boxes, the talk balloon and the tooltip ----
# The boxes bind their controls by name: "close", "button_confirm", "button_cancel" (the yes/no
# box answers with these, so a click gives what Enter and Escape give) and the rich text
# "diallog_texts". Captions are labels inside the buttons that let the mouse through.
def game_text_caption(text, width=60, y=6):
    return (f'<Object class="UIStaticText" name="caption" x="0" y="{y}" width="{width}" height="12">'
            '<UIWindow ignorehittest="1" vertexcolor="1.0 255 255 255" />'
            f'<UIStaticText text="{text}" aligntype="1" textoffset="0 0">' + FONT
            + '</UIStaticText></Object>')


def game_text_rich(name, x, y, w, h, cls="UIStaticTextMultilineNoScrollOptional", align=1):
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'<UIStaticTextMultilineNoScroll lineheight="16" textoffset="4 4" text="" bgcolor="60 60 70" '
            f'aligntype="{align}">' + FONT + '</UIStaticTextMultilineNoScroll></Object>\n')


def game_text_box(name, buttons):
    return frame(name, 362, 300, 300, 120,
                 image_button("close", 276, 4, children=game_text_caption("X"), w=20)
                 + game_text_rich("diallog_texts", 10, 26, 280, 50)
                 + "".join(image_button(b, x, 84, children=game_text_caption(t)) for b, x, t in buttons))


def game_text_tiled(name, x, y, w, h, cls="UIWallpaperTiled"):
    pieces = "".join(control_wallpaper("UIWallpaper", f"controls\\{p}.tga") for p in FRAME_PIECES)
    return (f'<Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'<UIWallpaperTiled>{pieces}</UIWallpaperTiled>')


GAME_TEXT_WINDOW_LAYOUTS = {
    "mes_conf.xml": game_text_box("mes_conf", [("button_confirm", 120, "확인")]),
    "mes_yesno.xml": game_text_box("mes_yesno", [("button_confirm", 70, "예"), ("button_cancel", 170, "아니오")]),
    # The balloon's text "error" over its frame "wall"; the tail is the frame's bottom piece. The
    # manager sizes the balloon to the text with the text's position as its margins.
    "UITalkBalloon.xml": frame("talkballoon", 0, 0, 160, 60,
                               "  " + game_text_tiled("wall", 0, 0, 160, 60, "UITalkBalloon")
                               + '<UITalkBalloon>' + control_wallpaper("UIWallpaper", "controls\\frame_b.tga", 0)
                               + '</UITalkBalloon></Object>\n'
                               + game_text_rich("error", 8, 6, 144, 40, align=0)),
}
SPECIAL.update(GAME_TEXT_WINDOW_LAYOUTS)


# ---- The tooltip: its builder stacks the sections of "mainBoard" from the top and sizes the
# frame, "MainFrame" and the board to what they show, the board's position being the margins.
def tooltip_text(name, x, y, w, cls="UIStaticTextOptional"):
    if cls == "UIStaticTextOptional":
        return (f'<Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="16">'
                f'<UIStaticText text="" aligntype="0" textoffset="2 1">{FONT}</UIStaticText></Object>')
    return (f'<Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="16">'
            f'<UIStaticTextMultilineNoScroll lineheight="16" textoffset="2 1" text="" aligntype="0">{FONT}'
            '</UIStaticTextMultilineNoScroll>'
            f'<UIStaticTextMultilineOptionalDynamicSize minSize="16" maxSize="{w}" /></Object>')


def tooltip_section(name, children):
    return (f'<Object class="UIWallpaper" name="{name}" x="0" y="0" width="208" height="16">{children}'
            + wallpaper_class("") + '</Object>')


TOOLTIP_DYNAMIC = "UIStaticTextMultilineOptionalDynamicSize"
TOOLTIP_SECTIONS = [
    tooltip_section("ItemTitleSection", tooltip_text("ItemName", 0, 0, 208, TOOLTIP_DYNAMIC)
                    + tooltip_text("enhanceGrade", 150, 0, 50) + tooltip_text("classification", 0, 0, 208)),
    tooltip_section("RequiredSection", tooltip_text("requiredLevel", 0, 0, 100)
                    + tooltip_text("requiredJobClass", 0, 0, 208)),
    tooltip_section("StatusSection", "".join(tooltip_text(f"status_{k}", 0, 0, 140, TOOLTIP_DYNAMIC)
                                             + tooltip_text(f"additional_status_{k}", 140, 0, 60)
                                             for k in range(20))
                    + tooltip_text("durability", 0, 0, 208)),
    tooltip_section("SoketSlotSection", "".join(
        f'<Object class="UIWallpaper" name="soketSlot_{n}" x="0" y="0" width="208" height="18">'
        '<Object class="UIWallpaperToggle" name="soketImage" x="0" y="1" width="16" height="16">'
        '<UIWallpaper wallpaperfilename="controls\\check_off.tga" tile="0" />'
        '<UIWallpaperToggle><UIWallpaper wallpaperfilename="controls\\check_on.tga" tile="0" /></UIWallpaperToggle>'
        '</Object>' + tooltip_text("soketText", 20, 1, 188)
        + wallpaper_class("") + '</Object>' for n in range(6))),
    tooltip_section("DescriptionSection", tooltip_text("description", 0, 0, 208, TOOLTIP_DYNAMIC)),
    tooltip_section("PriceSection", tooltip_text("price", 0, 0, 208)),
    tooltip_section("RestrictSection", tooltip_text("restrict", 0, 0, 208)),
]
SPECIAL["UIToolTip.xml"] = frame(
    "tooltip", 0, 0, 220, 120,
    "  " + game_text_tiled("MainFrame", 0, 0, 220, 120) + "</Object>\n"
    '  <Object class="UIWallpaper" name="mainBoard" x="6" y="6" width="208" height="108">'
    + tooltip_text("MainDescription", 0, 0, 208, TOOLTIP_DYNAMIC) + "".join(TOOLTIP_SECTIONS)
    + wallpaper_class("") + '</Object>\n',
    handlers="<OnInit>InitToolTip(Frame)</OnInit><OnEventInvalidate>InitToolTip(Frame)</OnEventInvalidate>")


# ---- Chat into windows: the whisper window and the notify subtitle ----
# A whisper window's lines go to its "UIChatHistory" "Chat_Box"; the subtitle's text to its
# "UIStaticTextOptional" "error".
CHAT_WINDOW_LAYOUTS = {
    "UIWhisperChat.xml": frame("whisperchat", 0, 0, 260, 180,
                               button("close", 236, 4, 20, 20, "X", "uiWhisperChat_Exit(Frame)")
                               + '  <Object class="UIStaticText" name="SendName" x="6" y="6" width="220" height="18">'
                               '<UIStaticText text="" aligntype="0" textoffset="2 2">' + FONT + '</UIStaticText></Object>\n'
                               + '  <Object class="UIChatHistory" name="Chat_Box" x="6" y="28" width="248" '
                               'height="120"><UIChatHistory lineheight="16" visibleheight="120" textoffset="2 2" '
                               'bgcolor="240 240 240">' + FONT + '</UIChatHistory></Object>\n'
                               + '  <Object class="UISingleLineEditControl" name="line" x="6" y="152" width="248" '
                               'height="22"><Scripts><OnEvent>uiWhisperChat_SendChat(Frame)</OnEvent>'
                               '<OnClick>uiWhisperChat_Focus(Frame)</OnClick></Scripts>'
                               '<UIEditControl maxtext="200" textoffset="4 4">' + FONT + '</UIEditControl>'
                               '<UISingleLineEditControl bgcolor="255 240 240 240" /></Object>\n',
                               handlers="<OnInit>uiWhisperChat_Init(Frame)</OnInit>"
                                        "<OnEventSetWhisperName>uiWhisperChat_Init(Frame)</OnEventSetWhisperName>"),
    "notifySubtitles.xml": frame("notifysubtitles", 0, 0, 600, 24,
                                 '  <Object class="UIStaticTextOptional" name="error" x="0" y="2" width="600" '
                                 'height="20"><UIStaticText text="" aligntype="1" textoffset="0 2">' + FONT
                                 + '</UIStaticText></Object>\n'),
}
SPECIAL.update(CHAT_WINDOW_LAYOUTS)

# ---- The conversation-room dialog and the input dialog ----
# The room dialog's title and password fields, its member-limit and public/password choices; the
# password field masks what is typed.
def room_combo(name, x, y, w):
    return (f'  <Object class="UIComboBoxButton" name="{name}" x="{x}" y="{y}" width="{w}" height="20">'
            f'<UIComboBoxButton textX="4" textY="2" textWidth="{w - 24}" textHeight="16" lineHeight="18">'
            '<UIImageButton imagename1="controls\\btn_normal.tga" imagename2="controls\\btn_over.tga" '
            'imagename3="controls\\btn_pushed.tga" />'
            f'<UIStaticText text="" aligntype="0">{FONT}</UIStaticText></UIComboBoxButton></Object>\n')


ROOM_WINDOW_LAYOUTS = {
    "UIConversationRoomInfoDialog.xml": frame(
        "conversationroominfodialog", 0, 0, 280, 200,
        '  <Object class="UIStaticText" name="dialogName" x="8" y="6" width="264" height="18">'
        f'<UIStaticText text="" aligntype="1" textoffset="0 2">{FONT}</UIStaticText></Object>\n'
        + edit("roomTitle", 8, 32, 264, 22).replace('maxtext="24"', 'maxtext="40"')
        + room_combo("totalEntrance", 8, 62, 120)
        + room_combo("isPublic", 136, 62, 136)
        + edit("roomPassword", 8, 92, 264, 22, masked=True).replace('maxtext="24"', 'maxtext="7"')
        + button("ok", 60, 160, 70, 26, "OK", "ApplyConversationRoomInfo(Frame)")
        + button("cancel", 150, 160, 70, 26, "X", "CheckButtonClose(UIID_CONVERSATION_ROOM_INFO_DIALOG)"),
        handlers="<OnInit>InitConversationRoomInfoDialog(Frame)</OnInit>"
                 "<OnShowed>InitConversationRoomInfo(Frame)</OnShowed>"),
    "UIInputDialogbox.xml": frame(
        "inputdialogbox", 0, 0, 240, 110,
        edit("input", 8, 30, 224, 22)
        + button("ok", 84, 72, 70, 26, "OK", "ApplyInputDialog(Frame)")),
}
SPECIAL.update(ROOM_WINDOW_LAYOUTS)

# ---- The game's drop-downs and sub-menu: the rich-text combo list and the pop-up menu ----
SPECIAL["comboboxlistex.xml"] = (
    '<?xml version="1.0" encoding="euc-kr" ?>\n'
    '<UIXmlFrame x="0" y="0" width="150" height="80" name="comboboxlistex" dragmove="0">\n'
    '  <UIComboBoxListEx lineheight="20" itemwidth="150" itemoffsetx="0">\n'
    '    <Object class="UIComboBoxListItemEx" name="row" x="0" y="0" width="136" height="20">'
    '<UIComboBoxListItem text="" bgcolor="136 136 136" selectcolor="255 255 255">' + FONT
    + '</UIComboBoxListItem></Object>\n    ' + scrollbar("scrollbar", 136, 0, 80) + '\n'
    '  </UIComboBoxListEx>\n</UIXmlFrame>\n')
# Every entry reads the "UISubmenu" element: its caption font, its button images and the
# nine-piece background of the menu.
SPECIAL["UISubmenu.xml"] = (
    '<?xml version="1.0" encoding="euc-kr" ?>\n'
    '<UIXmlFrame x="0" y="0" width="120" height="80" name="submenu" dragmove="0">\n'
    '  <Script fileName="common.lua" />\n'
    '  <Scripts><OnInit>InitSubmenu(Frame)</OnInit></Scripts>\n'
    '  <UISubmenu drawoffsetx="0" drawoffsety="6">\n'
    '    <UIStaticText text="" aligntype="1" textoffset="0 4">' + FONT + '</UIStaticText>\n'
    '    <UIWallpaper><UIWallpaper wallpaperfilename="controls\\frame_m.tga" x="0" y="0" tile="0" />'
    '</UIWallpaper>\n'
    '    <UIWallpaperTiled>'
    + "".join(control_wallpaper("UIWallpaper", f"controls\\{piece}.tga") for piece in FRAME_PIECES)
    + '</UIWallpaperTiled>\n'
    '  </UISubmenu>\n</UIXmlFrame>\n')


# The layout tool: a name field and a button for each of its four actions, the name of the layout
# last loaded and a close button.
def xml_edit_tool():
    rows = [("samplesavexmlfilename", "makesample", "make sample"), ("resavexmlfilename", "resavexml", "resave"),
            ("loadresavename", "loadresavexml", "load"), ("saveresavename", "saveresavexml", "save")]
    body = "".join(edit(field, 10, 30 + 30 * k, 200, 22) + button(action, 220, 30 + 30 * k, 90, 22, text)
                   for k, (field, action, text) in enumerate(rows))
    body += ('  <Object class="UIStaticText" name="lastloadedxmlname" x="10" y="154" width="300" height="16">'
             '<UIStaticText text="" aligntype="0" textoffset="2 0">' + FONT + '</UIStaticText></Object>\n')
    body = body.replace('maxtext="24"', 'maxtext="64"') + button("close", 296, 4, 20, 20, "X")
    return frame("xmledittool", 100, 100, 320, 180, body)


SPECIAL["xmledittool.xml"] = xml_edit_tool()


# ---- The main road's windows and their scripts: the server list, the login window and the chat ----
# Their scripts call the interface's script functions; control names are the ones those functions
# look up.
def road_edit(name, x, y, w, h, masked=False, cls="UISingleLineEditControl", handlers=""):
    mask = ' usemaskchar="1" maskchar="*"' if masked else ""
    own = f"<{cls}{mask} />" if cls == "UISingleLineEditControl" else ""
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            + (f"<Scripts>{handlers}</Scripts>" if handlers else "")
            + f'<UIEditControl maxtext="24" textoffset="4 4">{FONT}</UIEditControl>{own}</Object>\n')


def road_radio(name, x, y, channel, text):
    return (f'  <Object class="UIRadioButton" name="{name}" x="{x}" y="{y}" width="16" height="16">'
            f'<Scripts><OnClick>ClickedChatType(Frame, {channel})</OnClick></Scripts>'
            '<UIRadioButton checkimagename="controls\\radio_on.tga" uncheckimagename="controls\\radio_off.tga" '
            f'desctext="{text}" desctextpos="20 0" groupid="1">{FONT}</UIRadioButton></Object>\n')


def road_history(name):
    return (f'  <Object class="UIChatHistory" name="{name}" x="4" y="4" width="392" height="120">'
            '<UIChatHistory lineheight="14" visibleheight="120" textoffset="3 2" bgcolor="20 20 30" /></Object>\n')


SPECIAL["UISeverSelect.xml"] = frame(
    "severselect", 352, 300, 320, 110,
    button("title", 10, 6, 300, 24, "서버 선택 Server")
    + '  <Object class="UIComboBox" name="serverComboBox" x="20" y="40" width="280" height="20">'
      '<Scripts><OnClick>SetSelectServer(Frame)</OnClick></Scripts><UIComboBox>' + FONT + '</UIComboBox></Object>\n'
    + button("ok", 120, 72, 80, 28, "선택", "SetSelectServer(Frame)"),
    script="login.lua", handlers="<OnInit>ServerListView(Frame)</OnInit>")

SPECIAL["login.xml"] = frame(
    "login", 0, 500, 320, 150,
    button("title", 10, 6, 300, 24, "로그인 Login")
    + road_edit("id", 20, 40, 280, 22) + road_edit("pass", 20, 70, 280, 22, masked=True)
    + '  <Object class="UITextButton" name="ok" x="60" y="104" width="80" height="28">'
      '<Scripts><OnClick>LoginClicked()<Register class="UISingleLineEditControl" name="id" />'
      '<Register class="UISingleLineEditControl" name="pass" /></OnClick></Scripts>'
      f'<UITextButton buttontext="확인">{FONT}</UITextButton></Object>\n'
    + button("cancel", 180, 104, 80, 28, "취소", "LoginCancel()"),
    script="login.lua", handlers="<OnInit>login_Init(Frame)</OnInit>")

SPECIAL["chat.xml"] = frame(
    "chat", 0, 560, 400, 200,
    road_history("chatAll") + road_history("chatSystem") + road_history("chatLocalZone")
    + road_history("chatParty")
    + road_radio("chatAll", 4, 130, 0, "전체") + road_radio("chatLocalZone", 74, 130, 1, "지역")
    + road_radio("chatSystem", 144, 130, 2, "시스템") + road_radio("chatParty", 214, 130, 4, "파티")
    + '  <Object class="UICheckBox" name="Language" x="300" y="130" width="16" height="16">'
      '<Scripts><OnClick>chat_CheckedLanguage(Frame, UICheckBox_Language)'
      '<Register class="UICheckBox" name="Language" /></OnClick></Scripts>'
      '<UICheckBox checkimagename="controls\\check_on.tga" uncheckimagename="controls\\check_off.tga" '
      f'desctext="A" desctextpos="20 0">{FONT}</UICheckBox></Object>\n'
    + road_edit("line", 4, 160, 392, 22, cls="UISingleLineEditControlSupportedTag",
                handlers="<OnEvent>EnterChat(Frame)</OnEvent>"),
    script="chat.lua",
    # Enter in the game opens the input: the line takes the keyboard, and the language box shows
    # the input method the line starts in.
    # A line added to the chat (event 0) goes to the tabs of its line type; a link picked with
    # Shift (event 68) goes into the input.
    handlers="<OnInit>chat_Init(Frame); ClickedChatType(Frame, 0)</OnInit>"
             "<OnEventInvalidate>SetChatHistory(Frame, ChatText())</OnEventInvalidate>"
             "<OnEventAddTagText>chat_AddTagText(Frame)</OnEventAddTagText>"
             "<OnProcessEnter>UISingleLineEditControlSupportedTag_line:AcquireFocus(); "
             "chat_CheckedLanguageMarker(Frame)"
             '<Register class="UISingleLineEditControlSupportedTag" name="line" /></OnProcessEnter>')

def road_combo(name, x, y, w, handlers=""):
    scripts = f"<Scripts>{handlers}</Scripts>" if handlers else ""
    return (f'  <Object class="UIComboBox" name="{name}" x="{x}" y="{y}" width="{w}" height="20">{scripts}'
            f'<UIComboBox>{FONT}</UIComboBox></Object>\n')


def road_text(name, x, y, w, h, cls="UIStaticTextMultilineOptional"):
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            + rich_text_class(cls, 'text="" aligntype="0" textoffset="2 0"') + '</Object>\n')


def road_choice(name, x, y, text, script, group):
    return (f'  <Object class="UIRadioButton" name="{name}" x="{x}" y="{y}" width="16" height="16">'
            f'<Scripts><OnClick>{script}</OnClick></Scripts>'
            '<UIRadioButton checkimagename="controls\\radio_on.tga" uncheckimagename="controls\\radio_off.tga" '
            f'desctext="{text}" desctextpos="20 0" groupid="{group}">{FONT}</UIRadioButton></Object>\n')


ROAD_PARTS = [("HairStyleComboBox", "uiCharCustom_HairStyleSelected"),
              ("UnderWearStyleComboBox", "uiCharCustom_UnderWearStyleSelected"),
              ("HairColorComboBox", "uiCharCustom_HairColorTypeSelected"),
              ("PointComboBox", "uiCharCustom_EarTypeSelected"),
              ("FaceColorComboBox", "uiCharCustom_SkinColorTypeSelected"),
              ("EyeStyleComboBox", "uiCharCustom_EyeColorTypeSelected"),
              ("EyeBrowStyleComboBox", "uiCharCustom_EyeBrowColorTypeSelected")]

SPECIAL["Lobby.xml"] = frame(
    "lobby", 352, 300, 320, 110,
    button("select", 20, 40, 130, 28, "캐릭터 선택", "CharacterSelset()")
    + button("exit", 170, 40, 130, 28, "나가기", "lobbyExit()"),
    handlers="<OnInit>InitMenu(Frame)</OnInit>")

SPECIAL["UICharacterSelect_Connect.xml"] = frame(
    "charselect_connect", 352, 640, 320, 40,
    button("start", 4, 6, 74, 28, "시작", "StartGame()")
    + button("delete", 82, 6, 74, 28, "삭제", "CharacterDel()")
    + button("make", 160, 6, 74, 28, "생성", "CharacterMakeSelset()")
    + button("back", 238, 6, 74, 28, "로그인", "ClickedLogin()"))

def char_select_slot(i):
    y = 40 + i * 50
    return (road_choice(f"Slot{i}", 10, y + 4, "", f"MyCharacterSelect(Frame, {i})", 1)
            + road_text(f"NickName{i}", 34, y, 200, 16, cls="UIStaticText")
            + road_text(f"Level{i}", 34, y + 16, 60, 16, cls="UIStaticText")
            + road_text(f"Job{i}", 100, y + 16, 180, 16, cls="UIStaticText")
            + road_text(f"Zone{i}", 34, y + 32, 200, 16, cls="UIStaticText"))


# The six slots of a page of characters and the paging buttons; the screen starts on the page of
# the remembered character.
SPECIAL["UICharacterSelect.xml"] = frame(
    "UICharacterSelect", 20, 60, 300, 380,
    "".join(char_select_slot(i) for i in range(6))
    + image_button("PagePrev", 60, 344, children="<Scripts><OnClick>uiCharSelect_PreviousPage(Frame)</OnClick></Scripts>")
    + image_button("PageNext", 180, 344, children="<Scripts><OnClick>uiCharSelect_NextPage(Frame)</OnClick></Scripts>"),
    handlers="<OnInit>CharacterSelectInit(Frame)</OnInit>")


# An item dropped out of the bag or the bank: the count of a stack first, then the question, whose
# yes throws it away.
SPECIAL["UIItemCount.xml"] = frame(
    "itemcount", 392, 320, 240, 100,
    edit("line", 20, 30, 200, 22)
    # The count is read and the window closed before the count is given: giving it opens the
    # question, whose start binds "Frame" to the question.
    + edit_button("ok", 30, 64, 80, 26, "확인",
                  "local count = tonumber(UISingleLineEditControl_line:GetText()) or 0 Frame:DeleteMe() "
                  "DropSelectItemCount(count)", "line")
    + button("cancel", 130, 64, 80, 26, "취소", "Frame:DeleteMe()"),
    handlers="<OnInit>ItemCountCheck(Frame)</OnInit>")
SPECIAL["UIItemDelSelect.xml"] = frame(
    "itemdelselect", 362, 300, 300, 120,
    '  <Object class="UIStaticTextMultilineNoScroll" name="diallog_texts" x="10" y="16" width="280" height="56">'
    '<UIStaticTextMultilineNoScroll lineheight="16" textoffset="2 2" text="" aligntype="1">' + FONT
    + control_wallpaper("UIWallpaper", "") + '</UIStaticTextMultilineNoScroll></Object>\n'
    + button("yes", 60, 84, 80, 26, "예", "ItemDel() Frame:DeleteMe()")
    + button("no", 160, 84, 80, 26, "아니오", "Frame:DeleteMe()"),
    handlers="<OnInit>uiItemDelSelect_Init(Frame)</OnInit>")


SPECIAL["UIPcNameMake.xml"] = frame(
    "pcnamemake", 352, 300, 320, 110,
    road_edit("name", 20, 40, 280, 22)
    + edit_button("ok", 60, 72, 80, 28, "확인", "CharacterNameMake(UISingleLineEditControl_name:GetText())", "name")
    + button("cancel", 180, 72, 80, 28, "취소", "CharacterNameCancel()"))

# The creation model stands in the view on the right of the choices, drawn into the view's own
# texture every frame.
SPECIAL["UIPcSelectPage.xml"] = frame(
    "pcselectpage", 40, 60, 460, 420,
    road_choice("Human", 20, 10, "인간", "CharTribeGender(Frame, -1, 1)", 1)
    + road_choice("Turga", 120, 10, "투르가", "CharTribeGender(Frame, -1, 2)", 1)
    + road_choice("Male", 20, 34, "남", "CharTribeGender(Frame, 0, -1)", 2)
    + road_choice("Female", 120, 34, "여", "CharTribeGender(Frame, 1, -1)", 2)
    + road_text("ClassDescription", 20, 58, 260, 40)
    + road_text("JobDescription", 20, 102, 260, 40)
    + button("job1", 20, 146, 80, 24, "채집", "CharCustomChangeLifeJob(Frame, 1)")
    + button("job2", 110, 146, 80, 24, "제작", "CharCustomChangeLifeJob(Frame, 2)")
    + road_combo("LastNameHumanComboBox", 20, 176, 260) + road_combo("LastNameTurgaComboBox", 20, 176, 260)
    + "".join(road_combo(name, 20, 204 + 26 * i, 260, f"<OnClick>{script}(Frame)</OnClick>")
              for i, (name, script) in enumerate(ROAD_PARTS))
    + button("next", 110, 388, 80, 26, "다음", "PageMake()")
    + '  <Object class="UIRenderedTexturesView" name="playerView" x="300" y="10" width="150" height="370"'
      ' ownsurface="1" renderedTexture="1" extraDynamicTexture="0">'
      '<UIRenderedTexturesView bgColor="1.0 0.30 0.32 0.38" renderEveryFrame="1" /></Object>\n',
    handlers="<OnInit>CharCustomInit(Frame)</OnInit>")

# The creation screen opens on this page: the life job is chosen here too (the request is
# refused without one); "looks" shows the page of the parts with the creation model, and puts it
# away again.
SPECIAL["UIPcCustomLastPage.xml"] = frame(
    "pccustomlastpage", 352, 300, 320, 140,
    button("job1", 20, 10, 80, 24, "채집", "CharCustomChangeLifeJob(Frame, 1)")
    + button("job2", 110, 10, 80, 24, "제작", "CharCustomChangeLifeJob(Frame, 2)")
    # The chosen job's description, one line between the family name and the buttons.
    + road_text("JobDescription", 20, 92, 280, 12)
    + button("looks", 200, 10, 80, 24, "외모", "CheckButtonClose(49)")
    + road_edit("FirstName", 20, 40, 280, 22)
    + road_combo("LastNameHumanComboBox", 20, 70, 280) + road_combo("LastNameTurgaComboBox", 20, 70, 280)
    + road_combo("HairStyleComboBox", 20, 70, 0)
    + '  <Object class="UITextButton" name="make" x="60" y="104" width="80" height="28">'
      '<Scripts><OnClick>CharCustomMake(Frame, UISingleLineEditControl_FirstName:GetText())'
      '<Register class="UISingleLineEditControl" name="FirstName" /></OnClick></Scripts>'
      f'<UITextButton buttontext="생성">{FONT}</UITextButton></Object>\n'
    + button("cancel", 180, 104, 80, 28, "취소", "CharCustomCancel()"))

SCRIPTS["login.lua"] = (
    "-- The server list's and the login window's handlers.\n"
    "function LoginClicked()\n"
    "  Login(UISingleLineEditControl_id, UISingleLineEditControl_pass)\n"
    "end\n")
SCRIPTS["chat.lua"] = "-- The chat window's handlers call the chat functions directly.\n"

# ---- The party windows: the messenger's nine rows, the name and invitation windows, the member
# state window's nine slots with gauges and two rows of buff icons, and the loot option ----
def party_wall(name, x, y, w, h, image="", children=""):
    return (f'  <Object class="UIWallpaper" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">{children}'
            + wallpaper_class(image) + '</Object>\n')


def party_text(name, x, y, w, cls="UIStaticText", scripts=""):
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="16">{scripts}'
            f'<UIStaticText text="" aligntype="0" textoffset="2 1">{FONT}</UIStaticText></Object>\n')


def party_icon(name, x, y, size=16):
    return f'  <Object class="UIIcon" name="{name}" x="{x}" y="{y}" width="{size}" height="{size}" />\n'


def party_row(n):
    y = 60 + 22 * n
    select = (f"<Scripts><OnClick>uiPartysMsn_PartyMemberSelected(Frame, {n}, false)</OnClick>"
              f"<OnRClick>uiPartysMsn_PartyMemberSelected(Frame, {n}, true)</OnRClick></Scripts>")
    return (party_wall("Party_Chief0" if n == 0 else f"Party_Login{n}", 6, y, 228, 20,
                       "UIMSN\\Messenger_Party_Normal.dds")
            + party_icon(f"JobIcon{n}", 10, y + 2)
            + party_text(f"NickName{n}", 30, y + 2, 140, cls="UIStaticToggleText", scripts=select)
            + party_text(f"Level{n}", 176, y + 2, 50))


def party_slot(n):
    icons = "".join(party_icon(f"buff{k}", 18 * k, 0) for k in range(5))
    body = ('<Object class="UICheckBox" name="normal%d" x="0" y="0" width="200" height="40">'
            '<Scripts><OnClick>uiPartyMemberState_ClickPartyMember(%d, false, Frame)</OnClick>'
            '<OnRClick>uiPartyMemberState_ClickPartyMember(%d, true, Frame)</OnRClick></Scripts>'
            '<UICheckBox checkimagename="UIMSN\\Combat_Selection_Box.dds" '
            'uncheckimagename="UIMSN\\Combat_normal_Box.dds" /></Object>\n' % (n, n, n)
            + party_icon(f"JobIcon{n}", 4, 4)
            + party_text(f"NickName{n}", 24, 2, 120) + party_text(f"Level{n}", 150, 2, 40)
            + ''.join(f'  <Object class="UIGage" name="{g}{n}" x="24" y="{y}" width="160" height="6">'
                      f'<UIGage pattern="0" /></Object>\n' for g, y in (("hpgage", 20), ("mpgage", 28)))
            + party_wall(f"Buff_Icon_up{n}", 200, 0, 90, 18, children=icons)
            + party_wall(f"Buff_Icon_down{n}", 200, 20, 90, 18, children=icons))
    return party_wall(f"buff{n}", 0, 20 + 44 * n, 300, 42, children=body)


PARTY_WINDOW_LAYOUTS = {
    "UIMSN.xml": frame(
        "msn", 0, 0, 240, 320,
        party_wall("PartyBefore_Join", 6, 60, 228, 196, "UIMSN\\Messenger_Party_Normal.dds")
        + "".join(road_choice(n, 6 + 58 * i, 6, t, "uiPartysMsn_View(Frame)", 3)
                  for i, (n, t) in enumerate((("Party_Btn", "P"), ("Friend_Btn", "F"), ("Guild_Btn", "G"),
                                             ("Intercept_Btn", "X"))))
        + party_text("PartyTitle", 6, 34, 228)
        + "".join(party_row(n) for n in range(9))
        + "".join(image_button(n, 6 + 46 * i, 262, own=f"<Scripts><OnClick>{s}</OnClick></Scripts>")
                  for i, (n, s) in enumerate((("Make_Btn", "PartyMake()"), ("Ask_Btn", "PartyInvitation()"),
                                             ("Expulsion_Btn", "PartyExpulsion()"),
                                             ("Secession_Btn", "uiPartysMsn_Disband(Frame)"),
                                             ("PartyLookBtn", "TogglePartyBattleInfo()"))))
        + button("setting", 6, 292, 100, 22, "Setting", "PartySetting()"),
        handlers="<OnInit>uiPartysMsn_Init(Frame)</OnInit><OnRefresh>uiPartysMsn_View(Frame)</OnRefresh>"),
    "UIPartyNameMake.xml": frame(
        "partynamemake", 0, 0, 240, 100,
        edit("name", 8, 30, 224, 22).replace('maxtext="24"', 'maxtext="39"')
        + '  <Object class="UITextButton" name="ok" x="84" y="64" width="70" height="26"><Scripts><OnClick>'
          'PartyNameMake(UISingleLineEditControl_name)<Register class="UISingleLineEditControl" name="name" />'
          f'</OnClick></Scripts><UITextButton buttontext="OK">{FONT}</UITextButton></Object>\n'),
    "UIPartyInvitation.xml": frame(
        "partyinvitation", 0, 0, 240, 100,
        edit("name", 8, 30, 224, 22)
        + '  <Object class="UITextButton" name="ok" x="84" y="64" width="70" height="26"><Scripts><OnClick>'
          'uiPartyInvitation_PcInvitation(UISingleLineEditControl_name:GetText())'
          '<Register class="UISingleLineEditControl" name="name" />'
          f'</OnClick></Scripts><UITextButton buttontext="OK">{FONT}</UITextButton></Object>\n'),
    "UIPartyMemberState.xml": frame(
        "partymemberstate", 0, 0, 300, 420,
        party_wall("UIWallpaper", 0, 0, 300, 18) + "".join(party_slot(n) for n in range(9)),
        handlers="<OnInit>uiPartyMemberState_Init(Frame)</OnInit>"
                 "<OnRefresh>uiPartyMemberState_View(Frame)</OnRefresh>"
                 "<OnEventInvalidate>uiPartyMemberState_View(Frame)</OnEventInvalidate>"
                 "<OnEventUnSelectAll>uiPartyMemberState_UnCheckClickPartyMember(Frame)</OnEventUnSelectAll>"),
    "UIPartySetting.xml": frame(
        "partysetting", 0, 0, 200, 100,
        party_text("partyName", 8, 6, 184)
        + party_text("itemDishtext", 40, 30, 120)
        + button("down", 8, 28, 24, 20, "<", "uiPartySetting_SelectItemDivision(Frame, false)")
        + button("up", 168, 28, 24, 20, ">", "uiPartySetting_SelectItemDivision(Frame, true)")
        + button("ok", 64, 64, 70, 26, "OK", "uiPartySetting_Conclusion()"),
        handlers="<OnInit>uiPartySetting_Init(Frame) UIStaticText_partyName:SetText(GetPartyName())"
                 '<Register class="UIStaticText" name="partyName" /></OnInit>'
                 "<OnEventInvalidate>uiPartySetting_View(Frame)</OnEventInvalidate>"),
}
SPECIAL.update(PARTY_WINDOW_LAYOUTS)


# The quest process window: the tracked quests' text over its tiled background, which the frame
# takes the size of.
SPECIAL["UIQuestProcess.xml"] = frame(
    "questprocess", 760, 200, 220, 120,
    '  <Object class="UIQuestProcess" name="process" x="0" y="0" width="220" height="120">'
    '<Object class="UIWallpaperTiled" name="UIWallpaperTiled" x="0" y="0" width="220" height="120" />'
    '<Object class="UIStaticTextMultilineNoScrollOptional" name="UIStaticTextMultilineNoScrollOptional" '
    'x="6" y="4" width="208" height="112">' + rich_text_class("UIStaticTextMultilineNoScrollOptional")
    + '</Object></Object>\n',
    handlers="<OnInit>InitQuestProcess(Frame)</OnInit>"
             "<OnEventInvalidate>SetQuestProcess(Frame)</OnEventInvalidate>")

import sample_ui_s30d  # noqa: E402,F401  (the making, jewel and option windows)
import sample_ui_s30c  # noqa: E402,F401  (the trade, merchant, post and guild windows)
import sample_ui_s30b  # noqa: E402,F401  (fills LAYOUTS, SPECIAL and SCRIPTS)
import sample_ui_slots  # noqa: E402,F401  (the quick, command, emoticon, emotion and keyboard menus)
import sample_ui_buffs  # noqa: E402,F401  (the buff bar, combo counter and item windows)
import sample_ui_gather  # noqa: E402,F401  (the gathering and guild member windows)
import sample_ui_status  # noqa: E402,F401  (the character window, the status buttons and the experience pop-ups)

def panel_tga():
    """A 16 x 16 panel tile: light grey with a darker top-left edge, 32-bit TGA."""
    head = bytearray(18)
    head[2] = 2
    head[12] = 16
    head[14] = 16
    head[16] = 32
    head[17] = 0x28
    pixels = bytearray()
    for y in range(16):
        for x in range(16):
            c = 0xB4 if x and y else 0x90
            pixels += bytes([c + 8, c, c, 0xF0])
    return bytes(head) + bytes(pixels)


# ---- the widgets' own sample data: the font table of the rich text and the pictures of the
# gauges, the sprite icon, the mini-map and the circular gauge (drawn with ImageMagick).

# Font ids of the "font:" tag; index 2 is given twice: the first name stays.
STRING_TABLE_INFO = """<?xml version="1.0" encoding="euc-kr" ?>
<StringTableInfo>
    <table index="0" name="돋움체" />
    <table index="1" name="Fixedsys" />
    <table index="2" name="Morvath2002L" />
    <table index="2" name="굴림체" />
</StringTableInfo>
"""

# (file below data/, ImageMagick arguments that draw it).
WIDGET_PICTURES = [
    ("ui/gage/gage_left.tga", ["-size", "8x10", "xc:#2050C0"]),
    ("ui/gage/gage_middle.tga", ["-size", "4x10", "gradient:#60A0FF-#2050C0"]),
    ("ui/gage/gage_right.tga", ["-size", "8x10", "xc:#2050C0"]),
    ("ui/gage/gage_back.tga", ["-size", "100x10", "xc:#303030"]),
    # 4 x 2 frames of 64 x 64, each a square of its own colour with as many dots as its number.
    ("ui/sprite_sheet.tga", ["-size", "256x128", "xc:#402040"]
     + [a for i in range(8) for a in ("-fill", "#%02X%02X40" % (40 + 28 * i, 220 - 20 * i), "-draw",
                                     "rectangle %d,%d %d,%d" % (64 * (i % 4) + 4, 64 * (i // 4) + 4,
                                                                64 * (i % 4) + 59, 64 * (i // 4) + 59))]
     + [a for i in range(8) for d in range(i) for a in ("-fill", "#FFFFFF", "-draw", "point %d,%d" % (
         64 * (i % 4) + 10 + 6 * d, 64 * (i // 4) + 10))]),
    # The animated icons of the sample animation table, their frames side by side from the top left
    # of a sheet of a power of two: the slot focus (two 34 x 34 outlines, bright and dim), the
    # loading spinner (eight 32 x 32 frames, a dot going round) and the quest mark (two 16 x 24
    # frames). Uncompressed: block compression needs sides of a multiple of four.
    ("ui/ani_focus.dds", ["-size", "128x64", "xc:none", "-fill", "none", "-strokewidth", "2",
                          "-stroke", "#FFE040", "-draw", "rectangle 1,1 32,32",
                          "-stroke", "#A08020", "-draw", "rectangle 35,1 66,32",
                          "-define", "dds:compression=none", "-define", "dds:mipmaps=0"]),
    ("ui/ani_loading.dds", ["-size", "256x32", "xc:none", "-fill", "#E0E0E0"]
     + [a for i in range(8) for a in ("-draw", "circle %d,%d %d,%d" % (
         32 * i + 16 + round(10 * math.cos(i * math.pi / 4)), 16 + round(10 * math.sin(i * math.pi / 4)),
         32 * i + 16 + round(10 * math.cos(i * math.pi / 4)) + 3, 16 + round(10 * math.sin(i * math.pi / 4))))]
     + ["-define", "dds:compression=none", "-define", "dds:mipmaps=0"]),
    ("ui/ani_quest.dds", ["-size", "32x32", "xc:none", "-fill", "#FFD030",
                          "-draw", "rectangle 6,2 9,15", "-draw", "rectangle 6,18 9,21",
                          "-fill", "#C09020", "-draw", "rectangle 22,2 25,15", "-draw", "rectangle 22,18 25,21",
                          "-define", "dds:compression=none", "-define", "dds:mipmaps=0"]),
    # One map block: 1024 texels of ground inside a 128-texel border, a grid every 128 texels.
    ("ui/MiniMap/sample_block_0.dds", ["-size", "1280x1280", "xc:#2F4F2F", "-fill", "#4F7F3F",
                                      "-draw", "rectangle 128,128 1151,1151", "-stroke", "#8FAF6F"]
     + [a for i in range(9) for a in ("-draw", "line %d,128 %d,1151" % (128 + 128 * i, 128 + 128 * i),
                                     "-draw", "line 128,%d 1151,%d" % (128 + 128 * i, 128 + 128 * i))]
     + ["-define", "dds:compression=dxt1", "-define", "dds:mipmaps=0"]),
    ("ui/MiniMap/UI_play_miniMap_location_me_IMG.dds", ["-size", "32x32", "xc:none", "-fill", "#FFE040",
                                                       "-draw", "polygon 16,2 28,29 16,22 4,29",
                                                       "-define", "dds:compression=none", "-define",
                                                       "dds:mipmaps=0"]),
    ("ui/gage/gauge_disc.tga", ["-size", "64x64", "xc:none", "-fill", "#C04040", "-draw", "circle 32,32 32,1"]),
    # The item slots' overlays: a dark veil over the part of a cool time still to run, a grey
    # cover over a slot that cannot be used.
    ("ui/gage/item_cooltime.tga", ["-size", "32x32", "xc:rgba(0,0,0,0.6)"]),
    ("ui/gage/item_disabled.tga", ["-size", "32x32", "xc:rgba(70,70,70,0.75)"]),
]
# An uncompressed DDS of one level: block compression wants sides of a multiple of four.
DDS_PLAIN = ["-define", "dds:compression=none", "-define", "dds:mipmaps=0"]


def plate(size, colour, shape, transparent=False):
    """ImageMagick arguments of a picture of one colour with a dark outline shape."""
    return (["-size", size, "xc:none" if transparent else "xc:" + colour, "-fill", colour if transparent else "none",
             "-stroke", "#202020", "-draw", shape])


# The buttons' default pictures, which a button whose layout names none of its own draws (normal,
# over, pushed, pushed outside, disabled; an animated button flashes between the first two).
WIDGET_PICTURES += [("ui/button%d.bmp" % (n + 1),
                     plate("64x24", colour, "rectangle 0,0 63,23") + ["-type", "TrueColor"])
                    for n, colour in enumerate(("#6E7890", "#8C96AE", "#505A70", "#646E84", "#505050"))]
# The quest table's icons, which the quest window shows beside each quest: its group's (1 the
# village's, 2 the hunts') and its level's against the player's (0 lower, 1 near, 2 higher).
WIDGET_PICTURES += [("ui/%s.dds" % name, plate("16x16", colour, shape, transparent=True) + DDS_PLAIN)
                    for name, colour, shape in (("quest_group1", "#C8A040", "rectangle 2,2 13,13"),
                                                ("quest_group2", "#B04030", "polygon 8,1 14,14 2,14"),
                                                ("quest_level0", "#808080", "circle 8,8 8,2"),
                                                ("quest_level1", "#E0E0E0", "circle 8,8 8,2"),
                                                ("quest_level2", "#E04040", "circle 8,8 8,2"))]
# The map targets' marks (the sample table's types 1 to 5): the mini map's and the area map's, where
# a watched quest's target or the world map's chosen place is; the world map's.
WIDGET_PICTURES += [("ui/%s%d.dds" % (prefix, n), plate("16x16", colour, "circle 8,8 8,2", transparent=True)
                     + DDS_PLAIN)
                    for prefix, colour in (("icon_target", "#F0A020"), ("wicon_target", "#F06020"))
                    for n in range(1, 6)]
# The messenger's party rows, a plate each for a member of each kind (the leader gold, one logged in
# green, one logged off grey, the chosen one light), and the party member states' check boxes.
WIDGET_PICTURES += [("ui/UIMSN/Messenger_Party_%s.dds" % kind,
                     plate("128x16", colour, "rectangle 0,0 127,15") + DDS_PLAIN)
                    for kind, colour in (("Normal", "#5A6478"), ("Chief", "#A08830"), ("Login", "#3C7846"),
                                         ("Logoff", "#505050"), ("Selection", "#7890B4"))]
WIDGET_PICTURES += [("ui/UIMSN/%s.dds" % name, plate("16x16", colour, "rectangle 1,1 14,14", transparent=True)
                     + DDS_PLAIN)
                    for name, colour in (("Combat_normal_Box", "#5A6478"), ("Combat_Chief_Box", "#A08830"),
                                         ("Combat_Selection_Box", "#7890B4"))]


def widget_data(root):
    xmls = os.path.join(root, "xmls")
    os.makedirs(xmls, exist_ok=True)
    with open(os.path.join(xmls, "StringTableInfo.xml"), "wb") as out:
        out.write(STRING_TABLE_INFO.encode("cp949"))
    for name, arguments in WIDGET_PICTURES:
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert"] + arguments + (TGA_TOP_FIRST if path.endswith(".tga") else []) + [path],
                       check=True)


# ---- The sample modules of the script function families (each fills the tables above) ----
import sample_ui_s30a  # noqa: E402,F401
import sample_ui_s29e  # noqa: E402,F401  (the target windows and the loading screen)


# What Escape does in the windows the interface sends it to (its "ProcessEsc" event, to every such
# window shown): each closes at once (the windows with a close function of their own through it),
# so that the next Escape finds none of them and opens the system menu.
def _closes(uiid):
    return f"CheckWindowClose(Frame, {uiid}, false)"


ESCAPE_CLOSES = {
    "UIEquipment.xml": _closes("UIID_EQUIP"),
    "UIInventory.xml": "uiInventory_CloseSlotUserItem(Frame) " + _closes("UIID_INVENTORY"),
    "UITalk.xml": _closes("UIID_TALK"),
    "UISkill.xml": _closes("UIID_SKILL"),
    "UICollect.xml": _closes("UIID_COLLECT"),
    "UIQuest.xml": _closes("UIID_QUEST"),
    "UIQuestselect.xml": _closes("UIID_QUEST_SELECT"),
    "UIMerchant.xml": "CloseMerchant(Frame)",
    "UICharacter.xml": _closes("UIID_CHAR"),
    "UIMSN.xml": _closes("UIID_MESSENGER"),
    "UICommandMenu.xml": _closes("UIID_COMMAND_MENU"),
    "UIMiniMap.xml": _closes("UIID_WORLDMAP"),
    "MissionZoneTicketing.xml": "CloseMissionZoneTicketing()",
    "UIItemCount.xml": _closes("UIID_ITEM_COUNT"),
    "UIKeyboardMenu.xml": _closes("UIID_KEYBOARD_MENU"),
    "CombatExpPopup.xml": _closes("UIID_COMBAT_EXP_POPUP"),
    "LifeExpPopup.xml": _closes("UIID_LIFE_EXP_POPUP"),
    "UIEmoticonMenu.xml": _closes("UIID_EMOTICOM_MENU"),
    "UINowAreaMap.xml": _closes("UIID_NOW_AREA_MAP"),
    "UISmallVillageMap.xml": _closes("UIID_SMALL_VILLAGE_MAP"),
    "UIBigVillageMap.xml": _closes("UIID_BIG_VILLAGE_MAP"),
    "UIEmotionMenu.xml": _closes("UIID_EMOTION_MENU"),
    "UIItemMake.xml": "ItemMakeing_MakeingClose()",
    "UIStuffMake.xml": "StuffMake_StuffMakeClose()",
    "UISkillLearnCombat.xml": _closes("UIID_SKILLLEARN_COMBAT"),
    "UISkillLearnLife.xml": _closes("UIID_SKILLLEARN_LIFE"),
    "UIServerImage.xml": _closes("UIID_SERVER_IMAGE"),
    "UIServerImageFull.xml": _closes("UIID_SERVER_IMAGE_FULL"),
    "UIBank.xml": _closes("UIID_BANK_BOARD"),
    "UISubmenu.xml": _closes("UIID_SUB_MENU"),
    "UIJewelBox.xml": "jewelComposition_JewelBoxClose()",
}


def with_escape(file, text):
    """The layout with its frame's Escape handler, in the frame's own handlers (after its script
    line)."""
    if file not in ESCAPE_CLOSES:
        return text
    handler = f"<OnEventProcessEsc>{ESCAPE_CLOSES[file]}</OnEventProcessEsc>"
    script_end = text.index("/>\n", text.index("<Script fileName=")) + 3
    if text.startswith("  <Scripts>", script_end):
        at = script_end + len("  <Scripts>")
        return text[:at] + handler + text[at:]
    return text[:script_end] + f"  <Scripts>{handler}</Scripts>\n" + text[script_end:]


def main(root):
    uixml = os.path.join(root, "ui", "uixml")
    scripts = os.path.join(root, "uiscript")
    os.makedirs(uixml, exist_ok=True)
    os.makedirs(scripts, exist_ok=True)
    for file in sorted(set(LAYOUTS.values()) | {"rendervalues.xml"}):
        text = with_escape(file, SPECIAL.get(file) or generic(file))
        with open(os.path.join(uixml, file), "wb") as out:
            out.write(text.encode("cp949"))
    for name, text in SCRIPTS.items():
        with open(os.path.join(scripts, name), "wb") as out:
            out.write(text.encode("cp949"))
    with open(os.path.join(root, "ui", "panel.tga"), "wb") as out:
        out.write(panel_tga())
    draw_control_images(root)
    with open(os.path.join(uixml, "allcontrols.xml"), "wb") as out:
        out.write(frame("allcontrols", 100, 60, 400, 580, "".join(ALL_CONTROL_OBJECTS)).encode("cp949"))
    widget_data(root)
    player_pictures(root)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
