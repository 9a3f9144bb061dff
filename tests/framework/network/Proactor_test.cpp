/*
 * Runs the client's stream transport over real sockets against small servers on the loopback
 * address. The fixture creates a proactor, a test adds a stream pool, and Connect turns a finished
 * connection into a stream from that pool. Sending and receiving go on in the background, so the
 * tests poll a condition with a time limit before they check a result. Afterwards the stream, the
 * pool and the proactor are given back in that order, and the default heap must be at its starting
 * size.
 */
#include "framework/base/Heap.h"
#include "framework/network/Network.h"
#include "framework/network/ProactorStream.h"
#include "framework/VerifyTrap.h"
#include "platform/os/Time.h"
#include "support/net/LoopbackServer.h"

#include <gtest/gtest.h>

#include <string>

using namespace Network;

namespace
{
struct PoolSizes
{
    uint32_t recvQue, sendQue, recvBuf, sendBuf;
};

// A proactor with one worker and one stream pool, as the client keeps them.
class ProactorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Network::Init();
        // Measured after Init and before the proactor exists, so memory taken by Init does not
        // count as a leak.
        m_heapBefore = CHeap::GetDefault()->GetAllocatedSize();
        m_proactor = CreateProactor(1);
    }
    void TearDown() override
    {
        // The stream returns to its pool before the pool is destroyed, and the pool goes before
        // its proactor. A test that releases the stream itself must set m_stream to null, or it
        // would be released twice here.
        if (m_stream)
            m_stream->Release();
        if (m_pool)
            m_proactor->DestroyStreamPool(m_pool);
        DestroyProactor(m_proactor);
        // Everything the transport took from its heap is back.
        EXPECT_EQ(CHeap::GetDefault()->GetAllocatedSize(), m_heapBefore);
        WSACleanup();
    }
    void MakePool(PoolSizes sizes = {65536, 65536, 16384, 16384})
    {
        m_pool = m_proactor->CreateStreamPool(sizes.recvQue, sizes.sendQue, sizes.recvBuf, sizes.sendBuf);
    }
    // Connects as the network manager does: try, then poll the state every millisecond.
    int Connect(const char* address, int port, DWORD timeOut, DWORD* took = nullptr)
    {
        IConnector* connector = CreateConnector();
        DWORD start = timeGetTime();
        connector->TryConnect(address, port, timeOut);
        int state;
        while ((state = connector->State()) == IConnector::STATE_PENDING)
            Sleep(1);
        if (took)
            *took = timeGetTime() - start;
        if (state == IConnector::STATE_CONNECTED)
        {
            EXPECT_EQ(connector->GetIP(), 0x0100007Fu);
            EXPECT_EQ(connector->GetPort(), static_cast<uint32_t>(port));
            // The socket is detached and given to a stream before the connector is destroyed, so
            // the connection outlives it. An earlier m_stream is overwritten here, so a test
            // releases it before connecting again.
            m_stream = m_pool->Allocate(connector->DetachSocket());
        }
        DestroyConnector(connector);
        return state;
    }
    template <class Condition>
    bool WaitFor(Condition condition, DWORD ms = 3000)
    {
        // Unsigned subtraction gives the right elapsed time even when the millisecond clock wraps
        // around between the two readings.
        DWORD start = timeGetTime();
        while (!condition())
        {
            if (timeGetTime() - start > ms)
                return false;
            Sleep(1);
        }
        return true;
    }
    std::string ReadAll(size_t n)
    {
        // Waits for the full amount first, since TCP may deliver the bytes in several pieces.
        EXPECT_TRUE(WaitFor([&] { return m_stream->GetRecvSize() >= static_cast<int>(n); }));
        std::string text(n, '\0');
        EXPECT_EQ(m_stream->Read(text.data(), static_cast<int>(n)), static_cast<int>(n));
        return text;
    }

    int64_t m_heapBefore = 0;
    IProactor* m_proactor = nullptr;
    IProactor::IStreamPool* m_pool = nullptr;
    IStream* m_stream = nullptr;
};
} // namespace

TEST_F(ProactorTest, ConnectSendReceiveAndClose)
{
    LoopbackServer server(LoopbackServer::ECHO);
    MakePool();
    ASSERT_EQ(Connect("127.0.0.1", server.Port(), 3000), IConnector::STATE_CONNECTED);
    ASSERT_TRUE(m_stream->IsValid());
    EXPECT_EQ(m_pool->GetAllocatedCount(), 1u);

    EXPECT_EQ(m_stream->Send("abc", 3), 3);
    // Both parts go out as one send, and the result is their sum, 4 + 3. With the first three
    // bytes the echo brings back 10.
    EXPECT_EQ(m_stream->Send("defg", 4, "hij", 3), 7);
    ASSERT_TRUE(WaitFor([&] { return m_stream->GetRecvSize() == 10; }));
    char peeked[16] = {};
    EXPECT_EQ(m_stream->Peek(peeked, 11), 0); // more than is queued: nothing
    // Peek leaves the bytes queued, so ReadAll below still gets all ten.
    EXPECT_EQ(m_stream->Peek(peeked, 4), 4);
    EXPECT_EQ(std::string(peeked, 4), "abcd");
    EXPECT_EQ(ReadAll(10), "abcdefghij");
    EXPECT_EQ(m_stream->GetSendSize(), 0);

    m_stream->Close();
    // Sending is refused as soon as Close has been called, while the stream may stay valid a
    // little longer, hence the wait.
    EXPECT_EQ(m_stream->Send("x", 1), 0);
    ASSERT_TRUE(WaitFor([&] { return !m_stream->IsValid(); }));
    m_stream->Release();
    m_stream = nullptr;
    // The closed stream counts as allocated until Release gives it back.
    EXPECT_EQ(m_pool->GetAllocatedCount(), 0u);
}

TEST_F(ProactorTest, TheServerEndingTheConnectionClosesTheStream)
{
    // A closed, reset or flooding peer ends in a closed stream, never a verification.
    struct Case
    {
        const char* name;
        int how; // 0 close, 1 reset, 2 more than the receive queue holds
    };
    const Case cases[] = {{"0-byte receive", 0}, {"reset", 1}, {"receive queue full", 2}};
    // The trap belongs to the test's thread. A verification failing on the proactor's worker would
    // therefore abort the whole program and be noticed.
    VerifyTrap trap;
    // The receive queue of 1000 bytes is far smaller than the 3000 that the flooding case sends.
    MakePool({1000, 4096, 512, 512});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackServer server(LoopbackServer::COLLECT);
        ASSERT_EQ(Connect("127.0.0.1", server.Port(), 3000), IConnector::STATE_CONNECTED);
        // A connection can be complete on the client's side before the server has accepted it, and
        // the server needs the accepted socket to send on or close.
        ASSERT_TRUE(server.WaitAccepted(2000));
        if (c.how == 2)
            server.SendToClient(std::string(3000, 'z'));
        else
            server.CloseClient(c.how == 1);
        EXPECT_TRUE(WaitFor([&] { return !m_stream->IsValid(); }));
        EXPECT_EQ(m_stream->Send("late", 4), 0);
        char b[4];
        EXPECT_EQ(m_stream->Read(b, 4), 0);
        m_stream->Release();
        m_stream = nullptr;
    }
}

TEST_F(ProactorTest, BytesReceivedBeforeTheServerClosedAreStillTakenAfterTheClose)
{
    MakePool();
    LoopbackServer server(LoopbackServer::COLLECT);
    ASSERT_EQ(Connect("127.0.0.1", server.Port(), 3000), IConnector::STATE_CONNECTED);
    ASSERT_TRUE(server.WaitAccepted(2000));
    char b[16] = {};
    // While the stream lives nothing is taken that way.
    EXPECT_EQ(m_stream->ReadAfterClose(b, 16), 0);
    ASSERT_TRUE(server.SendToClient("last words"));
    server.CloseClient();
    ASSERT_TRUE(WaitFor([&] { return !m_stream->IsValid(); }));
    // After the close the ordinary calls give nothing, although the 10 bytes are still counted.
    // ReadAfterClose hands them out in order: 4, then the remaining 6, then 0.
    EXPECT_EQ(m_stream->Peek(b, 4), 0);
    EXPECT_EQ(m_stream->Read(b, 4), 0);
    EXPECT_EQ(m_stream->GetRecvSize(), 10);
    EXPECT_EQ(m_stream->ReadAfterClose(b, 4), 4);
    EXPECT_EQ(m_stream->ReadAfterClose(b + 4, 16), 6);
    EXPECT_EQ(std::string(b, 10), "last words");
    EXPECT_EQ(m_stream->ReadAfterClose(b, 16), 0);
}

TEST_F(ProactorTest, ConnectionAttemptsThatGetNoServerEndAtTheirTimeOut)
{
    struct Case
    {
        const char* name;
        int port; // 0: the silent listener's
        const char* address;
        int state;
        bool bounded; // ends at the time-out (not at once)
    };
    SilentListener silent;
    // A refused connection ends like an unanswered one, as a time-out after the full wait. Only an
    // address that is not in dotted form fails at once, and for it the name "localhost" is enough.
    const Case cases[] = {
        {"refused", LoopbackServer::UnusedPort(), "127.0.0.1", IConnector::STATE_TIMEOUT, true},
        {"no answer", 0, "127.0.0.1", IConnector::STATE_TIMEOUT, true},
        {"not a dotted address", 9676, "localhost", IConnector::STATE_FAILED, false},
    };
    MakePool();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DWORD took = 0;
        EXPECT_EQ(Connect(c.address, c.port ? c.port : silent.Port(), 200, &took), c.state);
        EXPECT_EQ(m_stream, nullptr);
        if (c.bounded)
        {
            // One millisecond less than the time-out, because the readings of a millisecond clock
            // can fall just short of the real time.
            EXPECT_GE(took, 199u);
        }
        EXPECT_LT(took, 1000u);
    }
    EXPECT_EQ(m_pool->GetAllocatedCount(), 0u);
}

TEST_F(ProactorTest, OneSendAtATimeAndQueuedBytesLeaveInOrder)
{
    // The server reads nothing at first, so once the system's buffers are full the one send
    // stays outstanding (or partial) while frames queue behind it until the queue is full.
    LoopbackServer server(LoopbackServer::PAUSED, 4096);
    MakePool({4096, 1 << 20, 4096, 1000});
    ASSERT_EQ(Connect("127.0.0.1", server.Port(), 3000), IConnector::STATE_CONNECTED);
    std::string expected;
    int refused = 0;
    // Stops after three refusals. The bound of 64 MiB ends the loop if the queue never fills, and
    // the check below then reports it.
    for (int i = 0; refused < 3 && expected.size() < (64u << 20); ++i)
    {
        // Number, length and letter change from frame to frame, so a lost, repeated or swapped one
        // changes the text. Frame 0 is 7 + 50 = 57 bytes long.
        std::string frame = "frame " + std::to_string(i) + std::string(static_cast<size_t>(50 + i % 200), 'a' + i % 26);
        int queued = m_stream->Send(frame.data(), static_cast<int>(frame.size()));
        // A send is queued whole or not at all. A refused frame is left out of the expected text
        // and its number is skipped, since the loop counts on.
        if (queued == 0)
        {
            ++refused;
            Sleep(1);
            continue;
        }
        ASSERT_EQ(queued, static_cast<int>(frame.size()));
        expected += frame;
    }
    EXPECT_EQ(refused, 3) << "the send queue never filled";
    // More than the whole queue is never queued.
    std::string big((1 << 20) + 1, 'x');
    // One byte more than the queue's 1 MiB, so it could not fit even if the queue were empty.
    EXPECT_EQ(m_stream->Send(big.data(), static_cast<int>(big.size())), 0);

    server.Resume();
    ASSERT_TRUE(server.WaitReceived(expected.size(), 10000));
    // The server may have the last bytes before the client has handled the end of its send, so the
    // queue is given time to reach zero.
    EXPECT_TRUE(WaitFor([&] { return m_stream->GetSendSize() == 0; }));
    // A short pause lets surplus bytes arrive, so that the size check would catch them.
    Sleep(20);
    std::string received = server.Received();
    EXPECT_EQ(received.size(), expected.size());
    // Compared as a plain condition, so a failure does not print megabytes of text.
    EXPECT_TRUE(received == expected);
    EXPECT_TRUE(m_stream->IsValid());
}

TEST_F(ProactorTest, AReleasedStreamIsHandedOutAgainWithItsBuffers)
{
    LoopbackServer server(LoopbackServer::ECHO);
    MakePool();
    ASSERT_EQ(Connect("127.0.0.1", server.Port(), 3000), IConnector::STATE_CONNECTED);
    IStream* first = m_stream;
    EXPECT_EQ(m_stream->Send("one", 3), 3);
    EXPECT_EQ(ReadAll(3), "one");
    m_stream->Release();
    m_stream = nullptr;
    // Taken with the first stream back in the pool, so the second connection must manage without
    // any more heap.
    int64_t heap = CHeap::GetDefault()->GetAllocatedSize();

    server.CloseClient();
    ASSERT_EQ(Connect("127.0.0.1", server.Port(), 3000), IConnector::STATE_CONNECTED);
    EXPECT_EQ(m_stream, first);
    EXPECT_EQ(CHeap::GetDefault()->GetAllocatedSize(), heap);
    // The reused stream starts with an empty receive queue, so nothing from the first connection
    // can be read on the second.
    EXPECT_EQ(m_stream->GetRecvSize(), 0);
    EXPECT_EQ(m_stream->Send("two", 3), 3);
    EXPECT_EQ(ReadAll(3), "two");
}

TEST(Proactor, EndsWithoutWaitingOutItsWorkersWait)
{
    for (int workers : {1, 3})
    {
        IProactor* proactor = CreateProactor(workers);
        // Gives the workers time to start waiting, so that ending the proactor has to wake them.
        // Several workers are tried too, as each of them must be woken.
        Sleep(5);
        DWORD start = timeGetTime();
        DestroyProactor(proactor);
        EXPECT_LT(timeGetTime() - start, 500u) << workers << " workers";
    }
}
