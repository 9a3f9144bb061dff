/*
 * Loads a division on one thread and deletes it on another, with both threads made by the same
 * retrying helper. The creating methods pass this record as the thread parameter, and the entry
 * points reach the division through its owner pointer. The quit entry polls until the division
 * reports its load finished, and only then deletes it. Every handle joins one static list that has
 * no lock of its own, so the methods that touch the list must stay on one thread.
 */
#include "client/streaming/SectionMapDivisionThreadLoader.h"

#include "client/streaming/SectionMapDivision.h"
#include "client/util/Assert.h"
#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/Time.h"

#include <algorithm>

std::atomic<bool> g_serializeMapLoad{true};
CRITICAL_SECTION CSectionMapDivisionThreadLoader::ms_mapLoadCriticalSection;
std::vector<HANDLE> CSectionMapDivisionThreadLoader::ms_threadList;

void CSectionMapDivisionThreadLoader::InitMapLoadLock()
{
    InitializeCriticalSection(&ms_mapLoadCriticalSection);
}

void CSectionMapDivisionThreadLoader::DeleteMapLoadLock()
{
    DeleteCriticalSection(&ms_mapLoadCriticalSection);
}

void CSectionMapDivisionThreadLoader::AddThreadHandle(HANDLE thread)
{
    if (thread)
        ms_threadList.push_back(thread);
}

void CSectionMapDivisionThreadLoader::CloseEndedThreads()
{
    // The predicate closes handles as it goes. This works because remove_if calls it exactly once
    // for each element, so no handle is closed twice. The zero timeout only asks for the state, so
    // a running thread never holds up the caller.
    ms_threadList.erase(std::remove_if(ms_threadList.begin(), ms_threadList.end(),
                                       [](HANDLE thread) {
                                           if (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0)
                                               return false;
                                           CloseHandle(thread);
                                           return true;
                                       }),
                        ms_threadList.end());
}

void CSectionMapDivisionThreadLoader::WaitingForThreadExit()
{
    for (HANDLE thread : ms_threadList)
    {
        // Only a timeout keeps the loop going; a failed wait ends it too, so a bad handle cannot
        // hang the shutdown.
        while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT)
            Sleep(1);
        CloseHandle(thread);
    }
    ms_threadList.clear();
    DebugTrace("%s", "CSectionMapDivisionThreadLoader::WaitingForThreadExit() Finished !!");
}

namespace
{
// Reports under the loader's own texts; each text has its own silence flag.
void ThreadLoaderReport(const char* text, int32_t line, std::atomic<bool>& ignore)
{
    if (!ignore.load(std::memory_order_relaxed) && ReportAssertion(text, line, __FILE__, &ignore))
        AssertionBreak();
}
} // namespace

HANDLE CSectionMapDivisionThreadLoader::CreateLoaderThread(LPTHREAD_START_ROUTINE entry, HANDLE& slot, bool quit)
{
    for (int32_t attempt = 0; attempt < CREATE_ATTEMPTS; ++attempt)
    {
        // The thread starts only once its handle is stored: a quit thread deletes the division,
        // and this record with it, as soon as it runs.
        HANDLE thread = CreateThread(nullptr, 0, entry, this, CREATE_SUSPENDED, nullptr);
        if (thread)
        {
            slot = thread;
            SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
            ms_threadList.push_back(thread);
            ResumeThread(thread);
            Sleep(1);
            // The local handle is returned rather than the slot: after ResumeThread a quit thread
            // may already have deleted this record, and the slot with it.
            return thread;
        }
        // Two flags, so silencing the report of refused load threads leaves that of refused quit
        // threads active.
        static std::atomic<bool> s_ignoreRefusedLoad{false};
        static std::atomic<bool> s_ignoreRefusedQuit{false};
        ThreadLoaderReport(quit ? "m_hQuitThread" : "m_hLoadThread", __LINE__,
                           quit ? s_ignoreRefusedQuit : s_ignoreRefusedLoad);
        Sleep(1);
    }
    return nullptr;
}

void CSectionMapDivisionThreadLoader::CreateLoadThread()
{
    static std::atomic<bool> s_ignoreSecondLoad{false};
    if (m_hLoadThread)
        ThreadLoaderReport("0==m_hLoadThread", __LINE__, s_ignoreSecondLoad);
    if (m_hLoadThread || !m_pOwner)
        return;
    if (!CreateLoaderThread(&CSectionMapDivisionThreadLoader::LoadMap, m_hLoadThread, false))
    {
        DebugTrace("Section map \"%s\": no load thread, the division stays empty", m_pOwner->GetMapName().c_str());
        // Load never runs on this path, so the scene steps are called directly. FinishLoad stays
        // last, as in LoadMap, because QuitMap waits for the load to be finished before it deletes
        // the division. The handle stays null.
        m_pOwner->BuildScene();
        m_pOwner->FinalUpdateScene();
        m_pOwner->FinishLoad();
    }
}

// With an owner set and no earlier quit, the division may be gone when this returns, whether a
// thread or the fallback deleted it, so the caller must not use it afterwards.
void CSectionMapDivisionThreadLoader::CreateQuitThread()
{
    static std::atomic<bool> s_ignoreSecondQuit{false};
    if (m_hQuitThread)
        ThreadLoaderReport("0==m_hQuitThread", __LINE__, s_ignoreSecondQuit);
    if (m_hQuitThread || !m_pOwner)
        return;
    // Nothing of this record is touched once the thread runs.
    if (!CreateLoaderThread(&CSectionMapDivisionThreadLoader::QuitMap, m_hQuitThread, true))
        QuitMap(this);
}

DWORD CSectionMapDivisionThreadLoader::LoadMap(void* parameter)
{
    CSectionMapDivision* division = static_cast<CSectionMapDivisionThreadLoader*>(parameter)->m_pOwner;
    if (g_serializeMapLoad.load(std::memory_order_relaxed))
    {
        // The proxy's scope takes in FinishLoad as well as Load, so the division is finished
        // before the next serialized read begins.
        CCriticalSectionProxy proxy(&ms_mapLoadCriticalSection, "CSectionMapDivisionThreadLoader::LoadMap()");
        division->Load();
        division->FinishLoad();
    }
    else
    {
        division->Load();
        division->FinishLoad();
    }
    return 0;
}

DWORD CSectionMapDivisionThreadLoader::QuitMap(void* parameter)
{
    // The record goes with the division: nothing of it is touched after the delete.
    CSectionMapDivision* division = static_cast<CSectionMapDivisionThreadLoader*>(parameter)->m_pOwner;
    while (!division->IsLoadFinished())
        Sleep(10);
    delete division;
    return 0;
}
