/*
 * Starts a thread that counts its turns and checks its handle before, during and after the run,
 * then checks that a timed Stop returns while the thread is still busy.
 */
#include "framework/base/Thread.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
class CountingThread : public CThread
{
public:
    explicit CountingThread(bool obey) : m_obey(obey) {}
    void ThreadMain() override
    {
        // Without obey the stop flag is ignored and only m_release ends the loop, which forces
        // Stop into its time-out.
        while (!(m_obey && m_bStop) && !m_release)
        {
            ++m_turns;
            Sleep(1);
        }
    }
    intptr_t Handle() const { return m_hThread; }
    std::atomic<int> m_turns{0};
    std::atomic<bool> m_release{false};

private:
    bool m_obey;
};
} // namespace

TEST(Thread, RunsUntilStoppedAndRecordsItsState)
{
    CountingThread thread(true);
    EXPECT_EQ(thread.Handle(), -1);
    thread.Stop(INFINITE); // never started: nothing to wait for
    thread.Start(nullptr, -1);
    EXPECT_NE(thread.Handle(), -1);
    EXPECT_NE(thread.Handle(), 0);
    while (thread.m_turns < 3)
        Sleep(1);
    thread.Stop(INFINITE);
    // A stopped thread has handle 0, while one never started has -1.
    EXPECT_EQ(thread.Handle(), 0);
}

TEST(Thread, StopGivesUpAfterItsTimeOut)
{
    CountingThread thread(false);
    thread.Start(nullptr, -1);
    DWORD start = timeGetTime();
    thread.Stop(50);
    DWORD took = timeGetTime() - start;
    EXPECT_GE(took, 50u);
    EXPECT_LT(took, 1000u);
    EXPECT_TRUE(thread.IsRunning());
    // The thread still uses this local object, so it must end before the test returns.
    thread.m_release = true;
    thread.Stop(INFINITE);
    EXPECT_FALSE(thread.IsRunning());
}
