// The jewel composition window's functions: a stack fills as many slots as it holds jewels, a
// full window replaces its slots in turn, the highlight, the compose button and its advice
// text, drops that are no inventory jewels, and the bytes of the composition packets.
#include "LuaGlueTestHarness.h"

#include "client/game/GameInfo.h"
#include "client/script/LuaGlueJewel.h"
#include "client/ui/UIItem.h"
#include "client/ui/UIStaticTextMultilineNoScrollOptional.h"
#include "client/ui/UIXmlAniIcon.h"
#include "client/ui/core/UIButton.h"
#include "client/ui/core/UIManager.h"
#include "support/net/PacketWriter.h"

namespace
{
// Builds the window, or the window less one control. The slots are named by their bare index, so
// "3" leaves out the fourth slot and keeps the fifth.
std::string JewelTestLayout(const std::string& without = "")
{
    std::string xml = "<UIXmlFrame name='jewel' x='0' y='0' width='400' height='300'>";
    auto add = [&](const char* cls, const std::string& name, int x, int y, const std::string& body = "") {
        if (name != without)
            xml += "<Object class='" + std::string(cls) + "' name='" + name + "' x='" + std::to_string(x) + "' y='" +
                   std::to_string(y) + "' width='32' height='32'>" + body + "</Object>";
    };
    // Slots stand 40 apart, at x = 20, 60, 100, 140 and 180, so the highlight's x tells which slot
    // it frames.
    for (int i = 0; i < 5; ++i)
        add("UIItem", std::to_string(i), 20 + 40 * i, 50);
    add("UIStaticTextMultilineNoScrollOptional", "Advice_Box", 0, 200, "<UIStaticTextMultilineNoScroll/>");
    add("UIImageButton", "Compose_Btn", 0, 250);
    add("UIXmlAniIcon", "Focus", 0, 0);
    return xml + "</UIXmlFrame>";
}
} // namespace

class LuaGlueJewelTest : public LuaGlueTest
{
protected:
    std::string Items() const override
    {
        // Type 103 is what makes an item a jewel here. The sword, of type 1, serves as the item to
        // be refused.
        return "<Item id='950' type='103' name='ruby' imageName='ruby.dds'/>"
               "<Item id='951' type='103' name='opal' imageName='opal.dds'/>"
               "<Item id='111' type='1' name='sword' imageName='sword.dds'/>";
    }
    std::vector<std::pair<int, std::string>> Messages() const override { return {{124, "put five jewels in"}}; }
    std::string Layout() const override { return JewelTestLayout(); }
    void SetUp() override
    {
        LuaGlueTest::SetUp();
        EnterZone();
        ClearReports();
        // The composition item's serial. It is the first value in the composition packet, before
        // the five jewels.
        m_info->SetCompositionItem(40);
        EXPECT_TRUE(Run("InitJewelComposition(Frame)").empty());
    }
    void AddJewel(int32_t typeId, int32_t serial, int32_t count)
    {
        m_info->AddInventoryItem(typeId, count, 0, 0, serial, 0, 1, SItemOptionBlock());
    }
    // An inventory drag of the serial's item dropped on the window.
    void Drop(int32_t serial, int32_t kind = 0)
    {
        // The serial must already be in the inventory: the drag is filled from that item, and the
        // ASSERT below stops the helper before a null is used.
        const SItemData* item = m_info->GetInventoryItem(serial);
        ASSERT_NE(item, nullptr);
        SDragInfo drag;
        drag.m_bDrag = true;
        // Kind 0 is a drag from the inventory; another kind lets a test offer the same jewel from
        // elsewhere.
        drag.kind = kind;
        drag.slot = item->itemType;
        drag.typeId = item->typeId;
        drag.count = item->count;
        // The serial travels in extra[2]. It is what ties the dropped jewel to its stack, so the
        // window can tell how many of that stack are already placed.
        drag.extra[2] = serial;
        UIManager::Get()->StartDrag(&drag);
        ASSERT_TRUE(Run("JewelSlotDrop(Frame, Frame)").empty());
        UIManager::Get()->EndDrag();
    }
    // Null when the layout has no such slot. Serials uses the result unchecked, so it needs the
    // full layout.
    UIItem* Slot(int i) { return dynamic_cast<UIItem*>(frame->FindControl("UIItem", std::to_string(i).c_str())); }
    std::vector<int32_t> Serials()
    {
        std::vector<int32_t> out;
        // An itemType of 96 marks an empty slot, which is written as 0; the tests therefore give
        // their jewels serials other than 0.
        for (int i = 0; i < 5; ++i)
            out.push_back(Slot(i)->GetItemData()->itemType == 96 ? 0 : Slot(i)->GetItemData()->serial);
        return out;
    }
    UIButton* Button() { return dynamic_cast<UIButton*>(frame->FindControl("UIImageButton", "Compose_Btn")); }
    UIWindow* Focus() { return frame->FindControl("UIXmlAniIcon", "Focus"); }
    std::string Advice()
    {
        auto* text = dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(
            frame->FindControl("UIStaticTextMultilineNoScrollOptional", "Advice_Box"));
        // Sets a missing box apart from an empty one, which gives an empty string.
        if (!text)
            return "?";
        // The box wraps the text: its pieces joined without the spaces.
        std::string joined;
        // Where the lines break depends on the measured font, so the pieces are joined without
        // spaces: "put five jewels in" becomes "putfivejewelsin" however it was wrapped.
        for (const SFlexLine& line : text->GetRichText().GetLines())
            for (const SFlexPiece& piece : line.pieces)
                for (char ch : piece.text)
                    if (ch != ' ')
                        joined += ch;
        return joined;
    }
};

TEST_F(LuaGlueJewelTest, AStackFillsAsManySlotsAsItHoldsJewels)
{
    EXPECT_EQ(Advice(), "putfivejewelsin");
    EXPECT_FALSE(Button()->IsEnabled());
    AddJewel(950, 7, 3);
    // The slots after each of four drops of a stack of 3. The fourth changes nothing, although two
    // slots are free, because all three jewels are already placed.
    const std::vector<std::vector<int32_t>> after = {
        {7, 0, 0, 0, 0}, {7, 7, 0, 0, 0}, {7, 7, 7, 0, 0}, {7, 7, 7, 0, 0}};
    for (size_t drop = 0; drop < after.size(); ++drop)
    {
        Drop(7);
        EXPECT_EQ(Serials(), after[drop]) << "drop " << drop;
    }
    // Each placed jewel shows count 0; the highlight frames the last one placed.
    EXPECT_EQ(Slot(2)->GetItemData()->count, 0);
    EXPECT_EQ(Slot(2)->GetItemData()->typeId, 950);
    EXPECT_TRUE(Focus()->IsShowed());
    // The highlight sits 4 pixels up and to the left of its slot: for slot 2 at (100, 50) that is
    // (96, 46).
    EXPECT_EQ(Focus()->GetX(), Slot(2)->GetX() - 4);
    EXPECT_EQ(Focus()->GetY(), Slot(2)->GetY() - 4);
    // Three jewels of five are not enough to compose.
    EXPECT_FALSE(Button()->IsEnabled());
}

TEST_F(LuaGlueJewelTest, AFullWindowReplacesItsSlotsInTurnAndStaysComposable)
{
    // Twenty jewels are more than the slots can hold, so the stack never runs short and each drop
    // counts.
    AddJewel(950, 7, 20);
    for (int i = 0; i < 5; ++i)
        Drop(7);
    EXPECT_TRUE(Button()->IsEnabled());
    EXPECT_TRUE(LuaGlue::JewelComposeEnabled());
    AddJewel(951, 8, 20);
    // The turn starts at slot 0 once the window is full and goes back to 0 after slot 4.
    const int32_t expectedSlots[] = {0, 1, 2, 3, 4, 0, 1};
    for (int32_t slot : expectedSlots)
    {
        // Read before the drop, since the drop moves the turn on to the next slot.
        EXPECT_EQ(LuaGlue::JewelReplaceSlot(), slot);
        Drop(8);
        EXPECT_EQ(Slot(slot)->GetItemData()->serial, 8) << slot;
        EXPECT_EQ(Focus()->GetX(), Slot(slot)->GetX() - 4);
        EXPECT_TRUE(Button()->IsEnabled());
    }
    // A stack of one already in every slot it can fill changes nothing.
    AddJewel(950, 9, 1);
    // This first drop does place the single jewel, in slot 2, whose turn it is. The second finds
    // the whole stack in use, so the serials stay the same.
    Drop(9);
    const std::vector<int32_t> before = Serials();
    Drop(9);
    EXPECT_EQ(Serials(), before);
}

TEST_F(LuaGlueJewelTest, DropsThatAreNoInventoryJewelsAreIgnored)
{
    AddJewel(950, 7, 3);
    AddItem(111, 5);
    Drop(5);     // a sword
    Drop(7, 13); // a jewel from the bank
    EXPECT_EQ(Serials(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    // An empty offer changes nothing either.
    m_info->SetJewelItem(nullptr);
    EXPECT_TRUE(Run("SetJewelSlotFromInventory(Frame)").empty());
    EXPECT_EQ(Serials(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(LuaGlueJewelTest, EmptyingASlotDisablesComposingAndShowsTheAdviceAgain)
{
    AddJewel(950, 7, 5);
    for (int i = 0; i < 5; ++i)
        Drop(7);
    EXPECT_TRUE(Button()->IsEnabled());
    // Gives the two slots names in Lua, so the right click can be passed a slot as its second
    // argument.
    BindObject("Last", Slot(4));
    BindObject("First", Slot(0));
    // The advice is blanked by hand first, so that finding it again below proves the right click
    // wrote it.
    dynamic_cast<UIStaticTextMultilineNoScrollOptional*>(
        frame->FindControl("UIStaticTextMultilineNoScrollOptional", "Advice_Box"))
        ->SetText("");
    // The highlight stays unless its own slot is emptied.
    EXPECT_TRUE(Run("JewelSlotRclick(Frame, First)").empty());
    EXPECT_TRUE(Focus()->IsShowed());
    EXPECT_EQ(Slot(0)->GetItemData()->itemType, 96);
    EXPECT_EQ(Slot(0)->GetItemData()->typeId, -1);
    EXPECT_FALSE(Button()->IsEnabled());
    EXPECT_FALSE(LuaGlue::JewelComposeEnabled());
    EXPECT_EQ(Advice(), "putfivejewelsin");
    EXPECT_TRUE(Run("JewelSlotRclick(Frame, Last)").empty());
    EXPECT_FALSE(Focus()->IsShowed());
    // Refilled, the first empty slot takes the next jewel.
    Drop(7);
    // Slots 0 and 4 were both empty and the jewel went to the lower one. Two jewels of the stack
    // of 5 were free again after the slots were emptied.
    EXPECT_EQ(Serials(), (std::vector<int32_t>{7, 7, 7, 7, 0}));
    // The frame is passed where a slot is expected; it is no item control, and the call returns
    // exactly one entry instead of none.
    EXPECT_EQ(Run("JewelSlotRclick(Frame, Frame)").size(), 1u);
}

TEST_F(LuaGlueJewelTest, ComposingNeedsFiveJewelsAndClosingCancels)
{
    AddJewel(950, 7, 4);
    AddJewel(951, 8, 1);
    for (int i = 0; i < 4; ++i)
        Drop(7);
    // With four slots filled the start sends nothing, even when it is called directly rather than
    // through the disabled button.
    EXPECT_TRUE(Run("jewelComposition_StartJewelComposition(Frame)").empty());
    EXPECT_TRUE(TakePackets().empty());
    Drop(8);
    EXPECT_TRUE(Run("jewelComposition_StartJewelComposition(Frame)").empty());
    // After the composition item's serial 40 come the five slots in order. A stack's serial is
    // repeated for each jewel taken from it: 7 four times, then 8 once.
    EXPECT_EQ(TakePackets(), (std::vector<std::vector<uint8_t>>{
                                 PacketWriter(631).I32(40).I32(7).I32(7).I32(7).I32(7).I32(8).Finish()}));
    // Closing sends packet 630, which has no body, and then closes the window.
    EXPECT_TRUE(Run("jewelComposition_JewelBoxClose()").empty());
    EXPECT_EQ(TakePackets(), (std::vector<std::vector<uint8_t>>{PacketWriter(630).Finish()}));
    EXPECT_TRUE(UiCalled("CloseWindow", UIID_JEWEL_COMPOSITION));
}

TEST_F(LuaGlueJewelTest, MissingControlsAreReportedByTheirPointers)
{
    struct SCase
    {
        const char* without;
        const char* call;
        const char* expression;
    };
    const SCase cases[] = {
        {"Advice_Box", "InitJewelComposition(Frame)", "pTextControl"},
        {"Compose_Btn", "InitJewelComposition(Frame)", "pButton"},
        {"3", "jewelComposition_StartJewelComposition(Frame)", "pItem"},
    };
    for (const SCase& c : cases)
    {
        LoadFrame(JewelTestLayout(c.without));
        // Drops reports from loading the reduced layout, so that those read below come from the
        // call.
        TakeReports();
        Run(c.call);
        const std::vector<std::string> reports = TakeReports();
        EXPECT_NE(std::find(reports.begin(), reports.end(), c.expression), reports.end()) << c.without;
    }
    // A window of three slots walks only those: full after three, replacing in three.
    LoadFrame(JewelTestLayout("3"));
    // Without slot 3 the walk ends at the gap, so slot 4 is not used although the layout still has
    // it.
    EXPECT_TRUE(Run("InitJewelComposition(Frame)").empty());
    // Nine jewels are more than three slots take, so each drop below is accepted and moves the
    // turn on. A stack of 3 would be used up once the window is full.
    AddJewel(950, 7, 9);
    for (int i = 0; i < 3; ++i)
        Drop(7);
    EXPECT_TRUE(Button()->IsEnabled());
    // The turn goes by the slots found, so it returns to 0 after slot 2.
    for (int32_t slot : {0, 1, 2, 0})
    {
        EXPECT_EQ(LuaGlue::JewelReplaceSlot(), slot);
        Drop(7);
    }
}
