// Terrain sectors: grid, two-quad record, ray test, layer analysis and shader maps.
#include "client/terrain/ClientTerrainSectionDivision2.h"

#include "client/render/TexturePalette.h"
#include "client/render/TwoQuad.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/util/Assert.h"
#include "engine/collision/NiRayTriangle.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/system/NiMemObject.h"
#include "framework/base/CriticalSectionProxy.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace
{

// The table of live sectors behind the "trnSect" values: sectors are built on loader threads
// and resolved on the main thread.
struct STerrainSectionTable
{
    // Held for each access to live and next by register, unregister and lookup, since loader
    // threads and the main thread share them.
    CRITICAL_SECTION lock;
    std::unordered_map<int32_t, CClientTerrainSectionDivision2*> live;
    // The next handle to try. It starts at 1 because 0 is what a sector without a grid carries in
    // m_handle.
    int32_t next = 1;
};

STerrainSectionTable& TerrainSectionTable()
{
    static STerrainSectionTable table;
    return table;
}

// Gives out a handle that no live sector holds. Numbers count upward and restart at 1 after the
// largest int32_t, so after a wrap the loop steps over handles still in the table: with next = 5
// while 5 and 6 are live, the sector gets 7 and next becomes 8.
int32_t TerrainSectionRegister(CClientTerrainSectionDivision2* section)
{
    STerrainSectionTable& t = TerrainSectionTable();
    CCriticalSectionProxy guard(&t.lock);
    while (t.next <= 0 || t.live.count(t.next))
        t.next = t.next <= 0 ? 1 : t.next + 1;
    const int32_t handle = t.next;
    t.next = handle == std::numeric_limits<int32_t>::max() ? 1 : handle + 1;
    t.live[handle] = section;
    return handle;
}

// Takes the handle out of the table, so a "trnSect" value that outlives its sector resolves to
// null. Erasing a handle that is not there changes nothing.
void TerrainSectionUnregister(int32_t handle)
{
    STerrainSectionTable& t = TerrainSectionTable();
    CCriticalSectionProxy guard(&t.lock);
    t.live.erase(handle);
}

// Raw memory from the engine's allocator, with no constructors run: the caller must assign each
// element before reading it. Geometry data takes such arrays over and frees them itself, so they
// must not come from new[] or a std::vector.
template <typename T>
T* TerrainAllocArray(size_t count)
{
    return static_cast<T*>(NiMemAlloc(sizeof(T) * count));
}

} // namespace

// Not an expected path for this notifier: a call only raises the assertion and loads nothing.
void CEndLoadClientTerrainSectionDivisionNotifier2::Load(void*)
{
    KASSERT(false);
}

void CEndLoadClientTerrainSectionDivisionNotifier2::Notify(void*)
{
    KASSERT(false);
}

CClientTerrainSectionDivision2::CClientTerrainSectionDivision2()
{
    m_endLoadNotifier.SetOwner(this);
}

// The handle goes first, so FromHandle stops finding this sector before its grid leaves the scene.
// The parent holds its own reference to the grid, which is why it has to be detached here and not
// merely released with m_spGridNew.
CClientTerrainSectionDivision2::~CClientTerrainSectionDivision2()
{
    if (m_handle)
        TerrainSectionUnregister(m_handle);
    if (m_spGridNew && m_spGridNew->GetParent())
        m_spGridNew->GetParent()->DetachChild(m_spGridNew);
}

// The lock covers the lookup alone. The pointer returned does not keep the sector alive, so it is
// good only until the sector is destroyed.
CClientTerrainSectionDivision2* CClientTerrainSectionDivision2::FromHandle(int32_t handle)
{
    STerrainSectionTable& t = TerrainSectionTable();
    CCriticalSectionProxy guard(&t.lock);
    auto it = t.live.find(handle);
    return it == t.live.end() ? nullptr : it->second;
}

// The coordinates have to be stored before BuildGrid, which reads all of them through GetVertex,
// Corner and the hole-mask lookup. sectionX and sectionY count sectors, cellX and cellY count
// cells and name the sector's first vertex.
void CClientTerrainSectionDivision2::Initialize(CClientTerrainDivision2* terrain, int32_t sectionX, int32_t sectionY,
                                                int32_t cellX, int32_t cellY)
{
    m_pTerrain = terrain;
    m_sectionX = sectionX;
    m_sectionY = sectionY;
    m_cellX = cellX;
    m_cellY = cellY;
    BuildGrid();
}

// Replaces the layer flags and the per-pass counts but not the shader name. AnalyzeLayers clears
// and recounts the same fields when it runs with an empty name, so values set before the grid is
// built do not survive it.
void CClientTerrainSectionDivision2::SetLayerUse(const uint8_t used[8], int16_t count0, int16_t count1)
{
    std::memcpy(m_layerUsed, used, NUM_LAYER);
    m_numLayerInPass[0] = count0;
    m_numLayerInPass[1] = count1;
}

// World position of the sector's low corner: the sector index times the sector size, from the low
// edge of the local extents, moved by the terrain's position.
void CClientTerrainSectionDivision2::Corner(float& x0, float& y0) const
{
    const CClientTerrainDivision2::SLocalExtents& e = m_pTerrain->GetLocalExtents();
    const float* s = m_pTerrain->GetSectorSize();
    const NiPoint3& p = m_pTerrain->GetPosition();
    x0 = static_cast<float>(m_sectionX) * s[0] + e.x0 + p.x;
    y0 = static_cast<float>(m_sectionY) * s[1] + e.y0 + p.y;
}

// i and j run from 0 to 8, with 8 being the edge shared with the next sector. x and y come from
// the sector index, while the height is looked up by the cell index, so both pairs given to
// Initialize must name the same sector.
NiPoint3 CClientTerrainSectionDivision2::GetVertex(int32_t i, int32_t j) const
{
    float x0, y0;
    Corner(x0, y0);
    const float c = m_pTerrain->GetCellSize();
    return NiPoint3(x0 + static_cast<float>(i) * c, y0 + static_cast<float>(j) * c,
                    m_pTerrain->GetVertexHeight(m_cellX + i, m_cellY + j));
}

// Runs once per sector. The order matters: the grid must exist before the record and the handle
// can be attached to it, and AnalyzeLayers returns at once without a grid. A sector whose grid
// could not be made returns early with handle 0, no entry in the live table and no place in the
// quad tree.
void CClientTerrainSectionDivision2::BuildGrid()
{
    if (m_spGridNew)
    {
        // clang-format off
        KASSERT(0==m_spGridNew);
        // clang-format on
        return;
    }
    if (!CTerrain::ms_detailLevelIndices[0].tileBodies[0] || !m_pTerrain)
    {
        KASSERT(CTerrain::ms_detailLevelIndices[0].tileBodies[0]);
        return;
    }
    CreateGrid(m_pTerrain->GetHoleMask(m_sectionX, m_sectionY));
    if (!m_spGridNew)
    {
        KASSERT(m_spGridNew);
        return;
    }
    CTwoQuad record;
    BuildTwoQuad(record);
    AttachTwoQuad(m_spGridNew, record);
    // Registered only after the grid is made, so each handle in the table belongs to a sector that
    // has one. The destructor takes it out again.
    m_handle = TerrainSectionRegister(this);
    m_spGridNew->AddExtraData("trnSect", new NiIntegerExtraData(m_handle));
    AnalyzeLayers();
    // Either source leaves m_bound relative to the terrain; the terrain's position is added just
    // below for the world bound. GetBound therefore returns the bound without that position.
    if (m_pTerrain->GetNumSectorBounds() != 0)
        m_bound = m_pTerrain->GetSectorBound(m_sectionX, m_sectionY);
    else
        ComputeBound(); // the file has no sector bounds; the terrain reported it once
    NiBound world(m_bound.GetCenter() + m_pTerrain->GetPosition(), m_bound.GetRadius());
    m_spGridNew->SetWorldBound(world);
    m_pTerrain->AddToQuadTree(m_spGridNew);
}

// Builds the geometry from four arrays whose ownership passes to NiTriShapeData. If one allocation
// fails, all four are given back and m_spGridNew stays null, which BuildGrid takes as failure.
void CClientTerrainSectionDivision2::CreateGrid(const uint8_t* holeMask)
{
    if (m_spGridNew || !CTerrain::ms_numIndices[3] || !CTerrain::ms_pIndices[3])
    {
        KASSERT(0 == m_spGridNew && CTerrain::ms_numIndices[0]);
        return;
    }
    NiPoint3* vertices = TerrainAllocArray<NiPoint3>(NUM_VERTEX);
    NiColorA* colors = TerrainAllocArray<NiColorA>(NUM_VERTEX);
    NiPoint2* uv = TerrainAllocArray<NiPoint2>(NUM_VERTEX * NUM_TEXTURE_SETS);
    const int32_t count = CTerrain::ms_numIndices[3];
    unsigned short* indices = TerrainAllocArray<unsigned short>(static_cast<size_t>(count));
    if (!vertices || !colors || !uv || !indices)
    {
        KASSERT(vertices && colors && uv && indices);
        NiMemFree(vertices);
        NiMemFree(colors);
        NiMemFree(uv);
        NiMemFree(indices);
        return;
    }
    FillVertexData(vertices, colors, uv, holeMask);
    // The box of the cells' corners the ray test below meets: heights are read once, with the file.
    m_gridMin = m_gridMax = GetVertex(0, 0);
    for (int i = 0; i < NUM_VERTEX_X; ++i)
        for (int j = 0; j < NUM_VERTEX_Y; ++j)
        {
            const NiPoint3 v = GetVertex(i, j);
            m_gridMin = NiPoint3(std::min(m_gridMin.x, v.x), std::min(m_gridMin.y, v.y), std::min(m_gridMin.z, v.z));
            m_gridMax = NiPoint3(std::max(m_gridMax.x, v.x), std::max(m_gridMax.y, v.y), std::max(m_gridMax.z, v.z));
        }
    // Each grid gets its own copy of the shared index list, because the geometry data frees the
    // array it is given. Three indices make a triangle, hence count / 3 below.
    std::memcpy(indices, CTerrain::ms_pIndices[3], sizeof(unsigned short) * static_cast<size_t>(count));
    auto* data = new NiTriShapeData(NUM_VERTEX, vertices, nullptr, colors, uv, NUM_TEXTURE_SETS, 0,
                                    static_cast<unsigned short>(count / 3), indices);
    m_spGridNew = new NiTriShape(data);
    data->SetKeepFlags(29);
    data->SetCompressFlags(31);
    data->SetConsistency(static_cast<NiGeometryData::Consistency>(0));
}

// Fills 81 vertices in rows along x: vertex (i, j) sits at j * 9 + i, so (2, 3) is number 29. The
// shared index list and the hole corners below rely on this numbering. The three texture sets lie
// one after another in uv, 81 entries each.
void CClientTerrainSectionDivision2::FillVertexData(NiPoint3* vertices, NiColorA* colors, NiPoint2* uv,
                                                    const uint8_t* holeMask) const
{
    const float c = m_pTerrain->GetCellSize();
    const CClientTerrainDivision2::SLocalExtents& e = m_pTerrain->GetLocalExtents();
    const float* s = m_pTerrain->GetSectorSize();
    const NiPoint3& p = m_pTerrain->GetPosition();
    const float x0 = static_cast<float>(m_sectionX) * s[0] + e.x0;
    const float y0 = static_cast<float>(m_sectionY) * s[1] + e.y0;
    const float nx = static_cast<float>(m_pTerrain->GetNumSectorX());
    const float ny = static_cast<float>(m_pTerrain->GetNumSectorY());
    const float w = static_cast<float>(m_pTerrain->GetNumCellX());
    for (int i = 0; i < NUM_VERTEX_X; ++i)
        for (int j = 0; j < NUM_VERTEX_Y; ++j)
        {
            const int k = j * NUM_VERTEX_X + i;
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            vertices[k] =
                NiPoint3(fi * c + x0 + p.x, fj * c + y0 + p.y, m_pTerrain->GetVertexHeight(m_cellX + i, m_cellY + j));
            const NiPoint3& n = m_pTerrain->GetVertexNormal(m_cellX + i, m_cellY + j);
            // Packs each normal component from -1..1 into 0..1: a normal straight up, (0, 0, 1),
            // is stored as (0.5, 0.5, 1). Alpha 1 marks the vertex as solid until the hole pass
            // clears it.
            colors[k] = NiColorA(n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1.0f);
            // The first set advances by 1 per cell, so a texture on it repeats in each cell.
            uv[k] = NiPoint2(fi, fj);
            // The second set runs from 0 to 1 over the whole terrain. With 16 sectors along x,
            // vertex 8 of sector 4 gets 8 / 16 / 8 + 4 / 16 = 0.3125, the same as vertex 0 of
            // sector 5, so the mapping has no seam between sectors.
            uv[NUM_VERTEX + k] = NiPoint2(fi * (1.0f / nx) / 8.0f + static_cast<float>(m_sectionX) / nx,
                                          fj * (1.0f / ny) / 8.0f + static_cast<float>(m_sectionY) / ny);
            uv[2 * NUM_VERTEX + k] = NiPoint2(static_cast<float>(m_cellX + i) / w, static_cast<float>(m_cellY + j) / w);
        }
    if (!holeMask)
        return;
    // A mask with all 64 bits set has no holes, so the colours stay as they are.
    bool all = true;
    for (int r = 0; r < 8; ++r)
        all = all && holeMask[r] == 0xFF;
    if (all)
        return;
    // Bit i of byte j stands for cell (i, j), and a clear bit is a hole. Cell (2, 1) clears
    // vertices 11, 12, 20 and 21. Corners are shared, so a solid cell beside a hole also has alpha
    // 0 at the corners they have in common. The triangles themselves stay in the index list.
    for (int i = 0; i < NUM_CELL; ++i)
        for (int j = 0; j < NUM_CELL; ++j)
            if (!(holeMask[j] & (1u << i)))
                for (int k : {j * 9 + i, j * 9 + i + 1, (j + 1) * 9 + i, (j + 1) * 9 + i + 1})
                    colors[k] = NiColorA(0.0f, 0.0f, 0.0f, 0.0f);
}

// Makes the bound from the 81 vertices when the terrain has no stored ones. Positions are measured
// from the terrain's middle, without its world position, because BuildGrid adds that afterwards.
// Vertex 3 of sector 2 is terrain vertex 8 * 2 + 3 = 19.
void CClientTerrainSectionDivision2::ComputeBound()
{
    NiPoint3 points[NUM_VERTEX];
    const float c = m_pTerrain->GetCellSize();
    const float half = m_pTerrain->GetLocalSize()[0] / 2.0f;
    for (int i = 0; i < NUM_VERTEX_X; ++i)
        for (int j = 0; j < NUM_VERTEX_Y; ++j)
        {
            const int32_t x = 8 * m_sectionX + i, y = 8 * m_sectionY + j;
            points[j * 9 + i] = NiPoint3(static_cast<float>(x) * c - half, static_cast<float>(y) * c - half,
                                         m_pTerrain->GetVertexHeight(x, y));
        }
    m_bound.ComputeFromData(NUM_VERTEX, points);
}

// Gathers the sums of a least-squares plane through the world-space vertices. The last member is
// the number of samples, 81, and it has to match what the loops visit.
void CClientTerrainSectionDivision2::AccumulatePlaneSums(SPlaneFitSums& s) const
{
    s = {0, 0, 0, 0, 0, 0, 0, 0, static_cast<float>(NUM_VERTEX)};
    for (int j = 0; j < NUM_VERTEX_Y; ++j)
        for (int i = 0; i < NUM_VERTEX_X; ++i)
        {
            const NiPoint3 v = GetVertex(i, j);
            s.sumX += v.x;
            s.sumY += v.y;
            s.sumZ += v.z;
            s.sumXX += v.x * v.x;
            s.sumXY += v.x * v.y;
            s.sumXZ += v.x * v.z;
            s.sumYY += v.y * v.y;
            s.sumYZ += v.y * v.z;
        }
}

// The fit gives only the direction of the plane. Its distance d is then the smallest projection of
// a vertex on the normal, so no vertex lies below the plane. For a normal of (0, 0, 1) and heights
// from 3 to 7, d is 3 and zTop is 7.
void CClientTerrainSectionDivision2::FitPlane(SSectorPlanes& result) const
{
    SPlaneFitSums sums;
    AccumulatePlaneSums(sums);
    CTerrainSection::SolvePlaneNormal(sums, result.normal);
    result.d = FLT_MAX;
    result.zTop = -FLT_MAX;
    for (int j = 0; j < NUM_VERTEX_Y; ++j)
        for (int i = 0; i < NUM_VERTEX_X; ++i)
        {
            const NiPoint3 v = GetVertex(i, j);
            const float dot = v.x * result.normal[0] + v.y * result.normal[1] + v.z * result.normal[2];
            if (dot < result.d)
                result.d = dot;
            if (v.z > result.zTop)
                result.zTop = v.z;
        }
}

// Turns the fitted plane and the sector's rectangle into the occlusion record. The far corner uses
// the same expression as Corner does for the next sector, so neighbouring records meet at one
// edge.
void CClientTerrainSectionDivision2::BuildTwoQuad(CTwoQuad& record) const
{
    SSectorPlanes fit;
    FitPlane(fit);
    float x0, y0;
    Corner(x0, y0);
    const float* s = m_pTerrain->GetSectorSize();
    const CClientTerrainDivision2::SLocalExtents& e = m_pTerrain->GetLocalExtents();
    const NiPoint3& p = m_pTerrain->GetPosition();
    const float x1 = static_cast<float>(m_sectionX + 1) * s[0] + e.x0 + p.x;
    const float y1 = static_cast<float>(m_sectionY + 1) * s[1] + e.y0 + p.y;
    CTerrainSection::MakeTwoQuad(fit, record, x0, y0, x1, y1);
    record.type = CTwoQuad::TWO_QUAD_TRN;
}

// Tests the two triangles of each of the 64 cells and keeps the nearest hit. cellX, cellY and
// point are written only on a hit, so the caller must check the result first. Cell numbers are
// those of the whole terrain, not of the sector. Holes are not looked at: a ray through a cut cell
// still hits it.
bool CClientTerrainSectionDivision2::Pick(const NiPoint3& origin, const NiPoint3& dir, int32_t& cellX, int32_t& cellY,
                                          NiPoint3& point) const
{
    if (!m_pTerrain || m_cellX < 0)
        return false;
    float best = std::numeric_limits<float>::infinity();
    bool result = false;
    for (int i = 0; i < NUM_CELL; ++i)
        for (int j = 0; j < NUM_CELL; ++j)
        {
            const NiPoint3 a = GetVertex(i, j), b = GetVertex(i + 1, j), c = GetVertex(i, j + 1),
                           d = GetVertex(i + 1, j + 1);
            // The diagonal alternates like a chessboard, by the parity of the terrain-wide cell
            // number. An odd cell is split from b to c into (a, b, c) and (c, b, d), an even one
            // from a to d into (a, b, d) and (a, d, c). Cell (9, 2) sums to 11 and is odd.
            const bool odd = ((m_cellX + i + m_cellY + j) & 1) != 0;
            const NiPoint3* tris[2][3] = {{&a, &b, odd ? &c : &d}, {odd ? &c : &a, odd ? &b : &d, odd ? &d : &c}};
            for (const auto& t : tris)
            {
                NiPoint3 hit;
                float tt, u, v;
                // The strict comparison keeps the first triangle found when two give the same
                // distance, as on a shared edge.
                if (IntersectRayTriangle(origin, dir, *t[0], *t[1], *t[2], true, hit, tt, u, v) && tt < best)
                {
                    best = tt;
                    cellX = m_cellX + i;
                    cellY = m_cellY + j;
                    point = hit;
                    result = true;
                }
            }
        }
    return result;
}

// A cheap test to make before Pick, which reads heights for all 64 cells. It may say true for a
// ray that misses the ground, but must not say false for one that Pick would hit, hence the
// margin.
bool CClientTerrainSectionDivision2::RayMayMeetGrid(const NiPoint3& o, const NiPoint3& d) const
{
    if (!m_spGridNew || m_gridMin.x > m_gridMax.x)
        return false;
    // A slab test on a box widened by a margin well above the rounding of a triangle test.
    const float margin =
        1.0e-3f * (1.0f + std::max({m_gridMax.x - m_gridMin.x, m_gridMax.y - m_gridMin.y, m_gridMax.z - m_gridMin.z,
                                    std::fabs(o.x), std::fabs(o.y), std::fabs(o.z)}));
    // Starting at 0 drops whatever lies behind the origin, so a box wholly behind the ray fails
    // the tNear <= tFar test.
    float tNear = 0.0f;
    float tFar = std::numeric_limits<float>::infinity();
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float lo[3] = {m_gridMin.x - margin, m_gridMin.y - margin, m_gridMin.z - margin};
    const float hi[3] = {m_gridMax.x + margin, m_gridMax.y + margin, m_gridMax.z + margin};
    for (int a = 0; a < 3; ++a)
    {
        // A ray parallel to this pair of faces cannot be divided by its direction. It passes only
        // if its origin already lies between them, and then this axis sets no limit.
        if (ds[a] == 0.0f)
        {
            if (os[a] < lo[a] || os[a] > hi[a])
                return false;
            continue;
        }
        float t0 = (lo[a] - os[a]) / ds[a];
        // A negative direction meets the high face first. From 10 with direction -1 and faces at 0
        // and 4, t0 is 10 and t1 is 6, which the swap puts in order.
        float t1 = (hi[a] - os[a]) / ds[a];
        if (t0 > t1)
            std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (!(tNear <= tFar))
            return false;
    }
    return true;
}

// Finds the layers with a weight above zero somewhere in the sector, and the shader name that goes
// with them. The name doubles as the "already done" mark: once it is set, later calls leave
// everything as it is.
void CClientTerrainSectionDivision2::AnalyzeLayers()
{
    if (!m_spGridNew || !m_shaderName.empty())
        return;
    std::memset(m_layerUsed, 0, sizeof(m_layerUsed));
    m_numLayerInPass[0] = m_numLayerInPass[1] = 0;
    // The weight map has 4 samples per cell on each axis, so a sector covers 32 x 32 of them. A
    // sector starting at cell 16 reads samples 64 to 95.
    const int32_t sideX = m_pTerrain->GetNumCellX() * 4, sideY = m_pTerrain->GetNumCellY() * 4;
    for (int px = 0; px < 32; ++px)
        for (int py = 0; py < 32; ++py)
        {
            const int32_t indexX = 4 * m_cellX + px, indexY = 4 * m_cellY + py;
            if (indexX < 0 || indexX >= sideX || indexY < 0 || indexY >= sideY)
            {
                // clang-format off
                KASSERT(indexX>=0 && indexX<m_pTerrain->GetNumCellX()*4 && indexY>=0 && indexY<m_pTerrain->GetNumCellY()*4);
                // clang-format on
                continue;
            }
            const std::array<uint8_t, 8> w = m_pTerrain->GetLayerWeights(indexX, indexY);
            for (int l = 0; l < NUM_LAYER; ++l)
                if (!m_layerUsed[l] && w[static_cast<size_t>(l)])
                {
                    // Marking the layer at its first sample keeps it from being counted twice.
                    // Layers 0 to 3 count for pass 0, layers 4 to 7 for pass 1.
                    m_layerUsed[l] = 1;
                    ++m_numLayerInPass[l / 4];
                }
        }
    CTerrain::GetSilhouetteShaderName(m_layerUsed, m_numLayerInPass, m_shaderName);
}

// Packs the used layers together instead of keeping their numbers: with layers 0, 2 and 5 in use,
// their textures take indices 0, 1 and 2, which are shader maps 3, 4 and 5. Needs the layer flags,
// so it belongs after AnalyzeLayers or SetLayerUse.
void CClientTerrainSectionDivision2::ApplyTextures()
{
    int32_t k = 0;
    for (int l = 0; l < NUM_LAYER; ++l)
        if (m_layerUsed[l])
            SetLayerTexture(k++, m_pTerrain->GetLayerTextureName(l));
    SetMixTextures(m_pTerrain->GetMixTexture(), m_pTerrain->GetMixTexture2());
    SetLightmapTexture(m_pTerrain->GetLightmapTexture());
}

void CClientTerrainSectionDivision2::SetLayerTexture(int32_t index, const char* name)
{
    if (index < 0 || index >= NUM_LAYER)
    {
        // clang-format off
        KASSERT(index>=0 && index<NUM_LAYER);
        // clang-format on
        return;
    }
    NiTexture* texture = nullptr;
    if (CTexturePalette::Exists())
        texture = CTexturePalette::Get()->FindOrLoadTexture(name ? name : "");
    // The first three maps are taken: 0 by the lightmap, 1 and 2 by the mix textures. Without a
    // texture palette the map is still set, with a null texture.
    SetTextureSlot(static_cast<uint32_t>(index + 3), texture);
}

void CClientTerrainSectionDivision2::SetMixTextures(NiTexture* mix, NiTexture* mix2)
{
    SetTextureSlot(1, mix);
    SetTextureSlot(2, mix2);
}

void CClientTerrainSectionDivision2::SetLightmapTexture(NiTexture* lightmap)
{
    SetTextureSlot(0, lightmap);
}

// Creates the texturing property at its first use and puts a new map in the slot on each call. A
// property attached here reaches the renderer's state only with UpdateProperties, which
// ApplyShader calls, so textures are set before the shader.
void CClientTerrainSectionDivision2::SetTextureSlot(uint32_t slot, NiTexture* texture)
{
    if (!m_spGridNew)
    {
        KASSERT(m_spGridNew);
        return;
    }
    auto* property = static_cast<NiTexturingProperty*>(m_spGridNew->GetProperty(NiProperty::TEXTURING));
    if (!property)
    {
        property = new NiTexturingProperty;
        m_spGridNew->AttachProperty(property);
    }
    property->SetShaderMap(slot, new NiTexturingProperty::ShaderMap(texture, slot, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                    NiTexturingProperty::FILTER_BILERP, 0));
}

// Chooses the name anew on each call, so a change of the wire mode shows only after this has run
// again. Outside wire mode it needs the name made by AnalyzeLayers.
void CClientTerrainSectionDivision2::ApplyShader()
{
    if (!m_spGridNew)
        return;
    const char* name = m_pTerrain->IsWire() ? m_pTerrain->GetWireShaderName() : m_shaderName.c_str();
    CTerrain::ApplyShaderByName(m_spGridNew, name);
    m_spGridNew->UpdateProperties();
}
