/*
 * Tests the allocator through its public calls and observes it through the counters of
 * GetSmallBlockClassInfo. Requests of up to 256 bytes, including the size prefix where one is
 * stored, are served from size classes whose blocks are cut from chunks; larger ones and those of
 * NiMemAlignedAlloc leave the classes untouched. The pools belong to the whole process, so tests
 * compare counts before and after, or use a class that they first check to be idle, and hand their
 * blocks back. The last test covers the owner and nesting count of NiCriticalSection.
 */
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"
#include "engine/system/NiStandardAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// Blocks of a size class now in use.
unsigned int InUse(size_t stClass)
{
    NiSmallBlockClassInfo kInfo;
    if (!NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo))
        return 0;
    // Blocks made minus blocks free: two chunks of 100 with 30 free give 170 in use.
    return kInfo.uiChunks * kInfo.uiBlocksPerChunk - kInfo.uiFreeBlocks;
}

// Element i belongs to the class of (i + 1) * NI_MEM_DEFAULT_ALIGNMENT bytes; the allocation test
// turns an index back into a class by this rule.
std::vector<unsigned int> InUseAll()
{
    std::vector<unsigned int> kAll;
    for (size_t s = NI_MEM_DEFAULT_ALIGNMENT; s <= NI_MEM_MAX_SMALL_BLOCK; s += NI_MEM_DEFAULT_ALIGNMENT)
        kAll.push_back(InUse(s));
    return kAll;
}

// Reads the four bytes just below the block, lowest byte first. The top byte is widened to
// unsigned before the shift, as shifting it as an int could reach the sign bit.
uint32_t Prefix(const void* p)
{
    const unsigned char* pc = static_cast<const unsigned char*>(p) - 4;
    return pc[0] | (pc[1] << 8) | (pc[2] << 16) | (static_cast<uint32_t>(pc[3]) << 24);
}

struct Sized : NiMemObject
{};

// The kind decides whether a prefix is expected. NiMemFree and delete[] receive only a pointer, so
// the size must be stored with the block; plain delete is handed the size by its caller.
enum class Kind
{
    Malloc,
    New,
    NewArray,
    Aligned16
};

struct AllocCase
{
    Kind eKind;
    size_t stSize;
    size_t stClass;    // size class expected to serve it, 0 for the aligned heap
    uint32_t uiPrefix; // expected size prefix, 0 for none
};

constexpr size_t P = NI_MEM_PREFIX_SIZE;

// The expression rounds size plus prefix up to a multiple of 16: if P is 16, a size of 40 gives
// (40 + 16 + 15) / 16 = 4, so class 64. A request for 0 bytes is treated as 1. The 256 - P and 257
// - P rows sit on either side of the largest class.
const AllocCase kAllocCases[] = {
    {Kind::Malloc, 0, (1 + P + 15) / 16 * 16, 1 + P},
    {Kind::Malloc, 5, (5 + P + 15) / 16 * 16, 5 + P},
    {Kind::Malloc, 256 - P, 256, 256},
    {Kind::Malloc, 257 - P, 0, 257},
    {Kind::Malloc, 4000, 0, 4000 + P},
    {Kind::New, 256, 256, 0},
    {Kind::New, 257, 0, 0},
    {Kind::New, 24, 32, 0},
    {Kind::NewArray, 40, (40 + P + 15) / 16 * 16, 40 + P},
    {Kind::Aligned16, 16, 0, 0},
};
} // namespace

TEST(NiStandardAllocator, ServesEachRequestFromItsClassOrTheHeapWithAlignedPointers)
{
    for (const AllocCase& c : kAllocCases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.eKind) << " size " << c.stSize);
        std::vector<unsigned int> kBefore = InUseAll();
        void* p = nullptr;
        switch (c.eKind)
        {
        case Kind::Malloc: p = NiMemAlloc(c.stSize); break;
        case Kind::New: p = NiMemObject::operator new(c.stSize); break;
        case Kind::NewArray: p = NiMemObject::operator new[](c.stSize); break;
        case Kind::Aligned16: p = NiMemAlignedAlloc(c.stSize, 16); break;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % NI_MEM_DEFAULT_ALIGNMENT, 0u);
        // Even a request for 0 bytes must yield one writable byte. The prefix is checked after
        // this fill, so it must also have survived a write to the whole block.
        std::memset(p, 0xAB, c.stSize ? c.stSize : 1);
        if (c.uiPrefix)
        {
            EXPECT_EQ(Prefix(p), c.uiPrefix);
        }

        std::vector<unsigned int> kDuring = InUseAll();
        for (size_t i = 0; i < kBefore.size(); i++)
        {
            size_t stClass = (i + 1) * NI_MEM_DEFAULT_ALIGNMENT;
            // Exactly one class may rise, by one block. A stClass of 0 matches no index, so for
            // heap requests every count has to stay the same.
            EXPECT_EQ(kDuring[i], kBefore[i] + (stClass == c.stClass ? 1u : 0u)) << "class " << stClass;
        }

        // Blocks must go back through the counterpart of the call that made them, because a block
        // from plain new has no prefix for NiMemFree to read.
        switch (c.eKind)
        {
        case Kind::Malloc: NiMemFree(p); break;
        case Kind::New: NiMemObject::operator delete(p, c.stSize); break;
        case Kind::NewArray: NiMemObject::operator delete[](p); break;
        case Kind::Aligned16: NiMemAlignedFree(p); break;
        }
        EXPECT_EQ(InUseAll(), kBefore);
    }
}

TEST(NiStandardAllocator, ReallocShrinksInPlaceGrowsWithContentAndFreesAtZero)
{
    unsigned char* p = static_cast<unsigned char*>(NiMemAlloc(10));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 10; i++)
        p[i] = static_cast<unsigned char>(i + 1);
    // Shrinking keeps the block where it is. The checks after the next call cover all 10 bytes, so
    // growing has to carry over more than the 8 last asked for.
    EXPECT_EQ(NiMemRealloc(p, 8), p);

    // Despite the name this counts small blocks: 10 bytes plus the prefix occupy a block of class
    // 32.
    unsigned int uiHeapClassBefore = InUse(32);
    unsigned char* q = static_cast<unsigned char*>(NiMemRealloc(p, 300));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % NI_MEM_DEFAULT_ALIGNMENT, 0u);
    // At 300 bytes the block is beyond the small classes but still carries its prefix, which the
    // next realloc and the final free need.
    EXPECT_EQ(Prefix(q), 300 + P);
    EXPECT_EQ(InUse(32), uiHeapClassBefore - 1); // the small block went back
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(q[i], i + 1);

    unsigned char* r = static_cast<unsigned char*>(NiMemRealloc(q, 5000));
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(r[i], i + 1);
    // A size of zero frees the block and returns null, so r must not be freed again.
    EXPECT_EQ(NiMemRealloc(r, 0), nullptr);

    // With a null pointer realloc behaves as a plain allocation, prefix included.
    void* s = NiMemRealloc(nullptr, 12);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Prefix(s), 12 + P);
    NiMemFree(s);
    NiMemFree(nullptr);
}

TEST(NiStandardAllocator, ClassGrowsByOneChunkAndKeepsOneEmptyChunk)
{
    const size_t stClass = 240; // a size no engine object of these tests has
    NiSmallBlockClassInfo kInfo;
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    ASSERT_EQ(InUse(stClass), 0u);
    EXPECT_EQ(kInfo.uiBlocksPerChunk, NI_MEM_CHUNK_SIZE / stClass);
    // This can be 0 or 1, since an idle class may still hold an empty chunk from earlier use.
    const unsigned int uiChunksBefore = kInfo.uiChunks;

    std::vector<void*> kBlocks;
    // One block more than a chunk holds, which forces the second chunk.
    for (unsigned int i = 0; i < kInfo.uiBlocksPerChunk + 1; i++)
        kBlocks.push_back(NiMemObject::operator new(stClass));
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    EXPECT_EQ(kInfo.uiChunks, 2u);
    EXPECT_GE(kInfo.uiChunks, uiChunksBefore);

    for (void* p : kBlocks)
        NiMemObject::operator delete(p, stClass);
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    // Both chunks are empty now; one is released and the other kept, so the next request of this
    // class needs no new chunk.
    EXPECT_EQ(kInfo.uiChunks, 1u);
    EXPECT_TRUE(kInfo.bEmptyChunkKept);
    EXPECT_EQ(kInfo.uiFreeBlocks, kInfo.uiBlocksPerChunk);

    NiSmallBlockClassInfo kSmall, kLarge;
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(16, kSmall));
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(256, kLarge));
    // 100 blocks of 256 bytes take 25600 bytes, room for 1600 blocks of 16, yet the small class
    // stops at 255. The number per chunk is therefore capped and not just the chunk size divided
    // by the block size.
    EXPECT_EQ(kSmall.uiBlocksPerChunk, 255u);
    EXPECT_EQ(kLarge.uiBlocksPerChunk, 100u);
}

TEST(NiStandardAllocator, AClassGrownByManyChunksKeepsEveryBlockAndGivesThemAllBack)
{
    // Past the chunk list's first room (its list moves while blocks of every chunk are out).
    const size_t stClass = 232; // a size no engine object of these tests has
    NiSmallBlockClassInfo kInfo;
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    ASSERT_EQ(InUse(stClass), 0u);
    const unsigned int uiChunks = 40;
    std::vector<unsigned char*> kBlocks;
    for (unsigned int i = 0; i < uiChunks * kInfo.uiBlocksPerChunk; i++)
    {
        auto* p = static_cast<unsigned char*>(NiMemObject::operator new(stClass));
        // Neighbouring blocks get different values, so if two overlapped, the later fill would
        // spoil the first or last byte of the earlier one. Checking waits until all blocks are
        // out, which also covers any move of the chunk list.
        std::memset(p, static_cast<int>(i & 0xFF), stClass);
        kBlocks.push_back(p);
    }
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    EXPECT_EQ(kInfo.uiChunks, uiChunks);
    EXPECT_EQ(kInfo.uiFreeBlocks, 0u);
    for (size_t i = 0; i < kBlocks.size(); i++)
        ASSERT_TRUE(kBlocks[i][0] == (i & 0xFF) && kBlocks[i][stClass - 1] == (i & 0xFF)) << "block " << i;
    for (unsigned char* p : kBlocks)
        NiMemObject::operator delete(p, stClass);
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    EXPECT_EQ(kInfo.uiChunks, 1u);
    EXPECT_EQ(kInfo.uiFreeBlocks, kInfo.uiBlocksPerChunk);
}

// A share kept free: the chunks are made when it is asked, the blocks out may then rise by the
// share without a chunk made, and the chunks that come free again stay while within it; with no
// share one empty chunk is kept as before.
TEST(NiStandardAllocator, AClassKeepsTheShareAskedFreeAndMakesNoChunkWithinIt)
{
    const size_t stClass = 224; // a size no engine object of these tests has
    NiSmallBlockClassInfo kInfo;
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    ASSERT_EQ(InUse(stClass), 0u);
    const unsigned int uiPer = kInfo.uiBlocksPerChunk;
    std::vector<void*> kBlocks;
    for (unsigned int i = 0; i < 4 * uiPer; i++)
        kBlocks.push_back(NiMemObject::operator new(stClass));
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    ASSERT_EQ(kInfo.uiFreeBlocks, 0u);
    EXPECT_EQ(kInfo.uiChunks, 4u);

    // The argument is a divisor: 4 full chunks / 2 = 2 chunks' worth of free blocks, made at once,
    // hence 6 chunks. The call names no class, so the reset to 0 further down also matters to
    // tests that expect a single kept chunk.
    NiStandardAllocator::KeepFreeShare(2);
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    EXPECT_EQ(kInfo.uiChunks, 6u) << "half of the blocks out made free now";
    EXPECT_EQ(kInfo.uiFreeBlocks, 2 * uiPer);
    for (unsigned int i = 0; i < 2 * uiPer; i++)
        kBlocks.push_back(NiMemObject::operator new(stClass));
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    EXPECT_EQ(kInfo.uiChunks, 6u) << "the swing within the share made no chunk";

    // Given back, the free chunks stay while within the share (of the four asked about).
    for (void* p : kBlocks)
        NiMemObject::operator delete(p, stClass);
    kBlocks.clear();
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    EXPECT_EQ(kInfo.uiChunks, 2u);
    EXPECT_EQ(kInfo.uiFreeBlocks, 2 * uiPer);

    // No share: the class keeps one empty chunk again once its chunks come free.
    NiStandardAllocator::KeepFreeShare(0);
    // Two empty chunks are left from the step above, so this fills them and one more before
    // everything is returned.
    for (unsigned int i = 0; i < 3 * uiPer; i++)
        kBlocks.push_back(NiMemObject::operator new(stClass));
    for (void* p : kBlocks)
        NiMemObject::operator delete(p, stClass);
    ASSERT_TRUE(NiStandardAllocator::GetSmallBlockClassInfo(stClass, kInfo));
    EXPECT_EQ(kInfo.uiChunks, 1u);
    EXPECT_TRUE(kInfo.bEmptyChunkKept);
}

TEST(NiStandardAllocator, ThreadsShareThePoolWithoutMixingBlocks)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::vector<std::thread> kWorkers;
    // Every worker writes only its own element, and the main thread reads them after joining, so
    // no lock is needed.
    std::vector<int> kFailures(kThreads, 0);
    for (int t = 0; t < kThreads; t++)
    {
        kWorkers.emplace_back([t, &kFailures] {
            std::vector<std::pair<unsigned char*, size_t>> kLive;
            uint32_t uiSeed = 1234u + static_cast<uint32_t>(t);
            for (int i = 0; i < kRounds; i++)
            {
                // The unsigned arithmetic wraps at 32 bits, and the fixed seeds give each thread
                // the same sequence of sizes on every run.
                uiSeed = uiSeed * 1664525u + 1013904223u;
                // Sizes from 0 to 299 reach both the small classes and the heap. The shift skips
                // the lowest bits, which vary least and also drive the choice below.
                size_t stSize = (uiSeed >> 8) % 300;
                unsigned char* p = static_cast<unsigned char*>(NiMemAlloc(stSize));
                if (!p)
                {
                    kFailures[t]++;
                    continue;
                }
                std::memset(p, t + 1, stSize);
                kLive.emplace_back(p, stSize);
                // The low two bits of the seed run through all four values in turn, so three
                // rounds in four free the oldest block. Without failures 3000 / 4 = 750 blocks per
                // thread pile up and are freed after the loop.
                if ((uiSeed & 3) != 0 && !kLive.empty())
                {
                    auto kBack = kLive.front();
                    kLive.erase(kLive.begin());
                    // Any byte other than the thread's own mark, 1 to 4, means that another thread
                    // wrote into this block. The break counts a bad block once.
                    for (size_t b = 0; b < kBack.second; b++)
                        if (kBack.first[b] != t + 1)
                        {
                            kFailures[t]++;
                            break;
                        }
                    NiMemFree(kBack.first);
                }
            }
            for (auto& kBlock : kLive)
                NiMemFree(kBlock.first);
        });
    }
    for (std::thread& kWorker : kWorkers)
        kWorker.join();
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(kFailures[t], 0) << "thread " << t;
}

TEST(NiCriticalSection, KeepsOwnerAndNestingCount)
{
    NiCriticalSection kLock;
    EXPECT_EQ(kLock.GetOwningThreadID(), 0u);
    kLock.Lock();
    // The owner may enter again without blocking; only the Unlock that brings the count back to 0
    // gives up ownership.
    kLock.Lock();
    EXPECT_EQ(kLock.GetOwningThreadID(), GetCurrentThreadId());
    EXPECT_EQ(kLock.GetCurrentLockCount(), 2u);
    kLock.Unlock();
    EXPECT_EQ(kLock.GetOwningThreadID(), GetCurrentThreadId());
    kLock.Unlock();
    EXPECT_EQ(kLock.GetOwningThreadID(), 0u);
    EXPECT_EQ(kLock.GetCurrentLockCount(), 0u);

    // Another thread waits until the section is free.
    kLock.Lock();
    bool bEntered = false;
    std::thread kOther([&] {
        kLock.Lock();
        bEntered = true;
        kLock.Unlock();
    });
    kLock.Unlock();
    // Should a nesting level be left over, the other thread could never enter and this join would
    // not return. It also orders the write to bEntered before the read below.
    kOther.join();
    EXPECT_TRUE(bEntered);
}
