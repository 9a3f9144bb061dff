#pragma once
// Geometry packed with others of its layout into shared managed vertex buffers of at least
// 64 KB (one set of blocks per layout key).
#include "engine/dx9/NiGeometryGroup.h"

#include <cstdint>
#include <map>

class NiVBSet;

class NiStaticGeometryGroup : public NiGeometryGroup
{
public:
    NiStaticGeometryGroup() = default;
    ~NiStaticGeometryGroup() override;

    void ReleaseBuffers() override;
    void AddScreenTexture(NiScreenTexture* pkScreenTexture) override;
    void AddObject(NiGeometryData* pkData, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition) override;
    void RemoveScreenTexture(NiScreenTexture* pkScreenTexture) override;
    void RemovePartition(NiSkinPartition::Partition* pkPartition) override;
    void RemoveObject(NiGeometryData* pkData) override;
    NiVBChip* AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) override;
    void ReleaseChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) override;
    bool IsDynamic() const override { return false; }

    // The set of a layout key, or null.
    NiVBSet* GetSet(uint32_t uiKey) const;
    unsigned int GetSetCount() const { return static_cast<unsigned int>(m_kSets.size()); }

protected:
    std::map<uint32_t, NiVBSet*> m_kSets;
};
