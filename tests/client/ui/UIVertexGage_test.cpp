// The vertex gauge: the edge of its own quad that each gauge type moves, percents past the ends,
// the image refused outside the data folder, input, and its layout element.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIVertexGage.h"

#include <cmath>
#include <limits>

// Creates gauges with a surface and quad of their own, changes percent, image or input state, and
// compares the result with the quad's corners, the surface's texture or the handlers that ran.
// MakeGage sets the surface options and the type before Create, and each gauge is 40 x 20 pixels,
// the size on which the expected numbers rest. Pixels turns the fixture's screen fractions into
// whole pixels for exact comparison.
class UIVertexGageTest : public UiGameControlsFixture
{
protected:
    UIVertexGage* MakeGage(int type)
    {
        auto* gage = new UIVertexGage;
        gage->SetOwnSurface(true);
        gage->SetRenderedTexture(true);
        gage->SetGageType(type);
        gage->Create(10, 10, 40, 20, host);
        return gage;
    }
    // The corners in pixels of the 1024 x 768 screen, rounded.
    static std::vector<int> Pixels(UIWindow* window)
    {
        std::vector<int> out;
        const std::vector<float> c = Corners(window);
        // Corners alternate x and y, so even places scale by the width and odd ones by the height.
        // Rounding removes the small float error that would break the comparison of whole numbers.
        for (size_t i = 0; i < c.size(); ++i)
            out.push_back(static_cast<int>(std::lround(c[i] * (i % 2 == 0 ? 1024.0f : 768.0f))));
        return out;
    }
};

TEST_F(UIVertexGageTest, EachTypeMovesOneEdgeOfItsQuad)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int type;
        float percent;
        int stored;
        std::vector<int> corners; // upper left, lower left, lower right, upper right
    };
    // Type 0 moves the lower edge (50 percent of 20 is 10), 1 the upper (30 percent is 6), 2 the
    // right (25 percent of 40 is 10) and 3 the left. The fraction is cut before the edge is
    // placed: 37.8 is stored as 37, and 7.4 rounds to 7, where 37.8 would give 8. Values past the
    // ends are stored as given while the edge stops at the quad's border; NaN becomes 0, and the
    // unknown type 7 leaves the quad whole.
    const Case cases[] = {
        {0, 100.0f, 100, {0, 0, 0, 20, 40, 20, 40, 0}}, {0, 50.0f, 50, {0, 0, 0, 10, 40, 10, 40, 0}},
        {0, 0.0f, 0, {0, 0, 0, 0, 40, 0, 40, 0}},       {1, 30.0f, 30, {0, 6, 0, 20, 40, 20, 40, 6}},
        {2, 25.0f, 25, {0, 0, 0, 20, 10, 20, 10, 0}},   {3, 100.0f, 100, {40, 0, 40, 20, 40, 20, 40, 0}},
        {0, 37.8f, 37, {0, 0, 0, 7, 40, 7, 40, 0}},     {0, 250.0f, 250, {0, 0, 0, 20, 40, 20, 40, 0}},
        {0, -5.0f, -5, {0, 0, 0, 0, 40, 0, 40, 0}},     {0, nan, 0, {0, 0, 0, 0, 40, 0, 40, 0}},
        {7, 50.0f, 50, {0, 0, 0, 20, 40, 20, 40, 0}},
    };
    for (const Case& c : cases)
    {
        UIVertexGage* gage = MakeGage(c.type);
        gage->SetPercent(c.percent);
        EXPECT_EQ(gage->GetPercent(), c.stored) << c.type << " " << c.percent;
        EXPECT_EQ(Pixels(gage), c.corners) << c.type << " " << c.percent;
        host->RemoveChild(gage);
    }
}

TEST_F(UIVertexGageTest, ImagesOutsideTheDataFolderAreRefused)
{
    UIVertexGage* gage = MakeGage(0);
    // A step to the parent folder, an absolute path and a drive letter. After each one the element
    // still needs a texturing property.
    for (const char* name : {"..\\secret.dds", "/etc/passwd", "c:\\x.dds"})
    {
        gage->SetImageName(name);
        NiScreenElements* element = UIDeviceManager::Get()->GetRenderedElement(gage->GetSurfaceId());
        ASSERT_NE(element, nullptr);
        EXPECT_NE(element->GetProperty(NiProperty::TEXTURING), nullptr)
            << name << ": the surface keeps its own texture";
    }
    gage->SetImageName("ui\\gauge.dds");
    EXPECT_EQ(gage->GetImageName(), "ui\\gauge.dds");
}

TEST_F(UIVertexGageTest, ClickAtReleaseInsideAfterAPressDoubleClickRunsItsHandler)
{
    UIVertexGage* gage = MakeGage(0);
    Handle(gage, {"OnClick", "OnDoubleClick"});
    gage->OnLButtonUp(5, 5);
    EXPECT_TRUE(TakeRuns().empty()) << "a release without the press runs nothing";
    gage->OnLButtonDown(5, 5);
    EXPECT_TRUE(gage->HasCapture());
    // The point 50 lies past the width of 40: the capture ends but no click runs. The later
    // release at (39, 19) is on the last pixel inside.
    gage->OnLButtonUp(50, 5);
    EXPECT_FALSE(gage->HasCapture());
    EXPECT_TRUE(TakeRuns().empty()) << "released outside";
    gage->OnLButtonDown(5, 5);
    gage->OnLButtonUp(39, 19);
    gage->OnLButtonDblClk(1, 1);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick", "OnDoubleClick"}));
}

TEST_F(UIVertexGageTest, LayoutElementReadsBackAndDeviceResetReshapesAgain)
{
    auto* gage = FromXml<UIVertexGage>(
        "<Object class=\"UIVertexGage\" name=\"g\" x=\"0\" y=\"0\" width=\"40\" height=\"20\" ownsurface=\"1\" "
        "renderedTexture=\"1\"><UIVertexGage gageType=\"2\" imageName=\"ui\\cool.dds\"/></Object>");
    ASSERT_NE(gage, nullptr);
    EXPECT_EQ(gage->GetGageType(), 2);
    EXPECT_EQ(gage->GetImageName(), "ui\\cool.dds");
    gage->SetPercent(50.0f);
    gage->OnDeviceLost();
    gage->OnDeviceReset();
    // The percent outlives the device reset: 50 percent of 40 puts the right edge at 20 again.
    EXPECT_EQ(Pixels(gage), (std::vector<int>{0, 0, 0, 20, 20, 20, 20, 0}));
    const auto [first, second] = SaveReload(gage);
    EXPECT_NE(first.find("gageType=\"2\""), std::string::npos) << first;
    EXPECT_EQ(first, second);
}
