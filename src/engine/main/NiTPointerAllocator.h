#pragma once
// The node pool shared by every list and map of the engine: nodes of three words taken from
// blocks of 2048, given back to one free list and never returned before FreePool.
#include <cstddef>

class NiTPointerAllocator
{
public:
    static constexpr unsigned int BLOCK_NODES = 2048;
    static constexpr size_t NODE_SIZE = 3 * sizeof(void*);

    // A zeroed node, or null when no block can be allocated.
    static void* Allocate();
    static void Deallocate(void* pvNode);
    // Makes blocks until at least 1/uiShare of the nodes out are free (nodes are never given back
    // to the heap): a count of lists swinging above the count of this call finds its nodes.
    static void KeepFreeShare(unsigned int uiShare);
    // Frees every block; only when no list or map holds nodes any more.
    static void FreePool();

    // Diagnostics.
    static unsigned int GetNumBlocks();
    static unsigned int GetNumFreeNodes();
};

// The allocator policy of the engine's lists and maps.
template <class T>
class NiTDefaultAllocator
{
public:
    static void* Allocate() { return NiTPointerAllocator::Allocate(); }
    static void Deallocate(void* p) { NiTPointerAllocator::Deallocate(p); }
};
