// The scene object's collision body and its collision move: two upright capsules under a volume
// root, the contacts the world's collision manager reports for them, and the move that keeps the
// object on terrain and collision geometry, slides it along walls and stops it at steep slopes.
#include "client/render/CollisionRenderServices.h"
#include "client/scene/SceneObject.h"
#include "client/scene/SceneServices.h"
#include "client/util/Assert.h"
#include "client/world/CollisionManager.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/main/NiBinaryExtraData.h"

#include <cmath>
#include <cstring>

namespace
{
// Capsule radius and heights above the object's position; the capsule's extent runs from its
// centre to each tip, caps included, as the collision library defines it.
constexpr float COLLISION_CAPSULE_RADIUS = 2.0f;
constexpr float COLLISION_CAPSULE_TOP = 15.0f;
constexpr float COLLISION_CAPSULE_LIFT = 0.031f;
constexpr float COLLISION_RAISED_BOTTOM = 7.0f;
constexpr float COLLISION_FULL_BOTTOM = 2.4f;
// How far ahead a steep collision slope is confirmed, and the probe additions.
constexpr float COLLISION_CONFIRM_AHEAD = 3.0f;
constexpr float COLLISION_FALL_PROBE = 1.5f;
constexpr float COLLISION_BEST_SLIDE_START = 999999.0f;

// Both callers pass the scene object as callbackData, and it is stored beside
// CCollisionManager::OnCollide so that the callback gets the object whose capsule was hit.
NiCollisionData* CollisionCapsuleData(NiNode* node, float bottom, void* callbackData)
{
    // Half the distance from bottom to top, tip to tip. For a bottom of 2.4 it is (15 - 2.4) / 2 =
    // 6.3 and the centre lies at 6.3 + 2.4 + 0.031 = 8.731, so the tips are at 2.431 and 15.031.
    const float extent = (COLLISION_CAPSULE_TOP - bottom) * 0.5f;
    NiCapsuleBV* capsule =
        new NiCapsuleBV(COLLISION_CAPSULE_RADIUS, extent,
                        NiPoint3(0.0f, 0.0f, extent + bottom + COLLISION_CAPSULE_LIFT), NiPoint3(0.0f, 0.0f, 1.0f));
    NiCollisionData* data = new NiCollisionData(node);
    data->SetModelABV(capsule);
    // Tests stop at this node and use the capsule itself, since the volume root carries no
    // triangles to test.
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->SetCollideCallback(&CCollisionManager::OnCollide);
    data->SetCollideCallbackData(callbackData);
    return data;
}

// A vector too short to normalise becomes zero instead of dividing by almost nothing. Callers then
// see a sign of 0 from HorizontalSign or a push of no length.
NiPoint3 CollisionUnit(const NiPoint3& v)
{
    const float length = v.Length();
    return length > 1e-6f ? v / length : NiPoint3(0.0f, 0.0f, 0.0f);
}

// A point with no collision surface within the probe counts as not steep, and so does a slope
// exactly at the limit.
bool CollisionSteepAt(CCollisionManager* manager, const NiPoint3& point, float probe)
{
    NiPoint3 normal(0.0f, 0.0f, 1.0f);
    if (!manager->GetCollisionHeightAndNormal(point.x, point.y, point.z, probe, normal))
        return false;
    float slope = 0.0f;
    NiPoint3 downhill;
    CCollisionManager::SlopeFromNormal(normal, slope, downhill);
    return slope > CSceneObject::MAX_WALKABLE_SLOPE;
}
} // namespace

// ---- the volumes

void CSceneObject::CreateABVRoot()
{
    // clang-format off
    KASSERT(0==m_spABVRoot);
    // clang-format on
    m_spABVRoot = new NiNode;
    KASSERT(m_spABVRoot);
    m_spABVRoot->SetCollisionObject(nullptr);
    NiNode* wire = BuildCollisionVolumes(m_spABVRoot, g_sceneObjectSwitches.renderABV, "WireABVTemp");
    // Runs after the volumes are in place, so that the root's world data is current before its
    // first use.
    m_spABVRoot->Update(0.0f, false);
    if (wire)
    {
        // The render settings of the wire: a 32-bit 0, then a 16-bit 27.
        char settings[8] = {};
        const uint16_t value = 27;
        std::memcpy(settings + 4, &value, sizeof(value));
        wire->AddExtraData("ls", new NiBinaryExtraData(sizeof(settings), settings));
        SetABVWire(wire);
    }
}

// Builds both capsules at once and attaches the full-height one. The members keep both, so
// ChangeCollisionData can swap them later without building anything. Returns the wire display, or
// null when it isn't wanted or there is no node.
NiNode* CSceneObject::BuildCollisionVolumes(NiNode* node, bool show, const char* name)
{
    if (!node)
    {
        KASSERT(false);
        return nullptr;
    }
    RemoveCollisionObjects(node);
    m_spCollisionA = CollisionCapsuleData(node, COLLISION_RAISED_BOTTOM, this);
    m_spCollisionB = CollisionCapsuleData(node, COLLISION_FULL_BOTTOM, this);
    node->SetCollisionObject(m_spCollisionB);
    return show ? CreateCollisionVolumeDisplay(node, NiColor(0.0f, 0.0f, 1.0f), 1.0f, name, nullptr, false) : nullptr;
}

void CSceneObject::ChangeCollisionData(bool fullHeight)
{
    if (!m_spABVRoot)
        return;
    // The raised capsule has its lower tip at 7.031 instead of 2.431, so obstacles lower than that
    // pass beneath it.
    m_spABVRoot->SetCollisionObject(fullHeight ? m_spCollisionB : m_spCollisionA);
    if (!g_sceneObjectSwitches.renderABV)
        return;
    SetABVWire(
        CreateCollisionVolumeDisplay(m_spABVRoot, NiColor(0.0f, 0.0f, 1.0f), 1.0f, "WireABVTemp", nullptr, false));
    m_spABVRoot->Update(0.0f, false);
}

// ---- the collision move

float CSceneObject::HorizontalSign(const NiPoint3& a, const NiPoint3& b)
{
    // Height plays no part: a velocity of (1, 0, -5) against a normal of (-1, 0, 0) gives -1. The
    // result is 0 when the two are perpendicular seen from above, or when either is vertical.
    const float dot = a.x * b.x + a.y * b.y;
    return dot > 0.0f ? 1.0f : (dot < 0.0f ? -1.0f : 0.0f);
}

// Sorts the contacts into walls, which the horizontal move runs against, and others. While rising
// or falling nothing counts as a wall, so slide stays zero in those modes.
void CSceneObject::ResolveContacts(const NiPoint3& velocity, int32_t mode, int32_t& walls, int32_t& others,
                                   NiPoint3& normal, NiPoint3& slide) const
{
    walls = 0;
    others = 0;
    normal = NiPoint3(0.0f, 0.0f, 0.0f);
    slide = NiPoint3(0.0f, 0.0f, 0.0f);
    float best = COLLISION_BEST_SLIDE_START;
    for (const std::unique_ptr<SCollisionContact>& contact : m_contacts.contacts)
    {
        const NiPoint3& c = contact->normal1;
        if (HorizontalSign(velocity, c) < 0.0f && mode != COLLISION_MOVE_RISING && mode != COLLISION_MOVE_FALLING)
        {
            ++walls;
            normal += c;
            // The cross product with up gives a level direction along the wall even if the wall
            // leans. The slide therefore has no height, and MoveWithCollision puts the vertical
            // speed back.
            const NiPoint3 t = CollisionUnit(c.Cross(NiPoint3(0.0f, 0.0f, 1.0f)));
            // Keeps just the part of the velocity that runs along the wall: (3, 4, 0) against a
            // normal of (-1, 0, 0) gives t = (0, 1, 0) and a slide of (0, 4, 0).
            const NiPoint3 along = t * t.Dot(velocity);
            if (along.SqrLength() < best)
            {
                slide = along;
                best = along.SqrLength();
            }
        }
        else
        {
            ++others;
            normal += c;
        }
    }
    if (others > 0)
        normal = normal / static_cast<float>(others);
}

// Places the object at the target, corrected to the ground as the mode demands, and may change the
// mode the caller keeps between frames.
bool CSceneObject::ApplyGroundState(bool touching, int32_t& mode, const NiPoint3& from, NiPoint3 to, float step,
                                    bool steep, CCollisionManager* manager)
{
    auto ground = [manager](const NiPoint3& p, float probe) {
        return manager ? manager->GetGroundHeightWithTerrain(p.x, p.y, p.z, probe) : p.z;
    };
    // The search reaches at least as far as this move drops, so a fast descent still finds the
    // ground under its start: from 10 to 4 with a step of 1 it is 6, or 3 while touching.
    float probe = from.z - to.z;
    if (probe < step)
        probe = step;
    const float p = touching ? probe * 0.5f : probe;
    switch (mode)
    {
    case COLLISION_MOVE_GROUND: {
        const float g = ground(to, p);
        // With a target height of 5 and a step of 1.5, ground at 4 or 6 pulls the object onto it,
        // ground at 3 starts a fall, and ground at 7 refuses the move.
        if (std::fabs(to.z - g) <= step)
        {
            to.z = g;
            SetPosition(to);
            return false;
        }
        if (to.z > g + step)
        {
            SetPosition(to);
            mode = COLLISION_MOVE_FALLING;
            return true;
        }
        return false; // more than a step below the ground: no move
    }
    case COLLISION_MOVE_RISING: {
        const float g = ground(to, p);
        if (!steep && !touching && to.z <= g && g - to.z <= step)
        {
            to.z = g;
            SetPosition(to);
            mode = COLLISION_MOVE_GROUND;
            return true;
        }
        SetPosition(to);
        return false;
    }
    case COLLISION_MOVE_FALLING: {
        const float gFrom = ground(from, COLLISION_FALL_PROBE);
        // The probe spans the whole drop plus a margin, so that ground passed during this frame is
        // still found.
        const float gTo = ground(to, from.z - to.z + COLLISION_FALL_PROBE);
        if (!steep && to.z <= gTo && gTo - to.z <= step)
        {
            to.z = gTo;
            SetPosition(to);
            mode = COLLISION_MOVE_GROUND;
            return true;
        }
        // Catches a drop that passed through the ground by more than a step in one frame. From 10
        // to 2 with ground at 5 and a step of 1, the start was above the ground, so the object is
        // put at 5.
        if (!steep && to.z <= gTo && from.z >= gFrom)
        {
            to.z = gTo;
            SetPosition(to);
            mode = COLLISION_MOVE_GROUND;
            return false;
        }
        SetPosition(to);
        return false;
    }
    case COLLISION_MOVE_WATER: {
        // Swimming upward needs no ground test. A level or sinking move that reaches the ground is
        // held there and reported with true, while the mode stays water.
        if (to.z > from.z)
        {
            SetPosition(to);
            return false;
        }
        const float g = ground(to, from.z - to.z + COLLISION_FALL_PROBE);
        if (!touching && to.z <= g)
        {
            to.z = g;
            SetPosition(to);
            return true;
        }
        SetPosition(to);
        return false;
    }
    default:
        KASSERT(false);
        SetPosition(to);
        return false;
    }
}

// Collects contacts, judges the terrain and collision slopes at the target, then picks a free
// move, a fall, a slide or a push-out. ApplyGroundState finishes most paths. The probe serves both
// as the search distance for collision surfaces and as the step tolerance handed to
// ApplyGroundState.
bool CSceneObject::MoveWithCollision(const NiPoint3& v, float dt, float nearLimit, float probe, int32_t& mode,
                                     bool& stopped, bool& blocked)
{
    stopped = false;
    blocked = false;
    CCollisionManager* manager = GetWorldCollisionManager();
    const NiPoint3 cur = GetPosition();
    const NiPoint3 next = cur + v * dt;
    if (!manager)
    {
        // No world: nothing to collide with or stand on.
        SetPosition(next);
        return false;
    }
    const NiPoint3 dir = CollisionUnit(v);
    const float speed = v.Length();
    // Has to come before the contacts are read below, and while the object still stands at its old
    // position.
    manager->Collide(dt, v, this);

    const NiPoint3 tN = manager->GetTerrainNormal(next.x, next.y);
    float slopeT = 0.0f;
    NiPoint3 downT;
    CCollisionManager::SlopeFromNormal(tN, slopeT, downT);
    const bool solidCur = !manager->IsTerrainHole(cur.x, cur.y);
    const bool solidNext = !manager->IsTerrainHole(next.x, next.y);
    const float hCur = manager->GetTerrainHeight(cur.x, cur.y);
    const float dCur = cur.z - hCur;
    const float hNext = manager->GetTerrainHeight(next.x, next.y);
    const float dNext = next.z - hNext;

    // True only if this move would pass into a steep slope: at or above the terrain now, below it
    // at the target. For example, 1 above at the start and 2 below at the end. A terrain hole at
    // either end rules it out.
    bool steepT = slopeT > MAX_WALKABLE_SLOPE && dCur >= 0.0f && dNext < 0.0f && solidCur && solidNext;
    const bool nearT = std::fabs(dNext) < nearLimit && solidNext;
    bool fall = HorizontalSign(dir, downT) >= 0.0f && slopeT > MAX_WALKABLE_SLOPE && dCur >= 0.0f &&
                dNext < nearLimit && solidNext;
    m_kTargetUp = nearT ? tN : NiPoint3(0.0f, 0.0f, 1.0f);

    bool steepC = false;
    NiPoint3 cN(0.0f, 0.0f, 1.0f);
    if (steepT)
    {
        const float hC = manager->GetCollisionHeight(next.x, next.y, next.z, probe);
        // Collision geometry at or above the terrain, such as a floor built over a hillside, is
        // what the object meets, so the terrain's slope no longer counts.
        if (hNext <= hC)
        {
            steepT = false;
            fall = false;
        }
    }
    else if (manager->GetCollisionHeightAndNormal(next.x, next.y, next.z, probe, cN))
    {
        float slopeC = 0.0f;
        NiPoint3 downC;
        CCollisionManager::SlopeFromNormal(cN, slopeC, downC);
        const float dCcur = cur.z - manager->GetCollisionHeight(cur.x, cur.y, cur.z, probe);
        const float hCnext = manager->GetCollisionHeight(next.x, next.y, next.z, probe);
        const float dCnext = next.z - hCnext;
        steepC = slopeC > MAX_WALKABLE_SLOPE && dCcur >= 0.0f && dCnext < 0.0f;
        const bool nearC = std::fabs(dCnext) < nearLimit;
        if (hNext <= hCnext)
            fall = false;
        if (steepC)
        {
            // The slope must also be steep three units ahead and at points to both sides of that,
            // so a narrow edge or a single step does not stop the object.
            const NiPoint3 ahead = next + dir * COLLISION_CONFIRM_AHEAD;
            const NiPoint3 side = dir.Cross(NiPoint3(0.0f, 0.0f, 1.0f));
            steepC = CollisionSteepAt(manager, ahead, probe) && CollisionSteepAt(manager, ahead + side, probe) &&
                     CollisionSteepAt(manager, ahead - side, probe);
        }
        if (steepC && !fall)
            fall = HorizontalSign(dir, downC) >= 0.0f && slopeC > MAX_WALKABLE_SLOPE && dCcur >= 0.0f &&
                   dCnext < nearLimit;
        // The up direction follows the collision surface only where it lies above the terrain or
        // the terrain is not close.
        if (m_bAlignToGround && nearC && (!nearT || hNext < hCnext))
            m_kTargetUp = cN;
    }

    const bool touching = m_contacts.hit != 0;
    if (!touching && !steepT && !steepC)
    {
        if (fall && mode != COLLISION_MOVE_RISING && mode != COLLISION_MOVE_FALLING)
        {
            mode = COLLISION_MOVE_FALLING;
            // The horizontal step is kept but the height stays as it was, so the fall starts from
            // the current height in the next move.
            SetPosition(NiPoint3(next.x, next.y, cur.z));
            stopped = true;
            DebugTrace("%s", "over slope fall down");
            return true;
        }
        return ApplyGroundState(m_contacts.hit != 0, mode, cur, next, probe, steepT, manager);
    }

    int32_t walls = 0;
    int32_t others = 0;
    NiPoint3 n;
    NiPoint3 w;
    ResolveContacts(v, mode, walls, others, n, w);
    // A steep slope without a contact is treated as one contact with the slope's normal, so the
    // push-out below handles both cases.
    if (!touching && (steepT || steepC))
    {
        const NiPoint3 face = steepT ? tN : cN;
        ++others;
        if (others == 1)
            n = face;
        else
            n += face / static_cast<float>(others);
    }
    if (walls + others > 0)
    {
        blocked = true;
        if (walls == 1)
        {
            // The slide is level, so the vertical speed of the move is restored before it is used.
            w.z = v.z;
            const NiPoint3 p = cur + w * dt;
            // The slid position is set first because TestCollide checks the object where it now
            // stands. If it still collides, the code below pushes it out along the normal.
            SetPosition(p);
            if ((!touching || !manager->TestCollide(0.0f, this)) && !steepT && !steepC)
                return ApplyGroundState(m_contacts.hit != 0, mode, cur, p, probe, false, manager);
            // The push is as long as one frame's travel: a speed of 5 and a dt of 0.1 scale the
            // normal by 0.5.
            const NiPoint3 q = p + n * speed * dt;
            return ApplyGroundState(m_contacts.hit != 0, mode, cur, q, probe, steepT, manager);
        }
        // Without a single clear wall to slide along, the horizontal travel is dropped and only
        // the height change is kept.
        NiPoint3 q(cur.x, cur.y, next.z);
        // A normal pointing down while the object moves up means it hit something overhead, so it
        // starts to fall from its current height.
        if (n.z < 0.0f && (mode == COLLISION_MOVE_RISING || (mode == COLLISION_MOVE_WATER && next.z > cur.z)))
        {
            mode = COLLISION_MOVE_FALLING;
            q.z = cur.z;
            SetPosition(q);
            stopped = true;
            return true;
        }
        // Flattened so that the push moves the object sideways only. If the normal was purely
        // vertical, CollisionUnit returns zero and there is no push.
        n.z = 0.0f;
        n = CollisionUnit(n);
        q += n * speed * dt;
        return ApplyGroundState(m_contacts.hit != 0, mode, cur, q, probe, steepT, manager);
    }
    return ApplyGroundState(m_contacts.hit != 0, mode, cur, next, probe, steepT, manager);
}
