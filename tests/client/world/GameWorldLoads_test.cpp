// The world's load hand-over over requests whose Load the test holds at a gate, so that every
// state (pending, requested, loading, finished) and the busy semaphore can be set up exactly; and
// the entity loader's order of service.
#include "client/streaming/EntityLoadNotifyTarget.h"
#include "client/streaming/EntityThreadLoader.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "platform/os/MessageBox.h"
#include "platform/os/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The waits below end on the loader threads' signals. The limit only keeps a stuck loader from
// holding the run until the test's time-out: a loaded machine takes seconds, never a minute.
constexpr auto kStuckAfter = std::chrono::seconds(60);
// While waiting, the test runs the world's load step as often as a frame would.
constexpr auto kFrame = std::chrono::milliseconds(10);

// What the gated requests did, shared with the test.
struct SLoadLog
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> events;
    bool open = false; // the gate: Load waits until it opens
    int32_t loading = 0;
    std::atomic<int32_t> deleted{0}; // counted under the lock, and signalled

    void Deleted()
    {
        std::lock_guard<std::mutex> guard(lock);
        ++deleted;
        changed.notify_all();
    }
    int32_t Loading()
    {
        std::lock_guard<std::mutex> guard(lock);
        return loading;
    }
    // Waits a frame, or less when a request is deleted meanwhile.
    void WaitChangeOrFrame(int32_t seenDeleted)
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait_for(guard, kFrame, [this, seenDeleted] { return deleted != seenDeleted; });
    }

    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(event);
        changed.notify_all();
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    void Open()
    {
        std::lock_guard<std::mutex> guard(lock);
        open = true;
        changed.notify_all();
    }
};

class CGatedTarget : public CEntityLoadNotifyTarget
{
public:
    CGatedTarget(SLoadLog* log, std::string name, int32_t loadType) : m_log(log), m_name(std::move(name))
    {
        m_loadType = loadType;
    }
    ~CGatedTarget() override { m_log->Deleted(); }
    void Load(void*) override
    {
        {
            std::unique_lock<std::mutex> guard(m_log->lock);
            ++m_log->loading;
            m_log->changed.notify_all();
            m_log->changed.wait(guard, [this] { return m_log->open; });
            --m_log->loading;
        }
        m_log->Add("load " + m_name + (IsCancelled() ? " cancelled" : ""));
        CGameWorld::Get()->ThreadLoadOnNotify(this, nullptr);
    }
    void Notify(void*) override { m_log->Add("notify " + m_name + (IsCancelled() ? " cancelled" : "")); }

private:
    SLoadLog* m_log;
    std::string m_name;
};

class GameWorldLoadsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) {
            std::lock_guard<std::mutex> guard(m_reportLock);
            m_reports.push_back(e);
        });
        CGameWorld::Create();
    }
    void TearDown() override
    {
        m_log.Open();
        if (CGameWorld::Exists())
            CGameWorld::Destroy();
        SetAssertionRecorder(nullptr);
        OsSetMessageBoxHook(nullptr);
    }
    CGameWorld* World() { return CGameWorld::Get(); }
    // Runs the world's load step, as the frames do, until done() holds, however long the loader
    // threads take; false if it does not within a minute. A request handed to a loader reaches
    // its thread only in a frame in which the loader's semaphore is free (else the next frame),
    // so the frames go on while the test waits; between two, the test waits for the loaders'
    // signals.
    bool RunFramesUntil(const std::function<bool()>& done)
    {
        const auto stuck = std::chrono::steady_clock::now() + kStuckAfter;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > stuck)
                return false;
            const int32_t seen = m_log.deleted;
            World()->ProcessLoadQueues();
            m_log.WaitChangeOrFrame(seen);
        }
        return true;
    }
    // Until a Load (or `count` of them) is held at the gate.
    bool WaitLoading()
    {
        return RunFramesUntil([this] { return m_log.Loading() > 0; });
    }
    bool WaitLoadingCount(int32_t count)
    {
        return RunFramesUntil([this, count] { return m_log.Loading() == count; });
    }
    // Until the world holds no request in flight (a request leaves the world's list after its
    // deletion, under the load semaphore that the count takes too). Stops the test when a
    // request is stuck: what the test does next would otherwise meet a load still in flight.
    void WaitFinished()
    {
        ASSERT_TRUE(RunFramesUntil([this] { return World()->GetRequestedThreadLoadCount() == 0; }))
            << "a request is still in flight after a minute";
    }
    // Hands the pending requests over, a frame at a time, until none is left (the hand-over only
    // tries the semaphore: while a loader holds it, what is pending waits for a later frame).
    void HandOverAllPending()
    {
        const auto stuck = std::chrono::steady_clock::now() + kStuckAfter;
        while (World()->GetPendingThreadLoadCount() != 0 && std::chrono::steady_clock::now() < stuck)
        {
            World()->ProcessLoadQueues();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(World()->GetPendingThreadLoadCount(), 0u);
    }

    SLoadLog m_log;
    std::mutex m_reportLock;
    std::vector<std::string> m_reports;
};

TEST_F(GameWorldLoadsTest, PendingRequestsWaitWhileTheSemaphoreIsBusy)
{
    auto* a = new CGatedTarget(&m_log, "a", 0);
    World()->RequestThreadLoad(a);
    World()->RequestThreadLoad(a); // filed twice: one request
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 1u);
    ASSERT_EQ(WaitForSingleObject(World()->GetThreadLoadSemaphore(), 0), 0u);
    World()->ProcessLoadQueues();
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 1u);
    ReleaseSemaphore(World()->GetThreadLoadSemaphore(), 1, nullptr);
    World()->ProcessLoadQueues();
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 0u);
    m_log.Open();
    WaitFinished();
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"load a", "notify a"}));
    EXPECT_EQ(m_log.deleted, 1);
}

TEST_F(GameWorldLoadsTest, CancelInEachState)
{
    // Pending: cancelled at once, still loaded (without work), notified and deleted.
    auto* pending = new CGatedTarget(&m_log, "p", 0);
    World()->RequestThreadLoad(pending);
    EXPECT_TRUE(World()->TryThreadLoadMasterDead(pending->GetLoadId()));
    EXPECT_TRUE(pending->IsCancelled());
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 1u);

    // Requested and loading, with the semaphore busy: ask again later.
    auto* loading = new CGatedTarget(&m_log, "l", 0);
    const uint64_t loadingId = loading->GetLoadId();
    World()->RequestThreadLoad(loading);
    World()->ProcessLoadQueues();
    ASSERT_TRUE(WaitLoading());
    ASSERT_EQ(WaitForSingleObject(World()->GetThreadLoadSemaphore(), 0), 0u);
    EXPECT_FALSE(World()->TryThreadLoadMasterDead(loadingId));
    EXPECT_FALSE(loading->IsCancelled());
    ReleaseSemaphore(World()->GetThreadLoadSemaphore(), 1, nullptr);
    // The semaphore free: cancelled under it.
    EXPECT_TRUE(World()->TryThreadLoadMasterDead(loadingId));
    EXPECT_TRUE(loading->IsCancelled());
    m_log.Open();
    WaitFinished();
    const std::vector<std::string> events = m_log.Take();
    EXPECT_EQ(events.size(), 4u);
    for (const std::string& event : events)
        EXPECT_NE(event.find("cancelled"), std::string::npos) << event;
    // Finished: nothing to cancel, and nothing freed is touched.
    EXPECT_TRUE(World()->TryThreadLoadMasterDead(loadingId));
    World()->ThreadLoadMasterDead(loadingId);
    EXPECT_EQ(m_log.deleted, 2);
}

TEST_F(GameWorldLoadsTest, AFinishedRequestsIdNeverCancelsALaterOne)
{
    // The owner of a finished request cancels late; a new request (which may sit at the freed
    // address) is not touched, pending or requested.
    auto* first = new CGatedTarget(&m_log, "a", 0);
    const uint64_t firstId = first->GetLoadId();
    World()->RequestThreadLoad(first);
    World()->ProcessLoadQueues();
    m_log.Open();
    ASSERT_NO_FATAL_FAILURE(WaitFinished());
    auto* second = new CGatedTarget(&m_log, "b", 0);
    EXPECT_NE(second->GetLoadId(), firstId);
    World()->RequestThreadLoad(second);
    EXPECT_TRUE(World()->TryThreadLoadMasterDead(firstId));
    World()->ThreadLoadMasterDead(firstId);
    EXPECT_FALSE(second->IsCancelled());
    World()->ProcessLoadQueues();
    WaitFinished();
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"load a", "notify a", "load b", "notify b"}));
}

TEST_F(GameWorldLoadsTest, OwnersCancelFromAnotherThreadWhileRequestsAreFiledAndHandedOver)
{
    // Owners' destructors run on the unload thread: their cancels meet the main thread's filing
    // and hand-over of the pending map.
    m_log.Open();
    std::vector<CGatedTarget*> targets;
    for (int i = 0; i < 200; ++i)
        targets.push_back(new CGatedTarget(&m_log, "t", 0));
    std::vector<uint64_t> ids;
    for (CGatedTarget* target : targets)
        ids.push_back(target->GetLoadId());
    std::atomic<bool> go{false};
    std::thread canceller([&] {
        while (!go)
            std::this_thread::yield();
        for (size_t i = 0; i < ids.size(); i += 2)
            World()->ThreadLoadMasterDead(ids[i]);
    });
    go = true;
    for (size_t i = 0; i < targets.size(); ++i)
    {
        World()->RequestThreadLoad(targets[i]);
        if (i % 16 == 0)
            World()->ProcessLoadQueues();
    }
    canceller.join();
    ASSERT_NO_FATAL_FAILURE(HandOverAllPending());
    WaitFinished();
    EXPECT_EQ(m_log.deleted, 200);
}

TEST_F(GameWorldLoadsTest, UnknownNotificationIsReportedAndDeleted)
{
    // Nobody else would free a request the world does not hold.
    SLoadLog other;
    auto* stray = new CGatedTarget(&other, "s", 0);
    World()->ThreadLoadOnNotify(stray, nullptr);
    EXPECT_EQ(m_reports, std::vector<std::string>{"it != m_threadLoadRequestQueue.end()"});
    EXPECT_TRUE(other.Take().empty()) << "its Notify does not run";
    EXPECT_EQ(other.deleted, 1);
}

TEST_F(GameWorldLoadsTest, WorldEndDeletesPendingAndInFlightRequests)
{
    auto* flight = new CGatedTarget(&m_log, "f", 0);
    World()->RequestThreadLoad(flight);
    World()->ProcessLoadQueues();
    ASSERT_TRUE(WaitLoading());
    World()->RequestThreadLoad(new CGatedTarget(&m_log, "p1", 0));
    World()->RequestThreadLoad(new CGatedTarget(&m_log, "p2", 0));
    // The loaded request reports on its own; the loader then stops and the rest is deleted.
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_log.Open();
    });
    CGameWorld::Destroy();
    opener.join();
    EXPECT_EQ(m_log.deleted, 3);
}

TEST_F(GameWorldLoadsTest, RequestsGoToTheLoadersInTurn)
{
    struct
    {
        uint32_t processors;
        int32_t loaders;
    } counts[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 5}, {8, 6}, {64, 6}};
    for (const auto& c : counts)
        EXPECT_EQ(CGameWorld::GetEntityThreadLoaderCount(c.processors), c.loaders) << c.processors;

    // Each loader gets its requests in turn, beginning with loader 0; the others get none.
    const int32_t n = World()->GetEntityThreadLoaderCount();
    ASSERT_GE(n, 1);
    std::vector<CGatedTarget*> targets;
    for (int32_t i = 0; i < 2 * n + 1; ++i)
    {
        targets.push_back(new CGatedTarget(&m_log, "t" + std::to_string(i), 0));
        World()->RequestThreadLoad(targets.back());
    }
    World()->ProcessLoadQueues();
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 0u);
    // Every used loader's thread takes one request and holds it at the gate.
    ASSERT_TRUE(WaitLoadingCount(n));
    size_t served = 0;
    for (int32_t i = 0; i < CGameWorld::MAX_ENTITY_THREAD_LOADERS; ++i)
    {
        CEntityThreadLoader* loader = World()->GetEntityThreadLoader(i);
        ASSERT_NE(loader, nullptr);
        // Applied in the frame of the hand-off, one of them held by the loader's thread.
        const size_t held = loader->GetLoadNotifierCount() + (i < n ? 1 : 0);
        EXPECT_EQ(loader->GetRequestQueueSize(), 0u);
        if (i >= n)
            EXPECT_EQ(held, 0u) << "loader " << i << " is not used";
        else
            EXPECT_EQ(held, i == 0 ? 3u : 2u) << "loader " << i;
        served += i < n ? held : 0;
    }
    EXPECT_EQ(served, targets.size());
    m_log.Open();
    WaitFinished();
    EXPECT_EQ(m_log.deleted, static_cast<int32_t>(targets.size()));
}
} // namespace
