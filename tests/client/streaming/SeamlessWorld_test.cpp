// The seamless world's streaming: the grid geometry, the slots of the 3 x 3 block at the start
// and after moves (the corner of a 1 x 1 area, the crossing from division 7 to 8 of a 3 x 3
// area), the far-terrain block, the cache of returning divisions on a clock the test moves, the
// initial load's totals, the attach step, and positions that are not finite. The divisions and
// far-terrain maps name no files: each finishes empty on its own thread.
#include "client/streaming/SeamlessWorld.h"

#include "client/render/Camera.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiCamera.h"
#include "engine/main/NiMainSDM.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Time.h"
#include "support/ShaderFactoryAside.h"
#include "support/TempDir.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef CSeamlessWorld3X3Division SW;

// In milliseconds. Atomic, because other threads may ask for the time while a test moves it on.
std::atomic<DWORD> g_seamlessClock{0};
// A free function over a global, since the time source is installed as a plain function pointer
// and could not carry a fixture with it.
DWORD SeamlessTestClock()
{
    return g_seamlessClock.load();
}

// An area of w x h section maps.
CAreaInfo SeamlessArea(int32_t w, int32_t h)
{
    CAreaInfo area;
    // A single map is set up directly; larger areas are read from a small XML text, as the world's
    // own area files would be.
    if (w == 1 && h == 1)
    {
        area.InitSingle("one", "map", "", "");
        return area;
    }
    // The maps are left out: their divisions have empty names and load empty.
    const std::string xml =
        "<Area name=\"a\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
    TiXmlDocument document;
    document.Parse(xml.c_str());
    area.Read(document.RootElement());
    return area;
}

// The centre of division index n of a grid w divisions wide, h high.
NiPoint3 SeamlessDivisionCentre(int32_t n, int32_t w, int32_t h)
{
    // Here w and h count divisions, twice the number of section maps. A division is 2560 wide, so
    // the grid starts at -w * 1280, and the last 1280 steps from a division's edge to its middle.
    // For n = 7 in a 6 x 6 grid, the column is 7 % 6 = 1 and the row 7 / 6 = 1, giving -7680 +
    // 2560 + 1280 = -3840 on both axes.
    return NiPoint3(-w * 1280.0f + 2560.0f * static_cast<float>(n % w) + 1280.0f,
                    -h * 1280.0f + 2560.0f * static_cast<float>(n / w) + 1280.0f, 0.0f);
}

// Runs a world on a clock the test moves by hand, with parallel loading and a recorder for failed
// assertions. A test normally calls MakeWorld, polls with LoadAll when it needs finished
// divisions, then drives the world through Update and ends by checking Reports. Loader threads run
// beside the test, so whatever they may touch is either locked or taken away only after they have
// ended.
class SeamlessWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        // The lock is needed because an assertion may fail on a loader thread while the test
        // thread reads the list.
        SetAssertionRecorder([this](const char* expression, const char*, const char*, int32_t) {
            std::lock_guard<std::mutex> guard(m_reportLock);
            m_reports.push_back(expression);
        });
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        // Saved before it is switched off, as the flag is global. With it off, divisions need not
        // wait for one another to load.
        m_serialize = g_serializeMapLoad.load();
        g_serializeMapLoad = false;
        // Each test starts at the same time, so the moments worked out in the cache test hold
        // whatever ran before.
        g_seamlessClock = 100000;
        OsSetTimeSource(&SeamlessTestClock);
    }
    void TearDown() override
    {
        // The observer goes first, so that reads starting from here on no longer call into a test
        // that has ended.
        CSectionMapDivision::SetLoadObserver(nullptr);
        // Releasing the world lets its divisions quit; then both loaders are waited for before the
        // lock is deleted. The clock and the recorder stay in place until that point, since a
        // thread that is still ending may use them.
        m_world.reset();
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CFarTerrainMapThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        OsSetTimeSource(nullptr);
        g_serializeMapLoad = m_serialize;
        SetAssertionRecorder(nullptr);
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    // Replaces the fixture's world, so a reference from an earlier call is dead once this returns.
    // The new world is constructed before the old one is destroyed, and initialised after that.
    SW& MakeWorld(int32_t w, int32_t h, const NiPoint3& start)
    {
        m_world = std::make_unique<SW>();
        m_world->Init(SeamlessArea(w, h), start);
        return *m_world;
    }
    // Polls the initial load until it ends (or five seconds pass).
    static bool LoadAll(SW& world, SLoadInfo& info)
    {
        // The limit counts polls, and the loop adds no wait of its own. Callers assert the result,
        // because after false the divisions may still be loading and GetMap or GetCurrentMap may
        // give null.
        for (int i = 0; i < 5000; ++i)
            if (!world.UpdateLoading(info))
                return true;
        return false;
    }
    // Turns the fixed array into a vector, so that it compares directly with the lists in the test
    // cases and gtest can print both.
    static std::vector<int32_t> Indices(const SW::SlotIndices& indices)
    {
        return std::vector<int32_t>(indices.begin(), indices.end());
    }
    // Returns a copy made under the lock, so the caller can look through it while threads may
    // still report.
    std::vector<std::string> Reports()
    {
        std::lock_guard<std::mutex> guard(m_reportLock);
        return m_reports;
    }

    bool m_engineStarted = false;
    bool m_serialize = true;
    std::unique_ptr<SW> m_world;
    std::mutex m_reportLock;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(SeamlessWorldTest, PositionsMapToDivisionsClampedIntoTheGrid)
{
    // A 3 x 3 area: 6 x 6 divisions, origin (-7680, -7680).
    SW& world = MakeWorld(3, 3, NiPoint3(0, 0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float x, y;
        int32_t index;
    };
    // The index is row * 6 + column. The centre (0, 0) gives 7680 / 2560 = 3 for both, so 3 * 6 +
    // 3 = 21. Left of the area at y = -1000, the row is 6680 / 2560 = 2 and the column is held at
    // 0, giving 12. The value 1.0e30 does not fit an int32_t, so it has to be clamped before it is
    // converted. A position that is not finite has no nearest division and gives -1.
    const Case cases[] = {
        {"the corner", -7680.0f, -7680.0f, 0},
        {"just inside division 1", -5120.0f, -7680.0f, 1},
        {"the last unit of division 0", -5120.5f, -5120.5f, 0},
        {"the centre of the area", 0.0f, 0.0f, 21},
        {"the far corner", 7679.0f, 7679.0f, 35},
        {"far below the corner", -1.0e9f, -1.0e9f, 0},
        {"far past the far corner", 1.0e30f, 1.0e30f, 35},
        {"left of the area in row 2", -9000.0f, -1000.0f, 12},
        {"not a number", nan, 0.0f, -1},
        {"infinite", 0.0f, inf, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(world.GetMapIndex(NiPoint3(c.x, c.y, 0.0f)), c.index) << c.name;
    EXPECT_EQ(world.GetMapCenter(7), NiPoint3(-3840.0f, -3840.0f, 0.0f));
    // A far-terrain map covers a whole section of 2 x 2 divisions and goes by the index of the
    // section's lowest division. Index 2 is column 2 and row 0, so its centre is -7680 + 2 * 2560
    // + 2560 = 0 in x and -7680 + 2560 = -5120 in y.
    EXPECT_EQ(world.GetFarTerrainMapCenter(2), NiPoint3(0.0f, -5120.0f, 0.0f));
    EXPECT_EQ(world.GetFarTerrainMapCenter(14), NiPoint3(0.0f, 0.0f, 0.0f));
    // A world without an area has no grid, so even a finite position gives -1.
    EXPECT_EQ(SW().GetMapIndex(NiPoint3(0, 0, 0)), -1) << "no area";
}

TEST_F(SeamlessWorldTest, TheSlotsOfTheStartAndOfEveryMove)
{
    struct Case
    {
        const char* name;
        int32_t w, h, start;
        // The two lists are ordered differently. Division slots run centre, left, right, top,
        // bottom, then the corners left top, left bottom, right top, right bottom, where top is
        // the row with the smaller y. Far slots run row by row with the centre at 4. In both, -1
        // marks a slot outside the area.
        std::vector<int32_t> slots, far;
    };
    const std::vector<Case> cases = {
        {"1 x 1 from division 0", 1, 1, 0, {0, -1, 1, -1, 2, -1, -1, -1, 3}, {-1, -1, -1, -1, 0, -1, -1, -1, -1}},
        {"1 x 1 from division 1", 1, 1, 1, {1, 0, -1, -1, 3, -1, 2, -1, -1}, {-1, -1, -1, -1, 0, -1, -1, -1, -1}},
        {"3 x 3 from division 7", 3, 3, 7, {7, 6, 8, 1, 13, 0, 12, 2, 14}, {-1, -1, -1, -1, 0, 2, -1, 12, 14}},
        {"3 x 3 from division 8", 3, 3, 8, {8, 7, 9, 2, 14, 1, 13, 3, 15}, {-1, -1, -1, 0, 2, 4, 12, 14, 16}},
        {"3 x 3 from the far corner",
         3,
         3,
         35,
         {35, 34, -1, 29, -1, 28, -1, -1, -1},
         {14, 16, -1, 26, 28, -1, -1, -1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The grid has twice as many divisions as section maps along each side, hence the factor
        // 2.
        SW& world = MakeWorld(c.w, c.h, SeamlessDivisionCentre(c.start, 2 * c.w, 2 * c.h));
        EXPECT_EQ(world.GetCurrentMapIndex(), c.start);
        EXPECT_EQ(Indices(world.GetNeighbourIndices()), c.slots);
        const int32_t w = 2 * c.w;
        EXPECT_EQ(Indices(world.GetFarTerrainMapIndices(c.start % w, c.start / w)), c.far);
        for (int32_t k = 0; k < SW::SLOTS; ++k)
        {
            // A slot has to hold a map exactly when its index is not -1. This is true straight
            // after Init, before any load has finished.
            EXPECT_EQ(world.GetSlotMap(k) != nullptr, c.slots[size_t(k)] != -1) << "slot " << k;
            EXPECT_EQ(world.GetFarTerrainMap(k) != nullptr, c.far[size_t(k)] != -1) << "far slot " << k;
        }
        if (CSectionMapDivision* centre = world.GetSlotMap(seamlessWorld::ST_CENTER))
        {
            // The quadrant says which of its section's four divisions this is: twice the column's
            // parity plus the row's parity. Division 7 (column 1, row 1) gives 3, division 8
            // (column 2, row 1) gives 1.
            EXPECT_EQ(centre->GetQuadrant(), 2 * ((c.start % w) % 2) + (c.start / w) % 2);
        }
        EXPECT_EQ(world.GetCurrentMapCenter(), SeamlessDivisionCentre(c.start, w, 2 * c.h));
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, MovesKeepWhatStaysCacheWhatLeavesAndLoadOnlyTheRest)
{
    struct Case
    {
        const char* name;
        int32_t w, h, from, to;
        // Division index -> the slot it came from (-1: newly loaded) for each new slot.
        std::vector<int32_t> cameFrom;
        // Divisions expected in the cache after the move, by grid index. Divisions that only
        // change their slot do not appear here.
        std::vector<int32_t> cached;
        // Far-terrain slot -> the far slot its map came from (-1: new, -2: empty).
        std::vector<int32_t> farFrom;
    };
    // Traced for 7 to 8: the new centre 8 was in slot 2 (right) before, so the list starts with 2.
    // The new left is 7, the old centre in slot 0. The new right is 9, which the old block did not
    // hold, so it is -1.
    const std::vector<Case> cases = {
        // 1 becomes the centre, 0 the left, 3 the bottom, 2 the bottom left; nothing else.
        {"1 x 1, division 0 to 1",
         1,
         1,
         0,
         1,
         {2, 0, -2, -2, 8, -2, 4, -2, -2},
         {},
         {-2, -2, -2, -2, 4, -2, -2, -2, -2}},
        // Six kept, the old left column cached, 9, 3 and 15 loaded; the far maps of 0, 2, 12
        // and 14 move into slots 3, 4, 6 and 7, and 4 and 16 are new.
        {"3 x 3, division 7 to 8",
         3,
         3,
         7,
         8,
         {2, 0, -1, 7, 8, 3, 4, -1, -1},
         {0, 6, 12},
         {-2, -2, -2, 4, 5, -1, 7, 8, -1}},
        // Into the corner neighbour: four kept, five cached, five loaded.
        {"3 x 3, division 7 to 14",
         3,
         3,
         7,
         14,
         {8, 4, -1, 2, -1, 0, -1, -1, -1},
         {0, 1, 2, 6, 12},
         {4, 5, -1, 7, 8, -1, -1, -1, -1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int32_t w = 2 * c.w;
        const int32_t h = 2 * c.h;
        SW& world = MakeWorld(c.w, c.h, SeamlessDivisionCentre(c.from, w, h));
        // Remembers which map sat in which slot, so that a kept division can be told from one read
        // again by comparing pointers.
        std::array<CSectionMapDivision*, SW::SLOTS> before{};
        std::array<CFarTerrainMap*, SW::SLOTS> farBefore{};
        for (int32_t k = 0; k < SW::SLOTS; ++k)
        {
            before[size_t(k)] = world.GetSlotMap(k);
            farBefore[size_t(k)] = world.GetFarTerrainMap(k);
        }
        // True tells the caller that the current division changed.
        EXPECT_TRUE(world.Update(SeamlessDivisionCentre(c.to, w, h), nullptr, 0.016f));
        EXPECT_EQ(world.GetCurrentMapIndex(), c.to);
        for (int32_t k = 0; k < SW::SLOTS; ++k)
        {
            const int32_t from = c.cameFrom[size_t(k)];
            CSectionMapDivision* map = world.GetSlotMap(k);
            if (from == -1)
            {
                EXPECT_NE(map, nullptr) << "slot " << k;
                // Compared with the whole old block, since a map taken over from another slot
                // would also be non-null.
                for (CSectionMapDivision* old : before)
                    EXPECT_NE(map, old) << "slot " << k << " is a new load";
            }
            else
            {
                EXPECT_EQ(map, from == -2 ? nullptr : before[size_t(from)]) << "slot " << k;
            }
            const int32_t farFrom = c.farFrom[size_t(k)];
            CFarTerrainMap* far = world.GetFarTerrainMap(k);
            if (farFrom == -1)
            {
                EXPECT_NE(far, nullptr) << "far slot " << k;
            }
            else
            {
                EXPECT_EQ(far, farFrom == -2 ? nullptr : farBefore[size_t(farFrom)]) << "far slot " << k;
            }
        }
        // The size together with the single checks below proves the exact set: nothing is missing
        // and nothing else has been cached.
        EXPECT_EQ(world.GetCacheSize(), c.cached.size());
        for (int32_t index : c.cached)
            EXPECT_TRUE(world.IsCached(index)) << index;
        EXPECT_FALSE(world.Update(SeamlessDivisionCentre(c.to, w, h), nullptr, 0.016f)) << "staying is no change";
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, ReturningDivisionsComeFromTheCacheAndOldOnesGoOneEveryTwoSeconds)
{
    SW& world = MakeWorld(3, 3, SeamlessDivisionCentre(7, 6, 6));
    const NiPoint3 at7 = SeamlessDivisionCentre(7, 6, 6);
    const NiPoint3 at8 = SeamlessDivisionCentre(8, 6, 6);
    // Division 6, kept to show later that the same object comes back from the cache.
    CSectionMapDivision* left = world.GetSlotMap(seamlessWorld::ST_LEFT);
    world.Update(at8, nullptr, 0.0f); // 0, 6 and 12 cached; the purge clock starts
    ASSERT_EQ(world.GetCacheSize(), 3u);
    g_seamlessClock += 5000;
    world.Update(at7, nullptr, 0.0f); // back within ten seconds: all three return, 3, 9, 15 go in
    EXPECT_EQ(world.GetSlotMap(seamlessWorld::ST_LEFT), left) << "division 6 returned, not read again";
    EXPECT_FALSE(world.IsCached(6));
    // Three went out of the cache and three went in, so the size alone would not show the
    // exchange; the pointer check above does.
    EXPECT_EQ(world.GetCacheSize(), 3u);

    // The cache entries are from t = 105000; each purge (every 2000 ms) quits the first entry
    // older than 10000 ms, in division order.
    struct Step
    {
        DWORD advance;
        size_t cacheAfter;
        // The division that must have left the cache in this step, or -1 when none may go.
        int32_t gone;
    };
    // Entry 3 goes at 115500, when it is 10500 ms old. Entries 9 and 15 are just as old but have
    // to wait for later purges. The step to 117500 lies exactly 2000 ms after that purge, so the
    // interval counts as over when it is reached, not only when it is passed.
    const Step steps[] = {
        {4000, 3, -1}, // 109000: entries 4000 ms old
        {6500, 2, 3},  // 115500: over 10000 ms, the first goes
        {1000, 2, -1}, // 116500: only 1000 ms after the last purge
        {1000, 1, 9},  // 117500: the next one
        {2500, 0, 15}, // 120000
        {5000, 0, -1}, // nothing left
    };
    for (const Step& s : steps)
    {
        g_seamlessClock += s.advance;
        // The position stays the same throughout, so purging must not depend on a move.
        world.Update(at7, nullptr, 0.0f);
        EXPECT_EQ(world.GetCacheSize(), s.cacheAfter) << "at " << g_seamlessClock.load();
        if (s.gone >= 0)
        {
            EXPECT_FALSE(world.IsCached(s.gone)) << "at " << g_seamlessClock.load();
        }
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, TheInitialLoadCountsEmptySlotsAsDoneAndEndsAtAHundred)
{
    std::atomic<bool> gate{false};
    // Holds every read until the gate opens, so the first poll sees a known state. The quit
    // request is watched as well; otherwise a test that fails before opening the gate would wait
    // forever for these threads in TearDown.
    CSectionMapDivision::SetLoadObserver([&](CSectionMapDivision* division) {
        while (!gate.load() && !division->IsQuitRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    // In the 2 x 2 grid from -2560, (-1000 + 2560) / 2560 is below 1, so the start is division 0
    // in the corner. That leaves four slots with divisions and five empty ones.
    SW& world = MakeWorld(1, 1, NiPoint3(-1000.0f, -1000.0f, 0.0f));
    SLoadInfo info;
    EXPECT_TRUE(world.UpdateLoading(info));
    // Five empty slots give 50 and the 10 of the whole; each held division is at most at the 1
    // percent of its started read (its read counts 8 of its 10 points, its terrain 2).
    EXPECT_GE(info.total, 60.0f);
    // One percent of the 8 points for a read is 0.08, so the four divisions can add 0.32 at most.
    // The last 0.001 allows for rounding.
    EXPECT_LE(info.total, 60.0f + 4 * 0.08f + 0.001f);
    for (int32_t k : {seamlessWorld::ST_LEFT, seamlessWorld::ST_TOP, seamlessWorld::ST_LEFT_TOP,
                      seamlessWorld::ST_LEFT_BOTTOM, seamlessWorld::ST_RIGHT_TOP})
    {
        EXPECT_EQ(info.state[size_t(k)], SLoadInfo::STATE_DONE) << k;
        // Every slot is worth 10 points, and nine slots with the 10 of the whole make the 100
        // expected at the end.
        EXPECT_EQ(info.mapPercent[size_t(k)], 10.0f) << k;
    }
    EXPECT_EQ(info.state[seamlessWorld::ST_CENTER], SLoadInfo::STATE_LOADING);
    // GetCurrentMap hides a division that is still loading, whereas GetSlotMap gives it as soon as
    // it is in its slot.
    EXPECT_EQ(world.GetCurrentMap(), nullptr) << "not loaded yet";
    gate = true;
    ASSERT_TRUE(LoadAll(world, info));
    EXPECT_EQ(info.total, 100.0f);
    for (int32_t state : info.state)
        EXPECT_EQ(state, SLoadInfo::STATE_DONE);
    EXPECT_NE(world.GetCurrentMap(), nullptr);
    EXPECT_TRUE(Reports().empty()) << "the totals never went down";
}

TEST_F(SeamlessWorldTest, FinishedDivisionsAttachOnceAndLeaveThePickRootsWhenTheyGo)
{
    SW& world = MakeWorld(3, 3, SeamlessDivisionCentre(7, 6, 6));
    SLoadInfo info;
    ASSERT_TRUE(LoadAll(world, info));
    EXPECT_TRUE(world.GetModelRootList().empty()) << "nothing attaches before the first frame";
    EXPECT_TRUE(world.GetTerrainList().IsEmpty());
    // Attaching is the work of Update, not of UpdateLoading, so it happens here for all nine
    // finished divisions at once.
    world.Update(SeamlessDivisionCentre(7, 6, 6), nullptr, 0.0f);
    EXPECT_EQ(world.GetModelRootList().size(), 9u);
    EXPECT_EQ(world.GetTerrainList().GetSize(), 9u) << "ground questions see the attached terrains";
    EXPECT_EQ(world.GetPolyPickRoot()->GetChildCount(), 9u);
    EXPECT_EQ(world.GetWireABVPickRoot()->GetChildCount(), 9u);
    world.Update(SeamlessDivisionCentre(7, 6, 6), nullptr, 0.0f);
    EXPECT_EQ(world.GetModelRootList().size(), 9u) << "attached once";

    // Three leave; the three new ones attach once they have loaded.
    CSectionMapDivision* left = world.GetSlotMap(seamlessWorld::ST_LEFT);
    // The former left division, 6, moves to the cache. It still exists there, so its root node can
    // be compared below.
    world.Update(SeamlessDivisionCentre(8, 6, 6), nullptr, 0.0f);
    for (NiNode* root : world.GetModelRootList())
        EXPECT_NE(root, left->GetRootNode());
    // Update has to run in every pass, as it is what attaches a division whose thread has ended in
    // the meantime. The bound stops the loop if one never finishes, and the check after it then
    // fails.
    for (int i = 0; i < 5000 && world.GetModelRootList().size() < 9u; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Update(SeamlessDivisionCentre(8, 6, 6), nullptr, 0.0f);
    }
    EXPECT_EQ(world.GetModelRootList().size(), 9u);
    EXPECT_EQ(world.GetPolyPickRoot()->GetChildCount(), 9u);
    EXPECT_EQ(world.GetTerrainList().GetSize(), 9u) << "the three that left took their terrains along";
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, TheFramesCloseTheHandlesOfEndedLoaderThreads)
{
    // The handle count is kept for the whole process, so threads left from earlier work have to be
    // gone before it is compared.
    CSectionMapDivisionThreadLoader::WaitingForThreadExit();
    SW& world = MakeWorld(3, 3, SeamlessDivisionCentre(7, 6, 6));
    // Division 7 has neighbours on all sides, hence nine threads. Far-terrain maps have a loader
    // class of their own.
    EXPECT_EQ(CSectionMapDivisionThreadLoader::GetThreadHandleCount(), 9u) << "one load thread a division";
    SLoadInfo info;
    ASSERT_TRUE(LoadAll(world, info));
    // Each frame closes the threads that have ended: the loaded divisions' and, after a move,
    // those of the column read ahead.
    for (int32_t division : {7, 8})
    {
        SCOPED_TRACE(division);
        world.Update(SeamlessDivisionCentre(division, 6, 6), nullptr, 0.0f);
        // A division can count as loaded a moment before its thread has really ended, so a single
        // frame may not be enough to close every handle.
        for (int i = 0; i < 5000 && CSectionMapDivisionThreadLoader::GetThreadHandleCount() > 0; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Update(SeamlessDivisionCentre(division, 6, 6), nullptr, 0.0f);
        }
        EXPECT_EQ(CSectionMapDivisionThreadLoader::GetThreadHandleCount(), 0u);
        EXPECT_EQ(world.GetCurrentMapIndex(), division);
    }
    // The move from 7 to 8 left 0, 6 and 12 behind. The test clock stands still, so however many
    // frames the loop took, none of them is old enough to be purged.
    EXPECT_EQ(world.GetCacheSize(), 3u);
}

TEST_F(SeamlessWorldTest, APositionThatIsNotFiniteKeepsTheCurrentDivision)
{
    SW& world = MakeWorld(3, 3, SeamlessDivisionCentre(7, 6, 6));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const NiPoint3& p : {NiPoint3(nan, 0, 0), NiPoint3(0, nan, 0), NiPoint3(inf, -inf, 0)})
    {
        // The position is refused before it can change anything: the block stays where it is and
        // nothing goes into the cache.
        EXPECT_FALSE(world.Update(p, nullptr, 0.0f));
        EXPECT_EQ(world.GetCurrentMapIndex(), 7);
        EXPECT_EQ(world.GetCacheSize(), 0u);
    }
    // A start that is not finite starts in division 0.
    SW& other = MakeWorld(1, 1, NiPoint3(nan, nan, 0));
    EXPECT_EQ(other.GetCurrentMapIndex(), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, AnAreaWithoutMapsLeavesTheWorldUninitialised)
{
    SW world;
    world.Init(CAreaInfo(), NiPoint3(0, 0, 0));
    EXPECT_FALSE(world.IsInitialized());
    EXPECT_FALSE(world.Update(NiPoint3(0, 0, 0), nullptr, 0.0f));
    // Exactly one report, raised by an assertion on the constant false during Init. The Update on
    // the uninitialised world returns false without adding another.
    EXPECT_EQ(Reports(), std::vector<std::string>{"false"});
}

TEST_F(SeamlessWorldTest, ModelLightingCopiesTheDivisionsCharacterLightOrADefaultLight)
{
    SW& world = MakeWorld(1, 1, NiPoint3(-1280.0f, -1280.0f, 0.0f));
    SLoadInfo info;
    ASSERT_TRUE(LoadAll(world, info));
    // A division is reported by its serial id, never by its address.
    const intptr_t centre = static_cast<intptr_t>(world.GetMap(seamlessWorld::ST_CENTER)->GetId());
    // The start is the centre of division 0, so the right slot holds division 1, centred at (1280,
    // -1280).
    const intptr_t right = static_cast<intptr_t>(world.GetMap(seamlessWorld::ST_RIGHT)->GetId());
    ASSERT_NE(centre, right);
    struct Case
    {
        const char* name;
        NiPoint3 at;
        bool ambientOnly, noCode, indoor;
        // A value of -1 asks for the character light of the division at the model. 0 and 1 choose
        // the two default lights, and a larger one such as 4 leaves the light's colours alone.
        int32_t defaultLight;
        int32_t code;
        // The serial id of the division whose light was used, or -1 when a default value was given
        // and no division was asked.
        intptr_t division;
        NiColor ambient, diffuse;
    };
    const NiColor black(0, 0, 0);
    const NiColor grey(0.8f, 0.8f, 0.8f);
    const NiColor dim(0.2f, 0.2f, 0.2f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The position (-90000, 0) shows that the lookup here is not the clamped one. GetMapIndex
    // would clamp it to column 0 of row 1, division 2, but the current division 0 is expected.
    const Case cases[] = {
        {"default light A", {-1280, -1280, 0}, false, false, false, 0, 16, -1, NiColor(1, 1, 1), black},
        {"default light B", {-1280, -1280, 0}, false, false, false, 1, 17, -1, NiColor(1, 0, 0), black},
        {"default light B without a code", {-1280, -1280, 0}, false, true, false, 1, -1, -1, NiColor(1, 0, 0), black},
        {"another default value only marks the division",
         {-1280, -1280, 0},
         false,
         false,
         false,
         4,
         -1,
         -1,
         NiColor(0.5f, 0.5f, 0.5f),
         NiColor(0.5f, 0.5f, 0.5f)},
        {"the character light of the division", {-1280, -1280, 0}, false, false, false, -1, 12, centre, grey, dim},
        {"the division beside it", {1280, -1280, 0}, false, false, false, -1, 12, right, grey, dim},
        {"outside the area: the current division", {-90000, 0, 0}, false, false, false, -1, 12, centre, grey, dim},
        {"not a number: the current division", {nan, 0, 0}, false, false, false, -1, 12, centre, grey, dim},
        {"its ambient part only", {-1280, -1280, 0}, true, false, false, -1, 14, centre, grey, black},
        {"indoors", {-1280, -1280, 0}, false, false, true, -1, 15, centre, grey, dim},
        {"no code asked", {-1280, -1280, 0}, false, true, false, -1, -1, centre, grey, dim},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NiNodePtr model = new NiNode;
        model->SetTranslate(c.at);
        // Brings the model's world position up to date with the translation just set.
        model->Update(0.0f);
        NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
        // Half grey differs from every colour the lighting sets, so a light that was left alone
        // can be recognised, as in the case with the default value 4.
        light->SetAmbientColor(NiColor(0.5f, 0.5f, 0.5f));
        light->SetDiffuseColor(NiColor(0.5f, 0.5f, 0.5f));
        // A value that no case expects, so the check also proves that the call wrote its result.
        intptr_t division = 12345;
        int32_t code = 0;
        world.UpdateModelLighting(model, nullptr, light, c.ambientOnly, division, code, c.noCode, c.indoor,
                                  c.defaultLight);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(division, c.division);
        EXPECT_EQ(light->GetAmbientColor(), c.ambient);
        EXPECT_EQ(light->GetDiffuseColor(), c.diffuse);
        const bool affected = light->GetAffectedNodeList().FindPos(model) != nullptr;
        // Holds for -1, 0 and 1. With 4 the light is not attached to the model either.
        EXPECT_EQ(affected, c.defaultLight <= 1) << "the model light affects the model";
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, TheQueriesFindTheWaterAndSoundsOfTheLoadedDivisions)
{
    TempDir dir;
    CZipManager::Create();
    CDataPath::SetMapPath((dir.Path().string() + "/maps/").c_str());
    // One section map: a water box 100 high around (-200, -200, 0) and a sound area beside it.
    dir.Write("maps/lake.xml", R"(<SectionMap revision="8">
  <WaterVolumeRoot>
    <Water pos="-200 -200 0" extent="100 100 100" rot="0 0 0 1" boundRadius="90"/>
  </WaterVolumeRoot>
  <SoundPropertyRoot>
    <SoundProperty pos="-600 -200 0" extent="50 50 50" rot="0 0 0 1" radius="40" loop="0" third="0" bgm="1"/>
  </SoundPropertyRoot>
</SectionMap>)");
    CAreaInfo area;
    area.InitSingle("lake", "map", "lake.xml", "");
    m_world = std::make_unique<SW>();
    m_world->Init(area, NiPoint3(-200.0f, -200.0f, 0.0f));
    SLoadInfo info;
    ASSERT_TRUE(LoadAll(*m_world, info));
    // One frame after the load, so that the finished divisions are attached before they are asked.
    m_world->Update(NiPoint3(-200.0f, -200.0f, 0.0f), nullptr, 0.0f);
    CCamera camera;
    camera.Init();
    struct Case
    {
        const char* name;
        NiPoint3 at;
        bool inWater;
        std::vector<int32_t> triggerTypes;
        bool depthFound;
        // The water box is 100 high around z = 0, so its surface lies at 50. A point at 0 is 50
        // deep, and one at -40 is 90 deep.
        float depth;
    };
    // The water reaching the player is listed whether or not it holds the player (the sphere of
    // radius 90 reaches 70 above the centre); a sound zone only while it holds the player.
    const Case cases[] = {
        {"in the water", {-200, -200, 0}, true, {STriggerInfo::TYPE_WATER}, true, 50.0f},
        {"near its bottom", {-190, -210, -40}, true, {STriggerInfo::TYPE_WATER}, true, 90.0f},
        {"above it", {-200, -200, 70}, false, {STriggerInfo::TYPE_WATER}, false, 0.0f},
        {"in the sound area", {-600, -200, 0}, false, {STriggerInfo::TYPE_SOUND}, false, 0.0f},
        {"far from both", {-400, -600, 0}, false, {}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        camera.SetPosition(c.at);
        // The queries are given both the camera and its engine camera, so both are moved to the
        // point. The Update that follows carries the translation into the engine camera's world
        // position.
        camera.GetNiCamera()->SetTranslate(c.at);
        camera.GetNiCamera()->Update(0.0f);
        bool inWater = false;
        bool fogOn = false;
        NiColor fogColour;
        float blend = 1.0f;
        float depthBelowTop = 0.0f;
        std::vector<STriggerInfo*> triggers;
        m_world->UpdateFogAndTriggers(c.at, &camera, inWater, fogOn, fogColour, blend, triggers, depthBelowTop);
        EXPECT_EQ(inWater, c.inWater);
        std::vector<int32_t> types;
        for (const STriggerInfo* trigger : triggers)
            types.push_back(trigger->m_type);
        EXPECT_EQ(types, c.triggerTypes);
        // Starts at -1 so that a miss shows too: the call must then return false and still set the
        // depth to 0.
        float depth = -1.0f;
        EXPECT_EQ(m_world->GetWaterDepthAt(c.at, camera.GetNiCamera(), depth), c.depthFound);
        EXPECT_FLOAT_EQ(depth, c.depth);
        // Without a camera the characters' own question finds the same water.
        EXPECT_EQ(m_world->GetWaterDepthAt(c.at, nullptr, depth), c.depthFound);
    }
    // Released here instead of in TearDown, so that the world and its divisions are gone before
    // the map path and the zip manager they loaded through.
    m_world.reset();
    CDataPath::SetMapPath("");
    CZipManager::Destroy();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, TheLightConstantsFollowTheCurrentDivisionOnceItHasLoaded)
{
    // Declared before the factory and therefore destroyed after it.
    ShaderFactoryAside aside;
    NiShaderFactory factory;
    const float zero[4] = {0, 0, 0, 0};
    // Sizes are in bytes: 12 for the three floats of the direction, 16 for the four of the
    // intensity.
    ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant("lightDir", 0, 12, zero));
    ASSERT_TRUE(NiShaderFactory::RegisterGlobalShaderConstant("I_s", 0, 16, zero));
    // The light constants are static and would carry over to other tests, so they are put back at
    // the end.
    const SW::SLightConstants saved = SW::ms_lightConstants;
    SW::ms_lightConstants = SW::SLightConstants();
    // Copies n floats out of the registered constant, so n must not exceed its size: 3 for
    // lightDir, 4 for I_s.
    auto read = [](const char* name, size_t n) {
        std::vector<float> v(n);
        std::memcpy(v.data(), NiShaderFactory::GetGlobalShaderConstantEntry(name)->GetDataSource(), n * sizeof(float));
        return v;
    };
    SW& world = MakeWorld(1, 1, NiPoint3(-1280.0f, -1280.0f, 0.0f));
    SLoadInfo info;
    ASSERT_TRUE(LoadAll(world, info));
    // The frame applies the current division's global lights before the world's update, which
    // publishes what they hold then (the division's own step afterwards applies them again).
    world.GetCurrentMap()->ApplyGlobalLights();
    NiLight* sun = world.GetCurrentMap()->GetGlobalLights()[CSectionMapDivision::GL_DIRECTIONAL].m_spLight;
    ASSERT_NE(sun, nullptr);
    // The published intensity is the specular colour times the dimmer: (0.5, 0.25, 1) * 2 = (1,
    // 0.5, 2), with 1 as the fourth value.
    sun->SetSpecularColor(NiColor(0.5f, 0.25f, 1.0f));
    sun->SetDimmer(2.0f);
    // The first column of the world rotation is the direction the light shines in.
    const NiPoint3 d = sun->GetWorldRotate().GetCol(0);
    world.Update(NiPoint3(-1280.0f, -1280.0f, 0.0f), nullptr, 0.0f);
    EXPECT_EQ(read("lightDir", 3), (std::vector<float>{d.x, d.y, d.z}));
    EXPECT_EQ(read("I_s", 4), (std::vector<float>{1.0f, 0.5f, 2.0f, 1.0f}));
    EXPECT_FALSE(SW::ms_lightConstants.dirty);

    // Not dirty and no move: nothing is published; overridden, only the direction follows.
    sun->SetDimmer(4.0f);
    // The dimmer of 4 would give (2, 1, 4), so the old values prove that this frame published
    // nothing.
    world.Update(NiPoint3(-1280.0f, -1280.0f, 0.0f), nullptr, 0.0f);
    EXPECT_EQ(read("I_s", 4), (std::vector<float>{1.0f, 0.5f, 2.0f, 1.0f}));
    SW::ms_lightConstants.overridden = true;
    SW::ms_lightConstants.intensity[0] = 9.0f;
    world.Update(NiPoint3(1280.0f, -1280.0f, 0.0f), nullptr, 0.0f); // into division 1: changed
    // Only the 9 written by hand is new. The remaining values are still those of the first
    // publication and not (2, 1, 4), so the move did not recompute the intensity.
    EXPECT_EQ(read("I_s", 4), (std::vector<float>{9.0f, 0.5f, 2.0f, 1.0f}));

    SW::ms_lightConstants = saved;
    // The world publishes into these constants, so it goes before they are released and before the
    // local factory is destroyed.
    m_world.reset();
    NiShaderFactory::ReleaseGlobalShaderConstant("lightDir");
    NiShaderFactory::ReleaseGlobalShaderConstant("I_s");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SeamlessWorldTest, WireframeSwitchesReachEveryLoadedDivision)
{
    SW& world = MakeWorld(1, 1, NiPoint3(-1280.0f, -1280.0f, 0.0f));
    SLoadInfo info;
    ASSERT_TRUE(LoadAll(world, info));
    auto wires = [&world] {
        std::vector<bool> on;
        // From division 0 of a 2 x 2 grid, these are the four slots that hold a division. The
        // others are empty and GetMap would give null.
        for (int32_t slot : {0, 2, 4, 8})
            on.push_back(world.GetMap(slot)->GetWireframeProperty()->GetWireframe());
        return on;
    };
    EXPECT_TRUE(world.IsWireframe());
    world.ToggleWireframe();
    EXPECT_FALSE(world.IsWireframe());
    EXPECT_EQ(wires(), std::vector<bool>(4, false));
    world.ToggleWireframe();
    EXPECT_EQ(wires(), std::vector<bool>(4, true));
    // Changes the divisions but not the world's own flag, so IsWireframe and the divisions can
    // disagree after this call. ToggleWireframe keeps the two in step.
    world.SetWireframe(false);
    EXPECT_EQ(wires(), std::vector<bool>(4, false));
    EXPECT_TRUE(world.IsWireframe()) << "setting leaves the flag";

    // Each switching on of the terrain wires alternates the solid pass under them.
    CSectionMapDivision* centre = world.GetCurrentMap();
    // The starting value is read rather than assumed, since the checks below are about the change
    // from it.
    const bool solid = centre->GetSolidUnderWire();
    world.SetTerrainWireframe(true);
    EXPECT_EQ(centre->GetSolidUnderWire(), !solid);
    // Switching the wires off must not flip the solid pass, or on and off together would always
    // lead back to the same picture.
    world.SetTerrainWireframe(false);
    EXPECT_EQ(centre->GetSolidUnderWire(), !solid);
    world.SetTerrainWireframe(true);
    EXPECT_EQ(centre->GetSolidUnderWire(), solid);
    EXPECT_TRUE(world.IsTerrainWireframe());
    EXPECT_TRUE(Reports().empty());
}
