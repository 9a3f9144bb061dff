// The round gauge: percents outside 0..100 ignored, the tooltip text, presses cycling by 5, the
// manager's list while shown, hover and leave, the fill, and its layout element.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIScreenGage.h"

#include <algorithm>
#include <limits>

class UIScreenGageTest : public UiGameControlsFixture
{
protected:
    UIScreenGage* MakeGage()
    {
        auto* gage = new UIScreenGage;
        gage->Create(20, 30, 64, 64, host);
        return gage;
    }
    // The manager lists the gauge object inside the control, not the control, so the search is for
    // that member's address.
    static bool Listed(UIScreenGage* gage)
    {
        const auto& list = UIManager::Get()->GetScreenGauges();
        return std::find(list.begin(), list.end(), &gage->GetScreenGage()) != list.end();
    }
};

TEST_F(UIScreenGageTest, PercentsOutsideTheRangeChangeNothing)
{
    struct Case
    {
        float percent;
        float kept;
        const char* tooltip;
        int shown;
    };
    // The rows run in order on one gauge, so a refused value shows what the row before left: 101
    // and -1 keep 37.8, and NaN keeps 0. NaN fails every comparison, so the range check has to
    // refuse it too. The texts cut the fraction off, 37.8 giving 37 and not 38.
    const Case cases[] = {
        {37.8f, 37.8f, "37", 37}, {101.0f, 37.8f, "37", 37},
        {-1.0f, 37.8f, "37", 37}, {100.0f, 100.0f, "100", 100},
        {0.0f, 0.0f, "0", 0},     {std::numeric_limits<float>::quiet_NaN(), 0.0f, "0", 0},
    };
    UIScreenGage* gage = MakeGage();
    for (const Case& c : cases)
    {
        gage->SetPercent(c.percent);
        EXPECT_FLOAT_EQ(gage->GetPercent(), c.kept) << c.percent;
        EXPECT_EQ(gage->GetTooltipText(), c.tooltip) << c.percent;
        EXPECT_EQ(gage->GetScreenGage().GetShownCount(), c.shown) << c.percent;
    }
}

TEST_F(UIScreenGageTest, PressesCycleInStepsOfFiveBackToZero)
{
    UIScreenGage* gage = MakeGage();
    gage->SetPercent(90.0f);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i)
    {
        gage->OnLButtonDown(1, 1);
        seen.push_back(gage->GetPercent());
    }
    // From 90 the presses give 95 and 100; the next would be 105, past the end, so it becomes 0
    // and the cycle goes on with 5.
    EXPECT_EQ(seen, (std::vector<float>{95.0f, 100.0f, 0.0f, 5.0f}));
}

TEST_F(UIScreenGageTest, ListedWhileShownAndGoneWithTheControl)
{
    UIScreenGage* gage = MakeGage();
    // Creating the control does not list it; SetShow(true) does.
    EXPECT_FALSE(Listed(gage));
    gage->SetShow(false);
    gage->SetShow(true);
    EXPECT_TRUE(Listed(gage));
    Handle(gage, {"OnHided"});
    gage->SetShow(false);
    EXPECT_FALSE(Listed(gage));
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnHided"}));
    gage->SetShow(true);
    ASSERT_TRUE(Listed(gage));
    // Removed while still listed, because the list holds an address inside the control that would
    // otherwise be left dangling.
    host->RemoveChild(gage);
    EXPECT_TRUE(UIManager::Get()->GetScreenGauges().empty());
}

TEST_F(UIScreenGageTest, HoverShowsThePercentAboveTheGaugeAndLeavingClosesIt)
{
    UIScreenGage* gage = MakeGage();
    gage->OnMouseHover(5, 5);
    EXPECT_TRUE(ManagerCalls("ShowTooltip").empty()) << "no percent set yet";
    gage->SetPercent(42.0f);
    // Positions are relative to the gauge: 70 lies past its width of 64, though on the host it
    // would fall within 20 to 84.
    gage->OnMouseHover(70, 5);
    EXPECT_TRUE(ManagerCalls("ShowTooltip").empty()) << "outside";
    gage->OnMouseHover(5, 5);
    // The tooltip starts at the gauge's x, 20, and at 30 - 64 = -34, one gauge height above its
    // top; 42 is the text.
    EXPECT_EQ(ManagerCalls("ShowTooltip"), (std::vector<std::string>{"20,-34,42,64"}));
    gage->OnMouseLeave();
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
}

TEST_F(UIScreenGageTest, DrawsItsWallpaperOrTheBackgroundAndReadsBackItsLayout)
{
    UIScreenGage* gage = MakeGage();
    EXPECT_EQ(Paint(gage), (std::vector<std::string>{"fill FF555555"}));
    auto* loaded = FromXml<UIScreenGage>(
        "<Object class=\"UIScreenGage\" name=\"round\" x=\"0\" y=\"0\" width=\"64\" height=\"64\">"
        "<UIScreenGage imagename=\"ui\\round.dds\" dummypercent=\"30\">"
        "<UIWallpaper wallpaperfilename=\"back.tga\" x=\"0\" y=\"0\" tile=\"1\"/></UIScreenGage></Object>");
    ASSERT_NE(loaded, nullptr);
    EXPECT_FLOAT_EQ(loaded->GetPercent(), 30.0f);
    EXPECT_EQ(loaded->GetTooltipText(), "30");
    const auto [first, second] = SaveReload(loaded);
    // The live 30 is not what gets written. The searched text has no closing quote, so decimals
    // may follow the 50.
    EXPECT_NE(first.find("dummypercent=\"50"), std::string::npos) << "a preview value: " << first;
    EXPECT_NE(first.find("back.tga"), std::string::npos) << first;
    EXPECT_EQ(first, second);
}
