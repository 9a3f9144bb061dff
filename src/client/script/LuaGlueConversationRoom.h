#pragma once
// The script functions of the conversation-room dialog, the whisper windows (one per partner,
// named after the partner), the input dialog and the command menu's drag.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
// Fills the room dialog from the game state's room record, proposing a title when it has none.
void InitConversationRoomInfoDialog(UILuaObject* frame);
// Checks the dialog's entries into the room record, closes the dialog and asks for the room.
void ApplyConversationRoomInfo(UILuaObject* frame);
void InitConversationRoomInfo(UILuaObject* frame);
void uiWhisperChat_Init(UILuaObject* frame);
void uiWhisperChat_Exit(UILuaObject* frame);
// Whispers the line's text to the window's partner and empties the line.
void uiWhisperChat_SendChat(UILuaObject* frame);
void uiWhisperChat_Focus(UILuaObject* frame);
void ApplyInputDialog(UILuaObject* frame);
void uiCommandMenu_DragStart(int32_t command);
} // namespace LuaGlue
