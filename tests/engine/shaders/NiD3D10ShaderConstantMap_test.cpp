// Direct3D 10 constant maps over the recording null device: entries, the sequential packing
// rule and the layout from reflection, the values written per draw (predefined, attribute,
// operator, bone palettes) and what a missing value does to the rest.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDirectionalLight.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiFloatExtraData.h"
#include "engine/main/NiFogProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSpotLight.h"
#include "engine/main/NiTextureEffect.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10ShaderConstantMap.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreatorHLSL.h"
#include "platform/d3d10/D3D10Extras.h"

namespace
{
using Map = NiD3D10ShaderConstantMap;
using Entry = NiShaderConstantMapEntry;
constexpr unsigned int kCMapPlaced = 0; // any register word but -1 asks for a place

// The register word and the count word of an entry, split into their parts. For three floats that
// start at the second component of register 0 this reads {0, 1, 0, 3}: register 0, component 1, no
// whole register, three trailing components.
struct CMapWords
{
    unsigned int uiRegister, uiComponent, uiWhole, uiTrailing;
};

// Both words go through the map's own WordRegisters and WordComponents, so the tests compare
// numbers and depend on no bit layout of their own.
CMapWords CMapWordsOf(const Entry* pkEntry)
{
    const uint32_t r = pkEntry->GetShaderRegister(), s = pkEntry->GetRegisterCount();
    return {Map::WordRegisters(r), Map::WordComponents(r), Map::WordRegisters(s), Map::WordComponents(s)};
}

// Gives each test a null device, a renderer on it and an update context that names only the
// renderer. A test that needs geometry, properties, effects or a skin puts them into m_kContext
// itself; the fields it leaves alone stand for "not there".
class D3D10ConstantMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkDevice = D3D10CreateNullDevice();
        m_pkRenderer = new NiD3D10Renderer(m_pkDevice);
        NiD3D10Renderer::LoadD3D10Library();
        // The registered scripts outlive a fixture, while m_uiPrograms starts at 0 again with
        // every test. Clearing on both sides keeps "program 1" of one test from meeting the script
        // of another.
        D3D10ClearCompiledShaders();
        m_kContext.m_pkRenderer = m_pkRenderer;
    }
    void TearDown() override
    {
        D3D10ClearCompiledShaders();
        NiD3D10Renderer::ReleaseD3D10Library();
        // The renderer was built on the device, so it goes first and the test's own device
        // reference last.
        delete m_pkRenderer;
        m_pkDevice->Release();
    }
    // The buffer's floats, read through a staging copy.
    std::vector<float> BufferFloats(const Map& kMap)
    {
        ID3D10Buffer* pkBuffer = kMap.GetConstantData()->GetBuffer();
        D3D10_BUFFER_DESC kDesc = {};
        pkBuffer->GetDesc(&kDesc);
        // Only a staging buffer can be mapped for reading whatever the usage of the source, and a
        // staging buffer may have no bind flags. CopyResource needs equal sizes, hence the
        // ByteWidth taken from the source's description.
        const D3D10_BUFFER_DESC kStaging{kDesc.ByteWidth, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
        ID3D10Buffer* pkCopy = nullptr;
        m_pkDevice->CreateBuffer(&kStaging, nullptr, &pkCopy);
        m_pkDevice->CopyResource(pkCopy, pkBuffer);
        void* pvData = nullptr;
        pkCopy->Map(D3D10_MAP_READ, 0, &pvData);
        // ByteWidth counts bytes: a buffer of five registers has 80 of them and gives 20 floats.
        // Float i then lies in register i / 4, component i % 4.
        std::vector<float> kFloats(kDesc.ByteWidth / 4);
        std::memcpy(kFloats.data(), pvData, kDesc.ByteWidth);
        pkCopy->Unmap();
        pkCopy->Release();
        return kFloats;
    }
    // Makes a vertex program whose reflection is the given script. The script is registered under
    // a source text, and the same text is then handed to the creator in a blob, so that compiling
    // it finds the script. The result stays null if the creator makes no program.
    NiD3D10VertexShaderPtr ProgramWith(const D3D10ScriptedShader& kShader)
    {
        // The counter makes each text different, so two scripts in one test do not replace each
        // other.
        const std::string kSource = "program " + std::to_string(++m_uiPrograms);
        D3D10RegisterCompiledShader(kSource, "", kShader);
        ID3D10Blob* pkSource = nullptr;
        NiD3D10Renderer::CreateBlob(kSource.size(), &pkSource);
        std::memcpy(pkSource->GetBufferPointer(), kSource.data(), kSource.size());
        NiD3D10VertexShaderPtr spProgram;
        NiD3D10ShaderProgramCreatorHLSL::GetInstance()->CreateVertexShaderFromSource(
            pkSource, nullptr, nullptr, nullptr, nullptr, "vs_4_0", 0, kSource.c_str(), spProgram);
        pkSource->Release();
        return spProgram;
    }
    // Adds a constant of as many floats as are listed, four bytes each. ASSERT_EQ can only stand
    // in a function returning void, and a failure here ends this helper, not the test that called
    // it; the key in the message tells which entry it was.
    static void AddFloats(Map& kMap, const char* pcKey, std::initializer_list<float> kValues)
    {
        ASSERT_EQ(kMap.AddEntry(pcKey, Entry::SCME_MAP_CONSTANT, 0, kCMapPlaced, 0, nullptr,
                                static_cast<unsigned int>(kValues.size() * 4),
                                static_cast<unsigned int>(kValues.size() * 4), kValues.begin(), true),
                  0u)
            << pcKey;
    }

    ID3D10Device* m_pkDevice = nullptr;
    NiD3D10Renderer* m_pkRenderer = nullptr;
    Map::UpdateContext m_kContext;
    unsigned int m_uiPrograms = 0;
};

// One float, three floats and a matrix fill five registers without a gap: "a" takes component 0 of
// register 0, "b" the three components left there, and "m" registers 1 to 4. That is 5 * 16 = 80
// bytes.
TEST_F(D3D10ConstantMapTest, SequentialLayoutPacksRegisters)
{
    Map kMap(NiGPUProgram::PROGRAM_VERTEX);
    AddFloats(kMap, "a", {1});
    AddFloats(kMap, "b", {2, 3, 4});
    AddFloats(kMap, "m", {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    // Without a program there is no reflection to follow, so the entries are placed in the order
    // they were added and the buffer index stays -1.
    ASSERT_TRUE(kMap.EnsureBuffer(nullptr, -1));
    struct Expect
    {
        const char* pcKey;
        CMapWords kWords;
    };
    const Expect akExpected[] = {{"a", {0, 0, 0, 1}}, {"b", {0, 1, 0, 3}}, {"m", {1, 0, 4, 0}}};
    for (const Expect& k : akExpected)
    {
        const CMapWords kWords = CMapWordsOf(kMap.GetEntry(k.pcKey));
        EXPECT_EQ(kWords.uiRegister, k.kWords.uiRegister) << k.pcKey;
        EXPECT_EQ(kWords.uiComponent, k.kWords.uiComponent) << k.pcKey;
        EXPECT_EQ(kWords.uiWhole, k.kWords.uiWhole) << k.pcKey;
        EXPECT_EQ(kWords.uiTrailing, k.kWords.uiTrailing) << k.pcKey;
    }
    // Laying out once more gives the same 80 bytes: the result depends on the entries, not on an
    // earlier placement.
    EXPECT_EQ(kMap.LayOutSequentially(), 80u);
    EXPECT_EQ(kMap.GetConstantData()->GetDataStream()->GetSize(), 80u);
    EXPECT_EQ(kMap.GetConstantData()->GetBufferIndex(), -1);

    EXPECT_EQ(kMap.Update(m_kContext), 0u);
    // An entry's first float is at register * 4 + component, so "b" covers floats 1 to 3 and "m"
    // floats 4 to 19. The checks take the ends of both, where an offset wrong by one would show.
    const std::vector<float> kFloats = BufferFloats(kMap);
    EXPECT_EQ(kFloats[0], 1.0f);
    EXPECT_EQ(kFloats[1], 2.0f);
    EXPECT_EQ(kFloats[3], 4.0f);
    EXPECT_EQ(kFloats[4], 5.0f);
    EXPECT_EQ(kFloats[19], 20.0f);
}

// Drives the placement alone, with no entries and no buffer, so each case shows just the rule: a
// value that does not fit into the rest of the current register starts at the next one.
TEST_F(D3D10ConstantMapTest, PackingRuleCases)
{
    struct Case
    {
        const char* pcName;
        std::vector<std::pair<unsigned int, unsigned int>> kValues; // whole registers, components
        // The words of the value placed last; uiUsed is the byte count after it.
        CMapWords kLast;
        unsigned int uiUsed;
    };
    // The used size ends with the last component and is not rounded up to a register. Two
    // three-floats end at 16 + 12 = 28. The 3x3 matrix takes two whole registers and three
    // components, 44 bytes, and starts at register 1 because a float is already in register 0,
    // which makes 60.
    const Case akCases[] = {
        {"two three-floats do not share a register", {{0, 3}, {0, 3}}, {1, 0, 0, 3}, 28},
        {"a float then a register starts a new one", {{0, 1}, {1, 0}}, {1, 0, 1, 0}, 32},
        {"four floats fill one register", {{0, 1}, {0, 1}, {0, 1}, {0, 1}}, {0, 3, 0, 1}, 16},
        {"a 3x3 matrix after a float", {{0, 1}, {2, 3}}, {1, 0, 2, 3}, 60},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // A placement carries its position from value to value, so each case needs a new one. The
        // two words are overwritten by every call and hold the last value's after the loop.
        Map::Placement kPlace;
        uint32_t uiRegister = 0, uiSize = 0;
        for (const auto& [uiWhole, uiComponents] : k.kValues)
            kPlace.Place(uiWhole, uiComponents, true, uiRegister, uiSize);
        EXPECT_EQ(Map::WordRegisters(uiRegister), k.kLast.uiRegister);
        EXPECT_EQ(Map::WordComponents(uiRegister), k.kLast.uiComponent);
        EXPECT_EQ(Map::WordRegisters(uiSize), k.kLast.uiWhole);
        EXPECT_EQ(Map::WordComponents(uiSize), k.kLast.uiTrailing);
        EXPECT_EQ(kPlace.UsedBytes(), k.uiUsed);
    }
}

TEST_F(D3D10ConstantMapTest, EntriesAddAndRemoveByKey)
{
    Map kMap(NiGPUProgram::PROGRAM_PIXEL);
    // Five floats are more than a vector and less than a matrix. The entry is still valid, with no
    // attribute type, and its size is one whole register and one component.
    const float afTwenty[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(kMap.AddEntry("odd", Entry::SCME_MAP_CONSTANT, 0, kCMapPlaced, 0, nullptr, 20, 20, afTwenty, true), 0u);
    const Entry* pkOdd = kMap.GetEntry("odd");
    ASSERT_NE(pkOdd, nullptr);
    EXPECT_EQ(pkOdd->GetAttributeType(), 0u) << "20 bytes name no type";
    EXPECT_TRUE(pkOdd->IsVariableHookupValid());
    EXPECT_EQ(CMapWordsOf(pkOdd).uiWhole, 1u);
    EXPECT_EQ(CMapWordsOf(pkOdd).uiTrailing, 1u);

    // A key that is taken refuses the second entry with its own error, and the count shows that
    // the first one stays alone in the map.
    EXPECT_EQ(kMap.AddEntry("odd", Entry::SCME_MAP_CONSTANT, 0, kCMapPlaced, 0, nullptr, 20, 20, afTwenty, true),
              unsigned(NiShaderConstantMap::NISHADERERR_DUPLICATEENTRYKEY));
    EXPECT_EQ(kMap.GetEntryCount(), 1u);
    EXPECT_EQ(kMap.RemoveEntry("unknown"), unsigned(NiShaderConstantMap::NISHADERERR_ENTRYNOTFOUND));
    // A mapping word the map does not know and a predefined name it does not know are both refused
    // as an invalid mapping; "entry not found" is kept for the removal of an unknown key.
    EXPECT_EQ(kMap.AddEntry("x", 0x70000000, 0, kCMapPlaced, 0, nullptr, 0, 0, nullptr, false),
              unsigned(NiShaderConstantMap::NISHADERERR_INVALIDMAPPING));
    EXPECT_EQ(kMap.AddPredefinedEntry("NoSuchValue", 0, kCMapPlaced, nullptr),
              unsigned(NiShaderConstantMap::NISHADERERR_INVALIDMAPPING));
    EXPECT_EQ(kMap.RemoveEntry("odd"), 0u);
    EXPECT_EQ(kMap.GetEntry("odd"), nullptr);

    // The two series keep their exact values.
    ASSERT_EQ(kMap.AddPredefinedEntry("TaylorSin", 0, kCMapPlaced, nullptr), 0u);
    const auto* pfSin = static_cast<const float*>(kMap.GetEntry("TaylorSin")->GetDataSource());
    EXPECT_EQ(pfSin[1], -0.16161616f);
    EXPECT_EQ(pfSin[3], -0.00019841f);
}

TEST_F(D3D10ConstantMapTest, ReflectionLayoutAndBinding)
{
    D3D10ScriptedShader kShader;
    kShader.code = {9, 9};
    // "$Globals" is the buffer in which HLSL gathers global variables declared outside any
    // cbuffer. The numbers after each variable's name are its byte offset and size. The last one
    // ends at byte 84, and whole registers bring the buffer to 96.
    D3D10ScriptedBuffer kGlobals{"$Globals", 96, D3D10_CT_CBUFFER, {}};
    kGlobals.variables.push_back({"InvProj", 0, 64, D3D10_SVC_MATRIX_COLUMNS, D3D10_SVT_FLOAT, 4, 4, 0});
    // Byte 68 is 4 * 16 + 4, so register 4, component 1. Placing in sequence would have put Tint
    // at component 0, right after the matrix, so the offset tells the two layouts apart.
    kGlobals.variables.push_back({"Tint", 68, 12, D3D10_SVC_VECTOR, D3D10_SVT_FLOAT, 1, 3, 0});
    // No entry of the map has this name. The binding below succeeds all the same: a variable of
    // the program without an entry is no error.
    kGlobals.variables.push_back({"Count", 80, 4, D3D10_SVC_SCALAR, D3D10_SVT_INT, 1, 1, 0});
    // With "Other" in front, "$Globals" is the second buffer, and the index 1 expected below
    // cannot be a mere default of 0.
    kShader.buffers = {{"Other", 16, D3D10_CT_CBUFFER, {}}, kGlobals};
    NiD3D10VertexShaderPtr spProgram = ProgramWith(kShader);
    ASSERT_NE(spProgram, nullptr);

    Map kMap(NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_EQ(kMap.AddPredefinedEntry("InvProj", 0, kCMapPlaced, nullptr), 0u);
    AddFloats(kMap, "Tint", {0.5f, 0.25f, 1.0f});
    // Binding takes places and size from the program's reflection instead of packing the entries
    // one after the other.
    ASSERT_TRUE(kMap.BindToProgram(spProgram));
    EXPECT_EQ(kMap.GetConstantData()->GetBufferIndex(), 1) << "the buffer's place in reflection order";
    EXPECT_EQ(kMap.GetConstantData()->GetDataStream()->GetSize(), 96u);
    const CMapWords kTint = CMapWordsOf(kMap.GetEntry("Tint"));
    EXPECT_EQ(kTint.uiRegister, 4u);
    EXPECT_EQ(kTint.uiComponent, 1u);
    EXPECT_EQ(kTint.uiWhole, 0u);
    EXPECT_EQ(kTint.uiTrailing, 3u);
    EXPECT_TRUE(kMap.IsEntryTransposed(kMap.GetEntry("InvProj"))) << "a column-major matrix";

    // InvProj of a transposed entry is the transpose of the inverse projection.
    D3DXMATRIX kProj(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 1, 0, 0, -1, 0);
    *m_pkRenderer->GetProjectionMatrix() = kProj;
    // The projection is read from the renderer during the update, so a matrix changed after
    // binding still reaches the buffer.
    EXPECT_EQ(kMap.Update(m_kContext), 0u);
    D3DXMATRIX kInverse, kExpected;
    // The determinant of kProj is 8, so the inverse exists. It is also not symmetric: its lower
    // right block is {0, -1; 1, 1}. A matrix written without the transpose would therefore fail
    // the comparison.
    D3DXMatrixInverse(&kInverse, nullptr, &kProj);
    D3DXMatrixTranspose(&kExpected, &kInverse);
    const std::vector<float> kFloats = BufferFloats(kMap);
    for (unsigned int i = 0; i < 16; i++)
        EXPECT_FLOAT_EQ(kFloats[i], kExpected.m[i / 4][i % 4]) << i;
    // Tint begins at float 4 * 4 + 1 = 17 and ends at 19.
    EXPECT_EQ(kFloats[17], 0.5f);
    EXPECT_EQ(kFloats[19], 1.0f);

    // Without "$Globals" the map cannot be bound; an integer vector refuses the layout.
    D3D10ScriptedShader kNoGlobals;
    kNoGlobals.code = {7};
    kNoGlobals.buffers = {{"Other", 16, D3D10_CT_CBUFFER, {}}};
    Map kUnbound(NiGPUProgram::PROGRAM_VERTEX);
    AddFloats(kUnbound, "Tint", {1, 1, 1});
    // The program itself is made; it is the binding that fails, since none of its buffers is
    // called "$Globals".
    EXPECT_FALSE(kUnbound.BindToProgram(ProgramWith(kNoGlobals)));
    D3D10ScriptedShader kIntVector;
    kIntVector.code = {8};
    // Name and size match the three floats of the entry, only the type is integer, so the refusal
    // can come from nothing else.
    kIntVector.buffers = {
        {"$Globals", 16, D3D10_CT_CBUFFER, {{"Tint", 0, 12, D3D10_SVC_VECTOR, D3D10_SVT_INT, 1, 3, 0}}}};
    EXPECT_FALSE(kUnbound.BindToProgram(ProgramWith(kIntVector)));
}

TEST_F(D3D10ConstantMapTest, PredefinedAndOperatorValues)
{
    // Geometry without a single vertex will do: the values below come from the properties, the
    // renderer and the extra data.
    NiTriShapeDataPtr spData = new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    NiPointer<NiTriShape> spShape = new NiTriShape(spData);
    NiPropertyStatePtr spState = new NiPropertyState;
    NiPointer<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetTestMode(NiAlphaProperty::TEST_GREATEREQUAL);
    spState->SetProperty(spAlpha);
    NiPointer<NiFogProperty> spFog = new NiFogProperty;
    // The fog's start is measured back from the far plane by this share of the depth range. With
    // the planes 1 and 101 set below it is 101 - 0.5 * 100 = 51, which is the first FogNearFar
    // value expected.
    spFog->SetDepth(0.5f);
    spState->SetProperty(spFog);
    m_pkRenderer->SetNearAndFar(1.0f, 101.0f);
    m_pkRenderer->SetMaxFogFactor(0.0f);
    m_kContext.m_pkGeometry = spShape;
    m_kContext.m_pkState = spState;

    Map kMap(NiGPUProgram::PROGRAM_VERTEX);
    for (const char* pcKey :
         {"time_sin_cos_tan", "FogNearFar", "AlphaTestFunction", "TexTransformBase", "InvTexTransformBase"})
        ASSERT_EQ(kMap.AddPredefinedEntry(pcKey, 0, kCMapPlaced, nullptr), 0u) << pcKey;
    // Room for one matrix, the largest value asked for here. The same array serves every call, so
    // each result is checked before the next value is requested.
    float afScratch[16];
    unsigned int uiFloats = 0;
    EXPECT_EQ(kMap.GetEntryValue(kMap.GetEntry("time_sin_cos_tan"), m_kContext, afScratch, uiFloats), nullptr)
        << "no time without the geometry's time extra data";
    // A time of 0 gives the time itself, its sine, cosine and tangent as {0, 0, 1, 0}.
    spShape->AddExtraData(NiFixedString("DUV_UpdateTime"), new NiFloatExtraData(0.0f));

    struct Case
    {
        const char* pcKey;
        std::vector<float> kValue;
    };
    const Case akCases[] = {
        {"time_sin_cos_tan", {0, 0, 1, 0}},
        {"FogNearFar", {51, 101, 0, 0}},
        {"AlphaTestFunction", {0, 1, 0, 0}},
        {"TexTransformBase", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"InvTexTransformBase", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcKey);
        const float* pfValue = kMap.GetEntryValue(kMap.GetEntry(k.pcKey), m_kContext, afScratch, uiFloats);
        ASSERT_NE(pfValue, nullptr);
        // The loop reads as many floats as the case lists, so the value must have at least that
        // many; more are allowed.
        ASSERT_GE(uiFloats, k.kValue.size());
        for (unsigned int i = 0; i < k.kValue.size(); i++)
            EXPECT_FLOAT_EQ(pfValue[i], k.kValue[i]) << i;
    }

    // Operators: a float times a matrix (float on the left) has no value; a vector times a
    // float scales it; an unsigned sum stays an integer.
    const float fTwo = 2.0f;
    const float afVector[4] = {1, 2, 3, 4};
    const float afMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    AddFloats(kMap, "two", {fTwo});
    ASSERT_EQ(kMap.AddEntry("vec", Entry::SCME_MAP_CONSTANT, 0, kCMapPlaced, 0, nullptr, 16, 16, afVector, true), 0u);
    ASSERT_EQ(kMap.AddEntry("mat", Entry::SCME_MAP_CONSTANT, 0, kCMapPlaced, 0, nullptr, 64, 64, afMatrix, true), 0u);
    // An operator entry names its operands by index, not by key, so the operands have to be in the
    // map before the indices are read and must stay there while the operators are used.
    const int iTwo = kMap.GetEntryIndex("two"), iVec = kMap.GetEntryIndex("vec"), iMat = kMap.GetEntryIndex("mat");
    struct OpCase
    {
        const char* pcName;
        unsigned int uiOp;
        int iLeft, iRight;
        std::vector<float> kValue; // empty: no value
    };
    // Operation 1 multiplies, 2 divides and 3 adds; 7 stands for none. The order of the operands
    // matters: matrix times float scales the matrix, float times matrix has no value. A float on
    // the right acts on each component, so {1, 2, 3, 4} plus 2 is {3, 4, 5, 6}.
    const OpCase akOps[] = {
        {"float times matrix", 1, iTwo, iMat, {}},
        {"vector times float", 1, iVec, iTwo, {2, 4, 6, 8}},
        {"vector divided by float", 2, iVec, iTwo, {0.5f, 1, 1.5f, 2}},
        {"vector plus float", 3, iVec, iTwo, {3, 4, 5, 6}},
        {"matrix times float", 1, iMat, iTwo, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2}},
        {"matrix plus matrix", 3, iMat, iMat, {}},
        {"unknown operation", 7, iVec, iTwo, {}},
    };
    for (const OpCase& k : akOps)
    {
        SCOPED_TRACE(k.pcName);
        // The map refuses a key twice, so each operator gets one made from its case name.
        const std::string kKey = std::string("op ") + k.pcName;
        // Operation from bit 28, right index from bit 12, left index in the lowest twelve bits.
        // Division with left index 6 and right index 5 is 0x20005006. A left index of 4096 or more
        // would run into the right one.
        const unsigned int uiExtra = (k.uiOp << 28) | (unsigned(k.iRight) << 12) | unsigned(k.iLeft);
        // Adding succeeds for every case, even for the unknown operation. Whether the operands go
        // together is decided only when the value is asked for.
        ASSERT_EQ(
            kMap.AddEntry(kKey.c_str(),
                          unsigned(Entry::SCME_MAP_OPERATOR) | unsigned(NiShaderAttributeDesc::ATTRIB_TYPE_POINT4),
                          uiExtra, kCMapPlaced, 0, nullptr, 0, 0, nullptr, false),
            0u);
        const float* pfValue = kMap.GetEntryValue(kMap.GetEntry(kKey.c_str()), m_kContext, afScratch, uiFloats);
        // An empty list means that a null pointer is the right answer; leaving the case here keeps
        // the null from being read below.
        if (k.kValue.empty())
        {
            EXPECT_EQ(pfValue, nullptr);
            continue;
        }
        ASSERT_NE(pfValue, nullptr);
        for (unsigned int i = 0; i < k.kValue.size(); i++)
            EXPECT_FLOAT_EQ(pfValue[i], k.kValue[i]) << i;
    }
}

// Object values of present lights and texture effects, and the fallbacks of a missing object
// or one of another kind.
TEST_F(D3D10ConstantMapTest, ObjectValuesComeFromTheEffectState)
{
    // SpotAttenuation holds the cosines of the angles as they are set, inner before outer, and
    // then the exponent: cos 30 = 0.866, cos 60 = 0.5, and 2.
    NiPointer<NiSpotLight> spSpot = new NiSpotLight;
    spSpot->SetSpotAngle(60.0f);
    spSpot->SetInnerSpotAngle(30.0f);
    spSpot->SetSpotExponent(2.0f);
    spSpot->SetDiffuseColor(NiColor(1.0f, 0.5f, 0.25f));
    // The dimmer scales "Diffuse" to {0.5, 0.25, 0.125}, while "UndimmedDiffuse" keeps the colour
    // that was set.
    spSpot->SetDimmer(0.5f);
    spSpot->SetTranslate(NiPoint3(0, 0, 10));
    // The translation set above is local; Update carries it into the world transform that the
    // table reads. The other lights and the texture effect need the same call.
    spSpot->Update(0.0f);
    NiPointer<NiPointLight> spPoint = new NiPointLight;
    spPoint->SetConstantAttenuation(1.0f);
    spPoint->SetLinearAttenuation(0.5f);
    spPoint->SetQuadraticAttenuation(0.25f);
    spPoint->SetTranslate(NiPoint3(3, 0, 0));
    spPoint->Update(0.0f);
    NiPointer<NiDirectionalLight> spSun = new NiDirectionalLight;
    spSun->Update(0.0f);
    NiPointer<NiTextureEffect> spEnvironment = new NiTextureEffect;
    spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
    spEnvironment->SetTextureCoordGen(NiTextureEffect::WORLD_PERSPECTIVE);
    spEnvironment->Update(0.0f);
    NiDynamicEffectStatePtr spEffects = new NiDynamicEffectState;
    // The spot light goes in before the point light, yet index 0 of OT_EFFECT_POINTLIGHT must be
    // the point light: an index counts within its kind. The list's type is spelled out because
    // four different smart pointers have no common type to deduce.
    for (NiDynamicEffect* pkEffect : std::initializer_list<NiDynamicEffect*>{spSpot, spPoint, spSun, spEnvironment})
        spEffects->AddEffect(pkEffect);
    NiTransform kWorld;
    // Model space is this transform undone. The point light at (3, 0, 0) minus (1, 2, 3) gives the
    // ModelPosition (2, -2, -3).
    kWorld.m_Translate = NiPoint3(1, 2, 3);
    m_kContext.m_pkEffects = spEffects;
    m_kContext.m_pkWorld = &kWorld;
    // From the point light at (3, 0, 0) to this point is (0, 4, 0), and normalised that is the
    // WorldDirection (0, 1, 0).
    m_kContext.m_kWorldReference = NiPoint3(3, 4, 0);

    // A directional light has no position of its own, so one is made by going 2^20 units against
    // its direction. Floats of that size lie much further apart than the 1e-5 allowed below, so
    // the expected value has to come from the same product.
    const NiPoint3 kSunDirection = spSun->GetWorldDirection() * -1048576.0f;
    const NiPoint3& kProjection = spEnvironment->GetWorldProjectionTranslation();
    struct Case
    {
        const char* pcName;
        const char* pcKey;
        Entry::ObjectType eType;
        unsigned int uiIndex;
        std::vector<float> kValue;
    };
    // The cases from the second spot on are the fallbacks, and they are not all zero: a colour is
    // black with alpha 1, cones are -1, attenuation is a constant 1, a direction is the x axis. In
    // the world transform the translation stands in the fourth row.
    const Case akCases[] = {
        {"a dimmed colour", "Diffuse", Entry::OT_EFFECT_SPOTLIGHT, 0, {0.5f, 0.25f, 0.125f, 1}},
        {"the colour undimmed", "UndimmedDiffuse", Entry::OT_EFFECT_SPOTLIGHT, 0, {1, 0.5f, 0.25f, 1}},
        {"the dimmer", "Dimmer", Entry::OT_EFFECT_SPOTLIGHT, 0, {0.5f, 0, 0, 0}},
        {"a spot's cones", "SpotAttenuation", Entry::OT_EFFECT_SPOTLIGHT, 0, {0.8660254f, 0.5f, 2, 0}},
        {"a point light's attenuation", "Attenuation", Entry::OT_EFFECT_POINTLIGHT, 0, {1, 0.5f, 0.25f, 0}},
        {"a point light's position", "WorldPosition", Entry::OT_EFFECT_POINTLIGHT, 0, {3, 0, 0, 1}},
        {"in model space", "ModelPosition", Entry::OT_EFFECT_POINTLIGHT, 0, {2, -2, -3, 1}},
        {"towards the reference point", "WorldDirection", Entry::OT_EFFECT_POINTLIGHT, 0, {0, 1, 0, 1}},
        {"the sun far behind its direction",
         "WorldPosition",
         Entry::OT_EFFECT_DIRECTIONALLIGHT,
         0,
         {kSunDirection.x, kSunDirection.y, kSunDirection.z, 1}},
        {"a spot's world transform",
         "WorldTransform",
         Entry::OT_EFFECT_SPOTLIGHT,
         0,
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1}},
        {"coordinates of a perspective projection", "TexCoordGen", Entry::OT_EFFECT_ENVIRONMENTMAP, 0, {2, 0, 0, 0}},
        {"the projection's translation",
         "WorldProjectionTranslation",
         Entry::OT_EFFECT_ENVIRONMENTMAP,
         0,
         {kProjection.x, kProjection.y, kProjection.z, 1}},
        {"no clipping plane", "WorldClippingPlane", Entry::OT_EFFECT_ENVIRONMENTMAP, 0, {0, 0, 0, 0}},
        {"a second spot that is not there", "Diffuse", Entry::OT_EFFECT_SPOTLIGHT, 1, {0, 0, 0, 1}},
        {"a colour of a texture effect", "Ambient", Entry::OT_EFFECT_ENVIRONMENTMAP, 0, {0, 0, 0, 1}},
        {"cones of a point light", "SpotAttenuation", Entry::OT_EFFECT_POINTLIGHT, 0, {-1, -1, 0, 0}},
        {"attenuation of the sun", "Attenuation", Entry::OT_EFFECT_DIRECTIONALLIGHT, 0, {1, 0, 0, 0}},
        {"a direction of a texture effect", "WorldDirection", Entry::OT_EFFECT_ENVIRONMENTMAP, 0, {1, 0, 0, 1}},
        {"a projection of a light", "WorldProjectionMatrix", Entry::OT_EFFECT_SPOTLIGHT, 0,
         std::vector<float>(16, 0.0f)},
        {"no shadow generator", "ShadowBias", Entry::OT_EFFECT_SPOTLIGHT, 0, {0, 0, 0, 0}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // Several cases use the same key, such as "Diffuse", which one map would refuse as a
        // duplicate.
        Map kMap(NiGPUProgram::PROGRAM_PIXEL);
        ASSERT_EQ(kMap.AddObjectEntry(k.pcKey, kCMapPlaced, nullptr, k.uiIndex, k.eType), 0u);
        float afScratch[16];
        unsigned int uiFloats = 0;
        const float* pfValue = kMap.GetEntryValue(kMap.GetEntry(k.pcKey), m_kContext, afScratch, uiFloats);
        // Here even a missing object has a value. That differs from a predefined entry such as the
        // time, which gives null when its source is missing.
        ASSERT_NE(pfValue, nullptr);
        ASSERT_GE(uiFloats, k.kValue.size());
        for (unsigned int i = 0; i < k.kValue.size(); i++)
            EXPECT_NEAR(pfValue[i], k.kValue[i], 1e-5f) << i;
    }
}

// The shape has no time extra data, so the first entry has no value. It keeps its place in
// register 0 nevertheless, and the four floats after it fill register 1, floats 4 to 7.
TEST_F(D3D10ConstantMapTest, AMissingValueFailsTheUpdateButNotTheOthers)
{
    NiTriShapeDataPtr spData = new NiTriShapeData(0, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    NiPointer<NiTriShape> spShape = new NiTriShape(spData);
    m_kContext.m_pkGeometry = spShape;
    Map kMap(NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_EQ(kMap.AddPredefinedEntry("time", 0, kCMapPlaced, nullptr), 0u);
    AddFloats(kMap, "after", {7, 8, 9, 10});
    // The result is not zero, yet the rest was written. The buffer was never asked for before, so
    // the update also lays out the entries and makes it.
    EXPECT_EQ(kMap.Update(m_kContext), 1u);
    const std::vector<float> kFloats = BufferFloats(kMap);
    EXPECT_EQ(kFloats[4], 7.0f) << "the entry after the missing one is still written";
    EXPECT_EQ(kFloats[7], 10.0f);
}

TEST_F(D3D10ConstantMapTest, BonePalettesFollowThePartitionsBones)
{
    NiPointer<NiSkinInstance> spSkin = new NiSkinInstance;
    // The size is in bytes: eight bones of 16 floats, 64 bytes each.
    ASSERT_TRUE(spSkin->ReserveBoneMatrices(8 * 64));
    spSkin->SetBoneMatrixRows(4);
    for (unsigned int i = 0; i < 8 * 16; i++)
        spSkin->GetBoneMatrices()[i] = static_cast<float>(i / 16); // every float names its bone
    // The order is deliberately not ascending. A copy of the first four bones would give 0, 1, 2,
    // 3 and fail.
    unsigned short ausBones[4] = {6, 2, 7, 0};
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 4;
    kPartition.m_pusBones = ausBones;
    m_kContext.m_pkSkin = spSkin;
    m_kContext.m_pkPartition = &kPartition;

    Map kMap(NiGPUProgram::PROGRAM_VERTEX);
    // The upper half of the extra word is the number of bones the palette has room for, here 20.
    // With four registers each that makes 80 registers or 320 floats.
    ASSERT_EQ(kMap.AddPredefinedEntry("SkinBoneMatrix4", 20u << 16, kCMapPlaced, nullptr), 0u);
    ASSERT_TRUE(kMap.EnsureBuffer(nullptr, -1));
    EXPECT_EQ(CMapWordsOf(kMap.GetEntry("SkinBoneMatrix4")).uiWhole, 80u) << "20 bones of four registers";
    EXPECT_EQ(kMap.Update(m_kContext), 0u);
    const std::vector<float> kFloats = BufferFloats(kMap);
    ASSERT_EQ(kFloats.size(), 20u * 16);
    // Slot b of the buffer holds the bone that the partition lists at b: slot 0 has bone 6, slot 1
    // bone 2.
    for (unsigned int b = 0; b < 4; b++)
        for (unsigned int f = 0; f < 16; f++)
            ASSERT_EQ(kFloats[b * 16 + f], static_cast<float>(ausBones[b])) << "bone " << b << " float " << f;
    EXPECT_EQ(kFloats[4 * 16], 0.0f) << "nothing past the partition's bones";

    // Without a partition the palette is one block, cut at the palette's end.
    m_kContext.m_pkPartition = nullptr;
    // With a partition, four bones in a palette of 20 were no error. Without one all 20 are wanted
    // from the skin, which has 8, and the update reports it.
    EXPECT_EQ(kMap.Update(m_kContext), 1u) << "20 bones asked of a palette of 8";
    // The bone list is an array on the stack, so the partition must not hold on to it when it is
    // destroyed at the end of the test.
    kPartition.m_pusBones = nullptr;
}
} // namespace
