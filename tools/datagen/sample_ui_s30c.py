"""Sample layouts of the trade, merchant, post and guild windows, added to sample_ui's tables.

Imported by sample_ui.py once its helpers and tables exist; the layouts carry the control
names and handlers that the script functions of these windows look for.
"""
import sys

_ui = sys.modules["sample_ui"] if "sample_ui" in sys.modules else sys.modules["__main__"]
FONT = _ui.FONT
frame = _ui.frame
button = _ui.button
edit = _ui.edit

ITEM_CLASS = _ui.PLAYER_ITEM_CLASS


def obj(cls, name, x, y, w, h, inner="", scripts=""):
    handlers = f"<Scripts>{scripts}</Scripts>" if scripts else ""
    return (f'  <Object class="{cls}" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'{handlers}{inner}</Object>\n')


def text(name, x, y, w, value="", cls="UIStaticText", scripts=""):
    return obj(cls, name, x, y, w, 14, f'<UIStaticText text="{value}" aligntype="0" textoffset="2 0">{FONT}'
                                       '</UIStaticText>', scripts)


image_button = _ui.labelled_image_button


def item(name, x, y, scripts):
    return obj("UIItem", name, x, y, 32, 32, ITEM_CLASS, scripts)


def wall(name, x, y, w, h, children=""):
    return (f'  <Object class="UIWallpaper" name="{name}" x="{x}" y="{y}" width="{w}" height="{h}">'
            + _ui.PANEL_TILED_WALLPAPER + f"{children}</Object>\n")


def money_edit(name, x, y, w, script):
    return (f'  <Object class="UISingleLineEditControl" name="{name}" x="{x}" y="{y}" width="{w}" height="18">'
            f'<Scripts><OnProcessEnter>{script}</OnProcessEnter></Scripts>'
            f'<UIEditControl maxtext="11" textoffset="2 2">{FONT}</UIEditControl>'
            '<UISingleLineEditControl bgcolor="255 240 240 240" /></Object>\n')


# ---- trade: five rows for each side, the money of each side, ready / cancel / trade.
def trade_layout():
    body = text("nickname0", 8, 28, 150) + text("nickname1", 170, 28, 150)
    for k in range(5):
        y = 48 + 38 * k
        body += item(f"to{k}", 8, y, "<OnDragStart>TradeDragStart(Self, Frame)</OnDragStart>"
                                     "<OnDrop>TradeDrop(Frame)</OnDrop>"
                                     "<OnDoubleClick>TradeItemDoubleClick(Self)</OnDoubleClick>")
        body += obj("UIStaticTextMultilineNoScrollOptional", f"to{k}", 44, y, 110, 32,
                    _ui.rich_text_class("UIStaticTextMultilineNoScrollOptional"))
        body += item(f"from{k}", 170, y, "")
        body += obj("UIStaticTextMultilineNoScrollOptional", f"from{k}", 206, y, 110, 32,
                    _ui.rich_text_class("UIStaticTextMultilineNoScrollOptional"))
    body += (money_edit("pe", 8, 244, 70, "UpdataTradePeder(Frame)")
             + money_edit("re", 84, 244, 40, "UpdataTradeLant(Frame)")
             + text("frompe", 170, 246, 70) + text("fromre", 246, 246, 40)
             + wall("AlphaBox", 0, 46, 160, 192)
             + image_button("ready", 8, 270, 70, 24, "Ready", "SetReadyMode(Frame)")
             + image_button("cancle", 8, 270, 70, 24, "Again", "uiTrade_ReadyCancle(Frame) AgainTrade(Frame)")
             + image_button("trade", 90, 270, 70, 24, "Trade", "SetReadyMode(Frame)")
             + button("close", 300, 4, 20, 20, "X", "CloseTrade()"))
    handlers = ("<OnInit>TradeInit(Frame) AgainTrade(Frame) TradeMyView(Frame) TradeOthersView(Frame)</OnInit>"
                "<OnEventInvalidate>TradeMyView(Frame) TradeOthersView(Frame)</OnEventInvalidate>"
                "<OnEventRefreshTrade>RefreshTradeMoney(Frame) TradeMyView(Frame) TradeOthersView(Frame)"
                "</OnEventRefreshTrade>"
                "<OnEventSelectRefresh>SetReadyMode(Frame)</OnEventSelectRefresh>"
                "<OnEventUpdateReady>TradeOthersView(Frame)</OnEventUpdateReady>")
    return frame("trade", 300, 120, 330, 300, body, handlers=handlers)


def question_layout(name, yes, no):
    return frame(name, 362, 300, 300, 120,
                 text("question", 10, 30, 280) + button("yes", 60, 84, 80, 26, "OK", yes)
                 + (button("no", 160, 84, 80, 26, "No", no) if no else ""))


# ---- merchant: ten goods a page, the selection with its count and total, the repair buttons.
def merchant_layout():
    body = ""
    for n in range(10):
        y = 30 + 36 * n
        body += item(f"Item{n}", 8, y, "<OnClick>MerchantItemClick(Self, Frame)</OnClick>"
                                       "<OnDoubleClick>MerchantItemDoubleClick(Self)</OnDoubleClick>"
                                       "<OnDragStart>MerchantDragStart(Self)</OnDragStart>"
                                       "<OnDrop>MerchantDrop(Frame)</OnDrop>")
        body += text(f"ItemName{n}", 44, y, 140, cls="UIStaticTextOptional")
        body += text(f"Peder{n}", 44, y + 16, 60) + text(f"Rant{n}", 110, y + 16, 40)
    body += (item("SelectionItem", 200, 30, "")
             + text("SelectionItemName", 236, 30, 120, cls="UIStaticTextOptional")
             + text("SelectionItemCount", 236, 50, 40, "1")
             + button("less", 280, 48, 20, 18, "-", "MerchantBuyItemCount(UIStaticText_SelectionItemCount, Frame, -1)"
                      '<Register class="UIStaticText" name="SelectionItemCount" />')
             + button("more", 304, 48, 20, 18, "+", "MerchantBuyItemCount(UIStaticText_SelectionItemCount, Frame, 1)"
                      '<Register class="UIStaticText" name="SelectionItemCount" />')
             + text("TotalPeder", 236, 70, 60) + text("TotalRant", 300, 70, 40)
             + button("buy", 236, 92, 80, 22, "Buy", "BuyMerchantItem()")
             + image_button("AllRepair", 200, 130, 60, 22, "Repair all", "ClickRepairButton(1)")
             + image_button("ChoiceRepair", 266, 130, 60, 22, "Repair", "ClickRepairButton(0)")
             + button("first", 200, 360, 40, 20, "First", "MerchantView(Frame, 0)")
             + button("close", 336, 4, 20, 20, "X", "CloseMerchant(Frame)"))
    return frame("merchant", 200, 80, 360, 400, body,
                 handlers="<OnInit>MerchantInit(Frame) MerchantView(Frame, 0)</OnInit>"
                          "<OnEventRepairAllCost>MerchantView(Frame, -1)</OnEventRepairAllCost>")


# ---- post: the mail list, the opened mail and the mail being written.
def post_layout():
    body = ""
    for n in range(10):
        y = 30 + 22 * n
        opened = f"<OnClick>Post_DetailSend(UIStaticTextClick_SendSubject_{n}:GetDataIndex())" \
                 f'<Register class="UIStaticTextClick" name="SendSubject_{n}" /></OnClick>'
        body += obj("UICheckBox", f"MailIcon_{n}", 8, y, 16, 16, "<UICheckBox />")
        body += text(f"SendSubject_{n}", 28, y, 150, cls="UIStaticTextClick", scripts=opened)
        body += text(f"SendName_{n}", 184, y, 90, cls="UIStaticTextClick")
    body += (text("allPage", 120, 256, 60)
             + button("prev", 70, 254, 40, 18, "Prev", "Post_PreviousPage(Frame)")
             + button("next", 190, 254, 40, 18, "Next", "Post_NextPage(Frame)")
             + button("write", 220, 278, 60, 22, "Write", "Post_MakeMail(Frame)"))
    return frame("post", 100, 100, 290, 310, body,
                 handlers="<OnInit>Post_Init(Frame)</OnInit>"
                          "<OnEventSelectRefresh>Post_View(Frame) Post_PostPageCount(Frame)</OnEventSelectRefresh>")


def post_slots(scripts):
    return "".join(item(f"item_{n}", 8 + 36 * (n % 5), 200 + 36 * (n // 5), scripts) for n in range(10))


def post_detail_layout():
    body = (text("SendName", 8, 28, 200) + text("SendSubject", 8, 46, 270)
            + obj("UIStaticTextMultilineOptional", "Text", 8, 66, 270, 120,
                  _ui.rich_text_class("UIStaticTextMultilineOptional"))
            + post_slots("<OnDoubleClick>PostDetail_ItemDoubleClick(Self)</OnDoubleClick>"
                         "<OnDragStart>PostDetail_ItemDragStart(Self)</OnDragStart>")
            + text("pe", 8, 276, 60) + text("rn", 74, 276, 40)
            + image_button("Receive_Btn", 120, 272, 70, 22, "Take", "PostDetail_clickedMoney()")
            + button("delete", 200, 272, 70, 22, "Delete", "PostDetail_ClickedMailDelect()"))
    return frame("postdetail", 120, 120, 290, 304, body,
                 handlers="<OnInit>PostDetail_Init(Frame)</OnInit>"
                          "<OnEventSelectRefresh>PostDetail_View(Frame)</OnEventSelectRefresh>"
                          "<OnEventInvalidate>PostDetail_DelectItem(Frame)</OnEventInvalidate>")


def send_post_layout():
    body = (edit("SendName", 8, 28, 200, 20) + edit("SendSubject", 8, 52, 270, 20).replace('maxtext="24"', 'maxtext="49"')
            + '  <Object class="UIMultiLineEditControl" name="Text" x="8" y="78" width="270" height="110">'
              f'<UIEditControl maxtext="1000" textoffset="2 2">{FONT}</UIEditControl></Object>\n'
            + post_slots("<OnDrop>SendPost_ItemDrop(Self, Frame)</OnDrop>"
                         "<OnDoubleClick>SendPost_ItemDoubleClick(Self)</OnDoubleClick>"
                         "<OnDragStart>SendPost_ItemDragStart(Self)</OnDragStart>")
            + money_edit("pe", 8, 276, 70, "") + money_edit("rn", 84, 276, 40, "")
            + button("send", 200, 272, 70, 22, "Send", "SendPost_SendMail(Frame)"))
    return frame("sendpost", 140, 140, 290, 304, body,
                 handlers="<OnInit>SendPost_Init(Frame)</OnInit>"
                          "<OnEventAddPostItem>SendPost_AddItem(Frame)</OnEventAddPostItem>"
                          # An attachment dragged out and dropped on no window leaves the mail.
                          "<OnEventSelectRefresh>SendPost_DelectItem(Frame)</OnEventSelectRefresh>")


# ---- guild: the founding panel or the basic and team pages with the member list.
def guild_layout():
    basic = (text("Guild_Name", 8, 8, 200) + text("Guild_Renown", 8, 26, 80) + text("Guild_Point", 100, 26, 80)
             + text("Login_Member", 8, 44, 80) + text("Guild_Entry", 100, 44, 80)
             + text("GuildCreation", 8, 62, 120) + text("Chief_Name", 140, 62, 120)
             + '  <Object class="UIMultiLineEditControl" name="Guild_Inform_Text" x="8" y="82" width="270" '
               f'height="60"><UIEditControl maxtext="99" textoffset="2 2">{FONT}</UIEditControl></Object>\n')
    sorts = "".join(button(f"sort_{n}", 8 + 46 * i, 0, 44, 16, t, f"uiGuild_ClickedMember{n}Sort(Frame)")
                    for i, (n, t) in enumerate((("Name", "Name"), ("OnLine", "On"), ("Grade", "Grade"),
                                               ("Lv", "Lv"), ("LifeLv", "Life"), ("CombatLv", "Combat"))))
    # A member row: the log-in icon and the member's texts; a click on it opens the member menu.
    row_texts = "".join(text(n, x, 3, w).strip() for n, x, w in (("character", 20, 100), ("class", 0, 0),
                                                                  ("point", 122, 40), ("lv", 164, 40),
                                                                  ("lifeLv", 206, 40), ("combatLv", 248, 40)))
    row = ('<Object class="UIGuildListBoxItem" name="member" x="0" y="0" width="290" height="20">'
           "<Scripts><OnClick>uiGuild_ClickedGuildMember(Self)</OnClick></Scripts>"
           '<UIGuildListBoxItem itemWidth="16" itemHeight="16">'
           '<Object class="UIIcon" name="onLine" x="2" y="2" width="16" height="16" />'
           f"{row_texts}</UIGuildListBoxItem></Object>")
    team = sorts + ('  <Object class="UIGuildListBox" name="GuildList" x="0" y="18" width="290" height="150">'
                    f'<UIGuildListBox lineheight="20" itemwidth="290">{row}</UIGuildListBox></Object>\n')
    body = (_ui.road_choice("Tap_Basic_Btn", 8, 28, "Basic", "uiGuild_SetBasicCheck(Frame)", 5)
            + _ui.road_choice("Tap_Team_Btn", 80, 28, "Team", "uiGuild_SetTeamCheck(Frame)", 5)
            + wall("Basic_lnformation", 0, 50, 300, 170, basic)
            + wall("Team_lnformation", 0, 50, 300, 170, team)
            + wall("Establish_Show", 0, 50, 300, 170, text("found", 8, 8, 280, "No guild yet"))
            + image_button("GuildSecession_Btn", 8, 226, 70, 22, "Leave", "uiGuild_ClickedSecede(Frame)")
            + image_button("GuildMessage_Btn", 90, 226, 70, 22, "Notice", "uiGuild_ClickedMessageFocus(Frame)"))
    return frame("guild", 160, 80, 300, 256, body,
                 handlers="<OnInit>uiGuild_Init(Frame)</OnInit>"
                          # The guild record is sent anew: the window is emptied and filled again.
                          "<OnEventInvalidate>uiGuild_SetEstablishCheck(Frame) uiGuild_View(Frame)"
                          "</OnEventInvalidate>"
                          "<OnEventSelectRefresh>uiGuild_UpdataGuildInfo(Frame)</OnEventSelectRefresh>"
                          "<OnEventGuildmemberAdd>uiGuild_GuildMemberAdd(Frame)</OnEventGuildmemberAdd>"
                          "<OnEventGuildmemberSeceded>uiGuild_GuildMemberSeceded(Frame)</OnEventGuildmemberSeceded>"
                          "<OnEventGuildmemberUpdata>uiGuild_GuildMemberUpdata(Frame)</OnEventGuildmemberUpdata>")


def guild_make_layout():
    body = (edit("guildName", 8, 30, 224, 22).replace('maxtext="24"', 'maxtext="49"')
            + button("ok", 84, 64, 70, 26, "OK", "uiGuildMake_ClickedGuildMake(Frame)"))
    return frame("guildmake", 0, 0, 240, 100, body)


_ui.SPECIAL.update({
    "UITrade.xml": trade_layout(),
    "UITradeAccept.xml": question_layout("tradeaccept", "ClickTradeAccept() Frame:DeleteMe()",
                                         "ClickTradeCancel() Frame:DeleteMe()"),
    "UITradeWait.xml": question_layout("tradewait", "CloseTrade() Frame:DeleteMe()", ""),
    "UIMerchant.xml": merchant_layout(),
    "UIPost.xml": post_layout(),
    "UIPostDetail.xml": post_detail_layout(),
    "UISendPost.xml": send_post_layout(),
    "UIGuild.xml": guild_layout(),
    "UIGuildMake.xml": guild_make_layout(),
})
