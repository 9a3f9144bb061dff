/*
 * Checks how a game window folds to a strip at its top, and what folding does to its child
 * controls, hit tests and surface. Every test starts from a fresh frame loaded from one small
 * layout, with the fixture's own frame hidden. Folding goes through SetMinimize, and its effects
 * are read back from the children, from HitTest and from the pixels of the device manager's
 * surface. The remaining tests cover the whisper name, which links the frame to the manager's
 * lookup, and saving the layout.
 */
#include "client/ui/UIGameFrame.h"

#include "UiGameWindowsTestSupport.h"

#include "client/util/Assert.h"

#include <gtest/gtest.h>

namespace
{
// The positions matter to the tests: close spans y 2 to 14 and fits in a 16 pixel strip, body
// starts at 20 and foot at 90. The gap from 80 to 90 belongs to no child, so a hit at y 85 finds
// the frame itself.
const char kGameFrameLayout[] = R"(<UIXmlFrame x="100" y="50" width="200" height="120" name="game">
  <Object class="UIContainer" name="close" x="180" y="2" width="16" height="12" />
  <Object class="UIContainer" name="body" x="0" y="20" width="200" height="60" />
  <Object class="UIContainer" name="foot" x="0" y="90" width="200" height="20" />
</UIXmlFrame>)";

class UIGameFrameTest : public UiWidgetFixture
{
protected:
    void SetUp() override
    {
        UiWidgetFixture::SetUp();
        frame->SetShow(false);
        game = GameWindowsFrameFromLayout<UIGameFrame>(kGameFrameLayout);
    }
    // The game pointer is not touched here, so a test may delete the frame itself, as the whisper
    // test does.
    void TearDown() override
    {
        UIManager::Get()->Clear();
        UiWidgetFixture::TearDown();
    }
    UIWindow* Child(const char* name) { return game->FindControl("UIContainer", name); }
    // What the frame's hit test finds at a point of the frame.
    UIWindow* HitAt(int x, int y) { return game->HitTest(game->GetX() + x, game->GetY() + y); }

    UIGameFrame* game = nullptr;
};
} // namespace

TEST_F(UIGameFrameTest, FoldingHidesTheControlsBelowTheStripAndUnfoldingShowsEveryOne)
{
    // Foot is hidden before the fold, yet unfolding shows it: the earlier state of a child is not
    // restored.
    Child("foot")->SetShow(false);
    // A height of 0 selects the default strip height.
    game->SetMinimize(true, 0);
    EXPECT_TRUE(game->GetMinimize());
    EXPECT_EQ(game->GetMinimizeHeight(), UIGameFrame::kDefaultMinimizeHeight);
    EXPECT_TRUE(Child("close")->IsShowed());
    EXPECT_FALSE(Child("body")->IsShowed());
    game->SetMinimize(false, 0);
    for (const char* name : {"close", "body", "foot"})
        EXPECT_TRUE(Child(name)->IsShowed()) << name;
    // A height given is kept for later folds.
    game->SetMinimize(true, 30);
    EXPECT_EQ(game->GetMinimizeHeight(), 30);
    // The top edge of a child decides: body starts at 20, above the strip's end at 30, and stays
    // shown although it reaches down to 80.
    EXPECT_TRUE(Child("body")->IsShowed());
    EXPECT_FALSE(Child("foot")->IsShowed());
}

TEST_F(UIGameFrameTest, HitsOfAFoldedOrAlphaPickedFrame)
{
    struct Case
    {
        bool minimized;
        bool alpha;
        uint32_t pixel;
        int x, y;
        const char* hit; // "frame", "close" or "" (passes through)
    };
    // The strip covers rows 0 to 15, so y 15 hits and y 16 passes through. In the alpha check an
    // alpha of 0 lets the hit through whatever the colour, and an alpha of 1 is enough to stop it.
    // The last case shows that an opaque pixel below the strip does not bring back a folded area.
    const Case cases[] = {
        {false, false, 0, 50, 85, "frame"},
        {true, false, 0, 50, 20, ""},
        {true, false, 0, 50, 5, "frame"},
        {true, false, 0, 185, 5, "close"},
        {true, false, 0, 50, 16, ""},
        {true, false, 0, 50, 15, "frame"},
        {false, true, 0x00FFFFFF, 50, 85, ""},
        {false, true, 0x01000000, 50, 85, "frame"},
        {true, true, 0xFF000000, 50, 5, "frame"},
        {true, true, 0x00000000, 50, 5, ""},
        {true, true, 0xFF000000, 50, 85, ""},
    };
    for (const Case& c : cases)
    {
        game->SetMinimize(c.minimized, 16);
        game->SetPickCheckByAlpha(c.alpha);
        const RECT pixel{c.x, c.y, c.x + 1, c.y + 1};
        // Painted after SetMinimize, because folding clears the surface below the strip and would
        // wipe the pixel.
        UIDeviceManager::Get()->FillRect(game->GetSurfaceId(), &pixel, c.pixel);
        UIWindow* hit = HitAt(c.x, c.y);
        const std::string name = hit == game ? "frame" : hit ? hit->GetName() : "";
        EXPECT_EQ(name, c.hit) << c.minimized << c.alpha << " " << c.x << "," << c.y;
    }
}

TEST_F(UIGameFrameTest, FoldingClearsTheFoldedPartOfTheSurface)
{
    const RECT all{0, 0, 200, 120};
    UIDeviceManager::Get()->FillRect(game->GetSurfaceId(), &all, 0xFF102030);
    game->SetMinimize(true, 16);
    EXPECT_EQ(UIDeviceManager::Get()->GetPixel(game->GetSurfaceId(), 10, 15), 0xFF102030u);
    EXPECT_EQ(UIDeviceManager::Get()->GetPixel(game->GetSurfaceId(), 10, 16), 0u);
    EXPECT_EQ(UIDeviceManager::Get()->GetPixel(game->GetSurfaceId(), 199, 119), 0u);
}

TEST_F(UIGameFrameTest, AWhisperWindowKeepsItsNameAndFreesItWhenDeleted)
{
    std::vector<std::string> whisperReports;
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) { whisperReports.push_back(e); });
    game->SendUIMessage(nullptr, UIMSG_WHISPER_NAME, reinterpret_cast<intptr_t>("Mira"), 0);
    UIManager::Get()->AddWhisperWindow("Mira", game);
    // A null name is reported through the assertion on arg1 and leaves the stored name unchanged.
    game->SendUIMessage(nullptr, UIMSG_WHISPER_NAME, 0, 0);
    // The recorder refers to the local vector, so it has to be removed before that vector goes out
    // of scope.
    SetAssertionRecorder(nullptr);
    EXPECT_EQ(whisperReports, std::vector<std::string>{"arg1"});
    EXPECT_EQ(game->GetWhisperName(), "Mira");
    EXPECT_EQ(UIManager::Get()->FindWhisperWindow("Mira"), game);
    UIManager::Get()->DeleteWindow(game);
    UIManager::Get()->FlushDeletedWindows();
    EXPECT_EQ(UIManager::Get()->FindWhisperWindow("Mira"), nullptr);
}

TEST_F(UIGameFrameTest, SavesWhatItLoads)
{
    const auto texts = GameWindowsRoundTrip(game);
    EXPECT_EQ(texts.first, texts.second);
    EXPECT_NE(texts.first.find("name=\"body\""), std::string::npos) << texts.first;
}
