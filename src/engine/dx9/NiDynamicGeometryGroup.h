#pragma once
// Geometry that changes every frame, streamed through dynamic buffers with discard and
// no-overwrite locks: one buffer per layout for single-stream data, one per slot for the
// streams of multi-stream data. A chip is valid until the next allocation of its key or slot.
// One instance at most.
#include "engine/dx9/NiGeometryGroup.h"

#include <cstdint>
#include <map>
#include <vector>

class NiVBDynamicSet;

class NiDynamicGeometryGroup : public NiGeometryGroup
{
public:
    static NiDynamicGeometryGroup* GetInstance();
    ~NiDynamicGeometryGroup() override;

    // Also called before a device reset: the default-pool buffers go, the records stay.
    void ReleaseBuffers() override;
    void AddScreenTexture(NiScreenTexture* pkScreenTexture) override;
    void AddObject(NiGeometryData* pkData, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition) override;
    void RemoveScreenTexture(NiScreenTexture* pkScreenTexture) override;
    void RemovePartition(NiSkinPartition::Partition* pkPartition) override;
    void RemoveObject(NiGeometryData* pkData) override;
    NiVBChip* AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) override;
    void ReleaseChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) override;
    bool IsDynamic() const override { return true; }

    NiVBDynamicSet* GetSet(uint32_t uiKey) const;

protected:
    NiDynamicGeometryGroup() = default;

    std::map<uint32_t, NiVBDynamicSet*> m_kSets;
    std::map<uint32_t, NiVBChip*> m_kChips;
    std::vector<NiVBDynamicSet*> m_kMultiStreamSets;
    std::vector<NiVBChip*> m_kMultiStreamChips;
    unsigned int m_uiNextSlot = 0;
    static NiDynamicGeometryGroup* ms_pkInstance;
};
