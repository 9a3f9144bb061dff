#pragma once
// The coarse terrain of one section map drawn in the far pass: the map's far-terrain file
// (".ftrn") read into one triangle strip over the heights at every sector corner.
#include "client/terrain/Terrain.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTriStrips.h"

#include <atomic>
#include <cstdint>
#include <vector>

class NiCamera;
class NiGeometry;

class CFarTerrain : public CTerrain
{
public:
    // The shifts the reader takes: 16-bit strips hold at most 129 x 129 vertices.
    static constexpr int32_t MIN_TERRAIN_SHIFT = 3;
    static constexpr int32_t MAX_TERRAIN_SHIFT = 10;

    CFarTerrain() = default;
    ~CFarTerrain() override;
    CFarTerrain(const CFarTerrain&) = delete;
    CFarTerrain& operator=(const CFarTerrain&) = delete;

    // Loader thread: reads data\maps\ + fileName for the map centred at pos.
    bool Load(const char* fileName, const NiPoint3& pos);
    bool ReadFarTerrainFile(const char* path);
    NiNode* GetRootNode() const { return m_spRootNode; }
    NiTriStrips* GetGrid() const { return m_spGridNew; }
    int32_t GetSectorCount() const { return m_sectorCount; }
    float GetSpacing() const { return m_spacing; }
    void RequestAbort() { m_bAbort.store(true, std::memory_order_release); }
    bool IsAbortRequested() const { return m_bAbort.load(std::memory_order_acquire); }

    // Main thread.
    void ApplyShaderOnce(NiCamera* camera);
    void ApplyDefaultShader();
    void SetShader(bool alternate, const float color[3]);
    static const char* GetShaderName(bool alternate) { return alternate ? "trn_far_w" : "trn_far"; }

    // The strip over an (n + 1) x (n + 1) grid: 2 (n + 1)^2 - 4 indices, rows joined by
    // repeated indices.
    static void MakeStripIndices(int32_t n, std::vector<uint16_t>& indices);

private:
    void BuildGrid(const std::vector<float>& heights);

    NiPoint3 m_pos{0.0f, 0.0f, 0.0f};
    float m_spacing = 0.0f;
    int32_t m_sectorCount = 0;
    std::atomic<bool> m_bAbort{false};
    bool m_bShaderPending = true;
    NiNodePtr m_spRootNode;
    NiTriStripsPtr m_spGridNew;
};

// Replaces the consistency bits (the top four of the dirty flags) of the geometry's data.
void SetGeometryDataConsistency(NiGeometry* geometry, uint16_t consistency);
// The water-fog colour the far terrain is drawn with (initially 0.4, 0.5, 0.6).
void SetFarTerrainFogColor(const float color[3]);
const float* GetFarTerrainFogColor();
