// A sample body dressed from the shape table (head, hair, helmet, garments, a weapon in the hand
// and a guard), loaded on the entity loader thread and drawn on the drawing device against a
// reference image, from a fixed camera in front of it and one beside it.
#include "SceneLoadTestSupport.h"
#include "SceneTestSupport.h"
#include "client/objects/EntityMessages.h"
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/RenderServices.h"
#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/render/TexturePalette.h"
#include "client/scene/PartSkinnedModel.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleAnimations.h"
#include "datagen/SampleBodies.h"
#include "datagen/SampleRenderData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/system/NiSearchPath.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr int kBodyScreen = 96;

struct SceneBodyCase
{
    const char* name;
    float yaw;
};

class SceneBodyRender : public testing::TestWithParam<SceneBodyCase>
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
        // The models and textures are written before any renderer exists.
        ms_dir = new TempDir;
        std::string error;
        // The blank texture first; the bodies' own fallback model replaces the render layer's.
        if (datagen::WriteSampleRenderData(ms_dir->Path().string()) <= 0)
            ADD_FAILURE() << "render sample data";
        ms_written = datagen::WriteSampleBodies(ms_dir->Path().string(), KESTRAVA_SOURCE_DIR "/data/models", error);
        if (ms_written <= 0)
            ADD_FAILURE() << error;
        ms_dir->Write("xmls/pcShapeInfo.xml", ReadSourceFile(KESTRAVA_SOURCE_DIR "/data/xmls/pcShapeInfo.xml"));
    }
    static void TearDownTestSuite()
    {
        delete ms_dir;
        ms_dir = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    static std::string ReadSourceFile(const char* path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void SetUp() override
    {
        ASSERT_GT(ms_written, 0);
        // The renderer outlives the part model cache, whose geometry holds device data.
        SRendererDesc desc;
        desc.width = kBodyScreen;
        desc.height = kBodyScreen;
        m_renderer = std::make_unique<CRenderer>();
        if (!m_renderer->Create(desc))
        {
            m_renderer.reset();
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        }
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        CZipManager::Create();
        CDataPath::GetModelPath("", m_savedModelPath);
        m_savedTextures = CDataPath::GetTextureDir();
        CDataPath::SetDataPath((ms_dir->Path().string() + "/").c_str());
        CDataPath::SetModelPath((ms_dir->Path().string() + "/models/").c_str());
        CDataPath::SetTexturePath((ms_dir->Path() / "textures").string().append("/").c_str());
        // Model textures are found in the texture folder, as the program sets it at start-up.
        m_savedSearchPath = NiSearchPath::GetDefaultPath();
        NiSearchPath::SetDefaultPath((ms_dir->Path() / "textures").string().append("/").c_str());
        m_savedConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        CTexturePalette::Create();
        SPcShape::Load();
        CGameWorld::Create();
        CActorManagerPalette::Create();
        CPartsModelResMgr::Create();
        CPartSkinnedModel::CreateExtraData();
    }
    void TearDown() override
    {
        if (!m_renderer)
            return;
        CPartSkinnedModel::DestroyExtraData();
        CGameWorld::Destroy();
        CPartsModelResMgr::Destroy();
        CActorManagerPalette::Destroy();
        SPcShape::Release();
        CTexturePalette::Destroy();
        NiImageConverter::SetImageConverter(m_savedConverter);
        m_savedConverter = nullptr;
        NiSearchPath::SetDefaultPath(m_savedSearchPath.c_str());
        CDataPath::SetTexturePath(m_savedTextures.c_str());
        CDataPath::SetModelPath(m_savedModelPath.c_str());
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
        OsSetMessageBoxHook(nullptr);
        m_renderer->Destroy();
        m_renderer.reset();
    }
    // Every queued load finished and handed over, then one update; `updates` times.
    static void LoadAll(CPartSkinnedModel& model, int updates = 8)
    {
        CGameWorld* world = CGameWorld::Get();
        for (int round = 0; round < updates; ++round)
        {
            ASSERT_TRUE(RunSceneLoadFrames(world));
            model.Update(0.0f, 0.0f);
        }
    }

    static TempDir* ms_dir;
    static int ms_written;
    std::string m_savedModelPath;
    std::string m_savedTextures;
    std::string m_savedSearchPath;
    NiImageConverterPtr m_savedConverter;
    std::unique_ptr<CRenderer> m_renderer;
};
TempDir* SceneBodyRender::ms_dir = nullptr;
int SceneBodyRender::ms_written = 0;
} // namespace

TEST_P(SceneBodyRender, MatchesItsReference)
{
    const SceneBodyCase& c = GetParam();
    CRenderer& renderer = *m_renderer;
    IDirect3DDevice9* device = renderer.GetEngineRenderer()->GetD3DDevice();
    CCamera camera;
    camera.Init();
    camera.SetScreenSize(float(kBodyScreen), float(kBodyScreen));
    // The whole view at the body's scale: the body fills the same part of the picture.
    const float scale = datagen::SAMPLE_ACTOR_SCALE;
    camera.SetNearFar(0.1f * scale, 100.0f * scale);
    camera.SetFOV(0.6f);
    camera.SetTarget(NiPoint3(0.0f, 0.0f, 1.0f * scale));
    camera.SetYaw(c.yaw);
    camera.SetPitch(0.2f);
    camera.SetDistance(4.2f * scale);
    camera.UpdateFrustum();
    camera.UpdateTransform();
    {
        // The male body of the first tribe with helmet, garments, a right-hand weapon and a guard.
        SPcShape shape(0, 0, 0, 0, 0, 0, 7301, -1, -1, -1, -1, 7302, 7303, 7304, 7305, -1, -1, 5111, 6201);
        shape.showHelmet = 1;
        CRecordingGameObject game;
        CPartSkinnedModel model;
        model.SetGameObject(&game);
        NiTransform start;
        start.MakeIdentity();
        model.Init(start, shape, 0, 0, false);
        LoadAll(model);
        ASSERT_TRUE(model.IsLoaded());
        // The weapon in the hand, not on the back.
        model.OnMessage(nullptr, ENTM_WEAPON_PLACEMENT, 0, 1);
        model.Update(0.0f, 0.0f);
        NiNode* root = model.GetModelRoot();
        ASSERT_NE(root, nullptr);

        renderer.SetBackgroundColor(0.2f, 0.2f, 0.25f);
        ASSERT_TRUE(renderer.BeginFrame());
        ASSERT_TRUE(renderer.BeginCamera(&camera, 7));
        renderer.RenderScene(root, &camera);
        renderer.FlushAlphaSortedGeometry();
        const RenderReferenceImage frame = ReadRenderBackBuffer(device);
        renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        EXPECT_TRUE(MatchesRenderReference(frame, std::string("scene_body_") + c.name));
    }
}

const SceneBodyCase kSceneBodyCases[] = {
    {"front", 0.0f},
    {"side", 1.5707964f},
};

INSTANTIATE_TEST_SUITE_P(Cameras, SceneBodyRender, testing::ValuesIn(kSceneBodyCases),
                         [](const testing::TestParamInfo<SceneBodyCase>& k) { return k.param.name; });
