"""Sample layouts of the character window, the status, combat and life buttons that the player
status puts up, and the two experience pop-ups; imported by sample_ui.py, whose tables it fills.

The character window shows the levels, jobs, points and statistics, and lets the player hand out
the life status points one at a time before sending them; its two experience buttons open the
pop-ups.
"""
import sys

ui = sys.modules.get("sample_ui") or sys.modules["__main__"]
FONT = ui.FONT
obj = ui.player_obj
text = ui.player_text
frame = ui.frame

# The pop-ups' experience bar: filled from the left with the sample gauge pictures.
EXP_GAGE = ('<UIGage gagepatten="1" gageleftimage="gage\\gage_left.tga" gagemiddleimage="gage\\gage_middle.tga" '
            'gagerightimage="gage\\gage_right.tga" />')


def registered(*controls):
    """The controls a handler names, bound for its run as "<class>_<name>"."""
    return "".join(f'<RegisterControl class="{cls}" name="{name}" />' for cls, name in controls)


def captioned_button(name, x, y, caption, script, w=60, h=24):
    """An image button with its caption, whose click runs the script."""
    return ui.image_button(name, x, y, children=ui.game_text_caption(caption, w),
                           own=f"<Scripts><OnClick>{script}</OnClick></Scripts>", w=w, h=h)


# ---- the character window (UIID_CHAR): name, levels and jobs, points, combat statistics, the
# life statistics with their point buttons, the points left and the confirmation, the experience
# pop-ups' buttons.
CHARACTER_VIEW_CONTROLS = registered(("UIStaticText", "name"), ("UIStaticText", "jobLevel"),
                                     ("UIStaticText", "hp"), ("UIStaticText", "mp"), ("UIStaticText", "lp"))
CHARACTER_COMBAT_STATS = [("strtext", "힘"), ("inttext", "지능"), ("dextext", "솜씨"), ("agitext", "민첩"),
                          ("vittext", "체력"), ("spitext", "정신")]
# Each life statistic: its value text, its label and the function that hands a point to it.
CHARACTER_LIFE_STATS = [("ideatext", "아이디어", "SetIdeaPoint"), ("sencetext", "감각", "SetSencePoint"),
                        ("crafttext", "손재주", "SetCraftPoint"), ("mindtext", "마음", "SetMindPoint")]


def stat_value(name, x, y):
    return obj("UIStaticTextToolTip", name, x, y, 50, 14,
               f'<UIStaticText text="" aligntype="0" textoffset="2 0">{FONT}</UIStaticText>')


def life_point_button(name, x, y, caption, stat, function, plus):
    controls = registered(("UIStaticTextToolTip", stat), ("UIStaticText", "statuslife"))
    return ui.button(name, x, y, 18, 14, caption,
                     f"CharacterLifePoint({function}, UIStaticTextToolTip_{stat}, {plus}){controls}")


def character_layout():
    body = (text("name", 10, 8, 220)
            + ui.button("close", 276, 4, 20, 20, "X", "SaveXmlFrameLocation(Frame, UIID_CHAR) "
                                                      "CheckButtonClose(UIID_CHAR)")
            + text("combatLabel", 10, 30, 40, "전투") + text("combatLevel", 50, 30, 30)
            + text("combatJob", 80, 30, 80)
            + text("lifeLabel", 10, 46, 40, "생활") + text("lifeLevel", 50, 46, 30) + text("lifeJob", 80, 46, 80)
            + text("jobLevel", 170, 30, 60)
            + text("hpLabel", 10, 66, 30, "HP") + text("hp", 40, 66, 100)
            + text("mpLabel", 10, 80, 30, "MP") + text("mp", 40, 80, 100)
            + text("lpLabel", 150, 80, 30, "LP") + text("lp", 180, 80, 100))
    for i, (name, label) in enumerate(CHARACTER_COMBAT_STATS):
        y = 104 + 18 * i
        body += text(f"{name}Label", 10, y, 50, label) + stat_value(name, 60, y)
    for i, (name, label, function) in enumerate(CHARACTER_LIFE_STATS):
        y = 104 + 18 * i
        body += (text(f"{name}Label", 150, y, 60, label) + stat_value(name, 210, y)
                 + life_point_button(f"{name}Plus", 256, y, "+", name, function, "true")
                 + life_point_button(f"{name}Minus", 276, y, "-", name, function, "false"))
    body += (text("statuslifeLabel", 150, 180, 80, "남은 포인트") + text("statuslife", 230, 180, 40)
             + captioned_button("lifeconfcomb", 230, 198, "확인", "CharacterSendLifePoints()")
             + captioned_button("combatExp", 10, 226, "전투 경험", "ClickedCombatExp()")
             + captioned_button("lifeExp", 80, 226, "생활 경험", "ClickedLifeExp()"))
    return frame("character", 430, 230, 300, 260, body, script="character.lua",
                 handlers=f"<OnInit>{CHARACTER_VIEW_CONTROLS}CharacterView()</OnInit>"
                          f"<OnEventUpdateTab>{CHARACTER_VIEW_CONTROLS}CharacterView()</OnEventUpdateTab>"
                          "<OnEventChangedStatus>ChangedStatus(Frame)</OnEventChangedStatus>"
                          "<OnEventChangedStatusLv>ChangedStatusLv(Frame)</OnEventChangedStatusLv>"
                          "<OnEventChangedStatusFinal>ChangedStatusFinal(Frame)</OnEventChangedStatusFinal>")


# ---- the buttons the player status puts up, in the bottom left corner beside the quick slots: the
# character window, and the skill window from the combat and the life side.
def status_button_layout(name, button, x, caption, script):
    return frame(name, x, 732, 60, 32, captioned_button(button, 4, 4, caption, script, w=52))


# ---- the experience pop-ups: the level, the experience against the next level's and its bar.
EXP_POPUP_CONTROLS = registered(("UIStaticText", "level"), ("UIStaticText", "exp"), ("UIStaticText", "percent"),
                                ("UIGage", "expGage"))


def exp_popup_layout(name, title, uiid, job, x):
    show = (f"{EXP_POPUP_CONTROLS}ExpPopupShow(GetPlayer{job}Level(), GetPlayer{job}Exp(), "
            f"GetPlayerMax{job}Exp())")
    body = (text("title", 8, 6, 150, title)
            + ui.button("close", 176, 4, 20, 20, "X", f"CheckWindowClose(Frame, {uiid}, false)")
            + text("level", 8, 28, 60) + text("exp", 70, 28, 126)
            + obj("UIGage", "expGage", 8, 48, 150, 10, EXP_GAGE) + text("percent", 160, 46, 40))
    # Below the character window, whose buttons open them.
    return frame(name, x, 496, 200, 70, body, script="character.lua",
                 handlers=f"<OnInit>{show}</OnInit><OnShowed>{show}</OnShowed>")


ui.SPECIAL.update({
    "UICharacter.xml": character_layout(),
    "UIStatusButton.xml": status_button_layout("statusbutton", "status", 4, "상태", "StatusButtonClick()"),
    "UICombatButton.xml": status_button_layout("combatbutton", "combat", 64, "전투", "uiCombatButton_ButtonClick()"),
    "UILifeButton.xml": status_button_layout("lifebutton", "life", 124, "생활", "uiLifeButton_ButtonClick()"),
    "CombatExpPopup.xml": exp_popup_layout("combatexppopup", "전투 경험치", "UIID_COMBAT_EXP_POPUP", "Combat",
                                           430),
    "LifeExpPopup.xml": exp_popup_layout("lifeexppopup", "생활 경험치", "UIID_LIFE_EXP_POPUP", "Life", 634),
})

ui.SCRIPTS["character.lua"] = """-- The character window and the experience pop-ups.

-- Levels, jobs, points and statistics as the game state has them; the points handed out so far
-- start again from the points granted, so the confirmation hides.
function CharacterView()
  UIStaticText_name:SetText(GetPlayerFullName() or '')
  uiEquip_CharacterStatusView(Frame)
  InitCharacterStatus(Frame)
  pcInfo_max_SetPlayerJobLevel(UIStaticText_jobLevel)
  UIStaticText_hp:SetText(GetPlayerHp() .. ' / ' .. GetPlayerMaxHp())
  UIStaticText_mp:SetText(GetPlayerMp() .. ' / ' .. GetPlayerMaxMp())
  UIStaticText_lp:SetText(GetPlayerLp() .. ' / ' .. GetPlayerMaxLp())
  SetButtonMode(Frame, 0, false)
end

-- One life status point added to or taken back from a statistic; the confirmation shows while
-- something is to be sent.
function CharacterLifePoint(setPoint, value, plus)
  SetButtonMode(Frame, 0, setPoint(value, UIStaticText_statuslife, plus) == 1)
end

function CharacterSendLifePoints()
  SendLifeStatusPoint()
  SetButtonMode(Frame, 0, false)
end

-- A pop-up's level, experience and bar.
function ExpPopupShow(level, exp, maximum)
  local percent = 0
  if maximum > 0 then
    percent = math.floor(exp * 100 / maximum)
  end
  UIStaticText_level:SetText('Lv.' .. level)
  UIStaticText_exp:SetText(exp .. ' / ' .. maximum)
  UIStaticText_percent:SetText(percent .. '%')
  UIGage_expGage:SetPercent(percent)
end
"""
