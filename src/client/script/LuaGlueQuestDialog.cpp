/*
 * Lays out the quest dialog in its scroll page and handles its buttons. The three MakeUI functions
 * go through QuestDialogBuild, which hides the page's controls, sets the texts and then hands one
 * SQuestDialogLayout to the experience, basic and choice sections in turn, so that each starts at
 * the y the one before it left. The accept and information builders adjust buttons, mode and input
 * lock after that build. State outlives a call in two places: the mode here, which picks the
 * action of the Enter key, and the reward slot in CGameInfo, which goes from the choice section
 * through RewardSlotClick to QuestCompleteClick.
 */
#include "client/script/LuaGlueQuestDialog.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueQuestCommon.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueWindows.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIPixelScrollPage.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIFrame.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWindow.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t kQuestDialogCompletePacket = 415;
constexpr int32_t kQuestDialogAnswerPacket = 357;
constexpr int32_t kQuestDialogChooseMessage = 20;
constexpr int32_t kQuestDialogCancelMessage = 128;
// Used both ways: below a text line or section, and between slots standing side by side.
constexpr int32_t kQuestDialogGap = 3;

// Returns a reference to the one static value, so the builders assign through the call. It reads 0
// (complete) before the first build.
int32_t& QuestDialogMode()
{
    static int32_t mode = 0;
    return mode;
}

UIManager* QuestDialogUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// Changes the y alone, since the x is the layout's. Showing is part of placing because
// QuestDialogBuild has hidden the page's controls beforehand.
void QuestDialogPlace(UIWindow* control, int y)
{
    control->Move(control->GetX(), y);
    control->SetShow(true);
}

// A failed look-up is reported under the name in what, but null still comes back, so callers must
// test the result.
template <typename T = UIWindow>
T* QuestDialogFind(UIWindow* window, const char* className, const char* name, const char* what)
{
    T* control = LuaGlueFindControl<T>(window, className, name);
    LuaGlueQuestFound(control, what);
    return control;
}

// A button the window lacks is reported and skipped; the rest of the build goes on.
void QuestDialogShow(UIWindow* window, const char* name, bool show)
{
    if (UIImageButton* pImageButton = QuestDialogFind<UIImageButton>(window, "UIImageButton", name, "pImageButton"))
        pImageButton->SetShow(show);
}

// The header above the rewards: the separator at the page's content height, the title below
// it; the y below the title plus 5.
int PlaceQuestRewardHeader(UIPixelScrollPage* page)
{
    // Both controls are looked up before either is moved. If one is absent, no header is shown and
    // the rewards start at the content height itself.
    UIWindow* pDialogSeparator = QuestDialogFind(page, "UIWallpaper", "DialogSeparator", "pDialogSeparator");
    UIWindow* pBasicCompensationSeparator =
        QuestDialogFind(page, "UIWallpaper", "BasicReward", "pBasicCompensationSeparator");
    if (!pDialogSeparator || !pBasicCompensationSeparator)
        return page->GetContentHeight();
    // The separator must be moved first, because the title's position is computed from the
    // separator's new y. With a content height of 200, a separator 4 high and a title 20 high, the
    // title stands at 204 and the result is 229.
    QuestDialogPlace(pDialogSeparator, page->GetContentHeight());
    QuestDialogPlace(pBasicCompensationSeparator, pDialogSeparator->GetY() + pDialogSeparator->GetHeight());
    return pBasicCompensationSeparator->GetY() + pBasicCompensationSeparator->GetHeight() + 5;
}

// An icon and its text placed at y; the text's height, or -1 when a control is missing.
int QuestDialogLine(UIPixelScrollPage* page, const char* icon, const char* text, int64_t value, int y)
{
    // Both look-ups come before the placing, so a line is never shown with its icon but no text,
    // or the reverse.
    UIWindow* pIconEXP = QuestDialogFind(page, "UIWallpaper", icon, "pIconEXP");
    UIStaticText* pTextEXP = QuestDialogFind<UIStaticText>(page, "UIStaticTextOptional", text, "pTextEXP");
    if (!pIconEXP || !pTextEXP)
        return -1;
    QuestDialogPlace(pIconEXP, y);
    QuestDialogPlace(pTextEXP, y);
    pTextEXP->SetText(std::to_string(value).c_str());
    return pTextEXP->GetHeight();
}

// The running position handed by reference from one reward section to the next.
struct SQuestDialogLayout
{
    // The y in the page at which the next line or section goes.
    int y = 0;
    // Set once the experience section has placed the reward header, so that the basic rewards do
    // not place it a second time.
    bool header = false;
    // Height of the row of item slots, 0 while no item has been placed. It is kept apart from y
    // because the items share one row, whose height may be added just once.
    int rowHeight = 0;
};

// Leaves the layout untouched when the quest gives no experience; the header is then left to
// QuestDialogBasic.
void QuestDialogExperience(UIPixelScrollPage* page, const SQuestInfo& quest, SQuestDialogLayout& at)
{
    if (quest.rewardCombatJobEXP == 0 && quest.rewardLifeJobEXP == 0)
        return;
    at.y = PlaceQuestRewardHeader(page);
    at.header = true;
    const struct
    {
        int32_t value;
        const char* icon;
        const char* text;
    } lines[] = {{quest.rewardLifeJobEXP, "IconLifeEXP", "TextLifeEXP"},
                 {quest.rewardCombatJobEXP, "IconCombatEXP", "TextCombatEXP"}};
    // Life comes above combat, and a zero value takes no space. From y 229 with texts 16 high,
    // life stands at 229, combat at 248, and y ends at 267.
    for (const auto& line : lines)
    {
        if (line.value == 0)
            continue;
        const int height = QuestDialogLine(page, line.icon, line.text, line.value, at.y);
        // Stops at a line that cannot be placed; y stays below the last line that was.
        if (height < 0)
            return;
        at.y += height + kQuestDialogGap;
    }
}

void QuestDialogMoney(UIPixelScrollPage* page, int32_t count, SQuestDialogLayout& at)
{
    // The count splits into thousands and the rest: 12345 gives 12 peder and 345 rant, 12000 gives
    // 12 peder and no rant line. A count of zero or less shows neither and leaves y alone.
    const int64_t peder = count / 1000;
    const int64_t rant = count % 1000;
    int extra = 0;
    if (peder > 0)
    {
        UIWindow* pWallpaper = QuestDialogFind(page, "UIWallpaper", "IconPeder", "pWallpaper");
        const int height = QuestDialogLine(page, "IconPeder", "valuePeder", peder, at.y);
        if (!pWallpaper || height < 0)
            return;
        extra = pWallpaper->GetHeight() + 1;
    }
    // Both parts are placed at the same y, so they share a row. That is why extra is assigned and
    // not summed, and why y moves once, after both.
    if (rant > 0)
    {
        UIWindow* pWallpaper = QuestDialogFind(page, "UIWallpaper", "IconRant", "pWallpaper");
        const int height = QuestDialogLine(page, "IconRant", "valueRant", rant, at.y);
        if (!pWallpaper || height < 0)
            return;
        extra = pWallpaper->GetHeight() + 1;
    }
    at.y += extra;
}

void QuestDialogSetItem(UIWindow* slot, const SItemData& record)
{
    UIItem* pItem = QuestDialogFind<UIItem>(slot, "UIItem", "RewardItem", "pItem");
    if (!pItem)
        return;
    pItem->SetItem(&record);
    // An item the player cannot use is disabled, and disabled items are the ones RewardSlotMoved
    // computes a gauge for.
    pItem->SetEnable(LuaGlueQuestCanUse(record.typeId));
}

// An item reward into the first hidden slot "BasicReward_Slot_<n>", right of the shown ones.
void QuestDialogItem(UIPixelScrollPage* page, const SQuestReward& reward, SQuestDialogLayout& at)
{
    // Slot 0 gives the row's left edge and its height, even when the item ends up in a later slot.
    UIWindow* first = LuaGlueFindWindow(page, "UIWallpaper", "BasicReward_Slot_0");
    if (!LuaGlueQuestFound(first, "pItemSlot"))
        return;
    int x = first->GetX();
    // A shown slot counts as taken, which works because the build hid them all before. The search
    // ends at the first number the page has no slot for, so the layout's slots bound how many item
    // rewards appear.
    for (int n = 0;; ++n)
    {
        UIWindow* slot = LuaGlueFindWindow(page, "UIWallpaper", ("BasicReward_Slot_" + std::to_string(n)).c_str());
        if (!slot)
            return;
        if (slot->IsShowed())
        {
            // With slot 0 shown at x 10 and 40 wide, the next free slot goes to 53.
            x = slot->GetX() + slot->GetWidth() + kQuestDialogGap;
            continue;
        }
        at.rowHeight = first->GetHeight();
        slot->Move(x, at.y);
        slot->SetShow(true);
        QuestDialogSetItem(slot, LuaGlueQuestRewardItem(reward, 102, false, true));
        return;
    }
}

void QuestDialogBasic(UIPixelScrollPage* page, const SQuestInfo& quest, SQuestDialogLayout& at)
{
    if (quest.BasicReward.empty())
        return;
    // Without experience lines nobody has placed the header yet, and y is still 0; placing it here
    // also gives the starting y.
    if (!at.header)
        at.y = PlaceQuestRewardHeader(page);
    for (const SQuestReward& reward : quest.BasicReward)
    {
        if (reward.typeID == kQuestMoneyTypeId)
            QuestDialogMoney(page, reward.count, at);
        else
            QuestDialogItem(page, reward, at);
    }
    // The item row is added once, after the loop, however many items it holds. With y 267 and
    // slots 40 high the next section starts at 310; without items just the gap is added.
    at.y += at.rowHeight + kQuestDialogGap;
}

// The choice slots: the template and copies side by side, unchecked, input open.
void QuestDialogChoice(UIPixelScrollPage* page, const SQuestInfo& quest, SQuestDialogLayout& at, CGameInfo& info)
{
    if (quest.ChoiceReward.empty())
    {
        // With nothing to choose the slot is -1, which lets QuestCompleteClick send the completion
        // straight away instead of asking for a choice.
        info.SetQuestRewardSlot(-1);
        return;
    }
    UIWindow* pChoiceRewardWallPaper = QuestDialogFind(page, "UIWallpaper", "ChoiceReward", "pChoiceRewardWallPaper");
    UIImageRadioButton* pRadioOrigin =
        QuestDialogFind<UIImageRadioButton>(page, "UIImageRadioButton", "ChoiceReward_Slot", "pRadioOrigin");
    if (!pChoiceRewardWallPaper || !pRadioOrigin)
        return;
    QuestDialogPlace(pChoiceRewardWallPaper, at.y);
    at.y += pChoiceRewardWallPaper->GetHeight() + kQuestDialogGap;
    for (size_t k = 0; k < quest.ChoiceReward.size(); ++k)
    {
        // Index 0 gives the template itself, later ones a copy. When no further copy can be had
        // the loop ends and the choices placed so far stay.
        auto* slot = dynamic_cast<UIImageRadioButton*>(LuaGlueQuestTemplateCopy(page, pRadioOrigin, k));
        if (!slot)
            break;
        slot->SetShow(true);
        // Each position is computed from the template and not from the previous copy: with the
        // template at x 10 and 40 wide, choice 2 stands at 10 + 2 * 43 = 96.
        slot->Move(pRadioOrigin->GetX() + static_cast<int>(k) * (pRadioOrigin->GetWidth() + kQuestDialogGap), at.y);
        // RewardSlotClick reads this index back to find the clicked button in the page again.
        slot->SetData(static_cast<int>(k));
        slot->SetToggle(false);
        // Copies are reused between builds, so a lock that QuestDialogLockChoices set for an
        // earlier quest has to be lifted here.
        slot->SetInputLock(0);
        QuestDialogSetItem(slot, LuaGlueQuestRewardItem(quest.ChoiceReward[k], 102, false, true));
    }
    // 0 means that a choice is open but not made; QuestCompleteClick refuses to send until
    // RewardSlotClick has stored an item.
    info.SetQuestRewardSlot(0);
}

// The common build; false when the dialog could not be laid out.
bool QuestDialogBuild(UIWindow* window)
{
    CGameInfo* info = LuaGlueGameInfo();
    UIManager* ui = QuestDialogUi();
    if (!window || !info || !ui)
        return false;
    UIPixelScrollPage* pPage = QuestDialogFind<UIPixelScrollPage>(window, "UIPixelScrollPage", "MainView", "pPage");
    if (!pPage)
        return false;
    // The complete mode is the default. The other builders write theirs after a successful build,
    // so a build that fails further down leaves 0.
    QuestDialogMode() = 0;
    // Must come before any placing: the sections show what this quest needs, QuestDialogItem takes
    // hidden slots as free, and hidden template copies are what LuaGlueQuestTemplateCopy hands out
    // again.
    pPage->HideAll();
    pPage->ResetScroll();
    window->Invalidate();
    QuestDialogShow(window, "QuestComplete", true);
    QuestDialogShow(window, "QuestAccept", false);
    QuestDialogShow(window, "QuestCancel", false);
    int32_t questId = 0;
    // This call supplies the quest id along with the text, so it has to run before the record is
    // looked up.
    const std::string text = info->GetQuestDialogText(questId);
    const SQuestInfo* pQuest = info->FindQuestInfo(questId);
    if (!pQuest)
    {
        // The quest comes from the server: an id the table lacks is reported once.
        const std::string line = "quest dialog: quest " + std::to_string(questId) + " has no quest record";
        LuaGlueReportOnce(line, line.c_str());
        return false;
    }
    UIStaticText* pLevelText =
        QuestDialogFind<UIStaticText>(window, "UIStaticTextOptional", "QuestLevel", "pLevelText");
    UIStaticText* pQuestTitle =
        QuestDialogFind<UIStaticText>(window, "UIStaticTextOptional", "QuestTitle", "pQuestTitle");
    UIWindow* pTextControl =
        QuestDialogFind(pPage, "UIStaticTextMultilineOptionalDynamicSize", "dialogText", "pTextControl");
    if (!pLevelText || !pQuestTitle || !pTextControl)
        return false;
    LuaGlueQuestColour(questId, pLevelText);
    LuaGlueQuestColour(questId, pQuestTitle);
    pQuestTitle->SetText(pQuest->typeName.c_str());
    pLevelText->SetText(std::to_string(pQuest->lv).c_str());
    pTextControl->SetShow(true);
    // The control is looked up by its class name, so its C++ type is tested before the text is
    // set; with another type the dialog goes on without text.
    if (auto* dialog = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(pTextControl))
        dialog->SetText(text.c_str());
    SQuestDialogLayout at;
    QuestDialogExperience(pPage, *pQuest, at);
    QuestDialogBasic(pPage, *pQuest, at);
    QuestDialogChoice(pPage, *pQuest, at, *info);
    // Comes after the last section, when the placed controls have their final positions.
    pPage->UpdateScrollRange();
    // The dialog takes the talk window's place: that window is hidden and its position taken over.
    if (ui->IsWindowShowed(UIID_TALK))
    {
        ui->ShowWindow(UIID_TALK, false);
        if (UIWindow* talk = ui->GetWindow(UIID_TALK))
            window->Move(talk->GetX(), talk->GetY());
    }
    return true;
}

// Locks the page's radio buttons, template and copies alike, so that rewards can be looked at but
// not chosen. It has to follow QuestDialogBuild, whose choice section opens the input again.
void QuestDialogLockChoices(UIWindow* window)
{
    UIWindow* page = LuaGlueFindWindow(window, "UIPixelScrollPage", "MainView");
    if (!page)
        return;
    for (UIWindow* child : page->GetChildren())
        if (auto* radio = dynamic_cast<UIImageRadioButton*>(child))
            radio->SetInputLock(1);
}

// Beside the quest window: right of it, or left when the right edge would pass the screen;
// held above the screen's bottom.
void QuestDialogPlaceBesideQuestWindow(UIWindow* window, UIManager& ui)
{
    // The dialog stays where it is unless the quest window is showing.
    UIWindow* quest = ui.IsWindowShowed(UIID_QUEST) ? ui.GetWindow(UIID_QUEST) : nullptr;
    if (!quest)
        return;
    int x = quest->GetX() + quest->GetWidth() + 30;
    if (x + window->GetWidth() > ui.GetScreenWidth())
        x = quest->GetX() - quest->GetWidth() - 30;
    int y = quest->GetY();
    if (y + window->GetHeight() > ui.GetScreenHeight())
        y = ui.GetScreenHeight() - quest->GetHeight();
    window->Move(x, y);
}

void QuestDialogClose()
{
    LuaGlue::CheckWindowClose(nullptr, UIID_QUEST_SELECT, false);
}
} // namespace

namespace LuaGlue
{
// Needs nothing after the build, which already sets mode 0 and shows the completion button alone.
void MakeUIQuestCompleteDialog(UILuaObject* frame)
{
    QuestDialogBuild(LuaGlueWindowOf(frame));
}

void MakeUIQusetAcceptDialog(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!QuestDialogBuild(window))
        return;
    // Set after the build, because the build resets the mode to 0.
    QuestDialogMode() = 1;
    QuestDialogShow(window, "QuestComplete", false);
    QuestDialogShow(window, "QuestCancel", false);
    QuestDialogShow(window, "QuestAccept", true);
    QuestDialogLockChoices(window);
}

void MakeUIQusetInfoDialog(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!QuestDialogBuild(window))
        return;
    QuestDialogMode() = 2;
    for (const char* name : {"QuestComplete", "QuestAccept", "QuestCancel"})
        QuestDialogShow(window, name, false);
    QuestDialogLockChoices(window);
    UIWindow* pFuctionButtonWP = QuestDialogFind(window, "UIWallpaper", "FuctionButtonWP", "pFuctionButtonWP");
    const CGameInfo* info = LuaGlueGameInfo();
    if (!pFuctionButtonWP || !info)
        return;
    const bool fromList = info->IsQuestDialogInfoMode() != 0;
    pFuctionButtonWP->SetShow(fromList);
    // The manager can be dereferenced here because QuestDialogBuild returns false without one.
    // This move also overrides the position the build may have taken from the talk window.
    if (fromList)
        QuestDialogPlaceBesideQuestWindow(window, *QuestDialogUi());
}

// Sets the gauge of a disabled reward item by how much of it lies inside the owning frame, so that
// a partly scrolled-out slot gets a partial gauge. Enabled items are left alone.
void RewardSlotMoved(UILuaObject* item)
{
    UIItem* control = LuaGlueObjectAs<UIItem>(item, "RewardSlotMoved", "UIItem");
    if (!control || control->IsEnable())
        return;
    int64_t ox = 0, oy = 0;
    UIWindow* at = control;
    UIFrame* owner = nullptr;
    // Sums the positions from the item up to the nearest UIFrame. The frame's own position is not
    // added, so ox and oy are relative to it and compare directly with its width and height.
    for (; at; at = at->GetParent())
    {
        if ((owner = dynamic_cast<UIFrame*>(at)))
            break;
        ox += at->GetX();
        oy += at->GetY();
    }
    if (!owner)
        return;
    const int64_t width = control->GetWidth();
    const int64_t height = control->GetHeight();
    // What sticks out past the frame's edge is taken off the size. An item 40 wide at ox 180 in a
    // frame 200 wide sticks out by 20 and has 20 visible.
    const int64_t visibleWidth = std::min(width, width - std::max<int64_t>(0, ox + width - owner->GetWidth()));
    const int64_t visibleHeight = std::min(height, height - std::max<int64_t>(0, oy + height - owner->GetHeight()));
    float percent = 0.0f;
    // An item fully outside keeps 0. A cut one gets the share of its height that is visible, so 10
    // of 40 gives 25; the width decides just whether anything shows at all.
    if (visibleWidth > 0 && visibleHeight > 0)
        percent = visibleWidth == width && visibleHeight == height
                      ? 100.0f
                      : static_cast<float>(static_cast<double>(visibleHeight) / static_cast<double>(height) * 100.0);
    control->SetDisableGauge(percent);
}

void RewardSlotClick(UILuaObject* frame, UILuaObject* slot)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    UIImageRadioButton* clicked = LuaGlueObjectAs<UIImageRadioButton>(slot, "RewardSlotClick", "UIImageRadioButton");
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !clicked || !info)
        return;
    UIWindow* pPage = QuestDialogFind(window, "UIPixelScrollPage", "MainView", "pPage");
    if (!pPage)
        return;
    auto* button = dynamic_cast<UIImageRadioButton*>(pPage->FindChildByClass("UIImageRadioButton", clicked->GetData()));
    if (!button)
        return;
    // Stays 0 when the click switched the button off or the button has no item, which puts the
    // dialog back to no choice made.
    int32_t chosen = 0;
    if (button->IsToggled())
        if (UIItem* pItem = QuestDialogFind<UIItem>(button, "UIItem", "RewardItem", "pItem"))
            chosen = pItem->GetItemData()->typeId;
    // The value stored is the item's type id, not the index of the slot.
    info->SetQuestRewardSlot(chosen);
}

void QuestCompleteClick()
{
    const CGameInfo* info = LuaGlueGameInfo();
    UIManager* ui = QuestDialogUi();
    if (!info)
        return;
    // Three cases: 0 asks the player to choose and sends nothing, -1 (no choice offered) is sent
    // as 0, and a type id is sent as it is.
    const int32_t chosen = info->GetQuestRewardSlot();
    if (chosen == 0)
    {
        if (ui)
        {
            ui->ShowMessageBoxById(-1, -1, kQuestDialogChooseMessage, 0);
            ui->PlaySound(0);
        }
        return;
    }
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kQuestDialogCompletePacket, chosen < 0 ? 0 : chosen);
    if (ui)
        ui->PlaySound(0);
}

void QuestAcceptClick()
{
    const CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    // A negative choice is not sent, yet the dialog closes all the same.
    if (info->GetQuestDialogChoice() >= 0 && CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(kQuestDialogAnswerPacket, info->GetQuestDialogChoice());
    QuestDialogClose();
}

// Just opens the message box; neither a packet nor the closing of the dialog happens here.
void QuestCancelClick()
{
    if (UIManager* ui = QuestDialogUi())
        ui->ShowMessageBoxById(-1, -1, kQuestDialogCancelMessage, 1);
}

// Enter does what the button of the current mode does. In information mode it asks about
// cancelling when CGameInfo reports that mode, and otherwise closes the dialog.
void QuestUIPressEnterKey()
{
    switch (QuestDialogMode())
    {
    case 0: QuestCompleteClick(); break;
    case 1: QuestAcceptClick(); break;
    default: {
        const CGameInfo* info = LuaGlueGameInfo();
        if (info && info->IsQuestDialogInfoMode())
            QuestCancelClick();
        else
            QuestDialogClose();
        break;
    }
    }
}

int32_t QuestDialogModeValue()
{
    return QuestDialogMode();
}
} // namespace LuaGlue
