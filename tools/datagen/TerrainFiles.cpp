// Writer of terrain files, little-endian field by field.
#include "datagen/TerrainFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace datagen
{

namespace
{

// Shifting makes the order independent of the host: 0x01020304 goes out as 04 03 02 01.
void TrnPut32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Copies the bit pattern, not the value: 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
void TrnPutFloat(std::vector<uint8_t>& out, float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    TrnPut32(out, u);
}

// The minor number counts only when the majors are equal, so 2.0 passes a test for 1.9.
bool TrnAtLeast(const STrnContent& c, int32_t major, int32_t minor)
{
    return c.major > major || (c.major == major && c.minor >= minor);
}

// Stands in for entries a content leaves out, so that a block keeps its full size however short
// its vector is.
template <typename T>
T TrnAt(const std::vector<T>& v, size_t i, T missing)
{
    return i < v.size() ? v[i] : missing;
}

// The count alone sets the block's length: a short vector is padded with 0, and surplus texels are
// not written.
void TrnPutTexels(std::vector<uint8_t>& out, const std::vector<uint32_t>& texels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        TrnPut32(out, TrnAt<uint32_t>(texels, i, 0));
}

// The stored length includes the closing zero: "ab" goes out as 3, 'a', 'b', 0, and an empty name
// as 1 and a single zero byte.
void TrnPutName(std::vector<uint8_t>& out, const std::string& name)
{
    TrnPut32(out, static_cast<uint32_t>(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}

} // namespace

// Block sizes follow from the shift and not from the vectors: shift 4 gives W = 16, so 289
// samples, 4 sectors and 4096 texels a mix table. The blocks do not stand in order of their
// versions; the hole masks of 1.9 follow the lightmap of 2.2, so a new block has to go in at its
// place in the file, not at the end.
std::vector<uint8_t> TrnBytes(const STrnContent& c)
{
    const size_t w = static_cast<size_t>(TrnWidth(c));
    const size_t samples = (w + 1) * (w + 1), sectors = (w / 8) * (w / 8);
    std::vector<uint8_t> out = {'T', 'e', 'r', 'r', 'a', 'i', 'n'};
    TrnPut32(out, static_cast<uint32_t>(c.major));
    TrnPut32(out, static_cast<uint32_t>(c.minor));
    TrnPutFloat(out, c.cellSize);
    TrnPut32(out, static_cast<uint32_t>(c.shift));
    TrnPut32(out, static_cast<uint32_t>(samples));
    for (size_t i = 0; i < samples; ++i)
        TrnPutFloat(out, TrnAt(c.heights, i, 0.0f));
    TrnPut32(out, static_cast<uint32_t>(samples));
    for (size_t i = 0; i < samples; ++i)
        for (size_t k = 0; k < 3; ++k)
            TrnPutFloat(out, TrnAt(c.normals, 3 * i + k, k == 2 ? 1.0f : 0.0f));
    // No count precedes a mix table, unlike the heights and normals, so its length can be told
    // only from the shift.
    if (TrnAtLeast(c, 1, 7))
        TrnPutTexels(out, c.mix1, 16 * w * w);
    if (TrnAtLeast(c, 1, 8))
        TrnPutTexels(out, c.mix2, 16 * w * w);
    if (TrnAtLeast(c, 2, 2))
    {
        TrnPut32(out, static_cast<uint32_t>(c.lightmapTexelsPerCell));
        // The stored number goes out unchanged, but a negative one must not reach the size_t
        // product, where it would become a huge side; clamped to 0 it gives an empty table. With 2
        // texels a cell and W = 16 the side is 32.
        const size_t side = static_cast<size_t>(std::max(c.lightmapTexelsPerCell, 0)) * w;
        TrnPutTexels(out, c.lightmap, side * side);
    }
    if (TrnAtLeast(c, 1, 9))
        for (size_t s = 0; s < sectors; ++s)
        {
            // A sector's record varies in length: 4 bytes for the flag alone, or 12 when the mask
            // follows.
            const bool present = s < c.holeMasks.size() && c.holeMasks[s].has_value();
            TrnPut32(out, present ? 1u : 0u);
            if (present)
                out.insert(out.end(), c.holeMasks[s]->begin(), c.holeMasks[s]->end());
        }
    if (TrnAtLeast(c, 1, 2))
        for (float f : c.bound)
            TrnPutFloat(out, f);
    if (TrnAtLeast(c, 1, 3))
        for (size_t s = 0; s < sectors; ++s)
            for (size_t k = 0; k < 4; ++k)
                TrnPutFloat(out, s < c.sectorBounds.size() ? c.sectorBounds[s][k] : 0.0f);
    if (TrnAtLeast(c, 2, 0))
        for (size_t s = 0; s < sectors; ++s)
        {
            // Each record is 12 bytes: eight flags, then two 16-bit counts, low byte first.
            const STrnContent::SLayerUse use = s < c.layerUse.size() ? c.layerUse[s] : STrnContent::SLayerUse{};
            out.insert(out.end(), use.used.begin(), use.used.end());
            for (int16_t n : use.count)
            {
                out.push_back(static_cast<uint8_t>(n));
                out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(n) >> 8));
            }
        }
    if (TrnAtLeast(c, 1, 8))
    {
        // Flag 1 means one set of eight names for the whole terrain. With flag 0 the same set is
        // repeated for each sector, 32 names at W = 16.
        TrnPut32(out, c.perSectorNames ? 0u : 1u);
        const size_t sets = c.perSectorNames ? sectors : 1;
        for (size_t s = 0; s < sets; ++s)
            for (const std::string& name : c.layerNames)
                TrnPutName(out, name);
    }
    return out;
}

// Works in a fixed order: all heights first, since a normal needs its neighbours' heights, then
// the spheres. Earlier heights, normals and bounds are replaced; context is only passed through to
// h.
void TrnDeriveFromHeights(STrnContent& c, float (*h)(int x, int y, void* context), void* context)
{
    const int w = TrnWidth(c), n = w + 1, sectors = w / 8;
    c.heights.assign(static_cast<size_t>(n * n), 0.0f);
    c.normals.assign(static_cast<size_t>(3 * n * n), 0.0f);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            c.heights[static_cast<size_t>(x + y * n)] = h(x, y, context);
    // Clamping lets border samples ask for neighbours beyond the grid: x = -1 reads column 0.
    auto at = [&](int x, int y) {
        return c.heights[static_cast<size_t>(std::clamp(x, 0, w) + std::clamp(y, 0, w) * n)];
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            // Slopes from the neighbours on both sides; the normal is (-dx, -dy, 1) brought to
            // length 1. With cells of 20 and heights rising 20 a cell along x, dx = 40 / 40 = 1
            // and the normal is about (-0.71, 0, 0.71).
            const float dx = (at(x + 1, y) - at(x - 1, y)) / (2.0f * c.cellSize);
            const float dy = (at(x, y + 1) - at(x, y - 1)) / (2.0f * c.cellSize);
            const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            float* out = &c.normals[static_cast<size_t>(3 * (x + y * n))];
            out[0] = -dx / len;
            out[1] = -dy / len;
            out[2] = 1.0f / len;
        }
    // Spheres around the samples in the terrain's own frame: centre of the box, farthest sample.
    auto sphere = [&](int x0, int y0, int x1, int y1) {
        float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
        // Positions are measured from the middle of the terrain: with W = 16 and cells of 20, x =
        // 0 lies at -160 and x = 16 at 160.
        auto each = [&](auto&& f) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    f(x * c.cellSize - w * c.cellSize / 2, y * c.cellSize - w * c.cellSize / 2, at(x, y));
        };
        each([&](float px, float py, float pz) {
            const float p[3] = {px, py, pz};
            for (int k = 0; k < 3; ++k)
            {
                lo[k] = std::min(lo[k], p[k]);
                hi[k] = std::max(hi[k], p[k]);
            }
        });
        // The radius needs the finished centre, hence a second pass over the same samples.
        std::array<float, 4> s = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2, 0.0f};
        each([&](float px, float py, float pz) {
            const float d =
                std::sqrt((px - s[0]) * (px - s[0]) + (py - s[1]) * (py - s[1]) + (pz - s[2]) * (pz - s[2]));
            s[3] = std::max(s[3], d);
        });
        return s;
    };
    c.bound = sphere(0, 0, w, w);
    c.sectorBounds.clear();
    for (int sy = 0; sy < sectors; ++sy)
        for (int sx = 0; sx < sectors; ++sx)
            c.sectorBounds.push_back(sphere(8 * sx, 8 * sy, 8 * sx + 8, 8 * sy + 8));
}

// Needs the mix tables filled beforehand; a missing texel uses no layer. A sector is 8 cells of 4
// texels a side, so 32 x 32 texels.
void TrnDeriveLayerUse(STrnContent& c)
{
    const int w = TrnWidth(c), sectors = w / 8, side = 4 * w;
    c.layerUse.assign(static_cast<size_t>(sectors * sectors), {});
    for (int sy = 0; sy < sectors; ++sy)
        for (int sx = 0; sx < sectors; ++sx)
        {
            STrnContent::SLayerUse& use = c.layerUse[static_cast<size_t>(sx + sy * sectors)];
            for (int py = 0; py < 32; ++py)
                for (int px = 0; px < 32; ++px)
                {
                    const size_t i = static_cast<size_t>(32 * sx + px + (32 * sy + py) * side);
                    const uint32_t t[2] = {TrnAt<uint32_t>(c.mix1, i, 0), TrnAt<uint32_t>(c.mix2, i, 0)};
                    // Layers 0 to 3 are the bytes of the first table and 4 to 7 those of the
                    // second: layer 6 is bits 16 to 23 of t[1]. Testing the flag first makes count
                    // the number of different layers, at most 4 a table, and not the number of
                    // texels.
                    for (int l = 0; l < 8; ++l)
                        if (!use.used[static_cast<size_t>(l)] && ((t[l / 4] >> (8 * (l % 4))) & 0xFF))
                        {
                            use.used[static_cast<size_t>(l)] = 1;
                            ++use.count[l / 4];
                        }
                }
        }
}

// Bit 0 of q picks the half in y and q >= 2 the half in x: 1 is low x with high y, 2 is high x
// with low y. The version, cell size and layer names come over with the copy.
STrnContent TrnQuadrant(const STrnContent& c, int q)
{
    STrnContent out = c;
    out.shift = c.shift - 1;
    const int w = TrnWidth(c), h = w / 2, t = c.lightmapTexelsPerCell;
    const int qx = q >= 2 ? 1 : 0, qy = q & 1;
    // Copies a window of side x side entries, per values each, from a table fileSide entries wide.
    // Entries the source lacks are filled in, so the result has full size even from an empty
    // table.
    auto cut = [](const auto& src, int fileSide, int side, int ox, int oy, int per, auto missing) {
        std::remove_cvref_t<decltype(src)> dst;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                for (int k = 0; k < per; ++k)
                    dst.push_back(TrnAt(src, static_cast<size_t>(per * (ox + x + (oy + y) * fileSide) + k), missing));
        return dst;
    };
    // Samples sit on cell corners, so the halves share the middle line: at W = 16 they take
    // columns 0 to 8 and 8 to 16. Texels belong to cells, so the windows of the mix tables and
    // lightmap do not overlap.
    out.heights = cut(c.heights, w + 1, h + 1, qx * h, qy * h, 1, 0.0f);
    out.normals = cut(c.normals, w + 1, h + 1, qx * h, qy * h, 3, 0.0f);
    out.mix1 = cut(c.mix1, 4 * w, 4 * h, 4 * qx * h, 4 * qy * h, 1, 0u);
    out.mix2 = cut(c.mix2, 4 * w, 4 * h, 4 * qx * h, 4 * qy * h, 1, 0u);
    out.lightmap = cut(c.lightmap, t * w, t * h, t * qx * h, t * qy * h, 1, 0u);
    const int fs = w / 8, s = h / 8;
    out.holeMasks.clear();
    out.sectorBounds.clear();
    out.layerUse.clear();
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
        {
            // Sector index in the whole map: at W = 16 there are 2 sectors a side and quadrant 3
            // takes sector 1 + 1 * 2 = 3.
            const size_t i = static_cast<size_t>(qx * s + x + (qy * s + y) * fs);
            out.holeMasks.push_back(i < c.holeMasks.size() ? c.holeMasks[i] : std::nullopt);
            out.sectorBounds.push_back(i < c.sectorBounds.size() ? c.sectorBounds[i] : std::array<float, 4>{});
            out.layerUse.push_back(i < c.layerUse.size() ? c.layerUse[i] : STrnContent::SLayerUse{});
        }
    return out;
}

std::vector<uint8_t> FtrnBytes(const SFtrnContent& c)
{
    // Sectors a side: shift 4 gives 2 and so 9 heights. A shift outside 3 to 30 gives 0 and a
    // single height. A count set by the caller also sets how many heights are written, padded with
    // 0.
    const int64_t n = c.shift >= 3 && c.shift < 31 ? (int64_t{1} << c.shift) >> 3 : 0;
    const int64_t count = c.count >= 0 ? c.count : (n + 1) * (n + 1);
    std::vector<uint8_t> out = {'f', 't', 'r', 'n'};
    TrnPut32(out, static_cast<uint32_t>(c.major));
    TrnPut32(out, static_cast<uint32_t>(c.minor));
    TrnPutFloat(out, c.spacing);
    TrnPut32(out, static_cast<uint32_t>(c.shift));
    TrnPut32(out, static_cast<uint32_t>(count));
    for (int64_t i = 0; i < count; ++i)
        TrnPutFloat(out, TrnAt(c.heights, static_cast<size_t>(i), 0.0f));
    return out;
}

// Takes the corners of the sectors: at W = 16 a row has 17 samples, so the middle corner is sample
// 8 + 8 * 17 = 144. The count stays -1, and the one FtrnBytes then works out equals the number of
// heights pushed here. The version is the default of SFtrnContent, not that of c.
SFtrnContent FtrnFromTerrain(const STrnContent& c)
{
    SFtrnContent f;
    f.spacing = c.cellSize;
    f.shift = c.shift;
    const int w = TrnWidth(c), n = w / 8;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            f.heights.push_back(TrnAt(c.heights, static_cast<size_t>(8 * j + 8 * i * (w + 1)), 0.0f));
    return f;
}

} // namespace datagen
