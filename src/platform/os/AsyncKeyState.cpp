/*
 * Answers whether one key is down from SDL's keyboard array, which is indexed by scancode. The
 * virtual key is matched against single codes and ranges to find its scancode; a modifier code
 * that names no side counts as held when either of its two keys is down.
 */
#include "platform/os/AsyncKeyState.h"

#include <SDL.h>

namespace
{
bool AsyncKeyHeld(const Uint8* keys, int count, SDL_Scancode code)
{
    // A scancode past the end of SDL's array counts as not held and is not read.
    return code < count && keys[code] != 0;
}

bool AsyncKeyEither(const Uint8* keys, int count, SDL_Scancode left, SDL_Scancode right)
{
    return AsyncKeyHeld(keys, count, left) || AsyncKeyHeld(keys, count, right);
}
} // namespace

int16_t GetAsyncKeyState(int virtualKey)
{
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys)
        return 0;
    bool held = false;
    // Offsets work for F1 to F12, A to Z and 1 to 9, whose scancodes run in order. SDL places 0
    // after 9, so '0' has a case of its own.
    if (virtualKey == 0x10)
        held = AsyncKeyEither(keys, count, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
    else if (virtualKey == 0x11)
        held = AsyncKeyEither(keys, count, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
    else if (virtualKey == 0x12)
        held = AsyncKeyEither(keys, count, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
    else if (virtualKey >= 0xA0 && virtualKey <= 0xA5)
    {
        // The order follows the codes: 0xA3 gives index 3, the right Ctrl.
        static constexpr SDL_Scancode sides[] = {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL,
                                                 SDL_SCANCODE_RCTRL,  SDL_SCANCODE_LALT,   SDL_SCANCODE_RALT};
        held = AsyncKeyHeld(keys, count, sides[virtualKey - 0xA0]);
    }
    else if (virtualKey >= int(VK_F1) && virtualKey <= int(VK_F12))
        held = AsyncKeyHeld(keys, count, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (virtualKey - int(VK_F1))));
    else if (virtualKey >= 'A' && virtualKey <= 'Z')
        held = AsyncKeyHeld(keys, count, static_cast<SDL_Scancode>(SDL_SCANCODE_A + (virtualKey - 'A')));
    else if (virtualKey >= '1' && virtualKey <= '9')
        held = AsyncKeyHeld(keys, count, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (virtualKey - '1')));
    else if (virtualKey == int(VK_END))
        held = AsyncKeyHeld(keys, count, SDL_SCANCODE_END);
    else if (virtualKey == '0')
        held = AsyncKeyHeld(keys, count, SDL_SCANCODE_0);
    return held ? static_cast<int16_t>(0x8000) : 0;
}
