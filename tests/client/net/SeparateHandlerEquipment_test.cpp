// Equipment, repair and looting packets written by hand. The change walks of 653 and 660: a
// swap through one serial, the swap holder kept for the equip record that names its serial in a
// later packet, no item both equipped and in the inventory, cut records and unknown types ending
// the walk; lists, single unequips, the loot list and its signs.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

#include <algorithm>

namespace
{

constexpr uint64_t EQUIP_MONSTER_ID = 0x0000000300000005ull;
constexpr uint64_t EQUIP_VILLAGER_ID = 0x0000000300000006ull;

// One record of a 653 or 660 packet as a test writes it. The cases use type 0 to equip the item of
// a serial, 1 to unequip a slot to a serial, and 2 and 3 for the same two moves with further
// slots; 9 serves as an unknown type.
struct SEquipChange
{
    uint8_t type;
    int32_t serial;
    uint8_t slot;
    std::vector<uint8_t> further; // wired records: up to 20 further slots
};

class SeparateHandlerEquipmentTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so no test runs without the two
        // objects it looks up.
        ASSERT_TRUE(CGameWorld::Get()->AddObject(EQUIP_MONSTER_ID, OBJECT_KIND_MONSTER, "wolf"));
        ASSERT_TRUE(CGameWorld::Get()->AddObject(EQUIP_VILLAGER_ID, OBJECT_KIND_VILLAGER, "elder"));
        // Class 1 is the combat class. The look checks depend on it: a 653 change queues a look
        // for the player, a 660 change does not.
        CGameInfo::Get()->SetJobClass(1);
    }
    // Writes the records one after another, then drops the last cut bytes. With one plain record
    // of 6 bytes and a cut of 1, the walk finds only 5 bytes. The cut has to leave the four head
    // bytes in place, because bytes 2 and 3 are written afterwards.
    static std::vector<uint8_t> Changes(uint16_t id, const std::vector<SEquipChange>& records, uint32_t cut = 0)
    {
        PacketWriter w(id, true);
        for (const SEquipChange& r : records)
        {
            w.U8(r.type).I32(r.serial).U8(r.slot);
            // From type 2 on, a record has 20 more bytes whatever the length of further: missing
            // entries become 0 and entries past 20 are dropped. Such a record takes 26 bytes
            // instead of 6, and the unknown type 9 gets them too.
            if (r.type >= 2)
                for (uint32_t i = 0; i < 20; ++i)
                    w.U8(i < r.further.size() ? r.further[i] : 0);
        }
        std::vector<uint8_t> p = w.Finish();
        p.resize(p.size() - cut);
        // The length in the head, low byte first, has to be written again after the cut. Otherwise
        // it would still give the uncut size and the packet would not test a short last record.
        p[2] = static_cast<uint8_t>(p.size());
        p[3] = static_cast<uint8_t>(p.size() >> 8);
        return p;
    }
    // Puts an item straight into the combat set without a packet, so a case can start with a
    // filled slot. The item has no serial until an unequip record gives it one.
    void Equip(uint8_t slot, int32_t typeId)
    {
        SEquipItem item;
        item.typeId = typeId;
        item.equipSlot = slot;
        item.durability = 10;
        item.maxDurability = 100;
        CGameInfo::Get()->AddCombatEquip(item);
    }
    // Item type ids in the inventory, the combat set (own slots) and the swap holder.
    std::vector<int32_t> Everything() const
    {
        CGameInfo* info = CGameInfo::Get();
        std::vector<int32_t> all;
        for (const auto& e : info->GetInventory())
            all.push_back(e.second.typeId);
        // An entry with a wired value is a further slot of an item already counted in its own
        // slot. Counting it would make one item look like several.
        for (const auto& e : info->GetCombatEquip())
            if (e.second.wired == 0)
                all.push_back(e.second.typeId);
        // Type 0 means the holder is empty.
        if (info->GetCombatEquipStash()->typeId != 0)
            all.push_back(info->GetCombatEquipStash()->typeId);
        // An item that moves between containers changes its place in the list, so only sorted
        // lists can be compared before and after a walk.
        std::sort(all.begin(), all.end());
        return all;
    }
    // Gives -1 for an empty slot, so a table row can expect emptiness with the same comparison as
    // a type.
    int32_t Slot(uint8_t slot) const
    {
        const SEquipItem* item = CGameInfo::Get()->GetCombatEquipItem(slot);
        return item ? item->typeId : -1;
    }
    int32_t Inventory(int32_t serial) const
    {
        const SItemData* item = CGameInfo::Get()->GetInventoryItem(serial);
        return item ? item->typeId : -1;
    }
};

// Each case starts with type 111 in slot 1, 902 under serial 10 and 903 under serial 12. It sends
// its packets in order and then checks the listed slots and serials, the holder and the sum of all
// items.
TEST_F(SeparateHandlerEquipmentTest, ChangeWalksMoveEveryItemOnce)
{
    CGameInfo* info = CGameInfo::Get();
    // Serial 10 is taken by 902 when 111 arrives there, so 902 moves to the holder. A following
    // equip1 names serial 10 and has to take the held 902, not the 111 that now lies under that
    // serial: slot 1 ends with 902, serial 10 with 111 and the holder with 0.
    const SEquipChange unequip1{1, 10, 1, {}};
    const SEquipChange equip1{0, 10, 1, {}};
    const SEquipChange equip2{0, 12, 2, {}};
    const struct
    {
        const char* what;
        std::vector<std::vector<uint8_t>> packets;
        std::vector<std::pair<uint8_t, int32_t>> slots; // slot -> type (-1 empty)
        std::vector<std::pair<int32_t, int32_t>> bag;   // serial -> type (-1 none)
        // Type left in the swap holder after the last packet; 0 when nothing waits.
        int32_t held;
    } cases[] = {
        {"a swap through one serial", {Changes(653, {unequip1, equip1})}, {{1, 902}}, {{10, 111}, {12, 903}}, 0},
        {"the held item waits for its serial in a later packet",
         {Changes(653, {unequip1}), Changes(653, {equip2})},
         {{1, -1}, {2, 903}},
         {{10, 111}, {12, -1}},
         902},
        {"... and goes to it",
         {Changes(653, {unequip1}), Changes(653, {equip2}), Changes(653, {equip1})},
         {{1, 902}, {2, 903}},
         {{10, 111}, {12, -1}},
         0},
        {"after an unequip another serial still leaves the inventory",
         {Changes(653, {unequip1, equip2})},
         {{1, -1}, {2, 903}},
         {{10, 111}, {12, -1}},
         902},
        {"an unequip of an empty slot is skipped, the walk goes on",
         {Changes(653, {SEquipChange{1, 12, 7, {}}, equip2})},
         {{7, -1}, {2, 903}},
         {{12, -1}, {10, 902}},
         0},
        {"a cut record ends the walk",
         {Changes(653, {equip2, unequip1}, 1)},
         {{1, 111}, {2, 903}},
         {{10, 902}, {12, -1}},
         0},
        {"an unknown type ends the walk",
         {Changes(653, {equip2, SEquipChange{9, 10, 1, {}}, unequip1})},
         {{1, 111}, {2, 903}},
         {{10, 902}},
         0},
        {"the head alone", {Changes(653, {})}, {{1, 111}}, {{10, 902}, {12, 903}}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All three places are emptied, the holder included, because some cases end with 902 still
        // held and the next one would count it.
        info->ClearCombatEquipment();
        info->ClearInventory();
        info->SetCombatEquipStash(SItemData());
        Equip(1, 111);
        AddItem(902, 10);
        AddItem(903, 12);
        // Taken after the set-up and before the first packet: {111, 902, 903} in each case.
        const std::vector<int32_t> before = Everything();
        for (const auto& p : c.packets)
            EXPECT_TRUE(Dispatch(p));
        for (const auto& s : c.slots)
            EXPECT_EQ(s.second, Slot(s.first)) << "slot " << int(s.first);
        for (const auto& b : c.bag)
            EXPECT_EQ(b.second, Inventory(b.first)) << "serial " << b.first;
        EXPECT_EQ(c.held, info->GetCombatEquipStash()->typeId);
        // The rows above look only at the places they name. This comparison also finds an item
        // that was lost or doubled somewhere else.
        EXPECT_EQ(before, Everything()) << "every item is in one place";
    }
    // Cut records and unknown types end a walk without the packet being refused, and the records
    // before them stay applied.
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerEquipmentTest, WiredRecordsAndTheLookOfTheOtherSet)
{
    CGameInfo* info = CGameInfo::Get();
    AddItem(111, 10);
    std::vector<uint8_t> twenty;
    for (uint8_t s = 30; s < 50; ++s)
        twenty.push_back(s);
    // Type 2 takes the item of serial 10 into slot 5 and marks slots 30 to 49 as its further
    // slots, which makes 1 + 20 = 21 entries.
    EXPECT_TRUE(Dispatch(Changes(653, {SEquipChange{2, 10, 5, twenty}})));
    EXPECT_EQ(21u, info->GetCombatEquip().size()) << "the slot and exactly 20 further slots";
    // A further slot holds its own number as the wired value. It is not 0, which is how
    // Everything() tells it from an item's own slot.
    EXPECT_EQ(49, info->GetCombatEquipItem(49)->wired);
    EXPECT_EQ(-1, Inventory(10));
    int32_t part = 0;
    int32_t look = 0;
    // The change is queued under the part index of slot 5, with the item's type as the look.
    ASSERT_TRUE(info->PopAppearanceChange(part, look));
    EXPECT_EQ(GetEquipPartIndex(5), part);
    EXPECT_EQ(111, look);
    // Slots 5, 30 and 31 are emptied and the 0 stops the list before 40, so 21 - 3 = 18 entries
    // stay. The item returns under serial 11, the one in this record, not under its earlier serial
    // 10.
    EXPECT_TRUE(Dispatch(Changes(653, {SEquipChange{3, 11, 5, {30, 31, 0, 40}}})));
    EXPECT_EQ(18u, info->GetCombatEquip().size()) << "a 0 byte ends the further slots";
    EXPECT_EQ(111, Inventory(11));

    // The life set changes while the player is in the combat class: no look change.
    while (info->PopAppearanceChange(part, look))
    {}
    AddItem(901, 20);
    EXPECT_TRUE(Dispatch(Changes(660, {SEquipChange{0, 20, 6, {}}})));
    EXPECT_EQ(901, info->GetLifeEquipItem(6)->typeId);
    EXPECT_EQ(-1, Inventory(20));
    // The queue was drained before the 660 packet, so a change found here could only come from
    // that packet.
    EXPECT_FALSE(info->PopAppearanceChange(part, look));
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerEquipmentTest, ListsAndSingleUnequips)
{
    CGameInfo* info = CGameInfo::Get();
    // One 651 record of 320 bytes: type, slot, wired, two filler bytes, durability, maximum, a
    // zero value and 300 zeros.
    auto record = [](PacketWriter& w, int32_t type, uint8_t slot, uint8_t wired, int32_t durability) {
        w.I32(type).U8(slot).U8(wired).Zeros(2).I32(durability).I32(100).I32(0).Zeros(300);
    };
    PacketWriter list(651, true);
    record(list, 111, 1, 0, 15);
    record(list, 111, 3, 1, 15);
    // Seven bytes are far less than a record of 320, so the two whole records are kept and the
    // rest is dropped.
    std::vector<uint8_t> p = list.Zeros(7).Finish(); // a cut third record
    EXPECT_TRUE(Dispatch(p));
    EXPECT_EQ(2u, info->GetCombatEquip().size());
    // Slot 3 has the same 15 of 100 but is a wired slot; the slot reported is the item's own.
    EXPECT_EQ(1, info->GetWornEquipSlot()) << "15 of 100 is worn";

    // 655: the item goes back under the serial; an empty slot changes nothing.
    EXPECT_TRUE(Dispatch(PacketWriter(655).U8(1).I32(40).Finish()));
    EXPECT_EQ(111, Inventory(40));
    EXPECT_EQ(-1, Slot(1));
    EXPECT_TRUE(Dispatch(PacketWriter(655).U8(1).I32(41).Finish()));
    EXPECT_EQ(-1, Inventory(41));
    // 656 with further slots.
    Equip(4, 111);
    Equip(8, 111);
    // The further slots are 8 and then zeros. Both slots are emptied, yet a single item comes
    // back, under serial 42.
    EXPECT_TRUE(Dispatch(PacketWriter(656).U8(4).I32(42).U8(8).Zeros(19).Finish()));
    EXPECT_EQ(-1, Slot(4));
    EXPECT_EQ(-1, Slot(8));
    EXPECT_EQ(111, Inventory(42));
    // 657 durability with its warning.
    Equip(2, 111);
    // The 651 list above already reported a worn slot. Setting it to 0 makes sure the 2 below
    // comes from the 657 packet.
    info->SetWornEquipSlot(0);
    EXPECT_TRUE(Dispatch(PacketWriter(657).U8(2).I32(5).I32(50).Finish()));
    EXPECT_EQ(2, info->GetWornEquipSlot());
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerEquipmentTest, LootListSignsAndTheLastItem)
{
    CGameInfo* info = CGameInfo::Get();
    PacketWriter list(703, true);
    // A loot record takes 336 bytes: serial, type, count and 324 more. The 100 zeros added below
    // are therefore a cut third record.
    for (int32_t serial : {1, 2})
        list.I32(serial).I32(111).I32(3).Zeros(324);
    EXPECT_TRUE(Dispatch(list.Zeros(100).Finish()));
    EXPECT_EQ(2u, info->GetLootItems().size());
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_LOOTING));

    // The sign shows on monsters only; the lootable state is kept for every object.
    const struct
    {
        uint16_t id;
        uint64_t object;
        // The message the object should get; -1 when it should get none.
        int32_t message;
    } signs[] = {{708, EQUIP_MONSTER_ID, ENTM_PLAY_EFFECT},
                 {710, EQUIP_MONSTER_ID, ENTM_STOP_EFFECTS},
                 {708, EQUIP_VILLAGER_ID, -1}};
    for (const auto& s : signs)
    {
        SCOPED_TRACE(s.id);
        // The monster is used twice, so messages of the case before must not count here.
        CGameWorld::Get()->ClearRecords();
        EXPECT_TRUE(Dispatch(PacketWriter(s.id).Id64(s.object).Finish()));
        EXPECT_EQ(s.id == 708, CGameWorld::Get()->FindGameObject(s.object)->lootable);
        EXPECT_EQ(s.message != -1, HasMessage(s.object, s.message));
    }

    // The second value is the number taken: 3 - 2 leaves 1, the item stays in the list and 707 is
    // not sent yet.
    EXPECT_TRUE(Dispatch(PacketWriter(712).I32(1).I32(2).Zeros(4).Finish()));
    EXPECT_EQ(1, info->FindLootItem(1)->count);
    EXPECT_FALSE(Sent(707));
    EXPECT_TRUE(Dispatch(PacketWriter(712).I32(1).I32(1).Zeros(4).Finish()));
    // Takes all 3 of serial 2 after serial 1 is used up. Only now is the list empty, which is what
    // sends 707.
    EXPECT_TRUE(Dispatch(PacketWriter(712).I32(2).I32(3).Zeros(4).Finish()));
    EXPECT_TRUE(info->GetLootItems().empty());
    EXPECT_EQ(1, std::count(s_sent.begin(), s_sent.end(), 707)) << "the last item ends looting once";
    EXPECT_TRUE(Dispatch(PacketWriter(706).Id64(PLAYER_ID).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_LOOTING));
    EXPECT_TRUE(Dispatch(PacketWriter(705).Id64(EQUIP_MONSTER_ID).Finish()));
    EXPECT_TRUE(HasMessage(EQUIP_MONSTER_ID, ENTM_GATHER));
    EXPECT_EQ(0u, Refused());
}

} // namespace
