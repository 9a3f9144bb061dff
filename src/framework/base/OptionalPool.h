/*
 * Hands out objects from a linked free list that grows by a fixed count when its last entry is
 * taken. Init fills the list, Allocate takes its head, and Free puts the object back at the head,
 * so the latest one freed is reused first. The lock covers the list and the count, while
 * constructors, destructors and handler calls in Allocate, Free and Release run outside it.
 * Without a handler, each Allocate constructs and each Free destroys.
 */
#pragma once
// A pool of objects of one class, constructed once and reused. Each pooled object is
// followed by a trailer (free-list link, handed-out byte, the pool's tag, constructed
// flag). With an event handler an object is constructed and given OnAllocate on its first
// allocation only, and stays constructed while it is free.
#include "framework/base/BaseRoutines.h"
#include "framework/base/CriticalSectionProxy.h"
#include "framework/base/HeapPool.h"

#include <cstdint>
#include <new>

// The next pool number (1, 2, ... in construction order, one process-wide byte).
uint8_t NextOptionalPoolTag();

template <class T>
class TOptionalPool
{
public:
    // The pool keeps only a pointer and never deletes the handler. It must live until Term has
    // returned, because Term calls OnFree.
    class TEventHandler
    {
    public:
        virtual void OnAllocate(T* object) = 0;
        virtual void OnFree(T* object) = 0;

    protected:
        ~TEventHandler() = default;
    };

    TOptionalPool() : m_tag(NextOptionalPoolTag()) { InitializeCriticalSection(&m_lock); }
    ~TOptionalPool()
    {
        // Must precede the deletion of the lock, which Release still enters.
        Term();
        DeleteCriticalSection(&m_lock);
    }
    TOptionalPool(const TOptionalPool&) = delete;
    TOptionalPool& operator=(const TOptionalPool&) = delete;

    void Init(CHeap* heap, uint32_t initCount, uint32_t growCount, TEventHandler* handler)
    {
        // A second Init without Term between fails here. The counts must be above 0, or Grow would
        // leave the list empty and the next Allocate would fail its check.
        VERIFY(NULL == m_free);
        VERIFY(0 < initCount);
        VERIFY(0 < growCount);
        m_heap = heap ? heap : HeapPool::GetSequential();
        VERIFY(NULL != m_heap);
        m_initCount = initCount;
        m_growCount = growCount;
        m_handler = handler;
        CCriticalSectionProxy lock(&m_lock, "TOptionalPool::Init");
        Grow(nullptr, initCount);
    }

    T* Allocate()
    {
        Pooled* pooled;
        {
            CCriticalSectionProxy lock(&m_lock, "TOptionalPool::Allocate");
            pooled = m_free;
            VERIFY(NULL != m_free);
            VERIFY(false == pooled->allocated);
            VERIFY(m_tag == pooled->tag);
            pooled->allocated = 1;
            // The list is refilled as its last object leaves, not on the next call. With initCount
            // 2 and growCount 3, the second Allocate takes the last object and at once adds three.
            if (pooled->next)
                m_free = pooled->next;
            else
                Grow(pooled, m_growCount);
            pooled->next = nullptr;
            ++m_count;
        }
        T* object = pooled->Object();
        if (m_handler)
        {
            // The object is off the list by now, so this needs no lock. A reused object keeps the
            // state its last holder left, since neither the constructor nor OnAllocate runs again.
            if (!pooled->constructed)
            {
                new (pooled->storage) T();
                m_handler->OnAllocate(object);
                pooled->constructed = 1;
            }
        }
        else
            new (pooled->storage) T();
        return object;
    }

    void Free(T* object)
    {
        VERIFY(NULL != object);
        Pooled* pooled = Pooled::Of(object);
        VERIFY(true == pooled->allocated);
        VERIFY(m_tag == pooled->tag);
        // Destroyed before it joins the list, because another thread may take it as soon as it is
        // there. With a handler it stays constructed until Release.
        if (!m_handler)
            object->~T();
        CCriticalSectionProxy lock(&m_lock, "TOptionalPool::Free");
        pooled->allocated = 0;
        pooled->next = m_free;
        m_free = pooled;
        --m_count;
    }

    // Releases every free object but the last one of the list.
    void Compact() { Release(true); }

    // Releases the free objects and forgets the bookkeeping; objects still handed out stay
    // with their holders.
    void Term()
    {
        if (m_heap)
            Release(false);
        m_heap = nullptr;
        m_free = nullptr;
        m_handler = nullptr;
        m_count = 0;
        m_initCount = m_growCount = 0;
    }

    uint32_t GetAllocatedCount()
    {
        CCriticalSectionProxy lock(&m_lock, "TOptionalPool::GetAllocatedCount");
        return m_count;
    }
    uint8_t GetTag() const { return m_tag; }

private:
    // The storage comes first, so the object and its Pooled share one address; Of relies on that.
    struct Pooled
    {
        alignas(T) unsigned char storage[sizeof(T)];
        Pooled* next;
        uint8_t allocated;
        uint8_t tag;
        uint8_t constructed;

        T* Object() { return std::launder(reinterpret_cast<T*>(storage)); }
        static Pooled* Of(T* object) { return reinterpret_cast<Pooled*>(object); }
    };

    // Pool lock held.
    void Grow(Pooled* last, uint32_t n)
    {
        Pooled* first = nullptr;
        Pooled* previous = nullptr;
        for (uint32_t i = 0; i < n; ++i)
        {
            auto* obj = static_cast<Pooled*>(m_heap->Allocate(sizeof(Pooled)));
            VERIFY(NULL != obj);
            obj->next = nullptr;
            obj->tag = m_tag;
            obj->allocated = 0;
            obj->constructed = 0;
            if (previous)
                previous->next = obj;
            else
                first = obj;
            previous = obj;
        }
        // Replaces the list head, so call this only when the list is empty or its last object is
        // being taken.
        m_free = first;
        if (last)
            last->next = first;
    }

    void Release(bool keepLast)
    {
        // Objects are unhooked under the lock and destroyed after it, so slow destructors or
        // handlers don't hold up other threads. With A, B, C free and keepLast true, A and B move
        // and C stays, which keeps Allocate's non-null check true.
        Pooled* moved = nullptr;
        {
            CCriticalSectionProxy lock(&m_lock, "TOptionalPool::Compact");
            while (m_free && (!keepLast || m_free->next))
            {
                VERIFY(false == m_free->allocated);
                VERIFY(m_tag == m_free->tag);
                Pooled* next = m_free->next;
                m_free->next = moved;
                moved = m_free;
                m_free = next;
            }
        }
        while (moved)
        {
            Pooled* next = moved->next;
            // Set only in pools with a handler; without one, Free has already run the destructor.
            if (moved->constructed)
            {
                // OnFree while the object still exists, then its destructor.
                T* object = moved->Object();
                if (m_handler)
                    m_handler->OnFree(object);
                object->~T();
            }
            m_heap->Free(moved);
            moved = next;
        }
        m_heap->Compact();
    }

    uint32_t m_initCount = 0;
    uint32_t m_growCount = 0;
    CHeap* m_heap = nullptr;
    // Objects handed out now, not the number the pool owns.
    uint32_t m_count = 0;
    Pooled* m_free = nullptr;
    uint8_t m_tag;
    TEventHandler* m_handler = nullptr;
    CRITICAL_SECTION m_lock;
};
