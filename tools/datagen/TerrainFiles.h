#pragma once
// Writer of terrain files (".trn"), for the sample world and the tests: every block in the
// order the client reads it, each present from the version that has it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datagen
{

struct STrnContent
{
    int32_t major = 2, minor = 2;
    float cellSize = 20.0f;
    int32_t shift = 4; // W = 2^shift cells a side
    // (W + 1)^2 samples each, row by row; missing entries are written as 0.
    std::vector<float> heights;
    std::vector<float> normals; // three a sample; missing ones are (0, 0, 1)
    // (4W)^2 texels each (red in the lowest byte); missing texels are 0.
    std::vector<uint32_t> mix1, mix2;
    int32_t lightmapTexelsPerCell = 2;
    std::vector<uint32_t> lightmap; // (T W)^2 texels
    // One entry per sector, (W / 8)^2; an empty entry is written as "not present".
    std::vector<std::optional<std::array<uint8_t, 8>>> holeMasks;
    std::array<float, 4> bound = {0, 0, 0, 0};
    std::vector<std::array<float, 4>> sectorBounds; // (W / 8)^2; missing ones are zero
    struct SLayerUse
    {
        std::array<uint8_t, 8> used = {};
        int16_t count[2] = {0, 0};
    };
    std::vector<SLayerUse> layerUse; // (W / 8)^2; missing ones are zero
    std::array<std::string, 8> layerNames;
    // Writes the older per-sector form of the names (flag 0): one set per sector.
    bool perSectorNames = false;
};

// The file's table width W.
inline int32_t TrnWidth(const STrnContent& c)
{
    return 1 << c.shift;
}

// Fills heights and normals from h(x, y), the sector bounds and the terrain bound from them, and
// the layer-use records from the mix tables.
void TrnDeriveFromHeights(STrnContent& c, float (*h)(int x, int y, void* context), void* context);
void TrnDeriveLayerUse(STrnContent& c);

std::vector<uint8_t> TrnBytes(const STrnContent& c);

// The quadrant q (0 to 3) of a whole-map content as a terrain of its own (shift - 1).
STrnContent TrnQuadrant(const STrnContent& c, int q);

// A far-terrain file (".ftrn"): the heights at every sector corner of a map of the shift,
// (2^(shift - 3) + 1)^2 of them, row by row.
struct SFtrnContent
{
    int32_t major = 2, minor = 2;
    float spacing = 20.0f;
    int32_t shift = 4;
    std::vector<float> heights; // missing ones are 0
    // The stored count; -1 writes the count the shift asks for.
    int64_t count = -1;
};
std::vector<uint8_t> FtrnBytes(const SFtrnContent& c);
// The far terrain of a terrain content: its heights at every eighth sample.
SFtrnContent FtrnFromTerrain(const STrnContent& c);

} // namespace datagen
