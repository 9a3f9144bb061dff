// The seamless world's scene layers on the recording null device: every layer operation draws
// its layer of each loaded division with the preset's far distance (game and login presets) and
// gives the camera the preset's planes back; the clip plane is on only around grass; the list
// form draws all divisions in one list; switched-off layers draw nothing; the terrain wireframe
// draws the wires, and under them the solid ground every second time it is switched on.
#include "../../engine/dx9/DX9TestRenderer.h"
#include "client/render/Camera.h"
#include "client/render/CullProcess.h"
#include "client/render/RenderLists.h"
#include "client/render/Renderer.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SectionMapFiles.h"
#include "datagen/TerrainFiles.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef CSeamlessWorld3X3Division SWL;
typedef CSectionMapDivision SWLDivision;
// All layer operations share this signature, so tables can hold them as member pointers and Draw
// can call any of them on the loaded world.
typedef void (SWL::*LayerOperation)(CRenderer*, CCamera*);

// What was drawn: the shape's name, the camera's far plane, the clip-plane switch, the
// horizon process's raised plane (its offset, 0 when lowered) and, for a shape under a
// terrain, whether that terrain was in wire mode then.
struct SLayerDraw
{
    std::string name;
    float farPlane;
    uint32_t clip;
    float raisedPlane = 0.0f;
    bool wire = false;
    // Floats are compared exactly, so an expected entry has to use the very values the pass sets,
    // such as 1300.0f. The tests compare whole vectors of entries, which makes the draw order part
    // of the check as well.
    bool operator==(const SLayerDraw& o) const
    {
        return name == o.name && farPlane == o.farPlane && clip == o.clip && raisedPlane == o.raisedPlane &&
               wire == o.wire;
    }
};
// gtest prints mismatching entries through this operator. It finds it by argument-dependent
// lookup, so the operator has to stay in the same namespace as SLayerDraw. An entry reads, for
// example, "far/above@4120 plane -200".
std::ostream& operator<<(std::ostream& out, const SLayerDraw& d)
{
    return out << d.name << "@" << d.farPlane << (d.clip ? " clipped" : "") << " plane " << d.raisedPlane
               << (d.wire ? " wire" : "");
}

// The two pointers are borrowed from the fixture: SetUp fills them once the camera and renderer
// exist, and TearDown clears them before it destroys either.
struct SLayerDrawLog
{
    std::vector<SLayerDraw> draws;
    CCamera* camera = nullptr;
    CRenderer* renderer = nullptr;
};
// The engine calls RenderImmediate with nothing but a renderer, so the shapes reach the log and
// the fixture's camera through this one shared object.
SLayerDrawLog& LayerDrawLog()
{
    static SLayerDrawLog log;
    return log;
}

// A quad that logs its name, the camera's far plane and the clip switch when drawn.
class LayerShape : public NiTriShape
{
public:
    using NiTriShape::NiTriShape;
    // The base version is not called, so no geometry of the quad goes to the device. The state is
    // read at the moment of the draw, while the layer operation still has its own planes and clip
    // switch set; after the operation they would already be restored.
    void RenderImmediate(NiRenderer*) override
    {
        SLayerDrawLog& log = LayerDrawLog();
        uint32_t clip = 0;
        if (log.renderer)
            log.renderer->GetClipPlaneEnable(clip);
        // The offset counts only while the plane is raised. A lowered plane is logged as 0
        // whatever offset the process still holds, which matches the default in SLayerDraw.
        const float raised =
            CHorizonCullingProcess::IsPlaneRaised() ? CHorizonCullingProcess::GetRaisedPlaneOffset() : 0.0f;
        // A far plane of -1 marks a draw made with no camera in the log. The name becomes a
        // std::string, which cannot be built from a null pointer, so a shape needs its name before
        // it is drawn.
        log.draws.push_back(
            {static_cast<const char*>(GetName()), log.camera ? log.camera->GetFar() : -1.0f, clip, raised});
    }
};

NiTriShapeData* MakeLayerShapeData()
{
    // Four corners in the y = 0 plane, two units wide and two high, with two triangles sharing the
    // edge 1-2. No normals, colours or texture coordinates are given, as the draw is only logged.
    return new NiTriShapeData(4, EngineArray<NiPoint3>({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}), nullptr,
                              nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
}

NiTriShapePtr MakeLayerShape(const std::string& name)
{
    NiTriShapePtr shape = new LayerShape(MakeLayerShapeData());
    shape->SetName(name.c_str());
    return shape;
}

// A layer shape under a division's terrain: it also notes the terrain's wire mode.
class TerrainLayerShape : public LayerShape
{
public:
    // The terrain is borrowed, not owned. It has to outlive the draws of this shape, which the
    // wireframe test ensures by hanging the shape under that same terrain's root.
    TerrainLayerShape(NiTriShapeData* data, const CClientTerrainDivision2* terrain)
        : LayerShape(data), m_pTerrain(terrain)
    {}
    void RenderImmediate(NiRenderer* renderer) override
    {
        // The base call comes first because it appends the entry; back() on the next line is then
        // this shape's own draw. Swapped, the wire flag would land on the previous draw, or on an
        // empty vector for the first one.
        LayerShape::RenderImmediate(renderer);
        LayerDrawLog().draws.back().wire = m_pTerrain->IsWire();
    }

private:
    const CClientTerrainDivision2* m_pTerrain;
};

class SeamlessWorldLayersTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // Remembers whether the engine was already running, so that TearDown shuts it down only if
        // this fixture started it.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            // The library startups register their static data managers, and NiStartUpEngine then
            // initialises what is registered, so they have to come first.
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        DX9TestRenderer::SetUp();
        // Failed assertions are collected here as expression text, and the tests compare the list
        // at their end. The lambda captures this fixture, so TearDown has to replace it before the
        // fixture is destroyed.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
        // The lock has to exist before a test creates a world and starts loading. TearDown deletes
        // it only after the loader threads have ended.
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        // These settings are shared by the whole process and the tests change them. They are saved
        // here and written back in TearDown, so that one test's preset or switches do not reach
        // the next.
        m_savedDistances = g_worldPassDistances;
        m_savedSwitches = SWL::ms_layerSwitches;
        m_savedBatch = SWL::bBgModelBatchRender;
        m_savedSerialize = g_serializeMapLoad.load();
        g_serializeMapLoad = false;

        m_renderer = std::make_unique<CRenderer>();
        SRendererDesc desc;
        desc.width = 800;
        desc.height = 600;
        // On failure SetUp returns here, yet gtest still runs TearDown. TearDown therefore has to
        // cope with a missing camera and with a horizon flag that was not saved yet, which is why
        // that member has an initial value.
        ASSERT_TRUE(m_renderer->Create(desc)) << NiDX9Renderer::GetLastErrorString();
        m_camera = std::make_unique<CCamera>();
        m_camera->Init();
        m_camera->SetScreenSize(800.0f, 600.0f);
        m_camera->SetNearFar(3.0f, 2200.0f);
        // The test shapes are placed at this same point, 100 units from the eye. With pitch 0 the
        // eye stays at the target's height of 10, and the far-terrain test works out its plane
        // height from that.
        m_camera->SetTarget(NiPoint3(0, 100, 10));
        m_camera->SetYaw(0.0f);
        m_camera->SetPitch(0.0f);
        m_camera->SetDistance(100.0f);
        m_camera->UpdateFrustum();
        m_camera->UpdateTransform();
        // The level camera keeps horizon culling on, as the game camera's frame decides it.
        m_savedHorizonAngle = CRenderer::ms_horizonAngle;
        UpdateHorizonCullingAngle(m_camera->GetNiCamera());
        LayerDrawLog() = SLayerDrawLog{{}, m_camera.get(), m_renderer.get()};
    }
    void TearDown() override
    {
        // The order matters: the world goes first so that its divisions stop loading, then both
        // loaders' threads are waited for, and only then is the lock they may use deleted.
        m_world.reset();
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CFarTerrainMapThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        // Drops the log's camera and renderer pointers before the objects behind them are
        // destroyed below.
        LayerDrawLog() = SLayerDrawLog();
        g_worldPassDistances = m_savedDistances;
        SWL::ms_layerSwitches = m_savedSwitches;
        SWL::bBgModelBatchRender = m_savedBatch;
        g_serializeMapLoad = m_savedSerialize;
        CRenderer::ms_horizonAngle = m_savedHorizonAngle;
        m_camera.reset();
        if (m_renderer)
            m_renderer->ClearRenderLists();
        m_renderer.reset();
        // An empty recorder replaces the lambda that captured this fixture.
        SetAssertionRecorder(AssertionRecorder());
        DX9TestRenderer::TearDown();
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // The preset distances: the game's, or the login's (every distance at the far plane).
    bool m_savedHorizonAngle = true;
    // Writes the shared distances, which TearDown restores. The game preset rises from 300 for the
    // nearest layer to 2200 for the farthest, while login sets them all to 3000. The far-terrain
    // pair is left alone, so a test that needs other values sets them after this call.
    static void Preset(bool login)
    {
        SWorldPassDistances& d = g_worldPassDistances;
        const float farPlane = login ? 3000.0f : 2200.0f;
        d.nearPlane = 3.0f;
        d.farPlane = farPlane;
        d.nearest = login ? farPlane : 300.0f;
        d.grass = login ? farPlane : 400.0f;
        d.nearPass = login ? farPlane : 600.0f;
        d.middle = login ? farPlane : 1300.0f;
        d.farPass = login ? farPlane : 1600.0f;
        d.farthest = farPlane;
    }
    // A 1 x 1 area of four divisions, loaded; each division's every layer holds one shape named
    // "<layer>/<slot>" in front of the camera.
    SWL& MakeLoadedWorld()
    {
        m_world = std::make_unique<SWL>();
        CAreaInfo area;
        area.InitSingle("one", "map", "", "");
        m_world->Init(area, NiPoint3(-100.0f, -100.0f, 0.0f));
        SLoadInfo info;
        // UpdateLoading returns true while there is still work to do. The bound of 5000 rounds
        // ends a load that never completes, and the check on info.total then fails instead of the
        // test hanging.
        for (int i = 0; i < 5000 && m_world->UpdateLoading(info); ++i)
        {}
        EXPECT_EQ(info.total, 100.0f);
        for (int32_t slot = 0; slot < SWL::SLOTS; ++slot)
        {
            // With this start position only some of the slots hold a division; the others return
            // null and are skipped. The tests expect slots 0, 2, 4 and 8.
            SWLDivision* division = m_world->GetMap(slot);
            if (!division)
                continue;
            for (int32_t layer = 0; layer < SWLDivision::LAYER_COUNT; ++layer)
            {
                NiNode* node = division->GetLayer(layer);
                if (!node)
                    continue;
                NiTriShapePtr shape = MakeLayerShape(std::to_string(layer) + "/" + std::to_string(slot));
                node->AttachChild(shape);
                // The node's world position has to be current before it is read on the next line.
                node->Update(0.0f);
                // Subtracting the node's position puts each shape at the same world point,
                // whatever its division's offset. Under a node at (-100, 0, 0) the local position
                // becomes (100, 100, 10), which is (0, 100, 10) in the world.
                shape->SetTranslate(NiPoint3(0, 100, 10) - node->GetWorldTranslate());
                // A second update carries the new local position into the shape's world transform
                // and bound, which culling uses.
                shape->Update(0.0f);
            }
        }
        return *m_world;
    }
    // Runs the operation inside a frame; the draws it made.
    std::vector<SLayerDraw> Draw(LayerOperation operation)
    {
        // Clearing first means the result holds the draws of this one operation. It is returned as
        // a copy, so a later call does not disturb it.
        LayerDrawLog().draws.clear();
        EXPECT_TRUE(m_renderer->BeginFrame());
        EXPECT_TRUE(m_renderer->BeginCamera(m_camera.get(), 7));
        (m_world.get()->*operation)(m_renderer.get(), m_camera.get());
        // Alpha-sorted shapes are held back until this flush. It has to come before EndCamera, or
        // their draws would be absent from the log.
        m_renderer->FlushAlphaSortedGeometry();
        m_renderer->EndCamera();
        m_renderer->EndFrame();
        m_renderer->DisplayFrame();
        return LayerDrawLog().draws;
    }

    bool m_engineStarted = false;
    std::unique_ptr<CRenderer> m_renderer;
    std::unique_ptr<CCamera> m_camera;
    std::unique_ptr<SWL> m_world;
    std::vector<std::string> m_reports;
    SWorldPassDistances m_savedDistances;
    SWL::SLayerSwitches m_savedSwitches;
    bool m_savedBatch = false;
    bool m_savedSerialize = true;
};

// The far planes are written out as numbers rather than read from g_worldPassDistances, so an
// operation that picks the wrong distance shows up: RenderWaterFar must give 1600 in the game
// preset, not the 2200 of RenderWater. The portal room's 800 is the same in both presets.
struct SLayerCase
{
    const char* name;
    LayerOperation operation;
    int32_t layer;
    float gameFar, loginFar;
};
// The layer operations, their division layer and far plane under the game and login presets.
const SLayerCase g_layerCases[] = {
    {"RenderInPortalRoom", &SWL::RenderInPortalRoom, SWLDivision::LAYER_IN_PORTAL_ROOM, 800.0f, 800.0f},
    {"RenderNearest", &SWL::RenderNearest, SWLDivision::LAYER_NEAREST, 300.0f, 3000.0f},
    {"RenderGrass", &SWL::RenderGrass, SWLDivision::LAYER_GRASS, 400.0f, 3000.0f},
    {"RenderNear", &SWL::RenderNear, SWLDivision::LAYER_NEAR, 600.0f, 3000.0f},
    {"RenderMiddle", &SWL::RenderMiddle, SWLDivision::LAYER_MIDDLE, 1300.0f, 3000.0f},
    {"RenderFar", &SWL::RenderFar, SWLDivision::LAYER_FAR, 1600.0f, 3000.0f},
    {"RenderFarthest", &SWL::RenderFarthest, SWLDivision::LAYER_FARTHEST, 2200.0f, 3000.0f},
    {"RenderWater", &SWL::RenderWater, SWLDivision::LAYER_WATER, 2200.0f, 3000.0f},
    {"RenderWaterFar", &SWL::RenderWaterFar, SWLDivision::LAYER_WATER_FAR, 1600.0f, 3000.0f},
    {"RenderWaterMiddle", &SWL::RenderWaterMiddle, SWLDivision::LAYER_WATER_MIDDLE, 1300.0f, 3000.0f},
    {"RenderWaterNear", &SWL::RenderWaterNear, SWLDivision::LAYER_WATER_NEAR, 600.0f, 3000.0f},
    {"RenderEffectFarthest", &SWL::RenderEffectFarthest, SWLDivision::LAYER_EFFECT_FARTHEST, 2200.0f, 3000.0f},
    {"RenderEffectFar", &SWL::RenderEffectFar, SWLDivision::LAYER_EFFECT_FAR, 1600.0f, 3000.0f},
    {"RenderEffectMiddle", &SWL::RenderEffectMiddle, SWLDivision::LAYER_EFFECT_MIDDLE, 1300.0f, 3000.0f},
    {"RenderEffectNear", &SWL::RenderEffectNear, SWLDivision::LAYER_EFFECT_NEAR, 600.0f, 3000.0f},
};
} // namespace

// Runs the 15 cases under both presets, with and without the list form, so 60 draws in all. Both
// forms have to give the same draws in the same order; only the count of scene draws differs.
TEST_F(SeamlessWorldLayersTest, EachLayerDrawsAtItsFarPlaneAndThePresetPlanesComeBack)
{
    MakeLoadedWorld();
    for (bool login : {false, true})
    {
        Preset(login);
        const float presetFar = login ? 3000.0f : 2200.0f;
        for (bool batch : {false, true})
        {
            SWL::bBgModelBatchRender = batch;
            for (const SLayerCase& c : g_layerCases)
            {
                SCOPED_TRACE(std::string(c.name) + (login ? ", login" : ", game") + (batch ? ", list" : ""));
                // Each case starts from the preset's planes, so whatever an earlier operation left
                // on the camera cannot affect this one.
                m_camera->SetNearFar(3.0f, presetFar);
                // The counter keeps growing from case to case, so the check below uses the
                // difference across this one draw.
                const uint32_t sceneDraws = m_renderer->GetSceneLists().sceneDraws;
                const float far = login ? c.loginFar : c.gameFar;
                const uint32_t clip = c.layer == SWLDivision::LAYER_GRASS ? 1u : 0u;
                // The four divisions in slot order: centre, right, bottom, right bottom.
                std::vector<SLayerDraw> expected;
                // The raised plane and wire flag stay at their defaults of 0 and false, so the
                // comparison also proves that no horizon plane was raised during these layers.
                for (int32_t slot : {0, 2, 4, 8})
                    expected.push_back({std::to_string(c.layer) + "/" + std::to_string(slot), far, clip});
                EXPECT_EQ(Draw(c.operation), expected);
                // One scene draw per division, or one list for all of them.
                EXPECT_EQ(m_renderer->GetSceneLists().sceneDraws - sceneDraws, batch ? 0u : 4u);
                EXPECT_EQ(m_camera->GetNear(), 3.0f);
                EXPECT_EQ(m_camera->GetFar(), presetFar);
                // Starts at 1 so that the check passes only if the renderer really writes a 0.
                uint32_t clipAfter = 1;
                m_renderer->GetClipPlaneEnable(clipAfter);
                EXPECT_EQ(clipAfter, 0u);
            }
        }
    }
    EXPECT_TRUE(m_reports.empty());
}

// Each case turns one switch off and expects silence, then turns it on again and expects four
// draws. The second half proves that the silence came from the switch and not from an empty scene.
TEST_F(SeamlessWorldLayersTest, SwitchedOffLayersDrawNothing)
{
    MakeLoadedWorld();
    Preset(false);
    struct Case
    {
        const char* name;
        // A pointer to a data member lets one loop flip a different switch for each case.
        bool SWL::SLayerSwitches::*flag;
        std::vector<LayerOperation> silenced;
    };
    // An operation can depend on more than one switch: RenderWaterFar is listed under both far and
    // water, and either one alone silences it.
    const std::vector<Case> cases = {
        {"far", &SWL::SLayerSwitches::farLayer, {&SWL::RenderFar, &SWL::RenderWaterFar, &SWL::RenderEffectFar}},
        {"water",
         &SWL::SLayerSwitches::water,
         {&SWL::RenderWater, &SWL::RenderWaterFar, &SWL::RenderWaterMiddle, &SWL::RenderWaterNear}},
        {"grass", &SWL::SLayerSwitches::grass, {&SWL::RenderGrass}},
        {"farthest", &SWL::SLayerSwitches::farthest, {&SWL::RenderFarthest, &SWL::RenderEffectFarthest}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starting again from the defaults leaves the case's own flag as the only one changed.
        SWL::ms_layerSwitches = SWL::SLayerSwitches();
        SWL::ms_layerSwitches.*c.flag = false;
        for (LayerOperation operation : c.silenced)
            EXPECT_TRUE(Draw(operation).empty());
        SWL::ms_layerSwitches.*c.flag = true;
        for (LayerOperation operation : c.silenced)
            EXPECT_EQ(Draw(operation).size(), 4u);
    }
    SWL::ms_layerSwitches = SWL::SLayerSwitches();
    SWL::ms_layerSwitches.farLayer = false;
    EXPECT_TRUE(Draw(&SWL::CollectFarForHorizon).empty());
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(SeamlessWorldLayersTest, NothingLoadedDrawsNothingAndStillRestoresThePlanes)
{
    Preset(false);
    m_world = std::make_unique<SWL>();
    // Holds each division's load until it is asked to quit, so none can finish while the cases
    // run. The observer has to be set before Init, which starts the loading.
    CSectionMapDivision::SetLoadObserver([](CSectionMapDivision* division) {
        while (!division->IsQuitRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    CAreaInfo area;
    area.InitSingle("one", "map", "", "");
    m_world->Init(area, NiPoint3(0, 0, 0));
    for (const SLayerCase& c : g_layerCases)
    {
        SCOPED_TRACE(c.name);
        // These planes differ from the preset's on purpose. Finding 3 and 2200 afterwards shows
        // that the operation sets the preset's planes, rather than putting back the 1 and 50 it
        // found.
        m_camera->SetNearFar(1.0f, 50.0f);
        EXPECT_TRUE(Draw(c.operation).empty());
        EXPECT_EQ(m_camera->GetNear(), 3.0f);
        EXPECT_EQ(m_camera->GetFar(), 2200.0f);
    }
    // Destroying the world is what makes the waiting observers return, so the observer is removed
    // only afterwards.
    m_world.reset();
    CSectionMapDivision::SetLoadObserver(nullptr);
    // An uninitialised world reports each call.
    SWL idle;
    idle.RenderNear(m_renderer.get(), m_camera.get());
    // The list must hold exactly this one entry, so it also proves that none of the operations
    // above reported anything on the world that was still loading.
    EXPECT_EQ(m_reports, std::vector<std::string>{"m_bInitialized"});
}

TEST_F(SeamlessWorldLayersTest, TheFarTerrainPassesRaiseTheHorizonPlaneBelowTheEye)
{
    // One section map with a far terrain: its files beside the description.
    TempDir dir;
    CZipManager::Create();
    CDataPath::SetMapPath((dir.Path().string() + "/maps/").c_str());
    struct SFarTerrainFolders
    {
        // A destructor does this clean-up so that it also happens when a failed ASSERT leaves the
        // test early. The object is declared after dir, so it is destroyed before the temporary
        // folder is.
        ~SFarTerrainFolders()
        {
            CDataPath::SetMapPath("");
            CZipManager::Destroy();
        }
    } folders;
    dir.Write("maps/far.xml", "<SectionMap revision=\"8\"/>");
    dir.Write("maps/far.trn", "present");
    const std::vector<uint8_t> ftrn = datagen::FtrnBytes(datagen::SFtrnContent());
    dir.Write("maps/far.ftrn", std::string(ftrn.begin(), ftrn.end()));
    Preset(false);
    // Near enough for shapes in front of the camera (the preset keeps its far pair otherwise).
    g_worldPassDistances.farTerrainNear = 3.0f;
    // This far plane is the one the expected draw carries, 4120 instead of the preset's 2200.
    g_worldPassDistances.farTerrainFar = 4120.0f;
    m_world = std::make_unique<SWL>();
    CAreaInfo area;
    area.InitSingle("one", "map", "far.xml", "");
    m_world->Init(area, NiPoint3(-100.0f, -100.0f, 0.0f));
    SLoadInfo info;
    for (int i = 0; i < 5000 && m_world->UpdateLoading(info); ++i)
    {}
    // The far-terrain block's centre slot (its slots go row by row).
    CFarTerrainMap* farMap = m_world->GetFarTerrainMap(4);
    ASSERT_NE(farMap, nullptr);
    // The far terrain is waited for separately from the divisions, polling for about five seconds
    // at least before giving up.
    for (int i = 0; i < 5000 && !farMap->IsLoadFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    NiNode* root = farMap->GetFarTerrain().GetRootNode();
    ASSERT_NE(root, nullptr);
    // Takes the terrain's own grid out of the pass, so it is not drawn along with the placed
    // shapes.
    farMap->GetFarTerrain().GetGrid()->SetAppCulled(true);
    // The eye is at height 10: the plane lies at -190. One shape above it, one below.
    const struct
    {
        const char* name;
        float z;
    } shapes[] = {{"far/above", -150.0f}, {"far/below", -250.0f}};
    // The quads reach one unit up and down, so they span -151 to -149 and -251 to -249. Neither
    // touches the plane at -190, which keeps the culling result clear-cut.
    for (const auto& placed : shapes)
    {
        NiTriShapePtr shape = MakeLayerShape(placed.name);
        root->AttachChild(shape);
        root->Update(0.0f);
        shape->SetTranslate(NiPoint3(0, 100, placed.z) - root->GetWorldTranslate());
        shape->Update(0.0f);
    }
    // The draw pass draws what lies above the plane; the horizon collect only sorts into the
    // horizon lists (drawn by the horizon pass), so it draws nothing itself.
    const std::vector<SLayerDraw> expected = {{"far/above", 4120.0f, 0u, -200.0f}};
    for (LayerOperation operation : {&SWL::RenderFarTerrain, &SWL::CollectFarTerrainForHorizon})
    {
        EXPECT_EQ(Draw(operation), operation == &SWL::RenderFarTerrain ? expected : std::vector<SLayerDraw>{});
        // The raised state is static and shared by all passes, so leaving it raised would cull
        // shapes in whatever is drawn next.
        EXPECT_FALSE(CHorizonCullingProcess::IsPlaneRaised()) << "lowered after the pass";
        EXPECT_EQ(m_camera->GetNear(), 3.0f);
        EXPECT_EQ(m_camera->GetFar(), 2200.0f);
    }
    // The far-terrain switch off: both return at once.
    SWL::ms_layerSwitches.farTerrain = false;
    EXPECT_TRUE(Draw(&SWL::RenderFarTerrain).empty());
    EXPECT_TRUE(Draw(&SWL::CollectFarTerrainForHorizon).empty());
    // The world has to go while the map path and zip manager still exist; the folders object
    // removes both at the end of the test.
    m_world.reset();
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
}

TEST_F(SeamlessWorldLayersTest, TheTerrainWireframeDrawsWiresAndTheSolidGroundEverySecondSwitch)
{
    // One section map with a flat terrain and a far terrain beside its description.
    TempDir dir;
    CZipManager::Create();
    CDataPath::SetMapPath((dir.Path().string() + "/maps/").c_str());
    struct SWireFolders
    {
        ~SWireFolders()
        {
            CDataPath::SetMapPath("");
            CZipManager::Destroy();
        }
    } folders;
    datagen::STrnContent flat;
    flat.shift = 4;
    // Every height sample is 5, which gives level ground. The far terrain below is built from the
    // same content, so both files describe the same surface.
    datagen::TrnDeriveFromHeights(
        flat, [](int, int, void*) { return 5.0f; }, nullptr);
    ASSERT_TRUE(datagen::WriteSectionMapFile(dir.File("maps/wire.trn"), datagen::TrnBytes(flat)));
    const std::vector<uint8_t> ftrn = datagen::FtrnBytes(datagen::FtrnFromTerrain(flat));
    dir.Write("maps/wire.ftrn", std::string(ftrn.begin(), ftrn.end()));
    dir.Write("maps/wire.xml", "<SectionMap revision=\"11\"><Terrain terrainFileName=\"wire.trn\"/></SectionMap>");
    Preset(false);
    m_world = std::make_unique<SWL>();
    CAreaInfo area;
    area.InitSingle("one", "map", "wire.xml", "");
    m_world->Init(area, NiPoint3(-100.0f, -100.0f, 0.0f));
    SLoadInfo info;
    for (int i = 0; i < 5000 && m_world->UpdateLoading(info); ++i)
    {}
    ASSERT_EQ(info.total, 100.0f);
    CFarTerrainMap* farMap = m_world->GetFarTerrainMap(4);
    ASSERT_NE(farMap, nullptr);
    for (int i = 0; i < 5000 && !farMap->IsLoadFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop above also ends when its rounds run out, so the result needs its own check.
    ASSERT_TRUE(farMap->IsLoadFinished());
    // Each loaded division's terrain root holds a shape "terrain/<slot>" in front of the camera.
    std::vector<std::string> slots;
    for (int32_t slot = 0; slot < SWL::SLOTS; ++slot)
    {
        SWLDivision* division = m_world->GetMap(slot);
        if (!division)
            continue;
        ASSERT_TRUE(division->GetTerrain().IsInitialized()) << slot;
        NiNode* root = division->GetTerrain().GetRootNode();
        const std::string name = "terrain/" + std::to_string(slot);
        // The shape is given the terrain it hangs under, so each draw logs the wire mode of its
        // own division.
        NiTriShapePtr shape = new TerrainLayerShape(MakeLayerShapeData(), &division->GetTerrain());
        shape->SetName(name.c_str());
        root->AttachChild(shape);
        root->Update(0.0f);
        shape->SetTranslate(NiPoint3(0, 100, 10) - root->GetWorldTranslate());
        shape->Update(0.0f);
        slots.push_back(name);
    }
    ASSERT_EQ(slots.size(), 4u);
    // Builds the draws of one run over the four divisions, in ascending slot order. Joined with
    // concat, a wire run and a solid run make eight entries, with the wires first.
    auto pass = [&](bool wire) {
        std::vector<SLayerDraw> draws;
        for (const std::string& name : slots)
            draws.push_back({name, 2200.0f, 0u, 0.0f, wire});
        return draws;
    };
    auto concat = [](std::vector<SLayerDraw> a, const std::vector<SLayerDraw>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct
    {
        const char* what;
        bool switchTo;
        std::vector<SLayerDraw> draws;
    } steps[] = {
        {"the first switch on: the wires, then the solid ground", true, concat(pass(true), pass(false))},
        {"off: the solid ground once", false, pass(false)},
        {"the second switch on: the wires alone", true, pass(true)},
        {"the third: wires and ground again", true, concat(pass(true), pass(false))},
    };
    // Drawn before any switching, this is the plain case: four draws, none in wire mode.
    EXPECT_EQ(Draw(&SWL::RenderTerrain), pass(false)) << "no wireframe: the terrains once";
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        // The steps depend on each other and have to run in this order, since the solid ground
        // alternates with each switch on. The last step switches on while the wireframe is already
        // on, and that still counts as a new switch.
        m_world->SetTerrainWireframe(step.switchTo);
        EXPECT_EQ(Draw(&SWL::RenderTerrain), step.draws);
        for (int32_t slot = 0; slot < SWL::SLOTS; ++slot)
        {
            SWLDivision* division = m_world->GetMap(slot);
            if (!division)
                continue;
            // The solid run is drawn with wire mode off, even while the wireframe is on. This
            // checks that each terrain is back in wire mode afterwards, as in the first step.
            EXPECT_EQ(division->GetTerrain().IsWire(), step.switchTo) << "back to the switch after the draw";
        }
        EXPECT_EQ(farMap->IsAlternateShader(), step.switchTo) << "the far terrain follows";
    }
    // As in the far-terrain test, the world is released before the map path and zip manager are.
    m_world.reset();
}
