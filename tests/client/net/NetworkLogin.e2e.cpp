// The client against tools/testserver on loopback: the way from the login into the zone, the
// packet key setting, and a server that misbehaves in every way the client must survive.
#include "TestServerProcess.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/net/PacketBytes.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Time.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <climits>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace
{

constexpr int kAnswerTimeoutMs = 20000;

class NetworkE2eTest : public testing::Test
{
protected:
    TempDir m_configDir;
    void SetUp() override
    {
        // The game's registry values go to a scratch folder, never to the user's settings.
        setenv("XDG_CONFIG_HOME", (m_configDir.Path() / "config").c_str(), 1);
        // The tables are read as the program reads them: through the archive manager.
        CZipManager::Create();
        CGameInfo::Create();
        UIManager::Create();
        CScreenFade::Create();
        CGameWorld::Create();
        CNetworkMgr::Create();
    }
    void TearDown() override
    {
        CNetworkMgr::Destroy();
        CGameWorld::Destroy();
        CScreenFade::Destroy();
        UIManager::Destroy();
        CGameInfo::Destroy();
        CZipManager::Destroy();
        unsetenv("XDG_CONFIG_HOME");
        CNetworkMgr::ms_bRegionPacketMode = false;
        CGameMode::ms_bSendCRReady = false;
    }

    void SelectServer(uint16_t port)
    {
        SServerInfo server;
        server.name = "loopback";
        server.address = "127.0.0.1";
        server.port = port;
        CGameInfo* info = CGameInfo::Get();
        info->ClearServerList();
        info->AddServer(server);
        info->SelectServer(server.name.c_str());
    }

    // Polls once per millisecond until the condition holds or the poll reports an out code;
    // false after the time-out. The time-out only bounds a failing test: a loaded machine
    // running sanitized client and server may take seconds for one answer.
    bool PollUntil(const std::function<bool()>& done, int& outCode, int timeoutMs = kAnswerTimeoutMs)
    {
        const DWORD start = timeGetTime();
        outCode = 0;
        while (timeGetTime() - start < static_cast<DWORD>(timeoutMs))
        {
            int code = 0;
            CNetworkMgr::Get()->Poll(code);
            if (code != 0)
            {
                outCode = code;
                return false;
            }
            if (done())
                return true;
            Sleep(1);
        }
        return false;
    }

    // Logs in, creates a character and enters the zone.
    void EnterZone(CTestServerProcess& server)
    {
        SelectServer(server.GetPort());
        CNetworkMgr* net = CNetworkMgr::Get();
        CGameInfo* info = CGameInfo::Get();
        int out = 0;
        net->Connect();
        ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
        ASSERT_TRUE(PollUntil([&] { return info->GetLoginStep() == LOGIN_STEP_CHARACTER_SELECT; }, out));
        info->GetCharacterCreation().name = "Hero";
        ASSERT_TRUE(net->SendPacket(56, reinterpret_cast<intptr_t>(&info->GetCharacterCreation()), 0));
        ASSERT_TRUE(PollUntil([&] { return info->GetCharacterList().size() == 1; }, out));
        ASSERT_TRUE(net->SendPacket(60, 0, 0));
        ASSERT_TRUE(PollUntil([&] { return net->IsInZone(); }, out));
    }

    CGameApp m_app;
};

std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string s;
    char b[4];
    for (uint8_t v : bytes)
    {
        snprintf(b, sizeof(b), "%02x", v);
        s += b;
    }
    return s;
}

// What the server decrypted: the client's packets laid out field by field.
TEST_F(NetworkE2eTest, ClientPacketsArriveLaidOutFieldByField)
{
    CTestServerProcess server({"--dump"});
    ASSERT_NO_FATAL_FAILURE(EnterZone(server));
    CNetworkMgr* net = CNetworkMgr::Get();

    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> expected;

    // Character creation: the choice bytes in their places, c0 and c7 sign-extended.
    SCharacterCreation creation;
    creation.name = "Maker";
    for (uint32_t i = 0; i < SCharacterCreation::CHOICE_COUNT; ++i)
        creation.choices[i] = static_cast<uint8_t>(i + 1);
    creation.choices[7] = 0xF0;
    ASSERT_TRUE(net->SendPacket(56, reinterpret_cast<intptr_t>(&creation), 0));
    {
        std::vector<uint8_t> p(45, 0);
        WriteLE16(&p[0], 56);
        memcpy(&p[2], "Maker", 5);
        WriteLE32(&p[28], 1);
        for (int i = 0; i < 6; ++i)
            p[32 + i] = static_cast<uint8_t>(2 + i);
        WriteLE16(&p[38], 0xFFF0);
        p[40] = 9;
        p[41] = 10;
        p[42] = 11;
        p[43] = 13;
        p[44] = 12;
        expected.push_back({56, p});
    }

    // A mail without attachments: eleven empty slots and the body's length.
    SSendPostInfo post;
    post.receiver = "Bob";
    post.title = "Hi";
    post.body = "Hello";
    ASSERT_TRUE(net->SendPacket(121, reinterpret_cast<intptr_t>(&post), 0));
    {
        std::vector<uint8_t> p(259 + 6, 0);
        WriteLE16(&p[0], 121);
        WriteLE16(&p[2], 265);
        memcpy(&p[4], "Bob", 3);
        memcpy(&p[30], "Hi", 2);
        for (int i = 0; i < 11; ++i)
            WriteLE32(&p[81 + 16 * i], 0xFFFFFFFFu);
        WriteLE16(&p[257], 6);
        memcpy(&p[259], "Hello", 6);
        expected.push_back({121, p});
    }

    // A jump whose angle is exactly pi has direction type -1.
    SMoveInfo jump;
    jump.time = 77;
    jump.x = 1;
    jump.y = 2;
    jump.z = 3;
    jump.vdy = 1;
    jump.moveValue = 1;
    jump.angle = 3.14159265358979f;
    jump.state = 3;
    ASSERT_TRUE(net->SendPacket(156, reinterpret_cast<intptr_t>(&jump), 0));
    {
        std::vector<uint8_t> p(36, 0);
        WriteLE16(&p[0], 156);
        WriteLEF32(&p[2], 1);
        WriteLEF32(&p[6], 2);
        WriteLEF32(&p[10], 3);
        WriteLEF32(&p[14], jump.angle);
        WriteLEF32(&p[22], 1);
        WriteLE32(&p[30], 77);
        p[34] = 1;
        p[35] = 0xFF;
        expected.push_back({156, p});
    }

    // A whisper to a 24-character name: no terminator in the name's 24 bytes.
    const std::string name24(24, 'n');
    ASSERT_TRUE(net->SendPacket(162, reinterpret_cast<intptr_t>("hey"), reinterpret_cast<intptr_t>(name24.c_str())));
    {
        std::vector<uint8_t> p(30 + 4, 0);
        WriteLE16(&p[0], 162);
        WriteLE16(&p[2], 34);
        memset(&p[4], 'n', 24);
        memcpy(&p[30], "hey", 4);
        expected.push_back({162, p});
    }

    // A say carries its two values second first.
    const int32_t values[2] = {5, 6};
    ASSERT_TRUE(net->SendPacket(157, reinterpret_cast<intptr_t>("hello"), reinterpret_cast<intptr_t>(values)));
    {
        std::vector<uint8_t> p(12 + 6, 0);
        WriteLE16(&p[0], 157);
        WriteLE16(&p[2], 18);
        WriteLE32(&p[4], 6);
        WriteLE32(&p[8], 5);
        memcpy(&p[12], "hello", 6);
        expected.push_back({157, p});
    }

    // Refused before anything is built: an unlisted type, the revive request, twelve attachments.
    EXPECT_FALSE(net->SendPacket(4000, 0, 0));
    EXPECT_FALSE(net->SendPacket(185, 0, 0));
    SSendPostInfo tooMany = post;
    tooMany.items.resize(12);
    EXPECT_FALSE(net->SendPacket(121, reinterpret_cast<intptr_t>(&tooMany), 0));
    // A chat text too long for one frame is not sent (and does not end the client).
    const std::string longText(5000, 'c');
    EXPECT_FALSE(net->SendPacket(163, reinterpret_cast<intptr_t>(longText.c_str()), 0));

    // The largest packet a frame holds (4095 bytes, a frame of 4100) goes out; one byte more
    // is refused before the cipher sees it.
    const std::string notice(4090, 'a');
    EXPECT_TRUE(net->SendPacket(9, reinterpret_cast<intptr_t>(notice.c_str()), 0));
    const std::string tooLong(4091, 'a');
    EXPECT_FALSE(net->SendPacket(9, reinterpret_cast<intptr_t>(tooLong.c_str()), 0));

    ASSERT_TRUE(server.WaitForLog("decrypted packet 9 (4095 bytes)"));
    const std::string log = server.GetLog();
    for (const auto& [id, bytes] : expected)
        EXPECT_NE(std::string::npos, log.find("testserver: bytes " + std::to_string(id) + " " + Hex(bytes) + "\n"))
            << id;
    EXPECT_EQ(std::string::npos, log.find("decrypted packet 163"));
}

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
    EXPECT_EQ(1, info->GetCurrentMapInfo()->areaIndex);
    EXPECT_TRUE(m_app.IsModeChangeQueued());

    // The game mode starts: client ready and a ping.
    // Every queued change, each after its fade-out.
    while (m_app.IsModeChangeQueued())
        m_app.UpdateModeChange(1.0f);
    EXPECT_EQ(CGameApp::MODE_TYPE_GAME, m_app.GetModeType());
    CGameMode::ms_bSendCRReady = true;
    ASSERT_TRUE(net->SendPacket(102, 0, 0));
    ASSERT_TRUE(net->SendPacket(106, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetPlayerId() != 0 && info->IsLatencyKnown(); }, out)) << out;
    EXPECT_EQ(0x0000000100000001ull, info->GetPlayerId());
    // The round trip plus the fixed 500 ms; the round trip is short, but not on a loaded machine.
    EXPECT_GE(info->GetLatency(), 500u);
    EXPECT_LT(info->GetLatency(), 500u + static_cast<uint32_t>(kAnswerTimeoutMs));

    // The server logged the ping before it answered, but its log reaches the test through a
    // pipe and a reader thread that may lag behind the client: wait for the last line.
    ASSERT_TRUE(server.WaitForLog("decrypted packet 106"));
    const std::string log = server.GetLog();
    EXPECT_NE(std::string::npos,
              log.find("login request: account \"tester\", a password of 13 characters, version 211"));
    EXPECT_NE(std::string::npos, log.find("character creation: \"Hero\", tribe 1"));
    EXPECT_NE(std::string::npos, log.find("decrypted packet 102"));
    EXPECT_NE(std::string::npos, log.find("decrypted packet 106"));
    EXPECT_EQ(std::string::npos, log.find("pw-not-logged"));

    // Connecting while connected releases the old stream first; closing ends the connection.
    net->Connect();
    EXPECT_TRUE(net->GetStreamState());
    EXPECT_TRUE(server.WaitForLog("closed"));
    net->Close();
    EXPECT_FALSE(net->GetStreamState());
    int code = -1;
    EXPECT_FALSE(net->Poll(code));
    EXPECT_EQ(0, code);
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
        config
            << "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<Config>\n  <PacketKey text=\"another-key-16by\"/>\n</Config>\n";
    }
    const std::string configPath = (folder / "data" / "config.ini").string();
    CTestServerProcess server({"--config", configPath});
    SelectServer(server.GetPort());

    // A client with the built-in key: the server reads garbage and closes the connection.
    CNetworkMgr* net = CNetworkMgr::Get();
    net->Connect();
    ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
    int out = 0;
    EXPECT_FALSE(PollUntil([] { return false; }, out));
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
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fault);
        CTestServerProcess server({"--fault", c.fault});
        ASSERT_NE(0, server.GetPort());
        SelectServer(server.GetPort());
        CNetworkMgr* net = CNetworkMgr::Get();
        net->Connect();
        ASSERT_TRUE(net->GetStreamState());
        ASSERT_TRUE(net->SendPacket(53, reinterpret_cast<intptr_t>("tester"), reinterpret_cast<intptr_t>("pw")));
        int out = 0;
        EXPECT_FALSE(PollUntil([] { return false; }, out));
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
