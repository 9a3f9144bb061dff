// Terrain bases: the sector tile's index tables (generated once into TerrainLodTables.inc),
// the silhouette shader names, the terrain-wide global constants and the sector plane fit.
#include "client/terrain/Terrain.h"

#include "client/app/GameApp.h"
#include "client/render/TwoQuad.h"
#include "client/util/Assert.h"
#include "engine/main/NiFixedString.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiShaderFactory.h"

#include <cmath>
#include <cstring>

namespace
{
#include "client/terrain/TerrainLodTables.inc"

// Unpacks one run: the strip count n, then n strip lengths, then the indices of all strips. The
// caller owns the result, whose destructor frees both arrays.
SIndexInfo* TerrainMakeIndexInfo(const uint16_t* run, size_t bytes)
{
    const uint32_t n = run[0];
    auto* info = new SIndexInfo;
    info->stripCount = n;
    info->stripLengths = new uint16_t[n];
    std::memcpy(info->stripLengths, run + 1, n * sizeof(uint16_t));
    // The run's size covers its header too: 26 bytes are 13 values, and with n = 2 that leaves 13
    // - 1 - 2 = 10 indices.
    const size_t count = bytes / 2 - 1 - n;
    info->indices = new uint16_t[count];
    std::memcpy(info->indices, run + 1 + n, count * sizeof(uint16_t));
    // A strip of k indices makes k - 2 triangles, so two strips of 5 count as 6. Each length must
    // be at least 2, or the unsigned subtraction wraps.
    for (uint32_t i = 0; i < n; ++i)
        info->triangleCount += info->stripLengths[i] - 2u;
    return info;
}
} // namespace

const SVersion CTerrain::ms_version = {2, 2};
// These tables are shared by all terrains and own what they point to; CTriStripsData only borrows
// the address of the first.
CTerrain::SDetailLevelIndices CTerrain::ms_detailLevelIndices[CTerrain::k_totalDetailLevels];
uint16_t* CTerrain::ms_pIndices[CTerrain::k_totalDetailLevels] = {};
int32_t CTerrain::ms_numIndices[CTerrain::k_totalDetailLevels] = {};
CTerrain::SDetailLevelIndices* CTriStripsData::ms_pDetailLevelIndices = nullptr;

SIndexInfo::~SIndexInfo()
{
    delete[] indices;
    delete[] stripLengths;
}

void CTerrain::CreateIndexTables()
{
    // The first body of level 0 marks the strip tables as built. Inside this branch the assertion
    // cannot hold, which is how a repeated call gets reported; building again would leak the
    // existing tables.
    if (ms_detailLevelIndices[0].tileBodies[0])
        KASSERT(0 == ms_detailLevelIndices[0].tileBodies[0]);
    else
    {
        for (const STerrainLodSource& s : kTerrainLodSources)
        {
            SIndexInfo* info = TerrainMakeIndexInfo(s.data, s.bytes);
            SDetailLevelIndices& level = ms_detailLevelIndices[s.level];
            // The field shapeOrSide indexes by side for a side piece and by shape for a body;
            // sideLevel counts only for side pieces.
            if (s.side)
                level.tileSides[s.shapeOrSide][s.sideLevel] = info;
            else
                level.tileBodies[s.shapeOrSide] = info;
        }
        CTriStripsData::ms_pDetailLevelIndices = ms_detailLevelIndices;
    }
    // The plain lists have their own mark, so they are still built when only the strips exist.
    if (ms_pIndices[0])
    {
        KASSERT(0 == ms_pIndices[0]);
        return;
    }
    for (int level = 0; level < k_totalDetailLevels; ++level)
    {
        // Six indices for the two triangles of a cell, with the cells per side doubling at each
        // level: level 3 has 8 x 8 cells, so 64 * 6 = 384.
        const int32_t count = 6 << (2 * level);
        ms_pIndices[level] = new uint16_t[static_cast<size_t>(count)];
        std::memcpy(ms_pIndices[level], kTerrainLists[level], static_cast<size_t>(count) * sizeof(uint16_t));
        ms_numIndices[level] = count;
    }
}

// Deleting null is harmless, so entries a level lacks and a second call need no test. Setting each
// pointer back to null is what lets CreateIndexTables build again; pointers into the tables taken
// earlier dangle from here on.
void CTerrain::DestroyIndexTables()
{
    for (SDetailLevelIndices& level : ms_detailLevelIndices)
    {
        for (SIndexInfo*& body : level.tileBodies)
        {
            delete body;
            body = nullptr;
        }
        for (auto& side : level.tileSides)
            for (SIndexInfo*& piece : side)
            {
                delete piece;
                piece = nullptr;
            }
    }
    for (int level = 0; level < k_totalDetailLevels; ++level)
    {
        delete[] ms_pIndices[level];
        ms_pIndices[level] = nullptr;
        ms_numIndices[level] = 0;
    }
    CTriStripsData::ms_pDetailLevelIndices = nullptr;
}

// The size must not exceed the bytes readable at data. The sun alone comes through here fourteen
// times per recompute, so the early exit for unregistered names matters.
void CTerrain::SetGlobalShaderConstant(const char* name, uint32_t size, const void* data)
{
    // A name no shader registered changes nothing. A registered constant holds its name in the
    // string table: a name the table lacks is not added to it (and taken out again) for the
    // look-up, which every frame's publishing would otherwise do for each such name.
    if (!name || !data || !NiFixedStringTable::FindString(name, static_cast<unsigned int>(std::strlen(name))))
        return;
    const NiFixedString key(name);
    NiShaderFactory::UpdateGlobalShaderConstant(key, size, data);
}

void CTerrain::ApplyShaderByName(NiGeometry* geometry, const char* name)
{
    if (geometry && name && *name)
        geometry->AddAndActivateMaterialByName(name);
}

void CTerrain::ApplyMipmapBias()
{
    // Used as it is when there is no application object yet. The value is read at the call, so a
    // later change of the configuration needs another call.
    float bias = -2.0f;
    if (CGameApp* app = CGameApp::Get())
        bias = app->GetConfig().m_terrainMipmapBias;
    SetGlobalShaderConstant("terrainMipmapBias", sizeof(bias), &bias);
}

const char* CTerrain::GetSilhouetteShaderName(const uint8_t layerUsed[8], const int16_t layerCount[2],
                                              std::string& name)
{
    // With layers 0 and 3 flagged the name becomes "trn_sil_03". The returned pointer belongs to
    // the caller's string and is valid only until that string changes or dies.
    name = "trn_sil_";
    for (int i = 0; i < CTerrainSection::NUM_LAYER; ++i)
        if (layerUsed[i])
            name += static_cast<char>('0' + i);
    // This test looks at the counts, not at the flags above, so the two arrays have to agree.
    if (layerCount[0] == 0 && layerCount[1] == 0)
        name += '0';
    return name.c_str();
}

void ApplyTerrainFogOff()
{
    const bool fog = false;
    // The size is 1 because a single bool is passed.
    CTerrain::SetGlobalShaderConstant("bFog", 1, &fog);
}

void CTerrainSection::SolvePlaneNormal(const SPlaneFitSums& s, float normal[3])
{
    // Normal equations of z = a x + b y + c, by Cramer's rule for a and b.
    const double sxx = s.sumXX, sxy = s.sumXY, sx = s.sumX, syy = s.sumYY, sy = s.sumY, n = s.count;
    const double sxz = s.sumXZ, syz = s.sumYZ, sz = s.sumZ;
    auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    // The matrix is symmetric. The offset c is not solved for, since the normal depends only on
    // the two slopes.
    const double det = det3(sxx, sxy, sx, sxy, syy, sy, sx, sy, n);
    double a = 0.0, b = 0.0;
    // The determinant is 0 when the vertices do not span a plane, for example with no vertices or
    // all on one line. Both slopes then stay 0 and the normal points straight up.
    if (det != 0.0)
    {
        a = det3(sxz, sxy, sx, syz, syy, sy, sz, sy, n) / det;
        b = det3(sxx, sxz, sx, sxy, syz, sy, sx, sz, n) / det;
    }
    // The 1 keeps the length above 0 and the normal's z positive. Slopes a = 0.75 and b = 0 give a
    // length of 1.25 and the normal (-0.6, 0, 0.8).
    const double length = std::sqrt(a * a + b * b + 1.0);
    normal[0] = static_cast<float>(-a / length);
    normal[1] = static_cast<float>(-b / length);
    normal[2] = static_cast<float>(1.0 / length);
}

void CTerrainSection::MakeTwoQuad(const SSectorPlanes& p, CTwoQuad& quad, float x0, float y0, float x1, float y1)
{
    // The corners run around the rectangle from (x0, y0), and each lower corner lies on the same
    // vertical as the upper one of the same index.
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i)
    {
        quad.upper[i] = NiPoint3(xs[i], ys[i], p.zTop);
        // Solves n . p = d for z, which needs a normal with z other than 0, as SolvePlaneNormal
        // gives. With normal (-0.6, 0, 0.8), d = 0 and x = 4, z is 2.4 / 0.8 = 3.
        const float z = (p.d - p.normal[0] * xs[i] - p.normal[1] * ys[i]) / p.normal[2];
        quad.lower[i] = NiPoint3(xs[i], ys[i], z);
    }
    quad.centerX = (x0 + x1) * 0.5f;
    quad.centerY = (y0 + y1) * 0.5f;
    quad.halfHeight = (p.zTop - p.d) * 0.5f;
}
