// The gauges: the bar patterns, the three-part bar, percentages outside 0..100, the animated
// pictures, and the layout element read back.
#include "UiWidgetPixelSupport.h"

#include "client/ui/core/UIAniGage.h"
#include "client/ui/core/UIControlFactory.h"

#include <cmath>
#include <limits>
#include <memory>

class UIGageTest : public UiWidgetPixelFixture
{
protected:
    // The gauge is created at 0,0 of the shared frame, so each looping test takes it out with
    // RemoveChild before making the next one. Left in place, the old gauge would cover the same
    // pixels as the new one.
    UIGage* MakeGage(int w, int h, int pattern)
    {
        auto* gage = new UIGage;
        gage->Create(0, 0, w, h, frame);
        gage->SetPattern(pattern);
        return gage;
    }
    static constexpr uint32_t kBar = 0xFF00C000;
    // The colour read wherever the gauge draws no bar; the pixel tests use it to find the exact
    // column or row where the bar ends.
    static constexpr uint32_t kBack = 0xFF555555;
};

TEST_F(UIGageTest, PatternsShowTheirPartOfTheBar)
{
    // The picture is as wide and as tall as the largest gauge below (200 and 50), so no sampled
    // pixel lies beyond it.
    const std::string bar = Solid("bar", 200, 50, kBar);
    struct Case
    {
        int pattern;
        int w, h;
        float percent;
        int x, y;
        uint32_t expected;
    };
    // Most pairs sample both sides of the bar's edge. Pattern 3 fills from the left: 37.5% of 200
    // is 75 columns, 0 to 74. Pattern 0 fills from the bottom: 10% of 50 is 5 rows, 45 to 49.
    // Pattern 2 fills from the right: 30% of 100 starts at column 70. Pattern 7 shows no bar even
    // at 90%. A percentage of 250 fills up to the last column, while -20 and NaN leave even column
    // 0 empty.
    const Case cases[] = {
        {3, 200, 10, 37.5f, 74, 5, kBar},  {3, 200, 10, 37.5f, 75, 5, kBack},
        {0, 20, 50, 10.0f, 5, 45, kBar},   {0, 20, 50, 10.0f, 5, 44, kBack},
        {2, 100, 10, 30.0f, 70, 0, kBar},  {2, 100, 10, 30.0f, 69, 0, kBack},
        {7, 100, 10, 90.0f, 50, 5, kBack}, {3, 100, 10, 250.0f, 99, 5, kBar},
        {3, 100, 10, -20.0f, 0, 5, kBack}, {3, 100, 10, std::numeric_limits<float>::quiet_NaN(), 0, 5, kBack},
    };
    for (const Case& c : cases)
    {
        UIGage* gage = MakeGage(c.w, c.h, c.pattern);
        gage->SetGageImages(nullptr, bar.c_str(), nullptr);
        gage->SetPercent(c.percent);
        Paint();
        EXPECT_EQ(Pixel(gage, c.x, c.y), c.expected)
            << "pattern " << c.pattern << " " << c.percent << "% at " << c.x << "," << c.y;
        frame->RemoveChild(gage);
    }
}

TEST_F(UIGageTest, ThreePartBarEndsAndMiddle)
{
    const uint32_t left = 0xFF0000A0, middle = 0xFF00A000, right = 0xFFA00000;
    const std::string l = Solid("left", 8, 10, left), m = Solid("middle", 4, 10, middle),
                      r = Solid("right", 8, 10, right);
    struct Case
    {
        float percent;
        std::vector<std::pair<int, uint32_t>> columns; // x and the colour at y 5
    };
    // At 50% the bar is 50 columns: 8 for the left end, 34 for the middle and 8 for the right end.
    // At 10% the two ends still show whole, so the bar reaches column 15 instead of 9, with no
    // middle. At 5% only the left end shows, again at its full 8 columns. At 0% not even that is
    // drawn.
    const Case cases[] = {
        {50.0f, {{0, left}, {7, left}, {8, middle}, {41, middle}, {42, right}, {49, right}, {50, kBack}}},
        {10.0f, {{0, left}, {7, left}, {8, right}, {15, right}, {16, kBack}}},
        {5.0f, {{0, left}, {7, left}, {8, kBack}}},
        {0.0f, {{0, kBack}}},
    };
    for (const Case& c : cases)
    {
        UIGage* gage = MakeGage(100, 10, 1);
        gage->SetGageImages(l.c_str(), m.c_str(), r.c_str());
        gage->SetPercent(c.percent);
        Paint();
        for (const auto& [x, colour] : c.columns)
            EXPECT_EQ(Pixel(gage, x, 5), colour) << c.percent << "% at " << x;
        frame->RemoveChild(gage);
    }
    // Without the images: a fill in the bar colour.
    UIGage* plain = MakeGage(120, 10, 1);
    // 25% of 120 is 30 columns, so 29 is the last one filled.
    plain->SetPercent(25.0f);
    Paint();
    EXPECT_EQ(Pixel(plain, 29, 5), 0xFFFF5555u);
    EXPECT_EQ(Pixel(plain, 30, 5), kBack);
}

TEST_F(UIGageTest, ImageNamesOutsideTheDataFolderLoadNothing)
{
    // Both files hold the bar colour and cover pixel 1,1, so a name that reached either of them
    // would show there.
    WriteTga("outside.tga", 4, 4, std::vector<uint32_t>(16, kBar));
    WriteTga("data/outside.tga", 4, 4, std::vector<uint32_t>(16, kBar));
    for (const char* name : {"../outside.tga", "/tmp/outside.tga", "c:outside.tga", "..\\..\\outside.tga"})
    {
        UIGage* gage = MakeGage(20, 10, 3);
        gage->SetGageImages(nullptr, name, nullptr);
        gage->SetPercent(100.0f);
        Paint();
        EXPECT_EQ(Pixel(gage, 1, 1), kBack) << name;
        frame->RemoveChild(gage);
    }
    // The refused names are passed over silently; none of them adds a report.
    EXPECT_TRUE(reports.empty());
}

TEST_F(UIGageTest, AnimatedGaugeAlternatesItsPictures)
{
    const uint32_t one = 0xFF101010, two = 0xFF202020;
    auto* gage = new UIAniGage;
    gage->Create(0, 0, 10, 10, frame);
    EXPECT_STREQ(gage->GetClassName(), "UIAniGage");
    gage->SetAniImages(Solid("one", 10, 10, one).c_str(), Solid("two", 10, 10, two).c_str());
    gage->SetPattern(9);
    gage->SetAni(true);
    struct Step
    {
        float elapsed;
        uint32_t shown;
    };
    // No picture time is set here. The picture changes after each half second of summed updates:
    // the first at 0.25, the second at 0.5 and 0.75, the first again at 1.0.
    const Step steps[] = {{0.0f, one}, {0.25f, one}, {0.25f, two}, {0.25f, two}, {0.25f, one}};
    for (const Step& s : steps)
    {
        UIManager::Get()->Update(s.elapsed, pressedOutside);
        Paint();
        EXPECT_EQ(Pixel(gage, 5, 5), s.shown);
    }
    // Once switched off, a full second of updates leaves the index at 0, and neither picture is
    // drawn.
    gage->SetAni(false);
    UIManager::Get()->Update(1.0f, pressedOutside);
    Paint();
    EXPECT_EQ(Pixel(gage, 5, 5), kBack);
    EXPECT_EQ(gage->GetCurrentPicture(), 0);
}

TEST_F(UIGageTest, LayoutElementsReadBack)
{
    const std::string layout = "<Object><UIGage gageleftimage=\"l.tga\" gagemiddleimage=\"m.tga\" "
                               "gagerightimage=\"r.tga\" dummypercent=\"37.5\" gagepatten=\"2.9\" tooltip=\"hp\"/>"
                               "<UIAniGage aniImage1=\"a.tga\" aniImage2=\"b.tga\" aniSecond=\"0.25\"/></Object>";
    TiXmlElement element = Parsed(layout);
    auto* gage = new UIAniGage;
    gage->Create(0, 0, 10, 10, frame);
    // One call reads both elements of the object, the UIGage one and the UIAniGage one. The
    // pattern 2.9 is cut to 2, not rounded to 3.
    gage->LoadClassXml(&element);
    EXPECT_FLOAT_EQ(gage->GetPercent(), 37.5f);
    EXPECT_EQ(gage->GetPattern(), 2);
    EXPECT_FLOAT_EQ(gage->GetPictureSeconds(), 0.25f);
    // Saved, it says what the layout said, not what a script set since.
    gage->SetPercent(80.0f);
    const std::string saved = Saved(gage);
    EXPECT_NE(saved.find("dummypercent=\"37.500000\""), std::string::npos) << saved;
    TiXmlElement again = Parsed(saved);
    auto* copy = new UIAniGage;
    copy->Create(0, 0, 10, 10, frame);
    copy->LoadClassXml(&again);
    // Saving the reloaded copy must give the same text, so no value drifts or gets lost in a load
    // and save cycle.
    EXPECT_EQ(Saved(copy), saved);
    // Without "dummypercent" nothing changes, and 0 is written.
    auto* bare = MakeGage(10, 10, 1);
    TiXmlElement empty = Parsed("<Object><UIGage/></Object>");
    bare->LoadClassXml(&empty);
    EXPECT_NE(Saved(bare).find("dummypercent=\"0.000000\""), std::string::npos);
    // Only all three names change the images.
    TiXmlElement two = Parsed("<Object><UIGage gageleftimage=\"x\" gagemiddleimage=\"y\"/></Object>");
    bare->LoadClassXml(&two);
    EXPECT_EQ(Saved(bare).find("gageleftimage=\"x\""), std::string::npos);

    for (const char* name : {"UIGage", "UIAniGage"})
    {
        // Created below without a parent, the control belongs to the unique_ptr alone, unlike the
        // gauges above that are placed in the frame.
        std::unique_ptr<UIControl> made(CreateControlByTypeId(GetControlTypeId(name)));
        ASSERT_NE(made, nullptr) << name;
        made->Create(0, 0, 1, 1, nullptr);
        EXPECT_STREQ(made->GetClassName(), name);
    }
}
