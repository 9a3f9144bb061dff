// The sample world entered from tools/testserver: the login, a new character and the game start
// give the start position, the map load reads the nine divisions around it to the end of the
// loading screen, and the player walks over a division border and back: the divisions ahead are
// read and attached, those behind come back from the cache unread.
#include "../net/TestServerProcess.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/GameObject.h"
#include "client/render/ModelResMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/terrain/Terrain.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "client/zip/ZipManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Time.h"
#include "support/DivisionReads.h"
#include "support/HeadlessWorldFrames.h"
#include "support/SampleWorldFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace
{
// Frames without a renderer; the network is polled by the world's own frame.
class CE2eStreamingFrames : public CHeadlessWorldFrames
{
public:
    // Every frame advances the clock by the same 16 ms, however long it really took, so the
    // player's walk does not depend on the speed of the machine.
    void TickFrameClock(float& time, float& delta) override
    {
        time += 0.016f;
        delta = 0.016f;
    }
};

class GameWorldStreamingE2eTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Points the configuration directory into the temporary one before any manager is created,
        // so settings looked up through this variable do not come from the user's own.
        setenv("XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str(), 1);
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        NiAnimationLibraryStartup();
        NiPortalLibraryStartup();
        CTerrain::CreateIndexTables();
        ASSERT_TRUE(WriteSampleWorldFiles(m_dir));
        CZipManager::Create();
        // The model path has to be read before it is replaced below, because TearDown() puts it
        // back.
        CDataPath::GetModelPath("", m_savedModels);
        CDataPath::SetMapPath((m_dir.Path().string() + "/maps/").c_str());
        CDataPath::SetModelPath((m_dir.Path().string() + "/models/").c_str());
        CModelResMgr::Create();
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        // Counting starts before the world exists, so the nine reads of the first map load are
        // included in the total.
        m_reads.Observe();
        CGameInfo::Create();
        UIManager::Create();
        CScreenFade::Create();
        CGameWorld::Create();
        CNetworkMgr::Create();
        // The world is given the address of a fixture member, so TearDown() takes it back before
        // the world is destroyed.
        CGameWorld::Get()->SetFrameServices(&m_frames);
    }
    void TearDown() override
    {
        // The network goes first, so no packet can reach the game info, the windows or the world
        // while they are being taken down.
        CNetworkMgr::Destroy();
        CGameWorld::Get()->SetFrameServices(nullptr);
        CGameWorld::Destroy();
        CScreenFade::Destroy();
        UIManager::Destroy();
        CGameInfo::Destroy();
        CSectionMapDivision::SetLoadObserver(nullptr);
        // The loader threads must have ended before their lock is deleted, and before the model
        // and zip managers go away.
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
        CModelResMgr::Destroy();
        CDataPath::SetMapPath("");
        CDataPath::SetModelPath(m_savedModels.c_str());
        CZipManager::Destroy();
        CTerrain::DestroyIndexTables();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        unsetenv("XDG_CONFIG_HOME");
        // A static flag outlives the fixture, so it is cleared for the next test in the same
        // process.
        CGameMode::ms_bSendCRReady = false;
    }
    bool PollUntil(const std::function<bool()>& done)
    {
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 0x10 it gives 32.
        const DWORD start = timeGetTime();
        while (timeGetTime() - start < 20000u)
        {
            int code = 0;
            CNetworkMgr::Get()->Poll(code);
            // A code other than 0 ends the wait at once, so a failed connection does not use up
            // the 20 seconds. The condition is tested after each poll and thus sees what that poll
            // handled.
            if (code != 0)
                return false;
            if (done())
                return true;
            Sleep(1);
        }
        return false;
    }
    int Reads() { return m_reads.Total(); }
    // The highest number of reads of any single division. The total alone could not tell a
    // repeated read from a new division.
    int MostReadsOfOne() { return m_reads.MostOfOne(); }
    // The world's frames with the player at the position until every slot's division has
    // loaded and attached (or ten seconds pass).
    static bool WalkTo(const NiPoint3& position) { return WalkWorldPlayerTo(position, 10000); }

    // Declared first and so destroyed last, which keeps the sample files on disk until the other
    // members are gone.
    TempDir m_dir;
    CGameApp m_app;
    CDivisionReads m_reads;
    CE2eStreamingFrames m_frames;
    bool m_bEngineStarted = false;
    std::string m_savedModels;
};
} // namespace

TEST_F(GameWorldStreamingE2eTest, EntersTheSampleWorldAndStreamsOverADivisionBorder)
{
    CTestServerProcess server({});
    ASSERT_NE(server.GetPort(), 0) << server.GetLog();
    SServerInfo entry;
    entry.name = "loopback";
    entry.address = "127.0.0.1";
    entry.port = static_cast<int32_t>(server.GetPort());
    CGameInfo* info = CGameInfo::Get();
    // The list is emptied so that the local server is its only entry, and the entry must be added
    // before it can be selected by name.
    info->ClearServerList();
    info->AddServer(entry);
    info->SelectServer(entry.name.c_str());
    CNetworkMgr* net = CNetworkMgr::Get();
    net->Connect();
    ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
    // Each packet is sent only after the state it builds on has arrived: character selection
    // before creating, one listed character before starting, the zone before loading the map.
    ASSERT_TRUE(PollUntil([&] { return info->GetLoginStep() == LOGIN_STEP_CHARACTER_SELECT; })) << server.GetLog();
    info->GetCharacterCreation().name = "Hero";
    ASSERT_TRUE(net->SendPacket(56, reinterpret_cast<intptr_t>(&info->GetCharacterCreation()), 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetCharacterList().size() == 1; })) << server.GetLog();
    ASSERT_TRUE(net->SendPacket(60, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return net->IsInZone(); })) << server.GetLog();

    // The server's start position (100, 200, 10) lies in division 21 of the sample world's
    // 6 x 6 divisions (column 3, row 3); the next one east, 22, begins at x = 2560.
    CGameWorld* world = CGameWorld::Get();
    world->LoadMap("", NiPoint3(0.0f, 0.0f, 0.0f), "world.area", 0);
    CSeamlessWorld3X3Division* seamless = world->GetSeamlessWorld();
    ASSERT_NE(seamless, nullptr);
    ASSERT_TRUE(seamless->IsInitialized());
    // With six divisions to a row, column 3 of row 3 is 3 * 6 + 3 = 21.
    EXPECT_EQ(seamless->GetCurrentMapIndex(), 21);
    EXPECT_EQ(info->GetLoadingProgress(), 100.0f) << "the loading gauge ends full";
    SLoadInfo progress;
    EXPECT_FALSE(seamless->UpdateLoading(progress));
    EXPECT_EQ(progress.total, 100.0f) << "the loading screen ends at 100";
    // The 3 x 3 block around 21 covers columns 2 to 4 of rows 2 to 4: 14 to 16, 20 to 22 and 26 to
    // 28.
    EXPECT_EQ(Reads(), 9);
    const NiPoint3 start = world->GetPlayer()->GetPosition();
    EXPECT_FLOAT_EQ(start.x, 100.0f);
    EXPECT_FLOAT_EQ(start.y, 200.0f);
    ASSERT_TRUE(WalkTo(NiPoint3(100.0f, 200.0f, 10.0f))) << "the nine divisions attach";

    // The point lies 100 units past the border at 2560. The block moves one column east, so 17, 23
    // and 29 are read, 9 + 3 = 12, and 14, 20 and 26 drop out into the cache.
    ASSERT_TRUE(WalkTo(NiPoint3(2660.0f, 200.0f, 10.0f))) << "over the border";
    EXPECT_EQ(seamless->GetCurrentMapIndex(), 22);
    EXPECT_EQ(Reads(), 12) << "the column ahead is read";
    for (int32_t index : {14, 20, 26})
        EXPECT_TRUE(seamless->IsCached(index)) << index;

    ASSERT_TRUE(WalkTo(NiPoint3(100.0f, 200.0f, 10.0f))) << "and back";
    EXPECT_EQ(seamless->GetCurrentMapIndex(), 21);
    EXPECT_EQ(Reads(), 12) << "the column behind comes from the cache";
    // Twelve reads with at most one for each division mean twelve different divisions, so the way
    // back read nothing again.
    EXPECT_EQ(MostReadsOfOne(), 1);
    for (int32_t index : {17, 23, 29})
        EXPECT_TRUE(seamless->IsCached(index)) << index;
    EXPECT_TRUE(net->IsInZone()) << "the connection stays up meanwhile";
}
