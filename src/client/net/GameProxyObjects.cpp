// The game proxy of targets and objects.
#include "client/net/GameProxy.h"

#include "client/world/GameWorld.h"

void GameProxySetActionTarget(uint64_t objectId, uint64_t targetId)
{
    if (CGameWorld::Exists())
        CGameWorld::Get()->SetObjectActionTarget(objectId, targetId);
}
