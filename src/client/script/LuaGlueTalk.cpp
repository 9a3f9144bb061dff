/*
 * Builds the talk window from the entries CGameInfo holds and turns the player's pick into an
 * answer. MakeTalkDialog lays out text, dialog choices and quests in that order, each piece placed
 * below the height already in use, so the order of its loops is the order on screen. The buttons
 * keep their answer number and quest id as data, which the select functions read back. A dialog
 * choice is sent at once; a quest choice is sent or opens the quest window, depending on the
 * quest's state in the talk data.
 */
#include "client/script/LuaGlueTalk.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueQuestCommon.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIPixelScrollPage.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIWallpaperToggle.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWindow.h"
#include "client/world/GameWorld.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace
{
constexpr int32_t kTalkConfirmPacket = 355;
constexpr int32_t kTalkAnswerPacket = 357;
constexpr int32_t kTalkEventAcceptUi = 64;
constexpr int32_t kTalkEventInfoUi = 65;

UIManager* TalkUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// A decimal number of the server's talk text; 0 for a text that is none, held to 32 bits.
int32_t TalkNumber(const std::string& text)
{
    errno = 0;
    // Parsing stops at the first character that is no digit: "12abc" gives 12 and "abc" gives 0. A
    // number too long even for 64 bits comes back as the largest or smallest long long and is
    // caught by the limits below.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// The name in what is used only to report a control that was not found; the caller still gets null
// and has to test for it.
template <typename T = UIWindow>
T* TalkFind(UIWindow* window, const char* className, const char* name, const char* what)
{
    T* control = LuaGlueFindControl<T>(window, className, name);
    LuaGlueQuestFound(control, what);
    return control;
}

// Shown, then moved below what the page shows (measured with the control shown).
void TalkPlaceBelow(UIPixelScrollPage* page, UIWindow* control)
{
    control->SetShow(true);
    control->Move(control->GetX(), page->GetContentHeight());
}

void TalkClose()
{
    if (UIManager* ui = TalkUi())
    {
        ui->PlaySound(0);
        ui->CloseWindow(UIID_TALK);
    }
}

void TalkSendAnswer(int32_t answer)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kTalkAnswerPacket, answer);
}

// What the placing helpers share during one MakeTalkDialog call. The pointers are borrowed, and
// MakeTalkDialog makes sure all three are set before it calls a helper.
struct STalkBuild
{
    UIPixelScrollPage* page = nullptr;
    UIWindow* confirm = nullptr;
    CGameInfo* info = nullptr;
};

void TalkDialogChoice(STalkBuild& build, UIImageRadioButton* origin, const STalkEntry& entry, size_t n)
{
    // The first choice prepares the section: it shows the separator, hides the confirm box,
    // because the player now answers by choosing, and stores its own number as the preset quest
    // dialog choice.
    if (n == 0)
    {
        UIWindow* pSeparator = TalkFind(build.page, "UIWallpaper", "DialogSeparator", "pSeparator");
        if (!pSeparator)
            return;
        pSeparator->SetShow(true);
        pSeparator->Move(pSeparator->GetX(), build.page->GetContentHeight());
        build.confirm->SetShow(false);
        if (!entry.parts.empty())
            build.info->SetQuestDialogChoice(TalkNumber(entry.parts[0]));
    }
    auto* button = dynamic_cast<UIImageRadioButton*>(LuaGlueQuestTemplateCopy(build.page, origin, n));
    if (!button || entry.parts.empty())
        return;
    TalkPlaceBelow(build.page, button);
    UIStaticText* pAnswerText =
        TalkFind<UIStaticText>(button, "UIStaticTextOptional", "DialogChoiceText", "pAnswerText");
    // The first part is the answer number, the second the label. An entry without a label still
    // gets a button, with empty text.
    if (pAnswerText)
        pAnswerText->SetText(entry.parts.size() > 1 ? entry.parts[1].c_str() : "");
    button->SetData(TalkNumber(entry.parts[0]));
    button->SetToggle(false);
}

// A quest item the server sent: quest id, state and answer index; false (reported once) when it
// is too short or names a quest the table lacks.
bool TalkQuestItemUsable(const STalkEntry& entry, const CGameInfo& info)
{
    std::string line;
    // The size is tested first because the record lookup reads parts[0]. TalkQuestChoice relies on
    // both tests.
    if (entry.parts.size() < 3)
        line = "Invalidate [[quest]] tag. not enough subdata.";
    else if (!info.FindQuestInfo(TalkNumber(entry.parts[0])))
        line = "talk: [[quest]] tag names quest " + std::to_string(TalkNumber(entry.parts[0])) + " without record";
    if (line.empty())
        return true;
    LuaGlueReportOnce(line, line.c_str());
    return false;
}

// Expects an entry that TalkQuestItemUsable has accepted: it reads parts[0] to parts[2] and uses
// the quest record without testing them again.
void TalkQuestChoice(STalkBuild& build, UIImageRadioButton* origin, const STalkEntry& entry, size_t n)
{
    if (n == 0)
    {
        UIWindow* pSeparator = TalkFind(build.page, "UIWallpaper", "QuestSeparator", "pSeparator");
        if (!pSeparator)
            return;
        TalkPlaceBelow(build.page, pSeparator);
        build.confirm->SetShow(false);
    }
    auto* button = dynamic_cast<UIImageRadioButton*>(LuaGlueQuestTemplateCopy(build.page, origin, n));
    if (!button)
        return;
    TalkPlaceBelow(build.page, button);
    button->SetToggle(false);
    const int32_t questId = TalkNumber(entry.parts[0]);
    const SQuestInfo* quest = build.info->FindQuestInfo(questId);
    // The quest id goes into the second data value and the answer number into the first;
    // SelectQuestAnswer reads them the same way round.
    button->SetData2(questId);
    button->SetData(TalkNumber(entry.parts[2]));
    UIWindow* pProgress = TalkFind(button, "UIWallpaperToggle", "ProgressingMarker", "pProgress");
    UIWallpaperToggle* pWallPaper =
        TalkFind<UIWallpaperToggle>(button, "UIWallpaperToggle", "CompleteMarker", "pWallPaper");
    UIStaticText* pLevelText = TalkFind<UIStaticText>(button, "UIStaticTextOptional", "QuestLevel", "pLevelText");
    UIStaticText* pTitleText = TalkFind<UIStaticText>(button, "UIStaticTextOptional", "QuestChoiceText", "pTitleText");
    if (!pProgress || !pWallPaper || !pLevelText || !pTitleText)
        return;
    pProgress->SetShow(false);
    pWallPaper->SetWallpaperMode(TalkNumber(entry.parts[1]) == 0);
    LuaGlueQuestColour(questId, pLevelText);
    LuaGlueQuestColour(questId, pTitleText);
    pLevelText->SetText(std::to_string(quest->lv).c_str());
    pTitleText->SetText(quest->typeName.c_str());
}

// The state of the quest's talk item (the last one of the quest), -1 without one.
int32_t TalkQuestState(CGameInfo& info, int32_t questId)
{
    // Later entries overwrite earlier ones. The -1 left without a match fits no case in
    // SelectQuestAnswer, so such a quest does nothing.
    int32_t state = -1;
    for (const STalkEntry& entry : info.GetTalkData())
        if (entry.kind == STalkEntry::KIND_QUEST && entry.parts.size() >= 2 && TalkNumber(entry.parts[0]) == questId)
            state = TalkNumber(entry.parts[1]);
    return state;
}

void TalkOpenQuestDialog(CGameInfo& info, int32_t questId, const std::string& text, int32_t eventId)
{
    // The text is stored before the window is shown and told of the event, so it is in place when
    // the window reacts.
    info.SetQuestDialogText(questId, text.c_str());
    if (UIManager* ui = TalkUi())
    {
        ui->ShowWindow(UIID_QUEST_SELECT, true);
        ui->SendEvent(UIID_QUEST_SELECT, eventId);
    }
}

void TalkOfferedQuest(CGameInfo& info, int32_t questId, int32_t answer)
{
    const SQuestInfo* quest = info.FindQuestInfo(questId);
    if (!quest)
        return;
    int32_t level = 0;
    std::string text;
    if (quest->relativeJob == 1)
    {
        level = info.GetPcStatus()->lifeLevel;
        text = LuaGlueSystemText(138);
    }
    else if (quest->relativeJob == 2)
    {
        level = info.GetPcStatus()->combatLevel;
        text = LuaGlueSystemText(139);
    }
    // A quest may be up to three levels above the player: at level 10 a quest of level 13 is
    // offered, one of level 14 is refused. The sum is made in 64 bits and cannot overflow.
    if (static_cast<int64_t>(level) + 3 < quest->lv)
    {
        if (!text.empty())
            if (UIManager* ui = TalkUi())
                ui->ShowMessageBox(-1, -1, text.c_str(), 0);
        return;
    }
    // No answer goes to the server here. It is stored for the quest window, which opens with the
    // quest's description.
    info.SetQuestDialogChoice(answer);
    TalkOpenQuestDialog(info, questId, quest->desc, kTalkEventAcceptUi);
}
} // namespace

namespace LuaGlue
{
void InitTalkDialog(UILuaObject* frame)
{
    LuaGlueWindowOf(frame);
}

// Looks up every control it needs before it changes the first one, so with one missing the window
// stays as it was.
void MakeTalkDialog(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    STalkBuild build;
    build.info = LuaGlueGameInfo();
    if (!window || !build.info)
        return;
    UIWindow* pTitleBar = TalkFind(window, "UIWallpaper", "ObjectName", "pTitleBar");
    build.confirm = TalkFind(window, "UIWallpaper", "confirmWP", "pConfirm");
    build.page = TalkFind<UIPixelScrollPage>(window, "UIPixelScrollPage", "MainView", "pPage");
    if (!pTitleBar || !build.confirm || !build.page)
        return;
    UIStaticText* pObjectName = TalkFind<UIStaticText>(pTitleBar, "UIStaticTextOptional", "NPCName", "pObjectName");
    UIWindow* pTextControl =
        TalkFind(build.page, "UIStaticTextMultilineOptionalDynamicSize", "dialogText", "pTextControl");
    UIImageRadioButton* dialogOrigin =
        TalkFind<UIImageRadioButton>(build.page, "UIImageRadioButton", "DialogChoice", "pOriginRadio");
    UIImageRadioButton* questOrigin =
        TalkFind<UIImageRadioButton>(build.page, "UIImageRadioButton", "QuestChoice", "pOriginRadio");
    if (!pObjectName || !pTextControl || !dialogOrigin || !questOrigin)
        return;
    // Shown by default and hidden again by the first dialog choice or quest, so it remains for a
    // talk that offers nothing to choose.
    build.confirm->SetShow(true);
    const uint64_t npc = static_cast<uint64_t>(build.info->GetTalkTarget());
    pObjectName->SetText(CGameWorld::Exists() ? CGameWorld::Get()->GetCharacterName(npc).c_str() : "");
    // Removes what the previous talk left on the page. Each piece is shown again as it is placed.
    build.page->HideAll();
    // A copy of the entries, so the calls on the game info during the build cannot disturb the
    // loops.
    const std::vector<STalkEntry> talk = build.info->GetTalkData();
    for (const STalkEntry& entry : talk)
    {
        if (entry.kind != STalkEntry::KIND_TEXT)
            continue;
        pTextControl->SetShow(true);
        if (!entry.parts.empty())
            if (auto* text = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(pTextControl))
                text->SetText(entry.parts[0].c_str());
    }
    // Choices and quests have separate counters, so each section starts at 0 and places its own
    // separator.
    size_t choices = 0;
    for (const STalkEntry& entry : talk)
        if (entry.kind == STalkEntry::KIND_DIALOG_CHOICE)
            TalkDialogChoice(build, dialogOrigin, entry, choices++);
    size_t quests = 0;
    for (const STalkEntry& entry : talk)
    {
        if (entry.kind != STalkEntry::KIND_QUEST)
            continue;
        // Quests in state 2 get no button. They are passed over before the usability test, so they
        // are not reported either.
        if (entry.parts.size() >= 2 && TalkNumber(entry.parts[1]) == 2)
            continue;
        if (TalkQuestItemUsable(entry, *build.info))
            TalkQuestChoice(build, questOrigin, entry, quests++);
    }
    // Has to come last, once every piece is in place and the page has its full height.
    build.page->UpdateScrollRange();
}

// One button for three situations, tested in this order: a visible confirm box sends the plain
// confirmation, otherwise a visible dialog choice is answered, otherwise a visible quest choice.
void ConfirmTalkDialog(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window)
        return;
    UIWindow* pConfirm = TalkFind(window, "UIWallpaper", "confirmWP", "pConfirm");
    UIWindow* pPage = TalkFind(window, "UIPixelScrollPage", "MainView", "pPage");
    if (!pConfirm || !pPage)
        return;
    UIWindow* dialog = LuaGlueFindWindow(pPage, "UIImageRadioButton", "DialogChoice");
    UIWindow* quest = LuaGlueFindWindow(pPage, "UIImageRadioButton", "QuestChoice");
    if (pConfirm->IsShowed())
    {
        if (CNetworkMgr::Exists())
            CNetworkMgr::Get()->SendPacket(kTalkConfirmPacket);
    }
    else if (dialog && dialog->IsShowed())
        SelectDialogAnswer(dialog->GetLuaObject());
    else if (quest && quest->IsShowed())
        SelectQuestAnswer(quest->GetLuaObject());
    TalkClose();
}

void SelectDialogAnswer(UILuaObject* button)
{
    UIImageRadioButton* pRadio =
        LuaGlueObjectAs<UIImageRadioButton>(button, "SelectDialogAnswer", "UIImageRadioButton");
    if (!pRadio)
        return;
    TalkSendAnswer(pRadio->GetData());
    TalkClose();
}

// The state is looked up again in the talk data, since the button holds only the answer and the
// quest id. State 1 sends the answer, state 0 offers the quest, state 2 shows the text of the
// current subject, and other states do nothing.
void SelectQuestAnswer(UILuaObject* button)
{
    UIImageRadioButton* pRadio = LuaGlueObjectAs<UIImageRadioButton>(button, "SelectQuestAnswer", "UIImageRadioButton");
    CGameInfo* info = LuaGlueGameInfo();
    if (!pRadio || !info)
        return;
    const int32_t answer = pRadio->GetData();
    const int32_t questId = pRadio->GetData2();
    switch (TalkQuestState(*info, questId))
    {
    case 1: TalkSendAnswer(answer); break;
    case 2: {
        const SQuestInfo* quest = info->FindQuestInfo(questId);
        const SQuestState* state = quest ? info->GetQuestState(questId) : nullptr;
        // The subject is used as an index: with three subjects 0 to 2 are accepted. A value
        // outside leaves before the quest dialog's fields are touched.
        if (!state || state->subject < 0 || size_t(state->subject) >= quest->subject.size())
            return;
        info->SetQuestDialogInfoMode(0);
        TalkOpenQuestDialog(*info, questId, quest->subject[size_t(state->subject)].draft, kTalkEventInfoUi);
        break;
    }
    case 0: TalkOfferedQuest(*info, questId, answer); break;
    default: break;
    }
}
} // namespace LuaGlue
