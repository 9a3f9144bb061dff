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

// Milliseconds of the real clock since the process started (as the kernel counts it, to its
// clock tick; from the program's static initialisation where that cannot be read); not affected
// by OsSetTimeSource. The start-up report uses it.
double OsMillisecondsSinceStart();

// Time spent loading and starting the OpenGL driver (the video subsystem, the driver library,
// windows and contexts made for OpenGL), summed over every scope of this type, shown apart in the
// start-up report.
class OsDriverLoadTimer
{
public:
    OsDriverLoadTimer();
    ~OsDriverLoadTimer();
    OsDriverLoadTimer(const OsDriverLoadTimer&) = delete;
    OsDriverLoadTimer& operator=(const OsDriverLoadTimer&) = delete;

private:
    double m_start;
};
double OsDriverLoadMilliseconds();
