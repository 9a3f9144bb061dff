#pragma once
// The loader threads of the section-map divisions and what they share: the list of every
// thread handle created and not yet drained, the map-load lock, and the switch that makes
// background map reads take it. During the loading screen all reads run at once; afterwards
// each read holds the lock, so at most one background map read runs at a time.
#include "platform/os/Sync.h"

#include <atomic>
#include <vector>

// While true, each section-map and far-terrain load thread holds the map-load lock for its
// whole read. True at start; CGameApp::SetLoading sets it to the negation of loading. Each
// load thread reads it once, when its read begins.
extern std::atomic<bool> g_serializeMapLoad;

class CSectionMapDivision;

// A member of each division: runs its one-shot load thread and its one-shot quit thread. The
// handles belong to the thread list; the destructor neither waits for nor closes them.
class CSectionMapDivisionThreadLoader
{
public:
    // Attempts at creating a thread the system refuses before the division gives up on it.
    static constexpr int32_t CREATE_ATTEMPTS = 10;

    void SetOwner(CSectionMapDivision* owner) { m_pOwner = owner; }
    // Main thread. A second call is reported and refused. When the system keeps refusing the
    // thread, the division finishes empty on the calling thread (so the loading ends).
    void CreateLoadThread();
    // Main thread. When the system keeps refusing the thread, the calling thread waits for the
    // read's end and deletes the division itself.
    void CreateQuitThread();
    HANDLE GetLoadThread() const { return m_hLoadThread; }
    HANDLE GetQuitThread() const { return m_hQuitThread; }

    // The map-load lock, taken only by load threads, never by the main thread.
    static CRITICAL_SECTION ms_mapLoadCriticalSection;

    // Main thread, from start-up before any map loads and from shutdown after the last
    // WaitingForThreadExit.
    static void InitMapLoadLock();
    static void DeleteMapLoadLock();
    // Main thread: waits for every listed thread to end (polling every millisecond), closes
    // the handles in creation order and empties the list.
    static void WaitingForThreadExit();

    // Main thread, every frame of the world: closes the handles of the threads that have ended
    // and takes them from the list (a division keeps its handle values only as "made" marks).
    static void CloseEndedThreads();
    // Main thread only: a created thread's handle joins the list.
    static void AddThreadHandle(HANDLE thread);
    static size_t GetThreadHandleCount() { return ms_threadList.size(); }

private:
    static DWORD LoadMap(void* parameter);
    static DWORD QuitMap(void* parameter);
    // Creates the thread with bounded retries and stores its handle in the slot before it runs;
    // null when the system refused every attempt.
    HANDLE CreateLoaderThread(LPTHREAD_START_ROUTINE entry, HANDLE& slot, bool quit);

    CSectionMapDivision* m_pOwner = nullptr;
    HANDLE m_hLoadThread = nullptr;
    HANDLE m_hQuitThread = nullptr;

    static std::vector<HANDLE> ms_threadList;
};
