// Item making and stuff making: the server's answers for the making windows.
#include "client/game/GameInfo.h"

#include "client/net/ServerInputReport.h"
#include "client/util/Assert.h"

#include <algorithm>

namespace
{
// count + add, kept within 0 and the limit.
int32_t AddWithin(int32_t count, int32_t add, int32_t limit)
{
    // The sum is taken in 64 bits because two int32_t values near their maximum would overflow.
    // With count 7, add 5 and limit 10 the sum 12 becomes 10; with count 3 and add -8 it becomes
    // 0.
    int64_t sum = int64_t(count) + add;
    if (sum > limit)
        sum = limit;
    // Tested after the limit, so a negative limit also ends at 0. The value then lies between 0
    // and an int32_t limit, and the cast below loses nothing.
    if (sum < 0)
        sum = 0;
    return static_cast<int32_t>(sum);
}
} // namespace

// Fills m_itemMakeState in place with the server's numbers, then adds what the client's own data
// supplies: the skill group, the level index and a displayable result item.
void CGameInfo::SetItemMakeInfo(int32_t skillId, int32_t neededLp, int32_t successRate, int32_t makingTime,
                                int32_t resultTypeId, int32_t resultCount, int32_t resultDurability, int32_t resultMax)
{
    m_itemMakeInfoValid = 1;
    SItemMakeState& s = m_itemMakeState;
    s.skillId = skillId;
    s.successRate = successRate;
    s.makingTime = makingTime;
    s.neededLp = neededLp;
    // The skill comes from the server: one the tables lack is reported once, never a dialog.
    if (m_itemMakeInfo.HasItemSkill(skillId))
        s.groupId = GetItemSkillGroupId(skillId);
    else
    {
        SERVER_INPUT_REPORT("CGameInfo: making skill %d is not in the making tables", skillId);
        s.groupId = 0;
    }
    // The count of a learned skill holds its level, while the index starts at 0: level 3 gives
    // index 2, and max keeps a count of 0 from giving -1.
    if (const SItemData* learned = GetLearnedSkill(skillId))
        s.skillLevelIndex = std::max(0, learned->count - 1);
    // Built in a local and copied into the state at the end, so resultItem changes only once the
    // record is complete.
    SItemData result;
    if (!BuildTableItem(resultTypeId, result))
        return;
    // The server's values go on top of the table record, so these lines must stay after
    // BuildTableItem.
    result.itemType = 102;
    result.stackFlag = 0;
    result.count = resultCount;
    result.durability = resultDurability;
    result.maxDurability = resultMax;
    result.serial = 0;
    FillDefaultItemOptions(resultTypeId, result.optionBlock);
    s.resultItem = result;
}

// Works like SetItemMakeInfo but against the processing tables and without a result item; outputs
// are added through AddStuffResult.
void CGameInfo::SetStuffMakeInfo(int32_t skillId, int32_t neededLp, int32_t successRate, int32_t makingTime)
{
    SStuffMakeState& s = m_stuffMakeState;
    s.skillId = skillId;
    s.neededLp = neededLp;
    s.successRate = successRate;
    s.makingTime = makingTime;
    if (m_itemMakeInfo.HasStuffSkill(skillId))
        s.groupId = GetStuffSkillGroupId(skillId);
    else
    {
        SERVER_INPUT_REPORT("CGameInfo: processing skill %d is not in the processing tables", skillId);
        s.groupId = 0;
    }
    if (const SItemData* learned = GetLearnedSkill(skillId))
        s.skillLevelIndex = std::max(0, learned->count - 1);
}

// The count is a change, not a new total: if the inventory holds 10 and the entry 8, adding 5
// gives 10. Entries are keyed by inventory serial, so two stacks of one type stay separate.
void CGameInfo::AddStuffItem(int32_t serial, int32_t count)
{
    const SItemData* inventory = GetInventoryItem(serial);
    if (!inventory)
        return;
    auto it = m_stuffItems.find(serial);
    if (it != m_stuffItems.end())
    {
        // Never more than the inventory holds, never below nothing.
        it->second.count = AddWithin(it->second.count, count, inventory->count);
        return;
    }
    SItemData item;
    if (!BuildTableItem(inventory->typeId, item))
        return;
    // Wear is copied from the inventory item, since the table record knows only the type.
    item.durability = inventory->durability;
    item.maxDurability = inventory->maxDurability;
    item.count = count;
    item.stackFlag = count > 1 ? 1 : 0;
    item.serial = serial;
    m_stuffItems.emplace(serial, item);
}

// From an entry of 5, taking 2 leaves 3, taking 5 or 9 erases it, and a negative count changes
// nothing.
void CGameInfo::RemoveStuffItem(int32_t serial, int32_t count)
{
    auto it = m_stuffItems.find(serial);
    if (it == m_stuffItems.end())
        return;
    // Taking out as many as the entry holds, or more, takes it whole: a count below zero
    // would stay in the processing list.
    if (count >= it->second.count)
        m_stuffItems.erase(it);
    else if (count > 0)
        it->second.count -= count;
}

void CGameInfo::AddStuffResult(int32_t itemTypeId, int32_t count)
{
    SItemData item;
    if (!BuildTableItem(itemTypeId, item))
        return;
    item.durability = 0;
    item.count = count;
    item.stackFlag = count > 1 ? 1 : 0;
    item.serial = 0;
    m_stuffResults.emplace(itemTypeId, item);
}

// The pointer leads into m_stuffItems and must not be kept once RemoveStuffItem may have erased
// the entry.
SItemData* CGameInfo::FindStuffItem(int32_t serial)
{
    auto it = m_stuffItems.find(serial);
    return it == m_stuffItems.end() ? nullptr : &it->second;
}

// Several serials can share a type; the first one in the container's order is returned.
SItemData* CGameInfo::FindStuffItemByType(int32_t itemTypeId)
{
    for (auto& entry : m_stuffItems)
        if (entry.second.typeId == itemTypeId)
            return &entry.second;
    return nullptr;
}

void CGameInfo::SetMakingSkill(int32_t skillId, int32_t kind)
{
    m_makingSkill = skillId;
    m_makingKind = kind;
}
