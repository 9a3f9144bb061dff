/*
 * Opens popup menus through the manager and checks how rows and lines are stacked, painted, chosen
 * and saved. A menu comes from "menu.xml" if the test wrote one and is otherwise built in code;
 * rows added later go below the ones there. A press on a row sends its command to the owner
 * window, or to the manager when there is no owner, and queues the menu for deletion. Only one
 * menu is open at a time, so opening a second closes the first.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIMenu.h"
#include "client/ui/core/UIMenuItem.h"
#include "client/ui/core/UIMenuItemSeperator.h"
#include "client/util/DataPath.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace
{
// The Object element is the template for rows, and the two elements after it are a fixed row and a
// line. The template's width of 112 differs from the frame's 120, so a test can tell which one a
// row took.
constexpr const char* kMenuLayout = R"(<UIXmlFrame name="menu" x="0" y="0" width="120" height="200">
  <UIMenu itemoffset="4 2" adddummylist="0">
    <Object class="UIMenuItem" name="row" x="0" y="0" width="112" height="20">
      <UIMenuItem text="" bgcolor="255 0 0 0" mousehovercolor="0 250 250 250" textoffset="3 3" />
    </Object>
    <UIMenuItem text="fixed" />
    <UIMenuItemSeperator linecolor="255 9 9 9" />
  </UIMenu>
</UIXmlFrame>)";
} // namespace

class UIMenuTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
    }
    // Open menus are cleared before the path is restored and before the base fixture takes its
    // window apart.
    void TearDown() override
    {
        UIManager::Get()->Clear();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWidgetFixture::TearDown();
    }
    // Walks the list from the front with no bounds check, so n must be below the list's size.
    template <typename T>
    static T* Nth(const std::list<T*>& list, int n)
    {
        auto it = list.begin();
        std::advance(it, n);
        return *it;
    }
    std::string m_xmlPath;
};

TEST_F(UIMenuTest, RowsAndSeparatorsStackWithHalfLinesAndNumberOnlyTheRows)
{
    // Without "menu.xml" the rows and lines are made in code.
    UIMenu* menu = UIManager::Get()->OpenMenuFor(30, 40, frame);
    ASSERT_NE(menu, nullptr);
    // Starts from an empty menu, so positions and command ids count from the rows added here.
    menu->ClearItems();
    TiXmlDocument doc;
    doc.Parse(R"(<UIXmlFrame><UIMenu itemoffset="4 2" /></UIXmlFrame>)");
    menu->ReadFrameXml(doc.RootElement());
    menu->AddItem("A");
    menu->AddItem("B");
    menu->AddSeparator();
    menu->AddItem("C");
    struct Expect
    {
        int x, y, height, command;
    };
    // With the offset 4,2 and rows of 20, A is at 2 and B at 22. The line takes 10 from 42, so C
    // starts at 52. Command ids skip the line: C is 2, not 3.
    const Expect rows[] = {{4, 2, 20, 0}, {4, 22, 20, 1}, {4, 52, 20, 2}};
    for (int i = 0; i < 3; ++i)
    {
        UIMenuItem* row = Nth(menu->GetItems(), i);
        EXPECT_EQ(row->GetX(), rows[i].x);
        EXPECT_EQ(row->GetY(), rows[i].y);
        EXPECT_EQ(row->GetHeight(), rows[i].height);
        EXPECT_EQ(row->m_commandId, rows[i].command);
    }
    UIMenuItemSeperator* line = menu->GetSeparators().front();
    EXPECT_EQ(line->GetY(), 42);
    EXPECT_EQ(line->GetHeight(), 10);
    line->SetName("sep");
    // The background is filled first, then a one-pixel line at half the height of 10, from y 5 to
    // 6.
    EXPECT_EQ(Paint(line), (std::vector<std::string>{"sep: fill FF888888", "sep: fill FF000000 0,5,100,6"}));

    // Choosing "C" tells the owner (45, 2) and removes the menu.
    TakeLog();
    Nth(menu->GetItems(), 2)->OnLButtonDown(1, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"frame:Msg45,2"}));
    // The choice only queues the menu; it counts as open until this flush.
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_FALSE(UIManager::Get()->IsWindowOpen(UIID_MENU));
}

TEST_F(UIMenuTest, OpeningAnotherClosesTheFirstSilentlyAndOwnerlessChoicesGoToTheManager)
{
    UIMenu* first = UIManager::Get()->OpenMenuFor(0, 0, frame);
    ASSERT_NE(first, nullptr);
    first->AddItem("x");
    TakeLog();
    UIMenu* second = UIManager::Get()->OpenMenuFor(10, 10, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    UIManager::Get()->FlushDeletedWindows();
    // The first menu had an owner, so an empty log shows that being replaced does not reach the
    // owner as a choice.
    EXPECT_TRUE(TakeLog().empty());
    second->AddItem("y");
    UIManager::Get()->ClearCalls();
    second->GetItems().front()->OnLButtonDown(1, 1);
    EXPECT_EQ(ManagerCalls("HandleCommand"), (std::vector<std::string>{"16,0,,0"}));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UIMenuTest, TheLayoutGivesTemplateFixedRowsAndALayoutColourThatHoverDoesNotReplace)
{
    // Has to be written before the menu opens, because that is when the layout is read.
    folder.Write("data/ui/uixml/menu.xml", kMenuLayout);
    UIMenu* menu = UIManager::Get()->OpenMenuFor(0, 0, frame);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetItems().size(), 1u);
    UIMenuItem* row = menu->GetItems().front();
    EXPECT_EQ(row->GetText(), "fixed");
    EXPECT_EQ(row->GetX(), 4);
    EXPECT_EQ(row->GetWidth(), 112);
    row->SetName("r");
    EXPECT_EQ(Paint(row), (std::vector<std::string>{"r: fill FF000000", "r: text 3,3 fixed"}));
    row->OnMouseMove(1, 1);
    // The hover colour has alpha 0 in the layout but paints opaque: 250 is FA, giving FFFAFAFA.
    // Leaving the row brings the layout's own colour back.
    EXPECT_EQ(Paint(row), (std::vector<std::string>{"r: fill FFFAFAFA", "r: text 3,3 fixed"}));
    row->OnMouseLeave();
    EXPECT_EQ(Paint(row), (std::vector<std::string>{"r: fill FF000000", "r: text 3,3 fixed"}));
    UIMenuItemSeperator* line = menu->GetSeparators().front();
    line->SetName("s");
    EXPECT_EQ(Paint(line).back(), "s: fill FF090909 0,5,120,6");

    // Written back: the count as loaded, the offset and both templates, not the fixed rows.
    TiXmlElement root("UIXmlFrame");
    // The hover colour is saved with alpha 255, the value in use and not the 0 that was loaded.
    menu->WriteFrameXml(&root);
    TiXmlPrinter printer;
    root.Accept(&printer);
    const std::string saved = printer.CStr();
    for (const char* piece :
         {"adddummylist=\"0\"", "itemoffset=\"4 2\"", "class=\"UIMenuItem\"", "class=\"UIMenuItemSeperator\"",
          "bgcolor=\"255 0 0 0\"", "mousehovercolor=\"255 250 250 250\""})
        EXPECT_NE(saved.find(piece), std::string::npos) << piece;
    EXPECT_EQ(saved.find("fixed"), std::string::npos);
}

TEST_F(UIMenuTest, DummyRowsComeInPairsWithALineAndTheirCountIsCapped)
{
    UIMenu* menu = UIManager::Get()->OpenMenuFor(0, 0, nullptr);
    ASSERT_NE(menu, nullptr);
    menu->ClearItems();
    menu->SetAddDummyList(2);
    std::vector<std::string> texts;
    for (UIMenuItem* row : menu->GetItems())
        texts.push_back(row->GetText());
    EXPECT_EQ(texts, (std::vector<std::string>{"menu item 0", "menu item 0", "menu item 1", "menu item 1"}));
    EXPECT_EQ(menu->GetSeparators().size(), 2u);
    // Each dummy adds two rows of 20 and a line of 10, so the second pair starts at 20 + 20 + 10 =
    // 50.
    EXPECT_EQ(Nth(menu->GetItems(), 2)->GetY(), 50);
    menu->ClearItems();
    // A count this large must be cut to the limit before building starts. Each counted dummy makes
    // two rows, hence twice the limit.
    menu->SetAddDummyList(1 << 30);
    EXPECT_EQ(menu->GetItems().size(), 2u * kUILayoutMaxBuiltControls);
}
