// Shader declarations: entries and their bounds, the Direct3D declaration and strides built
// from the entries in use, the packing functions by destination and source type, and one
// entry of a geometry's data packed into a stream.
#include "DX9TestRenderer.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiTriShapeData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Decl = NiShaderDeclaration;
using AGD = NiAdditionalGeometryData;
using Bytes = std::vector<uint8_t>;

// Lays the floats end to end in native byte order, so a source or an expected result can be
// compared byte for byte. An empty list gives an empty vector, since the loop body never touches
// k.
Bytes DeclFloats(std::initializer_list<float> kValues)
{
    // The literal 4 is the size of a float, here and in the copy below.
    Bytes k(kValues.size() * 4);
    size_t i = 0;
    for (float f : kValues)
        std::memcpy(&k[4 * i++], &f, 4);
    return k;
}

// The word is stored in native order, lowest byte first on x86, so 0xFFFF8000 becomes the bytes 00
// 80 FF FF.
Bytes DeclWord(uint32_t uiWord)
{
    Bytes k(4);
    std::memcpy(k.data(), &uiWord, 4);
    return k;
}

// Callers name T outright, as in DeclValues<int16_t>({-2, 5}), because plain integer literals
// would otherwise deduce int and give four bytes to a value instead of two.
template <typename T>
Bytes DeclValues(std::initializer_list<T> kValues)
{
    Bytes k(kValues.size() * sizeof(T));
    size_t i = 0;
    for (T v : kValues)
        std::memcpy(&k[sizeof(T) * i++], &v, sizeof(T));
    return k;
}

// One vertex packed from the source bytes (null source when empty); the destination starts
// filled with 0xAB so that untouched bytes show.
Bytes DeclPackOne(unsigned int uiDest, unsigned int uiSource, const Bytes& kSource, uint32_t& uiWritten)
{
    // The destination is exactly one element of the type, so its size and stride are the same
    // number and a write past the element would leave the vector.
    const unsigned int uiSize = NiD3DShaderDeclaration::GetTypeSize(uiDest);
    Bytes kDest(uiSize, 0xAB);
    NiD3DShaderDeclaration::PackingParameters k;
    k.m_uiDestType = uiDest;
    k.m_uiSourceType = uiSource;
    k.m_usCount = 1;
    // A null pointer, not the pointer of an empty vector, is what selects the "no source" results;
    // the size and stride are then 0 as well.
    k.m_pvSource = kSource.empty() ? nullptr : kSource.data();
    k.m_uiSourceSize = static_cast<uint32_t>(kSource.size());
    k.m_uiSourceStride = k.m_uiSourceSize;
    k.m_uiDestSize = uiSize;
    k.m_uiDestStride = uiSize;
    k.m_pvDest = kDest.data();
    // Not every pair of types has a function. A missing one reports 0 bytes written and leaves the
    // 0xAB fill, which is how callers recognise an unsupported pair.
    NiD3DShaderDeclaration::PACKFUNCTION pfn = NiD3DShaderDeclaration::GetPackingFunction(uiDest, uiSource);
    uiWritten = pfn ? pfn(k) : 0;
    return kDest;
}
} // namespace

// Runs a table of single-vertex conversions through DeclPackOne and checks both the bytes produced
// and the byte count returned.
TEST(ShaderDeclarationPacking, EachPairOfTypesWritesItsConversion)
{
    // NaN compares false with everything, so a clamp or a range check can let it through. The
    // table expects it to end as 0, both in a colour channel and in an integer byte.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* pcName;
        unsigned int uiDest, uiSource;
        // kExpected has the size of the destination type. Filling it with 0xAB means that the pair
        // is expected not to write at all.
        Bytes kSource, kExpected;
    };
    // Colour words read alpha, red, green, blue from the top byte, while the sources hold red,
    // green, blue, alpha. So {1, 0.5, 0, 1} gives FF, FF, 80, 00: 0.5 * 255 = 127.5 rounds to the
    // even 128, and 0.25 * 255 = 63.75 rounds to 64, or 0x40. Integer destinations truncate and
    // then keep the low bits: 257.9 becomes 257 = 0x101 and is stored as 0x01, -1.5 becomes -1 and
    // is stored as 0xFF. A signed short of -32768 over 32767 falls just below -1 and is held
    // there.
    const Case akCases[] = {
        {"colour: half rounds to the even neighbour", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_FLOAT4,
         DeclFloats({1.0f, 0.5f, 0.0f, 1.0f}), DeclWord(0xFFFF8000)},
        {"colour: channels outside 0..1 are held to the byte", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_FLOAT4,
         DeclFloats({2.0f, -1.0f, fNaN, 0.25f}), DeclWord(0x40FF0000)},
        {"colour from three floats is opaque", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_FLOAT3,
         DeclFloats({0.0f, 0.0f, 1.0f}), DeclWord(0xFF0000FF)},
        {"colour from four blend weights", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_BLEND4,
         DeclFloats({0.0f, 1.0f, 0.0f, 0.0f}), DeclWord(0x0000FF00)},
        {"colour word copied", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_ULONG1, DeclWord(0x12345678),
         DeclWord(0x12345678)},
        {"colour from the high bytes of four shorts", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_USHORT4,
         DeclValues<uint16_t>({0x1100, 0x2200, 0x3300, 0x4400}), DeclWord(0x44112233)},
        {"colour from three bytes is opaque", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_UBYTE3, Bytes{1, 2, 3},
         DeclWord(0xFF010203)},
        {"fewer floats: the rest zero", Decl::SPTYPE_FLOAT4, AGD::AGD_NITYPE_FLOAT2, DeclFloats({1.5f, -2.0f}),
         DeclFloats({1.5f, -2.0f, 0.0f, 0.0f})},
        {"more floats: the first kept", Decl::SPTYPE_FLOAT2, AGD::AGD_NITYPE_FLOAT4, DeclFloats({1, 2, 3, 4}),
         DeclFloats({1, 2})},
        {"shorts normalised, the lowest held at -1", Decl::SPTYPE_FLOAT3, AGD::AGD_NITYPE_SHORT2,
         DeclValues<int16_t>({-32768, 32767}), DeclFloats({-1.0f, 1.0f, 0.0f})},
        {"unsigned bytes over 255", Decl::SPTYPE_FLOAT1, AGD::AGD_NITYPE_UBYTE2, Bytes{255, 0}, DeclFloats({1.0f})},
        {"floats truncated to their low byte", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_FLOAT3,
         DeclFloats({-1.5f, 257.9f, 3.0f}), Bytes{0xFF, 0x01, 0x03, 0x00}},
        {"floats no integer holds give zero", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_FLOAT2, DeclFloats({1e30f, fNaN}),
         Bytes{0, 0, 0, 0}},
        {"bytes sign-extended to shorts", Decl::SPTYPE_SHORT2, AGD::AGD_NITYPE_BYTE2, Bytes{0xFE, 5},
         DeclValues<int16_t>({-2, 5})},
        {"longs cut to shorts", Decl::SPTYPE_SHORT4, AGD::AGD_NITYPE_LONG1, DeclValues<int32_t>({0x12345}),
         DeclValues<int16_t>({0x2345, 0, 0, 0})},
        {"no source: zeros", Decl::SPTYPE_FLOAT3, AGD::AGD_NITYPE_FLOAT3, Bytes{}, Bytes(12, 0)},
        {"no source: opaque white", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_FLOAT4, Bytes{}, DeclWord(0xFFFFFFFF)},
        // Pairs without a packing function leave the destination as it was.
        {"blend weights into bytes", Decl::SPTYPE_UBYTE4, AGD::AGD_NITYPE_BLEND2, DeclFloats({1, 2}), Bytes(4, 0xAB)},
        {"two bytes into a colour", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_UBYTE2, Bytes{1, 2}, Bytes(4, 0xAB)},
        {"normalised shorts", Decl::SPTYPE_NORMSHORT2, AGD::AGD_NITYPE_FLOAT2, DeclFloats({1, 2}), Bytes(4, 0xAB)},
        {"invalid source", Decl::SPTYPE_FLOAT2, AGD::AGD_NITYPE_INVALID, DeclFloats({1, 2}), Bytes(8, 0xAB)},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        uint32_t uiWritten = 0;
        EXPECT_EQ(DeclPackOne(k.uiDest, k.uiSource, k.kSource, uiWritten), k.kExpected);
        // Whether a write is expected is derived from the bytes themselves. This holds as long as
        // no real conversion in the table yields nothing but 0xAB bytes, so a new case must avoid
        // that result.
        const bool bWrites = k.kExpected != Bytes(k.kExpected.size(), 0xAB);
        EXPECT_EQ(uiWritten, bWrites ? NiD3DShaderDeclaration::GetTypeSize(k.uiDest) : 0u);
    }
}

// Checks that the remap is indexed by destination vertex and holds source vertices, and that the
// source and destination strides are applied separately.
TEST(ShaderDeclarationPacking, ARemapPicksTheSourceOfEachVertex)
{
    const Bytes kSource = DeclFloats({10, 11, 20, 21, 30, 31});
    // Destination vertex 0 takes source 2, the pair 30 and 31, and vertex 1 takes source 0, the
    // pair 10 and 11. Source 1 is never used.
    const uint16_t ausRemap[] = {2, 0};
    Bytes kDest(2 * 12, 0xAB);
    NiD3DShaderDeclaration::PackingParameters k;
    k.m_uiDestType = Decl::SPTYPE_FLOAT2;
    k.m_uiSourceType = AGD::AGD_NITYPE_FLOAT2;
    // The count is that of the vertices written, which is also the length of the remap, and not
    // the three elements of the source.
    k.m_usCount = 2;
    k.m_pusRemap = ausRemap;
    k.m_pvSource = kSource.data();
    k.m_uiSourceSize = 8;
    k.m_uiSourceStride = 8;
    k.m_uiDestSize = 8;
    k.m_uiDestStride = 12; // another entry of 4 bytes beside it, not touched
    k.m_pvDest = kDest.data();
    // The result counts bytes of the entry alone: 2 vertices * 8 bytes = 16, although the
    // destination spans 24.
    EXPECT_EQ(NiD3DShaderDeclaration::GetPackingFunction(k.m_uiDestType, k.m_uiSourceType)(k), 16u);
    Bytes kExpected = DeclFloats({30, 31});
    // The four filler bytes after each element belong to the neighbouring entry and must come
    // through unchanged.
    kExpected.insert(kExpected.end(), 4, 0xAB);
    const Bytes kSecond = DeclFloats({10, 11});
    kExpected.insert(kExpected.end(), kSecond.begin(), kSecond.end());
    kExpected.insert(kExpected.end(), 4, 0xAB);
    EXPECT_EQ(kDest, kExpected);
}

// Colours from floats are converted once for a run of equal source bytes: every vertex still
// gets the word of its own colour, in order and through a remap, where a run breaks (another
// channel, another alpha, a sign of zero) and for colours the conversion holds to the byte.
TEST(ShaderDeclarationPacking, ColourRunsGiveEachVertexTheWordOfItsOwnColour)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Vertices 0 and 1 form a run, 2 and 3 differ from them in alpha alone, and 4 differs from 3
    // only in the sign of zero, which == would miss but a byte comparison sees. Vertices 5 and 6
    // hold a NaN, which == would call unequal although the bytes match. Vertex 7 returns to the
    // first colour after others came between. Read as three floats the alpha is dropped, so 0 to 3
    // become one longer run.
    const float afColours[][4] = {{1.0f, 0.5f, 0.0f, 1.0f},  {1.0f, 0.5f, 0.0f, 1.0f},   {1.0f, 0.5f, 0.0f, 0.25f},
                                  {1.0f, 0.5f, 0.0f, 0.25f}, {1.0f, 0.5f, -0.0f, 0.25f}, {2.0f, fNaN, 0.0f, 0.25f},
                                  {2.0f, fNaN, 0.0f, 0.25f}, {1.0f, 0.5f, 0.0f, 1.0f}};
    constexpr unsigned int uiCount = sizeof(afColours) / sizeof(afColours[0]);
    // The identity order lets the check below look up the source vertex in the same way with and
    // without a remap.
    const uint16_t ausOrder[uiCount] = {0, 1, 2, 3, 4, 5, 6, 7};
    // Under the remap, neighbours can be equal colours from distant vertices (7 then 0), the same
    // vertex twice (2, 2) or colours that differ only in alpha (3 then 1), so a run has to follow
    // the remapped order and not the source order.
    const uint16_t ausRemap[uiCount] = {7, 0, 2, 2, 5, 6, 3, 1};
    for (unsigned int uiSource : {AGD::AGD_NITYPE_FLOAT4, AGD::AGD_NITYPE_FLOAT3})
    {
        // The cast gives both list elements the type const uint16_t*; a bare nullptr would have a
        // type of its own and the list's element type could not be deduced.
        for (const uint16_t* pusRemap : {static_cast<const uint16_t*>(nullptr), ausRemap})
        {
            SCOPED_TRACE(std::to_string(uiSource) + (pusRemap ? " remapped" : " in order"));
            const unsigned int uiFloats = uiSource == AGD::AGD_NITYPE_FLOAT4 ? 4 : 3;
            std::vector<float> kSource;
            // Copies the first three or four floats of each colour, so the source is tightly
            // packed for the type under test.
            for (const auto& afColour : afColours)
                kSource.insert(kSource.end(), afColour, afColour + uiFloats);
            Bytes kDest(uiCount * 4, 0xAB);
            NiD3DShaderDeclaration::PackingParameters k;
            k.m_uiDestType = Decl::SPTYPE_UBYTECOLOR;
            k.m_uiSourceType = uiSource;
            k.m_usCount = uiCount;
            k.m_pusRemap = pusRemap;
            k.m_pvSource = kSource.data();
            k.m_uiSourceSize = 4 * uiFloats;
            k.m_uiSourceStride = 4 * uiFloats;
            k.m_uiDestSize = 4;
            k.m_uiDestStride = 4;
            k.m_pvDest = kDest.data();
            // Reusing a converted word must not shorten the count: each vertex still adds its 4
            // bytes.
            EXPECT_EQ(NiD3DShaderDeclaration::GetPackingFunction(k.m_uiDestType, uiSource)(k), uiCount * 4);
            for (unsigned int i = 0; i < uiCount; i++)
            {
                // usFrom is the source vertex that destination vertex i must show.
                const uint16_t usFrom = (pusRemap ? pusRemap : ausOrder)[i];
                Bytes kOne(4 * uiFloats);
                std::memcpy(kOne.data(), &kSource[size_t(usFrom) * uiFloats], kOne.size());
                uint32_t uiWritten = 0;
                // A vertex packed alone cannot reuse anything from a neighbour, so its word serves
                // as the reference for the batch.
                const Bytes kExpected = DeclPackOne(Decl::SPTYPE_UBYTECOLOR, uiSource, kOne, uiWritten);
                EXPECT_EQ(Bytes(kDest.begin() + 4 * i, kDest.begin() + 4 * i + 4), kExpected) << i;
            }
        }
    }
    // The words themselves: the run's colour, the alpha that breaks it, the held channels.
    uint32_t uiWords[uiCount];
    Bytes kDest(uiCount * 4, 0xAB);
    std::vector<float> kSource;
    for (const auto& afColour : afColours)
        kSource.insert(kSource.end(), afColour, afColour + 4);
    // No remap is set here, so word i belongs to colour i.
    NiD3DShaderDeclaration::PackingParameters k;
    k.m_uiDestType = Decl::SPTYPE_UBYTECOLOR;
    k.m_uiSourceType = AGD::AGD_NITYPE_FLOAT4;
    k.m_usCount = uiCount;
    k.m_pvSource = kSource.data();
    k.m_uiSourceSize = 16;
    k.m_uiSourceStride = 16;
    k.m_uiDestSize = 4;
    k.m_uiDestStride = 4;
    k.m_pvDest = kDest.data();
    NiD3DShaderDeclaration::GetPackingFunction(k.m_uiDestType, k.m_uiSourceType)(k);
    // Reads the bytes back as words in the same native order that DeclWord uses.
    std::memcpy(uiWords, kDest.data(), sizeof(uiWords));
    EXPECT_EQ(uiWords[0], 0xFFFF8000u);
    EXPECT_EQ(uiWords[1], 0xFFFF8000u);
    // Only alpha changed from the previous vertex: 0.25 gives 0x40, and the other three bytes
    // stay.
    EXPECT_EQ(uiWords[2], 0x40FF8000u);
    // Negative zero breaks the run but converts to the same blue byte, 0x00.
    EXPECT_EQ(uiWords[4], 0x40FF8000u);
    // Red 2.0 is held at 0xFF, and the NaN in green gives 0x00.
    EXPECT_EQ(uiWords[5], 0x40FF0000u);
    EXPECT_EQ(uiWords[6], 0x40FF0000u);
    EXPECT_EQ(uiWords[7], 0xFFFF8000u);
}

// An entry of many vertices, from an interleaved source (other bytes between the elements) into
// an interleaved stream: each vertex holds what packing it alone gives, from its own source
// element, in order and through a remap, and the bytes between the entry's elements stay.
TEST(ShaderDeclarationPacking, InterleavedVerticesEachGetTheirOwnElement)
{
    struct Case
    {
        const char* pcName;
        // uiSourceSize is the element alone; the gap between elements is added to it to form the
        // stride.
        unsigned int uiDest, uiSource, uiSourceSize;
    };
    const Case akCases[] = {
        {"positions", Decl::SPTYPE_FLOAT3, AGD::AGD_NITYPE_FLOAT3, 12},
        {"texture coordinates", Decl::SPTYPE_FLOAT2, AGD::AGD_NITYPE_FLOAT2, 8},
        {"more floats than kept", Decl::SPTYPE_FLOAT2, AGD::AGD_NITYPE_FLOAT4, 16},
        {"fewer floats than written", Decl::SPTYPE_FLOAT4, AGD::AGD_NITYPE_FLOAT2, 8},
        {"colours", Decl::SPTYPE_UBYTECOLOR, AGD::AGD_NITYPE_FLOAT4, 16},
    };
    // Seven vertices are not a multiple of two or four, so code that works in groups of those
    // sizes also has a remainder to handle.
    constexpr unsigned int uiCount = 7;
    // The gaps differ from each other, so taking one stride for the other would shift the elements
    // and show.
    constexpr unsigned int uiSourceGap = 4, uiDestGap = 8;
    // The remap repeats 6 and 3, leaves out 2 and 4, and goes backwards as well as forwards, so
    // neither a straight copy nor a rising read position would pass.
    const uint16_t ausRemap[uiCount] = {6, 6, 0, 3, 3, 1, 5};
    for (const Case& c : akCases)
    {
        for (const uint16_t* pusRemap : {static_cast<const uint16_t*>(nullptr), ausRemap})
        {
            SCOPED_TRACE(std::string(c.pcName) + (pusRemap ? " remapped" : " in order"));
            // Vertices 1 and 2 hold equal values (a run for colours), the others their own.
            const unsigned int uiSourceStride = c.uiSourceSize + uiSourceGap;
            // The source filler 0x5C differs from the destination fill 0xAB, so gap bytes copied
            // by mistake are visible.
            Bytes kSource(uiCount * uiSourceStride, 0x5C);
            for (unsigned int i = 0; i < uiCount; i++)
                for (unsigned int f = 0; f < c.uiSourceSize / 4; f++)
                {
                    // The values are multiples of 1/32, which a float holds exactly. Vertices 1
                    // and 2 both start at 0.25; the others start 0.125 apart, more than the
                    // largest channel offset of 0.09375, so no two of them share a value. The
                    // highest is 0.875 + 0.09375 = 0.96875, so no colour channel is clamped.
                    const float fValue = 0.125f * static_cast<float>((i == 2 ? 1 : i) + 1) + 0.03125f * f;
                    std::memcpy(&kSource[i * uiSourceStride + 4 * f], &fValue, 4);
                }
            const unsigned int uiSize = NiD3DShaderDeclaration::GetTypeSize(c.uiDest);
            const unsigned int uiDestStride = uiSize + uiDestGap;
            Bytes kDest(uiCount * uiDestStride, 0xAB);
            NiD3DShaderDeclaration::PackingParameters k;
            k.m_uiDestType = c.uiDest;
            k.m_uiSourceType = c.uiSource;
            k.m_usCount = uiCount;
            k.m_pusRemap = pusRemap;
            k.m_pvSource = kSource.data();
            k.m_uiSourceSize = c.uiSourceSize;
            k.m_uiSourceStride = uiSourceStride;
            k.m_uiDestSize = uiSize;
            k.m_uiDestStride = uiDestStride;
            k.m_pvDest = kDest.data();
            // The assertion stops the test before a null function pointer is called on the next
            // line.
            ASSERT_NE(NiD3DShaderDeclaration::GetPackingFunction(c.uiDest, c.uiSource), nullptr);
            // Gaps are not counted: positions report 7 * 12 = 84 bytes, while their destination
            // spans 7 * 20 = 140.
            EXPECT_EQ(NiD3DShaderDeclaration::GetPackingFunction(c.uiDest, c.uiSource)(k), uiCount * uiSize);
            for (unsigned int i = 0; i < uiCount; i++)
            {
                const unsigned int uiFrom = pusRemap ? pusRemap[i] : i;
                // Cuts out the element without its trailing gap, because DeclPackOne takes the
                // whole vector as one element.
                const Bytes kOne(kSource.begin() + uiFrom * uiSourceStride,
                                 kSource.begin() + uiFrom * uiSourceStride + c.uiSourceSize);
                uint32_t uiWritten = 0;
                const Bytes kExpected = DeclPackOne(c.uiDest, c.uiSource, kOne, uiWritten);
                const auto kAt = kDest.begin() + i * uiDestStride;
                EXPECT_EQ(Bytes(kAt, kAt + uiSize), kExpected) << i;
                EXPECT_EQ(Bytes(kAt + uiSize, kAt + uiDestStride), Bytes(uiDestGap, 0xAB)) << i;
            }
        }
    }
}

namespace
{
// Fixture for the tests that need a renderer. The base set-up runs before Make, and a failed
// assertion in SetUp makes GoogleTest skip the test body, so the tests use renderer without
// checking it.
class ShaderDeclarations : public DX9TestRenderer
{
protected:
    void SetUp() override
    {
        DX9TestRenderer::SetUp();
        ASSERT_NE(Make(), nullptr) << NiDX9Renderer::GetLastErrorString();
    }
    // The cast goes from the renderer's general declaration type to the DX9 one. A null result
    // stays null through it, so tests can assert on the returned pointer.
    NiDX9ShaderDeclarationPtr MakeDecl(unsigned int uiEntries, unsigned int uiStreams)
    {
        return static_cast<NiDX9ShaderDeclaration*>(renderer->CreateShaderDeclaration(uiEntries, uiStreams));
    }
};

// Turns an element into text such as "0@12 type 1 usage 5.1", that is stream, offset, type, usage
// and usage index, so that a failed comparison can be read. to_string prints the byte-sized fields
// as numbers and not as characters.
std::string DeclElementText(const D3DVERTEXELEMENT9& k)
{
    return std::to_string(k.Stream) + "@" + std::to_string(k.Offset) + " type " + std::to_string(k.Type) + " usage " +
           std::to_string(k.Usage) + "." + std::to_string(k.UsageIndex);
}

// The list includes the closing end marker, so it is one longer than the number of entries in use.
std::vector<std::string> DeclElements(const NiDX9ShaderDeclaration& kDecl)
{
    std::vector<std::string> k;
    for (const D3DVERTEXELEMENT9& e : kDecl.GetElements())
        k.push_back(DeclElementText(e));
    return k;
}
} // namespace

// Follows one declaration through its states: empty, built, asked for again unchanged, and rebuilt
// after an entry is removed.
TEST_F(ShaderDeclarations, EntriesInUseAreLaidOutSlotBySlotAndStreamsWithoutThemKeepTheirStride)
{
    EXPECT_EQ(renderer->CreateShaderDeclaration(4, renderer->GetMaxStreams() + 1), nullptr);
    NiDX9ShaderDeclarationPtr spDecl = MakeDecl(4, 2);
    ASSERT_TRUE(spDecl);
    // Nothing in use: no declaration, and every call tries again.
    EXPECT_EQ(spDecl->GetD3DDeclaration(), nullptr);
    // A failed build leaves the modified flag set, and this is what makes the next call try again.
    EXPECT_TRUE(spDecl->IsModified());

    ASSERT_TRUE(spDecl->SetEntry(0, Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, 0));
    // Slot 1 of stream 0 stays empty. It takes no space, so this entry lands at offset 12, right
    // behind the three floats of slot 0.
    ASSERT_TRUE(spDecl->SetEntry(2, Decl::SHADERPARAM_NI_TEXCOORD0 + 1, Decl::SPTYPE_FLOAT2, 0));
    ASSERT_TRUE(spDecl->SetEntry(0, Decl::SHADERPARAM_NI_COLOR, Decl::SPTYPE_UBYTECOLOR, 1));
    // Clears the record after the failed attempt, so the counts below cover only the builds that
    // follow.
    ClearLog();
    IDirect3DVertexDeclaration9* pkD3DDecl = spDecl->GetD3DDeclaration();
    ASSERT_NE(pkD3DDecl, nullptr);
    // In Direct3D 9 numbers, types 2, 1 and 4 are FLOAT3, FLOAT2 and D3DCOLOR, and usages 0, 5 and
    // 10 are POSITION, TEXCOORD and COLOR. The last element, stream 255 with type 17, is the
    // D3DDECL_END marker.
    EXPECT_EQ(DeclElements(*spDecl), (std::vector<std::string>{"0@0 type 2 usage 0.0", "0@12 type 1 usage 5.1",
                                                               "1@0 type 4 usage 10.0", "255@0 type 17 usage 0.0"}));
    // The stride is the sum of the entries in use, 12 + 8 = 20. A stream the declaration does not
    // have reports 0 instead of failing.
    EXPECT_EQ(spDecl->GetVertexStride(0), 20u);
    EXPECT_EQ(spDecl->GetVertexStride(1), 4u);
    EXPECT_EQ(spDecl->GetVertexStride(2), 0u);
    // The offset is written back into the entry when the layout is built.
    EXPECT_EQ(spDecl->GetEntry(2, 0)->m_uiOffset, 12u);
    // Unchanged: the same declaration, built once.
    EXPECT_EQ(spDecl->GetD3DDeclaration(), pkD3DDecl);
    EXPECT_EQ(Calls({"CreateVertexDeclaration"}).size(), 1u);
    IDirect3DVertexDeclaration9* pkOut = nullptr;
    unsigned int uiStreams = 0;
    EXPECT_TRUE(spDecl->GetD3DDeclarationAndStreamCount(pkOut, uiStreams));
    EXPECT_EQ(pkOut, pkD3DDecl);
    EXPECT_EQ(uiStreams, 2u);

    // The second stream loses its entry: elements for stream 0 alone, stream 1 keeps its stride.
    ASSERT_TRUE(spDecl->RemoveEntry(0, 1));
    ASSERT_NE(spDecl->GetD3DDeclaration(), nullptr);
    // Two entries of stream 0 and the end marker.
    EXPECT_EQ(spDecl->GetElements().size(), 3u);
    EXPECT_EQ(spDecl->GetVertexStride(1), 4u);
    // Removing the entry marked the declaration as modified, so the device was asked a second
    // time.
    EXPECT_EQ(Calls({"CreateVertexDeclaration"}).size(), 2u);
}

// Checks that the renderer keeps one device declaration for each distinct layout, and that it
// stays valid while some shader declaration still uses it.
TEST_F(ShaderDeclarations, DeclarationsOfOneLayoutShareTheDevicesDeclarationAndOutliveEachOther)
{
    // Builds a new declaration object on each call, with or without a colour entry. It uses EXPECT
    // because the ASSERT macros return without a value, which a lambda returning a pointer does
    // not allow.
    const auto layout = [this](bool bWithColor) {
        NiDX9ShaderDeclarationPtr spDecl = MakeDecl(2, 1);
        EXPECT_TRUE(spDecl->SetEntry(0, Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, 0));
        if (bWithColor)
        {
            EXPECT_TRUE(spDecl->SetEntry(1, Decl::SHADERPARAM_NI_COLOR, Decl::SPTYPE_UBYTECOLOR, 0));
        }
        return spDecl;
    };
    ClearLog();
    NiDX9ShaderDeclarationPtr spFirst = layout(false);
    NiDX9ShaderDeclarationPtr spSecond = layout(false);
    NiDX9ShaderDeclarationPtr spColored = layout(true);
    IDirect3DVertexDeclaration9* pkShared = spFirst->GetD3DDeclaration();
    ASSERT_NE(pkShared, nullptr);
    EXPECT_EQ(spSecond->GetD3DDeclaration(), pkShared);
    IDirect3DVertexDeclaration9* pkColored = spColored->GetD3DDeclaration();
    ASSERT_NE(pkColored, nullptr);
    EXPECT_NE(pkColored, pkShared);
    // Three declarations but two layouts, so the device was asked twice and the renderer holds
    // two.
    EXPECT_EQ(Calls({"CreateVertexDeclaration"}).size(), 2u);
    EXPECT_EQ(renderer->GetVertexDeclarationCount(), 2u);

    // The first goes: the second still draws with the shared one, and a new declaration of the
    // layout takes it again without asking the device.
    spFirst = nullptr;
    EXPECT_EQ(spSecond->GetD3DDeclaration(), pkShared);
    D3DVERTEXELEMENT9 akElements[MAXD3DDECLLENGTH];
    UINT uiCount = MAXD3DDECLLENGTH;
    // Asking the device object for its elements shows that it is still alive and unchanged. The
    // count comes back as 2, the position and the end marker.
    ASSERT_EQ(pkShared->GetDeclaration(akElements, &uiCount), D3D_OK);
    EXPECT_EQ(uiCount, 2u);
    // The temporary declaration is gone at the end of this statement, and spSecond still holds on
    // to the shared one.
    EXPECT_EQ(layout(false)->GetD3DDeclaration(), pkShared);
    EXPECT_EQ(Calls({"CreateVertexDeclaration"}).size(), 2u);

    // A changed layout lets go of the shared declaration and gets the one of its new layout.
    ASSERT_TRUE(spSecond->SetEntry(1, Decl::SHADERPARAM_NI_COLOR, Decl::SPTYPE_UBYTECOLOR, 0));
    // With the colour added, the layout equals that of spColored, so the existing device
    // declaration is taken over and the count of creations stays at 2.
    EXPECT_EQ(spSecond->GetD3DDeclaration(), pkColored);
    EXPECT_EQ(Calls({"CreateVertexDeclaration"}).size(), 2u);
}

// Refused entries must leave the declaration as it was, so the state of the slots is checked after
// the whole table has run.
TEST_F(ShaderDeclarations, SetEntryChecksItsBoundsAndParameters)
{
    NiDX9ShaderDeclarationPtr spDecl = MakeDecl(2, 1);
    ASSERT_TRUE(spDecl);
    struct Case
    {
        const char* pcName;
        unsigned int uiEntry, uiParameter, uiType, uiStream;
        bool bAccepted;
    };
    // With two slots and one stream the valid indices are 0 and 1 for slots and 0 for the stream,
    // so each bounds case is exactly one past the end.
    const Case akCases[] = {
        {"slot beyond the stream's", 2, Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, 0, false},
        {"stream beyond the declaration's", 0, Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, 1, false},
        {"parameter without a usage", 0, Decl::SHADERPARAM_COUNT, Decl::SPTYPE_FLOAT3, 0, false},
        {"blend weights", 1, Decl::SHADERPARAM_NI_BLENDWEIGHT, Decl::SPTYPE_FLOAT4, 0, true},
    };
    for (const Case& k : akCases)
        EXPECT_EQ(spDecl->SetEntry(k.uiEntry, k.uiParameter, k.uiType, k.uiStream), k.bAccepted) << k.pcName;
    EXPECT_FALSE(spDecl->RemoveEntry(2, 0));
    // The refused calls that named slot 0 left it unused.
    EXPECT_FALSE(spDecl->GetEntry(0, 0)->IsUsed());
    // Blend weights are always three floats.
    EXPECT_EQ(spDecl->GetEntry(1, 0)->m_uiType, unsigned(Decl::SPTYPE_FLOAT3));
    // The usage name is filled in from the parameter, as the caller passed none.
    EXPECT_STREQ(spDecl->GetEntry(1, 0)->m_kUsageName, "BLENDWEIGHT");
    // The entry count is the number of slots the stream was created with; only one of the two is
    // in use here.
    EXPECT_EQ(spDecl->GetStream(0)->m_uiEntryCount, 2u);
}

// A repeated usage and index passes SetEntry and is refused only when the device creates the
// declaration, so the failure appears in GetD3DDeclaration.
TEST_F(ShaderDeclarations, ADeclarationTheDeviceRefusesIsBuiltAgainOnTheNextCall)
{
    NiDX9ShaderDeclarationPtr spDecl = MakeDecl(2, 1);
    ASSERT_TRUE(spDecl);
    // Two entries of the same usage and index.
    ASSERT_TRUE(spDecl->SetEntry(0, Decl::SHADERPARAM_NI_NORMAL, Decl::SPTYPE_FLOAT3, 0));
    // The longer overload names the usage directly. This entry goes to slot 1, the one removed
    // below, so both entries stay in use.
    ASSERT_TRUE(spDecl->SetEntry(0, 1, 3, Decl::SPTYPE_FLOAT3, NiFixedString("NORMAL"), 0, 0));
    // The second pass shows that a failure is not remembered as a finished build: the flag stays
    // set and the elements are laid out afresh without doubling.
    for (int iCall = 0; iCall < 2; iCall++)
    {
        EXPECT_EQ(spDecl->GetD3DDeclaration(), nullptr) << iCall;
        EXPECT_TRUE(spDecl->IsModified()) << iCall;
        EXPECT_EQ(spDecl->GetElements().size(), 3u) << iCall; // laid out again
    }
    ASSERT_TRUE(spDecl->RemoveEntry(1, 0));
    // With one NORMAL left the layout is valid, and the same object recovers without being made
    // anew.
    EXPECT_NE(spDecl->GetD3DDeclaration(), nullptr);
    EXPECT_FALSE(spDecl->IsModified());
}

// Calls PackEntry without a skin partition, so the sources are the arrays of the geometry data
// itself, and compares the first vertex's bytes and the total written.
TEST_F(ShaderDeclarations, EntriesArePackedFromTheirGeometrySources)
{
    // Two vertices with normals, binormals and tangents, colours and one texture set.
    auto* pkPoints = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 2));
    pkPoints[0] = NiPoint3(1, 2, 3);
    pkPoints[1] = NiPoint3(4, 5, 6);
    // One array holds three blocks of two vectors: normals at 0 and 1, binormals at 2 and 3,
    // tangents at 4 and 5. The x of each vector is its index, so the expected value tells which
    // block was read.
    auto* pkNormals = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 6));
    for (int i = 0; i < 6; i++)
        pkNormals[i] = NiPoint3(float(i), 0, 0);
    auto* pkColors = static_cast<NiColorA*>(NiMemAlloc(sizeof(NiColorA) * 2));
    pkColors[0] = NiColorA(1, 0.5f, 0, 1);
    pkColors[1] = NiColorA(0, 0, 1, 0);
    auto* pkUV = static_cast<NiPoint2*>(NiMemAlloc(sizeof(NiPoint2) * 2));
    pkUV[0] = NiPoint2(0.25f, 0.75f);
    pkUV[1] = NiPoint2(1, 1);
    NiTriShapeDataPtr spData = new NiTriShapeData(2, pkPoints, pkNormals, pkColors, pkUV, 1, 0x1000, 0, nullptr);

    struct Case
    {
        const char* pcName;
        int iParameter;
        unsigned int uiType;
        Bytes kFirst; // the first vertex's bytes
    };
    // The first binormal is vector 2 and the first tangent vector 4. A texture set the data lacks
    // is packed as zeros, which still counts as written, whereas blend weights without a partition
    // write nothing and leave the fill.
    const Case akCases[] = {
        {"position", Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3, DeclFloats({1, 2, 3})},
        {"colour", Decl::SHADERPARAM_NI_COLOR, Decl::SPTYPE_UBYTECOLOR, DeclWord(0xFFFF8000)},
        {"texture set 0", Decl::SHADERPARAM_NI_TEXCOORD0, Decl::SPTYPE_FLOAT2, DeclFloats({0.25f, 0.75f})},
        {"a texture set the data lacks", Decl::SHADERPARAM_NI_TEXCOORD0 + 3, Decl::SPTYPE_FLOAT2, Bytes(8, 0)},
        {"binormal after the normals", Decl::SHADERPARAM_NI_BINORMAL, Decl::SPTYPE_FLOAT3, DeclFloats({2, 0, 0})},
        {"tangent after the binormals", Decl::SHADERPARAM_NI_TANGENT, Decl::SPTYPE_FLOAT3, DeclFloats({4, 0, 0})},
        {"blend weights need a partition", Decl::SHADERPARAM_NI_BLENDWEIGHT, Decl::SPTYPE_FLOAT3, Bytes(12, 0xAB)},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // The entry is filled in by hand with just a parameter and a type, so no declaration has
        // to be built for this.
        NiShaderDeclaration::ShaderRegisterEntry kEntry;
        kEntry.m_iShaderParameter = k.iParameter;
        kEntry.m_uiType = k.uiType;
        const unsigned int uiSize = NiD3DShaderDeclaration::GetTypeSize(k.uiType);
        Bytes kDest(2 * uiSize, 0xAB);
        const unsigned int uiWritten =
            NiDX9ShaderDeclaration::PackEntry(2, spData, nullptr, nullptr, kEntry, uiSize, kDest.data());
        EXPECT_EQ(Bytes(kDest.begin(), kDest.begin() + uiSize), k.kFirst);
        // The expected count is derived from the expected bytes: an untouched fill means 0,
        // anything else means both vertices, for example 2 * 8 = 16 for the missing texture set.
        EXPECT_EQ(uiWritten, k.kFirst == Bytes(uiSize, 0xAB) ? 0u : 2 * uiSize);
    }
}

// With a partition, data of the geometry is read through the vertex map, while weights and bone
// indices already stand in partition order and are read straight through.
TEST_F(ShaderDeclarations, PartitionsGiveBlendDataAndTheirVertexMap)
{
    auto* pkPoints = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    // All three coordinates equal the index, so each packed position names the data vertex it came
    // from.
    for (int i = 0; i < 3; i++)
        pkPoints[i] = NiPoint3(float(i), float(i), float(i));
    NiTriShapeDataPtr spData = new NiTriShapeData(3, pkPoints, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    // Two partition vertices of four bones: vertex 0 is data vertex 2, vertex 1 is data vertex 0.
    float afWeights[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    uint8_t aucBones[] = {1, 2, 3, 4, 5, 6, 7, 8};
    unsigned short ausMap[] = {2, 0};
    // The partition borrows arrays that live on this test's stack, so they have to be detached
    // from it before it is destroyed.
    NiSkinPartition::Partition kPartition;
    kPartition.m_usVertices = 2;
    kPartition.m_usBonesPerVertex = 4;
    kPartition.m_pfWeights = afWeights;
    kPartition.m_pucBonePalette = aucBones;
    kPartition.m_pusVertexMap = ausMap;

    struct Case
    {
        const char* pcName;
        int iParameter;
        unsigned int uiType;
        Bytes kBoth; // both vertices' bytes
    };
    // The map {2, 0} gives positions 2 and then 0. Each vertex has four weights, so the second
    // starts at afWeights[4] = 0.5, and the fourth weight of each, 0.4 and 0.8, is skipped. The
    // bone bytes are copied as they stand, without the reordering that three separate bytes get
    // when they become a colour.
    const Case akCases[] = {
        {"positions through the map", Decl::SHADERPARAM_NI_POSITION, Decl::SPTYPE_FLOAT3,
         DeclFloats({2, 2, 2, 0, 0, 0})},
        {"three of four weights, 16 bytes apart", Decl::SHADERPARAM_NI_BLENDWEIGHT, Decl::SPTYPE_FLOAT3,
         DeclFloats({0.1f, 0.2f, 0.3f, 0.5f, 0.6f, 0.7f})},
        {"bone indices as a colour keep their order", Decl::SHADERPARAM_NI_BLENDINDICES, Decl::SPTYPE_UBYTECOLOR,
         Bytes{1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        NiShaderDeclaration::ShaderRegisterEntry kEntry;
        kEntry.m_iShaderParameter = k.iParameter;
        kEntry.m_uiType = k.uiType;
        const unsigned int uiSize = NiD3DShaderDeclaration::GetTypeSize(k.uiType);
        Bytes kDest(2 * uiSize, 0xAB);
        EXPECT_EQ(NiDX9ShaderDeclaration::PackEntry(2, spData, nullptr, &kPartition, kEntry, uiSize, kDest.data()),
                  2 * uiSize);
        EXPECT_EQ(kDest, k.kBoth);
    }
    // Takes the borrowed arrays back. The checks in the loop are EXPECTs, so a failed comparison
    // does not leave the test before this point.
    kPartition.m_pfWeights = nullptr;
    kPartition.m_pucBonePalette = nullptr;
    kPartition.m_pusVertexMap = nullptr;
}

// The bounds are checked for the entry as a whole: if its last vertex does not fit into the block,
// none is packed.
TEST_F(ShaderDeclarations, AdditionalDataIsPackedOnlyWhenItsBlockHoldsEveryVertex)
{
    auto* pkPoints = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 2));
    pkPoints[0] = pkPoints[1] = NiPoint3(0, 0, 0);
    NiTriShapeDataPtr spData = new NiTriShapeData(2, pkPoints, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    NiAdditionalGeometryDataPtr spExtra = new NiAdditionalGeometryData;
    spExtra->SetVertexCount(2);
    // Eight bytes are exactly two vertices of four bytes, so any shift in the layout runs past the
    // end.
    auto* pucBlock = static_cast<uint8_t*>(NiMemAlloc(8));
    const uint8_t aucBytes[] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::memcpy(pucBlock, aucBytes, 8);
    spExtra->AddDataBlock(8, pucBlock);
    spExtra->SetDataStreamCount(1);
    spData->SetAdditionalGeometryData(spExtra);

    struct Case
    {
        const char* pcName;
        unsigned int uiOffset, uiStride, uiUnit;
        Bytes kExpected;
    };
    // The last element ends at offset + stride + unit for two vertices: 0 + 4 + 4 = 8 just fits,
    // while 2 + 4 + 4 = 10 does not, and then the first vertex stays unwritten too although its
    // bytes 2 to 5 lie inside. A unit of 2 is too small for the four bytes of the type, and offset
    // 9 lies beyond the block even with a stride of 0.
    const Case akCases[] = {
        {"inside the block", 0, 4, 4, Bytes{10, 20, 30, 40, 50, 60, 70, 80}},
        {"the second vertex runs past the block", 2, 4, 4, Bytes(8, 0xAB)},
        {"elements smaller than their type", 0, 4, 2, Bytes(8, 0xAB)},
        {"offset past the block", 9, 0, 4, Bytes(8, 0xAB)},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcName);
        // Each pass describes stream 0 again over the same block, so the cases do not depend on
        // one another.
        spExtra->SetDataStream(0, 0, k.uiOffset, AGD::AGD_NITYPE_UBYTE4, 2, k.uiUnit, k.uiStride);
        NiShaderDeclaration::ShaderRegisterEntry kEntry;
        // The top bit marks the parameter as one of the additional data, and the rest is the
        // stream index, here 0.
        kEntry.m_iShaderParameter = static_cast<int>(0x80000000u);
        kEntry.m_uiType = Decl::SPTYPE_UBYTE4;
        Bytes kDest(8, 0xAB);
        NiDX9ShaderDeclaration::PackEntry(2, spData, nullptr, nullptr, kEntry, 4, kDest.data());
        EXPECT_EQ(kDest, k.kExpected);
    }
    NiShaderDeclaration::ShaderRegisterEntry kMissing;
    kMissing.m_iShaderParameter = static_cast<int>(0x80000001u); // no such stream
    kMissing.m_uiType = Decl::SPTYPE_UBYTE4;
    Bytes kDest(8, 0xAB);
    // The data has one stream, so index 1 finds nothing: the result is 0 and not an error.
    EXPECT_EQ(NiDX9ShaderDeclaration::PackEntry(2, spData, nullptr, nullptr, kMissing, 4, kDest.data()), 0u);
}
