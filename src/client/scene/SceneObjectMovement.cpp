// The scene object's movement along the server's paths: movement messages restart the
// motion calculator and remember how far the shown model is off the new path; the move steps
// read the path at the current server time, blend that offset out over one second, turn the
// model toward the direction of travel and place it on the ground or freely.
#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/scene/SceneObject.h"
#include "client/util/MathUtil.h"
#include "client/world/CollisionManager.h"
#include "client/world/GameWorld.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float SCENE_MOVE_TWO_PI = 6.2831855f;

NiPoint3 SceneMovePoint(const float* values)
{
    return NiPoint3(values[0], values[1], values[2]);
}
} // namespace

CCollisionManager* CSceneObject::GetWorldCollisionManager()
{
    // Null means there is no world. The move steps accept that and place the object without
    // looking for ground.
    return CGameWorld::Exists() ? CGameWorld::Get()->GetCollisionManager() : nullptr;
}

bool CSceneObject::IsMoveMessage(int32_t id)
{
    // HandleMoveMessage must have a branch for each id listed here. Its last branch takes whatever
    // the others leave, so a new id without its own branch would be read as an ENTM_NPC_MOVE
    // record.
    switch (id)
    {
    case ENTM_START_MOVE_BY_PACKET:
    case ENTM_JUMP_MOVE_BY_PACKET:
    case ENTM_STOP_MOVE_BY_PACKET:
    case ENTM_WARP_MOVE_BY_PACKET:
    case ENTM_KNOCK_BACK:
    case ENTM_KNOCK_BACK_2:
    case ENTM_FORCE_STAND:
    case ENTM_NPC_MOVE: return true;
    default: return false;
    }
}

// Returns true for every movement message, even one without a record, and false only for ids that
// belong elsewhere. The record is an address and must point to a complete structure of the kind
// that goes with the id.
bool CSceneObject::HandleMoveMessage(int32_t id, intptr_t record)
{
    if (!IsMoveMessage(id))
        return false;
    m_iLastMoveTime = GetSceneServerTime();
    // A movement message without its record moves nothing.
    if (record == 0)
        return true;
    // Taken before the new path starts. The shown position minus the path's start is the offset
    // that ApplyPositionCorrection adds back and fades, so the model does not jump when a message
    // arrives.
    const NiPoint3 root = GetPosition();
    if (id == ENTM_START_MOVE_BY_PACKET || id == ENTM_JUMP_MOVE_BY_PACKET)
    {
        SMoveRecord move;
        std::memcpy(&move, reinterpret_cast<const void*>(record), sizeof(move));
        const NiPoint3 position = SceneMovePoint(move.position);
        // mv: speed, speed factor, acceleration, turn rate, heading offset.
        m_kPositionCorrection = root - position;
        m_fMoveHeadingOffset = move.mv[4];
        m_posCalc.Init(static_cast<int32_t>(move.time), position, SceneMovePoint(move.direction),
                       move.mv[0] * move.mv[1], move.mv[2], move.mv[3]);
    }
    else if (id == ENTM_STOP_MOVE_BY_PACKET || id == ENTM_WARP_MOVE_BY_PACKET)
    {
        SStopRecord stop;
        std::memcpy(&stop, reinterpret_cast<const void*>(record), sizeof(stop));
        const NiPoint3 position = SceneMovePoint(stop.position);
        m_kPositionCorrection = root - position;
        m_fMoveHeadingOffset = 0.0f;
        // Speed, acceleration and turn rate are all zero, so what remains to be seen is the blend
        // from the shown position to the stop position.
        m_posCalc.Init(static_cast<int32_t>(stop.time), position, SceneMovePoint(stop.direction), 0.0f, 0.0f, 0.0f);
    }
    else if (id == ENTM_KNOCK_BACK || id == ENTM_KNOCK_BACK_2)
    {
        SKnockRecord knock;
        std::memcpy(&knock, reinterpret_cast<const void*>(record), sizeof(knock));
        // The three words after the time are the start position.
        float positionWords[3];
        std::memcpy(positionWords, knock.unused0, sizeof(positionWords));
        const NiPoint3 position = SceneMovePoint(positionWords);
        m_kPositionCorrection = root - position;
        m_fMoveHeadingOffset = knock.lookAngle;
        float acceleration = 0.0f;
        // Copies the bits as a float, without any numeric conversion.
        std::memcpy(&acceleration, &knock.unused1, sizeof(acceleration));
        m_posCalc.Init(static_cast<int32_t>(knock.time), position, SceneMovePoint(knock.direction), knock.speed,
                       acceleration, 0.0f);
    }
    else
    {
        SPositionRecord point;
        std::memcpy(&point, reinterpret_cast<const void*>(record), sizeof(point));
        if (id == ENTM_FORCE_STAND)
        {
            const NiPoint3 position = SceneMovePoint(point.position);
            m_kPositionCorrection = root - position;
            // This record supplies a position but no direction, so the object keeps the one it is
            // turning to.
            m_posCalc.Init(static_cast<int32_t>(point.time), position, GetTargetDirection(), 0.0f, 0.0f, 0.0f);
        }
        else
        {
            // The new path starts where the model already stands, so there is no offset to blend.
            // The record's three values go in as the direction here, not as a position.
            m_kPositionCorrection = NiPoint3(0, 0, 0);
            m_posCalc.Init(static_cast<int32_t>(point.time), root, SceneMovePoint(point.position), 0.0f, 0.0f, 0.0f);
        }
        m_fMoveHeadingOffset = 0.0f;
    }
    m_bCorrectionPending = true;
    return true;
}

// Adds what is left of the offset to the path position. Once a second has passed the offset is
// cleared, and later calls return at the first test.
void CSceneObject::ApplyPositionCorrection(NiPoint3& position, int32_t elapsed)
{
    if (m_kPositionCorrection.x == 0.0f && m_kPositionCorrection.y == 0.0f && m_kPositionCorrection.z == 0.0f)
        return;
    if (elapsed >= 1000)
    {
        m_kPositionCorrection = NiPoint3(0, 0, 0);
        return;
    }
    // Falls evenly from 1 to 0. An offset of (2, 0, 0) still adds 1.5 after 250 ms and 1 after 500
    // ms. A negative elapsed time counts as 0 and gives the full offset.
    const float left = 1.0f - static_cast<float>(elapsed > 0 ? elapsed : 0) / 1000.0f;
    position += m_kPositionCorrection * left;
}

// The part shared by the move steps: reads the path at the current time, blends the offset and
// turns the model. It does not place the object, so each caller must do that with the returned
// position.
NiPoint3 CSceneObject::MoveStepHead(bool sinceLastMessage)
{
    const int32_t now = GetSceneServerTime();
    NiPoint3 position = GetPosition();
    float angle = 0.0f, speed = 0.0f;
    m_posCalc.GetState(now, position, angle, speed);
    // Differences of the wrapping millisecond clocks.
    const int32_t start = sinceLastMessage ? m_iLastMoveTime : m_posCalc.GetStartTime();
    // Unsigned subtraction stays right when the clock wraps: a start of 2147483600 and a now of
    // -2147483596 give 100.
    const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(start));
    ApplyPositionCorrection(position, elapsed);
    m_bCorrectionPending = false;
    const float heading = WrapIntoRange(m_fMoveHeadingOffset - angle, SCENE_MOVE_TWO_PI);
    if (heading != m_fTargetHeading)
        SetHeading(heading);
    return position;
}

// Uses the path's position as it is, height included, with no ground test.
void CSceneObject::MoveByPosCalc()
{
    const NiPoint3 position = MoveStepHead(true);
    SetPosition(position);
}

// The position is passed back with the ground height in z. Without a manager the height is left
// alone, but the object is still placed.
void CSceneObject::SnapToGround(NiPoint3& position, float probeTolerance, CCollisionManager* manager)
{
    if (manager)
        position.z = manager->GetGroundHeightWithTerrain(position.x, position.y, position.z, probeTolerance);
    SetPosition(position);
}

void CSceneObject::SnapToGroundLimited(NiPoint3& position, float probeTolerance)
{
    // Read first, because SnapToGround already moves the object.
    const float z0 = GetPosition().z;
    SnapToGround(position, probeTolerance, GetWorldCollisionManager());
    const float z1 = position.z;
    if (z0 - z1 > STEP_HEIGHT_LIMIT)
    {
        SetPosition(position);
    }
    else if (z1 - z0 > STEP_HEIGHT_LIMIT)
    {
        // Ground that rises by more than the limit is not climbed: the old height returns while
        // the horizontal move stands. A drop of any size is followed.
        position.z = z0;
        SetPosition(position);
    }
}

void CSceneObject::MoveOnGround(float stepTolerance)
{
    const float z0 = GetPosition().z;
    NiPoint3 position = MoveStepHead(false);
    // The path's height is dropped in favour of the current one, so the ground search starts from
    // where the object stands.
    position.z = z0;
    SnapToGroundLimited(position, stepTolerance);
}

void CSceneObject::MoveWithVerticalSpeed(float dt, float verticalSpeed)
{
    const NiPoint3 previous = GetPosition();
    NiPoint3 position = MoveStepHead(false);
    // Only the horizontal position comes from the path. From a height of 10, a vertical speed of
    // -4 over 0.05 seconds gives 9.8.
    position.z = previous.z + verticalSpeed * dt;
    SetPosition(position);
}

bool CSceneObject::MoveVertical(float dt, float verticalSpeed, float snapTolerance, float probeTolerance, int32_t mode)
{
    const NiPoint3 previous = GetPosition();
    NiPoint3 position = MoveStepHead(false);
    position.z = previous.z + verticalSpeed * dt;
    return ApplyVerticalMove(mode, previous, position, GetWorldCollisionManager(), snapTolerance, probeTolerance);
}

// For mode 2, true means the object reached the ground; for mode 0, that it is now above the
// ground by more than the tolerance. Other modes place it freely and return false.
bool CSceneObject::ApplyVerticalMove(int32_t mode, const NiPoint3&, NiPoint3& position, CCollisionManager* manager,
                                     float snapTolerance, float probeTolerance)
{
    if (mode != 0 && mode != 2)
    {
        SetPosition(position);
        return false;
    }
    // Without a manager the ground equals the object's own height, so mode 2 reports a landing at
    // once and mode 0 stays level.
    const float ground =
        manager ? manager->GetGroundHeightWithTerrain(position.x, position.y, position.z, probeTolerance) : position.z;
    if (mode == 2)
    {
        if (ground >= position.z)
        {
            position.z = ground;
            SetPosition(position);
            return true;
        }
        SetPosition(position);
        return false;
    }
    if (std::fabs(position.z - ground) <= snapTolerance)
    {
        position.z = ground;
        SetPosition(position);
        return false;
    }
    if (position.z > ground)
    {
        SetPosition(position);
        return true;
    }
    // The target lies below the ground by more than the tolerance, so the object is not placed and
    // keeps its old position.
    return false;
}

NiPoint3 CSceneObject::PlaceOnPredictedGround()
{
    // Goes straight to the path's point without blending the offset or turning the model.
    NiPoint3 position = GetPosition();
    float angle = 0.0f, speed = 0.0f;
    m_posCalc.GetState(GetSceneServerTime(), position, angle, speed);
    SnapToGround(position, STEP_HEIGHT_LIMIT, GetWorldCollisionManager());
    return position;
}

NiPoint3 CSceneObject::GetCurrentVelocity() const
{
    NiPoint3 velocity(0, 0, 0);
    m_posCalc.GetVelocity(velocity, GetSceneServerTime());
    return velocity;
}

float CSceneObject::GetCurrentSpeed() const
{
    // The state is read into locals, so asking for the speed moves nothing.
    NiPoint3 position = GetPosition();
    float angle = 0.0f, speed = 0.0f;
    m_posCalc.GetState(GetSceneServerTime(), position, angle, speed);
    return speed;
}
