#pragma once
// Base of every engine class: its objects come from the engine allocator. Also the raw
// memory calls of the engine (NiMemAlloc family).
#include "engine/system/NiAllocator.h"

#include <cstddef>
#include <new>

class NiMemObject
{
public:
    static void* operator new(size_t stSize);
    static void* operator new[](size_t stSize);
    static void operator delete(void* pvMem, size_t stElementSize);
    static void operator delete[](void* pvMem);
    // Placement forms, hidden otherwise by the ones above.
    static void* operator new(size_t, void* pvWhere) noexcept { return pvWhere; }
    static void operator delete(void*, void*) noexcept {}
};

void* NiMemAlloc(size_t stSize);
void* NiMemAlignedAlloc(size_t stSize, size_t stAlignment);
void* NiMemRealloc(void* pvMem, size_t stSize);
void NiMemFree(void* pvMem);
void NiMemAlignedFree(void* pvMem);

// Holds the allocator the engine runs with; the engine creates a default one around a
// NiStandardAllocator when the application supplies none.
class NiAllocatorHolder
{
public:
    // With bOwnsAllocator the allocator is deleted with the holder.
    NiAllocatorHolder(NiAllocator* pkAllocator, bool bOwnsAllocator);
    ~NiAllocatorHolder();
    NiAllocatorHolder(const NiAllocatorHolder&) = delete;
    NiAllocatorHolder& operator=(const NiAllocatorHolder&) = delete;

    NiAllocator* GetAllocator() const { return m_pkAllocator; }

    // A holder around a new NiStandardAllocator that it owns.
    static NiAllocatorHolder* CreateDefault();

private:
    NiAllocator* m_pkAllocator;
    bool m_bOwnsAllocator;
};

// Start and stop of engine memory (called by the engine start-up).
class NiMemManager
{
public:
    // Once per process until the matching ShutDown.
    static void StartUp(NiAllocatorHolder* pkHolder);
    static void ShutDown();
    static bool IsInitialized();
    static NiAllocator* GetAllocator();
};
