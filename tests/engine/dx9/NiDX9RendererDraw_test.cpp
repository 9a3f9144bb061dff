// The renderer's drawing on the recording device: the vertex input a pass binds, the world
// matrix of a transform, what a draw sends and what a repeated draw does not, strips, particle
// quads, lines, screen textures, batches, the precache queue, bone matrices and stream packing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../main/NiMathsTestUtil.h"
#include "DX9TestRenderer.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/dx9/NiD3DGeometryGroupManager.h"
#include "engine/dx9/NiD3DShader.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiSCMExtraData.h"
#include "engine/main/NiShaderAttributeDesc.h"
#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/main/NiLines.h"
#include "engine/main/NiLinesData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiParticles.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiScreenTexture.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiTriStripsData.h"
#include "support/EngineArray.h"
#include "support/PlainTestMaterial.h"

namespace
{

// A shader of one empty pass that counts the draws it sets up.
class CountingShader : public NiD3DShader
{
public:
    // A new shader already has pass 0. Cases that want more passes append them on top, so the
    // first one they add is pass 1.
    CountingShader()
    {
        SetName("CountingShader");
        // The one implementation there is: the shader a material asks for by default.
        SetDefaultImplementation(true);
        AppendPass(NiD3DPass::CreateNewPass());
    }
    unsigned int SetupTransformations(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                      const NiSkinPartition::Partition* pkPartition, NiGeometryBufferData* pkBuffData,
                                      const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                      const NiTransform& kWorld, const NiBound& kBound) override
    {
        // Counted once per call, before the base class does the real work. The batch case reads
        // the count to prove that a shape without this shader went through it all the same.
        m_uiDraws++;
        return NiD3DShader::SetupTransformations(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState, pkEffects,
                                                 kWorld, kBound);
    }
    unsigned int m_uiDraws = 0;
};

// Cases that draw call Begin, build their geometry with Quad or Keep, draw and compare the log,
// then close with End. Cases about packing, precaching or matrices only need a renderer and call
// Make alone. The log starts empty after Begin, but building or drawing earlier geometry adds to
// it, so loops clear it again before the draw they measure.
class DX9RendererDraw : public DX9TestRenderer
{
protected:
    // These cases are about the fixed-function material's draw: its formats, states and
    // skin partitions.
    void SetUp() override
    {
        // The setting is static and so outlives the fixture. Its old value is kept here and put
        // back in TearDown; without that, later tests in the same process would run with fixed
        // function forced on.
        m_bWasFixedFunctionOnly = NiStandardMaterial::GetFixedFunctionOnly();
        NiStandardMaterial::SetFixedFunctionOnly(true);
        DX9TestRenderer::SetUp();
    }
    void TearDown() override
    {
        // The kept geometry goes first, so its buffers are given back before the base class tears
        // down the renderer they came from.
        m_kKeep.clear();
        DX9TestRenderer::TearDown();
        // Put back last, so the whole life of the fixture, tearing down included, runs under one
        // setting.
        NiStandardMaterial::SetFixedFunctionOnly(m_bWasFixedFunctionOnly);
    }
    bool m_bWasFixedFunctionOnly = true;
    // Stops at the first step that fails and returns false, so callers assert on it before using
    // the renderer. The camera stands at z = 10 looking down the negative z axis.
    bool Begin(unsigned width = 640, unsigned height = 480)
    {
        if (!Make(NiDX9Renderer::USE_STENCIL, width, height) || !renderer->BeginFrame() ||
            !renderer->BeginUsingDefaultRenderTargetGroup(0))
            return false;
        // Camera right (1, 0, 0) and up (0, 1, 0).
        renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                   NiFrustum(-1, 1, 1, -1, 1, 100, false), NiRect<float>(0, 1, 1, 0));
        // Set-up calls are dropped here, so a case sees only what its own drawing sends.
        ClearLog();
        return true;
    }
    // Undoes Begin in reverse: the target group is closed before the frame that contains it.
    void End()
    {
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
    }
    // Takes ownership through the smart pointer in m_kKeep, so the returned raw pointer is good
    // until that list is cleared. Each geometry gets property and effect states of its own, and
    // Update works out the world transform and bound that drawing reads.
    template <class G>
    G* Keep(G* geometry)
    {
        m_kKeep.push_back(geometry);
        geometry->SetPropertyState(new NiPropertyState);
        geometry->SetEffectState(new NiDynamicEffectState);
        geometry->Update(0.0f);
        return geometry;
    }
    // A unit square of two triangles sharing the edge between vertices 1 and 2. Position, normal
    // and one texture set make 3 + 3 + 2 = 8 floats, 32 bytes a vertex, and other cases count on
    // those numbers.
    NiTriShape* Quad(NiGeometryData::Consistency consistency = NiGeometryData::MUTABLE)
    {
        auto* data = new NiTriShapeData(4, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                                        EngineArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}), nullptr,
                                        EngineArray<NiPoint2>({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), 1, 0, 2,
                                        EngineArray<unsigned short>({0, 1, 2, 2, 1, 3}));
        data->SetConsistency(consistency);
        return Keep(new NiTriShape(data));
    }
    // The buffer data hangs on the model data, not on the geometry. It is there only once a draw,
    // a precached frame or AddObjectToGroup has made it, and the cast is unchecked.
    static NiGeometryBufferData* Buff(NiGeometry* geometry)
    {
        return static_cast<NiGeometryBufferData*>(geometry->GetModelData()->GetRendererData());
    }
    // The floats of a buffer data's stream 0, read back from its vertex buffer.
    static std::vector<float> StreamFloats(NiGeometryBufferData* buff)
    {
        std::vector<float> out;
        NiVBChip* chip = buff ? buff->GetVBChip(0) : nullptr;
        void* bits = nullptr;
        // For a quad this is 4 vertices * 32 bytes = 128 bytes, hence 32 floats.
        const unsigned bytes = buff ? buff->GetVertCount() * buff->GetVertexStride(0) : 0;
        // Any missing piece ends in an empty vector, so callers check the size before they index.
        // The lock starts at the chip's offset because a chip may be a range inside a larger
        // buffer.
        if (!chip || !chip->GetVB() || FAILED(chip->GetVB()->Lock(chip->GetOffset(), bytes, &bits, D3DLOCK_READONLY)))
            return out;
        out.resize(bytes / 4);
        // A raw copy keeps packed colours intact in their float slots; the cases copy such a slot
        // back into an integer before comparing it.
        std::memcpy(out.data(), bits, bytes);
        chip->GetVB()->Unlock();
        return out;
    }
    std::vector<NiObjectPtr> m_kKeep;
};

//------------------------------------------------------------------------------------------------

struct VertexInputCase
{
    const char* name;
    // Steps: 'F' a format (value), 'D' a declaration (0 or 1: which of two).
    std::vector<std::pair<char, unsigned>> steps;
    std::vector<std::string> expected;
};

TEST_F(DX9RendererDraw, TheVertexInputReachesTheDeviceWhenItOrItsModeChanges)
{
    ASSERT_TRUE(Make());
    IDirect3DVertexDeclaration9* decls[2] = {};
    // The two declarations differ in type and usage, so switching between them is a real change of
    // vertex input.
    const D3DVERTEXELEMENT9 elements[2][2] = {{{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()},
                                              {{0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}, D3DDECL_END()}};
    for (int i = 0; i < 2; i++)
        ASSERT_EQ(Device()->CreateVertexDeclaration(elements[i], &decls[i]), D3D_OK);
    // On the device a format and a declaration replace each other. The cache must therefore forget
    // one when the other is set, or the second 0x112 in FormatAgainAfterADeclaration would be
    // skipped while the declaration was still bound.
    const VertexInputCase cases[] = {
        {"SameFormatTwice", {{'F', 0x112}, {'F', 0x112}}, {"SetFVF(0x112)"}},
        {"FormatsInTurn",
         {{'F', 0x112}, {'F', 0x142}, {'F', 0x112}},
         {"SetFVF(0x112)", "SetFVF(0x142)", "SetFVF(0x112)"}},
        {"FormatAgainAfterADeclaration",
         {{'F', 0x112}, {'D', 0}, {'F', 0x112}},
         {"SetFVF(0x112)", "SetVertexDeclaration", "SetFVF(0x112)"}},
        {"SameDeclarationTwice", {{'D', 0}, {'D', 0}}, {"SetVertexDeclaration"}},
        {"DeclarationAgainAfterAFormat",
         {{'D', 1}, {'F', 0x2}, {'D', 1}},
         {"SetVertexDeclaration", "SetFVF(0x2)", "SetVertexDeclaration"}},
        {"OtherDeclaration", {{'D', 0}, {'D', 1}}, {"SetVertexDeclaration", "SetVertexDeclaration"}},
    };
    for (const VertexInputCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Makes the cache forget the vertex input of the row before. The first row ends on 0x112
        // and the second starts with it, and that first call must still reach the device.
        renderer->GetRenderState()->InitRenderStates();
        ClearLog();
        for (const auto& step : c.steps)
        {
            if (step.first == 'F')
                renderer->GetRenderState()->SetFVF(step.second);
            else
                renderer->GetRenderState()->SetDeclaration(decls[step.second]);
        }
        std::vector<std::string> calls = Calls({"SetFVF", "SetVertexDeclaration"});
        // The recorded text carries arguments that a fixed table cannot know, so it is cut down to
        // the bare name of the call.
        for (std::string& call : calls)
            if (call.rfind("SetVertexDeclaration", 0) == 0)
                call = "SetVertexDeclaration";
        EXPECT_EQ(calls, c.expected);
    }
    // The cache lets go of the last declaration before the declarations are released below.
    renderer->GetRenderState()->InitRenderStates();
    for (IDirect3DVertexDeclaration9* decl : decls)
        decl->Release();
}

struct WorldMatrixCase
{
    const char* name;
    float angle; // about z
    float scale;
    NiPoint3 translate;
    float expected[4][4];
    NiPoint3 modelRight; // camera right (1, 0, 0) in model space times the scale
};

TEST_F(DX9RendererDraw, TheWorldMatrixIsTheTransposedRotationTimesTheScaleThenTheTranslation)
{
    ASSERT_TRUE(Begin());
    // The sine and cosine of an eighth turn, 0.7071. With scale 2 the first matrix row is (1.4142,
    // -1.4142, 0, 0), while the translation of 5 goes into the fourth row unscaled.
    const float h = std::sqrt(0.5f);
    const WorldMatrixCase cases[] = {
        {"Identity", 0.0f, 1.0f, {0, 0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, {1, 0, 0}},
        {"Translated", 0.0f, 1.0f, {1, 2, 3}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}, {1, 0, 0}},
        {"Scaled", 0.0f, 2.0f, {0, 0, 0}, {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}, {2, 0, 0}},
        // The engine's z rotation has the rows (cos, sin) and (-sin, cos); the world matrix holds
        // its transpose, and the model-space right is right times the rotation.
        {"QuarterTurn",
         1.5707964f,
         1.0f,
         {0, 0, 0},
         {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
         {0, 1, 0}},
        {"EighthTurnScaled",
         0.7853982f,
         2.0f,
         {5, 0, 0},
         {{2 * h, -2 * h, 0, 0}, {2 * h, 2 * h, 0, 0}, {0, 0, 2, 0}, {5, 0, 0, 1}},
         {2 * h, 2 * h, 0}},
    };
    for (const WorldMatrixCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiTransform t;
        t.m_Rotate.MakeZRotation(c.angle);
        t.m_fScale = c.scale;
        t.m_Translate = c.translate;
        ClearLog();
        renderer->SetModelTransform(t, true);
        for (int r = 0; r < 4; r++)
            for (int col = 0; col < 4; col++)
                EXPECT_NEAR(renderer->GetD3DWorld().m[r][col], c.expected[r][col], 1e-5f) << r << "," << col;
        // One matrix goes to the device per model transform, even when the transform is the
        // identity.
        EXPECT_EQ(Calls({"SetTransform"}).size(), 1u);
        EXPECT_NEAR(renderer->GetModelCameraRight().x, c.modelRight.x, 1e-5f);
        EXPECT_NEAR(renderer->GetModelCameraRight().y, c.modelRight.y, 1e-5f);
    }
    End();
}

// A geometry without an active material draws with the default material's shader, taken from
// the default material's slot whether the slot's answer is kept or asked again, and is left with
// no material active; a geometry whose own material gives no shader takes the same shader and
// keeps its own material active.
TEST_F(DX9RendererDraw, TheDefaultMaterialsShaderLeavesTheActiveMaterialAsItWas)
{
    ASSERT_TRUE(Begin());
    NiMaterial* pkDefault = renderer->GetDefaultMaterial();
    ASSERT_NE(pkDefault, nullptr);
    NiTriShape* shape = Quad();
    // Finding the shader also registers the default material on the shape as instance 0, without
    // making it the active one. That is why the count is 1 straight afterwards.
    NiD3DShader* pkFirst = renderer->FindShader(shape);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_NE(pkFirst, renderer->GetErrorShader());
    ASSERT_EQ(shape->GetMaterialCount(), 1u);
    EXPECT_EQ(shape->GetMaterialInstance(0)->GetMaterial(), pkDefault);

    NiMaterialPtr spOwn = new PlainTestMaterial(NiFixedString("Own"));
    struct Case
    {
        const char* name;
        bool flagged;
        bool own;
        bool newState;
    };
    // The rows run in order on one shape, so each starts from the materials, flag and properties
    // the row before left behind. The last row returns to no active material after the shape's own
    // has been used.
    const Case cases[] = {
        {"flagged", true, false, false},
        {"not flagged", false, false, false},
        {"not flagged, new properties", false, false, true},
        {"flagged, new properties", true, false, true},
        {"own material active, flagged", true, true, false},
        {"own material active, not flagged", false, true, false},
        {"none active again", false, false, false},
    };
    bool bOwnAdded = false;
    for (const Case& c : cases)
    {
        // A null material means none is active. Activating the same material a second time does
        // not register it again.
        shape->AddAndActivateMaterial(c.own ? static_cast<NiMaterial*>(spOwn) : nullptr);
        shape->SetDefaultMaterialNeedsUpdateFlag(c.flagged);
        if (c.newState)
            shape->SetPropertyState(new NiPropertyState);
        EXPECT_EQ(renderer->FindShader(shape), pkFirst) << c.name;
        EXPECT_EQ(shape->GetActiveMaterial(), c.own ? static_cast<NiMaterial*>(spOwn) : nullptr) << c.name;
        // Once added, the shape's own material stays registered even when it is no longer active,
        // so the expected count goes from 1 to 2 at the fifth row and never back.
        bOwnAdded = bOwnAdded || c.own;
        EXPECT_EQ(shape->GetMaterialCount(), bOwnAdded ? 2u : 1u) << c.name;
        EXPECT_EQ(shape->GetMaterialInstance(0)->GetMaterial(), pkDefault) << c.name;
        // Whatever the row set the update flag to, the default material's slot ends up current
        // after the lookup.
        EXPECT_EQ(shape->GetMaterialInstance(0)->GetState(), static_cast<uint32_t>(NiMaterialSlot::CURRENT)) << c.name;
    }
    End();
}

TEST_F(DX9RendererDraw, AShapeIsPackedOnceAndARepeatedDrawSetsNoState)
{
    ASSERT_TRUE(Begin());
    NiTriShape* shape = Quad();
    // The vertex buffer is 4 * 32 = 128 bytes and the index buffer 6 * 2 = 12, with 101 for
    // D3DFMT_INDEX16. Format 0x112 is position 0x002, normal 0x010 and one texture set 0x100
    // together. Draw type 4 is a triangle list.
    renderer->Do_RenderShape(shape);
    // The first draw packs the data and binds the fixed-function format of its vertices
    // (position, normal, one texture set).
    EXPECT_EQ(Calls({"CreateVertexBuffer", "CreateIndexBuffer", "SetFVF", "DrawIndexedPrimitive"}),
              (std::vector<std::string>{"CreateVertexBuffer(128, 0x8, 0x112, 1)", "CreateIndexBuffer(12, 0x8, 101, 1)",
                                        "SetFVF(0x112)", "DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)"}));
    ClearLog();
    renderer->Do_RenderShape(shape);
    // Checks against a list of what may appear, not of what may not, so any state call that slips
    // past the caches fails here and is named in the message.
    for (const std::string& call : Log())
    {
        const bool allowed = call.rfind("SetTransform", 0) == 0 || call.rfind("DrawIndexedPrimitive", 0) == 0;
        EXPECT_TRUE(allowed) << call;
    }
    EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), 1u);
    End();
}

TEST_F(DX9RendererDraw, TheStreamsAndIndicesReachTheDeviceWhenTheyChange)
{
    ASSERT_TRUE(Begin());
    // The two quads have equal contents but buffers of their own, so going from one to the other
    // must bind again.
    NiTriShape* shapes[2] = {Quad(), Quad()};
    // Each step draws one of the two shapes (2: after a device reset) and names the calls of
    // streams and indices the device must see.
    const struct
    {
        const char* name;
        int shape;
        // Two stands for one SetStreamSource and one SetIndices; zero means both were left out
        // because the device already has them.
        size_t streamCalls;
    } steps[] = {
        {"First", 0, 2}, {"Again", 0, 0}, {"Other", 1, 2}, {"Back", 0, 2}, {"AfterAReset", 2, 2}, {"Again", 0, 0},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        if (step.shape == 2)
        {
            // The open target group and frame are closed and the frame displayed before the reset,
            // and a new frame is opened afterwards.
            End();
            ASSERT_TRUE(renderer->DisplayFrame());
            ASSERT_TRUE(renderer->ResetDevice());
            ASSERT_TRUE(renderer->BeginFrame());
            ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(0));
        }
        // Steps 0 and 2 draw the same shape. After the reset it has to be bound again although it
        // was also the last shape drawn, because the cached bindings no longer describe the
        // device.
        NiTriShape* shape = shapes[step.shape == 1 ? 1 : 0];
        ClearLog();
        renderer->Do_RenderShape(shape);
        EXPECT_EQ(Calls({"SetStreamSource", "SetIndices"}).size(), step.streamCalls);
        EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), 1u);
        // The device holds the shape's own buffers, whatever was left out.
        IDirect3DVertexBuffer9* vb = nullptr;
        UINT offset = 0, stride = 0;
        ASSERT_EQ(Device()->GetStreamSource(0, &vb, &offset, &stride), D3D_OK);
        EXPECT_EQ(vb, Buff(shape)->GetVBChip(0)->GetVB());
        EXPECT_EQ(stride, Buff(shape)->GetVertexStride(0));
        IDirect3DIndexBuffer9* ib = nullptr;
        ASSERT_EQ(Device()->GetIndices(&ib), D3D_OK);
        EXPECT_EQ(ib, Buff(shape)->GetIB());
        // GetStreamSource and GetIndices add a reference to the buffer they hand out, so both have
        // to be released or the buffers would outlive the renderer's own hold on them.
        for (IUnknown* held : {static_cast<IUnknown*>(vb), static_cast<IUnknown*>(ib)})
            if (held)
                held->Release();
    }
    End();
}

TEST_F(DX9RendererDraw, NothingIsDrawnOnALostDeviceOrWithoutVertices)
{
    ASSERT_TRUE(Begin());
    // A real shape whose data has no vertices and no arrays, as opposed to the null geometry
    // passed in the calls below.
    auto* empty = Keep(new NiTriShape(new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr)));
    renderer->Do_RenderShape(empty);
    renderer->Do_RenderShape(nullptr);
    renderer->Do_RenderTristrips(nullptr);
    renderer->Do_RenderPoints(nullptr);
    renderer->Do_RenderLines(nullptr);
    renderer->Do_RenderScreenTexture(nullptr);
    EXPECT_TRUE(Calls({"DrawIndexedPrimitive", "DrawPrimitive"}).empty());
    End();
}

TEST_F(DX9RendererDraw, StripsDrawOneCallPerStripAfterTheLastOnesIndices)
{
    ASSERT_TRUE(Begin());
    // Two strips of 4 and 5 indices: 2 and 3 triangles.
    auto* data = new NiTriStripsData(
        6, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}}), nullptr, nullptr,
        nullptr, 0, 0, 5, 2, EngineArray<unsigned short>({4, 5}),
        EngineArray<unsigned short>({0, 1, 2, 3, 1, 4, 3, 5, 2}));
    // The strips share one index list and n indices make n - 2 triangles. The first strip starts
    // at index 0 with 4 - 2 = 2 triangles, the second at index 4 with 5 - 2 = 3. Draw type 5 is a
    // triangle strip.
    NiTriStrips* strips = Keep(new NiTriStrips(data));
    renderer->Do_RenderTristrips(strips);
    EXPECT_EQ(Calls({"DrawIndexedPrimitive"}), (std::vector<std::string>{"DrawIndexedPrimitive(5, 0, 0, 6, 0, 2)",
                                                                         "DrawIndexedPrimitive(5, 0, 0, 6, 4, 3)"}));
    End();
}

struct ParticleCase
{
    const char* name;
    bool rotated;
    float angle;
    float corners[4][3];
};

TEST_F(DX9RendererDraw, ParticlesAreCameraFacingQuads)
{
    // A positive angle turns the quad clockwise as the camera sees it: (x, y) becomes (y, -x), so
    // corner 0 moves from (-1, -1) to (-1, 1). The corners keep their order, only their places
    // change.
    const ParticleCase cases[] = {
        {"Upright", false, 0.0f, {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}},
        {"QuarterTurn", true, 1.5707964f, {{-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}}},
    };
    ASSERT_TRUE(Begin());
    for (const ParticleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Radius 2 and size 0.5 at the origin: half a side of 1.
        auto* data = new NiParticlesData(1, EngineArray<NiPoint3>({{0, 0, 0}}), nullptr, nullptr, nullptr,
                                         c.rotated ? EngineArray<float>({c.angle}) : nullptr, nullptr);
        data->SetRadii(EngineArray<float>({2.0f}));
        data->SetSizes(EngineArray<float>({0.5f}));
        NiParticles* particles = Keep(new NiParticles(data));
        ClearLog();
        renderer->Do_RenderPoints(particles);
        // Each draw takes the dynamic buffer's next range: the base vertex says where.
        const std::string base = std::to_string(Buff(particles)->GetBaseVertexIndex());
        EXPECT_EQ(Calls({"DrawIndexedPrimitive"}),
                  (std::vector<std::string>{"DrawIndexedPrimitive(4, " + base + ", 0, 4, 0, 2)"}));
        const std::vector<float> v = StreamFloats(Buff(particles));
        // Nine floats a vertex: three of position, three of normal, one slot holding the packed
        // colour and two texture coordinates.
        ASSERT_EQ(v.size(), 4u * 9u);
        // The texture coordinates belong to the corner and not to its place on screen, so both
        // rows expect the same ones and the picture turns with the quad.
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; i++)
        {
            for (int k = 0; k < 3; k++)
                EXPECT_NEAR(v[9 * i + k], c.corners[i][k], 1e-5f) << "corner " << i;
            EXPECT_NEAR(v[9 * i + 5], 1.0f, 1e-6f) << "normal z of corner " << i;
            uint32_t color;
            std::memcpy(&color, &v[9 * i + 6], 4);
            // The particles were given no colours, and opaque white stands in for them.
            EXPECT_EQ(color, 0xFFFFFFFFu);
            EXPECT_EQ(v[9 * i + 7], uv[i][0]);
            EXPECT_EQ(v[9 * i + 8], uv[i][1]);
        }
    }
    End();
}

struct LinesCase
{
    const char* name;
    std::vector<unsigned char> flags;
    std::vector<std::string> expected;
};

TEST_F(DX9RendererDraw, LinesFollowTheirConnectFlags)
{
    // Flag i joins vertex i to vertex i + 1. Flags 1, 1, 0 give the segments 0-1 and 1-2, drawn as
    // two primitives of a line list, type 2. With no flag set there is nothing to draw and no call
    // is made.
    const LinesCase cases[] = {
        {"NoneConnected", {0, 0, 0}, {}},
        {"TwoSegments", {1, 1, 0}, {"DrawIndexedPrimitive(2, 0, 0, 3, 0, 2)"}},
    };
    ASSERT_TRUE(Begin());
    for (const LinesCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new array for each row, handed to the lines; nothing in the case frees it.
        auto* flags = static_cast<uint8_t*>(NiMemAlloc(3));
        std::memcpy(flags, c.flags.data(), 3);
        NiLines* lines = Keep(
            new NiLines(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), nullptr, nullptr, 0, 0, flags));
        ClearLog();
        renderer->Do_RenderLines(lines);
        EXPECT_EQ(Calls({"DrawIndexedPrimitive"}), c.expected);
    }
    End();
}

struct ScreenRectCase
{
    const char* name;
    int16_t left, top;
    float x0, y0; // first corner
};

TEST_F(DX9RendererDraw, ScreenTextureRectanglesWrapIntoTheTarget)
{
    // A coordinate outside the target is moved by the target's size, then all are shifted by half
    // a pixel, which lines texels up with pixels in Direct3D 9. For left = -10 that is -10 + 800 -
    // 0.5 = 789.5, for left = 805 it is 805 - 800 - 0.5 = 4.5, and for top = -5 it is -5 + 600 -
    // 0.5 = 594.5.
    const ScreenRectCase cases[] = {
        {"Inside", 10, 20, 9.5f, 19.5f},
        {"LeftOfTheTarget", -10, 0, 789.5f, -0.5f},
        {"RightOfTheTarget", 805, 0, 4.5f, -0.5f},
        {"AboveTheTarget", 0, -5, -0.5f, 594.5f},
    };
    ASSERT_TRUE(Begin(800, 600));
    for (const ScreenRectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiPointer<NiScreenTexture> screen = new NiScreenTexture;
        // The call takes top before left, while the table lists left first.
        screen->AddNewScreenRect(c.top, c.left, 16, 8, 0, 0, NiColorA(2.0f, 0.5f, -1.0f, 1.0f));
        ClearLog();
        renderer->Do_RenderScreenTexture(screen);
        EXPECT_EQ(Calls({"DrawIndexedPrimitive"}),
                  (std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)"}));
        auto* buff = static_cast<NiGeometryBufferData*>(screen->GetRendererData());
        const std::vector<float> v = StreamFloats(buff);
        ASSERT_GE(v.size(), 4u * 5u);
        // The stride is in bytes, so dividing by 4 gives the distance between corners in floats.
        const unsigned stride = buff->GetVertexStride(0) / 4;
        EXPECT_EQ(v[0], c.x0);
        EXPECT_EQ(v[1], c.y0);
        EXPECT_EQ(v[3 * stride], c.x0 + 16); // corner 3: (left + width, top + height)
        EXPECT_EQ(v[3 * stride + 1], c.y0 + 8);
        uint32_t color;
        // The colour follows the four floats of a screen-space position. Green 0.5 becomes 0x80
        // here, so this path rounds up where the fog and ambient colours are cut to 0x7F.
        std::memcpy(&color, &v[4], 4);
        EXPECT_EQ(color, 0xFFFF8000u) << "channels clamped to 0..255";
        // The screen texture is not in m_kKeep and dies at the end of the round, so its buffers
        // are given back by hand.
        renderer->PurgeScreenTextureRendererData(screen);
    }
    End();
}

TEST_F(DX9RendererDraw, ABatchDrawsEveryShapeWithTheFirstShapesShader)
{
    ASSERT_TRUE(Begin());
    NiPointer<CountingShader> counting = new CountingShader;
    ASSERT_TRUE(counting->Initialize());
    NiSingleShaderMaterialPtr material =
        NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(counting, false));
    ASSERT_TRUE(material);
    NiTriShape* first = Quad();
    first->AddAndActivateMaterial(material);
    NiTriShape* second = Quad(); // would draw with the default material's shader
    NiPropertyStatePtr state = new NiPropertyState;
    // Between BeginBatch and EndBatch shapes are only collected. The length grows with each one
    // while the log shows no draw, and EndBatch then draws them all and empties the batch.
    renderer->BeginBatch(state, nullptr);
    renderer->BatchRenderShape(first);
    renderer->BatchRenderShape(second);
    EXPECT_EQ(renderer->GetBatchLength(), 2u);
    EXPECT_TRUE(Calls({"DrawIndexedPrimitive"}).empty());
    renderer->EndBatch();
    // Both draws were set up by the counting shader, the second shape's too, although that shape
    // never had the material.
    EXPECT_EQ(counting->m_uiDraws, 2u);
    EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), 2u);
    EXPECT_EQ(renderer->GetBatchLength(), 0u);
    End();
    material->SetCachedShader(nullptr);
}

TEST_F(DX9RendererDraw, PrecachingQueuesStaticAndMutableTriangleGeometryOnly)
{
    // No frame is opened yet: BeginFrame works off the precache queue, and the case first has to
    // see the requests waiting in it.
    ASSERT_TRUE(Make());
    NiTriShape* fixed = Quad(NiGeometryData::STATIC);
    NiTriShape* moving = Quad(NiGeometryData::VOLATILE);
    auto* flags = static_cast<uint8_t*>(NiMemAlloc(2));
    flags[0] = flags[1] = 1;
    NiLines* lines = Keep(new NiLines(2, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}}), nullptr, nullptr, 0, 0, flags));
    // A volatile shape is accepted but not queued, so true does not mean that anything will be
    // packed. Lines are refused outright with false.
    EXPECT_TRUE(renderer->PrecacheGeometry(moving, 0, 0));
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 0u);
    EXPECT_FALSE(renderer->PrecacheGeometry(lines, 0, 0));
    EXPECT_TRUE(renderer->PrecacheGeometry(fixed, 0, 0));
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 1u);
    // A geometry with a declaration of its own lets it go before the frame packs it: the queued
    // request still has the one it was made with.
    NiTriShape* declared = Quad(NiGeometryData::STATIC);
    NiDX9ShaderDeclaration* decl = NiDX9ShaderDeclaration::Create(renderer, 2, 1);
    ASSERT_NE(decl, nullptr);
    decl->SetEntry(0, NiShaderDeclaration::SHADERPARAM_NI_POSITION, NiShaderDeclaration::SPTYPE_FLOAT3, 0);
    decl->SetEntry(1, NiShaderDeclaration::SHADERPARAM_NI_NORMAL, NiShaderDeclaration::SPTYPE_FLOAT3, 0);
    declared->SetShaderDeclaration(decl);
    EXPECT_TRUE(renderer->PrecacheGeometry(declared, 0, 0));
    // The shape drops its declaration while the request is still waiting, so the queue needs a
    // reference of its own; a bare pointer would be left dangling by the time BeginFrame packs.
    declared->SetShaderDeclaration(nullptr);
    ASSERT_TRUE(renderer->BeginFrame());
    EXPECT_TRUE(Buff(declared)->HasAllChips());
    EXPECT_EQ(renderer->GetPrecacheQueueLength(), 0u);
    EXPECT_TRUE(Buff(fixed)->HasAllChips());
    // Static data keeps only what its keep flags name once it is packed.
    EXPECT_EQ(fixed->GetModelData()->GetVertices(), nullptr);
    EXPECT_EQ(static_cast<NiTriShapeData*>(fixed->GetModelData())->GetTriList(), nullptr);
    // With the system memory copy gone, the vertex buffer is the only place left to read the
    // positions from. Vertex 3 starts at float 3 * 8 = 24.
    const std::vector<float> v = StreamFloats(Buff(fixed));
    ASSERT_EQ(v.size(), 4u * 8u);
    EXPECT_EQ(v[8 * 3 + 0], 1.0f); // vertex 3 at (1, 1, 0)
    EXPECT_EQ(v[8 * 3 + 1], 1.0f);
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(0));
    ClearLog();
    renderer->Do_RenderShape(fixed);
    // CreateVertexBuffer is asked for as well and must be missing from the answer: the draw uses
    // the buffers made by precaching.
    EXPECT_EQ(Calls({"CreateVertexBuffer", "DrawIndexedPrimitive"}),
              (std::vector<std::string>{"DrawIndexedPrimitive(4, 0, 0, 4, 0, 2)"}));
    End();
}

struct BoneScaleCase
{
    const char* name;
    float boneScale;
    bool expected;
};

TEST_F(DX9RendererDraw, BoneMatricesAndTheBoneScaleFlag)
{
    ASSERT_TRUE(Make());
    // A bone scale within a small margin of one does not count as scaling, as 1.005 shows; 0.98
    // and 1.5 lie outside it.
    const BoneScaleCase cases[] = {
        {"Unit", 1.0f, false}, {"JustInside", 1.005f, false}, {"Larger", 1.5f, true}, {"Smaller", 0.98f, true}};
    for (const BoneScaleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiNodePtr root = new NiNode;
        NiNodePtr bone = new NiNode;
        root->AttachChild(bone);
        bone->SetTranslate(1.0f, 2.0f, 3.0f);
        bone->SetScale(c.boneScale);
        // The palette is built from world transforms, which Update works out from the local values
        // set above.
        root->Update(0.0f);
        auto* bones = new NiSkinData::BoneRecord[1];
        NiSkinDataPtr skinData = new NiSkinData(1, bones, NiTransform());
        NiSkinInstancePtr skin = new NiSkinInstance(
            skinData, root, new NiAVObject* [1] { bone });
        // Cleared for each row, so a flag found set below was raised by this calculation and is
        // not left over from the row before.
        renderer->GetRenderState()->SetBoneScale(false);
        renderer->CalculateBoneMatrices(skin, NiTransform(), false, 4, false);
        EXPECT_EQ(renderer->GetRenderState()->GetBoneScale(), c.expected);
        ASSERT_NE(skin->GetBoneMatrices(), nullptr);
        const float* m = skin->GetBoneMatrices();
        // The root, the geometry and the skin data all have identity transforms, so the first
        // element is the bone's scale alone.
        EXPECT_EQ(m[0], c.boneScale);
        EXPECT_EQ(m[12], 1.0f); // the translation is the fourth row
        EXPECT_EQ(m[13], 2.0f);
        EXPECT_EQ(m[14], 3.0f);
        EXPECT_EQ(m[15], 1.0f);
        // The same frame and row count computes nothing again.
        renderer->GetRenderState()->SetBoneScale(!c.expected);
        // The flag now holds the wrong value on purpose. A second calculation would correct it, so
        // finding it still wrong shows that the call returned early.
        renderer->CalculateBoneMatrices(skin, NiTransform(), false, 4, false);
        EXPECT_EQ(renderer->GetRenderState()->GetBoneScale(), !c.expected);
        // Transposed rows (s R | t).
        renderer->CalculateBoneMatrices(skin, NiTransform(), true, 3, false);
        // A different layout is computed even within the same frame. The translation now sits at
        // the end of each row of four, at elements 3, 7 and 11. The pointer taken earlier is still
        // used, so the palette must stay in the same memory.
        EXPECT_EQ(m[3], 1.0f);
        EXPECT_EQ(m[7], 2.0f);
        EXPECT_EQ(m[11], 3.0f);
    }
}

// The palettes of skins under one root parent, drawn one after another as a model's parts are:
// each is the geometry's world, the skin's root-parent-to-skin transform, the inverse of the root
// parent's world, the bone's world and its skin-to-bone transform, and the skin-to-world matrix
// the first three, whatever the skin before had and however the root or the geometry moved
// between palettes.
TEST_F(DX9RendererDraw, EachPaletteFollowsItsOwnRootParentAndTransformToIt)
{
    ASSERT_TRUE(Make());
    NiNodePtr root = new NiNode;
    NiNodePtr otherRoot = new NiNode;
    NiNodePtr bone = new NiNode;
    root->AttachChild(bone);
    bone->SetTranslate(1.0f, 2.0f, 3.0f);
    NiMatrix3 kBoneTurn;
    kBoneTurn.MakeZRotation(0.5f);
    bone->SetRotate(kBoneTurn);
    otherRoot->SetTranslate(-4.0f, 0.0f, 1.0f);
    NiTransform kPose; // a root-parent-to-skin transform another skin of the model has too
    kPose.m_Translate = NiPoint3(0.5f, -1.0f, 0.0f);
    NiTransform kOtherPose;
    kOtherPose.m_Rotate.MakeZRotation(-1.0f);
    kOtherPose.m_fScale = 2.0f;
    // Each call makes separate skin data, even for an equal pose, so two skins can agree in value
    // without sharing an object. The bone's small offset of its own keeps the order of the
    // products visible.
    const auto MakeSkin = [&](const NiTransform& kRootParentToSkin, NiNode* pkRoot) {
        auto* bones = new NiSkinData::BoneRecord[1];
        bones[0].m_kSkinToBone.m_Translate = NiPoint3(0.0f, 0.25f, 0.0f);
        NiSkinDataPtr spData = new NiSkinData(1, bones, kRootParentToSkin);
        return NiSkinInstancePtr(new NiSkinInstance(
            spData, pkRoot, new NiAVObject* [1] { bone }));
    };
    // Skins 0 and 1 agree in pose and root parent, skin 2 differs in pose only and skin 3 in root
    // parent only. All four use the same bone, so a difference between palettes comes from those
    // two inputs or from the geometry's world.
    NiSkinInstancePtr skins[] = {MakeSkin(kPose, root), MakeSkin(kPose, root), MakeSkin(kOtherPose, root),
                                 MakeSkin(kPose, otherRoot)};
    // The order of the rows matters: each switches the skin or moves one input, so a product
    // carried over from the row before would be wrong here. The last two rows differ in the sign
    // of a zero, which a plain == cannot see.
    const struct
    {
        const char* what;
        unsigned int uiSkin;
        float fRootX;      // the root parent's x before the palette
        float fWorldZ;     // the geometry's world z
        float fWorldScale; // and scale
    } steps[] = {
        {"the first skin", 0, 0.0f, -2.0f, 1.0f},
        {"a second with the same pose", 1, 0.0f, -2.0f, 1.0f},
        {"another pose", 2, 0.0f, -2.0f, 1.0f},
        {"the first pose again", 0, 0.0f, -2.0f, 1.0f},
        {"the root moved", 1, 5.0f, -2.0f, 1.0f},
        {"another root parent", 3, 5.0f, -2.0f, 1.0f},
        {"back to the first", 0, 5.0f, -2.0f, 1.0f},
        {"the root moved back", 0, 0.0f, -2.0f, 1.0f},
        {"the geometry moved", 1, 0.0f, 4.0f, 1.0f},
        {"the geometry moved back", 0, 0.0f, -2.0f, 1.0f},
        {"the geometry scaled", 1, 0.0f, -2.0f, 2.0f},
        {"and its scale back", 0, 0.0f, -2.0f, 1.0f},
        {"the geometry moved by a negative zero", 1, 0.0f, -0.0f, 1.0f},
        {"and to a positive one", 0, 0.0f, 0.0f, 1.0f},
    };
    unsigned int uiFrame = 100;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        root->SetTranslate(step.fRootX, 0.0f, 0.0f);
        root->Update(0.0f);
        otherRoot->Update(0.0f);
        NiTransform kWorld;
        kWorld.m_Translate = NiPoint3(3.0f, 0.0f, step.fWorldZ);
        kWorld.m_fScale = step.fWorldScale;
        // The same few skins are used again and again, so their matrices still hold an earlier
        // row's results when the new calculation starts.
        NiSkinInstance* pkSkin = skins[step.uiSkin];
        NiTransform kRootInverse;
        pkSkin->GetRootParent()->GetWorldTransform().Invert(kRootInverse);
        // The brackets matter. Float products depend on how they are grouped, and the checks below
        // ask for equal values without a tolerance, so the renderer has to multiply in this same
        // order.
        const NiTransform kSkinToWorld = kWorld * (pkSkin->GetSkinData()->GetRootParentToSkin() * kRootInverse);
        const NiTransform kBone = bone->GetWorldTransform() * pkSkin->GetSkinData()->GetBoneData()[0].m_kSkinToBone;
        // The fixed-function layout (the bone's product with the skin's world) and the programs'
        // (the bone's product alone, the skin-to-world matrix beside it), one after the other.
        pkSkin->SetFrameID(uiFrame++); // not this frame's: computed again
        renderer->CalculateBoneMatrices(pkSkin, kWorld, false, 4, false);
        D3DMATRIX kMatrix;
        NiDX9Renderer::WorldMatrixFromTransform(kSkinToWorld * kBone, kMatrix);
        ASSERT_NE(pkSkin->GetBoneMatrices(), nullptr);
        // The matrix is read as sixteen floats in a row starting at _11, which matches the
        // palette's four rows of four.
        for (unsigned int i = 0; i < 16; i++)
            EXPECT_EQ(pkSkin->GetBoneMatrices()[i], (&kMatrix._11)[i]) << i;
        pkSkin->SetFrameID(uiFrame++);
        renderer->CalculateBoneMatrices(pkSkin, kWorld, true, 3, true);
        NiDX9Renderer::WorldMatrixFromTransform(kSkinToWorld, kMatrix);
        // Compared by bytes, because == would accept a negative zero where a positive one belongs.
        for (unsigned int i = 0; i < 16; i++)
            EXPECT_EQ(std::memcmp(&pkSkin->GetSkinToWorldMatrix()[i], &(&kMatrix._11)[i], sizeof(float)), 0) << i;
        // In this layout the translation is the fourth entry of each row. It must be the bone's
        // product alone, without the geometry's world mixed in.
        for (unsigned int r = 0; r < 3; r++)
            EXPECT_EQ(pkSkin->GetBoneMatrices()[4 * r + 3], (&kBone.m_Translate.x)[r]) << r;
    }
}

// Every element of a palette, of the skin-to-world matrix and of the device's world matrix is the
// bits of the transforms' products and of an entry times the scale, for transforms whose sums
// show a change of their order (and zeros of either sign, tiny and huge entries), in each of the
// layouts the shaders ask for and for the second bone of a skin as for the first.
TEST_F(DX9RendererDraw, PaletteElementsHaveTheBitsOfTheTransformProducts)
{
    ASSERT_TRUE(Make());
    const std::vector<NiTransform> kT = TransformsForBitChecks();
    // Unlike ==, this tells the two zeros apart and accepts a NaN that has the same bits.
    const auto SameBits = [](float fA, float fB) { return std::memcmp(&fA, &fB, sizeof(float)) == 0; };
    // The device's matrix of a transform, an element at a time: (s R) transposed, then (t, 1).
    const auto WorldElement = [](const NiTransform& kM, unsigned int r, unsigned int c) {
        if (r == 3)
            return c == 3 ? 1.0f : (&kM.m_Translate.x)[c];
        // Row and column are swapped in GetEntry to get the transpose, and the fourth column is
        // zero above the final 1.
        return c == 3 ? 0.0f : kM.m_Rotate.GetEntry(c, r) * kM.m_fScale;
    };
    // Rows (s R | t), then (0 0 0 1).
    const auto RowElement = [](const NiTransform& kM, unsigned int r, unsigned int c) {
        if (r == 3)
            return c == 3 ? 1.0f : 0.0f;
        return c == 3 ? (&kM.m_Translate.x)[r] : kM.m_Rotate.GetEntry(r, c) * kM.m_fScale;
    };
    // The conversion is checked by itself first, so a failure further down can be put down to the
    // products and not to the conversion.
    for (size_t t = 0; t < kT.size(); t++)
    {
        D3DMATRIX kMatrix;
        NiDX9Renderer::WorldMatrixFromTransform(kT[t], kMatrix);
        for (unsigned int e = 0; e < 16; e++)
            EXPECT_TRUE(SameBits(kMatrix.m[e / 4][e % 4], WorldElement(kT[t], e / 4, e % 4)))
                << "world matrix of transform " << t << ", element " << e;
    }
    // The rows cover both orientations with three and four rows a bone, and the world either
    // multiplied into the palette or kept beside it.
    const struct
    {
        const char* what;
        bool bTranspose;
        unsigned int uiRows;
        bool bWorldSeparate;
    } layouts[] = {
        {"rows of three, the world apart", true, 3, true},
        {"device matrices with the world", false, 4, false},
        {"rows of four with the world", true, 4, false},
        {"three rows of device matrices, the world apart", false, 3, true},
    };
    unsigned int uiFrame = 1000;
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE(layout.what);
        // Each role takes the list at its own offset, modulo its length. As t runs through the
        // list, every transform serves once as root, bone, pose, offset and geometry world.
        for (size_t t = 0; t < kT.size(); t++)
        {
            const size_t n = kT.size();
            NiNodePtr spRoot = new NiNode;
            NiNodePtr spBone = new NiNode;
            NiNodePtr spSecond = new NiNode;
            spRoot->AttachChild(spBone);
            // The second bone hangs below the first, so its world transform is made up of three
            // local ones and differs from the first bone's.
            spBone->AttachChild(spSecond);
            spRoot->SetLocalTransform(kT[(t + 3) % n]);
            spBone->SetLocalTransform(kT[t]);
            spSecond->SetLocalTransform(kT[(t + 5) % n]);
            spRoot->Update(0.0f);
            auto* pkBones = new NiSkinData::BoneRecord[2];
            pkBones[0].m_kSkinToBone = kT[(t + 1) % n];
            pkBones[1].m_kSkinToBone = kT[(t + 6) % n];
            NiSkinDataPtr spData = new NiSkinData(2, pkBones, kT[(t + 4) % n]);
            NiSkinInstancePtr spSkin = new NiSkinInstance(
                spData, spRoot, new NiAVObject* [2] { spBone, spSecond });
            const NiTransform& kWorld = kT[(t + 2) % n];
            // A frame number not used before keeps the calculation from being skipped as already
            // done.
            spSkin->SetFrameID(uiFrame++);
            renderer->CalculateBoneMatrices(spSkin, kWorld, layout.bTranspose, layout.uiRows, layout.bWorldSeparate);
            NiTransform kRootInverse;
            spRoot->GetWorldTransform().Invert(kRootInverse);
            const NiTransform kW = kWorld * (spData->GetRootParentToSkin() * kRootInverse);
            // The condition also tests the layout, so the loop does not run at all when the world
            // is multiplied into the palette and no separate matrix is expected.
            for (unsigned int e = 0; layout.bWorldSeparate && e < 16; e++)
                EXPECT_TRUE(SameBits(spSkin->GetSkinToWorldMatrix()[e], WorldElement(kW, e / 4, e % 4)))
                    << "skin to world, transforms from " << t << ", element " << e;
            const NiAVObject* apkBone[] = {spBone, spSecond};
            const float* pfPalette = spSkin->GetBoneMatrices();
            ASSERT_NE(pfPalette, nullptr);
            for (unsigned int b = 0; b < 2; b++)
            {
                // The bone's product is formed first and the world multiplied in front of it
                // afterwards. Folding the world into the bone's transform before the offset could
                // round differently.
                NiTransform kM = apkBone[b]->GetWorldTransform() * spData->GetBoneData()[b].m_kSkinToBone;
                if (!layout.bWorldSeparate)
                    kM = kW * kM;
                // Bone b starts at float 4 * rows * b, so with three rows the second bone begins
                // at float 12. Three untransposed rows take in only the rotation and scale, since
                // the translation is in the fourth.
                for (unsigned int e = 0; e < 4 * layout.uiRows; e++)
                {
                    const float fExpected =
                        layout.bTranspose ? RowElement(kM, e / 4, e % 4) : WorldElement(kM, e / 4, e % 4);
                    EXPECT_TRUE(SameBits(pfPalette[4 * layout.uiRows * b + e], fExpected))
                        << "transforms from " << t << ", bone " << b << ", element " << e;
                }
            }
        }
    }
}

struct SkinnedCase
{
    const char* name;
    DWORD blendMatrices;
};

// Two triangles: the first on bone 0, the second on bones 1 and 2, in parts of at most two
// bones: under the default shader a part is drawn only when the device blends all its bones.
TEST_F(DX9RendererDraw, SkinnedPartsWithMoreBonesThanTheDeviceBlendsAreLeftOutByTheDefaultShader)
{
    const SkinnedCase cases[] = {{"FourBlendMatrices", 4}, {"OneBlendMatrix", 1}, {"TwoBlendMatrices", 2}};
    for (const SkinnedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new Direct3D object over the changed adapter (releasing it forgets the display
        // formats, which come back).
        NiDX9Renderer::ReleaseDirect3D9();
        for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9SystemDescription::AddDisplayFormat(f);
        // Changed before Begin makes the renderer, which takes the limit from the adapter; the
        // value is read back from the renderer further down.
        adapters[0].hal.caps.MaxVertexBlendMatrices = c.blendMatrices;
        ASSERT_TRUE(Begin());
        auto* data = new NiTriShapeData(
            6, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}}), nullptr,
            nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 3, 4, 5}));
        NiTriShape* shape = Keep(new NiTriShape(data));
        NiNodePtr root = new NiNode;
        NiAVObject** bones = new NiAVObject*[3];
        auto* boneData = new NiSkinData::BoneRecord[3];
        // Each vertex belongs to exactly one bone with weight 1. Triangle 0 thus needs bone 0
        // only, and triangle 1 needs bones 1 and 2.
        const std::vector<std::vector<unsigned short>> verticesOf = {{0, 1, 2}, {3, 4}, {5}};
        for (unsigned b = 0; b < 3; b++)
        {
            NiNode* bone = new NiNode;
            root->AttachChild(bone);
            bones[b] = bone;
            boneData[b].m_usVerts = static_cast<unsigned short>(verticesOf[b].size());
            boneData[b].m_pkBoneVertData = static_cast<NiSkinData::VertexWeight*>(
                NiMemAlloc(sizeof(NiSkinData::VertexWeight) * verticesOf[b].size()));
            for (size_t i = 0; i < verticesOf[b].size(); i++)
                boneData[b].m_pkBoneVertData[i] = {verticesOf[b][i], 1.0f};
        }
        root->Update(0.0f);
        NiSkinDataPtr skinData = new NiSkinData(3, boneData, NiTransform());
        NiSkinInstance* skin = new NiSkinInstance(skinData, root, bones);
        NiPointer<NiSkinPartition> partition = new NiSkinPartition;
        // At most two bones may share a part and the two triangles need three between them, so
        // they cannot be put together and two parts come out.
        ASSERT_TRUE(partition->MakePartitions(data, skinData, 2, 2, false));
        ASSERT_EQ(partition->GetPartitionCount(), 2u);
        skin->SetSkinPartition(partition);
        shape->SetSkinInstance(skin);
        // The parts get their buffer data: the shape is then drawn skinned by the device.
        renderer->GetGeometryGroupManager()->AddObjectToGroup(renderer->GetDefaultGeometryGroup(), data, skin, true);
        ASSERT_TRUE(renderer->IsHardwareSkinned(shape, nullptr));
        ASSERT_EQ(renderer->GetMaxVertexBlendMatrices(), c.blendMatrices);
        // The parts use one and two bones. Four or two blend matrices allow both draws, and a
        // single one allows only the part on bone 0.
        unsigned expectedDraws = 0;
        for (unsigned i = 0; i < partition->GetPartitionCount(); i++)
            if (partition->GetPartitions()[i].m_usBones <= c.blendMatrices)
                expectedDraws++;

        ClearLog();
        renderer->Do_RenderShape(shape);
        EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), expectedDraws) << "drawn at once";
        // Drawing at once and drawing in a batch are checked separately, since a part must be left
        // out in the same way by both. The batch still counts two nodes when one of them is not
        // drawn later.
        ClearLog();
        NiPropertyStatePtr state = new NiPropertyState;
        renderer->BeginBatch(state, nullptr);
        renderer->BatchRenderShape(shape);
        EXPECT_EQ(renderer->GetBatchLength(), 2u); // one node per part
        renderer->EndBatch();
        EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), expectedDraws) << "drawn in a batch";
        // Each drawn part's bones are the device's world matrices.
        EXPECT_EQ(Calls({"SetTransform(256,"}).empty(), expectedDraws == 0);
        End();
        // The parts' device data go before the renderer does.
        m_kKeep.clear();
        partition = nullptr;
        // The renderer has to be gone before the next round releases Direct3D and starts again
        // over other capabilities.
        renderer = nullptr;
    }
}

// A skinned part's vertices are packed again for the changes its data's flags name, and only
// those: a draw after a change made without naming it (or naming another kind) leaves the part's
// positions as they were; the part's counts stay its own through every draw.
TEST_F(DX9RendererDraw, ASkinnedPartIsPackedAgainForTheChangesItsDataNames)
{
    ASSERT_TRUE(Begin());
    auto* data = new NiTriShapeData(3, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr,
                                    nullptr, 0, 0, 1, EngineArray<unsigned short>({0, 1, 2}));
    NiTriShape* shape = Keep(new NiTriShape(data));
    NiNodePtr root = new NiNode;
    NiNode* bone = new NiNode;
    root->AttachChild(bone);
    root->Update(0.0f);
    auto* boneData = new NiSkinData::BoneRecord[1];
    boneData[0].m_usVerts = 3;
    boneData[0].m_pkBoneVertData =
        static_cast<NiSkinData::VertexWeight*>(NiMemAlloc(sizeof(NiSkinData::VertexWeight) * 3));
    for (unsigned short i = 0; i < 3; i++)
        boneData[0].m_pkBoneVertData[i] = {i, 1.0f};
    NiSkinDataPtr skinData = new NiSkinData(1, boneData, NiTransform());
    NiSkinInstance* skin = new NiSkinInstance(
        skinData, root, new NiAVObject* [1] { bone });
    NiPointer<NiSkinPartition> partition = new NiSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(data, skinData, 4, 4, false));
    ASSERT_EQ(partition->GetPartitionCount(), 1u);
    skin->SetSkinPartition(partition);
    shape->SetSkinInstance(skin);
    renderer->GetGeometryGroupManager()->AddObjectToGroup(renderer->GetDefaultGeometryGroup(), data, skin, true);
    ASSERT_TRUE(renderer->IsHardwareSkinned(shape, nullptr));
    NiSkinPartition::Partition& part = partition->GetPartitions()[0];
    // A part numbers its vertices for itself and the map leads back to the data's numbers. The
    // place of vertex 0 is therefore searched for, and the assertion after the loop covers the
    // case that the part does not have it.
    unsigned short usFirst = 0; // the part's vertex of the data's vertex 0
    while (usFirst < part.m_usVertices && part.m_pusVertexMap[usFirst] != 0)
        usFirst++;
    ASSERT_LT(usFirst, part.m_usVertices);
    auto* buff = static_cast<NiGeometryBufferData*>(part.m_pkRendererData);
    ASSERT_NE(buff, nullptr);
    // The x of the data's vertex 0 in the part's stream.
    const auto packedX = [&]() {
        // The buffer is read afresh on each call. A position outside it gives -1, which no step
        // expects, so a failed read cannot pass as a match.
        const std::vector<float> floats = StreamFloats(buff);
        const size_t uiAt = size_t(usFirst) * buff->GetVertexStride(0) / 4;
        return uiAt < floats.size() ? floats[uiAt] : -1.0f;
    };

    struct SStep
    {
        const char* name;
        float x;               // vertex 0's x set before the draw
        unsigned short usMark; // the change named
        float expected;        // vertex 0's x in the stream after the draw
    };
    // Vertex 0 moves to 5 unnamed and the stream keeps 0, then follows once positions are named.
    // It moves to 7 with only colours named and the stream keeps 5. Packing on every draw would
    // fail the second and fourth steps, and never packing again would fail the third and fifth.
    const SStep steps[] = {
        {"first draw", 0.0f, 0, 0.0f},
        {"moved, not named", 5.0f, 0, 0.0f},
        {"named", 5.0f, NiGeometryData::VERTEX_MASK, 5.0f},
        {"moved again, colours named", 7.0f, NiGeometryData::COLOR_MASK, 5.0f},
        {"positions named", 7.0f, NiGeometryData::VERTEX_MASK, 7.0f},
        {"drawn again", 7.0f, 0, 7.0f},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        data->GetVertices()[0].x = step.x;
        // A mark of 0 names no change at all, although the array has just been written to.
        data->MarkAsChanged(step.usMark);
        renderer->Do_RenderShape(shape);
        EXPECT_EQ(packedX(), step.expected);
        EXPECT_EQ(buff->GetVertCount(), part.m_usVertices);
        EXPECT_EQ(buff->GetTriCount(), part.m_usTriangles);
        // Compared as pointers: the buffer data must go on using the part's own index list and not
        // the one of the whole shape.
        EXPECT_EQ(buff->GetIndexList(), part.m_pusTriList);
        // Drops the change just handled, so the next step starts with only the flags it names
        // itself.
        data->ClearRevisionID();
    }
    End();
    m_kKeep.clear();
    partition = nullptr;
    renderer = nullptr;
}

struct PackCase
{
    const char* name;
    unsigned flags;
    bool positions, colors;
};

TEST_F(DX9RendererDraw, DeclarationsPackTheStreamsTheirFlagsName)
{
    ASSERT_TRUE(Make());
    const PackCase cases[] = {
        {"Everything", NiGeometryData::DIRTY_MASK, true, true},
        {"PositionsOnly", NiGeometryData::VERTEX_MASK, true, false},
        {"ColoursOnly", NiGeometryData::COLOR_MASK, false, true},
    };
    for (const PackCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One stream with two entries: three floats of position and a packed colour of four bytes
        // make the stride of 16 checked below, or four floats a vertex.
        NiDX9ShaderDeclarationPtr decl = NiDX9ShaderDeclaration::Create(renderer, 2, 1);
        ASSERT_TRUE(decl);
        ASSERT_TRUE(
            decl->SetEntry(0, NiShaderDeclaration::SHADERPARAM_NI_POSITION, NiShaderDeclaration::SPTYPE_FLOAT3));
        ASSERT_TRUE(
            decl->SetEntry(1, NiShaderDeclaration::SHADERPARAM_NI_COLOR, NiShaderDeclaration::SPTYPE_UBYTECOLOR));
        NiTriShape* shape = Quad();
        NiGeometryData* data = shape->GetModelData();
        // The positions are passed back in unchanged, while normals and texture coordinates go and
        // colours come in. The first colour has channels outside 0 to 1 to show the clamping.
        data->ReplaceData(4, data->GetVertices(), nullptr,
                          EngineArray<NiColorA>({{1.5f, 0.5f, -0.25f, 1.0f}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}}),
                          nullptr, 0, 0);
        renderer->GetGeometryGroupManager()->AddObjectToGroup(renderer->GetDefaultGeometryGroup(), data, nullptr);
        NiGeometryBufferData* buff = Buff(shape);
        buff->SetStreamCount(1);
        // Without a chip to reuse, the first pack makes one. The format is 0 because the
        // declaration now describes the vertices.
        NiVBChip* chip =
            decl->PackUntransformedVB(data, nullptr, nullptr, NiGeometryData::DIRTY_MASK, nullptr, 0, nullptr);
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(buff->GetVertexStride(0), 16u);
        EXPECT_EQ(buff->GetVertexFormat(), 0u);
        EXPECT_NE(buff->GetVertexDeclaration(), nullptr);
        // Overwrite with markers, then pack only what the flags name into the same chip.
        void* bits = nullptr;
        ASSERT_EQ(chip->GetVB()->Lock(chip->GetOffset(), 64, &bits, 0), D3D_OK);
        // 64 bytes are the four vertices of 16. The pattern 0x7F7F7F7F is neither the float 1.0
        // nor the expected colour, so untouched elements can be told from written ones.
        std::memset(bits, 0x7F, 64);
        chip->GetVB()->Unlock();
        // Given a chip, packing must write into it and return the same one. Positions and colours
        // lie side by side in each vertex, so writing one must step over the other.
        ASSERT_EQ(decl->PackUntransformedVB(data, nullptr, nullptr, c.flags, chip, 0, nullptr), chip);
        const std::vector<float> v = StreamFloats(buff);
        ASSERT_EQ(v.size(), 16u);
        // Float 3 is the colour slot of vertex 0, and float 4 * 3 = 12 is the x of vertex 3, whose
        // position is (1, 1, 0).
        uint32_t color;
        std::memcpy(&color, &v[3], 4);
        if (c.positions)
            EXPECT_EQ(v[4 * 3], 1.0f);
        else
            EXPECT_NE(v[4 * 3], 1.0f);
        if (c.colors)
            EXPECT_EQ(color, 0xFFFF8000u) << "channels clamped to 0..255";
        else
            EXPECT_EQ(color, 0x7F7F7F7Fu);
        renderer->PurgeGeometryData(data);
    }
}

struct TransformPassCase
{
    const char* name;
    unsigned passes;
    bool everyPass;
    unsigned expectedWorlds;
};

TEST_F(DX9RendererDraw, TheModelTransformGoesWithTheFirstPassUnlessEveryPassIsAsked)
{
    // Three passes draw three times but need the world matrix once, since it stays set on the
    // device between passes. Asking for it on every pass raises the count to three.
    const TransformPassCase cases[] = {
        {"OnePass", 1, false, 1}, {"ThreePasses", 3, false, 1}, {"ThreePassesEveryPass", 3, true, 3}};
    ASSERT_TRUE(Begin());
    for (const TransformPassCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiPointer<CountingShader> shader = new CountingShader;
        // A material of its own per case: the earlier cases' shapes keep theirs registered.
        shader->SetName(c.name);
        // Starts at 1 because the constructor has already added the first pass, and ends before
        // Initialize so that all the passes are there when it runs.
        for (unsigned i = 1; i < c.passes; i++)
            shader->AppendPass(NiD3DPass::CreateNewPass());
        ASSERT_TRUE(shader->Initialize());
        NiSingleShaderMaterialPtr material =
            NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(shader, false));
        ASSERT_TRUE(material);
        NiTriShape* shape = Quad();
        shape->AddAndActivateMaterial(material);
        renderer->SetModelTransformEveryPass(c.everyPass);
        ClearLog();
        renderer->Do_RenderShape(shape);
        std::vector<std::string> worlds;
        // 256 is D3DTS_WORLD, so view and projection matrices are not counted.
        for (const std::string& call : Calls({"SetTransform(256,"}))
            worlds.push_back(call);
        EXPECT_EQ(worlds.size(), c.expectedWorlds);
        EXPECT_EQ(Calls({"DrawIndexedPrimitive"}).size(), c.passes);
        // The data is packed on the first pass only.
        EXPECT_EQ(Calls({"CreateVertexBuffer"}).size(), 1u);
        material->SetCachedShader(nullptr);
    }
    // The switch belongs to the renderer and not to the shader, so the last row's value is taken
    // back.
    renderer->SetModelTransformEveryPass(false);
    End();
}

TEST_F(DX9RendererDraw, TheAttributeCacheHoldsTheEntriesTheGeometryHasDataFor)
{
    ASSERT_TRUE(Make());
    NiTriShape* shape = Quad();
    const float windValues[4] = {1, 2, 3, 4};
    NiFloatsExtraData* windData = new NiFloatsExtraData(4, windValues);
    windData->SetName("Wind");
    shape->AddExtraData(windData);
    const unsigned attribute =
        unsigned(NiShaderConstantMapEntry::SCME_MAP_ATTRIBUTE) | NiShaderAttributeDesc::ATTRIB_TYPE_POINT4;
    NiPointer<CountingShader> shader = new CountingShader;
    shader->AppendPass(NiD3DPass::CreateNewPass());
    // A pass map reading "Wind" (present) and "Rain" (absent), and a shader-wide one reading "Wind".
    NiD3DShaderConstantMapPtr passMap = new NiD3DShaderConstantMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
    // The two entries ask for registers 5 and 6. Both count when room is set aside, but only
    // "Wind" can be filled from the shape's extra data.
    passMap->AddEntry("Wind", attribute, 0, 5, 1, nullptr, 16, 16, nullptr, false);
    passMap->AddEntry("Rain", attribute, 0, 6, 1, nullptr, 16, 16, nullptr, false);
    shader->GetPass(1)->SetVertexConstantMap(passMap);
    NiD3DShaderConstantMapPtr wideMap = new NiD3DShaderConstantMap(renderer, NiGPUProgram::PROGRAM_PIXEL);
    wideMap->AddEntry("Wind", attribute, 0, 2, 1, nullptr, 16, 16, nullptr, false);
    shader->SetPixelConstantMap(wideMap);
    // Collects the shape's extra data for the attribute entries of both maps and attaches the
    // result to the shape as extra data under a fixed name, which is how the next line finds it.
    ASSERT_TRUE(shader->SetupGeometry(shape));
    auto* cache = NiDynamicCast(NiSCMExtraData, shape->GetExtraData(NiFixedString("__DUV_SCMData")));
    ASSERT_NE(cache, nullptr);
    // Vertex room: 2 attribute entries of pass 1; pixel room: 1 shader-wide entry x 2 passes.
    EXPECT_EQ(cache->GetCapacity(0), 2u);
    // Capacity and use differ where data is absent: "Rain" has room but no record. The shader-wide
    // entry is recorded once for each of the two passes, which fills the pixel side.
    EXPECT_EQ(cache->GetUsedCount(0), 1u);
    EXPECT_EQ(cache->GetCapacity(1), 2u);
    EXPECT_EQ(cache->GetUsedCount(1), 2u);
    NiExtraData* wind = shape->GetExtraData(NiFixedString("Wind"));
    // Lookups move a cursor forward through the records and do not search, so they must come in
    // the order the records were made. The key is the register together with the pass bits.
    EXPECT_EQ(cache->GetEntry(0, 5, 0), wind);    // pass map: register 5, pass bits 0
    EXPECT_EQ(cache->GetEntry(1, 2, 0xFF), wind); // shader-wide: pass bits 0xFF
    EXPECT_EQ(cache->GetEntry(1, 2, 0), nullptr); // the cursor's record has another key
    // Puts the cursors back to the start, so a record already read can be found again.
    cache->ResetCursors();
    EXPECT_EQ(cache->GetEntry(0, 5, 0), wind);

    // A draw's program set-up rewinds the cursors of the geometry's cache, for as long as caches
    // exist; the count of caches follows each one made and gone.
    const unsigned int uiCaches = NiSCMExtraData::GetLiveCount();
    EXPECT_GE(uiCaches, 1u);
    EXPECT_EQ(cache->GetEntry(0, 5, 0), nullptr); // the cursor is past the record
    // Puts the shader on its first pass, so there is a pass for the program set-up to work on.
    ASSERT_GT(shader->FirstPass(), 0u);
    shader->SetupShaderPrograms(shape, nullptr, nullptr, nullptr, shape->GetPropertyState(), nullptr,
                                shape->GetWorldTransform(), shape->GetWorldBound());
    EXPECT_EQ(cache->GetEntry(0, 5, 0), wind);

    // Without attribute entries no cache is made and the old one goes.
    NiPointer<CountingShader> plain = new CountingShader;
    // This shader has no constant maps, so it returns false and takes the old cache off the shape.
    // The pointer to that cache must not be used after this call.
    EXPECT_FALSE(plain->SetupGeometry(shape));
    EXPECT_EQ(shape->GetExtraData(NiFixedString("__DUV_SCMData")), nullptr);
    EXPECT_EQ(NiSCMExtraData::GetLiveCount(), uiCaches - 1);
    // The extra data "Wind" is still on the shape, so the first shader can build a new cache and
    // the live count returns to what it was.
    ASSERT_TRUE(shader->SetupGeometry(shape));
    EXPECT_EQ(NiSCMExtraData::GetLiveCount(), uiCaches);
}

} // namespace
