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

class CSectionMapDivisionThreadLoader
{
public:
    // The map-load lock, taken only by load threads, never by the main thread.
    static CRITICAL_SECTION ms_mapLoadCriticalSection;

    // Main thread, from start-up before any map loads and from shutdown after the last
    // WaitingForThreadExit.
    static void InitMapLoadLock();
    static void DeleteMapLoadLock();
    // Main thread: waits for every listed thread to end (polling every millisecond), closes
    // the handles in creation order and empties the list.
    static void WaitingForThreadExit();

    // Main thread only: a created thread's handle joins the list.
    static void AddThreadHandle(HANDLE thread);
    static size_t GetThreadHandleCount() { return ms_threadList.size(); }

private:
    static std::vector<HANDLE> ms_threadList;
};
