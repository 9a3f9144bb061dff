#pragma once
// The world's collision queries. Until the terrain and the collision geometry are loaded the
// ground is flat at the default height; a test or tool may script the ground instead.
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTriShape.h"

#include <functional>
#include <vector>

class NiAVObject;
class NiCamera;
class NiCollisionReport;
class CSceneObject;

class CCollisionManager
{
public:
    // Ground height under (x, y) for a body at height z that may step up by the tolerance.
    typedef std::function<float(float x, float y, float z, float tolerance)> GroundFunction;

    float GetGroundHeight(float x, float y, float z, float tolerance) const;
    float GetTerrainHeight(float x, float y) const;

    // The height of the terrain grid vertex at (x, y); TERRAIN_HOLE_HEIGHT beside a hole, the
    // default where no terrain section holds the point. Until terrain exists the terrain is
    // flat at the default height everywhere.
    static constexpr float TERRAIN_HOLE_HEIGHT = -3000000.0f;
    float GetTerrainVertexHeight(float x, float y, float defaultHeight) const;
    // Scripted terrain vertices: true with the height when a section holds the point. An empty
    // function restores the flat terrain.
    typedef std::function<bool(float x, float y, float& height)> TerrainVertexFunction;
    void SetTerrainVertexFunction(TerrainVertexFunction terrain) { m_terrainVertex = std::move(terrain); }

    // The static scene roots the decal and collision queries search (not owned; a root is
    // removed before it goes).
    void AddCollisionRoot(NiAVObject* root);
    void RemoveCollisionRoot(NiAVObject* root);
    // Empties the array, then appends every triangle shape below the registered roots whose
    // world bound meets the sphere; true when any was found. The camera is the culling camera.
    bool CollectShapesInSphere(const NiPoint3& centre, NiCamera* camera, float radius,
                               std::vector<NiTriShapePtr>& shapes) const;

    // ---- the collision move's queries. Until the collision group and the terrain sections
    // exist there are no contacts, holes or collision surfaces and the terrain is flat; tests
    // script them.
    // The contact callback of the scene objects' volumes: the contact goes to the record of the
    // scene object that is the first root's callback data. Always goes on.
    static int OnContact(NiCollisionReport& report);
    // Clears the object's contacts and tests the move; the contacts arrive through OnContact.
    void TestMove(float dt, const NiPoint3& velocity, CSceneObject* object) const;
    // Tests the object where it stands; true when it touches anything.
    bool TestCollision(float dt, CSceneObject* object) const;
    bool IsTerrainHole(float x, float y) const;
    NiPoint3 GetTerrainNormal(float x, float y, float z, float probe) const;
    // The collision surface under (x, y) within the probe above z; -FLT_MAX without one.
    float GetCollisionHeight(float x, float y, float z, float probe) const;
    bool GetCollisionHeightAndNormal(float x, float y, float z, float probe, NiPoint3& normal) const;
    // The slope angle of a surface normal (pi/2 - asin(normal.z)) and its downhill direction.
    static void SlopeFromNormal(const NiPoint3& normal, float& slope, NiPoint3& downhill);

    // Scripted contacts: called by TestMove and TestCollision with the object's volume root,
    // reports each contact through OnContact.
    typedef std::function<void(float dt, const NiPoint3& velocity, CSceneObject* object)> ContactFunction;
    void SetContactFunction(ContactFunction contacts) { m_contacts = std::move(contacts); }
    typedef std::function<bool(float x, float y)> HoleFunction;
    void SetHoleFunction(HoleFunction holes) { m_holes = std::move(holes); }
    typedef std::function<NiPoint3(float x, float y)> NormalFunction;
    void SetTerrainNormalFunction(NormalFunction normals) { m_terrainNormal = std::move(normals); }
    // A collision surface: true with its height and normal when one lies under (x, y) within
    // the probe above z.
    typedef std::function<bool(float x, float y, float z, float probe, float& height, NiPoint3& normal)>
        SurfaceFunction;
    void SetCollisionSurfaceFunction(SurfaceFunction surfaces) { m_surfaces = std::move(surfaces); }

    void SetDefaultHeight(float height) { m_defaultHeight = height; }
    float GetDefaultHeight() const { return m_defaultHeight; }
    // An empty function restores the flat ground.
    void SetGroundFunction(GroundFunction ground) { m_ground = std::move(ground); }

private:
    float m_defaultHeight = 0.0f;
    GroundFunction m_ground;
    TerrainVertexFunction m_terrainVertex;
    std::vector<NiAVObject*> m_collisionRoots;
    ContactFunction m_contacts;
    HoleFunction m_holes;
    NormalFunction m_terrainNormal;
    SurfaceFunction m_surfaces;
};
