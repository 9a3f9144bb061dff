// The grid: column geometry with separators, rows appended by SetText and SetCombo (the replaced
// cell destroyed), column resizing within the minimum and maximum, selection by a pressed cell
// and the highlight, scrolling, broken layouts, and the round trip.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIGrid.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIResizeButton.h"
#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIStaticText.h"

#include <climits>

namespace
{
// The grid is 300 by 100, so lines of 20 give five visible rows; unlike the field view it gives no
// line to headers.
std::string GridXml(const std::string& own, const std::string& children = "")
{
    return "<Object class=\"UIGrid\" name=\"grid\" x=\"0\" y=\"0\" width=\"300\" height=\"100\"><UIGrid " + own + ">" +
           children + "</UIGrid></Object>";
}
} // namespace

class UIGridTest : public UiGameControlsFixture
{
protected:
    // Gives null if the layout builds no control or one of another class.
    UIGrid* Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<UIGrid*>(CreateControlFromXml(host, doc.RootElement()));
    }
    UIGrid* ThreeColumns(const std::string& fieldSize = "5 0")
    {
        return Load(GridXml("lineheight=\"20\" fieldcount=\"3\" fieldsize=\"" + fieldSize + "\""));
    }
    // Left edges of the cells in one row, which must exist. Read together with Widths, they show a
    // gap of 3 pixels between cells: 0 + 93 + 3 = 96.
    static std::vector<int> Xs(UIGrid* grid, int row)
    {
        std::vector<int> out;
        for (int c = 0; c < grid->GetFieldCount(); ++c)
            out.push_back(grid->GetCell(row, c)->GetX());
        return out;
    }
    static std::vector<int> Widths(UIGrid* grid, int row)
    {
        std::vector<int> out;
        for (int c = 0; c < grid->GetFieldCount(); ++c)
            out.push_back(grid->GetCell(row, c)->GetWidth());
        return out;
    }
};

TEST_F(UIGridTest, CellsAndSeparatorsFollowTheColumnGeometry)
{
    UIGrid* grid = ThreeColumns();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetSeparators().size(), 2u);
    EXPECT_EQ(grid->GetSeparators()[0]->GetX(), 94);
    // The second separator is at 189, one pixel left of the field view's 190, so positions cannot
    // be carried over from one control to the other.
    EXPECT_EQ(grid->GetSeparators()[1]->GetX(), 189);
    EXPECT_STREQ(grid->GetSeparators()[1]->GetName(), "1");
    grid->SetText(5, 1, "Sword");
    ASSERT_EQ(grid->GetRowCount(), 1) << "a row far past the end appends one row";
    EXPECT_EQ(Xs(grid, 0), (std::vector<int>{0, 96, 192}));
    EXPECT_EQ(Widths(grid, 0), (std::vector<int>{93, 93, 93}));
    EXPECT_EQ(grid->GetRow(0)->texts, (std::vector<std::string>{"", "Sword", ""}));
    EXPECT_STREQ(dynamic_cast<UIStaticText*>(grid->GetCell(0, 1))->GetText(), "Sword");
    // A column outside 0 to 2 is ignored, and the texts of the existing row stay as they were.
    grid->SetText(0, 3, "out");
    grid->SetText(0, -1, "out");
    EXPECT_EQ(grid->GetRow(0)->texts, (std::vector<std::string>{"", "Sword", ""}));
}

TEST_F(UIGridTest, SetComboReplacesTheCellAndDestroysTheOldOne)
{
    UIGrid* grid = ThreeColumns();
    ASSERT_NE(grid, nullptr);
    grid->SetText(0, 0, "a");
    // Counted with one row of three cells present; the check after Clear relies on that.
    const size_t children = grid->GetChildren().size();
    UIControl* old = grid->GetCell(0, 2);
    grid->SetCombo(0, 2, "first");
    auto* combo = dynamic_cast<UIComboBox*>(grid->GetCell(0, 2));
    ASSERT_NE(combo, nullptr);
    // The old pointer is only compared, never followed, since its cell has been destroyed by now.
    EXPECT_NE(static_cast<UIControl*>(combo), old);
    EXPECT_EQ(combo->GetX(), 192);
    EXPECT_EQ(grid->GetChildren().size(), children) << "the old cell is gone";
    EXPECT_EQ(grid->GetRow(0)->texts[2], "first");
    // Column 0 of an existing row refuses the combo box, and its text becomes a fixed placeholder
    // instead of the one passed in.
    grid->SetCombo(0, 0, "ignored");
    EXPECT_EQ(grid->GetRow(0)->texts[0], "tempText") << "column 0 stays a text";
    // Row 4 is past the end, so one row is appended as row 1. A row created this way has a combo
    // box in column 0 as well, unlike the existing row above.
    grid->SetCombo(4, 1, "new row");
    ASSERT_EQ(grid->GetRowCount(), 2);
    EXPECT_NE(dynamic_cast<UIComboBox*>(grid->GetCell(1, 0)), nullptr);
    grid->RemoveRow(0);
    EXPECT_EQ(grid->GetRowCount(), 1);
    grid->Clear();
    EXPECT_EQ(grid->GetRowCount(), 0);
    // The three cells of the first row were part of the earlier count, so an empty grid has three
    // children fewer.
    EXPECT_EQ(grid->GetChildren().size(), children - 3);
}

TEST_F(UIGridTest, ColumnsResizeInPairsWithinTheirLimits)
{
    struct Case
    {
        const char* fieldSize;
        int dx;
        std::vector<int> widths;
        int separatorX;
    };
    // Here the limits apply to the cell width of 93, not to a header width of 95 as in the field
    // view. A move of 87 leaves the second cell 93 - 87 = 6 and passes; 88 leaves 5, the minimum
    // itself, and is refused. The maximum is allowed: with "5 100", 7 gives exactly 100, while 10
    // would give 103. A refused move leaves both cells and the separator where they were.
    const Case cases[] = {
        {"5 0", 10, {103, 83, 93}, 104}, {"5 0", 87, {180, 6, 93}, 181},  {"5 0", 88, {93, 93, 93}, 94},
        {"5 0", -80, {13, 173, 93}, 14}, {"5 100", 10, {93, 93, 93}, 94}, {"5 100", 7, {100, 86, 93}, 101},
        {"5 0", -88, {93, 93, 93}, 94},
    };
    for (const Case& c : cases)
    {
        UIGrid* grid = ThreeColumns(c.fieldSize);
        ASSERT_NE(grid, nullptr);
        grid->SetText(0, 0, "x");
        grid->SetText(1, 0, "y");
        grid->SendUIMessage(grid->GetSeparators()[0], 52, 0, c.dx);
        EXPECT_EQ(Widths(grid, 0), c.widths) << c.fieldSize << " by " << c.dx;
        EXPECT_EQ(Widths(grid, 1), c.widths) << "every row";
        EXPECT_EQ(grid->GetSeparators()[0]->GetX(), c.separatorX) << c.fieldSize << " by " << c.dx;
        // Neither 9 nor -1 is the index of a separator in a grid of three columns.
        grid->SendUIMessage(nullptr, 52, 9, 5);
        grid->SendUIMessage(nullptr, 52, -1, 5);
        host->RemoveChild(grid);
    }
}

TEST_F(UIGridTest, APressedCellSelectsItsRowAndTheHighlightFollows)
{
    UIGrid* grid = ThreeColumns();
    ASSERT_NE(grid, nullptr);
    Handle(grid, {"OnClick"});
    for (int r = 0; r < 10; ++r)
        grid->SetText(r, 0, std::to_string(r).c_str());
    // Makes row 4 the first visible one, so rows 4 to 8 are in view. Rows 3 and 9 lie just outside
    // and must be hidden after PreDraw.
    grid->SendUIMessage(grid->GetScrollbar(), 25, 4, 0);
    grid->PreDraw();
    UIControl* cell = grid->GetCell(6, 0);
    EXPECT_TRUE(cell->IsShowed());
    // Two rows below the first visible one, with no header line to add: (6 - 4) * 20 = 40.
    EXPECT_EQ(cell->GetY(), 40);
    EXPECT_FALSE(grid->GetCell(3, 0)->IsShowed());
    EXPECT_FALSE(grid->GetCell(9, 0)->IsShowed()) << "5 visible rows";
    cell->OnLButtonDown(2, 2);
    // The selected row counts from 0 here, while the field view's getter counts from 1.
    EXPECT_EQ(grid->GetSelectedRow(), 6);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
    grid->PreDraw();
    EXPECT_EQ(grid->GetHighlight()->GetY(), 40);
    // ScrollBy returns the distance really moved. From 4 it stops at the row count of 10, which
    // gives 6; the next call goes back from 10 to 0 and gives -10.
    EXPECT_EQ(grid->ScrollBy(100), 6) << "held to the row count";
    EXPECT_EQ(grid->ScrollBy(-100), -10);
}

TEST_F(UIGridTest, BrokenLayoutsAndTheRoundTrip)
{
    // Zero, negative and far too large values, a single column, and a ready-made cell child
    // without a field count. After loading, the line height and the column count must both be at
    // least 1.
    const std::string broken[] = {
        GridXml("lineheight=\"0\" fieldcount=\"0\""),
        GridXml("lineheight=\"-3\" fieldcount=\"-2\""),
        GridXml("lineheight=\"20\" fieldcount=\"1\""),
        GridXml("lineheight=\"20\" fieldcount=\"100000\""),
        GridXml("lineheight=\"20\"",
                "<Object class=\"UIStaticTextResize\" name=\"t\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"),
    };
    for (const std::string& xml : broken)
    {
        UIGrid* grid = Load(xml);
        ASSERT_NE(grid, nullptr) << xml;
        EXPECT_GE(grid->GetLineHeight(), 1);
        EXPECT_GE(grid->GetFieldCount(), 1);
        EXPECT_LE(grid->GetFieldCount(), kUILayoutMaxBuiltControls);
        grid->SetText(0, 0, "a");
        // Row 1 does not exist yet, so this appends it. With a single column the index is 0, the
        // column that otherwise keeps its text.
        grid->SetCombo(1, grid->GetFieldCount() - 1, "b");
        // The largest int as a scroll position, and as a distance below, would overflow a signed
        // int if anything were added to it.
        grid->SendUIMessage(grid->GetScrollbar(), 25, INT_MAX, 0);
        grid->PreDraw();
        grid->SendUIMessage(nullptr, 52, 0, INT_MAX);
        const auto [first, second] = SaveReloadIn(host, grid);
        EXPECT_EQ(first, second) << xml;
        host->RemoveChild(grid);
    }
    UIGrid* grid = ThreeColumns("7 150");
    ASSERT_NE(grid, nullptr);
    grid->SetText(0, 1, "kept out of the layout");
    const auto [first, second] = SaveReloadIn(host, grid);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("fieldsize=\"7 150\""), std::string::npos) << first;
    // Cell texts are run-time data: the column limits are saved, the texts are not.
    EXPECT_EQ(first.find("kept out of the layout"), std::string::npos) << first;
    EXPECT_NE(first.find("class=\"UIResizeButton\""), std::string::npos) << first;
}
