#pragma once
// The keyboard, the mouse and a game controller, polled once per frame, and the 72 action
// bindings of two keys each.
//
// Key codes: 0..255 are DIK keyboard codes, 256..263 mouse buttons 1 to 8, 264 the wheel
// turned toward the user in this frame, 265 the wheel turned away, 266 + n controller
// button n; -1 is no key.
//
// Edge states of bindings and mouse buttons: 0 up, 1 released in this frame, 2 pressed in
// this frame, 3 held, 4 pressed as the second click of a double click (mouse buttons).
// "== 2" is a new press, "> 1" is down.
#include "platform/input/DirectInput.h"
#include "platform/os/WinTypes.h"

#include <cstdint>

class CInputDevice
{
public:
    static constexpr int32_t KEY_BINDING_SIZE = 72;
    static constexpr int32_t KEYBOARD_KEY_SIZE = 256;
    static constexpr int32_t MOUSE_BUTTON_SIZE = 8;
    static constexpr int32_t MOUSE_BUTTON_BYTE_SIZE = 10;
    static constexpr int32_t JOYSTICK_BUTTON_NAME_SIZE = 16;
    static constexpr int32_t PRESSED_KEYS_SIZE = 1280;
    static constexpr int32_t JOYSTICK_TEXT_SIZE = 512;
    static constexpr int32_t BUFFERED_EVENT_SIZE = 128;
    static constexpr int32_t KEY_NONE = -1;
    static constexpr int32_t KEY_MOUSE_BUTTON1 = 256;
    static constexpr int32_t KEY_WHEEL_DOWN = 264;
    static constexpr int32_t KEY_WHEEL_UP = 265;
    static constexpr int32_t KEY_JOYSTICK_BUTTON1 = 266;
    static constexpr int32_t KEY_CODE_END = KEY_JOYSTICK_BUTTON1 + 128; // controllers report 128 buttons
    static constexpr int32_t KEY_STATE_UP = 0;
    static constexpr int32_t KEY_STATE_RELEASED = 1;
    static constexpr int32_t KEY_STATE_PRESSED = 2;
    static constexpr int32_t KEY_STATE_HELD = 3;
    static constexpr int32_t KEY_STATE_DOUBLE_CLICKED = 4;

    struct SKeyboard
    {
        IDirectInputDevice8* m_pDevice;
        BYTE m_keyState[KEYBOARD_KEY_SIZE]; // bit 7 set = down
        const char* m_keyName[KEYBOARD_KEY_SIZE];
        BOOL m_bExclusive;
        BOOL m_bForeground;
        BOOL m_bImmediate; // FALSE: buffered events
        BOOL m_bNoWinKey;
        DWORD m_cooperativeFlags;
        char m_pressedKeys[PRESSED_KEYS_SIZE]; // names of the keys down, each followed by a blank
    };

    struct SMouse
    {
        IDirectInputDevice8* m_pDevice;
        LONG m_x; // movement since the last poll
        LONG m_y;
        LONG m_cursorX; // client coordinates, clamped to the client area
        LONG m_cursorY;
        LONG m_rawX; // the last reading
        LONG m_rawY;
        LONG m_z;                              // wheel movement of the last poll
        BYTE m_button[MOUSE_BUTTON_BYTE_SIZE]; // buttons 1 to 8, wheel down, wheel up
        int32_t m_buttonState[MOUSE_BUTTON_SIZE];
        LONG m_width;
        LONG m_height;
        DWORD m_lastPressTime[MOUSE_BUTTON_SIZE];
        DWORD m_doubleClickTime;
        const char* m_buttonName[MOUSE_BUTTON_BYTE_SIZE];
        BOOL m_bExclusive;
        BOOL m_bForeground;
        BOOL m_bImmediate;
        DWORD m_cooperativeFlags;
        BOOL m_bLButtonClick;
        BOOL m_bLButtonDblClk;
        BOOL m_bRButtonClick;
        BOOL m_bRButtonDblClk;
        // Where the last press was; shared by all buttons, set by the first poll.
        LONG m_lastClickX;
        LONG m_lastClickY;
        BOOL m_bLastClickSet;
    };

    struct SJoystick
    {
        char m_stateText[JOYSTICK_TEXT_SIZE];
        IDirectInputDevice8* m_pDevice;
        DIJOYSTATE2 m_state;
    };

    static CInputDevice& Get();
    static SMouse* GetMouse();

    // Creates DirectInput and sets up the keyboard, the mouse and the first game
    // controller; true when all three are there.
    bool Init(HWND window, int32_t width, int32_t height, BOOL fullScreen, BOOL exclusiveMouse);
    // The screen the cursor moves on, after the device was remade at another size.
    void SetScreenSize(int32_t width, int32_t height);
    void Update();
    void Release();

    // index 0..71; the keys are key codes (-1 = none).
    void SetKeyBinding(int32_t index, int32_t key, int32_t secondKey);
    int32_t GetKeyBindingState(int32_t index) const;
    int32_t GetKeyBindingKey(int32_t index, int32_t which) const;
    bool IsPressed(int32_t key) const;
    // The display name of a key code ("UNKNOWNBUTTON" for a keyboard code without one).
    const char* GetKeyName(int32_t key) const;

    void SetDoubleClick(bool left, bool dbl);
    // x, y in client coordinates.
    void SetCursorPosition(int32_t x, int32_t y);

    SKeyboard& GetKeyboard() { return m_keyboard; }
    const SKeyboard& GetKeyboard() const { return m_keyboard; }
    SMouse& GetMouseData() { return m_mouse; }
    SJoystick& GetJoystick() { return m_joystick; }
    IDirectInput8* GetDirectInput() const { return m_pDI; }

    // The edge-state step from the current state and whether the key is down now.
    static int32_t NextKeyState(int32_t state, bool down);

    CInputDevice();
    ~CInputDevice();
    CInputDevice(const CInputDevice&) = delete;
    CInputDevice& operator=(const CInputDevice&) = delete;

private:
    bool SetupKeyboard();
    bool SetupMouse();
    bool SetupJoystick();
    void UpdateKeyboard();
    void UpdateMouse();
    void UpdateJoystick();
    void UpdateMouseButtons();
    void ReleaseDevice(IDirectInputDevice8*& device);
    bool CreateDevice(REFGUID guid, const DIDATAFORMAT* format, DWORD flags, BOOL buffered,
                      IDirectInputDevice8*& device);
    // Windowed mode: the offset from client to screen coordinates.
    void GetClientOrigin(LONG& x, LONG& y) const;

    static BOOL EnumJoystickCallback(const DIDEVICEINSTANCE* instance, void* ref);
    static BOOL EnumAxisCallback(const DIDEVICEOBJECTINSTANCE* object, void* ref);

    IDirectInput8* m_pDI;
    SKeyboard m_keyboard;
    SMouse m_mouse;
    SJoystick m_joystick;
    char m_joystickButtonName[JOYSTICK_BUTTON_NAME_SIZE][32];
    int32_t m_keyBindingState[KEY_BINDING_SIZE];
    int16_t m_keyBinding[KEY_BINDING_SIZE][2];
    HWND m_hWnd;
    BOOL m_bFullScreen;

    static SMouse* ms_pMouse;
};
