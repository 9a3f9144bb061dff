#pragma once
// Characters that stand where a test puts them, without a model: the world's look-ups read the
// live objects, so a test places the player and the characters in sight through these.
#include "client/game/GameInfo.h"
#include "client/objects/Npc.h"
#include "client/objects/Player.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

template <typename Base>
class TPlacedCharacter : public Base
{
public:
    explicit TPlacedCharacter(const NiPoint3& at) : m_at(at) {}
    const NiPoint3& GetPosition() override { return m_at; }
    void SetPosition(const NiPoint3& position) override { m_at = position; }
    bool Update(float, float) override { return false; }

private:
    NiPoint3 m_at;
};
using CPlacedNpc = TPlacedCharacter<CNpc>;
using CPlacedPlayer = TPlacedCharacter<CPlayer>;

// The world's player at the point: the placed player made on first use (under the id, by default
// the game state's player id), moved there afterwards.
inline CPlacedPlayer* PlaceTestPlayer(const NiPoint3& at, uint64_t playerId = 0)
{
    CGameWorld* world = CGameWorld::Get();
    auto* player = dynamic_cast<CPlacedPlayer*>(world->GetPlayer());
    if (!player)
    {
        player = new CPlacedPlayer(at);
        if (playerId == 0)
            playerId = CGameInfo::Exists() ? CGameInfo::Get()->GetPlayerId() : 1;
        world->SetPlayer(player, playerId);
    }
    player->SetPosition(at);
    return player;
}

// The character of the id at the point: a placed NPC entered into the world's object list on
// first use, moved there afterwards.
inline CGameBaseObject* PlaceTestCharacter(uint64_t objectId, const NiPoint3& at)
{
    CGameWorld* world = CGameWorld::Get();
    CGameBaseObject* object = world->FindGameObjectById(objectId);
    if (!object)
    {
        object = new CPlacedNpc(at);
        world->AddGameObject(object, objectId);
    }
    object->SetPosition(at);
    return object;
}
