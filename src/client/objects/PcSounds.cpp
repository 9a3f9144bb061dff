// A player character's voices, footsteps, jump and landing sounds, water ripples, landing dust,
// facial expressions, its event effect and its floating hit numbers.
#include "client/objects/Pc.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "client/sound/SoundHelper.h"
#include "client/tables/ModelsInfo.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
constexpr int32_t PC_SOUND_KEY_OBJECT = 3;
constexpr int32_t PC_SOUND_KEY_ATTACK_VOICE = 5;
constexpr int32_t PC_SOUND_KEY_SKILL_VOICE = 8;
constexpr int32_t PC_EFFECT_SWIM_RIPPLE = 2003;
constexpr int32_t PC_EFFECT_WADE_RIPPLE = 2004;
constexpr int32_t PC_EFFECT_SWIM_WAKE = 2005;
constexpr int32_t PC_EFFECT_SPLASH = 2026;
constexpr float PC_WADE_PERIOD = 1.0f;
constexpr float PC_SWIM_PERIOD = 0.15f;
constexpr float PC_WADE_DEPTH_LIMIT = 15.0f;
constexpr int32_t PC_EVENT_EFFECT_ID = 2;

// Null until the game info singleton exists. The callers here test for that and then skip the
// sound or use a default.
CGameInfo* PcGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}
} // namespace

// Relies on the swim ids being contiguous, 14 to 19; a new swim state outside that range would not
// count. CST_RIDE_SWIM is 29, so a rider in water gives false.
bool CPc::IsInWaterState() const
{
    const int32_t s = m_fsm.GetCurrentStateId();
    return s >= CST_SWIM_FLOAT && s <= CST_SWIM_JUMP;
}

void CPc::QueryWaterDepth()
{
    // Cleared first, so that no depth from an earlier query remains when there is no world.
    m_waterDepth = 0.0f;
    m_bWaterFound = CGameWorld::Exists() && CGameWorld::Get()->GetWaterDepth(GetPosition(), m_waterDepth);
}

// Loads the sounds ahead of their use and returns the length in seconds of the longest footstep
// sound, or 0 when there is no table or none could be loaded. Jump and action sounds are loaded
// too but do not count towards the result.
float CPc::LoadStepSounds()
{
    CGameInfo* info = PcGameInfo();
    if (!info)
        return 0.0f;
    float longest = 0.0f;
    for (const bool running : {false, true})
        for (const uint8_t foot : {uint8_t(0), uint8_t(1)})
        {
            SoundParam param;
            const char* name =
                info->GetMoveSound(info->GetPcMoveType(m_tribeGenderType, running), GetModelType(), foot, param);
            // A null or empty name is skipped. The length is divided by 1000, so a sound of 350
            // adds 0.35 to the comparison.
            if (CachedSoundNode* cached = name && name[0] ? soundhelper::LoadSound("effect", name, param) : nullptr)
                longest = std::max(longest, static_cast<float>(cached->GetLength()) / 1000.0f);
        }
    // The jump's sounds (PlayBodyJumpSound, on land and in water) the table has: a walker stepping
    // off a ledge lands with them.
    for (const bool running : {false, true})
        for (const uint8_t inWater : {uint8_t(0), uint8_t(1)})
        {
            const int32_t moveType = info->GetPcMoveType(m_tribeGenderType, running);
            if (!info->HasJumpSound(moveType, inWater))
                continue;
            SoundParam param;
            const char* name = info->GetJumpSound(moveType, inWater, param);
            if (name && name[0])
                soundhelper::LoadSound("effect", name, param);
        }
    // The idle clips' sounds (UpdateIdleClip): a character that stands long plays them; and the
    // jump's action sound.
    for (const int32_t kind : {6, 7, 8})
    {
        SoundParam param;
        if (const char* name = info->GetPcActionSound(m_tribeGenderType, kind, param); name && name[0])
            soundhelper::LoadSound("effect", name, param);
    }
    return longest;
}

void CPc::PlayVoice(int32_t kind)
{
    if (CGameInfo* info = PcGameInfo())
    {
        SoundParam param;
        PlaySound(info->GetPcCombatVoice(m_tribeGenderType, kind, param), param, nullptr);
    }
}

void CPc::PlayActionSound(int32_t kind)
{
    if (CGameInfo* info = PcGameInfo())
    {
        SoundParam param;
        PlaySound(info->GetPcActionSound(m_tribeGenderType, kind, param), param, nullptr);
    }
}

void CPc::PlayObjectSound(int32_t id)
{
    if (CGameInfo* info = PcGameInfo())
    {
        SoundParam param;
        PlayManagedSound(info->GetPcEmoticonSound(m_tribeGenderType, id, param), param, PC_SOUND_KEY_OBJECT, 1);
    }
}

void CPc::PlayGuardSound()
{
    SetItemSound(m_appearance.weaponGuardEquip);
}

void CPc::PlayDamageVoice()
{
    PlayVoice(3);
}

// The base class plays its own skill sound first; the character's spoken line comes on top of it
// under a separate key.
void CPc::PlaySkillSound(int32_t skillId)
{
    CCharacter::PlaySkillSound(skillId);
    if (CGameInfo* info = PcGameInfo())
    {
        SoundParam param;
        PlayManagedSound(info->GetPcSaySkillSound(m_tribeGenderType, skillId, 1, param), param,
                         PC_SOUND_KEY_SKILL_VOICE, 2);
    }
}

void CPc::PlayAttackVoice()
{
    if (CGameInfo* info = PcGameInfo())
    {
        SoundParam param;
        PlayManagedSound(info->GetPcCombatVoice(m_tribeGenderType, 2, param), param, PC_SOUND_KEY_ATTACK_VOICE, 2);
    }
}

// Picks the move type by gait, from the current state and not a pending one. The five states
// listed count as running and the rest, such as a jump or walking back, do not. Without the table
// the result is 0.
int32_t CPc::GetFootstepSoundKind()
{
    const int32_t s = m_fsm.GetCurrentStateId();
    const bool running = s == CST_RUN || s == CST_LANDING || s == CST_LANDING_RUN || s == CST_VEHICLE_RUN ||
                         s == CST_VEHICLE_LANDING_RUN;
    CGameInfo* info = PcGameInfo();
    return info ? info->GetPcMoveType(m_tribeGenderType, running) : 0;
}

void CPc::PlayFootstepSound(bool leftFoot)
{
    PlayMoveSound(GetFootstepSoundKind(), leftFoot);
}

// A vehicle's jump sound replaces both sounds made on foot, which are the table's jump sound for
// the move type and action sound 6.
void CPc::PlayBodyJumpSound()
{
    CGameInfo* info = PcGameInfo();
    if (!info)
        return;
    const uint8_t inWater = IsInWaterState() ? 1 : 0;
    SoundParam param;
    if (HasVehicle())
    {
        PlaySound(info->GetVehicleJumpSound(m_vehicleId, inWater, param), param, nullptr);
        return;
    }
    PlaySound(info->GetJumpSound(GetFootstepSoundKind(), inWater, param), param, nullptr);
    PlayActionSound(6);
}

void CPc::SetItemSound(int32_t itemTypeId)
{
    // The item's record carries no defence sound yet: a known item plays nothing.
    if (CGameInfo* info = PcGameInfo())
        (void)info->GetItemInfo(itemTypeId);
}

void CPc::UpdateWadeEffect(float dt)
{
    // This timer is shared with UpdateSwimEffect, so time gathered while wading carries over. With
    // 0.5 gathered here, the first swim update already exceeds 0.15 and plays a ripple.
    m_waterEffectTimer += dt;
    if (m_waterEffectTimer <= PC_WADE_PERIOD)
        return;
    // Restarted before the query, so dry ground also waits a full period before the depth is asked
    // for again.
    m_waterEffectTimer = 0.0f;
    QueryWaterDepth();
    // The limit is exclusive: a depth of 14.9 ripples and 15 does not. The negated comparison also
    // rejects a NaN depth.
    if (!m_bWaterFound || !(m_waterDepth < PC_WADE_DEPTH_LIMIT))
        return;
    // The depth is used as the height of the surface above the character's position, so a depth of
    // 10 puts the ripple 10.5 up, just above the water.
    PlayRipple(PC_EFFECT_WADE_RIPPLE, m_waterDepth + 0.5f);
}

void CPc::UpdateSwimEffect(float dt)
{
    m_waterEffectTimer += dt;
    if (m_waterEffectTimer <= PC_SWIM_PERIOD)
        return;
    m_waterEffectTimer = 0.0f;
    QueryWaterDepth();
    if (!m_bWaterFound)
        return;
    PlayRipple(PC_EFFECT_SWIM_RIPPLE, m_waterDepth + 0.5f);
    const int32_t s = m_fsm.GetCurrentStateId();
    // Ids 15 to 18 are the four directional swims; floating (14) and the swim jump (19) leave no
    // wake. The wake's height is fixed and does not follow the depth.
    if (s >= CST_SWIM_LEFT && s <= CST_SWIM_BACK)
        PlayRipple(PC_EFFECT_SWIM_WAKE, 11.0f);
}

// Packs the effect, the move direction and a raised position into one message to the character
// itself. The record is a local array, so the handler has to read it before OnMessage returns.
void CPc::PlayRipple(int32_t effectId, float raise)
{
    const NiPoint3 direction = GetMoveDirection();
    const NiPoint3 position = GetPosition() + NiPoint3(0, 0, raise);
    // Layout in 32-bit slots: 0 holds the effect id, 2 to 4 the direction and 5 to 7 the position.
    // The floats are copied bit by bit with memcpy, because assigning them to the integer slots
    // would convert and truncate them.
    int32_t record[8] = {effectId, 7, 0, 0, 0, 0, 0, 0};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float p[3] = {position.x, position.y, position.z};
    std::memcpy(&record[2], d, sizeof(d));
    std::memcpy(&record[5], p, sizeof(p));
    OnMessage(this, ENTM_PLAY_EFFECT_AT_POS, reinterpret_cast<intptr_t>(record), 0);
}

void CPc::PlayWaterSplash()
{
    QueryWaterDepth();
    // Without water the splash still plays, 0.5 above the character's position.
    PlayRipple(PC_EFFECT_SPLASH, (m_bWaterFound ? m_waterDepth : 0.0f) + 0.5f);
}

void CPc::PlayLandingEffect()
{
    QueryWaterDepth();
    // A landing in water plays the splash alone; the return skips both the ground effect and the
    // landing sound.
    if (m_bWaterFound)
    {
        OnMessage(this, ENTM_PLAY_EFFECT, PC_EFFECT_SPLASH, 7);
        return;
    }
    // The ground material under the model; the scene object keeps none yet (0, plain ground).
    const int32_t material = 0;
    int32_t effect = -1;
    if (material == 2)
        effect = 8;
    else if (material == 0 || material == 8)
        effect = 31;
    if (effect >= 0)
        OnMessage(this, ENTM_PLAY_EFFECT, effect, 1);
    PlayJumpSound(GetFootstepSoundKind());
}

void CPc::SetFacialExpression(int32_t aniId)
{
    CGameInfo* info = PcGameInfo();
    const int32_t facialType = info ? info->GetFacialType(aniId) : -1;
    // Covers a missing table as well as an animation without a face, and stays quiet. Another bad
    // value, such as -2, goes on to the logged range check below.
    if (facialType == -1)
        return;
    if (!(facialType >= 0 && facialType < SPcShape::MORPH_TYPE_SIZE))
    {
        // From the data table: a debug line (once), no face is set.
        OS_LOG_ONCE(OsLogLevel::Debug, "facialType>=0 && facialType<SPcShape::MORPH_TYPE_SIZE (%d)", facialType);
        return;
    }
    if (m_pSceneObject)
        m_pSceneObject->OnMessage(this, ENTM_SET_FACIAL_MORPH, facialType, 0);
}

// Plays the event effect and, when the character is standing, holding or already in an action,
// also its body motion through CST_ACTION. In other states, such as running, the motion is left
// alone.
void CPc::PlayEventEffect()
{
    CGameInfo* info = PcGameInfo();
    const SEffectKeys* record = info ? info->GetEventEffect(PC_EVENT_EFFECT_ID) : nullptr;
    const int32_t s = m_fsm.GetStateId();
    const bool asAction = s == CST_STAND || s == CST_HOLD || s == CST_ACTION;
    SEventEffectPlay play{3, static_cast<uint8_t>(asAction ? 1 : 0)};
    OnMessage(this, ENTM_PLAY_EVENT_EFFECT, reinterpret_cast<intptr_t>(record), reinterpret_cast<intptr_t>(&play));
    if (asAction && record)
    {
        // Stored before the transition is requested, because OnBeginState_Action reads both. A
        // ratio of 1 lets its timer run for the whole motion.
        m_actionAniId = record->motionId;
        m_actionAniRatio = 1.0f;
        m_fsm.SetNextStateIfDifferent(CST_ACTION);
    }
    PlayActionSound(1);
}

// Shows the number only if the local player is the one hit or the attacker, so fights between
// others stay without numbers.
void CPc::ShowHitNumber(CGameObject* attacker, int32_t value, int32_t reserved, int32_t kind, int32_t extra,
                        uint8_t flags, uint8_t show)
{
    CGameObject* player = CGameWorld::Exists() ? CGameWorld::Get()->GetPlayer() : nullptr;
    if (!player || (player != this && player != attacker))
        return;
    SHitNumberRecord record;
    // The parameter names differ from the fields they fill: reserved becomes numberType, kind
    // becomes style and extra becomes displayKind.
    record.value = value;
    record.numberType = reserved;
    record.style = kind;
    record.displayKind = extra;
    record.flag = flags;
    record.show = show;
    OnMessage(this, ENTM_SHOW_HIT_NUMBER, reinterpret_cast<intptr_t>(attacker), reinterpret_cast<intptr_t>(&record));
}
