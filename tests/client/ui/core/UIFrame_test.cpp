/*
 * Puts frames and nested controls through dragging, clicking and painting with simulated pointer
 * input, and compares positions, capture, surfaces and pixels. Test frames and controls write
 * their callbacks to a shared log, which the drag and click tests empty first so that it holds
 * only the step in question. The last test needs no window and looks up event names and layout
 * files by number.
 */
#include "UiWindowTestSupport.h"

#include "client/ui/core/UIEventNames.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
class UIFrameTest : public UiWindowFixture
{};

TEST_F(UIFrameTest, APressOnAContainerDragsOrOnlyRaisesItsFrame)
{
    for (bool dragMove : {true, false})
    {
        TestUIFrame* frame = AddFrame("frame", 100, 100, 200, 200);
        // Added after the first frame, this window stands behind it in the list, so the press has
        // to move "frame" to the back.
        AddFrame("other", 0, 0, 50, 50);
        frame->SetDragMove(dragMove);
        TestUIControl* panel = AddControl(frame, "panel", 10, 10, 50, 50);
        // The panel covers 110 to 160 on the screen, so the press at 120, 120 lands on it and
        // reaches the frame only because the panel passes it on.
        panel->passPress = true;
        TestUIControl* own = new TestUIControl("own");
        // A control with its own surface is not carried along by the frame's surface and has to be
        // moved separately.
        own->SetOwnSurface(true);
        own->Create(20, 30, 10, 10, frame);
        frame->Redraw();
        TakeLog();

        UIManager* ui = UIManager::Get();
        Frame(120, 120, kUiKeyPressed);
        EXPECT_EQ(ui->GetWindowList().back(), frame);
        EXPECT_EQ(ui->GetCapture() == frame, dragMove);
        Frame(150, 110, kUiKeyHeld);
        Frame(150, 110, kUiKeyReleased);
        EXPECT_EQ(ui->GetCapture(), nullptr);
        if (dragMove)
        {
            // The pointer goes from 120, 120 to 150, 110, a step of +30 and -10, which takes the
            // frame from 100, 100 to 130, 90. The control at offset 20, 30 follows to 150, 120.
            EXPECT_EQ(frame->GetX(), 130);
            EXPECT_EQ(frame->GetY(), 90);
            EXPECT_EQ(UIDeviceManager::Get()->FindSurface(frame->GetSurfaceId())->GetX(), 130);
            EXPECT_EQ(UIDeviceManager::Get()->FindSurface(own->GetSurfaceId())->GetX(), 150);
            EXPECT_EQ(UIDeviceManager::Get()->FindSurface(own->GetSurfaceId())->GetY(), 120);
            // Moving shifts the surfaces and must not ask for a repaint.
            EXPECT_FALSE(frame->IsNeedRedraw());
            const auto& log = UiWindowLog();
            for (const char* moved : {"frame:FrameMoved", "panel:FrameMoved", "own:FrameMoved", "frame:MoveStart"})
                EXPECT_NE(std::find(log.begin(), log.end(), moved), log.end()) << moved;
        }
        else
        {
            EXPECT_EQ(frame->GetX(), 100);
            // A release over the frame itself ends with OnMoveEnd although no drag ran.
            Frame(250, 250, kUiKeyReleased);
        }
        const auto& log = UiWindowLog();
        EXPECT_NE(std::find(log.begin(), log.end(), "frame:MoveEnd"), log.end());
        // The windows of this round are removed, so that the next one starts with an empty list.
        UIManager::Get()->Clear();
    }
}

TEST_F(UIFrameTest, AClickOnAContainerReachesItsFrame)
{
    TestUIFrame* frame = AddFrame("frame", 0, 0, 100, 100);
    TestUIControl* outer = AddControl(frame, "outer", 0, 0, 50, 50);
    TestUIControl* inner = AddControl(outer, "inner", 0, 0, 10, 10);
    TakeLog();
    inner->SendUIMessage(inner, UIMSG_CLICKED, 7, 0);
    // The message climbs from the inner control through each parent to the frame with its
    // parameters unchanged.
    EXPECT_EQ(UiWindowLog(), (std::vector<std::string>{"inner:Msg0,7", "outer:Msg0,7", "frame:Msg0,7"}));
}

TEST_F(UIFrameTest, APlainFramePaintsItsClipRed)
{
    TestUIFrame* frame = AddFrame("frame", 0, 0, 16, 8);
    UIManager::Get()->Draw(nullptr);
    EXPECT_EQ(UIDeviceManager::Get()->GetPixel(frame->GetSurfaceId(), 0, 0), 0xFFEE0000u);
    // The last pixel of the 16 by 8 frame, so the fill reaches both opposite corners.
    EXPECT_EQ(UIDeviceManager::Get()->GetPixel(frame->GetSurfaceId(), 15, 7), 0xFFEE0000u);
    EXPECT_EQ(frame->drawCount, 1);
    UIManager::Get()->Draw(nullptr); // nothing changed: nothing painted
    EXPECT_EQ(frame->drawCount, 1);

    // A control made in code without a parent gets a script object but no surface.
    TestUIControl loose("loose");
    loose.Create(0, 0, 5, 5, nullptr);
    EXPECT_NE(loose.PeekLuaObject(), nullptr);
    EXPECT_EQ(loose.GetSurfaceId(), 0u);
}

TEST(UIEventNames, EventsAndLayoutFilesByKey)
{
    EXPECT_STREQ(GetEventString(0), "Invalidate");
    EXPECT_STREQ(GetEventString(3), "RefreshHp");
    EXPECT_STREQ(GetEventString(70), "MakeSelectUnable");
    std::vector<std::string> reported;
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) { reported.push_back(e); });
    // 70 is the last key with a name. The keys just outside either end give an empty string, not
    // null, and one report each.
    EXPECT_STREQ(GetEventString(71), "");
    EXPECT_STREQ(GetEventString(-1), "");
    // The recorder holds a reference to the local vector, so it is removed before that goes out of
    // scope.
    SetAssertionRecorder(nullptr);
    EXPECT_EQ(reported, (std::vector<std::string>{"false", "false"}));
    struct Case
    {
        int type;
        const char* file;
    };
    // Several types share one file, and types without a layout, such as 0 and 121, give an empty
    // name.
    const Case cases[] = {{110, "comboboxlistex.xml"},
                          {3, "menu.xml"},
                          {11, "menu.xml"},
                          {44, "menu.xml"},
                          {75, "UINpCInfoMenu.xml"},
                          {76, "UINpCInfoMenu.xml"},
                          {1, "xmledittool.xml"},
                          {120, "notifyAreaInfo.xml"},
                          {0, ""},
                          {121, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(GetFrameXmlFileName(c.type), c.file) << c.type;
}
} // namespace
