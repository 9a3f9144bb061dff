/*
 * Serves blocks from malloc with a header in front that names the owning heap, the size and a live
 * mark. Allocate fills the header and adds to the byte count; Free checks the header through
 * Validate before it releases the block and subtracts the same size. The lock guards only the
 * count, as malloc and free do their own locking.
 */
#include "framework/base/Heap.h"

#include "framework/base/BaseRoutines.h"
#include "platform/os/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// Its address is the heap's identity in each block header; the number only serves the log.
struct CHeap::Record
{
    int number;
};

namespace
{
std::atomic<int> g_heapCount{0};

constexpr uint64_t kLive = 0x4B48454150A11CEDull;
constexpr uint64_t kDead = 0x4B484541500FF1CEull;

// Header in front of every block (32 bytes keeps the block 16-byte aligned).
struct BlockHeader
{
    const void* owner;
    size_t size;
    uint64_t magic;
    uint64_t reserved;
};
// Allocate returns the address just past the header, so another size would shift blocks off
// malloc's 16-byte alignment.
static_assert(sizeof(BlockHeader) % 16 == 0);

BlockHeader* HeaderOf(const void* ptr)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - sizeof(BlockHeader));
}

// The default heap exists before any static object of the framework is made.
[[maybe_unused]] CHeap* const g_defaultHeapAtStart = CHeap::GetDefault();
} // namespace

CHeap::CHeap() : m_handle(nullptr), m_allocatedSize(0)
{
    InitializeCriticalSection(&m_lock);
    m_handle = new (std::nothrow) Record{g_heapCount.fetch_add(1) + 1};
    OsLog(OsLogLevel::Debug, "힙 생성 %d", m_handle ? m_handle->number : 0);
    VERIFY(NULL != m_handle);
}

CHeap::~CHeap()
{
    delete m_handle;
    m_handle = nullptr;
    m_allocatedSize = 0;
    DeleteCriticalSection(&m_lock);
}

CHeap* CHeap::GetDefault()
{
    static CHeap* heap = new CHeap;
    return heap;
}

void* CHeap::Allocate(size_t bytes)
{
    // Without this check the sum below could wrap to a small number and yield a block shorter than
    // asked.
    if (bytes > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
    if (!header)
        return nullptr;
    header->owner = m_handle;
    header->size = bytes;
    header->magic = kLive;
    header->reserved = 0;
    EnterCriticalSection(&m_lock);
    // Counts the bytes asked for, not the header: a request for 100 adds 100, though malloc is
    // asked for 132.
    m_allocatedSize += static_cast<int64_t>(bytes);
    LeaveCriticalSection(&m_lock);
    return header + 1;
}

bool CHeap::Validate(const void* ptr) const
{
    if (!ptr)
        return false;
    const BlockHeader* header = HeaderOf(ptr);
    return header->magic == kLive && header->owner == m_handle;
}

void CHeap::Free(void* ptr)
{
    // Null fails here too, so callers test their pointer first.
    VERIFY(TRUE == Validate(ptr));
    BlockHeader* header = HeaderOf(ptr);
    // Read before the free, because the header goes away together with the block.
    int64_t size = static_cast<int64_t>(header->size);
    header->magic = kDead;
    std::free(header);
    EnterCriticalSection(&m_lock);
    m_allocatedSize -= size;
    int64_t left = m_allocatedSize;
    LeaveCriticalSection(&m_lock);
    VERIFY(0 <= left);
}

void CHeap::Compact()
{
    // Blocks go straight back to the system allocator; nothing to compact.
}

int64_t CHeap::GetAllocatedSize()
{
    EnterCriticalSection(&m_lock);
    int64_t size = m_allocatedSize;
    LeaveCriticalSection(&m_lock);
    return size;
}
