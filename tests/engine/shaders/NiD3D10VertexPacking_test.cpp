// Direct3D 10 vertex descriptions (offsets, strides, input elements) and the geometry packer's
// conversions from the engine's vertex arrays into declaration types.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/shaders/d3d10/NiD3D10GeometryPacker.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"

namespace
{
using Decl = NiShaderDeclaration;
using Packer = NiD3D10GeometryPacker;
using PackBytes = std::vector<uint8_t>;

// Lays the floats out as raw bytes, four per value, so that results can be compared bit for bit.
// Two values such as {3, 4} give eight bytes.
PackBytes PackFloats(std::initializer_list<float> kValues)
{
    PackBytes k(kValues.size() * 4);
    std::memcpy(k.data(), kValues.begin(), k.size());
    return k;
}

// Does the same for 16-bit values at two bytes each. Negative values keep their two's complement
// form, so -1 becomes FF FF.
PackBytes PackShorts(std::initializer_list<int16_t> kValues)
{
    PackBytes k(kValues.size() * 2);
    std::memcpy(k.data(), kValues.begin(), k.size());
    return k;
}

// A skin partition whose one record the test owns.
class PackTestPartition : public NiSkinPartition
{
public:
    // Points the base class at records that belong to the test. They are not copied, so they have
    // to outlive this object.
    explicit PackTestPartition(Partition* pkRecords, unsigned int uiCount)
    {
        m_pkPartitions = pkRecords;
        m_uiPartitions = uiCount;
    }
    // The base destructor runs after this one, so the fields are cleared here to leave it nothing
    // of the test's to release.
    ~PackTestPartition() override
    {
        m_pkPartitions = nullptr;
        m_uiPartitions = 0;
    }
};

TEST(D3D10VertexDescription, LaysOutValidEntriesStreamByStream)
{
    NiD3D10VertexDescriptionPtr spDesc;
    // A refused description leaves the output pointer null. The call below, with 2 streams,
    // succeeds.
    EXPECT_FALSE(NiD3D10VertexDescription::Create(4, 16, spDesc)) << "16 streams are too many";
    EXPECT_EQ(spDesc, nullptr);
    ASSERT_TRUE(NiD3D10VertexDescription::Create(4, 2, spDesc));

    // SetEntry takes the stream first and the entry within it second. Offsets follow entry order,
    // and the entry of type NONE takes no space: position at 0, normal at 0 + 12 = 12 and texture
    // coordinates at 12 + 12 = 24, with a stride of 24 + 8 = 32.
    spDesc->SetEntry(0, 0, Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, NiFixedString("POSITION"), 0, 0);
    spDesc->SetEntry(0, 1, Decl::SHADERPARAM_NI_NORMAL, Decl::SPTYPE_NONE, NiFixedString("NORMAL"), 0, 0);
    spDesc->SetEntry(0, 2, Decl::SHADERPARAM_NI_NORMAL, Decl::SPTYPE_FLOAT3, NiFixedString("NORMAL"), 0, 0);
    spDesc->SetEntry(0, 3, Decl::SHADERPARAM_NI_TEXCOORD0, Decl::SPTYPE_FLOAT2, NiFixedString("TEXCOORD"), 0, 0);
    // Each stream counts its offsets from 0, so the colour starts at 0 again and its stream is 4
    // bytes wide.
    spDesc->SetEntry(1, 0, Decl::SHADERPARAM_NI_COLOR, Decl::SPTYPE_UBYTECOLOR, NiFixedString("COLOR"), 0, 0);

    EXPECT_EQ(spDesc->GetStreamStride(0), 32u);
    EXPECT_EQ(spDesc->GetStreamStride(1), 4u);
    // Stream 2 does not exist. Its stride is reported as 0 and its offsets as -1, the same answer
    // as for entry 4, which is past the end of stream 0.
    EXPECT_EQ(spDesc->GetStreamStride(2), 0u);
    EXPECT_EQ(spDesc->GetEntryOffset(0, 0), 0);
    EXPECT_EQ(spDesc->GetEntryOffset(0, 2), 12);
    EXPECT_EQ(spDesc->GetEntryOffset(0, 3), 24);
    EXPECT_EQ(spDesc->GetEntryOffset(0, 4), -1);
    EXPECT_EQ(spDesc->GetEntryOffset(2, 0), -1);

    struct Element
    {
        const char* pcSemantic;
        DXGI_FORMAT eFormat;
        unsigned int uiSlot, uiOffset;
    };
    // The input elements form one flat list across the streams, with the stream number as the
    // input slot. Five entries were set, but the NONE entry produces no element, which leaves
    // four.
    const Element akExpected[] = {
        {"POSITION", DXGI_FORMAT_R32G32B32_FLOAT, 0, 0},
        {"NORMAL", DXGI_FORMAT_R32G32B32_FLOAT, 0, 12},
        {"TEXCOORD", DXGI_FORMAT_R32G32_FLOAT, 0, 24},
        {"COLOR", DXGI_FORMAT_R8G8B8A8_UNORM, 1, 0},
    };
    // This stops the test on a mismatch, because the loop below indexes the element array by the
    // expected count.
    ASSERT_EQ(spDesc->GetInputElementCount(), std::size(akExpected));
    for (unsigned int i = 0; i < std::size(akExpected); i++)
    {
        const D3D10_INPUT_ELEMENT_DESC& kElement = spDesc->GetInputElements()[i];
        SCOPED_TRACE(akExpected[i].pcSemantic);
        EXPECT_STREQ(kElement.SemanticName, akExpected[i].pcSemantic);
        EXPECT_EQ(kElement.Format, akExpected[i].eFormat);
        EXPECT_EQ(kElement.InputSlot, akExpected[i].uiSlot);
        EXPECT_EQ(kElement.AlignedByteOffset, akExpected[i].uiOffset);
        EXPECT_EQ(kElement.InputSlotClass, D3D10_INPUT_PER_VERTEX_DATA);
    }

    // Removing every entry leaves no elements.
    for (unsigned int e = 0; e < 4; e++)
        spDesc->RemoveEntry(e, 0);
    spDesc->RemoveEntry(0, 1);
    spDesc->UpdateInputElements();
    EXPECT_EQ(spDesc->GetInputElementCount(), 0u);
    // With no elements left, the array pointer is null rather than pointing at an empty array.
    EXPECT_EQ(spDesc->GetInputElements(), nullptr);
}

TEST(D3D10VertexDescription, TypeSizesFollowTheirFormats)
{
    // The position in this table is the numeric declaration type and the value is its size in
    // bytes. The last three numbers, 17 to 19, have size 0.
    const unsigned int auiSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8, 0, 0, 0};
    for (unsigned int uiType = 0; uiType < std::size(auiSizes); uiType++)
        EXPECT_EQ(NiD3D10VertexDescription::GetTypeSize(uiType), auiSizes[uiType]) << "type " << uiType;
}

TEST(D3D10GeometryPacker, FunctionsConvertEachSourceFamily)
{
    using AGD = NiAdditionalGeometryData;
    // The function pointers are looked up in a table, which has to be filled before any case can
    // run.
    ASSERT_TRUE(Packer::IsTableCreated());
    struct Case
    {
        const char* pcName;
        // uiDest is a declaration type and uiSource a geometry data type. The two are numbered
        // separately and must not be swapped.
        unsigned int uiDest, uiSource;
        // Multi-byte values are written with the lowest byte first: {0x34, 0x12, 0x78, 0x56} is
        // 0x56781234, whose low 16 bits are 0x1234.
        PackBytes kSource;   // one element
        // When not empty, this has to cover the whole destination element, including components
        // the source does not supply, because it is compared with all of its bytes.
        PackBytes kExpected; // 0 bytes: the function fails
    };
    // Signed normalised sources are clamped: byte 0x80 is -128, and -128 / 127 would fall just
    // below -1. Bytes {0, 0, 0, 0x40} are 2^30, which times 2^-31 gives 0.5, and the unsigned 2^31
    // times 2^-32 gives 0.5 too. Conversions to bytes round halves to even, so 2.5 becomes 2 and
    // 0.5 * 255 = 127.5 becomes 128, while conversions to short cut the fraction off. Missing
    // components become 0, except that NormUByte4 fills them with 255 when the source is float.
    const Case akCases[] = {
        {"Float4 from FLOAT2 zeroes the rest", Decl::SPTYPE_FLOAT4, AGD::AGD_NITYPE_FLOAT2, PackFloats({3, 4}),
         PackFloats({3, 4, 0, 0})},
        {"Float1 from FLOAT3 keeps the first", Decl::SPTYPE_FLOAT1, AGD::AGD_NITYPE_FLOAT3, PackFloats({5, 6, 7}),
         PackFloats({5})},
        {"Float2 from SHORT2 scales by 32767", Decl::SPTYPE_FLOAT2, AGD::AGD_NITYPE_SHORT2, PackShorts({32767, 0}),
         PackFloats({1, 0})},
        {"Float1 from BYTE1 never goes below -1", Decl::SPTYPE_FLOAT1, AGD::AGD_NITYPE_BYTE1, PackBytes{0x80},
         PackFloats({-1})},
        {"Float1 from UBYTE1 scales by 255", Decl::SPTYPE_FLOAT1, AGD::AGD_NITYPE_UBYTE1, PackBytes{255},
         PackFloats({1})},
        {"Float1 from LONG1 scales by 2^-31", Decl::SPTYPE_FLOAT1, AGD::AGD_NITYPE_LONG1, PackBytes{0, 0, 0, 0x40},
         PackFloats({0.5f})},
        {"Float1 from ULONG1 scales by 2^-32", Decl::SPTYPE_FLOAT1, AGD::AGD_NITYPE_ULONG1, PackBytes{0, 0, 0, 0x80},
         PackFloats({0.5f})},
        {"Float3 from BLEND2 copies two", Decl::SPTYPE_FLOAT3, AGD::AGD_NITYPE_BLEND2, PackFloats({0.25f, 0.75f}),
         PackFloats({0.25f, 0.75f, 0})},
        {"Short2 from FLOAT1 truncates toward zero", Decl::SPTYPE_SHORT2, AGD::AGD_NITYPE_FLOAT1, PackFloats({-1.7f}),
         PackShorts({-1, 0})},
        {"Short4 from BYTE2 sign-extends", Decl::SPTYPE_SHORT4, AGD::AGD_NITYPE_BYTE2, PackBytes{0xFF, 2},
         PackShorts({-1, 2, 0, 0})},
        {"Short2 from UBYTE1 zero-extends", Decl::SPTYPE_SHORT2, AGD::AGD_NITYPE_UBYTE1, PackBytes{0xFF},
         PackShorts({255, 0})},
        {"Short2 from LONG1 keeps the low 16 bits", Decl::SPTYPE_SHORT2, AGD::AGD_NITYPE_LONG1,
         PackBytes{0x34, 0x12, 0x78, 0x56}, PackShorts({0x1234, 0})},
        {"Short2 from BLEND fails", Decl::SPTYPE_SHORT2, AGD::AGD_NITYPE_BLEND1, PackFloats({1}), PackBytes{}},
        {"UByte4 from FLOAT2 rounds", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_FLOAT2, PackFloats({2.5f, 3.6f}),
         PackBytes{2, 4, 0, 0}},
        {"UByte4 from UBYTE4 copies", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_UBYTE4, PackBytes{1, 2, 3, 4},
         PackBytes{1, 2, 3, 4}},
        {"UByte4 from USHORT2 keeps the low byte", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_USHORT2,
         PackBytes{0x01, 0x02, 0xFF, 0x7F}, PackBytes{1, 0xFF, 0, 0}},
        {"UByte4 from BLEND fails", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_BLEND4, PackFloats({1, 0, 0, 0}), PackBytes{}},
        {"NormUByte4 from FLOAT4 rounds halves to even", Decl::SPTYPE_NORMUBYTE4, AGD::AGD_NITYPE_FLOAT4,
         PackFloats({1.0f, 0.5f, 0.0f, 1.0f}), PackBytes{255, 128, 0, 255}},
        {"NormUByte4 from FLOAT2 fills 255", Decl::SPTYPE_NORMUBYTE4, AGD::AGD_NITYPE_FLOAT2, PackFloats({0, 1}),
         PackBytes{0, 255, 255, 255}},
        {"NormUByte4 from UBYTE2 fills 0", Decl::SPTYPE_NORMUBYTE4, AGD::AGD_NITYPE_UBYTE2, PackBytes{7, 8},
         PackBytes{7, 8, 0, 0}},
        {"a float far out of range gives a defined byte", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_FLOAT1,
         PackFloats({1e30f}), PackBytes{0, 0, 0, 0}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        const Packer::PackingFunction pfnPack = Packer::GetPackingFunction(k.uiDest, k.uiSource);
        ASSERT_NE(pfnPack, nullptr);
        const unsigned int uiSize = NiD3D10VertexDescription::GetTypeSize(k.uiDest);
        // The buffer has room for two elements and is filled with 0xAB, so a byte the function
        // leaves alone can be told from a written zero.
        PackBytes kDest(2 * uiSize, 0xAB);
        Packer::PackingParameters kParams;
        kParams.m_uiDestType = k.uiDest;
        kParams.m_uiSourceType = k.uiSource;
        kParams.m_usVertexCount = 2;
        kParams.m_pvSource = k.kSource.data();
        kParams.m_uiSourceSize = static_cast<unsigned int>(k.kSource.size());
        kParams.m_uiSourceStride = 0; // both vertices read the one element
        kParams.m_uiDestSize = uiSize;
        kParams.m_uiDestStride = uiSize;
        kParams.m_pvDest = kDest.data();
        const unsigned int uiWritten = pfnPack(kParams);
        // A failing function reports 0 bytes and must not have touched the destination.
        if (k.kExpected.empty())
        {
            EXPECT_EQ(uiWritten, 0u);
            EXPECT_EQ(kDest, PackBytes(2 * uiSize, 0xAB));
            continue;
        }
        // The return value is the number of bytes written for both vertices together, not the
        // number of vertices.
        EXPECT_EQ(uiWritten, 2 * uiSize);
        EXPECT_EQ(PackBytes(kDest.begin(), kDest.begin() + uiSize), k.kExpected);
        // The second element equals the first because the source stride is 0. It also shows that
        // the destination advanced by its own stride.
        EXPECT_EQ(PackBytes(kDest.begin() + uiSize, kDest.end()), k.kExpected);
    }
}

TEST(D3D10GeometryPacker, TableLeavesUnpackableTypesEmpty)
{
    using AGD = NiAdditionalGeometryData;
    // These types have a size and can appear in a description, but the table holds no function for
    // these pairs. A caller has to check for null before calling.
    EXPECT_EQ(Packer::GetPackingFunction(Decl::SPTYPE_NORMSHORT4, AGD::AGD_NITYPE_FLOAT4), nullptr);
    EXPECT_EQ(Packer::GetPackingFunction(Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_FLOAT4), nullptr);
    EXPECT_EQ(Packer::GetPackingFunction(Decl::SPTYPE_FLOAT16_2, AGD::AGD_NITYPE_FLOAT2), nullptr);
    // The raw numbers 33 and 18 get null as well. As a destination type, 18 is one of the numbers
    // with size 0 in the size test above.
    EXPECT_EQ(Packer::GetPackingFunction(Decl::SPTYPE_FLOAT1, 33), nullptr);
    EXPECT_EQ(Packer::GetPackingFunction(18, AGD::AGD_NITYPE_FLOAT1), nullptr);
    // The invalid source type has the failing function on every row.
    for (unsigned int d = 0; d < Packer::DEST_TYPE_COUNT; d++)
    {
        const Packer::PackingFunction pfnPack = Packer::GetPackingFunction(d, AGD::AGD_NITYPE_INVALID);
        ASSERT_NE(pfnPack, nullptr) << d;
        // A failing function is different from an empty table slot: it can be called, even with
        // default parameters, and reports 0 bytes. Callers thus meet two forms of failure, a null
        // pointer and a zero result.
        EXPECT_EQ(pfnPack(Packer::PackingParameters{}), 0u) << d;
    }
    // Without source data the elements are written as zero bytes.
    PackBytes kDest(8, 0xAB);
    Packer::PackingParameters kParams;
    kParams.m_uiSourceType = AGD::AGD_NITYPE_FLOAT2;
    kParams.m_usVertexCount = 1;
    kParams.m_uiDestSize = 8;
    kParams.m_uiDestStride = 8;
    kParams.m_pvDest = kDest.data();
    // Missing source data is not a failure. The full 8 bytes of the one element are written and
    // counted.
    EXPECT_EQ(Packer::GetPackingFunction(Decl::SPTYPE_FLOAT2, AGD::AGD_NITYPE_FLOAT2)(kParams), 8u);
    EXPECT_EQ(kDest, PackBytes(8, 0));
}

// Supplies geometry with three vertices that have positions and colours but no normals. The
// positions run from 1 to 9 without repeats, so a vertex packed into the wrong place shows up in
// the bytes.
class D3D10PackEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The arrays come from the engine's allocator because they are handed to the geometry
        // data, and the fixture does not free them itself.
        auto* pkPoints = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
        pkPoints[0] = NiPoint3(1, 2, 3);
        pkPoints[1] = NiPoint3(4, 5, 6);
        pkPoints[2] = NiPoint3(7, 8, 9);
        auto* pkColors = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * 3));
        for (unsigned int i = 0; i < 3; i++)
            pkColors[i] = NiColorA(1.0f, 0.5f, 0.0f, 1.0f);
        m_spData = new NiTriShapeData(3, pkPoints, nullptr, pkColors, nullptr, 0, 0, 0, nullptr);
    }
    // Fills in only the parameter and the type. Every other field keeps the value its default
    // constructor gives it.
    static NiShaderDeclaration::ShaderRegisterEntry Entry(int iParameter, unsigned int uiType)
    {
        NiShaderDeclaration::ShaderRegisterEntry kEntry;
        kEntry.m_iShaderParameter = iParameter;
        kEntry.m_uiType = uiType;
        return kEntry;
    }

    NiTriShapeDataPtr m_spData;
};

TEST_F(D3D10PackEntryTest, EntriesPackFromTheGeometryArrays)
{
    // The stride is 16 but a FLOAT3 takes 12 bytes, which leaves a gap of 4 after each element.
    // Vertex 1 therefore occupies bytes 16 to 27.
    PackBytes kDest(3 * 16, 0xAB);
    // PackEntry returns 1 for success and 0 for refusal, unlike the packing functions, which
    // return a byte count.
    EXPECT_EQ(Packer::PackEntry(3, m_spData, nullptr, Entry(Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3), 16,
                                kDest.data()),
              1u);
    EXPECT_EQ(PackBytes(kDest.begin() + 16, kDest.begin() + 28), PackFloats({4, 5, 6}));
    EXPECT_EQ(kDest[12], 0xAB) << "the stride's gap is left alone";

    PackBytes kColors(12, 0xAB);
    // The function table has no entry for UBYTECOLOR from FLOAT4, yet PackEntry packs colours into
    // it. The result is that of normalised bytes: 1.0 gives 255 and 0.5 gives 127.5, rounded to
    // 128.
    EXPECT_EQ(Packer::PackEntry(3, m_spData, nullptr, Entry(Decl::SHADERPARAM_NI_COLOR, Decl::SPTYPE_UBYTECOLOR), 4,
                                kColors.data()),
              1u);
    EXPECT_EQ(PackBytes(kColors.begin(), kColors.begin() + 4), (PackBytes{255, 128, 0, 255}));

    struct Refused
    {
        const char* pcName;
        int iParameter;
        unsigned int uiType;
        uint16_t usCount;
    };
    // Each case differs from a valid request in one respect. The last asks for 4 vertices where
    // the geometry holds 3.
    const Refused akRefused[] = {
        {"a NormShort4 entry", Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_NORMSHORT4, 3},
        {"a None entry", Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_NONE, 3},
        {"an unused entry", Decl::SHADERPARAM_INVALID, Decl::SPTYPE_FLOAT3, 3},
        {"blend weights without a skin partition", Decl::SHADERPARAM_NI_BLENDWEIGHT, Decl::SPTYPE_FLOAT3, 3},
        {"more vertices than the data holds", Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, 4},
    };
    for (const Refused& k : akRefused)
    {
        SCOPED_TRACE(k.pcName);
        // The buffer is large enough for four vertices at the full stride, so even the largest
        // count asked for would fit.
        PackBytes kOut(4 * 16, 0xAB);
        EXPECT_EQ(Packer::PackEntry(k.usCount, m_spData, nullptr, Entry(k.iParameter, k.uiType), 16, kOut.data()), 0u);
    }

    // An override source replaces the array: particles hand in one normal for every vertex.
    const float afNormal[3] = {0, 0, 1};
    PackBytes kNormals(36, 0xAB);
    // The geometry has no normals, so these values can come only from the override. Its stride of
    // 0 makes every vertex read the same three floats, and the check below looks at the last
    // vertex, bytes 24 to 35.
    EXPECT_EQ(Packer::PackEntry(3, m_spData, nullptr, Entry(Decl::SHADERPARAM_NI_NORMAL, Decl::SPTYPE_FLOAT3), 12,
                                kNormals.data(), afNormal, 0),
              1u);
    EXPECT_EQ(PackBytes(kNormals.begin() + 24, kNormals.end()), PackFloats({0, 0, 1}));
}

TEST_F(D3D10PackEntryTest, SkinPartitionsPackOneAfterAnother)
{
    // There is room for two vertices with four weights and four bone indices each. All the values
    // differ, so a wrong start or stride is visible.
    float afWeights[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    uint8_t aucBones[] = {1, 2, 3, 4, 5, 6, 7, 8};
    // A vertex map turns a partition's own vertex number into a geometry vertex: the first
    // partition uses geometry vertices 2 and 0, the second uses vertex 1. The bad map names vertex
    // 3, while the data holds only 0 to 2.
    uint16_t ausMapA[] = {2, 0};
    uint16_t ausMapB[] = {1};
    uint16_t ausMapBad[] = {3};
    NiSkinPartition::Partition akRecords[2];
    akRecords[0].m_usVertices = 2;
    akRecords[0].m_usBonesPerVertex = 4;
    akRecords[0].m_pfWeights = afWeights;
    akRecords[0].m_pucBonePalette = aucBones;
    akRecords[0].m_pusVertexMap = ausMapA;
    // The two partitions have 2 + 1 = 3 vertices, which is the count passed to PackEntry below.
    // This record shares the weight and bone arrays with the first one, so its single vertex reads
    // their first four values again.
    akRecords[1].m_usVertices = 1;
    akRecords[1].m_usBonesPerVertex = 4;
    akRecords[1].m_pfWeights = afWeights;
    akRecords[1].m_pucBonePalette = aucBones;
    akRecords[1].m_pusVertexMap = ausMapB;
    // The partition refers to akRecords, which is declared earlier and so is destroyed after it.
    NiPointer<PackTestPartition> spPartition = new PackTestPartition(akRecords, 2);
    NiPointer<NiSkinInstance> spSkin = new NiSkinInstance;
    spSkin->SetSkinPartition(spPartition);

    PackBytes kWeights(3 * 12, 0xAB);
    // Weights are stored per partition vertex and do not go through the vertex map: the first
    // output comes from weights 0.1 to 0.3, although that vertex maps to geometry vertex 2. The
    // fourth weight of each vertex is skipped because the entry is a FLOAT3.
    EXPECT_EQ(Packer::PackEntry(3, m_spData, spSkin, Entry(Decl::SHADERPARAM_NI_BLENDWEIGHT, Decl::SPTYPE_FLOAT3), 12,
                                kWeights.data()),
              1u);
    EXPECT_EQ(kWeights, PackFloats({0.1f, 0.2f, 0.3f, 0.5f, 0.6f, 0.7f, 0.1f, 0.2f, 0.3f}))
        << "three of four weights per vertex from a 16-byte stride, each partition from its own start";

    PackBytes kIndices(3 * 4, 0xAB);
    // This is the type that scales colours to 0 to 255 elsewhere. Bone indices are already bytes
    // and must come through unchanged, so the conversion depends on the parameter as well as the
    // type.
    EXPECT_EQ(Packer::PackEntry(3, m_spData, spSkin, Entry(Decl::SHADERPARAM_NI_BLENDINDICES, Decl::SPTYPE_UBYTECOLOR),
                                4, kIndices.data()),
              1u);
    EXPECT_EQ(kIndices, (PackBytes{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4})) << "bone indices keep their bytes";

    PackBytes kPositions(3 * 12, 0xAB);
    // The first partition's map {2, 0} yields (7, 8, 9) and (1, 2, 3), and the second one's map
    // {1} yields (4, 5, 6). They follow each other without a gap.
    EXPECT_EQ(Packer::PackEntry(3, m_spData, spSkin, Entry(Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3), 12,
                                kPositions.data()),
              1u);
    EXPECT_EQ(kPositions, PackFloats({7, 8, 9, 1, 2, 3, 4, 5, 6})) << "positions go through each vertex map";

    // A vertex map naming a vertex the data does not hold packs nothing past it.
    akRecords[1].m_pusVertexMap = ausMapBad;
    // One bad partition makes the whole entry fail, even though the first partition's map is
    // valid.
    EXPECT_EQ(Packer::PackEntry(3, m_spData, spSkin, Entry(Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3), 12,
                                kPositions.data()),
              0u);
    // The records point at the test's arrays, which they must not free.
    for (NiSkinPartition::Partition& kRecord : akRecords)
    {
        // The checks above are all EXPECTs, so this loop is reached even when one of them fails.
        // An ASSERT would return early and leave the pointers set when the records are destroyed.
        kRecord.m_pfWeights = nullptr;
        kRecord.m_pucBonePalette = nullptr;
        kRecord.m_pusVertexMap = nullptr;
    }
}
} // namespace
