// Looting, trade and merchant lists.
#include "client/game/GameInfo.h"
#include "client/net/ServerInputReport.h"
#include "client/util/Assert.h"

#include "client/game/GameInfoUi.h"
#include "client/net/NetworkMgr.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/UIManager.h"

using namespace gameInfoUi;

namespace
{
constexpr int32_t PACKET_END_LOOTING = 707;

bool SendToNetwork(int32_t type)
{
    // Without a network manager nothing is sent and the result is false.
    CNetworkMgr* network = CNetworkMgr::Get();
    return network && network->SendPacket(type);
}

// One sender serves the whole program, not one CGameInfo, so replacing it through SetPacketSender
// affects every instance.
CGameInfo::PacketSender g_packetSender = SendToNetwork;

// count + add without wrapping: the counts come from the server.
int32_t ClampCount(int64_t count)
{
    if (count > INT32_MAX)
        return INT32_MAX;
    if (count < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(count);
}

int32_t AddCount(int32_t count, int32_t add)
{
    // The cast widens the first operand before the addition; in 32 bits the sum itself could
    // overflow, which is undefined. 2147483647 + 1 becomes 2147483648 here and is cut back to
    // INT32_MAX.
    return ClampCount(int64_t(count) + add);
}

// The server's count taken from a count (any count it sends, the lowest too).
int32_t SubtractCount(int32_t count, int32_t take)
{
    // Subtracts in 64 bits rather than adding -take, because the negation of INT32_MIN does not
    // fit an int32_t. 5 minus INT32_MIN is 2147483653 and ends as INT32_MAX.
    return ClampCount(int64_t(count) - take);
}
} // namespace

void CGameInfo::SetPacketSender(PacketSender sender)
{
    // Null brings back SendToNetwork, so g_packetSender is not null and RemoveLootItem can call it
    // without a test.
    g_packetSender = sender ? sender : SendToNetwork;
}

// Fills in what the item table knows. For an unknown id only typeId is set and the result is
// false; the callers here still list such an item, so it can be found and removed later.
bool CGameInfo::BuildTableItem(int32_t itemTypeId, SItemData& item) const
{
    item.typeId = itemTypeId;
    const SItemInfo* info = m_itemInfo.FindItemInfo(itemTypeId);
    if (!info)
        return false;
    item.name = info->name;
    item.imageName = info->imageName;
    item.itemType = info->type;
    return true;
}

// ---- looting

void CGameInfo::AddLootItem(int32_t lootId, int32_t itemTypeId, int32_t count)
{
    if (count == 0)
        return;
    SItemData item;
    if (!BuildTableItem(itemTypeId, item))
    {
        // The loot list comes from the server: reported once, never a dialog.
        SERVER_INPUT_REPORT("itemData: 없는 itemTypeId %d", itemTypeId);
        item.itemType = 0;
    }
    else
    {
        FillDefaultItemOptions(itemTypeId, item.optionBlock);
        item.extraValue = 0;
        // This lookup cannot fail, because BuildTableItem has just found the same id.
        const SItemInfo* info = m_itemInfo.FindItemInfo(itemTypeId);
        item.durability = info->durable;
        item.maxDurability = info->durable;
    }
    item.serial = lootId;
    item.count = count;
    item.stackFlag = 1;
    // emplace leaves an existing entry alone, so a second add with the same lootId is dropped, not
    // summed as AddTradeItem does.
    m_lootItems.emplace(lootId, item);
}

void CGameInfo::ClearLootItems()
{
    // Emptying the list this way sends no packet; only RemoveLootItem reports the end of looting.
    m_lootItems.clear();
    m_lootScroll = 0;
}

int32_t CGameInfo::ScrollLoot(int32_t step)
{
    // Only the lower end is limited: position 2 with step -5 gives 0, while the upper end is left
    // to the caller.
    m_lootScroll = AddCount(m_lootScroll, step);
    if (m_lootScroll < 0)
        m_lootScroll = 0;
    return m_lootScroll;
}

void CGameInfo::RemoveLootItem(int32_t lootId, int32_t count)
{
    auto it = m_lootItems.find(lootId);
    if (it != m_lootItems.end())
    {
        // Taking as many as the entry holds, or more, takes it whole: a count below zero would
        // leave an entry the window cannot show and looting would never end.
        if (count >= it->second.count)
            m_lootItems.erase(it);
        else if (count > 0)
            it->second.count -= count;
    }
    // Tested even when lootId was not found, so a call on an already empty list sends the packet
    // as well.
    if (m_lootItems.empty())
        g_packetSender(PACKET_END_LOOTING);
}

SItemData* CGameInfo::FindLootItem(int32_t lootId)
{
    // The pointer leads into the map. Adding other entries does not move it, but it dies when this
    // entry is removed or the list is cleared.
    auto it = m_lootItems.find(lootId);
    return it == m_lootItems.end() ? nullptr : &it->second;
}

// ---- trade

void CGameInfo::AddTradeItem(std::map<int32_t, SItemData>& items, int32_t& money, bool own, int32_t serial,
                             int32_t itemTypeId, int32_t count, const SItemData* source)
{
    // Serial 0 stands for money, with count as the amount; such a call returns before it touches
    // the item map.
    if (serial == 0)
    {
        money = AddCount(money, count);
        Send(WND_TRADE, EV_REFRESH_TRADE);
        return;
    }
    if (count == 0)
        return;
    auto it = items.find(serial);
    if (it != items.end())
    {
        // A serial already put up only grows: with 3 there and 2 added it holds 5, and itemTypeId
        // and source are ignored.
        it->second.count = AddCount(it->second.count, count);
        it->second.stackFlag = 1;
        return;
    }
    SItemData item;
    if (!BuildTableItem(itemTypeId, item))
        DebugTrace("CGameInfo: trade item type %d is not in the item table", itemTypeId);
    if (source)
    {
        item.durability = source->durability;
        item.maxDurability = source->maxDurability;
        if (!own)
        {
            item.extraValue = source->extraValue;
            item.optionBlock = source->optionBlock;
        }
    }
    item.count = count;
    // Here quickSlotIndex tells the sides apart: 0 for the player's own entry, 1 for the other
    // side's.
    item.quickSlotIndex = own ? 0 : 1;
    item.serial = serial;
    // The flag is 0 only for a single item; RemoveTradeItem applies the same rule when a count
    // shrinks.
    item.stackFlag = count != 1 ? 1 : 0;
    items.emplace(serial, item);
    if (!own)
        Send(WND_TRADE, EV_INVALIDATE);
}

void CGameInfo::AddOwnTradeItem(int32_t serial, int32_t itemTypeId, int32_t count)
{
    // Only the first put-up of an item needs the inventory record, for its durability. Money, a
    // zero count and a repeated serial take the call below with a null source, since AddTradeItem
    // returns before it reads source in those cases.
    if (serial != 0 && count != 0 && !m_ownTradeItems.count(serial))
    {
        const SItemData* inventory = GetInventoryItem(serial);
        // A serial that the inventory does not hold is dropped without an entry.
        if (!inventory)
            return;
        AddTradeItem(m_ownTradeItems, m_ownTradeMoney, true, serial, itemTypeId, count, inventory);
        return;
    }
    AddTradeItem(m_ownTradeItems, m_ownTradeMoney, true, serial, itemTypeId, count, nullptr);
}

void CGameInfo::AddOtherTradeItem(int32_t serial, int32_t itemTypeId, int32_t count, int32_t durability,
                                  int32_t maxDurability, int32_t extraValue, const SItemOptionBlock& options)
{
    // Serves only to carry the four values that AddTradeItem copies out of source; the other
    // fields keep their defaults and are not read.
    SItemData source;
    source.durability = durability;
    source.maxDurability = maxDurability;
    source.extraValue = extraValue;
    source.optionBlock = options;
    AddTradeItem(m_otherTradeItems, m_otherTradeMoney, false, serial, itemTypeId, count, &source);
}

void CGameInfo::RemoveTradeItem(std::map<int32_t, SItemData>& items, int32_t& money, int32_t serial, int32_t count)
{
    if (serial == 0)
    {
        // Money put up never goes below zero.
        money = SubtractCount(money, count);
        if (money < 0)
            money = 0;
        Send(WND_TRADE, EV_REFRESH_TRADE);
        return;
    }
    auto it = items.find(serial);
    if (it == items.end())
        return;
    // Taking back as many as were put up, or more, takes the entry whole.
    if (count >= it->second.count)
    {
        items.erase(it);
        return;
    }
    if (count <= 0)
        return;
    // At this point count is at least 1 and below the entry's count, so the rest is at least 1 and
    // needs no clamping. Taking 4 from 5 leaves 1, and the flag drops to 0.
    it->second.count -= count;
    it->second.stackFlag = it->second.count == 1 ? 0 : 1;
}

void CGameInfo::RemoveOwnTradeItem(int32_t serial, int32_t count)
{
    RemoveTradeItem(m_ownTradeItems, m_ownTradeMoney, serial, count);
}

void CGameInfo::RemoveOtherTradeItem(int32_t serial, int32_t count)
{
    RemoveTradeItem(m_otherTradeItems, m_otherTradeMoney, serial, count);
}

SItemData* CGameInfo::FindOwnTradeItem(int32_t serial)
{
    auto it = m_ownTradeItems.find(serial);
    return it == m_ownTradeItems.end() ? nullptr : &it->second;
}

SItemData* CGameInfo::FindOtherTradeItem(int32_t serial)
{
    auto it = m_otherTradeItems.find(serial);
    return it == m_otherTradeItems.end() ? nullptr : &it->second;
}

void CGameInfo::ClearTradeItems()
{
    m_ownTradeItems.clear();
    m_otherTradeItems.clear();
}

// ---- merchant

void CGameInfo::AddMerchantItem(int32_t itemTypeId, int32_t count, int32_t price, int32_t durability,
                                int32_t maxDurability, int32_t extraValue)
{
    SItemData item;
    const SItemInfo* tradeItem = m_itemInfo.FindItemInfo(itemTypeId);
    // An unknown type is reported, yet the row is still added below, so the indexes of
    // GetMerchantItem keep following the order in which items arrived.
    KASSERT(tradeItem);
    if (!BuildTableItem(itemTypeId, item))
        item.itemType = 0;
    else
        FillDefaultItemOptions(itemTypeId, item.optionBlock);
    item.stackFlag = 0;
    item.count = count;
    // The price rides in the field the merchant window reads it from.
    item.reserved = price;
    item.durability = durability;
    item.maxDurability = maxDurability;
    item.extraValue = extraValue;
    m_merchantItems.push_back(item);
}

SItemData* CGameInfo::GetMerchantItem(int32_t index)
{
    if (index < 0 || size_t(index) >= m_merchantItems.size())
        return nullptr;
    // The pointer is good until the next AddMerchantItem, as the vector may move its elements when
    // it grows.
    return &m_merchantItems[size_t(index)];
}

int32_t CGameInfo::GetMerchantPageCount() const
{
    const int32_t count = static_cast<int32_t>(m_merchantItems.size());
    // Rounds up, so one item beyond a full page adds a page; an empty list has 0 pages.
    return count / MERCHANT_PAGE_SIZE + (count % MERCHANT_PAGE_SIZE > 0 ? 1 : 0);
}
