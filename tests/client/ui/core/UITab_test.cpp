/*
 * Checks a tab control built from layout XML: which page a press selects, how a page count that
 * disagrees with the pages is handled, and what survives showing, resizing and saving. Most tests
 * build their tab through MakeTab and then compare the digit string from Visible with the page
 * index the tab reports. Presses and tab changes act on the same tab one after another, so each
 * expectation depends on the steps before it.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UITab.h"
#include "client/ui/core/UITabpage.h"
#include "client/ui/core/UITextButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UITabTest : public UiWidgetFixture
{
protected:
    // A tab of "numtab" n with the given pages, click areas side by side 60 wide.
    UITab* MakeTab(int numTab, int pages, const char* extraArea = nullptr)
    {
        std::string xml = R"(<Object class="UITab" name="tab" x="10" y="10" width="180" height="100">)";
        for (int i = 0; i < pages; ++i)
        {
            // An extra area replaces the click area of the last page alone; the others start at 60
            // * i, so page 2 covers x 120 to 179 and y 0 to 19.
            const std::string area = extraArea && i == pages - 1 ? extraArea : std::to_string(60 * i) + " 0 60 20";
            xml +=
                "<Object class=\"UITabpage\" name=\"p" + std::to_string(i) +
                "\" x=\"0\" y=\"0\" width=\"180\" height=\"100\"><UITabpage tabimage=\"\" tabimagepos=\"0 0\" clickpos=\"" +
                area + "\" /></Object>";
        }
        xml += "<UITab numtab=\"" + std::to_string(numTab) + "\" /></Object>";
        return FromXml<UITab>(xml.c_str());
    }
    // Gives one digit per page found among the first three, '1' for shown. A missing page adds
    // nothing, so a tab with two pages yields two digits.
    static std::string Visible(UITab* tab)
    {
        std::string s;
        for (int i = 0; i < 3; ++i)
        {
            auto* page = dynamic_cast<UITabpage*>(tab->FindChildByClass("UITabpage", i));
            if (page)
                s += page->IsShowed() ? '1' : '0';
        }
        return s;
    }
};

TEST_F(UITabTest, PressesInClickAreasSelectPagesAndTheHigherIndexWins)
{
    UITab* tab = MakeTab(3, 3);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(Visible(tab), "100");
    struct Step
    {
        int x, y;
        const char* visible;
        int current;
    };
    // The steps run in order. (70, 30) lies below the 20 high areas and (180, 5) one pixel past
    // the last, so both keep the earlier selection; (179, 19) is the last pixel inside page 2's
    // area.
    const Step steps[] = {
        {70, 10, "010", 1}, {70, 30, "010", 1}, {179, 19, "001", 2}, {0, 0, "100", 0}, {180, 5, "100", 0}};
    for (const Step& s : steps)
    {
        // Through the visible page, which moves the point into the tab's coordinates.
        tab->GetPage(tab->GetCurTab())->OnLButtonDown(s.x, s.y);
        EXPECT_EQ(Visible(tab), s.visible) << s.x << "," << s.y;
        EXPECT_EQ(tab->GetCurTab(), s.current);
    }
    // The last area now spans all 180 pixels, so (10, 10) lies in the areas of both page 0 and
    // page 2.
    UITab* overlapping = MakeTab(3, 3, "0 0 180 20");
    overlapping->OnLButtonDown(10, 10);
    EXPECT_EQ(overlapping->GetCurTab(), 2);
}

TEST_F(UITabTest, PageCountsThatDoNotMatchAreReportedAndTheSparePageIsLeftAlone)
{
    UITab* few = MakeTab(3, 2);
    ASSERT_NE(few, nullptr);
    const auto lines = ConsoleLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "unexpected Tabpage number (2) !!"), lines.end());
    EXPECT_TRUE(reports.empty()); // data, not a programming error: no box
    // Index 2 is within numtab but has no page, so both existing pages end up hidden.
    few->SetCurTab(2);
    EXPECT_EQ(Visible(few), "00");
    EXPECT_EQ(few->GetPage(2), nullptr);

    UITab* many = MakeTab(2, 3);
    const auto more = ConsoleLines();
    EXPECT_NE(std::find(more.begin(), more.end(), "unexpected Tabpage number (3) !!"), more.end());
    many->SetCurTab(1);
    // Page 2 is outside the count of 2: selecting page 1 hides page 0 but leaves the spare page
    // showing.
    EXPECT_EQ(Visible(many), "011");
    frame->SetShow(false);
    frame->SetShow(true);
    EXPECT_EQ(Visible(many), "011");
    EXPECT_EQ(Visible(few), "00");

    // A huge count is capped, not allocated.
    UITab* huge = MakeTab(1 << 30, 0);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->GetNumTab(), kUILayoutMaxBuiltControls);
}

TEST_F(UITabTest, ShowingAgainKeepsOnePageAndPageMessagesReachTheFrame)
{
    UITab* tab = MakeTab(3, 3);
    tab->SetCurTab(1);
    // Shows every page by hand; showing the frame again must bring back page 1 alone.
    for (int i = 0; i < 3; ++i)
        tab->GetPage(i)->SetShow(true);
    frame->SetShow(false);
    frame->SetShow(true);
    EXPECT_EQ(Visible(tab), "010");

    auto* button = new UITextButton;
    button->Create(5, 5, 20, 20, tab->GetPage(1));
    button->SetCommandId(9);
    // Empties the log, so the comparison below sees only what the click caused.
    TakeLog();
    button->OnLButtonDown(1, 1);
    button->OnLButtonUp(1, 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"frame:Msg0,9"}));

    tab->SetRect(10, 10, 300, 150);
    // Page 2 is hidden here, yet it takes the tab's new width in place of its 180.
    EXPECT_EQ(tab->GetPage(2)->GetWidth(), 300);
}

TEST_F(UITabTest, TabAndPagesSaveAndReloadTheirAttributes)
{
    UITab* tab = FromXml<UITab>(R"(<Object class="UITab" name="t" x="0" y="0" width="100" height="80">
        <Object class="UITabpage" name="a" x="0" y="0" width="100" height="80">
          <UITabpage tabimage="tab_a.bmp" tabimagepos="3 4" clickpos="0 0 50 20" /></Object>
        <UITab numtab="1"><UIWallpaper wallpaperfilename="tabs.bmp" x="0" y="0" tile="0" usecolorkey="1" colorkey="255 255 0 255" /></UITab>
        </Object>)");
    ASSERT_NE(tab, nullptr);
    const auto [first, second] = SaveReload(tab);
    EXPECT_EQ(first, second);
    // Two equal saves could both lack an attribute, so each one is also looked for in the text.
    for (const char* piece : {"numtab=\"1\"", "wallpaperfilename=\"tabs.bmp\"", "tabimage=\"tab_a.bmp\"",
                              "tabimagepos=\"3 4\"", "clickpos=\"0 0 50 20\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
}
