#pragma once
// A private heap with byte accounting. Every block carries its owner and size, so a block
// given back to the wrong heap, or a pointer that is no block, fails the verification.
#include "platform/os/Sync.h"

#include <cstddef>
#include <cstdint>

class CHeap
{
public:
    CHeap();
    ~CHeap();
    CHeap(const CHeap&) = delete;
    CHeap& operator=(const CHeap&) = delete;

    // The block, 16-byte aligned, or null when memory is exhausted.
    void* Allocate(size_t bytes);
    void Free(void* ptr);
    void Compact();
    int64_t GetAllocatedSize();

    // The framework's default heap (made before first use, never destroyed).
    static CHeap* GetDefault();

private:
    struct Record;
    bool Validate(const void* ptr) const;

    Record* m_handle;
    CRITICAL_SECTION m_lock;
    int64_t m_allocatedSize;
};
