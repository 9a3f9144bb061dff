#pragma once
// The script functions of the quest board (ten quests a page), the board quest's detail and
// reward windows, the quest list tree and the player's quest window with its main, sub and
// normal slots, detail pane and tracking.
#include <cstdint>

class UILuaObject;

namespace LuaGlue
{
void QuestBoardView(UILuaObject* frame, int32_t page);
int32_t QuestBoardPage();
void QuestDetailSend(UILuaObject* frame, int32_t row);
void uiBoard_ResetQuestCheckbox(UILuaObject* frame);
void QuestDetailView(UILuaObject* frame);
void QuestAddSend();
void QuestRewardView();
void uiBoardQuest_QuestBoardCheckReset();
int32_t GetMyQuestEventIndex();
void AddMyQuest(UILuaObject* frame);
void MyQuestView(UILuaObject* frame);
void MyDetailSend(UILuaObject* frame, const char* toggleName, int32_t checkIndex);
void CheckQuestProcess(int32_t questId, bool untrack);
void uiQuest_QuestSelect();
void uiQuest_QuestDelSend();
void uiQuest_QuestCur(UILuaObject* frame);
void QuestListDialogInit(UILuaObject* frame);
void QuestListItemClick(UILuaObject* frame);
void QuestListCheckBoxClick(UILuaObject* button);
} // namespace LuaGlue
