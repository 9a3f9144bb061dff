#pragma once
// The one clock of the program: a 32-bit millisecond counter that wraps, as timeGetTime
// does. Tests may replace the source of time.
#include "platform/os/WinTypes.h"

DWORD timeGetTime();
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
void Sleep(DWORD milliseconds);

// Replaces the clock: every timeGetTime call returns source() until reset with nullptr.
typedef DWORD (*OsTimeSource)();
void OsSetTimeSource(OsTimeSource source);
