/*
 * Moves the deletion of retired game objects, actor managers and models off the main thread
 * through two sets of lists. The Add methods fill the request lists without taking the semaphore.
 * ProcessRequestQueue moves these to the thread lists in a call that finds the semaphore free, and
 * a later call without new requests sees to it that a pass runs over them. A pass holds the
 * semaphore while it works and its thread then ends, so a further pass needs a new thread. Quit
 * drains both sets before it returns.
 */
#include "client/world/UnloadThread.h"

#include "client/objects/GameObject.h"
#include "client/util/Assert.h"
#include "client/util/CriticalSectionProxy.h"
#include "platform/os/Time.h"

#include <algorithm>

// Count 1 of at most 1: the semaphore starts free and admits one holder at a time.
CUnloadThread::CUnloadThread() : m_hSemaphore(CreateSemaphore(nullptr, 1, 1, nullptr))
{}

CUnloadThread::~CUnloadThread()
{
    // A pass uses this object and its semaphore, so it must have ended before the handle is
    // closed.
    Quit();
    CloseHandle(m_hSemaphore);
}

bool CUnloadThread::AddObject(CGameBaseObject* object)
{
    StartThread();
    m_requestObjects.push_back(object);
    m_bNewRequests = true;
    return true;
}

bool CUnloadThread::AddActorManager(const NiActorManagerPtr& actorManager)
{
    StartThread();
    m_requestActorManagers.push_back(actorManager);
    m_bNewRequests = true;
    return true;
}

bool CUnloadThread::AddModel(const NiObjectPtr& model)
{
    StartThread();
    m_requestModels.push_back(model);
    m_bNewRequests = true;
    return true;
}

HANDLE CUnloadThread::StartThread()
{
    // A stored handle may belong to a pass that has already ended; EnsureThreadForWork clears such
    // a handle before it calls here.
    if (m_hThread)
        return m_hThread;
    // Made suspended so that the handle is stored before the pass can run.
    HANDLE hThread = CreateThread(nullptr, 0, &CUnloadThread::ThreadMain, this, CREATE_SUSPENDED, nullptr);
    KASSERT(hThread);
    if (!hThread)
        return nullptr;
    SetThreadPriority(hThread, THREAD_PRIORITY_LOWEST);
    m_hThread = hThread;
    ResumeThread(hThread);
    return hThread;
}

DWORD CUnloadThread::ThreadMain(void* parameter)
{
    static_cast<CUnloadThread*>(parameter)->Main();
    return 0;
}

bool CUnloadThread::HasThreadWork() const
{
    return !m_threadObjects.empty() || !m_threadActorManagers.empty() || !m_threadModels.empty();
}

void CUnloadThread::EnsureThreadForWork()
{
    if (!HasThreadWork())
        return;
    // A wait of 0 only asks. Any answer but WAIT_TIMEOUT is taken as a finished pass, whose handle
    // must go or StartThread would return it instead of making a thread.
    if (m_hThread && WaitForSingleObject(m_hThread, 0) != WAIT_TIMEOUT)
    {
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    StartThread();
}

void CUnloadThread::ProcessRequestQueue()
{
    CTimeChecker timeChecker("CUnloadThread::ProcessRequestQueue()", 0, false);
    // The frame does not wait for a running pass; the requests stay where they are until a later
    // call.
    if (WaitForSingleObject(m_hSemaphore, 0) != WAIT_OBJECT_0)
        return;
    if (m_bNewRequests)
        Apply();
    else
        EnsureThreadForWork();
    ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}

void CUnloadThread::ReserveObjectRoom(size_t objects)
{
    m_requestObjects.reserve(objects);
    // The room only grows: asking for 300 and then for 100 leaves 300.
    m_objectRoom = std::max(m_objectRoom, objects);
    // The thread's list too while no pass holds it, and the thread's first start (its record is
    // kept for every later start), made now rather than in the frame of the first object retired.
    if (WaitForSingleObject(m_hSemaphore, 0) == WAIT_OBJECT_0)
    {
        m_threadObjects.reserve(m_objectRoom);
        ReleaseSemaphore(m_hSemaphore, 1, nullptr);
    }
    StartThread();
}

void CUnloadThread::Apply()
{
    CTimeChecker timeChecker("CUnloadThread::Apply()", 0, false);
    // With a room of 500, 20 items waiting and 30 new ones reserve 500; 490 waiting and 30 new
    // ones reserve 520.
    m_threadObjects.reserve(std::max(m_objectRoom, m_threadObjects.size() + m_requestObjects.size()));
    m_threadObjects.insert(m_threadObjects.end(), m_requestObjects.begin(), m_requestObjects.end());
    m_requestObjects.clear();
    // The copies take references of their own before the request list drops its share, so the
    // clear below frees no engine object on the main thread.
    m_threadActorManagers.insert(m_threadActorManagers.end(), m_requestActorManagers.begin(),
                                 m_requestActorManagers.end());
    m_requestActorManagers.clear();
    m_threadModels.insert(m_threadModels.end(), m_requestModels.begin(), m_requestModels.end());
    m_requestModels.clear();
    m_bNewRequests = false;
}

void CUnloadThread::Main()
{
    CSemaphoreProxy proxy(m_hSemaphore, "CUnloadThread::Main()", false);
    for (CGameBaseObject* object : m_threadObjects)
        delete object;
    m_threadObjects.clear();
    // Dropping the last reference frees the engine object on this thread.
    while (!m_threadActorManagers.empty())
        m_threadActorManagers.erase(m_threadActorManagers.begin());
    while (!m_threadModels.empty())
        m_threadModels.erase(m_threadModels.begin());
}

void CUnloadThread::WaitingForThreadExit()
{
    DebugTrace("%s", "CUnloadThread::WaitingForThreadExit() - begin");
    if (m_hThread)
    {
        while (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT)
            Sleep(1);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    DebugTrace("%s", "CUnloadThread::WaitingForThreadExit() - end");
}

void CUnloadThread::Quit()
{
    for (CGameBaseObject* object : m_requestObjects)
        delete object;
    m_requestObjects.clear();
    m_requestActorManagers.clear();
    m_requestModels.clear();
    {
        CSemaphoreProxy proxy(m_hSemaphore, "CUnloadThread::Quit()", false);
        // A thread started here blocks until this scope gives the semaphore back, which is why the
        // wait for its exit stands outside the scope.
        EnsureThreadForWork();
    }
    WaitingForThreadExit();
    {
        CSemaphoreProxy proxy(m_hSemaphore, "CUnloadThread Confirm", false);
        const bool notEmpty = HasThreadWork();
        KASSERT(!notEmpty);
    }
    // Main takes the semaphore itself, so the scope above has to be closed first.
    Main();
    m_bNewRequests = false;
}

size_t CUnloadThread::GetRequestCount() const
{
    return m_requestObjects.size() + m_requestActorManagers.size() + m_requestModels.size();
}

size_t CUnloadThread::GetThreadWorkCount()
{
    CSemaphoreProxy proxy(m_hSemaphore, "CUnloadThread::GetThreadWorkCount()", false);
    return m_threadObjects.size() + m_threadActorManagers.size() + m_threadModels.size();
}
