/*
 * Makes the heaps once, on first demand, and deals them out round robin to spread callers over
 * several locks. Ensure uses double-checked locking: the flag is tested without the lock, then
 * again under it.
 */
#include "framework/base/HeapPool.h"

#include "framework/base/BaseRoutines.h"
#include "framework/base/CriticalSectionProxy.h"

#include <atomic>

namespace
{
// A function's own: heaps are wanted by other files' start-up code too.
CRITICAL_SECTION& HeapPoolLock()
{
    static CRITICAL_SECTION s_lock;
    return s_lock;
}
std::atomic<CHeap*> g_heap[HeapPool::HEAP_COUNT];
std::atomic<bool> g_made{false};
std::atomic<uint32_t> g_counter{0};
} // namespace

void HeapPool::Ensure()
{
    if (g_made.load(std::memory_order_acquire))
        return;
    CCriticalSectionProxy lock(&HeapPoolLock());
    if (g_made.load(std::memory_order_relaxed))
        return;
    for (auto& heap : g_heap)
    {
        heap.store(new CHeap, std::memory_order_relaxed);
        VERIFY(NULL != heap.load(std::memory_order_relaxed));
    }
    // Set last, with release order: a thread that reads true by the acquire load also sees the
    // stored heaps, so relaxed loads suffice for them.
    g_made.store(true, std::memory_order_release);
}

CHeap* HeapPool::GetSequential()
{
    Ensure();
    uint32_t number = g_counter.fetch_add(1) + 1;
    CHeap* heap = g_heap[number % HEAP_COUNT].load(std::memory_order_relaxed);
    VERIFY(NULL != heap);
    return heap;
}
