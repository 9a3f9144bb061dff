#include "datagen/SampleTerrain.h"

#include "datagen/SectionMapFiles.h"
#include "datagen/TerrainFiles.h"

#include "datagen/SampleTextures.h"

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

// One texel a cell: the light of a sun from the south-west on the stored normals.
void SampleLightmap(STrnContent& c)
{
    const int w = TrnWidth(c);
    c.lightmapTexelsPerCell = 1;
    c.lightmap.clear();
    const float sun[3] = {-0.5f, -0.5f, 0.707f};
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float* n = &c.normals[static_cast<size_t>(3 * (x + y * (w + 1)))];
            const float d = std::max(0.2f, n[0] * sun[0] + n[1] * sun[1] + n[2] * sun[2]);
            const uint32_t g = static_cast<uint32_t>(std::clamp(d * 255.0f, 0.0f, 255.0f));
            c.lightmap.push_back(g | g << 8 | (g * 9 / 10) << 16);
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
            SampleLightmap(c);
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
