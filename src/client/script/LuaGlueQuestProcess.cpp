/*
 * Writes the tracked quests with their targets and progress into one marked-up text and shows it
 * in the quest process window. InitQuestProcess fills a window as it is built, while
 * SetQuestProcess closes and reopens an open one so that it is filled anew. The data is read from
 * CGameInfo each time and nothing is kept here between calls, apart from the switch that silences
 * an assertion.
 */
#include "client/script/LuaGlueQuestProcess.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIQuestProcess.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaperTiled.h"
#include "client/ui/core/UIWindow.h"

#include <atomic>
#include <string>

namespace
{
const char* const kQuestProcessSuccess = "SUCCESS";

// The text of the tracked quests; false when a tracked quest has no entry in the quest list.
bool QuestProcessText(CGameInfo* info, std::string& text)
{
    bool first = true;
    for (int32_t questId : info->GetCheckedQuests())
    {
        // A tracked id without a record is skipped before anything is written for it, so it leaves
        // no blank line.
        const SQuestInfo* record = info->GetQuestInfo(questId);
        if (!record)
            continue;
        // Every line already ends with the mark, so one more before a later quest gives an empty
        // line between quests. The mark is the two characters slash and n, not a newline.
        if (!first)
            text += "/n";
        first = false;
        text += "^#00ff00" + record->typeName + "/n";
        const SQuestState* quest = info->GetQuestState(questId);
        if (!quest)
        {
            static std::atomic<bool> ignoreAlways{false};
            if (!ignoreAlways.load(std::memory_order_relaxed) &&
                ReportAssertion("\"no questProcess\"", __LINE__, __FILE__, &ignoreAlways))
                AssertionBreak();
            // The title is already in the text by now, so the caller must drop the text on false.
            return false;
        }
        // Runs to the shorter of the two lists. A target "Wolf " with progress "3/5" gives
        // "^#ffffffWolf 3/5/n"; a finished one turns to the other colour and gets system text 30
        // in place of the progress.
        for (size_t i = 0; i < quest->targetNames.size() && i < quest->targetProgress.size(); ++i)
        {
            const std::string& state = quest->targetProgress[i];
            if (state != kQuestProcessSuccess)
                text += "^#ffffff" + quest->targetNames[i] + state + "/n";
            else
                text += "^#999999" + quest->targetNames[i] + "   " + LuaGlueSystemText(30) + "/n";
        }
    }
    return true;
}
} // namespace

namespace LuaGlue
{
void InitQuestProcess(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    LUAGLUE_FIND(UIQuestProcess, pProcessTip, window, "UIQuestProcess", "process");
    LUAGLUE_FIND(UIWallpaperTiled, pWallPaper, window, "UIWallpaperTiled", "UIWallpaperTiled");
    CGameInfo* info = LuaGlueGameInfo();
    if (!pProcessTip || !pWallPaper || !info)
        return;
    if (UIGameFrame* gameFrame = dynamic_cast<UIGameFrame*>(window))
        gameFrame->SetPickCheckByAlpha(true);
    // Done before the text is built, so the window is shown or hidden correctly even when
    // QuestProcessText gives up and the old text and size remain.
    window->SetShow(!info->GetCheckedQuests().empty());
    std::string text;
    if (!QuestProcessText(info, text))
        return;
    pProcessTip->SetText(text.c_str());
    window->SetRect(window->GetX(), window->GetY(), pWallPaper->GetWidth(), pWallPaper->GetHeight());
}

void SetQuestProcess(UILuaObject*)
{
    // A window that is not open stays closed; this function refreshes and does not open by itself.
    if (!UIManager::IsCreated() || !UIManager::Get()->IsWindowOpen(UIID_QUEST_PROCESS))
        return;
    UIManager* ui = UIManager::Get();
    UIWindow* window = ui->GetWindow(UIID_QUEST_PROCESS);
    // Read before the close, after which the window pointer is not used again.
    const int32_t x = window ? window->GetX() : 0;
    const int32_t y = window ? window->GetY() : 0;
    ui->CloseWindow(UIID_QUEST_PROCESS);
    // The window opens where it is stored or where its layout puts it: it is put back where the
    // player had it.
    if (UIWindow* reopened = ui->OpenWindow(UIID_QUEST_PROCESS, x, y))
        reopened->Move(x, y);
}
} // namespace LuaGlue
