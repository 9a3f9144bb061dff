#include "platform/os/Time.h"

#include "platform/os/ClockPair.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace
{
std::atomic<OsTimeSource> g_timeSource{nullptr};

using SteadyClock = std::chrono::steady_clock;

// Milliseconds of the system's steady clock since the first reading of the clock.
double SteadyClockMilliseconds()
{
    static const SteadyClock::time_point start = SteadyClock::now();
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

#if defined(__x86_64__) || defined(__i386__)
// The clock is read tens of times for each character of a frame (every timed scope reads it
// twice). A read of the system's steady clock fences the processor's loads before it reads the
// time-stamp counter, and in a frame that walks a crowd's models it waits for their misses. Where
// the kernel keeps its own clock by that counter, each thread reads the counter itself and turns
// it into milliseconds from an anchor it takes on the steady clock, anchoring again every
// ANCHOR_MS: the reading strays from the steady clock by the rate's error over that span, far
// below the millisecond. Until the counter's rate is known (CALIBRATION_MS after the first
// anchor), every read is the steady clock's. Each anchor whose pair of readings is tight measures
// the rate again over the whole time since the first, so that its error shrinks as the program
// runs; an anchor whose pair is not tight holds for no ticks, and the reads go to the steady clock
// until a tight one.
constexpr double CALIBRATION_MS = 20.0;
constexpr double ANCHOR_MS = 50.0;

bool KernelClockIsTimeStampCounter()
{
    std::FILE* file = std::fopen("/sys/devices/system/clocksource/clocksource0/current_clocksource", "r");
    if (!file)
        return false;
    char name[32] = {};
    const bool read = std::fgets(name, sizeof name, file) != nullptr;
    std::fclose(file);
    return read && std::strcmp(name, "tsc\n") == 0;
}

struct SCounterAnchor
{
    uint64_t counter = 0;
    double milliseconds = 0.0;
    double millisecondsPerTick = 0.0;
    uint64_t span = 0; // ticks the anchor holds for; 0 while the rate is unknown
    double last = 0.0; // the last reading given on this thread: readings never go back
};

std::atomic<double> g_millisecondsPerTick{0.0};
thread_local SCounterAnchor t_anchor;

uint64_t ReadCounter()
{
    return __rdtsc();
}

SOsClockPair ReadBothClocks()
{
    return OsReadClockPair(ReadCounter, SteadyClockMilliseconds);
}

double AnchorAgain()
{
    static const SOsClockPair start = ReadBothClocks();
    const SOsClockPair now = ReadBothClocks();
    double rate = g_millisecondsPerTick.load(std::memory_order_relaxed);
    if (start.tight && now.tight && now.milliseconds - start.milliseconds >= CALIBRATION_MS &&
        now.counter > start.counter)
    {
        rate = (now.milliseconds - start.milliseconds) / static_cast<double>(now.counter - start.counter);
        g_millisecondsPerTick.store(rate, std::memory_order_relaxed);
    }
    SCounterAnchor& anchor = t_anchor;
    anchor.counter = now.counter;
    anchor.milliseconds = now.milliseconds;
    anchor.millisecondsPerTick = rate;
    anchor.span = rate > 0.0 && now.tight ? static_cast<uint64_t>(ANCHOR_MS / rate) : 0;
    anchor.last = std::max(anchor.last, now.milliseconds);
    return anchor.last;
}

double ProgramMilliseconds()
{
    static const bool counterUsable = KernelClockIsTimeStampCounter();
    if (!counterUsable)
        return SteadyClockMilliseconds();
    SCounterAnchor& anchor = t_anchor;
    // A counter behind the anchor (another core's, a little behind) gives a huge difference and
    // anchors again.
    const uint64_t passed = __rdtsc() - anchor.counter;
    if (passed >= anchor.span)
        return AnchorAgain();
    anchor.last = std::max(anchor.last, anchor.milliseconds + static_cast<double>(passed) * anchor.millisecondsPerTick);
    return anchor.last;
}
#else
double ProgramMilliseconds()
{
    return SteadyClockMilliseconds();
}
#endif
} // namespace

SOsClockPair OsReadClockPair(OsCounterReader counter, OsSteadyReader steady)
{
    SOsClockPair pair;
    for (int attempt = 0; attempt < OS_CLOCK_PAIR_ATTEMPTS && !pair.tight; ++attempt)
    {
        const uint64_t before = counter();
        pair.milliseconds = steady();
        const uint64_t after = counter();
        // A counter that went back (the thread moved to a core whose counter is behind) is no
        // bracket either.
        pair.tight = after >= before && after - before <= OS_CLOCK_PAIR_TICKS;
        pair.counter = after >= before ? before + (after - before) / 2 : after;
    }
    return pair;
}

DWORD timeGetTime()
{
    OsTimeSource source = g_timeSource.load(std::memory_order_acquire);
    if (source)
        return source();
    // Starts at an arbitrary non-zero value, as the system clock does.
    return static_cast<DWORD>(static_cast<uint64_t>(ProgramMilliseconds())) + 1000u;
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
