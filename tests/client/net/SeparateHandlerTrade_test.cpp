// Trade and merchant packets written by hand: a trade from request to success with money by
// serial 0 and whole and partial removals, a failure closing the request windows, the merchant
// goods keeping whole records.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

// The partner and the merchant are separate objects of different kinds; the packets name them by
// these ids.
constexpr uint64_t TRADE_PARTNER_ID = 0x0000000b00000002ull;
constexpr uint64_t TRADE_MERCHANT_ID = 0x0000000b00000003ull;

// Puts a trade partner and a merchant into the world before each test, so that the ids in the
// packets belong to objects that exist.
class SeparateHandlerTradeTest : public NetTest
{
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(TRADE_PARTNER_ID, OBJECT_KIND_PC, "partner"));
        ASSERT_TRUE(CGameWorld::Get()->AddObject(TRADE_MERCHANT_ID, OBJECT_KIND_MERCHANT, "merchant"));
    }
    // Builds the short form shared by 809, 812 and 813: type, serial, count and a closing zero.
    // Type 0 with serial 0 means money, and the count is then the amount. Packet 810 carries more
    // fields and is written out by hand.
    static std::vector<uint8_t> Item(uint16_t id, int32_t typeId, int32_t serial, int32_t count)
    {
        return PacketWriter(id).I32(typeId).I32(serial).I32(count).I32(0).Finish();
    }
};

TEST_F(SeparateHandlerTradeTest, ATradeFromRequestToSuccess)
{
    CGameInfo* info = CGameInfo::Get();
    UIManager* ui = UIManager::Get();
    // Serial 5 has to be in the inventory before it can be offered. The step with serial 6, which
    // is not there, shows the offer being left unchanged.
    AddItem(901, 5, 4);
    EXPECT_TRUE(Dispatch(PacketWriter(803).Finish()));
    EXPECT_TRUE(ui->IsWindowShowed(UIID_TRADE_WAIT));
    // Shown by the test before the trade starts, so that its being hidden after the success is a
    // real change.
    ui->ShowWindow(UIID_INVENTORY, true);
    EXPECT_TRUE(Dispatch(PacketWriter(807).Id64(TRADE_PARTNER_ID).Finish()));
    EXPECT_FALSE(ui->IsWindowOpen(UIID_TRADE_WAIT));
    EXPECT_TRUE(ui->IsWindowShowed(UIID_TRADE));
    EXPECT_TRUE(ui->IsWindowShowed(UIID_INVENTORY));
    EXPECT_EQ(static_cast<int64_t>(TRADE_PARTNER_ID), info->GetTradePartner());

    // The steps build on each other, and each row gives the whole expected state after its packet,
    // so they can't be reordered. Money goes 300, then 300 - 100 = 200. The own item goes 3, 3 + 1
    // = 4, 4 - 1 = 3. The partner's item goes from 2 to none.
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        int32_t ownMoney;
        int32_t ownCount;     // of serial 5, -1 none
        int32_t partnerCount; // of serial 70, -1 none
    } steps[] = {
        {"own money", Item(809, 0, 0, 300), 300, -1, -1},
        {"own item", Item(809, 901, 5, 3), 300, 3, -1},
        {"own item added to", Item(809, 901, 5, 1), 300, 4, -1},
        {"own item not in the inventory", Item(809, 901, 6, 1), 300, 4, -1},
        {"partner item", PacketWriter(810).I32(111).I32(70).I32(2).I32(0).I32(9).I32(10).I32(0).Zeros(300).Finish(),
         300, 4, 2},
        {"part of an own item removed", Item(812, 901, 5, 1), 300, 3, 2},
        {"own money removed", Item(812, 0, 0, 100), 200, 3, 2},
        {"the whole partner item removed", Item(813, 111, 70, 2), 200, 3, -1},
        {"an unknown serial removed", Item(813, 111, 71, 2), 200, 3, -1},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(Dispatch(s.packet));
        EXPECT_EQ(s.ownMoney, info->GetOwnTradeMoney());
        const SItemData* own = info->FindOwnTradeItem(5);
        // A missing item is turned into -1, so one comparison covers both absence and count. An
        // item reduced to nothing must be gone, not kept with a count of 0.
        EXPECT_EQ(s.ownCount, own ? own->count : -1);
        EXPECT_EQ(nullptr, info->FindOwnTradeItem(6));
        const SItemData* partner = info->FindOtherTradeItem(70);
        EXPECT_EQ(s.partnerCount, partner ? partner->count : -1);
    }
    EXPECT_TRUE(Dispatch(PacketWriter(815).Finish()));
    EXPECT_TRUE(UiCalled("SendEvent", UIID_TRADE, EVENT_UPDATE_READY));
    EXPECT_TRUE(Dispatch(PacketWriter(816).Finish()));
    EXPECT_EQ(3, info->GetTradeState());
    EXPECT_TRUE(Dispatch(PacketWriter(820).Finish()));
    EXPECT_TRUE(UiCalled("SendEvent", UIID_TRADE, EVENT_UPDATE_OK));
    EXPECT_TRUE(Dispatch(PacketWriter(822).Finish()));
    // The state returns to 1, the same value a failed trade leaves.
    EXPECT_EQ(1, info->GetTradeState());
    EXPECT_FALSE(ui->IsWindowOpen(UIID_TRADE));
    EXPECT_FALSE(ui->IsWindowShowed(UIID_INVENTORY));
}

TEST_F(SeparateHandlerTradeTest, AFailureClosesTheRequestWindows)
{
    UIManager* ui = UIManager::Get();
    // All four are opened first; on windows that were never open the checks after the failure
    // would pass without proving anything.
    for (int32_t uiid : {UIID_TRADE, UIID_TRADE_WAIT, UIID_TRADE_ACCEPT, UIID_DIV_COUNT})
        ui->OpenWindow(uiid);
    EXPECT_TRUE(Dispatch(PacketWriter(823).Finish()));
    for (int32_t uiid : {UIID_TRADE, UIID_TRADE_WAIT, UIID_TRADE_ACCEPT, UIID_DIV_COUNT})
        EXPECT_FALSE(ui->IsWindowOpen(uiid)) << uiid;
    EXPECT_EQ(1, CGameInfo::Get()->GetTradeState());
}

TEST_F(SeparateHandlerTradeTest, MerchantGoodsPriceAndEnd)
{
    CGameInfo* info = CGameInfo::Get();
    PacketWriter goods(853, true);
    goods.Id64(TRADE_MERCHANT_ID).I32(2).Zeros(4).U8(1);
    // Each record takes 324 bytes: six 32-bit numbers and 300 bytes that stay zero.
    for (int32_t type : {111, 901})
        goods.I32(type).I32(1).I32(40).I32(5).I32(5).I32(0).Zeros(300);
    // The 30 bytes at the end are less than one record of 324, so they are dropped while the two
    // whole records are kept and the packet is still accepted.
    EXPECT_TRUE(Dispatch(goods.Zeros(30).Finish())); // a cut third record
    EXPECT_EQ(2, info->GetMerchantItemCount());
    EXPECT_EQ(1, info->GetMerchantKind());
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_MERCHANT));
    EXPECT_EQ(static_cast<int64_t>(TRADE_MERCHANT_ID), info->GetTalkTarget());
    // Only the middle number is not zero, which shows where the price is read from.
    EXPECT_TRUE(Dispatch(PacketWriter(860).I32(0).I32(75).I32(0).Finish()));
    EXPECT_EQ(75, info->GetMerchantPrice());
    EXPECT_TRUE(Dispatch(PacketWriter(855, true).Zeros(16).Finish()));
    EXPECT_TRUE(Dispatch(PacketWriter(863).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_MERCHANT));
    // The end of the business also resets the talk target to 0, not just the window.
    EXPECT_EQ(0, info->GetTalkTarget());
    // The cut record did not count as a refusal either.
    EXPECT_EQ(0u, Refused());
}

} // namespace
