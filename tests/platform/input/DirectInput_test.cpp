/*
 * Checks an implementation of the DirectInput 8 interface that is fed by SDL events. The helpers
 * at the top queue synthetic key, mouse, wheel and focus events, and a later read of a device or
 * of the cursor position has to reflect them. The fixture creates the IDirectInput8 object, sets
 * devices up in the order they require, and releases them before the object itself. The other
 * tests cover scan code translation, a virtual joystick that is unplugged midway, and the mapping
 * between window coordinates and back buffer pixels.
 */
#include "platform/input/DirectInput.h"

#include "platform/input/Cursor.h"
#include "platform/input/ScanCodes.h"
#include "platform/os/PresentSpace.h"
#include "support/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
void Push(SDL_Event& e)
{
    SdlPushQueued(e);
}

void Key(SDL_Scancode sc, bool down, bool repeat = false)
{
    SdlPushQueuedKey(sc, down, repeat);
}

void Motion(int x, int y, int dx, int dy)
{
    SdlPushQueuedMotion(x, y, dx, dy);
}

void Button(Uint8 button, bool down)
{
    // The other fields of the event stay zero; the event type alone says whether the button went
    // down or up.
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    Push(e);
}

void Wheel(int y, bool flipped)
{
    SdlPushQueuedWheel(y, flipped);
}

void Focus(bool gained)
{
    SdlPushQueuedFocus(gained);
}

// With DIPH_DEVICE the property applies to the whole device, and dwObj must be 0, which the zero
// initialisation provides.
DIPROPDWORD BufferSize(DWORD events)
{
    DIPROPDWORD p{};
    p.diph.dwSize = sizeof(DIPROPDWORD);
    p.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    p.diph.dwHow = DIPH_DEVICE;
    p.dwData = events;
    return p;
}

class DirectInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        void* out = nullptr;
        ASSERT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, &out, nullptr), DI_OK);
        m_di = static_cast<IDirectInput8*>(out);
    }
    void TearDown() override
    {
        // Each device holds a reference to m_di, so the devices must go first for the last Release
        // to return 0. A test that has already let go of m_di sets it to null to skip that check.
        for (auto* d : m_devices)
            d->Release();
        if (m_di)
        {
            EXPECT_EQ(m_di->Release(), 0u);
        }
        // Drops events that a test queued but never read, so they do not reach the next test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Returns an acquired device that the fixture owns, so tests must not release it. Format and
    // buffer size come before Acquire, because Acquire fails without a format and an acquired
    // device refuses a new buffer size.
    IDirectInputDevice8* Make(REFGUID guid, const DIDATAFORMAT* format, DWORD flags, DWORD buffer = 0)
    {
        IDirectInputDevice8* d = nullptr;
        EXPECT_EQ(m_di->CreateDevice(guid, &d, nullptr), DI_OK);
        if (!d)
            return nullptr;
        // Recorded before the remaining steps, so the device is released even if one of them
        // fails.
        m_devices.push_back(d);
        EXPECT_EQ(d->SetDataFormat(format), DI_OK);
        EXPECT_EQ(d->SetCooperativeLevel(nullptr, flags), DI_OK);
        // With 0 the device stays unbuffered: its state can be read, but GetDeviceData returns
        // DIERR_NOTBUFFERED.
        if (buffer)
        {
            DIPROPDWORD p = BufferSize(buffer);
            EXPECT_EQ(d->SetProperty(DIPROP_BUFFERSIZE, &p.diph), DI_OK);
        }
        EXPECT_EQ(d->Acquire(), DI_OK);
        return d;
    }
    IDirectInputDevice8* Keyboard(DWORD buffer = 0, DWORD flags = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND)
    {
        return Make(GUID_SysKeyboard, &c_dfDIKeyboard, flags, buffer);
    }
    IDirectInputDevice8* Mouse(DWORD buffer = 0)
    {
        return Make(GUID_SysMouse, &c_dfDIMouse2, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, buffer);
    }
    IDirectInput8* m_di = nullptr;
    // Holds one reference for each entry, given up in TearDown. A device that a test releases
    // itself must not be added.
    std::vector<IDirectInputDevice8*> m_devices;
};
} // namespace

TEST(ScanCodes, SdlScanCodesBecomeDikCodes)
{
    // Keys that share a base code with another key differ from it by 0x80: Return is 0x1C and
    // keypad Enter is 0x1C + 0x80 = 0x9C. A result of 0 means no DIK code, and numbers outside
    // SDL's range, negative ones included, must give it too.
    const struct
    {
        int sc;
        int dik;
    } kCases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_W, 0x11},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_F24, 0},
        {SDL_SCANCODE_UNKNOWN, 0},
        {-3, 0},
        {SDL_NUM_SCANCODES + 5, 0},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(DIKFromScancode(c.sc), c.dik) << c.sc;
    // A keyboard state has 256 bytes and a DIK code is an index into it, so a larger result would
    // fall outside.
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
        EXPECT_LT(DIKFromScancode(sc), 256);
}

TEST_F(DirectInputTest, SetUpErrors)
{
    IDirectInputDevice8* d = nullptr;
    ASSERT_EQ(m_di->CreateDevice(GUID_SysKeyboard, &d, nullptr), DI_OK);
    m_devices.push_back(d);
    BYTE keys[256];
    EXPECT_EQ(d->Acquire(), DIERR_INVALIDPARAM); // no data format yet
    EXPECT_EQ(d->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
    EXPECT_EQ(d->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    // DirectInput refuses an exclusive background keyboard with E_NOTIMPL.
    EXPECT_EQ(d->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_BACKGROUND), DIERR_UNSUPPORTED);
    // Exactly one of exclusive and nonexclusive has to be given, together with one of foreground
    // and background. This call names both of the first pair, the next names neither of the
    // second.
    EXPECT_EQ(d->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DIERR_INVALIDPARAM);
    EXPECT_EQ(d->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE), DIERR_INVALIDPARAM);
    EXPECT_EQ(d->SetCooperativeLevel(nullptr, 0x16), DI_OK);
    EXPECT_EQ(d->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(d->Acquire(), DI_OK);
    // Acquiring twice is harmless but reported: DI_NOEFFECT is a success code different from
    // DI_OK.
    EXPECT_EQ(d->Acquire(), DI_NOEFFECT);
    // The size must match the data format, which is 256 bytes for the keyboard.
    EXPECT_EQ(d->GetDeviceState(100, keys), DIERR_INVALIDPARAM);
    DIDEVICEOBJECTDATA data[4];
    DWORD count = 4;
    EXPECT_EQ(d->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DIERR_NOTBUFFERED);
    DIPROPDWORD p = BufferSize(16);
    EXPECT_EQ(d->SetProperty(DIPROP_BUFFERSIZE, &p.diph), DIERR_ACQUIRED);
    DIPROPRANGE range{};
    range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), 0, DIPH_DEVICE};
    range.lMin = -1000;
    range.lMax = 1000;
    EXPECT_EQ(d->SetProperty(DIPROP_RANGE, &range.diph), DIERR_UNSUPPORTED);

    // A non-null start value makes the null check below meaningful: it shows that a failed
    // CreateDevice clears the output. The pointer is never followed.
    IDirectInputDevice8* none = reinterpret_cast<IDirectInputDevice8*>(1);
    EXPECT_EQ(m_di->CreateDevice(GUID{1, 2, 3, {4}}, &none, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(none, nullptr);
    void* out = nullptr;
    EXPECT_EQ(DirectInput8Create(nullptr, 0x0700, IID_IDirectInput8W, &out, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, GUID_SysMouse, &out, nullptr), DIERR_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(DirectInputTest, KeyboardStateFollowsEvents)
{
    IDirectInputDevice8* kb = Keyboard();
    BYTE keys[256];
    Key(SDL_SCANCODE_A, true);
    Key(SDL_SCANCODE_LEFT, true);
    Key(SDL_SCANCODE_F24, true); // no DIK code: ignored
    ASSERT_EQ(kb->GetDeviceState(sizeof(keys), keys), DI_OK);
    // Counting the nonzero bytes shows that the two expected keys are down and nothing else, so
    // F24 did not land on some other index.
    int down = 0;
    for (BYTE k : keys)
        down += k != 0;
    EXPECT_EQ(down, 2);
    EXPECT_EQ(keys[DIK_A], 0x80);
    EXPECT_EQ(keys[DIK_LEFTARROW], 0x80);
    Key(SDL_SCANCODE_A, false);
    ASSERT_EQ(kb->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_A], 0);
    EXPECT_EQ(keys[DIK_LEFTARROW], 0x80);
    Key(SDL_SCANCODE_LEFT, false);
}

TEST_F(DirectInputTest, BufferedKeyboardKeepsOrderAndReportsOverflow)
{
    IDirectInputDevice8* kb = Keyboard(4);
    Key(SDL_SCANCODE_Q, true);
    Key(SDL_SCANCODE_Q, true, true); // auto-repeat is not an event
    Key(SDL_SCANCODE_E, true);
    Key(SDL_SCANCODE_Q, false);
    DIDEVICEOBJECTDATA data[8];
    // count goes in as the room in data and comes back as the number of events delivered, so it
    // has to be set again before each read.
    DWORD count = 8;
    ASSERT_EQ(kb->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(data[0].dwOfs, DWORD(DIK_Q));
    EXPECT_EQ(data[0].dwData, 0x80u);
    EXPECT_EQ(data[1].dwOfs, DWORD(DIK_E));
    EXPECT_EQ(data[2].dwOfs, DWORD(DIK_Q));
    EXPECT_EQ(data[2].dwData, 0u);
    // Sequence numbers grow with the order of the events, whatever keys they belong to.
    EXPECT_LT(data[0].dwSequence, data[1].dwSequence);

    // Six events into a buffer of four: the first four are kept.
    Key(SDL_SCANCODE_1, true);
    Key(SDL_SCANCODE_2, true);
    Key(SDL_SCANCODE_3, true);
    Key(SDL_SCANCODE_4, true);
    Key(SDL_SCANCODE_5, true);
    Key(SDL_SCANCODE_E, false);
    // The earlier read emptied the buffer, so all four places were free for the keys 1 to 4. This
    // read takes two and reports the overflow; the next takes the other two and returns DI_OK, so
    // the loss is reported once.
    count = 2;
    EXPECT_EQ(kb->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_BUFFEROVERFLOW);
    EXPECT_EQ(count, 2u);
    count = 8;
    EXPECT_EQ(kb->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(data[1].dwOfs, DWORD(DIK_4));
    for (SDL_Scancode sc : {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5})
        Key(sc, false);
}

TEST_F(DirectInputTest, FocusLossTakesForegroundDevicesAndReleasesEveryKey)
{
    IDirectInputDevice8* kb = Keyboard();
    IDirectInputDevice8* background = Keyboard(16, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    Key(SDL_SCANCODE_W, true);
    Key(SDL_SCANCODE_LSHIFT, true);
    DIDEVICEOBJECTDATA data[16];
    DWORD count = 16;
    // Empties the background buffer of the two presses, so that what it holds after the focus
    // change is only the releases.
    ASSERT_EQ(background->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    EXPECT_EQ(count, 2u);

    Focus(false);
    BYTE keys[256];
    // The loss is reported once as DIERR_INPUTLOST. After that the device simply counts as not
    // acquired, and it cannot be acquired again until the focus is back.
    EXPECT_EQ(kb->GetDeviceState(sizeof(keys), keys), DIERR_INPUTLOST);
    EXPECT_EQ(kb->GetDeviceState(sizeof(keys), keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(kb->Acquire(), DIERR_OTHERAPPHASPRIO);
    // The background device stays acquired and sees the keys go up.
    ASSERT_EQ(background->GetDeviceState(sizeof(keys), keys), DI_OK);
    EXPECT_EQ(keys[DIK_W], 0);
    count = 16;
    ASSERT_EQ(background->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(data[0].dwOfs, DWORD(DIK_W));
    EXPECT_EQ(data[0].dwData, 0u);
    EXPECT_EQ(data[1].dwOfs, DWORD(DIK_LSHIFT));
    EXPECT_EQ(data[1].dwData, 0u);

    Key(SDL_SCANCODE_W, false); // elsewhere
    Focus(true);
    EXPECT_EQ(kb->Acquire(), DI_OK);
    // W and left Shift were down when the focus went. Neither may still look pressed after the
    // device is acquired again, although no release of Shift was ever queued.
    ASSERT_EQ(kb->GetDeviceState(sizeof(keys), keys), DI_OK);
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(keys[k], 0) << k;
}

TEST_F(DirectInputTest, MouseReportsMovementSinceTheLastRead)
{
    IDirectInputDevice8* mouse = Mouse();
    Motion(10, 10, 5, -3);
    Motion(12, 9, 2, -1);
    Wheel(1, false);
    Wheel(1, true); // "natural" scrolling: the same turn, reported the other way
    Wheel(-1, false);
    for (Uint8 b : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_X2), Uint8(8), Uint8(9)})
        Button(b, true);
    // Movement adds up between reads: x is 5 + 2 = 7 and y is -3 - 1 = -4. A wheel step is 120,
    // and the flipped event has its sign reversed, so the three turns give 120 - 120 - 120 = -120.
    DIMOUSESTATE2 s{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof(s), &s), DI_OK);
    EXPECT_EQ(s.lX, 7);
    EXPECT_EQ(s.lY, -4);
    EXPECT_EQ(s.lZ, -120);
    // SDL counts buttons from 1 and this array from 0: left lands on 0, X2 (5) on 4, and 8 on 7.
    // Button 9 has no place in the eight entries and must be dropped.
    const BYTE expected[8] = {0x80, 0, 0, 0, 0x80, 0, 0, 0x80};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(s.rgbButtons[i], expected[i]) << i;
    // A second read without new events gives zero movement, while the buttons keep their state.
    ASSERT_EQ(mouse->GetDeviceState(sizeof(s), &s), DI_OK);
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.lY, 0);
    EXPECT_EQ(s.lZ, 0);
    EXPECT_EQ(s.rgbButtons[0], 0x80);
    // The cursor follows the absolute position of the last motion event, not the sum of the
    // relative movements.
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 9);
    for (Uint8 b : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_X2), Uint8(8), Uint8(9)})
        Button(b, false);
}

TEST_F(DirectInputTest, BufferedMouseEvents)
{
    IDirectInputDevice8* mouse = Mouse(32);
    Motion(1, 1, 3, 0);
    Button(SDL_BUTTON_RIGHT, true);
    Wheel(2, false);
    Button(SDL_BUTTON_RIGHT, false);
    DIDEVICEOBJECTDATA data[32];
    DWORD count = 32;
    ASSERT_EQ(mouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), data, &count, 0), DI_OK);
    // One event for each axis that changed: the motion has no y part, so it yields a single X
    // event, and the wheel and the two button changes make four.
    ASSERT_EQ(count, 4u);
    EXPECT_EQ(data[0].dwOfs, DIMOFS_X);
    EXPECT_EQ(static_cast<LONG>(data[0].dwData), 3);
    EXPECT_EQ(data[1].dwOfs, DIMOFS_BUTTON1);
    EXPECT_EQ(data[1].dwData, 0x80u);
    EXPECT_EQ(data[2].dwOfs, DIMOFS_Z);
    // Two wheel steps of 120. dwData is unsigned, so it is cast to LONG to read it as a signed
    // amount.
    EXPECT_EQ(static_cast<LONG>(data[2].dwData), 240);
    EXPECT_EQ(data[3].dwOfs, DIMOFS_BUTTON1);
    EXPECT_EQ(data[3].dwData, 0u);
}

TEST_F(DirectInputTest, SetCursorPosIsNoMouseMovement)
{
    IDirectInputDevice8* mouse = Mouse();
    // Places the pointer at an absolute position; the mouse device must not report the jump as
    // relative movement.
    ASSERT_TRUE(SetCursorPos(300, 200));
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 200);
    DIMOUSESTATE2 s{};
    ASSERT_EQ(mouse->GetDeviceState(sizeof(s), &s), DI_OK);
    EXPECT_EQ(s.lX, 0);
    EXPECT_EQ(s.lY, 0);
    EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST_F(DirectInputTest, DevicesHoldTheirDirectInput)
{
    IDirectInputDevice8* kb = nullptr;
    ASSERT_EQ(m_di->CreateDevice(GUID_SysKeyboard, &kb, nullptr), DI_OK);
    // Release returns the references that remain, here the one held by the keyboard.
    EXPECT_EQ(m_di->Release(), 1u); // the keyboard keeps it alive
    EXPECT_EQ(kb->Release(), 0u);   // and lets it go
    // The keyboard's release freed the object as well, so TearDown must not touch it again.
    m_di = nullptr;
}

TEST_F(DirectInputTest, GameControllerAxesHatsButtonsAndUnplugging)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // A virtual controller with 6 axes, 16 buttons and 1 hat, so the test needs no hardware.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);

    std::vector<DIDEVICEINSTANCE> found;
    ASSERT_EQ(m_di->EnumDevices(
                  DI8DEVCLASS_GAMECTRL,
                  [](const DIDEVICEINSTANCE* d, void* ref) -> BOOL {
                      // The callback is a plain function pointer and cannot capture, so the vector
                      // travels through the ref argument.
                      static_cast<std::vector<DIDEVICEINSTANCE>*>(ref)->push_back(*d);
                      return DIENUM_CONTINUE;
                  },
                  &found, DIEDFL_ATTACHEDONLY),
              DI_OK);
    const DIDEVICEINSTANCE* ours = nullptr;
    // Real controllers may be attached too. Ours is recognised by its SDL instance id, which the
    // device GUID carries in Data1.
    for (const auto& d : found)
        if (d.guidInstance.Data1 == static_cast<uint32_t>(id))
            ours = &d;
    ASSERT_NE(ours, nullptr);

    IDirectInputDevice8* joy = nullptr;
    // Created without Make, because the axis ranges must be set and Poll tried before Acquire. It
    // is not in m_devices, so the test releases it itself.
    ASSERT_EQ(m_di->CreateDevice(ours->guidInstance, &joy, nullptr), DI_OK);
    ASSERT_EQ(joy->SetDataFormat(&c_dfDIJoystick2), DI_OK);
    ASSERT_EQ(joy->SetCooperativeLevel(nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    int axes = 0;
    struct Ref
    {
        IDirectInputDevice8* joy;
        int* axes;
    } ref{joy, &axes};
    joy->EnumObjects(
        [](const DIDEVICEOBJECTINSTANCE* o, void* r) -> BOOL {
            auto* state = static_cast<Ref*>(r);
            DIPROPRANGE range{};
            // DIPH_BYID with the object's dwType addresses this one axis, so each axis gets its
            // own range. A failure stops the enumeration and leaves the count below 6.
            range.diph = {sizeof(DIPROPRANGE), sizeof(DIPROPHEADER), o->dwType, DIPH_BYID};
            range.lMin = -1000;
            range.lMax = 1000;
            if (FAILED(state->joy->SetProperty(DIPROP_RANGE, &range.diph)))
                return DIENUM_STOP;
            ++*state->axes;
            return DIENUM_CONTINUE;
        },
        &ref, DIDFT_AXIS);
    EXPECT_EQ(axes, 6);
    EXPECT_EQ(joy->Poll(), DIERR_NOTACQUIRED);
    ASSERT_EQ(joy->Acquire(), DI_OK);

    // One case for each axis. The ends of the raw range hit the ends of the set range exactly,
    // although the negative side is one step longer. Between them, 16384 * 1000 / 32767 is about
    // 500.02 and gives 500, and a raw 1 gives about 0.03 and becomes 0.
    const struct
    {
        Sint16 raw;
        LONG scaled;
    } kAxes[] = {{-32768, -1000}, {32767, 1000}, {0, 0}, {16384, 500}, {-16384, -500}, {1, 0}};
    for (int a = 0; a < 6; ++a)
        SDL_JoystickSetVirtualAxis(pad, a, kAxes[a].raw);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_RIGHTDOWN);
    SDL_JoystickSetVirtualButton(pad, 3, SDL_PRESSED);
    ASSERT_EQ(joy->Poll(), DI_OK);
    DIJOYSTATE2 s{};
    ASSERT_EQ(joy->GetDeviceState(sizeof(s), &s), DI_OK);
    const LONG got[6] = {s.lX, s.lY, s.lZ, s.lRx, s.lRy, s.lRz};
    for (int a = 0; a < 6; ++a)
        EXPECT_EQ(got[a], kAxes[a].scaled) << "axis " << a;
    // A hat is reported in hundredths of a degree clockwise from up, so right and down is 135 *
    // 100 = 13500. The pad has only one hat, and the unused second entry reads as centred,
    // 0xFFFFFFFF.
    EXPECT_EQ(s.rgdwPOV[0], 13500u);
    EXPECT_EQ(s.rgdwPOV[1], 0xFFFFFFFFu);
    EXPECT_EQ(s.rgbButtons[3], 0x80);
    EXPECT_EQ(s.rgbButtons[2], 0);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_Event e;
    // Lets SDL process the removal and empties the queue before the device is polled.
    while (SDL_PollEvent(&e))
    {}
    // As with lost focus, the loss is reported first; acquiring then fails with DIERR_UNPLUGGED
    // because the controller itself is gone.
    EXPECT_EQ(joy->Poll(), DIERR_INPUTLOST);
    EXPECT_EQ(joy->Acquire(), DIERR_UNPLUGGED);
    joy->Release();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

namespace
{
// A window shown at one size while its device draws at another, and where the pointer is on it.
struct PresentSpaceCase
{
    const char* what;
    int backWidth, backHeight;
    bool fullScreen;
    int windowX, windowY;  // a pointer position in the window's own coordinates
    LONG screenX, screenY; // what the game is told, before the window's origin is added
};
} // namespace

TEST_F(DirectInputTest, PointerPositionsAreInTheBackBuffersPixelsWhateverTheWindowsSize)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    SDL_Window* window = SDL_CreateWindow("space", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    int wx = 0, wy = 0;
    // The position is read back because the window need not end up where it was asked to be, and
    // the expected values depend on it.
    SDL_GetWindowPosition(window, &wx, &wy);
    // The window is 800 by 600, so a position is scaled by back buffer size over window size: 400
    // * 1280 / 800 = 640 and 300 * 1024 / 600 = 512. At the far corner 799 * 1280 / 800 = 1278.4
    // becomes 1278.
    const PresentSpaceCase cases[] = {
        {"a desktop-sized full-screen picture in a smaller window", 1280, 1024, true, 400, 300, 640, 512},
        {"the same, at the window's far corner", 1280, 1024, true, 799, 599, 1278, 1022},
        {"a picture smaller than its window", 640, 480, false, 400, 300, 320, 240},
        {"a picture as large as its window", 800, 600, false, 123, 456, 123, 456},
    };
    Mouse();
    for (const PresentSpaceCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        OsSetPresentSpace(window, c.backWidth, c.backHeight, c.fullScreen);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = c.windowX;
        e.motion.y = c.windowY;
        Push(e);
        POINT p{};
        ASSERT_TRUE(GetCursorPos(&p));
        // A full-screen picture starts at the screen's origin wherever the window is; otherwise
        // the window's position is added.
        const LONG originX = c.fullScreen ? 0 : wx, originY = c.fullScreen ? 0 : wy;
        EXPECT_EQ(p.x, originX + c.screenX);
        EXPECT_EQ(p.y, originY + c.screenY);
        // And back: the pixel the game puts the pointer on is the window pixel that shows it.
        int x = 0, y = 0;
        OsScreenToWindow(window, p.x, p.y, x, y);
        // Whole pixels lose a fraction on the way, so one pixel of difference is allowed: 1278 *
        // 800 / 1280 = 798.75, where the pointer was at 799.
        EXPECT_NEAR(x, c.windowX, 1);
        EXPECT_NEAR(y, c.windowY, 1);
    }
    // Only the mapping is dropped here. The window has to live on for the conversion below, which
    // must now add the window's position without scaling.
    OsForgetPresentSpace(window);
    LONG sx = 0, sy = 0;
    OsWindowToScreen(window, 10, 20, sx, sy);
    EXPECT_EQ(sx, wx + 10) << "a window without a device's space maps one to one";
    EXPECT_EQ(sy, wy + 20);
    SDL_DestroyWindow(window);
}
