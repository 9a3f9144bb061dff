#pragma once
// An entity loader: a priority queue of entity load requests and at most one thread of its own,
// started when there is work and ending by itself as soon as the queue is empty. The lower load
// type is served first and, within one type, the lower priority (the request's time); equal keys
// in arrival order. The main thread drives it once a frame and never waits for it there: it only
// tries the loader's semaphore and comes back in the next frame. The loader keeps plain pointers
// and never touches a request after its Load has returned (the world deletes it inside that call).
#include "platform/os/Sync.h"

#include <cstdint>
#include <list>
#include <map>
#include <utility>

class CEntityLoadNotifyTarget;

class CEntityThreadLoader
{
public:
    CEntityThreadLoader();
    // Closes the semaphore; it does not stop a thread, so RequestQuit comes first.
    ~CEntityThreadLoader();
    CEntityThreadLoader(const CEntityThreadLoader&) = delete;
    CEntityThreadLoader& operator=(const CEntityThreadLoader&) = delete;

    // Main thread: starts a thread when none is held and queues the request until the next
    // ProcessRequestQueue applies it; returns true.
    bool RequestLoad(CEntityLoadNotifyTarget* request, uint32_t priority);
    // Main thread, once a frame, never waiting: applies new requests, and restarts an ended
    // thread while the map holds work.
    void ProcessRequestQueue();
    // Main thread: drops every queued request (the world deletes them) and waits until the
    // thread has ended (a Load that runs finishes first).
    void RequestQuit();

    // What tests and the world may look at (main thread).
    size_t GetRequestQueueSize() const { return m_requestQueue.size(); }
    bool HasNewRequest() const { return m_newRequest; }
    HANDLE GetThreadHandle() const { return m_hLastThread; }
    HANDLE GetSemaphore() const { return m_hSemaphore; }
    // Requests applied and not yet taken, under the semaphore.
    size_t GetLoadNotifierCount();

private:
    typedef std::pair<int32_t, float> Key;
    struct SRequest
    {
        float priority;
        CEntityLoadNotifyTarget* request;
    };

    // With the semaphore held.
    void Apply();
    void CheckThread();
    // Loader thread: takes the first request of the map.
    CEntityLoadNotifyTarget* GetNotifier();
    HANDLE StartThread();
    static DWORD ThreadMain(void* parameter);

    // Main thread only.
    std::list<SRequest> m_requestQueue;
    bool m_newRequest = false;
    // Guarded by the semaphore; equal keys keep their insertion order.
    std::multimap<Key, CEntityLoadNotifyTarget*> m_loadNotifierMap;
    CEntityLoadNotifyTarget* m_pNotifyTarget = nullptr;
    // Main thread only: the thread, running or ended; null when none is held.
    HANDLE m_hLastThread = nullptr;
    HANDLE m_hSemaphore = nullptr;
};
