// Equipment, the item slot state and the player's worn look.
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"
#include "platform/os/ByteOrder.h"

#include "client/game/GameInfoUi.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"

#include <cstdlib>
#include <cstring>

using namespace gameInfoUi;

// Reads equipment records from bytes and keeps the combat and life sets as maps from slot to item.
// Additions, removals and durability updates also copy the item to m_lastEquipChange with a flag
// for worn or taken off, which GetLastEquipChange hands out afterwards. The rest derives from
// items: the worn-out slot, model and option checks by item table, the chat notice of a bag
// change, and the player's shape with its queue of pending changes.
bool SEquipItem::Read(const uint8_t* bytes, size_t size)
{
    // Checked before any field is written, so a null or short input leaves the item unchanged.
    if (!bytes || size < BYTE_SIZE)
        return false;
    // Record layout, little-endian: type at 0, slot at 4, wired at 5, durability at 8, maximum at
    // 12, extra value at 16, options from 20. Bytes 6 and 7 are skipped.
    typeId = ReadLEI32(bytes);
    equipSlot = bytes[4];
    wired = bytes[5];
    durability = ReadLEI32(bytes + 8);
    maxDurability = ReadLEI32(bytes + 12);
    extraValue = ReadLEI32(bytes + 16);
    // The other fields are already set here, so a false from the option block leaves a partly
    // filled item.
    return optionBlock.Read(bytes + 20, SItemOptionBlock::BYTE_SIZE);
}

void CGameInfo::AddCombatEquip(const SEquipItem& item)
{
    m_lastEquipChange = item;
    m_bLastEquipChangeIsEquip = 1;
    // emplace does not overwrite: an item already in the slot stays, so the slot must be emptied
    // first to exchange it.
    m_combatEquip.emplace(item.equipSlot, item);
}

void CGameInfo::AddLifeEquip(const SEquipItem& item)
{
    m_lastEquipChange = item;
    m_bLastEquipChangeIsEquip = 1;
    m_lifeEquip.emplace(item.equipSlot, item);
}

namespace
{
// The pointer refers to the map's own item: changes through it are kept, and it is valid until
// that item is removed.
SEquipItem* FindEquip(std::map<uint8_t, SEquipItem>& equip, uint8_t slot)
{
    auto it = equip.find(slot);
    return it == equip.end() ? nullptr : &it->second;
}
} // namespace

void CGameInfo::SetCombatEquipDurability(uint8_t slot, int32_t durability, int32_t maxDurability)
{
    // An empty slot is ignored and leaves the last change as it was.
    if (SEquipItem* item = FindEquip(m_combatEquip, slot))
    {
        item->durability = durability;
        item->maxDurability = maxDurability;
        m_lastEquipChange = *item;
        // A durability update counts as equipped, since the item is still worn; only the removals
        // set 0.
        m_bLastEquipChangeIsEquip = 1;
    }
}

void CGameInfo::SetLifeEquipDurability(uint8_t slot, int32_t durability, int32_t maxDurability)
{
    if (SEquipItem* item = FindEquip(m_lifeEquip, slot))
    {
        item->durability = durability;
        item->maxDurability = maxDurability;
        m_lastEquipChange = *item;
        m_bLastEquipChangeIsEquip = 1;
    }
}

bool CGameInfo::RemoveCombatEquip(uint8_t slot)
{
    auto it = m_combatEquip.find(slot);
    if (it == m_combatEquip.end())
        return false;
    // Copied before the erase, so the item that went can still be read through GetLastEquipChange.
    m_lastEquipChange = it->second;
    m_bLastEquipChangeIsEquip = 0;
    m_combatEquip.erase(it);
    return true;
}

bool CGameInfo::RemoveLifeEquip(uint8_t slot)
{
    auto it = m_lifeEquip.find(slot);
    if (it == m_lifeEquip.end())
        return false;
    m_lastEquipChange = it->second;
    m_bLastEquipChangeIsEquip = 0;
    m_lifeEquip.erase(it);
    return true;
}

SEquipItem* CGameInfo::GetCombatEquipItem(uint8_t slot)
{
    return FindEquip(m_combatEquip, slot);
}

SEquipItem* CGameInfo::GetLifeEquipItem(uint8_t slot)
{
    return FindEquip(m_lifeEquip, slot);
}

// The reference is to the member itself, so the next equipment change overwrites what it shows.
// Copy the item to keep it.
const SEquipItem& CGameInfo::GetLastEquipChange(uint8_t& isEquip) const
{
    isEquip = m_bLastEquipChangeIsEquip;
    return m_lastEquipChange;
}

void CGameInfo::UpdateWornEquipSlot()
{
    // 0 is stored when no item is worn out.
    int32_t worn = 0;
    for (const auto& entry : m_combatEquip)
    {
        const SEquipItem& item = entry.second;
        // A maximum below 100 would make the integer divisor 0: such an item is rated on the
        // exact ratio instead.
        if (item.maxDurability <= 0)
            continue;
        // Gives the durability in percent, with the divisor rounded down: for a maximum of 250 it
        // is 2, so 42 gives 21 and 41 gives 20, the first value that counts as worn out. For a
        // maximum of 50, a durability of 10 gives 1000 / 50 = 20. The 64-bit product cannot
        // overflow.
        const int64_t ratio = item.maxDurability >= 100 ? int64_t(item.durability) / (item.maxDurability / 100)
                                                        : int64_t(item.durability) * 100 / item.maxDurability;
        if (ratio <= 20)
        {
            worn = entry.first;
            // The map is ordered by slot, so the lowest worn-out slot wins.
            break;
        }
    }
    m_wornEquipSlot = worn;
    // Sent on every call, even if the slot did not change; the new slot is stored first.
    Send(WND_STATE, EV_CHECK_BROKEN_ITEM);
}

bool CGameInfo::IsItemOfType9To14(int32_t itemId) const
{
    const SItemInfo* item = m_itemInfo.FindItemInfo(itemId);
    return item && item->weaponType >= 9 && item->weaponType <= 14;
}

bool CGameInfo::IsPartModelItem(int32_t itemId) const
{
    const SItemInfo* item = m_itemInfo.FindItemInfo(itemId);
    KASSERT(item);
    if (!item)
        return false;
    const int32_t w = item->weaponType;
    // Leaves out 23 and 24 as well as everything below 1 or above 27.
    return (w >= 1 && w <= 22) || (w >= 25 && w <= 27);
}

// Overwrites all options of the block with the item's inherited ones. An unknown item leaves the
// block untouched.
void CGameInfo::FillDefaultItemOptions(int32_t itemId, SItemOptionBlock& block) const
{
    const SItemInfo* item = m_itemInfo.FindItemInfo(itemId);
    if (!item)
        return;
    for (int32_t i = 0; i < SItemOptionBlock::OPTION_SIZE; ++i)
    {
        SItemOption& option = block.options[i];
        // A list shorter than the block is filled up with zeros, and entries beyond OPTION_SIZE
        // are ignored.
        if (size_t(i) < item->inheritList.size())
        {
            option.optionId = item->inheritList[size_t(i)].typeID;
            option.value = item->inheritList[size_t(i)].val;
        }
        else
        {
            option.optionId = 0;
            option.value = 0;
        }
        option.third = 0;
    }
}

namespace
{
// The chat lines of the bag's changes go to the general and the system tabs.
constexpr int32_t kItemChangeNoticeLineType = 2;

// Puts the arguments in place of the "%s" and "%d" marks of a text from the data, which is
// never used as a printf format; "%%" gives "%", other marks stay as they are.
std::string FillMarks(const char* format, const std::string* args, size_t count)
{
    std::string out;
    size_t used = 0;
    for (const char* p = format ? format : ""; *p; ++p)
    {
        // Arguments are taken in order, whichever of the two letters the mark has: "%s x%d" with
        // "Sword" and "3" gives "Sword x3". Once they are used up, further marks are copied as
        // text. p[1] is at worst the terminator, as *p is not.
        if (*p == '%' && (p[1] == 's' || p[1] == 'd') && used < count)
        {
            out += args[used++];
            ++p;
        }
        else if (*p == '%' && p[1] == '%')
        {
            out += '%';
            ++p;
        }
        else
            out += *p;
    }
    return out;
}

// Returns a string by value, so the text outlives the local buffer.
std::string SystemMessageText(int32_t messageId)
{
    std::string formatted;
    return GetStringText(::GetSystemTextStringId(messageId), formatted);
}
} // namespace

void CGameInfo::ShowItemChangeNotice()
{
    // The copy: after a removal the last record is an empty one, the copy the item that went.
    SItemData item = m_lastInventoryItemCopy;
    // Equipment gets no link kind of its own, and a tag without one shows nothing: the notice
    // would read "You got  x1.". Here it is linked as an item, which shows its name.
    if (item.linkKind == 0 && GetItemCategory(item.itemType) == 20)
        item.linkKind = 1;
    std::string link;
    FlexibleUIString::AppendLinkTag(item, link);
    const int32_t change = m_inventoryCountChange;
    std::string text;
    // With a serial the notice names the item and shows the count without its sign: a change of -3
    // shows 3 with message 89 and sound 23. A change of 0 takes the same path as a loss.
    if (item.serial != 0)
    {
        // The absolute value of the smallest count does not fit: it is shown as it is.
        const int64_t shown = change >= 1 ? change : -int64_t(change);
        const std::string args[2] = {link, std::to_string(shown)};
        text = FillMarks(SystemMessageText(change >= 1 ? 88 : 89).c_str(), args, 2);
        PlayUiSound(change >= 1 ? 22 : 23);
    }
    else
    {
        // Without a serial there is no link, and the number keeps its sign: -50 is shown as "-50".
        const std::string args[1] = {std::to_string(change)};
        text = FillMarks(SystemMessageText(change >= 1 ? 90 : 91).c_str(), args, 1);
        PlayUiSound(change >= 1 ? 32 : 33);
    }
    if (UIManager::IsCreated())
        UIManager::Get()->AddChatMessage(text.c_str(), kItemChangeNoticeLineType);
}

// Null only marks the stored item as empty, so its other fields keep their old values and itemType
// must be tested first. An item of a type other than 103 is ignored and the previous one stays.
void CGameInfo::SetJewelItem(const SItemData* item)
{
    if (!item)
        m_jewelItem.itemType = gameInfo::ITEM_TYPE_EMPTY;
    else if (item->itemType == 103)
        m_jewelItem = *item;
}

void CGameInfo::SetUsingSlotItem(int32_t serial, uint8_t flag)
{
    m_usingSlotItem = serial;
    m_bUsingSlotItem = flag;
}

void CGameInfo::SetAppearancePart(int32_t partIndex, int32_t value)
{
    SPcShape& s = m_playerShape;
    switch (partIndex)
    {
    case 4: s.helmetEquip = value; return;
    case 5: s.bandEquip = value; return;
    case 6: s.eyeEquip = value; return;
    case 7: s.mouthEquip = value; return;
    case 8: s.earEquip = value; return;
    case 9: s.upperEquip = value; return;
    case 10: s.underEquip = value; return;
    case 11: s.footEquip = value; return;
    case 12: s.handEquip = value; return;
    case 13: s.beltEquip = value; return;
    case 14: s.shoulderEquip = value; return;
    case 15:
    case 16: {
        (partIndex == 15 ? s.weaponEquip : s.weaponGuardEquip) = value;
        // Here the value is an item id. The shape is updated first, then the player in the world
        // is told the item's weapon type, or 0 for an item the table lacks.
        const SItemInfo* item = m_itemInfo.FindItemInfo(value);
        if (CGameWorld::Exists())
            CGameWorld::Get()->SendMessageToPlayer(partIndex == 15 ? 155 : 156, item ? item->weaponType : 0, 0);
        return;
    }
    default: return;
    }
}

void CGameInfo::PushAppearanceChange(int32_t partIndex, int32_t value)
{
    m_pendingAppearanceChanges.emplace_back(partIndex, value);
}

// Hands out the changes in the order they were pushed, one per call. On false both outputs are
// left untouched.
bool CGameInfo::PopAppearanceChange(int32_t& partIndex, int32_t& value)
{
    if (m_pendingAppearanceChanges.empty())
        return false;
    partIndex = m_pendingAppearanceChanges.front().first;
    value = m_pendingAppearanceChanges.front().second;
    m_pendingAppearanceChanges.pop_front();
    return true;
}
