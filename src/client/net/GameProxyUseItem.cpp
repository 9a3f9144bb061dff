// Using an item of the inventory (or a learned skill) from the interface.
#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/net/ProxyAccess.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <cstdint>

namespace
{
constexpr int32_t USEITEM_CATEGORY_EQUIPMENT = 20;
constexpr int32_t USEITEM_JOB_COMBAT = 1;
constexpr int32_t USEITEM_JOB_BOTH = 2;
// Twelve slots on each quick-slot row.
constexpr int32_t USEITEM_QUICK_SLOTS = 12;

// The equipment position to put the item on: its own type, or its second type when the two
// differ and the first is taken by an item that is not of types 9 to 14.
int32_t UseItemEquipPosition(CGameInfo* info, const SItemData& item, const SItemInfo& table, bool combatSet)
{
    if (table.type == table.secondType || item.itemType < 0 || item.itemType > 255)
        return item.itemType;
    const uint8_t position = static_cast<uint8_t>(item.itemType);
    const SEquipItem* worn = combatSet ? info->GetCombatEquipItem(position) : info->GetLifeEquipItem(position);
    if (worn && !info->IsItemOfType9To14(worn->typeId))
        return table.secondType;
    return item.itemType;
}

void UseItemPutOn(CGameInfo* info, const SItemData& item)
{
    const SItemInfo* table = info->FindItemInfo(item.typeId);
    if (!table)
        return;
    const int32_t jobClass = info->GetJobClass();
    const int32_t wanted = table->jobClassType;
    const bool combatSet = wanted == USEITEM_JOB_BOTH ? jobClass == USEITEM_JOB_COMBAT : wanted == USEITEM_JOB_COMBAT;
    const int32_t position = UseItemEquipPosition(info, item, *table, combatSet);
    int32_t packet = 0;
    if (jobClass == wanted)
        packet = wanted == USEITEM_JOB_COMBAT ? 652 : 659;
    else if (wanted == USEITEM_JOB_BOTH)
        packet = info->GetEquipTabMode() == 1 ? 652 : 659;
    if (packet == 0)
    {
        if (UIManager::IsCreated())
            UIManager::Get()->ShowMessageBoxById(-1, -1, jobClass == USEITEM_JOB_COMBAT ? 27 : 28, 0);
        return;
    }
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(packet, item.serial, position);
}
} // namespace

void UseInventoryItem(const SItemData* item)
{
    CGameInfo* info = ProxyGameInfo();
    if (item == nullptr || info == nullptr)
        return;
    const int32_t category = GetItemCategory(item->itemType);
    if (category == USEITEM_CATEGORY_EQUIPMENT)
    {
        UseItemPutOn(info, *item);
        return;
    }
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    if (category == 97 || category == 103)
        world->RequestPlayerUseItem(item->typeId, item->serial);
    else if (category == 100)
        world->RequestPlayerUseSkill(item->typeId);
}

void GameProxyUseQuickSlot(int32_t slot, int32_t row)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr)
        return;
    if (row == -1)
        row = info->GetQuickSlotTab();
    if (slot < 0 || slot >= USEITEM_QUICK_SLOTS || row < 0 || row >= gameInfo::QUICK_SLOT_TYPE_SIZE)
        return;
    const SItemData* record = info->GetQuickSlotItem(slot, row);
    if (record != nullptr && record->typeId != -1 && record->itemType != gameInfo::ITEM_TYPE_EMPTY)
        UseInventoryItem(record);
    info->SetAutoLoot(0, 0);
}
