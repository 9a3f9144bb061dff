#pragma once
// Geometry whose every stream has a managed vertex buffer of its own (the renderer's default
// group). One instance at most.
#include "engine/dx9/NiGeometryGroup.h"

class NiUnsharedGeometryGroup : public NiGeometryGroup
{
public:
    // Made on the first call.
    static NiUnsharedGeometryGroup* GetInstance();
    ~NiUnsharedGeometryGroup() override;

    void ReleaseBuffers() override {}
    void AddScreenTexture(NiScreenTexture* pkScreenTexture) override;
    void AddObject(NiGeometryData* pkData, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition) override;
    void RemoveScreenTexture(NiScreenTexture* pkScreenTexture) override;
    void RemovePartition(NiSkinPartition::Partition* pkPartition) override;
    void RemoveObject(NiGeometryData* pkData) override;
    NiVBChip* AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) override;
    void ReleaseChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) override;
    bool IsDynamic() const override { return false; }

protected:
    NiUnsharedGeometryGroup() = default;
    static NiUnsharedGeometryGroup* ms_pkInstance;
};
