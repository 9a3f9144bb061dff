// A flood of server packets: the network manager's poll hands out only a frame's share of them
// and leaves the rest, whole and in order, for the next frames.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

#include <chrono>
#include <ctime>
#include <cstring>
#include <deque>
#include <sys/resource.h>

namespace
{
// A poll's packet work in the thread's own time: the budget is 8 ms and one packet may run past
// it; the sanitized build does the same work about twice as slowly (and a busy core's sibling
// slows a thread's time too).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kFloodPollMs = 32.0;
#else
constexpr double kFloodPollMs = 16.0;
#endif
// The packet work of a poll is counted in the polling thread's own user time: on a loaded machine
// the wall clock also counts the time other processes had the core, and the kernel's time for the
// thread (the page faults of fresh memory, a virtual machine's page-table flushes under load; one
// poll of a loaded CI run took 47 ms so) is the machine's, not the packets'.
double FloodThreadMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) * 1000.0 + static_cast<double>(usage.ru_utime.tv_usec) / 1e3;
}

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
{};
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
        const double start = FloodThreadMilliseconds();
        ASSERT_TRUE(manager->Poll(code));
        longest = std::max(longest, FloodThreadMilliseconds() - start);
        EXPECT_EQ(code, CNetworkMgr::POLL_OK);
        ++frames;
    }
    EXPECT_LE(longest, kFloodPollMs) << frames << " frames";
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

namespace
{
// A stream the server has closed: it answers Peek and Read no more, as the real one does, but
// the bytes it had received are still there for ReadAfterClose.
class CClosedFloodStream : public CFloodStream
{
public:
    int Peek(void*, int) override { return 0; }
    int Read(void*, int) override { return 0; }
    bool IsValid() override { return false; }
    int ReadAfterClose(void* buffer, int n) override { return CFloodStream::Read(buffer, n); }
};
} // namespace

TEST_F(PacketFloodTest, WhatTheServerSentBeforeItClosedIsShownOverFramesBeforeTheStreamGoes)
{
    CClosedFloodStream stream;
    constexpr int kLines = 3000;
    for (int i = 0; i < kLines; ++i)
    {
        const std::vector<uint8_t> packet = PacketWriter(177, true)
                                                .Id64(0x700000000ull + static_cast<uint64_t>(i))
                                                .Text("Crier", 26)
                                                .CString("line " + std::to_string(i) + ".")
                                                .Finish();
        stream.received.insert(stream.received.end(), packet.begin(), packet.end());
    }
    const std::vector<uint8_t> notice = PacketWriter(10, true).Zeros(26).CString("the server stops").Finish();
    stream.received.insert(stream.received.end(), notice.begin(), notice.end());
    // The close came inside one more packet: its part is dropped with the stream.
    const std::vector<uint8_t> cut =
        PacketWriter(177, true).Id64(0x700000000ull).Text("Crier", 26).CString("never whole").Finish();
    stream.received.insert(stream.received.end(), cut.begin(), cut.begin() + 12);
    manager->UseStream(&stream);

    UIManager::Get()->ClearCalls();
    int polls = 0;
    double longest = 0;
    int code = -1;
    bool more = true;
    while (more && polls < 10000)
    {
        const double start = FloodThreadMilliseconds();
        more = manager->Poll(code);
        longest = std::max(longest, FloodThreadMilliseconds() - start);
        ++polls;
    }
    EXPECT_FALSE(more);
    EXPECT_GT(polls, 1) << "a frame's share at a time";
    EXPECT_LE(longest, kFloodPollMs) << polls << " polls";

    // Every shout (chat kind 1), then the notice (kind 5), whose text went to the notice line.
    std::vector<int32_t> kinds;
    for (const SUiCallRecord& c : UIManager::Get()->GetCalls())
        if (c.call == "AddChatMessage")
            kinds.push_back(c.a);
    std::vector<int32_t> expected(kLines, 1);
    expected.push_back(5);
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(UIManager::Get()->GetNotifyText(), "the server stops");
    EXPECT_EQ(Refused(), 0u);
    // The stream is given up: the next poll has nothing.
    EXPECT_FALSE(manager->Poll(code));
    EXPECT_EQ(code, CNetworkMgr::POLL_OK);
    manager->UseStream(nullptr);
}
