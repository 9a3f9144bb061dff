// The item list box: slots to a row beside the scroll bar, the scroll range, scrolling by rows,
// names by the count at adding, counts set both ways, broken layouts (divisors of 0, huge counts,
// missing templates) and its layout round trip.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIItem.h"
#include "client/ui/UIItemListBox.h"
#include "client/ui/core/UIScrollbar.h"
#include "platform/os/Log.h"

#include <climits>

namespace
{
// Puts the attributes and templates into the XML as they stand, so a case can leave them out or
// give bad values. The box is fixed at 200 by 68, and the expected numbers in the tests rest on
// that size.
std::string ItemListBoxXml(const std::string& ownAttributes, const std::string& templates)
{
    return "<Object class=\"UIItemListBox\" name=\"ItemList\" x=\"0\" y=\"0\" width=\"200\" height=\"68\">"
           "<UIItemListBox " +
           ownAttributes + ">" + templates + "</UIItemListBox></Object>";
}
const std::string kItemListSlotTemplate =
    "<Object class=\"UIItem\" name=\"t\" x=\"0\" y=\"0\" width=\"34\" height=\"34\"><UIItem/></Object>";
// The log handler is a lambda without captures, so it reaches its lines through this static list.
// The list outlives each case and must be cleared before the next one.
std::vector<std::string>& ItemListBoxLog()
{
    static std::vector<std::string> log;
    return log;
}
} // namespace

// Boxes are created as children of the fixture's host, which deletes a child when it is removed.
class UIItemListBoxTest : public UiGameControlsFixture
{
protected:
    // Gives null both when the text has no root element and when the created control is of another
    // class, so callers assert on the result before using it.
    UIItemListBox* Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return doc.RootElement() ? dynamic_cast<UIItemListBox*>(CreateControlFromXml(host, doc.RootElement()))
                                 : nullptr;
    }
    // With a 14 wide scroll bar, 186 is left for slots: 186 / 34 gives 5 to a row, and 68 / 34
    // gives 2 visible rows.
    UIItemListBox* SlotBox()
    {
        return Load(ItemListBoxXml("lineheight=\"34\" itemwidth=\"34\"", kItemListSlotTemplate));
    }
    // The index must name an existing slot, as the control is used without a check. A slot
    // scrolled out of view still exists and is reported as hidden.
    static std::string Place(UIItemListBox* box, int i)
    {
        UIControl* item = box->GetItemControl(i);
        if (!item->IsShowed())
            return "hidden";
        return std::to_string(item->GetX()) + "," + std::to_string(item->GetY());
    }
};

TEST_F(UIItemListBoxTest, SlotsFillRowsBesideTheScrollBarAndScrollByRows)
{
    UIItemListBox* box = SlotBox();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetScrollbar()->GetWidth(), 14);
    for (int i = 0; i < 8; ++i)
        box->AddItem("sort");
    EXPECT_EQ(box->GetScrollbar()->GetTotal(), 2) << "7 * 34 / (5 * 34) + 1";
    // Places are read only after a PreDraw that follows the adding or scrolling, so the slots are
    // seen as they would be drawn.
    box->PreDraw();
    const std::vector<std::string> rows = {"0,0", "34,0", "68,0", "102,0", "136,0", "0,34", "34,34", "68,34"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Place(box, i), rows[static_cast<size_t>(i)]) << i;
    // Fifteen slots make three full rows of five, one more than the box can show.
    for (int i = 0; i < 7; ++i)
        box->AddItem("sort");
    // The value 2 puts the third row on top: 2 * 5 = 10 slots lie above it, so slot 10 moves to
    // 0,0 and slot 14 to 4 * 34 = 136.
    box->SendUIMessage(box->GetScrollbar(), 25, 2, 0);
    box->PreDraw();
    struct Case
    {
        int index;
        const char* place;
    };
    const Case scrolled[] = {{0, "hidden"}, {9, "hidden"}, {10, "0,0"}, {14, "136,0"}};
    for (const Case& c : scrolled)
        EXPECT_EQ(Place(box, c.index), c.place) << c.index;
    EXPECT_EQ(box->GetItemCount(), 15) << "scrolling destroys nothing";
    // The result is the distance really moved, not the new place. From 2, a move of -5 stops at 0
    // and gives -2; from 0, a move of 100 stops at 15 - 2 = 13.
    EXPECT_EQ(box->ScrollBy(-5), -2);
    EXPECT_EQ(box->ScrollBy(100), 13) << "held to count - visible rows";
}

TEST_F(UIItemListBoxTest, TheScrollRangeCountsColumnsOverTheWholeWidth)
{
    // One visible row, so the bar shows the total itself (it never holds less than its page).
    struct Case
    {
        const char* width;
        int count;
        int total;
    };
    // The columns come from the full 200, without taking off the scroll bar: a width of 100 gives
    // 2 columns, where 186 would give 1. So 3 slots of 100 need 2 * 100 / 200 + 1 = 2 rows, and 3
    // slots of 150 need 2 * 150 / 150 + 1 = 3. An empty list still shows 1.
    const Case cases[] = {
        {"itemwidth=\"34\"", 8, 2}, {"itemwidth=\"150\"", 3, 3}, {"itemwidth=\"100\"", 3, 2},
        {"itemwidth=\"34\"", 0, 1}, {"itemwidth=\"150\"", 0, 1}, {"itemwidth=\"100\"", 1, 1},
    };
    for (const Case& c : cases)
    {
        // A line height of 68 equals the height of the box, which leaves one visible row.
        UIItemListBox* box = Load(ItemListBoxXml(std::string("lineheight=\"68\" ") + c.width, ""));
        ASSERT_NE(box, nullptr);
        box->SetItemCount(c.count, "x");
        box->UpdateScroll();
        EXPECT_EQ(box->GetScrollbar()->GetTotal(), c.total) << c.width << " x" << c.count;
        host->RemoveChild(box);
    }
}

TEST_F(UIItemListBoxTest, CountsAndNamesFollowTheListAtTheTimeOfAdding)
{
    UIItemListBox* box = SlotBox();
    ASSERT_NE(box, nullptr);
    box->SetItemCount(5, "bag");
    // Asking for fewer slots drops them from the end, so the first three keep their names.
    box->SetItemCount(3, "bag");
    EXPECT_EQ(box->GetItemCount(), 3);
    EXPECT_STREQ(box->GetItemName(2), "bag2");
    box->ClearItem();
    box->SetItemCount(1, "a");
    // Growing from 1 to 3 adds two slots and leaves the first alone, which is why it keeps the
    // name a0.
    box->SetItemCount(3, "b");
    EXPECT_EQ((std::vector<std::string>{box->GetItemName(0), box->GetItemName(1), box->GetItemName(2)}),
              (std::vector<std::string>{"a0", "b1", "b2"}));
    // Taking out b1 leaves a0 and b2, so the next slot is numbered 2 although b2 already has that
    // number. Names are therefore not unique after a removal, and slots should be found by index.
    box->RemoveItem(1);
    box->AddItem("sort");
    EXPECT_STREQ(box->GetItemName(2), "sort2");
    // Indexes past the end or below 0 remove nothing, and the getters answer them with an empty
    // name or null.
    box->RemoveItem(7);
    box->RemoveItem(-1);
    EXPECT_EQ(box->GetItemCount(), 3);
    EXPECT_STREQ(box->GetItemName(3), "");
    EXPECT_EQ(box->GetItem(3), nullptr);
}

TEST_F(UIItemListBoxTest, RecordsReachTheirSlotsWithTheUsableFlag)
{
    UIItemListBox* box = SlotBox();
    ASSERT_NE(box, nullptr);
    SItemData item;
    item.itemType = 50;
    item.count = 4;
    item.usable = 0;
    box->AddItem(&item, "sort");
    auto* slot = dynamic_cast<UIItem*>(box->GetItemControl(0));
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsEnable());
    EXPECT_EQ(box->GetItem(0)->count, 4);
    item.count = 9;
    box->SetItem(0, &item);
    // The box holds one slot, so index 5 is out of range and must neither add a slot nor disturb
    // the first.
    box->SetItem(5, &item);
    EXPECT_EQ(box->GetItem(0)->count, 9);
    EXPECT_TRUE(slot->IsNotSaved());
}

TEST_F(UIItemListBoxTest, BrokenLayoutsLoadAndLayOutWithoutFaulting)
{
    struct Case
    {
        const char* what;
        std::string own;
        std::string templates;
        int lineHeight;
        int itemWidth;
        bool reported;
    };
    // Divisors below 1, whether missing, zero or negative, are raised to 1 and reported. The
    // largest int is kept as given, and there twelve slots side by side pass the range of an int,
    // which puts the row and scroll sums at their limit.
    const Case cases[] = {
        {"defaults of 0", "", "", 1, 1, true},
        {"zero divisors", "lineheight=\"0\" itemwidth=\"0\"", kItemListSlotTemplate, 1, 1, true},
        {"negative divisors", "lineheight=\"-5\" itemwidth=\"-34\"", "", 1, 1, true},
        {"huge divisors", "lineheight=\"2147483647\" itemwidth=\"2147483647\"", "", INT_MAX, INT_MAX, false},
        {"slots wider than the box", "lineheight=\"34\" itemwidth=\"34\"",
         "<Object class=\"UIItem\" name=\"w\" x=\"0\" y=\"0\" width=\"500\" height=\"34\"><UIItem/></Object>", 34, 34,
         false},
        {"a template of an unknown class", "lineheight=\"34\" itemwidth=\"34\"",
         "<Object class=\"UIItem\" name=\"w\" x=\"0\" y=\"0\" width=\"0\" height=\"0\"/>", 34, 34, false},
        {"a scroll-bar template of no width", "lineheight=\"34\" itemwidth=\"34\"",
         "<Object class=\"UIScrollbar\" name=\"s\" x=\"0\" y=\"0\" width=\"0\" height=\"0\"/>", 34, 34, false},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string>& log = ItemListBoxLog();
        log.clear();
        OsSetLogCapture([](OsLogLevel, const char* line) { ItemListBoxLog().push_back(line); });
        UIItemListBox* box = Load(ItemListBoxXml(c.own, c.templates));
        // The capture covers the loading alone and ends before the assert, so a failed case cannot
        // leave the handler in place for later tests.
        OsSetLogCapture(nullptr);
        ASSERT_NE(box, nullptr) << c.what;
        EXPECT_EQ(box->GetLineHeight(), c.lineHeight) << c.what;
        EXPECT_EQ(box->GetItemWidth(), c.itemWidth) << c.what;
        bool reported = false;
        // Any one matching line is enough, and later lines do not undo the find.
        for (const std::string& line : log)
            reported = reported || line.find("raised to 1") != std::string::npos;
        EXPECT_EQ(reported, c.reported) << c.what;
        // These calls divide by the line height and slot width or scroll far past the end. The
        // steps pass if nothing faults and the count stays at 12, so no places are checked here.
        box->SetItemCount(12, "x");
        box->ScrollBy(3);
        box->SendUIMessage(nullptr, 25, INT_MAX, 0);
        box->PreDraw();
        box->OnResized();
        box->PreDraw();
        EXPECT_EQ(box->GetItemCount(), 12) << c.what;
        host->RemoveChild(box);
    }
}

TEST_F(UIItemListBoxTest, HugeCountsAreHeldAndABoxBuiltInCodeHasNoDivisors)
{
    UIItemListBox* box = SlotBox();
    ASSERT_NE(box, nullptr);
    // A count above the limit is cut to MAX_ITEMS instead of refused. The box is then full, so
    // adding one more gives null, and a negative count empties it.
    box->SetItemCount(INT_MAX, "x");
    EXPECT_EQ(box->GetItemCount(), UIItemListBox::MAX_ITEMS);
    EXPECT_EQ(box->AddItem("more"), nullptr);
    box->SetItemCount(-3, "x");
    EXPECT_EQ(box->GetItemCount(), 0);

    // No layout is read here, so the raising of divisors to 1 does not take place. The box has 0
    // visible rows, and UpdateScroll and PreDraw must get by without dividing by them.
    auto* coded = new UIItemListBox;
    coded->Create(0, 0, 100, 100, host);
    EXPECT_EQ(coded->GetVisibleRows(), 0);
    coded->SetItemCount(4, "c");
    coded->UpdateScroll();
    coded->PreDraw();
    EXPECT_FALSE(coded->GetItemControl(0)->IsShowed()) << "no rows to show";
}

TEST_F(UIItemListBoxTest, ASavedBoxHoldsItsTemplatesAndNoSlots)
{
    UIItemListBox* box = Load(ItemListBoxXml("lineheight=\"34\" itemwidth=\"34\" itemoffsetx=\"2\" adddummylist=\"6\"",
                                             kItemListSlotTemplate));
    ASSERT_NE(box, nullptr);
    box->SetItemCount(3, "sort");
    // Comparing the two saved texts shows that nothing is lost or added by a reload. The layout
    // above gave no scroll bar, yet the saved text must hold the one the box made for itself.
    const auto [first, second] = SaveReloadIn(host, box);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("adddummylist=\"6\""), std::string::npos) << first;
    EXPECT_EQ(first.find("sort0"), std::string::npos) << "no slots saved: " << first;
    EXPECT_NE(first.find("class=\"UIScrollbar\""), std::string::npos) << first;
}
