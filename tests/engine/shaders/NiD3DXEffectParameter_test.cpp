// Effect parameters on an effect made on the recording device: what each declares (attributes,
// globals, ranges), and the value it sets for an object: attributes from extra data, texture
// transforms by pass kind, bone palettes, predefined constants, missing objects and textures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/dx9/DX9TestRenderer.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/shaders/effects/NiD3DXEffectParameter.h"
#include "support/TempDir.h"

namespace
{

// Both shader functions between them read all ten parameters, so the compiled code refers to each
// one. g_Gloss and g_GLOSS differ only in case, and g_Gloss has to stay first: the attribute made
// for it is the reason the later name adds none. g_Bones has room for 20 four-row matrices, while
// its semantic asks for three-row bones.
const char* const kParameterEffect = R"(
float4 g_Scroll : ATTRIBUTE = {9, 8, 7, 6};
float3 g_Tint : ATTRIBUTE = {0, 0, 0};
float g_Gloss : ATTRIBUTE < float Min = 2.0; float Max = 2.0; > = 2.0;
float g_Shine : ATTRIBUTE < float Min = 1.0; float Max = 4.0; > = 2.0;
float g_GLOSS : ATTRIBUTE = 3.0;
float3x3 g_Turn : GLOBAL;
float4x4 g_BaseTransform : TexTransformBase;
float4x4 g_Bones[20] : BoneMatrix3;
float4 g_Sin : TaylorSin;
float4 g_Light : Diffuse < string Object = "PointLight"; >;

float4 VMain(float4 p : POSITION) : POSITION { return p * g_Scroll + g_Tint.x + g_Gloss + g_Shine + g_GLOSS; }
float4 PMain() : COLOR { return g_Sin + g_Light + g_Turn[0].x + g_BaseTransform[0] + g_Bones[1][0]; }
technique T { pass P0 { VertexShader = compile vs_2_0 VMain(); PixelShader = compile ps_2_0 PMain(); } }
)";

// SetUp compiles the effect, parses its parameters and lets each add its attribute to a shared
// list. A test then calls Set, which writes a value into the effect, and reads it back from the
// effect itself with Vector or GetMatrix, so the checks see what the shaders would get and not
// what the parameter object remembers.
class EffectParameters : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_NE(Make(), nullptr);
        // D3DX fills this buffer when the compiler has messages. The text is copied before
        // Release, because the characters belong to the buffer.
        ID3DXBuffer* errors = nullptr;
        const HRESULT hr =
            D3DXCreateEffect(Device(), kParameterEffect, static_cast<UINT>(std::strlen(kParameterEffect)), nullptr,
                             nullptr, 0, nullptr, &m_pkEffect, &errors);
        std::string text;
        if (errors)
        {
            text = static_cast<const char*>(errors->GetBufferPointer());
            errors->Release();
        }
        // A failed assertion here ends SetUp at once. GoogleTest then skips the test body but
        // still runs TearDown, so TearDown has to cope with a null effect and with the shape and
        // state not yet made.
        ASSERT_TRUE(SUCCEEDED(hr)) << text;
        NiD3DXEffectParser::ResetCounters();
        D3DXEFFECT_DESC desc = {};
        m_pkEffect->GetDesc(&desc);
        // Parameters that the parser or Initialize turns down are skipped, so a position in
        // m_kParameters need not match the index in the effect. Tests look parameters up by name
        // for this reason.
        for (unsigned int i = 0; i < desc.Parameters; i++)
        {
            NiD3DXEffectParser::ParameterDesc parsed;
            if (!NiD3DXEffectParser::GetParameter(m_pkEffect, i, parsed))
                continue;
            auto parameter = std::make_unique<NiD3DXEffectParameter>();
            // Every parameter gets the same attribute list, in declaration order, which lets a
            // later one notice a name already taken. When Initialize refuses, the unique_ptr
            // destroys the object on the way to the next turn.
            if (!parameter->Initialize(parsed, m_kAttributes))
                continue;
            parameter->RelinkHandle(m_pkEffect);
            m_kParameters.push_back(std::move(parameter));
        }
        // The cast gives the null a type for choosing the constructor. The shape has no geometry
        // data; the tests need it only as the object passed to SetParameter and as the holder of
        // extra data.
        m_spShape = new NiTriShape(static_cast<NiTriShapeData*>(nullptr));
        m_spState = new NiPropertyState;
    }
    void TearDown() override
    {
        // The parameters go first, while the effect they were linked to still exists. The effect
        // is released next, before the base class takes down the renderer whose device made it.
        m_kParameters.clear();
        m_kAttributes.clear();
        if (m_pkEffect)
            m_pkEffect->Release();
        m_spShape = nullptr;
        m_spState = nullptr;
        // The buffer is static, shared by all parameters rather than owned by one, so clearing
        // m_kParameters does not free it.
        NiD3DXEffectParameter::ReleaseBoneMatrixBuffer();
        DX9TestRenderer::TearDown();
    }
    // The pointer is borrowed from m_kParameters and dies when that list is cleared. Null means
    // that no parameter of the name was kept by SetUp.
    NiD3DXEffectParameter* Parameter(const char* name)
    {
        for (const auto& parameter : m_kParameters)
            if (parameter->GetName() == name)
                return parameter.get();
        return nullptr;
    }
    // Returns the result code of SetParameter, where the tests take 0 as success. An unknown name
    // gives 0xFFFFFFFF, so a test expecting 0 fails with a readable message instead of calling
    // through null.
    unsigned int Set(const char* name, bool vertexShader = true, const NiSkinInstance* skin = nullptr,
                     const NiSkinPartition::Partition* partition = nullptr,
                     const NiDynamicEffectState* effects = nullptr)
    {
        NiD3DXEffectParameter* parameter = Parameter(name);
        if (!parameter)
            return 0xFFFFFFFFu;
        return parameter->SetParameter(m_pkEffect, m_spShape, skin, partition, nullptr, m_spState, effects,
                                       NiTransform(), NiBound(), 0, vertexShader);
    }
    D3DXVECTOR4 Vector(const char* name)
    {
        // The -1 components stay if GetVector fails, and no test expects -1, so a failed read
        // cannot pass for a value.
        D3DXVECTOR4 value(-1, -1, -1, -1);
        m_pkEffect->GetVector(m_pkEffect->GetParameterByName(nullptr, name), &value);
        return value;
    }
    // The comparison is case-sensitive, which the check on g_GLOSS against g_Gloss depends on. The
    // list keeps ownership of what is returned.
    const NiShaderAttributeDesc* Attribute(const char* name) const
    {
        for (const NiShaderAttributeDescPtr& attribute : m_kAttributes)
            if (std::strcmp(attribute->GetName(), name) == 0)
                return attribute;
        return nullptr;
    }

    // Holds the reference handed out by D3DXCreateEffect; TearDown gives it back.
    ID3DXEffect* m_pkEffect = nullptr;
    NiD3DXEffectAttributeList m_kAttributes;
    std::vector<std::unique_ptr<NiD3DXEffectParameter>> m_kParameters;
    NiPointer<NiTriShape> m_spShape;
    NiPropertyStatePtr m_spState;
};

TEST_F(EffectParameters, DeclarationsBecomeAttributesAndGlobals)
{
    ASSERT_NE(Attribute("g_Scroll"), nullptr);
    EXPECT_EQ(Attribute("g_Scroll")->GetType(), NiShaderAttributeDesc::ATTRIB_TYPE_POINT4);
    EXPECT_EQ(Attribute("g_Tint")->GetType(), NiShaderAttributeDesc::ATTRIB_TYPE_POINT3);
    // Equal ends give no range; a real one does.
    EXPECT_FALSE(Attribute("g_Gloss")->IsRanged());
    EXPECT_TRUE(Attribute("g_Shine")->IsRanged());
    // A second name differing only in case adds no attribute, yet the parameter is made.
    EXPECT_EQ(Attribute("g_GLOSS"), nullptr);
    EXPECT_NE(Parameter("g_GLOSS"), nullptr);
    // Globals: a 3x3 matrix of three padded rows, a texture as the pointer to its default.
    unsigned int size = 0;
    const void* data = nullptr;
    ASSERT_TRUE(NiShaderFactory::GetGlobalShaderConstant("g_Turn", size, data));
    // Three rows of four floats of 4 bytes: 3 x 16 = 48. Tightly packed rows would give 36.
    EXPECT_EQ(size, 48u);
    EXPECT_EQ(Attribute("g_Turn"), nullptr);
    // Described by hand, as the effect source above declares no texture.
    NiD3DXEffectParser::ParameterDesc texture;
    texture.m_eKind = NiD3DXEffectParser::KIND_TEXTURE;
    texture.m_bGlobal = true;
    texture.m_kName = "g_Default";
    texture.m_kFile = "textures/default.dds";
    {
        // The inner scope destroys the only parameter that uses g_Default, which is what removes
        // the constant before the next check.
        NiD3DXEffectParameter global;
        ASSERT_TRUE(global.Initialize(texture, m_kAttributes));
        ASSERT_TRUE(NiShaderFactory::GetGlobalShaderConstant("g_Default", size, data));
        // The constant's value is the pointer itself, so its size follows the platform's pointer
        // size.
        EXPECT_EQ(size, sizeof(void*));
    }
    EXPECT_FALSE(NiShaderFactory::GetGlobalShaderConstant("g_Default", size, data));
    // The last parameter of a global takes the constant with it.
    m_kParameters.clear();
    EXPECT_FALSE(NiShaderFactory::GetGlobalShaderConstant("g_Turn", size, data));
}

TEST_F(EffectParameters, AttributesComeFromTheGeometrysExtraData)
{
    const float pair[2] = {0.5f, 0.25f};
    // The order matters: the effect keeps its values from case to case, so the row expecting the
    // default 9, 8, 7, 6 must run before any row writes g_Scroll. The two-float rows show the
    // filling of absent components: 0.5, 0.25 becomes 0.5, 0.25, 0, 1.
    const struct
    {
        const char* name;
        NiExtraData* extra; // null: the geometry has none of the name
        unsigned int result;
        D3DXVECTOR4 expected;
        unsigned int components; // a float3 keeps three
    } cases[] = {
        {"g_Scroll", nullptr, NiD3DXEffectParameter::RESULT_NOT_FOUND, {9, 8, 7, 6}, 4}, // the default stays
        {"g_Scroll", new NiFloatsExtraData(2, pair), 0, {0.5f, 0.25f, 0.0f, 1.0f}, 4},
        {"g_Scroll", new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f), 0, {0.1f, 0.2f, 0.3f, 0.4f}, 4},
        {"g_Tint", new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f), 0, {0.1f, 0.2f, 0.3f, 1.0f}, 3},
        {"g_Tint", new NiFloatsExtraData(2, pair), 0, {0.5f, 0.25f, 0.0f, 1.0f}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this, extra data of an earlier case with the same name would still be on the
        // shape and could answer for the new one.
        m_spShape->RemoveAllExtraData();
        if (c.extra)
            m_spShape->AddExtraData(c.name, c.extra);
        EXPECT_EQ(Set(c.name), c.result);
        const D3DXVECTOR4 value = Vector(c.name);
        // Reads the four consecutive floats of a D3DXVECTOR4 as an array starting at x.
        for (unsigned int i = 0; i < c.components; i++)
            EXPECT_FLOAT_EQ((&value.x)[i], (&c.expected.x)[i]) << "component " << i;
    }
}

TEST_F(EffectParameters, TextureTransformTranslationFollowsThePassKind)
{
    NiTexturingProperty* texturing = new NiTexturingProperty;
    texturing->SetBaseMap(new NiTexturingProperty::Map(
        nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP,
        new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.0f, NiPoint2(2, 4), NiPoint2(0, 0), 0)));
    m_spState->SetProperty(texturing);
    // Both kinds write to the same effect parameter, the vertex one first. The pixel turn
    // therefore also proves that the 0.25 left in row 3 is overwritten, through the last check in
    // the loop.
    for (bool vertexShader : {true, false})
    {
        SCOPED_TRACE(vertexShader);
        ASSERT_EQ(Set("g_BaseTransform", vertexShader), 0u);
        D3DXMATRIX m;
        ASSERT_TRUE(SUCCEEDED(m_pkEffect->GetMatrix(m_pkEffect->GetParameterByName(nullptr, "g_BaseTransform"), &m)));
        // For a vertex shader the translation 0.25, 0.5 is in row 3 of the matrix, for a pixel
        // shader in row 2. The scale 2, 4 is on the diagonal in both.
        const unsigned int row = vertexShader ? 3 : 2;
        EXPECT_FLOAT_EQ(m.m[0][0], 2.0f);
        EXPECT_FLOAT_EQ(m.m[1][1], 4.0f);
        EXPECT_FLOAT_EQ(m.m[row][0], 0.25f);
        EXPECT_FLOAT_EQ(m.m[row][1], 0.5f);
        EXPECT_FLOAT_EQ(m.m[vertexShader ? 2 : 3][0], 0.0f);
    }
}

TEST_F(EffectParameters, ThreeRowBonePalettesArePaddedToFourRows)
{
    constexpr unsigned int bones = 20;
    NiNodePtr root = new NiNode;
    NiAVObject** bonePointers = new NiAVObject*[bones];
    for (unsigned int b = 0; b < bones; b++)
    {
        NiNode* bone = new NiNode;
        // Each bone's x equals its index, so a matrix that lands in the wrong element is
        // recognised by its translation.
        bone->SetTranslate(static_cast<float>(b), 1.0f, 2.0f);
        root->AttachChild(bone);
        bonePointers[b] = bone;
    }
    // Brings the world transforms up to date from the translations just set; the bone matrices are
    // calculated from them.
    root->Update(0.0f);
    NiSkinDataPtr skinData = new NiSkinData(bones, new NiSkinData::BoneRecord[bones], NiTransform());
    NiSkinInstancePtr skin = new NiSkinInstance(skinData, root, bonePointers);
    // Must come before Set, which needs the finished palette. The 3 is the number of rows per bone
    // and agrees with the BoneMatrix3 semantic of g_Bones.
    renderer->CalculateBoneMatrices(skin, NiTransform(), true, 3, false);
    NiSkinPartition::Partition partition;
    partition.m_usBones = bones;
    ASSERT_EQ(Set("g_Bones", true, skin, &partition), 0u);
    D3DXHANDLE array = m_pkEffect->GetParameterByName(nullptr, "g_Bones");
    // First, middle and last element. An error in stepping from three rows to four grows with the
    // index: bone 19 starts at row 57 in a three-row palette but at row 76 in the parameter.
    for (unsigned int b : {0u, 7u, 19u})
    {
        SCOPED_TRACE(b);
        D3DXMATRIX m;
        // Read transposed, the translation is in column 3 and the added row is row 3, expected to
        // be 0, 0, 0, 1.
        ASSERT_TRUE(SUCCEEDED(m_pkEffect->GetMatrixTranspose(m_pkEffect->GetParameterElement(array, b), &m)));
        EXPECT_FLOAT_EQ(m.m[0][3], static_cast<float>(b)); // the bone's (R | t) rows
        EXPECT_FLOAT_EQ(m.m[1][3], 1.0f);
        EXPECT_EQ(m.m[3][0], 0.0f);
        EXPECT_EQ(m.m[3][1], 0.0f);
        EXPECT_EQ(m.m[3][2], 0.0f);
        EXPECT_EQ(m.m[3][3], 1.0f);
    }
    // A partition of more bones than the parameter holds sets no more than it holds.
    partition.m_usBones = 30;
    EXPECT_EQ(Set("g_Bones", true, skin, &partition), 0u);
}

TEST_F(EffectParameters, PredefinedConstantsAndMissingObjects)
{
    ASSERT_EQ(Set("g_Sin"), 0u);
    const D3DXVECTOR4 sine = Vector("g_Sin");
    // These are exact comparisons with no tolerance, so changing any digit of the constants that
    // are set shows up here.
    EXPECT_EQ(sine.x, 1.0f);
    EXPECT_EQ(sine.y, -0.16161616f);
    EXPECT_EQ(sine.z, 0.0083333f);
    EXPECT_EQ(sine.w, -0.00019841f);
    // No point light in the effect state: reported as missing, its default value set.
    NiDynamicEffectState effects;
    // The state passed is real but empty, unlike the null that Set passes by default. The object
    // sought is the one named by the Object annotation of g_Light.
    EXPECT_EQ(Set("g_Light", true, nullptr, nullptr, &effects), NiD3DXEffectParameter::RESULT_NO_OBJECT);
}

TEST_F(EffectParameters, FileTexturesStayBelowTheDataFolder)
{
    // A row with a target gives a function name and its compile profile; the others give a file
    // name. No function called "noise" exists in the effect. Initialize accepts every row, and the
    // missing texture only appears as the result of SetParameter.
    const struct
    {
        const char* file;
        const char* target;
    } cases[] = {{"../outside.dds", ""}, {"/etc/outside.dds", ""}, {"C:\\outside.dds", ""}, {"noise", "tx_1_0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        NiD3DXEffectParser::ParameterDesc desc;
        desc.m_eKind = NiD3DXEffectParser::KIND_TEXTURE;
        desc.m_kName = "g_File";
        if (*c.target)
        {
            desc.m_kFunction = c.file;
            desc.m_kTarget = c.target;
        }
        else
            desc.m_kFile = c.file;
        NiD3DXEffectParameter parameter;
        ASSERT_TRUE(parameter.Initialize(desc, m_kAttributes));
        EXPECT_EQ(parameter.SetParameter(m_pkEffect, m_spShape, nullptr, nullptr, nullptr, m_spState, nullptr,
                                         NiTransform(), NiBound(), 0, true),
                  NiD3DXEffectParameter::RESULT_NOT_FOUND);
        EXPECT_EQ(parameter.GetTexture(), nullptr);
    }
    // A texture with neither file nor function is not a parameter.
    NiD3DXEffectParser::ParameterDesc none;
    none.m_eKind = NiD3DXEffectParser::KIND_TEXTURE;
    NiD3DXEffectParameter parameter;
    EXPECT_FALSE(parameter.Initialize(none, m_kAttributes));
}

// A 2 x 2 x 2 A8R8G8B8 DDS volume file.
std::string SmallVolumeFile()
{
    std::string d = "DDS ";
    // Appends the lowest byte first, as DDS files are little-endian: 124 becomes 7C 00 00 00.
    auto put = [&d](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    // The 31 values make the 124-byte DDS header that follows the 4-byte magic. Height, width and
    // depth are 2, the pitch is 2 texels x 4 bytes = 8, and there is one mip level. The depth flag
    // 0x800000 and the volume capability 0x200000 are what mark the file as a volume, so they must
    // stay together with the depth.
    const uint32_t header[31] = {124,      0x1 | 0x2 | 0x4 | 0x1000 | 0x800000,
                                 2,        2,
                                 8,        2,
                                 1,        0,
                                 0,        0,
                                 0,        0,
                                 0,        0,
                                 0,        0,
                                 0,        0,
                                 32,       0x41,
                                 0,        32,
                                 0xFF0000, 0xFF00,
                                 0xFF,     0xFF000000u,
                                 0x1008,   0x200000,
                                 0,        0,
                                 0};
    for (uint32_t v : header)
        put(v);
    // Eight opaque texels for 2 x 2 x 2, each with its own blue value from 0 to 7. With the header
    // the file comes to 4 + 124 + 32 = 160 bytes.
    for (uint32_t i = 0; i < 8; ++i)
        put(0xFF000000u | i);
    return d;
}

TEST_F(EffectParameters, AVolumeFileTextureIsMadeAsAVolume)
{
    TempDir dir;
    dir.Write("fog.dds", SmallVolumeFile());
    const std::filesystem::path before = std::filesystem::current_path();
    // The texture is named by a bare relative path, so the folder holding fog.dds has to be the
    // current one until SetParameter has run.
    std::filesystem::current_path(dir.Path());
    NiD3DXEffectParser::ParameterDesc desc;
    desc.m_eKind = NiD3DXEffectParser::KIND_TEXTURE;
    desc.m_kName = "g_Fog";
    desc.m_kFile = "fog.dds";
    desc.m_uiTextureType = NiD3DXEffectParameter::TEXTURE_VOLUME;
    NiD3DXEffectParameter parameter;
    ASSERT_TRUE(parameter.Initialize(desc, m_kAttributes));
    parameter.SetParameter(m_pkEffect, m_spShape, nullptr, nullptr, nullptr, m_spState, nullptr, NiTransform(),
                           NiBound(), 0, true);
    // The current directory belongs to the whole process, and later tests would otherwise inherit
    // the temporary one.
    std::filesystem::current_path(before);
    ASSERT_NE(parameter.GetTexture(), nullptr);
    EXPECT_EQ(parameter.GetTexture()->GetType(), D3DRTYPE_VOLUMETEXTURE);
    // A full mip chain for a 2 x 2 x 2 volume would have two levels, so 1 shows that the count in
    // the file is kept.
    EXPECT_EQ(parameter.GetTexture()->GetLevelCount(), 1u);
}

} // namespace
