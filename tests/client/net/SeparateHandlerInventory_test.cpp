// Inventory and item-use packets written by hand: the lists keep their whole records and drop
// a cut one, single slot items by container, money by serial 0, item use of known and unknown
// items, and the use result.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

constexpr uint64_t INVENTORY_OTHER_ID = 0x0000000400000007ull;

class SeparateHandlerInventoryTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(INVENTORY_OTHER_ID, OBJECT_KIND_MONSTER, "wolf"));
    }
    // A SLOT_ITEM record: serial, type, count, durability, maximum, extra value, an option id.
    static PacketWriter& SlotItem(PacketWriter& w, int32_t serial, int32_t typeId, int32_t count, int32_t extra = 0,
                                  int32_t optionId = 0)
    {
        // These fields make 332 bytes, the part 604 and 634 also have. The list records add four
        // more, 336 in all.
        w.I32(serial).I32(typeId).I32(count).Zeros(4).I32(40).I32(50).Zeros(4).I32(extra).I32(optionId).Zeros(296);
        return w.Zeros(4);
    }
    // Builds a 601 or 602 list with 30 slots. Serial 0 is the money, written with type 0 and count
    // 500; other serials become one item of type 111.
    static std::vector<uint8_t> List(uint16_t id, const std::vector<int32_t>& serials, uint32_t cut = 0)
    {
        PacketWriter w(id, true);
        w.I32(30);
        // Only the inventory list has this byte; the test reads it back later as the list flag.
        if (id == 601)
            w.U8(1);
        for (int32_t serial : serials)
            SlotItem(w, serial, serial == 0 ? 0 : 111, serial == 0 ? 500 : 1);
        std::vector<uint8_t> p = w.Finish();
        p.resize(p.size() - cut);
        // The length in the head has to match the shortened packet, so that the missing bytes show
        // up as a cut record and not as a wrong length.
        p[2] = static_cast<uint8_t>(p.size());
        p[3] = static_cast<uint8_t>(p.size() >> 8);
        return p;
    }
    // 604 and 634: container, then the first 332 bytes of a slot item from offset 3.
    static std::vector<uint8_t> SlotPacket(uint16_t id, uint8_t container, int32_t serial, int32_t count)
    {
        PacketWriter w(id);
        // The id takes bytes 0 and 1, the container byte 2 and the serial starts at 3, which puts
        // durability at 19, the maximum at 23 and the next free byte at 27.
        w.U8(container).I32(serial).I32(111).I32(count).Zeros(4).I32(33).I32(44);
        // Both branches write eight bytes, so the option id is at 35 either way. Only the place of
        // the 7 differs: a handler that reads the other packet's offset gets 0.
        if (id == 604)
            w.Zeros(4).I32(7); // extra value at 31
        else
            w.I32(7).Zeros(4); // extra value at 27
        return w.I32(99).Zeros(296).Finish();
    }
};

TEST_F(SeparateHandlerInventoryTest, ListsKeepTheirWholeRecords)
{
    CGameInfo* info = CGameInfo::Get();
    AddItem(901, 77);
    // A cut of 10 leaves 326 of the 336 bytes of serial 6, so only serial 5 is kept. A cut of a
    // single byte is enough to lose a bank record. The money counts as money and not as an item,
    // so {0, 5, 6} gives two.
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        size_t inventory;
        size_t bank;
        int32_t money;
    } cases[] = {
        {"empty inventory", List(601, {}), 0, 0, 0},
        {"inventory with money", List(601, {0, 5, 6}), 2, 0, 500},
        {"inventory with a cut last record", List(601, {5, 6}, 10), 1, 0, 0},
        {"bank", List(602, {8, 9}), 0, 2, 0},
        {"bank with a cut record", List(602, {8}, 1), 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        info->ClearInventory();
        info->ClearBank();
        // Without this the 500 of the second case could still be there when a later case expects
        // 0.
        info->AddInventoryItem(0, 0, 0, 0, 0, 0, 1, SItemOptionBlock()); // no money
        // An old item that tells replacing from adding: it has to vanish with a 601 list and stay
        // with a 602 list.
        AddItem(901, 77);
        EXPECT_TRUE(Dispatch(c.packet));
        // The first byte is the low byte of the id: 601 - 512 = 89 for the inventory and 90 for
        // the bank.
        EXPECT_EQ(c.inventory + (c.packet[0] == 601 - 512 ? 0 : 1), info->GetInventory().size())
            << "the inventory list replaces the old items; the bank list leaves them";
        EXPECT_EQ(c.bank, info->GetBank().size());
        EXPECT_EQ(c.money, info->GetMoney());
        // Both lists send 30, but each sets the slot count of its own container.
        EXPECT_EQ(30, c.packet[0] == 601 - 512 ? info->GetInventorySlotCount() : info->GetBankSlotCount());
    }
    EXPECT_EQ(1, info->GetInventoryListFlag());
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_BANK_BOARD));
    // Lists with cut records are accepted too; the short record is dropped without refusing the
    // packet.
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerInventoryTest, ExtremeCountsComeAndGo)
{
    CGameInfo* info = CGameInfo::Get();
    // The ends of the range matter where counts are subtracted: 0 - INT32_MIN does not fit into an
    // int32_t. Each count has to survive both the arrival by 604 and the removal by 606.
    for (int32_t count : {INT32_MIN, INT32_MAX, -1})
    {
        SCOPED_TRACE(count);
        EXPECT_TRUE(Dispatch(SlotPacket(604, 0, 31, count)));
        // A fatal check, because the deletion below would prove nothing if the item had never
        // arrived.
        ASSERT_NE(nullptr, info->GetInventoryItem(31));
        EXPECT_TRUE(Dispatch(PacketWriter(606).U8(0).I32(31).Finish()));
        EXPECT_EQ(nullptr, info->GetInventoryItem(31));
    }
}

TEST_F(SeparateHandlerInventoryTest, SingleSlotItemsByContainer)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_TRUE(Dispatch(SlotPacket(604, 0, 21, 3)));
    const SItemData* item = info->GetInventoryItem(21);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(3, item->count);
    EXPECT_EQ(33, item->durability);
    EXPECT_EQ(7, item->extraValue) << "604 reads the extra value at 31";
    EXPECT_EQ(99, item->optionBlock.options[0].optionId);
    // Container 0 is the inventory and 1 the bank. The 5 further down belongs to neither.
    EXPECT_TRUE(Dispatch(SlotPacket(604, 1, 22, 4)));
    ASSERT_NE(nullptr, info->GetBankItem(22));
    EXPECT_TRUE(Dispatch(SlotPacket(604, 5, 23, 4)));
    EXPECT_EQ(nullptr, info->GetInventoryItem(23)) << "an unknown container changes nothing";
    EXPECT_EQ(nullptr, info->GetBankItem(23));

    // 634 updates an existing inventory item only, with the extra value at 27.
    EXPECT_TRUE(Dispatch(SlotPacket(634, 0, 21, 9)));
    // The count goes from 3 to 9 under the same serial: the existing item is changed in place.
    EXPECT_EQ(9, info->GetInventoryItem(21)->count);
    EXPECT_EQ(7, info->GetInventoryItem(21)->extraValue);
    // Serial 24 was never added. The packet is accepted but must not create the item.
    EXPECT_TRUE(Dispatch(SlotPacket(634, 0, 24, 9)));
    EXPECT_EQ(nullptr, info->GetInventoryItem(24));

    // 605 counts; serial 0 is the money with its sound.
    const struct
    {
        uint8_t container;
        int32_t serial;
        int32_t count;
        int32_t sound;
    } counts[] = {/* 9 to 6: the change notice's loss sound */ {0, 21, 6, 23},
                  {0, 0, 300, 32},
                  {0, 0, 100, 33},
                  {0, 0, 100, 33},
                  {1, 22, 8, -1}};
    for (const auto& c : counts)
    {
        SCOPED_TRACE(std::to_string(c.container) + "/" + std::to_string(c.serial) + "=" + std::to_string(c.count));
        // Kept for the bank row, where the last sound has to stay what it was before the packet.
        const int32_t soundBefore = UIManager::Get()->GetLastSound();
        EXPECT_TRUE(Dispatch(PacketWriter(605).U8(c.container).I32(c.serial).I32(c.count).I32(0).Finish()));
        // Serial 0 is asked first because money is read through GetMoney(), although its rows also
        // name container 0.
        if (c.serial == 0)
            EXPECT_EQ(c.count, info->GetMoney());
        else if (c.container == 0)
            EXPECT_EQ(c.count, info->GetInventoryItem(c.serial)->count);
        else
            EXPECT_EQ(c.count, info->GetBankItem(c.serial)->count);
        EXPECT_EQ(c.sound == -1 ? soundBefore : c.sound, UIManager::Get()->GetLastSound());
    }

    // 606 deletes; 635 slot counts; 636 durability.
    EXPECT_TRUE(Dispatch(PacketWriter(606).U8(0).I32(21).Finish()));
    EXPECT_EQ(nullptr, info->GetInventoryItem(21));
    EXPECT_TRUE(Dispatch(PacketWriter(606).U8(1).I32(22).Finish()));
    EXPECT_EQ(nullptr, info->GetBankItem(22));
    EXPECT_TRUE(Dispatch(PacketWriter(635).U8(0).I32(48).Finish()));
    EXPECT_TRUE(Dispatch(PacketWriter(635).U8(1).I32(24).Finish()));
    EXPECT_EQ(48, info->GetInventorySlotCount());
    EXPECT_EQ(24, info->GetBankSlotCount());
    AddItem(111, 40);
    // This packet has no container byte: serial, durability and maximum follow the id directly.
    EXPECT_TRUE(Dispatch(PacketWriter(636).I32(40).I32(12).I32(80).Finish()));
    EXPECT_EQ(12, info->GetInventoryItem(40)->durability);
    EXPECT_EQ(80, info->GetInventoryItem(40)->maxDurability);
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerInventoryTest, SlotMovesApplyWholeRecords)
{
    CGameInfo* info = CGameInfo::Get();
    AddItem(111, 1);
    // Each end takes 13 bytes: container, serial and eight more, so a move has 26. The return type
    // is written out because a lambda without it would return a copy of the writer instead of the
    // reference.
    auto move = [](PacketWriter& w, int32_t from, int32_t to) -> PacketWriter& {
        return w.U8(0).I32(from).Zeros(8).U8(0).I32(to).Zeros(8);
    };
    PacketWriter w(608, true);
    move(w, 1, 2);
    // The 13 zeros are a source without a destination, so only the move from 1 to 2 is applied.
    std::vector<uint8_t> p = w.Zeros(13).Finish(); // half a second record
    EXPECT_TRUE(Dispatch(p));
    EXPECT_EQ(nullptr, info->GetInventoryItem(1));
    EXPECT_NE(nullptr, info->GetInventoryItem(2));
    EXPECT_EQ("OnPacketMoveSlotItem 0 0", GetConsoleHistory().back());
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerInventoryTest, ItemUseOfKnownAndUnknownItems)
{
    CGameInfo* info = CGameInfo::Get();
    // A reference to the live list, so its size grows while packets are handled and can be
    // compared before and after.
    const auto& messages = CGameWorld::Get()->GetEntityMessages();
    // Type 901 is a known item and 4242 an unknown one. An unknown item sends no message, but its
    // packet still counts as handled.
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        size_t messages; // entity messages the packet sends
    } cases[] = {
        {"cast on an object", PacketWriter(617).Id64(INVENTORY_OTHER_ID).Id64(PLAYER_ID).U32(901).I32(500).Finish(), 1},
        {"cast of an unknown item",
         PacketWriter(617).Id64(INVENTORY_OTHER_ID).Id64(PLAYER_ID).U32(4242).I32(500).Finish(), 0},
        {"cast at a place", PacketWriter(618).Id64(INVENTORY_OTHER_ID).Vec3(1, 2, 3).U32(901).I32(500).Finish(), 1},
        {"cast on a slot", PacketWriter(619).Id64(INVENTORY_OTHER_ID).Zeros(4).U32(901).I32(500).Finish(), 1},
        {"fired at an object", PacketWriter(621).Id64(INVENTORY_OTHER_ID).Id64(PLAYER_ID).U32(901).Zeros(28).Finish(),
         1},
        {"fired at a place shows nothing",
         PacketWriter(622).Id64(INVENTORY_OTHER_ID).Zeros(12).U32(901).Zeros(28).Finish(), 0},
        {"bullet results show nothing", PacketWriter(623, true).U32(901).Zeros(12).Zeros(20).Finish(), 0},
        {"cancel of another object", PacketWriter(616).Id64(INVENTORY_OTHER_ID).Finish(), 2},
        {"use on an object with results",
         PacketWriter(625, true)
             .Id64(INVENTORY_OTHER_ID)
             .Id64(PLAYER_ID)
             .U32(901)
             .U16(1)
             .U16(2)
             .U16(3)
             .U16(4)
             .I32(900)
             .Zeros(12)
             .Finish(),
         1},
        {"use of an unknown item",
         PacketWriter(625, true).Id64(INVENTORY_OTHER_ID).Id64(PLAYER_ID).U32(4242).Zeros(12).Finish(), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The records are not cleared between cases, so both sizes have to be read before the
        // packet is sent and only the growth is checked.
        const size_t before = messages.size();
        const size_t finished = Calls("PlayerItemFinish").size();
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(c.messages, messages.size() - before);
        // Picks the 625 case with a known item: 625 - 512 = 113 is the low byte of the id, and the
        // expected message count leaves out the unknown item.
        if (c.packet[0] == 625 - 512 && c.messages != 0)
        {
            EXPECT_EQ(finished + 1, Calls("PlayerItemFinish").size());
            const auto results = Calls("ApplySkillResultsOnObject");
            ASSERT_FALSE(results.empty());
            // The known-item case writes 12 zeros after the value 900, and their number is passed
            // on as the size of the results.
            EXPECT_EQ(12, results.back().args[1]) << "the result bytes after the head";
        }
    }
    // The player's own cast opens the casting bar; its cancel closes it; a cast without a
    // casting time opens none.
    EXPECT_TRUE(Dispatch(PacketWriter(617).Id64(PLAYER_ID).Id64(INVENTORY_OTHER_ID).U32(901).I32(800).Finish()));
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_SKILL_CAST_BAR));
    EXPECT_TRUE(Dispatch(PacketWriter(616).Id64(PLAYER_ID).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_SKILL_CAST_BAR));
    // The bar was closed by the cancel above, so it would be open here only if this cast had
    // opened it.
    EXPECT_TRUE(Dispatch(PacketWriter(617).Id64(PLAYER_ID).Id64(INVENTORY_OTHER_ID).U32(901).I32(0).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_SKILL_CAST_BAR));
    (void)info;
    EXPECT_EQ(0u, Refused());
}

TEST_F(SeparateHandlerInventoryTest, UseResultPlaysItsEffectAndSound)
{
    // Result 0 gives effect 14 with sound 58. Both 1 and 200 give effect 13 with sound 57, so the
    // value is not limited to 0 and 1.
    const struct
    {
        uint64_t user;
        uint8_t result;
        int32_t effect;
        int32_t sound;
        bool playerMessage;
    } cases[] = {{INVENTORY_OTHER_ID, 0, 14, 58, false}, {PLAYER_ID, 1, 13, 57, true}, {PLAYER_ID, 200, 13, 57, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.result));
        // Needed for the check of exactly one effect below, which would otherwise also count the
        // effects of earlier cases.
        CGameWorld::Get()->ClearRecords();
        EXPECT_TRUE(Dispatch(PacketWriter(627).Id64(c.user).U8(c.result).Finish()));
        const auto effects = Calls("PlayEventEffect");
        ASSERT_EQ(1u, effects.size());
        EXPECT_EQ(c.effect, effects[0].args[0]);
        EXPECT_EQ(c.sound, UIManager::Get()->GetLastSound());
        // The sound stops for whoever used the item, while the player's effects stop only when the
        // player is the user.
        EXPECT_TRUE(HasMessage(c.user, ENTM_STOP_SOUND));
        EXPECT_EQ(c.playerMessage, HasMessage(PLAYER_ID, ENTM_STOP_EFFECTS));
    }
    EXPECT_TRUE(Dispatch(PacketWriter(629).Finish()));
    EXPECT_TRUE(UIManager::Get()->IsWindowOpen(UIID_JEWEL_COMPOSITION));
    // The window was opened by the 629 packet just before, so the check below shows that 632
    // closes it.
    EXPECT_TRUE(Dispatch(PacketWriter(632).Zeros(8).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_JEWEL_COMPOSITION));
}

} // namespace
