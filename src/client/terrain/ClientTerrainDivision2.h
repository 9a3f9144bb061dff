#pragma once
// The ground of one section-map division: read from a terrain file (whole, or one quadrant of
// it) on the division's loader thread, cut into sectors of 8 x 8 cells with their mix textures
// and lightmap, given its shaders a few sectors a frame on the main thread, and asked for
// heights, normals, holes, floor styles, lightmap colours and ray hits.
#include "client/streaming/NotifyTarget.h"
#include "client/terrain/Terrain.h"
#include "engine/main/NiBound.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiSourceTexture.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ByteCursor;
class CCamera;
class CClientTerrainSectionDivision2;
class CFileReport;
class CRenderer;
class CSectionMapDivision;
class NiCamera;
class NiPick;

class CClientTerrainDivision2 : public CTerrain
{
public:
    static constexpr int32_t ms_sectorShift = 3;
    // The whole file; 0 to 3 are its quadrants.
    static constexpr int32_t QT_ALL = 4;
    // The height of a point without ground.
    static constexpr float NO_GROUND = -3000000.0f;
    // The largest shift and lightmap side the reader takes.
    static constexpr int32_t MAX_TERRAIN_SHIFT = 10;
    static constexpr int32_t MAX_LIGHTMAP_TEXELS_PER_CELL = 8;
    static constexpr int32_t MAX_LIGHTMAP_SIDE = 8192;

    struct SLocalExtents
    {
        float x0, x1, y0, y1, z0, z1;
    };

    CClientTerrainDivision2();
    ~CClientTerrainDivision2() override;
    CClientTerrainDivision2(const CClientTerrainDivision2&) = delete;
    CClientTerrainDivision2& operator=(const CClientTerrainDivision2&) = delete;

    void SetOwner(CSectionMapDivision* owner) { m_pOwner = owner; }
    // Loader thread: reads data\maps\ + fileName as the quadrant (0 to 3, or QT_ALL).
    bool Load(const char* fileName, const NiPoint3& pos, int32_t quadrantType);
    // What a load reads: the file name (without the maps folder), the centre and the quadrant.
    void SetLoadTarget(const char* fileName, const NiPoint3& pos, int32_t quadrantType);
    const std::string& GetFileName() const { return m_fileName; }
    int32_t GetQuadrantType() const { return m_quadrantType; }
    // The notifier bound to this terrain's file read (load type 2).
    CEndLoadClientTerrainDivisionNotifier2& GetEndLoadNotifier() { return m_endLoadNotifier; }
    bool LoadFromFile();
    // Reads the terrain file at the path (the caller's folder); false when the file fails or a
    // quit was requested.
    bool ReadTerrainFile(const char* path);
    void SetLoadingFinished() { m_loadingPercent.store(100.0f, std::memory_order_release); }
    void RequestQuit() { m_bQuitRequested.store(true, std::memory_order_release); }
    float GetLoadingPercent() const { return m_loadingPercent.load(std::memory_order_acquire); }
    bool IsInitialized() const { return m_bInitalized.load(std::memory_order_acquire); }

    // Main thread.
    void Update(NiCamera* camera);
    void ProcessApplyShaders();
    void SetWire(bool wire);
    // Draws the root node as a one-element scene list, once the terrain is initialised.
    void Render(CRenderer* renderer, CCamera* camera);
    int32_t GetNumShaderApplied() const { return m_numShaderApplied; }

    // Fog shared by every terrain: density f, near n, end e (the sixth value is not used).
    static void SetFog(bool enabled, const float color[3], float f, float n, float e, float unused);
    struct SFog
    {
        bool enabled = false;
        float color[3] = {0, 0, 0};
        float start = 0, end = 0, density = 0;
    };
    static const SFog& GetFog() { return ms_fog; }

    // Accessors of the sectors, the seamless world and the terrain list.
    NiNode* GetRootNode() const { return m_spRootNode; }
    const NiPoint3& GetPosition() const { return m_pos; }
    float GetCellSize() const { return m_cellSize; }
    int32_t GetTableWidth() const { return m_tableWidth; }
    int32_t GetNumCellX() const { return m_tableWidth; }
    int32_t GetNumCellY() const { return m_tableWidth; }
    int32_t GetTerrainShift() const { return m_terrainShift; }
    int32_t GetNumSectorX() const { return m_numSectorX; }
    int32_t GetNumSectorY() const { return m_numSectorY; }
    int32_t GetSectorCount() const { return m_sectorCount; }
    int32_t GetQuadTreeDepth() const { return m_quadTreeDepth; }
    int32_t GetLightmapTexelsPerCell() const { return m_lightmapTexelsPerCell; }
    const SLocalExtents& GetLocalExtents() const { return m_localExtents; }
    const float* GetLocalSize() const { return m_localSize; }
    const float* GetSectorSize() const { return m_sectorSize; }
    bool IsWire() const { return m_bWire; }
    const char* GetWireShaderName() const;
    NiSourceTexture* GetMixTexture() const { return m_spMixTexture; }
    NiSourceTexture* GetMixTexture2() const { return m_spMixTexture2; }
    NiSourceTexture* GetLightmapTexture() const { return m_spLightmapTexture; }
    NiPixelData* GetLightmapPixelData() const { return m_spLightmapPixelData; }
    const char* GetLayerTextureName(int32_t index) const;
    const NiBound& GetTerrainBound() const { return m_terrainBound; }
    const NiBound& GetSectorBound(int32_t sx, int32_t sy) const;
    int32_t GetNumSectorBounds() const { return static_cast<int32_t>(m_sectorBounds.size()); }
    // The sector's hole mask (byte r row r, bit c column c, a set bit ground); null when none.
    const uint8_t* GetHoleMask(int32_t sx, int32_t sy) const;
    CClientTerrainSectionDivision2* GetSection(int32_t sx, int32_t sy) const;
    // The height and normal of terrain vertex (x, y), kept in the grid.
    float GetVertexHeight(int32_t x, int32_t y) const;
    const NiPoint3& GetVertexNormal(int32_t x, int32_t y) const;
    // The sector node into the root node's quad-tree by the centre of its world bound.
    void AddToQuadTree(NiAVObject* sectorNode);

    // Queries (main thread).
    bool Contains(float x, float y) const;
    // Contains for a point already known to be finite (the terrain list tests that once for all
    // its terrains): loaded, and inside the half-open box.
    bool HoldsFinitePoint(float x, float y) const
    {
        return IsInitialized() && m_pos.x + m_localExtents.x0 <= x && x < m_pos.x + m_localExtents.x1 &&
               m_pos.y + m_localExtents.y0 <= y && y < m_pos.y + m_localExtents.y1;
    }
    float GetHeight(float x, float y) const;
    NiPoint3& GetNormal(NiPoint3& out, float x, float y) const;
    bool IsHoleCell(int32_t cellX, int32_t cellY) const;
    bool IsHole(float x, float y) const;
    std::array<uint8_t, 8> GetLayerWeights(int32_t x, int32_t y) const;
    int32_t GetFloorStyle(float x, float y) const;
    bool GetLightmapColor(const NiPoint3& pos, uint32_t& out) const;
    bool Pick(NiPick& picker, const NiPoint3& origin, const NiPoint3& dir, int32_t& cellX, int32_t& cellY,
              NiPoint3& point) const;

private:
    struct SPointCell
    {
        int32_t x0, y0, x1, y1;
        float tx, ty;
    };

    void Clear();
    bool QuitRequested() const { return m_bQuitRequested.load(std::memory_order_acquire); }
    void SetPercent(float percent);
    void SetupGrid(float cellSize, int32_t shift);
    bool ReadTerrainBytes(const std::vector<uint8_t>& bytes, CFileReport& report);
    bool ReadBody(ByteCursor& in, const SVersion& version, float cellSize, int32_t fileShift, CFileReport& report);
    bool ReadGridBlock(ByteCursor& in, int32_t fileWidth, size_t elementBytes, int32_t scale, uint8_t* out);
    bool ReadLightmap(ByteCursor& in, int32_t fileWidth, CFileReport& report);
    bool ReadHoleMasks(ByteCursor& in, int32_t fileWidth);
    bool ReadSectorRecords(ByteCursor& in, int32_t fileWidth, size_t recordBytes,
                           const std::function<void(int32_t, const uint8_t*)>& store);
    bool ReadLayerNames(ByteCursor& in, int32_t fileWidth, CFileReport& report);
    void ComputeBound();
    void CreateMixTextures(const std::vector<uint32_t>& table1, const std::vector<uint32_t>& table2);
    void BuildSectors();
    SPointCell PointToCell(float x, float y) const;
    float H(int32_t x, int32_t y) const { return m_heights[static_cast<size_t>(x + y * m_numXHeights)]; }

    CEndLoadClientTerrainDivisionNotifier2 m_endLoadNotifier;
    std::string m_fileName;
    NiPoint3 m_pos{0.0f, 0.0f, 0.0f};
    int32_t m_quadrantType = QT_ALL;
    CSectionMapDivision* m_pOwner = nullptr;
    float m_cellSize = 0.0f;
    int32_t m_lightmapTexelsPerCell = 4;
    int32_t m_numSectorX = 0, m_numSectorY = 0, m_sectorCount = 0, m_quadTreeDepth = 0;
    int32_t m_terrainShift = 0, m_tableWidth = 0, m_numXHeights = 0;
    bool m_bWire = false;
    std::atomic<bool> m_bQuitRequested{false};
    std::atomic<bool> m_bInitalized{false};
    NiNodePtr m_spRootNode;
    SLocalExtents m_localExtents = {0, 0, 0, 0, 0, 0};
    float m_localSize[3] = {0, 0, 0};
    float m_sectorSize[2] = {0, 0};
    std::vector<float> m_heights;
    std::vector<NiPoint3> m_normals;
    std::unique_ptr<CClientTerrainSectionDivision2[]> m_terrainSectors;
    std::vector<NiBound> m_sectorBounds;
    std::vector<std::unique_ptr<std::array<uint8_t, 8>>> m_holeMasks;
    NiSourceTexturePtr m_spMixTexture, m_spMixTexture2;
    NiPixelDataPtr m_spMixPixelData, m_spMixPixelData2;
    NiSourceTexturePtr m_spLightmapTexture;
    NiPixelDataPtr m_spLightmapPixelData;
    std::string m_layerTextureNames[CTerrainSection::NUM_LAYER];
    NiBound m_terrainBound;
    bool m_bThreadLoadingRequested = false;
    int32_t m_numShaderApplied = 0;
    std::atomic<float> m_loadingPercent{0.0f};

    static SFog ms_fog;
};
