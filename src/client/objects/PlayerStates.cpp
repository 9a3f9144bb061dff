// The local player's state handlers: each runs the player character's handler of the state and
// adds the choice of the body's collision data on entry, replaces the movement of the update by
// the input-driven sequences, and stops the tracked work sound on leaving gathering or crafting.
#include "client/objects/Player.h"

#include "client/scene/SceneObject.h"
#include "client/util/Assert.h"

namespace
{
// The full-height capsule while flying; the raised one on the ground; the fall and gathering
// keep what they had.
enum PlayerCollisionChoice
{
    PLAYER_COLLISION_KEEP,
    PLAYER_COLLISION_RAISED,
    PLAYER_COLLISION_FULL
};

// Walking back and crafting belong to the kept group too, so their capsule depends on the state
// before: a step back begun with the full capsule keeps it until a state with its own choice
// begins. A state not named here, such as swimming or a skill, gets the raised capsule.
PlayerCollisionChoice PlayerCollisionOnBegin(int32_t state)
{
    switch (state)
    {
    case CST_JUMP:
    case CST_VEHICLE_JUMP:
    case CST_KNOCK_AND_FLOWN_BEGIN:
    case CST_KNOCK_AND_FLOWN: return PLAYER_COLLISION_FULL;
    case CST_FALL:
    case CST_GATHER:
    case CST_WALK_BACK:
    case CST_CRAFT:
    case CST_VEHICLE_WALK_BACK: return PLAYER_COLLISION_KEEP;
    default: return PLAYER_COLLISION_RAISED;
    }
}

// The two steps of a state's start that are timed (25 ms) with their own labels: the
// character's own start and the collision change. Null for the states left untimed.
struct SPlayerBeginTimerLabels
{
    const char* own;
    const char* collision;
};

// Has to stay constexpr, because the handler macro stores the result in a constexpr variable. A
// null label also switches its timer off there.
constexpr SPlayerBeginTimerLabels PlayerBeginTimerLabels(int32_t state)
{
    switch (state)
    {
    case CST_RUN:
        return {"CPlayer::OnBeginState_Run() CPc::OnBeginState_Run();",
                "CPlayer::OnBeginState_Run() ChangeCollisionData(false)"};
    case CST_LANDING: return {"CPlayer CPc::OnBeginState_Landing()", "ChangeCollisionData(false)"};
    default: return {nullptr, nullptr};
    }
}
} // namespace

// Runs after CPc's own start of the state, so the player's choice has the last word on the
// collision data.
void CPlayer::BeginPlayerState(int32_t state)
{
    const PlayerCollisionChoice choice = PlayerCollisionOnBegin(state);
    if (choice != PLAYER_COLLISION_KEEP && m_pSceneObject)
        m_pSceneObject->ChangeCollisionData(choice == PLAYER_COLLISION_FULL);
}

void CPlayer::EndPlayerState(int32_t state)
{
    if (state == CST_GATHER || state == CST_CRAFT)
        StopTrackedSound(0);
}

// The order matters. SaveFrameStart keeps the values the reports compare with, so it comes before
// anything moves; MoveOnGround turns the input into m_moveVelocity, which UpdatePosOnGround then
// uses; the reports come last and see the result of the whole step.
void CPlayer::RunGroundSequence(float dt)
{
    SaveFrameStart();
    MoveOnGround(ReadInput());
    CheckWater();
    UpdatePosOnGround(dt);
    UpdateMovementReports();
}

// CheckWater has to follow MoveInWater, because it picks the swimming direction from the m_bMove
// flags that the steering has just set.
void CPlayer::RunWaterSequence(float dt)
{
    SaveFrameStart();
    MoveInWater(ReadInput());
    CheckWater();
    UpdatePosOnWater(dt);
    UpdateMovementReports();
}

// Nothing steers in the air: the horizontal velocity of the take-off is kept. The input is read
// only after the move, because CheckLandingInput corrects the landing state that UpdatePosOnAir
// may just have requested.
void CPlayer::RunAirSequence(float dt)
{
    SaveFrameStart();
    CheckWater();
    UpdatePosOnAir(dt);
    CheckLandingInput(ReadInput());
    UpdateMovementReports();
}

// The input does not steer a knocked player. UpdateKnocked comes after the move, so that it can
// replace a landing which the air move has requested.
void CPlayer::RunKnockedSequence(float dt, bool air)
{
    SaveFrameStart();
    CheckWater();
    if (air)
        UpdatePosOnAir(dt);
    else
        UpdatePosOnGround(dt);
    UpdateKnocked(ReadInput());
    UpdateMovementReports();
}

void CPlayer::UpdatePlayerState(int32_t state, float dt)
{
    // MoveOnGround and MoveInWater get no time step of their own and turn the player by m_stepDt,
    // so it must be set before any sequence runs.
    m_stepDt = dt;
    switch (state)
    {
    case CST_STAND:
        m_idleTimer += dt;
        RunGroundSequence(dt);
        UpdateIdleClip(dt);
        break;
    case CST_ACTION:
        m_idleTimer += dt;
        RunGroundSequence(dt);
        break;
    case CST_VEHICLE_STAND:
        RunGroundSequence(dt);
        UpdateVehicleIdleClip(dt);
        break;
    case CST_JUMP:
    case CST_VEHICLE_JUMP: RunAirSequence(dt); break;
    // The fall neither reads the input nor moves the player here. Requests that ReadInput would
    // use up, such as the auto-run toggle, therefore stay pending.
    case CST_FALL:
        SaveFrameStart();
        UpdateMovementReports();
        break;
    case CST_GATHER:
        // No water check: gathering moves on the ground even while standing in water.
        SaveFrameStart();
        MoveOnGround(ReadInput());
        UpdatePosOnGround(dt);
        UpdateMovementReports();
        break;
    case CST_CRAFT:
        // The reports compare with what an earlier state update saved.
        UpdatePosOnGround(dt);
        // Steering follows the move here, so the velocity set now moves the player in the next
        // update.
        if (m_bOnWater)
            MoveInWater(ReadInput());
        else
            MoveOnGround(ReadInput());
        UpdateMovementReports();
        break;
    case CST_SWIM_FLOAT:
    case CST_SWIM_LEFT:
    case CST_SWIM_RIGHT:
    case CST_SWIM_FORWARD:
    case CST_SWIM_BACK:
    case CST_RIDE_SWIM: RunWaterSequence(dt); break;
    case CST_SWIM_JUMP: {
        SaveFrameStart();
        MoveInWater(ReadInput());
        // MoveInWater leaves the velocity alone during this jump, so gravity is added by hand.
        // This comes before CheckWater, which ends the jump once the vertical velocity is 0 or
        // less and clears both copies of it; the move below then no longer sinks the player.
        m_vertVelocity += GRAVITY * dt;
        m_moveVelocity.z = m_vertVelocity;
        CheckWater();
        int32_t mode = 1;
        bool stopped = false;
        if (m_pSceneObject)
            CollisionMove(m_moveVelocity, dt, mode, stopped);
        UpdateMovementReports();
        break;
    }
    // The one state here that still runs CPc's update; in the others the player's sequence takes
    // its place.
    case CST_SKILL_CAST:
        CPc::OnUpdateState_SkillCast(dt);
        RunGroundSequence(dt);
        break;
    case CST_SKILL_LAUNCH:
        SaveFrameStart();
        // A vertical velocity of 0 stands for being on the ground. Only then can the player steer
        // during the launch; in the air just the landing choice is corrected. For the move itself
        // water goes before both.
        if (m_vertVelocity == 0.0f)
            MoveOnGround(ReadInput());
        else
            CheckLandingInput(ReadInput());
        CheckWater();
        if (m_bOnWater)
            UpdatePosOnWater(dt);
        else if (m_vertVelocity == 0.0f)
            UpdatePosOnGround(dt);
        else
            UpdatePosOnAir(dt);
        UpdateMovementReports();
        break;
    case CST_KNOCK_AND_FLOWN_BEGIN:
    case CST_KNOCK_AND_FLOWN: RunKnockedSequence(dt, true); break;
    case CST_KNOCK_AND_FLOWN_END:
    case CST_KNOCK_AND_PUSHED:
    case CST_KNOCK_AND_FALLDOWN:
    case CST_STAND_UP_FROM_KNOCK:
    case CST_DEATH_MOTION: RunKnockedSequence(dt, false); break;
    default: RunGroundSequence(dt); break;
    }
}

// Writes the three handlers of one state. Begin and end run CPc's handler first and the player's
// part after it, while update goes to UpdatePlayerState alone. The inner braces end ownTimer
// before collisionTimer starts, so the two timed steps do not overlap.
#define PLAYER_DEFINE_STATE_HANDLERS(id, word)                                                                         \
    void CPlayer::OnBeginState_##word()                                                                                \
    {                                                                                                                  \
        constexpr SPlayerBeginTimerLabels labels = PlayerBeginTimerLabels(id);                                         \
        {                                                                                                              \
            CTimeChecker ownTimer(labels.own, 25, labels.own != nullptr);                                              \
            CPc::OnBeginState_##word();                                                                                \
        }                                                                                                              \
        CTimeChecker collisionTimer(labels.collision, 25, labels.collision != nullptr);                                \
        BeginPlayerState(id);                                                                                          \
    }                                                                                                                  \
    void CPlayer::OnUpdateState_##word(float dt)                                                                       \
    {                                                                                                                  \
        UpdatePlayerState(id, dt);                                                                                     \
    }                                                                                                                  \
    void CPlayer::OnEndState_##word()                                                                                  \
    {                                                                                                                  \
        CPc::OnEndState_##word();                                                                                      \
        EndPlayerState(id);                                                                                            \
    }
PLAYER_STATE_HANDLERS(PLAYER_DEFINE_STATE_HANDLERS)
#undef PLAYER_DEFINE_STATE_HANDLERS
