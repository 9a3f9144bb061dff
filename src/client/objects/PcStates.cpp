// The begin, update and end handlers of a player character's states: the animation each state
// sets on the body (and the vehicle when riding), the movement routine it runs every frame, the
// timers, sounds and effects it starts and what it restores when it ends.
#include "client/objects/Pc.h"

#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/PcAnimations.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "client/tables/PcCombatStandAniInfo.h"
#include "client/util/Assert.h"

#include <cstdlib>

namespace
{
// Idle clips start after this long standing (seconds).
constexpr float PC_IDLE_CLIP_TIME = 24.0f;
} // namespace

// ---- shared steps

void CPc::SetAnimation(int32_t aniId)
{
    // The qualified call goes straight to the base class handler and bypasses any override in CPc.
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION, aniId, m_bModelById ? 1 : 0);
}

// Sets the motion first and then its frequency for the same id, passing the address of m_aniRatio.
// Used by the moves on foot, while swimming uses plain SetAnimation.
void CPc::SetAnimationWithSpeed(int32_t aniId)
{
    SetAnimation(aniId);
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, aniId, reinterpret_cast<intptr_t>(&m_aniRatio));
}

// Sends the restart message instead of the set message. The sit and knock-back motions use it so
// that a repeated entry plays them from the start.
void CPc::PlayAnimation(int32_t aniId)
{
    CGameObject::OnMessage(this, ENTM_RESTART_ANIMATION, aniId, 0);
}

void CPc::SetVehicleAnimation(int32_t aniId, bool withSpeed)
{
    if (!m_pVehicle)
        return;
    m_pVehicle->OnMessage(this, ENTM_SET_ANIMATION, aniId, 0);
    if (withSpeed)
        m_pVehicle->OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, aniId, reinterpret_cast<intptr_t>(&m_aniRatio));
}

void CPc::PutWeaponsAway()
{
    // In combat the placement sent is 0, so despite the name the weapons are put away only outside
    // combat.
    CGameObject::OnMessage(nullptr, ENTM_WEAPON_PLACEMENT, m_bCombatFlag ? 0 : 1, 1);
}

void CPc::RestoreWeapons()
{
    OnMessage(this, ENTM_RESTORE_WEAPON_PLACEMENT, 0, 0);
}

void CPc::ResetFace()
{
    // Sends -1 directly to the scene object. SetFacialExpression could not do this, since it
    // returns early on -1.
    if (m_pSceneObject)
        m_pSceneObject->OnMessage(this, ENTM_SET_FACIAL_MORPH, -1, 0);
}

// Chooses the combat stance for the weapon type or the basic wait. The weapon placement is sent
// before the attack check, so it happens even when the attack keeps the body.
void CPc::PlayStandAnimation()
{
    const int32_t aniId = m_bCombatFlag ? CPcCombatStandAniInfo::GetMotionId(GetAttackWeaponType()) : PCA_WAIT_BASIC;
    if (!HasVehicle())
        PutWeaponsAway();
    if (IsOnAttackMotion())
    {
        // The attack keeps the body unless the legs are still moving.
        const intptr_t current = CGameObject::OnMessage(this, ENTM_GET_CURRENT_ANIMATION, 0, 0);
        // During an attack a leg motion such as PCA_RUN is replaced by the stand, because the legs
        // would otherwise go on running on the spot. Any other motion, such as the attack itself,
        // stays.
        const bool moving = current == PCA_WALK || current == PCA_BACK_WALK || current == PCA_RUN ||
                            current == PCA_LAND_RUN || current == PCA_LAND_WALK || current == PCA_LAND_BACK;
        if (!moving)
            return;
    }
    SetAnimation(aniId);
}

// Any of the three flags sets the timer back to zero, so the full 24 seconds of standing start
// over afterwards. Otherwise one of two clips is picked at random with its matching sound.
void CPc::UpdateIdleClip(float dt)
{
    if (m_bCombatFlag || m_bSuppressIdle || m_bActionPlaying)
    {
        m_idleTimer = 0.0f;
        return;
    }
    m_idleTimer += dt;
    if (m_idleTimer <= PC_IDLE_CLIP_TIME)
        return;
    m_idleTimer = 0.0f;
    const bool first = std::rand() % 2 == 0;
    const int32_t clip = first ? PCA_WAIT_CLIP_1 : PCA_WAIT_CLIP_2;
    SetAnimation(clip);
    PlayActionSound(first ? 7 : 8);
    // The timer ends slightly before the clip: one of 5 seconds gets 4.98. A clip without a
    // duration starts no timer.
    if (const float duration = GetAnimationDuration(clip); duration > 0.0f)
        StartMotionTimer(duration - 0.02f, 1.0f);
}

// Same waiting rule as UpdateIdleClip, on the same m_idleTimer, but with a single clip and neither
// sound nor motion timer.
void CPc::UpdateVehicleIdleClip(float dt)
{
    if (m_bCombatFlag || m_bSuppressIdle || m_bActionPlaying)
    {
        m_idleTimer = 0.0f;
        return;
    }
    m_idleTimer += dt;
    if (m_idleTimer <= PC_IDLE_CLIP_TIME)
        return;
    m_idleTimer = 0.0f;
    SetAnimation(PCA_VEHICLE_CLIP);
}

// The given animation is for the vehicle; the rider's body gets PCA_MOVE_VEHICLE whatever the
// vehicle does. The weapon placement is set to 1 regardless of combat, so a state that begins here
// has to call RestoreWeapons when it ends.
void CPc::BeginRidingState(int32_t vehicleAniId, bool withSpeed)
{
    CGameObject::OnMessage(nullptr, ENTM_WEAPON_PLACEMENT, 1, 0);
    SetVehicleAnimation(vehicleAniId, withSpeed);
    StopMixAnimation();
    SetAnimation(PCA_MOVE_VEHICLE);
}

// Mode 1, a knock-back in water, takes precedence over the air flag, so even a flown character
// then moves by the water routine.
void CPc::UpdateKnockMove(float dt, bool air)
{
    if (m_knockMoveMode == 1)
        UpdatePosOnWater(dt);
    else if (air)
        UpdatePosOnAir(dt);
    else
        UpdatePosOnGround(dt);
}

// ---- standing and moving

void CPc::OnBeginState_Stand()
{
    OnMessage(this, ENTM_ACTION_ANIMATION, 0, 0);
    PlayStandAnimation();
    SnapToGround();
    // Standing again starts a fresh wait for the idle clip.
    m_idleTimer = 0.0f;
}
void CPc::OnUpdateState_Stand(float dt)
{
    UpdatePosOnGround(dt);
    UpdateIdleClip(dt);
}
void CPc::OnEndState_Stand()
{}

void CPc::OnBeginState_Run()
{
    PutWeaponsAway();
    ResetFace();
    OnMessage(this, ENTM_ACTION_ANIMATION, 0, 0);
    PlayDeferredAttack();
    int32_t aniId = m_bWalkMode ? PCA_WALK : PCA_RUN;
    // A stored animation replaces walk or run for one entry only. It is cleared here, so the next
    // run goes back to the normal choice.
    if (m_nextRunAniId != -1)
    {
        aniId = m_nextRunAniId;
        m_nextRunAniId = -1;
    }
    SetAnimationWithSpeed(aniId);
}
void CPc::OnUpdateState_Run(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_Run()
{}

void CPc::OnBeginState_Jump()
{
    PutWeaponsAway();
    ResetFace();
    PlayDeferredAttack();
    // Decided once on entry: a rising character starts with the jump, while zero or downward
    // speed, as when stepping off a ledge, starts with the fall.
    SetAnimationWithSpeed(m_vertVelocity > 0.0f ? PCA_JUMP : PCA_FALL);
    PlayBodyJumpSound();
}
void CPc::OnUpdateState_Jump(float dt)
{
    UpdatePosOnAir(dt);
}
void CPc::OnEndState_Jump()
{}

void CPc::OnBeginState_Landing()
{
    PlayDeferredAttack();
    {
        // The inner braces end this scope object's life before PlayLandingEffect runs, so it spans
        // the animation call alone.
        CTimeChecker scope("CPc::OnBeginState_Landing() ENTM_SET_ANIMATION");
        SetAnimationWithSpeed(PCA_LAND);
    }
    PlayLandingEffect();
}
void CPc::OnUpdateState_Landing(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_Landing()
{}

void CPc::OnBeginState_Fall()
{
    SetAnimationWithSpeed(PCA_FALL);
}
// Runs no movement routine, so this state does not move the character by itself.
void CPc::OnUpdateState_Fall(float)
{}
void CPc::OnEndState_Fall()
{}

void CPc::OnBeginState_WalkBack()
{
    PutWeaponsAway();
    PlayDeferredAttack();
    SetAnimationWithSpeed(PCA_BACK_WALK);
    ResetFace();
}
void CPc::OnUpdateState_WalkBack(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_WalkBack()
{}

void CPc::OnBeginState_LandingRun()
{
    SetAnimationWithSpeed(m_bWalkMode ? PCA_LAND_WALK : PCA_LAND_RUN);
    ResetFace();
    PlayLandingEffect();
}
// Moves first, then checks the speed: once the character has stopped, the landing gives way to
// standing without waiting for its motion to end.
void CPc::OnUpdateState_LandingRun(float dt)
{
    UpdatePosOnGround(dt);
    if (m_horzVelocity == 0.0f)
        m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_VEHICLE_STAND : CST_STAND);
}
void CPc::OnEndState_LandingRun()
{}

void CPc::OnBeginState_LandingBack()
{
    SetAnimationWithSpeed(PCA_LAND_BACK);
    ResetFace();
    PlayLandingEffect();
}
void CPc::OnUpdateState_LandingBack(float dt)
{
    // Shares the running landing's update, including its change to standing at zero speed.
    OnUpdateState_LandingRun(dt);
}
void CPc::OnEndState_LandingBack()
{}

// ---- life and work

void CPc::OnBeginState_Death()
{
    // Only a death on land is snapped to the ground and has its tilt reset. In water the body
    // stays at its height. The sound plays in both cases.
    if (m_bOnWater)
    {
        SetAnimation(PCA_SWIM_DEATH);
    }
    else
    {
        SetAnimation(PCA_DEATH);
        SnapToGround();
        ResetGroundTilt();
    }
    PlayActionSound(0);
}
void CPc::OnUpdateState_Death(float)
{}
void CPc::OnEndState_Death()
{}

// In water the death loop plays on. On land the final pose of PCA_DEATH is requested directly, so
// the body lies down even if CST_DEATH did not play before.
void CPc::OnBeginState_Dead()
{
    if (m_bOnWater)
    {
        SetAnimation(PCA_SWIM_DEATH_LOOP);
        return;
    }
    CGameObject::OnMessage(this, ENTM_SHOW_ANIMATION_END, PCA_DEATH, 0);
    SnapToGround();
}
void CPc::OnUpdateState_Dead(float)
{}
void CPc::OnEndState_Dead()
{}

// Unlike CST_DEATH, this plays the death motion without a sound or a snap to the ground, and the
// ground movement keeps running.
void CPc::OnBeginState_DeathMotion()
{
    PlayAnimation(PCA_DEATH);
}
void CPc::OnUpdateState_DeathMotion(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_DeathMotion()
{}

void CPc::OnBeginState_Gather()
{
    // m_gatherAniId has to be set before the state is entered, as the motion and its hit sounds
    // are both looked up by it.
    SetAnimation(m_gatherAniId);
    SnapToGround();
    PlayHitSoundKeys(m_gatherAniId, 1.0f);
}
void CPc::OnUpdateState_Gather(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_Gather()
{}

void CPc::OnBeginState_Craft()
{
    float ratio = 1.0f;
    // The ratio is passed as the address of a local, so it must be read before the call returns.
    OnMessage(this, ENTM_PLAY_ACTION_ANIMATION, m_craftAniId, reinterpret_cast<intptr_t>(&ratio));
    SnapToGround();
}
void CPc::OnUpdateState_Craft(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_Craft()
{}

void CPc::OnBeginState_SitDown()
{
    PlayAnimation(PCA_SIT_DOWN);
    PlayActionSound(4);
    // True exactly while this state lasts: the end handler clears it on any exit, so it is already
    // false when CST_STAND_UP begins after sitting.
    m_bSitting = true;
}
void CPc::OnUpdateState_SitDown(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_SitDown()
{
    m_bSitting = false;
}

void CPc::OnBeginState_StandUp()
{
    PlayAnimation(PCA_STAND_UP);
    PlayActionSound(5);
}
void CPc::OnUpdateState_StandUp(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_StandUp()
{}

// Sets no animation, so the motion that was playing stays on the body, and the update does not
// move the character. PcStateGround likewise leaves a held character alone while its record has no
// speed.
void CPc::OnBeginState_Hold()
{}
void CPc::OnUpdateState_Hold(float)
{}
void CPc::OnEndState_Hold()
{}

// Needs m_actionAniId and m_actionAniRatio filled in beforehand, as PlayEventEffect does. The
// weapons are placed for the motion and restored when the state ends.
void CPc::OnBeginState_Action()
{
    CGameObject::OnMessage(nullptr, ENTM_WEAPON_PLACEMENT, 1, 0);
    SetAnimation(m_actionAniId);
    // The ratio scales the time: 2 seconds at 0.5 set the timer to 1 second. A ratio of 0 starts
    // no timer.
    if (m_actionAniRatio != 0.0f)
        if (const float duration = GetAnimationDuration(m_actionAniId); duration > 0.0f)
            StartMotionTimer(duration * m_actionAniRatio, 1.0f);
    SnapToGround();
    m_idleTimer = 0.0f;
}
void CPc::OnUpdateState_Action(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_Action()
{
    RestoreWeapons();
}

// ---- water

void CPc::OnBeginState_SwimFloat()
{
    SetAnimation(PCA_SWIM_FLOAT);
}
void CPc::OnUpdateState_SwimFloat(float dt)
{
    UpdatePosOnWater(dt);
}
void CPc::OnEndState_SwimFloat()
{}

// Borrows the land jump's animation but moves by the water routine, not by UpdatePosOnAir.
void CPc::OnBeginState_SwimJump()
{
    SetAnimation(PCA_JUMP);
}
void CPc::OnUpdateState_SwimJump(float dt)
{
    UpdatePosOnWater(dt);
}
void CPc::OnEndState_SwimJump()
{}

void CPc::OnBeginState_SwimLeft()
{
    SetAnimation(PCA_SWIM_LEFT);
}
void CPc::OnUpdateState_SwimLeft(float dt)
{
    UpdatePosOnWater(dt);
}
void CPc::OnEndState_SwimLeft()
{}

void CPc::OnBeginState_SwimRight()
{
    SetAnimation(PCA_SWIM_RIGHT);
}
void CPc::OnUpdateState_SwimRight(float dt)
{
    UpdatePosOnWater(dt);
}
void CPc::OnEndState_SwimRight()
{}

void CPc::OnBeginState_SwimForward()
{
    SetAnimation(PCA_SWIM);
}
void CPc::OnUpdateState_SwimForward(float dt)
{
    UpdatePosOnWater(dt);
}
void CPc::OnEndState_SwimForward()
{}

void CPc::OnBeginState_SwimBack()
{
    SetAnimation(PCA_SWIM_BACK);
}
void CPc::OnUpdateState_SwimBack(float dt)
{
    UpdatePosOnWater(dt);
}
void CPc::OnEndState_SwimBack()
{}

// ---- skills: the stage's motion, its "end" key and its effects come from the skill-effect table

const SEffectKeys* CPc::ApplySkillMotionByWeapon(const SEffectKeys* keys) const
{
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    // Most lookups end here with the caller's own keys; only a skill marked for it gets a motion
    // by weapon.
    if (!info || !info->IsSkillMotionByWeapon(m_curSkillId))
        return keys;
    // The result depends on m_skillstate, so the stage has to be set before this is called. When
    // the weapon has no entry the given keys stay in use.
    const SEffectKeys* byWeapon = info->GetSkillMotionByWeapon(GetAttackWeaponType(), m_skillstate, m_tribeGenderType);
    return byWeapon ? byWeapon : keys;
}

void CPc::OnBeginState_SkillCast()
{
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    // An unknown skill sends no placement and leaves the weapons as they are.
    if (const SSkillInfo* skill = info ? info->FindSkillInfo(m_curSkillId) : nullptr)
        OnMessage(this, ENTM_WEAPON_PLACEMENT, skill->weaponOnBody ? 1 : 0, 0);
    OnMessage(this, ENTM_STOP_EFFECTS, 0, 0);
    const SEffectKeys* keys = GetSkillKeys("1.");
    if (!keys)
        return;
    keys = ApplySkillMotionByWeapon(keys);
    // An entry without a cast stage goes straight on to the stage after the cast.
    if (m_skillstate == 0 && keys->keys.empty())
    {
        m_skillstate = 1;
        keys = GetSkillKeys("2.");
        if (!keys)
            return;
    }
    const int32_t motion = keys->motionId;
    // The stage lasts until the motion's end text key, which is separate from the whole
    // animation's length used for the motion timer below.
    m_skillStageDuration = GetTextKeyEndTime(motion);
    m_skillStageTimer = 0.0f;
    // Without a motion, or on a vehicle, the body is left alone, but the skill's sound and effects
    // still play.
    if (motion != 0 && !HasVehicle())
    {
        SetAnimation(motion);
        StartMotionTimer(GetAnimationDuration(motion), 1.0f);
    }
    PlaySkillSound(m_curSkillId);
    PlayEffectKeysFromMap(motion, *keys, 1.0f, 0);
}
// Waits out the cast stage and then starts the next one, once: with a stage of 1.2 seconds and
// steps of 0.5, the third update reaches 1.5 and switches. After that m_skillstate is 1 and the
// first test returns. No movement routine runs while casting.
void CPc::OnUpdateState_SkillCast(float dt)
{
    if (m_skillstate != 0)
        return;
    m_skillStageTimer += dt;
    if (m_skillStageTimer < m_skillStageDuration)
        return;
    m_skillstate = 1;
    m_skillStageTimer = 0.0f;
    const SEffectKeys* keys = GetSkillKeys("3.");
    if (!keys)
        return;
    // Comes after m_skillstate is set to 1, so the weapon's entry is looked up for the new stage.
    keys = ApplySkillMotionByWeapon(keys);
    if (keys->motionId != 0 && !HasVehicle())
        SetAnimation(keys->motionId);
    PlayEffectKeysFromMap(keys->motionId, *keys, 1.0f, 0);
}
// Runs however the cast ends, so an interrupted cast also gets its weapons restored and its
// effects and tracked sound stopped.
void CPc::OnEndState_SkillCast()
{
    RestoreWeapons();
    OnMessage(this, ENTM_STOP_EFFECTS, 0, 1);
    OnMessage(this, ENTM_STOP_EFFECTS, 8, 1);
    StopTrackedSound(0);
}

void CPc::OnBeginState_SkillLaunch()
{
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (const SSkillInfo* skill = info ? info->FindSkillInfo(m_curSkillId) : nullptr)
        OnMessage(this, ENTM_WEAPON_PLACEMENT, skill->weaponOnBody ? 1 : 0, 0);
    const SEffectKeys* keys = GetSkillKeys("1.");
    if (!keys)
        return;
    keys = ApplySkillMotionByWeapon(keys);
    // Read before the keys may be replaced below, so the body keeps the first entry's motion even
    // when the effects come from the second.
    const int32_t motion = keys->motionId;
    DebugTrace("skillType(%d), post motionId(%d)", m_curSkillId, motion);
    // Without a cast stage the effects of the stage after it play on the same motion.
    if (m_skillstate == 0 && keys->keys.empty())
    {
        m_skillstate = 1;
        keys = GetSkillKeys("2.");
        if (!keys)
            return;
    }
    m_skillStageDuration = GetTextKeyEndTime(motion);
    // Tells whether the skill may take over the body. If not, the motion timer is started with 0
    // instead of keeping the time of an earlier motion.
    const bool played = motion != 0 && IsFreeToMoveBody() && m_fsm.GetStateId() != CST_SWIM_FLOAT;
    if (played)
    {
        float frequency = 1.0f;
        PlayAnimation(motion);
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, motion, reinterpret_cast<intptr_t>(&frequency));
        StartMotionTimer(GetAnimationDuration(motion), 1.0f);
    }
    else
        StartMotionTimer(0.0f, 1.0f);
    if (const int32_t mix = info ? info->GetSkillMixMotionId(m_curSkillId) : 0; mix != 0)
    {
        // The mixed motion is told which body motion it goes with, or 0 when none was started. It
        // has its own timer, so the two can end at different times.
        StartMixAnimation(mix, played ? motion : 0);
        StartMixAnimationTimer(GetAnimationDuration(mix), 1.0f);
    }
    PlayEffectKeysFromMap(motion, *keys, 1.0f, 0);
    PlaySkillStateSound(m_curSkillId, 0);
}
// A launch does not stop the movement: a character in mid-jump goes on through the air. Water is
// tested first, and a vertical speed of exactly 0 counts as being on the ground.
void CPc::OnUpdateState_SkillLaunch(float dt)
{
    if (m_bOnWater)
        UpdatePosOnWater(dt);
    else if (m_vertVelocity == 0.0f)
        UpdatePosOnGround(dt);
    else
        UpdatePosOnAir(dt);
}
void CPc::OnEndState_SkillLaunch()
{
    RestoreWeapons();
    OnMessage(this, ENTM_STOP_EFFECTS, 0, 0);
}

// ---- riding

void CPc::OnBeginState_VehicleStand()
{
    BeginRidingState(PCA_WAIT_BASIC, false);
}
void CPc::OnUpdateState_VehicleStand(float dt)
{
    UpdatePosOnGround(dt);
    UpdateVehicleIdleClip(dt);
}
void CPc::OnEndState_VehicleStand()
{
    RestoreWeapons();
}

void CPc::OnBeginState_VehicleRun()
{
    // Only the vehicle shows walking or running here, at the speed of m_aniRatio.
    BeginRidingState(m_bWalkMode ? PCA_VEHICLE_WALK : PCA_RUN, true);
}
void CPc::OnUpdateState_VehicleRun(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_VehicleRun()
{
    RestoreWeapons();
}

void CPc::OnBeginState_VehicleJump()
{
    // Same rule as the jump on foot, but chosen for the vehicle and without the speed ratio.
    BeginRidingState(m_vertVelocity > 0.0f ? PCA_JUMP : PCA_FALL, false);
    PlayBodyJumpSound();
}
void CPc::OnUpdateState_VehicleJump(float dt)
{
    UpdatePosOnAir(dt);
}
void CPc::OnEndState_VehicleJump()
{
    RestoreWeapons();
}

void CPc::OnBeginState_VehicleLanding()
{
    // The landings of a rider play no landing effect or sound here, unlike those on foot.
    BeginRidingState(PCA_LAND, false);
}
void CPc::OnUpdateState_VehicleLanding(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_VehicleLanding()
{
    RestoreWeapons();
}

void CPc::OnBeginState_VehicleLandingRun()
{
    BeginRidingState(m_bWalkMode ? PCA_VEHICLE_LAND_WALK : PCA_LAND_RUN, true);
}
void CPc::OnUpdateState_VehicleLandingRun(float dt)
{
    // Does not check the speed as the landing on foot does; a rider that stops gets
    // CST_VEHICLE_STAND from the ground choice for a record without speed.
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_VehicleLandingRun()
{
    RestoreWeapons();
}

void CPc::OnBeginState_VehicleLandingBack()
{
    BeginRidingState(PCA_VEHICLE_LAND_BACK, true);
}
void CPc::OnUpdateState_VehicleLandingBack(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_VehicleLandingBack()
{
    RestoreWeapons();
}

void CPc::OnBeginState_VehicleWalkBack()
{
    BeginRidingState(PCA_BACK_WALK, true);
}
void CPc::OnUpdateState_VehicleWalkBack(float dt)
{
    UpdatePosOnGround(dt);
}
void CPc::OnEndState_VehicleWalkBack()
{
    RestoreWeapons();
}

void CPc::OnBeginState_RideSwim()
{
    DebugTrace("%s", "CPc::OnBeginState_RideSwim()");
    // The vehicle uses its running motion in water too; what sets this state apart is the water
    // movement in its update.
    BeginRidingState(PCA_RUN, true);
}
void CPc::OnUpdateState_RideSwim(float dt)
{
    UpdatePosOnWater(dt);
}
void CPc::OnEndState_RideSwim()
{
    RestoreWeapons();
}

// ---- knock-backs

void CPc::OnBeginState_KnockAndFlownBegin()
{
    // The flown knock-back has three states: start, loop and end. The first two move through the
    // air and the last on the ground, unless the knock-back is in water.
    PlayAnimation(PCA_KNOCK_START);
}
void CPc::OnUpdateState_KnockAndFlownBegin(float dt)
{
    UpdateKnockMove(dt, true);
}
void CPc::OnEndState_KnockAndFlownBegin()
{}

void CPc::OnBeginState_KnockAndFlown()
{
    PlayAnimation(PCA_KNOCK_LOOP);
}
void CPc::OnUpdateState_KnockAndFlown(float dt)
{
    UpdateKnockMove(dt, true);
}
void CPc::OnEndState_KnockAndFlown()
{}

void CPc::OnBeginState_KnockAndFlownEnd()
{
    PlayAnimation(PCA_KNOCK_END);
}
void CPc::OnUpdateState_KnockAndFlownEnd(float dt)
{
    UpdateKnockMove(dt, false);
}
void CPc::OnEndState_KnockAndFlownEnd()
{}

void CPc::OnBeginState_KnockAndFalldown()
{
    // No air movement here: this state is chosen for a knock-back without any speed.
    PlayAnimation(PCA_DOWN);
    PlayActionSound(3);
}
void CPc::OnUpdateState_KnockAndFalldown(float dt)
{
    UpdateKnockMove(dt, false);
}
void CPc::OnEndState_KnockAndFalldown()
{}

void CPc::OnBeginState_KnockAndPushed()
{
    // m_bKnockPushedHit must be stored before the state is entered, because it is read only here,
    // to choose between the hit and the shield motion.
    PlayAnimation(m_bKnockPushedHit ? PCA_DAMAGE : PCA_SHIELD_DEF);
    // Runs the movement routine once with no time passed, so it has already been applied before
    // the first frame's update.
    OnUpdateState_KnockAndPushed(0.0f);
}
void CPc::OnUpdateState_KnockAndPushed(float dt)
{
    UpdateKnockMove(dt, false);
}
void CPc::OnEndState_KnockAndPushed()
{}

// Sets no animation of its own, so the motion timing is left to whatever is on the body. The
// update keeps to the knock-back's mode, so a character knocked back in water still moves by the
// water routine.
void CPc::OnBeginState_StandUpFromKnock()
{}
void CPc::OnUpdateState_StandUpFromKnock(float dt)
{
    UpdateKnockMove(dt, false);
}
void CPc::OnEndState_StandUpFromKnock()
{}
