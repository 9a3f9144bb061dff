// The item proxy: the durability warning over every maximum (no zero divisor below 100, none
// for an item that does not wear), repair results, the life equipment the server takes off and
// the end of looting.
#include "client/net/GameProxy.h"

#include "NetTestFixture.h"

namespace
{

class GameProxyItemsTest : public NetTest
{
protected:
    // Empties the slot before filling it, so repeated calls with the same slot leave the item with
    // the numbers just given.
    void EquipCombat(uint8_t slot, int32_t typeId, int32_t durability, int32_t maxDurability)
    {
        CGameInfo::Get()->RemoveCombatEquip(slot);
        SEquipItem item;
        item.typeId = typeId;
        item.equipSlot = slot;
        item.durability = durability;
        item.maxDurability = maxDurability;
        CGameInfo::Get()->AddCombatEquip(item);
    }
};

TEST_F(GameProxyItemsTest, DurabilityWarningIsTwentyPercentOfTheMaximum)
{
    CGameInfo* info = CGameInfo::Get();
    // The percentage is rounded down before it is compared with 20: 209 of 1000 is 20.9, counts as
    // 20 and warns, while 210 of 1000 is 21 and does not. A maximum of 0 gives no warning even at
    // durability 0. In the last row durability times 100 does not fit in 32 bits, and a full item
    // must still give no warning.
    const struct
    {
        int32_t durability;
        int32_t maximum;
        bool warned;
    } cases[] = {
        {20, 100, true}, {21, 100, false}, {0, 100, true},    {100, 100, false},  {20, 99, true},
        {21, 99, false}, {1, 5, true},     {2, 5, false},     {0, 1, true},       {1, 1, false},
        {5, 0, false},   {0, 0, false},    {209, 1000, true}, {210, 1000, false}, {2147483647, 2147483647, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.durability) + " of " + std::to_string(c.maximum));
        info->SetWornEquipSlot(0);
        UIManager::Get()->ClearSentEvents();
        // The item starts at 1 of 1000, which would itself be warned about. A rating made on the
        // old numbers would therefore fail the rows that expect no warning.
        EquipCombat(7, 111, 1, 1000);
        GameProxySetCombatItemDurability(7, c.durability, c.maximum);
        EXPECT_EQ(c.durability, info->GetCombatEquipItem(7)->durability);
        // The worn slot keeps the slot's number, here 7, and 0 means no warning.
        EXPECT_EQ(c.warned ? 7 : 0, info->GetWornEquipSlot());
        EXPECT_EQ(c.warned ? 1 : 0, CountEvents(UIID_STATE, EVENT_CHECK_BROKEN_ITEM));
        // The equipment window is refreshed once whether or not there is a warning.
        EXPECT_EQ(1, CountEvents(UIID_EQUIP, EVENT_INVALIDATE));
    }
    // Every maximum below 100 is rated on the exact ratio.
    for (int32_t maximum = 1; maximum < 100; ++maximum)
    {
        SCOPED_TRACE(maximum);
        // The largest durability whose whole percentage is 20 or less.
        const int32_t atLimit = (21 * maximum - 1) / 100;
        info->SetWornEquipSlot(0);
        // For a maximum of 7 the limit is (21 * 7 - 1) / 100 = 1: 1 of 7 is 14 percent and warns,
        // 2 of 7 is 28 and does not. For 99 it is 20, with 21 of 99 just over.
        EquipCombat(3, 111, atLimit, maximum);
        GameProxyCheckDurabilityWarning(3);
        EXPECT_EQ(3, info->GetWornEquipSlot());
        // Reset again, because the check above left slot 3 here and the next one expects 0.
        info->SetWornEquipSlot(0);
        EquipCombat(3, 111, atLimit + 1, maximum);
        GameProxyCheckDurabilityWarning(3);
        EXPECT_EQ(0, info->GetWornEquipSlot());
    }
    // An empty slot is no warning.
    info->SetWornEquipSlot(0);
    GameProxyCheckDurabilityWarning(9);
    EXPECT_EQ(0, info->GetWornEquipSlot());
}

TEST_F(GameProxyItemsTest, RepairResultsSetTheCostsAndSounds)
{
    CGameInfo* info = CGameInfo::Get();
    // Result 0 is the failure: it plays sound 1 and keeps the cost. Other values count as success,
    // so 9 gives the same sound 49 and cost 0 as 1 does.
    const struct
    {
        bool all;
        uint8_t success;
        int32_t sound;
        int32_t costAfter;
    } cases[] = {
        {false, 0, 1, 70}, {false, 1, 49, 0}, {false, 9, 49, 0}, {true, 0, 1, 70}, {true, 1, 49, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.all ? "all" : "one") + " result " + std::to_string(c.success));
        // Both costs start at the same 70, so clearing the wrong one shows up in the two checks
        // below.
        GameProxySetRepairCost(70, 0);
        GameProxySetRepairAllCost(70);
        // Switched on for each row. The repair of all ends it even when the result is 0, and the
        // repair of one item leaves it on.
        UIManager::Get()->SetAlternateCursor(true);
        if (c.all)
            GameProxyApplyAllItemsRepaired(c.success);
        else
            GameProxyApplyItemRepaired(c.success);
        EXPECT_EQ(c.sound, UIManager::Get()->GetLastSound());
        EXPECT_EQ(c.costAfter, c.all ? info->GetRepairAllCost() : info->GetRepairCost());
        EXPECT_EQ(70, c.all ? info->GetRepairCost() : info->GetRepairAllCost()) << "the other cost stays";
        EXPECT_EQ(!c.all, UIManager::Get()->GetAlternateCursor()) << "only the repair of all ends the cursor";
    }
    // The kept cost does not tell the inventory.
    UIManager::Get()->ClearSentEvents();
    GameProxySetRepairCost(5, 1);
    EXPECT_EQ(5, info->GetRepairCost());
    EXPECT_EQ(0, CountEvents(UIID_INVENTORY, EVENT_REPAIR_COST));
}

TEST_F(GameProxyItemsTest, LifeItemsTakenOffReturnToTheInventoryWithTheirOptions)
{
    CGameInfo* info = CGameInfo::Get();
    info->SetJobClass(0);
    SEquipItem item;
    item.typeId = 111;
    item.equipSlot = 5;
    item.durability = 40;
    item.maxDurability = 50;
    item.optionBlock.options[0].optionId = 77;
    info->AddLifeEquip(item);
    // Two more slots get a copy of the item, each marked as wired. They are the further slots that
    // may come off together with slot 5.
    for (uint8_t wired : {6, 8})
    {
        SEquipItem copy = item;
        copy.equipSlot = wired;
        copy.wired = wired;
        info->AddLifeEquip(copy);
    }
    // The list is read up to the first 0, so slot 6 is emptied and the 8 behind the 0 is not
    // reached.
    uint8_t slots[WIRED_SLOT_COUNT] = {6, 0, 8};
    // The item goes from life slot 5 to inventory slot 31 and takes its durability and options
    // along.
    GameProxyUnequipLifeItemSet(31, 5, slots);
    const SItemData* back = info->GetInventoryItem(31);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(111, back->typeId);
    EXPECT_EQ(1, back->count);
    EXPECT_EQ(40, back->durability);
    EXPECT_EQ(77, back->optionBlock.options[0].optionId);
    EXPECT_EQ(nullptr, info->GetLifeEquipItem(5));
    EXPECT_EQ(nullptr, info->GetLifeEquipItem(6));
    EXPECT_NE(nullptr, info->GetLifeEquipItem(8)) << "the 0 byte ends the further slots";
    int32_t part = 0;
    int32_t look = 0;
    // Taking the item off queues a change of appearance: the body part that belongs to slot 5,
    // with the look of a part that wears nothing.
    ASSERT_TRUE(info->PopAppearanceChange(part, look));
    EXPECT_EQ(GetEquipPartIndex(5), part);
    EXPECT_EQ(info->GetPlayerAppearance()->auxValue, look);
    // An empty slot changes nothing.
    GameProxyUnequipLifeItem(32, 5);
    // Slot 5 was emptied by the first call, so there is nothing to move and inventory slot 32
    // stays empty.
    EXPECT_EQ(nullptr, info->GetInventoryItem(32));
}

TEST_F(GameProxyItemsTest, EndOfLootingClosesThePlayersWindowsOnly)
{
    CGameInfo* info = CGameInfo::Get();
    constexpr uint64_t looter = 0x0000000700000003ull;
    ASSERT_TRUE(CGameWorld::Get()->AddObject(looter, OBJECT_KIND_PC, "other"));
    // The other character comes first: its windows stay open, while the player's pass closes both.
    for (uint64_t id : {looter, PLAYER_ID})
    {
        SCOPED_TRACE(id);
        UIManager::Get()->OpenWindow(UIID_LOOTING);
        UIManager::Get()->OpenWindow(UIID_TOOLTIP);
        // The loot list and the auto-loot target are filled for each pass, and both are emptied
        // whichever character stopped looting.
        info->AddLootItem(1, 111, 2);
        info->SetAutoLoot(1, 5);
        GameProxyEndLooting(id);
        EXPECT_TRUE(info->GetLootItems().empty());
        EXPECT_EQ(id != PLAYER_ID, UIManager::Get()->IsWindowOpen(UIID_LOOTING));
        EXPECT_EQ(id != PLAYER_ID, UIManager::Get()->IsWindowOpen(UIID_TOOLTIP));
        EXPECT_TRUE(HasMessage(id, ENTM_GATHER_END));
        EXPECT_EQ(0, info->GetAutoLootTarget());
    }
    // Checked after the loop, so it covers both passes.
    EXPECT_FALSE(Sent(707)) << "emptying the list is no request to end looting";
}

} // namespace
