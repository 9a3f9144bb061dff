// Picking on the drawing device: two overlapping objects, each under its own root, are drawn in
// their identifier colours into the pick target and the pixel under the pointer names the root
// in front; the top-left pixel (0, 0), a pointer over nothing, and the same picks after a
// device reset.
#include "client/render/ColorPicker.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

namespace
{
constexpr unsigned int kPickScreen = 64;

// A root holding one quad [x0, x1] x [y0, y1] at height z.
NiNodePtr PickRenderRoot(float x0, float x1, float y0, float y1, float z)
{
    auto* data =
        new NiTriShapeData(4, EngineArray<NiPoint3>({{x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}}), nullptr,
                           nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    NiNodePtr root = new NiNode;
    NiNode* inner = new NiNode; // the result is the topmost ancestor, not the geometry's parent
    root->AttachChild(inner);
    inner->AttachChild(new NiTriShape(data));
    root->Update(0.0f);
    return root;
}

// The pick material of hardware below shader model 2.0, registered before any picker finds one.
class FixedFunctionPickMaterial : public ObjectPickMaterial
{
public:
    FixedFunctionPickMaterial() : ObjectPickMaterial(nullptr)
    {
        UnloadShaders();
        m_bProgrammable = false;
        CreateShaders();
    }
};

class ColorPickerRender : public testing::Test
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
        renderer =
            NiDX9Renderer::Create(kPickScreen, kPickScreen, NiDX9Renderer::USE_STENCIL, nullptr, nullptr, 0,
                                  NiDX9Renderer::DEVDESC_HAL_HWVERTEX, 0, 0, NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE,
                                  NiDX9Renderer::SWAPEFFECT_DEFAULT, 1);
        if (!renderer)
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        material = new FixedFunctionPickMaterial;
        ASSERT_TRUE(material->IsReady());
        // Seen from 5 above, looking down -z: the screen shows [-1.25, 1.25] on both axes at z 0.
        camera = new NiCamera;
        NiMatrix3 rotation;
        rotation.SetCol(0, NiPoint3(0, 0, -1));
        rotation.SetCol(1, NiPoint3(0, 1, 0));
        rotation.SetCol(2, NiPoint3(1, 0, 0));
        camera->SetRotate(rotation);
        camera->SetTranslate(NiPoint3(0, 0, 5));
        camera->SetViewFrustum(NiFrustum(-0.25f, 0.25f, 0.25f, -0.25f, 1.0f, 10.0f, false));
        camera->Update(0.0f);
        // The back one reaches from the left edge past the centre; the front one, nearer the
        // camera, covers the centre.
        back = PickRenderRoot(-2.0f, 0.25f, -2.0f, 2.0f, 0.0f);
        front = PickRenderRoot(-0.5f, 0.5f, -0.5f, 0.5f, 1.0f);
    }
    void TearDown() override
    {
        back = front = nullptr;
        camera = nullptr;
        material = nullptr;
        renderer = nullptr;
    }
    NiNode* PickAt(ColorPicker& picker, unsigned int x, unsigned int y)
    {
        if (renderer->GetFrameState() == NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY)
            renderer->DisplayFrame();
        EXPECT_TRUE(renderer->BeginFrame());
        picker.BeginPick(camera, x, y);
        picker.AddObject(back);
        picker.AddObject(front);
        NiNode* picked = picker.Pick();
        EXPECT_TRUE(renderer->EndFrame());
        return picked;
    }
    void ExpectPicks(ColorPicker& picker)
    {
        const struct
        {
            unsigned int x, y;
            NiNode* expected;
            const char* where;
        } cases[] = {
            {32, 32, front, "the centre: the front object hides the back one"},
            {0, 0, back, "the top-left pixel"},
            {8, 60, back, "left, below the front object"},
            {60, 32, nullptr, "right of both: the background"},
            {36, 36, front, "inside the front object, over the back one"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(PickAt(picker, c.x, c.y), c.expected) << c.where;
    }

    NiDX9RendererPtr renderer;
    ObjectPickMaterialPtr material;
    NiCameraPtr camera;
    NiNodePtr back;
    NiNodePtr front;
};
} // namespace

TEST_F(ColorPickerRender, OverlappingObjectsArePickedByTheirColours)
{
    ColorPickerPtr picker = new ColorPicker(renderer, kPickScreen, kPickScreen);
    ASSERT_EQ(picker->GetMaterial(), material) << "the registered material draws the picks";
    const NiFrustum before = camera->GetViewFrustum();
    ExpectPicks(*picker);
    EXPECT_EQ(camera->GetViewFrustum(), before);
}

TEST_F(ColorPickerRender, PicksStillHitAfterADeviceReset)
{
    ColorPickerPtr picker = new ColorPicker(renderer, kPickScreen, kPickScreen);
    EXPECT_EQ(PickAt(*picker, 32, 32), front);
    ASSERT_TRUE(renderer->ResetDevice());
    ExpectPicks(*picker);
}
