#pragma once
// An allocator for the nodes of a map, set or list whose entries come and go every frame: a node
// given back waits in a list kept per thread and per node type (at most KEPT_NODE_LIMIT of them)
// and the next node of that type made on the thread takes it, so that a container in a steady
// state allocates nothing. Arrays, and nodes beyond the limit, go to the heap as usual. Nodes given
// back on another thread wait there; what waits goes back to the heap when its thread ends.
#include <cstddef>
#include <cstdint>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// A crowd of 500 walkers has about 10,000 marks and effects in the world's object list at once.
constexpr size_t KEPT_NODE_LIMIT = 16384;

template <class T>
class KeptNodeAllocator
{
public:
    using value_type = T;

    KeptNodeAllocator() noexcept = default;
    template <class U>
    KeptNodeAllocator(const KeptNodeAllocator<U>&) noexcept
    {}

    T* allocate(size_t count)
    {
        if (count == 1 && !Gone())
        {
            std::vector<void*>& free = Free().nodes;
            if (!free.empty())
            {
                void* node = free.back();
                free.pop_back();
                return static_cast<T*>(node);
            }
        }
        return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
    }

    void deallocate(T* pointer, size_t count) noexcept
    {
        if (count == 1 && !Gone())
        {
            std::vector<void*>& free = Free().nodes;
            if (free.size() < KEPT_NODE_LIMIT)
            {
                // The list's room is made once, so that keeping a node never allocates.
                if (free.capacity() < KEPT_NODE_LIMIT)
                {
                    try
                    {
                        free.reserve(KEPT_NODE_LIMIT);
                    }
                    catch (const std::bad_alloc&)
                    {
                        ::operator delete(pointer, std::align_val_t(alignof(T)));
                        return;
                    }
                }
                free.push_back(pointer);
                return;
            }
        }
        ::operator delete(pointer, std::align_val_t(alignof(T)));
    }

    // The nodes waiting on this thread (for tests).
    static size_t WaitingCount() { return Gone() ? 0 : Free().nodes.size(); }

    template <class U>
    bool operator==(const KeptNodeAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const KeptNodeAllocator<U>&) const noexcept
    {
        return false;
    }

private:
    struct SFreeList
    {
        std::vector<void*> nodes;
        ~SFreeList()
        {
            for (void* node : nodes)
                ::operator delete(node, std::align_val_t(alignof(T)));
            nodes.clear();
            Gone() = true;
        }
    };
    // Set once the thread's list is gone (containers that outlive it use the heap alone).
    static bool& Gone()
    {
        static thread_local bool gone = false;
        return gone;
    }
    static SFreeList& Free()
    {
        static thread_local SFreeList list;
        return list;
    }
};

// At least count nodes of the container's kind (a list, or a set or map keyed by pointers, whose
// allocator is a KeptNodeAllocator) wait on this thread, within KEPT_NODE_LIMIT: nodes made ahead
// for the entries a crowd will add. The nodes of a container filled and emptied here take the
// waiting ones first and wait again when it goes.
template <class Container>
void ReserveKeptNodes(size_t count)
{
    Container nodes;
    for (size_t i = 0; i < count && i < KEPT_NODE_LIMIT; ++i)
    {
        if constexpr (requires { nodes.emplace_back(); })
            nodes.emplace_back();
        else
        {
            // Keys in order, never looked at: the entries go with the container.
            using Key = typename Container::key_type;
            static_assert(std::is_pointer_v<Key>, "keys made up from a count");
            const Key key = reinterpret_cast<Key>(static_cast<std::uintptr_t>(i + 1));
            if constexpr (requires { typename Container::mapped_type; })
                nodes.emplace_hint(nodes.end(), std::piecewise_construct, std::forward_as_tuple(key),
                                   std::forward_as_tuple());
            else
                nodes.emplace_hint(nodes.end(), key);
        }
    }
}
