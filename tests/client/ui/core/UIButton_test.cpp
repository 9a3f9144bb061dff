/*
 * Feeds mouse events to text and image buttons and checks the clicks, drags, tooltips, painting
 * and layout text that result. Most tests call the button's handlers directly with positions
 * relative to its corner, while one sends pointer frames through the manager. Script events and
 * the parent's messages go into one shared log, so their order can be compared, and TakeLog
 * empties it between checks. Time comes from a settable clock, which makes the auto-click repeats
 * exact.
 */
#include "UiWidgetTestSupport.h"

#include "client/ui/core/UIImageButton.h"
#include "client/ui/core/UITextButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A widget whose script events are logged instead of run.
template <typename Base>
class TEventLog : public Base
{
public:
    // Uses the same log as the parent frame's messages, so a test can see that the frame's message
    // comes before OnClick.
    void Log(const char* what) { UiWindowLog().push_back(what); }
    int OnClick() override
    {
        Log("OnClick");
        return 0;
    }
    int OnRClick() override
    {
        Log("OnRClick");
        return 0;
    }
    int OnDragStart() override
    {
        Log("OnDragStart");
        return 0;
    }
};
typedef TEventLog<UITextButton> LoggedButton;

// One mouse event for RunButtonSteps. The position is relative to the button's corner and is
// ignored for a leave.
struct SButtonStep
{
    char kind; // d press, b double-click, u release, m move, r right press, l leave
    int x;
    int y;
};

// Replays the events in order on a button without resetting it, so a list may end with the button
// still pressed and holding the capture. An unknown kind is skipped.
void RunButtonSteps(UIButton* button, const std::vector<SButtonStep>& steps)
{
    for (const SButtonStep& s : steps)
        switch (s.kind)
        {
        case 'd': button->OnLButtonDown(s.x, s.y); break;
        case 'b': button->OnLButtonDblClk(s.x, s.y); break;
        case 'u': button->OnLButtonUp(s.x, s.y); break;
        case 'm': button->OnMouseMove(s.x, s.y); break;
        case 'r': button->OnRButtonDown(s.x, s.y); break;
        case 'l': button->OnMouseLeave(); break;
        }
}
} // namespace

class UIButtonTest : public UiWidgetFixture
{
protected:
    // The frame is the parent, and tests that make several buttons drop each with RemoveChild. The
    // command id 7 is the number that appears in the frame's "Msg0,7" lines. The log is cleared
    // last so that a test sees only what happens after setup.
    LoggedButton* MakeButton(int x = 10, int y = 20, int w = 100, int h = 40)
    {
        auto* b = new LoggedButton;
        b->Create(x, y, w, h, frame);
        b->SetCommandId(7);
        UiWindowLog().clear();
        return b;
    }
};

TEST_F(UIButtonTest, PressesMovesAndReleasesGiveClicksByTheStateTable)
{
    struct Case
    {
        const char* name;
        bool disabled;
        bool drag;
        std::vector<SButtonStep> steps;
        std::vector<std::string> log;
        ButtonState state;
    };
    // A click is two entries in this order: the message to the parent, then the button's own
    // event.
    const std::vector<std::string> click = {"frame:Msg0,7", "OnClick"};
    // The button is 100 by 40, so 99,39 is the last point inside and x = 100 is already outside. A
    // press that moves out and returns still clicks, because only the place of the release counts.
    // With dragging enabled, two moves give one OnDragStart and the release inside gives no click.
    // Disabling stops the left button but not the right one.
    const Case cases[] = {
        {"release inside", false, false, {{'d', 5, 5}, {'u', 5, 5}}, click, BUTTON_OVER},
        {"release outside", false, false, {{'d', 5, 5}, {'m', 200, 5}, {'u', 200, 5}}, {}, BUTTON_NORMAL},
        {"out and back in",
         false,
         false,
         {{'d', 5, 5}, {'m', -1, 5}, {'m', 99, 39}, {'u', 99, 39}},
         click,
         BUTTON_OVER},
        {"edge is outside", false, false, {{'d', 5, 5}, {'u', 100, 39}}, {}, BUTTON_NORMAL},
        {"double-click presses", false, false, {{'b', 5, 5}, {'u', 5, 5}}, click, BUTTON_OVER},
        {"move without capture", false, false, {{'m', 5, 5}}, {}, BUTTON_OVER},
        {"leave", false, false, {{'m', 5, 5}, {'l', 0, 0}}, {}, BUTTON_NORMAL},
        {"release without press", false, false, {{'u', 5, 5}}, {}, BUTTON_NORMAL},
        {"disabled ignores the left button", true, false, {{'d', 5, 5}, {'u', 5, 5}}, {}, BUTTON_NORMAL},
        {"disabled still right-clicks", true, false, {{'r', 5, 5}}, {"OnRClick"}, BUTTON_NORMAL},
        {"drag once, no click",
         false,
         true,
         {{'d', 5, 5}, {'m', 200, 5}, {'m', 300, 5}, {'u', 5, 5}},
         {"OnDragStart"},
         BUTTON_OVER},
    };
    for (const Case& c : cases)
    {
        LoggedButton* b = MakeButton();
        b->Enable(!c.disabled);
        b->SetEnableDrag(c.drag);
        RunButtonSteps(b, c.steps);
        EXPECT_EQ(TakeLog(), c.log) << c.name;
        EXPECT_EQ(b->GetState(), c.state) << c.name;
        // Whatever the path, a finished press must not leave the mouse captured, or later events
        // would keep going to this button.
        EXPECT_FALSE(b->HasCapture()) << c.name;
        frame->RemoveChild(b);
    }
}

// Frames come every 16 ms, so the first one past 200 ms is 13 * 16 = 208. The next repeat is due
// after 208 + 200 = 408 and comes at 26 * 16 = 416. The third would need more than 616 and is not
// reached. With the start at 0xFFFFFF00 the clock wraps to 0 at t = 256, between the two repeats,
// and the times must stay the same.
TEST_F(UIButtonTest, HeldAutoClickRepeatsAfterEachIntervalAlsoAcrossTheClockWrap)
{
    // 0.2 s interval, held 0.5 s in frames of 16 ms: repeats at the first frame past 200 ms
    // after the press and past 200 ms after that repeat, then the release clicks.
    for (DWORD start : {DWORD{1000}, DWORD{0xFFFFFF00u}})
    {
        LoggedButton* b = MakeButton();
        b->SetAutoClick(true, 0.2f);
        WidgetTestNow() = start;
        b->OnLButtonDown(5, 5);
        std::vector<DWORD> clicks;
        for (DWORD t = 16; t <= 500; t += 16)
        {
            WidgetTestNow() = start + t;
            // Repeats are produced by the hover call of each frame; without it a held button would
            // stay silent.
            b->OnMouseHover(5, 5);
            // Emptying the log in each frame ties every click to the time t at which it happened.
            for (const std::string& line : TakeLog())
                if (line == "OnClick")
                    clicks.push_back(t);
        }
        EXPECT_EQ(clicks, (std::vector<DWORD>{208, 416})) << start;
        // Outside, or not holding, nothing repeats.
        WidgetTestNow() = start + 900;
        // At 900 the interval since the repeat at 416 is long over, so only the position, x = 200
        // on a button 100 wide, holds the repeat back.
        b->OnMouseHover(200, 5);
        EXPECT_TRUE(TakeLog().empty());
        // The release still clicks after repeats have been given.
        b->OnLButtonUp(5, 5);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"frame:Msg0,7", "OnClick"}));
        // Inside again and past the interval, but no longer pressed.
        b->OnMouseHover(5, 5);
        EXPECT_TRUE(TakeLog().empty());
        frame->RemoveChild(b);
    }
}

TEST_F(UIButtonTest, TooltipShowsWhileRestingEvenDisabledAndLeavingClosesIt)
{
    // Moving the frame off the origin shows that the tooltip gets screen coordinates: 30 + 10 = 40
    // and 40 + 20 = 60, followed by the text and the button's width of 100.
    frame->Move(30, 40);
    LoggedButton* b = MakeButton(10, 20, 100, 40);
    b->SetDesc("tip");
    // Drops the calls made during setup, so the lists below hold only those of the hover and the
    // leave.
    UIManager::Get()->ClearCalls();
    b->Enable(false);
    b->OnMouseHover(5, 5);
    EXPECT_EQ(ManagerCalls("ShowTooltip"), (std::vector<std::string>{"40,60,tip,100"}));
    b->OnMouseLeave();
    EXPECT_EQ(ManagerCalls("CloseWindow"), (std::vector<std::string>{"40,0,,0"}));

    // No text, no tooltip.
    UIManager::Get()->ClearCalls();
    // With an empty text the leave must stay silent too, since no tooltip was opened.
    b->SetDesc("");
    b->OnMouseHover(5, 5);
    b->OnMouseLeave();
    EXPECT_TRUE(UIManager::Get()->GetCalls().empty());
}

TEST_F(UIButtonTest, WheelReachesTheParentInItsCoordinates)
{
    auto* list = AddControl(frame, "list", 0, 0, 300, 200);
    auto* b = new LoggedButton;
    b->Create(10, 20, 50, 20, list);
    // Discards what creating the controls logged.
    TakeLog();
    b->OnMouseWheel(3, 4, -120);
    // The single entry shows that the parent list gets the wheel and that it is not passed on to
    // the frame.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"list:Wheel"}));
}

TEST_F(UIButtonTest, ImageButtonsDrawTheImageOfTheirState)
{
    for (int i = 1; i <= 5; ++i)
        WriteTga("data/ui/b" + std::to_string(i) + ".tga", 2, 2, std::vector<uint32_t>(4, 0xFF000000u + i));
    auto* b = new UIImageButton;
    b->Create(0, 0, 20, 20, frame);
    b->SetImages("b1.tga", "b2.tga", "b3.tga", "b4.tga", "b5.tga");
    struct Case
    {
        std::vector<SButtonStep> steps;
        bool disabled;
        const char* image;
    };
    // The rows share one button and build on each other: the fourth moves outside while the press
    // from the third is still held, which selects b4.tga. Run alone, that move would not find a
    // pressed button.
    const Case cases[] = {
        {{}, false, "image b1.tga 0,0"},
        {{{'m', 1, 1}}, false, "image b2.tga 0,0"},
        {{{'d', 1, 1}}, false, "image b3.tga 0,0"},
        {{{'m', 50, 1}}, false, "image b4.tga 0,0"},
        {{}, true, "image b5.tga 0,0"},
    };
    for (const Case& c : cases)
    {
        // Enabling a button that is already enabled must keep its press, or the fourth row would
        // lose it.
        b->Enable(!c.disabled);
        RunButtonSteps(b, c.steps);
        EXPECT_EQ(Paint(b), (std::vector<std::string>{c.image})) << c.image;
    }
    // Its own surface is cleared first; a missing image draws nothing.
    auto* own = new UIImageButton;
    own->SetOwnSurface(true);
    own->Create(0, 30, 20, 20, frame);
    // The first image is the one for the normal state, so a name without a file there leaves only
    // the clearing fill.
    own->SetImages("missing.tga", "", "", "", "");
    EXPECT_EQ(Paint(own), (std::vector<std::string>{"fill 00000000"}));
}

TEST_F(UIButtonTest, LayoutImageNamesFallBackOnlyInsideTheElement)
{
    auto* partial = FromXml<UIImageButton>(R"(<Object class="UIImageButton" name="p" x="0" y="0" width="9" height="9">
        <UIImageButton imagename1="n.bmp" /></Object>)");
    auto* none =
        FromXml<UIImageButton>(R"(<Object class="UIImageButton" name="e" x="0" y="0" width="9" height="9" />)");
    ASSERT_TRUE(partial && none);
    // The first button names one image and gets the default for the other four. The second has no
    // UIImageButton element, so all five names stay empty.
    const char* expected[] = {"n.bmp", "button2.bmp", "button3.bmp", "button4.bmp", "button5.bmp"};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_STREQ(partial->GetImage(i).GetFileName(), expected[i]);
        EXPECT_STREQ(none->GetImage(i).GetFileName(), "");
    }
    EXPECT_STREQ(partial->GetClassName(), "UIImageButton");
}

TEST_F(UIButtonTest, TextButtonCaptionsArePlacedAndShiftedWhilePressed)
{
    // The painter reports these sizes for the captions, which makes the centred positions
    // computable: (100 - 50) / 2 = 25 and (100 - 30) / 2 = 35 across, and (40 - 12) / 2 + 1 = 15
    // down for a single caption.
    painter.sizes["Cap"] = TextSize{50, 12};
    painter.sizes["Two"] = TextSize{30, 10};
    struct Case
    {
        const char* name;
        const char* text2;
        bool usePos;
        std::vector<SButtonStep> steps;
        bool disabled;
        std::vector<std::string> paint;
    };
    // Pressing shifts the caption by one pixel both ways, from 25,15 to 26,16, and the shift stays
    // while the pointer is outside even though the box returns to the normal grey. Disabling
    // removes it. Explicit positions replace only the vertical values, 3 and 30, and the captions
    // remain centred across.
    const Case cases[] = {
        {"one caption", "", false, {}, false, {"b: fill FF969696", "b: text 25,15 Cap"}},
        {"over", "", false, {{'m', 1, 1}}, false, {"b: fill FFC8C8C8", "b: text 25,15 Cap"}},
        {"pressed", "", false, {{'d', 1, 1}}, false, {"b: fill FFC8C8C8", "b: text 26,16 Cap"}},
        {"pressed outside", "", false, {{'d', 1, 1}, {'m', 500, 1}}, false, {"b: fill FF969696", "b: text 26,16 Cap"}},
        {"disabled pressed", "", false, {{'d', 1, 1}}, true, {"b: fill FF323232", "b: text 25,15 Cap"}},
        // Halves of 40: (20 - 12) / 2 + 1 = 5 and (20 - 10) / 2 + 20 + 1 = 26.
        {"two captions", "Two", false, {}, false, {"b: fill FF969696", "b: text 25,5 Cap", "b: text 35,26 Two"}},
        {"explicit positions", "Two", true, {}, false, {"b: fill FF969696", "b: text 25,3 Cap", "b: text 35,30 Two"}},
    };
    for (const Case& c : cases)
    {
        auto* b = FromXml<UITextButton>(
            (std::string(
                 R"(<Object class="UITextButton" name="b" x="0" y="0" width="100" height="40"><UITextButton buttontext="Cap" buttontext2=")") +
             c.text2 + R"(" usetextposy=")" + (c.usePos ? "1" : "0") + R"(" textposy="3" textposy2="30" /></Object>)")
                .c_str());
        ASSERT_NE(b, nullptr);
        // The press has to come before Enable(false), because a disabled button ignores the left
        // button and the row would not test a press that gets disabled.
        if (c.disabled)
            RunButtonSteps(b, c.steps), b->Enable(false);
        else
            RunButtonSteps(b, c.steps);
        EXPECT_EQ(Paint(b), c.paint) << c.name;
        // The pressed rows have no release step, so the capture is given back before the button is
        // removed.
        b->ReleaseCapture();
        frame->RemoveChild(b);
    }
    // With its normal image loaded there is no grey box.
    WriteTga("data/ui/n.tga", 2, 2, std::vector<uint32_t>(4, 0xFF102030u));
    auto* b = FromXml<UITextButton>(R"(<Object class="UITextButton" name="b" x="0" y="0" width="100" height="40">
        <UIImageButton imagename1="n.tga" /><UITextButton buttontext="Cap" /></Object>)");
    EXPECT_EQ(Paint(b), (std::vector<std::string>{"b: image n.tga 0,0", "b: text 25,15 Cap"}));
}

TEST_F(UIButtonTest, SavedButtonsReloadWithEveryAttribute)
{
    auto* b = FromXml<UITextButton>(R"(<Object class="UITextButton" name="all" x="3" y="4" width="90" height="30">
        <UIButton disable="1" autoclick="1" autoclickTime="0.250000" enableDrag="1" desc="tip" />
        <UIImageButton imagename1="a1.bmp" imagename2="a2.bmp" imagename3="a3.bmp" imagename4="a4.bmp" imagename5="a5.bmp" />
        <UITextButton buttontext="One" buttontext2="Two" usetextposy="1" textposy="2" textposy2="17">
          <Font fontheight="12" fontcolor="1 2 3" fontweight="700" />
          <Font fontheight="14" fontcolor="4 5 6" italic="1" />
        </UITextButton></Object>)");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ(b->GetDesc(), "tip");
    // The second Font element belongs to the second caption, and 6 is the last of its three colour
    // numbers.
    EXPECT_EQ(b->GetFont(1).m_color[2], 6);
    const auto [first, second] = SaveReload(b);
    EXPECT_EQ(first, second);
    // Comparing the two saves cannot reveal an attribute missing from both, so each is searched
    // for in the first text.
    for (const char* piece : {"disable=\"1\"", "autoclick=\"1\"", "autoclickTime=\"0.250000\"", "enableDrag=\"1\"",
                              "desc=\"tip\"", "imagename5=\"a5.bmp\"", "buttontext2=\"Two\"", "usetextposy=\"1\"",
                              "textposy2=\"17\"", "fontweight=\"700\"", "italic=\"1\""})
        EXPECT_NE(first.find(piece), std::string::npos) << piece;
    // The class elements in order, after the window's own.
    EXPECT_LT(first.find("<UIWindow"), first.find("<UIButton"));
    EXPECT_LT(first.find("<UIButton"), first.find("<UIImageButton"));
    EXPECT_LT(first.find("<UIImageButton"), first.find("<UITextButton"));
}

TEST_F(UIButtonTest, ThroughTheManagerAClickReachesTheFrame)
{
    MakeButton(10, 20, 100, 40);
    // Three frames at one point: the pointer arrives, presses and releases.
    Frame(15, 25);
    Frame(15, 25, kUiKeyPressed);
    Frame(15, 25, kUiKeyReleased);
    const std::vector<std::string> log = TakeLog();
    // Other entries may be in the log on this path, so the click is counted and the message
    // searched for instead of comparing the whole list. Exactly one OnClick rules out a click on
    // both press and release.
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnClick"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "frame:Msg0,7"), log.end());
}

TEST_F(UIButtonTest, ImageNamesLoadOnlyFromBelowTheInterfaceFolder)
{
    // A picture outside the interface folder exists, and one inside it.
    WriteTga("data/outside.tga", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
    WriteTga("data/ui/sub/inside.tga", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
    // The absolute path names a file that does exist, so a failure to load comes from the form of
    // the name and not from a missing file.
    const std::string absolute = (folder.Path() / "data/outside.tga").string();
    struct Case
    {
        std::string name;
        bool loads;
    };
    // Both slash directions work below data/ui. The two names with ".." lead to the existing
    // data/outside.tga, the second after first entering sub, so checking only how a name begins
    // would let it through. Names starting with a drive or a slash are refused as well.
    const Case cases[] = {
        {"sub\\inside.tga", true},  {"sub/inside.tga", true},
        {"..\\outside.tga", false}, {"sub\\..\\..\\outside.tga", false},
        {"C:\\outside.tga", false}, {"\\outside.tga", false},
        {absolute, false},
    };
    for (const Case& c : cases)
    {
        auto* b = FromXml<UIImageButton>(
            (R"(<Object class="UIImageButton" name="i" x="0" y="0" width="9" height="9"><UIImageButton imagename1=")" +
             c.name + R"(" /></Object>)")
                .c_str());
        ASSERT_NE(b, nullptr);
        // A refused name leaves the image unloaded, but the button itself is still created.
        EXPECT_EQ(b->GetImage(0).IsLoaded(), c.loads) << c.name;
        frame->RemoveChild(b);
    }
    // Refusing a name is silent: it adds nothing to the reports.
    EXPECT_TRUE(reports.empty());
}
