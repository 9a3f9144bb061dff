// A model made ready to draw when it is attached (PrepareGeometryForDrawing): what its first draw
// would make (material records, bone matrices, declarations, buffers) is there before the draw,
// the draw then makes none of it, and it draws as a model that was not made ready does.
#include "../../engine/dx9/DX9TestRenderer.h"
#include "client/render/SceneQuery.h"
#include "engine/dx9/NiD3DGeometryGroupManager.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/EngineArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A model as a character's is made: a plain quad of its own changing data and a shape skinned to
// three bones in parts of at most two (its data and parts shared, as a loaded part's are, with
// the other models made from it), each with a material of its own, lit by an ambient light.
struct SPrepareModel
{
    NiNodePtr root;
    NiTriShape* quad = nullptr;
    NiTriShape* skinned = nullptr;
    NiAmbientLightPtr light;
};

NiTriShape* PrepareShape(NiTriShapeData* data, NiNode* parent)
{
    auto* shape = new NiTriShape(data);
    auto* material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(0.5f, 0.25f, 1.0f));
    shape->AttachProperty(material);
    parent->AttachChild(shape);
    return shape;
}

SPrepareModel PrepareModel(NiDX9Renderer* renderer, NiTriShape* skinnedFrom = nullptr)
{
    SPrepareModel model;
    model.root = new NiNode;
    model.quad = PrepareShape(new NiTriShapeData(4, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                                                 EngineArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
                                                 nullptr, EngineArray<NiPoint2>({{0, 0}, {1, 0}, {0, 1}, {1, 1}}), 1, 0,
                                                 2, EngineArray<unsigned short>({0, 1, 2, 2, 1, 3})),
                              model.root);
    auto* data = skinnedFrom
                     ? static_cast<NiTriShapeData*>(skinnedFrom->GetModelData())
                     : new NiTriShapeData(
                           6, EngineArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {2, 1, 0}}),
                           EngineArray<NiPoint3>({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}),
                           nullptr, nullptr, 0, 0, 2, EngineArray<unsigned short>({0, 1, 2, 3, 4, 5}));
    model.skinned = PrepareShape(data, model.root);
    auto** bones = new NiAVObject*[3];
    auto* boneData = new NiSkinData::BoneRecord[3];
    const std::vector<std::vector<unsigned short>> verticesOf = {{0, 1, 2}, {3, 4}, {5}};
    for (unsigned b = 0; b < 3; b++)
    {
        auto* bone = new NiNode;
        model.root->AttachChild(bone);
        bones[b] = bone;
        boneData[b].m_usVerts = static_cast<unsigned short>(verticesOf[b].size());
        boneData[b].m_pkBoneVertData =
            static_cast<NiSkinData::VertexWeight*>(NiMemAlloc(sizeof(NiSkinData::VertexWeight) * verticesOf[b].size()));
        for (size_t i = 0; i < verticesOf[b].size(); i++)
            boneData[b].m_pkBoneVertData[i] = {verticesOf[b][i], 1.0f};
    }
    NiSkinData* skinData = new NiSkinData(3, boneData, NiTransform());
    auto* skin = new NiSkinInstance(skinData, model.root, bones);
    NiPointer<NiSkinPartition> partition =
        skinnedFrom ? NiDynamicCast(NiSkinPartition, skinnedFrom->GetSkinInstance()->GetSkinPartition()) : nullptr;
    if (!partition)
    {
        partition = new NiSkinPartition;
        EXPECT_TRUE(partition->MakePartitions(data, skinData, 2, 2, false));
    }
    skin->SetSkinPartition(partition);
    model.skinned->SetSkinInstance(skin);
    // The parts' buffers, as the shared data of a loaded part has them.
    renderer->GetGeometryGroupManager()->AddObjectToGroup(renderer->GetDefaultGeometryGroup(), data, skin, true);
    model.light = new NiAmbientLight;
    model.light->AttachAffectedNode(model.root);
    model.root->Update(0.0f);
    model.root->UpdateProperties();
    model.root->UpdateEffects();
    return model;
}

std::vector<D3DVERTEXELEMENT9> PrepareElements(NiGeometry* geometry)
{
    auto* declaration = static_cast<NiDX9ShaderDeclaration*>(geometry->GetShaderDecl());
    return declaration ? declaration->GetElements() : std::vector<D3DVERTEXELEMENT9>();
}

// The names of the calls that make buffers and bind them and draw, without their arguments (the
// buffers of two models have names of their own); the states a draw sets depend on the draw before.
std::vector<std::string> PrepareDrawCalls(const std::vector<std::string>& calls)
{
    std::vector<std::string> names;
    for (const std::string& call : calls)
    {
        const std::string name = call.substr(0, call.find('('));
        if (name.rfind("Create", 0) == 0 || name == "SetStreamSource" || name == "SetIndices" ||
            name == "SetVertexDeclaration" || name == "DrawIndexedPrimitive")
            names.push_back(name);
    }
    return names;
}

// The floats of a buffer data's first stream, read back from its vertex buffer.
std::vector<float> PrepareStreamFloats(NiGeometry* geometry)
{
    auto* buff = static_cast<NiGeometryBufferData*>(geometry->GetModelData()->GetRendererData());
    std::vector<float> out;
    NiVBChip* chip = buff ? buff->GetVBChip(0) : nullptr;
    void* bits = nullptr;
    const unsigned bytes = buff ? buff->GetVertCount() * buff->GetVertexStride(0) : 0;
    if (!chip || !chip->GetVB() || FAILED(chip->GetVB()->Lock(chip->GetOffset(), bytes, &bits, D3DLOCK_READONLY)))
        return out;
    out.resize(bytes / 4);
    std::memcpy(out.data(), bits, bytes);
    chip->GetVB()->Unlock();
    return out;
}

class PrepareGeometry : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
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
        for (SPrepareModel* model : {&m_prepared, &m_plain})
            if (model->light)
                model->light->DetachAffectedNode(model->root);
        m_prepared = SPrepareModel();
        m_plain = SPrepareModel();
        DX9TestRenderer::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    bool BeginDrawing()
    {
        if (!renderer->BeginFrame() || !renderer->BeginUsingDefaultRenderTargetGroup(0))
            return false;
        renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                   NiFrustum(-1, 1, 1, -1, 1, 100, false), NiRect<float>(0, 1, 1, 0));
        return true;
    }
    void EndDrawing()
    {
        renderer->EndUsingRenderTargetGroup();
        renderer->EndFrame();
        renderer->DisplayFrame();
    }
    // The calls of the model's draw (its two shapes, one after the other).
    std::vector<std::string> Draw(const SPrepareModel& model)
    {
        ClearLog();
        model.quad->RenderImmediate(renderer);
        model.skinned->RenderImmediate(renderer);
        return Log();
    }

    bool m_bEngineStarted = false;
    SPrepareModel m_prepared;
    SPrepareModel m_plain;
};
} // namespace

TEST_F(PrepareGeometry, AModelMadeReadyDrawsAsItsFirstDrawWouldHaveMadeItWithoutMakingAnything)
{
    ASSERT_TRUE(Make());
    m_plain = PrepareModel(renderer);
    m_prepared = PrepareModel(renderer, m_plain.skinned);
    PrepareGeometryForDrawing(m_prepared.root);

    // What the first draw makes is there.
    for (NiTriShape* shape : {m_prepared.quad, m_prepared.skinned})
    {
        EXPECT_NE(shape->GetShaderDecl(), nullptr);
        auto* material = static_cast<NiMaterialProperty*>(shape->GetPropertyState()->GetProperty(NiProperty::MATERIAL));
        ASSERT_NE(material, nullptr);
        EXPECT_NE(material->GetRendererData(), nullptr) << "the renderer's record of the material";
    }
    EXPECT_NE(m_prepared.quad->GetModelData()->GetRendererData(), nullptr) << "the plain quad's buffers";
    NiSkinInstance* skin = m_prepared.skinned->GetSkinInstance();
    EXPECT_NE(skin->GetBoneMatrices(), nullptr);
    EXPECT_EQ(m_plain.skinned->GetSkinInstance()->GetBoneMatrices(), nullptr);
    // Made ready again, nothing changes.
    const NiShaderDeclaration* declaration = m_prepared.quad->GetShaderDecl();
    const float* bones = skin->GetBoneMatrices();
    PrepareGeometryForDrawing(m_prepared.root);
    EXPECT_EQ(m_prepared.quad->GetShaderDecl(), declaration);
    EXPECT_EQ(skin->GetBoneMatrices(), bones);

    // Both drawn in one frame: the one made ready makes no buffer, keeps its bone matrices' room,
    // and binds and draws as the other's first draw does.
    ASSERT_TRUE(BeginDrawing());
    const std::vector<std::string> plain = PrepareDrawCalls(Draw(m_plain));
    const std::vector<std::string> prepared = PrepareDrawCalls(Draw(m_prepared));
    EndDrawing();
    std::vector<std::string> plainWithoutMaking;
    for (const std::string& call : plain)
        if (call.rfind("Create", 0) != 0)
            plainWithoutMaking.push_back(call);
    EXPECT_LT(plainWithoutMaking.size(), plain.size()) << "the other's first draw made buffers";
    EXPECT_EQ(prepared, plainWithoutMaking);
    EXPECT_EQ(PrepareStreamFloats(m_prepared.quad), PrepareStreamFloats(m_plain.quad));
    EXPECT_FALSE(PrepareStreamFloats(m_prepared.quad).empty());
    EXPECT_EQ(skin->GetBoneMatrices(), bones);
    EXPECT_EQ(m_prepared.quad->GetShaderDecl(), declaration);
    // The declarations are those the first draw built.
    for (int shape = 0; shape < 2; ++shape)
    {
        NiTriShape* a = shape ? m_prepared.skinned : m_prepared.quad;
        NiTriShape* b = shape ? m_plain.skinned : m_plain.quad;
        const std::vector<D3DVERTEXELEMENT9> expected = PrepareElements(b);
        const std::vector<D3DVERTEXELEMENT9> made = PrepareElements(a);
        ASSERT_EQ(made.size(), expected.size()) << shape;
        ASSERT_FALSE(made.empty()) << shape;
        for (size_t e = 0; e < made.size(); ++e)
        {
            EXPECT_EQ(made[e].Stream, expected[e].Stream) << shape << ":" << e;
            EXPECT_EQ(made[e].Offset, expected[e].Offset) << shape << ":" << e;
            EXPECT_EQ(made[e].Type, expected[e].Type) << shape << ":" << e;
            EXPECT_EQ(made[e].Usage, expected[e].Usage) << shape << ":" << e;
            EXPECT_EQ(made[e].UsageIndex, expected[e].UsageIndex) << shape << ":" << e;
        }
    }

    // Drawn again, the two send the same calls.
    ASSERT_TRUE(BeginDrawing());
    EXPECT_EQ(PrepareDrawCalls(Draw(m_prepared)), PrepareDrawCalls(Draw(m_plain)));
    EndDrawing();
}

// Static data is left to its first draw (the precache lets go of the copy static data keeps), and
// so is data streamed anew every draw; both still get their declarations and material records.
TEST_F(PrepareGeometry, StaticAndStreamedDataKeepTheirCopiesAndAreLeftToTheirFirstDrawsBuffers)
{
    ASSERT_TRUE(Make());
    m_prepared = PrepareModel(renderer);
    for (NiGeometryData::Consistency consistency : {NiGeometryData::STATIC, NiGeometryData::VOLATILE})
    {
        NiGeometryData* data = m_prepared.quad->GetModelData();
        data->SetConsistency(consistency);
        PrepareGeometryForDrawing(m_prepared.quad);
        ASSERT_TRUE(BeginDrawing());
        EndDrawing();
        EXPECT_NE(data->GetVertices(), nullptr) << consistency;
        EXPECT_EQ(data->GetRendererData(), nullptr) << consistency;
        EXPECT_NE(m_prepared.quad->GetShaderDecl(), nullptr) << consistency;
    }
}
