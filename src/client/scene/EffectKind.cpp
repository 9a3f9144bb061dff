/*
 * Moves a model root along one of several paths, one step per Update call. Init stores the root,
 * the optional source node, the start point and the speed in the shared base, and some motions
 * derive more from them there. Update then works out a new translation, and for most motions a
 * rotation, and writes it to the root; a false result ends the effect. Beam and the projectiles
 * read the target passed to each Update, so they follow one that moves. Homing and straight flight
 * integrate over the time between calls, while the arc is computed from the elapsed time alone.
 */
#include "client/scene/EffectKind.h"

#include "client/render/SceneUtil.h"

#include "client/game/GameInfo.h"
#include "client/render/SceneRenderServices.h"
#include "client/util/Assert.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiGeometryData.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// Frames further apart than this end the homing and straight projectiles.
constexpr float EFFECT_KIND_MAX_FRAME_GAP = 1.0f;

float EffectKindAcos(float cosine)
{
    // Rounding can put a unit vector's component a little beyond 1.
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

// Seconds between this frame and the last, and the last frame moved on.
float EffectKindFrameGap(float time, float& lastTime)
{
    // The gap is absolute, so time running backwards by more than the limit ends the projectile as
    // well. The last time starts at 0, so the first Update has to come within a second of the
    // effect's start.
    const float gap = std::fabs(time - lastTime);
    lastTime = time;
    return gap;
}
} // namespace

bool EffectKindOrientation(NiPoint3 direction, bool withYaw, NiMatrix3& rotation)
{
    // Unitize works on the by-value copy and answers the length it had. A zero direction leaves
    // before rotation is written, so callers keep the model's present rotation.
    if (direction.Unitize() <= 0.0f)
        return false;
    const float pitch = EffectKindAcos(direction.Dot(NiPoint3(0.0f, 0.0f, 1.0f)));
    float yaw = EffectKindAcos(direction.Dot(NiPoint3(1.0f, 0.0f, 0.0f)));
    // acos gives only 0 to pi, so the side comes from the cross product, whose z is -direction.y.
    // For direction (0, 1, 0) the angle is pi/2, z is -1 and yaw becomes -pi/2.
    if (direction.Cross(NiPoint3(1.0f, 0.0f, 0.0f)).z < 0.0f)
        yaw = -yaw;
    NiMatrix3 turn;
    turn.MakeZRotation(withYaw ? yaw : 0.0f);
    NiMatrix3 roll;
    roll.MakeXRotation(0.0f);
    // The pitch is measured from the up axis: a horizontal direction has pi/2 and gets no tilt,
    // straight up has 0 and gets a quarter turn.
    NiMatrix3 tilt;
    tilt.MakeYRotation(3.14159265f * 0.5f - pitch);
    // The rightmost factor acts first: the model is tilted in its own frame, then turned about the
    // up axis.
    rotation = turn * (roll * tilt);
    return true;
}

void CEffectKind::Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
                       float speed, float, bool, int32_t)
{
    m_spRoot = root;
    m_spNode = node;
    m_pos = point;
    m_targetPos = target;
    m_heightOffset = heightOffset;
    m_speed = speed;
    m_bInitialized = true;
}

bool CEffectKind::Update(float, const NiPoint3&, const NiPoint3&, const NiMatrix3&)
{
    return true;
}

void CEffectKindFollow::Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target,
                             float heightOffset, float speed, float param, bool flag, int32_t id)
{
    CEffectKind::Init(root, node, point, target, heightOffset, speed, param, flag, id);
    m_bRotLink = flag;
    // The record's rotation is used only when linked to a node's rotation, so it is looked up only
    // then.
    if (!node || !flag || !CGameInfo::Exists())
        return;
    if (const SEffectInfo* info = CGameInfo::Get()->GetEffectInfo(id))
        m_rotation.MakeRotation(info->rot[0], info->rot[1], info->rot[2], info->rot[3]);
}

bool CEffectKindFollow::Update(float, const NiPoint3& pos, const NiPoint3&, const NiMatrix3& rot)
{
    if (!m_spRoot)
        return true;
    if (m_spNode)
    {
        const NiMatrix3& nodeRotation = m_spNode->GetWorldRotate();
        if (m_bRotLink)
        {
            // World values of the node go into the root's local transform, so they agree only
            // while the root's parent adds no transform of its own. The offset is turned with the
            // node here; unlinked, it stays along the world axes.
            m_spRoot->SetRotate(nodeRotation * m_rotation);
            m_spRoot->SetTranslate(m_spNode->GetWorldTranslate() + nodeRotation * m_pos);
        }
        else
        {
            m_spRoot->SetTranslate(m_spNode->GetWorldTranslate() + m_pos);
        }
        return true;
    }
    // Only without a node does the height offset count, and the start point is then an offset in
    // the master's frame.
    m_spRoot->SetTranslate(pos + NiPoint3(0.0f, 0.0f, m_heightOffset) + rot * m_pos);
    return true;
}

void CEffectKindBeam::Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target,
                           float heightOffset, float speed, float param, bool flag, int32_t id)
{
    CEffectKind::Init(root, node, point, target, heightOffset, speed, param, flag, id);
    // The list holds plain pointers; the root reference kept by the base keeps the geometries
    // alive while they stay attached under it.
    m_geometries.clear();
    CollectGeometries(root, m_geometries);
    m_maxLength = param;
}

bool CEffectKindBeam::Update(float, const NiPoint3& pos, const NiPoint3& target, const NiMatrix3&)
{
    if (!m_spRoot)
        return false;
    const NiPoint3 start = m_spNode ? m_spNode->GetWorldTranslate() : pos + NiPoint3(0.0f, 0.0f, m_heightOffset);
    const NiPoint3 d = target - start;
    const float length = d.Length();
    if (length > m_maxLength)
        return false;
    for (NiGeometry* geometry : m_geometries)
    {
        NiGeometryData* data = geometry->GetModelData();
        // The strip's far end is vertices 0 and 1, its near end 2 and 3.
        if (!data || !data->GetVertices() || !data->GetTextures() || data->GetVertexCount() < 4)
            continue;
        NiPoint3* vertices = data->GetVertices();
        // The strip is stretched in model space along +x, with y and z copied from the near end to
        // keep its width. A target 300 units away puts the far end at x = 260.
        vertices[0] = NiPoint3(length - BEAM_END_GAP, vertices[2].y, vertices[2].z);
        vertices[1] = NiPoint3(length - BEAM_END_GAP, vertices[3].y, vertices[3].z);
        data->SetConsistency(NiGeometryData::VOLATILE);
        data->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
    }
    NiMatrix3 rotation;
    if (EffectKindOrientation(d, true, rotation))
        m_spRoot->SetRotate(rotation);
    // The root is placed before Update so that the world transforms below it are computed from
    // this frame's values.
    m_spRoot->SetTranslate(start);
    m_spRoot->UpdateProperties();
    m_spRoot->Update(0.0f, true);
    m_spRoot->UpdateEffects();
    return true;
}

bool CEffectKindHoming::Update(float time, const NiPoint3&, const NiPoint3& target, const NiMatrix3&)
{
    const float dt = EffectKindFrameGap(time, m_lastTime);
    if (dt > EFFECT_KIND_MAX_FRAME_GAP || !m_spRoot)
        return false;
    const NiPoint3 p = m_spRoot->GetTranslate();
    const NiMatrix3 r = m_spRoot->GetRotate();
    NiPoint3 forward = r * NiPoint3(0.0f, -1.0f, 0.0f);
    forward.Unitize();
    const NiPoint3 d = target - p;
    if (d.SqrLength() < 1.0f || d.Dot(forward) <= 0.0f)
        return false;
    NiPoint3 axis = d.Cross(forward);
    NiMatrix3 turned = r;
    // Aimed straight at the target there is no axis to turn about, and nothing to turn.
    if (axis.Unitize() > 0.0f)
    {
        // The turn grows with the frame time: 0.02 seconds gives 0.1 radians. The step below uses
        // the heading after this turn.
        NiMatrix3 turn;
        turn.MakeRotation(HOMING_TURN_RATE * dt, axis);
        turned = turn * r;
    }
    m_spRoot->SetRotate(turned);
    NiPoint3 heading = turned * NiPoint3(0.0f, -1.0f, 0.0f);
    heading.Unitize();
    m_spRoot->SetTranslate(p + heading * (m_speed * dt));
    return true;
}

void CEffectKindArc::Init(NiNode* root, NiNode* node, const NiPoint3& point, const NiPoint3& target, float heightOffset,
                          float speed, float param, bool flag, int32_t id)
{
    CEffectKind::Init(root, node, point, target, heightOffset, speed, param, flag, id);
    const NiPoint3 v = m_targetPos - m_pos;
    const float length = v.Length();
    m_bNoCurve = !(length > 0.0f);
    // The curve's parameter per second, from the straight distance: 100 units at speed 50 give
    // 0.5, so the flight lasts 2 seconds whatever the lift.
    m_rate = m_bNoCurve ? 0.0f : m_speed / length;
    // Without a lift divisor the curve stays flat.
    const float lift = param != 0.0f && !m_bNoCurve ? length / param : 0.0f;
    if (param == 0.0f)
        OS_LOG_ONCE(OsLogLevel::Debug, "CEffectKindArc: effect %d has arc divisor 0; its curve is flat", id);
    // This is a control point which the curve does not reach: over 100 units with divisor 4 it
    // lies 25 above the midpoint, and the curve passes 12.5 above it.
    m_apex = m_pos + v * 0.5f + NiPoint3(0.0f, 0.0f, lift);
    m_prevPos = m_pos;
}

bool CEffectKindArc::Update(float time, const NiPoint3&, const NiPoint3& target, const NiMatrix3&)
{
    if (!m_spRoot)
        return false;
    if ((target - m_spRoot->GetTranslate()).Length() < 1.0f)
        return false;
    const float u = time * m_rate;
    if (m_bNoCurve || u > 1.0f)
    {
        // Past the end the model is put on the target and the effect lives one more update; the
        // distance check above then ends it unless the target has moved away.
        m_spRoot->SetTranslate(target);
        return true;
    }
    const float w = 1.0f - u;
    const NiPoint3 p = m_pos * (w * w) + m_apex * (2.0f * u * w) + target * (u * u);
    NiMatrix3 rotation;
    // At time 0 the point equals the previous one, the direction is zero and the rotation is left
    // alone.
    if (EffectKindOrientation(p - m_prevPos, false, rotation))
        m_spRoot->SetRotate(rotation);
    m_spRoot->SetTranslate(p);
    m_prevPos = p;
    return true;
}

bool CEffectKindStraight::Update(float time, const NiPoint3&, const NiPoint3& target, const NiMatrix3&)
{
    const float dt = EffectKindFrameGap(time, m_lastTime);
    if (dt > EFFECT_KIND_MAX_FRAME_GAP || !m_spRoot)
        return false;
    NiPoint3 d = target - m_spRoot->GetTranslate();
    const float length = d.Length();
    if (length < 3.0f)
        return false;
    if (length == 10.0f)
        m_bOrient = true;
    if (m_bOrient)
    {
        NiMatrix3 rotation;
        if (EffectKindOrientation(d, false, rotation))
            m_spRoot->SetRotate(rotation);
        m_bOrient = false;
    }
    // The step is a fraction of d: 0.1 seconds at speed 50 with 25 units left is 0.2 of it, or 5
    // units. The check above keeps length at 3 or more, so the division holds. The sum runs in
    // m_pos while d is measured from the root, so the root should stand at the start point before
    // the first update.
    m_pos += d * (dt * m_speed / length);
    m_spRoot->SetTranslate(m_pos);
    m_spRoot->Update(0.0f, true);
    return true;
}
