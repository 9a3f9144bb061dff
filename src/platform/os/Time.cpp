#include "platform/os/Time.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace
{
std::atomic<OsTimeSource> g_timeSource{nullptr};

DWORD SteadyMilliseconds()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    // Start at an arbitrary non-zero value, as the system clock does.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1000u;
}
} // namespace

DWORD timeGetTime()
{
    OsTimeSource source = g_timeSource.load(std::memory_order_acquire);
    return source ? source() : SteadyMilliseconds();
}

UINT timeBeginPeriod(UINT)
{
    return 0;
}
UINT timeEndPeriod(UINT)
{
    return 0;
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void OsSetTimeSource(OsTimeSource source)
{
    g_timeSource.store(source, std::memory_order_release);
}

namespace
{
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();
std::atomic<int64_t> g_driverLoadMicroseconds{0};
} // namespace

double OsMillisecondsSinceStart()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now() - g_programStart).count();
}

OsDriverLoadTimer::OsDriverLoadTimer() : m_start(OsMillisecondsSinceStart())
{}

OsDriverLoadTimer::~OsDriverLoadTimer()
{
    g_driverLoadMicroseconds += static_cast<int64_t>((OsMillisecondsSinceStart() - m_start) * 1000.0);
}

double OsDriverLoadMilliseconds()
{
    return static_cast<double>(g_driverLoadMicroseconds.load()) / 1000.0;
}
