/*
 * Empties the client's shared caches in a fixed order, textures first and script garbage last.
 * Each singleton is asked whether it exists before it is used, so absent ones are passed over. The
 * script collection comes last so that it sees what the earlier steps let go.
 */
#include "client/world/MapCaches.h"

#include "client/objects/EffectObject.h"
#include "client/render/ModelResMgr.h"
#include "client/render/TexturePalette.h"
#include "client/terrain/TerrainSectorBank.h"
#include "client/ui/core/LuaScriptHost.h"

void ClearMapCaches(bool actorManagersAfterModels)
{
    if (CTexturePalette::Exists())
        CTexturePalette::Get()->ClearTextures();
    if (CActorManagerPalette::Exists())
        CActorManagerPalette::Get()->Cleanup();
    if (CModelResMgr::Exists())
        CModelResMgr::Get()->Cleanup();
    if (actorManagersAfterModels && CActorManagerPalette::Exists())
        CActorManagerPalette::Get()->Cleanup();
    if (CPartsModelResMgr::Exists())
        CPartsModelResMgr::Get()->Cleanup();
    CEffectObject::ClearModelCache();
    if (CTerrainSectorBank::Exists())
        CTerrainSectorBank::Get()->Cleanup();
    if (LuaScriptHost::Exists())
        LuaScriptHost::CollectGarbage();
}
