// The one-level outline: groups by index, entries opening their group, titles closing it,
// one selected entry, the scroll range by lines, the test fill and the layout read back.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/UIIcon.h"
#include "client/ui/UIStaticToggleText.h"
#include "client/ui/UITreeView.h"
#include "client/ui/core/UIScrollbar.h"

#include <algorithm>
#include <string>
#include <vector>

// Builds a UITreeView from layout text and drives it through its public calls, user presses and
// scroll messages, then reads back groups, selection, positions and saved text. AddTree and
// AddItem fill groups found by index, SetExpanded changes how many lines a group takes, and
// PreDraw turns those line counts into the scroll range and the groups' places. The tests
// therefore call PreDraw before they read a position. MakeView stores its result in the shared
// view pointer, and the reports list is cleared where an earlier report could hide a missing one.
class UITreeViewTest : public UiWidgetFixture
{
protected:
    // 200 lines of room at 20 a line: 10 lines.
    UITreeView* MakeView(const std::string& own = "")
    {
        // The extra attributes land inside the inner UITreeView element, beside lineheight,
        // because the view reads its own settings there and not from the outer Object.
        const std::string xml =
            "<Object class=\"UITreeView\" name=\"view\" x=\"0\" y=\"0\" width=\"200\" height=\"200\">"
            "<UITreeView lineheight=\"20\" itemoffsetx=\"0\" " +
            own + "/></Object>";
        view = FromXml<UITreeView>(xml.c_str());
        return view;
    }
    // Matches a whole report, not a part of it, so a changed wording in the view fails the test.
    bool Reported(const char* text) const { return std::find(reports.begin(), reports.end(), text) != reports.end(); }

    UITreeView* view = nullptr;
};

TEST_F(UITreeViewTest, GroupsAreKeptByIndexAndFilledByEntries)
{
    ASSERT_TRUE(MakeView());
    EXPECT_STREQ(view->GetClassName(), "UITreeView");
    EXPECT_EQ(view->GetVisibleRows(), 10);
    view->AddTree(5, "five");
    // The second call with index 5 is reported and dropped: one group remains, and it keeps the
    // title "five" rather than "again".
    view->AddTree(5, "again");
    EXPECT_TRUE(Reported("have same index item"));
    ASSERT_EQ(view->GetTrees().size(), 1u);
    UITreeViewItem* five = view->FindTree(5);
    ASSERT_TRUE(five);
    EXPECT_STREQ(five->GetName(), "5");
    EXPECT_STREQ(five->GetTitle()->GetText(), "five");
    EXPECT_STREQ(five->GetClassName(), "UITreeViewItem");

    reports.clear();
    // Adding to an index without a group is reported but the entry is not lost. The view makes the
    // group itself and titles it with the index as text, here "7".
    view->AddItem(7, "lost");
    EXPECT_TRUE(Reported("no have tree"));
    UITreeViewItem* seven = view->FindTree(7);
    ASSERT_TRUE(seven);
    EXPECT_STREQ(seven->GetTitle()->GetText(), "7");
    ASSERT_EQ(seven->GetEntryCount(), 1);
    EXPECT_STREQ(seven->GetEntry(0)->GetText(), "lost");
    // Entries count from 0, so with one entry both 1 and -1 lie outside and give null.
    EXPECT_EQ(seven->GetEntry(1), nullptr);
    EXPECT_EQ(seven->GetEntry(-1), nullptr);

    // Entries open their group; the row count follows the open state.
    for (const char* text : {"a", "b", "c"})
        view->AddItem(5, text);
    struct SCase
    {
        bool open;
        // The title's line plus the entries shown: 1 + 3 = 4 when open, 1 when closed.
        int rows;
    };
    // Closing between two openings shows that the state can be reversed. The last case must leave
    // the group open, since the positions checked after the loop are those of an open group.
    for (const SCase& c : {SCase{true, 4}, SCase{false, 1}, SCase{true, 4}})
    {
        five->SetExpanded(c.open);
        EXPECT_EQ(five->GetRowCount(), c.rows);
        EXPECT_EQ(five->GetIcon()->GetToggle(), c.open);
        EXPECT_EQ(five->GetTitle()->IsSelected(), c.open);
        EXPECT_EQ(five->GetEntry(2)->IsShowed(), c.open);
    }
    EXPECT_STREQ(five->GetEntry(2)->GetName(), "2");
    // Entry 2 lies under the title and two entries, (1 + 2) * 20 = 60, and the four lines give the
    // height of 80.
    EXPECT_EQ(five->GetEntry(2)->GetY(), 60);
    EXPECT_EQ(five->GetHeight(), 80);
}

TEST_F(UITreeViewTest, EntriesSelectOneAtATimeAndATitleClearsTheSelection)
{
    ASSERT_TRUE(MakeView());
    for (const char* text : {"a", "b"})
    {
        view->AddItem(1, text);
        view->AddItem(2, text);
    }
    UITreeViewItem* one = view->FindTree(1);
    UITreeViewItem* two = view->FindTree(2);
    // Clicks as the user makes them: the press on a text.
    one->GetEntry(1)->OnLButtonDown(1, 1);
    EXPECT_EQ(view->GetSelectedItem(), one->GetEntry(1));
    EXPECT_TRUE(one->GetEntry(1)->IsSelected());
    // The selection belongs to the view and not to a group: a press in group 2 also clears the
    // entry selected in group 1.
    two->GetEntry(0)->OnLButtonDown(1, 1);
    EXPECT_EQ(view->GetSelectedItem(), two->GetEntry(0));
    EXPECT_FALSE(one->GetEntry(1)->IsSelected());
    ASSERT_FALSE(ConsoleLines().empty());
    // The line written for a press starts with the group's index and a space. The emptiness check
    // before it keeps back() from being called on an empty list.
    EXPECT_EQ(ConsoleLines().back().substr(0, 2), "2 ");

    // One press on a title does two things: it drops the view's selection and flips the group
    // between open and closed. The group was open from its entries, so this press closes it and
    // the next one opens it again.
    two->GetTitle()->OnLButtonDown(1, 1);
    EXPECT_EQ(view->GetSelectedItem(), nullptr);
    EXPECT_FALSE(two->GetEntry(0)->IsSelected());
    EXPECT_FALSE(two->IsExpanded());
    two->GetTitle()->OnLButtonDown(1, 1);
    EXPECT_TRUE(two->IsExpanded());

    reports.clear();
    view->SelectTreeItem(99, 0);
    EXPECT_TRUE(Reported("SelectTreeItem index error"));
    // Here the group exists but the entry does not. The title presses above already cleared the
    // selection, and the call must leave it null.
    view->SelectTreeItem(1, 50);
    EXPECT_EQ(view->GetSelectedItem(), nullptr);
}

TEST_F(UITreeViewTest, ScrollRangeCountsLinesAndLayoutPlacesTheGroups)
{
    ASSERT_TRUE(MakeView());
    // Groups of 4, 9 and 9 entries, all open: 5 + 10 + 10 = 25 lines.
    for (int i = 0; i < 4; ++i)
        view->AddItem(0, "x");
    for (int g = 1; g <= 2; ++g)
        for (int i = 0; i < 9; ++i)
            view->AddItem(g, "x");
    EXPECT_EQ(view->GetTotalRows(), 25);
    view->PreDraw();
    EXPECT_EQ(view->GetScrollbar()->GetPage(), 10);
    EXPECT_EQ(view->GetScrollbar()->GetTotal(), 25);
    // Group 0 takes 5 lines above it, 5 * 20 = 100.
    EXPECT_EQ(view->FindTree(1)->GetY(), 100);
    // The third argument is the new position in lines. It is stored as given, although the last
    // useful position is 25 - 10 = 15; only PreDraw brings it back into range.
    view->SendUIMessage(view->GetScrollbar(), 25, 20, 0);
    EXPECT_EQ(view->GetScrollPos(), 20);
    // The groups are placed before the position is bounded: the next layout uses 15.
    view->PreDraw();
    EXPECT_EQ(view->GetScrollPos(), 15);
    // Placed with the old position 20, 100 - 400 = -300. The next PreDraw uses 15 and gives 100 -
    // 300 = -200.
    EXPECT_EQ(view->FindTree(1)->GetY(), 100 - 20 * 20);
    view->PreDraw();
    EXPECT_EQ(view->FindTree(1)->GetY(), 100 - 15 * 20);
    // Closing groups leaves fewer lines than fit: the view goes back to the top.
    for (int g = 0; g <= 2; ++g)
        view->FindTree(g)->SetExpanded(false);
    // Three titles remain for 10 lines of room. As above, the first PreDraw corrects the position
    // and the second one places the groups by it, so group 2 ends at 2 * 20 = 40.
    view->PreDraw();
    EXPECT_EQ(view->GetScrollPos(), 0);
    view->PreDraw();
    EXPECT_EQ(view->FindTree(2)->GetY(), 40);
}

TEST_F(UITreeViewTest, BackgroundIsTheWallpaperOrTheGreyFill)
{
    ASSERT_TRUE(MakeView("bgColor=\"1 2 3\""));
    const std::vector<std::string> painted = Paint(view);
    ASSERT_FALSE(painted.empty());
    // The view has no wallpaper here. The bgColor given in the layout does not change the grey
    // that is painted first.
    EXPECT_EQ(painted.front(), "view: fill FF888888");
}

TEST_F(UITreeViewTest, TestFillAndItsCountReadBack)
{
    struct SCase
    {
        const char* attribute;
        int groups;
        int entriesEach;
        // Whether the saved text holds the attribute. A count of 0 that was given is still
        // written, which keeps it apart from a layout without one.
        bool written;
    };
    // The attribute sets the entries in each group, not the number of groups: any count above 0
    // used here makes three groups, so 100000 is cut to the limit per group.
    const SCase cases[] = {
        {"adddummylist=\"3\"", 3, 3, true},
        {"adddummylist=\"0\"", 0, 0, true},
        // A layout without the attribute is written without it, so it reads back empty.
        {"", 0, 0, false},
        // A huge count is bounded.
        {"adddummylist=\"100000\"", 3, kUILayoutMaxBuiltControls, true},
    };
    for (const SCase& c : cases)
    {
        ASSERT_TRUE(MakeView(c.attribute));
        ASSERT_EQ(static_cast<int>(view->GetTrees().size()), c.groups) << c.attribute;
        if (c.groups)
        {
            // The group indexes have gaps, so the group is looked up by its index 23 and not by
            // its place in the list.
            EXPECT_STREQ(view->FindTree(23)->GetTitle()->GetText(), "tree 23");
            EXPECT_EQ(view->FindTree(1)->GetEntryCount(), c.entriesEach);
            EXPECT_STREQ(view->FindTree(0)->GetEntry(2)->GetText(), "2");
        }
        auto [first, second] = SaveReload(view);
        EXPECT_EQ(first, second) << c.attribute;
        EXPECT_EQ(first.find("adddummylist") != std::string::npos, c.written) << first;
        auto* again = FromXml<UITreeView>(first.c_str());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->GetTrees().size(), view->GetTrees().size()) << c.attribute;
        // Both views leave the frame before the next case builds another one with the same name.
        frame->RemoveChild(again);
        frame->RemoveChild(view);
    }
}

TEST_F(UITreeViewTest, LayoutTemplatesShapeTheGroups)
{
    // The child objects are patterns: the view shapes each group like "group", and a group shapes
    // its icon, title and entries like "icon", "main" and "sub". The view shows 100 / 25 = 4
    // lines.
    const char* xml =
        "<Object class=\"UITreeView\" name=\"view\" width=\"300\" height=\"100\">"
        "<UITreeView lineheight=\"25\" itemoffsetx=\"4\">"
        "<Object class=\"UIScrollbar\" name=\"bar\" x=\"280\" y=\"0\" width=\"20\" height=\"100\"/>"
        "<Object class=\"UITreeViewItem\" name=\"group\" x=\"4\" y=\"0\" width=\"270\" height=\"25\">"
        "<UITreeViewItem iconsize=\"25\" lineheight=\"25\" itemoffset=\"3\">"
        "<Object class=\"UIIcon\" name=\"icon\" x=\"0\" y=\"0\" width=\"25\" height=\"25\"/>"
        "<Object class=\"UIStaticToggleText\" name=\"main\" x=\"25\" y=\"0\" width=\"245\" height=\"25\"/>"
        "<Object class=\"UIStaticToggleText\" name=\"sub\" x=\"30\" y=\"0\" width=\"240\" height=\"25\"/>"
        "</UITreeViewItem></Object></UITreeView></Object>";
    view = FromXml<UITreeView>(xml);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetVisibleRows(), 4);
    ASSERT_TRUE(view->GetScrollbar());
    EXPECT_EQ(view->GetScrollbar()->GetWidth(), 20);
    view->AddItem(3, "entry");
    UITreeViewItem* group = view->FindTree(3);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetX(), 4);
    // The entry takes its x of 30 from "sub", while its y comes from the line it stands on, one
    // line of 25 below the title.
    EXPECT_EQ(group->GetEntry(0)->GetX(), 30);
    EXPECT_EQ(group->GetEntry(0)->GetY(), 25);
    EXPECT_EQ(group->GetIcon()->GetWidth(), 25);
    auto [first, second] = SaveReload(view);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("itemoffset=\"3\""), std::string::npos);
    // A group prototype of an unknown class leaves the view making plain groups.
    auto* plain = FromXml<UITreeView>("<Object class=\"UITreeView\" name=\"v2\" width=\"100\" height=\"40\">"
                                      "<UITreeView itemclassname=\"NoSuchClass\" lineheight=\"0\"/></Object>");
    ASSERT_TRUE(plain);
    // The line height of 0 in this layout must not keep the view from making a group and its entry
    // either.
    plain->AddItem(1, "x");
    ASSERT_TRUE(plain->FindTree(1));
    EXPECT_EQ(plain->FindTree(1)->GetEntryCount(), 1);
}
