#pragma once
// What the interface reads of the input devices each frame, without the DirectInput types:
// the pointer in client pixels, this poll's wheel movement, the per-frame states of the left
// and right buttons (0 up, 1 released, 2 pressed, 3 held, 4 double-clicked) and the modifiers.
#include <cstdint>

struct SInputFrameState
{
    int32_t cursorX = 0;
    int32_t cursorY = 0;
    int32_t wheel = 0;
    int32_t left = 0;
    int32_t right = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The input device's state, or what the installed source answers (a replay or a test).
SInputFrameState ReadInputFrameState();
typedef SInputFrameState (*InputFrameSource)();
// Null restores the input device.
void SetInputFrameSource(InputFrameSource source);
