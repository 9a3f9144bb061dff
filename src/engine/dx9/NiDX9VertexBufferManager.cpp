/*
 * Packs engine vertex arrays into interleaved fixed-function vertices and moves them into Direct3D
 * vertex buffers. The three pack methods share one path: they record format, stride and vertex
 * count in the buffer data, keep or allocate a chip, lock it, write the attributes named by the
 * dirty flags, unlock and return the chip. Stride and count must be recorded before a chip is
 * allocated, because the group sizes the chip from them. Writes go to one scratch copy guarded by
 * m_kLock, which stays held from a successful LockBuffer to UnlockBuffer. When the caller passes
 * its own memory in pvLockedBuff, the vertices go there and neither chip nor lock is touched.
 */
#include "engine/dx9/NiDX9VertexBufferManager.h"

#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiGeometryGroup.h"
#include "engine/dx9/NiVBChip.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiSkinInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
uint32_t VBManagerChannel(float fValue)
{
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp keeps the result
    // within 0..255, so a channel cannot spill into its neighbour when PackColor shifts them
    // together.
    return static_cast<uint32_t>(std::clamp(fValue, 0.0f, 1.0f) * 255.0f + 0.5f);
}

template <class T>
void VBManagerWrite(uint8_t* pucVertex, unsigned int uiOffset, const T& kValue)
{
    // A byte copy works at any offset, whatever the alignment of T, but it needs a T that can be
    // copied bytewise.
    std::memcpy(pucVertex + uiOffset, &kValue, sizeof(T));
}

// Texture sets a layout carries: the data's, at most the stages; one reserved without sets.
unsigned int VBManagerLayoutSets(const NiGeometryData* pkData)
{
    const unsigned int uiSets = pkData->GetTextureSets();
    const unsigned int uiMax = NiGeometryBufferData::GetMaxTextureSets();
    if (uiSets == 0)
        return uiMax ? 1 : 0;
    return std::min(uiSets, uiMax);
}

// Sets that are written: none for a data without sets.
unsigned int VBManagerWrittenSets(const NiGeometryData* pkData)
{
    return std::min<unsigned int>(pkData->GetTextureSets(), NiGeometryBufferData::GetMaxTextureSets());
}
} // namespace

NiDX9VertexBufferManager::NiDX9VertexBufferManager(IDirect3DDevice9* pkDevice) : m_pkD3DDevice(pkDevice)
{
    // The manager holds its own reference to the device, which the destructor gives back.
    if (m_pkD3DDevice)
        m_pkD3DDevice->AddRef();
}

NiDX9VertexBufferManager::~NiDX9VertexBufferManager()
{
    delete[] m_pucScratch;
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
}

uint32_t NiDX9VertexBufferManager::PackColor(const NiColorA& kColor)
{
    // Alpha takes the top byte, then red, green and blue: opaque red (r 1, g 0, b 0, a 1) gives
    // 0xFFFF0000.
    return (VBManagerChannel(kColor.a) << 24) | (VBManagerChannel(kColor.r) << 16) | (VBManagerChannel(kColor.g) << 8) |
           VBManagerChannel(kColor.b);
}

void* NiDX9VertexBufferManager::LockBuffer(IDirect3DVertexBuffer9* pkVB, unsigned int uiOffset, unsigned int uiSize,
                                           uint32_t uiFlags)
{
    if (!pkVB)
        return nullptr;
    void* pvLocked = nullptr;
    // The Direct3D lock comes before the critical section, so a refused lock leaves nothing held.
    // After a null answer UnlockBuffer must not be called, since it would leave a critical section
    // that was not entered here.
    if (FAILED(pkVB->Lock(uiOffset, uiSize, &pvLocked, uiFlags)) || !pvLocked)
        return nullptr;
    m_kLock.Lock();
    m_pvLocked = pvLocked;
    m_uiLockedSize = uiSize;
    // With 1000 bytes held, a lock of 1200 grows the copy to 2000 and a lock of 5000 grows it to
    // 5000.
    if (m_uiScratchSize < uiSize)
    {
        // Twice as large at least: the largest lock of a frame creeps up from frame to frame.
        GrowScratch(std::max(uiSize, 2 * m_uiScratchSize));
    }
    // UnlockBuffer writes the whole range back, so a pack that changes only some attributes needs
    // the others in the copy first. With either flag the old contents are not needed, and the read
    // from the buffer is saved.
    if ((uiFlags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) == 0)
        std::memcpy(m_pucScratch, pvLocked, uiSize);
    return m_pucScratch;
}

void NiDX9VertexBufferManager::GrowScratch(unsigned int uiBytes)
{
    if (uiBytes <= m_uiScratchSize)
        return;
    // The old bytes are not carried over and pointers to them become invalid, so this may run only
    // before a lock's copy is filled.
    delete[] m_pucScratch;
    m_pucScratch = new uint8_t[uiBytes];
    m_uiScratchSize = uiBytes;
}

unsigned int NiDX9VertexBufferManager::ReserveScratch(unsigned int uiBytes)
{
    m_kLock.Lock();
    // Not while this thread holds a lock open: its copy is being written.
    if (!m_pvLocked)
        GrowScratch(uiBytes);
    // Read while the lock is still held, so that the answer is the size this call left behind and
    // not one from another thread's growth.
    const unsigned int uiHeld = m_uiScratchSize;
    m_kLock.Unlock();
    return uiHeld;
}

bool NiDX9VertexBufferManager::UnlockBuffer(IDirect3DVertexBuffer9* pkVB)
{
    // The copy must reach the buffer before the critical section is left, as the next thread to
    // lock reuses the same scratch memory.
    if (m_pvLocked && m_uiLockedSize)
        std::memcpy(m_pvLocked, m_pucScratch, m_uiLockedSize);
    m_pvLocked = nullptr;
    m_uiLockedSize = 0;
    m_kLock.Unlock();
    // A null buffer still ends the lock above and then answers false.
    return pkVB && SUCCEEDED(pkVB->Unlock());
}

bool NiDX9VertexBufferManager::AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream)
{
    NiGeometryGroup* pkGroup = pkBuffData ? pkBuffData->GetGeometryGroup() : nullptr;
    if (!pkGroup)
        return false;
    // Releasing must come first. The dynamic group hands out the same chip record again for the
    // same layout, and its ReleaseChip clears the record's buffer, so releasing after allocating
    // would wipe the new chip.
    pkGroup->ReleaseChip(pkBuffData, uiStream);
    NiVBChip* pkChip = pkGroup->AllocateChip(pkBuffData, uiStream);
    // A failed allocation is stored as null too, so the data does not go on pointing at the chip
    // just given back.
    pkBuffData->SetVBChip(uiStream, pkChip);
    return pkChip != nullptr;
}

void NiDX9VertexBufferManager::ComputeVertexFormat(const NiGeometryData* pkData,
                                                   const NiSkinPartition::Partition* pkPartition, uint32_t& uiFVF,
                                                   unsigned int& uiStride, unsigned int& uiPosOffset,
                                                   unsigned int& uiWeightOffset, unsigned int& uiNormOffset,
                                                   unsigned int& uiColorOffset, unsigned int& uiTexOffset)
{
    // The offset grows in the order Direct3D fixes for FVF vertices: position, weights, normal,
    // diffuse colour, texture coordinates. Without weights, a data with normals, colours and two
    // texture sets gets normals at 12, colours at 24, texture coordinates at 28 and a stride of
    // 44; weights move all of these up by 12. An offset of 0 for normals, colours or texture
    // coordinates means that the layout lacks them, while the weight offset is 12 even without
    // weights.
    unsigned int uiOffset = 12;
    uiPosOffset = 0;
    uiWeightOffset = 12;
    uiNormOffset = uiColorOffset = uiTexOffset = 0;
    if (pkPartition && pkPartition->m_usBonesPerVertex)
    {
        // Three weight floats are laid out whatever the bone count, so partitions with different
        // numbers of bones share one layout.
        uiFVF = D3DFVF_XYZB3;
        uiOffset += 12;
    }
    else
    {
        uiFVF = D3DFVF_XYZ;
    }
    if (pkData->GetNormals())
    {
        uiFVF |= D3DFVF_NORMAL;
        uiNormOffset = uiOffset;
        uiOffset += 12;
    }
    if (pkData->GetColors())
    {
        uiFVF |= D3DFVF_DIFFUSE;
        uiColorOffset = uiOffset;
        uiOffset += 4;
    }
    const unsigned int uiSets = VBManagerLayoutSets(pkData);
    if (uiSets)
    {
        // The set count sits in its own bit field, so two sets add 0x200. With no coordinate-size
        // bits set, Direct3D takes each set as two floats, hence the 8 bytes per set.
        uiFVF |= uiSets << D3DFVF_TEXCOUNT_SHIFT;
        uiTexOffset = uiOffset;
        uiOffset += 8 * uiSets;
    }
    uiStride = uiOffset;
}

NiVBChip* NiDX9VertexBufferManager::ReuseOrAllocate(NiGeometryBufferData* pkBuffData, NiVBChip* pkChip, uint32_t uiFVF,
                                                    unsigned int uiBytes, bool bVolatile, bool& bNew)
{
    bNew = false;
    // The chip itself must hold the bytes too: the buffer of a shared block is larger than any
    // one chip in it, and the lock copies only the chip's range.
    if (pkChip && pkChip->GetVB() && !bVolatile && pkChip->GetSize() >= uiBytes)
    {
        D3DVERTEXBUFFER_DESC kDesc;
        if (SUCCEEDED(pkChip->GetVB()->GetDesc(&kDesc)) && kDesc.Format == D3DFMT_VERTEXDATA && kDesc.FVF == uiFVF &&
            kDesc.Size >= uiBytes)
            return pkChip;
    }
    if (!AllocateChip(pkBuffData, 0))
        return nullptr;
    // Tells the caller that the chip holds none of this data yet, so that attributes which are not
    // dirty are written as well.
    bNew = true;
    return pkBuffData->GetVBChip(0);
}

NiVBChip* NiDX9VertexBufferManager::PackVertices(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                                 unsigned int uiDirtyFlags, NiVBChip* pkChip, void* pvLockedBuff)
{
    // Nothing to pack is not a failure: the caller's chip comes back unchanged, whereas null
    // reports that packing failed.
    if (!pkData || pkData->GetVertexCount() == 0)
        return pkChip;
    NiGeometryBufferData* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData());
    if (!pkBuffData)
        return nullptr;
    uint32_t uiFVF;
    unsigned int uiStride, uiPos, uiWeight, uiNorm, uiColor, uiTex;
    ComputeVertexFormat(pkData, nullptr, uiFVF, uiStride, uiPos, uiWeight, uiNorm, uiColor, uiTex);
    // This also drops any vertex declaration the buffer data held, since the layout is now
    // described by the FVF code.
    pkBuffData->SetVertexFormat(uiFVF);
    // Stream 0 must exist before its stride is set, because SetVertexStride ignores streams beyond
    // the count.
    if (pkBuffData->GetStreamCount() == 0)
        pkBuffData->SetStreamCount(1);
    pkBuffData->SetVertexStride(0, uiStride);
    const unsigned int uiVerts = pkData->GetVertexCount();
    // A new chip is sized for the vertices packed now.
    pkBuffData->SetVertCount(uiVerts);

    uint8_t* pucOut = static_cast<uint8_t*>(pvLockedBuff);
    if (!pucOut)
    {
        bool bNew;
        pkChip = ReuseOrAllocate(pkBuffData, pkChip, uiFVF, uiVerts * uiStride,
                                 pkData->GetConsistency() == NiGeometryData::VOLATILE, bNew);
        if (!pkChip)
            return nullptr;
        // A new chip has no earlier contents to keep, so the caller's narrower flags no longer
        // apply.
        if (bNew)
            uiDirtyFlags = DIRTY_ALL;
        // The lock spans the chip's whole size, which may exceed the bytes packed now; a reused
        // chip can be larger than needed.
        pucOut = static_cast<uint8_t*>(
            LockBuffer(pkChip->GetVB(), pkChip->GetOffset(), pkChip->GetSize(), pkChip->GetLockFlags()));
        if (!pucOut)
            return nullptr;
    }

    const NiPoint3* pkVerts = pkData->GetVertices();
    const NiPoint3* pkNorms = pkData->GetNormals();
    if ((uiDirtyFlags & DIRTY_POSITIONS) && pkVerts)
    {
        // Deform writes positions and normals in one pass, stepping by the vertex stride straight
        // into the interleaved output. That is why the normals loop below leaves out skinned data.
        if (pkSkin)
        {
            pkSkin->Deform(pkVerts, pkNorms, uiVerts, reinterpret_cast<NiPoint3*>(pucOut + uiPos),
                           pkNorms ? reinterpret_cast<NiPoint3*>(pucOut + uiNorm) : nullptr, nullptr, nullptr,
                           uiStride);
        }
        else
        {
            for (unsigned int i = 0; i < uiVerts; i++)
                VBManagerWrite(pucOut + i * uiStride, uiPos, pkVerts[i]);
        }
    }
    if ((uiDirtyFlags & DIRTY_NORMALS) && pkNorms && !pkSkin)
    {
        for (unsigned int i = 0; i < uiVerts; i++)
            VBManagerWrite(pucOut + i * uiStride, uiNorm, pkNorms[i]);
    }
    if ((uiDirtyFlags & DIRTY_COLORS) && pkData->GetColors())
    {
        const NiColorA* pkColors = pkData->GetColors();
        for (unsigned int i = 0; i < uiVerts; i++)
            VBManagerWrite(pucOut + i * uiStride, uiColor, PackColor(pkColors[i]));
    }
    if ((uiDirtyFlags & DIRTY_TEXTURES) && pkData->GetTextures())
    {
        const unsigned int uiSets = VBManagerWrittenSets(pkData);
        for (unsigned int s = 0; s < uiSets; s++)
        {
            // The sets lie one after another in a single array: with 100 vertices, set 1 begins at
            // element 100. In the output they sit side by side in each vertex, 8 bytes apart.
            const NiPoint2* pkSet = pkData->GetTextures() + s * uiVerts;
            for (unsigned int i = 0; i < uiVerts; i++)
                VBManagerWrite(pucOut + i * uiStride, uiTex + 8 * s, pkSet[i]);
        }
    }

    // Only a lock taken in this call is ended here; memory passed by the caller stays the caller's
    // to unlock.
    if (!pvLockedBuff && !UnlockBuffer(pkChip->GetVB()))
        return nullptr;
    return pkChip;
}

NiVBChip* NiDX9VertexBufferManager::PackSkinnedVertices(NiGeometryData* pkData, NiSkinInstance*,
                                                        NiSkinPartition::Partition* pkPartition,
                                                        unsigned int uiDirtyFlags, NiVBChip* pkChip, void* pvLockedBuff)
{
    if (!pkData || !pkPartition || pkPartition->m_usVertices == 0)
        return pkChip;
    // The buffer data comes from the partition and not from the geometry, as each partition has
    // its own vertex list and its own chip.
    NiGeometryBufferData* pkBuffData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData);
    if (!pkBuffData || !pkPartition->m_pusVertexMap)
        return nullptr;
    const unsigned int uiVerts = pkPartition->m_usVertices;
    const unsigned int uiDataVerts = pkData->GetVertexCount();
    // A vertex map naming vertices the data does not have is not packed.
    for (unsigned int k = 0; k < uiVerts; k++)
    {
        if (pkPartition->m_pusVertexMap[k] >= uiDataVerts)
            return nullptr;
    }
    const unsigned int uiBones = pkPartition->m_usBonesPerVertex;
    // This check and those above come before the buffer data is changed, so a refused partition
    // keeps its earlier format, stride and count.
    if (uiBones && !pkPartition->m_pfWeights)
        return nullptr;

    uint32_t uiFVF;
    unsigned int uiStride, uiPos, uiWeight, uiNorm, uiColor, uiTex;
    ComputeVertexFormat(pkData, pkPartition, uiFVF, uiStride, uiPos, uiWeight, uiNorm, uiColor, uiTex);
    pkBuffData->SetVertexFormat(uiFVF);
    if (pkBuffData->GetStreamCount() == 0)
        pkBuffData->SetStreamCount(1);
    pkBuffData->SetVertexStride(0, uiStride);
    pkBuffData->SetVertCount(uiVerts);

    uint8_t* pucOut = static_cast<uint8_t*>(pvLockedBuff);
    if (!pucOut)
    {
        bool bNew;
        pkChip = ReuseOrAllocate(pkBuffData, pkChip, uiFVF, uiVerts * uiStride,
                                 pkData->GetConsistency() == NiGeometryData::VOLATILE, bNew);
        if (!pkChip)
            return nullptr;
        if (bNew)
            uiDirtyFlags = DIRTY_ALL;
        pucOut = static_cast<uint8_t*>(
            LockBuffer(pkChip->GetVB(), pkChip->GetOffset(), pkChip->GetSize(), pkChip->GetLockFlags()));
        if (!pucOut)
            return nullptr;
    }

    const unsigned short* pusMap = pkPartition->m_pusVertexMap;
    if ((uiDirtyFlags & DIRTY_POSITIONS) && pkData->GetVertices())
    {
        // Output vertex k takes data vertex pusMap[k]: a map starting 5, 9 puts data vertices 5
        // and 9 first. Positions are copied as stored; unlike PackVertices, no skin deformation is
        // applied here.
        for (unsigned int k = 0; k < uiVerts; k++)
            VBManagerWrite(pucOut + k * uiStride, uiPos, pkData->GetVertices()[pusMap[k]]);
        // Blend weights: the first b - 1, and the last too when b is 1 or 3 (three slots).
        for (unsigned int k = 0; k < uiVerts && uiBones; k++)
        {
            // Weights are already in partition order, with uiBones floats per vertex, so they are
            // indexed by k and not through the map.
            const float* pfWeights = pkPartition->m_pfWeights + k * uiBones;
            // Four bones with weights 0.4, 0.3, 0.2 and 0.1 store the first three; the last
            // follows as 1 minus their sum. This holds only for weights that add up to 1, so the
            // sum is checked below.
            const unsigned int uiWritten = (uiBones == 1 || uiBones == 3) ? uiBones : uiBones - 1;
            float fSum = 0.0f;
            for (unsigned int b = 0; b < uiBones; b++)
                fSum += pfWeights[b];
            // A wrong sum is only logged, and the vertex is packed all the same. The tolerance
            // lets float rounding pass, while a sum of 0.98 is reported.
            if (std::fabs(1.0f - fSum) > 0.00001f)
                NiD3DUtility::Log("ILLEGAL WEIGHTS! Vertex %4d - Weight Sum %8.5f  (%8.5f)\n", static_cast<int>(k),
                                  static_cast<double>(fSum), static_cast<double>(1.0f - fSum));
            for (unsigned int b = 0; b < uiWritten && b < 3; b++)
                VBManagerWrite(pucOut + k * uiStride, uiWeight + 4 * b, pfWeights[b]);
        }
    }
    if ((uiDirtyFlags & DIRTY_NORMALS) && pkData->GetNormals())
    {
        for (unsigned int k = 0; k < uiVerts; k++)
            VBManagerWrite(pucOut + k * uiStride, uiNorm, pkData->GetNormals()[pusMap[k]]);
    }
    if ((uiDirtyFlags & DIRTY_COLORS) && pkData->GetColors())
    {
        for (unsigned int k = 0; k < uiVerts; k++)
            VBManagerWrite(pucOut + k * uiStride, uiColor, PackColor(pkData->GetColors()[pusMap[k]]));
    }
    if ((uiDirtyFlags & DIRTY_TEXTURES) && pkData->GetTextures())
    {
        const unsigned int uiSets = VBManagerWrittenSets(pkData);
        for (unsigned int s = 0; s < uiSets; s++)
        {
            // Sets are spaced by the data's vertex count, not the partition's: for 100 data
            // vertices and a partition of 30, set 1 still begins at element 100.
            const NiPoint2* pkSet = pkData->GetTextures() + s * uiDataVerts;
            for (unsigned int k = 0; k < uiVerts; k++)
                VBManagerWrite(pucOut + k * uiStride, uiTex + 8 * s, pkSet[pusMap[k]]);
        }
    }

    if (!pvLockedBuff && !UnlockBuffer(pkChip->GetVB()))
        return nullptr;
    return pkChip;
}

NiVBChip* NiDX9VertexBufferManager::PackScreenVertices(NiGeometryBufferData* pkBuffData, unsigned int uiVertices,
                                                       const NiPoint2* pkPositions, const NiColorA* pkColors,
                                                       const NiPoint2* pkTexCoords, unsigned int uiDirtyFlags,
                                                       NiVBChip* pkChip, void* pvLockedBuff)
{
    if (uiVertices == 0 || !pkPositions)
        return pkChip;
    if (!pkBuffData)
        return nullptr;
    // XYZRHW vertices are already transformed, so Direct3D draws them without world, view or
    // projection matrices.
    uint32_t uiFVF = D3DFVF_XYZRHW;
    unsigned int uiStride = 16;
    // Each offset is taken before the stride grows past it. Colours and texture coordinates
    // together give offsets 16 and 20 and a stride of 28; texture coordinates alone sit at 16 with
    // a stride of 24.
    const unsigned int uiColor = uiStride;
    if (pkColors)
    {
        uiFVF |= D3DFVF_DIFFUSE;
        uiStride += 4;
    }
    const unsigned int uiTex = uiStride;
    if (pkTexCoords)
    {
        uiFVF |= D3DFVF_TEX1;
        uiStride += 8;
    }
    pkBuffData->SetVertexFormat(uiFVF);
    if (pkBuffData->GetStreamCount() == 0)
        pkBuffData->SetStreamCount(1);
    pkBuffData->SetVertexStride(0, uiStride);
    pkBuffData->SetVertCount(uiVertices);

    uint8_t* pucOut = static_cast<uint8_t*>(pvLockedBuff);
    if (!pucOut)
    {
        bool bNew;
        // Screen vertices carry no consistency setting, so a chip that still fits is always a
        // candidate for reuse.
        pkChip = ReuseOrAllocate(pkBuffData, pkChip, uiFVF, uiVertices * uiStride, false, bNew);
        if (!pkChip)
            return nullptr;
        if (bNew)
            uiDirtyFlags = DIRTY_ALL;
        pucOut = static_cast<uint8_t*>(
            LockBuffer(pkChip->GetVB(), pkChip->GetOffset(), pkChip->GetSize(), pkChip->GetLockFlags()));
        if (!pucOut)
            return nullptr;
    }
    for (unsigned int i = 0; i < uiVertices; i++)
    {
        uint8_t* pucVertex = pucOut + i * uiStride;
        // The bits here differ from the enum used for geometry: 0x02 means texture coordinates,
        // not normals. DIRTY_ALL sets every bit of both schemes, so a new chip is filled
        // completely.
        if (uiDirtyFlags & 0x01)
        {
            // Depth is fixed at 0 and the reciprocal w at 1, which leaves texture coordinates
            // without perspective correction.
            const float afXYZW[4] = {pkPositions[i].x, pkPositions[i].y, 0.0f, 1.0f};
            std::memcpy(pucVertex, afXYZW, sizeof(afXYZW));
        }
        if ((uiDirtyFlags & 0x04) && pkColors)
            VBManagerWrite(pucVertex, uiColor, PackColor(pkColors[i]));
        if ((uiDirtyFlags & 0x02) && pkTexCoords)
            VBManagerWrite(pucVertex, uiTex, pkTexCoords[i]);
    }
    if (!pvLockedBuff && !UnlockBuffer(pkChip->GetVB()))
        return nullptr;
    return pkChip;
}

void NiDX9VertexBufferManager::ReleaseDeviceObjects()
{
    // No operation of the renderer fills the buffer caches; nothing is held.
}
