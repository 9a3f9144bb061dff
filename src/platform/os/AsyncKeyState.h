#pragma once
// The keyboard as it is now, read apart from the window messages: the high bit (0x8000) of the
// answer is set while the key is held. Knows the modifiers (VK_SHIFT, VK_CONTROL, VK_MENU and
// their left and right forms), F1 to F12, End, letters and digits; any other key answers 0.
#include "platform/os/Window.h"

#include <cstdint>

int16_t GetAsyncKeyState(int virtualKey);
