// The standard material's descriptor of a geometry: vertex data, properties, maps, lights and
// texture effects condensed into fields; the vertex inputs it reads and the declaration of a
// new shader.
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiRenderer.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiSpecularProperty.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiStandardMaterial.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiVertexColorProperty.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace
{
using SD = NiStandardMaterialDescriptor;
using TP = NiTexturingProperty;

// Raw memory from the engine allocator with each element constructed in place. It does not come
// from new[], so delete[] would not match it. StdDescShape hands these arrays to NiTriShapeData
// and keeps no pointer to them.
template <class T>
T* StdDescArray(unsigned int uiCount)
{
    T* pk = static_cast<T*>(NiMemAlloc(sizeof(T) * uiCount));
    // NiMemAlloc returns bare bytes, so each element needs its constructor run before it can be
    // used as a T.
    for (unsigned int i = 0; i < uiCount; i++)
        new (pk + i) T();
    return pk;
}

// A two-vertex shape: normals, colours, texture sets and the tangent-frame method as asked.
NiTriShape* StdDescShape(bool bNormals, bool bColors, unsigned short usSets, bool bTangents)
{
    // A tangent frame triples the array: two vertices with a normal, a binormal and a tangent each
    // make 6 points, against 2 for normals alone.
    NiPoint3* pkNormals = bNormals ? StdDescArray<NiPoint3>(bTangents ? 6 : 2) : nullptr;
    NiColorA* pkColors = bColors ? StdDescArray<NiColorA>(2) : nullptr;
    // The sets share one array, two points per set, so eight sets make 16 points. With no sets the
    // pointer stays null instead of being an empty allocation.
    NiPoint2* pkUV = usSets ? StdDescArray<NiPoint2>(2u * usSets) : nullptr;
    // The 0x1000 flag is what announces the tangent frame, so it has to go together with the
    // six-point normal array chosen above. Rows that ask for tangents therefore ask for normals
    // too.
    return new NiTriShape(new NiTriShapeData(2, StdDescArray<NiPoint3>(2), pkNormals, pkColors, pkUV, usSets,
                                             bTangents ? 0x1000 : 0, 0, nullptr));
}

// The texture of the maps, held by the test that makes them (engine objects go before the
// engine stops).
NiTexture*& StdDescTextureSlot()
{
    // A raw pointer that holds no reference. The test sets it before the first map is built and
    // clears it before its own smart pointer goes away, otherwise a later map would be given a
    // dead texture.
    static NiTexture* s_pkTexture = nullptr;
    return s_pkTexture;
}
NiTexture* StdDescTexture()
{
    return StdDescTextureSlot();
}

// A new map on every call, so a case can change one map's set, filter or transform without
// touching another. The texture behind them is the shared one.
TP::Map* StdDescMap(unsigned int uiSet = 0, bool bTransform = false)
{
    return new TP::Map(StdDescTexture(), uiSet, TP::WRAP_S_WRAP_T, TP::FILTER_BILERP,
                       bTransform ? new NiTextureTransform : nullptr);
}

// Only the texture is filled in; everything else stays as the BumpMap constructor leaves it.
TP::BumpMap* StdDescBump()
{
    TP::BumpMap* pk = new TP::BumpMap;
    pk->SetTexture(StdDescTexture());
    return pk;
}

// Gathers what GenerateDescriptor and GetShaderInputKey are called with: a shape, a property state
// and an effect state. The optional parts are made on first use, so a case that never asks for
// them runs with the defaults, and a later change reaches the same objects.
struct StdDescScene
{
    NiPointer<NiTriShape> m_spShape;
    NiPropertyStatePtr m_spState = new NiPropertyState;
    // Stays null until the first light or texture effect is added, so cases without effects also
    // exercise a null effect state.
    NiDynamicEffectStatePtr m_spEffects;
    // Holds a reference to each effect for as long as the scene lives, whatever the effect state
    // itself keeps.
    std::vector<NiDynamicEffectPtr> m_kKeep;

    // A texturing property of the scene's own (the state starts with the shared default one,
    // which is never changed).
    TP* Texturing()
    {
        // Created once and then returned again, so a change made after the first descriptor edits
        // the very property that sits in the state.
        if (!m_spTexturing)
        {
            m_spTexturing = new TP;
            // Modulate is the mode the expected baseline of APPLYMODE 1 stands for; a case that
            // wants another mode sets it after this call.
            m_spTexturing->SetApplyMode(TP::APPLY_MODULATE);
            m_spState->SetProperty(m_spTexturing);
        }
        return m_spTexturing;
    }
    NiPointer<TP> m_spTexturing;
    NiDynamicEffectState* Effects()
    {
        if (!m_spEffects)
            m_spEffects = new NiDynamicEffectState;
        return m_spEffects;
    }
    // Takes the base class so that point, spot and directional lights go through one path. The
    // effect is switched on and referenced before it enters the state.
    void Light(NiDynamicEffect* pkLight)
    {
        pkLight->SetSwitch(true);
        m_kKeep.push_back(pkLight);
        Effects()->AddEffect(pkLight);
    }
    // Mode and coordinate source are plain numbers. In the cases, mode 0 ends up among the
    // projected light maps, 1 among the projected shadow maps and 2 as the environment map;
    // coordinate 0 is parallel, 1 perspective and 2 a sphere map. The effect is returned so that
    // the caller can still set clipping.
    NiTextureEffect* TextureEffect(unsigned int uiMode, unsigned int uiCoord)
    {
        NiTextureEffect* pk = new NiTextureEffect;
        pk->SetSwitch(true);
        pk->SetTextureType(static_cast<NiTextureEffect::TextureType>(uiMode));
        pk->SetTextureCoordGen(static_cast<NiTextureEffect::CoordGenType>(uiCoord));
        m_kKeep.push_back(pk);
        Effects()->AddEffect(pk);
        return pk;
    }
};

// A declaration of the asked size, kept by the shader that makes it.
class StdDescDeclaration : public NiShaderDeclaration
{
public:
    // The table is sized in the constructor, so entries can be written as soon as the shader
    // returns the declaration.
    StdDescDeclaration(unsigned int uiEntries, unsigned int uiStreams) { InitStreams(uiEntries, uiStreams); }
};

// Supplies the declaration that InitializeShader asks a shader for, and keeps it so the test can
// read back the entries written into it.
class StdDescShader : public NiShader
{
public:
    NiShaderDeclaration* CreateShaderDeclaration(unsigned int uiEntries, unsigned int uiStreams) override
    {
        // Storing it in the smart pointer first gives the declaration an owner, so the raw pointer
        // returned stays valid while the shader lives.
        m_spDecl = new StdDescDeclaration(uiEntries, uiStreams);
        return m_spDecl;
    }
    NiShaderDeclarationPtr m_spDecl;
};

// One row: the arguments for StdDescShape, an optional set-up step, and the fields and map slots
// expected. The expected values are laid over a baseline and whole words are compared, so a field
// that is neither in the row nor in the baseline must come out as zero.
struct StdDescCase
{
    const char* m_pcName;
    bool m_bNormals, m_bColors;
    unsigned short m_usSets;
    bool m_bTangents;
    // May be empty; the loop tests it before calling, because calling an empty std::function
    // throws.
    std::function<void(StdDescScene&)> m_pfnSetUp;
    std::vector<std::pair<SD::Field, uint32_t>> m_kFields;
    // Map slots in use: {slot, texture-coordinate set, transform}.
    std::vector<std::array<unsigned int, 3>> m_kSlots = {};
};
} // namespace

TEST(StandardMaterialDescriptor, GeometriesPropertiesAndEffectsBecomeFields)
{
    const StdDescCase akCases[] = {
        {"positions only, default properties", false, false, 0, false, nullptr, {{SD::PERVERTEXLIGHTING, 1}}},
        {"normals and colours with emissive-ambient-diffuse colours",
         true,
         true,
         0,
         false,
         [](StdDescScene& k) {
             NiVertexColorProperty* pk = new NiVertexColorProperty;
             // The value is 40: colour source 2 starting at bit 4 and lighting mode 1 at bit 3,
             // which come back as AMBDIFFEMISSIVE 2 and LIGHTINGMODE 1.
             pk->SetFlags((2 << 4) | (1 << 3));
             k.m_spState->SetProperty(pk);
         },
         {{SD::NORMAL, 1},
          {SD::VERTEXCOLORS, 1},
          {SD::AMBDIFFEMISSIVE, 2},
          {SD::LIGHTINGMODE, 1},
          {SD::PERVERTEXLIGHTING, 1}}},
        {"colour sources without vertex colours",
         true,
         false,
         0,
         false,
         [](StdDescScene& k) {
             NiVertexColorProperty* pk = new NiVertexColorProperty;
             // Source 1 with bit 3 clear. LIGHTINGMODE 0 replaces the baseline's 1, while
             // AMBDIFFEMISSIVE is left out of the row and so must stay zero: the shape has no
             // colours to use as a source.
             pk->SetFlags(1 << 4);
             k.m_spState->SetProperty(pk);
         },
         {{SD::NORMAL, 1}, {SD::LIGHTINGMODE, 0}, {SD::PERVERTEXLIGHTING, 1}}},
        {"tangent frame, specular, linear-function fog, alpha test",
         true,
         false,
         0,
         true,
         [](StdDescScene& k) {
             NiSpecularProperty* pkSpecular = new NiSpecularProperty;
             pkSpecular->SetFlags(1);
             k.m_spState->SetProperty(pkSpecular);
             NiFogProperty* pkFog = new NiFogProperty;
             // The value is 3: bit 0 set and function 1 in the bits above it, expected as FOGTYPE
             // 2.
             pkFog->SetFlags(1 | (1 << 1));
             k.m_spState->SetProperty(pkFog);
             NiAlphaProperty* pkAlpha = new NiAlphaProperty;
             // Bit 9 switches the test on and the bits from 10 hold function 4. Both matter, as
             // the next row shows with the same switch and function 0.
             pkAlpha->SetFlags((1 << 9) | (4 << 10));
             k.m_spState->SetProperty(pkAlpha);
         },
         {{SD::NORMAL, 2}, {SD::SPECULAR, 1}, {SD::FOGTYPE, 2}, {SD::ALPHATEST, 1}, {SD::PERVERTEXLIGHTING, 1}}},
        {"alpha test with the always function is no test",
         false,
         false,
         0,
         false,
         [](StdDescScene& k) {
             NiAlphaProperty* pkAlpha = new NiAlphaProperty;
             // The function bits stay 0, the always function, so ALPHATEST must remain zero
             // although the switch is on.
             pkAlpha->SetFlags(1 << 9);
             k.m_spState->SetProperty(pkAlpha);
         },
         {{SD::PERVERTEXLIGHTING, 1}}},
        {"apply mode 0 counts no light",
         true,
         false,
         1,
         false,
         [](StdDescScene& k) {
             // Overrides the modulate mode that Texturing() has just set. The point light below is
             // switched on and the shape has normals, yet no POINTLIGHTCOUNT is expected.
             k.Texturing()->SetApplyMode(TP::APPLY_REPLACE);
             k.Light(new NiPointLight);
         },
         {{SD::NORMAL, 1}, {SD::APPLYMODE, 0}, {SD::INPUTUVCOUNT, 1}, {SD::PERVERTEXLIGHTING, 1}}},
        {"a normal map without tangents still gives NORMAL 2",
         true,
         false,
         1,
         false,
         [](StdDescScene& k) { k.Texturing()->SetNormalMap(StdDescMap()); },
         {{SD::NORMAL, 2},
          {SD::APPLYMODE, 1},
          {SD::INPUTUVCOUNT, 1},
          {SD::NORMALMAPCOUNT, 1},
          {SD::PERVERTEXLIGHTING, 1}}},
        {"bump without an environment and gloss without specular are not counted",
         true,
         false,
         2,
         false,
         [](StdDescScene& k) {
             // Neither map may leave a trace here: no environment effect is added for the bump map
             // and no specular is switched on for the gloss map. The base map therefore takes slot
             // 0, with set 1 and a transform.
             k.Texturing()->SetBumpMap(StdDescBump());
             k.Texturing()->SetGlossMap(StdDescMap());
             k.Texturing()->SetBaseMap(StdDescMap(1, true));
         },
         {{SD::NORMAL, 1},
          {SD::APPLYMODE, 1},
          {SD::INPUTUVCOUNT, 2},
          {SD::BASEMAPCOUNT, 1},
          {SD::PERVERTEXLIGHTING, 1}},
         {{0, 1, 1}}},
        {"maps without texture sets are not collected",
         true,
         false,
         0,
         false,
         [](StdDescScene& k) { k.Texturing()->SetBaseMap(StdDescMap()); },
         {{SD::NORMAL, 1}, {SD::APPLYMODE, 1}, {SD::PERVERTEXLIGHTING, 1}}},
        {"four decals take three slots; an empty decal slot is skipped; a set past the last reads the last",
         true,
         false,
         2,
         false,
         [](StdDescScene& k) {
             TP* pk = k.Texturing();
             // Decal 0 takes slot 0 with set 0. Decal 1 has no texture and uses no slot. Decal 2
             // asks for set 5 of two, so slot 1 reads set 1. Decal 3 takes slot 2, and decal 4
             // finds the three places gone.
             pk->SetDecalMap(0, StdDescMap(0));
             pk->SetDecalMap(1, new TP::Map());
             pk->SetDecalMap(2, StdDescMap(5));
             pk->SetDecalMap(3, StdDescMap(1));
             pk->SetDecalMap(4, StdDescMap(1));
         },
         {{SD::NORMAL, 1},
          {SD::APPLYMODE, 1},
          {SD::INPUTUVCOUNT, 2},
          {SD::DECALMAPCOUNT, 3},
          {SD::PERVERTEXLIGHTING, 1}},
         {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}}},
        {"eight texture sets are stored as seven",
         true,
         false,
         8,
         false,
         [](StdDescScene& k) { k.Texturing(); },
         {{SD::NORMAL, 1}, {SD::APPLYMODE, 1}, {SD::INPUTUVCOUNT, 7}, {SD::PERVERTEXLIGHTING, 1}}},
        {"nine lights: eight counted, points first",
         true,
         false,
         1,
         false,
         [](StdDescScene& k) {
             k.Texturing();
             // The four spots are added first on purpose: 4 + 3 + 2 makes nine, and the expected 3
             // points, 2 directionals and 3 spots show that the light dropped is a spot, whatever
             // the order of adding.
             for (int i = 0; i < 4; i++)
                 k.Light(new NiSpotLight);
             for (int i = 0; i < 3; i++)
                 k.Light(new NiPointLight);
             for (int i = 0; i < 2; i++)
                 k.Light(new NiDirectionalLight);
         },
         {{SD::NORMAL, 1},
          {SD::APPLYMODE, 1},
          {SD::INPUTUVCOUNT, 1},
          {SD::POINTLIGHTCOUNT, 3},
          {SD::DIRLIGHTCOUNT, 2},
          {SD::SPOTLIGHTCOUNT, 3},
          {SD::PERVERTEXLIGHTING, 1}}},
        {"lights with a normal map are per pixel",
         true,
         false,
         1,
         false,
         [](StdDescScene& k) {
             // The light is what turns PERVERTEXLIGHTING to 0; the earlier row with a normal map
             // and no light keeps it at 1.
             k.Texturing()->SetNormalMap(StdDescMap());
             k.Light(new NiDirectionalLight);
         },
         {{SD::NORMAL, 2},
          {SD::APPLYMODE, 1},
          {SD::INPUTUVCOUNT, 1},
          {SD::NORMALMAPCOUNT, 1},
          {SD::DIRLIGHTCOUNT, 1},
          {SD::PERVERTEXLIGHTING, 0}}},
        {"no normals: no lights, no sphere map; a parallel environment stays",
         false,
         false,
         1,
         false,
         [](StdDescScene& k) {
             k.Texturing();
             // Without normals the point light must not be counted, but the environment effect
             // with parallel coordinates still gives ENVMAPTYPE 1.
             k.Light(new NiPointLight);
             k.TextureEffect(2, 0);
         },
         {{SD::APPLYMODE, 1}, {SD::INPUTUVCOUNT, 1}, {SD::ENVMAPTYPE, 1}, {SD::PERVERTEXLIGHTING, 1}}},
        {"no normals drop a sphere map",
         false,
         false,
         0,
         false,
         [](StdDescScene& k) { k.TextureEffect(2, 2); },
         {{SD::PERVERTEXLIGHTING, 1}}},
        {"an environment map lets bump and gloss in",
         true,
         false,
         1,
         false,
         [](StdDescScene& k) {
             // The same bump and gloss maps that went uncounted in the earlier row; the
             // environment effect added below is the difference that lets both in.
             k.Texturing()->SetBumpMap(StdDescBump());
             k.Texturing()->SetGlossMap(StdDescMap());
             k.TextureEffect(2, 3);
         },
         {{SD::NORMAL, 1},
          {SD::APPLYMODE, 1},
          {SD::INPUTUVCOUNT, 1},
          {SD::BUMPMAPCOUNT, 1},
          {SD::GLOSSMAPCOUNT, 1},
          {SD::ENVMAPTYPE, 5},
          {SD::PERVERTEXLIGHTING, 1}}},
        {"a sphere-map projection is skipped; of four perspective ones three are taken",
         true,
         false,
         0,
         false,
         [](StdDescScene& k) {
             // The sphere-map effect comes first and must not use up one of the three places. The
             // perspective ones fill them, so types and clipped flags both read 7, binary 111, one
             // bit per map taken. The shadow projection is counted apart from the light ones.
             k.TextureEffect(0, 2);
             for (int i = 0; i < 4; i++)
                 k.TextureEffect(0, 1)->SetClippingPlaneEnable(true);
             k.TextureEffect(1, 0);
         },
         {{SD::NORMAL, 1},
          {SD::PROJLIGHTMAPCOUNT, 3},
          {SD::PROJLIGHTMAPTYPES, 7},
          {SD::PROJLIGHTMAPCLIPPED, 7},
          {SD::PROJSHADOWMAPCOUNT, 1},
          {SD::PERVERTEXLIGHTING, 1}}},
    };
    NiSourceTexturePtr spTexture = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    // Has to be set before the loop: the set-up functions read the slot when they run, not when
    // the table is built.
    StdDescTextureSlot() = spTexture;
    NiPointer<NiStandardMaterial> spMaterial = new NiStandardMaterial(nullptr, false);
    for (const StdDescCase& c : akCases)
    {
        SCOPED_TRACE(c.m_pcName);
        // A new scene for each row, so properties, lights and maps from one row cannot show up in
        // the next.
        StdDescScene kScene;
        kScene.m_spShape = StdDescShape(c.m_bNormals, c.m_bColors, c.m_usSets, c.m_bTangents);
        if (c.m_pfnSetUp)
            c.m_pfnSetUp(kScene);
        NiMaterialDescriptor kDesc;
        ASSERT_TRUE(
            spMaterial->GenerateDescriptor(kScene.m_spShape, nullptr, kScene.m_spState, kScene.m_spEffects, kDesc));
        EXPECT_TRUE(kDesc.IsIdentifier(SD::IDENTIFIER));
        // Every property state holds the engine's default properties: a texturing property that
        // modulates and a vertex-colour property that lights emissive, ambient and diffuse.
        SD kExpected;
        kExpected.Set(SD::LIGHTINGMODE, 1);
        kExpected.Set(SD::APPLYMODE, 1);
        // Seven is the largest count expected in the field, so a shape with eight sets gives 7
        // while two sets give 2.
        kExpected.Set(SD::INPUTUVCOUNT, c.m_usSets < 7 ? c.m_usSets : 7);
        // Applied after the baseline so that a row can override it, as the replace row does by
        // setting APPLYMODE from 1 to 0.
        for (const auto& kField : c.m_kFields)
            kExpected.Set(kField.first, kField.second);
        for (const auto& kSlot : c.m_kSlots)
            kExpected.SetTextureUsage(kSlot[0], kSlot[1], kSlot[2] != 0);
        // Comparing the four words whole also catches a field that was set without being expected,
        // which checks of single fields would miss.
        for (unsigned int w = 0; w < 4; w++)
            EXPECT_EQ(kDesc.GetWord(w), kExpected.GetWord(w)) << "word " << w;
    }
    // Without a property state nothing is written.
    NiMaterialDescriptor kUntouched;
    // A marker value, so the checks below can tell a descriptor left alone from one that was
    // cleared before the call failed.
    kUntouched.SetWord(2, 77);
    EXPECT_FALSE(spMaterial->GenerateDescriptor(nullptr, nullptr, nullptr, nullptr, kUntouched));
    EXPECT_EQ(kUntouched.GetWord(2), 77u);
    EXPECT_FALSE(kUntouched.GetIdentifier().Exists());
    // The texture's last holder in this test is about to go out of scope, and the slot must not
    // outlive it.
    StdDescTextureSlot() = nullptr;
}

TEST(StandardMaterialDescriptor, SkinningInputsAndTheShadersDeclaration)
{
    NiPointer<NiStandardMaterial> spMaterial = new NiStandardMaterial(nullptr, false);
    NiPointer<NiTriShape> spShape = StdDescShape(true, true, 2, true);
    NiPointer<NiSkinInstance> spSkin = new NiSkinInstance;
    // The partition is default-built and carries no bone indices, which is what the TRANSFORM
    // value of 2 and the missing index input further down rest on.
    spSkin->SetSkinPartition(new NiSkinPartition);
    NiPropertyStatePtr spState = new NiPropertyState;
    NiMaterialDescriptor kDesc;
    // The skin is passed as an argument while the shape itself has none yet, so the first list of
    // vertex inputs below is still the unskinned one.
    ASSERT_TRUE(spMaterial->GenerateDescriptor(spShape, spSkin, spState, nullptr, kDesc));
    SD kStd;
    // The words are copied into the derived type to read them through its named fields.
    for (unsigned int w = 0; w < 4; w++)
        kStd.SetWord(w, kDesc.GetWord(w));
    EXPECT_EQ(kStd.Get(SD::TRANSFORM), 2u) << "a partition without per-vertex bone indices";

    NiShaderDeclaration::VertexInputEntry akInputs[16];
    ASSERT_TRUE(spMaterial->GetStandardVertexInputs(spShape, akInputs));
    std::vector<std::string> kSeen;
    // Stops at the end marker or after 16 entries, whichever comes first. Each entry becomes
    // semantic and index, input, then type: TEXCOORD1/6/1 is the second texture set at input 6
    // with type 1.
    for (unsigned int i = 0; i < 16 && akInputs[i].m_uiSemanticIndex != NiShaderDeclaration::VERTEX_INPUT_END; i++)
        kSeen.push_back(std::string(akInputs[i].m_kSemantic.GetString()) +
                        std::to_string(akInputs[i].m_uiSemanticIndex) + "/" + std::to_string(akInputs[i].m_uiInput) +
                        "/" + std::to_string(akInputs[i].m_uiType));
    // The order is checked as well as the contents: the binormal at input 14 comes before the
    // tangent at input 13.
    EXPECT_EQ(kSeen, (std::vector<std::string>{"POSITION0/0/2", "NORMAL0/3/2", "COLOR0/4/4", "TEXCOORD0/5/1",
                                               "TEXCOORD1/6/1", "BINORMAL0/14/2", "TANGENT0/13/2"}));
    // Attached only now, so the same call gives a skinned list: blend weights move in after the
    // position and push the normal to entry 2.
    spShape->SetSkinInstance(spSkin);
    ASSERT_TRUE(spMaterial->GetStandardVertexInputs(spShape, akInputs));
    EXPECT_STREQ(akInputs[1].m_kSemantic.GetString(), "BLENDWEIGHT");
    EXPECT_STREQ(akInputs[2].m_kSemantic.GetString(), "NORMAL") << "no bone indices without them";

    // Without a renderer no shader is made, and a shader that gives no declaration fails.
    if (!NiRenderer::GetRenderer())
    {
        // Checked only when the test process has no renderer, since the null result depends on
        // that.
        EXPECT_EQ(spMaterial->CreateShader(kDesc), nullptr);
    }
    NiShaderPtr spPlain = new NiShader;
    EXPECT_FALSE(spMaterial->InitializeShader(spPlain, kDesc, nullptr, 0));
    EXPECT_EQ(spMaterial->CheckProgramSet(nullptr, nullptr, nullptr), 5u);

    // A new shader's declaration: tangent frame, colours and two texture sets.
    const struct
    {
        uint32_t m_uiTransform;
        // Pairs of shader parameter and type, in the order the entries must appear in the
        // declaration.
        std::vector<std::pair<int, unsigned int>> m_kEntries;
    } akDecls[] = {
        {0,
         {{0, NiShaderDeclaration::SPTYPE_FLOAT3},
          {3, NiShaderDeclaration::SPTYPE_FLOAT3},
          {4, NiShaderDeclaration::SPTYPE_UBYTECOLOR},
          {5, NiShaderDeclaration::SPTYPE_FLOAT2},
          {6, NiShaderDeclaration::SPTYPE_FLOAT2},
          {14, NiShaderDeclaration::SPTYPE_FLOAT3},
          {13, NiShaderDeclaration::SPTYPE_FLOAT3}}},
        {1,
         {{0, NiShaderDeclaration::SPTYPE_FLOAT3},
          // Asked for as four floats; the declaration keeps blend weights as three.
          {1, NiShaderDeclaration::SPTYPE_FLOAT3},
          {2, NiShaderDeclaration::SPTYPE_UBYTE4},
          {3, NiShaderDeclaration::SPTYPE_FLOAT3}}},
    };
    for (const auto& k : akDecls)
    {
        SD kDescriptor;
        kDescriptor.Set(SD::TRANSFORM, k.m_uiTransform);
        // Row 0 is the unskinned one and gets a tangent frame, colours and two sets, making seven
        // entries. The skinned row has plain normals and makes four: position, weights, indices
        // and normal.
        if (k.m_uiTransform == 0)
        {
            kDescriptor.Set(SD::NORMAL, 2);
            kDescriptor.Set(SD::VERTEXCOLORS, 1);
            kDescriptor.Set(SD::INPUTUVCOUNT, 2);
        }
        else
            kDescriptor.Set(SD::NORMAL, 1);
        NiPointer<StdDescShader> spShader = new StdDescShader;
        ASSERT_TRUE(spMaterial->InitializeShader(spShader, kDescriptor, nullptr, 0));
        ASSERT_NE(spShader->m_spDecl, nullptr);
        // The declaration is made with 15 entries in one stream for both rows, however few of them
        // are used.
        EXPECT_EQ(spShader->m_spDecl->GetMaxEntriesPerStream(), 15u);
        EXPECT_EQ(spShader->m_spDecl->GetStreamCount(), 1u);
        // Goes past the expected entries to the end of the stream: entries 7 to 14 in the first
        // row and 4 to 14 in the second must be marked unused.
        for (unsigned int i = 0; i < 15; i++)
        {
            const NiShaderDeclaration::ShaderRegisterEntry* pkEntry = spShader->m_spDecl->GetEntry(i, 0);
            ASSERT_NE(pkEntry, nullptr);
            if (i < k.m_kEntries.size())
            {
                EXPECT_EQ(pkEntry->m_iShaderParameter, k.m_kEntries[i].first) << "entry " << i;
                EXPECT_EQ(pkEntry->m_uiType, k.m_kEntries[i].second) << "entry " << i;
            }
            else
                EXPECT_FALSE(pkEntry->IsUsed()) << "entry " << i;
        }
    }
}

namespace
{
// One change to a scene whose first descriptor and key are already taken, with what should follow
// from it. Most rows leave the expectation at its default.
struct StdKeyChange
{
    const char* m_pcName;
    // Changes the scene in place after its first key was taken.
    std::function<void(StdDescScene&, NiTriShape*)> m_pfnChange;
    // What must move: the descriptor (and so the key), neither, or the key alone.
    enum Expect
    {
        DESCRIPTOR,
        NEITHER,
        // For this value the switch checks that the key moved and puts no demand on the
        // descriptor.
        KEY
    } m_eExpect = DESCRIPTOR;
};

// Builds the descriptor afresh from the scene as it stands and returns its words by value, so
// results from before and after a change compare with one operator. EXPECT is used because a fatal
// ASSERT cannot stand in a function that returns a value.
std::array<uint32_t, 4> StdKeyWords(NiStandardMaterial* pkMaterial, StdDescScene& k)
{
    NiMaterialDescriptor kDesc;
    EXPECT_TRUE(pkMaterial->GenerateDescriptor(k.m_spShape, nullptr, k.m_spState, k.m_spEffects, kDesc));
    return {kDesc.GetWord(0), kDesc.GetWord(1), kDesc.GetWord(2), kDesc.GetWord(3)};
}

// Passes the same shape, state and effects as StdKeyWords, again with no skin, so that key and
// descriptor speak of the same scene.
NiShaderInputKey StdKeyOf(NiStandardMaterial* pkMaterial, StdDescScene& k)
{
    NiShaderInputKey kKey;
    EXPECT_TRUE(pkMaterial->GetShaderInputKey(nullptr, k.m_spShape, nullptr, k.m_spState, k.m_spEffects, kKey));
    return kKey;
}
} // namespace

// A geometry keeps its shader while the key of what the descriptor reads stays equal: every
// change made in place that changes the descriptor must change the key, and a scene left alone
// (or changed only where the descriptor does not look) keeps it.
TEST(StandardMaterialDescriptor, EveryInPlaceChangeTheDescriptorReadsChangesTheKey)
{
    NiSourceTexturePtr spTexture = NiSourceTexture::Create(new NiPixelData(4, 4, NiPixelFormat::RGBA32));
    StdDescTextureSlot() = spTexture;
    NiPointer<NiStandardMaterial> spMaterial = new NiStandardMaterial(nullptr, false);
    const StdKeyChange akChanges[] = {
        {"alpha test switched on",
         [](StdDescScene& k, NiTriShape*) {
             // The scene already holds function 4 with the switch off, so setting this one bit is
             // enough to bring the test into the descriptor. The casts in these rows rely on the
             // loop having put a property of that type into the state.
             static_cast<NiAlphaProperty*>(k.m_spState->GetProperty(NiProperty::ALPHA))->SetBit(true, 1 << 9);
         }},
        {"fog function changed",
         [](StdDescScene& k, NiTriShape*) {
             static_cast<NiFogProperty*>(k.m_spState->GetProperty(NiProperty::FOG))->SetFlags(1 | (1 << 1));
         }},
        {"specular switched off",
         [](StdDescScene& k, NiTriShape*) {
             static_cast<NiSpecularProperty*>(k.m_spState->GetProperty(NiProperty::SPECULAR))->SetFlags(0);
         }},
        {"vertex colour source changed",
         [](StdDescScene& k, NiTriShape*) {
             // Moves the source from 2 to 1 and keeps bit 3, so the lighting mode is not what
             // makes the difference. The shape has colours, without which the source would not
             // count.
             static_cast<NiVertexColorProperty*>(k.m_spState->GetProperty(NiProperty::VERTEX_COLOR))
                 ->SetFlags((1 << 4) | (1 << 3));
         }},
        {"apply mode changed", [](StdDescScene& k, NiTriShape*) { k.Texturing()->SetApplyMode(TP::APPLY_REPLACE); }},
        {"base map's texture taken away",
         [](StdDescScene& k, NiTriShape*) { k.Texturing()->GetBaseMap()->SetTexture(nullptr); }},
        {"base map reads another set",
         [](StdDescScene& k, NiTriShape*) { k.Texturing()->GetBaseMap()->SetTextureIndex(1); }},
        {"base map given a transform",
         [](StdDescScene& k, NiTriShape*) {
             k.Texturing()->GetBaseMap()->SetTextureTransform(new NiTextureTransform);
         }},
        {"glow map added", [](StdDescScene& k, NiTriShape*) { k.Texturing()->SetGlowMap(StdDescMap()); }},
        {"dark map removed", [](StdDescScene& k, NiTriShape*) { k.Texturing()->SetDarkMap(nullptr); }},
        {"decal map added", [](StdDescScene& k, NiTriShape*) { k.Texturing()->SetDecalMap(0, StdDescMap()); }},
        {"shader map added",
         [](StdDescScene& k, NiTriShape*) {
             TP::ShaderMap* pk = new TP::ShaderMap;
             pk->SetTexture(StdDescTexture());
             k.Texturing()->SetShaderMap(0, pk);
         }},
        {"property replaced in the state",
         [](StdDescScene& k, NiTriShape*) { k.m_spState->SetProperty(new NiSpecularProperty); }},
        {"light added", [](StdDescScene& k, NiTriShape*) { k.Light(new NiSpotLight); }},
        {"texture effect switched off",
         [](StdDescScene& k, NiTriShape*) {
             // The scene adds a single projected light, so the head of the list is that effect.
             // The list itself is not altered, which means the key has to notice the switch on the
             // effect.
             const NiDynamicEffectState::EffectList& kList = k.m_spEffects->GetProjLightList();
             kList.GetHead()->SetSwitch(false);
         }},
        {"texture effect clipped",
         [](StdDescScene& k, NiTriShape*) {
             static_cast<NiTextureEffect*>(k.m_spEffects->GetProjLightList().GetHead())->SetClippingPlaneEnable(true);
         }},
        {"texture effect's coordinates changed",
         [](StdDescScene& k, NiTriShape*) {
             static_cast<NiTextureEffect*>(k.m_spEffects->GetProjLightList().GetHead())
                 ->SetTextureCoordGen(NiTextureEffect::WORLD_PERSPECTIVE);
         }},
        {"vertex colours taken out of the data",
         [](StdDescScene&, NiTriShape* pkShape) {
             // Hands the data its own arrays back with null in place of the colours, so the
             // presence of vertex colours is the one thing that changes.
             NiGeometryData* pkData = pkShape->GetModelData();
             pkData->ReplaceData(pkData->GetVertexCount(), pkData->GetVertices(), pkData->GetNormals(), nullptr,
                                 pkData->GetTextures(), pkData->GetTextureSets(),
                                 pkData->GetNormalBinormalTangentMode());
         }},
        {"fixed-function drawing switched on",
         [](StdDescScene&, NiTriShape*) {
             // Flips a static setting that belongs to the class and not to the scene, which is why
             // the loop puts it back after each row.
             NiStandardMaterial::SetFixedFunctionOnly(!NiStandardMaterial::GetFixedFunctionOnly());
         },
         StdKeyChange::KEY},
        // Changes the descriptor does not read: the key may stay.
        {"base map's texture replaced by another",
         [](StdDescScene& k, NiTriShape*) { k.Texturing()->GetBaseMap()->SetTexture(StdDescTexture()); },
         StdKeyChange::NEITHER},
        {"base map's filter changed",
         [](StdDescScene& k, NiTriShape*) { k.Texturing()->GetBaseMap()->SetFilterMode(TP::FILTER_NEAREST); },
         StdKeyChange::NEITHER},
        {"nothing changed", nullptr, StdKeyChange::NEITHER},
    };
    const bool bFixedFunction = NiStandardMaterial::GetFixedFunctionOnly();
    for (const StdKeyChange& c : akChanges)
    {
        SCOPED_TRACE(c.m_pcName);
        StdDescScene kScene;
        // Colours and two texture sets are there for the rows that take colours away, change their
        // source or move the base map from set 0 to set 1.
        kScene.m_spShape = StdDescShape(true, true, 2, false);
        NiVertexColorProperty* pkColors = new NiVertexColorProperty;
        pkColors->SetFlags((2 << 4) | (1 << 3));
        kScene.m_spState->SetProperty(pkColors);
        NiSpecularProperty* pkSpecular = new NiSpecularProperty;
        pkSpecular->SetFlags(1);
        kScene.m_spState->SetProperty(pkSpecular);
        kScene.m_spState->SetProperty(new NiFogProperty);
        NiAlphaProperty* pkAlpha = new NiAlphaProperty;
        // Function 4 without the switch in bit 9: alpha testing starts off, ready for the row that
        // turns it on.
        pkAlpha->SetFlags(4 << 10);
        kScene.m_spState->SetProperty(pkAlpha);
        kScene.Texturing()->SetBaseMap(StdDescMap());
        kScene.Texturing()->SetDarkMap(StdDescMap(1));
        kScene.Light(new NiDirectionalLight);
        kScene.TextureEffect(0, 0);

        const std::array<uint32_t, 4> auiBefore = StdKeyWords(spMaterial, kScene);
        const NiShaderInputKey kBefore = StdKeyOf(spMaterial, kScene);
        // The key must depend on the scene alone; if two readings of an untouched scene differed,
        // the comparisons below would mean nothing.
        EXPECT_TRUE(StdKeyOf(spMaterial, kScene) == kBefore) << "a key taken twice";
        if (c.m_pfnChange)
            c.m_pfnChange(kScene, kScene.m_spShape);
        const bool bDescriptorMoved = StdKeyWords(spMaterial, kScene) != auiBefore;
        const bool bKeyMoved = !(StdKeyOf(spMaterial, kScene) == kBefore);
        // The central rule, checked in every row whatever it expects: a descriptor that moved must
        // not sit under an equal key, or the geometry would keep a shader made for the old one.
        if (bDescriptorMoved)
        {
            EXPECT_TRUE(bKeyMoved) << "the descriptor changed under an equal key";
        }
        // The rule above says nothing when the descriptor stays put, so the DESCRIPTOR rows must
        // also prove that their change reached it.
        switch (c.m_eExpect)
        {
        case StdKeyChange::DESCRIPTOR: EXPECT_TRUE(bDescriptorMoved) << "the case does not test what it names"; break;
        case StdKeyChange::NEITHER:
            EXPECT_FALSE(bDescriptorMoved);
            EXPECT_FALSE(bKeyMoved) << "a change the descriptor does not read moved the key";
            break;
        case StdKeyChange::KEY: EXPECT_TRUE(bKeyMoved); break;
        }
        NiStandardMaterial::SetFixedFunctionOnly(bFixedFunction);
    }
    // A copy of a state, or one refilled with the same properties, names the same contents.
    StdDescScene kScene;
    kScene.m_spShape = StdDescShape(true, false, 1, false);
    kScene.Texturing();
    const NiShaderInputKey kKey = StdKeyOf(spMaterial, kScene);
    // The copy is built before the old state is released. An equal key afterwards means that it
    // follows the properties held and not the address of the state object.
    kScene.m_spState = new NiPropertyState(*kScene.m_spState);
    kScene.m_spState->SetProperty(kScene.m_spTexturing);
    EXPECT_TRUE(StdKeyOf(spMaterial, kScene) == kKey);
    StdDescTextureSlot() = nullptr;
}
