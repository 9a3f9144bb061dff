/*
 * Feeds model load requests to one background thread that lives only while there is work.
 * RequestLoad collects requests in a queue the loader thread does not touch; ProcessRequestQueue
 * moves them into the ordered map, which the semaphore guards, and restarts the thread if it has
 * ended. The thread takes the first map entry, loads it and repeats until the map is empty.
 */
#include "client/streaming/EntityThreadLoader.h"

#include "client/streaming/EntityLoadNotifyTarget.h"
#include "client/util/Assert.h"
#include "client/util/CriticalSectionProxy.h"
#include "platform/os/Time.h"

// One permit, free at the start, so it works as a lock. It is not recursive: a holder that waits
// on it again blocks itself.
CEntityThreadLoader::CEntityThreadLoader() : m_hSemaphore(CreateSemaphore(nullptr, 1, 1, nullptr))
{}

// Does not wait for the thread, which uses the semaphore; RequestQuit has to come first.
CEntityThreadLoader::~CEntityThreadLoader()
{
    if (m_hSemaphore)
        CloseHandle(m_hSemaphore);
}

bool CEntityThreadLoader::RequestLoad(CEntityLoadNotifyTarget* request, uint32_t priority)
{
    // A null request would end the thread early; there is nothing to load.
    if (!request)
        return true;
    StartThread();
    m_requestQueue.push_back({static_cast<float>(priority), request});
    m_newRequest = true;
    return true;
}

void CEntityThreadLoader::ProcessRequestQueue()
{
    // A timeout of 0 skips the frame instead of stalling it; the requests stay queued for the next
    // call.
    if (WaitForSingleObject(m_hSemaphore, 0) != WAIT_OBJECT_0)
        return;
    // An applied request does not wait for a frame without new ones: the thread is checked in
    // the same frame, so queued models are served while new ones keep coming.
    if (m_newRequest)
        Apply();
    CheckThread();
    ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}

// Called with the semaphore held. A failed thread start is tried again on a later call, as the map
// is still not empty.
void CEntityThreadLoader::CheckThread()
{
    if (m_loadNotifierMap.empty())
        return;
    if (m_hLastThread && WaitForSingleObject(m_hLastThread, 0) != WAIT_TIMEOUT)
    {
        CloseHandle(m_hLastThread);
        m_hLastThread = nullptr;
    }
    if (!m_hLastThread)
        StartThread();
}

void CEntityThreadLoader::Apply()
{
    for (const SRequest& entry : m_requestQueue)
    {
        m_loadNotifierMap.emplace(Key(entry.request->GetLoadType(), entry.priority), entry.request);
    }
    m_requestQueue.clear();
    m_newRequest = false;
}

void CEntityThreadLoader::RequestQuit()
{
    m_requestQueue.clear();
    {
        // Released before the wait below, because the thread needs it in GetNotifier to find the
        // map empty and end. The wait lasts as long as a Load still running.
        CSemaphoreProxy proxy(m_hSemaphore, "CEntityThreadLoader::RequestQuit()", false);
        m_loadNotifierMap.clear();
    }
    if (m_hLastThread)
    {
        while (WaitForSingleObject(m_hLastThread, 0) == WAIT_TIMEOUT)
            Sleep(1);
        CloseHandle(m_hLastThread);
        m_hLastThread = nullptr;
    }
    m_newRequest = false;
    m_pNotifyTarget = nullptr;
}

size_t CEntityThreadLoader::GetLoadNotifierCount()
{
    CSemaphoreProxy proxy(m_hSemaphore, "CEntityThreadLoader::GetLoadNotifierCount()", false);
    return m_loadNotifierMap.size();
}

CEntityLoadNotifyTarget* CEntityThreadLoader::GetNotifier()
{
    CSemaphoreProxy proxy(m_hSemaphore, "CEntityThreadLoader::GetNotifier()", false);
    if (m_loadNotifierMap.empty())
    {
        m_pNotifyTarget = nullptr;
    }
    else
    {
        m_pNotifyTarget = m_loadNotifierMap.begin()->second;
        m_loadNotifierMap.erase(m_loadNotifierMap.begin());
    }
    return m_pNotifyTarget;
}

HANDLE CEntityThreadLoader::StartThread()
{
    if (m_hLastThread)
        return m_hLastThread;
    m_hLastThread = CreateThread(nullptr, 0, &CEntityThreadLoader::ThreadMain, this, 0, nullptr);
    if (m_hLastThread)
        SetThreadPriority(m_hLastThread, THREAD_PRIORITY_BELOW_NORMAL);
    else
        KASSERT(m_hLastThread);
    return m_hLastThread;
}

DWORD CEntityThreadLoader::ThreadMain(void* parameter)
{
    CEntityThreadLoader* loader = static_cast<CEntityThreadLoader*>(parameter);
    // The request may be deleted once its Load returns: it is not touched again.
    while (CEntityLoadNotifyTarget* request = loader->GetNotifier())
        request->Load(nullptr);
    return 0;
}
