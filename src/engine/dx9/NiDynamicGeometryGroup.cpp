/*
 * Hands out ranges of shared dynamic vertex buffers to geometry that is rewritten for each use.
 * Adding an object only attaches buffer data and marks it changed; memory is taken when
 * AllocateChip runs during packing. That call picks a set by layout or by slot, takes a range from
 * it and describes the range in a chip record. The group owns sets and records, and buffer data
 * merely points at the records. The lock from GetLock guards them while they are allocated,
 * released or dropped.
 */
#include "engine/dx9/NiDynamicGeometryGroup.h"

#include "engine/dx9/NiGeometryBufferData.h"
#include "engine/dx9/NiVBSet.h"
#include "engine/main/NiScreenTexture.h"

namespace
{
// A set's first buffer: room for a frame's larger streamed shapes (a batch of a crowd's decals is
// some 40 KB), which would otherwise make it grow in the frames they first appear.
constexpr unsigned int DYNAMIC_GROUP_SET_SIZE = 64 * 1024;
} // namespace

NiDynamicGeometryGroup* NiDynamicGeometryGroup::ms_pkInstance = nullptr;

NiDynamicGeometryGroup* NiDynamicGeometryGroup::GetInstance()
{
    NiCriticalSection& kLock = GetLock();
    // The lock covers both the test and the creation, so two threads asking first at the same time
    // get the same instance.
    kLock.Lock();
    if (!ms_pkInstance)
        ms_pkInstance = new NiDynamicGeometryGroup;
    NiDynamicGeometryGroup* pkInstance = ms_pkInstance;
    kLock.Unlock();
    return pkInstance;
}

NiDynamicGeometryGroup::~NiDynamicGeometryGroup()
{
    // Buffers go before the chip records, because ReleaseBuffers still writes to those records.
    ReleaseBuffers();
    for (auto& kEntry : m_kChips)
        delete kEntry.second;
    for (NiVBChip* pkChip : m_kMultiStreamChips)
        delete pkChip;
    // Lets a later GetInstance build a new group instead of returning the destroyed one.
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

NiVBDynamicSet* NiDynamicGeometryGroup::GetSet(uint32_t uiKey) const
{
    // A find, unlike the index operator, leaves no null entry behind for an unknown key.
    auto kIt = m_kSets.find(uiKey);
    return kIt == m_kSets.end() ? nullptr : kIt->second;
}

void NiDynamicGeometryGroup::ReleaseBuffers()
{
    NiCriticalSection& kLock = GetLock();
    kLock.Lock();
    for (auto& kEntry : m_kSets)
        delete kEntry.second;
    m_kSets.clear();
    // The records are emptied but not deleted, since buffer data may still point at them. A null
    // buffer also makes ReuseOrAllocate ask for a new chip.
    for (auto& kEntry : m_kChips)
        kEntry.second->m_pkVB = nullptr;
    // Slots are set to null and the vectors keep their size, so AllocateChip can make each set
    // anew in its old slot.
    for (size_t i = 0; i < m_kMultiStreamSets.size(); i++)
    {
        delete m_kMultiStreamSets[i];
        m_kMultiStreamSets[i] = nullptr;
        if (m_kMultiStreamChips[i])
            m_kMultiStreamChips[i]->m_pkVB = nullptr;
    }
    kLock.Unlock();
}

void NiDynamicGeometryGroup::AddScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (NiGeometryBufferData* pkBuffData = MakeScreenTextureData(pkScreenTexture))
    {
        AddBufferData(pkBuffData);
        // All sixteen low bits are marked, so that the first pack writes every attribute.
        pkScreenTexture->MarkAsChanged(0xFFFF);
    }
}

void NiDynamicGeometryGroup::AddObject(NiGeometryData* pkData, NiSkinInstance*, NiSkinPartition::Partition* pkPartition)
{
    // Volatile consistency makes the vertex-buffer manager take a new range at each pack, as a
    // record here may pass to other data in between.
    pkData->SetConsistency(NiGeometryData::VOLATILE);
    if (NiGeometryBufferData* pkBuffData = MakeObjectData(pkData, pkPartition))
        AddBufferData(pkBuffData);
    pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
}

void NiDynamicGeometryGroup::RemoveScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkScreenTexture->GetRendererData()))
    {
        DeleteObjectData(pkBuffData, true);
        // With the pointer cleared, a second removal finds nothing and does nothing.
        pkScreenTexture->SetRendererData(nullptr);
    }
}

void NiDynamicGeometryGroup::RemovePartition(NiSkinPartition::Partition* pkPartition)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkPartition->m_pkRendererData))
    {
        DeleteObjectData(pkBuffData, true);
        pkPartition->m_pkRendererData = nullptr;
    }
}

void NiDynamicGeometryGroup::RemoveObject(NiGeometryData* pkData)
{
    if (auto* pkBuffData = static_cast<NiGeometryBufferData*>(pkData->GetRendererData()))
    {
        DeleteObjectData(pkBuffData, true);
        pkData->SetRendererData(nullptr);
    }
}

NiVBChip* NiDynamicGeometryGroup::AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream)
{
    const unsigned int uiStride = pkBuffData->GetVertexStride(uiStream);
    // Both factors must be recorded before the call: 100 vertices with a stride of 32 ask for 3200
    // bytes.
    const unsigned int uiBytes = pkBuffData->GetVertCount() * uiStride;
    unsigned int uiOffset = 0;
    uint32_t uiLockFlags = 0;
    NiCriticalSection& kLock = GetLock();
    kLock.Lock();
    NiVBChip* pkChip = nullptr;
    if (pkBuffData->GetStreamCount() > 1)
    {
        // Both vectors grow together, so one slot number serves set and record alike. They never
        // shrink.
        if (m_kMultiStreamSets.size() < pkBuffData->GetStreamCount())
        {
            m_kMultiStreamSets.resize(pkBuffData->GetStreamCount(), nullptr);
            m_kMultiStreamChips.resize(pkBuffData->GetStreamCount(), nullptr);
        }
        // Slots are handed out in turn, with three of them 0, 1, 2, then 0 again. As there are at
        // least as many slots as streams, the consecutive allocations for one data get different
        // buffers.
        if (m_uiNextSlot >= m_kMultiStreamSets.size())
            m_uiNextSlot = 0;
        NiVBDynamicSet*& pkSet = m_kMultiStreamSets[m_uiNextSlot];
        if (!pkSet)
            pkSet = NiVBDynamicSet::Create(DYNAMIC_GROUP_SET_SIZE, m_pkD3DDevice, 0);
        IDirect3DVertexBuffer9* pkVB =
            pkSet->Allocate(uiBytes, uiOffset, uiLockFlags, true, pkBuffData->GetSoftwareVP());
        NiVBChip*& pkSlotChip = m_kMultiStreamChips[m_uiNextSlot];
        if (!pkSlotChip)
            pkSlotChip = new NiVBChip;
        pkChip = pkSlotChip;
        pkChip->m_pkDynamicSet = pkSet;
        // One base index applies to all streams, so it cannot express a separate start for each;
        // the start stays in the chip's offset.
        pkBuffData->SetBaseVertexIndex(0);
        m_uiNextSlot++;
        pkChip->m_pkVB = pkVB;
    }
    else
    {
        // Data without an FVF code is grouped by stride: 32 gives the key 0x80000020. The top bit
        // keeps such keys apart from the FVF codes the vertex-buffer manager builds, which use low
        // bits only.
        const uint32_t uiKey = pkBuffData->GetVertexFormat() ? pkBuffData->GetVertexFormat() : (uiStride | 0x80000000u);
        NiVBDynamicSet* pkSet = GetSet(uiKey);
        if (!pkSet)
        {
            pkSet = NiVBDynamicSet::Create(DYNAMIC_GROUP_SET_SIZE, m_pkD3DDevice, pkBuffData->GetVertexFormat());
            m_kSets[uiKey] = pkSet;
        }
        IDirect3DVertexBuffer9* pkVB =
            pkSet->Allocate(uiBytes, uiOffset, uiLockFlags, false, pkBuffData->GetSoftwareVP());
        NiVBChip*& pkKeyChip = m_kChips[uiKey];
        if (!pkKeyChip)
            pkKeyChip = new NiVBChip;
        pkChip = pkKeyChip;
        pkChip->m_pkDynamicSet = pkSet;
        pkChip->m_pkVB = pkVB;
        // The range's start is turned from bytes into vertices: offset 640 with stride 32 gives
        // base index 20. A stride of 0 would divide by zero, so it gives 0.
        pkBuffData->SetBaseVertexIndex(uiStride ? uiOffset / uiStride : 0);
    }
    pkChip->m_uiOffset = uiOffset;
    pkChip->m_uiSize = uiBytes;
    pkChip->m_uiLockFlags = uiLockFlags;
    kLock.Unlock();
    // A buffer that could not be made gives no chip.
    return pkChip->m_pkVB ? pkChip : nullptr;
}

void NiDynamicGeometryGroup::ReleaseChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream)
{
    NiCriticalSection& kLock = GetLock();
    kLock.Lock();
    NiVBChip* pkChip = pkBuffData->GetVBChip(uiStream);
    // Only the buffer pointer is dropped; the record stays in the group for the next allocation of
    // its key or slot.
    if (pkChip)
        pkChip->m_pkVB = nullptr;
    pkBuffData->SetVBChip(uiStream, nullptr);
    kLock.Unlock();
}
