// Picking by colour identifiers on the recording null device: the pick frustum around the
// pointer, colours in drawing order, the candidates a node gives, the shader the pick material
// chooses (programmable from a shader library, or fixed-function), the texture factor each
// geometry is drawn with, the picker handed on to a later picker's material, and the target
// fetched again after a device reset.
#include "client/render/ColorPicker.h"
#include "client/render/D3DTextureRead.h"
#include "engine/dx9/DX9TestRenderer.h"
#include "engine/dx9/NiD3DShaderLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A quad of side 2 around the origin (the tests read calls, not pixels).
NiTriShape* PickerQuad(const char* name)
{
    // Four corners and two triangles, 0-1-2 and 2-1-3, which share the edge between corners 1 and
    // 2. There are no normals, colours or texture coordinates.
    auto* data = new NiTriShapeData(4, EngineArray<NiPoint3>({{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}), nullptr,
                                    nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    auto* shape = new NiTriShape(data);
    shape->SetName(name);
    return shape;
}

// The error callback is a plain function without a user pointer, so the reports go into shared
// storage. It outlives a single test, so a test clears it before recording.
std::vector<std::string>& PickerReports()
{
    static std::vector<std::string> s_reports;
    return s_reports;
}

// Has the signature the shader factory expects. The two numbers are ignored, and a null text is
// stored as an empty string, since std::string must not be built from null.
unsigned int RecordPickerReport(const char* text, unsigned int, unsigned int)
{
    PickerReports().emplace_back(text ? text : "");
    return 0;
}

// The lists are the picker's own; the test reads them.
class ListedPicker : public ColorPicker
{
public:
    using ColorPicker::ColorPicker;
    unsigned int StaticCount() const { return m_staticGeometry.GetSize(); }
    unsigned int SkinnedCount() const { return m_skinnedGeometry.GetSize(); }
};

// A library of the two programmable pick shaders (one pass, no programs).
class PickShaderLibrary : public NiD3DShaderLibrary
{
public:
    PickShaderLibrary() : NiD3DShaderLibrary("PickTestLibrary") {}
    // The name alone decides; the renderer and the implementation number are ignored. Null for
    // other names says that this library does not have the shader. Each successful call makes a
    // new shader.
    NiShader* GetShader(NiRenderer*, const char* name, unsigned int) override
    {
        const std::string wanted(name ? name : "");
        if (wanted != "ObjectPickNonSkinnedShader" && wanted != "ObjectPickSkinnedShader")
            return nullptr;
        auto* shader = new ObjectPickBinaryShader;
        shader->SetName(name);
        shader->SetDefaultImplementation(true); // forgotten by the factory when it goes
        shader->SetPass(NiD3DPass::CreateNewPass());
        made.push_back(shader);
        return shader;
    }
    std::vector<NiShader*> made;
};

class ColorPickerTest : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        // As the engine may already run for another test, it is started here just when needed. The
        // libraries are registered before NiStartUpEngine, and all of this comes before the base
        // fixture sets up its null device.
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiDX9RendererLibraryStartup();
            NiStartUpEngine();
        }
        DX9TestRenderer::SetUp();
    }
    void TearDown() override
    {
        // Set just in tests that called InstallPickLibrary. The factory can live on after this
        // test when the engine was already running, so the shaders and the library are taken out
        // by name; otherwise a later test that expects the shaders to be missing would find them.
        if (m_spLibrary)
        {
            NiShaderFactory* factory = NiShaderFactory::GetInstance();
            for (const char* name : {"ObjectPickNonSkinnedShader", "ObjectPickSkinnedShader"})
                factory->RemoveShader(name, 0xFFFFFFFFu);
            factory->RemoveLibrary("PickTestLibrary");
            m_spLibrary = nullptr;
        }
        DX9TestRenderer::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    // A renderer whose hardware runs the given shader model.
    NiDX9Renderer* MakeWithShaderModel(DWORD major)
    {
        // The capabilities must be set before Make, which creates the renderer from them. With
        // major 1 the pick material turns out fixed-function, with 3 programmable.
        adapters[0].hal.caps.VertexShaderVersion = D3DVS_VERSION(major, 0);
        adapters[0].hal.caps.PixelShaderVersion = D3DPS_VERSION(major, 0);
        return Make();
    }
    void InstallPickLibrary()
    {
        // Call this before making a picker that should find the shaders: the material is expected
        // to be ready as soon as the picker exists.
        m_spLibrary = new PickShaderLibrary;
        NiShaderFactory::GetInstance()->InsertLibrary(m_spLibrary);
    }
    // The texture-factor values the device was given, in order.
    std::vector<std::string> TextureFactors() const
    {
        std::vector<std::string> out;
        const std::string prefix = "SetRenderState(60, "; // D3DRS_TEXTUREFACTOR
        // rfind with position 0 can match at the start alone, so this is a prefix test. The comma
        // in the prefix keeps other state numbers that begin with 60 out.
        for (const std::string& call : Log())
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }

    bool m_bEngineStarted = false;
    NiPointer<PickShaderLibrary> m_spLibrary;
};
} // namespace

TEST_F(ColorPickerTest, TheFrustumCoversSixteenPixelsAroundThePointer)
{
    // A 640 x 480 screen over the frustum [-0.4, 0.4] x [-0.3, 0.3]: a pixel is 0.00125 wide
    // and high.
    const NiFrustum screen(-0.4f, 0.4f, 0.3f, -0.3f, 1.0f, 500.0f);
    // The window reaches 8 pixels to each side of the pixel's top-left corner. For x = 639: left =
    // -0.4 + 631 * 0.00125 = 0.38875 and right = -0.4 + 647 * 0.00125 = 0.40875. Screen y runs
    // downwards, so for y = 479 top = 0.3 - 471 * 0.00125 = -0.28875. The window is not clamped to
    // the screen.
    struct
    {
        unsigned int x, y;
        float left, right, top, bottom;
    } const cases[] = {
        {320, 240, -0.01f, 0.01f, 0.01f, -0.01f},             // the centre
        {0, 0, -0.41f, -0.39f, 0.31f, 0.29f},                 // the top-left pixel: 8 pixels beyond the edges
        {639, 479, 0.38875f, 0.40875f, -0.28875f, -0.30875f}, // the bottom-right pixel
    };
    for (const auto& c : cases)
    {
        // The edges are computed and compared with a tolerance; near, far and the projection kind
        // must come through unchanged, so they are compared exactly.
        const NiFrustum f = ColorPicker::PickFrustum(screen, 640, 480, c.x, c.y);
        EXPECT_NEAR(f.m_fLeft, c.left, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(f.m_fRight, c.right, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(f.m_fTop, c.top, 1e-6f) << c.x << "," << c.y;
        EXPECT_NEAR(f.m_fBottom, c.bottom, 1e-6f) << c.x << "," << c.y;
        EXPECT_EQ(f.m_fNear, 1.0f);
        EXPECT_EQ(f.m_fFar, 500.0f);
        EXPECT_FALSE(f.m_bOrtho);
    }
}

TEST_F(ColorPickerTest, ColoursStepByTwoFromTheFirstGeometryOfEachPick)
{
    ASSERT_NE(MakeWithShaderModel(3), nullptr);
    ColorPickerPtr picker = new ColorPicker(renderer, 640, 480);
    NiTriShapePtr a = PickerQuad("a");
    NiTriShapePtr b = PickerQuad("b");
    // The identifier sits in the low bits under a full alpha of 0xFF. It belongs to the call and
    // not to the geometry: a is given 2 first and 6 the second time.
    EXPECT_EQ(picker->AssignColor(a), 0xFF000002u);
    EXPECT_EQ(picker->AssignColor(b), 0xFF000004u);
    EXPECT_EQ(picker->AssignColor(a), 0xFF000006u);

    NiCameraPtr camera = new NiCamera;
    ASSERT_TRUE(renderer->BeginFrame());
    // The last identifier was 6 before this; BeginPick sets it back to 0, so the next colour would
    // again be 0xFF000002.
    picker->BeginPick(camera, 10, 10);
    EXPECT_EQ(picker->GetLastId(), 0u) << "every pick starts again";
    EXPECT_EQ(picker->Pick(), nullptr) << "no candidates: nothing";
    renderer->EndFrame();
}

TEST_F(ColorPickerTest, CandidatesAreShownTriangleGeometrySplitBySkin)
{
    ASSERT_NE(MakeWithShaderModel(3), nullptr);
    NiPointer<ListedPicker> picker = new ListedPicker(renderer, 640, 480);
    NiNodePtr root = new NiNode;
    root->AttachChild(PickerQuad("plain"));
    NiTriShape* skinned = PickerQuad("skinned");
    // Having a skin instance is what puts a geometry in the skinned list. Nothing is drawn in this
    // test, so the bone record is left without weights.
    NiAVObject** bones = new NiAVObject*[1];
    bones[0] = root;
    skinned->SetSkinInstance(
        new NiSkinInstance(new NiSkinData(1, new NiSkinData::BoneRecord[1], NiTransform()), root, bones));
    root->AttachChild(skinned);
    NiNode* hidden = new NiNode;
    hidden->AttachChild(PickerQuad("under a hidden node"));
    hidden->SetAppCulled(true);
    root->AttachChild(hidden);
    // This node is itself visible and its one child is culled, the opposite of the hidden node
    // above, so culling is tested at both levels.
    NiNode* allHidden = new NiNode;
    NiTriShape* culled = PickerQuad("culled");
    culled->SetAppCulled(true);
    allHidden->AttachChild(culled);
    root->AttachChild(allHidden);
    root->AttachChild(new NiCamera); // not geometry: ignored

    picker->AddObject(root);
    // Of everything under the root, one plain and one skinned quad remain; the quad below the
    // hidden node, the culled one and the camera are left out.
    EXPECT_EQ(picker->StaticCount(), 1u);
    EXPECT_EQ(picker->SkinnedCount(), 1u);
    picker->AddObject(allHidden);
    EXPECT_EQ(picker->StaticCount(), 1u) << "a node whose children are all culled gives nothing";
    culled->SetAppCulled(false);
    // The lists add up over AddObject calls: one from the root plus this geometry makes 2, and the
    // null object after it adds nothing.
    picker->AddObject(culled);
    picker->AddObject(nullptr);
    EXPECT_EQ(picker->StaticCount(), 2u) << "a geometry given itself is taken as it is";
    EXPECT_EQ(picker->Pick(), nullptr) << "without BeginPick nothing is drawn";
    // The lists are emptied even by a pick that draws nothing, so candidates do not carry over to
    // the next one.
    EXPECT_EQ(picker->StaticCount(), 0u);
    EXPECT_EQ(picker->SkinnedCount(), 0u);
}

TEST_F(ColorPickerTest, BelowShaderModelTwoEachGeometryIsDrawnInItsTextureFactor)
{
    ASSERT_NE(MakeWithShaderModel(1), nullptr);
    ColorPickerPtr picker = new ColorPicker(renderer, 640, 480);
    ObjectPickMaterial* material = picker->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_FALSE(material->IsProgrammable());
    EXPECT_TRUE(material->IsReady());

    NiNodePtr root = new NiNode;
    NiTriShape* first = PickerQuad("first");
    NiTriShape* second = PickerQuad("second");
    root->AttachChild(first);
    root->AttachChild(second);
    // Brings the world transforms up to date before the shapes are drawn.
    root->Update(0.0f);
    NiShader* shader = material->GetCurrentShader(first, nullptr, nullptr, nullptr, 0);
    ASSERT_NE(shader, nullptr);
    EXPECT_STREQ(shader->GetName(), "FixedFunctionPickShader");
    EXPECT_TRUE(material->IsShaderCurrent(shader, first, nullptr, nullptr, nullptr, 0));
    // A null shader is not current, even though the material has one to offer.
    EXPECT_FALSE(material->IsShaderCurrent(nullptr, first, nullptr, nullptr, nullptr, 0));

    NiCameraPtr camera = new NiCamera;
    // With no rotation the camera looks along +x, so the quads at the origin lie 10 units ahead.
    // They are seen edge-on, which does not matter as the test reads the recorded calls.
    camera->SetTranslate(NiPoint3(-10, 0, 0));
    camera->Update(0.0f);
    const NiFrustum before = camera->GetViewFrustum();
    ASSERT_TRUE(renderer->BeginFrame());
    picker->BeginPick(camera, 320, 240);
    picker->AddObject(root);
    // Cleared after BeginPick and AddObject, so the log holds what Pick itself does: the texture
    // factors are set there, one per geometry.
    ClearLog();
    EXPECT_EQ(picker->Pick(), nullptr) << "the null device draws nothing to read back";
    renderer->EndFrame();
    // 0xFF000002 and 0xFF000004.
    EXPECT_EQ(TextureFactors(),
              (std::vector<std::string>{"SetRenderState(60, 4278190082)", "SetRenderState(60, 4278190084)"}));
    // Two geometries at a step of 2 end at 4.
    EXPECT_EQ(picker->GetLastId(), 4u);
    EXPECT_EQ(camera->GetViewFrustum(), before) << "the camera gets its frustum back";
    EXPECT_EQ(first->GetActiveMaterial(), nullptr) << "the first geometry's own material is active again";
    // A null result could also come from giving up early; this call shows that the target was in
    // fact copied for reading.
    EXPECT_FALSE(Calls({"GetRenderTargetData"}).empty());
}

TEST_F(ColorPickerTest, TheProgrammableMaterialTakesItsShadersFromTheLibraries)
{
    ASSERT_NE(MakeWithShaderModel(3), nullptr);
    {
        // Without the pick shaders in any library the material stays without a shader; each
        // draw asks again, but the missing shaders are reported at the first attempt only.
        PickerReports().clear();
        // The callback is shared through the factory, so the previous one is kept and put back.
        // The checks up to then are EXPECTs, which go on after a failure; an ASSERT would return
        // and leave the test's callback installed.
        const NiShaderFactory::ErrorCallback previous = NiShaderFactory::GetInstance()->GetErrorCallback();
        NiShaderFactory::SetErrorCallback(&RecordPickerReport);
        // Made after the callback is set, so reports from its construction are caught. It ends
        // with this block, before the library goes in.
        ColorPickerPtr picker = new ColorPicker(renderer, 640, 480);
        EXPECT_TRUE(picker->GetMaterial()->IsProgrammable());
        EXPECT_FALSE(picker->GetMaterial()->IsReady());
        for (int attempt = 0; attempt < 3; attempt++)
            EXPECT_EQ(picker->GetMaterial()->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
        NiShaderFactory::SetErrorCallback(previous);
        // One report for each shader, though the material was asked three times. -1 is the
        // implementation number 0xFFFFFFFF printed as signed.
        EXPECT_EQ(PickerReports(),
                  (std::vector<std::string>{"Failed to find shader ObjectPickNonSkinnedShader, Implementation -1\n",
                                            "Failed to find shader ObjectPickSkinnedShader, Implementation -1\n"}));
    }
    InstallPickLibrary();
    ColorPickerPtr picker = new ColorPicker(renderer, 640, 480);
    ObjectPickMaterial* material = picker->GetMaterial();
    ASSERT_TRUE(material->IsReady());
    NiTriShapePtr shape = PickerQuad("shape");
    NiNodePtr root = new NiNode;
    NiAVObject** bones = new NiAVObject*[1];
    bones[0] = root;
    // The skin is not yet set on the shape. GetCurrentShader goes by the skin passed to it, so the
    // same shape gets the plain shader without it and the skinned one with it.
    NiSkinInstancePtr skin =
        new NiSkinInstance(new NiSkinData(1, new NiSkinData::BoneRecord[1], NiTransform()), root, bones);
    NiShader* plain = material->GetCurrentShader(shape, nullptr, nullptr, nullptr, 0);
    NiShader* skinned = material->GetCurrentShader(shape, skin, nullptr, nullptr, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(skinned, nullptr);
    EXPECT_STREQ(plain->GetName(), "ObjectPickNonSkinnedShader");
    EXPECT_STREQ(skinned->GetName(), "ObjectPickSkinnedShader");
    EXPECT_TRUE(plain->IsInitialized());
    // The cast holds because the test library makes shaders of this class and no other.
    EXPECT_EQ(static_cast<ObjectPickBinaryShader*>(plain)->GetPicker(), picker);

    // The vertex inputs: the position, and for skinned geometry the blend weights and indices.
    NiShaderDeclaration::VertexInputEntry inputs[16];
    // Fills the array up to an end entry, marked by its semantic index. A plain shape uses two
    // entries, the position and the end.
    ASSERT_TRUE(material->GetVertexInputSemantics(shape, 0, inputs));
    EXPECT_EQ(inputs[0].m_kSemantic, NiFixedString("POSITION"));
    EXPECT_EQ(inputs[0].m_uiType, NiShaderDeclaration::SPTYPE_FLOAT3);
    EXPECT_EQ(inputs[1].m_uiSemanticIndex, NiShaderDeclaration::VERTEX_INPUT_END);
    // Here the shape's own skin instance decides, unlike for GetCurrentShader, so it has to be set
    // before asking again. The list then grows to four entries with the end.
    shape->SetSkinInstance(skin);
    ASSERT_TRUE(material->GetVertexInputSemantics(shape, 0, inputs));
    EXPECT_EQ(inputs[1].m_kSemantic, NiFixedString("BLENDWEIGHT"));
    EXPECT_EQ(inputs[1].m_uiInput, 1u);
    EXPECT_EQ(inputs[2].m_kSemantic, NiFixedString("BLENDINDICES"));
    EXPECT_EQ(inputs[2].m_uiType, NiShaderDeclaration::SPTYPE_UBYTE4);
    EXPECT_EQ(inputs[3].m_uiSemanticIndex, NiShaderDeclaration::VERTEX_INPUT_END);

    // Unloading leaves the material not ready, and the next request makes the shaders again from
    // the library, which is still installed.
    material->UnloadShaders();
    EXPECT_FALSE(material->IsReady());
    EXPECT_NE(material->GetCurrentShader(shape, nullptr, nullptr, nullptr, 0), nullptr) << "made again on use";
}

TEST_F(ColorPickerTest, ALaterPickerDrawsThroughTheRegisteredMaterial)
{
    ASSERT_NE(MakeWithShaderModel(3), nullptr);
    InstallPickLibrary();
    ColorPickerPtr first = new ColorPicker(renderer, 640, 480);
    ColorPickerPtr second = new ColorPicker(renderer, 640, 480);
    ObjectPickMaterial* material = first->GetMaterial();
    EXPECT_EQ(second->GetMaterial(), material) << "found by its name";
    // With neither geometry nor skin given, the material offers the non-skinned shader.
    auto* shader =
        static_cast<ObjectPickBinaryShader*>(material->GetCurrentShader(nullptr, nullptr, nullptr, nullptr, 0));
    ASSERT_NE(shader, nullptr);

    NiCameraPtr camera = new NiCamera;
    ASSERT_TRUE(renderer->BeginFrame());
    first->BeginPick(camera, 1, 1);
    // Both pickers share one material and one shader, so the shader's picker is whichever began a
    // pick last. Each BeginPick must therefore come before the drawing of its own pick.
    EXPECT_EQ(shader->GetPicker(), first);
    first->Pick();
    second->BeginPick(camera, 1, 1);
    EXPECT_EQ(shader->GetPicker(), second);
    second->Pick();
    renderer->EndFrame();

    // The world that made the second picker goes; the material must not call it afterwards.
    second = nullptr;
    // The first picker still holds the material, so both can be asked. The link is cleared and not
    // given back to the first picker, which would set it again at its next BeginPick.
    EXPECT_EQ(shader->GetPicker(), nullptr);
    EXPECT_EQ(material->GetPicker(), nullptr);
}

TEST_F(ColorPickerTest, AfterAResetTheRecreatedTargetIsRead)
{
    ASSERT_NE(MakeWithShaderModel(3), nullptr);
    ColorPickerPtr picker = new ColorPicker(renderer, 640, 480);
    IDirect3DTexture9* before = picker->GetD3DTexture();
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(renderer->ResetDevice());
    EXPECT_NE(picker->GetD3DTexture(), nullptr);
    // The picker's pointer must be the texture the engine holds now. It is not compared with the
    // one from before the reset, because a new texture may get the address of a released one.
    EXPECT_EQ(picker->GetD3DTexture(), GetD3DTexture(picker->GetTexture()));

    // A later picker that goes first takes only its own notice with it: the earlier one still
    // follows the next reset (and the gone one is not called).
    ColorPickerPtr later = new ColorPicker(renderer, 640, 480);
    later = nullptr;
    ASSERT_TRUE(renderer->ResetDevice());
    EXPECT_EQ(picker->GetD3DTexture(), GetD3DTexture(picker->GetTexture()));
    picker = nullptr;
    // With both pickers gone, a reset must still succeed, which it could not be relied on to do if
    // a notice to a destroyed picker were left behind.
    ASSERT_TRUE(renderer->ResetDevice()) << "no picker left to tell";
}
