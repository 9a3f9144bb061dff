// The inventory and item-use packets: the inventory, bank and pet lists, single slot items
// (added, changed, deleted, moved, full record, durability, slot count), item casts, fired
// items and use results, and item synthesis.
#include "client/net/SeparateHandler.h"
#include "client/net/ProxyAccess.h"
#include "client/net/ServerInputReport.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

namespace
{

// The container number is the byte at offset 2 of the single-slot packets. The handlers compare it
// with these two values and ignore a packet with any other.
constexpr uint8_t INVENTORY_CONTAINER = 0;
constexpr uint8_t BANK_CONTAINER = 1;
constexpr uint32_t SLOT_MOVE_SIZE = 26;
constexpr int32_t INVENTORY_NO_SHOW_SKILL = 260004;
constexpr int32_t INVENTORY_SOUND_USE_SUCCEEDED = 57;
constexpr int32_t INVENTORY_SOUND_USE_FAILED = 58;
constexpr int32_t INVENTORY_EFFECT_USE_SUCCEEDED = 13;
constexpr int32_t INVENTORY_EFFECT_USE_FAILED = 14;

// Whole records of a list tail; a remainder shorter than one record is reported and dropped.
uint32_t InventoryRecordCount(const char* handler, uint32_t size, uint32_t head, uint32_t recordSize)
{
    // The size test keeps the unsigned subtraction from wrapping, so a packet no longer than its
    // head counts as 0 records. With head 4, record size 26 and size 64 the tail is 60: two
    // records are used and 8 bytes are reported.
    const uint32_t tail = size > head ? size - head : 0;
    if (tail % recordSize != 0)
        SERVER_INPUT_REPORT("%s: %u bytes after the last whole record dropped", handler, tail % recordSize);
    return tail / recordSize;
}

// The item-making window follows the inventory while it runs a making.
void InventoryRefreshItemMake(const CGameInfo* info)
{
    // Called after the inventory has been changed, so that the window reads the new contents when
    // the event reaches it.
    if (info->IsItemMakeBusy())
        UIManager::SendEventIfCreated(UIID_ITEM_MAKE, EVENT_SELECT_REFRESH);
}

// The skill that plays an item's use; -1 (reported once) for an item the table lacks.
int32_t InventoryItemSkill(int32_t itemTypeId)
{
    // Callers test only for -1, so an item whose own skillId is -1 is treated like one missing
    // from the table, though without a report.
    const CGameInfo* info = ProxyGameInfo();
    const SItemInfo* item = info ? info->FindItemInfo(itemTypeId) : nullptr;
    if (item == nullptr)
    {
        SERVER_INPUT_REPORT("CSeparateHandler: item type %d of an item use is not in the item table", itemTypeId);
        return -1;
    }
    return item->skillId;
}

// The skill INVENTORY_NO_SHOW_SKILL is a real table value whose shots and results are not
// displayed. The casting handlers test only for -1, so a cast with that skill is still started.
bool InventoryShowsUse(int32_t skillId)
{
    return skillId != -1 && skillId != INVENTORY_NO_SHOW_SKILL;
}

} // namespace

void CSeparateHandler::sc_inventory_item_list(const uint8_t* packet, uint32_t size)
{
    // The number of records comes from the packet size. The value at 4 and the byte at 8 are
    // handed on beside it and take no part in the count.
    const uint32_t count = InventoryRecordCount("CSeparateHandler::sc_inventory_item_list", size, 9, SLOT_ITEM_SIZE);
    GameProxySetInventoryList(count, ReadLEI32(packet + 4), packet[8], packet + 9);
}

void CSeparateHandler::sc_bank_opened(const uint8_t* packet, uint32_t size)
{
    // The head is one byte shorter than that of the inventory list, so the records start at 8 and
    // not at 9.
    const uint32_t count = InventoryRecordCount("CSeparateHandler::sc_bank_opened", size, 8, SLOT_ITEM_SIZE);
    DebugTrace("PACKET_SC_BANK_OPENED %u", count);
    GameProxySetBankList(count, ReadLEI32(packet + 4), packet + 8);
}

void CSeparateHandler::sc_pet_item_list(const uint8_t*, uint32_t)
{}

// Adds a new item to the inventory or the bank. The container byte at offset 2 pushes the fields
// that follow to odd offsets (3, 7, 11 and so on), which is why they are read through the byte
// readers and not through a struct.
void CSeparateHandler::sc_insert_slot_item(const uint8_t* packet, uint32_t)
{
    const uint8_t container = packet[2];
    DebugTrace("PACKET_SC_INSERT_SLOT_ITEM %d", container);
    SItemOptionBlock options;
    // The option block is read before the container is known to be a handled one; for any other
    // container the values are simply dropped.
    options.Read(packet + 35, SItemOptionBlock::BYTE_SIZE);
    const int32_t serial = ReadLEI32(packet + 3);
    const int32_t typeId = ReadLEI32(packet + 7);
    const int32_t count = ReadLEI32(packet + 11);
    const int32_t durability = ReadLEI32(packet + 19);
    const int32_t maxDurability = ReadLEI32(packet + 23);
    const int32_t extraValue = ReadLEI32(packet + 31);
    if (container == INVENTORY_CONTAINER)
    {
        GameProxyAddInventoryItem(typeId, count, durability, maxDurability, extraValue, serial, options);
        // Only an inventory change matters to a running making, so the bank branch sends no such
        // refresh.
        if (const CGameInfo* info = ProxyGameInfo())
            InventoryRefreshItemMake(info);
    }
    else if (container == BANK_CONTAINER)
        GameProxyAddBankItem(typeId, count, durability, maxDurability, extraValue, serial, options);
}

// Sets a new count for an item found by its serial. Quick slots keep a count of their own, so an
// inventory change has to be written to both places or the two would disagree. The bank branch
// touches neither quick slots nor the making window.
void CSeparateHandler::sc_update_slot_item(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const int32_t serial = ReadLEI32(packet + 3);
    const int32_t count = ReadLEI32(packet + 7);
    if (packet[2] == INVENTORY_CONTAINER)
    {
        info->SetInventoryItemCount(serial, count);
        UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
        DebugTrace("sc_update_slot_item %d %d", serial, count);
        info->SetQuickSlotItemCount(serial, count);
        info->ShowItemChangeNotice();
        InventoryRefreshItemMake(info);
    }
    else if (packet[2] == BANK_CONTAINER)
    {
        info->SetBankItemCount(serial, count);
        UIManager::SendEventIfCreated(UIID_BANK_BOARD, EVENT_INVALIDATE);
    }
}

// Removes an item by its serial from the container named in the packet.
void CSeparateHandler::sc_delete_slot_item(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    const uint8_t container = packet[2];
    const int32_t serial = ReadLEI32(packet + 3);
    DebugTrace("PACKET_SC_DELETE_SLOT_ITEM %d", container);
    if (container == INVENTORY_CONTAINER)
    {
        info->RemoveInventoryItem(serial);
        UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
        // Quick slots refer to items by serial, so those of the removed item are emptied too;
        // otherwise they would go on pointing at an item that is gone.
        info->RemoveQuickSlotsOfItem(serial);
        info->ShowItemChangeNotice();
        InventoryRefreshItemMake(info);
    }
    else if (container == BANK_CONTAINER)
    {
        info->RemoveBankItem(serial);
        UIManager::SendEventIfCreated(UIID_BANK_BOARD, EVENT_INVALIDATE);
        info->ShowItemChangeNotice();
    }
}

void CSeparateHandler::sc_slot_moved(const uint8_t* packet, uint32_t size)
{
    // The moves start at offset 4 and are passed on as raw records of 26 bytes; a packet without a
    // whole record results in a count of 0.
    const uint32_t count = InventoryRecordCount("CSeparateHandler::sc_slot_moved", size, 4, SLOT_MOVE_SIZE);
    GameProxyMoveSlotItems(count, packet + 4);
}

// Replaces the values of an inventory item that already exists, including its whole option block.
// Records for any other container are ignored.
void CSeparateHandler::sc_slot_item_info(const uint8_t* packet, uint32_t)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr || packet[2] != INVENTORY_CONTAINER)
        return;
    SItemOptionBlock options;
    options.Read(packet + 35, SItemOptionBlock::BYTE_SIZE);
    info->UpdateInventoryItem(ReadLEI32(packet + 3), ReadLEI32(packet + 11), ReadLEI32(packet + 19),
                              ReadLEI32(packet + 23), ReadLEI32(packet + 27), options);
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
    // An open tooltip may still show the values from before the update, so it is closed and not
    // left standing with old numbers.
    if (UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(UIID_TOOLTIP))
        UIManager::Get()->CloseWindow(UIID_TOOLTIP);
}

// The new total is sent, not a difference, so applying the same packet twice has the same result.
void CSeparateHandler::sc_item_slot_count_changed(const uint8_t* packet, uint32_t)
{
    const int32_t count = ReadLEI32(packet + 3);
    if (packet[2] == INVENTORY_CONTAINER)
        GameProxySetInventorySlotCount(count);
    else if (packet[2] == BANK_CONTAINER)
        GameProxySetBankSlotCount(count);
}

void CSeparateHandler::sc_item_durability_changed(const uint8_t* packet, uint32_t)
{
    // This packet has no container byte: the serial is already at offset 2, and the change is
    // applied to the inventory alone.
    if (CGameInfo* info = ProxyGameInfo())
        info->SetInventoryItemDurability(ReadLEI32(packet + 2), ReadLEI32(packet + 6), ReadLEI32(packet + 10));
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
}

void CSeparateHandler::sc_canceled_using_item(const uint8_t* packet, uint32_t)
{
    const uint64_t objectId = ReadId64(packet + 2);
    CGameInfo* info = ProxyGameInfo();
    // The casting bar belongs to the player of this client, so it is closed only when the canceled
    // use is the player's own. The skill in the world is canceled for whichever object the packet
    // names.
    if (info != nullptr && info->GetPlayerId() == objectId)
    {
        info->CloseCastingBar();
        DebugTrace("PACKET_SC_CANCELED_USING_ITEM");
    }
    if (CGameWorld* world = ProxyGameWorld())
        world->CancelSkill(objectId);
}

// Starts the cast that goes with an item's use on a target. The packet names the item type, so the
// skill to play is looked up first; an item missing from the table starts nothing. User id at 2,
// target id at 10, item type at 18, casting time at 22.
void CSeparateHandler::sc_start_casting_item_obj(const uint8_t* packet, uint32_t)
{
    const int32_t castingTime = ReadLEI32(packet + 22);
    DebugTrace("PACKET_SC_START_CASTING_ITEM_OBJ %d", castingTime);
    const int32_t skill = InventoryItemSkill(ReadLEI32(packet + 18));
    CGameWorld* world = ProxyGameWorld();
    if (skill != -1 && world != nullptr)
        world->StartSkillCastOnObject(ReadId64(packet + 2), ReadId64(packet + 10), skill, castingTime);
}

void CSeparateHandler::sc_start_casting_item_pos(const uint8_t* packet, uint32_t)
{
    // The item type is at 22 because 12 bytes lie between it and the user id. They are not passed
    // on: the cast gets only the user, the skill and the time.
    const int32_t skill = InventoryItemSkill(ReadLEI32(packet + 22));
    CGameWorld* world = ProxyGameWorld();
    if (skill != -1 && world != nullptr)
        world->StartSkillCastAtPosition(ReadId64(packet + 2), skill, ReadLEI32(packet + 26));
}

void CSeparateHandler::sc_start_casting_item_slot(const uint8_t* packet, uint32_t)
{
    // Only 4 bytes lie between the user id and the item type here, so item and time are at 14 and
    // 18. The cast itself is started by the same call as for a position.
    const int32_t skill = InventoryItemSkill(ReadLEI32(packet + 14));
    CGameWorld* world = ProxyGameWorld();
    if (skill != -1 && world != nullptr)
        world->StartSkillCastAtPosition(ReadId64(packet + 2), skill, ReadLEI32(packet + 18));
}

void CSeparateHandler::sc_fired_bullet_item_obj(const uint8_t* packet, uint32_t)
{
    const int32_t skill = InventoryItemSkill(ReadLEI32(packet + 18));
    CGameWorld* world = ProxyGameWorld();
    // Unlike the casts, a shot is also left out for the no-show skill.
    if (InventoryShowsUse(skill) && world != nullptr)
        world->FireProjectileAtObject(ReadId64(packet + 2), ReadId64(packet + 10), skill);
}

void CSeparateHandler::sc_fired_bullet_item_pos(const uint8_t* packet, uint32_t)
{
    // The returned skill is not used. The lookup has just one effect here, the report about an
    // item type that the table lacks.
    InventoryItemSkill(ReadLEI32(packet + 22));
}

void CSeparateHandler::sc_bullet_item_result_list(const uint8_t* packet, uint32_t)
{
    // As for a shot at a position, the lookup serves only to report an unknown item type.
    InventoryItemSkill(ReadLEI32(packet + 4));
}

void CSeparateHandler::sc_terminated_continuous_bulletitem(const uint8_t*, uint32_t)
{}

// Applies the results of an item used on a target, shows the hit and finishes the use. An unknown
// item or a no-show skill ends the handler early, so PlayerItemFinish is not called for them
// either.
void CSeparateHandler::sc_use_item_obj_result_list(const uint8_t* packet, uint32_t size)
{
    const int32_t item = ReadLEI32(packet + 20);
    const int32_t skill = InventoryItemSkill(item);
    CGameWorld* world = ProxyGameWorld();
    if (!InventoryShowsUse(skill) || world == nullptr)
        return;
    DebugTrace("PACKET_SC_USE_ITEM_OBJ_RESULT_LIST %d %d", item, skill);
    const uint64_t user = ReadId64(packet + 4);
    // The head is 36 bytes and the rest is the result data. The subtraction is unsigned, so the
    // packet must have at least those 36 bytes. A packet of exactly 36 has no results, and the
    // apply call is skipped.
    const uint32_t varSize = size - 36;
    if (varSize != 0)
        world->ApplySkillResultsOnObject(user, skill, varSize, packet + 36);
    world->ShowSkillHit(user, ReadId64(packet + 12), skill);
    // The value at 26 is passed before the one at 24; the order is that of the parameters, not of
    // the packet.
    world->PlayerItemFinish(user, item, ReadLE16(packet + 26), ReadLE16(packet + 24), ReadLE16(packet + 28),
                            ReadLE16(packet + 30), ReadLEI32(packet + 32));
}

// The counterpart for a position. The item type and the fields after it lie 4 bytes further on
// than in the object packet, since 12 bytes stand where the 8-byte target id was. With no target
// id there is no ShowSkillHit call.
void CSeparateHandler::sc_use_item_pos_result_list(const uint8_t* packet, uint32_t size)
{
    const int32_t item = ReadLEI32(packet + 24);
    const int32_t skill = InventoryItemSkill(item);
    CGameWorld* world = ProxyGameWorld();
    if (!InventoryShowsUse(skill) || world == nullptr)
        return;
    const uint64_t user = ReadId64(packet + 4);
    // Head of 40 bytes: a packet of 52 leaves 12 bytes of results, and one of 40 leaves none. The
    // packet must not be shorter than the head.
    const uint32_t varSize = size - 40;
    if (varSize != 0)
        world->ApplySkillResultsOnObject(user, skill, varSize, packet + 40);
    world->PlayerItemFinish(user, item, ReadLE16(packet + 30), ReadLE16(packet + 28), ReadLE16(packet + 32),
                            ReadLE16(packet + 34), ReadLEI32(packet + 36));
}

void CSeparateHandler::sc_use_item_slot_result(const uint8_t* packet, uint32_t)
{
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    const uint64_t user = ReadId64(packet + 2);
    const bool success = packet[10] != 0;
    // The byte at 10 selects a matching pair: effect 13 with sound 57 for success, effect 14 with
    // sound 58 for failure.
    world->PlayEventEffect(user, success ? INVENTORY_EFFECT_USE_SUCCEEDED : INVENTORY_EFFECT_USE_FAILED, 3, 1);
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(success ? INVENTORY_SOUND_USE_SUCCEEDED : INVENTORY_SOUND_USE_FAILED);
    // The user's sound is stopped for anyone, but the effects only if the user is this client's
    // player, because SendMessageToPlayer takes no object id.
    world->SendMessageToObject(user, ENTM_STOP_SOUND);
    const CGameInfo* info = ProxyGameInfo();
    if (info != nullptr && info->GetPlayerId() == user)
        world->SendMessageToPlayer(ENTM_STOP_EFFECTS, 0, 1);
}

void CSeparateHandler::sc_item_synthesis_opened(const uint8_t*, uint32_t)
{
    if (UIManager::IsCreated())
        UIManager::Get()->OpenWindow(UIID_JEWEL_COMPOSITION);
}

void CSeparateHandler::sc_item_synthesis_finished(const uint8_t*, uint32_t)
{
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(UIID_JEWEL_COMPOSITION);
}
