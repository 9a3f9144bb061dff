#pragma once
// Standard-allocator shape over a CHeap, counting its live allocations.
#include "framework/base/BaseRoutines.h"
#include "framework/base/Heap.h"

#include <cstddef>

template <class T>
class TAllocator
{
public:
    typedef T value_type;

    explicit TAllocator(CHeap* heap) : m_heap(heap), m_allocated(0) { VERIFY(NULL != heap); }
    ~TAllocator() { VERIFY(0 == m_allocated); }
    TAllocator(const TAllocator&) = delete;
    TAllocator& operator=(const TAllocator&) = delete;

    T* allocate(size_t n)
    {
        VERIFY(NULL != m_heap);
        VERIFY(n <= SIZE_MAX / sizeof(T));
        T* ptr = static_cast<T*>(m_heap->Allocate(n * sizeof(T)));
        VERIFY(NULL != ptr);
        ++m_allocated;
        return ptr;
    }
    void deallocate(T* p, size_t = 0)
    {
        VERIFY(NULL != p);
        VERIFY(NULL != m_heap);
        --m_allocated;
        m_heap->Free(p);
    }
    int GetAllocatedCount() const { return m_allocated; }

private:
    CHeap* m_heap;
    int m_allocated;
};
