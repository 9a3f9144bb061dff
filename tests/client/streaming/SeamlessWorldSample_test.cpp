// The seamless world over the sample world on the recording device, as the game frame uses it:
// the terrain passes draw the loaded divisions' terrain sectors, and the current division and
// its neighbours by border side are the loaded divisions of the block with their background
// parameters and global directional light (which the sky and the time of day read).
#include "../../engine/dx9/DX9TestRenderer.h"
#include "client/render/Camera.h"
#include "client/render/ModelResMgr.h"
#include "client/render/RenderLists.h"
#include "client/render/RenderOptions.h"
#include "client/render/Renderer.h"
#include "client/streaming/MapDivision.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/streaming/WorldInfo.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/terrain/Terrain.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/SampleWorldFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Gives every test a started engine, the sample files in a temporary folder, and a renderer with a
// camera. A test calls LoadSampleWorld to fill m_world, LookFrom to aim the camera, and Draw to
// run one pass inside a frame and learn how many objects it sent. Paths, layer switches, the
// assertion recorder and the model cache are shared by the whole process, so TearDown has to undo
// what SetUp did to them or later tests would see it.
class SeamlessWorldSampleTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // Remembers whether the engine was already running, so that TearDown shuts it down only
        // when this fixture started it.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        NiAnimationLibraryStartup();
        NiPortalLibraryStartup();
        DX9TestRenderer::SetUp();
        CTerrain::CreateIndexTables();
        ASSERT_TRUE(WriteSampleWorldFiles(m_dir));
        CZipManager::Create();
        // Kept for TearDown, which hands it back to SetModelPath. It has to be read before the
        // path is pointed at the temporary folder below.
        CDataPath::GetModelPath("", m_savedModels);
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        CDataPath::SetModelPath((m_dir.Path().string() + "/models/").c_str());
        // An existing cache is used as it is and left alone at the end. Only one created here is
        // destroyed in TearDown.
        m_createdCache = !CModelResMgr::Exists();
        if (m_createdCache)
            CModelResMgr::Create();
        // The lock has to exist before a world starts its loader threads, and TearDown deletes it
        // only after those threads have ended.
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        m_savedSwitches = CSeamlessWorld3X3Division::ms_layerSwitches;
        // Collects the text of every failed assertion for the tests to check at their end. The
        // recorder holds this fixture's address, so TearDown must replace it before the fixture
        // dies.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });

        m_renderer = std::make_unique<CRenderer>();
        SRendererDesc desc;
        desc.width = 320;
        desc.height = 240;
        ASSERT_TRUE(m_renderer->Create(desc)) << NiDX9Renderer::GetLastErrorString();
        m_camera = std::make_unique<CCamera>();
        m_camera->Init();
        m_camera->SetScreenSize(320.0f, 240.0f);
        m_camera->SetNearFar(3.0f, 2200.0f);
    }
    void TearDown() override
    {
        // The order matters: the world goes first, then both loaders are waited for, and only then
        // is the lock they may still use deleted. The camera and renderer follow once no world can
        // refer to them.
        m_world.reset();
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CFarTerrainMapThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        m_camera.reset();
        // Null when SetUp stopped early at a failed assertion, because gtest runs TearDown even
        // then.
        if (m_renderer)
            m_renderer->ClearRenderLists();
        m_renderer.reset();
        SetAssertionRecorder(AssertionRecorder());
        CSeamlessWorld3X3Division::ms_layerSwitches = m_savedSwitches;
        if (m_createdCache)
            CModelResMgr::Destroy();
        CDataPath::SetMapPath("");
        CDataPath::SetModelPath(m_savedModels.c_str());
        CZipManager::Destroy();
        CTerrain::DestroyIndexTables();
        DX9TestRenderer::TearDown();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // Area 0 of the sample world, loaded around the position.
    CSeamlessWorld3X3Division& LoadSampleWorld(const NiPoint3& position)
    {
        CWorldInfo info;
        info.Load("world.area");
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and this
        // method has to return a reference.
        EXPECT_TRUE(info.IsInitialized());
        m_world = std::make_unique<CSeamlessWorld3X3Division>();
        m_world->Init(*info.GetArea(0), position);
        SLoadInfo progress;
        // Polls until UpdateLoading returns false. The bound of 100000 polls, each with a sleep of
        // at least 1 ms, keeps a stuck load from hanging the run; the check for a total of 100
        // then fails instead.
        for (int i = 0; i < 100000 && m_world->UpdateLoading(progress); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(progress.total, 100.0f);
        // The terrains take their shaders a few sectors a frame.
        for (int frame = 0; frame < 8; ++frame)
            m_world->Update(position, m_camera.get(), 0.0f);
        return *m_world;
    }
    // The camera above the point looking along (1, 1) and down a little.
    void LookFrom(const NiPoint3& target)
    {
        m_camera->SetTarget(target);
        // The angles are in radians: -0.7853982 is -45 degrees and 0.35 is about 20 degrees.
        m_camera->SetYaw(-0.7853982f);
        m_camera->SetPitch(0.35f);
        m_camera->SetDistance(150.0f);
        m_camera->UpdateFrustum();
        m_camera->UpdateTransform();
    }
    // The objects sent for drawing by the operation inside a frame.
    int32_t Draw(void (CSeamlessWorld3X3Division::*operation)(CRenderer*, CCamera*))
    {
        EXPECT_TRUE(m_renderer->BeginFrame());
        EXPECT_TRUE(m_renderer->BeginCamera(m_camera.get(), 7));
        // The render count is a running total, so the pass is measured as the difference between
        // two readings taken inside the same camera.
        const int32_t before = CRenderer::GetRenderCount();
        (m_world.get()->*operation)(m_renderer.get(), m_camera.get());
        // Flushed before the second reading, so that geometry held back for alpha sorting counts
        // as drawn too.
        m_renderer->FlushAlphaSortedGeometry();
        const int32_t drawn = CRenderer::GetRenderCount() - before;
        m_renderer->EndCamera();
        m_renderer->EndFrame();
        m_renderer->DisplayFrame();
        return drawn;
    }

    bool m_engineStarted = false;
    TempDir m_dir;
    std::string m_savedModels;
    bool m_createdCache = false;
    CSeamlessWorld3X3Division::SLayerSwitches m_savedSwitches;
    std::vector<std::string> m_reports;
    std::unique_ptr<CRenderer> m_renderer;
    std::unique_ptr<CCamera> m_camera;
    std::unique_ptr<CSeamlessWorld3X3Division> m_world;
};
} // namespace

TEST_F(SeamlessWorldSampleTest, TheTerrainPassesDrawTheLoadedDivisionsTerrain)
{
    // In the 6 x 6 grid that starts at -7680, the origin lies in column 3 and row 3, as (0 + 7680)
    // / 2560 = 3. That division has neighbours on all sides, so the block is full.
    CSeamlessWorld3X3Division& world = LoadSampleWorld(NiPoint3(0.0f, 0.0f, 300.0f));
    for (int32_t slot = 0; slot < CSeamlessWorld3X3Division::SLOTS; ++slot)
    {
        CSectionMapDivision* division = world.GetMap(slot);
        ASSERT_TRUE(!division || division->GetTerrain().IsInitialized()) << slot;
    }
    LookFrom(NiPoint3(0.0f, 0.0f, 320.0f));
    const int32_t drawn = Draw(&CSeamlessWorld3X3Division::RenderTerrain);
    EXPECT_GT(drawn, 8) << "the sectors in view of nine divisions of 16 sectors each";
    EXPECT_LT(drawn, 9 * 16) << "the frustum keeps the sectors behind the camera out";
    // The horizon pass draws nothing: it sorts the same terrains' sectors into the renderer's
    // horizon-culled list, which the main pass draws.
    const bool saved[3] = {CRenderer::ms_horizonCulling, CRenderer::ms_horizonAngle, CRenderer::ms_outdoors};
    // These flags are static and TearDown does not restore them; the end of this test does. Until
    // then only EXPECT checks are used, since a failing ASSERT would return with the flags still
    // set.
    CRenderer::ms_horizonCulling = CRenderer::ms_horizonAngle = CRenderer::ms_outdoors = true;
    // Adds up the lists of all the map's entries, because the sectors are grouped by key and the
    // number of keys alone would say nothing about them.
    const auto sectors = [this]() {
        size_t count = 0;
        for (const auto& entry : m_renderer->GetSceneLists().horizonCulledTerrainSectorMap)
            count += entry.second.size();
        return count;
    };
    m_renderer->BeginHorizonCulling(m_camera.get());
    EXPECT_EQ(Draw(&CSeamlessWorld3X3Division::CollectTerrainForHorizon), 0);
    EXPECT_GT(sectors(), 0u);
    EXPECT_LE(sectors(), static_cast<size_t>(drawn)) << "at most the sectors in view";
    // Starts a fresh round of culling. The count of 0 expected below relies on the sectors
    // gathered above being gone by then.
    m_renderer->BeginHorizonCulling(m_camera.get());
    // Hidden terrain: both passes draw and gather nothing.
    CSeamlessWorld3X3Division::ms_layerSwitches.terrainHidden = true;
    EXPECT_EQ(Draw(&CSeamlessWorld3X3Division::RenderTerrain), 0);
    EXPECT_EQ(Draw(&CSeamlessWorld3X3Division::CollectTerrainForHorizon), 0);
    EXPECT_EQ(sectors(), 0u);
    CRenderer::ms_horizonCulling = saved[0];
    CRenderer::ms_horizonAngle = saved[1];
    CRenderer::ms_outdoors = saved[2];
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
}

TEST_F(SeamlessWorldSampleTest, TheCurrentDivisionAndItsBorderNeighboursAreTheLoadedDivisions)
{
    // A world that was never initialised answers both questions with null, so callers may ask
    // before an area is set.
    CSeamlessWorld3X3Division idle;
    EXPECT_EQ(idle.GetCurrentDivision(), nullptr) << "before Init";
    EXPECT_EQ(idle.GetNeighbourDivision(1), nullptr);

    // (0, 0) is the corner of four divisions of the 6 x 6 grid: the one north-east of it holds it.
    CSeamlessWorld3X3Division& world = LoadSampleWorld(NiPoint3(10.0f, 10.0f, 300.0f));
    CMapDivision* current = world.GetCurrentDivision();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, static_cast<CMapDivision*>(world.GetCurrentMap()));
    // Traced for x = 10: (10 + 7680) / 2560 is just over 3, so column 3, whose centre is -7680 + 3
    // * 2560 + 1280 = 1280. The same holds for y.
    const NiPoint3 centre = world.GetCurrentMap()->GetCenter();
    EXPECT_EQ(centre, NiPoint3(1280.0f, 1280.0f, 0.0f));
    ASSERT_NE(current->GetGlobalDirLight(), nullptr) << "the sky and the lens flare need the sun's light";
    // Compares pointers: the division must hand out the very light kept in its global light list,
    // not another one with equal values.
    EXPECT_EQ(current->GetGlobalDirLight(),
              world.GetCurrentMap()->GetGlobalLights()[CSectionMapDivision::GL_DIRECTIONAL].m_spLight);
    ASSERT_NE(current->GetLightRecord(), nullptr);
    EXPECT_TRUE(current->GetLightRecord()->m_bFog) << "the sample map's background parameters";
    struct SSide
    {
        int32_t side;
        float dx, dy;
    };
    // 1 west, 2 east, 3 north (larger y), 4 south.
    const SSide sides[] = {{1, -2560.0f, 0.0f}, {2, 2560.0f, 0.0f}, {3, 0.0f, 2560.0f}, {4, 0.0f, -2560.0f}};
    // Neighbouring centres lie one division width apart, so side 1 of the centre at 1280 must be
    // the division centred at x = 1280 - 2560 = -1280.
    for (const SSide& s : sides)
    {
        SCOPED_TRACE(s.side);
        auto* neighbour = static_cast<CSectionMapDivision*>(world.GetNeighbourDivision(s.side));
        ASSERT_NE(neighbour, nullptr);
        EXPECT_EQ(neighbour->GetCenter(), NiPoint3(centre.x + s.dx, centre.y + s.dy, 0.0f));
    }
    // Values outside 1 to 4 have to give null, zero and negative ones included.
    for (int32_t side : {0, 5, 9, -1})
        EXPECT_EQ(world.GetNeighbourDivision(side), nullptr) << side;
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();

    // A map whose description is missing finishes loading without lights: it is no map for the
    // worlds' sky and time of day, and asking reports nothing.
    m_world.reset();
    CAreaInfo missing;
    missing.InitSingle("one", "missing.xml", "", "");
    m_world = std::make_unique<CSeamlessWorld3X3Division>();
    // A single section map is a grid of 2 x 2 divisions starting at -2560, so (10, 10) falls into
    // column 1 and row 1, which is division 3.
    m_world->Init(missing, NiPoint3(10.0f, 10.0f, 0.0f));
    SLoadInfo progress;
    for (int i = 0; i < 100000 && m_world->UpdateLoading(progress); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // GetCurrentMap gives any division that has finished loading, even one that found no
    // description. GetCurrentDivision is stricter and gives null for it, which is the difference
    // checked here.
    ASSERT_NE(m_world->GetCurrentMap(), nullptr);
    EXPECT_EQ(m_world->GetCurrentDivision(), nullptr);
    EXPECT_EQ(m_world->GetNeighbourDivision(2), nullptr);
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
}
