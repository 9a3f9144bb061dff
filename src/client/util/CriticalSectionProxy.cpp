#include "client/util/CriticalSectionProxy.h"

#include "client/util/Assert.h"

#include <atomic>

namespace
{
std::atomic<int32_t> g_semaphoreProxyMisses{0};
} // namespace

CSemaphoreProxy::CSemaphoreProxy(HANDLE hSemaphore, const char* name, bool trace) : m_hSemaphore(hSemaphore)
{
    KASSERT(hSemaphore);
    if (!hSemaphore)
        return;
    if (WaitForSingleObject(m_hSemaphore, 0) == WAIT_OBJECT_0)
        return;
    if (trace)
    {
        const int32_t misses = ++g_semaphoreProxyMisses;
        DebugTrace("CSemaphoreProxy::CSemaphoreProxy() this(%p) - %s - %d", static_cast<void*>(this), name ? name : "",
                   misses);
    }
    // Busy: sleep until the holder releases it (a spinning wait would take a core from the holder).
    WaitForSingleObject(m_hSemaphore, INFINITE);
}

CSemaphoreProxy::~CSemaphoreProxy()
{
    if (m_hSemaphore)
        ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}
