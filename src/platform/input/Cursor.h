#pragma once
// The system cursor as the input code sees it, in screen coordinates: the last position
// that SDL reported for the pointer (the window's position plus the position inside it),
// or the last one set with SetCursorPos.
#include "platform/os/WinTypes.h"

#include "platform/os/Window.h" // POINT

BOOL GetCursorPos(POINT* point);
// Moves the pointer; inside a window it is warped there. The move is not reported as
// mouse movement to the mouse device.
BOOL SetCursorPos(int x, int y);
// The double-click time in milliseconds (the Windows default, 500).
UINT GetDoubleClickTime();
