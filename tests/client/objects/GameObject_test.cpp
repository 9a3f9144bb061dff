// The game-object interface: the delayed message queue against the server clock (the tests'
// clock plus the game state's offset), forwarding to the scene object, signed distances, and the
// world's two-step deletion.
#include "../scene/SceneTestSupport.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/RigidModel.h"
#include "client/world/GameWorld.h"
#include "support/WorldUnloads.h"

#include <algorithm>
#include <cstring>

namespace
{
class GameObjectTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Without archives or tables the game state reports what it cannot read; not ours.
        CGameInfo::Create();
        TakeReports();
        SceneEventLog().clear();
        m_game = new CRecordingGameObject;
        m_scene = new CRecordingSceneObject;
        NiTransform start;
        start.MakeIdentity();
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->SetGameObject(m_game);
        m_game->SetSceneObject(m_scene);
    }
    void TearDown() override
    {
        delete m_game;
        CGameInfo::Destroy();
        SceneTest::TearDown();
    }
    // The server clock runs `offset` ms ahead of the tick.
    void SetServerOffset(uint32_t offset) { CGameInfo::Get()->SetServerTime(SceneTestClock() + offset); }
    uint32_t ServerNow() const { return static_cast<uint32_t>(CGameInfo::Get()->GetServerTime()); }
    // Queues a delayed stop (18, delivered as 15) stamped `stamp`, its x position the mark.
    void QueueStop(uint32_t stamp, float mark)
    {
        SStopRecord stop;
        stop.time = stamp;
        stop.position[0] = mark;
        stop.direction[1] = -1;
        m_game->OnMessage(nullptr, ENTM_DELAY_STOP_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&stop), 0);
    }
    // The marks of the stops delivered so far, in order.
    std::vector<float> DeliveredMarks() const
    {
        std::vector<float> marks;
        for (const SSeenMessage& m : m_game->messages)
            if (m.id == ENTM_STOP_MOVE_BY_PACKET)
            {
                float mark = 0;
                std::memcpy(&mark, m.record.data() + 4, sizeof(mark));
                marks.push_back(mark);
            }
        return marks;
    }

    CRecordingGameObject* m_game = nullptr;
    CRecordingSceneObject* m_scene = nullptr;
};

TEST_F(GameObjectTest, DelayedMessagesWaitForTheServerClockAtMostTwentySeconds)
{
    struct Row
    {
        const char* name;
        uint32_t tickStart;
        int64_t stampAhead;   // the stamp relative to the server clock at queuing
        uint32_t notYetAt;    // ms after queuing when it is still held (0: none)
        uint32_t deliveredAt; // ms after queuing when it is delivered
    };
    const Row rows[] = {
        {"stamp in the past", 100000, -1000, 0, 0},
        {"stamp now", 100000, 0, 0, 0},
        {"5 s ahead", 100000, 5000, 4999, 5000},
        {"30 s ahead: held 20 s", 100000, 30000, 19999, 20000},
        {"tick about to wrap, 5 s ahead", 0xFFFFF000u, 5000, 4999, 5000},
        {"server clock about to wrap, 5 s ahead", 100000, 5000, 4999, 5000},
        {"far-future stamp: held 20 s", 100000, 0x7FFFFFFF, 19999, 20000},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_game->messages.clear();
        m_game->recordBytes = sizeof(SStopRecord);
        SetClock(row.tickStart);
        // The wrap row puts the server clock 2 s before its own wrap.
        SetServerOffset(std::string(row.name).find("server clock") == 0 ? 0xFFFFF830u - row.tickStart : 777u);
        const uint32_t stamp = static_cast<uint32_t>(ServerNow() + row.stampAhead);
        QueueStop(stamp, 1.0f);
        if (row.notYetAt > 0)
        {
            AdvanceClock(row.notYetAt);
            m_game->Update(0.0f, 0.0f);
            EXPECT_TRUE(DeliveredMarks().empty());
            AdvanceClock(row.deliveredAt - row.notYetAt);
        }
        m_game->Update(0.0f, 0.0f);
        EXPECT_EQ(DeliveredMarks(), std::vector<float>{1.0f});
        EXPECT_EQ(m_game->GetDelayedMessageCount(), 0u);
    }
}

TEST_F(GameObjectTest, DelayedMessagesKeepTheirArrivalOrder)
{
    m_game->recordBytes = sizeof(SStopRecord);
    SetClock(100000);
    SetServerOffset(5000);
    const uint32_t now = ServerNow();
    QueueStop(now + 2000, 1.0f); // A
    QueueStop(now, 2.0f);        // B, due
    QueueStop(now, 3.0f);        // C, due
    m_game->Update(0.0f, 0.0f);
    EXPECT_TRUE(DeliveredMarks().empty());
    AdvanceClock(1999);
    m_game->Update(0.0f, 0.0f);
    EXPECT_TRUE(DeliveredMarks().empty());
    AdvanceClock(1);
    m_game->Update(0.0f, 0.0f);
    EXPECT_EQ(DeliveredMarks(), (std::vector<float>{1.0f, 2.0f, 3.0f}));
}

TEST_F(GameObjectTest, DueMessagesReachTheObjectBeforeItsSceneUpdate)
{
    SetClock(100000);
    SetServerOffset(0);
    QueueStop(ServerNow() - 10, 1.0f);
    SceneEventLog().clear();
    m_game->Update(0.016f, 1.0f);
    // The delayed 15 reaches the object, then goes on to the scene object.
    EXPECT_EQ(SceneEventLog(), (std::vector<std::string>{"message 15", "scene update"}));
    EXPECT_TRUE(m_scene->IsCorrectionPending());
}

TEST_F(GameObjectTest, QueuedAsAndRecordCopies)
{
    struct Row
    {
        int32_t received, delivered;
        size_t bytes;
    };
    const Row rows[] = {
        {17, 13, 52},   {18, 15, 32},   {19, 16, 32},   {20, 14, 52},
        {128, 129, 48}, {130, 131, 48}, {153, 154, 16}, {167, 168, 16},
    };
    SetClock(100000);
    SetServerOffset(0);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.received);
        m_game->messages.clear();
        m_game->recordBytes = row.bytes;
        std::vector<uint8_t> record(64, 0);
        const uint32_t stamp = ServerNow() - 1;
        std::memcpy(record.data(), &stamp, sizeof(stamp));
        for (size_t i = 4; i < record.size(); ++i)
            record[i] = static_cast<uint8_t>(i);
        EXPECT_EQ(m_game->OnMessage(nullptr, row.received, reinterpret_cast<intptr_t>(record.data()), 0), 0);
        // The queue holds its own copy: the sender's buffer may change at once.
        const std::vector<uint8_t> sent(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(row.bytes));
        std::fill(record.begin(), record.end(), 0xEE);
        m_game->Update(0.0f, 0.0f);
        ASSERT_EQ(m_game->Ids(), (std::vector<int32_t>{row.received, row.delivered}));
        EXPECT_EQ(m_game->messages[1].record, sent);
        EXPECT_EQ(m_game->messages[1].a2, 0);
    }
}

TEST_F(GameObjectTest, SitAndStandCarryTheStampInTheirArgument)
{
    SetClock(100000);
    SetServerOffset(0);
    m_game->recordBytes = 1;
    for (int32_t id : {ENTM_DELAY_SIT_DOWN, ENTM_DELAY_STAND_UP})
    {
        m_game->messages.clear();
        m_game->OnMessage(nullptr, id, static_cast<intptr_t>(ServerNow() + 1000), 0);
        m_game->Update(0.0f, 0.0f);
        EXPECT_EQ(m_game->Ids(), std::vector<int32_t>{id});
        AdvanceClock(1000);
        m_game->Update(0.0f, 0.0f);
        ASSERT_EQ(m_game->messages.size(), 2u);
        EXPECT_EQ(m_game->messages[1].id, id == ENTM_DELAY_SIT_DOWN ? ENTM_SIT_DOWN : ENTM_STAND_UP);
        EXPECT_EQ(m_game->messages[1].record, std::vector<uint8_t>{0});
    }
}

TEST_F(GameObjectTest, RecordCarryingMessageWithoutRecordIsDropped)
{
    EXPECT_EQ(m_game->OnMessage(nullptr, ENTM_DELAY_START_MOVE_BY_PACKET, 0, 0), 0);
    EXPECT_EQ(m_game->GetDelayedMessageCount(), 0u);
    m_game->ClearDelayedMessages();
}

TEST_F(GameObjectTest, ForwardsToTheSceneObject)
{
    EXPECT_EQ(m_game->OnMessage(nullptr, ENTM_GET_TARGET_ANIMATION, 0, 0), -1);
    m_game->OnMessage(nullptr, ENTM_SET_SELECTED, 1, 0);
    EXPECT_TRUE(m_scene->IsHighlight());
    // Movement: the scene object sees it, the result is dropped.
    SStopRecord stop;
    stop.direction[1] = -1;
    EXPECT_EQ(m_game->OnMessage(nullptr, ENTM_STOP_MOVE_BY_PACKET, reinterpret_cast<intptr_t>(&stop), 0), 0);
    EXPECT_TRUE(m_scene->IsCorrectionPending());
    m_game->SetPosition(NiPoint3(1, 2, 3));
    EXPECT_EQ(m_game->GetPosition(), NiPoint3(1, 2, 3));
    EXPECT_TRUE(m_game->IsReadyToDelete());
    EXPECT_FALSE(m_game->IsInvisible());
    EXPECT_EQ(m_game->GetDynamicModelRootNode(), m_scene->GetDynamicModelRootNode());
    // A second scene object is reported and replaces the first.
    CSceneObject* second = new CSceneObject;
    CSceneObject* first = m_game->GetSceneObject();
    m_game->SetSceneObject(second);
    EXPECT_EQ(TakeReports(), std::vector<std::string>{"0==m_pSceneObject"});
    delete first;
}

TEST_F(GameObjectTest, SignedDistanceIsSquaredAndSigned)
{
    struct Row
    {
        NiPoint3 position;
        float expected;
    };
    const Row rows[] = {
        {{0, 10, 0}, 100.0f},   {{0, 20, 0}, 400.0f}, {{3, 4, 0}, 25.0f},
        {{0, -10, 0}, -100.0f}, {{10, 0, 0}, 0.0f}, // on the plane through the origin
        {{0, 0, 0}, 0.0f},
    };
    for (const Row& row : rows)
    {
        m_game->SetPosition(row.position);
        EXPECT_FLOAT_EQ(m_game->GetSignedDistance(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0)), row.expected);
    }
    CRecordingGameObject bare;
    EXPECT_EQ(
        static_cast<CGameBaseObject&>(bare).CGameBaseObject::GetSignedDistance(NiPoint3(0, 0, 0), NiPoint3(0, 1, 0)),
        0.0f);
}

TEST_F(GameObjectTest, HeadingsAndDirections)
{
    m_scene->SetHeadingRaw(0.0f, 0.0f);
    m_scene->SetHeading(1.5707964f);
    EXPECT_FLOAT_EQ(m_game->GetHeading(), 1.5707964f);
    const NiPoint3 d = m_game->GetDirection();
    EXPECT_NEAR(d.x, -1.0f, 1e-5f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    const NiPoint3 c = m_game->GetCurrentDirection();
    EXPECT_NEAR(c.x, 0.0f, 1e-5f);
    EXPECT_NEAR(c.y, -1.0f, 1e-5f);
    // The model's world axes: unrotated, the right vector is x cross z = (0, -1, 0).
    m_scene->UpdateWorldData();
    const NiPoint3 r = m_game->GetRightVector();
    EXPECT_NEAR(r.y, -1.0f, 1e-5f);
}

// A game object whose update reports it finished after a number of frames, and which is ready to
// go only after a further number of asks.
class CRetiringObject : public CGameObject
{
public:
    CRetiringObject(int32_t framesToLive, int32_t asksToWait, std::vector<std::string>* log)
        : m_frames(framesToLive), m_asks(asksToWait), m_log(log)
    {}
    ~CRetiringObject() override { m_log->push_back("deleted"); }
    bool Update(float dt, float t) override
    {
        CGameObject::Update(dt, t);
        m_log->push_back("update");
        return --m_frames <= 0;
    }
    bool IsReadyToDelete() override
    {
        m_log->push_back("ready?");
        return --m_asks < 0;
    }
    void OnRemove() override { m_log->push_back("removed"); }
    const NiPoint3& GetPosition() override { return CGameObject::GetPosition(); }

private:
    int32_t m_frames;
    int32_t m_asks;
    std::vector<std::string>* m_log;
};

TEST_F(GameObjectTest, WorldDeletesInTwoSteps)
{
    CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    std::vector<std::string> log;
    world->AddGameObject(new CRetiringObject(1, 2, &log), 42);
    EXPECT_NE(world->FindGameObjectById(42), nullptr);
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "ready?"}));
    EXPECT_EQ(world->FindGameObjectById(42), nullptr);
    EXPECT_EQ(world->GetRetiringObjectCount(), 1u);
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "ready?", "ready?", "ready?", "removed"}));
    // Deleted by the unload thread, once handed over.
    ASSERT_TRUE(FinishWorldUnloads(world));
    EXPECT_EQ(log, (std::vector<std::string>{"update", "ready?", "ready?", "ready?", "removed", "deleted"}));
    EXPECT_EQ(world->GetGameObjectCount(), 0u);

    // A second object under a held id is refused and deleted.
    log.clear();
    world->AddGameObject(new CRetiringObject(5, 0, &log), 7);
    world->AddGameObject(new CRetiringObject(5, 0, &log), 7);
    EXPECT_EQ(log, std::vector<std::string>{"deleted"});
    EXPECT_EQ(world->GetGameObjectCount(), 1u);
    world->RetireGameObject(7);
    log.clear();
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    ASSERT_TRUE(FinishWorldUnloads(world));
    EXPECT_EQ(log, (std::vector<std::string>{"ready?", "removed", "deleted"}));

    // The player takes its step before the camera, not in the objects' pass, so an update that
    // answers "finished" does not remove it; it is forgotten when it goes.
    log.clear();
    CRetiringObject* player = new CRetiringObject(1, 0, &log);
    world->SetPlayer(player, 9);
    EXPECT_EQ(world->GetPlayer(), player);
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    EXPECT_EQ(world->GetPlayer(), player);
    world->RetireGameObject(9);
    EXPECT_EQ(world->GetPlayer(), nullptr);
    float depth = 1.0f;
    EXPECT_FALSE(world->GetWaterDepth(NiPoint3(0, 0, 0), depth));
    world->SetMoveDestination(true);
    world->OnMessage(nullptr, ENTM_MOVE_TO_ENDED, 0, 0);
    EXPECT_FALSE(world->HasMoveDestination());
    world->OnMessage(nullptr, ENTM_MOVE_TO_ARRIVED, 0, 0);
    CGameWorld::Destroy();
}

TEST_F(GameObjectTest, IdLooksUpTheLiveObjectAcrossRetireAndReEntry)
{
    CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    std::vector<std::string> log;
    // The first keeps retiring (never ready) while a second enters under its id.
    CRetiringObject* first = new CRetiringObject(100, 1000, &log);
    world->AddGameObject(first, 7);
    world->RetireGameObject(7);
    EXPECT_EQ(world->FindGameObjectById(7), nullptr);
    CRetiringObject* second = new CRetiringObject(1, 1000, &log);
    world->AddGameObject(second, 7);
    EXPECT_EQ(world->FindGameObjectById(7), second);
    EXPECT_EQ(world->GetGameObjectId(second), 7u);
    // An update that answers "finished" takes it out of the look-up, and the id can enter again.
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    EXPECT_EQ(world->FindGameObjectById(7), nullptr);
    CRetiringObject* third = new CRetiringObject(100, 0, &log);
    world->AddGameObject(third, 7);
    EXPECT_EQ(world->FindGameObjectById(7), third);
    // An object added again takes the new id; the old one no longer finds it.
    world->AddGameObject(third, 8);
    EXPECT_EQ(world->FindGameObjectById(7), nullptr);
    EXPECT_EQ(world->FindGameObjectById(8), third);
    // An object without an id is found by none.
    world->AddGameObject(new CRetiringObject(100, 0, &log));
    EXPECT_EQ(world->FindGameObjectById(0), nullptr);
    EXPECT_EQ(world->GetRetiringObjectCount(), 2u);
    EXPECT_EQ(world->GetGameObjectCount(), 2u);
    CGameWorld::Destroy();
    EXPECT_EQ(std::count(log.begin(), log.end(), "deleted"), 4);
}

// An object that leaves another behind when it is removed (as an effect may).
class CSpawningObject : public CRetiringObject
{
public:
    CSpawningObject(std::vector<std::string>* log, std::vector<std::string>* spawnLog)
        : CRetiringObject(1, 0, log), m_spawnLog(spawnLog)
    {}
    void OnRemove() override
    {
        CRetiringObject::OnRemove();
        // Enough new objects to move the world's list in memory.
        for (int i = 0; i < 64; ++i)
            CGameWorld::Get()->AddGameObject(new CRetiringObject(1000, 0, m_spawnLog));
    }
    std::vector<std::string>* m_spawnLog;
};

TEST_F(GameObjectTest, ObjectsAddedWhileOthersAreRemovedWaitForTheNextFrame)
{
    CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    std::vector<std::string> log;
    std::vector<std::string> spawned;
    for (int i = 0; i < 3; ++i)
        world->AddGameObject(new CRetiringObject(1000, 0, &spawned));
    world->AddGameObject(new CSpawningObject(&log, &spawned));
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "ready?", "removed"}));
    EXPECT_EQ(world->GetGameObjectCount(), 3u + 64u);
    ASSERT_TRUE(FinishWorldUnloads(world));
    EXPECT_EQ(log.back(), "deleted");
    CGameWorld::Destroy();
}

TEST_F(GameObjectTest, WorldDrawsItsLiveVisibleObjects)
{
    CGameWorld::Create();
    CGameWorld* world = CGameWorld::Get();
    // The fixture's object: a plain scene object, drawn through RenderScene.
    world->AddGameObject(m_game, 1);
    CRecordingGameObject* hidden = new CRecordingGameObject;
    CRigidModel* loading = new CRigidModel; // not applied: invisible
    NiTransform start;
    start.MakeIdentity();
    loading->InitSceneObject(start, 0, 0, false);
    hidden->SetSceneObject(loading);
    world->AddGameObject(hidden, 2);
    CRenderer renderer;
    world->RenderObjects(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 1u);
    EXPECT_EQ(renderer.GetSceneLists().lastScene, m_scene->GetDynamicModelRootNode());
    world->RetireGameObject(1);
    world->RenderObjects(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 1u);
    world->UpdateDynamicObjectAndTryDelete(0.016f, 0.0f);
    ASSERT_TRUE(FinishWorldUnloads(world)); // the retired one is deleted by the world
    EXPECT_EQ(world->GetGameObjectCount(), 1u);
    m_game = nullptr;
    CGameWorld::Destroy();
}

TEST_F(GameObjectTest, WorldEndDeletesEveryObject)
{
    CGameWorld::Create();
    std::vector<std::string> log;
    CGameWorld::Get()->AddGameObject(new CRetiringObject(100, 100, &log));
    CGameWorld::Get()->AddGameObject(new CRetiringObject(100, 100, &log));
    CGameWorld::Destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"deleted", "deleted"}));
}
} // namespace
