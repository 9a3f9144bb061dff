// The field view: header, separator and cell geometry, rows appended by SetText, sorting by a
// header click in turn ascending and descending (empty texts stay put, the selection follows
// its row), column resizing within the limits, selection by a pressed cell while scrolled,
// broken layouts and the round trip.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIFieldView.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIResizeButton.h"
#include "client/ui/core/UIScriptBinding.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UITextButton.h"
#include "client/util/Assert.h"

#include <climits>
#include <lua.hpp>

namespace
{
// The own text becomes attributes of the inner element and children become elements inside it. The
// view is always 300 by 120, and the pixel values expected below depend on that size.
std::string FieldViewXml(const std::string& own, const std::string& children = "")
{
    return "<Object class=\"UIFieldView\" name=\"fields\" x=\"0\" y=\"0\" width=\"300\" height=\"120\"><UIFieldView " +
           own + ">" + children + "</UIFieldView></Object>";
}
} // namespace

class UIFieldViewTest : public UiGameControlsFixture
{
protected:
    // The cast gives null when no control was built or when it has another class, so each test
    // asserts the pointer before using it.
    UIFieldView* Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<UIFieldView*>(CreateControlFromXml(host, doc.RootElement()));
    }
    // The two numbers of fieldSize are the smallest and largest column width; a largest of 0 sets
    // no upper limit.
    UIFieldView* ThreeColumns(const std::string& fieldSize = "5 0")
    {
        return Load(FieldViewXml("lineheight=\"20\" fieldcount=\"3\" fieldsize=\"" + fieldSize + "\""));
    }
    // Reads the texts stored in the rows, not the cells showing them. The column is used as an
    // index unchecked, so it must be below the field count.
    static std::vector<std::string> Column(UIFieldView* view, int column)
    {
        std::vector<std::string> out;
        for (int r = 0; r < view->GetRowCount(); ++r)
            out.push_back(view->GetRow(r)->texts[static_cast<size_t>(column)]);
        return out;
    }
    static std::vector<int> Widths(UIFieldView* view, int row)
    {
        std::vector<int> out;
        for (int c = 0; c < view->GetFieldCount(); ++c)
            out.push_back(view->GetCell(row, c)->GetWidth());
        return out;
    }
};

TEST_F(UIFieldViewTest, HeadersSeparatorsAndCellsFollowTheColumnGeometry)
{
    UIFieldView* view = ThreeColumns();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetHeaders().size(), 3u);
    ASSERT_EQ(view->GetSeparators().size(), 2u);
    // Headers start 96 pixels apart and are 95 wide, so one pixel stays free between neighbours.
    const int headerX[] = {0, 96, 192};
    for (size_t i = 0; i < 3; ++i)
    {
        const UITextButton* header = view->GetHeaders()[i];
        EXPECT_EQ(header->GetX(), headerX[i]);
        EXPECT_EQ(header->GetWidth(), 95);
        EXPECT_EQ(header->GetHeight(), 20);
        EXPECT_EQ(header->GetName(), std::to_string(i));
        EXPECT_EQ(header->GetButtonText(), std::to_string(i));
    }
    // A separator starts 2 pixels left of the next header: 96 - 2 = 94 and 192 - 2 = 190.
    EXPECT_EQ(view->GetSeparators()[0]->GetX(), 94);
    EXPECT_EQ(view->GetSeparators()[1]->GetX(), 190);
    EXPECT_STREQ(view->GetSeparators()[1]->GetName(), "1");
    // The bar begins under the header line, which leaves 120 - 20 = 100 pixels, or five lines of
    // 20.
    EXPECT_EQ(view->GetScrollbar()->GetY(), 20);
    EXPECT_EQ(view->GetScrollbar()->GetHeight(), 100);
    EXPECT_EQ(view->GetVisibleRows(), 5) << "one line is the header";

    view->SetText(0, 0, "a");
    view->SetText(1, 0, "b");
    view->SetText(5, 1, "Sword");
    ASSERT_EQ(view->GetRowCount(), 3) << "a row past the end appends one row";
    EXPECT_EQ(view->GetRow(2)->texts, (std::vector<std::string>{"", "Sword", ""}));
    EXPECT_STREQ(view->GetCell(2, 1)->GetText(), "Sword");
    EXPECT_EQ(Widths(view, 2), (std::vector<int>{93, 93, 93}));
    EXPECT_EQ(view->GetCell(2, 2)->GetX(), 192);
    view->SetFieldName(1, "Name");
    EXPECT_EQ(view->GetHeaders()[1]->GetButtonText(), "Name");

    // Four calls below report once each: column 3, column -1, header 3, and a read without a
    // selection. The reset keeps earlier reports out of that count.
    ResetAssertionReportCount();
    view->SetText(0, 3, "out");
    view->SetText(0, -1, "out");
    view->SetFieldName(3, "out");
    EXPECT_EQ(view->GetText(0), "") << "nothing selected";
    EXPECT_EQ(GetAssertionReportCount(), 4u);
    EXPECT_EQ(view->GetRowCount(), 3);
    view->RemoveRow(0);
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"b", ""}));
    view->ClearRows();
    EXPECT_EQ(view->GetRowCount(), 0);
}

TEST_F(UIFieldViewTest, HeaderClicksSortInTurnAndEmptyTextsStayPut)
{
    UIFieldView* view = ThreeColumns();
    ASSERT_NE(view, nullptr);
    // Column 1 holds the original row number, which shows where each whole row went after a sort.
    const char* texts[] = {"b", "", "a", "c"};
    for (int r = 0; r < 4; ++r)
    {
        view->SetText(r, 0, texts[r]);
        view->SetText(r, 1, std::to_string(r).c_str());
    }
    // SelectRow counts from 0 but GetSelectedRow counts from 1: once the sort brings this row to
    // index 0, the getter gives 1.
    view->SelectRow(2);
    ASSERT_EQ(view->GetText(0), "a");
    view->PreDraw();
    const int firstRowY = view->GetCell(0, 0)->GetY();
    UIStaticText* cellOfA = view->GetCell(2, 0);

    struct Step
    {
        std::vector<std::string> column0;
        std::vector<std::string> column1;
        int selected;
    };
    // Ascending order puts a, b and c into rows 0, 2 and 3 and skips the empty text in row 1. The
    // next click reverses them within the same three rows, so the selection goes from 1 to 4.
    const Step steps[] = {
        {{"a", "", "b", "c"}, {"2", "1", "0", "3"}, 1},
        {{"c", "", "b", "a"}, {"3", "1", "0", "2"}, 4},
        {{"a", "", "b", "c"}, {"2", "1", "0", "3"}, 1},
    };
    for (const Step& step : steps)
    {
        view->SendUIMessage(view->GetHeaders()[0], 0, 0, 0);
        EXPECT_EQ(Column(view, 0), step.column0);
        EXPECT_EQ(Column(view, 1), step.column1) << "whole rows move";
        EXPECT_EQ(view->GetSelectedRow(), step.selected) << "the selection follows its row";
        EXPECT_EQ(view->GetText(0), "a");
    }
    EXPECT_EQ(view->GetCell(0, 0), cellOfA) << "cells move with their rows";
    EXPECT_EQ(cellOfA->GetY(), firstRowY) << "and take the place of the row they land in";
    EXPECT_STREQ(cellOfA->GetText(), "a");
    view->PreDraw();
    EXPECT_EQ(view->GetHighlight()->GetY(), 20);

    // The last sort was ascending, so a sender mistaken for column 0 would turn the rows into c,
    // empty, b, a. A null sender, a number past the last column and a name that is no number must
    // all leave the order alone.
    view->SendUIMessage(nullptr, 0, 0, 0);
    UITextButton stray;
    stray.SetName("7");
    view->SendUIMessage(&stray, 0, 0, 0);
    stray.SetName("x");
    view->SendUIMessage(&stray, 0, 0, 0);
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"a", "", "b", "c"})) << "no such column";
}

TEST_F(UIFieldViewTest, APressedCellSelectsItsRowWhileScrolled)
{
    UIFieldView* view = ThreeColumns();
    ASSERT_NE(view, nullptr);
    Handle(view, {"OnClick"});
    for (int r = 0; r < 15; ++r)
        view->SetText(r, 0, ("row " + std::to_string(r)).c_str());
    // Message 25 from the scroll bar carries the new first row. With 10, rows 10 to 14 are in view
    // and row 9 is hidden.
    view->SendUIMessage(view->GetScrollbar(), 25, 10, 0);
    view->PreDraw();
    EXPECT_FALSE(view->GetCell(9, 0)->IsShowed());
    UIStaticText* fourth = view->GetCell(13, 0);
    EXPECT_TRUE(fourth->IsShowed());
    // Three rows below the first visible one, plus the header line: (13 - 10) * 20 + 20 = 80.
    EXPECT_EQ(fourth->GetY(), 80);
    fourth->OnLButtonDown(2, 2);
    // The scroll offset is part of the result: row 13 counted from 1 is 14, while the position on
    // screen alone would give 4.
    EXPECT_EQ(view->GetSelectedRow(), 14);
    EXPECT_EQ(view->GetText(0), "row 13");
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
    view->PreDraw();
    EXPECT_EQ(view->GetHighlight()->GetY(), 80);
    view->OnLButtonDown(1, 1);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
}

TEST_F(UIFieldViewTest, ColumnsResizeInPairsWithinTheirLimits)
{
    struct Case
    {
        const char* fieldSize;
        int dx;
        std::vector<int> cellWidths;
        int separatorX;
    };
    // The limits apply to the header width, which is the cell width plus 2. With "5 0", -89 leaves
    // 95 - 89 = 6 and passes, but -90 leaves 5 and is refused, so a column must stay above the
    // minimum. The maximum itself is allowed: with "5 100", 5 gives 100 and passes, 6 gives 101
    // and fails. Both columns of the pair are checked, so -6 fails on the second one. A refused
    // move changes nothing; it is not shortened to fit.
    const Case cases[] = {
        {"5 0", 10, {103, 83, 93}, 104}, {"5 0", -89, {4, 182, 93}, 5},   {"5 0", -90, {93, 93, 93}, 94},
        {"5 0", 89, {182, 4, 93}, 183},  {"5 0", 90, {93, 93, 93}, 94},   {"5 100", 5, {98, 88, 93}, 99},
        {"5 100", 6, {93, 93, 93}, 94},  {"5 100", -6, {93, 93, 93}, 94}, {"20 0", -75, {93, 93, 93}, 94},
    };
    for (const Case& c : cases)
    {
        UIFieldView* view = ThreeColumns(c.fieldSize);
        ASSERT_NE(view, nullptr);
        view->SetText(0, 0, "x");
        view->SetText(1, 0, "y");
        // Message 52 carries the separator index, then the distance. What one column gains its
        // right neighbour loses, so the third keeps its width.
        view->SendUIMessage(view->GetSeparators()[0], 52, 0, c.dx);
        EXPECT_EQ(Widths(view, 0), c.cellWidths) << c.fieldSize << " by " << c.dx;
        EXPECT_EQ(Widths(view, 1), c.cellWidths) << "every row";
        EXPECT_EQ(view->GetSeparators()[0]->GetX(), c.separatorX) << c.fieldSize << " by " << c.dx;
        const bool moved = c.separatorX != 94;
        EXPECT_EQ(view->GetHeaders()[0]->GetWidth(), moved ? 95 + c.dx : 95);
        EXPECT_EQ(view->GetHeaders()[1]->GetX(), moved ? 96 + c.dx : 96);
        // Three columns have separators 0 and 1, so the indices 2 and -1 name none.
        view->SendUIMessage(nullptr, 52, 2, 5);
        view->SendUIMessage(nullptr, 52, -1, 5);
        EXPECT_EQ(view->GetSeparators()[1]->GetX(), 190);
        host->RemoveChild(view);
    }
}

TEST_F(UIFieldViewTest, BrokenLayoutsAndTheRoundTrip)
{
    const std::string broken[] = {
        FieldViewXml("lineheight=\"0\" fieldcount=\"0\""),
        FieldViewXml("lineheight=\"-3\" fieldcount=\"-2\""),
        FieldViewXml("lineheight=\"60\" fieldcount=\"1\""),
        FieldViewXml("lineheight=\"200\" fieldcount=\"2\""),
        FieldViewXml("lineheight=\"20\" fieldcount=\"100000\""),
        FieldViewXml("lineheight=\"20\"",
                     "<Object class=\"UIStaticTextResize\" name=\"t\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
                     "<Object class=\"UITextButton\" name=\"h\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
                     "<Object class=\"UIResizeButton\" name=\"s\" x=\"0\" y=\"0\" width=\"5\" height=\"10\"/>"),
    };
    for (const std::string& xml : broken)
    {
        UIFieldView* view = Load(xml);
        ASSERT_NE(view, nullptr) << xml;
        EXPECT_GE(view->GetLineHeight(), 1);
        // At least one column must exist, or back() on the headers below would be called on an
        // empty list.
        EXPECT_GE(view->GetFieldCount(), 1);
        EXPECT_LE(view->GetFieldCount(), kUILayoutMaxBuiltControls);
        // A line of 200 fits 0 times into 120, and taking off the header line would give -1; the
        // count is held at 0.
        EXPECT_GE(view->GetVisibleRows(), 0);
        view->SetText(0, 0, "a");
        // The largest int is used as a row, a scroll position and a distance, because adding to it
        // overflows a signed int, which is undefined behaviour.
        view->SetText(INT_MAX, view->GetFieldCount() - 1, "b");
        view->SendUIMessage(view->GetScrollbar(), 25, INT_MAX, 0);
        view->PreDraw();
        view->SendUIMessage(nullptr, 52, 0, INT_MAX);
        view->SendUIMessage(view->GetHeaders().back(), 0, 0, 0);
        // A line taller than the view leaves the scroll bar no height; its own writer does not
        // keep a bar that small, so only the taller layouts are compared.
        if (view->GetLineHeight() < view->GetHeight())
        {
            const auto [first, second] = SaveReloadIn(host, view);
            EXPECT_EQ(first, second) << xml;
        }
        else
            EXPECT_EQ(view->GetVisibleRows(), 0);
        host->RemoveChild(view);
    }
    UIFieldView* view = ThreeColumns("7 150");
    ASSERT_NE(view, nullptr);
    view->SetText(0, 1, "kept out of the layout");
    view->SetFieldName(0, "header kept out too");
    const auto [first, second] = SaveReloadIn(host, view);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("fieldsize=\"7 150\""), std::string::npos) << first;
    EXPECT_NE(first.find("fieldcount=\"3\""), std::string::npos) << first;
    // "kept out" occurs in both the cell text and the header text set above, so one search shows
    // that neither is saved.
    EXPECT_EQ(first.find("kept out"), std::string::npos) << first;
    EXPECT_NE(first.find("class=\"UIStaticTextResize\""), std::string::npos) << first;
    EXPECT_NE(first.find("class=\"UIScrollbar\""), std::string::npos) << first;
}

TEST_F(UIFieldViewTest, ScriptsFillAndReadTheView)
{
    UIFieldView* view = ThreeColumns();
    ASSERT_NE(view, nullptr);
    lua_State* state = luaL_newstate();
    // The second chunk calls assert, which comes from the libraries opened here.
    luaL_openlibs(state);
    BindWindowObject(state, "w", "UIFieldView", view);
    // Scripts count rows and columns from 0 too. Row 9 does not exist, so '30' lands in a new row
    // 1 whose column 0 stays empty, as the second chunk checks.
    const char* chunk = "w:SetFieldName(1, 'Level') w:SetText(0, 0, 'Ari') w:SetText(0, 1, '12') w:SetText(9, 1, '30')";
    EXPECT_EQ(luaL_dostring(state, chunk), 0) << lua_tostring(state, -1);
    EXPECT_EQ(view->GetHeaders()[1]->GetButtonText(), "Level");
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"12", "30"}));
    view->SelectRow(1);
    EXPECT_EQ(luaL_dostring(state, "assert(w:GetText(1) == '30') assert(w:GetText(0) == '')"), 0)
        << lua_tostring(state, -1);
    lua_close(state);
}
