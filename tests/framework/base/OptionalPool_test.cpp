/*
 * Exercises an object pool in its two modes. With an event handler, freed objects stay constructed
 * and keep their resources until the pool ends; with none, their lifetime follows each allocation
 * and free. Construction counters, handler counters and the size of the fixture's heap together
 * show which mode ran and when memory was taken or returned. The last two tests cover wrong frees
 * and four threads sharing one pool.
 */
#include "framework/base/OptionalPool.h"
#include "framework/VerifyTrap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace
{
// Atomic because objects are constructed from several threads in the last test.
std::atomic<int> g_constructed{0};
std::atomic<int> g_destroyed{0};

struct Item
{
    Item() { ++g_constructed; }
    ~Item() { ++g_destroyed; }
    int value = 0;
    std::vector<int>* resource = nullptr;
};

// Gives each object a resource that must survive a free and a new allocation, so the pointer's
// value tells whether the object was kept or rebuilt.
struct Handler : TOptionalPool<Item>::TEventHandler
{
    void OnAllocate(Item* item) override
    {
        ++allocated;
        item->resource = new std::vector<int>(16);
    }
    void OnFree(Item* item) override
    {
        ++freed;
        delete item->resource;
        item->resource = nullptr;
    }
    int allocated = 0;
    int freed = 0;
};

class OptionalPoolTest : public testing::Test
{
protected:
    // The counters are shared by the whole file, so each test starts them again at zero.
    void SetUp() override { g_constructed = g_destroyed = 0; }
    // As a fixture member it outlives the pools that the tests create as locals.
    CHeap m_heap;
};
} // namespace

TEST_F(OptionalPoolTest, FreedObjectComesBackFirstStillConstructed)
{
    Handler handler;
    {
        // The inner scope ends the pool while the handler is still alive, because the pool calls
        // OnFree as it goes, and lets the checks below see the result.
        TOptionalPool<Item> pool;
        pool.Init(&m_heap, 2, 3, &handler);
        Item* a = pool.Allocate();
        a->value = 42;
        std::vector<int>* resource = a->resource;
        pool.Free(a);
        Item* b = pool.Allocate();
        // The object freed last is handed out first. The value 42 and the same resource pointer
        // show that neither the constructor nor OnAllocate ran again.
        EXPECT_EQ(b, a);
        EXPECT_EQ(b->value, 42);
        EXPECT_EQ(b->resource, resource);
        EXPECT_EQ(g_constructed, 1);
        EXPECT_EQ(handler.allocated, 1);
        EXPECT_EQ(pool.GetAllocatedCount(), 1u);
        pool.Free(b);
    }
    // The pool's end releases its objects, each with OnFree before its destructor.
    EXPECT_EQ(handler.freed, 1);
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_EQ(m_heap.GetAllocatedSize(), 0);
}

TEST_F(OptionalPoolTest, GrowsByItsGrowCountWhenTheLastFreeObjectIsTaken)
{
    TOptionalPool<Item> pool;
    pool.Init(&m_heap, 2, 3, nullptr);
    // Init takes room for two objects at once, so half of it is the cost of one. The later sizes
    // are multiples of this: 2, then 5 after the second allocation, then 8 after the fifth.
    int64_t one = m_heap.GetAllocatedSize() / 2;
    Item* a = pool.Allocate();
    EXPECT_EQ(m_heap.GetAllocatedSize(), 2 * one);
    Item* b = pool.Allocate(); // the last free one: the pool grows now, not on the next call
    EXPECT_EQ(m_heap.GetAllocatedSize(), 5 * one);
    std::set<Item*> items{a, b};
    for (int i = 0; i < 3; ++i)
        items.insert(pool.Allocate());
    // A set drops duplicates, so five entries mean five different objects.
    EXPECT_EQ(items.size(), 5u);
    EXPECT_EQ(m_heap.GetAllocatedSize(), 8 * one);
    // Without a handler every allocation constructs and every free destroys.
    EXPECT_EQ(g_constructed, 5);
    for (Item* item : items)
        pool.Free(item);
    EXPECT_EQ(g_destroyed, 5);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
    pool.Compact();
    // Compacting an entirely free pool still leaves room for one object.
    EXPECT_EQ(m_heap.GetAllocatedSize(), one);
}

TEST_F(OptionalPoolTest, DoubleFreeAndForeignObjectFailTheVerification)
{
    VerifyTrap trap;
    Handler handler;
    TOptionalPool<Item> mine, other;
    mine.Init(&m_heap, 2, 2, &handler);
    // Both pools share the heap and the handler, so the refusal below can rest only on which pool
    // the object came from.
    other.Init(&m_heap, 2, 2, &handler);
    EXPECT_NE(mine.GetTag(), other.GetTag());
    Item* item = mine.Allocate();
    EXPECT_THROW(other.Free(item), VerifyExit);
    // The refused free left the object allocated, so its own pool still accepts it. The second
    // free must fail without taking the count below zero.
    mine.Free(item);
    EXPECT_THROW(mine.Free(item), VerifyExit);
    EXPECT_EQ(mine.GetAllocatedCount(), 0u);
}

TEST_F(OptionalPoolTest, ThreadsNeverShareAnObject)
{
    Handler handler;
    TOptionalPool<Item> pool;
    pool.Init(&m_heap, 4, 4, &handler);
    std::atomic<bool> clash{false};
    std::vector<std::thread> threads;
    for (int t = 1; t <= 4; ++t)
        threads.emplace_back([&, t] {
            std::vector<Item*> held;
            for (int i = 0; i < 3000; ++i)
            {
                Item* item = pool.Allocate();
                // A free object has value 0, from its first construction and from the reset before
                // each free. Anything else means that another thread still holds it.
                if (item->value != 0)
                    clash = true;
                item->value = t;
                held.push_back(item);
                // Each thread keeps up to five objects between turns and returns the oldest first.
                // That is more than the four the pool starts with, so it has to grow while threads
                // compete.
                if (held.size() > 5 || i % 2)
                {
                    Item* back = held.front();
                    held.erase(held.begin());
                    if (back->value != t)
                        clash = true;
                    back->value = 0;
                    pool.Free(back);
                }
            }
            for (Item* item : held)
            {
                item->value = 0;
                pool.Free(item);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(clash);
    EXPECT_EQ(pool.GetAllocatedCount(), 0u);
}
