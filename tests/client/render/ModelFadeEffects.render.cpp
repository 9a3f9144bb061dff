// The fade of models on the drawing device: the program's effects (data/shaders, compiled from
// source) hold every shader the renderer's forced-alpha list gives a rigid or a skinned model,
// depth-only and blended; without them the faded model keeps its own material and is drawn
// whole. A model on the forced-alpha list is drawn over what is behind it at its alpha. The sky's
// and the glow's effects draw alike whatever alpha test a cut-out model left on.
#include "client/render/Camera.h"
#include "client/render/DX9Renderer.h"
#include "client/render/RenderReference.h"
#include "client/render/Renderer.h"
#include "client/render/ShaderSelection.h"
#include "client/streaming/ModelRootNode.h"
#include "client/streaming/StreamingServices.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/FogShaderConstants.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDevImageConverter.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/effects/NiD3DXEffectShaderLibrary.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kFadeSize = 64;

// Every name the fade gives a rigid or a skinned model, depth-only and blended.
std::vector<std::string> FadeShaderNames()
{
    std::vector<std::string> names;
    for (const std::string family : {"Alpha_Rigid", "Alpha_Skinned"})
    {
        for (const char* suffix :
             {"_Pos_Nor", "_Pos_Color", "_Pos_UV", "_Pos_Nor_Color", "_Pos_Nor_UV", "_Pos_Color_UV", ""})
        {
            names.push_back(family + suffix);
            names.push_back(family + suffix + "_ZOnly");
        }
        names.push_back(family + "_SilShader");
    }
    return names;
}

// The program's effects in the factory for a scope; the fade shaders and the library leave
// with it.
class FadeEffectScope
{
public:
    FadeEffectScope()
    {
        const std::string folder = std::string(KESTRAVA_SOURCE_DIR) + "/data/shaders";
        const char* folders[] = {folder.c_str()};
        m_spLibrary = NiD3DXEffectShaderLibrary::Create(NiRenderer::GetRenderer(), 1, folders, false);
        if (NiShaderFactory* factory = NiShaderFactory::GetInstance(); factory && m_spLibrary)
            factory->InsertLibrary(m_spLibrary);
    }
    ~FadeEffectScope()
    {
        NiShaderFactory* factory = NiShaderFactory::GetInstance();
        if (!factory || !m_spLibrary)
            return;
        for (const std::string& name : FadeShaderNames())
        {
            factory->RemoveShader(name.c_str(), static_cast<unsigned int>(-1));
            factory->RemoveShader(name.c_str(), 0);
        }
        factory->RemoveLibrary(m_spLibrary->GetName());
        NiD3DXEffectLoader::Destroy();
    }
    FadeEffectScope(const FadeEffectScope&) = delete;
    FadeEffectScope& operator=(const FadeEffectScope&) = delete;
    NiD3DXEffectShaderLibrary* GetLibrary() const { return m_spLibrary; }

private:
    NiPointer<NiD3DXEffectShaderLibrary> m_spLibrary;
};

// Each test draws on a renderer of kFadeSize square (skipped without a drawing device), its
// textures made from their pixels, not from files, with the program's effects in the factory.
class ModelFadeEffectsRender : public testing::Test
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
        SRendererDesc desc;
        desc.width = kFadeSize;
        desc.height = kFadeSize;
        if (!m_renderer.Create(desc))
            GTEST_SKIP() << "no drawing device: " << NiDX9Renderer::GetLastErrorString();
        m_device = m_renderer.GetEngineRenderer()->GetD3DDevice();
        m_converter = NiImageConverter::GetImageConverter();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_effects = std::make_unique<FadeEffectScope>();
        ASSERT_NE(m_effects->GetLibrary(), nullptr);
    }
    void TearDown() override
    {
        if (!m_device)
            return;
        m_effects.reset();
        if (m_converter)
            NiImageConverter::SetImageConverter(m_converter);
        m_renderer.Destroy();
    }

    // One frame through the camera over the background (0.2, 0.2, 0.2): what draw puts there,
    // read back before the frame ends.
    RenderReferenceImage Frame(CCamera& camera, const std::function<void()>& draw)
    {
        RenderReferenceImage frame;
        m_renderer.SetBackgroundColor(0.2f, 0.2f, 0.2f);
        if (!m_renderer.BeginFrame())
        {
            ADD_FAILURE() << "no frame";
            return frame;
        }
        if (m_renderer.BeginCamera(&camera, 7))
        {
            draw();
            frame = ReadRenderBackBuffer(m_device);
            m_renderer.EndCamera();
        }
        else
            ADD_FAILURE() << "no camera";
        m_renderer.EndFrame();
        m_renderer.DisplayFrame();
        EXPECT_EQ(frame.width, kFadeSize);
        return frame;
    }
    // The model on the forced-alpha list at the alpha, and the list drawn.
    void DrawFaded(NiAVObject* model, float alpha)
    {
        m_renderer.AddForceAlphaObject(model, false, alpha, true);
        m_renderer.RenderForceAlphaList();
    }
    // The geometry drawn at once with its own material.
    void DrawOwn(NiAVObject* geometry)
    {
        if (auto* shape = NiDynamicCast(NiGeometry, geometry))
            shape->RenderImmediate(m_renderer.GetEngineRenderer());
        else
            ADD_FAILURE() << "not a geometry";
    }

    CRenderer m_renderer;
    IDirect3DDevice9* m_device = nullptr;
    NiImageConverterPtr m_converter;
    std::unique_ptr<FadeEffectScope> m_effects;
};

// A channel of an A8R8G8B8 pixel: 0 red, 1 green, 2 blue.
int FadeChannel(uint32_t argb, int channel)
{
    return int((argb >> (16 - 8 * channel)) & 0xFF);
}

// The red, green and blue of the pixel, each within the tolerance of the expected one.
void ExpectFadeColour(uint32_t argb, int red, int green, int blue, int tolerance = 3)
{
    const int expected[3] = {red, green, blue};
    for (int channel = 0; channel < 3; channel++)
        EXPECT_NEAR(FadeChannel(argb, channel), expected[channel], tolerance) << "channel " << channel;
}

uint32_t FadeCentre(const RenderReferenceImage& frame)
{
    return frame.Argb(kFadeSize / 2, kFadeSize / 2);
}
} // namespace

TEST_F(ModelFadeEffectsRender, TheProgramsEffectsHoldEveryFadeShaderOfARigidOrASkinnedModel)
{
    for (const std::string& name : FadeShaderNames())
        EXPECT_NE(m_effects->GetLibrary()->FindTechniqueSet(name.c_str()), nullptr) << name;
}

namespace
{
// A white 2 x 2 texture of the given alpha.
NiSourceTexture* FadeWhiteTexture(uint8_t alpha = 0xFF)
{
    NiPixelData* pixels = new NiPixelData(2, 2, NiPixelFormat::RGBA32);
    std::memset(pixels->GetPixels(), 0xFF, 2 * 2 * 4);
    for (int texel = 0; texel < 4; texel++)
        pixels->GetPixels()[4 * texel + 3] = alpha;
    return NiSourceTexture::Create(pixels);
}

// Looking along +y at the origin from the distance, seeing from 1 to 100 away.
void LookAlongYFrom(CCamera& camera, float distance)
{
    camera.Init();
    camera.SetScreenSize(float(kFadeSize), float(kFadeSize));
    camera.SetNearFar(1.0f, 100.0f);
    camera.SetTarget(NiPoint3(0, 0, 0));
    camera.SetYaw(0.0f);
    camera.SetPitch(0.0f);
    camera.SetDistance(distance);
    camera.UpdateFrustum();
    camera.UpdateTransform();
}

// Looking at the quad from 4 away: it covers the middle of the frame.
void LookAtTheQuadFrom4(CCamera& camera)
{
    LookAlongYFrom(camera, 4.0f);
}

// The quad of colour (1, 0.8, 0.4) faded at alphas 1, 0.5 and 0: the centre pixel over the
// background (0.2, 0.2, 0.2).
const struct
{
    float alpha;
    int red, green, blue;
} kFadeAlphaCases[] = {
    {1.0f, 255, 204, 102},
    {0.5f, 153, 128, 77},
    {0.0f, 51, 51, 51},
};

// A quad across x and z at y 0 facing -y, x from x0 to x1 and z from -1 to 1, with normals and
// texture coordinates (and no colours unless given one for every vertex: "_Pos_Nor_UV"), lit by
// its emissive colour and its diffuse one: vertices 0 and 2 on its left edge, 1 and 3 on its
// right one.
struct FadeQuad
{
    NiColor emissive;
    NiColor diffuse = NiColor(0.0f, 0.0f, 0.0f);
    uint8_t textureAlpha = 0xFF;
    NiAlphaProperty* alpha = nullptr;
    float x0 = -1.0f, x1 = 1.0f;
    const NiColorA* colour = nullptr;
};

NiTriShape* FadeQuadShape(const FadeQuad& quad)
{
    const float x0 = quad.x0, x1 = quad.x1;
    const NiColorA* colour = quad.colour;
    auto* data = new NiTriShapeData(4, EngineArray<NiPoint3>({{x0, 0, -1}, {x1, 0, -1}, {x0, 0, 1}, {x1, 0, 1}}),
                                    EngineArray<NiPoint3>({{0, -1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}}),
                                    colour ? EngineArray<NiColorA>({*colour, *colour, *colour, *colour}) : nullptr,
                                    EngineArray<NiPoint2>({{0, 1}, {1, 1}, {0, 0}, {1, 0}}), 1, 0, 2,
                                    EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
    NiTriShape* shape = new NiTriShape(data);
    auto* texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(FadeWhiteTexture(quad.textureAlpha), 0,
                                                       NiTexturingProperty::WRAP_S_WRAP_T,
                                                       NiTexturingProperty::FILTER_NEAREST));
    shape->AttachProperty(texturing);
    auto* material = new NiMaterialProperty;
    material->SetEmittance(quad.emissive);
    material->SetAmbientColor(NiColor(0, 0, 0));
    material->SetDiffuseColor(quad.diffuse);
    material->SetAlpha(1.0f);
    shape->AttachProperty(material);
    if (quad.alpha)
        shape->AttachProperty(quad.alpha);
    return shape;
}

NiNodePtr FadeModelRoot(NiNode* root)
{
    root->Update(0.0f);
    root->UpdateProperties();
    root->UpdateEffects();
    return root;
}

// A model root holding the quad from x -1 to 1 (rigid: "Alpha_Rigid_Pos_Nor_UV").
NiNodePtr FadeQuadModel(const NiColor& emissive, uint8_t textureAlpha = 0xFF, NiAlphaProperty* alpha = nullptr)
{
    NiNodePtr root = new NiNode;
    root->AttachChild(FadeQuadShape({.emissive = emissive, .textureAlpha = textureAlpha, .alpha = alpha}));
    return FadeModelRoot(root);
}

// A model root holding the quad skinned to two bones ("Alpha_Skinned_Pos_Nor_UV"), its left edge
// to the first, placed by the first transform, and its right edge to the second; the shape is
// the root's third child.
NiNodePtr FadeSkinnedQuadModel(const FadeQuad& quad, const NiTransform (&edgeBones)[2])
{
    NiNodePtr root = new NiNode;
    NiTriShape* shape = FadeQuadShape(quad);
    const unsigned short edges[2][2] = {{0, 2}, {1, 3}};
    NiAVObject** bones = new NiAVObject*[2];
    auto* boneData = new NiSkinData::BoneRecord[2];
    for (int b = 0; b < 2; b++)
    {
        NiNode* bone = new NiNode;
        bone->SetTranslate(edgeBones[b].m_Translate);
        bone->SetRotate(edgeBones[b].m_Rotate);
        root->AttachChild(bone);
        bones[b] = bone;
        boneData[b].m_usVerts = 2;
        boneData[b].m_pkBoneVertData =
            static_cast<NiSkinData::VertexWeight*>(NiMemAlloc(sizeof(NiSkinData::VertexWeight) * 2));
        for (int v = 0; v < 2; v++)
            boneData[b].m_pkBoneVertData[v] = {edges[b][v], 1.0f};
    }
    auto* skinData = new NiSkinData(2, boneData, NiTransform());
    auto* skin = new NiSkinInstance(skinData, root, bones);
    auto* partition = new NiSkinPartition;
    EXPECT_TRUE(
        partition->MakePartitions(NiDynamicCast(NiTriBasedGeomData, shape->GetModelData()), skinData, 30, 4, true));
    skin->SetSkinPartition(partition);
    shape->SetSkinInstance(skin);
    root->AttachChild(shape);
    return FadeModelRoot(root);
}

// An alpha property that cuts out texels of alpha 128 or less, blending nothing.
NiAlphaProperty* FadeCutOutTest()
{
    auto* test = new NiAlphaProperty;
    test->SetAlphaBlending(false);
    test->SetAlphaTesting(true);
    test->SetTestMode(NiAlphaProperty::TEST_GREATER);
    test->SetTestRef(128);
    return test;
}

NiTransform FadeMove(const NiPoint3& translate, const NiMatrix3& rotate = NiMatrix3::IDENTITY)
{
    NiTransform transform;
    transform.m_Translate = translate;
    transform.m_Rotate = rotate;
    transform.m_fScale = 1.0f;
    return transform;
}
} // namespace

// The quad on the forced-alpha list at alphas 1, 0.5 and 0 over a dark background: the depth-only
// draw writes no colour, the blended one mixes the quad's colour with the background by the
// entry's alpha; the frame around the quad keeps the background. So it is after the game
// frame's shadow quad, whose stencil test the fade effects turn off.
TEST_F(ModelFadeEffectsRender, AModelOnTheForcedAlphaListIsDrawnAtItsAlpha)
{
    CCamera camera;
    LookAtTheQuadFrom4(camera);
    NiNodePtr model = FadeQuadModel(NiColor(1.0f, 0.8f, 0.4f));
    // Drawn first with its own material, as a model is before it reaches its fade.
    const RenderReferenceImage own = Frame(camera, [&] { DrawOwn(model->GetAt(0)); });
    EXPECT_NE(FadeCentre(own), 0xFF333333u) << "drawn with its own material";
    // What an earlier draw of the frame can leave on the device must not cut the fade
    // effects: the game frame draws its shadow quad just before the forced-alpha list, with
    // a stencil test "equal 1" (the cleared stencil holds 0: no pixel is in shadow); with
    // shadows off nothing comes between an alpha-tested model (the test "greater than 192"
    // of a cut-out texture) and the list, which would drop every pixel fainter than that.
    NiDX9RenderState* state = m_renderer.GetEngineRenderer()->GetRenderState();
    enum class LeftOn
    {
        Nothing,
        StencilTest,
        AlphaTest
    };
    for (const LeftOn left : {LeftOn::Nothing, LeftOn::StencilTest, LeftOn::AlphaTest})
        for (const auto& c : kFadeAlphaCases)
        {
            SCOPED_TRACE(testing::Message() << "alpha " << c.alpha
                                            << (left == LeftOn::StencilTest ? ", after a stencil test"
                                                : left == LeftOn::AlphaTest ? ", after an alpha test"
                                                                            : ""));
            const RenderReferenceImage frame = Frame(camera, [&] {
                if (left == LeftOn::StencilTest)
                {
                    state->SetRenderState(D3DRS_STENCILENABLE, 1);
                    state->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
                    state->SetRenderState(D3DRS_STENCILREF, 1);
                }
                if (left == LeftOn::AlphaTest)
                {
                    state->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
                    state->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
                    state->SetRenderState(D3DRS_ALPHAREF, 192);
                }
                DrawFaded(model, c.alpha);
            });
            ExpectFadeColour(FadeCentre(frame), c.red, c.green, c.blue);
            EXPECT_EQ(frame.Argb(1, 1), 0xFF333333u) << "the corner keeps the background";
        }
}

namespace
{
// The pixels of the middle row that differ from the background ('#'), left to right.
std::string FadeRowCoverage(const RenderReferenceImage& frame, uint32_t background)
{
    std::string covered;
    for (int x = 0; x < frame.width; x++)
        covered += frame.Argb(x, frame.height / 2) != background ? '#' : '.';
    return covered;
}
} // namespace

// A skinned quad on the forced-alpha list is drawn once, blended at the entry's alpha, with its
// material, through the bones of its partition: it lands on the pixels the engine's own skinning
// puts it on (drawn with its own material), left of the middle wider than right of it.
TEST_F(ModelFadeEffectsRender, ASkinnedModelOnTheForcedAlphaListIsDrawnOnceAtItsAlphaWhereItsBonesPutIt)
{
    CCamera camera;
    LookAtTheQuadFrom4(camera);
    // In skin space the quad lies from x 4 to 6, out of the frame; the bones move its left
    // edge by -5 and its right edge by -5.5, so posed it spans x from -1 to 0.5: over the
    // middle of the frame, its right edge short of its left one's mirror. Only a draw through
    // each vertex's own bone puts it there.
    NiNodePtr model =
        FadeSkinnedQuadModel({.emissive = NiColor(1.0f, 0.8f, 0.4f), .x0 = 4.0f, .x1 = 6.0f},
                             {FadeMove(NiPoint3(-5.0f, 0.0f, 0.0f)), FadeMove(NiPoint3(-5.5f, 0.0f, 0.0f))});
    const std::string posed = FadeRowCoverage(Frame(camera, [&] { DrawOwn(model->GetAt(2)); }), 0xFF333333u);
    ASSERT_EQ(int(posed.size()), kFadeSize);
    ASSERT_EQ(posed[kFadeSize / 2], '#') << "posed over the middle by its own material's skinning: " << posed;
    const auto covered = [&](int from, int to) { return std::count(posed.begin() + from, posed.begin() + to, '#'); };
    ASSERT_GT(covered(0, kFadeSize / 2), covered(kFadeSize / 2, kFadeSize) + 2)
        << "each edge moved by its own bone: " << posed;
    for (const auto& c : kFadeAlphaCases)
    {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha);
        const RenderReferenceImage frame = Frame(camera, [&] { DrawFaded(model, c.alpha); });
        ExpectFadeColour(FadeCentre(frame), c.red, c.green, c.blue);
        if (c.alpha > 0.0f)
        {
            EXPECT_EQ(FadeRowCoverage(frame, 0xFF333333u), posed) << "where its bones put it";
        }
    }
}

// The skinned fade lights a surface by its normal as its bones turn it: a quad whose two bones
// both tilt it by 0.6 about x, drawn faded, covers the pixels and takes the light of the rigid
// quad tilted alike by its node (lit from above by its diffuse colour alone), which differs from
// the light of the quad upright.
TEST_F(ModelFadeEffectsRender, ASkinnedModelFadesLitByTheNormalsItsBonesTurn)
{
    CCamera camera;
    LookAtTheQuadFrom4(camera);
    NiMatrix3 tilt;
    tilt.MakeXRotation(0.6f);
    const FadeQuad lit{.emissive = NiColor(0.0f, 0.0f, 0.0f), .diffuse = NiColor(1.0f, 1.0f, 1.0f)};
    NiNodePtr upright = new NiNode;
    upright->AttachChild(FadeQuadShape(lit));
    FadeModelRoot(upright);
    NiNodePtr rigid = new NiNode;
    rigid->AttachChild(FadeQuadShape(lit));
    rigid->SetRotate(tilt);
    FadeModelRoot(rigid);
    NiNodePtr skinned =
        FadeSkinnedQuadModel(lit, {FadeMove(NiPoint3(0, 0, 0), tilt), FadeMove(NiPoint3(0, 0, 0), tilt)});
    const RenderReferenceImage uprightFrame = Frame(camera, [&] { DrawFaded(upright, 1.0f); });
    const RenderReferenceImage rigidFrame = Frame(camera, [&] { DrawFaded(rigid, 1.0f); });
    const RenderReferenceImage skinnedFrame = Frame(camera, [&] { DrawFaded(skinned, 1.0f); });
    const uint32_t rigidCentre = FadeCentre(rigidFrame);
    ASSERT_GT(std::abs(FadeChannel(rigidCentre, 1) - FadeChannel(FadeCentre(uprightFrame), 1)), 40)
        << "the tilt changes the light";
    EXPECT_EQ(FadeRowCoverage(skinnedFrame, 0xFF333333u), FadeRowCoverage(rigidFrame, 0xFF333333u));
    ExpectFadeColour(FadeCentre(skinnedFrame), FadeChannel(rigidCentre, 0), FadeChannel(rigidCentre, 1),
                     FadeChannel(rigidCentre, 2));
}

// The fade passes switch the alpha test off on the device through the renderer's state cache, so
// the cache still knows what the device has and a later draw that needs the test turns it on
// again: after the forced-alpha list, drawn over the test "greater than 192" that a cut-out model
// left on, the test is off on the device and in the cache alike; a cut-out quad drawn next with
// its own material (its alpha property's test "greater than 128") keeps its opaque texels and
// loses its faint ones, which show the faded model behind it.
TEST_F(ModelFadeEffectsRender, TheFadePassesLeaveTheAlphaTestOffAndLaterDrawsSetTheirOwn)
{
    NiDX9RenderState* state = m_renderer.GetEngineRenderer()->GetRenderState();
    CCamera camera;
    LookAtTheQuadFrom4(camera);
    // The faded model 10 behind the cut-out quad: it still covers the middle of the frame.
    NiNodePtr faded = FadeQuadModel(NiColor(0.2f, 0.4f, 1.0f));
    faded->SetTranslate(NiPoint3(0.0f, 10.0f, 0.0f));
    faded->Update(0.0f);
    auto deviceState = [this](D3DRENDERSTATETYPE which) {
        DWORD value = 0;
        m_device->GetRenderState(which, &value);
        return value;
    };
    const struct
    {
        uint8_t textureAlpha;
        int red, green, blue; // the centre pixel
    } cases[] = {
        {0xFF, 255, 204, 102}, // the cut-out quad
        {0x40, 51, 102, 255},  // cut away: the faded model behind
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "texture alpha " << int(c.textureAlpha));
        NiNodePtr cutOut = FadeQuadModel(NiColor(1.0f, 0.8f, 0.4f), c.textureAlpha, FadeCutOutTest());
        const RenderReferenceImage frame = Frame(camera, [&] {
            state->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
            state->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            state->SetRenderState(D3DRS_ALPHAREF, 192);
            DrawFaded(faded, 1.0f);
            EXPECT_EQ(state->GetRenderState(D3DRS_ALPHATESTENABLE), 0u) << "the cache after the fade";
            EXPECT_EQ(deviceState(D3DRS_ALPHATESTENABLE), 0u) << "the device after the fade";
            DrawOwn(cutOut->GetAt(0));
            EXPECT_EQ(deviceState(D3DRS_ALPHATESTENABLE), 1u) << "the device after the cut-out quad";
            EXPECT_EQ(deviceState(D3DRS_ALPHAFUNC), DWORD(D3DCMP_GREATER));
            EXPECT_EQ(deviceState(D3DRS_ALPHAREF), 128u);
            EXPECT_EQ(state->GetRenderState(D3DRS_ALPHATESTENABLE), 1u) << "the cache after the cut-out quad";
        });
        ExpectFadeColour(FadeCentre(frame), c.red, c.green, c.blue);
    }
}

// A background model whose bound reaches past the far plane of its scene layer is handed to the
// forced-alpha list by its root node during the layer's pass and drawn there, after the pass,
// at the alpha of its place in the fade band: half-way in the band, half over the background.
TEST_F(ModelFadeEffectsRender, ABackgroundModelInItsFadeBandIsDrawnFadingAfterItsLayer)
{
    const bool enableAlpha = g_sectionMapSwitches.enableAlpha;
    g_sectionMapSwitches.enableAlpha = true;
    // The quad, 90 wide, 200 in front of the camera: bound radius 45 sqrt 2.
    NiNodePtr quad = FadeQuadModel(NiColor(1.0f, 0.8f, 0.4f));
    quad->SetScale(45.0f);
    NiPointer<CModelRootNode> root = new CModelRootNode(false, true, false);
    root->AttachChild(quad);
    FadeModelRoot(root);
    const float radius = root->GetWorldBound().GetRadius();
    // b = d + 0.666666 r = 30, half the band: the layer's far plane 30 - 0.666666 r short of the
    // centre's depth.
    const float layerFar = 200.0f + 30.0f - 0.666666f * radius;
    CCamera camera;
    LookAlongYFrom(camera, 200.0f);
    const struct
    {
        const char* what;
        float far;
        bool ownMaterial;     // drawn normally by the pass
        int red, green, blue; // else the centre pixel over (0.2, 0.2, 0.2)
    } cases[] = {
        {"within the layer's far plane", 1000.0f, true, 0, 0, 0},
        {"half-way in its fade band", layerFar, false, 153, 128, 77},
        {"past its fade band", layerFar - 40.0f, false, 51, 51, 51},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        camera.SetNearFar(1.0f, 1000.0f);
        camera.UpdateFrustum();
        camera.UpdateTransform();
        const RenderReferenceImage frame = Frame(camera, [&] {
            // The layer's pass with its own far plane, as the seamless world draws a layer.
            camera.SetNearFar(1.0f, c.far);
            CModelRootNode::SetSceneLayerPass(true, &m_renderer);
            m_renderer.RenderScene(root, &camera);
            CModelRootNode::SetSceneLayerPass(false, nullptr);
            camera.SetNearFar(1.0f, 1000.0f);
            m_renderer.FlushAlphaSortedGeometry();
            m_renderer.RenderForceAlphaList();
        });
        EXPECT_EQ(frame.Argb(1, 1), 0xFF333333u) << "the corner keeps the background";
        if (c.ownMaterial)
        {
            EXPECT_NE(FadeCentre(frame), 0xFF333333u);
        }
        else
            ExpectFadeColour(FadeCentre(frame), c.red, c.green, c.blue, 4);
    }
    g_sectionMapSwitches.enableAlpha = enableAlpha;
}

// The fade follows the world's fog: a quad 4 in front of the camera under a fog from 1 to 6
// keeps 0.4 of its colour and takes the rest from the fog colour, in the blended draw as in any
// other model. The terrain's fog switch and the rendered-texture view's switch turn it off
// alike, and the view gives back the terrain's fog when it restores its switch.
TEST_F(ModelFadeEffectsRender, AFadingModelTakesTheWorldsFog)
{
    const uint8_t worldFog = g_worldFogEnabled;
    CCamera camera;
    LookAtTheQuadFrom4(camera);
    NiNodePtr model = FadeQuadModel(NiColor(1.0f, 0.8f, 0.4f));
    const float fogColour[3] = {0.2f, 0.6f, 1.0f};
    // Fog depth f = 1 between near 1 and end 6: from 1 (none) to 6 (all fog).
    auto terrainFog = [&](bool on) { CClientTerrainDivision2::SetFog(on, fogColour, 1.0f, 1.0f, 6.0f, 0.0f); };
    // The rendered-texture view clears the world fog switch for its own pass and restores it.
    auto viewFog = [&](bool on) {
        g_worldFogEnabled = on ? 1 : 0;
        UpdateFogShaderConstants();
    };
    const struct
    {
        const char* what;
        std::function<void(bool)> setFog;
        bool on;
        int red, green, blue; // the centre pixel at alpha 1
    } cases[] = {
        {"the terrain's fog on", terrainFog, true, 133, 173, 194},
        {"the terrain's fog off", terrainFog, false, 255, 204, 102},
        {"the terrain's fog on again", terrainFog, true, 133, 173, 194},
        {"the rendered-texture view's fog off", viewFog, false, 255, 204, 102},
        {"the rendered-texture view's fog restored", viewFog, true, 133, 173, 194},
        {"the terrain's fog on after the view", terrainFog, true, 133, 173, 194},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.setFog(c.on);
        const RenderReferenceImage frame = Frame(camera, [&] { DrawFaded(model, 1.0f); });
        ExpectFadeColour(FadeCentre(frame), c.red, c.green, c.blue, 4);
        EXPECT_EQ(frame.Argb(1, 1), 0xFF333333u) << "the corner keeps the background";
    }
    g_worldFogEnabled = worldFog;
    CClientTerrainDivision2::SetFog(false, nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
}

// The effects that draw faint pixels set the alpha test they need instead of taking the one the
// draw before left: a cut-out model (its alpha property's test "greater than 128", every texel
// cut away, so it shows nothing) drawn just before a faint quad of the sky's clouds, far clouds
// or the glow changes no pixel of it; with the test left on, each loses its whole quad.
TEST_F(ModelFadeEffectsRender, TheSkyAndGlowEffectsDrawWholeAfterACutOutModel)
{
    CCamera camera;
    LookAtTheQuadFrom4(camera);
    NiNodePtr cutOut = FadeQuadModel(NiColor(1.0f, 1.0f, 1.0f), 0x00, FadeCutOutTest());
    // Faint: the clouds' alpha is at most twice the vertex alpha, the glow's at most 2.5 times
    // the texture's, each below the cut-out's reference.
    const NiColorA faint(0.9f, 0.7f, 0.5f, 0.25f);
    const struct
    {
        const char* shader;
        uint8_t textureAlpha;
    } cases[] = {{"sky_clouds", 0xFF}, {"sky_far_clouds", 0xFF}, {"SampleGlow", 0x20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shader);
        NiNodePtr quad = new NiNode;
        NiTriShape* shape =
            FadeQuadShape({.emissive = NiColor(1.0f, 1.0f, 1.0f), .textureAlpha = c.textureAlpha, .colour = &faint});
        quad->AttachChild(shape);
        FadeModelRoot(quad);
        SetShaderByName(shape, c.shader);
        std::string rows[2];
        for (const bool afterCutOut : {false, true})
        {
            const RenderReferenceImage frame = Frame(camera, [&] {
                // The device's state outlasts a frame: alone means after no alpha test at all.
                m_renderer.GetEngineRenderer()->GetRenderState()->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
                if (afterCutOut)
                    DrawOwn(cutOut->GetAt(0));
                DrawOwn(shape);
            });
            rows[afterCutOut] = FadeRowCoverage(frame, 0xFF333333u);
        }
        EXPECT_NE(rows[0].find('#'), std::string::npos) << "drawn alone: " << rows[0];
        EXPECT_EQ(rows[1], rows[0]) << "after the cut-out model";
    }
}
