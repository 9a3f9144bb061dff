// The rendered-texture view: its background colour and frame switch from the layout (read
// back as written), the frames it still renders, the right-button drag of its camera, and the
// drawn object looked up again every frame so that one the world deleted is not used.
#include "core/UiWidgetTestSupport.h"

#include "client/objects/GameObject.h"
#include "client/ui/UIRenderedTexturesView.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"

#include <string>

namespace
{
// Counts its updates.
class CRenderedViewTestObject : public CGameObject
{
public:
    bool Update(float, float) override
    {
        ++updates;
        return true;
    }
    int updates = 0;
};
} // namespace

class UIRenderedTexturesViewTest : public UiWidgetFixture
{
protected:
    UIRenderedTexturesView* Make(const std::string& own)
    {
        const std::string xml = "<Object class=\"UIRenderedTexturesView\" name=\"rt\" width=\"64\" height=\"64\" "
                                "ownsurface=\"1\" renderedTexture=\"1\" extraDynamicTexture=\"0\">" +
                                own + "</Object>";
        return FromXml<UIRenderedTexturesView>(xml.c_str());
    }
};

TEST_F(UIRenderedTexturesViewTest, BackgroundColourAndFrameSwitchFromTheLayout)
{
    struct SCase
    {
        const char* own;
        float r, g, b, a;
        bool everyFrame;
    };
    const SCase cases[] = {
        {"", 0, 0, 0, 0, true},
        // alpha, red, green, blue
        {"<UIRenderedTexturesView bgColor=\"1 0 0 0\"/>", 0, 0, 0, 1, true},
        {"<UIRenderedTexturesView bgColor=\"0 1 1 1\" renderEveryFrame=\"0\"/>", 1, 1, 1, 0, false},
        {"<UIRenderedTexturesView bgColor=\"0.5 0.25 0.75 1\" renderEveryFrame=\"3\"/>", 0.25f, 0.75f, 1, 0.5f, true},
        // Out of range or not a number: kept inside 0..1.
        {"<UIRenderedTexturesView bgColor=\"7 -2 nan 1\"/>", 0, 0, 1, 1, true},
    };
    for (const SCase& c : cases)
    {
        UIRenderedTexturesView* view = Make(c.own);
        ASSERT_TRUE(view) << c.own;
        EXPECT_STREQ(view->GetClassName(), "UIRenderedTexturesView");
        const NiColorA& colour = view->GetBackgroundColor();
        EXPECT_FLOAT_EQ(colour.r, c.r) << c.own;
        EXPECT_FLOAT_EQ(colour.g, c.g) << c.own;
        EXPECT_FLOAT_EQ(colour.b, c.b) << c.own;
        EXPECT_FLOAT_EQ(colour.a, c.a) << c.own;
        EXPECT_EQ(view->IsRenderEveryFrame(), c.everyFrame) << c.own;
        EXPECT_TRUE(reports.empty()) << c.own;
        auto [first, second] = SaveReload(view);
        EXPECT_EQ(first, second) << c.own;
        frame->RemoveChild(view);
    }
}

TEST_F(UIRenderedTexturesViewTest, FramesCountDownOnlyWhileShown)
{
    UIRenderedTexturesView* view = Make("<UIRenderedTexturesView renderEveryFrame=\"0\"/>");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetFramesToRender(), 2);
    frame->SetShow(false);
    view->Process(0.5f);
    EXPECT_EQ(view->GetFramesToRender(), 2);
    EXPECT_FLOAT_EQ(view->GetElapsedTime(), 0.0f);
    frame->SetShow(true);
    for (int frames : {1, 0, 0})
    {
        view->Process(0.5f);
        EXPECT_EQ(view->GetFramesToRender(), frames);
    }
    // Two renders, then the last picture is kept.
    EXPECT_FLOAT_EQ(view->GetElapsedTime(), 1.0f);
    view->PreDraw();
    EXPECT_EQ(view->GetFramesToRender(), 2);
}

TEST_F(UIRenderedTexturesViewTest, RightButtonDragTurnsTheCameraByTwentyAStep)
{
    UIRenderedTexturesView* view = Make("");
    ASSERT_TRUE(view);
    view->SetCamera(NiPoint3(0, 0, 0), 0.0f, 0.0f, 100.0f, 64.0f, 64.0f, 0.5f, false);
    ASSERT_TRUE(view->GetCamera());
    view->OnMouseMove(10, 5);
    EXPECT_FLOAT_EQ(view->GetCameraRotX(), 0.0f); // not dragging
    view->OnRButtonDown(10, 5);
    struct SStep
    {
        int x;
        float turn;
    };
    for (const SStep& s : {SStep{30, 20}, SStep{40, 40}, SStep{40, 20}, SStep{5, 0}, SStep{4, -20}})
    {
        view->OnMouseMove(s.x, 5);
        EXPECT_FLOAT_EQ(view->GetCameraRotX(), s.turn) << s.x;
    }
    view->OnMouseLeave();
    EXPECT_FALSE(view->IsDragging());
    view->OnMouseMove(60, 5);
    EXPECT_FLOAT_EQ(view->GetCameraRotX(), -20.0f);
    view->SetCameraRot(12.75f, 0.0f);
    EXPECT_FLOAT_EQ(view->GetCameraRotX(), 12.75f);
}

TEST_F(UIRenderedTexturesViewTest, ObjectIsLookedUpEveryFrame)
{
    CGameWorld::Create();
    UIRenderedTexturesView* view = Make("");
    ASSERT_TRUE(view);
    // An object of the world, known by its id.
    auto* listed = new CRenderedViewTestObject;
    CGameWorld::Get()->AddGameObject(listed, 77);
    view->SetRenderObject(listed);
    view->Process(0.1f);
    EXPECT_EQ(listed->updates, 1);
    EXPECT_EQ(view->GetRenderObject(), listed);
    // The world deletes it: the view no longer finds it.
    CGameWorld::Destroy();
    EXPECT_EQ(view->GetRenderObject(), nullptr);
    view->Process(0.1f);
    // An object outside the world is kept by pointer.
    CRenderedViewTestObject outside;
    view->SetRenderObject(&outside);
    view->Process(0.1f);
    EXPECT_EQ(outside.updates, 1);
    view->SetRenderObject(nullptr);
    view->Process(0.1f);
    EXPECT_EQ(outside.updates, 1);
}

// The status and equipment views draw the world's copy of the player; a map load deletes that
// copy and makes a new one, which the view then draws (not the deleted one).
TEST_F(UIRenderedTexturesViewTest, ThePlayerPreviewIsTheWorldsCurrentCopy)
{
    CGameWorld::Create();
    UIRenderedTexturesView* view = Make("");
    ASSERT_TRUE(view);
    auto* first = new CRenderedViewTestObject;
    CGameWorld::Get()->SetRenderTargetPlayer(first);
    view->SetRenderObject(CGameWorld::Get()->GetPlayerPreview());
    EXPECT_EQ(view->GetRenderObject(), first);
    auto* second = new CRenderedViewTestObject;
    CGameWorld::Get()->SetRenderTargetPlayer(second);
    EXPECT_EQ(view->GetRenderObject(), second);
    view->Process(0.1f);
    EXPECT_EQ(second->updates, 1);
    CGameWorld::Destroy();
    EXPECT_EQ(view->GetRenderObject(), nullptr);
}
