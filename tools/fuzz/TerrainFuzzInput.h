#pragma once
// Shared by the terrain fuzzer and its corpus replay: the first byte chooses what the rest is,
// a terrain file read as quadrant 0 to 3 or whole (0-4), or a far-terrain file (5 and up); the
// file is written into the maps folder the caller set and loaded. Nothing may crash, and a
// terrain that loads answers its queries inside its grid.
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/terrain/FarTerrain.h"
#include "engine/collision/NiPick.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace terrainfuzz
{

// Null when all went as it must, else what went wrong. mapsFolder ends with a separator; the
// terrain index tables must exist.
inline const char* Drive(const uint8_t* data, size_t size, const std::string& mapsFolder)
{
    if (size < 1 || size > (8u << 20))
        return nullptr;
    const int mode = data[0];
    const bool far = mode >= 5;
    const char* name = far ? "fuzz.ftrn" : "fuzz.trn";
    {
        std::ofstream out(mapsFolder + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    if (far)
    {
        CFarTerrain t;
        if (t.Load(name, NiPoint3(0, 0, 0)) && !t.GetGrid())
            return "a far terrain loaded without its grid";
        return nullptr;
    }
    CClientTerrainDivision2 terrain;
    const bool loaded = terrain.Load(name, NiPoint3(0, 0, 0), mode);
    if (loaded != terrain.IsInitialized())
        return "the load result and the terrain's state disagree";
    if (!loaded)
        return terrain.Contains(0.0f, 0.0f) ? "an unloaded terrain holds a point" : nullptr;
    const int32_t w = terrain.GetTableWidth();
    if (w < 8 || terrain.GetNumSectorX() * 8 != w || !terrain.GetRootNode())
        return "a loaded terrain without its grid";
    const float half = static_cast<float>(w) * terrain.GetCellSize() / 2.0f;
    for (float f : {-1.0f, -0.5f, 0.0f, 0.33f, 0.999f, 2.0f})
    {
        const float x = f * half, y = -f * half;
        terrain.GetHeight(x, y);
        NiPoint3 n;
        terrain.GetNormal(n, x, y);
        terrain.IsHole(x, y);
        uint32_t texel = 0;
        terrain.GetLightmapColor(NiPoint3(x, y, 0), texel);
        terrain.GetFloorStyle(x, y);
    }
    for (int32_t k = 0; k <= w; k += (w / 4 > 0 ? w / 4 : 1))
        terrain.GetVertexHeight(k, w - k);
    for (int32_t sy = 0; sy < terrain.GetNumSectorY(); ++sy)
        for (int32_t sx = 0; sx < terrain.GetNumSectorX(); ++sx)
            if (!terrain.GetSection(sx, sy)->GetGrid())
                return "a sector without its grid";
    NiPick picker;
    int32_t cx = 0, cy = 0;
    NiPoint3 hit;
    terrain.Pick(picker, NiPoint3(0.1f, 0.2f, 1e6f), NiPoint3(0, 0, -1), cx, cy, hit);
    return nullptr;
}

} // namespace terrainfuzz
