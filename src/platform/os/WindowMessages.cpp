/*
 * Turns SDL events into the window messages Windows would deliver for them, appending them to the
 * caller's list rather than dispatching them. A key event is first resolved to a virtual key and
 * scan code, then packed into lParam bits, and a key-down also carries the control character it
 * stands for. The caller's OsWindowState persists between events: it ties typed text to the
 * key-down before it and lets repeated focus, size, move and minimize reports be dropped. Events
 * must therefore be passed in the order SDL gives them, with the same state each time.
 */
#include "platform/os/WindowMessages.h"

#include "platform/os/CodePage.h"

#include <string>

namespace
{
struct ScancodeKey
{
    SDL_Scancode scancode;
    WPARAM vk;
    uint32_t scanCode;
    // Becomes bit 24 of lParam. It is all that tells apart rows sharing a scan code, such as Enter
    // and keypad Enter (both VK_RETURN, 0x1C) or Pause and Num Lock (both 0x45).
    bool extended;
};

// Keys by position. Letters and digits are taken from the key code instead, so that they
// follow the keyboard layout as virtual keys do.
const ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F1, VK_F1 + 0, 0x3B, false},
    {SDL_SCANCODE_F2, VK_F1 + 1, 0x3C, false},
    {SDL_SCANCODE_F3, VK_F1 + 2, 0x3D, false},
    {SDL_SCANCODE_F4, VK_F1 + 3, 0x3E, false},
    {SDL_SCANCODE_F5, VK_F1 + 4, 0x3F, false},
    {SDL_SCANCODE_F6, VK_F1 + 5, 0x40, false},
    {SDL_SCANCODE_F7, VK_F1 + 6, 0x41, false},
    {SDL_SCANCODE_F8, VK_F1 + 7, 0x42, false},
    {SDL_SCANCODE_F9, VK_F1 + 8, 0x43, false},
    {SDL_SCANCODE_F10, VK_F1 + 9, 0x44, false},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0x57, false},
    {SDL_SCANCODE_F12, VK_F1 + 11, 0x58, false},
    {SDL_SCANCODE_LANG2, VK_HANJA, 0x71, false},
    {SDL_SCANCODE_LANG1, VK_HANGUL, 0x72, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
};

// The keypad: digits and the decimal point with Num Lock on, the navigation keys (not
// extended) with it off.
struct KeypadKey
{
    SDL_Scancode scancode;
    WPARAM numVk;
    // With Num Lock off, keypad 7 answers VK_HOME with 0x47 just as the Home key does; only the
    // missing extended flag shows that it came from the keypad.
    WPARAM navVk;
    uint32_t scanCode;
};
const KeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, 0x47},    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, 0x48},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR, 0x49},   {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x0C, 0x4C},       {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D},
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, 0x4F},     {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, 0x50},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, 0x51},    {SDL_SCANCODE_KP_0, VK_NUMPAD0 + 0, VK_INSERT, 0x52},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53},
};

// Set-1 scan codes of the letter and digit positions.
uint32_t LetterScanCode(SDL_Scancode scancode)
{
    // Indexed by distance from SDL_SCANCODE_A, so the order is alphabetical and not that of the
    // keyboard rows: Q is entry 16, which gives 0x10.
    static const uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                         0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return kLetters[scancode - SDL_SCANCODE_A];
    // SDL numbers the digit row 1 to 9 and then 0, as the scan codes do, so 0 is the last of the
    // range: 0x02 + 9 = 0x0B.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return 0x02 + (scancode - SDL_SCANCODE_1);
    // Zero means the position is neither a letter nor a digit; OsKeyInfoFromSdl tests for it.
    return 0;
}

// The input flag is true for key, character and mouse messages and false for window, locale and
// close messages. Note that lPrivate comes last here but before input in the record.
void Add(std::vector<OsTranslatedMessage>& out, UINT message, WPARAM wParam, LPARAM lParam, bool input,
         DWORD lPrivate = 0)
{
    out.push_back({message, wParam, lParam, lPrivate, input});
}

// What TranslateMessage makes of a key-down that gives no SDL text.
DWORD ControlCharacter(WPARAM vk, bool ctrl, bool alt)
{
    switch (vk)
    {
    case VK_RETURN: return 0x0D;
    case VK_BACK: return 0x08;
    case VK_TAB: return 0x09;
    case VK_ESCAPE: return 0x1B;
    default: break;
    }
    // Letter virtual keys equal the ASCII capitals, so Ctrl+C gives 'C' - 'A' + 1 = 3. Alt rules
    // this out because Ctrl+Alt is AltGr, which types ordinary characters.
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
        return static_cast<DWORD>(vk - 'A' + 1);
    return 0;
}
} // namespace

// The tests run from layout to position: the key code decides for Latin letters and digits, then
// the letter and digit positions, then the keypad, then the fixed table. On false, info is left
// untouched.
bool OsKeyInfoFromSdl(const SDL_Keysym& key, OsKeyInfo& info)
{
    SDL_Keycode code = key.sym;
    if (code >= SDLK_a && code <= SDLK_z)
    {
        // The virtual key follows the layout while the scan code follows the position: on a French
        // keyboard the key in the Q position gives 'A' with scan code 0x10.
        info = {static_cast<WPARAM>('A' + (code - SDLK_a)), LetterScanCode(key.scancode), false};
        return true;
    }
    if (code >= SDLK_0 && code <= SDLK_9)
    {
        info = {static_cast<WPARAM>('0' + (code - SDLK_0)), LetterScanCode(key.scancode), false};
        return true;
    }
    // This keeps shortcuts working on layouts without Latin letters: under a Cyrillic layout the
    // key in the F position still answers 'F' with 0x21. The digit 0 needs its own case because
    // its scancode comes after 9, and '1' + 9 would be ':'.
    if (uint32_t scan = LetterScanCode(key.scancode))
    {
        // A letter or digit position whose layout gives another character.
        if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
            info = {static_cast<WPARAM>('A' + (key.scancode - SDL_SCANCODE_A)), scan, false};
        else
            info = {static_cast<WPARAM>(key.scancode == SDL_SCANCODE_0 ? '0' : '1' + (key.scancode - SDL_SCANCODE_1)),
                    scan, false};
        return true;
    }
    for (const KeypadKey& k : kKeypadKeys)
    {
        if (k.scancode == key.scancode)
        {
            // Num Lock is read from the modifiers stored in the event, so the answer matches the
            // moment of the key press even when the event is handled later.
            bool numLock = (key.mod & KMOD_NUM) != 0;
            info = {numLock ? k.numVk : k.navVk, k.scanCode, false};
            return true;
        }
    }
    for (const ScancodeKey& k : kScancodeKeys)
    {
        if (k.scancode == key.scancode)
        {
            info = {k.vk, k.scanCode, k.extended};
            return true;
        }
    }
    return false;
}

LPARAM OsMakeKeyLParam(const OsKeyInfo& info, bool altDown, bool previousDown, bool keyUp)
{
    // The repeat count is always 1, and the mask keeps the scan code inside bits 16 to 23, clear
    // of the extended flag. A first press of Up gives 0x01480001 and its release 0xC1480001.
    uint32_t bits = 1u | ((info.scanCode & 0xFFu) << 16);
    if (info.extended)
        bits |= 1u << 24;
    if (altDown)
        bits |= 1u << 29;
    if (previousDown)
        bits |= 1u << 30;
    if (keyUp)
        bits |= 1u << 31;
    // The bits are built unsigned so that, if LPARAM is wider than 32 bits, a key-up's bit 31 does
    // not spread into the upper half.
    return static_cast<LPARAM>(bits);
}

void OsTranslateSdlEvent(const SDL_Event& event, OsWindowState& state, std::vector<OsTranslatedMessage>& out)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        OsKeyInfo info;
        // An unmapped key yields no message and leaves lastKeyLParam as it was.
        if (!OsKeyInfoFromSdl(event.key.keysym, info))
            return;
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
        // Alt without Ctrl (Ctrl+Alt is AltGr) and F10 make system keys.
        bool system = (alt && !ctrl) || info.vk == VK_F10;
        if (event.type == SDL_KEYDOWN)
        {
            LPARAM lParam = OsMakeKeyLParam(info, alt, event.key.repeat != 0, false);
            // Kept for the SDL_TEXTINPUT that may follow, since that event carries no key of its
            // own.
            state.lastKeyLParam = lParam;
            // The character travels in lPrivate until TranslateMessage needs it; system keys carry
            // none.
            DWORD character = system ? 0 : ControlCharacter(info.vk, ctrl, alt);
            Add(out, system ? WM_SYSKEYDOWN : WM_KEYDOWN, info.vk, lParam, true, character);
        }
        else
        {
            // The release of Alt itself is a system key without the context bit.
            bool sysUp = system || info.vk == VK_MENU;
            // A release always reports the key as previously down. Alt needs the extra test
            // because SDL has already cleared its modifier when the release arrives.
            Add(out, sysUp ? WM_SYSKEYUP : WM_KEYUP, info.vk, OsMakeKeyLParam(info, alt, true, true), true);
        }
        return;
    }
    case SDL_TEXTINPUT: {
        std::u16string units = OsUtf8ToUtf16(event.text.text);
        // A character outside the basic plane becomes two WM_CHAR messages, one for each
        // surrogate.
        for (char16_t unit : units)
        {
            // Control characters come from the key-down through ControlCharacter; letting them
            // pass here as well could deliver them twice.
            if (unit < 0x20 || unit == 0x7F)
                continue;
            Add(out, WM_CHAR, unit, state.lastKeyLParam, true);
        }
        return;
    }
    // Motion is passed on only as a cursor update, with the mouse message in the high word of
    // lParam; the pointer position is not included.
    case SDL_MOUSEMOTION: Add(out, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), true); return;
    case SDL_MOUSEBUTTONDOWN: {
        UINT button = WM_LBUTTONDOWN;
        if (event.button.button == SDL_BUTTON_RIGHT)
            button = WM_RBUTTONDOWN;
        else if (event.button.button == SDL_BUTTON_MIDDLE)
            button = WM_MBUTTONDOWN;
        Add(out, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, button), true);
        return;
    }
    case SDL_LOCALECHANGED: Add(out, WM_WININICHANGE, 0, 0, false); return;
    case SDL_QUIT:
        // A termination request from outside (a signal, the session ending): close as
        // the user would.
        Add(out, WM_CLOSE, 0, 0, false);
        return;
    case SDL_WINDOWEVENT: break;
    default: return;
    }

    // The window member of the SDL event union is valid only for SDL_WINDOWEVENT, the one case
    // that leaves the switch above by break.
    const SDL_WindowEvent& w = event.window;
    switch (w.event)
    {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The active flag makes a repeated focus report silent. Activation is queued before the
        // focus message, on loss as on gain, and its high word tells whether the window is
        // minimized.
        if (!state.active)
        {
            state.active = true;
            Add(out, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, state.minimized ? 1 : 0), 0, false);
            Add(out, WM_SETFOCUS, 0, 0, false);
        }
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (state.active)
        {
            state.active = false;
            Add(out, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, state.minimized ? 1 : 0), 0, false);
            Add(out, WM_KILLFOCUS, 0, 0, false);
        }
        return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Sizes reported while minimized are ignored, so the last real client size is kept. A
        // change to 800 x 600 gives lParam 0x02580320, width in the low word.
        if (!state.minimized && (w.data1 != state.clientWidth || w.data2 != state.clientHeight))
        {
            state.clientWidth = w.data1;
            state.clientHeight = w.data2;
            Add(out, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w.data1, w.data2), false);
        }
        return;
    case SDL_WINDOWEVENT_MOVED:
        // The user has moved the window (by its caption): the move is over.
        if (w.data1 != state.x || w.data2 != state.y)
        {
            state.x = w.data1;
            state.y = w.data2;
            Add(out, WM_EXITSIZEMOVE, 0, 0, false);
        }
        return;
    case SDL_WINDOWEVENT_MINIMIZED:
        // systemMinimized records what SDL has reported, apart from state.minimized, which this
        // function only reads. The final 1 marks the command as already carried out by the system.
        if (!state.systemMinimized)
        {
            state.systemMinimized = true;
            Add(out, WM_SYSCOMMAND, SC_MINIMIZE, 0, false, 1);
        }
        return;
    case SDL_WINDOWEVENT_MAXIMIZED: Add(out, WM_SYSCOMMAND, SC_MAXIMIZE, 0, false, 1); return;
    case SDL_WINDOWEVENT_RESTORED:
        // SDL also reports a restore when a maximized window returns to normal size; only a return
        // from the minimized state becomes SC_RESTORE.
        if (state.systemMinimized)
        {
            state.systemMinimized = false;
            Add(out, WM_SYSCOMMAND, SC_RESTORE, 0, false, 1);
        }
        return;
    // Unlike the commands above, lPrivate stays 0 here: the window is still open, and closing it
    // is left to whoever handles the command.
    case SDL_WINDOWEVENT_CLOSE: Add(out, WM_SYSCOMMAND, SC_CLOSE, 0, false); return;
    case SDL_WINDOWEVENT_ENTER: Add(out, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), true); return;
    default: return;
    }
}
