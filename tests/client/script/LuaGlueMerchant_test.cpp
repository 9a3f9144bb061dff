// The merchant window's functions: both list layouts' pages and empty rows, prices in two parts,
// the selection and buy count (never past what the money pays for), drags and drops, the repair
// buttons and the bytes of the merchant packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueMerchant.h"
#include "client/script/LuaGlueTarget.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIRadioButton.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

#include <climits>

namespace
{
// Tests the merchant window's script functions against a frame that holds both list layouts, one
// of six rows and one of ten. Goods fills the game info's list, the view functions copy a page of
// it into the rows, and clicks, counts and drags then work on the records in those rows. Results
// are read from the controls, from the selection kept in the game info or LuaGlue, and from the
// bytes of the packets sent. An item's price travels in its reserved field and is shown in two
// parts, split at 1000.
typedef std::vector<std::vector<uint8_t>> MerchantPackets;

std::string MerchantTestObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='40' height='16'>" + body +
           "</Object>";
}

// Rows 0 to 5 of the six-row layout and 0 to 9 of the ten-row layout go into the same frame under
// different names, so one fixture serves both. Class names matter as much as names, because
// FindControl looks for the pair.
std::string MerchantTestLayout()
{
    std::string xml = "<UIXmlFrame name='merchant' x='0' y='0' width='400' height='500'>";
    for (int n = 0; n < 6; ++n)
    {
        const std::string i = std::to_string(n);
        xml += MerchantTestObject("UIWallpaper", "Skill_Icon_list" + i);
        xml += MerchantTestObject("UIItem", "Skill" + i);
        xml += MerchantTestObject("UIStaticText", "Level" + i, "<UIStaticText/>");
        xml += MerchantTestObject("UIStaticTextOptional", "Name" + i, "<UIStaticText/>");
        xml += MerchantTestObject("UIRadioButton", "Selection" + i, "<UIRadioButton groupid='1'/>");
        xml += MerchantTestObject("UIStaticText", "pe" + i, "<UIStaticText/>");
        xml += MerchantTestObject("UIStaticText", "rn" + i, "<UIStaticText/>");
    }
    xml += MerchantTestObject("UIStaticText", "combatAllPage", "<UIStaticText/>");
    for (int n = 0; n < 10; ++n)
    {
        const std::string i = std::to_string(n);
        xml += MerchantTestObject("UIStaticText", "Peder" + i, "<UIStaticText/>");
        xml += MerchantTestObject("UIStaticText", "Rant" + i, "<UIStaticText/>");
        xml += MerchantTestObject("UIStaticTextOptional", "ItemName" + i, "<UIStaticText/>");
        xml += MerchantTestObject("UIItem", "Item" + i);
    }
    for (const char* b : {"AllRepair", "ChoiceRepair"})
        xml += MerchantTestObject("UIImageButton", b);
    for (const char* t : {"TotalPeder", "TotalRant", "SelectionItemCount"})
        xml += MerchantTestObject("UIStaticText", t, "<UIStaticText/>");
    xml += MerchantTestObject("UIStaticTextOptional", "SelectionItemName", "<UIStaticText/>");
    xml += MerchantTestObject("UIItem", "SelectionItem");
    return xml + "</UIXmlFrame>";
}

std::vector<uint8_t> MerchantBuy(int32_t typeId, int32_t count)
{
    // The count goes out as two 32-bit halves, the low one first, and the second carries the sign:
    // 4 gives 4 and 0, -1 would give -1 and -1.
    return PacketWriter(856).I32(typeId).I32(count).I32(count < 0 ? -1 : 0).I32(-1).Finish();
}

class LuaGlueMerchantTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return MerchantTestLayout(); }
    std::vector<std::pair<int, std::string>> Messages() const override
    {
        // The texts that the tests expect to see again, in the repair tooltip and in the refusal
        // of an equipped item.
        return {{21, "equipped"}, {41, "Repair all"}, {75, "gold"}, {76, "copper"}};
    }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        // Drops what loading and entering the zone reported, so tests see just their own reports.
        ClearReports();
    }
    // The money is kept as an inventory entry. A further call replaces the amount and does not add
    // to it; the buy count cases depend on that.
    void SetMoney(int32_t money) { m_info->AddInventoryItem(0, money, 0, 0, 0, 0, 1, SItemOptionBlock()); }
    // Goods 0, 1, ... of the type ids given in turn, priced 100 + index.
    void Goods(int count, bool repairs = false)
    {
        // The old list goes first, so a test can call this again with fewer goods, or with 0 for
        // an empty list. The type ids repeat after four: goods 4 is of type 901 again, at price
        // 104.
        m_info->ClearSlotList();
        m_info->SetMerchantKind(repairs ? 1 : 0);
        const int32_t types[] = {901, 902, 903, 111};
        for (int i = 0; i < count; ++i)
            m_info->AddMerchantItem(types[i % 4], 1, 100 + i, 0, 0, 0);
    }
    // The class name must be the one in the layout, while T may be a base class of the control, as
    // UIButton is for a UIImageButton. Gives null when nothing fits.
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    // The layout uses two text classes, so the second is tried when the first has no control of
    // that name. The name must exist in one of them.
    std::string Text(const std::string& name)
    {
        UIStaticText* text = Control<UIStaticText>("UIStaticText", name);
        if (!text)
            text = Control<UIStaticText>("UIStaticTextOptional", name);
        return text->GetText();
    }
    // Gives the row's own record and not a copy, so it shows what the last view wrote there. The
    // control must exist.
    const SItemData& Record(const std::string& name) { return *Control<UIItem>("UIItem", name)->GetItemData(); }
    bool Enabled(const char* name) { return Control<UIButton>("UIImageButton", name)->IsEnabled(); }
};

TEST_F(LuaGlueMerchantTest, SixRowPagesFillEmptyAndStayWithinTheList)
{
    // Eight goods need two pages of six: the first shows prices 100 to 105, the second 106 and 107
    // and four empty rows.
    Goods(8);
    EXPECT_TRUE(Run("uiMerchant_Init(Frame)").empty());
    EXPECT_EQ(Text("combatAllPage"), "1 / 2");
    for (int n = 0; n < 6; ++n)
    {
        EXPECT_EQ(Record("Skill" + std::to_string(n)).reserved, 100 + n) << n;
        EXPECT_EQ(Text("rn" + std::to_string(n)), std::to_string(100 + n));
        EXPECT_EQ(Text("pe" + std::to_string(n)), "0") << "the six-row prices show 0";
    }
    Run("uiMerchant_NextPage(Frame)");
    EXPECT_EQ(Text("combatAllPage"), "2 / 2");
    EXPECT_EQ(Record("Skill0").reserved, 106);
    EXPECT_EQ(Record("Skill1").reserved, 107);
    for (int n = 2; n < 6; ++n)
    {
        const SItemData& row = Record("Skill" + std::to_string(n));
        // An emptied row is marked by item type 96 and type id -1, and its icon is hidden. Its
        // price text still shows the goods of the page before.
        EXPECT_EQ(row.itemType, 96) << n;
        EXPECT_EQ(row.typeId, -1);
        EXPECT_FALSE(frame->FindControl("UIWallpaper", ("Skill_Icon_list" + std::to_string(n)).c_str())->IsShowed());
        EXPECT_EQ(Text("rn" + std::to_string(n)), std::to_string(100 + n)) << "texts of emptied rows stay";
    }
    Run("uiMerchant_NextPage(Frame)");
    // The page is counted from 0 and the label from 1. A step past either end is held, so two
    // steps back from page 1 end at 0 and not at -1.
    EXPECT_EQ(LuaGlue::MerchantSixRowPage(), 1);
    Run("uiMerchant_PreviousPage(Frame); uiMerchant_PreviousPage(Frame)");
    EXPECT_EQ(LuaGlue::MerchantSixRowPage(), 0);
    EXPECT_EQ(Text("combatAllPage"), "1 / 2");
    // Without goods: one page, and row 0 is left as it was.
    Goods(0);
    Run("uiMerchant_Init(Frame)");
    EXPECT_EQ(Text("combatAllPage"), "1 / 1");
    // The price of 100 is left over from the earlier page 0, while the other rows are emptied as
    // usual.
    EXPECT_EQ(Record("Skill0").reserved, 100);
    EXPECT_EQ(Record("Skill1").itemType, 96);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueMerchantTest, SixRowSelectionBuysOneOfTheSelectedGoods)
{
    Goods(2);
    Run("uiMerchant_Init(Frame)");
    // In the script Goods0 stands for row 1, which holds type 902. Row 4 is empty, as there are
    // two goods.
    BindObject("Goods0", frame->FindControl("UIItem", "Skill1"));
    BindObject("Empty", frame->FindControl("UIItem", "Skill4"));
    Run("uiMerchant_ClickedBuyItem()");
    EXPECT_TRUE(TakePackets().empty()) << "nothing selected";
    Run("uiMerchant_ItemClicked(Frame, Empty, 4)");
    // Clicking an empty row selects nothing; -1 is the value for no selection, with which the buy
    // function sends nothing.
    EXPECT_EQ(LuaGlue::MerchantSixRowSelection(), -1);
    Run("uiMerchant_ItemClicked(Frame, Goods0, 1)");
    EXPECT_EQ(LuaGlue::MerchantSixRowSelection(), 902);
    EXPECT_TRUE(Control<UIRadioButton>("UIRadioButton", "Selection1")->GetCheck());
    Run("uiMerchant_ClickedBuyItem()");
    EXPECT_EQ(TakePackets(), (MerchantPackets{MerchantBuy(902, 1)}));
    // The view clears the selection; a selection by index leaves the radio buttons.
    Run("uiMerchant_view(Frame); uiMerchant_ClickedBuyItem()");
    EXPECT_TRUE(TakePackets().empty());
    Run("uiMerchant_ItemClickedIndex(Frame, 0); uiMerchant_ClickedBuyItem()");
    EXPECT_EQ(TakePackets(), (MerchantPackets{MerchantBuy(901, 1)}));
    EXPECT_FALSE(Control<UIRadioButton>("UIRadioButton", "Selection0")->GetCheck());
    // The values lie just below the first row, just past the last and at the top of the int range.
    // None finds a control, so each leaves one report.
    for (const char* row : {"-1", "6", "2147483647"})
        Run(std::string("uiMerchant_ItemClickedIndex(Frame, ") + row + ")");
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"pSkill", "pSkill", "pSkill"}));
}

TEST_F(LuaGlueMerchantTest, TenRowPagesOfTenAndPricesInTwoParts)
{
    Goods(23);
    // The prices are changed before the view, which copies them into the rows. They lie around the
    // split at 1000: 999 has an empty first part, 1000 gives "1" and "0" without padding, 123456
    // gives "123" and "456".
    m_info->GetMerchantItem(0)->reserved = 999;
    m_info->GetMerchantItem(1)->reserved = 1000;
    m_info->GetMerchantItem(20)->reserved = 123456;
    // 23 goods in pages of ten make three pages, numbered 0 to 2.
    EXPECT_EQ(Number("GetMerchantIPage()"), 3);
    Run("MerchantView(Frame, 0)");
    EXPECT_EQ(Text("Peder0"), "");
    EXPECT_EQ(Text("Rant0"), "999");
    EXPECT_EQ(Text("Peder1"), "1");
    EXPECT_EQ(Text("Rant1"), "0");
    EXPECT_EQ(Text("ItemName0"), "potion");
    Run("MerchantView(Frame, 2)");
    EXPECT_EQ(Text("Peder0"), "123");
    EXPECT_EQ(Text("Rant0"), "456");
    // Page 2 starts at goods 20, so its row 2 holds goods 22 at price 122.
    EXPECT_EQ(Record("Item2").reserved, 122);
    for (int n = 3; n < 10; ++n)
    {
        EXPECT_EQ(Text("Peder" + std::to_string(n)), "") << n;
        EXPECT_EQ(Text("ItemName" + std::to_string(n)), "");
        EXPECT_EQ(Record("Item" + std::to_string(n)).itemType, 96);
        EXPECT_EQ(Record("Item" + std::to_string(n)).typeId, -1);
    }
    // A page at or past the count is refused: nothing changes, nothing is refreshed.
    UIManager::Get()->ClearCalls();
    // Page 3 is the first one past the end. For 2147483647 the index of the first row would no
    // longer fit an int, so the page has to be refused before it is multiplied.
    for (const char* page : {"3", "4", "2147483647"})
        Run(std::string("MerchantView(Frame, ") + page + ")");
    EXPECT_EQ(Record("Item0").reserved, 123456);
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueMerchantTest, TheRepairAllTooltipAndItsCost)
{
    Goods(3, true);
    m_info->SetRepairAllCost(12345);
    Run("MerchantView(Frame, -1)");
    auto* all = Control<UIButton>("UIImageButton", "AllRepair");
    // The cost is split like a price: 12345 becomes 12 and 345, each with its own colour and unit
    // text.
    EXPECT_EQ(all->GetDesc(), "Repair all :  ^#00ffff12 ^#433333gold   ^#00ffff345 ^#433333copper");
    EXPECT_TRUE(TakePackets().empty()) << "page -1 only refreshes the tooltip";
    // A row never viewed still has type id 0, while a view would have set it to 901 or, for an
    // empty row, to -1.
    EXPECT_EQ(Record("Item0").typeId, 0) << "no row touched";
    Run("MerchantView(Frame, 0)");
    // A view of a real page asks for the cost anew and sets the known one to 0 until the answer
    // comes. That is why the tooltip is empty at the next refresh.
    EXPECT_EQ(TakePackets(), (MerchantPackets{{0x9D, 0x02}})) << "the cost is asked again";
    EXPECT_EQ(m_info->GetRepairAllCost(), 0);
    Run("MerchantView(Frame, -1)");
    EXPECT_EQ(all->GetDesc(), "");
    // A merchant that does not repair: page -1 touches no row and asks nothing.
    Goods(3, false);
    Run("MerchantInit(Frame)");
    EXPECT_FALSE(Enabled("AllRepair"));
    EXPECT_FALSE(Enabled("ChoiceRepair"));
    Run("MerchantView(Frame, -1)");
    EXPECT_TRUE(TakePackets().empty());
    Goods(3, true);
    Run("MerchantInit(Frame)");
    EXPECT_TRUE(Enabled("AllRepair"));
    EXPECT_TRUE(Enabled("ChoiceRepair"));
}

TEST_F(LuaGlueMerchantTest, TheBuyCountStaysWithinOneAndWhatTheMoneyPays)
{
    // The count and its step go in, the new count and the two parts of the total come out; price
    // and money are set anew for each case.
    struct Case
    {
        const char* what;
        int32_t money;
        int32_t price;
        int32_t count;
        int32_t delta;
        int32_t expected;
        const char* total;
        const char* rest;
    };
    // The new count is count + delta, held between 1 and money / price, with 1 winning when the
    // two conflict. 3 - 5 = -2 becomes 1; 4000 / 1500 = 2 caps 1 + 5; 1000 / 1500 = 0 still leaves
    // 1. With INT_MAX the sum 1 + 2147483647 does not fit 32 bits, yet the result must be the cap
    // of 10.
    const Case cases[] = {
        {"never below 1", 100000, 1500, 3, -5, 1, "1", "500"},
        {"the total in two parts", 100000, 1500, 1, 1, 2, "3", "0"},
        {"capped by money / price", 4000, 1500, 1, 5, 2, "3", "0"},
        {"one even when the money pays none", 1000, 1500, 1, 1, 1, "1", "500"},
        {"no overflow past the money", 10, 1, 1, INT_MAX, 10, "", "10"},
        {"an extreme step down", 10, 1, 5, INT_MIN, 1, "", "1"},
    };
    Goods(1);
    Run("MerchantView(Frame, 0)");
    BindObject("Goods", frame->FindControl("UIItem", "Item0"));
    BindObject("Count", frame->FindControl("UIStaticText", "SelectionItemCount"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetMoney(c.money);
        // The two selection values of the game info belong together: A holds the type id of the
        // chosen goods and B their price, as the click below shows.
        m_info->SetSlotSelectionB(c.price);
        m_info->SetMerchantItemCount(c.count);
        EXPECT_TRUE(Run("MerchantBuyItemCount(Count, Frame, " + std::to_string(c.delta) + ")").empty());
        EXPECT_EQ(m_info->GetMerchantBuyCount(), c.expected);
        EXPECT_EQ(Text("SelectionItemCount"), std::to_string(c.expected));
        EXPECT_EQ(Text("TotalPeder"), c.total);
        EXPECT_EQ(Text("TotalRant"), c.rest);
    }
    // A click selects the goods with count 1; buying sends the selection and its count.
    Run("MerchantItemClick(Goods, Frame)");
    EXPECT_EQ(m_info->GetSlotSelectionA(), 901);
    EXPECT_EQ(m_info->GetSlotSelectionB(), 100);
    EXPECT_EQ(Text("SelectionItemName"), "potion");
    EXPECT_EQ(Text("TotalRant"), "100");
    EXPECT_EQ(Record("SelectionItem").typeId, 901);
    // 1000 at a price of 100 would pay for ten, so the step of 3 is not capped and 1 + 3 = 4 are
    // bought.
    SetMoney(1000);
    Run("MerchantBuyItemCount(Count, Frame, 3); BuyMerchantItem()");
    EXPECT_EQ(TakePackets(), (MerchantPackets{MerchantBuy(901, 4)}));
    // With the selection at -1 the buy call sends nothing, so the single packet comes from the
    // double click. It buys one piece of the row's goods directly, without a selection.
    m_info->SetSlotSelectionA(-1);
    Run("BuyMerchantItem(); MerchantItemDoubleClick(Goods)");
    EXPECT_EQ(TakePackets(), (MerchantPackets{MerchantBuy(901, 1)}));
    EXPECT_EQ(m_info->GetMerchantBuyCount(), 1);
}

TEST_F(LuaGlueMerchantTest, DragsAndDropsOfTheMerchantWindow)
{
    Goods(2);
    // Goods 1 becomes free with a stack of 7. A price of 0 cannot be used as a divisor, so the
    // drag count has to come from the stack instead.
    m_info->GetMerchantItem(1)->reserved = 0;
    m_info->GetMerchantItem(1)->count = 7;
    Run("MerchantView(Frame, 0)");
    BindObject("Priced", frame->FindControl("UIItem", "Item0"));
    BindObject("Free", frame->FindControl("UIItem", "Item1"));
    BindObject("Empty", frame->FindControl("UIItem", "Item5"));
    SetMoney(5000);
    Run("MerchantDragStart(Priced)");
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 4);
    // 5000 / 100 = 50 pieces.
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->count, 50) << "what the money pays for";
    // Dropped on the inventory, the goods are bought once their count is chosen.
    UIManager::Get()->ClearCalls();
    Run("ItemDrop(Empty)");
    EXPECT_TRUE(UiCalled("OpenWindow", 67));
    // The drop itself only opens the window for the count; the packet is sent when the count is
    // confirmed.
    LuaGlue::DropSelectItemCount(2);
    EXPECT_EQ(TakePackets(), MerchantPackets{MerchantBuy(901, 2)});
    Run("MerchantDragStart(Free)");
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->count, 7) << "a price of 0 drags one stack";
    // The drag has to end here, or the check after the empty row would still see this one.
    UIManager::Get()->EndDrag();
    Run("MerchantDragStart(Empty)");
    EXPECT_FALSE(UIManager::Get()->IsDragging());
    // An inventory stack dropped here is sold once its count is chosen.
    SDragInfo sale;
    sale.kind = 0;
    sale.count = 5;
    // This value returns as the first number of the sell packet, followed by the chosen count and
    // its upper half, 0.
    sale.extra[2] = 12;
    UIManager::Get()->StartDrag(&sale);
    UIManager::Get()->ClearCalls();
    Run("MerchantDrop(Frame)");
    EXPECT_TRUE(UiCalled("OpenWindow", 67));
    EXPECT_EQ(UIManager::Get()->GetDragInfo()->pendingKind, 4);
    LuaGlue::DropSelectItemCount(2);
    EXPECT_EQ(TakePackets(), (MerchantPackets{PacketWriter(861).I32(12).I32(2).I32(0).Finish()}));
    // The same drag with kind 1 is refused with the text of message 21 and opens no sale.
    sale.kind = 1;
    UIManager::Get()->StartDrag(&sale);
    Run("MerchantDrop(Frame)");
    EXPECT_EQ(UIManager::Get()->GetMessageBoxes().back(), "equipped");
    EXPECT_TRUE(TakePackets().empty());
    // The UI manager is reached through Get() and not built by the test, so an open drag could
    // carry over into another one.
    UIManager::Get()->EndDrag();
}

TEST_F(LuaGlueMerchantTest, ClosingAndTheRepairButtons)
{
    Goods(4);
    UIManager::Get()->ClearCalls();
    Run("CloseMerchant(Frame)");
    EXPECT_EQ(m_info->GetMerchantItemCount(), 0);
    EXPECT_TRUE(UiCalled("CloseWindow", 36));
    EXPECT_TRUE(UiCalled("CloseWindow", 67));
    EXPECT_TRUE(UiCalled("ShowWindow", 11, 0));
    // Packet numbers are sent with the low byte first: 0x5E, 0x03 is 0x035E, which is 862.
    EXPECT_EQ(TakePackets(), (MerchantPackets{{0x5E, 0x03}}));
    // Argument 1 sends its packet at once and leaves the cursor alone. Argument 0 sends nothing
    // and instead opens window 12 and switches to the repair cursor, so that an item can be
    // chosen.
    Run("ClickRepairButton(1)");
    EXPECT_EQ(TakePackets(), (MerchantPackets{{0xA1, 0x02}}));
    EXPECT_FALSE(UIManager::Get()->GetAlternateCursor());
    Run("ClickRepairButton(0)");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(UiCalled("ShowWindow", 12, 1));
    EXPECT_TRUE(UiCalled("PlayWindowSound", 12, 1));
    EXPECT_TRUE(UIManager::Get()->GetAlternateCursor());
    EXPECT_EQ(UIManager::Get()->GetCursorState(), 5) << "the repair cursor";
    // Resets the cursor for the same reason that the drags above are ended.
    UIManager::Get()->SetAlternateCursor(false);
}
} // namespace
