// The queue of held-back messages: first in, first out through every reuse of its room, and a
// steady stream of entries keeps to the room of the most entries held at once.
#include "client/util/KeptQueue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <vector>

namespace
{
// Pushes and pops in the pattern given (a push count, then a pop count, repeated), checking the
// queue against a standard deque at every step.
void RunQueuePattern(KeptQueue<int>& queue, std::deque<int>& expected, int& next,
                     const std::vector<std::pair<int, int>>& pattern)
{
    for (const auto& [pushes, pops] : pattern)
    {
        for (int i = 0; i < pushes; ++i)
        {
            queue.push_back(next);
            expected.push_back(next++);
        }
        for (int i = 0; i < pops && !expected.empty(); ++i)
        {
            ASSERT_FALSE(queue.empty());
            ASSERT_EQ(queue.front(), expected.front());
            queue.pop_front();
            expected.pop_front();
        }
        ASSERT_EQ(queue.size(), expected.size());
        ASSERT_EQ(queue.empty(), expected.empty());
        if (!expected.empty())
        {
            ASSERT_EQ(queue.back(), expected.back());
        }
        ASSERT_EQ(std::vector<int>(queue.begin(), queue.end()), std::vector<int>(expected.begin(), expected.end()));
    }
}

TEST(KeptQueue, EntriesLeaveInTheOrderTheyCameThroughEveryReuseOfTheRoom)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> pattern;
    };
    const Case cases[] = {
        {"one in, one out", {{1, 1}, {1, 1}, {1, 1}}},
        {"a backlog that never empties", {{20, 3}, {2, 3}, {5, 4}, {1, 2}, {3, 1}, {40, 30}, {0, 100}}},
        {"bursts drained whole", {{9, 9}, {17, 17}, {3, 3}}},
        {"more pops than entries", {{2, 5}, {0, 1}, {4, 0}, {0, 4}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        KeptQueue<int> queue;
        std::deque<int> expected;
        int next = 0;
        RunQueuePattern(queue, expected, next, c.pattern);
        // A handler that queues while an entry is delivered: the copy taken before the pop stays.
        queue.push_back(-1);
        expected.push_back(-1);
        while (!queue.empty())
        {
            const int entry = queue.front();
            queue.pop_front();
            ASSERT_EQ(entry, expected.front());
            expected.pop_front();
            if (entry == -1)
            {
                queue.push_back(-2);
                expected.push_back(-2);
            }
        }
        EXPECT_TRUE(expected.empty());
    }
}

TEST(KeptQueue, AStreamThroughABacklogKeepsToItsRoom)
{
    KeptQueue<int> queue;
    for (int i = 0; i < 10; ++i)
        queue.push_back(i);
    // Always ten waiting, one in and one out: the taken slots are used again, the room stays.
    const size_t room = queue.capacity();
    int next = 10;
    for (int step = 0; step < 10000; ++step)
    {
        ASSERT_EQ(queue.front(), next - 10);
        queue.pop_front();
        queue.push_back(next++);
    }
    EXPECT_EQ(queue.size(), 10u);
    EXPECT_EQ(queue.capacity(), room) << "no growth for a queue that never holds more";
    queue.clear();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(queue.capacity(), room) << "clearing keeps the room";
}
} // namespace

// Room made ahead holds that many waiting at once, whatever the slots taken at the front.
TEST(KeptQueue, RoomMadeAheadHoldsThatManyWaitingWithoutGrowing)
{
    KeptQueue<int> queue;
    queue.push_back(0);
    queue.push_back(1);
    queue.pop_front();
    queue.reserve(8);
    const size_t room = queue.capacity();
    EXPECT_GE(room, 9u) << "the taken slot and eight more";
    for (int i = 2; i < 9; ++i)
        queue.push_back(i);
    EXPECT_EQ(queue.size(), 8u);
    EXPECT_EQ(queue.capacity(), room);
    for (int expected = 1; expected < 9; ++expected)
    {
        ASSERT_EQ(queue.front(), expected);
        queue.pop_front();
    }
}
