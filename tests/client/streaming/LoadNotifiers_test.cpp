// The load notifiers of a section-map division, its terrain and a terrain sector: each carries
// its own load type and is bound to its owner at construction; the division's notifiers run its
// read and finish steps, the terrain's reads its file, and a sector's reports any call.
#include "client/streaming/NotifyTarget.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/terrain/ClientTerrainSectionDivision2.h"
#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The tests call Load and Notify on the notifiers by hand, in the loader's place, and then look at
// what changed in the owner. Each test builds its owners on the stack, so a notifier lives no
// longer than the object it points back to. The fixture starts the engine only when it is not
// running yet and shuts down only what it started. Failed assertions in the code under test are
// recorded in m_reports, which the tests compare with the expected expressions.
class LoadNotifierTest : public testing::Test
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
        // The recorder holds this fixture's address, so TearDown has to take it away before the
        // fixture is destroyed.
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        SetAssertionRecorder(nullptr);
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(LoadNotifierTest, EachNotifierHasItsLoadTypeAndKnowsItsOwnerFromTheStart)
{
    CSectionMapDivision division;
    CClientTerrainDivision2 terrain;
    CClientTerrainSectionDivision2 sector;
    // GetOwner is called on the concrete notifiers while the table is built; the loop has only
    // base pointers and compares plain addresses.
    const struct
    {
        const char* name;
        const CLoadNotifyTarget* notifier;
        int32_t loadType;
        const void* owner;
        const void* expectedOwner;
    } cases[] = {
        {"division end load", &division.GetEndLoadNotifier(), 1, division.GetEndLoadNotifier().GetOwner(), &division},
        {"division cleanup", &division.GetEndCleanupNotifier(), 0, division.GetEndCleanupNotifier().GetOwner(),
         &division},
        {"terrain end load", &terrain.GetEndLoadNotifier(), 2, terrain.GetEndLoadNotifier().GetOwner(), &terrain},
        {"sector end load", &sector.GetEndLoadNotifier(), 4, sector.GetEndLoadNotifier().GetOwner(), &sector},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.notifier->GetLoadType(), c.loadType);
        EXPECT_EQ(c.owner, c.expectedOwner);
    }
}

TEST_F(LoadNotifierTest, TheDivisionsNotifierReadsItAndItsNotifySetsTheLoadedFlag)
{
    CSectionMapDivision division;
    // Without a description the read builds the empty scene.
    division.GetEndLoadNotifier().Load(nullptr);
    // Load leaves a scene but not the finished flag: only the Notify that follows sets it.
    EXPECT_NE(division.GetRootNode(), nullptr);
    EXPECT_FALSE(division.IsLoadFinished());
    division.GetEndLoadNotifier().Notify(nullptr);
    EXPECT_TRUE(division.IsLoadFinished());
    EXPECT_EQ(division.GetLoadingPercent(), 100.0f);
}

TEST_F(LoadNotifierTest, TheCleanupNotifierWaitsUntilTheReadHasFinished)
{
    CSectionMapDivision division;
    // A built scene without FinishLoad is the state in which the cleanup notifier has to wait.
    division.BuildScene();
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        division.FinishLoad();
    });
    // The clock starts after the finisher thread, whose 30 ms may already be running; the limit of
    // 25 ms allows for that head start.
    const auto start = std::chrono::steady_clock::now();
    division.GetEndCleanupNotifier().Load(nullptr);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(division.IsLoadFinished());
    EXPECT_GE(waited, std::chrono::milliseconds(25));
    // The thread uses the division by reference, so it must be joined before the division leaves
    // scope.
    finisher.join();
    division.GetEndCleanupNotifier().Notify(nullptr);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(LoadNotifierTest, TheTerrainsNotifierReadsTheRequestedFileAndKeepsTheResult)
{
    CClientTerrainDivision2 terrain;
    // This stores the name, position and quadrant but does not count as a load request, which is
    // why the Load below is reported.
    terrain.SetLoadTarget("nowhere.trn", NiPoint3(10, 20, 0), 2);
    EXPECT_EQ(terrain.GetFileName(), "nowhere.trn");
    EXPECT_EQ(terrain.GetPosition(), NiPoint3(10, 20, 0));
    EXPECT_EQ(terrain.GetQuadrantType(), 2);
    // A read that was never requested is reported and fails.
    terrain.GetEndLoadNotifier().Load(nullptr);
    EXPECT_FALSE(terrain.GetEndLoadNotifier().GetResult());
    ASSERT_FALSE(m_reports.empty());
    EXPECT_EQ(m_reports.front(), "true == m_bThreadLoadingRequested");
    terrain.GetEndLoadNotifier().Notify(nullptr);
    EXPECT_FALSE(terrain.IsInitialized());
}

TEST_F(LoadNotifierTest, ASectorsNotifierIsNeverCalledAndReportsACall)
{
    CClientTerrainSectionDivision2 sector;
    sector.GetEndLoadNotifier().Load(nullptr);
    sector.GetEndLoadNotifier().Notify(nullptr);
    // One report for each of the two calls.
    EXPECT_EQ(m_reports, (std::vector<std::string>{"false", "false"}));
}
