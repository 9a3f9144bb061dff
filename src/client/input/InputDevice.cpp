/*
 * Reads keyboard, mouse and joystick through DirectInput 8 and turns their raw data into button
 * and key binding states. Init creates the devices; each Update reads all three and only then
 * works out the bindings, which ask IsPressed about fresh data. Keyboard and mouse are read either
 * as a snapshot or as buffered events, depending on their immediate flag. A device that could not
 * be set up stays null and is skipped, and a failed read acquires the device again for a later
 * update. Key codes form one number range: keyboard first, then mouse buttons, then joystick
 * buttons.
 */
#include "client/input/InputDevice.h"

#include "client/util/Assert.h"
#include "platform/input/Cursor.h"
#include "platform/os/Time.h"

#include <cstdio>
#include <cstring>

// Set by the first GetMouse call and cleared by the destructor of the instance that owns the
// mouse.
CInputDevice::SMouse* CInputDevice::ms_pMouse = nullptr;

namespace
{
// Pairs a keyboard code with its name. The constructor uses the code directly as an index into
// m_keyName, so it has to stay below KEYBOARD_KEY_SIZE.
struct KeyNameEntry
{
    int code;
    const char* name;
};

// The DIK constant names without their prefix (DirectInput's alternate spelling where it
// has one).
const KeyNameEntry kKeyNames[] = {
    {1, "ESCAPE"},
    {2, "1"},
    {3, "2"},
    {4, "3"},
    {5, "4"},
    {6, "5"},
    {7, "6"},
    {8, "7"},
    {9, "8"},
    {10, "9"},
    {11, "0"},
    {12, "MINUS"},
    {13, "EQUALS"},
    {14, "BACKSPACE"},
    {15, "TAB"},
    {16, "Q"},
    {17, "W"},
    {18, "E"},
    {19, "R"},
    {20, "T"},
    {21, "Y"},
    {22, "U"},
    {23, "I"},
    {24, "O"},
    {25, "P"},
    {26, "LBRACKET"},
    {27, "RBRACKET"},
    {28, "RETURN"},
    {29, "LCONTROL"},
    {30, "A"},
    {31, "S"},
    {32, "D"},
    {33, "F"},
    {34, "G"},
    {35, "H"},
    {36, "J"},
    {37, "K"},
    {38, "L"},
    {39, "SEMICOLON"},
    {40, "APOSTROPHE"},
    {41, "GRAVE"},
    {42, "LSHIFT"},
    {43, "BACKSLASH"},
    {44, "Z"},
    {45, "X"},
    {46, "C"},
    {47, "V"},
    {48, "B"},
    {49, "N"},
    {50, "M"},
    {51, "COMMA"},
    {52, "PERIOD"},
    {53, "SLASH"},
    {54, "RSHIFT"},
    {55, "NUMPADSTAR"},
    {56, "LALT"},
    {57, "SPACE"},
    {58, "CAPSLOCK"},
    {59, "F1"},
    {60, "F2"},
    {61, "F3"},
    {62, "F4"},
    {63, "F5"},
    {64, "F6"},
    {65, "F7"},
    {66, "F8"},
    {67, "F9"},
    {68, "F10"},
    {69, "NUMLOCK"},
    {70, "SCROLL"},
    {71, "NUMPAD7"},
    {72, "NUMPAD8"},
    {73, "NUMPAD9"},
    {74, "NUMPADMINUS"},
    {75, "NUMPAD4"},
    {76, "NUMPAD5"},
    {77, "NUMPAD6"},
    {78, "NUMPADPLUS"},
    {79, "NUMPAD1"},
    {80, "NUMPAD2"},
    {81, "NUMPAD3"},
    {82, "NUMPAD0"},
    {83, "NUMPADPERIOD"},
    {86, "OEM_102"},
    {87, "F11"},
    {88, "F12"},
    {100, "F13"},
    {101, "F14"},
    {102, "F15"},
    {112, "KANA"},
    {115, "ABNT_C1"},
    {121, "CONVERT"},
    {123, "NOCONVERT"},
    {125, "YEN"},
    {126, "ABNT_C2"},
    {141, "NUMPADEQUALS"},
    {144, "CIRCUMFLEX"},
    {145, "AT"},
    {146, "COLON"},
    {147, "UNDERLINE"},
    {148, "KANJI"},
    {149, "STOP"},
    {150, "AX"},
    {151, "UNLABELED"},
    {153, "NEXTTRACK"},
    {156, "NUMPADENTER"},
    {157, "RCONTROL"},
    {160, "MUTE"},
    {161, "CALCULATOR"},
    {162, "PLAYPAUSE"},
    {164, "MEDIASTOP"},
    {174, "VOLUMEDOWN"},
    {176, "VOLUMEUP"},
    {178, "WEBHOME"},
    {179, "NUMPADCOMMA"},
    {181, "NUMPADSLASH"},
    {183, "SYSRQ"},
    {184, "RALT"},
    {197, "PAUSE"},
    {199, "HOME"},
    {200, "UPARROW"},
    {201, "PGUP"},
    {203, "LEFTARROW"},
    {205, "RIGHTARROW"},
    {207, "END"},
    {208, "DOWNARROW"},
    {209, "PGDN"},
    {210, "INSERT"},
    {211, "DELETE"},
    {219, "LWIN"},
    {220, "RWIN"},
    {221, "APPS"},
    {222, "POWER"},
    {223, "SLEEP"},
    {227, "WAKE"},
    {229, "WEBSEARCH"},
    {230, "WEBFAVORITES"},
    {231, "WEBREFRESH"},
    {232, "WEBSTOP"},
    {233, "WEBFORWARD"},
    {234, "WEBBACK"},
    {235, "MYCOMPUTER"},
    {236, "MAIL"},
    {237, "MEDIASELECT"},
};

// Stands for keyboard codes without a table entry and for codes outside every range, so GetKeyName
// does not hand out null.
const char* const kUnknownKeyName = "UNKNOWNBUTTON";
// The order is fixed by the button array: indexes 8 and 9 are the wheel, set in UpdateMouse from
// the direction it turned.
const char* const kMouseButtonNames[CInputDevice::MOUSE_BUTTON_BYTE_SIZE] = {
    "MOUSEBUTTON1", "MOUSEBUTTON2", "MOUSEBUTTON3", "MOUSEBUTTON4", "MOUSEBUTTON5",
    "MOUSEBUTTON6", "MOUSEBUTTON7", "MOUSEBUTTON8", "WHEELDOWN",    "WHEELUP",
};

DWORD CooperativeFlags(BOOL exclusive, BOOL foreground)
{
    // DirectInput wants exactly one flag of each pair, exclusive or not and foreground or
    // background.
    return (exclusive ? DISCL_EXCLUSIVE : DISCL_NONEXCLUSIVE) | (foreground ? DISCL_FOREGROUND : DISCL_BACKGROUND);
}

// Appends a name and a blank when both fit (the text keeps room for its terminator).
void AppendKeyName(char* text, size_t size, const char* name)
{
    const size_t used = std::strlen(text);
    const size_t length = std::strlen(name);
    // Counts the blank too. With a size of 16 and 10 characters used, "TAB" gives 14 and fits,
    // while "SPACE" gives 16 and is left out whole, not cut.
    if (used + length + 1 >= size)
        return;
    std::memcpy(text + used, name, length);
    text[used + length] = ' ';
    text[used + length + 1] = '\0';
}
} // namespace

CInputDevice& CInputDevice::Get()
{
    // Built on the first call; C++ guarantees that this happens once even when several threads
    // arrive together.
    static CInputDevice instance;
    return instance;
}

CInputDevice::SMouse* CInputDevice::GetMouse()
{
    if (!ms_pMouse)
        ms_pMouse = &Get().m_mouse;
    return ms_pMouse;
}

CInputDevice::CInputDevice() : m_pDI(nullptr), m_hWnd(nullptr), m_bFullScreen(FALSE)
{
    // The clearing has to come before the names and defaults below, which it would otherwise wipe.
    // It also leaves the device pointers null, which the update methods take as absent.
    std::memset(&m_keyboard, 0, sizeof(m_keyboard));
    std::memset(&m_mouse, 0, sizeof(m_mouse));
    std::memset(&m_joystick, 0, sizeof(m_joystick));

    // Every slot gets the fallback first and the table then overwrites the known codes; in the
    // other order the names would be lost.
    for (auto& name : m_keyboard.m_keyName)
        name = kUnknownKeyName;
    for (const auto& e : kKeyNames)
        m_keyboard.m_keyName[e.code] = e.name;
    m_keyboard.m_bExclusive = FALSE;
    m_keyboard.m_bForeground = TRUE;
    m_keyboard.m_bImmediate = TRUE;
    m_keyboard.m_bNoWinKey = TRUE;

    // Holds until Init or SetScreenSize gives the real size.
    m_mouse.m_width = 640;
    m_mouse.m_height = 480;
    m_mouse.m_bExclusive = FALSE;
    m_mouse.m_bForeground = TRUE;
    m_mouse.m_bImmediate = TRUE;
    m_mouse.m_doubleClickTime = GetDoubleClickTime();
    // No earlier press can pair with the first one.
    const DWORD now = timeGetTime();
    // With a double-click time of 500 ms the first press comes at least 1000 ms after this moment,
    // beyond the limit in UpdateMouseButtons. Unsigned wrapping does no harm, as only differences
    // are used.
    for (auto& t : m_mouse.m_lastPressTime)
        t = now - 2 * m_mouse.m_doubleClickTime;
    for (int i = 0; i < MOUSE_BUTTON_BYTE_SIZE; ++i)
        m_mouse.m_buttonName[i] = kMouseButtonNames[i];

    // Names count from 1 while indexes count from 0, so index 0 is "JOYSTICBUTTON1". The mask
    // keeps the number to three digits at most.
    for (int i = 0; i < JOYSTICK_BUTTON_NAME_SIZE; ++i)
        std::snprintf(m_joystickButtonName[i], sizeof(m_joystickButtonName[i]), "JOYSTICBUTTON%u",
                      static_cast<unsigned>(i + 1) & 0xFFu);

    for (int i = 0; i < KEY_BINDING_SIZE; ++i)
    {
        m_keyBindingState[i] = KEY_STATE_UP;
        m_keyBinding[i][0] = KEY_NONE;
        m_keyBinding[i][1] = KEY_NONE;
    }
}

CInputDevice::~CInputDevice()
{
    // After an explicit Release all four pointers are null and nothing is left to do here.
    if (m_pDI || m_keyboard.m_pDevice || m_mouse.m_pDevice || m_joystick.m_pDevice)
        Release();
    // Keeps the static pointer from outliving the mouse data it leads to.
    if (ms_pMouse == &m_mouse)
        ms_pMouse = nullptr;
}

void CInputDevice::SetScreenSize(int32_t width, int32_t height)
{
    // Changes only the limits that UpdateMouse clamps the cursor to; the window itself is not
    // touched.
    m_mouse.m_width = width;
    m_mouse.m_height = height;
}

bool CInputDevice::Init(HWND window, int32_t width, int32_t height, BOOL fullScreen, BOOL exclusiveMouse)
{
    // Window and flags are stored first because the setup methods below read them. Init may be
    // called again: an existing DirectInput object is kept, and the devices are released and made
    // anew.
    m_hWnd = window;
    m_bFullScreen = fullScreen;
    m_mouse.m_width = width;
    m_mouse.m_height = height;
    m_mouse.m_bExclusive = exclusiveMouse;

    if (!m_pDI)
    {
        void* di = nullptr;
        if (FAILED(DirectInput8Create(nullptr, DIRECTINPUT_VERSION, IID_IDirectInput8W, &di, nullptr)) || !di)
            return false;
        m_pDI = static_cast<IDirectInput8*>(di);
    }
    // Three separate results, so that each device is tried even when an earlier one fails; a chain
    // of calls joined by && would stop at the first failure.
    const bool keyboard = SetupKeyboard();
    const bool mouse = SetupMouse();
    const bool joystick = SetupJoystick();
    // False also when just the joystick is absent, although keyboard and mouse may then be
    // working.
    return keyboard && mouse && joystick;
}

void CInputDevice::ReleaseDevice(IDirectInputDevice8*& device)
{
    if (!device)
        return;
    // A device is given back to the system before its last reference goes. Setting the pointer to
    // null afterwards makes a second call harmless and lets the update methods skip the device.
    device->Unacquire();
    device->Release();
    device = nullptr;
}

// Follows the order DirectInput demands: data format and cooperative level first, then the buffer
// size, which can be set only while the device is not acquired, and Acquire last. On false the
// pointer is null.
bool CInputDevice::CreateDevice(REFGUID guid, const DIDATAFORMAT* format, DWORD flags, BOOL buffered,
                                IDirectInputDevice8*& device)
{
    ReleaseDevice(device);
    if (FAILED(m_pDI->CreateDevice(guid, &device, nullptr)) || !device)
    {
        device = nullptr;
        return false;
    }
    // A device that cannot be set up stays absent.
    if (FAILED(device->SetDataFormat(format)) || FAILED(device->SetCooperativeLevel(m_hWnd, flags)))
    {
        ReleaseDevice(device);
        return false;
    }
    if (buffered)
    {
        DIPROPDWORD property{};
        property.diph.dwSize = sizeof(DIPROPDWORD);
        property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
        property.diph.dwObj = 0;
        property.diph.dwHow = DIPH_DEVICE;
        // The same constant sizes the event arrays in UpdateKeyboard and UpdateMouse, so one read
        // can take a full buffer.
        property.dwData = BUFFERED_EVENT_SIZE;
        if (FAILED(device->SetProperty(DIPROP_BUFFERSIZE, &property.diph)))
            return true; // the next poll acquires it
    }
    // The result is not checked: a foreground device cannot be acquired while its window lacks the
    // focus, and the update methods try again after a failed read.
    device->Acquire();
    return true;
}

bool CInputDevice::SetupKeyboard()
{
    DWORD flags = CooperativeFlags(m_keyboard.m_bExclusive, m_keyboard.m_bForeground);
    // The Windows key is blocked only in non-exclusive foreground mode; the other modes go without
    // the flag.
    if (m_keyboard.m_bNoWinKey && !m_keyboard.m_bExclusive && m_keyboard.m_bForeground)
        flags |= DISCL_NOWINKEY;
    m_keyboard.m_cooperativeFlags = flags;
    return CreateDevice(GUID_SysKeyboard, &c_dfDIKeyboard, flags, !m_keyboard.m_bImmediate, m_keyboard.m_pDevice);
}

bool CInputDevice::SetupMouse()
{
    const DWORD flags = CooperativeFlags(m_mouse.m_bExclusive, m_mouse.m_bForeground);
    m_mouse.m_cooperativeFlags = flags;
    // The c_dfDIMouse2 format has to match the DIMOUSESTATE2 that UpdateMouse reads, with its
    // eight buttons.
    return CreateDevice(GUID_SysMouse, &c_dfDIMouse2, flags, !m_mouse.m_bImmediate, m_mouse.m_pDevice);
}

// Takes the first game controller that can be created and ends the search there; a failure moves
// on to the next one.
BOOL CInputDevice::EnumJoystickCallback(const DIDEVICEINSTANCE* instance, void* ref)
{
    CInputDevice* self = static_cast<CInputDevice*>(ref);
    if (FAILED(self->m_pDI->CreateDevice(instance->guidInstance, &self->m_joystick.m_pDevice, nullptr)))
    {
        // SetupJoystick judges success by this pointer, so a failed attempt must leave it null.
        self->m_joystick.m_pDevice = nullptr;
        return DIENUM_CONTINUE;
    }
    return DIENUM_STOP;
}

BOOL CInputDevice::EnumAxisCallback(const DIDEVICEOBJECTINSTANCE* object, void* ref)
{
    CInputDevice* self = static_cast<CInputDevice*>(ref);
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    range.diph.dwHow = DIPH_BYID;
    range.diph.dwObj = object->dwType;
    // Every axis is brought to the same scale with its centre at 0, whatever the hardware reports.
    // An axis that refuses the range ends the enumeration, and those after it keep their own.
    range.lMin = -1000;
    range.lMax = 1000;
    if (FAILED(self->m_joystick.m_pDevice->SetProperty(DIPROP_RANGE, &range.diph)))
        return DIENUM_STOP;
    return DIENUM_CONTINUE;
}

bool CInputDevice::SetupJoystick()
{
    ReleaseDevice(m_joystick.m_pDevice);
    // The enumeration succeeds even when no controller is attached, hence the second test on the
    // pointer.
    if (FAILED(m_pDI->EnumDevices(DI8DEVCLASS_GAMECTRL, EnumJoystickCallback, this, DIEDFL_ATTACHEDONLY)) ||
        !m_joystick.m_pDevice)
        return false;
    IDirectInputDevice8* device = m_joystick.m_pDevice;
    if (FAILED(device->SetDataFormat(&c_dfDIJoystick2)) ||
        FAILED(device->SetCooperativeLevel(m_hWnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND)))
    {
        ReleaseDevice(m_joystick.m_pDevice);
        return false;
    }
    // An axis range can be set only while the device is not acquired, so this method does not
    // acquire it; UpdateJoystick does that when its first Poll fails.
    device->EnumObjects(EnumAxisCallback, this, DIDFT_AXIS);
    return true;
}

void CInputDevice::Release()
{
    // Devices go before the DirectInput object that made them.
    ReleaseDevice(m_joystick.m_pDevice);
    ReleaseDevice(m_mouse.m_pDevice);
    ReleaseDevice(m_keyboard.m_pDevice);
    if (m_pDI)
    {
        // Release returns the number of references left; anything above 0 means that something
        // still holds the object, which is reported. The pointer is cleared either way.
        if (m_pDI->Release() != 0)
            ShowErrorMessage("CInputDevice::m_pDI->Release()");
        m_pDI = nullptr;
    }
}

// Steps a button from its last state and whether it is down now. Down, down, up, up from
// KEY_STATE_UP gives PRESSED, HELD, RELEASED, UP, so PRESSED and RELEASED last a single update.
// DOUBLE_CLICKED goes on like PRESSED and is itself set only in UpdateMouseButtons.
int32_t CInputDevice::NextKeyState(int32_t state, bool down)
{
    switch (state)
    {
    case KEY_STATE_PRESSED:
    case KEY_STATE_HELD:
    case KEY_STATE_DOUBLE_CLICKED: return down ? KEY_STATE_HELD : KEY_STATE_RELEASED;
    default: return down ? KEY_STATE_PRESSED : KEY_STATE_UP;
    }
}

void CInputDevice::Update()
{
    UpdateKeyboard();
    UpdateMouse();
    UpdateJoystick();
    for (int i = 0; i < KEY_BINDING_SIZE; ++i)
    {
        // Either key keeps the binding down, so changing from one to the other without a gap gives
        // no new PRESSED.
        const bool down = IsPressed(m_keyBinding[i][0]) || IsPressed(m_keyBinding[i][1]);
        m_keyBindingState[i] = NextKeyState(m_keyBindingState[i], down);
    }
}

void CInputDevice::UpdateKeyboard()
{
    IDirectInputDevice8* device = m_keyboard.m_pDevice;
    if (!device)
        return;
    // Emptied before the read, so a failed one leaves no old names behind.
    m_keyboard.m_pressedKeys[0] = '\0';
    if (m_keyboard.m_bImmediate)
    {
        // Cleared before the read, so that after a failure every key counts as up instead of
        // staying as it last was.
        std::memset(m_keyboard.m_keyState, 0, sizeof(m_keyboard.m_keyState));
        if (FAILED(device->GetDeviceState(sizeof(m_keyboard.m_keyState), m_keyboard.m_keyState)))
        {
            device->Acquire();
            return;
        }
    }
    else
    {
        // Events report only changes, so in this mode m_keyState carries over from one update to
        // the next.
        DIDEVICEOBJECTDATA events[BUFFERED_EVENT_SIZE];
        DWORD count = BUFFERED_EVENT_SIZE;
        // Compared with DI_OK, not tested with FAILED, because a buffer overflow comes back as a
        // success code.
        if (device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0) != DI_OK)
        {
            // Events were lost (the focus went, or the buffer overflowed): the key-ups
            // among them would never come, so every key counts as up.
            std::memset(m_keyboard.m_keyState, 0, sizeof(m_keyboard.m_keyState));
            device->Acquire();
            return;
        }
        // The offset of a keyboard event is the key code itself; anything beyond the array is
        // ignored.
        for (DWORD i = 0; i < count; ++i)
            if (events[i].dwOfs < KEYBOARD_KEY_SIZE)
                m_keyboard.m_keyState[events[i].dwOfs] = static_cast<BYTE>(events[i].dwData & 0xFF);
    }
    // DirectInput marks a key that is down with the high bit. Names follow in code order, so Q and
    // the space bar give "Q SPACE ".
    for (int key = 0; key < KEYBOARD_KEY_SIZE; ++key)
        if (m_keyboard.m_keyState[key] & 0x80)
            AppendKeyName(m_keyboard.m_pressedKeys, sizeof(m_keyboard.m_pressedKeys), m_keyboard.m_keyName[key]);
}

void CInputDevice::GetClientOrigin(LONG& x, LONG& y) const
{
    x = 0;
    y = 0;
    RECT window{};
    RECT client{};
    // Without a window, or when a query fails, the origin stays 0, 0 and client coordinates equal
    // screen coordinates.
    if (!m_hWnd || !GetWindowRect(m_hWnd, &window) || !GetClientRect(m_hWnd, &client))
        return;
    // Takes the side border to be as wide as the bottom one and measures up from the bottom, so
    // the title bar need not be known. A window at 100, 50 of 816 by 639 with a client area of 800
    // by 600 has a border of 8 and its origin at 108, 81.
    const LONG border = ((window.right - window.left) - client.right) / 2;
    x = window.left + border;
    y = window.bottom - border - client.bottom;
}

void CInputDevice::UpdateMouse()
{
    IDirectInputDevice8* device = m_mouse.m_pDevice;
    if (!device)
        return;
    if (m_mouse.m_bImmediate)
    {
        DIMOUSESTATE2 state{};
        if (FAILED(device->GetDeviceState(sizeof(state), &state)))
        {
            // These are movements, not positions: left as they were, the last step would repeat on
            // each failed read.
            m_mouse.m_x = 0;
            m_mouse.m_y = 0;
            device->Acquire();
            return;
        }
        m_mouse.m_x = m_mouse.m_rawX = state.lX;
        m_mouse.m_y = m_mouse.m_rawY = state.lY;
        m_mouse.m_z = state.lZ;
        std::memcpy(m_mouse.m_button, state.rgbButtons, MOUSE_BUTTON_SIZE);
    }
    else
    {
        DIDEVICEOBJECTDATA events[BUFFERED_EVENT_SIZE];
        DWORD count = BUFFERED_EVENT_SIZE;
        if (device->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0) != DI_OK)
        {
            // As for the keyboard: lost button-ups would leave the buttons down.
            m_mouse.m_x = 0;
            m_mouse.m_y = 0;
            std::memset(m_mouse.m_button, 0, MOUSE_BUTTON_SIZE);
            device->Acquire();
            return;
        }
        // Movement starts from zero and sums the events, so +3 and -1 give 2. Buttons are not
        // reset, since an event comes only when one changes.
        m_mouse.m_x = m_mouse.m_y = m_mouse.m_z = 0;
        for (DWORD i = 0; i < count; ++i)
        {
            const DWORD offset = events[i].dwOfs;
            const LONG value = static_cast<LONG>(events[i].dwData);
            if (offset == DIMOFS_X)
                m_mouse.m_x += value;
            else if (offset == DIMOFS_Y)
                m_mouse.m_y += value;
            else if (offset == DIMOFS_Z)
                m_mouse.m_z += value;
            else if (offset >= DIMOFS_BUTTON0 && offset <= DIMOFS_BUTTON7)
                m_mouse.m_button[offset - DIMOFS_BUTTON0] = static_cast<BYTE>(value & 0xFF);
        }
        m_mouse.m_rawX = m_mouse.m_x;
        m_mouse.m_rawY = m_mouse.m_y;
    }
    // The wheel is turned into two buttons by its direction, so IsPressed can treat it like any
    // other. Both are up again in the next update without wheel movement.
    m_mouse.m_button[8] = m_mouse.m_z < 0 ? 1 : 0;
    m_mouse.m_button[9] = m_mouse.m_z > 0 ? 1 : 0;

    POINT cursor{};
    // The position comes from the system cursor, not from the summed movement; outside full screen
    // it is then moved from screen to client coordinates.
    GetCursorPos(&cursor);
    if (!m_bFullScreen)
    {
        LONG ox, oy;
        GetClientOrigin(ox, oy);
        cursor.x -= ox;
        cursor.y -= oy;
    }
    // The last valid pixel is one less than the size: at a width of 640 a cursor at -5 becomes 0
    // and one at 700 becomes 639. A size of zero or less pins it to 0.
    const LONG maxX = m_mouse.m_width > 0 ? m_mouse.m_width - 1 : 0;
    const LONG maxY = m_mouse.m_height > 0 ? m_mouse.m_height - 1 : 0;
    m_mouse.m_cursorX = cursor.x < 0 ? 0 : cursor.x > maxX ? maxX : cursor.x;
    m_mouse.m_cursorY = cursor.y < 0 ? 0 : cursor.y > maxY ? maxY : cursor.y;

    UpdateMouseButtons();
}

void CInputDevice::UpdateMouseButtons()
{
    // Before the first click there is no place to compare with, so the present cursor position is
    // taken once.
    if (!m_mouse.m_bLastClickSet)
    {
        m_mouse.m_lastClickX = m_mouse.m_cursorX;
        m_mouse.m_lastClickY = m_mouse.m_cursorY;
        m_mouse.m_bLastClickSet = TRUE;
    }
    const DWORD now = timeGetTime();
    const DWORD doubleClickTime = m_mouse.m_doubleClickTime;
    for (int i = 0; i < MOUSE_BUTTON_SIZE; ++i)
    {
        int32_t state = NextKeyState(m_mouse.m_buttonState[i], m_mouse.m_button[i] != 0);
        // The difference, not the sum, so that the clock wrapping round does not pair
        // presses 49 days apart.
        const DWORD sincePress = now - m_mouse.m_lastPressTime[i];
        // A double click needs a fresh press within the time limit on exactly the same pixel. With
        // a limit of 500 ms, presses at 1000 and 1300 pair. Time is kept per button but the place
        // is shared, so a click elsewhere with another button breaks the pair.
        if (state == KEY_STATE_PRESSED && sincePress <= doubleClickTime && m_mouse.m_cursorX == m_mouse.m_lastClickX &&
            m_mouse.m_cursorY == m_mouse.m_lastClickY)
            state = KEY_STATE_DOUBLE_CLICKED;
        if (state == KEY_STATE_PRESSED)
        {
            m_mouse.m_lastPressTime[i] = now;
            m_mouse.m_lastClickX = m_mouse.m_cursorX;
            m_mouse.m_lastClickY = m_mouse.m_cursorY;
        }
        else if (state == KEY_STATE_DOUBLE_CLICKED)
            m_mouse.m_lastPressTime[i] = now - 2 * doubleClickTime; // a third click starts anew
        m_mouse.m_buttonState[i] = state;
    }
}

void CInputDevice::UpdateJoystick()
{
    IDirectInputDevice8* device = m_joystick.m_pDevice;
    if (!device)
        return;
    // The first call after SetupJoystick ends here, because the device is not yet acquired;
    // reading can start with the next update.
    if (FAILED(device->Poll()))
    {
        device->Acquire();
        return;
    }
    if (FAILED(device->GetDeviceState(sizeof(m_joystick.m_state), &m_joystick.m_state)))
        return;
    const BYTE* b = m_joystick.m_state.rgbButtons;
    // Prints the raw bytes, so a button that is down shows as 128 or more rather than 1.
    std::snprintf(m_joystick.m_stateText, sizeof(m_joystick.m_stateText),
                  "x=%d, y=%d, btn0(%d),btn1(%d),btn2(%d),btn3(%d) 4(%d) 5(%d) 6(%d) 7(%d) 8(%d) 9(%d) 10(%d) 11(%d)",
                  static_cast<int>(m_joystick.m_state.lX), static_cast<int>(m_joystick.m_state.lY), b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11]);
}

void CInputDevice::SetKeyBinding(int32_t index, int32_t key, int32_t secondKey)
{
    KASSERT(0 <= index && index < KEY_BINDING_SIZE);
    if (index < 0 || index >= KEY_BINDING_SIZE)
        return;
    // The binding's state is not reset: if the old key was down and the new ones are up, the next
    // Update gives RELEASED.
    m_keyBinding[index][0] = static_cast<int16_t>(key);
    m_keyBinding[index][1] = static_cast<int16_t>(secondKey);
}

int32_t CInputDevice::GetKeyBindingState(int32_t index) const
{
    // A wrong index reads as a key that is up and, unlike in SetKeyBinding, is not reported.
    if (index < 0 || index >= KEY_BINDING_SIZE)
        return KEY_STATE_UP;
    return m_keyBindingState[index];
}

int32_t CInputDevice::GetKeyBindingKey(int32_t index, int32_t which) const
{
    // The second argument chooses the key: 0 for the first, 1 for the alternative.
    if (index < 0 || index >= KEY_BINDING_SIZE || which < 0 || which > 1)
        return KEY_NONE;
    return m_keyBinding[index][which];
}

bool CInputDevice::IsPressed(int32_t key) const
{
    // Codes come from saved settings too: anything outside the known ranges is up.
    if (key < 0 || key >= KEY_CODE_END)
        return false;
    // The tests run upwards through the ranges, each relying on the one before having returned;
    // subtracting the start of a range gives the index into its array.
    if (key < KEY_MOUSE_BUTTON1)
        return m_keyboard.m_keyState[key] != 0;
    if (key < KEY_JOYSTICK_BUTTON1)
        return m_mouse.m_button[key - KEY_MOUSE_BUTTON1] != 0;
    return m_joystick.m_state.rgbButtons[key - KEY_JOYSTICK_BUTTON1] != 0;
}

const char* CInputDevice::GetKeyName(int32_t key) const
{
    if (key >= 0 && key < KEY_MOUSE_BUTTON1)
        return m_keyboard.m_keyName[key];
    if (key >= KEY_MOUSE_BUTTON1 && key < KEY_JOYSTICK_BUTTON1)
        return m_mouse.m_buttonName[key - KEY_MOUSE_BUTTON1];
    // Bounded by the number of stored names rather than KEY_CODE_END, so a code beyond them gets
    // the fallback name.
    if (key >= KEY_JOYSTICK_BUTTON1 && key < KEY_JOYSTICK_BUTTON1 + JOYSTICK_BUTTON_NAME_SIZE)
        return m_joystickButtonName[key - KEY_JOYSTICK_BUTTON1];
    return kUnknownKeyName;
}

void CInputDevice::SetDoubleClick(bool left, bool dbl)
{
    // Raises one of four flags, chosen by button and by single or double click. The method only
    // sets them and does not clear the others.
    if (left)
        (dbl ? m_mouse.m_bLButtonDblClk : m_mouse.m_bLButtonClick) = TRUE;
    else
        (dbl ? m_mouse.m_bRButtonDblClk : m_mouse.m_bRButtonClick) = TRUE;
}

void CInputDevice::SetCursorPosition(int32_t x, int32_t y)
{
    // Stored at once, so readers see the new place before the next UpdateMouse.
    m_mouse.m_cursorX = x;
    m_mouse.m_cursorY = y;
    LONG ox = 0, oy = 0;
    if (!m_bFullScreen)
        GetClientOrigin(ox, oy);
    // Reverses the conversion in UpdateMouse by adding the client origin: with an origin of 108,
    // 81 the point 10, 20 goes to 118, 101 on the screen.
    SetCursorPos(static_cast<int>(x + ox), static_cast<int>(y + oy));
}
