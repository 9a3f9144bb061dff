"""Sample layouts of the small windows of the game screen: the player's buff bar, the combo
counter with its digit pictures, the item information window, the gain and
loss message and the pet status window. Imported by sample_ui.py, whose tables it fills."""
import sys

ui = sys.modules.get("sample_ui") or sys.modules["__main__"]
FONT = ui.FONT
obj = ui.player_obj
# Light text over the game scene (the windows that have no panel of their own).
SCENE_FONT = '<Font fontheight="11" fontcolor="255 255 255" fontweight="700" antiAlias="1" />'


def bare_frame(name, x, y, w, h, body, handlers):
    """A frame without a panel that lets the mouse through where it shows nothing: only its
    controls answer the pointer."""
    return ('<?xml version="1.0" encoding="euc-kr" ?>\n'
            f'<UIXmlFrame x="{x}" y="{y}" width="{w}" height="{h}" name="{name}">\n'
            '  <Script fileName="common.lua" />\n'
            f'  <Scripts>{handlers}</Scripts>\n'
            '  <UIWindow ignorehittest="1" vertexcolor="1.0 255 255 255" />\n'
            + body + "</UIXmlFrame>\n")


# ---- The buff bar: the player's buffs on the upper row and debuffs on the lower, each icon with
# its time left under it, newest to the left of the older ones (the bar sits at the screen's right
# edge). An icon blinks in its last ten seconds; its tooltip is the buff's detail text.
BUFF_COLUMNS = 8
BUFF_SIZE = 32
BUFF_LABEL = 12
BUFF_ROW = BUFF_SIZE + BUFF_LABEL + 4
BUFF_ICON = ('<UIAlphaAniIcon alphaAniType="1" updateInterval="0.1" defaultAlpha="1.0" updateAlpha="0.2">'
             f'<UIStaticText text="" aligntype="2" textoffset="0 0">{SCENE_FONT}</UIStaticText></UIAlphaAniIcon>')
BUFF_SET = (f'<UIBufIconSet slotHeight="1" slotWidth="{BUFF_COLUMNS}" slotSizeWidth="{BUFF_SIZE}" '
            f'slotSizeHeight="{BUFF_SIZE}" arrange="1" aniStartTime="10">{BUFF_ICON}'
            f'<UIStaticText text="" aligntype="1" textoffset="0 0">{SCENE_FONT}</UIStaticText></UIBufIconSet>')


def buff_layout():
    width = BUFF_COLUMNS * BUFF_SIZE
    body = (obj("UIBufIconSet", "buff", 0, 0, width, BUFF_SIZE + BUFF_LABEL, BUFF_SET)
            + obj("UIBufIconSet", "debuff", 0, BUFF_ROW, width, BUFF_SIZE + BUFF_LABEL, BUFF_SET))
    # The game sends Invalidate after every change of the player's buffs and every frame while
    # the player has one, which counts their time down.
    return bare_frame("buff", 0, 0, width, 2 * BUFF_ROW, body,
                      "<OnInit>BuffView(Frame)</OnInit><OnEventInvalidate>BuffView(Frame)</OnEventInvalidate>")


# ---- The combo counter: the count in picture digits (icon "0" the units, at the right) and the
# combo skill, which a click uses.
COMBO_DIGIT_W = 32
COMBO_DIGIT_H = 48


def combo_count_layout():
    body = "".join(obj("UIIcon", str(i), (3 - i) * COMBO_DIGIT_W, 0, COMBO_DIGIT_W, COMBO_DIGIT_H, "<UIIcon />")
                   for i in range(4))
    body += obj("UIItem", "comboSkill", 4 * COMBO_DIGIT_W + 8, 8, 32, 32, ui.PLAYER_ITEM_CLASS,
                "<OnClick>ClickedComboSkill(Self)</OnClick>")
    # Shown from a combo of three; each new hit of the combo sends RefreshHp.
    return bare_frame("combocount", 440, 200, 4 * COMBO_DIGIT_W + 48, COMBO_DIGIT_H, body,
                      "<OnInit>InitComboCount(Frame) UpdateComboNumber(Frame)</OnInit>"
                      "<OnEventRefreshHp>UpdateComboCount(Frame) UpdateComboNumber(Frame)</OnEventRefreshHp>")


# Seven-segment digits: the segments (top, upper right, lower right, bottom, lower left, upper
# left, middle) as rectangles of a 32 x 48 picture, and the segments of each digit.
COMBO_SEGMENTS = {"a": (8, 3, 23, 8), "b": (23, 6, 28, 22), "c": (23, 26, 28, 42), "d": (8, 40, 23, 45),
                  "e": (3, 26, 8, 42), "f": (3, 6, 8, 22), "g": (8, 21, 23, 26)}
COMBO_DIGIT_SEGMENTS = ["abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"]
ui.PLAYER_PICTURES += [
    (f"ui/UIComboCount/combo_number_{d}.dds",
     ["-size", f"{COMBO_DIGIT_W}x{COMBO_DIGIT_H}", "xc:none", "-fill", "#FFC830", "-stroke", "#603000"]
     + [a for s in segments for a in ("-draw", "rectangle %d,%d %d,%d" % COMBO_SEGMENTS[s])] + ["-depth", "8"])
    for d, segments in enumerate(COMBO_DIGIT_SEGMENTS)
]


# ---- The item information window: the name of the item it is opened for.
def item_info_layout():
    body = (obj("UIStaticTextMultilineOptional", "itemName", 8, 8, 224, 40,
                f'<UIStaticTextMultiline lineheight="16" textoffset="2 2" text="">{FONT}</UIStaticTextMultiline>')
            + ui.button("close", 216, 4, 20, 20, "X", "Frame:DeleteMe()"))
    return ui.frame("iteminfo", 400, 600, 240, 60, body,
                    handlers="<OnInit>InitItemInfo(Frame)</OnInit><OnRefresh>ItemInfoView()</OnRefresh>")


# ---- The gain or loss message: its text "error" over the balloon "wall", which its start sizes
# to the text and centres.
def add_item_message_layout():
    body = ("  " + ui.game_text_tiled("wall", 0, 0, 200, 40, "UITalkBalloon")
            + '<UITalkBalloon>' + ui.control_wallpaper("UIWallpaper", "controls\\frame_b.tga", 0)
            + '</UITalkBalloon></Object>\n'
            + ui.game_text_rich("error", 16, 6, 300, 28, align=0))
    return bare_frame("additemmessage", 432, 160, 200, 40, body, "<OnInit>InitItemAddMessage(Frame)</OnInit>")


# ---- The pet status window: its button opens the pet naming window.
def pet_status_layout():
    body = (ui.button("name", 8, 30, 100, 24, "이름 짓기", "PetNameMake()")
            + ui.button("close", 216, 4, 20, 20, "X", "Frame:DeleteMe()"))
    return ui.frame("petstatus", 100, 100, 240, 64, body)


ui.SPECIAL.update({
    "UIBuff.xml": buff_layout(),
    "UIComboCount.xml": combo_count_layout(),
    "UIItemInfo.xml": item_info_layout(),
    "UIAddItemMessage.xml": add_item_message_layout(),
    "UIPetStatus.xml": pet_status_layout(),
})
