// The trade window's functions: typed money in its two parts (digits only, never past the
// player's money), the rows of both offers, drops by source kind, the ready and trade steps and
// the bytes of the trade packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueTarget.h"
#include "client/ui/UIItem.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISingleLineEditControl.h"
#include "client/ui/core/UIStaticText.h"
#include "support/net/PacketWriter.h"

namespace
{
// One entry per packet, in sending order. Each starts with its id, low byte first, so {0x2E, 0x03}
// is 0x032E, packet 814.
typedef std::vector<std::vector<uint8_t>> TradePackets;

std::string TradeTestObject(const char* cls, const std::string& name, const std::string& body = "")
{
    return "<Object class='" + std::string(cls) + "' name='" + name + "' x='0' y='0' width='40' height='16'>" + body +
           "</Object>";
}

std::string TradeTestLayout()
{
    std::string xml = "<UIXmlFrame name='trade' x='0' y='0' width='300' height='400'>";
    for (const char* e : {"pe", "re"})
        xml += TradeTestObject("UISingleLineEditControl", e, "<UIEditControl maxtext='100'/>");
    for (const char* t : {"nickname0", "nickname1", "frompe", "fromre"})
        xml += TradeTestObject("UIStaticText", t, "<UIStaticText/>");
    // The item and the text of a row share one name, such as "to0", and differ only in class, so a
    // lookup has to give both. There are five rows for each side, which is what the row tests
    // count on.
    for (int k = 0; k < 5; ++k)
        for (const char* side : {"to", "from"})
        {
            const std::string name = side + std::to_string(k);
            xml += TradeTestObject("UIItem", name);
            xml += TradeTestObject("UIStaticTextMultilineNoScrollOptional", name);
        }
    xml += TradeTestObject("UIWallpaper", "AlphaBox");
    for (const char* b : {"ready", "cancle", "trade"})
        xml += TradeTestObject("UIImageButton", b);
    return xml + "</UIXmlFrame>";
}

// Despite the name it serves items too: the slot is 0 for money and the item's slot otherwise.
// Packet 808 puts the amount in and 811 takes it out.
std::vector<uint8_t> TradeMoneyPacket(int id, int32_t slot, int32_t amount)
{
    return PacketWriter(static_cast<uint16_t>(id)).I32(slot).I32(amount).I32(0).Finish();
}

// Runs the script functions without a server: the tests set the state in m_info by hand, run a
// function on the frame and compare the packets, reports and controls.
class LuaGlueTradeTest : public LuaGlueTest
{
protected:
    std::string Layout() const override { return TradeTestLayout(); }
    // The text the drop of an equipped item must show in its message box.
    std::vector<std::pair<int, std::string>> Messages() const override { return {{21, "equipped"}}; }
    // The order matters: the base builds the frame and state first, and the reports are cleared
    // last, so that what entering the zone reported is not counted against a test.
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        ClearReports();
    }
    // Money is held as an inventory entry, with the amount as second argument. A further call
    // replaces it: the cases with 800 run after those with 2800 and are capped at 800.
    void SetMoney(int32_t money) { m_info->AddInventoryItem(0, money, 0, 0, 0, 0, 1, SItemOptionBlock()); }
    template <typename T>
    T* Control(const char* cls, const std::string& name)
    {
        return dynamic_cast<T*>(frame->FindControl(cls, name.c_str()));
    }
    UISingleLineEditControl* Edit(const char* name)
    {
        return Control<UISingleLineEditControl>("UISingleLineEditControl", name);
    }
    std::string Text(const char* name) { return Control<UIStaticText>("UIStaticText", name)->GetText(); }
    UIItem* Row(const std::string& name) { return Control<UIItem>("UIItem", name); }
    bool Shown(const char* cls, const char* name) { return frame->FindControl(cls, name)->IsShowed(); }
    bool TradeEnabled() { return Control<UIButton>("UIImageButton", "trade")->IsEnabled(); }
};

struct STradeMoneyCase
{
    const char* what;
    const char* function;
    int32_t money;
    // The whole sum already in the trade, both parts together: 2999 is 2 in "pe" and 999 in "re".
    int32_t offered;
    const char* typed;
    const char* shown;
    int packet; // 0: nothing sent
    // The difference from the part already offered, not the new total. Going from 3 thousands to 1
    // sends 811 with 2000.
    int32_t amount;
};

TEST_F(LuaGlueTradeTest, TypedMoneyIsDigitsOnlyAndNeverPastThePlayersMoney)
{
    // Each edit changes its own part and is capped by the money still free. With 5500 owned and
    // 2999 offered, 2501 is free, which allows 2 more thousands: a typed 5 becomes 4, and 2000 is
    // sent. With 2800 owned and 2000 offered, only 800 is free, so "pe" goes back to 2 and nothing
    // is sent. Eleven digits are more than 32 bits can hold and must still end at the cap.
    const STradeMoneyCase cases[] = {
        {"capped to the thousands owned", "UpdataTradePeder", 5500, 0, "7", "5", 808, 5000},
        {"other characters dropped in place", "UpdataTradePeder", 5500, 0, "5x", "5", 808, 5000},
        {"less than 1000 free resets", "UpdataTradePeder", 2800, 2000, "3", "2", 0, 0},
        {"a sign is no minus", "UpdataTradePeder", 5500, 0, "-5", "5", 808, 5000},
        {"eleven digits do not overflow", "UpdataTradePeder", 5500, 0, "99999999999", "5", 808, 5000},
        {"fewer thousands take money out", "UpdataTradePeder", 5500, 3000, "1", "1", 811, 2000},
        {"no digits is zero", "UpdataTradePeder", 5500, 0, "abc", "", 0, 0},
        {"never more than the money not yet put in", "UpdataTradePeder", 5500, 2999, "5", "4", 808, 2000},
        {"remainder under the 999 limit", "UpdataTradeLant", 2800, 0, "950", "950", 808, 950},
        {"remainder capped at 999", "UpdataTradeLant", 2800, 0, "1200", "999", 808, 999},
        {"remainder capped at the money's", "UpdataTradeLant", 800, 0, "900", "800", 808, 800},
        {"remainder sign dropped", "UpdataTradeLant", 800, 0, "-5", "5", 808, 5},
        {"remainder eleven digits", "UpdataTradeLant", 800, 0, "99999999999", "800", 808, 800},
        {"a smaller remainder takes out", "UpdataTradeLant", 2800, 2500, "200", "200", 811, 300},
    };
    for (const STradeMoneyCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetMoney(c.money);
        m_info->SetOwnTradeMoney(c.offered);
        // 1 means that a change may be sent. It is set for each case, because a case that sends
        // leaves it at 0.
        m_info->SetTradeItemChanged(1);
        const char* edit = std::string(c.function) == "UpdataTradePeder" ? "pe" : "re";
        Edit(edit)->SetText(c.typed);
        EXPECT_TRUE(Run(std::string(c.function) + "(Frame)").empty());
        EXPECT_STREQ(Edit(edit)->GetText(), c.shown);
        const TradePackets sent = TakePackets();
        if (c.packet == 0)
        {
            EXPECT_TRUE(sent.empty());
            // Nothing went out, so there is no answer to wait for and the next change must stay
            // possible.
            EXPECT_EQ(m_info->IsTradeItemChanged(), 1);
        }
        else
        {
            EXPECT_EQ(sent, (TradePackets{TradeMoneyPacket(c.packet, 0, c.amount)}));
            EXPECT_EQ(m_info->IsTradeItemChanged(), 0) << "the next change waits for the answer";
        }
    }
    // While a change is unanswered a new one is ignored and the edit keeps the typed text.
    SetMoney(5500);
    m_info->SetOwnTradeMoney(0);
    m_info->SetTradeItemChanged(0);
    // With the flag at 1 this text would become "3" and send 3000, so both the text and the empty
    // packet list show that the call was ignored.
    Edit("pe")->SetText("3x");
    Run("UpdataTradePeder(Frame); UpdataTradeLant(Frame)");
    EXPECT_STREQ(Edit("pe")->GetText(), "3x");
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueTradeTest, RowsShowTheOffersInSlotOrderAndEmptyTheRest)
{
    // The slots are added out of order on purpose, so the rows can come out as 2, 5, 7 only by
    // sorting. The count equals the slot.
    for (int32_t slot : {7, 2, 5})
    {
        AddItem(901, slot, slot);
        m_info->AddOwnTradeItem(slot, 901, slot);
    }
    EXPECT_TRUE(Run("TradeMyView(Frame)").empty());
    const int32_t order[] = {2, 5, 7};
    for (int k = 0; k < 3; ++k)
    {
        const SItemData* row = Row("to" + std::to_string(k))->GetItemData();
        EXPECT_EQ(row->serial, order[k]) << k;
        EXPECT_EQ(row->typeId, 901);
        EXPECT_TRUE(Row("to" + std::to_string(k))->IsEnable());
    }
    for (int k = 3; k < 5; ++k)
    {
        const SItemData* row = Row("to" + std::to_string(k))->GetItemData();
        // An empty row has item type 96 with type id and count 0, so nothing of an earlier offer
        // stays in it.
        EXPECT_EQ(row->itemType, 96) << k;
        EXPECT_EQ(row->typeId, 0);
        EXPECT_EQ(row->count, 0);
    }
    // Six offers from the partner: five shown, the sixth has no row.
    for (int32_t slot = 1; slot <= 6; ++slot)
        m_info->AddOtherTradeItem(slot, 111, 1, 5, 9, 0, SItemOptionBlock());
    EXPECT_TRUE(Run("TradeOthersView(Frame)").empty());
    EXPECT_EQ(Row("from4")->GetItemData()->serial, 5);
    EXPECT_EQ(Row("from4")->GetItemData()->durability, 5);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueTradeTest, ThePartnersRowsReportOnlyTheRowsThatHoldAnEntry)
{
    LoadFrame("<UIXmlFrame name='trade' x='0' y='0' width='300' height='400'>" + TradeTestObject("UIItem", "from0") +
              TradeTestObject("UIStaticTextMultilineNoScrollOptional", "from0") + "</UIXmlFrame>");
    Run("TradeOthersView(Frame)");
    EXPECT_TRUE(TakeReports().empty()) << "no entry, no report";
    // The frame has only the row from0. The first entry fills it, and the second needs from1,
    // whose item and text are both missing, which gives the two reports. The rows from2 to from4
    // are missing too but hold no entry, so they stay silent.
    m_info->AddOtherTradeItem(3, 111, 1, 0, 0, 0, SItemOptionBlock());
    m_info->AddOtherTradeItem(4, 111, 1, 0, 0, 0, SItemOptionBlock());
    Run("TradeOthersView(Frame)");
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"item", "text"}));
    EXPECT_EQ(Row("from0")->GetItemData()->serial, 3);
}

TEST_F(LuaGlueTradeTest, DropsBySourceKind)
{
    struct Case
    {
        const char* what;
        int32_t kind;
        int32_t count;
        TradePackets sent;
        bool countWindow;
        const char* box;
    };
    // Kind 0 is the inventory, 1 the equipment and 2 a skill. Only kind 0 leads to a packet, at
    // once for a count of 1 and after the count window for more.
    const Case cases[] = {
        {"a single item goes in at once", 0, 1, {TradeMoneyPacket(808, 9, 1)}, false, nullptr},
        {"a stack asks its count", 0, 5, {}, true, nullptr},
        {"an equipped item is refused", 1, 1, {}, false, "equipped"},
        {"a skill does nothing", 2, 1, {}, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        UIManager::Get()->ClearCalls();
        // The message boxes add up over the cases, so the number before the drop is kept and only
        // the growth is compared.
        const size_t boxes = UIManager::Get()->GetMessageBoxes().size();
        SDragInfo drag;
        drag.kind = c.kind;
        drag.count = c.count;
        drag.typeId = 901;
        // The slot the packet must carry.
        drag.extra[2] = 9;
        UIManager::Get()->StartDrag(&drag);
        Run("TradeDrop(Frame)");
        EXPECT_EQ(TakePackets(), c.sent);
        EXPECT_EQ(UiCalled("OpenWindow", 67), c.countWindow);
        if (c.countWindow)
        {
            // While the count is asked for, the drag changes to kind 5. The answer 3 then sends
            // slot 9 with 3 of the 5, so the slot must outlast the wait.
            EXPECT_EQ(UIManager::Get()->GetDragInfo()->kind, 5);
            LuaGlue::DropSelectItemCount(3);
            EXPECT_EQ(TakePackets(), (TradePackets{TradeMoneyPacket(808, 9, 3)}));
        }
        const auto& shown = UIManager::Get()->GetMessageBoxes();
        EXPECT_EQ(shown.size(), boxes + (c.box ? 1 : 0));
        if (c.box)
        {
            EXPECT_EQ(shown.back(), c.box);
        }
        // The manager is shared by the cases, so the drag is ended here and cannot reach the next
        // one.
        UIManager::Get()->EndDrag();
    }
}

TEST_F(LuaGlueTradeTest, ReadyAndTradeStepThroughTheStates)
{
    struct Step
    {
        int32_t state;
        int32_t stateAfter;
        TradePackets sent;
        bool readyShown;
        bool tradeEnabled;
    };
    Run("AgainTrade(Frame)");
    EXPECT_EQ(m_info->GetTradeState(), 1);
    EXPECT_FALSE(TradeEnabled());
    EXPECT_FALSE(Shown("UIImageButton", "cancle"));
    EXPECT_FALSE(Shown("UIWallpaper", "AlphaBox"));
    // State 1 sends ready (814) and becomes 0, where further calls do nothing. State 3 becomes 2
    // and only enables the trade button. State 2 sends the trade (819) and disables the button
    // again. The ready button stays hidden from the first step on.
    const Step steps[] = {
        {1, 0, {{0x2E, 0x03}}, false, false},
        {0, 0, {}, false, false},
        {3, 2, {}, false, true},
        {2, 2, {{0x33, 0x03}}, false, false},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.state);
        // The state is set by hand, since no server is there to move it from 0 to 3.
        m_info->SetTradeState(s.state);
        EXPECT_TRUE(Run("SetReadyMode(Frame)").empty());
        EXPECT_EQ(m_info->GetTradeState(), s.stateAfter);
        EXPECT_EQ(TakePackets(), s.sent);
        EXPECT_EQ(Shown("UIImageButton", "ready"), s.readyShown);
        EXPECT_EQ(TradeEnabled(), s.tradeEnabled);
    }
    EXPECT_TRUE(Shown("UIImageButton", "cancle"));
    EXPECT_TRUE(Shown("UIWallpaper", "AlphaBox"));
    // Starting again must undo the steps: the ready button is back and the state is 1.
    Run("AgainTrade(Frame)");
    EXPECT_TRUE(Shown("UIImageButton", "ready"));
    EXPECT_EQ(m_info->GetTradeState(), 1);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueTradeTest, ButtonsSendTheirPackets)
{
    Run("ClickTradeAccept(); ClickTradeCancel(); uiTrade_ReadyCancle(Frame); CloseTrade(); "
        "TradeItemDoubleClick(Frame)");
    // Five functions are run but four packets are expected, in the order of the calls: 805, 806,
    // 817 and 821.
    EXPECT_EQ(TakePackets(), (TradePackets{{0x25, 0x03}, {0x26, 0x03}, {0x31, 0x03}, {0x35, 0x03}}));
}

TEST_F(LuaGlueTradeTest, InitAndMoneyTexts)
{
    m_info->SetPlayerFullName("Hero Stone");
    m_info->SetTradePartner(0x77);
    // A value other than 0, so that the check shows TradeInit really resets the edit.
    Edit("pe")->SetText("9");
    Run("TradeInit(Frame)");
    EXPECT_EQ(Text("nickname0"), "Hero Stone");
    EXPECT_EQ(Text("nickname1"), "") << "a partner not in the world has no name";
    EXPECT_STREQ(Edit("pe")->GetText(), "0");
    EXPECT_STREQ(Edit("re")->GetText(), "0");
    // A part of 0 leaves its edit as typed; the partner's parts are always shown.
    m_info->SetOwnTradeMoney(12000);
    m_info->SetOtherTradeMoney(5345);
    Edit("re")->SetText("7");
    Run("RefreshTradeMoney(Frame)");
    EXPECT_STREQ(Edit("pe")->GetText(), "12");
    EXPECT_STREQ(Edit("re")->GetText(), "7");
    EXPECT_EQ(Text("frompe"), "5");
    EXPECT_EQ(Text("fromre"), "345");
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(LuaGlueTradeTest, DraggingAnOfferCarriesItsSlot)
{
    AddItem(901, 4, 3);
    m_info->AddOwnTradeItem(4, 901, 3);
    Run("TradeMyView(Frame)");
    BindObject("Offer", Row("to0"));
    BindObject("Empty", Row("to1"));
    // Ends any drag left over in the shared manager, so that IsDragging tells only about the call
    // that follows.
    UIManager::Get()->EndDrag();
    Run("TradeDragStart(Empty, Frame)");
    EXPECT_FALSE(UIManager::Get()->IsDragging()) << "an empty row starts no drag";
    Run("TradeDragStart(Offer, Frame)");
    const SDragInfo* drag = UIManager::Get()->GetDragInfo();
    // Kind 5 marks a drag that comes from the trade, which is how the inventory can tell it from
    // one of its own items.
    EXPECT_EQ(drag->kind, 5);
    EXPECT_EQ(drag->typeId, 901);
    EXPECT_EQ(drag->count, 3);
    EXPECT_EQ(drag->extra[2], 4);
    // Dropped on the inventory, the offer is taken out of the trade.
    Run("ItemDrop(Empty)");
    // The packet takes out the whole offer, slot 4 with count 3, both read from the drag. The row
    // passed to ItemDrop is only the place of the drop.
    EXPECT_EQ(TakePackets(), TradePackets{TradeMoneyPacket(811, 4, 3)});
    UIManager::Get()->EndDrag();
}
} // namespace
