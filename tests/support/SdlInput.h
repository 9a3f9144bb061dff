#pragma once
// Keyboard input pushed as SDL events to a top-level window, and the message pump as the
// program runs it (translate, then dispatch), so that typed text takes the program's own path.
#include "platform/os/Window.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdio>

inline void SdlPumpMessages()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline uint32_t SdlWindowIdOf(HWND window)
{
    return SDL_GetWindowID(OsGetSdlWindow(window));
}

inline void SdlPushKeyEvent(HWND window, bool down, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SdlWindowIdOf(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A key pressed and released.
inline void SdlPushKey(HWND window, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod = KMOD_NONE)
{
    SdlPushKeyEvent(window, true, scancode, sym, mod);
    SdlPushKeyEvent(window, false, scancode, sym, mod);
}

inline void SdlPushText(HWND window, const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SdlWindowIdOf(window);
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The desktop input method's composition text.
inline void SdlPushEditing(HWND window, const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = SdlWindowIdOf(window);
    std::snprintf(e.edit.text, sizeof e.edit.text, "%s", utf8);
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Letters and digits as the keyboard gives them: the key's key-down, its text, its key-up
// (capitals with Shift held).
inline void SdlTypeLetters(HWND window, const char* letters)
{
    for (const char* p = letters; *p; ++p)
    {
        const bool digit = *p >= '0' && *p <= '9';
        const char lower = digit ? *p : static_cast<char>(*p | 0x20);
        const bool upper = *p >= 'A' && *p <= 'Z';
        SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
        if (digit)
            scancode = *p == '0' ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (*p - '1'));
        else if (lower >= 'a' && lower <= 'z')
            scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (lower - 'a'));
        const uint16_t mod = upper ? KMOD_LSHIFT : KMOD_NONE;
        if (scancode != SDL_SCANCODE_UNKNOWN)
            SdlPushKeyEvent(window, true, scancode, lower, mod);
        const char text[2] = {*p, 0};
        SdlPushText(window, text);
        if (scancode != SDL_SCANCODE_UNKNOWN)
            SdlPushKeyEvent(window, false, scancode, lower, mod);
    }
}

// The pointer moved to the point of the window's client area.
inline void SdlPushMouseMove(HWND window, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SdlWindowIdOf(window);
    e.motion.x = x;
    e.motion.y = y;
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The left button pressed or released at the point.
inline void SdlPushMouseButton(HWND window, bool down, int x, int y)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SdlWindowIdOf(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Events of no window, as the input devices read them from the queue.
inline void SdlPushQueued(SDL_Event& e)
{
    EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

inline void SdlPushQueuedKey(SDL_Scancode scancode, bool down, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = scancode;
    SdlPushQueued(e);
}

// The pointer at (x, y), moved by (dx, dy).
inline void SdlPushQueuedMotion(int x, int y, int dx, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SdlPushQueued(e);
}

inline void SdlPushQueuedWheel(int y, bool flipped = false)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    SdlPushQueued(e);
}

inline void SdlPushQueuedFocus(bool gained)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SdlPushQueued(e);
}
