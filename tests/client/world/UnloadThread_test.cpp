// The unload thread and the world steps that feed it: an object that finishes goes through
// removed, ready, handed and applied before the unload thread deletes it; an object still
// loading waits; every second frame one item is handed, or a share of the ready objects, so a
// steady stream of finished foot marks cannot outgrow the hand-over; the update switch off leaves objects
// alone but lets removed ones go; Quit finishes the requests on the calling thread; a released
// actor manager goes before a released model before a ready object.
#include "client/objects/GameObject.h"
#include "client/render/ModelResMgr.h"
#include "client/scene/FootMark.h"
#include "client/streaming/AttachMgr.h"
#include "client/world/GameWorld.h"
#include "client/world/UnloadThread.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiStream.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Time.h"
#include "support/WorldUnloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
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

// The caches' clock and files for the hand-over order: a model of one node, an animation set
// without a model.
std::atomic<uint32_t> g_unloadCacheNow{1000};
DWORD UnloadCacheClock()
{
    return g_unloadCacheNow.load();
}
bool UnloadCacheLoadModel(NiStream& stream, const char* path)
{
    NiNode* root = new NiNode;
    root->SetName(path);
    stream.InsertObject(root);
    return true;
}
NiActorManager* UnloadCacheCreateActors(const char*)
{
    return NiActorManager::Create(new NiKFMTool(nullptr), nullptr, false, false);
}

class UnloadThreadTest : public testing::Test
{
protected:
    void SetUp() override { CGameWorld::Create(); }
    void TearDown() override
    {
        if (CAttachMgr::Exists())
            CAttachMgr::Destroy();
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

// A long list goes a quarter at a time (rounded up), down to one a call.
TEST_F(UnloadThreadTest, ReadyObjectsAreHandedAQuarterOfTheListAtATime)
{
    for (int i = 0; i < 12; ++i)
        World()->AddGameObject(new CUnloadObject(&m_log, 1), static_cast<uint64_t>(40 + i));
    World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
    std::vector<size_t> handed;
    for (int frame = 0; frame < 16; ++frame)
    {
        World()->ProcessDeleteRes();
        if (frame % 2 == 1)
            handed.push_back(World()->GetUnloadThread().GetRequestCount());
    }
    EXPECT_EQ(handed, (std::vector<size_t>{3, 6, 8, 9, 10, 11, 12, 12}));
    ASSERT_TRUE(FinishWorldUnloads(World()));
}

// Walkers leave foot marks every frame, each ending three seconds later. Whatever the rate, the
// marks waiting for the unload thread stay within a few frames' worth, and once the walking
// stops they are all deleted within a short while; one mark every second frame would leave
// nearly all of them waiting. Frames that all take the frame clock's longest step (0.1 s) are
// each refused by the frame watch; the marks then wait until a few hundred have piled up.
TEST_F(UnloadThreadTest, FinishedFootMarksDoNotPileUpUnderASteadyStream)
{
    struct SStream
    {
        int marksPerFrame;
        int frames;
        bool slowFrames;    // every frame 0.1 s, the frame watch refusing each
        size_t mostWaiting; // marks out of the list and not yet handed, at any frame
    };
    const SStream streams[] = {{1, 400, false, 12},    {8, 400, false, 72}, {60, 150, false, 500},
                               {150, 90, false, 1210}, {1, 600, true, 260}, {30, 150, true, 500}};
    constexpr float kFrameStep = 0.05f; // a mark ends about sixty updates after it was made
    for (const SStream& stream : streams)
    {
        SCOPED_TRACE(std::to_string(stream.marksPerFrame) + " marks a frame for " + std::to_string(stream.frames) +
                     (stream.slowFrames ? " slow" : "") + " frames");
        if (stream.slowFrames)
        {
            CAttachMgr::Create();
            for (int i = 0; i < 30; ++i)
                CAttachMgr::Get()->Update(1.0f / 60.0f);
        }
        size_t mostWaiting = 0;
        int made = 0;
        const auto frame = [&](int newMarks) {
            for (int i = 0; i < newMarks; ++i, ++made)
                World()->AddGameObject(new CFootMark);
            if (CAttachMgr::Exists())
            {
                CAttachMgr::Get()->Update(0.1f);
                ASSERT_FALSE(CAttachMgr::Get()->IsAttachable());
            }
            World()->UpdateDynamicObjectAndTryDelete(kFrameStep, 0.0f);
            World()->ProcessDeleteRes();
            World()->ProcessLoadQueues();
            mostWaiting = std::max(mostWaiting, World()->GetRetiringObjectCount());
        };
        for (int f = 0; f < stream.frames; ++f)
            frame(stream.marksPerFrame);
        EXPECT_LE(mostWaiting, stream.mostWaiting);
        // The last marks end about sixty frames after they were made; the list then empties
        // within a few dozen frames (a quarter every second frame), or, with every frame
        // refused, comes down to the backlog that may wait for a lighter frame.
        for (int f = 0; f < 62; ++f)
            frame(0);
        EXPECT_EQ(World()->GetGameObjectCount(), 0u) << "every mark ended";
        const size_t left = stream.slowFrames ? 256 : 0;
        int drainFrames = 0;
        while (World()->GetRetiringObjectCount() > left && drainFrames < 1000)
        {
            frame(0);
            ++drainFrames;
        }
        EXPECT_LE(drainFrames, 80) << made << " marks made";
        if (CAttachMgr::Exists())
            CAttachMgr::Destroy();
        ASSERT_TRUE(FinishWorldUnloads(World()));
        EXPECT_EQ(World()->GetUnloadThread().GetRequestCount(), 0u);
    }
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

// A crowd's room reserved starts the thread ahead (its start is then not made in a frame); the work
// handed over later still goes through a thread and Quit waits for it.
TEST_F(UnloadThreadTest, ReservedRoomStartsTheThreadAheadAndLaterWorkStillGoesThroughOne)
{
    CUnloadThread unload;
    EXPECT_FALSE(unload.HasThread());
    unload.ReserveObjectRoom(8);
    EXPECT_TRUE(unload.HasThread());
    unload.AddObject(new CUnloadObject(&m_log, 1));
    unload.AddObject(new CUnloadObject(&m_log, 1));
    const auto stuck = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((unload.GetRequestCount() != 0 || unload.GetThreadWorkCount() != 0) &&
           std::chrono::steady_clock::now() < stuck)
    {
        unload.ProcessRequestQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"deleted", "deleted"}));
    EXPECT_NE(m_log.deletedOn, std::this_thread::get_id()) << "deleted on the unload thread";
    unload.Quit();
    EXPECT_EQ(unload.GetThreadWorkCount(), 0u);
}

TEST_F(UnloadThreadTest, AppliedWorkIsDoneByTheThreadAndQuitWaitsForIt)
{
    CUnloadThread unload;
    unload.AddObject(new CUnloadObject(&m_log, 1));
    unload.AddObject(new CUnloadObject(&m_log, 1));
    unload.ProcessRequestQueue(); // applied (or the early thread holds the semaphore: next frame)
    // Frames until it is applied; a loaded machine may keep the thread from its semaphore for
    // seconds, the limit only ends a stuck run.
    const auto stuck = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (unload.GetRequestCount() != 0 && std::chrono::steady_clock::now() < stuck)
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
// With a released actor manager, a released model and a ready object all waiting, the hand-over
// (every second call) gives the actor manager first, then the model, then the object; the
// unload thread drops the last references and deletes the object.
TEST_F(UnloadThreadTest, AnActorManagerGoesBeforeAModelBeforeAnObject)
{
    const bool engineStarted = NiStaticDataManager::IsStarted();
    if (!engineStarted)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    OsSetTimeSource(&UnloadCacheClock);
    CModelResMgr::SetStreamLoadFunction(&UnloadCacheLoadModel);
    CModelResMgr::SetActorManagerCreateFunction(&UnloadCacheCreateActors);
    CModelResMgr::Create();
    CActorManagerPalette::Create();
    {
        NiNodePtr model = CModelResMgr::Get()->GetModel("unload.nif", false, false);
        ASSERT_NE(model, nullptr);
        NiActorManagerPtr actors = CActorManagerPalette::Get()->GetActorManager("unload.kfm", false);
        ASSERT_NE(actors, nullptr);
    }
    // Two sweeps an age apart release each master (the first only marks it unused).
    for (int sweep = 0; sweep < 2; ++sweep)
    {
        g_unloadCacheNow += 60000;
        CModelResMgr::Get()->UnloadModel(30000);
        CActorManagerPalette::Get()->UnloadModel(30000);
    }
    ASSERT_EQ(CModelResMgr::Get()->GetPendingCount(), 1u);
    ASSERT_EQ(CActorManagerPalette::Get()->GetPendingCount(), 1u);
    World()->AddGameObject(new CUnloadObject(&m_log, 1), 30);
    World()->UpdateDynamicObjectAndTryDelete(0.016f, 1.0f);
    ASSERT_EQ(World()->GetRetiringObjectCount(), 1u);

    struct SHanded
    {
        size_t requests;       // items handed to the unload thread so far
        size_t modelsInCache;  // the model cache's releases not yet taken by the world
        size_t objectsWaiting; // ready objects not yet handed
    };
    const SHanded expected[] = {{0, 1, 1}, {1, 1, 1}, {1, 1, 1}, {2, 0, 1}, {2, 0, 1}, {3, 0, 0}};
    for (size_t call = 0; call < std::size(expected); ++call)
    {
        SCOPED_TRACE("call " + std::to_string(call + 1));
        World()->ProcessDeleteRes();
        EXPECT_EQ(World()->GetUnloadThread().GetRequestCount(), expected[call].requests);
        EXPECT_EQ(CModelResMgr::Get()->GetPendingCount(), expected[call].modelsInCache);
        EXPECT_EQ(World()->GetRetiringObjectCount(), expected[call].objectsWaiting);
        EXPECT_TRUE(World()->GetActorManagerReleaseList().empty());
        EXPECT_TRUE(World()->GetModelReleaseList().empty());
    }
    EXPECT_EQ(CActorManagerPalette::Get()->GetPendingCount(), 0u);
    ASSERT_TRUE(FinishWorldUnloads(World()));
    EXPECT_EQ(m_log.Take(), (std::vector<std::string>{"update", "removed", "deleted"}));
    EXPECT_NE(m_log.deletedOn, std::this_thread::get_id());
    CActorManagerPalette::Destroy();
    CModelResMgr::Destroy();
    CModelResMgr::SetActorManagerCreateFunction(nullptr);
    CModelResMgr::SetStreamLoadFunction(nullptr);
    OsSetTimeSource(nullptr);
    if (!engineStarted)
        NiShutDownEngine();
}
} // namespace
