#pragma once
// The world's collision queries. Until the terrain and the collision geometry are loaded the
// ground is flat at the default height; a test or tool may script the ground instead.
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTriShape.h"

#include <functional>
#include <vector>

class NiAVObject;
class NiCamera;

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

    void SetDefaultHeight(float height) { m_defaultHeight = height; }
    float GetDefaultHeight() const { return m_defaultHeight; }
    // An empty function restores the flat ground.
    void SetGroundFunction(GroundFunction ground) { m_ground = std::move(ground); }

private:
    float m_defaultHeight = 0.0f;
    GroundFunction m_ground;
    TerrainVertexFunction m_terrainVertex;
    std::vector<NiAVObject*> m_collisionRoots;
};
