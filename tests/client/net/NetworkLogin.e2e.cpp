// The client against tools/testserver on loopback: the way from the login into the zone, the
// packet key setting, and a server that misbehaves in every way the client must survive.
#include "TestServerProcess.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

class NetworkE2eTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CGameInfo::Create();
        UIManager::Create();
        CGameWorld::Create();
        CNetworkMgr::Create();
    }
    void TearDown() override
    {
        CNetworkMgr::Destroy();
        CGameWorld::Destroy();
        UIManager::Destroy();
        CGameInfo::Destroy();
        CNetworkMgr::ms_bRegionPacketMode = false;
        CGameMode::ms_bSendCRReady = false;
    }

    void SelectServer(uint16_t port)
    {
        m_server.address = "127.0.0.1";
        m_server.port = port;
        CGameInfo::Get()->SetSelectedServer(&m_server);
    }

    // Polls once per millisecond until the condition holds or the poll reports an out code;
    // false after the time-out.
    bool PollUntil(const std::function<bool()>& done, int& outCode, int timeoutMs = 5000)
    {
        const DWORD start = timeGetTime();
        outCode = 0;
        while (timeGetTime() - start < static_cast<DWORD>(timeoutMs)) {
            int code = 0;
            CNetworkMgr::Get()->Poll(code);
            if (code != 0) {
                outCode = code;
                return false;
            }
            if (done())
                return true;
            Sleep(1);
        }
        return false;
    }

    CGameApp m_app;
    SServerInfo m_server;
};

TEST_F(NetworkE2eTest, LogsInListsCreatesAndEntersTheZone)
{
    CTestServerProcess server({});
    ASSERT_NE(0, server.GetPort());
    SelectServer(server.GetPort());
    CNetworkMgr* net = CNetworkMgr::Get();
    CGameInfo* info = CGameInfo::Get();
    int out = 0;

    net->Connect();
    ASSERT_TRUE(net->GetStreamState());
    ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw-not-logged")));
    ASSERT_TRUE(PollUntil([&] { return info->GetLoginStep() == LOGIN_STEP_CHARACTER_SELECT; }, out)) << out;
    EXPECT_TRUE(info->GetCharacterList().empty());

    SCharacterCreation& creation = info->GetCharacterCreation();
    creation.name = "Hero";
    creation.choices[0] = 1;
    ASSERT_TRUE(net->SendPacket(56, reinterpret_cast<intptr_t>(&creation), 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetCharacterList().size() == 1; }, out)) << out;
    EXPECT_EQ("Hero", info->GetCharacterList()[0].GetName());
    EXPECT_EQ(1u, info->GetCharacterList()[0].GetTribe());

    ASSERT_TRUE(net->SendPacket(60, 0, 0));
    EXPECT_TRUE(CNetworkMgr::ms_bRegionPacketMode);
    ASSERT_TRUE(PollUntil([&] { return net->IsInZone(); }, out)) << out;
    EXPECT_EQ("Hero", info->GetPlayerName());
    EXPECT_EQ(1u, info->GetCurrentMapInfo().areaIndex);
    EXPECT_EQ(CGameApp::MODE_TYPE_GAME, m_app.GetRequestedMode());

    // The game mode starts: client ready and a ping.
    m_app.UpdateModeChange();
    CGameMode::ms_bSendCRReady = true;
    ASSERT_TRUE(net->SendPacket(102, 0, 0));
    ASSERT_TRUE(net->SendPacket(106, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetPlayerId() != 0 && info->IsLatencyKnown(); }, out)) << out;
    EXPECT_EQ(0x0000000100000001ull, info->GetPlayerId());
    EXPECT_LT(info->GetLatency(), 500u + 1000u);

    const std::string log = server.GetLog();
    EXPECT_NE(std::string::npos, log.find("login request: account \"tester\", a password of 13 characters, version 211"));
    EXPECT_NE(std::string::npos, log.find("character creation: \"Hero\", tribe 1"));
    EXPECT_NE(std::string::npos, log.find("decrypted packet 102"));
    EXPECT_NE(std::string::npos, log.find("decrypted packet 106"));
    EXPECT_EQ(std::string::npos, log.find("pw-not-logged"));

    // Closing and connecting again starts a new connection.
    net->Close();
    EXPECT_FALSE(net->GetStreamState());
    net->Connect();
    EXPECT_TRUE(net->GetStreamState());
}

TEST_F(NetworkE2eTest, OverlongLoginTextsAreRefusedBeforeSending)
{
    CTestServerProcess server({});
    SelectServer(server.GetPort());
    CNetworkMgr* net = CNetworkMgr::Get();
    net->Connect();
    ASSERT_TRUE(net->GetStreamState());
    const std::string id24(24, 'i');
    const std::string long25(25, 'x');
    EXPECT_FALSE(net->SendPacket(53, reinterpret_cast<intptr_t>(long25.c_str()), reinterpret_cast<intptr_t>("pw")));
    EXPECT_FALSE(net->SendPacket(53, reinterpret_cast<intptr_t>("id"), reinterpret_cast<intptr_t>(long25.c_str())));
    EXPECT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>(id24.c_str()), reinterpret_cast<intptr_t>("pw")));
    ASSERT_TRUE(server.WaitForLog("login request"));
    const std::string log = server.GetLog();
    EXPECT_NE(std::string::npos, log.find("account \"" + id24 + "\""));
    EXPECT_EQ(std::string::npos, log.find(long25));
    // Only the one request reached the server.
    EXPECT_EQ(log.find("decrypted packet 53"), log.rfind("decrypted packet 53"));
}

// Both sides read the key from their setting; a client with another key is not understood.
TEST_F(NetworkE2eTest, ThePacketKeyIsASetting)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kestrava_key_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data");
    {
        std::ofstream config(folder / "data" / "config.ini");
        config << "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<Config>\n  <PacketKey text=\"another-key-16by\"/>\n</Config>\n";
    }
    const std::string configPath = (folder / "data" / "config.ini").string();
    CTestServerProcess server({"--config", configPath});
    SelectServer(server.GetPort());

    // A client with the built-in key: the server reads garbage and closes the connection.
    CNetworkMgr* net = CNetworkMgr::Get();
    net->Connect();
    ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
    int out = 0;
    EXPECT_FALSE(PollUntil([] { return false; }, out, 3000));
    EXPECT_EQ(CNetworkMgr::POLL_CONNECTION_LOST, out);

    // A client that reads the same setting.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    CNetworkMgr::Destroy();
    CNetworkMgr::Create();
    std::filesystem::current_path(previous);
    net = CNetworkMgr::Get();
    net->Connect();
    ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
    EXPECT_TRUE(PollUntil([] { return CGameInfo::Get()->GetLoginStep() == LOGIN_STEP_CHARACTER_SELECT; }, out)) << out;
    EXPECT_EQ(std::string::npos, server.GetLog().find("another-key"));
    std::filesystem::remove_all(folder);
}

TEST_F(NetworkE2eTest, AMisbehavingServerIsDroppedAndTheClientGoesOn)
{
    struct SCase
    {
        const char* fault;
        std::set<int> outCodes;
    };
    const SCase cases[] = {
        {"close-mid-packet", {CNetworkMgr::POLL_CONNECTION_LOST}},
        {"oversize-length", {CNetworkMgr::POLL_DROPPED}},
        {"variable-size-zero", {CNetworkMgr::POLL_DROPPED}},
        {"unknown-id", {CNetworkMgr::POLL_DROPPED}},
        {"bad-count", {CNetworkMgr::POLL_DROPPED}},
        {"random-bytes", {CNetworkMgr::POLL_CONNECTION_LOST, CNetworkMgr::POLL_DROPPED}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fault);
        CTestServerProcess server({"--fault", c.fault});
        ASSERT_NE(0, server.GetPort());
        SelectServer(server.GetPort());
        CNetworkMgr* net = CNetworkMgr::Get();
        net->Connect();
        ASSERT_TRUE(net->GetStreamState());
        ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
        int out = 0;
        EXPECT_FALSE(PollUntil([] { return false; }, out, 3000));
        EXPECT_EQ(1u, c.outCodes.count(out)) << "out code " << out;
        EXPECT_FALSE(net->GetStreamState());
        // The next polls report nothing; a new connection works.
        int again = -1;
        EXPECT_FALSE(net->Poll(again));
        EXPECT_EQ(0, again);
        net->Connect();
        EXPECT_TRUE(net->GetStreamState());
        net->Close();
    }
}

TEST_F(NetworkE2eTest, AServerThatNeverAnswersTimesOutAfterThreeSeconds)
{
    CTestServerProcess server({"--fault", "silent"});
    ASSERT_NE(0, server.GetPort());
    SelectServer(server.GetPort());
    CNetworkMgr* net = CNetworkMgr::Get();
    const DWORD start = timeGetTime();
    net->Connect();
    const DWORD took = timeGetTime() - start;
    EXPECT_FALSE(net->GetStreamState());
    EXPECT_GE(took, 2900u);
    EXPECT_LE(took, 4500u);
    int out = -1;
    EXPECT_FALSE(net->Poll(out));
    EXPECT_EQ(0, out);
    EXPECT_FALSE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
}

} // namespace
