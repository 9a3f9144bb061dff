// Shader and library bases, and vertex declarations gathered from a geometry's materials.
#include "NullRendererBase.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderDeclaration.h"
#include "engine/main/NiShaderLibrary.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiMemObject.h"

#include "support/PlainTestMaterial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Decl = NiShaderDeclaration;
using Input = NiShaderDeclaration::VertexInputEntry;

// Gives tests a declaration of a chosen size without a renderer, and a way to clear the modified
// flag so that a later change can be seen.
class SizedDeclaration : public NiShaderDeclaration
{
public:
    SizedDeclaration(unsigned int uiMaxEntries, unsigned int uiStreams) { InitStreams(uiMaxEntries, uiStreams); }
    void ClearModified() { m_bModified = false; }
};

// Stands in for a real renderer: it notes the size of each declaration asked for, and can refuse
// to make one.
class DeclarationRenderer : public NullRendererBase
{
public:
    NiShaderDeclaration* CreateShaderDeclaration(unsigned int uiMaxEntries, unsigned int uiStreams) override
    {
        // Noted before the refusal is considered, so refused requests are in the list too.
        m_kRequests.push_back({uiMaxEntries, uiStreams});
        return m_bRefuse ? nullptr : new SizedDeclaration(uiMaxEntries, uiStreams);
    }
    void SetDefault(NiMaterial* pkMaterial) { m_spCurrentDefaultMaterial = pkMaterial; }

    std::vector<std::pair<unsigned int, unsigned int>> m_kRequests;
    bool m_bRefuse = false;
};

// A material whose shader reads the inputs given, or has no declaration of its own.
class InputMaterial : public PlainTestMaterial
{
public:
    InputMaterial(const char* pcName, std::vector<Input> kInputs, bool bNoDeclaration = false)
        : PlainTestMaterial(NiFixedString(pcName)), m_kInputs(std::move(kInputs)), m_bNoDeclaration(bNoDeclaration)
    {}
    // Fills the caller's list and ends it with a marker in m_uiSemanticIndex. The NO_DECLARATION
    // marker with a false result says the shader leaves the inputs to the geometry; an empty
    // m_kInputs gives the END marker at once and true.
    bool GetVertexInputSemantics(NiGeometry*, uint32_t, Input* pkInputs) override
    {
        m_uiAsked++;
        if (m_bNoDeclaration)
        {
            pkInputs[0].m_uiSemanticIndex = Decl::VERTEX_INPUT_NO_DECLARATION;
            return false;
        }
        size_t i = 0;
        // The i + 1 keeps one entry free for the END marker, however many inputs were given.
        for (; i < m_kInputs.size() && i + 1 < Decl::VERTEX_INPUT_LIST_SIZE; i++)
            pkInputs[i] = m_kInputs[i];
        pkInputs[i].m_uiSemanticIndex = Decl::VERTEX_INPUT_END;
        return true;
    }
    std::vector<Input> m_kInputs;
    bool m_bNoDeclaration;
    unsigned int m_uiAsked = 0;
};

Input MakeInput(unsigned int uiStream, unsigned int uiInput, unsigned int uiType, const char* pcSemantic,
                unsigned int uiIndex, unsigned int uiExtra = 0)
{
    Input k;
    k.m_uiStream = uiStream;
    k.m_uiInput = uiInput;
    k.m_uiType = uiType;
    k.m_kSemantic = pcSemantic;
    k.m_uiSemanticIndex = uiIndex;
    k.m_uiExtra = uiExtra;
    return k;
}

// Makes an array with NiMemAlloc for handing to NiTriShape; nothing here frees it. The elements
// are assigned, not constructed, so T has to be a plain value type.
template <typename T>
T* EngineArray(unsigned int uiCount, const T& kValue)
{
    T* p = static_cast<T*>(NiMemAlloc(sizeof(T) * uiCount));
    for (unsigned int i = 0; i < uiCount; i++)
        p[i] = kValue;
    return p;
}

// A triangle with the data asked for.
NiTriShape* MakeTriangle(bool bNormals, bool bColors, unsigned short usSets, unsigned short usNBTMode)
{
    // A non-zero NBT mode means three vectors per vertex instead of one, so 9 entries for the
    // triangle. All three indices are 0, which is enough because only the kinds of data matter to
    // these tests.
    return new NiTriShape(3, EngineArray(3, NiPoint3(0, 0, 0)),
                          bNormals ? EngineArray(3 * (usNBTMode ? 3 : 1), NiPoint3(0, 0, 1)) : nullptr,
                          bColors ? EngineArray(3, NiColorA(1, 1, 1, 1)) : nullptr,
                          usSets ? EngineArray(3u * usSets, NiPoint2(0, 0)) : nullptr, usSets, usNBTMode, 1,
                          EngineArray<unsigned short>(3, 0));
}

// "SEMANTIC index input type stream" of every entry in stream order.
std::vector<std::string> Entries(const NiShaderDeclaration* pkDecl)
{
    std::vector<std::string> k;
    // m_uiEntryCount reaches to the highest slot set, so an unused slot below it would show up in
    // the list and fail the comparison.
    for (unsigned int s = 0; s < pkDecl->GetStreamCount(); s++)
        for (unsigned int e = 0; e < pkDecl->GetStream(s)->m_uiEntryCount; e++)
        {
            const Decl::ShaderRegisterEntry* pk = pkDecl->GetEntry(e, s);
            k.push_back(std::string(pk->m_kUsageName.GetString()) + " " + std::to_string(pk->m_uiUsageIndex) + " " +
                        std::to_string(pk->m_iShaderParameter) + " " + std::to_string(pk->m_uiType) + " " +
                        std::to_string(s));
        }
    return k;
}

// The test framework builds a new fixture for each test, so the renderer lives only as long as
// that test and its request list starts empty.
class DeclarationBuild : public testing::Test
{
protected:
    DeclarationRenderer m_kRenderer;
};
} // namespace

TEST(NiShaderBase, StartsUninitialisedAndReadsPositionOnly)
{
    NiShaderPtr spShader = new NiShader;
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_TRUE(spShader->Initialize());
    EXPECT_TRUE(spShader->IsInitialized());
    EXPECT_FALSE(spShader->IsFragmentShader());
    // An arbitrary start value, to show that the refused call leaves the argument alone.
    unsigned int uiPass = 7;
    EXPECT_FALSE(spShader->AppendRenderPass(uiPass));
    EXPECT_EQ(uiPass, 7u);
    EXPECT_EQ(spShader->GetShaderInstanceDescriptor(), nullptr);

    Input akInputs[Decl::VERTEX_INPUT_LIST_SIZE];
    ASSERT_TRUE(spShader->GetVertexInputSemantics(akInputs));
    EXPECT_EQ(akInputs[0].m_uiStream, 0u);
    EXPECT_EQ(akInputs[0].m_uiInput, 0u);
    EXPECT_EQ(akInputs[0].m_uiType, 2u);
    EXPECT_STREQ(akInputs[0].m_kSemantic.GetString(), "POSITION");
    EXPECT_EQ(akInputs[0].m_uiSemanticIndex, 0u);
    // The END marker in the second entry closes the list, so entries after it carry no meaning.
    EXPECT_EQ(akInputs[1].m_uiSemanticIndex, Decl::VERTEX_INPUT_END);
}

// A null name and an empty one both read back as null, and setting an empty name later removes the
// one held.
TEST(NiShaderBase, LibraryNamesAreOwnedCopiesAndEmptyMeansNone)
{
    class Library : public NiShaderLibrary
    {
    public:
        explicit Library(const char* pcName) : NiShaderLibrary(pcName) {}
        NiShaderLibraryDesc* GetShaderLibraryDesc() override { return nullptr; }
        void SetShaderLibraryDesc(NiShaderLibraryDesc*) override {}
    };
    Library kNull(nullptr), kEmpty(""), kNamed("NSB");
    EXPECT_EQ(kNull.GetName(), nullptr);
    EXPECT_EQ(kEmpty.GetName(), nullptr);
    EXPECT_STREQ(kNamed.GetName(), "NSB");
    kNamed.SetName("");
    EXPECT_EQ(kNamed.GetName(), nullptr);
    kNamed.SetName("FX");
    EXPECT_STREQ(kNamed.GetName(), "FX");
    EXPECT_EQ(kNamed.GetShader(nullptr, "any", 0), nullptr);
}

// The declaration has 4 entries in each of 2 streams, so valid entries are 0 to 3 and valid
// streams 0 and 1.
TEST(NiShaderDeclarationEntries, CountsTypesAndModifiedFlag)
{
    SizedDeclaration kDecl(4, 2);
    ASSERT_TRUE(kDecl.SetEntry(0u, 0u, Decl::SPTYPE_FLOAT3, 0u));
    EXPECT_EQ(kDecl.GetStream(0)->m_uiEntryCount, 1u);
    ASSERT_TRUE(kDecl.SetEntry(3u, 5u, Decl::SPTYPE_FLOAT2, 0u));
    // The count is the highest entry set plus one, not the number in use: entries 1 and 2 were
    // skipped, yet entry 3 makes it 4.
    EXPECT_EQ(kDecl.GetStream(0)->m_uiEntryCount, 4u);
    // Removing clears the entry but doesn't lower the count.
    ASSERT_TRUE(kDecl.RemoveEntry(3, 0));
    EXPECT_EQ(kDecl.GetStream(0)->m_uiEntryCount, 4u);
    EXPECT_FALSE(kDecl.GetEntry(3, 0)->IsUsed());
    EXPECT_EQ(kDecl.GetEntry(3, 0)->m_uiType, unsigned(Decl::SPTYPE_NONE));

    ASSERT_TRUE(kDecl.SetEntry(1u, 1u, Decl::SPTYPE_FLOAT4, 1u));
    // For register 1, the one BLENDWEIGHT has in the skinned case below, a request for FLOAT4 is
    // stored as FLOAT3.
    EXPECT_EQ(kDecl.GetEntry(1, 1)->m_uiType, unsigned(Decl::SPTYPE_FLOAT3));
    kDecl.ClearModified();
    // The same request again must not count as a change. The check has to use the converted type,
    // because FLOAT4 against the stored FLOAT3 would look like a difference.
    ASSERT_TRUE(kDecl.SetEntry(1u, 1u, Decl::SPTYPE_FLOAT4, 1u));
    EXPECT_FALSE(kDecl.IsModified());

    // Each of these goes just past a limit: entry 4 of 4, stream 2 of 2, then register 15. The
    // refused calls must also leave the modified flag as it was.
    EXPECT_FALSE(kDecl.SetEntry(4u, 0u, Decl::SPTYPE_FLOAT3, 0u));
    EXPECT_FALSE(kDecl.SetEntry(0u, 0u, Decl::SPTYPE_FLOAT3, 2u));
    EXPECT_FALSE(kDecl.SetEntry(0u, 15u, Decl::SPTYPE_FLOAT3, 0u));
    EXPECT_FALSE(kDecl.RemoveEntry(0, 2));
    EXPECT_FALSE(kDecl.IsModified());
}

// Inputs are told apart by semantic name and index alone; stream, register and type play no part
// in the match.
TEST(NiShaderDeclarationEntries, MergingSkipsKnownSemanticsAndStopsWhenFull)
{
    Input akGathered[Decl::VERTEX_INPUT_LIST_SIZE];
    unsigned int uiGathered = 0;
    Input akFirst[Decl::VERTEX_INPUT_LIST_SIZE];
    akFirst[0] = MakeInput(1, 5, Decl::SPTYPE_FLOAT2, "TEXCOORD", 0, 9);
    akFirst[1].m_uiSemanticIndex = Decl::VERTEX_INPUT_END;
    Input akSecond[Decl::VERTEX_INPUT_LIST_SIZE];
    // TEXCOORD 0 is already gathered, so this is skipped although all its other fields differ.
    // TEXCOORD 1 after it is new and is added.
    akSecond[0] = MakeInput(0, 6, Decl::SPTYPE_FLOAT4, "TEXCOORD", 0);
    akSecond[1] = MakeInput(0, 6, Decl::SPTYPE_FLOAT2, "TEXCOORD", 1);
    akSecond[2].m_uiSemanticIndex = Decl::VERTEX_INPUT_END;
    EXPECT_TRUE(Decl::MergeInputs(akGathered, uiGathered, akFirst));
    EXPECT_TRUE(Decl::MergeInputs(akGathered, uiGathered, akSecond));
    ASSERT_EQ(uiGathered, 2u);
    EXPECT_EQ(akGathered[0].m_uiStream, 1u); // the first one's fields win
    EXPECT_EQ(akGathered[0].m_uiExtra, 9u);
    EXPECT_EQ(akGathered[1].m_uiSemanticIndex, 1u);

    // A list of 15 new inputs after two: only 14 fit.
    Input akMany[Decl::VERTEX_INPUT_LIST_SIZE];
    for (unsigned int i = 0; i < 15; i++)
        akMany[i] = MakeInput(0, 0, Decl::SPTYPE_FLOAT3, "COLOR", i);
    akMany[15].m_uiSemanticIndex = Decl::VERTEX_INPUT_END;
    // False means that not everything fitted, but what did is kept: 2 + 14 = 16 entries.
    EXPECT_FALSE(Decl::MergeInputs(akGathered, uiGathered, akMany));
    EXPECT_EQ(uiGathered, 16u);
}

// The shape starts without a material, so the default one is asked. It answers that it has no
// declaration, and the entries are then worked out from the data the geometry carries.
TEST_F(DeclarationBuild, OnlyTheDefaultMaterialGivesTheGeometrysOwnInputs)
{
    struct Case
    {
        const char* pcWhat;
        bool bNormals, bColors;
        unsigned short usSets, usNBT;
        bool bSkinned;
        // In the format of Entries: semantic, index, register, type, stream.
        std::vector<std::string> kExpected;
    };
    // Entries follow a fixed order, not the register numbers: BINORMAL in 14 comes before TANGENT
    // in 13, and BLENDWEIGHT goes between POSITION and NORMAL.
    const Case akCases[] = {
        {"position only", false, false, 0, 0, false, {"POSITION 0 0 2 0"}},
        {"normals colours two sets",
         true,
         true,
         2,
         0,
         false,
         {"POSITION 0 0 2 0", "NORMAL 0 3 2 0", "COLOR 0 4 4 0", "TEXCOORD 0 5 1 0", "TEXCOORD 1 6 1 0"}},
        {"binormals and tangents",
         true,
         false,
         1,
         0x1000,
         false,
         {"POSITION 0 0 2 0", "NORMAL 0 3 2 0", "TEXCOORD 0 5 1 0", "BINORMAL 0 14 2 0", "TANGENT 0 13 2 0"}},
        {"skinned", true, false, 0, 0, true, {"POSITION 0 0 2 0", "BLENDWEIGHT 0 1 2 0", "NORMAL 0 3 2 0"}},
    };
    for (const Case& kCase : akCases)
    {
        NiMaterialPtr spDefault = new InputMaterial("DeclDefault", {}, true);
        m_kRenderer.SetDefault(spDefault);
        NiTriShapePtr spShape = MakeTriangle(kCase.bNormals, kCase.bColors, kCase.usSets, kCase.usNBT);
        if (kCase.bSkinned)
        {
            NiSkinInstance* pkSkin = new NiSkinInstance;
            // A newly made partition is enough for the geometry to count as skinned and gain its
            // BLENDWEIGHT entry.
            pkSkin->SetSkinPartition(new NiSkinPartition);
            spShape->SetSkinInstance(pkSkin);
        }
        ASSERT_TRUE(NiShaderDeclaration::BuildForGeometry(spShape)) << kCase.pcWhat;
        ASSERT_TRUE(spShape->GetShaderDecl());
        EXPECT_EQ(Entries(spShape->GetShaderDecl()), kCase.kExpected) << kCase.pcWhat;
        // The default material was applied to the geometry to be asked.
        EXPECT_EQ(spShape->GetMaterialCount(), 1u);
        // The renderer would otherwise hold this material into the next round, which makes another
        // with the same name.
        m_kRenderer.SetDefault(nullptr);
    }
}

// Two materials name overlapping inputs spread over streams 0 and 2. The result has to hold each
// semantic once, with the fields of the material asked first.
TEST_F(DeclarationBuild, MaterialsShareInputsAndStreamsAreCounted)
{
    NiMaterialPtr spDefault = new InputMaterial("DeclDefault2", {});
    m_kRenderer.SetDefault(spDefault);
    InputMaterial* pkFirst = new InputMaterial("DeclFirst", {MakeInput(0, 0, Decl::SPTYPE_FLOAT3, "POSITION", 0),
                                                             MakeInput(2, 5, Decl::SPTYPE_FLOAT2, "TEXCOORD", 0)});
    InputMaterial* pkSecond = new InputMaterial("DeclSecond", {MakeInput(0, 5, Decl::SPTYPE_FLOAT4, "TEXCOORD", 0),
                                                               MakeInput(2, 3, Decl::SPTYPE_FLOAT3, "NORMAL", 0)});
    NiTriShapePtr spShape = MakeTriangle(true, false, 1, 0);
    spShape->AddAndActivateMaterial(pkFirst);
    spShape->AddMaterial(pkSecond);
    // An earlier declaration on the shape, to see that a successful build replaces it and lets it
    // go.
    NiShaderDeclarationPtr spOld = new SizedDeclaration(1, 1);
    spShape->SetShaderDeclaration(spOld);

    ASSERT_TRUE(NiShaderDeclaration::BuildForGeometry(spShape));
    ASSERT_EQ(m_kRenderer.m_kRequests.size(), 1u);
    // Two entries by three streams: stream 2 holds the most, TEXCOORD and NORMAL, and the highest
    // stream number plus one is 3. Stream 1 exists but stays empty.
    EXPECT_EQ(m_kRenderer.m_kRequests[0], (std::pair<unsigned int, unsigned int>(2, 3)));
    // TEXCOORD keeps type 1 and stream 2 from the first material; the second one's FLOAT4 in
    // stream 0 is dropped.
    EXPECT_EQ(Entries(spShape->GetShaderDecl()),
              (std::vector<std::string>{"POSITION 0 0 2 0", "TEXCOORD 0 5 1 2", "NORMAL 0 3 2 2"}));
    EXPECT_EQ(spShape->GetShaderDecl()->GetStream(1)->m_uiEntryCount, 0u);
    // Only spOld itself still refers to the old declaration, so the geometry has released its
    // reference.
    EXPECT_EQ(spOld->GetRefCount(), 1u);
    // Something was gathered: the default material was not added.
    EXPECT_EQ(spShape->GetMaterialCount(), 2u);
    EXPECT_EQ(pkFirst->m_uiAsked, 1u);
    EXPECT_EQ(pkSecond->m_uiAsked, 1u);
    m_kRenderer.SetDefault(nullptr);
}

// Three ways to fail: no geometry, no inputs to be had, and a renderer that returns null. After
// the last two the shape must still be without a declaration.
TEST_F(DeclarationBuild, FailuresLeaveTheGeometryAsItWas)
{
    EXPECT_FALSE(NiShaderDeclaration::BuildForGeometry(nullptr));
    NiTriShapePtr spShape = MakeTriangle(false, false, 0, 0);
    // Nothing asks for inputs and no default material exists.
    spShape->AddAndActivateMaterial(new PlainTestMaterial(NiFixedString("DeclSilent")));
    EXPECT_FALSE(NiShaderDeclaration::BuildForGeometry(spShape));
    EXPECT_EQ(spShape->GetShaderDecl(), nullptr);
    // The renderer refuses the declaration.
    spShape->AddMaterial(new InputMaterial("DeclAsks", {}, true));
    m_kRenderer.m_bRefuse = true;
    // The added material leaves the inputs to the geometry, so this time the build gets as far as
    // asking the renderer.
    EXPECT_FALSE(NiShaderDeclaration::BuildForGeometry(spShape));
    EXPECT_EQ(spShape->GetShaderDecl(), nullptr);
}

// A plain TEST and not TEST_F, because the fixture would create the renderer that has to be absent
// here.
TEST(NiShaderDeclarationBuildAlone, NeedsARenderer)
{
    // Stops at once if an earlier test left a renderer behind, since the result below would then
    // prove nothing.
    ASSERT_EQ(NiRenderer::GetRenderer(), nullptr);
    NiTriShapePtr spShape = MakeTriangle(false, false, 0, 0);
    spShape->AddAndActivateMaterial(new InputMaterial("DeclNoRenderer", {MakeInput(0, 0, 2, "POSITION", 0)}));
    // The material does supply a POSITION input, so the missing renderer is what makes the build
    // fail.
    EXPECT_FALSE(NiShaderDeclaration::BuildForGeometry(spShape));
    EXPECT_EQ(spShape->GetShaderDecl(), nullptr);
}
