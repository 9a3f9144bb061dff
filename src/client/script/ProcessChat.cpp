/*
 * Turns a typed chat line into an action. ProcessChat splits the line into tokens, looks the first
 * one up as a command and hands the tokens to ProcessChatRun, which sends a packet, raises a mode
 * event or shows text at once on the player's own screen. Texts travel to the network and the mode
 * as plain pointers into local strings, so a receiver has to read or copy them before it returns.
 * ProcessChat tests the game info up front, and the command functions use it without testing
 * again.
 */
#include "client/script/ProcessChat.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/ChatCommand.h"
#include "client/script/LuaGlueUtil.h"
#include "client/tables/TableUtil.h"
#include "client/ui/UIChatHistory.h"
#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int32_t kProcessChatWhisperPacket = 162;
constexpr int32_t kProcessChatNoticePacket = 9;
constexpr int32_t kProcessChatShoutPacket = 163;
constexpr int32_t kProcessChatMailPacket = 121;
constexpr int32_t kProcessChatGuildInvitePacket = 961;
constexpr int32_t kProcessChatPartyMakePacket = 901;
constexpr int32_t kProcessChatEscapePacket = 201;
// A whisper's recipient field holds 24 bytes.
constexpr size_t kProcessChatNameBytes = 24;

// Tokens from the first on, each followed by one blank.
std::string ProcessChatMessage(const UITokenizer& tokens, int first)
{
    // For the tokens "<command> Bob see you", first = 2 gives "see you " with the last blank kept.
    // A first at or past the token count gives an empty string.
    std::string message;
    for (int i = first; i < tokens.GetTokenCount(); ++i)
        message += tokens.m_tokens[static_cast<size_t>(i)] + " ";
    return message;
}

void ProcessChatSend(int32_t type, const std::string& text, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, reinterpret_cast<intptr_t>(text.c_str()), value);
}

void ProcessChatBalloon(const char* text)
{
    if (CGameWorld::Exists() && LuaGlueGameInfo())
        CGameWorld::Get()->ShowChatBalloon(LuaGlueGameInfo()->GetPlayerId(), text, kChatShowTime);
}

void ProcessChatWhisper(const UITokenizer& tokens, UIChatHistory* all)
{
    CGameInfo* info = LuaGlueGameInfo();
    // The name is cut once, before it is compared, so the test for oneself, the shown line and the
    // packet all use the same text.
    const std::string name = LuaGlueCutText(tokens.GetToken(1), kProcessChatNameBytes);
    const bool self = name == info->GetPlayerName();
    // Just the command and a name: nothing is sent. A whisper window for that name opens without a
    // first line, or system message 82 appears when the name is the player's own.
    if (tokens.GetTokenCount() == 2)
    {
        if (self)
            info->ShowSystemMessage(82);
        else if (UIManager::IsCreated())
            UIManager::Get()->AddWhisperChat(400, 400, name.c_str(), nullptr, info->GetPopupWhisperWindow() != 0);
        return;
    }
    if (self)
    {
        info->ShowMessage(LuaGlueSystemText(82).c_str());
        return;
    }
    const std::string message = ProcessChatMessage(tokens, 2);
    const std::string line = LuaGlueFillText(LuaGlueSystemText(86).c_str(), {name, message});
    all->SetText(line.c_str());
    // The history has its line by now, naming the recipient. With pop-up whispers on, the whisper
    // window gets the same message too, in text 99 and under the player's own name.
    if (info->GetPopupWhisperWindow() && UIManager::IsCreated())
    {
        const std::string own = LuaGlueFillText(LuaGlueSystemText(99).c_str(), {info->GetPlayerName(), message});
        UIManager::Get()->AddWhisperChat(400, 400, name.c_str(), own.c_str(), true);
    }
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kProcessChatWhisperPacket, reinterpret_cast<intptr_t>(message.c_str()),
                                       reinterpret_cast<intptr_t>(name.c_str()));
}

void ProcessChatRun(int32_t command, const UITokenizer& tokens, UIChatHistory* all)
{
    CGameInfo* info = LuaGlueGameInfo();
    // The count includes the command word, so a command typed alone has n = 1.
    const int n = tokens.GetTokenCount();
    // Every command below but the whisper and escape needs a word after it.
    if (command != CHAT_COMMAND_WHISPER && command != CHAT_COMMAND_ESCAPE && n < 2)
        return;
    const std::string message = ProcessChatMessage(tokens, 1);
    switch (command)
    {
    case CHAT_COMMAND_WHISPER:
        // The whisper passes the argument test above, so a lone command word is stopped here. Two
        // tokens are enough, since they open the whisper window.
        if (n >= 2)
            ProcessChatWhisper(tokens, all);
        break;
    case CHAT_COMMAND_NOTICE: ProcessChatSend(kProcessChatNoticePacket, message); break;
    case CHAT_COMMAND_EMOTE: {
        // The filled line is only for the player's own history; the event carries the bare
        // message, and kind 1 marks it as an emote.
        const std::string line = LuaGlueFillText(LuaGlueSystemText(83).c_str(), {info->GetPlayerName(), message});
        all->SetText(line.c_str());
        SendChatModeEvent(2, message.c_str(), 1);
        break;
    }
    case CHAT_COMMAND_BALLOON:
        ProcessChatBalloon(message.c_str());
        SendChatModeEvent(2, message.c_str(), 2);
        break;
    case CHAT_COMMAND_SHOUT: ProcessChatSend(kProcessChatShoutPacket, message); break;
    case CHAT_COMMAND_MAIL: {
        // Mail needs a receiver and at least one word of body: with n = 3 the body is token 2 and
        // a blank.
        if (n < 3)
            break;
        SSendPostInfo post;
        post.receiver = tokens.GetToken(1);
        post.body = ProcessChatMessage(tokens, 2);
        post.title = info->GetPlayerName();
        if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(kProcessChatMailPacket, reinterpret_cast<intptr_t>(&post));
        break;
    }
    case CHAT_COMMAND_PARTY: SendChatModeEvent(3, message.c_str(), 0); break;
    case CHAT_COMMAND_GUILD_INVITE:
        // Only a guild master's request is sent. It carries the first word after the command;
        // further words are dropped.
        if (info->GetGuildInfo()->isMaster)
            ProcessChatSend(kProcessChatGuildInvitePacket, tokens.GetToken(1));
        break;
    case CHAT_COMMAND_GUILD: SendChatModeEvent(4, message.c_str(), 0); break;
    case CHAT_COMMAND_PARTY_MAKE:
        if (info->GetGuildInfo()->isMaster)
            ProcessChatSend(kProcessChatPartyMakePacket, tokens.GetToken(1));
        break;
    case CHAT_COMMAND_ESCAPE:
        if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(kProcessChatEscapePacket);
        break;
    default: break;
    }
}
} // namespace

void SendChatModeEvent(int32_t code, const char* text, int32_t kind)
{
    // The order matters to the reader of the event: kind first, then time, so an emote gives {1,
    // 2400}. The array lives on this stack frame and is gone once OnEvent returns.
    const int32_t pair[2] = {kind, kChatShowTime};
    CGameApp* app = CGameApp::Get();
    if (app && app->GetMode())
        app->GetMode()->OnEvent(code, reinterpret_cast<intptr_t>(text), reinterpret_cast<intptr_t>(pair));
}

bool ProcessChat(const char* text, UIWindow* chatWindow)
{
    if (!text || !*text || !LuaGlueGameInfo())
        return false;
    UITokenizer tokens(text);
    if (tokens.GetTokenCount() == 0)
        return false;
    LUAGLUE_FIND(UIChatHistory, pChatAll, chatWindow, "UIChatHistory", "chatAll");
    LUAGLUE_FIND(UIChatHistory, pChatSystem, chatWindow, "UIChatHistory", "chatSystem");
    LUAGLUE_FIND(UIChatHistory, pChatPlaceName, chatWindow, "UIChatHistory", "chatLocalZone");
    LUAGLUE_FIND(UIChatHistory, pChatParty, chatWindow, "UIChatHistory", "chatParty");
    const int32_t command = GetChatCommandType(tokens.GetToken(0));
    if (command == CHAT_COMMAND_NONE)
    {
        PrintConsole("unknown console command!! - %s", tokens.GetToken(0));
        return false;
    }
    // The command was looked up before this test, so an unknown word gives false even without the
    // histories, while a known one counts as handled although it does not run.
    if (!pChatAll || !pChatSystem || !pChatPlaceName || !pChatParty)
        return true;
    ProcessChatRun(command, tokens, pChatAll);
    return true;
}
