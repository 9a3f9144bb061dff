// Terrain sectors: their grids (positions, normals in the colours, holes on vertex alpha, three
// texture sets, the full-detail list), the two-quad record, "trnSect", the ray test, the layer
// analysis with its shader name and shader-map slots, and the terrain's pick through them.
#include "client/render/TexturePalette.h"
#include "client/render/TwoQuad.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "engine/collision/NiPick.h"
#include "engine/main/NiBinaryExtraData.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMaterial.h"
#include "engine/main/NiShader.h"
#include "engine/main/NiTexturingProperty.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// A ground plane a * x + b * y + e in world units, with one optional vertex raised above it. The
// spike indices count vertices of the whole terrain, not of a sector. Rows that leave them out
// keep -1, which matches no vertex, so the plane stays even.
struct SSectionPlane
{
    float a, b, e;
    int spikeX = -1, spikeY = -1;
};

// Height callback for TrnDeriveFromHeights, with the SSectionPlane passed as context. It turns a
// vertex index into a world position for cells of 10 and a corner at -80, so index 0 is -80 and
// index 16 is 80. With a = 0.1, e = 0 and the spike at (12, 3), x is 40 and the height is 4 + 30 =
// 34. When a and b are zero the cell size has no effect, so a terrain with other cells can use it
// too.
float SectionPlaneHeight(int x, int y, void* context)
{
    const auto* p = static_cast<const SSectionPlane*>(context);
    const float wx = static_cast<float>(x) * 10.0f - 80.0f, wy = static_cast<float>(y) * 10.0f - 80.0f;
    return p->a * wx + p->b * wy + p->e + (x == p->spikeX && y == p->spikeY ? 30.0f : 0.0f);
}

// Copies the record out of the grid's "twoQuad" extra data, so the caller's copy does not depend
// on the grid. The size is compared before the copy so that memcpy never reads past a shorter
// block. A missing block fails the test here but still returns a default record, which lets the
// caller's other checks run.
CTwoQuad SectionTwoQuad(const CClientTerrainSectionDivision2& s)
{
    CTwoQuad q;
    auto* data = NiDynamicCast(NiBinaryExtraData, s.GetGrid()->GetExtraData("twoQuad"));
    EXPECT_NE(nullptr, data);
    if (data && data->GetSize() == sizeof(q))
        std::memcpy(static_cast<void*>(&q), data->GetValue(), sizeof(q));
    return q;
}

} // namespace

// Adds the texture palette singleton to the terrain fixture, because the sectors' layer textures
// are compared with the ones the palette hands out.
class TerrainSectionTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        // The palette may exist already. m_bPalette records whether this fixture made it, so
        // TearDown destroys its own palette and leaves another owner's in place.
        if (!CTexturePalette::Exists())
        {
            CTexturePalette::Create();
            m_bPalette = true;
        }
    }
    void TearDown() override
    {
        if (m_bPalette)
            CTexturePalette::Destroy();
        TerrainTest::TearDown();
    }
    bool m_bPalette = false;
};

TEST_F(TerrainSectionTest, GridsCarryPositionsNormalsHolesAndTextureSets)
{
    datagen::STrnContent c = TerrainSampleContent(4, 1); // 2 x 2 sectors
    // One entry per sector, at index sx + 2 * sy. An empty optional means the sector has no hole
    // mask at all.
    c.holeMasks.assign(4, std::nullopt);
    std::array<uint8_t, 8> mask;
    // A set bit keeps a cell and a cleared bit cuts it. The byte is the cell's row and the bit its
    // column, so clearing bit 3 of byte 4 opens cell (3, 4).
    mask.fill(0xFF);
    mask[4] = static_cast<uint8_t>(~(1u << 3));
    c.holeMasks[1] = mask; // sector (1, 0): cell (3, 4)
    // Sector (0, 1) has a mask with every bit set. It must come out like the sectors with no mask,
    // with no vertex made transparent.
    c.holeMasks[2] = std::array<uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const NiPoint3 pos(1000.0f, 2000.0f, 55.0f);
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c), 4, pos));
    for (int sy = 0; sy < 2; ++sy)
        for (int sx = 0; sx < 2; ++sx)
        {
            SCOPED_TRACE(::testing::Message() << "sector " << sx << "," << sy);
            const CClientTerrainSectionDivision2* s = terrain.GetSection(sx, sy);
            NiTriShape* grid = s->GetGrid();
            ASSERT_NE(nullptr, grid);
            NiGeometryData* data = grid->GetModelData();
            // 8 x 8 cells have 9 x 9 corners, stored row by row, so vertex (i, j) is at j * 9 + i
            // and the last one is 80.
            ASSERT_EQ(81u, data->GetVertexCount());
            EXPECT_EQ(nullptr, data->GetNormals());
            EXPECT_EQ(3u, data->GetTextureSets());
            EXPECT_EQ(29, data->GetKeepFlags());
            EXPECT_EQ(31, data->GetCompressFlags());
            auto* tri = static_cast<NiTriShapeData*>(data);
            // 64 cells of two triangles with three indices each make 384. The indices are two
            // bytes wide, hence the 384 * 2 bytes in the comparison with the shared table.
            ASSERT_EQ(384u, tri->GetTriListLength());
            EXPECT_EQ(0, std::memcmp(tri->GetTriList(), CTerrain::ms_pIndices[3], 384 * 2));
            const NiPoint3* v = data->GetVertices();
            // Vertex (0, 0) at the sector's corner with the terrain's height (without pos.z).
            EXPECT_FLOAT_EQ(pos.x - 160.0f + 160.0f * sx, v[0].x);
            // Sectors are 160 wide and the terrain is centred on its position, so with pos.y =
            // 2000 the two rows start at 1840 and 2000.
            EXPECT_FLOAT_EQ(pos.y - 160.0f + 160.0f * sy, v[0].y);
            EXPECT_EQ(TerrainSampleHeight(8 * sx, 8 * sy, nullptr), v[0].z);
            // Vertex 80 is the sector's far corner, terrain vertex (8 * sx + 8, 8 * sy + 8).
            // Neighbouring sectors repeat their shared border vertices, and both copies need the
            // same height or a crack would open between the grids.
            EXPECT_EQ(TerrainSampleHeight(8 * sx + 8, 8 * sy + 8, nullptr), v[80].z);
            const NiPoint3& n = terrain.GetVertexNormal(8 * sx + 2, 8 * sy + 1);
            // Local vertex (2, 1) is entry 11. It is not a corner of the cut cell in sector (1,
            // 0), so its colour still holds the normal. Components from -1..1 are packed into
            // 0..1: a z of 1 gives a blue of 1, and a component of 0 gives 0.5.
            const NiColorA& col = data->GetColors()[1 * 9 + 2];
            EXPECT_FLOAT_EQ(n.x * 0.5f + 0.5f, col.r);
            EXPECT_FLOAT_EQ(n.z * 0.5f + 0.5f, col.b);
            int zeroAlpha = 0;
            for (int k = 0; k < 81; ++k)
                zeroAlpha += data->GetColors()[k].a == 0.0f;
            if (sx == 1 && sy == 0)
            {
                // Cell (3, 4) starts at vertex 4 * 9 + 3 = 39. Its other corners are 40 on the
                // same row and 48 and 49 on the next. The whole colour is zeroed, so these
                // vertices carry no packed normal either.
                EXPECT_EQ(4, zeroAlpha);
                for (int k : {39, 40, 48, 49})
                    EXPECT_EQ(NiColorA(0, 0, 0, 0), data->GetColors()[k]);
            }
            else
                EXPECT_EQ(0, zeroAlpha);
            const NiPoint2* uv0 = data->GetTextureSet(0);
            const NiPoint2* uv1 = data->GetTextureSet(1);
            const NiPoint2* uv2 = data->GetTextureSet(2);
            // The first set counts cells: it runs from 0 to 8 over a sector, so a texture on it
            // repeats once per cell.
            EXPECT_EQ(NiPoint2(8.0f, 8.0f), uv0[80]);
            EXPECT_EQ(NiPoint2(3.0f, 5.0f), uv0[5 * 9 + 3]);
            // The other two sets stretch once over the whole terrain. With two sectors per side
            // each covers a half: sector 1 runs from 0.5 to 1, where sector 0 ends at 0.5.
            for (const NiPoint2* set : {uv1, uv2})
            {
                EXPECT_FLOAT_EQ(0.5f * sx, set[0].x);
                EXPECT_FLOAT_EQ(0.5f * sy, set[0].y);
                EXPECT_FLOAT_EQ(0.5f * sx + 0.5f, set[80].x);
                EXPECT_FLOAT_EQ(0.5f * sy + 0.5f, set[80].y);
            }
            // The grid's world bound is the file's sector bound moved by the position.
            EXPECT_FLOAT_EQ(c.sectorBounds[static_cast<size_t>(sx + 2 * sy)][0] + pos.x,
                            grid->GetWorldBound().GetCenter().x);
            // "trnSect" names this sector.
            auto* handle = NiDynamicCast(NiIntegerExtraData, grid->GetExtraData("trnSect"));
            ASSERT_NE(nullptr, handle);
            // The extra data holds an integer handle rather than a pointer. Looking the handle up
            // must lead back to the same sector, which is how a picked grid is traced to its
            // sector.
            EXPECT_EQ(s, CClientTerrainSectionDivision2::FromHandle(handle->GetValue()));
            EXPECT_EQ(CTwoQuad::TWO_QUAD_TRN, SectionTwoQuad(*s).type);
        }
    EXPECT_TRUE(m_asserts.empty());
}

TEST_F(TerrainSectionTest, SectorHandlesDieWithTheirTerrain)
{
    // Declared outside the block so that the number outlives the terrain and can be looked up
    // after the sectors are gone.
    int32_t handle = 0;
    {
        CClientTerrainDivision2 terrain;
        ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(TerrainSampleContent(4, 1))));
        handle = terrain.GetSection(1, 1)->GetHandle();
        EXPECT_NE(0, handle);
        EXPECT_NE(handle, terrain.GetSection(0, 1)->GetHandle());
        EXPECT_EQ(terrain.GetSection(1, 1), CClientTerrainSectionDivision2::FromHandle(handle));
    }
    // A handle kept past its terrain must resolve to null, not to a destroyed sector. Zero is
    // never a sector's handle, so it can stand for none.
    EXPECT_EQ(nullptr, CClientTerrainSectionDivision2::FromHandle(handle));
    EXPECT_EQ(nullptr, CClientTerrainSectionDivision2::FromHandle(0));
}

TEST_F(TerrainSectionTest, TwoQuadsBoundTheSurface)
{
    struct SRow
    {
        const char* what;
        SSectionPlane plane;
    };
    // The three shapes separate the two quads: level ground makes them coincide, a slope tilts the
    // lower one alone, and a spike lifts the upper one away from the ground.
    const SRow rows[] = {
        {"flat", {0.0f, 0.0f, 12.0f}},
        {"tilted", {0.1f, -0.05f, 3.0f}},
        {"spike", {0.1f, 0.0f, 0.0f, 12, 3}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        datagen::STrnContent c;
        c.cellSize = 10.0f;
        SSectionPlane plane = row.plane;
        datagen::TrnDeriveFromHeights(c, SectionPlaneHeight, &plane);
        CClientTerrainDivision2 terrain;
        ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
        // This sector owns terrain vertices 8..16 in x and 0..8 in y, so the spike at (12, 3) is
        // its local vertex (4, 3), inside the sector and not on a border.
        const CClientTerrainSectionDivision2& s = *terrain.GetSection(1, 0);
        const CTwoQuad q = SectionTwoQuad(s);
        // Sector (1, 0) spans x 0..80, y -80..0 around the origin.
        EXPECT_FLOAT_EQ(0.0f, q.upper[0].x);
        EXPECT_FLOAT_EQ(-80.0f, q.upper[0].y);
        EXPECT_FLOAT_EQ(80.0f, q.upper[2].x);
        EXPECT_FLOAT_EQ(0.0f, q.upper[2].y);
        EXPECT_FLOAT_EQ(40.0f, q.centerX);
        EXPECT_FLOAT_EQ(-40.0f, q.centerY);
        // Starts below any height used here, so the first vertex replaces it. The loop then finds
        // the highest vertex independently of the record under test.
        float top = -1e30f;
        for (int j = 0; j <= 8; ++j)
            for (int i = 0; i <= 8; ++i)
            {
                const NiPoint3 v = s.GetVertex(i, j);
                top = std::max(top, v.z);
                // Every vertex lies between the quads' planes.
                const float below = q.lower[0].z + (v.x - q.lower[0].x) * (q.lower[1].z - q.lower[0].z) / 80.0f +
                                    (v.y - q.lower[0].y) * (q.lower[3].z - q.lower[0].z) / 80.0f;
                // The lower quad is evaluated as a plane from corner 0, with corner 1 giving the
                // slope in x and corner 3 the slope in y over 80 units. On the tilted row corner 0
                // is 7, corner 1 is 15 and corner 3 is 3, so the middle of the sector gives 7 + 4
                // - 2 = 9, the ground's own height. The tolerance covers rounding where the two
                // coincide.
                EXPECT_LE(below, v.z + 1e-3f);
            }
        // The upper quad is level at the highest vertex even when the ground slopes. On the tilted
        // row that vertex is (80, -80), at 8 + 4 + 3 = 15.
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(top, q.upper[k].z);
        if (row.plane.spikeX < 0)
        {
            // Without a spike the lower quad lies on the surface's own plane.
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(plane.a * q.lower[k].x + plane.b * q.lower[k].y + plane.e, q.lower[k].z, 1e-3f);
        }
        else
        {
            // The spike raises the top only; the lower quad stays parallel to the fitted plane.
            EXPECT_FLOAT_EQ(SectionPlaneHeight(12, 3, &plane), top);
            // The top is 34, so the lower corner at x = 0 has to stay below 9. The ground there is
            // 0, which leaves some room for the spike's influence on the fitted plane.
            EXPECT_GT(top - q.lower[0].z, 25.0f);
        }
        if (row.plane.a == 0.0f && row.plane.b == 0.0f)
        {
            EXPECT_FLOAT_EQ(12.0f, q.lower[2].z);
            EXPECT_FLOAT_EQ(0.0f, q.halfHeight);
        }
    }
}

TEST_F(TerrainSectionTest, RaysHitTheNearestUpwardTriangle)
{
    datagen::STrnContent c = TerrainSampleContent(5, 1); // 4 x 4 sectors, cells of 20
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
    const CClientTerrainSectionDivision2& s = *terrain.GetSection(3, 1);
    // Cell (2, 5) of sector (3, 1) is terrain cell (26, 13).
    const float x = -320.0f + 26.5f * 20.0f, y = -320.0f + 13.25f * 20.0f;
    // The point is (210, -55). It lies at (0.5, 0.25) inside its cell, off both diagonals, so the
    // ray goes through the inside of one triangle whichever way the cell is split. The cell
    // indices returned count over the whole terrain: 3 * 8 + 2 = 26 and 1 * 8 + 5 = 13.
    int32_t cx = -1, cy = -1;
    NiPoint3 hit;
    ASSERT_TRUE(s.Pick(NiPoint3(x, y, 500.0f), NiPoint3(0, 0, -1), cx, cy, hit));
    EXPECT_EQ(26, cx);
    EXPECT_EQ(13, cy);
    EXPECT_NEAR(terrain.GetHeight(x, y), hit.z, 1e-3f);
    // From below, looking up: every triangle faces up, so nothing is hit and nothing changes.
    cx = cy = -7;
    EXPECT_FALSE(s.Pick(NiPoint3(x, y, -500.0f), NiPoint3(0, 0, 1), cx, cy, hit));
    EXPECT_EQ(-7, cx);
    // Parallel to the ground far above it: nothing.
    EXPECT_FALSE(s.Pick(NiPoint3(x, y, 500.0f), NiPoint3(1, 0, 0), cx, cy, hit));
    // Another sector's cell is not this sector's.
    EXPECT_FALSE(s.Pick(NiPoint3(-300.0f, -300.0f, 500.0f), NiPoint3(0, 0, -1), cx, cy, hit));

    // The terrain's pick finds the sector through "trnSect" and keeps the nearest hit; an
    // aslant ray crossing several sectors hits the first ground it meets.
    NiPick picker;
    // Every record is needed, because the first bound hit need not contain the nearest ground. The
    // engine's picker stops at bounds here, and the triangle test is left to the sector's own
    // Pick.
    picker.SetPickType(NiPick::PICK_ALL);
    picker.SetIntersectType(NiPick::BOUND_HITS);
    ASSERT_TRUE(terrain.Pick(picker, NiPoint3(x, y, 500.0f), NiPoint3(0, 0, -1), cx, cy, hit));
    EXPECT_EQ(26, cx);
    EXPECT_EQ(13, cy);
    EXPECT_FALSE(terrain.Pick(picker, NiPoint3(x, y, -500.0f), NiPoint3(0, 0, 1), cx, cy, hit));
    NiPoint3 dir(1.0f, 0.5f, -0.3f);
    // Unit length makes t in the walk below a distance in world units, comparable with the
    // distance to the hit.
    dir = dir / dir.Length();
    ASSERT_TRUE(terrain.Pick(picker, NiPoint3(-310.0f, -300.0f, 40.0f), dir, cx, cy, hit));
    // Along the ray nothing before the hit is below the ground.
    for (float t = 0.0f; t < (hit - NiPoint3(-310.0f, -300.0f, 40.0f)).Length() - 0.5f; t += 2.0f)
    {
        // Had the pick returned a farther crossing, the samples between the first ground and the
        // hit would lie underground. The walk stops 0.5 short of the hit, where rounding could put
        // a point just below the surface.
        const NiPoint3 p = NiPoint3(-310.0f, -300.0f, 40.0f) + dir * t;
        EXPECT_GE(p.z + 1e-3f, terrain.GetHeight(p.x, p.y));
    }
}

namespace
{

// The defaults are the answer for a miss. The terrain's pick writes into one of these as well, so
// two misses compare equal only if it leaves its outputs untouched.
struct SRayAnswer
{
    bool hit = false;
    int32_t cellX = -1, cellY = -1;
    NiPoint3 point = NiPoint3(0.0f, 0.0f, 0.0f);
};

// The terrain's pick as a walk of the whole tree with no box in front of it: every record's
// sector asked in the picker's order, the nearest kept.
SRayAnswer WalkAllSectors(const CClientTerrainDivision2& terrain, NiPick& picker, const NiPoint3& origin,
                          const NiPoint3& dir)
{
    SRayAnswer a;
    // Infinity lets the first hit win whatever its distance.
    float best = std::numeric_limits<float>::infinity();
    picker.SetTarget(terrain.GetRootNode());
    picker.PickObjects(origin, dir);
    for (unsigned int r = 0; r < picker.GetResults().GetValidResultsCount(); ++r)
    {
        NiAVObject* object = picker.GetResults().GetRecord(r)->GetAVObject();
        auto* handle = NiDynamicCast(NiIntegerExtraData, object->GetExtraData("trnSect"));
        const CClientTerrainSectionDivision2* s =
            handle ? CClientTerrainSectionDivision2::FromHandle(handle->GetValue()) : nullptr;
        int32_t cx = 0, cy = 0;
        NiPoint3 p;
        // Skips objects without a sector handle, sectors of another terrain and sectors whose
        // bound was met but whose triangles were not.
        if (!s || s->GetTerrain() != &terrain || !s->Pick(origin, dir, cx, cy, p))
            continue;
        // Squared distances order hits the same way as distances and need no square root.
        const float d = (p - origin).SqrLength();
        // The strict comparison keeps the earlier record when two sectors give the same distance,
        // as on a shared border. The terrain's pick has to settle ties the same way, or the
        // reported cell would differ.
        if (d < best)
        {
            best = d;
            a = {true, cx, cy, p};
        }
    }
    return a;
}

} // namespace

TEST_F(TerrainSectionTest, SectorBoxesLeaveThePickAsTheWholeWalk)
{
    datagen::STrnContent c = TerrainSampleContent(5, 1); // 4 x 4 sectors of 160, from -320 to 320
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
    struct SRay
    {
        const char* name;
        NiPoint3 origin, dir;
        bool hit;
    };
    // The expected hit is written out so that the two picks cannot pass by being wrong together.
    // Several rays run exactly along borders: (-160, 0) is terrain vertex (8, 16), where four
    // sectors meet, so the answer there depends on how ties are settled.
    const SRay rays[] = {
        {"down over open ground", {-215.0f, 105.0f, 500.0f}, {0.0f, 0.0f, -1.0f}, true},
        {"aslant into the rising ground", {-310.0f, -300.0f, 40.0f}, {1.0f, 0.5f, -0.3f}, true},
        {"level through the slope", {-330.0f, 0.0f, 15.0f}, {1.0f, 0.0f, 0.0f}, true},
        {"down a cell edge", {-300.0f, -20.0f, 500.0f}, {0.0f, 0.0f, -1.0f}, true},
        {"down a sector corner", {-160.0f, 0.0f, 500.0f}, {0.0f, 0.0f, -1.0f}, true},
        {"along a sector edge", {-160.0f, -330.0f, 60.0f}, {0.0f, 1.0f, -0.2f}, true},
        {"from outside, inward and down", {-400.0f, -400.0f, 100.0f}, {1.0f, 1.0f, -0.5f}, true},
        {"from outside, away", {-400.0f, -400.0f, 100.0f}, {-1.0f, -1.0f, -0.5f}, false},
        {"up from above the ground", {0.0f, 0.0f, 100.0f}, {0.3f, 0.2f, 1.0f}, false},
        {"level above every sector", {-400.0f, 0.0f, 80.0f}, {1.0f, 0.0f, 0.0f}, false},
        {"up from below", {10.0f, 10.0f, -500.0f}, {0.0f, 0.0f, 1.0f}, false},
        {"outside the terrain, down", {400.0f, 0.0f, 500.0f}, {0.0f, 0.0f, -1.0f}, false},
    };
    // The result must not depend on how far the engine's picker goes, whether it tests triangles
    // itself or stops at bounds.
    for (NiPick::IntersectType type : {NiPick::TRIANGLE_HITS, NiPick::BOUND_HITS})
        for (const SRay& ray : rays)
        {
            SCOPED_TRACE(ray.name);
            const NiPoint3 dir = ray.dir / ray.dir.Length();
            // Each way gets its own picker, so the records of one cannot show up in the other's
            // results.
            NiPick walker;
            walker.SetIntersectType(type);
            const SRayAnswer old = WalkAllSectors(terrain, walker, ray.origin, dir);
            NiPick picker;
            picker.SetIntersectType(type);
            SRayAnswer now;
            now.hit = terrain.Pick(picker, ray.origin, dir, now.cellX, now.cellY, now.point);
            EXPECT_EQ(ray.hit, old.hit);
            EXPECT_EQ(old.hit, now.hit);
            EXPECT_EQ(old.cellX, now.cellX);
            EXPECT_EQ(old.cellY, now.cellY);
            // Compared exactly, without tolerance: skipping sectors may save work but must not
            // change a single bit of the hit point.
            EXPECT_EQ(old.point.x, now.point.x);
            EXPECT_EQ(old.point.y, now.point.y);
            EXPECT_EQ(old.point.z, now.point.z);
        }

    // The boxes follow the file's heights: a level ray over the first row's ground meets no box,
    // and on a flat ground with one raised corner only the raised sector's box.
    const NiPoint3 level(1.0f, 0.0f, 0.0f);
    const NiPoint3 over(-330.0f, -300.0f, 30.0f);
    // The ray enters from x = -330 at y = -300, inside the first row of sectors (y from -320 to
    // -160), so it is their height at 30 that has to rule these boxes out.
    bool anyMet = false;
    for (int32_t sx = 0; sx < 4; ++sx)
        anyMet = anyMet || terrain.GetSection(sx, 0)->RayMayMeetGrid(over, level);
    EXPECT_FALSE(anyMet);
    datagen::STrnContent raised = TerrainSampleContent(5, 1);
    // Vertex (30, 2) belongs to sector (3, 0), which owns vertices 24..32; sector (2, 0) ends at
    // 24 and stays flat.
    SSectionPlane plane{0.0f, 0.0f, 0.0f, 30, 2};
    datagen::TrnDeriveFromHeights(raised, SectionPlaneHeight, &plane);
    CClientTerrainDivision2 spiked;
    ASSERT_TRUE(LoadBytes(spiked, datagen::TrnBytes(raised)));
    // The ray is lowered to 25, between the flat ground at 0 and the spike at 30. It runs along
    // vertex row 1, where the ground is 0, so it meets the box without meeting a triangle. The box
    // answers only that a hit is possible.
    EXPECT_TRUE(spiked.GetSection(3, 0)->RayMayMeetGrid(over + NiPoint3(0.0f, 0.0f, -5.0f), level));
    EXPECT_FALSE(spiked.GetSection(2, 0)->RayMayMeetGrid(over + NiPoint3(0.0f, 0.0f, -5.0f), level));
}

TEST_F(TerrainSectionTest, LayersNameTheShaderAndFillTheSlots)
{
    datagen::STrnContent c = TerrainSampleContent(4, 1);
    // The sample's own weights are cleared so that the texels written below decide alone which
    // layers a sector uses.
    std::fill(c.mix1.begin(), c.mix1.end(), 0u);
    std::fill(c.mix2.begin(), c.mix2.end(), 0u);
    // Sector (1, 0): layer 2 at one texel (weight 1 is enough), layer 6 at another.
    c.mix1[32 + 5 + 64 * 7] = 0x01u << 16;
    // The mix textures are 64 x 64 texels, 32 x 32 for each sector. Each texel holds four layer
    // weights, the lowest byte first: layers 0..3 in mix1 and 4..7 in mix2. Byte 2 here is
    // therefore layer 6, and x = 63, y = 31 is the last texel of sector (1, 0).
    c.mix2[63 + 64 * 31] = 0x80u << 16;
    // Sector (0, 1): layers 0, 3, 5 and 7.
    c.mix1[64 * 40] = 0xFF0000FFu;
    c.mix2[64 * 40 + 1] = 0xFF00FF00u;
    CClientTerrainDivision2 terrain;
    ASSERT_TRUE(LoadBytes(terrain, datagen::TrnBytes(c)));
    struct SRow
    {
        int sx, sy;
        const char* name;
        int16_t counts[2];
        std::vector<const char*> layers; // slot 3 onward
    };
    // The digits in a name are the used layers in ascending order, and the two counts split them
    // by mix texture. For "trn_sil_0357" layers 0 and 3 come from the first and 5 and 7 from the
    // second. A sector with no weights still names layer 0, but has zero counts and no layer map.
    const SRow rows[] = {
        {0, 0, "trn_sil_0", {0, 0}, {}},
        {1, 0, "trn_sil_26", {1, 1}, {"sand.dds", "mud.dds"}},
        {0, 1, "trn_sil_0357", {2, 2}, {"grass.dds", "dirt.dds", "snow.dds", "gravel.dds"}},
    };
    // The shaders the sectors name, as a shader library would make them.
    std::vector<NiSingleShaderMaterialPtr> materials;
    for (const char* name : {"trn_sil_0", "trn_sil_26", "trn_sil_0357", "Terrain_V_P_SHADER_W_MONO"})
    {
        NiShaderPtr shader = new NiShader;
        shader->SetName(name);
        // The list holds a reference to each material until the test ends. They have to exist
        // before the shaders are applied, since the sectors ask for them by name.
        materials.push_back(NiDynamicCast(NiSingleShaderMaterial, NiSingleShaderMaterial::Create(shader, true)));
    }
    for (int k = 0; k < 4; ++k)
        terrain.ProcessApplyShaders();
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        const CClientTerrainSectionDivision2& s = *terrain.GetSection(row.sx, row.sy);
        EXPECT_EQ(row.name, s.GetShaderName());
        EXPECT_EQ(row.counts[0], s.GetNumLayerInPass()[0]);
        EXPECT_EQ(row.counts[1], s.GetNumLayerInPass()[1]);
        auto* property = static_cast<NiTexturingProperty*>(s.GetGrid()->GetProperty(NiProperty::TEXTURING));
        ASSERT_NE(nullptr, property);
        // Slots 0 to 2 are taken by the lightmap and the two mix textures even when no layer is
        // used, so sector (1, 0) with two layers has 5 maps.
        EXPECT_EQ(3u + row.layers.size(), property->GetShaderMapCount());
        for (unsigned int slot = 0; slot < property->GetShaderMapCount(); ++slot)
        {
            const NiTexturingProperty::ShaderMap* map = property->GetShaderMap(slot);
            ASSERT_NE(nullptr, map);
            EXPECT_EQ(slot, map->GetTextureIndex());
            EXPECT_EQ(NiTexturingProperty::WRAP_S_WRAP_T, map->GetClampMode());
            EXPECT_EQ(NiTexturingProperty::FILTER_BILERP, map->GetFilterMode());
        }
        EXPECT_EQ(terrain.GetLightmapTexture(), property->GetShaderMap(0)->GetTexture());
        EXPECT_EQ(terrain.GetMixTexture(), property->GetShaderMap(1)->GetTexture());
        EXPECT_EQ(terrain.GetMixTexture2(), property->GetShaderMap(2)->GetTexture());
        for (size_t k = 0; k < row.layers.size(); ++k)
        {
            // The palette returns the same object for a name it has already loaded, so comparing
            // pointers is enough.
            NiTexture* expected = CTexturePalette::Get()->FindOrLoadTexture(row.layers[k]);
            EXPECT_EQ(expected, property->GetShaderMap(static_cast<unsigned int>(3 + k))->GetTexture());
        }
    }

    // The wire switch re-applies the wire shader to every sector and back; the maps stay.
    auto active = [&terrain](int sx, int sy) {
        // A grid without an active material gives "(none)", so the comparison fails with a
        // readable text instead of reading through null.
        NiMaterial* m = terrain.GetSection(sx, sy)->GetGrid()->GetActiveMaterial();
        return m ? std::string(m->GetName()) : std::string("(none)");
    };
    EXPECT_EQ("trn_sil_26", active(1, 0));
    terrain.SetWire(true);
    EXPECT_EQ("Terrain_V_P_SHADER_W_MONO", active(1, 0));
    EXPECT_EQ("Terrain_V_P_SHADER_W_MONO", active(0, 1));
    terrain.SetWire(false);
    EXPECT_EQ("trn_sil_26", active(1, 0));
    EXPECT_EQ("trn_sil_0357", active(0, 1));
    // Three fixed maps and two layers. Switching the wire on and off must neither append the maps
    // again nor drop them.
    EXPECT_EQ(5u,
              static_cast<NiTexturingProperty*>(terrain.GetSection(1, 0)->GetGrid()->GetProperty(NiProperty::TEXTURING))
                  ->GetShaderMapCount());
}
