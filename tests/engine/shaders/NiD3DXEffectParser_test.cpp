// The effect parser over an effect read without a device: what each parameter becomes
// (predefined and object mappings, attributes, globals, arrays, textures) and what each
// technique's annotations and passes give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/shaders/effects/NiD3DXEffectParser.h"
#include "support/ShaderFactoryAside.h"

namespace
{

// The parser reads this text through D3DX as the tests ask for each parameter, so what a
// declaration becomes rests on its type, semantic, annotations and default value. Techniques are
// fetched by position: Glow is 0 and Plain is 1, and a technique added in front of them would
// shift the indices in the last test.
const char* const kParserEffect = R"(
float4x4 g_Wvp : WorldViewProj;
float4x4 g_WvpI : worldviewprojI;
float4x4 g_WvpIT : WorldViewProjIT;
float4x4 g_Odd : NotAMapping;
float4x4 g_Attr : ATTRIBUTE;
float4x4 g_Lower : attribute;
float4 g_Light0 : Diffuse < string Object = "PointLight"; >;
float4 g_Light1 : Diffuse < string Object = "PointLight"; >;
float4 g_Light2 < string Object = "PointLight"; string ObjectProperty = "Position"; string Space = "Model"; >;
float4 g_Fixed : Ambient < string Object = "SpotLight"; int ObjectIndex = 5; string Usage = "Undimmed"; >;
float4x4 g_Spot : Projection < string Object = "SpotLight"; >;
float g_Gloss < float UIMin = 0.5; float UIMax = 8.0; string UIHelp = "shine"; > = 2.0;
int g_Steps < int Max = 9; > = 3;
bool g_On < bool Hidden = true; > = true;
float4 g_Tint < string UIWidget = "Color"; > = {1, 0.5, 0.25, 1};
float3 g_Fog : GLOBAL = {0.1, 0.2, 0.3};
float g_Weights[3] = {1, 2, 3};
float g_TooMany[257];
float g_Ranged[3] < float UIMin[3] = {0, 1, 2}; float Max[3] = {4, 5, 6}; > = {1, 2, 3};
float2 g_Pairs[2] < float2 Min[2] = {-1, -2, -3, -4}; float2 UIMax[3] = {7, 7, 7, 7, 7, 7}; > = {1, 2, 3, 4};
float4x4 g_OneMatrix[1] : ATTRIBUTE;
float g_Standard : StandardsGlobal;
texture g_Base;
texture g_Detail < string NTM = "shader"; >;
texture g_Env < string Object = "EnvironmentMap"; string Type = "cube"; >;
string g_Text = "not fed";

float4 VMain(float4 p : POSITION) : POSITION { return mul(p, g_Wvp); }
float4 PMain() : COLOR { return g_Tint; }

technique Glow < string ShaderName = "GlowShader"; int Implementation = 2; string NBTMethod = "ATI";
                 bool UsesNiRenderState = true; int BonesPerPartition = 30; string Description = "glows"; >
{
    pass P0 { VertexShader = compile vs_2_0 VMain(); PixelShader = compile ps_2_0 PMain(); }
}
technique Plain < string NBTMethod = "MAX"; int NBTSourceUV = 1; >
{
    pass P0 { VertexShader = NULL; PixelShader = NULL; }
}
)";

// Compiles the effect text afresh for each test and hands out parameter descriptions by name. The
// compiler interface belongs to the fixture, from SetUp to TearDown.
class EffectParser : public testing::Test
{
protected:
    void SetUp() override
    {
        ID3DXBuffer* errors = nullptr;
        // An effect compiler needs no Direct3D device, which lets these tests run on the text
        // alone.
        const HRESULT hr = D3DXCreateEffectCompiler(kParserEffect, static_cast<UINT>(std::strlen(kParserEffect)),
                                                    nullptr, nullptr, 0, &m_pkCompiler, &errors);
        // D3DX can fill this buffer with warnings even when it succeeds, so it is copied and
        // released whatever the result, and before the assertion below can leave SetUp.
        if (errors)
        {
            m_kErrors = static_cast<const char*>(errors->GetBufferPointer());
            errors->Release();
        }
        ASSERT_TRUE(SUCCEEDED(hr)) << m_kErrors;
        // The object counters are static and outlive a test. Without this reset, the lights
        // numbered in one test would shift the indices expected in the next.
        NiD3DXEffectParser::ResetCounters();
    }
    void TearDown() override
    {
        // Still null when compilation failed, because TearDown runs after a fatal failure in SetUp
        // too.
        if (m_pkCompiler)
            m_pkCompiler->Release();
    }
    // The description of the parameter of that name, kind 0 when none.
    NiD3DXEffectParser::ParameterDesc& Parameter(const char* name)
    {
        D3DXEFFECT_DESC desc = {};
        m_pkCompiler->GetDesc(&desc);
        // The parser takes a parameter's index, not its name, so the index is found by comparing
        // names. Only the matching parameter is parsed, and the others do not advance the object
        // counters.
        for (unsigned int i = 0; i < desc.Parameters; i++)
        {
            D3DXPARAMETER_DESC info = {};
            m_pkCompiler->GetParameterDesc(m_pkCompiler->GetParameter(nullptr, i), &info);
            if (info.Name && std::strcmp(info.Name, name) == 0)
            {
                // A refused parameter resets the shared description, so the caller cannot read
                // values left from the previous call.
                if (!NiD3DXEffectParser::GetParameter(m_pkCompiler, i, m_kDesc))
                    m_kDesc = NiD3DXEffectParser::ParameterDesc();
                return m_kDesc;
            }
        }
        // A non-fatal failure, since the fatal ASSERT macros cannot be used in a function that
        // returns a value. The caller goes on with an empty description.
        ADD_FAILURE() << "no parameter " << name;
        m_kDesc = NiD3DXEffectParser::ParameterDesc();
        return m_kDesc;
    }
    ID3DXEffectCompiler* m_pkCompiler = nullptr;
    std::string m_kErrors;
    // The one description that Parameter() returns by reference. Each call overwrites it, so a
    // test must finish with one result, or copy it, before asking for the next.
    NiD3DXEffectParser::ParameterDesc m_kDesc;
};

TEST_F(EffectParser, ParametersBecomeMappingsAttributesOrNothing)
{
    ShaderFactoryAside aside;
    struct Row
    {
        const char* name;
        NiD3DXEffectParser::ParameterKind kind;
        unsigned int mapping;
    };
    // The semantic is matched without regard to case: "worldviewprojI" still gives mapping 12. An
    // unknown semantic such as NotAMapping leaves an ordinary matrix. An array of 257 floats, a
    // StandardsGlobal parameter and a string all end as KIND_NONE.
    const Row rows[] = {
        {"g_Wvp", NiD3DXEffectParser::KIND_PREDEFINED, 11},   {"g_WvpI", NiD3DXEffectParser::KIND_PREDEFINED, 12},
        {"g_WvpIT", NiD3DXEffectParser::KIND_PREDEFINED, 24}, {"g_Odd", NiD3DXEffectParser::KIND_MATRIX, 0},
        {"g_Attr", NiD3DXEffectParser::KIND_MATRIX, 0},       {"g_Lower", NiD3DXEffectParser::KIND_MATRIX, 0},
        {"g_Spot", NiD3DXEffectParser::KIND_PREDEFINED, 1},   {"g_Gloss", NiD3DXEffectParser::KIND_FLOAT, 0},
        {"g_Steps", NiD3DXEffectParser::KIND_UNSIGNEDINT, 0}, {"g_On", NiD3DXEffectParser::KIND_BOOL, 0},
        {"g_Tint", NiD3DXEffectParser::KIND_VECTOR, 0},       {"g_Fog", NiD3DXEffectParser::KIND_VECTOR, 0},
        {"g_Weights", NiD3DXEffectParser::KIND_ARRAY, 0},     {"g_TooMany", NiD3DXEffectParser::KIND_NONE, 0},
        {"g_Standard", NiD3DXEffectParser::KIND_NONE, 0},     {"g_Text", NiD3DXEffectParser::KIND_NONE, 0},
    };
    for (const Row& row : rows)
    {
        const NiD3DXEffectParser::ParameterDesc& desc = Parameter(row.name);
        EXPECT_EQ(desc.m_eKind, row.kind) << row.name;
        // Only predefined parameters have their mapping compared; the 0 in the other rows just
        // fills the column.
        if (row.kind == NiD3DXEffectParser::KIND_PREDEFINED)
        {
            EXPECT_EQ(desc.m_uiMapping, row.mapping) << row.name;
        }
    }
    // Each line parses the parameter again. Limits are accepted under both spellings: g_Gloss uses
    // UIMin and UIMax, g_Steps plain Max.
    EXPECT_EQ(Parameter("g_Gloss").m_afMin[0], 0.5f);
    EXPECT_EQ(Parameter("g_Gloss").m_afMax[0], 8.0f);
    EXPECT_EQ(Parameter("g_Gloss").m_afValue[0], 2.0f);
    EXPECT_EQ(Parameter("g_Gloss").m_kDescription, "shine");
    EXPECT_EQ(Parameter("g_Steps").m_uiMax, 9u);
    EXPECT_TRUE(Parameter("g_On").m_bHidden);
    EXPECT_TRUE(Parameter("g_On").m_bBool);
    EXPECT_TRUE(Parameter("g_Tint").m_bColor);
    EXPECT_EQ(Parameter("g_Tint").m_afValue[2], 0.25f);
    EXPECT_TRUE(Parameter("g_Fog").m_bGlobal);
    EXPECT_EQ(Parameter("g_Weights").m_uiElements, 3u);
    EXPECT_EQ(Parameter("g_Weights").m_afValue[2], 3.0f);
}

// Values and limits are flat lists of floats: g_Pairs, two elements of float2, takes four slots. A
// limit annotation counts only if its element count matches the parameter's, so the three-element
// UIMax is dropped and the maximum stays at zero while the matching Min is kept.
TEST_F(EffectParser, ArrayLimitsComeOnlyFromAnnotationsOfTheArraysShape)
{
    struct Row
    {
        const char* name;
        std::vector<float> value, min, max;
    };
    const Row rows[] = {
        {"g_Ranged", {1, 2, 3}, {0, 1, 2}, {4, 5, 6}},
        // The maximum has three elements, not two: it is left out.
        {"g_Pairs", {1, 2, 3, 4}, {-1, -2, -3, -4}, {0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        const NiD3DXEffectParser::ParameterDesc& desc = Parameter(row.name);
        ASSERT_EQ(desc.m_eKind, NiD3DXEffectParser::KIND_ARRAY);
        // The value list sets the number of slots checked, so the min and max lists of a row must
        // be at least as long.
        for (size_t i = 0; i < row.value.size(); i++)
        {
            EXPECT_EQ(desc.m_afValue[i], row.value[i]) << i;
            EXPECT_EQ(desc.m_afMin[i], row.min[i]) << i;
            EXPECT_EQ(desc.m_afMax[i], row.max[i]) << i;
        }
    }
}

// D3DX reports one element for an array declared [1] and none for a plain parameter. That
// difference turns g_OneMatrix into a KIND_FLOAT while g_Attr, with the same type and semantic,
// stays a matrix.
TEST_F(EffectParser, AMatrixArrayOfOneElementCountsAsAScalar)
{
    const NiD3DXEffectParser::ParameterDesc& desc = Parameter("g_OneMatrix");
    EXPECT_EQ(desc.m_eKind, NiD3DXEffectParser::KIND_FLOAT);
    EXPECT_EQ(Parameter("g_Attr").m_eKind, NiD3DXEffectParser::KIND_MATRIX);
}

TEST_F(EffectParser, ObjectsAreNumberedPerTypeAndCheckedAgainstTheirProperty)
{
    ShaderFactoryAside aside;
    // Taken by value, unlike the references below, so that it survives the later Parameter()
    // calls.
    const NiD3DXEffectParser::ParameterDesc light0 = Parameter("g_Light0");
    EXPECT_EQ(light0.m_eKind, NiD3DXEffectParser::KIND_OBJECT);
    EXPECT_EQ(light0.m_uiMapping, 6u);
    EXPECT_EQ(light0.m_uiObjectType, 2u);
    EXPECT_EQ(light0.m_uiObjectIndex, 0u);
    // Indices follow the order of parsing, not of declaration: this is the second point light
    // parsed, so it gets 1, and g_Light2 after it gets 2. Parsing the same light twice would use
    // up another index.
    EXPECT_EQ(Parameter("g_Light1").m_uiObjectIndex, 1u);
    const NiD3DXEffectParser::ParameterDesc& model = Parameter("g_Light2");
    EXPECT_EQ(model.m_uiObjectIndex, 2u);
    // g_Light2 has no semantic; its property comes from the ObjectProperty annotation, and Space
    // selects the model-space mapping.
    EXPECT_EQ(model.m_uiMapping, 9u) << "model-space position";
    const NiD3DXEffectParser::ParameterDesc& fixed = Parameter("g_Fixed");
    EXPECT_EQ(fixed.m_uiObjectType, 4u);
    // An explicit ObjectIndex is used as it stands in place of the running number.
    EXPECT_EQ(fixed.m_uiObjectIndex, 5u);
    EXPECT_EQ(fixed.m_uiMapping, 2u) << "undimmed ambient";
    // A second effect file numbers from 0 again.
    NiD3DXEffectParser::ResetCounters();
    // g_Light1 is now the first point light parsed since the reset, so it gets 0 where it had 1
    // before.
    EXPECT_EQ(Parameter("g_Light1").m_uiObjectIndex, 0u);
}

TEST_F(EffectParser, TexturesTakeShaderMapsOrObjects)
{
    const NiD3DXEffectParser::ParameterDesc& base = Parameter("g_Base");
    EXPECT_EQ(base.m_eKind, NiD3DXEffectParser::KIND_TEXTURE);
    // A texture without annotations is treated as a shader map and takes the first index.
    // g_Detail, which names "shader" through NTM, draws the next number from the same sequence.
    EXPECT_EQ(base.m_kTextureMap, "shader");
    EXPECT_EQ(base.m_iTextureMapIndex, 0);
    EXPECT_EQ(Parameter("g_Detail").m_iTextureMapIndex, 1);
    const NiD3DXEffectParser::ParameterDesc& env = Parameter("g_Env");
    EXPECT_EQ(env.m_uiObjectType, 8u);
    EXPECT_EQ(env.m_uiTextureType, 3u);
    // A texture bound to an object gets an object type and a texture type instead of a map name.
    EXPECT_TRUE(env.m_kTextureMap.empty());
}

TEST_F(EffectParser, TechniquesReadTheirAnnotationsAndShaderVersions)
{
    ShaderFactoryAside aside;
    NiD3DXEffectParser::TechniqueDesc glow;
    ASSERT_TRUE(NiD3DXEffectParser::GetTechnique(m_pkCompiler, 0, glow));
    EXPECT_EQ(glow.m_kShaderName, "GlowShader");
    EXPECT_EQ(glow.m_kTechniqueName, "Glow");
    EXPECT_EQ(glow.m_kDescription, "glows");
    EXPECT_EQ(glow.m_uiImplementation, 2u);
    EXPECT_EQ(glow.m_uiNBTMethod, 0x3000u);
    EXPECT_EQ(glow.m_uiBonesPerPartition, 30u);
    EXPECT_TRUE(glow.m_bUsesNiRenderState);
    // The Direct3D version token: 0xFFFE marks a vertex shader and 0xFFFF a pixel shader, and the
    // low word 0x0200 is version 2.0. A pass with a NULL shader gives 0, as Plain shows below.
    EXPECT_EQ(glow.m_uiVSVersion, 0xFFFE0200u);
    EXPECT_EQ(glow.m_uiPSVersion, 0xFFFF0200u);
    // 0xFFFF stands for an absent NBTSourceUV annotation, since 0 is a usable texture coordinate
    // set.
    EXPECT_EQ(glow.m_usNBTSourceUV, 0xFFFF);
    NiD3DXEffectParser::TechniqueDesc plain;
    ASSERT_TRUE(NiD3DXEffectParser::GetTechnique(m_pkCompiler, 1, plain));
    EXPECT_EQ(plain.m_kShaderName, "Plain") << "the technique's own name";
    EXPECT_EQ(plain.m_uiNBTMethod, 0x1000u) << "the deprecated name still works";
    EXPECT_EQ(plain.m_usNBTSourceUV, 1u);
    EXPECT_EQ(plain.m_uiVSVersion, 0u);
    NiD3DXEffectParser::TechniqueDesc none;
    // The effect holds two techniques, so index 2 is the first one past the end.
    EXPECT_FALSE(NiD3DXEffectParser::GetTechnique(m_pkCompiler, 2, none));
}

} // namespace
