#pragma once
// A fixed-size ring of bytes. Not thread-safe: its owner locks around every call.
#include "framework/base/Heap.h"

#include <cstdint>

class CCircleQueue
{
public:
    CCircleQueue() { Reset(); }
    ~CCircleQueue() { Term(); }
    CCircleQueue(const CCircleQueue&) = delete;
    CCircleQueue& operator=(const CCircleQueue&) = delete;

    void Init(CHeap* heap, uint32_t size);
    void Term();
    // false (nothing changed) when len bytes do not fit.
    bool Push(const uint8_t* data, uint32_t len);
    // Removes up to len bytes into out; returns how many.
    uint32_t Pop(uint8_t* out, uint32_t len);
    // Copies up to len bytes without removing them.
    uint32_t Read(uint8_t* out, uint32_t len) const;
    // Drops up to len bytes.
    uint32_t Remove(uint32_t len);
    void Clear() { m_current = m_head = m_tail = 0; }
    void Reset();

    uint32_t GetSize() const { return m_size; }
    uint32_t GetFreeSize() const { return m_size - m_current; }

    uint32_t m_size;
    uint8_t* m_buf;
    uint32_t m_current;
    uint32_t m_head;
    uint32_t m_tail;
    CHeap* m_heap;

private:
    uint32_t Take(uint8_t* out, uint32_t len, bool move);
};
