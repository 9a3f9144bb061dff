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

void CGameWorld::ProcessThreadLoadRequest()
{
    if (m_threadLoadPendingQueue.empty())
        return;
    if (WaitForSingleObject(m_hThreadLoadSemaphore, 0) != 0)
        return;
    if (!m_pEntityThreadLoader)
        m_pEntityThreadLoader = std::make_unique<CEntityThreadLoader>();
    while (!m_threadLoadPendingQueue.empty())
    {
        auto first = m_threadLoadPendingQueue.begin();
        if (!m_pEntityThreadLoader->AddRequest(first->first, first->second))
            break;
        m_threadLoadRequestQueue.emplace(first->first, first->first);
        m_threadLoadPendingQueue.erase(first);
    }
    ReleaseSemaphore(m_hThreadLoadSemaphore, 1, nullptr);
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
    if (m_pEntityThreadLoader)
        m_pEntityThreadLoader->Quit();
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
