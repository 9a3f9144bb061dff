#pragma once
// The script functions of the NPC talk window: the NPC's name, the talk text and below it the
// dialog choices and quest choices, and the answers sent or the quest dialog opened.
class UILuaObject;

namespace LuaGlue
{
void InitTalkDialog(UILuaObject* frame);
void MakeTalkDialog(UILuaObject* frame);
void ConfirmTalkDialog(UILuaObject* frame);
void SelectDialogAnswer(UILuaObject* button);
void SelectQuestAnswer(UILuaObject* button);
} // namespace LuaGlue
