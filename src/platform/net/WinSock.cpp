/*
 * Offers the WinSock and Win32 calls by checking their arguments and passing plain integers and
 * pointers on to the osnet functions, which do the system work. A SOCKET is range-checked and
 * narrowed to an int descriptor first. Socket and port calls signal failure through their return
 * value and leave the reason in the thread's last error. Overlapped calls do not wait for the
 * transfer; its outcome comes later through GetQueuedCompletionStatus on the port the socket was
 * associated with.
 */
#include "platform/net/CompletionPort.h"
#include "platform/net/PosixNet.h"
#include "platform/net/WinSock.h"

#include <cstring>

namespace
{
// SOCKET is unsigned, so INVALID_SOCKET, with all bits set, exceeds INT32_MAX and becomes -1
// instead of being cut to some other number.
int Descriptor(SOCKET s)
{
    return s > static_cast<SOCKET>(INT32_MAX) ? -1 : static_cast<int>(s);
}

// Checks the range only. A number in range that is not an open descriptor is found out by the
// system call that follows.
bool BadSocket(SOCKET s)
{
    if (Descriptor(s) >= 0)
        return false;
    osnet::SetLastError(WSAENOTSOCK);
    return true;
}
} // namespace

DWORD GetLastError()
{
    return osnet::GetLastError();
}

void SetLastError(DWORD error)
{
    osnet::SetLastError(error);
}

bool OsGetErrorText(DWORD code, std::string& text)
{
    // Longer texts are cut to 255 characters. The caller's string is left alone when the code has
    // no text.
    char buffer[256];
    if (!osnet::ErrorText(code, buffer, sizeof buffer))
        return false;
    text = buffer;
    return true;
}

int WSAStartup(WORD versionRequested, WSADATA* data)
{
    // Start-up errors are returned directly as the result and are not stored as the last error.
    if (!data)
        return WSAEFAULT;
    std::memset(data, 0, sizeof *data);
    // The low byte is the major version: MAKEWORD(2, 2) passes and MAKEWORD(1, 1) is refused. The
    // versions are filled in even then, so the caller can see what is supported.
    if (LOBYTE(versionRequested) < 2)
    {
        data->wVersion = MAKEWORD(2, 2);
        data->wHighVersion = MAKEWORD(2, 2);
        return WSAVERNOTSUPPORTED;
    }
    data->wVersion = MAKEWORD(2, 2);
    data->wHighVersion = MAKEWORD(2, 2);
    std::strcpy(data->szDescription, "WinSock 2.2 over POSIX sockets");
    std::strcpy(data->szSystemStatus, "Running");
    return 0;
}

int WSACleanup()
{
    // WSAStartup acquires nothing, so there is nothing to release; open sockets are not affected.
    return 0;
}

int WSAGetLastError()
{
    // The same per-thread value that GetLastError returns.
    return static_cast<int>(osnet::GetLastError());
}

void WSASetLastError(int error)
{
    osnet::SetLastError(static_cast<DWORD>(error));
}

SOCKET socket(int af, int type, int protocol)
{
    int fd = osnet::Socket(af, type, protocol);
    return fd < 0 ? INVALID_SOCKET : static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    return osnet::Close(Descriptor(s)) == 0 ? 0 : SOCKET_ERROR;
}

int shutdown(SOCKET s, int how)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    return osnet::Shutdown(Descriptor(s), how) == 0 ? 0 : SOCKET_ERROR;
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    if (!value || length < static_cast<int>(sizeof(char)))
    {
        osnet::SetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    if (level == IPPROTO_TCP && name == TCP_NODELAY)
    {
        int on = 0;
        // Callers may pass a one-byte flag or an int, so at most four bytes are copied over a
        // zeroed int. A length of 1 with the byte 1 gives a nonzero value, which is all that is
        // tested.
        std::memcpy(&on, value, std::min<size_t>(sizeof on, static_cast<size_t>(length)));
        return osnet::SetNoDelay(Descriptor(s), on != 0) == 0 ? 0 : SOCKET_ERROR;
    }
    osnet::SetLastError(WSAENOPROTOOPT);
    return SOCKET_ERROR;
}

int ioctlsocket(SOCKET s, long command, u_long* argument)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    if (command != FIONBIO_ || !argument)
    {
        // A null argument is reported as WSAEFAULT whatever the command; an unknown command with
        // an argument gives WSAEINVAL.
        osnet::SetLastError(argument ? WSAEINVAL : WSAEFAULT);
        return SOCKET_ERROR;
    }
    return osnet::SetNonBlocking(Descriptor(s), *argument != 0) == 0 ? 0 : SOCKET_ERROR;
}

int WSAIoctl(SOCKET s, DWORD controlCode, void* in, DWORD inSize, void*, DWORD, DWORD* bytesReturned,
             WSAOVERLAPPED* overlapped, void* completionRoutine)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    if (bytesReturned)
        *bytesReturned = 0;
    // Keep-alive settings are the one control supported, and only as a synchronous call.
    if (controlCode != SIO_KEEPALIVE_VALS || overlapped || completionRoutine)
    {
        osnet::SetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    if (!in || inSize < sizeof(tcp_keepalive))
    {
        osnet::SetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    tcp_keepalive values;
    // Copied out because the caller's pointer need not be aligned for the structure.
    std::memcpy(&values, in, sizeof values);
    int result = osnet::SetKeepAlive(Descriptor(s), values.onoff != 0, values.keepalivetime, values.keepaliveinterval);
    return result == 0 ? 0 : SOCKET_ERROR;
}

int connect(SOCKET s, const sockaddr* name, int length)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    if (!name || length < static_cast<int>(sizeof(sockaddr_in)))
    {
        osnet::SetLastError(WSAEFAULT);
        return SOCKET_ERROR;
    }
    sockaddr_in to;
    // The generic address is copied into the IPv4 record instead of being read through a cast
    // pointer; the length check above ensures there are enough bytes.
    std::memcpy(&to, name, sizeof to);
    if (to.sin_family != AF_INET)
    {
        osnet::SetLastError(WSAEAFNOSUPPORT);
        return SOCKET_ERROR;
    }
    return osnet::Connect(Descriptor(s), to.sin_addr.s_addr, to.sin_port) == 0 ? 0 : SOCKET_ERROR;
}

int select(int, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout)
{
    // Without a timeout the wait has no limit, which poll expresses as -1.
    int timeoutMs = -1;
    if (timeout)
    {
        // Microseconds are rounded up so that a short wait does not turn into a poll: 500 gives
        // (500 + 999) / 1000 = 1 ms. Zero stays 0, and the result is then clamped to the int
        // range.
        long long ms = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
        timeoutMs = ms < 0 ? 0 : ms > INT32_MAX ? INT32_MAX : static_cast<int>(ms);
    }
    int n = osnet::Select(readSet, writeSet, exceptSet, timeoutMs);
    return n < 0 ? SOCKET_ERROR : n;
}

u_short htons(u_short value)
{
    // Swaps the two bytes: 0x1234 becomes 0x3412, with the cast dropping the bits shifted above
    // 16.
    return static_cast<u_short>((value >> 8) | (value << 8));
}

u_short ntohs(u_short value)
{
    // Swapping twice restores the value, so one function serves both directions.
    return htons(value);
}

uint32_t inet_addr(const char* text)
{
    bool ok = false;
    uint32_t address = osnet::ParseAddress(text, &ok);
    return ok ? address : INADDR_NONE_;
}

int WSARecv(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* received, DWORD*, WSAOVERLAPPED* overlapped,
            void* completionRoutine)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    if (received)
        *received = 0;
    // Takes exactly one buffer and no completion routine; the result is delivered through the port
    // alone.
    if (!buffers || bufferCount != 1 || !overlapped || completionRoutine)
    {
        osnet::SetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    // The return value is not needed: PostRecv leaves either the pending code or the reason for
    // failure as the last error, and the caller tells them apart by that.
    osnet::PostRecv(Descriptor(s), buffers[0].buf, buffers[0].len, overlapped);
    return SOCKET_ERROR; // WSA_IO_PENDING when posted, else the reason
}

int WSASend(SOCKET s, WSABUF* buffers, DWORD bufferCount, DWORD* sent, DWORD, WSAOVERLAPPED* overlapped,
            void* completionRoutine)
{
    if (BadSocket(s))
        return SOCKET_ERROR;
    if (sent)
        *sent = 0;
    if (!buffers || bufferCount != 1 || !overlapped || completionRoutine)
    {
        osnet::SetLastError(WSAEINVAL);
        return SOCKET_ERROR;
    }
    osnet::PostSend(Descriptor(s), buffers[0].buf, buffers[0].len, overlapped);
    // As in WSARecv, a send that was started also returns SOCKET_ERROR, with WSA_IO_PENDING as the
    // last error.
    return SOCKET_ERROR;
}

HANDLE CreateIoCompletionPort(HANDLE fileHandle, HANDLE existingPort, ULONG_PTR key, DWORD)
{
    if (fileHandle == INVALID_HANDLE_VALUE)
    {
        // Making a port and associating a socket are separate calls here, so giving an existing
        // port without a socket is an invalid parameter.
        if (existingPort)
        {
            osnet::SetLastError(87);
            return nullptr;
        }
        return osnet::CreatePort();
    }
    SOCKET s = reinterpret_cast<SOCKET>(fileHandle);
    if (BadSocket(s) || !existingPort)
    {
        // Replaces the code BadSocket may have set, so a bad socket and a missing port both read
        // as an invalid handle.
        osnet::SetLastError(6);
        return nullptr;
    }
    // Returns the caller's own port handle, not a new one, so there is still just one handle to
    // close.
    return osnet::Associate(existingPort, Descriptor(s), key) ? existingPort : nullptr;
}

BOOL GetQueuedCompletionStatus(HANDLE port, DWORD* bytes, ULONG_PTR* key, OVERLAPPED** overlapped, DWORD milliseconds)
{
    // Received into locals first, since each output pointer may be null.
    uint32_t moved = 0, error = 0;
    uintptr_t completionKey = 0;
    void* record = nullptr;
    bool got = osnet::WaitCompletion(port, milliseconds, &moved, &completionKey, &record, &error);
    if (bytes)
        *bytes = moved;
    if (key)
        *key = completionKey;
    if (overlapped)
        *overlapped = static_cast<OVERLAPPED*>(record);
    // Nothing was taken from the port. The last error is already set by WaitCompletion, and the
    // overlapped pointer is null.
    if (!got)
        return FALSE;
    if (error != 0)
    {
        // A packet was taken, but its operation failed. The overlapped pointer set above tells the
        // caller which one, and that it is finished.
        osnet::SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL PostQueuedCompletionStatus(HANDLE port, DWORD bytes, ULONG_PTR key, OVERLAPPED* overlapped)
{
    return osnet::PostCompletion(port, bytes, key, overlapped) ? TRUE : FALSE;
}
