/*
 * Replays fixed tables of pushes and pops on an 8-byte circular queue and compares the head, tail
 * and byte count after each step. Pushed bytes come from a running counter and popped bytes are
 * compared with a second counter, so a lost, repeated or swapped byte shows up. Two further tests
 * cover copying without removal, and a long seeded run in which a plain vector holds what the
 * queue should contain. Every table case starts with a new queue, because its offsets depend on
 * the steps before it.
 */
#include "framework/base/CircleQueue.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
// One step on a queue of 8 bytes: push n bytes (continuing a running byte counter) or pop n.
struct Step
{
    bool push;
    uint32_t n;
    uint32_t expect; // bytes moved (pop) or 1/0 for the push result
    // State after the step. A tail of 8 means the write offset stands at the end and has not
    // wrapped yet: after a full push of 8 and a pop of 3, a push of 2 lands at offsets 0 and 1 and
    // leaves tail 2.
    uint32_t head, tail, current;
};

struct QueueCase
{
    const char* name;
    std::vector<Step> steps;
};

const QueueCase kCases[] = {
    {"exact fill to the end, next push wraps",
     {{true, 8, 1, 0, 8, 8}, {false, 3, 3, 3, 8, 5}, {true, 2, 1, 3, 2, 7}, {false, 7, 7, 0, 0, 0}}},
    {"push that does not fit changes nothing",
     {{true, 6, 1, 0, 6, 6}, {true, 3, 0, 0, 6, 6}, {false, 1, 1, 1, 6, 5}, {true, 3, 1, 1, 1, 8}}},
    {"pop of more than is queued gives what is queued",
     {{true, 5, 1, 0, 5, 5}, {false, 100, 5, 0, 0, 0}, {false, 1, 0, 0, 0, 0}}},
    {"pop that empties at the write offset resets both",
     {{true, 4, 1, 0, 4, 4}, {false, 2, 2, 2, 4, 2}, {false, 2, 2, 0, 0, 0}}},
    {"wrapped pop across the end",
     {{true, 7, 1, 0, 7, 7}, {false, 5, 5, 5, 7, 2}, {true, 4, 1, 5, 3, 6}, {false, 6, 6, 0, 0, 0}}},
    {"read head exactly at the end",
     {{true, 8, 1, 0, 8, 8},
      {false, 8, 8, 0, 0, 0},
      {true, 8, 1, 0, 8, 8},
      {false, 4, 4, 4, 8, 4},
      {true, 4, 1, 4, 4, 8},
      {false, 4, 4, 8, 4, 4},
      {false, 4, 4, 0, 0, 0}}},
};
} // namespace

TEST(CircleQueue, TableOfPushAndPopKeepsBytesInOrder)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        CCircleQueue q;
        q.Init(CHeap::GetDefault(), 8);
        uint8_t nextIn = 0, nextOut = 0;
        for (const Step& s : c.steps)
        {
            if (s.push)
            {
                std::vector<uint8_t> data(s.n);
                for (auto& b : data)
                    b = nextIn++;
                bool ok = q.Push(data.data(), s.n);
                EXPECT_EQ(ok ? 1u : 0u, s.expect);
                // The refused bytes never entered the queue, so the counter goes back by n and the
                // next push continues the sequence that the pops expect.
                if (!ok)
                    nextIn = static_cast<uint8_t>(nextIn - s.n);
            }
            else
            {
                // The filler differs from the small counter values used here, so a byte that was
                // not written cannot pass for a queued one.
                std::vector<uint8_t> out(s.n + 1, 0xEE);
                // Read has to come first, since Pop takes the bytes away. Both must report the
                // same count.
                uint32_t peeked = q.Read(out.data(), s.n);
                uint32_t got = q.Pop(out.data(), s.n);
                EXPECT_EQ(peeked, got);
                // Stops the test on a wrong count, because the loop below indexes the buffer by
                // it.
                ASSERT_EQ(got, s.expect);
                for (uint32_t i = 0; i < got; ++i)
                    EXPECT_EQ(out[i], nextOut++);
            }
            EXPECT_EQ(q.m_head, s.head);
            EXPECT_EQ(q.m_tail, s.tail);
            EXPECT_EQ(q.m_current, s.current);
            EXPECT_EQ(q.GetFreeSize(), 8 - s.current);
        }
    }
}

TEST(CircleQueue, ReadCopiesWithoutRemovingAndRemoveDrops)
{
    CCircleQueue q;
    q.Init(CHeap::GetDefault(), 16);
    std::vector<uint8_t> data(12);
    std::iota(data.begin(), data.end(), 0);
    ASSERT_TRUE(q.Push(data.data(), 12));
    uint8_t out[12] = {};
    EXPECT_EQ(q.Read(out, 12), 12u);
    EXPECT_EQ(q.m_current, 12u);
    // Dropping 10 of the values 0 to 11 leaves 10 and 11, so the Pop of 12 below returns 2.
    EXPECT_EQ(q.Remove(10), 10u);
    EXPECT_EQ(q.Pop(out, 12), 2u);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 11);
    q.Clear();
    EXPECT_EQ(q.GetFreeSize(), 16u);
}

TEST(CircleQueue, LongRunOfRandomSizesMatchesAModel)
{
    CCircleQueue q;
    q.Init(CHeap::GetDefault(), 97);
    std::vector<uint8_t> model;
    uint32_t seed = 12345;
    // The fixed seed makes each run use the same sizes, so a failure can be repeated. The unsigned
    // multiplication wraps by design.
    auto rnd = [&seed](uint32_t n) { return (seed = seed * 1103515245u + 12345u) % n; };
    uint8_t next = 0;
    for (int i = 0; i < 20000; ++i)
    {
        uint32_t n = rnd(60);
        if (rnd(2))
        {
            std::vector<uint8_t> data(n);
            for (auto& b : data)
                b = next++;
            // A push is all or nothing: with 90 bytes queued, 7 more fit and 8 are refused whole.
            bool fits = model.size() + n <= 97;
            ASSERT_EQ(q.Push(data.data(), n), fits);
            if (fits)
                model.insert(model.end(), data.begin(), data.end());
            else
                next = static_cast<uint8_t>(next - n);
        }
        else
        {
            std::vector<uint8_t> out(n);
            uint32_t got = q.Pop(out.data(), n);
            ASSERT_EQ(got, std::min<uint32_t>(n, static_cast<uint32_t>(model.size())));
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + got, model.begin()));
            model.erase(model.begin(), model.begin() + got);
        }
        ASSERT_EQ(q.m_current, model.size());
    }
}
