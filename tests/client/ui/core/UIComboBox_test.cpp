/*
 * Exercises the combo box together with the drop-down list that UIManager keeps for it. A press on
 * the box asks the manager to open the list, rows report pointing and choosing, and a choice is
 * written back to the box before the list closes. The manager holds one list at a time plus its
 * owner, and a closed list leaves the window list with FlushDeletedWindows(), so tests flush
 * before they go on. The fixture supplies the list's layout file in a temporary UI folder and
 * fixes the screen position that the expected coordinates are based on.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIComboBox.h"
#include "client/ui/core/UIComboBoxList.h"
#include "client/ui/core/UIComboBoxListItem.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/util/DataPath.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace
{
// Logs the selection as it stands during the callback, so "OnClick 4" also proves that the new
// choice was stored before OnClick ran.
class LoggedComboBox : public UIComboBox
{
public:
    int OnClick() override
    {
        UiWindowLog().push_back("OnClick " + std::to_string(GetCurSel()));
        return 0;
    }
};

// Rows of 136 and a bar of 14 fill the width of 150. A height of 80 with lines of 20 shows four
// rows, the number behind the scrolling expectations below.
constexpr const char* kComboListLayout = R"(<UIXmlFrame name="comboboxlist" x="0" y="0" width="150" height="80">
  <UIComboBoxList lineheight="20" itemwidth="150" itemoffsetx="0" itemoffsety="0">
    <Object class="UIComboBoxListItem" name="row" x="0" y="0" width="136" height="20">
      <UIComboBoxListItem text="" bgcolor="10 20 30" selectcolor="200 200 0" />
    </Object>
    <Object class="UIScrollbar" name="bar" x="136" y="0" width="14" height="80" />
  </UIComboBoxList>
</UIXmlFrame>)";
} // namespace

class UIComboBoxTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        // The UI folder is process-wide state, so it is read here before being replaced and put
        // back in TearDown.
        CDataPath::GetUIXmlPath("", m_xmlPath);
        CDataPath::SetUIXmlPath("data\\ui\\uixml\\");
        folder.Write("data/ui/uixml/comboboxlist.xml", kComboListLayout);
        // With the frame at (60, 150), a combo box created at (40, 50) lands at (100, 200) on the
        // screen.
        frame->Move(60, 150);
    }
    void TearDown() override
    {
        // Windows go first, while the temporary layout folder is still the current one.
        UIManager::Get()->Clear();
        CDataPath::SetUIXmlPath(m_xmlPath.c_str());
        UiWidgetFixture::TearDown();
    }
    // listHeight goes into the "lineheight" attribute, which for the combo box is the height of
    // the whole drop-down; the row height comes from the list's own layout. Items are named t0, t1
    // and so on, and the log is emptied so that a test starts with its own events.
    LoggedComboBox* MakeCombo(int texts, int listHeight = 80, int showType = 0)
    {
        auto* combo = new LoggedComboBox;
        combo->SetName("c");
        combo->Create(40, 50, 150, 20, frame);
        // The layout's element, read as the control factory reads it.
        TiXmlDocument doc;
        doc.Parse(("<Object><UIComboBox lineheight=\"" + std::to_string(listHeight) + "\" comboxListShowType=\"" +
                   std::to_string(showType) + "\" /></Object>")
                      .c_str());
        // The element carries no position, and the box keeps the one given to Create.
        combo->LoadWindowXml(doc.RootElement());
        combo->LoadClassXml(doc.RootElement());
        for (int i = 0; i < texts; ++i)
            combo->AddItem(("t" + std::to_string(i)).c_str());
        TakeLog();
        return combo;
    }
    // Gives null when no list is open, and also if the window were of another type.
    UIComboBoxList* OpenList() { return dynamic_cast<UIComboBoxList*>(UIManager::Get()->GetComboBoxList()); }
    std::string m_xmlPath;
};

TEST_F(UIComboBoxTest, TheDropDownOpensBelowOrAboveAndASecondClickClosesIt)
{
    // The combo box is at (100, 200) on the screen, 20 high.
    for (int showType : {0, 1})
    {
        LoggedComboBox* combo = MakeCombo(3, 80, showType);
        UIManager::Get()->ClearCalls();
        combo->OnLButtonDown(1, 1);
        UIComboBoxList* list = OpenList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetX(), 100);
        // Type 0 puts the list under the box, 200 + 20 = 220. Type 1 puts it above, 200 - 80 =
        // 120.
        EXPECT_EQ(list->GetY(), showType == 0 ? 220 : 120);
        EXPECT_EQ(list->GetHeight(), 80);
        EXPECT_EQ(list->GetItemCount(), 3);
        EXPECT_EQ(UIManager::Get()->GetComboBoxOwner(), combo);

        combo->OnLButtonDown(1, 1);
        EXPECT_EQ(OpenList(), nullptr);
        EXPECT_TRUE(TakeLog().empty()); // no choice, no OnClick
        // The closed list is flushed before its owner is taken from the frame and the next type is
        // tried.
        UIManager::Get()->FlushDeletedWindows();
        frame->RemoveChild(combo);
    }
}

TEST_F(UIComboBoxTest, PointingHighlightsAndOnlyAClickChooses)
{
    LoggedComboBox* combo = MakeCombo(5);
    combo->SetCurSel(1);
    combo->OnLButtonDown(1, 1);
    UIComboBoxList* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_TRUE(list->GetItem(1)->IsSelected());
    // The template row gives the rows their size.
    EXPECT_EQ(list->GetItem(0)->GetWidth(), 136);

    // Pointing moves only the list's own selection from 1 to 3. The combo box stays at 1 and no
    // callback is logged.
    list->GetItem(3)->OnMouseMove(2, 2);
    EXPECT_EQ(list->GetCurSel(), 3);
    EXPECT_FALSE(list->GetItem(1)->IsSelected());
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(TakeLog().empty());

    // A press on a row is the choice itself: the box takes index 4, OnClick runs once and the list
    // closes, all without a release.
    list->GetItem(4)->OnLButtonDown(2, 2);
    EXPECT_EQ(combo->GetCurSel(), 4);
    EXPECT_STREQ(combo->GetCurSelText(), "t4");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnClick 4"}));
    EXPECT_EQ(OpenList(), nullptr);
}

TEST_F(UIComboBoxTest, CurSelIsClampedAndAnEmptyBoxShowsNothing)
{
    struct Case
    {
        int texts;
        int index;
        int current;
    };
    // With five items, 7 is pulled down to 4 and -3 up to 0. With no items the selection is -1
    // whatever index is asked for.
    for (const Case& c : {Case{5, 7, 4}, Case{5, -3, 0}, Case{0, 2, -1}, Case{1, 0, 0}})
    {
        LoggedComboBox* combo = MakeCombo(c.texts);
        combo->SetCurSel(c.index);
        EXPECT_EQ(combo->GetCurSel(), c.current) << c.texts << "," << c.index;
        frame->RemoveChild(combo);
    }
    LoggedComboBox* empty = MakeCombo(0);
    // Callers must expect a null text when nothing is selected; painting then draws the background
    // alone.
    EXPECT_EQ(empty->GetCurSelText(), nullptr);
    EXPECT_EQ(Paint(empty), (std::vector<std::string>{"c: fill FF2277AA"}));
    empty->AddItem("shown");
    empty->SetCurSel(0);
    EXPECT_EQ(Paint(empty), (std::vector<std::string>{"c: fill FF2277AA", "c: text 2,2 shown"}));
}

TEST_F(UIComboBoxTest, TheListScrollsToTheCurrentRowAndWithTheWheel)
{
    LoggedComboBox* combo = MakeCombo(20);
    combo->SetCurSel(10);
    combo->OnLButtonDown(1, 1);
    UIComboBoxList* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetVisibleRows(), 4);
    // Row 10 of 20 with four visible rows: 10 - 4 / 2 + 1 = 9, so the current row appears second.
    EXPECT_EQ(list->GetFirstVisible(), 9);
    // PreDraw() runs before the rows are read, since the test looks at their visibility and
    // position as laid out for drawing. Row 11 is then two lines below row 9, at y 40.
    list->PreDraw();
    std::vector<int> shown;
    for (int i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItem(i)->IsShowed())
            shown.push_back(i);
    EXPECT_EQ(shown, (std::vector<int>{9, 10, 11, 12}));
    EXPECT_EQ(list->GetItem(11)->GetY(), 40);
    // A wheel step over a row scrolls the list by three rows, 9 to 12. Two more would reach 18,
    // but the last page of 20 rows starts at 16.
    list->GetItem(10)->OnMouseWheel(1, 1, 120);
    EXPECT_EQ(list->GetFirstVisible(), 12);
    list->OnMouseWheel(1, 1, 120);
    list->OnMouseWheel(1, 1, 120);
    EXPECT_EQ(list->GetFirstVisible(), 16);
    EXPECT_EQ(list->GetScrollbar()->GetPosition(), 16);
}

TEST_F(UIComboBoxTest, PressesOutsideTheOwnerAndTheListCloseIt)
{
    LoggedComboBox* combo = MakeCombo(3);
    AddControl(frame, "elsewhere", 200, 0, 100, 40);
    // One mouse state at a screen point, and whether the list must be closed after it.
    struct Case
    {
        int x, y;
        int left, right;
        bool closes;
    };
    // Screen: the combo box at (100, 200), the list at (100, 220), "elsewhere" at (260, 150).
    const Case cases[] = {
        {110, 230, kUiKeyPressed, kUiKeyUp, false}, // on the list
        {270, 160, kUiKeyUp, kUiKeyUp, false},      // only moving
        {270, 160, kUiKeyPressed, kUiKeyUp, true},  // left press elsewhere
        {110, 230, kUiKeyUp, kUiKeyPressed, false}, // right press on the list
        {110, 205, kUiKeyUp, kUiKeyPressed, true},  // right press on the owner
    };
    for (const Case& c : cases)
    {
        // The rows share a list for as long as it stays open; a new one is opened only after a row
        // that closed it.
        if (!OpenList())
        {
            UIManager::Get()->SetComboBoxOwner(combo);
            combo->OnLButtonDown(1, 1);
            UIManager::Get()->FlushDeletedWindows();
        }
        ASSERT_NE(OpenList(), nullptr);
        Frame(c.x, c.y, c.left, c.right);
        // The second frame turns a press into a release at the same point, so the next row does
        // not start with a button held.
        Frame(c.x, c.y, c.left == kUiKeyPressed ? kUiKeyReleased : kUiKeyUp,
              c.right == kUiKeyPressed ? kUiKeyReleased : kUiKeyUp);
        EXPECT_EQ(OpenList() == nullptr, c.closes) << c.x << "," << c.y;
    }
}

TEST_F(UIComboBoxTest, AMissingListLayoutStillGivesRowsAndABar)
{
    // The file is removed before the first press, because the layout is needed when the list
    // opens. Without the template the rows are 150 by 20, the same size as the combo box, instead
    // of 136 wide.
    std::filesystem::remove(folder.Path() / "data/ui/uixml/comboboxlist.xml");
    LoggedComboBox* combo = MakeCombo(3);
    combo->OnLButtonDown(1, 1);
    UIComboBoxList* list = OpenList();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->GetScrollbar(), nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItem(2)->GetWidth(), 150);
    EXPECT_EQ(list->GetItem(2)->GetHeight(), 20);
}

TEST_F(UIComboBoxTest, LayoutAttributesSaveAndReloadWithTheDummiesAsLoaded)
{
    auto* combo = FromXml<UIComboBox>(R"(<Object class="UIComboBox" name="all" x="0" y="0" width="120" height="20">
        <UIComboBox lineheight="90" adddummylist="3" comboxListShowType="1" textOffX="5" textOffY="4" disable="0"
          decItemWidth="14" decItemHeight="2" itemSelectColor="9 8 7" itemSelectImageName="sel.bmp"
          listItemTextOffsetX="6" listItemTextOffsetY="1"><Font fontheight="13" />
          <UIWallpaper wallpaperfilename="combo.bmp" x="0" y="0" tile="1" usecolorkey="1" colorkey="255 255 0 255" />
        </UIComboBox></Object>)");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetItemCount(), 3);
    const auto [first, second] = SaveReload(combo);
    EXPECT_EQ(first, second);
    for (const char* piece : {"lineheight=\"90\"", "adddummylist=\"3\"", "comboxListShowType=\"1\"", "textOffX=\"5\"",
                              "decItemWidth=\"14\"", "itemSelectColor=\"9 8 7\"", "itemSelectImageName=\"sel.bmp\"",
                              "listItemTextOffsetX=\"6\"", "fontheight=\"13\"", "wallpaperfilename=\"combo.bmp\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;

    // Never set, the count saves as 0 and a reload adds none; a disabled box does not open.
    auto* plain = FromXml<UIComboBox>(R"(<Object class="UIComboBox" name="p" x="0" y="0" width="50" height="20">
        <UIComboBox disable="1" adddummylist="-5" /></Object>)");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetItemCount(), 0);
    // The negative count adds no rows and is written back as 0, not as -5.
    EXPECT_NE(SaveReload(plain).first.find("adddummylist=\"0\""), std::string::npos);
    plain->OnLButtonDown(1, 1);
    EXPECT_EQ(OpenList(), nullptr);
}

TEST_F(UIComboBoxTest, TheManagersListShowsTheCurrentItemMidwayAndOpensOnce)
{
    // What the manager is asked to show, the first visible row expected and the highlighted row,
    // with -1 for none.
    struct Case
    {
        int items;
        int height;
        int current;
        int firstVisible;
        int selected;
    };
    // Four rows of 20 pixels in 80; first row = current - rows / 2 + 1 inside 0 .. items - rows.
    const Case cases[] = {
        {10, 80, 0, 0, 0},   {10, 80, 5, 4, 5}, {10, 80, 9, 6, 9}, {10, 80, -1, 0, -1},
        {10, 80, 12, 6, -1}, {3, 80, 2, 0, 2},  {10, 40, 5, 5, 5}, {0, 80, 0, 0, -1},
    };
    UIManager* ui = UIManager::Get();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.items << " items, height " << c.height << ", current " << c.current);
        std::deque<std::string> texts;
        for (int i = 0; i < c.items; ++i)
            texts.push_back("t" + std::to_string(i));
        UIManager::SComboBoxListRequest request;
        request.x = 10;
        request.y = 20;
        request.width = 150;
        request.height = c.height;
        // The request holds only the address, so the deque must outlive both OpenComboBoxList()
        // calls.
        request.texts = &texts;
        request.current = c.current;
        ui->OpenComboBoxList(request);
        UIComboBoxList* list = OpenList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetItemCount(), c.items);
        EXPECT_EQ(list->GetFirstVisible(), c.firstVisible);
        int selected = -1;
        for (int i = 0; i < c.items; ++i)
            if (list->GetItem(i)->IsSelected())
                selected = i;
        EXPECT_EQ(selected, c.selected);

        // A second list while one is open: nothing opens, the first stays.
        request.current = 0;
        ui->OpenComboBoxList(request);
        EXPECT_EQ(OpenList(), list);
        ui->CloseComboBoxList();
        EXPECT_EQ(OpenList(), nullptr);
        // After the flush only the pointer's value may be used, as in the lookup below; the list
        // must not be dereferenced any more.
        ui->FlushDeletedWindows();
        EXPECT_FALSE(ui->IsWindowListed(list));
    }
}
