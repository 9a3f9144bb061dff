#pragma once
// The script functions of the quest dialog: one quest with its text and rewards laid out top to
// bottom in a scroll page, in complete, accept or information mode, and the buttons that send
// the completion with the chosen reward or the acceptance.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void MakeUIQuestCompleteDialog(UILuaObject* frame);
void MakeUIQusetAcceptDialog(UILuaObject* frame);
void MakeUIQusetInfoDialog(UILuaObject* frame);
void RewardSlotMoved(UILuaObject* item);
void RewardSlotClick(UILuaObject* frame, UILuaObject* slot);
void QuestCompleteClick();
void QuestAcceptClick();
void QuestCancelClick();
void QuestUIPressEnterKey();
// The dialog's mode: 0 complete, 1 accept, 2 information (set by the builders).
int32_t QuestDialogModeValue();
} // namespace LuaGlue
