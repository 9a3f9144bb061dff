#pragma once
// The world's geometric questions: ground heights under a point, rays against the two collision
// roots and the terrain, the movement collision of the player's body against the models near it,
// tagged areas (indoors, caves) and the outdoor doors of the rooms around the camera. Until
// Initialize has run every query finds nothing: heights are the default height, rays miss.
#include "engine/collision/NiCollisionGroup.h"
#include "engine/collision/NiPick.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVisibleArray.h"
#include "engine/portal/NiPortal.h"

#include <memory>
#include <vector>

class CDistCullProcess;
class CPortalCullProcess;
class CSceneObject;
class CTerrainAccess;
class NiCollisionReport;
class NiRoom;
class NiTriBasedGeom;

// What the camera asks of the world: rays along its line of sight.
class CCollisionRayTester
{
public:
    virtual ~CCollisionRayTester() = default;
    // True when the ray from the origin hits anything; the distance along the (unit) direction.
    virtual bool RayTest(const NiPoint3& origin, const NiPoint3& direction, float& distance, bool terrain) = 0;
    virtual bool RayTestTerrain(const NiPoint3& origin, const NiPoint3& direction, float& distance) = 0;
    // The segment from 'from' to 'to' cut at the first hit (terrain included): true with the hit
    // point as end, otherwise false with end = to.
    bool ClipSegment(const NiPoint3& from, const NiPoint3& to, NiPoint3& end);
};

// The scratch portal of the outdoor-door test.
class CPortal : public NiPortal
{
    NiDeclareRTTI;

public:
};

// The seamless world's placed-model roots, searched by the culling queries.
typedef std::vector<NiNodePtr> CSceneRootList;

// The render layer's outdoor-portal frustum: the view narrowed through the last visible
// outdoor door (left, right, top, bottom, near, far, orthographic).
extern NiFrustum g_outdoorPortalFrustum;

class CCollisionManager : public CCollisionRayTester
{
public:
    static constexpr float TERRAIN_HOLE_HEIGHT = -3000000.0f;
    static constexpr float DEFAULT_HEIGHT = -9.99e8f;

    CCollisionManager();
    ~CCollisionManager() override;
    CCollisionManager(const CCollisionManager&) = delete;
    CCollisionManager& operator=(const CCollisionManager&) = delete;

    // ---- set-up
    // False (and nothing stored) when the scene roots, root A, the collider or the terrain is
    // missing; root B may be null.
    bool Initialize(const CSceneRootList* sceneRoots, NiNode* rootA, CSceneObject* collider, NiNode* rootB,
                    const CTerrainAccess* terrain);
    bool IsInitialized() const { return m_bInitialized; }
    // Forgets the roots, the terrain and the collider (their world is going): queries find
    // nothing until the next Initialize.
    void Reset();
    // The collider becomes the scene object's collision-volume root; again when its model changes.
    void SetCollider(CSceneObject* collider);
    void ClearCollisionGroup();
    void SetDefaultHeight(float height) { m_fDefaultHeight = height; }
    float GetDefaultHeight() const { return m_fDefaultHeight; }

    // ---- terrain
    float GetTerrainHeight(float x, float y) const;
    float GetTerrainHeightOr(float x, float y, float fallback) const;
    // The grid vertex's height; TERRAIN_HOLE_HEIGHT beside a hole, the fallback off the terrain.
    float GetTerrainGridHeight(float x, float y, float fallback) const;
    // A count of the ground the terrain queries answer from: it moves when the terrain is set or
    // forgotten and whenever the terrain's own count moves. False when the terrain keeps no count
    // (or there is none): then no answer may be kept.
    bool GetTerrainRevision(uint64_t& revision) const;
    NiPoint3 GetTerrainNormal(float x, float y) const;
    bool IsTerrainHole(float x, float y) const;
    int32_t GetTerrainCellFlag(float x, float y) const;
    bool GetTerrainHeightAndTile(float x, float y, float& height, int32_t& tile) const;
    bool GetTerrainAreaValue(const NiBound& sphere, int32_t& value) const;

    // ---- rays and picks
    bool Pick(const NiPoint3& origin, const NiPoint3& direction, bool normalWanted, bool flag, bool firstHit);
    bool PickObject(NiAVObject* object, const NiPoint3& origin, const NiPoint3& direction, bool normalWanted,
                    bool firstHit);
    // Null until Initialize.
    NiPick* GetPicker() { return m_pPicker.get(); }
    // Each child of the root picked alone: the nearest first hit over the children.
    bool RayTestGroup(NiNode* root, const NiPoint3& origin, const NiPoint3& direction, bool normalWanted,
                      NiPoint3& point, float& distance, NiPoint3& normal);
    bool RayTest(const NiPoint3& origin, const NiPoint3& direction, float& distance, bool terrain) override;
    bool RayTestTerrain(const NiPoint3& origin, const NiPoint3& direction, float& distance) override;

    // ---- heights (downward from reference + probe)
    float GetCollisionHeight(float x, float y, float reference, float probe);
    float GetGroundHeightWithTerrain(float x, float y, float reference, float probe);
    bool GetCollisionHeightAndNormal(float x, float y, float reference, float probe, NiPoint3& normal);
    float GetGroundHeight(const NiPoint3& start, NiPoint3& destination, float probe);
    bool GetHeightOnObject(NiAVObject* object, float x, float y, float z, float probe, float& height, NiPoint3& normal);
    // slope = pi/2 - asin(normal z); direction = the normal's horizontal part, unit length.
    static void SlopeFromNormal(const NiPoint3& normal, float& slope, NiPoint3& direction);

    // ---- movement collision
    void Collide(float dt, const NiPoint3& velocity, CSceneObject* collider);
    bool TestCollide(float dt, CSceneObject* collider);
    void UpdateCollisionGroup(const NiBound& sphere);
    void AddCollidee(NiAVObject* object);
    // The collide callback of the collider's data: records the contact, goes on.
    static int OnCollide(NiCollisionReport& report);
    // Null until Initialize.
    const NiCollisionGroup* GetCollisionGroup() const { return m_pGroup.get(); }

    // ---- areas and portals
    bool IsIndoor(const NiPoint3& point, const NiCamera* camera, float halfSize);
    bool IsInCave(const NiPoint3& point, const NiCamera* camera, float halfSize);
    bool IsOverTaggedGeometry(const NiPoint3& point, const NiCamera* camera, float halfSize, const char* tag);
    bool CollectGeometryNear(const NiPoint3& point, const NiCamera* camera, float halfSize,
                             std::vector<NiTriBasedGeom*>& geometry);
    // The triangle shapes of the same search (the decals project onto them).
    bool CollectShapesInSphere(const NiPoint3& centre, const NiCamera* camera, float radius,
                               std::vector<NiTriShapePtr>& shapes);
    // The model roots whose rooms hold the camera; count = the visible outdoor doors.
    // The first room found holding the camera and the first of its door portals seen go to
    // currentRoom and currentPortal when given (null when there is none).
    bool FindPortalRooms(const NiCamera* camera, bool& outdoorVisible, std::vector<NiNode*>& rooms, int32_t& count,
                         NiRoom** currentRoom = nullptr, NiPortal** currentPortal = nullptr);

private:
    // Culls every scene root around the point into the visible array.
    void CullSceneRoots(const NiPoint3& point, float halfSize, const NiCamera* camera);
    const NiCamera* CullingCamera(const NiCamera* camera) const;
    bool DownwardHit(NiNode* root, float x, float y, float start, bool normalWanted, float& height, NiPoint3& normal);
    void PrepareAllHits(bool normalWanted);
    // The engine objects are made at the first Initialize: the world (and its manager) exists
    // before the engine starts.
    void CreateEngineParts();

    bool m_bInitialized = false;
    std::unique_ptr<NiPick> m_pPicker;
    std::unique_ptr<NiCollisionGroup> m_pGroup;
    const CSceneRootList* m_pSceneRoots = nullptr;
    NiNodePtr m_spColliderRoot;
    NiNodePtr m_spRootA;
    NiNodePtr m_spRootB;
    float m_fDefaultHeight = DEFAULT_HEIGHT;
    const CTerrainAccess* m_pTerrain = nullptr;
    // Moves at each Initialize and Reset (the terrain set or forgotten).
    uint32_t m_terrainBinding = 0;
    std::unique_ptr<NiVisibleArray> m_pBoxVisible;
    std::unique_ptr<CDistCullProcess> m_pBoxCuller;
    std::unique_ptr<NiVisibleArray> m_pPortalVisible;
    std::unique_ptr<CPortalCullProcess> m_pPortalCuller;
    // The camera of the box culls when the caller has none (the box ignores the frustum).
    NiCameraPtr m_spCullCamera;
    // The outdoor-door test's copy of each door: its vertices are engine memory, so it lives
    // and goes with the manager, not past the engine.
    NiPointer<CPortal> m_spScratchPortal;
};
