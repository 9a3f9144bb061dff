#pragma once
// I/O completion ports in the shape the network code uses them. A port is a HANDLE
// (CloseHandle destroys it); sockets associated with it report their overlapped WSARecv and
// WSASend completions through GetQueuedCompletionStatus.
#include "platform/net/WinSock.h"
#include "platform/os/Sync.h"

#include <string>

typedef uintptr_t ULONG_PTR;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// With fileHandle INVALID_HANDLE_VALUE and no existing port: makes a new port. With a
// socket (cast to HANDLE) and a port: associates the socket with the port under the key and
// returns the port. Null on failure (GetLastError tells why).
HANDLE CreateIoCompletionPort(HANDLE fileHandle, HANDLE existingPort, ULONG_PTR key, DWORD concurrentThreads);
// TRUE with a successful completion. FALSE with the overlapped pointer null when nothing
// came within the wait (GetLastError WAIT_TIMEOUT); FALSE with the overlapped pointer set
// for a failed operation (GetLastError its code, bytes 0).
BOOL GetQueuedCompletionStatus(HANDLE port, DWORD* bytes, ULONG_PTR* key, OVERLAPPED** overlapped, DWORD milliseconds);
BOOL PostQueuedCompletionStatus(HANDLE port, DWORD bytes, ULONG_PTR key, OVERLAPPED* overlapped);

// The calling thread's last error (shared with WSAGetLastError, as on Windows).
DWORD GetLastError();
void SetLastError(DWORD error);

// The system's text for a Win32 or WinSock error code (FormatMessage); false when it has none.
bool OsGetErrorText(DWORD code, std::string& text);

// A socket given as the file handle of CreateIoCompletionPort.
inline HANDLE OsSocketHandle(SOCKET s)
{
    return reinterpret_cast<HANDLE>(s);
}
