// The seamless world while its divisions load and quit on their own threads: the main thread
// polls the initial load and walks back and forth over borders, reads serialised and parallel,
// and the world is torn down with reads still running (also built for ThreadSanitizer).
#include "client/streaming/SeamlessWorld.h"

#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/util/Assert.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <tinyxml.h>

namespace
{
class SeamlessWorldThreadsTest : public testing::Test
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
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        m_serialize = g_serializeMapLoad.load();
        SetAssertionRecorder([this](const char*, const char*, const char*, int32_t) { ++m_reports; });
        // Every read takes a little while, so that loads overlap the moves and the quits.
        CSectionMapDivision::SetLoadObserver([](CSectionMapDivision* division) {
            for (int i = 0; i < 3 && !division->IsQuitRequested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    void TearDown() override
    {
        CSectionMapDivision::SetLoadObserver(nullptr);
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CFarTerrainMapThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        g_serializeMapLoad = m_serialize;
        SetAssertionRecorder(nullptr);
        if (!m_engineStarted)
            NiShutDownEngine();
    }
    bool m_engineStarted = false;
    bool m_serialize = true;
    std::atomic<int32_t> m_reports{0};
};

CAreaInfo SeamlessThreadsArea()
{
    CAreaInfo area;
    TiXmlDocument document;
    document.Parse("<Area name=\"a\" width=\"3\" height=\"3\"/>");
    area.Read(document.RootElement());
    return area;
}

// The centres of divisions 7, 8 and 14 of the 6 x 6 grid.
const NiPoint3 g_threadsWalk[] = {{-3840.0f, -3840.0f, 0.0f}, {-1280.0f, -3840.0f, 0.0f}, {-1280.0f, -1280.0f, 0.0f}};
} // namespace

TEST_F(SeamlessWorldThreadsTest, WalkingOverBordersWhileDivisionsLoadAndQuit)
{
    for (bool serialise : {false, true})
    {
        SCOPED_TRACE(serialise ? "serialised" : "parallel");
        g_serializeMapLoad = serialise;
        CSeamlessWorld3X3Division world;
        world.Init(SeamlessThreadsArea(), g_threadsWalk[0]);
        SLoadInfo info;
        while (world.UpdateLoading(info))
        {}
        EXPECT_EQ(info.total, 100.0f);
        for (int step = 0; step < 60; ++step)
        {
            world.Update(g_threadsWalk[step % 3], nullptr, 0.016f);
            if (step % 7 == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_LE(world.GetModelRootList().size(), 9u);
        // Torn down with reads of the last moves still running.
        world.Release();
        EXPECT_FALSE(world.IsInitialized());
        EXPECT_EQ(world.GetCacheSize(), 0u);
    }
    EXPECT_EQ(m_reports.load(), 0);
}
