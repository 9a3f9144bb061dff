// A flood of server packets: the network manager's poll hands out only a frame's share of them
// and leaves the rest, whole and in order, for the next frames.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

#include <chrono>
#include <cstring>
#include <deque>

namespace
{
// Received bytes waiting in memory, as the stream's receive queue holds them.
class CFloodStream : public Network::IStream
{
public:
    std::deque<uint8_t> received;
    int Send(const void*, int size) override { return size; }
    int Send(const void*, int size1, const void*, int size2) override { return size1 + size2; }
    int GetSendSize() override { return 0; }
    int Peek(void* buffer, int n) override
    {
        if (n <= 0 || received.size() < static_cast<size_t>(n))
            return 0;
        std::copy(received.begin(), received.begin() + n, static_cast<uint8_t*>(buffer));
        return n;
    }
    int Read(void* buffer, int n) override
    {
        n = std::min<int>(n, static_cast<int>(received.size()));
        std::copy(received.begin(), received.begin() + n, static_cast<uint8_t*>(buffer));
        received.erase(received.begin(), received.begin() + n);
        return n;
    }
    int GetRecvSize() override { return static_cast<int>(received.size()); }
    void Close() override {}
    bool IsValid() override { return true; }
    void Release() override {}
};

class PacketFloodTest : public NetTest
{
};
} // namespace

TEST_F(PacketFloodTest, TenThousandChatLinesAreReadOverFramesOfAFrameBudget)
{
    CFloodStream stream;
    constexpr int kLines = 10000;
    constexpr uint64_t kFirstSpeaker = 0x700000000ull;
    for (int i = 0; i < kLines; ++i)
    {
        const std::vector<uint8_t> packet = PacketWriter(177, true)
                                                .Id64(kFirstSpeaker + static_cast<uint64_t>(i))
                                                .Text("Crier", 26)
                                                .CString("line " + std::to_string(i) + ".")
                                                .Finish();
        stream.received.insert(stream.received.end(), packet.begin(), packet.end());
    }
    // Half of one more packet: it waits for its rest.
    const std::vector<uint8_t> last =
        PacketWriter(177, true).Id64(kFirstSpeaker + kLines).Text("Crier", 26).CString("the last line").Finish();
    stream.received.insert(stream.received.end(), last.begin(), last.begin() + 10);
    manager->UseStream(&stream);

    UIManager::Get()->ClearCalls();
    double longest = 0;
    int frames = 0;
    while (stream.GetRecvSize() > 10 && frames < 100000)
    {
        int code = -1;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(manager->Poll(code));
        longest = std::max(longest,
                           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        EXPECT_EQ(code, CNetworkMgr::POLL_OK);
        ++frames;
    }
    EXPECT_LE(longest, 16.0) << frames << " frames";
    int code = -1;
    EXPECT_TRUE(manager->Poll(code));
    stream.received.insert(stream.received.end(), last.begin() + 10, last.end());
    EXPECT_TRUE(manager->Poll(code));
    EXPECT_EQ(stream.GetRecvSize(), 0);

    // Every line handled (their order over the calls is the separator's own test's).
    EXPECT_EQ(ChatLines().size(), static_cast<size_t>(kLines + 1));
    EXPECT_EQ(Refused(), 0u);
    manager->UseStream(nullptr);
}
