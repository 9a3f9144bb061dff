// Map loading: the area from the world information (or the map alone), the seamless world, the
// local player under its id and the collision manager set up on them; what a bad area index or
// a missing world-information file gives; the model pre-load wait and its time-out.
#include "../game/GameStateFixture.h"
#include "client/app/GameApp.h"
#include "client/objects/Pc.h"
#include "client/objects/Player.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/util/DataPath.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/HeadlessWorldFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace
{
std::mutex g_mapLogLock;
std::vector<std::string> g_mapLog;

void MapLogCapture(OsLogLevel, const char* text)
{
    std::lock_guard<std::mutex> guard(g_mapLogLock);
    g_mapLog.push_back(text);
}

// Loading frames without a renderer: each frame moves the test clock on and runs the test's
// per-frame step.
class CMapLoadingFrames : public CHeadlessWorldFrames
{
public:
    int frames = 0;
    bool beginFrame = true;
    std::function<void()> onFrame;
    void UpdateInput() override
    {
        ++frames;
        if (onFrame)
            onFrame();
    }
    void TickFrameClock(float& time, float& delta) override
    {
        time = 0.0f;
        delta = 0.0f;
    }
    bool BeginFrame() override { return beginFrame; }
};

class GameWorldMapTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        m_dir.Write("maps/world.xml",
                    "<World>\n"
                    "  <Area name=\"plains\" width=\"1\" height=\"1\"><Map name=\"p\" wedName=\"p.wed\" "
                    "tokName=\"\"/></Area>\n"
                    "  <Area name=\"cave\" width=\"1\" height=\"1\"><Map name=\"c\" wedName=\"c.wed\" "
                    "tokName=\"\"/></Area>\n"
                    "</World>\n");
        m_info->SetPlayerId(77);
        m_info->SetPlayerName("Ann");
        CGameWorld::Create();
        World()->SetFrameServices(&m_frames);
        g_mapLog.clear();
        OsSetLogCapture(&MapLogCapture);
    }
    void TearDown() override
    {
        OsSetLogCapture(nullptr);
        World()->SetFrameServices(nullptr);
        CGameWorld::Destroy();
        CDataPath::SetMapPath("");
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static bool Logged(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(g_mapLogLock);
        for (const std::string& line : g_mapLog)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // An assertion report by its expression or its text.
    bool Reported(const std::string& what) const
    {
        for (const SReport& r : m_reports)
            if (r.expression == what || r.text == what)
                return true;
        return false;
    }
    CGameWorld* World() { return CGameWorld::Get(); }
    CMapLoadingFrames m_frames;
    bool m_bEngineStarted = false;
};

TEST_F(GameWorldMapTest, TheAreaComesFromTheWorldInformationOrIsTheMapAlone)
{
    struct Case
    {
        const char* name;
        const char* worldInfo;
        int32_t areaIndex;
        const char* areaName; // "" for the empty area
        const char* wedName;
        const char* report; // nullptr: none
    };
    const Case cases[] = {
        {"the map alone", nullptr, 5, "area 88", "plain01", nullptr},
        {"first area", "world.xml", 0, "plains", "p.wed", nullptr},
        {"second area", "world.xml", 1, "cave", "c.wed", nullptr},
        {"index past the areas", "world.xml", 2, "", "", "area 2 is not in \"world.xml\" (2 areas)"},
        {"negative index", "world.xml", -1, "", "", "area -1 is not in"},
        {"world information missing", "absent.xml", 0, "", "", "world information \"absent.xml\" did not load"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_mapLog.clear();
        const NiPoint3 start(100.0f, 200.0f, 30.0f);
        World()->LoadMap("plain01", start, c.worldInfo, c.areaIndex);

        const CAreaInfo& area = World()->GetAreaInfo();
        EXPECT_EQ(area.GetName(), c.areaName);
        EXPECT_EQ(area.GetWedName(0), c.wedName);
        if (c.report)
            EXPECT_TRUE(Logged(c.report));
        else
            EXPECT_FALSE(Logged("empty area"));
        if (!c.worldInfo)
        {
            EXPECT_EQ(area.GetMapName(0), "map 0");
            EXPECT_EQ(World()->GetWorldInfo().GetNumAreas(), 1);
        }

        // Whatever the area, the player stands at the start; an area with maps streams and
        // collides, an empty one leaves the seamless world uninitialised (reported).
        const bool empty = *c.areaName == '\0';
        CSeamlessWorld3X3Division* seamless = World()->GetSeamlessWorld();
        ASSERT_NE(seamless, nullptr);
        EXPECT_EQ(seamless->IsInitialized(), !empty);
        if (!empty)
        {
            EXPECT_EQ(seamless->GetArea().GetName(), c.areaName);
        }
        ASSERT_NE(dynamic_cast<CPlayer*>(World()->GetPlayer()), nullptr);
        EXPECT_EQ(World()->FindGameObjectById(77), World()->GetPlayer());
        EXPECT_EQ(World()->GetCollisionManager()->IsInitialized(), !empty);
        EXPECT_FALSE(Reported("m_pSeamlessWorld && m_pPlayer"));
        EXPECT_FALSE(Reported("0==m_pSeamlessWorld"));
        // The player's body loads in the background: no collision volume yet is no fault.
        EXPECT_FALSE(Reported("CCollisionManager::SetCollider() -- Failure"));
    }
}

// The world description by name, and "world.area" when no name is given.
TEST_F(GameWorldMapTest, TheWorldInformationLoadsByNameOrFromTheDefaultFile)
{
    m_dir.Write("maps/world.area", "<World>\n"
                                   "  <Area name=\"default\" width=\"1\" height=\"1\"><Map name=\"d\" "
                                   "wedName=\"d.wed\" tokName=\"\"/></Area>\n"
                                   "</World>\n");
    World()->LoadWorldInfo("world.xml");
    ASSERT_TRUE(World()->GetWorldInfo().IsInitialized());
    EXPECT_EQ(World()->GetWorldInfo().GetNumAreas(), 2);
    for (const char* none : {static_cast<const char*>(nullptr), ""})
    {
        World()->LoadWorldInfo(none);
        ASSERT_TRUE(World()->GetWorldInfo().IsInitialized());
        ASSERT_EQ(World()->GetWorldInfo().GetNumAreas(), 1);
        EXPECT_EQ(World()->GetWorldInfo().GetArea(0)->GetName(), "default");
    }
}

TEST_F(GameWorldMapTest, WithoutAConnectionThePlayerStartsAtThePositionGivenFacingTheDiagonal)
{
    const NiPoint3 start(-40.0f, 60.0f, 5.0f);
    World()->LoadMap("plain01", start, nullptr, 0);

    CGameObject* player = World()->GetPlayer();
    ASSERT_NE(player, nullptr);
    const NiPoint3 position = player->GetPosition();
    EXPECT_FLOAT_EQ(position.x, start.x);
    EXPECT_FLOAT_EQ(position.y, start.y);
    const NiPoint3 direction = player->GetDirection();
    EXPECT_NEAR(direction.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(direction.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-5f);
    EXPECT_EQ(World()->GetLoaderReferencePoint(), start);
    EXPECT_EQ(World()->GetFrameCount(), 0u);
    // Loading frames were drawn on the way.
    EXPECT_GT(m_frames.frames, 0);
    // An empty world: no terrain under the player, the collision manager's default height.
    EXPECT_FLOAT_EQ(World()->GetCollisionManager()->GetDefaultHeight(), -999000000.0f);
    EXPECT_FLOAT_EQ(World()->GetCollisionManager()->GetTerrainHeight(start.x, start.y), -999000000.0f);
}

TEST_F(GameWorldMapTest, TheCameraFollowsThePlayerWhereItStands)
{
    // The application's game camera (the application frees it at shut-down, which does not run
    // here).
    CGameApp app;
    app.CreateCamera();
    const NiPoint3 start(-40.0f, 60.0f, 305.0f);
    World()->LoadMap("plain01", start, nullptr, 0);
    ASSERT_NE(World()->GetPlayer(), nullptr);
    World()->ProcessCamera(0.0f, false, false);
    // The target is above the player's place, not above the world's origin.
    const NiPoint3 target = app.GetCamera()->GetTarget();
    EXPECT_FLOAT_EQ(target.x, start.x);
    EXPECT_FLOAT_EQ(target.y, start.y);
    EXPECT_GT(target.z, start.z);
    EXPECT_LT(target.z, start.z + 40.0f);
    World()->Clear();
    delete app.GetCamera();
}

TEST_F(GameWorldMapTest, ClearLeavesNoCollisionWorldBehind)
{
    World()->LoadMap("plain01", NiPoint3(0.0f, 0.0f, 0.0f), nullptr, 0);
    ASSERT_TRUE(World()->GetCollisionManager()->IsInitialized());
    World()->Clear();
    // The seamless world's roots and terrain are gone: the manager must not keep them.
    EXPECT_FALSE(World()->GetCollisionManager()->IsInitialized());
    EXPECT_EQ(World()->GetPlayer(), nullptr);
    EXPECT_EQ(World()->GetSeamlessWorld(), nullptr);
    float distance = 0.0f;
    EXPECT_FALSE(World()->GetCollisionManager()->RayTest(NiPoint3(0, 0, 100), NiPoint3(0, 0, -1), distance, true));
    // A second load builds everything again.
    World()->LoadMap("plain01", NiPoint3(0.0f, 0.0f, 0.0f), nullptr, 0);
    EXPECT_TRUE(World()->GetCollisionManager()->IsInitialized());
    EXPECT_NE(World()->GetPlayer(), nullptr);
}

TEST_F(GameWorldMapTest, CollisionNeedsTheWorldAndThePlayer)
{
    World()->InitCollision();
    EXPECT_TRUE(Reported("m_pSeamlessWorld && m_pPlayer"));
    EXPECT_FALSE(World()->GetCollisionManager()->IsInitialized());
}

TEST_F(GameWorldMapTest, ThePreLoadWaitEndsWhenDoneOrAfterATimeOutWithoutProgress)
{
    struct Case
    {
        const char* name;
        bool doneAtStart;
        int movingFrames;    // frames that add 0.1 to the progress
        int doneAfterFrames; // 0: never
        bool expected;
    };
    // 10 ms of the clock per frame against a 50 ms time-out.
    const Case cases[] = {
        {"done before the wait", true, 0, 0, true},
        {"slow but moving: 20 frames", false, 20, 20, true},
        {"stuck", false, 0, 0, false},
        {"moves, then sticks", false, 10, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_mapLog.clear();
        CGameWorld::SPreLoadJob job;
        job.done.store(c.doneAtStart);
        int frame = 0;
        m_frames.onFrame = [&] {
            s_now += 10;
            ++frame;
            if (frame <= c.movingFrames)
                job.progress.store(job.progress.load() + 0.1f);
            if (frame == c.doneAfterFrames)
                job.done.store(true);
        };
        World()->SetLoadStallTimeout(50);
        EXPECT_EQ(World()->WaitForPreLoad(job), c.expected);
        EXPECT_EQ(Logged("no progress for 50 ms"), !c.expected);
        m_frames.onFrame = nullptr;
    }
}

TEST_F(GameWorldMapTest, ThePreLoadThreadEndsAtTenAndSaysItIsDone)
{
    const std::vector<std::vector<std::string>> lists = {{}, {"data\\models\\a.nif", "data\\models\\b.nif"}};
    for (const auto& names : lists)
    {
        SCOPED_TRACE(names.size());
        CGameWorld::SPreLoadJob job;
        job.names = names;
        CGameWorld::PreLoadModelsThread(job);
        EXPECT_FLOAT_EQ(job.progress.load(), 10.0f);
        EXPECT_TRUE(job.done.load());
    }
}
} // namespace

// The status and equipment windows draw a copy of the player of the player's look, at the
// origin and out of the world's lists; it is refreshed until its model has loaded, and a new
// map makes a new one.
TEST_F(GameWorldMapTest, ThePlayerComesWithAPreviewCopyOfItsLook)
{
    m_info->GetPlayerAppearance()->SetDefault();
    m_info->GetPlayerAppearance()->tribe = 1;
    World()->LoadMap("plain01", NiPoint3(-40.0f, 60.0f, 5.0f), nullptr, 0);
    CGameObject* preview = World()->GetPlayerPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_NE(preview, World()->GetPlayer());
    EXPECT_EQ(World()->GetGameObjectId(preview), 0u);
    auto* pc = dynamic_cast<CPc*>(preview);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->GetPcShape()->tribe, 1);
    EXPECT_FLOAT_EQ(preview->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(preview->GetPosition().y, 0.0f);
    bool refresh = false;
    for (const CGameWorld::SDelayedEvent& e : World()->GetDelayedEvents())
        refresh = refresh || e.kind == CGameWorld::DELAYED_PREVIEW_REFRESH;
    EXPECT_TRUE(refresh);
    World()->Clear();
    EXPECT_EQ(World()->GetPlayerPreview(), nullptr);
}
