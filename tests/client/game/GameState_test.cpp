// Player status, equipment, looting, trade and merchant lists, options and clocks, and the
// table operations of the game state that do more than forward.
#include "GameStateFixture.h"

#include "client/app/GameConfig.h"
#include "client/render/RenderOptions.h"
#include "../sound/SoundTestSupport.h"
#include "client/sound/BgmPlayer.h"
#include "client/world/GameWorld.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include "support/PlacedCharacter.h"

namespace
{
// Packet types in the order they were sent. This is a global because the packet sender is a plain
// function; SetUp empties it so that no test sees the packets of another.
std::vector<int32_t> g_sentPackets;
bool RecordPacket(int32_t type)
{
    // Returning true tells the game state that the packet went out.
    g_sentPackets.push_back(type);
    return true;
}

// Adds a recording packet sender to the shared game state, so a test can check which packets an
// operation sends without a connection.
class GameStateGroups : public GameStateTest
{
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        g_sentPackets.clear();
        CGameInfo::SetPacketSender(RecordPacket);
    }
    void TearDown() override
    {
        // The sender is set through a static function and outlives the instance, so it is taken
        // out here or it would stay active in later tests.
        CGameInfo::SetPacketSender(nullptr);
        GameStateTest::TearDown();
    }
    // Builds an equipment element from the values these tests vary. Fields not set here keep the
    // defaults of SEquipItem.
    static SEquipItem Equip(int32_t typeId, uint8_t slot, int32_t durability, int32_t maximum, uint8_t wired = 0)
    {
        SEquipItem item;
        item.typeId = typeId;
        item.equipSlot = slot;
        item.wired = wired;
        item.durability = durability;
        item.maxDurability = maximum;
        return item;
    }
};

// Writes the value with the low byte first, whatever the byte order of the machine. The four bytes
// from the offset on must lie inside the buffer, as nothing checks this.
void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
void PutF32(std::vector<uint8_t>& b, size_t at, float v)
{
    // Copies the bits rather than converting the number: 1.5f must arrive as its float pattern,
    // not as the integer 1.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutI32(b, at, static_cast<int32_t>(bits));
}
} // namespace

TEST_F(GameStateGroups, StatusRecordIsReadFieldByField)
{
    // The pairs hold starting values even before any status record has arrived.
    EXPECT_FLOAT_EQ(m_info->GetPcStatus()->pairs[0].value, 45.0f);
    EXPECT_FLOAT_EQ(m_info->GetPcStatus()->pairs[4].value, 20.0f);
    // Everything else stays zero, so a field read from a wrong offset would mostly give 0 instead
    // of its expected value.
    std::vector<uint8_t> record(SPcStatus::BYTE_SIZE, 0);
    PutI32(record, 4, 90);
    PutI32(record, 8, 100);
    PutI32(record, 24, 100);
    PutF32(record, 68, 1.5f);
    record[76] = 7;
    record[84] = 3;
    record[96] = 12;
    // The value needs both bytes: 0x2C is 44 and 0x01 adds 256, which makes 300. Reading one byte
    // would give 44.
    record[104] = 0x2C; // str 300
    record[105] = 0x01;
    PutF32(record, 124, 2.0f);
    PutF32(record, 172, 0.25f);
    // Only a pointer is passed, without a size, so the buffer has to hold a full BYTE_SIZE bytes.
    m_info->SetPcStatus(record.data());
    const SPcStatus& s = *m_info->GetPcStatus();
    EXPECT_EQ(s.hp, 90);
    EXPECT_EQ(s.maxLp, 100u);
    EXPECT_FLOAT_EQ(s.criticalRate, 1.5f);
    EXPECT_EQ(s.lifeLevel, 7);
    EXPECT_EQ(s.lifeStatusPoints, 3);
    EXPECT_EQ(s.combatLevel, 12);
    EXPECT_EQ(s.str, 300);
    EXPECT_FLOAT_EQ(s.pairs[0].value, 2.0f);
    EXPECT_FLOAT_EQ(s.makeTimeDecreaseAmount, 0.25f);
}

TEST_F(GameStateGroups, HitManaAndLifePointsAreClamped)
{
    // This refers to the live status, so the cases can set their starting points directly and skip
    // the setters.
    SPcStatus& s = *m_info->GetPcStatus();
    s.maxHp = 100;
    s.maxMp = 50;
    s.maxLp = 100;
    struct Case
    {
        int32_t start, amount;
        bool absolute;
        int32_t expected;
    };
    // A relative change ends between 0 and the maximum: 30 - 50 gives 0 and 90 + 50 gives 100. An
    // absolute value is taken as it is, even 500 over a maximum of 100. The last two cases would
    // overflow 32 bits if the sum were formed in int32_t.
    for (const Case& c : {Case{30, -50, false, 0}, Case{90, 50, false, 100}, Case{10, 500, true, 500},
                          Case{10, INT32_MAX, false, 100}, Case{10, INT32_MIN, false, 0}})
    {
        s.hp = c.start;
        m_info->ChangePlayerHp(c.amount, c.absolute);
        EXPECT_EQ(s.hp, c.expected) << c.start << " + " << c.amount;
    }
    // Looks at the newest console line, so it depends on the last case above, which ends at 0 hit
    // points.
    EXPECT_NE(GetConsoleHistory().back().find("sc_pc_natural_recovery_hp2 0"), std::string::npos);
    s.mp = 40;
    m_info->ChangePlayerMp(20, false);
    EXPECT_EQ(s.mp, 50);
    // Life points are unsigned: a decrease below zero gives 0, not four billion.
    for (const Case& c : {Case{5, -10, false, 0}, Case{95, 10, false, 100}, Case{50, 70, true, 70}})
    {
        s.lp = uint32_t(c.start);
        m_info->ChangePlayerLp(c.amount, c.absolute);
        EXPECT_EQ(s.lp, uint32_t(c.expected)) << c.start << " + " << c.amount;
    }
    // The counts cover everything in the test up to here, so a case added above can change them.
    EXPECT_EQ(CountEvents(9, 4), 4);
    EXPECT_EQ(CountEvents(12, 6), 3);

    // Objects in sight.
    m_info->SetObjectStatus(5, SObjectStatus{0, 40, 60, 5, 10});
    // 40 + 100 stops at the object's own maximum of 60, and the mana below, 5 - 20, stops at 0.
    m_info->ChangeObjectHp(5, 100, false);
    EXPECT_EQ(m_info->FindObjectStatus(5)->hp, 60);
    m_info->ChangeObjectMp(5, -20, false);
    EXPECT_EQ(m_info->FindObjectStatus(5)->mp, 0);
    // A change for an unknown object is ignored and does not create an entry.
    m_info->ChangeObjectHp(6, 10, false);
    EXPECT_EQ(m_info->FindObjectStatus(6), nullptr);
    EXPECT_FALSE(m_info->RemoveObjectStatus(5));
    EXPECT_TRUE(m_info->RemoveObjectStatus(5));
}

TEST_F(GameStateGroups, AttributeSettersRecordTheStatusChange)
{
    // The first argument is the new value and the second the difference. Both end up in the status
    // change record, filed under a text key.
    m_info->SetStr(300, 5);
    EXPECT_EQ(m_info->GetPcStatus()->str, 300);
    EXPECT_EQ(m_info->GetStatusChangeValue("strtext"), 5);
    const SStatusChange& c = m_info->GetStatusChange();
    EXPECT_EQ(c.textKey, "strtext");
    EXPECT_EQ(c.value, 300);
    EXPECT_EQ(c.change, 5);
    EXPECT_EQ(c.isFloat, 0);
    // 70000 - 65536 leaves 4464 in the 16-bit attribute.
    m_info->SetDex(70000, 1);
    EXPECT_EQ(m_info->GetPcStatus()->dex, 70000 & 0xFFFF) << "16-bit attributes keep the low bits";
    // This setter gets no difference, so floatChange is 0. The isFloat mark tells a reader which
    // pair of fields holds the numbers.
    m_info->SetVelocities(1.2f);
    EXPECT_FLOAT_EQ(m_info->GetPcStatus()->velocities, 1.2f);
    EXPECT_EQ(m_info->GetStatusChange().textKey, "velocities");
    EXPECT_FLOAT_EQ(m_info->GetStatusChange().floatValue, 1.2f);
    EXPECT_FLOAT_EQ(m_info->GetStatusChange().floatChange, 0.0f);
    EXPECT_EQ(m_info->GetStatusChange().isFloat, 1);
    m_info->SetCombatLevel(5, 10);
    EXPECT_EQ(CountEvents(26, 8), 1);
    EXPECT_EQ(CountEvents(11, 36), 1);
    EXPECT_EQ(m_info->GetSelectedCharacterTribeCode(), 31);
}

TEST_F(GameStateGroups, EquipmentAndTheWornCheck)
{
    // The second element goes for an occupied slot. The slot keeps item 111, yet the last change
    // still names item 112.
    m_info->AddCombatEquip(Equip(111, 6, 2000, 10000));
    m_info->AddCombatEquip(Equip(112, 6, 9000, 10000));
    EXPECT_EQ(m_info->GetCombatEquipItem(6)->typeId, 111) << "a filled slot keeps its element";
    // Starts at a value that is neither 0 nor 1, so the check shows that the call really writes
    // it.
    uint8_t isEquip = 9;
    EXPECT_EQ(m_info->GetLastEquipChange(isEquip).typeId, 112);
    EXPECT_EQ(isEquip, 1);

    struct Case
    {
        int32_t durability, maximum, worn;
    };
    // A piece counts as worn at 20 percent of its maximum or less: 20 of 100 is worn and 21 of 100
    // is not. A maximum of 0 counts as not worn, which also avoids a division by zero. The result
    // is the slot number, or 0 for none.
    for (const Case& c :
         {Case{20, 100, 6}, Case{21, 100, 0}, Case{2000, 10000, 6}, Case{10, 0, 0}, Case{5, 50, 6}, Case{45, 50, 0}})
    {
        // Without this the slot would keep the piece of the previous case.
        m_info->ClearCombatEquipment();
        m_info->AddCombatEquip(Equip(111, 6, c.durability, c.maximum));
        m_info->UpdateWornEquipSlot();
        EXPECT_EQ(m_info->GetWornEquipSlot(), c.worn) << c.durability << "/" << c.maximum;
    }
    // There is one event for each of the six updates, including the three that find nothing worn.
    EXPECT_EQ(CountEvents(9, 47), 6);
    // Removing also records a change, now with isEquip 0, and a second removal fails because the
    // slot is empty.
    EXPECT_TRUE(m_info->RemoveCombatEquip(6));
    EXPECT_EQ(m_info->GetLastEquipChange(isEquip).typeId, 111);
    EXPECT_EQ(isEquip, 0);
    EXPECT_FALSE(m_info->RemoveCombatEquip(6));

    // The look follows the equipment of the active job class.
    CGameWorld::Create();
    m_info->AddCombatEquip(Equip(111, 1, 1, 1));
    m_info->AddCombatEquip(Equip(950, 5, 1, 1));
    // The last argument marks this piece as wired, so the mouth keeps auxValue instead of showing
    // item 901.
    m_info->AddCombatEquip(Equip(901, 8, 1, 1, 1));
    m_info->ApplyEquipmentToAppearance(1);
    EXPECT_EQ(m_info->GetPlayerAppearance()->weaponEquip, 111);
    EXPECT_EQ(m_info->GetPlayerAppearance()->helmetEquip, 950);
    EXPECT_EQ(m_info->GetPlayerAppearance()->mouthEquip, m_info->GetPlayerAppearance()->auxValue)
        << "a wired piece does not show alone";
    // The new look is also passed on to the world, which is why one had to be created first.
    EXPECT_EQ(CGameWorld::Get()->GetLastPlayerMessage(), 155);
    CGameWorld::Destroy();

    int32_t part = 0, value = 0;
    EXPECT_FALSE(m_info->PopAppearanceChange(part, value));
    // Changes come out in the order they went in, so the pair with part 4 is first and the one
    // with part 15 stays queued.
    m_info->PushAppearanceChange(4, 950);
    m_info->PushAppearanceChange(15, 111);
    EXPECT_TRUE(m_info->PopAppearanceChange(part, value));
    EXPECT_EQ(std::make_pair(part, value), std::make_pair(4, 950));

    SItemData jewel;
    // Only item type 103 is accepted as a jewel. Type 102 leaves the place empty, and a null
    // pointer empties it again.
    jewel.itemType = 102;
    m_info->SetJewelItem(&jewel);
    EXPECT_EQ(m_info->GetJewelItem()->itemType, gameInfo::ITEM_TYPE_EMPTY);
    jewel.itemType = 103;
    jewel.typeId = 950;
    m_info->SetJewelItem(&jewel);
    EXPECT_EQ(m_info->GetJewelItem()->typeId, 950);
    m_info->SetJewelItem(nullptr);
    EXPECT_EQ(m_info->GetJewelItem()->itemType, gameInfo::ITEM_TYPE_EMPTY);
    EXPECT_FALSE(m_info->IsPartModelItem(4444));
    EXPECT_EQ(Expressions(), std::vector<std::string>{"item"});
}

TEST_F(GameStateGroups, LootingEndsOnceAndNeverGoesNegative)
{
    m_info->AddLootItem(1, 111, 3);
    m_info->AddLootItem(2, 901, 1);
    // An entry with a count of 0 is not added, so two remain.
    m_info->AddLootItem(3, 901, 0);
    EXPECT_EQ(m_info->GetLootItems().size(), 2u);
    // The maximum comes from the durable value of the item table, since the call passes only
    // serial, type and count.
    EXPECT_EQ(m_info->FindLootItem(1)->maxDurability, 5000);
    EXPECT_EQ(m_info->FindLootItem(1)->stackFlag, 1);
    // An item type missing from the table still gets an entry, with item type 0, so the player can
    // take or clear it.
    m_info->AddLootItem(4, 4444, 1);
    EXPECT_EQ(m_info->FindLootItem(4)->itemType, 0);
    EXPECT_TRUE(Expressions().empty()) << "an item of the server's loot list is no dialog";
    // Taken out again, because looting ends only when the list is empty.
    m_info->RemoveLootItem(4, 1);

    m_info->RemoveLootItem(1, 2);
    EXPECT_EQ(m_info->FindLootItem(1)->count, 1);
    // Taking more than the entry holds takes it whole, it does not leave a count of -4.
    m_info->RemoveLootItem(1, 5);
    EXPECT_EQ(m_info->FindLootItem(1), nullptr);
    EXPECT_TRUE(g_sentPackets.empty());
    // This removes the last entry, and only then does packet 707 go out, once.
    m_info->RemoveLootItem(2, 1);
    EXPECT_EQ(g_sentPackets, std::vector<int32_t>{707});

    EXPECT_EQ(m_info->ScrollLoot(-1), 0);
    // The scroll position stops at 0 but is not held to the number of entries: the list is empty
    // here and it still reaches 3.
    EXPECT_EQ(m_info->ScrollLoot(3), 3);
    m_info->ClearLootItems();
    EXPECT_EQ(m_info->GetLootScroll(), 0);
}

TEST_F(GameStateGroups, TradeOffersAndMoney)
{
    AddItem(901, 7, 5);
    // The arguments are serial, type and count. An own offer must match an inventory item, whose
    // durability of 100 it takes over.
    m_info->AddOwnTradeItem(7, 901, 3);
    m_info->AddOwnTradeItem(8, 901, 3);
    EXPECT_EQ(m_info->FindOwnTradeItem(8), nullptr) << "a serial the inventory lacks";
    ASSERT_NE(m_info->FindOwnTradeItem(7), nullptr);
    EXPECT_EQ(m_info->FindOwnTradeItem(7)->durability, 100);
    m_info->RemoveOwnTradeItem(7, 2);
    // 3 - 2 leaves one piece, and the stack mark drops to 0 with it.
    EXPECT_EQ(m_info->FindOwnTradeItem(7)->count, 1);
    EXPECT_EQ(m_info->FindOwnTradeItem(7)->stackFlag, 0);
    m_info->RemoveOwnTradeItem(7, 4);
    EXPECT_EQ(m_info->FindOwnTradeItem(7), nullptr) << "more than put up takes the entry whole";

    SItemOptionBlock options;
    options.options[0] = {7, 25, 2};
    // Serial 40 is not in the player's inventory. The other side's offers are not looked up there,
    // so the call has to bring all the values itself.
    m_info->AddOtherTradeItem(40, 111, 1, 10, 20, 3, options);
    EXPECT_EQ(m_info->FindOtherTradeItem(40)->optionBlock.options[0].value, 25);
    EXPECT_EQ(m_info->FindOtherTradeItem(40)->quickSlotIndex, 1);
    EXPECT_EQ(CountEvents(33, 0), 1);

    // Serial 0 with type 0 stands for money, and the count is the amount. 500 - 800 stops at 0.
    m_info->AddOwnTradeItem(0, 0, 500);
    m_info->RemoveOwnTradeItem(0, 800);
    EXPECT_EQ(m_info->GetOwnTradeMoney(), 0) << "money put up does not go below zero";
    m_info->AddOtherTradeItem(0, 0, INT32_MAX, 0, 0, 0, options);
    m_info->AddOtherTradeItem(0, 0, 10, 0, 0, 0, options);
    EXPECT_EQ(m_info->GetOtherTradeMoney(), INT32_MAX) << "the sum does not wrap";
    // A count the server sends to take back is taken as it stands, the lowest one too.
    m_info->RemoveOwnTradeItem(0, INT32_MIN);
    // Taking back INT32_MIN from 0 would give 2147483648, one more than an int32_t can hold, so
    // the amount stops at INT32_MAX.
    EXPECT_EQ(m_info->GetOwnTradeMoney(), INT32_MAX) << "the difference does not wrap";
    m_info->RemoveOtherTradeItem(0, INT32_MIN);
    EXPECT_EQ(m_info->GetOtherTradeMoney(), INT32_MAX);
    m_info->RemoveOtherTradeItem(0, INT32_MAX);
    EXPECT_EQ(m_info->GetOtherTradeMoney(), 0);
    // Seven matches the money calls above, two of which leave the amount as it was.
    EXPECT_EQ(CountEvents(33, 18), 7);
}

TEST_F(GameStateGroups, MerchantPages)
{
    // Ten goods a page, as the merchant window shows them.
    for (int i = 0; i < 21; ++i)
    {
        // The check runs before the item of this round is added, so at i = 10 there are ten goods
        // on one page, and at i = 11 the eleventh has opened a second.
        if (i == 10)
        {
            EXPECT_EQ(m_info->GetMerchantPageCount(), 1);
        }
        if (i == 11)
        {
            EXPECT_EQ(m_info->GetMerchantPageCount(), 2);
        }
        m_info->AddMerchantItem(901, 1, 50, 0, 0, 0);
    }
    EXPECT_EQ(m_info->GetMerchantPageCount(), 3);
    EXPECT_EQ(m_info->GetMerchantItem(0)->name, "potion");
    // The index runs over all pages, here 0 to 20, and either side of that range gives null.
    EXPECT_EQ(m_info->GetMerchantItem(21), nullptr);
    EXPECT_EQ(m_info->GetMerchantItem(-1), nullptr);
    m_info->AddMerchantItem(4444, 1, 50, 0, 0, 0);
    EXPECT_EQ(Expressions(), std::vector<std::string>{"tradeItem"});
    // Emptying the slot list also empties the merchant goods.
    m_info->ClearSlotList();
    EXPECT_EQ(m_info->GetMerchantPageCount(), 0);
}

TEST_F(GameStateGroups, OptionsMirrorTheSwitches)
{
    // Works on a copy that is written back whole. Shadow is turned on deliberately, to show that
    // syncing does not carry it over.
    SGraphicOptions options = *m_info->GetAppliedGraphicOptions();
    options.shadow = 1;
    options.width = 1024;
    options.grass = 0;
    *m_info->GetAppliedGraphicOptions() = options;
    // With true the options are copied to the global switches. ReadOptionSwitches below goes the
    // other way.
    m_info->SyncGraphicOptions(true);
    EXPECT_EQ(g_bShadow, 0) << "the shadow switch is always set off";
    EXPECT_EQ(g_screenWidth, 1024);
    EXPECT_EQ(g_bSectionGrass, 0);
    g_screenWidth = 800;
    m_info->ReadOptionSwitches();
    EXPECT_EQ(m_info->GetAppliedGraphicOptions()->width, 800);
    EXPECT_EQ(m_info->GetAppliedGraphicOptions()->shadow, 0);

    m_info->GetSoundOptions()->bgSoundVolume = 0.25f;
    m_info->SyncSoundOptions(true);
    EXPECT_FLOAT_EQ(g_bgSoundVolume, 0.25f);

    // Helmet: a packet only when the switch changes.
    CGameWorld::Create();
    // With recording on, the world counts the helmet packets and keeps the name requests for the
    // checks below.
    CGameWorld::Get()->SetRecording(true);
    // The helmet is already shown, so this changes nothing and sends nothing. Turning it off sends
    // one packet and updates both the appearance and the option flags.
    m_info->SetShowHelmet(1);
    EXPECT_EQ(CGameWorld::Get()->GetHelmetPacketCount(), 0);
    m_info->SetShowHelmet(0);
    EXPECT_EQ(CGameWorld::Get()->GetHelmetPacketCount(), 1);
    EXPECT_EQ(m_info->GetPlayerAppearance()->showHelmet, 0);
    EXPECT_EQ(m_info->GetOptionFlags()->showHelmet, 0);
    m_info->SetShowVillagerName(0);
    EXPECT_EQ(CGameWorld::Get()->GetNameRequests().back(), (std::pair<int32_t, uint8_t>{1, 0}));
    CGameWorld::Destroy();

    // Turning the option off makes the kind read 0 but does not forget it, so turning it on again
    // brings back 2.
    m_info->SetAutoLoot(2, 99);
    m_info->SetAutoLootOption(false);
    EXPECT_EQ(m_info->GetAutoLootKind(), 0);
    m_info->SetAutoLootOption(true);
    EXPECT_EQ(m_info->GetAutoLootKind(), 2);

    // The edited flags read back the live switches; the mouse move is the world's.
    CGameWorld::ms_bMouseMove = 0;
    m_info->GetOptionFlags()->mouseMove = 1;
    // The flag was set to 1 while the world's switch is 0, and afterwards the flag reads 0, so the
    // world's value wins.
    m_info->SyncOptionFlags(true);
    EXPECT_EQ(m_info->GetOptionFlags()->mouseMove, 0);
    // The switch is static and outlives the world object, so it is put back for later tests.
    CGameWorld::ms_bMouseMove = 1;
}

TEST_F(GameStateGroups, ClocksAndSmallValues)
{
    SServerClock clock;
    // 23 * 3600 + 59 * 60 + 59 = 86399, the last second of a day.
    clock.Set(23, 59, 59);
    EXPECT_EQ(clock.GetSeconds(), 86399);
    m_info->ResetFrameTimer();
    // Three seconds pass, but one frame may add at most 0.1, to the total as well. Otherwise a
    // long pause would make everything that is timed jump ahead.
    s_now += 3000;
    float total = 0.0f, delta = 0.0f;
    m_info->GetFrameTime(total, delta);
    EXPECT_FLOAT_EQ(delta, 0.1f) << "a pause counts as 100 ms";
    EXPECT_FLOAT_EQ(total, 0.1f);
    int32_t seconds = 0, rest = 0;
    CGameInfo::SplitMilliseconds(12345, seconds, rest);
    EXPECT_EQ(seconds, 12);
    EXPECT_EQ(rest, 345);

    std::vector<uint8_t> list(4 * CGameInfo::LEARN_SKILL_SIZE, 0);
    for (size_t i = 0; i < 4; ++i)
    {
        list[i * CGameInfo::LEARN_SKILL_SIZE] = static_cast<uint8_t>(i + 1);
        // Marks the second and fourth element. Marked elements move to the front and each group
        // keeps its order, so 1, 2, 3, 4 becomes 2, 4, 1, 3.
        list[i * CGameInfo::LEARN_SKILL_SIZE + 16] = i % 2;
    }
    m_info->SetLearnableSkills(list.data(), 4);
    std::vector<uint8_t> order;
    for (const auto& e : m_info->GetLearnableSkills())
        order.push_back(e[0]);
    EXPECT_EQ(order, (std::vector<uint8_t>{2, 4, 1, 3}));

    // Taking the entry returns the current value and sets it back to true, so a 0 is seen exactly
    // once.
    EXPECT_TRUE(m_info->TakeFirstEntry());
    m_info->SetFirstEntry(0);
    EXPECT_FALSE(m_info->TakeFirstEntry());
    EXPECT_TRUE(m_info->TakeFirstEntry());

    m_info->ResetCharacterMakeInfo();
    EXPECT_EQ(m_info->GetCharacterCreation().choices[0], 1);
    EXPECT_EQ(m_info->GetCharacterCreation().choices[2], 255);
    EXPECT_FLOAT_EQ(m_info->GetCurrentMapInfo()->startDir[0], 0.7071068f);

    CGameWorld::Create();
    // The player stands at distance 5 from the origin, as 9 + 16 = 25, so 4.9 and 5.1 lie just
    // either side of it.
    PlaceTestPlayer(NiPoint3(3.0f, 4.0f, 0.0f));
    EXPECT_TRUE(m_info->IsTargetFartherThan(4.9f)) << "no target: the distance to (0, 0, 0)";
    EXPECT_FALSE(m_info->IsTargetFartherThan(5.1f));
    CGameWorld::Destroy();
}

TEST_F(GameStateGroups, MusicAndTheSoundArithmetic)
{
    WriteXml("SoundInfo.xml", "<R/>");
    // The sound set-up lasts as long as this object, so it must stay in scope for the whole test.
    // The empty sound table is written before it.
    SoundTestScope sound;
    m_info->PlayBgm(-1);
    EXPECT_TRUE(CBgmPlayer::Get()->GetNames().empty());
    EXPECT_TRUE(m_reports.empty()) << "music -1 is no music";
    // The sound table is empty here: the lookups give nothing, and the player keeps its music.
    // Music with a fade is tracked by the player.
    SoundParam faded;
    faded.fade = 2.0f;
    // The result is 1 for music that starts and 0 for music that is already held or has no name.
    ASSERT_EQ(::PlayBgm("a.ogg", faded), 1);
    EXPECT_EQ(::PlayBgm("a.ogg", faded), 0) << "a music that is held is not restarted";
    ::PlayBgm("b.ogg", faded);
    ::PlayBgm("c.ogg", faded);
    // Three pieces were started but only the newest two are held, so a.ogg was dropped when c.ogg
    // came in.
    EXPECT_EQ(CBgmPlayer::Get()->GetNames(), (std::vector<std::string>{"b.ogg", "c.ogg"}));
    EXPECT_EQ(::PlayBgm(nullptr, faded), 0);
    SoundParam param;
    EXPECT_EQ(m_info->GetNpcGreetingSound(2, 1, 0, param), nullptr);
}

TEST_F(GameStateGroups, SystemFileTakesTheGameStateOptions)
{
    setenv("XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str(), 1);
    CGameConfig config;
    m_info->GetGraphicOptions()->width = 1111;
    m_info->GetOptionFlags()->autoLootingShift = 0;
    // Only the live switch is changed here, not the stored sound options. The file can show 0.125
    // only if saving reads the switches first.
    g_bgSoundVolume = 0.125f;
    config.SaveSystem();
    // The file lands in the user folder that the base fixture sets up inside the test directory.
    std::ifstream in(m_dir.Path() / "user" / "system.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("width=\"1111\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("bgSoundVolume=\"0.125000\""), std::string::npos) << "the switches are read back first";
    EXPECT_NE(text.str().find("autoLootingShift=\"0\""), std::string::npos);
    // The volume is a global, so a later test would otherwise start with 0.125.
    g_bgSoundVolume = 0.5f;
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(GameStateGroups, AMoveToTheBankTakesTheItemOffTheQuickSlots)
{
    AddItem(901, 5);
    // The item has to be on a quick slot first, or the final check would pass without anything
    // being cleared.
    Slot(m_info->GetInventoryItem(5), 2, 0);
    // The item leaves the inventory under serial 5 and is found in the bank under serial 9, so the
    // serial changes with the move.
    SMoveSlotItem move;
    move.srcContainer = gameInfo::CONTAINER_INVENTORY;
    move.srcSerial = 5;
    move.dstContainer = gameInfo::CONTAINER_BANK;
    move.dstSerial = 9;
    // A move is only queued here and is carried out by ApplyPendingMoves.
    m_info->AddPendingMove(move);
    m_info->ApplyPendingMoves();
    EXPECT_EQ(m_info->GetBankItem(9)->container, gameInfo::CONTAINER_BANK);
    EXPECT_EQ(m_info->GetQuickSlotItem(2, 0), nullptr);
}
