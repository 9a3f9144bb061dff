// The local player's steering: the keyboard and mouse read into a snapshot, turning, the speed
// and direction of the movement, the moves on the ground, in the air and in water with
// collision, the water check, walking to a destination, following, the action target, the
// sound listener and drawing.
#include "client/objects/Player.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/objects/EntityMessages.h"
#include "client/render/Camera.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SceneObjectCollision.h"
#include "client/sound/SoundHelper.h"
#include "client/ui/core/ConsoleCommand.h"
#include "client/ui/core/UIManager.h"
#include "client/util/MathUtil.h"
#include "client/util/StringUtil.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMath.h"
#include "platform/input/DIKeys.h"

#include <cmath>

namespace
{
constexpr float kSteerPi = 3.14159265358979f;
constexpr float kSteerTwoPi = 2.0f * kSteerPi;
// The effect the player plays when it enters or leaves water.
constexpr int32_t kSteerWaterEffect = 2026;
constexpr float kSteerWaterEffectRaise = 0.5f;
// Diving: steering pitch beyond this, or this depth below the surface.
constexpr float kSteerDivePitch = kSteerPi / 6.0f;
constexpr float kSteerDiveDepth = 2.0f;
// Used only while there is no status from the server; a status speed is taken as it is, with or
// without a vehicle.
constexpr float kSteerVehicleSpeedFactor = 3.0f;
// Compared with m_blockedTime, which adds up the dt of blocked moves.
constexpr float kSteerBlockedGiveUp = 2.0f;
constexpr float kSteerTurnHoldSpeed = 45.0f;
// Reach added to the stop distance of an object destination, and the ends of the walk.
constexpr float kSteerReachType3 = 12.0f;
constexpr float kSteerReachOther = 19.0f;
// Added to the stop distance while an action target is being approached; the walk ends inside that
// circle and not at m_destination.
constexpr float kSteerArriveNpc = 30.0f;
constexpr float kSteerArriveOther = 15.0f;

CGameCamera* SteerCamera()
{
    CGameApp* app = CGameApp::Get();
    return app ? app->GetCamera() : nullptr;
}

bool SteerPressed(int32_t state)
{
    return state == CInputDevice::KEY_STATE_PRESSED || state == CInputDevice::KEY_STATE_DOUBLE_CLICKED;
}

// Relies on the order of the key states: PRESSED and everything above it counts as down. The
// update in which a key goes down is therefore both pressed and down.
bool SteerDown(int32_t state)
{
    return state >= CInputDevice::KEY_STATE_PRESSED;
}

// CST_JUMP is not included, so MoveInWater still steers in that state.
bool SteerIsJumpState(int32_t s)
{
    return s == CST_SWIM_JUMP || s == CST_VEHICLE_JUMP;
}

NiPoint3 SteerGround(const NiPoint3& v)
{
    return NiPoint3(v.x, v.y, 0.0f);
}

float SteerGroundLength(const NiPoint3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

// ---- reading the input

bool CPlayer::StateAllowsSteering() const
{
    // ReadInput applies this only to mouse steering and the turn keys. The movement keys are still
    // reported in these states.
    const int32_t s = m_fsm.GetCurrentStateId();
    return s != CST_GATHER && s != CST_SIT_DOWN && s != CST_ACTION;
}

// Call this at most once per update. Besides filling the snapshot it toggles walk mode and
// auto-run, ends walks and following, and uses up pending requests; a second call in the same
// update would see the same key press and toggle walk mode back.
SPlayerInput CPlayer::ReadInput()
{
    SPlayerInput in;
    // While the player may not be controlled, the snapshot goes back as constructed. The pending
    // toggle and stop requests are not cleared on this path, so they wait for the first read that
    // gets past it.
    if (m_bDead || m_holdCount != 0 || m_controlSuspended || m_movedByServer || m_inputLockTime != 0.0f ||
        !CGameWorld::ms_bCameraFollowPlayer)
        return in;
    const CInputDevice& input = CInputDevice::Get();
    auto state = [&input](int32_t button) { return input.GetKeyBindingState(button); };
    const CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
    const int32_t left = mouse ? mouse->m_buttonState[0] : 0;
    const int32_t right = mouse ? mouse->m_buttonState[1] : 0;
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;

    if (SteerPressed(state(BUTTON_WALK_MODE)))
    {
        StopMoveTo(false);
        m_bWalkMode = !m_bWalkMode;
        const int32_t s = m_fsm.GetCurrentStateId();
        // The same state again, so that its animation is chosen anew.
        if (s == CST_RUN || s == CST_VEHICLE_RUN)
            m_fsm.SetNextState(s);
        StopFollow();
    }
    if (SteerPressed(state(BUTTON_AUTO_RUN)) || m_autoRunToggleRequested)
    {
        StopMoveTo(false);
        m_autoRun = !m_autoRun;
        StopFollow();
    }
    // Only a fresh press ends auto-run, not a key held down: auto-run switched on while forward is
    // already held stays on. Typing in the chat does not end it.
    if (!(info && info->IsChatFocused()) &&
        (SteerPressed(state(BUTTON_FORWARD)) || SteerPressed(state(BUTTON_BACKWARD))))
    {
        StopMoveTo(false);
        m_autoRun = false;
    }
    // Catches the moment when the second of the two mouse buttons goes down, in either order.
    // Holding both is a way of running forward, so it takes over from the automatic movements.
    if ((SteerPressed(left) && SteerDown(right)) || (SteerPressed(right) && SteerDown(left)))
    {
        StopMoveTo(false);
        m_autoRun = false;
        StopFollow();
    }
    if (SteerDown(state(BUTTON_STRAFE_LEFT)) || SteerDown(state(BUTTON_STRAFE_RIGHT)) || m_stopRequested)
        StopMoveTo(false);

    // Without game info the keys are accepted. The down() helper applies this condition to held
    // keys, so they read as up while shortcut keys are not allowed.
    const bool free = !info || info->CanUseShortcutKeys();
    auto down = [&](int32_t button) { return free && SteerDown(state(button)); };
    const bool steer = StateAllowsSteering();
    // The forward key does not end following while the player is already running after the object,
    // since forward is what following does then. Once close, with m_followFar false, the same key
    // ends it.
    if (m_following && (down(BUTTON_STRAFE_LEFT) || down(BUTTON_STRAFE_RIGHT) || down(BUTTON_BACKWARD) ||
                        (down(BUTTON_FORWARD) && !m_followFar)))
        StopFollow();

    in.strafeLeft = down(BUTTON_STRAFE_LEFT);
    in.strafeRight = down(BUTTON_STRAFE_RIGHT);
    // Auto-run, walking to a destination and following all move the player by reporting the
    // forward key as held. The speed and direction code therefore needs no case for them.
    in.forward = down(BUTTON_FORWARD) || m_autoRun || m_goingToDestination || (m_following && m_followFar);
    in.backward = down(BUTTON_BACKWARD);
    in.jump = free && SteerPressed(state(BUTTON_JUMP));
    in.mouseSteer = SteerDown(right) && steer;
    in.leftButton = SteerDown(left);
    in.mouseMoved = mouse && (mouse->m_x != 0 || mouse->m_y != 0);
    in.turnRight = down(BUTTON_TURN_RIGHT) && steer;
    in.turnLeft = down(BUTTON_TURN_LEFT) && steer;
    // With the right mouse button held the mouse does the turning, so the turn keys become strafe
    // keys. Clearing them keeps ApplyTurning from turning as well.
    if (in.mouseSteer)
    {
        in.strafeRight = in.strafeRight || in.turnRight;
        in.strafeLeft = in.strafeLeft || in.turnLeft;
        in.turnRight = false;
        in.turnLeft = false;
    }
    bool sit = m_sitToggleRequested;
    // The spacing holds back only the key; a requested toggle does not wait for it. The snapshot
    // carries no more than the wish to sit or stand, and MoveOnGround decides whether it is
    // possible.
    if (SteerPressed(state(BUTTON_SIT)) && m_sitToggleCooldown == 0.0f)
    {
        m_sitToggleCooldown = SIT_TOGGLE_SPACING;
        sit = true;
    }
    in.sitToggle = sit && free;
    in.speedBoost = g_enableCheat && input.IsPressed(DIK_LSHIFT);

    // Each request counts for one read only.
    m_autoRunToggleRequested = false;
    m_sitToggleRequested = false;
    m_stopRequested = false;

    // Steering by mouse takes control back from following and from a walk. in.forward is already
    // filled at this point, so their forward movement still applies to this update and ends with
    // the next read.
    if (in.mouseMoved && in.mouseSteer)
    {
        StopFollow();
        if (m_goingToDestination)
            StopMoveTo(false);
    }
    return in;
}

// ---- turning, speed and direction

void CPlayer::FaceDirection(const NiPoint3& direction)
{
    NiPoint3 ground = SteerGround(direction);
    // A purely vertical or zero direction has no angle on the ground, so the heading stays as it
    // was. This also covers ApplyServerVelocity when the velocity is zero.
    if (ground.SqrLength() == 0.0f)
        return;
    // The angle is read from a unit direction.
    ground.Unitize();
    m_heading = WrapIntoRange(-DirectionToAngle(ground.x, ground.y), kSteerTwoPi);
    if (m_pSceneObject)
        m_pSceneObject->SetHeading(m_heading);
}

void CPlayer::ApplyTurning(const SPlayerInput& in, float dt)
{
    CGameCamera* camera = SteerCamera();
    // The camera leads here and the player follows it, by heading = pi - yaw: a yaw of 0 gives a
    // heading of pi. The scene object is not told here; the callers compare the heading with the
    // one before and pass it on.
    if (in.mouseSteer && in.mouseMoved)
    {
        if (camera)
        {
            m_heading = WrapIntoRange(kSteerPi - camera->GetYaw(), kSteerTwoPi);
            m_pitch = camera->GetPitch();
        }
        return;
    }
    if (!in.turnRight && !in.turnLeft)
        return;
    // Right wins if both keys are down. The camera's yaw gets the opposite step, which keeps
    // heading = pi - yaw true: 0.1 more heading goes with 0.1 less yaw.
    const float step = (in.turnRight ? TURN_RATE : -TURN_RATE) * dt;
    const float before = m_heading;
    m_heading = WrapIntoRange(m_heading + step, kSteerTwoPi);
    if (m_heading != before && m_pSceneObject)
        m_pSceneObject->SetHeading(m_heading);
    // The camera turns with the player.
    if (camera)
        camera->SetYaw(camera->GetYaw() - step);
}

void CPlayer::GetSpeeds(bool water, float& forward, float& back) const
{
    // The pairs hold, in order, the speeds for running, walking, moving back, swimming forward and
    // swimming back. Without a status the built-in speeds stand in, and walk mode then makes no
    // difference.
    const SPcStatus* status = CGameInfo::Exists() ? CGameInfo::Get()->GetPcStatus() : nullptr;
    if (water)
    {
        forward = status ? status->pairs[3].value : SWIM_SPEED;
        back = status ? status->pairs[4].value : SWIM_BACK_SPEED;
        return;
    }
    if (status)
        forward = m_bWalkMode ? status->pairs[1].value : status->pairs[0].value;
    else
        forward = HasVehicle() ? FOOT_SPEED * kSteerVehicleSpeedFactor : FOOT_SPEED;
    back = status ? status->pairs[2].value : BACK_SPEED;
}

void CPlayer::ApplySpeedAndDirection(const SPlayerInput& in, bool water, bool dive)
{
    float forwardSpeed = 0.0f;
    float backSpeed = 0.0f;
    GetSpeeds(water, forwardSpeed, backSpeed);
    // The speeds come from the server: one that is no finite number, or below 0, stops the player
    // rather than move it to a position it cannot report.
    if (!std::isfinite(forwardSpeed) || forwardSpeed < 0.0f)
        forwardSpeed = 0.0f;
    if (!std::isfinite(backSpeed) || backSpeed < 0.0f)
        backSpeed = 0.0f;
    const bool forward = (in.leftButton && in.mouseSteer) || in.forward;
    const bool sideways = in.strafeLeft || in.strafeRight;
    // Backward sets the speed even when combined with a strafe, so a diagonal step back uses
    // backSpeed. Forward and backward keys together give 0, and a strafe alone uses the forward
    // speed.
    float speed = 0.0f;
    if (in.backward)
        speed = in.forward ? 0.0f : backSpeed;
    else if (forward || sideways)
        speed = forwardSpeed;

    NiPoint3 facing = GetFacingDirection();
    // Diving tilts the facing by the pitch without changing its length. A pitch of pi/6 leaves
    // about 0.87 of the movement on the ground plane and sends 0.5 downwards; a negative pitch
    // leads upwards.
    if (dive)
    {
        const float c = std::cos(m_pitch);
        facing = NiPoint3(facing.x * c, facing.y * c, -std::sin(m_pitch));
    }
    // This is horizontal in any case. While diving it keeps the length cos(pitch), so a strafe
    // counts for less beside the forward part the steeper the dive is.
    NiPoint3 right = facing.Cross(NiPoint3(0, 0, 1));
    if (!dive && right.SqrLength() > 0.0f)
        right.Unitize();
    NiPoint3 v(0, 0, 0);
    if (in.strafeRight)
        v += right;
    if (in.strafeLeft)
        v -= right;
    if (forward)
        v += facing;
    if (in.backward)
        v -= facing;
    // Keeps diagonals from being faster: forward plus right adds up to a length of about 1.41 and
    // is brought back to 1. Opposite keys cancel to zero, which must not be normalised.
    if (v.SqrLength() > 0.0f)
        v.Unitize();
    if (in.speedBoost)
        speed *= HasVehicle() ? DEVELOPER_VEHICLE_BOOST : DEVELOPER_BOOST;
    m_moveVelocity = v * (speed * m_aniRatio);
    // Follows the speed and not the keys. With a server speed of 0 the direction flags below are
    // still set, but UpdatePosOnGround makes no move.
    m_isMoving = speed != 0.0f;
    m_bMoveLeft = in.strafeLeft;
    m_bMoveRight = in.strafeRight;
    m_bMoveForward = forward;
    m_bMoveBack = in.backward;
}

// Server movement always counts as moving forward, whatever its direction, because the player is
// first turned to face the velocity.
void CPlayer::ApplyServerVelocity()
{
    if (m_pSceneObject)
        m_moveVelocity = m_pSceneObject->GetCurrentVelocity();
    FaceDirection(m_moveVelocity);
    m_isMoving = true;
    m_bMoveForward = true;
    m_bMoveBack = m_bMoveLeft = m_bMoveRight = false;
}

bool CPlayer::CanToggleSit() const
{
    return CanToggleSitFrom(m_fsm.GetStateId());
}

void CPlayer::MoveOnGround(const SPlayerInput& in)
{
    // The old values are kept because only a change is recorded: the new velocity is worked out
    // first and then compared with them.
    const NiPoint3 before = m_moveVelocity;
    const float headingBefore = m_heading;
    if (m_movedByServer)
        ApplyServerVelocity();
    else
    {
        ApplyTurning(in, m_stepDt);
        ApplySpeedAndDirection(in, false, false);
    }
    SPcMoveState record;
    record.moveKind = 1;
    record.backward = m_bMoveBack;
    // A jump goes before the other cases. It keeps the horizontal velocity just computed and
    // replaces only the vertical one, so a jump from a run carries on at running speed.
    if (in.jump)
    {
        m_moveVelocity.z = JUMP_SPEED;
        record.horzVelocity = SteerGroundLength(m_moveVelocity);
        record.vertVelocity = JUMP_SPEED;
        record.inAir = true;
        ApplyMoveState(record);
    }
    else if (in.sitToggle && m_moveVelocity == NiPoint3(0, 0, 0) && CanToggleSit())
    {
        // Sitting down or standing up is possible only with no velocity at all, so a toggle
        // pressed during a run has no effect and is not kept for later.
        record.sit = !m_bSitting;
        ApplyMoveState(record);
        return;
    }
    else if (SteerGround(m_moveVelocity) != SteerGround(before))
    {
        // Turning on the spot makes no record here, as the velocity stays zero. Turning during a
        // run does, because the velocity turns with the player. MoveInWater differs and records a
        // change of heading too.
        record.horzVelocity = SteerGroundLength(m_moveVelocity);
        record.vertVelocity = m_moveVelocity.z;
        ApplyMoveState(record);
    }
    if (m_heading != headingBefore && m_pSceneObject)
        m_pSceneObject->SetHeading(m_heading);
}

void CPlayer::MoveInWater(const SPlayerInput& in)
{
    const NiPoint3 before = m_moveVelocity;
    const float headingBefore = m_heading;
    if (m_movedByServer)
        ApplyServerVelocity();
    // The dive test below reads m_bWaterFound and m_waterDepth, so both are refreshed first.
    UpdateOnWater();
    QueryWaterDepth();
    const bool jumping = SteerIsJumpState(m_fsm.GetStateId());
    if (!m_movedByServer && !jumping)
    {
        ApplyTurning(in, m_stepDt);
        // Either condition is enough. With the mouse a pitch of 0.6 dives even at depth 1, as the
        // limit is about 0.52, and upward pitches count as well. From depth 2 on the player dives
        // without the mouse, so that the pitch can also lead it up again.
        const bool dive = (in.mouseSteer && std::fabs(m_pitch) > kSteerDivePitch) ||
                          (m_bWaterFound && m_waterDepth >= kSteerDiveDepth);
        ApplySpeedAndDirection(in, true, dive);
    }
    SPcMoveState record;
    record.moveKind = PC_MOVE_WATER;
    record.backward = m_bMoveBack;
    // In a jump the velocity is left as it is, and a second jump cannot start before the first has
    // ended.
    if (in.jump && !jumping)
    {
        m_moveVelocity.z = JUMP_SPEED;
        record.horzVelocity = SteerGroundLength(m_moveVelocity);
        record.vertVelocity = JUMP_SPEED;
        record.inAir = true;
        ApplyMoveState(record);
    }
    else if (SteerGround(m_moveVelocity) != SteerGround(before) || m_heading != headingBefore)
    {
        record.horzVelocity = SteerGroundLength(m_moveVelocity);
        record.vertVelocity = m_moveVelocity.z;
        ApplyMoveState(record);
    }
    if (m_heading != headingBefore && m_pSceneObject)
        m_pSceneObject->SetHeading(m_heading);
}

// ---- the collision moves

bool CPlayer::CollisionMove(const NiPoint3& velocity, float dt, int32_t& mode, bool& stopped)
{
    // The callers check m_pSceneObject, which is used here without a test. The mode goes in as the
    // kind of move and may come back changed, which UpdatePosOnAir relies on. Blocked time only
    // adds up here: 1.2 and 0.9 seconds with a free stretch between them make 2.1. MoveTo sets it
    // back to 0.
    bool blocked = false;
    stopped = false;
    const bool changed =
        m_pSceneObject->MoveWithCollision(velocity, dt, COLLISION_NEAR_LIMIT, COLLISION_PROBE, mode, stopped, blocked);
    m_blocked = blocked;
    if (blocked)
        m_blockedTime += dt;
    return changed;
}

void CPlayer::UpdatePosOnGround(float dt)
{
    if (!m_pSceneObject)
        return;
    // A standing player is not moved at all, so no collision is tested and only the water effect
    // is kept up.
    if (!m_isMoving)
    {
        UpdateWadeEffect(dt);
        return;
    }
    UpdateSwimEffect(dt);
    int32_t mode = COLLISION_MOVE_GROUND;
    bool stopped = false;
    if (CollisionMove(SteerGround(m_moveVelocity), dt, mode, stopped))
    {
        // The player left the ground.
        m_vertVelocity = 0.0f;
        // The state changes to a jump without any upward speed, so the fall starts from 0 and
        // gravity builds it up in UpdatePosOnAir.
        m_moveVelocity.z = 0.0f;
        m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_VEHICLE_JUMP : CST_JUMP);
    }
}

void CPlayer::UpdatePosOnAir(float dt)
{
    if (!m_pSceneObject)
        return;
    // Gravity is added before the mode is chosen, so the step in which the upward speed is used up
    // already counts as falling.
    m_vertVelocity += GRAVITY * dt;
    int32_t mode = m_vertVelocity <= 0.0f ? COLLISION_MOVE_FALLING : COLLISION_MOVE_RISING;
    bool stopped = false;
    const bool changed = CollisionMove(NiPoint3(m_moveVelocity.x, m_moveVelocity.y, m_vertVelocity), dt, mode, stopped);
    if (changed)
    {
        // Comes before the reset, while m_vertVelocity still holds the speed of the fall.
        SendFallReport();
        m_vertVelocity = 0.0f;
        m_moveVelocity.z = 0.0f;
        const bool riding = HasVehicle();
        int32_t next = riding ? CST_VEHICLE_JUMP : CST_JUMP;
        // A mode that comes back as falling keeps the jump state. With another mode the player
        // lands, and the flight's horizontal speed and direction choose how: no speed gives the
        // plain landing, otherwise it goes on into moving back or running.
        if (mode != COLLISION_MOVE_FALLING)
        {
            if (m_horzVelocity == 0.0f)
                next = riding ? CST_VEHICLE_LANDING : CST_LANDING;
            else if (m_bMoveBack)
                next = riding ? CST_VEHICLE_LANDING_BACK : CST_LANDING_BACK;
            else
                next = riding ? CST_VEHICLE_LANDING_RUN : CST_LANDING_RUN;
        }
        m_fsm.SetNextStateIfDifferent(next);
    }
    // Cleared only now, because the choice of the landing above needs m_horzVelocity as it was in
    // flight.
    if (stopped)
    {
        m_vertVelocity = 0.0f;
        m_horzVelocity = 0.0f;
        m_moveVelocity = NiPoint3(0, 0, 0);
    }
}

void CPlayer::UpdatePosOnWater(float dt)
{
    if (!m_pSceneObject)
        return;
    if (m_isMoving)
        UpdateSwimEffect(dt);
    else
        UpdateWadeEffect(dt);
    int32_t mode = COLLISION_MOVE_WATER;
    bool stopped = false;
    CollisionMove(m_moveVelocity, dt, mode, stopped);
    // Swimming on the level leaves the up vector alone.
    if (m_moveVelocity.z == 0.0f)
        return;
    const NiPoint3 right = GetFacingDirection().Cross(NiPoint3(0, 0, 1));
    // Swimming back is reversed so that the vector points along the body. Facing (0, 1, 0) gives
    // the right (1, 0, 0); a dive along (0, 0.8, -0.6) then gives the up vector (0, 0.6, 0.8),
    // which leans the body forward into the dive.
    NiPoint3 v = m_bMoveBack ? -m_moveVelocity : m_moveVelocity;
    NiPoint3 up = right.Cross(v);
    if (up.SqrLength() > 0.0f)
    {
        up.Unitize();
        m_pSceneObject->SetTargetUpVector(up);
    }
}

// ---- water

void CPlayer::StandUpright()
{
    if (!m_pSceneObject)
        return;
    // Takes back the lean that UpdatePosOnWater gives the body.
    m_pSceneObject->SetUpVector(NiPoint3(0, 0, 1));
    m_pSceneObject->ApplyHeading();
}

// The states are compared as ranges of their ids, so inserting or reordering ids near the swimming
// states changes which branch a state falls into.
void CPlayer::CheckWater()
{
    UpdateOnWater();
    QueryWaterDepth();
    const int32_t s = m_fsm.GetStateId();
    const bool riding = HasVehicle();
    const int32_t floatState = riding ? CST_RIDE_SWIM : CST_SWIM_FLOAT;
    // Remembers that the body was set upright in this call, so that the last step does not align
    // it again.
    bool stoodUpright = false;
    // 0.5 above the surface the query found.
    auto playSplash = [this]() {
        PlayRipple(kSteerWaterEffect, (m_bWaterFound ? m_waterDepth : 0.0f) + kSteerWaterEffectRaise);
    };
    if (m_bOnWater)
    {
        // Entering the water from a state outside the swimming range: floating begins, with one
        // splash.
        if (s < CST_SWIM_FLOAT || s > CST_RIDE_SWIM)
        {
            m_fsm.SetNextStateIfDifferent(floatState);
            playSplash();
        }
        else if (s == CST_SWIM_FLOAT)
        {
            // The first direction that matches wins, so forward with left swims forward. A rider
            // has a single swimming state for every direction.
            int32_t next = -1;
            if (m_bMoveForward)
                next = CST_SWIM_FORWARD;
            else if (m_bMoveBack)
                next = CST_SWIM_BACK;
            else if (m_bMoveLeft)
                next = CST_SWIM_LEFT;
            else if (m_bMoveRight)
                next = CST_SWIM_RIGHT;
            if (next != -1)
                m_fsm.SetNextStateIfDifferent(riding ? CST_RIDE_SWIM : next);
            else
            {
                StandUpright();
                stoodUpright = true;
            }
        }
        else if (s >= CST_SWIM_LEFT && s <= CST_SWIM_BACK)
        {
            if (riding)
                m_fsm.SetNextStateIfDifferent(CST_RIDE_SWIM);
        }
        else if (s == CST_SWIM_JUMP || s == CST_VEHICLE_JUMP)
        {
            // While still rising the jump goes on, although the player is in the water; otherwise
            // it would be cancelled at take-off.
            if (m_vertVelocity <= 0.0f)
            {
                m_vertVelocity = 0.0f;
                m_moveVelocity.z = 0.0f;
                m_fsm.SetNextStateIfDifferent(floatState);
            }
        }
        else if (s == CST_RIDE_SWIM)
        {
            if (!riding)
                m_fsm.SetNextStateIfDifferent(CST_SWIM_FLOAT);
        }
        else if (s != CST_SKILL_CAST && s != CST_SKILL_LAUNCH)
            m_fsm.SetNextStateIfDifferent(floatState); // the other vehicle states 22-28
    }
    else
    {
        if (s >= CST_SWIM_FLOAT && s <= CST_SWIM_JUMP)
        {
            playSplash();
            StandUpright();
        }
        const int32_t stand = riding ? CST_VEHICLE_STAND : CST_STAND;
        const int32_t jump = riding ? CST_VEHICLE_JUMP : CST_JUMP;
        // Out of the water a floating player stands. One that was swimming with a vertical
        // velocity goes on into a jump, and a jump out of the water becomes the ordinary one.
        if (s == CST_SWIM_FLOAT || s == CST_RIDE_SWIM)
            m_fsm.SetNextStateIfDifferent(stand);
        else if (s >= CST_SWIM_LEFT && s <= CST_SWIM_BACK)
            m_fsm.SetNextStateIfDifferent(m_vertVelocity != 0.0f ? jump : stand);
        else if (s == CST_SWIM_JUMP)
            m_fsm.SetNextStateIfDifferent(jump);
    }
    if (m_pSceneObject)
        m_pSceneObject->SetAlignToGround((m_bOnWater || riding) && !stoodUpright);
}

// ---- landing and knocks

void CPlayer::CheckLandingInput(const SPlayerInput& in)
{
    // Looks at the requested state and not the current one. Only the two landings on foot that go
    // on moving are corrected, and other requests pass unchanged.
    const int32_t next = m_fsm.GetNextStateId();
    if (next != CST_LANDING_RUN && next != CST_LANDING_BACK)
        return;
    float forwardSpeed = 0.0f;
    float backSpeed = 0.0f;
    GetSpeeds(false, forwardSpeed, backSpeed);
    const bool ahead = in.forward || (in.leftButton && in.mouseSteer) || in.strafeLeft || in.strafeRight;
    // The speed only answers whether a direction is still held. Backward alone counts, while
    // forward and backward together do not, so that player lands standing.
    const float speed = (ahead && !in.backward) || (in.backward && !in.forward) ? forwardSpeed : 0.0f;
    if (speed == 0.0f)
        m_fsm.SetNextStateIfDifferent(HasVehicle() ? CST_VEHICLE_STAND : CST_LANDING);
}

void CPlayer::UpdateKnocked(const SPlayerInput& in)
{
    if (m_pSceneObject)
        m_pSceneObject->PlaceOnPredictedGround();
    const int32_t s = m_fsm.GetStateId();
    switch (s)
    {
    case CST_LANDING:
    case CST_LANDING_RUN:
    case CST_LANDING_BACK:
    case CST_VEHICLE_LANDING:
    case CST_VEHICLE_LANDING_RUN:
    case CST_VEHICLE_LANDING_BACK:
        // A knocked player that reaches the ground gets the end of the knock instead of a normal
        // landing, and stops there.
        m_fsm.SetNextState(CST_KNOCK_AND_FLOWN_END);
        m_moveVelocity = NiPoint3(0, 0, 0);
        m_vertVelocity = 0.0f;
        break;
    case CST_KNOCK_AND_FLOWN_BEGIN:
    case CST_KNOCK_AND_FLOWN:
    case CST_KNOCK_AND_PUSHED:
        // The scene object drives a knocked player, so its velocity is copied into m_moveVelocity.
        if (m_pSceneObject)
            m_moveVelocity = m_pSceneObject->GetCurrentVelocity();
        if (m_moveVelocity != NiPoint3(0, 0, 0))
            m_isMoving = true;
        break;
    case CST_KNOCK_AND_FLOWN_END:
    case CST_KNOCK_AND_FALLDOWN: m_isMoving = false; break;
    default: break;
    }
    // Holding all four directions puts the player on its feet. Being last, this overrides the
    // state requested above.
    if (in.strafeLeft && in.strafeRight && in.forward && in.backward)
        m_fsm.SetNextState(HasVehicle() ? CST_VEHICLE_STAND : CST_STAND);
}

// ---- destinations and following

void CPlayer::MoveTo(const NiPoint3& destination, float stopDistance, uint64_t targetId)
{
    CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    // Kind 0 is a bare point, 3 an object of type 3, 2 an object with the NPC flag and 1 any
    // other. It decides the reach here and the arrival distance in UpdateMoveTo.
    m_destinationKind = 0;
    if (targetId != 0)
    {
        if (world && world->GetObjectType(targetId) == 3)
            m_destinationKind = 3;
        else
            m_destinationKind = world && world->GetNpcFlag(targetId) ? 2 : 1;
    }
    const NiPoint3 position = GetPosition();
    NiPoint3 d = SteerGround(destination - position);
    const float length = d.Length();
    // At the destination itself there is no direction to divide out, so the facing stands in and
    // the vector keeps its unit length.
    m_destinationDir = length > 0.0f ? d / length : GetFacingDirection();
    m_stopDistance = stopDistance;
    NiPoint3 end = destination;
    if (targetId != 0)
    {
        // The walk aims short of the object. With a kind 1 target 100 away and a stop distance of
        // 5 the reach is 24, so the end lies 76 ahead. Within reach already, the player only turns
        // to it and no walk starts.
        const float reach = stopDistance + (m_destinationKind == 3 ? kSteerReachType3 : kSteerReachOther);
        if (reach > length)
        {
            FaceDirection(m_destinationDir);
            return;
        }
        end = destination - m_destinationDir * reach;
    }
    m_destination = NiPoint3(end.x, end.y, 0.0f);
    m_toDestination = SteerGround(m_destination - position);
    m_blockedTime = 0.0f;
    const float speed = m_horzVelocity;
    m_horzVelocity = kSteerTurnHoldSpeed;
    FaceDirection(m_destinationDir);
    m_horzVelocity = speed;
    // From here on ReadInput reports forward. Auto-run and following are ended because they use
    // the same forward movement.
    m_goingToDestination = true;
    m_autoRun = false;
    StopFollow();
}

// The arrival message needs a walk in progress; the end message and the auto-loot reset happen on
// every call, even without one. The flag is cleared before the messages, so a new walk started in
// answer to them is not switched off here.
void CPlayer::StopMoveTo(bool reached)
{
    CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    if (m_goingToDestination)
    {
        m_goingToDestination = false;
        if (reached && world)
            world->OnMessage(this, ENTM_MOVE_TO_ARRIVED, 0, 0);
    }
    if (world)
        world->OnMessage(this, ENTM_MOVE_TO_ENDED, 0, 0);
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetAutoLoot(0, 0);
}

void CPlayer::UpdateMoveTo()
{
    if (!m_goingToDestination)
        return;
    // Giving up at an obstacle is reported as an arrival, like reaching the place.
    if (m_blockedTime > kSteerBlockedGiveUp)
    {
        StopMoveTo(true);
        return;
    }
    const NiPoint3 position = GetPosition();
    if (m_destinationKind != 0 && m_pActionTarget)
    {
        // The target's present position is used, so a moving target is pursued. With a stop
        // distance of 5 the walk ends within 35 of an NPC and within 20 of another target. Squares
        // are compared to save the root.
        const NiPoint3 toTarget = SteerGround(m_pActionTarget->GetPosition() - position);
        FaceDirection(toTarget);
        const float reach = m_stopDistance + (m_destinationKind == 2 ? kSteerArriveNpc : kSteerArriveOther);
        if (toTarget.SqrLength() < reach * reach)
            StopMoveTo(true);
        return;
    }
    const float previous = m_toDestination.Length();
    m_toDestination = SteerGround(m_destination - position);
    // A fast step can jump over the point, so passing it also counts: from 3 before it to 2
    // beyond, the product with the walking direction turns negative and the walk ends.
    if (m_toDestination.Length() > previous || m_toDestination.Dot(m_destinationDir) <= 0.0f)
        StopMoveTo(true);
}

void CPlayer::Follow(uint64_t objectId)
{
    const bool was = m_following;
    m_following = true;
    m_followFar = false;
    m_followTargetId = objectId;
    m_goingToDestination = false;
    m_autoRun = false;
    // Changing to another object while already following shows no second message.
    if (!was && CGameInfo::Exists())
        CGameInfo::Get()->ShowSystemMessage(120);
}

void CPlayer::StopFollow()
{
    // ReadInput and MoveTo call this without checking, so the early return keeps the message from
    // appearing when nothing was followed.
    if (!m_following)
        return;
    m_following = false;
    m_followFar = false;
    m_followTargetId = 0;
    if (CGameInfo::Exists())
        CGameInfo::Get()->ShowSystemMessage(121);
}

void CPlayer::UpdateFollow()
{
    if (!m_following)
        return;
    CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    // The object is looked up by id in each update and no pointer is kept, so following ends by
    // itself once the object is gone.
    CGameBaseObject* found = world ? world->FindGameObjectById(m_followTargetId) : nullptr;
    auto* object = found ? static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, found)) : nullptr;
    if (!object)
    {
        StopFollow();
        return;
    }
    const NiPoint3 toObject = SteerGround(object->GetPosition() - GetPosition());
    if (m_followFar)
    {
        const float speed = m_horzVelocity;
        m_horzVelocity = kSteerTurnHoldSpeed;
        FaceDirection(toObject);
        m_horzVelocity = speed;
        const CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
        // The camera swings round behind the player, unless the right button is held and the mouse
        // is steering it.
        if (!(mouse && SteerDown(mouse->m_buttonState[1])))
            if (CGameCamera* camera = SteerCamera())
                camera->SetDesiredYaw(kSteerPi - m_heading);
    }
    // Takes effect at the next ReadInput, which reports forward while this is set. Closer than
    // FOLLOW_DISTANCE the player stands and no longer turns after the object.
    m_followFar = toObject.SqrLength() >= FOLLOW_DISTANCE * FOLLOW_DISTANCE;
}

// ---- the action target

void CPlayer::SetActionTarget(CGameObject* object, bool ready)
{
    // Choosing the same object again sends no selection messages, but the readiness below is still
    // renewed.
    if (object != m_pActionTarget)
    {
        if (m_pActionTarget)
            m_pActionTarget->OnMessage(this, ENTM_SELECTED, 0, 0);
        if (object)
            object->OnMessage(this, ENTM_SELECTED, 1, ready ? 1 : 0);
    }
    // Must be set before SetWeaponAttackReady, which reads it: with no target the attack is never
    // ready, whatever was asked for.
    m_pActionTarget = object;
    if (CGameInfo::Exists())
        CGameInfo::Get()->SetHasTarget(object != nullptr);
    SetWeaponAttackReady(ready);
}

void CPlayer::SetWeaponAttackReady(bool ready)
{
    if (!m_pActionTarget)
    {
        m_weaponAttackReady = false;
    }
    else
    {
        m_weaponAttackReady = ready;
        m_pActionTarget->OnMessage(this, ENTM_ATTACK_READY, ready ? 1 : 0, 0);
    }
    // The quick window's combat icon shows whether the weapon attack is prepared.
    if (UIManager::IsCreated())
        UIManager::Get()->SetCombatIconToggle(m_weaponAttackReady);
}

// ---- listener and drawing

void CPlayer::UpdateSoundListener()
{
    const NiPoint3 facing = GetFacingDirection();
    // A standing player has no velocity, so the facing is passed instead of a zero vector.
    const NiPoint3 velocity = m_moveVelocity == NiPoint3(0, 0, 0) ? facing : m_moveVelocity;
    soundhelper::SetListener(GetPosition(), velocity, facing, NiPoint3(0, 0, 1));
}

int32_t CPlayer::Render(CRenderer* renderer)
{
    const CGameCamera* camera = SteerCamera();
    // Without a camera the distance equals the limit, and since the tests ask for less than the
    // limit the player is drawn opaque.
    const float distance = camera ? camera->GetDistance() : TRANSPARENT_DISTANCE;
    const bool follow = CGameWorld::ms_bCameraFollowPlayer;
    // With the camera this close to the player it follows, nothing is drawn. A camera that does
    // not follow the player neither hides it nor makes it transparent.
    if (follow && distance < HIDE_DISTANCE)
        return 0;
    if (m_pSceneObject)
        m_pSceneObject->SetTransparent(follow && distance < TRANSPARENT_DISTANCE);
    return CPc::Render(renderer);
}
