// The game world's drawing on the recording device: the render layer's passes in the frame's
// order (horizon preparation and the horizon-culled lists only while horizon culling is on, the
// alpha flushes, the post-effect chain only while its switch is on and its shaders exist, then
// the interface), the seamless world's layers in the game's order, and a camera bracket that
// always closes.
#include "../render/MrtTestShaders.h"
#include "client/app/VisualDebugRenderClick.h"
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/PostEffect.h"
#include "client/render/RenderOptions.h"
#include "client/render/Renderer.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/terrain/SkyDomeList.h"
#include "client/ui/core/UIManager.h"
#include "client/objects/Character.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9SystemDesc.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/d3d9/D3D9Extras.h"
#include "platform/d3d9/D3D9TestDirect3D.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Both step names and the interface call land in one list, so a test can check where the interface
// falls among the world's own steps. The screen fade is left out of the list.
class CRenderStepServices : public CWorldFrameServices
{
public:
    std::vector<std::string> steps;
    void DrawInterface(CRenderer*) override { steps.push_back("interface"); }
    void DrawScreenFade(CRenderer*, float) override {}
    void OnStep(const char* name) override { steps.push_back(name); }
};

// Runs the world on a 64 by 48 recording device. The statics a test may change (three renderer
// flags and g_bPostEffect) are saved in SetUp and put back in TearDown, because they outlive the
// fixture.
class GameWorldRenderTest : public testing::Test
{
protected:
    // Stands in for Direct3DCreate9, so the engine's renderer gets a test object with one standard
    // adapter and needs no real graphics card.
    static IDirect3D9* Create(UINT)
    {
        return new D3D9TestDirect3D(std::vector<D3D9TestAdapter>{D3D9StandardTestAdapter()});
    }
    void SetUp() override
    {
        // Remembers whether the engine was already running; TearDown shuts it down only if this
        // SetUp started it.
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        // A Direct3D object kept from earlier use has to go first, or the renderer would not get
        // its new one from the Create function set on the next line.
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(&Create);
        NiDX9SystemDescription::AddDisplayFormat(D3DFMT_X8R8G8B8);
        SRendererDesc desc;
        desc.width = 64;
        desc.height = 48;
        ASSERT_TRUE(m_renderer.Create(desc)) << NiDX9Renderer::GetLastErrorString();
        m_camera = std::make_unique<CCamera>();
        m_camera->Init();
        m_camera->SetScreenSize(64.0f, 48.0f);
        m_camera->UpdateFrustum();
        m_camera->UpdateTransform();
        // The order is culling, angle, outdoors; TearDown reads the values back by these indexes,
        // so both places must change together.
        m_saved = {CRenderer::ms_horizonCulling, CRenderer::ms_horizonAngle, CRenderer::ms_outdoors};
        m_savedPostEffect = g_bPostEffect;
        CGameWorld::Create();
        // The world keeps working with a member of the fixture, which is fine because TearDown
        // destroys the world before the fixture itself goes.
        CGameWorld::Get()->SetFrameServices(&m_services);
    }
    void TearDown() override
    {
        // Teardown runs against the order of creation: the world first, then the post-effect
        // manager before the shaders it was built on, and the renderer only after everything that
        // draws with it.
        CGameWorld::Destroy();
        m_manager.reset();
        m_shaders.reset();
        g_bPostEffect = m_savedPostEffect;
        CRenderer::ms_horizonCulling = m_saved[0];
        CRenderer::ms_horizonAngle = m_saved[1];
        CRenderer::ms_outdoors = m_saved[2];
        m_camera.reset();
        m_renderer.Destroy();
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9Renderer::SetDirect3DCreate9Function(nullptr);
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // One frame's drawing; the steps it took after "CGameWorld::Render()".
    std::vector<std::string> Frame()
    {
        // Without this the list would also hold the steps of earlier calls, and tests that draw
        // several frames could not compare one frame by itself.
        m_services.steps.clear();
        EXPECT_TRUE(m_renderer.BeginFrame());
        // Cleared after BeginFrame, so Count() sees the calls from the world's drawing up to the
        // end of this frame and none from the frame's start.
        D3D9ClearCallLog(Device());
        CGameWorld::Get()->Render(m_camera.get(), &m_renderer);
        EXPECT_EQ(m_renderer.GetCurrentCamera(), nullptr) << "the camera bracket is closed";
        m_renderer.EndFrame();
        m_renderer.DisplayFrame();
        std::vector<std::string> steps;
        for (const std::string& step : m_services.steps)
        {
            // The prefix ends in a space: "CGameWorld::Render() far" becomes "far", while the bare
            // "CGameWorld::Render()" and names such as "interface" stay whole.
            const std::string prefix = "CGameWorld::Render() ";
            steps.push_back(step.rfind(prefix, 0) == 0 ? step.substr(prefix.size()) : step);
        }
        return steps;
    }
    IDirect3DDevice9* Device() const { return m_renderer.GetEngineRenderer()->GetD3DDevice(); }
    // Counts calls of the latest Frame() whose text starts with the prefix. "DrawIndexedPrimitive"
    // does not start with "DrawPrimitive", so adding the two counts takes no call twice.
    unsigned int Count(const char* prefix) const
    {
        const auto& log = D3D9GetCallLog(Device());
        return static_cast<unsigned int>(std::count_if(
            log.begin(), log.end(), [prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
    }

    bool m_engineStarted = false;
    CRenderer m_renderer;
    std::unique_ptr<CCamera> m_camera;
    CRenderStepServices m_services;
    // This and the manager stay null except in the post-effect test; resetting them when null does
    // nothing.
    std::unique_ptr<MrtTestShaderScope> m_shaders;
    std::unique_ptr<CPostEffectManager> m_manager;
    std::vector<bool> m_saved;
    uint8_t m_savedPostEffect = 1;
};

using Steps = std::vector<std::string>;
} // namespace

// The post effect is off here, so no chain steps appear in the expected lists.
TEST_F(GameWorldRenderTest, TheLayersRunInTheFrameOrderAndTheHorizonPassesOnlyWhileCullingIsOn)
{
    g_bPostEffect = 0;
    CRenderer::ms_horizonCulling = CRenderer::ms_horizonAngle = true;
    EXPECT_EQ(Frame(), (Steps{"CGameWorld::Render()", "horizon", "drawSkyDome() - 2", "render Horizon Geometry",
                              "render Horizon Terrain", "render dynamic object", "m_gameObjectList render",
                              "FlushAlphaSortedGeometry - 1", "FlushAlphaSortedGeometry water - 2",
                              "UIManager::Get()->Draw()", "interface"}));
    EXPECT_TRUE(CRenderer::ms_outdoors) << "no rooms are kept: the camera is outdoors";
    // Only the culling flag changes between the two frames. The two "render Horizon" steps drop
    // out, while the "horizon" step is still reported and the rest keeps its order.
    CRenderer::ms_horizonCulling = false;
    EXPECT_EQ(Frame(), (Steps{"CGameWorld::Render()", "horizon", "drawSkyDome() - 2", "render dynamic object",
                              "m_gameObjectList render", "FlushAlphaSortedGeometry - 1",
                              "FlushAlphaSortedGeometry water - 2", "UIManager::Get()->Draw()", "interface"}));
}

// Shaders and manager exist in both cases, so the switch alone decides whether the chain runs.
TEST_F(GameWorldRenderTest, ThePostEffectRunsBeforeTheInterfaceWhenItsSwitchIsOnAndItsShadersExist)
{
    CRenderer::ms_horizonCulling = false;
    // The size matches the renderer's 64 by 48. The scope has to exist before the manager, which
    // is then checked to have been created.
    m_shaders = std::make_unique<MrtTestShaderScope>(64, 48);
    ASSERT_TRUE(m_shaders->Library().IsComplete());
    m_manager = std::make_unique<CPostEffectManager>();
    ASSERT_TRUE(m_manager->IsCreated());
    const struct
    {
        const char* name;
        uint8_t option;
        bool runs;
    } cases[] = {{"switch on", 1, true}, {"switch off", 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_bPostEffect = c.option;
        const Steps steps = Frame();
        // A chain that did not run leaves this at end(), which is why the order against the
        // interface is compared only in the case that runs.
        const auto chain = std::find(steps.begin(), steps.end(), "pe end");
        const auto ui = std::find(steps.begin(), steps.end(), "UIManager::Get()->Draw()");
        EXPECT_EQ(chain != steps.end(), c.runs);
        if (c.runs)
        {
            EXPECT_LT(chain, ui) << "the chain runs on the world's picture, before the interface";
        }
        // Frame() clears the call log each time, so the second case expects 0 and not the 2 copies
        // left from the first.
        EXPECT_EQ(Count("StretchRect("), c.runs ? 2u : 0u) << "the picture copied into the chain's textures";
    }
}

namespace
{
// One log for the whole process, shared by the quads and the logging objects below. Tests clear it
// before each frame they check, since entries from earlier frames or tests would remain.
std::vector<std::string>& WorldLayerDrawLog()
{
    static std::vector<std::string> log;
    return log;
}

// A quad that writes its name when drawn.
class WorldLayerShape : public NiTriShape
{
public:
    using NiTriShape::NiTriShape;
    // Writes the name in place of drawing, so a quad shows up in the log only if it got through
    // culling and its layer was really rendered.
    void RenderImmediate(NiRenderer*) override { WorldLayerDrawLog().push_back(static_cast<const char*>(GetName())); }
};

// A named quad 100 units ahead of the camera that LoadLayerWorld places.
NiTriShapePtr MakeWorldLayerQuad(const char* name)
{
    // Four corners of a 2 by 2 square in the x-z plane, so it faces a camera looking along y; the
    // six indices form its 2 triangles.
    auto* data = new NiTriShapeData(4, EngineArray<NiPoint3>({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}}), nullptr,
                                    nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    NiTriShapePtr shape = new WorldLayerShape(data);
    shape->SetName(name);
    return shape;
}

// The game world's seamless world of one loaded division, one named quad per layer of it in
// front of the camera (at (0, 0, 10), looking along +y); the centre division, null on failure.
CSectionMapDivision* LoadLayerWorld(CCamera& camera)
{
    // The lock must exist before the world begins to load on the loader thread; UnloadLayerWorld()
    // deletes it once the threads have ended.
    CSectionMapDivisionThreadLoader::InitMapLoadLock();
    CGameWorld::Get()->SetSeamlessWorld(true);
    CSeamlessWorld3X3Division* world = CGameWorld::Get()->GetSeamlessWorld();
    CAreaInfo area;
    area.InitSingle("one", "map", "", "");
    world->Init(area, NiPoint3(0, 0, 0));
    SLoadInfo info;
    // Polls until loading reports that it is finished, at most 5000 times, so a stuck load cannot
    // hang the test. Either way of leaving the loop is judged by info.total, which must have
    // reached 100.
    for (int i = 0; i < 5000 && world->UpdateLoading(info); ++i)
    {}
    if (info.total != 100.0f)
    {
        ADD_FAILURE() << "the division did not load";
        return nullptr;
    }
    camera.SetNearFar(3.0f, 2200.0f);
    camera.SetTarget(NiPoint3(0, 100, 10));
    camera.SetYaw(0.0f);
    camera.SetPitch(0.0f);
    // A target at y = 100 seen from 100 units away with no yaw or pitch puts the eye at (0, 0,
    // 10), so the quads lie well between the near plane at 3 and the far plane at 2200.
    camera.SetDistance(100.0f);
    camera.UpdateFrustum();
    camera.UpdateTransform();
    CSectionMapDivision* centre = world->GetCurrentMap();
    if (!centre)
        return nullptr;
    // The place in this table is the layer's number, not its turn in the drawing: "nearest" is
    // layer 6 but is drawn second, right after "grass".
    const char* const names[CSectionMapDivision::LAYER_COUNT] = {
        "portal room", "grass",           "near",       "middle",        "far",
        "farthest",    "nearest",         "water",      "water far",     "water middle",
        "water near",  "effect farthest", "effect far", "effect middle", "effect near"};
    for (int32_t layer = 0; layer < CSectionMapDivision::LAYER_COUNT; ++layer)
    {
        NiNode* node = centre->GetLayer(layer);
        if (!node)
            return nullptr;
        NiTriShapePtr shape = MakeWorldLayerQuad(names[layer]);
        node->AttachChild(shape);
        // The node's world translation is read on the next line, so it has to be brought up to
        // date first.
        node->Update(0.0f);
        // Takes off the node's own offset so that every quad ends at the same world point. A node
        // at (500, 0, 0) gives a local translation of (-500, 100, 10), which adds up to (0, 100,
        // 10).
        shape->SetTranslate(NiPoint3(0, 100, 10) - node->GetWorldTranslate());
        // Refreshes the quad's world transform and bound after the move; culling would otherwise
        // work with the old place.
        shape->Update(0.0f);
    }
    return centre;
}

// The order matters: rooms and world are let go first, then both loader threads are waited for,
// and the lock is deleted last because a running loader may still need it.
void UnloadLayerWorld()
{
    CGameWorld::Get()->SetPortalRooms({}, false);
    CGameWorld::Get()->SetSeamlessWorld(false);
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    CFarTerrainMapThreadLoader::WaitingForThreadExit();
    CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
}
} // namespace

// The ground layers go from nearest to farthest, whereas the water and effect layers go from far
// to near.
TEST_F(GameWorldRenderTest, TheSeamlessWorldsLayersRunInTheGameOrder)
{
    g_bPostEffect = 0;
    CRenderer::ms_horizonCulling = false;
    CSectionMapDivision* centre = LoadLayerWorld(*m_camera);
    ASSERT_NE(centre, nullptr);
    WorldLayerDrawLog().clear();
    const Steps steps = Frame();
    EXPECT_EQ(WorldLayerDrawLog(),
              (Steps{"grass", "nearest", "near", "middle", "far", "farthest", "water", "water far", "water middle",
                     "water near", "portal room", "effect farthest", "effect far", "effect middle", "effect near"}));
    EXPECT_NE(std::find(steps.begin(), steps.end(), "render bg"), steps.end());
    // The sky and the far terrain come first in a bracket of their own, so the far terrain
    // never covers the near ground; the main bracket then clears only the depth.
    const auto far = std::find(steps.begin(), steps.end(), "far");
    // A missing step gives end(), which is not less than anything, so the chained comparison below
    // fails for a missing "far", dome or far terrain. "render bg" has been checked for already.
    const auto dome = std::find(steps.begin(), steps.end(), "drawSkyDome() - 1");
    const auto farTerrain = std::find(steps.begin(), steps.end(), "far terrain");
    const auto layers = std::find(steps.begin(), steps.end(), "render bg");
    EXPECT_TRUE(far < dome && dome < farTerrain && farTerrain < layers) << ::testing::PrintToString(steps);
    // With the seamless world the sky belongs to the far bracket as step 1; step 2, seen in the
    // frames without that world, must not draw it again.
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "drawSkyDome() - 2"), steps.end());
    EXPECT_EQ(m_camera->GetFar(), g_worldPassDistances.farPlane) << "the preset's far plane is back";
    CGameWorld::Get()->SetSeamlessWorld(false);
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    CFarTerrainMapThreadLoader::WaitingForThreadExit();
    CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
}

// The room is not part of the division; it reaches the world through SetPortalRooms() and is drawn
// between the ground and water layers when these are drawn too.
TEST_F(GameWorldRenderTest, InsideARoomWithNoDoorOutsideInViewOnlyTheRoomAndTheIndoorLayersAreDrawn)
{
    g_bPostEffect = 0;
    CRenderer::ms_horizonCulling = false;
    ASSERT_NE(LoadLayerWorld(*m_camera), nullptr);
    NiNodePtr room = new NiNode;
    NiTriShapePtr wall = MakeWorldLayerQuad("room");
    room->AttachChild(wall);
    wall->SetTranslate(NiPoint3(0, 100, 10));
    // The room node stays at the origin, so the wall's translation is also its world position once
    // this update has run.
    room->Update(0.0f);
    const struct
    {
        const char* name;
        bool doorOutsideInView;
        Steps drawn;
    } cases[] = {
        {"no door to the outside in view",
         false,
         {"room", "portal room", "effect farthest", "effect far", "effect middle", "effect near"}},
        {"a door to the outside in view",
         true,
         {"grass", "nearest", "near", "middle", "far", "farthest", "room", "water", "water far", "water middle",
          "water near", "portal room", "effect farthest", "effect far", "effect middle", "effect near"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same room is handed over in both cases; only the door flag differs, so it alone
        // explains the ground and water layers coming back.
        CGameWorld::Get()->SetPortalRooms({room}, c.doorOutsideInView);
        WorldLayerDrawLog().clear();
        const Steps steps = Frame();
        EXPECT_EQ(WorldLayerDrawLog(), c.drawn);
        EXPECT_EQ(std::find(steps.begin(), steps.end(), "render bg") != steps.end(), c.doorOutsideInView);
    }
    // With the farthest layer switched off the rooms are not drawn either.
    CSeamlessWorld3X3Division::ms_layerSwitches.farthest = false;
    // These are the settings of the first case, in which the room was drawn, so its absence now
    // comes from the layer switch.
    CGameWorld::Get()->SetPortalRooms({room}, false);
    WorldLayerDrawLog().clear();
    Frame();
    EXPECT_EQ(std::count(WorldLayerDrawLog().begin(), WorldLayerDrawLog().end(), "room"), 0);
    // The switch is a static that outlives this world; left off, it would hide the farthest layer
    // from later tests.
    CSeamlessWorld3X3Division::ms_layerSwitches.farthest = true;
    UnloadLayerWorld();
}

TEST_F(GameWorldRenderTest, ASectionMapOfOneColourSkyClearsToTheFogColourAndDrawsNoSkyDome)
{
    g_bPostEffect = 0;
    CRenderer::ms_horizonCulling = false;
    CSectionMapDivision* centre = LoadLayerWorld(*m_camera);
    ASSERT_NE(centre, nullptr);
    const NiColor fog = GetTerrainFogColor();
    const struct
    {
        bool singleColour;
        bool clearedToFog;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.singleColour);
        // Set again for each case, so a match with the fog colour can only come from this frame.
        // The first case relies on the fog being a different colour from this one.
        m_renderer.SetBackgroundColor(NiColor(0.25f, 0.5f, 0.75f));
        centre->SetSingleColorSky(c.singleColour);
        Frame();
        const NiColor now = m_renderer.GetBackgroundColor();
        EXPECT_EQ(now.r == fog.r && now.g == fog.g && now.b == fog.b, c.clearedToFog);
    }
    UnloadLayerWorld();
}

namespace
{
// A character or a plain object that writes its name when the world draws it.
template <typename Base>
class CRenderLogObject : public Base
{
public:
    CRenderLogObject(const char* name, const NiPoint3& position) : m_name(name), m_at(position) {}
    int32_t Render(CRenderer*) override
    {
        WorldLayerDrawLog().push_back(m_name);
        return 0;
    }
    // Keeps the object from being skipped as invisible, so that its position or the player switch
    // decides whether it is drawn.
    bool IsInvisible() override { return false; }
    // Without a scene object the object keeps its own position.
    const NiPoint3& GetPosition() override { return m_at; }
    void SetPosition(const NiPoint3& position) override { m_at = position; }

private:
    std::string m_name;
    NiPoint3 m_at;
};
} // namespace

// Pairs of a character and a plain object at the same spot, with and without ids, show that
// closeness holds back characters only and that an id makes no difference.
TEST_F(GameWorldRenderTest, CharactersRightInFrontOfTheNearPlaneAreNotDrawnAndThePlayerOnlyWhileShown)
{
    g_bPostEffect = 0;
    CRenderer::ms_horizonCulling = false;
    // The camera stands at (0, 0, 10) and looks along +y; its near plane lies 3 units ahead.
    m_camera->SetNearFar(3.0f, 2200.0f);
    m_camera->SetTarget(NiPoint3(0, 100, 10));
    m_camera->SetYaw(0.0f);
    m_camera->SetPitch(0.0f);
    m_camera->SetDistance(100.0f);
    m_camera->UpdateFrustum();
    m_camera->UpdateTransform();
    CGameWorld* world = CGameWorld::Get();
    world->AddGameObject(new CRenderLogObject<CCharacter>("far character", NiPoint3(0, 100, 10)), 11);
    // The distances in the names count from the near plane, not from the eye: y = 9.2 less 3 is
    // 6.2 and y = 8 less 3 is 5. The limit therefore lies somewhere between 5 and 6.2.
    world->AddGameObject(new CRenderLogObject<CCharacter>("character 6.2 ahead", NiPoint3(0, 9.2f, 10)), 12);
    world->AddGameObject(new CRenderLogObject<CCharacter>("character 5 ahead", NiPoint3(0, 8, 10)), 13);
    world->AddGameObject(new CRenderLogObject<CGameObject>("object 5 ahead", NiPoint3(0, 8, 10)), 14);
    world->AddGameObject(new CRenderLogObject<CCharacter>("character 5 ahead without an id", NiPoint3(0, 8, 10)));
    world->AddGameObject(new CRenderLogObject<CGameObject>("object 5 ahead without an id", NiPoint3(0, 8, 10)));
    // Only 1 unit beyond the near plane, closer than the characters that are held back, yet
    // expected to be drawn: the player follows ms_bShowPlayer instead of the distance.
    world->SetPlayer(new CRenderLogObject<CCharacter>("player", NiPoint3(0, 4, 10)), 9);
    const struct
    {
        uint8_t showPlayer;
        bool playerDrawn;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.showPlayer));
        CGameWorld::ms_bShowPlayer = c.showPlayer;
        WorldLayerDrawLog().clear();
        const Steps steps = Frame();
        Steps drawn = WorldLayerDrawLog();
        // Exactly one entry counts as drawn, so a player drawn twice, once as an object and once
        // as the player, would fail the first case.
        const bool player = std::count(drawn.begin(), drawn.end(), "player") == 1;
        EXPECT_EQ(player, c.playerDrawn);
        EXPECT_EQ(std::find(steps.begin(), steps.end(), "render player") != steps.end(), c.playerDrawn);
        drawn.erase(std::remove(drawn.begin(), drawn.end(), "player"), drawn.end());
        // Sorted because this test fixes which objects are drawn, not their order.
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn,
                  (Steps{"character 6.2 ahead", "far character", "object 5 ahead", "object 5 ahead without an id"}));
    }
    // A static as well, so it is set back to shown for the tests that follow.
    CGameWorld::ms_bShowPlayer = 1;
    world->Clear();
}

TEST_F(GameWorldRenderTest, TheSecondDeveloperToggleDrawsTheDebugRenderClickUntilItIsSwitchedOff)
{
    g_bPostEffect = 0;
    CRenderer::ms_horizonCulling = false;
    CGameWorld& world = *CGameWorld::Get();
    Frame();
    EXPECT_EQ(world.GetVisualDebug(), nullptr);
    // Draw calls of a frame without the debug shapes, the base for the comparison further down.
    const unsigned int plainDraws = Count("DrawIndexedPrimitive") + Count("DrawPrimitive");
    // Emptied so that the last console line checked below must come from the frame drawn with the
    // toggle on.
    ClearConsoleHistory();
    world.SetDeveloperToggles(0, 1);
    Frame();
    VisualDebugRenderClick* click = world.GetVisualDebug();
    ASSERT_NE(click, nullptr);
    // The frustum is frozen where the camera stood, its far corners the far plane away.
    EXPECT_EQ(click->GetCapturedPosition(), m_camera->GetPosition());
    ASSERT_NE(click->GetFrustum(), nullptr);
    const NiPoint3* corners = click->GetFrustum()->GetModelData()->GetVertices();
    const NiPoint3 eye = m_camera->GetPosition();
    NiPoint3 direction;
    m_camera->GetWorldDirection(direction);
    // The dot product with the view direction gives a corner's depth: corner 0 must lie on the
    // near plane and corner 6 on the far plane. The far check allows a wider error because its
    // distance is much larger.
    EXPECT_NEAR((corners[0] - eye).Dot(direction), m_camera->GetNiCamera()->GetViewFrustum().m_fNear, 1e-3f);
    EXPECT_NEAR((corners[6] - eye).Dot(direction), m_camera->GetNiCamera()->GetViewFrustum().m_fFar, 0.5f);
    ASSERT_NE(click->GetLine(), nullptr);
    // Without a map there is no terrain lightmap to show: said on the console, no rectangle.
    EXPECT_FALSE(click->IsQuadShown());
    ASSERT_FALSE(GetConsoleHistory().empty());
    EXPECT_EQ(GetConsoleHistory().back(), "텍스쳐가 널이라오");
    EXPECT_GT(Count("DrawIndexedPrimitive") + Count("DrawPrimitive"), plainDraws) << "the frustum and the line";
    // The camera moves on; the frustum stays where it was caught.
    m_camera->SetTarget(NiPoint3(500, 0, 0));
    m_camera->UpdateTransform();
    Frame();
    EXPECT_EQ(world.GetVisualDebug(), click);
    // eye is a copy taken before the camera moved, so this compares with the old position and not
    // with the present one.
    EXPECT_EQ(click->GetCapturedPosition(), eye);
    // The change is checked only after another Frame(), as with switching on.
    world.SetDeveloperToggles(0, 0);
    Frame();
    EXPECT_EQ(world.GetVisualDebug(), nullptr);
}
