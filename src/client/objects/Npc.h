#pragma once
// The game object of every character no player steers: monsters, villagers, merchants and
// collectable objects. Its model, sounds and shadow come from the model table by model id; it
// follows the server's path through its scene object's motion calculator, flies and falls
// when knocked back, plays skill stages, attack and hit motions and its sounds, and runs a
// state machine of sixteen character states.
#include "client/objects/Character.h"
#include "client/objects/Fsm.h"
#include "client/objects/PcState.h"
#include "client/objects/StepPools.h"

#include <cstdint>

struct SPcShape;

// The states of a non-player character in the order they are added: id and the word of the
// handler names.
#define NPC_STATE_HANDLERS(X)                                                                                          \
    X(CST_STAND, Stand)                                                                                                \
    X(CST_RUN, Run)                                                                                                    \
    X(CST_DEATH, Death)                                                                                                \
    X(CST_DEAD, Dead)                                                                                                  \
    X(CST_WALK, Walk)                                                                                                  \
    X(CST_KNOCK_AND_FLOWN_BEGIN, KnockAndFlownBegin)                                                                   \
    X(CST_KNOCK_AND_FLOWN, KnockAndFlown)                                                                              \
    X(CST_KNOCK_AND_FLOWN_END, KnockAndFlownEnd)                                                                       \
    X(CST_KNOCK_AND_FALLDOWN, KnockAndFalldown)                                                                        \
    X(CST_KNOCK_AND_PUSHED, KnockAndPushed)                                                                            \
    X(CST_STAND_UP_FROM_KNOCK, StandUpFromKnock)                                                                       \
    X(CST_SWIM_FLOAT, SwimFloat)                                                                                       \
    X(CST_HOLD, Hold)                                                                                                  \
    X(CST_SKILL_CAST, SkillCast)                                                                                       \
    X(CST_SKILL_LAUNCH, SkillLaunch)                                                                                   \
    X(CST_ACTION, Action)

class CNpc : public CCharacter
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();
    // The class factory's entries by name and by key (the world makes characters directly).
    static void Register();
    static void Unregister();
    static constexpr const char* CLASS_NAME = "CNpc";

    CNpc();
    ~CNpc() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override;
    bool Update(float dt, float t) override;
    int32_t Reserved(float, float, float, bool, int32_t) override { return 0; }
    int32_t UpdateBodyTwist(float, float, bool, bool, bool, bool, bool, bool, bool, float) override { return 0; }
    void SetSelected(bool selected) override;
    void PlayGuardSound() override;
    void PlayDamageVoice() override;
    void PlaySkillSound(int32_t skillId) override;
    void PlayAttackVoice() override;
    void PlaySkillStateSound(int32_t skillId, int32_t state) override;

    virtual void PlayFootstepSound(bool left);
    // The sounds the steps of the run and walk clips play, read now (the cache keeps them); the
    // longest in seconds.
    float LoadStepSounds();
    // Once the body has loaded: the character's share of the pools of what its steps make (its
    // step sounds and blob shadow; a monster leaves no foot marks), reserved until it goes.
    void ReserveStepPoolsOnce();
#define NPC_DECLARE_STATE_HANDLERS(id, word)                                                                           \
    virtual void OnBeginState_##word();                                                                                \
    virtual void OnUpdateState_##word(float dt);                                                                       \
    virtual void OnEndState_##word();
    NPC_STATE_HANDLERS(NPC_DECLARE_STATE_HANDLERS)
#undef NPC_DECLARE_STATE_HANDLERS
    virtual void PlayAction(int32_t aniId, float ratio);
    virtual void OnAttackMotion(int32_t attackIndex, float aniRatio);
    virtual void OnAttackMotionFixed(int32_t attackIndex, float aniRatio);
    virtual void OnHitMotion(bool critical, int32_t hitSoundKind);
    virtual void ApplyMoveState(const SPcMoveState& record);

    // Move medium 1 is water, 2 and anything else the ground; noShadow: the world's
    // no-shadow-category flag.
    void Init(const NiPoint3& position, const NiPoint3& direction, int32_t moveMedium, int32_t modelId, int32_t npcType,
              int32_t npcId, bool noShadow);
    // The login world's short form: the model only, no states or callbacks.
    void InitForDisplay(const NiPoint3& position, const NiPoint3& direction, int32_t moveMedium, int32_t modelId);
    void ChangeModel(int32_t modelId, int32_t npcType);
    void SetAppearance(const SPcShape& appearance);
    bool CheckDead();

    int32_t GetModelId() const
    {
        return m_modelType;
    }
    int32_t GetNpcType() const
    {
        return m_npcType;
    }
    int32_t GetNpcId() const
    {
        return m_npcId;
    }
    bool IsGrass() const
    {
        return m_bGrass;
    }
    bool IsPassable() const
    {
        return m_bPassableB || m_bPassableA;
    }
    bool IsNoAnimation() const
    {
        return m_bNoAnimation;
    }
    bool IsNoTurn() const
    {
        return m_bNoTurn;
    }
    bool IsDead() const
    {
        return m_bDead;
    }
    int32_t GetMoveMedium() const
    {
        return m_moveMedium;
    }
    float GetHorzVelocity() const
    {
        return m_horzVelocity;
    }
    float GetZVelocity() const
    {
        return m_zVelocity;
    }
    void SetZVelocity(float v)
    {
        m_zVelocity = v;
    }
    void SetHorzVelocity(float v)
    {
        m_horzVelocity = v;
    }
    int32_t GetKnockMoveMode() const
    {
        return m_knockMoveMode;
    }
    bool IsKnockPushedHit() const
    {
        return m_bKnockPushedHit != 0;
    }
    float GetIdleTimer() const
    {
        return m_idleTimer;
    }
    bool IsIdleReady() const
    {
        return m_bIdleReady;
    }
    CFsm& GetFsm()
    {
        return m_fsm;
    }

    void InitStates();
    void RegisterAnimationCallbacks();

    // Gravity of a knock-back flight, units per second squared.
    static constexpr float KNOCK_GRAVITY = -196.0f;
    // Idle clips are rolled at most this often while standing (seconds).
    static constexpr float IDLE_ROLL_TIME = 5.0f;

protected:
    // Whether the model table has the id; whether an attack index from the server is one of
    // the model's attacks (a debug line when not).
    static bool IsKnownModel(int32_t modelId);
    static bool IsAttackIndex(int32_t attackIndex);
    // The model files of the model table, or the default file with the report; the flags of
    // the model record. False when the table has no entry.
    void BuildModel(const NiPoint3& position, const NiPoint3& direction, int32_t modelId, const char* defaultFile);
    // ---- the movement steps: forced ones run even standing
    void StepOnWater(bool forced);
    void StepOnGround(bool forced);
    void StepInAir(float dt);
    void StepByKnockMode(bool forced);
    void StepByMedium(float dt);
    void UpdateIdleRoll(float dt);
    void PlayVoice(int32_t kind);
    // The combat-stance sound of message 172: the voice of that kind.
    void PlayCombatSound(int32_t kind)
    {
        PlayVoice(kind);
    }
    void PlayActionVoice(int32_t aniId);
    void StartMixAnimation(int32_t mixAniId, int32_t syncAniId, float aniRatio);
    void SendHitNumber(CGameObject* attacker, int32_t value, int32_t numberType, int32_t style, int32_t displayKind,
                       uint8_t flag, uint8_t show);
    // ---- message handlers, one for each message OnMessage consumes; those that return bool read
    // a record the message points at and return false when it points at none (the message
    // then ends there)
    bool OnAttackNormal(CEntity* sender, intptr_t attackRecord);
    bool OnDamagedByNormal(CEntity* sender, intptr_t damageRecord);
    bool OnSkillHit(CEntity* sender, intptr_t hitRecord, intptr_t comboIndex);
    void OnAnimationEnd(int32_t aniId);
    // The character's ratio, and the running clip's frequency with it while running.
    void ApplyAniRatio(CEntity* sender, intptr_t a1, intptr_t a2);
    void OnTextKey(const char* key);
    bool StartMoveByPacket(intptr_t moveRecord);
    // stopHere: a stop (not a warp), which ends the path where the character stands.
    bool StopMoveByPacket(intptr_t stopRecord, bool stopHere);
    void StepDebugAnimation(bool forward);
    void OnAttackReady(bool ready);
    void OnDead();
    void OnRevived();
    void OnMount(int32_t vehicleId);
    void OnDismount();
    void OnCastSkill(int32_t skillId);
    bool OnLaunchSkill(CEntity* sender, intptr_t skillRecord);
    bool OnDamagedBySkill(CEntity* sender, intptr_t hitRecord, bool heal);
    void OnHitNumberOnly(CEntity* sender, int32_t displayKind);
    void OnPlayAction(int32_t aniId, intptr_t ratio);
    void OnSkillAtTarget(CEntity* sender, int32_t skillId);
    void OnLaunchSkillToPosition(int32_t skillId, intptr_t position);
    void OnModelByAppearance(intptr_t appearance);
    // Without a record 0; else the game object's answer.
    intptr_t OnKnockBack(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2);
    void OnMotionEnd(int32_t nextState);
    void OnForceStand();
    void OnSetHeading(intptr_t heading, bool turn);
    bool OnHitNumberRecord(CEntity* sender, intptr_t numberRecord);
    void OnCombatMode(CEntity* sender, intptr_t a1, intptr_t a2);
    void PlayMerchantSound(int32_t action);
    void OnFallOrStand2(CEntity* sender, intptr_t a1, intptr_t a2);
    void OnEmotion(intptr_t aniId);

    float m_zVelocity = 0.0f;
    float m_horzVelocity = 0.0f;
    CFsm m_fsm;
    int32_t m_npcType = 0;
    int32_t m_soundId = 0;
    int32_t m_modelType = 0;
    bool m_bStepPoolsReserved = false;
    SStepShare m_stepShare;
    bool m_bNoAnimation = false;
    bool m_bNoTurn = false;
    bool m_bGrass = false;
    bool m_bTurnFlag = false;
    bool m_bDead = false;
    bool m_bPassableA = false;
    bool m_bPassableB = true;
    int32_t m_actionAniId = -1;
    float m_actionAniRatio = 1.0f;
    int32_t m_nextRunAniId = -1;
    int32_t m_npcId = 0;
    bool m_bIdleReady = false;
    int32_t m_moveMedium = 0;
    int32_t m_knockMoveMode = 0;
    int32_t m_bKnockPushedHit = 0;
    float m_selectDecalZoom = 1.0f;
    float m_walkFreq = 1.0f;
};
