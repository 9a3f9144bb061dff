#include "client/streaming/SectionMapDivisionThreadLoader.h"

#include "client/util/Assert.h"
#include "platform/os/Time.h"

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

void CSectionMapDivisionThreadLoader::WaitingForThreadExit()
{
    for (HANDLE thread : ms_threadList)
    {
        while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT)
            Sleep(1);
        CloseHandle(thread);
    }
    ms_threadList.clear();
    DebugTrace("%s", "CSectionMapDivisionThreadLoader::WaitingForThreadExit() Finished !!");
}
