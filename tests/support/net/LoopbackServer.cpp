/*
 * Runs a small TCP peer on the loopback address: a background thread polls either the listener or
 * the one connected client, while test threads wait, send or close through the public calls. The
 * mutex covers the client descriptor, the collected bytes and the accepted flag, and the condition
 * variable reports changes to them. A second class keeps a listener's queue occupied by
 * connections that nobody accepts.
 */
#include "support/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace
{
int MakeListener(int backlog, int* port, int receiveBufferSize)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listen, because accepted connections take their receive buffer size from the
    // listener; 0 keeps the system's default.
    if (receiveBufferSize > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBufferSize, sizeof receiveBufferSize);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, backlog);
    socklen_t len = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &len);
    *port = ntohs(address.sin_port);
    return fd;
}
} // namespace

LoopbackServer::LoopbackServer(Mode mode, int receiveBufferSize) : m_mode(mode), m_paused(mode == PAUSED)
{
    m_listener = MakeListener(4, &m_port, receiveBufferSize);
    // Started last, since Run uses the listener at once.
    m_thread = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer()
{
    m_stop = true;
    m_cv.notify_all();
    // Run must have ended before the descriptors are closed; after the join no lock is needed for
    // them.
    m_thread.join();
    if (m_client >= 0)
        close(m_client);
    close(m_listener);
}

void LoopbackServer::Run()
{
    char buffer[65536];
    while (!m_stop)
    {
        int client;
        {
            std::lock_guard lock(m_mutex);
            client = m_client;
        }
        pollfd p{client >= 0 ? client : m_listener, POLLIN, 0};
        // Tested only once a client exists, so a paused server still accepts; unread bytes then
        // stay in the socket's buffer.
        if (client >= 0 && m_paused)
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        // The 10 ms limit lets the loop notice m_stop or a client closed by another thread.
        if (poll(&p, 1, 10) <= 0)
            continue;
        if (client < 0)
        {
            int accepted = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted < 0)
                continue;
            std::lock_guard lock(m_mutex);
            m_client = accepted;
            m_accepted = true;
            m_cv.notify_all();
            continue;
        }
        ssize_t n = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
        {
            // No data yet or an interrupted call keeps the connection; 0 (the peer finished) or
            // another error ends it.
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            std::lock_guard lock(m_mutex);
            // CloseClient may have run since the descriptor was copied, so only a still current
            // one is closed.
            if (m_client == client)
            {
                close(m_client);
                m_client = -1;
            }
            continue;
        }
        std::lock_guard lock(m_mutex);
        m_received.append(buffer, static_cast<size_t>(n));
        m_cv.notify_all();
        if (m_mode == ECHO && m_client == client)
        {
            ssize_t off = 0;
            while (off < n)
            {
                // A send may take part of the data: with n = 10 and put = 4, the next turn sends 6
                // bytes from offset 4.
                ssize_t put = send(client, buffer + off, static_cast<size_t>(n - off), MSG_NOSIGNAL);
                if (put <= 0)
                    break;
                off += put;
            }
        }
    }
}

// The flag is never reset, so after a first connection this returns true at once, even if that
// client has gone.
bool LoopbackServer::WaitAccepted(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_accepted; });
}

// The count runs over all connections, as the collected bytes are never cleared.
bool LoopbackServer::WaitReceived(size_t n, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= n; });
}

std::string LoopbackServer::Received()
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

void LoopbackServer::Resume()
{
    m_paused = false;
    m_cv.notify_all();
}

bool LoopbackServer::SendToClient(const std::string& bytes)
{
    std::lock_guard lock(m_mutex);
    if (m_client < 0)
        return false;
    size_t off = 0;
    while (off < bytes.size())
    {
        ssize_t put = send(m_client, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (put <= 0)
            return false;
        off += static_cast<size_t>(put);
    }
    return true;
}

void LoopbackServer::CloseClient(bool abort)
{
    std::lock_guard lock(m_mutex);
    if (m_client < 0)
        return;
    if (abort)
    {
        // Lingering for zero seconds makes close drop unsent data and reset the connection.
        linger l{1, 0};
        setsockopt(m_client, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    close(m_client);
    m_client = -1;
}

int LoopbackServer::UnusedPort()
{
    int port = 0;
    int fd = MakeListener(1, &port, 0);
    close(fd);
    return port;
}

SilentListener::SilentListener()
{
    m_listener = MakeListener(0, &m_port, 0);
    // Fill the accept queue; later attempts get no answer.
    for (int& filler : m_fillers)
    {
        // Non-blocking, so connect returns without waiting for an answer; the sockets stay open to
        // keep their places until destruction.
        filler = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    usleep(20000);
}

SilentListener::~SilentListener()
{
    for (int filler : m_fillers)
        if (filler >= 0)
            close(filler);
    close(m_listener);
}
