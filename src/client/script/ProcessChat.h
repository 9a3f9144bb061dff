#pragma once
// The chat line's commands: "/" words for whispers, shouts, party and guild talk, notices,
// mail, emote and balloon lines, party creation, guild invitation and escape.
#include <cstdint>

class UIWindow;

// The commands by number.
enum EChatCommand : int32_t
{
    CHAT_COMMAND_NONE = 0,
    CHAT_COMMAND_WHISPER = 1,
    CHAT_COMMAND_NOTICE = 2,
    CHAT_COMMAND_EMOTE = 3,
    CHAT_COMMAND_BALLOON = 4,
    CHAT_COMMAND_SHOUT = 5,
    CHAT_COMMAND_MAIL = 6,
    CHAT_COMMAND_PARTY = 7,
    CHAT_COMMAND_GUILD_INVITE = 8,
    CHAT_COMMAND_GUILD = 9,
    CHAT_COMMAND_PARTY_MAKE = 10,
    CHAT_COMMAND_ESCAPE = 11,
};

// The numbers are the chat command types of GetChatCommandType (client/objects/ChatCommand.h),
// which looks the first token up.
// Runs the line when its first token is a command word: true then, also when the command
// lacks its arguments. An ordinary line prints "unknown console command!! - <word>" to the
// console and gives false.
bool ProcessChat(const char* text, UIWindow* chatWindow);

// The talk pair sent with talk: the kind (0 talk, 1 emote line, 2 balloon line) and the time
// the text shows, in milliseconds.
constexpr int32_t kChatShowTime = 2400;
// The mode events that send talk (157), party talk (158) and guild talk (159).
void SendChatModeEvent(int32_t code, const char* text, int32_t kind);
