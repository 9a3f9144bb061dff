// Picking with the sample pick shaders on the drawing device: the program's shader set-up over a
// copy of the build's shader folder, with the build's shader archive, makes both programmable pick
// shaders of their class (their programs read from the archive), and of two overlapping objects, one drawn through the skinned shader
// (its quad moved into place by its bone) and one through the non-skinned one, the pixel under
// the pointer names the one in front; no shader is reported missing.
#include "client/render/ColorPicker.h"
#include "SampleShaderSystem.h"
#include "client/render/ShaderHelper.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/shaders/nsb/NSBShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"
#include "engine/system/NiSystem.h"
#include "support/TempDir.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr unsigned int kShaderPickScreen = 64;

NiTriShapeData* ShaderPickQuadData(float x0, float x1, float y0, float y1, float z)
{
    return new NiTriShapeData(4, EngineArray<NiPoint3>({{x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}}), nullptr,
                              nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
}

// A root holding one quad [x0, x1] x [y0, y1] at height z.
NiNodePtr ShaderPickPlainRoot(float x0, float x1, float y0, float y1, float z)
{
    NiNodePtr root = new NiNode;
    root->AttachChild(new NiTriShape(ShaderPickQuadData(x0, x1, y0, y1, z)));
    root->Update(0.0f);
    return root;
}

// A root holding a quad skinned to one bone: in skin space it lies at x [2.5, 3.5], off the
// screen; the bone moves it by (-3, 0, 1), onto the centre and above the plain quad. Only drawn
// through the bone palette does it cover the centre.
NiNodePtr ShaderPickSkinnedRoot()
{
    NiNodePtr root = new NiNode;
    NiNode* bone = new NiNode;
    bone->SetTranslate(NiPoint3(-3.0f, 0.0f, 1.0f));
    root->AttachChild(bone);
    NiTriShapeData* data = ShaderPickQuadData(2.5f, 3.5f, -0.5f, 0.5f, 0.0f);
    auto* boneData = new NiSkinData::BoneRecord[1];
    boneData[0].m_usVerts = 4;
    boneData[0].m_pkBoneVertData =
        static_cast<NiSkinData::VertexWeight*>(NiMemAlloc(sizeof(NiSkinData::VertexWeight) * 4));
    for (unsigned short v = 0; v < 4; v++)
        boneData[0].m_pkBoneVertData[v] = {v, 1.0f};
    NiSkinData* skinData = new NiSkinData(1, boneData, NiTransform());
    NiAVObject** bones = new NiAVObject*[1];
    bones[0] = bone;
    auto* skin = new NiSkinInstance(skinData, root, bones);
    NiSkinPartition* partition = new NiSkinPartition;
    EXPECT_TRUE(partition->MakePartitions(data, skinData, 30, 4, true));
    skin->SetSkinPartition(partition);
    auto* shape = new NiTriShape(data);
    shape->SetSkinInstance(skin);
    root->AttachChild(shape);
    root->Update(0.0f);
    return root;
}

class ColorPickerShadersRender : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        NiMainLibraryStartup();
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
        m_renderer =
            NiDX9Renderer::Create(kShaderPickScreen, kShaderPickScreen, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0,
                                  NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0, NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE,
                                  NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        if (!m_renderer)
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        std::string error;
        ASSERT_TRUE(m_shaders.SetUp(m_dir.Path(), error)) << error;
    }
    void TearDown() override
    {
        m_picker = nullptr;
        if (!m_renderer)
            return;
        m_shaders.TearDown();
        m_renderer = nullptr;
    }

    NiDX9RendererPtr m_renderer;
    ColorPickerPtr m_picker;
    TempDir m_dir;
    SampleShaderSystem m_shaders;
};
} // namespace

TEST_F(ColorPickerShadersRender, TheSampleShadersPickTheSkinnedAndThePlainObject)
{
    m_picker = new ColorPicker(m_renderer, kShaderPickScreen, kShaderPickScreen);
    ObjectPickMaterial* material = m_picker->GetMaterial();
    ASSERT_TRUE(material->IsProgrammable()) << "the device runs shader model 2.0 or later";
    ASSERT_TRUE(material->IsReady()) << "both pick shaders are in the libraries";
    NiNodePtr back = ShaderPickPlainRoot(-2.0f, 0.25f, -2.0f, 2.0f, 0.0f);
    NiNodePtr front = ShaderPickSkinnedRoot();
    auto* skinnedShape = NiDynamicCast(NiTriShape, front->GetAt(1));
    ASSERT_NE(skinnedShape, nullptr);
    for (const bool skinned : {false, true})
    {
        SCOPED_TRACE(skinned ? "skinned" : "non-skinned");
        auto* shader = dynamic_cast<ObjectPickBinaryShader*>(material->GetCurrentShader(
            nullptr, skinned ? skinnedShape->GetSkinInstance() : nullptr, nullptr, nullptr, 0));
        ASSERT_NE(shader, nullptr);
        EXPECT_STREQ(shader->GetName(), skinned ? "ObjectPickSkinnedShader" : "ObjectPickNonSkinnedShader");
        ASSERT_GT(shader->GetPassCount(), 0u);
        EXPECT_NE(shader->GetPass(0)->GetVertexShader(), nullptr);
        EXPECT_NE(shader->GetPass(0)->GetPixelShader(), nullptr);
    }

    // Seen from 5 above, looking down -z: the screen shows [-1.25, 1.25] on both axes at z 0.
    NiCameraPtr camera = new NiCamera;
    NiMatrix3 rotation;
    rotation.SetCol(0, NiPoint3(0, 0, -1));
    rotation.SetCol(1, NiPoint3(0, 1, 0));
    rotation.SetCol(2, NiPoint3(1, 0, 0));
    camera->SetRotate(rotation);
    camera->SetTranslate(NiPoint3(0, 0, 5));
    camera->SetViewFrustum(NiFrustum(-0.25f, 0.25f, 0.25f, -0.25f, 1.0f, 10.0f, false));
    camera->Update(0.0f);
    const struct
    {
        unsigned int x, y;
        NiNode* expected;
        const char* where;
    } cases[] = {
        {32, 32, front, "the centre: the skinned object, moved there by its bone, hides the plain one"},
        {36, 28, front, "inside the skinned object"},
        {0, 0, back, "the top-left pixel: the plain object alone"},
        {8, 60, back, "left, below the skinned object"},
        {60, 32, nullptr, "right of both: the background"},
    };
    for (const auto& c : cases)
    {
        if (m_renderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY)
            m_renderer->DisplayFrame();
        ASSERT_TRUE(m_renderer->BeginFrame());
        m_picker->BeginPick(camera, c.x, c.y);
        m_picker->AddObject(back);
        m_picker->AddObject(front);
        EXPECT_EQ(m_picker->Pick(), c.expected) << c.where;
        EXPECT_TRUE(m_renderer->EndFrame());
    }
    EXPECT_EQ(SampleShaderSystem::Reports(), std::vector<std::string>{}) << "nothing reported missing or failed";
}
