// A player character's message handler: movement, stops and knock-backs by packet, normal and
// double attacks scheduled as pending hits on the target, damage, skills, deaths, mounts,
// gathering and crafting, holds and actions, and the animation ends and text keys its body
// reports. What it does not consume goes on to the character.
#include "client/objects/Pc.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/PcAnimations.h"
#include "client/net/ServerInputReport.h"
#include "client/scene/Decal.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "client/tables/SkillInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"

#include <cmath>
#include <cstring>
#include <vector>

float CPc::g_jumpVelocity = 80.0f;

namespace
{
// GetAttackWeaponType spells the same 21 as a literal for a character with m_bDualWeapon set, so
// the two must change together.
constexpr int32_t PC_MSG_DUAL_WEAPON_TYPE = 21;
constexpr int32_t PC_MSG_SPLASH_EFFECT = 2025;

// Null while no game info exists. Callers then fall back to no movement lock, no extra hits and no
// hit effect instead of failing.
CGameInfo* PcMessageGameInfo()
{
    return CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
}

// Null means the sender is not a T. ChooseWeaponHitEffect and CheckPcSender depend on that answer
// to recognise a sender that is no player character.
template <class T>
T* PcMessageCast(CEntity* sender)
{
    return static_cast<T*>(DynamicCast(&T::ms_RTTI, sender));
}

// The movement lock time of a skill (seconds; 0 = none): its motion delay in the skill table.
float PcSkillMoveLockTime(int32_t skillId)
{
    // A skill that is not in the table counts as having no lock, so it neither stops the character
    // nor makes OnMoveByPacket refuse a move.
    CGameInfo* info = PcMessageGameInfo();
    const SSkillInfo* skill = info ? info->FindSkillInfo(skillId) : nullptr;
    return skill ? skill->motionDelay : 0.0f;
}

// A record the sender owns for the call, copied so that no field is read through a cast.
template <class T>
bool PcReadRecord(intptr_t pointer, T& record)
{
    // A null pointer leaves the caller's record untouched and answers false. Otherwise
    // sizeof(record) bytes are copied, so T must be trivially copyable and the sender's block at
    // least that large.
    if (pointer == 0)
        return false;
    std::memcpy(&record, reinterpret_cast<const void*>(pointer), sizeof(record));
    return true;
}

// A null key matches no name, which lets OnTextKey pass on whatever the body reports without a
// test of its own.
bool PcIsTextKey(const char* key, const char* name)
{
    return key == name || (key && std::strcmp(key, name) == 0);
}

// The weapon types that make no second hand.
bool PcIsSingleHandType(int32_t type)
{
    // SetLeftWeapon turns the answer round into m_bDualWeapon: a left weapon of type 9 leaves it
    // false, one of type 8 sets it. A new one-handed type missing here would make the character
    // attack as type 21.
    switch (type)
    {
    case 0:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 22:
    case 23: return true;
    default: return false;
    }
}
} // namespace

// ---- what several messages share

void CPc::EnterRestState()
{
    // The exact comparison with zero makes m_vertVelocity the airborne flag. Code that puts the
    // character on the ground has to set it to exactly 0, since a remainder of 0.01 would choose
    // the jump here. Water is not considered, so callers that may be swimming test m_bOnWater
    // first.
    const bool riding = HasVehicle();
    if (m_vertVelocity != 0.0f)
        m_fsm.SetNextState(riding ? CST_VEHICLE_JUMP : CST_JUMP);
    else
        m_fsm.SetNextStateIfDifferent(riding ? CST_VEHICLE_STAND : CST_STAND);
}

int32_t CPc::GetHitKind(bool critical) const
{
    // The override wins over a critical hit: kind 4 replaces both 0 and 1. Only the normal and
    // double attacks ask here; OnSkillHit works out its own kinds.
    if (m_bHitKindOverride)
        return 4;
    return critical ? 1 : 0;
}

void CPc::AddPendingHit(CGameObject* target, int32_t value, int32_t kind, float hitTime, int32_t attackIndex,
                        int32_t detailId, int32_t weaponType)
{
    // Lets the attack handlers hand over the result of a failed cast without a test of their own.
    if (!target)
        return;
    // The record lives on this stack frame and is passed by address, so whoever handles the
    // message has to copy what it keeps before returning. The target travels in the sender's
    // place.
    SPcHitRecord record;
    record.value = value;
    record.hitKind = kind;
    record.hitTime = hitTime;
    record.attackIndex = attackIndex;
    record.detailId = detailId;
    // The attacker's own type, not the target's.
    record.tribeGender = m_tribeGenderType;
    record.weaponType = weaponType;
    OnMessage(target, ENTM_ADD_TARGET, reinterpret_cast<intptr_t>(&record), 0);
}

void CPc::AddExtraHits(CGameObject* target, const SAttackRecord& attack, int32_t weaponType, int32_t recordWeaponType,
                       const char* trace)
{
    if (attack.extraValue <= 0)
        return;
    CGameInfo* info = PcMessageGameInfo();
    if (!info)
        return;
    // The base time is asked for with ratio 1.0 because the ratio multiplies the whole sum in the
    // loop. With a base of 0.4 s, an extra time of 0.2 s, a delay of 100 ms and a ratio of 0.5,
    // the hit is due at (0.4 + 0.2 + 0.1) * 0.5 = 0.35 s.
    const float base = GameProxyGetPcAttackAniValue(m_tribeGenderType, 1.0f, weaponType, attack.attackIndex);
    // One pending hit is made for each entry, so an attack with an empty list adds none even when
    // it carries an extra value.
    const std::vector<float>& extra = info->GetPcAttackAni(m_tribeGenderType, weaponType, attack.attackIndex);
    const float delay = attack.hasDelay ? static_cast<float>(attack.delay) / 1000.0f : 0.0f;
    const int32_t kind = GetHitKind(attack.critical != 0);
    int32_t value = attack.extraValue;
    const size_t n = extra.size();
    for (size_t i = 0; i < n; ++i)
    {
        // The delay is added before the scaling here, unlike the main hit's.
        const float t = (base + extra[i] + delay) * attack.aniRatio;
        value /= static_cast<int32_t>(n - i);
        if (trace)
            DebugTrace(trace, static_cast<double>(t));
        AddPendingHit(target, value, kind, t, attack.attackIndex, attack.detailId, recordWeaponType);
    }
}

// ---- the handler

intptr_t CPc::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    // A handler that finds no record in the message (or refuses it) ends it there.
    const auto passOn = [&](bool taken) { return taken ? CCharacter::OnMessage(sender, id, a1, a2) : 0; };
    // Skips the character's own handling and goes straight to the game object. Used for the jump
    // and the knock-backs, while the other record messages go through CCharacter.
    const auto passOnToGameObject = [&](bool taken) { return taken ? CGameObject::OnMessage(sender, id, a1, a2) : 0; };
    // A case that breaks does its work here first and then lets CCharacter handle the same message
    // after the switch, so the base sees the state already changed. A case that returns ends the
    // message, or has called the base itself. Keep that choice in mind when adding a case, or the
    // base handling runs twice or not at all.
    switch (id)
    {
    case ENTM_SET_ANI_RATIO: return ApplyAniRatio(sender, a1, a2);
    case ENTM_ANIMATION_END: OnAnimationEnd(static_cast<int32_t>(a1)); break;
    case ENTM_TEXT_KEY: OnTextKey(static_cast<int32_t>(a1), reinterpret_cast<const char*>(a2)); return 0;
    case ENTM_START_MOVE_BY_PACKET: return passOn(OnMoveByPacket(id, a1));
    case ENTM_JUMP_MOVE_BY_PACKET: return passOnToGameObject(OnMoveByPacket(id, a1));
    case ENTM_STOP_MOVE_BY_PACKET:
    case ENTM_WARP_MOVE_BY_PACKET: return passOn(OnStopByPacket(a1));
    case ENTM_DELAY_STOP_MOVE_BY_PACKET: OnDelayedStop(); break;
    // Looks neither at the vehicle nor at the water, and unlike EnterRestState it enters the jump
    // only when it differs from the state already set.
    case ENTM_FALL_OR_STAND: m_fsm.SetNextStateIfDifferent(m_vertVelocity != 0.0f ? CST_JUMP : CST_STAND); return 0;
    case ENTM_ATTACK_NORMAL: return passOn(OnAttackNormal(sender, a1));
    case ENTM_DOUBLE_ATTACK_NORMAL: return passOn(OnDoubleAttackNormal(sender, a1, a2));
    case ENTM_DAMAGED_BY_NORMAL: return passOn(OnDamagedByNormal(sender, a1));
    case ENTM_ATTACK_READY: OnAttackReady(a1 != 0); break;
    case ENTM_DEAD: OnDead(); return 0;
    case ENTM_REVIVED: OnRevived(); break;
    case ENTM_LIE_DEAD: OnLieDead(); break;
    case ENTM_MOUNT:
    case ENTM_DISMOUNT: OnMountOrDismount(id == ENTM_MOUNT, static_cast<int32_t>(a1)); return 0;
    case ENTM_CAST_SKILL: OnCastSkill(static_cast<int32_t>(a1)); break;
    case ENTM_LAUNCH_SKILL: OnLaunchSkill(sender, a1); break;
    case ENTM_SKILL_HIT:
    case ENTM_SKILL_EFFECT:
    case ENTM_SKILL_RESULT: OnSkillHit(sender, id, a1, a2); break;
    case ENTM_USE_SKILL_TO_POS:
    case ENTM_LAUNCH_SKILL_TO_POS:
        OnSkillToPosition(id == ENTM_LAUNCH_SKILL_TO_POS, static_cast<int32_t>(a1), a2);
        break;
    case ENTM_DAMAGED_BY_SKILL:
    case ENTM_HEALED_BY_SKILL: return passOn(OnDamagedBySkill(sender, id, a1));
    case ENTM_HIT_NUMBER_ONLY:
        ShowHitNumber(PcMessageCast<CGameObject>(sender), 0, 0, 4, static_cast<int32_t>(a1), 0, 1);
        break;
    case ENTM_ACTION_END: OnActionEnd(); break;
    case ENTM_GATHER: OnGather(static_cast<int32_t>(a1)); break;
    case ENTM_GATHER_END: OnGatherEnd(); break;
    case ENTM_CRAFT: OnCraft(static_cast<int32_t>(a1), static_cast<int32_t>(a2)); break;
    case ENTM_CRAFT_END: OnCraftEnd(a1 != 0); break;
    case ENTM_PLAY_ACTION_ANIMATION: OnPlayActionAnimation(a1, a2); break;
    // Weapon placement bypasses CCharacter and returns the game object's answer directly.
    case ENTM_WEAPON_PLACEMENT:
    case ENTM_RESTORE_WEAPON_PLACEMENT:
    case ENTM_SET_WEAPON_PLACEMENT: return CGameObject::OnMessage(sender, id, a1, a2);
    case ENTM_SKILL_AT_TARGET: OnSkillAtTarget(sender, static_cast<int32_t>(a1)); break;
    case ENTM_MODEL_BY_ID: OnModelById(a1); return 0;
    case ENTM_MODEL_BY_APPEARANCE: ResetModel(reinterpret_cast<const SPcShape*>(a1)); break;
    case ENTM_KNOCK_BACK:
    case ENTM_KNOCK_BACK_2: return passOnToGameObject(OnKnockBackByPacket(a1));
    case ENTM_ATTACK_MOTION_END:
    case ENTM_MOTION_END: OnEnterStateMessage(id, static_cast<int32_t>(a1)); break;
    case ENTM_SIT_DOWN:
    case ENTM_STAND_UP: OnSitOrStand(id == ENTM_SIT_DOWN); break;
    case ENTM_HALT: Halt(); break;
    case ENTM_FORCE_STAND: OnForceStand(); break;
    case ENTM_SET_RIGHT_WEAPON: SetRightWeapon(static_cast<int32_t>(a1)); break;
    case ENTM_SET_LEFT_WEAPON: SetLeftWeapon(static_cast<int32_t>(a1)); break;
    case ENTM_GET_RIGHT_WEAPON: return m_rightWeaponType;
    case ENTM_GET_LEFT_WEAPON: return m_leftWeaponType;
    case ENTM_GET_ATTACK_WEAPON: return GetAttackWeaponType();
    case ENTM_PLAY_EVENT_EFFECT_2: PlayEventEffect(); break;
    case ENTM_PLAY_OBJECT_SOUND: PlayObjectSound(static_cast<int32_t>(a1)); break;
    case ENTM_HIT_NUMBER_RECORD: return passOn(OnHitNumberRecord(sender, a1));
    // OnCombatMode calls the character's handler itself, so the message must not reach the call
    // after the switch.
    case ENTM_COMBAT_MODE: OnCombatMode(sender, a1, a2); return 0;
    case ENTM_HOLD: OnHold(a1 != 0); break;
    case ENTM_TALK_MOTION: OnTalkMotion(); break;
    case ENTM_SUPPRESS_IDLE: return OnSuppressIdle(sender, a1, a2);
    case ENTM_GET_TRIBE_GENDER: return m_tribeGenderType;
    case ENTM_HIT_KIND_OVERRIDE: OnHitKindOverride(a1 != 0); break;
    case ENTM_CHECK_PC: CheckPcSender(sender); return 0;
    case ENTM_FALL_OR_STAND_2: OnFallOrStand2(sender, a1, a2); return 0;
    case ENTM_RESET_IDLE: m_idleTimer = 0.0f; return 0;
    case ENTM_EMOTION: OnActionAnimation(static_cast<int32_t>(a1)); return 0;
    case ENTM_ACTION_ANIMATION: m_bActionPlaying = a1 != 0; break;
    case ENTM_RESTAND: Restand(); break;
    case ENTM_NEXT_RUN_ANIMATION: m_nextRunAniId = static_cast<int32_t>(a1); break;
    default: break;
    }
    return CCharacter::OnMessage(sender, id, a1, a2);
}

intptr_t CPc::ApplyAniRatio(CEntity* sender, intptr_t a1, intptr_t a2)
{
    // The base call is what may change m_aniRatio, so the old value has to be kept before it for
    // the comparison.
    const float before = m_aniRatio;
    const intptr_t result = CCharacter::OnMessage(sender, ENTM_SET_ANI_RATIO, a1, a2);
    if (m_aniRatio != before && m_fsm.GetStateId() == CST_RUN)
    {
        // The body is asked which animation it is heading for and that clip gets the new
        // frequency, so the run changes pace without its state being entered again. Other states
        // are left alone here.
        const intptr_t target = CGameObject::OnMessage(this, ENTM_GET_TARGET_ANIMATION, 0, 0);
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, target, reinterpret_cast<intptr_t>(&m_aniRatio));
    }
    return result;
}

void CPc::OnDelayedStop()
{
    // The horizontal part of a jump stops at once; the game object queues the stop itself.
    if (m_fsm.GetStateId() == CST_JUMP)
        m_horzVelocity = 0.0f;
}

void CPc::OnAttackReady(bool ready)
{
    // The mark exists only for some characters or at some times, so a null pointer simply means
    // there is nothing to colour.
    if (m_pSelectionMark)
        m_pSelectionMark->SetColorIndex(ready ? 2 : 0);
}

void CPc::OnDead()
{
    // Waiting messages are dropped first so that none queued while alive arrives after the death.
    // The stop comes before the state request because stopping can ask for a state of its own, and
    // CST_DEATH has to be the last one asked for.
    ClearDelayedMessages();
    StopHere();
    // While this is set OnMoveByPacket refuses to start a move and OnActionAnimation refuses
    // emotions. OnRevived clears it.
    m_bDead = true;
    m_fsm.SetNextState(CST_DEATH);
    CGameObject::OnMessage(this, ENTM_SET_FACIAL_MORPH, 0, 0);
}

void CPc::OnRevived()
{
    m_bDead = false;
    const bool riding = HasVehicle();
    // Horizontal speed is tested before vertical speed, the reverse of the usual weight given to
    // the jump: a character revived with speeds 5 and 80 goes to the run, not the jump.
    if (m_horzVelocity != 0.0f)
        m_fsm.SetNextStateIfDifferent(riding ? CST_VEHICLE_RUN : CST_RUN);
    else if (m_vertVelocity != 0.0f)
        m_fsm.SetNextState(riding ? CST_VEHICLE_JUMP : CST_JUMP);
    else
        m_fsm.SetNextStateIfDifferent(riding ? CST_VEHICLE_STAND : CST_STAND);
    // Undoes the 0 that OnDead sent. The qualified call goes to the game object directly, past the
    // overrides of the classes in between.
    CGameObject::OnMessage(this, ENTM_SET_FACIAL_MORPH, -1, 0);
}

void CPc::OnLieDead()
{
    // A body that is still sliding keeps its present state; the message does not retry once it
    // comes to rest.
    if (m_horzVelocity == 0.0f)
        m_fsm.SetNextStateIfDifferent(CST_DEAD);
}

void CPc::OnMountOrDismount(bool mount, int32_t vehicleId)
{
    // The vehicle is changed before the state, so the handlers of the new state find it already
    // there or already gone.
    if (mount)
        RideVehicle(vehicleId);
    else
        GetOffVehicle();
    // The 2 is the distance from a stand state to its jump state, both on foot (Stand, Run, Jump)
    // and riding (VehicleStand, VehicleRun, VehicleJump). Inserting a state inside either run of
    // ids breaks this sum.
    const int32_t air = m_vertVelocity != 0.0f ? 2 : 0;
    const int32_t next = (mount ? CST_VEHICLE_STAND : CST_STAND) + air;
    if (m_fsm.GetStateId() != next)
        m_fsm.SetNextState(next);
}

void CPc::OnCastSkill(int32_t skillId)
{
    // A cast is ignored in mid-jump and on a vehicle, but the message still goes on to CCharacter.
    if (m_fsm.GetStateId() != CST_JUMP && !HasVehicle())
    {
        // Skill id and stage are stored before the state is asked for, so that its handlers find
        // them. The stage is 0 for a cast and 2 for a launch, and OnAnimationEnd puts it to -1
        // when certain cast animations finish.
        m_curSkillId = skillId;
        m_skillstate = 0;
        m_fsm.SetNextState(CST_SKILL_CAST);
    }
}

void CPc::OnSkillToPosition(bool launch, int32_t skillId, intptr_t position)
{
    if (launch)
        PrintConsole("ENTM_LAUNCH_SKILL_TO_POS %d", skillId);
    m_curSkillId = skillId;
    // Without a position the effect target set earlier stays in force.
    if (position != 0)
    {
        NiPoint3 target;
        // Fills x, y and z in one copy, which relies on the three floats of NiPoint3 lying next to
        // each other.
        std::memcpy(&target.x, reinterpret_cast<const void*>(position), sizeof(float) * 3);
        SetEffectTargetPos(target);
    }
    m_skillstate = 2;
    if (launch)
        m_fsm.SetNextStateIfDifferent(CST_SKILL_LAUNCH);
    else
        m_fsm.SetNextState(CST_SKILL_LAUNCH);
    SERVER_INPUT_CHECK(0 == m_pVehicle, "CPc");
}

void CPc::OnActionEnd()
{
    // Movement, landing on the move, floating and a running launch are not cut short by the end of
    // an action. The range test covers Run, Jump, Landing and Fall and so depends on those ids
    // staying consecutive.
    const int32_t s = m_fsm.GetStateId();
    const bool keep = (s >= CST_RUN && s <= CST_FALL) || s == CST_LANDING_RUN || s == CST_LANDING_BACK ||
                      s == CST_SWIM_FLOAT || s == CST_SKILL_LAUNCH;
    if (!keep)
    {
        const bool riding = HasVehicle();
        // A character that moves along the ground matches neither branch and keeps its state.
        if (m_vertVelocity != 0.0f)
            m_fsm.SetNextState(riding ? CST_VEHICLE_JUMP : CST_JUMP);
        else if (m_horzVelocity == 0.0f)
            m_fsm.SetNextState(riding ? CST_VEHICLE_STAND : CST_STAND);
    }
    // Effects are stopped whether or not the state changed.
    OnMessage(this, ENTM_STOP_EFFECTS, 0, 0);
}

void CPc::OnGather(int32_t aniId)
{
    // Gathering needs a character without horizontal speed; the request is dropped for a moving
    // one rather than halting it, as crafting does.
    if (m_horzVelocity == 0.0f)
    {
        // Stored before the state request so that the gather state starts with the new animation.
        // The effect keys play even when the character was already gathering.
        m_gatherAniId = aniId;
        m_fsm.SetNextStateIfDifferent(CST_GATHER);
        PlayAnimationEffectKeys(m_gatherAniId, 1.0f, 8);
    }
}

void CPc::OnGatherEnd()
{
    if (m_horzVelocity == 0.0f)
    {
        // EnterRestState knows only ground and air, so a character in water is sent to its
        // floating state here instead.
        if (m_bOnWater)
            m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_RIDE_SWIM : CST_SWIM_FLOAT);
        else
            EnterRestState();
    }
}

void CPc::OnCraft(int32_t aniId, int32_t skillId)
{
    // Halt clears both speeds and asks for a state through ApplyMoveState, so it has to run before
    // CST_CRAFT is requested. It goes through the virtual OnMessage, which lets the subclass take
    // part.
    if (m_horzVelocity != 0.0f)
        OnMessage(this, ENTM_HALT, 0, 0);
    m_craftAniId = aniId;
    m_fsm.SetNextState(CST_CRAFT);
    CCharacter::PlaySkillSound(skillId);
}

void CPc::OnCraftEnd(bool stand)
{
    if (stand)
    {
        const bool riding = HasVehicle();
        if (m_bOnWater)
            m_fsm.SetNextStateIfDifferent(riding ? CST_RIDE_SWIM : CST_SWIM_FLOAT);
        else
            m_fsm.SetNextStateIfDifferent(riding ? CST_VEHICLE_STAND : CST_STAND);
    }
    // The sounds stop even when the character is not asked to stand up.
    StopTrackedSound(9);
    StopTrackedSound(0);
}

void CPc::OnPlayActionAnimation(intptr_t aniId, intptr_t ratioValue)
{
    // The second argument is the address of a float, not the ratio itself; null means normal
    // speed.
    const float ratio = ratioValue != 0 ? *reinterpret_cast<const float*>(ratioValue) : 1.0f;
    OnMessage(this, ENTM_SET_ANIMATION, aniId, 0);
    PlayAnimationEffectKeys(static_cast<int32_t>(aniId), ratio, 11);
    PlayHitSoundKeys(static_cast<int32_t>(aniId), ratio);
}

void CPc::OnSkillAtTarget(CEntity* sender, int32_t skillId)
{
    SetAttachedTo(PcMessageCast<CGameBaseObject>(sender));
    m_curSkillId = skillId;
    // The same launch stage as in OnLaunchSkill, but here the state is not entered again if it is
    // already set.
    m_skillstate = 2;
    m_fsm.SetNextStateIfDifferent(CST_SKILL_LAUNCH);
    SERVER_INPUT_CHECK(0 == m_pVehicle, "CPc");
    PlaySkillStateSound(m_curSkillId, 3);
}

void CPc::OnModelById(intptr_t modelId)
{
    // -1 ends the single model and rebuilds the body from the stored look; any other id replaces
    // it by that model.
    if (modelId == -1)
        ResetModel(nullptr);
    else
        SetModelById(static_cast<int32_t>(modelId));
}

void CPc::OnSitOrStand(bool sit)
{
    // The current speeds and direction are copied in because ApplyMoveState stores whatever the
    // record holds; without them sitting down or standing up would also overwrite the movement.
    SPcMoveState record;
    record.horzVelocity = m_horzVelocity;
    record.vertVelocity = m_vertVelocity;
    record.backward = m_bMoveBack;
    record.sit = sit;
    record.moveKind = sit ? 0 : 1;
    ApplyMoveState(record);
}

void CPc::Halt()
{
    // Both speeds are cleared before the default record is applied, so no earlier jump or run is
    // left to influence the state.
    m_horzVelocity = 0.0f;
    m_vertVelocity = 0.0f;
    ApplyMoveState(SPcMoveState{});
}

void CPc::OnForceStand()
{
    // The second argument tells whether the character moves at all, as in OnMoveByPacket; false
    // with angle 0 is how a stop is expressed.
    SetMoveDirection(0.0f, false);
    SPcMoveState record;
    record.moveKind = PC_MOVE_FORCED_STAND;
    ApplyMoveState(record);
}

void CPc::SetRightWeapon(int32_t weaponType)
{
    m_rightWeaponType = weaponType;
    if (m_fsm.GetCurrentStateId() == CST_STAND && GetCombatFlag())
        EnterRestState();
}

void CPc::SetLeftWeapon(int32_t weaponType)
{
    m_leftWeaponType = weaponType;
    // Only the left hand decides this. Once set, GetAttackWeaponType answers 21 whatever the right
    // hand holds.
    m_bDualWeapon = !PcIsSingleHandType(m_leftWeaponType);
}

bool CPc::OnHitNumberRecord(CEntity* sender, intptr_t numberRecord)
{
    // The record is four 32-bit words: value, kind, extra and a last word of which only the first
    // byte is used. All 16 bytes are read, so the sender has to provide them.
    int32_t words[4] = {};
    if (!PcReadRecord(numberRecord, words))
        return false;
    uint8_t show = 0;
    std::memcpy(&show, &words[3], 1);
    ShowHitNumber(PcMessageCast<CGameObject>(sender), words[0], 0, words[1], words[2], words[1] == 1 ? 1 : 0, show);
    return true;
}

void CPc::OnCombatMode(CEntity* sender, intptr_t a1, intptr_t a2)
{
    // The character handles the message first, because placing the weapons and choosing the stand
    // animation follow from the mode it sets.
    CCharacter::OnMessage(sender, ENTM_COMBAT_MODE, a1, a2);
    PlaceWeaponsForCombatMode(m_fsm.GetCurrentStateId());
    if (m_fsm.GetCurrentStateId() == CST_STAND && m_vertVelocity == 0.0f)
        PlayStandAnimation();
    // The voice is heard on entering combat only, not on leaving it.
    if (a1 != 0)
        PlayVoice(0);
}

void CPc::OnHold(bool hold)
{
    if (hold)
    {
        // Holds nest: after two holds one release takes the count from 2 to 1 and the character
        // stays held, and the second release frees it.
        ++m_holdCount;
        m_fsm.SetNextStateIfDifferent(CST_HOLD);
    }
    else
    {
        // A surplus release stays at 0, since a negative count would swallow the next hold.
        // Releasing does not pull a character out of CST_DEATH.
        m_holdCount = m_holdCount > 0 ? m_holdCount - 1 : 0;
        if (m_holdCount == 0 && m_fsm.GetStateId() != CST_DEATH)
            EnterRestState();
    }
}

intptr_t CPc::OnSuppressIdle(CEntity* sender, intptr_t a1, intptr_t a2)
{
    m_bSuppressIdle = a1 != 0;
    // Only lifting the suppression in the stand state restarts the stand animation; every other
    // case, including lifting it elsewhere, stops the upper-body animation.
    if (!m_bSuppressIdle && m_fsm.GetStateId() == CST_STAND)
        PlayStandAnimation();
    else
        StopMixAnimation();
    return CGameObject::OnMessage(sender, ENTM_SUPPRESS_IDLE, a1, a2);
}

void CPc::OnHitKindOverride(bool on)
{
    m_bHitKindOverride = on;
    if (m_bHitKindOverride)
        PlayActionSound(9);
}

void CPc::CheckPcSender(CEntity* sender)
{
    if (!sender)
        KASSERT_TEXT(0, "pEntity가 NULL입니다.");
    else if (!PcMessageCast<CPc>(sender))
        KASSERT_TEXT(0, "pEntity가 pc가 아닙니다.");
}

void CPc::OnFallOrStand2(CEntity* sender, intptr_t a1, intptr_t a2)
{
    m_fsm.SetNextState(m_vertVelocity != 0.0f ? CST_JUMP : CST_STAND);
    CCharacter::OnMessage(sender, ENTM_FALL_OR_STAND_2, a1, a2);
}

void CPc::Restand()
{
    // Restarts the animation without touching the state machine, and only for a character that
    // really stands on the ground.
    if (m_fsm.GetCurrentStateId() == CST_STAND && m_vertVelocity == 0.0f)
        PlayStandAnimation();
}

// ---- movement by packet

bool CPc::OnMoveByPacket(int32_t id, intptr_t moveRecord)
{
    SMoveRecord move;
    // The record is copied before anything on the character changes, so a message without one has
    // no effect.
    if (!PcReadRecord(moveRecord, move))
        return false;
    // A dead character, or one whose launched skill locks its movement, does not start moving.
    if (id == ENTM_START_MOVE_BY_PACKET &&
        (m_bDead || (m_fsm.GetStateId() == CST_SKILL_LAUNCH && PcSkillMoveLockTime(m_curSkillId) != 0.0f)))
        return false;
    // Refused moves have returned by now, so they do not shift the character either.
    SetPosition(NiPoint3(move.position[0], move.position[1], move.position[2]));
    // mv: speed, speed ratio, two unused words, the look angle.
    const float speed = move.mv[0] * move.mv[1];
    // Only the horizontal part counts here. Speed 4 at ratio 1.5 gives 6; along (0.6, 0, 0.8) a
    // start of movement gets a horizontal speed of 3.6 and, further down, a vertical speed of 4.8.
    // A jump takes the full 6 as horizontal speed instead.
    const NiPoint3 velocity(speed * move.direction[0], speed * move.direction[1], 0.0f);
    m_horzVelocity = id == ENTM_JUMP_MOVE_BY_PACKET ? speed : velocity.Length();
    // Sets m_bMoveBack, which the record reads next, so the order matters.
    SetMoveDirection(move.mv[4], m_horzVelocity != 0.0f);
    SPcMoveState record;
    record.horzVelocity = m_horzVelocity;
    record.backward = m_bMoveBack;
    record.moveKind = move.moveType;
    if (id == ENTM_START_MOVE_BY_PACKET)
    {
        record.vertVelocity = move.direction[2] * speed;
        const bool walk = move.moveType == 2;
        // Changing between walking and running does not change the state id. The same state is
        // therefore asked for again so that it begins anew with the new m_bWalkMode, which is
        // stored before the request.
        const bool changed = walk != m_bWalkMode;
        m_bWalkMode = walk;
        const int32_t s = m_fsm.GetCurrentStateId();
        if (changed && (s == CST_RUN || s == CST_VEHICLE_RUN))
            m_fsm.SetNextState(s);
    }
    else
    {
        // A jump takes its vertical speed from the shared constant; the vertical part of the
        // packet's direction is not used.
        record.vertVelocity = g_jumpVelocity;
        record.inAir = true;
    }
    ApplyMoveState(record);
    return true;
}

bool CPc::OnStopByPacket(intptr_t stopRecord)
{
    SStopRecord stop;
    if (!PcReadRecord(stopRecord, stop))
        return false;
    SetPosition(NiPoint3(stop.position[0], stop.position[1], stop.position[2]));
    NiPoint3 direction(stop.direction[0], stop.direction[1], 0.0f);
    // A stop without a usable direction keeps the present heading. The finite test also catches
    // components so large that their squares overflow.
    if (direction.SqrLength() > 0.0f && std::isfinite(direction.SqrLength()))
    {
        direction.Unitize();
        if (m_pSceneObject)
            m_pSceneObject->SetHeading(-DirectionToAngle(direction.x, direction.y));
    }
    SetMoveDirection(0.0f, false);
    SPcMoveState record;
    // Stop type 1 ends in the water kind of movement, every other type in the ordinary one.
    record.moveKind = stop.stopType == 1 ? PC_MOVE_WATER : 1;
    ApplyMoveState(record);
    return true;
}

bool CPc::OnKnockBackByPacket(intptr_t knockRecord)
{
    SKnockRecord knock;
    if (!PcReadRecord(knockRecord, knock))
        return false;
    // The knock-back carries no position: the character is pushed from where it stands. Its
    // vertical speed comes from the record and not from g_jumpVelocity.
    const NiPoint3 velocity(knock.speed * knock.direction[0], knock.speed * knock.direction[1], 0.0f);
    m_horzVelocity = velocity.Length();
    SetMoveDirection(knock.lookAngle, m_horzVelocity != 0.0f);
    SPcMoveState record;
    record.horzVelocity = m_horzVelocity;
    record.vertVelocity = knock.verticalSpeed;
    record.backward = m_bMoveBack;
    record.moveKind = PC_MOVE_KNOCK_BACK;
    ApplyMoveState(record);
    return true;
}

// ---- attacks and damage

bool CPc::OnAttackNormal(CEntity* sender, intptr_t attackRecord)
{
    SAttackRecord attack;
    if (!PcReadRecord(attackRecord, attack))
        return false;
    // In the attack messages this object is the attacker and the sender is the target; in the
    // damage messages it is the other way round.
    CGameObject* pTarget = PcMessageCast<CGameObject>(sender);
    SERVER_INPUT_CHECK(pTarget, "CPc");
    SetAttachedTo(pTarget);
    // The time is looked up under the right weapon's own type, while the pending hit carries the
    // attack type, 21 for a dual wielder. The delay is added in seconds after the ratio has been
    // applied, so 200 ms adds 0.2 s at any attack speed.
    float t0 = GameProxyGetPcAttackAniValue(m_tribeGenderType, attack.aniRatio, m_rightWeaponType, attack.attackIndex);
    if (attack.hasDelay)
        t0 += static_cast<float>(attack.delay) / 1000.0f;
    AddPendingHit(pTarget, attack.value, GetHitKind(attack.critical != 0), t0, attack.attackIndex, attack.detailId,
                  GetAttackWeaponType());
    AddExtraHits(pTarget, attack, m_rightWeaponType, GetAttackWeaponType(), nullptr);
    // The hits are scheduled even when the record asks for no motion.
    if (attack.playMotion)
        OnAttackMotion(GetAttackWeaponType(), attack.attackIndex, attack.aniRatio, attack.critical != 0);
    return true;
}

bool CPc::OnDoubleAttackNormal(CEntity* sender, intptr_t rightRecord, intptr_t leftRecord)
{
    SAttackRecord right;
    SAttackRecord left;
    // Both records are required: with either one absent neither hand strikes.
    if (!PcReadRecord(rightRecord, right) || !PcReadRecord(leftRecord, left))
        return false;
    CGameObject* pTarget = PcMessageCast<CGameObject>(sender);
    SERVER_INPUT_CHECK(pTarget, "CPc");
    SetAttachedTo(pTarget);
    CGameInfo* info = PcMessageGameInfo();
    float rightBase = 0.0f;
    float leftBase = 0.0f;
    if (info)
    {
        const std::vector<float>& times =
            info->GetPcAttackAni(m_tribeGenderType, PC_MSG_DUAL_WEAPON_TYPE, right.attackIndex);
        // The dual entry is taken only when it holds exactly two times, right hand first. With any
        // other count both base times stay 0 and the main hits are due at once.
        if (times.size() == 2)
        {
            rightBase = times[0];
            leftBase = times[1];
            DebugTrace("rightOriginalHitTime %f %f", static_cast<double>(rightBase),
                       static_cast<double>(right.aniRatio));
            DebugTrace("leftOriginalHitTime %f %f", static_cast<double>(leftBase), static_cast<double>(right.aniRatio));
        }
    }
    // Both hands at the right record's ratio.
    const float rightTime = rightBase * right.aniRatio;
    // With times of 0.4 and 0.7 and a right-hand ratio of 0.5 the hits are due after 0.2 s and
    // 0.35 s.
    const float leftTime = leftBase * right.aniRatio;
    if (pTarget)
    {
        DebugTrace("ENTM_DOUBLE_ATTACK_NORMAL1 %f", static_cast<double>(rightTime));
        AddPendingHit(pTarget, right.value, GetHitKind(right.critical != 0), rightTime, right.attackIndex,
                      right.detailId, PC_MSG_DUAL_WEAPON_TYPE);
        DebugTrace("ENTM_DOUBLE_ATTACK_NORMAL2 %f", static_cast<double>(leftTime));
        AddPendingHit(pTarget, left.value, GetHitKind(left.critical != 0), leftTime, left.attackIndex, left.detailId,
                      PC_MSG_DUAL_WEAPON_TYPE);
    }
    // Extra hits are looked up under each hand's own weapon type but still reported as type 21,
    // like the main hits.
    AddExtraHits(pTarget, right, m_rightWeaponType, PC_MSG_DUAL_WEAPON_TYPE, "ENTM_DOUBLE_ATTACK_NORMAL3 %f");
    AddExtraHits(pTarget, left, m_leftWeaponType, PC_MSG_DUAL_WEAPON_TYPE, "ENTM_DOUBLE_ATTACK_NORMAL4 %f");
    // One animation shows both hands, so the right record alone decides whether and how it plays.
    if (right.playMotion)
        OnAttackMotion(PC_MSG_DUAL_WEAPON_TYPE, right.attackIndex, right.aniRatio, right.critical != 0);
    return true;
}

int32_t CPc::ChooseWeaponHitEffect(CEntity* attacker, const SDamageRecord& damage, bool critical)
{
    CGameInfo* info = PcMessageGameInfo();
    if (!info)
        return -1;
    // Weapon type -1 asks for the default effect and needs no attacker of any kind.
    if (damage.weaponType == -1)
        return info->GetDefaultWeaponHitEffect(critical);
    // The list is the attacking player's tribe-gender's; an attacker that is none has no entry.
    const CPc* pc = PcMessageCast<CPc>(attacker);
    const int32_t tribeGender = pc ? pc->GetTribeGenderType() : -1;
    // The entry is tested before either getter is called. Answering -1 makes OnDamagedByNormal
    // play no effect.
    if (!info->HasWeaponHitEffect(tribeGender, damage.weaponType, damage.attackIndex))
    {
        SERVER_INPUT_REPORT("CPc: no hit effect for weapon type %d, attack %d", damage.weaponType, damage.attackIndex);
        return -1;
    }
    return critical ? info->GetWeaponCriticalHitEffect(tribeGender, damage.weaponType, damage.attackIndex)
                    : info->GetWeaponHitEffect(tribeGender, damage.weaponType, damage.attackIndex);
}

bool CPc::OnDamagedByNormal(CEntity* sender, intptr_t damageRecord)
{
    SDamageRecord damage;
    if (!PcReadRecord(damageRecord, damage))
        return false;
    CGameObject* pAttacker = PcMessageCast<CGameObject>(sender);
    const bool critical = damage.result == 1;
    // The number is shown for a value of 0 as well, while the hit effect below needs a value other
    // than 0.
    ShowHitNumber(pAttacker, damage.value, 0, critical ? 1 : 0, damage.resultKind, critical ? 1 : 0, 1);
    if (damage.value != 0)
    {
        const int32_t effect = ChooseWeaponHitEffect(sender, damage, critical);
        if (effect >= 0)
            OnMessage(this, ENTM_PLAY_EFFECT, effect, 1);
    }
    if (critical)
        PlayHitMaterialSound(damage.detailId, 0);
    // The reaction depends on the result kind alone and not on the value, so a blocked hit of 0
    // still shows its guard or defence motion. Kinds outside 1 to 6 show none.
    switch (damage.resultKind)
    {
    case 1:
    case 2: OnDamageMotion(critical, damage.detailId); break;
    case 3: PlayDefenceSound(damage.detailId, 0); break;
    case 4: OnGuardMotion(); break;
    case 5: OnShieldDefenceMotion(); break;
    case 6: OnDefenceMotion(); break;
    default: break;
    }
    return true;
}

// ---- skills

void CPc::OnLaunchSkill(CEntity* sender, intptr_t skillPointer)
{
    // The argument is the address of the skill id, unlike in the cast message, which carries the
    // id itself.
    int32_t skillId = 0;
    if (!PcReadRecord(skillPointer, skillId))
        return;
    const float lock = PcSkillMoveLockTime(skillId);
    if (lock != 0.0f)
    {
        // A skill that locks movement brings the character to rest and drops its waiting messages
        // before the launch state is requested, so that the stop does not take the place of the
        // launch.
        m_horzVelocity = 0.0f;
        OnMessage(this, ENTM_LOCK_INPUT, 0, static_cast<intptr_t>(static_cast<int32_t>(lock)));
        ClearDelayedMessages();
        StopHere();
    }
    CGameObject* pTarget = PcMessageCast<CGameObject>(sender);
    SERVER_INPUT_CHECK(pTarget, "CPc");
    // Without a target the character stays attached to the one it had, so the launch goes on with
    // that.
    if (pTarget)
        SetAttachedTo(pTarget);
    m_curSkillId = skillId;
    m_skillstate = 2;
    // A rider keeps its riding state; only the skill id and stage are updated.
    if (!HasVehicle())
        m_fsm.SetNextState(CST_SKILL_LAUNCH);
}

void CPc::OnSkillHit(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    SSkillHitRecord hit;
    if (!PcReadRecord(a1, hit))
        return;
    CGameObject* pTarget = PcMessageCast<CGameObject>(sender);
    SERVER_INPUT_CHECK(pTarget, "CPc");
    const float hitTime = GameProxyGetPcSkillAttackAni(hit.skillId, id == ENTM_SKILL_EFFECT ? 0 : int32_t(a2),
                                                       GetAttackWeaponType(), m_tribeGenderType);
    // Damage by skill is kind 2 or, when critical, 3; the effect message uses 5 and 6. A critical
    // skill hit gives 2 + 1 = 3, the value OnDamagedBySkill tests for, and 6 is its critical heal.
    // The result message sets 2 or 5 and ignores the critical flag.
    int32_t kind = 2 + (hit.critical ? 1 : 0);
    if (id == ENTM_SKILL_EFFECT)
        kind = 5 + (hit.critical ? 1 : 0);
    else if (id == ENTM_SKILL_RESULT)
        kind = a2 != 0 ? 5 : 2;
    // The skill id travels as the detail id, which is where OnDamagedBySkill looks for the skill's
    // effects and sound.
    AddPendingHit(pTarget, hit.value, kind, hitTime, 0, hit.skillId, GetAttackWeaponType());
}

bool CPc::OnDamagedBySkill(CEntity* sender, int32_t id, intptr_t hitRecord)
{
    SPcHitRecord hit;
    if (!PcReadRecord(hitRecord, hit))
        return false;
    CGameObject* pAttacker = PcMessageCast<CGameObject>(sender);
    const bool heal = id == ENTM_HEALED_BY_SKILL;
    const bool critical = hit.hitKind == (heal ? 6 : 3);
    ShowHitNumber(pAttacker, hit.value, 0, heal ? 2 : 4, -1, critical ? 1 : 0, 1);
    // Damage of 0 shows only its number and sound, while a heal of 0 still plays its effects. A
    // heal causes no damage motion.
    if (hit.value != 0 || heal)
    {
        CGameInfo* info = PcMessageGameInfo();
        if (const std::vector<int32_t>* effects = info ? info->FindSkillDamageEffectList(hit.detailId) : nullptr)
            for (int32_t effect : *effects)
                OnMessage(this, ENTM_PLAY_EFFECT, effect, 1);
        if (!heal)
            OnDamageMotion(critical, -1);
    }
    PlaySkillStateSound(hit.detailId, 4);
    return true;
}

// ---- states asked for by message

void CPc::OnEnterStateMessage(int32_t id, int32_t state)
{
    // A character that has begun to move is left alone, so a late motion end cannot pull it out of
    // its run.
    if (m_horzVelocity != 0.0f)
        return;
    const int32_t s = m_fsm.GetStateId();
    // These states give way to the state named in the message. Gathering, floating and, for
    // ENTM_MOTION_END, standing on a vehicle are instead entered again as themselves, and other
    // states keep running.
    if (s == CST_STAND || s == CST_SKILL_LAUNCH || s == CST_SIT_DOWN || s == CST_ACTION)
        m_fsm.SetNextState(state);
    else if (s == CST_GATHER || s == CST_SWIM_FLOAT || (id == ENTM_MOTION_END && s == CST_VEHICLE_STAND))
        m_fsm.SetNextState(s);
    CGameObject::OnMessage(this, ENTM_SET_FACIAL_MORPH, -1, 0);
}

void CPc::OnActionAnimation(int32_t aniId)
{
    if (m_bOnWater || m_horzVelocity != 0.0f || m_bDead)
        return;
    // The face changes for a rider too; only the body animation below is limited to characters on
    // foot.
    SetFacialExpression(aniId);
    if (HasVehicle())
        return;
    OnMessage(this, ENTM_RESET_IDLE, 0, 0);
    OnMessage(this, ENTM_ACTION_ANIMATION, 1, 0);
    CGameObject::OnMessage(this, ENTM_WEAPON_PLACEMENT, 1, 0);
    m_motionEnds.clear();
    SIntFloat cycle{0, 0.0f};
    const bool answered =
        CGameObject::OnMessage(this, ENTM_GET_ANIMATION_CYCLE, aniId, reinterpret_cast<intptr_t>(&cycle)) != 0;
    // The ratio is 1 only when the body answers and reports a value other than 0 for the
    // animation, else 0. It is set with the id before CST_ACTION is requested.
    m_actionAniRatio = answered && cycle.intValue != 0 ? 1.0f : 0.0f;
    m_actionAniId = aniId;
    m_fsm.SetNextState(CST_ACTION);
}

// ---- what the body reports

void CPc::OnAnimationEnd(int32_t aniId)
{
    // Most cases act only if the state that played the clip is still set. The end of a clip whose
    // state has been left in the meantime is then ignored instead of breaking into the new state.
    const int32_t s = m_fsm.GetStateId();
    const bool riding = HasVehicle();
    switch (aniId)
    {
    case 1110003:
    case 1110004:
    case 1110005:
    case 1110006:
    case 1110008:
    case 1120003:
    case 1120004:
    case 1120005: PlayHitSoundKeys(aniId, 1.0f); return;
    case PCA_LIFEJOB_SUCCESS:
    case PCA_LIFEJOB_FAIL:
        if (m_bOnWater)
            m_fsm.SetNextStateIfDifferent(riding ? CST_RIDE_SWIM : CST_SWIM_FLOAT);
        else
            m_fsm.SetNextStateIfDifferent(riding ? CST_VEHICLE_STAND : CST_STAND);
        PlayHitSoundKeys(aniId, 1.0f);
        return;
    case PCA_LAND:
        if (s == CST_LANDING || s == CST_VEHICLE_LANDING)
            EnterRestState();
        return;
    case PCA_STAND_UP:
        if (s == CST_STAND_UP)
            EnterRestState();
        return;
    case PCA_WAIT_CLIP_1:
    case PCA_WAIT_CLIP_2:
        // Entering the stand state again starts the waiting afresh after an idle clip.
        if (s == CST_STAND || s == CST_VEHICLE_STAND)
            m_fsm.SetNextState(m_vertVelocity != 0.0f ? (riding ? CST_VEHICLE_JUMP : CST_JUMP)
                                                      : (riding ? CST_VEHICLE_STAND : CST_STAND));
        return;
    case PCA_SIT_DOWN:
        // The sit-down clip is followed by the sitting animation within the same state.
        if (s == CST_SIT_DOWN)
            OnMessage(this, ENTM_SET_ANIMATION, PCA_SIT, 0);
        return;
    case PCA_JUMP:
        // The jump clip ends before the flight does, so the fall animation takes over. When riding
        // it goes to the vehicle, which carries the jump.
        if (s == CST_JUMP)
            CGameObject::OnMessage(this, ENTM_SET_ANIMATION, PCA_FALL, 0);
        else if (s == CST_VEHICLE_JUMP && m_pVehicle)
            m_pVehicle->OnMessage(this, ENTM_SET_ANIMATION, PCA_FALL, 0);
        return;
    case PCA_VEHICLE_CLIP:
        if (s == CST_VEHICLE_STAND)
            m_fsm.SetNextState(CST_VEHICLE_STAND);
        return;
    case PCA_LAND_BACK:
        if (s == CST_LANDING_BACK)
            m_fsm.SetNextStateIfDifferent(CST_WALK_BACK);
        return;
    case PCA_SWIM_DEATH: m_fsm.SetNextStateIfDifferent(CST_DEAD); return;
    case PCA_JOB_CHANGE: CGameObject::OnMessage(this, ENTM_SET_ANIMATION, PCA_WAIT_BASIC, 0); return;
    case 2120001:
    case 2130001:
    case 2230001:
        if (s == CST_SKILL_CAST)
        {
            m_fsm.SetNextState(m_vertVelocity != 0.0f ? (riding ? CST_VEHICLE_JUMP : CST_JUMP)
                                                      : (riding ? CST_VEHICLE_STAND : CST_STAND));
            m_skillstate = -1;
        }
        return;
    case PCA_KNOCK_START: m_fsm.SetNextStateIfDifferent(CST_KNOCK_AND_FLOWN); return;
    default: break;
    }
    // Both bounds are excluded: 2310001 to 2310018 end the cast.
    if (aniId > 2310000 && aniId < 2310019 && s == CST_SKILL_CAST)
        EnterRestState();
}

void CPc::OnTextKey(int32_t aniId, const char* key)
{
    const int32_t s = m_fsm.GetStateId();
    // This key lets a landing clip pass into the run or the backward walk before it is finished.
    // It is handled ahead of the invisibility test because an invisible character must change
    // state as well.
    if (PcIsTextKey(key, "begin_run"))
    {
        if (s == CST_LANDING_RUN)
            m_fsm.SetNextStateIfDifferent(CST_RUN);
        else if (s == CST_LANDING_BACK)
            m_fsm.SetNextStateIfDifferent(CST_WALK_BACK);
        else if (s == CST_VEHICLE_LANDING_RUN)
            m_fsm.SetNextStateIfDifferent(CST_VEHICLE_RUN);
        else if (s == CST_VEHICLE_LANDING_BACK)
            m_fsm.SetNextStateIfDifferent(CST_VEHICLE_WALK_BACK);
        return;
    }
    // From here on there are only visible and audible traces of a step, and an invisible character
    // leaves none.
    if (IsInvisible())
        return;
    const bool left = PcIsTextKey(key, "left_foot");
    if (!left && !PcIsTextKey(key, "right_foot"))
        return;
    const bool riding = HasVehicle();
    // Marks and the model effect belong to dry ground, the splash to water. A rider makes neither
    // mark nor splash, but the footstep sound follows in every case.
    if (!m_bWaterFound)
    {
        if (!riding)
        {
            NiPoint3 right = GetRightVector();
            OnMessage(this, ENTM_FOOT_MARK, left ? 1 : 0, reinterpret_cast<intptr_t>(&right));
        }
        if (aniId != PCA_BACK_WALK)
            OnMessage(this, ENTM_PLAY_MODEL_EFFECT, 0, 0);
    }
    else if (!riding)
    {
        OnMessage(this, ENTM_PLAY_EFFECT, PC_MSG_SPLASH_EFFECT, 1);
    }
    PlayFootstepSound(left);
}
