// The game proxy of items: the inventory and bank lists, slot moves and slot counts, the life
// equipment the server takes off, durability and its warning, repair and looting.
#include "client/net/GameProxy.h"
#include "client/net/ProxyAccess.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/ByteOrder.h"

#include <cstdint>

namespace
{

constexpr int32_t ITEMS_SOUND_FAILED = 1;
constexpr int32_t ITEMS_SOUND_REPAIRED = 49;
constexpr int32_t ITEMS_EVENT_LOOT_LIST = 1;
constexpr uint8_t ITEMS_JOB_CLASS_COMBAT = 1;
constexpr uint8_t ITEMS_JOB_CLASS_LIFE = 0;
// The limit is inclusive: ItemsIsWorn counts an item at exactly 20 percent as worn.
constexpr int32_t ITEMS_DURABILITY_WARNING_PERCENT = 20;

// Packets can be handled while no interface exists; the sound is then dropped without an error.
void ItemsPlaySound(int32_t soundId)
{
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(soundId);
}

// Without a world the answer is 0. The callers ask for it while adding an item, so usability is
// judged at that moment and with the type alone.
uint8_t ItemsUsable(int32_t typeId)
{
    const CGameWorld* world = ProxyGameWorld();
    return world != nullptr && world->CanPlayerUseItem(typeId) ? 1 : 0;
}

// The fields of one SLOT_ITEM record.
struct SItemsSlotRecord
{
    int32_t serial;
    int32_t typeId;
    int32_t count;
    int32_t durability;
    int32_t maxDurability;
    int32_t extraValue;
    SItemOptionBlock options;
};

// Reads one little-endian record at fixed offsets and expects SLOT_ITEM_SIZE readable bytes; it
// checks no length itself. Bytes 12 to 15 and 24 to 27 are not read, so the offsets are not a
// plain count of the fields.
SItemsSlotRecord ItemsReadSlotRecord(const uint8_t* record)
{
    SItemsSlotRecord r;
    r.serial = static_cast<int32_t>(ReadLE32(record + 0));
    r.typeId = static_cast<int32_t>(ReadLE32(record + 4));
    r.count = static_cast<int32_t>(ReadLE32(record + 8));
    r.durability = static_cast<int32_t>(ReadLE32(record + 16));
    r.maxDurability = static_cast<int32_t>(ReadLE32(record + 20));
    r.extraValue = static_cast<int32_t>(ReadLE32(record + 28));
    r.options.Read(record + 32, SItemOptionBlock::BYTE_SIZE);
    return r;
}

// durability x 100 / maximum in 64 bits: a maximum below 100 gives no zero divisor, and a
// maximum of 0 (an item that does not wear) gives no rating.
bool ItemsIsWorn(int32_t durability, int32_t maxDurability)
{
    // Also keeps a zero or negative maximum away from the division below.
    if (maxDurability <= 0)
        return false;
    // The division cuts off the fraction, so the limit reaches slightly above 20 percent: 209 of
    // 1000 gives 20 and is worn, 210 of 1000 gives 21 and is not.
    return int64_t(durability) * 100 / maxDurability <= ITEMS_DURABILITY_WARNING_PERCENT;
}

} // namespace

// Replaces the whole inventory. The records must hold count entries of SLOT_ITEM_SIZE bytes each;
// a count of 0 leaves an empty list but still sets the slot count and the flag.
void GameProxySetInventoryList(uint32_t count, int32_t slotCount, uint8_t flag, const uint8_t* records)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The window is hidden before the list is emptied, so it is not on show while the items are
    // being replaced.
    if (UIManager::IsCreated())
        UIManager::Get()->ShowWindow(UIID_INVENTORY, false);
    info->ClearInventory();
    for (uint32_t i = 0; i < count; ++i)
    {
        // The index is widened to size_t before the multiplication, so the offset is not computed
        // in 32 bits where size_t is wider.
        const SItemsSlotRecord r = ItemsReadSlotRecord(records + size_t(i) * SLOT_ITEM_SIZE);
        info->AddInventoryItem(r.typeId, r.count, r.durability, r.maxDurability, r.serial, r.extraValue,
                               ItemsUsable(r.typeId), r.options);
    }
    info->SetInventorySlotCount(slotCount);
    info->SetInventoryListFlag(flag);
    // Must follow the loop: the quick slots are linked again to items that were just added, and
    // only then is their window told to refresh.
    info->RelinkQuickSlotItems(0);
    UIManager::SendEventIfCreated(UIID_QUICK_SLOT, EVENT_REFRESH_QUICK_SLOT);
}

// Adds one item to the existing list and, unlike the full list, also shows a change notice.
void GameProxyAddInventoryItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability,
                               int32_t extraValue, int32_t serial, const SItemOptionBlock& options)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The two value orders differ: this function takes extraValue before serial, while
    // AddInventoryItem takes serial first. Both are int32_t, so the compiler would not report a
    // swap.
    info->AddInventoryItem(typeId, count, durability, maxDurability, serial, extraValue, ItemsUsable(typeId), options);
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
    info->ShowItemChangeNotice();
}

// Replaces the whole bank in the same way as the inventory list, but ends by opening the bank
// window. The packet therefore both fills the bank and brings it on screen.
void GameProxySetBankList(uint32_t count, int32_t slotCount, const uint8_t* records)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->ClearBank();
    for (uint32_t i = 0; i < count; ++i)
    {
        const SItemsSlotRecord r = ItemsReadSlotRecord(records + size_t(i) * SLOT_ITEM_SIZE);
        info->AddBankItem(r.typeId, r.count, r.durability, r.maxDurability, r.serial, r.extraValue,
                          ItemsUsable(r.typeId), r.options);
    }
    info->SetBankSlotCount(slotCount);
    // Opened last, when the items and the slot count are already in place.
    if (UIManager::IsCreated())
        UIManager::Get()->OpenWindow(UIID_BANK_BOARD);
}

// As with the inventory, extraValue and serial change places on the way to AddBankItem. No change
// notice is shown here.
void GameProxyAddBankItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability, int32_t extraValue,
                          int32_t serial, const SItemOptionBlock& options)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->AddBankItem(typeId, count, durability, maxDurability, serial, extraValue, ItemsUsable(typeId), options);
    UIManager::SendEventIfCreated(UIID_BANK_BOARD, EVENT_INVALIDATE);
}

// Collects the moves first and applies them together, so all records of one packet are known
// before the first one takes effect.
void GameProxyMoveSlotItems(uint32_t count, const uint8_t* records)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // Drops moves left from before, which would otherwise be applied along with the new ones.
    info->ClearPendingMoves();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = records + size_t(i) * SMoveSlotItem::BYTE_SIZE;
        SMoveSlotItem move;
        move.Read(record, SMoveSlotItem::BYTE_SIZE);
        PrintConsole("OnPacketMoveSlotItem %d %d", record[0], record[13]);
        info->AddPendingMove(move);
    }
    info->ApplyPendingMoves();
    // The guard matters because the first record is read again here; with a count of 0 there is
    // none. Only that first move swaps quick slot serials, however many moves the packet holds.
    if (count > 0)
    {
        SMoveSlotItem first;
        first.Read(records, SMoveSlotItem::BYTE_SIZE);
        info->SwapQuickSlotSerials(first.srcSerial, first.dstSerial);
    }
}

void GameProxySetInventorySlotCount(int32_t count)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetInventorySlotCount(count);
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_SLOT_COUNT_CHANGED);
}

void GameProxySetBankSlotCount(int32_t count)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetBankSlotCount(count);
    UIManager::SendEventIfCreated(UIID_BANK_BOARD, EVENT_SLOT_COUNT_CHANGED);
}

// Moves a worn life item back to the inventory. An empty equipment slot ends the call with nothing
// changed.
void GameProxyUnequipLifeItem(int32_t serial, uint8_t equipSlot)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const SEquipItem* entry = info->GetLifeEquipItem(equipSlot);
    if (entry == nullptr)
        return;
    // The packet carries no option block: the item keeps the one it had while equipped.
    info->RemoveInventoryItem(serial);
    // The item is rebuilt from its equipment entry with a count of 1 and the serial from the
    // packet. Any entry with that serial was removed just before, so the item is not listed twice.
    info->AddInventoryItem(entry->typeId, 1, entry->durability, entry->maxDurability, serial, entry->extraValue,
                           ItemsUsable(entry->typeId), entry->optionBlock);
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
    // The look changes only while the life class is active; in the other class the item just moves
    // between the lists.
    if (info->GetJobClass() == ITEMS_JOB_CLASS_LIFE)
        info->PushAppearanceChange(GetEquipPartIndex(equipSlot), info->GetPlayerAppearance()->auxValue);
    // Comes last because entry points to the equipped item, whose fields are read above.
    info->RemoveLifeEquip(equipSlot);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
}

// Takes off one item and then clears the further slots listed with it. Those slots are only
// emptied; no extra inventory item is added for them.
void GameProxyUnequipLifeItemSet(int32_t serial, uint8_t equipSlot, const uint8_t* slots)
{
    CGameInfo* info = ProxyGameInfo();
    // Tested before the call below, which empties the slot. With no item in the main slot the
    // listed slots stay untouched too.
    if (info == nullptr || info->GetLifeEquipItem(equipSlot) == nullptr)
        return;
    GameProxyUnequipLifeItem(serial, equipSlot);
    // The list ends at the first 0 or after WIRED_SLOT_COUNT entries. For 5, 7, 0, 9 slots 5 and 7
    // are cleared and 9 is not reached.
    for (uint32_t i = 0; i < WIRED_SLOT_COUNT && slots[i] != 0; ++i)
    {
        info->RemoveLifeEquip(slots[i]);
        UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
    }
}

void GameProxySetLifeItemDurability(uint8_t equipSlot, int32_t durability, int32_t maxDurability)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetLifeEquipDurability(equipSlot, durability, maxDurability);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
}

// Stores the new values before the warning check, which reads them back from the game information.
void GameProxySetCombatItemDurability(uint8_t equipSlot, int32_t durability, int32_t maxDurability)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetCombatEquipDurability(equipSlot, durability, maxDurability);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
    GameProxyCheckDurabilityWarning(equipSlot);
}

// Marks a combat slot as worn and tells the state window. It only raises the warning; a slot that
// is no longer worn is left to UpdateWornEquipSlot after a repair.
void GameProxyCheckDurabilityWarning(uint8_t equipSlot)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const SEquipItem* item = info->GetCombatEquipItem(equipSlot);
    if (item == nullptr || !ItemsIsWorn(item->durability, item->maxDurability))
        return;
    info->SetWornEquipSlot(equipSlot);
    UIManager::SendEventIfCreated(UIID_STATE, EVENT_CHECK_BROKEN_ITEM);
}

void GameProxySetRepairCost(int32_t cost, uint8_t keep)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetRepairCost(cost);
    // The cost is stored in either case; a nonzero keep only holds back the event to the inventory
    // window.
    if (keep == 0)
        UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_REPAIR_COST);
}

void GameProxySetRepairAllCost(int32_t cost)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetRepairAllCost(cost);
    UIManager::SendEventIfCreated(UIID_MERCHANT, EVENT_REPAIR_COST);
}

// A failed repair plays its sound and leaves the stored cost as it was. A success resets the cost
// to 0 before the windows are told, so the inventory window is notified after the reset.
void GameProxyApplyItemRepaired(uint8_t success)
{
    if (success == 0)
    {
        ItemsPlaySound(ITEMS_SOUND_FAILED);
        return;
    }
    CGameInfo* info = ProxyGameInfo();
    if (info != nullptr)
        info->SetRepairCost(0);
    ItemsPlaySound(ITEMS_SOUND_REPAIRED);
    // Durability itself is not written here; this only has the worn slot worked out again.
    if (info != nullptr)
        info->UpdateWornEquipSlot();
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
    UIManager::SendEventIfCreated(UIID_MERCHANT, EVENT_INVALIDATE);
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_REPAIR_COST);
}

void GameProxyApplyAllItemsRepaired(uint8_t success)
{
    // Done before the result is looked at, so the normal cursor returns after a failure as well.
    if (UIManager::IsCreated())
        UIManager::Get()->SetAlternateCursor(false);
    if (success == 0)
    {
        ItemsPlaySound(ITEMS_SOUND_FAILED);
        return;
    }
    ItemsPlaySound(ITEMS_SOUND_REPAIRED);
    if (CGameInfo* info = ProxyGameInfo())
    {
        info->SetRepairAllCost(0);
        info->UpdateWornEquipSlot();
    }
    UIManager::SendEventIfCreated(UIID_MERCHANT, EVENT_INVALIDATE);
}

// Each record gives three little-endian 32-bit values from its start. The old loot is cleared
// first, so the list holds this packet's items alone.
void GameProxySetLootList(uint32_t count, const uint8_t* records)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    info->ClearLootItems();
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = records + size_t(i) * LOOT_ITEM_SIZE;
        info->AddLootItem(static_cast<int32_t>(ReadLE32(record)), static_cast<int32_t>(ReadLE32(record + 4)),
                          static_cast<int32_t>(ReadLE32(record + 8)));
    }
    // Without a world the window opens at 0, 0; otherwise the position is asked for the selected
    // object.
    int32_t x = 0;
    int32_t y = 0;
    if (const CGameWorld* world = ProxyGameWorld())
        world->GetObjectScreenPos(static_cast<uint64_t>(*info->GetSelectedObjectId()), x, y);
    if (UIManager::IsCreated())
        UIManager::Get()->OpenWindow(UIID_LOOTING, x, y);
    // Sent after the window is opened, so that the event finds it there with the loot already
    // stored.
    UIManager::SendEventIfCreated(UIID_LOOTING, ITEMS_EVENT_LOOT_LIST);
}

void GameProxyEndLooting(uint64_t looterId)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    // The looter can be another player: the windows close only when the id is the player's own,
    // while the world is told for whichever looter it is.
    if (info->GetPlayerId() == looterId && UIManager::IsCreated())
    {
        UIManager* ui = UIManager::Get();
        ui->CloseWindow(UIID_LOOTING);
        if (ui->IsWindowShowed(UIID_TOOLTIP))
            ui->CloseWindow(UIID_TOOLTIP);
    }
    info->ClearLootItems();
    if (CGameWorld* world = ProxyGameWorld())
        world->EndLooting(looterId);
}
