/*
 * Feeds CInputDevice made-up SDL events and checks what it reports for keys, mouse, wheel and a
 * virtual controller after each poll. A test queues events through the small helpers, calls Frame
 * to poll once and empty the queue, and only then reads the states. Presses and releases are edges
 * that last a single poll, so the number of Frame calls between two checks matters. Time comes
 * from a global fake clock that stands still until a test moves it. Tests that loop over modes or
 * cases build a fresh device each time, so that no held key or earlier click carries over.
 */
#include "client/input/InputDevice.h"

#include "client/util/Assert.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Time.h"
#include "support/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
typedef CInputDevice CID;

// The fake time in milliseconds. SetUp puts it back to 100000, since the double-click tests move
// it.
DWORD g_now = 100000;
DWORD FakeClock()
{
    return g_now;
}

// The default bindings the application installs: {index, key, second key}.
struct DefaultBinding
{
    int32_t index;
    int32_t key;
    // -1 means that the binding has no second key.
    int32_t secondKey;
};
// Some keys serve several bindings: DIK_S is the second key of 3 and the only key of 19, and I, C,
// N and R each appear twice. Keep one row for each binding: a missing row would still compile as
// {0, 0, 0} and overwrite binding 0 when installed.
const DefaultBinding kDefaultBindings[CID::KEY_BINDING_SIZE] = {
    {0, DIK_Q, -1},
    {1, DIK_E, -1},
    {2, DIK_UPARROW, DIK_W},
    {3, DIK_DOWNARROW, DIK_S},
    {4, DIK_SPACE, -1},
    {5, DIK_ESCAPE, -1},
    {6, DIK_T, -1},
    {7, DIK_HOME, -1},
    {8, DIK_INSERT, -1},
    {9, DIK_M, -1},
    {10, DIK_Z, -1},
    {11, DIK_SYSRQ, -1},
    {12, DIK_LEFTARROW, DIK_A},
    {13, DIK_RIGHTARROW, DIK_D},
    {14, DIK_H, -1},
    {15, DIK_I, -1},
    {16, DIK_V, -1},
    {17, DIK_L, -1},
    {18, DIK_K, -1},
    {19, DIK_S, -1},
    {20, DIK_J, -1},
    {21, DIK_N, -1},
    {22, DIK_G, -1},
    {23, DIK_P, -1},
    {24, DIK_B, -1},
    {25, DIK_F7, -1},
    {26, DIK_F8, -1},
    {27, DIK_C, -1},
    {28, DIK_I, -1},
    {29, DIK_LCONTROL, -1},
    {30, DIK_LALT, -1},
    {31, DIK_END, -1},
    {32, DIK_DELETE, -1},
    {33, DIK_PGDN, -1},
    {34, DIK_PGUP, -1},
    {35, DIK_F1, -1},
    {36, DIK_F2, -1},
    {37, DIK_F3, -1},
    {38, DIK_F4, -1},
    {39, DIK_F5, -1},
    {40, DIK_C, -1},
    {41, DIK_1, -1},
    {42, DIK_2, -1},
    {43, DIK_3, -1},
    {44, DIK_4, -1},
    {45, DIK_5, -1},
    {46, DIK_6, -1},
    {47, DIK_7, -1},
    {48, DIK_8, -1},
    {49, DIK_9, -1},
    {50, DIK_0, -1},
    {51, DIK_MINUS, -1},
    {52, DIK_EQUALS, -1},
    {53, DIK_TAB, -1},
    {54, DIK_F, -1},
    {55, DIK_R, -1},
    {56, DIK_NUMPADMINUS, -1},
    {57, DIK_N, -1},
    {58, DIK_NUMPAD1, -1},
    {59, DIK_NUMPAD2, -1},
    {60, DIK_NUMPAD3, -1},
    {61, DIK_NUMPAD4, -1},
    {62, DIK_NUMPAD5, -1},
    {63, DIK_NUMPAD6, -1},
    {64, DIK_NUMPAD7, -1},
    {65, DIK_NUMPAD8, -1},
    {66, DIK_U, -1},
    {67, DIK_Y, -1},
    {68, DIK_F6, -1},
    {69, DIK_F10, -1},
    {70, DIK_R, -1},
    {71, DIK_NUMLOCK, -1},
};

// The SDL scan code of each DIK code the default bindings use.
SDL_Scancode ScancodeOf(int32_t dik)
{
    // Besides the keys of the bindings it holds DIK_LSHIFT, which the text and focus tests press.
    // A test that presses another key needs a row here first.
    static const struct
    {
        int32_t dik;
        SDL_Scancode sc;
    } kMap[] = {
        {DIK_Q, SDL_SCANCODE_Q},
        {DIK_E, SDL_SCANCODE_E},
        {DIK_UPARROW, SDL_SCANCODE_UP},
        {DIK_W, SDL_SCANCODE_W},
        {DIK_DOWNARROW, SDL_SCANCODE_DOWN},
        {DIK_S, SDL_SCANCODE_S},
        {DIK_SPACE, SDL_SCANCODE_SPACE},
        {DIK_ESCAPE, SDL_SCANCODE_ESCAPE},
        {DIK_T, SDL_SCANCODE_T},
        {DIK_HOME, SDL_SCANCODE_HOME},
        {DIK_INSERT, SDL_SCANCODE_INSERT},
        {DIK_M, SDL_SCANCODE_M},
        {DIK_Z, SDL_SCANCODE_Z},
        {DIK_SYSRQ, SDL_SCANCODE_PRINTSCREEN},
        {DIK_LEFTARROW, SDL_SCANCODE_LEFT},
        {DIK_A, SDL_SCANCODE_A},
        {DIK_RIGHTARROW, SDL_SCANCODE_RIGHT},
        {DIK_D, SDL_SCANCODE_D},
        {DIK_H, SDL_SCANCODE_H},
        {DIK_I, SDL_SCANCODE_I},
        {DIK_V, SDL_SCANCODE_V},
        {DIK_L, SDL_SCANCODE_L},
        {DIK_K, SDL_SCANCODE_K},
        {DIK_J, SDL_SCANCODE_J},
        {DIK_N, SDL_SCANCODE_N},
        {DIK_G, SDL_SCANCODE_G},
        {DIK_P, SDL_SCANCODE_P},
        {DIK_B, SDL_SCANCODE_B},
        {DIK_F7, SDL_SCANCODE_F7},
        {DIK_F8, SDL_SCANCODE_F8},
        {DIK_C, SDL_SCANCODE_C},
        {DIK_LCONTROL, SDL_SCANCODE_LCTRL},
        {DIK_LALT, SDL_SCANCODE_LALT},
        {DIK_END, SDL_SCANCODE_END},
        {DIK_DELETE, SDL_SCANCODE_DELETE},
        {DIK_PGDN, SDL_SCANCODE_PAGEDOWN},
        {DIK_PGUP, SDL_SCANCODE_PAGEUP},
        {DIK_F1, SDL_SCANCODE_F1},
        {DIK_F2, SDL_SCANCODE_F2},
        {DIK_F3, SDL_SCANCODE_F3},
        {DIK_F4, SDL_SCANCODE_F4},
        {DIK_F5, SDL_SCANCODE_F5},
        {DIK_1, SDL_SCANCODE_1},
        {DIK_2, SDL_SCANCODE_2},
        {DIK_3, SDL_SCANCODE_3},
        {DIK_4, SDL_SCANCODE_4},
        {DIK_5, SDL_SCANCODE_5},
        {DIK_6, SDL_SCANCODE_6},
        {DIK_7, SDL_SCANCODE_7},
        {DIK_8, SDL_SCANCODE_8},
        {DIK_9, SDL_SCANCODE_9},
        {DIK_0, SDL_SCANCODE_0},
        {DIK_MINUS, SDL_SCANCODE_MINUS},
        {DIK_EQUALS, SDL_SCANCODE_EQUALS},
        {DIK_TAB, SDL_SCANCODE_TAB},
        {DIK_F, SDL_SCANCODE_F},
        {DIK_R, SDL_SCANCODE_R},
        {DIK_NUMPADMINUS, SDL_SCANCODE_KP_MINUS},
        {DIK_NUMPAD1, SDL_SCANCODE_KP_1},
        {DIK_NUMPAD2, SDL_SCANCODE_KP_2},
        {DIK_NUMPAD3, SDL_SCANCODE_KP_3},
        {DIK_NUMPAD4, SDL_SCANCODE_KP_4},
        {DIK_NUMPAD5, SDL_SCANCODE_KP_5},
        {DIK_NUMPAD6, SDL_SCANCODE_KP_6},
        {DIK_NUMPAD7, SDL_SCANCODE_KP_7},
        {DIK_NUMPAD8, SDL_SCANCODE_KP_8},
        {DIK_U, SDL_SCANCODE_U},
        {DIK_Y, SDL_SCANCODE_Y},
        {DIK_F6, SDL_SCANCODE_F6},
        {DIK_F10, SDL_SCANCODE_F10},
        {DIK_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR},
        {DIK_LSHIFT, SDL_SCANCODE_LSHIFT},
    };
    for (const auto& e : kMap)
        if (e.dik == dik)
            return e.sc;
    // The failure is not fatal: the test goes on with an unknown scan code but is marked as
    // failed, and the message names the missing key.
    ADD_FAILURE() << "no scan code for DIK " << dik;
    return SDL_SCANCODE_UNKNOWN;
}

void Push(SDL_Event& e)
{
    SdlPushQueued(e);
}

// Takes a DIK code, as the bindings do, and queues the matching SDL key event. The repeat flag
// marks the key-downs that a held key produces by itself.
void Key(int32_t dik, bool down, bool repeat = false)
{
    SdlPushQueuedKey(ScancodeOf(dik), down, repeat);
}

// The position and the movement are independent: x and y end up in the cursor fields, dx and dy in
// the per-poll movement. A test may give values that do not agree with each other.
void MouseMove(int x, int y, int dx, int dy)
{
    SdlPushQueuedMotion(x, y, dx, dy);
}

void MouseButton(Uint8 button, bool down)
{
    // Starts zeroed, so the fields not set below have defined values. The event type and the
    // button's state must both tell the same direction.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    Push(e);
}

// Counts in wheel notches: positive gives WHEELUP and negative WHEELDOWN. The device reports 120
// for each notch.
void Wheel(int y)
{
    SdlPushQueuedWheel(y);
}

// Queues the window's gain or loss of focus; the device reacts to it at the next poll.
void Focus(bool gained)
{
    SdlPushQueuedFocus(gained);
}

// The text of the last message box. It is global because the hook is a plain function, so a test
// clears it before each check.
std::string g_boxText;
// Answers OK at once, so no real box appears to stop the test run.
int BoxHook(const char* text, const char*, UINT)
{
    g_boxText = text;
    return IDOK;
}

// Owns the device under test and the global hooks around it. SetUp only constructs the device; a
// test that needs input calls Init itself, after choosing the mode.
class InputDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 100000;
        // The clock is installed before the device is made, so the device never sees real time.
        OsSetTimeSource(FakeClock);
        // SDL reads this hint when its joystick part starts, so it has to be set before any Init.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        m_input = std::make_unique<CInputDevice>();
    }
    void TearDown() override
    {
        // The device goes first, while the fake clock and the hooks are still in place. The flush
        // then drops events that a test queued but did not poll, such as the last key-up of
        // CodesOutsideTheKnownRangesAreNeverDown, which would otherwise reach the next test.
        m_input.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        OsSetTimeSource(nullptr);
        OsSetMessageBoxHook(nullptr);
        SetAssertionRecorder(nullptr);
    }
    // Init as start-up does, in a 800 x 600 window.
    void Init(bool immediate = true)
    {
        // The mode of the keyboard and of the mouse is chosen before Init. Immediate mode looks at
        // the state at the moment of the poll; buffered mode works through the events since the
        // last one.
        m_input->GetKeyboard().m_bImmediate = immediate ? TRUE : FALSE;
        m_input->GetMouseData().m_bImmediate = immediate ? TRUE : FALSE;
        m_input->Init(nullptr, 800, 600, FALSE, FALSE);
        // A fatal assertion in a helper leaves only the helper: the test is marked as failed, but
        // its body goes on.
        ASSERT_NE(m_input->GetDirectInput(), nullptr);
    }
    // Bindings belong to a device, so a test that replaces m_input has to install them again.
    void InstallDefaultBindings()
    {
        for (const auto& b : kDefaultBindings)
            m_input->SetKeyBinding(b.index, b.key, b.secondKey);
    }
    // One frame: the events so far are in the queue; poll, then drain the queue as the
    // window's pump would.
    void Frame()
    {
        m_input->Update();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Returns 0 for up, 1 for released, 2 for pressed or 3 for held, as of the last Frame.
    int32_t State(int32_t binding) const { return m_input->GetKeyBindingState(binding); }
    CInputDevice::SMouse& Mouse() { return m_input->GetMouseData(); }

    std::unique_ptr<CInputDevice> m_input;
};
} // namespace

TEST_F(InputDeviceTest, EveryDefaultBindingAnswersItsKeysWithEdges)
{
    Init();
    InstallDefaultBindings();
    // A poll without events, so that the first key press starts from an idle device.
    Frame();

    // Each key of each binding alone: every binding that holds the key sees 2, 3, 1, 0;
    // every other binding stays up.
    for (const auto& b : kDefaultBindings)
    {
        for (int32_t key : {b.key, b.secondKey})
        {
            if (key < 0)
                continue;
            // Collects the bindings that share the key. For DIK_S these are 3 and 19, and both
            // must show the same edges.
            std::set<int32_t> holders;
            for (const auto& other : kDefaultBindings)
                if (other.key == key || other.secondKey == key)
                    holders.insert(other.index);
            ASSERT_TRUE(holders.count(b.index));

            // Indexed by the step: the key goes down at step 0 and up at step 2, and steps 1 and 3
            // have no event. After step 3 everything is up again, so the next key starts clean.
            const int32_t expected[] = {CID::KEY_STATE_PRESSED, CID::KEY_STATE_HELD, CID::KEY_STATE_RELEASED,
                                        CID::KEY_STATE_UP};
            for (int step = 0; step < 4; ++step)
            {
                if (step == 0)
                    Key(key, true);
                if (step == 2)
                    Key(key, false);
                Frame();
                // All bindings are checked at each step, so a key that leaks into a foreign
                // binding is noticed. The assertion is fatal, which keeps one mistake from filling
                // the log.
                for (int32_t i = 0; i < CID::KEY_BINDING_SIZE; ++i)
                    ASSERT_EQ(State(i), holders.count(i) ? expected[step] : CID::KEY_STATE_UP)
                        << "binding " << i << ", key " << key << " of binding " << b.index << ", step " << step;
            }
        }
    }
}

TEST_F(InputDeviceTest, TwoKeyBindingFollowsEitherKey)
{
    Init();
    InstallDefaultBindings();
    struct Step
    {
        int32_t key; // -1: no event this frame
        bool down;
        int32_t forward;    // binding 2: up arrow or W
        int32_t strafeLeft; // binding 12: left arrow or A
    };
    // The states are 2 pressed, 3 held, 1 released and 0 up. A binding is down while either of its
    // keys is, so it sees one press when the first key goes down and one release when the last
    // goes up.
    const Step kScript[] = {
        {DIK_UPARROW, true, 2, 0},  // a new press
        {-1, false, 3, 0},          // held
        {DIK_W, true, 3, 0},        // W joins while the arrow is held: still held
        {DIK_UPARROW, false, 3, 0}, // the arrow goes, W keeps it down
        {DIK_A, true, 3, 2},        // the other binding starts on its own
        {DIK_W, false, 1, 3},       // both keys up: released in this frame
        {DIK_A, false, 0, 1},       {-1, false, 0, 0}, {DIK_W, true, 2, 0}, // the second key alone presses it too
        {DIK_W, true, 3, 0},                                                // a repeated key-down is no new press
    };
    int frame = 0;
    for (const auto& s : kScript)
    {
        // Marks an event as a repeat when the step before pressed the same key, which here is true
        // only for the last step. The frame > 0 test comes first and keeps the index from reaching
        // -1.
        if (s.key >= 0)
            Key(s.key, s.down, /*repeat=*/frame > 0 && s.key == kScript[frame - 1].key && s.down);
        Frame();
        EXPECT_EQ(State(2), s.forward) << "frame " << frame;
        EXPECT_EQ(State(12), s.strafeLeft) << "frame " << frame;
        ++frame;
    }
}

TEST_F(InputDeviceTest, ImmediateModeMissesATapBetweenPolls)
{
    Init(true);
    InstallDefaultBindings();
    Key(DIK_SPACE, true);
    // Both events are queued before the poll. By then the key is up again, and immediate mode sees
    // nothing of the tap.
    Key(DIK_SPACE, false);
    Frame();
    EXPECT_EQ(State(4), CID::KEY_STATE_UP);
    EXPECT_FALSE(m_input->IsPressed(DIK_SPACE));
}

TEST_F(InputDeviceTest, BufferedModeTheLastEventForAKeyDecides)
{
    Init(false);
    InstallDefaultBindings();
    Frame();

    Key(DIK_SPACE, true);
    Key(DIK_SPACE, false);
    // T gets an up without an earlier down, then a down. Only the final direction counts, so this
    // is a new press.
    Key(DIK_T, false);
    Key(DIK_T, true);
    Frame();
    EXPECT_EQ(State(4), CID::KEY_STATE_UP);      // Space: down then up
    EXPECT_EQ(State(6), CID::KEY_STATE_PRESSED); // T: up then down
    // Each name in the text is followed by a space, the last one too.
    EXPECT_STREQ(m_input->GetKeyboard().m_pressedKeys, "T ");
    Frame();
    EXPECT_EQ(State(6), CID::KEY_STATE_HELD); // no new event: the key stays down
}

TEST_F(InputDeviceTest, PressedKeysTextListsNamesInCodeOrder)
{
    Init();
    // Pressed in another order than expected below: the text follows the DIK codes, 1 for ESCAPE,
    // 31 for S, 42 for LSHIFT and 205 for RIGHTARROW.
    Key(DIK_S, true);
    Key(DIK_LSHIFT, true);
    Key(DIK_ESCAPE, true);
    Key(DIK_RIGHTARROW, true);
    Frame();
    EXPECT_STREQ(m_input->GetKeyboard().m_pressedKeys, "ESCAPE S LSHIFT RIGHTARROW ");
    // The high bit, 0x80, of a key's state byte marks the key as down, as in DirectInput.
    EXPECT_NE(m_input->GetKeyboard().m_keyState[DIK_LSHIFT] & 0x80, 0);
    Key(DIK_S, false);
    Key(DIK_LSHIFT, false);
    Key(DIK_ESCAPE, false);
    Key(DIK_RIGHTARROW, false);
    Frame();
    EXPECT_STREQ(m_input->GetKeyboard().m_pressedKeys, "");
}

TEST_F(InputDeviceTest, FocusLossReleasesEveryKeyAndButton)
{
    // Both modes must give the same result, although one reads states and the other events.
    for (bool immediate : {true, false})
    {
        SCOPED_TRACE(immediate ? "immediate" : "buffered");
        m_input = std::make_unique<CInputDevice>();
        Init(immediate);
        InstallDefaultBindings();
        Key(DIK_W, true);
        Key(DIK_A, true);
        Key(DIK_LSHIFT, true);
        MouseButton(SDL_BUTTON_RIGHT, true);
        Frame();
        ASSERT_EQ(State(2), CID::KEY_STATE_PRESSED);
        ASSERT_EQ(State(12), CID::KEY_STATE_PRESSED);

        // No key-up is queued here: the loss of focus alone has to release the keys. The bindings
        // still pass through RELEASED for one poll, so code that waits for that edge gets it.
        Focus(false);
        Frame();
        EXPECT_EQ(State(2), CID::KEY_STATE_RELEASED);
        EXPECT_EQ(State(12), CID::KEY_STATE_RELEASED);
        EXPECT_STREQ(m_input->GetKeyboard().m_pressedKeys, "");
        EXPECT_FALSE(m_input->IsPressed(DIK_LSHIFT));
        EXPECT_EQ(Mouse().m_x, 0);
        Frame();
        EXPECT_EQ(State(2), CID::KEY_STATE_UP);

        // The key-ups happen elsewhere; coming back, nothing is held.
        Key(DIK_W, false);
        Key(DIK_A, false);
        Focus(true);
        Frame(); // acquires again
        Frame(); // reads: the mouse button goes up now
        // The button's RELEASED state lasts one poll, so it takes this third one before the button
        // reads as up.
        Frame();
        EXPECT_EQ(State(2), CID::KEY_STATE_UP);
        EXPECT_EQ(State(12), CID::KEY_STATE_UP);
        EXPECT_FALSE(m_input->IsPressed(DIK_LSHIFT));
        EXPECT_FALSE(m_input->IsPressed(CID::KEY_MOUSE_BUTTON1 + 1));
        EXPECT_EQ(Mouse().m_buttonState[1], CID::KEY_STATE_UP);

        // And input works again.
        Key(DIK_W, true);
        Frame();
        EXPECT_EQ(State(2), CID::KEY_STATE_PRESSED);
        Key(DIK_W, false);
        Frame();
        // Destroys the device before the next round. The assignment at the top of the loop alone
        // would construct the new device while the old one still exists.
        m_input.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(InputDeviceTest, MouseMovementButtonsAndWheelPerPoll)
{
    for (bool immediate : {true, false})
    {
        SCOPED_TRACE(immediate ? "immediate" : "buffered");
        m_input = std::make_unique<CInputDevice>();
        Init(immediate);
        MouseMove(100, 100, 3, -2);
        // Movements within one poll add up: 3 + 4 = 7 and -2 - 1 = -3. The cursor takes the last
        // position, 104, 99.
        MouseMove(104, 99, 4, -1);
        MouseButton(SDL_BUTTON_LEFT, true);
        MouseButton(SDL_BUTTON_MIDDLE, true);
        Frame();
        EXPECT_EQ(Mouse().m_x, 7);
        EXPECT_EQ(Mouse().m_y, -3);
        EXPECT_EQ(Mouse().m_rawX, 7);
        EXPECT_EQ(Mouse().m_cursorX, 104);
        EXPECT_EQ(Mouse().m_cursorY, 99);
        EXPECT_TRUE(m_input->IsPressed(CID::KEY_MOUSE_BUTTON1));      // left
        EXPECT_FALSE(m_input->IsPressed(CID::KEY_MOUSE_BUTTON1 + 1)); // right
        // The device counts left, right, middle, while SDL numbers the middle button before the
        // right one.
        EXPECT_TRUE(m_input->IsPressed(CID::KEY_MOUSE_BUTTON1 + 2));  // middle
        EXPECT_EQ(Mouse().m_buttonState[0], CID::KEY_STATE_PRESSED);

        Frame();
        // Movement belongs to one poll and falls back to 0 when nothing moves; a button stays down
        // until its release arrives.
        EXPECT_EQ(Mouse().m_x, 0);
        EXPECT_EQ(Mouse().m_y, 0);
        EXPECT_EQ(Mouse().m_buttonState[0], CID::KEY_STATE_HELD);

        // The wheel toward the user: code 264 for one poll only.
        Wheel(-1);
        Frame();
        // One notch is 120, so -1 gives -120, and the 2 further down gives 240.
        EXPECT_EQ(Mouse().m_z, -120);
        EXPECT_TRUE(m_input->IsPressed(CID::KEY_WHEEL_DOWN));
        EXPECT_FALSE(m_input->IsPressed(CID::KEY_WHEEL_UP));
        Frame();
        EXPECT_EQ(Mouse().m_z, 0);
        // The wheel has no release event, so its code drops by itself at the next poll.
        EXPECT_FALSE(m_input->IsPressed(CID::KEY_WHEEL_DOWN));
        Wheel(2);
        Frame();
        EXPECT_EQ(Mouse().m_z, 240);
        EXPECT_TRUE(m_input->IsPressed(CID::KEY_WHEEL_UP));

        MouseButton(SDL_BUTTON_LEFT, false);
        MouseButton(SDL_BUTTON_MIDDLE, false);
        Frame();
        EXPECT_EQ(Mouse().m_buttonState[0], CID::KEY_STATE_RELEASED);
        m_input.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(InputDeviceTest, CursorOutsideTheClientAreaReadsAsTheNearestEdge)
{
    Init();
    struct Case
    {
        int x, y;
        LONG cx, cy;
    };
    // Init gave a size of 800 x 600, so the cursor stays within 0 to 799 and 0 to 599, each axis
    // on its own: 5000, -20 becomes 799, 0. The point 800, 600 is already outside.
    const Case kCases[] = {
        {5000, -20, 799, 0}, {-1, 300, 0, 300}, {800, 600, 799, 599}, {400, 9999, 400, 599}, {0, 0, 0, 0},
    };
    for (const auto& c : kCases)
    {
        MouseMove(c.x, c.y, 1, 1);
        Frame();
        EXPECT_EQ(Mouse().m_cursorX, c.cx) << c.x << "," << c.y;
        EXPECT_EQ(Mouse().m_cursorY, c.cy) << c.x << "," << c.y;
    }
}

TEST_F(InputDeviceTest, DoubleClicks)
{
    struct Click
    {
        DWORD at; // milliseconds after the start
        int x;
        // The button's state in the poll of the press: 2 for a plain press, 4 for a double click.
        int32_t expected;
    };
    struct Case
    {
        const char* name;
        std::vector<Click> clicks;
    };
    // A double click needs the same position and at most 500 ms between clicks: 500 still counts,
    // 501 does not. It also uses up both clicks, so a third one 200 ms later is a plain press, and
    // only a fourth pairs with it.
    const Case kCases[] = {
        {"two clicks in time at the same place", {{0, 50, 2}, {300, 50, 4}}},
        {"a third click starts anew", {{0, 50, 2}, {200, 50, 4}, {400, 50, 2}}},
        {"a fourth pairs with the third", {{0, 50, 2}, {200, 50, 4}, {400, 50, 2}, {600, 50, 4}}},
        {"one pixel away", {{0, 50, 2}, {100, 51, 2}}},
        {"exactly the double-click time", {{0, 50, 2}, {500, 50, 4}}},
        {"too late", {{0, 50, 2}, {501, 50, 2}}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        g_now = 100000;
        // A fresh device forgets the last click of the previous case; with the clock set back,
        // that click could otherwise pair with the first one here.
        m_input = std::make_unique<CInputDevice>();
        Init();
        MouseMove(50, 80, 0, 0);
        Frame();
        const DWORD start = g_now;
        for (const auto& click : c.clicks)
        {
            // The time is set before the press is polled, and the move is queued before the
            // button, so the click is taken at this time and place.
            g_now = start + click.at;
            MouseMove(click.x, 80, 0, 0);
            MouseButton(SDL_BUTTON_LEFT, true);
            Frame();
            EXPECT_EQ(Mouse().m_buttonState[0], click.expected) << "click at " << click.at;
            MouseButton(SDL_BUTTON_LEFT, false);
            // The release needs a poll of its own. Without it the button would still count as
            // held, and the next press would be no new edge.
            Frame();
            EXPECT_EQ(Mouse().m_buttonState[0], CID::KEY_STATE_RELEASED);
        }
        m_input.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(InputDeviceTest, DoubleClickSurvivesTheClockWrapping)
{
    // 256 ms before the 32-bit millisecond counter wraps to 0.
    g_now = 0xFFFFFF00u;
    m_input = std::make_unique<CInputDevice>();
    Init();
    MouseMove(10, 10, 0, 0);
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_EQ(Mouse().m_buttonState[1], CID::KEY_STATE_PRESSED);
    MouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    // The sum wraps to 0x100. The unsigned difference from the first click is still 0x200, or 512
    // ms, which is over the 500 ms limit. Comparing the two times directly would put the second
    // click before the first.
    g_now += 0x200; // past the wrap, 512 ms later: too late
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_EQ(Mouse().m_buttonState[1], CID::KEY_STATE_PRESSED);
    MouseButton(SDL_BUTTON_RIGHT, false);
    Frame();
    // 100 ms after the second click, which counted as a plain press and so can start a pair.
    g_now += 100;
    MouseButton(SDL_BUTTON_RIGHT, true);
    Frame();
    EXPECT_EQ(Mouse().m_buttonState[1], CID::KEY_STATE_DOUBLE_CLICKED);
}

TEST_F(InputDeviceTest, KeyNames)
{
    // Samples both ends of each range: the keyboard below 256, eight mouse buttons from 256, the
    // wheel at 264 and 265, and sixteen controller buttons from 266 to 281. Code 84 is a gap
    // inside the keyboard range. Names need no Init.
    const struct
    {
        int32_t code;
        const char* name;
    } kCases[] = {
        {0, "UNKNOWNBUTTON"},     {1, "ESCAPE"},         {11, "0"},
        {14, "BACKSPACE"},        {55, "NUMPADSTAR"},    {84, "UNKNOWNBUTTON"},
        {183, "SYSRQ"},           {200, "UPARROW"},      {237, "MEDIASELECT"},
        {255, "UNKNOWNBUTTON"},   {256, "MOUSEBUTTON1"}, {263, "MOUSEBUTTON8"},
        {264, "WHEELDOWN"},       {265, "WHEELUP"},      {266, "JOYSTICBUTTON1"},
        {281, "JOYSTICBUTTON16"},
    };
    for (const auto& c : kCases)
        EXPECT_STREQ(m_input->GetKeyName(c.code), c.name) << c.code;
    // Counts the keyboard codes that have a name of their own, so a name lost or added anywhere in
    // the table shows up, even outside the samples above.
    int named = 0;
    for (int32_t code = 0; code < 256; ++code)
        named += std::string(m_input->GetKeyName(code)) != "UNKNOWNBUTTON";
    EXPECT_EQ(named, 144);
}

TEST_F(InputDeviceTest, CodesOutsideTheKnownRangesAreNeverDown)
{
    Init();
    // A key is really held while the odd codes are asked, so the false answers do not come from an
    // idle device.
    Key(DIK_A, true);
    Frame();
    for (int32_t code : {-1, -2, -32768, CID::KEY_CODE_END, 32767, 100000})
        EXPECT_FALSE(m_input->IsPressed(code)) << code;
    EXPECT_TRUE(m_input->IsPressed(DIK_A));
    Key(DIK_A, false);
}

TEST_F(InputDeviceTest, BindingIndexOutsideTheTableIsRefused)
{
    std::vector<std::string> reports;
    // Keeps the expression of each assertion report, so the test can count the refusals.
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) { reports.push_back(e); });
    // 72 is the first index past the table; 71, the last valid one, is set further down.
    for (int32_t index : {-1, 72, 1000})
        m_input->SetKeyBinding(index, DIK_A, DIK_B);
    EXPECT_EQ(reports.size(), 3u);
    // No refused call may have written into a valid binding, so all of them still hold KEY_NONE,
    // the value they start with.
    for (int32_t i = 0; i < CID::KEY_BINDING_SIZE; ++i)
        EXPECT_EQ(m_input->GetKeyBindingKey(i, 0), CID::KEY_NONE);
    m_input->SetKeyBinding(71, DIK_NUMLOCK, -1);
    EXPECT_EQ(m_input->GetKeyBindingKey(71, 0), DIK_NUMLOCK);
    EXPECT_EQ(m_input->GetKeyBindingKey(71, 1), CID::KEY_NONE);
}

TEST_F(InputDeviceTest, DefaultCooperativeFlags)
{
    Init();
    // The two masks differ only in the bit 0x10, which the keyboard has and the mouse has not.
    EXPECT_EQ(m_input->GetKeyboard().m_cooperativeFlags, 0x16u);
    EXPECT_EQ(Mouse().m_cooperativeFlags, 0x06u);
    EXPECT_NE(m_input->GetKeyboard().m_pDevice, nullptr);
    EXPECT_NE(Mouse().m_pDevice, nullptr);
    EXPECT_EQ(Mouse().m_width, 800);
    EXPECT_EQ(Mouse().m_height, 600);
}

TEST_F(InputDeviceTest, ReleaseReportsReferencesLeftOnDirectInput)
{
    OsSetMessageBoxHook(BoxHook);
    g_boxText.clear();
    Init();
    IDirectInput8* di = m_input->GetDirectInput();
    // With this extra reference the device's own release does not bring the count to 0, and that
    // is what makes it show the box.
    di->AddRef(); // someone still holds it
    m_input->Release();
    // The device lets go of its pointer even though the object lives on.
    EXPECT_EQ(m_input->GetDirectInput(), nullptr);
    EXPECT_EQ(g_boxText, "CInputDevice::m_pDI->Release()");
    // Gives back the test's own reference. A count of 0 shows that it was the last one.
    EXPECT_EQ(di->Release(), 0u);

    g_boxText.clear();
    // The same device can be set up again after Release. This time nobody else holds a reference,
    // so no box may appear.
    Init();
    m_input->Release();
    EXPECT_EQ(g_boxText, "");
}

TEST_F(InputDeviceTest, WithoutAControllerItsStepIsSkipped)
{
    // No controller is attached in the test environment (virtual ones are tested below).
    m_input->GetKeyboard().m_bImmediate = TRUE;
    // Calls the device's Init directly because its result is checked here; the fixture's helper
    // drops it.
    const bool all = m_input->Init(nullptr, 640, 480, FALSE, FALSE);
    if (m_input->GetJoystick().m_pDevice)
        GTEST_SKIP() << "a game controller is attached";
    // Init reports the missing controller, but the keyboard and mouse are still set up, and
    // polling works.
    EXPECT_FALSE(all);
    Frame();
    EXPECT_STREQ(m_input->GetJoystick().m_stateText, "");
    EXPECT_FALSE(m_input->IsPressed(CID::KEY_JOYSTICK_BUTTON1));
}

TEST_F(InputDeviceTest, ControllerAxesButtonsAndStateText)
{
    // The joystick part of SDL must run before a virtual controller can be attached, and the
    // attaching must come before the device's Init, which looks for controllers.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // Six axes, sixteen buttons and one hat.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    // With a second controller present, the device might pick that one instead of the virtual one.
    if (SDL_NumJoysticks() != 1)
        GTEST_SKIP() << "other controllers are attached";

    EXPECT_TRUE(m_input->Init(nullptr, 800, 600, FALSE, FALSE));
    ASSERT_NE(m_input->GetJoystick().m_pDevice, nullptr);
    // The two ends of SDL's axis range, 32767 and -32768, arrive as 1000 and -1000.
    SDL_JoystickSetVirtualAxis(pad, 0, 32767);
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, 11, SDL_PRESSED);
    // Controller buttons can be bound like keys; button 11 has the code 266 + 11 = 277.
    m_input->SetKeyBinding(0, CID::KEY_JOYSTICK_BUTTON1 + 11, -1);
    Frame(); // the first poll acquires the controller
    Frame();
    const DIJOYSTATE2& s = m_input->GetJoystick().m_state;
    EXPECT_EQ(s.lX, 1000);
    EXPECT_EQ(s.lY, -1000);
    EXPECT_EQ(s.lZ, 0);
    EXPECT_TRUE(m_input->IsPressed(CID::KEY_JOYSTICK_BUTTON1));
    EXPECT_FALSE(m_input->IsPressed(CID::KEY_JOYSTICK_BUTTON1 + 1));
    EXPECT_EQ(State(0), CID::KEY_STATE_PRESSED);
    // The text names the x and y axes, while z, which is 0, does not appear. A pressed button
    // shows 128, the same high bit as for keys.
    EXPECT_STREQ(m_input->GetJoystick().m_stateText,
                 "x=1000, y=-1000, btn0(128),btn1(0),btn2(0),btn3(0) 4(0) 5(0) 6(0) 7(0) 8(0) 9(0) 10(0) 11(128)");

    // Undone in reverse order: the device lets go of the controller before it is closed and
    // detached, and the subsystem stops last.
    m_input->Release();
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
