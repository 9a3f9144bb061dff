"""Sample layouts and scripts of the quick menu, the command menu, the emoticon, emotion and
keyboard menus, and the handlers of the skill slot bar's command buttons, rows, mail, party and
experience events (with the world map's party events).

Imported by sample_ui.py after the modules that build the skill slot bar and the world map: adds
to its SPECIAL and SCRIPTS tables and completes those two layouts.
"""
import sys

# The running sample_ui (imported as a module, or run as the program).
ui = sys.modules.get("sample_ui") or sys.modules["__main__"]
FONT, SCRIPTS, SPECIAL = ui.FONT, ui.SCRIPTS, ui.SPECIAL
frame, player_obj, player_text, button = ui.frame, ui.player_obj, ui.player_text, ui.button

# The commands of the sample command table (xmls/CommandMenuInfo.xml): id and tooltip. Their
# button pictures are "cmd_<id>_<state>.dds" (drawn with the skill slot bar's pictures).
COMMANDS = [(0, "달리기"), (1, "Sit"), (3, "퀘스트"), (4, "Map"), (12, "아이템 제작"), (13, "Material making")]

# The chat emoticons of the sample emoticon table (xmls/EmoticonInfo.xml): name and motion.
EMOTICONS = [("인사", 301), ("smile", 302), ("춤", 303), ("sit", 304)]


def command_images(command):
    return "".join(f' imagename{k}="cmd_{command}_{k}.dds"' for k in range(1, 6))


# ---- The quick menu: the equipment, inventory and command-menu buttons, the stream gauge's
# button (usable only while the gauge is ready; the window is told when that changes) and the
# combat icon the game toggles.
def quick_menu_layout():
    stream = '<Register class="UIImageButton" name="stream" />'
    body = (button("equip", 4, 4, 40, 24, "장비", "QuickMenuButtonDown(1)")
            + button("inven", 46, 4, 40, 24, "가방", "QuickMenuButtonDown(2)")
            + button("command", 88, 4, 40, 24, "명령", "QuickMenuButtonDown(3)")
            + player_obj("UIImageButton", "stream", 130, 4, 24, 24,
                         f'<UIButton disable="1" desc="Stream" /><UIImageButton{ui.PLAYER_BUTTON_IMAGES} />',
                         "<OnClick>UseStreamGaugeClick()</OnClick>")
            + player_obj("UIIcon", "combat", 158, 4, 24, 24, "<UIIcon />"))
    enable = f"{stream}UIImageButton_stream:Enable(StramOver() == 1)"
    return frame("quickmenu", 0, 0, 186, 32, body,
                 handlers=f"<OnInit>{enable}</OnInit><OnEventSelectRefresh>{enable}</OnEventSelectRefresh>")


# ---- The command menu: one button per command; a click runs the command, a drag carries it to a
# command button of the skill slot bar.
def command_menu_layout():
    body = ""
    for i, (command, tip) in enumerate(COMMANDS):
        body += player_obj("UIImageButton", f"command{command}", 8 + i * 36, 28, 32, 32,
                           f'<UIButton enableDrag="1" desc="{tip}" /><UIImageButton{command_images(command)} />',
                           f"<OnClick>CommandToggleButton({command})</OnClick>"
                           f"<OnDragStart>uiCommandMenu_DragStart({command})</OnDragStart>")
    body += button("close", 208, 4, 20, 20, "X", "CheckButtonClose(UIID_COMMAND_MENU)")
    return frame("commandmenu", 300, 500, 232, 68, body)


# ---- The emoticon menu: the player shows an emoticon's motion.
def emoticon_menu_layout():
    body = "".join(button(f"emoticon{i}", 8 + (i % 2) * 76, 28 + (i // 2) * 28, 72, 24, name,
                          f"HavePlayerAction({motion})")
                   for i, (name, motion) in enumerate(EMOTICONS))
    body += button("close", 140, 4, 20, 20, "X", "CheckButtonClose(UIID_EMOTICOM_MENU)")
    return frame("emoticonmenu", 300, 380, 164, 92, body)


# ---- The emotion menu: the player sits down or stands up, and runs on or stops.
def emotion_menu_layout():
    body = (button("sit", 8, 28, 72, 24, "앉기/서기", "uiSkillSlot_ToggleStandSit()")
            + button("autorun", 84, 28, 72, 24, "자동 달리기", "uiSkillSlot_ToggleAutoRun()")
            + button("close", 140, 4, 20, 20, "X", "CheckButtonClose(UIID_EMOTION_MENU)"))
    return frame("emotionmenu", 300, 440, 164, 60, body)


# ---- The keyboard menu: the keys of the game and what each opens or does.
KEYS = [("I", "가방"), ("H", "장비"), ("K", "스킬"), ("L", "퀘스트"), ("M", "월드 맵"), ("P", "메신저"),
        ("J", "감정 표현"), ("N", "단축키 안내"), ("Alt+S", "시스템 메뉴"), ("F7", "아이템 제작"),
        ("F8", "재료 가공"), ("C", "직업 전환"), ("Z", "스트림 사용"), ("1 ~ =", "단축 슬롯 (Alt, Ctrl 줄)"),
        ("T", "자동 공격"), ("R", "줍기")]


def keyboard_menu_layout():
    body = ""
    for i, (key, what) in enumerate(KEYS):
        y = 28 + i * 16
        body += player_text(f"key{i}", 8, y, 60, key) + player_text(f"action{i}", 72, y, 160, what)
    body += button("close", 216, 4, 20, 20, "X", "CheckButtonClose(UIID_KEYBOARD_MENU)")
    return frame("keyboardmenu", 380, 160, 240, 36 + 16 * len(KEYS), body)


SPECIAL.update({
    "UIQuickMenu.xml": quick_menu_layout(),
    "UICommandMenu.xml": command_menu_layout(),
    "UIEmoticonMenu.xml": emoticon_menu_layout(),
    "UIEmotionMenu.xml": emotion_menu_layout(),
    "UIKeyboardMenu.xml": keyboard_menu_layout(),
})



# ---- The skill slot bar: its command buttons can be dragged; the game's events for the rows, the
# command buttons, the mail, the party and the experience reach its functions; every frame it
# greys the skills that cannot be used now.
def _replace_once(text, old, new, what):
    if old not in text:
        raise SystemExit(f"sample_ui_slots: {what} not found")
    return text.replace(old, new, 1)


SKILL_SLOT_HANDLERS = ("<OnEventCheckQuickslotAlt>SetSlotTypeAltVisibility(Frame)</OnEventCheckQuickslotAlt>"
                       "<OnEventCheckQuickslotCtrl>SetSlotTypeCtrlVisibility(Frame)</OnEventCheckQuickslotCtrl>"
                       "<OnEventDeleteItem>uiSkillSlot_DeleteCommandMenu(Frame)</OnEventDeleteItem>"
                       "<OnEventRefreshQuickSlot>SetSlotItem(Frame, GetSlotTab())</OnEventRefreshQuickSlot>"
                       "<OnEventRefreshJob>uiSkillSlot_SetExpGageTooltip(Frame, 0) "
                       "uiSkillSlot_SetExpGageTooltip(Frame, 1)</OnEventRefreshJob>"
                       "<OnEventPostAlarm>uiSkillSlot_NewPostAni(Frame)</OnEventPostAlarm>"
                       "<OnEventDeleteAllpartymember>uiSkillSlot_DelAllPartyMemberIcon(Frame)"
                       "</OnEventDeleteAllpartymember>"
                       "<OnEventDeletepartymember>uiSkillSlot_DelPartyMemberIcon(Frame)</OnEventDeletepartymember>")

slot_bar = SPECIAL["UISkillSlot.xml"]
for i in range(6):
    # A button reports its drag only when its button element enables it.
    slot_bar = _replace_once(slot_bar, f'name="CommandSlot{i}" x="{480 + i * 26}" y="34" width="24" height="24">',
                             f'name="CommandSlot{i}" x="{480 + i * 26}" y="34" width="24" height="24">'
                             '<UIButton enableDrag="1" />', f"command button {i}")
SPECIAL["UISkillSlot.xml"] = _replace_once(slot_bar, "</Scripts>", SKILL_SLOT_HANDLERS + "</Scripts>",
                                           "the skill slot bar's handlers")
SCRIPTS["skillslot.lua"] = _replace_once(
    SCRIPTS["skillslot.lua"],
    "-- Every frame: the running cool times on their slots, and the mini-map's symbols.\n"
    "function SkillSlotProcess(Frame)\n  UpdateCoolTime(Frame)\n",
    "-- Every frame: the running cool times on their slots, the skills that cannot be used now greyed\n"
    "-- (every third frame), and the mini-map's symbols.\n"
    "function SkillSlotProcess(Frame)\n  UpdateCoolTime(Frame)\n"
    "  uiSkillSlot_CheckDistance(Frame)\n  uiSkillSlot_UpdateSkillSlotCheck(Frame)\n",
    "the skill slot bar's per-frame function")

# The world map forgets the symbols of the party members who left.
SPECIAL["UIMiniMap.xml"] = _replace_once(
    SPECIAL["UIMiniMap.xml"], "</Scripts>",
    "<OnEventDeleteAllpartymember>uiWorldMap_DelAllPartyMemberIcon(Frame)</OnEventDeleteAllpartymember>"
    "<OnEventDeletepartymember>uiWorldMap_DelPartyMemberIcon(Frame)</OnEventDeletepartymember></Scripts>",
    "the world map's handlers")
