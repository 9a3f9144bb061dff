#pragma once
// The script functions of the chat window: four histories switched by four radio buttons and
// one input line.
class UILuaObject;

namespace LuaGlue
{
void chat_Init(UILuaObject* frame);
// Sends the line's text (when there is one), empties the line and drops the keyboard focus.
void EnterChat(UILuaObject* frame);
// Processes the line's current text: an emoticon, a command, or talk on the current channel.
void SendChat(UILuaObject* frame, const char* text);
const char* ChatText();
bool chat_GetChatFocus();
void ChatFocusEvent();
// Adds the text, split at each "/n", to the histories of the last line's type.
void SetChatHistory(UILuaObject* frame, const char* text);
void ClickedChatType(UILuaObject* frame, int channel);
void chat_UpTabKey(UILuaObject* frame);
void chat_DownTabKey(UILuaObject* frame);
void chat_UpKey(UILuaObject* frame);
void chat_DownKey(UILuaObject* frame);
void chat_CheckedLanguage(UILuaObject* unused, UILuaObject* checkBox);
void chat_CheckedLanguageMarker(UILuaObject* frame);
void chat_AddTagText(UILuaObject* frame);
} // namespace LuaGlue
