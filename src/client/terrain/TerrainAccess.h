#pragma once
// The ground questions the world's collision asks of the loaded terrain, without knowing which
// map answers them. Every query answers false (outputs untouched) where no loaded terrain
// holds (x, y).
#include "engine/main/NiBound.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>

class CTerrainAccess
{
public:
    virtual ~CTerrainAccess() = default;

    // The interpolated height at (x, y).
    virtual bool GetHeight(float x, float y, float& height) const = 0;
    // The stored height of the vertex at or below-left of (x, y); -3000000 beside a hole.
    virtual bool GetVertexHeight(float x, float y, float& height) const = 0;
    virtual bool GetSurfaceNormal(float x, float y, NiPoint3& normal) const = 0;
    // The nearest point where the ray from the origin meets the terrain.
    virtual bool RayTest(const NiPoint3& origin, const NiPoint3& direction, NiPoint3& hit) const = 0;
    // True where a terrain holds (x, y) and its cell there is a hole.
    virtual bool IsHole(float x, float y) const = 0;
    // The height with the floor style (tile value) of the cell.
    virtual bool GetHeightAndFloorStyle(float x, float y, float& height, int32_t& floorStyle) const = 0;
    // The area value of the cells under a sphere.
    virtual bool GetAreaValue(const NiBound& sphere, int32_t& value) const = 0;
    // A count that moves whenever any answer above may have changed (a terrain added, taken away,
    // loaded or cleared); false when the terrain does not count its changes, and then no answer
    // may be kept from one query to the next. Any thread.
    virtual bool GetRevision(uint32_t& revision) const
    {
        (void)revision;
        return false;
    }
};
