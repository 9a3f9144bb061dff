#pragma once
// The game state and the world as the packet handlers and the game proxy reach them: either
// may be absent (before start-up, after shut-down, in the login scene), so callers check.
#include "client/game/GameInfo.h"
#include "client/world/GameWorld.h"

inline CGameInfo* ProxyGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

inline CGameWorld* ProxyGameWorld()
{
    return CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
}
