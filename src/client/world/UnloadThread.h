#pragma once
// Deletes what leaves the game world during play on a thread of its own, at the lowest priority:
// game objects, and the last references to actor managers and models the caches released. The
// main thread hands items in (request lists, main thread only); a frame that gets the semaphore
// moves them to the thread lists, and a thread runs one pass over those and ends.
#include "engine/animation/NiActorManager.h"
#include "engine/main/NiObject.h"
#include "platform/os/Sync.h"

#include <vector>

class CGameBaseObject;

class CUnloadThread
{
public:
    CUnloadThread();
    ~CUnloadThread();
    CUnloadThread(const CUnloadThread&) = delete;
    CUnloadThread& operator=(const CUnloadThread&) = delete;

    // Main thread: the item waits in its request list; each returns true.
    bool AddObject(CGameBaseObject* object);
    bool AddActorManager(const NiActorManagerPtr& actorManager);
    bool AddModel(const NiObjectPtr& model);
    // Main thread, once a frame: new requests move to the thread lists when the semaphore is
    // free, else a thread is started for the thread lists' work (the last pass has ended).
    void ProcessRequestQueue();
    // Main thread, at a map change: the requests are finished on the calling thread, the thread
    // lists by the thread, and whatever is left once more here. Nothing waits afterwards.
    void Quit();
    // Main thread: room for that many objects in the request list now, and in the thread list at
    // its next hand-over (a crowd's foot marks and effects retire by the hundred).
    void ReserveObjectRoom(size_t objects);

    // Counts for tests and tools: the request lists and (under the semaphore) the thread lists.
    size_t GetRequestCount() const;
    size_t GetThreadWorkCount();
    bool HasThread() const { return m_hThread != nullptr; }

private:
    void Apply();
    // One pass over the thread lists, under the semaphore.
    void Main();
    static DWORD ThreadMain(void* parameter);
    HANDLE StartThread();
    // With the semaphore held: a thread runs for the thread lists' work.
    void EnsureThreadForWork();
    bool HasThreadWork() const;
    void WaitingForThreadExit();

    bool m_bNewRequests = false;
    std::vector<CGameBaseObject*> m_requestObjects;
    std::vector<NiActorManagerPtr> m_requestActorManagers;
    std::vector<NiObjectPtr> m_requestModels;
    // The room the thread list takes at the next hand-over (main thread).
    size_t m_objectRoom = 0;
    HANDLE m_hSemaphore;
    HANDLE m_hThread = nullptr;
    // Guarded by the semaphore.
    std::vector<CGameBaseObject*> m_threadObjects;
    std::vector<NiActorManagerPtr> m_threadActorManagers;
    std::vector<NiObjectPtr> m_threadModels;
};
