#pragma once
// Projected decals: a texture laid flat on the world around a point, on the terrain grid and on
// nearby static geometry (floors, bridges, rocks). The decal keeps both parts as world-space
// triangle meshes under its own root and rebuilds them only when it has moved far enough: the
// terrain part when the covered cell range changes, the model part after a squared move of 35.
// A terrain rebuild takes the corners the last range shares with the new one from the last mesh
// while the ground's revision has not moved since (their heights came from the terrain, which
// answers them alike for any decal height); the other corners ask the terrain.
// A rebuild refills the shape the part already has (its buffers are the decal's own).
// The owner allocates it, places it each frame it moves, asks it to render and deletes it.
#include "client/util/PrefetchLines.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiAmbientLight.h"
#include "engine/main/NiColor.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint2.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCollisionManager;
class CRenderer;

class alignas(64) CDecal
{
protected:
    // What the fade reads and writes (SetAlpha: every frame of a foot mark, most of them out of the
    // caches by then) lies in the object's first cache line, beside its table of virtual functions:
    // the colour, both colour buffers with their capacities, and the data of both shapes, whose
    // colours it marks changed (kept with the shapes by SetTerrainShape and SetModelShape).
    NiColorA m_color;
    std::unique_ptr<NiColorA[]> m_terrainColors;
    std::unique_ptr<NiColorA[]> m_modelColors;
    int32_t m_maxTerrainVertex = 0;
    int32_t m_modelDecalVertexMaxCount = 0;
    NiGeometryData* m_pTerrainData = nullptr;
    NiGeometryData* m_pModelData = nullptr;
    // The next line begins with the root, which the drawing reads (Render) after the class: both
    // lines are asked for ahead of the drawing with the root's own reads (CollectDecalShapes).
    NiNodePtr m_spRootNode;

public:
    // The terrain grid's cell size in world units.
    static constexpr float TERRAIN_CELL_SIZE = 20.0f;
    // The largest polygon a triangle clipped by the six box planes can become.
    static constexpr int32_t CLIP_POLYGON_SIZE = 9;

    // The four properties every shape of a decal takes: its texture modulated by the vertex
    // colours, blended over what lies below, depth-tested without writing depth. Nothing changes
    // them in place, so decals of one texture may share one set (the foot marks do).
    struct SProperties
    {
        NiTexturingPropertyPtr texturing;
        NiVertexColorPropertyPtr vertexColor;
        NiAlphaPropertyPtr alpha;
        NiZBufferPropertyPtr depth;
    };
    static std::shared_ptr<const SProperties> MakeProperties(const char* textureName);
    // The set of that texture every caller shares while any holds it (made again after the last
    // one let it go); any thread.
    static std::shared_ptr<const SProperties> SharedProperties(const std::string& textureName);

    CDecal();
    virtual ~CDecal();
    CDecal(const CDecal&) = delete;
    CDecal& operator=(const CDecal&) = delete;

    void Init(float width, float length, int32_t maxModelVertexCount, float depth, const char* textureName,
              const NiColorA& color);
    void Reinit(float width, float length, int32_t maxModelVertexCount, float depth, const char* textureName,
                const NiColorA& color);
    // The decal is laid afresh as Init with these values would lay it, keeping its root, light,
    // buffers, shapes and properties: the placement is forgotten (the next SetPosition builds
    // both parts again, into the shapes it holds) and the colour is set anew. False, and
    // nothing changed, when the decal holds nothing yet or was made with other values.
    bool Recycle(float width, float length, int32_t maxModelVertexCount, float depth, const char* textureName,
                 const NiColorA& color);
    void Release();
    // The shapes made from now on take this set instead of properties of their own (none: their
    // own again) until the next Init; the set must be one made for this decal's texture.
    void ShareProperties(std::shared_ptr<const SProperties> properties)
    {
        // A kept model shape holds the properties it was made with.
        if (properties != m_spSharedProperties)
            m_spSpareModelShape = nullptr;
        m_spSharedProperties = std::move(properties);
    }

    // The terrain part update, then the model part update.
    void SetPosition(const NiPoint3& p);
    // The vertices of the terrain part a decal of that size laid at p has (one at each corner of
    // the terrain cells it covers), before any clamping to its buffers.
    static int64_t TerrainVertexCountAt(const NiPoint3& p, float width, float length);
    void SetColor(const NiColorA& color);
    void SetAlpha(float alpha);
    // Asks for the lines SetAlpha writes (both colour arrays, the shapes' data) while the caller
    // does other work first: no read of them.
    [[gnu::always_inline]] void WarmUpAlpha() const
    {
        PrefetchLines(m_terrainColors.get(), sizeof(NiColorA) * size_t(std::max(m_maxTerrainVertex, 0)));
        PrefetchLines(m_modelColors.get(), sizeof(NiColorA) * size_t(std::max(m_modelDecalVertexMaxCount, 0)));
        PrefetchLines(m_pTerrainData, sizeof(NiGeometryData));
        PrefetchLines(m_pModelData, sizeof(NiGeometryData));
    }
    // The texture's u axis becomes -dir; takes effect on the next move in x or y.
    void SetDirection(const NiPoint3& dir);

    virtual void Render(CRenderer* renderer);
    virtual void OnRemove() {}

    // How far the last position lies above the terrain, in units of 32, within [0, 1].
    float m_heightFactor = 0.0f;

    // ---- what the owner and the tests read
    NiNode* GetRootNode() const { return m_spRootNode; }
    NiTriShape* GetTerrainShape() const { return m_spTerrainShape; }
    NiTriShape* GetModelShape() const { return m_spModelShape; }
    NiAmbientLight* GetLight() const { return m_spLight; }
    const NiColorA& GetColor() const { return m_color; }
    const NiPoint3& GetUAxis() const { return m_uAxis; }
    const NiPoint3& GetVAxis() const { return m_vAxis; }
    float GetRadius() const { return m_radius; }
    const std::string& GetTextureName() const { return m_textureName; }
    int32_t GetMaxTerrainVertex() const { return m_maxTerrainVertex; }
    int32_t GetMaxTerrainIndex() const { return m_maxTerrainIndex; }
    int32_t GetTerrainVertexCount() const { return m_numTerrainVertex; }
    int32_t GetTerrainTriangleCount() const { return m_numTerrainTriangle; }
    void GetCellRange(int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) const;
    const NiPoint3* GetTerrainVertices() const { return m_terrainVertices.get(); }
    const NiPoint2* GetTerrainUVs() const { return m_terrainUVs.get(); }
    const NiColorA* GetTerrainColors() const { return m_terrainColors.get(); }
    const unsigned short* GetTerrainIndices() const { return m_terrainIndices.get(); }
    int32_t GetModelVertexCount() const { return m_numModelDecalVertex; }
    int32_t GetModelTriangleCount() const { return m_numModelDecalTriangle; }
    int32_t GetModelIndexCount() const { return numModelDecalIndex; }
    int32_t GetModelVertexCapacity() const { return m_modelDecalVertexMaxCount; }
    const NiPoint3* GetModelVertices() const { return m_modelVertices.get(); }
    const NiPoint2* GetModelUVs() const { return m_modelUVs.get(); }
    const NiColorA* GetModelColors() const { return m_modelColors.get(); }
    const unsigned short* GetModelIndices() const { return m_modelIndices.get(); }

    // Adds a clipped polygon of `count` corners to the model mesh as a fan; false (nothing
    // added) when either the vertex or the index buffer cannot take it.
    bool AddModelPolygon(const NiPoint3* positions, const NiPoint3* normals, int32_t count);

protected:
    struct SPlane
    {
        NiPoint3 normal;
        float constant;
    };

    void UpdateTerrainPart(const NiPoint3& p);
    void UpdateModelPart(const NiPoint3& p);
    void BuildModelPart(const NiPoint3& p);
    void AllocTerrainBuffers();
    void AllocModelBuffers();
    // The mesh of the current range; with keptRange (the last range, {x0, x1, y0, y1}) the corners
    // both share whose heights came from the terrain are taken from the last mesh.
    bool BuildTerrainMesh(const NiPoint3& p, CCollisionManager* manager, const int32_t* keptRange = nullptr);
    void AddShapeTriangles(NiTriShape* shape);
    void ComputeUVs(const NiPoint3* vertices, NiPoint2* uvs, int32_t count, const NiPoint3& p) const;
    void AttachDecalProperties(NiAVObject* shape) const;
    // The root's update; with its property and effect passes when a shape was made or refilled (a
    // shape given states equal to its own keeps its own, and with them its shader).
    void UpdateRoot(bool shapesChanged);
    // Every change of a part's shape goes through these, which keep the shape's data beside the
    // colours for the fade (never in a placement that keeps the shape: a shadow is placed every
    // frame).
    void SetTerrainShape(NiTriShape* shape);
    void SetModelShape(NiTriShape* shape);
    // Marks both shapes' colours to be packed again.
    void MarkColorsChanged();

    std::string m_textureName;
    NiPoint3 m_normal;
    NiPoint3 m_uAxis;
    NiPoint3 m_vAxis;
    float m_halfWidth = 0.0f;
    float m_halfLength = 0.0f;
    float m_halfDepth = 0.0f;
    float m_radius = 0.0f;
    std::vector<NiTriShapePtr> m_foundShapes;
    NiPoint3 m_lastTerrainPos;
    NiPoint3 m_lastModelPos;
    NiAmbientLightPtr m_spLight;
    NiTriShapePtr m_spModelShape;
    NiTriShapePtr m_spTerrainShape;
    // The model shape of an earlier placement while the decal covers no model: the next placement
    // on a model refills it (its data and renderer buffers kept) instead of making a new one.
    NiTriShapePtr m_spSpareModelShape;

    // The next SetPosition builds both parts again: no last position, no cell range.
    void ForgetPlacement();

    std::unique_ptr<NiPoint3[]> m_terrainVertices;
    std::unique_ptr<NiPoint2[]> m_terrainUVs;
    std::unique_ptr<unsigned short[]> m_terrainIndices;
    int32_t m_maxTerrainIndex = 0;
    int32_t m_numTerrainVertex = 0;
    int32_t m_numTerrainTriangle = 0;
    // Per terrain vertex: 1 when its height is the terrain's own (no hole, no fallback).
    std::unique_ptr<uint8_t[]> m_terrainHeightFromGround;
    // The last mesh's corners while a rebuild reads them.
    std::unique_ptr<float[]> m_keptTerrainZ;
    std::unique_ptr<uint8_t[]> m_keptTerrainFromGround;
    // The ground the terrain mesh was built from: its manager and revision, when it has one.
    const CCollisionManager* m_pTerrainManager = nullptr;
    uint64_t m_terrainRevision = 0;
    bool m_bTerrainRevisionKept = false;
    int32_t startCellX = -1000;
    int32_t endCellX = 1000;
    int32_t startCellY = -1000;
    int32_t endCellY = 1000;

    std::unique_ptr<NiPoint3[]> m_modelVertices;
    std::unique_ptr<NiPoint3[]> m_modelNormals;
    std::unique_ptr<NiPoint2[]> m_modelUVs;
    std::unique_ptr<unsigned short[]> m_modelIndices;
    int32_t m_numModelDecalVertex = 0;
    int32_t m_numModelDecalTriangle = 0;
    int32_t numModelDecalIndex = 0;

    SPlane m_modelClipPlanes[6];
    std::shared_ptr<const SProperties> m_spSharedProperties;
};

// The selection circle under a selected character.
class CSelectionDecal : public CDecal
{
public:
    void Init(int32_t colorIndex, float scale);
    // Recolours both meshes when the index differs from the current one.
    void SetColorIndex(int32_t index);
    int32_t GetColorIndex() const { return m_colorIndex; }

private:
    int32_t m_colorIndex = 0;
};

// The ground-target circle of an armed area skill.
class CGroundSelectionDecal : public CDecal
{
public:
    void Init(float radius, float scale);
    void Reinit(float radius, float scale);
};

// The click-to-move destination mark.
class CMouseClickMoveDestDecal : public CDecal
{
public:
    void Init(float radius, float scale);
    void Reinit(float radius, float scale);
};

// The blob shadow under a character, drawn in the renderer's shadow decal list.
class CShadowDecal : public CDecal
{
public:
    void Init(float baseSize, float depth, int32_t sizeFactor, int32_t modelVertexCapacity);
    void Render(CRenderer* renderer) override;
};
