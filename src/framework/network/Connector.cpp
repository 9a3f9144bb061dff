#include "framework/network/Connector.h"

#include "framework/base/BaseRoutines.h"
#include "platform/os/Time.h"

namespace Network
{
void CConnector::CloseSocket()
{
    if (m_socket != INVALID_SOCKET)
        closesocket(m_socket);
    m_socket = INVALID_SOCKET;
}

bool CConnector::TryConnect(const char* address, int port, DWORD timeOut)
{
    CloseSocket();
    m_deadline = timeGetTime() + timeOut;
    m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_socket == INVALID_SOCKET)
        return false;

    tcp_keepalive keepAlive = {1, 32000, 64000};
    DWORD returned = 0;
    if (WSAIoctl(m_socket, SIO_KEEPALIVE_VALS, &keepAlive, sizeof keepAlive, nullptr, 0, &returned, nullptr, nullptr) ==
        SOCKET_ERROR)
    {
        CloseSocket();
        ReportWarning(false, "KEEPALIVE 설정에 실패");
        return false;
    }
    int noDelay = 1;
    if (setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay) ==
        SOCKET_ERROR)
    {
        CloseSocket();
        ReportWarning(false, "Nagle 알고리즘 중지 실패");
        return false;
    }
    u_long mode = 1;
    VERIFY(SOCKET_ERROR != ioctlsocket(m_socket, FIONBIO, (u_long*)&mode));

    // Only dotted IPv4 literals; anything else never leaves the machine.
    uint32_t target = inet_addr(address);
    if (target == INADDR_NONE || port <= 0 || port > 0xFFFF)
    {
        CloseSocket();
        return false;
    }
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(port));
    to.sin_addr.s_addr = target;
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK)
    {
        CloseSocket();
        return false;
    }
    m_port = static_cast<uint32_t>(port);
    m_address = ParseDottedIPv4(address);
    return true;
}

SOCKET CConnector::DetachSocket()
{
    SOCKET s = m_socket;
    m_socket = INVALID_SOCKET;
    return s;
}

int CConnector::State()
{
    // No socket (the attempt never started or has ended) is what a failing select gives.
    if (m_socket == INVALID_SOCKET || m_socket >= FD_SETSIZE)
        return STATE_FAILED;
    fd_set writeSet;
    FD_ZERO(&writeSet);
    FD_SET(m_socket, &writeSet);
    const timeval noWait = {0, 0};
    int result = select(0, nullptr, &writeSet, nullptr, &noWait);
    if (result == SOCKET_ERROR)
    {
        CloseSocket();
        return STATE_FAILED;
    }
    if (result > 0 && FD_ISSET(m_socket, &writeSet))
    {
        u_long mode = 0;
        VERIFY(SOCKET_ERROR != ioctlsocket(m_socket, FIONBIO, (u_long*)&mode));
        return STATE_CONNECTED;
    }
    // The deadline is compared across the wrap of the millisecond clock.
    if (static_cast<int32_t>(timeGetTime() - m_deadline) <= 0)
        return STATE_PENDING;
    CloseSocket();
    return STATE_TIMEOUT;
}
} // namespace Network
