// The terrain list: which terrain answers a point (half-open boxes, so a border point has one
// answer), vertex heights beside holes, defaults where no terrain answers, and the nearest ray
// hit over several terrains.
#include "client/streaming/SectionMapDivision.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/TerrainList.h"
#include "engine/collision/NiPick.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{

float ListRaisedHeight(int x, int y, void*)
{
    return TerrainSampleHeight(x, y, nullptr) + 100.0f;
}

float ListRaisedTwiceHeight(int x, int y, void*)
{
    return TerrainSampleHeight(x, y, nullptr) + 200.0f;
}

} // namespace

class TerrainListTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        datagen::STrnContent c = TerrainSampleContent(4, 1); // 320 units a side, cells of 20
        c.holeMasks.assign(4, std::nullopt);
        std::array<uint8_t, 8> mask;
        mask.fill(0xFF);
        mask[4] = static_cast<uint8_t>(~(1u << 3)); // cell (3, 4)
        c.holeMasks[0] = mask;
        ASSERT_TRUE(LoadBytes(m_west, datagen::TrnBytes(c), 4, NiPoint3(0, 0, 0), "west.trn"));
        datagen::TrnDeriveFromHeights(c, ListRaisedHeight, nullptr);
        c.holeMasks.clear();
        ASSERT_TRUE(LoadBytes(m_east, datagen::TrnBytes(c), 4, NiPoint3(320, 0, 0), "east.trn"));
        m_list.Add(&m_west);
        m_list.Add(&m_east);
    }
    void TearDown() override
    {
        // The terrains go before the engine does.
        m_list.Clear();
        m_pWest.reset();
        m_pEast.reset();
        TerrainTest::TearDown();
    }
    std::unique_ptr<CClientTerrainDivision2> m_pWest = std::make_unique<CClientTerrainDivision2>();
    std::unique_ptr<CClientTerrainDivision2> m_pEast = std::make_unique<CClientTerrainDivision2>();
    CClientTerrainDivision2& m_west = *m_pWest;
    CClientTerrainDivision2& m_east = *m_pEast;
    CTerrainList m_list;
};

TEST_F(TerrainListTest, APointIsAnsweredByTheTerrainWhoseBoxStartsThere)
{
    float h = 0;
    ASSERT_TRUE(m_list.GetHeight(160.0f, 0.0f, h)); // the border: east's low edge
    EXPECT_FLOAT_EQ(ListRaisedHeight(0, 8, nullptr), h);
    ASSERT_TRUE(m_list.GetHeight(159.99f, 0.0f, h));
    EXPECT_NEAR(TerrainSampleHeight(16, 8, nullptr), h, 0.1f);
    EXPECT_EQ(2u, m_list.GetCount());
    m_list.Add(&m_east); // again: nothing changes
    EXPECT_EQ(2u, m_list.GetCount());
    m_list.Add(nullptr);
    EXPECT_EQ(1u, m_asserts.size());
    EXPECT_EQ(2u, m_list.GetCount());
}

TEST_F(TerrainListTest, VertexHeightsAreStoredValuesOrNoGroundBesideAHole)
{
    // West's lower corner is (-160, -160); the hole is cell (3, 4), so vertices (3..4, 4..5).
    struct SRow
    {
        float x, y;
        float expected;
    };
    const float none = CClientTerrainDivision2::NO_GROUND;
    const SRow rows[] = {
        {-160.0f, -160.0f, TerrainSampleHeight(0, 0, nullptr)}, // the corner tests its own cell only
        {-160.0f + 3 * 20, -160.0f + 4 * 20, none},
        {-160.0f + 4 * 20 + 5, -160.0f + 4 * 20 + 19, none}, // vertex (4, 4): cell (3, 4) lies below-left
        {-160.0f + 3 * 20 + 19, -160.0f + 5 * 20 + 1, none}, // vertex (3, 5)
        {-160.0f + 4 * 20, -160.0f + 5 * 20, none},
        {-160.0f + 5 * 20, -160.0f + 5 * 20, TerrainSampleHeight(5, 5, nullptr)},
        {-160.0f + 2 * 20 + 19.9f, -160.0f + 4 * 20, TerrainSampleHeight(2, 4, nullptr)}, // never a blend
        {-160.0f + 3 * 20, -160.0f + 6 * 20, TerrainSampleHeight(3, 6, nullptr)},
        {159.9f, 159.9f, TerrainSampleHeight(15, 15, nullptr)},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.x << "," << row.y);
        float h = 1.0f;
        ASSERT_TRUE(m_list.GetVertexHeight(row.x, row.y, h));
        EXPECT_EQ(row.expected, h);
    }
    float h = 42.0f;
    EXPECT_FALSE(m_list.GetVertexHeight(1000.0f, 0.0f, h));
    EXPECT_EQ(42.0f, h);
}

TEST_F(TerrainListTest, PointsNoTerrainHoldsGetTheDefaults)
{
    for (CTerrainList* list : {&m_list, static_cast<CTerrainList*>(nullptr)})
    {
        CTerrainList empty;
        const CTerrainList& l = list ? *list : empty;
        const float x = list ? 5000.0f : 0.0f, y = 0.0f;
        float h = 3.0f;
        int32_t style = 4;
        uint32_t texel = 5;
        EXPECT_FALSE(l.GetHeight(x, y, h));
        EXPECT_FALSE(l.GetHeightAndFloorStyle(x, y, h, style));
        EXPECT_EQ(3.0f, h);
        EXPECT_EQ(4, style);
        EXPECT_EQ(0, l.GetFloorStyle(x, y));
        EXPECT_FALSE(l.IsHole(x, y));
        NiPoint3 n;
        EXPECT_EQ(NiPoint3(0, 0, 1), l.GetNormal(n, x, y));
        EXPECT_FALSE(l.FindLightmapTexel(NiPoint3(x, y, 0), texel));
        EXPECT_EQ(5u, texel);
        EXPECT_FALSE(l.GetHeight(NAN, 0.0f, h));
    }
    // And the point queries that do find a terrain answer through it.
    CSectionMapDivision owner;
    owner.SetTerrainLayerFloorStyles({1, 2, 3, 4, 5, 6, 7, 8});
    m_west.SetOwner(&owner);
    float h = 0;
    int32_t style = -1;
    EXPECT_TRUE(m_list.GetHeightAndFloorStyle(-100.0f, -100.0f, h, style));
    EXPECT_EQ(m_west.GetFloorStyle(-100.0f, -100.0f), style);
    EXPECT_NE(0, style);
    EXPECT_TRUE(m_list.IsHole(-160.0f + 3 * 20 + 5, -160.0f + 4 * 20 + 5));
    uint32_t texel = 0;
    EXPECT_EQ(m_west.GetLightmapColor(NiPoint3(-10, -10, 0), texel),
              m_list.FindLightmapTexel(NiPoint3(-10, -10, 0), texel));
    m_list.Remove(&m_west);
    EXPECT_FALSE(m_list.GetHeight(-100.0f, -100.0f, h));
    m_list.Clear();
    EXPECT_TRUE(m_list.IsEmpty());
}

TEST_F(TerrainListTest, PickKeepsTheNearestHitOverEveryTerrain)
{
    // A third terrain over the west one, 100 units higher: a ray from above meets it first.
    datagen::STrnContent c = TerrainSampleContent(4, 1);
    datagen::TrnDeriveFromHeights(c, ListRaisedHeight, nullptr);
    CClientTerrainDivision2 over;
    ASSERT_TRUE(LoadBytes(over, datagen::TrnBytes(c), 4, NiPoint3(0, 0, 0), "over.trn"));
    NiPick picker;
    picker.SetPickType(NiPick::PICK_ALL);
    int32_t cx = -1, cy = -1;
    NiPoint3 hit(7, 7, 7);
    const NiPoint3 down(0, 0, -1);
    ASSERT_TRUE(m_list.Pick(picker, NiPoint3(-95.0f, -95.0f, 1000.0f), down, cx, cy, hit));
    EXPECT_NEAR(m_west.GetHeight(-95.0f, -95.0f), hit.z, 1e-3f);
    m_list.Add(&over);
    ASSERT_TRUE(m_list.Pick(picker, NiPoint3(-95.0f, -95.0f, 1000.0f), down, cx, cy, hit));
    EXPECT_NEAR(over.GetHeight(-95.0f, -95.0f), hit.z, 1e-3f);
    EXPECT_EQ(3, cx);
    EXPECT_EQ(3, cy);
    // Through the east terrain only.
    ASSERT_TRUE(m_list.Pick(picker, NiPoint3(405.0f, 10.0f, 1000.0f), down, cx, cy, hit));
    EXPECT_EQ(12, cx);
    EXPECT_EQ(8, cy);
    // Nothing hit: false, outputs untouched.
    cx = cy = -5;
    hit = NiPoint3(7, 7, 7);
    EXPECT_FALSE(m_list.Pick(picker, NiPoint3(2000.0f, 0.0f, 1000.0f), down, cx, cy, hit));
    EXPECT_FALSE(m_list.Pick(picker, NiPoint3(-95.0f, -95.0f, -1000.0f), NiPoint3(0, 0, 1), cx, cy, hit));
    EXPECT_EQ(-5, cx);
    EXPECT_EQ(NiPoint3(7, 7, 7), hit);
    m_list.Remove(&over);
}

TEST_F(TerrainListTest, TheAreaValueOfASphereIsTheLightmapTexelFoundNearItsCentre)
{
    // One lightmap texel a cell of 20; texels of a column divisible by 3 have alpha 255 and are
    // passed over, so at column 3 the search keeps the texel of column 4, row 0.
    const struct
    {
        NiPoint3 centre;
        bool found;
        int32_t value;
    } cases[] = {
        {NiPoint3(-160.0f + 3 * 20 + 5, -155.0f, 0.0f), true, static_cast<int32_t>(TerrainSampleLight(4, 0))},
        {NiPoint3(-160.0f + 1 * 20 + 5, -160.0f + 2 * 20 + 5, 0.0f), true,
         static_cast<int32_t>(TerrainSampleLight(2, 1))},
        {NiPoint3(5000.0f, 0.0f, 0.0f), false, 77},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.centre.x << "," << c.centre.y);
        int32_t value = 77;
        EXPECT_EQ(m_list.GetAreaValue(NiBound(c.centre, 30.0f), value), c.found);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(TerrainListTest, OfTerrainsHoldingAPointTheFirstByAddressAnswersWhateverTheOrderTheyCameIn)
{
    // Two more terrains over the west one (raised by 100 and by 200): every order of adding the
    // three gives the same answers.
    datagen::STrnContent raised = TerrainSampleContent(4, 1);
    datagen::TrnDeriveFromHeights(raised, ListRaisedHeight, nullptr);
    datagen::STrnContent raisedTwice = TerrainSampleContent(4, 1);
    datagen::TrnDeriveFromHeights(raisedTwice, ListRaisedTwiceHeight, nullptr);
    std::unique_ptr<CClientTerrainDivision2[]> over(new CClientTerrainDivision2[2]);
    ASSERT_TRUE(LoadBytes(over[0], datagen::TrnBytes(raised), 4, NiPoint3(0, 0, 0), "over0.trn"));
    ASSERT_TRUE(LoadBytes(over[1], datagen::TrnBytes(raisedTwice), 4, NiPoint3(0, 0, 0), "over1.trn"));
    CClientTerrainDivision2* west = &m_west;
    const struct
    {
        const char* order;
        std::vector<CClientTerrainDivision2*> added;
    } orders[] = {
        {"west, low, high", {west, &over[0], &over[1]}},
        {"high, low, west", {&over[1], &over[0], west}},
        {"low, west, high, low again", {&over[0], west, &over[1], &over[0]}},
    };
    const float x = -95.0f, y = -95.0f;
    for (const auto& o : orders)
    {
        SCOPED_TRACE(o.order);
        CTerrainList list;
        for (CClientTerrainDivision2* t : o.added)
            list.Add(t);
        ASSERT_EQ(3u, list.GetCount());
        // The answers in the order of removal: the first by address each time, then none.
        std::vector<CClientTerrainDivision2*> byAddress = {west, &over[0], &over[1]};
        std::sort(byAddress.begin(), byAddress.end(), std::less<CClientTerrainDivision2*>());
        size_t left = byAddress.size();
        for (CClientTerrainDivision2* first : byAddress)
        {
            float h = 0.0f;
            ASSERT_TRUE(list.GetHeight(x, y, h));
            EXPECT_FLOAT_EQ(first->GetHeight(x, y), h);
            // Outside the three (the east terrain is not in this list): none.
            EXPECT_FALSE(list.GetHeight(400.0f, 0.0f, h));
            list.Remove(first);
            list.Remove(first); // again: nothing changes
            EXPECT_EQ(--left, list.GetCount());
        }
        EXPECT_TRUE(list.IsEmpty());
    }
    // A terrain whose next file failed is passed over though its box still holds the point (its
    // grid is gone); points not finite find none.
    m_list.Add(&over[0]);
    m_list.Add(&over[1]);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(over[i].ReadTerrainFile("/nonexistent/none.trn"));
        EXPECT_FALSE(over[i].IsInitialized());
    }
    float h = 0.0f;
    ASSERT_TRUE(m_list.GetHeight(x, y, h));
    EXPECT_FLOAT_EQ(m_west.GetHeight(x, y), h);
    for (const float bad : {NAN, INFINITY, -INFINITY})
    {
        EXPECT_FALSE(m_list.GetHeight(bad, y, h));
        EXPECT_FALSE(m_list.GetHeight(x, bad, h));
    }
    m_list.Remove(&over[0]);
    m_list.Remove(&over[1]);
}

// The ground's count moves at every change of what the queries answer from: a terrain added or
// taken away, the list cleared, a terrain loaded (on whatever thread) or cleared; asking, adding
// a terrain held already or taking one it does not hold leave it.
TEST_F(TerrainListTest, TheGroundsCountMovesWithEveryChange)
{
    uint32_t last = 0;
    ASSERT_TRUE(m_list.GetRevision(last));
    auto moved = [&]() {
        uint32_t now = 0;
        EXPECT_TRUE(m_list.GetRevision(now));
        const bool changed = now != last;
        last = now;
        return changed;
    };
    float h = 0;
    m_list.GetVertexHeight(10.0f, 10.0f, h);
    m_list.Add(&m_east);
    EXPECT_FALSE(moved()) << "asked, the east added again";
    m_list.Remove(&m_east);
    EXPECT_TRUE(moved()) << "the east taken away";
    m_list.Remove(&m_east);
    EXPECT_FALSE(moved()) << "taken away again";
    m_list.Add(&m_east);
    EXPECT_TRUE(moved()) << "the east added";
    auto north = std::make_unique<CClientTerrainDivision2>();
    ASSERT_TRUE(LoadBytes(*north, datagen::TrnBytes(TerrainSampleContent(4, 1)), 4, NiPoint3(0, 320, 0), "n.trn"));
    EXPECT_TRUE(moved()) << "a terrain loaded";
    m_list.Add(north.get());
    EXPECT_TRUE(moved()) << "the north added";
    m_list.Remove(north.get());
    EXPECT_TRUE(moved()) << "the north taken away";
    north.reset();
    EXPECT_TRUE(moved()) << "the north cleared as it goes";
    m_list.Clear();
    EXPECT_TRUE(moved()) << "the list cleared";
}
