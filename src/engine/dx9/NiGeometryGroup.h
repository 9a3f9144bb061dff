#pragma once
// A policy for where the vertices of geometry live. Each geometry data, skin partition or
// screen texture prepared for drawing joins one group, which makes its buffer data and hands
// out the chips of its streams.
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"
#include "engine/main/NiSkinPartition.h"
#include "platform/d3d9/D3D9.h"

#include <atomic>

class NiGeometryBufferData;
class NiGeometryData;
class NiScreenTexture;
class NiSkinInstance;
class NiVBChip;

class NiGeometryGroup : public NiMemObject
{
public:
    NiGeometryGroup() = default;
    NiGeometryGroup(const NiGeometryGroup&) = delete;
    NiGeometryGroup& operator=(const NiGeometryGroup&) = delete;

    // Called when the group has become empty.
    virtual void ReleaseBuffers() = 0;
    virtual void AddScreenTexture(NiScreenTexture* pkScreenTexture) = 0;
    virtual void AddObject(NiGeometryData* pkData, NiSkinInstance* pkSkin, NiSkinPartition::Partition* pkPartition) = 0;
    virtual void RemoveScreenTexture(NiScreenTexture* pkScreenTexture) = 0;
    virtual void RemovePartition(NiSkinPartition::Partition* pkPartition) = 0;
    virtual void RemoveObject(NiGeometryData* pkData) = 0;
    virtual NiVBChip* AllocateChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) = 0;
    virtual void ReleaseChip(NiGeometryBufferData* pkBuffData, unsigned int uiStream) = 0;
    virtual bool IsDynamic() const = 0;
    virtual ~NiGeometryGroup();

    unsigned int GetObjectCount() const { return m_uiObjectCount.load(); }
    bool IsEmpty() const { return GetObjectCount() == 0; }
    // Takes one reference; the group releases it at destruction.
    void SetDevice(IDirect3DDevice9* pkDevice);
    IDirect3DDevice9* GetDevice() const { return m_pkD3DDevice; }

    // The one lock over every group's maps, lists and record pools: geometry is precached
    // from loading threads while the main thread draws and purges. Always taken after the
    // renderer lock, never around it.
    static NiCriticalSection& GetLock();

    // The data joins the group (one more object).
    void AddBufferData(NiGeometryBufferData* pkBuffData);
    // The data leaves: one object less, every stream's chip given back, its index buffer released.
    void RemoveBufferData(NiGeometryBufferData* pkBuffData);

protected:
    // New buffer data for a geometry (or one of its partitions) with its primitive type and
    // layout word; null when the object already has data. The caller adds it to the group.
    static NiGeometryBufferData* MakeObjectData(NiGeometryData* pkData, NiSkinPartition::Partition* pkPartition);
    // New buffer data for a screen texture (colours and one texture set); null when it has one.
    static NiGeometryBufferData* MakeScreenTextureData(NiScreenTexture* pkScreenTexture);
    // The object leaves the group and its data is deleted (bClearChips: the chip records stay
    // with the group).
    void DeleteObjectData(NiGeometryBufferData* pkBuffData, bool bClearChips);

    std::atomic<unsigned int> m_uiObjectCount{0};
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
};
