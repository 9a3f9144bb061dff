#pragma once
// The engine's base of geometry-group managers: the renderer's manager decides which group
// holds the vertices of each geometry. One manager exists at a time, reached through
// GetManager(); the base answers that no group exists and nothing can join one.
#include "engine/system/NiMemObject.h"

class NiGeometryData;
class NiGeometryGroup;
class NiScreenTexture;
class NiSkinInstance;

class NiGeometryGroupManager : public NiMemObject
{
public:
    // Kinds of group.
    enum RepackingBehavior
    {
        STATIC = 0,
        UNSHARED = 1,
        DYNAMIC = 2
    };

    NiGeometryGroupManager();
    virtual ~NiGeometryGroupManager();
    NiGeometryGroupManager(const NiGeometryGroupManager&) = delete;
    NiGeometryGroupManager& operator=(const NiGeometryGroupManager&) = delete;

    static NiGeometryGroupManager* GetManager() { return ms_pkManager; }

    virtual NiGeometryGroup* CreateGroup(RepackingBehavior eBehavior);
    virtual bool DestroyGroup(NiGeometryGroup* pkGroup);
    virtual bool IsGroupEmpty(NiGeometryGroup* pkGroup) const;
    virtual bool AddScreenTextureToGroup(NiGeometryGroup* pkGroup, NiScreenTexture* pkScreenTexture);
    virtual bool AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData, NiSkinInstance* pkSkin);
    virtual bool RemoveScreenTextureFromGroup(NiScreenTexture* pkScreenTexture);
    virtual bool RemoveObjectFromGroup(NiGeometryData* pkData, NiSkinInstance* pkSkin);

protected:
    static NiGeometryGroupManager* ms_pkManager;
};
