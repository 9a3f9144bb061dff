// Marks on the ground, trails and the screen fade drawn on the drawing device against reference
// images, from a fixed camera above a sloping terrain with a raised floor: a ring decal laid on
// the slope and on the floor, a trail swept across it, and the same frame under a fade out at
// half its duration; a walk of fading foot marks crossed by rings, drawn as one list.
#include "SceneTestSupport.h"
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/scene/Decal.h"
#include "client/scene/EffectKind.h"
#include "client/scene/ScreenFade.h"
#include "client/util/DataPath.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleEffects.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/system/NiMemObject.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kEffectsScreen = 96;

// Two triangles of a flat square at height z, the floor the decal climbs onto.
NiTriShape* SceneEffectsFloor(float x0, float y0, float x1, float y1, float z)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
    points[0] = NiPoint3(x0, y0, z);
    points[1] = NiPoint3(x1, y0, z);
    points[2] = NiPoint3(x1, y1, z);
    points[3] = NiPoint3(x0, y1, z);
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 6));
    const unsigned short order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        indices[i] = order[i];
    return new NiTriShape(4, points, nullptr, nullptr, nullptr, 0, 0, 2, indices);
}

// The fixture's renderer and view (the frame looks down the slope at the origin from 48 away);
// false when no drawing device can be made.
bool SceneEffectsDevice(CRenderer& renderer, CCamera& camera)
{
    SRendererDesc desc;
    desc.width = kEffectsScreen;
    desc.height = kEffectsScreen;
    if (!renderer.Create(desc))
        return false;
    camera.Init();
    camera.SetScreenSize(float(kEffectsScreen), float(kEffectsScreen));
    camera.SetTarget(NiPoint3(0.0f, 0.0f, 0.0f));
    camera.SetYaw(0.0f);
    camera.SetPitch(0.7f);
    camera.SetDistance(48.0f);
    camera.UpdateFrustum();
    camera.UpdateTransform();
    return true;
}

// The screen fade for one frame, gone again at the end of the scope (also on a failed check).
struct SceneEffectsFadeScope
{
    SceneEffectsFadeScope() { CScreenFade::Create(); }
    ~SceneEffectsFadeScope() { CScreenFade::Destroy(); }
    SceneEffectsFadeScope(const SceneEffectsFadeScope&) = delete;
    SceneEffectsFadeScope& operator=(const SceneEffectsFadeScope&) = delete;
};

struct SceneEffectsCase
{
    const char* name;
    bool halfFade;
};

class SceneEffectsTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
        // The textures are written before any renderer exists.
        ms_dir = new TempDir;
        std::string error;
        ms_written = datagen::WriteSampleEffects(ms_dir->Path().string(),
                                                 KESTRAVA_SOURCE_DIR "/data/xmls/effectInfo.xml", error);
        if (ms_written <= 0)
            ADD_FAILURE() << error;
    }
    static void TearDownTestSuite()
    {
        delete ms_dir;
        ms_dir = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    void SetUp() override
    {
        ASSERT_GT(ms_written, 0);
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        m_savedTextures = CDataPath::GetTextureDir();
        CDataPath::SetTexturePath((ms_dir->Path() / "textures").string().append("/").c_str());
        m_savedConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        CZipManager::Create();
        CTexturePalette::Create();
        CGameWorld::Create();
        // Ground rising gently towards +x, and a floor above it on the right.
        m_world.terrain.SetHeights([](float x, float) { return 0.15f * x; });
        m_world.terrain.vertex = [](float x, float, float& h) {
            h = 0.15f * x;
            return true;
        };
        ASSERT_TRUE(m_world.Attach(*CGameWorld::Get()->GetCollisionManager()));
        m_scene = new NiNode;
        NiTriShape* floor = SceneEffectsFloor(6.0f, -20.0f, 30.0f, 20.0f, 7.0f);
        floor->AddExtraData(new NiStringExtraData("fl"));
        m_scene->AttachChild(floor);
        m_scene->Update(0.0f);
        m_scene->UpdateProperties();
        m_world.roots.push_back(m_scene);
    }
    void TearDown() override
    {
        m_scene = nullptr;
        m_world.Release();
        CGameWorld::Destroy();
        CTexturePalette::Destroy();
        CZipManager::Destroy();
        CDataPath::SetTexturePath(m_savedTextures.c_str());
        NiImageConverter::SetImageConverter(m_savedConverter);
        m_savedConverter = nullptr;
        OsSetMessageBoxHook(nullptr);
    }

    static TempDir* ms_dir;
    static int ms_written;
    std::string m_savedTextures;
    NiImageConverterPtr m_savedConverter;
    CCollisionTestWorld m_world;
    NiNodePtr m_scene;
};
TempDir* SceneEffectsTest::ms_dir = nullptr;
int SceneEffectsTest::ms_written = 0;

class SceneEffectsRender : public SceneEffectsTest, public testing::WithParamInterface<SceneEffectsCase>
{};
} // namespace

TEST_P(SceneEffectsRender, MatchesItsReference)
{
    const SceneEffectsCase& c = GetParam();
    CRenderer renderer;
    CCamera camera;
    if (!SceneEffectsDevice(renderer, camera))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    IDirect3DDevice9* device = renderer.GetEngineRenderer()->GetD3DDevice();
    {
        // The fade's quad holds device data: it goes before the renderer, as in the program.
        SceneEffectsFadeScope fadeScope;
        CDecal decal;
        decal.Init(32.0f, 32.0f, 300, 20.0f, "eff_decal_ring.dds", NiColorA(1.0f, 0.8f, 0.4f, 1.0f));
        decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));

        // A trail 6 high behind a node swept along y in front of the decal, one step a frame.
        NiNodePtr trailRoot = new NiNode;
        NiNodePtr trailNode = new NiNode;
        trailRoot->AttachChild(trailNode);
        trailNode->SetTranslate(NiPoint3(-14.0f, -18.0f, 2.0f));
        trailRoot->Update(0.0f);
        auto trail = std::make_unique<CEffectKindTrail>();
        trail->Init(trailRoot, trailNode, NiPoint3(0, 0, 0), NiPoint3(8.0f, 5.0f, 0.0f), 0.0f, 1.5f, 24.0f,
                    "eff_trail.dds");
        ASSERT_TRUE(trail->IsBuilt());
        for (int step = 1; step <= 14; ++step)
        {
            trailNode->SetTranslate(NiPoint3(-14.0f + 2.0f * step, -18.0f + 1.5f * step, 2.0f));
            trailRoot->Update(0.0f);
            ASSERT_TRUE(trail->Update(0.05f * step, NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiMatrix3::IDENTITY));
        }
        trailRoot->Update(0.0f);
        trailRoot->UpdateProperties();
        trailRoot->UpdateEffects();

        renderer.SetBackgroundColor(0.15f, 0.25f, 0.15f);
        ASSERT_TRUE(renderer.BeginFrame());
        ASSERT_TRUE(renderer.BeginCamera(&camera, 7));
        decal.Render(&renderer);
        renderer.RenderDecalList();
        renderer.RenderScene(trailRoot, &camera);
        renderer.FlushAlphaSortedGeometry();
        if (c.halfFade)
        {
            CScreenFade::Get()->Start(0.2f, 0.4f, 0.6f, false, 2.0f);
            CScreenFade::Get()->UpdateAndDraw(&renderer, 1.0f);
        }
        const RenderReferenceImage frame = ReadRenderBackBuffer(device);
        renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        EXPECT_TRUE(MatchesRenderReference(frame, std::string("scene_effects_") + c.name));
        // A fade out at half its duration covers three quarters: the corner holds the ground
        // colour under 0.75 of the fade colour.
        const uint32_t corner = frame.Argb(2, 2);
        const int expected[3] = {c.halfFade ? 48 : 38, c.halfFade ? 92 : 64, c.halfFade ? 124 : 38};
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(int((corner >> (16 - 8 * channel)) & 0xFFu), expected[channel], 2) << channel;
        trail.reset();
    }
    renderer.Destroy();
}

const SceneEffectsCase kSceneEffectsCases[] = {
    {"decal_trail", false},
    {"decal_trail_half_fade", true},
};

INSTANTIATE_TEST_SUITE_P(Frames, SceneEffectsRender, testing::ValuesIn(kSceneEffectsCases),
                         [](const testing::TestParamInfo<SceneEffectsCase>& k) { return k.param.name; });

namespace
{
// One decal of the walk below: its texture (a foot mark's shares the properties of its texture,
// as the marks do), its size, where it lies, its colour and the direction of a mark.
struct SceneWalkDecal
{
    const char* texture;
    float size;
    NiPoint3 at;
    NiColorA color;
    bool mark;
};
} // namespace

// Marks of both feet fading along a walk that climbs onto the floor, crossed by rings of one
// texture in three colours: each decal overlaps the next, so the picture holds only in the
// list's order; a last mark lies apart from all. The whole list drawn at once gives the frame of
// the decals drawn one at a time, pixel for pixel, also in a later frame after the fade and a
// move.
TEST_F(SceneEffectsTest, OverlappingFadingMarksAndRingsDrawAsTheyWouldOneByOne)
{
    CRenderer renderer;
    CCamera camera;
    if (!SceneEffectsDevice(renderer, camera))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    IDirect3DDevice9* device = renderer.GetEngineRenderer()->GetD3DDevice();
    const SceneWalkDecal walk[] = {
        {"footMark_L.dds", 16.0f, NiPoint3(-22.0f, -18.0f, -3.3f), NiColorA(1.0f, 1.0f, 1.0f, 1.0f), true},
        {"select.dds", 22.0f, NiPoint3(-16.0f, -11.0f, -2.4f), NiColorA(1.0f, 0.2f, 0.2f, 0.9f), false},
        {"footMark_R.dds", 16.0f, NiPoint3(-11.0f, -5.0f, -1.65f), NiColorA(1.0f, 1.0f, 1.0f, 0.8f), true},
        {"select.dds", 22.0f, NiPoint3(-4.0f, 0.0f, -0.6f), NiColorA(0.2f, 0.4f, 1.0f, 0.7f), false},
        {"footMark_L.dds", 16.0f, NiPoint3(2.0f, 5.0f, 0.3f), NiColorA(1.0f, 1.0f, 1.0f, 0.6f), true},
        {"footMark_R.dds", 16.0f, NiPoint3(7.0f, 9.0f, 7.0f), NiColorA(1.0f, 1.0f, 1.0f, 0.45f), true},
        {"select.dds", 22.0f, NiPoint3(13.0f, 12.0f, 7.0f), NiColorA(0.2f, 1.0f, 0.3f, 0.8f), false},
        {"footMark_L.dds", 16.0f, NiPoint3(18.0f, 16.0f, 7.0f), NiColorA(1.0f, 1.0f, 1.0f, 0.3f), true},
        {"footMark_R.dds", 16.0f, NiPoint3(-24.0f, 22.0f, -3.6f), NiColorA(1.0f, 1.0f, 1.0f, 0.9f), true},
    };
    std::vector<std::unique_ptr<CDecal>> decals;
    for (const SceneWalkDecal& w : walk)
    {
        auto decal = std::make_unique<CDecal>();
        decal->Init(w.size, w.size, 300, 10.0f, w.texture, NiColorA(w.color.r, w.color.g, w.color.b, 1.0f));
        if (w.mark)
        {
            decal->ShareProperties(CDecal::SharedProperties(w.texture));
            decal->SetDirection(NiPoint3(0.6f, 0.8f, 0.0f));
        }
        decal->SetPosition(w.at);
        // The fade sets the alpha after the mark is laid.
        decal->SetAlpha(w.color.a);
        decals.push_back(std::move(decal));
    }
    ASSERT_NE(decals[6]->GetModelShape(), nullptr) << "the ring on the floor";

    auto drawFrame = [&](bool oneByOne) {
        renderer.SetBackgroundColor(0.8f, 0.75f, 0.6f);
        EXPECT_TRUE(renderer.BeginFrame());
        EXPECT_TRUE(renderer.BeginCamera(&camera, 7));
        for (const std::unique_ptr<CDecal>& decal : decals)
        {
            decal->Render(&renderer);
            if (oneByOne)
                renderer.RenderDecalList();
        }
        renderer.RenderDecalList();
        RenderReferenceImage frame = ReadRenderBackBuffer(device);
        renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        return frame;
    };
    const RenderReferenceImage whole = drawFrame(false);
    const RenderReferenceImage single = drawFrame(true);
    EXPECT_TRUE(MatchesRenderReference(single, "scene_effects_walk_marks"));
    EXPECT_EQ(CountDifferingPixels(whole, single, 0), 0u);

    // The next frames: every decal faded further and one mark laid a little on (its texture
    // coordinates move): the list at once again gives the decals one by one.
    for (size_t i = 0; i < decals.size(); ++i)
        decals[i]->SetAlpha(0.6f * walk[i].color.a);
    decals[2]->SetPosition(walk[2].at + NiPoint3(2.0f, 1.0f, 0.3f));
    const RenderReferenceImage wholeLater = drawFrame(false);
    const RenderReferenceImage singleLater = drawFrame(true);
    EXPECT_EQ(CountDifferingPixels(wholeLater, singleLater, 0), 0u);
    EXPECT_GT(CountDifferingPixels(wholeLater, whole, 0), 0u) << "the fade shows";
    decals.clear();
    renderer.Destroy();
}
