#include "platform/os/Time.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <unistd.h>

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
// How long the process has run, as the kernel counts it (its start in clock ticks after boot,
// field 22 of /proc/self/stat, against the boot clock now); 0 when that cannot be read. It holds
// what passes before the first static initialiser: loading and linking the libraries.
double ProcessAgeMilliseconds()
{
    std::FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file)
        return 0.0;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The command name (field 2) is in parentheses and may hold spaces: fields are counted after
    // its closing parenthesis, which is field 3's start.
    const char* end = read ? std::strrchr(line, ')') : nullptr;
    if (!end)
        return 0.0;
    unsigned long long startTicks = 0;
    if (std::sscanf(end + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &startTicks) != 1)
        return 0.0;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return 0.0;
    const double age = (static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6) -
                       static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
    // A figure beyond a minute is not a start-up (a clock of another kind): not taken.
    return age > 0.0 && age < 60000.0 ? age : 0.0;
}

const std::chrono::steady_clock::time_point g_programStart =
    std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double, std::milli>(ProcessAgeMilliseconds()));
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
