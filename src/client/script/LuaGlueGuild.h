#pragma once
// The script functions of the guild window and the guild-making window: the founding panel or
// the basic and team pages, the member list kept in step with members joining, leaving and
// changing, its six sorts, the member sub-menu, leaving or disbanding, the notice and the
// guild's foundation.
class UILuaObject;

namespace LuaGlue
{
void uiGuild_Init(UILuaObject* frame);
// The founding panel outside a guild; else the basic page and the whole member list.
void uiGuild_View(UILuaObject* frame);
void uiGuild_UpdataGuildInfo(UILuaObject* frame);
void uiGuild_SetEstablishCheck(UILuaObject* frame);
void uiGuild_SetBasicCheck(UILuaObject* frame);
void uiGuild_SetTeamCheck(UILuaObject* frame);
void uiGuild_ClickedGuildMember(UILuaObject* row);
void uiGuild_ClickedMemberNameSort(UILuaObject* frame);
void uiGuild_ClickedMemberOnLineSort(UILuaObject* frame);
void uiGuild_ClickedMemberGradeSort(UILuaObject* frame);
void uiGuild_ClickedMemberLvSort(UILuaObject* frame);
void uiGuild_ClickedMemberLifeLvSort(UILuaObject* frame);
void uiGuild_ClickedMemberCombatLvSort(UILuaObject* frame);
// Asks whether to leave (a member) or disband (the master).
void uiGuild_ClickedSecede(UILuaObject* frame);
void uiGuild_GuildMemberSeceded(UILuaObject* frame);
void uiGuild_GuildMemberAdd(UILuaObject* frame);
void uiGuild_GuildMemberUpdata(UILuaObject* frame);
// Sends the notice being edited, or gives the notice edit the focus.
void uiGuild_ClickedMessageFocus(UILuaObject* frame);
void MemberInfoMend();
void GuildInvite();
void uiGuildMake_ClickedGuildMake(UILuaObject* frame);
} // namespace LuaGlue
