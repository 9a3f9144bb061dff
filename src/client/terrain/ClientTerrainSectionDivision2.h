#pragma once
// One 8 x 8-cell sector of a division's terrain: its 9 x 9 grid with the normals in its colours
// and holes cut on vertex alpha, the two-quad record of horizon occlusion, the ray test over its
// 128 triangles, the layers it really uses and the shader named after them.
#include "client/streaming/NotifyTarget.h"
#include "client/terrain/Terrain.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiTriShape.h"

#include <cstdint>
#include <string>

class CClientTerrainDivision2;
class NiTexture;

class CClientTerrainSectionDivision2 : public CTerrainSection
{
public:
    static constexpr int NUM_CELL = 8;
    static constexpr int NUM_VERTEX_X = 9;
    static constexpr int NUM_VERTEX_Y = 9;
    static constexpr int NUM_VERTEX = 81;
    static constexpr int NUM_TEXTURE_SETS = 3;

    CClientTerrainSectionDivision2();
    ~CClientTerrainSectionDivision2() override;
    // Sectors live in one array sized once and never move: "trnSect" resolves to the address.
    CClientTerrainSectionDivision2(const CClientTerrainSectionDivision2&) = delete;
    CClientTerrainSectionDivision2& operator=(const CClientTerrainSectionDivision2&) = delete;

    void Initialize(CClientTerrainDivision2* terrain, int32_t sectionX, int32_t sectionY, int32_t cellX, int32_t cellY);
    // The layer-use record of the terrain file.
    void SetLayerUse(const uint8_t used[8], int16_t count0, int16_t count1);

    bool Pick(const NiPoint3& origin, const NiPoint3& dir, int32_t& cellX, int32_t& cellY, NiPoint3& point) const;
    // False when Pick cannot hit for the ray, or the sector has no grid to be found by: the ray
    // misses the box of the cells' corners (kept when the grid is made, a little wider than they are).
    bool RayMayMeetGrid(const NiPoint3& origin, const NiPoint3& dir) const;
    void AnalyzeLayers();
    void ApplyTextures();
    void ApplyShader();
    void SetLayerTexture(int32_t index, const char* name);
    void SetMixTextures(NiTexture* mix, NiTexture* mix2);
    void SetLightmapTexture(NiTexture* lightmap);
    void SetTextureSlot(uint32_t slot, NiTexture* texture);

    NiTriShape* GetGrid() const { return m_spGridNew; }
    const std::string& GetShaderName() const { return m_shaderName; }
    const uint8_t* GetLayerUsed() const { return m_layerUsed; }
    const int16_t* GetNumLayerInPass() const { return m_numLayerInPass; }
    const NiBound& GetBound() const { return m_bound; }
    int32_t GetCellX() const { return m_cellX; }
    int32_t GetCellY() const { return m_cellY; }
    CClientTerrainDivision2* GetTerrain() const { return m_pTerrain; }
    // The "trnSect" value of the grid: a handle in the table of live sectors (0: none).
    int32_t GetHandle() const { return m_handle; }
    // The sector's load notifier (load type 4), owned by the sector.
    CEndLoadClientTerrainSectionDivisionNotifier2& GetEndLoadNotifier() { return m_endLoadNotifier; }
    // The live sector of a "trnSect" value; null when it names none.
    static CClientTerrainSectionDivision2* FromHandle(int32_t handle);

    // The vertex (i, j) of the grid in world x, y with the terrain's height.
    NiPoint3 GetVertex(int32_t i, int32_t j) const;
    void AccumulatePlaneSums(SPlaneFitSums& sums) const;
    void FitPlane(SSectorPlanes& result) const;
    void BuildTwoQuad(CTwoQuad& record) const;

private:
    void BuildGrid();
    void CreateGrid(const uint8_t* holeMask);
    void FillVertexData(NiPoint3* vertices, NiColorA* colors, NiPoint2* uv, const uint8_t* holeMask) const;
    void ComputeBound();
    void Corner(float& x0, float& y0) const;

    CEndLoadClientTerrainSectionDivisionNotifier2 m_endLoadNotifier;
    NiTriShapePtr m_spGridNew;
    CClientTerrainDivision2* m_pTerrain = nullptr;
    uint8_t m_layerUsed[NUM_LAYER] = {};
    int16_t m_numLayerInPass[2] = {-1, -1};
    std::string m_shaderName;
    int32_t m_sectionX = 0, m_sectionY = 0;
    int32_t m_cellX = -1, m_cellY = -1;
    NiBound m_bound;
    // The box of the cells' corners in world space (empty while there is no grid).
    NiPoint3 m_gridMin = NiPoint3(1.0f, 1.0f, 1.0f), m_gridMax = NiPoint3(-1.0f, -1.0f, -1.0f);
    int32_t m_handle = 0;
};
