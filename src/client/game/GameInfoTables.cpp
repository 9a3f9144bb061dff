// Table access through the game state: the operations that do more than forward.
#include "client/game/GameInfo.h"
#include "client/net/ServerInputReport.h"
#include "client/util/Assert.h"

#include "client/app/GameApp.h"
#include "client/sound/BgmPlayer.h"
#include "client/world/GameCamera.h"

// Turns game-side arguments into the keys the sound, music, camera, level and quest tables use,
// and passes the lookups on. Sound lookups pack floor and flag into one index or take the player's
// tribe and gender from the stored shape. Quest lookups check the server's quest and subject
// against the table before indexing it. A failed lookup is reported to the caller as null, false
// or -1, or leaves the running music or camera as it was.
const char* CGameInfo::GetNpcGreetingSound(int32_t npcKind, int32_t typeId, int32_t index, SoundParam& param) const
{
    // Villagers (1) and merchants (4) greet; the sound table keeps them as kinds 0 and 1.
    if (npcKind == 1)
        return m_soundInfo.GetNpcGreetingSound(0, typeId, index, param);
    if (npcKind == 4)
        return m_soundInfo.GetNpcGreetingSound(1, typeId, index, param);
    return nullptr;
}

const char* CGameInfo::GetPcMessageSound(int32_t soundId, SoundParam& param) const
{
    return m_soundInfo.GetPcMessageSound(m_playerShape.GetTribeGenderType(), soundId, param);
}

// A floor type owns three consecutive indices: +0 with the flag set, +1 with it clear, +2 for the
// Third variants below. Floor 2 without the flag gives 7.
const char* CGameInfo::GetMoveSound(int32_t moveType, int32_t floorType, uint8_t flag, SoundParam& param) const
{
    return m_soundInfo.GetMoveSound(moveType, floorType * 3 + (flag ? 0 : 1), param);
}

// The index must be built exactly as in GetMoveSound, or the answer would concern a different
// sound.
bool CGameInfo::HasMoveSound(int32_t moveType, int32_t floorType, uint8_t flag) const
{
    return m_soundInfo.HasMoveSound(moveType, floorType * 3 + (flag ? 0 : 1));
}

bool CGameInfo::HasJumpSound(int32_t moveType, uint8_t flag) const
{
    return m_soundInfo.HasJumpSound(moveType, flag != 0);
}

const char* CGameInfo::GetVehicleMoveSound(int32_t moveType, int32_t floorType, uint8_t flag, SoundParam& param) const
{
    return m_soundInfo.GetVehicleMoveSound(moveType, floorType * 3 + (flag ? 0 : 1), param);
}

// Uses the third index of the floor, which the flag can't reach: floor 2 gives 8.
const char* CGameInfo::GetMoveSoundThird(int32_t moveType, int32_t floorType, SoundParam& param) const
{
    return m_soundInfo.GetMoveSound(moveType, floorType * 3 + 2, param);
}

const char* CGameInfo::GetVehicleMoveSoundThird(int32_t moveType, int32_t floorType, SoundParam& param) const
{
    return m_soundInfo.GetVehicleMoveSound(moveType, floorType * 3 + 2, param);
}

// A nonzero flag selects the water sound, zero the ground sound.
const char* CGameInfo::GetJumpSound(int32_t moveType, uint8_t flag, SoundParam& param) const
{
    return flag ? m_soundInfo.GetJumpWaterSound(moveType, param) : m_soundInfo.GetJumpGroundSound(moveType, param);
}

const char* CGameInfo::GetVehicleJumpSound(int32_t moveType, uint8_t flag, SoundParam& param) const
{
    return flag ? m_soundInfo.GetVehicleJumpGroundSound(moveType, param)
                : m_soundInfo.GetVehicleJumpWaterSound(moveType, param);
}

void CGameInfo::PlayBgm(int32_t musicIndex)
{
    // No music for the index (-1 included): the current one goes on.
    SoundParam param;
    // The leading :: is needed: inside this method a plain PlayBgm would find the member and not
    // the player's function.
    if (const char* name = GetBgmName(musicIndex, param))
        ::PlayBgm(name, param);
}

// ---- lookups the groups make in tables of their own

int32_t CGameInfo::LookUpLevelExp(int32_t level, int32_t kind) const
{
    // Kind 1 is asked for with life levels and kind 2 with combat levels.
    return GetLevelExp(level, kind);
}

void CGameInfo::UpdateCombatJobClass()
{
    // The pointer is a cached lookup for m_combatJob, so this has to run after that job changes;
    // until then it still describes the previous one.
    m_pCombatJobClass = GetJobClassInfo(1, m_combatJob);
}

// Does nothing if the number has no file, or if the application or its camera doesn't exist yet.
void CGameInfo::PlayMacroCamera(int32_t macroNumber)
{
    const char* fileName = m_mecroCameraInfo.GetFileName(macroNumber);
    if (!fileName)
        return;
    CGameApp* app = CGameApp::Get();
    if (CGameCamera* camera = app ? app->GetCamera() : nullptr)
        camera->LoadAnimationFile(fileName);
}

int32_t CGameInfo::GetQuestTargetId(const SQuestState& quest, const std::string& name) const
{
    // The quest and its subject come from the server: one the quest table lacks is reported once
    // and has no target, instead of a dialog.
    const SQuestInfo* info = m_questInfo.FindQuestInfo(quest.questId);
    // The subject is tested for being negative before the cast, which would otherwise make it a
    // huge number. With three subjects, 0 to 2 pass and 3 is refused.
    if (!info || quest.subject < 0 || size_t(quest.subject) >= info->subject.size())
    {
        SERVER_INPUT_REPORT("CGameInfo: quest %d subject %d is not in the quest table", quest.questId, quest.subject);
        return -1;
    }
    return m_questInfo.GetSubjectMapTargetId(quest.questId, quest.subject, name.c_str());
}

bool CGameInfo::IsKnownMapTarget(int32_t mapTargetId) const
{
    return m_mapTargetInfo.GetMapTargetInfo(mapTargetId) != nullptr;
}

// Makes the same range check as GetQuestTargetId but returns null without a report. The text
// belongs to the quest table, so the caller must not free it or keep it longer than the table's
// entry.
const char* CGameInfo::GetSubjectProcessText(int32_t questId, int32_t subject) const
{
    const SQuestInfo* info = m_questInfo.FindQuestInfo(questId);
    if (!info || subject < 0 || size_t(subject) >= info->subject.size())
        return nullptr;
    return info->subject[size_t(subject)].draft.c_str();
}
