/*
 * Places each stream's vertices in a vertex buffer shared with other streams of the same layout
 * key. Adding an object only makes and counts its buffer data; vertex memory is taken by
 * AllocateChip, which turns the stream's format or stride into a key, finds or makes the set for
 * it and has the set cut a chip from one of its blocks. Removal runs through DeleteObjectData,
 * which comes back to ReleaseChip for each stream. AllocateChip, ReleaseChip and ReleaseBuffers
 * hold the group lock while they work on the sets, which do no locking of their own.
 */
#include "engine/dx9/NiStaticGeometryGroup.h"

#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBSet.h"
#include "engine/main/NiScreenTexture.h"

namespace
{
// The layout key of a stream: the vertex format, or the stride with bit 31 under a
// declaration; bit 30 for software vertex processing.
uint32_t StaticGroupKey(const NiGeometryBufferData* pkBuffData, unsigned int uiStride, uint32_t& uiFlags)
{
    // A declaration with a stride of 32 gives 0x80000020, or 0xC0000020 with software processing,
    // which needs sets of its own because a buffer's usage is fixed at creation.
    uint32_t uiKey = pkBuffData->GetVertexFormat() ? pkBuffData->GetVertexFormat() : (uiStride | 0x80000000u);
    uiFlags = 0;
    if (pkBuffData->GetSoftwareVP())
    {
        uiKey |= 0x40000000u;
        uiFlags = NiVBSet::SOFTWARE_VP;
    }
    return uiKey;
}
} // namespace

NiStaticGeometryGroup::~NiStaticGeometryGroup()
{
    ReleaseBuffers();
}

void NiStaticGeometryGroup::ReleaseBuffers()
{
    NiCriticalSection& kLock = GetLock();
    kLock.Lock();
    // Deleting a set gives its chip records back to the pool, so no buffer data may still hold a
    // chip of this group.
    for (auto& kEntry : m_kSets)
        delete kEntry.second;
    m_kSets.clear();
    kLock.Unlock();
}

NiVBSet* NiStaticGeometryGroup::GetSet(uint32_t uiKey) const
{
    // Takes no lock itself; AllocateChip calls it with the lock held.
    auto kIt = m_kSets.find(uiKey);
    return kIt == m_kSets.end() ? nullptr : kIt->second;
}

void NiStaticGeometryGroup::AddScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (NiGeometryBufferData* pkBuffData = MakeScreenTextureData(pkScreenTexture))
        AddBufferData(pkBuffData);
}

void NiStaticGeometryGroup::AddObject(NiGeometryData* pkData, NiSkinInstance*, NiSkinPartition::Partition* pkPartition)
{
    // Null means the object already has buffer data, so adding it again does not count it twice.
    if (NiGeometryBufferData* pkBuffData = MakeObjectData(pkData, pkPartition))
        AddBufferData(pkBuffData);
}

void NiStaticGeometryGroup::RemoveScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkScreenTexture->GetRendererData()))
    {
        DeleteObjectData(pkBuffData, false);
        pkScreenTexture->SetRendererData(nullptr);
    }
}

void NiStaticGeometryGroup::RemovePartition(NiSkinPartition::Partition* pkPartition)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData))
    {
        DeleteObjectData(pkBuffData, false);
        pkPartition->m_pkRendererData = nullptr;
    }
}

void NiStaticGeometryGroup::RemoveObject(NiGeometryData* pkData)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData()))
    {
        DeleteObjectData(pkBuffData, false);
        pkData->SetRendererData(nullptr);
    }
}

NiVBChip* NiStaticGeometryGroup::AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream)
{
    const unsigned int uiStride = pkBuffData->GetVertexStride(uiStream);
    uint32_t uiFlags;
    const uint32_t uiKey = StaticGroupKey(pkBuffData, uiStride, uiFlags);
    NiCriticalSection& kLock = GetLock();
    kLock.Lock();
    NiVBSet* pkSet = GetSet(uiKey);
    if (!pkSet)
    {
        pkSet = NiVBSet::Create(NiVBSet::DEFAULT_BLOCK_SIZE, m_pkD3DDevice, uiKey, uiFlags);
        m_kSets[uiKey] = pkSet;
    }
    // With several streams each chip opens a new block and so starts at offset 0: the buffer data
    // has a single base vertex index for all its streams.
    NiVBChip* pkChip = pkSet->AllocateChip(pkBuffData->GetVertCount() * uiStride, pkBuffData->GetStreamCount() > 1);
    kLock.Unlock();
    // An offset of 3200 with a stride of 32 gives base vertex 100. The test also keeps a stride of
    // 0 out of the division.
    if (pkChip && uiStride)
        pkBuffData->SetBaseVertexIndex(pkChip->GetOffset() / uiStride);
    return pkChip;
}

void NiStaticGeometryGroup::ReleaseChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream)
{
    NiVBChip* pkChip = pkBuffData->GetVBChip(uiStream);
    NiCriticalSection& kLock = GetLock();
    kLock.Lock();
    if (pkChip && pkChip->GetVB() && pkChip->GetBlock())
    {
        NiVBBlock* pkBlock = pkChip->GetBlock();
        // The block's index is read only now, under the lock, because destroying another block can
        // move this one to a different place in its set.
        pkBlock->GetSet()->FreeChip(pkBlock->GetIndex(), pkChip->GetIndex());
    }
    kLock.Unlock();
    pkBuffData->SetVBChip(uiStream, nullptr);
}
