// The other image buttons: the toggle flipping only on a click, the images of each state, the
// index button's -1, the sprite button's images and blink, and the resize handle's reports,
// cursor and images; each one's layout read back.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIImageToggleButton.h"
#include "client/ui/UIIndexImageButton.h"
#include "client/ui/UIResizeButton.h"
#include "client/ui/UISpriteImageButton.h"

namespace
{
class ResizeParent : public TestUIControl
{
public:
    using TestUIControl::TestUIControl;
    // Keeps every message, whoever sent it, as "id:a,b". An unexpected report therefore fails the
    // comparison instead of being lost.
    int SendUIMessage(UIWindow*, int messageId, intptr_t a, intptr_t b) override
    {
        reports.push_back(std::to_string(messageId) + ":" + std::to_string(a) + "," + std::to_string(b));
        return 0;
    }
    std::vector<std::string> reports;
};
} // namespace

class UIImageToggleButtonTest : public UiGameControlsFixture
{
protected:
    // Writes small pictures on demand. A test can load a layout first and write the files later,
    // because the images are still found by a Paint that comes after.
    void Pictures(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            WriteTga(std::string("data/ui/") + name, 2, 2, std::vector<uint32_t>(4, 0xFF804020));
    }
};

TEST_F(UIImageToggleButtonTest, FlipsOnlyOnAClickAndTheHandlerSeesTheNewState)
{
    auto* button = new UIImageToggleButton;
    button->Create(0, 0, 20, 20, host);
    Handle(button, {"OnClick"});
    button->OnLButtonDown(5, 5);
    // x 40 is outside the 20 pixel wide button, so this press and release is no click: neither the
    // toggle nor the handler may react.
    button->OnLButtonUp(40, 5);
    EXPECT_FALSE(button->IsToggled()) << "released outside";
    EXPECT_TRUE(TakeRuns().empty());
    button->OnLButtonDown(5, 5);
    button->OnLButtonUp(5, 5);
    EXPECT_TRUE(button->IsToggled());
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnClick"}));
}

TEST_F(UIImageToggleButtonTest, EachStateDrawsItsImageOfTheToggledSet)
{
    auto* button = FromXml<UIImageToggleButton>(
        "<Object class=\"UIImageToggleButton\" name=\"t\" x=\"0\" y=\"0\" width=\"20\" height=\"20\">"
        "<UIImageButton imagename1=\"n1.tga\" imagename2=\"n2.tga\" imagename3=\"n3.tga\" imagename4=\"n4.tga\" "
        "imagename5=\"n5.tga\"/><UIImageToggleButton onimagename1=\"o1.tga\" onimagename2=\"o2.tga\" "
        "onimagename3=\"o3.tga\" onimagename4=\"o4.tga\" onimagename5=\"o5.tga\"/></Object>");
    ASSERT_NE(button, nullptr);
    Pictures({"n1.tga", "n2.tga", "n3.tga", "n4.tga", "n5.tga", "o1.tga", "o2.tga", "o3.tga", "o4.tga", "o5.tga"});
    // The five images stand for normal, pointer over, pressed, pressed with the pointer outside,
    // and disabled. The checks go through them in that order.
    EXPECT_EQ(Paint(button), (std::vector<std::string>{"t: image n1.tga 0,0"}));
    button->OnMouseMove(5, 5);
    EXPECT_EQ(Paint(button), (std::vector<std::string>{"t: image n2.tga 0,0"}));
    // The toggle only changes the set, from the n to the o pictures; which of the five is drawn
    // still depends on the pointer and the button.
    button->SetToggle(true);
    button->OnLButtonDown(5, 5);
    EXPECT_EQ(Paint(button), (std::vector<std::string>{"t: image o3.tga 0,0"}));
    // The button is still held while the pointer leaves, which gives the fourth image instead of
    // the normal one.
    button->OnMouseMove(40, 5);
    EXPECT_EQ(Paint(button), (std::vector<std::string>{"t: image o4.tga 0,0"}));
    button->Enable(false);
    EXPECT_EQ(Paint(button), (std::vector<std::string>{"t: image o5.tga 0,0"}));
    const auto [first, second] = SaveReload(button);
    EXPECT_EQ(first, second);
    auto* defaults = FromXml<UIImageToggleButton>(
        "<Object class=\"UIImageToggleButton\" name=\"d\" x=\"0\" y=\"0\" width=\"20\" height=\"20\">"
        "<UIImageToggleButton/></Object>");
    ASSERT_NE(defaults, nullptr);
    // Image numbers count from 0 here and from 1 in the layout, so 4 is onimagename5, left out
    // above and filled with its default name.
    EXPECT_STREQ(defaults->GetOnImage(4).GetFileName(), "button5.bmp");
}

TEST_F(UIImageToggleButtonTest, IndexButtonAnswersMinusOneUntilGivenAnIndex)
{
    auto* button = new UIIndexImageButton;
    button->Create(0, 0, 20, 20, host);
    EXPECT_STREQ(button->GetClassName(), "UIIndexImageButton");
    EXPECT_EQ(button->GetIndex(), -1);
    button->SetIndex(12);
    EXPECT_EQ(button->GetIndex(), 12);
}

TEST_F(UIImageToggleButtonTest, SpriteButtonFlipsOnEveryReleaseAndBlinksBetweenItsFirstTwoImages)
{
    auto* button = FromXml<UISpriteImageButton>(
        "<Object class=\"UISpriteImageButton\" name=\"s\" x=\"0\" y=\"0\" width=\"20\" height=\"20\">"
        "<UISpriteImageButton onimagename1=\"s1.tga\" onimagename2=\"s2.tga\" spritTime=\"0.5\"/></Object>");
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->GetSpritePeriod(), 0.5f);
    EXPECT_STREQ(button->GetOnImage(2).GetFileName(), "button3.bmp");
    // Never pressed and released outside, the case in which the plain toggle button does nothing.
    button->OnLButtonUp(40, 40);
    EXPECT_TRUE(button->IsToggled()) << "a release without a click flips it too";
    button->OnLButtonDown(5, 5);
    // The press adds no flip of its own: a full click changes the state once, from on back to off.
    button->OnLButtonUp(5, 5);
    EXPECT_FALSE(button->IsToggled());
    std::vector<std::string> shown;
    // With a period of 0.5 s, 0.3 is too short and no image is chosen yet. 0.6 passes the first
    // period and gives s1, 0.9 changes nothing, and 1.2 passes the second and gives s2.
    for (float dt : {0.3f, 0.3f, 0.3f, 0.3f})
    {
        button->Process(dt);
        shown.push_back(button->GetSpriteImage().GetFileName());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "s1.tga", "s1.tga", "s2.tga"}));
    const auto [first, second] = SaveReload(button);
    EXPECT_EQ(first, second);
}

TEST_F(UIImageToggleButtonTest, ResizeHandleReportsMovesOnlyWhilePressed)
{
    auto* parent = new ResizeParent("columns");
    parent->Create(0, 0, 200, 50, host);
    auto* handle = new UIResizeButton;
    // The name is used as a number: it comes back as the first value of each report, so the parent
    // can tell its handles apart.
    handle->SetName("3");
    handle->Create(50, 0, 4, 20, parent);
    // This move comes before the press and the one to 9 after the release; neither may show up in
    // the reports.
    handle->OnMouseMove(2, 5);
    handle->OnLButtonDown(1, 1);
    EXPECT_EQ(handle->GetState(), 2);
    handle->OnMouseMove(7, 5);
    // Positions are relative to the handle and may be negative, when it is dragged to the left of
    // itself.
    handle->OnMouseMove(-12, 5);
    handle->OnLButtonUp(0, 0);
    handle->OnMouseMove(9, 5);
    EXPECT_EQ(parent->reports, (std::vector<std::string>{"52:3,7", "52:3,-12"}));
    EXPECT_FALSE(handle->HasCapture());
    handle->SetName("column");
    handle->OnLButtonDown(1, 1);
    handle->OnMouseMove(1, 1);
    EXPECT_EQ(parent->reports.back(), "52:0,1") << "a name that is no number";
    handle->OnLButtonUp(1, 1);
}

TEST_F(UIImageToggleButtonTest, ResizeHandleStatesCursorAndImages)
{
    auto* handle = FromXml<UIResizeButton>(
        "<Object class=\"UIResizeButton\" name=\"0\" x=\"0\" y=\"0\" width=\"4\" height=\"20\" ownsurface=\"1\">"
        "<UIResizeButton widthsize=\"10 20\" imagename1=\"r1.tga\" imagename2=\"r2.tga\" imagename3=\"r3.tga\"/>"
        "</Object>");
    ASSERT_NE(handle, nullptr);
    // The picture files do not exist yet, so after the clearing fill the handle is painted plain
    // white.
    EXPECT_EQ(Paint(handle), (std::vector<std::string>{"0: fill 00000000", "0: fill FFFFFFFF"})) << "no images load";
    Pictures({"r1.tga", "r2.tga", "r3.tga"});
    handle->OnMouseHover(1, 1);
    // Hovering sets the manager's cursor state as well as the handle's image, and leaving has to
    // set it back to 0, or the resize cursor would stay.
    EXPECT_EQ(UIManager::Get()->GetCursorState(), 2);
    EXPECT_EQ(Paint(handle), (std::vector<std::string>{"0: fill 00000000", "0: image r2.tga 0,0"}));
    handle->OnLButtonDown(1, 1);
    EXPECT_EQ(Paint(handle), (std::vector<std::string>{"0: fill 00000000", "0: image r3.tga 0,0"}));
    // No release was sent: leaving alone must end the press and bring back the first image.
    handle->OnMouseLeave();
    EXPECT_FALSE(handle->IsPressed());
    EXPECT_EQ(UIManager::Get()->GetCursorState(), 0);
    EXPECT_EQ(Paint(handle), (std::vector<std::string>{"0: fill 00000000", "0: image r1.tga 0,0"}));
    const auto [first, second] = SaveReload(handle);
    EXPECT_EQ(first, second);
}
