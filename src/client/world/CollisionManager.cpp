/*
 * Answers the client's spatial questions (ground heights, ray hits, slopes, indoor and cave tests,
 * visible outdoor portals) and runs the player-sized movement collision against the scene.
 * Initialize binds the scene roots, the two pick roots, the collider and the terrain; before it,
 * queries fail or return their fallback. Height and ray queries combine the terrain with hits
 * below both pick roots, while area, portal and movement queries first cull the scene roots with a
 * small box. The queries share one picker and one visible array, so results must be read or copied
 * before the next query overwrites them.
 */
#include "client/world/CollisionManager.h"

#include "client/app/GameApp.h"
#include "client/render/CullProcess.h"
#include "client/render/DecalRenderServices.h"
#include "client/render/SceneUtil.h"
#include "client/scene/SceneObject.h"
#include "client/streaming/ModelRootNode.h"
#include "client/terrain/TerrainAccess.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/main/NiTriBasedGeom.h"
#include "engine/portal/NiRoom.h"
#include "engine/portal/NiRoomGroup.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

NiImplementRTTI(CPortal, NiPortal);

// Written by FindPortalRooms for each portal that passes its clip, so it holds the last one that
// passed. It keeps its old value when none passes, so read it only after outdoorVisible came back
// true.
NiFrustum g_outdoorPortalFrustum;

namespace
{
// Every manager's bindings are numbered apart: a manager made where another was finds other numbers.
uint32_t NextTerrainBinding()
{
    // Relaxed order is enough because only the uniqueness of the number matters and no other data
    // is published with it. The first caller gets 1.
    static std::atomic<uint32_t> s_bindings{0};
    return s_bindings.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

namespace
{
// The downward ray of the height queries, the start above the point of the tagged areas, the
// radius around the collider, the far distance of the door test.
const NiPoint3 COLLISION_DOWN(0.0f, 0.0f, -1.0f);
constexpr float COLLISION_TAG_RAISE = 15.0f;
constexpr float COLLISION_COLLIDER_RADIUS = 20.0f;
constexpr float COLLISION_PORTAL_FAR = 3000.0f;

// The height rule: R the running result, c the candidate, r the reference, s the probe start.
float CollisionHeightRule(float result, float candidate, float reference, float start)
{
    // When both heights are at or below the probe start the higher one wins, as the surface first
    // met from above. With start 110, a candidate of 105 beats a result of 90.
    if (candidate <= start && result <= start)
        return std::max(candidate, result);
    // If either height is above the start, the one nearer the reference wins, and a tie goes to
    // the candidate. With reference 100 and start 110, a candidate of 130 loses to a result of 90,
    // being 30 away against 10.
    return std::fabs(candidate - reference) > std::fabs(result - reference) ? result : candidate;
}

NiCollisionData* CollisionDataOf(const NiAVObject* object)
{
    return object ? NiDynamicCast(NiCollisionData, object->GetCollisionObject()) : nullptr;
}
} // namespace

// Shortens a segment to its first hit on terrain or geometry. The end is always set: to the hit
// when it returns true, otherwise to the far point. A hit exactly at the far point counts as no
// clip, because the distance must be less than the length.
bool CCollisionRayTester::ClipSegment(const NiPoint3& from, const NiPoint3& to, NiPoint3& end)
{
    const NiPoint3 segment = to - from;
    const float length = segment.Length();
    end = to;
    // Written as a negation so that a NaN length is refused along with zero, before the division
    // below.
    if (!(length > 0.0f))
        return false;
    const NiPoint3 direction = segment / length;
    float distance = 0.0f;
    if (RayTest(from, direction, distance, true) && distance < length)
    {
        end = from + direction * distance;
        return true;
    }
    return false;
}

CCollisionManager::CCollisionManager()
{
    // This is a static of the engine class, so it applies to the collision data of every object
    // and not just to this manager's collider. Collide needs it, since it passes the step's
    // movement as a velocity.
    NiCollisionData::ms_bComputeWorldVelocity = true;
}

CCollisionManager::~CCollisionManager()
{
    if (m_pGroup)
        m_pGroup->RemoveAll();
}

void CCollisionManager::CreateEngineParts()
{
    // The parts are made once and kept through Reset, so a later Initialize binds the same picker,
    // group and cullers to a new world.
    if (m_pPicker)
        return;
    m_pPicker = std::make_unique<NiPick>(0, 8);
    m_pGroup = std::make_unique<NiCollisionGroup>();
    m_pBoxVisible = std::make_unique<NiVisibleArray>(1024, 1024);
    // Without the trigger option: the geometry goes to the visible array, and the queries fire
    // no trigger.
    m_pBoxCuller = std::make_unique<CDistCullProcess>(m_pBoxVisible.get(), false);
    m_pBoxCuller->SetCenterAndDistance(NiPoint3(0.0f, 0.0f, 0.0f), 1.0f);
    m_pPortalVisible = std::make_unique<NiVisibleArray>(1024, 1024);
    m_pPortalCuller = std::make_unique<CPortalCullProcess>(m_pPortalVisible.get());
    m_spCullCamera = new NiCamera;
    m_spScratchPortal = new CPortal;
}

bool CCollisionManager::Initialize(const CSceneRootList* sceneRoots, NiNode* rootA, CSceneObject* collider,
                                   NiNode* rootB, const CTerrainAccess* terrain)
{
    if (m_pGroup)
        m_pGroup->RemoveAll();
    // The second root may be null: RayTestGroup reports no hit for a null root, so the queries
    // then rest on the first root and the terrain.
    if (!sceneRoots || !rootA || !collider || !terrain)
    {
        KASSERT_TEXT(false, "CollisionManager::Initialize -- Failure !!");
        return false;
    }
    CreateEngineParts();
    m_pSceneRoots = sceneRoots;
    m_spRootA = rootA;
    m_spRootB = rootB;
    m_pTerrain = terrain;
    m_terrainBinding = NextTerrainBinding();
    m_pPicker->SetTarget(rootA);
    SetCollider(collider);
    m_pGroup->Initialize();
    if (m_spColliderRoot)
        m_pGroup->AddCollider(m_spColliderRoot, true, -1, 1);
    m_bInitialized = true;
    return true;
}

// Makes the object's volume the group's single collider and links the two through the callback
// data. Collide checks that link and OnCollide uses it to find the object whose contacts it fills.
// An object whose volume arrives after this call must be passed here again, because the link is
// made only when the volume exists.
void CCollisionManager::SetCollider(CSceneObject* collider)
{
    KASSERT(collider);
    if (!collider)
        return;
    m_spColliderRoot = collider->GetABVRoot();
    if (m_pGroup)
    {
        m_pGroup->RemoveAllColliders();
        if (m_spColliderRoot)
            m_pGroup->AddCollider(m_spColliderRoot, true, -1, 1);
    }
    // A model still loading on the loader threads has no volume yet: not a fault.
    if (!m_spColliderRoot)
    {
        DebugTrace("CCollisionManager::SetCollider() the collider has no collision volume yet");
        return;
    }
    NiCollisionData* data = CollisionDataOf(m_spColliderRoot);
    if (!data)
    {
        KASSERT_TEXT(false, "CCollisionManager::SetCollider() -- Failure");
        return;
    }
    // The volume is tested as a whole by its own bounding shape, without passing the test down to
    // children or triangles. The callback data is a plain pointer and does not keep the object
    // alive.
    data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    data->SetCollisionMode(NiCollisionData::USE_ABV);
    data->UpdateWorldData();
    data->SetCollideCallback(&CCollisionManager::OnCollide);
    data->SetCollideCallbackData(collider);
}

// Drops all references to the world but keeps the engine parts. Until the next Initialize the flag
// makes the queries fail early, which also keeps them from the null terrain and roots.
void CCollisionManager::Reset()
{
    ClearCollisionGroup();
    if (m_pPicker)
        m_pPicker->SetTarget(nullptr);
    m_bInitialized = false;
    m_pSceneRoots = nullptr;
    m_pTerrain = nullptr;
    // A new number here and in Initialize means that a revision remembered under the old terrain
    // can't equal one from the next, even when both terrains count their own revisions from the
    // same value.
    m_terrainBinding = NextTerrainBinding();
    m_spRootA = nullptr;
    m_spRootB = nullptr;
    m_spColliderRoot = nullptr;
}

void CCollisionManager::ClearCollisionGroup()
{
    if (m_pGroup)
        m_pGroup->RemoveAll();
}

// ---- terrain

float CCollisionManager::GetTerrainHeight(float x, float y) const
{
    return GetTerrainHeightOr(x, y, m_fDefaultHeight);
}

float CCollisionManager::GetTerrainHeightOr(float x, float y, float fallback) const
{
    float height = fallback;
    if (m_bInitialized && m_pTerrain && m_pTerrain->GetHeight(x, y, height))
        return height;
    // Returns the fallback and not the local height, so nothing a failed terrain query may have
    // written reaches the caller.
    return fallback;
}

float CCollisionManager::GetTerrainGridHeight(float x, float y, float fallback) const
{
    float height = fallback;
    if (m_bInitialized && m_pTerrain && m_pTerrain->GetVertexHeight(x, y, height))
        return height;
    return fallback;
}

bool CCollisionManager::GetTerrainRevision(uint64_t& revision) const
{
    uint32_t terrainRevision = 0;
    if (!m_bInitialized || !m_pTerrain || !m_pTerrain->GetRevision(terrainRevision))
        return false;
    // The binding fills the upper 32 bits and the terrain's own revision the lower 32, so a change
    // in either gives a different value. Binding 3 with revision 7 gives 12884901895. Compare
    // these values for equality only.
    revision = (static_cast<uint64_t>(m_terrainBinding) << 32) | terrainRevision;
    return true;
}

NiPoint3 CCollisionManager::GetTerrainNormal(float x, float y) const
{
    NiPoint3 normal(0.0f, 0.0f, 1.0f);
    if (m_bInitialized && m_pTerrain && m_pTerrain->GetSurfaceNormal(x, y, normal))
        return normal;
    return NiPoint3(0.0f, 0.0f, 1.0f);
}

bool CCollisionManager::IsTerrainHole(float x, float y) const
{
    return m_bInitialized && m_pTerrain && m_pTerrain->IsHole(x, y);
}

int32_t CCollisionManager::GetTerrainCellFlag(float x, float y) const
{
    return IsTerrainHole(x, y) ? 1 : 0;
}

bool CCollisionManager::GetTerrainHeightAndTile(float x, float y, float& height, int32_t& tile) const
{
    // Before Initialize both outputs stay as the caller set them, so they count only when this
    // returns true.
    return m_bInitialized && m_pTerrain && m_pTerrain->GetHeightAndFloorStyle(x, y, height, tile);
}

bool CCollisionManager::GetTerrainAreaValue(const NiBound& sphere, int32_t& value) const
{
    return m_bInitialized && m_pTerrain && m_pTerrain->GetAreaValue(sphere, value);
}

// ---- rays and picks

void CCollisionManager::PrepareAllHits(bool normalWanted)
{
    m_pPicker->SetPickType(NiPick::PICK_ALL);
    m_pPicker->SetSortType(NiPick::SORT_BY_DISTANCE);
    m_pPicker->SetIntersectType(NiPick::TRIANGLE_HITS);
    m_pPicker->SetCoordinateType(NiPick::WORLD_SPACE);
    m_pPicker->SetReturnNormal(normalWanted);
}

bool CCollisionManager::Pick(const NiPoint3& origin, const NiPoint3& direction, bool normalWanted, bool flag,
                             bool firstHit)
{
    if (!m_bInitialized || !m_pPicker->GetTarget())
        return false;
    PrepareAllHits(normalWanted);
    m_pPicker->SetObserveAppCullFlag(flag);
    // Applied after the common settings because it overrides two of them. Record 0 is then some
    // hit and not necessarily the nearest, so this suits yes or no questions such as the tagged
    // areas, not heights.
    if (firstHit)
    {
        m_pPicker->SetPickType(NiPick::PICK_FIRST);
        m_pPicker->SetSortType(NiPick::NO_SORTING);
    }
    return m_pPicker->PickObjects(origin, direction) && m_pPicker->GetResults().GetValidResultsCount() > 0;
}

bool CCollisionManager::PickObject(NiAVObject* object, const NiPoint3& origin, const NiPoint3& direction,
                                   bool normalWanted, bool firstHit)
{
    KASSERT(object);
    if (!object || !m_bInitialized)
        return false;
    // The shared picker is aimed at the object for one pick and then put back on the first root,
    // so that a later Pick does not search this object. The results stay in the picker, where
    // GetHeightOnObject reads them afterwards.
    m_pPicker->SetTarget(object);
    const bool hit = Pick(origin, direction, normalWanted, true, firstHit);
    m_pPicker->SetTarget(m_spRootA);
    return hit;
}

// Finds the nearest hit over the root's direct children, each picked on its own. The direction
// must have unit length, since the point is the origin plus the direction times the distance. On a
// miss the three outputs are left untouched, and the normal means something only when it was asked
// for.
bool CCollisionManager::RayTestGroup(NiNode* root, const NiPoint3& origin, const NiPoint3& direction, bool normalWanted,
                                     NiPoint3& point, float& distance, NiPoint3& normal)
{
    if (!m_bInitialized || !root)
        return false;
    bool found = false;
    float best = 0.0f;
    NiPoint3 bestNormal(0.0f, 0.0f, 1.0f);
    PrepareAllHits(normalWanted);
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i)
    {
        NiAVObject* child = root->GetAt(i);
        // A group whose bound the ray misses gives no hit (the pick stops at it with the same
        // test): most of a root's groups lie away from a walker's downward ray. A group it meets
        // is picked through without becoming the target and without that test again.
        if (!child || !NiPick::RayHitsWorldBound(child, origin, direction))
            continue;
        if (!m_pPicker->PickObjectsInBound(child, origin, direction) ||
            m_pPicker->GetResults().GetValidResultsCount() == 0)
            continue;
        const NiPick::Record* record = m_pPicker->GetResults().GetRecord(0);
        // Record 0 is the nearest hit within this child, so comparing one record per child is
        // enough. The found flag lets the first hit in whatever its distance, and on a tie the
        // earlier child stays.
        if (record && (!found || record->GetDistance() < best))
        {
            found = true;
            best = record->GetDistance();
            bestNormal = record->GetNormal();
        }
    }
    m_pPicker->SetTarget(m_spRootA);
    if (!found)
        return false;
    distance = best;
    point = origin + direction * best;
    normal = bestNormal;
    return true;
}

bool CCollisionManager::RayTestTerrain(const NiPoint3& origin, const NiPoint3& direction, float& distance)
{
    NiPoint3 hit;
    if (!m_bInitialized || !m_pTerrain || !m_pTerrain->RayTest(origin, direction, hit))
        return false;
    distance = (hit - origin).Length();
    return true;
}

// The nearest of the terrain, first root and second root hits wins. If the terrain is hit at 40
// and the roots at 55 and 32, the distance is 32. On a miss the distance keeps the caller's value.
bool CCollisionManager::RayTest(const NiPoint3& origin, const NiPoint3& direction, float& distance, bool terrain)
{
    if (!m_bInitialized)
        return false;
    bool found = false;
    float best = 0.0f;
    float d = 0.0f;
    if (terrain && RayTestTerrain(origin, direction, d))
    {
        found = true;
        best = d;
    }
    NiNode* roots[2] = {m_spRootA, m_spRootB};
    for (NiNode* root : roots)
    {
        NiPoint3 point;
        NiPoint3 normal;
        if (RayTestGroup(root, origin, direction, false, point, d, normal) && (!found || d < best))
        {
            found = true;
            best = d;
        }
    }
    if (found)
        distance = best;
    return found;
}

// ---- heights

bool CCollisionManager::DownwardHit(NiNode* root, float x, float y, float start, bool normalWanted, float& height,
                                    NiPoint3& normal)
{
    NiPoint3 point;
    float distance = 0.0f;
    if (!RayTestGroup(root, NiPoint3(x, y, start), COLLISION_DOWN, normalWanted, point, distance, normal))
        return false;
    height = point.z;
    return true;
}

// Height of the scene geometry alone, without terrain; with no hit it is the default height. A hit
// below the first root is weighed against the default, while a hit below the second alone is taken
// as it is. With reference 100 and probe 10, hits at 95 and 104 give 104 if the default is no
// higher than that.
float CCollisionManager::GetCollisionHeight(float x, float y, float reference, float probe)
{
    const float start = reference + probe;
    float result = m_fDefaultHeight;
    float c = 0.0f;
    NiPoint3 normal;
    const bool hitA = DownwardHit(m_spRootA, x, y, start, false, c, normal);
    if (hitA)
        result = CollisionHeightRule(result, c, reference, start);
    if (DownwardHit(m_spRootB, x, y, start, false, c, normal))
        result = hitA ? CollisionHeightRule(result, c, reference, start) : c;
    return result;
}

// Terrain is read at the point itself and may lie above the probe start, which is where the
// nearer-height branch of the rule matters. With reference 50 and probe 5, a floor at 48 under
// terrain at 80 gives 48, so someone below a hill stays on the floor. Terrain at 53 is within the
// probe and gives 53.
float CCollisionManager::GetGroundHeightWithTerrain(float x, float y, float reference, float probe)
{
    const float start = reference + probe;
    float result = m_fDefaultHeight;
    bool found = m_bInitialized && m_pTerrain && m_pTerrain->GetHeight(x, y, result);
    if (!found)
        result = m_fDefaultHeight;
    float c = 0.0f;
    NiPoint3 normal;
    if (DownwardHit(m_spRootA, x, y, start, false, c, normal))
    {
        result = CollisionHeightRule(result, c, reference, start);
        found = true;
    }
    if (DownwardHit(m_spRootB, x, y, start, false, c, normal))
        result = found ? CollisionHeightRule(result, c, reference, start) : c;
    return result;
}

// Only the normal is returned; the heights serve to choose between the two roots. The hit nearer
// the reference gives the normal, and the second root wins a tie. Without a hit the normal is left
// as it was.
bool CCollisionManager::GetCollisionHeightAndNormal(float x, float y, float reference, float probe, NiPoint3& normal)
{
    const float start = reference + probe;
    float heightA = 0.0f;
    float heightB = 0.0f;
    NiPoint3 normalA;
    NiPoint3 normalB;
    const bool hitA = DownwardHit(m_spRootA, x, y, start, true, heightA, normalA);
    if (hitA)
    {
        heightA = CollisionHeightRule(m_fDefaultHeight, heightA, reference, start);
        normal = normalA;
    }
    const bool hitB = DownwardHit(m_spRootB, x, y, start, true, heightB, normalB);
    if (hitB && (!hitA || std::fabs(heightB - reference) <= std::fabs(heightA - reference)))
        normal = normalB;
    return hitA || hitB;
}

// Ground below the destination, judged from the height of the start. The destination is also an
// output: when the forward ray meets something higher than the ground found so far, it moves to
// that hit and the result becomes the hit's height. With ground at 10 and a forward hit at 12, the
// result is 12.
float CCollisionManager::GetGroundHeight(const NiPoint3& start, NiPoint3& destination, float probe)
{
    float result = m_fDefaultHeight;
    float terrain = 0.0f;
    // Terrain more than the probe above the destination is ignored and the default height stands
    // in, so a walker under a terrain overhang is not lifted onto it.
    if (m_bInitialized && m_pTerrain && m_pTerrain->GetHeight(destination.x, destination.y, terrain) &&
        terrain <= destination.z + probe)
        result = terrain;
    NiNode* roots[2] = {m_spRootA, m_spRootB};
    for (NiNode* root : roots)
    {
        float c = 0.0f;
        NiPoint3 normal;
        if (DownwardHit(root, destination.x, destination.y, destination.z + probe, false, c, normal))
            result = CollisionHeightRule(result, c, start.z, start.z + probe);
    }
    // The forward ray; a zero direction (start = destination, as its caller passes) finds nothing.
    const NiPoint3 forward = destination - start;
    const float length = forward.Length();
    if (length > 0.0f)
    {
        const NiPoint3 direction = forward / length;
        for (NiNode* root : roots)
        {
            NiPoint3 point;
            NiPoint3 normal;
            float distance = 0.0f;
            if (RayTestGroup(root, start, direction, false, point, distance, normal) && point.z > result)
            {
                result = point.z;
                destination = point;
            }
        }
    }
    return result;
}

bool CCollisionManager::GetHeightOnObject(NiAVObject* object, float x, float y, float z, float probe, float& height,
                                          NiPoint3& normal)
{
    height = 0.0f;
    if (!PickObject(object, NiPoint3(x, y, z + probe), COLLISION_DOWN, true, false))
        return false;
    const NiPick::Record* record = m_pPicker->GetResults().GetRecord(0);
    if (!record)
        return false;
    // The ray points straight down with unit length, so the distance is the drop from its start.
    // With z 100, probe 20 and distance 25 the height is 95. On failure the height is 0 and the
    // normal is untouched.
    height = (z + probe) - record->GetDistance();
    normal = record->GetNormal();
    return true;
}

void CCollisionManager::SlopeFromNormal(const NiPoint3& normal, float& slope, NiPoint3& direction)
{
    // Rounding can leave a unit normal's z slightly above 1, for which asin would return NaN.
    const float z = std::clamp(normal.z, -1.0f, 1.0f);
    // The angle between the normal and straight up, in radians: 0 on flat ground, about 1.57 on a
    // wall, more on a ceiling. A normal of (0.6, 0, 0.8) gives about 0.64 and the direction (1, 0,
    // 0), which points downhill. Flat ground has no downhill, so its direction is zero.
    slope = 1.5707963f - std::asin(z);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    direction = length > 1e-6f ? NiPoint3(normal.x / length, normal.y / length, 0.0f) : NiPoint3(0.0f, 0.0f, 0.0f);
}

// ---- movement collision

void CCollisionManager::Collide(float dt, const NiPoint3& velocity, CSceneObject* collider)
{
    if (!collider)
        return;
    // Cleared before the checks, so a step that returns early leaves no contacts from the step
    // before.
    collider->ClearContacts();
    NiCollisionData* data = CollisionDataOf(collider->GetABVRoot());
    KASSERT(data);
    if (!data || !m_bInitialized)
        return;
    // Set before UpdateWorldData, which works out the world values the group tests with; in the
    // other order the step would use the previous velocity.
    data->SetLocalVelocity(velocity);
    data->UpdateWorldData();
    CSceneObject* pColliderObject = static_cast<CSceneObject*>(data->GetCollideCallbackData());
    KASSERT(pColliderObject);
    KASSERT(collider == pColliderObject);
    if (collider != pColliderObject)
        return;
    UpdateCollisionGroup(NiBound(collider->GetPosition(), COLLISION_COLLIDER_RADIUS));
    m_pGroup->FindCollisions(dt);
}

// Asks whether the collider overlaps something where it stands, with zero velocity. It does not
// refill the collidees, so it tests against those the last UpdateCollisionGroup or AddCollidee
// left in the group.
bool CCollisionManager::TestCollide(float dt, CSceneObject* collider)
{
    if (!collider || !m_bInitialized)
        return false;
    NiCollisionData* pkData = CollisionDataOf(collider->GetABVRoot());
    if (!pkData)
        return false;
    pkData->SetLocalVelocity(NiPoint3(0.0f, 0.0f, 0.0f));
    pkData->UpdateWorldData();
    // clang-format off
    KASSERT(collider == (CSceneObject *)pkData->GetCollideCallbackData());
    // clang-format on
    return m_pGroup->TestCollisions(dt);
}

// The caller's camera comes first, then the game's, then a plain one of the manager's own, so
// culling also works while no game camera exists.
const NiCamera* CCollisionManager::CullingCamera(const NiCamera* camera) const
{
    if (camera)
        return camera;
    if (CGameApp::Get() && CGameApp::Get()->GetCamera() && CGameApp::Get()->GetCamera()->GetNiCamera())
        return CGameApp::Get()->GetCamera()->GetNiCamera();
    return m_spCullCamera;
}

// Leaves the geometry near the point in the shared visible array. Callers copy what they need and
// empty the array themselves, so that it neither mixes with the next cull nor keeps pointers to
// geometry that may be unloaded.
void CCollisionManager::CullSceneRoots(const NiPoint3& point, float halfSize, const NiCamera* camera)
{
    if (!m_bInitialized || !m_pSceneRoots)
        return;
    m_pBoxVisible->RemoveAll();
    const NiCamera* cullCamera = CullingCamera(camera);
    m_pBoxCuller->SetCenterAndDistance(point, halfSize);
    for (const NiNodePtr& root : *m_pSceneRoots)
    {
        // A root wholly outside the box is passed over where the culler would stop at it.
        if (root && !m_pBoxCuller->BoxMisses(root->GetWorldBound()))
            m_pBoxCuller->Process(cullCamera, root, m_pBoxVisible.get());
    }
}

void CCollisionManager::UpdateCollisionGroup(const NiBound& sphere)
{
    if (!m_bInitialized)
        return;
    m_pGroup->RemoveAllCollidees();
    // The sphere's radius becomes the half size of the culling box, so models in the box's
    // corners, outside the sphere, may be added too. That costs some tests but misses nothing
    // inside the sphere.
    CullSceneRoots(sphere.GetCenter(), sphere.GetRadius(), nullptr);
    std::vector<NiAVObject*> models;
    for (unsigned int i = 0; i < m_pBoxVisible->GetCount(); ++i)
    {
        NiGeometry& geometry = m_pBoxVisible->GetAt(i);
        if (!NiIsKindOf(NiTriBasedGeom, &geometry))
            continue;
        CModelRootNode* model = FindModelRootNode(&geometry);
        // A model with twelve meshes in the box is listed once, because the whole model is added
        // as a collidee and a duplicate would be tested and reported again.
        if (model && std::find(models.begin(), models.end(), model) == models.end())
            models.push_back(model);
    }
    m_pBoxVisible->RemoveAll();
    for (NiAVObject* model : models)
        AddCollidee(model);
    // The non-player characters that block, near the sphere: the world's own group only.
    if (CGameWorld::Exists() && CGameWorld::Get()->GetCollisionManager() == this)
        CGameWorld::Get()->FindNpcsInSphere(sphere);
}

void CCollisionManager::AddCollidee(NiAVObject* object)
{
    if (object && m_pGroup)
        m_pGroup->AddCollidee(object, true, -1, 1);
}

// Called by the engine for each collision during FindCollisions. It always lets the search
// continue, so the object gathers all contacts of the step, and the smallest report time is kept
// beside them.
int CCollisionManager::OnCollide(NiCollisionReport& report)
{
    NiCollisionData* data = CollisionDataOf(report.m_pkRoot0);
    CSceneObject* object = data ? static_cast<CSceneObject*>(data->GetCollideCallbackData()) : nullptr;
    if (!object)
        return NiCollisionData::CONTINUE_COLLISIONS;
    SCollisionContacts& contacts = object->GetContacts();
    SCollisionContact* contact = new SCollisionContact;
    contact->root0 = report.m_pkRoot0;
    contact->root1 = report.m_pkRoot1;
    contact->object0 = report.m_pkObj0;
    contact->object1 = report.m_pkObj1;
    contact->point = report.m_kPoint;
    contact->normal0 = report.m_kNormal0;
    contact->normal1 = report.m_kNormal1;
    contacts.Add(contact);
    contacts.hit = 1;
    if (report.m_fTime < contacts.earliestTime)
        contacts.earliestTime = report.m_fTime;
    return NiCollisionData::CONTINUE_COLLISIONS;
}

// ---- areas and portals

bool CCollisionManager::IsIndoor(const NiPoint3& point, const NiCamera* camera, float halfSize)
{
    return IsOverTaggedGeometry(point, camera, halfSize, "indr");
}

bool CCollisionManager::IsInCave(const NiPoint3& point, const NiCamera* camera, float halfSize)
{
    return IsOverTaggedGeometry(point, camera, halfSize, "cave");
}

// True when a tagged mesh near the point lies on the ray straight down from 15 above it. For a
// point at height 100 the ray starts at 115, so a tagged floor at 110 still counts and one at 120
// does not. Any hit will do, so the quicker first-hit pick is used.
bool CCollisionManager::IsOverTaggedGeometry(const NiPoint3& point, const NiCamera* camera, float halfSize,
                                             const char* tag)
{
    // The meshes are copied out first because the loop picks each one separately, and only those
    // whose tag matches reach the costlier pick.
    std::vector<NiTriBasedGeom*> geometry;
    if (!tag || !CollectGeometryNear(point, camera, halfSize, geometry))
        return false;
    const NiPoint3 start(point.x, point.y, point.z + COLLISION_TAG_RAISE);
    for (NiTriBasedGeom* geom : geometry)
    {
        if (HasStringExtraDataTag(geom, tag) && PickObject(geom, start, COLLISION_DOWN, false, true))
            return true;
    }
    return false;
}

bool CCollisionManager::CollectGeometryNear(const NiPoint3& point, const NiCamera* camera, float halfSize,
                                            std::vector<NiTriBasedGeom*>& geometry)
{
    geometry.clear();
    if (!m_bInitialized)
        return false;
    CullSceneRoots(point, halfSize, camera);
    for (unsigned int i = 0; i < m_pBoxVisible->GetCount(); ++i)
    {
        if (NiTriBasedGeom* geom = NiDynamicCast(NiTriBasedGeom, &m_pBoxVisible->GetAt(i)))
            geometry.push_back(geom);
    }
    m_pBoxVisible->RemoveAll();
    return !geometry.empty();
}

// The radius is used as the half size of a box, so shapes in its corners may lie beyond the
// sphere. Only NiTriShape is kept, so other triangle geometry such as strips is left out. The
// result holds smart pointers, which keep the shapes alive.
bool CCollisionManager::CollectShapesInSphere(const NiPoint3& centre, const NiCamera* camera, float radius,
                                              std::vector<NiTriShapePtr>& shapes)
{
    shapes.clear();
    std::vector<NiTriBasedGeom*> geometry;
    CollectGeometryNear(centre, camera, radius, geometry);
    for (NiTriBasedGeom* geom : geometry)
    {
        if (NiTriShape* shape = NiDynamicCast(NiTriShape, geom))
            shapes.push_back(shape);
    }
    return !shapes.empty();
}

// Finds the rooms the camera stands in and counts the portals marked "odr_" that its view reaches.
// The outputs are reset before the checks, so they are valid on failure too. The return value
// tells whether the eye is in a room, even if no such portal is visible.
bool CCollisionManager::FindPortalRooms(const NiCamera* camera, bool& outdoorVisible, std::vector<NiNode*>& rooms,
                                        int32_t& count, NiRoom** currentRoom, NiPortal** currentPortal)
{
    outdoorVisible = false;
    count = 0;
    rooms.clear();
    if (currentRoom)
        *currentRoom = nullptr;
    if (currentPortal)
        *currentPortal = nullptr;
    if (!camera || !m_bInitialized)
        return false;
    CPortal& scratch = *m_spScratchPortal;
    const NiPoint3 eye = camera->GetWorldTranslate();
    CullSceneRoots(eye, 1.0f, camera);
    // Many meshes share one room group, and the map reduces them to one entry each. It is ordered
    // by address, so the order of the rooms, and which one becomes the current room, can differ
    // between runs.
    std::map<NiRoomGroup*, NiNode*> groups;
    for (unsigned int i = 0; i < m_pBoxVisible->GetCount(); ++i)
    {
        NiGeometry* geometry = &m_pBoxVisible->GetAt(i);
        NiRoomGroup* group = FindRoomGroup(geometry);
        CModelRootNode* model = FindModelRootNode(geometry);
        if (group && model)
            groups[group] = model;
    }
    m_pBoxVisible->RemoveAll();
    for (const auto& entry : groups)
    {
        NiRoomGroup* group = entry.first;
        // The room found last time is the starting hint, which shortens the search while the
        // camera moves little. The answer is stored even when null, so a room already left is not
        // used as the next hint.
        NiRoomPtr room = group->FindRoomFromHint(eye, group->GetLastRoom());
        group->SetLastRoom(room);
        if (!room)
            continue;
        // The current portal is taken only from the room that became the current room. A caller
        // that passes no currentRoom therefore gets no currentPortal either.
        const bool firstRoom = currentRoom && !*currentRoom;
        if (firstRoom)
            *currentRoom = room;
        NiRoom::PortalList& portals = room->GetPortalList();
        for (NiTListIterator pos = portals.GetHeadPos(); pos;)
        {
            NiPortal* portal = portals.GetNext(pos);
            const char* name = portal ? static_cast<const char*>(portal->GetName()) : nullptr;
            if (!name || !std::strstr(name, "odr_"))
                continue;
            const unsigned short vertices = portal->GetVertexCount();
            if (vertices == 0 || !portal->GetWorldVertices())
                continue;
            // The scratch portal gets a copy of the world-space vertices, so the clip works
            // without changing the scene's own portal.
            NiPoint3* copy = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * vertices));
            std::copy(portal->GetWorldVertices(), portal->GetWorldVertices() + vertices, copy);
            scratch.SetVertices(vertices, copy);
            scratch.UpdateWorldData();
            // Set again for every portal, so each clip starts from the camera's full view, cut at
            // 3000, and not from the frustum the previous clip left behind.
            m_pPortalCuller->SetCameraWithFar(camera, COLLISION_PORTAL_FAR);
            if (m_pPortalCuller->ClipToPortal(&scratch))
            {
                outdoorVisible = true;
                g_outdoorPortalFrustum = m_pPortalCuller->GetFrustum();
                ++count;
                if (firstRoom && currentPortal && !*currentPortal)
                    *currentPortal = portal;
            }
        }
        rooms.push_back(entry.second);
    }
    return !rooms.empty();
}
