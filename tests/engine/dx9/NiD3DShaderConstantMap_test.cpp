// Constant maps: the names of predefined and object mappings, adding and removing entries,
// and the registers each kind of entry writes for a draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DX9TestConstantTable.h"
#include "DX9TestRenderer.h"
#include "engine/dx9/NiD3DHLSLVertexShader.h"
#include "engine/dx9/NiD3DShaderConstantMap.h"
#include "engine/dx9/NiD3DVertexShader.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiColorExtraData.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiFloatsExtraData.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPointLight.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiTextureTransform.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTransform.h"
#include "platform/d3dx9/D3DX9.h"

namespace
{

using CMap = NiD3DShaderConstantMap;
using CEntry = NiShaderConstantMapEntry;
using CAttrib = NiShaderAttributeDesc;

// Checks the name lookup without a renderer or a map. The answer, the id and the row count have to
// be read together: "Invalid" and "NoSuchValue" both leave id 0 and 4 rows, and only the returned
// bool tells the known name from the unknown one.
TEST(ShaderConstantNames, PredefinedNamesGiveTheirMappingRowsAndType)
{
    struct Case
    {
        const char* name;
        bool known;
        unsigned int mapping;
        unsigned int rows;
        unsigned int type;
    };
    // A "_3" suffix lowers the rows from 4 to 3 and keeps the id, so "WorldViewProj_3" is still
    // 11. It turns the type into a 3x3 matrix for plain matrices but not for the skin ones. A
    // suffix with no name before it is not known and leaves the rows at 4.
    const Case cases[] = {
        {"WorldViewProj", true, 11, 4, CAttrib::ATTRIB_TYPE_MATRIX4},
        {"WorldViewProj_3", true, 11, 3, CAttrib::ATTRIB_TYPE_MATRIX3},
        {"WorldViewProjection", true, 11, 4, CAttrib::ATTRIB_TYPE_MATRIX4},
        {"InvProjectionTranspose", true, 14, 4, CAttrib::ATTRIB_TYPE_MATRIX4},
        {"SkinWorldViewProj_3", true, 29, 3, CAttrib::ATTRIB_TYPE_MATRIX4}, // skin values are always 4x4
        {"BoneMatrix3", true, 33, 4, CAttrib::ATTRIB_TYPE_MATRIX3},
        {"TexTransformDecal", true, 61, 4, CAttrib::ATTRIB_TYPE_MATRIX4},
        {"InvTexTransformParallaxTranspose", true, 95, 4, CAttrib::ATTRIB_TYPE_MATRIX4},
        {"Diffuse", true, 73, 4, CAttrib::ATTRIB_TYPE_POINT4},
        {"time_sin_cos_tan", true, 86, 4, CAttrib::ATTRIB_TYPE_POINT4},
        {"FogNearFar", true, 101, 4, CAttrib::ATTRIB_TYPE_POINT4},
        {"BumpLumaAndScale", true, 104, 4, CAttrib::ATTRIB_TYPE_POINT2},
        {"ParallaxOffset", true, 105, 4, CAttrib::ATTRIB_TYPE_FLOAT},
        {"TexSizeShader", true, 115, 4, CAttrib::ATTRIB_TYPE_POINT2},
        {"AlphaTestFunction", true, 116, 4, CAttrib::ATTRIB_TYPE_POINT3},
        {"AlphaTestRef", true, 117, 4, CAttrib::ATTRIB_TYPE_FLOAT},
        {"Invalid", true, 0, 4, CAttrib::ATTRIB_TYPE_UNDEFINED}, // found: id 0 is no mapping
        {"NoSuchValue", false, 0, 4, CAttrib::ATTRIB_TYPE_UNDEFINED},
        {"_3", false, 0, 4, CAttrib::ATTRIB_TYPE_UNDEFINED},
    };
    for (const Case& c : cases)
    {
        unsigned int uiMapping = 0, uiRows = 4; // as the map passes them: unknown names leave them
        EXPECT_EQ(NiShaderConstantMap::LookUpPredefinedMapping(c.name, uiMapping, uiRows), c.known) << c.name;
        EXPECT_EQ(uiMapping, c.mapping) << c.name;
        EXPECT_EQ(uiRows, c.rows) << c.name;
        EXPECT_EQ(NiShaderConstantMap::GetPredefinedMappingType(c.name), c.type) << c.name;
    }
    // Object mappings have a lookup of their own, which returns the id itself and 0 for an unknown
    // name. Id 16 takes three registers as a 3x4 matrix, and an id outside the table, such as
    // 1000, answers 0 registers.
    EXPECT_EQ(NiShaderConstantMap::LookUpObjectMapping("WorldToShadowMapMatrix"), 25u);
    EXPECT_EQ(NiShaderConstantMap::LookUpObjectMapping("Nothing"), 0u);
    EXPECT_EQ(NiShaderConstantMap::GetObjectMappingRegisterCount(16), 3u);
    EXPECT_EQ(NiShaderConstantMap::GetObjectMappingAttributeType(16), unsigned(CAttrib::ATTRIB_TYPE_MATRIX3X4));
    EXPECT_EQ(NiShaderConstantMap::GetObjectMappingRegisterCount(1000), 0u);
}

// The fixture holds one vertex program, one constant map and the state a draw reads: properties,
// effects, world transform and bound. Tests add entries to a map, call Draw and then look at the
// constant manager's copy of the registers, so they check what was staged without asking the
// device. Most entries are put at register 60 or above, the range ClearRegisters zeroes.
class ShaderConstantMaps : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_TRUE(Make());
        m_spProgram = new NiD3DVertexShader(renderer);
        m_spMap = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
        m_spState = new NiPropertyState;
        m_spEffects = new NiDynamicEffectState;
        m_kBound.SetCenterAndRadius(NiPoint3(0, 0, 0), 1.0f);
    }
    void TearDown() override
    {
        // The map and the program were both created with the renderer's pointer, so they are
        // released before the base class takes the renderer down.
        m_spMap = nullptr;
        m_spProgram = nullptr;
        DX9TestRenderer::TearDown();
    }
    bool Draw() { return Draw(m_spMap); }
    // The commit comes first because it empties the staged range. Whatever is staged afterwards
    // then comes from this one draw, which NothingStaged depends on. The skin, partition and
    // remaining pointers are null, so entries that need them have nothing to read; the result is
    // false when some entry could not be formed.
    bool Draw(CMap* pkMap, NiGeometry* pkGeometry = nullptr)
    {
        Manager()->CommitShaderConstants();
        return pkMap->SetShaderConstants(m_spProgram, pkGeometry, nullptr, nullptr, nullptr, m_spState, m_spEffects,
                                         m_kWorld, m_kBound, 0, false);
    }
    NiDX9ShaderConstantManager* Manager() const { return renderer->GetRenderState()->GetConstantManager(); }
    // Reads the manager's own values, four floats to a register: register 60 starts at float 240.
    // The result is a copy, so it can be kept and compared after later draws have written over the
    // registers.
    std::vector<float> Registers(unsigned int uiFirst, unsigned int uiCount) const
    {
        const float* pf =
            static_cast<const float*>(Manager()->GetValues(NiDX9ShaderConstantManager::VERTEX_FLOAT)) + uiFirst * 4;
        return std::vector<float>(pf, pf + uiCount * 4);
    }
    // A range whose first register is not below its end is empty. The answer is useful only right
    // after a commit and a draw, as Draw does them.
    bool NothingStaged() const
    {
        return Manager()->GetDirtyFirst(NiDX9ShaderConstantManager::VERTEX_FLOAT) >=
               Manager()->GetDirtyEnd(NiDX9ShaderConstantManager::VERTEX_FLOAT);
    }
    // The registers from 60 that a map of the one defined entry writes.
    void ExpectDefinedValue(const char* pcKey, unsigned int uiRegisters, const std::vector<float>& kExpected)
    {
        SCOPED_TRACE(pcKey);
        ClearRegisters();
        // A new map for each key keeps entries of earlier cases from writing to register 60 too,
        // and the registers are zeroed first so that a value left from the last case cannot pass
        // for a result.
        NiD3DShaderConstantMapPtr spCase = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
        ASSERT_EQ(spCase->AddPredefinedEntry(pcKey, 0, 60, nullptr), 0u);
        EXPECT_TRUE(Draw(spCase));
        EXPECT_EQ(Registers(60, uiRegisters), kExpected);
    }
    // Registers 60 and up are cleared before each case.
    void ClearRegisters()
    {
        // Sixteen registers, 60 to 75, become zero. The commit afterwards hands the zeros over, so
        // they are not mistaken for something staged by the draw under test.
        const std::vector<float> kZeros(16 * 4, 0.0f);
        Manager()->SetVertexShaderConstantF(60, kZeros.data(), 16);
        Manager()->CommitShaderConstants();
    }

    NiShaderFactory m_kShaderFactory;
    NiD3DVertexShaderPtr m_spProgram;
    NiD3DShaderConstantMapPtr m_spMap;
    NiPropertyStatePtr m_spState;
    NiDynamicEffectStatePtr m_spEffects;
    NiTransform m_kWorld;
    NiBound m_kBound;
};

// An entry is the same as another when key, extra word and flags all agree; the register plays no
// part. The second "Tint" asks for register 2 instead of 1 and is still refused with 32, while the
// third differs in the extra word, 7 against 0, and is taken.
TEST_F(ShaderConstantMaps, EntriesAreAddedOncePerKeyExtraAndFlagsAndRemovedInPlace)
{
    const float afValue[4] = {1, 2, 3, 4};
    const unsigned int uiFlags = unsigned(CEntry::SCME_MAP_CONSTANT) | CAttrib::ATTRIB_TYPE_POINT4;
    EXPECT_EQ(m_spMap->AddEntry("Tint", uiFlags, 0, 1, 1, nullptr, 16, 4, afValue, true), 0u);
    EXPECT_EQ(m_spMap->AddEntry("Tint", uiFlags, 0, 2, 1, nullptr, 16, 4, afValue, true), 32u);
    EXPECT_EQ(m_spMap->GetLastError(), 32u);
    EXPECT_EQ(m_spMap->AddEntry("Tint", uiFlags, 7, 2, 1, nullptr, 16, 4, afValue, true), 0u);
    EXPECT_EQ(m_spMap->AddEntry("WorldViewProj", CEntry::SCME_MAP_DEFINED, 0, 4, 0, nullptr, 0, 0, nullptr, false), 0u);
    // Three ways to be refused with 64: a defined entry whose name is not known, flags that name
    // no kind of entry, and an object entry whose name is no object mapping. None of them takes a
    // slot, so the count stays at the three entries accepted above.
    EXPECT_EQ(m_spMap->AddEntry("Nonsense", CEntry::SCME_MAP_DEFINED, 0, 8, 0, nullptr, 0, 0, nullptr, false), 64u);
    EXPECT_EQ(m_spMap->AddEntry("Odd", 0x70000000u, 0, 8, 0, nullptr, 0, 0, nullptr, false), 64u);
    EXPECT_EQ(m_spMap->AddEntry("Bad", CEntry::SCME_MAP_OBJECT, 0, 8, 0, nullptr, 0, 0, nullptr, false), 64u);
    ASSERT_EQ(m_spMap->GetEntryCount(), 3u);
    // Keys are compared without regard to case, and the index is the order of adding: the two
    // "Tint" entries are 0 and 1, the matrix is 2.
    EXPECT_EQ(m_spMap->GetEntryIndex("worldviewproj"), 2);
    // The constant's own copy, with the type its size names.
    CEntry* pkTint = m_spMap->GetEntry("TINT");
    ASSERT_TRUE(pkTint);
    EXPECT_TRUE(pkTint->GetOwnsData());
    // The last argument of AddEntry asked for a copy, so the entry must not point at the local
    // array, which the caller is then free to change or drop.
    EXPECT_NE(pkTint->GetDataSource(), afValue);
    EXPECT_EQ(pkTint->GetAttributeType(), unsigned(CAttrib::ATTRIB_TYPE_POINT4));

    // Removal empties the slot; the other entries keep their indices.
    EXPECT_EQ(m_spMap->RemoveEntry("Tint"), 64u); // the last error stays
    EXPECT_EQ(m_spMap->GetEntryAtIndex(0), nullptr);
    // With slot 0 empty, the search by name goes on to the second "Tint" at 1. The matrix stays at
    // 2; this matters because operator entries name their operands by index, and a shift would
    // make them read other entries.
    EXPECT_EQ(m_spMap->GetEntryIndex("Tint"), 1);
    EXPECT_EQ(m_spMap->GetEntryIndex("WorldViewProj"), 2);
    EXPECT_EQ(m_spMap->RemoveEntry("Missing"), 16u);
    EXPECT_TRUE(Draw()); // the empty slot is skipped
}

// The register count passed in is not asked for: AddPredefinedEntry works it out from the name
// and, for bone palettes, from the number of bones in the upper 16 bits of the extra word.
TEST_F(ShaderConstantMaps, DefinedEntriesTakeTheirRegisterCountsFromNameAndBones)
{
    struct Case
    {
        const char* key;
        unsigned int extra;
        unsigned int registers;
    };
    // A palette takes rows times bones: 30 bones of 3 rows are 90 registers and 30 of 4 rows are
    // 120. A "_3" suffix gives three registers, while the skin matrix with "_2" keeps all four.
    // "EyePos" is no matrix and reports 0, although a draw writes one register for it.
    const Case cases[] = {
        {"WorldViewProj", 0, 4},
        {"WorldViewProj_3", 0, 3},
        {"SkinWorldView_2", 0, 4},
        {"BoneMatrix3", 30u << 16, 90},
        {"SkinBoneMatrix4", 30u << 16, 120},
        {"TexTransformBase_3", 0, 3},
        {"EyePos", 0, 0},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(m_spMap->AddPredefinedEntry(c.key, c.extra, 0, nullptr), 0u) << c.key;
        EXPECT_EQ(m_spMap->GetEntry(c.key)->GetRegisterCount(), c.registers) << c.key;
    }
    // The series coefficients are the entry's fixed data.
    ASSERT_EQ(m_spMap->AddPredefinedEntry("TaylorSin", 0, 0, nullptr), 0u);
    // The floats are looked at as 32-bit words so that the comparison is of exact bits, with no
    // decimal rounding in between.
    const uint32_t* puiSin = static_cast<const uint32_t*>(m_spMap->GetEntry("TaylorSin")->GetDataSource());
    ASSERT_TRUE(puiSin);
    EXPECT_EQ(puiSin[1], 0xBE257EB5u);
}

// A constant has no type of its own here; its size in bytes decides how it is spread over
// registers of four floats. Every case reads from the start of the same sixteen numbers, so the
// expected values show which of them were taken and how the gaps were filled.
TEST_F(ShaderConstantMaps, ConstantEntriesAreWrittenInRegisterFormByComponentCount)
{
    const std::vector<float> kData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    struct Case
    {
        unsigned int size;
        unsigned int registers;
        std::vector<float> expected;
    };
    // One float fills all four places, and two are repeated as a pair. Three get a 1 as the fourth
    // float. A 3x3 matrix of 36 bytes gets a 0 after each row, so 4, 5, 6 begin the second
    // register instead of sliding into the first. Sizes 16, 48 and 64 already fill whole registers
    // and are copied as they lie.
    const Case cases[] = {
        {4, 1, {1, 1, 1, 1}},
        {8, 1, {1, 2, 1, 2}},
        {12, 1, {1, 2, 3, 1}},
        {16, 1, {1, 2, 3, 4}},
        {36, 3, {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}},
        {48, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {64, 4, kData},
    };
    for (const Case& c : cases)
    {
        ClearRegisters();
        NiD3DShaderConstantMapPtr spCase = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
        ASSERT_EQ(spCase->AddConstantEntry("c", CEntry::SCME_MAP_CONSTANT, 0, 60, c.registers, nullptr, c.size, 4,
                                           kData.data(), true),
                  0u);
        EXPECT_TRUE(Draw(spCase)) << c.size;
        EXPECT_EQ(Registers(60, c.registers), c.expected) << c.size;
    }
    // A size that is no value of its own is not written.
    ClearRegisters();
    ASSERT_EQ(m_spMap->AddConstantEntry("odd", CEntry::SCME_MAP_CONSTANT, 0, 60, 1, nullptr, 20, 4, kData.data(), true),
              0u);
    // Adding the 20-byte entry succeeds and the draw is what fails: five floats match none of the
    // forms above. Nothing at all is staged, not even the first four floats.
    EXPECT_FALSE(Draw());
    EXPECT_TRUE(NothingStaged());
}

TEST_F(ShaderConstantMaps, ArraysArePaddedToRegistersOfFourFloats)
{
    const std::vector<float> kData = {1, 2, 3, 4, 5, 6};
    ClearRegisters();
    // The array flag makes the last two numbers count: 24 bytes in elements of 12 are two elements
    // of three floats, each put into a register of its own. The fourth float is filled with 0
    // here, not with 1 as for a single value of three floats.
    ASSERT_EQ(m_spMap->AddConstantEntry("a", unsigned(CEntry::SCME_MAP_CONSTANT) | CAttrib::ATTRIB_TYPE_ARRAY, 0, 60, 2,
                                        nullptr, 24, 12, kData.data(), true),
              0u);
    EXPECT_TRUE(Draw());
    EXPECT_EQ(Registers(60, 2), (std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST_F(ShaderConstantMaps, GlobalEntriesWriteTheGlobalsValueAsItIsNow)
{
    const float afFirst[4] = {1, 2, 3, 4};
    // Adding the entry also creates the global named "Wind" with these first values. The map's
    // entry refers to that global by its name instead of keeping the numbers, which is why the
    // lookup through NiShaderFactory finds it straight afterwards.
    ASSERT_EQ(m_spMap->AddGlobalEntry("Wind", CAttrib::ATTRIB_TYPE_POINT4, 0, 60, 1, nullptr, 16, 16, afFirst, true),
              0u);
    NiGlobalConstantEntry* pkGlobal = NiShaderFactory::GetGlobalShaderConstantEntry("Wind");
    ASSERT_TRUE(pkGlobal);
    EXPECT_TRUE(Draw());
    EXPECT_EQ(Registers(60, 1), (std::vector<float>{1, 2, 3, 4}));
    // The value changes after the entry was added: the next draw writes the new value, even
    // though the global's buffer was replaced.
    const float afSecond[4] = {5, 6, 7, 8};
    pkGlobal->SetData(16, afSecond);
    EXPECT_TRUE(Draw());
    EXPECT_EQ(Registers(60, 1), (std::vector<float>{5, 6, 7, 8}));
    // A second map shares the global; it lives until both have released it.
    NiD3DShaderConstantMapPtr spOther = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
    // The global exists already, so the values given here are not taken over. The last check shows
    // it: after the short write the third and fourth floats are 7 and 8 from the second value, not
    // 3 and 4 from this one.
    ASSERT_EQ(spOther->AddGlobalEntry("Wind", CAttrib::ATTRIB_TYPE_POINT4, 0, 61, 1, nullptr, 16, 16, afFirst, true),
              0u);
    // The first map gives up its use, but the second still has one, so the lookup must return the
    // very same object.
    EXPECT_EQ(m_spMap->RemoveEntry("Wind"), 0u);
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("Wind"), pkGlobal);
    // A shorter value overwrites the start of the buffer, which keeps its size.
    const float afThird[2] = {9, 10};
    pkGlobal->SetData(8, afThird);
    // Eight bytes written into a buffer of sixteen replace 5 and 6 with 9 and 10 and leave 7 and 8
    // standing. The size stays 16, so the draw still writes a full register.
    EXPECT_EQ(pkGlobal->GetDataSize(), 16u);
    EXPECT_TRUE(Draw(spOther));
    EXPECT_EQ(Registers(61, 1), (std::vector<float>{9, 10, 7, 8}));
    // Destroying the second map releases the last use, and with it the global disappears from the
    // factory's lookup.
    spOther = nullptr;
    EXPECT_EQ(NiShaderFactory::GetGlobalShaderConstantEntry("Wind"), nullptr);
}

TEST_F(ShaderConstantMaps, DefinedValuesFromCameraPropertiesAndFog)
{
    NiFogProperty* pkFog = new NiFogProperty;
    pkFog->SetDepth(0.5f);
    pkFog->SetFogColor(NiColor(0.25f, 0.5f, 0.75f));
    m_spState->SetProperty(pkFog);
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetTestMode(static_cast<NiAlphaProperty::TestFunction>(4));
    pkAlpha->SetTestRef(51);
    m_spState->SetProperty(pkAlpha);
    // Near 1 and far 101 give a range of 100, and a fog depth of 0.5 makes the fog 50 units deep.
    // That gives a density of 1 / 50 = 0.02 and a fog start of 101 - 50 = 51. The end, 151, agrees
    // with 51 + 50 / 0.5, where the divisor is the maximum fog value.
    renderer->GetRenderState()->SetCameraNearAndFar(1.0f, 101.0f);
    renderer->GetRenderState()->SetMaxFogValue(0.5f);
    struct Case
    {
        const char* key;
        std::vector<float> expected;
    };
    // Values narrower than a register are filled in different ways: the density is repeated in all
    // four floats, while the near and far pair and the alpha reference, 51 / 255 = 0.2, are
    // followed by zeros. The state has no texturing property, so "BumpMatrix" falls back to ones.
    // One register is read per key, so "World" shows just the identity's first row.
    const Case cases[] = {
        {"FogNearFar", {51, 151, 0, 0}},
        {"FogColor", {0.25f, 0.5f, 0.75f, 1}},
        {"FogDensity", {0.02f, 0.02f, 0.02f, 0.02f}},
        {"AlphaTestFunction", {0, 1, 1, 1}},
        {"AlphaTestRef", {0.2f, 0, 0, 0}},
        {"BumpMatrix", {1, 1, 1, 1}},
        {"World", {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
        ExpectDefinedValue(c.key, 1, c.expected);
    // Light values of defined entries are accepted and never written.
    ClearRegisters();
    ASSERT_EQ(m_spMap->AddPredefinedEntry("LightPosWS", 0, 60, nullptr), 0u);
    EXPECT_TRUE(Draw());
    EXPECT_TRUE(NothingStaged());
    // Time values need the geometry's update time.
    ASSERT_EQ(m_spMap->AddPredefinedEntry("sin_time", 0, 61, nullptr), 0u);
    // Draw passes a null geometry, so there is no update time to read. The light entry added
    // before it is still in the map and causes no failure; the result is false because of the time
    // entry.
    EXPECT_FALSE(Draw());
}

// A map's texture transform as a matrix for row vectors (u, v, 0, 1), with its inverse and
// transposes; a map without a transform, or no map, gives the identity.
TEST_F(ShaderConstantMaps, TextureTransformsOfTheMaps)
{
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    // Method 0: scale (2, 4), then move by (0.25, 0.5).
    pkTexturing->SetBaseMap(new NiTexturingProperty::Map(
        nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP,
        new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.0f, NiPoint2(2, 4), NiPoint2(0, 0), 0)));
    // A map without a transform, as opposed to the gloss map, which is not set at all. Both must
    // come out as the identity, so a program can multiply by the matrix without asking whether a
    // transform exists.
    pkTexturing->SetDarkMap(new NiTexturingProperty::Map(nullptr, 0));
    m_spState->SetProperty(pkTexturing);
    // With row vectors the movement sits in the fourth row: (1, 1, 0, 1) becomes (2 + 0.25, 4 +
    // 0.5) = (2.25, 4.5). In the transposed form the same 0.25 and 0.5 end the first two rows.
    // Exact comparison works because these numbers are exact in binary.
    const struct
    {
        const char* key;
        std::vector<float> expected;
    } cases[] = {
        {"TexTransformBase", {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0, 0}},
        {"TexTransformBaseTranspose", {2, 0, 0, 0.25f, 0, 4, 0, 0.5f, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Singular (no third row): the inverse leaves the matrix as it was.
        {"InvTexTransformBase", {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0.25f, 0.5f, 0, 0}},
        {"TexTransformDark", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"TexTransformGloss", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases)
        ExpectDefinedValue(c.key, 4, c.expected);
}

TEST_F(ShaderConstantMaps, WorldViewProjIsTheProductOfTheRenderersMatrices)
{
    // A scale other than 1 and a movement with three different parts make sure that neither is
    // left out or put in the wrong place in the product.
    m_kWorld.m_Translate = NiPoint3(1, 2, 3);
    m_kWorld.m_fScale = 2.0f;
    ASSERT_EQ(m_spMap->AddPredefinedEntry("WorldViewProj", 0, 60, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("EyePos", 0, 64, nullptr), 0u);
    ClearRegisters();
    EXPECT_TRUE(Draw());
    // The expected world matrix is built by hand from the transform: the scale on the diagonal and
    // the translation in the fourth row, as Direct3D's row vectors need it.
    D3DXMATRIX kWorld;
    D3DXMatrixIdentity(&kWorld);
    kWorld._11 = kWorld._22 = kWorld._33 = 2.0f;
    kWorld._41 = 1, kWorld._42 = 2, kWorld._43 = 3;
    D3DXMATRIX kView(renderer->GetD3DView()), kProj(renderer->GetD3DProj()), kWorldView, kExpected;
    // World times view first, then times projection. The comparison below is exact, and
    // floating-point products can round differently when grouped another way, so the grouping is
    // part of what is checked.
    D3DXMatrixMultiply(&kWorldView, &kWorld, &kView);
    D3DXMatrixMultiply(&kExpected, &kWorldView, &kProj);
    EXPECT_EQ(Registers(60, 4), std::vector<float>(&kExpected._11, &kExpected._11 + 16));
    // The eye is the translation row of the inverse view matrix, given as a point with 1 as its
    // fourth float.
    const D3DMATRIX& kCamera = renderer->GetInvView();
    EXPECT_EQ(Registers(64, 1), (std::vector<float>{kCamera._41, kCamera._42, kCamera._43, 1.0f}));
}

// The camera's own matrices are kept from one draw to the next until the camera is set again;
// the world's follow every draw.
TEST_F(ShaderConstantMaps, CameraValuesFollowEachCameraSetAndWorldValuesEachDraw)
{
    ASSERT_EQ(m_spMap->AddPredefinedEntry("ViewProj", 0, 60, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("InvView", 0, 64, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("Proj", 0, 68, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("World", 0, 72, nullptr), 0u);
    // A second map asks for the same camera product. A matrix kept from the first map's draw must
    // also be right for this one, and both must notice when the camera is set again.
    NiD3DShaderConstantMapPtr spOther = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_EQ(spOther->AddPredefinedEntry("ViewProj", 0, 76, nullptr), 0u);
    // Works out the expected matrix from the renderer's present view and projection at the moment
    // of the call: 0 is view times projection, 1 the inverse view, and anything else the
    // projection alone.
    const auto Expected = [this](unsigned int uiWhich) {
        D3DXMATRIX kView(renderer->GetD3DView()), kProj(renderer->GetD3DProj()), kOut;
        if (uiWhich == 0)
            D3DXMatrixMultiply(&kOut, &kView, &kProj);
        else if (uiWhich == 1)
            D3DXMatrixInverse(&kOut, nullptr, &kView);
        else
            kOut = kProj;
        return std::vector<float>(&kOut._11, &kOut._11 + 16);
    };
    const NiFrustum kNarrow(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false);
    const NiFrustum kWide(-2.0f, 2.0f, 1.0f, -1.0f, 2.0f, 500.0f, false);
    struct Case
    {
        const char* what;
        NiPoint3 location;
        const NiFrustum* frustum;
        float worldX;
    };
    // From row to row one thing changes at first: the world alone, then the camera's place alone,
    // then the projection together with the world. A kept matrix that missed one of these would
    // show up in the row that changed it.
    const Case cases[] = {
        {"a first camera", NiPoint3(0, 0, 10), &kNarrow, 1.0f},
        {"the same camera, another world", NiPoint3(0, 0, 10), &kNarrow, 2.0f},
        {"the camera moved", NiPoint3(5, -3, 20), &kNarrow, 2.0f},
        {"another projection", NiPoint3(5, -3, 20), &kWide, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        renderer->Do_SetCameraData(c.location, NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0), *c.frustum,
                                   NiRect<float>(0, 1, 1, 0));
        m_kWorld.m_Translate = NiPoint3(c.worldX, 0, 0);
        // The second draw repeats the first with the camera unchanged, so it is the one that can
        // use kept matrices. The registers are zeroed before it, so those matrices still have to
        // be written again.
        for (int iDraw = 0; iDraw < 2; iDraw++)
        {
            ClearRegisters();
            EXPECT_TRUE(Draw());
            EXPECT_TRUE(Draw(spOther));
            EXPECT_EQ(Registers(60, 4), Expected(0));
            EXPECT_EQ(Registers(64, 4), Expected(1));
            EXPECT_EQ(Registers(68, 4), Expected(2));
            EXPECT_EQ(Registers(72, 4)[12], c.worldX); // the translation row
            EXPECT_EQ(Registers(76, 4), Expected(0));
        }
    }
}

// The argument before the object type picks the light by its place among those of that type,
// counted from 0. The general light type also accepts a point light, so both of the first entries
// read the same one.
TEST_F(ShaderConstantMaps, ObjectEntriesWriteTheirEffectOrItsDefaults)
{
    NiPointer<NiPointLight> spLight = new NiPointLight;
    NiPointLight* pkLight = spLight;
    // Colour times dimmer gives (1, 0.5, 0.25) x 0.5 = (0.5, 0.25, 0.125), while the undimmed
    // entry keeps the colour as set. The fourth float is 1 in both.
    pkLight->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
    pkLight->SetDimmer(0.5f);
    m_spEffects->AddEffect(pkLight);
    ASSERT_EQ(m_spMap->AddObjectEntry("Diffuse", 60, nullptr, 0, CEntry::OT_EFFECT_POINTLIGHT), 0u);
    ASSERT_EQ(m_spMap->AddObjectEntry("UndimmedDiffuse", 61, nullptr, 0, CEntry::OT_EFFECT_GENERALLIGHT), 0u);
    ClearRegisters();
    EXPECT_TRUE(Draw());
    EXPECT_EQ(Registers(60, 2), (std::vector<float>{0.5f, 0.25f, 0.125f, 1, 1, 0.5f, 0.25f, 1}));
    // Only one point light affects the geometry: the third writes its defaults and fails.
    ASSERT_EQ(m_spMap->AddObjectEntry("Diffuse", 62, nullptr, 2, CEntry::OT_EFFECT_POINTLIGHT), 0u);
    ASSERT_EQ(m_spMap->AddObjectEntry("Attenuation", 63, nullptr, 0, CEntry::OT_EFFECT_SPOTLIGHT), 0u);
    EXPECT_FALSE(Draw());
    // The failed draw still fills the registers: black with 1 as the fourth float for the missing
    // light's colour, and 1, 0, 0 for the missing spotlight's attenuation. The entry at 63 is
    // written after the one at 62 has failed, so one failure does not stop the rest.
    EXPECT_EQ(Registers(62, 2), (std::vector<float>{0, 0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(m_spMap->AddObjectEntry("NotAProperty", 64, nullptr, 0, CEntry::OT_EFFECT_POINTLIGHT), 64u);
    // The effect state is let go here, ahead of the local light, which goes out of scope at the
    // end of the test.
    m_spEffects = nullptr;
}

TEST_F(ShaderConstantMaps, OperatorEntriesCombineTwoEntriesOfTheMap)
{
    const float afVector[4] = {1, 2, 3, 1};
    float afMatrix[16] = {};
    // The matrix scales by 2 and moves x by 10, with the movement in the fourth row. The vector's
    // fourth float is 1, so the movement counts: x is 1 x 2 + 1 x 10 = 12, y is 2 x 2 = 4, z is 3
    // x 2 = 6.
    afMatrix[0] = afMatrix[5] = afMatrix[10] = 2.0f;
    afMatrix[15] = 1.0f;
    afMatrix[12] = 10.0f; // translation x
    ASSERT_EQ(m_spMap->AddConstantEntry("v", CEntry::SCME_MAP_CONSTANT, 0, 70, 1, nullptr, 16, 4, afVector, true), 0u);
    ASSERT_EQ(m_spMap->AddConstantEntry("m", CEntry::SCME_MAP_CONSTANT, 0, 71, 4, nullptr, 64, 4, afMatrix, true), 0u);
    // The operator and two entry indices share one word: the first operand in the lowest bits, the
    // second from bit 12 up and the operator above both. Here operand 0 is the vector and operand
    // 1 the matrix, in the order they were added, so the product is vector times matrix.
    const unsigned int uiMultiply =
        (unsigned(CMap::SCM_OPERATOR_MULTIPLY) << CMap::SCM_OPERATOR_SHIFT) | (1u << 12) | 0u;
    ASSERT_EQ(m_spMap->AddOperatorEntry("vm", CAttrib::ATTRIB_TYPE_POINT4, uiMultiply, 60, 1, nullptr), 0u);
    ClearRegisters();
    EXPECT_TRUE(Draw());
    EXPECT_EQ(Registers(60, 1), (std::vector<float>{12, 4, 6, 1}));

    // Adding a matrix to anything has no result.
    const unsigned int uiAdd = (unsigned(CMap::SCM_OPERATOR_ADD) << CMap::SCM_OPERATOR_SHIFT) | (0u << 12) | 1u;
    // The entry can be added although its operands do not go together; the types are looked at
    // when the draw computes the value. Register 61 then keeps its zeros.
    ASSERT_EQ(m_spMap->AddOperatorEntry("bad", CAttrib::ATTRIB_TYPE_POINT4, uiAdd, 61, 1, nullptr), 0u);
    ClearRegisters();
    EXPECT_FALSE(Draw());
    EXPECT_EQ(Registers(61, 1), (std::vector<float>{0, 0, 0, 0}));
    // An operand index with no entry is reported.
    const unsigned int uiMissing = (unsigned(CMap::SCM_OPERATOR_ADD) << CMap::SCM_OPERATOR_SHIFT) | (40u << 12) | 0u;
    ASSERT_EQ(m_spMap->AddOperatorEntry("gone", CAttrib::ATTRIB_TYPE_POINT4, uiMissing, 62, 1, nullptr), 0u);
    EXPECT_FALSE(Draw());
}

// An attribute entry looks for extra data of its own name on the geometry being drawn and falls
// back to the default given when it was added. The type of the entry, not the length of the data,
// decides how many floats are taken.
TEST_F(ShaderConstantMaps, AttributeEntriesReadTheGeometrysExtraDataOrTheirDefault)
{
    NiPointer<NiTriShape> spShape = new NiTriShape(static_cast<NiTriShapeData*>(nullptr));
    const float afScroll[3] = {0.5f, 0.25f, 9.0f};
    spShape->AddExtraData("Scroll", new NiFloatsExtraData(3, afScroll));
    spShape->AddExtraData("Tint", new NiColorExtraData(0.1f, 0.2f, 0.3f, 0.4f));
    // The data for "Short" is attached from the start, but its entry is added at the very end, so
    // the refusal it causes cannot disturb the earlier draws.
    spShape->AddExtraData("Short", new NiFloatsExtraData(3, afScroll));
    const float afDefault[4] = {7, 7, 7, 7};
    ASSERT_EQ(
        m_spMap->AddAttributeEntry("Scroll", CAttrib::ATTRIB_TYPE_POINT2, 0, 60, 1, nullptr, 0, 0, nullptr, false), 0u);
    ASSERT_EQ(m_spMap->AddAttributeEntry("Tint", CAttrib::ATTRIB_TYPE_COLOR, 0, 61, 1, nullptr, 0, 0, nullptr, false),
              0u);
    ASSERT_EQ(
        m_spMap->AddAttributeEntry("Absent", CAttrib::ATTRIB_TYPE_POINT4, 0, 62, 1, nullptr, 16, 4, afDefault, true),
        0u);
    ClearRegisters();
    EXPECT_TRUE(Draw(m_spMap, spShape));
    // "Scroll" holds three floats but is asked for as a pair, so the 9 is left out and the pair is
    // repeated to fill the register. "Absent" has no extra data and shows its default.
    EXPECT_EQ(Registers(60, 3), (std::vector<float>{0.5f, 0.25f, 0.5f, 0.25f, 0.1f, 0.2f, 0.3f, 0.4f, 7, 7, 7, 7}));
    // Without a geometry the value cannot be formed; a 4x4 matrix from three floats is refused,
    // never read past the extra data's array.
    EXPECT_FALSE(Draw(m_spMap, nullptr));
    ASSERT_EQ(
        m_spMap->AddAttributeEntry("Short", CAttrib::ATTRIB_TYPE_MATRIX4, 0, 63, 4, nullptr, 0, 0, nullptr, false), 0u);
    EXPECT_FALSE(Draw(m_spMap, spShape));
}

} // namespace

// Skinned values: the skin matrix the renderer kept with the skin instance, and the bone
// palette written in the partition's bone order; nothing without a skin or before the renderer
// has computed them, and a partition naming a bone the skin lacks fails.
// An entry an HLSL program has bound to its variable is computed as its registers take it: a
// matrix as the value of its transposed twin. What lands in the registers must be what the
// program's own write of the value leaves (the value's columns as the registers for matrices,
// the value as it is for vectors), for every matrix of the camera, world, skin and texture
// families.
TEST_F(ShaderConstantMaps, BoundEntriesWriteWhatTheProgramsOwnWriteOfTheValueLeaves)
{
    // A turned camera and a lopsided frustum keep the matrices from being symmetric. A symmetric
    // matrix equals its transpose, so a mix-up of rows and columns would go unnoticed. The three
    // directions are at right angles and of length 1, as a view matrix needs them.
    renderer->Do_SetCameraData(NiPoint3(3, -2, 10), NiPoint3(0.6f, 0, -0.8f), NiPoint3(0, 1, 0),
                               NiPoint3(0.8f, 0, 0.6f), NiFrustum(-0.5f, 0.7f, 0.4f, -0.3f, 1.0f, 100.0f, false),
                               NiRect<float>(0, 1, 1, 0));
    NiMatrix3 kTurnX, kTurnZ;
    kTurnX.MakeXRotation(0.7f);
    kTurnZ.MakeZRotation(0.4f);
    m_kWorld.m_Rotate = kTurnX * kTurnZ;
    m_kWorld.m_Translate = NiPoint3(1, 2, 3);
    m_kWorld.m_fScale = 1.5f;
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    // Makes a new map with a new transform at each call, so the base, detail and normal slots do
    // not share one object. The gloss slot is left empty on purpose of the key list, which
    // includes its transform: it is the identity there.
    const auto Map = [] {
        return new NiTexturingProperty::Map(
            nullptr, 0, NiTexturingProperty::WRAP_S_WRAP_T, NiTexturingProperty::FILTER_BILERP,
            new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.3f, NiPoint2(2, 4), NiPoint2(0.5f, 0.5f), 0));
    };
    pkTexturing->SetBaseMap(Map());
    pkTexturing->SetDetailMap(Map());
    pkTexturing->SetNormalMap(Map());
    m_spState->SetProperty(pkTexturing);
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    m_spState->SetProperty(pkMaterial);
    NiSkinDataPtr spSkinData = new NiSkinData(0, nullptr, NiTransform());
    NiSkinInstancePtr spSkin = new NiSkinInstance(spSkinData, nullptr, nullptr);
    // The skin matrix is written straight into the skin instance, taking the place of the
    // renderer's own computation. It is uneven off the diagonal for the same reason as the camera.
    const D3DXMATRIX kSkin(2, 0.5f, 0, 0, -0.5f, 3, 0.25f, 0, 0, 0, 4, 0, 5, 6, 7, 1);
    std::memcpy(spSkin->GetSkinToWorldMatrix(), &kSkin._11, sizeof(kSkin.m));

    std::vector<std::pair<std::string, bool>> kKeys; // the key, whether a matrix
    // Thirteen base names with and without "Inv" in front and "Transpose" behind give 52 matrix
    // keys, such as "InvWorldViewTranspose". The three vector keys that follow are marked false,
    // because vectors are not turned.
    for (const char* pcBase :
         {"Proj", "View", "World", "WorldView", "ViewProj", "WorldViewProj", "SkinWorldView", "SkinWorldViewProj",
          "SkinWorld", "TexTransformBase", "TexTransformDetail", "TexTransformGloss", "TexTransformNormal"})
        for (const char* pcInverse : {"", "Inv"})
            for (const char* pcTranspose : {"", "Transpose"})
                kKeys.emplace_back(std::string(pcInverse) + pcBase + pcTranspose, true);
    for (const char* pcVector : {"MaterialDiffuse", "EyePos", "EyeDir"})
        kKeys.emplace_back(pcVector, false);

    TestConstantTable* pkTable = new TestConstantTable;
    NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
    spHLSL->SetConstantTable(pkTable);
    for (const auto& [kKey, bMatrix] : kKeys)
    {
        SCOPED_TRACE(kKey);
        const unsigned int uiRegisters = bMatrix ? 4 : 1;
        // The program's table puts the variable at register 40, whereas the entry is added with
        // register 60. Binding must make the table's place win, which the check of the entry's
        // register after the draws confirms.
        pkTable->Add(kKey.c_str(), D3DXRS_FLOAT4, 40, uiRegisters);
        NiD3DShaderConstantMapPtr spBound = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
        ASSERT_EQ(spBound->AddPredefinedEntry(kKey.c_str(), 0, 60, nullptr), 0u);
        CEntry* pkEntry = spBound->GetEntry(kKey.c_str());
        const CMap::DrawContext kContext = {spHLSL,      nullptr,   spSkin,    nullptr, m_spState,
                                            m_spEffects, &m_kWorld, &m_kBound, 0};
        float afValue[16];
        unsigned int uiCode = 0;
        ASSERT_TRUE(spBound->ComputeDefinedValue(pkEntry->GetMappingID(), pkEntry, kContext, afValue, uiCode));
        const std::vector<float> kValue(afValue, afValue + uiRegisters * 4);
        // An all-zero value would look just like the cleared registers, and the test would then
        // pass even if the draw wrote nothing.
        ASSERT_NE(kValue, std::vector<float>(uiRegisters * 4, 0.0f));
        std::vector<float> kExpected = kValue;
        // Each register takes one column of the value: the float at row 3, column 0, index 12,
        // lands at index 3, the end of the first register.
        if (bMatrix)
            for (unsigned int r = 0; r < 4; r++)
                for (unsigned int c = 0; c < 4; c++)
                    kExpected[r * 4 + c] = kValue[c * 4 + r];
        const auto DrawWith = [&](CMap* pkMap, NiD3DShaderProgram* pkProgram) {
            Manager()->CommitShaderConstants();
            return pkMap->SetShaderConstants(pkProgram, nullptr, spSkin, nullptr, nullptr, m_spState, m_spEffects,
                                             m_kWorld, m_kBound, 0, false);
        };
        // The first write binds the entry through the program, the next ones are the map's own.
        for (int iDraw = 0; iDraw < 3; iDraw++)
        {
            // Zeroing the variable's four registers before each draw forces each draw to write. A
            // leftover from the one before could otherwise hide a write that never happened.
            const std::vector<float> kZeros(16, 0.0f);
            Manager()->SetVertexShaderConstantF(40, kZeros.data(), 4);
            ASSERT_TRUE(DrawWith(spBound, spHLSL));
            EXPECT_EQ(Registers(40, uiRegisters), kExpected) << "draw " << iDraw;
        }
        EXPECT_EQ(pkEntry->GetShaderRegister(), 40u);
    }
    // A light's vector values, as they are.
    NiPointer<NiPointLight> spLight = new NiPointLight;
    spLight->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
    spLight->SetAmbientColor(NiColor(0.125f, 0.25f, 0.75f));
    spLight->SetDimmer(0.5f);
    spLight->SetTranslate(NiPoint3(4, 5, 6));
    // The light's world position and direction are formed by Update from the translation set
    // above; without it the world values would not follow that translation.
    spLight->Update(0.0f);
    m_spEffects->AddEffect(spLight);
    for (const char* pcKey : {"Diffuse", "Ambient", "WorldPosition", "WorldDirection", "Attenuation"})
    {
        SCOPED_TRACE(pcKey);
        pkTable->Add(pcKey, D3DXRS_FLOAT4, 48, 1);
        NiD3DShaderConstantMapPtr spBound = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
        ASSERT_EQ(spBound->AddObjectEntry(pcKey, 60, nullptr, 0, CEntry::OT_EFFECT_POINTLIGHT), 0u);
        CEntry* pkEntry = spBound->GetEntry(pcKey);
        float afValue[16];
        // The expected value comes from the function that computes object values, called directly
        // with the light. The test thus compares how the value reaches the registers, not the
        // light arithmetic itself.
        ASSERT_TRUE(CMap::ComputeObjectValue(pkEntry->GetMappingID(), spLight, m_kWorld, m_kBound, afValue));
        const std::vector<float> kExpected(afValue, afValue + 4);
        ASSERT_NE(kExpected, std::vector<float>(4, 0.0f));
        for (int iDraw = 0; iDraw < 2; iDraw++)
        {
            const std::vector<float> kZeros(4, 0.0f);
            Manager()->SetVertexShaderConstantF(48, kZeros.data(), 1);
            Manager()->CommitShaderConstants();
            ASSERT_TRUE(spBound->SetShaderConstants(spHLSL, nullptr, nullptr, nullptr, nullptr, m_spState, m_spEffects,
                                                    m_kWorld, m_kBound, 0, false));
            EXPECT_EQ(Registers(48, 1), kExpected) << "draw " << iDraw;
        }
    }
    m_spEffects = nullptr;
    // The program lets go of the table first, and then the test gives up the reference it got from
    // creating it.
    spHLSL->SetConstantTable(nullptr);
    pkTable->Release();
}

// A bound value named by a stamp (the camera's, a light's, a material's, the fog's with the render
// state's, the ambient lights') is not computed or written again while its registers hold it:
// every change of what it reads, and every write over its registers, must be seen at the next
// draw.
TEST_F(ShaderConstantMaps, ValuesKeptInTheirRegistersFollowEveryChange)
{
    // The seven variables lie side by side from register 40 to 49, the matrix taking four and the
    // others one each. One read of ten registers therefore covers all of them, and Expected has to
    // append its values in the same order.
    TestConstantTable* pkTable = new TestConstantTable;
    pkTable->Add("ViewProj", D3DXRS_FLOAT4, 40, 4);
    pkTable->Add("Diffuse", D3DXRS_FLOAT4, 44, 1);
    pkTable->Add("WorldDirection", D3DXRS_FLOAT4, 45, 1);
    pkTable->Add("MaterialDiffuse", D3DXRS_FLOAT4, 46, 1);
    pkTable->Add("FogNearFar", D3DXRS_FLOAT4, 47, 1);
    pkTable->Add("FogColor", D3DXRS_FLOAT4, 48, 1);
    pkTable->Add("AmbientLight", D3DXRS_FLOAT4, 49, 1);
    NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
    spHLSL->SetConstantTable(pkTable);
    // The register given here is 0 for all entries. It does not matter, since the first draw
    // replaces it with the place from the program's table.
    ASSERT_EQ(m_spMap->AddPredefinedEntry("ViewProj", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddObjectEntry("Diffuse", 0, nullptr, 0, CEntry::OT_EFFECT_DIRECTIONALLIGHT), 0u);
    ASSERT_EQ(m_spMap->AddObjectEntry("WorldDirection", 0, nullptr, 0, CEntry::OT_EFFECT_DIRECTIONALLIGHT), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("MaterialDiffuse", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("FogNearFar", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("FogColor", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("AmbientLight", 0, 0, nullptr), 0u);
    NiPointer<NiDirectionalLight> spLight = new NiDirectionalLight;
    spLight->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
    spLight->Update(0.0f);
    m_spEffects->AddEffect(spLight);
    NiPointer<NiAmbientLight> spAmbient = new NiAmbientLight;
    spAmbient->SetAmbientColor(NiColor(0.125f, 0.25f, 0.5f));
    m_spEffects->AddEffect(spAmbient);
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    m_spState->SetProperty(spMaterial);
    NiPointer<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetFog(true);
    spFog->SetDepth(0.5f);
    spFog->SetFogColor(NiColor(0.25f, 0.5f, 0.75f));
    m_spState->SetProperty(spFog);
    renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                               NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false), NiRect<float>(0, 1, 1, 0));

    // What the registers must hold: the values as they are now, each as its registers take it.
    const auto Expected = [&] {
        std::vector<float> kOut;
        const CMap::DrawContext kContext = {spHLSL,      nullptr,   nullptr,   nullptr, m_spState,
                                            m_spEffects, &m_kWorld, &m_kBound, 0};
        float afValue[16];
        unsigned int uiCode = 0;
        EXPECT_TRUE(m_spMap->ComputeDefinedValue(21, m_spMap->GetEntry("ViewProj"), kContext, afValue, uiCode));
        kOut.insert(kOut.end(), afValue, afValue + 16); // ViewProjTranspose: the matrix's columns
        // The first directional light switched on, as the state's walk finds it (or the defaults).
        const NiDynamicEffect* pkFound = CMap::GetDynamicEffect(m_spEffects, CEntry::OT_EFFECT_DIRECTIONALLIGHT, 0);
        // The two light mappings, diffuse colour first and world direction second, follow the
        // order of registers 44 and 45. With no light found, the pointer is null and the call
        // fills in the defaults.
        for (unsigned int uiMapping : {6u, 10u})
        {
            EXPECT_TRUE(CMap::ComputeObjectValue(uiMapping, pkFound, m_kWorld, m_kBound, afValue));
            kOut.insert(kOut.end(), afValue, afValue + 4);
        }
        for (const char* pcKey : {"MaterialDiffuse", "FogNearFar", "FogColor", "AmbientLight"})
        {
            const CEntry* pkEntry = m_spMap->GetEntry(pcKey);
            EXPECT_TRUE(m_spMap->ComputeDefinedValue(pkEntry->GetMappingID(), pkEntry, kContext, afValue, uiCode));
            kOut.insert(kOut.end(), afValue, afValue + 4);
        }
        return kOut;
    };
    const auto DrawWith = [&] {
        Manager()->CommitShaderConstants();
        return m_spMap->SetShaderConstants(spHLSL, nullptr, nullptr, nullptr, nullptr, m_spState, m_spEffects, m_kWorld,
                                           m_kBound, 0, false);
    };
    // The first draw binds the entries, the second plans them.
    for (int iDraw = 0; iDraw < 3; iDraw++)
        ASSERT_TRUE(DrawWith());
    ASSERT_EQ(Registers(40, 10), Expected());
    // The registers already hold the right values at this point, so the extra draw can stage
    // something only if an entry is written without need.
    Manager()->CommitShaderConstants();
    ASSERT_TRUE(DrawWith());
    EXPECT_TRUE(NothingStaged()) << "nothing changed, nothing is written";

    const float afOther[4] = {7, 7, 7, 7};
    NiPointer<NiDirectionalLight> spSecond = new NiDirectionalLight;
    NiPointer<NiAmbientLight> spSecondAmbient = new NiAmbientLight;
    // The changes build on one another; nothing is undone between the rows. Each one alters at
    // least one number in the ten registers, which the last check of the loop relies on, except
    // the final row, which spoils the registers and leaves the sources alone.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"the light's colour", [&] { spLight->SetDiffuseColor(NiColor(0.25f, 0.75f, 1.0f)); }},
        {"the light's dimmer", [&] { spLight->SetDimmer(0.5f); }},
        {"the light turned",
         [&] {
             NiMatrix3 kTurn;
             kTurn.MakeYRotation(0.5f);
             spLight->SetRotate(kTurn);
             spLight->Update(0.0f);
         }},
        {"another light",
         [&] {
             m_spEffects->RemoveEffect(spLight);
             spSecond->SetDiffuseColor(NiColor(0.5f, 0.5f, 0.5f));
             spSecond->Update(0.0f);
             m_spEffects->AddEffect(spSecond);
             // From here on spLight means the second light. The switch rows after this one, and
             // the expected result of each draw, must speak of the light that is now in the effect
             // state.
             spLight = spSecond;
         }},
        // Switched in place: the state keeps its stamp, the walk finds another effect or none.
        {"the light switched off", [&] { spLight->SetSwitch(false); }},
        {"the light switched on again", [&] { spLight->SetSwitch(true); }},
        {"the material's colour", [&] { spMaterial->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f)); }},
        {"the material's alpha", [&] { spMaterial->SetAlpha(0.25f); }},
        {"the ambient light's colour", [&] { spAmbient->SetAmbientColor(NiColor(0.5f, 0.25f, 0.125f)); }},
        {"the ambient light's dimmer", [&] { spAmbient->SetDimmer(0.25f); }},
        {"a second ambient light",
         [&] {
             spSecondAmbient->SetAmbientColor(NiColor(0.0f, 0.5f, 0.0f));
             m_spEffects->AddEffect(spSecondAmbient);
         }},
        {"the first ambient light gone", [&] { m_spEffects->RemoveEffect(spAmbient); }},
        {"the fog's colour", [&] { spFog->SetFogColor(NiColor(1.0f, 0.0f, 0.5f)); }},
        {"the fog's depth", [&] { spFog->SetDepth(0.75f); }},
        {"the camera's near and far", [&] { renderer->GetRenderState()->SetCameraNearAndFar(2.0f, 50.0f); }},
        {"the maximum fog value", [&] { renderer->GetRenderState()->SetMaxFogValue(0.5f); }},
        {"the camera moved",
         [&] {
             renderer->Do_SetCameraData(NiPoint3(4, 2, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                        NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false),
                                        NiRect<float>(0, 1, 1, 0));
         }},
        {"other bytes written over the registers",
         [&] {
             for (unsigned int uiRegister = 40; uiRegister < 50; uiRegister++)
                 Manager()->SetVertexShaderConstantF(uiRegister, afOther, 1);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Taken before the change, because the last row's change writes to the registers
        // themselves. For that row, the values after the draw must equal these again; for all
        // other rows they must not.
        const std::vector<float> kBefore = Registers(40, 10);
        c.change();
        // A missing light is reported; its entries take the defaults.
        EXPECT_EQ(DrawWith(), spLight->GetSwitch());
        EXPECT_EQ(Registers(40, 10), Expected());
        // A change of the values is seen; registers written over get the values back.
        EXPECT_EQ(Registers(40, 10) == kBefore, std::string(c.what) == "other bytes written over the registers");
    }
    // An entry bound again to other registers is written there from the next draw on, and its
    // planned write follows it.
    CEntry* pkMoved = m_spMap->GetEntry("MaterialDiffuse");
    // Moves the entry away from the place the table gave it, while the entry still counts as
    // bound, so the map has to use 52 without looking the variable up again.
    pkMoved->SetShaderRegister(52);
    spMaterial->SetDiffuseColor(NiColor(0.75f, 0.5f, 0.25f));
    for (int iDraw = 0; iDraw < 3; iDraw++)
    {
        const std::vector<float> kZeros(4, 0.0f);
        // Register 52 is cleared before each of the three draws, covering the first after the
        // move, the one that plans the entry again and the one that uses the new plan.
        Manager()->SetVertexShaderConstantF(52, kZeros.data(), 1);
        ASSERT_TRUE(DrawWith());
        EXPECT_EQ(Registers(52, 1), (std::vector<float>{0.75f, 0.5f, 0.25f, spMaterial->GetAlpha()})) << iDraw;
    }
    // Puts the entry back at 46, so that the variables again fill 40 to 49 without a gap for the
    // reset check below.
    pkMoved->SetShaderRegister(46);
    // After a device reset every register is staged for the device again.
    Manager()->CommitShaderConstants();
    Manager()->ForgetDeviceValues();
    ASSERT_TRUE(DrawWith());
    // The comparisons allow a wider range: other registers may be staged as well, as long as 40 to
    // 49 are all inside. The values themselves have not changed, so it is the forgotten device
    // state alone that makes them go out again.
    EXPECT_LE(Manager()->GetDirtyFirst(NiDX9ShaderConstantManager::VERTEX_FLOAT), 40u);
    EXPECT_GE(Manager()->GetDirtyEnd(NiDX9ShaderConstantManager::VERTEX_FLOAT), 50u);
    m_spEffects = nullptr;
    spHLSL->SetConstantTable(nullptr);
    pkTable->Release();
}

// Draws of one map for the parts of several characters, in turn: a draw that repeats the last
// (nothing written over the registers, no value renewed) passes over the values its registers
// hold, but only those whose fog, effects or material are the last draw's too; each draw's
// registers must hold its own values, whatever was drawn or changed before it.
TEST_F(ShaderConstantMaps, DrawsInTurnHoldEachDrawsOwnValues)
{
    // As in the test before, the ten registers from 40 are filled without gaps. The two lights'
    // colours are apart, at 44 and 49, and Expected follows this register order, not the order in
    // which the entries were added.
    TestConstantTable* pkTable = new TestConstantTable;
    pkTable->Add("ViewProj", D3DXRS_FLOAT4, 40, 4);
    pkTable->Add("Diffuse", D3DXRS_FLOAT4, 44, 1);
    pkTable->Add("MaterialDiffuse", D3DXRS_FLOAT4, 45, 1);
    pkTable->Add("FogColor", D3DXRS_FLOAT4, 46, 1);
    pkTable->Add("AmbientLight", D3DXRS_FLOAT4, 47, 1);
    pkTable->Add("WorldDirection", D3DXRS_FLOAT4, 48, 1);
    pkTable->Add("SecondDiffuse", D3DXRS_FLOAT4, 49, 1);
    NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
    spHLSL->SetConstantTable(pkTable);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("ViewProj", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddObjectEntry("Diffuse", 0, nullptr, 0, CEntry::OT_EFFECT_DIRECTIONALLIGHT), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("MaterialDiffuse", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("FogColor", 0, 0, nullptr), 0u);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("AmbientLight", 0, 0, nullptr), 0u);
    // A second entry of the light: it takes the effect the first one's walk found for the draw.
    ASSERT_EQ(m_spMap->AddObjectEntry("WorldDirection", 0, nullptr, 0, CEntry::OT_EFFECT_DIRECTIONALLIGHT), 0u);
    // An entry of the second directional light finds its own.
    ASSERT_EQ(m_spMap->AddObjectEntry("Diffuse", 0, "SecondDiffuse", 1, CEntry::OT_EFFECT_DIRECTIONALLIGHT), 0u);
    // Another map writing the same variable at the same register, 45. Its draw replaces the
    // material colour behind the first map's back, so the first map may not go by its own last
    // draw alone.
    NiD3DShaderConstantMapPtr spOther = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_EQ(spOther->AddPredefinedEntry("MaterialDiffuse", 0, 0, nullptr), 0u);
    renderer->Do_SetCameraData(NiPoint3(0, 0, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                               NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false), NiRect<float>(0, 1, 1, 0));

    // Two characters, each with its light, ambient light and fog; parts of two materials.
    struct Character
    {
        // The effects and the fog belong to the character and are shared by its parts; each part
        // has its own property state, which receives its own material. Moving between parts
        // therefore changes the material alone, and moving between characters changes everything
        // but the camera.
        NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState;
        NiPointer<NiDirectionalLight> spLight = new NiDirectionalLight;
        NiPointer<NiDirectionalLight> spSecondLight = new NiDirectionalLight;
        NiPointer<NiAmbientLight> spAmbient = new NiAmbientLight;
        NiPointer<NiFogProperty> spFog = new NiFogProperty;
        NiPropertyStatePtr aspParts[2] = {new NiPropertyState, new NiPropertyState};
    } akCharacters[2];
    for (unsigned int c = 0; c < 2; c++)
    {
        Character& kCharacter = akCharacters[c];
        kCharacter.spLight->SetDiffuseColor(NiColor(1.0f, 0.5f * c, 0.25f));
        NiMatrix3 kTurn;
        kTurn.MakeYRotation(0.5f * c);
        kCharacter.spLight->SetRotate(kTurn);
        kCharacter.spLight->Update(0.0f);
        kCharacter.spEffects->AddEffect(kCharacter.spLight);
        kCharacter.spSecondLight->SetDiffuseColor(NiColor(0.5f, 0.25f * c, 1.0f));
        kCharacter.spEffects->AddEffect(kCharacter.spSecondLight);
        kCharacter.spAmbient->SetAmbientColor(NiColor(0.125f, 0.25f, 0.5f * c));
        kCharacter.spEffects->AddEffect(kCharacter.spAmbient);
        kCharacter.spFog->SetFog(true);
        kCharacter.spFog->SetFogColor(NiColor(0.25f * c, 0.5f, 0.75f));
        for (unsigned int p = 0; p < 2; p++)
        {
            NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
            // The factors give four different colours: parts of character 0 start with (0.1, 0.2)
            // and (0.1, 0.4), those of character 1 with (0.2, 0.2) and (0.2, 0.4). A value left
            // over from any other part is therefore visible.
            spMaterial->SetDiffuseColor(NiColor(0.1f * (c + 1), 0.2f * (p + 1), 0.3f));
            kCharacter.aspParts[p]->SetProperty(spMaterial);
            kCharacter.aspParts[p]->SetProperty(kCharacter.spFog);
        }
    }
    // What the registers from the program's first on must hold for the part drawn.
    const auto Expected = [&](const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects) {
        std::vector<float> kOut;
        const CMap::DrawContext kContext = {spHLSL,    nullptr,   nullptr,   nullptr, pkState,
                                            pkEffects, &m_kWorld, &m_kBound, 0};
        float afValue[16];
        unsigned int uiCode = 0;
        // The entry is the view-projection matrix, but it is computed under mapping 21, its
        // transposed twin, because the registers hold the matrix's columns.
        EXPECT_TRUE(m_spMap->ComputeDefinedValue(21, m_spMap->GetEntry("ViewProj"), kContext, afValue, uiCode));
        kOut.insert(kOut.end(), afValue, afValue + 16);
        const NiDynamicEffect* pkLight = CMap::GetDynamicEffect(pkEffects, CEntry::OT_EFFECT_DIRECTIONALLIGHT, 0);
        EXPECT_TRUE(CMap::ComputeObjectValue(6, pkLight, m_kWorld, m_kBound, afValue));
        kOut.insert(kOut.end(), afValue, afValue + 4);
        for (const char* pcKey : {"MaterialDiffuse", "FogColor", "AmbientLight"})
        {
            const CEntry* pkEntry = m_spMap->GetEntry(pcKey);
            EXPECT_TRUE(m_spMap->ComputeDefinedValue(pkEntry->GetMappingID(), pkEntry, kContext, afValue, uiCode));
            kOut.insert(kOut.end(), afValue, afValue + 4);
        }
        EXPECT_TRUE(CMap::ComputeObjectValue(10, pkLight, m_kWorld, m_kBound, afValue));
        kOut.insert(kOut.end(), afValue, afValue + 4);
        const NiDynamicEffect* pkSecond = CMap::GetDynamicEffect(pkEffects, CEntry::OT_EFFECT_DIRECTIONALLIGHT, 1);
        // Guards the test itself: if both walks found the same light, the registers for the first
        // and the second light could not be told apart.
        EXPECT_NE(pkSecond, pkLight);
        EXPECT_TRUE(CMap::ComputeObjectValue(6, pkSecond, m_kWorld, m_kBound, afValue));
        kOut.insert(kOut.end(), afValue, afValue + 4);
        return kOut;
    };
    const auto DrawWith = [&](NiD3DShaderConstantMap* pkMap, const NiPropertyState* pkState,
                              const NiDynamicEffectState* pkEffects) {
        Manager()->CommitShaderConstants();
        return pkMap->SetShaderConstants(spHLSL, nullptr, nullptr, nullptr, nullptr, pkState, pkEffects, m_kWorld,
                                         m_kBound, 0, false);
    };
    const auto PartOf = [&](unsigned int c, unsigned int p) { return akCharacters[c].aspParts[p].operator->(); };
    const auto EffectsOf = [&](unsigned int c) { return akCharacters[c].spEffects.operator->(); };
    // Fetches the material from the part's property state instead of keeping a pointer beside it,
    // so the later cases change the very object that the draw reads.
    const auto MaterialOf = [&](unsigned int c, unsigned int p) {
        return static_cast<NiMaterialProperty*>(PartOf(c, p)->GetProperty(NiProperty::MATERIAL));
    };
    // The first draws bind the entries and plan them.
    for (int iDraw = 0; iDraw < 3; iDraw++)
        ASSERT_TRUE(DrawWith(m_spMap, PartOf(0, 0), EffectsOf(0)));
    // The colour of part 1 of character 0, (0.1, 0.4, 0.3), kept before any case changes it. Later
    // cases give it to part 0 and return it to part 1.
    const NiColor kFirstDiffuse = MaterialOf(0, 1)->GetDiffuseColor();

    NiPointer<NiAmbientLight> spSecondAmbient = new NiAmbientLight;
    spSecondAmbient->SetAmbientColor(NiColor(0.5f, 0.0f, 0.0f));
    // Rows run in order on the same map and their effects last, so each depends on the draw before
    // it. The final three are about equal bytes: two materials of one colour, then the old colour
    // wanted again after a change in place, then materials whose alpha alone differs.
    const struct
    {
        const char* what;
        std::function<void()> before; // what happens before the draw
        unsigned int character, part;
    } cases[] = {
        {"the same part again", [] {}, 0, 0},
        {"the character's other part", [] {}, 0, 1},
        {"the other character", [] {}, 1, 0},
        {"its other part", [] {}, 1, 1},
        {"back to the first character", [] {}, 0, 0},
        {"another map drawn over the material's registers",
         [&] { ASSERT_TRUE(DrawWith(spOther, PartOf(1, 1), EffectsOf(1))); }, 0, 0},
        {"the same part after a device reset", [&] { Manager()->ForgetDeviceValues(); }, 0, 0},
        {"a light of the character changed", [&] { akCharacters[0].spLight->SetDimmer(0.5f); }, 0, 1},
        {"the other character's light turned",
         [&] {
             NiMatrix3 kTurn;
             kTurn.MakeZRotation(0.25f);
             akCharacters[1].spLight->SetRotate(kTurn);
             akCharacters[1].spLight->Update(0.0f);
         },
         1, 0},
        {"back to the first character's light", [] {}, 0, 1},
        {"its fog changed", [&] { akCharacters[0].spFog->SetFogColor(NiColor(1, 1, 1)); }, 0, 1},
        {"an ambient light added to its state", [&] { EffectsOf(0)->AddEffect(spSecondAmbient); }, 0, 1},
        {"the camera moved",
         [&] {
             renderer->Do_SetCameraData(NiPoint3(4, 2, 10), NiPoint3(0, 0, -1), NiPoint3(0, 1, 0), NiPoint3(1, 0, 0),
                                        NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f, false),
                                        NiRect<float>(0, 1, 1, 0));
         },
         0, 1},
        {"a part of the colours of the part drawn before",
         [&] {
             MaterialOf(0, 0)->SetDiffuseColor(kFirstDiffuse);
             ASSERT_TRUE(DrawWith(m_spMap, PartOf(0, 1), EffectsOf(0)));
         },
         0, 0},
        {"a part of the old colours of a material changed in place between two draws of it",
         [&] {
             ASSERT_TRUE(DrawWith(m_spMap, PartOf(0, 1), EffectsOf(0)));
             MaterialOf(0, 1)->SetDiffuseColor(NiColor(0.9f, 0.8f, 0.7f));
             ASSERT_TRUE(DrawWith(m_spMap, PartOf(0, 1), EffectsOf(0)));
         },
         0, 0},
        {"a part of another alpha alone",
         [&] {
             MaterialOf(0, 1)->SetDiffuseColor(kFirstDiffuse);
             MaterialOf(0, 1)->SetAlpha(0.5f);
             ASSERT_TRUE(DrawWith(m_spMap, PartOf(0, 0), EffectsOf(0)));
         },
         0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Some of these make draws of their own, so the draw checked below is compared with the
        // registers those left. An ASSERT inside such a function leaves that function and not the
        // test.
        c.before();
        ASSERT_TRUE(DrawWith(m_spMap, PartOf(c.character, c.part), EffectsOf(c.character)));
        EXPECT_EQ(Registers(40, 10), Expected(PartOf(c.character, c.part), EffectsOf(c.character)));
    }
    // Takes the added light out of the state while both still exist. spSecondAmbient was declared
    // after the characters, so its reference would go before their effect states do.
    EffectsOf(0)->RemoveEffect(spSecondAmbient);
    spHLSL->SetConstantTable(nullptr);
    pkTable->Release();
}

// A material colour, the fog's values and the ambient lights' sum are worked out at every draw and
// staged only when their bytes differ from the registers': the parts of characters drawn in turn,
// each with a material, a fog and lights of their own, stage nothing while their values are alike,
// and exactly the registers whose values differ when they are not.
TEST_F(ShaderConstantMaps, ValuesWorkedOutPerDrawAreStagedOnlyWhereTheirBytesDiffer)
{
    TestConstantTable* pkTable = new TestConstantTable;
    // The position in this list is the offset from register 40, for the table, for Expected and
    // for the comparison at the end. A changed order here changes all three together.
    const char* const apcKeys[] = {"MaterialDiffuse", "MaterialAmbient", "FogDensity",
                                   "FogNearFar",      "FogColor",        "AmbientLight"};
    constexpr unsigned int uiFirst = 40, uiCount = 6;
    NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
    spHLSL->SetConstantTable(pkTable);
    for (unsigned int i = 0; i < uiCount; i++)
    {
        pkTable->Add(apcKeys[i], D3DXRS_FLOAT4, uiFirst + i, 1);
        ASSERT_EQ(m_spMap->AddPredefinedEntry(apcKeys[i], 0, 0, nullptr), 0u);
    }
    // Fixes the range the fog values are computed from, so they do not depend on what the renderer
    // starts with; a later case changes it.
    renderer->GetRenderState()->SetCameraNearAndFar(1.0f, 100.0f);
    // Two characters alike: each its own fog, ambient light and effect state, each part its own material.
    struct Character
    {
        NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState;
        NiPointer<NiAmbientLight> spAmbient = new NiAmbientLight;
        NiPointer<NiFogProperty> spFog = new NiFogProperty;
        NiPointer<NiMaterialProperty> aspMaterials[2] = {new NiMaterialProperty, new NiMaterialProperty};
        NiPropertyStatePtr aspParts[2] = {new NiPropertyState, new NiPropertyState};
    } akCharacters[2];
    // Both characters get equal numbers in separate objects. A map that compared pointers would
    // see a change at every switch, and one that compares the values sees none.
    for (Character& kCharacter : akCharacters)
    {
        kCharacter.spAmbient->SetAmbientColor(NiColor(0.125f, 0.25f, 0.5f));
        kCharacter.spEffects->AddEffect(kCharacter.spAmbient);
        kCharacter.spFog->SetFog(true);
        kCharacter.spFog->SetDepth(0.5f);
        kCharacter.spFog->SetFogColor(NiColor(0.25f, 0.5f, 0.75f));
        for (unsigned int p = 0; p < 2; p++)
        {
            kCharacter.aspMaterials[p]->SetDiffuseColor(NiColor(0.5f, 0.25f, 1.0f));
            kCharacter.aspParts[p]->SetProperty(kCharacter.aspMaterials[p]);
            kCharacter.aspParts[p]->SetProperty(kCharacter.spFog);
        }
    }
    // Works the six values out afresh from the part's own state, at the time of the call, in the
    // register order of the key list.
    const auto Expected = [&](unsigned int c, unsigned int p) {
        std::vector<float> kOut;
        const CMap::DrawContext kContext = {
            spHLSL,    nullptr,   nullptr, nullptr, akCharacters[c].aspParts[p], akCharacters[c].spEffects,
            &m_kWorld, &m_kBound, 0};
        for (const char* pcKey : apcKeys)
        {
            const CEntry* pkEntry = m_spMap->GetEntry(pcKey);
            float afValue[16];
            unsigned int uiCode = 0;
            EXPECT_TRUE(m_spMap->ComputeDefinedValue(pkEntry->GetMappingID(), pkEntry, kContext, afValue, uiCode));
            kOut.insert(kOut.end(), afValue, afValue + 4);
        }
        return kOut;
    };
    // The commit in front empties the staged range, so the range read after the draw is this
    // draw's alone.
    const auto DrawPart = [&](unsigned int c, unsigned int p) {
        Manager()->CommitShaderConstants();
        return m_spMap->SetShaderConstants(spHLSL, nullptr, nullptr, nullptr, nullptr, akCharacters[c].aspParts[p],
                                           akCharacters[c].spEffects, m_kWorld, m_kBound, 0, false);
    };
    // The first draws bind the entries and plan them.
    for (int iDraw = 0; iDraw < 3; iDraw++)
        ASSERT_TRUE(DrawPart(0, 0));
    // A change may touch more than its name says, since the draw before belonged to another part.
    // In the row for a fog of another colour, the last part drawn had its own ambient colour:
    // register 41 goes back and 44 changes, so the staged range runs from 41 up to 45, with the
    // equal 42 and 43 inside it.
    const struct
    {
        const char* what;
        std::function<void()> before;
        unsigned int character, part;
    } cases[] = {
        {"the character's other part, its material alike", [] {}, 0, 1},
        {"the other character, all alike", [] {}, 1, 0},
        {"a part of another diffuse colour",
         [&] { akCharacters[1].aspMaterials[1]->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f)); }, 1, 1},
        {"back to a part of the first colour", [] {}, 0, 0},
        {"a part of another ambient colour",
         [&] { akCharacters[0].aspMaterials[1]->SetAmbientColor(NiColor(0.0f, 1.0f, 0.0f)); }, 0, 1},
        {"a fog of another colour", [&] { akCharacters[1].spFog->SetFogColor(NiColor(1.0f, 1.0f, 1.0f)); }, 1, 0},
        {"a fog of another depth", [&] { akCharacters[0].spFog->SetDepth(0.25f); }, 0, 0},
        {"the camera's near and far", [&] { renderer->GetRenderState()->SetCameraNearAndFar(2.0f, 50.0f); }, 0, 0},
        {"an ambient light of another colour",
         [&] { akCharacters[1].spAmbient->SetAmbientColor(NiColor(0.5f, 0.5f, 0.5f)); }, 1, 0},
        {"the first character again, nothing changed since its last draw", [] {}, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.before();
        // A copy of what the last draw left. Comparing it with the registers after the draw tells
        // which of them really had to change.
        const std::vector<float> kBefore = Registers(uiFirst, uiCount);
        ASSERT_TRUE(DrawPart(c.character, c.part));
        const std::vector<float> kAfter = Registers(uiFirst, uiCount);
        EXPECT_EQ(kAfter, Expected(c.character, c.part));
        // The staged range is that of the registers whose bytes changed, or empty.
        unsigned int uiChangedFirst = uiCount, uiChangedEnd = 0;
        // Starts from an empty range, first at 6 and end at 0, and widens it by each register that
        // differs. If registers 2 and 4 differ, the result is 2 to 5, the end being one past the
        // last. Bytes are compared, as floats would call 0 and -0 equal.
        for (unsigned int i = 0; i < uiCount; i++)
            if (std::memcmp(&kBefore[i * 4], &kAfter[i * 4], 4 * sizeof(float)) != 0)
            {
                uiChangedFirst = std::min(uiChangedFirst, i);
                uiChangedEnd = i + 1;
            }
        if (uiChangedEnd == 0)
            EXPECT_TRUE(NothingStaged());
        else
        {
            // The manager's range is in registers of the whole file, so the offsets are moved up
            // by 40. The check is exact at both ends: a register staged without need at either
            // side would fail it.
            EXPECT_EQ(Manager()->GetDirtyFirst(NiDX9ShaderConstantManager::VERTEX_FLOAT), uiFirst + uiChangedFirst);
            EXPECT_EQ(Manager()->GetDirtyEnd(NiDX9ShaderConstantManager::VERTEX_FLOAT), uiFirst + uiChangedEnd);
        }
    }
    spHLSL->SetConstantTable(nullptr);
    pkTable->Release();
}

// A map compares its planned entries one by one only after some entry's revision moved: every
// change of what an entry says moves the revision of all (a set to the same value does not), and
// a map whose entry changed writes it as it says now, also after other maps' entries changed.
TEST_F(ShaderConstantMaps, EntryChangesAreSeenThroughTheRevisionOfAll)
{
    // An entry that belongs to no map, so the first half tests the counting alone, without any
    // draw.
    CEntry kEntry("Probe", unsigned(CEntry::SCME_MAP_DEFINED) | CAttrib::ATTRIB_TYPE_POINT4, 0, 10, 1, nullptr);
    // The first six rows set something different from what the entry holds, by adding 1 or
    // flipping a bit or flag, so they must count as changes. The last two must not: one sets the
    // same register again, and the other stores the variable's class, which says nothing about
    // what is written where.
    const struct
    {
        const char* what;
        std::function<void()> change;
        bool moves;
    } changes[] = {
        {"the flags", [&] { kEntry.SetFlags(kEntry.GetFlags() ^ 1u); }, true},
        {"the mapping", [&] { kEntry.SetMappingID(kEntry.GetMappingID() + 1); }, true},
        {"the extra word", [&] { kEntry.SetExtra(kEntry.GetExtra() + 1); }, true},
        {"the register", [&] { kEntry.SetShaderRegister(kEntry.GetShaderRegister() + 1); }, true},
        {"the register count", [&] { kEntry.SetRegisterCount(kEntry.GetRegisterCount() + 1); }, true},
        {"the binding", [&] { kEntry.SetVariableHookupValid(!kEntry.IsVariableHookupValid()); }, true},
        {"the register set to what it is", [&] { kEntry.SetShaderRegister(kEntry.GetShaderRegister()); }, false},
        {"the variable's class", [&] { kEntry.SetVariableClass(&kEntry, 3); }, false},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.what);
        // Both counters are read before the change, the one shared by all entries and the entry's
        // own, because a change has to move them together. A map looks at the shared one first to
        // learn whether it must compare at all.
        const uint64_t uiBefore = CEntry::GetRevisionOfAll();
        const unsigned int uiOwnBefore = kEntry.GetRevision();
        c.change();
        EXPECT_EQ(CEntry::GetRevisionOfAll() != uiBefore, c.moves);
        EXPECT_EQ(kEntry.GetRevision() != uiOwnBefore, c.moves);
    }

    // The two maps' variables have registers of their own, 44 and 45, so a draw of one cannot
    // overwrite what is checked for the other.
    TestConstantTable* pkTable = new TestConstantTable;
    pkTable->Add("MaterialDiffuse", D3DXRS_FLOAT4, 44, 1);
    pkTable->Add("MaterialAmbient", D3DXRS_FLOAT4, 45, 1);
    NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
    spHLSL->SetConstantTable(pkTable);
    ASSERT_EQ(m_spMap->AddPredefinedEntry("MaterialDiffuse", 0, 0, nullptr), 0u);
    NiD3DShaderConstantMapPtr spOther = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_EQ(spOther->AddPredefinedEntry("MaterialAmbient", 0, 0, nullptr), 0u);
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetDiffuseColor(NiColor(0.25f, 0.5f, 0.75f));
    m_spState->SetProperty(spMaterial);
    const std::vector<float> kDiffuse = {0.25f, 0.5f, 0.75f, spMaterial->GetAlpha()};
    const auto DrawWith = [&](CMap* pkMap) {
        Manager()->CommitShaderConstants();
        return pkMap->SetShaderConstants(spHLSL, nullptr, nullptr, nullptr, nullptr, m_spState, m_spEffects, m_kWorld,
                                         m_kBound, 0, false);
    };
    for (int iDraw = 0; iDraw < 3; iDraw++)
        ASSERT_TRUE(DrawWith(m_spMap) && DrawWith(spOther));
    CEntry* pkDiffuse = m_spMap->GetEntry("MaterialDiffuse");
    CEntry* pkAmbient = spOther->GetEntry("MaterialAmbient");
    // The second row moves the shared revision through a foreign entry: the map has to compare its
    // own entries, finds them as they were and writes to 44 as before. The last row takes the
    // binding away, so the next draw asks the program's table again, which still says 44.
    const struct
    {
        const char* what;
        std::function<void()> change;
        unsigned int where; // the register the diffuse colour must be in after the draw
    } cases[] = {
        {"nothing changed", [] {}, 44},
        {"another map's entry moved", [&] { pkAmbient->SetShaderRegister(50); }, 44},
        {"the entry moved", [&] { pkDiffuse->SetShaderRegister(52); }, 52},
        {"the entry moved back", [&] { pkDiffuse->SetShaderRegister(44); }, 44},
        {"the entry unbound: bound again from the table", [&] { pkDiffuse->SetVariableHookupValid(false); }, 44},
    };
    const std::vector<float> kZeros(4, 0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // Twice: the draw after a change and the one after that, planned again.
        for (int iDraw = 0; iDraw < 2; iDraw++)
        {
            // Both possible places are zeroed, not just the expected one. A draw that still wrote
            // to the place from before the move would leave the colour in the other register,
            // where the last check of the loop wants zeros.
            for (unsigned int uiRegister : {44u, 52u})
                Manager()->SetVertexShaderConstantF(uiRegister, kZeros.data(), 1);
            ASSERT_TRUE(DrawWith(m_spMap));
            EXPECT_EQ(Registers(c.where, 1), kDiffuse) << "draw " << iDraw;
            EXPECT_EQ(Registers(c.where == 44 ? 52 : 44, 1), kZeros) << "draw " << iDraw;
        }
    }
    spHLSL->SetConstantTable(nullptr);
    pkTable->Release();
}

// An object entry keeps the effect the state's walk found: a light that becomes shadow-casting
// in place leaves the plain lights' walk to the next one.
TEST_F(ShaderConstantMaps, ObjectEntriesFollowALightMadeShadowCasting)
{
    // One entry for the first plain directional light and two lights in the state, red and green,
    // so that the colour in register 44 tells which of them was found.
    TestConstantTable* pkTable = new TestConstantTable;
    pkTable->Add("Diffuse", D3DXRS_FLOAT4, 44, 1);
    NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
    spHLSL->SetConstantTable(pkTable);
    ASSERT_EQ(m_spMap->AddObjectEntry("Diffuse", 0, nullptr, 0, CEntry::OT_EFFECT_DIRECTIONALLIGHT), 0u);
    NiPointer<NiDirectionalLight> spFirst = new NiDirectionalLight;
    spFirst->SetDiffuseColor(NiColor(1.0f, 0.0f, 0.0f));
    NiPointer<NiDirectionalLight> spSecond = new NiDirectionalLight;
    spSecond->SetDiffuseColor(NiColor(0.0f, 1.0f, 0.0f));
    m_spEffects->AddEffect(spFirst);
    m_spEffects->AddEffect(spSecond);
    const auto DiffuseOf = [&](const NiDynamicEffect* pkLight) {
        float afValue[16];
        EXPECT_TRUE(CMap::ComputeObjectValue(6, pkLight, m_kWorld, m_kBound, afValue));
        return std::vector<float>(afValue, afValue + 4);
    };
    // Each value but the last comes twice, so the sequence has a repeated draw in both states as
    // well as the change there and back. Nothing is added to the effect state or removed from it
    // after the start; the flag on the light is all that changes.
    for (bool bShadow : {false, false, true, true, false})
    {
        SCOPED_TRACE(bShadow);
        spFirst->SetShadowCasting(bShadow);
        Manager()->CommitShaderConstants();
        ASSERT_TRUE(m_spMap->SetShaderConstants(spHLSL, nullptr, nullptr, nullptr, nullptr, m_spState, m_spEffects,
                                                m_kWorld, m_kBound, 0, false));
        // While the first light casts shadows, the walk over plain lights passes it by and the
        // second light becomes number 0. The draw succeeds in both states, because a plain light
        // is left.
        EXPECT_EQ(Registers(44, 1), DiffuseOf(bShadow ? spSecond : spFirst));
    }
    m_spEffects = nullptr;
    spHLSL->SetConstantTable(nullptr);
    pkTable->Release();
}

TEST_F(ShaderConstantMaps, SkinnedValuesComeFromTheSkinInstance)
{
    auto* boneData = new NiSkinData::BoneRecord[3];
    NiAVObject** bones = new NiAVObject*[3];
    NiNodePtr root = new NiNode;
    for (int b = 0; b < 3; ++b)
    {
        NiNode* bone = new NiNode;
        root->AttachChild(bone);
        bones[b] = bone;
    }
    NiSkinDataPtr skinData = new NiSkinData(3, boneData, NiTransform());
    NiSkinInstancePtr skin = new NiSkinInstance(skinData, root, bones);
    // The partition names two of the three bones, 2 and then 0, so the palette has to be put in
    // that order and bone 1 left out. A palette copied as it lies in the skin would fail.
    NiSkinPartition::Partition partition;
    partition.m_usBones = 2;
    partition.m_pusBones = static_cast<unsigned short*>(NiMemAlloc(2 * sizeof(unsigned short)));
    partition.m_pusBones[0] = 2;
    partition.m_pusBones[1] = 0;

    ASSERT_EQ(m_spMap->AddPredefinedEntry("SkinWorldViewProj", 0, 60, nullptr), 0u);
    // The upper half of the extra word holds two bones, so the palette takes 2 x 3 = 6 registers,
    // 64 to 69, right behind the matrix in 60 to 63. The checks read these ten registers as one
    // block.
    ASSERT_EQ(m_spMap->AddPredefinedEntry("BoneMatrix3", 2u << 16, 64, nullptr), 0u);
    auto draw = [&](const NiSkinInstance* pkSkin, const NiSkinPartition::Partition* pkPartition) {
        Manager()->CommitShaderConstants();
        return m_spMap->SetShaderConstants(m_spProgram, nullptr, pkSkin, pkPartition, nullptr, m_spState, m_spEffects,
                                           m_kWorld, m_kBound, 0, false);
    };
    // Before the renderer computed anything there is nothing to write.
    ClearRegisters();
    EXPECT_TRUE(draw(skin, &partition));
    EXPECT_EQ(Registers(60, 10), std::vector<float>(40, 0.0f));

    float* pfSkin = skin->GetSkinToWorldMatrix();
    const D3DXMATRIX kSkin(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1);
    std::memcpy(pfSkin, &kSkin._11, sizeof(kSkin.m));
    // Room for three bones of three rows of 16 bytes: 144 bytes, or 36 floats. The row count is
    // set as well, since it tells a reader of the buffer where the next bone begins.
    ASSERT_TRUE(skin->ReserveBoneMatrices(3 * 3 * 16));
    skin->SetBoneMatrixRows(3);
    for (int i = 0; i < 3 * 12; ++i)
        skin->GetBoneMatrices()[i] = 100.0f * (i / 12) + static_cast<float>(i % 12); // bone b: 100 b + k
    ClearRegisters();
    EXPECT_TRUE(draw(skin, &partition));
    D3DXMATRIX kView(renderer->GetD3DView()), kProj(renderer->GetD3DProj()), kSkinView, kSkinViewProj;
    // The skin matrix takes the place of the world matrix in the product, so m_kWorld has no part
    // in the result.
    D3DXMatrixMultiply(&kSkinView, &kSkin, &kView);
    D3DXMatrixMultiply(&kSkinViewProj, &kSkinView, &kProj);
    EXPECT_EQ(Registers(60, 4), std::vector<float>(&kSkinViewProj._11, &kSkinViewProj._11 + 16));
    std::vector<float> expected;
    // Bone 2 comes first with 200 to 211, then bone 0 with 0 to 11, twelve floats or three
    // registers each.
    for (int bone : {2, 0})
        for (int k = 0; k < 12; ++k)
            expected.push_back(100.0f * bone + k);
    EXPECT_EQ(Registers(64, 6), expected);

    // Without a skin the entries write nothing and are no failure.
    ClearRegisters();
    EXPECT_TRUE(draw(nullptr, nullptr));
    EXPECT_EQ(Registers(60, 10), std::vector<float>(40, 0.0f));

    // A partition naming bone 7 of a three-bone skin is refused.
    partition.m_pusBones[0] = 7;
    EXPECT_FALSE(draw(skin, &partition));
}

// The bone palette of a skinned draw through an HLSL program, as the renderer computes it from the
// bones at each frame: a bone moved since the last draw is uploaded again, its changed rows alone,
// in the part's bone order; bones that hold still upload nothing.
TEST_F(ShaderConstantMaps, AMovedBoneIsUploadedAgainInThePartsOrder)
{
    NiNodePtr root = new NiNode;
    NiAVObject** bones = new NiAVObject*[3];
    for (int b = 0; b < 3; ++b)
    {
        NiNode* bone = new NiNode;
        // Nine different numbers, 1 to 3, 11 to 13 and 21 to 23, so a row in the registers shows
        // both its bone and its axis.
        bone->SetTranslate(NiPoint3(10.0f * b + 1, 10.0f * b + 2, 10.0f * b + 3));
        root->AttachChild(bone);
        bones[b] = bone;
    }
    NiSkinDataPtr skinData = new NiSkinData(3, new NiSkinData::BoneRecord[3], NiTransform());
    NiSkinInstancePtr skin = new NiSkinInstance(skinData, root, bones);
    NiSkinPartition::Partition partition;
    partition.m_usBones = 3;
    partition.m_pusBones = static_cast<unsigned short*>(NiMemAlloc(3 * sizeof(unsigned short)));
    // The palette order puts bone 2 in registers 20 to 22, bone 0 in 23 to 25 and bone 1 in 26 to
    // 28.
    const unsigned short order[3] = {2, 0, 1};
    std::memcpy(partition.m_pusBones, order, sizeof(order));

    TestConstantTable* pkTable = new TestConstantTable;
    pkTable->Add("BoneMatrix3", D3DXRS_FLOAT4, 20, 9);
    NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
    spHLSL->SetConstantTable(pkTable);
    pkTable->Release();
    ASSERT_EQ(m_spMap->AddPredefinedEntry("BoneMatrix3", 3u << 16, 0, nullptr), 0u);
    // A frame: the bones' world transforms, the palette computed, the draw's constants uploaded.
    const auto frame = [&] {
        root->Update(0.0f);
        // The renderer keeps the palette by frame, so a new number marks this as another frame.
        // The root is updated before it, because the palette is computed from the bones' world
        // transforms.
        skin->SetFrameID(skin->GetFrameID() + 1);
        renderer->CalculateBoneMatrices(skin, NiTransform(), true, 3, true);
        // Sends off whatever is still staged before the log is cleared, so that the calls returned
        // below are those of this palette alone. The second commit is what turns the staged
        // registers into device calls.
        Manager()->CommitShaderConstants();
        ClearLog();
        EXPECT_TRUE(m_spMap->SetShaderConstants(spHLSL, nullptr, skin, &partition, nullptr, m_spState, m_spEffects,
                                                m_kWorld, m_kBound, 0, false));
        Manager()->CommitShaderConstants();
        return Calls({"SetVertexShaderConstantF"});
    };
    // Each bone's rows (R | t) with R the identity, in the part's order.
    const auto palette = [&] {
        std::vector<float> kRows;
        for (unsigned short b : order)
        {
            // The third row ends with the z translation, the second with y and the first with x.
            // Reading the world transforms here means that the expectation follows each move
            // without numbers of its own.
            const NiPoint3& t = bones[b]->GetWorldTranslate();
            const float afRows[12] = {1, 0, 0, t.x, 0, 1, 0, t.y, 0, 0, 1, t.z};
            kRows.insert(kRows.end(), afRows, afRows + 12);
        }
        return kRows;
    };
    // The strings give the first register and the number of registers sent. The moves add up: bone
    // 0 keeps its height of 50 in the last case, where just its y changes, from 2 to 7.
    const struct
    {
        const char* what;
        std::function<void()> move;
        std::vector<std::string> uploads;
    } cases[] = {
        {"the first frame", [] {}, {"SetVertexShaderConstantF(20, 9)"}},
        {"nothing moved", [] {}, {}},
        // Bone 0 is the part's second: its third row (register 25) holds its height.
        {"bone 0 raised", [&] { bones[0]->SetTranslate(NiPoint3(1, 2, 50)); }, {"SetVertexShaderConstantF(25, 1)"}},
        // Bone 2 is the part's first (its first row, register 20, changed) and bone 0 its second
        // (its second row, 24): from 20 to bone 0's last row.
        {"bones 2 and 0 moved",
         [&] {
             bones[2]->SetTranslate(NiPoint3(-5, 22, 23));
             bones[0]->SetTranslate(NiPoint3(1, 7, 50));
         },
         {"SetVertexShaderConstantF(20, 6)"}},
    };
    for (const auto& c : cases)
    {
        c.move();
        EXPECT_EQ(frame(), c.uploads) << c.what;
        // Looks at all nine registers, the ones that were not sent again included, so a partial
        // upload must leave a complete and correct palette behind.
        EXPECT_EQ(Registers(20, 9), palette()) << c.what;
    }
    spHLSL->SetConstantTable(nullptr);
}

// A bone palette bound to an HLSL program's variable is staged as the program's own array write
// stages it: in the part's order from the register the table gives, the variable's registers as
// they are without a part, nothing but a failure for a part naming a bone the skin lacks, the
// elements that fit of a palette past the register file, and after the entry was bound to another
// program's table, where that other table put it.
TEST_F(ShaderConstantMaps, BonePalettesAreStagedAsTheProgramsArrayWriteStagesThem)
{
    NiNodePtr root = new NiNode;
    NiAVObject** bones = new NiAVObject*[3];
    for (int b = 0; b < 3; ++b)
    {
        bones[b] = new NiNode;
        root->AttachChild(bones[b]);
    }
    NiSkinDataPtr skinData = new NiSkinData(3, new NiSkinData::BoneRecord[3], NiTransform());
    NiSkinInstancePtr skin = new NiSkinInstance(skinData, root, bones);
    ASSERT_TRUE(skin->ReserveBoneMatrices(3 * 3 * 16));
    skin->SetBoneMatrixRows(3);
    for (int i = 0; i < 3 * 12; ++i)
        skin->GetBoneMatrices()[i] = 100.0f * (i / 12) + static_cast<float>(i % 12); // bone b: 100 b + k
    // Builds the rows for a list of bones with the numbering used above: RowsOf({2, 0}) is 200 to
    // 211 followed by 0 to 11.
    const auto RowsOf = [](std::initializer_list<int> kBones) {
        std::vector<float> kRows;
        for (int b : kBones)
            for (int k = 0; k < 12; ++k)
                kRows.push_back(100.0f * b + k);
        return kRows;
    };
    // The number of float registers for vertex programs, that is, one past the last. The case at
    // the end of the file puts the palette three registers before it, where one bone of three rows
    // fits and the second would run over.
    const unsigned int uiLast = Manager()->GetRegisterCount(NiDX9ShaderConstantManager::VERTEX_FLOAT);
    // Result and rows are separate expectations, because a failed draw can still have staged
    // something. The palette past the end fails and keeps its first bone, while the part naming
    // bone 7 fails and stages nothing, not even the valid bone 2 in front of it.
    const struct
    {
        const char* what;
        std::vector<unsigned short> order; // the part's bones; none: no part
        unsigned int variable, count;      // where the drawing program's table puts the palette
        D3DXPARAMETER_CLASS eClass;
        bool otherTableFirst; // the entry bound to another program's table (at register 30) first
        bool result;
        unsigned int first; // the registers that must hold the rows
        std::vector<float> rows;
    } cases[] = {
        {"a part's bones in its order", {2, 0}, 20, 6, D3DXPC_VECTOR, false, true, 20, RowsOf({2, 0})},
        {"a variable of column matrices, taken as it is",
         {2, 0},
         20,
         6,
         D3DXPC_MATRIX_COLUMNS,
         false,
         true,
         20,
         RowsOf({2, 0})},
        {"no part: the skin's bones as they lie, the variable's registers",
         {},
         20,
         9,
         D3DXPC_VECTOR,
         false,
         true,
         20,
         RowsOf({0, 1, 2})},
        {"a part naming a bone the skin lacks",
         {2, 7},
         20,
         6,
         D3DXPC_VECTOR,
         false,
         false,
         20,
         std::vector<float>(24, 0.0f)},
        {"a palette past the register file: the bones that fit",
         {2, 0},
         uiLast - 3,
         6,
         D3DXPC_VECTOR,
         false,
         false,
         uiLast - 3,
         RowsOf({2})},
        {"the entry bound to another program's table first",
         {1, 2},
         20,
         6,
         D3DXPC_VECTOR,
         true,
         true,
         30,
         RowsOf({1, 2})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<float> kZeros(size_t(uiLast) * 4, 0.0f);
        // Zeroes the entire register file rather than the few registers of one case, since the
        // palette moves from case to case and an old one must not be taken for a new one.
        Manager()->SetVertexShaderConstantF(0, kZeros.data(), uiLast);
        NiSkinPartition::Partition partition;
        partition.m_usBones = static_cast<unsigned short>(c.order.size());
        // Room for three indices in each case, which is more than the longest order needs. With an
        // empty order nothing is copied, and DrawWith passes a null partition instead.
        partition.m_pusBones = static_cast<unsigned short*>(NiMemAlloc(3 * sizeof(unsigned short)));
        std::copy(c.order.begin(), c.order.end(), partition.m_pusBones);
        TestConstantTable* pkTable = new TestConstantTable;
        pkTable->Add("BoneMatrix3", D3DXRS_FLOAT4, c.variable, c.count, c.eClass);
        NiD3DHLSLVertexShaderPtr spHLSL = new NiD3DHLSLVertexShader(renderer);
        spHLSL->SetConstantTable(pkTable);
        pkTable->Release();
        NiD3DShaderConstantMapPtr spMap = new CMap(renderer, NiGPUProgram::PROGRAM_VERTEX);
        // Three bones in the extra word, whatever the part holds; a part of two bones then fills
        // six registers.
        ASSERT_EQ(spMap->AddPredefinedEntry("BoneMatrix3", 3u << 16, 0, nullptr), 0u);
        const auto DrawWith = [&](NiD3DShaderProgram* pkProgram) {
            Manager()->CommitShaderConstants();
            return spMap->SetShaderConstants(pkProgram, nullptr, skin, c.order.empty() ? nullptr : &partition, nullptr,
                                             m_spState, m_spEffects, m_kWorld, m_kBound, 0, false);
        };
        if (c.otherTableFirst)
        {
            // Binds the entry through a program whose table says 30, while the program drawn
            // afterwards says 20. A bound entry keeps its place, so the rows are expected at 30 in
            // the checks below.
            TestConstantTable* pkOther = new TestConstantTable;
            pkOther->Add("BoneMatrix3", D3DXRS_FLOAT4, 30, 6);
            NiD3DHLSLVertexShaderPtr spOther = new NiD3DHLSLVertexShader(renderer);
            spOther->SetConstantTable(pkOther);
            pkOther->Release();
            for (int iDraw = 0; iDraw < 2; iDraw++)
                ASSERT_TRUE(DrawWith(spOther));
            // Wipes the rows the first program's draws left at 30, so that finding them there
            // later proves that the second program's draws wrote them.
            Manager()->SetVertexShaderConstantF(0, kZeros.data(), uiLast);
            spOther->SetConstantTable(nullptr);
        }
        // The first draw binds the entry through the program, the next ones are the map's own.
        for (int iDraw = 0; iDraw < 3; iDraw++)
        {
            // The result is checked for each of the three draws, so a failure must be reported
            // each time and not just while the entry is being bound.
            EXPECT_EQ(DrawWith(spHLSL), c.result) << "draw " << iDraw;
            EXPECT_EQ(Registers(c.first, static_cast<unsigned int>(c.rows.size() / 4)), c.rows) << "draw " << iDraw;
        }
        spHLSL->SetConstantTable(nullptr);
    }
}

// Programs multiply a row vector by a 4x4 value, (p, 1) x M: a texture effect's projection
// transform must then give the effect's coordinates of p, translation included, as the
// fixed-function stages compute them; the three-row form carries the matrix rows alone.
TEST(ShaderConstantObjectValues, TextureEffectProjectionsGiveTheEffectsCoordinates)
{
    // The three kinds of coordinates make the effect build its world projection in different ways.
    // The turned cases need the rotation the right way round, and the moved ones the translation
    // in the right row.
    const struct
    {
        const char* name;
        NiTextureEffect::CoordGenType eCoords;
        float fTurn;
        NiPoint3 kTranslate;
    } cases[] = {
        {"world parallel, turned and moved", NiTextureEffect::WORLD_PARALLEL, 0.6f, NiPoint3(3.0f, -1.0f, 2.0f)},
        {"world perspective at the origin", NiTextureEffect::WORLD_PERSPECTIVE, 0.0f, NiPoint3(0, 0, 0)},
        {"sphere map (translation 0.5, 0.5)", NiTextureEffect::SPHERE_MAP, 0.3f, NiPoint3(5.0f, 0, 0)},
    };
    // No two parts of the point are alike and none is 0, so each row of the matrix has a visible
    // share in the result.
    const NiPoint3 kPoint(0.5f, -1.0f, 2.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiPointer<NiTextureEffect> spEffect = new NiTextureEffect;
        NiMatrix3 kTurn;
        kTurn.MakeZRotation(c.fTurn);
        spEffect->SetRotate(kTurn);
        spEffect->SetTranslate(c.kTranslate);
        spEffect->SetTextureCoordGen(c.eCoords);
        // The projection scales the axes by 1, 0.5 and 2, so swapped axes give another result. It
        // has to be set before Update, which forms the world projection read below.
        spEffect->SetModelProjectionMatrix(NiMatrix3(1, 0, 0, 0, 0.5f, 0, 0, 0, 2));
        spEffect->SetModelProjectionTranslation(NiPoint3(0.25f, 0.75f, 0.0f));
        spEffect->Update(0.0f);
        const NiMatrix3& kProjection = spEffect->GetWorldProjectionMatrix();
        // The engine's own convention: the matrix times a column vector, plus the translation. The
        // shader value must lead to the same point although it is multiplied from the other side.
        const NiPoint3 kExpected = kProjection * kPoint + spEffect->GetWorldProjectionTranslation();

        float afValue[16];
        // Mapping 23 is the 4x4 form. For a row vector it has to hold the projection's transpose
        // with the translation in the fourth row.
        ASSERT_TRUE(NiD3DShaderConstantMap::ComputeObjectValue(23, spEffect, NiTransform(), NiBound(), afValue));
        const float afIn[4] = {kPoint.x, kPoint.y, kPoint.z, 1.0f};
        float afOut[4] = {0, 0, 0, 0};
        // Multiplies as a program would, (x, y, z, 1) times the matrix: each output sums one
        // column, and the 1 brings in the fourth row. The sums are grouped differently from the
        // engine's, hence the small tolerance in the checks below.
        for (unsigned int j = 0; j < 4; j++)
            for (unsigned int i = 0; i < 4; i++)
                afOut[j] += afIn[i] * afValue[i * 4 + j];
        EXPECT_NEAR(afOut[0], kExpected.x, 1e-4f);
        EXPECT_NEAR(afOut[1], kExpected.y, 1e-4f);
        EXPECT_NEAR(afOut[2], kExpected.z, 1e-4f);
        EXPECT_FLOAT_EQ(afOut[3], 1.0f);

        // Mapping 16 is the three-register form. It keeps the projection's rows as they are, not
        // transposed, with 0 as the fourth float of each, so the translation is not part of it.
        ASSERT_TRUE(NiD3DShaderConstantMap::ComputeObjectValue(16, spEffect, NiTransform(), NiBound(), afValue));
        for (unsigned int r = 0; r < 3; r++)
            EXPECT_EQ((std::vector<float>(afValue + r * 4, afValue + r * 4 + 4)),
                      (std::vector<float>{kProjection.GetEntry(r, 0), kProjection.GetEntry(r, 1),
                                          kProjection.GetEntry(r, 2), 0.0f}));
    }
}
