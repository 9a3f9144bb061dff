// The inventory window's script functions.
#include "client/script/LuaGlueInventory.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/ClientPackets.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/script/LuaGlueItemSlots.h"
#include "client/script/LuaGlueUtil.h"
#include "client/script/LuaGlueDrag.h"
#include "client/tables/TableUtil.h"
#include "client/ui/UIGameFrame.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIItemListBox.h"
#include "client/ui/UIXmlAniIcon.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIWallpaper.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "common/PacketIds.h"
#include "platform/os/Log.h"

#include <atomic>
#include <map>
#include <string>

namespace
{
constexpr int32_t kInventoryRowSlots = 8;
constexpr int32_t kInventoryRowHeight = 35;
constexpr int32_t kInventoryWidth = 336;
// More slots than any layout holds: a larger count from the server is held to it.
constexpr int32_t kInventoryMaxSlots = 1024;
constexpr int32_t kInventoryItemCountWindow = 67;
constexpr int32_t kInventoryMerchantWindow = 36;
constexpr int32_t kInventoryJewelWindow = 114;
constexpr int32_t kInventoryEventJewelRClick = 62;
constexpr int32_t kInventoryEventCloseSlotUserItem = 67;
constexpr int32_t kInventoryMessageApplyItem = 165;

// The chosen category, with -1 for no filter. It is kept outside the window so that a refresh
// after an item change applies the same filter as the last sort; laying the window out sets it
// back to -1.
int32_t s_inventoryFilter = -1;

// Gives null instead of asking for an instance that does not exist, so callers test the result.
// InventoryUi does the same for the interface manager.
CGameInfo* InventoryInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

UIManager* InventoryUi()
{
    return UIManager::IsCreated() ? UIManager::Get() : nullptr;
}

// Both values may be addresses of a caller's local structure cast to integers, as for loot
// requests and slot moves, so those are good only while the caller's function runs.
void InventorySend(int type, intptr_t data = 0, intptr_t value = 0)
{
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(type, data, value);
}

// The slot count the server granted, held to what a layout can hold; a count of 0 or below
// (nothing granted yet) gives 0, reported once.
int32_t InventoryClampSlots(int32_t count)
{
    if (count <= 0)
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "inventory: no slots granted (maxItemCount %d)", count);
        return 0;
    }
    return count < kInventoryMaxSlots ? count : kInventoryMaxSlots;
}

// Whether the category filter lets an occupied slot keep its record's flag.
bool InventoryFilterEnables(const CGameInfo* info, const SItemData& record, int32_t filter, bool& decided)
{
    // Turns false only when a filter is set and the item table does not know the type; callers
    // then leave the slot's enabled state as it is.
    decided = true;
    // Without a filter, or for an empty slot, the record's own flag decides.
    if (filter == -1 || record.itemType == gameInfo::ITEM_TYPE_EMPTY)
        return record.usable != 0;
    const SItemInfo* table = info->FindItemInfo(record.typeId);
    if (!table)
    {
        decided = false;
        return false;
    }
    // An item of another category loses its enabled state only when its flag is exactly 1. With
    // filter 3 and sorting type 5, flag 1 falls through to false, flag 2 returns true here, and
    // flag 0 returns false here.
    if (table->sortingType == filter || record.usable != 1)
        return record.usable != 0;
    return false;
}

void InventoryOpenCountWindow(UIManager* ui)
{
    int x = 0;
    int y = 0;
    ui->GetMousePos(&x, &y);
    ui->OpenWindow(kInventoryItemCountWindow, x, y);
}

bool InventoryIsEquipment(const SItemData& record)
{
    return record.typeId != 0 && GetItemCategory(record.itemType) == 20;
}

// Called for ordinary clicks too, so the request goes out only while the alternate cursor is
// active and the item is equipment.
void InventoryRepair(const SItemData& record)
{
    UIManager* ui = InventoryUi();
    if (ui && ui->GetAlternateCursor() && InventoryIsEquipment(record))
        InventorySend(PACKET_CS_REPAIR_ITEM, 0, record.serial);
}

void InventoryDropFromEquipment(const SDragInfo& drag, const SItemData& target, const CGameInfo* info)
{
    // The equipment tab picks the packet: mode 1 sends 654, mode 0 sends 661, and any other mode
    // sends nothing.
    const int32_t mode = info->GetEquipTabMode();
    if (mode != 0 && mode != 1)
        return;
    if (mode == 1)
        PrintConsole(KTEXT("전투직업탈착 %d %d"), target.serial, drag.slot);
    else
        PrintConsole(KTEXT("생활직업탈착 %d %d"), target.serial, drag.slot);
    // Only an empty target is named as the destination. In mode 1, dropping worn slot 4 on the
    // empty slot 12 sends 654 with 12 and 4; if slot 12 is occupied, it sends -1 and 4.
    const int32_t slot = target.itemType == gameInfo::ITEM_TYPE_EMPTY ? target.serial : -1;
    InventorySend(mode == 1 ? 654 : 661, slot, drag.slot);
}

void InventoryDropFromLooting(const SDragInfo& drag, const SItemData& target, CGameInfo* info, UIManager* ui)
{
    // A stack is not requested at once: the count window opens and the drop target is remembered,
    // because the request needs both a count and a slot. A single item is requested directly.
    if (drag.count > 1)
    {
        InventoryOpenCountWindow(ui);
        info->SetPendingLootSlot(target.serial);
        return;
    }
    SLootRequest loot;
    loot.serial = static_cast<uint32_t>(drag.extra[2]);
    loot.count = drag.count;
    InventorySend(HEADER_CS_LOOT_ITEM, reinterpret_cast<intptr_t>(&loot), target.serial);
}

// Kind 0 stands for the inventory and 1 for the bank, as the callers pass them. Dragging 5 pieces
// from inventory slot 3 to bank slot 9 gives a source of kind 0, slot 3, count 5 and a target of
// kind 1, slot 9.
void InventoryMove(uint32_t fromKind, uint32_t toKind, const SDragInfo& drag, const SItemData& target)
{
    SSlotMove from;
    from.kind = fromKind;
    from.slot = static_cast<uint32_t>(drag.extra[2]);
    from.count = drag.count;
    SSlotRef to;
    to.kind = toKind;
    to.slot = static_cast<uint32_t>(target.serial);
    InventorySend(HEADER_CS_MOVE_SLOT_INVENTORY_ITEM, reinterpret_cast<intptr_t>(&from),
                  reinterpret_cast<intptr_t>(&to));
}

// The inventory or the bank: the same window rules over their own records, money and filter.
struct SInventoryContainer
{
    // Keyed by slot number. The records and the last change are references while the slot count
    // and money are copies, so a container is built anew for each call and not kept.
    const std::map<int32_t, SItemData>& records;
    int32_t slotCount;
    int64_t money;
    const SItemData& lastChanged;
    // A reference, so writing it through a const container still changes the file-wide filter.
    int32_t& filter;
};

int32_t s_bankFilter = -1;

// The values are matched to the fields by position, so their order must follow the structure; the
// same holds for BankOf.
SInventoryContainer InventoryOf(CGameInfo* info)
{
    return {info->GetInventory(), info->GetInventorySlotCount(), info->GetMoney(), info->GetLastInventoryItem(),
            s_inventoryFilter};
}

SInventoryContainer BankOf(CGameInfo* info)
{
    return {info->GetBank(), info->GetBankSlotCount(), info->GetBankMoney(), info->GetLastBankItem(), s_bankFilter};
}

// Null means that the slot holds no record, which the layout shows as an empty item.
const SItemData* InventoryRecord(const SInventoryContainer& c, int32_t slot)
{
    const auto it = c.records.find(slot);
    return it == c.records.end() ? nullptr : &it->second;
}

// False when nothing was laid out (no slots granted, or a part of the window missing).
bool InventoryLayOut(UIWindow* window, const SInventoryContainer& c)
{
    if (!window)
        return false;
    // Set before the slot count is tested, so it takes effect even when nothing can be laid out
    // yet.
    if (auto* gameFrame = dynamic_cast<UIGameFrame*>(window))
        gameFrame->SetPickCheckByAlpha(true);
    const int32_t slots = InventoryClampSlots(c.slotCount);
    if (slots == 0)
        return false;
    auto* pMiddle = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "UIInven_WP_Middle");
    KASSERT(pMiddle);
    auto* pEnd = LuaGlueFindControl<UIWallpaper>(window, "UIWallpaper", "UIInven_WP_End");
    KASSERT(pEnd);
    auto* pTabAll = LuaGlueFindControl<UIRadioButton>(window, "UIRadioButton", "Tab_All");
    KASSERT(pTabAll);
    if (!pMiddle || !pEnd || !pTabAll)
        return false;
    // A partly filled last row still gets its row.
    const int32_t rows = (slots + kInventoryRowSlots - 1) / kInventoryRowSlots;
    // The window is a 73 high top, the rows and a 54 high end, which gives the 127 below. With 50
    // slots there are 7 rows: the middle is 245 high, the end starts at 318 and the window is 372
    // high.
    pMiddle->SetRect(0, 73, kInventoryWidth, rows * kInventoryRowHeight);
    pEnd->SetRect(0, 73 + rows * kInventoryRowHeight, kInventoryWidth, 54);
    window->SetRect(window->GetX(), window->GetY(), kInventoryWidth, 127 + rows * kInventoryRowHeight);
    pTabAll->SetCheck(true);
    // Reset together with the tab button, because the loop below enables slots by their record
    // flag alone and applies no category.
    c.filter = -1;
    if (auto* list = LuaGlueFindControl<UIItemListBox>(window, "UIItemListBox", "All"))
        list->SetItemCount(slots - 1, "");
    for (int32_t s = 1; s <= slots; ++s)
    {
        UIItem* item = LuaGlueSlotItem(window, s);
        if (!item)
            continue;
        const SItemData* record = InventoryRecord(c, s);
        // Built with the slot's own number, so an empty slot still knows its place; the drop
        // functions read that number from the target.
        const SItemData empty = SItemData::MakeEmpty(s);
        item->SetItem(record ? record : &empty);
        // A slot without a record stays enabled.
        item->SetEnable(record ? record->usable != 0 : true);
    }
    LuaGlueShowMoney(window, c.money, "pe", "rn");
    return true;
}

void InventoryRefresh(UIWindow* window, const SInventoryContainer& c)
{
    CGameInfo* info = InventoryInfo();
    if (!window || !info)
        return;
    const SItemData& record = c.lastChanged;
    // The last changed record decides what is refreshed: a non-zero serial names the one slot to
    // redraw, and zero means that the money text is updated instead.
    if (record.serial != 0)
    {
        PrintConsole("%s", KTEXT("아이템업데이트"));
        // The serial of an inventory or bank record serves as its slot number.
        if (UIItem* item = LuaGlueSlotItem(window, record.serial))
        {
            item->SetItem(&record);
            bool decided = true;
            const bool enable = InventoryFilterEnables(info, record, c.filter, decided);
            if (decided)
                item->SetEnable(enable);
        }
    }
    else
        LuaGlueShowMoney(window, c.money, "pe", "rn");
    window->DoRefresh();
}

void InventorySort(UIWindow* window, const SInventoryContainer& c, int32_t category)
{
    // Stored before any lookup, so the choice holds for later refreshes even when the list or the
    // game data is missing.
    c.filter = category;
    auto* pItemListBox = LuaGlueFindControl<UIItemListBox>(window, "UIItemListBox", "All");
    KASSERT(pItemListBox);
    CGameInfo* info = InventoryInfo();
    if (!pItemListBox || !info)
        return;
    const int32_t slots = InventoryClampSlots(c.slotCount);
    for (int32_t s = 1; s <= slots; ++s)
    {
        UIItem* item = LuaGlueSlotItem(window, s);
        if (!item)
            continue;
        const SItemData* record = InventoryRecord(c, s);
        if (!record)
        {
            // Choosing a category enables empty slots, while going back to -1 leaves them as they
            // are.
            if (category != -1)
                item->SetEnable(true);
            continue;
        }
        bool decided = true;
        const bool enable = InventoryFilterEnables(info, *record, category, decided);
        if (decided)
            item->SetEnable(enable);
    }
}

// The source kind, 0 for the inventory and 13 for the bank, travels with the drag; ItemDrop and
// uiBank_Drop read it to choose the request.
void InventoryStartDrag(UILuaObject* item, const char* function, int32_t sourceKind)
{
    auto* control = LuaGlueObjectAs<UIItem>(item, function, "UIItem");
    CGameInfo* info = InventoryInfo();
    UIManager* ui = InventoryUi();
    if (!control || !info || !ui)
        return;
    const SItemData& record = *control->GetItemData();
    // Empty slots and items that the item table does not know cannot be dragged.
    if (record.itemType == gameInfo::ITEM_TYPE_EMPTY || !info->FindItemInfo(record.typeId))
        return;
    SDragInfo drag = LuaGlueItemDrag(record, sourceKind);
    drag.extra[3] = record.container;
    drag.extra[6] = record.usable != 0;
    ui->StartDrag(&drag);
}

UIWindow* InventoryFocusIcon(UIItem* item)
{
    for (UIWindow* child : item->GetChildren())
        if (std::string(child->GetName()) == "Focus" && std::string(child->GetClassName()) == "UIXmlAniIcon")
            return child;
    return nullptr;
}

// Searches from the start after each removal, because removing a child changes the list being
// walked; it ends when no focus icon is left.
void InventoryRemoveFocus(UIItem* item)
{
    // Removing a child deletes it.
    while (UIWindow* focus = InventoryFocusIcon(item))
        item->RemoveChild(focus);
}
} // namespace

namespace LuaGlue
{
int32_t GetInventoryCategoryFilter()
{
    return s_inventoryFilter;
}

int32_t GetBankCategoryFilter()
{
    return s_bankFilter;
}

void SetInventoryItemInit(UILuaObject* frame)
{
    CGameInfo* info = InventoryInfo();
    // The layout enables slots by record flag, so the check of what the player can use must come
    // after it, and it is skipped when nothing was laid out.
    if (info && InventoryLayOut(LuaGlueWindowOf(frame), InventoryOf(info)))
        uiInventory_UpdateUseItem(frame);
}

void SetInventoryItem(UILuaObject* frame)
{
    if (CGameInfo* info = InventoryInfo())
        InventoryRefresh(LuaGlueWindowOf(frame), InventoryOf(info));
}

void uiInventory_ItemSort(UILuaObject* frame, int32_t category)
{
    // Without game data there are no slots to change, but the category is still stored for
    // GetInventoryCategoryFilter.
    if (CGameInfo* info = InventoryInfo())
        InventorySort(LuaGlueWindowOf(frame), InventoryOf(info), category);
    else
        s_inventoryFilter = category;
}

void uiBank_Init(UILuaObject* frame)
{
    // Unlike the inventory, the bank gets no check of what the player can use, so the record flags
    // stand.
    if (CGameInfo* info = InventoryInfo())
        InventoryLayOut(LuaGlueWindowOf(frame), BankOf(info));
}

void uiBank_SetBankItem(UILuaObject* frame)
{
    if (CGameInfo* info = InventoryInfo())
        InventoryRefresh(LuaGlueWindowOf(frame), BankOf(info));
}

void uiBank_ItemSort(UILuaObject* frame, int32_t category)
{
    if (CGameInfo* info = InventoryInfo())
        InventorySort(LuaGlueWindowOf(frame), BankOf(info), category);
    else
        s_bankFilter = category;
}

void uiBank_DragStart(UILuaObject* item)
{
    InventoryStartDrag(item, "uiBank_DragStart", 13);
}

void uiBank_Drop(UILuaObject* item)
{
    auto* control = dynamic_cast<UIItem*>(LuaGlueWindowOf(item));
    UIManager* ui = InventoryUi();
    if (!control)
    {
        PrintConsole("!tempItem");
        return;
    }
    if (!ui)
        return;
    const SItemData& target = *control->GetItemData();
    const SDragInfo drag = *ui->GetDragInfo();
    // The kind is compared as well as the slot, because inventory and bank number their slots
    // alike: inventory slot 3 dropped on bank slot 3 is a real move.
    if (drag.kind == 13 && target.serial == drag.extra[2])
    {
        PrintConsole("Self drop %d %d", target.serial, drag.extra[2]);
        return;
    }
    // The bank takes drags from the inventory and from itself; any other source is ignored.
    if (drag.kind == 0)
    {
        PrintConsole(KTEXT("아이템이동%d %d"), drag.extra[2], target.serial);
        InventoryMove(0, 1, drag, target);
    }
    else if (drag.kind == 13)
        InventoryMove(1, 1, drag, target);
}

void ItemDragStart(UILuaObject* item)
{
    InventoryStartDrag(item, "ItemDragStart", 0);
}

void ItemDrop(UILuaObject* item)
{
    auto* control = dynamic_cast<UIItem*>(LuaGlueWindowOf(item));
    CGameInfo* info = InventoryInfo();
    UIManager* ui = InventoryUi();
    if (!control)
    {
        PrintConsole("!tempItem");
        return;
    }
    if (!info || !ui)
        return;
    const SItemData& target = *control->GetItemData();
    // Taken by value, so starting a new drag in case 4 cannot alter the record being read here.
    const SDragInfo drag = *ui->GetDragInfo();
    if (drag.kind == 0 && target.serial == drag.extra[2])
    {
        PrintConsole("Self drop");
        return;
    }
    // The source of the drag chooses the request, and a kind that is not listed does nothing.
    switch (drag.kind)
    {
    case 0:
        PrintConsole(KTEXT("아이템이동%d %d"), drag.extra[2], target.serial);
        InventoryMove(0, 0, drag, target);
        break;
    case 13: InventoryMove(1, 0, drag, target); break;
    case 1: InventoryDropFromEquipment(drag, target, info); break;
    case 4: {
        // The drag is started again with pending kind 0 before the count window opens, and no
        // packet is sent from here. ItemRClick builds the opposite pair, kind 0 with pending kind
        // 4.
        SDragInfo copy = drag;
        copy.pendingKind = 0;
        ui->StartDrag(&copy);
        InventoryOpenCountWindow(ui);
        break;
    }
    case 5: InventorySend(HEADER_CS_SUBTRACT_ITEM_FROM_EXCHANGE_LIST, drag.extra[2], drag.count); break;
    case 6: InventoryDropFromLooting(drag, target, info, ui); break;
    case 7: InventorySend(PACKET_CS_REMOVE_PROCESSING_ITEM, drag.extra[2], drag.count); break;
    case 9:
        // This request names the item by extra[4], where the other sources use extra[2]; a count
        // of 0 or below sends nothing.
        if (drag.count > 0)
            InventorySend(PACKET_CS_TAKE_POST_ITEM, drag.extra[4]);
        break;
    default: break;
    }
}

void uiInventory_ItemClick(UILuaObject* item)
{
    PrintConsole("ItemClick");
    auto* control = LuaGlueObjectAs<UIItem>(item, "uiInventory_ItemClick", "UIItem");
    CGameInfo* info = InventoryInfo();
    if (!control || !info)
        return;
    const SItemData& record = *control->GetItemData();
    // While a slot item is in use, the click chooses the item it is applied to, and no repair is
    // tried.
    if (info->IsUsingSlotItem())
    {
        if (CGameWorld* world = CGameWorld::Get())
            world->SendMessageToPlayer(kInventoryMessageApplyItem, record.serial, 0);
        if (UIManager* ui = InventoryUi())
            ui->SendEvent(UIID_INVENTORY, kInventoryEventCloseSlotUserItem);
        // uiInventory_CloseSlotUserItem reads the slot in use to find the focus icon, so the state
        // is reset only after the close event has been sent.
        info->SetUsingSlotItem(-1, 0);
        return;
    }
    InventoryRepair(record);
}

void ItemInfoSelect(UILuaObject* item)
{
    auto* pItem = LuaGlueObjectAs<UIItem>(item, "ItemInfoSelect", "UIItem");
    if (pItem)
        InventoryRepair(*pItem->GetItemData());
}

void CheckStuffItem(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = InventoryInfo();
    if (!window || !info)
        return;
    const int32_t skillId = info->GetStuffMakeState()->skillId;
    // The processing kind comes from the server: the table reports one it does not know.
    const bool known = info->HasStuffSkill(skillId);
    const int32_t accepted = known ? info->GetStuffType(skillId) : 0;
    for (const auto& entry : info->GetInventory())
    {
        UIItem* item = LuaGlueSlotItem(window, entry.first);
        if (!item)
            continue;
        // Each occupied slot is disabled first and only matching stuff is enabled again, so an
        // unknown skill leaves them all disabled. Slots without a record are not visited.
        item->SetEnable(false);
        const SItemInfo* table = info->FindItemInfo(entry.second.typeId);
        // The known flag is tested as well, because the fallback type 0 could equal the type of a
        // real item.
        if (known && table && table->stuffType == accepted)
            item->SetEnable(true);
    }
}

void ResetInventoryEnable(UILuaObject* frame)
{
    auto* pTabAll = LuaGlueFindControl<UIRadioButton>(LuaGlueWindowOf(frame), "UIRadioButton", "Tab_All");
    KASSERT(pTabAll);
    if (!pTabAll)
        return;
    pTabAll->SetCheck(true);
    // Sorting with -1 gives each occupied slot back the flag of its record, which undoes what
    // CheckStuffItem disabled.
    uiInventory_ItemSort(frame, -1);
}

void uiInventory_UpdateUseItem(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = InventoryInfo();
    CGameWorld* world = CGameWorld::Get();
    if (!window || !info || !world)
        return;
    for (const auto& entry : info->GetInventory())
        if (UIItem* item = LuaGlueSlotItem(window, entry.first))
            item->SetEnable(world->CanPlayerUseItem(entry.second.typeId));
}

void DeleteItem(UILuaObject* frame)
{
    CGameInfo* info = InventoryInfo();
    if (!info)
        return;
    // The slot is found through the last changed record, so that record must still name the
    // removed item when this runs.
    if (UIItem* item = LuaGlueSlotItem(LuaGlueWindowOf(frame), info->GetLastInventoryItem().serial))
        item->ResetItem();
}

void ItemRClick(UILuaObject* item, UILuaObject* frame)
{
    PrintConsole("ItemRClick");
    auto* control = dynamic_cast<UIItem*>(LuaGlueWindowOf(item));
    CGameInfo* info = InventoryInfo();
    UIManager* ui = InventoryUi();
    if (!control || !info || !ui)
        return;
    // Any slot use in progress ends first, whatever the click then does.
    uiInventory_CloseSlotUserItem(frame);
    // A copy, so the steps below work on the item as it was clicked even if the control changes
    // meanwhile.
    const SItemData record = *control->GetItemData();
    // The open window decides what a right click means: the jewel window comes first, then the
    // merchant window, and the item is used only when neither is shown.
    if (ui->IsWindowShowed(kInventoryJewelWindow))
    {
        // Stored before the event is sent, so its handler can find the item.
        info->SetJewelItem(&record);
        ui->SendEvent(kInventoryJewelWindow, kInventoryEventJewelRClick);
        return;
    }
    if (ui->IsWindowShowed(kInventoryMerchantWindow))
    {
        // Empty slots and unknown items are not offered for sale.
        if (record.itemType == gameInfo::ITEM_TYPE_EMPTY || !info->FindItemInfo(record.typeId))
            return;
        SDragInfo sale = LuaGlueItemDrag(record, 0, false);
        sale.pendingKind = 4;
        sale.extra[6] = record.usable != 0;
        ui->StartDrag(&sale);
        InventoryOpenCountWindow(ui);
        return;
    }
    GameProxyUseQuickSlotItem(&record);
}

void uiInventory_UpdateCoolTime(UILuaObject* frame)
{
    UIWindow* window = LuaGlueWindowOf(frame);
    CGameInfo* info = InventoryInfo();
    if (!window || !info)
        return;
    for (const auto& cool : info->GetCoolTimes())
        for (const auto& entry : info->GetInventory())
        {
            const SItemInfo* table = info->FindItemInfo(entry.second.typeId);
            // Cool times are keyed by skill, so all items that share a skill show the same
            // percentage.
            if (!table || table->skillId != cool.first)
                continue;
            if (UIItem* item = LuaGlueSlotItem(window, entry.first))
                item->SetCoolTime(static_cast<float>(cool.second.percent));
        }
}

void uiInventory_StartSlotUserItem(UILuaObject* frame)
{
    CGameInfo* info = InventoryInfo();
    if (!info)
        return;
    UIItem* pItem = LuaGlueSlotItem(LuaGlueWindowOf(frame), info->GetUsingSlotItem());
    KASSERT(pItem);
    // With no item control for the slot in use, the assertion reports it and no icon is made.
    if (!pItem)
        return;
    // A second start replaces the focus of the first.
    InventoryRemoveFocus(pItem);
    auto* focus = new UIXmlAniIcon;
    focus->LoadAniById(0);
    // The item becomes the icon's parent here, which is what lets InventoryRemoveFocus find it
    // among the children and delete it.
    focus->Create(0, 0, pItem->GetWidth(), pItem->GetHeight(), pItem);
    // InventoryFocusIcon recognises the icon by this name and the class name together; if either
    // differed, the icon could not be found and removed.
    focus->SetName("Focus");
    focus->SetClassName("UIXmlAniIcon");
    focus->StartAni();
    focus->MoveWithOffset(-1, -1);
    PrintConsole("StartSlotUserItem");
}

void uiInventory_CloseSlotUserItem(UILuaObject* frame)
{
    CGameInfo* info = InventoryInfo();
    if (!info)
        return;
    // A missing slot item skips only the removal of the icon. The state is reset in any case, so
    // ItemRClick can call this without knowing whether a slot item is in use.
    if (UIItem* item = LuaGlueSlotItem(LuaGlueWindowOf(frame), info->GetUsingSlotItem()))
        InventoryRemoveFocus(item);
    info->SetUsingSlotItem(-1, 0);
}
} // namespace LuaGlue
