// The node allocator of the world's object list and the characters' related sets: nodes given back
// wait per thread and are taken again, never beyond the limit, and containers behave as with the
// standard allocator.
#include "client/util/KeptNodeAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <thread>
#include <vector>

namespace
{
// A node type of this test alone, so that no other container's nodes are counted.
struct STestValue
{
    int64_t a = 0;
    int64_t b = 0;
};
using TestMap = std::map<int, STestValue, std::less<int>, KeptNodeAllocator<std::pair<const int, STestValue>>>;
using TestAllocator = KeptNodeAllocator<std::pair<const int, STestValue>>;

using ValueAllocator = KeptNodeAllocator<STestValue>;

TEST(KeptNodeAllocator, NodesGivenBackAreTakenAgainUpToTheLimit)
{
    ValueAllocator allocator;
    const size_t before = ValueAllocator::WaitingCount();
    std::vector<STestValue*> nodes;
    for (int i = 0; i < 100; i++)
        nodes.push_back(allocator.allocate(1));
    for (int i = 0; i < 40; i++)
        allocator.deallocate(nodes[i], 1);
    EXPECT_EQ(ValueAllocator::WaitingCount(), before + 40);
    // The latest given back is taken first.
    STestValue* again = allocator.allocate(1);
    EXPECT_EQ(again, nodes[39]);
    EXPECT_EQ(ValueAllocator::WaitingCount(), before + 39);
    allocator.deallocate(again, 1);
    for (int i = 40; i < 100; i++)
        allocator.deallocate(nodes[i], 1);
    EXPECT_EQ(ValueAllocator::WaitingCount(), before + 100);

    nodes.clear();
    for (size_t i = 0; i < KEPT_NODE_LIMIT + 50; i++)
        nodes.push_back(allocator.allocate(1));
    EXPECT_EQ(ValueAllocator::WaitingCount(), 0u);
    for (STestValue* node : nodes)
        allocator.deallocate(node, 1);
    EXPECT_EQ(ValueAllocator::WaitingCount(), KEPT_NODE_LIMIT) << "beyond the limit nodes go to the heap";

    // Another thread keeps its own list: nodes it gives back do not join this thread's.
    const size_t here = ValueAllocator::WaitingCount();
    size_t there = 0;
    std::thread other([&]() {
        ValueAllocator local;
        STestValue* node = local.allocate(1);
        local.deallocate(node, 1);
        there = ValueAllocator::WaitingCount();
    });
    other.join();
    EXPECT_EQ(there, 1u);
    EXPECT_EQ(ValueAllocator::WaitingCount(), here);
}

TEST(KeptNodeAllocator, AMapReusesTheNodesOfErasedEntries)
{
    TestMap map;
    for (int i = 0; i < 100; i++)
        map[i].a = i;
    const STestValue* erased = &map[42];
    map.erase(42);
    STestValue& added = map[1000];
    EXPECT_EQ(&added, erased) << "the new entry lives in the erased entry's node";
    added.b = 1000;
    int64_t sum = 0;
    for (const auto& [key, value] : map)
        sum += value.a + value.b;
    EXPECT_EQ(sum, 99 * 100 / 2 - 42 + 1000);
    EXPECT_EQ(map.size(), 100u);
}

// Nodes made ahead for a crowd's entries: at least as many wait as asked for (those waiting already
// count), within the limit, for lists and for sets and maps keyed by pointers. The node types are
// the standard library's own (libstdc++).
TEST(KeptNodeAllocator, ReservedNodesWaitForTheEntriesOfEachKindOfContainer)
{
    using TestList = std::list<STestValue, KeptNodeAllocator<STestValue>>;
    using PointerMap =
        std::map<STestValue*, int, std::less<STestValue*>, KeptNodeAllocator<std::pair<STestValue* const, int>>>;
    using PointerSet = std::set<STestValue*, std::less<STestValue*>, KeptNodeAllocator<STestValue*>>;
    const auto listWaiting = [] { return KeptNodeAllocator<std::_List_node<STestValue>>::WaitingCount(); };
    const auto mapWaiting = [] {
        return KeptNodeAllocator<std::_Rb_tree_node<std::pair<STestValue* const, int>>>::WaitingCount();
    };
    const auto setWaiting = [] { return KeptNodeAllocator<std::_Rb_tree_node<STestValue*>>::WaitingCount(); };
    const struct
    {
        const char* kind;
        void (*reserve)(size_t);
        size_t (*waiting)();
    } cases[] = {
        {"list", &ReserveKeptNodes<TestList>, +listWaiting},
        {"map", &ReserveKeptNodes<PointerMap>, +mapWaiting},
        {"set", &ReserveKeptNodes<PointerSet>, +setWaiting},
    };
    for (const auto& c : cases)
    {
        const size_t before = c.waiting();
        c.reserve(before + 50);
        EXPECT_EQ(c.waiting(), before + 50) << c.kind;
        c.reserve(10);
        EXPECT_EQ(c.waiting(), before + 50) << c.kind << ": fewer than wait make none";
        c.reserve(KEPT_NODE_LIMIT + 100);
        EXPECT_EQ(c.waiting(), KEPT_NODE_LIMIT) << c.kind;
    }
    // The entries of a map take the reserved nodes: none is made, none given back beyond them.
    PointerMap map;
    std::vector<STestValue> values(40);
    for (STestValue& value : values)
        map[&value] = 1;
    EXPECT_EQ(mapWaiting(), KEPT_NODE_LIMIT - 40);
    map.clear();
    EXPECT_EQ(mapWaiting(), KEPT_NODE_LIMIT);
}

TEST(KeptNodeAllocator, ArraysAndCopiesUseTheHeapAndCompareEqual)
{
    TestAllocator a;
    KeptNodeAllocator<int> b(a);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    const size_t before = KeptNodeAllocator<STestValue>::WaitingCount();
    KeptNodeAllocator<STestValue> values;
    STestValue* array = values.allocate(8);
    ASSERT_NE(array, nullptr);
    values.deallocate(array, 8);
    EXPECT_EQ(KeptNodeAllocator<STestValue>::WaitingCount(), before) << "an array is no node";
    std::set<int, std::less<int>, KeptNodeAllocator<int>> set{3, 1, 2};
    std::set<int, std::less<int>, KeptNodeAllocator<int>> copy = set;
    copy.insert(4);
    EXPECT_EQ(set.size(), 3u);
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_EQ(*copy.rbegin(), 4);
}
} // namespace
