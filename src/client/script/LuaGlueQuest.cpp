/*
 * Fills the quest board, quest list and player quest windows from the game state, and sends the
 * player's accept and abandon choices to the server. Script functions turn the frame into a
 * window, find controls by class and name, and write them through the helpers at the top. The
 * chosen quest passes between calls through the game info: QuestDetailSend stores the offered
 * quest that QuestDetailView shows and QuestAddSend accepts, while MyDetailSend stores the one
 * that uiQuest_QuestDelSend abandons. A control that cannot be found ends the work at that point,
 * so what was written before it stays.
 */
#include "client/script/LuaGlueQuest.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueQuestCommon.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIImageRadioButton.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextClick.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIStaticTextMultilineOptional.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UICheckBox.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWindow.h"

#include <algorithm>
#include <string>

namespace
{
constexpr int32_t kQuestAcceptPacket = 407;
constexpr int32_t kQuestAbandonPacket = 409;
constexpr int32_t kQuestBoardRows = 10;
constexpr int32_t kQuestMainSlots = 2;
constexpr int32_t kQuestSubSlots = 4;
constexpr int32_t kQuestNormalSlots = 10;
// Equals the main, sub and normal slots together (2 + 4 + 10), so these numbers have to change as
// one.
constexpr int32_t kQuestListChecks = 16;
// Counts slot 0 as well, which holds no item because the first basic reward is money; items go
// into Bonus1 and Bonus2.
constexpr int32_t kQuestBonusSlots = 3;
constexpr int32_t kQuestAdditionSlots = 5;
constexpr int32_t kQuestEventInvalidate = 0;
constexpr int32_t kQuestEventSelectRefresh = 1;
constexpr int32_t kQuestEventInfoUi = 65;
const char* const kQuestSuccess = "SUCCESS";

// The values index the counts, name prefixes and slot limits below, so their order must stay main,
// sub, normal in those arrays too.
enum class QuestClass
{
    Main,
    Sub,
    Normal
};

// The class follows from the group number alone: 99 is Main, 100 and 199 are Sub, 200 is Normal.
// QuestListDialogInit repeats the 200 boundary for its tree.
QuestClass QuestClassOf(const SQuestInfo& quest)
{
    if (quest.group < 100)
        return QuestClass::Main;
    return quest.group < 200 ? QuestClass::Sub : QuestClass::Normal;
}

// Builds the names of numbered controls, counted from 0 in most windows: "title" and 3 give
// "title3".
std::string QuestNumbered(const char* name, int32_t n)
{
    return name + std::to_string(n);
}

// Null before the UI manager is created, so callers test it and can still do the work that needs
// no window.
UIManager* QuestUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// Without a network manager the packet is dropped silently. The quest id itself travels in the
// pointer-sized argument, not the address of a buffer.
void QuestSend(int32_t type, intptr_t data)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data);
}

template <typename T>
void QuestSetText(T* text, const std::string& value)
{
    // A missing control is passed over here because QuestLabel calls this before it reports the
    // control.
    if (text)
        text->SetText(value.c_str());
}

// Sets the text of a control found by class and name; false (after the report) when missing.
template <typename T>
bool QuestLabel(UIWindow* window, const char* className, const std::string& name, const std::string& value,
                const char* what)
{
    // The template type and the class name are given separately, so a caller must name the same
    // class in both.
    T* control = LuaGlueFindControl<T>(window, className, name.c_str());
    QuestSetText(control, value);
    return LuaGlueQuestFound(control, what);
}

bool QuestIcon(UIWindow* window, const std::string& name, const char* image)
{
    UIIcon* groupIcon = LuaGlueFindControl<UIIcon>(window, "UIIcon", name.c_str());
    KASSERT(groupIcon);
    if (!groupIcon)
        return false;
    // A null or empty image name clears the icon and still counts as success; just a missing icon
    // control gives false.
    if (image && *image)
        groupIcon->SetIconImage(image);
    else
        groupIcon->ClearIconImage();
    return true;
}

bool QuestCheck(UIWindow* window, const std::string& name, bool check, const char* what)
{
    UICheckBox* box = LuaGlueFindControl<UICheckBox>(window, "UICheckBox", name.c_str());
    if (box)
        box->SetCheck(check);
    return LuaGlueQuestFound(box, what);
}

// Reward slot contents: an item record into a slot, enabled when the player may use it.
bool QuestRewardSlot(UIWindow* window, const std::string& name, const SItemData& record, bool item, const char* what)
{
    UIItem* pBonusItem = LuaGlueFindControl<UIItem>(window, "UIItem", name.c_str());
    if (!LuaGlueQuestFound(pBonusItem, what))
        return false;
    pBonusItem->SetItem(&record);
    // An empty slot passes item as false, which disables it without asking whether the player can
    // use its type.
    pBonusItem->SetEnable(item && LuaGlueQuestCanUse(record.typeId));
    return true;
}

// The rewards of a quest into the detail pane. MoneyText is the class of the money texts.
template <typename MoneyText>
void QuestRewards(UIWindow* window, const SQuestInfo& quest, const char* moneyClass, bool withDurability)
{
    const std::vector<SQuestReward>& basic = quest.BasicReward;
    size_t first = 0;
    if (!basic.empty())
    {
        // Entry 0 is reserved for money and is skipped by the item loop even when it turns out to
        // be something else, which is then reported and not shown.
        first = 1;
        const bool isMoney = basic[0].typeID == kQuestMoneyTypeId;
        // A quest table whose first basic reward is not the money.
        if (LuaGlueQuestFound(isMoney ? &basic[0] : nullptr, "2100000000 == itemInfo->id"))
        {
            // The amount is split into thousands and rest over two texts: 1234567 puts 1234 in
            // Money0 and 567 in Money1.
            const int64_t money = basic[0].count;
            if (!QuestLabel<MoneyText>(window, moneyClass, "Money0", std::to_string(money / 1000), "pBonusText") ||
                !QuestLabel<MoneyText>(window, moneyClass, "Money1", std::to_string(money % 1000), "pBonusText"))
                return;
        }
    }
    int32_t slot = 1;
    for (size_t i = first; i < basic.size(); ++i)
    {
        // Money after the first entry is reported and skipped without using up a slot, so the
        // items after it stay packed together.
        const bool isItem = basic[i].typeID != kQuestMoneyTypeId;
        if (!LuaGlueQuestFound(isItem ? &basic[i] : nullptr, "2100000000 != itemInfo->id"))
            continue;
        // With money and three items, Bonus1 and Bonus2 are filled and the third item ends the
        // loop here with slot at 3, so the clearing loop below has nothing to do.
        if (slot >= kQuestBonusSlots)
        {
            const std::string line = "quest " + std::to_string(quest.typeID) + " has more basic rewards than slots";
            LuaGlueReportOnce(line, line.c_str());
            break;
        }
        const SItemData record = LuaGlueQuestRewardItem(basic[i], gameInfo::ITEM_TYPE_EMPTY, withDurability, false);
        if (!QuestRewardSlot(window, QuestNumbered("Bonus", slot), record, true, "pBonusItem"))
            return;
        ++slot;
    }
    // Clears the slots this quest did not fill, since the same window shows one quest after
    // another and would keep the earlier items.
    for (; slot < kQuestBonusSlots; ++slot)
        if (!QuestRewardSlot(window, QuestNumbered("Bonus", slot), LuaGlueQuestEmptyReward(), false, "pBonusItem"))
            return;
    const std::vector<SQuestReward>& choice = quest.ChoiceReward;
    // All five slots are written each time. Item and label share the name AdditionBonus plus k and
    // are told apart by class; past the end of the list the item is empty and disabled and the
    // label blank.
    for (int32_t k = 0; k < kQuestAdditionSlots; ++k)
    {
        const bool shown = size_t(k) < choice.size();
        const SItemData record =
            shown ? LuaGlueQuestRewardItem(choice[size_t(k)], gameInfo::ITEM_TYPE_EMPTY, withDurability, false)
                  : LuaGlueQuestEmptyReward();
        if (!QuestRewardSlot(window, QuestNumbered("AdditionBonus", k), record, shown, "pAdditionBonusItem") ||
            !QuestLabel<UIStaticTextMultilineNoScrollOptional>(
                window, "UIStaticTextMultilineNoScrollOptional", QuestNumbered("AdditionBonus", k),
                shown ? record.name : std::string(), "ppAdditionBonusItemText"))
            return;
    }
    // The first five choices are already shown by now; the rest are just reported.
    if (choice.size() > size_t(kQuestAdditionSlots))
    {
        const std::string line = "quest " + std::to_string(quest.typeID) + " has more choice rewards than slots";
        LuaGlueReportOnce(line, line.c_str());
    }
}

// Name, group icon and the three experience rewards of the detail panes.
bool QuestHead(UIWindow* window, const SQuestInfo& quest)
{
    // The chain stops at the first missing control and returns false, on which the callers leave
    // the rewards unwritten.
    return QuestLabel<UIStaticText>(window, "UIStaticText", "Subject", quest.typeName, "pQuestText") &&
           QuestIcon(window, "Group", LuaGlueQuestGroupIcon(quest)) &&
           QuestLabel<UIStaticText>(window, "UIStaticText", "EXP", std::to_string(quest.rewardEXP), "pEXPText") &&
           QuestLabel<UIStaticText>(window, "UIStaticText", "CXP", std::to_string(quest.rewardCombatJobEXP),
                                    "pCXPText") &&
           QuestLabel<UIStaticText>(window, "UIStaticText", "LXP", std::to_string(quest.rewardLifeJobEXP), "pLXPText");
}

std::string QuestCompletedText(const CGameInfo& info)
{
    return std::to_string(info.GetGuildTrainingQuestCount()) + " " + LuaGlueSystemText(53);
}

// The board row i: the quest's name and id, its group icon; null empties it.
bool QuestBoardRow(UIWindow* window, int32_t i, const SQuestInfo* quest)
{
    UIStaticTextClick* pQuestText =
        LuaGlueFindControl<UIStaticTextClick>(window, "UIStaticTextClick", QuestNumbered("title", i).c_str());
    KASSERT(pQuestText);
    if (!pQuestText)
        return false;
    pQuestText->SetText(quest ? quest->typeName.c_str() : "");
    // The id is kept on the title itself, where QuestDetailSend reads it back; -1 marks a row
    // without a quest.
    pQuestText->SetDataIndex(quest ? quest->typeID : -1);
    return QuestIcon(window, QuestNumbered("group", i), quest ? LuaGlueQuestGroupIcon(*quest) : "");
}

// The counts of the player's quests with a record, by class.
void QuestCounts(const CGameInfo& info, int32_t counts[3])
{
    // The array must have room for three and need not be set beforehand. Quests without a record
    // have no group to class them by and are left out.
    counts[0] = counts[1] = counts[2] = 0;
    for (const SQuestState& state : info.GetQuests())
        if (const SQuestInfo* quest = info.FindQuestInfo(state.questId))
            ++counts[static_cast<int>(QuestClassOf(*quest))];
}

bool QuestWriteCounts(UIWindow* window, const int32_t counts[3])
{
    return QuestLabel<UIStaticText>(window, "UIStaticText", "MainCur", std::to_string(counts[0]), "pMainText") &&
           QuestLabel<UIStaticText>(window, "UIStaticText", "SubCur", std::to_string(counts[1]), "pSubText") &&
           QuestLabel<UIStaticText>(window, "UIStaticText", "NormalCur", std::to_string(counts[2]), "pNormalText");
}

// The slot of the player's quest window: name and id, icon; the check box by tracking when asked.
bool QuestFillSlot(UIWindow* window, const std::string& name, const SQuestInfo& quest, bool checkByTracking)
{
    // AddMyQuest and MyQuestView return early when there is no game info, which is what lets the
    // pointer be used untested below.
    const CGameInfo* info = LuaGlueGameInfo();
    // AddMyQuest passes false because it ticks the box itself afterwards. Check box, title and
    // icon of a slot share one name and differ by class.
    if (checkByTracking)
    {
        UICheckBox* pProcessCheckBox = LuaGlueFindControl<UICheckBox>(window, "UICheckBox", name.c_str());
        KASSERT(pProcessCheckBox);
        if (!pProcessCheckBox)
            return false;
        if (info->IsQuestChecked(quest.typeID))
            pProcessCheckBox->SetCheck(true);
    }
    UIStaticToggleText* pToggleText =
        LuaGlueFindControl<UIStaticToggleText>(window, "UIStaticToggleText", name.c_str());
    KASSERT(pToggleText);
    if (!pToggleText)
        return false;
    pToggleText->SetText(quest.typeName.c_str());
    pToggleText->SetDataIndex(quest.typeID);
    return QuestIcon(window, name, LuaGlueQuestGroupIcon(quest));
}

// Every check box of the quest list unchecked; false when one is missing.
bool ResetQuestListChecks(UIWindow* window)
{
    // MyDetailSend runs this before ticking its own box, so that a single box stays ticked.
    for (int32_t n = 0; n < kQuestListChecks; ++n)
        if (!QuestCheck(window, QuestNumbered("check", n), false, "pCheckBox"))
            return false;
    return true;
}
} // namespace

namespace LuaGlue
{
// Shows one page of the board, counted from 0. Quests fill the rows from the top, the rows left
// over are blanked, and the page text is written last.
void QuestBoardView(UILuaObject* frame, int32_t page)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    const std::deque<int32_t>& board = info->GetBoardQuests();
    const int32_t count = static_cast<int32_t>(board.size());
    const int32_t pages = info->GetQuestBoardPageCount();
    // A page beyond the page count returns before the range check is reached; a negative one fails
    // in it. The page equal to the count is let through for the step below.
    if (page > pages || !LuaGlueInRange(page, 0, pages + 1, "QuestBoardView", "page"))
        return;
    // One past the end falls back to the last page: page 3 of 3 becomes 2. With no pages at all,
    // max keeps it at 0 instead of -1.
    if (page == pages)
        page = std::max(page - 1, 0);
    int32_t row = 0;
    // With 23 quests, page 2 runs from 20 to 23 and fills three rows; the other seven are blanked
    // below.
    const int32_t end = std::min(count, page * kQuestBoardRows + kQuestBoardRows);
    for (int32_t at = page * kQuestBoardRows; at < end; ++at)
    {
        const SQuestInfo* quest = info->FindQuestInfo(board[size_t(at)]);
        // A quest without a record takes no row, so row and list position can drift apart. Clicks
        // therefore go by the id stored on the title.
        if (!quest)
            continue;
        if (!QuestBoardRow(window, row++, quest))
            return;
    }
    for (; row < kQuestBoardRows; ++row)
        if (!QuestBoardRow(window, row, nullptr))
            return;
    // An empty board reads "1 / 1" whatever the page count says; otherwise the page is shown
    // counted from 1.
    const std::string text =
        count == 0 ? std::string("1 / 1") : std::to_string(page + 1) + " / " + std::to_string(pages);
    if (!QuestLabel<UIStaticText>(window, "UIStaticText", "allPage", text, "pAllPageText"))
        return;
    PrintConsole("QuestBoardViewQuestBoardViewQuestBoardView %s", text.c_str());
    window->DoRefresh();
}

// Gives at least the one page that QuestBoardView writes for an empty board, and 1 when there is
// no game info.
int32_t QuestBoardPage()
{
    const CGameInfo* info = LuaGlueGameInfo();
    return info && !info->GetBoardQuests().empty() ? info->GetQuestBoardPageCount() : 1;
}

// Handles a choice on a board row: it ticks the row, remembers its quest as the offered one and
// brings up the detail window.
void QuestDetailSend(UILuaObject* frame, int32_t row)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info || !LuaGlueInRange(row, 0, kQuestBoardRows, "QuestDetailSend", "row"))
        return;
    UIStaticTextClick* pQuestText =
        LuaGlueFindControl<UIStaticTextClick>(window, "UIStaticTextClick", QuestNumbered("title", row).c_str());
    KASSERT(pQuestText);
    // A blank row carries -1 and is ignored before anything changes, so the earlier tick and
    // selection stay.
    if (!pQuestText || pQuestText->GetDataIndex() < 0)
        return;
    // Clears the ten boxes before the new one is ticked, so that one row at most is marked.
    uiBoard_ResetQuestCheckbox(frame);
    UICheckBox* pQuestCheck = LuaGlueFindControl<UICheckBox>(window, "UICheckBox", QuestNumbered("Slot", row).c_str());
    KASSERT(pQuestCheck);
    if (!pQuestCheck)
        return;
    // QuestDetailView takes its quest from this selection, so it must be stored before the detail
    // window is shown and sent its event.
    info->SetOfferedQuestSelection(pQuestText->GetDataIndex());
    pQuestCheck->SetCheck(true);
    if (UIManager* ui = QuestUi())
    {
        if (!ui->IsWindowShowed(UIID_BOARD_QUEST))
            ui->ShowWindow(UIID_BOARD_QUEST, true);
        // Sent even when the window is already open, since no show call is made then and the newly
        // chosen row still has to reach it.
        ui->SendEvent(UIID_BOARD_QUEST, kQuestEventInvalidate);
    }
}

void uiBoard_ResetQuestCheckbox(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    for (int32_t row = 0; row < kQuestBoardRows; ++row)
    {
        UICheckBox* pQuestCheck =
            LuaGlueFindControl<UICheckBox>(window, "UICheckBox", QuestNumbered("Slot", row).c_str());
        KASSERT(pQuestCheck);
        if (!pQuestCheck)
            return;
        pQuestCheck->SetCheck(false);
    }
}

// Fills the detail window from the selection left by QuestDetailSend. Showing it, playing its
// sound and closing the reward window come before the lookup, so they happen even when the
// selection has no quest record.
void QuestDetailView(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    UIManager* ui = QuestUi();
    if (!window || !info || !ui)
        return;
    ui->ShowWindow(UIID_BOARD_QUEST, true);
    ui->PlayWindowSound(UIID_BOARD_QUEST, true);
    ui->CloseWindow(UIID_BOARD_QUEST_REWARD);
    const SQuestInfo* quest = info->FindQuestInfo(info->GetOfferedQuestSelection());
    if (!quest)
        return;
    if (!QuestLabel<UIStaticTextMultilineOptional>(window, "UIStaticTextMultilineOptional", "QuestDesc", quest->desc,
                                                   "pQuestText") ||
        !QuestLabel<UIStaticText>(window, "UIStaticText", "Writerm", quest->NPC, "pQuestText") ||
        !QuestHead(window, *quest))
        return;
    // The money texts here are plain static texts, unlike those in the player's quest window, and
    // the reward items carry no durability.
    QuestRewards<UIStaticText>(window, *quest, "UIStaticText", false);
    window->DoRefresh();
}

void QuestAddSend()
{
    const CGameInfo* info = LuaGlueGameInfo();
    if (!info)
        return;
    UIManager* ui = QuestUi();
    if (ui)
        ui->PlaySound(1);
    // Sent with or without a UI manager, which just plays the sound and closes the window. The
    // window closes without waiting for the server's answer.
    QuestSend(kQuestAcceptPacket, info->GetOfferedQuestSelection());
    if (ui)
        ui->CloseWindow(UIID_BOARD_QUEST);
}

void QuestRewardView()
{
    if (UIManager* ui = QuestUi())
        ui->ShowWindow(UIID_BOARD_QUEST_REWARD, true);
}

// There is no frame to work on here, so the board is reached by an event to its window.
void uiBoardQuest_QuestBoardCheckReset()
{
    if (UIManager* ui = QuestUi())
        ui->SendEvent(UIID_BOARD, kQuestEventSelectRefresh);
}

int32_t GetMyQuestEventIndex()
{
    const CGameInfo* info = LuaGlueGameInfo();
    return info ? info->GetLastChangedQuest() : -1;
}

// Puts the last changed quest into the first free slot of its class and leaves the other slots
// alone, where MyQuestView goes through the whole list.
void AddMyQuest(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    const SQuestInfo* quest = info->FindQuestInfo(info->GetLastChangedQuest());
    if (!quest)
        return;
    static const char* const kPrefixes[] = {"main", "sub", "normal"};
    static const int32_t kSlots[] = {kQuestMainSlots, kQuestSubSlots, kQuestNormalSlots};
    const int kind = static_cast<int>(QuestClassOf(*quest));
    for (int32_t n = 0; n < kSlots[kind]; ++n)
    {
        const std::string name = QuestNumbered(kPrefixes[kind], n);
        UIStaticToggleText* ptitleTexTog =
            LuaGlueFindControl<UIStaticToggleText>(window, "UIStaticToggleText", name.c_str());
        KASSERT(ptitleTexTog);
        if (!ptitleTexTog)
            return;
        // A data index of -1 marks a free slot. When all slots of the class are taken the loop
        // runs out and nothing is written, the counts included.
        if (ptitleTexTog->GetDataIndex() != -1)
            continue;
        // A quest added this way gets its box ticked without asking whether it is tracked.
        if (!QuestFillSlot(window, name, *quest, false) || !QuestCheck(window, name, true, "pCheckBox"))
            return;
        uiQuest_QuestCur(frame);
        window->DoRefresh();
        return;
    }
}

void MyQuestView(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    // With -1 selected, uiQuest_QuestDelSend sends nothing until MyDetailSend picks a quest again.
    info->SetMyQuestSelection(-1);
    if (!QuestLabel<UIStaticText>(window, "UIStaticText", "TrainingGuildQuest", QuestCompletedText(*info),
                                  "pCompletedText"))
        return;
    int32_t counts[3] = {0, 0, 0};
    static const char* const kPrefixes[] = {"main", "sub", "normal"};
    static const int32_t kSlots[] = {kQuestMainSlots, kQuestSubSlots, kQuestNormalSlots};
    for (const SQuestState& state : info->GetQuests())
    {
        const SQuestInfo* quest = info->FindQuestInfo(state.questId);
        if (!quest)
            continue;
        const int kind = static_cast<int>(QuestClassOf(*quest));
        // The old count is the slot number and the raised one the total: the third sub quest goes
        // to sub2 and leaves the count at 3.
        const int32_t n = counts[kind]++;
        const std::string name = QuestNumbered(kPrefixes[kind], n);
        if (kind == 1)
            PrintConsole("%s", name.c_str());
        if (n >= kSlots[kind])
        {
            // The server's list holds more quests of the class than the window has slots.
            const std::string line = std::string("MyQuestView: more ") + kPrefixes[kind] + " quests than " +
                                     std::to_string(kSlots[kind]) + " slots";
            LuaGlueReportOnce(line, line.c_str());
            // The quest is already counted, so three main quests fill two slots and MainCur shows
            // 3. The loop goes on because later quests may belong to a class with free slots.
            continue;
        }
        if (!QuestFillSlot(window, name, *quest, true))
            return;
    }
    if (QuestWriteCounts(window, counts))
        window->DoRefresh();
}

// Shows a quest of the player in the detail pane. The title control and the check box number come
// separately from the script, which has to keep them in step; nothing here compares them.
void MyDetailSend(UILuaObject* frame, const char* toggleName, int32_t checkIndex)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info || !toggleName)
        return;
    UIStaticToggleText* ptitleTexTog = LuaGlueFindControl<UIStaticToggleText>(window, "UIStaticToggleText", toggleName);
    KASSERT(ptitleTexTog);
    // Refuses 0 as well as the -1 of a free slot, before any box or the selection is touched.
    if (!ptitleTexTog || ptitleTexTog->GetDataIndex() <= 0 ||
        !LuaGlueInRange(checkIndex, 0, kQuestListChecks, "MyDetailSend", "check index"))
        return;
    const int32_t questId = ptitleTexTog->GetDataIndex();
    if (!ResetQuestListChecks(window))
        return;
    if (!QuestCheck(window, QuestNumbered("check", checkIndex), true, "pCheckBox"))
        return;
    // Stored before the record is looked up, so the quest can be abandoned even when its details
    // cannot be shown.
    info->SetMyQuestSelection(questId);
    const SQuestInfo* quest = info->FindQuestInfo(questId);
    if (!quest)
        return;
    const int32_t subject = info->GetQuestSubject(questId);
    // With a subject outside the quest's list, the description and writer are left alone, while
    // the head and rewards are still filled in.
    if (subject >= 0 && size_t(subject) < quest->subject.size())
    {
        const SQuestSubject& current = quest->subject[size_t(subject)];
        if (!QuestLabel<UIStaticTextMultilineOptional>(window, "UIStaticTextMultilineOptional", "QuestDesc",
                                                       current.draft, "pQuestText") ||
            !QuestLabel<UIStaticText>(window, "UIStaticText", "Writerm", current.npc, "pQuestText"))
            return;
    }
    if (!QuestHead(window, *quest))
        return;
    QuestRewards<UIStaticTextMultilineNoScrollOptional>(window, *quest, "UIStaticTextMultilineNoScrollOptional", true);
}

// SetQuestChecked takes 0 to start tracking and 1 to stop, the same coding QuestListCheckBoxClick
// uses.
void CheckQuestProcess(int32_t questId, bool untrack)
{
    // The game state adds the map icons of the quest's open targets when it starts tracking
    // the quest and takes them away when it stops, so that each icon is counted once.
    if (CGameInfo* info = LuaGlueGameInfo())
        info->SetQuestChecked(questId, untrack ? 1 : 0);
}

void uiQuest_QuestSelect()
{}

void uiQuest_QuestDelSend()
{
    const CGameInfo* info = LuaGlueGameInfo();
    // Catches the -1 that MyQuestView leaves. After sending, the selection and the slots stay as
    // they are.
    if (!info || info->GetMyQuestSelection() <= 0)
        return;
    QuestSend(kQuestAbandonPacket, info->GetMyQuestSelection());
    PrintConsole("Del");
}

// Rewrites just the numbers, counted from the game state and not from the slots, so quests that
// found no slot are included.
void uiQuest_QuestCur(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    int32_t counts[3];
    QuestCounts(*info, counts);
    if (QuestWriteCounts(window, counts))
        QuestLabel<UIStaticText>(window, "UIStaticText", "TrainingGuildQuest", QuestCompletedText(*info),
                                 "pCompletedText");
}

void QuestListDialogInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    const CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    LUAGLUE_FIND(UITreeControl, pContentTree, window, "UITreeControl", "ContentTree");
    if (!pContentTree)
        return;
    // Without this, each further call would add the same quests again.
    pContentTree->Clear();
    // Both root items carry 0 as their number, which QuestListItemClick reads as no quest.
    UITreeControlItem* others = pContentTree->AddRootItem(LuaGlueSystemText(127).c_str(), nullptr, 0);
    UITreeControlItem* normals = pContentTree->AddRootItem(LuaGlueSystemText(126).c_str(), nullptr, 0);
    if (!others || !normals)
        return;
    for (const SQuestState& state : info->GetQuests())
    {
        const SQuestInfo* quest = info->FindQuestInfo(state.questId);
        if (!quest)
            continue;
        // Main and sub quests share one branch: group 150 goes under others, group 200 under
        // normals.
        UITreeControlItem* item = pContentTree->AddItem(quest->group >= 200 ? normals : others, quest->typeName.c_str(),
                                                        nullptr, quest->typeID);
        if (!item)
            return;
        // Searched inside the item and not the window, because the items repeat the same control
        // names.
        LUAGLUE_FIND(UIStaticTextOptional, pLevelText, item, "UIStaticTextOptional", "LevelText");
        LUAGLUE_FIND(UIStaticTextOptional, pBoardChildText, item, "UIStaticTextOptional", "boardChildText");
        if (!pLevelText || !pBoardChildText)
            return;
        LUAGLUE_FIND(UIImageRadioButton, pCheckBox, pBoardChildText, "UIImageRadioButton", "QuestCheckBox");
        if (!pCheckBox)
            return;
        pLevelText->SetText(std::to_string(quest->lv).c_str());
        // QuestListCheckBoxClick receives the button alone, so the quest id has to be stored on
        // it.
        pCheckBox->SetData(quest->typeID);
        LuaGlueQuestColour(quest->typeID, pLevelText);
        LuaGlueQuestColour(quest->typeID, pBoardChildText);
        pCheckBox->SetToggle(info->IsQuestChecked(quest->typeID));
    }
    pContentTree->ExpandAll();
}

void QuestListItemClick(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    LUAGLUE_FIND(UITreeControl, pContentTree, window, "UITreeControl", "ContentTree");
    if (!pContentTree)
        return;
    void* data = nullptr;
    int32_t questId = 0;
    pContentTree->GetSelectedData(data, questId);
    const SQuestInfo* quest = questId != 0 ? info->FindQuestInfo(questId) : nullptr;
    // Each lookup yields null when the one before failed, so testing the state alone also proves
    // that the quest is there.
    const SQuestState* state = quest ? info->GetQuestState(questId) : nullptr;
    if (!state || state->subject < 0 || size_t(state->subject) >= quest->subject.size())
        return;
    // Text and mode are set before the window is shown and sent its event, so that they are in
    // place when it handles it.
    info->SetQuestDialogText(questId, quest->subject[size_t(state->subject)].draft.c_str());
    info->SetQuestDialogInfoMode(1);
    if (UIManager* ui = QuestUi())
    {
        ui->ShowWindow(UIID_QUEST_SELECT, true);
        ui->SendEvent(UIID_QUEST_SELECT, kQuestEventInfoUi);
    }
}

void QuestListCheckBoxClick(UILuaObject* button)
{
    UIImageRadioButton* radio =
        LuaGlueObjectAs<UIImageRadioButton>(button, "QuestListCheckBoxClick", "UIImageRadioButton");
    CGameInfo* info = LuaGlueGameInfo();
    if (!radio || !info)
        return;
    const bool track = radio->IsToggled();
    // A result of 0 turns the toggle off, so the button does not go on showing a quest as tracked
    // when the game state did not take it. After a click that stops tracking it is off already.
    if (info->SetQuestChecked(radio->GetData(), track ? 0 : 1) == 0)
        radio->SetToggle(false);
}
} // namespace LuaGlue
