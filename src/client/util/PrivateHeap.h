#pragma once
// The client's private heap and its memory bookkeeping. Nothing in the client allocates
// from the heap or reads the bookkeeping; both are the first things start-up makes and the
// last things shut-down destroys, and their checks guard that order.
#include "platform/os/Sync.h"

#include <cstdint>
#include <map>

class CPrivateHeap
{
public:
    // Makes the one instance. A second call reports "0==ms_heap"; the newer instance
    // replaces the older, which is released first.
    static void Create();
    // Releases and deletes the instance; without one it reports "ms_heap" and does nothing.
    static void Destroy();
    static CPrivateHeap* Get() { return ms_heap; }
    // Entries of the bookkeeping map (key to value, sorted by key).
    static size_t GetBookkeepingSize() { return ms_bookkeeping.size(); }

    CPrivateHeap();
    ~CPrivateHeap();
    CPrivateHeap(const CPrivateHeap&) = delete;
    CPrivateHeap& operator=(const CPrivateHeap&) = delete;

    // Empties the bookkeeping, deletes the lock and destroys the heap; a second call does
    // nothing.
    void Release();
    bool IsCreated() const { return m_handle != nullptr; }

private:
    void* m_handle; // the heap; null after Release
    CRITICAL_SECTION m_lock;
    bool m_lockInitialized;

    static CPrivateHeap* ms_heap;
    static std::map<uint32_t, uint32_t> ms_bookkeeping;
};

class CMemMgr
{
public:
    // Records the calling thread; a second call reports "false == ms_initialized".
    static void Initialize();
    static void Finalize();
    static bool IsInitialized() { return ms_initialized; }
    static DWORD GetThreadId() { return ms_threadId; }

private:
    static bool ms_initialized;
    static DWORD ms_threadId;
};
