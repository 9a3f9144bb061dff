#pragma once
// The POSIX side of the WinSock substitute, in plain types so that it can be built apart
// from the system's socket headers. Functions that fail return -1 (or false) and leave a
// WinSock/Win32 error code as the thread's last error.
#include "platform/os/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace osnet
{
DWORD GetLastError();
void SetLastError(DWORD error);
bool ErrorText(DWORD code, char* text, size_t size);

int Socket(int af, int type, int protocol);
int Close(int fd);
int Shutdown(int fd, int how);
int SetNoDelay(int fd, bool on);
int SetKeepAlive(int fd, bool on, uint32_t idleMs, uint32_t intervalMs);
int SetNonBlocking(int fd, bool on);
// address and port in network byte order
int Connect(int fd, uint32_t address, uint16_t port);
// Waits for the descriptors of the three sets (bit sets of FD_SETSIZE bits, may be null);
// a socket whose connection attempt failed moves from the write set to the except set.
int Select(void* readSet, void* writeSet, void* exceptSet, int timeoutMs);
uint32_t ParseAddress(const char* text, bool* ok);

// Completion ports.
HANDLE CreatePort();
bool Associate(HANDLE port, int fd, uintptr_t key);
// Posts an overlapped receive or send; true when it is under way (one completion follows).
bool PostRecv(int fd, char* buffer, uint32_t length, void* overlapped);
bool PostSend(int fd, const char* buffer, uint32_t length, void* overlapped);
// false on time-out (error WAIT_TIMEOUT); otherwise the packet's fields and error code (0 on success).
bool WaitCompletion(HANDLE port, uint32_t timeoutMs, uint32_t* bytes, uintptr_t* key, void** overlapped,
                    uint32_t* error);
bool PostCompletion(HANDLE port, uint32_t bytes, uintptr_t key, void* overlapped);
} // namespace osnet
