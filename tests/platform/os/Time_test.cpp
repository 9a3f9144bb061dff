// The program's millisecond clock against the system's steady clock.
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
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
