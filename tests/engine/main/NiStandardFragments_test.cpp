// The standard fragment library: each fragment's resources and code block, and its code
// compiled as a function of a vertex program for every vertex profile its targets allow.
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiStandardMaterialNodeLibrary.h"
#include "platform/d3dx9/D3DX9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct StdFragResource
{
    const char* m_pcType;
    const char* m_pcSemantic;
    const char* m_pcLabel;
    const char* m_pcVariable;
    unsigned int m_uiCount;
};

struct StdFragCase
{
    const char* m_pcName;
    std::vector<StdFragResource> m_kInputs;
    std::vector<StdFragResource> m_kOutputs;
};

std::string StdFragText(const NiFixedString& k)
{
    return k.GetString() ? k.GetString() : "";
}

void StdFragExpectResources(NiMaterialNode* pkNode, bool bInputs, const std::vector<StdFragResource>& kExpected)
{
    const unsigned int uiCount = bInputs ? pkNode->GetInputResourceCount() : pkNode->GetOutputResourceCount();
    ASSERT_EQ(uiCount, kExpected.size());
    for (unsigned int i = 0; i < uiCount; i++)
    {
        NiMaterialResource* pkResource = bInputs ? pkNode->GetInputResource(i) : pkNode->GetOutputResource(i);
        const StdFragResource& k = kExpected[i];
        SCOPED_TRACE(k.m_pcVariable);
        EXPECT_EQ(StdFragText(pkResource->GetType()), k.m_pcType);
        EXPECT_EQ(StdFragText(pkResource->GetSemantic()), k.m_pcSemantic);
        EXPECT_EQ(StdFragText(pkResource->GetLabel()), k.m_pcLabel);
        EXPECT_EQ(StdFragText(pkResource->GetVariable()), k.m_pcVariable);
        EXPECT_EQ(pkResource->GetCount(), k.m_uiCount);
        EXPECT_FALSE(pkResource->GetDefaultValue().Exists());
    }
}

// The fragment as the configurator writes it (inputs, then outputs marked "out"), called from
// a vertex program whose uniforms feed every input and whose position sums every output.
std::string StdFragProgram(NiMaterialFragmentNode* pkNode, bool bPixel)
{
    std::string kUniforms, kParameters, kLocals, kArguments, kSum = "    return float4(0.0, 0.0, 0.0, 0.0)";
    auto Array = [](NiMaterialResource* pk) {
        return pk->GetCount() > 1 ? "[" + std::to_string(pk->GetCount()) + "]" : std::string();
    };
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
    {
        NiMaterialResource* pk = pkNode->GetInputResource(i);
        const std::string kType = StdFragText(pk->GetType()), kName = StdFragText(pk->GetVariable());
        kUniforms += kType + " u_" + kName + Array(pk) + ";\n";
        kParameters += (kParameters.empty() ? "" : ", ") + kType + " " + kName + Array(pk);
        kArguments += (kArguments.empty() ? "" : ", ") + std::string("u_") + kName;
    }
    for (unsigned int i = 0; i < pkNode->GetOutputResourceCount(); i++)
    {
        NiMaterialResource* pk = pkNode->GetOutputResource(i);
        const std::string kType = StdFragText(pk->GetType()), kName = StdFragText(pk->GetVariable());
        kParameters += ", out " + kType + " " + kName;
        kLocals += "    " + kType + " o_" + kName + ";\n";
        kArguments += ", o_" + kName;
        if (kType == "float4")
            kSum += " + o_" + kName;
        else if (kType == "float3")
            kSum += " + float4(o_" + kName + ", 0.0)";
        else if (kType == "float4x4")
            kSum += " + o_" + kName + "[3]";
    }
    NiCodeBlock* pkBlock = pkNode->GetCodeBlockAt(0);
    return kUniforms + "void " + StdFragText(pkNode->GetName()) + "(" + kParameters + ")\n{\n" +
           pkBlock->GetText().GetText() + "}\n\nfloat4 Main() : " + std::string(bPixel ? "COLOR" : "POSITION") +
           "\n{\n" + kLocals + "    " + StdFragText(pkNode->GetName()) + "(" + kArguments + ");\n" + kSum + ";\n}\n";
}

::testing::AssertionResult StdFragCompiles(const std::string& kSource, const char* pcProfile)
{
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ID3DXConstantTable* pkTable = nullptr;
    const HRESULT hr = D3DXCompileShader(kSource.data(), static_cast<UINT>(kSource.size()), nullptr, nullptr, "Main",
                                         pcProfile, 0, &pkCode, &pkErrors, &pkTable);
    const std::string kErrors = pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "";
    for (IUnknown* pk :
         {static_cast<IUnknown*>(pkCode), static_cast<IUnknown*>(pkErrors), static_cast<IUnknown*>(pkTable)})
        if (pk)
            pk->Release();
    if (FAILED(hr))
        return ::testing::AssertionFailure() << pcProfile << ": " << kErrors << "\n" << kSource;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(StandardFragments, TransformFragmentsCarryTheirResourcesAndCompile)
{
    const StdFragCase akCases[] = {
        {"TransformNBT",
         {{"float3", "Normal", "Local", "Normal", 1},
          {"float3", "Binormal", "Local", "Binormal", 1},
          {"float3", "Tangent", "Local", "Tangent", 1},
          {"float4x4", "WorldMatrix", "", "World", 1}},
         {{"float3", "Normal", "World", "WorldNrm", 1},
          {"float3", "Binormal", "World", "WorldBinormal", 1},
          {"float3", "Tangent", "World", "WorldTangent", 1}}},
        {"TransformPosition",
         {{"float3", "Position", "Local", "Position", 1}, {"float4x4", "WorldMatrix", "", "World", 1}},
         {{"float4", "Position", "World", "WorldPos", 1}}},
        {"WorldToTangent",
         {{"float3", "", "World", "VectorIn", 1},
          {"float3", "Normal", "World", "WorldNormalIn", 1},
          {"float3", "Binormal", "World", "WorldBinormalIn", 1},
          {"float3", "Tangent", "World", "WorldTangentIn", 1}},
         {{"float3", "", "Tangent", "VectorOut", 1}}},
        {"TransformSkinnedPosition",
         {{"float3", "Position", "Local", "Position", 1},
          {"int4", "BlendIndices", "", "BlendIndices", 1},
          {"float4", "BlendWeight", "Local", "BlendWeights", 1},
          {"float4x3", "SkinBoneMatrix", "World", "Bones", 30},
          {"float4x4", "WorldMatrix", "", "SkinToWorldTransform", 1}},
         {{"float4", "Position", "World", "WorldPos", 1}, {"float4x4", "WorldMatrix", "", "SkinBoneTransform", 1}}},
        {"TransformSkinnedPositionNoIndices",
         {{"float3", "Position", "Local", "Position", 1},
          {"float4", "BlendWeight", "Local", "BlendWeights", 1},
          {"float4x3", "SkinBoneMatrix", "World", "Bones", 4},
          {"float4x4", "WorldMatrix", "", "SkinToWorldTransform", 1}},
         {{"float4", "Position", "World", "WorldPos", 1}, {"float4x4", "WorldMatrix", "", "SkinBoneTransform", 1}}},
        {"ProjectPositionWorldToProj",
         {{"float4", "Position", "World", "WorldPosition", 1}, {"float4x4", "ViewProjMatrix", "", "ViewProjection", 1}},
         {{"float4", "Position", "Proj", "ProjPos", 1}}},
        {"ProjectPositionWorldToViewToProj",
         {{"float4", "Position", "World", "WorldPosition", 1},
          {"float4x4", "ViewMatrix", "", "ViewTransform", 1},
          {"float4x4", "ProjMatrix", "", "ProjTransform", 1}},
         {{"float4", "Position", "View", "ViewPos", 1}, {"float4", "Position", "Proj", "ProjPos", 1}}},
    };
    NiMaterialNodeLibraryPtr spLibrary = NiCreateStandardMaterialNodeLibrary();
    for (const StdFragCase& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NiMaterialFragmentNode* pkNode =
            NiDynamicCast(NiMaterialFragmentNode, spLibrary->GetNode(NiFixedString(c.m_pcName)));
        ASSERT_NE(pkNode, nullptr);
        EXPECT_EQ(spLibrary->GetNode(NiFixedString(c.m_pcName), 1), nullptr) << "each name once";
        EXPECT_EQ(StdFragText(pkNode->GetType()), "Vertex/Pixel");
        EXPECT_GT(pkNode->GetDescription().GetLength(), 0u);
        StdFragExpectResources(pkNode, true, c.m_kInputs);
        StdFragExpectResources(pkNode, false, c.m_kOutputs);
        ASSERT_EQ(pkNode->GetCodeBlockCount(), 1u);
        NiCodeBlock* pkBlock = pkNode->GetCodeBlockAt(0);
        EXPECT_EQ(StdFragText(pkBlock->GetLanguage()), "hlsl/Cg");
        EXPECT_EQ(StdFragText(pkBlock->GetPlatform()), "D3D10/DX9/Xenon/PS3");
        EXPECT_EQ(StdFragText(pkBlock->GetTarget()), "vs_1_1/ps_2_0/vs_4_0/ps_4_0");
        for (const char* pcProfile : {"vs_2_0", "vs_3_0"})
            EXPECT_TRUE(StdFragCompiles(StdFragProgram(pkNode, false), pcProfile));
        // Indexing the bone palette by a vertex value needs an address register: the skinning
        // fragments are for vertex programs of model 2 and up.
        if (std::strcmp(c.m_pcName, "TransformSkinnedPosition") != 0)
        {
            EXPECT_TRUE(StdFragCompiles(StdFragProgram(pkNode, false), "vs_1_1"));
            if (std::strstr(c.m_pcName, "Skinned") == nullptr)
            {
                EXPECT_TRUE(StdFragCompiles(StdFragProgram(pkNode, true), "ps_2_0"));
            }
        }
    }
    // Names match exactly.
    EXPECT_EQ(spLibrary->GetNode(NiFixedString("transformposition")), nullptr);
}
