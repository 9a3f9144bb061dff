/*
 * Converts vertex data from the component types of NiAdditionalGeometryData into the element types
 * of a Direct3D 9 vertex declaration. Templates generate one packing function per supported pair
 * of destination and source type, and a static table holds their addresses, with null for pairs
 * that have no conversion. InitializePackingFunctions must fill that table before
 * GetPackingFunction can return anything but null. A packing function then walks the vertices by
 * stride, optionally through an index remap, and converts one element at a time. Instances share
 * the table and separately hold a reference on the renderer's device.
 */
#include "engine/dx9/NiD3DShaderDeclaration.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiAdditionalGeometryData.h"

#include <cmath>
#include <cstring>
#include <utility>

// One entry per destination type, indexed by that type, and shared by every instance. Null means
// the table is not built.
NiD3DShaderDeclaration::NiPackerEntry* NiD3DShaderDeclaration::ms_pkPackers = nullptr;

namespace
{
using PackParams = NiD3DShaderDeclaration::PackingParameters;
using AGD = NiAdditionalGeometryData;

// Bytes per element, indexed by SPTYPE value. The figures must match what DeclPackElement writes
// for each type, since DeclPack uses them for its return value and for filling when there is no
// source.
constexpr unsigned int kDeclarationTypeSizes[NiShaderDeclaration::SPTYPE_COUNT] = {4, 8, 12, 16, 4, 4, 4, 8, 4,
                                                                                   4, 8, 4,  8,  4, 4, 4, 8, 0};

// The kind of one source component and the component count of a source type.
enum class DeclSourceKind
{
    // The order matters: DeclSourceKindOf casts a computed number straight to this enum, so the
    // kinds must follow the order of the source type's groups of four.
    None,
    Float,
    Long,
    ULong,
    Short,
    UShort,
    Byte,
    UByte,
    Blend
};

// Source types run in groups of four, one to four components per kind, starting at 1. Type 7 gives
// (7 - 1) / 4 + 1 = 2, which is Long, and DeclSourceComponents gives 6 % 4 + 1 = 3 components.
constexpr DeclSourceKind DeclSourceKindOf(unsigned int uiSource)
{
    // Without the test for 0, the unsigned subtraction below would wrap to a huge value.
    if (uiSource == 0 || uiSource >= AGD::AGD_NITYPE_COUNT)
        return DeclSourceKind::None;
    return static_cast<DeclSourceKind>((uiSource - 1) / 4 + 1);
}

constexpr unsigned int DeclSourceComponents(unsigned int uiSource)
{
    return uiSource == 0 ? 0 : (uiSource - 1) % 4 + 1;
}

// Reads component c of a source element as its own type, widened.
template <DeclSourceKind K>
double DeclReadComponent(const uint8_t* pucElement, unsigned int c)
{
    // The memcpy reads allow elements at any alignment. A double holds every 32-bit integer and
    // every float exactly, so widening loses nothing.
    if constexpr (K == DeclSourceKind::Float || K == DeclSourceKind::Blend)
    {
        float f;
        std::memcpy(&f, pucElement + 4 * c, 4);
        return f;
    }
    else if constexpr (K == DeclSourceKind::Long)
    {
        int32_t i;
        std::memcpy(&i, pucElement + 4 * c, 4);
        return i;
    }
    else if constexpr (K == DeclSourceKind::ULong)
    {
        uint32_t u;
        std::memcpy(&u, pucElement + 4 * c, 4);
        return u;
    }
    else if constexpr (K == DeclSourceKind::Short)
    {
        int16_t i;
        std::memcpy(&i, pucElement + 2 * c, 2);
        return i;
    }
    else if constexpr (K == DeclSourceKind::UShort)
    {
        uint16_t u;
        std::memcpy(&u, pucElement + 2 * c, 2);
        return u;
    }
    else if constexpr (K == DeclSourceKind::Byte)
        return static_cast<int8_t>(pucElement[c]);
    else
        return pucElement[c];
}

// The integer bits of a component for the integer destinations: floats truncated toward zero
// (values no integer can hold give 0), integers as they are.
template <DeclSourceKind K>
int64_t DeclIntegerComponent(const uint8_t* pucElement, unsigned int c)
{
    const double d = DeclReadComponent<K>(pucElement, c);
    if constexpr (K == DeclSourceKind::Float)
    {
        // Casting a double outside the int64_t range is undefined, so such values, infinities and
        // NaN are stopped here. The limit sits just under 2^63, about 9.22e18. Integer sources are
        // at most 32 bits wide and need no test.
        if (!std::isfinite(d) || std::fabs(d) >= 9.0e18)
            return 0;
    }
    return static_cast<int64_t>(d);
}

// Scales integers to 0..1 when unsigned and -1..1 when signed; floats pass through unscaled and
// unclamped.
template <DeclSourceKind K>
float DeclNormalized(const uint8_t* pucElement, unsigned int c)
{
    const double d = DeclReadComponent<K>(pucElement, c);
    double dValue = d;
    if constexpr (K == DeclSourceKind::Long)
        dValue = d / 2147483648.0;
    else if constexpr (K == DeclSourceKind::ULong)
        dValue = d / 4294967296.0;
    else if constexpr (K == DeclSourceKind::Short)
        dValue = d / 32767.0;
    else if constexpr (K == DeclSourceKind::UShort)
        dValue = d / 65535.0;
    else if constexpr (K == DeclSourceKind::Byte)
        dValue = d / 127.0;
    else if constexpr (K == DeclSourceKind::UByte)
        dValue = d / 255.0;
    // The signed minimum has no positive counterpart: a short of -32768 gives -32768 / 32767,
    // about -1.00003, and is held to -1.
    if constexpr (K == DeclSourceKind::Long || K == DeclSourceKind::Short || K == DeclSourceKind::Byte)
        if (dValue < -1.0)
            dValue = -1.0;
    return static_cast<float>(dValue);
}

// A colour channel in 0..1 as a byte: nearest integer of c * 255, ties to even; channels
// outside 0..1 (and not-a-number) are held to the byte's range.
uint32_t DeclColorChannel(double dChannel)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, also gives
    // 0.
    if (!(dChannel > 0.0))
        return 0;
    if (dChannel >= 1.0)
        return 255;
    // A channel of 0.5 gives 127.5, which becomes 128 under the default rounding mode.
    return static_cast<uint32_t>(std::nearbyint(dChannel * 255.0));
}

// Whether the pair of destination and source types has a packing function.
constexpr bool DeclHasPacker(unsigned int uiDest, unsigned int uiSource)
{
    // This test must agree with DeclPackElement, which does not check its own pair: a destination
    // it has no branch for would fall into its short branch.
    const DeclSourceKind eKind = DeclSourceKindOf(uiSource);
    const unsigned int m = DeclSourceComponents(uiSource);
    if (eKind == DeclSourceKind::None)
        return false;
    if (uiDest <= NiShaderDeclaration::SPTYPE_FLOAT4)
        return true;
    // The colour branch reads fixed positions: three channels at least from floats and bytes, and
    // the eight bytes of four components from shorts. Narrower sources are refused because those
    // reads would run past the element. The single 32-bit integers qualify as ready-made colour
    // words.
    if (uiDest == NiShaderDeclaration::SPTYPE_UBYTECOLOR)
        return uiSource == AGD::AGD_NITYPE_FLOAT3 || uiSource == AGD::AGD_NITYPE_FLOAT4 ||
               uiSource == AGD::AGD_NITYPE_BLEND4 || uiSource == AGD::AGD_NITYPE_LONG1 ||
               uiSource == AGD::AGD_NITYPE_ULONG1 || uiSource == AGD::AGD_NITYPE_SHORT4 ||
               uiSource == AGD::AGD_NITYPE_USHORT4 ||
               ((eKind == DeclSourceKind::Byte || eKind == DeclSourceKind::UByte) && m >= 3);
    if (uiDest == NiShaderDeclaration::SPTYPE_UBYTE4 || uiDest == NiShaderDeclaration::SPTYPE_SHORT2 ||
        uiDest == NiShaderDeclaration::SPTYPE_SHORT4)
        return eKind != DeclSourceKind::Blend;
    return false;
}

// One destination element from one source element (the source is never null here).
template <unsigned int D, unsigned int S>
void DeclPackElement(const uint8_t* pucSrc, uint8_t* pucDest)
{
    constexpr DeclSourceKind K = DeclSourceKindOf(S);
    constexpr unsigned int m = DeclSourceComponents(S);
    if constexpr (D <= NiShaderDeclaration::SPTYPE_FLOAT4)
    {
        // Relies on the float destinations having the values 0 to 3, so that D + 1 is the number
        // of floats.
        constexpr unsigned int n = D + 1;
        if constexpr ((K == DeclSourceKind::Float || K == DeclSourceKind::Blend) && m >= n)
        {
            // The first n floats as they are, in one copy.
            std::memcpy(pucDest, pucSrc, 4 * n);
            return;
        }
        // Destination components that the source lacks become 0, the fourth included. Two shorts
        // (32767, -32768) packed to three floats give (1.0, -1.0, 0.0).
        for (unsigned int c = 0; c < n; c++)
        {
            float f = 0.0f;
            if (c < m)
            {
                if constexpr (K == DeclSourceKind::Float || K == DeclSourceKind::Blend)
                    std::memcpy(&f, pucSrc + 4 * c, 4);
                else
                    f = DeclNormalized<K>(pucSrc, c);
            }
            std::memcpy(pucDest + 4 * c, &f, 4);
        }
    }
    else if constexpr (D == NiShaderDeclaration::SPTYPE_UBYTECOLOR)
    {
        // Alpha starts at 255 so that sources with three components come out opaque.
        uint32_t r = 0, g = 0, b = 0, a = 255;
        if constexpr (S == AGD::AGD_NITYPE_LONG1 || S == AGD::AGD_NITYPE_ULONG1)
        {
            // A single 32-bit integer is taken as an already packed colour and copied bit for bit,
            // with no scaling or reordering.
            std::memcpy(pucDest, pucSrc, 4);
            return;
        }
        else if constexpr (K == DeclSourceKind::Float || K == DeclSourceKind::Blend)
        {
            r = DeclColorChannel(DeclReadComponent<K>(pucSrc, 0));
            g = DeclColorChannel(DeclReadComponent<K>(pucSrc, 1));
            b = DeclColorChannel(DeclReadComponent<K>(pucSrc, 2));
            if constexpr (m == 4)
                a = DeclColorChannel(DeclReadComponent<K>(pucSrc, 3));
        }
        else if constexpr (K == DeclSourceKind::Short || K == DeclSourceKind::UShort)
        {
            // The high byte of each component (little-endian: its second byte).
            r = pucSrc[1];
            g = pucSrc[3];
            b = pucSrc[5];
            a = pucSrc[7];
        }
        else
        {
            // Bytes are used as raw bits, so a signed -1 becomes 255 here, unlike the float
            // destinations, where it is normalized.
            r = pucSrc[0];
            g = pucSrc[1];
            b = pucSrc[2];
            if constexpr (m == 4)
                a = pucSrc[3];
        }
        // The layout is that of D3DCOLOR, with alpha in the top byte. Red 255, green 128, blue 0
        // and alpha 255 make 0xFFFF8000, stored in little-endian memory as blue, green, red,
        // alpha.
        const uint32_t uiWord = (a << 24) | (r << 16) | (g << 8) | b;
        std::memcpy(pucDest, &uiWord, 4);
    }
    else if constexpr (D == NiShaderDeclaration::SPTYPE_UBYTE4)
    {
        // Values wrap rather than clamp, since only the low eight bits are kept: 2.9 gives 2, 257
        // gives 1 and -1 gives 255. Missing components are 0.
        for (unsigned int c = 0; c < 4; c++)
            pucDest[c] = c < m ? static_cast<uint8_t>(DeclIntegerComponent<K>(pucSrc, c) & 0xFF) : 0;
    }
    else
    {
        constexpr unsigned int n = D == NiShaderDeclaration::SPTYPE_SHORT2 ? 2 : 4;
        for (unsigned int c = 0; c < n; c++)
        {
            // The low 16 bits are kept, so 70000 becomes 4464 and negative values keep their two's
            // complement form.
            const uint16_t us = c < m ? static_cast<uint16_t>(DeclIntegerComponent<K>(pucSrc, c) & 0xFFFF) : 0;
            std::memcpy(pucDest + 2 * c, &us, 2);
        }
    }
}

// The vertices of one entry in turn, each from the source element the index function names:
// through a remap, or in order.
template <unsigned int D, unsigned int S, class SOURCE_INDEX>
void DeclPackVertices(const uint8_t* pucSource, size_t uiSourceStride, uint8_t* pucDest, size_t uiDestStride,
                      unsigned int uiCount, SOURCE_INDEX kSourceIndex)
{
    if constexpr (D == NiShaderDeclaration::SPTYPE_UBYTECOLOR &&
                  (S == AGD::AGD_NITYPE_FLOAT3 || S == AGD::AGD_NITYPE_FLOAT4))
    {
        // Colours from floats come in runs of one value (every vertex of a decal or a tinted
        // mesh holds its colour): a vertex whose source bytes are those of the vertex before takes
        // the word made for it.
        constexpr size_t uiSourceSize = 4 * DeclSourceComponents(S);
        // The first vertex is packed ahead of the loop to seed the saved value, so an empty run
        // must leave before index 0 is looked up.
        if (uiCount == 0)
            return;
        uint8_t aucLast[uiSourceSize];
        const uint8_t* pucFirst = pucSource + size_t(kSourceIndex(0u)) * uiSourceStride;
        DeclPackElement<D, S>(pucFirst, pucDest);
        std::memcpy(aucLast, pucFirst, uiSourceSize);
        uint32_t uiLastWord = 0;
        std::memcpy(&uiLastWord, pucDest, 4);
        uint8_t* pucTo = pucDest;
        for (unsigned int i = 1; i < uiCount; i++)
        {
            pucTo += uiDestStride;
            const uint8_t* pucElement = pucSource + size_t(kSourceIndex(i)) * uiSourceStride;
            // Comparing bytes instead of floats means a match always has the same packed word.
            // Equal values with different bits, such as 0.0 and -0.0, are merely converted again.
            if (std::memcmp(pucElement, aucLast, uiSourceSize) == 0)
            {
                std::memcpy(pucTo, &uiLastWord, 4);
                continue;
            }
            DeclPackElement<D, S>(pucElement, pucTo);
            std::memcpy(aucLast, pucElement, uiSourceSize);
            std::memcpy(&uiLastWord, pucTo, 4);
        }
    }
    else
    {
        uint8_t* pucTo = pucDest;
        for (unsigned int i = 0; i < uiCount; i++, pucTo += uiDestStride)
            DeclPackElement<D, S>(pucSource + size_t(kSourceIndex(i)) * uiSourceStride, pucTo);
    }
}

// Packs a whole run and returns the bytes written, not the span covered: 100 elements of three
// floats return 1200 whatever the destination stride. Only the element's own bytes are touched in
// each vertex, so neighbouring elements of an interleaved vertex survive. A null destination
// writes nothing and returns 0.
template <unsigned int D, unsigned int S>
uint32_t DeclPack(const PackParams& k)
{
    auto* pucDest = static_cast<uint8_t*>(k.m_pvDest);
    if (!pucDest)
        return 0;
    constexpr unsigned int uiSize = kDeclarationTypeSizes[D];
    // The parameters are read once: the loops write through byte pointers, which could otherwise
    // be taken to change them after every store.
    const unsigned int uiCount = k.m_usCount;
    const size_t uiSourceStride = k.m_uiSourceStride;
    const size_t uiDestStride = k.m_uiDestStride;
    // When present, the remap must hold at least uiCount entries; entry i names the source element
    // for destination vertex i.
    const uint16_t* pusRemap = k.m_pusRemap;
    if (!k.m_pvSource)
    {
        // No source: zeros, or opaque white for a colour.
        const int iFill = D == NiShaderDeclaration::SPTYPE_UBYTECOLOR ? 0xFF : 0;
        for (unsigned int i = 0; i < uiCount; i++)
            std::memset(pucDest + size_t(i) * uiDestStride, iFill, uiSize);
        return uiSize * uiCount;
    }
    const auto* pucSource = static_cast<const uint8_t*>(k.m_pvSource);
    if (pusRemap)
        DeclPackVertices<D, S>(pucSource, uiSourceStride, pucDest, uiDestStride, uiCount,
                               [pusRemap](unsigned int i) { return pusRemap[i]; });
    else
        DeclPackVertices<D, S>(pucSource, uiSourceStride, pucDest, uiDestStride, uiCount,
                               [](unsigned int i) { return i; });
    return uiSize * uiCount;
}

// The constexpr branch keeps DeclPack from being instantiated for unsupported pairs, and their
// table slots become null.
template <unsigned int D, unsigned int S>
constexpr NiD3DShaderDeclaration::PACKFUNCTION DeclPackerFor()
{
    if constexpr (DeclHasPacker(D, S))
        return &DeclPack<D, S>;
    else
        return nullptr;
}

// The fold expression assigns every slot from 0 to AGD_NITYPE_COUNT - 1, so the array in the entry
// needs at least that many. Slot 0 is always null because type 0 has no kind.
template <unsigned int D, unsigned int... S>
void DeclFillPackerEntry(NiD3DShaderDeclaration::NiPackerEntry& kEntry, std::integer_sequence<unsigned int, S...>)
{
    kEntry.m_uiDestType = D;
    ((kEntry.m_apfnPack[S] = DeclPackerFor<D, S>()), ...);
}

template <unsigned int... D>
void DeclFillPackers(NiD3DShaderDeclaration::NiPackerEntry* pkEntries, std::integer_sequence<unsigned int, D...>)
{
    (DeclFillPackerEntry<D>(pkEntries[D], std::make_integer_sequence<unsigned int, AGD::AGD_NITYPE_COUNT>{}), ...);
}
} // namespace

// The device reference added here is the one the destructor releases. With a null renderer,
// neither the buffer manager nor the device is assigned here, but the streams are still set up.
NiD3DShaderDeclaration::NiD3DShaderDeclaration(NiDX9Renderer* pkRenderer, unsigned int uiMaxEntries,
                                               unsigned int uiStreamCount)
    : m_pkRenderer(pkRenderer)
{
    if (pkRenderer)
    {
        m_pkVBManager = pkRenderer->GetVBManager();
        m_pkD3DDevice = pkRenderer->GetD3DDevice();
        if (m_pkD3DDevice)
            m_pkD3DDevice->AddRef();
    }
    InitStreams(uiMaxEntries, uiStreamCount);
}

NiD3DShaderDeclaration::~NiD3DShaderDeclaration()
{
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

// Repeated calls do nothing once the table exists. Calls are not counted, so a single
// ShutdownPackingFunctions frees the table however often this was called.
void NiD3DShaderDeclaration::InitializePackingFunctions()
{
    if (ms_pkPackers)
        return;
    ms_pkPackers = new NiPackerEntry[SPTYPE_COUNT];
    DeclFillPackers(ms_pkPackers, std::make_integer_sequence<unsigned int, SPTYPE_COUNT>{});
}

void NiD3DShaderDeclaration::ShutdownPackingFunctions()
{
    delete[] ms_pkPackers;
    // Clearing the pointer makes later lookups return null and lets InitializePackingFunctions
    // build the table again. Function pointers obtained earlier stay callable, as they point to
    // ordinary functions and not into the table.
    ms_pkPackers = nullptr;
}

NiD3DShaderDeclaration::PACKFUNCTION NiD3DShaderDeclaration::GetPackingFunction(unsigned int uiDestType,
                                                                                unsigned int uiSourceType)
{
    // Callers must test the result: null stands for a table not built, a type out of range or a
    // pair with no conversion.
    if (!ms_pkPackers || uiDestType >= SPTYPE_COUNT || uiSourceType >= SOURCE_TYPE_SLOTS)
        return nullptr;
    return ms_pkPackers[uiDestType].m_apfnPack[uiSourceType];
}

unsigned int NiD3DShaderDeclaration::GetTypeSize(unsigned int uiType)
{
    // Works without the packing table. A result of 0 can mean an out-of-range type or one whose
    // listed size is 0.
    return uiType < SPTYPE_COUNT ? kDeclarationTypeSizes[uiType] : 0;
}
