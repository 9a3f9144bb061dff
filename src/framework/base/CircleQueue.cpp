/*
 * Keeps a byte ring in one block taken from a CHeap. Push writes at m_tail and Take reads at
 * m_head; both split a run that crosses the block's end into two copies. m_current tells empty
 * from full, since head and tail can be equal in either state. Init must come before Push.
 */
#include "framework/base/CircleQueue.h"

#include "framework/base/BaseRoutines.h"

#include <cstring>

// Frees nothing, because the constructor calls it on members that hold no value yet; Term frees
// the block first.
void CCircleQueue::Reset()
{
    m_size = 0;
    m_buf = nullptr;
    m_current = 0;
    m_head = 0;
    m_tail = 0;
    m_heap = nullptr;
}

void CCircleQueue::Init(CHeap* heap, uint32_t size)
{
    VERIFY(NULL != heap);
    VERIFY(0 < size);
    m_heap = heap;
    m_size = size;
    m_current = m_head = m_tail = 0;
    m_buf = static_cast<uint8_t*>(heap->Allocate(size));
    VERIFY(NULL != m_buf);
}

void CCircleQueue::Term()
{
    if (m_buf && m_heap)
        m_heap->Free(m_buf);
    Reset();
}

bool CCircleQueue::Push(const uint8_t* data, uint32_t len)
{
    VERIFY(NULL != m_buf);
    if (m_size - m_current < len)
        return false;
    // With size 8, m_tail 6 and len 5, room is 2: two bytes go to 6 and 7, three to 0..2, and
    // m_tail becomes 3.
    uint32_t room = m_size - m_tail;
    if (room < len)
    {
        uint32_t len2 = len - room;
        VERIFY(m_size >= len2);
        std::memcpy(m_buf + m_tail, data, room);
        std::memcpy(m_buf, data + room, len2);
        m_tail = len2;
    }
    else
    {
        std::memcpy(m_buf + m_tail, data, len);
        m_tail += len;
        VERIFY(m_size >= m_tail);
    }
    m_current += len;
    VERIFY(m_current <= m_size);
    return true;
}

uint32_t CCircleQueue::Take(uint8_t* out, uint32_t len, bool move)
{
    if (m_current == 0)
        return 0;
    if (len > m_current)
        len = m_current;
    // m_head can stand at m_size after a run that ended exactly there; first is then 0 and the
    // copy starts at the front.
    uint32_t first = m_size - m_head;
    uint32_t head;
    if (first < len)
    {
        if (out)
        {
            std::memcpy(out, m_buf + m_head, first);
            std::memcpy(out + first, m_buf, len - first);
        }
        head = len - first;
    }
    else
    {
        if (out)
            std::memcpy(out, m_buf + m_head, len);
        head = m_head + len;
    }
    if (move)
    {
        m_head = head;
        m_current -= len;
        if (m_head == m_tail)
            m_head = m_tail = 0;
    }
    return len;
}

uint32_t CCircleQueue::Pop(uint8_t* out, uint32_t len)
{
    return out ? Take(out, len, true) : 0;
}

uint32_t CCircleQueue::Read(uint8_t* out, uint32_t len) const
{
    // The cast is sound because move is false, so Take changes no member.
    return out ? const_cast<CCircleQueue*>(this)->Take(out, len, false) : 0;
}

uint32_t CCircleQueue::Remove(uint32_t len)
{
    return Take(nullptr, len, true);
}
