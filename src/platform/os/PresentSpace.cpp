/*
 * Converts positions between a window's own coordinates and screen coordinates counted in
 * back-buffer pixels. OsSetPresentSpace records the back-buffer size and mode under the SDL window
 * id, and both conversions look that up together with the window's current position and size.
 * Without a usable entry they only add or subtract the window position. One mutex guards the map.
 */
#include "platform/os/PresentSpace.h"

#include <SDL.h>

#include <map>
#include <mutex>

namespace
{
struct PresentSpace
{
    int backWidth = 0;
    int backHeight = 0;
    bool fullScreen = false;
};

std::mutex& PresentSpaceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<Uint32, PresentSpace>& PresentSpaces()
{
    static std::map<Uint32, PresentSpace> spaces;
    return spaces;
}

// The window's space, its position and its size in its own coordinates; false without one.
bool LookUpPresentSpace(SDL_Window* window, PresentSpace& space, int& wx, int& wy, int& ww, int& wh)
{
    // Zeroed first, so that for a null window the callers' fallback returns the coordinates
    // unchanged.
    wx = wy = ww = wh = 0;
    if (!window)
        return false;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    std::lock_guard<std::mutex> lock(PresentSpaceMutex());
    auto found = PresentSpaces().find(SDL_GetWindowID(window));
    if (found == PresentSpaces().end())
        return false;
    // Copied under the lock, so the caller can go on using it after another thread changes or
    // erases the entry.
    space = found->second;
    return space.backWidth > 0 && space.backHeight > 0 && ww > 0 && wh > 0;
}

// a * num / den rounded down, for positions that may lie outside the window.
LONG ScaleFloor(long long a, long long num, long long den)
{
    long long product = a * num;
    long long q = product / den;
    // Division truncates toward zero, so a negative quotient with a remainder is moved down by
    // one: -1 * 800 / 1600 gives -1, not 0. Otherwise the positions just left of or above the
    // window would fall onto pixel 0.
    if ((product % den != 0) && ((product < 0) != (den < 0)))
        --q;
    return static_cast<LONG>(q);
}
} // namespace

void OsSetPresentSpace(SDL_Window* window, int backWidth, int backHeight, bool fullScreen)
{
    if (!window)
        return;
    std::lock_guard<std::mutex> lock(PresentSpaceMutex());
    PresentSpaces()[SDL_GetWindowID(window)] = PresentSpace{backWidth, backHeight, fullScreen};
}

void OsForgetPresentSpace(SDL_Window* window)
{
    if (!window)
        return;
    std::lock_guard<std::mutex> lock(PresentSpaceMutex());
    PresentSpaces().erase(SDL_GetWindowID(window));
}

void OsWindowToScreen(SDL_Window* window, int x, int y, LONG& screenX, LONG& screenY)
{
    PresentSpace space;
    int wx, wy, ww, wh;
    if (!LookUpPresentSpace(window, space, wx, wy, ww, wh))
    {
        screenX = wx + x;
        screenY = wy + y;
        return;
    }
    const LONG cx = ScaleFloor(x, space.backWidth, ww);
    const LONG cy = ScaleFloor(y, space.backHeight, wh);
    // In full screen the back buffer starts at the screen origin, so the window position is left
    // out.
    screenX = space.fullScreen ? cx : wx + cx;
    screenY = space.fullScreen ? cy : wy + cy;
}

void OsScreenToWindow(SDL_Window* window, LONG screenX, LONG screenY, int& x, int& y)
{
    PresentSpace space;
    int wx, wy, ww, wh;
    if (!LookUpPresentSpace(window, space, wx, wy, ww, wh))
    {
        x = static_cast<int>(screenX - wx);
        y = static_cast<int>(screenY - wy);
        return;
    }
    const LONG cx = space.fullScreen ? screenX : screenX - wx;
    const LONG cy = space.fullScreen ? screenY : screenY - wy;
    // The window pixel whose span holds the back-buffer pixel's centre.
    x = static_cast<int>(ScaleFloor(2LL * cx + 1, ww, 2LL * space.backWidth));
    y = static_cast<int>(ScaleFloor(2LL * cy + 1, wh, 2LL * space.backHeight));
}
