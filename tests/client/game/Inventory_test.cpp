// Inventory, bank and learned skills as the server's records fill them: the option block
// and the slot-move records decoded field by field, then queried by serial and skill id.
#include "../tables/TableTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"

namespace
{
// Builds raw byte records, feeds them to the decoders and checks the state CGameInfo holds
// afterwards. The fixture writes two small tables, then creates UIManager and CGameInfo for each
// test and destroys them after it, so nothing carries over between tests. Items enter by direct
// calls with a serial; move records are queued as bytes or as a decoded SMoveSlotItem and carried
// out by ApplyPendingMoves. Results are read back by serial or skill id, from the last-changed
// records, and from the sounds and events UIManager holds.
void PutRecordI32(std::vector<uint8_t>& out, size_t offset, int32_t value)
{
    // Lowest byte first. The cast to unsigned comes before the shift so that negative values split
    // cleanly: -3 becomes FD FF FF FF, and 0x102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        out[offset + size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// A move is two halves of 13 bytes, source then destination: container at byte 0 and 13, serial at
// bytes 1 to 4 and 14 to 17. The 0xEE filler makes a decoder that reads a wrong offset return a
// visibly wrong number instead of a zero.
std::vector<uint8_t> MoveRecord(uint8_t srcContainer, int32_t srcSerial, uint8_t dstContainer, int32_t dstSerial)
{
    std::vector<uint8_t> r(26, 0xEE); // the unread bytes carry noise
    r[0] = srcContainer;
    PutRecordI32(r, 1, srcSerial);
    r[13] = dstContainer;
    PutRecordI32(r, 14, dstSerial);
    return r;
}

class InventoryTest : public TableTest
{
protected:
    CGameInfo* m_info = nullptr;

    void SetUp() override
    {
        TableTest::SetUp();
        WriteXml("itemInfo.xml", "<R><Item id='111' type='1' name='sword' imageName='sword.dds'/>"
                                 "<Item id='901' type='97' name='potion' imageName='potion.dds'/></R>");
        // The two skills differ in chainSkill: -1 leaves a learned skill usable at once, 12 does
        // not.
        WriteXml("skillInfo.xml", "<R><Skill id='1001' name='slash' imageName='slash.dds' chainSkill='-1'/>"
                                  "<Skill id='1002' name='double' imageName='double.dds' chainSkill='12'/></R>");
        UIManager::Create();
        UIManager::Get()->SetRecording(true);
        CGameInfo::Create();
        m_info = CGameInfo::Get();
        // Drops whatever the set-up itself reported, so a test's check for empty reports covers
        // its own calls alone.
        ClearReports();
    }
    void TearDown() override
    {
        CGameInfo::Destroy();
        UIManager::Destroy();
        TableTest::TearDown();
    }
    void Add(int32_t typeId, int32_t count, int32_t serial)
    {
        m_info->AddInventoryItem(typeId, count, 10, 20, serial, 0, 1, SItemOptionBlock());
    }
};
} // namespace

TEST_F(InventoryTest, OptionBlockIsDecodedFieldByField)
{
    // 25 options of three 4-byte fields each: 25 * 12 = 300 bytes, the exact size Read accepts
    // here.
    std::vector<uint8_t> bytes(300, 0);
    PutRecordI32(bytes, 0, 7);
    PutRecordI32(bytes, 4, 25);
    PutRecordI32(bytes, 8, 0x102);
    // The value field of the last option, at byte 24 * 12 + 4 = 292; it catches a loop that stops
    // early.
    PutRecordI32(bytes, 24 * 12 + 4, -3);
    SItemOptionBlock block;
    ASSERT_TRUE(block.Read(bytes.data(), bytes.size()));
    EXPECT_EQ(block.options[0].optionId, 7);
    EXPECT_EQ(block.options[0].value, 25);
    EXPECT_EQ(block.options[0].third, 0x102);
    EXPECT_EQ(block.options[24].value, -3);
    EXPECT_FALSE(block.Read(bytes.data(), 299)) << "a short block is refused";
    // Option 0 held 7 before the refused read, so a failure must also reset the block and not
    // leave old options behind.
    EXPECT_EQ(block.options[0].optionId, 0);

    m_info->AddInventoryItem(111, 1, 50, 100, 7, 3, 1, SItemOptionBlock());
    // The refused read emptied the block, so it is decoded again before being handed to the
    // update.
    ASSERT_TRUE(block.Read(bytes.data(), bytes.size()));
    m_info->UpdateInventoryItem(7, 2, 40, 100, 4, block);
    const SItemData* item = m_info->GetInventoryItem(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->optionBlock.options[0].value, 25);
    EXPECT_EQ(item->extraValue, 4);
    EXPECT_EQ(item->durability, 40);
    EXPECT_EQ(item->name, "sword");
    EXPECT_EQ(item->imageName, "sword.dds");
    EXPECT_EQ(item->itemType, 1);
    EXPECT_EQ(item->sourceKind, 11);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(InventoryTest, MoneyCountsAndRemoval)
{
    // Type 0 with serial 0 is money: its count goes to the money total and no inventory record is
    // made.
    Add(0, 1500, 0);
    EXPECT_EQ(m_info->GetMoney(), 1500);
    EXPECT_TRUE(m_info->GetInventory().empty());
    m_info->SetInventoryItemCount(0, 1000);
    // The change is new minus old, 1000 - 1500 = -500. The sound follows its sign: 33 for a loss,
    // 32 for a gain.
    EXPECT_EQ(m_info->GetInventoryCountChange(), -500);
    EXPECT_EQ(UIManager::Get()->GetLastSound(), 33);
    m_info->SetInventoryItemCount(0, 1200);
    EXPECT_EQ(UIManager::Get()->GetLastSound(), 32);

    Add(901, 2, 7);
    m_info->SetInventoryItemCount(7, 5);
    EXPECT_EQ(m_info->GetInventoryCountChange(), 3);
    EXPECT_EQ(m_info->GetInventoryItem(7)->stackFlag, 1);
    m_info->SetInventoryItemCount(7, 1);
    EXPECT_EQ(m_info->GetInventoryItem(7)->stackFlag, 1) << "a later count of 1 keeps the flag";
    m_info->SetInventoryItemCount(7, 5);
    m_info->RemoveInventoryItem(7);
    // Removal counts as losing the whole stack, so the change is -5. The removed record stays
    // readable through the last-item getters although the lookup by serial now gives null.
    EXPECT_EQ(m_info->GetInventoryCountChange(), -5);
    EXPECT_EQ(m_info->GetLastInventoryItem().serial, 7);
    EXPECT_EQ(m_info->GetLastInventoryItem().itemType, 96);
    EXPECT_EQ(m_info->GetLastInventoryItemCopy().typeId, 901);
    EXPECT_EQ(m_info->GetInventoryItem(7), nullptr);
    ASSERT_FALSE(UIManager::Get()->GetSentEvents().empty());
    EXPECT_EQ(UIManager::Get()->GetSentEvents().back(), std::make_pair(int32_t(UIID_INVENTORY), 0));

    // Serials the inventory does not hold change nothing.
    m_info->SetInventoryItemCount(42, 9);
    m_info->SetInventoryItemDurability(42, 1, 2);
    m_info->RemoveInventoryItem(42);
    // Still the -5 left by removing serial 7: none of the three calls for serial 42 wrote a new
    // change.
    EXPECT_EQ(m_info->GetInventoryCountChange(), -5);
}

TEST_F(InventoryTest, UnknownItemFromTheServerIsKeptWithoutADialog)
{
    // Type 5555 is not in the item table, so the record is kept with an empty name and item type
    // 0.
    Add(5555, 1, 8);
    const SItemData* item = m_info->GetInventoryItem(8);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "");
    EXPECT_EQ(item->itemType, 0);
    EXPECT_TRUE(m_reports.empty());
    Add(111, 1, 8);
    EXPECT_EQ(m_info->GetInventoryItem(8)->typeId, 5555) << "an existing serial keeps its record";
    EXPECT_EQ(m_info->GetInventoryCountOfType(5555), 1);
    EXPECT_EQ(m_info->GetInventoryCountOfType(111), 0);
}

TEST_F(InventoryTest, SlotMovesFromTheMovePacket)
{
    Add(111, 1, 3);
    Add(901, 4, 4);
    Add(901, 9, 5);
    std::vector<uint8_t> body;
    // The first two records together exchange serials 3 and 4. Handled as two independent moves,
    // the second would carry the sword back to 3. The third sends serial 5 to container 1, the
    // bank, under the new serial 50.
    for (const auto& r : {MoveRecord(0, 3, 0, 4), MoveRecord(0, 4, 0, 3), MoveRecord(0, 5, 1, 50)})
        body.insert(body.end(), r.begin(), r.end());
    body.push_back(0x01); // a trailing part shorter than a record

    m_info->ClearPendingMoves();
    // The body is 3 * 26 + 1 = 79 bytes, which holds three whole records; the odd byte is ignored.
    EXPECT_EQ(m_info->AddPendingMoves(body.data(), body.size()), 3);
    m_info->ApplyPendingMoves();
    EXPECT_EQ(m_info->GetInventoryItem(4)->typeId, 111);
    EXPECT_EQ(m_info->GetInventoryItem(3)->typeId, 901);
    EXPECT_EQ(m_info->GetInventoryItem(5), nullptr);
    const SItemData* banked = m_info->GetBankItem(50);
    ASSERT_NE(banked, nullptr);
    EXPECT_EQ(banked->container, 1);
    EXPECT_EQ(banked->count, 9);
    EXPECT_EQ(m_info->GetLastBankItem().serial, 50);

    // Back out of the bank; a move from an unknown container is dropped.
    m_info->ClearPendingMoves();
    SMoveSlotItem move;
    std::vector<uint8_t> r = MoveRecord(1, 50, 0, 6);
    ASSERT_TRUE(move.Read(r.data(), r.size()));
    EXPECT_EQ(move.srcContainer, 1);
    EXPECT_EQ(move.srcSerial, 50);
    EXPECT_EQ(move.dstSerial, 6);
    // A decoded move and the raw bytes added below join the same pending list, and one
    // ApplyPendingMoves works through both.
    m_info->AddPendingMove(move);
    r = MoveRecord(7, 3, 0, 9);
    m_info->AddPendingMoves(r.data(), r.size());
    m_info->ApplyPendingMoves();
    EXPECT_EQ(m_info->GetBankItem(50), nullptr);
    EXPECT_EQ(m_info->GetInventoryItem(6)->container, 0);
    // Serial 3 was the source of the move from container 7, so dropping that move must leave it in
    // place.
    EXPECT_NE(m_info->GetInventoryItem(3), nullptr);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(InventoryTest, BankRecords)
{
    m_info->AddBankItem(0, 700, 0, 0, 0, 0, 1, SItemOptionBlock());
    EXPECT_EQ(m_info->GetBankMoney(), 700);
    // The fifth argument is the serial, here 20, as it is for inventory items.
    m_info->AddBankItem(111, 1, 5, 10, 20, 0, 1, SItemOptionBlock());
    m_info->SetBankItemCount(20, 3);
    EXPECT_EQ(m_info->GetBankItem(20)->count, 3);
    EXPECT_EQ(m_info->GetBankItem(20)->container, 1);
    m_info->SetBankItemCount(0, 800);
    EXPECT_EQ(m_info->GetBankMoney(), 800);

    // Assigning a bank record to an inventory record keeps the target's container.
    Add(901, 1, 9);
    SItemData* target = m_info->GetInventoryItem(9);
    *target = *m_info->GetBankItem(20);
    // The bank record has container 1, so a plain member-by-member copy would give 1 here and the
    // bag would hold a record that claims to be in the bank.
    EXPECT_EQ(target->container, 0);
    EXPECT_EQ(target->typeId, 111);

    m_info->RemoveBankItem(20);
    EXPECT_EQ(m_info->GetBankItem(20), nullptr);
    EXPECT_EQ(m_info->GetLastBankItem().serial, 20);
    EXPECT_EQ(UIManager::Get()->GetSentEvents().back(), std::make_pair(int32_t(UIID_BANK_BOARD), 0));
}

TEST_F(InventoryTest, LearnedSkills)
{
    // Learned skills use the same record type as items, with item type 100 and the level kept in
    // count.
    m_info->AddLearnedSkill(1001, 3);
    m_info->AddLearnedSkill(1002, 1);
    m_info->AddLearnedSkill(7777, 2); // not in the table: kept, usable, no dialog
    const SItemData* slash = m_info->GetLearnedSkill(1001);
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->itemType, 100);
    EXPECT_EQ(slash->count, 3);
    EXPECT_EQ(slash->usable, 1);
    EXPECT_EQ(slash->name, "slash");
    EXPECT_EQ(m_info->GetLearnedSkill(1002)->usable, 0) << "a chain skill is not usable at once";
    EXPECT_EQ(m_info->GetLearnedSkill(7777)->usable, 1);
    EXPECT_TRUE(m_reports.empty());

    // Adding a known skill again does not raise its level from 3 to 9; only the level setter below
    // changes it.
    m_info->AddLearnedSkill(1001, 9);
    EXPECT_EQ(m_info->GetLearnedSkill(1001)->count, 3) << "an existing entry is kept";
    m_info->SetLearnedSkillLevel(1001, 4);
    EXPECT_EQ(m_info->GetLearnedSkill(1001)->count, 4);
    EXPECT_EQ(m_info->GetLastSkillChanged(), 1001);
    m_info->SetLearnedSkillUsable(1002, 1);
    EXPECT_EQ(m_info->GetLearnedSkill(1002)->usable, 1);
    EXPECT_EQ(m_info->GetLastSkillChanged(), 1002);
    m_info->SetLearnedSkillLevel(4444, 1);
    // Skill 4444 was not learned, so the last changed skill is still 1002 from the call before.
    EXPECT_EQ(m_info->GetLastSkillChanged(), 1002);
    m_info->RemoveLearnedSkill(1002);
    EXPECT_EQ(m_info->GetLearnedSkill(1002), nullptr);
}
