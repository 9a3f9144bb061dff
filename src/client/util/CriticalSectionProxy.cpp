#include "client/util/CriticalSectionProxy.h"

#include "client/util/Assert.h"

#include <atomic>

namespace
{
std::atomic<int32_t> g_semaphoreProxyMisses{0};
} // namespace

CSemaphoreProxy::CSemaphoreProxy(HANDLE semaphore, const char* name, bool trace) : m_hSemaphore(semaphore)
{
    KASSERT(semaphore);
    if (!semaphore)
        return;
    while (WaitForSingleObject(m_hSemaphore, 0) != 0)
    {
        if (trace)
        {
            const int32_t misses = ++g_semaphoreProxyMisses;
            DebugTrace("CSemaphoreProxy::CSemaphoreProxy() this(%p) - %s - %d", static_cast<void*>(this),
                       name ? name : "", misses);
        }
    }
}

CSemaphoreProxy::~CSemaphoreProxy()
{
    if (m_hSemaphore)
        ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}
