#pragma once
// SDL scan codes to DirectInput key codes.
#include <SDL_scancode.h>

// The DIK_* code of an SDL scan code; 0 for a key DirectInput has no code for.
// The value is taken as a plain number: it may come from anywhere.
int DIKFromScancode(int scancode);
