// The client against tools/testserver playing the village scenario on loopback: log-in and
// zone entry; two characters come into sight with their tails, move, speak, whisper and shout,
// one leaves; a party invitation, joining, member updates and leaving; a trade to success; a
// skill with its results; the elder's dialogue giving a quest; the mail list; the lobby and the
// zone again. Every wait is bounded; the client's debug output holds no refused packet and the
// server's log holds the client's answers.
#include "ClientE2eFixture.h"
#include "TestServerProcess.h"

#include "../tables/TableTestSupport.h"

#include "client/app/GameApp.h"
#include "client/app/GameMode.h"
#include "client/game/GameInfo.h"
#include "client/net/ClientPackets.h"
#include "client/net/NetworkMgr.h"
#include "client/scene/ScreenFade.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "platform/os/Log.h"
#include "platform/os/Time.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>

namespace
{

constexpr uint64_t kAyla = 0x700000003ull;
constexpr uint64_t kBren = 0x700000004ull;
constexpr uint64_t kElder = 0x700000010ull;
constexpr uint64_t kTrader = 0x700000011ull;
constexpr uint64_t kWolf = 0x700000012ull;

std::mutex g_scenarioLogMutex;
std::vector<std::string> g_scenarioLog;

void CaptureScenarioLog(OsLogLevel, const char* text)
{
    std::lock_guard<std::mutex> lock(g_scenarioLogMutex);
    g_scenarioLog.emplace_back(text ? text : "");
}

class ScenarioE2eTest : public ClientE2eTest
{
protected:
    TempDir m_recordDir;

    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(g_scenarioLogMutex);
            g_scenarioLog.clear();
        }
        OsSetLogCapture(CaptureScenarioLog);
        ClientE2eTest::SetUp();
    }
    void TearDown() override
    {
        ClientE2eTest::TearDown();
        OsSetLogCapture(nullptr);
    }

    bool ChatShown(const std::string& line) const
    {
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
            if (c.call == "AddChatMessage" && c.text == line)
                return true;
        return false;
    }
    bool WorldCalled(const std::string& call, uint64_t id) const
    {
        for (const SWorldCallRecord& c : CGameWorld::Get()->GetCalls())
            if (c.call == call && c.objectId == id)
                return true;
        return false;
    }
    bool MessageSent(uint64_t id, int32_t message) const
    {
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
            if (m.objectId == id && m.message == message)
                return true;
        return false;
    }
    std::vector<std::string> RefusalLines() const
    {
        std::lock_guard<std::mutex> lock(g_scenarioLogMutex);
        std::vector<std::string> out;
        for (const std::string& line : g_scenarioLog)
            if (line.find("refused") != std::string::npos || line.find("unknown packet") != std::string::npos)
                out.push_back(line);
        return out;
    }
};

TEST_F(ScenarioE2eTest, TheVillageScenarioPlaysEveryOtherSide)
{
    const std::string record = (m_recordDir.Path() / "village.bin").string();
    CTestServerProcess server(
        {"--scenario", KESTRAVA_SOURCE_DIR "/tools/testserver/scenarios/village.txt", "--record", record});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort()));
    CNetworkMgr* net = CNetworkMgr::Get();
    CGameInfo* info = CGameInfo::Get();
    CGameWorld* world = CGameWorld::Get();
    UIManager* ui = UIManager::Get();
    const uint64_t player = info->GetPlayerId();

    // Two characters with their tails: Ayla moving, in combat, with a buff and the player as her
    // target; Bren mounted.
    ASSERT_TRUE(PollUntil([&] { return world->FindGameObject(kAyla) && world->FindGameObject(kBren); }));
    EXPECT_TRUE(world->FindGameObject(kAyla)->combatMode);
    EXPECT_EQ(player, world->FindGameObject(kAyla)->actionTarget);
    ASSERT_TRUE(PollUntil([&] { return info->GetObjectBuffs().count(static_cast<int64_t>(kAyla)) != 0; }));
    EXPECT_TRUE(MessageSent(kBren, ENTM_MOUNT));
    ASSERT_TRUE(PollUntil([&] { return world->FindGameObject(kElder) && world->FindGameObject(kWolf); }));

    // They move, say, whisper and shout; Bren leaves sight.
    ASSERT_TRUE(PollUntil([&] { return world->GetLastMove(kAyla) != nullptr; }));
    // The server stamps Ayla's path on the clock the client took at zone entry: the path starts
    // about now (a stamp far off would put her far along it at once).
    const int32_t moveAge =
        static_cast<int32_t>(static_cast<uint32_t>(info->GetServerTime()) - world->GetLastMove(kAyla)->time);
    EXPECT_GE(moveAge, -200);
    EXPECT_LE(moveAge, 2000);
    ASSERT_TRUE(PollUntil([&] { return ChatShown("Ayla: well met"); }));
    ASSERT_TRUE(PollUntil([&] { return ChatShown("Bren (whisper): over here"); }));
    ASSERT_TRUE(PollUntil([&] { return ChatShown("Bren (shout): for the village"); }));
    ASSERT_TRUE(PollUntil([&] { return world->FindGameObject(kBren) == nullptr; }));
    EXPECT_NE(nullptr, world->FindGameObject(kAyla));

    // The other families and the mail list.
    ASSERT_TRUE(PollUntil([&] { return info->GetPlayerBuffs().count(102) != 0; }));
    EXPECT_EQ(40, info->GetRepairAllCost());
    EXPECT_EQ("Meet at the well", info->GetGuildInfo()->notice);
    ASSERT_TRUE(PollUntil([&] { return info->GetPosts().size() == 2; }));
    EXPECT_TRUE(ui->IsWindowOpen(UIID_POST));

    // The party: invited, joined with its member updates, left.
    ASSERT_TRUE(PollUntil([&] { return ChatShown("Ayla invites you to the party Wolves."); }));
    ASSERT_TRUE(net->SendPacket(905, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetPartyMemberCount() == 2; }));
    ASSERT_TRUE(PollUntil([&] {
        const SPartyMemberInfo* ayla = info->FindPartyMember(2);
        return ayla != nullptr && ayla->GetHp() == 80 && ayla->GetMaxHp() == 120;
    }));
    EXPECT_TRUE(info->IsInParty());
    ASSERT_TRUE(net->SendPacket(908, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetPartyMemberCount() == 0; }));

    // A trade to success: Ayla's potions for the sword.
    ASSERT_NE(nullptr, info->GetInventoryItem(5));
    ASSERT_TRUE(net->SendPacket(802, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetTradePartner() == static_cast<int64_t>(kAyla); }));
    ASSERT_TRUE(net->SendPacket(808, 5, 1));
    ASSERT_TRUE(net->SendPacket(814, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetTradeState() == 3; }));
    ASSERT_TRUE(net->SendPacket(819, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetTradeState() == 1 && info->GetInventoryItem(78) != nullptr; }));
    EXPECT_FALSE(ui->IsWindowOpen(UIID_TRADE));

    // A skill at the wolf: cast, fired and its results.
    SSkillRequest slash;
    slash.skillId = 1001;
    uint64_t wolf = kWolf;
    ASSERT_TRUE(net->SendPacket(754, reinterpret_cast<intptr_t>(&slash), reinterpret_cast<intptr_t>(&wolf)));
    ASSERT_TRUE(PollUntil([&] { return WorldCalled("ApplySkillResultsOnObject", player); }));
    EXPECT_TRUE(MessageSent(player, ENTM_CAST_SKILL));
    // The result is the wolf's hit: the player plays it with the damage the scenario gives.
    const auto hits = [&] {
        for (const SEntityMessageRecord& m : CGameWorld::Get()->GetEntityMessages())
            if (m.objectId == player && m.message == ENTM_SKILL_HIT)
                return m.arg1;
        return int64_t{-1};
    };
    EXPECT_EQ(hits(), 25);

    // The elder's dialogue and the quest it gives.
    uint64_t elder = kElder;
    ASSERT_TRUE(net->SendPacket(351, reinterpret_cast<intptr_t>(&elder), 0));
    ASSERT_TRUE(PollUntil([&] { return ui->IsWindowOpen(UIID_TALK); }));
    ASSERT_TRUE(net->SendPacket(357, 1, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetQuestState(1001) != nullptr; }));

    // The trader's goods.
    uint64_t trader = kTrader;
    ASSERT_TRUE(net->SendPacket(851, reinterpret_cast<intptr_t>(&trader), 0));
    ASSERT_TRUE(PollUntil([&] { return ui->IsWindowOpen(UIID_MERCHANT); }));

    // Back to the lobby and into the zone again: the characters come into sight anew.
    ASSERT_TRUE(net->SendPacket(110, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return !net->IsInZone() && info->GetCharacterList().size() == 1; }));
    // The character list asks for the login mode.
    while (m_app.IsModeChangeQueued())
        m_app.UpdateModeChange(1.0f);
    EXPECT_EQ(CGameApp::MODE_TYPE_LOGIN, m_app.GetModeType());
    world->RemoveAllObjects();
    ASSERT_TRUE(net->SendPacket(60, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return net->IsInZone(); })) << server.GetLog();
    while (m_app.IsModeChangeQueued())
        m_app.UpdateModeChange(1.0f);
    CGameMode::ms_bSendCRReady = true;
    ASSERT_TRUE(net->SendPacket(102, 0, 0));
    ASSERT_TRUE(PollUntil([&] { return info->GetPlayerId() != player; }));
    ASSERT_TRUE(PollUntil([&] { return world->FindGameObject(kAyla) != nullptr; })) << server.GetLog();

    // Nothing was refused, and the server logged what the client answered.
    EXPECT_EQ(0u, net->GetSeparateHandler().GetRefusedCount());
    EXPECT_TRUE(RefusalLines().empty()) << RefusalLines().front();
    for (int answer : {102, 905, 908, 802, 808, 814, 819, 754, 351, 357, 851, 110, 60})
        EXPECT_TRUE(server.WaitForLog("decrypted packet " + std::to_string(answer) + " ")) << answer;
    EXPECT_EQ(std::string::npos, server.GetLog().find("not sent")) << server.GetLog();
    net->Close();
    // The recording holds every byte the server sent, the scenario's packets among them.
    ASSERT_TRUE(server.WaitForLog("scenario line"));
    EXPECT_GT(std::filesystem::file_size(record), 2000u);
    // KESTRAVA_SCENARIO_RECORD=PATH keeps the recording (the net fuzz corpus is made from it).
    if (const char* keep = getenv("KESTRAVA_SCENARIO_RECORD"))
        std::filesystem::copy_file(record, keep, std::filesystem::copy_options::overwrite_existing);
}

} // namespace
