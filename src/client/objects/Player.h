#pragma once
// The character the user steers: each frame it reads the keyboard and mouse into a movement
// vector and a heading, moves its body with collision, walks to a clicked point or follows
// another object, keeps the action target, and reports every change of its movement to the
// server (move, jump, stop, heading, sit, stand, fall), decided once per state update.
#include "client/net/ClientPackets.h"
#include "client/objects/Pc.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <vector>

class CGameObject;

// The states whose handlers the local player replaces (the dying, dead and held states keep the
// player character's).
#define PLAYER_STATE_HANDLERS(X)                                                                                       \
    PC_MOVE_STATE_HANDLERS(X)                                                                                          \
    PC_ACTION_STATE_HANDLERS(X)                                                                                        \
    X(CST_ACTION, Action)

// What the keyboard and mouse ask of the player in one frame.
struct SPlayerInput
{
    bool strafeLeft = false;
    bool strafeRight = false;
    bool forward = false;
    bool backward = false;
    bool jump = false;
    bool mouseSteer = false;
    bool leftButton = false;
    bool mouseMoved = false;
    bool turnRight = false;
    bool turnLeft = false;
    bool sitToggle = false;
    // Developer mode only: the boost key is held.
    bool speedBoost = false;
};

class CPlayer : public CPc
{
public:
    ENTITY_DECLARE_RTTI;
    static constexpr const char* CLASS_NAME = "CPlayer";
    // Seconds between two flushes of the heading reports.
    static constexpr float HEADING_REPORT_PERIOD = 0.2f;
    // Milliseconds after which an unchanged movement is reported again.
    static constexpr uint32_t MOVE_REPORT_REPEAT_MS = 1000;

    // The logical buttons the player reads (the application binds their keys at start-up).
    enum : int32_t
    {
        BUTTON_STRAFE_LEFT = 0,
        BUTTON_STRAFE_RIGHT = 1,
        BUTTON_FORWARD = 2,
        BUTTON_BACKWARD = 3,
        BUTTON_JUMP = 4,
        BUTTON_AUTO_RUN = 7,
        BUTTON_SIT = 8,
        BUTTON_TURN_LEFT = 12,
        BUTTON_TURN_RIGHT = 13,
        BUTTON_WALK_MODE = 71
    };
    // Speeds (units per second) without a status record, the jump and gravity.
    static constexpr float FOOT_SPEED = 45.0f;
    static constexpr float BACK_SPEED = 23.0f;
    static constexpr float SWIM_SPEED = 35.0f;
    static constexpr float SWIM_BACK_SPEED = 20.0f;
    static constexpr float JUMP_SPEED = 80.0f;
    static constexpr float GRAVITY = -196.0f;
    static constexpr float TURN_RATE = 2.0f; // radians per second
    // The developer speed boost (left Shift held in developer mode) on foot and on a vehicle.
    static constexpr float DEVELOPER_BOOST = 8.0f;
    static constexpr float DEVELOPER_VEHICLE_BOOST = 4.0f;
    static constexpr float COLLISION_NEAR_LIMIT = 9.0f;
    static constexpr float COLLISION_PROBE = 12.0f;
    static constexpr float FOLLOW_DISTANCE = 15.0f;
    static constexpr float SIT_TOGGLE_SPACING = 1.0f;
    // Camera distances below which the player is not drawn / drawn transparent.
    static constexpr float HIDE_DISTANCE = 6.1f;
    static constexpr float TRANSPARENT_DISTANCE = 12.1f;

    CPlayer();
    // The create function CEntity::Create calls for the local player.
    static CEntity* CreateEntity();
    ~CPlayer() override;

    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;
    bool UpdateBasic(float dt, float t) override;
    // The heading flush, the destination walk, following, the input locks, the player-character
    // update (whose state handlers move the player and report), the sound listener. Never
    // finished: the world does not remove the player on its own.
    bool Update(float dt, float t) override;
    int32_t Render(CRenderer* renderer) override;
    void OnRemove() override;
    void SetModelById(int32_t modelId) override;
    void ResetModel(const SPcShape* appearance) override;
    void SnapToGround() override {}
    void UpdatePosOnGround(float dt) override;
    void UpdatePosOnAir(float dt) override;
    void UpdatePosOnWater(float dt) override;
    // The player character's sounds, then the player's own voice line of the skill.
    void PlaySkillSound(int32_t skillId) override;
    void PlaySkillStateSound(int32_t skillId, int32_t state) override;
    // The player character's motions; each of the four but the attack then starts the game
    // camera's animation of its kind.
    void OnDamageMotion(bool critical, int32_t detailId) override;
    void OnShieldDefenceMotion() override;
    void OnDefenceMotion() override;
    void OnGuardMotion() override;

    // The player-character set-up, the collision volumes, standing at once, facing the direction.
    void Init(const NiPoint3& position, const NiPoint3& direction, const SPcShape& shape);

    // ---- steering
    SPlayerInput ReadInput();
    void MoveOnGround(const SPlayerInput& input);
    void MoveInWater(const SPlayerInput& input);
    void CheckWater();
    void CheckLandingInput(const SPlayerInput& input);
    void UpdateKnocked(const SPlayerInput& input);
    void MoveTo(const NiPoint3& destination, float stopDistance, uint64_t targetId);
    void StopMoveTo(bool reached);
    void UpdateMoveTo();
    void Follow(uint64_t objectId);
    void StopFollow();
    void UpdateFollow();
    void SetActionTarget(CGameObject* object, bool ready);
    void SetWeaponAttackReady(bool ready);
    // A developer aid: the next (or previous) animation of the animation list plays; 15 at a
    // time while an Alt key is down.
    void CycleDebugAnimation(bool forward);
    // A prepared weapon attack is taken back (packet 303); nothing when none is prepared.
    void TakeBackWeaponAttack();
    // Message 69 on a gatherable: false when it is too far away to collect.
    bool Collect(const uint64_t* objectIdPointer);
    CGameObject* GetActionTarget() const { return m_pActionTarget; }
    // Faces the direction (ground part): stores the heading and turns the model.
    void FaceDirection(const NiPoint3& direction);
    void UpdateSoundListener();

    bool IsMoving() const { return m_isMoving; }
    bool IsAutoRun() const { return m_autoRun; }
    bool IsGoingToDestination() const { return m_goingToDestination; }
    bool IsFollowing() const { return m_following; }
    uint64_t GetFollowTargetId() const { return m_followTargetId; }
    bool IsControlSuspended() const { return m_controlSuspended; }
    bool IsMovedByServer() const { return m_movedByServer; }
    bool IsWalkMode() const { return m_bWalkMode; }
    bool IsWeaponAttackReady() const { return m_weaponAttackReady; }
    float GetInputLockTime() const { return m_inputLockTime; }
    const NiPoint3& GetDestination() const { return m_destination; }
    uint32_t GetDestinationKind() const { return m_destinationKind; }

    // ---- the state handlers that replace the player character's movement
#define PLAYER_DECLARE_STATE_HANDLERS(id, word)                                                                        \
    void OnBeginState_##word() override;                                                                               \
    void OnUpdateState_##word(float dt) override;                                                                      \
    void OnEndState_##word() override;
    PLAYER_STATE_HANDLERS(PLAYER_DECLARE_STATE_HANDLERS)
#undef PLAYER_DECLARE_STATE_HANDLERS

    // ---- movement reports
    void SaveFrameStart();
    void UpdateMovementReports();
    void SendMoveReport(bool inWater);
    void SendJumpReport(bool inWater);
    void SendStopReport(bool inWater);
    void SendSitReport();
    void SendStandReport();
    // The falling speed when a fall or jump ends on the ground (negative when a rise was stopped).
    void SendFallReport();
    void QueueHeadingReport();
    void StampKnockReport();
    void UpdateHeadingReport(float dt);
    // The angle between the movement and the facing, from the four direction flags.
    float GetMoveDirectionAngle() const;

    // The facing direction: AngleToDirection(-heading), z = 0.
    NiPoint3 GetFacingDirection() const;
    int32_t GetCurrentStateId() const;

    // ---- what the steering sets (input, collision and tests)
    void SetMoveVelocity(const NiPoint3& v)
    {
        m_moveVelocity = v;
    }
    const NiPoint3& GetMoveVelocity() const
    {
        return m_moveVelocity;
    }
    void SetHeadingValue(float heading)
    {
        m_heading = heading;
    }
    float GetHeadingValue() const
    {
        return m_heading;
    }
    void SetBlocked(bool blocked)
    {
        m_blocked = blocked;
    }
    void SetWalkMode(bool walk)
    {
        m_bWalkMode = walk;
    }
    void SetMoveDirectionFlags(bool back, bool left, bool right, bool forward)
    {
        m_bMoveBack = back;
        m_bMoveLeft = left;
        m_bMoveRight = right;
        m_bMoveForward = forward;
    }
    uint32_t GetLastReportTime() const
    {
        return m_lastReportTime;
    }
    size_t GetQueuedHeadingReports() const
    {
        return m_headingReports.size();
    }

protected:
    // What every replaced handler does around the player character's: the collision data chosen
    // on entry, the state's update sequence, the tracked sound stopped on leaving work.
    void BeginPlayerState(int32_t state);
    void UpdatePlayerState(int32_t state, float dt);
    void EndPlayerState(int32_t state);
    // The frame sequences the state updates are built from.
    void RunGroundSequence(float dt);
    void RunWaterSequence(float dt);
    void RunAirSequence(float dt);
    void RunKnockedSequence(float dt, bool air);
    // Turning by keys or by the mouse; the speed and direction of the snapshot.
    void ApplyTurning(const SPlayerInput& input, float dt);
    void ApplySpeedAndDirection(const SPlayerInput& input, bool water, bool dive);
    // The speeds of the status record (or the defaults): forward, backward.
    void GetSpeeds(bool water, float& forward, float& back) const;
    bool CanToggleSit() const;
    bool StateAllowsSteering() const;
    // The move of the body by the velocity with collision; stores the blocked result.
    bool CollisionMove(const NiPoint3& velocity, float dt, int32_t& mode, bool& stopped);
    void ApplyServerVelocity();
    void StandUpright();
    void EnterLockedInput(float delay, float duration);
    // ---- message handlers, one for each message OnMessage consumes
    void OnStartMoveByPacket();
    void OnStopMoveByPacket();
    void OnWarpMoveByPacket(intptr_t warpRecord);
    // A hit while nothing is targeted makes the attacker the action target.
    void TargetAttacker(CEntity* sender);
    void PrepareAttack();
    void ChooseTarget(intptr_t targetId, intptr_t target);
    void CancelTarget();
    void RequestSkillCancel(bool usingSkill);
    intptr_t IsTargetReply(intptr_t target);
    void ChooseTargetAndAttack(intptr_t targetId, intptr_t target);
    void OnSelectionLost();
    void ToggleAttack();
    void StopOnDeath();
    void StopOnRevival();
    void TalkTo(intptr_t targetId);
    void OpenQuestBoard(intptr_t boardId);
    // False when the collect request failed (the message ends there).
    bool OnCollect(int32_t current, intptr_t objectId);
    void OpenContextMenu();
    void Loot(intptr_t targetId);
    void UseGroundSkill(int32_t current, intptr_t positionRecord, intptr_t option);
    void StartGroundTarget(intptr_t radiusValue, intptr_t skillInfo);
    void UseSkill(int32_t id, intptr_t skillInfo, intptr_t target);
    // craft: the crafting, else the processing.
    void PrepareCraft(bool craft, int32_t current, intptr_t skillInfo);
    void UseItemOnSelf(intptr_t item);
    void UseItemOnObject(intptr_t objectId, intptr_t item);
    void UseItemOnTarget(intptr_t item);
    void EnterItemSlotMode(int32_t item);
    void UseItemOnSlot(intptr_t slot);
    void PlayPlayerSound(int32_t soundId);
    void UnprepareAttack(bool tellServer);
    void TakeKnockBack(intptr_t knockRecord);
    void HoldForCasting(intptr_t skillRecord);
    void PlayGatherSound(int32_t skillId);
    void OnMoveTo(intptr_t moveRecord, intptr_t targetIdValue);
    void OnFollow(intptr_t objectIdValue);
    void RequestSit();
    void EndAutoMove();
    void SuspendControl();
    void OnJobChanged(CEntity* sender, intptr_t a1, intptr_t a2);
    // The body's collision volumes, registered as the world's collider.
    void AttachCollider();

    // The report rule of a frame whose collision move may have blocked the player.
    void ReportBlocked(bool inWater);
    bool CanToggleSitFrom(int32_t state) const;
    // The movement direction of a report: the vector normalised, the facing while not moving.
    NiPoint3 ReportDirection(const NiPoint3& v) const;
    uint32_t ServerTime() const;

    NiPoint3 m_prevMoveVelocity = NiPoint3(0, 0, 0);
    int32_t m_prevStateId = 0;
    float m_prevHeading = 0.0f;
    bool m_prevBlocked = false;
    bool m_blocked = false;
    NiPoint3 m_moveVelocity = NiPoint3(0, 0, 0);
    float m_heading = 0.0f;
    std::vector<SMoveInfo> m_headingReports;
    float m_headingReportTimer = HEADING_REPORT_PERIOD;
    uint32_t m_lastReportTime = 0;
    uint32_t m_lastMoveReportTick = 0;

    struct SInputLock
    {
        float delay;
        float duration;
    };
    bool m_isMoving = false;
    bool m_autoRun = false;
    bool m_autoRunToggleRequested = false;
    bool m_sitToggleRequested = false;
    bool m_stopRequested = false;
    bool m_controlSuspended = false;
    bool m_movedByServer = false;
    bool m_goingToDestination = false;
    uint32_t m_destinationKind = 0;
    NiPoint3 m_destination = NiPoint3(0, 0, 0);
    NiPoint3 m_toDestination = NiPoint3(0, 0, 0);
    NiPoint3 m_destinationDir = NiPoint3(0, 0, 0);
    float m_blockedTime = 0.0f;
    float m_stopDistance = 0.0f;
    std::vector<SInputLock> m_inputLocks;
    float m_pitch = 0.0f;
    CGameObject* m_pActionTarget = nullptr;
    bool m_weaponAttackReady = false;
    float m_inputLockTime = 0.0f;
    uint64_t m_followTargetId = 0;
    bool m_following = false;
    bool m_followFar = false;
    float m_sitToggleCooldown = 0.0f;
    float m_stepDt = 0.0f; // the time step of the state update running now
};
