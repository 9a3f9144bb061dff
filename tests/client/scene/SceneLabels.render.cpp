// What floats over a character, drawn on the drawing device against reference images from the
// game camera: the name plate with its second line over the head, and a damage number, a
// critical number with its sign and a word glyph rising beside it (the numbers at scale 3: at
// scale 1 a glyph keeps to about 1.7 % of the half screen height, a pixel or two here).
#include "NameNumberTestSupport.h"
#include "SceneTestSupport.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/scene/Name.h"
#include "client/scene/Number.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/util/DataPath.h"
#include "client/world/GameCamera.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleEffects.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDevImageConverter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr int kLabelsScreen = 256;

IDirect3DDevice9*& SceneLabelsDevice()
{
    static IDirect3DDevice9* device = nullptr;
    return device;
}

class SceneLabelsRender : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
        // The glyph textures are written before any renderer exists.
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
        // The renderer outlives the glyph templates, whose geometry the drawn clones share.
        SRendererDesc desc;
        desc.width = kLabelsScreen;
        desc.height = kLabelsScreen;
        m_renderer = std::make_unique<CRenderer>();
        if (!m_renderer->Create(desc))
        {
            m_renderer.reset();
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        }
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { m_reports.push_back(e); });
        std::string saved;
        CDataPath::GetDataPath("", saved);
        m_savedDataPath = saved;
        CDataPath::SetDataPath(
            ((std::filesystem::path(KESTRAVA_SOURCE_DIR) / "data").lexically_normal().string() + "/").c_str());
        m_savedTextures = CDataPath::GetTextureDir();
        CDataPath::SetTexturePath((ms_dir->Path() / "textures").string().append("/").c_str());
        m_savedConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        CZipManager::Create();
        CTexturePalette::Create();
        CGameInfo::Create();
        CNumber::CreateTemplates();
    }
    void TearDown() override
    {
        if (!m_renderer)
            return;
        CNumber::DestroyTemplates();
        CGameInfo::Destroy();
        CTexturePalette::Destroy();
        CZipManager::Destroy();
        NiImageConverter::SetImageConverter(m_savedConverter);
        m_savedConverter = nullptr;
        CDataPath::SetTexturePath(m_savedTextures.c_str());
        CDataPath::SetDataPath(m_savedDataPath.c_str());
        SetAssertionRecorder(nullptr);
        OsSetMessageBoxHook(nullptr);
        m_renderer->Destroy();
        m_renderer.reset();
    }

    static TempDir* ms_dir;
    static int ms_written;
    std::string m_savedDataPath;
    std::string m_savedTextures;
    NiImageConverterPtr m_savedConverter;
    std::vector<std::string> m_reports;
    std::unique_ptr<CRenderer> m_renderer;
};
TempDir* SceneLabelsRender::ms_dir = nullptr;
int SceneLabelsRender::ms_written = 0;

// The name plates' text surface lives on the frame's device, for one test.
struct SSceneLabelsText
{
    explicit SSceneLabelsText(IDirect3DDevice9* device)
    {
        SceneLabelsDevice() = device;
        UIDeviceManager::SetDeviceSource([]() { return SceneLabelsDevice(); });
        UIDeviceManager::Create();
        CName::CreateTextSurface();
    }
    ~SSceneLabelsText()
    {
        CName::DestroyStatics();
        UIDeviceManager::Destroy();
        UIDeviceManager::SetDeviceSource(nullptr);
        SceneLabelsDevice() = nullptr;
    }
    SSceneLabelsText(const SSceneLabelsText&) = delete;
    SSceneLabelsText& operator=(const SSceneLabelsText&) = delete;
};

// An application with only its game camera, freed here since the application's shut-down does
// not run.
struct SSceneLabelsApp
{
    SSceneLabelsApp() { app.CreateCamera(); }
    ~SSceneLabelsApp() { delete app.GetCamera(); }
    CGameApp app;
};
} // namespace

TEST_F(SceneLabelsRender, NamePlateAndRisingNumbers)
{
    CRenderer& renderer = *m_renderer;
    IDirect3DDevice9* device = renderer.GetEngineRenderer()->GetD3DDevice();
    {
        SSceneLabelsApp shell;
        CGameCamera* camera = shell.app.GetCamera();
        ASSERT_NE(camera, nullptr);
        camera->Init();
        camera->SetScreenSize(float(kLabelsScreen), float(kLabelsScreen));
        camera->SetTarget(NiPoint3(0.0f, 0.0f, 14.0f));
        camera->SetYaw(0.0f);
        camera->SetPitch(0.15f);
        camera->SetDistance(60.0f);
        camera->UpdateFrustum();
        camera->UpdateTransform();

        SSceneLabelsText text(device);
        CTestMaster master;
        master.SetHeight(18.0f);
        CName name;
        name.Init(&master, "Arin", "Guild of the Road", 0, 0, false, true, 0, false);
        ASSERT_NE(name.GetRoot(), nullptr);
        // A plain hit on the left, a critical hit with its sign on the right, and a word glyph
        // ("m", a miss) between them, each 0.6 s into its rise.
        struct SNumberRow
        {
            int32_t value;
            bool critical;
            int32_t kind;
            bool withSign;
            float x;
        };
        const SNumberRow rows[] = {
            {250, false, -1, false, -12.0f}, {1234, true, -1, true, 12.0f}, {0, false, 0, false, 0.0f}};
        std::vector<std::unique_ptr<CTestMaster>> targets;
        std::vector<std::unique_ptr<CNumber>> numbers;
        for (const SNumberRow& row : rows)
        {
            targets.push_back(std::make_unique<CTestMaster>());
            targets.back()->m_position = NiPoint3(row.x, 0.0f, -4.0f);
            targets.back()->SetHeight(4.0f);
            numbers.push_back(std::make_unique<CNumber>());
            numbers.back()->Init(row.value, targets.back().get(), 1.0f, 0.6f, 0.2f, row.critical, 3.0f, row.kind, false,
                                 row.withSign, false);
        }
        name.Update(0.1f, 0.1f);
        for (auto& number : numbers)
            ASSERT_FALSE(number->Update(0.6f, 0.6f));

        renderer.SetBackgroundColor(0.1f, 0.1f, 0.2f);
        ASSERT_TRUE(renderer.BeginFrame());
        ASSERT_TRUE(renderer.BeginCamera(camera, 7));
        name.Render(&renderer);
        for (auto& number : numbers)
            number->Render(&renderer);
        renderer.RenderBillboardEffectList();
        const RenderReferenceImage frame = ReadRenderBackBuffer(device);
        renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        EXPECT_TRUE(MatchesRenderReference(frame, "scene_labels_name_numbers"));
        for (auto& number : numbers)
            number->DetachFromMaster();
        name.DetachFromMaster();
    }
    // The shell makes its camera without a renderer of its own: that one report is expected.
    for (const std::string& report : m_reports)
        if (report != "m_pRenderer")
            ADD_FAILURE() << report;
}
