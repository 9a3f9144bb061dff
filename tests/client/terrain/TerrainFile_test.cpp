// Terrain files as the division's terrain reads them: the blocks each version has, the four
// quadrants and the whole file, a fixture written byte by byte, and damaged files, which fail
// with one debug line and leave the terrain without ground.
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace
{

bool TrnLinesContain(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Packs the four bytes of a pixel with the first one lowest, the same order the sample functions
// use. It relies on 4 bytes per pixel and rows without padding. The last byte is widened before
// its shift, since 24 bits up it could reach the sign bit of an int.
uint32_t TrnPixel(const NiPixelData* p, int x, int y)
{
    const uint8_t* t = p->GetPixels() + 4 * (static_cast<size_t>(x) + static_cast<size_t>(p->GetWidth()) * y);
    return static_cast<uint32_t>(t[0]) | t[1] << 8 | t[2] << 16 | static_cast<uint32_t>(t[3]) << 24;
}

} // namespace

using TerrainFileTest = TerrainTest;

TEST_F(TerrainFileTest, EachVersionReadsTheBlocksItHas)
{
    struct SRow
    {
        int32_t major, minor;
        bool mix1, mix2, lightmap, holes, bound, sectorBounds, names;
        const char* report; // a text the file's debug line holds, or "" for no line
    };
    // Reading down the columns gives the version that brought in each block: the terrain bound
    // 1.2, sector bounds 1.3, the first mix table 1.7, the second and the names 1.8, holes 1.9,
    // the lightmap 2.2. Version 1.x is below both 2.0 and 2.2 yet reports only the first check;
    // 2.3 is newer than the reader but still loads.
    const SRow rows[] = {
        {1, 1, false, false, false, false, false, false, false, "version >= SVersion(2, 0)"},
        {1, 2, false, false, false, false, true, false, false, "version >= SVersion(2, 0)"},
        {1, 3, false, false, false, false, true, true, false, "version >= SVersion(2, 0)"},
        {1, 7, true, false, false, false, true, true, false, "version >= SVersion(2, 0)"},
        {1, 8, true, true, false, false, true, true, true, "version >= SVersion(2, 0)"},
        {1, 9, true, true, false, true, true, true, true, "version >= SVersion(2, 0)"},
        {2, 0, true, true, false, true, true, true, true, "version >= SVersion(2, 2)"},
        {2, 1, true, true, false, true, true, true, true, "version >= SVersion(2, 2)"},
        {2, 2, true, true, true, true, true, true, true, ""},
        {2, 3, true, true, true, true, true, true, true, "ms_version >= version"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.major) + "." + std::to_string(row.minor));
        datagen::STrnContent c = TerrainSampleContent(4);
        c.major = row.major;
        c.minor = row.minor;
        // Radius 999 is a marker. Finding it again proves that the bound came from the file; in
        // version 1.1 the terrain has to work out its own, which must still be larger than 100.
        c.bound = {1.0f, 2.0f, 3.0f, 999.0f};
        c.holeMasks.assign(4, std::nullopt);
        // A set bit means ground and a cleared bit a hole. 0xFE clears bit 0 of the first byte,
        // cell (0, 0) of sector 3. That sector starts at cell (8, 8), so (8, 8) is a hole and (9,
        // 8), the next bit, is not.
        c.holeMasks[3] = std::array<uint8_t, 8>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        CClientTerrainDivision2 terrain;
        ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
        EXPECT_TRUE(terrain.IsInitialized());
        EXPECT_EQ(100.0f, terrain.GetLoadingPercent());
        EXPECT_EQ(16, terrain.GetTableWidth());
        EXPECT_EQ(TerrainSampleHeight(5, 9, nullptr), terrain.GetVertexHeight(5, 9));
        // Weights 0 to 3 are the bytes of the first mix table and 4 to 7 those of the second,
        // lowest byte first. So w[1] and w[5] are both the second byte of their texel, and a table
        // the version lacks reads as 0.
        const std::array<uint8_t, 8> w = terrain.GetLayerWeights(13, 22);
        const uint32_t m1 = TerrainSampleMix(0, 13, 22), m2 = TerrainSampleMix(1, 13, 22);
        EXPECT_EQ(row.mix1 ? static_cast<uint8_t>(m1 >> 8) : 0, w[1]);
        EXPECT_EQ(row.mix2 ? static_cast<uint8_t>(m2 >> 8) : 0, w[5]);
        EXPECT_EQ(row.lightmap, terrain.GetLightmapTexture() != nullptr);
        EXPECT_EQ(row.lightmap, terrain.GetLightmapPixelData() != nullptr);
        EXPECT_EQ(row.holes, terrain.IsHoleCell(8, 8));
        EXPECT_FALSE(terrain.IsHoleCell(9, 8));
        EXPECT_EQ(row.bound, terrain.GetTerrainBound().GetRadius() == 999.0f);
        EXPECT_GT(terrain.GetTerrainBound().GetRadius(), 100.0f);
        EXPECT_EQ(row.sectorBounds ? 4 : 0, terrain.GetNumSectorBounds());
        // Sectors without bounds from the file take theirs from their own vertices.
        EXPECT_GT(terrain.GetSection(1, 1)->GetBound().GetRadius(), 10.0f);
        EXPECT_EQ(row.names ? "moss.dds" : "", std::string(terrain.GetLayerTextureName(4)));
        const std::vector<std::string> lines = TakeLines();
        if (*row.report)
        {
            ASSERT_EQ(1u, lines.size());
            EXPECT_TRUE(TrnLinesContain(lines, row.report)) << lines[0];
        }
        else
            EXPECT_TRUE(lines.empty());
    }
    EXPECT_TRUE(m_asserts.empty());
}

TEST_F(TerrainFileTest, QuadrantsTakeTheirQuarterOfEveryBlock)
{
    // The 2 is the number of lightmap texels per cell, which is why the lightmap below is 2 * d
    // wide.
    datagen::STrnContent c = TerrainSampleContent(5, 2); // W 32, 4 x 4 sectors
    // The first byte of a mask holds its sector number, and the bound radius set below is 100 plus
    // that number. Both serve as tags that show which sector of the file a quadrant really took.
    for (int s = 0; s < 16; ++s)
        c.holeMasks.push_back(
            std::array<uint8_t, 8>{static_cast<uint8_t>(s), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    for (int s = 0; s < 16; ++s)
        c.sectorBounds[static_cast<size_t>(s)][3] = 100.0f + static_cast<float>(s);
    const std::vector<uint8_t> bytes = datagen::TrnBytes(c);
    for (int q = 0; q <= 4; ++q)
    {
        SCOPED_TRACE("quadrant " + std::to_string(q));
        CClientTerrainDivision2 terrain;
        ASSERT_TRUE(LoadBytes(terrain, bytes, q));
        // Quadrants 2 and 3 start at cell 16 in x, 1 and 3 at cell 16 in y, and 4 stands for the
        // whole file. A quadrant is half as wide, so its shift falls from 5 to 4 and its quadtree
        // depth from 1 to 0.
        const int d = q == 4 ? 32 : 16, ox = q == 2 || q == 3 ? 16 : 0, oy = q == 1 || q == 3 ? 16 : 0;
        EXPECT_EQ(d, terrain.GetTableWidth());
        EXPECT_EQ(q == 4 ? 5 : 4, terrain.GetTerrainShift());
        EXPECT_EQ(d / 8, terrain.GetNumSectorX());
        EXPECT_EQ(q == 4 ? 1 : 0, terrain.GetQuadTreeDepth());
        // A side of d cells has d + 1 vertices, so d itself is a valid index and lies on the edge
        // shared with the neighbouring quadrant. Pairing v with d - v makes swapped axes show up.
        for (int v : {0, 3, d})
        {
            EXPECT_EQ(TerrainSampleHeight(ox + v, oy + d - v, nullptr), terrain.GetVertexHeight(v, d - v));
            // The file's rows keep 33 vertices of three floats even when only a quadrant is read.
            // In quadrant 3 with v = 3 the vertex is column 19, row 29, so the normal starts at 3
            // * (19 + 29 * 33) = 2928.
            const float* n = &c.normals[static_cast<size_t>(3 * (ox + v + (oy + d - v) * 33))];
            EXPECT_EQ(n[0], terrain.GetVertexNormal(v, d - v).x);
            EXPECT_EQ(n[2], terrain.GetVertexNormal(v, d - v).z);
        }
        // The mix tables have 4 texels per cell, so a quadrant covers 4 * d of them and starts at
        // 4 * ox, texel 64 for an offset of 16 cells. The last index is 4 * d - 1, as texels share
        // no edge the way vertices do.
        for (int m : {0, 17, 4 * d - 1})
        {
            const std::array<uint8_t, 8> w = terrain.GetLayerWeights(m, 4 * d - 1 - m);
            const uint32_t t1 = TerrainSampleMix(0, 4 * ox + m, 4 * oy + 4 * d - 1 - m);
            const uint32_t t2 = TerrainSampleMix(1, 4 * ox + m, 4 * oy + 4 * d - 1 - m);
            EXPECT_EQ(t1, static_cast<uint32_t>(w[0] | w[1] << 8 | w[2] << 16 | w[3] << 24));
            EXPECT_EQ(t2, static_cast<uint32_t>(w[4] | w[5] << 8 | w[6] << 16 | w[7] << 24));
        }
        const NiPixelData* light = terrain.GetLightmapPixelData();
        ASSERT_NE(nullptr, light);
        EXPECT_EQ(static_cast<unsigned int>(2 * d), light->GetWidth());
        for (int l : {0, 5, 2 * d - 1})
            EXPECT_EQ(TerrainSampleLight(2 * ox + l, 2 * oy + 2 * d - 1 - l), TrnPixel(light, l, 2 * d - 1 - l));
        for (int sy = 0; sy < d / 8; ++sy)
            for (int sx = 0; sx < d / 8; ++sx)
            {
                // A sector is 8 cells wide and the file has 4 of them in a row. In quadrant 3,
                // sector (1, 0) is file sector 2 + 1 + (2 + 0) * 4 = 11, so the mask must begin
                // with 11 and the radius be 111.
                const int fileSector = ox / 8 + sx + (oy / 8 + sy) * 4;
                ASSERT_NE(nullptr, terrain.GetHoleMask(sx, sy));
                EXPECT_EQ(fileSector, terrain.GetHoleMask(sx, sy)[0]);
                EXPECT_EQ(100.0f + static_cast<float>(fileSector), terrain.GetSectorBound(sx, sy).GetRadius());
            }
        // The terrain bound and the layer names are not divided: a quadrant keeps those of the
        // whole file.
        EXPECT_EQ(c.bound[3], terrain.GetTerrainBound().GetRadius());
        EXPECT_EQ("gravel.dds", std::string(terrain.GetLayerTextureName(7)));
    }
    EXPECT_TRUE(TakeLines().empty());
}

// A 2.0 file of shift 4 written here byte by byte: no lightmap, so the hole masks follow the
// mix tables; the layer names are stored once.
TEST_F(TerrainFileTest, AFileWrittenByHandReadsAsItsBytesSay)
{
    std::vector<uint8_t> b;
    // Numbers are stored lowest byte first, whatever the byte order of the machine running the
    // test. Floats go the same way after their bits are copied into an integer.
    auto put = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto putFloat = [&put](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        put(u);
    };
    // The magic is seven bytes with no terminator. Five numbers of four bytes follow, then the
    // height count, up to here 27 bytes in total. The assignment replaces the vector's contents,
    // so it has to come before the first put.
    b = {'T', 'e', 'r', 'r', 'a', 'i', 'n'};
    put(2);
    put(0);
    putFloat(10.0f);
    put(4);
    // Shift 4 means 16 cells and 17 vertices a side, and 17 * 17 = 289. As a height equals its
    // index, vertex (1, 1) must read 1 + 17 = 18 and (16, 16) must read 288.
    put(289);
    for (int i = 0; i < 289; ++i)
        putFloat(static_cast<float>(i));
    put(289);
    for (int i = 0; i < 289; ++i)
    {
        putFloat(0.0f);
        putFloat(0.6f);
        putFloat(0.8f);
    }
    // Both mix tables are written in one run. Entry 64 * 64 + 65 is texel (1, 1) of the second, as
    // 65 = 1 + 1 * 64. Its low byte 0x44 is therefore the weight of layer 4 and its high byte 0x11
    // that of layer 7.
    for (int i = 0; i < 2 * 64 * 64; ++i)
        put(i == 64 * 64 + 65 ? 0x11223344u : 0u);
    // Sector 0 absent, sector 1 all set, sector 2 with cell (2, 1) cut, sector 3 absent.
    put(0);
    put(1);
    b.insert(b.end(), 8, 0xFF);
    // A mask begins with a flag. Zero means that no mask bytes follow, and the 7 here counts as
    // present just as the 1 above does.
    put(7);
    // 0xFB clears bit 2 of the second byte, cell (2, 1) of the sector. Sector 2 starts at cell (0,
    // 8), so the hole appears at terrain cell (2, 9).
    const uint8_t mask[8] = {0xFF, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    b.insert(b.end(), mask, mask + 8);
    put(0);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
        putFloat(f);
    for (int s = 0; s < 4; ++s)
        for (float f : {0.0f, 0.0f, 0.0f, 50.0f + static_cast<float>(s)})
            putFloat(f);
    // The layer use block takes 12 bytes a sector: eight single bytes and one number.
    for (int s = 0; s < 4; ++s)
    {
        b.insert(b.end(), 8, 0);
        put(0);
    }
    // The flag 1 says that the names are stored once for the whole terrain. A name's length counts
    // its terminator, so an empty name has length 1 and one zero byte.
    put(1);
    for (const char* name : {"a", "", "bb", "", "", "", "", "last"})
    {
        put(static_cast<uint32_t>(std::strlen(name) + 1));
        b.insert(b.end(), name, name + std::strlen(name) + 1);
    }

    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, b, 4, NiPoint3(1000.0f, -500.0f, 7.0f)));
    EXPECT_EQ(10.0f, terrain.GetCellSize());
    EXPECT_EQ(18.0f, terrain.GetVertexHeight(1, 1));
    EXPECT_EQ(288.0f, terrain.GetVertexHeight(16, 16));
    EXPECT_FLOAT_EQ(0.8f, terrain.GetVertexNormal(3, 3).z);
    const std::array<uint8_t, 8> w = terrain.GetLayerWeights(1, 1);
    EXPECT_EQ((std::array<uint8_t, 8>{0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11}), w);
    EXPECT_EQ(nullptr, terrain.GetLightmapTexture());
    EXPECT_EQ(nullptr, terrain.GetHoleMask(0, 0));
    EXPECT_FALSE(terrain.IsHoleCell(9, 0)); // all bits set: no holes
    EXPECT_TRUE(terrain.IsHoleCell(2, 9));
    EXPECT_FALSE(terrain.IsHoleCell(3, 9));
    EXPECT_EQ(4.0f, terrain.GetTerrainBound().GetRadius());
    EXPECT_EQ(53.0f, terrain.GetSectorBound(1, 1).GetRadius());
    EXPECT_EQ("a", std::string(terrain.GetLayerTextureName(0)));
    EXPECT_EQ("", std::string(terrain.GetLayerTextureName(1)));
    EXPECT_EQ("last", std::string(terrain.GetLayerTextureName(7)));
    // The local box is centred on the position: 16 cells of 10 units.
    EXPECT_TRUE(terrain.Contains(920.0f, -580.0f));
    // The box reaches 16 * 10 / 2 = 80 units to either side of the position, so x runs from 920 to
    // 1080. The lower corner tested above belongs to the terrain, while the upper edge does not.
    EXPECT_FALSE(terrain.Contains(1080.0f, -500.0f));
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("version >= SVersion(2, 2)"));
}

TEST_F(TerrainFileTest, LayerNamesOfEveryLength)
{
    struct SRow
    {
        int32_t length;
        std::string stored; // the bytes after the length
        bool loads;
        std::string kept;
        const char* report;
    };
    const std::string big(1500, 'n');
    // A length of 1024 or more is reported but still loads: 1023 characters are kept and the
    // reader skips the rest, or the seven names after it would be misread. A negative length, or
    // one larger than the remaining bytes, fails the load.
    const SRow rows[] = {
        {1, std::string(1, '\0'), true, "", ""},
        {4, std::string("abc\0", 4), true, "abc", ""},
        {3, "xyz", true, "xyz", ""},                     // no terminator: the name ends with its bytes
        {6, std::string("ab\0cd\0", 6), true, "ab", ""}, // the first zero ends it
        {1024, std::string(1024, 'k'), true, std::string(1023, 'k'), "nameLen < 1024"},
        {1500, big, true, std::string(1023, 'n'), "nameLen < 1024"},
        {-1, "", false, "", "nameLen(-1)"},
        {100000, "short", false, "", "nameLen(100000)"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.length);
        datagen::STrnContent c = TerrainSampleContent(4, 1);
        // With empty names the block has a known size: 4 bytes of length and one zero, eight
        // times. Cutting 40 bytes off the end thus leaves just the flag, and the names can be
        // written anew.
        c.layerNames = {};
        std::vector<uint8_t> bytes = datagen::TrnBytes(c);
        // The names block is last: the flag, then eight (length 1, zero) names.
        bytes.erase(bytes.end() - 8 * 5, bytes.end());
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(row.length) >> (8 * i)));
        bytes.insert(bytes.end(), row.stored.begin(), row.stored.end());
        // Seven empty names complete the set of eight, so the first name is the only thing that
        // can decide the outcome.
        for (int n = 1; n < 8; ++n)
            bytes.insert(bytes.end(), {1, 0, 0, 0, 0});
        CClientTerrainDivision2 terrain;
        EXPECT_EQ(row.loads, LoadBytes(terrain, bytes));
        EXPECT_EQ(row.loads, terrain.IsInitialized());
        if (row.loads)
        {
            EXPECT_EQ(row.kept, std::string(terrain.GetLayerTextureName(0)));
        }
        const std::vector<std::string> lines = TakeLines();
        EXPECT_EQ(*row.report ? 1u : 0u, lines.size());
        if (*row.report)
        {
            EXPECT_TRUE(TrnLinesContain(lines, row.report));
        }
    }
}

TEST_F(TerrainFileTest, PerSectorNamesKeepTheFirstSetAndAreReported)
{
    datagen::STrnContent c = TerrainSampleContent(4, 1);
    // Names stored per sector are not an error: the load succeeds, the first set is used for the
    // whole terrain, and one line reports it.
    c.perSectorNames = true;
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
    EXPECT_EQ("grass.dds", std::string(terrain.GetLayerTextureName(0)));
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(TrnLinesContain(lines, "stored per sector"));
}

// Damaged files: each fails the load with one debug line and leaves no ground.
TEST_F(TerrainFileTest, DamagedFilesFailWithOneLine)
{
    const datagen::STrnContent sample = TerrainSampleContent(4, 1);
    const std::vector<uint8_t> good = datagen::TrnBytes(sample);
    // Sizes in bytes for shift 4 and one lightmap texel per cell. The height count is already
    // inside the 27 header bytes, so heights has no extra 4, while normals and light include the
    // number in front of their data.
    const size_t header = 27, heights = 4 * 289, normals = 4 + 12 * 289, mix = 4 * 64 * 64, light = 4 + 4 * 16 * 16;
    const size_t holes = header + heights + normals + 2 * mix + light;
    // The sample has no hole masks, so that block is four flags of 4 bytes. Four bounds of 16
    // bytes make the 64, and four sectors of 12 bytes make the 48.
    const size_t bound = holes + 4 * 4, sectorBounds = bound + 16, layerUse = sectorBounds + 64, names = layerUse + 48;
    auto cutAt = [&good](size_t n) {
        // The returned function runs after cutAt has ended, so it keeps its own copy of n; good
        // outlives the table and is held by reference. It starts again from the intact bytes and
        // drops any change made to b before.
        return [&good, n](std::vector<uint8_t>& b) { b.assign(good.begin(), good.begin() + static_cast<long>(n)); };
    };
    auto setAt = [](size_t at, uint32_t v) {
        return [at, v](std::vector<uint8_t>& b) {
            for (int i = 0; i < 4; ++i)
                b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        };
    };
    auto setFloat = [&setAt](size_t at, float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return setAt(at, u);
    };
    struct SRow
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* report;
    };
    // In the header, offset 15 is the cell size, 19 the shift and 23 the height count. The count
    // 1089 is 33 * 33, correct for shift 5 but not here. Eight lightmap texels per cell is an
    // accepted value, so that row fails only because 4 * 128 * 128 bytes are not there; 9 is
    // refused for itself.
    const SRow rows[] = {
        {"empty file", cutAt(0), "not a terrain file"},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[0] = 't'; }, "not a terrain file"},
        {"cut in the header", cutAt(20), "header"},
        {"shift 3", setAt(19, 3), "m_terrainShift >= 4"},
        {"shift 11", setAt(19, 11), "shift 11"},
        {"shift -1", setAt(19, 0xFFFFFFFFu), "shift -1"},
        {"cell size 0", setFloat(15, 0.0f), "cell size"},
        {"cell size -1", setFloat(15, -1.0f), "cell size"},
        {"cell size NaN", setFloat(15, std::nanf("")), "cell size"},
        {"cell size infinite", setFloat(15, INFINITY), "cell size"},
        {"height count off by one", setAt(23, 290), "the height count 290 is not 289"},
        {"normal count of another shift", setAt(header + heights, 1089), "the normal count 1089 is not 289"},
        {"cut in the heights", cutAt(header + 100), "heights"},
        {"cut before the normals", cutAt(header + heights), "normals"},
        {"cut in the normals", cutAt(header + heights + 50), "normals"},
        {"cut in mix table 1", cutAt(header + heights + normals + 10), "first mix table"},
        {"cut in mix table 2", cutAt(header + heights + normals + mix + 10), "second mix table"},
        {"cut before T", cutAt(header + heights + normals + 2 * mix), "lightmap"},
        {"T 0", setAt(header + heights + normals + 2 * mix, 0), "lightmap texels per cell 0"},
        {"T 9", setAt(header + heights + normals + 2 * mix, 9), "lightmap texels per cell 9"},
        {"T -4", setAt(header + heights + normals + 2 * mix, 0xFFFFFFFCu), "lightmap texels per cell -4"},
        {"T 8 past the end", setAt(header + heights + normals + 2 * mix, 8), "the file ends in the lightmap"},
        {"cut in the lightmap", cutAt(holes - 3), "lightmap"},
        {"cut in the hole masks", cutAt(holes + 2), "hole masks"},
        {"a mask past the end",
         [&](std::vector<uint8_t>& b) {
             cutAt(holes + 16)(b);
             // The cut leaves the four flags and nothing after them, then the last flag promises
             // eight mask bytes that do not exist. The order matters, since the cut rebuilds the
             // bytes and would wipe out the flag.
             setAt(holes + 12, 1)(b);
         },
         "hole masks"},
        {"cut in the terrain bound", cutAt(bound + 8), "terrain bound"},
        {"cut in the sector bounds", cutAt(sectorBounds + 63), "sector bounds"},
        {"cut in the layer use", cutAt(layerUse + 30), "sector layer use"},
        {"cut before the names", cutAt(names), "layer names"},
        {"cut in a name", cutAt(names + 12), "nameLen"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::vector<uint8_t> bytes = good;
        row.damage(bytes);
        CClientTerrainDivision2 terrain;
        EXPECT_FALSE(LoadBytes(terrain, bytes));
        EXPECT_FALSE(terrain.IsInitialized());
        EXPECT_FALSE(terrain.Contains(0.0f, 0.0f));
        const std::vector<std::string> lines = TakeLines();
        ASSERT_EQ(1u, lines.size());
        EXPECT_TRUE(TrnLinesContain(lines, row.report)) << lines[0];
    }
    // The offsets above are the blocks' own: the names block starts with its flag 1 and "grass.dds".
    EXPECT_EQ(1u, good[names]);
    EXPECT_EQ('g', good[names + 8]);
    EXPECT_TRUE(m_asserts.empty());
}

TEST_F(TerrainFileTest, MissingFilesAndNamesOutsideTheMapsFolderFail)
{
    // The names stand for a file that does not exist, a path climbing out of the folder, an
    // absolute path and an empty name. They fail alike, with one line and no ground.
    for (const char* name : {"missing.trn", "../outside.trn", "/abs.trn", ""})
    {
        SCOPED_TRACE(name);
        CClientTerrainDivision2 terrain;
        EXPECT_FALSE(terrain.Load(name, NiPoint3(0, 0, 0), 4));
        EXPECT_FALSE(terrain.IsInitialized());
        EXPECT_EQ(1u, TakeLines().size());
    }
    CClientTerrainDivision2 terrain;
    // The bytes are good, but quadrants run from 0 to 4, so 5 is refused with a line of its own.
    EXPECT_FALSE(LoadBytes(terrain, datagen::TrnBytes(TerrainSampleContent(4)), 5));
    EXPECT_EQ(1u, TakeLines().size());
}

TEST_F(TerrainFileTest, AQuitRequestStopsTheRead)
{
    CClientTerrainDivision2 terrain;
    // The request comes before the load and is still in force when the read begins. Stopping is
    // not damage to the file, so the load fails without a debug line.
    terrain.RequestQuit();
    EXPECT_FALSE(LoadBytes(terrain, datagen::TrnBytes(TerrainSampleContent(4))));
    EXPECT_FALSE(terrain.IsInitialized());
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(TerrainFileTest, TheEndLoadNotifierReadsTheRequestedFileAgain)
{
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(TerrainSampleContent(4, 1)), 4, NiPoint3(0, 0, 0), "again.trn"));
    EXPECT_EQ(terrain.GetFileName(), "again.trn");
    // The notifier runs the file read of the request: the terrain is read and built again.
    terrain.GetEndLoadNotifier().Load(nullptr);
    EXPECT_TRUE(terrain.GetEndLoadNotifier().GetResult());
    EXPECT_TRUE(terrain.IsInitialized());
    EXPECT_EQ(terrain.GetTableWidth(), 16);
    EXPECT_TRUE(m_asserts.empty());
}
