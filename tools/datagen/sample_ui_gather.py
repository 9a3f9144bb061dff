"""Sample layouts of the gathering windows (the prop's and the monster's) and of the guild member
windows, added to sample_ui's tables. Imported by sample_ui.py once its helpers and tables exist;
the layouts carry the control names and handlers that the script functions of these windows look
for.
"""
import sys

_ui = sys.modules["sample_ui"] if "sample_ui" in sys.modules else sys.modules["__main__"]
frame = _ui.frame
button = _ui.button


image_button = _ui.labelled_image_button


text = _ui.player_text


# ---- gathering: the prop's actions by the skill each needs (the skill id is passed on to the
# world, which uses it on the selected prop), and a cancel that only closes the window.
GATHER_ACTIONS = [("grub", 200000, "캐기"), ("collect", 200001, "채집"), ("cut", 200002, "벌목"),
                  ("find", 200003, "찾기")]


def collect_layout(name):
    body = "".join(image_button(n, 8 + 44 * i, 8, 40, 40, label, f"LootingSelect({i}, {skill})")
                   for i, (n, skill, label) in enumerate(GATHER_ACTIONS))
    body += button("cancel", 184, 18, 40, 20, "취소", "LootingSelect(5, 0)")
    return frame(name, 0, 0, 232, 56, body, handlers="<OnInit>LottingInit(Frame)</OnInit>")


_ui.SPECIAL.update({
    "UICollect.xml": collect_layout("collect"),
    "UIMonsterCollect.xml": collect_layout("monstercollect"),
})


# ---- the guild member windows: the member's information with its amend button, and the invitation
# with its invite button; neither button has an effect of its own.
_ui.SPECIAL.update({
    "UIGuildMemberInfo.xml": frame(
        "guildmemberinfo", 0, 0, 240, 70,
        text("title", 8, 6, 200, "길드원 정보")
        + image_button("mend", 40, 32, 70, 24, "수정", "MemberInfoMend()")
        + button("close", 130, 34, 70, 20, "닫기", "CheckWindowClose(Frame, UIID_GUILD_MEMBER_INFO, false)")),
    "UIGuildMemberInvite.xml": frame(
        "guildmemberinvite", 0, 0, 240, 70,
        text("title", 8, 6, 200, "길드 초대")
        + image_button("invite", 40, 32, 70, 24, "초대", "GuildInvite()")
        + button("close", 130, 34, 70, 20, "닫기", "CheckWindowClose(Frame, UIID_GUILD_MEMBER_INVITE, false)")),
})
