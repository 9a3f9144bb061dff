/*
 * Connects the chat window's controls to the game's chat state, in both directions. A typed line
 * goes from EnterChat to SendChat, which filters and cuts it, then tries it as an emoticon, as a
 * command and last as talk on the current channel. Lines to display go through SetChatHistory,
 * which splits them and adds each piece to the histories chosen by the last chat type. The send
 * channel lives in CGameInfo, and sending, scrolling and tab changes read it there; controls are
 * looked up by name on each call.
 */
#include "client/script/LuaGlueChat.h"

#include "client/game/ForbiddenWord.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/ProcessChat.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/UISingleLineEditControlSupportedTag.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIWindow.h"
#include "client/world/GameWorld.h"

#include <string>

namespace
{
constexpr int32_t kChatShoutPacket = 163;
// Talk texts leave with at most this many bytes (the packet's text and its zero stay below
// the network client's limit of 2048).
constexpr size_t kChatMaxSendBytes = 2046;
// Tab keys step through channels 0 to 5; channels 3 and 5 can be selected for sending but have no
// history of their own.
constexpr int kChatChannels = 6;
constexpr int kChatScrollLines = 3;

// The position in this array is the bit number used by ChatHistoriesOfLineType, and ChatAddLine's
// local array must keep the same order. The position is not the channel number: party is channel 4
// but entry 3.
const char* const kChatHistoryNames[4] = {"chatAll", "chatLocalZone", "chatSystem", "chatParty"};

// The history of a channel (0 all, 1 zone, 2 system, 4 party); null for the others.
const char* ChatHistoryOfChannel(int channel)
{
    switch (channel)
    {
    case 0: return "chatAll";
    case 1: return "chatLocalZone";
    case 2: return "chatSystem";
    case 4: return "chatParty";
    default: return nullptr;
    }
}

// Histories that receive a line of the type, as bits of kChatHistoryNames.
int ChatHistoriesOfLineType(int type)
{
    switch (type)
    {
    case 0:
    case 3: return 1;
    case 1: return 1 | 2;
    case 2: return 1 | 4;
    case 4: return 1 | 8;
    // 15 is 1 + 2 + 4 + 8, so the line goes to all four histories. A type not listed gives 0 and
    // its line is dropped.
    case 5: return 15;
    default: return 0;
    }
}

int ChatChannel()
{
    return LuaGlueGameInfo() ? static_cast<int>(LuaGlueGameInfo()->GetChatSendType()) : 0;
}

void ChatAddLine(UIWindow* frame, const char* line)
{
    LUAGLUE_FIND(UIChatHistory, pChatAll, frame, "UIChatHistory", "chatAll");
    LUAGLUE_FIND(UIChatHistory, pChatPlaceName, frame, "UIChatHistory", "chatLocalZone");
    LUAGLUE_FIND(UIChatHistory, pChatSystem, frame, "UIChatHistory", "chatSystem");
    LUAGLUE_FIND(UIChatHistory, pChatParty, frame, "UIChatHistory", "chatParty");
    // All four histories must exist, even when the line is meant for one; otherwise it is added to
    // none.
    if (!pChatAll || !pChatPlaceName || !pChatSystem || !pChatParty || !LuaGlueGameInfo())
        return;
    UIChatHistory* histories[4] = {pChatAll, pChatPlaceName, pChatSystem, pChatParty};
    // For type 4 the mask is 1 | 8 = 9, so bits 0 and 3 pick chatAll and chatParty.
    const int mask = ChatHistoriesOfLineType(LuaGlueGameInfo()->GetLastChatType());
    for (int i = 0; i < 4; ++i)
        if (mask & (1 << i))
            histories[i]->SetText(line);
}

// Scrolls the history of the current send channel; positive values come from the up key, negative
// ones from the down key. Channels without a history ignore the keys.
void ChatScroll(UILuaObject* frame, int lines)
{
    const char* name = ChatHistoryOfChannel(ChatChannel());
    if (!name)
        return;
    LUAGLUE_FIND(UIChatHistory, pChatHistory, LuaGlueWindowOf(frame), "UIChatHistory", name);
    if (pChatHistory)
        pChatHistory->ScrollBy(lines);
}

// Talk on the current channel: the balloon, then shout, party talk or talk with its echo.
void ChatTalk(UIChatHistory* all, const std::string& text)
{
    // Used without a null check: SendChat has already returned if the game info or the "all"
    // history is missing.
    CGameInfo* info = LuaGlueGameInfo();
    if (CGameWorld::Exists())
        CGameWorld::Get()->ShowChatBalloon(info->GetPlayerId(), text.c_str(), kChatShowTime);
    const int channel = ChatChannel();
    if (channel == 1)
    {
        if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(kChatShoutPacket, reinterpret_cast<intptr_t>(text.c_str()));
        return;
    }
    if (channel == 4)
    {
        SendChatModeEvent(3, text.c_str(), 0);
        return;
    }
    // Reached by every channel except 1 and 4. The echo is written straight to the "all" history,
    // without the line-type mask; shout and party talk return earlier and add no echo here.
    const std::string echo = info->GetPlayerName() + " : " + text;
    all->SetText(echo.c_str());
    SendChatModeEvent(2, text.c_str(), 0);
}
} // namespace

namespace LuaGlue
{
void chat_Init(UILuaObject* frame)
{
    LUAGLUE_FIND(UICheckBox, pLanguageCheck, LuaGlueWindowOf(frame), "UICheckBox", "Language");
    if (pLanguageCheck)
        pLanguageCheck->SetCheck(true);
}

void EnterChat(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIChatHistory, pChatAll, window, "UIChatHistory", "chatAll");
    LUAGLUE_FIND(UIChatHistory, pChatSystem, window, "UIChatHistory", "chatSystem");
    LUAGLUE_FIND(UIChatHistory, pChatPlaceName, window, "UIChatHistory", "chatLocalZone");
    LUAGLUE_FIND(UISingleLineEditControlSupportedTag, pEdit, window, "UISingleLineEditControlSupportedTag", "line");
    if (!pChatAll || !pChatSystem || !pChatPlaceName || !pEdit)
        return;
    const std::string text = pEdit->GetText();
    if (!text.empty())
    {
        // SendChat ignores its text argument and reads the edit control again, so the control may
        // be cleared only after this call. Clearing afterwards also removes a filtered text that
        // SendChat put back.
        SendChat(frame, text.c_str());
        pEdit->SetText("");
    }
    // The focus is released for an empty line too, so pressing enter on nothing simply leaves the
    // input.
    if (UIManager::IsCreated())
        UIManager::Get()->SetFocusEdit(nullptr);
}

void SendChat(UILuaObject* frame, const char*)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIChatHistory, pChatAll, window, "UIChatHistory", "chatAll");
    LUAGLUE_FIND(UIChatHistory, pChatSystem, window, "UIChatHistory", "chatSystem");
    LUAGLUE_FIND(UIChatHistory, pChatPlaceName, window, "UIChatHistory", "chatLocalZone");
    LUAGLUE_FIND(UISingleLineEditControlSupportedTag, pEdit, window, "UISingleLineEditControlSupportedTag", "line");
    if (!pChatAll || !pChatSystem || !pChatPlaceName || !pEdit || !info)
        return;
    std::string read;
    pEdit->GetTaggedText(read);
    // The filtered text is the one processed and sent, cut on a character boundary.
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (hidden && hidden->GetLanguageKind() == 1)
    {
        std::string filtered;
        if (FilterSlang(read, filtered) && filtered != read)
        {
            pEdit->SetText(filtered.c_str());
            read = filtered;
        }
    }
    const std::string text = LuaGlueCutText(read.c_str(), kChatMaxSendBytes);
    // A lone "/" has no name to look up and skips this step. Emoticons are tried before
    // ProcessChat, so an emoticon name wins over a command spelled the same; it leaves as event 2
    // whatever the channel, without balloon or echo.
    if (text.size() > 1 && text[0] == '/')
    {
        int32_t effectId = 0;
        int32_t motionId = 0;
        if (const int32_t emoticon = info->FindEmoticon(text.c_str() + 1, effectId, motionId); emoticon != 0)
        {
            // The player shows it at once (motion and expression); the others see it from the talk.
            if (CGameWorld::Exists())
                CGameWorld::Get()->SetTalkExpression(info->GetPlayerId(), emoticon, effectId, motionId);
            SendChatModeEvent(2, text.c_str(), 0);
            return;
        }
    }
    if (ProcessChat(text.c_str(), window))
        return;
    if (text.empty())
        ClickedChatType(frame, ChatChannel());
    else if (text[0] == '/')
    {
        // A slash line that neither step above accepted gets a system text and is never sent as
        // talk.
        if (UIManager::IsCreated())
            UIManager::Get()->AddChatMessage(LuaGlueSystemText(79).c_str(), 0);
    }
    else
        ChatTalk(pChatAll, text);
}

const char* ChatText()
{
    return LuaGlueGameInfo() ? LuaGlueGameInfo()->GetLastChatMessage().c_str() : nullptr;
}

bool chat_GetChatFocus()
{
    return LuaGlueGameInfo() && LuaGlueGameInfo()->IsChatFocused();
}

void ChatFocusEvent()
{
    if (UIManager::IsCreated())
        UIManager::Get()->ProcessChatEnter();
}

void SetChatHistory(UILuaObject* frame, const char* text)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const std::string copy = text ? text : "";
    // The separator is the two characters '/' and 'n', not a newline: "a/nb" adds "a", moves start
    // to 3, and the call after the loop adds "b". Text that is empty or ends in the separator
    // therefore still adds an empty last line.
    size_t start = 0;
    for (size_t at = 0; at + 1 < copy.size(); ++at)
        if (copy[at] == '/' && copy[at + 1] == 'n')
        {
            ChatAddLine(window, copy.substr(start, at - start).c_str());
            start = at + 2;
            ++at;
        }
    ChatAddLine(window, copy.substr(start).c_str());
}

void ClickedChatType(UILuaObject* frame, int channel)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    // These are exactly the channels for which ChatHistoryOfChannel returns a name; the string
    // comparison below must not get null. For other channels the visible history and the radio
    // button stay as they are and only the send channel changes.
    if (channel == 0 || channel == 1 || channel == 2 || channel == 4)
    {
        const char* shown = ChatHistoryOfChannel(channel);
        for (const char* name : kChatHistoryNames)
        {
            LUAGLUE_FIND(UIChatHistory, pChatHistory, window, "UIChatHistory", name);
            if (!pChatHistory)
                return;
            pChatHistory->SetShow(std::string(name) == shown);
        }
        // The radio button carries the same name as its history and differs only in control type.
        // If a control is missing, the function returns before the send channel is stored.
        LUAGLUE_FIND(UIRadioButton, pChatRButton, window, "UIRadioButton", shown);
        if (!pChatRButton)
            return;
        pChatRButton->SetCheck(true);
    }
    if (LuaGlueGameInfo())
        LuaGlueGameInfo()->SetChatSendType(static_cast<uint32_t>(channel));
}

// The channel a script set may be any integer: the neighbour is counted without overflow.
void chat_UpTabKey(UILuaObject* frame)
{
    // There is no wrap-around: from channel 5 the neighbour is 6 and nothing happens, just as the
    // down key stops at 0.
    const int64_t next = int64_t(ChatChannel()) + 1;
    if (next < kChatChannels)
        ClickedChatType(frame, static_cast<int>(next));
}

void chat_DownTabKey(UILuaObject* frame)
{
    const int64_t next = int64_t(ChatChannel()) - 1;
    if (next >= 0)
        ClickedChatType(frame, static_cast<int>(next));
}

void chat_UpKey(UILuaObject* frame)
{
    ChatScroll(frame, kChatScrollLines);
}

void chat_DownKey(UILuaObject* frame)
{
    ChatScroll(frame, -kChatScrollLines);
}

void chat_CheckedLanguage(UILuaObject*, UILuaObject* checkBox)
{
    auto* check = LuaGlueObjectAs<UICheckBox>(checkBox, "chat_CheckedLanguage", "UICheckBox");
    if (check && UIHiddenEdit::Get())
        UIHiddenEdit::Get()->SetConversionMode(check->GetCheck());
}

// The reverse of chat_CheckedLanguage: here the box follows the input mode, there the mode follows
// the box.
void chat_CheckedLanguageMarker(UILuaObject* frame)
{
    LUAGLUE_FIND(UICheckBox, pLanguageCheck, LuaGlueWindowOf(frame), "UICheckBox", "Language");
    if (pLanguageCheck && UIHiddenEdit::Get())
        pLanguageCheck->SetCheck(UIHiddenEdit::Get()->IsEnglishMode());
}

void chat_AddTagText(UILuaObject* frame)
{
    LUAGLUE_FIND(UISingleLineEditControlSupportedTag, pEdit, LuaGlueWindowOf(frame),
                 "UISingleLineEditControlSupportedTag", "line");
    if (!pEdit || !LuaGlueGameInfo())
        return;
    // The link keeps the font it was picked with (the link colour), not the input's.
    const CGameInfo* info = LuaGlueGameInfo();
    pEdit->InsertTag(info->GetPendingLinkItem(), info->GetPendingLinkText(), info->GetPendingLinkFont());
}
} // namespace LuaGlue
