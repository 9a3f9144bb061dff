// The icons: which picture the plain icon draws, its tooltip, right clicks with the capture, the
// flash icon's blinking and label, the animated icon's frames, moves, loop and pause, and their
// layout elements.
#include "UiGameControlsTestSupport.h"

#include "client/ui/UIFlashIcon.h"
#include "client/ui/UIIcon.h"
#include "client/ui/UIXmlAniIcon.h"
#include "client/ui/core/UIStaticText.h"

#include <algorithm>

// Adds picture files, a look into the manager's update list and a ready animation to the common
// game control fixture.
class UIIconTest : public UiGameControlsFixture
{
protected:
    // Writes a picture of one colour where the controls look for theirs. A name that is never
    // written stays unloadable, which the tests use for their missing pictures.
    void Picture(const std::string& name, int w = 4, int h = 4)
    {
        WriteTga("data/ui/" + name, w, h, std::vector<uint32_t>(size_t(w) * size_t(h), 0xFF305070));
    }
    // Tells whether the manager holds this very window in its update list; the search compares
    // pointers, not names.
    static bool Updating(UIWindow* window)
    {
        const auto& list = UIManager::Get()->GetUpdaterList();
        return std::find(list.begin(), list.end(), window) != list.end();
    }
    // Three frames of 0.1 s on a 3 x 1 sheet of 8 x 8 cells.
    static SAniImageInfo ThreeFrames(int loop, SAniImageFrame second = {0.1f, 0, 0, 1})
    {
        SAniImageInfo info;
        info.name = "test";
        info.imagefilename = "anisheet.tga";
        info.width = 8;
        info.height = 8;
        info.loof = loop;
        // A frame is its time in seconds, a place (x, y) and a cell of the sheet. The second one
        // can be replaced by the caller to try a frame that has a place of its own.
        info.frames = {{0.1f, 0, 0, 0}, second, {0.1f, 0, 0, 2}};
        return info;
    }
};

TEST_F(UIIconTest, ToggleAndLoadablePicturesPickWhatTheIconDraws)
{
    Picture("iconwall.tga");
    Picture("iconimage.tga");
    struct Case
    {
        const char* wallpaper;
        const char* image;
        bool toggle;
        std::vector<std::string> painted;
    };
    // With the toggle off the wallpaper is drawn, and the image steps in if the wallpaper can't be
    // loaded. With it on the image is drawn, but a missing image is not replaced by the wallpaper:
    // only the clearing fill remains. The FFFF7777 fill appears when neither picture loads.
    const Case cases[] = {
        {"iconwall.tga", "iconimage.tga", false, {"fill 00000000", "tiled iconwall.tga"}},
        {"iconwall.tga", "iconimage.tga", true, {"fill 00000000", "image iconimage.tga 0,0"}},
        {"missing.tga", "iconimage.tga", false, {"fill 00000000", "image iconimage.tga 0,0"}},
        {"iconwall.tga", "missing.tga", true, {"fill 00000000"}},
        {"missing.tga", "missing.tga", true, {"fill 00000000", "fill FFFF7777"}},
    };
    for (const Case& c : cases)
    {
        auto* icon = new UIIcon;
        icon->Create(0, 0, 16, 16, host);
        icon->GetWallpaper().Set(c.wallpaper, 0, 0, true, true, 0xFFFF00FF);
        icon->SetIconImage(c.image);
        icon->SetToggle(c.toggle);
        EXPECT_EQ(Paint(icon), c.painted) << c.wallpaper << " " << c.image << " " << c.toggle;
        // Takes the icon out again so that the next case has the host to itself.
        host->RemoveChild(icon);
    }
}

TEST_F(UIIconTest, TooltipAtTheIconsRectangleOnlyWithAText)
{
    auto* panel = AddControl(host, "panel", 30, 40, 100, 100);
    auto* icon = new UIIcon;
    icon->Create(5, 6, 16, 16, panel);
    // The point is inside, but there is no text yet, so no tooltip may be asked for.
    icon->OnMouseHover(2, 2);
    EXPECT_TRUE(ManagerCalls("ShowTooltip").empty());
    icon->SetText("sword");
    // x 20 is beyond the 16 pixel wide icon, so of these two hovers only the second may show the
    // tooltip.
    icon->OnMouseHover(20, 2);
    icon->OnMouseHover(2, 2);
    // The place is the panel's plus the icon's, 30 + 5 and 40 + 6, and not the hovered point; the
    // last number is the icon's width.
    EXPECT_EQ(ManagerCalls("ShowTooltip"), (std::vector<std::string>{"35,46,sword,16"}));
    icon->OnMouseLeave();
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_TOOLTIP));
}

TEST_F(UIIconTest, RightClickNeedsThePressAndAReleaseInside)
{
    auto* icon = new UIIcon;
    icon->Create(0, 0, 16, 16, host);
    Handle(icon, {"OnClick", "OnRClick"});
    // Three attempts: a release with no press before it, a press released outside at x 30, and a
    // press released on the last pixel inside, 15. Only the third counts as a right click.
    icon->OnRButtonUp(2, 2);
    icon->OnRButtonDown(2, 2);
    icon->OnRButtonUp(30, 2);
    icon->OnRButtonDown(2, 2);
    icon->OnRButtonUp(15, 15);
    // The left button needs no release: OnClick is expected from the press alone.
    icon->OnLButtonDown(1, 1);
    EXPECT_EQ(TakeRuns(), (std::vector<std::string>{"OnRClick", "OnClick"}));
}

TEST_F(UIIconTest, IconLayoutWithAnImageStartsToggledOnAndReadsBack)
{
    auto* icon = FromXml<UIIcon>("<Object class=\"UIIcon\" name=\"i\" x=\"0\" y=\"0\" width=\"16\" height=\"16\">"
                                 "<UIIcon text=\"tip\" imagename=\"a.tga\"><UIWallpaper wallpaperfilename=\"w.tga\"/>"
                                 "</UIIcon></Object>");
    ASSERT_NE(icon, nullptr);
    // Neither the toggle nor an own surface is asked for in this layout, yet both are expected on
    // after loading.
    EXPECT_TRUE(icon->GetToggle());
    EXPECT_TRUE(icon->IsOwnSurface());
    EXPECT_EQ(icon->GetText(), "tip");
    const auto [first, second] = SaveReload(icon);
    EXPECT_EQ(first, second);
    icon->ClearIconImage();
    EXPECT_STREQ(icon->GetIconImage().GetFileName(), "");
}

TEST_F(UIIconTest, FlashIconBlinksEveryPeriodWhileFlashing)
{
    auto* icon = FromXml<UIFlashIcon>(
        "<Object class=\"UIFlashIcon\" name=\"f\" x=\"0\" y=\"0\" width=\"32\" height=\"40\">"
        "<UIFlashIcon imagename=\"flash.tga\" aniTime=\"0.25\"><Font fontname=\"Dotum\"/></UIFlashIcon></Object>");
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->GetBlinkPeriod(), 0.25f);
    EXPECT_EQ(icon->GetLabel()->GetFont().m_faceName, "Dotum");
    EXPECT_EQ((std::vector<int>{icon->GetLabel()->GetX(), icon->GetLabel()->GetY()}), (std::vector<int>{0, 20}));
    // The icon joins the update list only when flashing starts, so an idle one costs no Process
    // call from the manager.
    EXPECT_FALSE(Updating(icon));
    std::vector<bool> shown;
    icon->SetFlash(true);
    EXPECT_TRUE(Updating(icon));
    // The period is 0.25 s. The steps add up to 0.1, 0.2 and 0.3, which passes it and hides the
    // icon; 0.2 more leaves it hidden, and the last 0.1 completes another period and shows it
    // again.
    for (float dt : {0.1f, 0.1f, 0.1f, 0.2f, 0.1f})
    {
        icon->Process(dt);
        shown.push_back(icon->IsShowed());
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true}));
    icon->SetFlash(false);
    // One second is four periods, so an icon that still blinked would have had time to change.
    icon->Process(1.0f);
    EXPECT_TRUE(icon->IsShowed());
    const auto [first, second] = SaveReload(icon);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.find("UIStaticText"), std::string::npos) << "the label is not saved: " << first;
}

TEST_F(UIIconTest, FlashIconTooltipFallsBackToItsSecondText)
{
    auto* icon = new UIFlashIcon;
    icon->Create(10, 50, 32, 40, host);
    // Neither text is set yet, so this hover adds no call: three hovers, two tooltips.
    icon->OnMouseHover(1, 1);
    icon->SetFallbackTooltipText("fallback");
    icon->OnMouseHover(1, 1);
    icon->SetTooltipText("first");
    icon->OnMouseHover(1, 1);
    // The tooltip's y is 10, which is 40 above the icon's own 50, while x stays the same. The
    // first text wins as soon as there is one.
    EXPECT_EQ(ManagerCalls("ShowTooltip"), (std::vector<std::string>{"10,10,fallback,32", "10,10,first,32"}));
}

TEST_F(UIIconTest, AnimatedIconPlaysItsFramesAndHidesAfterTheLastWithoutLoop)
{
    Picture("anisheet.tga", 24, 8);
    struct Case
    {
        int loop;
        std::vector<int> frames; // after each 0.1 s step; -1 hidden
    };
    // StartAni begins at frame 0 and each step uses up one frame's 0.1 s. Without a loop the third
    // step runs past frame 2 and hides the icon for good; with one it goes back to 0 and on to 1.
    const Case cases[] = {{0, {1, 2, -1, -1}}, {1, {1, 2, 0, 1}}};
    for (const Case& c : cases)
    {
        auto* icon = new UIXmlAniIcon;
        ASSERT_TRUE(icon->LoadAni(ThreeFrames(c.loop)));
        icon->Create(0, 0, 8, 8, host);
        EXPECT_FALSE(icon->IsShowed()) << "new icons are hidden";
        // The icon is updated from its creation on, although it is still hidden and not started.
        EXPECT_TRUE(Updating(icon));
        icon->StartAni();
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            icon->Process(0.1f);
            seen.push_back(icon->IsShowed() ? icon->GetFrameIndex() : -1);
        }
        EXPECT_EQ(seen, c.frames) << "loop " << c.loop;
        // The index goes back to 0 when the animation ends, so a hidden icon does not stay on its
        // last frame.
        EXPECT_EQ(icon->GetFrameIndex(), c.loop ? 1 : 0);
        host->RemoveChild(icon);
        // Removal must also take the icon off the update list, or the manager would go on holding
        // a window that has left the tree.
        EXPECT_FALSE(Updating(icon));
    }
}

TEST_F(UIIconTest, AnimatedFramesPlaceTheIconAndPauseKeepsTheFrame)
{
    Picture("anisheet.tga", 24, 8);
    auto* icon = new UIXmlAniIcon;
    ASSERT_TRUE(icon->LoadAni(ThreeFrames(1, {0.1f, 5, 0, 1})));
    icon->Create(20, 20, 8, 8, host);
    icon->StartAni();
    icon->Process(0.1f);
    EXPECT_EQ((std::vector<int>{icon->GetX(), icon->GetY()}), (std::vector<int>{5, 0})) << "moved to, not by";
    icon->Process(0.1f);
    EXPECT_EQ(icon->GetX(), 5) << "a frame of (0, 0) does not move";
    // This leaves 0.04 s on frame 2. The paused second must not count, so 0.07 s after resuming
    // makes 0.11 s, just over the frame's 0.1 s, and the loop returns to frame 0.
    icon->Process(0.04f);
    icon->PauseAni();
    icon->Process(1.0f);
    icon->ResumeAni();
    EXPECT_EQ(icon->GetFrameIndex(), 2);
    EXPECT_FLOAT_EQ(icon->GetFrameTime(), 0.04f);
    icon->Process(0.07f);
    EXPECT_EQ(icon->GetFrameIndex(), 0);
    // The icon stood at (5, 0) and ends exactly at (7, 8), so the offset is not added to its
    // current place.
    icon->MoveWithOffset(7, 8);
    EXPECT_EQ((std::vector<int>{icon->GetX(), icon->GetY()}), (std::vector<int>{7, 8}));
}

TEST_F(UIIconTest, AnimatedIconLayoutsWithoutAKnownAnimationOnlyReport)
{
    for (const char* xml : {"<Object class=\"UIXmlAniIcon\" name=\"a\" x=\"0\" y=\"0\" width=\"8\" height=\"8\">"
                            "<UIXmlAniIcon defaultShow=\"1\"/></Object>",
                            "<Object class=\"UIXmlAniIcon\" name=\"b\" x=\"0\" y=\"0\" width=\"8\" height=\"8\">"
                            "<UIXmlAniIcon aniName=\"no such animation\"/></Object>"})
    {
        auto* icon = FromXml<UIXmlAniIcon>(xml);
        ASSERT_NE(icon, nullptr) << xml;
        EXPECT_EQ(icon->GetFrameCount(), 0);
        // With no frames at all, starting and a full second of processing must not advance or look
        // up a frame.
        icon->StartAni();
        icon->Process(1.0f);
        EXPECT_EQ(icon->GetFrameIndex(), 0);
    }
    SAniImageInfo outside = ThreeFrames(0);
    // The name climbs out of the picture folder, and LoadAni must refuse it by returning false.
    outside.imagefilename = "..\\..\\secret.tga";
    UIXmlAniIcon icon;
    EXPECT_FALSE(icon.LoadAni(outside));
}
