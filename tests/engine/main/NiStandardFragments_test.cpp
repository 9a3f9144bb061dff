// The standard fragment library: each fragment's resources and code block, and its code
// compiled as a function of a vertex program for every vertex profile its targets allow.
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiStandardMaterialNodeLibrary.h"
#include "platform/d3dx9/D3DX9.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
// Expected values for one input or output of a fragment. The order of the members is the order of
// the braces in the case tables below, so a new member belongs at the end. The strings are
// borrowed pointers, so whatever they point to must outlive the check.
struct StdFragResource
{
    const char* m_pcType;
    const char* m_pcSemantic;
    const char* m_pcLabel;
    const char* m_pcVariable;
    unsigned int m_uiCount;
    // An empty default also matches a resource without one, because StdFragText turns a null
    // string into "". Rows that leave this field out therefore assert that the resource has no
    // default text.
    const char* m_pcDefault = "";
};

// Literal values of the switch inputs, one compile each.
typedef std::vector<std::pair<std::string, std::string>> StdFragLiterals;

// One fragment with what is expected of it. The tables fill it as an aggregate and may stop after
// the outputs, which leaves the last three members at the values given here.
struct StdFragCase
{
    const char* m_pcName;
    std::vector<StdFragResource> m_kInputs;
    std::vector<StdFragResource> m_kOutputs;
    // Compared as text, so "Vertex/Pixel" and "Pixel/Vertex" are two different expectations.
    const char* m_pcStage = "Vertex/Pixel";
    // Chooses both the expected target string and the profiles to compile with. It is independent
    // of the stage: MultiplyAddFloat3 has the stage "Vertex/Pixel" and yet sets it.
    bool m_bPixelOnly = false;
    // The default holds one empty set, not zero sets: StdFragCheck loops over the variants, so the
    // fragment is still compiled once per profile, with switch inputs taken from their defaults.
    // An empty outer vector would skip compilation altogether.
    std::vector<StdFragLiterals> m_kVariants = {{}};
};

// A fixed string may hold a null pointer, from which a std::string must not be built, so null
// becomes "" and can be compared with the tables like other text.
std::string StdFragText(const NiFixedString& k)
{
    return k.GetString() ? k.GetString() : "";
}

// Compares the resources position by position, so their order is part of the expectation:
// StdFragProgram builds the parameter list in the same order.
void StdFragExpectResources(NiMaterialNode* pkNode, bool bInputs, const std::vector<StdFragResource>& kExpected)
{
    const unsigned int uiCount = bInputs ? pkNode->GetInputResourceCount() : pkNode->GetOutputResourceCount();
    // A fatal assertion leaves this helper, not the caller. A wrong count is reported here, and
    // the loop below does not index kExpected past its end.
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
        EXPECT_EQ(StdFragText(pkResource->GetDefaultValue()), k.m_pcDefault);
    }
}

// The fragment as the configurator writes it (inputs, then outputs marked "out"), called from
// a program whose uniforms feed the inputs and whose result sums every output. Switch inputs
// (int and bool) are passed as literals, as the standard material passes them: the value the
// variant names, else the default.
std::string StdFragProgram(NiMaterialFragmentNode* pkNode, bool bPixel, const StdFragLiterals& kLiterals,
                           unsigned int uiBlock = 0)
{
    // The sum starts as a complete float4 expression, so outputs can be appended as " + term"
    // without a special first case. A fragment without outputs, such as ApplyAlphaTest, still gets
    // a valid return statement.
    std::string kUniforms, kParameters, kLocals, kArguments, kSum = "    return float4(0.0, 0.0, 0.0, 0.0)";
    // Array suffix for a declaration: a count of 30 gives "[30]", a count of 1 gives nothing, so
    // single values stay plain variables.
    auto Array = [](NiMaterialResource* pk) {
        return pk->GetCount() > 1 ? "[" + std::to_string(pk->GetCount()) + "]" : std::string();
    };
    // One pass builds three texts in step: the parameter list, the uniform declarations and the
    // call's arguments. Parameters and arguments must grow in the same order, because HLSL matches
    // them by position.
    for (unsigned int i = 0; i < pkNode->GetInputResourceCount(); i++)
    {
        NiMaterialResource* pk = pkNode->GetInputResource(i);
        const std::string kType = StdFragText(pk->GetType()), kName = StdFragText(pk->GetVariable());
        kParameters += (kParameters.empty() ? "" : ", ") + kType + " " + kName + Array(pk);
        // The resource's own default comes first, and a variant entry with the same variable name
        // replaces it. With the default "(0)" and the variant {"LightType", "(2)"}, the literal is
        // "(2)".
        std::string kLiteral = StdFragText(pk->GetDefaultValue());
        for (const auto& kSet : kLiterals)
            if (kSet.first == kName)
                kLiteral = kSet.second;
        // The "u_" prefix keeps the global uniform apart from the parameter of the same variable
        // name inside the fragment's function.
        std::string kArgument = "u_" + kName;
        // The literals carry their own parentheses, so type and text join into a constructor call:
        // "int" and "(2)" give "int(2)". The test is for the exact type, so int4 BlendIndices
        // stays a uniform, as does a switch with neither a default nor a variant value. Defaults
        // of float types are not used in the program.
        if ((kType == "int" || kType == "bool") && !kLiteral.empty())
            kArgument = kType + kLiteral;
        else
            kUniforms += kType + " u_" + kName + Array(pk) + ";\n";
        kArguments += (kArguments.empty() ? "" : ", ") + kArgument;
    }
    // Outputs follow the inputs in both lists. Each gets a local in Main with the prefix "o_",
    // which receives the out parameter and is then added to the result.
    for (unsigned int i = 0; i < pkNode->GetOutputResourceCount(); i++)
    {
        NiMaterialResource* pk = pkNode->GetOutputResource(i);
        const std::string kType = StdFragText(pk->GetType()), kName = StdFragText(pk->GetVariable());
        // The comma is written without a test for an empty list, which relies on the fragment
        // having at least one input.
        kParameters += ", out " + kType + " " + kName;
        kLocals += "    " + kType + " o_" + kName + ";\n";
        kArguments += ", o_" + kName;
        // Adding the outputs to the returned value keeps the compiler from discarding their
        // computation as unused. Narrower types are padded with zeros to float4, so float3
        // WorldNrm becomes "float4(o_WorldNrm, 0.0)". A float4x4 contributes its row 3. An output
        // of another type would be declared and passed but not added.
        if (kType == "float4")
            kSum += " + o_" + kName;
        else if (kType == "float3")
            kSum += " + float4(o_" + kName + ", 0.0)";
        else if (kType == "float2")
            kSum += " + float4(o_" + kName + ", 0.0, 0.0)";
        else if (kType == "float")
            kSum += " + float4(o_" + kName + ", 0.0, 0.0, 0.0)";
        else if (kType == "float4x4")
            kSum += " + o_" + kName + "[3]";
    }
    // The index is not checked here, so callers must pass one below the node's block count; they
    // assert that count first.
    NiCodeBlock* pkBlock = pkNode->GetCodeBlockAt(uiBlock);
    // "9thOrderSphericalHarmonicLighting" is no identifier: its code is compiled under another
    // name (the standard material never uses the fragment).
    std::string kFunction = StdFragText(pkNode->GetName());
    // The prefix goes on the one string used for both the definition and the call, so the two
    // agree. The empty test comes first because kFunction[0] is read next.
    if (!kFunction.empty() && kFunction[0] >= '0' && kFunction[0] <= '9')
        kFunction = "Fragment" + kFunction;
    // The block text is the function body without its braces, which are supplied here.
    // TransformPosition becomes uniforms u_Position and u_World, a function "void
    // TransformPosition(float3 Position, float4x4 World, out float4 WorldPos)", and a Main that
    // calls it with (u_Position, u_World, o_WorldPos) and returns the zero vector plus o_WorldPos.
    // Main's semantic must suit the profile: COLOR for a pixel program, POSITION for a vertex
    // program.
    return kUniforms + "void " + kFunction + "(" + kParameters + ")\n{\n" + pkBlock->GetText().GetText() +
           "}\n\nfloat4 Main() : " + std::string(bPixel ? "COLOR" : "POSITION") + "\n{\n" + kLocals + "    " +
           kFunction + "(" + kArguments + ");\n" + kSum + ";\n}\n";
}

::testing::AssertionResult StdFragCompiles(const std::string& kSource, const char* pcProfile)
{
    // The pointers start as null because a compile need not produce all three objects, and the
    // release loop below tells by null which ones to skip.
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ID3DXConstantTable* pkTable = nullptr;
    // The source is passed with its length, without macros, an include handler or flags, and the
    // entry point is the "Main" that StdFragProgram writes.
    const HRESULT hr = D3DXCompileShader(kSource.data(), static_cast<UINT>(kSource.size()), nullptr, nullptr, "Main",
                                         pcProfile, 0, &pkCode, &pkErrors, &pkTable);
    // The messages are copied into a string before the buffer is released, since the failure text
    // further down still needs them. The buffer can also exist after a successful compile that
    // gave warnings, so its presence is not taken as failure.
    const std::string kErrors = pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "";
    // The casts to the common base give the list one element type. Releasing before the result is
    // examined covers both return paths.
    for (IUnknown* pk :
         {static_cast<IUnknown*>(pkCode), static_cast<IUnknown*>(pkErrors), static_cast<IUnknown*>(pkTable)})
        if (pk)
            pk->Release();
    // The generated source goes into the message because it exists nowhere else: line numbers in
    // the compiler's errors refer to this text, not to a file.
    if (FAILED(hr))
        return ::testing::AssertionFailure() << pcProfile << ": " << kErrors << "\n" << kSource;
    return ::testing::AssertionSuccess();
}

// Runs the full check for a fragment with a single code block: identity, resources, block labels,
// then compilation. Its fatal assertions return from this function, so the calling loop goes on to
// the next case.
void StdFragCheck(NiMaterialNodeLibrary* pkLibrary, const StdFragCase& c)
{
    SCOPED_TRACE(c.m_pcName);
    // The lookup goes by name and the cast asks for a fragment node, so the assertion below has to
    // stop the check before the pointer is used.
    NiMaterialFragmentNode* pkNode =
        NiDynamicCast(NiMaterialFragmentNode, pkLibrary->GetNode(NiFixedString(c.m_pcName)));
    ASSERT_NE(pkNode, nullptr);
    // The second argument selects among nodes of the same name, counting from 0. Asking for number
    // 1 and getting null shows that the name is not repeated.
    EXPECT_EQ(pkLibrary->GetNode(NiFixedString(c.m_pcName), 1), nullptr) << "each name once";
    EXPECT_EQ(StdFragText(pkNode->GetType()), c.m_pcStage);
    EXPECT_GT(pkNode->GetDescription().GetLength(), 0u);
    StdFragExpectResources(pkNode, true, c.m_kInputs);
    StdFragExpectResources(pkNode, false, c.m_kOutputs);
    // Fatal because block 0 is read next. Fragments with two blocks, such as PCFShadowMap, do not
    // fit this helper and are checked in the shadow test.
    ASSERT_EQ(pkNode->GetCodeBlockCount(), 1u);
    NiCodeBlock* pkBlock = pkNode->GetCodeBlockAt(0);
    EXPECT_EQ(StdFragText(pkBlock->GetLanguage()), "hlsl/Cg");
    EXPECT_EQ(StdFragText(pkBlock->GetPlatform()), "D3D10/DX9/Xenon/PS3");
    // Only text is compared here. The model 4 targets in these strings are not compiled below,
    // where the profiles stop at model 3.
    EXPECT_EQ(StdFragText(pkBlock->GetTarget()), c.m_bPixelOnly ? "ps_2_0/ps_4_0" : "vs_1_1/ps_2_0/vs_4_0/ps_4_0");
    // Indexing the bone palette by a vertex value needs an address register: the skinning
    // fragments are for vertex programs of model 2 and up.
    const bool bSkinning = std::strstr(c.m_pcName, "Skinned") != nullptr;
    // Each variant is compiled with each profile that applies. Light, with 6 variants and 4
    // profiles, gives 24 programs.
    for (const StdFragLiterals& kVariant : c.m_kVariants)
    {
        // The flag beside each profile says whether it is a pixel profile, and it selects Main's
        // output semantic. Pixel-only fragments get models 2 and 3; the others replace this list
        // with three vertex profiles and ps_2_0.
        std::vector<std::pair<const char*, bool>> kProfiles = {{"ps_2_0", true}, {"ps_3_0", true}};
        if (!c.m_bPixelOnly)
            kProfiles = {{"vs_2_0", false}, {"vs_3_0", false}, {"vs_1_1", false}, {"ps_2_0", true}};
        for (const auto& kProfile : kProfiles)
        {
            // The name test matches TransformSkinnedPosition and TransformSkinnedPositionNoIndices
            // alike, so with this skip and the next one both are compiled as vs_2_0 and vs_3_0
            // alone, although their target string also lists vs_1_1 and the pixel targets.
            if (bSkinning && std::strcmp(kProfile.first, "vs_1_1") == 0)
                continue;
            if (bSkinning && kProfile.second)
                continue;
            // A non-fatal expectation, so one failing combination does not hide the results of the
            // remaining profiles and variants.
            EXPECT_TRUE(StdFragCompiles(StdFragProgram(pkNode, kProfile.second, kVariant), kProfile.first));
        }
    }
}
} // namespace

// Covers the fragments that move positions and vectors between spaces. None of them has a switch
// input, so one program per profile is enough.
TEST(StandardFragments, TransformFragmentsCarryTheirResourcesAndCompile)
{
    // Rows end after the outputs and so expect the stage "Vertex/Pixel" and the full target
    // string. The two skinning rows differ in the BlendIndices input and in the palette size:
    // "float4x3 Bones" has 30 entries with indices and 4 without. Both also put out the matrix
    // SkinBoneTransform after the position.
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
    // The smart pointer keeps the library alive for the length of the test, while StdFragCheck
    // borrows it as a raw pointer.
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const StdFragCase& c : akCases)
        StdFragCheck(spLibrary, c);
    // Names match exactly.
    EXPECT_EQ(spLibrary->GetNode(NiFixedString("transformposition")), nullptr);
}

// Covers fragments that work on texture coordinates and samples. The two lambdas build rows for
// families whose members differ in types alone.
TEST(StandardFragments, TextureFragmentsCarryTheirResourcesAndCompile)
{
    // Row for a fragment that reads a texture. Both values of Saturate are listed, so with two
    // pixel profiles each sampler fragment gives four programs. The sampler itself is passed as a
    // uniform.
    auto Sample = [](const char* pcName, const char* pcCoord, const char* pcSampler, const char* pcColor) {
        return StdFragCase{pcName,
                           {{pcCoord, "TexCoord", "", "TexCoord", 1},
                            {pcSampler, "Texture", "", "Sampler", 1},
                            {"bool", "", "", "Saturate", 1, "(true)"}},
                           {{pcColor, "Color", "", "ColorOut", 1}},
                           "Pixel",
                           true,
                           {{{"Saturate", "(true)"}}, {{"Saturate", "(false)"}}}};
    };
    // The coordinate type varies, but the offset stays float2, even for float3 and float4
    // coordinates. The output carries the semantic "UVSet", not the "TexCoord" of the inputs.
    auto Offset = [](const char* pcName, const char* pcType) {
        return StdFragCase{pcName,
                           {{pcType, "TexCoord", "", "TexCoordIn", 1}, {"float2", "TexCoord", "", "TexCoordOffset", 1}},
                           {{pcType, "UVSet", "", "TexCoordOut", 1}}};
    };
    // The three values of NormalMapType are compiled separately, which gives six programs over two
    // pixel profiles. Defaults such as "(0.05)" for OffsetScale are compared as text but do not
    // enter the program, where that float is a uniform.
    const StdFragCase akCases[] = {
        {"CalculateNormalFromColor",
         {{"float4", "Color", "", "NormalMap", 1},
          {"float3", "Normal", "World", "WorldNormalIn", 1},
          {"float3", "Binormal", "World", "WorldBinormalIn", 1},
          {"float3", "Tangent", "World", "WorldTangentIn", 1},
          {"int", "NormalMapType", "", "NormalMapType", 1, "(0)"}},
         {{"float3", "Normal", "World", "WorldNormalOut", 1}},
         "Pixel",
         true,
         {{{"NormalMapType", "(0)"}}, {{"NormalMapType", "(1)"}}, {{"NormalMapType", "(2)"}}}},
        {"CalculateParallaxOffset",
         {{"float2", "TexCoord", "", "TexCoord", 1},
          {"float2", "Color", "", "Height", 1},
          {"float", "ParallaxOffsetScale", "", "OffsetScale", 1, "(0.05)"},
          {"float3", "ViewVector", "Tangent", "TangentSpaceEyeVec", 1, "(1.0, 0.0, 0.0)"}},
         {{"float2", "TexCoord", "", "ParallaxOffsetUV", 1}},
         "Pixel",
         true},
        {"CalculateBumpOffset",
         {{"float2", "Color", "", "DuDv", 1}, {"float4", "BumpMatrix", "", "BumpMatrix", 1, "(1.0, 1.0, 1.0, 1.0)"}},
         {{"float2", "UVSet", "", "BumpOffset", 1}},
         "Pixel",
         true},
        Offset("OffsetUVFloat2", "float2"),
        Offset("OffsetUVFloat3", "float3"),
        Offset("OffsetUVFloat4", "float4"),
        {"TexTransformApply",
         {{"float2", "TexCoord", "", "TexCoord", 1}, {"float4x4", "TexTransform", "", "TexTransform", 1}},
         {{"float2", "TexCoord", "", "TexCoordOut", 1}}},
        {"ProjectTextureCoordinates",
         {{"float3", "TexCoord", "", "TexCoord", 1}, {"float4x4", "TexTransform", "", "TexTransform", 1}},
         {{"float4", "TexCoord", "", "TexCoordOut", 1}}},
        Sample("TextureRGBSample", "float2", "sampler2D", "float3"),
        Sample("TextureRGBASample", "float2", "sampler2D", "float4"),
        Sample("TextureRGBProjectSample", "float3", "sampler2D", "float3"),
        Sample("TextureRGBCubeSample", "float3", "samplerCUBE", "float3"),
    };
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const StdFragCase& c : akCases)
        StdFragCheck(spLibrary, c);
}

// Covers lighting and the vectors it needs. Most of the work lies in Light, whose switches are
// compiled in combination.
TEST(StandardFragments, LightingFragmentsCarryTheirResourcesAndCompile)
{
    // Three light types times two specular settings give six variants. The keys are variable
    // names, since StdFragProgram matches on those: "SpecularEnable" is right, while its semantic
    // "Specularity" would match nothing and leave the default in place.
    std::vector<StdFragLiterals> kLights;
    for (const char* pcType : {"(0)", "(1)", "(2)"})
        for (const char* pcSpecular : {"(false)", "(true)"})
            kLights.push_back({{"LightType", pcType}, {"SpecularEnable", pcSpecular}});
    // Shared default text. Defaults are compared character by character, so spacing and decimals
    // count as well as the values.
    const char* const pcZero = "(0.0, 0.0, 0.0)";
    // The harmonic fragment's input of count 9 is declared as an array, "float3
    // u_SHCoefficients[9]", in the generated program. In Light, the three accumulators come in as
    // inputs and leave as separate outputs with the suffix "Out", so an input and an output never
    // share a parameter name.
    const StdFragCase akCases[] = {
        {"9thOrderSphericalHarmonicLighting",
         {{"float3", "Normal", "World", "WorldNormal", 1}, {"float3", "SHCoefficients", "", "SHCoefficients", 9}},
         {{"float4", "Color", "", "DiffuseColorOut", 1}}},
        {"WorldReflect",
         {{"float3", "Normal", "World", "WorldNrm", 1},
          {"float3", "ViewVector", "World", "WorldViewVector", 1},
          {"bool", "NormalizeNormal", "", "NormalizeNormal", 1, "(true)"}},
         {{"float3", "", "", "WorldReflect", 1}},
         "Vertex/Pixel",
         false,
         {{{"NormalizeNormal", "(true)"}}, {{"NormalizeNormal", "(false)"}}}},
        {"CalculateViewVector",
         {{"float4", "Position", "World", "WorldPos", 1},
          {"float3", "CameraPosition", "World", "CameraPos", 1, pcZero}},
         {{"float3", "ViewVector", "World", "WorldViewVector", 1}}},
        {"Light",
         {{"float4", "Position", "World", "WorldPos", 1},
          {"float3", "Normal", "World", "WorldNrm", 1},
          {"int", "LightType", "", "LightType", 1, "(0)"},
          {"bool", "Specularity", "", "SpecularEnable", 1, "(false)"},
          {"float", "Shadow", "", "Shadow", 1, "(1.0)"},
          {"float3", "ViewVector", "World", "WorldViewVector", 1, pcZero},
          {"float4", "LightPos", "World", "LightPos", 1, "(0.0, 0.0, 0.0, 0.0)"},
          {"float3", "LightAmbient", "", "LightAmbient", 1, "(1.0, 1.0, 1.0)"},
          {"float3", "LightDiffuse", "", "LightDiffuse", 1, "(1.0, 1.0, 1.0)"},
          {"float3", "LightSpecular", "", "LightSpecular", 1, "(1.0, 1.0, 1.0)"},
          {"float3", "LightAttenuation", "", "LightAttenuation", 1, "(0.0, 1.0, 0.0)"},
          {"float3", "LightSpotAttenuation", "", "LightSpotAttenuation", 1, "(-1.0, -1.0, 0.0)"},
          {"float3", "LightDirection", "", "LightDirection", 1, "(1.0, 0.0, 0.0)"},
          {"float4", "Color", "Specular", "SpecularPower", 1, "(1.0, 1.0, 1.0, 1.0)"},
          {"float3", "Color", "Ambient", "AmbientAccum", 1, pcZero},
          {"float3", "Color", "Diffuse", "DiffuseAccum", 1, pcZero},
          {"float3", "Color", "Specular", "SpecularAccum", 1, pcZero}},
         {{"float3", "Color", "Ambient", "AmbientAccumOut", 1},
          {"float3", "Color", "Diffuse", "DiffuseAccumOut", 1},
          {"float3", "Color", "Specular", "SpecularAccumOut", 1}},
         "Vertex/Pixel",
         false,
         kLights},
        {"ComputeShadingCoefficients",
         {{"float3", "Color", "", "MatEmissive", 1, pcZero},
          {"float3", "Color", "", "MatDiffuse", 1, pcZero},
          {"float3", "Color", "", "MatAmbient", 1, pcZero},
          {"float3", "Color", "", "MatSpecular", 1, pcZero},
          {"float3", "Color", "", "LightSpecularAccum", 1, pcZero},
          {"float3", "Color", "", "LightDiffuseAccum", 1, pcZero},
          {"float3", "Color", "", "LightAmbientAccum", 1, pcZero},
          {"bool", "", "", "Saturate", 1, "(true)"}},
         {{"float3", "Color", "", "Diffuse", 1}, {"float3", "Color", "", "Specular", 1}},
         "Pixel/Vertex",
         false,
         {{{"Saturate", "(true)"}}, {{"Saturate", "(false)"}}}},
    };
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const StdFragCase& c : akCases)
        StdFragCheck(spLibrary, c);
}

// Covers fog, clipping, the alpha test and the splitting of a colour into parts.
TEST(StandardFragments, FogClipAlphaAndSplitFragmentsCarryTheirResourcesAndCompile)
{
    // Four fog types times two range settings give eight variants, hence 32 programs over four
    // profiles. FogType has no default, so without a variant entry it would be passed as a uniform
    // and its values would not be compiled one by one.
    std::vector<StdFragLiterals> kFogs;
    for (const char* pcType : {"(0)", "(1)", "(2)", "(3)"})
        for (const char* pcRange : {"(false)", "(true)"})
            kFogs.push_back({{"FogType", pcType}, {"FogRange", pcRange}});
    const char* const pcWhite = "(1.0, 1.0, 1.0, 1.0)";
    // ApplyAlphaTest expects an empty output list, and its program returns the plain zero vector.
    // SplitColorAndOpacity and SplitRGBA take the same input but differ in their outputs: a float3
    // and a float against four floats.
    const StdFragCase akCases[] = {
        {"CalculateFog",
         {{"int", "FogType", "", "FogType", 1},
          {"float", "FogDensity", "", "FogDensity", 1, "(1.0)"},
          {"float4", "Position", "View", "ViewPosition", 1, "(0.0, 0.0, 0.0, 1.0)"},
          {"bool", "FogRange", "", "FogRange", 1, "(false)"},
          {"float2", "FogStartEnd", "", "FogStartEnd", 1, "(0.0, 1.0)"}},
         {{"float", "Fog", "", "FogOut", 1}},
         "Vertex/Pixel",
         false,
         kFogs},
        {"ClippingPlaneTest",
         {{"float4", "Position", "World", "WorldPos", 1},
          {"float4", "ClippingPlane", "World", "WorldClipPlane", 1, "(1.0, 0.0, 0.0, 0.0)"},
          {"bool", "InvertClip", "", "InvertClip", 1, "(false)"}},
         {{"float", "Scale", "World", "Scalar", 1}},
         "Vertex/Pixel",
         false,
         {{{"InvertClip", "(false)"}}, {{"InvertClip", "(true)"}}}},
        {"ApplyFog",
         {{"float3", "Color", "", "UnfoggedColor", 1, "(0.0, 0.0, 0.0)"},
          {"float3", "Color", "", "FogColor", 1, "(0.0, 0.0, 0.0)"},
          {"float", "Fog", "", "FogAmount", 1, "(1.0)"}},
         {{"float3", "Color", "", "FoggedColor", 1}},
         "Pixel/Vertex"},
        {"ApplyAlphaTest",
         {{"float", "Alpha", "", "AlphaTestValue", 1, "(1.0)"},
          {"float3", "Function", "", "AlphaTestFunction", 1, "(0.0, 0.0, 0.0)"},
          {"float", "AlphaTestRef", "", "AlphaTestRef", 1, "(0.0)"}},
         {},
         "Pixel",
         true},
        {"SplitColorAndOpacity",
         {{"float4", "Color", "", "ColorAndOpacity", 1, pcWhite}},
         {{"float3", "Color", "", "Color", 1}, {"float", "Opacity", "", "Opacity", 1}},
         "Pixel/Vertex"},
        {"SplitRGBA",
         {{"float4", "Color", "", "ColorAndOpacity", 1, pcWhite}},
         {{"float", "", "", "Red", 1},
          {"float", "", "", "Green", 1},
          {"float", "", "", "Blue", 1},
          {"float", "Opacity", "", "Alpha", 1}},
         "Pixel/Vertex"},
    };
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const StdFragCase& c : akCases)
        StdFragCheck(spLibrary, c);
}

// Nine rows are written out and 22 more are generated from names, then the position of the
// generated families in the library is checked too.
TEST(StandardFragments, ArithmeticAndConversionFragmentsCarryTheirResourcesAndCompile)
{
    // A vector, because the generated rows are appended further down. The last five rows written
    // here combine a pixel-only target with stages that can name "Vertex" too, so the flag has to
    // be set explicitly.
    std::vector<StdFragCase> kCases = {
        {"TransformNormal",
         {{"float3", "Normal", "Local", "Normal", 1}, {"float4x4", "WorldMatrix", "", "World", 1}},
         {{"float3", "Normal", "World", "WorldNrm", 1}}},
        {"CompositeFinalRGBColor",
         {{"float3", "Color", "", "DiffuseColor", 1, "(0.0, 0.0, 0.0)"},
          {"float3", "Color", "", "SpecularColor", 1, "(0.0, 0.0, 0.0)"}},
         {{"float3", "Color", "", "OutputColor", 1}},
         "Pixel/Vertex"},
        {"CompositeFinalRGBAColor",
         {{"float3", "Color", "", "FinalColor", 1, "(0.0, 0.0, 0.0)"},
          {"float", "Color", "", "FinalOpacity", 1, "(1.0)"}},
         {{"float4", "Color", "", "OutputColor", 1}},
         "Pixel/Vertex"},
        {"MultiplyScalarSatAddFloat3",
         {{"float3", "Color", "", "V1", 1, "(1.0, 1.0, 1.0)"},
          {"float3", "Color", "", "V2", 1, "(1.0, 1.0, 1.0)"},
          {"float", "Scalar", "", "Scalar", 1, "(0.0)"}},
         {{"float3", "Color", "", "Output", 1}},
         "Pixel",
         true},
        {"MultiplyAddFloat3",
         {{"float3", "Color", "", "V1", 1, "(1.0, 1.0, 1.0)"},
          {"float3", "Color", "", "V2", 1, "(1.0, 1.0, 1.0)"},
          {"float3", "Scalar", "", "V3", 1, "(1.0, 1.0, 1.0)"}},
         {{"float3", "Color", "", "Output", 1}},
         "Vertex/Pixel",
         true},
        {"FloatToFloat3",
         {{"float", "", "", "Input", 1, "(1.0)"}},
         {{"float3", "Color", "", "Output", 1}},
         "Vertex/Pixel",
         true},
        {"FloatToFloat4",
         {{"float", "", "", "Input", 1, "(1.0)"}},
         {{"float4", "Color", "", "Output", 1}},
         "Vertex/Pixel",
         true},
        {"Float4ToFloat",
         {{"float4", "", "", "Input", 1, "(1.0, 1.0, 1.0, 1.0)"}},
         {{"float", "Color", "", "Output", 1}},
         "Vertex/Pixel",
         true},
        {"Float3ToFloat",
         {{"float3", "", "", "Input", 1, "(1.0, 1.0, 1.0)"}},
         {{"float", "Color", "", "Output", 1}},
         "Vertex/Pixel",
         true},
    };
    // The typed families, every member in library order.
    const std::vector<std::string> kNames = [] {
        // Six stems times four types would be 24 names. Scale and Normalize have no plain "Float"
        // member, which leaves 22. strcmp gives 0 on a match, so the inner condition keeps a
        // scalar name when the stem is neither of those two.
        std::vector<std::string> k;
        for (const char* pcStem : {"Add", "Multiply", "Scale", "Saturate", "Lerp", "Normalize"})
            for (const char* pcType : {"Float4", "Float3", "Float2", "Float"})
                if (std::string(pcType) != "Float" ||
                    (std::strcmp(pcStem, "Scale") && std::strcmp(pcStem, "Normalize")))
                    k.push_back(std::string(pcStem) + pcType);
        return k;
    }();
    // "AddFloat3" is of type "float3".
    std::vector<std::string> kTypes;
    // For "AddFloat3", find gives 3, the rest from position 4 is "loat3", and the leading "f"
    // makes "float3". The list is filled completely before pointers into it are taken, because
    // growth could move the strings.
    for (const std::string& kName : kNames)
        kTypes.push_back("f" + kName.substr(kName.find("Float") + 1));
    // Each family has its own input list, chosen by the start of the name.
    for (size_t i = 0; i < kNames.size(); i++)
    {
        const std::string& kName = kNames[i];
        const char* pcType = kTypes[i].c_str();
        // The row borrows the characters of kNames and kTypes. Neither vector changes from here
        // on, so the pointers stay valid until the checks are done. The inputs are left empty for
        // the branches below to fill.
        StdFragCase c{kName.c_str(), {}, {{pcType, "", "", "Output", 1}}, "Pixel/Vertex"};
        // rfind with position 0 tests only the start of the string. Normalize is the family that
        // departs from the common row in its output name and its stage as well as in its inputs.
        if (kName.rfind("Normalize", 0) == 0)
        {
            c.m_kInputs = {{pcType, "", "", "VectorIn", 1}};
            c.m_kOutputs = {{pcType, "", "", "VectorOut", 1}};
            c.m_pcStage = "Vertex/Pixel";
        }
        else if (kName.rfind("Scale", 0) == 0)
            c.m_kInputs = {{pcType, "", "", "V1", 1}, {"float", "", "", "Scale", 1}};
        else if (kName.rfind("Saturate", 0) == 0)
            c.m_kInputs = {{pcType, "", "", "V1", 1}};
        else if (kName.rfind("Lerp", 0) == 0)
            c.m_kInputs = {
                {pcType, "", "", "V1", 1}, {pcType, "", "", "V2", 1}, {"float", "", "", "LerpAmount", 1, "(0.5)"}};
        else
            c.m_kInputs = {{pcType, "", "", "V1", 1}, {pcType, "", "", "V2", 1}};
        // The copy goes into kCases with the same borrowed pointers, which do not refer to the
        // loop's local row.
        kCases.push_back(c);
    }
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const StdFragCase& c : kCases)
        StdFragCheck(spLibrary, c);
    // The library's first fragment is the normal's transform; the families follow the composition
    // fragments in the order of the table.
    EXPECT_EQ(StdFragText(spLibrary->GetNodes().GetAt(0)->GetName()), "TransformNormal");
    // Finds the fragment just before the families. By the order asserted in the last test it is at
    // index 32.
    unsigned int uiAt = 0;
    while (uiAt < spLibrary->GetNodeCount() &&
           StdFragText(spLibrary->GetNodes().GetAt(static_cast<unsigned short>(uiAt))->GetName()) !=
               "CompositeFinalRGBAColor")
        uiAt++;
    // The increment comes before the access, so the first name is compared with the node after the
    // one found: index 33 for AddFloat4, up to 54 for NormalizeFloat2.
    for (const std::string& kName : kNames)
        EXPECT_EQ(StdFragText(spLibrary->GetNodes().GetAt(static_cast<unsigned short>(++uiAt))->GetName()), kName);
}

// The shadow fragments have a check of their own because two of them carry two code blocks, with
// other platform and target strings, which StdFragCheck would reject.
TEST(StandardFragments, ShadowFragmentsCarryTheirResourcesAndCompileEachBlock)
{
    // Resources that several fragments share are named once, and the lists below are put together
    // from them in parameter order.
    const StdFragResource kWorldPos{"float4", "Position", "World", "WorldPos", 1};
    const StdFragResource kType{"int", "LightType", "", "LightType", 1, "(0)"};
    const StdFragResource kMap{"sampler2D", "Texture", "", "ShadowMap", 1};
    // Written without a space after the comma, unlike the other defaults. The comparison is by
    // text, so "(512, 512)" would fail.
    const StdFragResource kSize{"float2", "", "", "ShadowMapSize", 1, "(512,512)"};
    const StdFragResource kDirection{"float3", "LightDirection", "", "LightDirection", 1, "(1.0, 0.0, 0.0)"};
    const StdFragResource kLightPos{"float3", "Position", "Light", "LightPos", 1};
    const StdFragResource kCutoff{"float", "", "", "CosOfCutoff", 1, "(0.0)"};
    const StdFragResource kToLight{"float4x4", "", "", "WorldToLightProjMat", 1};
    // Same variable as kBias but ten times its default: 0.005 for the directional fragments,
    // 0.0005 for the spot and cube ones. Swapping the two would break the comparison of defaults.
    const StdFragResource kBiasDirectional{"float", "", "", "ShadowBias", 1, "(0.005)"};
    const StdFragResource kBias{"float", "", "", "ShadowBias", 1, "(0.0005)"};
    const StdFragResource kVsm{"float2", "", "", "ShadowVSMPowerEpsilon", 1, "(10.0, 0.001)"};
    // The base lists have six inputs for directional maps and nine for spot maps. The plain and
    // the PCF fragment of a kind share one list, and the VSM fragment adds one more input at its
    // end.
    const std::vector<StdFragResource> kDirectional = {kWorldPos, kType, kMap, kSize, kToLight, kBiasDirectional};
    const std::vector<StdFragResource> kSpot = {kWorldPos, kType,   kMap,     kSize, kDirection,
                                                kLightPos, kCutoff, kToLight, kBias};
    // Takes the list by value, so the shared base list is left unchanged. The new resource goes
    // last, which is where the VSM fragments expect it.
    auto With = [](std::vector<StdFragResource> k, const StdFragResource& kMore) {
        k.push_back(kMore);
        return k;
    };
    const struct
    {
        const char* m_pcName;
        std::vector<StdFragResource> m_kInputs;
        bool m_bTwoBlocks;
    } akCases[] = {
        {"ShadowMap", kDirectional, false},
        {"VSMShadowMap", With(kDirectional, kVsm), false},
        {"PCFShadowMap", kDirectional, true},
        {"SpotShadowMap", kSpot, false},
        {"SpotVSMShadowMap", With(kSpot, kVsm), false},
        {"ShadowCubeMap",
         {kWorldPos, kType, {"samplerCUBE", "Texture", "", "ShadowMap", 1}, kSize, kLightPos, kBias},
         false},
        {"SpotPCFShadowMap", kSpot, true},
    };
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    for (const auto& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        NiMaterialFragmentNode* pkNode =
            NiDynamicCast(NiMaterialFragmentNode, spLibrary->GetNode(NiFixedString(c.m_pcName)));
        // Here the assertion stands in the test body itself, so a missing fragment ends the whole
        // test and not just this case, unlike in StdFragCheck.
        ASSERT_NE(pkNode, nullptr);
        EXPECT_EQ(StdFragText(pkNode->GetType()), "Pixel");
        StdFragExpectResources(pkNode, true, c.m_kInputs);
        StdFragExpectResources(pkNode, false, {{"float", "Shadow", "", "ShadowOut", 1}});
        // Fatal because the loop below reads a block for each entry of kBlocks, which has this
        // same number of entries.
        ASSERT_EQ(pkNode->GetCodeBlockCount(), c.m_bTwoBlocks ? 2u : 1u);
        // Expected labels of one code block, with the profiles it is to be compiled for.
        struct Block
        {
            const char* m_pcPlatform;
            const char* m_pcTarget;
            std::vector<const char*> m_kProfiles;
        };
        // The usual single block serves both pixel models. The PCF fragments replace it with one
        // block per model, model 2 first. The second block also lists its platforms in another
        // order, which matters to the text comparison.
        std::vector<Block> kBlocks = {{"D3D10/DX9/Xenon/PS3", "ps_2_0/ps_4_0", {"ps_2_0", "ps_3_0"}}};
        if (c.m_bTwoBlocks)
            kBlocks = {{"DX9", "ps_2_0", {"ps_2_0"}}, {"DX9/D3D10/Xenon/PS3", "ps_3_0/ps_4_0", {"ps_3_0"}}};
        for (unsigned int uiBlock = 0; uiBlock < kBlocks.size(); uiBlock++)
        {
            NiCodeBlock* pkBlock = pkNode->GetCodeBlockAt(uiBlock);
            EXPECT_EQ(StdFragText(pkBlock->GetLanguage()), "hlsl/Cg");
            EXPECT_EQ(StdFragText(pkBlock->GetPlatform()), kBlocks[uiBlock].m_pcPlatform);
            EXPECT_EQ(StdFragText(pkBlock->GetTarget()), kBlocks[uiBlock].m_pcTarget);
            // The block index is passed on so that the program contains the body under test.
            // Either layout gives six programs per fragment: three light types with two profiles
            // on one block, or with one profile on each of two blocks.
            for (const char* pcType : {"(0)", "(1)", "(2)"})
                for (const char* pcProfile : kBlocks[uiBlock].m_kProfiles)
                    EXPECT_TRUE(
                        StdFragCompiles(StdFragProgram(pkNode, true, {{"LightType", pcType}}, uiBlock), pcProfile))
                        << "light type " << pcType;
        }
    }
    // The configurator's choice: a model-3 program of this platform gets the sixteen taps, a
    // model-2 one the four.
    NiMaterialFragmentNode* pkPCF =
        NiDynamicCast(NiMaterialFragmentNode, spLibrary->GetNode(NiFixedString("PCFShadowMap")));
    // Profiles a program can use, in order of preference. The count passed to GetCodeBlock must
    // match the length of the array.
    const NiFixedString akModel3[] = {NiFixedString("ps_3_0"), NiFixedString("ps_2_0")};
    const NiFixedString akModel2[] = {NiFixedString("ps_2_0")};
    // Both blocks would fit this list, since block 0 is for ps_2_0 and block 1 for ps_3_0.
    // Expecting block 1 shows that the order of the profiles decides, not the order of the blocks.
    // "hlsl" and "DX9" are single entries of the slash-separated labels.
    EXPECT_EQ(pkPCF->GetCodeBlock("hlsl", "DX9", akModel3, 2), pkPCF->GetCodeBlockAt(1));
    EXPECT_EQ(pkPCF->GetCodeBlock("hlsl", "DX9", akModel2, 1), pkPCF->GetCodeBlockAt(0));
    // No block meets both conditions: block 0 has ps_2_0 but is for DX9 alone, and block 1 lists
    // D3D10 but has the targets ps_3_0 and ps_4_0. The result is null, not a nearest match.
    EXPECT_EQ(pkPCF->GetCodeBlock("hlsl", "D3D10", akModel2, 1), nullptr);
}

// Looks at the library as a whole, which the tests by name cannot do: an extra fragment or a
// changed order would pass them unnoticed.
TEST(StandardFragments, TheLibraryHoldsItsSixtyEightFragmentsInOrder)
{
    // Adding, removing or moving a fragment means changing this table and also the totals further
    // down.
    const char* const apcOrder[] = {"TransformNormal",
                                    "TransformNBT",
                                    "TransformPosition",
                                    "WorldToTangent",
                                    "TransformSkinnedPosition",
                                    "TransformSkinnedPositionNoIndices",
                                    "ProjectPositionWorldToProj",
                                    "ProjectPositionWorldToViewToProj",
                                    "9thOrderSphericalHarmonicLighting",
                                    "CalculateNormalFromColor",
                                    "CalculateParallaxOffset",
                                    "CalculateBumpOffset",
                                    "OffsetUVFloat2",
                                    "OffsetUVFloat3",
                                    "OffsetUVFloat4",
                                    "TexTransformApply",
                                    "ProjectTextureCoordinates",
                                    "TextureRGBSample",
                                    "TextureRGBASample",
                                    "TextureRGBProjectSample",
                                    "TextureRGBCubeSample",
                                    "CalculateFog",
                                    "WorldReflect",
                                    "CalculateViewVector",
                                    "ClippingPlaneTest",
                                    "Light",
                                    "ApplyFog",
                                    "ApplyAlphaTest",
                                    "ComputeShadingCoefficients",
                                    "SplitColorAndOpacity",
                                    "SplitRGBA",
                                    "CompositeFinalRGBColor",
                                    "CompositeFinalRGBAColor",
                                    "AddFloat4",
                                    "AddFloat3",
                                    "AddFloat2",
                                    "AddFloat",
                                    "MultiplyFloat4",
                                    "MultiplyFloat3",
                                    "MultiplyFloat2",
                                    "MultiplyFloat",
                                    "ScaleFloat4",
                                    "ScaleFloat3",
                                    "ScaleFloat2",
                                    "SaturateFloat4",
                                    "SaturateFloat3",
                                    "SaturateFloat2",
                                    "SaturateFloat",
                                    "LerpFloat4",
                                    "LerpFloat3",
                                    "LerpFloat2",
                                    "LerpFloat",
                                    "NormalizeFloat4",
                                    "NormalizeFloat3",
                                    "NormalizeFloat2",
                                    "MultiplyScalarSatAddFloat3",
                                    "MultiplyAddFloat3",
                                    "FloatToFloat3",
                                    "FloatToFloat4",
                                    "Float4ToFloat",
                                    "Float3ToFloat",
                                    "ShadowMap",
                                    "VSMShadowMap",
                                    "PCFShadowMap",
                                    "SpotShadowMap",
                                    "SpotVSMShadowMap",
                                    "ShadowCubeMap",
                                    "SpotPCFShadowMap"};
    NiMaterialNodeLibraryPtr spLibrary = NiStandardMaterialNodeLibrary::CreateStandardNodeLibrary();
    EXPECT_EQ(spLibrary->GetVersion(), 1u);
    // Fatal because the loop indexes apcOrder by the library's node count.
    ASSERT_EQ(spLibrary->GetNodeCount(), std::size(apcOrder));
    EXPECT_EQ(spLibrary->GetNodes().GetAllocatedSize(), 100u) << "room for every fragment from the start";
    // Tallies by exact label text. A missing key starts at 0 on first use, so an unexpected label
    // shows up as an extra entry in the comparison.
    std::map<std::string, unsigned int> kStages, kTargets;
    for (unsigned int i = 0; i < spLibrary->GetNodeCount(); i++)
    {
        NiMaterialFragmentNode* pkNode =
            NiDynamicCast(NiMaterialFragmentNode,
                          static_cast<NiMaterialNode*>(spLibrary->GetNodes().GetAt(static_cast<unsigned short>(i))));
        ASSERT_NE(pkNode, nullptr);
        EXPECT_EQ(StdFragText(pkNode->GetName()), apcOrder[i]) << "position " << i + 1;
        EXPECT_EQ(spLibrary->GetNode(pkNode->GetName(), 1), nullptr) << apcOrder[i] << " twice";
        kStages[StdFragText(pkNode->GetType())]++;
        // Blocks are counted, not fragments, so a fragment with two blocks adds to two targets.
        for (unsigned int b = 0; b < pkNode->GetCodeBlockCount(); b++)
            kTargets[StdFragText(pkNode->GetCodeBlockAt(b)->GetTarget())]++;
    }
    // The stages add up to 27 + 25 + 16 = 68, one for each fragment.
    EXPECT_EQ(kStages,
              (std::map<std::string, unsigned int>{{"Vertex/Pixel", 27}, {"Pixel/Vertex", 25}, {"Pixel", 16}}));
    // The targets add up to 47 + 19 + 2 + 2 = 70, two more than the fragments, because
    // PCFShadowMap and SpotPCFShadowMap have two blocks each. The 19 are the 14 other fragments of
    // stage "Pixel" plus five pixel-only ones whose stage is "Vertex/Pixel".
    EXPECT_EQ(kTargets,
              (std::map<std::string, unsigned int>{
                  {"vs_1_1/ps_2_0/vs_4_0/ps_4_0", 47}, {"ps_2_0/ps_4_0", 19}, {"ps_2_0", 2}, {"ps_3_0/ps_4_0", 2}}));
    // Two materials taking the same fragment get copies of their own.
    NiMaterialNodePtr spA = spLibrary->GetFragmentNode(NiFixedString("Light"), true);
    // The same request a second time, so that the two results can be compared with each other as
    // well as with the library's own node.
    NiMaterialNodePtr spB = spLibrary->GetFragmentNode(NiFixedString("Light"), true);
    // Fatal because spA is dereferenced below.
    ASSERT_NE(spA, nullptr);
    EXPECT_NE(spA, spB);
    EXPECT_NE(spA, spLibrary->GetNode(NiFixedString("Light")));
    // Different node pointers alone would not rule out shared resources. Renaming the first input
    // of one copy and finding "WorldPos" still in the other copy and in the library shows that the
    // resources were copied too.
    spA->GetInputResource(0)->SetVariable(NiFixedString("Changed"));
    EXPECT_EQ(StdFragText(spB->GetInputResource(0)->GetVariable()), "WorldPos");
    EXPECT_EQ(StdFragText(spLibrary->GetNode(NiFixedString("Light"))->GetInputResource(0)->GetVariable()), "WorldPos");
}
