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
    // An item type outside 0 to 255 is returned unchanged, because the cast below would fold it
    // onto another position: 256 would become 0.
    if (table.type == table.secondType || item.itemType < 0 || item.itemType > 255)
        return item.itemType;
    const uint8_t position = static_cast<uint8_t>(item.itemType);
    const SEquipItem* worn = combatSet ? info->GetCombatEquipItem(position) : info->GetLifeEquipItem(position);
    // For an item of type 5 with second type 6, an empty position 5 gives 5. If an item outside
    // types 9 to 14 is worn there, the result is 6; if the worn item is of types 9 to 14, it is 5
    // again.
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
    // An item for both classes is checked against the set of the player's present class; any other
    // item is checked against the set of its own class.
    const bool combatSet = wanted == USEITEM_JOB_BOTH ? jobClass == USEITEM_JOB_COMBAT : wanted == USEITEM_JOB_COMBAT;
    const int32_t position = UseItemEquipPosition(info, item, *table, combatSet);
    int32_t packet = 0;
    // Class 1 with a class 1 item sends 652. An item for both, when the classes are not equal,
    // follows the equipment tab: mode 1 sends 652, other modes 659. Any other mismatch leaves 0,
    // which means the item cannot be put on.
    if (jobClass == wanted)
        packet = wanted == USEITEM_JOB_COMBAT ? 652 : 659;
    else if (wanted == USEITEM_JOB_BOTH)
        packet = info->GetEquipTabMode() == 1 ? 652 : 659;
    if (packet == 0)
    {
        // The message depends on the player's class, not the item's: 27 for the combat class, 28
        // otherwise.
        if (UIManager::IsCreated())
            UIManager::Get()->ShowMessageBoxById(-1, -1, jobClass == USEITEM_JOB_COMBAT ? 27 : 28, 0);
        return;
    }
    if (CNetworkMgr::Exists())
        CNetworkMgr::Get()->SendPacket(packet, item.serial, position);
}
} // namespace

void GameProxyUseQuickSlotItem(const SItemData* item)
{
    CGameInfo* info = ProxyGameInfo();
    if (item == nullptr || info == nullptr)
        return;
    const int32_t category = GetItemCategory(item->itemType);
    // Equipment is settled before the world is asked for, since putting it on needs only the game
    // info and the network.
    if (category == USEITEM_CATEGORY_EQUIPMENT)
    {
        UseItemPutOn(info, *item);
        return;
    }
    CGameWorld* world = ProxyGameWorld();
    if (world == nullptr)
        return;
    // Categories 97 and 103 are used as items, by type id and serial. In category 100 the type id
    // is the skill id, so no serial is passed. Other categories do nothing.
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
    // A row of -1 means the tab now shown. It is replaced before the range test, so the stored tab
    // is checked like a row given by the caller.
    if (row == -1)
        row = info->GetQuickSlotTab();
    if (slot < 0 || slot >= USEITEM_QUICK_SLOTS || row < 0 || row >= gameInfo::QUICK_SLOT_TYPE_SIZE)
        return;
    const SItemData* record = info->GetQuickSlotItem(slot, row);
    // Either mark alone makes the slot empty: a type id of -1 or the empty item type.
    if (record != nullptr && record->typeId != -1 && record->itemType != gameInfo::ITEM_TYPE_EMPTY)
        GameProxyUseQuickSlotItem(record);
    // Auto-loot is cancelled for every slot within range, even an empty one. A slot or row out of
    // range has already returned and leaves it running.
    info->SetAutoLoot(0, 0);
}

namespace
{
constexpr int32_t USEITEM_MAKING_MODE = 5;
constexpr int32_t USEITEM_PROCESSING_MODE = 6;
constexpr int32_t USEITEM_EVENT_SKILL_ADDED = 58;

// A making or processing skill: only a learned one with a level, and only in the life class.
void UseItemStartMaking(int32_t skillId, int32_t mode)
{
    CGameInfo* info = ProxyGameInfo();
    if (info == nullptr || info->GetJobClass() == USEITEM_JOB_COMBAT)
        return;
    const SItemData* learned = info->GetLearnedSkill(skillId);
    // Learned skills are kept as item records whose count holds the level, so a count of 0 means
    // the skill has no level yet.
    if (learned == nullptr || learned->count <= 0)
        return;
    if (CGameWorld* world = ProxyGameWorld())
        world->SetGroundSelection(0, 0.0f);
    // The skill and mode are stored before the window is opened or told, so it finds the new
    // choice. They are stored even when there is no UI.
    info->SetMakingSkill(skillId, mode);
    if (!UIManager::IsCreated())
        return;
    UIManager* ui = UIManager::Get();
    // A window that is already open gets an event instead of being opened a second time.
    if (ui->IsWindowShowed(UIID_ITEM_MAKE))
        ui->SendEvent(UIID_ITEM_MAKE, USEITEM_EVENT_SKILL_ADDED);
    else
        ui->OpenWindow(UIID_ITEM_MAKE);
}
} // namespace

void GameProxyStartMakingSkill(int32_t skillId)
{
    UseItemStartMaking(skillId, USEITEM_MAKING_MODE);
}

void GameProxyStartProcessingSkill(int32_t skillId)
{
    UseItemStartMaking(skillId, USEITEM_PROCESSING_MODE);
}

// Only the hit time is returned; the two animation ids are there because the lookups need
// somewhere to put them. The weapon type matters only for skills whose motion goes by weapon, and
// for those the motion argument is not used. Without game info the result is 0.
float GameProxyGetPcSkillAttackAni(int32_t skillId, int32_t motion, int32_t weaponType, int32_t tribeGender)
{
    const CGameInfo* info = ProxyGameInfo();
    int32_t aniId = 0;
    int32_t mixAniId = 0;
    float hitTime = 0.0f;
    if (info == nullptr)
        return hitTime;
    if (info->IsSkillMotionByWeapon(skillId))
        info->GetPcSkillAttackAniByWeapon(weaponType, tribeGender, aniId, mixAniId, hitTime);
    else
        info->GetPcSkillAttackAni(skillId, tribeGender, motion, aniId, mixAniId, hitTime);
    return hitTime;
}

float GameProxyGetNpcSkillAttackAni(int32_t skillId, int32_t motion, int32_t modelType)
{
    const CGameInfo* info = ProxyGameInfo();
    int32_t aniId = 0;
    int32_t mixAniId = 0;
    float hitTime = 0.0f;
    if (info != nullptr)
        info->GetNpcSkillAttackAni(skillId, modelType, motion, aniId, mixAniId, hitTime);
    return hitTime;
}

// The table value is scaled by the factor: a value of 0.5 with factor 1.2 gives 0.6. Without game
// info the result is 0, as in GameProxyGetAttackAniHitTime.
float GameProxyGetPcAttackAniValue(int32_t tribeGender, float factor, int32_t weaponType, int32_t attackIndex)
{
    const CGameInfo* info = ProxyGameInfo();
    return info != nullptr ? info->GetPcAttackAniValue(tribeGender, weaponType, attackIndex) * factor : 0.0f;
}

float GameProxyGetAttackAniHitTime(float factor, int32_t modelId, int32_t attackIndex)
{
    const CGameInfo* info = ProxyGameInfo();
    return info != nullptr ? info->GetAttackAniHitTime(modelId, attackIndex) * factor : 0.0f;
}

void GameProxySetAttackState(int32_t a, int32_t b)
{
    if (CGameInfo* info = ProxyGameInfo())
        info->SetAttackState(a, b);
}
