// Projected decals over a scripted terrain and hand-made static shapes: cell ranges and their
// checkerboard triangulation, the height factor, re-texturing without rebuilds, holes, the model
// part's shape choice, the upright test and the vertex and index budgets, colours, the kinds and
// the renderer's two decal lists.
#include "SceneTestSupport.h"

#include "client/render/Renderer.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/Decal.h"
#include "client/tables/DecalInfo.h"
#include "client/ui/core/UIManager.h"
#include "client/world/CollisionManager.h"
#include "client/world/CollisionTestSupport.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicEffectState.h"
#include "engine/main/NiGeometryData.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTriBasedGeomData.h"
#include "engine/main/NiShader.h"
#include "engine/system/NiMemObject.h"
#include "support/PlainTestMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
constexpr float kDecalPi = 3.14159265f;

// A shape of `triangles` copies of one triangle over three vertices, placed at `at`.
NiTriShape* DecalTestShape(const NiPoint3 (&corners)[3], unsigned short triangles = 1)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 3));
    for (int i = 0; i < 3; ++i)
        points[i] = corners[i];
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 3 * triangles));
    for (unsigned short t = 0; t < triangles; ++t)
    {
        indices[3 * t] = 0;
        indices[3 * t + 1] = 1;
        indices[3 * t + 2] = 2;
    }
    return new NiTriShape(3, points, nullptr, nullptr, nullptr, 0, 0, triangles, indices);
}

// A small flat triangle around (x, y) at height z, facing up.
NiTriShape* DecalFlatShape(float x, float y, float z, unsigned short triangles = 1)
{
    const NiPoint3 corners[3] = {NiPoint3(x - 1, y - 1, z), NiPoint3(x + 1, y - 1, z), NiPoint3(x, y + 1, z)};
    return DecalTestShape(corners, triangles);
}

// A material that counts the checks of the shader a geometry keeps and makes a new shader
// whenever one is asked for.
class DecalCountingMaterial : public PlainTestMaterial
{
public:
    DecalCountingMaterial() : PlainTestMaterial(NiFixedString("DecalCounting")) {}
    bool IsShaderCurrent(NiShader*, NiGeometry*, const NiSkinInstance*, const NiPropertyState*,
                         const NiDynamicEffectState*, uint32_t) override
    {
        ++checks;
        return current;
    }
    NiShader* GetCurrentShader(NiGeometry*, const NiSkinInstance*, const NiPropertyState*, const NiDynamicEffectState*,
                               uint32_t) override
    {
        ++made;
        shaders.push_back(new NiShader);
        return shaders.back();
    }
    int checks = 0;
    int made = 0;
    bool current = true;
    std::vector<NiShaderPtr> shaders;
};

class DecalTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CGameWorld::Create();
        m_scene = new NiNode;
        ASSERT_TRUE(m_world.Attach(*Ground()));
        m_world.roots.push_back(m_scene);
    }
    void TearDown() override
    {
        m_scene = nullptr;
        m_world.Release();
        CGameWorld::Destroy();
        SceneTest::TearDown();
    }
    CCollisionManager* Ground() { return CGameWorld::Get()->GetCollisionManager(); }
    // Adds a static shape under the scene root, optionally tagged and alpha blended.
    void AddStatic(NiTriShape* shape, bool floorTag = false, bool blended = false)
    {
        if (floorTag)
            shape->AddExtraData(new NiStringExtraData("fl"));
        if (blended)
        {
            NiAlphaProperty* alpha = new NiAlphaProperty;
            alpha->SetAlphaBlending(true);
            shape->AttachProperty(alpha);
        }
        m_scene->AttachChild(shape);
        m_scene->Update(0.0f);
        m_scene->UpdateProperties();
    }
    // A new empty scene root in place of the last one.
    void NewScene()
    {
        m_scene = new NiNode;
        m_world.roots.back() = m_scene;
    }
    static void InitDecal(CDecal& decal, float size, int32_t capacity = 300, float depth = 7.0f)
    {
        decal.Init(size, size, capacity, depth, "decal.dds", NiColorA(1.0f, 0.5f, 0.25f, 1.0f));
    }

    CCollisionTestWorld m_world;
    NiNodePtr m_scene;
};

TEST_F(DecalTest, CellRangesAndTriangleCounts)
{
    struct Row
    {
        float x, y, width, length;
        int32_t x0, x1, y0, y1;
    };
    const Row rows[] = {
        {10, 10, 14, 14, 0, 1, 0, 1},     {20, 20, 14, 14, 0, 2, 0, 2},
        {-25, 10, 0, 14, -2, -1, 0, 1}, // floor and ceiling proper below zero
        {-10, -10, 14, 14, -1, 0, -1, 0}, {0, 0, 60, 20, -2, 2, -1, 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y << " " << r.width << "x" << r.length);
        CDecal decal;
        decal.Init(r.width, r.length, 300, 7.0f, "decal.dds", NiColorA(1, 1, 1, 1));
        decal.SetPosition(NiPoint3(r.x, r.y, 0.0f));
        int32_t x0, x1, y0, y1;
        decal.GetCellRange(x0, x1, y0, y1);
        EXPECT_EQ(x0, r.x0);
        EXPECT_EQ(x1, r.x1);
        EXPECT_EQ(y0, r.y0);
        EXPECT_EQ(y1, r.y1);
        EXPECT_EQ(decal.GetTerrainVertexCount(), (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1));
        EXPECT_EQ(decal.GetTerrainTriangleCount(), (r.x1 - r.x0) * (r.y1 - r.y0) * 2);
        EXPECT_LE(decal.GetTerrainVertexCount(), decal.GetMaxTerrainVertex());
        ASSERT_NE(decal.GetTerrainShape(), nullptr);
        EXPECT_EQ(decal.GetTerrainShape()->GetModelData()->GetVertexCount(), decal.GetTerrainVertexCount());
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(DecalTest, DiagonalsFollowTheTerrainCheckerboard)
{
    // Cells (0,0) and (1,0): three vertices a row (0,0) (20,0) (40,0) / (0,20) (20,20) (40,20).
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(20.0f, 10.0f, 0.0f));
    ASSERT_EQ(decal.GetTerrainTriangleCount(), 4);
    const unsigned short* i = decal.GetTerrainIndices();
    // Cell (0, 0) split along (0,0)-(20,20): vertices 0 and 4.
    const unsigned short expected[12] = {0, 1, 4, 0, 4, 3, 1, 2, 4, 4, 2, 5};
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(i[k], expected[k]) << k;
    // Cell (1, 0) split along (40,0)-(20,20): vertices 2 and 4 (the second cell's triangles).
    const NiPoint3* v = decal.GetTerrainVertices();
    EXPECT_EQ(v[2], NiPoint3(40.0f, 0.0f, 0.2f));
    EXPECT_EQ(v[4], NiPoint3(20.0f, 20.0f, 0.2f));
}

TEST_F(DecalTest, HeightFactorAndHoles)
{
    struct Row
    {
        float z;
        float terrain;
        float factor;
    };
    const Row rows[] = {
        {16.0f, 0.0f, 0.5f},
        {40.0f, 0.0f, 1.0f},
        {-5.0f, 0.0f, 0.0f},
        {58.0f, 50.0f, 0.25f},
        // Beside a hole the decal's own height counts: nothing above the ground.
        {30.0f, CCollisionManager::TERRAIN_HOLE_HEIGHT, 0.0f},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.z << " over " << r.terrain);
        const float terrain = r.terrain;
        m_world.terrain.vertex = [terrain](float, float, float& h) {
            h = terrain;
            return true;
        };
        CDecal decal;
        InitDecal(decal, 14.0f);
        decal.SetPosition(NiPoint3(10.0f, 10.0f, r.z));
        EXPECT_FLOAT_EQ(decal.m_heightFactor, r.factor);
        const float expectedZ = (r.terrain == CCollisionManager::TERRAIN_HOLE_HEIGHT ? r.z : r.terrain) + 0.2f;
        for (int32_t k = 0; k < decal.GetTerrainVertexCount(); ++k)
            EXPECT_FLOAT_EQ(decal.GetTerrainVertices()[k].z, expectedZ);
    }
    m_world.terrain.vertex = nullptr;
}

TEST_F(DecalTest, NoTerrainSectionGivesTheDecalsHeight)
{
    m_world.terrain.vertex = [](float x, float, float& h) {
        h = 5.0f;
        return x < 10.0f; // only the left column has a section
    };
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(10.0f, 10.0f, 3.0f));
    const NiPoint3* v = decal.GetTerrainVertices();
    EXPECT_FLOAT_EQ(v[0].z, 5.2f);
    EXPECT_FLOAT_EQ(v[1].z, 3.2f);
    // The height factor's default is 0: 3 above nothing known.
    EXPECT_FLOAT_EQ(decal.m_heightFactor, 3.0f / 32.0f);
    m_world.terrain.vertex = nullptr;
}

TEST_F(DecalTest, WithoutTerrainTheDecalLiesAtItsOwnHeight)
{
    // The manager's default height is no ground: the decal's own height holds everywhere.
    Ground()->SetDefaultHeight(12.0f);
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(10.0f, 10.0f, 28.0f));
    for (int32_t k = 0; k < decal.GetTerrainVertexCount(); ++k)
        EXPECT_FLOAT_EQ(decal.GetTerrainVertices()[k].z, 28.2f);
    EXPECT_FLOAT_EQ(decal.m_heightFactor, 28.0f / 32.0f);
}

TEST_F(DecalTest, RepeatsAndSmallMovesKeepTheMeshes)
{
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f)); // the sentinels make even the origin build
    NiTriShape* first = decal.GetTerrainShape();
    ASSERT_NE(first, nullptr);
    // The vertex under the centre is (0, 0): u = -(0 - 0)/14 + 0.5.
    const NiPoint3* v = decal.GetTerrainVertices();
    for (int32_t k = 0; k < decal.GetTerrainVertexCount(); ++k)
    {
        EXPECT_FLOAT_EQ(decal.GetTerrainUVs()[k].x, -v[k].x / 14.0f + 0.5f);
        EXPECT_FLOAT_EQ(decal.GetTerrainUVs()[k].y, -v[k].y / 14.0f + 0.5f);
    }

    // The same point: nothing changes, not even the height factor under a new terrain.
    m_world.terrain.vertex = [](float, float, float& h) {
        h = -16.0f;
        return true;
    };
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(decal.m_heightFactor, 0.0f);
    EXPECT_EQ(decal.GetTerrainShape(), first);

    // Only z: the height factor moves, the texture coordinates are flagged, not recomputed.
    first->GetModelData()->ClearRevisionID();
    decal.SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
    const NiPoint2 before = decal.GetTerrainUVs()[0];
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f + 1.0f));
    EXPECT_FLOAT_EQ(decal.m_heightFactor, 17.0f / 32.0f);
    EXPECT_EQ(decal.GetTerrainShape(), first);
    EXPECT_NE(first->GetModelData()->GetDirtyFlags() & NiGeometryData::TEXTURE_MASK, 0);
    EXPECT_EQ(decal.GetTerrainUVs()[0].x, before.x);
    EXPECT_EQ(decal.GetTerrainUVs()[0].y, before.y);

    // A move in x within the cell range: same mesh, the turned axes apply.
    EXPECT_EQ(decal.GetUAxis(), NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(decal.GetVAxis(), NiPoint3(1.0f, 0.0f, 0.0f));
    decal.SetPosition(NiPoint3(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(decal.GetTerrainShape(), first);
    for (int32_t k = 0; k < decal.GetTerrainVertexCount(); ++k)
    {
        EXPECT_FLOAT_EQ(decal.GetTerrainUVs()[k].x, -v[k].y / 14.0f + 0.5f);
        EXPECT_FLOAT_EQ(decal.GetTerrainUVs()[k].y, (v[k].x - 1.0f) / 14.0f + 0.5f);
    }
}

// A move to other cells refills the terrain shape the decal has: the shape holds the new range's
// vertices, triangles (the active ones of a list as long as the decal's index room, so that the
// renderer's index buffer holds any range) and bound, is flagged to be packed whole, and matches
// what a decal laid there first builds.
TEST_F(DecalTest, AMoveToOtherCellsRefillsTheTerrainShapeInPlace)
{
    m_world.terrain.vertex = [](float x, float y, float& h) {
        h = 0.05f * x - 0.02f * y;
        return true;
    };
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(10.0f, 10.0f, 0.0f)); // one cell each way: 4 vertices
    const NiTriShapePtr shape = decal.GetTerrainShape();
    ASSERT_NE(shape, nullptr);
    const struct
    {
        NiPoint3 at;
        int32_t vertices;
    } moves[] = {
        {NiPoint3(70.0f, 10.0f, 0.0f), 4},   // other cells, the same counts
        {NiPoint3(100.0f, 10.0f, 0.0f), 6},  // across a cell edge in x: more vertices
        {NiPoint3(100.0f, 100.0f, 0.0f), 9}, // and in y
        {NiPoint3(-30.0f, -50.0f, 0.0f), 4}, // back to fewer
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(testing::Message() << move.at.x << "," << move.at.y);
        shape->GetModelData()->ClearRevisionID();
        decal.SetPosition(move.at);
        ASSERT_EQ(decal.GetTerrainShape(), shape);
        EXPECT_EQ(shape->GetParent(), decal.GetRootNode());
        EXPECT_EQ(decal.GetTerrainVertexCount(), move.vertices);
        const auto* data = static_cast<const NiTriBasedGeomData*>(shape->GetModelData());
        EXPECT_EQ(data->GetVertexCount(), decal.GetTerrainVertexCount());
        EXPECT_EQ(data->GetActiveVertexCount(), decal.GetTerrainVertexCount());
        EXPECT_EQ(data->GetActiveTriangleCount(), decal.GetTerrainTriangleCount());
        EXPECT_EQ(data->GetTriangleCount(), decal.GetMaxTerrainIndex() / 3);
        EXPECT_EQ(data->GetDirtyFlags() & NiGeometryData::DIRTY_MASK, NiGeometryData::DIRTY_MASK);

        CDecal fresh;
        InitDecal(fresh, 14.0f);
        fresh.SetPosition(move.at);
        ASSERT_EQ(fresh.GetTerrainVertexCount(), decal.GetTerrainVertexCount());
        for (int32_t k = 0; k < decal.GetTerrainVertexCount(); ++k)
        {
            EXPECT_EQ(decal.GetTerrainVertices()[k], fresh.GetTerrainVertices()[k]) << k;
            EXPECT_EQ(decal.GetTerrainUVs()[k].x, fresh.GetTerrainUVs()[k].x) << k;
            EXPECT_EQ(decal.GetTerrainUVs()[k].y, fresh.GetTerrainUVs()[k].y) << k;
        }
        for (int32_t k = 0; k < 3 * decal.GetTerrainTriangleCount(); ++k)
            EXPECT_EQ(decal.GetTerrainIndices()[k], fresh.GetTerrainIndices()[k]) << k;
        const NiBound& bound = data->GetBound();
        const NiBound& expected = fresh.GetTerrainShape()->GetModelData()->GetBound();
        EXPECT_EQ(bound.GetCenter(), expected.GetCenter());
        EXPECT_EQ(bound.GetRadius(), expected.GetRadius());
        EXPECT_EQ(shape->GetWorldBound().GetCenter(), fresh.GetTerrainShape()->GetWorldBound().GetCenter());
    }
}

// A move to other cells over a ground that counts its changes takes the corners the last range
// shares with the new one (their heights the terrain's own) from the last mesh, and asks the
// terrain only for the others: the mesh is the one a decal laid there first builds, bit for bit.
// A change of the ground (a terrain loaded or dropped, heights raised) makes it ask every corner;
// a hole's or a missing terrain's corner, which takes the decal's height, is asked again each time.
TEST_F(DecalTest, ARebuildKeepsTheSharedCornersWhileTheGroundStands)
{
    uint32_t revision = 7;
    bool eastLoaded = false; // the terrain from x = 60 on
    float raise = 0.0f;
    int32_t asked = 0;
    m_world.terrain.revision = [&](uint32_t& r) {
        r = revision;
        return true;
    };
    m_world.terrain.vertex = [&](float x, float y, float& h) {
        ++asked;
        if (x >= 60.0f && !eastLoaded)
            return false;
        h = x == 80.0f && y == 40.0f ? CCollisionManager::TERRAIN_HOLE_HEIGHT : 0.37f * x - 0.11f * y + raise;
        return true;
    };
    enum EAsked
    {
        NONE, // no rebuild
        SOME, // corners kept, the others asked
        ALL,  // every corner asked
    };
    enum EChange
    {
        STANDS,
        LOAD_EAST,
        DROP_EAST,
        RAISE,
        UNCOUNTED, // the terrain stops counting its changes
    };
    struct Row
    {
        const char* what;
        EChange change;
        NiPoint3 p;
        EAsked corners;
    };
    const Row rows[] = {
        {"first placement", STANDS, NiPoint3(30.0f, 30.0f, 3.0f), ALL},
        {"within the cells", STANDS, NiPoint3(31.0f, 30.0f, 3.0f), NONE},
        {"across a cell edge in x", STANDS, NiPoint3(40.0f, 30.0f, 3.0f), SOME},
        {"across a cell edge in y", STANDS, NiPoint3(40.0f, 45.0f, 3.0f), SOME},
        {"only z", STANDS, NiPoint3(40.0f, 45.0f, 5.0f), NONE},
        {"onto the missing terrain's border", STANDS, NiPoint3(58.0f, 30.0f, 5.0f), SOME},
        {"a terrain loaded under it", LOAD_EAST, NiPoint3(79.0f, 30.0f, 5.0f), ALL},
        {"heights raised", RAISE, NiPoint3(90.0f, 30.0f, 6.0f), ALL},
        {"the hole's corner at a new height", STANDS, NiPoint3(101.0f, 30.0f, 8.0f), SOME},
        {"the terrain dropped under it", DROP_EAST, NiPoint3(121.0f, 30.0f, 8.0f), ALL},
        {"off every terrain", STANDS, NiPoint3(141.0f, 30.0f, 9.0f), ALL},
        {"back over ground", STANDS, NiPoint3(40.0f, 30.0f, 3.0f), ALL},
        {"along it again", STANDS, NiPoint3(50.0f, 30.0f, 3.0f), SOME},
        {"a ground without a count", UNCOUNTED, NiPoint3(60.0f, 30.0f, 3.0f), ALL},
        {"and again", STANDS, NiPoint3(70.0f, 30.0f, 3.0f), ALL},
    };
    CDecal decal;
    InitDecal(decal, 50.0f);
    std::vector<NiPoint3> last;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        switch (r.change)
        {
        case STANDS: break;
        case LOAD_EAST:
            eastLoaded = true;
            ++revision;
            break;
        case DROP_EAST:
            eastLoaded = false;
            ++revision;
            break;
        case RAISE:
            raise += 2.5f;
            ++revision;
            break;
        case UNCOUNTED:
            m_world.terrain.revision = nullptr;
            eastLoaded = true;
            break;
        }
        asked = 0;
        decal.SetPosition(r.p);
        const int32_t cornersAsked = asked - 1; // one more for the height factor
        const int32_t count = decal.GetTerrainVertexCount();
        switch (r.corners)
        {
        case NONE: EXPECT_EQ(cornersAsked, 0); break;
        case SOME:
            EXPECT_GT(cornersAsked, 0);
            EXPECT_LT(cornersAsked, count);
            break;
        case ALL: EXPECT_EQ(cornersAsked, count); break;
        }

        if (r.corners == NONE)
        {
            // The same cells: the mesh stays as it was (a corner off the terrain keeps the decal's
            // height of its build).
            ASSERT_EQ(static_cast<size_t>(count), last.size());
            for (int32_t k = 0; k < count; ++k)
                EXPECT_EQ(std::memcmp(&decal.GetTerrainVertices()[k], &last[k], sizeof(NiPoint3)), 0) << k;
            continue;
        }
        last.assign(decal.GetTerrainVertices(), decal.GetTerrainVertices() + count);

        CDecal fresh;
        InitDecal(fresh, 50.0f);
        fresh.SetPosition(r.p);
        ASSERT_EQ(fresh.GetTerrainVertexCount(), count);
        ASSERT_EQ(fresh.GetTerrainTriangleCount(), decal.GetTerrainTriangleCount());
        for (int32_t k = 0; k < count; ++k)
        {
            const NiPoint3& a = decal.GetTerrainVertices()[k];
            const NiPoint3& b = fresh.GetTerrainVertices()[k];
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0)
                << k << ": " << a.x << ' ' << a.y << ' ' << a.z << " vs " << b.z;
            EXPECT_EQ(decal.GetTerrainUVs()[k].x, fresh.GetTerrainUVs()[k].x) << k;
            EXPECT_EQ(decal.GetTerrainUVs()[k].y, fresh.GetTerrainUVs()[k].y) << k;
        }
        for (int32_t k = 0; k < 3 * decal.GetTerrainTriangleCount(); ++k)
            EXPECT_EQ(decal.GetTerrainIndices()[k], fresh.GetTerrainIndices()[k]) << k;
    }
    m_world.terrain.vertex = nullptr;
    m_world.terrain.revision = nullptr;
}

// The ground's count is the manager's terrain's, and moves when the terrain is set again (a new
// manager made where the last one was counts apart): a decal laid over it asks every corner.
TEST_F(DecalTest, TheGroundsCountMovesWithItsTerrainAndManager)
{
    m_world.terrain.revision = [](uint32_t& r) {
        r = 3;
        return true;
    };
    uint64_t first = 0;
    ASSERT_TRUE(Ground()->GetTerrainRevision(first));
    uint64_t again = 0;
    ASSERT_TRUE(Ground()->GetTerrainRevision(again));
    EXPECT_EQ(again, first);
    ASSERT_TRUE(m_world.Attach(*Ground()));
    ASSERT_TRUE(Ground()->GetTerrainRevision(again));
    EXPECT_NE(again, first);
    CCollisionManager other;
    EXPECT_FALSE(other.GetTerrainRevision(again)); // no terrain yet
    ASSERT_TRUE(m_world.Attach(other));
    uint64_t others = 0;
    ASSERT_TRUE(other.GetTerrainRevision(others));
    EXPECT_NE(others, again);
    other.Reset();
    EXPECT_FALSE(other.GetTerrainRevision(others));
    m_world.terrain.revision = nullptr;
    EXPECT_FALSE(Ground()->GetTerrainRevision(again));
}

// A decal laid again keeps what it holds and builds as a new one laid with the same values; any
// other values, or a decal not yet laid, are refused and change nothing.
TEST_F(DecalTest, ARecycledDecalBuildsAsANewOne)
{
    const NiColorA color(1.0f, 0.5f, 0.25f, 1.0f);
    CDecal decal;
    EXPECT_FALSE(decal.Recycle(14.0f, 14.0f, 300, 7.0f, "decal.dds", color)) << "nothing laid yet";
    InitDecal(decal, 14.0f);
    decal.SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
    decal.SetPosition(NiPoint3(10.0f, 10.0f, 0.0f));
    decal.SetAlpha(0.1f);
    NiNode* root = decal.GetRootNode();
    NiTriShape* shape = decal.GetTerrainShape();
    const struct
    {
        float width, length;
        int32_t capacity;
        float depth;
        const char* texture;
    } refused[] = {{12.0f, 14.0f, 300, 7.0f, "decal.dds"}, {14.0f, 12.0f, 300, 7.0f, "decal.dds"},
                   {14.0f, 14.0f, 30, 7.0f, "decal.dds"},  {14.0f, 14.0f, 300, 5.0f, "decal.dds"},
                   {14.0f, 14.0f, 300, 7.0f, "other.dds"}, {14.0f, 14.0f, 300, 7.0f, nullptr}};
    for (const auto& r : refused)
    {
        EXPECT_FALSE(decal.Recycle(r.width, r.length, r.capacity, r.depth, r.texture, color))
            << r.width << " " << r.length << " " << r.capacity << " " << r.depth;
        EXPECT_FLOAT_EQ(decal.GetColor().a, 0.1f);
    }

    ASSERT_TRUE(decal.Recycle(14.0f, 14.0f, 300, 7.0f, "decal.dds", color));
    EXPECT_EQ(decal.GetColor(), color);
    EXPECT_EQ(decal.GetUAxis(), NiPoint3(-1.0f, 0.0f, 0.0f)) << "the direction is laid again too";
    // The same place builds again: the placement was forgotten.
    decal.SetPosition(NiPoint3(10.0f, 10.0f, 0.0f));
    EXPECT_EQ(decal.GetRootNode(), root);
    EXPECT_EQ(decal.GetTerrainShape(), shape);
    CDecal fresh;
    InitDecal(fresh, 14.0f);
    fresh.SetPosition(NiPoint3(10.0f, 10.0f, 0.0f));
    ASSERT_EQ(decal.GetTerrainVertexCount(), fresh.GetTerrainVertexCount());
    for (int32_t k = 0; k < decal.GetTerrainVertexCount(); ++k)
    {
        EXPECT_EQ(decal.GetTerrainUVs()[k].x, fresh.GetTerrainUVs()[k].x) << k;
        EXPECT_EQ(decal.GetTerrainUVs()[k].y, fresh.GetTerrainUVs()[k].y) << k;
        EXPECT_EQ(decal.GetTerrainColors()[k], color) << k;
    }
}

TEST_F(DecalTest, ModelPartChoosesFloorsAndOpaqueSmallShapes)
{
    struct Row
    {
        const char* what;
        unsigned short triangles;
        bool floorTag;
        bool blended;
        bool used;
    };
    const Row rows[] = {
        {"floor of 5000 triangles", 5000, true, false, true},
        {"untagged 5000 triangles", 5000, false, false, false},
        {"untagged alpha blended", 1, false, true, false},
        {"untagged opaque", 1, false, false, true},
        {"blended floor", 1, true, true, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        AddStatic(DecalFlatShape(5.0f, 5.0f, 1.0f, r.triangles), r.floorTag, r.blended);
        CDecal decal;
        InitDecal(decal, 14.0f, 30);
        decal.SetPosition(NiPoint3(5.0f, 5.0f, 0.0f));
        EXPECT_EQ(decal.GetModelShape() != nullptr, r.used);
        if (r.used)
        {
            EXPECT_EQ(decal.GetModelVertexCount() % 3, 0);
            EXPECT_GE(decal.GetModelVertexCount(), 3);
            // Lifted 0.3 along the face normal.
            EXPECT_FLOAT_EQ(decal.GetModelVertices()[0].z, 1.3f);
        }
        NewScene();
    }
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(DecalTest, OnlyNearlyUprightTrianglesTakeTheDecal)
{
    struct Row
    {
        float degrees;
        bool used;
    };
    const Row rows[] = {{0.0f, true}, {79.0f, true}, {81.0f, false}, {180.0f, false}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.degrees);
        // A triangle tilted about the x axis by the angle, through the decal's centre.
        const float c = std::cos(r.degrees * kDecalPi / 180.0f);
        const float s = std::sin(r.degrees * kDecalPi / 180.0f);
        const NiPoint3 corners[3] = {NiPoint3(-2.0f, -2.0f * c, -2.0f * s), NiPoint3(2.0f, -2.0f * c, -2.0f * s),
                                     NiPoint3(0.0f, 2.0f * c, 2.0f * s)};
        AddStatic(DecalTestShape(corners));
        CDecal decal;
        InitDecal(decal, 14.0f, 30);
        decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(decal.GetModelShape() != nullptr, r.used);
        NewScene();
    }
}

TEST_F(DecalTest, ClippedToTheBoxAroundThePosition)
{
    // A large flat triangle: the box reaches the full width from the centre (14 each way).
    const NiPoint3 corners[3] = {NiPoint3(-100, -100, 0), NiPoint3(100, -100, 0), NiPoint3(0, 100, 0)};
    AddStatic(DecalTestShape(corners), true);
    CDecal decal;
    InitDecal(decal, 14.0f, 30);
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(decal.GetModelShape(), nullptr);
    EXPECT_EQ(decal.GetModelVertexCount(), 4); // the square of the box
    for (int32_t k = 0; k < decal.GetModelVertexCount(); ++k)
    {
        EXPECT_NEAR(std::fabs(decal.GetModelVertices()[k].x), 14.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(decal.GetModelVertices()[k].y), 14.0f, 1e-3f);
    }
    EXPECT_EQ(decal.GetModelTriangleCount(), 2);
}

TEST_F(DecalTest, BudgetStopsTheGathering)
{
    // Three separate small shapes of two triangles each, all inside the box.
    for (int k = 0; k < 3; ++k)
        AddStatic(DecalFlatShape(-4.0f + 4.0f * static_cast<float>(k), 0.0f, 0.0f, 2), true);
    CDecal decal;
    InitDecal(decal, 14.0f, 10);
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    // 9 vertices: the gathering stops because 9 exceeds 10 - 3.
    EXPECT_EQ(decal.GetModelVertexCount(), 9);
    EXPECT_EQ(decal.GetModelTriangleCount(), 3);
}

TEST_F(DecalTest, PolygonsEitherBufferCannotTakeAreRefused)
{
    struct Row
    {
        int32_t capacity;
        int32_t triangles; // added before
        int32_t corners;
        bool accepted;
    };
    const Row rows[] = {
        {10, 0, 3, true},  {10, 0, 9, false}, // 9 corners fit the vertices; their 21 indices exceed 20
        {11, 0, 9, true},  {10, 2, 3, true},  // 6 + 3 = 9 < 10
        {10, 2, 4, false},                    // 6 + 4 reaches the capacity
        {12, 0, 7, true},                     // 15 indices within 24
        {10, 0, 2, false},                    // no polygon
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.capacity << " " << r.corners << " after " << r.triangles);
        // Found by the query but clipped away: the buffers exist, the mesh is empty.
        AddStatic(DecalFlatShape(0.0f, 17.0f, 0.0f), true);
        CDecal decal;
        InitDecal(decal, 14.0f, r.capacity);
        decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
        ASSERT_EQ(decal.GetModelVertexCount(), 0);
        ASSERT_NE(decal.GetModelVertices(), nullptr);
        NiPoint3 positions[CDecal::CLIP_POLYGON_SIZE];
        NiPoint3 normals[CDecal::CLIP_POLYGON_SIZE];
        for (int k = 0; k < CDecal::CLIP_POLYGON_SIZE; ++k)
            normals[k] = NiPoint3(0, 0, 1);
        for (int32_t t = 0; t < r.triangles; ++t)
            ASSERT_TRUE(decal.AddModelPolygon(positions, normals, 3));
        const int32_t vertices = decal.GetModelVertexCount();
        const int32_t indices = decal.GetModelIndexCount();
        EXPECT_EQ(decal.AddModelPolygon(positions, normals, r.corners), r.accepted);
        EXPECT_EQ(decal.GetModelVertexCount(), vertices + (r.accepted ? r.corners : 0));
        EXPECT_EQ(decal.GetModelIndexCount(), indices + (r.accepted ? 3 * (r.corners - 2) : 0));
        EXPECT_LE(decal.GetModelIndexCount(), 2 * r.capacity);
        NewScene();
    }
}

TEST_F(DecalTest, ModelRebuildAfterASquaredMoveOf35)
{
    AddStatic(DecalFlatShape(0.0f, 0.0f, 0.0f), true);
    CDecal decal;
    InitDecal(decal, 14.0f, 30);
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    // Held: a rebuilt shape could otherwise take the freed shape's address.
    const NiTriShapePtr first = decal.GetModelShape();
    ASSERT_NE(first, nullptr);
    decal.SetPosition(NiPoint3(3.0f, 0.0f, 0.0f)); // 9: re-textured only
    decal.SetPosition(NiPoint3(5.0f, 0.0f, 0.0f)); // 25 from the last rebuild: still the same
    EXPECT_EQ(decal.GetModelShape(), first);
    first->GetModelData()->ClearRevisionID();
    decal.SetPosition(NiPoint3(6.0f, 0.0f, 0.0f)); // 36 > 35: rebuilt, into the same shape
    EXPECT_EQ(decal.GetModelShape(), first);
    const NiGeometryData* data = first->GetModelData();
    EXPECT_EQ(data->GetVertexCount(), decal.GetModelVertexCount());
    EXPECT_EQ(data->GetVertices(), decal.GetModelVertices());
    EXPECT_EQ(data->GetDirtyFlags() & NiGeometryData::DIRTY_MASK, NiGeometryData::DIRTY_MASK);

    // Moved off the floor: no triangles, no shape; the root's bound is the terrain shape's alone.
    decal.SetPosition(NiPoint3(200.0f, 0.0f, 0.0f));
    EXPECT_EQ(decal.GetModelShape(), nullptr);
    EXPECT_EQ(first->GetParent(), nullptr);
    ASSERT_NE(decal.GetTerrainShape(), nullptr);
    EXPECT_EQ(decal.GetRootNode()->GetWorldBound().GetCenter(), decal.GetTerrainShape()->GetWorldBound().GetCenter());
    EXPECT_FLOAT_EQ(decal.GetRootNode()->GetWorldBound().GetRadius(),
                    decal.GetTerrainShape()->GetWorldBound().GetRadius());

    // Back on the floor: the shape of before takes the new triangles (its renderer data with it)
    // and hangs below the root again, with the decal's properties.
    first->GetModelData()->ClearRevisionID();
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(decal.GetModelShape(), first);
    EXPECT_EQ(first->GetParent(), decal.GetRootNode());
    EXPECT_EQ(data->GetVertexCount(), decal.GetModelVertexCount());
    EXPECT_EQ(data->GetDirtyFlags() & NiGeometryData::DIRTY_MASK, NiGeometryData::DIRTY_MASK);
    EXPECT_NE(first->GetProperty(NiProperty::TEXTURING), nullptr);

    // A decal given a shared set of properties makes its next model shape with that set.
    decal.SetPosition(NiPoint3(200.0f, 0.0f, 0.0f));
    decal.ShareProperties(CDecal::SharedProperties("decal.dds"));
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(decal.GetModelShape(), nullptr);
    EXPECT_NE(decal.GetModelShape(), first);
}

TEST_F(DecalTest, LargeModelMeshWritesTheConsoleLine)
{
    // A floor whose 300 triangles each survive the clip whole.
    AddStatic(DecalFlatShape(0.0f, 0.0f, 0.0f, 300), true);
    CDecal decal;
    InitDecal(decal, 14.0f, 1000);
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(decal.GetModelVertexCount(), 900);
    ASSERT_FALSE(GetConsoleHistory().empty());
    EXPECT_EQ(GetConsoleHistory().back(), "TriCnt : 300 VertexCnt : 900 maxVertex : 1000 numModelDecalIndex : 900");
    // Re-texturing without a rebuild writes nothing more.
    const size_t after = GetConsoleHistory().size();
    decal.SetPosition(NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetConsoleHistory().size(), after);
}

TEST_F(DecalTest, ColoursAndAlphaFillEveryVertex)
{
    AddStatic(DecalFlatShape(0.0f, 0.0f, 0.0f), true);
    CDecal decal;
    InitDecal(decal, 14.0f, 30);
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    decal.SetColor(NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    decal.SetAlpha(0.75f);
    for (int32_t k = 0; k < decal.GetMaxTerrainVertex(); ++k)
    {
        EXPECT_FLOAT_EQ(decal.GetTerrainColors()[k].g, 0.2f);
        EXPECT_FLOAT_EQ(decal.GetTerrainColors()[k].a, 0.75f);
    }
    for (int32_t k = 0; k < decal.GetModelVertexCapacity(); ++k)
    {
        EXPECT_FLOAT_EQ(decal.GetModelColors()[k].b, 0.3f);
        EXPECT_FLOAT_EQ(decal.GetModelColors()[k].a, 0.75f);
    }
}

// Every vertex holds the decal's colour: the same colour or alpha again leaves both meshes as the
// renderer last packed them, another flags their colours.
TEST_F(DecalTest, OnlyAnotherColourOrAlphaFlagsTheColoursToBePacked)
{
    struct SCase
    {
        const char* change;
        std::function<void(CDecal&)> apply;
        bool flagged;
    };
    const SCase cases[] = {
        {"the same alpha", [](CDecal& d) { d.SetAlpha(1.0f); }, false},
        {"the same colour", [](CDecal& d) { d.SetColor(NiColorA(1.0f, 0.5f, 0.25f, 1.0f)); }, false},
        {"another alpha", [](CDecal& d) { d.SetAlpha(0.5f); }, true},
        {"another colour of the same alpha", [](CDecal& d) { d.SetColor(NiColorA(1.0f, 1.0f, 1.0f, 1.0f)); }, true},
    };
    AddStatic(DecalFlatShape(0.0f, 0.0f, 0.0f), true);
    for (const SCase& c : cases)
    {
        CDecal decal;
        InitDecal(decal, 14.0f, 30);
        decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
        ASSERT_NE(decal.GetModelShape(), nullptr);
        for (NiTriShape* shape : {decal.GetTerrainShape(), decal.GetModelShape()})
            shape->GetModelData()->ClearRevisionID();
        c.apply(decal);
        for (NiTriShape* shape : {decal.GetTerrainShape(), decal.GetModelShape()})
            EXPECT_EQ((shape->GetModelData()->GetDirtyFlags() & NiGeometryData::COLOR_MASK) != 0, c.flagged)
                << c.change;
    }
}

// The fade flags the colours of the shapes the decal draws with after each change of them, and of
// no shape it let go: onto a floor (a model shape made), off it (the shape set apart), back (the
// shape taken again), a new model shape after other shared properties, a position outside the
// world (nothing moves), and a decal made again (every shape let go, new ones laid).
TEST_F(DecalTest, TheFadeFlagsTheShapesEachPlacementLeavesAndNoOther)
{
    struct SStep
    {
        const char* what;
        std::function<void(CDecal&)> apply;
        bool modelShape;
    };
    const SStep steps[] = {
        {"on the floor", [](CDecal& d) { d.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f)); }, true},
        {"off the floor", [](CDecal& d) { d.SetPosition(NiPoint3(200.0f, 0.0f, 0.0f)); }, false},
        {"back on the floor", [](CDecal& d) { d.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f)); }, true},
        {"a new model shape",
         [](CDecal& d) {
             d.SetPosition(NiPoint3(200.0f, 0.0f, 0.0f));
             d.ShareProperties(CDecal::SharedProperties("decal.dds"));
             d.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
         },
         true},
        {"outside the world", [](CDecal& d) { d.SetPosition(NiPoint3(1.0e9f, 0.0f, 0.0f)); }, true},
        {"made again",
         [](CDecal& d) {
             d.Reinit(14.0f, 14.0f, 30, 7.0f, "decal.dds", NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
             d.SetPosition(NiPoint3(1.0f, 0.0f, 0.0f));
         },
         true},
    };
    AddStatic(DecalFlatShape(0.0f, 0.0f, 0.0f), true);
    CDecal decal;
    InitDecal(decal, 14.0f, 30);
    // Every shape the decal has drawn with, held so that none is freed and its address taken again.
    std::vector<NiTriShapePtr> seen;
    float alpha = 1.0f;
    for (const SStep& step : steps)
    {
        step.apply(decal);
        NiTriShape* terrain = decal.GetTerrainShape();
        NiTriShape* model = decal.GetModelShape();
        ASSERT_NE(terrain, nullptr) << step.what;
        ASSERT_EQ(model != nullptr, step.modelShape) << step.what;
        for (NiTriShape* shape : {terrain, model})
            if (shape && std::find(seen.begin(), seen.end(), shape) == seen.end())
                seen.emplace_back(shape);
        for (const NiTriShapePtr& shape : seen)
            shape->GetModelData()->ClearRevisionID();
        alpha *= 0.5f;
        decal.SetAlpha(alpha);
        for (const NiTriShapePtr& shape : seen)
        {
            const bool drawn = shape == terrain || shape == model;
            EXPECT_EQ((shape->GetModelData()->GetDirtyFlags() & NiGeometryData::COLOR_MASK) != 0, drawn)
                << step.what << (drawn ? ": a shape drawn with" : ": a shape let go");
        }
        EXPECT_FLOAT_EQ(terrain->GetModelData()->GetColors()[0].a, alpha) << step.what;
    }
    EXPECT_GE(seen.size(), 5u);
}

TEST_F(DecalTest, KindsTakeTheirSizesTexturesAndColours)
{
    CDecalInfo::ms_decalColors[0] = {1.0f, 0.0f, 0.0f, 1.0f};
    CDecalInfo::ms_decalColors[1] = {0.0f, 1.0f, 0.0f, 1.0f};
    CDecalInfo::ms_decalColors[3] = {0.0f, 0.0f, 1.0f, 1.0f};
    CDecalInfo::ms_decalColors[4] = {0.5f, 0.5f, 0.5f, 1.0f};

    CSelectionDecal selection;
    selection.Init(0, 2.0f);
    EXPECT_FLOAT_EQ(selection.GetRadius(), std::sqrt(2.0f) * 28.0f);
    selection.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(selection.GetTerrainColors()[0].r, 1.0f);
    selection.SetColorIndex(1);
    EXPECT_EQ(selection.GetColorIndex(), 1);
    EXPECT_FLOAT_EQ(selection.GetTerrainColors()[0].r, 0.0f);
    EXPECT_FLOAT_EQ(selection.GetTerrainColors()[0].g, 1.0f);

    CGroundSelectionDecal ground;
    ground.Init(3.0f, 1.0f); // 6 x 6, the radius stays at its least
    EXPECT_FLOAT_EQ(ground.GetRadius(), 14.0f);
    EXPECT_FLOAT_EQ(ground.GetColor().b, 1.0f);
    ground.SetPosition(NiPoint3(10.0f, 10.0f, 0.0f));
    ground.Reinit(20.0f, 1.0f); // 40 x 40; the same point builds again
    EXPECT_EQ(ground.GetTerrainShape(), nullptr);
    ground.SetPosition(NiPoint3(10.0f, 10.0f, 0.0f));
    int32_t x0, x1, y0, y1;
    ground.GetCellRange(x0, x1, y0, y1);
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(x1, 2);

    CMouseClickMoveDestDecal mark;
    mark.Init(7.0f, 1.0f);
    EXPECT_FLOAT_EQ(mark.GetColor().r, 0.5f);

    CShadowDecal shadow;
    shadow.Init(7.0f, 5.0f, 2, 40);
    EXPECT_EQ(shadow.GetModelVertexCapacity(), 40);
    EXPECT_FLOAT_EQ(shadow.GetColor().a, 1.0f);

    CRenderer renderer;
    selection.Render(&renderer);
    shadow.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    shadow.Render(&renderer);
    EXPECT_EQ(renderer.GetSceneLists().decals.size(), 1u);
    EXPECT_EQ(renderer.GetSceneLists().shadowDecals.size(), 1u);
    renderer.RenderDecalList();
    EXPECT_TRUE(renderer.GetSceneLists().decals.empty());
    EXPECT_TRUE(renderer.GetSceneLists().shadowDecals.empty());
    EXPECT_EQ(renderer.GetSceneLists().decalDraws, 2u);
    for (CDecalInfo::SColor& c : CDecalInfo::ms_decalColors)
        c = CDecalInfo::SColor();
}

TEST_F(DecalTest, OversizedAndInvalidInputStaysInBounds)
{
    // A decal too large for 16-bit indices: capacities clamped, nothing drawn, nothing overrun.
    CDecal huge;
    InitDecal(huge, 20000.0f);
    huge.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_LE(huge.GetMaxTerrainVertex(), 65535);
    EXPECT_LE(huge.GetMaxTerrainIndex(), 65535 * 3);
    EXPECT_EQ(huge.GetTerrainShape(), nullptr);

    // A position outside the world or not a number changes nothing.
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(NAN, 0.0f, 0.0f));
    decal.SetPosition(NiPoint3(1e30f, 0.0f, 0.0f));
    EXPECT_EQ(decal.GetTerrainShape(), nullptr);

    // A decal of no size gets centred texture coordinates, no division by zero.
    CDecal empty;
    InitDecal(empty, 0.0f);
    empty.SetPosition(NiPoint3(10.0f, 10.0f, 0.0f));
    ASSERT_NE(empty.GetTerrainShape(), nullptr);
    EXPECT_FLOAT_EQ(empty.GetTerrainUVs()[0].x, 0.5f);

    // A capacity of 0 is reported and gathers nothing.
    AddStatic(DecalFlatShape(0.0f, 0.0f, 0.0f), true);
    TakeReports();
    CDecal none;
    none.Init(14.0f, 14.0f, 0, 7.0f, "decal.dds", NiColorA(1, 1, 1, 1));
    ASSERT_EQ(TakeReports().size(), 1u);
    none.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(none.GetModelShape(), nullptr);
}
} // namespace

// A decal's shapes keep the shader they were given while nothing about them changes (no check
// on every draw, none for a move that only re-textures them); a move that rebuilds them flags
// them, and the material is asked again, so a shader the material no longer makes for them is
// replaced.
TEST_F(DecalTest, ShapesKeepTheirShaderUntilTheDecalIsUpdated)
{
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    const NiTriShapePtr shape = decal.GetTerrainShape(); // held: a rebuilt shape gets an address of its own
    ASSERT_NE(shape, nullptr);
    NiPointer<DecalCountingMaterial> material = new DecalCountingMaterial;
    ASSERT_TRUE(shape->AddAndActivateMaterial(material, 0));
    NiShader* first = shape->GetShaderFromActiveMaterial();
    ASSERT_NE(first, nullptr);
    for (int draw = 0; draw < 5; ++draw)
        EXPECT_EQ(shape->GetShaderFromActiveMaterial(), first);
    EXPECT_EQ(material->checks, 0);
    EXPECT_EQ(material->made, 1);

    // Colours and alpha change no shader input: still no check.
    decal.SetAlpha(0.5f);
    EXPECT_EQ(shape->GetShaderFromActiveMaterial(), first);
    EXPECT_EQ(material->checks, 0);

    // A move within the cell range re-textures the same shape: texture coordinates are no shader
    // input, so still no check.
    decal.SetPosition(NiPoint3(1.0f, 0.0f, 0.0f));
    ASSERT_EQ(decal.GetTerrainShape(), shape);
    EXPECT_EQ(shape->GetShaderFromActiveMaterial(), first);
    EXPECT_EQ(material->checks, 0);

    // A move to other cells refills the same shape and flags it: one check, the shader kept while
    // the material calls it current, replaced when it does not.
    decal.SetPosition(NiPoint3(100.0f, 0.0f, 0.0f));
    ASSERT_EQ(decal.GetTerrainShape(), shape);
    EXPECT_EQ(shape->GetShaderFromActiveMaterial(), first);
    EXPECT_EQ(shape->GetShaderFromActiveMaterial(), first);
    EXPECT_EQ(material->checks, 1);
    material->current = false;
    decal.SetPosition(NiPoint3(200.0f, 0.0f, 0.0f));
    NiShader* second = shape->GetShaderFromActiveMaterial();
    EXPECT_NE(second, first);
    EXPECT_EQ(shape->GetShaderFromActiveMaterial(), second);
    EXPECT_EQ(material->checks, 2);
    EXPECT_EQ(material->made, 2);
    EXPECT_FALSE(shape->GetDefaultMaterialNeedsUpdateFlag());
}

// A move that refills both shapes keeps their states (so the shader chosen for them stays the
// answer); a property or a light added to the decal in the meantime, or a property taken away,
// gives them the new ones at the next refill.
TEST_F(DecalTest, ARefilledShapeKeepsItsStatesWhereThePassesGiveEqualOnes)
{
    AddStatic(DecalFlatShape(10.0f, 0.0f, 0.0f), true);
    CDecal decal;
    InitDecal(decal, 14.0f);
    decal.SetPosition(NiPoint3(5.0f, 0.0f, 0.0f));
    NiTriShape* const shapes[2] = {decal.GetTerrainShape(), decal.GetModelShape()};
    ASSERT_NE(shapes[0], nullptr);
    ASSERT_NE(shapes[1], nullptr);
    const NiPropertyStatePtr properties[2] = {shapes[0]->GetPropertyState(), shapes[1]->GetPropertyState()};
    const NiDynamicEffectStatePtr effects[2] = {shapes[0]->GetEffectState(), shapes[1]->GetEffectState()};

    // Other cells and a squared move past 35: both shapes refilled, their states kept.
    decal.SetPosition(NiPoint3(12.0f, 0.0f, 0.0f));
    ASSERT_EQ(decal.GetTerrainShape(), shapes[0]);
    ASSERT_EQ(decal.GetModelShape(), shapes[1]);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(shapes[i]->GetPropertyState(), properties[i]) << i;
        EXPECT_EQ(shapes[i]->GetEffectState(), effects[i]) << i;
    }

    NiMaterialProperty* material = new NiMaterialProperty;
    decal.GetRootNode()->AttachProperty(material);
    decal.SetPosition(NiPoint3(20.0f, 0.0f, 0.0f));
    ASSERT_EQ(decal.GetTerrainShape(), shapes[0]);
    ASSERT_EQ(decal.GetModelShape(), shapes[1]);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(shapes[i]->GetPropertyState(), properties[i]) << i;
        EXPECT_EQ(shapes[i]->GetPropertyState()->GetProperty(NiProperty::MATERIAL), material) << i;
        EXPECT_EQ(shapes[i]->GetEffectState(), effects[i]) << i;
    }

    NiAmbientLightPtr light = new NiAmbientLight;
    light->AttachAffectedNode(decal.GetRootNode());
    decal.SetPosition(NiPoint3(5.0f, 0.0f, 0.0f));
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(shapes[i]->GetEffectState(), nullptr) << i;
        EXPECT_NE(shapes[i]->GetEffectState(), effects[i]) << i;
        EXPECT_EQ(shapes[i]->GetEffectState()->GetLightList().GetSize(), 2u) << "the decal's light and the new " << i;
    }
    light->DetachAffectedNode(decal.GetRootNode());

    decal.GetRootNode()->RemoveProperty(NiProperty::MATERIAL);
    decal.SetPosition(NiPoint3(20.0f, 0.0f, 0.0f));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(shapes[i]->GetPropertyState()->GetProperty(NiProperty::MATERIAL),
                  NiPropertyState::GetDefaultProperty(NiProperty::MATERIAL))
            << i;
        EXPECT_EQ(shapes[i]->GetEffectState()->GetLightList().GetSize(), 1u) << i;
    }
}

// Every shadow takes the one set of properties of the shadow texture, and so does each shape a
// move to other cells builds; a plain decal makes its own.
TEST_F(DecalTest, ShadowsShareOneSetOfPropertiesThroughTheirRebuilds)
{
    auto TexturingOf = [](const NiTriShape* shape) {
        const NiPropertyState* state = shape ? shape->GetPropertyState() : nullptr;
        return state ? state->GetProperty(NiProperty::TEXTURING) : nullptr;
    };
    CShadowDecal first, second;
    first.Init(7.0f, 5.0f, 2, 40);
    second.Init(7.0f, 5.0f, 2, 40);
    first.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    second.SetPosition(NiPoint3(60.0f, 20.0f, 0.0f));
    const NiProperty* shared = TexturingOf(first.GetTerrainShape());
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(TexturingOf(second.GetTerrainShape()), shared);
    first.SetPosition(NiPoint3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(TexturingOf(first.GetTerrainShape()), shared);

    CDecal plain;
    InitDecal(plain, 14.0f);
    plain.SetPosition(NiPoint3(0.0f, 0.0f, 0.0f));
    const NiProperty* own = TexturingOf(plain.GetTerrainShape());
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
}
