"""Sample layouts and scripts of the quest board and quest windows, the quest dialog, the NPC
talk window, the ticketing and combat-job windows, the logo and notices, the object brief
tooltip and the server image windows. Imported by sample_ui.py, whose tables it fills."""
import sys

ui = sys.modules.get("sample_ui") or sys.modules["__main__"]
FONT = ui.FONT
obj = ui.player_obj
text = ui.player_text
frame = ui.frame
button = ui.button

BOX = '<UICheckBox imagename1="controls\\check_on.tga" imagename2="controls\\check_off.tga" />'
RADIO = ('<UIImageButton imagename1="controls\\btn_normal.tga" imagename2="controls\\btn_over.tga" '
         'imagename3="controls\\btn_pushed.tga" /><UIImageToggleButton onimagename1="controls\\btn_pushed.tga" />')
ITEM = ui.PLAYER_ITEM_CLASS


def multiline(cls, name, x, y, w, h, offset="2 2"):
    return obj(cls, name, x, y, w, h, ui.rich_text_class(cls, f'text="" aligntype="0" textoffset="{offset}"'))


def dynamic_text(name, x, y, w, h):
    """A text that takes the size of its text: it wraps at the layout's width, one line high at least."""
    return obj("UIStaticTextMultilineOptionalDynamicSize", name, x, y, w, h,
               ui.rich_text_class("UIStaticTextMultilineOptionalDynamicSize", 'text="" aligntype="0" textoffset="2 2"')
               + f'<UIStaticTextMultilineOptionalDynamicSize minSize="16" maxSize="{w}" />')


def wall(name, x, y, w, h, inner="", image="controls\\frame_m.tga"):
    return obj("UIWallpaper", name, x, y, w, h,
               ui.wallpaper_class(image, 1) + inner)


def rewards(y, money_class="UIStaticText"):
    body = text("Subject", 10, y, 200) + text("Writerm", 10, y + 16, 200)
    body += obj("UIIcon", "Group", 220, y, 24, 24)
    body += multiline("UIStaticTextMultilineOptional", "QuestDesc", 10, y + 34, 260, 80)
    for i, name in enumerate(("EXP", "CXP", "LXP")):
        body += text(name, 10 + 80 * i, y + 120, 70)
    for i in range(2):
        body += (text(f"Money{i}", 10 + 80 * i, y + 138, 70) if money_class == "UIStaticText"
                 else multiline(money_class, f"Money{i}", 10 + 80 * i, y + 138, 70, 14))
    for i in range(1, 3):
        body += obj("UIItem", f"Bonus{i}", 10 + 40 * i, y + 156, 32, 32, ITEM)
    for k in range(5):
        body += obj("UIItem", f"AdditionBonus{k}", 10 + 52 * k, y + 196, 32, 32, ITEM)
        body += multiline("UIStaticTextMultilineNoScrollOptional", f"AdditionBonus{k}", 10 + 52 * k, y + 230, 48, 14)
    return body


def board_layout():
    body = ""
    for i in range(10):
        body += obj("UICheckBox", f"Slot{i}", 10, 30 + 22 * i, 16, 16, BOX)
        body += obj("UIIcon", f"group{i}", 30, 30 + 22 * i, 16, 16)
        body += obj("UIStaticTextClick", f"title{i}", 50, 30 + 22 * i, 200, 16,
                    f'<UIStaticText text="" aligntype="0">{FONT}</UIStaticText>',
                    f"<OnClick>QuestDetailSend(Frame, {i})</OnClick>")
    body += text("allPage", 110, 256, 60)
    body += button("prev", 20, 252, 60, 22, "<", "board_page = math.max(board_page - 1, 0); "
                   "QuestBoardView(Frame, board_page)")
    body += button("next", 190, 252, 60, 22, ">", "board_page = math.min(board_page + 1, QuestBoardPage() - 1); "
                   "QuestBoardView(Frame, board_page)")
    body += button("close", 256, 4, 20, 20, "X", "CheckWindowClose(Frame, UIID_BOARD, false)")
    return frame("board", 100, 100, 280, 280, body, script="quest.lua",
                 handlers="<OnInit>board_page = 0; QuestBoardView(Frame, 0)</OnInit>"
                          "<OnEventSelectRefresh>uiBoard_ResetQuestCheckbox(Frame)</OnEventSelectRefresh>")


def board_quest_layout():
    body = rewards(30)
    body += button("accept", 40, 276, 80, 22, "OK", "QuestAddSend()")
    body += button("reward", 160, 276, 80, 22, "?", "QuestRewardView()")
    body += button("close", 256, 4, 20, 20, "X", "uiBoardQuest_QuestBoardCheckReset(); Frame:DeleteMe()")
    return frame("boardquest", 390, 100, 280, 304, body, script="quest.lua",
                 handlers="<OnEventInvalidate>QuestDetailView(Frame)</OnEventInvalidate>")


def quest_layout():
    body = ""
    y = 30
    for prefix, count in (("main", 2), ("sub", 4), ("normal", 10)):
        for i in range(count):
            name = f"{prefix}{i}"
            body += obj("UICheckBox", name, 10, y, 16, 16, BOX,
                        f"<OnClick>quest_track(Frame, '{name}')</OnClick>")
            body += obj("UIIcon", name, 30, y, 16, 16)
            body += obj("UIStaticToggleText", name, 50, y, 150, 16,
                        f'<UIStaticText text="" aligntype="0">{FONT}</UIStaticText>',
                        f"<OnClick>MyDetailSend(Frame, '{name}', {i})</OnClick>")
            y += 18
    for i in range(16):
        body += obj("UICheckBox", f"check{i}", 204, 30 + 18 * i, 12, 12, BOX)
    for i, name in enumerate(("MainCur", "SubCur", "NormalCur", "TrainingGuildQuest")):
        body += text(name, 10 + 70 * i, y + 4, 66)
    body += rewards(y + 24, "UIStaticTextMultilineNoScrollOptional")
    body += button("abandon", 10, y + 270, 80, 22, "Del", "uiQuest_QuestDelSend()")
    body += button("close", 256, 4, 20, 20, "X", "CheckWindowClose(Frame, UIID_QUEST, false)")
    return frame("quest", 60, 60, 280, y + 300, body, script="quest.lua",
                 handlers="<OnInit>MyQuestView(Frame)</OnInit><OnEventInvalidate>MyQuestView(Frame)</OnEventInvalidate>")


def quest_list_layout():
    item = ('<UITreeControlItem class="UITreeControlItem" name="item" x="0" y="0" width="200" height="18">'
            + "".join(obj("UIImageToggleButton", n, 0, 0, w, 18, RADIO)
                      for n, w in (("markerParent", 16), ("boardParent", 150), ("markerChild", 16),
                                   ("boardChild", 150)))
            + wall("markerLine", 0, 0, 16, 18)
            + text("boardParentText", 18, 2, 150, cls="UIStaticTextOptional")
            + text("LevelText", 170, 2, 24, cls="UIStaticTextOptional")
            + obj("UIStaticTextOptional", "boardChildText", 18, 2, 150, 14,
                  f'<UIStaticText text="" aligntype="0">{FONT}</UIStaticText>'
                  + obj("UIImageRadioButton", "QuestCheckBox", 136, 0, 14, 14, RADIO,
                        "<OnClick>QuestListCheckBoxClick(Self)</OnClick>"))
            + "</UITreeControlItem>")
    body = obj("UITreeControl", "ContentTree", 10, 30, 220, 240,
               ui.scrollbar("treeScrollbar", 206, 0, 240)
               + '<UITreeControl OnlySelectedItem="1" OffsetX="0" OffsetY="2">' + item + "</UITreeControl>",
               "<OnItemSelected>QuestListItemClick(Frame)</OnItemSelected>")
    return frame("questhistory", 60, 60, 240, 280, body, script="quest.lua",
                 handlers="<OnInit>QuestListDialogInit(Frame)</OnInit>"
                          "<OnEventInvalidate>QuestListDialogInit(Frame)</OnEventInvalidate>")


def reward_slot(name, x, cls="UIWallpaper", own="", scripts="", item_hit=True):
    item = ITEM if item_hit else '<UIWindow ignorehittest="1" />' + ITEM
    return obj(cls, name, x, 0, 32, 32, own + obj("UIItem", "RewardItem", 0, 0, 32, 32, item), scripts)


def quest_select_layout():
    page = (ui.scrollbar("PageScrollBar", 262, 0, 200)
            + dynamic_text("dialogText", 0, 0, 256, 60)
            + wall("DialogSeparator", 0, 0, 256, 6) + wall("BasicReward", 0, 0, 256, 18))
    for name in ("IconLifeEXP", "IconCombatEXP", "IconPeder", "IconRant"):
        page += wall(name, 4 if "EXP" in name or name == "IconPeder" else 100, 0, 14, 14)
    for name, x in (("TextLifeEXP", 22), ("TextCombatEXP", 22), ("valuePeder", 22), ("valueRant", 118)):
        page += text(name, x, 0, 70, cls="UIStaticTextOptional")
    for n in range(3):
        page += reward_slot(f"BasicReward_Slot_{n}", 4)
    page += wall("ChoiceReward", 0, 0, 256, 18)
    # A choice slot is clicked itself (its item lets the pointer through) and passes the pointer's
    # moves and hovers on to its item, whose tooltip shows the reward.
    page += reward_slot("ChoiceReward_Slot", 4, "UIImageRadioButton",
                        RADIO + '<UIImageRadioButton StoreMakeInfo="1" GroupIndex="1" SendMouseMSGToChild="1" />',
                        "<OnClick>RewardSlotClick(Frame, Self)</OnClick>", item_hit=False)
    body = (text("QuestLevel", 10, 6, 30, cls="UIStaticTextOptional")
            + text("QuestTitle", 44, 6, 200, cls="UIStaticTextOptional")
            + obj("UIPixelScrollPage", "MainView", 8, 26, 276, 200,
                  '<UIPixelScrollPage ButtonScrollIncreaseValue="10" WheelScrollIncreaseValue="10" />' + page)
            + wall("FuctionButtonWP", 8, 232, 276, 30,
                   button("giveup", 180, 4, 80, 22, "Del", "QuestCancelClick()"))
            + obj("UIImageButton", "QuestComplete", 20, 236, 80, 22, "", "<OnClick>QuestCompleteClick()</OnClick>")
            + obj("UIImageButton", "QuestAccept", 20, 236, 80, 22, "", "<OnClick>QuestAcceptClick()</OnClick>")
            + obj("UIImageButton", "QuestCancel", 110, 236, 80, 22, "", "<OnClick>QuestCancelClick()</OnClick>")
            + button("close", 268, 4, 20, 20, "X", "CheckWindowClose(Frame, UIID_QUEST_SELECT, false)"))
    return frame("questselect", 300, 100, 292, 268, body, script="quest.lua",
                 handlers="<OnEventMakeQuestCompleteUI>MakeUIQuestCompleteDialog(Frame)</OnEventMakeQuestCompleteUI>"
                          "<OnEventMakeQuestAcceptUI>MakeUIQusetAcceptDialog(Frame)</OnEventMakeQuestAcceptUI>"
                          "<OnEventMakeQuestInfoUI>MakeUIQusetInfoDialog(Frame)</OnEventMakeQuestInfoUI>"
                          "<OnProcessEnter>QuestUIPressEnterKey()</OnProcessEnter>")


def talk_layout():
    dialog = text("DialogChoiceText", 20, 2, 220, cls="UIStaticTextOptional")
    quest = (obj("UIWallpaperToggle", "CompleteMarker", 2, 2, 14, 14,
                 '<UIWallpaperToggle wallpaperfilename="controls\\check_on.tga" '
                 'wallpaperfilename2="controls\\check_off.tga" />')
             + obj("UIWallpaperToggle", "ProgressingMarker", 2, 2, 14, 14)
             + text("QuestLevel", 20, 2, 24, cls="UIStaticTextOptional")
             + text("QuestChoiceText", 48, 2, 190, cls="UIStaticTextOptional"))
    page = (ui.scrollbar("PageScrollBar", 262, 0, 200)
            + dynamic_text("dialogText", 0, 0, 256, 60)
            + wall("DialogSeparator", 0, 0, 256, 6) + wall("QuestSeparator", 0, 0, 256, 6)
            + obj("UIImageRadioButton", "DialogChoice", 4, 0, 248, 18,
                  RADIO + '<UIImageRadioButton StoreMakeInfo="1" />' + dialog,
                  "<OnClick>SelectDialogAnswer(Self)</OnClick>")
            + obj("UIImageRadioButton", "QuestChoice", 4, 0, 248, 18,
                  RADIO + '<UIImageRadioButton StoreMakeInfo="1" />' + quest,
                  "<OnClick>SelectQuestAnswer(Self)</OnClick>"))
    body = (wall("ObjectName", 8, 4, 200, 20, text("NPCName", 4, 3, 190, cls="UIStaticTextOptional"))
            + obj("UIPixelScrollPage", "MainView", 8, 28, 276, 200,
                  '<UIPixelScrollPage ButtonScrollIncreaseValue="10" WheelScrollIncreaseValue="10" />' + page)
            + wall("confirmWP", 8, 232, 276, 30, button("confirm", 96, 4, 80, 22, "OK", "ConfirmTalkDialog(Frame)"))
            + button("close", 268, 4, 20, 20, "X", "CheckWindowClose(Frame, UIID_TALK, false)"))
    return frame("talk", 300, 100, 292, 268, body, script="quest.lua",
                 handlers="<OnInit>InitTalkDialog(Frame)</OnInit>"
                          "<OnEventInvalidate>MakeTalkDialog(Frame)</OnEventInvalidate>"
                          "<OnProcessEnter>ConfirmTalkDialog(Frame)</OnProcessEnter>")


def ticketing_layout(name, give_up):
    body = text("count", 80, 40, 80)
    if give_up:
        body += button("giveup", 80, 70, 80, 22, "X", "CloseMissionZoneTicketing()")
    return frame(name, 400, 300, 240, 100, body, script="quest.lua",
                 handlers="<OnInit>TicketingCount(Frame)</OnInit>"
                          "<OnEventInvalidate>TicketingCount(Frame)</OnEventInvalidate>"
                          + ("<OnShowed>SetMissionZoneTicketingCount(Frame)</OnShowed>" if give_up else ""))


def combat_job_layout():
    body = ""
    for n in range(3):
        body += obj("UIRadioButton", f"Slot{n}", 20 + 90 * n, 30, 80, 80,
                    '<UIRadioButton groupid="1" />'
                    + obj("UIXmlAniIcon", "Focus", 0, 0, 80, 80, '<UIXmlAniIcon aniName="focus" defaultShow="1" />'),
                    f"<OnClick>SelectCombatJob(Frame, {n})</OnClick>")
    body += button("ok", 110, 120, 80, 22, "OK", "ClickedCombatJob()")
    return frame("choicecombatjob", 300, 200, 300, 150, body, script="quest.lua",
                 handlers="<OnInit>ChoiceCombatJob_Init(Frame)</OnInit>")


def ticker(handler):
    return obj("UIUpdateFrameControl", "ticker", 0, 0, 1, 1) if handler else ""


def timed(name, w, h, body, init, update):
    return frame(name, 0, 0, w, h, body + ticker(update), script="quest.lua",
                 handlers=f"<OnInit>{init}</OnInit><OnProcess>{update}</OnProcess>")


ui.SPECIAL.update({
    "UIBoard.xml": board_layout(),
    "UIBoardquest.xml": board_quest_layout(),
    "UIQuest.xml": quest_layout(),
    "t_questhis.xml": quest_list_layout(),
    "UIQuestselect.xml": quest_select_layout(),
    "UITalk.xml": talk_layout(),
    "LoginTicketing.xml": ticketing_layout("loginticketing", False),
    "MissionZoneTicketing.xml": ticketing_layout("missionzoneticketing", True),
    "UIChoiceCombatJob.xml": combat_job_layout(),
    "UILogo.xml": frame("logo", 0, 0, 256, 64, wall("logo", 0, 0, 256, 64, image="panel.tga"), script="quest.lua",
                        handlers="<OnInit>Logo_Init(Frame)</OnInit>"),
    "notifySubtitles.xml": timed("notifysubtitles", 600, 24,
                                 '  <Object class="UIStaticTextOptional" name="error" x="0" y="2" width="600" '
                                 'height="20"><UIStaticText text="" aligntype="1" textoffset="0 2">' + FONT
                                 + '</UIStaticText></Object>\n',
                                 "notifySubtitles_Init()", "notifySubtitles_Update(Frame)"),
    "ObjectBriefTooltip.xml": timed("objectbrieftooltip", 160, 60,
                                    obj("UIWallpaperTiled", "bg", 0, 0, 160, 60)
                                    # The tooltip sizes its name to the widest line: a text offset
                                    # across would wrap the last word of that line.
                                    + multiline("UIStaticTextMultilineNoScrollOptional", "name", 4, 3, 150, 48,
                                                offset="0 2"),
                                    "objectBriefTooltip_Init(Frame)", "objectBriefTooltip_Update(Frame)"),
    "notifyAreaInfo.xml": timed("notifyareainfo", 256, 64, wall("AreaInfo", 0, 0, 256, 64, image="panel.tga"),
                                "notifyAreaInfo_Init(Frame)", "notifyAreaInfo_Update(Frame)"),
    "UIServerImage.xml": timed("serverimage", 320, 240, wall("Tutor_Img", 0, 0, 320, 240, image="panel.tga"),
                               "serverImage_Init(Frame)", "serverImage_Update(Frame)"),
    "UIServerImageFull.xml": timed("serverimagefull", 1024, 768,
                                   wall("Tutor_full_Img", 0, 0, 1024, 768, image="panel.tga"),
                                   "serverImageFull_Init(Frame)", "serverImageFull_Update(Frame)"),
})

ui.SCRIPTS["quest.lua"] = (
    "-- The quest, talk and notice windows: the board's page and tracking from the quest window.\n"
    "board_page = 0\n"
    "function quest_track(frame, name)\n"
    "  CheckQuestProcess(GetMyQuestEventIndex(), false)\n"
    "end\n")
