/*
 * Turns the register entries of a shader declaration into a Direct3D 9 vertex declaration and
 * fills vertex buffers to match it. GetD3DDeclaration does the layout: it gives entries their
 * offsets and streams their strides, and the result is kept until SetModified drops it.
 * PackUntransformedVB asks for that build first, finds or allocates room for the vertices, then
 * passes entries to PackEntry, which picks a source array and a packing function. Positions and
 * the normal frame go through the skin's Deform instead when there is a skin but no partition.
 * Offsets and strides mean something only after a build, so packing must follow it.
 */
#include "engine/dx9/NiDX9ShaderDeclaration.h"

#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiAdditionalGeometryData.h"
#include "engine/main/NiGeometryData.h"

namespace
{
// Bytes one element of an additional-data type holds at least.
unsigned int DX9DeclSourceBytes(unsigned int uiType)
{
    if (uiType == 0 || uiType >= NiAdditionalGeometryData::AGD_NITYPE_COUNT)
        return 0;
    // Types count from 1 in groups of four, one group per component type, with one to four
    // components inside a group. Type 7 gives (7 - 1) / 4 = 1, so 4 bytes, times 6 % 4 + 1 = 3
    // components: 12 bytes. The table has to keep the order of the type constants.
    static const unsigned int kComponentBytes[] = {4, 4, 4, 2, 2, 1, 1, 4};
    return kComponentBytes[(uiType - 1) / 4] * ((uiType - 1) % 4 + 1);
}

// The stream of the additional data as a packing source; false (nothing written) when the
// record or its block does not hold the vertices' elements.
bool DX9DeclAdditionalSource(NiGeometryData* pkData, unsigned int uiStream, unsigned short usCount,
                             NiD3DShaderDeclaration::PackingParameters& kParams)
{
    auto* pkExtra = NiDynamicCast(NiAdditionalGeometryData, pkData->GetAdditionalGeometryData());
    if (!pkExtra || uiStream >= pkExtra->GetDataStreamCount())
        return false;
    const NiAdditionalGeometryData::DataStreamRecord* pkRecord = pkExtra->GetDataStreamRecord(uiStream);
    if (!pkRecord || pkRecord->m_uiType == 0 || pkRecord->m_uiType >= NiAdditionalGeometryData::AGD_NITYPE_COUNT)
        return false;
    const NiAdditionalGeometryData::NiAGDDataBlock* pkBlock = pkExtra->GetDataBlock(pkRecord->m_uiBlockIndex);
    if (!pkBlock || !pkBlock->m_pucDataBlock || pkRecord->m_uiBlockOffset > pkBlock->m_uiDataBlockSize)
        return false;
    // The unit size comes from the record, not from the type, so a unit too small for its own type
    // is refused here.
    if (pkRecord->m_uiUnitSize < DX9DeclSourceBytes(pkRecord->m_uiType))
        return false;
    // Every vertex's element lies inside the block.
    const uint64_t ulLast = uint64_t(pkRecord->m_uiBlockOffset) +
                            (usCount ? uint64_t(usCount - 1) * pkRecord->m_uiStride + pkRecord->m_uiUnitSize : 0);
    // The last vertex needs only its unit, not a full stride: offset 0, stride 32, unit 12 and 100
    // vertices end at 99 * 32 + 12 = 3180. The sum is taken in 64 bits so that a large stride
    // cannot wrap it below the block size.
    if (ulLast > pkBlock->m_uiDataBlockSize)
        return false;
    kParams.m_uiSourceType = pkRecord->m_uiType;
    kParams.m_uiSourceSize = pkRecord->m_uiUnitSize;
    kParams.m_uiSourceStride = pkRecord->m_uiStride;
    kParams.m_pvSource = pkBlock->m_pucDataBlock + pkRecord->m_uiBlockOffset;
    return true;
}

// Copies the pointer as given, null included, so a missing array travels on to the packing
// function. The arrays stay the property of the geometry data or the partition.
void DX9DeclSetSource(NiD3DShaderDeclaration::PackingParameters& kParams, unsigned int uiType, const void* pvSource,
                      unsigned int uiSize, unsigned int uiStride)
{
    kParams.m_uiSourceType = uiType;
    kParams.m_pvSource = pvSource;
    kParams.m_uiSourceSize = uiSize;
    kParams.m_uiSourceStride = uiStride;
}
} // namespace

NiDX9ShaderDeclaration* NiDX9ShaderDeclaration::Create(NiDX9Renderer* pkRenderer, unsigned int uiMaxEntries,
                                                       unsigned int uiStreamCount)
{
    // A null renderer gives null too. The stream limit is tested before construction, as the
    // constructor has no way to report failure.
    if (!pkRenderer || uiStreamCount > pkRenderer->GetMaxStreams())
        return nullptr;
    return new NiDX9ShaderDeclaration(pkRenderer, uiMaxEntries, uiStreamCount);
}

NiDX9ShaderDeclaration::NiDX9ShaderDeclaration(NiDX9Renderer* pkRenderer, unsigned int uiMaxEntries,
                                               unsigned int uiStreamCount)
    : NiD3DShaderDeclaration(pkRenderer, uiMaxEntries, uiStreamCount)
{}

NiDX9ShaderDeclaration::~NiDX9ShaderDeclaration()
{
    ReleaseDeclaration();
}

void NiDX9ShaderDeclaration::ReleaseDeclaration()
{
    // Makes a second call harmless, and spares the locks when nothing was built.
    if (!m_pkDeclaration)
        return;
    // A later declaration may be made at the same address: the render state forgets this one.
    // Geometry may go on any thread (a streamed division is deleted on a thread of its own), so
    // this happens under the renderer and precache locks, as for textures, while no frame draws.
    NiDX9Renderer* pkRenderer = m_pkRenderer && NiRenderer::GetRenderer() == m_pkRenderer ? m_pkRenderer : nullptr;
    // The stored renderer is only compared with the current one before use. When they differ, no
    // lock is taken and no render state is told; the reference is simply dropped.
    if (pkRenderer)
        pkRenderer->LockPrecacheMutex();
    // Has to come before Release: once the reference is gone the address may be used again, and
    // the render state would take the new declaration for the one it already has set.
    if (NiDX9RenderState* pkState = pkRenderer ? pkRenderer->GetRenderState() : nullptr)
        pkState->ForgetDeclaration(m_pkDeclaration);
    // Drops this object's reference only; a declaration shared with other geometry lives on while
    // they hold theirs.
    m_pkDeclaration->Release();
    m_pkDeclaration = nullptr;
    if (pkRenderer)
        pkRenderer->UnlockPrecacheMutex();
}

// The built declaration goes at once, not at the next build, so no later call can be handed one
// with the old layout.
void NiDX9ShaderDeclaration::SetModified()
{
    NiD3DShaderDeclaration::SetModified();
    ReleaseDeclaration();
}

// Works in two passes: the first marks the streams in use and counts the entries, the second lays
// them out. The pointer returned carries no extra reference; it belongs to this object and lasts
// until the next change.
IDirect3DVertexDeclaration9* NiDX9ShaderDeclaration::GetD3DDeclaration()
{
    if (!m_bModified)
        return m_pkDeclaration;
    ReleaseDeclaration();
    unsigned int uiCount = 0;
    for (ShaderRegisterStream& kStream : m_kStreams)
    {
        kStream.m_bUsed = false;
        for (const ShaderRegisterEntry& kEntry : kStream.m_kEntries)
            if (kEntry.IsUsed())
            {
                kStream.m_bUsed = true;
                uiCount++;
            }
    }
    m_kElements.clear();
    // With nothing to declare, m_bModified stays set, so each later call looks at the entries
    // again.
    if (uiCount == 0)
    {
        m_uiDeclSize = 0;
        m_uiDeclCount = 0;
        return nullptr;
    }
    // One more than the entries, for the terminator: three entries make a size of 4.
    m_uiDeclSize = uiCount + 1;
    m_kElements.reserve(m_uiDeclSize);
    for (unsigned int uiStream = 0; uiStream < m_kStreams.size(); uiStream++)
    {
        ShaderRegisterStream& kStream = m_kStreams[uiStream];
        // A stream without used entries adds no elements, yet the later ones keep their own index,
        // so stream numbers may have gaps.
        if (!kStream.m_bUsed)
            continue;
        unsigned int uiOffset = 0;
        for (ShaderRegisterEntry& kEntry : kStream.m_kEntries)
        {
            if (!kEntry.IsUsed())
                continue;
            // Offsets run in entry order without padding. A float3, a packed colour and a float2
            // land at 0, 12 and 16 and give a stride of 24. The offset is stored in the entry
            // because PackUntransformedVB writes by it.
            kEntry.m_uiOffset = uiOffset;
            // The index of the matching semantic name goes straight into the element as its
            // D3DDECLUSAGE value, so the names must stay in that order. A name that matches none
            // leaves 0, which is D3DDECLUSAGE_POSITION.
            unsigned int uiUsage = 0;
            for (unsigned int u = 0; u < SPUSAGE_COUNT; u++)
                if (const char* pcName = GetSemanticName(u); pcName && kEntry.m_kUsageName.Equals(pcName))
                    uiUsage = u;
            D3DVERTEXELEMENT9 kElement{};
            kElement.Stream = static_cast<WORD>(uiStream);
            kElement.Offset = static_cast<WORD>(uiOffset);
            // No translation takes place: the entry's type and method numbers must be those of
            // D3DDECLTYPE and D3DDECLMETHOD.
            kElement.Type = static_cast<BYTE>(kEntry.m_uiType);
            kElement.Method = static_cast<BYTE>(kEntry.m_uiMethod);
            kElement.Usage = static_cast<BYTE>(uiUsage);
            kElement.UsageIndex = static_cast<BYTE>(kEntry.m_uiUsageIndex);
            m_kElements.push_back(kElement);
            uiOffset += GetTypeSize(kEntry.m_uiType);
        }
        kStream.m_uiStride = uiOffset;
    }
    // Direct3D reads elements until it meets this marker, stream 0xFF with the unused type; the
    // other fields must be zero, as the braces make them.
    D3DVERTEXELEMENT9 kEnd{};
    kEnd.Stream = 0xFF;
    kEnd.Type = D3DDECLTYPE_UNUSED;
    m_kElements.push_back(kEnd);
    m_uiDeclCount = static_cast<unsigned int>(m_kElements.size());
    // Geometry of one vertex layout shares the renderer's declaration of it.
    NiDX9Renderer* pkRenderer = m_pkRenderer && NiRenderer::GetRenderer() == m_pkRenderer ? m_pkRenderer : nullptr;
    // The shared declaration is asked for only when the renderer is current and still has the
    // device this object was made for. Otherwise the object's own device creates a private one.
    if (pkRenderer && pkRenderer->GetD3DDevice() == m_pkD3DDevice)
        m_pkDeclaration = pkRenderer->AcquireVertexDeclaration(m_kElements.data(), m_uiDeclCount);
    else if (!m_pkD3DDevice || FAILED(m_pkD3DDevice->CreateVertexDeclaration(m_kElements.data(), &m_pkDeclaration)))
        m_pkDeclaration = nullptr;
    // Returning before m_bModified is cleared is what makes the next call try again.
    if (!m_pkDeclaration)
        return nullptr;
    m_bModified = false;
    return m_pkDeclaration;
}

bool NiDX9ShaderDeclaration::GetD3DDeclarationAndStreamCount(IDirect3DVertexDeclaration9*& pkDecl,
                                                             unsigned int& uiStreamCount)
{
    // The stream count is written even when the build fails, and it counts unused streams too;
    // only the return value tells whether the declaration can be used.
    pkDecl = GetD3DDeclaration();
    uiStreamCount = m_uiStreamCount;
    return pkDecl != nullptr;
}

unsigned int NiDX9ShaderDeclaration::GetVertexStride(unsigned int uiStream)
{
    if (uiStream >= m_uiStreamCount)
        return 0;
    // Called for its side effect, as the strides are worked out there. They are stored before the
    // device is asked, so the result need not be checked.
    GetD3DDeclaration();
    return m_kStreams[uiStream].m_uiStride;
}

// Chooses the source array by the entry's shader parameter, then a packing function by the pair of
// destination and source types. The answer is 0 for an unknown parameter, a missing partition
// where one is needed, or a pair with no function.
unsigned int NiDX9ShaderDeclaration::PackEntry(unsigned short usCount, NiGeometryData* pkData, NiSkinInstance*,
                                               NiSkinPartition::Partition* pkPartition,
                                               const ShaderRegisterEntry& kEntry, unsigned int uiStride, void* pvDest)
{
    PackingParameters kParams;
    kParams.m_uiDestType = kEntry.m_uiType;
    if (kParams.m_uiDestType >= SPTYPE_NONE || !pkData)
        return 0;
    const int iParameter = kEntry.m_iShaderParameter;
    // Both types take four bytes, so the offsets and stride of the declaration still hold; only
    // the packing function chosen changes.
    if (iParameter == SHADERPARAM_NI_BLENDINDICES && kParams.m_uiDestType == SPTYPE_UBYTECOLOR)
        kParams.m_uiDestType = SPTYPE_UBYTE4; // the bone indices keep their byte order
    const unsigned int uiVertices = pkData->GetVertexCount();
    const NiPoint3* pkNormals = pkData->GetNormals();
    // Binormals and tangents follow the normals in one array, each block as long as the full
    // vertex count. With 100 vertices, binormals start at element 100 and tangents at 200.
    const bool bNBT = pkNormals && pkData->GetNormalBinormalTangentMode() != 0;
    switch (iParameter)
    {
    case SHADERPARAM_NI_POSITION:
        DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, pkData->GetVertices(), 12, 12);
        break;
    case SHADERPARAM_NI_BLENDWEIGHT: {
        if (!pkPartition)
            return 0;
        const unsigned int uiBones = pkPartition->m_usBonesPerVertex;
        if (uiBones < 1 || uiBones > 4)
            return 0;
        // Four bones pack only the first three weights but still step over all four: element 12,
        // stride 16, type FLOAT1 + 2. Two bones give element 8, stride 8, type FLOAT1 + 1.
        const unsigned int uiElement = uiBones == 4 ? 12 : 4 * uiBones;
        DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_FLOAT1 + (uiElement / 4 - 1),
                         pkPartition->m_pfWeights, uiElement, 4 * uiBones);
        break;
    }
    case SHADERPARAM_NI_BLENDINDICES: {
        if (!pkPartition || !pkPartition->m_pucBonePalette)
            return 0;
        const unsigned int uiBones = pkPartition->m_usBonesPerVertex;
        if (uiBones < 1 || uiBones > 4)
            return 0;
        // Indices are tightly packed bytes, one per bone: three bones give the type UBYTE1 + 2
        // with size and stride 3.
        DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_UBYTE1 + (uiBones - 1),
                         pkPartition->m_pucBonePalette, uiBones, uiBones);
        break;
    }
    case SHADERPARAM_NI_NORMAL:
        DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, pkNormals, 12, 12);
        break;
    case SHADERPARAM_NI_COLOR:
        DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_FLOAT4, pkData->GetColors(), 16, 16);
        break;
    case SHADERPARAM_NI_BINORMAL:
        DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3, bNBT ? pkNormals + uiVertices : nullptr,
                         12, 12);
        break;
    case SHADERPARAM_NI_TANGENT:
        DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_FLOAT3,
                         bNBT ? pkNormals + 2 * uiVertices : nullptr, 12, 12);
        break;
    default:
        // A texture set the data does not have gives a null source. Otherwise the top bit marks a
        // stream of additional data, whose index is in the masked bits; SHADERPARAM_INVALID is
        // ruled out before that bit is looked at.
        if (iParameter >= SHADERPARAM_NI_TEXCOORD0 && iParameter <= SHADERPARAM_NI_TEXCOORD7)
        {
            const unsigned short usSet = static_cast<unsigned short>(iParameter - SHADERPARAM_NI_TEXCOORD0);
            DX9DeclSetSource(kParams, NiAdditionalGeometryData::AGD_NITYPE_FLOAT2,
                             usSet < pkData->GetTextureSets() ? pkData->GetTextureSet(usSet) : nullptr, 8, 8);
        }
        else if (iParameter != SHADERPARAM_INVALID && (static_cast<uint32_t>(iParameter) & 0x80000000u))
        {
            if (!DX9DeclAdditionalSource(pkData, static_cast<uint32_t>(iParameter) & SHADERPARAM_EXTRA_DATA_MASK,
                                         usCount, kParams))
                return 0;
        }
        else
            return 0;
        break;
    }
    // Weights and bone indices are already stored in partition order; the other arrays are in the
    // order of the whole geometry. If the map holds 42 for partition vertex 5, its position is
    // read from 42 but its weights from 5.
    if (pkPartition && iParameter != SHADERPARAM_NI_BLENDWEIGHT && iParameter != SHADERPARAM_NI_BLENDINDICES)
        kParams.m_pusRemap = pkPartition->m_pusVertexMap;
    kParams.m_usCount = usCount;
    kParams.m_uiDestSize = GetTypeSize(kParams.m_uiDestType);
    kParams.m_uiDestStride = uiStride;
    kParams.m_pvDest = pvDest;
    PACKFUNCTION pfnPack = GetPackingFunction(kParams.m_uiDestType, kParams.m_uiSourceType);
    return pfnPack ? pfnPack(kParams) : 0;
}

// Works in two ways. With pvDest the vertices go straight there and pkChip is returned untouched;
// without it a chip is reused or allocated, locked, filled and unlocked. Null means failure.
NiVBChip* NiDX9ShaderDeclaration::PackUntransformedVB(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                                      NiSkinPartition::Partition* pkPartition, unsigned int uiPackFlags,
                                                      NiVBChip* pkChip, unsigned int uiStream, void* pvDest)
{
    if (!pkData)
        return nullptr;
    const unsigned short usCount = pkPartition ? pkPartition->m_usVertices : pkData->GetActiveVertexCount();
    // Nothing to write is not a failure: the caller keeps the chip it had.
    if (usCount == 0)
        return pkChip;
    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    unsigned int uiStreams = 0;
    // Must come before the stride and offsets are read, since this call brings them up to date.
    if (!GetD3DDeclarationAndStreamCount(pkDecl, uiStreams) || uiStream >= m_uiStreamCount)
        return nullptr;
    auto* pkBuffData =
        static_cast<NiGeometryBufferData*>(pkPartition ? pkPartition->m_pkRendererData : pkData->GetRendererData());
    if (!pkBuffData)
        return nullptr;
    const unsigned int uiStride = m_kStreams[uiStream].m_uiStride;
    pkBuffData->SetVertexDeclaration(pkDecl);
    if (uiStream < pkBuffData->GetStreamCount())
        pkBuffData->SetVertexStride(uiStream, uiStride);
    // The software flag matters only on a device made with software or mixed vertex processing.
    if (m_pkRenderer && !(m_pkRenderer->GetBehaviorFlags() & D3DCREATE_HARDWARE_VERTEXPROCESSING))
        pkBuffData->SetSoftwareVP(m_bSoftwareVP);

    uint8_t* pucBase = static_cast<uint8_t*>(pvDest);
    const unsigned int uiBytes = uiStride * usCount;
    if (!pucBase)
    {
        D3DVERTEXBUFFER_DESC kDesc = {};
        // An old chip is kept only if the data is not volatile, the buffer is plain vertex data,
        // and both buffer and chip hold the bytes needed. At stride 24, 500 vertices need 12000.
        const bool bFits = pkChip && pkChip->GetVB() && pkData->GetConsistency() != NiGeometryData::VOLATILE &&
                           SUCCEEDED(pkChip->GetVB()->GetDesc(&kDesc)) && kDesc.Format == D3DFMT_VERTEXDATA &&
                           kDesc.Size >= uiBytes && pkChip->GetSize() >= uiBytes;
        if (!bFits)
        {
            if (uiStream >= pkBuffData->GetStreamCount())
                return nullptr;
            // AllocateChip is given no size, only the buffer data and stream, so the count has to
            // be in place first.
            pkBuffData->SetVertCount(usCount);
            if (!m_pkVBManager || !m_pkVBManager->AllocateChip(pkBuffData, uiStream))
                return nullptr;
            pkChip = pkBuffData->GetVBChip(uiStream);
            // A new chip holds none of the old contents, so everything is packed, whatever the
            // caller marked as changed.
            uiPackFlags = NiGeometryData::DIRTY_MASK;
        }
        // The chip's own range must hold every vertex written.
        if (!pkChip || pkChip->GetSize() < uiBytes)
            return nullptr;
        // From here to the unlock at the end there must be no early return, or the buffer would
        // stay locked.
        pucBase = static_cast<uint8_t*>(
            m_pkVBManager->LockBuffer(pkChip->GetVB(), pkChip->GetOffset(), pkChip->GetSize(), pkChip->GetLockFlags()));
        if (!pucBase)
            return nullptr;
    }

    // Software skinning writes positions, normals, binormals and tangents itself.
    const bool bSoftwareSkin = pkSkin && !pkPartition;
    NiPoint3* apkSkinDest[4] = {nullptr, nullptr, nullptr, nullptr}; // position, normal, binormal, tangent
    const ShaderRegisterStream& kStream = m_kStreams[uiStream];
    for (const ShaderRegisterEntry& kEntry : kStream.m_kEntries)
    {
        if (!kEntry.IsUsed())
            continue;
        const int iParameter = kEntry.m_iShaderParameter;
        int iSkinSlot = -1;
        unsigned int uiFlag = 0;
        if (iParameter == SHADERPARAM_NI_POSITION)
            uiFlag = NiGeometryData::VERTEX_MASK, iSkinSlot = 0;
        else if (iParameter == SHADERPARAM_NI_NORMAL)
            uiFlag = NiGeometryData::NORMAL_MASK, iSkinSlot = 1;
        else if (iParameter == SHADERPARAM_NI_BINORMAL)
            uiFlag = NiGeometryData::NORMAL_MASK, iSkinSlot = 2;
        else if (iParameter == SHADERPARAM_NI_TANGENT)
            uiFlag = NiGeometryData::NORMAL_MASK, iSkinSlot = 3;
        else if (iParameter == SHADERPARAM_NI_COLOR)
            uiFlag = NiGeometryData::COLOR_MASK;
        else if (iParameter >= SHADERPARAM_NI_TEXCOORD0 && iParameter <= SHADERPARAM_NI_TEXCOORD7)
            uiFlag = NiGeometryData::TEXTURE_MASK;
        // Entries with no flag, such as blend weights, bone indices and additional data, are
        // packed on every call. With only VERTEX_MASK given, positions are rewritten while
        // normals, colours and texture coordinates keep what the buffer holds.
        if (uiFlag && !(uiPackFlags & uiFlag))
            continue;
        // An entry must lie inside the vertex.
        if (kEntry.m_uiOffset + GetTypeSize(kEntry.m_uiType) > uiStride)
            continue;
        // Only the destination is noted here, as Deform handles the four together after the loop.
        // It writes NiPoint3 values, so an entry of another type than float3 is passed over.
        if (bSoftwareSkin && iSkinSlot >= 0)
        {
            if (kEntry.m_uiType == SPTYPE_FLOAT3)
                apkSkinDest[iSkinSlot] = reinterpret_cast<NiPoint3*>(pucBase + kEntry.m_uiOffset);
            continue;
        }
        PackEntry(usCount, pkData, pkSkin, pkPartition, kEntry, uiStride, pucBase + kEntry.m_uiOffset);
    }
    if (bSoftwareSkin && pkData->GetVertices() &&
        (apkSkinDest[0] || apkSkinDest[1] || apkSkinDest[2] || apkSkinDest[3]))
    {
        // The deformation finds binormals and tangents after the count it is given: only a
        // data whose every vertex is active has them there.
        const bool bNBT = usCount == pkData->GetVertexCount();
        // Deform steps through the destinations by the stream's stride, writing between the
        // entries packed above.
        pkSkin->Deform(pkData->GetVertices(), pkData->GetNormals(), usCount, apkSkinDest[0],
                       pkData->GetNormals() ? apkSkinDest[1] : nullptr, bNBT ? apkSkinDest[2] : nullptr,
                       bNBT ? apkSkinDest[3] : nullptr, uiStride);
    }

    // Unlocks only what was locked here; a buffer passed in by the caller is left to the caller.
    if (!pvDest)
        return m_pkVBManager->UnlockBuffer(pkChip->GetVB()) ? pkChip : nullptr;
    return pkChip;
}

// On false, iParameter and uiType are left unwritten, while pvExtra and uiUsageOut are set in
// every case.
bool NiDX9ShaderDeclaration::GetParameterForUsage(unsigned int uiUsage, unsigned int uiUsageIndex, int& iParameter,
                                                  unsigned int& uiType, unsigned int& uiUsageOut, void*& pvExtra)
{
    pvExtra = nullptr;
    uiUsageOut = uiUsage;
    switch (uiUsage)
    {
    case D3DDECLUSAGE_POSITION:
        iParameter = SHADERPARAM_NI_POSITION;
        uiType = SPTYPE_FLOAT3;
        return true;
    case D3DDECLUSAGE_BLENDWEIGHT:
        iParameter = SHADERPARAM_NI_BLENDWEIGHT;
        // Three floats match the most PackEntry supplies, three weights even for four bones.
        uiType = SPTYPE_FLOAT3;
        return true;
    case D3DDECLUSAGE_BLENDINDICES:
        iParameter = SHADERPARAM_NI_BLENDINDICES;
        // PackEntry switches this type to UBYTE4 when it writes the indices.
        uiType = SPTYPE_UBYTECOLOR;
        return true;
    case D3DDECLUSAGE_NORMAL:
        iParameter = SHADERPARAM_NI_NORMAL;
        uiType = SPTYPE_FLOAT3;
        return true;
    case D3DDECLUSAGE_TEXCOORD:
        if (uiUsageIndex > 7)
            return false;
        // Usage index 3 becomes SHADERPARAM_NI_TEXCOORD0 + 3, which PackEntry turns back into
        // texture set 3.
        iParameter = SHADERPARAM_NI_TEXCOORD0 + static_cast<int>(uiUsageIndex);
        uiType = SPTYPE_FLOAT2;
        return true;
    case D3DDECLUSAGE_TANGENT:
        iParameter = SHADERPARAM_NI_TANGENT;
        uiType = SPTYPE_FLOAT3;
        return true;
    case D3DDECLUSAGE_BINORMAL:
        iParameter = SHADERPARAM_NI_BINORMAL;
        uiType = SPTYPE_FLOAT3;
        return true;
    case D3DDECLUSAGE_COLOR:
        iParameter = SHADERPARAM_NI_COLOR;
        // The source colours are four floats each, so packing brings 16 bytes down to 4.
        uiType = SPTYPE_UBYTECOLOR;
        return true;
    default: return false;
    }
}
