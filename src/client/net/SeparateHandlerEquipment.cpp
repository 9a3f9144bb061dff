// The equipment, repair and looting packets: the combat and life equipment lists, the change
// walks of 653 and 660 with their swap holder, single unequips, durability, repair costs and
// results, the loot list and the looting signs.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/net/PacketReader.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

namespace
{

constexpr uint8_t EQUIP_TYPE_EQUIP = 0;
constexpr uint8_t EQUIP_TYPE_UNEQUIP = 1;
constexpr uint8_t EQUIP_TYPE_WIRED_EQUIP = 2;
// EquipWalkChanges rejects types above this one, so it must stay the highest; a new type also
// needs its record size chosen there.
constexpr uint8_t EQUIP_TYPE_WIRED_UNEQUIP = 3;
// One type byte, four bytes of serial and one slot byte: 1 + 4 + 1 = 6.
constexpr uint32_t EQUIP_RECORD_SIZE = 6;
// A wired record repeats the plain layout and appends its further slots, so the first 6 bytes are
// read the same way for both kinds.
constexpr uint32_t EQUIP_WIRED_RECORD_SIZE = EQUIP_RECORD_SIZE + WIRED_SLOT_COUNT;
constexpr int32_t EQUIP_LOOT_ACTION = 200004;
constexpr int32_t EQUIP_LOOT_SIGN_EFFECT = 2001;
// The message that starts the loot effect and the one that stops it must carry the same handle, or
// the stop would not match the running effect.
constexpr int32_t EQUIP_LOOT_SIGN_HANDLE = 9;

// Without a game world the item counts as not usable and 0 is returned.
uint8_t EquipUsable(int32_t typeId)
{
    const CGameWorld* world = ProxyGameWorld();
    return world != nullptr && world->CanPlayerUseItem(typeId) ? 1 : 0;
}

// One of the two equipment sets of the game state, with its swap holder and the job class
// whose look it gives.
struct SEquipSet
{
    // Borrowed, not owned, and used without a null test by the methods below; whoever builds a set
    // checks the pointer first.
    CGameInfo* info;
    bool combat;

    uint8_t JobClass() const { return combat ? 1 : 0; }
    // Both sets can change at any time, but the player's look follows the set of the current job
    // class. With job class 0, a change to the combat set leaves the look alone.
    bool GivesLook() const { return info->GetJobClass() == JobClass(); }
    // Gives null for an empty slot, which EquipApplyUnequip relies on to drop a record.
    SEquipItem* Get(uint8_t slot) const
    {
        return combat ? info->GetCombatEquipItem(slot) : info->GetLifeEquipItem(slot);
    }
    // Stores the record under its slot, replacing what the slot held.
    void Store(const SEquipItem& item) const
    {
        // The slot is taken from item.equipSlot, so callers fill that field before storing.
        if (combat)
        {
            info->RemoveCombatEquip(item.equipSlot);
            info->AddCombatEquip(item);
        }
        else
        {
            info->RemoveLifeEquip(item.equipSlot);
            info->AddLifeEquip(item);
        }
    }
    bool Remove(uint8_t slot) const { return combat ? info->RemoveCombatEquip(slot) : info->RemoveLifeEquip(slot); }
    void Clear() const
    {
        if (combat)
            info->ClearCombatEquipment();
        else
            info->ClearLifeEquipment();
    }
    // The result points at the live holder, not at a copy: EquipApplyUnequip writes the serial
    // through it. A typeId of 0 means that nothing is held.
    SItemData* Holder() const { return combat ? info->GetCombatEquipStash() : info->GetLifeEquipStash(); }
    // Each set has room for one held item, so this overwrites what was there. Storing a default
    // SItemData empties the holder.
    void Hold(const SItemData& item) const
    {
        if (combat)
            info->SetCombatEquipStash(item);
        else
            info->SetLifeEquipStash(item);
    }
    void PushLook(uint8_t slot, int32_t value) const
    {
        // For the set that is not worn this does nothing, so callers need no test of their own.
        if (GivesLook())
            info->PushAppearanceChange(GetEquipPartIndex(slot), value);
    }
};

// The further slots of a wired record: at most WIRED_SLOT_COUNT bytes, a 0 byte ends them.
template <typename Each>
void EquipForWiredSlots(const uint8_t* slots, Each each)
{
    // The count is tested before the byte is read, so a record with all its slots filled is not
    // read past its end. Slot 0 cannot be a further slot, because its value is the end mark.
    for (uint32_t i = 0; i < WIRED_SLOT_COUNT && slots[i] != 0; ++i)
        each(slots[i]);
}

// An equip record: the item comes from the swap holder when the holder keeps the serial it
// names (the item an earlier unequip record moved out of that serial, in this packet or an
// earlier one), else from the inventory item of the serial, which then leaves the inventory.
// So an item is never both equipped and in the inventory, and a held item goes only where the
// server puts its serial.
void EquipApplyEquip(const SEquipSet& set, int32_t serial, uint8_t slot, const uint8_t* wiredSlots)
{
    SEquipItem item;
    item.equipSlot = slot;
    bool fromHolder = false;
    SItemData* held = set.Holder();
    // The typeId test comes first because an emptied holder still has some serial, which could
    // equal the one in the record.
    if (held->typeId != 0 && held->serial == serial)
    {
        item.typeId = held->typeId;
        item.durability = held->durability;
        item.maxDurability = held->maxDurability;
        item.extraValue = held->extraValue;
        item.optionBlock = held->optionBlock;
        // Emptied after the fields are copied, since held points into the holder and would
        // otherwise show the emptied item. Clearing it also keeps a later record from equipping
        // the same item twice.
        set.Hold(SItemData());
        fromHolder = true;
    }
    else if (const SItemData* inventory = set.info->GetInventoryItem(serial))
    {
        item.typeId = inventory->typeId;
        item.durability = inventory->durability;
        item.maxDurability = inventory->maxDurability;
        item.extraValue = inventory->extraValue;
        item.optionBlock = inventory->optionBlock;
    }
    set.Store(item);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
    // The further slots get copies of the same item, each with its own slot number in wired. That
    // number is nonzero here, which sets the copies apart from the main entry; EquipApplyList uses
    // this mark to keep them out of the look.
    if (wiredSlots != nullptr)
        EquipForWiredSlots(wiredSlots, [&](uint8_t further) {
            SEquipItem copy = item;
            copy.equipSlot = further;
            copy.wired = further;
            set.Store(copy);
            UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
        });
    // One push for the main slot is enough; the copies in the further slots do not change the
    // look.
    set.PushLook(slot, item.typeId);
    // After a swap the serial belongs to the item that was just taken off. Example: A is worn in
    // slot 1 and B lies under serial 7. The unequip record (7, slot 1) holds B and puts A under 7;
    // the equip record (7, slot 1) then takes B from the holder. Removing serial 7 here would
    // destroy A.
    if (!fromHolder)
    {
        set.info->RemoveInventoryItem(serial);
        UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
    }
    // Done for both sources, as the item that the quick slots knew by this serial is now worn.
    set.info->RemoveQuickSlotsOfItem(serial);
}

// An unequip record: the item of the slot goes to the inventory under the serial; an inventory
// item that held the serial is kept in the swap holder for the equip record that names it.
void EquipApplyUnequip(const SEquipSet& set, int32_t serial, uint8_t slot, const uint8_t* wiredSlots)
{
    const SEquipItem* found = set.Get(slot);
    // The record is dropped before anything is changed, and the walk goes on with the next one.
    if (found == nullptr)
    {
        SERVER_INPUT_REPORT("delequip: no item in equipment slot %d", slot);
        return;
    }
    // Copied by value, so the inventory and equipment changes below do not depend on a pointer
    // into the set.
    const SEquipItem entry = *found;
    if (const SItemData* inventory = set.info->GetInventoryItem(serial))
    {
        // The holder has one place, so two unequips that each displace an inventory item lose the
        // first one unless an equip record came between them. The report makes that visible.
        if (set.Holder()->typeId != 0)
            SERVER_INPUT_REPORT("delequip: the swap holder's item %d is replaced before it was equipped",
                                set.Holder()->typeId);
        SItemData copy = *inventory;
        set.Hold(copy);
        // EquipApplyEquip finds the held item by this serial, so it is written explicitly after
        // the item is stored.
        set.Holder()->serial = serial;
    }
    // The serial is freed before it is reused. This must follow the copy into the holder, which
    // reads the inventory item that is removed here.
    set.info->RemoveInventoryItem(serial);
    set.info->AddInventoryItem(entry.typeId, 1, entry.durability, entry.maxDurability, serial, entry.extraValue,
                               EquipUsable(entry.typeId), entry.optionBlock);
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
    // With no item left in the slot, the player's auxValue is pushed for the part in place of an
    // item type.
    set.PushLook(slot, set.info->GetPlayerAppearance()->auxValue);
    set.Remove(slot);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
    // The further slots are emptied without touching the inventory: they hold copies of the one
    // item that was already returned above.
    if (wiredSlots != nullptr)
        EquipForWiredSlots(wiredSlots, [&](uint8_t further) {
            set.Remove(further);
            UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
        });
}

// The change records of 653 and 660, in order, until a record is cut or of an unknown type.
void EquipWalkChanges(const SEquipSet& set, const uint8_t* packet, uint32_t size)
{
    CPacketReader reader;
    reader.Attach(packet, size);
    // The 4 head bytes are read just to move the reader to the first record.
    if (reader.Read(4) == nullptr)
    {
        SERVER_INPUT_REPORT("NULL!=pk: an equipment change without its head");
        return;
    }
    while (const uint8_t* current = reader.Current())
    {
        // The type is looked at without moving the reader, because it decides how many bytes the
        // record has. Two plain records start at bytes 4 and 10.
        const uint8_t type = current[0];
        const bool wired = type == EQUIP_TYPE_WIRED_EQUIP || type == EQUIP_TYPE_WIRED_UNEQUIP;
        // The size of an unknown record is not known either, so the start of the next one cannot
        // be found and the walk has to end. Records applied before it stay in effect.
        if (type > EQUIP_TYPE_WIRED_UNEQUIP)
        {
            SERVER_INPUT_REPORT("CSeparateHandler: equipment change record of unknown type %d ends the packet", type);
            return;
        }
        const uint8_t* record = reader.Read(wired ? EQUIP_WIRED_RECORD_SIZE : EQUIP_RECORD_SIZE);
        if (record == nullptr)
        {
            SERVER_INPUT_REPORT("CSeparateHandler: a cut equipment change record of type %d ends the packet", type);
            return;
        }
        const int32_t serial = ReadLEI32(record + 1);
        const uint8_t slot = record[5];
        // The further slots follow directly after the 6 common bytes; null tells the apply
        // functions that the record is a plain one.
        const uint8_t* further = wired ? record + EQUIP_RECORD_SIZE : nullptr;
        if (type == EQUIP_TYPE_EQUIP || type == EQUIP_TYPE_WIRED_EQUIP)
        {
            DebugTrace(wired ? "WIRED장비장착 %d" : "EQUIPMENT::TYPE_EQUIP %d", wired ? slot : serial);
            EquipApplyEquip(set, serial, slot, further);
        }
        else
        {
            // The two traces differ in order: the wired one prints slot and then serial, the plain
            // one serial and then slot.
            DebugTrace(wired ? "TYPE_WIRED_UNEQUIP장비해제 %d %d" : "EQUIPMENT::TYPE_UNEQUIP %d %d",
                       wired ? slot : serial, wired ? serial : slot);
            EquipApplyUnequip(set, serial, slot, further);
        }
    }
}

void EquipApplyList(const SEquipSet& set, const uint8_t* packet, uint32_t size)
{
    const uint32_t tail = size - 4;
    // A partial record at the end is reported and left out, and the whole records before it are
    // still used.
    if (tail % EQUIP_ITEM_SIZE != 0)
        SERVER_INPUT_REPORT("CSeparateHandler: %u bytes after the last whole equipment record dropped",
                            tail % EQUIP_ITEM_SIZE);
    const uint32_t count = tail / EQUIP_ITEM_SIZE;
    // The packet is a full list, not a change, so slots it does not name end up empty.
    set.Clear();
    // Only the combat list closes the equipment window; the life list leaves it as it is.
    if (set.combat && UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_EQUIP);
    DebugTrace("start equip list (count %u)", count);
    for (uint32_t i = 0; i < count; ++i)
    {
        SEquipItem item;
        item.Read(packet + 4 + size_t(i) * EQUIP_ITEM_SIZE, EQUIP_ITEM_SIZE);
        if (set.combat)
            DebugTrace("전투직업장비타입 %d 전투직업아이템아이디 %d 전투직업wire %d", item.equipSlot, item.typeId,
                       item.wired);
        else
            DebugTrace("생활직업장비타입 %d 생활직업아이템아이디 %d 생활직업wire %d", item.equipSlot, item.typeId,
                       item.wired);
        set.Store(item);
        // Entries with a wired value are further slots of an item, so they are stored but do not
        // set a part of the look.
        if (item.wired == 0 && set.GivesLook())
        {
            const int32_t part = GetEquipPartIndex(item.equipSlot);
            // Here the part is written to the stored appearance as well as pushed, whereas
            // PushLook does the push alone.
            set.info->SetAppearancePart(part, item.typeId);
            set.info->PushAppearanceChange(part, item.typeId);
        }
    }
}

// 655 and 656: the combat item of the slot back to the inventory, its further slots emptied.
void EquipUnequipCombatSingle(const uint8_t* packet, const uint8_t* wiredSlots)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint8_t slot = packet[2];
    const SEquipItem* found = info->GetCombatEquipItem(slot);
    // An empty slot ends the call quietly, before the inventory is touched, so a repeated packet
    // for the same slot adds no second item.
    if (found == nullptr)
        return;
    // The copy outlives the removal of the slot further down.
    const SEquipItem entry = *found;
    const int32_t serial = ReadLEI32(packet + 3);
    // The packet carries no option block: the item keeps the one it had while equipped.
    info->RemoveInventoryItem(serial);
    info->AddInventoryItem(entry.typeId, 1, entry.durability, entry.maxDurability, serial, 0, EquipUsable(entry.typeId),
                           entry.optionBlock);
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
    // Job class 1 is the combat job, as in SEquipSet::JobClass; in the life job the look does not
    // come from this slot.
    if (info->GetJobClass() == 1)
        info->PushAppearanceChange(GetEquipPartIndex(slot), info->GetPlayerAppearance()->auxValue);
    info->RemoveCombatEquip(slot);
    UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
    if (wiredSlots != nullptr)
        EquipForWiredSlots(wiredSlots, [&](uint8_t further) {
            info->RemoveCombatEquip(further);
            UIManager::SendEventIfCreated(UIID_EQUIP, EVENT_INVALIDATE);
        });
    // Runs last, when the main slot and the further slots are already empty.
    info->UpdateWornEquipSlot();
}

void EquipSetLootSign(uint64_t objectId, bool lootable)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    // The lootable flag is set for any kind of object, while the effect below is limited to
    // monsters.
    world->SetLootable(objectId, lootable);
    if (world->GetObjectType(objectId) != OBJECT_KIND_MONSTER)
        return;
    // Turning the sign on names both the effect and the handle; turning it off needs the handle
    // alone.
    if (lootable)
        world->SendMessageToObject(objectId, ENTM_PLAY_EFFECT, EQUIP_LOOT_SIGN_EFFECT, EQUIP_LOOT_SIGN_HANDLE);
    else
        world->SendMessageToObject(objectId, ENTM_STOP_EFFECTS, EQUIP_LOOT_SIGN_HANDLE, 0);
}

} // namespace

void CSeparateHandler::sc_combat_job_equip_list(const uint8_t* packet, uint32_t size)
{
    if (CGameInfo* info = ProxyGameInfo())
    {
        EquipApplyList(SEquipSet{info, true}, packet, size);
        // Follows the whole list rather than each item, so it sees the finished set. The life list
        // has no such step.
        info->UpdateWornEquipSlot();
    }
}

void CSeparateHandler::sc_life_job_equip_list(const uint8_t* packet, uint32_t size)
{
    if (CGameInfo* info = ProxyGameInfo())
        EquipApplyList(SEquipSet{info, false}, packet, size);
}

void CSeparateHandler::sc_combat_job_equip_changed(const uint8_t* packet, uint32_t size)
{
    if (CGameInfo* info = ProxyGameInfo())
    {
        EquipWalkChanges(SEquipSet{info, true}, packet, size);
        // Also runs when the walk stopped early, since the records before the stop have already
        // changed the set.
        info->UpdateWornEquipSlot();
    }
}

void CSeparateHandler::sc_life_job_equip_changed(const uint8_t* packet, uint32_t size)
{
    // The same walk as for the combat set, but with the life slots and the life holder, so a swap
    // in one set cannot use an item held for the other.
    if (CGameInfo* info = ProxyGameInfo())
        EquipWalkChanges(SEquipSet{info, false}, packet, size);
}

void CSeparateHandler::sc_combat_job_unequipped(const uint8_t* packet, uint32_t)
{
    DebugTrace("장비해제단독 %d", packet[2]);
    EquipUnequipCombatSingle(packet, nullptr);
}

void CSeparateHandler::sc_combat_job_wired_unequipped(const uint8_t* packet, uint32_t)
{
    DebugTrace("WIRED장비해제단독 %d", packet[2]);
    // The slot is at byte 2 and the serial at 3 to 6, so the further slots begin at 7.
    EquipUnequipCombatSingle(packet, packet + 7);
}

void CSeparateHandler::sc_life_job_unequipped(const uint8_t* packet, uint32_t)
{
    DebugTrace("장비해제 %d", packet[2]);
    // Life items are returned through GameProxy and not through the combat helper above; the
    // packet layout is the same.
    GameProxyUnequipLifeItem(ReadLEI32(packet + 3), packet[2]);
}

void CSeparateHandler::sc_life_job_wired_unequipped(const uint8_t* packet, uint32_t)
{
    DebugTrace("WIRED장비해제 %d", packet[2]);
    GameProxyUnequipLifeItemSet(ReadLEI32(packet + 3), packet[2], packet + 7);
}

void CSeparateHandler::sc_combat_job_equip_durability(const uint8_t* packet, uint32_t)
{
    // Byte 2 is passed first, followed by the two 32-bit values at bytes 3 and 7 in packet order.
    GameProxySetCombatItemDurability(packet[2], ReadLEI32(packet + 3), ReadLEI32(packet + 7));
}

void CSeparateHandler::sc_life_job_equip_durability(const uint8_t* packet, uint32_t)
{
    GameProxySetLifeItemDurability(packet[2], ReadLEI32(packet + 3), ReadLEI32(packet + 7));
}

void CSeparateHandler::sc_repair_cost(const uint8_t* packet, uint32_t)
{
    // The cost is the value at byte 7; the four bytes from 3 to 6 are not used here.
    GameProxySetRepairCost(ReadLEI32(packet + 7), packet[2]);
}

void CSeparateHandler::sc_repair_all_cost(const uint8_t* packet, uint32_t)
{
    GameProxySetRepairAllCost(ReadLEI32(packet + 2));
}

void CSeparateHandler::sc_repaired_item(const uint8_t* packet, uint32_t)
{
    GameProxyApplyItemRepaired(packet[2]);
}

void CSeparateHandler::sc_repaired_all(const uint8_t* packet, uint32_t)
{
    GameProxyApplyAllItemsRepaired(packet[2]);
}

void CSeparateHandler::sc_lootable_item_list(const uint8_t* packet, uint32_t size)
{
    const uint32_t tail = size - 4;
    if (tail % LOOT_ITEM_SIZE != 0)
        SERVER_INPUT_REPORT("CSeparateHandler::sc_lootable_item_list: %u bytes after the last whole record dropped",
                            tail % LOOT_ITEM_SIZE);
    DebugTrace("PACKET_SC_LOOTABLE_ITEM_LIST %u", tail / LOOT_ITEM_SIZE);
    // The count is of whole records, so a cut record at the end is not handed on.
    GameProxySetLootList(tail / LOOT_ITEM_SIZE, packet + 4);
}

void CSeparateHandler::sc_looting(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->PlayPropAnimation(ReadId64(packet + 2), EQUIP_LOOT_ACTION, -1);
}

void CSeparateHandler::sc_looting_finished(const uint8_t* packet, uint32_t)
{
    GameProxyEndLooting(ReadId64(packet + 2));
}

void CSeparateHandler::sc_enabled_looting(const uint8_t* packet, uint32_t)
{
    EquipSetLootSign(ReadId64(packet + 2), true);
}

void CSeparateHandler::sc_disabled_looting(const uint8_t* packet, uint32_t)
{
    const uint64_t objectId = ReadId64(packet + 2);
    DebugTrace("sc_disabled_looting %llu", static_cast<unsigned long long>(objectId));
    // Turns off what sc_enabled_looting turned on, for the flag and the effect alike.
    EquipSetLootSign(objectId, false);
}

void CSeparateHandler::sc_own_lootable_item_exists(const uint8_t* packet, uint32_t)
{
    // Pairs with sc_own_lootable_items_taken, which clears the same effect on the object.
    if (CGameWorld* world = ProxyGameWorld())
        world->SetGatherEffect(ReadId64(packet + 2), true);
}

void CSeparateHandler::sc_own_lootable_items_taken(const uint8_t* packet, uint32_t)
{
    if (CGameWorld* world = ProxyGameWorld())
        world->SetGatherEffect(ReadId64(packet + 2), false);
}

void CSeparateHandler::sc_looted(const uint8_t* packet, uint32_t)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->RemoveLootItem(ReadLEI32(packet + 2), ReadLEI32(packet + 6));
    // Sent after the item is removed, so a window that redraws on this event finds the shorter
    // list.
    UIManager::SendEventIfCreated(UIID_LOOTING, EVENT_SELECT_REFRESH);
}
