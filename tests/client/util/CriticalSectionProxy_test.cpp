// The scoped semaphore lock: a waiter sleeps (it does not spin) until the holder releases, the
// lock is given back at the end of the scope, and a null handle is reported and not waited on.
#include "client/util/Assert.h"
#include "client/util/CriticalSectionProxy.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace
{
double SemaphoreProxyThreadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

TEST(SemaphoreProxy, AWaiterSleepsUntilTheHolderReleases)
{
    HANDLE semaphore = CreateSemaphore(nullptr, 1, 1, nullptr);
    ASSERT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    std::atomic<bool> inside{false};
    double waiterCpu = 0.0;
    std::thread waiter([&] {
        const double before = SemaphoreProxyThreadCpuMilliseconds();
        CSemaphoreProxy proxy(semaphore, "waiter", false);
        waiterCpu = SemaphoreProxyThreadCpuMilliseconds() - before;
        inside = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(inside) << "the waiter entered while the semaphore was held";
    ReleaseSemaphore(semaphore, 1, nullptr);
    waiter.join();
    EXPECT_TRUE(inside);
    // A spinning wait burns the whole 300 ms; a sleeping one next to nothing.
    EXPECT_LT(waiterCpu, 100.0);
    // The waiter's scope ended: the semaphore is free again.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    ReleaseSemaphore(semaphore, 1, nullptr);
    CloseHandle(semaphore);
}

TEST(SemaphoreProxy, ANullHandleIsReportedAndNotWaitedOn)
{
    std::vector<std::string> reports;
    OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
    SetAssertionRecorder([&](const char* e, const char*, const char*, int32_t) { reports.push_back(e); });
    {
        CSemaphoreProxy proxy(nullptr, "null", true);
    }
    SetAssertionRecorder(nullptr);
    OsSetMessageBoxHook(nullptr);
    EXPECT_EQ(reports, std::vector<std::string>{"hSemaphore"});
}
} // namespace
