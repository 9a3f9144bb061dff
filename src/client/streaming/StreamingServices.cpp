#include "client/streaming/StreamingServices.h"

SWorldPassDistances g_worldPassDistances;
SSectionMapSwitches g_sectionMapSwitches;

namespace
{
CRITICAL_SECTION g_mapLoadLock;
bool g_mapLoadLockInitialized = false;
} // namespace

void InitializeMapLoadLock()
{
    InitializeCriticalSection(&g_mapLoadLock);
    g_mapLoadLockInitialized = true;
}

void DeleteMapLoadLock()
{
    if (g_mapLoadLockInitialized)
        DeleteCriticalSection(&g_mapLoadLock);
    g_mapLoadLockInitialized = false;
}

CRITICAL_SECTION* GetMapLoadLock()
{
    return g_mapLoadLockInitialized ? &g_mapLoadLock : nullptr;
}

// No loader threads are started before the world streaming is built.
void CThreadLoader::WaitingForThreadExit()
{}
void CSectionMapDivisionThreadLoader::WaitingForThreadExit()
{}
