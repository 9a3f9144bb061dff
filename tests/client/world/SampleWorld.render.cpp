// The sample world in the game frame on the drawing device: the game world loads area 0 of
// "world.area" from the generator's files (terrains, descriptions, background models, textures,
// the sky dome) with the program's effects, runs its frames through its own update and render
// steps, and each fixed camera's frame (noon sky, ground, background models, trees, the pond's
// water, a far view with the far terrain, the camera in a fog volume and under water) matches
// its reference image, with the horizon occlusion pass (the program's default) and without it.
// With the fade switch on, a background model near its layer's far plane goes to the fade pass.
#include "client/render/DX9Renderer.h"
#include "client/render/ModelResMgr.h"
#include "client/render/RenderOptions.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/render/TextureUtil.h"
#include "client/streaming/ModelRootNode.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/Terrain.h"
#include "client/terrain/support/SkyEffectScope.h"
#include "client/terrain/support/TerrainEffectScope.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleModels.h"
#include "datagen/SampleTerrain.h"
#include "datagen/SampleTextures.h"
#include "datagen/SampleWorld.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "support/HeldTimeOfDay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "support/PlacedCharacter.h"

namespace
{
constexpr int kSampleWorldWidth = 256;
constexpr int kSampleWorldHeight = 192;

// The game frame's services over a test renderer and a fixed camera: a fixed frame step, no
// input, interface, network or sound; the frame is read where the interface would be drawn.
class CSampleWorldServices : public CWorldFrameServices
{
public:
    CRenderer* renderer = nullptr;
    CCamera* camera = nullptr;
    RenderReferenceImage frame;
    float time = 0.0f;
    void UpdateInput() override {}
    void TickFrameClock(float& outTime, float& delta) override
    {
        delta = 1.0f / 30.0f;
        time += delta;
        outTime = time;
    }
    CRenderer* GetRenderer() override { return renderer; }
    CCamera* GetCamera() override { return camera; }
    bool BeginFrame() override { return renderer->BeginFrame(); }
    void EndFrame() override { renderer->EndFrame(); }
    void DisplayFrame() override { renderer->DisplayFrame(); }
    void RecoverBeginFrame() override { renderer->RecoverBeginFrame(); }
    bool UpdateInterface(float, bool& pressedOutside) override
    {
        pressedOutside = false;
        return false;
    }
    void DrawInterface(CRenderer*) override
    {
        frame = ReadRenderBackBuffer(renderer->GetEngineRenderer()->GetD3DDevice());
    }
    void DrawScreenFade(CRenderer*, float) override {}
    void UpdateAttachments(float) override {}
    bool IsDeviceLost() override { return false; }
    bool IsModeChangeQueued() override { return false; }
    bool PollNetwork(int& outCode) override
    {
        outCode = 0;
        return false;
    }
    void ShowSystemMessageBox(int32_t) override {}
    void PurgeCaches(uint32_t) override {}
    void UpdatePostEffects() override {}
    void UpdateSound(float) override {}
    void SetSceneTime(float) override {}
    void UpdateModeChange(float) override {}
};

struct SSampleWorldView
{
    const char* name;
    float x, y;     // the point looked at, on the ground
    float above;    // its height above the ground
    float dx, dy;   // the horizontal direction looked in
    float pitch;    // radians down
    float distance; // from the point
    // The fog and water queries ask at the camera's eye (the player stands there), else at the
    // world's origin.
    bool queriesAtEye = false;
    bool underWater = false;  // the world finds the camera under water
    float minFogDepth = 0.0f; // the fog it applies is at least this thick (the map's: 0.5-0.55)
};

// The sample maps' models stand relative to the centre map's centre (0, 0): the house and the
// statue south-west of it, the trees north-east, the pond south-east (Sample world data).
const SSampleWorldView kSampleWorldViews[] = {
    {"house", -1480.0f, -1380.0f, 25.0f, -1.0f, -1.0f, 0.3f, 260.0f},
    {"trees", 1300.0f, 1300.0f, 30.0f, 1.0f, 1.0f, 0.25f, 320.0f},
    {"pond", 1200.0f, -1300.0f, 0.0f, 0.0f, -1.0f, 0.45f, 420.0f},
    {"far", 0.0f, 0.0f, 300.0f, 1.0f, 0.3f, 0.35f, 600.0f},
    // Inside the north-west hollow's fog volume, looking south towards the shrine.
    {"fog", -1300.0f, 1300.0f, 30.0f, 0.0f, -1.0f, 0.2f, 80.0f, true, false, 0.6f},
    // Under the pond's water, just above its ground, looking east over the pond.
    {"under_water", 1200.0f, -1300.0f, 5.0f, 1.0f, 0.0f, 0.0f, 30.0f, true, true, 0.85f},
};

class SampleWorldRender : public testing::TestWithParam<SSampleWorldView>
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        StartUpEngine();
        NiAnimationLibraryStartup();
        NiPortalLibraryStartup();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        ShutDownEngine();
    }
    void SetUp() override
    {
        std::string error;
        const std::string sources = std::string(KESTRAVA_SOURCE_DIR) + "/data";
        ASSERT_GT(datagen::WriteSampleTerrains(sources + "/maps/sample_heights.png", m_dir.File("maps"), error), 0)
            << error;
        ASSERT_GT(datagen::WriteSampleWorld(sources + "/maps", m_dir.Path().string(), error), 0) << error;
        ASSERT_GT(datagen::WriteSampleTextures(sources + "/textures", m_dir.File("textures/sample"), error), 0)
            << error;
        ASSERT_GT(datagen::WriteSampleModels(m_dir.Path().string()), 0);
        CDataPath::GetModelPath("", m_savedModels);
        CDataPath::GetTexturePath("", m_savedTextures);
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        CDataPath::SetModelPath((m_dir.Path().string() + "/models/").c_str());
        CDataPath::SetTexturePath((m_dir.Path().string() + "/textures/").c_str());
        CDataPath::SetDataPath((sources + "/").c_str());
        CZipManager::Create();
        LoadSkyDomeList();
        CTexturePalette::Create();
        CModelResMgr::Create();
        CTerrain::CreateIndexTables();
        m_savedGrass = g_bGrassLoad;
        g_bGrassLoad = 1;
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        // The game's view distances (the program's preset for the game mode).
        m_savedDistances = g_worldPassDistances;
        SWorldPassDistances& d = g_worldPassDistances;
        d.farPlane = 2200.0f;
        d.nearest = 300.0f;
        d.grass = 400.0f;
        d.nearPass = 600.0f;
        d.middle = 1300.0f;
        d.farPass = 1600.0f;
        d.farthest = 2200.0f;
        d.farTerrainNear = 2200.0f - 350.0f;
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(AssertionRecorder());
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        g_worldPassDistances = m_savedDistances;
        g_bGrassLoad = m_savedGrass;
        CTerrain::DestroyIndexTables();
        if (CModelResMgr::Exists())
            CModelResMgr::Destroy();
        if (CTexturePalette::Exists())
            CTexturePalette::Destroy();
        ClearSkyDomeList();
        CZipManager::Destroy();
        CDataPath::SetDataPath("");
        CDataPath::SetMapPath("");
        CDataPath::SetModelPath(m_savedModels.c_str());
        CDataPath::SetTexturePath(m_savedTextures.c_str());
    }
    // The ground's height at the point from the loaded division whose terrain holds it.
    static float GroundHeight(const CSeamlessWorld3X3Division& world, float x, float y)
    {
        for (int32_t slot = 0; slot < CSeamlessWorld3X3Division::SLOTS; ++slot)
            if (CSectionMapDivision* division = world.GetMap(slot))
            {
                const CClientTerrainDivision2& terrain = division->GetTerrain();
                if (terrain.IsInitialized() && terrain.Contains(x, y))
                    return terrain.GetHeight(x, y);
            }
        ADD_FAILURE() << "no loaded terrain at " << x << ", " << y;
        return 0.0f;
    }

    // The renderer, the program's effects, a game camera and the game world loaded at the view's
    // point and aimed as it says; then the frames, and everything drawn goes before the device.
    void RunView(const SSampleWorldView& view,
                 const std::function<void(CGameWorld&, CGameCamera&, CSampleWorldServices&)>& frames)
    {
        CRenderer renderer;
        SRendererDesc desc;
        desc.width = kSampleWorldWidth;
        desc.height = kSampleWorldHeight;
        if (!renderer.Create(desc))
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        {
            TerrainEffectScope effects;
            ASSERT_TRUE(effects.IsComplete());
            auto camera = std::make_unique<CGameCamera>();
            camera->Init();
            camera->SetScreenSize(float(kSampleWorldWidth), float(kSampleWorldHeight));
            camera->SetNearFar(g_worldPassDistances.nearPlane, g_worldPassDistances.farPlane);
            CSampleWorldServices services;
            services.renderer = &renderer;
            services.camera = camera.get();
            CGameWorld::Create();
            CGameWorld* world = CGameWorld::Get();
            world->SetFrameServices(&services);
            // The world streams around the point looked at; no player stands in it (no game state) unless
            // the queries are asked at the eye.
            world->LoadMap("sample_11.xml", NiPoint3(view.x, view.y, 0.0f), "world.area", 0);
            ASSERT_NE(world->GetSeamlessWorld(), nullptr);
            ASSERT_TRUE(world->GetSeamlessWorld()->IsInitialized());
            const float ground = GroundHeight(*world->GetSeamlessWorld(), view.x, view.y);
            Aim(*camera, NiPoint3(view.x, view.y, ground + view.above), view);
            if (view.queriesAtEye)
                PlaceTestPlayer(camera->GetPosition(), 1);
            HoldTimeOfDay(*world, 0.0f);
            frames(*world, *camera, services);
            world->SetFrameServices(nullptr);
            CGameWorld::Destroy();
            camera.reset();
            // Everything drawn goes before the device: the divisions' quit threads, the model
            // cache and the texture palette.
            CSectionMapDivisionThreadLoader::WaitingForThreadExit();
            CFarTerrainMapThreadLoader::WaitingForThreadExit();
            CModelResMgr::Destroy();
            CTexturePalette::Destroy();
            // The sky's effects came with the same library: they leave the factory with it.
            if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
                for (const char* name : SkyEffectScope::kShaders)
                {
                    factory->RemoveShader(name, static_cast<unsigned int>(-1));
                    factory->RemoveShader(name, 0);
                }
        }
        renderer.Destroy();
    }
    static void Aim(CGameCamera& camera, const NiPoint3& target, const SSampleWorldView& view)
    {
        camera.SetTarget(target);
        camera.SetYaw(std::atan2(-view.dx, view.dy));
        camera.SetPitch(view.pitch);
        camera.SetDistance(view.distance);
        camera.UpdateFrustum();
        camera.UpdateTransform();
    }

    TempDir m_dir;
    std::string m_savedModels;
    std::string m_savedTextures;
    uint8_t m_savedGrass = 1;
    SWorldPassDistances m_savedDistances;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_P(SampleWorldRender, MatchesItsReference)
{
    const SSampleWorldView& view = GetParam();
    RunView(view, [&](CGameWorld& world, CGameCamera&, CSampleWorldServices& services) {
        // The first frames attach the divisions and give every model and sector its shaders.
        // With and without the horizon occlusion pass the frame is the same.
        const bool savedHorizon = CRenderer::ms_horizonCulling;
        // The views are the opaque world: a model in its layer's fade band fades over frames of
        // real time, which a reference picture cannot hold (the fade has its own test below).
        const bool savedAlpha = g_sectionMapSwitches.enableAlpha;
        g_sectionMapSwitches.enableAlpha = false;
        for (bool horizon : {true, false})
        {
            SCOPED_TRACE(horizon ? "horizon occlusion" : "no horizon occlusion");
            CRenderer::ms_horizonCulling = horizon;
            for (int frame = 0; frame < (horizon ? 12 : 2); ++frame)
                world.Update();
            EXPECT_EQ(world.IsInWaterVolume(), view.underWater);
            EXPECT_GE(world.GetSeamlessWorld()->GetFogState().depth, view.minFogDepth);
            EXPECT_TRUE(MatchesRenderReference(services.frame, std::string("sample_world_") + view.name));
        }
        CRenderer::ms_horizonCulling = savedHorizon;
        g_sectionMapSwitches.enableAlpha = savedAlpha;
    });
}

INSTANTIATE_TEST_SUITE_P(Views, SampleWorldRender, testing::ValuesIn(kSampleWorldViews),
                         [](const testing::TestParamInfo<SSampleWorldView>& k) { return k.param.name; });

namespace
{
class SampleWorldFade : public SampleWorldRender
{
protected:
    // The tree models of the node's subtree.
    static void FindTrees(NiAVObject* object, std::vector<CModelRootNode*>& trees)
    {
        if (auto* root = NiDynamicCast(CModelRootNode, object))
        {
            if (root->GetArrayCount() > 0 && root->GetAt(0) && root->GetAt(0)->GetName() == NiFixedString("tree"))
                trees.push_back(root);
            return;
        }
        if (auto* node = NiDynamicCast(NiNode, object))
            for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
                FindTrees(node->GetAt(i), trees);
    }
    // The near-layer tree of the loaded maps closest to the point.
    static CModelRootNode* NearTree(const CSeamlessWorld3X3Division& world, const NiPoint3& near)
    {
        CModelRootNode* best = nullptr;
        float bestDistance = 0.0f;
        std::vector<CModelRootNode*> trees;
        for (int32_t slot = 0; slot < CSeamlessWorld3X3Division::SLOTS; ++slot)
            if (CSectionMapDivision* division = world.GetMap(slot))
                FindTrees(division->GetLayer(CSectionMapDivision::LAYER_NEAR), trees);
        for (CModelRootNode* tree : trees)
        {
            const NiPoint3 centre = tree->GetWorldBound().GetCenter();
            const float distance = (NiPoint3(centre.x, centre.y, 0.0f) - near).Length();
            if (!best || distance < bestDistance)
            {
                best = tree;
                bestDistance = distance;
            }
        }
        return best;
    }
    struct SPixel
    {
        int x = 0, y = 0;
    };
    // The frame's pixel where the point is seen (rows from the top).
    static SPixel Project(CGameCamera& camera, const NiPoint3& point)
    {
        float px = 0.0f, py = 0.0f;
        EXPECT_TRUE(camera.GetNiCamera()->ProjectToPort(point, px, py));
        return {std::clamp(static_cast<int>(px * kSampleWorldWidth), 0, kSampleWorldWidth - 1),
                std::clamp(static_cast<int>((1.0f - py) * kSampleWorldHeight), 0, kSampleWorldHeight - 1)};
    }
    static const uint8_t* Pixel(const RenderReferenceImage& image, int x, int y)
    {
        return &image.rgba[4 * (static_cast<size_t>(y) * static_cast<size_t>(image.width) + x)];
    }
    // The pixels near (x, y) where the opaque tree hides what is behind it, and how the faded
    // frame shows them: between the two frames (each channel within a small margin of the range,
    // and away from both ends in the channel that changes most), as what is behind alone, or as
    // the whole tree.
    struct SFadeBlend
    {
        int treePixels = 0, between = 0, lost = 0, whole = 0;
    };
    static SFadeBlend CompareFade(const RenderReferenceImage& behind, const RenderReferenceImage& opaque,
                                  const RenderReferenceImage& faded, int x, int y, int reach)
    {
        SFadeBlend blend;
        for (int py = std::max(0, y - reach); py < std::min(kSampleWorldHeight, y + reach); ++py)
            for (int px = std::max(0, x - reach); px < std::min(kSampleWorldWidth, x + reach); ++px)
            {
                const uint8_t* b = Pixel(behind, px, py);
                const uint8_t* o = Pixel(opaque, px, py);
                const uint8_t* f = Pixel(faded, px, py);
                int channel = 0;
                for (int c = 1; c < 3; ++c)
                    if (std::abs(o[c] - b[c]) > std::abs(o[channel] - b[channel]))
                        channel = c;
                const int span = std::abs(o[channel] - b[channel]);
                if (span <= 32)
                    continue;
                ++blend.treePixels;
                bool inside = true;
                for (int c = 0; c < 3; ++c)
                    inside = inside && f[c] >= std::min(b[c], o[c]) - 12 && f[c] <= std::max(b[c], o[c]) + 12;
                const int fromBehind = std::abs(f[channel] - b[channel]);
                const int fromOpaque = std::abs(f[channel] - o[channel]);
                if (fromBehind * 5 < span)
                    ++blend.lost;
                else if (fromOpaque * 5 < span)
                    ++blend.whole;
                else if (inside)
                    ++blend.between;
            }
        return blend;
    }
};
} // namespace

// With the fade switch on, a near-layer tree just inside its layer's far plane goes to the
// forced-alpha pass and the rest of the frame is drawn as without the tree; nearer, out of the
// fade band, the tree has its own shaders again.
TEST_F(SampleWorldFade, ANearTreeAtItsLayersFarPlaneFadesWithoutLosingTheFrame)
{
    // Looking north at the tree north-east of the centre map's centre.
    const SSampleWorldView view = {"fade", 1200.0f, 1250.0f, 30.0f, 0.0f, 1.0f, 0.08f, 300.0f};
    const bool savedAlpha = g_sectionMapSwitches.enableAlpha;
    RunView(view, [&](CGameWorld& world, CGameCamera& camera, CSampleWorldServices& services) {
        g_sectionMapSwitches.enableAlpha = false;
        // The divisions load their models on the loader threads.
        CModelRootNode* tree = nullptr;
        for (int frame = 0; frame < 2000 && !tree; ++frame)
        {
            world.Update();
            tree = NearTree(*world.GetSeamlessWorld(), NiPoint3(view.x, view.y, 0.0f));
            if (!tree)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_NE(tree, nullptr);
        // The camera looks at the tree's centre from so far that the centre lies half a fade
        // band beyond the point where the fade begins.
        const NiBound bound = tree->GetWorldBound();
        SSampleWorldView aimed = view;
        aimed.distance = g_worldPassDistances.nearPass + CModelRootNode::FADE_FACTOR * bound.GetRadius() -
                         CModelRootNode::FADE_BAND / 2;
        Aim(camera, bound.GetCenter(), aimed);
        const SPixel at = Project(camera, bound.GetCenter());
        const int x = at.x;
        const int y = at.y;

        for (int frame = 0; frame < 8; ++frame)
            world.Update();
        EXPECT_FALSE(tree->IsAlphaApplied());
        const RenderReferenceImage opaque = services.frame;
        tree->SetAppCulled(true);
        for (int frame = 0; frame < 2; ++frame)
            world.Update();
        const RenderReferenceImage behind = services.frame;
        tree->SetAppCulled(false);
        g_sectionMapSwitches.enableAlpha = true;
        for (int frame = 0; frame < 2; ++frame)
            world.Update();
        const RenderReferenceImage faded = services.frame;
        EXPECT_TRUE(tree->IsAlphaApplied());
        // The fade passes leave the device as the frame's other draws expect: away from the tree
        // the frame is the one without it (the depth-only pass once left the colour writes off,
        // and every later draw of the frame was lost).
        ASSERT_EQ(behind.rgba.size(), faded.rgba.size());
        int differing = 0;
        for (int py = 0; py < kSampleWorldHeight; ++py)
            for (int px = 0; px < kSampleWorldWidth; ++px)
            {
                if (std::abs(px - x) < 24 && std::abs(py - y) < 24)
                    continue;
                const uint8_t* a = Pixel(faded, px, py);
                const uint8_t* b = Pixel(behind, px, py);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(a[c] - b[c]) > 8)
                    {
                        ++differing;
                        break;
                    }
            }
        EXPECT_LT(differing, kSampleWorldWidth * kSampleWorldHeight / 100);
        // Around the tree, where it hides what is behind it, the faded tree lies between the
        // two: half-transparent, neither lost nor opaque.
        const SFadeBlend blend = CompareFade(behind, opaque, faded, x, y, 24);
        // The tree covers about 40 pixels of the frame.
        EXPECT_GE(blend.treePixels, 30);
        EXPECT_GE(blend.between, blend.treePixels * 9 / 10)
            << blend.lost << " pixels show only what is behind, " << blend.whole << " the whole tree";
        EXPECT_TRUE(MatchesRenderReference(faded, "sample_world_fade"));
        // Nearer, out of the fade band, the tree gets its own shaders back: it looks as it does
        // with the switch off.
        SSampleWorldView nearer = aimed;
        nearer.distance = aimed.distance / 2;
        Aim(camera, bound.GetCenter(), nearer);
        const SPixel centre = Project(camera, bound.GetCenter());
        for (int frame = 0; frame < 2; ++frame)
            world.Update();
        EXPECT_FALSE(tree->IsAlphaApplied());
        const RenderReferenceImage restored = services.frame;
        g_sectionMapSwitches.enableAlpha = false;
        for (int frame = 0; frame < 2; ++frame)
            world.Update();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(Pixel(restored, centre.x, centre.y)[c], Pixel(services.frame, centre.x, centre.y)[c], 4)
                << "channel " << c;
    });
    g_sectionMapSwitches.enableAlpha = savedAlpha;
}
