#pragma once
// The script functions of the quest process window: the tracked quests with their conditions
// and progress, rebuilt in place when the tracking changes.
class UILuaObject;

namespace LuaGlue
{
// Builds the text of the tracked quests and sizes the frame to its background.
void InitQuestProcess(UILuaObject* frame);
// Opens the open window again at its place, so that it builds anew.
void SetQuestProcess(UILuaObject* frame);
} // namespace LuaGlue
