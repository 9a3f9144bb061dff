#pragma once
// The terrains that are part of the streamed world, and the ground questions asked without
// knowing which map answers them. The list does not own its terrains; the first terrain (by
// address) whose half-open box holds a point answers for it. Every walker asks several times a
// frame (its ground, its lighting, its shadow's corners), so the terrains are kept in one array in
// that order, the point's finiteness tested once for all of them.
#include "client/terrain/TerrainAccess.h"
#include "engine/main/NiPoint3.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CClientTerrainDivision2;
class NiPick;

class CTerrainList : public CTerrainAccess
{
public:
    void Add(CClientTerrainDivision2* pTerrain);
    void Remove(CClientTerrainDivision2* pTerrain);
    void Clear()
    {
        m_terrains.clear();
        NoteGroundChanged();
    }
    bool IsEmpty() const { return m_terrains.empty(); }
    size_t GetSize() const { return m_terrains.size(); }
    size_t GetCount() const { return m_terrains.size(); }

    // The stored height of the vertex at or below-left of (x, y); -3000000 when a cell around it
    // is a hole. False, height untouched, when no terrain holds the point.
    bool GetVertexHeight(float x, float y, float& height) const override;
    bool GetHeight(float x, float y, float& height) const override;
    bool GetHeightAndFloorStyle(float x, float y, float& height, int32_t& floorStyle) const override;
    int32_t GetFloorStyle(float x, float y) const;
    bool IsHole(float x, float y) const override;
    NiPoint3& GetNormal(NiPoint3& out, float x, float y) const;
    bool GetSurfaceNormal(float x, float y, NiPoint3& normal) const override;
    bool RayTest(const NiPoint3& origin, const NiPoint3& direction, NiPoint3& hit) const override;
    // The lightmap texel found near the sphere's centre (FindLightmapTexel); false where no
    // terrain holds the centre or none of the texels around it has alpha 0.
    bool GetAreaValue(const NiBound& sphere, int32_t& value) const override;
    // Every list and every terrain share one count: it moves at each Add, Remove and Clear of any
    // list and at each load or clear of any terrain (which may run on a loading thread).
    bool GetRevision(uint32_t& revision) const override
    {
        revision = ms_groundRevision.load(std::memory_order_acquire);
        return true;
    }
    static void NoteGroundChanged() { ms_groundRevision.fetch_add(1, std::memory_order_acq_rel); }
    bool FindLightmapTexel(const NiPoint3& pos, uint32_t& texel) const;
    // The nearest hit over every terrain; outputs untouched when nothing is hit.
    bool Pick(NiPick& picker, const NiPoint3& origin, const NiPoint3& dir, int32_t& cellX, int32_t& cellY,
              NiPoint3& point) const;

private:
    const CClientTerrainDivision2* Find(float x, float y) const;

    // By address (std::less), each once.
    std::vector<CClientTerrainDivision2*> m_terrains;
    static std::atomic<uint32_t> ms_groundRevision;
};
