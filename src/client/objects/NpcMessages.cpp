// The non-player character's message handler: movement, stops and knock-backs by packet, the
// attacks it makes (pending hits on its target) and suffers, skills, model changes, state
// requests and its body's animation reports. What it does not consume goes on to the character.
#include "client/objects/Npc.h"

#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Pc.h"
#include "client/scene/Decal.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SkinnedModel.h"
#include "client/tables/PcShape.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/world/GameWorld.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr float NPC_MSG_PI = 3.14159265358979f;
// Key of the event effect that OnKnockBack asks the game info for.
constexpr int32_t NPC_MSG_KNOCK_EVENT = 4;

// Copies sizeof(T) bytes out of the memory a message argument points at, so the handler works on
// its own copy and changes to it do not reach the sender. On a null pointer the record stays as it
// was and the result is false. T must be plain data, and it may be an array: int32_t[4] reads 16
// bytes.
template <class T>
bool NpcReadRecord(intptr_t pointer, T& record)
{
    if (pointer == 0)
        return false;
    std::memcpy(&record, reinterpret_cast<const void*>(pointer), sizeof(record));
    return true;
}

// Checks the sender's runtime type before the downcast. The result can be null, so a handler has
// to test it before reading anything through it.
CGameObject* NpcCastObject(CEntity* sender)
{
    return static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, sender));
}

// The animations a developer steps through with message 30, as "id name" and id.
struct SNpcDebugAnimation
{
    const char* text;
    int32_t id;
};
// The order here is the order of stepping. Entries can be added or moved freely, because the count
// is derived from the array and the index wraps on that count.
constexpr SNpcDebugAnimation NPC_DEBUG_ANIMATIONS[] = {
    {"1020001 WAIT_BASIC_01", 1020001},
    {"1020002 WAIT_CLIP_01", 1020002},
    {"1020003 WAIT_CLIP_02", 1020003},
    {"1060001 WALK_01", 1060001},
    {"1070001 RUN_01", 1070001},
    {"1010001 COMMU_01", 1010001},
    {"2010001 CMB_WAIT_01", 2010001},
    {"2010002 CMB_ATK_01", 2010002},
    {"2010003 CMB_UPATK_01", 2010003},
    {"2140501 CMB_CRIATK_01", 2140501},
    {"2200001 CMB_DEATH_01", 2200001},
    {"2170001 CMB_DEF_SHILED_01", 2170001},
    {"2170501 CMB_DEF_01", 2170501},
    {"2180001 CMB_NDMG_01", 2180001},
    {"2180002 CMB_UPNDMG_01", 2180002},
    {"2180005 CMB_DOWN_01", 2180005},
    {"2180007 CMB_DOWN_UP_01", 2180007},
    {"2180008 CMB_FAINT_01", 2180008},
    {"2180009 CMB_KNOCK_START_01", 2180009},
    {"2180010 CMB_KNOCK_LOOP_01", 2180010},
    {"2180011 CMB_KNOCK_END_01", 2180011},
    {"2110001 CMB_M_CAST_01", 2110001},
    {"2120001 CMB_M_SHOOT_01", 2120001},
    {"2260001 CMB_R_CAST", 2260001},
    {"2130001 CMB_R_SHOOT", 2130001},
    {"1020004 WAIT_CLIP_03", 1020004},
    {"2160001 CMB_AVOID_01", 2160001},
    {"2170502 CMB_UPDEF_01", 2170502},
    {"3010002 EMO_ACTION_02", 3010002},
};
constexpr int32_t NPC_DEBUG_ANIMATION_COUNT = sizeof(NPC_DEBUG_ANIMATIONS) / sizeof(NPC_DEBUG_ANIMATIONS[0]);

// The pointer comparison comes first and settles identical pointers at once. A null key then fails
// the second test before strcmp can read it; name itself must not be null.
bool NpcIsKey(const char* key, const char* name)
{
    return key == name || (key && std::strcmp(key, name) == 0);
}
} // namespace

// Builds a hit number record and sends it to this character as ENTM_SHOW_HIT_NUMBER, with the
// attacker in the first argument. OnMessage below has no case for that id, so it goes straight on
// to the character class. The record lives on this stack frame, so its address is good only until
// the call returns.
void CNpc::SendHitNumber(CGameObject* attacker, int32_t value, int32_t numberType, int32_t style, int32_t displayKind,
                         uint8_t flag, uint8_t show)
{
    CGameObject* player = CGameWorld::Exists() ? CGameWorld::Get()->GetPlayer() : nullptr;
    // Numbers are shown only for hits made by the world's own player. A null attacker never equals
    // a non-null player, so callers may pass the result of a failed cast.
    if (!player || player != attacker)
        return;
    SHitNumberRecord record;
    record.value = value;
    record.numberType = numberType;
    record.style = style;
    record.displayKind = displayKind;
    record.flag = flag;
    record.show = show;
    OnMessage(this, ENTM_SHOW_HIT_NUMBER, reinterpret_cast<intptr_t>(attacker), reinterpret_cast<intptr_t>(&record));
}

// Each case ends in one of three ways. A break lets the character class handle the same message
// afterwards; a return keeps it from there, unless the handler has forwarded it itself; passOn
// runs the handler first and forwards only if a record was read. When adding a case, choose with
// care: forwarding twice would make the base class act twice.
intptr_t CNpc::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    // A handler that finds no record in the message ends it there.
    const auto passOn = [&](bool recordRead) { return recordRead ? CCharacter::OnMessage(sender, id, a1, a2) : 0; };
    switch (id)
    {
    case ENTM_SET_ANI_RATIO: ApplyAniRatio(sender, a1, a2); return 0;
    case ENTM_ANIMATION_END: OnAnimationEnd(static_cast<int32_t>(a1)); break;
    case ENTM_TEXT_KEY: OnTextKey(reinterpret_cast<const char*>(a2)); break;
    case ENTM_START_MOVE_BY_PACKET: return passOn(StartMoveByPacket(a1));
    case ENTM_STOP_MOVE_BY_PACKET:
    // Both ids share one handler, but only the stop rewrites the record. As passOn evaluates its
    // argument first, the character class then reads the rewritten one.
    case ENTM_WARP_MOVE_BY_PACKET: return passOn(StopMoveByPacket(a1, id == ENTM_STOP_MOVE_BY_PACKET));
    case ENTM_FALL_OR_STAND: m_fsm.SetNextStateIfDifferent(CST_STAND); return 0;
    case ENTM_DEBUG_NEXT_ANIMATION: StepDebugAnimation(a1 != 0); break;
    case ENTM_ATTACK_NORMAL: return passOn(OnAttackNormal(sender, a1));
    case ENTM_DAMAGED_BY_NORMAL: return passOn(OnDamagedByNormal(sender, a1));
    case ENTM_ATTACK_READY: OnAttackReady(a1 != 0); break;
    case ENTM_DEAD: OnDead(); break;
    case ENTM_REVIVED: OnRevived(); break;
    case ENTM_LIE_DEAD: m_fsm.SetNextStateIfDifferent(CST_DEAD); break;
    case ENTM_MOUNT: OnMount(static_cast<int32_t>(a1)); return 0;
    case ENTM_DISMOUNT: OnDismount(); return 0;
    case ENTM_CAST_SKILL: OnCastSkill(static_cast<int32_t>(a1)); break;
    case ENTM_LAUNCH_SKILL: return passOn(OnLaunchSkill(sender, a1));
    case ENTM_SKILL_HIT: return passOn(OnSkillHit(sender, a1, a2));
    case ENTM_DAMAGED_BY_SKILL:
    case ENTM_HEALED_BY_SKILL: return passOn(OnDamagedBySkill(sender, a1, id == ENTM_HEALED_BY_SKILL));
    case ENTM_HIT_NUMBER_ONLY: OnHitNumberOnly(sender, static_cast<int32_t>(a1)); break;
    case ENTM_CHANGE_MODEL: ChangeModel(static_cast<int32_t>(a1), static_cast<int32_t>(a2)); break;
    case ENTM_PLAY_ACTION: OnPlayAction(static_cast<int32_t>(a1), a2); break;
    // Queries are answered by the return value itself, so they must not fall through to the
    // character class.
    case ENTM_GET_MODEL_TYPE: return m_modelType;
    case ENTM_MARK_COLOUR: return m_npcType;
    case ENTM_SKILL_AT_TARGET: OnSkillAtTarget(sender, static_cast<int32_t>(a1)); break;
    case ENTM_LAUNCH_SKILL_TO_POS: OnLaunchSkillToPosition(static_cast<int32_t>(a1), a2); break;
    // Only the model changes here; the current npc type is handed back in, whereas
    // ENTM_CHANGE_MODEL brings its own type.
    case ENTM_MODEL_BY_ID: ChangeModel(static_cast<int32_t>(a1), m_npcType); break;
    case ENTM_MODEL_BY_APPEARANCE: OnModelByAppearance(a1); break;
    case ENTM_KNOCK_BACK:
    // Returns the handler's answer directly, because OnKnockBack forwards to CGameObject and
    // leaves the character class out.
    case ENTM_KNOCK_BACK_2: return OnKnockBack(sender, id, a1, a2);
    case ENTM_ATTACK_MOTION_END:
    case ENTM_MOTION_END: OnMotionEnd(static_cast<int32_t>(a1)); break;
    case ENTM_FORCE_STAND: OnForceStand(); break;
    case ENTM_SET_NPC_HEADING: OnSetHeading(a1, a2 != 0); break;
    case ENTM_HIT_NUMBER_RECORD: return passOn(OnHitNumberRecord(sender, a1));
    case ENTM_COMBAT_MODE: OnCombatMode(sender, a1, a2); return 0;
    case ENTM_PLAY_MERCHANT_SOUND: PlayMerchantSound(static_cast<int32_t>(a1)); break;
    case ENTM_FALL_OR_STAND_2: OnFallOrStand2(sender, a1, a2); return 0;
    case ENTM_EMOTION: OnEmotion(a1); return 0;
    case ENTM_NEXT_RUN_ANIMATION: m_nextRunAniId = static_cast<int32_t>(a1); break;
    case ENTM_SET_PASSABLE_A: m_bPassableA = a1 != 0; break;
    case ENTM_SET_PASSABLE_B: m_bPassableB = a1 != 0; break;
    default: break;
    }
    return CCharacter::OnMessage(sender, id, a1, a2);
}

// Forwards the message itself, so its case returns 0 instead of breaking. The old ratio has to be
// read before the base call, which may change it.
void CNpc::ApplyAniRatio(CEntity* sender, intptr_t a1, intptr_t a2)
{
    const float before = m_aniRatio;
    CCharacter::OnMessage(sender, ENTM_SET_ANI_RATIO, a1, a2);
    // Only a running character needs its current clip adjusted at once, and only when the ratio
    // really changed; in other states the new value is just stored.
    if (m_aniRatio != before && m_fsm.GetCurrentStateId() == CST_RUN)
    {
        const intptr_t playing = CGameObject::OnMessage(this, ENTM_GET_TARGET_ANIMATION, 0, 0);
        // The frequency travels as a pointer to the member, not as a value, since the argument is
        // an integer.
        CGameObject::OnMessage(this, ENTM_SET_ANIMATION_FREQUENCY, playing, reinterpret_cast<intptr_t>(&m_aniRatio));
    }
}

void CNpc::OnTextKey(const char* key)
{
    if (NpcIsKey(key, "left_foot"))
        PlayFootstepSound(true);
    else if (NpcIsKey(key, "right_foot"))
        PlayFootstepSound(false);
}

// Turns the packet's direction and speed factors into a horizontal and a vertical speed for
// ApplyMoveState. With direction (0.6, 0.8, 0) and factors 5 and 1.2, speed is 6, the horizontal
// length is 1, and the result is 6 horizontal and 0 vertical. The direction is not normalised, so
// its length scales the speed.
bool CNpc::StartMoveByPacket(intptr_t moveRecord)
{
    SMoveRecord move;
    if (!NpcReadRecord(moveRecord, move))
        return false;
    const float speed = move.mv[0] * move.mv[1];
    SPcMoveState record;
    record.horzVelocity =
        std::sqrt(move.direction[0] * move.direction[0] + move.direction[1] * move.direction[1]) * speed;
    record.vertVelocity = move.direction[2] * speed;
    // An angle of pi in mv[4] means moving backward; the comparison is approximate because the
    // value is a float.
    record.backward = AlmostSame(move.mv[4], NPC_MSG_PI);
    record.moveKind = move.moveType;
    ApplyMoveState(record);
    return true;
}

bool CNpc::StopMoveByPacket(intptr_t stopRecord, bool stopHere)
{
    SStopRecord stop;
    if (!NpcReadRecord(stopRecord, stop))
        return false;
    if (stopHere)
    {
        // The path ends where the character stands: the caller's record says so too.
        const NiPoint3 here = GetPosition();
        stop.position[0] = here.x;
        stop.position[1] = here.y;
        stop.position[2] = here.z;
        // Writes the changed copy back into the sender's memory, which must therefore be writable.
        // Without it the character class, which gets the same pointer next, would still see the
        // packet's position.
        std::memcpy(reinterpret_cast<void*>(stopRecord), &stop, sizeof(stop));
    }
    SPcMoveState record;
    // Stop type 1 ends in the water move kind; any other value gives kind 1.
    record.moveKind = stop.stopType == 1 ? PC_MOVE_WATER : 1;
    ApplyMoveState(record);
    return true;
}

// Moves one entry through the debug table and wraps at both ends. The index is shared by all
// characters. With 29 entries it starts at 29, so a first step forward gives 0 and a first step
// back gives 28.
void CNpc::StepDebugAnimation(bool forward)
{
    // The index lives for the whole run and starts past the end.
    static int32_t index = NPC_DEBUG_ANIMATION_COUNT;
    if (forward)
        index = index + 1 >= NPC_DEBUG_ANIMATION_COUNT ? 0 : index + 1;
    else
        index = index - 1 < 0 || index - 1 >= NPC_DEBUG_ANIMATION_COUNT ? NPC_DEBUG_ANIMATION_COUNT - 1 : index - 1;
    const SNpcDebugAnimation& entry = NPC_DEBUG_ANIMATIONS[index];
    PrintConsole(KTEXT("npc 단축키에니 %s = %d"), entry.text, entry.id);
    // Sets the clip directly on the game object without asking the state machine, so the current
    // state stays as it is and may replace the clip later.
    CGameObject::OnMessage(this, ENTM_SET_ANIMATION, entry.id, 0);
}

void CNpc::OnAttackReady(bool ready)
{
    // Without a selection mark there is nothing to colour, and the message still goes on to the
    // character.
    if (m_pSelectionMark)
        m_pSelectionMark->SetColorIndex(ready ? 2 : 1);
}

void CNpc::OnDead()
{
    m_bDead = true;
    m_fsm.SetNextState(CST_DEATH);
}

// Clears the dead flag, then picks the state from the horizontal speed: a character with a path
// under way resumes running, and a still one stands, on its vehicle if it has one.
void CNpc::OnRevived()
{
    m_bDead = false;
    if (m_horzVelocity != 0.0f)
        m_fsm.SetNextStateIfDifferent(CST_RUN);
    else
        m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_VEHICLE_STAND : CST_STAND);
}

void CNpc::OnMount(int32_t vehicleId)
{
    RideVehicle(vehicleId);
    m_fsm.SetNextState(m_zVelocity != 0.0f ? CST_VEHICLE_JUMP : CST_VEHICLE_STAND);
}

void CNpc::OnDismount()
{
    GetOffVehicle();
    m_fsm.SetNextState(m_zVelocity != 0.0f ? CST_JUMP : CST_STAND);
}

void CNpc::OnCastSkill(int32_t skillId)
{
    // A cast is dropped in the jump state or on a vehicle, leaving the previous skill id and stage
    // untouched.
    if (m_fsm.GetStateId() != CST_JUMP && !HasVehicle())
    {
        m_curSkillId = skillId;
        // Stage 0 goes with the cast and stage 2 with the launch. Id and stage are written before
        // the state is requested, so they are in place whenever that state begins.
        m_skillstate = 0;
        m_fsm.SetNextState(CST_SKILL_CAST);
    }
}

// The sender is the skill's target, and the record begins with the skill id. If the sender is no
// game object the earlier attachment stays, but the launch still goes ahead.
bool CNpc::OnLaunchSkill(CEntity* sender, intptr_t skillRecord)
{
    int32_t skillId = 0;
    if (!NpcReadRecord(skillRecord, skillId))
        return false;
    CGameObject* pTarget = NpcCastObject(sender);
    SERVER_INPUT_CHECK(pTarget, "CNpc");
    if (pTarget)
        SetAttachedTo(pTarget);
    m_curSkillId = skillId;
    m_skillstate = 2;
    m_fsm.SetNextState(CST_SKILL_LAUNCH);
    SERVER_INPUT_CHECK(0 == m_pVehicle, "CNpc");
    return true;
}

bool CNpc::OnDamagedBySkill(CEntity* sender, intptr_t hitRecord, bool heal)
{
    SPcHitRecord hit;
    if (!NpcReadRecord(hitRecord, hit))
        return false;
    CGameObject* pAttacker = NpcCastObject(sender);
    SERVER_INPUT_CHECK(pAttacker, "CNpc");
    // The critical kind differs by message: 6 for a heal, 3 for damage. The 3 matches what
    // OnSkillHit writes for a critical skill hit.
    const bool critical = hit.hitKind == (heal ? 6 : 3);
    SendHitNumber(pAttacker, hit.value, 1, heal ? 2 : 4, -1, critical ? 1 : 0, 0);
    // Damage of 0 plays neither effects nor a hit motion, while a heal of 0 still plays its
    // effects. A heal never causes a hit motion.
    if (hit.value != 0 || heal)
    {
        CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
        if (const std::vector<int32_t>* effects = info ? info->FindSkillDamageEffectList(hit.detailId) : nullptr)
            for (int32_t effect : *effects)
                OnMessage(this, ENTM_PLAY_EFFECT, effect, 1);
        if (!heal)
            OnHitMotion(critical, -1);
    }
    // Played for zero values too, as it stands outside the test above.
    PlaySkillStateSound(hit.detailId, 4);
    return true;
}

void CNpc::OnHitNumberOnly(CEntity* sender, int32_t displayKind)
{
    CGameObject* pAttacker = NpcCastObject(sender);
    SERVER_INPUT_CHECK(pAttacker, "CNpc");
    // There is no amount to show: the value is 0, and displayKind tells what to display instead.
    SendHitNumber(pAttacker, 0, 1, 4, displayKind, 0, 1);
}

void CNpc::OnPlayAction(int32_t aniId, intptr_t ratio)
{
    // The ratio arrives as a pointer to a float, and null becomes 0. The effect and sound keys
    // below use 1.0 whatever ratio was sent.
    PlayAction(aniId, ratio != 0 ? *reinterpret_cast<const float*>(ratio) : 0.0f);
    PlayAnimationEffectKeys(aniId, 1.0f, 1);
    PlayHitSoundKeys(aniId, 1.0f);
}

void CNpc::OnSkillAtTarget(CEntity* sender, int32_t skillId)
{
    CGameObject* target = NpcCastObject(sender);
    SERVER_INPUT_CHECK(target, "CNpc");
    SetAttachedTo(target);
    m_curSkillId = skillId;
    m_skillstate = 2;
    // Unlike OnLaunchSkill, this asks for the launch state only if it differs, so a launch already
    // in progress is not requested again.
    m_fsm.SetNextStateIfDifferent(CST_SKILL_LAUNCH);
    SERVER_INPUT_CHECK(0 == m_pVehicle, "CNpc");
    PlaySkillStateSound(m_curSkillId, 3);
}

void CNpc::OnLaunchSkillToPosition(int32_t skillId, intptr_t position)
{
    PrintConsole("ENTM_LAUNCH_SKILL_TO_POS %d", skillId);
    m_curSkillId = skillId;
    // Without a position the effect target from an earlier skill stays in force, and the launch is
    // still requested.
    if (position != 0)
    {
        float target[3];
        std::memcpy(target, reinterpret_cast<const void*>(position), sizeof(target));
        SetEffectTargetPos(NiPoint3(target[0], target[1], target[2]));
    }
    m_skillstate = 2;
    m_fsm.SetNextStateIfDifferent(CST_SKILL_LAUNCH);
    SERVER_INPUT_CHECK(0 == m_pVehicle, "CNpc");
}

void CNpc::OnModelByAppearance(intptr_t appearance)
{
    if (appearance != 0)
        SetAppearance(*reinterpret_cast<const SPcShape*>(appearance));
}

// Feeds the knock-back into ApplyMoveState like a move packet, then plays the knock event's
// effect. Only the horizontal part is scaled by speed: direction (0, 1) with speed 120 gives 120,
// while verticalSpeed is taken as it is.
intptr_t CNpc::OnKnockBack(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    SKnockRecord knock;
    if (!NpcReadRecord(a1, knock))
        return 0;
    SPcMoveState record;
    record.horzVelocity =
        std::sqrt(knock.direction[0] * knock.direction[0] + knock.direction[1] * knock.direction[1]) * knock.speed;
    record.vertVelocity = knock.verticalSpeed;
    record.backward = AlmostSame(knock.lookAngle, NPC_MSG_PI);
    record.moveKind = PC_MOVE_KNOCK_BACK;
    record.knockMoveMode = knock.knockValue;
    ApplyMoveState(record);
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    SEventEffectPlay play{1, 1};
    // Without a game info the message is still sent, with a null effect.
    OnMessage(this, ENTM_PLAY_EVENT_EFFECT,
              reinterpret_cast<intptr_t>(info ? info->GetEventEffect(NPC_MSG_KNOCK_EVENT) : nullptr),
              reinterpret_cast<intptr_t>(&play));
    return CGameObject::OnMessage(sender, id, a1, a2);
}

// Acts only on a character that is not moving and is standing, launching a skill or floating; in
// any other state the report is ignored, so a late motion end cannot break off a run, a knock-back
// or a death.
void CNpc::OnMotionEnd(int32_t nextState)
{
    const int32_t s = m_fsm.GetStateId();
    if (m_horzVelocity == 0.0f && (s == CST_STAND || s == CST_SKILL_LAUNCH || s == CST_SWIM_FLOAT))
    {
        // While standing, or after a heading was set with the turn flag, a request for the state
        // already active is skipped. Otherwise it is made unconditionally.
        if (m_bTurnFlag || s == CST_STAND)
            m_fsm.SetNextStateIfDifferent(nextState);
        else
            m_fsm.SetNextState(nextState);
    }
}

void CNpc::OnForceStand()
{
    SPcMoveState record;
    record.moveKind = PC_MOVE_FORCED_STAND;
    ApplyMoveState(record);
}

void CNpc::OnSetHeading(intptr_t heading, bool turn)
{
    // The heading is a pointer to an angle. Models that do not turn ignore the whole message,
    // including the turn flag that OnMotionEnd reads.
    if (!m_bNoTurn && heading != 0)
    {
        m_bTurnFlag = turn;
        const float angle = *reinterpret_cast<const float*>(heading);
        // A NaN or infinite angle is dropped here, so it never reaches the scene object; the turn
        // flag has been taken over by then.
        if (m_pSceneObject && std::isfinite(angle))
            m_pSceneObject->SetHeading(angle);
    }
}

// Reads four words: value, style, display kind, and a last one of which only the first byte
// counts. Style 1 also sets the flag passed along with the number.
bool CNpc::OnHitNumberRecord(CEntity* sender, intptr_t numberRecord)
{
    int32_t words[4] = {};
    if (!NpcReadRecord(numberRecord, words))
        return false;
    CGameObject* pAttacker = NpcCastObject(sender);
    SERVER_INPUT_CHECK(pAttacker, "CNpc");
    uint8_t show = 0;
    // Copies just the first byte in memory, so whatever the other three bytes hold has no
    // influence.
    std::memcpy(&show, &words[3], 1);
    SendHitNumber(pAttacker, words[0], 1, words[1], words[2], words[1] == 1 ? 1 : 0, show);
    return true;
}

// The character class handles the mode first, and the weapons are placed afterwards for the
// current state. The voice plays only when the mode is switched on.
void CNpc::OnCombatMode(CEntity* sender, intptr_t a1, intptr_t a2)
{
    CCharacter::OnMessage(sender, ENTM_COMBAT_MODE, a1, a2);
    PlaceWeaponsForCombatMode(m_fsm.GetCurrentStateId());
    if (a1 != 0)
        PlayCombatSound(0);
}

void CNpc::PlayMerchantSound(int32_t action)
{
    // Only npc types 1 and 4 have merchant sounds; for others the message passes without one.
    if ((m_npcType == 1 || m_npcType == 4) && CGameInfo::Exists())
    {
        SoundParam param;
        PlayManagedSound(CGameInfo::Get()->GetMerchantActionSound(m_npcId, action, param), param, 2, 1);
    }
}

// Requests the state before forwarding the message itself, which is why its case returns 0. Any
// vertical speed other than exactly 0 counts as being in the air.
void CNpc::OnFallOrStand2(CEntity* sender, intptr_t a1, intptr_t a2)
{
    m_fsm.SetNextState(m_zVelocity != 0.0f ? CST_JUMP : CST_STAND);
    CCharacter::OnMessage(sender, ENTM_FALL_OR_STAND_2, a1, a2);
}

void CNpc::OnEmotion(intptr_t aniId)
{
    if (HasVehicle())
        return;
    OnMessage(this, ENTM_RESET_IDLE, 0, 0);
    OnMessage(this, ENTM_ACTION_ANIMATION, 1, 0);
    CGameObject::OnMessage(this, ENTM_WEAPON_PLACEMENT, 1, 0);
    SIntFloat cycle{0, 0.0f};
    const bool answered =
        CGameObject::OnMessage(this, ENTM_GET_ANIMATION_CYCLE, aniId, reinterpret_cast<intptr_t>(&cycle)) != 0;
    m_actionAniId = static_cast<int32_t>(aniId);
    // The ratio is 1 only if the game object answered and reported a non-zero cycle; a failed
    // query is treated like a cycle of 0. Clip and ratio are stored before the action state is
    // requested.
    m_actionAniRatio = answered && cycle.intValue != 0 ? 1.0f : 0.0f;
    m_fsm.SetNextStateIfDifferent(CST_ACTION);
}

// Here this character is the attacker and the sender is its target. The hit is not applied now but
// queued with the time at which the blow lands; the character then turns to the target if needed
// and plays its attack motion.
bool CNpc::OnAttackNormal(CEntity* sender, intptr_t attackRecord)
{
    SAttackRecord attack;
    if (!NpcReadRecord(attackRecord, attack))
        return false;
    // The NPC's record: the critical word is the fixed-motion flag, the detail word unused.
    CGameObject* pTarget = NpcCastObject(sender);
    SERVER_INPUT_CHECK(pTarget, "CNpc");
    SetAttachedTo(pTarget);
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const bool known = info && IsAttackIndex(attack.attackIndex);
    // The hit time is in seconds and the packet's delay in milliseconds: a blow at 0.4 with a
    // delay of 250 lands at 0.65. An unknown attack index gives 0, so only the delay remains.
    float hitTime = known ? GameProxyGetAttackAniHitTime(attack.aniRatio, m_modelType, attack.attackIndex) : 0.0f;
    if (attack.hasDelay)
        hitTime += static_cast<float>(attack.delay) / 1000.0f;
    const bool fixed = attack.critical != 0;
    if (pTarget)
    {
        SPcHitRecord record;
        record.value = attack.value;
        record.hitKind = fixed ? 1 : 0;
        record.hitTime = hitTime;
        record.attackIndex = attack.attackIndex;
        record.detailId = attack.extraValue;
        // -1 marks an attacker without a tribe-gender, since this one is no player.
        record.tribeGender = -1;
        record.weaponType = info ? info->GetMonsterWeaponType(m_soundId) : 0;
        OnMessage(pTarget, ENTM_ADD_TARGET, reinterpret_cast<intptr_t>(&record), 0);
        NiPoint3 toTarget = pTarget->GetPosition() - GetPosition();
        // Dropping the height keeps the turn horizontal, so a target higher or lower does not tilt
        // the direction.
        toTarget.z = 0.0f;
        const NiPoint3 facing = GetCurrentDirection();
        // A moving character keeps its path's heading. The length test keeps a target at the same
        // spot from being normalised as a zero vector.
        if (m_horzVelocity == 0.0f && toTarget.SqrLength() > 0.0f)
        {
            toTarget.Unitize();
            if (!AlmostSame(toTarget.x, facing.x) || !AlmostSame(toTarget.y, facing.y))
            {
                SPositionRecord turn;
                turn.time = static_cast<uint32_t>(GetSceneServerTime());
                // The position fields carry a unit direction here, not a place: a target 30 and 40
                // units away gives 0.6 and 0.8.
                turn.position[0] = toTarget.x;
                turn.position[1] = toTarget.y;
                OnMessage(this, ENTM_DELAY_NPC_MOVE, reinterpret_cast<intptr_t>(&turn), 0);
            }
        }
    }
    // The hit above is queued whether or not a motion is played.
    if (attack.playMotion)
    {
        if (fixed)
            OnAttackMotionFixed(attack.attackIndex, attack.aniRatio);
        else
            OnAttackMotion(attack.attackIndex, attack.aniRatio);
    }
    return true;
}

// Here the sender is the attacker. Number, effect and reaction are chosen separately: result
// selects the critical and the effect, resultKind the motion or sound, so a hit of value 0 can
// still cause a reaction.
bool CNpc::OnDamagedByNormal(CEntity* sender, intptr_t damageRecord)
{
    SDamageRecord damage;
    if (!NpcReadRecord(damageRecord, damage))
        return false;
    CGameObject* pAttacker = NpcCastObject(sender);
    SERVER_INPUT_CHECK(pAttacker, "CNpc");
    const bool critical = damage.result == 1 || damage.result == 4;
    SendHitNumber(pAttacker, damage.value, 1, critical ? 1 : 0, damage.resultKind, critical ? 1 : 0, 0);
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (damage.value != 0 && info)
    {
        // -1 stands for no effect. It stays so when the tables have no entry or the result is none
        // of 0, 1 and 4.
        int32_t effect = -1;
        if (damage.weaponType == -1)
        {
            effect = info->GetDefaultWeaponHitEffect(critical);
        }
        else
        {
            // The hit tables are the attacking player's tribe-gender's.
            const CPc* pc = static_cast<const CPc*>(::DynamicCast(&CPc::ms_RTTI, sender));
            const int32_t tg = pc ? pc->GetTribeGenderType() : -1;
            if (info->HasWeaponHitEffect(tg, damage.weaponType, damage.attackIndex))
            {
                if (damage.result == 1)
                    effect = info->GetWeaponCriticalHitEffect(tg, damage.weaponType, damage.attackIndex);
                else if (damage.result == 4)
                    effect = info->GetWeaponStreamHitEffect(tg, damage.weaponType, damage.attackIndex);
                else if (damage.result == 0)
                    effect = info->GetWeaponHitEffect(tg, damage.weaponType, damage.attackIndex);
            }
            else
            {
                SERVER_INPUT_REPORT("CNpc: no hit effect for weapon type %d, attack %d", damage.weaponType,
                                    damage.attackIndex);
            }
        }
        if (effect >= 0)
            OnMessage(this, ENTM_PLAY_EFFECT, effect, 1);
    }
    if (critical)
        PlayHitMaterialSound(damage.detailId, 0);
    switch (damage.resultKind)
    {
    case 1:
    case 2: OnHitMotion(critical, damage.detailId); break;
    case 3: PlayDefenceSound(damage.detailId, 0); break;
    case 6: PlayDefenceSound(damage.detailId, 1); break;
    case 4: PlayDamageVoice(); break;
    case 5: PlayGuardSound(); break;
    default: break;
    }
    return true;
}

bool CNpc::OnSkillHit(CEntity* sender, intptr_t hitRecord, intptr_t comboIndex)
{
    SSkillHitRecord hit;
    if (!NpcReadRecord(hitRecord, hit))
        return false;
    CGameObject* pTarget = NpcCastObject(sender);
    SERVER_INPUT_CHECK(pTarget, "CNpc");
    SetAttachedTo(pTarget);
    const float hitTime = GameProxyGetNpcSkillAttackAni(hit.skillId, static_cast<int32_t>(comboIndex), m_modelType);
    if (!pTarget)
        return true;
    // The record carries no attack index: 0 is written there.
    SPcHitRecord record;
    record.value = hit.value;
    // Kinds 2 and 3 are plain and critical skill hits, next to 0 and 1 from OnAttackNormal.
    record.hitKind = hit.critical ? 3 : 2;
    record.hitTime = hitTime;
    record.detailId = hit.skillId;
    OnMessage(pTarget, ENTM_ADD_TARGET, reinterpret_cast<intptr_t>(&record), 0);
    return true;
}

// Chooses what follows a finished clip by its id. Ids not listed change nothing here, and the
// character class still receives the report.
void CNpc::OnAnimationEnd(int32_t aniId)
{
    const int32_t s = m_fsm.GetStateId();
    switch (aniId)
    {
    case 2180007: m_fsm.SetNextState(CST_STAND); break;
    // The end of the knock start clip leads into the flight state, unless that state is already
    // active.
    case 2180009: m_fsm.SetNextStateIfDifferent(CST_KNOCK_AND_FLOWN); break;
    case 2180001:
    case 2010002:
    case 2140501:
        // The hit and attack clips return to standing only from standing; if another state has
        // taken over meanwhile, the late report must not end it.
        if (s == CST_STAND)
            m_fsm.SetNextState(CST_STAND);
        break;
    // Goes back to the basic wait clip through the action message; its null ratio becomes 0 in
    // OnPlayAction.
    case 1010001: OnMessage(this, ENTM_PLAY_ACTION, 1020001, 0); break;
    case 1020002:
    case 1020003:
        // A floating character also plays these wait clips, and standing would take it out of the
        // water state.
        if (s != CST_SWIM_FLOAT)
            m_fsm.SetNextState(CST_STAND);
        break;
    default: break;
    }
}
