/*
 * Checks the byte accounting of heaps, alone and under four threads, the refusal of a block that
 * belongs to another heap, the rotation of the shared heap pool and the growth steps of the array.
 * The accounting tests end at zero, so a block lost or counted twice shows up as a difference.
 */
#include "framework/base/Array.h"
#include "framework/base/Heap.h"
#include "framework/base/HeapPool.h"
#include "framework/VerifyTrap.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

// The count holds the requested sizes only, 100 + 28 = 128, without anything the heap adds for
// alignment or its own use.
TEST(Heap, CountsBytesAndGivesThemBack)
{
    CHeap heap;
    EXPECT_EQ(heap.GetAllocatedSize(), 0);
    void* a = heap.Allocate(100);
    void* b = heap.Allocate(28);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(heap.GetAllocatedSize(), 128);
    heap.Free(a);
    EXPECT_EQ(heap.GetAllocatedSize(), 28);
    heap.Free(b);
    EXPECT_EQ(heap.GetAllocatedSize(), 0);
}

TEST(Heap, BlockOfAnotherHeapFailsTheVerification)
{
    VerifyTrap trap;
    CHeap one, two;
    void* block = one.Allocate(8);
    // The refusal must come before anything changes: the first heap still counts 8 bytes and can
    // free the block itself.
    EXPECT_THROW(two.Free(block), VerifyExit);
    EXPECT_EQ(one.GetAllocatedSize(), 8);
    one.Free(block);
}

TEST(Heap, ThreadsAllocatingAndFreingKeepTheCount)
{
    CHeap heap;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&heap, t] {
            std::vector<void*> blocks;
            for (int i = 0; i < 2000; ++i)
            {
                // Sizes run from 1 to 300, shifted by the thread's number. Every third block is
                // freed at once, the others only at the end, so frees and allocations overlap
                // between threads.
                blocks.push_back(heap.Allocate(static_cast<size_t>(1 + (i * 7 + t) % 300)));
                if (i % 3 == 0)
                {
                    heap.Free(blocks.back());
                    blocks.pop_back();
                }
            }
            for (void* b : blocks)
                heap.Free(b);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(heap.GetAllocatedSize(), 0);
}

TEST(HeapPool, HandsOutTheFourHeapsInTurn)
{
    std::vector<CHeap*> heaps;
    for (int i = 0; i < 9; ++i)
        heaps.push_back(HeapPool::GetSequential());
    // Only the rotation is checked, not which heap comes first, since the pool's position outlives
    // a single test.
    EXPECT_EQ(std::set<CHeap*>(heaps.begin(), heaps.begin() + 4).size(), 4u);
    for (int i = 4; i < 9; ++i)
        EXPECT_EQ(heaps[i], heaps[i - 4]);
}

TEST(Array, GrowsByHalfItsCapacity)
{
    TArray<int*> array;
    std::vector<size_t> capacities;
    for (int i = 0; i < 10; ++i)
    {
        array.push_back(nullptr);
        if (capacities.empty() || capacities.back() != array.capacity())
            capacities.push_back(array.capacity());
    }
    // Each step adds half the capacity, rounded down, but at least one: 1 becomes 2, 4 becomes 6
    // and 9 becomes 13.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 3, 4, 6, 9, 13}));
    EXPECT_EQ(array.size(), 10u);
    array.clear();
    EXPECT_TRUE(array.empty());
}
