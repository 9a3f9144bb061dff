/*
 * Fills and drives the guild window from the guild data held in CGameInfo, and sends the founding
 * and notice texts to the server. uiGuild_View is the full rebuild: outside a guild it shows the
 * founding panel, inside one it picks the basic page, refills and sorts the list, then writes the
 * summary texts. The functions for a member joining, changing or leaving touch a single row, using
 * the member id that CGameInfo recorded for that event, so the id must be stored before they run.
 * Controls are looked up by name on each call and none is kept between calls.
 */
#include "client/script/LuaGlueGuild.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIGuildListBox.h"
#include "client/ui/UIGuildListBoxItem.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIMultiLineEditControl.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWindow.h"
#include "platform/os/ByteOrder.h"

#include <string>

namespace
{
constexpr int32_t kGuildCreatePacket = 952;
constexpr int32_t kGuildNoticePacket = 968;
// Limits in bytes, not letters: at two bytes per letter, 49 bytes hold 24 whole letters.
constexpr size_t kGuildNameBytes = 49;
constexpr size_t kGuildNoticeBytes = 99;
constexpr int32_t kGuildMasterMenu = 8;
constexpr int32_t kGuildMemberMenu = 7;
constexpr int32_t kGuildDisbandMessage = 13;
constexpr int32_t kGuildLeaveMessage = 12;
// The guild packets give no member level of their own: every member is level 1.
constexpr int32_t kGuildMemberLevel = 1;

// The packet value is the address of the caller's text, so it is good only while that string
// lives. Without a network manager nothing is sent.
void GuildSendText(int type, const std::string& text)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, reinterpret_cast<intptr_t>(text.c_str()));
}

// A frame without the list raises the assertion and gives null, so callers still test the result.
UIGuildListBox* GuildList(UILuaObject* frame)
{
    UIGuildListBox* pGuildList =
        LuaGlueFindControl<UIGuildListBox>(LuaGlueWindowOf(frame), "UIGuildListBox", "GuildList");
    KASSERT(pGuildList);
    return pGuildList;
}

void GuildAppend(UIGuildListBox* list, const SGuildMember& m)
{
    // The arguments must keep the order SetMember gets in uiGuild_GuildMemberUpdata after its row
    // index, or a changed row would read differently from an added one.
    list->AddMember(m.memberId, m.connected, m.name.c_str(), 0, 0, kGuildMemberLevel, m.lifeLevel, m.combatLevel);
}

// The first row of a member id, or -1.
int GuildRowOf(const UIGuildListBox* list, int32_t memberId)
{
    // A row without a member is skipped before its key is read.
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetMember(i) && list->GetMemberKey(i) == memberId)
            return i;
    return -1;
}

// The parts whose visibility depends on the page. GuildFindPages fills them, and they may be used
// only when it returned true.
struct SGuildPages
{
    UIWallpaper* basic = nullptr;
    UIWallpaper* team = nullptr;
    UIWallpaper* establish = nullptr;
    UIImageButton* secession = nullptr;
    UIImageButton* message = nullptr;
};

// Assigns all five pointers even when some are null, and the result tells whether the set is
// complete. The names Basic_lnformation and Team_lnformation have a small L, not a capital i, at
// the start of their second word.
bool GuildFindPages(UIWindow* window, SGuildPages& p)
{
    LUAGLUE_FIND(UIWallpaper, pBasicInfo, window, "UIWallpaper", "Basic_lnformation");
    LUAGLUE_FIND(UIWallpaper, pTeamInfo, window, "UIWallpaper", "Team_lnformation");
    LUAGLUE_FIND(UIWallpaper, pEstablishInfo, window, "UIWallpaper", "Establish_Show");
    LUAGLUE_FIND(UIImageButton, pGuildSecession, window, "UIImageButton", "GuildSecession_Btn");
    LUAGLUE_FIND(UIImageButton, pGuildMessage, window, "UIImageButton", "GuildMessage_Btn");
    p = {pBasicInfo, pTeamInfo, pEstablishInfo, pGuildSecession, pGuildMessage};
    return pBasicInfo && pTeamInfo && pEstablishInfo && pGuildSecession && pGuildMessage;
}

// The basic and team pages exclude each other. The five page controls and the page's own radio
// button are found before anything changes, so a missing one leaves the window as it was.
void GuildShowPage(UILuaObject* frame, bool basic)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    SGuildPages p;
    if (!GuildFindPages(window, p) || !info)
        return;
    if (basic)
    {
        LUAGLUE_FIND(UIRadioButton, pBasicRadioButton, window, "UIRadioButton", "Tap_Basic_Btn");
        if (!pBasicRadioButton)
            return;
        pBasicRadioButton->SetCheck(true);
    }
    else
    {
        LUAGLUE_FIND(UIRadioButton, pTeamRadioButton, window, "UIRadioButton", "Tap_Team_Btn");
        if (!pTeamRadioButton)
            return;
        pTeamRadioButton->SetCheck(true);
    }
    p.basic->SetShow(basic);
    p.team->SetShow(!basic);
    p.establish->SetShow(false);
    p.secession->SetShow(true);
    // Only the guild master gets the message button, while the secession button is shown to every
    // member on both pages.
    p.message->SetShow(info->GetGuildInfo()->isMaster != 0);
}

// The sort method is a template argument, so each click function names one list method and shares
// the lookup; a frame without the list does nothing.
template <void (UIGuildListBox::*Sort)()>
void GuildSort(UILuaObject* frame)
{
    if (UIGuildListBox* list = GuildList(frame))
        (list->*Sort)();
}
} // namespace

namespace LuaGlue
{
void uiGuild_Init(UILuaObject* frame)
{
    uiGuild_View(frame);
}

void uiGuild_View(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    if (!info->GetGuildInfo()->inGuild)
    {
        uiGuild_SetEstablishCheck(frame);
        return;
    }
    uiGuild_SetBasicCheck(frame);
    UIGuildListBox* list = GuildList(frame);
    // Without the list the summary texts are not refreshed either.
    if (!list)
        return;
    // Every view lists each member once: the rows of an earlier view go first.
    list->ClearItem();
    for (const auto& entry : info->GetGuildMembers())
        GuildAppend(list, entry.second);
    // Rows are added in the order of the member container, so the sort has to follow the loop.
    list->SortByOnline();
    uiGuild_UpdataGuildInfo(frame);
}

// Writes nothing unless all eight texts and the game data are present, so the panel is not left
// half updated by a missing control.
void uiGuild_UpdataGuildInfo(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIStaticText, pGuildNameText, window, "UIStaticText", "Guild_Name");
    LUAGLUE_FIND(UIStaticText, pGuildRenownText, window, "UIStaticText", "Guild_Renown");
    LUAGLUE_FIND(UIStaticText, pGuildPointText, window, "UIStaticText", "Guild_Point");
    LUAGLUE_FIND(UIStaticText, pLoginMemberText, window, "UIStaticText", "Login_Member");
    LUAGLUE_FIND(UIStaticText, pGuildEntryText, window, "UIStaticText", "Guild_Entry");
    LUAGLUE_FIND(UIStaticText, pGuildCreation, window, "UIStaticText", "GuildCreation");
    LUAGLUE_FIND(UIStaticText, pChiefNameText, window, "UIStaticText", "Chief_Name");
    LUAGLUE_FIND(UIMultiLineEditControl, pGuildInformText, window, "UIMultiLineEditControl", "Guild_Inform_Text");
    if (!pGuildNameText || !pGuildRenownText || !pGuildPointText || !pLoginMemberText || !pGuildEntryText ||
        !pGuildCreation || !pChiefNameText || !pGuildInformText || !info)
        return;
    const SGuildInfo* guild = info->GetGuildInfo();
    pGuildNameText->SetText(guild->guildName.c_str());
    pGuildRenownText->SetText(std::to_string(guild->renown).c_str());
    pGuildPointText->SetText(std::to_string(guild->points).c_str());
    pLoginMemberText->SetText(std::to_string(guild->membersOnline).c_str());
    // The member total is the size of the member container, while the online count is a number
    // stored with the guild.
    pGuildEntryText->SetText(std::to_string(info->GetGuildMembers().size()).c_str());
    pGuildInformText->SetText(guild->notice.c_str());
    // The creation date's year, month and day (the rest of its 16 bytes is not shown).
    const uint8_t* date = guild->rights;
    // Each part is a 16-bit little-endian value at offset 0, 2 or 4: the bytes E8 07 03 00 0F 00
    // read as 2024, 3 and 15.
    pGuildCreation->SetText(
        LuaGlueFillText("%d/%d/%d", {int32_t(ReadLE16(date)), int32_t(ReadLE16(date + 2)), int32_t(ReadLE16(date + 4))})
            .c_str());
    // A master id that matches no member leaves the chief's name text unchanged.
    if (const SGuildMember* master = info->GetGuildMember(guild->masterMemberId))
        pChiefNameText->SetText(master->name.c_str());
}

void uiGuild_SetEstablishCheck(UILuaObject* frame)
{
    SGuildPages p;
    if (!GuildFindPages(LuaGlueWindowOf(frame), p))
        return;
    p.basic->SetShow(false);
    p.team->SetShow(false);
    p.establish->SetShow(true);
    p.secession->SetShow(false);
    p.message->SetShow(false);
    // Rows of a former guild would otherwise stay in the list behind the founding panel.
    if (UIGuildListBox* list = GuildList(frame))
        list->ClearItem();
}

void uiGuild_SetBasicCheck(UILuaObject* frame)
{
    GuildShowPage(frame, true);
}

void uiGuild_SetTeamCheck(UILuaObject* frame)
{
    GuildShowPage(frame, false);
}

void uiGuild_ClickedGuildMember(UILuaObject* row)
{
    auto* item = LuaGlueObjectAs<UIGuildListBoxItem>(row, "uiGuild_ClickedGuildMember", "UIGuildListBoxItem");
    CGameInfo* info = LuaGlueGameInfo();
    if (!item || !info || !UIManager::IsCreated())
        return;
    // Selected before the sub-menu opens, so the selection is in place when a menu command runs.
    info->SetSelectedGuildMember(item->GetKey());
    int x = 0;
    int y = 0;
    UIManager::Get()->GetMousePos(&x, &y);
    UIManager::Get()->OpenSubmenu(x, y, info->GetGuildInfo()->isMaster ? kGuildMasterMenu : kGuildMemberMenu);
    PrintConsole("ClickedGuildMember");
}

void uiGuild_ClickedMemberNameSort(UILuaObject* frame)
{
    GuildSort<&UIGuildListBox::SortByName>(frame);
}

void uiGuild_ClickedMemberOnLineSort(UILuaObject* frame)
{
    GuildSort<&UIGuildListBox::SortByOnline>(frame);
}

void uiGuild_ClickedMemberGradeSort(UILuaObject* frame)
{
    GuildSort<&UIGuildListBox::SortByGrade>(frame);
}

void uiGuild_ClickedMemberLvSort(UILuaObject* frame)
{
    GuildSort<&UIGuildListBox::SortByLevel>(frame);
}

void uiGuild_ClickedMemberLifeLvSort(UILuaObject* frame)
{
    GuildSort<&UIGuildListBox::SortByLifeLevel>(frame);
}

void uiGuild_ClickedMemberCombatLvSort(UILuaObject* frame)
{
    GuildSort<&UIGuildListBox::SortByCombatLevel>(frame);
}

void uiGuild_ClickedSecede(UILuaObject*)
{
    CGameInfo* info = LuaGlueGameInfo();
    if (!info || !UIManager::IsCreated())
        return;
    const bool master = info->GetGuildInfo()->isMaster != 0;
    // The box is all this opens; no packet is sent from here.
    UIManager::Get()->ShowMessageBoxById(-1, -1, master ? kGuildDisbandMessage : kGuildLeaveMessage, 1);
}

void uiGuild_GuildMemberSeceded(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIGuildListBox* list = GuildList(frame);
    if (!info || !list)
        return;
    // Works from the id alone, without looking the member up in the guild data; an id that has no
    // row changes nothing.
    const int row = GuildRowOf(list, info->GetRemovedGuildMember());
    if (row >= 0)
        list->RemoveItem(row);
}

void uiGuild_GuildMemberAdd(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIGuildListBox* list = GuildList(frame);
    if (!info || !list)
        return;
    // No sort follows, so the row stays where AddMember puts it until a sort or a full view runs.
    if (const SGuildMember* member = info->GetGuildMember(info->GetAddedGuildMember()))
        GuildAppend(list, *member);
}

void uiGuild_GuildMemberUpdata(UILuaObject* frame)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIGuildListBox* list = GuildList(frame);
    if (!info || !list)
        return;
    const SGuildMember* m = info->GetGuildMember(info->GetChangedGuildMember());
    if (!m)
        return;
    // The row is rewritten in place, so the list keeps its order even when the changed value is
    // the one it was sorted by.
    const int row = GuildRowOf(list, m->memberId);
    if (row >= 0)
        list->SetMember(row, m->memberId, m->connected, m->name.c_str(), 0, 0, kGuildMemberLevel, m->lifeLevel,
                        m->combatLevel);
}

void uiGuild_ClickedMessageFocus(UILuaObject* frame)
{
    LUAGLUE_FIND(UIMultiLineEditControl, pGuildInformText, LuaGlueWindowOf(frame), "UIMultiLineEditControl",
                 "Guild_Inform_Text");
    if (!pGuildInformText || !UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    // The focus tells the two clicks apart: without it the click starts the edit, with it the
    // click gives the focus up and sends the notice, cut with a limit of 99 bytes.
    if (ui->IsGuildBoardFocused())
    {
        ui->SetFocusEdit(nullptr);
        GuildSendText(kGuildNoticePacket, LuaGlueCutText(pGuildInformText->GetText(), kGuildNoticeBytes));
        return;
    }
    pGuildInformText->AcquireFocus();
}

void MemberInfoMend()
{}

void GuildInvite()
{}

void uiGuildMake_ClickedGuildMake(UILuaObject* frame)
{
    LUAGLUE_FIND(UISingleLineEditControl, pGuildName, LuaGlueWindowOf(frame), "UISingleLineEditControl", "guildName");
    if (!pGuildName)
        return;
    const std::string name = pGuildName->GetText();
    // An empty name sends nothing; a long one is cut with a limit of 49 bytes before it is sent.
    if (!name.empty())
        GuildSendText(kGuildCreatePacket, LuaGlueCutText(name.c_str(), kGuildNameBytes));
}
} // namespace LuaGlue
