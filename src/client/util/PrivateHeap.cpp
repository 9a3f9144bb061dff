/*
 * Keeps one heap instance behind a static pointer, and separately a flag and thread id that mark
 * the memory manager as started. The bookkeeping map is static too, so releasing any instance
 * empties it for all.
 */
#include "client/util/PrivateHeap.h"

#include "client/util/Assert.h"

#include <memory_resource>

CPrivateHeap* CPrivateHeap::ms_heap = nullptr;
std::map<uint32_t, uint32_t> CPrivateHeap::ms_bookkeeping;
bool CMemMgr::ms_initialized = false;
DWORD CMemMgr::ms_threadId = 0;

namespace
{
// The heap itself: a growable pool with no upper limit.
typedef std::pmr::unsynchronized_pool_resource HeapArena;
} // namespace

void CPrivateHeap::Create()
{
    KASSERT(0 == ms_heap);
    CPrivateHeap* older = ms_heap;
    // The pointer moves to the new instance before the older one is released, so Get does not
    // return the older one during its release.
    ms_heap = new CPrivateHeap();
    if (older)
    {
        older->Release();
        delete older;
    }
}

void CPrivateHeap::Destroy()
{
    KASSERT(ms_heap);
    if (!ms_heap)
        return;
    ms_heap->Release();
    delete ms_heap;
    ms_heap = nullptr;
}

CPrivateHeap::CPrivateHeap() : m_handle(new HeapArena()), m_lockInitialized(true)
{
    InitializeCriticalSection(&m_lock);
    KASSERT(m_handle);
}

CPrivateHeap::~CPrivateHeap()
{
    Release();
}

// The flag and the null handle make this repeatable, which Destroy relies on: it calls Release and
// the destructor calls it again.
void CPrivateHeap::Release()
{
    ms_bookkeeping.clear();
    if (m_lockInitialized)
    {
        DeleteCriticalSection(&m_lock);
        m_lockInitialized = false;
    }
    if (m_handle)
    {
        delete static_cast<HeapArena*>(m_handle);
        m_handle = nullptr;
    }
}

void CMemMgr::Initialize()
{
    ms_threadId = GetCurrentThreadId();
    KASSERT(false == ms_initialized);
    ms_initialized = true;
}

void CMemMgr::Finalize()
{
    ms_initialized = false;
}
