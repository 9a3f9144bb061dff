// The mini-map view's zoom walk and hover notices, and the arrow: its picture turned about
// its centre at several headings, its tooltip, and its layout read back.
#include "core/UiWidgetTestSupport.h"

#include "client/ui/UIMiniMapView.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiScreenElementsData.h"
#include "support/InitialisedSeamlessWorld.h"

#include <cmath>
#include <vector>

// The game world stands inside the life of the base fixture: it is created after the base set-up
// and destroyed before the base is taken down. Keep the two in mirrored order.
class UIMiniMapViewTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        CGameWorld::Create();
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        UiWidgetFixture::TearDown();
    }
    // Reads the texture coordinates of corner i, from 0 to 3, out of the first texture set. The
    // arrow must already have its quad.
    static NiPoint2 Uv(const UIMiniMapArrow* arrow, int i)
    {
        return arrow->GetRenderer().GetQuad()->GetScreenElementsData()->GetTextureSet(0)[i];
    }
};

TEST_F(UIMiniMapViewTest, ZoomWalksBetweenItsLimits)
{
    auto* view = FromXml<UIMiniMapView>(
        "<Object class=\"UIMiniMapView\" name=\"map\" width=\"148\" height=\"148\" ownsurface=\"1\" "
        "renderedTextureCircle=\"1\"/>");
    ASSERT_TRUE(view);
    EXPECT_STREQ(view->GetClassName(), "UIMiniMapView");
    EXPECT_NEAR(view->GetZoom(), 0.08f, 1e-6f);
    // The zoom starts at 0.08 and moves by 0.01 a step, so the third step reaches the lower limit
    // of 0.05. The steps asked for beyond it are not stored: the first step out goes straight to
    // 0.06.
    for (float expected : {0.07f, 0.06f, 0.05f, 0.05f, 0.05f, 0.05f})
    {
        view->ZoomIn();
        EXPECT_NEAR(view->GetZoom(), expected, 1e-6f);
    }
    for (float expected : {0.06f, 0.07f, 0.08f, 0.09f, 0.1f, 0.1f})
    {
        view->ZoomOut();
        EXPECT_NEAR(view->GetZoom(), expected, 1e-6f);
    }
    // The script's handler runs once when the pointer rests on the view and once when it goes.
    EXPECT_TRUE(view->GetHoverFlag());
    view->OnMouseHover(10, 10);
    EXPECT_FALSE(view->GetHoverFlag());
    view->OnMouseHover(11, 10);
    EXPECT_FALSE(view->GetHoverFlag());
    view->OnMouseLeave();
    EXPECT_TRUE(view->GetHoverFlag());
    // An x of 500 lies outside the 148 wide view, so the notice must not be spent.
    view->OnMouseHover(500, 10);
    EXPECT_TRUE(view->GetHoverFlag());
    EXPECT_EQ(view->SendUIMessage(nullptr, UIMSG_CLICKED, 0, 0), 0);
    view->OnDeviceReset();
    // A device reset keeps the zoom that was reached and does not go back to the starting 0.08.
    EXPECT_NEAR(view->GetZoom(), 0.1f, 1e-6f);
}

TEST_F(UIMiniMapViewTest, ArrowTurnsAboutThePictureCentre)
{
    auto* arrow = new UIMiniMapArrow;
    arrow->Create(10, 10, 16, 16, frame);
    EXPECT_STREQ(arrow->GetClassName(), "UIMiniMapArrow");
    arrow->SetArrow("", 0.0f);
    ASSERT_TRUE(arrow->GetRenderer().GetQuad());
    arrow->Process(0.016f);
    // Each expected corner below is turned from these upright ones, not from the last angle, so
    // turns that added up would be caught.
    std::vector<NiPoint2> upright;
    for (int i = 0; i < 4; ++i)
        upright.push_back(Uv(arrow, i));
    // Upright: the picture's corners.
    for (const NiPoint2& p : upright)
    {
        // Checks that each coordinate is 0 or 1 without saying which corner is which, so the test
        // does not depend on the order of the corners.
        EXPECT_TRUE(std::fabs(p.x) < 1e-5f || std::fabs(p.x - 1.0f) < 1e-5f) << p.x;
        EXPECT_TRUE(std::fabs(p.y) < 1e-5f || std::fabs(p.y - 1.0f) < 1e-5f) << p.y;
    }
    for (float angle : {1.5707964f, 3.1415927f, -0.7853982f, 0.3f, 6.2831855f})
    {
        const NiPoint2 before = Uv(arrow, 0);
        arrow->SetAngle(angle);
        // The turn waits for the next frame.
        EXPECT_EQ(Uv(arrow, 0).x, before.x);
        arrow->Process(0.016f);
        // Each corner is turned about 0.5,0.5. For a quarter turn the cosine is 0 and the sine 1,
        // so the corner 0,0 has ox and oy of 0.5 and goes to 0.5 - 0.5 = 0 and 0.5 + 0.5 = 1.
        const float c = std::cos(angle), s = std::sin(angle);
        for (int i = 0; i < 4; ++i)
        {
            const float ox = 0.5f - upright[size_t(i)].x, oy = 0.5f - upright[size_t(i)].y;
            EXPECT_NEAR(Uv(arrow, i).x, 0.5f - (ox * c + oy * s), 1e-5f) << angle << " " << i;
            EXPECT_NEAR(Uv(arrow, i).y, 0.5f - (oy * c - ox * s), 1e-5f) << angle << " " << i;
        }
    }
}

// The pictures' set-up must not move or shrink the window's own surface quad, which already
// has the window's size and place on the screen (a scale of 0.015 left the arrow a fraction of
// a pixel wide, the map's box placement moved the view to the screen's corner).
TEST_F(UIMiniMapViewTest, PicturesKeepTheirWindowsPlacement)
{
    auto* arrow = new UIMiniMapArrow;
    arrow->Create(30, 40, 16, 16, frame);
    const NiScreenElements* quad = UIDeviceManager::Get()->GetRenderedElement(arrow->GetSurfaceId());
    ASSERT_TRUE(quad);
    // Place and scale are noted before SetArrow, the call that must leave them alone.
    const NiPoint3 placed = quad->GetTranslate();
    const float scale = quad->GetScale();
    arrow->SetArrow("ui/MiniMap/quest.dds", 0.5f);
    // The arrow must draw on the quad its window surface already has, not on a second one.
    EXPECT_EQ(arrow->GetRenderer().GetQuad(), quad);
    EXPECT_FLOAT_EQ(quad->GetScale(), scale);
    EXPECT_FLOAT_EQ(quad->GetTranslate().x, placed.x);
    EXPECT_FLOAT_EQ(quad->GetTranslate().y, placed.y);
    // Shows that SetArrow did texture the quad, so the unchanged place is not just the result of
    // nothing having happened.
    EXPECT_NE(quad->GetProperty(NiProperty::TEXTURING), nullptr);

    // Declared before the view so that it is there for both set-ups of the picture, on loading and
    // on the device reset.
    InitialisedSeamlessWorld seamless;
    auto* view = FromXml<UIMiniMapView>(
        "<Object class=\"UIMiniMapView\" name=\"map\" x=\"20\" y=\"30\" width=\"148\" height=\"148\" "
        "ownsurface=\"1\" renderedTextureCircle=\"1\"/>");
    ASSERT_TRUE(view);
    const NiScreenElements* circle = view->GetRenderer().GetQuad();
    ASSERT_TRUE(circle);
    const NiPoint3 circlePlaced = circle->GetTranslate();
    const float circleScale = circle->GetScale();
    view->OnDeviceReset(); // sets the picture up again
    // The quad is fetched again because the reset may have replaced it. The box's scale would be
    // 74 / 148 = 0.5, far enough from 1 to be noticed.
    EXPECT_FLOAT_EQ(view->GetRenderer().GetQuad()->GetScale(), circleScale);
    EXPECT_FLOAT_EQ(view->GetRenderer().GetQuad()->GetTranslate().x, circlePlaced.x);
    EXPECT_NEAR(circleScale, 1.0f, 1e-6f) << "the window's own zoom, not the box's 74 / width";
}

TEST_F(UIMiniMapViewTest, ArrowTooltipOnlyWithText)
{
    auto* arrow = new UIMiniMapArrow;
    arrow->Create(30, 40, 16, 16, frame);
    // With no text set, even a hover inside the arrow must not ask for a tooltip.
    arrow->OnMouseHover(4, 4);
    EXPECT_TRUE(ManagerCalls("ShowTooltip").empty());
    arrow->SetTooltipText("quest");
    arrow->OnMouseHover(4, 4);
    arrow->OnMouseHover(40, 4); // outside: nothing
    // The tooltip starts at the arrow's x of 30 and 16 above its y of 40, which gives 24. The
    // single entry shows that the hover at 40, past the 16 wide arrow, asked for nothing.
    EXPECT_EQ(ManagerCalls("ShowTooltip"), (std::vector<std::string>{"30,24,quest,16"}));
}

TEST_F(UIMiniMapViewTest, ArrowLayoutReadsBackWithItsPicture)
{
    auto* arrow = FromXml<UIMiniMapArrow>("<Object class=\"UIMiniMapArrow\" name=\"a\" width=\"16\" height=\"16\">"
                                          "<UIMiniMapArrow ArrowName=\"ui/MiniMap/quest.dds\"/></Object>");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->GetImageName(), "ui/MiniMap/quest.dds");
    auto [first, second] = SaveReload(arrow);
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("ArrowName=\"ui/MiniMap/quest.dds\""), std::string::npos);
    // The picture's name must outlast the loss of the device, as it is what the picture can be
    // found by again afterwards.
    arrow->OnDeviceLost();
    arrow->OnDeviceReset();
    EXPECT_EQ(arrow->GetImageName(), "ui/MiniMap/quest.dds");
}
