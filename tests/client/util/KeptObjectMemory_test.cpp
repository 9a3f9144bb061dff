// The kept memory of a class whose objects come and go: an object is made in the memory of one
// deleted before, also when the deleting thread is another, and is a freshly constructed object;
// blocks of another size and beyond the limit go to the heap.
#include "client/util/KeptObjectMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A class of this test alone, with state a reused block must not carry over.
class CKeptThing
{
public:
    CKeptThing() = default;
    explicit CKeptThing(int32_t value) : m_value(value) {}
    virtual ~CKeptThing() = default;
    static void* operator new(size_t size) { return KeptObjectMemory<CKeptThing>::Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept
    {
        KeptObjectMemory<CKeptThing>::Deallocate(block, size);
    }

    int32_t m_value = 7;
    std::string m_text;
    int64_t m_counts[4] = {};
};

// Larger than its base: its objects take memory of their own size from the heap.
class CLargerThing : public CKeptThing
{
public:
    int64_t m_more[16] = {};
};

using Memory = KeptObjectMemory<CKeptThing>;

TEST(KeptObjectMemory, AnObjectIsMadeFreshInTheMemoryOfOneDeletedBefore)
{
    Memory::ReleaseWaiting();
    auto* first = new CKeptThing(3);
    first->m_text = "a text longer than the string keeps in itself";
    first->m_counts[2] = 99;
    void* const block = first;
    delete first;
    EXPECT_EQ(Memory::WaitingCount(), 1u);

    auto* second = new CKeptThing;
    EXPECT_EQ(static_cast<void*>(second), block) << "the block was taken again";
    EXPECT_EQ(Memory::WaitingCount(), 0u);
    // Constructed as ever: nothing of the object before it is left.
    EXPECT_EQ(second->m_value, 7);
    EXPECT_TRUE(second->m_text.empty());
    EXPECT_EQ(second->m_counts[2], 0);
    delete second;

    // Deleted through the base: the derived class's size is told, and its block is not kept.
    CKeptThing* larger = new CLargerThing;
    delete larger;
    EXPECT_EQ(Memory::WaitingCount(), 1u) << "only blocks of the class's own size wait";
    Memory::ReleaseWaiting();
    EXPECT_EQ(Memory::WaitingCount(), 0u);
}

TEST(KeptObjectMemory, BlocksDeletedOnAnotherThreadServeThisOneUpToTheLimit)
{
    Memory::ReleaseWaiting();
    std::vector<CKeptThing*> things;
    for (size_t i = 0; i < KEPT_OBJECT_LIMIT + 20; ++i)
        things.push_back(new CKeptThing(static_cast<int32_t>(i)));
    // Blocks the list grew by and no object took yet wait below the ones given back.
    const size_t unused = Memory::WaitingCount();
    // The objects end on another thread, as game objects do on the unload thread.
    std::thread other([&things]() {
        for (CKeptThing* thing : things)
            delete thing;
    });
    other.join();
    EXPECT_EQ(Memory::WaitingCount(), KEPT_OBJECT_LIMIT) << "beyond the limit blocks go to the heap";

    // Every object made here now takes one of the waiting blocks, the last given back first.
    CKeptThing* again = new CKeptThing;
    EXPECT_EQ(again, things[KEPT_OBJECT_LIMIT - 1 - unused]);
    EXPECT_EQ(again->m_value, 7);
    EXPECT_EQ(Memory::WaitingCount(), KEPT_OBJECT_LIMIT - 1);
    delete again;

    // Made and deleted on two threads at once: every block is used by one object at a time.
    std::vector<CKeptThing*> made(2000, nullptr);
    std::thread maker([&made]() {
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = new CKeptThing(static_cast<int32_t>(i));
    });
    std::vector<CKeptThing*> mine;
    for (int i = 0; i < 2000; ++i)
    {
        mine.push_back(new CKeptThing(-i));
        if (mine.size() > 8)
        {
            delete mine.front();
            mine.erase(mine.begin());
        }
    }
    maker.join();
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->m_value, static_cast<int32_t>(i)) << "object " << i << " was overwritten";
    for (size_t i = 0; i < mine.size(); ++i)
        EXPECT_EQ(mine[i]->m_value, -static_cast<int32_t>(2000 - mine.size() + i));
    for (CKeptThing* thing : made)
        delete thing;
    for (CKeptThing* thing : mine)
        delete thing;
    Memory::ReleaseWaiting();
}
// A crowd's objects swing above their last peak: the list grows once by half the objects out,
// not by one heap block for each object beyond the peak, and stays within that.
TEST(KeptObjectMemory, ObjectsBeyondTheLastPeakComeFromOneGrowthOfHalfThoseOut)
{
    Memory::ReleaseWaiting();
    std::vector<CKeptThing*> alive;
    const auto makeUpTo = [&alive](size_t count) {
        size_t growths = 0;
        while (alive.size() < count)
        {
            const size_t before = Memory::WaitingCount();
            alive.push_back(new CKeptThing);
            growths += Memory::WaitingCount() > before ? 1 : 0;
        }
        return growths;
    };
    const auto deleteAll = [&alive]() {
        for (CKeptThing* thing : alive)
            delete thing;
        alive.clear();
    };
    makeUpTo(100);
    EXPECT_EQ(Memory::OutCount(), 100u);
    deleteAll();
    const size_t kept = Memory::WaitingCount();
    EXPECT_GE(kept, 100u) << "every block of the peak waits";
    EXPECT_LE(kept, 150u) << "the room grown stays within half the peak beyond it";

    // A third more than the peak: one growth serves all of them.
    EXPECT_EQ(makeUpTo(kept + kept / 3), 1u);
    deleteAll();
    EXPECT_EQ(Memory::OutCount(), 0u);
    const size_t grown = Memory::WaitingCount();
    EXPECT_EQ(grown, kept + kept / 2);
    // Up to that again: no growth at all.
    EXPECT_EQ(makeUpTo(grown), 0u);
    deleteAll();
    EXPECT_EQ(Memory::WaitingCount(), grown);
    Memory::ReleaseWaiting();
}

// A crowd's share made when it arrives: blocks wait until those out and those waiting come to the
// total asked for, its objects then take them without a growth, and the waiting stay within the
// limit whatever is asked.
TEST(KeptObjectMemory, AReserveMakesBlocksUpToTheTotalWithinTheLimit)
{
    Memory::ReleaseWaiting();
    std::vector<CKeptThing*> alive;
    for (int i = 0; i < 20; ++i)
        alive.push_back(new CKeptThing);
    Memory::Reserve(120);
    EXPECT_EQ(Memory::OutCount() + Memory::WaitingCount(), 120u) << "the objects out count towards the total";
    Memory::Reserve(60);
    EXPECT_EQ(Memory::WaitingCount(), 100u) << "a smaller total makes none";

    size_t growths = 0;
    while (alive.size() < 120)
    {
        const size_t before = Memory::WaitingCount();
        alive.push_back(new CKeptThing);
        growths += Memory::WaitingCount() > before ? 1 : 0;
    }
    EXPECT_EQ(growths, 0u) << "every object of the total found a block made ahead";
    EXPECT_EQ(Memory::WaitingCount(), 0u);
    for (CKeptThing* thing : alive)
        delete thing;
    alive.clear();
    EXPECT_EQ(Memory::WaitingCount(), 120u);

    Memory::Reserve(KEPT_OBJECT_LIMIT + 500);
    EXPECT_EQ(Memory::WaitingCount(), KEPT_OBJECT_LIMIT) << "the limit bounds what is made ahead";
    Memory::ReleaseWaiting();
}
} // namespace
