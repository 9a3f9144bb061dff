// The sample shaders drawn on the drawing device after each of the program's two shader set-ups:
// the shader folder (NSF texts compiled at start-up, the folder scanned for binary shaders and
// compiled effects) and the packaged shaders of "shaders.ref" with their list. The additive
// binary shader (blending) and the glow effect (time) side by side, through their materials as
// the program draws them, the second frame a quarter second later: both set-ups give the same
// frame, and the frame matches its reference. The tinted binary shader compiled from its NSF
// text (vertex and pixel programs with their constants) draws a strip above them, and the frames
// drawn after it without the strip are those drawn without it ever.
#include "client/render/RenderReference.h"
#include "client/render/ShaderHelper.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/d3d10/NiD3D10RendererSDM.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"
#include "engine/system/NiSystem.h"
#include "support/TempDir.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr unsigned int kRoadScreen = 96;
const char* const kRoadShaders[] = {"SampleAdditive", "SampleGlow", "SampleTinted"};

std::vector<std::string>& RoadBoxes()
{
    static std::vector<std::string> s_boxes;
    return s_boxes;
}

int RoadBox(const char* text, const char* caption, void*)
{
    RoadBoxes().push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return 0;
}

// A 4 x 4 texture of four colours by quadrant.
NiSourceTexture* RoadQuadrantTexture()
{
    NiPixelData* pixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32);
    const uint32_t quadrants[4] = {0xFF2020C0u, 0xFF20A020u, 0xFFC02020u, 0xFF808080u};
    for (unsigned int y = 0; y < 4; y++)
        for (unsigned int x = 0; x < 4; x++)
            std::memcpy(pixels->GetPixels() + (y * 4 + x) * 4, &quadrants[(y / 2) * 2 + x / 2], 4);
    return NiSourceTexture::Create(pixels);
}

class ShaderRoadsRender : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
        NiD3D10RendererLibraryStartup();
        NiDX9RendererLibraryStartup();
        NiNSBShaderLibraryStartup();
        NiD3DXEffectShaderLibraryStartup();
        NiStartUpEngine();
    }
    static void TearDownTestSuite()
    {
        NiDX9Renderer::ReleaseDirect3D9();
        NiShutDownEngine();
    }
    void SetUp() override
    {
        m_built = fs::path(KESTRAVA_BINARY_DIR) / "src" / "data";
        if (!fs::is_regular_file(m_built / "ref" / "shaders.ref"))
            GTEST_SKIP() << "no sample shader archive beside the program";
        m_oldConverter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_renderer =
            NiDX9Renderer::Create(kRoadScreen, kRoadScreen, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0,
                                  NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0, NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE,
                                  NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        if (!m_renderer)
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        // The program's folder: its own copy of the shader folder (the folder set-up compiles
        // into it), the shader list's program folders read from there.
        fs::create_directories(m_dir.Path() / "data");
        fs::copy(m_built / "Shaders", m_dir.Path() / "data" / "Shaders", fs::copy_options::recursive);
        m_oldFolder = fs::current_path();
        fs::current_path(m_dir.Path());
        m_data = (m_dir.Path() / "data").string() + "/";
        NiSetMessageBoxFunction(&RoadBox);
        RoadBoxes().clear();
        SetAssertionRecorder([this](const char* expression, const char* text, const char*, int32_t) {
            m_reports.push_back(std::string(expression) + (text && text[0] ? std::string(" | ") + text : ""));
        });
    }
    void TearDown() override
    {
        ClearRoad();
        SetAssertionRecorder(nullptr);
        NiSetMessageBoxFunction(nullptr);
        if (!m_oldFolder.empty())
            fs::current_path(m_oldFolder);
        m_renderer = nullptr;
        if (m_oldConverter)
            NiImageConverter::SetImageConverter(m_oldConverter);
        m_oldConverter = nullptr;
    }

    static void ClearRoad()
    {
        for (const char* name : kRoadShaders)
            if (auto* material = NiDynamicCast(NiSingleShaderMaterial, NiMaterial::GetMaterial(name)))
                material->SetCachedShader(nullptr);
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance())
            factory->RemoveAllLibraries();
        NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
        ClearShaderListNames();
        NSBShader::SetCreateNiBinaryShaderCallback(nullptr);
        if (CZipManager::Exists())
            CZipManager::Destroy();
    }

    // The program's shader set-up over the data folder, with or without the shader archive.
    void SetUpRoad(bool packaged)
    {
        ClearRoad();
        CZipManager::Create();
        CZipManager::Get()->SetDataPath(m_data.c_str());
        CDataPath::SetDataPath(m_data.c_str());
        if (packaged)
            CZipManager::Get()->RegisterZip((m_built / "ref" / "shaders.ref").string().c_str(), false);
        const std::string shaders = m_data + "Shaders\\";
        const std::string dx9 = m_data + "Shaders\\DX9\\";
        const char* programFolders[] = {shaders.c_str(), dx9.c_str()};
        const char* shaderFolders[] = {shaders.c_str()};
        ShaderHelper helper;
        EXPECT_TRUE(helper.SetupShaderSystem(programFolders, 2, shaderFolders, 1));
    }

    // One quad for each of the first two sample shaders, through a material holding the
    // factory's shader; with the tinted one a strip above them as well.
    NiNodePtr Scene(bool tinted = false)
    {
        NiNodePtr root = new NiNode;
        struct
        {
            float x0, x1, y0, y1;
        } const quads[3] = {{-0.9f, -0.1f, -0.6f, 0.6f}, {0.1f, 0.9f, -0.6f, 0.6f}, {-0.9f, 0.9f, 0.65f, 0.95f}};
        for (unsigned int i = 0; i < (tinted ? 3u : 2u); i++)
        {
            const float x0 = quads[i].x0, x1 = quads[i].x1, y0 = quads[i].y0, y1 = quads[i].y1;
            auto* data = new NiTriShapeData(
                4, EngineArray<NiPoint3>({{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}}), nullptr,
                EngineArray<NiColorA>(
                    {{0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}, {0.2f, 0.2f, 0.2f, 1}}),
                EngineArray<NiPoint2>({{0, 1}, {1, 1}, {0, 0}, {1, 0}}), 1, 0, 2,
                EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
            NiTriShape* shape = new NiTriShape(data);
            auto* texturing = new NiTexturingProperty;
            texturing->SetBaseMap(new NiTexturingProperty::Map(
                RoadQuadrantTexture(), 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_NEAREST));
            shape->AttachProperty(texturing);
            NiShader* shader = NiShaderFactory::GetInstance()->RetrieveShader(kRoadShaders[i], 0xFFFFFFFFu, false);
            if (shader)
                shape->AddAndActivateMaterial(NiSingleShaderMaterial::Create(shader, false),
                                              shader->GetImplementation());
            root->AttachChild(shape);
        }
        root->Update(0.0f);
        root->UpdateProperties();
        root->UpdateEffects();
        return root;
    }

    // The scene drawn twice (the second frame at a later time), the second frame read back.
    RenderReferenceImage Draw(NiNode* root)
    {
        RenderReferenceImage image;
        for (float time : {0.0f, 0.25f})
        {
            root->Update(time);
            m_renderer->SetBackgroundColor(NiColorA(0.1f, 0.1f, 0.3f, 1));
            if (!m_renderer->BeginFrame() || !m_renderer->BeginUsingDefaultRenderTargetGroup(7))
                return image;
            m_renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                         NiFrustum(-1, 1, 1, -1, 1, 100, true), NiRect<float>(0, 1, 1, 0));
            for (unsigned int i = 0; i < root->GetArrayCount(); i++)
                if (auto* geometry = NiDynamicCast(NiGeometry, root->GetAt(i)))
                    geometry->RenderImmediate(m_renderer);
            m_renderer->EndUsingRenderTargetGroup();
            m_renderer->EndFrame();
            if (time > 0.0f)
                image = Screenshot();
            m_renderer->DisplayFrame();
        }
        return image;
    }

    // The frame's pixels (blue, green, red, alpha bytes) as an image of RGB bytes.
    RenderReferenceImage Screenshot()
    {
        RenderReferenceImage image;
        NiPixelDataPtr pixels = m_renderer->TakeScreenShot(nullptr, nullptr);
        if (!pixels || pixels->GetPixelStride() != 4 || pixels->GetWidth() != kRoadScreen ||
            pixels->GetHeight() != kRoadScreen)
            return image;
        image.width = image.height = int(kRoadScreen);
        image.rgba.resize(size_t(kRoadScreen) * kRoadScreen * 4);
        for (size_t i = 0; i < size_t(kRoadScreen) * kRoadScreen; i++)
        {
            const uint8_t* p = pixels->GetPixels() + i * 4;
            image.rgba[i * 4 + 0] = p[2];
            image.rgba[i * 4 + 1] = p[1];
            image.rgba[i * 4 + 2] = p[0];
            image.rgba[i * 4 + 3] = 255;
        }
        return image;
    }

    fs::path m_built;
    fs::path m_oldFolder;
    TempDir m_dir;
    std::string m_data;
    NiDX9RendererPtr m_renderer;
    NiImageConverterPtr m_oldConverter;
    std::vector<std::string> m_reports;
};

TEST_F(ShaderRoadsRender, TheFolderAndTheArchiveDrawTheSampleShadersAlike)
{
    RenderReferenceImage images[2];
    for (bool packaged : {false, true})
    {
        SCOPED_TRACE(packaged ? "packaged shaders" : "shader folder");
        SetUpRoad(packaged);
        for (const char* name : kRoadShaders)
            EXPECT_NE(NiShaderFactory::GetInstance()->RetrieveShader(name, 0xFFFFFFFFu, false), nullptr) << name;
        NiNodePtr root = Scene();
        images[packaged ? 1 : 0] = Draw(root);
        ASSERT_EQ(images[packaged ? 1 : 0].width, int(kRoadScreen));
        root = nullptr;
    }
    EXPECT_TRUE(RoadBoxes().empty()) << RoadBoxes().front();
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
    EXPECT_TRUE(images[0].rgba == images[1].rgba) << "the two set-ups draw differently";
    EXPECT_TRUE(MatchesRenderReference(images[0], "shader_roads"));
    // Each quad drew: its centre is not the background.
    const uint32_t background = images[0].Argb(2, 2);
    for (int column : {int(kRoadScreen) / 4, int(kRoadScreen) * 3 / 4})
        EXPECT_NE(images[0].Argb(column, int(kRoadScreen) / 2 + 3), background) << "column " << column;
}

// The tinted shader's strip: its vertex program places it (the world-view-projection matrix in
// its first constants), its pixel program tints the base map by the artist colour (1, 0.5, 0.25);
// the strip once drew nothing and every later frame of the device stayed empty.
TEST_F(ShaderRoadsRender, TheTintedShaderDrawsAndLeavesTheLaterFramesAlone)
{
    RenderReferenceImage tinted[2];
    for (bool packaged : {false, true})
    {
        SCOPED_TRACE(packaged ? "packaged shaders" : "shader folder");
        SetUpRoad(packaged);
        for (const char* name : kRoadShaders)
            EXPECT_NE(NiShaderFactory::GetInstance()->RetrieveShader(name, 0xFFFFFFFFu, false), nullptr) << name;
        NiNodePtr root = Scene(true);
        RenderReferenceImage& image = tinted[packaged ? 1 : 0];
        image = Draw(root);
        ASSERT_EQ(image.width, int(kRoadScreen));
        // The strip spans rows 2-16 (y 0.95 to 0.65); its upper half shows the texture's top
        // row: red (192, 32, 32) on the left, green (32, 160, 32) on the right, tinted.
        const struct
        {
            int x;
            uint32_t argb;
        } strip[] = {{int(kRoadScreen) / 4, 0xFFC01008u}, {int(kRoadScreen) * 3 / 4, 0xFF205008u}};
        for (const auto& c : strip)
        {
            const uint32_t got = image.Argb(c.x, 5);
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.argb >> shift) & 0xFF), 3)
                    << "column " << c.x << " is " << std::hex << got;
        }
        // Without the strip the frames are the two quads' own.
        root = Scene();
        const RenderReferenceImage after = Draw(root);
        EXPECT_TRUE(MatchesRenderReference(after, "shader_roads"));
        root = nullptr;
    }
    EXPECT_TRUE(RoadBoxes().empty()) << RoadBoxes().front();
    EXPECT_TRUE(m_reports.empty()) << m_reports.front();
    EXPECT_TRUE(tinted[0].rgba == tinted[1].rgba) << "the two set-ups draw differently";
    EXPECT_TRUE(MatchesRenderReference(tinted[0], "shader_roads_tinted"));
}
} // namespace
