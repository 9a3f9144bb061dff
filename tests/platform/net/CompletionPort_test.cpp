/*
 * Exercises the socket and completion-port calls against a loopback server, from posted packets
 * and timeouts to overlapped transfers and the ways a connection ends. The fixture opens Winsock
 * and one port for each test. Connect then makes the socket, waits until it is writable and ties
 * it to that port under key 77. PostRecv queues a receive into memory the fixture owns, and Take
 * brings back its completion, where the OVERLAPPED address tells which operation finished. A
 * receive can be posted only once Connect has associated the socket.
 */
#include "support/net/LoopbackServer.h"
#include "platform/net/CompletionPort.h"
#include "platform/net/WinSock.h"
#include "platform/os/Time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// The struct is handed to WSAIoctl as raw bytes with its sizeof, so it must stay three 4-byte
// fields with no padding.
static_assert(sizeof(tcp_keepalive) == 12, "SIO_KEEPALIVE_VALS takes 12 bytes");

namespace
{
// One completion taken from a port.
struct Packet
{
    BOOL ok;
    DWORD bytes;
    ULONG_PTR key;
    // Null when no packet was taken. Otherwise it is the address given to the call that started
    // the operation, even when that operation failed.
    OVERLAPPED* overlapped;
    DWORD error;
};

Packet Take(HANDLE port, DWORD waitMs = 2000)
{
    // Zeroed first because a timed-out wait does not fill in the byte count or the key, and the
    // timeout test expects a key of 0.
    Packet p{};
    p.ok = GetQueuedCompletionStatus(port, &p.bytes, &p.key, &p.overlapped, waitMs);
    // Read at once, before another call can replace the thread's last error.
    p.error = p.ok ? 0 : GetLastError();
    return p;
}

class CompletionPortTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        EXPECT_EQ(LOBYTE(data.wVersion), 2);
        EXPECT_EQ(HIBYTE(data.wVersion), 2);
        m_port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
        ASSERT_NE(m_port, nullptr);
    }
    void TearDown() override
    {
        // A test that closes the socket itself must set m_socket back to INVALID_SOCKET, or it
        // would be closed a second time here.
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
        CloseHandle(m_port);
        WSACleanup();
    }

    // A non-blocking connection attempt to 127.0.0.1:port.
    void StartConnect(int port)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        ASSERT_NE(m_socket, INVALID_SOCKET);
        u_long mode = 1;
        ASSERT_EQ(ioctlsocket(m_socket, FIONBIO, &mode), 0);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<u_short>(port));
        to.sin_addr.s_addr = inet_addr("127.0.0.1");
        int result = connect(m_socket, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        // A non-blocking connect normally returns with WSAEWOULDBLOCK while the handshake goes on;
        // Writable later tells how it ended.
        ASSERT_TRUE(result == 0 || WSAGetLastError() == WSAEWOULDBLOCK) << WSAGetLastError();
    }
    // select for writability (and exceptions) within waitMs.
    int Writable(int waitMs, bool* failed = nullptr)
    {
        fd_set writeSet, exceptSet;
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        FD_SET(m_socket, &writeSet);
        FD_SET(m_socket, &exceptSet);
        // Split into seconds and microseconds: 2000 gives {2, 0} and 100 gives {0, 100000}.
        const timeval wait = {waitMs / 1000, (waitMs % 1000) * 1000};
        // Winsock reports a failed non-blocking connect in the except set, not the write set, so
        // both are watched. It ignores the first argument.
        int n = select(0, nullptr, &writeSet, &exceptSet, &wait);
        if (failed)
            *failed = FD_ISSET(m_socket, &exceptSet);
        // The count covers both sets: a refused connect can give n = 1 with the socket absent from
        // the write set.
        return n > 0 && FD_ISSET(m_socket, &writeSet);
    }
    void Connect(int port)
    {
        StartConnect(port);
        ASSERT_TRUE(Writable(2000));
        // Associating a socket with an existing port returns that same port handle. The 77 comes
        // back as the key of each packet for this socket.
        ASSERT_EQ(CreateIoCompletionPort(OsSocketHandle(m_socket), m_port, 77, 0), m_port);
    }
    int PostRecv()
    {
        // The OVERLAPPED and the buffer belong to the receive until its packet is taken, so call
        // this again only after that.
        std::memset(&m_recvOv, 0, sizeof m_recvOv);
        WSABUF buf{sizeof m_recvBuf, m_recvBuf};
        DWORD got = 0, flags = 0;
        int r = WSARecv(m_socket, &buf, 1, &got, &flags, &m_recvOv, nullptr);
        // WSA_IO_PENDING is the usual result and means a packet will follow; any other nonzero
        // value means nothing was queued.
        return r == SOCKET_ERROR ? WSAGetLastError() : 0;
    }

    HANDLE m_port = nullptr;
    SOCKET m_socket = INVALID_SOCKET;
    OVERLAPPED m_recvOv{};
    OVERLAPPED m_sendOv{};
    char m_recvBuf[4096];
};
} // namespace

TEST_F(CompletionPortTest, WaitTimesOutWithNothingAndPostedPacketsArriveInOrder)
{
    DWORD start = timeGetTime();
    Packet p = Take(m_port, 50);
    // Allows 5 ms below the 50 ms wait for timer granularity. The unsigned difference also holds
    // when timeGetTime wraps.
    EXPECT_GE(timeGetTime() - start, 45u);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error, WAIT_TIMEOUT);
    EXPECT_EQ(p.overlapped, nullptr);
    EXPECT_EQ(p.key, 0u);
    OVERLAPPED a{}, b{};
    ASSERT_TRUE(PostQueuedCompletionStatus(m_port, 5, 1, &a));
    ASSERT_TRUE(PostQueuedCompletionStatus(m_port, 6, 2, &b));
    // The first initializer is complete before the second runs, so the packets are taken in queue
    // order.
    Packet first = Take(m_port), second = Take(m_port);
    EXPECT_TRUE(first.ok && second.ok);
    EXPECT_EQ(first.overlapped, &a);
    EXPECT_EQ(first.bytes, 5u);
    EXPECT_EQ(second.key, 2u);
}

TEST_F(CompletionPortTest, OverlappedSendAndReceiveCompleteOnThePort)
{
    LoopbackServer server(LoopbackServer::ECHO);
    Connect(server.Port());
    // Keep-alive on, first probe after 32000 ms of silence, 64000 ms between probes.
    tcp_keepalive keepAlive = {1, 32000, 64000};
    DWORD returned = 0;
    EXPECT_EQ(
        WSAIoctl(m_socket, SIO_KEEPALIVE_VALS, &keepAlive, sizeof keepAlive, nullptr, 0, &returned, nullptr, nullptr),
        0);
    int one = 1;
    EXPECT_EQ(setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one), 0);

    EXPECT_EQ(PostRecv(), WSA_IO_PENDING);
    // One receive at a time.
    OVERLAPPED second{};
    WSABUF other{16, m_recvBuf};
    DWORD got = 0, flags = 0;
    // Refused, not queued, so no packet for this OVERLAPPED turns up in the loop below, which
    // takes whatever is not the send to be m_recvOv.
    EXPECT_EQ(WSARecv(m_socket, &other, 1, &got, &flags, &second, nullptr), SOCKET_ERROR);
    EXPECT_NE(WSAGetLastError(), WSA_IO_PENDING);

    char text[] = "hello, port";
    WSABUF buf{sizeof text - 1, text};
    DWORD sent = 0;
    ASSERT_EQ(WSASend(m_socket, &buf, 1, &sent, 0, &m_sendOv, nullptr), SOCKET_ERROR);
    ASSERT_EQ(WSAGetLastError(), WSA_IO_PENDING);

    std::string echoed;
    bool sendDone = false;
    // The send and the echo may complete in either order, and the echo may come in pieces: after 5
    // of the 11 bytes, another receive is posted for the other 6.
    while (!sendDone || echoed.size() < sizeof text - 1)
    {
        Packet p = Take(m_port);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.key, 77u);
        if (p.overlapped == &m_sendOv)
        {
            EXPECT_EQ(p.bytes, sizeof text - 1);
            sendDone = true;
        }
        else
        {
            ASSERT_EQ(p.overlapped, &m_recvOv);
            // Copied out before the next PostRecv, which reuses the same buffer.
            echoed.append(m_recvBuf, p.bytes);
            if (echoed.size() < sizeof text - 1)
            {
                ASSERT_EQ(PostRecv(), WSA_IO_PENDING);
            }
        }
    }
    EXPECT_EQ(echoed, "hello, port");
}

TEST_F(CompletionPortTest, EndsOfAConnectionAsCompletions)
{
    struct Case
    {
        const char* name;
        int how; // 0 server closes, 1 server resets, 2 we close our socket
        BOOL ok;
        DWORD error;
    };
    // A reset or an abort still yields a packet: ok is FALSE but the OVERLAPPED is set, unlike a
    // timeout, where it is null.
    const Case cases[] = {
        {"peer closes: success with 0 bytes", 0, TRUE, 0},
        {"peer resets: broken connection", 1, FALSE, ERROR_NETNAME_DELETED},
        {"own socket closed: aborted", 2, FALSE, ERROR_OPERATION_ABORTED},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackServer server(LoopbackServer::COLLECT);
        Connect(server.Port());
        // The client side can be connected before the server has accepted, and CloseClient needs
        // the accepted connection.
        ASSERT_TRUE(server.WaitAccepted(2000));
        ASSERT_EQ(PostRecv(), WSA_IO_PENDING);
        if (c.how == 0)
            server.CloseClient(false);
        else if (c.how == 1)
            server.CloseClient(true);
        else
        {
            closesocket(m_socket);
            m_socket = INVALID_SOCKET;
        }
        // The aborted receive completes after its socket is gone, so m_recvOv has to outlive the
        // socket.
        Packet p = Take(m_port);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.error, c.error);
        EXPECT_EQ(p.bytes, 0u);
        EXPECT_EQ(p.overlapped, &m_recvOv);
        EXPECT_EQ(p.key, 77u);
        // Exactly one completion for the one receive.
        EXPECT_FALSE(Take(m_port, 30).ok);
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
        m_socket = INVALID_SOCKET;
    }
}

TEST_F(CompletionPortTest, RefusedConnectionIsNeverWritable)
{
    StartConnect(LoopbackServer::UnusedPort());
    bool failed = false;
    EXPECT_FALSE(Writable(100, &failed));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(Writable(0));
}

TEST_F(CompletionPortTest, CallsOnNoSocketFail)
{
    EXPECT_EQ(inet_addr("localhost"), INADDR_NONE);
    // The result is in network order: 127 is the first byte in memory, hence the lowest one of a
    // little-endian integer.
    EXPECT_EQ(inet_addr("127.0.0.1"), 0x0100007Fu);
    EXPECT_EQ(htons(0x1234), 0x3412);
    EXPECT_EQ(closesocket(INVALID_SOCKET), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    char b[4];
    WSABUF buf{4, b};
    DWORD got = 0, flags = 0;
    OVERLAPPED ov{};
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Not associated with a port: refused, nothing will complete.
    EXPECT_EQ(WSARecv(s, &buf, 1, &got, &flags, &ov, nullptr), SOCKET_ERROR);
    EXPECT_NE(WSAGetLastError(), WSA_IO_PENDING);
    closesocket(s);
    // The same call now fails because the handle is closed, no longer because the socket lacks a
    // port.
    EXPECT_EQ(WSARecv(s, &buf, 1, &got, &flags, &ov, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    std::string text;
    EXPECT_TRUE(OsGetErrorText(WSAECONNREFUSED, text));
    EXPECT_FALSE(text.empty());
}
