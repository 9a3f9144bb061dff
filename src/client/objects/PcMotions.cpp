// A player character's combat motions: attacks, damage, weapon and shield defence, guard and
// talk, on the whole body while it stands and as upper-body animations while it moves, and the
// carrying over of a standing attack into movement.
#include "client/objects/Pc.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "client/tables/ModelsInfo.h"
#include "client/tables/PcSkillMotionByWeaponInfo.h"
#include "client/util/Assert.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>

namespace
{
constexpr int32_t PC_DAMAGE_ANI = 2180001;
constexpr int32_t PC_DAMAGE_MIX_ANI = 2180002;
constexpr int32_t PC_SHIELD_ANI = 2170001;
constexpr int32_t PC_SHIELD_MIX_ANI = 2170002;
constexpr int32_t PC_TALK_ANI = 1010001;
constexpr int32_t PC_TALK_MIX_ANI = 1010002;
constexpr int32_t PC_ATTACK_FACE = 6;
constexpr int32_t PC_HURT_FACE = 7;
constexpr int32_t PC_DUAL_WEAPON_TYPE = 21;
} // namespace

// True only when both velocities are exactly zero and the character is neither dead nor on a
// vehicle. The motion handlers below start a whole-body animation only under this test, so it
// never replaces the movement, death or riding pose.
bool CPc::IsFreeToMoveBody() const
{
    return m_horzVelocity == 0.0f && m_vertVelocity == 0.0f && m_fsm.GetStateId() != CST_DEATH && !HasVehicle();
}

bool CPc::IsInSkillState() const
{
    const int32_t s = m_fsm.GetCurrentStateId();
    return s == CST_SKILL_CAST || s == CST_SKILL_LAUNCH;
}

// Replaces whatever upper-body animation is running. The old one is stopped first because the
// assertion expects a mix index of -1 before the new id is set and activated. Callers start the
// mix timer themselves.
void CPc::StartMixAnimation(int32_t mixAniId, int32_t syncAniId)
{
    StopMixAnimation();
    // clang-format off
    KASSERT(-1 == m_mixAniIndex);
    // clang-format on
    SetMixAnimation(mixAniId);
    CGameObject::OnMessage(this, ENTM_ACTIVATE_MIX_ANIMATION, mixAniId, syncAniId);
}

void CPc::OnAttackMotion(int32_t weaponType, int32_t attackIndex, float aniRatio, bool critical)
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    // -1 stands for no animation and remains in both ids when there is no game info.
    int32_t a = -1;
    int32_t m = -1;
    if (info)
        info->GetPcAttackAniIds(m_tribeGenderType, weaponType, attackIndex, a, m);
    // A ratio of 0 or less (from the server) is a debug line (once) and plays at the normal speed.
    if (!(aniRatio > 0.0f))
        OS_LOG_ONCE(OsLogLevel::Debug, "aniRatio>0 && 0!=aniRatio (%.3f)", static_cast<double>(aniRatio));
    // Frequency is the inverse of the ratio: a ratio of 0.5 gives frequency 2, a ratio of 2 gives
    // 0.5. The animations and effect keys take the frequency, while the motion timers take the
    // ratio.
    float frequency = aniRatio > 0.0f ? 1.0f / aniRatio : 1.0f;
    const float ratio = aniRatio > 0.0f ? aniRatio : 1.0f;
    // A launched skill that locks the movement (its motion delay) keeps the body: no attack
    // animation then, only the effects and sounds.
    const SSkillInfo* launched =
        m_fsm.GetStateId() == CST_SKILL_LAUNCH && info ? info->FindSkillInfo(m_curSkillId) : nullptr;
    // The pointer is null outside the launch state or when the skill is not found, and the attack
    // then animates as usual. Only a found skill with a non-zero motion delay skips this block.
    if (!launched || launched->motionDelay == 0.0f)
    {
        int32_t started = 0;
        if (IsFreeToMoveBody())
        {
            CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, a, 0);
            CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, a, reinterpret_cast<intptr_t>(&frequency));
            started = a;
            if (const float duration = GetAnimationDuration(a); duration > 0.0f)
                StartAttackMotion(duration, ratio);
        }
        if (m_horzVelocity != 0.0f)
        {
            // An attack made on the move already plays on the upper body, so an earlier standing
            // attack must not be carried over later.
            m_deferredAttackAniId = -1;
            m_deferredMixAniId = -1;
            if (m != -1)
            {
                StartMixAnimation(m, started);
                CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, m, reinterpret_cast<intptr_t>(&frequency));
                StartMixAnimationTimer(GetAnimationDuration(m), ratio);
            }
        }
        else
        {
            // Without horizontal speed the attack is remembered, so that PlayDeferredAttack can
            // continue it on the upper body. This also happens when the body was not free; the
            // check of the current animation there sorts that case out.
            m_deferredAttackAniId = a;
            m_deferredMixAniId = m;
            m_deferredAttackRatio = ratio;
        }
    }
    if (info)
    {
        // Effects and sounds sit outside the skill check, so they play even when the animation was
        // held back. The dual weapon type adds a second set of keys for the left hand.
        PlayEffectKeysFromMap(a, info->GetPcAttackRightEffectKeys(m_tribeGenderType, weaponType, attackIndex),
                              frequency, 0);
        if (weaponType == PC_DUAL_WEAPON_TYPE)
            PlayEffectKeysFromMap(a, info->GetPcAttackLeftEffectKeys(m_tribeGenderType, weaponType, attackIndex),
                                  frequency, 0);
    }
    PlayHitSoundKeys(a, frequency);
    PlaySwingSound(GetAttackWeaponType(), attackIndex);
    if (critical)
        PlayVoice(1);
    if (m_pSceneObject)
        m_pSceneObject->OnMessage(this, ENTM_SET_FACIAL_MORPH, PC_ATTACK_FACE, 0);
}

// Timers and sounds come first and run for every hit; the animation and the hurt face follow only
// if no death, attack or skill takes precedence.
void CPc::OnDamageMotion(bool critical, int32_t detailId)
{
    if (critical)
        StartSwitchTimers(true, 0.15f, 0.0f, 0.11f, 0.11f);
    else
        StartSwitchTimers(false, 0.0f, 0.0f, 0.0f, 0.11f);
    // A critical hit with detail 5 plays the voice alone, a normal hit with detail 5 the material
    // sound alone, and a normal hit with detail -1 the voice alone.
    if (critical || detailId == -1)
        PlayAttackVoice();
    if (detailId >= 0 && !critical)
        PlayHitMaterialSound(detailId, GetWeaponHitCount());
    if (CheckDead() || IsOnAttackMotion() || IsInSkillState())
        return;
    if (IsFreeToMoveBody())
    {
        CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, PC_DAMAGE_ANI, 0);
        StartMotionTimer(GetAnimationDuration(PC_DAMAGE_ANI), 1.0f);
    }
    // The upper-body flinch starts in either case, standing or moving, so a moving character still
    // reacts without breaking its stride.
    StartMixAnimation(PC_DAMAGE_MIX_ANI, 0);
    StartMixAnimationTimer(GetAnimationDuration(PC_DAMAGE_MIX_ANI), 1.0f);
    if (m_pSceneObject)
        m_pSceneObject->OnMessage(this, ENTM_SET_FACIAL_MORPH, PC_HURT_FACE, 0);
}

void CPc::OnDefenceMotion()
{
    // Set before the early return, so it also takes effect during an attack or skill that
    // suppresses the defence animation.
    SetItemSound(m_appearance.weaponEquip);
    if (IsOnAttackMotion() || IsInSkillState())
        return;
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SDefenceMotionInfo* defenceMotion = info ? info->GetDefenceMotion(GetAttackWeaponType()) : nullptr;
    KASSERT(defenceMotion);
    if (!defenceMotion)
        return;
    if (IsFreeToMoveBody())
    {
        CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, defenceMotion->motionId, 0);
        StartMotionTimer(GetAnimationDuration(defenceMotion->motionId), 1.0f);
    }
    // An upper motion id of -1 means this weapon type has none, and any running mix animation is
    // then left alone.
    if (defenceMotion->upperMotionId != -1)
    {
        StartMixAnimation(defenceMotion->upperMotionId, 0);
        StartMixAnimationTimer(GetAnimationDuration(defenceMotion->upperMotionId), 1.0f);
    }
}

// The guard sound plays even when an attack or skill keeps the shield animation from starting.
void CPc::OnShieldDefenceMotion()
{
    PlayGuardSound();
    if (IsOnAttackMotion() || IsInSkillState())
        return;
    if (IsFreeToMoveBody())
    {
        CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, PC_SHIELD_ANI, 0);
        StartMotionTimer(GetAnimationDuration(PC_SHIELD_ANI), 1.0f);
    }
    StartMixAnimation(PC_SHIELD_MIX_ANI, 0);
    StartMixAnimationTimer(GetAnimationDuration(PC_SHIELD_MIX_ANI), 1.0f);
}

void CPc::OnGuardMotion()
{
    PlayDamageVoice();
}

void CPc::OnTalkMotion()
{
    if (IsOnAttackMotion() || IsInSkillState())
        return;
    const int32_t s = m_fsm.GetStateId();
    // The range test depends on the order of the state enum: a state inserted between
    // CST_VEHICLE_STAND and CST_RIDE_SWIM would count as busy too.
    const bool busy = s == CST_SWIM_FLOAT || (s >= CST_VEHICLE_STAND && s <= CST_RIDE_SWIM);
    if (IsFreeToMoveBody() && !busy)
    {
        CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, PC_TALK_ANI, 0);
        StartMotionTimer(GetAnimationDuration(PC_TALK_ANI), 1.0f);
    }
    // Stops a running mix even when no new one follows, so the whole-body talk is not overlaid by
    // an older upper-body motion.
    StopMixAnimation();
    if (busy)
    {
        StartMixAnimation(PC_TALK_MIX_ANI, 0);
        StartMixAnimationTimer(GetAnimationDuration(PC_TALK_MIX_ANI), 1.0f);
    }
}

// Hands a standing attack over to the upper body at the point it has reached, so that the body is
// free for movement. It relies on the ids and ratio stored by OnAttackMotion.
void CPc::PlayDeferredAttack()
{
    if (m_deferredAttackAniId == -1)
        return;
    const intptr_t current = CGameObject::OnMessage(this, ENTM_GET_CURRENT_ANIMATION, 0, 0);
    // The handover happens only while the stored attack is still the current animation; if
    // something else has replaced it, the record is just dropped.
    if (current == m_deferredAttackAniId && m_deferredMixAniId != -1)
    {
        const float ratio = m_deferredAttackRatio > 0.0f ? m_deferredAttackRatio : 1.0f;
        float frequency = 1.0f / ratio;
        float t = 0.0f;
        // The elapsed time is read before the mix starts and is then set as its offset, so the
        // swing continues instead of beginning again.
        CGameObject::OnMessage(this, ENTM_GET_ANIMATION_TIME, reinterpret_cast<intptr_t>(&t), 0);
        StartMixAnimation(m_deferredMixAniId, -2);
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, m_deferredMixAniId,
                               reinterpret_cast<intptr_t>(&frequency));
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION_OFFSET, m_deferredMixAniId, reinterpret_cast<intptr_t>(&t));
        const float d = GetAnimationDuration(m_deferredMixAniId);
        // Only the remainder is timed: with a duration of 1.2 and 0.5 elapsed, the timer gets 0.7.
        // An elapsed time beyond the end is clamped to 0.
        if (d > 0.0f)
            StartMixAnimationTimer(std::max(d - t, 0.0f), ratio);
        else
            StartMixAnimationTimer(0.0f, 1.0f);
    }
    // Cleared whether or not the handover took place, so one attack is carried over at most once.
    m_deferredAttackAniId = -1;
    m_deferredMixAniId = -1;
}
