// The entity loader alone, driven frame by frame as the world drives it: when its thread starts,
// ends and restarts, the order of service, the busy semaphore and quitting with a Load running.
#include "client/streaming/EntityThreadLoader.h"

#include "client/streaming/EntityLoadNotifyTarget.h"
#include "platform/os/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The served order, shared by the requests of one test.
struct SEntityLoaderLog
{
    std::mutex lock;
    std::vector<std::string> order;
    std::atomic<bool> gate{true};
    std::atomic<int32_t> loading{0};
};

class CEntityOrderRequest : public CEntityLoadNotifyTarget
{
public:
    CEntityOrderRequest(SEntityLoaderLog* log, std::string name, int32_t type) : m_log(log), m_name(std::move(name))
    {
        m_loadType = type;
    }
    void Load(void*) override
    {
        ++m_log->loading;
        while (!m_log->gate.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard<std::mutex> guard(m_log->lock);
        m_log->order.push_back(m_name);
        --m_log->loading;
    }
    void Notify(void*) override {}

private:
    SEntityLoaderLog* m_log;
    std::string m_name;
};

bool EntityLoaderThreadEnded(HANDLE thread)
{
    for (int i = 0; i < 5000; ++i)
    {
        if (WaitForSingleObject(thread, 0) != WAIT_TIMEOUT)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Frames until the loader has served everything it holds.
void EntityLoaderDrain(CEntityThreadLoader& loader, SEntityLoaderLog& log, size_t count)
{
    for (int i = 0; i < 5000; ++i)
    {
        loader.ProcessRequestQueue();
        {
            std::lock_guard<std::mutex> guard(log.lock);
            if (log.order.size() >= count)
                return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
// Frames until a request is loading, as the world runs them: a thread that finds no request
// (the one the first request starts, or one that looked while a frame held the semaphore) ends at
// once, and only a later frame starts it again. A minute only as the limit of a stuck run.
bool EntityLoaderFramesUntilLoading(CEntityThreadLoader& loader, SEntityLoaderLog& log)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (log.loading.load() == 0)
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        loader.ProcessRequestQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

TEST(EntityThreadLoaderTest, AFirstRequestsThreadEndsAtOnceAndTheApplyingFrameRestartsIt)
{
    SEntityLoaderLog log;
    CEntityOrderRequest request(&log, "a", 0);
    CEntityThreadLoader loader;
    ASSERT_TRUE(loader.RequestLoad(&request, 100));
    const HANDLE first = loader.GetThreadHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader.GetRequestQueueSize(), 1u) << "queued until the frame applies it";
    EXPECT_TRUE(loader.HasNewRequest());
    ASSERT_TRUE(EntityLoaderThreadEnded(first)) << "the thread found the map empty";

    // The frame that applies the request also restarts the ended thread.
    loader.ProcessRequestQueue();
    EXPECT_FALSE(loader.HasNewRequest());
    EXPECT_EQ(loader.GetRequestQueueSize(), 0u);
    EntityLoaderDrain(loader, log, 1);
    EXPECT_EQ(log.order, std::vector<std::string>{"a"});
    loader.RequestQuit();
    EXPECT_EQ(loader.GetThreadHandle(), nullptr);
}

TEST(EntityThreadLoaderTest, ServesLowerTypesFirstThenLowerPrioritiesInArrivalOrder)
{
    SEntityLoaderLog log;
    log.gate = false;
    CEntityOrderRequest first(&log, "first", 1);
    CEntityOrderRequest partOld(&log, "part old", 1);
    CEntityOrderRequest modelNew(&log, "model new", 0);
    CEntityOrderRequest modelOld(&log, "model old", 0);
    CEntityOrderRequest sameA(&log, "same a", 0);
    CEntityOrderRequest sameB(&log, "same b", 0);
    CEntityThreadLoader loader;
    loader.RequestLoad(&first, 10);
    ASSERT_TRUE(EntityLoaderFramesUntilLoading(loader, log)) << "\"first\" never began to load";
    // The thread holds "first"; the rest is applied while it runs and served by it.
    const HANDLE running = loader.GetThreadHandle();
    loader.RequestLoad(&partOld, 5);
    loader.RequestLoad(&modelNew, 300);
    loader.RequestLoad(&modelOld, 200);
    // 16777217 and 16777216 are one float: equal keys, served in arrival order.
    loader.RequestLoad(&sameA, 16777217u);
    loader.RequestLoad(&sameB, 16777216u);
    loader.ProcessRequestQueue();
    EXPECT_EQ(loader.GetThreadHandle(), running) << "a running thread is not restarted";
    EXPECT_EQ(loader.GetLoadNotifierCount(), 5u);
    log.gate = true;
    EntityLoaderDrain(loader, log, 6);
    loader.RequestQuit();
    EXPECT_EQ(log.order, (std::vector<std::string>{"first", "model old", "model new", "same a", "same b", "part old"}));
}

TEST(EntityThreadLoaderTest, ABusySemaphoreSkipsTheFrameAndQuitWaitsForTheRunningLoad)
{
    SEntityLoaderLog log;
    CEntityThreadLoader loader;
    // An empty loader: the frame takes and releases the semaphore and starts nothing.
    loader.ProcessRequestQueue();
    EXPECT_EQ(loader.GetThreadHandle(), nullptr);
    EXPECT_EQ(WaitForSingleObject(loader.GetSemaphore(), 0), WAIT_OBJECT_0);
    ReleaseSemaphore(loader.GetSemaphore(), 1, nullptr);
    loader.RequestQuit();
    EXPECT_EQ(loader.GetThreadHandle(), nullptr) << "quit without a thread";

    CEntityOrderRequest a(&log, "a", 0);
    CEntityOrderRequest b(&log, "b", 0);
    CEntityOrderRequest c(&log, "c", 0);
    loader.RequestLoad(&a, 1);
    // The thread the request started takes the semaphore for a moment to look for work (none
    // is applied yet, so it ends): the frame's side waits for it rather than trying once.
    ASSERT_EQ(WaitForSingleObject(loader.GetSemaphore(), 10000), WAIT_OBJECT_0);
    loader.ProcessRequestQueue();
    EXPECT_TRUE(loader.HasNewRequest()) << "the semaphore was busy: nothing applied";
    ReleaseSemaphore(loader.GetSemaphore(), 1, nullptr);

    log.gate = false;
    loader.RequestLoad(&b, 2);
    ASSERT_TRUE(EntityLoaderFramesUntilLoading(loader, log)) << "\"a\" never began to load";
    loader.RequestLoad(&c, 3);
    // Quit while "a" loads: the queued requests are dropped, the running one finishes first.
    std::thread opener([&log] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log.gate = true;
    });
    loader.RequestQuit();
    opener.join();
    EXPECT_EQ(log.order, std::vector<std::string>{"a"});
    EXPECT_EQ(loader.GetThreadHandle(), nullptr);
    EXPECT_EQ(loader.GetRequestQueueSize(), 0u);
    EXPECT_EQ(loader.GetLoadNotifierCount(), 0u);
    EXPECT_FALSE(loader.HasNewRequest());
}
