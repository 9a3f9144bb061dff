/*
 * Builds list boxes in a test frame and checks how rows, scrollbar, wheel, keys and clicks act on
 * two separate things: the first visible row and the current item. A subclass records the
 * selection event, so the tests can tell a selection that runs it from one that does not. The
 * fixture fills the list and empties the log, then reads shown and selected rows back from the
 * items themselves. The last test loads lists from layout text, saves them again and compares the
 * results.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIListBox.h"
#include "client/ui/core/UIListBoxItem.h"
#include "client/ui/core/UIScrollbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class LoggedListBox : public UIListBox
{
public:
    // The index is read while the event runs, so the log also shows that the list had already
    // moved its current item by then.
    int OnItemSelected() override
    {
        UiWindowLog().push_back("OnItemSelected " + std::to_string(GetCurItem()));
        return 0;
    }
};
} // namespace

class UIListBoxTest : public UiWidgetFixture
{
protected:
    // At the default height of 100 the list shows five rows of 20 pixels; the scrolling tests
    // below count on that.
    LoggedListBox* MakeList(int items, int height = 100)
    {
        auto* list = new LoggedListBox;
        list->SetName("list");
        list->Create(10, 10, 200, height, frame);
        for (int i = 0; i < items; ++i)
            list->AddItem(("item " + std::to_string(i)).c_str());
        // Discards whatever building the list logged, so a test sees only its own events.
        TakeLog();
        return list;
    }
    // Indices of the shown items, after the list laid out its rows.
    static std::vector<int> Shown(UIListBox* list)
    {
        // PreDraw places and hides the rows. Without it the visibility read below would be that of
        // the layout before the last scroll.
        list->PreDraw();
        std::vector<int> shown;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItem(i)->IsShowed())
                shown.push_back(i);
        return shown;
    }
    // Reads the mark on each item instead of asking the list for its current one, so an old item
    // left marked shows up as a second index.
    static std::vector<int> Selected(UIListBox* list)
    {
        std::vector<int> out;
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItem(i)->IsSelected())
                out.push_back(i);
        return out;
    }
};

TEST_F(UIListBoxTest, RowsScrollbarAndWheelFollowTheItems)
{
    LoggedListBox* list = MakeList(8);
    EXPECT_EQ(list->GetVisibleRows(), 5);
    UIScrollbar* bar = list->GetScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPage(), 5);
    EXPECT_EQ(bar->GetTotal(), 8);
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->GetItem(2)->GetY(), 40);

    // A positive delta moves towards the end. With 8 items and 5 rows the last possible first row
    // is 3, which this one notch reaches.
    list->OnMouseWheel(0, 0, 120);
    EXPECT_EQ(list->GetFirstVisible(), 3);
    EXPECT_EQ(bar->GetPosition(), 3);
    EXPECT_EQ(Shown(list), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(list->GetItem(3)->GetY(), 0);
    EXPECT_EQ(list->GetCurItem(), 0); // scrolling only
    list->OnMouseWheel(0, 0, -120);
    EXPECT_EQ(list->GetFirstVisible(), 0);

    // The bar's own messages move the rows.
    bar->ScrollBy(2);
    EXPECT_EQ(list->GetFirstVisible(), 2);

    // An item passes the wheel on.
    list->GetItem(2)->OnMouseWheel(1, 1, 120);
    EXPECT_EQ(list->GetFirstVisible(), 3);
}

TEST_F(UIListBoxTest, AFewItemsMoveTheSelectionWithTheWheel)
{
    // Three items fit in the five rows, so there is nothing to scroll and the wheel steps the
    // selection instead, stopping at items 0 and 2.
    LoggedListBox* list = MakeList(3);
    struct Step
    {
        int delta;
        int current;
    };
    for (const Step& s : {Step{120, 1}, Step{120, 2}, Step{120, 2}, Step{-120, 1}, Step{-120, 0}, Step{-120, 0}})
    {
        list->OnMouseWheel(0, 0, s.delta);
        EXPECT_EQ(list->GetCurItem(), s.current) << s.delta;
        EXPECT_EQ(Selected(list), (std::vector<int>{s.current}));
        EXPECT_EQ(list->GetFirstVisible(), 0);
    }
    EXPECT_TRUE(TakeLog().empty()); // no event for wheel selections
}

TEST_F(UIListBoxTest, SelectionKeysScrollTheTargetIntoView)
{
    LoggedListBox* list = MakeList(12);
    // Message 17 moves the selection down and 15 moves it up. Four steps reach item 4, the last of
    // the rows 0 to 4, without scrolling.
    for (int i = 0; i < 4; ++i)
        list->SendUIMessage(nullptr, 17, 0, 0);
    EXPECT_EQ(list->GetFirstVisible(), 0);
    list->SendUIMessage(nullptr, 17, 0, 0); // from the bottom row: the new one is the bottom row
    EXPECT_EQ(list->GetCurItem(), 5);
    // Item 5 becomes the bottom row, so the first row is 5 - 4 = 1.
    EXPECT_EQ(list->GetFirstVisible(), 1);
    EXPECT_EQ(list->GetScrollbar()->GetPosition(), 1);
    for (int i = 0; i < 4; ++i)
        list->SendUIMessage(nullptr, 15, 0, 0);
    EXPECT_EQ(list->GetCurItem(), 1);
    // Going up from 5 to 1 stays within the shown rows 1 to 5, so the list does not scroll.
    EXPECT_EQ(list->GetFirstVisible(), 1);
    list->SendUIMessage(nullptr, 15, 0, 0); // from the top row: the new one is the top row
    EXPECT_EQ(list->GetCurItem(), 0);
    EXPECT_EQ(list->GetFirstVisible(), 0);
    list->SendUIMessage(nullptr, 15, 0, 0);
    EXPECT_EQ(list->GetCurItem(), 0);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UIListBoxTest, CurrentItemThroughAddClearRemoveAndDeselect)
{
    LoggedListBox* list = MakeList(0);
    EXPECT_EQ(list->GetCurItem(), -1);
    list->AddItem("a");
    // The first item added to an empty list becomes current by itself; those added after it leave
    // the selection alone.
    EXPECT_EQ(list->GetCurItem(), 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    list->AddItem("b");
    list->AddItem("c");
    EXPECT_EQ(list->GetCurItem(), 0);

    // After Deselect the item added next is the current one, and the only one drawn selected.
    list->Deselect();
    EXPECT_EQ(list->GetCurItem(), -1);
    list->AddItem("d");
    EXPECT_EQ(list->GetCurItem(), 3);
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));

    struct Step
    {
        int remove;
        int current;
        std::vector<std::string> texts;
    };
    // Removing "b" in front of the current "d" shifts the current index from 3 to 2, so it stays
    // on the same item. Removing "d" itself leaves no current item. Indices 7 and -1 change
    // nothing.
    const Step steps[] = {{1, 2, {"a", "c", "d"}}, {2, -1, {"a", "c"}}, {7, -1, {"a", "c"}}, {-1, -1, {"a", "c"}}};
    for (const Step& s : steps)
    {
        list->RemoveItem(s.remove);
        EXPECT_EQ(list->GetCurItem(), s.current) << s.remove;
        std::vector<std::string> texts;
        for (int i = 0; i < list->GetItemCount(); ++i)
        {
            texts.push_back(list->GetItemText(i));
            // The index stored in each item has to be renumbered after a removal to match its
            // place in the list.
            EXPECT_EQ(list->GetItem(i)->m_itemIndex, i);
        }
        EXPECT_EQ(texts, s.texts);
    }
    EXPECT_STREQ(list->GetItemText(9), "");
    EXPECT_EQ(list->GetItem(9), nullptr);
    // Four calls have used an index out of range by now, two removals and two lookups, and
    // together they leave one report.
    EXPECT_EQ(reports.size(), 1u);

    list->SetCurSel(1);
    EXPECT_EQ(Selected(list), (std::vector<int>{1}));
    list->ClearItem();
    EXPECT_EQ(list->GetCurItem(), -1);
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(UIListBoxTest, ClearedAfterScrollingTheNewItemsWaitForTheWheel)
{
    LoggedListBox* list = MakeList(20);
    list->ScrollRows(10);
    EXPECT_EQ(list->GetFirstVisible(), 10);
    list->ClearItem();
    for (int i = 0; i < 4; ++i)
        list->AddItem("x");
    // Clearing keeps the first visible row at 10, so the new items 0 to 3 all lie above the shown
    // part.
    EXPECT_TRUE(Shown(list).empty());
    list->OnMouseWheel(0, 0, -120);
    // The wheel brings the list straight back to 0, because four items fit in the five rows.
    EXPECT_EQ(list->GetFirstVisible(), 0);
    EXPECT_EQ(Shown(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(UIListBoxTest, ItemClicksSelectAndRunTheEventReleasedOutsideNothing)
{
    LoggedListBox* list = MakeList(4);
    UIListBoxItem* item = list->GetItem(2);
    struct Case
    {
        bool right;
        int releaseX;
        std::vector<std::string> log;
        int current;
    };
    // The rows share one list and run in order. The release at x 300 is outside the item, so item
    // 0 stays current, which holds only while that row comes first. The right click meets an item
    // that is already current and still runs the event.
    const Case cases[] = {
        {false, 300, {}, 0},
        {false, 5, {"OnItemSelected 2"}, 2},
        {true, 5, {"OnItemSelected 2"}, 2},
    };
    for (const Case& c : cases)
    {
        if (c.right)
        {
            item->OnRButtonDown(5, 5);
            item->OnRButtonUp(c.releaseX, 5);
        }
        else
        {
            item->OnLButtonDown(5, 5);
            item->OnLButtonUp(c.releaseX, 5);
        }
        EXPECT_EQ(TakeLog(), c.log);
        EXPECT_EQ(list->GetCurItem(), c.current);
        EXPECT_EQ(Selected(list), (std::vector<int>{c.current}));
    }
    // The message runs the event for the current item, without a click.
    list->SendUIMessage(nullptr, UIMSG_LIST_ITEM_SELECTED, 0, 0);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnItemSelected 2"}));

    // Drawing by state.
    item->SetName("it");
    // The three colours show the precedence: plain, then hover, then selected. The mouse is still
    // over the item when it is selected again, so selected wins over hover.
    item->SetSelect(false);
    EXPECT_EQ(Paint(item), (std::vector<std::string>{"it: fill FF888888", "it: text 2,2 item 2"}));
    item->OnMouseMove(1, 1);
    EXPECT_EQ(Paint(item), (std::vector<std::string>{"it: fill FF8888FF", "it: text 2,2 item 2"}));
    item->SetSelect(true);
    EXPECT_EQ(Paint(item), (std::vector<std::string>{"it: fill FFFF8888", "it: text 2,2 item 2"}));
}

TEST_F(UIListBoxTest, LayoutDummiesTemplateAndSaveKeepWhatWasLoaded)
{
    const char* kList = R"(<Object class="UIListBox" name="l" x="0" y="0" width="150" height="90">
        <UIListBox lineheight="18" itemwidth="130" itemoffsetx="4" numDummy="3">
          <UIWallpaper wallpaperfilename="lb.bmp" x="0" y="0" tile="1" usecolorkey="1" colorkey="255 255 0 255" />
          <Object class="UIListBoxItem" name="row" x="4" y="0" width="130" height="18">
            <UIListBoxItem text="" bgcolor="1 2 3" selectcolor="4 5 6" mousehovercolor="7 8 9" textoffset="3 1">
              <Font fontheight="11" />
              <SelectWallpaper wallpaperfilename="sel.bmp" x="0" y="0" tile="0" usecolorkey="1" colorkey="255 255 0 255" />
            </UIListBoxItem></Object>
          <Object class="UIScrollbar" name="bar" x="136" y="0" width="14" height="90"><UIScrollbar hide="1" /></Object>
        </UIListBox></Object>)";
    auto* list = FromXml<UIListBox>(kList);
    ASSERT_NE(list, nullptr);
    // Height 90 with lines of 18 gives five rows, though only the three dummy items exist to fill
    // them.
    EXPECT_EQ(list->GetVisibleRows(), 5);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_STREQ(list->GetItemText(2), "listbox item 2");
    EXPECT_EQ(list->GetItem(1)->GetWidth(), 130);
    // The font height comes from the row template, which each dummy item is built from.
    EXPECT_EQ(list->GetItemFont(1).m_height, 11);
    EXPECT_EQ(list->GetScrollbar()->GetX(), 136);
    // The pair holds the text of the first save and that of a save after reloading it; equal texts
    // mean nothing is lost on the way.
    const auto [first, second] = SaveReload(list);
    EXPECT_EQ(first, second);
    for (const char* piece : {"lineheight=\"18\"", "itemwidth=\"130\"", "itemoffsetx=\"4\"", "numDummy=\"3\"",
                              "wallpaperfilename=\"lb.bmp\"", "selectcolor=\"4 5 6\"", "textoffset=\"3 1\"",
                              "wallpaperfilename=\"sel.bmp\"", "name=\"bar\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
    // The items are not written, only the template.
    EXPECT_EQ(first.find("listbox item"), std::string::npos);

    // Never set, the count saves as 0; a hostile count is capped.
    auto* plain = FromXml<UIListBox>(R"(<Object class="UIListBox" name="p" x="0" y="0" width="50" height="50" />)");
    EXPECT_NE(SaveReload(plain).first.find("numDummy=\"0\""), std::string::npos);
    auto* huge = FromXml<UIListBox>(
        R"(<Object class="UIListBox" name="h" x="0" y="0" width="50" height="50"><UIListBox numDummy="100000000" lineheight="0" /></Object>)");
    ASSERT_NE(huge, nullptr);
    // The item count stops at the cap, so a layout cannot make the loader build a hundred million
    // controls.
    EXPECT_EQ(huge->GetItemCount(), kUILayoutMaxBuiltControls);
    // A line height of 0 acts as one pixel, giving 50 rows for a height of 50; used as it is, it
    // would be a division by zero.
    EXPECT_EQ(huge->GetVisibleRows(), 50);

    // A list cannot be its own row: the template of another class is left out.
    auto* nested = FromXml<UIListBox>(R"(<Object class="UIListBox" name="n" x="0" y="0" width="50" height="50">
        <UIListBox itemclassname="UIListBox" numDummy="3">
          <Object class="UIListBox" name="inner" x="0" y="0" width="50" height="20"><UIListBox numDummy="200" /></Object>
        </UIListBox></Object>)");
    ASSERT_NE(nested, nullptr);
    // The list still gets its three rows, but as plain items. Had the inner list been accepted as
    // template, each row would bring 200 dummies of its own, and deeper nesting would multiply
    // them further.
    ASSERT_EQ(nested->GetItemCount(), 3);
    EXPECT_STREQ(nested->GetItem(0)->GetClassName(), "UIListBoxItem");
    EXPECT_TRUE(nested->GetItem(0)->GetChildren().empty());
}
