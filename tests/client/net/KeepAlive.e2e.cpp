// The keep-alive ping against tools/testserver on loopback: in the zone, the game world's own
// frames run on a replaced clock that moves 100 ms a frame; the world sends the ping once 20 s
// of frame time have passed and again 20 s later, the server receives both and answers, and
// nothing else is sent, refused or reported on either side.
#include "ClientE2eFixture.h"
#include "TestServerProcess.h"

#include "client/net/NetworkMgr.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "platform/os/Time.h"
#include "support/HeadlessWorldFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace
{
constexpr int kPingPacket = 106;

// The replaced clock: the real milliseconds plus what the test adds.
std::atomic<uint32_t> g_keepAliveAdded{0};
DWORD KeepAliveClock()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           g_keepAliveAdded.load();
}

// The packets the client sent, in order (main thread only).
std::vector<int>& KeepAliveSent()
{
    static std::vector<int> s_sent;
    return s_sent;
}

// Frames without a renderer, input or interface; the frame clock and the network poll are the
// program's own.
class CKeepAliveFrames : public CHeadlessWorldFrames
{
public:
    void UpdateInput() override {}
    void DrawScreenFade(CRenderer*, float) override {}
    void UpdateSound(float) override {}
};

class KeepAliveE2eTest : public ClientE2eTest
{
protected:
    void SetUp() override
    {
        // Every clock reading of the client comes from here, from the start on.
        g_keepAliveAdded = 0;
        OsSetTimeSource(&KeepAliveClock);
        ClientE2eTest::SetUp();
    }
    void TearDown() override
    {
        CNetworkMgr::SetSendObserver(nullptr);
        if (CGameWorld::Exists())
            CGameWorld::Get()->SetFrameServices(nullptr);
        ClientE2eTest::TearDown();
        OsSetTimeSource(nullptr);
    }
    static size_t Count(const std::string& log, const std::string& text)
    {
        size_t count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
    // Polls the connection until the server's log holds the text the number of times (or ten
    // seconds pass); whether it holds it exactly that often.
    static bool WaitForCount(CTestServerProcess& server, const std::string& text, size_t count)
    {
        for (int i = 0; i < 200 && Count(server.GetLog(), text) < count; ++i)
        {
            int code = 0;
            CNetworkMgr::Get()->Poll(code);
            Sleep(50);
        }
        return Count(server.GetLog(), text) == count;
    }
    CKeepAliveFrames m_frames;
};

TEST_F(KeepAliveE2eTest, ThePingGoesOutEveryTwentySecondsOfFrameTime)
{
    CTestServerProcess server({});
    ASSERT_NE(0, server.GetPort()) << server.GetLog();
    ASSERT_NO_FATAL_FAILURE(LogInAndEnter(server.GetPort()));
    CNetworkMgr* net = CNetworkMgr::Get();
    CGameWorld* world = CGameWorld::Get();
    world->SetFrameServices(&m_frames);
    KeepAliveSent().clear();
    CNetworkMgr::SetSendObserver([](int type) { KeepAliveSent().push_back(type); });

    // 41 s of frames, 100 ms each (the frame clock counts at most 100 ms a frame, so real time
    // spent in a frame adds nothing): the frame of each ping is kept.
    std::vector<int> pingFrames;
    constexpr int kFrames = 410;
    for (int frame = 1; frame <= kFrames; ++frame)
    {
        g_keepAliveAdded += 100;
        const size_t before = KeepAliveSent().size();
        world->Update();
        for (size_t i = before; i < KeepAliveSent().size(); ++i)
            if (KeepAliveSent()[i] == kPingPacket)
                pingFrames.push_back(frame);
    }
    CNetworkMgr::SetSendObserver(nullptr);

    // The first after 20 s (frame 200, or 201 where the sum of the steps falls just short), the
    // second 20 s later; nothing else was sent by the frames.
    ASSERT_EQ(pingFrames.size(), 2u) << "pings at " << testing::PrintToString(pingFrames);
    EXPECT_GE(pingFrames[0], 200);
    EXPECT_LE(pingFrames[0], 201);
    EXPECT_GE(pingFrames[1] - pingFrames[0], 199);
    EXPECT_LE(pingFrames[1] - pingFrames[0], 201);
    EXPECT_EQ(KeepAliveSent(), (std::vector<int>{kPingPacket, kPingPacket}));

    // The server received both and answered each; the answers were taken without a refusal.
    EXPECT_TRUE(WaitForCount(server, "decrypted packet 106 ", 2)) << server.GetLog();
    // The world's frames take the answers (on the real clock now).
    for (int frame = 0; frame < 50; ++frame)
    {
        world->Update();
        Sleep(4);
    }
    EXPECT_TRUE(net->IsInZone());
    EXPECT_EQ(0u, net->GetSeparateHandler().GetRefusedCount());
    const std::string log = server.GetLog();
    for (const char* fault : {"bad frame head", "unregistered packet", "bytes in a frame of", "closed"})
        EXPECT_EQ(std::string::npos, log.find(fault)) << fault << "\n" << log;
}
} // namespace
