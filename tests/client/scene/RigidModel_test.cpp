// The rigid model over the world's load hand-over and the real entity loader thread: a model
// file saved here is loaded in the background and attached in an update; messages wait for it;
// cancelled, missing and busy cases.
#include "SceneLoadTestSupport.h"
#include "SceneTestSupport.h"
#include "support/TempDir.h"

#include "client/objects/EntityMessages.h"
#include "client/render/RenderServices.h"
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/RigidModel.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiStream.h"

#include <chrono>
#include <memory>
#include <thread>

namespace
{
class RigidModelTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The loader thread runs on the real clock.
        OsSetTimeSource(nullptr);
        CGameWorld::Create();
        CPartsModelResMgr::Create();
        CDataPath::GetModelPath("", m_savedModelPath);
        CDataPath::SetModelPath((m_dir.Path().string() + "/").c_str());
        NiNodePtr root = new NiNode;
        NiNodePtr child = new NiNode;
        child->SetName("child");
        root->AttachChild(child);
        NiStream stream;
        stream.InsertObject(root);
        ASSERT_TRUE(stream.Save(m_dir.File("box.nif").c_str()));
    }
    void TearDown() override
    {
        m_model.reset();
        CGameWorld::Destroy();
        CPartsModelResMgr::Destroy();
        CDataPath::SetModelPath(m_savedModelPath.c_str());
        SceneTest::TearDown();
    }
    CGameWorld* World() { return CGameWorld::Get(); }
    void MakeModel(const char* name)
    {
        m_model = std::make_unique<CRigidModel>();
        NiTransform start;
        start.MakeIdentity();
        start.m_fScale = 2.0f;
        m_model->Init(start, name, "", 0, 0, false);
    }
    // Hands the requests over and waits until the loader has reported every one.
    void RunLoads() { ASSERT_TRUE(RunSceneLoadFrames(World())); }

    TempDir m_dir;
    std::string m_savedModelPath;
    std::unique_ptr<CRigidModel> m_model;
};

TEST_F(RigidModelTest, LoadsInTheBackgroundAndAttachesOnUpdate)
{
    MakeModel("box.nif");
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 1u);
    EXPECT_FALSE(m_model->IsLoaded());
    EXPECT_TRUE(m_model->IsInvisible());
    EXPECT_FLOAT_EQ(m_model->GetModelScale(), 2.0f);
    RunLoads();
    EXPECT_FALSE(m_model->HasPendingLoad());
    EXPECT_FALSE(m_model->IsLoaded()); // attached only by the main thread's update
    m_model->Update(0.016f, 0.0f);
    ASSERT_TRUE(m_model->IsLoaded());
    ASSERT_NE(m_model->GetModel(), nullptr);
    EXPECT_EQ(m_model->GetModel()->GetParent(), m_model->GetDynamicModelRootNode());
    EXPECT_NE(m_model->GetModelRoot()->GetObjectByName("child"), nullptr);
    EXPECT_FALSE(m_model->IsInvisible());
    EXPECT_FALSE(m_model->IsAnimated());
    // The root's bound is at least 6 units wide.
    EXPECT_FLOAT_EQ(m_model->GetDynamicModelRootNode()->GetWorldBound().GetRadius(), 6.0f);
    EXPECT_EQ(CPartsModelResMgr::Get()->GetCount(), 1u);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(RigidModelTest, MessagesBeforeTheModelAreReplayedWithTheirValues)
{
    MakeModel("box.nif");
    float scale = 3.0f;
    m_model->OnMessage(nullptr, ENTM_SET_SCALE, reinterpret_cast<intptr_t>(&scale), 0);
    scale = 100.0f; // the value at the message counts, not the one the sender holds later
    float alpha = 0.0f;
    m_model->OnMessage(nullptr, ENTM_SET_TARGET_ALPHA, reinterpret_cast<intptr_t>(&alpha), 0);
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 2u);
    EXPECT_FLOAT_EQ(m_model->GetScale(), 1.0f);
    RunLoads();
    m_model->Update(0.0f, 0.0f);
    EXPECT_EQ(m_model->GetQueuedMessageCount(), 0u);
    EXPECT_FLOAT_EQ(m_model->GetScale(), 3.0f);
    EXPECT_FLOAT_EQ(m_model->GetModel()->GetScale(), 3.0f);
    EXPECT_FLOAT_EQ(m_model->GetTargetAlpha(), 0.0f);
    // Two scale factors in a row multiply twice.
    float factor = 2.0f;
    m_model->OnMessage(nullptr, ENTM_SET_SCALE_FACTOR, reinterpret_cast<intptr_t>(&factor), 0);
    m_model->OnMessage(nullptr, ENTM_SET_SCALE_FACTOR, reinterpret_cast<intptr_t>(&factor), 0);
    EXPECT_FLOAT_EQ(m_model->GetScale(), 12.0f);
    EXPECT_FLOAT_EQ(m_model->GetModelScale(), 12.0f);
}

TEST_F(RigidModelTest, DrawingRules)
{
    MakeModel("box.nif");
    CRenderer renderer;
    m_model->Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 0u); // nothing before the model
    RunLoads();
    m_model->Update(0.0f, 0.0f);
    struct Row
    {
        const char* name;
        bool transparent, custom, highlight;
        float targetAlpha;
        const NiAVObject* scene; // drawn through RenderScene, or null
        float forcedAlpha;       // queued on the forced-alpha list, or -1
    };
    NiAVObject* root = m_model->GetDynamicModelRootNode();
    NiAVObject* model = m_model->GetModel();
    const Row rows[] = {
        {"plain: the model alone", false, false, false, 1.0f, model, -1.0f},
        {"highlighted: the root", false, false, true, 1.0f, root, -1.0f},
        {"transparent: 0.3", true, false, false, 1.0f, nullptr, 0.3f},
        {"fading out: nothing", false, false, false, 0.0f, nullptr, -1.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_model->SetTransparent(row.transparent);
        m_model->OnMessage(nullptr, ENTM_SET_SELECTED, row.highlight ? 1 : 0, 0);
        m_model->SetTargetAlpha(row.targetAlpha);
        const uint32_t draws = renderer.GetSceneLists().sceneDraws;
        m_model->Render(&renderer);
        if (row.scene)
        {
            EXPECT_EQ(renderer.GetSceneLists().sceneDraws, draws + 1);
            EXPECT_EQ(renderer.GetSceneLists().lastScene, row.scene);
        }
        else
        {
            EXPECT_EQ(renderer.GetSceneLists().sceneDraws, draws);
        }
        if (row.forcedAlpha >= 0.0f)
        {
            ASSERT_EQ(renderer.GetSceneLists().forceAlpha.size(), 1u);
            EXPECT_FLOAT_EQ(renderer.GetSceneLists().forceAlpha[0].alpha, row.forcedAlpha);
        }
        else
        {
            EXPECT_TRUE(renderer.GetSceneLists().forceAlpha.empty());
        }
        renderer.RenderForceAlphaList();
    }
}

TEST_F(RigidModelTest, MissingModelAppliesAsEmpty)
{
    MakeModel("no-such-model.nif");
    RunLoads();
    m_model->Update(0.0f, 0.0f);
    EXPECT_TRUE(m_model->IsLoaded());
    EXPECT_EQ(m_model->GetModel(), nullptr);
    EXPECT_EQ(m_model->GetModelRoot(), nullptr);
    CRenderer renderer;
    m_model->Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().sceneDraws, 0u);
    float scale = 2.0f;
    m_model->OnMessage(nullptr, ENTM_SET_SCALE, reinterpret_cast<intptr_t>(&scale), 0);
    m_model->ApplyScaleFactor(2.0f);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(RigidModelTest, CancelWhilePendingMarksTheRequestAndIsReadyAtOnce)
{
    MakeModel("box.nif");
    EXPECT_TRUE(m_model->CancelPendingLoads());
    EXPECT_FALSE(m_model->HasPendingLoad());
    // The request still runs (without loading) and is deleted by the world.
    m_model.reset();
    RunLoads();
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 0u);
    EXPECT_EQ(CPartsModelResMgr::Get()->GetCount(), 0u);
}

TEST_F(RigidModelTest, BusySemaphoreHoldsRequestsAndDefersTheCancel)
{
    MakeModel("box.nif");
    ASSERT_EQ(WaitForSingleObject(World()->GetThreadLoadSemaphore(), 0), 0u);
    // A loader holds the semaphore: the hand-over waits, the request stays pending.
    World()->ProcessLoadQueues();
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 1u);
    ReleaseSemaphore(World()->GetThreadLoadSemaphore(), 1, nullptr);

    // Handed over but not yet reported, with the semaphore busy: ask again later.
    auto second = std::make_unique<CRigidModel>();
    NiTransform start;
    start.MakeIdentity();
    second->Init(start, "box.nif", "", 0, 0, false);
    ASSERT_EQ(WaitForSingleObject(World()->GetThreadLoadSemaphore(), 0), 0u);
    // While we hold the semaphore the hand-over is refused too, so hand over first.
    ReleaseSemaphore(World()->GetThreadLoadSemaphore(), 1, nullptr);
    World()->ProcessLoadQueues();
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 0u);
    if (WaitForSingleObject(World()->GetThreadLoadSemaphore(), 0) == 0)
    {
        // The loader cannot report while we hold it; the cancel must be asked again.
        if (second->HasPendingLoad())
        {
            EXPECT_FALSE(second->CancelPendingLoads());
        }
        ReleaseSemaphore(World()->GetThreadLoadSemaphore(), 1, nullptr);
    }
    RunLoads();
    EXPECT_TRUE(second->CancelPendingLoads());
}

TEST_F(RigidModelTest, DeletedWhileLoadingNeverReceivesTheModel)
{
    for (int i = 0; i < 20; ++i)
    {
        MakeModel("box.nif");
        World()->ProcessLoadQueues();
        // The destructor cancels under the semaphore, whatever the loader is doing.
        m_model.reset();
    }
    RunLoads();
    EXPECT_EQ(World()->GetPendingThreadLoadCount(), 0u);
}

// A lamp's light reaches the model where it stands; moved away, the model's lighting is chosen
// again and the lamp no longer lights it.
TEST_F(RigidModelTest, APointLightIsLetGoOnceTheModelMovesOutOfItsReach)
{
    MakeModel("box.nif");
    RunLoads();
    m_model->Update(0.016f, 0.0f);
    ASSERT_TRUE(m_model->IsLoaded());
    ExpectLampLetGoOnceMovedAway(*m_model, [this](float t) { m_model->Update(0.1f, t); });
    TakeReports();
}

TEST_F(RigidModelTest, WorldEndStopsTheLoaderAndDeletesRequests)
{
    MakeModel("box.nif");
    MakeModel("box.nif");
    World()->ProcessLoadQueues();
    m_model.reset();
    // Destroying the world with requests pending or in flight leaks and touches nothing freed.
    CGameWorld::Destroy();
    CGameWorld::Create();
}
} // namespace
