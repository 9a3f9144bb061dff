#pragma once
// The terrains that are part of the streamed world, and the ground questions asked without
// knowing which map answers them. The list does not own its terrains; the first terrain (by
// address) whose half-open box holds a point answers for it.
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <map>

class CClientTerrainDivision2;
class NiPick;

class CTerrainList
{
public:
    void Add(CClientTerrainDivision2* pTerrain);
    void Remove(CClientTerrainDivision2* pTerrain);
    void Clear() { m_terrains.clear(); }
    bool IsEmpty() const { return m_terrains.empty(); }
    size_t GetCount() const { return m_terrains.size(); }

    // The stored height of the vertex at or below-left of (x, y); -3000000 when a cell around it
    // is a hole. False, height untouched, when no terrain holds the point.
    bool GetVertexHeight(float x, float y, float& height) const;
    bool GetHeight(float x, float y, float& height) const;
    bool GetHeightAndFloorStyle(float x, float y, float& height, int32_t& floorStyle) const;
    int32_t GetFloorStyle(float x, float y) const;
    bool IsHole(float x, float y) const;
    NiPoint3& GetNormal(NiPoint3& out, float x, float y) const;
    bool FindLightmapTexel(const NiPoint3& pos, uint32_t& texel) const;
    // The nearest hit over every terrain; outputs untouched when nothing is hit.
    bool Pick(NiPick& picker, const NiPoint3& origin, const NiPoint3& dir, int32_t& cellX, int32_t& cellY,
              NiPoint3& point) const;

private:
    const CClientTerrainDivision2* Find(float x, float y) const;

    std::map<CClientTerrainDivision2*, CClientTerrainDivision2*> m_terrains;
};
