// The outline control: placement of roots and children, opening and closing row by row,
// selection per tree or per root, scrolling by rows, layouts with missing parts, and the
// layout written back and read again.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/UIImageToggleButton.h"
#include "client/ui/UIStaticTextOptional.h"
#include "client/ui/UITreeControl.h"
#include "client/ui/core/UIScrollbar.h"

#include <string>
#include <vector>

namespace
{
// One item layout: a row 20 high, markers 16 wide.
std::string TreeItemXml(const std::string& skip = "", int height = 20)
{
    struct SPart
    {
        const char* cls;
        const char* name;
        int width;
    };
    const SPart parts[] = {
        {"UIImageToggleButton", "markerParent", 16},
        {"UIImageToggleButton", "boardParent", 150},
        {"UIImageToggleButton", "markerChild", 16},
        {"UIImageToggleButton", "boardChild", 150},
        {"UIWallpaper", "markerLine", 16},
        {"UIStaticTextOptional", "boardParentText", 150},
        {"UIStaticTextOptional", "boardChildText", 150},
    };
    std::string xml = "<UITreeControlItem class=\"UITreeControlItem\" name=\"item\" x=\"0\" y=\"0\" width=\"200\" "
                      "height=\"" +
                      std::to_string(height) + "\">";
    for (const SPart& p : parts)
        if (skip != p.name)
            xml += std::string("<Object class=\"") + p.cls + "\" name=\"" + p.name + "\" x=\"0\" y=\"0\" width=\"" +
                   std::to_string(p.width) + "\" height=\"" + std::to_string(height) + "\"/>";
    return xml + "</UITreeControlItem>";
}

std::string TreeXml(int onlySelected = 1, const std::string& item = TreeItemXml(), bool scrollbar = true)
{
    std::string xml = "<Object class=\"UITreeControl\" name=\"tree\" x=\"0\" y=\"0\" width=\"200\" height=\"100\">";
    if (scrollbar)
        xml += "<Object class=\"UIScrollbar\" name=\"treeScrollbar\" x=\"186\" y=\"0\" width=\"14\" "
               "height=\"100\"/>";
    return xml + "<UITreeControl OnlySelectedItem=\"" + std::to_string(onlySelected) +
           "\" OffsetX=\"0\" OffsetY=\"5\">" + item + "</UITreeControl></Object>";
}

UIImageToggleButton* TreePart(UIWindow* item, const char* name)
{
    return dynamic_cast<UIImageToggleButton*>(item->FindControl("UIImageToggleButton", name));
}

std::vector<int> TreeYs(const std::list<UITreeControlItem*>& items)
{
    std::vector<int> ys;
    for (UITreeControlItem* item : items)
        ys.push_back(item->GetY());
    return ys;
}
} // namespace

class UITreeControlTest : public UiWidgetFixture
{
protected:
    UITreeControl* MakeTree(int onlySelected = 1)
    {
        tree = FromXml<UITreeControl>(TreeXml(onlySelected).c_str());
        return tree;
    }
    // A click on one of the item's buttons: the button flips itself, then tells the item.
    void Click(UITreeControlItem* item, const char* button)
    {
        UIImageToggleButton* b = TreePart(item, button);
        ASSERT_TRUE(b) << button;
        b->SetToggle(!b->IsToggled());
        item->SendUIMessage(b, UIMSG_CLICKED, 0, 0);
    }
    UIScrollbar* Bar() { return dynamic_cast<UIScrollbar*>(tree->FindControl("UIScrollbar", "treeScrollbar")); }

    UITreeControl* tree = nullptr;
};

TEST_F(UITreeControlTest, RootsAndChildrenArePlacedRowByRow)
{
    ASSERT_TRUE(MakeTree());
    EXPECT_STREQ(tree->GetClassName(), "UITreeControl");
    UITreeControlItem* a = tree->AddRootItem("a", nullptr, 1);
    UITreeControlItem* b = tree->AddItem(nullptr, "b", nullptr, 2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(TreeYs(tree->GetRootItems()), (std::vector<int>{5, 25}));
    EXPECT_STREQ(a->GetClassName(), "UITreeControlItem");
    EXPECT_EQ(tree->GetVisibleRows(), 5);

    std::vector<UITreeControlItem*> kids;
    for (const char* text : {"x", "y", "z"})
        kids.push_back(tree->AddItem(a, text, nullptr, 0));
    ASSERT_EQ(tree->GetItemCount(), 5u);
    struct SCase
    {
        int y;
        bool connector;
    };
    const SCase cases[] = {{25, true}, {45, true}, {65, false}};
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(kids[i]) << i;
        EXPECT_EQ(kids[i]->GetY(), cases[i].y) << i;
        EXPECT_EQ(TreePart(kids[i], "markerChild")->IsToggled(), cases[i].connector) << i;
        EXPECT_FALSE(kids[i]->IsShowed()) << i;
        EXPECT_EQ(kids[i]->GetLevel(), 1);
        EXPECT_EQ(kids[i]->GetIndex(), static_cast<int>(i));
        // A child row has its connector and its own board after it.
        EXPECT_EQ(TreePart(kids[i], "boardChild")->GetX(), 16);
    }
    auto* text = dynamic_cast<UIStaticTextOptional*>(kids[1]->FindControl("UIStaticTextOptional", "boardChildText"));
    ASSERT_TRUE(text);
    EXPECT_STREQ(text->GetText(), "y");
    // A grandchild is indented by one more marker.
    UITreeControlItem* deep = tree->AddItem(kids[0], "deep", nullptr, 0);
    ASSERT_TRUE(deep);
    EXPECT_EQ(TreePart(deep, "markerChild")->GetX(), 16);
    EXPECT_EQ(TreePart(deep, "boardChild")->GetX(), 32);
    EXPECT_EQ(TreePart(kids[0], "boardParent")->GetX(), 32);
    EXPECT_TRUE(reports.empty());
    // An item of another tree is not found here.
    UITreeControlItem stranger;
    EXPECT_EQ(tree->AddItem(&stranger, "no", nullptr, 0), nullptr);
}

TEST_F(UITreeControlTest, OpeningAndClosingMovesTheFollowingRows)
{
    ASSERT_TRUE(MakeTree());
    UITreeControlItem* a = tree->AddRootItem("a", nullptr, 0);
    UITreeControlItem* b = tree->AddRootItem("b", nullptr, 0);
    UITreeControlItem* c = tree->AddRootItem("c", nullptr, 0);
    UITreeControlItem* a0 = tree->AddItem(a, "a0", nullptr, 0);
    for (const char* text : {"a1", "a2"})
        tree->AddItem(a, text, nullptr, 0);
    UITreeControlItem* a00 = tree->AddItem(a0, "a00", nullptr, 0);
    tree->AddItem(a0, "a01", nullptr, 0);
    ASSERT_TRUE(a00);
    // Each step: what is done, then the roots' y, the row count and whether a0's child shows.
    struct SStep
    {
        const char* what;
        std::vector<int> rootYs;
        int rows;
        bool deepShown;
    };
    const SStep steps[] = {
        {"start", {5, 25, 45}, 3, false},
        {"open a", {5, 85, 105}, 6, false},
        {"open a0", {5, 125, 145}, 8, true},
        {"close a", {5, 25, 45}, 3, false},
        // a0 stays open inside a closed a: opening a again reopens it, and a2 (now at the
        // bottom edge) scrolls the tree down by one row.
        {"open a", {-15, 105, 125}, 8, true},
        {"close a0", {-15, 65, 85}, 6, false},
    };
    for (const SStep& step : steps)
    {
        const std::string what = step.what;
        if (what == "open a")
            Click(a, "boardParent");
        else if (what == "close a")
            Click(a, "markerParent");
        else if (what == "open a0" || what == "close a0")
            Click(a0, "boardParent");
        EXPECT_EQ(TreeYs(tree->GetRootItems()), step.rootYs) << what;
        EXPECT_EQ(tree->GetTotalRows(), step.rows) << what;
        EXPECT_EQ(a00->IsShowed(), step.deepShown) << what;
    }
    EXPECT_EQ(tree->GetScrollPos(), 1);
    // The expander stays on; the board went off when the selection moved on to a0.
    EXPECT_TRUE(TreePart(a, "markerParent")->IsToggled());
    EXPECT_FALSE(TreePart(a, "boardParent")->IsToggled());
    EXPECT_EQ(a->GetSelectedInSubtree(), a0);
    // The first two children of a0 pass a connector line at level 1 to their children.
    EXPECT_EQ(a00->GetLineLevels(), (std::vector<int>{1}));
    (void)b;
    (void)c;
}

TEST_F(UITreeControlTest, ExpandAllOpensTheWholeOutline)
{
    ASSERT_TRUE(MakeTree());
    UITreeControlItem* a = tree->AddRootItem("a", nullptr, 0);
    UITreeControlItem* b = tree->AddRootItem("b", nullptr, 0);
    UITreeControlItem* a0 = tree->AddItem(a, "a0", nullptr, 0);
    UITreeControlItem* a00 = tree->AddItem(a0, "a00", nullptr, 0);
    tree->AddItem(b, "b0", nullptr, 0);
    tree->ExpandAll();
    EXPECT_TRUE(a->IsExpanded() && a0->IsExpanded() && b->IsExpanded());
    EXPECT_TRUE(a00->IsShowed());
    EXPECT_EQ(tree->GetTotalRows(), 5);
    EXPECT_EQ(b->GetY(), 65);
}

TEST_F(UITreeControlTest, SelectionIsOnePerTreeOrOnePerRoot)
{
    struct SCase
    {
        int onlySelected;
        bool firstKept;
    };
    for (const SCase& c : {SCase{1, false}, SCase{0, true}})
    {
        ASSERT_TRUE(MakeTree(c.onlySelected));
        int data1 = 0, data2 = 0;
        UITreeControlItem* r1 = tree->AddRootItem("r1", nullptr, 0);
        UITreeControlItem* r2 = tree->AddRootItem("r2", nullptr, 0);
        UITreeControlItem* x = tree->AddItem(r1, "x", &data1, 11);
        UITreeControlItem* y = tree->AddItem(r2, "y", &data2, 22);
        tree->ExpandAll();
        Click(x, "boardChild");
        EXPECT_EQ(r1->GetSelectedInSubtree(), x);
        Click(y, "boardChild");
        void* data = nullptr;
        int value = 0;
        tree->GetSelectedData(data, value);
        EXPECT_EQ(data, &data2);
        EXPECT_EQ(value, 22);
        EXPECT_EQ(tree->GetSelectedItem(), y);
        EXPECT_EQ(r2->GetSelectedInSubtree(), y);
        EXPECT_EQ(r1->GetSelectedInSubtree() == x, c.firstKept) << c.onlySelected;
        EXPECT_EQ(TreePart(x, "boardChild")->IsToggled(), c.firstKept) << c.onlySelected;
        frame->RemoveChild(tree);
    }
}

TEST_F(UITreeControlTest, ScrollingHidesRowsAboveTheTopAndShowsThemAgain)
{
    ASSERT_TRUE(MakeTree());
    std::vector<UITreeControlItem*> roots;
    for (int i = 0; i < 8; ++i)
        roots.push_back(tree->AddRootItem(std::to_string(i).c_str(), nullptr, 0));
    EXPECT_EQ(tree->GetTotalRows(), 8);
    EXPECT_EQ(Bar()->GetTotal(), 8);
    EXPECT_EQ(Bar()->GetPage(), 5);
    // Rows at or below the bottom limit (95) are hidden only once something moves them.
    tree->SendUIMessage(Bar(), UIMSG_TREE_SCROLLED, 1, 0);
    EXPECT_EQ(roots[0]->GetY(), -15);
    EXPECT_FALSE(roots[0]->IsShowed());
    EXPECT_TRUE(roots[0]->IsHiddenByScroll());
    EXPECT_TRUE(roots[1]->IsShowed());
    EXPECT_TRUE(roots[5]->IsShowed()); // 105 moved to 85
    tree->SendUIMessage(Bar(), UIMSG_TREE_SCROLLED, 0, 0);
    EXPECT_EQ(roots[0]->GetY(), 5);
    EXPECT_TRUE(roots[0]->IsShowed());
    EXPECT_FALSE(roots[0]->IsHiddenByScroll());
    EXPECT_TRUE(TreePart(roots[0], "boardParent")->IsShowed());
}

TEST_F(UITreeControlTest, OpeningBelowTheBottomScrollsAtMostOnePage)
{
    ASSERT_TRUE(MakeTree());
    std::vector<UITreeControlItem*> roots;
    for (int i = 0; i < 5; ++i)
        roots.push_back(tree->AddRootItem(std::to_string(i).c_str(), nullptr, 0));
    for (int i = 0; i < 9; ++i)
        tree->AddItem(roots[4], "child", nullptr, 0);
    // Root 4 sits at y 85, its children from 105 down: all nine fall below the bottom.
    Click(roots[4], "boardParent");
    EXPECT_EQ(tree->GetTotalRows(), 14);
    EXPECT_EQ(tree->GetScrollPos(), 5);
    EXPECT_EQ(Bar()->GetPosition(), 5);
    EXPECT_EQ(roots[4]->GetY(), -15);
}

TEST_F(UITreeControlTest, ClearForgetsEveryItem)
{
    ASSERT_TRUE(MakeTree());
    UITreeControlItem* a = tree->AddRootItem("a", nullptr, 0);
    UITreeControlItem* a0 = tree->AddItem(a, "a0", nullptr, 5);
    tree->ExpandAll();
    Click(a0, "boardChild");
    tree->Clear();
    EXPECT_TRUE(tree->GetRootItems().empty());
    EXPECT_EQ(tree->GetItemCount(), 0u);
    EXPECT_EQ(tree->GetSelectedItem(), nullptr);
    EXPECT_EQ(tree->GetTotalRows(), 0);
    EXPECT_EQ(tree->GetChildren().size(), 1u); // the scroll bar stays
    void* data = &data;
    int value = 1;
    tree->GetSelectedData(data, value);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(tree->AddRootItem("again", nullptr, 0));
}

TEST_F(UITreeControlTest, BrokenLayoutsReportTheMissingPartAndGoOn)
{
    struct SCase
    {
        std::string item;
        bool scrollbar;
        const char* report;
    };
    const SCase cases[] = {
        {TreeItemXml("markerChild"), true, "pChildMarker"},
        {TreeItemXml("markerParent"), true, "pParentMarker"},
        {TreeItemXml("boardChildText"), true, "pStatic"},
        {TreeItemXml(), false, "pScrollBar"},
        // An item of no height: no row fits, and nothing divides by it.
        {TreeItemXml("", 0), true, ""},
        // A template of another class makes no items.
        {"<UITreeControlItem class=\"UIWallpaper\" name=\"item\" width=\"10\" height=\"10\"/>", true, ""},
    };
    for (const SCase& c : cases)
    {
        reports.clear();
        tree = FromXml<UITreeControl>(TreeXml(1, c.item, c.scrollbar).c_str());
        ASSERT_TRUE(tree);
        UITreeControlItem* a = tree->AddRootItem("a", nullptr, 0);
        if (a)
        {
            for (int i = 0; i < 3; ++i)
                tree->AddItem(a, "child", nullptr, 0);
            Click(a, "boardParent");
            tree->SendUIMessage(tree, UIMSG_TREE_SCROLLED, 1, 0);
            Click(a, "boardParent");
        }
        if (*c.report)
        {
            EXPECT_NE(std::find(reports.begin(), reports.end(), c.report), reports.end()) << c.report;
        }
        frame->RemoveChild(tree);
    }
    // Without an item template nothing is added.
    tree = FromXml<UITreeControl>("<Object class=\"UITreeControl\" name=\"t\" width=\"100\" height=\"100\"/>");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->AddRootItem("a", nullptr, 0), nullptr);
}

TEST_F(UITreeControlTest, SavedLayoutReadsBackAsTheSameTree)
{
    ASSERT_TRUE(MakeTree(0));
    tree->AddItem(tree->AddRootItem("a", nullptr, 0), "a0", nullptr, 0);
    auto [first, second] = SaveReload(tree);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("OnlySelectedItem=\"0\""), std::string::npos);
    EXPECT_NE(first.find("treeScrollbar"), std::string::npos);
    // The items are the program's, never the layout's.
    EXPECT_EQ(first.find("name=\"item\" x=\"0\" y=\"5\""), std::string::npos);
    auto* again = FromXml<UITreeControl>(first.c_str());
    ASSERT_TRUE(again);
    UITreeControlItem* root = again->AddRootItem("b", nullptr, 0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetY(), 5);
    EXPECT_TRUE(again->AddItem(root, "b0", nullptr, 0));
}
