#pragma once
// Translation of SDL events into the window messages Windows would deliver for them.
// Used by the message queue of Window.cpp; kept apart so that it can be driven directly.
#include "platform/os/Window.h"

#include <SDL.h>
#include <vector>

#define MAKEWPARAM(lo, hi)                                                                                             \
    (static_cast<WPARAM>((static_cast<uint32_t>(lo) & 0xFFFF) | ((static_cast<uint32_t>(hi) & 0xFFFF) << 16)))

// What the translation remembers of one window between events.
struct OsWindowState
{
    bool active = false;          // has had WM_ACTIVATE (active) and WM_SETFOCUS
    bool minimized = false;       // has had WM_SIZE with SIZE_MINIMIZED
    bool systemMinimized = false; // SDL has reported the window minimised
    LONG x = 0, y = 0;            // client origin on the screen, as last reported or set
    LONG clientWidth = 0, clientHeight = 0;
    LPARAM lastKeyLParam = 1; // lParam of the last key-down: WM_CHAR carries it
};

struct OsTranslatedMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD lPrivate;
    bool input; // keyboard and mouse input (retrieved after posted messages)
};

// Key information of an SDL key: virtual-key code, set-1 scan code and extended flag.
// False for keys Windows has no virtual key for.
struct OsKeyInfo
{
    WPARAM vk;
    uint32_t scanCode;
    bool extended;
};
bool OsKeyInfoFromSdl(const SDL_Keysym& key, OsKeyInfo& info);

// The lParam of a key message: repeat count 1, scan code, extended flag, context (Alt
// held), previous key state and transition state. Zero-extended 32-bit value.
LPARAM OsMakeKeyLParam(const OsKeyInfo& info, bool altDown, bool previousDown, bool keyUp);

// Appends the messages of one SDL event for a window. WM_SETCURSOR's wParam (the window
// handle) is filled in by the caller.
void OsTranslateSdlEvent(const SDL_Event& event, OsWindowState& state, std::vector<OsTranslatedMessage>& out);
