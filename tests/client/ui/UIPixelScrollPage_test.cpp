// The pixel scroll page: the range and steps from the lowest-starting child, steps of at least
// one pixel, content height, scrolling by differences, a page without its scroll bar, and the
// steps surviving a save.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIPixelScrollPage.h"
#include "client/ui/core/UIScrollbar.h"

namespace
{
// The page's own element holds the step attributes and the content children, while the bar stands
// beside that element as a direct child of the outer object. It spans y 0 to 300, the full page
// height, and the range cases below depend on that.
std::string PixelPageXml(const std::string& steps, const std::string& content)
{
    return "<Object class=\"UIPixelScrollPage\" name=\"MainView\" x=\"0\" y=\"0\" width=\"200\" height=\"300\">"
           "<UIPixelScrollPage " +
           steps + ">" + content +
           "</UIPixelScrollPage>"
           "<Object class=\"UIScrollbar\" name=\"PageScrollBar\" x=\"186\" y=\"0\" width=\"14\" height=\"300\"/>"
           "</Object>";
}
// A child's bottom edge is y + height, so ("b", 500, 80) ends at pixel 580. The two are separate
// because the range depends on where a child starts as well as on where it ends.
std::string PixelPageChild(const char* name, int y, int height)
{
    return std::string("<Object class=\"UIWallpaper\" name=\"") + name + "\" x=\"0\" y=\"" + std::to_string(y) +
           "\" width=\"100\" height=\"" + std::to_string(height) + "\"/>";
}
} // namespace

class UIPixelScrollPageTest : public UiGameControlsFixture
{
protected:
    // Gives null when the created control is of another class, so each test asserts the result
    // before using it. The document dies on return; the page has to live without it.
    UIPixelScrollPage* Load(const std::string& xml)
    {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        return dynamic_cast<UIPixelScrollPage*>(CreateControlFromXml(host, doc.RootElement()));
    }
    static UIScrollbar* Bar(UIPixelScrollPage* page)
    {
        return dynamic_cast<UIScrollbar*>(page->FindControl("UIScrollbar", "PageScrollBar"));
    }
};

TEST_F(UIPixelScrollPageTest, RangeAndStepsComeFromTheLowestStartingChild)
{
    struct Case
    {
        const char* what;
        // With no attributes the whole height is a single step, as if divided by 1: the child from
        // 5 to 400 gives steps of 400.
        std::string steps;
        std::string content;
        int total;
        // The largest bottom edge among the content, without the bar: in the last case it is 10
        // although the bar reaches 300.
        int contentHeight;
        int lineStep;
        int wheelStep;
    };
    // The total is the bottom of the child that starts lowest, but at least the page's 300. In the
    // second case b starts at 500, below the tall child's 100, so the total is 580 although the
    // tall child ends at 1000. The steps divide that bottom by the attributes: 580 / 20 = 29 and
    // 580 / 10 = 58. For ten pixels 10 / 20 gives 0, raised to 1. In the last case the bar ties
    // with the child at y 0 and wins, hence steps of 300.
    const Case cases[] = {
        {"steps of 29 and 58", "ButtonScrollIncreaseValue=\"20\" WheelScrollIncreaseValue=\"10\"",
         PixelPageChild("a", 0, 40) + PixelPageChild("b", 500, 80), 580, 580, 29, 58},
        {"a tall child higher up", "ButtonScrollIncreaseValue=\"20\" WheelScrollIncreaseValue=\"10\"",
         PixelPageChild("tall", 100, 900) + PixelPageChild("b", 500, 80), 580, 1000, 29, 58},
        {"ten pixels (the bar holds a page)", "ButtonScrollIncreaseValue=\"20\" WheelScrollIncreaseValue=\"10\"",
         PixelPageChild("a", 5, 5), 300, 10, 1, 1},
        {"no step counts", "", PixelPageChild("a", 5, 395), 400, 400, 400, 400},
        {"the bar starts as high as the content", "", PixelPageChild("a", 0, 10), 300, 10, 300, 300},
    };
    for (const Case& c : cases)
    {
        UIPixelScrollPage* page = Load(PixelPageXml(c.steps, c.content));
        ASSERT_NE(page, nullptr) << c.what;
        page->UpdateScrollRange();
        UIScrollbar* bar = Bar(page);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetTotal(), c.total) << c.what;
        EXPECT_EQ(bar->GetPage(), 300) << c.what;
        EXPECT_EQ(page->GetContentHeight(), c.contentHeight) << c.what;
        EXPECT_EQ(bar->GetLineStep(), c.lineStep) << c.what;
        EXPECT_EQ(bar->GetWheelStep(), c.wheelStep) << c.what;
        host->RemoveChild(page);
    }
}

TEST_F(UIPixelScrollPageTest, StepsArePixelsOfTheContentAndAtLeastOne)
{
    UIPixelScrollPage* page = Load(PixelPageXml("ButtonScrollIncreaseValue=\"20\" WheelScrollIncreaseValue=\"10\"",
                                                PixelPageChild("a", 0, 40) + PixelPageChild("b", 500, 80)));
    ASSERT_NE(page, nullptr);
    page->UpdateScrollRange();
    UIScrollbar* bar = Bar(page);
    bar->OnMouseWheel(0, 0, 1);
    EXPECT_EQ(page->GetScrollOffset(), 58) << "the wheel step";
    // Bar and page each hold a position, so both go back to 0 before the arrow is tried; otherwise
    // the 58 of the wheel would still be in the offset.
    bar->SetRange(0, 300, 580);
    page->ScrollTo(0);
    bar->SendUIMessage(nullptr, 0, 2, 0);
    EXPECT_EQ(page->GetScrollOffset(), 29) << "the arrow step";
}

TEST_F(UIPixelScrollPageTest, ScrollingMovesTheContentByTheDifferenceAndNeverTheBar)
{
    UIPixelScrollPage* page = Load(PixelPageXml("", PixelPageChild("a", 10, 40) + PixelPageChild("b", 500, 80)));
    ASSERT_NE(page, nullptr);
    UIWindow* b = page->FindControl("UIWallpaper", "b");
    ASSERT_NE(b, nullptr);
    // Message 25 carries the new absolute position, and the children move by its difference from
    // the old one: 0 to 100 takes b from 500 to 400, then 100 to 40 brings it back by 60 to 460.
    page->SendUIMessage(Bar(page), 25, 100, 0);
    EXPECT_EQ(b->GetY(), 400);
    page->SendUIMessage(Bar(page), 25, 40, 0);
    EXPECT_EQ(b->GetY(), 460);
    EXPECT_EQ(Bar(page)->GetY(), 0);
    // Hiding puts b at y 0 but leaves the offset at 40, so the offset no longer describes where
    // the children are until ResetScroll clears it.
    page->HideAll();
    EXPECT_EQ(b->GetY(), 0);
    EXPECT_FALSE(Bar(page)->IsShowed());
    EXPECT_EQ(page->GetScrollOffset(), 40) << "HideAll keeps the offset";
    page->ResetScroll();
    EXPECT_EQ(page->GetScrollOffset(), 0);
    EXPECT_EQ(page->GetContentHeight(), 0) << "nothing shown";
    page->OnMouseWheel(0, 0, 1);
    EXPECT_EQ(page->GetScrollOffset(), 0) << "a hidden bar takes no wheel";
}

TEST_F(UIPixelScrollPageTest, APageWithoutItsScrollBarOnlyReports)
{
    TiXmlDocument doc;
    // There is a scroll bar, but not under the name PageScrollBar, so this also covers a lookup by
    // class alone. The calls below have to return with the offset still 0.
    doc.Parse("<Object class=\"UIPixelScrollPage\" name=\"p\" x=\"0\" y=\"0\" width=\"200\" height=\"300\">"
              "<Object class=\"UIScrollbar\" name=\"OtherBar\" x=\"186\" y=\"0\" width=\"14\" height=\"300\"/>"
              "</Object>");
    auto* page = dynamic_cast<UIPixelScrollPage*>(CreateControlFromXml(host, doc.RootElement()));
    ASSERT_NE(page, nullptr);
    page->UpdateScrollRange();
    page->ResetScroll();
    page->OnMouseWheel(0, 0, -1);
    EXPECT_EQ(page->GetScrollOffset(), 0);
}

TEST_F(UIPixelScrollPageTest, TheStepsAndTheContentReadBackAfterASave)
{
    UIPixelScrollPage* page = Load(
        PixelPageXml("ButtonScrollIncreaseValue=\"20\" WheelScrollIncreaseValue=\"10\"", PixelPageChild("a", 5, 40)));
    ASSERT_NE(page, nullptr);
    const auto [first, second] = SaveReloadIn(host, page);
    EXPECT_EQ(first, second);
    TiXmlDocument doc;
    doc.Parse(first.c_str());
    auto* again = dynamic_cast<UIPixelScrollPage*>(CreateControlFromXml(host, doc.RootElement()));
    ASSERT_NE(again, nullptr);
    // The layout stores the divisors and not pixel steps, which for this 45-pixel content would be
    // 2 and 4.
    EXPECT_EQ(again->GetButtonStepDivisor(), 20);
    EXPECT_EQ(again->GetWheelStepDivisor(), 10);
    EXPECT_NE(again->FindControl("UIWallpaper", "a"), nullptr);
    EXPECT_NE(again->FindControl("UIScrollbar", "PageScrollBar"), nullptr);
}
