// The input method's candidate list of layouts: rows side by side by their own widths, the
// vertical form as a plain list, rows that take no mouse input and never fill "bgcolor", and
// both classes saved and read back as themselves.
#include "client/ui/UIImeCandidateListBox.h"

#include "client/ui/UIImeCandidateWindow.h"

#include "client/ui/core/UIXmlLayout.h"
#include "core/UiWidgetTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace
{
// A height of 100 with lines of 20 shows five rows, while numDummy makes six, so one row is always
// left over to test hiding. The three colours differ so that a paint shows which one was used.
const char* const kCandidateListLayout =
    R"(<Object class="UIImeCandidateListBox" name="candidate" x="0" y="0" width="200" height="100">)"
    R"(<UIListBox lineheight="20" itemwidth="30" itemoffsetx="0" itemclassname="UIImeCandidateListBoxItem" numDummy="6">)"
    R"(<Object class="UIImeCandidateListBoxItem" name="row" x="0" y="0" width="30" height="20">)"
    R"(<UIImeCandidateListBoxItem text="" bgcolor="1 2 3" selectcolor="200 0 0" mousehovercolor="0 0 200" textoffset="2 3">)"
    R"(<Font fontheight="12" fontcolor="0 0 0" fontweight="400" /></UIImeCandidateListBoxItem></Object>)"
    R"(</UIListBox></Object>)";

class ImeCandidateListBoxTest : public UiWidgetFixture
{
protected:
    // Uses EXPECT because the ASSERT macros can't be used in a function that returns a value. The
    // result is null if the layout gives another class, so callers check it first.
    UIImeCandidateListBox* MakeList()
    {
        TiXmlDocument doc;
        doc.Parse(kCandidateListLayout);
        EXPECT_FALSE(doc.Error());
        return dynamic_cast<UIImeCandidateListBox*>(CreateControlFromXml(frame, doc.RootElement(), 1));
    }
    // Null when the row is not of the candidate item class, which is how the tests see that the
    // layout's item class was used.
    static UIImeCandidateListBoxItem* Row(UIImeCandidateListBox* list, int i)
    {
        return dynamic_cast<UIImeCandidateListBoxItem*>(list->GetItem(i));
    }
    // The x of each row, with -1 for a hidden one, so that places and visibility are compared in
    // one go.
    static std::vector<int> Xs(UIImeCandidateListBox* list)
    {
        std::vector<int> xs;
        for (int i = 0; i < list->GetItemCount(); ++i)
            xs.push_back(list->GetItem(i)->IsShowed() ? list->GetItem(i)->GetX() : -1);
        return xs;
    }
};
} // namespace

TEST_F(ImeCandidateListBoxTest, ALoadedListStartsHiddenAndEmpty)
{
    UIImeCandidateListBox* list = MakeList();
    ASSERT_NE(list, nullptr);
    // The rows exist right after loading, made from the dummy count; texts are later put into
    // them.
    ASSERT_EQ(list->GetItemCount(), 6);
    EXPECT_FALSE(list->IsShowed());
    for (int i = 0; i < list->GetItemCount(); ++i)
    {
        ASSERT_NE(Row(list, i), nullptr) << "rows of the layout's item class";
        EXPECT_EQ(Row(list, i)->GetText(), "");
        EXPECT_FALSE(Row(list, i)->IsSelected());
    }
    // Three texts for six rows: the remaining rows have to stay empty.
    list->SetTexts({"ka", "na", "da"});
    EXPECT_EQ(Row(list, 2)->GetText(), "da");
    EXPECT_EQ(Row(list, 3)->GetText(), "");
    list->SetShow(true);
    list->Hide();
    EXPECT_FALSE(list->IsShowed());
    // Hide also empties the rows, so old candidates can't show up when the list is opened again.
    EXPECT_EQ(Row(list, 0)->GetText(), "");
}

TEST_F(ImeCandidateListBoxTest, RowsStandSideBySideByTheirOwnWidths)
{
    UIImeCandidateListBox* list = MakeList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetVisibleRows(), 5);
    const int widths[] = {20, 30, 20, 40, 25, 10};
    // The y of 33 is wrong on purpose: PreDraw has to bring each shown row back to 0. The widths
    // differ from the layout's itemwidth of 30 to show that the rows' own are used.
    for (int i = 0; i < 6; ++i)
        list->GetItem(i)->SetRect(0, 33, widths[i], 20);
    list->PreDraw();
    // Each x is the sum of the widths before it: 20, then 20 + 30 = 50, 70 and 110. Places are
    // worked out in PreDraw, so it has to run after any change.
    EXPECT_EQ(Xs(list), (std::vector<int>{0, 20, 50, 70, 110, -1})) << "five fit; the sixth is hidden";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->GetItem(i)->GetY(), 0);

    // From the first shown row on; the rows before it are hidden.
    list->ScrollRows(1);
    ASSERT_EQ(list->GetFirstVisible(), 1);
    list->PreDraw();
    // The sum starts again at row 1, with 30, 30 + 20 = 50, 50 + 40 = 90 and 90 + 25 = 115; the
    // sixth row now fits as the fifth shown.
    EXPECT_EQ(Xs(list), (std::vector<int>{-1, 0, 30, 50, 90, 115}));

    // The wheel does not scroll it; the vertical form is the list's own row layout.
    list->OnMouseWheel(5, 5, -120);
    EXPECT_EQ(list->GetFirstVisible(), 1);
    list->SetVerticalForm(1);
    list->PreDraw();
    EXPECT_EQ(list->GetItem(2)->GetX(), 0);
    // The list is still scrolled by one, so item 2 is the second row shown and stands one line
    // height of 20 down.
    EXPECT_EQ(list->GetItem(2)->GetY(), 20);
}

TEST_F(ImeCandidateListBoxTest, RowsIgnoreTheMouseAndNeverFillTheirBackgroundColour)
{
    UIImeCandidateListBox* list = MakeList();
    ASSERT_NE(list, nullptr);
    list->SetShow(true);
    UIImeCandidateListBoxItem* row = Row(list, 1);
    row->SetText("ab");
    // A press, a release and a move inside the row must leave no capture, selection or hover
    // behind.
    row->OnLButtonDown(2, 2);
    row->OnLButtonUp(2, 2);
    row->OnMouseMove(2, 2);
    EXPECT_FALSE(row->HasCapture());
    EXPECT_FALSE(row->IsSelected());
    EXPECT_FALSE(row->IsHover());
    EXPECT_EQ(row->GetBackgroundColor().ToARGB(), 0xFF010203u) << "read and kept";
    // Only the text is painted, at the layout's offset (2, 3); the background colour checked above
    // causes no fill.
    EXPECT_EQ(Paint(row), (std::vector<std::string>{"row: text 2,3 ab"}));
    row->SetSelect(true);
    // Selection does fill the row, with selectcolor: 200 0 0 is C80000.
    EXPECT_EQ(Paint(row), (std::vector<std::string>{"row: fill FFC80000", "row: text 2,3 ab"}));
}

TEST_F(ImeCandidateListBoxTest, BothClassesReadBackAsWritten)
{
    UIImeCandidateListBox* list = MakeList();
    ASSERT_NE(list, nullptr);
    const auto texts = SaveReload(list);
    EXPECT_EQ(texts.first, texts.second);
    EXPECT_NE(texts.first.find("class=\"UIImeCandidateListBox\""), std::string::npos) << texts.first;
    EXPECT_NE(texts.first.find("<UIImeCandidateListBoxItem"), std::string::npos) << texts.first;
    // The background colour is never painted, but it still has to be written, or saving a layout
    // would lose it.
    EXPECT_NE(texts.first.find("bgcolor=\"1 2 3\""), std::string::npos) << texts.first;
}

TEST_F(ImeCandidateListBoxTest, ACandidateWindowFromALayoutShowsThePageInItsList)
{
    const std::string layout = std::string("<UIXmlFrame x=\"0\" y=\"0\" width=\"284\" height=\"32\" name=\"ime\">") +
                               kCandidateListLayout + "</UIXmlFrame>";
    // The window is a single shared instance, so this test has to delete it at the end, or its
    // state would carry over.
    UIImeCandidateWindow* window = UIImeCandidateWindow::GetInstance();
    ASSERT_TRUE(window->LoadXmlFromMemory(layout.data(), layout.size(), "IMEWindows.xml"));
    UIManager::Get()->AddWindow(window);
    UIImeCandidateListBox* list = window->CandidateList();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsShowed());

    // The page is a local whose address travels as an integer in the message, so it has to live
    // until SendUIMessage returns.
    SImeCandidatePage page;
    page.texts = {"ka", "na", "da"};
    page.pageStart = 0;
    page.total = 3;
    window->SendUIMessage(nullptr, UIMSG_IME_CANDIDATES_SHOW, reinterpret_cast<intptr_t>(&page), 0);
    EXPECT_TRUE(list->IsShowed());
    // The page's texts fill the first rows, and the fourth stays empty as there are only three.
    EXPECT_EQ(Row(list, 0)->GetText(), "ka");
    EXPECT_EQ(Row(list, 2)->GetText(), "da");
    EXPECT_EQ(Row(list, 3)->GetText(), "");
    window->SendUIMessage(nullptr, UIMSG_IME_CANDIDATES_HIDE, 0, 0);
    // The hide message has the same effect as the list's own Hide: it is hidden and its rows are
    // emptied.
    EXPECT_FALSE(list->IsShowed());
    EXPECT_EQ(Row(list, 0)->GetText(), "");
    UIManager::Get()->DeleteWindow(window);
    // The deletion is expected to be complete after one more frame, when the shared instance must
    // be gone too.
    Frame(-100, -100);
    EXPECT_FALSE(UIImeCandidateWindow::HasInstance());
}
