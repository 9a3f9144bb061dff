// The hand-over of the models' background loads: the main thread files requests and hands them
// to the entity loaders once a frame, never waiting for the load semaphore during a frame; the
// loader threads report each finished load here, under that semaphore. Requests are named by
// their load id: an owner that goes cancels by id, so a request that finished (and whose memory
// a new request may reuse) is never touched.
#include "client/streaming/EntityLoadNotifyTarget.h"
#include "client/streaming/EntityThreadLoader.h"
#include "client/util/Assert.h"
#include "client/util/CriticalSectionProxy.h"
#include "client/world/GameWorld.h"
#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/Sync.h"
#include "platform/os/Time.h"

void CGameWorld::AddThreadLoadRequest(CEntityLoadNotifyTarget* target)
{
    if (!target)
        return;
    CCriticalSectionProxy guard(&m_threadLoadPendingLock);
    m_threadLoadPendingQueue.emplace(target->GetLoadId(), SPendingThreadLoad{target, timeGetTime()});
}

int32_t CGameWorld::GetEntityThreadLoaderCount(uint32_t processors)
{
    const int32_t count = processors >= 3 ? static_cast<int32_t>(processors) - 2 : 1;
    return count < MAX_ENTITY_THREAD_LOADERS ? count : MAX_ENTITY_THREAD_LOADERS;
}

CEntityThreadLoader* CGameWorld::GetEntityThreadLoader(int32_t index) const
{
    if (index < 0 || index >= MAX_ENTITY_THREAD_LOADERS)
        return nullptr;
    return m_entityThreadLoaders[static_cast<size_t>(index)].get();
}

void CGameWorld::CreateEntityThreadLoaders()
{
    for (auto& loader : m_entityThreadLoaders)
        loader = std::make_unique<CEntityThreadLoader>();
    SetEntityLoaderCount();
}

void CGameWorld::SetEntityLoaderCount()
{
    m_numEntityThreadLoader = GetEntityThreadLoaderCount(OsGetProcessorCount());
    m_nextEntityThreadLoader = m_numEntityThreadLoader;
    DebugTrace("numThread %d", m_numEntityThreadLoader);
}

size_t CGameWorld::GetPendingThreadLoadCount()
{
    CCriticalSectionProxy guard(&m_threadLoadPendingLock);
    return m_threadLoadPendingQueue.size();
}

void CGameWorld::ProcessThreadLoadRequest()
{
    if (GetPendingThreadLoadCount() == 0)
        return;
    // The hand-off only when the load semaphore is free; else the requests wait a frame.
    if (WaitForSingleObject(m_hThreadLoadSemaphore, 0) != WAIT_OBJECT_0)
        return;
    {
        CCriticalSectionProxy guard(&m_threadLoadPendingLock);
        for (auto it = m_threadLoadPendingQueue.begin(); it != m_threadLoadPendingQueue.end();)
        {
            if (++m_nextEntityThreadLoader >= m_numEntityThreadLoader)
                m_nextEntityThreadLoader = 0;
            CEntityThreadLoader* loader = m_entityThreadLoaders[static_cast<size_t>(m_nextEntityThreadLoader)].get();
            if (!loader->RequestLoad(it->second.target, it->second.requestTime))
            {
                ++it;
                continue;
            }
            m_threadLoadRequestQueue.emplace(it->first, it->second.target);
            it = m_threadLoadPendingQueue.erase(it);
        }
    }
    ReleaseSemaphore(m_hThreadLoadSemaphore, 1, nullptr);
}

void CGameWorld::ThreadLoadOnNotify(CEntityLoadNotifyTarget* pEntityLoadNotifyTarget, void* data)
{
    if (!pEntityLoadNotifyTarget)
        return;
    CSemaphoreProxy proxy(m_hThreadLoadSemaphore, "CGameWorld::ThreadLoadOnNotify()", false);
    auto it = m_threadLoadRequestQueue.find(pEntityLoadNotifyTarget->GetLoadId());
    KASSERT(it != m_threadLoadRequestQueue.end());
    if (it == m_threadLoadRequestQueue.end())
    {
        // Nobody else holds it: a request the world does not know would never be freed.
        delete pEntityLoadNotifyTarget;
        return;
    }
    KASSERT(pEntityLoadNotifyTarget == it->second);
    pEntityLoadNotifyTarget->Notify(data);
    delete pEntityLoadNotifyTarget;
    m_threadLoadRequestQueue.erase(it);
}

bool CGameWorld::CancelPendingThreadLoad(uint64_t loadId)
{
    CCriticalSectionProxy guard(&m_threadLoadPendingLock);
    auto it = m_threadLoadPendingQueue.find(loadId);
    if (it == m_threadLoadPendingQueue.end())
        return false;
    it->second.target->Cancel();
    return true;
}

void CGameWorld::CancelRequestedThreadLoad(uint64_t loadId)
{
    auto it = m_threadLoadRequestQueue.find(loadId);
    if (it != m_threadLoadRequestQueue.end())
        it->second->Cancel();
}

bool CGameWorld::TryThreadLoadMasterDead(uint64_t loadId)
{
    CTimeChecker timeChecker("CGameWorld::TryThreadLoadMasterDead()", 0, false);
    if (loadId == 0 || CancelPendingThreadLoad(loadId))
        return true;
    if (WaitForSingleObject(m_hThreadLoadSemaphore, 0) != WAIT_OBJECT_0)
        return false;
    CancelRequestedThreadLoad(loadId);
    ReleaseSemaphore(m_hThreadLoadSemaphore, 1, nullptr);
    return true;
}

void CGameWorld::ThreadLoadMasterDead(uint64_t loadId)
{
    if (loadId == 0 || CancelPendingThreadLoad(loadId))
        return;
    CSemaphoreProxy proxy(m_hThreadLoadSemaphore, "CGameWorld::ThreadLoadMasterDead()", false);
    CancelRequestedThreadLoad(loadId);
}

void CGameWorld::ClearThreadLoads()
{
    for (int32_t i = 0; i < m_numEntityThreadLoader; ++i)
        m_entityThreadLoaders[static_cast<size_t>(i)]->RequestQuit();
    // The loaders have stopped: nothing else touches the requests now.
    {
        CSemaphoreProxy proxy(m_hThreadLoadSemaphore, "CGameWorld::ClearThreadLoads()", false);
        for (auto& entry : m_threadLoadRequestQueue)
            delete entry.second;
        m_threadLoadRequestQueue.clear();
    }
    CCriticalSectionProxy guard(&m_threadLoadPendingLock);
    for (auto& entry : m_threadLoadPendingQueue)
        delete entry.second.target;
    m_threadLoadPendingQueue.clear();
}

size_t CGameWorld::GetRequestedThreadLoadCount()
{
    CSemaphoreProxy proxy(m_hThreadLoadSemaphore, "CGameWorld::GetRequestedThreadLoadCount()", false);
    return m_threadLoadRequestQueue.size();
}
