// The sample sky dome through the program's sky effects on the drawing device, against
// reference images: noon, dusk and midnight from the same camera, and the water dome when the
// camera is wholly inside volume fog. The sky manager publishes the time of day and the map's
// blended background values the effects read.
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/terrain/BackgroundParam.h"
#include "client/terrain/SkyDome.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/TimeOfDay.h"
#include "client/terrain/support/SkyEffectScope.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleModels.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
constexpr int kSkyScreen = 64;

struct SkyDomeRenderCase
{
    const char* name;
    float timeOfDay;
    float volumeAmount; // 0: wholly inside volume fog
};

class SkyDomeRender : public testing::TestWithParam<SkyDomeRenderCase>
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    void SetUp() override
    {
        ASSERT_GT(datagen::WriteSampleModels(m_dir.Path().string()), 0);
        CDataPath::SetModelPath((m_dir.Path() / "models").string().append("/").c_str());
        CZipManager::Create();
        CDataPath::SetDataPath((std::string(KESTRAVA_SOURCE_DIR) + "/data/").c_str());
        LoadSkyDomeList();
        m_band = GetTimeOfDayIndex();
        m_blend = GetTimeOfDayBlend();
    }
    void TearDown() override
    {
        SetTimeOfDayIndex(m_band);
        SetTimeOfDayBlend(m_blend);
        ClearSkyDomeList();
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
        CDataPath::SetModelPath("");
    }
    // A map whose dusk glows orange, with white clouds.
    static CBackGroundParam SkyParam()
    {
        CBackGroundParam param;
        for (SFogRecord& fog : param.m_fogSteps)
            fog.skyFogColor = {0.9f, 0.4f, 0.1f};
        return param;
    }

    TempDir m_dir;
    int32_t m_band = 1;
    float m_blend = 1.0f;
};
} // namespace

TEST_P(SkyDomeRender, MatchesItsReference)
{
    const SkyDomeRenderCase& c = GetParam();
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = kSkyScreen;
    desc.height = kSkyScreen;
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    IDirect3DDevice9* device = renderer.GetEngineRenderer()->GetD3DDevice();
    {
        SkyEffectScope effects;
        ASSERT_TRUE(effects.IsComplete());
        CCamera camera;
        camera.Init();
        camera.SetScreenSize(float(kSkyScreen), float(kSkyScreen));
        camera.SetNearFar(3.0f, 3000.0f);
        // Looking north and a little up, so the horizon crosses the lower part of the view.
        camera.SetTarget(NiPoint3(0.0f, 0.0f, 10.0f));
        camera.SetYaw(0.0f);
        camera.SetPitch(-0.3f);
        camera.SetDistance(1.0f);
        camera.UpdateFrustum();
        camera.UpdateTransform();
        CSkyManager sky;
        sky.InitForLogin(&camera);
        ASSERT_NE(sky.GetSkyDome()->GetSkyRoot(), nullptr);
        CBackGroundParam param = SkyParam();
        sky.SetTimeOfDay(c.timeOfDay);
        sky.GetVolumeFogAmount() = c.volumeAmount;
        sky.Update(0.0f, 0.0f, &camera, &param, nullptr, nullptr);
        renderer.SetBackgroundColor(0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(renderer.BeginFrame());
        ASSERT_TRUE(renderer.BeginCamera(&camera, 7));
        sky.DrawSkyDome(&renderer, &camera, true);
        renderer.FlushAlphaSortedGeometry();
        const RenderReferenceImage frame = ReadRenderBackBuffer(device);
        renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        EXPECT_TRUE(MatchesRenderReference(frame, std::string("sky_dome_") + c.name));
    }
    renderer.Destroy();
}

const SkyDomeRenderCase kSkyDomeRenderCases[] = {
    {"noon", 0.0f, 1.0f},
    {"dusk", 0.3f, 1.0f},
    {"midnight", 0.5f, 1.0f},
    {"under_water", 0.0f, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Times, SkyDomeRender, testing::ValuesIn(kSkyDomeRenderCases),
                         [](const testing::TestParamInfo<SkyDomeRenderCase>& k) { return k.param.name; });
