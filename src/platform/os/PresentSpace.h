#pragma once
// Where a window's picture is made and where it is seen. A Direct3D device draws into a back
// buffer of its own size and, when presenting, stretches it over the window's whole area: a
// full-screen device whose window the desktop keeps smaller, a window the window manager sized
// otherwise, a desktop smaller than the asked-for window. The game lays its interface out and
// hit-tests it in the back buffer's pixels, so positions on the window reach it in those pixels:
// what is drawn at a pixel is hit at that pixel, whatever the window's size.
//
// The device tells its window's space at every present; the input layer asks it for every
// pointer position. Any thread may call these.
#include "platform/os/WinTypes.h"

struct SDL_Window;

// The window's picture is backWidth x backHeight; a full-screen device's screen is its back
// buffer (its origin is the window's top-left corner, wherever the window is).
void OsSetPresentSpace(SDL_Window* window, int backWidth, int backHeight, bool fullScreen);
void OsForgetPresentSpace(SDL_Window* window);

// From a position in the window's own coordinates (those of SDL's events) to the game's screen
// coordinates, and back. A window without a device's space maps one to one from its position.
void OsWindowToScreen(SDL_Window* window, int x, int y, LONG& screenX, LONG& screenY);
void OsScreenToWindow(SDL_Window* window, LONG screenX, LONG screenY, int& x, int& y);
