// The per-draw preparation of a geometry's Direct3D 10 renderer data: vertex streams made or
// grown for the vertex description, the entries packed that changed, the index data built, and
// for particles a camera-facing quad per particle; also the bone-matrix palette of skinning.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/main/NiAVObject.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiLinesData.h"
#include "engine/main/NiParticlesData.h"
#include "engine/main/NiRTTI.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "engine/main/NiSkinPartition.h"
#include "engine/main/NiTriShapeData.h"
#include "engine/main/NiTriStripsData.h"
#include "engine/shaders/d3d10/NiD3D10GeometryData.h"
#include "engine/shaders/d3d10/NiD3D10GeometryPacker.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10VertexDescription.h"

namespace
{
using Decl = NiShaderDeclaration;
// The dirty bits tested here are 1 for positions, 2 for normals, tangents and binormals, 4 for
// colors, 8 for texture coordinates and 0x30 for indices. The constant masks the geometry's flags
// and also serves as the value for everything changed.
constexpr unsigned int PREP_ALL_DIRTY = 0x0FFF;
// Either bit makes the indices be written again; a new index stream sets both.
constexpr unsigned int PREP_INDEX_BITS = 0x30;

enum PrepEntryKind
{
    PREP_POSITION,
    PREP_NORMAL, // normals, tangents and binormals
    PREP_COLOR,
    PREP_TEXTURE,
    // Entries without a dirty bit of their own, such as blend weights and extra data streams.
    PREP_OTHER
};

PrepEntryKind PrepKindOf(int iParameter)
{
    switch (iParameter)
    {
    case Decl::SHADERPARAM_NI_POSITION: return PREP_POSITION;
    case Decl::SHADERPARAM_NI_NORMAL:
    case Decl::SHADERPARAM_NI_TANGENT:
    case Decl::SHADERPARAM_NI_BINORMAL: return PREP_NORMAL;
    case Decl::SHADERPARAM_NI_COLOR: return PREP_COLOR;
    default:
        return iParameter >= Decl::SHADERPARAM_NI_TEXCOORD0 && iParameter <= Decl::SHADERPARAM_NI_TEXCOORD7
                   ? PREP_TEXTURE
                   : PREP_OTHER;
    }
}

// Decides per entry whether it is packed and from what; false skips the entry.
struct PrepRule
{
    virtual ~PrepRule() = default;
    // pvOverride and uiStride come in as null and 0 and are passed on to PackEntry. A rule that
    // leaves them alone has the geometry's own array packed.
    virtual bool Pack(const Decl::ShaderRegisterEntry& kEntry, unsigned int uiDirty, const void*& pvOverride,
                      unsigned int& uiStride) const = 0;
};

unsigned int PrepAccessOf(const NiGeometryData* pkData)
{
    switch (pkData->GetConsistency())
    {
    // Static streams get no CPU-write flag. This fits PrepStreams, which leaves static data alone
    // once its streams exist, unless forced.
    case NiGeometryData::STATIC: return NiD3D10DataStream::ACCESS_GPU_READ;
    case NiGeometryData::VOLATILE:
        return NiD3D10DataStream::ACCESS_CPU_WRITE_FREQUENT | NiD3D10DataStream::ACCESS_GPU_READ;
    default: return NiD3D10DataStream::ACCESS_CPU_WRITE | NiD3D10DataStream::ACCESS_GPU_READ;
    }
}

// Steps common to the three routines up to the packing. False: nothing more to do.
bool PrepStreams(NiD3D10GeometryData* pkRD, NiGeometryData* pkData, NiD3D10VertexDescription* pkDesc, bool bForce,
                 unsigned int uiCapacity, unsigned int& uiDirty, bool& bReused)
{
    pkDesc->UpdateInputElements();
    const unsigned int uiStreams = pkDesc->GetStreamCount();
    // Having no streams does not count as reuse, so the first call goes through the full setup.
    bReused = pkRD->GetVertexBufferCount() > 0 && pkRD->GetVertexBufferCount() == uiStreams;
    if (!bReused)
        pkRD->SetVertexBufferCount(uiStreams);
    // Static data whose streams exist needs no more work unless the call is forced. The callers
    // take false as already prepared and return true.
    if (!bForce && bReused && pkData->GetConsistency() == NiGeometryData::STATIC)
        return false;
    pkRD->SetInputElements(pkDesc->GetInputElements(), pkDesc->GetInputElementCount());
    uiDirty = pkData->GetDirtyFlags() & PREP_ALL_DIRTY;
    // Volatile data counts as changed on each call, whatever its own flags say.
    if (bForce || !bReused || pkData->GetConsistency() == NiGeometryData::VOLATILE)
        uiDirty = PREP_ALL_DIRTY;
    const unsigned int uiAccess = PrepAccessOf(pkData);
    std::vector<unsigned int> kStrides(uiStreams);
    for (unsigned int s = 0; s < uiStreams; s++)
    {
        kStrides[s] = pkDesc->GetStreamStride(s);
        // A stride of 32 and a capacity of 100 vertices need 3200 bytes. A stream is replaced when
        // it is too small, not when it is too large.
        const unsigned int uiBytes = kStrides[s] * uiCapacity;
        NiD3D10DataStream* pkStream = pkRD->GetVertexBuffer(s);
        if (uiBytes && (!pkStream || pkStream->GetSize() < uiBytes))
        {
            NiD3D10DataStreamPtr spStream;
            if (NiD3D10DataStream::Create(uiBytes, uiAccess, NiD3D10DataStream::TYPE_VERTEX, spStream))
                pkRD->SetVertexBuffer(s, spStream);
            // One replaced stream is enough to have the strides and offsets set again and the
            // vertex data marked below.
            bReused = false;
        }
    }
    if (!bReused)
    {
        // A new buffer holds no vertex data yet, so all four vertex kinds are marked even if the
        // geometry reports no change.
        uiDirty |= 0xF;
        pkRD->SetStrides(kStrides.data(), uiStreams);
        // Primitives are told apart by start index and base vertex, so the stream offsets are 0
        // for all of them.
        const std::vector<unsigned int> kZeros(uiStreams, 0);
        for (unsigned int p = 0; p < pkRD->GetTotalPrimitiveCount(); p++)
            pkRD->SetVBOffsets(p, kZeros.data(), uiStreams);
    }
    return true;
}

// Packs the entries the rule lets through into every stream; the vertex-format word is set
// from what was packed when it is still 0.
void PrepPack(NiD3D10GeometryData* pkRD, NiGeometryData* pkData, NiSkinInstance* pkSkin,
              NiD3D10VertexDescription* pkDesc, unsigned int uiDirty, uint16_t usVertices, const PrepRule& kRule)
{
    // With nothing set, or bit 0x10 alone, no vertex data has changed. The callers test that bit
    // themselves for the indices.
    if ((uiDirty & ~0x10u) == 0)
        return;
    bool bColors = false, bNormals = false, bTangents = false, bBinormals = false;
    unsigned int uiTextures = 0;
    for (unsigned int s = 0; s < pkDesc->GetStreamCount(); s++)
    {
        const Decl::ShaderRegisterStream* pkStream = pkDesc->GetStream(s);
        NiD3D10DataStream* pkBuffer = pkRD->GetVertexBuffer(s);
        if (!pkStream || !pkStream->m_bUsed || !pkBuffer)
            continue;
        auto* pucBase = static_cast<uint8_t*>(pkBuffer->Lock(NiD3D10DataStream::LOCK_WRITE));
        if (!pucBase)
            continue;
        const unsigned int uiStride = pkDesc->GetStreamStride(s);
        for (const Decl::ShaderRegisterEntry& kEntry : pkStream->m_kEntries)
        {
            if (!NiD3D10VertexDescription::IsValidEntry(kEntry))
                continue;
            // Noted before the rule is asked, so an entry skipped this time still counts.
            // Otherwise the format word would depend on which data happened to be dirty.
            bColors |= kEntry.m_iShaderParameter == Decl::SHADERPARAM_NI_COLOR;
            bNormals |= kEntry.m_iShaderParameter == Decl::SHADERPARAM_NI_NORMAL;
            bTangents |= kEntry.m_iShaderParameter == Decl::SHADERPARAM_NI_TANGENT;
            bBinormals |= kEntry.m_iShaderParameter == Decl::SHADERPARAM_NI_BINORMAL;
            uiTextures += PrepKindOf(kEntry.m_iShaderParameter) == PREP_TEXTURE ? 1 : 0;
            const void* pvOverride = nullptr;
            unsigned int uiOverrideStride = 0;
            if (!kRule.Pack(kEntry, uiDirty, pvOverride, uiOverrideStride))
                continue;
            // The entry's offset places it inside the interleaved vertex, and the stride leads to
            // the same place in the next one. With a stride of 32 and an offset of 12, vertex 2 is
            // written at byte 76.
            NiD3D10GeometryPacker::PackEntry(usVertices, pkData, pkSkin, kEntry, uiStride, pucBase + kEntry.m_uiOffset,
                                             pvOverride, uiOverrideStride);
        }
        pkBuffer->Unlock();
    }
    // Has to follow the unlocking: a stream may hold another buffer by then, and the raw buffer
    // pointers kept in the renderer data must be taken again.
    pkRD->RefreshVertexBuffers();
    // A word that is already set is kept. Tangents and binormals count only as a pair.
    if (pkRD->GetVertexFormatFlags() == 0)
        pkRD->SetVertexFormatFlags(
            NiD3D10GeometryData::MakeVertexFormatFlags(bColors, bNormals, bTangents && bBinormals, uiTextures));
}

// The index stream of every primitive: kept when large enough, else one new stream of the
// size set on all of them. True when it was made (the indices must be written).
bool PrepIndexStream(NiD3D10GeometryData* pkRD, unsigned int uiBytes, const NiGeometryData* pkData)
{
    if (pkRD->GetTotalPrimitiveCount() == 0 || uiBytes == 0)
        return false;
    // The first primitive stands for all of them, because they share one stream and each picks its
    // range by start index.
    NiD3D10DataStream* pkStream = pkRD->GetIndexBuffer(0);
    if (pkStream && pkStream->GetSize() >= uiBytes)
        return false;
    NiD3D10DataStreamPtr spStream;
    if (!NiD3D10DataStream::Create(uiBytes, PrepAccessOf(pkData), NiD3D10DataStream::TYPE_INDEX, spStream))
        return false;
    for (unsigned int p = 0; p < pkRD->GetTotalPrimitiveCount(); p++)
    {
        pkRD->SetIndexBuffer(p, spStream);
        // Two bytes per index, which is what the byte sizes passed in by the callers assume.
        pkRD->SetIndexFormat(p, DXGI_FORMAT_R16_UINT);
    }
    return true;
}

// Writes the indices the filler produces (at most uiCount) into the first primitive's stream.
template <typename FillT>
void PrepWriteIndices(NiD3D10GeometryData* pkRD, unsigned int uiCount, FillT kFill)
{
    NiD3D10DataStream* pkStream = pkRD->GetTotalPrimitiveCount() ? pkRD->GetIndexBuffer(0) : nullptr;
    auto* pusOut = pkStream ? static_cast<uint16_t*>(pkStream->Lock(NiD3D10DataStream::LOCK_WRITE)) : nullptr;
    if (!pusOut)
        return;
    // Counted in indices: the smaller of what is wanted and what the stream holds. The filler has
    // to stop there.
    const unsigned int uiRoom = std::min(uiCount, pkStream->GetSize() / 2);
    kFill(pusOut, uiRoom);
    pkStream->Unlock();
    // Follows the unlock for the same reason as in PrepPack.
    pkRD->RefreshIndexBuffers();
}

struct PrepTriRule : PrepRule
{
    // Set for a skin that has no partitions.
    bool m_bSoftwareSkinned = false;
    bool Pack(const Decl::ShaderRegisterEntry& kEntry, unsigned int uiDirty, const void*&, unsigned int&) const override
    {
        // Unlike PrepLineRule, this one does not narrow the work by dirty bits for an unskinned
        // geometry: once PrepPack runs, its entries are all let through.
        const PrepEntryKind eKind = PrepKindOf(kEntry.m_iShaderParameter);
        if (eKind == PREP_POSITION)
            return !(m_bSoftwareSkinned && (uiDirty & 1));
        if (eKind == PREP_NORMAL)
            return !(m_bSoftwareSkinned && (uiDirty & 2));
        return true;
    }
};

struct PrepLineRule : PrepRule
{
    bool Pack(const Decl::ShaderRegisterEntry& kEntry, unsigned int uiDirty, const void*&, unsigned int&) const override
    {
        switch (PrepKindOf(kEntry.m_iShaderParameter))
        {
        // Each kind waits for its own bit; entries without a bit are packed whenever PrepPack
        // runs.
        case PREP_POSITION: return (uiDirty & 1) != 0;
        case PREP_NORMAL: return (uiDirty & 2) != 0;
        case PREP_COLOR: return (uiDirty & 4) != 0;
        case PREP_TEXTURE: return (uiDirty & 8) != 0;
        default: return true;
        }
    }
};
} // namespace

bool NiD3D10Renderer::PrepareTriGeometryData(NiD3D10GeometryData* pkRD, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                             NiD3D10VertexDescription* pkDesc, bool bForce)
{
    if (!pkRD || !pkData || !pkDesc)
        return false;
    NiSkinPartition* pkPartition = pkSkin ? NiDynamicCast(NiSkinPartition, pkSkin->GetSkinPartition()) : nullptr;
    auto* pkTriangles = NiDynamicCast(NiTriShapeData, pkData);
    auto* pkStrips = NiDynamicCast(NiTriStripsData, pkData);

    // Primitives and the index totals.
    unsigned int uiIndexTotal = 0, uiVertexTotal = 0;
    if (pkPartition)
    {
        unsigned int uiPrimitive = 0;
        for (unsigned int p = 0; p < pkPartition->GetPartitionCount(); p++)
        {
            const NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[p];
            // A partition made of strips gives one primitive per strip, one made of triangles a
            // single list. The loop also stops at the number of primitives the renderer data was
            // made with.
            const unsigned int uiParts = kPart.m_usStrips ? kPart.m_usStrips : 1;
            for (unsigned int s = 0; s < uiParts && uiPrimitive < pkRD->GetTotalPrimitiveCount(); s++, uiPrimitive++)
            {
                const unsigned int uiCount = kPart.m_usStrips ? kPart.m_pusStripLengths[s] : 3u * kPart.m_usTriangles;
                pkRD->SetIndexCount(uiPrimitive, uiCount);
                // The base vertex shifts a partition's indices to where PackEntry put its
                // vertices. Partitions of 50 and 30 triangles with 100 and 60 vertices get start 0
                // and base 0, then start 150 and base 100.
                pkRD->SetStartIndex(uiPrimitive, uiIndexTotal);
                pkRD->SetBaseVertex(uiPrimitive, static_cast<int>(uiVertexTotal));
                pkRD->SetVertexCount(uiPrimitive, 0);
                uiIndexTotal += uiCount;
            }
            // Added after the inner loop, since all strips of a partition share one base vertex.
            uiVertexTotal += kPart.m_usVertices;
        }
    }
    else if (pkStrips)
    {
        for (unsigned int s = 0; s < pkStrips->GetStripCount() && s < pkRD->GetTotalPrimitiveCount(); s++)
        {
            pkRD->SetIndexCount(s, pkStrips->GetStripLengths()[s]);
            // The strips lie one after another in the index array, so each start is the sum of the
            // lengths before it.
            pkRD->SetStartIndex(s, uiIndexTotal);
            pkRD->SetBaseVertex(s, 0);
            pkRD->SetVertexCount(s, 0);
            uiIndexTotal += pkStrips->GetStripLengths()[s];
        }
        // The data's own total replaces the running sum, which covered only the strips that had a
        // primitive.
        uiIndexTotal = pkStrips->GetStripIndexCount();
    }
    else if (pkTriangles && pkRD->GetTotalPrimitiveCount())
    {
        // The draw covers the active triangles, while the total below sizes the stream for the
        // full count, so a change of the active count needs no new stream.
        pkRD->SetIndexCount(0, 3u * pkTriangles->GetActiveTriangleCount());
        pkRD->SetStartIndex(0, 0);
        pkRD->SetBaseVertex(0, 0);
        pkRD->SetVertexCount(0, 0);
        uiIndexTotal = 3u * pkTriangles->GetTriangleCount();
    }
    // A vertex used by several partitions is stored once in each, so the sum over the partitions
    // takes the place of the geometry's count.
    const unsigned int uiCapacity = pkPartition ? uiVertexTotal : pkData->GetVertexCount();

    unsigned int uiDirty = 0;
    bool bReused = false;
    // False means that the streams are already filled, which is a success here. The counts and
    // starts above are set before this, so they are up to date even then.
    if (!PrepStreams(pkRD, pkData, pkDesc, bForce, uiCapacity, uiDirty, bReused))
        return true;
    // ComputeBoneMatrices tests and stamps the same frame number, so whichever of the two gets
    // there first in a frame is the one that sees it as new.
    if (pkSkin && GetFrameID() != pkSkin->GetFrameID())
    {
        uiDirty |= 0x3;
        pkSkin->SetFrameID(GetFrameID());
    }
    PrepTriRule kRule;
    kRule.m_bSoftwareSkinned = pkSkin && !pkPartition;
    // With partitions PackEntry uses their vertex counts, and the count given here plays no part.
    PrepPack(pkRD, pkData, pkSkin, pkDesc, uiDirty, pkData->GetVertexCount(), kRule);

    // Index data.
    const bool bIndexed =
        pkPartition || (pkTriangles && pkTriangles->GetTriList()) || (pkStrips && pkStrips->GetStripLists());
    if (bIndexed)
    {
        // Two bytes per index. A new stream is empty, so its indices are written even if the
        // geometry reports no change.
        if (PrepIndexStream(pkRD, uiIndexTotal * 2, pkData))
            uiDirty |= PREP_INDEX_BITS;
        if (uiDirty & PREP_INDEX_BITS)
        {
            PrepWriteIndices(pkRD, uiIndexTotal, [&](uint16_t* pusOut, unsigned int uiRoom) {
                unsigned int uiAt = 0;
                auto Copy = [&](const unsigned short* pusFrom, unsigned int uiCount) {
                    // Takes what still fits and moves on by just that much, so uiRoom - uiAt
                    // cannot wrap. With room for 100 and 90 written, a request for 30 copies 10. A
                    // null source copies nothing.
                    const unsigned int uiTake = pusFrom ? std::min(uiCount, uiRoom - uiAt) : 0;
                    if (uiTake)
                        std::memcpy(pusOut + uiAt, pusFrom, uiTake * 2);
                    uiAt += uiTake;
                };
                // For strips the number of indices is the triangles plus two per strip: strips of
                // 5 and 4 indices hold 3 + 2 triangles, and 5 + 2 * 2 = 9.
                if (pkPartition)
                {
                    // The partitions come in the order in which their start indices were added up,
                    // so that each primitive finds its own range.
                    for (unsigned int p = 0; p < pkPartition->GetPartitionCount(); p++)
                    {
                        const NiSkinPartition::Partition& kPart = pkPartition->GetPartitions()[p];
                        Copy(kPart.m_pusTriList, kPart.GetIndexCount());
                    }
                }
                else if (pkStrips)
                    Copy(pkStrips->GetStripLists(),
                         pkStrips->GetActiveTriangleCount() + 2u * pkStrips->GetStripCount());
                else
                    Copy(pkTriangles->GetTriList(),
                         std::min(3u * pkTriangles->GetActiveTriangleCount(), pkTriangles->GetTriListLength()));
            });
        }
    }
    // Comes last, after the dirty flags have served both the vertices and the indices. The early
    // return above does not get here.
    pkData->ClearRevisionID();
    return true;
}

bool NiD3D10Renderer::PrepareLineGeometryData(NiD3D10GeometryData* pkRD, NiLinesData* pkData,
                                              NiD3D10VertexDescription* pkDesc, bool bForce)
{
    if (!pkRD || !pkData || !pkDesc)
        return false;
    const unsigned int uiVertices = pkData->GetVertexCount();
    const uint8_t* pucFlags = pkData->GetFlags();
    unsigned int uiConnections = 0;
    // A nonzero flag joins vertex i to the one after it. Without flags there are no connections,
    // and the index count becomes 0.
    for (unsigned int i = 0; pucFlags && i < uiVertices; i++)
        uiConnections += pucFlags[i] ? 1 : 0;
    if (pkRD->GetTotalPrimitiveCount())
    {
        pkRD->SetIndexCount(0, 2 * uiConnections);
        pkRD->SetStartIndex(0, 0);
        pkRD->SetBaseVertex(0, 0);
        pkRD->SetVertexCount(0, 0);
    }
    unsigned int uiDirty = 0;
    bool bReused = false;
    if (!PrepStreams(pkRD, pkData, pkDesc, bForce, uiVertices, uiDirty, bReused))
        return true;
    PrepPack(pkRD, pkData, nullptr, pkDesc, uiDirty, pkData->GetVertexCount(), PrepLineRule{});
    // Sized for the most that can occur, one connection per vertex at two 2-byte indices, so a
    // change of the flags cannot outgrow the stream.
    if (PrepIndexStream(pkRD, 4 * uiVertices, pkData))
        uiDirty |= PREP_INDEX_BITS;
    if ((uiDirty & PREP_INDEX_BITS) && pucFlags)
    {
        PrepWriteIndices(pkRD, 2 * uiVertices, [&](uint16_t* pusOut, unsigned int uiRoom) {
            unsigned int uiAt = 0;
            // The test asks for two free places, so that half a line is never written.
            for (unsigned int i = 0; i < uiVertices && uiAt + 2 <= uiRoom; i++)
            {
                if (!pucFlags[i])
                    continue;
                // The vertex after the last one is vertex 0, which closes a loop. Flags of {1, 1,
                // 0, 1} give the pairs (0, 1), (1, 2) and (3, 0).
                pusOut[uiAt++] = static_cast<uint16_t>(i);
                pusOut[uiAt++] = static_cast<uint16_t>(i + 1 < uiVertices ? i + 1 : 0);
            }
        });
    }
    pkData->ClearRevisionID();
    return true;
}

bool NiD3D10Renderer::PrepareParticleGeometryData(NiD3D10GeometryData* pkRD, NiParticlesData* pkData,
                                                  NiD3D10VertexDescription* pkDesc, const NiPoint3& kRight,
                                                  const NiPoint3& kUp, bool bForce)
{
    if (!pkRD || !pkData || !pkDesc)
        return false;
    // The active particles are drawn, but the streams are sized for the full count, at four
    // vertices and six indices each, so a growing active count needs no new stream.
    const unsigned int uiActive = pkData->GetActiveVertexCount();
    const unsigned int uiVertices = pkData->GetVertexCount();
    if (pkRD->GetTotalPrimitiveCount())
    {
        pkRD->SetIndexCount(0, 6 * uiActive);
        pkRD->SetStartIndex(0, 0);
        pkRD->SetBaseVertex(0, 0);
        pkRD->SetVertexCount(0, 0);
    }
    unsigned int uiDirty = 0;
    bool bReused = false;
    if (!PrepStreams(pkRD, pkData, pkDesc, bForce, 4 * uiVertices, uiDirty, bReused))
        return true;

    // One set of axes serves all quads, since they lie in parallel planes. The tangent is kRight
    // and the binormal is -kUp, the directions in which u and v grow over the corners below.
    const NiPoint3 kNormal = kRight.Cross(kUp);
    const NiPoint3 kBinormal = -kUp;
    // Working arrays of the renderer, reused by later calls. They grow but are not shrunk here,
    // and PrepPack has copied from them before this call ends. The size of the corner array stands
    // for all three, as they are enlarged together.
    if (m_kParticleCorners.size() < 4u * uiActive)
    {
        m_kParticleCorners.assign(4u * uiActive, NiPoint3(0, 0, 0));
        m_kParticleUVs.assign(8u * uiActive, 0.0f);
        m_kParticleColors.assign(4u * uiActive, NiColorA(0, 0, 0, 0));
    }
    const NiPoint3* pkPositions = pkData->GetVertices();
    const float* pfRadii = pkData->GetRadii();
    const float* pfSizes = pkData->GetSizes();
    const float* pfAngles = pkData->GetRotationAngles();
    const NiColorA* pkColors = pkData->GetColors();
    // The corners run bottom left, bottom right, top right, top left, with v going from 1 at the
    // bottom to 0 at the top.
    static const float s_afCornerUV[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (unsigned int i = 0; i < uiActive && pkPositions; i++)
    {
        // Half the edge length if kRight and kUp are unit vectors: radius 2 and size 1.5 give h =
        // 3 and a quad 6 wide. A missing array counts as 1.
        const float h = (pfRadii ? pfRadii[i] : 1.0f) * (pfSizes ? pfSizes[i] : 1.0f);
        const NiPoint3& P = pkPositions[i];
        NiPoint3* pkCorner = &m_kParticleCorners[4 * i];
        if (pfAngles)
        {
            // a and b are the top right corner (1, 1) after the rotation, scaled by h. Angle 0
            // gives a = b = h, the same quad as in the unrotated branch; a quarter turn gives a =
            // h and b = -h, which moves that corner to the bottom right.
            const float a = (std::cos(pfAngles[i]) + std::sin(pfAngles[i])) * h;
            const float b = (std::cos(pfAngles[i]) - std::sin(pfAngles[i])) * h;
            pkCorner[0] = P - (kRight * a + kUp * b);
            // Corners 1 and 3 are the same vector turned by a right angle, so a and b are enough
            // for all four.
            pkCorner[1] = P - (kUp * a - kRight * b);
            pkCorner[2] = P + (kRight * a + kUp * b);
            pkCorner[3] = P + (kUp * a - kRight * b);
        }
        else
        {
            pkCorner[0] = P - (kRight + kUp) * h;
            pkCorner[1] = P - (kUp - kRight) * h;
            pkCorner[2] = P + (kRight + kUp) * h;
            pkCorner[3] = P + (kUp - kRight) * h;
        }
        std::memcpy(&m_kParticleUVs[8 * i], s_afCornerUV, sizeof(s_afCornerUV));
        for (unsigned int c = 0; pkColors && c < 4; c++)
            m_kParticleColors[4 * i + c] = pkColors[i];
    }

    struct ParticleRule : PrepRule
    {
        // Plain pointers to the renderer's working arrays and to values of the enclosing function,
        // which outlive the PrepPack call that uses them.
        const NiPoint3* pkCorners;
        const float* pfUVs;
        const NiColorA* pkColors;
        const NiPoint3* pkNormal;
        const NiPoint3* pkTangent;
        const NiPoint3* pkBinormal;
        bool Pack(const Decl::ShaderRegisterEntry& kEntry, unsigned int uiDirty, const void*& pvOverride,
                  unsigned int& uiStride) const override
        {
            switch (kEntry.m_iShaderParameter)
            {
            case Decl::SHADERPARAM_NI_POSITION:
                pvOverride = pkCorners;
                uiStride = 12;
                return (uiDirty & 1) != 0;
            case Decl::SHADERPARAM_NI_NORMAL:
                pvOverride = pkNormal;
                // Stride 0 makes the packer read this one vector for each vertex.
                uiStride = 0;
                return (uiDirty & 2) != 0;
            case Decl::SHADERPARAM_NI_TANGENT:
                pvOverride = pkTangent;
                uiStride = 0;
                return (uiDirty & 2) != 0;
            case Decl::SHADERPARAM_NI_BINORMAL:
                pvOverride = pkBinormal;
                uiStride = 0;
                return (uiDirty & 2) != 0;
            case Decl::SHADERPARAM_NI_COLOR:
                pvOverride = pkColors;
                uiStride = pkColors ? 16 : 0;
                return (uiDirty & 4) != 0;
            default:
                if (PrepKindOf(kEntry.m_iShaderParameter) == PREP_TEXTURE)
                {
                    // Any texture set gets the same corner coordinates.
                    pvOverride = pfUVs;
                    uiStride = 8;
                    return (uiDirty & 8) != 0;
                }
                // No override is given, so whatever the particle data itself has for this entry is
                // packed.
                return true;
            }
        }
    } kRule;
    const NiColorA kNoColor(0, 0, 0, 0);
    kRule.pkCorners = m_kParticleCorners.data();
    kRule.pfUVs = m_kParticleUVs.data();
    kRule.pkColors = pkColors ? m_kParticleColors.data() : &kNoColor;
    kRule.pkNormal = &kNormal;
    kRule.pkTangent = &kRight;
    kRule.pkBinormal = &kBinormal;
    // The vertex count is a 16-bit value, so four per particle is capped at 65535. Without active
    // particles there is nothing to pack.
    if (uiActive)
        PrepPack(pkRD, pkData, nullptr, pkDesc, uiDirty, static_cast<uint16_t>(std::min(4u * uiActive, 0xFFFFu)),
                 kRule);
    // Six 2-byte indices per particle, for the full particle count.
    if (PrepIndexStream(pkRD, 2 * 6 * uiVertices, pkData))
        uiDirty |= PREP_INDEX_BITS;
    if (uiDirty & PREP_INDEX_BITS)
    {
        PrepWriteIndices(pkRD, 6 * uiVertices, [&](uint16_t* pusOut, unsigned int uiRoom) {
            // Stops before a particle whose six indices would not fit whole.
            for (unsigned int i = 0; i < uiActive && 6 * i + 6 <= uiRoom; i++)
            {
                // Two triangles share the diagonal from corner 0 to corner 2. Particle 3 starts at
                // vertex 12 and gives 12, 13, 14 and 12, 14, 15.
                const auto v = static_cast<uint16_t>(4 * i);
                const uint16_t aus[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
                std::memcpy(pusOut + 6 * i, aus, sizeof(aus));
            }
        });
    }
    pkData->ClearRevisionID();
    return true;
}

void NiD3D10Renderer::ComputeBoneMatrices(NiSkinInstance* pkSkin, const NiTransform& kWorld, bool bTranspose,
                                          unsigned int uiRows, bool bWorldSpace)
{
    if (!pkSkin || !pkSkin->GetSkinData() || (uiRows != 3 && uiRows != 4))
        return;
    // The palette is kept for the rest of the frame: another call with the same row count returns
    // here, and its transform and flags play no part.
    if (pkSkin->GetFrameID() == GetFrameID() && pkSkin->GetBoneMatrixRows() == uiRows)
        return;
    pkSkin->SetFrameID(GetFrameID());
    pkSkin->SetBoneMatrixRows(uiRows);
    if (uiRows == 3)
        bTranspose = true;
    const NiSkinData* pkSkinData = pkSkin->GetSkinData();
    const unsigned int uiBones = pkSkinData->GetBoneCount();
    // A row is four floats, 16 bytes, so 50 bones of 3 rows take 2400 bytes.
    if (!pkSkin->ReserveBoneMatrices(size_t(uiBones) * uiRows * 16))
        return;

    // In these products the right factor applies first. kRoot takes a world-space point into the
    // space of the root parent, then into skin space, then through kWorld. Without a root parent
    // it is kWorld alone.
    NiTransform kRoot = kWorld;
    if (const NiAVObject* pkRootParent = pkSkin->GetRootParent())
    {
        NiTransform kInverse;
        pkRootParent->GetWorldTransform().Invert(kInverse);
        kRoot = kWorld * (pkSkinData->GetRootParentToSkin() * kInverse);
    }
    // Writes a transform in one of two layouts. Untransposed, the translation goes to elements 12
    // to 14 and zeros to 3, 7 and 11; transposed, these places are exchanged. Element 15 is 1 in
    // both.
    auto Write4x4 = [](float* pf, const NiTransform& kT, bool bT) {
        for (unsigned int r = 0; r < 3; r++)
            for (unsigned int c = 0; c < 3; c++)
            {
                // Row-vector form: row r holds the image of axis r (the rotation's column r).
                const float f = kT.m_Rotate.GetEntry(c, r) * kT.m_fScale;
                pf[bT ? c * 4 + r : r * 4 + c] = f;
            }
        // The scale belongs to the 3x3 part alone; the translation is written as it stands.
        const float afT[3] = {kT.m_Translate.x, kT.m_Translate.y, kT.m_Translate.z};
        for (unsigned int c = 0; c < 3; c++)
        {
            pf[bT ? c * 4 + 3 : 12 + c] = afT[c];
            pf[bT ? 12 + c : c * 4 + 3] = 0.0f;
        }
        pf[15] = 1.0f;
    };
    // In world space the bone matrices are left without kRoot, which is handed over as a matrix of
    // its own, untransposed whatever bTranspose says.
    if (bWorldSpace)
        Write4x4(pkSkin->GetSkinToWorldMatrix(), kRoot, false);
    NiAVObject* const* ppkBones = pkSkin->GetBones();
    const NiSkinData::BoneRecord* pkBoneData = pkSkinData->GetBoneData();
    float* pfOut = pkSkin->GetBoneMatrices();
    // The output advances in the loop header, so bone b lands at b * uiRows * 4 floats even after
    // a missing bone, whose slot is left as it was. With 3 rows, bone 2 starts at float 24.
    for (unsigned int b = 0; b < uiBones && ppkBones && pkBoneData; b++, pfOut += uiRows * 4)
    {
        if (!ppkBones[b])
            continue;
        // Takes a point from skin space into the bone's space, then by the bone's current
        // transform into world space.
        NiTransform kBone = ppkBones[b]->GetWorldTransform() * pkBoneData[b].m_kSkinToBone;
        // Multiplied from the left, so that kRoot applies after the bone.
        if (!bWorldSpace)
            kBone = kRoot * kBone;
        if (uiRows == 3)
        {
            // The same values as the first three rows of the transposed 4x4 layout. The row left
            // out would be 0, 0, 0, 1.
            const float afT[3] = {kBone.m_Translate.x, kBone.m_Translate.y, kBone.m_Translate.z};
            for (unsigned int r = 0; r < 3; r++)
            {
                for (unsigned int c = 0; c < 3; c++)
                    pfOut[r * 4 + c] = kBone.m_fScale * kBone.m_Rotate.GetEntry(r, c);
                pfOut[r * 4 + 3] = afT[r];
            }
        }
        else
            Write4x4(pfOut, kBone, bTranspose);
    }
}
