// The sample scene drawn through NiDX9Renderer on the drawing device, one object at a time,
// against reference images in tests/data/render (KESTRAVA_UPDATE_RENDER=1 rewrites them):
// every map kind, both texture effects, strips, alpha blending, lights and multipass fog.
#include "datagen/SampleScene.h"
#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiCullingProcess.h"
#include "engine/main/NiDrawSceneUtility.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/SurfaceImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr unsigned kSceneSize = 64;

struct SceneCase
{
    const char* object;
    // Texture units the passes may use (0: the device's own); fewer force the fixed-function
    // material to draw in several passes. Such a case is drawn by that material: the generated
    // programs sample every map in one pass whatever the units of the fixed-function stages.
    unsigned textureUnits;
};

std::ostream& operator<<(std::ostream& os, const SceneCase& c)
{
    return os << c.object;
}

class SampleSceneRender : public testing::TestWithParam<SceneCase>
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiStartUpEngine();
        // Written before any renderer exists: a renderer makes the textures' device data at
        // once and may let their pixels go, which would save textures without images.
        Dir() = new TempDir;
        Written() = datagen::WriteSampleScene(Dir()->Path().string());
    }
    static void TearDownTestSuite()
    {
        delete Dir();
        Dir() = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    static TempDir*& Dir()
    {
        static TempDir* s_dir = nullptr;
        return s_dir;
    }
    static bool& Written()
    {
        static bool s_written = false;
        return s_written;
    }
    void SetUp() override
    {
        renderer =
            NiDX9Renderer::Create(kSceneSize, kSceneSize, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0,
                                  NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0, NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE,
                                  NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        if (!renderer)
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        savedUnits = NiD3DPass::GetMaxSimultaneousTextures();
        savedStages = NiD3DPass::GetMaxTextureBlendStages();
        savedFixedFunction = NiStandardMaterial::GetFixedFunctionOnly();
    }
    void TearDown() override
    {
        if (renderer)
        {
            NiD3DPass::SetMaxSimultaneousTextures(savedUnits);
            NiD3DPass::SetMaxTextureBlendStages(savedStages);
            NiStandardMaterial::SetFixedFunctionOnly(savedFixedFunction);
        }
        scene = nullptr;
        renderer = nullptr;
    }
    // The scene as the generator writes it, read back through the engine's loader.
    bool LoadScene()
    {
        if (!Written())
            return false;
        NiStream stream;
        const std::string path = (Dir()->Path() / datagen::SampleSceneFile()).string();
        if (!stream.Load(path.c_str()) || stream.GetObjectCount() == 0)
            return false;
        scene = NiDynamicCast(NiNode, stream.GetObjectAt(0));
        return scene != nullptr;
    }
    // Only the named object is drawn, seen from 5 units above it looking down -z.
    void Draw(const char* object)
    {
        NiPoint3 at(0, 0, 0);
        for (const std::string& name : datagen::SampleSceneObjects())
            if (NiAVObject* child = scene->GetObjectByName(NiFixedString(name.c_str())))
            {
                child->SetAppCulled(name != object);
                if (name == object)
                    at = child->GetTranslate();
            }
        scene->Update(0.0f);
        scene->UpdateProperties();
        scene->UpdateEffects();
        NiCameraPtr camera = new NiCamera;
        NiMatrix3 rotation;
        rotation.SetCol(0, NiPoint3(0, 0, -1));
        rotation.SetCol(1, NiPoint3(0, 1, 0));
        rotation.SetCol(2, NiPoint3(1, 0, 0));
        camera->SetRotate(rotation);
        camera->SetTranslate(at + NiPoint3(0, 0, 5));
        camera->SetViewFrustum(NiFrustum(-0.25f, 0.25f, 0.25f, -0.25f, 1.0f, 10.0f, false));
        camera->Update(0.0f);
        renderer->SetBackgroundColor(NiColorA(0.1f, 0.1f, 0.1f, 1.0f));
        // The frame before was read back, not yet shown.
        if (renderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY)
            renderer->DisplayFrame();
        ASSERT_TRUE(renderer->BeginFrame());
        ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(7));
        renderer->SetCameraData(camera);
        NiCullingProcess culler(nullptr);
        NiVisibleArray visible;
        NiCullAndDrawScene(camera, scene, culler, &visible);
        ASSERT_TRUE(renderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(renderer->EndFrame());
    }
    // The back buffer as RGBA bytes, top row first.
    std::vector<uint8_t> BackBuffer()
    {
        ScreenImage image;
        ReadBackBufferImage(renderer->GetD3DDevice(), image);
        return image.rgba;
    }
    void ExpectMatchesReference(const std::string& name, int tolerance = 6)
    {
        ScreenImage actual;
        ReadBackBufferImage(renderer->GetD3DDevice(), actual);
        ASSERT_EQ(actual.rgba.size(), size_t(kSceneSize) * kSceneSize * 4);
        EXPECT_TRUE(MatchesReferenceImage(actual,
                                          std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/render/" + name + ".png",
                                          tolerance, 0, std::string(KESTRAVA_BINARY_DIR) + "/" + name + ".actual.png"));
    }

    NiDX9RendererPtr renderer;
    NiNodePtr scene;
    unsigned savedUnits = 0;
    bool savedFixedFunction = false;
    unsigned savedStages = 0;
};

TEST_P(SampleSceneRender, ObjectMatchesItsReference)
{
    const SceneCase& c = GetParam();
    ASSERT_TRUE(LoadScene());
    if (c.textureUnits)
    {
        NiStandardMaterial::SetFixedFunctionOnly(true);
        NiD3DPass::SetMaxSimultaneousTextures(c.textureUnits);
        NiD3DPass::SetMaxTextureBlendStages(c.textureUnits);
    }
    Draw(c.object);
    ExpectMatchesReference(std::string("scene_") + c.object +
                           (c.textureUnits ? "_" + std::to_string(c.textureUnits) : ""));
}

const SceneCase kSceneCases[] = {
    {"base", 0}, {"dark", 0},   {"detail", 0},        {"gloss", 0},           {"glow", 0},
    {"bump", 0}, {"decal", 0},  {"environment", 0},   {"projected_light", 0}, {"alpha", 0},
    {"lit", 0},  {"strips", 0}, {"multipass_fog", 0}, {"multipass_fog", 2},
};

INSTANTIATE_TEST_SUITE_P(Objects, SampleSceneRender, testing::ValuesIn(kSceneCases),
                         [](const testing::TestParamInfo<SceneCase>& k) {
                             return std::string(k.param.object) +
                                    (k.param.textureUnits ? "_" + std::to_string(k.param.textureUnits) : "");
                         });

// Drawn one after the other in one renderer: nothing of an object's draw may leak into the
// next (effect states are made anew by every update and may reuse an address).
TEST_F(SampleSceneRender, EveryObjectIsDrawnAndARepeatedFrameLooksTheSame)
{
    ASSERT_TRUE(LoadScene());
    for (const std::string& name : datagen::SampleSceneObjects())
    {
        SCOPED_TRACE(name);
        Draw(name.c_str());
        const std::vector<uint8_t> first = BackBuffer();
        // Something other than the clear colour is seen at the centre.
        const size_t centre = (size_t(kSceneSize / 2) * kSceneSize + kSceneSize / 2) * 4;
        ASSERT_GT(first.size(), centre + 2);
        EXPECT_FALSE(first[centre] == 26 && first[centre + 1] == 26 && first[centre + 2] == 26);
        Draw(name.c_str());
        const std::vector<uint8_t> second = BackBuffer();
        EXPECT_EQ(second, first);
    }
}
} // namespace
