#pragma once
// What every terrain and terrain sector shares: the terrain-file version, the index tables of
// a sector tile at each detail level, the silhouette shaders' names, the terrain-wide global
// shader constants, and the plane fit and two-quad record of a sector.
#include "client/streaming/SVersion.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct CTwoQuad;
class NiGeometry;

// A set of triangle strips over the 81 vertices of a sector tile.
struct SIndexInfo
{
    uint32_t triangleCount = 0; // sum of (strip length - 2), degenerate triangles included
    uint32_t stripCount = 0;
    uint16_t* indices = nullptr; // all strips, one after the other
    uint16_t* stripLengths = nullptr;

    SIndexInfo() = default;
    ~SIndexInfo();
    SIndexInfo(const SIndexInfo&) = delete;
    SIndexInfo& operator=(const SIndexInfo&) = delete;
};

class CTerrain
{
public:
    static constexpr int k_totalDetailLevels = 4;
    static constexpr int k_totalShapes = 16;
    static constexpr int k_totalSides = 4;

    // One detail level: the tile bodies by shape (bit s: side s open) and the side pieces by
    // [side][side level] that close an open side against a coarser neighbour. Entries a level
    // does not have are null.
    struct SDetailLevelIndices
    {
        SIndexInfo* tileBodies[k_totalShapes] = {};
        SIndexInfo* tileSides[k_totalSides][k_totalDetailLevels] = {};
    };

    static const SVersion ms_version; // 2.2
    static SDetailLevelIndices ms_detailLevelIndices[k_totalDetailLevels];
    // The whole tile as a plain triangle list at each level: 6, 24, 96 and 384 indices.
    static uint16_t* ms_pIndices[k_totalDetailLevels];
    static int32_t ms_numIndices[k_totalDetailLevels];

    virtual ~CTerrain() = default;

    // Builds the tables from the constant tables; a second call is reported and changes nothing.
    static void CreateIndexTables();
    static void DestroyIndexTables();
    // Copies size bytes into the engine's global shader constant of the name, when one exists.
    static void SetGlobalShaderConstant(const char* name, uint32_t size, const void* data);
    // Makes the named shader the geometry's material (a name no shader library knows leaves
    // the geometry as it is).
    static void ApplyShaderByName(NiGeometry* geometry, const char* name);
    // "terrainMipmapBias" from the configuration (default -2.0).
    static void ApplyMipmapBias();
    // "trn_sil_" followed by the used layers' numbers, or by "0" when no layer is used.
    static const char* GetSilhouetteShaderName(const uint8_t layerUsed[8], const int16_t layerCount[2],
                                               std::string& name);
};

// The level-of-detail strip data of the terrain sectors: where the tables are.
class CTriStripsData
{
public:
    static CTerrain::SDetailLevelIndices* ms_pDetailLevelIndices;
};

// Sums over a sector's height vertices for the least-squares plane.
struct SPlaneFitSums
{
    float sumX, sumY, sumZ, sumXX, sumXY, sumXZ, sumYY, sumYZ, count;
};

// A sector's fitted plane n . p = d (d the lowest over its vertices) and its top height.
struct SSectorPlanes
{
    float normal[3];
    float zTop;
    float d;
};

class CTerrainSection
{
public:
    static constexpr int NUM_LAYER = 8;
    static constexpr int c_sectorShift = 3;

    virtual ~CTerrainSection() = default;

    // The unit normal of the least-squares plane z = a x + b y + c: (-a, -b, 1) normalised.
    static void SolvePlaneNormal(const SPlaneFitSums& sums, float normal[3]);
    // The two quads of the rectangle [x0, x1] x [y0, y1]: the upper at zTop, the lower on the
    // plane; the caller sets the record's type.
    static void MakeTwoQuad(const SSectorPlanes& planes, CTwoQuad& quad, float x0, float y0, float x1, float y1);
};

// Clears the terrain shaders' "bFog".
void ApplyTerrainFogOff();
