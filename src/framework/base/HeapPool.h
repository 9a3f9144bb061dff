#pragma once
// Four private heaps handed out in turn.
#include "framework/base/Heap.h"

class HeapPool
{
public:
    static constexpr int HEAP_COUNT = 4;
    static void Ensure();
    // Heaps 1, 2, 3, 0, 1, ... in call order.
    static CHeap* GetSequential();
};
