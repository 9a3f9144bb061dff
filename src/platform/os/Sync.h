#pragma once
// Threads, kernel objects and locks in the shape the game's code uses them.
#include "platform/os/WinTypes.h"

#include <atomic>
#include <mutex>

// Base of every object reached through a HANDLE.
class OsKernelObject
{
public:
    virtual ~OsKernelObject() = default;
    // Waits until the object is signalled; returns WAIT_OBJECT_0 or WAIT_TIMEOUT.
    virtual DWORD Wait(DWORD milliseconds) = 0;
};

// Id of the calling thread: the system's id, read once a thread and kept in the thread.
extern thread_local constinit DWORD t_osThreadId;
DWORD OsReadThreadId();
inline DWORD GetCurrentThreadId()
{
    DWORD id = t_osThreadId;
    if (id == 0) [[unlikely]]
        id = OsReadThreadId();
    return id;
}

// Recursive critical section that knows its owning thread and nesting count. The owner enters
// again by its count alone; the first entry takes LockState (0 free, 1 held, 2 held with
// threads asleep on it) with one compare-exchange, and only a contended entry or a leave with
// sleepers calls out.
struct CRITICAL_SECTION
{
    std::atomic<int> LockState{0};
    std::atomic<DWORD> OwningThread{0};
    std::atomic<LONG> RecursionCount{0};
};
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);
// The contended halves: sleep until the section is free and take it; wake one sleeper.
void OsWaitCriticalSection(CRITICAL_SECTION* cs);
void OsWakeCriticalSection(CRITICAL_SECTION* cs);

inline bool OsTakeCriticalSection(CRITICAL_SECTION* cs)
{
    int expected = 0;
    return cs->LockState.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
}

// Only the owner writes the count; a new owner reads the last one's after taking LockState.
inline void OsCountEntry(CRITICAL_SECTION* cs)
{
    cs->RecursionCount.store(cs->RecursionCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline void EnterCriticalSection(CRITICAL_SECTION* cs)
{
    // OwningThread holds the caller's id only while the caller holds the section: no other
    // thread writes that id, and the caller clears it before it lets go.
    const DWORD self = GetCurrentThreadId();
    if (cs->OwningThread.load(std::memory_order_relaxed) != self)
    {
        if (!OsTakeCriticalSection(cs)) [[unlikely]]
            OsWaitCriticalSection(cs);
        cs->OwningThread.store(self, std::memory_order_relaxed);
    }
    OsCountEntry(cs);
}

inline BOOL TryEnterCriticalSection(CRITICAL_SECTION* cs)
{
    const DWORD self = GetCurrentThreadId();
    if (cs->OwningThread.load(std::memory_order_relaxed) != self)
    {
        if (!OsTakeCriticalSection(cs))
            return FALSE;
        cs->OwningThread.store(self, std::memory_order_relaxed);
    }
    OsCountEntry(cs);
    return TRUE;
}

inline void LeaveCriticalSection(CRITICAL_SECTION* cs)
{
    const LONG count = cs->RecursionCount.load(std::memory_order_relaxed) - 1;
    cs->RecursionCount.store(count, std::memory_order_relaxed);
    if (count != 0)
        return;
    cs->OwningThread.store(0, std::memory_order_relaxed);
    if (cs->LockState.exchange(0, std::memory_order_release) == 2) [[unlikely]]
        OsWakeCriticalSection(cs);
}

// Events and semaphores.
HANDLE CreateEvent(void* attributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
HANDLE CreateSemaphore(void* attributes, LONG initialCount, LONG maximumCount, const char* name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);

// Threads. A thread handle is signalled when the thread ends.
typedef DWORD (*LPTHREAD_START_ROUTINE)(void* parameter);
constexpr DWORD CREATE_SUSPENDED = 0x00000004u;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
HANDLE CreateThread(void* attributes, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD creationFlags, DWORD* threadId);
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
constexpr DWORD STILL_ACTIVE = 259;

// Thread-local storage slots.
constexpr DWORD TLS_OUT_OF_INDEXES = 0xFFFFFFFFu;
DWORD TlsAlloc();
BOOL TlsFree(DWORD index);
void* TlsGetValue(DWORD index);
BOOL TlsSetValue(DWORD index, void* value);

// Interlocked operations (full barriers).
inline LONG InterlockedIncrement(volatile LONG* value)
{
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(volatile LONG* value)
{
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(volatile LONG* target, LONG value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand)
{
    LONG expected = comparand;
    __atomic_compare_exchange_n(target, &expected, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return expected;
}
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value)
{
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

// Number of processors the program may use.
DWORD OsGetProcessorCount();
