// The client against tools/testserver playing the sample world: the zone entry names the sample
// world's area with the player on its ground; the characters and monsters asked for come into
// sight and stay there, walking, while the connection lives through several seconds of the
// server's moves and the packets of each second; the client's talk comes back with a reply.
#include "ClientE2eFixture.h"
#include "TestServerProcess.h"

#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

constexpr uint64_t WORLD_PLAY_FIRST_CHARACTER = 0x0000000700000100ull;
constexpr uint64_t WORLD_PLAY_FIRST_MONSTER = 0x0000000700000200ull;
constexpr int WORLD_PLAY_CHARACTERS = 12;
constexpr int WORLD_PLAY_MONSTERS = 5;

class WorldPlayE2eTest : public ClientE2eTest
{
protected:
    bool AllInSight() const
    {
        CGameWorld* world = CGameWorld::Get();
        for (int i = 0; i < WORLD_PLAY_CHARACTERS; ++i)
            if (world->FindGameObject(WORLD_PLAY_FIRST_CHARACTER + i) == nullptr)
                return false;
        for (int i = 0; i < WORLD_PLAY_MONSTERS; ++i)
            if (world->FindGameObject(WORLD_PLAY_FIRST_MONSTER + i) == nullptr)
                return false;
        return true;
    }
};

TEST_F(WorldPlayE2eTest, TheClientStaysInTheSampleWorldWithEveryoneInSight)
{
    CTestServerProcess server(
        {"--characters", std::to_string(WORLD_PLAY_CHARACTERS), "--monsters", std::to_string(WORLD_PLAY_MONSTERS)});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort()));
    CGameInfo* info = CGameInfo::Get();
    CGameWorld* world = CGameWorld::Get();

    // The sample world's area 0, the player on the ground of its start (294 high at the origin).
    EXPECT_EQ(0, info->GetCurrentMapInfo()->areaIndex);
    EXPECT_NEAR(294.0f, info->GetCurrentMapInfo()->startPos[2], 0.5f);

    ASSERT_TRUE(PollUntil([&] { return AllInSight(); })) << server.GetLog();
    EXPECT_EQ(6, world->GetObjectType(WORLD_PLAY_FIRST_CHARACTER)) << "a player character";
    EXPECT_EQ(0, world->GetObjectType(WORLD_PLAY_FIRST_MONSTER)) << "a monster";

    // Several seconds of play: everyone stays in sight, the connection holds, they walk, and
    // the time of day and the recovery of each second arrive.
    const DWORD start = timeGetTime();
    std::set<uint64_t> walked;
    bool failed = false;
    PollUntil(
        [&] {
            if (!AllInSight())
                failed = true;
            for (int i = 0; i < WORLD_PLAY_CHARACTERS; ++i)
                if (world->GetLastMove(WORLD_PLAY_FIRST_CHARACTER + i) != nullptr)
                    walked.insert(WORLD_PLAY_FIRST_CHARACTER + i);
            return failed || timeGetTime() - start > 5000;
        },
        20000);
    EXPECT_FALSE(failed) << "someone left sight";
    EXPECT_TRUE(CNetworkMgr::Get()->GetStreamState()) << "the connection holds";
    EXPECT_GE(walked.size(), static_cast<size_t>(WORLD_PLAY_CHARACTERS / 2)) << "they walk";
    EXPECT_TRUE(server.WaitForLog("sent packet 112")) << "the time of day";
    EXPECT_TRUE(server.WaitForLog("sent packet 455")) << "the recovery of each second";

    // Talk: the client's own line and a reply from a character nearby.
    const int32_t sayValues[2] = {0, 0};
    ASSERT_TRUE(CNetworkMgr::Get()->SendPacket(157, reinterpret_cast<intptr_t>("hello all"),
                                               reinterpret_cast<intptr_t>(sayValues)));
    auto chatShown = [](const std::string& part) {
        for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
            if (c.call == "AddChatMessage" && c.text.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(PollUntil([&] { return chatShown("hello all"); }));
    EXPECT_TRUE(PollUntil([&] { return chatShown("Hero"); })) << "a reply that names the player";
    EXPECT_TRUE(CNetworkMgr::Get()->GetStreamState());
}

} // namespace
