/*
 * Sends object and raw allocations to a single NiAllocator, reached through a cell that
 * NiMemManager fills in StartUp and frees in ShutDown. Outside that span there is no allocator:
 * requests yield null, or std::bad_alloc from operator new, and frees do nothing. Blocks therefore
 * have to be released before ShutDown. The event type passed along tells the allocator which kind
 * of call it serves.
 */
#include "engine/system/NiMemObject.h"

#include "engine/system/NiStandardAllocator.h"
#include "engine/system/NiSystemDesc.h"

#include <cstdlib>

namespace
{
// The cell through which every request is made; allocated from the runtime heap at start.
NiAllocator** g_ppkAllocator = nullptr;

NiAllocator* Allocator()
{
    return g_ppkAllocator ? *g_ppkAllocator : nullptr;
}

void* AllocateWith(size_t stSize, size_t stAlignment, NiMemEventType eEvent, bool bSizeKnown)
{
    NiAllocator* pkAllocator = Allocator();
    if (!pkAllocator)
        return nullptr;
    // An empty request still asks for one byte; operator delete makes the same change to its size,
    // so that the two agree.
    if (stSize == 0)
        stSize = 1;
    return pkAllocator->Allocate(stSize, stAlignment, eEvent, bSizeKnown, nullptr, -1, nullptr);
}

void DeallocateWith(void* pvMem, NiMemEventType eEvent, size_t stSize)
{
    if (!pvMem)
        return;
    if (NiAllocator* pkAllocator = Allocator())
        pkAllocator->Deallocate(pvMem, eEvent, stSize);
}
} // namespace

void* NiMemObject::operator new(size_t stSize)
{
    void* p = AllocateWith(stSize, NI_MEM_DEFAULT_ALIGNMENT, NI_OPER_NEW, true);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* NiMemObject::operator new[](size_t stSize)
{
    // Array deletion receives no size, so the size is not announced as known here either.
    void* p = AllocateWith(stSize, NI_MEM_DEFAULT_ALIGNMENT, NI_OPER_NEW_ARRAY, false);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void NiMemObject::operator delete(void* pvMem, size_t stElementSize)
{
    DeallocateWith(pvMem, NI_OPER_DELETE, stElementSize ? stElementSize : 1);
}

void NiMemObject::operator delete[](void* pvMem)
{
    DeallocateWith(pvMem, NI_OPER_DELETE_ARRAY, NI_MEM_SIZE_UNKNOWN);
}

void* NiMemAlloc(size_t stSize)
{
    return AllocateWith(stSize, NI_MEM_DEFAULT_ALIGNMENT, NI_MALLOC, false);
}

void* NiMemAlignedAlloc(size_t stSize, size_t stAlignment)
{
    return AllocateWith(stSize, stAlignment, NI_ALIGNEDMALLOC, false);
}

void* NiMemRealloc(void* pvMem, size_t stSize)
{
    // A size of 0 acts as a free, and a null block further down as a fresh allocation.
    if (stSize == 0)
    {
        DeallocateWith(pvMem, NI_FREE, NI_MEM_SIZE_UNKNOWN);
        return nullptr;
    }
    if (!pvMem)
        return NiMemAlloc(stSize);
    NiAllocator* pkAllocator = Allocator();
    if (!pkAllocator)
        return nullptr;
    size_t stAlignment = NI_MEM_DEFAULT_ALIGNMENT;
    return pkAllocator->Reallocate(pvMem, stSize, stAlignment, NI_REALLOC, false, NI_MEM_SIZE_UNKNOWN, nullptr, -1,
                                   nullptr);
}

void NiMemFree(void* pvMem)
{
    DeallocateWith(pvMem, NI_FREE, NI_MEM_SIZE_UNKNOWN);
}

void NiMemAlignedFree(void* pvMem)
{
    DeallocateWith(pvMem, NI_ALIGNEDFREE, NI_MEM_SIZE_UNKNOWN);
}

NiAllocatorHolder::NiAllocatorHolder(NiAllocator* pkAllocator, bool bOwnsAllocator)
    : m_pkAllocator(pkAllocator), m_bOwnsAllocator(bOwnsAllocator)
{}

NiAllocatorHolder::~NiAllocatorHolder()
{
    // The manager keeps just the bare allocator pointer, so an owning holder must live until
    // ShutDown is done.
    if (m_bOwnsAllocator)
        delete m_pkAllocator;
}

NiAllocatorHolder* NiAllocatorHolder::CreateDefault()
{
    return new NiAllocatorHolder(new NiStandardAllocator, true);
}

void NiMemManager::StartUp(NiAllocatorHolder* pkHolder)
{
    // A second start is ignored, and the first allocator stays in use.
    if (g_ppkAllocator || !pkHolder || !pkHolder->GetAllocator())
        return;
    g_ppkAllocator = static_cast<NiAllocator**>(std::malloc(sizeof(NiAllocator*)));
    if (!g_ppkAllocator)
        return;
    *g_ppkAllocator = pkHolder->GetAllocator();
    (*g_ppkAllocator)->Initialize();
    // Runs after Initialize so that it finds a working allocator; ShutDown undoes the steps in
    // reverse order.
    NiSystemDesc::InitSystemDesc();
}

void NiMemManager::ShutDown()
{
    if (!g_ppkAllocator)
        return;
    NiSystemDesc::ShutdownSystemDesc();
    (*g_ppkAllocator)->Shutdown();
    std::free(g_ppkAllocator);
    g_ppkAllocator = nullptr;
}

bool NiMemManager::IsInitialized()
{
    return g_ppkAllocator != nullptr;
}

NiAllocator* NiMemManager::GetAllocator()
{
    return Allocator();
}
