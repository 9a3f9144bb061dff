#include "UiWidgetTestSupport.h"

#include "client/tables/TableUtil.h"
#include "client/ui/core/UIScrollbar.h"
#include "client/ui/core/UIScrollbarButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UIScrollbarTest : public UiWidgetFixture
{
protected:
    UIScrollbar* MakeBar(int w = 14, int h = 100)
    {
        auto* bar = new UIScrollbar;
        bar->SetName("bar");
        bar->Create(0, 0, w, h, list);
        TakeLog();
        return bar;
    }
    // The positions the list heard (message 25).
    std::vector<std::string> Heard()
    {
        std::vector<std::string> out;
        for (const std::string& line : TakeLog())
            if (line.rfind("list:Msg25,", 0) == 0)
                out.push_back(line.substr(11));
        return out;
    }
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        list = AddControl(frame, "list", 10, 10, 200, 200);
    }
    TestUIControl* list = nullptr;
};

TEST_F(UIScrollbarTest, SetRangeClampsPageTotalAndPosition)
{
    struct Case
    {
        int position, page, total;
        int wantPage, wantTotal, wantMax, wantPosition;
    };
    const Case cases[] = {
        {5, 10, 4, 10, 10, 0, 0}, {50, 10, 30, 10, 30, 20, 20},
        {3, 0, 10, 1, 10, 10, 3}, {-4, 5, 20, 5, 20, 15, 0},
        {7, -3, -9, 1, 1, 0, 0},  {INT32_MAX, -2, INT32_MAX, 1, INT32_MAX, INT32_MAX, INT32_MAX},
    };
    UIScrollbar* bar = MakeBar();
    for (const Case& c : cases)
    {
        bar->SetRange(c.position, c.page, c.total);
        EXPECT_EQ(bar->GetPage(), c.wantPage) << c.position << "," << c.page << "," << c.total;
        EXPECT_EQ(bar->GetTotal(), c.wantTotal) << c.position << "," << c.page << "," << c.total;
        EXPECT_EQ(bar->GetMaxPosition(), c.wantMax) << c.position << "," << c.page << "," << c.total;
        EXPECT_EQ(bar->GetPosition(), c.wantPosition) << c.position << "," << c.page << "," << c.total;
    }
    EXPECT_TRUE(Heard().empty()); // a range sends nothing

    // With "hide", nothing to scroll hides the bar, something to scroll shows it.
    bar->SetHide(true);
    bar->SetRange(5, 10, 4);
    EXPECT_FALSE(bar->IsShowed());
    bar->SetShow(true);
    EXPECT_FALSE(bar->IsShowed()); // it hides itself again when shown
    bar->SetRange(0, 10, 30);
    EXPECT_TRUE(bar->IsShowed());
}

TEST_F(UIScrollbarTest, ThumbAndZonesFollowTheRange)
{
    struct Case
    {
        int width, position, page, total;
        int thumbTop, thumbLength;
        std::vector<std::pair<int, UIScrollbar::Zone>> zones;
    };
    // 100 high, buttons 14: the track is 72 long, from 14 to 86.
    const Case cases[] = {
        {14,
         0,
         0,
         0,
         14,
         72,
         {{13, UIScrollbar::ZONE_UP_BUTTON}, {14, UIScrollbar::ZONE_THUMB}, {86, UIScrollbar::ZONE_DOWN_BUTTON}}},
        // 72 x 1 / 1000 is 0: the thumb is as long as the bar is wide.
        {14, 0, 1, 1000, 14, 14, {{27, UIScrollbar::ZONE_THUMB}, {28, UIScrollbar::ZONE_PAGE_DOWN}}},
        {14,
         999,
         1,
         1000,
         72,
         14,
         {{71, UIScrollbar::ZONE_PAGE_UP}, {85, UIScrollbar::ZONE_THUMB}, {86, UIScrollbar::ZONE_DOWN_BUTTON}}},
        // 72 x 10 / 40 = 18 long; (72 - 18) x 15 / 30 + 14 = 41.
        {14,
         15,
         10,
         40,
         41,
         18,
         {{40, UIScrollbar::ZONE_PAGE_UP},
          {41, UIScrollbar::ZONE_THUMB},
          {58, UIScrollbar::ZONE_THUMB},
          {59, UIScrollbar::ZONE_PAGE_DOWN}}},
    };
    for (const Case& c : cases)
    {
        UIScrollbar* bar = MakeBar(c.width);
        if (c.total)
            bar->SetRange(c.position, c.page, c.total);
        EXPECT_EQ(bar->GetThumbTop(), c.thumbTop) << c.total << "," << c.position;
        EXPECT_EQ(bar->GetThumbLength(), c.thumbLength) << c.total << "," << c.position;
        for (const auto& [y, zone] : c.zones)
            EXPECT_EQ(bar->GetZone(y), zone) << "y " << y;
        list->RemoveChild(bar);
    }
}

TEST_F(UIScrollbarTest, PressesButtonsWheelAndDragMoveThePositionAndReportIt)
{
    UIScrollbar* bar = MakeBar();
    bar->SetRange(15, 10, 40); // max 30, thumb 41..59
    struct Step
    {
        const char* what;
        int y;
        int delta;
        std::vector<std::string> heard;
        int position;
    };
    const Step steps[] = {
        {"up button", 5, 0, {"14"}, 14},
        {"down button", 95, 0, {"15"}, 15},
        // (41 - 20) x 30 / (100 - 14 - 18) = 9, raised to page - 1.
        {"page up", 20, 0, {"6"}, 6},
        // At 6 the thumb is 24..42: (80 - 42) x 30 / 68 = 16.
        {"page down", 80, 0, {"22"}, 22},
        {"wheel toward the user", 0, 120, {"25"}, 25},
        {"wheel away", 0, -120, {"22"}, 22},
    };
    for (const Step& s : steps)
    {
        if (s.delta)
            bar->OnMouseWheel(5, 50, s.delta);
        else
        {
            bar->OnLButtonDown(5, s.y);
            bar->OnLButtonUp(5, s.y);
        }
        EXPECT_EQ(Heard(), s.heard) << s.what;
        EXPECT_EQ(bar->GetPosition(), s.position) << s.what;
    }
    EXPECT_FALSE(bar->HasCapture());

    // Drag the thumb (53..71 at 22): 54 pixels of free track for 30 positions.
    bar->OnLButtonDown(5, 60);
    EXPECT_TRUE(bar->HasCapture());
    bar->OnMouseMove(5, 69); // + 9 x 30 / 54 = 5
    bar->OnMouseMove(5, 69);
    bar->OnMouseMove(5, 500);
    bar->OnMouseMove(5, -500);
    bar->OnLButtonUp(5, 0);
    bar->OnMouseMove(5, 60); // released: no drag
    EXPECT_EQ(Heard(), (std::vector<std::string>{"27", "30", "0"}));
}

TEST_F(UIScrollbarTest, ButtonsScrollByTheirClicksAndNothingMovesPastTheEnds)
{
    UIScrollbar* bar = MakeBar();
    bar->SetRange(20, 10, 30);
    UIScrollbarButton* down = bar->GetDownButton();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->GetCommandId(), 2);
    EXPECT_EQ(bar->GetUpButton()->GetCommandId(), 1);
    EXPECT_EQ(down->GetY(), 86);
    for (int i = 0; i < 10; ++i)
    {
        down->OnLButtonDown(1, 1);
        down->OnLButtonUp(1, 1);
    }
    EXPECT_TRUE(Heard().empty());
    // Held, it repeats every frame after the press.
    WidgetTestNow() = 5000;
    bar->GetUpButton()->OnLButtonDown(1, 1);
    for (int i = 1; i <= 3; ++i)
    {
        WidgetTestNow() = 5000 + 16 * i;
        bar->GetUpButton()->OnMouseHover(1, 1);
    }
    bar->GetUpButton()->OnLButtonUp(1, 1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"19", "18", "17", "16"}));

    bar->SetRect(0, 0, 14, 200);
    EXPECT_EQ(down->GetY(), 186);
}

TEST_F(UIScrollbarTest, DrawingFillsTrackAndThumbOrUsesTheThumbImages)
{
    UIScrollbar* bar = MakeBar(20, 100);
    bar->SetRange(0, 10, 40);
    // Buttons 20 long: a track of 60 and a thumb of 15 raised to the width.
    EXPECT_EQ(Paint(bar), (std::vector<std::string>{"bar: fill FF444444", "bar: fill FF777777 0,20,20,40"}));

    WriteTga("data/ui/t.tga", 20, 4, std::vector<uint32_t>(80, 0xFF101010u));
    WriteTga("data/ui/m.tga", 20, 2, std::vector<uint32_t>(40, 0xFF202020u));
    WriteTga("data/ui/b.tga", 20, 5, std::vector<uint32_t>(100, 0xFF303030u));
    bar->SetThumbImages("t.tga", "m.tga", "b.tga");
    EXPECT_EQ(Paint(bar), (std::vector<std::string>{"bar: fill FF444444", "bar: image t.tga 0,20",
                                                    "bar: image b.tga 0,35", "bar: tiled m.tga"}));

    // The arrows of buttons without images, on grey; pressed they move by a pixel.
    UIScrollbarButton* up = bar->GetUpButton();
    up->SetName("up");
    const TextSize arrow = [&] {
        TextSize s{};
        painter.Measure(KTEXT("▲"), 2, UIFont(), s);
        return s;
    }();
    const std::string at = std::to_string((20 - arrow.cx) / 2) + "," + std::to_string((20 - arrow.cy) / 2 + 1);
    EXPECT_EQ(Paint(up),
              (std::vector<std::string>{"up: fill FFC8C8C8", std::string("up: text ") + at + " " + KTEXT("▲")}));
}

TEST_F(UIScrollbarTest, LayoutButtonsColoursAndImagesSaveAndReload)
{
    auto* bar = FromXml<UIScrollbar>(R"(<Object class="UIScrollbar" name="s" x="0" y="0" width="16" height="120">
        <UIScrollbar hide="1" bgcolor="200 1 2 3" thumbcolor="100 4 5 6" thumbtopimage="t.bmp" thumbmiddleimage="m.bmp">
          <UIWallpaper wallpaperfilename="track.bmp" x="0" y="0" tile="1" usecolorkey="0" colorkey="255 255 0 255" />
          <Object class="UIScrollbarButton" name="up" x="0" y="0" width="16" height="18">
            <UIImageButton imagename1="u1.bmp" /></Object>
          <Object class="UIScrollbarButton" name="down" x="0" y="102" width="16" height="18" />
        </UIScrollbar></Object>)");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetThumbTop(), 18); // the button length is the up button's height
    EXPECT_STREQ(bar->GetUpButton()->GetImage(0).GetFileName(), "u1.bmp");
    EXPECT_FALSE(bar->IsShowed());
    EXPECT_EQ(bar->GetChildren().size(), 2u);
    const auto [first, second] = SaveReload(bar);
    EXPECT_EQ(first, second);
    for (const char* piece :
         {"hide=\"1\"", "bgcolor=\"200 1 2 3\"", "thumbcolor=\"100 4 5 6\"", "thumbtopimage=\"\"",
          "wallpaperfilename=\"track.bmp\"", "name=\"up\"", "name=\"down\"", "imagename1=\"u1.bmp\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
    // The buttons are written once, inside the bar's element.
    EXPECT_EQ(first.find("name=\"up\""), first.rfind("name=\"up\""));
    EXPECT_GT(first.find("name=\"up\""), first.find("<UIScrollbar "));
}
