// The sector tile's index tables, proved by covering the tile: every body with every choice of
// coarser side pieces, and every triangle list, covers the 8 x 8 cells exactly once with
// counter-clockwise triangles. Also the rows the tables are known by, the silhouette names,
// the plane fit, the two-quad record and the terrain-wide constants.
#include "client/render/TwoQuad.h"
#include "client/terrain/Terrain.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/ShaderFactoryAside.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// Three vertex numbers of the tile's 9 x 9 grid, in winding order. The numbers run along the rows,
// nine to a row, so 0 and 8 end the lowest row, 72 and 80 the highest, and 40 is the centre.
struct STileTriangle
{
    int v[3];
};

// Splits a vertex number into column and row: 44 gives x = 8, y = 4. The divisions are done in
// integers and only the results become doubles, so the coordinates are exact.
void TileXY(int v, double& x, double& y)
{
    x = v % 9;
    y = v / 9;
}

// Twice the signed area, from the cross product of two edges: positive for counter-clockwise,
// negative for clockwise, zero for a degenerate triangle. {0, 8, 80} gives 8 * 8 - 0 * 8 = 64,
// half of the tile's 128.
double TileArea2(const STileTriangle& t)
{
    double ax, ay, bx, by, cx, cy;
    TileXY(t.v[0], ax, ay);
    TileXY(t.v[1], bx, by);
    TileXY(t.v[2], cx, cy);
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The triangles of a strip set: even triangles as they stand, odd ones with their first two
// vertices swapped, so every triangle keeps the strip's winding.
std::vector<STileTriangle> StripTriangles(const SIndexInfo& info)
{
    std::vector<STileTriangle> out;
    // The strips lie end to end in one index array, so each strip's start is the sum of the
    // lengths before it.
    size_t at = 0;
    for (uint32_t s = 0; s < info.stripCount; ++s)
    {
        const uint16_t* strip = info.indices + at;
        // Written as i + 2 < length because a length below 3 minus 2 could wrap around in unsigned
        // arithmetic; such a strip simply gives no triangle.
        for (uint32_t i = 0; i + 2 < info.stripLengths[s]; ++i)
        {
            // The parity counts from the start of each strip, not of the array. {8, 80, 0, 72}
            // gives {8, 80, 0} and then {0, 80, 72}, both counter-clockwise with a doubled area of
            // 64.
            if (i % 2 == 0)
                out.push_back({{strip[i], strip[i + 1], strip[i + 2]}});
            else
                out.push_back({{strip[i + 1], strip[i], strip[i + 2]}});
        }
        at += info.stripLengths[s];
    }
    return out;
}

// Reads a plain triangle list, three indices to a triangle in the order stored. One or two indices
// left over at the end are dropped, and a count of 0 gives no triangles.
std::vector<STileTriangle> ListTriangles(const uint16_t* indices, int32_t count)
{
    std::vector<STileTriangle> out;
    for (int32_t i = 0; i + 2 < count; i += 3)
        out.push_back({{indices[i], indices[i + 1], indices[i + 2]}});
    return out;
}

// Holds for counter-clockwise triangles only: the point must lie strictly to the left of all three
// edges. A point on an edge counts as outside, and a degenerate triangle contains no point, so the
// joints within strips never add a hit.
bool TileInside(const STileTriangle& t, double px, double py)
{
    double x[3], y[3];
    for (int i = 0; i < 3; ++i)
        TileXY(t.v[i], x[i], y[i]);
    for (int i = 0; i < 3; ++i)
    {
        int j = (i + 1) % 3;
        if ((x[j] - x[i]) * (py - y[i]) - (y[j] - y[i]) * (px - x[i]) <= 0)
            return false;
    }
    return true;
}

// Every non-degenerate triangle counter-clockwise, and every sample point of the 64 cells in
// exactly one triangle; the doubled areas add up to 128.
::testing::AssertionResult CoversTileOnce(const std::vector<STileTriangle>& tris)
{
    double area2 = 0;
    for (const STileTriangle& t : tris)
    {
        double a = TileArea2(t);
        // Zero passes, because strips use degenerate triangles as joints.
        if (a < 0)
            return ::testing::AssertionFailure() << "clockwise triangle " << t.v[0] << ", " << t.v[1] << ", " << t.v[2];
        area2 += a;
    }
    // Exact comparison is right here: the corners are small whole numbers, so the sum has no
    // rounding. The area alone would not notice a gap made up for by an equal overlap, which is
    // why points are sampled below.
    if (area2 != 128.0)
        return ::testing::AssertionFailure() << "doubled area " << area2;
    // Uneven fractions keep the points off the grid lines and off both diagonals of a cell, where
    // an edge would make them count as outside. Whichever diagonal splits a cell, both halves
    // receive at least one point.
    static const double kOffsets[][2] = {{0.2137, 0.6713}, {0.7511, 0.3089}, {0.4441, 0.9013}, {0.9531, 0.0719}};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            for (const auto& o : kOffsets)
            {
                int hits = 0;
                // Goes through all triangles instead of stopping at the first hit, so that
                // overlaps (2 or more) show as well as gaps (0).
                for (const STileTriangle& t : tris)
                    hits += TileInside(t, c + o[0], r + o[1]) ? 1 : 0;
                if (hits != 1)
                    return ::testing::AssertionFailure()
                           << "point (" << c + o[0] << ", " << r + o[1] << ") covered " << hits << " times";
            }
    return ::testing::AssertionSuccess();
}

// Joins all strips of a set into one row of indices for comparison. The borders between strips are
// lost, so a test that cares about them must check stripCount too.
std::vector<uint16_t> Indices(const SIndexInfo* info)
{
    std::vector<uint16_t> out;
    uint32_t total = 0;
    for (uint32_t s = 0; s < info->stripCount; ++s)
        total += info->stripLengths[s];
    out.assign(info->indices, info->indices + total);
    return out;
}

// The tables are static members of CTerrain, so they are built before each test and freed after
// it. A test may free them itself, since freeing empty tables is allowed.
class TerrainTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { CTerrain::CreateIndexTables(); }
    void TearDown() override { CTerrain::DestroyIndexTables(); }
};

} // namespace

// A body's number is a mask of four bits: a set bit leaves that side open, to be filled by a side
// piece made for a coarser level k. Level 0 has nothing coarser, so it has body 0 alone and no
// pieces.
TEST_F(TerrainTablesTest, LevelsHoldTheirBodiesAndSidePieces)
{
    const CTerrain::SDetailLevelIndices* levels = CTerrain::ms_detailLevelIndices;
    // Compares addresses: both classes must refer to the one table, not to equal copies.
    EXPECT_EQ(levels, CTriStripsData::ms_pDetailLevelIndices);
    ASSERT_NE(nullptr, levels[0].tileBodies[0]);
    EXPECT_EQ(2u, levels[0].tileBodies[0]->triangleCount);
    for (int b = 1; b < CTerrain::k_totalShapes; ++b)
        EXPECT_EQ(nullptr, levels[0].tileBodies[b]);
    for (int level = 0; level < CTerrain::k_totalDetailLevels; ++level)
        for (int side = 0; side < CTerrain::k_totalSides; ++side)
            for (int k = 0; k < CTerrain::k_totalDetailLevels; ++k)
            {
                EXPECT_EQ(k < level, levels[level].tileSides[side][k] != nullptr) << level << side << k;
                if (level > 0)
                {
                    // side * 4 + k runs through 0 to 15, so the two inner loops also visit every
                    // body once.
                    EXPECT_NE(nullptr, levels[level].tileBodies[side * 4 + k]);
                }
            }
    // Body (1, 15) is three copies of vertex 0: one triangle that draws nothing.
    EXPECT_EQ(1u, levels[1].tileBodies[15]->triangleCount);
    // With all sides open, the level 1 pieces fill the tile alone: {0, 8, 40} has a doubled area
    // of 32, and four of these make 128.
    EXPECT_EQ((std::vector<uint16_t>{0, 0, 0}), Indices(levels[1].tileBodies[15]));

    // The rows the tile is known by.
    EXPECT_EQ((std::vector<uint16_t>{8, 80, 0, 72}), Indices(levels[0].tileBodies[0]));
    // Two bands of cells joined at vertex 36. Read as one strip, its third 36 puts {36, 72, 40} at
    // an odd place, where the swap turns it counter-clockwise; with only two it would come out
    // clockwise.
    EXPECT_EQ((std::vector<uint16_t>{8, 44, 4, 40, 0, 36, 36, 36, 72, 40, 76, 44, 80}),
              Indices(levels[1].tileBodies[0]));
    // The outer edge runs straight from 0 to 8 and leaves out vertex 4, as a level 0 neighbour
    // does. A vertex used on one side only could open a crack between the tiles.
    EXPECT_EQ((std::vector<uint16_t>{0, 8, 40}), Indices(levels[1].tileSides[0][0]));
    // The outer edge takes the neighbour's steps of 4 (8, 4, 0), the inner one this level's steps
    // of 2 along row 2 (24, 22, 20).
    EXPECT_EQ((std::vector<uint16_t>{8, 24, 4, 22, 0, 20}), Indices(levels[2].tileSides[0][1]));
    EXPECT_EQ((std::vector<uint16_t>{8, 16, 6, 15, 4, 14, 4, 13, 2, 12, 2, 11, 0, 10}),
              Indices(levels[3].tileSides[0][2]));
    // Seven strips of three indices each: separate triangles fanning out from vertices 0 and 8,
    // with {0, 8, 13} between the fans holding the whole outer edge.
    EXPECT_EQ(7u, levels[3].tileSides[0][0]->stripCount);
    EXPECT_EQ((std::vector<uint16_t>{0, 11, 10, 0, 12, 11, 0, 13, 12, 0, 8, 13, 8, 14, 13, 8, 15, 14, 8, 16, 15}),
              Indices(levels[3].tileSides[0][0]));
    // Side 1's pieces are side 0's turned a quarter: (column c, row r) becomes (8 - r, c).
    EXPECT_EQ((std::vector<uint16_t>{8, 80, 40}), Indices(levels[1].tileSides[1][0]));
}

TEST_F(TerrainTablesTest, EveryBodyWithItsPiecesCoversTheTileOnce)
{
    const CTerrain::SDetailLevelIndices* levels = CTerrain::ms_detailLevelIndices;
    // Level 0 is checked apart because it has no side pieces to combine.
    ASSERT_TRUE(CoversTileOnce(StripTriangles(*levels[0].tileBodies[0])));
    int combinations = 0;
    for (int level = 1; level < CTerrain::k_totalDetailLevels; ++level)
        for (int shape = 0; shape < CTerrain::k_totalShapes; ++shape)
        {
            // Every choice of a coarser level k < level for each open side.
            std::array<int, 4> k = {0, 0, 0, 0};
            for (;;)
            {
                std::vector<STileTriangle> tris = StripTriangles(*levels[level].tileBodies[shape]);
                for (int side = 0; side < 4; ++side)
                    if (shape & (1 << side))
                    {
                        std::vector<STileTriangle> piece = StripTriangles(*levels[level].tileSides[side][k[side]]);
                        tris.insert(tris.end(), piece.begin(), piece.end());
                    }
                ASSERT_TRUE(CoversTileOnce(tris))
                    << "level " << level << " shape " << shape << " sides " << k[0] << k[1] << k[2] << k[3];
                ++combinations;
                int side = 0;
                // Counts k up like an odometer, skipping closed sides; a digit that reaches level
                // returns to 0 and carries. For level 2 and shape 5, sides 0 and 2 go through 00,
                // 10, 01, 11. The mask is tested before the increment so that closed sides stay 0.
                // Passing side 3 means every choice has been tried.
                while (side < 4 && (!(shape & (1 << side)) || ++k[side] == level))
                {
                    if (shape & (1 << side))
                        k[side] = 0;
                    ++side;
                }
                if (side == 4)
                    break;
            }
        }
    // Each side is either closed or open with one of level pieces, which makes (1 + level) to the
    // fourth power: 16, 81 and 256.
    EXPECT_EQ(16 + 81 + 256, combinations);
}

TEST_F(TerrainTablesTest, FullCellsOfBodiesSplitFromTheirLowCorner)
{
    // No triangle of a level 2 or 3 body has the other diagonal of one of its level's full cells.
    for (int level = 2; level < CTerrain::k_totalDetailLevels; ++level)
    {
        // The spacing of the level's vertices: 2 at level 2 and 1 at level 3. At level 1 it would
        // be 4, and all four cells would be corner cells, which are exempt below.
        const int s = 8 >> level;
        for (int shape = 0; shape < CTerrain::k_totalShapes; ++shape)
            for (const STileTriangle& t : StripTriangles(*CTerrain::ms_detailLevelIndices[level].tileBodies[shape]))
                for (int e = 0; e < 3; ++e)
                {
                    int a = t.v[e], b = t.v[(e + 1) % 3];
                    int ac = a % 9, ar = a / 9, bc = b % 9, br = b / 9;
                    // True for an edge that crosses one cell with column and row changing in
                    // opposite directions. At level 3, 1-9 is such an edge, while 0-10 is the
                    // permitted diagonal.
                    bool antiDiagonal = std::abs(ac - bc) == s && std::abs(ar - br) == s && (ac - bc) == -(ar - br);
                    // The four corner cells are shared by two bands and split between them.
                    int c0 = std::min(ac, bc), r0 = std::min(ar, br);
                    // c0 and r0 are the cell's low corner, so at level 2 the corner cells are
                    // those with both values 0 or 6.
                    bool corner = (c0 == 0 || c0 == 8 - s) && (r0 == 0 || r0 == 8 - s);
                    antiDiagonal = antiDiagonal && !corner;
                    EXPECT_FALSE(antiDiagonal) << "level " << level << " shape " << shape << ": " << a << "-" << b;
                }
    }
}

TEST_F(TerrainTablesTest, TriangleListsCoverTheTileWithAChessboardOfDiagonals)
{
    // Six indices for each cell, with 1, 4, 16 and 64 cells.
    const int32_t counts[] = {6, 24, 96, 384};
    for (int level = 0; level < CTerrain::k_totalDetailLevels; ++level)
    {
        // Stops the test on a mismatch, since the next line reads that many indices through the
        // pointer.
        ASSERT_EQ(counts[level], CTerrain::ms_numIndices[level]);
        std::vector<STileTriangle> tris = ListTriangles(CTerrain::ms_pIndices[level], CTerrain::ms_numIndices[level]);
        EXPECT_TRUE(CoversTileOnce(tris)) << level;
    }
    EXPECT_EQ((std::vector<uint16_t>{0, 8, 80, 80, 72, 0}),
              std::vector<uint16_t>(CTerrain::ms_pIndices[0], CTerrain::ms_pIndices[0] + 6));
    // The finest list: an even cell holds its (low, low) - (high, high) diagonal, an odd one
    // the other, as the height queries split them.
    std::vector<STileTriangle> fine = ListTriangles(CTerrain::ms_pIndices[3], CTerrain::ms_numIndices[3]);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
        {
            const bool even = (c + r) % 2 == 0;
            // The ends of the expected diagonal: cell (0, 0) has 0 and 10, cell (1, 0) has 2 and
            // 10.
            const int d1 = even ? r * 9 + c : r * 9 + c + 1, d2 = even ? (r + 1) * 9 + c + 1 : (r + 1) * 9 + c;
            int sharing = 0;
            for (const STileTriangle& t : fine)
            {
                bool has1 = false, has2 = false;
                for (int v : t.v)
                {
                    has1 = has1 || v == d1;
                    has2 = has2 || v == d2;
                }
                sharing += has1 && has2 ? 1 : 0;
            }
            // Both triangles of a cell contain its diagonal; a cell split the other way would give
            // 0.
            EXPECT_EQ(2, sharing) << "cell " << c << ", " << r;
        }

    // Frees the tables before the fixture does, to see that counts and pointers are cleared as
    // well. The triangles gathered above are copies and don't depend on them.
    CTerrain::DestroyIndexTables();
    for (int level = 0; level < CTerrain::k_totalDetailLevels; ++level)
    {
        EXPECT_EQ(0, CTerrain::ms_numIndices[level]);
        EXPECT_EQ(nullptr, CTerrain::ms_pIndices[level]);
        EXPECT_EQ(nullptr, CTerrain::ms_detailLevelIndices[level].tileBodies[0]);
    }
    EXPECT_EQ(nullptr, CTriStripsData::ms_pDetailLevelIndices);
    CTerrain::DestroyIndexTables(); // emptying again finds nothing to free
}

TEST(CTerrain, SilhouetteShaderNames)
{
    struct SCase
    {
        // One flag for each of the eight layers; the digits of the name are the used layers in
        // ascending order. With no layer used, the name is the same as for layer 0 alone.
        std::array<uint8_t, 8> used;
        // How many layers are used among 0 to 3 and among 4 to 7; these must agree with the flags.
        std::array<int16_t, 2> counts;
        const char* name;
    };
    const SCase cases[] = {
        {{1, 1, 1, 1, 0, 0, 0, 0}, {4, 0}, "trn_sil_0123"}, {{0, 1, 0, 0, 0, 1, 0, 0}, {1, 1}, "trn_sil_15"},
        {{0, 0, 1, 0, 0, 0, 0, 1}, {1, 1}, "trn_sil_27"},   {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0}, "trn_sil_0"},
        {{1, 0, 0, 0, 0, 0, 0, 0}, {1, 0}, "trn_sil_0"},    {{0, 0, 0, 0, 1, 1, 1, 1}, {0, 4}, "trn_sil_4567"},
    };
    for (const SCase& c : cases)
    {
        std::string name;
        // The name comes back twice, as the returned characters and in the string passed in, and
        // both are checked.
        EXPECT_STREQ(c.name, CTerrain::GetSilhouetteShaderName(c.used.data(), c.counts.data(), name));
        EXPECT_EQ(c.name, name);
    }
}

TEST(CTerrainSection, PlaneFitAndTwoQuad)
{
    // Heights on z = 0.5 x - 0.25 y + 3 over a sector's 9 x 9 vertices, 10 units apart.
    auto sums = [](double a, double b, double c) {
        // Must start at zero, because the loop only adds to the sums.
        SPlaneFitSums s{};
        for (int r = 0; r < 9; ++r)
            for (int col = 0; col < 9; ++col)
            {
                float x = 100.0f + 10.0f * col, y = -40.0f + 10.0f * r;
                float z = static_cast<float>(a * x + b * y + c);
                s.sumX += x;
                s.sumY += y;
                s.sumZ += z;
                s.sumXX += x * x;
                s.sumXY += x * y;
                s.sumXZ += x * z;
                s.sumYY += y * y;
                s.sumYZ += y * z;
                s.count += 1;
            }
        return s;
    };
    float n[3];
    CTerrainSection::SolvePlaneNormal(sums(0.5, -0.25, 3.0), n);
    // The normal of z = a x + b y + c is (-a, -b, 1) divided by its length. Here the length is
    // about 1.146 and the normal about (-0.436, 0.218, 0.873). c has no part in it, so the flat
    // plane at 42 below points straight up.
    const float length = std::sqrt(0.25f + 0.0625f + 1.0f);
    EXPECT_NEAR(-0.5f / length, n[0], 1e-4f);
    EXPECT_NEAR(0.25f / length, n[1], 1e-4f);
    EXPECT_NEAR(1.0f / length, n[2], 1e-4f);
    CTerrainSection::SolvePlaneNormal(sums(0, 0, 42.0), n);
    EXPECT_NEAR(0.0f, n[0], 1e-6f);
    EXPECT_NEAR(0.0f, n[1], 1e-6f);
    EXPECT_NEAR(1.0f, n[2], 1e-6f);

    // A flat sector at height h: both quads at h, half height 0.
    CTwoQuad quad;
    quad.type = CTwoQuad::TWO_QUAD_TRN;
    CTerrainSection::MakeTwoQuad({{0, 0, 1}, 42.0f, 42.0f}, quad, 100, -40, 180, 40);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(42.0f, quad.upper[i].z);
        EXPECT_EQ(42.0f, quad.lower[i].z);
    }
    EXPECT_EQ(180.0f, quad.upper[1].x);
    EXPECT_EQ(40.0f, quad.lower[3].y);
    // The middle of the rectangle passed in: (100 + 180) / 2 = 140, and (-40 + 40) / 2 = 0 for y.
    EXPECT_EQ(140.0f, quad.centerX);
    EXPECT_EQ(0.0f, quad.centerY);
    EXPECT_EQ(0.0f, quad.halfHeight);
    // A plane tilted in x: the lower quad follows it, the upper stays at the top.
    const float tilt[3] = {-0.6f, 0.0f, 0.8f};
    CTerrainSection::MakeTwoQuad({{tilt[0], tilt[1], tilt[2]}, 90.0f, -20.0f}, quad, 0, 0, 100, 100);
    // The lower quad's height solves normal · point = -20 for z: at x = 100 it is (-20 + 60) / 0.8
    // = 50, and at x = 0 it is -25.
    EXPECT_NEAR((-20.0f + 0.6f * 100.0f) / 0.8f, quad.lower[1].z, 1e-4f);
    EXPECT_NEAR(-20.0f / 0.8f, quad.lower[0].z, 1e-4f);
    EXPECT_EQ(90.0f, quad.upper[2].z);
    // Half the difference of the two values passed in, (90 + 20) / 2, not of the corner heights.
    EXPECT_EQ(55.0f, quad.halfHeight);
}

TEST(CTerrain, GlobalConstantsReachOnlyRegisteredNames)
{
    // Another test in the same program may have the engine running, so this one starts it only if
    // needed and shuts down only what it started.
    const bool started = NiStaticDataManager::IsStarted();
    if (!started)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
    {
        // A factory of the test's own holds the constants.
        ShaderFactoryAside aside;
        // Declared after aside, so it is destroyed first; both are gone before the engine may be
        // shut down.
        NiShaderFactory factory;
        const float zero = 0.0f;
        const bool on = true;
        // The starting values differ from the expected results (0 against -2, true against false),
        // so a call that did nothing would fail the test.
        ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant("terrainMipmapBias", 0, sizeof(zero), &zero));
        ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant("bFog", 0, 1, &on));
        CTerrain::ApplyMipmapBias(); // no application: the default
        float bias = 0;
        std::memcpy(&bias, NiShaderFactory::GetGlobalShaderConstantEntry("terrainMipmapBias")->GetDataSource(), 4);
        EXPECT_EQ(-2.0f, bias);
        ApplyTerrainFogOff();
        EXPECT_FALSE(*static_cast<const bool*>(NiShaderFactory::GetGlobalShaderConstantEntry("bFog")->GetDataSource()));
        CTerrain::SetGlobalShaderConstant("noSuchConstant", 4, &bias); // nothing happens
        EXPECT_EQ(nullptr, NiShaderFactory::GetGlobalShaderConstantEntry("noSuchConstant"));
        // Both constants are released while the test's own factory still exists.
        NiShaderFactory::ReleaseGlobalShaderConstant("terrainMipmapBias");
        NiShaderFactory::ReleaseGlobalShaderConstant("bFog");
    }
    if (!started)
        NiShutDownEngine();
}
