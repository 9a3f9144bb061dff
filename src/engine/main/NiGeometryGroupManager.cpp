/*
 * Registers the manager built last as the one the static pointer reaches, and gives each group
 * operation a base answer that ignores its arguments and changes no state.
 */
#include "engine/main/NiGeometryGroupManager.h"

NiGeometryGroupManager* NiGeometryGroupManager::ms_pkManager = nullptr;

NiGeometryGroupManager::NiGeometryGroupManager()
{
    ms_pkManager = this;
}

NiGeometryGroupManager::~NiGeometryGroupManager()
{
    // A manager built later overwrites the pointer, so destroying an older one must leave it
    // alone; only the registered manager clears it.
    if (ms_pkManager == this)
        ms_pkManager = nullptr;
}

NiGeometryGroup* NiGeometryGroupManager::CreateGroup(RepackingBehavior)
{
    return nullptr;
}

bool NiGeometryGroupManager::DestroyGroup(NiGeometryGroup*)
{
    return false;
}

bool NiGeometryGroupManager::IsGroupEmpty(NiGeometryGroup*) const
{
    return true;
}

bool NiGeometryGroupManager::AddScreenTextureToGroup(NiGeometryGroup*, NiScreenTexture*)
{
    return false;
}

bool NiGeometryGroupManager::AddObjectToGroup(NiGeometryGroup*, NiGeometryData*, NiSkinInstance*)
{
    return false;
}

bool NiGeometryGroupManager::RemoveScreenTextureFromGroup(NiScreenTexture*)
{
    return false;
}

bool NiGeometryGroupManager::RemoveObjectFromGroup(NiGeometryData*, NiSkinInstance*)
{
    return false;
}
