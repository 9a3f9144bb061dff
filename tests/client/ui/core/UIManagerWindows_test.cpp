/*
 * Runs the manager's per-frame mouse routing and its key handling against frames that log each
 * call they get. A test adds frames, feeds one pointer and button state per Frame call and
 * compares the log, whose order matters as much as its content. The log is shared by the frames of
 * a test and grows until TakeLog empties it, so tests clear it before the step they check.
 * Deletion is deferred: a deleted window stays in the list until a flush, which the next Frame
 * also performs.
 */
#include "UiWindowTestSupport.h"

#include "client/ui/core/UIMessageBox.h"
#include "platform/os/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int kUp = kUiKeyUp;
constexpr int kReleased = kUiKeyReleased;
constexpr int kPressed = kUiKeyPressed;
constexpr int kDouble = kUiKeyDoubleClicked;

class UIManagerWindowsTest : public UiWindowFixture
{
protected:
    // The colon is part of the match, so "a" does not also pick up lines of a window whose name
    // merely begins with a. Reading leaves the log in place; TakeLog is what empties it.
    std::vector<std::string> LogOf(const std::string& name)
    {
        std::vector<std::string> out;
        for (const std::string& line : UiWindowLog())
            if (line.compare(0, name.size() + 1, name + ":") == 0)
                out.push_back(line.substr(name.size() + 1));
        return out;
    }
    UIManager* ui() { return UIManager::Get(); }
};

TEST_F(UIManagerWindowsTest, AWindowDeletedFromItsPressLivesOutTheFrame)
{
    TestUIFrame* frame = AddFrame("f", 100, 100, 50, 50);
    frame->deleteOnPress = true;
    frame->SetDragMove(false);
    // A first frame over the window gets its arrival events out of the way before the log is
    // cleared.
    Frame(110, 110);
    TakeLog();
    EXPECT_TRUE(Frame(120, 120, kPressed, kUp, 120));
    // "Exit" comes right after the press that deletes the window, yet the move, the wheel and the
    // hover of the same frame still reach it. The window is only queued, so pointers to it stay
    // valid through the Draw below.
    EXPECT_EQ(LogOf("f"), (std::vector<std::string>{"LDown", "Exit", "Move", "Wheel", "Hover"}));
    ASSERT_EQ(ui()->GetHoverWindow(), frame);
    ui()->Draw(nullptr);
    EXPECT_GE(frame->drawCount, 1);
    // The next frame flushes the queue before it routes the mouse, so nothing is under the pointer
    // any more, and the hover and capture pointers are cleared with the window.
    EXPECT_FALSE(Frame(120, 120));
    EXPECT_TRUE(ui()->GetWindowList().empty());
    EXPECT_EQ(ui()->GetHoverWindow(), nullptr);
    EXPECT_EQ(ui()->GetCapture(), nullptr);
}

TEST_F(UIManagerWindowsTest, PressesAndReleasesAreRoutedByState)
{
    TestUIFrame* a = AddFrame("a", 0, 0, 100, 100);
    TestUIFrame* b = AddFrame("b", 200, 0, 100, 100);
    a->SetDragMove(false);
    b->SetDragMove(false);
    Frame(50, 50);
    TakeLog();

    // A double click: a press for the first, a double click for the second; both raise.
    Frame(50, 50, kPressed);
    EXPECT_EQ(ui()->GetWindowList().back(), a);
    Frame(50, 50, kReleased);
    Frame(50, 50, kDouble);
    // The double-click state logs "LDbl" and then an ordinary "LDown", so a control that handles
    // presses only still reacts to the second click.
    EXPECT_EQ(LogOf("a"), (std::vector<std::string>{"LDown", "Hover", "LUp", "MoveEnd", "LDbl", "LDown", "Hover"}));
    TakeLog();

    // From a to b: b's events first, then a's leave.
    Frame(250, 50);
    EXPECT_EQ(UiWindowLog(), (std::vector<std::string>{"b:Move", "b:Hover", "a:Leave"}));
    TakeLog();

    // Pressed over the world, released over a window: outside until the release.
    Frame(500, 500, kPressed);
    EXPECT_TRUE(pressedOutside);
    EXPECT_TRUE(Frame(250, 50, 3));
    EXPECT_TRUE(pressedOutside);
    Frame(250, 50, kReleased);
    EXPECT_FALSE(pressedOutside);
}

TEST_F(UIManagerWindowsTest, CaptureTakesEveryEventWithClientCoordinates)
{
    TestUIFrame* a = AddFrame("a", 100, 100, 50, 50);
    AddFrame("other", 0, 0, 90, 90);
    ui()->SetCapture(a);
    // The point (10, 20) lies inside "other", but the capture wins. Coordinates are relative to
    // the capturing window and may be negative: 10 - 100 = -90 and 20 - 100 = -80.
    Frame(10, 20, kPressed);
    EXPECT_EQ(a->lastX, -90);
    EXPECT_EQ(a->lastY, -80);
    EXPECT_EQ(LogOf("other"), std::vector<std::string>{});
}

TEST_F(UIManagerWindowsTest, AnOpenMessageBoxIsTheOnlyTarget)
{
    TestUIFrame* a = AddFrame("a", 0, 0, 400, 400);
    UIWindow* box = ui()->ShowMessageBox(500, 500, "hello", 0);
    ASSERT_EQ(ui()->GetMessageBox(), box);
    TakeLog();
    // The point lies well inside "a", yet the press counts as outside the interface while the box
    // is open, and "a" logs nothing.
    EXPECT_FALSE(Frame(50, 50, kPressed));
    EXPECT_TRUE(pressedOutside);
    EXPECT_EQ(LogOf("a"), std::vector<std::string>{});
    EXPECT_TRUE(Frame(510, 510, kReleased));
    (void)a;

    // Enter answers the last box of the chain as OK; the chain unwinds from its end.
    UIWindow* second = ui()->ShowMessageBox(500, 500, "again", 1);
    EXPECT_EQ(box->GetModalWindow(), second);
    // Asked for at x 500 like the first, but placed at 520, so a chained box does not cover the
    // one below it.
    EXPECT_EQ(second->GetX(), 520);
    ui()->SetRecording(true);
    EXPECT_TRUE(ui()->OnKeyDown(VK_RETURN, 0));
    // The answered box leaves the chain at once, while its removal from the window list waits for
    // the next frame. Then "a" and the first box remain, which makes two.
    EXPECT_EQ(box->GetModalWindow(), nullptr);
    Frame(0, 0);
    EXPECT_EQ(ui()->GetWindowList().size(), 2u);
    EXPECT_TRUE(ui()->OnKeyDown(VK_RETURN, 0));
    Frame(0, 0);
    EXPECT_EQ(ui()->GetMessageBox(), nullptr);
    ASSERT_FALSE(ui()->GetCalls().empty());
    EXPECT_EQ(ui()->GetCalls().back().call, "OnMessageBoxReturn");
    EXPECT_EQ(ui()->GetCalls().back().b, 0);
}

TEST_F(UIManagerWindowsTest, ListRulesAndDeletions)
{
    TestUIFrame* a = AddFrame("a", 0, 0, 10, 10);
    reports.clear();
    ui()->AddWindow(a); // listed already: refused
    EXPECT_EQ(ui()->GetWindowList().size(), 1u);
    TestUIControl* child = AddControl(a, "child", 0, 0, 5, 5);
    ui()->DeleteWindow(child); // not top-level: reported, left to its parent
    ui()->FlushDeletedWindows();
    // One report for adding a window twice and one for deleting a child as if it were top-level.
    // Both calls change nothing else.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(a->GetChildren().size(), 1u);

    // A queued window gets one OnExit however often it is queued.
    TakeLog();
    ui()->DeleteWindow(a);
    ui()->DeleteWindow(a);
    EXPECT_EQ(LogOf("a"), std::vector<std::string>{"Exit"});

    // Deleting all windows keeps the console and flushes at once.
    TestUIFrame* console = AddFrame("console", 0, 0, 10, 10);
    ui()->SetWindowSlot(UIID_CONSOLE, console);
    TestUIFrame* chat = AddFrame("chat", 0, 0, 10, 10);
    ui()->SetWindowSlot(UIID_CHAT, chat);
    // Also takes "a", still queued from above, so the console is the only window left without a
    // further frame.
    ui()->DeleteAllWindows();
    EXPECT_EQ(ui()->GetWindow(UIID_CHAT), nullptr);
    EXPECT_EQ(ui()->GetWindow(UIID_CONSOLE), console);
    EXPECT_EQ(ui()->GetWindowList().size(), 1u);
}

TEST_F(UIManagerWindowsTest, TooltipRisesAndCursorChangesOnlyOnChange)
{
    // Added first and so below "later" in the list. One frame moves it to the back, which is the
    // top.
    TestUIFrame* tip = AddFrame("tip", 0, 0, 10, 10);
    ui()->SetWindowSlot(UIID_TOOLTIP, tip);
    AddFrame("later", 0, 0, 10, 10);
    Frame(500, 500);
    EXPECT_EQ(ui()->GetWindowList().back(), tip);

    ui()->SetAlternateCursor(true);
    EXPECT_EQ(ui()->GetCursorState(), 5);
    // A cursor set while the alternate one is on does not show; the state stays 5 until the
    // alternate is switched off.
    ui()->SetCursor(0);
    EXPECT_EQ(ui()->GetCursorState(), 5);
    ui()->SetAlternateCursor(false);
    EXPECT_EQ(ui()->GetCursorState(), 0);
}

TEST_F(UIManagerWindowsTest, KeysGoToTheFocusedEdit)
{
    TestUIFrame* frame = AddFrame("f", 0, 0, 10, 10);
    TestUIControl* edit = AddControl(frame, "edit", 0, 0, 5, 5);
    TakeLog();
    ui()->SetFocusEdit(edit);
    EXPECT_EQ(LogOf("edit"), std::vector<std::string>{"Msg1,1"});
    TakeLog();
    struct Case
    {
        WPARAM key;
        const char* message;
    };
    const Case cases[] = {{VK_TAB, "Msg5,0"},  {VK_PRIOR, "Msg11,0"}, {VK_NEXT, "Msg13,0"}, {VK_END, "Msg7,0"},
                          {VK_HOME, "Msg9,0"}, {VK_UP, "Msg15,0"},    {VK_DOWN, "Msg17,0"}};
    for (const Case& c : cases)
    {
        // The edit gets exactly one message for each key, yet the call returns false, so the
        // result does not tell whether an edit received something.
        EXPECT_FALSE(ui()->OnKeyDown(c.key, 0));
        EXPECT_EQ(LogOf("edit"), std::vector<std::string>{c.message}) << c.key;
        TakeLog();
    }
    EXPECT_FALSE(ui()->OnKeyDown('A', 0)); // no Ctrl: nothing
    EXPECT_EQ(LogOf("edit"), std::vector<std::string>{});
    // Carriage return is taken by the interface while an edit has the focus; an ordinary character
    // is not.
    EXPECT_TRUE(ui()->OnChar(13, 0));
    EXPECT_FALSE(ui()->OnChar('a', 0));
    // Deleting the frame clears the focus at the flush.
    ui()->DeleteWindow(frame);
    // The focus is on a child of the deleted frame, so the flush has to clear it too, or it would
    // point at a destroyed control.
    Frame(500, 500);
    EXPECT_EQ(ui()->GetFocusEdit(), nullptr);
}
} // namespace
