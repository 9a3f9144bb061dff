// Lens flare on the drawing device over a black picture, against reference images: the sun on
// the screen centre (every sprite on the centre, full intensity), the sun towards the top-left
// corner (the sprites spread along the diagonal through the centre, dimmer), two of the five
// rays blocked (the centre picture at 0.6), and every ray blocked (nothing drawn).
#include "LensFlareTestSupport.h"
#include "RenderReference.h"
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/LensFlare.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleRenderData.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Each case creates its own renderer with a 64 by 64 picture, gives the flare a sun direction and
// a ray tester, draws it over black and compares the pixels read back with the reference named
// after the case. Two cameras take part: the engine camera from LensFlareCamera goes into the
// flare's set-up and update, while the CCamera opens the pass the sprites are drawn in. The engine
// libraries start once for the suite, and the process-wide texture path, image converter, zip
// manager and texture palette are swapped in and out around each case.
constexpr int kFlareScreen = 64;

struct LensFlareRenderCase
{
    const char* name;
    float sx, sy;
    // Zero-based places in the order the rays are cast; {2, 4} makes the third and fifth report a
    // hit.
    std::set<int> blocked;
};

class LensFlareRender : public testing::TestWithParam<LensFlareRenderCase>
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
        ASSERT_GT(datagen::WriteSampleRenderData(m_dir.Path().string()), 0);
        m_savedTextures = CDataPath::GetTextureDir();
        // The temporary string lives until the call returns, so its c_str() is valid only during
        // SetTexturePath.
        CDataPath::SetTexturePath((m_dir.Path() / "textures").string().append("/").c_str());
        // Held by a smart pointer before the global converter is replaced, so the old one survives
        // until TearDown puts it back.
        m_savedConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        CZipManager::Create();
        CTexturePalette::Create();
    }
    void TearDown() override
    {
        CTexturePalette::Destroy();
        CZipManager::Destroy();
        CDataPath::SetTexturePath(m_savedTextures.c_str());
        NiImageConverter::SetImageConverter(m_savedConverter);
        m_savedConverter = nullptr;
    }

    TempDir m_dir;
    std::string m_savedTextures;
    NiImageConverterPtr m_savedConverter;
};
} // namespace

TEST_P(LensFlareRender, MatchesItsReference)
{
    const LensFlareRenderCase& c = GetParam();
    CRenderer renderer;
    SRendererDesc desc;
    desc.width = kFlareScreen;
    desc.height = kFlareScreen;
    // The skip leaves the test body at once, but TearDown still runs and restores the globals.
    if (!renderer.Create(desc))
        GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
    IDirect3DDevice9* device = renderer.GetEngineRenderer()->GetD3DDevice();
    CCamera camera;
    camera.Init();
    camera.SetScreenSize(float(kFlareScreen), float(kFlareScreen));
    camera.UpdateFrustum();
    camera.UpdateTransform();
    {
        // The flare, its sprites and the sun objects live in this inner block so that they are
        // released before renderer.Destroy().
        NiCameraPtr sunCamera = LensFlareCamera();
        NiNodePtr sunVisible = new NiNode;
        CLensFlare flare;
        flare.Create(sunCamera);
        LensFlareRays rays(c.blocked);
        flare.UpdateWithSunVector(sunCamera, sunVisible, &rays, LensFlareSunAt(c.sx, c.sy));
        renderer.SetBackgroundColor(0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(renderer.BeginFrame());
        ASSERT_TRUE(renderer.BeginCamera(&camera, 7));
        flare.Draw(&renderer);
        // Read before DisplayFrame, because a back buffer need not keep its contents once it has
        // been presented.
        const RenderReferenceImage frame = ReadRenderBackBuffer(device);
        renderer.EndCamera();
        renderer.EndFrame();
        renderer.DisplayFrame();
        EXPECT_TRUE(MatchesRenderReference(frame, std::string("lens_flare_") + c.name));
    }
    renderer.Destroy();
}

// The names become both test names and reference names, so they must be unique and hold only
// letters, digits and underscores.
const LensFlareRenderCase kLensFlareRenderCases[] = {
    {"centre", 0.5f, 0.5f, {}},
    {"corner", 0.2f, 0.8f, {}},
    {"two_rays_blocked", 0.5f, 0.5f, {2, 4}},
    {"all_rays_blocked", 0.5f, 0.5f, {0, 1, 2, 3, 4}},
};

INSTANTIATE_TEST_SUITE_P(Sun, LensFlareRender, testing::ValuesIn(kLensFlareRenderCases),
                         [](const testing::TestParamInfo<LensFlareRenderCase>& k) { return k.param.name; });
