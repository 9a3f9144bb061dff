/*
 * Declares a manager whose state is a list of group pointers, a device, a vertex buffer manager
 * and a default for hardware skinning. Objects are added to a group the caller names, but removed
 * without naming one, since their renderer data leads back to it.
 */
#pragma once
// The renderer's geometry-group manager: makes the groups and moves geometry, skin partitions
// and screen textures in and out of them, under the groups' lock.
#include "engine/main/NiGeometryGroupManager.h"
#include "platform/d3d9/D3D9.h"

#include <vector>

class NiDX9VertexBufferManager;

class NiD3DGeometryGroupManager : public NiGeometryGroupManager
{
public:
    // The constructor is protected, so outside code obtains a manager here, with its device
    // already referenced.
    static NiD3DGeometryGroupManager* Create(IDirect3DDevice9* pkDevice, NiDX9VertexBufferManager* pkVBManager);
    ~NiD3DGeometryGroupManager() override;

    NiGeometryGroup* CreateGroup(RepackingBehavior eBehavior) override;
    bool DestroyGroup(NiGeometryGroup* pkGroup) override;
    bool IsGroupEmpty(NiGeometryGroup* pkGroup) const override;
    bool AddScreenTextureToGroup(NiGeometryGroup* pkGroup, NiScreenTexture* pkScreenTexture) override;
    // Uses the default set by SetHardwareSkinning; the four-argument overload ignores that
    // default.
    bool AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData, NiSkinInstance* pkSkin) override;
    // With the renderer's own hardware-skinning decision for the object.
    bool AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                          bool bHardwareSkinning);
    bool RemoveScreenTextureFromGroup(NiScreenTexture* pkScreenTexture) override;
    bool RemoveObjectFromGroup(NiGeometryData* pkData, NiSkinInstance* pkSkin) override;

    // Affects later additions only; objects already in a group stay as they were added.
    void SetHardwareSkinning(bool bHardware) { m_bHardwareSkinning = bHardware; }
    bool GetHardwareSkinning() const { return m_bHardwareSkinning; }
    unsigned int GetGroupCount() const { return static_cast<unsigned int>(m_kGroups.size()); }
    NiDX9VertexBufferManager* GetVBManager() const { return m_pkVBManager; }

protected:
    NiD3DGeometryGroupManager() = default;

    // Holds each group once; the destructor deletes whatever is still listed.
    std::vector<NiGeometryGroup*> m_kGroups;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    // Not referenced or released by this class.
    NiDX9VertexBufferManager* m_pkVBManager = nullptr;
    bool m_bHardwareSkinning = false;
};
