#include "engine/system/NiStaticDataManager.h"

// Constant-initialised, so that registrations from other files' static initialisers find
// the registry ready whatever the order of initialisation.
NiStaticDataManager::InitFunction NiStaticDataManager::ms_apfnInitFunctions[MAX_NUM_LIBRARIES] = {};
NiStaticDataManager::ShutdownFunction NiStaticDataManager::ms_apfnShutdownFunctions[MAX_NUM_LIBRARIES] = {};
unsigned int NiStaticDataManager::ms_uiNumLibraries = 0;
unsigned int NiStaticDataManager::ms_uiNumInitializedLibraries = 0;
bool NiStaticDataManager::ms_bStarted = false;
bool NiStaticDataManager::ms_bAutoCreatedHolder = false;
NiAllocatorHolder* NiStaticDataManager::ms_pkHolder = nullptr;
NiStaticDataManager::Callback NiStaticDataManager::ms_pfnAfterStart = nullptr;
NiStaticDataManager::Callback NiStaticDataManager::ms_pfnAfterStop = nullptr;

bool NiStaticDataManager::AddLibrary(InitFunction pfnInit, ShutdownFunction pfnShutdown)
{
    if (ms_uiNumLibraries >= MAX_NUM_LIBRARIES)
        return false;
    ms_apfnInitFunctions[ms_uiNumLibraries] = pfnInit;
    ms_apfnShutdownFunctions[ms_uiNumLibraries] = pfnShutdown;
    ms_uiNumLibraries++;
    return true;
}

void NiStaticDataManager::SetCallbacks(Callback pfnAfterStart, Callback pfnAfterStop)
{
    ms_pfnAfterStart = pfnAfterStart;
    ms_pfnAfterStop = pfnAfterStop;
}

void NiStaticDataManager::RunPendingInits()
{
    if (!ms_bStarted)
        return;
    // The count is read again each turn: a library may register another while starting.
    while (ms_uiNumInitializedLibraries < ms_uiNumLibraries)
    {
        InitFunction pfnInit = ms_apfnInitFunctions[ms_uiNumInitializedLibraries];
        ms_uiNumInitializedLibraries++;
        if (pfnInit)
            pfnInit();
    }
}

void NiStaticDataManager::Init(NiAllocatorHolder* pkHolder)
{
    if (pkHolder)
    {
        ms_pkHolder = pkHolder;
        ms_bAutoCreatedHolder = false;
    }
    else
    {
        ms_pkHolder = NiAllocatorHolder::CreateDefault();
        ms_bAutoCreatedHolder = true;
    }
    NiMemManager::StartUp(ms_pkHolder);
    if (ms_pfnAfterStart)
        ms_pfnAfterStart();
    ms_bStarted = true;
    RunPendingInits();
}

void NiStaticDataManager::Shutdown()
{
    for (unsigned int i = ms_uiNumLibraries; i-- > 0;)
    {
        if (ms_apfnShutdownFunctions[i])
            ms_apfnShutdownFunctions[i]();
    }
    ms_uiNumInitializedLibraries = 0;
    if (ms_pfnAfterStop)
        ms_pfnAfterStop();
    NiMemManager::ShutDown();
    if (ms_bAutoCreatedHolder)
        delete ms_pkHolder;
    ms_pkHolder = nullptr;
    ms_bAutoCreatedHolder = false;
    ms_bStarted = false;
}

void NiStartUpEngine(NiAllocatorHolder* pkHolder)
{
    NiStaticDataManager::Init(pkHolder);
}

void NiShutDownEngine()
{
    NiStaticDataManager::Shutdown();
}
