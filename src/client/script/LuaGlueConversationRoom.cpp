/*
 * Connects the script functions of the room dialog, the whisper windows and the command menu to
 * the game state, the UI and the network. The room record held by CGameInfo is the shared state:
 * initialising the dialog copies it into the controls, and applying the dialog writes the controls
 * back into it and then builds the packet from that record. A whisper window keeps nothing here,
 * because its own window name is the partner's name, both for the label and for the packet.
 * Controls are looked up by name on each call, and a missing one usually ends the call early.
 */
#include "client/script/LuaGlueConversationRoom.h"

#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/ScriptFunctions.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UIComboBoxButton.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWindow.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t kRoomOpenPacket = 1001;
constexpr int32_t kRoomWhisperPacket = 162;
constexpr int32_t kRoomLifeJob = 101;
// Counted in bytes, not characters, so a title in a multi-byte encoding reaches the limit with
// fewer than 40 characters.
constexpr size_t kRoomTitleBytes = 40;
// The password travels in a field of 7 bytes and its zero.
constexpr size_t kRoomPasswordBytes = SChatRoomInfo::MAX_PASSWORD_LEN;
constexpr size_t kRoomWhisperTextBytes = 2046;
constexpr size_t kRoomWhisperNameBytes = 24;

bool RoomOfLifeJob()
{
    return LuaGlueGameInfo()->GetLifeJob() == kRoomLifeJob;
}

// The kind's name: system message 56 for a player of life job 101, else 55.
std::string RoomKindText()
{
    return LuaGlueSystemText(RoomOfLifeJob() ? 56 : 55);
}

void RoomSelect(UIComboBoxButton* combo, int32_t index)
{
    // An empty list is left alone: its upper bound would be -1, below the lower bound 0, which
    // std::clamp does not allow. With 5 items, an index of 9 selects item 4 and an index of -1
    // selects item 0.
    if (combo->GetItemCount() > 0)
        combo->SetCurSel(std::clamp(index, 0, combo->GetItemCount() - 1));
}
} // namespace

namespace LuaGlue
{
void InitConversationRoomInfoDialog(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIStaticText, pRoomTypeName, window, "UIStaticText", "dialogName");
    if (!pRoomTypeName)
        return;
    LUAGLUE_FIND(UISingleLineEditControl, pRoomName, window, "UISingleLineEditControl", "roomTitle");
    if (!pRoomName || !LuaGlueGameInfo())
        return;
    CGameInfo* info = LuaGlueGameInfo();
    const SConversationRoom& room = info->GetConversationRoom();
    const std::string kind = RoomKindText();
    // ApplyConversationRoomInfo reads this text back as the room's kind name and sends it as the
    // request's title, so a change here also changes what is sent.
    pRoomTypeName->SetText((kind + " " + LuaGlueSystemText(54)).c_str());
    const std::string title = room.title.empty() ? "[" + kind + "] " + info->GetPlayerName() : room.title;
    pRoomName->SetText(title.c_str());
    pRoomName->SelectAll();
    // A limit of 0 leaves the combo's own selection. Otherwise item 0 stands for 2 members, so a
    // limit of 5 selects item 3; applying the dialog adds the 2 again.
    if (room.memberLimit != 0)
    {
        LUAGLUE_FIND(UIComboBoxButton, pCombo, window, "UIComboBoxButton", "totalEntrance");
        if (!pCombo)
            return;
        RoomSelect(pCombo, room.memberLimit - 2);
    }
    // Only a room that is not public touches these two controls; item 1 of the combo is the choice
    // that goes with a password.
    if (room.publicFlag == 0)
    {
        LUAGLUE_FIND(UIComboBoxButton, pCombo, window, "UIComboBoxButton", "isPublic");
        if (!pCombo)
            return;
        RoomSelect(pCombo, 1);
        // The password shows in its own field only.
        auto* pPasswordEdit =
            LuaGlueFindControl<UISingleLineEditControl>(window, "UISingleLineEditControl", "roomPassword");
        KASSERT_AS(pPasswordEdit, "pRoomName");
        if (pPasswordEdit)
            pPasswordEdit->SetText(room.password.c_str());
    }
}

void ApplyConversationRoomInfo(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIStaticText, pRoomTypeName, window, "UIStaticText", "dialogName");
    LUAGLUE_FIND(UIComboBoxButton, pCombo, window, "UIComboBoxButton", "totalEntrance");
    if (!pRoomTypeName || !pCombo || !LuaGlueGameInfo())
        return;
    LUAGLUE_FIND(UISingleLineEditControl, pEdit, window, "UISingleLineEditControl", "roomTitle");
    if (!pEdit)
        return;
    UISingleLineEditControl* pTitle = pEdit;
    UISingleLineEditControl* pPassword = nullptr;
    {
        pPassword = LuaGlueFindControl<UISingleLineEditControl>(window, "UISingleLineEditControl", "roomPassword");
        KASSERT_AS(pPassword, "pEdit");
    }
    if (!pPassword)
        return;
    CGameInfo* info = LuaGlueGameInfo();
    SConversationRoom& room = info->GetConversationRoom();
    // The record is filled while the checks run, so a refusal further down keeps the fields
    // written before it.
    room.kindName = pRoomTypeName->GetText();
    room.memberLimit = pCombo->GetCurSel() + 2;
    const std::string title = pTitle->GetText();
    // An empty title becomes the player's name. It also passes the length check, and the later
    // test for a non-empty title keeps it from overwriting that name.
    if (title.empty())
        room.title = info->GetPlayerName();
    // A title of 40 bytes passes; one of 41 shows message 57 and returns with the dialog still
    // open and nothing sent.
    if (title.size() > kRoomTitleBytes)
    {
        if (UIManager::IsCreated())
            UIManager::Get()->ShowMessageBoxById(-1, -1, 57, 0);
        return;
    }
    if (!title.empty())
        room.title = title;
    const std::string password = pPassword->GetText();
    if (password.size() > kRoomPasswordBytes)
    {
        if (UIManager::IsCreated())
            UIManager::Get()->ShowMessageBoxById(-1, -1, 58, 0);
        return;
    }
    room.password = password;
    // The password alone decides whether the room is public; the isPublic combo is not read here.
    room.publicFlag = password.empty() ? 1 : 0;
    // Gives 1 without and 2 with a password, and 2 more for life job 101: such a player with a
    // password gets 4.
    room.kind = (password.empty() ? 1 : 2) + (RoomOfLifeJob() ? 2 : 0);
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_CONVERSATION_ROOM_INFO_DIALOG);
    // The request names the room by its kind name.
    SChatRoomInfo request;
    // The packet carries the address of this local, which is valid only until the function
    // returns. The password needs no cut, since the check above has already held it to the field's
    // length.
    request.kind = static_cast<uint8_t>(room.kind);
    request.title = LuaGlueCutText(room.kindName.c_str(), SChatRoomInfo::MAX_TITLE_LEN);
    request.password = room.password;
    request.memberLimit = static_cast<uint8_t>(std::clamp(room.memberLimit, 0, 255));
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kRoomOpenPacket, reinterpret_cast<intptr_t>(&request));
}

void InitConversationRoomInfo(UILuaObject*)
{}

void uiWhisperChat_Init(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIStaticText, pCharNameStatic, window, "UIStaticText", "SendName");
    if (pCharNameStatic)
        pCharNameStatic->SetText((std::string("To: ") + window->GetName()).c_str());
}

void uiWhisperChat_Exit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (window && UIManager::IsCreated())
        UIManager::Get()->DeleteWindow(window);
}

void uiWhisperChat_SendChat(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UISingleLineEditControl, pEdit, window, "UISingleLineEditControl", "line");
    LUAGLUE_FIND(UIChatHistory, pChatHistory, window, "UIChatHistory", "Chat_Box");
    CGameInfo* info = LuaGlueGameInfo();
    if (!pEdit || !pChatHistory || !info)
        return;
    const char* chat = pEdit->GetText();
    KASSERT(chat);
    // An empty line sends nothing and gives up the edit focus instead.
    if (!chat || !*chat)
    {
        if (UIManager::IsCreated())
            UIManager::Get()->SetFocusEdit(nullptr);
        return;
    }
    const std::string text = LuaGlueCutText(chat, kRoomWhisperTextBytes);
    const std::string partner = LuaGlueCutText(window->GetName(), kRoomWhisperNameBytes);
    // A whisper to oneself shows message 82 and sends nothing, but the line is still emptied
    // below. The comparison uses the partner's name after the cut to 24 bytes.
    if (partner != info->GetPlayerName())
    {
        // The sender sees the whisper twice, in this window and as a line in the main chat. Both
        // are written locally before the packet goes out, without waiting for a reply.
        const std::string own = LuaGlueFillText(LuaGlueSystemText(99).c_str(), {info->GetPlayerName(), text});
        pChatHistory->SetText(own.c_str());
        const std::string line =
            LuaGlueFillText(LuaGlueSystemText(86).c_str(), {EscapeFlexText(partner.c_str()), text});
        if (UIManager::IsCreated())
            UIManager::Get()->AddChatMessage(line.c_str(), 0);
        if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(kRoomWhisperPacket, reinterpret_cast<intptr_t>(text.c_str()),
                                           reinterpret_cast<intptr_t>(partner.c_str()));
    }
    else
    {
        info->ShowMessage(LuaGlueSystemText(82).c_str());
    }
    pEdit->SetText("");
}

void uiWhisperChat_Focus(UILuaObject*)
{
    SetEditorAttribute(false, false, false, false, false);
}

void ApplyInputDialog(UILuaObject*)
{}

void uiCommandMenu_DragStart(int32_t command)
{
    // Negative numbers start no drag. A valid command number travels as the drag's type id, with
    // the kind marking it as a command.
    if (command < 0 || !UIManager::IsCreated())
        return;
    SDragInfo drag;
    drag.m_bDrag = true;
    drag.kind = UIDRAG_COMMAND_MENU;
    drag.typeId = command;
    UIManager::Get()->StartDrag(&drag);
}
} // namespace LuaGlue
