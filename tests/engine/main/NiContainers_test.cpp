/*
 * Checks the engine's arrays, lists, maps, sets and pools by running short sequences of calls and
 * comparing contents, counts and capacities after each stage. Where a container can own its
 * elements, stack objects with a plain reference counter show when a reference is taken or
 * dropped. The lists and maps draw their nodes from one process-wide allocator, so its tests first
 * drain whatever earlier tests left free and then measure from there. The batch vector functions
 * of NiPoint3 are checked here as well.
 */
#include "engine/main/NiPoint3.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTFixedStringMap.h"
#include "engine/main/NiTPointerList.h"
#include "engine/main/NiTPointerMap.h"
#include "engine/main/NiTPool.h"
#include "engine/main/NiTSet.h"
#include "engine/main/NiTStringMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A counted object and a handle that holds a reference, as the engine's counted pointers do.
struct Counted
{
    // Reaching zero destroys nothing, so a test can keep the object on the stack and read its
    // count after the last handle is gone.
    int m_iRefs = 0;
};

class CountedPtr
{
public:
    // Left implicit so that the tests can pass a plain &a wherever a container takes a CountedPtr.
    // The temporary made this way takes a reference and gives it back at the end of the statement,
    // so it does not show in the counts checked afterwards.
    CountedPtr(Counted* p = nullptr) : m_p(p) { Inc(); }
    CountedPtr(const CountedPtr& k) : m_p(k.m_p) { Inc(); }
    ~CountedPtr() { Dec(); }
    CountedPtr& operator=(const CountedPtr& k)
    {
        if (m_p != k.m_p)
        {
            // Dropping the old reference before taking the new one is harmless because the two
            // pointers differ here and Dec never deletes.
            Dec();
            m_p = k.m_p;
            Inc();
        }
        return *this;
    }
    operator Counted*() const { return m_p; }
    bool operator==(const CountedPtr& k) const { return m_p == k.m_p; }

private:
    void Inc()
    {
        if (m_p)
            m_p->m_iRefs++;
    }
    void Dec()
    {
        if (m_p)
            m_p->m_iRefs--;
    }
    Counted* m_p;
};

// Size is one past the last slot in use, the effective size counts the slots that are not empty,
// and the allocated size is the capacity. Holes make the first two differ: removing the middle of
// three elements gives 3 and 2.
template <class TArray>
void ExpectCounts(const TArray& k, unsigned int uiSize, unsigned int uiUsed, unsigned int uiMax)
{
    EXPECT_EQ(k.GetSize(), uiSize);
    EXPECT_EQ(k.GetEffectiveSize(), uiUsed);
    EXPECT_EQ(k.GetAllocatedSize(), uiMax);
}
} // namespace

TEST(NiTArray, HolesGrowStepsAndCuts)
{
    // Room for two elements and a grow step of three, so the third Add raises the capacity to 2 +
    // 3 = 5.
    NiTPrimitiveArray<int> k(2, 3);
    ExpectCounts(k, 0, 0, 2);
    EXPECT_EQ(k.Add(10), 0);
    EXPECT_EQ(k.Add(11), 1);
    EXPECT_EQ(k.Add(12), 2); // full: grows by the step
    ExpectCounts(k, 3, 3, 5);

    // A middle slot becomes a hole: size stays, used count drops, the hole is filled next.
    EXPECT_EQ(k.RemoveAt(1), 11);
    ExpectCounts(k, 3, 2, 5);
    EXPECT_EQ(k.AddFirstEmpty(20), 1);
    EXPECT_EQ(k.GetAt(1), 20);
    ExpectCounts(k, 3, 3, 5);
    // Zero is the empty value of a primitive array, so there is nothing to store and the call
    // returns 0xFFFF, the index that means failure.
    EXPECT_EQ(k.AddFirstEmpty(0), 0xFFFF);
    EXPECT_EQ(k.AddFirstEmpty(21), 3); // no hole: appended
    // Removing the last slot shrinks the size by one.
    EXPECT_EQ(k.RemoveAt(3), 21);
    ExpectCounts(k, 3, 3, 5);
    EXPECT_EQ(k.RemoveAt(7), 0);

    // Replacing a value by empty and back.
    k.SetAt(0, 0);
    ExpectCounts(k, 3, 2, 5);
    k.SetAt(0, 5);
    ExpectCounts(k, 3, 3, 5);

    // Far beyond the size: exactly index + grow step, with empty slots between.
    EXPECT_EQ(k.SetAtGrow(40, 99), 40);
    ExpectCounts(k, 41, 4, 43);
    for (unsigned short i = 3; i < 40; i++)
        EXPECT_EQ(k.GetAt(i), 0);

    // The same maximum does nothing; a smaller one cuts.
    const int* piBase = k.GetBase();
    k.SetSize(43);
    EXPECT_EQ(k.GetBase(), piBase);
    // Slots 2 to 42 are cut, taking 12 and 99 with them, so the used count falls from 4 to 2 along
    // with the size.
    k.SetSize(2);
    ExpectCounts(k, 2, 2, 2);
    EXPECT_EQ(k.GetAt(0), 5);
    EXPECT_EQ(k.GetAt(1), 20);

    // Out-of-range slots read as empty and are never written.
    EXPECT_EQ(k.GetAt(500), 0);
    k.SetAt(500, 1);
    ExpectCounts(k, 2, 2, 2);

    // RemoveAll empties the slots but keeps the storage. It takes SetSize(0) to release it, after
    // which the base pointer is null.
    k.RemoveAll();
    ExpectCounts(k, 0, 0, 2);
    k.SetSize(0);
    ExpectCounts(k, 0, 0, 0);
    EXPECT_EQ(k.GetBase(), nullptr);

    // The large form has 32-bit indices, so its failure index is 0xFFFFFFFF instead of 0xFFFF.
    NiTLargePrimitiveArray<unsigned int> kLarge(0, 1024);
    EXPECT_EQ(kLarge.AddFirstEmpty(0), 0xFFFFFFFFu);
    EXPECT_EQ(kLarge.Add(7), 0u);
    ExpectCounts(kLarge, 1, 1, 1024);
}

TEST(NiTArray, SixteenBitArrayStopsAtItsLimit)
{
    NiTPrimitiveArray<uint8_t> k(0, 0x8000);
    // Index plus step would be 0xFFF0 + 0x8000 = 0x17FF0, which does not fit in 16 bits. The
    // capacity has to stop at 0xFFFF; a wrapped value of 0x7FF0 would be smaller than the index
    // being written.
    EXPECT_EQ(k.SetAtGrow(0xFFF0, 1), 0xFFF0);
    EXPECT_EQ(k.GetAllocatedSize(), 0xFFFF);
    // This is the highest usable index, because 0xFFFF is kept as the failure result. Size and
    // capacity are now both 0xFFFF, so the next Add has nowhere to go.
    EXPECT_EQ(k.SetAtGrow(0xFFFE, 2), 0xFFFE);
    EXPECT_EQ(k.Add(3), 0xFFFF); // no room left
    EXPECT_EQ(k.GetSize(), 0xFFFF);
}

TEST(NiTArray, ObjectFormsHoldReferences)
{
    Counted a, b, c;
    {
        // One slot and a step of two make the second Add move the elements to new storage. The
        // counts of one afterwards show that the move neither leaks nor loses a reference.
        NiTObjectArray<CountedPtr> k(1, 2);
        k.Add(&a);
        k.Add(&b);
        k.Add(&c);
        EXPECT_EQ(a.m_iRefs, 1);
        EXPECT_EQ(c.m_iRefs, 1);
        k.SetAt(0, &b); // replaces a
        EXPECT_EQ(a.m_iRefs, 0);
        EXPECT_EQ(b.m_iRefs, 2);
        k.SetAt(0, &b); // the same: no change
        EXPECT_EQ(b.m_iRefs, 2);
        k.SetSize(1); // cuts b and c at 1 and 2
        EXPECT_EQ(b.m_iRefs, 1);
        EXPECT_EQ(c.m_iRefs, 0);
        k.Add(&c);
        // The array gives up its reference while the returned handle keeps one, so the object
        // outlives its slot. An empty slot must not go on holding it.
        CountedPtr kRemoved = k.RemoveAt(1);
        EXPECT_EQ(c.m_iRefs, 1); // held by kRemoved only
        k.SetAtGrow(5, &a);
        EXPECT_EQ(a.m_iRefs, 1);
    }
    EXPECT_EQ(a.m_iRefs, 0);
    EXPECT_EQ(b.m_iRefs, 0);
    EXPECT_EQ(c.m_iRefs, 0);

    NiTLargeObjectArray<CountedPtr> kLarge(4);
    kLarge.SetAt(2, &a);
    // The storage of four slots stays allocated, so the references have to be dropped by emptying
    // the slots and not by freeing them.
    kLarge.RemoveAll();
    EXPECT_EQ(a.m_iRefs, 0);
    ExpectCounts(kLarge, 0, 0, 4);
}

TEST(NiTPointerList, OrderRemovalAndIteration)
{
    int a = 1, b = 2, c = 3, d = 4;
    NiTPointerList<int*> k;
    k.AddTail(&b);
    k.AddHead(&a);
    k.AddTail(&c);
    k.AddTail(&b);
    auto Contents = [&k] {
        std::vector<int> kOut;
        // GetNext returns the element at the position and moves the position on. It becomes null
        // after the last node, which ends the loop, so the loop has no step of its own.
        for (NiTListIterator kPos = k.GetHeadPos(); kPos;)
            kOut.push_back(*k.GetNext(kPos));
        return kOut;
    };
    EXPECT_EQ(Contents(), (std::vector<int>{1, 2, 3, 2}));
    EXPECT_EQ(k.GetSize(), 4u);

    // Removes the first node holding the element, from the head.
    k.Remove(&b);
    EXPECT_EQ(Contents(), (std::vector<int>{1, 3, 2}));
    // The element is not in the list, and the call leaves the list as it was.
    k.Remove(&d);
    EXPECT_EQ(k.GetSize(), 3u);

    k.InsertBefore(k.FindPos(&c), &d);
    k.InsertAfter(k.GetTailPos(), &d);
    EXPECT_EQ(Contents(), (std::vector<int>{1, 4, 3, 2, 4}));
    std::vector<int> kBackward;
    for (NiTListIterator kPos = k.GetTailPos(); kPos;)
        kBackward.push_back(*k.GetPrev(kPos));
    EXPECT_EQ(kBackward, (std::vector<int>{4, 2, 3, 4, 1}));

    NiTListIterator kPos = k.FindPos(&c);
    // RemovePos moves the position to the following node before the old one goes, so a loop can
    // delete as it walks. Taking 3 out of {1, 4, 3, 2, 4} leaves it at 2.
    EXPECT_EQ(k.RemovePos(kPos), &c);
    EXPECT_EQ(k.Get(kPos), &b);
    EXPECT_EQ(k.RemoveHead(), &a);
    EXPECT_EQ(k.RemoveTail(), &d);
    EXPECT_EQ(Contents(), (std::vector<int>{4, 2}));
    EXPECT_EQ(*k.GetHead(), 4);
    EXPECT_EQ(*k.GetTail(), 2);

    k.RemoveAll();
    EXPECT_TRUE(k.IsEmpty());
    EXPECT_EQ(k.GetHeadPos(), nullptr);
    EXPECT_EQ(k.GetTailPos(), nullptr);
    EXPECT_EQ(k.RemoveHead(), nullptr);

    Counted kObject;
    {
        NiTPointerList<CountedPtr> kCounted;
        // Two nodes may hold the same object, each with its own reference. Remove drops just one
        // of them, and the list's destructor drops the other.
        kCounted.AddTail(&kObject);
        kCounted.AddHead(&kObject);
        EXPECT_EQ(kObject.m_iRefs, 2);
        kCounted.Remove(&kObject);
        EXPECT_EQ(kObject.m_iRefs, 1);
    }
    EXPECT_EQ(kObject.m_iRefs, 0);
}

TEST(NiTPointerMap, BucketsChainsAndIterationOrder)
{
    // With 37 buckets, 42 % 37 = 5 and 40 % 37 = 3, so the four keys share two buckets. Iteration
    // goes through the buckets in rising order and from the newest key to the oldest within one,
    // which gives 40, 3, 42, 5.
    NiTPointerMap<unsigned int, int> k(37);
    k.SetAt(5, 50);
    k.SetAt(42, 420); // same bucket as 5, pushed in front
    k.SetAt(3, 30);
    k.SetAt(40, 400);
    EXPECT_EQ(k.GetCount(), 4u);

    std::vector<unsigned int> kKeys;
    for (NiTMapIterator kPos = k.GetFirstPos(); kPos;)
    {
        unsigned int uiKey;
        int iValue;
        k.GetNext(kPos, uiKey, iValue);
        EXPECT_EQ(iValue, static_cast<int>(uiKey * 10));
        kKeys.push_back(uiKey);
    }
    EXPECT_EQ(kKeys, (std::vector<unsigned int>{40, 3, 42, 5}));

    k.SetAt(5, 55); // overwrite
    EXPECT_EQ(k.GetCount(), 4u);
    int iValue = 0;
    EXPECT_TRUE(k.GetAt(5, iValue));
    EXPECT_EQ(iValue, 55);
    EXPECT_FALSE(k.GetAt(6, iValue));
    // 42 stands at the front of its chain, so the bucket has to be relinked to 5. The lookup of 5
    // below would fail if the whole chain went with it.
    EXPECT_TRUE(k.RemoveAt(42));
    EXPECT_FALSE(k.RemoveAt(42));
    EXPECT_TRUE(k.GetAt(5, iValue));
    EXPECT_EQ(k.GetCount(), 3u);
    k.RemoveAll();
    EXPECT_EQ(k.GetCount(), 0u);
    EXPECT_EQ(k.GetFirstPos(), nullptr);

    // Pointer keys: the pointer's value picks the bucket.
    int aiObjects[4];
    NiTPointerMap<const int*, bool> kPointers(59);
    // The loop variable has to be a reference: with a copy, &i would be the address of the copy
    // and not of the array element.
    for (const int& i : aiObjects)
        kPointers.SetAt(&i, true);
    bool bFound = false;
    EXPECT_TRUE(kPointers.GetAt(&aiObjects[2], bFound));
    EXPECT_TRUE(bFound);
    EXPECT_EQ(kPointers.GetCount(), 4u);
}

TEST(NiTStringMap, HashesTextsAndCopiesKeys)
{
    struct HashCase
    {
        const char* pcText;
        uint32_t uiHash;
    };
    // The hash is h * 33 + byte, modulo 2^32, so "ab" gives 97 * 33 + 98 = 3299. A signed 0xFF
    // byte adds -1, hence 0xFFFFFFFF. The last text is split into two literals because 'a' is a
    // hex digit and would otherwise be read as part of the \x80 escape.
    const HashCase kCases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 97 * 33 + 98},
        {"\xFF", 0xFFFFFFFFu}, // bytes are signed
        {"\x80"
         "a",
         (0xFFFFFF80u * 33u) + 97u},
    };
    for (const HashCase& c : kCases)
        EXPECT_EQ(NiTStringPointerMap<int>::HashText(c.pcText), c.uiHash) << c.pcText;

    // The second argument makes the map copy its keys. The buffer is overwritten below, so a map
    // that had kept only the pointer would no longer find "NiNode".
    NiTStringPointerMap<int> kCopying(37, true);
    char acKey[16];
    std::strcpy(acKey, "NiNode");
    kCopying.SetAt(acKey, 1);
    kCopying.SetAt("ninode", 2); // case matters
    std::strcpy(acKey, "XXXXXX");
    int iValue = 0;
    EXPECT_TRUE(kCopying.GetAt("NiNode", iValue));
    EXPECT_EQ(iValue, 1);
    EXPECT_TRUE(kCopying.GetAt("ninode", iValue));
    EXPECT_EQ(iValue, 2);
    EXPECT_FALSE(kCopying.GetAt("NINODE", iValue));
    EXPECT_EQ(kCopying.GetCount(), 2u);
    EXPECT_TRUE(kCopying.RemoveAt("NiNode"));
    EXPECT_EQ(kCopying.GetCount(), 1u);

    static const char* const s_pcLiteral = "NiTriShape";
    // Without copying, the map stores the caller's pointer, and iteration hands back that same
    // address. Such a key has to outlive the map and keep its text, as a literal does.
    NiTStringPointerMap<int> kBorrowing(59, false);
    kBorrowing.SetAt(s_pcLiteral, 3);
    const char* pcKey = nullptr;
    NiTMapIterator kPos = kBorrowing.GetFirstPos();
    kBorrowing.GetNext(kPos, pcKey, iValue);
    EXPECT_EQ(pcKey, s_pcLiteral);
    EXPECT_EQ(kPos, nullptr);
}

TEST(NiTPointerAllocator, HandsOutNodesFromBlocksAndKeepsThem)
{
    // Use up what is free now, then one more node makes exactly one new block.
    const unsigned int uiBlocks = NiTPointerAllocator::GetNumBlocks();
    std::vector<void*> kNodes;
    while (NiTPointerAllocator::GetNumFreeNodes() > 0)
        kNodes.push_back(NiTPointerAllocator::Allocate());
    const unsigned int uiAfterDrain = NiTPointerAllocator::GetNumBlocks();
    EXPECT_EQ(uiAfterDrain, uiBlocks);

    // One block yields BLOCK_NODES - 1 nodes, so this loop uses up exactly one new block and the
    // next Allocate has to make another.
    for (unsigned int i = 0; i < NiTPointerAllocator::BLOCK_NODES - 1; i++)
    {
        void* p = NiTPointerAllocator::Allocate();
        ASSERT_NE(p, nullptr);
        void* apvWords[3];
        // A node is read as three pointers. The first and third have to be null when a node is
        // handed out.
        std::memcpy(apvWords, p, sizeof(apvWords));
        ASSERT_EQ(apvWords[0], nullptr);
        ASSERT_EQ(apvWords[2], nullptr);
        kNodes.push_back(p);
    }
    EXPECT_EQ(NiTPointerAllocator::GetNumBlocks(), uiBlocks + 1);
    EXPECT_EQ(NiTPointerAllocator::GetNumFreeNodes(), 0u);
    kNodes.push_back(NiTPointerAllocator::Allocate());
    EXPECT_EQ(NiTPointerAllocator::GetNumBlocks(), uiBlocks + 2);

    for (void* p : kNodes)
        NiTPointerAllocator::Deallocate(p);
    EXPECT_EQ(NiTPointerAllocator::GetNumBlocks(), uiBlocks + 2);
    // The two new blocks alone account for this many free nodes. The nodes drained at the start
    // come back as well, so the total may be higher.
    EXPECT_GE(NiTPointerAllocator::GetNumFreeNodes(), 2 * (NiTPointerAllocator::BLOCK_NODES - 1));
}

// A share kept free: the blocks are made when it is asked, and as many nodes as it holds are then
// handed out without a block made.
TEST(NiTPointerAllocator, KeepsTheShareAskedFreeAndMakesNoBlockWithinIt)
{
    std::vector<void*> kNodes;
    while (NiTPointerAllocator::GetNumFreeNodes() > 0)
        kNodes.push_back(NiTPointerAllocator::Allocate());
    // The number of nodes handed out: all that the blocks can yield, less those still free.
    const unsigned int uiOut = NiTPointerAllocator::GetNumBlocks() * (NiTPointerAllocator::BLOCK_NODES - 1) -
                               NiTPointerAllocator::GetNumFreeNodes();
    NiTPointerAllocator::KeepFreeShare(0);
    EXPECT_EQ(NiTPointerAllocator::GetNumFreeNodes(), 0u) << "no share, nothing made";
    NiTPointerAllocator::KeepFreeShare(4);
    const unsigned int uiBlocks = NiTPointerAllocator::GetNumBlocks();
    const unsigned int uiFree = NiTPointerAllocator::GetNumFreeNodes();
    // A share of 4 means at least a quarter of the nodes in use. With 400 out, at least 100 must
    // be free, and since whole blocks are made, the surplus stays below BLOCK_NODES.
    EXPECT_GE(uiFree, uiOut / 4);
    EXPECT_LT(uiFree, uiOut / 4 + NiTPointerAllocator::BLOCK_NODES);
    for (unsigned int i = 0; i < uiOut / 4; i++)
        kNodes.push_back(NiTPointerAllocator::Allocate());
    EXPECT_EQ(NiTPointerAllocator::GetNumBlocks(), uiBlocks);
    for (void* p : kNodes)
        NiTPointerAllocator::Deallocate(p);
}

TEST(NiTPointerAllocator, ListsAndMapsOnManyThreadsShareThePool)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 4000;
    std::vector<int> kErrors(kThreads, 0);
    std::vector<std::thread> kWorkers;
    // Static storage lets the lambda use the array without capturing it. The threads use only the
    // addresses, so the shared array needs no lock.
    static int s_aiValues[kRounds];
    for (int t = 0; t < kThreads; t++)
    {
        // t is captured by value because the loop changes it while the threads run. Each thread
        // has its own list and map and writes only its own slot of kErrors, which leaves the node
        // allocator as the one thing they contend for.
        kWorkers.emplace_back([t, &kErrors] {
            NiTPointerList<int*> kList;
            NiTPointerMap<unsigned int, int*> kMap(37);
            for (int i = 0; i < kRounds; i++)
            {
                kList.AddTail(&s_aiValues[i]);
                kMap.SetAt(static_cast<unsigned int>(i), &s_aiValues[i]);
                if (i % 3 == 2)
                {
                    kList.RemoveHead();
                    // The round with i = 2 drops key 1, the one with i = 5 drops key 4, and so on,
                    // while the list loses its oldest entry. Nodes thus go back to the allocator
                    // in the midst of new requests.
                    kMap.RemoveAt(static_cast<unsigned int>(i - 1));
                }
            }
            // What is left is in order and complete.
            unsigned int uiExpected = kRounds - kRounds / 3;
            if (kList.GetSize() != uiExpected)
                kErrors[t]++;
            int* piPrevious = nullptr;
            for (NiTListIterator kPos = kList.GetHeadPos(); kPos;)
            {
                int* pi = kList.GetNext(kPos);
                // Elements were appended in array order and removed only from the head, so the
                // addresses must rise strictly. A node handed to two threads at once would be
                // likely to break this.
                if (piPrevious && pi <= piPrevious)
                    kErrors[t]++;
                piPrevious = pi;
            }
            if (kMap.GetCount() != uiExpected)
                kErrors[t]++;
            for (int i = 0; i < kRounds; i++)
            {
                int* pi = nullptr;
                bool bPresent = kMap.GetAt(static_cast<unsigned int>(i), pi);
                // A key with i % 3 == 1 is removed one round later, so it is gone only if that
                // round took place.
                bool bRemoved = (i % 3 == 1) && i + 1 < kRounds;
                if (bPresent == bRemoved || (bPresent && pi != &s_aiValues[i]))
                    kErrors[t]++;
            }
        });
    }
    for (std::thread& kWorker : kWorkers)
        kWorker.join();
    for (int t = 0; t < kThreads; t++)
        EXPECT_EQ(kErrors[t], 0) << "thread " << t;
}

TEST(NiTPrimitiveSet, UniqueValuesAndCapacity)
{
    NiTPrimitiveSet<int> k;
    EXPECT_EQ(k.AddUnique(7), 0);
    EXPECT_EQ(k.GetAllocatedSize(), 1u);
    EXPECT_EQ(k.AddUnique(8), 1);
    EXPECT_EQ(k.AddUnique(7), 0);
    EXPECT_EQ(k.AddUnique(9), 2);
    // The capacity was 1 after the first value and is 4 with three, which fits doubling whenever
    // the set is full. The repeated 7 returned its old index and took no slot.
    EXPECT_EQ(k.GetAllocatedSize(), 4u);
    EXPECT_EQ(k.GetSize(), 3u);
    k.Realloc(1); // never below the used count
    EXPECT_EQ(k.GetAllocatedSize(), 3u);
    EXPECT_EQ(k.GetAt(2), 9);
    k.Realloc(10);
    EXPECT_EQ(k.GetAllocatedSize(), 10u);
    EXPECT_EQ(k.Find(8), 1);
    // The last value moves into the gap, turning {7, 8, 9} into {9, 8}. Removal therefore does not
    // keep the order, and an index held from before may now refer to another value.
    k.RemoveAt(0);
    EXPECT_EQ(k.GetAt(0), 9);
    EXPECT_EQ(k.Find(7), -1);
}

namespace
{
std::vector<int> g_kDestroyed;
struct Tracked
{
    int m_iId = -1;
    // Destruction is logged in a global, so a test has to clear the log before the part it wants
    // to measure.
    ~Tracked() { g_kDestroyed.push_back(m_iId); }
};
} // namespace

TEST(NiTObjectPool, BlocksAndPurge)
{
    g_kDestroyed.clear();
    Tracked* pkBlock = NiTNewInterface<Tracked>::Allocate(3);
    ASSERT_NE(pkBlock, nullptr);
    for (int i = 0; i < 3; i++)
        pkBlock[i].m_iId = i;
    // Only the pointer is passed, yet three destructors have to run, so the element count must be
    // recoverable from the block itself.
    NiTNewInterface<Tracked>::Deallocate(pkBlock);
    EXPECT_EQ(g_kDestroyed, (std::vector<int>{2, 1, 0})); // the last first

    NiTObjectPool<Tracked> kPool(4);
    std::vector<Tracked*> kTaken;
    for (int i = 0; i < 6; i++)
        kTaken.push_back(kPool.GetFreeObject());
    // Six objects from blocks of four need two blocks, which leaves 8 - 6 = 2 free.
    EXPECT_EQ(kPool.GetNumBlocks(), 2u);
    EXPECT_EQ(kPool.GetNumFreeObjects(), 2u);
    for (Tracked* p : kTaken)
        kPool.ReleaseObject(p);
    EXPECT_EQ(kPool.GetNumFreeObjects(), 8u);
    EXPECT_EQ(kPool.GetFreeObject(), kTaken.back()); // reused
    g_kDestroyed.clear();
    // One object is still taken at this point, and it is destroyed with the rest. No pointer
    // obtained from the pool may be used after a purge.
    kPool.PurgeAllObjects();
    EXPECT_EQ(g_kDestroyed.size(), 8u);
    EXPECT_EQ(kPool.GetNumBlocks(), 0u);
    EXPECT_EQ(kPool.GetNumFreeObjects(), 0u);
}

TEST(NiPoint3Batch, UnitizeAddWeightedAndPerpendicular)
{
    // The table has to exist before UnitizeVectors is called. Its results are approximate, which
    // is why the lengths below are allowed to be off by 1/64.
    NiPoint3::CreateSqrtTable();
    struct Strided
    {
        NiPoint3 kV;
        float fPad;
    };
    Strided akVectors[7] = {{NiPoint3(3, 4, 0), 9}, {NiPoint3(0, 0, 0), 9},  {NiPoint3(0, 0, 2), 9},
                            {NiPoint3(1, 1, 1), 9}, {NiPoint3(-5, 0, 0), 9}, {NiPoint3(0, 0.1f, 0), 9},
                            {NiPoint3(2, 0, 2), 9}};
    // The stride steps over fPad, and a wrong one would overwrite the 9s. The zero vector at index
    // 1 has no direction and has to stay zero.
    NiPoint3::UnitizeVectors(&akVectors[0].kV, 7, sizeof(Strided));
    for (int i = 0; i < 7; i++)
    {
        EXPECT_EQ(akVectors[i].fPad, 9.0f) << i;
        if (i == 1)
        {
            EXPECT_EQ(akVectors[i].kV, NiPoint3::ZERO);
        }
        else
        {
            EXPECT_NEAR(akVectors[i].kV.Length(), 1.0f, 1.0f / 64.0f) << i;
        }
    }

    NiPoint3 akDest[6], akSrc[6];
    for (int i = 0; i < 6; i++)
    {
        akDest[i] = NiPoint3(static_cast<float>(i), 1, 0);
        akSrc[i] = NiPoint3(1, static_cast<float>(i), 2);
    }
    // Adds the weighted source to the destination in place: for i = 2, (2, 1, 0) + 0.5 * (1, 2, 2)
    // = (2.5, 2, 1). These values are exact in binary, so the results can be compared for
    // equality.
    NiPoint3::AddWeighted(akDest, 0.5f, akSrc, 5); // the sixth stays
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(akDest[i], NiPoint3(i + 0.5f, 1 + 0.5f * i, 1)) << i;
    EXPECT_EQ(akDest[5], NiPoint3(5, 1, 0));

    struct PerpCase
    {
        NiPoint3 kV;
        NiPoint3 kExpected;
    };
    // The expected vector is v x axis, unitized, with the axis on which v has its smallest
    // component, so the product stays well away from zero. For (3, 1, 2) that is y, giving (-2, 0,
    // 3) / sqrt(13). The sign is checked too.
    const PerpCase kCases[] = {
        {NiPoint3(1, 2, 0.5f), NiPoint3(2, -1, 0) / std::sqrt(5.0f)}, // |y|>|x|, |z|<|x|: z axis
        {NiPoint3(1, 2, 3), NiPoint3(0, 3, -2) / std::sqrt(13.0f)},   // |y|>|x|, |z|>=|x|: x axis
        {NiPoint3(3, 2, 1), NiPoint3(2, -3, 0) / std::sqrt(13.0f)},   // |y|>|z|: z axis
        {NiPoint3(3, 1, 2), NiPoint3(-2, 0, 3) / std::sqrt(13.0f)},   // else: y axis
    };
    for (const PerpCase& c : kCases)
    {
        NiPoint3 kP = NiPoint3::Perpendicular(c.kV);
        EXPECT_NEAR(kP.Dot(c.kV), 0.0f, 1e-6f);
        EXPECT_NEAR((kP - c.kExpected).Length(), 0.0f, 1e-6f) << c.kV.x << c.kV.y << c.kV.z;
    }
}

TEST(NiTFixedStringMap, KeysAreHandles)
{
    NiFixedString kName("m_kName");
    // The count is compared with this starting value and not with a fixed number, so other holders
    // of the same string do not matter.
    const unsigned int uiRefs = kName.GetRefCount();
    {
        NiTFixedStringMap<int> kMap(37);
        kMap.SetAt(kName, 1);
        kMap.SetAt(NiFixedString("other"), 2);
        kMap.SetAt(NiFixedString("m_kName"), 3); // the same handle: overwritten
        EXPECT_EQ(kMap.GetCount(), 2u);
        int iValue = 0;
        EXPECT_TRUE(kMap.GetAt(NiFixedString("m_kName"), iValue));
        EXPECT_EQ(iValue, 3);
        EXPECT_FALSE(kMap.GetAt(NiFixedString("M_KNAME"), iValue));
        // Two SetAt calls with the same handle leave a single extra reference, because the second
        // only replaces the value.
        EXPECT_EQ(kName.GetRefCount(), uiRefs + 1);
        EXPECT_TRUE(kMap.RemoveAt(kName));
        EXPECT_EQ(kMap.GetCount(), 1u);
        EXPECT_EQ(kName.GetRefCount(), uiRefs);
        // Stored once more so that the map's destructor has a key reference to give back.
        kMap.SetAt(kName, 4);
    }
    EXPECT_EQ(kName.GetRefCount(), uiRefs);
}
