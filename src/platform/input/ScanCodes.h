#pragma once
// SDL scan codes to DirectInput key codes.
#include <SDL_scancode.h>

// The DIK_* code of an SDL scan code; 0 for a key DirectInput has no code for.
int DIKFromScancode(SDL_Scancode scancode);
