#pragma once
// The game-proxy functions through which the server packet handlers change the game state,
// the application mode and the interface: login, lobby and zone entry.
#include "client/tables/MapTargetInfo.h"

#include <cstdint>

class NiPoint3;

// The music a trigger asks for: a BGM id (-1 none) and its sound parameters.
struct STriggerBgm
{
    int32_t bgmId = -1;
    uint8_t loop = 0;
    uint8_t stream = 0;
    float volume = 1.0f;
    float fade = 0.0f;
    float delay = 0.0f;
};

// The four BGM ids of a map, one per time-of-day band.
struct SMapBgm
{
    int32_t bgmIds[4] = {-1, -1, -1, -1};
};

void GameProxyShowServerException(uint8_t mode, const char* text);
void GameProxyShowTypedException(int type);
void GameProxyClearCharacterList();
void GameProxyShowLoginResult(uint32_t code, uint32_t serverValue);
// count character records of 220 bytes each, in order.
void GameProxySetCharacterList(uint32_t count, const uint8_t* records);
void GameProxyApplyCharacterDeleted(uint8_t slot);
void GameProxyResetOnZoneEntry();
void GameProxySetPcStatus(const uint8_t* record);
// Shows the party-member status window when the party status is on and the party has a
// member, else closes it.
void GameProxyUpdatePartyWindow();
// The same, as the party and zone-entry handlers call it.
void GameProxyRefreshPartyWindow();

// ---- player status, levels and jobs
void GameProxySetStr(int32_t value, int32_t change);
void GameProxySetInt(int32_t value, int32_t change);
void GameProxySetDex(int32_t value, int32_t change);
void GameProxySetAgi(int32_t value, int32_t change);
void GameProxySetVit(int32_t value, int32_t change);
void GameProxySetSpi(int32_t value, int32_t change);
void GameProxySetIdea(int32_t value, int32_t change);
void GameProxySetCraft(int32_t value, int32_t change);
void GameProxySetSence(int32_t value, int32_t change);
void GameProxySetStreamGauge(int32_t value);
void GameProxySetStreamGaugeReady();
void GameProxySetStreamGaugeInUse(uint64_t objectId);
void GameProxyApplyLifeJobLevelUp(uint64_t objectId, int32_t level, int32_t value1, int32_t value2);
void GameProxyApplyCombatJobLevelUp(uint64_t objectId, int32_t level, int32_t value);
void GameProxyChangeJobLine(uint64_t objectId, uint8_t jobClass);
void GameProxyApplyCombatJobChosen(uint64_t objectId, uint8_t job);
void GameProxyApplyLifeJobChosen(uint64_t objectId, uint8_t job);
// Every frame: ends the job-change delay 2000 ms after a job-line change.
void GameProxyUpdateJobChangeDelay();
// The target shown in the target window (monsters, villagers, characters) or in the collect
// target window (collect objects).
void GameProxySetTarget(uint64_t objectId);
// No target: both halves of the id -1, both target windows closed.
void GameProxyClearTarget();
// Every frame: advances the running cool times in 64-bit arithmetic, tells the skill and
// inventory windows, and ends those run out.
void GameProxyUpdateCoolTimes();

// ---- hp and death
void GameProxyApplyPlayerDeath(uint64_t objectId);
void GameProxyAddHp(uint64_t objectId, int32_t change);
void GameProxyAddObjectHp(uint64_t objectId, int32_t change);
void GameProxyOnBasicStatus(uint64_t objectId, const uint8_t* record);
void GameProxyOnHpChanged(uint64_t objectId, int32_t change, int32_t flag);
void GameProxyOnMpChanged(uint64_t objectId, int32_t change, int32_t flag);
void GameProxyIgnore(int32_t width, int32_t height, int32_t flag);

// ---- teleport, music and areas
// The body of packet 1063: id64, destination x, y, z, direction x, y, z (32 bytes).
constexpr uint32_t TELEPORT_RECORD_SIZE = 32;
void GameProxyApplyTeleport(const uint8_t* record);
bool GameProxyIsBeyondLoadedArea(const NiPoint3& position);
void GameProxyPlayAreaBgm();
void GameProxyPlayMapBgm();
void GameProxyPlayTriggerBgm(const STriggerBgm& trigger);
void GameProxyStartMapBgm(const SMapBgm& map);
int32_t GameProxyGetAreaCellIndex(int32_t areaIndex, const NiPoint3& position);
void GameProxySetLocalArea(const SLocalAreaInfo& area);
const SLocalAreaInfo& GameProxyGetLocalArea();

// ---- targets and objects
// The object's action target (0 none): entity message 222 when the world holds the object.
void GameProxySetActionTarget(uint64_t objectId, uint64_t targetId);
// Plays a "/word" chat text as the speaker's emotion; false when the text is no emotion.
bool GameProxyPlayChatEmotion(uint64_t speakerId, const char* text);
