// The program's millisecond clock against the system's steady clock.
#include "platform/os/Time.h"

#include "platform/os/ClockPair.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
// Scripted clocks for the pair's reads: the counter's readings in turn, and the steady clock's
// reading n for the n-th pair attempt.
std::vector<uint64_t> g_counterReadings;
size_t g_counterRead = 0;
int g_steadyRead = 0;

uint64_t ScriptedCounter()
{
    return g_counterReadings[g_counterRead++ % g_counterReadings.size()];
}

double ScriptedSteady()
{
    return static_cast<double>(++g_steadyRead);
}

int64_t SteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

// Read as often as a frame reads it, on several threads at once, for longer than the clock takes
// to learn the processor's counter and past several of each thread's anchors: every reading
// stays within the two clocks' rounding of the steady clock read beside it, and none goes back.
TEST(OsTime, TheMillisecondClockKeepsToTheSteadyClockAndNeverGoesBack)
{
    constexpr int kThreads = 4;
    constexpr int64_t kRunMs = 300;
    std::atomic<int> backwards{0};
    std::atomic<int> strayed{0};
    std::atomic<int64_t> worst{0};
    std::atomic<int64_t> readings{0};
    const auto read = [&] {
        const int64_t offset = static_cast<int64_t>(timeGetTime()) - SteadyMilliseconds();
        const int64_t end = SteadyMilliseconds() + kRunMs;
        DWORD last = timeGetTime();
        int64_t count = 0;
        for (int64_t before = SteadyMilliseconds(); before < end; before = SteadyMilliseconds(), ++count)
        {
            const DWORD now = timeGetTime();
            const int64_t after = SteadyMilliseconds();
            if (static_cast<int32_t>(now - last) < 0)
                ++backwards;
            last = now;
            const int64_t given = static_cast<int64_t>(now) - offset;
            const int64_t off = given < before ? before - given : given > after ? given - after : 0;
            if (off > 2)
                ++strayed;
            int64_t seen = worst.load();
            while (off > seen && !worst.compare_exchange_weak(seen, off))
            {}
        }
        readings += count;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(read);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_EQ(strayed.load(), 0) << "worst " << worst.load() << " ms off the steady clock";
    EXPECT_GT(readings.load(), 1000);
}

// A pair of readings is taken only when the counter's two readings bracket the steady clock's
// closely: a thread paused between them (or moved to a core whose counter is behind) would pair
// the steady clock with a counter milliseconds away, and a rate measured from such a pair set the
// clock off by a tenth. The first tight attempt is the pair; none tight gives the last, not tight.
TEST(OsClockPair, APairIsReadAgainUntilTheCounterBracketsTheSteadyClockClosely)
{
    constexpr uint64_t paused = OS_CLOCK_PAIR_TICKS + 1;
    const struct
    {
        const char* name;
        std::vector<uint64_t> counter;
        uint64_t wantCounter;
        double wantMilliseconds;
        bool wantTight;
    } cases[] = {
        {"a quiet read", {1000, 1100}, 1050, 1.0, true},
        {"a read at the bracket's limit",
         {1000, 1000 + OS_CLOCK_PAIR_TICKS},
         1000 + OS_CLOCK_PAIR_TICKS / 2,
         1.0,
         true},
        {"a pause in the first read", {1000, 1000 + paused, 9000000, 9000200}, 9000100, 2.0, true},
        {"a counter that went back", {5000, 4000, 6000, 6020}, 6010, 2.0, true},
        {"a pause in every read", {0, paused}, paused / 2, static_cast<double>(OS_CLOCK_PAIR_ATTEMPTS), false},
    };
    for (const auto& c : cases)
    {
        g_counterReadings = c.counter;
        g_counterRead = 0;
        g_steadyRead = 0;
        const SOsClockPair pair = OsReadClockPair(ScriptedCounter, ScriptedSteady);
        EXPECT_EQ(pair.counter, c.wantCounter) << c.name;
        EXPECT_EQ(pair.milliseconds, c.wantMilliseconds) << c.name;
        EXPECT_EQ(pair.tight, c.wantTight) << c.name;
    }
}

// A replaced source is what every reading gives, until it is taken back.
TEST(OsTime, AReplacedSourceGivesEveryReading)
{
    OsSetTimeSource([]() -> DWORD { return 12345u; });
    EXPECT_EQ(timeGetTime(), 12345u);
    OsSetTimeSource(nullptr);
    const int64_t offset = static_cast<int64_t>(timeGetTime()) - SteadyMilliseconds();
    Sleep(20);
    const int64_t passed = static_cast<int64_t>(timeGetTime()) - SteadyMilliseconds() - offset;
    EXPECT_LE(passed < 0 ? -passed : passed, 2);
}
