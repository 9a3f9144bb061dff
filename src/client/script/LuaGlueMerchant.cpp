/*
 * Drives two merchant views over the same goods list in the game info, and sends the buy, repair
 * and end-of-trade packets. The uiMerchant_ functions page through six rows and keep page and
 * selection in a static state here. The other view shows ten-row pages and keeps the chosen type
 * id, unit price and count in the game info, where MerchantItemClick sets them,
 * MerchantBuyItemCount adjusts the count and BuyMerchantItem reads them. Purchases carry only a
 * type id and a count; the price serves display and the limit on the count. Amounts are shown in
 * two parts, the thousands and the remainder below 1000.
 */
#include "client/script/LuaGlueMerchant.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueMoney.h"
#include "client/script/LuaGlueStatus.h"
#include "client/script/LuaGlueUtil.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/ui/core/UIWindow.h"
#include "common/PacketIds.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{
constexpr int32_t kMerchantSixRows = 6;
constexpr int32_t kMerchantTenRows = CGameInfo::MERCHANT_PAGE_SIZE;
constexpr int32_t kMerchantWindow = 36;
constexpr int32_t kMerchantInventoryWindow = 11;
constexpr int32_t kMerchantEquipWindow = 12;
constexpr int32_t kMerchantItemCountWindow = 67;
constexpr int32_t kMerchantKindInventory = 0;
constexpr int32_t kMerchantKindEquipment = 1;
constexpr int32_t kMerchantKindMerchant = 4;
constexpr int32_t kMerchantSellAction = 4;
constexpr int32_t kMerchantEquippedMessage = 21;
constexpr int32_t kMerchantBuyPacket = 856;

// Page numbers count from 0. The selection is an item type id, not a row, and has meaning only
// while selected is true.
struct SMerchantSixRowState
{
    int32_t page = 0;
    int32_t lastPage = 0;
    bool selected = false;
    int32_t selection = -1;
};

// One state for the whole process: it outlives the window and is reset only by uiMerchant_Init.
SMerchantSixRowState& MerchantState()
{
    static SMerchantSixRowState state;
    return state;
}

// Without a network manager the packet is dropped and the caller is not told.
void MerchantSend(int type, intptr_t data = 0, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data, value);
}

// Looks at the item type alone; the type id is not consulted, so a record has to be marked empty
// through its type.
bool MerchantHolds(const SItemData& record)
{
    return record.itemType != gameInfo::ITEM_TYPE_EMPTY;
}

// Merchant records carry their unit price in the reserved field, as one amount that is not yet
// split.
int32_t MerchantPrice(const SItemData& record)
{
    return record.reserved;
}

// Drawn into a slot to blank it. Its empty type also makes MerchantHolds false, so later clicks on
// that slot are ignored.
SItemData MerchantEmptyRecord()
{
    SItemData empty;
    empty.typeId = -1;
    empty.itemType = gameInfo::ITEM_TYPE_EMPTY;
    empty.count = 0;
    empty.serial = 0;
    return empty;
}

// Builds the numbered control names of the rows: "Skill" and 3 give "Skill3". Numbering starts at
// 0.
std::string MerchantName(const char* prefix, int32_t n)
{
    return prefix + std::to_string(n);
}

template <typename T>
T* MerchantFind(UIWindow* window, const char* className, const std::string& name)
{
    return LuaGlueFindControl<T>(window, className, name.c_str());
}

// The high part of an amount, or an empty text when it is 0.
std::string MerchantHighText(int64_t amount)
{
    // For 12345 the high part is 12; for 999 the division gives 0 and the text stays empty.
    return amount / 1000 != 0 ? LuaGlueMoneyText(amount / 1000) : std::string();
}

// Fills row n, or blanks it when record is null. Controls other than the item are optional and
// skipped if missing. The game info is used without a null test, so the caller must have checked
// it, as uiMerchant_view does.
void MerchantSixRow(UIWindow* window, int32_t n, const SItemData* record)
{
    auto* wall = MerchantFind<UIWallpaper>(window, "UIWallpaper", MerchantName("Skill_Icon_list", n));
    UIItem* pItem = MerchantFind<UIItem>(window, "UIItem", MerchantName("Skill", n));
    KASSERT(pItem);
    auto* radio = MerchantFind<UIRadioButton>(window, "UIRadioButton", MerchantName("Selection", n));
    if (!record)
    {
        const SItemData empty = MerchantEmptyRecord();
        if (pItem)
            pItem->SetItem(&empty);
        if (radio)
            radio->SetCheck(false);
        if (wall)
            wall->SetShow(false);
        return;
    }
    if (wall)
        wall->SetShow(true);
    if (pItem)
    {
        pItem->SetItem(record);
        pItem->SetIgnoreHitTest(false);
        pItem->SetEnable(true);
    }
    CGameInfo* info = LuaGlueGameInfo();
    // The level comes from the item table, not from the record; a type id without a table entry
    // leaves the label as it is.
    if (const SItemInfo* table = info->FindItemInfo(record->typeId))
        if (auto* level = MerchantFind<UIStaticText>(window, "UIStaticText", MerchantName("Level", n)))
            level->SetText(std::to_string(table->level).c_str());
    if (auto* name = MerchantFind<UIStaticTextOptional>(window, "UIStaticTextOptional", MerchantName("Name", n)))
        name->SetText(record->name.c_str());
    if (radio)
        radio->SetCheck(false);
    // A price of 12345 shows as 12 and 345. The remainder is not padded, so 12005 shows as 12 and
    // 5.
    const int32_t price = MerchantPrice(*record);
    if (auto* pe = MerchantFind<UIStaticText>(window, "UIStaticText", MerchantName("pe", n)))
        pe->SetText(std::to_string(price / 1000).c_str());
    if (auto* rn = MerchantFind<UIStaticText>(window, "UIStaticText", MerchantName("rn", n)))
        rn->SetText(std::to_string(price % 1000).c_str());
    PrintConsole("ConverRantToPederRant %d %d", price / 1000, price % 1000);
}

// Fills or blanks a row of the ten-row view. All four controls must be present before one is
// changed, so a row is never left half updated.
void MerchantTenRow(UIWindow* window, int32_t n, const SItemData* record)
{
    UIStaticText* pPederText = MerchantFind<UIStaticText>(window, "UIStaticText", MerchantName("Peder", n));
    KASSERT(pPederText);
    UIStaticText* pRantText = MerchantFind<UIStaticText>(window, "UIStaticText", MerchantName("Rant", n));
    KASSERT(pRantText);
    UIStaticTextOptional* pItemNameText =
        MerchantFind<UIStaticTextOptional>(window, "UIStaticTextOptional", MerchantName("ItemName", n));
    KASSERT(pItemNameText);
    UIItem* pItemControl = MerchantFind<UIItem>(window, "UIItem", MerchantName("Item", n));
    KASSERT(pItemControl);
    if (!pPederText || !pRantText || !pItemNameText || !pItemControl)
        return;
    if (!record)
    {
        const SItemData empty = MerchantEmptyRecord();
        pPederText->SetText("");
        pRantText->SetText("");
        pItemNameText->SetText("");
        pItemControl->SetItem(&empty);
        return;
    }
    const int32_t price = MerchantPrice(*record);
    // Unlike the six-row view, a price below 1000 leaves the high part blank: 500 shows as an
    // empty text and 500.
    pPederText->SetText(MerchantHighText(price).c_str());
    pRantText->SetText(std::to_string(price % 1000).c_str());
    pItemNameText->SetText(record->name.c_str());
    pItemControl->SetItem(record);
}

// The repair-all button's tooltip: the known cost, or nothing while it is not known.
void MerchantRepairTooltip(UIWindow* window, const CGameInfo* info)
{
    LUAGLUE_FIND(UIImageButton, pRepairButton, window, "UIImageButton", "AllRepair");
    if (!pRepairButton)
        return;
    const int32_t cost = info->GetRepairAllCost();
    if (cost == 0)
    {
        // Clears the tooltip so that a cost shown earlier does not linger.
        pRepairButton->SetDesc("");
        return;
    }
    pRepairButton->SetDesc(
        LuaGlueFillText("%s :  ^#00ffff%d ^#433333%s   ^#00ffff%d ^#433333%s",
                        {LuaGlueSystemText(41), cost / 1000, LuaGlueSystemText(75), cost % 1000, LuaGlueSystemText(76)})
            .c_str());
}

// Borrowed pointers to the controls showing the current choice. They are looked up anew on each
// call and not kept between script calls.
struct SMerchantSelection
{
    UIStaticText* total = nullptr;
    UIStaticText* rest = nullptr;
    UIStaticText* count = nullptr;
    UIStaticTextOptional* name = nullptr;
    UIItem* item = nullptr;
};

// Looks up all five controls before judging the result, so every missing one is reported. The
// struct is filled even on failure and may then hold null pointers; use it only when this returns
// true.
bool MerchantFindSelection(UIWindow* window, SMerchantSelection& s)
{
    LUAGLUE_FIND(UIStaticText, pTotalPederText, window, "UIStaticText", "TotalPeder");
    LUAGLUE_FIND(UIStaticText, pTotalRantText, window, "UIStaticText", "TotalRant");
    LUAGLUE_FIND(UIStaticText, pCountText, window, "UIStaticText", "SelectionItemCount");
    LUAGLUE_FIND(UIStaticTextOptional, pItemNameText, window, "UIStaticTextOptional", "SelectionItemName");
    LUAGLUE_FIND(UIItem, pSelectItem, window, "UIItem", "SelectionItem");
    s = {pTotalPederText, pTotalRantText, pCountText, pItemNameText, pSelectItem};
    return pTotalPederText && pTotalRantText && pCountText && pItemNameText && pSelectItem;
}

// Needs a selection that MerchantFindSelection accepted. The total is 64-bit because a unit price
// times a count can exceed 32 bits.
void MerchantShowTotal(const SMerchantSelection& s, int64_t total)
{
    s.total->SetText(MerchantHighText(total).c_str());
    s.rest->SetText(LuaGlueMoneyText(total % 1000).c_str());
}

// How many the player's money pays for at a unit price; a price of 0 (or below) gives none.
int64_t MerchantAffordable(const CGameInfo* info, int32_t price)
{
    // The -1 means "no limit by money" and differs from 0, which means not even one can be paid
    // for. With 1000 money, a price of 300 gives 3 and a price of 2000 gives 0.
    if (price <= 0)
        return -1;
    return std::max<int64_t>(info->GetMoney(), 0) / price;
}
} // namespace

namespace LuaGlue
{
void uiMerchant_Init(UILuaObject* frame)
{
    // The reset comes first because the view draws the page held in this state; otherwise a
    // reopened window would start on the old page.
    MerchantState() = SMerchantSixRowState();
    uiMerchant_view(frame);
}

// Redraws the current six-row page and recomputes the last page. Each redraw also drops the
// selection, because the filled rows lose their radio checks, so nothing can be bought after
// paging until an item is picked again.
void uiMerchant_view(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    SMerchantSixRowState& state = MerchantState();
    state.selected = false;
    state.selection = -1;
    const int32_t total = info->GetMerchantItemCount();
    // Widened to 64 bits so that the multiplication cannot overflow, whatever the page.
    const int64_t first = static_cast<int64_t>(state.page) * kMerchantSixRows;
    int32_t filled = 0;
    for (int32_t n = 0; n < kMerchantSixRows; ++n)
    {
        const int64_t r = first + n;
        if (r < 0 || r >= total)
            break;
        MerchantSixRow(window, n, info->GetMerchantItem(static_cast<int32_t>(r)));
        filled = n + 1;
    }
    // Blanks the rows behind the last item. With 13 items, page 2 starts at item 12 and fills row
    // 0, so rows 1 to 5 are emptied.
    for (int32_t n = std::max(filled, 1); n < kMerchantSixRows; ++n)
        MerchantSixRow(window, n, nullptr);
    // Rounds up to whole pages and turns the count into a last index: 13 items give 18 / 6 - 1 =
    // 2. An empty list would give -1 and is held at 0, which shows as "1 / 1".
    state.lastPage = std::max(0, (total + kMerchantSixRows - 1) / kMerchantSixRows - 1);
    UIStaticText* pLifepage = LuaGlueFindControl<UIStaticText>(window, "UIStaticText", "combatAllPage");
    KASSERT(pLifepage);
    if (pLifepage)
        pLifepage->SetText(LuaGlueFillText("%d / %d", {state.page + 1, state.lastPage + 1}).c_str());
    window->DoRefresh();
}

void uiMerchant_PreviousPage(UILuaObject* frame)
{
    SMerchantSixRowState& state = MerchantState();
    state.page = std::max(0, state.page - 1);
    uiMerchant_view(frame);
}

// Relies on the last page worked out by the previous view call. On the last page it draws the same
// page again, which still clears the selection.
void uiMerchant_NextPage(UILuaObject* frame)
{
    SMerchantSixRowState& state = MerchantState();
    state.lastPage = std::max(0, state.lastPage);
    state.page = std::min(state.page + 1, state.lastPage);
    uiMerchant_view(frame);
}

// The row serves only to find the radio button; what gets selected is the type id of the item
// passed in. An empty slot leaves the earlier selection standing.
void uiMerchant_ItemClicked(UILuaObject* frame, UILuaObject* item, int32_t row)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "uiMerchant_ItemClicked", "UIItem");
    if (!control || !MerchantHolds(*control->GetItemData()))
        return;
    UIRadioButton* pRadioButton = LuaGlueFindControl<UIRadioButton>(LuaGlueWindowOf(frame), "UIRadioButton",
                                                                    MerchantName("Selection", row).c_str());
    KASSERT(pRadioButton);
    if (!pRadioButton)
        return;
    MerchantState().selected = true;
    MerchantState().selection = control->GetItemData()->typeId;
    pRadioButton->SetCheck(true);
}

// Same selection, but starting from the row number: the item is looked up by name and the radio
// button is not touched.
void uiMerchant_ItemClickedIndex(UILuaObject* frame, int32_t row)
{
    UIItem* pSkill = LuaGlueFindControl<UIItem>(LuaGlueWindowOf(frame), "UIItem", MerchantName("Skill", row).c_str());
    KASSERT(pSkill);
    if (!pSkill || !MerchantHolds(*pSkill->GetItemData()))
        return;
    MerchantState().selected = true;
    MerchantState().selection = pSkill->GetItemData()->typeId;
}

// Buys one piece of the selected type. The selection stays, so another click buys the same item
// again.
void uiMerchant_ClickedBuyItem()
{
    if (MerchantState().selected)
        MerchantSend(kMerchantBuyPacket, MerchantState().selection, 1);
}

void MerchantInit(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    LUAGLUE_FIND(UIImageButton, pAllRepair, window, "UIImageButton", "AllRepair");
    LUAGLUE_FIND(UIImageButton, pChoiceRepair, window, "UIImageButton", "ChoiceRepair");
    if (!pAllRepair || !pChoiceRepair || !info)
        return;
    // A merchant of kind 0 offers no repairs, so both repair buttons are disabled for it.
    const bool repairs = info->GetMerchantKind() != 0;
    pAllRepair->Enable(repairs);
    pChoiceRepair->Enable(repairs);
}

int32_t GetMerchantIPage()
{
    const CGameInfo* info = LuaGlueGameInfo();
    return info ? info->GetMerchantPageCount() : 0;
}

// Draws one page of the ten-row view. For a merchant that repairs, it also shows the known repair
// cost and asks the server for a fresh one.
void MerchantView(UILuaObject* frame, int32_t page)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!window || !info)
        return;
    if (info->GetMerchantKind() != 0)
    {
        MerchantRepairTooltip(window, info);
        // For a repairing merchant, page -1 updates just the tooltip. Leaving before the request
        // below means that showing a cost does not ask for it again.
        if (page == -1)
            return;
        SendNeedRepairAllCostPacket();
    }
    const int32_t total = info->GetMerchantItemCount();
    // Only the pages the list has: one at or past the count is refused.
    if (total > 0 && page >= info->GetMerchantPageCount())
        return;
    if (total > 0 && page >= 0)
    {
        // With ten rows and 23 items, page 2 starts at item 20: rows 0 to 2 are filled and the
        // second loop blanks rows 3 to 9. Both loops share n, so each row is written exactly once.
        const int32_t first = page * kMerchantTenRows;
        int32_t n = 0;
        for (; n < kMerchantTenRows && first + n < total; ++n)
            MerchantTenRow(window, n, info->GetMerchantItem(first + n));
        for (; n < kMerchantTenRows; ++n)
            MerchantTenRow(window, n, nullptr);
    }
    window->DoRefresh();
}

// Makes the clicked item the current choice with a count of 1. The price and type id stored here
// are what MerchantBuyItemCount and BuyMerchantItem work from later.
void MerchantItemClick(UILuaObject* item, UILuaObject* frame)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "MerchantItemClick", "UIItem");
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!control || !window || !info || !MerchantHolds(*control->GetItemData()))
        return;
    SMerchantSelection s;
    if (!MerchantFindSelection(window, s))
        return;
    // A copy, so the record stays intact even if the clicked control is the selection slot that
    // SetItem overwrites below.
    const SItemData record = *control->GetItemData();
    const int32_t price = MerchantPrice(record);
    MerchantShowTotal(s, price);
    s.count->SetText("1");
    s.name->SetText(record.name.c_str());
    s.item->SetItem(&record);
    info->SetSlotSelectionB(price);
    info->SetSlotSelectionA(record.typeId);
    info->SetMerchantItemCount(1);
    window->DoRefresh();
}

// Changes the count by delta and shows the new total. The result stays between 1 and what the
// money pays for.
void MerchantBuyItemCount(UILuaObject* countText, UILuaObject* frame, int32_t delta)
{
    auto* text = LuaGlueObjectAs<UIStaticText>(countText, "MerchantBuyItemCount", "UIStaticText");
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = LuaGlueGameInfo();
    if (!text || !window || !info)
        return;
    SMerchantSelection s;
    if (!MerchantFindSelection(window, s))
        return;
    const int32_t price = info->GetSlotSelectionB();
    // Added in 64 bits so that a large delta cannot overflow; a result below 1 becomes 1.
    int64_t count = std::max<int64_t>(static_cast<int64_t>(info->GetMerchantBuyCount()) + delta, 1);
    const int64_t affordable = MerchantAffordable(info, price);
    // With a count of 2, a delta of 5, 1000 money and a price of 300, the 7 is cut to 3. If not
    // even one is affordable, the count still stays at 1. A negative limit, from a price of 0,
    // skips this step.
    if (affordable >= 0)
        count = std::min(count, std::max<int64_t>(affordable, 1));
    // Without a money limit the sum may pass the 32-bit range, and the count is stored as int32_t.
    count = std::min<int64_t>(count, INT32_MAX);
    info->SetMerchantItemCount(static_cast<int32_t>(count));
    text->SetText(LuaGlueMoneyText(count).c_str());
    MerchantShowTotal(s, static_cast<int64_t>(price) * count);
}

// Handles something dropped on the merchant. An inventory item opens the count window at the mouse
// position, an equipped one brings up a message, and other kinds only cause a refresh. No sale is
// sent from here.
void MerchantDrop(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    if (!window || !UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    SDragInfo drag = *ui->GetDragInfo();
    if (drag.kind == kMerchantKindInventory)
    {
        // The drag is started again from a changed copy, so that the sell action is recorded in it
        // before the count window opens.
        drag.pendingKind = kMerchantSellAction;
        ui->StartDrag(&drag);
        int x = 0;
        int y = 0;
        ui->GetMousePos(&x, &y);
        ui->OpenWindow(kMerchantItemCountWindow, x, y);
    }
    else if (drag.kind == kMerchantKindEquipment)
    {
        ui->ShowMessageBoxById(-1, -1, kMerchantEquippedMessage, 0);
    }
    window->DoRefresh();
}

void MerchantDragStart(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "MerchantDragStart", "UIItem");
    CGameInfo* info = LuaGlueGameInfo();
    if (!control || !info || !UIManager::IsCreated() || !MerchantHolds(*control->GetItemData()))
        return;
    const SItemData& record = *control->GetItemData();
    // As many as the money pays for; goods given away (price 0) one stack at a time.
    const int64_t affordable = MerchantAffordable(info, MerchantPrice(record));
    // With 1000 money and a price of 300 the drag carries 3. Too little money gives a count of 0,
    // while a free item takes its record's count, at least 1.
    const int64_t count = affordable >= 0 ? affordable : std::max(record.count, 1);
    SDragInfo drag;
    // For merchant goods the slot field carries the item type, not a position in the list.
    drag.slot = record.itemType;
    drag.m_bDrag = true;
    drag.kind = kMerchantKindMerchant;
    drag.typeId = record.typeId;
    drag.count = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
    UIManager::Get()->StartDrag(&drag);
}

// Buys a single piece at once, bypassing the current choice: the stored type id and price are not
// changed, but the stored count goes back to 1.
void MerchantItemDoubleClick(UILuaObject* item)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, "MerchantItemDoubleClick", "UIItem");
    CGameInfo* info = LuaGlueGameInfo();
    if (!control || !info)
        return;
    info->SetMerchantItemCount(1);
    if (MerchantHolds(*control->GetItemData()))
        MerchantSend(kMerchantBuyPacket, control->GetItemData()->typeId, 1);
}

// Clears the slot list, closes the trade windows and ends the trade with the server. Each local
// step has its own guard, so the end packet is still attempted when the game info or UI manager is
// absent.
void CloseMerchant(UILuaObject*)
{
    if (CGameInfo* info = LuaGlueGameInfo())
        info->ClearSlotList();
    if (UIManager::IsCreated())
    {
        UIManager* ui = UIManager::Get();
        ui->CloseWindow(kMerchantWindow);
        ui->CloseWindow(kMerchantItemCountWindow);
        ui->ShowWindow(kMerchantInventoryWindow, false);
    }
    MerchantSend(PACKET_CS_END_MERCHANT_TRADE);
}

void BuyMerchantItem()
{
    const CGameInfo* info = LuaGlueGameInfo();
    // A type id below 0 counts as nothing chosen. The count is the one last set by a click or by
    // MerchantBuyItemCount.
    if (info && info->GetSlotSelectionA() >= 0)
        MerchantSend(kMerchantBuyPacket, info->GetSlotSelectionA(), info->GetMerchantBuyCount());
}

// A value other than 0 requests repair of everything at once. With 0 nothing is sent: the
// equipment window is shown and the cursor changes, leaving the choice of item to the player.
void ClickRepairButton(int32_t all)
{
    if (all != 0)
    {
        MerchantSend(PACKET_CS_REPAIR_ALL_ITEMS);
        return;
    }
    if (!UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    ui->ShowWindow(kMerchantEquipWindow, true);
    ui->PlayWindowSound(kMerchantEquipWindow, true);
    ui->SetAlternateCursor(true);
}

int32_t MerchantSixRowPage()
{
    return MerchantState().page;
}

// Gives -1 while nothing is selected, whatever id the state still holds.
int32_t MerchantSixRowSelection()
{
    return MerchantState().selected ? MerchantState().selection : -1;
}
} // namespace LuaGlue
