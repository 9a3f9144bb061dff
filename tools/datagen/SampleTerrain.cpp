#include "datagen/SampleTerrain.h"

#include "datagen/SectionMapFiles.h"
#include "datagen/TerrainFiles.h"

#include "datagen/SampleTextures.h"
#include "datagen/SampleWorld.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPoint3.h"

#include <algorithm>
#include <cmath>

namespace datagen
{

namespace
{

constexpr int kSampleShift = 6;          // 64 cells a map
constexpr float kSampleCellSize = 80.0f; // 5120 units a map
constexpr float kSampleHeightScale = 3.0f;

struct SSampleHeights
{
    int width = 0, height = 0;
    std::vector<float> values;
    int originX = 0, originY = 0; // the map's first sample in the picture
};

float SampleHeightAt(int x, int y, void* context)
{
    const auto* h = static_cast<const SSampleHeights*>(context);
    const int px = std::clamp(h->originX + x, 0, h->width - 1);
    // Picture rows run from the top; world y runs up.
    const int py = std::clamp(h->height - 1 - (h->originY + y), 0, h->height - 1);
    return h->values[static_cast<size_t>(px + py * h->width)];
}

uint32_t SamplePack(const float w[4])
{
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k)
        v |= static_cast<uint32_t>(std::clamp(w[k], 0.0f, 255.0f)) << (8 * k);
    return v;
}

// Eight layers by height (0-3 low to high) and slope (4-7 steeper), weights summing to 255.
void SampleMix(STrnContent& c)
{
    const int w = TrnWidth(c), side = 4 * w;
    c.mix1.assign(static_cast<size_t>(side * side), 0);
    c.mix2.assign(static_cast<size_t>(side * side), 0);
    float lo = 1e30f, hi = -1e30f;
    for (float h : c.heights)
        lo = std::min(lo, h), hi = std::max(hi, h);
    const float range = std::max(hi - lo, 1.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const int vx = x / 4, vy = y / 4;
            const size_t v = static_cast<size_t>(vx + vy * (w + 1));
            const float h = (c.heights[v] - lo) / range;
            const float slope = 1.0f - c.normals[3 * v + 2];
            float weights[8] = {};
            const float band = std::clamp(h * 3.0f, 0.0f, 2.999f);
            const int layer = static_cast<int>(band);
            const float f = band - static_cast<float>(layer);
            const float steep = std::clamp(slope * 8.0f, 0.0f, 1.0f);
            weights[layer] += 255.0f * (1.0f - f) * (1.0f - steep);
            weights[layer + 1] += 255.0f * f * (1.0f - steep);
            weights[4 + layer] += 255.0f * steep;
            c.mix1[static_cast<size_t>(x + y * side)] = SamplePack(weights);
            c.mix2[static_cast<size_t>(x + y * side)] = SamplePack(weights + 4);
        }
}

// The ground's lightmap: four texels a cell, the light of a sun from the south-west on the
// terrain's normals. Where a background model stands between the ground and the sun the texel is
// darker and its alpha 0: the mark of the shade, in which characters are lit by the ambient
// light alone; texels in the sun have the alpha 255.
constexpr int kSampleLightmapTexels = 4;
const NiPoint3 kSampleSun(-0.5f, -0.5f, 0.70710678f); // towards the sun

struct SSampleCaster
{
    SSampleShadeBox box;
    NiPoint3 pos;
    NiMatrix3 back; // the model's frame from the map's
    float scale = 1.0f;
    float reach = 0.0f; // no shade falls farther than this from pos (horizontally)
};

SSampleCaster SampleCasterOf(const SSamplePlacedShade& shade)
{
    SSampleCaster c;
    c.box = shade.box;
    c.pos = NiPoint3(shade.pos[0], shade.pos[1], shade.pos[2]);
    NiMatrix3 turn;
    turn.MakeRotation(shade.angle, 0.0f, 0.0f, 1.0f);
    c.back = turn.Transpose();
    c.scale = shade.scale;
    const float corner = std::hypot(std::fabs(shade.box.cx) + shade.box.hx, std::fabs(shade.box.cy) + shade.box.hy);
    const float along = std::hypot(kSampleSun.x, kSampleSun.y) / kSampleSun.z;
    c.reach = shade.scale * (corner + std::max(shade.box.z1, 0.0f) * along) + 1.0f;
    return c;
}

// Whether the ray from the ground point towards the sun passes through the caster's box.
bool SampleInShade(const SSampleCaster& c, const NiPoint3& ground)
{
    if (std::hypot(ground.x - c.pos.x, ground.y - c.pos.y) > c.reach)
        return false;
    const NiPoint3 o = c.back * (ground - c.pos) / c.scale;
    const NiPoint3 d = c.back * kSampleSun;
    const float lo[3] = {c.box.cx - c.box.hx, c.box.cy - c.box.hy, c.box.z0};
    const float hi[3] = {c.box.cx + c.box.hx, c.box.cy + c.box.hy, c.box.z1};
    const float from[3] = {o.x, o.y, o.z}, way[3] = {d.x, d.y, d.z};
    float enter = 0.0f, leave = 1e30f;
    for (int k = 0; k < 3; ++k)
    {
        if (std::fabs(way[k]) < 1e-6f)
        {
            if (from[k] < lo[k] || from[k] > hi[k])
                return false;
            continue;
        }
        float t0 = (lo[k] - from[k]) / way[k], t1 = (hi[k] - from[k]) / way[k];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// The value at (u, v) in cells of a table of (w + 1)^2 samples of `stride` floats, bilinearly.
float SampleBetween(const std::vector<float>& table, int w, int stride, int offset, float u, float v)
{
    const int x = std::clamp(static_cast<int>(u), 0, w - 1), y = std::clamp(static_cast<int>(v), 0, w - 1);
    const float fx = std::clamp(u - static_cast<float>(x), 0.0f, 1.0f),
                fy = std::clamp(v - static_cast<float>(y), 0.0f, 1.0f);
    const auto at = [&](int i, int j) { return table[static_cast<size_t>(stride * (i + j * (w + 1)) + offset)]; };
    return (at(x, y) * (1.0f - fx) + at(x + 1, y) * fx) * (1.0f - fy) +
           (at(x, y + 1) * (1.0f - fx) + at(x + 1, y + 1) * fx) * fy;
}

void SampleLightmap(STrnContent& c, const std::vector<SSamplePlacedShade>& shades)
{
    const int w = TrnWidth(c), t = kSampleLightmapTexels, side = t * w;
    c.lightmapTexelsPerCell = t;
    c.lightmap.clear();
    c.lightmap.reserve(static_cast<size_t>(side) * static_cast<size_t>(side));
    std::vector<SSampleCaster> casters;
    for (const SSamplePlacedShade& shade : shades)
        casters.push_back(SampleCasterOf(shade));
    const float half = 0.5f * static_cast<float>(w) * c.cellSize;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            // The texel's centre, in cells and on the map.
            const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(t);
            const float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(t);
            NiPoint3 n(SampleBetween(c.normals, w, 3, 0, u, v), SampleBetween(c.normals, w, 3, 1, u, v),
                       SampleBetween(c.normals, w, 3, 2, u, v));
            n.Unitize();
            const NiPoint3 ground(u * c.cellSize - half, v * c.cellSize - half,
                                  SampleBetween(c.heights, w, 1, 0, u, v));
            const bool shaded = std::any_of(casters.begin(), casters.end(),
                                            [&](const SSampleCaster& caster) { return SampleInShade(caster, ground); });
            float d = std::max(0.2f, n.Dot(kSampleSun));
            if (shaded)
                d = std::max(0.2f, 0.45f * d);
            const uint32_t g = static_cast<uint32_t>(std::clamp(d * 255.0f, 0.0f, 255.0f));
            const uint32_t alpha = shaded ? 0u : 255u;
            c.lightmap.push_back(g | g << 8 | (g * 9 / 10) << 16 | alpha << 24);
        }
}

bool SampleWrite(const std::string& path, const std::vector<uint8_t>& bytes, int& written)
{
    if (!WriteSectionMapFile(path, bytes))
        return false;
    ++written;
    return true;
}

} // namespace

std::string SampleTerrainName(int x, int y)
{
    return "sample_" + std::to_string(x) + std::to_string(y) + ".trn";
}

int WriteSampleTerrains(const std::string& heightPicture, const std::string& mapsFolder, std::string& error)
{
    RgbaImage picture;
    const int mapSide = 1 << kSampleShift;
    if (!ReadPngImage(heightPicture, picture, error))
        return -1;
    if (picture.width < 3u * mapSide + 1 || picture.height < 3u * mapSide + 1)
    {
        error = "\"" + heightPicture + "\" is smaller than 193 x 193";
        return -1;
    }
    SSampleHeights heights;
    heights.width = static_cast<int>(picture.width);
    heights.height = static_cast<int>(picture.height);
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        heights.values.push_back(static_cast<float>(picture.rgba[i]) * kSampleHeightScale);

    // Layer textures by the names the texture generator writes below "textures\sample".
    static const char* const layers[8] = {
        "sample\\checker_dxt1.dds", "sample\\bricks_dxt1.dds", "sample\\glow_dxt5.dds", "sample\\checker.tga",
        "sample\\bricks.tga",       "sample\\glow.tga",        "sample\\checker.bmp",   "sample\\bricks.bmp"};
    int written = 0;
    for (int my = 0; my < 3; ++my)
        for (int mx = 0; mx < 3; ++mx)
        {
            STrnContent c;
            c.shift = kSampleShift;
            c.cellSize = kSampleCellSize;
            heights.originX = mx * mapSide;
            heights.originY = my * mapSide;
            TrnDeriveFromHeights(c, SampleHeightAt, &heights);
            SampleMix(c);
            SampleLightmap(c, SampleMapShades(mx, my, heightPicture));
            TrnDeriveLayerUse(c);
            for (int k = 0; k < 8; ++k)
                c.layerNames[static_cast<size_t>(k)] = layers[k];
            // The centre map has a pit of cut cells in its middle sector.
            c.holeMasks.assign(64, std::nullopt);
            if (mx == 1 && my == 1)
                c.holeMasks[27] = std::array<uint8_t, 8>{0xFF, 0xFF, 0xE7, 0xC3, 0xC3, 0xE7, 0xFF, 0xFF};
            const std::string name = SampleTerrainName(mx, my);
            const std::string path = mapsFolder + "/" + name;
            if (!SampleWrite(path, TrnBytes(c), written))
            {
                error = "cannot write \"" + path + "\"";
                return -1;
            }
            // The corners' and the centre's quadrants as files of their own.
            if (mx == my)
                for (int q = 0; q < 4; ++q)
                    if (!SampleWrite(path + std::to_string(q), TrnBytes(TrnQuadrant(c, q)), written))
                    {
                        error = "cannot write \"" + path + std::to_string(q) + "\"";
                        return -1;
                    }
            const std::string farPath = mapsFolder + "/" + name.substr(0, name.size() - 4) + ".ftrn";
            if (!SampleWrite(farPath, FtrnBytes(FtrnFromTerrain(c)), written))
            {
                error = "cannot write \"" + farPath + "\"";
                return -1;
            }
        }
    return written;
}

} // namespace datagen
