/*
 * Turns engine vertex arrays into interleaved Direct3D 10 vertex bytes, one declaration entry per
 * call. PackEntry finds where the entry's data lives, looks up a converter in a static table by
 * destination and source type, checks that the engine's array is long enough and runs the
 * converter once per skin partition, or once without partitions. CreateTable has to run
 * beforehand; without it the lookups give null and PackEntry answers 0. Converters read a
 * component as a raw integer, a float or both, and the destination format and source family decide
 * which of the two is stored.
 */
#include "engine/shaders/d3d10/NiD3D10GeometryPacker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"

namespace
{
using Params = NiD3D10GeometryPacker::PackingParameters;
using Decl = NiShaderDeclaration;
using AGD = NiAdditionalGeometryData;

// The families of source data types: FLOAT, LONG, ULONG, SHORT, USHORT, BYTE, UBYTE (four
// types each, one to four components) and BLEND (floats, one to four).
enum PackSourceKind
{
    // The order matters: PackSourceKindOf computes these values by division, so a family has to
    // stay at the position of its group of four source types.
    PACK_SRC_INVALID,
    PACK_SRC_FLOAT,
    PACK_SRC_LONG,
    PACK_SRC_ULONG,
    PACK_SRC_SHORT,
    PACK_SRC_USHORT,
    PACK_SRC_BYTE,
    PACK_SRC_UBYTE,
    PACK_SRC_BLEND
};

PackSourceKind PackSourceKindOf(unsigned int uiType)
{
    // Type 0 is refused first because uiType - 1 would wrap. Otherwise four types share one kind:
    // type 18 gives 17 / 4 + 1 = 5, PACK_SRC_USHORT, and type 29 gives 8, PACK_SRC_BLEND.
    if (uiType == 0 || uiType >= NiD3D10GeometryPacker::SOURCE_TYPE_COUNT)
        return PACK_SRC_INVALID;
    return static_cast<PackSourceKind>((uiType - 1) / 4 + 1);
}

unsigned int PackSourceComponents(unsigned int uiType)
{
    // The position inside the group of four: type 18 gives 17 % 4 + 1 = 2 components.
    return uiType == 0 ? 0 : (uiType - 1) % 4 + 1;
}

unsigned int PackComponentBytes(PackSourceKind eKind)
{
    switch (eKind)
    {
    case PACK_SRC_SHORT:
    case PACK_SRC_USHORT: return 2;
    case PACK_SRC_BYTE:
    case PACK_SRC_UBYTE: return 1;
    // Zero marks a kind without a size; PackElements tests for it before dividing by this value.
    case PACK_SRC_INVALID: return 0;
    default: return 4;
    }
}

// One source component as its raw integer (the bits as stored, widened) and as a float.
struct PackComponent
{
    // Stays 0 for float sources, so PackConvertElement takes m_fValue for those.
    int64_t m_lRaw = 0;
    float m_fValue = 0.0f;
};

// Components lie without gaps, so component k starts at k times the component size. Values wider
// than a byte are copied out with memcpy because the source address need not be aligned for them.
// Integer kinds fill both fields, float kinds the value alone.
PackComponent PackReadComponent(const uint8_t* pucSource, PackSourceKind eKind, unsigned int uiComponent)
{
    PackComponent kOut;
    const uint8_t* pucAt = pucSource + uiComponent * PackComponentBytes(eKind);
    switch (eKind)
    {
    case PACK_SRC_FLOAT:
    case PACK_SRC_BLEND: std::memcpy(&kOut.m_fValue, pucAt, 4); break;
    case PACK_SRC_LONG: {
        int32_t i;
        std::memcpy(&i, pucAt, 4);
        kOut.m_lRaw = i;
        // Scaled in double, since a float cannot hold each 32-bit integer exactly; -2147483648
        // becomes -1.0.
        kOut.m_fValue = static_cast<float>(i * (1.0 / 2147483648.0));
        break;
    }
    case PACK_SRC_ULONG: {
        uint32_t u;
        std::memcpy(&u, pucAt, 4);
        kOut.m_lRaw = u;
        kOut.m_fValue = static_cast<float>(u * (1.0 / 4294967296.0));
        break;
    }
    case PACK_SRC_SHORT: {
        int16_t s;
        std::memcpy(&s, pucAt, 2);
        kOut.m_lRaw = s;
        kOut.m_fValue = s / 32767.0f;
        break;
    }
    case PACK_SRC_USHORT: {
        uint16_t s;
        std::memcpy(&s, pucAt, 2);
        kOut.m_lRaw = s;
        kOut.m_fValue = s / 65535.0f;
        break;
    }
    case PACK_SRC_BYTE: {
        const int8_t c = static_cast<int8_t>(*pucAt);
        kOut.m_lRaw = c;
        // -128 / 127 is about -1.008, so the clamp holds the result at -1.0.
        kOut.m_fValue = std::max(c / 127.0f, -1.0f);
        break;
    }
    case PACK_SRC_UBYTE:
        kOut.m_lRaw = *pucAt;
        kOut.m_fValue = *pucAt / 255.0f;
        break;
    default: break;
    }
    return kOut;
}

// Rounding to the nearest integer in the processor's mode (halves to even), kept inside the
// range of a long so that the conversion is defined for any float.
long PackRound(float fValue)
{
    // The negated test also catches NaN, for which the comparisons are false. NaN and values out
    // of range give 0.
    if (!(fValue > -2147483648.0f && fValue < 2147483648.0f))
        return 0;
    return std::lrint(fValue);
}

long PackTruncate(float fValue)
{
    // Same guard as in PackRound. The fraction is dropped toward zero, so 3.9 gives 3 and -3.9
    // gives -3.
    if (!(fValue > -2147483648.0f && fValue < 2147483648.0f))
        return 0;
    return static_cast<long>(std::trunc(fValue));
}

// The destination rows that hold functions.
enum PackDestKind
{
    PACK_DEST_FLOAT,
    PACK_DEST_UBYTE4,
    PACK_DEST_SHORT,
    PACK_DEST_NORMUBYTE4
};

// Converts one source element into the destination element's bytes.
void PackConvertElement(PackDestKind eDest, unsigned int uiDestComponents, const uint8_t* pucSource,
                        PackSourceKind eKind, unsigned int uiSourceComponents, uint8_t* pucOut)
{
    // Float sources have no raw integer, so the integer destinations round or truncate the float.
    // Integer sources pass their raw value on unscaled, cut to the destination's width.
    const bool bFloatSource = eKind == PACK_SRC_FLOAT || eKind == PACK_SRC_BLEND;
    for (unsigned int k = 0; k < uiDestComponents; k++)
    {
        const bool bPresent = k < uiSourceComponents;
        const PackComponent kValue = bPresent ? PackReadComponent(pucSource, eKind, k) : PackComponent{};
        switch (eDest)
        {
        case PACK_DEST_FLOAT: {
            // Integer sources arrive normalized here: a UBYTE of 255 is written as 1.0. A
            // component the source lacks becomes 0.
            const float f = bPresent ? kValue.m_fValue : 0.0f;
            std::memcpy(pucOut + 4 * k, &f, 4);
            break;
        }
        case PACK_DEST_UBYTE4:
            pucOut[k] = !bPresent ? 0 : static_cast<uint8_t>(bFloatSource ? PackRound(kValue.m_fValue) : kValue.m_lRaw);
            break;
        case PACK_DEST_SHORT: {
            // Truncates where the UBYTE4 case rounds: 2.7 is stored as 2 here and as 3 there.
            const uint16_t us =
                !bPresent ? 0 : static_cast<uint16_t>(bFloatSource ? PackTruncate(kValue.m_fValue) : kValue.m_lRaw);
            std::memcpy(pucOut + 2 * k, &us, 2);
            break;
        }
        // Float values are scaled from 0..1 to 0..255: 0.5 gives 127.5, which rounds to the even
        // 128. Integer sources are taken as being in byte range already.
        case PACK_DEST_NORMUBYTE4:
            // With a float source a missing component becomes 255, so a three-float color gets a
            // full fourth component.
            if (!bPresent)
                pucOut[k] = bFloatSource ? 255 : 0;
            else
                pucOut[k] = static_cast<uint8_t>(bFloatSource ? PackRound(kValue.m_fValue * 255.0f) : kValue.m_lRaw);
            break;
        }
    }
}

// Fills the table slots of pairs that are not converted. Its 0 makes PackEntry answer 0, just as a
// null slot does.
unsigned int PackFail(const Params&)
{
    return 0;
}

// One instantiation per destination format. Each vertex is built in a local buffer and only the
// element's own bytes are copied out, so the other entries interleaved in the same vertex are left
// alone.
template <PackDestKind DEST, unsigned int COMPONENTS>
unsigned int PackElements(const Params& kParams)
{
    auto* pucDest = static_cast<uint8_t*>(kParams.m_pvDest);
    if (!pucDest)
        return 0;
    const auto* pucSource = static_cast<const uint8_t*>(kParams.m_pvSource);
    const PackSourceKind eKind = PackSourceKindOf(kParams.m_uiSourceType);
    // Blend types lie above 28, and their distance from 28 is the component count: 31 gives 3.
    unsigned int uiSourceComponents =
        kParams.m_uiSourceType > 28 ? kParams.m_uiSourceType - 28 : PackSourceComponents(kParams.m_uiSourceType);
    // Never read beyond the element size the caller gave.
    const unsigned int uiComponentBytes = PackComponentBytes(eKind);
    // A size of 0 means no limit. A four-float source with a size of 12 yields 12 / 4 = 3
    // components, and the fourth is then treated as missing.
    if (kParams.m_uiSourceSize && uiComponentBytes)
        uiSourceComponents = std::min(uiSourceComponents, kParams.m_uiSourceSize / uiComponentBytes);
    // Sixteen bytes hold four floats, the largest element; the size is cut to that so the copy
    // below cannot read past the buffer.
    uint8_t aucElement[16];
    const unsigned int uiSize = std::min<unsigned int>(kParams.m_uiDestSize, sizeof(aucElement));
    for (unsigned int i = 0; i < kParams.m_usVertexCount; i++)
    {
        // Without a source the element stays zero, so a geometry lacking normals, for example,
        // still gets defined bytes in its stream.
        std::memset(aucElement, 0, sizeof(aucElement));
        if (pucSource)
        {
            // The map turns a partition's vertex number into the geometry's: with a map of {4, 7},
            // output vertex 1 is read from element 7.
            const unsigned int uiIndex = kParams.m_pusVertexMap ? kParams.m_pusVertexMap[i] : i;
            PackConvertElement(DEST, COMPONENTS, pucSource + size_t(uiIndex) * kParams.m_uiSourceStride, eKind,
                               uiSourceComponents, aucElement);
        }
        std::memcpy(pucDest + size_t(i) * kParams.m_uiDestStride, aucElement, uiSize);
    }
    // Counts the element bytes without the gaps of the stride. PackEntry compares it only with 0.
    return kParams.m_usVertexCount * kParams.m_uiDestSize;
}

NiD3D10GeometryPacker::PackingFunction PackChoose(unsigned int uiDest, unsigned int uiSource)
{
    // The kind is tested before the destination, so source type 0 gets PackFail in every row, even
    // in rows that have no converters.
    const PackSourceKind eKind = PackSourceKindOf(uiSource);
    if (eKind == PACK_SRC_INVALID)
        return &PackFail;
    switch (uiDest)
    {
    case Decl::SPTYPE_FLOAT1: return &PackElements<PACK_DEST_FLOAT, 1>;
    case Decl::SPTYPE_FLOAT2: return &PackElements<PACK_DEST_FLOAT, 2>;
    case Decl::SPTYPE_FLOAT3: return &PackElements<PACK_DEST_FLOAT, 3>;
    case Decl::SPTYPE_FLOAT4: return &PackElements<PACK_DEST_FLOAT, 4>;
    // Blend floats are refused by the unnormalized integer formats, while plain floats are
    // accepted.
    case Decl::SPTYPE_UBYTE4: return eKind == PACK_SRC_BLEND ? &PackFail : &PackElements<PACK_DEST_UBYTE4, 4>;
    case Decl::SPTYPE_SHORT2: return eKind == PACK_SRC_BLEND ? &PackFail : &PackElements<PACK_DEST_SHORT, 2>;
    case Decl::SPTYPE_SHORT4: return eKind == PACK_SRC_BLEND ? &PackFail : &PackElements<PACK_DEST_SHORT, 4>;
    case Decl::SPTYPE_NORMUBYTE4: return &PackElements<PACK_DEST_NORMUBYTE4, 4>;
    default: return nullptr; // UByteColor is remapped; the other types have no functions
    }
}

// Where one entry's data comes from for one partition pass.
struct PackSource
{
    unsigned int m_uiType = 0;
    const void* m_pvData = nullptr;
    unsigned int m_uiSize = 0;
    unsigned int m_uiStride = 0;
    unsigned int m_uiElements = 0; // how many elements the array holds
};

bool PackAdditionalSource(const NiGeometryData* pkData, unsigned int uiStream, PackSource& kSource)
{
    // Resolves an extra data stream to its block. It fails unless at least one whole unit fits
    // behind the offset.
    auto* pkExtra = NiDynamicCast(AGD, pkData->GetAdditionalGeometryData());
    if (!pkExtra || uiStream >= pkExtra->GetDataStreamCount())
        return false;
    const AGD::DataStreamRecord* pkRecord = pkExtra->GetDataStreamRecord(uiStream);
    if (!pkRecord || pkRecord->m_uiType == 0 || pkRecord->m_uiType >= NiD3D10GeometryPacker::SOURCE_TYPE_COUNT)
        return false;
    const AGD::NiAGDDataBlock* pkBlock = pkExtra->GetDataBlock(pkRecord->m_uiBlockIndex);
    // The offset is compared before it is subtracted, so the unsigned difference cannot wrap.
    if (!pkBlock || !pkBlock->m_pucDataBlock || pkRecord->m_uiBlockOffset > pkBlock->m_uiDataBlockSize ||
        pkRecord->m_uiUnitSize > pkBlock->m_uiDataBlockSize - pkRecord->m_uiBlockOffset)
        return false;
    kSource.m_uiType = pkRecord->m_uiType;
    kSource.m_pvData = pkBlock->m_pucDataBlock + pkRecord->m_uiBlockOffset;
    kSource.m_uiSize = pkRecord->m_uiUnitSize;
    kSource.m_uiStride = pkRecord->m_uiStride;
    // Elements whose bytes lie wholly inside the block.
    const uint64_t ulRoom = pkBlock->m_uiDataBlockSize - pkRecord->m_uiBlockOffset - pkRecord->m_uiUnitSize;
    // A block of 100 bytes with offset 4, unit 12 and stride 12 leaves a room of 84, thus 84 / 12
    // + 1 = 8 elements, the last ending at byte 100. A stride of 0 reads the same unit for each
    // vertex, so the count is simply set high.
    const uint64_t ulElements = pkRecord->m_uiStride ? ulRoom / pkRecord->m_uiStride + 1 : 0xFFFF;
    // A 16-bit vertex index cannot exceed 65535, so a count above 65536 would make no difference
    // to the check in PackEntry.
    kSource.m_uiElements = static_cast<unsigned int>(std::min<uint64_t>(ulElements, 0xFFFFu + 1));
    return true;
}

// The entry's source for a pass; false when the entry cannot be packed at all.
bool PackFindSource(NiGeometryData* pkData, const NiSkinPartition::Partition* pkPartition, int iParameter,
                    PackSource& kSource)
{
    // An array the geometry lacks still counts as found, with a null pointer, and PackElements
    // then writes zeros. False is for entries that have no source here, such as skinning data
    // without a partition.
    const unsigned int uiVertices = pkData->GetVertexCount();
    auto Set = [&](unsigned int uiType, const void* pvData, unsigned int uiSize, unsigned int uiStride,
                   unsigned int uiElements) {
        kSource = PackSource{uiType, pvData, uiSize, uiStride, uiElements};
    };
    switch (iParameter)
    {
    case Decl::SHADERPARAM_INVALID: return false;
    case Decl::SHADERPARAM_NI_POSITION:
        Set(AGD::AGD_NITYPE_FLOAT3, pkData->GetVertices(), 12, 12, uiVertices);
        return true;
    case Decl::SHADERPARAM_NI_BLENDWEIGHT: {
        if (!pkPartition)
            return false;
        const unsigned int uiBones = pkPartition->m_usBonesPerVertex;
        if (uiBones < 1 || uiBones > 4)
            return false;
        // With four bones only three weights are handed on while the stride stays 16, so a fourth
        // destination component is treated as missing. Two bones give a size and a stride of 8.
        const unsigned int uiSize = uiBones == 4 ? 12 : 4 * uiBones;
        Set(AGD::AGD_NITYPE_FLOAT1 + uiSize / 4 - 1, pkPartition->m_pfWeights, uiSize, 4 * uiBones,
            pkPartition->m_usVertices);
        return true;
    }
    case Decl::SHADERPARAM_NI_BLENDINDICES: {
        if (!pkPartition || !pkPartition->m_pucBonePalette)
            return false;
        const unsigned int uiBones = pkPartition->m_usBonesPerVertex;
        if (uiBones < 1 || uiBones > 4)
            return false;
        // One byte per bone of each vertex, so the bone count is both the element size and the
        // stride.
        Set(AGD::AGD_NITYPE_UBYTE1 + uiBones - 1, pkPartition->m_pucBonePalette, uiBones, uiBones,
            pkPartition->m_usVertices);
        return true;
    }
    case Decl::SHADERPARAM_NI_NORMAL:
        Set(AGD::AGD_NITYPE_FLOAT3, pkData->GetNormals(), 12, 12, uiVertices);
        return true;
    case Decl::SHADERPARAM_NI_COLOR: Set(AGD::AGD_NITYPE_FLOAT4, pkData->GetColors(), 16, 16, uiVertices); return true;
    case Decl::SHADERPARAM_NI_TANGENT:
    case Decl::SHADERPARAM_NI_BINORMAL: {
        const NiPoint3* pkNormals = pkData->GetNormals();
        // The normals' array also carries the other two: normals first, then binormals, then
        // tangents, each uiVertices long. In mode 0 the source stays null.
        const bool bNBT = pkNormals && pkData->GetNormalBinormalTangentMode() != 0;
        const NiPoint3* pkArray = nullptr;
        if (bNBT)
            pkArray = pkNormals + (iParameter == Decl::SHADERPARAM_NI_TANGENT ? 2u : 1u) * uiVertices;
        Set(AGD::AGD_NITYPE_FLOAT3, pkArray, 12, 12, uiVertices);
        return true;
    }
    default: break;
    }
    if (iParameter >= Decl::SHADERPARAM_NI_TEXCOORD0 && iParameter <= Decl::SHADERPARAM_NI_TEXCOORD7)
    {
        const auto usSet = static_cast<unsigned short>(iParameter - Decl::SHADERPARAM_NI_TEXCOORD0);
        // A texture set the geometry does not have gives a null source, hence zeros.
        Set(AGD::AGD_NITYPE_FLOAT2, usSet < pkData->GetTextureSets() ? pkData->GetTextureSet(usSet) : nullptr, 8, 8,
            uiVertices);
        return true;
    }
    if (static_cast<uint32_t>(iParameter) & 0x80000000u)
    {
        // The top bit marks an extra data stream, and the masked bits are its number. A failed
        // lookup leaves source type 0, whose table slot is PackFail, so PackEntry still answers 0.
        if (!PackAdditionalSource(pkData, static_cast<uint32_t>(iParameter) & Decl::SHADERPARAM_EXTRA_DATA_MASK,
                                  kSource))
            kSource = PackSource{};
        return true;
    }
    return false;
}

// The highest source element a pass reads.
unsigned int PackLastIndex(uint16_t usCount, const uint16_t* pusMap)
{
    if (!pusMap)
        return usCount ? usCount - 1u : 0u;
    // A map of {0, 5, 3} gives 5, so the source must hold at least 6 elements.
    unsigned int uiLast = 0;
    for (unsigned int i = 0; i < usCount; i++)
        uiLast = std::max<unsigned int>(uiLast, pusMap[i]);
    return uiLast;
}
} // namespace

NiD3D10GeometryPacker::NiPackerEntry** NiD3D10GeometryPacker::Table()
{
    // Starts out zeroed, so lookups made before CreateTable find null rows.
    static NiPackerEntry* s_apkTable[DEST_TYPE_COUNT] = {};
    return s_apkTable;
}

bool NiD3D10GeometryPacker::IsTableCreated()
{
    // CreateTable makes the rows in ascending order, so the last one being there implies the
    // earlier ones.
    return Table()[DEST_TYPE_COUNT - 1] != nullptr;
}

void NiD3D10GeometryPacker::CreateTable()
{
    NiPackerEntry** ppkTable = Table();
    if (IsTableCreated())
        return;
    for (unsigned int d = 0; d < DEST_TYPE_COUNT; d++)
    {
        if (!ppkTable[d])
            ppkTable[d] = new NiPackerEntry;
        ppkTable[d]->m_uiDestType = d;
        // Slots from SOURCE_TYPE_COUNT up to SOURCE_SLOT_COUNT are not assigned and stay null.
        for (unsigned int s = 0; s < SOURCE_TYPE_COUNT; s++)
            ppkTable[d]->m_apfnFunctions[s] = PackChoose(d, s);
    }
}

void NiD3D10GeometryPacker::DestroyTable()
{
    NiPackerEntry** ppkTable = Table();
    for (unsigned int d = 0; d < DEST_TYPE_COUNT; d++)
    {
        delete ppkTable[d];
        // The null lets CreateTable build the table again and makes lookups in between answer
        // null.
        ppkTable[d] = nullptr;
    }
}

NiD3D10GeometryPacker::PackingFunction NiD3D10GeometryPacker::GetPackingFunction(unsigned int uiDestType,
                                                                                 unsigned int uiSourceType)
{
    if (uiDestType >= DEST_TYPE_COUNT || uiSourceType >= SOURCE_SLOT_COUNT)
        return nullptr;
    const NiPackerEntry* pkRow = Table()[uiDestType];
    return pkRow ? pkRow->m_apfnFunctions[uiSourceType] : nullptr;
}

unsigned int NiD3D10GeometryPacker::PackEntry(uint16_t usVertexCount, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                              const NiShaderDeclaration::ShaderRegisterEntry& kEntry,
                                              unsigned int uiDestStride, void* pvDest, const void* pvOverrideSource,
                                              unsigned int uiOverrideStride)
{
    if (!pkData || kEntry.m_uiType >= Decl::SPTYPE_NONE)
        return 0;
    unsigned int uiRow = kEntry.m_uiType;
    // UBYTECOLOR has no converters of its own. Bone indices must stay whole numbers and go to
    // UBYTE4; other parameters are stored normalized.
    if (uiRow == Decl::SPTYPE_UBYTECOLOR)
        uiRow = kEntry.m_iShaderParameter == Decl::SHADERPARAM_NI_BLENDINDICES ? Decl::SPTYPE_UBYTE4
                                                                               : Decl::SPTYPE_NORMUBYTE4;
    const unsigned int uiDestSize = NiD3D10VertexDescription::GetTypeSize(uiRow);

    NiSkinPartition* pkSkinPartition = pkSkin ? NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition()) : nullptr;
    const unsigned int uiPasses = pkSkinPartition ? pkSkinPartition->GetPartitionCount() : 1;
    // Weights and bone indices are already stored in the partition's vertex order, so the vertex
    // map must not be applied to them.
    const bool bPerPartition = kEntry.m_iShaderParameter == Decl::SHADERPARAM_NI_BLENDWEIGHT ||
                               kEntry.m_iShaderParameter == Decl::SHADERPARAM_NI_BLENDINDICES;
    auto* pucDest = static_cast<uint8_t*>(pvDest);
    for (unsigned int uiPass = 0; uiPass < uiPasses; uiPass++)
    {
        const NiSkinPartition::Partition* pkRecord =
            pkSkinPartition ? &pkSkinPartition->GetPartitions()[uiPass] : nullptr;
        PackSource kSource;
        if (!PackFindSource(pkData, pkRecord, kEntry.m_iShaderParameter, kSource))
            return 0;
        Params kParams;
        kParams.m_uiDestType = uiRow;
        kParams.m_uiSourceType = kSource.m_uiType;
        kParams.m_pvSource = kSource.m_pvData;
        kParams.m_uiSourceSize = kSource.m_uiSize;
        kParams.m_uiSourceStride = kSource.m_uiStride;
        // An override keeps the source type found above and changes where elements are read and
        // how far apart. A stride of 0 repeats one element for each vertex. The length check below
        // is skipped, so the caller has to supply enough elements.
        if (pvOverrideSource)
        {
            kParams.m_pvSource = pvOverrideSource;
            kParams.m_uiSourceSize = uiDestSize;
            kParams.m_uiSourceStride = uiOverrideStride;
        }
        const PackingFunction pfnPack = GetPackingFunction(uiRow, kParams.m_uiSourceType);
        if (!pfnPack)
            return 0;
        kParams.m_pusVertexMap = pkRecord && !bPerPartition ? pkRecord->m_pusVertexMap : nullptr;
        // With partitions the caller's vertex count is ignored in favour of the partition's own.
        kParams.m_usVertexCount = pkRecord ? pkRecord->m_usVertices : usVertexCount;
        kParams.m_uiDestSize = uiDestSize;
        kParams.m_uiDestStride = uiDestStride;
        kParams.m_pvDest = pucDest;
        // The geometry's own arrays are read only within their element count.
        if (!pvOverrideSource && kParams.m_pvSource && kParams.m_usVertexCount &&
            PackLastIndex(kParams.m_usVertexCount, kParams.m_pusVertexMap) >= kSource.m_uiElements)
        {
            NiD3D10Renderer::ReportWarning("Vertex data of %u elements is too short for parameter %d",
                                           kSource.m_uiElements, kEntry.m_iShaderParameter);
            return 0;
        }
        if (pfnPack(kParams) == 0)
            return 0;
        // Partitions are laid back to back: after one of 100 vertices the next begins at vertex
        // 100, which matches the base vertex that PrepareTriGeometryData sets.
        pucDest += size_t(kParams.m_usVertexCount) * uiDestStride;
    }
    return 1;
}
