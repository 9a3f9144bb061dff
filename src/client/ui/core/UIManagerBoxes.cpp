// The interface manager's transient windows: message-box chains and the default answers of
// unowned boxes, the pop-up menu with its owner and default entry actions, the sub-menu, the
// combo-box drop-down and the input dialog.
#include "client/ui/core/UIManager.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/EntityMessages.h"
#include "client/ui/UIComboBoxListEx.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIComboBoxList.h"
#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIMessageBox.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UISurface.h"
#include "client/ui/core/UIWindow.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"

#include <cmath>
#include <string>

namespace
{
// A box of the chain opens this far right and down of the one before it, unless it would
// pass the screen's right or bottom margin.
constexpr int kUIBoxesChainOffset = 20;
// The test uses the requested corner, not the real size of the box: on a 1024 by 768 screen the
// offset is dropped once x exceeds 599 or y exceeds 601.
constexpr int kUIBoxesRightMargin = 425;
constexpr int kUIBoxesBottomMargin = 167;

// The sub-menu's message carrying its point and menu set.
constexpr int32_t kUIBoxesSubmenuOpen = 60;

// The data argument carries either a plain number or a pointer cast to an integer, depending on
// the packet. With no network manager the request is dropped silently.
void UIBoxesSend(int type, intptr_t data = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data);
}

void UIBoxesQuit()
{
    if (CGameApp* app = CGameApp::Get())
        app->Close();
}

// Null before the game state exists, so callers test the result before they use it.
CGameInfo* UIBoxesGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// The party window's selected member, or null.
SPartyMemberInfo* UIBoxesSelectedPartyMember()
{
    CGameInfo* info = UIBoxesGameInfo();
    return info ? info->GetPartyMember(info->GetSelectedPartyMemberIndex()) : nullptr;
}

// The character name of the game state's current target; empty when there is none.
std::string UIBoxesTargetName()
{
    CGameInfo* info = UIBoxesGameInfo();
    if (!info || !CGameWorld::Exists())
        return std::string();
    return CGameWorld::Get()->GetCharacterName(static_cast<uint64_t>(info->GetTargetId()));
}
} // namespace

// ---- Message boxes ----

UIMessageBox* UIManager::CreateMessageBox(int x, int y, int style)
{
    UIMessageBox* box = new UIMessageBox;
    box->Create(x, y, style);
    // Only the pair -1, -1 asks for centring, and it has to wait until Create has given the box
    // its size.
    if (x == -1 && y == -1)
        box->Move(CenterX(box->GetWidth()), CenterY(box->GetHeight()));
    AddWindow(box);
    return box;
}

// The first box becomes the root of the chain, kept in m_pMessageBox. While it is set, later
// requests are handed to that root, which returns the window for them.
UIWindow* UIManager::ShowMessageBox(int32_t x, int32_t y, const char* text, int32_t style)
{
    if (m_bRecording)
        m_messageBoxes.emplace_back(text ? text : "");
    Record("ShowMessageBox", x, y, text, style);
    if (!m_pMessageBox)
    {
        UIMessageBox* box = CreateMessageBox(x, y, style);
        box->SetOwner(nullptr);
        box->SetText(text);
        m_pMessageBox = box;
        return box;
    }
    // Passing either margin cancels the offset on both axes. At 1024 by 768 a chained box asked
    // for at 100, 100 goes to 120, 120, while one asked for at 700, 100 stays there.
    const bool pastMargin = x > m_width - kUIBoxesRightMargin || y > m_height - kUIBoxesBottomMargin;
    const int d = pastMargin ? 0 : kUIBoxesChainOffset;
    return m_pMessageBox->ShowModalMessageBox(x + d, y + d, text, style);
}

UIWindow* UIManager::ShowMessageBoxById(int32_t x, int32_t y, int32_t textId, int32_t style)
{
    std::string text;
    UIWindow* window = ShowMessageBox(x, y, GetStringText(GetSystemTextStringId(textId), text), style);
    if (auto* box = dynamic_cast<UIMessageBox*>(window))
    {
        box->SetMessage(textId);
        // For a chained box the pair -1, -1 has normally been shifted to 19, 19 by the offset, so
        // the centring is done again here from the size of the box.
        if (x == -1 && y == -1)
            box->Move(CenterX(box->GetWidth()), CenterY(box->GetHeight()));
    }
    return window;
}

// Result 0 is the accepting answer and any other value counts as a refusal. Most ids act on
// acceptance alone, but 0 and 1 quit whatever the answer, and 10 and 11 send a packet either way.
void UIManager::OnMessageBoxReturn(UIWindow*, int messageId, int result)
{
    Record("OnMessageBoxReturn", messageId, result);
    const bool ok = result == 0;
    CGameInfo* info = UIBoxesGameInfo();
    switch (messageId)
    {
    case 0:
    case 1: UIBoxesQuit(); break;
    case 3:
        // The selection is read when the answer arrives, not when the question was asked; -1 means
        // that no character is selected.
        if (ok && info && info->GetSelectedCharacterIndex() != -1)
            UIBoxesSend(PACKET_CS_DELETE_PC, info->GetSelectedCharacterIndex());
        break;
    case 6:
        if (ok)
            UIBoxesQuit();
        break;
    case 8:
        if (ok)
            UIBoxesSend(PACKET_CS_DISBAND_PARTY);
        break;
    case 9:
        if (ok)
            UIBoxesSend(PACKET_CS_LEAVE_PARTY);
        break;
    case 10: UIBoxesSend(ok ? 905 : 912); break;
    case 11: UIBoxesSend(ok ? 956 : 963); break;
    case 12:
        if (ok)
            UIBoxesSend(PACKET_CS_LEAVE_GUILD);
        break;
    case 13:
        if (ok)
            UIBoxesSend(PACKET_CS_DISBAND_GUILD);
        break;
    case 15:
        // The member is looked up at answer time too, so nothing is sent if the selection no
        // longer yields one.
        if (ok)
            if (const SPartyMemberInfo* member = UIBoxesSelectedPartyMember())
                UIBoxesSend(PACKET_CS_BAN_PARTY_MEMBER, member->GetIndex());
        break;
    case 128:
        if (ok && info)
        {
            // The call is made for the id it writes, and its text is ignored. Starting from 0
            // means that no packet goes out when no quest is set.
            int32_t questId = 0;
            info->GetQuestDialogText(questId);
            if (questId != 0)
                UIBoxesSend(PACKET_CS_GIVE_UP_QUEST, questId);
        }
        break;
    default: break;
    }
}

// ---- Menus ----

UIMenu* UIManager::OpenMenuFor(int32_t x, int32_t y, UIWindow* owner)
{
    // OpenWindow leaves a filled slot alone and returns null, so the old menu must go first for a
    // new one to appear at the new point.
    CloseWindow(UIID_MENU);
    // The owner decides who handles the chosen entry: command 16 of HandleCommand sends it to this
    // window, or to ExecuteMenuCommand when the owner is null.
    m_pMenuOwner = owner;
    OpenWindow(UIID_MENU, x, y);
    return dynamic_cast<UIMenu*>(SlotWindow(UIID_MENU));
}

// These are the actions of a menu without an owner. Targets and members are read from the game
// state at the moment of the choice.
void UIManager::ExecuteMenuCommand(int32_t kind)
{
    Record("ExecuteMenuCommand", kind);
    CGameInfo* info = UIBoxesGameInfo();
    switch (kind)
    {
    case 1:
    case 9: UIBoxesSend(PACKET_CS_REQUEST_EXCHANGE); break;
    case 2: {
        // The packet data is a pointer to these characters, so the string is held in a local that
        // outlives the send.
        const std::string name = UIBoxesTargetName();
        UIBoxesSend(PACKET_CS_INVITE_PARTY, reinterpret_cast<intptr_t>(name.c_str()));
        break;
    }
    case 4: {
        // A whisper window needs a name: without one nothing opens.
        const std::string name = UIBoxesTargetName();
        const char* pcName = name.empty() ? nullptr : name.c_str();
        KASSERT(pcName);
        if (pcName)
            AddWhisperChat(400, 400, pcName, "", true);
        break;
    }
    case 10:
        if (const SPartyMemberInfo* member = UIBoxesSelectedPartyMember())
        {
            const std::string name = member->GetName();
            AddWhisperChat(400, 400, name.c_str(), "", true);
        }
        break;
    case 12:
    case 13:
        // Both kinds send the index of the selected member and differ only in the packet: 914 for
        // 12, 918 for 13.
        if (const SPartyMemberInfo* member = UIBoxesSelectedPartyMember())
            UIBoxesSend(kind == 12 ? 914 : 918, member->GetIndex());
        break;
    case 15:
        // Nothing is sent when the selected member is the guild master.
        if (info && info->GetSelectedGuildMember() != info->GetGuildInfo()->masterMemberId)
            UIBoxesSend(PACKET_CS_BAN_GUILD_MEMBER, info->GetSelectedGuildMember());
        break;
    case 17:
        if (info && CGameWorld::Exists())
        {
            // The player reads the 64-bit id through the pointer.
            const uint64_t targetId = static_cast<uint64_t>(info->GetTargetId());
            // The message carries the address of a local, so the id has to be read before this
            // call returns.
            CGameWorld::Get()->SendMessageToPlayer(ENTM_FOLLOW, reinterpret_cast<intptr_t>(&targetId), 0);
        }
        break;
    default: break;
    }
}

// The result of OpenWindow is not used, because it is null when the sub-menu is already open.
// Reading the slot covers both cases, and an open sub-menu simply receives the new point and menu
// id.
void UIManager::OpenSubmenu(int32_t x, int32_t y, int32_t menuId)
{
    // The sub-menu opens at the pointer.
    OpenWindow(UIID_SUB_MENU, 0, 0);
    // Named as the slot it reads, which the report shows.
    UIWindow* const m_pUISubmenu = SlotWindow(UIID_SUB_MENU);
    KASSERT(m_pUISubmenu);
    if (!m_pUISubmenu)
        return;
    if (menuId < 0)
    {
        // The text says that this use is no longer supported and that UIManager::CloseMenu() is to
        // be called. Negating a string literal gives false, so the assert fires each time.
        KASSERT(!" 더이상 지원하지 않음. UIManager::CloseMenu()를 부르시오 ");
        return;
    }
    // Converts screen pixels to interface units; a zoom of zero or less counts as 1, which avoids
    // dividing by zero. At zoom 2 an x of 301 becomes 150.5 and is cut to 150.
    const float zoom = g_uiZoom > 0.0f ? g_uiZoom : 1.0f;
    float point[2] = {std::trunc(static_cast<float>(x) / zoom), std::trunc(static_cast<float>(y) / zoom)};
    // The point travels as the address of a local array and is valid only during the call.
    m_pUISubmenu->SendUIMessage(nullptr, kUIBoxesSubmenuOpen, reinterpret_cast<intptr_t>(point), menuId);
}

// This closes the sub-menu only; the window in the UIID_MENU slot is left open.
void UIManager::CloseMenu()
{
    CloseWindow(UIID_SUB_MENU);
}

// ---- Combo-box lists ----

void UIManager::OpenComboBoxList(const SComboBoxListRequest& request)
{
    // There is one drop-down at a time. A request made while one is open is ignored, so the old
    // list has to be closed first.
    if (m_pComboList)
        return;
    Record("OpenComboBoxList", request.x, request.y, nullptr, request.height);
    UIComboBoxList* list = request.extended ? new UIComboBoxListEx : new UIComboBoxList;
    m_pComboList = list;
    list->Create(request.x, request.y, request.width, request.height);
    AddWindow(list);
    list->ClearItems();
    if (request.texts)
        for (const std::string& text : *request.texts)
        {
            // The highlight is chosen for the whole request: with a select image the entries use
            // it, otherwise they use the select colour.
            if (request.selectImage)
                list->AddImageItem(text.c_str(), request.decWidth, request.decHeight, request.selectImage,
                                   request.textOffsetX, request.textOffsetY);
            else
                list->AddItem(text.c_str(), request.decWidth, request.decHeight, request.selectColor,
                              request.textOffsetX, request.textOffsetY);
        }
    // The selection refers to an entry, so it is set after the list is filled, and the scroll
    // comes last because it follows the selection.
    list->SetCurSel(request.current);
    list->ScrollToCurrent();
}

void UIManager::CloseComboBoxList()
{
    if (!m_pComboList)
        return;
    Record("CloseComboBoxList", 0);
    UIWindow* list = m_pComboList;
    // The member is cleared before the deletion, so code that runs during it no longer finds a
    // list to close.
    m_pComboList = nullptr;
    DeleteWindow(list);
}

// ---- Input dialog ----

void UIManager::ShowInputDialog(int32_t x, int32_t y, int32_t, const char* text)
{
    // The dialog is opened and centred only if it is not there yet, so the given point does not
    // decide where it ends up. A dialog already open stays in place and just gets the new text.
    if (!SlotWindow(UIID_INPUT_DIALOGBOX))
        if (UIWindow* dialog = OpenWindow(UIID_INPUT_DIALOGBOX, x, y))
            dialog->Move(CenterX(dialog->GetWidth()), CenterY(dialog->GetHeight()));
    // Named as the slot it reads, which the report shows.
    UIWindow* const m_pUIInputDialogbox = SlotWindow(UIID_INPUT_DIALOGBOX);
    KASSERT(m_pUIInputDialogbox);
    if (!m_pUIInputDialogbox)
        return;
    // The control is found by type and name in the dialog. If the layout lacks it, the assert
    // fires and the dialog stays open without the new text.
    auto* pText = dynamic_cast<UIStaticText*>(m_pUIInputDialogbox->FindControl("UIStaticText", "description"));
    KASSERT(pText);
    if (pText)
        pText->SetText(text);
}
