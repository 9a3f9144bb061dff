#!/usr/bin/env python3
"""Writes the sample interface layouts of data/ui/uixml and the frame scripts of data/uiscript.

Every frame type of the built-in windows gets its layout file (a titled panel that can be
dragged, with a close button); the login window, the message boxes and a few others get their
own controls. Texts are written here in UTF-8 and stored as code page 949, as the game's
files are. Run from the repository root:
    python3 tools/datagen/sample_ui.py data
"""
import os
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
    "login.xml": frame("login", 0, 500, 320, 150,
                       button("title", 10, 6, 300, 24, "로그인 Login")
                       + edit("account", 20, 40, 280, 22) + edit("password", 20, 70, 280, 22, masked=True)
                       + button("ok", 120, 104, 80, 28, "확인", "LoginClicked()"),
                       script="login.lua",
                       handlers="<OnInit>LoginInit()</OnInit>"),
    "mes_conf.xml": frame("mes_conf", 362, 300, 300, 120, button("ok", 110, 84, 80, 26, "확인")),
    "mes_yesno.xml": frame("mes_yesno", 362, 300, 300, 120,
                           button("yes", 60, 84, 80, 26, "예")
                           + button("no", 160, 84, 80, 26, "아니오")),
    "UILogo.xml": frame("logo", 0, 0, 256, 64, ""),
}

SCRIPTS = {
    "common.lua": "-- Shared by the sample windows: nothing runs before their handlers yet.\n",
    "login.lua": ("-- The login window's handlers.\n"
                  "function LoginInit()\n  LogConsole('login window ready')\nend\n"
                  "function LoginClicked()\n  LogConsole('login pressed')\nend\n"),
}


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


def main(root):
    uixml = os.path.join(root, "ui", "uixml")
    scripts = os.path.join(root, "uiscript")
    os.makedirs(uixml, exist_ok=True)
    os.makedirs(scripts, exist_ok=True)
    for file in sorted(set(LAYOUTS.values())):
        text = SPECIAL.get(file) or generic(file)
        with open(os.path.join(uixml, file), "wb") as out:
            out.write(text.encode("cp949"))
    for name, text in SCRIPTS.items():
        with open(os.path.join(scripts, name), "wb") as out:
            out.write(text.encode("cp949"))
    with open(os.path.join(root, "ui", "panel.tga"), "wb") as out:
        out.write(panel_tga())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
