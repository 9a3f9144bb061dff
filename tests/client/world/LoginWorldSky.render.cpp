// The login scene on the drawing device: with its empty sample map the frame shows the sky
// manager's dome (the sample dome from the generator, found through the sample sky-dome list)
// through the login camera: the pale sky above the horizon at the top of the view, the dim ground
// haze below it at the bottom.
#include "client/render/DX9Renderer.h"
#include "client/render/Renderer.h"
#include "client/streaming/ModelRootNode.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/SkyDome.h"
#include "client/terrain/SkyDomeList.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/support/SkyEffectScope.h"
#include "client/util/DataPath.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/LoginWorld.h"
#include "client/world/WorldFrame.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleModels.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/TempDir.h"

#include "client/render/RenderReference.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
class CLoginSkyServices : public CWorldFrameServices
{
public:
    CRenderer* renderer = nullptr;
    CGameCamera* camera = nullptr;
    void UpdateInput() override {}
    CRenderer* GetRenderer() override { return renderer; }
    CCamera* GetCamera() override { return camera; }
    bool PollNetwork(int& outCode) override
    {
        outCode = 0;
        return false;
    }
};

class LoginWorldSkyRender : public testing::Test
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
    // The back buffer's pixel as 0xAARRGGBB.
    static uint32_t Pixel(IDirect3DDevice9* device, int x, int y) { return ReadRenderBackBuffer(device).Argb(x, y); }
};
} // namespace

TEST_F(LoginWorldSkyRender, TheSceneShowsItsSkyDomeThroughTheLoginCamera)
{
    TempDir dir;
    ASSERT_GT(datagen::WriteSampleModels(dir.Path().string()), 0);
    CDataPath::SetModelPath((dir.Path() / "models").string().append("/").c_str());
    // The sky manager finds the dome through the program's sky-dome list.
    CZipManager::Create();
    CDataPath::SetDataPath((std::string(KESTRAVA_SOURCE_DIR) + "/data/").c_str());
    LoadSkyDomeList();
    ASSERT_FALSE(GetSkyDomeList().empty());
    {
        CRenderer renderer;
        SRendererDesc desc;
        desc.width = 64;
        desc.height = 64;
        if (!renderer.Create(desc))
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        renderer.SetBackgroundColor(0.0f, 0.0f, 0.0f);
        // The program's sky effects put the sky at a fixed depth: the dome (radius 3500, drawn
        // for the far pass of the game world) shows inside the login camera's far plane.
        SkyEffectScope effects;
        ASSERT_TRUE(effects.IsComplete());
        auto camera = std::make_unique<CGameCamera>();
        camera->Init();
        camera->SetScreenSize(64.0f, 64.0f);
        camera->SetNearFar(3.0f, 3000.0f);
        camera->UpdateFrustum();
        CLoginSkyServices services;
        services.renderer = &renderer;
        services.camera = camera.get();
        CGameWorld::Create();
        CLoginWorld::Create();
        CLoginWorld::Get()->SetFrameServices(&services);
        // A frame before the first map draws the interface and no world pass.
        CLoginWorld::Get()->Update();
        // The first login scene of the sample: yaw 90, pitch 15, distance 80, fov 45 (radians).
        const float lookAt[3] = {0.0f, 0.0f, 10.0f};
        CLoginWorld::Get()->LoadMap(0, "login_main", lookAt, false, 1.5708f, 0.2618f, 80.0f, 0.7854f, 0);
        ASSERT_NE(CLoginWorld::Get()->GetSkyManager()->GetSkyDome()->GetSkyRoot(), nullptr);
        // The dome follows the camera in the frame's last step; the next frame draws it there.
        CLoginWorld::Get()->Update();
        CLoginWorld::Get()->Update();
        // Each frame ran the world's 17 passes; the layer flag is down between frames.
        EXPECT_EQ(CLoginWorld::Get()->GetSeamlessWorld()->GetRenderPassCount(), 34u);
        EXPECT_FALSE(CModelRootNode::IsSceneLayerPass());
        IDirect3DDevice9* device = renderer.GetEngineRenderer()->GetD3DDevice();
        const uint32_t top = Pixel(device, 32, 1);
        const uint32_t low = Pixel(device, 32, 62);
        const auto red = [](uint32_t c) { return (c >> 16) & 0xFF; };
        const auto blue = [](uint32_t c) { return c & 0xFF; };
        EXPECT_GT(blue(top), 150u) << std::hex << top;
        EXPECT_GT(blue(top), red(top)) << std::hex << top;
        EXPECT_GT(blue(low), 40u) << std::hex << low << ": the dome covers the whole view";
        EXPECT_LT(blue(low), blue(top)) << std::hex << low << " below " << top;
        CLoginWorld::Destroy();
        CGameWorld::Destroy();
        camera.reset();
    }
    ClearSkyDomeList();
    CDataPath::SetDataPath("");
    CZipManager::Destroy();
    CDataPath::SetModelPath("");
}
