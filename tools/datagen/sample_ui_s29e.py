"""Sample layouts of the target windows (a character and a prop) and of the loading screen with
its gauge, picture and help text, and the loading pictures the screen table names. Imported by
sample_ui.py, whose tables it fills."""
import sys

ui = sys.modules.get("sample_ui") or sys.modules["__main__"]
FONT = ui.FONT
obj = ui.player_obj
text = ui.player_text
frame = ui.frame

GAGE = "<UIGage />"
# The target's hit and mana points: bars filled from the left with the sample gauge pictures.
POINTS_GAGE = ('<UIGage gagepatten="1" gageleftimage="gage\\gage_left.tga" gagemiddleimage="gage\\gage_middle.tga" '
               'gagerightimage="gage\\gage_right.tga" />')


ui.SCRIPTS["common.lua"] += """
-- The target's points on its gauge and beside it as a percentage; none while the maximum is
-- not known yet. The window is painted anew: a text paints over what its place held.
function TargetShowPoints(frame, gage, label, points, maximum)
  local percent = 0
  if maximum > 0 then
    percent = math.floor(points * 100 / maximum)
  end
  gage:SetPercent(percent)
  label:SetText(percent .. '%')
  frame:DoRefresh()
end
"""


def target_points(event, kinds, first=""):
    """A handler that shows the target's hit (Hp) and/or mana (Mp) points on their gauges and
    texts, after what runs first."""
    registered = "".join(f'<RegisterControl class="UIGage" name="{k.lower()}gage" />'
                         f'<RegisterControl class="UIStaticText" name="{k.lower()}gageper" />' for k in kinds)
    calls = " ".join(f'TargetShowPoints(Frame, UIGage_{k.lower()}gage, UIStaticText_{k.lower()}gageper, GetTarget{k}(), '
                     f'GetTargetMax{k}())' for k in kinds)
    return f"<{event}>{registered}{first}{calls}</{event}>"
BUFFS = ('<UIBufIconSet slotHeight="1" slotWidth="8" slotSizeWidth="20" slotSizeHeight="20" arrange="0" '
         f'aniStartTime="10"><UIStaticText text="" aligntype="1">{FONT}</UIStaticText></UIBufIconSet>')


def target_layout():
    """The selected character: name and level in its level colour, jobs, gauges, kind and buffs."""
    body = (text("name", 8, 6, 150, cls="UIStaticTextOptional") + text("level", 164, 6, 60)
            + obj("UIIcon", "lifeJob", 8, 24, 20, 20) + obj("UIIcon", "combatJob", 32, 24, 20, 20)
            + obj("UIGage", "hpgage", 60, 26, 120, 8, POINTS_GAGE) + text("hpgageper", 184, 22, 40)
            + obj("UIGage", "mpgage", 60, 38, 120, 8, POINTS_GAGE) + text("mpgageper", 184, 34, 40)
            + text("type", 8, 50, 200)
            + obj("UIBufIconSet", "buff", 8, 68, 160, 34, BUFFS)
            + obj("UIBufIconSet", "debuff", 8, 104, 160, 34, BUFFS))
    # The points show when the window opens and at each refresh the status packets send (events 3
    # and 4).
    return frame("target", 300, 8, 232, 144, body, script="common.lua",
                 handlers=target_points("OnInit", ["Hp", "Mp"], "TargetInit(Frame, 0) ")
                 + "<OnProcess>UpdateTarget(Frame)</OnProcess>"
                 + target_points("OnEventRefreshHp", ["Hp"]) + target_points("OnEventRefreshMp", ["Mp"]))


def collect_target_layout():
    """The selected prop: its name and level, its kind and the collecting actions it offers."""
    body = (text("name", 8, 6, 150, cls="UIStaticTextOptional") + text("level", 164, 6, 60)
            + text("type", 8, 24, 200)
            + "".join(obj("UIIcon", f"collect{i}", 8 + 28 * i, 44, 24, 24) for i in range(4))
            + obj("UIBufIconSet", "buff", 8, 74, 160, 34, BUFFS)
            + obj("UIBufIconSet", "debuff", 8, 110, 160, 34, BUFFS))
    return frame("collecttarget", 300, 8, 232, 150, body, script="common.lua",
                 handlers="<OnInit>TargetInit(Frame, 1)</OnInit><OnProcess>UpdateTarget(Frame)</OnProcess>")


def loading_screen_gage_layout():
    """The loading screen: the start block's picture, a help text and the gauge, fitted to the
    screen by its script and filled every frame."""
    body = (obj("UIWallpaper", "screen", 0, 0, 1024, 720,
                ui.wallpaper_class("panel.tga"))
            + text("help", 16, 724, 992, cls="UIStaticTextOptional")
            + obj("UIGage", "loadingGage", 16, 744, 992, 12, GAGE)
            + obj("UIUpdateFrameControl", "ticker", 0, 0, 1, 1))
    return frame("loadingscreengage", 0, 0, 1024, 768, body, script="common.lua",
                 handlers="<OnInit>LoadingScreenGage_Init(Frame)</OnInit>"
                          "<OnProcess>UpdataLoadingGage(Frame)</OnProcess>")


ui.SPECIAL.update({
    "UITarget.xml": target_layout(),
    "UICollectTarget.xml": collect_target_layout(),
    "LoadingScreenGage.xml": loading_screen_gage_layout(),
})

# The loading pictures of "LoadingScreenInfo.xml": the village's and the field's (written as the
# player pictures are, read by their content).
ui.PLAYER_PICTURES += [
    (f"ui/{name}", ["-size", "512x256", f"gradient:{top}-{bottom}", "-depth", "8"])
    for name, top, bottom in (("loading_village.dds", "#6090C0", "#406030"),
                              ("loading_field.dds", "#A0C0E0", "#807040"))
]
