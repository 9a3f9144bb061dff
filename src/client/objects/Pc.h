#pragma once
// The game object of every player character: other players seen through the network and,
// through its subclass, the local player. A part-skinned body from the look record (or a single
// model from the model table), the tribe-gender type, movement on the ground, in the air and in
// water with gravity, and a state machine of 39 character states bound to its virtual handlers.
#include "client/objects/Character.h"
#include "client/objects/Fsm.h"
#include "client/objects/PcState.h"
#include "client/objects/StepPools.h"
#include "client/tables/PcShape.h"

#include <cstdint>
#include <limits>

// The states in the order of their handlers: id and the word of the handler names. The local
// player replaces the handlers of the movement and action runs and of CST_ACTION.
#define PC_MOVE_STATE_HANDLERS(X)                                                                                      \
    X(CST_STAND, Stand)                                                                                                \
    X(CST_RUN, Run)                                                                                                    \
    X(CST_JUMP, Jump)                                                                                                  \
    X(CST_LANDING, Landing)                                                                                            \
    X(CST_FALL, Fall)                                                                                                  \
    X(CST_LANDING_RUN, LandingRun)                                                                                     \
    X(CST_LANDING_BACK, LandingBack)                                                                                   \
    X(CST_WALK_BACK, WalkBack)

#define PC_ACTION_STATE_HANDLERS(X)                                                                                    \
    X(CST_GATHER, Gather)                                                                                              \
    X(CST_CRAFT, Craft)                                                                                                \
    X(CST_SWIM_FLOAT, SwimFloat)                                                                                       \
    X(CST_SWIM_JUMP, SwimJump)                                                                                         \
    X(CST_SWIM_LEFT, SwimLeft)                                                                                         \
    X(CST_SWIM_RIGHT, SwimRight)                                                                                       \
    X(CST_SWIM_FORWARD, SwimForward)                                                                                   \
    X(CST_SWIM_BACK, SwimBack)                                                                                         \
    X(CST_SKILL_CAST, SkillCast)                                                                                       \
    X(CST_SKILL_LAUNCH, SkillLaunch)                                                                                   \
    X(CST_VEHICLE_STAND, VehicleStand)                                                                                 \
    X(CST_VEHICLE_RUN, VehicleRun)                                                                                     \
    X(CST_VEHICLE_JUMP, VehicleJump)                                                                                   \
    X(CST_VEHICLE_LANDING, VehicleLanding)                                                                             \
    X(CST_VEHICLE_LANDING_RUN, VehicleLandingRun)                                                                      \
    X(CST_VEHICLE_LANDING_BACK, VehicleLandingBack)                                                                    \
    X(CST_VEHICLE_WALK_BACK, VehicleWalkBack)                                                                          \
    X(CST_RIDE_SWIM, RideSwim)                                                                                         \
    X(CST_KNOCK_AND_FLOWN_BEGIN, KnockAndFlownBegin)                                                                   \
    X(CST_KNOCK_AND_FLOWN, KnockAndFlown)                                                                              \
    X(CST_KNOCK_AND_FLOWN_END, KnockAndFlownEnd)                                                                       \
    X(CST_KNOCK_AND_FALLDOWN, KnockAndFalldown)                                                                        \
    X(CST_KNOCK_AND_PUSHED, KnockAndPushed)                                                                            \
    X(CST_STAND_UP_FROM_KNOCK, StandUpFromKnock)                                                                       \
    X(CST_DEATH_MOTION, DeathMotion)                                                                                   \
    X(CST_SIT_DOWN, SitDown)                                                                                           \
    X(CST_STAND_UP, StandUp)

#define PC_STATE_HANDLERS(X)                                                                                           \
    PC_MOVE_STATE_HANDLERS(X)                                                                                          \
    X(CST_DEATH, Death)                                                                                                \
    X(CST_DEAD, Dead)                                                                                                  \
    PC_ACTION_STATE_HANDLERS(X)                                                                                        \
    X(CST_HOLD, Hold)                                                                                                  \
    X(CST_ACTION, Action)

class CPc : public CCharacter
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();
    // The class factory's entries by name and by key (the world makes characters directly).
    static void Register();
    static void Unregister();
    static constexpr const char* CLASS_NAME = "CPc";

    CPc();
    ~CPc() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;

    bool UpdateBasic(float dt, float t) override;
    bool Update(float dt, float t) override;
    int32_t UpdateShadow(bool throttled) override;
    NiPoint3 GetRightVector() override;
    void ReservedC() override {}
    void ReservedD() override {}
    float GetBodyTwist() override;
    void UpdateVehicle(float dt, float t) override;

    void PlayGuardSound() override;
    void PlayDamageVoice() override;
    void PlaySkillSound(int32_t skillId) override;
    void PlayAttackVoice() override;

    virtual void SetModelById(int32_t modelId);
    // Null keeps the stored look record.
    virtual void ResetModel(const SPcShape* appearance);
    virtual void PlayFootstepSound(bool leftFoot);

    // The state handlers: begin, update (time step) and end of every state.
#define PC_DECLARE_STATE_HANDLERS(id, word)                                                                            \
    virtual void OnBeginState_##word();                                                                                \
    virtual void OnUpdateState_##word(float dt);                                                                       \
    virtual void OnEndState_##word();
    PC_STATE_HANDLERS(PC_DECLARE_STATE_HANDLERS)
#undef PC_DECLARE_STATE_HANDLERS

    // ---- combat motions: the whole body while standing, the upper body while moving
    virtual void OnAttackMotion(int32_t weaponType, int32_t attackIndex, float aniRatio, bool critical);
    virtual void OnDamageMotion(bool critical, int32_t detailId);
    virtual void OnShieldDefenceMotion();
    virtual void OnDefenceMotion();
    virtual void OnGuardMotion();

    virtual void UpdatePosOnGround(float dt);
    virtual void UpdatePosOnAir(float dt);
    virtual void UpdatePosOnWater(float dt);
    virtual void SnapToGround();

    void Init(const NiPoint3& position, const NiPoint3& direction, int32_t startInWater, const SPcShape& appearance);
    void InitStates();
    void RegisterAnimationCallbacks();
    // Stores the record's speeds and asks for the state it leads to.
    void ApplyMoveState(const SPcMoveState& record);
    // The four direction flags from the angle between the look and the move direction.
    void SetMoveDirection(float deltaLookAtRadian, bool forward);
    NiPoint3 GetMoveDirection();
    // Message 15 to itself: stop at the current place.
    void StopHere();
    void OnTalkMotion();
    // An attack begun while standing goes on as the upper-body animation once the body moves.
    void PlayDeferredAttack();
    // Free to move the whole body: not moving, not dying, not riding.
    bool IsFreeToMoveBody() const;
    int32_t GetDeferredAttackAniId() const
    {
        return m_deferredAttackAniId;
    }
    int32_t GetDeferredMixAniId() const
    {
        return m_deferredMixAniId;
    }
    // What a standing attack leaves for the body's next move (tests and tools).
    void SetDeferredAttackForTest(int32_t aniId, int32_t mixAniId, float ratio)
    {
        m_deferredAttackAniId = aniId;
        m_deferredMixAniId = mixAniId;
        m_deferredAttackRatio = ratio;
    }
    // The item-table hit count of the look's weapon; 1 when none (the table keeps no count yet).
    int32_t GetWeaponHitCount() const
    {
        return 1;
    }
    bool CheckDead();

    // ---- voices, footsteps, ripples, landing dust, faces, event effects and hit numbers
    void PlayVoice(int32_t kind);
    void PlayActionSound(int32_t kind);
    // The sound of an emotion (message 192) in the character's own voice.
    void PlayObjectSound(int32_t id);
    void PlayBodyJumpSound();
    // The item's defence sound; the item table keeps no sound of its own yet, so nothing plays.
    void SetItemSound(int32_t itemTypeId);
    void PlayLandingEffect();
    int32_t GetFootstepSoundKind();
    // The sounds the character's steps, jumps and idle clips play, read now (the cache keeps
    // them); the longest step sound in seconds.
    float LoadStepSounds();
    // Once the body has loaded: the character's share of the pools of what its steps make
    // (StepPools), reserved until it goes.
    void ReserveStepPoolsOnce();
    // The ripple around a character standing in shallow water, at most once a second.
    void UpdateWadeEffect(float dt);
    // The ripple of a moving character, every 0.15 s, and the swimming wake.
    void UpdateSwimEffect(float dt);
    void SetFacialExpression(int32_t aniId);
    // Message 160: event effect 2, as an action when standing, holding or acting.
    void PlayEventEffect();
    void ShowHitNumber(CGameObject* attacker, int32_t value, int32_t reserved, int32_t kind, int32_t extra,
                       uint8_t flags, uint8_t show);
    // In one of the swim states or the swim jump.
    bool IsInWaterState() const;
    // The depth query at the character: whether water was found and its surface above the feet.
    void QueryWaterDepth();

    int32_t GetTribeGenderType() const
    {
        return m_tribeGenderType;
    }
    int32_t GetRightWeaponType() const
    {
        return m_rightWeaponType;
    }
    int32_t GetAttackWeaponType() const
    {
        return m_bDualWeapon ? 21 : m_rightWeaponType;
    }
    const SPcShape* GetPcShape();
    CFsm& GetFsm()
    {
        return m_fsm;
    }
    float GetVertVelocity() const
    {
        return m_vertVelocity;
    }
    float GetHorzVelocity() const
    {
        return m_horzVelocity;
    }
    bool IsMoveBack() const
    {
        return m_bMoveBack;
    }
    bool IsMoveLeft() const
    {
        return m_bMoveLeft;
    }
    bool IsMoveRight() const
    {
        return m_bMoveRight;
    }
    bool IsMoveForward() const
    {
        return m_bMoveForward;
    }
    bool IsOnWater() const
    {
        return m_bOnWater;
    }
    bool IsModelById() const
    {
        return m_bModelById;
    }
    int32_t GetKnockMoveMode() const
    {
        return m_knockMoveMode;
    }
    bool IsKnockPushedHit() const
    {
        return m_bKnockPushedHit != 0;
    }
    void SetDead(bool dead)
    {
        m_bDead = dead;
    }
    void SetSitting(bool sitting)
    {
        m_bSitting = sitting;
    }
    void SetVertVelocity(float v)
    {
        m_vertVelocity = v;
    }
    void SetHorzVelocity(float v)
    {
        m_horzVelocity = v;
    }

    // Gravity of the air steps, units per second squared (the console may change it).
    static float g_gravity;
    // The vertical speed of a jump by packet (message 14), units per second.
    static float g_jumpVelocity;

    // The animations whose ends and text keys the body reports, in the order they are asked for.
    static const int32_t END_CALLBACK_ANIMATIONS[60];

protected:
    // Whether a point 12 above the model's feet is under water.
    bool QueryWater();
    // The water query's answer kept as whether the character is in water.
    void UpdateOnWater()
    {
        m_bOnWater = QueryWater();
    }
    // The water query, then the state the water leads to.
    void CheckWaterTransition();
    // Into or out of the water from the current state: the swim or land state, the splash, the
    // body stood upright, and whether the model tilts with the ground.
    void OnWaterChanged(bool inWater);
    // The splash (effect 2026) half a unit above the water surface at the character.
    void PlayWaterSplash();
    void StandUprightInWater();
    // Starts the upper-body animation over the full-body one started with it (0: none).
    void StartMixAnimation(int32_t mixAniId, int32_t syncAniId);
    bool IsInSkillState() const;
    // ---- what the state handlers share
    // Message 2 (the base animation) to the body, and message 11 with the speed ratio.
    void SetAnimation(int32_t aniId);
    void SetAnimationWithSpeed(int32_t aniId);
    // Message 3: the animation once from its start.
    void PlayAnimation(int32_t aniId);
    void SetVehicleAnimation(int32_t aniId, bool withSpeed);
    void PutWeaponsAway();
    void RestoreWeapons();
    void ResetFace();
    void PlayStandAnimation();
    void UpdateIdleClip(float dt);
    void UpdateVehicleIdleClip(float dt);
    void BeginRidingState(int32_t vehicleAniId, bool withSpeed);
    // The skill's weapon-specific entry for the current stage when its motions follow the
    // weapon, else the keys given.
    const SEffectKeys* ApplySkillMotionByWeapon(const SEffectKeys* keys) const;
    // The knock states move by water in a water knock-back, else by air or ground.
    void UpdateKnockMove(float dt, bool air);
    // Message 59 to itself: the effect at the character raised by `raise`, facing the move.
    void PlayRipple(int32_t effectId, float raise);
    void BuildBodyFromAppearance(const NiPoint3& position, const NiPoint3& direction);
    // The rest state after a change of model: standing or jumping, on foot or riding.
    void EnterRestStateAfterModelChange();
    float ComputeLinkTwist(int32_t state);
    void HandShadowReceivers(bool airborne);
    // ---- what the message handler does for its records
    // The rest state: jumping with vertical speed (always entered), else standing (when it
    // differs), on foot or riding.
    void EnterRestState();
    int32_t GetHitKind(bool critical) const;
    // Message 28 to itself from the target: one pending hit; nothing without a target.
    void AddPendingHit(CGameObject* target, int32_t value, int32_t kind, float hitTime, int32_t attackIndex,
                       int32_t detailId, int32_t weaponType);
    // The attack's extra value split over the animation's extra hit times (trace: a debug line
    // per hit, or null).
    void AddExtraHits(CGameObject* target, const SAttackRecord& attack, int32_t weaponType, int32_t recordWeaponType,
                      const char* trace);
    // ---- message handlers, one for each message OnMessage consumes; those that return bool read
    // a record the message points at and return false when it points at none or the message is
    // refused (the message then ends there)
    bool OnMoveByPacket(int32_t id, intptr_t moveRecord);
    bool OnStopByPacket(intptr_t stopRecord);
    bool OnKnockBackByPacket(intptr_t knockRecord);
    bool OnAttackNormal(CEntity* sender, intptr_t attackRecord);
    bool OnDoubleAttackNormal(CEntity* sender, intptr_t rightRecord, intptr_t leftRecord);
    // The hit effect of a damage record (-1: none).
    int32_t ChooseWeaponHitEffect(CEntity* attacker, const SDamageRecord& damage, bool critical);
    bool OnDamagedByNormal(CEntity* sender, intptr_t damageRecord);
    void OnLaunchSkill(CEntity* sender, intptr_t skillPointer);
    void OnSkillHit(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2);
    bool OnDamagedBySkill(CEntity* sender, int32_t id, intptr_t hitRecord);
    // The character's answer; the running clip's frequency follows the ratio.
    intptr_t ApplyAniRatio(CEntity* sender, intptr_t a1, intptr_t a2);
    void OnDelayedStop();
    void OnAttackReady(bool ready);
    void OnDead();
    void OnRevived();
    void OnLieDead();
    void OnMountOrDismount(bool mount, int32_t vehicleId);
    void OnCastSkill(int32_t skillId);
    // launch: message 116 (the launch state only when it is not the current one), else 95.
    void OnSkillToPosition(bool launch, int32_t skillId, intptr_t position);
    void OnActionEnd();
    void OnGather(int32_t aniId);
    void OnGatherEnd();
    void OnCraft(int32_t aniId, int32_t skillId);
    void OnCraftEnd(bool stand);
    void OnPlayActionAnimation(intptr_t aniId, intptr_t ratioValue);
    void OnSkillAtTarget(CEntity* sender, int32_t skillId);
    void OnModelById(intptr_t modelId);
    void OnSitOrStand(bool sit);
    void Halt();
    void OnForceStand();
    void SetRightWeapon(int32_t weaponType);
    void SetLeftWeapon(int32_t weaponType);
    bool OnHitNumberRecord(CEntity* sender, intptr_t numberRecord);
    void OnCombatMode(CEntity* sender, intptr_t a1, intptr_t a2);
    void OnHold(bool hold);
    // The game object's answer.
    intptr_t OnSuppressIdle(CEntity* sender, intptr_t a1, intptr_t a2);
    void OnHitKindOverride(bool on);
    // A debug report when the sender is no player character.
    void CheckPcSender(CEntity* sender);
    void OnFallOrStand2(CEntity* sender, intptr_t a1, intptr_t a2);
    void Restand();
    void OnEnterStateMessage(int32_t id, int32_t state);
    void OnActionAnimation(int32_t aniId);
    void OnAnimationEnd(int32_t aniId);
    void OnTextKey(int32_t aniId, const char* key);

    int32_t m_tribeGenderType = 0;
    float m_vertVelocity = 0.0f;
    float m_horzVelocity = 0.0f;
    bool m_bMoveBack = false;
    bool m_bMoveLeft = false;
    bool m_bMoveRight = false;
    bool m_bMoveForward = false;
    bool m_bSitting = false;
    bool m_bDead = false;
    bool m_bWalkMode = false;
    int32_t m_holdCount = 0;
    CFsm m_fsm;
    int32_t m_rightWeaponType = 0;
    int32_t m_leftWeaponType = 0;
    bool m_bDualWeapon = false;
    bool m_bSuppressIdle = false;
    bool m_bOnWater = false;
    bool m_bWaterFound = false;
    float m_waterDepth = std::numeric_limits<float>::infinity();
    float m_waterEffectTimer = 0.0f;
    bool m_bHitKindOverride = false;
    int32_t m_craftAniId = 0;
    int32_t m_gatherAniId = 0;
    int32_t m_knockMoveMode = 0;
    int32_t m_bKnockPushedHit = 0;
    SPcShape m_appearance;
    bool m_bModelById = false;
    bool m_bActionPlaying = false;
    bool m_bStepPoolsReserved = false;
    SStepShare m_stepShare;
    int32_t m_actionAniId = -1;
    float m_actionAniRatio = 1.0f;
    int32_t m_nextRunAniId = -1;
    int32_t m_deferredAttackAniId = -1;
    int32_t m_deferredMixAniId = -1;
    float m_deferredAttackRatio = 1.0f;
};
