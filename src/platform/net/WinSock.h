#pragma once
// The part of WinSock 2 the network code is written against: socket calls, the overlapped
// WSARecv/WSASend that complete on an I/O completion port (CompletionPort.h), keep-alive and
// no-delay options, and the WinSock error codes. Built on POSIX sockets.
//
// A SOCKET is the system's descriptor; do not mix this header with <sys/socket.h> or
// <netinet/in.h> in one file. fd_set, FD_ZERO, FD_SET, FD_ISSET and timeval are the
// system's; select() below is WinSock's (its timeout is const, nfds is ignored) and, as on
// WinSock, a socket whose connection attempt failed is never reported writable.
#include "platform/os/WinTypes.h"

#include <sys/select.h>
#include <sys/types.h> // u_long, u_short (WinSock's u_long is 32-bit: fixed-size fields below use uint32_t)

typedef uintptr_t SOCKET;

constexpr SOCKET INVALID_SOCKET = ~static_cast<SOCKET>(0);
constexpr int SOCKET_ERROR = -1;

#ifndef AF_INET
#define AF_INET 2
#endif
#ifndef SOCK_STREAM
#define SOCK_STREAM 1
#endif
#ifndef IPPROTO_TCP
#define IPPROTO_TCP 6
#endif
#ifndef TCP_NODELAY
#define TCP_NODELAY 0x0001
#endif
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

constexpr long FIONBIO_ = static_cast<long>(0x8004667Eu);
#ifndef FIONBIO
#define FIONBIO FIONBIO_
#endif
constexpr DWORD SIO_KEEPALIVE_VALS = 0x98000004u;
constexpr uint32_t INADDR_NONE_ = 0xFFFFFFFFu;
#ifndef INADDR_NONE
#define INADDR_NONE INADDR_NONE_
#endif

// WinSock error codes (WSAGetLastError).
constexpr int WSAEINTR = 10004;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAENOPROTOOPT = 10042;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSASYSNOTREADY = 10091;
constexpr int WSAVERNOTSUPPORTED = 10092;
constexpr int WSANOTINITIALISED = 10093;
// Win32 codes that overlapped socket calls and completions report.
constexpr DWORD ERROR_NETNAME_DELETED = 64;
constexpr DWORD ERROR_OPERATION_ABORTED = 995;
constexpr DWORD ERROR_IO_PENDING = 997;
constexpr int WSA_IO_PENDING = static_cast<int>(ERROR_IO_PENDING);

#ifndef MAKEWORD
#define MAKEWORD(lo, hi) (static_cast<WORD>((static_cast<BYTE>(lo)) | (static_cast<WORD>(static_cast<BYTE>(hi)) << 8)))
#endif
#ifndef LOBYTE
#define LOBYTE(w) (static_cast<BYTE>(static_cast<uintptr_t>(w) & 0xFF))
#endif
#ifndef HIBYTE
#define HIBYTE(w) (static_cast<BYTE>((static_cast<uintptr_t>(w) >> 8) & 0xFF))
#endif

struct WSADATA
{
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[257];
    char szSystemStatus[129];
    u_short iMaxSockets;
    u_short iMaxUdpDg;
    char* lpVendorInfo;
};

// The address records in a namespace of their own: the system's <netinet/in.h> defines records of
// the same names, used by other files of the program, and two records of one name in one program
// break the one-definition rule (which whole-program optimisation reports).
namespace winsock
{
struct in_addr
{
    uint32_t s_addr; // network byte order
};

struct sockaddr
{
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in
{
    short sin_family;
    u_short sin_port; // network byte order
    in_addr sin_addr;
    char sin_zero[8];
};
} // namespace winsock

using winsock::in_addr;
using winsock::sockaddr;
using winsock::sockaddr_in;

// SIO_KEEPALIVE_VALS input: on/off, idle time before the first probe and the interval
// between probes, in milliseconds.
struct tcp_keepalive
{
    uint32_t onoff;
    uint32_t keepalivetime;
    uint32_t keepaliveinterval;
};

struct WSABUF
{
    uint32_t len;
    char* buf;
};

// The record an overlapped call and its completion share; the caller keeps it alive until
// the completion has been taken from the port.
struct OVERLAPPED
{
    uintptr_t Internal;
    uintptr_t InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
typedef OVERLAPPED WSAOVERLAPPED;

int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int shutdown(SOCKET s, int how);
int setsockopt(SOCKET s, int level, int name, const char* value, int length);
int ioctlsocket(SOCKET s, long command, u_long* argument);
int WSAIoctl(SOCKET s, DWORD controlCode, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* bytesReturned,
             WSAOVERLAPPED* overlapped, void* completionRoutine);
int connect(SOCKET s, const sockaddr* name, int length);
int select(int nfds, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout);

u_short htons(u_short value);
// A dotted IPv4 literal to its address in network byte order; INADDR_NONE when it is none.
uint32_t inet_addr(const char* text);

// Overlapped receive and send over one buffer. The socket must be associated with a
// completion port. Every call that returns 0, or SOCKET_ERROR with WSA_IO_PENDING, ends in
// exactly one completion packet on the port: the bytes moved (a receive of 0 bytes means
// the peer closed), or a failure (ERROR_NETNAME_DELETED for a broken connection,
// ERROR_OPERATION_ABORTED when the socket is closed first). At most one receive and one
// send may be outstanding per socket; a send completes with the bytes the system took,
// which may be fewer than asked.
int WSARecv(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* received, DWORD* flags, WSAOVERLAPPED* overlapped,
            void* completionRoutine);
int WSASend(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* sent, DWORD flags, WSAOVERLAPPED* overlapped,
            void* completionRoutine);
