// Packets whose whole effect is one player-state proxy call: the stream gauge becoming usable
// and used, the teleport, the chosen jobs and the job-line change; and the combat stance.
#include "client/net/SeparateHandler.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/world/GameWorld.h"
#include "client/net/PacketBytes.h"
#include "client/net/ServerInputReport.h"
#include "client/util/Assert.h"

#include <cmath>

void CSeparateHandler::sc_stream_gauge_usable(const uint8_t*, uint32_t)
{
    GameProxySetStreamGaugeReady();
}

void CSeparateHandler::sc_stream_gauge_using(const uint8_t* packet, uint32_t)
{
    GameProxySetStreamGaugeInUse(ReadId64(packet + 2));
}

void CSeparateHandler::sc_warp(const uint8_t* packet, uint32_t)
{
    const float x = ReadLEF32(packet + 22);
    const float y = ReadLEF32(packet + 26);
    const float z = ReadLEF32(packet + 30);
    if (!AlmostSame(1.0f, std::sqrt(x * x + y * y + z * z)))
        SERVER_INPUT_REPORT("AlmostSame(1.0f, dir.Length()): dir(%.3f %.3f %.3f)", x, y, z);
    DebugTrace("PACKET_SC_WARP");
    // The teleport record is the packet's body: id64, position, direction.
    GameProxyApplyTeleport(packet + 2);
}

void CSeparateHandler::sc_combat_job_chosen(const uint8_t* packet, uint32_t)
{
    GameProxyApplyCombatJobChosen(ReadId64(packet + 2), packet[10]);
}

void CSeparateHandler::sc_life_job_chosen(const uint8_t* packet, uint32_t)
{
    GameProxyApplyLifeJobChosen(ReadId64(packet + 2), packet[10]);
}

void CSeparateHandler::sc_changed_job_line(const uint8_t* packet, uint32_t)
{
    GameProxyChangeJobLine(ReadId64(packet + 2), packet[10]);
}

namespace
{

// Another character's stance changes only its object: the game state's in-combat flag is the
// player's own.
void SetCombatStance(uint64_t id, bool on)
{
    if (CGameWorld::Exists())
        CGameWorld::Get()->SetCombatStance(id, on);
    if (CGameInfo::Exists() && CGameInfo::Get()->GetPlayerId() == id)
        CGameInfo::Get()->SetInCombat(on ? 1 : 0);
}

} // namespace

void CSeparateHandler::sc_start_combating(const uint8_t* packet, uint32_t)
{
    SetCombatStance(ReadId64(packet + 2), true);
    DebugTrace("PACKET_SC_START_COMBATING");
}

void CSeparateHandler::sc_stop_combating(const uint8_t* packet, uint32_t)
{
    SetCombatStance(ReadId64(packet + 2), false);
}
