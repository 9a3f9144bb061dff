// The unload thread and the world steps that feed it: an object that finishes goes through
// removed, ready, handed and applied before the unload thread deletes it; an object still
// loading waits; one item is handed every second frame; the update switch off leaves objects
// alone but lets removed ones go; Quit finishes the requests on the calling thread.
#include "client/objects/GameObject.h"
#include "client/world/GameWorld.h"
#include "client/world/UnloadThread.h"
#include "support/WorldUnloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What the objects did, and on which thread they were deleted.
struct SUnloadLog
{
    std::mutex lock;
    std::vector<std::string> events;
    std::thread::id deletedOn;
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(event);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
};

// Finishes after `frames` updates; ready to delete once `ready` is set.
class CUnloadObject : public CGameBaseObject
{
public:
    CUnloadObject(SUnloadLog* log, int32_t frames, bool ready = true) : m_ready(ready), m_log(log), m_frames(frames) {}
    ~CUnloadObject() override
    {
        {
            std::lock_guard<std::mutex> guard(m_log->lock);
            m_log->deletedOn = std::this_thread::get_id();
        }
        m_log->Add("deleted");
    }
    bool Update(float, float) override
    {
        m_log->Add("update");
        return --m_frames <= 0;
    }
    bool IsReadyToDelete() override { return m_ready; }
    void OnRemove() override { m_log->Add("removed"); }
    intptr_t OnMessage(CEntity*, int32_t, intptr_t, intptr_t) override { return 0; }
    const NiPoint3& GetPosition() override { return m_position; }
    void SetPosition(const NiPoint3& position) override { m_position = position; }
    std::atomic<bool> m_ready;

private:
    SUnloadLog* m_log;
    int32_t m_frames;
    NiPoint3 m_position;
};

class UnloadThreadTest : public testing::Test
{
protected:
    void SetUp() override { CGameWorld::Create(); }
    void TearDown() override
    {
        CGameWorld::ms_bUpdate = 1;
        CGameWorld::Destroy();
    }
    CGameWorld* World() { return CGameWorld::Get(); }
    SUnloadLog m_log;
};

TEST_F(UnloadThreadTest, AFinishedObjectIsDeletedOnTheUnloadThread)
{
    World()->AddGameObject(new CUnloadObject(&m_log, 1), 5);
    World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"update", "removed"}));
    EXPECT_EQ(World()->FindGameObjectById(5), nullptr) << "out of the list at once";
    EXPECT_EQ(World()->GetRetiringObjectCount(), 1u) << "ready, waiting for the hand-over";
    // The first call of the hand-over passes, the second hands the object in.
    World()->ProcessDeleteRes();
    EXPECT_EQ(World()->GetUnloadThread().GetRequestCount(), 0u);
    World()->ProcessDeleteRes();
    EXPECT_EQ(World()->GetUnloadThread().GetRequestCount(), 1u);
    EXPECT_EQ(World()->GetRetiringObjectCount(), 0u);
    ASSERT_TRUE(FinishWorldUnloads(World()));
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{"deleted"});
    EXPECT_NE(m_log.deletedOn, std::this_thread::get_id());
}

TEST_F(UnloadThreadTest, AnObjectStillLoadingWaitsUntilItIsReady)
{
    auto* object = new CUnloadObject(&m_log, 1, false);
    World()->AddGameObject(object, 6);
    for (int i = 0; i < 3; ++i)
        World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
    EXPECT_EQ(m_log.Take(), std::vector<std::string>{"update"});
    EXPECT_EQ(World()->GetRetiringObjectCount(), 1u);
    object->m_ready = true;
    ASSERT_TRUE(FinishWorldUnloads(World()));
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"removed", "deleted"}));
}

TEST_F(UnloadThreadTest, OneObjectIsHandedEverySecondFrame)
{
    for (int i = 0; i < 3; ++i)
        World()->AddGameObject(new CUnloadObject(&m_log, 1), static_cast<uint64_t>(10 + i));
    World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
    std::vector<size_t> handed;
    for (int frame = 0; frame < 6; ++frame)
    {
        World()->ProcessDeleteRes();
        handed.push_back(World()->GetUnloadThread().GetRequestCount());
    }
    EXPECT_EQ(handed, (std::vector<size_t>{0, 1, 1, 2, 2, 3}));
    ASSERT_TRUE(FinishWorldUnloads(World()));
}

TEST_F(UnloadThreadTest, WithTheUpdateSwitchOffRemovedObjectsStillGo)
{
    auto* waiting = new CUnloadObject(&m_log, 1, false);
    World()->AddGameObject(waiting, 7);
    World()->AddGameObject(new CUnloadObject(&m_log, 1), 8);
    World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
    m_log.Take();
    World()->AddGameObject(new CUnloadObject(&m_log, 1), 9);
    CGameWorld::ms_bUpdate = 0;
    waiting->m_ready = true;
    for (int frame = 0; frame < 4; ++frame)
    {
        World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
        World()->ProcessDeleteRes();
        World()->ProcessLoadQueues();
    }
    World()->GetUnloadThread().Quit();
    const std::vector<std::string> events = m_log.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "update"), 0) << "no object is updated";
    EXPECT_EQ(std::count(events.begin(), events.end(), "deleted"), 2) << "both removed objects went";
    EXPECT_NE(World()->FindGameObjectById(9), nullptr);
}

TEST_F(UnloadThreadTest, QuitDeletesTheRequestsOnTheCallingThread)
{
    CUnloadThread unload;
    unload.AddObject(new CUnloadObject(&m_log, 1));
    unload.AddObject(new CUnloadObject(&m_log, 1));
    unload.Quit();
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"deleted", "deleted"}));
    EXPECT_EQ(m_log.deletedOn, std::this_thread::get_id());
    EXPECT_EQ(unload.GetRequestCount(), 0u);
    EXPECT_FALSE(unload.HasThread());
}

TEST_F(UnloadThreadTest, AppliedWorkIsDoneByTheThreadAndQuitWaitsForIt)
{
    CUnloadThread unload;
    unload.AddObject(new CUnloadObject(&m_log, 1));
    unload.AddObject(new CUnloadObject(&m_log, 1));
    unload.ProcessRequestQueue(); // applied (or the early thread holds the semaphore: next frame)
    for (int i = 0; i < 1000 && unload.GetRequestCount() != 0; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        unload.ProcessRequestQueue();
    }
    EXPECT_EQ(unload.GetRequestCount(), 0u);
    unload.ProcessRequestQueue(); // a thread for the applied work
    unload.Quit();
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"deleted", "deleted"}));
    EXPECT_EQ(unload.GetThreadWorkCount(), 0u);
}
} // namespace
