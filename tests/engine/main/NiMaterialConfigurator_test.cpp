// The material configurator: type checks of bindings, the node order, value names, call-outs,
// wrapping and the whole program text, compared with golden texts in tests/data/shaders (set
// KESTRAVA_WRITE_GOLDEN=1 to write them anew).
#include "engine/main/NiMaterialConfigurator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Smallest concrete program: it fixes the type to vertex and gives the cache below a non-null
// object to return.
class TextProgram : public NiGPUProgram
{
public:
    TextProgram() : NiGPUProgram(PROGRAM_VERTEX) {}
};

// Accepts "vs_3_0" and lower; keeps the last text it was asked to compile.
class TextCache : public NiGPUProgramCache
{
public:
    TextCache() : NiGPUProgramCache(1, false, false)
    {
        // The default targets of Fragment, vs_1_1 and vs_2_0, are both among these profiles, so
        // fragments made without a target have usable code. A ps_2_0 target matches none of the
        // four.
        SetShaderProfile(NiFixedString("vs_3_0"));
        for (const char* pcProfile : {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"})
            AddValidProfile(NiFixedString(pcProfile));
    }
    const char* GetLanguage() const override { return "hlsl"; }
    const char* GetPlatform() const override { return "DX9"; }
    // Reading and writing report success without touching the reader or writer, so no program file
    // is involved in these tests.
    bool WriteProgram(FileWriter&, NiGPUProgram*) override { return true; }
    bool ReadProgram(FileReader&, const NiFixedString&, NiGPUProgramPtr&, bool) override { return true; }
    // Records its input and compiles nothing. The member smart pointer keeps the new program alive
    // after the raw pointer is returned, until the next call replaces it. As this is the one place
    // that sets m_kText, a text that is still empty after BuildProgram shows that the build
    // stopped before it asked for a compile.
    NiGPUProgram* CompileProgram(const NiFixedString& kName, const char* pcText, ResourceList&) override
    {
        m_kName = kName.GetString();
        m_kText = pcText;
        m_spProgram = new TextProgram;
        return m_spProgram;
    }
    std::string m_kName;
    std::string m_kText;
    NiGPUProgramPtr m_spProgram;
};

const NiFixedString F(const char* pcText)
{
    return NiFixedString(pcText);
}

// Builds a vertex fragment with one code block. The language and platform strings are
// slash-separated lists that include the cache's own "hlsl" and "DX9", which leaves the target as
// the part a test varies. pcCode is just the function body: the parameters come from the resources
// added later with In and Out, and their variable names must match those used in the body. The
// node is returned as a raw pointer, so callers store it in a smart pointer at once.
NiMaterialFragmentNode* Fragment(const char* pcName, const char* pcCode, const char* pcTarget = "vs_1_1/vs_2_0")
{
    NiMaterialFragmentNode* pkNode = new NiMaterialFragmentNode;
    pkNode->SetName(F(pcName));
    pkNode->SetType(F("Vertex"));
    pkNode->SetDescription(("Test fragment " + std::string(pcName) + ".").c_str());
    NiCodeBlock* pkBlock = new NiCodeBlock;
    pkBlock->SetLanguage(F("hlsl/Cg"));
    pkBlock->SetPlatform(F("D3D10/DX9/Xenon/PS3"));
    pkBlock->SetTarget(F(pcTarget));
    pkBlock->SetText(pcCode);
    pkNode->AddCodeBlock(pkBlock);
    return pkNode;
}

// Takes the variable before the semantic so that the semantic can be left out, then passes them on
// in the order the node expects. The returned resource lets a caller bind it directly or change
// its count.
NiMaterialResource* In(NiMaterialNode* pkNode, const char* pcType, const char* pcVariable, const char* pcSemantic = "")
{
    return pkNode->AddInputResource(F(pcType), F(pcSemantic), F(""), F(pcVariable));
}

NiMaterialResource* Out(NiMaterialNode* pkNode, const char* pcType, const char* pcVariable, const char* pcSemantic = "")
{
    return pkNode->AddOutputResource(F(pcType), F(pcSemantic), F(""), F(pcVariable));
}

// In write mode the file is written first and then read back like any other, so such a run checks
// the round trip and not the text. Both streams are binary, which keeps line ends from being
// translated and makes the comparison exact to the byte. The ASSERT leaves this helper alone; the
// calling test goes on.
void ExpectGolden(const std::string& kText, const char* pcFile)
{
    const std::filesystem::path kPath = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/shaders" / pcFile;
    if (std::getenv("KESTRAVA_WRITE_GOLDEN"))
    {
        std::ofstream kOut(kPath, std::ios::binary | std::ios::trunc);
        kOut << kText;
    }
    std::ifstream kIn(kPath, std::ios::binary);
    ASSERT_TRUE(kIn.good()) << kPath;
    std::stringstream kGolden;
    kGolden << kIn.rdbuf();
    EXPECT_EQ(kText, kGolden.str()) << pcFile;
}

class MaterialConfigurator : public testing::Test
{
protected:
    NiPointer<TextCache> m_spCache = new TextCache;
    // Initialized from m_spCache, so it has to stay declared after it. Each test gets a new
    // fixture and thus starts with an empty graph and an empty recorded text.
    NiMaterialConfiguratorPtr m_spConfig = new NiMaterialConfigurator(m_spCache);
    NiGPUProgramCache::ResourceList m_kUniforms{0, 4};
};
} // namespace

TEST_F(MaterialConfigurator, TypesBindOnlyToTheSameTypeOrANarrowerFloat)
{
    // A float vector may lose components but not gain them: float4 to float2 would drop two, while
    // float3 to float4 would have to invent one. Matrices, samplers and int need the same name on
    // both sides, and two empty names count as equal.
    const struct
    {
        const char* pcSource;
        const char* pcDestination;
        bool bBinds;
    } akCases[] = {
        {"float4", "float4", true},      {"float4", "float3", true},          {"float4", "float", true},
        {"float3", "float2", true},      {"float2", "float", true},           {"float3", "float4", false},
        {"float", "float2", false},      {"float4", "float4x4", false},       {"float4x4", "float4x4", true},
        {"float4x3", "float4x4", false}, {"sampler2D", "samplerCUBE", false}, {"", "", true},
        {"int", "float", false},
    };
    for (const auto& k : akCases)
        EXPECT_EQ(m_spConfig->CanBindTypes(F(k.pcSource), F(k.pcDestination)), k.bBinds)
            << k.pcSource << " -> " << k.pcDestination;

    NiMaterialNodePtr spA = Fragment("A", "");
    NiMaterialNodePtr spB = Fragment("B", "");
    NiMaterialResource* pkOut = Out(spA, "float3", "Value");
    NiMaterialResource* pkIn = In(spB, "float4", "Value");
    m_spConfig->AddNode(spA);
    // A node the configurator does not hold, a missing variable, a null resource, a wider type.
    EXPECT_FALSE(m_spConfig->AddBinding(pkOut, pkIn));
    m_spConfig->AddNode(spB);
    EXPECT_FALSE(m_spConfig->AddBinding(F("Missing"), spA, F("Value"), spB));
    EXPECT_FALSE(m_spConfig->AddBinding(nullptr, pkIn));
    // The same pair as in the first attempt, but now both nodes are held, so the step from float3
    // to float4 is what gets it refused.
    EXPECT_FALSE(m_spConfig->AddBinding(pkOut, pkIn));
    EXPECT_FALSE(m_spConfig->AddBinding(static_cast<NiMaterialResourceBinding*>(nullptr)));
    EXPECT_EQ(m_spConfig->GetBindingCount(), 0u);
    // Without bindings nothing is built and the caller's list stays as it was.
    m_kUniforms.Add(new NiMaterialResource);
    EXPECT_EQ(m_spConfig->BuildProgram(F("Empty"), m_kUniforms), nullptr);
    EXPECT_EQ(m_kUniforms.GetSize(), 1u);
    EXPECT_TRUE(m_spCache->m_kText.empty());
}

// The vertex program of one transform: a stream position and a uniform world matrix into the
// projected position.
TEST_F(MaterialConfigurator, TheTransformProgramText)
{
    NiMaterialNodePtr spVertexIn = new NiMaterialResourceProducerNode(F("VertexIn"), F("Vertex"));
    NiMaterialResource* pkPosition = Out(spVertexIn, "float3", "Position", "Position");
    NiMaterialNodePtr spUniforms = new NiMaterialResourceProducerNode(F("Uniforms"), F("Uniform"));
    NiMaterialResource* pkWorld = Out(spUniforms, "float4x4", "World", "WorldMatrix");
    NiMaterialNodePtr spTransform = Fragment("TransformPosition", "    WorldPos = mul(float4(Position, 1.0), World);");
    In(spTransform, "float3", "Position");
    In(spTransform, "float4x4", "World");
    Out(spTransform, "float4", "WorldPos");
    NiMaterialNodePtr spVertexOut = new NiMaterialResourceConsumerNode(F("VertexOut"), F("Vertex"));
    NiMaterialResource* pkProjected = In(spVertexOut, "float4", "PosProjected", "Position");
    for (NiMaterialNode* pkNode :
         {static_cast<NiMaterialNode*>(spVertexIn), static_cast<NiMaterialNode*>(spUniforms),
          static_cast<NiMaterialNode*>(spTransform), static_cast<NiMaterialNode*>(spVertexOut)})
        m_spConfig->AddNode(pkNode);
    // An end of a binding can be given as a resource pointer or as a variable name with its node.
    // The nodes are added first because a resource whose node is not held cannot be bound this
    // way.
    EXPECT_TRUE(m_spConfig->AddBinding(pkPosition, F("Position"), spTransform));
    EXPECT_TRUE(m_spConfig->AddBinding(pkWorld, F("World"), spTransform));
    EXPECT_TRUE(m_spConfig->AddBinding(F("WorldPos"), spTransform, pkProjected));
    m_spConfig->SetDescription("TRANSFORM = 0\nNORMAL = 1");

    // m_spProgram is passed by reference and compared after BuildProgram has returned, so the
    // order in which the two arguments are evaluated does not matter.
    ASSERT_EQ(m_spConfig->BuildProgram(F("00000001-00000000-00000000-00000000"), m_kUniforms), m_spCache->m_spProgram);
    EXPECT_EQ(m_spCache->m_kName, "00000001-00000000-00000000-00000000");
    // The uniform comes back as the very resource that was bound. The stream position is not
    // listed, since it reaches the program through the In structure.
    ASSERT_EQ(m_kUniforms.GetSize(), 1u);
    EXPECT_EQ(m_kUniforms.GetAt(0), pkWorld);
    // Stream inputs are written with the In prefix and uniforms by their bare name. WorldPos feeds
    // an output of the same type, so the call writes straight into Out.PosProjected and the
    // separate assignment checked for next must be absent.
    EXPECT_NE(m_spCache->m_kText.find("    TransformPosition(In.Position, World, Out.PosProjected);\n"),
              std::string::npos);
    EXPECT_EQ(m_spCache->m_kText.find("    Out.PosProjected ="), std::string::npos);
    ExpectGolden(m_spCache->m_kText, "TransformPosition.hlsl");
}

// Consumer C, fragments F2 and F1, producer P, added in that order and chained P -> F1 -> F2
// -> C: four passes place P, F1, F2, C.
TEST_F(MaterialConfigurator, NodesArePlacedPassByPass)
{
    NiMaterialNodePtr spC = new NiMaterialResourceConsumerNode(F("C"), F("Vertex"));
    NiMaterialNodePtr spF2 = Fragment("F2", "    Result = Value * 2.0;");
    NiMaterialNodePtr spF1 = Fragment("F1", "    Result = Value + 1.0;");
    NiMaterialNodePtr spP = new NiMaterialResourceProducerNode(F("P"), F("Vertex"));
    In(spC, "float4", "Color", "Color");
    In(spF2, "float4", "Value");
    Out(spF2, "float4", "Result");
    In(spF1, "float4", "Value");
    Out(spF1, "float4", "Result");
    Out(spP, "float4", "Diffuse", "Color");
    // Added in the reverse of their dependencies, so each pass finds one node whose sources are
    // placed: P in the first, F1 in the second, F2 in the third and C in the last. One pass over
    // the list would not be enough.
    for (NiMaterialNode* pkNode : {static_cast<NiMaterialNode*>(spC), static_cast<NiMaterialNode*>(spF2),
                                   static_cast<NiMaterialNode*>(spF1), static_cast<NiMaterialNode*>(spP)})
        m_spConfig->AddNode(pkNode);
    EXPECT_TRUE(m_spConfig->AddBinding(F("Diffuse"), spP, F("Value"), spF1));
    EXPECT_TRUE(m_spConfig->AddBinding(F("Result"), spF1, F("Value"), spF2));
    EXPECT_TRUE(m_spConfig->AddBinding(F("Result"), spF2, F("Color"), spC));
    ASSERT_NE(m_spConfig->BuildProgram(F("Chain"), m_kUniforms), nullptr);
    const std::string& kText = m_spCache->m_kText;
    EXPECT_LT(kText.find("void F1("), kText.find("void F2("));
    // F1 feeds another fragment, so its result needs a local, named after the variable and the
    // call number. Producers take no number: P is placed first, yet F1 is call 0. F2 feeds the
    // consumer and writes to Out.Color without a local.
    EXPECT_NE(kText.find("\t// Function call #0\n    float4 Result_CallOut0;\n    F1(In.Diffuse, Result_CallOut0);"),
              std::string::npos);
    EXPECT_NE(kText.find("\t// Function call #1\n    F2(Result_CallOut0, Out.Color);"), std::string::npos);
    ExpectGolden(kText, "NodeOrder.hlsl");
}

// Three producers that are always ready: A, then C (B moved into A's place and waits), then B;
// their members come in that order.
TEST_F(MaterialConfigurator, ARemovalHoldsTheNextNodeToTheNextPass)
{
    NiMaterialNodePtr aspProducers[3];
    const char* apcNames[] = {"A", "B", "C"};
    for (unsigned int i = 0; i < 3; i++)
    {
        aspProducers[i] = new NiMaterialResourceProducerNode(F(apcNames[i]), F("Vertex"));
        // All three share one semantic, so the index each one gets in the text shows the order in
        // which the nodes were placed.
        Out(aspProducers[i], "float2", (std::string("UV") + apcNames[i]).c_str(), "TexCoord");
        m_spConfig->AddNode(aspProducers[i]);
    }
    NiMaterialNodePtr spOut = new NiMaterialResourceConsumerNode(F("Out"), F("Vertex"));
    In(spOut, "float2", "UV", "TexCoord");
    m_spConfig->AddNode(spOut);
    // UVA alone is bound. UVB and UVC still become members of the input structure, which is what
    // makes their order visible.
    EXPECT_TRUE(m_spConfig->AddBinding(aspProducers[0]->GetOutputResource(0), spOut->GetInputResource(0)));
    ASSERT_NE(m_spConfig->BuildProgram(F("Order"), m_kUniforms), nullptr);
    const std::string& kText = m_spCache->m_kText;
    // Indices follow placement and not the order of adding: A gets 0, C gets 1 and B gets 2. A
    // change to the placing loop would therefore change the semantics of the inputs.
    EXPECT_NE(kText.find("    float2 UVA : TEXCOORD0;\n    float2 UVC : TEXCOORD1;\n    float2 UVB : TEXCOORD2;\n"),
              std::string::npos)
        << kText;
    // With no fragment between input and output there is no call to write the value, so a plain
    // assignment appears.
    EXPECT_NE(kText.find("    Out.UV = In.UVA;\n"), std::string::npos);
}

// Call-outs, wrapping at column 79, constants, array uniforms, one function for two clones
// and a static value assigned to an output.
TEST_F(MaterialConfigurator, CallsWrapNameTheirOwnOutputsAndShareFunctions)
{
    NiMaterialNodePtr spStatic = new NiMaterialResourceProducerNode(F("Constants"), F("Static"));
    // The constant's name is its parenthesized value. The text puts the type in front, giving
    // float(0.5) as a call argument.
    NiMaterialResource* pkHalf = spStatic->AddOutputConstant(F("float"), F("(0.5)"));
    NiMaterialResource* pkOne = spStatic->AddOutputConstant(F("float"), F("(1.0)"));
    NiMaterialNodePtr spUniforms = new NiMaterialResourceProducerNode(F("Uniforms"), F("Uniform"));
    NiMaterialResource* pkBones = spUniforms->AddOutputResource(F("float4x3"), F("BoneMatrix"), F(""), F("Bones"), 30);
    NiMaterialNodePtr spStream = new NiMaterialResourceProducerNode(F("VertexIn"), F("Vertex"));
    // The 40-character name is there to force a wrap. Indent, "Scale(In." and the name take 53
    // columns, and ", float(0.5), " brings that to 67. A 15-character argument such as
    // Scaled_CallOut1 would end at 82, past 79, so it goes to the next line.
    NiMaterialResource* pkLongInput = Out(spStream, "float4", "AVeryLongStreamValueNameThatFillsTheLine", "TexCoord");
    NiMaterialResource* pkPosition = Out(spStream, "float4", "Position", "Position");

    NiMaterialFragmentNodePtr spLibrary = Fragment("Scale", "    Scaled = Value * Amount;");
    In(spLibrary, "float4", "Value");
    In(spLibrary, "float", "Amount");
    Out(spLibrary, "float4", "Scaled");
    // Bound to nothing, yet the function has it as an out parameter, so each call still has to
    // pass a variable for it.
    Out(spLibrary, "float4", "Unused");
    // The library fragment itself is not added to the graph; its two clones are. They share name
    // and code but are separate nodes with their own bindings.
    NiMaterialNodePtr spFirst = spLibrary->Clone();
    NiMaterialNodePtr spSecond = spLibrary->Clone();
    NiMaterialNodePtr spSkin = Fragment("Skin", "    Skinned = Value;");
    In(spSkin, "float4", "Value");
    // The count is set on the input as well as on the uniform, because the function's parameter
    // has to be declared as an array of 30 too.
    In(spSkin, "float4x3", "Bones")->SetCount(30);
    Out(spSkin, "float4", "Skinned");
    NiMaterialNodePtr spOut = new NiMaterialResourceConsumerNode(F("VertexOut"), F("Vertex"));
    NiMaterialResource* pkResult = In(spOut, "float4", "Result", "Position");
    NiMaterialResource* pkFog = In(spOut, "float", "Fog", "Fog");
    for (NiMaterialNode* pkNode : {static_cast<NiMaterialNode*>(spStatic), static_cast<NiMaterialNode*>(spUniforms),
                                   static_cast<NiMaterialNode*>(spStream), static_cast<NiMaterialNode*>(spFirst),
                                   static_cast<NiMaterialNode*>(spSecond), static_cast<NiMaterialNode*>(spSkin),
                                   static_cast<NiMaterialNode*>(spOut)})
        m_spConfig->AddNode(pkNode);
    EXPECT_TRUE(m_spConfig->AddBinding(pkLongInput, F("Value"), spFirst));
    EXPECT_TRUE(m_spConfig->AddBinding(pkHalf, F("Amount"), spFirst));
    EXPECT_TRUE(m_spConfig->AddBinding(F("Scaled"), spFirst, F("Value"), spSecond));
    EXPECT_TRUE(m_spConfig->AddBinding(pkOne, F("Amount"), spSecond));
    EXPECT_TRUE(m_spConfig->AddBinding(pkPosition, F("Value"), spSkin));
    EXPECT_TRUE(m_spConfig->AddBinding(pkBones, F("Bones"), spSkin));
    EXPECT_TRUE(m_spConfig->AddBinding(F("Scaled"), spSecond, pkResult));
    // pkOne already feeds the second Scale; one output may serve several inputs.
    EXPECT_TRUE(m_spConfig->AddBinding(pkOne, pkFog));
    m_spConfig->SetDescription("Wrapping and call-outs");
    ASSERT_NE(m_spConfig->BuildProgram(F("Calls"), m_kUniforms), nullptr);
    const std::string& kText = m_spCache->m_kText;
    // The uniform's declaration ends in a semicolon, the parameter in a comma, so the two searches
    // cannot match the same place.
    EXPECT_NE(kText.find("float4x3 Bones[30];\n"), std::string::npos);
    EXPECT_NE(kText.find("    float4x3 Bones[30],\n"), std::string::npos); // the parameter
    EXPECT_NE(kText.find("Scale(In.AVeryLongStreamValueNameThatFillsTheLine, float(0.5), "), std::string::npos);
    EXPECT_NE(kText.find(", \n        "), std::string::npos);
    EXPECT_NE(kText.find("    Out.Fog = float(1.0);\n"), std::string::npos);
    // The first and the last match being the same means that the function is defined once for both
    // clones.
    EXPECT_EQ(kText.find("void Scale("), kText.rfind("void Scale("));
    // The calls are Skin 0, first Scale 1, second Scale 2. Pass one places the constants and the
    // stream but holds back Uniforms, which moved into a freed place. Pass two places Uniforms and
    // then Skin, while the first Scale is held back in turn. It follows in pass three and the
    // second Scale in pass four. The number in the name keeps the two unused locals apart.
    EXPECT_NE(kText.find("    float4 Unused_CallOut2;\n"), std::string::npos);
    EXPECT_NE(kText.find("    float4 Unused_CallOut1;\n"), std::string::npos);
    ExpectGolden(kText, "CallsAndWrapping.hlsl");
}

TEST_F(MaterialConfigurator, AGraphThatCannotBeWrittenGivesNoProgram)
{
    // A cycle.
    NiMaterialNodePtr spA = Fragment("CycleA", "");
    NiMaterialNodePtr spB = Fragment("CycleB", "");
    In(spA, "float4", "Value");
    Out(spA, "float4", "Result");
    In(spB, "float4", "Value");
    Out(spB, "float4", "Result");
    m_spConfig->AddNode(spA);
    m_spConfig->AddNode(spB);
    // Each binding is valid by itself and is accepted. The cycle shows only in BuildProgram, where
    // neither node can be placed before the other.
    EXPECT_TRUE(m_spConfig->AddBinding(F("Result"), spA, F("Value"), spB));
    EXPECT_TRUE(m_spConfig->AddBinding(F("Result"), spB, F("Value"), spA));
    EXPECT_EQ(m_spConfig->BuildProgram(F("Cycle"), m_kUniforms), nullptr);
    EXPECT_TRUE(m_spCache->m_kText.empty());

    // A source node that was never added.
    m_spConfig->Reset();
    EXPECT_EQ(m_spConfig->GetNodeCount(), 0u);
    EXPECT_EQ(m_spConfig->GetBindingCount(), 0u);
    NiMaterialNodePtr spStranger = new NiMaterialResourceProducerNode(F("Stranger"), F("Vertex"));
    NiMaterialResource* pkStranger = Out(spStranger, "float4", "Value");
    m_spConfig->AddNode(spB);
    // A ready-made binding names its nodes itself and is accepted although spStranger is not held,
    // unlike a pair of bare resources. The build is where it fails, as the source of spB's input
    // can never be placed.
    EXPECT_TRUE(
        m_spConfig->AddBinding(new NiMaterialResourceBinding(pkStranger, spStranger, spB->GetInputResource(0), spB)));
    EXPECT_EQ(m_spConfig->BuildProgram(F("Stranger"), m_kUniforms), nullptr);

    // A fragment with no code for the cache's profiles.
    m_spConfig->Reset();
    // The code block's one target, ps_2_0, is not among the cache's profiles, so the fragment has
    // no text to offer even though its input is bound.
    NiMaterialNodePtr spPixelOnly = Fragment("PixelOnly", "", "ps_2_0");
    In(spPixelOnly, "float4", "Value");
    NiMaterialNodePtr spUniforms = new NiMaterialResourceProducerNode(F("Uniforms"), F("Uniform"));
    NiMaterialResource* pkColor = Out(spUniforms, "float4", "Color");
    m_spConfig->AddNode(spUniforms);
    m_spConfig->AddNode(spPixelOnly);
    EXPECT_TRUE(m_spConfig->AddBinding(pkColor, F("Value"), spPixelOnly));
    EXPECT_EQ(m_spConfig->BuildProgram(F("NoCode"), m_kUniforms), nullptr);
    // Checked after all three builds: the failed ones have added nothing to the caller's list, not
    // even Color, which a placed node offers as a uniform.
    EXPECT_EQ(m_kUniforms.GetSize(), 0u);
    EXPECT_TRUE(m_spCache->m_kText.empty());
}
