// The hand-over of the models' background loads: the main thread files requests and hands them
// to the entity loader once a frame, never waiting for the load semaphore during a frame; the
// loader thread reports each finished load here, under that semaphore.
#include "client/streaming/EntityLoadNotifyTarget.h"
#include "client/streaming/EntityThreadLoader.h"
#include "client/util/Assert.h"
#include "client/util/CriticalSectionProxy.h"
#include "client/world/GameWorld.h"
#include "platform/os/Sync.h"
#include "platform/os/Time.h"

void CGameWorld::AddThreadLoadRequest(CEntityLoadNotifyTarget* target)
{
    if (!target)
        return;
    m_threadLoadPendingQueue.emplace(target, timeGetTime());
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
    m_numEntityThreadLoaders = GetEntityThreadLoaderCount(OsGetProcessorCount());
    m_entityThreadLoaderTurn = m_numEntityThreadLoaders;
    DebugTrace("numThread %d", m_numEntityThreadLoaders);
}

void CGameWorld::ProcessThreadLoadRequest()
{
    // The hand-off only when the load semaphore is free.
    if (!m_threadLoadPendingQueue.empty() && WaitForSingleObject(m_hThreadLoadSemaphore, 0) == WAIT_OBJECT_0)
    {
        for (const auto& pending : m_threadLoadPendingQueue)
        {
            if (++m_entityThreadLoaderTurn >= m_numEntityThreadLoaders)
                m_entityThreadLoaderTurn = 0;
            m_entityThreadLoaders[static_cast<size_t>(m_entityThreadLoaderTurn)]->RequestLoad(pending.first,
                                                                                              pending.second);
            m_threadLoadRequestQueue.emplace(pending.first, pending.first);
        }
        m_threadLoadPendingQueue.clear();
        ReleaseSemaphore(m_hThreadLoadSemaphore, 1, nullptr);
    }
}

void CGameWorld::ThreadLoadOnNotify(CEntityLoadNotifyTarget* pEntityLoadNotifyTarget, void* data)
{
    CSemaphoreProxy proxy(m_hThreadLoadSemaphore, "CGameWorld::ThreadLoadOnNotify()", false);
    auto it = m_threadLoadRequestQueue.find(pEntityLoadNotifyTarget);
    KASSERT_TEXT(it != m_threadLoadRequestQueue.end(), "");
    if (it == m_threadLoadRequestQueue.end())
        return;
    KASSERT(pEntityLoadNotifyTarget == it->second);
    pEntityLoadNotifyTarget->Notify(data);
    delete pEntityLoadNotifyTarget;
    m_threadLoadRequestQueue.erase(it);
}

bool CGameWorld::TryThreadLoadMasterDead(CEntityLoadNotifyTarget* target)
{
    CTimeChecker timeChecker("CGameWorld::TryThreadLoadMasterDead()");
    if (m_threadLoadPendingQueue.count(target) != 0)
    {
        target->Cancel();
        return true;
    }
    if (WaitForSingleObject(m_hThreadLoadSemaphore, 0) != 0)
        return false;
    auto it = m_threadLoadRequestQueue.find(target);
    if (it != m_threadLoadRequestQueue.end())
        it->second->Cancel();
    ReleaseSemaphore(m_hThreadLoadSemaphore, 1, nullptr);
    return true;
}

void CGameWorld::ThreadLoadMasterDead(CEntityLoadNotifyTarget* target)
{
    if (m_threadLoadPendingQueue.count(target) != 0)
    {
        target->Cancel();
        return;
    }
    CSemaphoreProxy proxy(m_hThreadLoadSemaphore, "CGameWorld::ThreadLoadMasterDead()", false);
    auto it = m_threadLoadRequestQueue.find(target);
    if (it != m_threadLoadRequestQueue.end())
        it->second->Cancel();
}

void CGameWorld::ClearThreadLoads()
{
    for (int32_t i = 0; i < m_numEntityThreadLoaders; ++i)
        m_entityThreadLoaders[static_cast<size_t>(i)]->RequestQuit();
    // The loader has stopped: nothing else touches the requests now.
    for (auto& entry : m_threadLoadRequestQueue)
        delete entry.first;
    m_threadLoadRequestQueue.clear();
    for (auto& entry : m_threadLoadPendingQueue)
        delete entry.first;
    m_threadLoadPendingQueue.clear();
}

size_t CGameWorld::GetRequestedThreadLoadCount()
{
    CSemaphoreProxy proxy(m_hThreadLoadSemaphore, "CGameWorld::GetRequestedThreadLoadCount()", false);
    return m_threadLoadRequestQueue.size();
}
