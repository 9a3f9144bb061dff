#pragma once
// Start and stop of the engine: memory first, then every registered engine library in the
// order of registration; shut-down in the reverse order.
#include "engine/system/NiMemObject.h"

class NiStaticDataManager
{
public:
    typedef void (*InitFunction)();
    typedef void (*ShutdownFunction)();
    typedef void (*Callback)();

    enum
    {
        MAX_NUM_LIBRARIES = 16
    };

    // Called by each library's static registration when the program loads; false when the
    // registry is full.
    static bool AddLibrary(InitFunction pfnInit, ShutdownFunction pfnShutdown);
    // Run after memory start-up and after the libraries' shut-down.
    static void SetCallbacks(Callback pfnAfterStart, Callback pfnAfterStop);
    // When started: initialises the libraries not yet initialised, in registration order.
    static void RunPendingInits();

    static void Init(NiAllocatorHolder* pkHolder);
    static void Shutdown();

    static bool IsStarted() { return ms_bStarted; }
    static unsigned int GetNumLibraries() { return ms_uiNumLibraries; }
    static unsigned int GetNumInitializedLibraries() { return ms_uiNumInitializedLibraries; }

protected:
    static InitFunction ms_apfnInitFunctions[MAX_NUM_LIBRARIES];
    static ShutdownFunction ms_apfnShutdownFunctions[MAX_NUM_LIBRARIES];
    static unsigned int ms_uiNumLibraries;
    static unsigned int ms_uiNumInitializedLibraries;
    static bool ms_bStarted;
    static bool ms_bAutoCreatedHolder;
    static NiAllocatorHolder* ms_pkHolder;
    static Callback ms_pfnAfterStart;
    static Callback ms_pfnAfterStop;
};

// What every engine library's static data shares: the started flag its Init sets and its
// Shutdown clears, and the start-up function's body, which adds Library::Init and
// Library::Shutdown to the manager the first time and starts what is pending.
template <class Library>
class NiLibraryStartState
{
public:
    static bool IsStarted() { return ms_bInitialized; }
    static void AddOnce()
    {
        static const bool s_bAdded = NiStaticDataManager::AddLibrary(&Library::Init, &Library::Shutdown);
        (void)s_bAdded;
        NiStaticDataManager::RunPendingInits();
    }

protected:
    static inline bool ms_bInitialized = false;
};

// The engine's start-up: with a null holder the engine makes and owns a standard allocator.
void NiStartUpEngine(NiAllocatorHolder* pkHolder = nullptr);
void NiShutDownEngine();
