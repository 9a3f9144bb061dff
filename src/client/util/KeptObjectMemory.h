#pragma once
// The memory of the objects of one class that come and go all the time (a foot mark every step,
// the step's sound): a block given back waits in a list of that class and the next object of the
// class is made in it, so that the class in a steady state allocates nothing. The list is shared
// by the threads under a lock: game objects are made on the main thread and deleted on the unload
// thread. The object itself is made and destroyed as ever (its constructor and destructor run); only
// its memory is kept. Blocks of the class's own size alone are kept, at most KEPT_OBJECT_LIMIT of
// them (the unload thread may delete a second's foot marks of a crowd at once): a larger derived
// class's objects, and blocks beyond the limit, go to the heap as usual.
//
// When an object finds no block waiting (more of the class are alive or waiting for deletion than
// ever before), the list grows by half as many blocks as are out, so that the next objects of a
// crowd whose count swings a little above its last peak still find room: the kept blocks stay
// within half the most objects of the class alive at once (and the limit).
//
// A crowd's share can be made ahead, when the crowd arrives (Reserve): blocks join the list until
// those out and those waiting come to what the crowd can have out at once.
//
// A class takes it by declaring
//     static void* operator new(size_t size) { return KeptObjectMemory<CClass>::Allocate(size); }
//     static void operator delete(void* block, size_t size) noexcept
//     { KeptObjectMemory<CClass>::Deallocate(block, size); }
#include "framework/base/CriticalSectionProxy.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define KEPT_OBJECT_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEPT_OBJECT_MEMORY_ASAN 1
#endif
#endif
#if defined(KEPT_OBJECT_MEMORY_ASAN)
#include <sanitizer/asan_interface.h>
#endif

// A crowd of 500 walkers has about 8,000 foot marks out at once, and a quarter more waiting for
// the unload thread.
constexpr size_t KEPT_OBJECT_LIMIT = 16384;

template <class T>
class KeptObjectMemory
{
public:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "kept blocks come from the plain heap");

    static void* Allocate(size_t size)
    {
        if (size == sizeof(T) && !Gone())
        {
            SStore& store = Store();
            CCriticalSectionProxy lock(&store.section);
            if (store.blocks.empty())
                store.Grow();
            ++store.out;
            if (!store.blocks.empty())
            {
                void* block = store.blocks.back();
                store.blocks.pop_back();
#if defined(KEPT_OBJECT_MEMORY_ASAN)
                ASAN_UNPOISON_MEMORY_REGION(block, sizeof(T));
#endif
                return block;
            }
        }
        return ::operator new(size);
    }

    static void Deallocate(void* block, size_t size) noexcept
    {
        if (!block)
            return;
        if (size == sizeof(T) && !Gone())
        {
            SStore& store = Store();
            CCriticalSectionProxy lock(&store.section);
            if (store.out > 0)
                --store.out;
            if (store.blocks.size() < KEPT_OBJECT_LIMIT && store.Reserve())
            {
                store.Keep(block);
                return;
            }
        }
        ::operator delete(block);
    }

    // Blocks are made until those out and those waiting come to total (the waiting stay within
    // KEPT_OBJECT_LIMIT; a heap without room makes fewer).
    static void Reserve(size_t total)
    {
        if (Gone())
            return;
        SStore& store = Store();
        CCriticalSectionProxy lock(&store.section);
        if (!store.Reserve())
            return;
        while (store.out + store.blocks.size() < total && store.blocks.size() < KEPT_OBJECT_LIMIT)
        {
            void* block = ::operator new(sizeof(T), std::nothrow);
            if (!block)
                return;
            store.Keep(block);
        }
    }

    // The blocks of objects alive now (made from this list or the heap, not yet deleted).
    static size_t OutCount()
    {
        if (Gone())
            return 0;
        SStore& store = Store();
        CCriticalSectionProxy lock(&store.section);
        return store.out;
    }

    // The blocks waiting for the next object (for tests and tools).
    static size_t WaitingCount()
    {
        if (Gone())
            return 0;
        SStore& store = Store();
        CCriticalSectionProxy lock(&store.section);
        return store.blocks.size();
    }

    // The waiting blocks go back to the heap (the list's room stays).
    static void ReleaseWaiting()
    {
        if (Gone())
            return;
        SStore& store = Store();
        CCriticalSectionProxy lock(&store.section);
        store.FreeAll();
    }

private:
    struct SStore
    {
        SStore() { InitializeCriticalSection(&section); }
        SStore(const SStore&) = delete;
        SStore& operator=(const SStore&) = delete;
        CRITICAL_SECTION section;
        std::vector<void*> blocks;
        size_t out = 0;
        // The list's room is made once, so that keeping a block never allocates.
        bool Reserve()
        {
            if (blocks.capacity() >= KEPT_OBJECT_LIMIT)
                return true;
            try
            {
                blocks.reserve(KEPT_OBJECT_LIMIT);
                return true;
            }
            catch (const std::bad_alloc&)
            {
                return false;
            }
        }
        void Keep(void* block)
        {
#if defined(KEPT_OBJECT_MEMORY_ASAN)
            // A use of the object after its deletion is still reported while the block waits.
            ASAN_POISON_MEMORY_REGION(block, sizeof(T));
#endif
            blocks.push_back(block);
        }
        // Half as many blocks as are out join the empty list (a heap without room adds fewer).
        void Grow()
        {
            const size_t wanted = std::min(out / 2, KEPT_OBJECT_LIMIT);
            if (wanted == 0 || !Reserve())
                return;
            for (size_t i = 0; i < wanted; ++i)
            {
                void* block = ::operator new(sizeof(T), std::nothrow);
                if (!block)
                    return;
                Keep(block);
            }
        }
        void FreeAll()
        {
            for (void* block : blocks)
            {
#if defined(KEPT_OBJECT_MEMORY_ASAN)
                ASAN_UNPOISON_MEMORY_REGION(block, sizeof(T));
#endif
                ::operator delete(block);
            }
            blocks.clear();
        }
        ~SStore()
        {
            FreeAll();
            Gone() = true;
            DeleteCriticalSection(&section);
        }
    };
    // Set once the list is gone at the process's end (objects deleted later use the heap alone).
    static bool& Gone()
    {
        static bool gone = false;
        return gone;
    }
    static SStore& Store()
    {
        static SStore store;
        return store;
    }
};
