/*
 * Keeps the registered terrains in one array sorted by address and answers ground questions by
 * handing them to the terrain that holds the point. Point queries go through Find, which rejects
 * non-finite coordinates and returns null when no terrain matches; the callers turn that null into
 * false, 0 or an upright normal. Ray queries skip Find and ask every terrain, because a ray may
 * cross several. Add and Remove move a shared revision counter when the array really changes, so
 * cached ground answers can be recognised as stale.
 */
#include "client/terrain/TerrainList.h"

#include "client/terrain/ClientTerrainDivision2.h"
#include "client/util/Assert.h"
#include "engine/collision/NiPick.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

// The count wraps to 0 after the largest 32-bit value, so compare revisions for equality, not for
// order.
std::atomic<uint32_t> CTerrainList::ms_groundRevision{0};

void CTerrainList::Add(CClientTerrainDivision2* pTerrain)
{
    if (!pTerrain)
    {
        KASSERT(pTerrain);
        return;
    }
    // std::less gives unrelated pointers a total order, which a plain < does not promise. The same
    // search finds the insertion place and detects a duplicate; adding a terrain twice leaves both
    // the array and the revision alone.
    const auto at =
        std::lower_bound(m_terrains.begin(), m_terrains.end(), pTerrain, std::less<CClientTerrainDivision2*>());
    if (at == m_terrains.end() || *at != pTerrain)
    {
        m_terrains.insert(at, pTerrain);
        NoteGroundChanged();
    }
}

void CTerrainList::Remove(CClientTerrainDivision2* pTerrain)
{
    // The search compares addresses without reading through the pointer, so a null or unknown
    // terrain is simply not found.
    const auto at =
        std::lower_bound(m_terrains.begin(), m_terrains.end(), pTerrain, std::less<CClientTerrainDivision2*>());
    if (at != m_terrains.end() && *at == pTerrain)
    {
        m_terrains.erase(at);
        NoteGroundChanged();
    }
}

const CClientTerrainDivision2* CTerrainList::Find(float x, float y) const
{
    // HoldsFinitePoint relies on this test having been made. NaN or infinity therefore belongs to
    // no terrain.
    if (!std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    for (const CClientTerrainDivision2* terrain : m_terrains)
        if (terrain->HoldsFinitePoint(x, y))
            return terrain;
    return nullptr;
}

bool CTerrainList::GetVertexHeight(float x, float y, float& height) const
{
    const CClientTerrainDivision2* t = Find(x, y);
    if (!t)
        return false;
    // Offsets are measured from the terrain's low corner, which is its position plus the low edge
    // of its local extents.
    const float ox = x - (t->GetPosition().x + t->GetLocalExtents().x0);
    const float oy = y - (t->GetPosition().y + t->GetLocalExtents().y0);
    const float cell = t->GetCellSize();
    int32_t gx, gy;
    // Whole cell sizes divide in whole units; any other size by the floor of the quotient.
    if (cell >= 1.0f && cell == std::floor(cell) && cell < 2147483648.0f)
    {
        // With a cell of 50, an offset of 149.9 becomes 149 and then 149 / 50 = 2, so the vertex
        // at 100 answers.
        const int64_t c = static_cast<int64_t>(cell);
        gx = static_cast<int32_t>(static_cast<int64_t>(ox) / c);
        gy = static_cast<int32_t>(static_cast<int64_t>(oy) / c);
    }
    else
    {
        gx = static_cast<int32_t>(std::floor(ox / cell));
        gy = static_cast<int32_t>(std::floor(oy / cell));
    }
    const int32_t w = t->GetTableWidth();
    // Index w itself is allowed, so the vertex on the far edge can still be reached.
    gx = gx < 0 ? 0 : (gx > w ? w : gx);
    gy = gy < 0 ? 0 : (gy > w ? w : gy);
    // Up to four cells meet at a vertex, and one hole among them is enough. Vertex (3, 5) looks at
    // cells (3, 5), (2, 5), (3, 4) and (2, 4); the tests against 0 keep the index from becoming -1
    // on the low edges.
    const bool hole = t->IsHoleCell(gx, gy) || (gx > 0 && t->IsHoleCell(gx - 1, gy)) ||
                      (gy > 0 && t->IsHoleCell(gx, gy - 1)) || (gx > 0 && gy > 0 && t->IsHoleCell(gx - 1, gy - 1));
    height = hole ? CClientTerrainDivision2::NO_GROUND : t->GetVertexHeight(gx, gy);
    return true;
}

bool CTerrainList::GetHeight(float x, float y, float& height) const
{
    const CClientTerrainDivision2* t = Find(x, y);
    if (!t)
        return false;
    height = t->GetHeight(x, y);
    return true;
}

bool CTerrainList::GetHeightAndFloorStyle(float x, float y, float& height, int32_t& floorStyle) const
{
    const CClientTerrainDivision2* t = Find(x, y);
    if (!t)
        return false;
    height = t->GetHeight(x, y);
    floorStyle = t->GetFloorStyle(x, y);
    return true;
}

int32_t CTerrainList::GetFloorStyle(float x, float y) const
{
    const CClientTerrainDivision2* t = Find(x, y);
    return t ? t->GetFloorStyle(x, y) : 0;
}

bool CTerrainList::IsHole(float x, float y) const
{
    const CClientTerrainDivision2* t = Find(x, y);
    return t && t->IsHole(x, y);
}

NiPoint3& CTerrainList::GetNormal(NiPoint3& out, float x, float y) const
{
    const CClientTerrainDivision2* t = Find(x, y);
    // Outside every terrain the ground counts as flat, so callers get a usable normal but cannot
    // tell the two cases apart.
    if (!t)
        out = NiPoint3(0.0f, 0.0f, 1.0f);
    else
        t->GetNormal(out, x, y);
    return out;
}

bool CTerrainList::FindLightmapTexel(const NiPoint3& pos, uint32_t& texel) const
{
    const CClientTerrainDivision2* t = Find(pos.x, pos.y);
    return t && t->GetLightmapColor(pos, texel);
}

bool CTerrainList::Pick(NiPick& picker, const NiPoint3& origin, const NiPoint3& dir, int32_t& cellX, int32_t& cellY,
                        NiPoint3& point) const
{
    // Starting at infinity lets the first hit at a finite distance win. The strict comparison
    // below keeps the earlier terrain, by address, when two hits are equally far.
    float best = std::numeric_limits<float>::infinity();
    bool hit = false;
    for (CClientTerrainDivision2* terrain : m_terrains)
    {
        int32_t cx = 0, cy = 0;
        NiPoint3 p;
        if (!terrain->Pick(picker, origin, dir, cx, cy, p))
            continue;
        hit = true;
        const float d = (p - origin).Length();
        if (d < best)
        {
            best = d;
            cellX = cx;
            cellY = cy;
            point = p;
        }
    }
    return hit;
}

bool CTerrainList::GetSurfaceNormal(float x, float y, NiPoint3& normal) const
{
    // This test comes first because GetNormal would answer with its upright fallback where there
    // is no terrain.
    if (!Find(x, y))
        return false;
    GetNormal(normal, x, y);
    return true;
}

bool CTerrainList::RayTest(const NiPoint3& origin, const NiPoint3& direction, NiPoint3& hit) const
{
    NiPick picker;
    int32_t cellX = 0;
    int32_t cellY = 0;
    return Pick(picker, origin, direction, cellX, cellY, hit);
}

bool CTerrainList::GetAreaValue(const NiBound& sphere, int32_t& value) const
{
    uint32_t texel = 0;
    if (!FindLightmapTexel(sphere.GetCenter(), texel))
        return false;
    // The bits are kept, not the number: a texel above 0x7FFFFFFF comes out negative, and casting
    // it back to uint32_t restores it.
    value = static_cast<int32_t>(texel);
    return true;
}
