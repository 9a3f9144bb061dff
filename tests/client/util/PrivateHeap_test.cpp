/*
 * Checks the start and stop of the private heap and the memory manager, both in the proper order
 * and when a step is repeated. The fixture records the expression of each assertion report, so a
 * test can tell which check fired, or that none did. Both subjects are shared by the whole
 * process, so the teardown stops whatever a test left running and the next one starts from
 * nothing.
 */
#include "client/util/PrivateHeap.h"

#include "client/util/Assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class PrivateHeapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetAssertionRecorder(
            [this](const char* expression, const char*, const char*, int32_t) { m_reports.push_back(expression); });
    }
    void TearDown() override
    {
        // The recorder holds this fixture's address, so it goes before the fixture does.
        SetAssertionRecorder(nullptr);
        // Destroying without an instance is itself reported, hence the check.
        if (CPrivateHeap::Get())
            CPrivateHeap::Destroy();
        CMemMgr::Finalize();
    }
    std::vector<std::string> m_reports;
};
} // namespace

TEST_F(PrivateHeapTest, StartAndStopInOrder)
{
    CPrivateHeap::Create();
    CMemMgr::Initialize();
    ASSERT_NE(CPrivateHeap::Get(), nullptr);
    EXPECT_TRUE(CPrivateHeap::Get()->IsCreated());
    EXPECT_TRUE(CMemMgr::IsInitialized());
    EXPECT_EQ(CMemMgr::GetThreadId(), GetCurrentThreadId());
    EXPECT_EQ(CPrivateHeap::GetBookkeepingSize(), 0u);

    CMemMgr::Finalize();
    CPrivateHeap::Destroy();
    EXPECT_FALSE(CMemMgr::IsInitialized());
    EXPECT_EQ(CPrivateHeap::Get(), nullptr);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(PrivateHeapTest, SecondCreateReportsAndReplacesTheInstance)
{
    CPrivateHeap::Create();
    CPrivateHeap* first = CPrivateHeap::Get();
    CPrivateHeap::Create();
    ASSERT_EQ(m_reports, std::vector<std::string>{"0==ms_heap"});
    ASSERT_NE(CPrivateHeap::Get(), nullptr);
    EXPECT_TRUE(CPrivateHeap::Get()->IsCreated());
    (void)first; // released and deleted by the second Create (the sanitizers see a leak otherwise)
}

TEST_F(PrivateHeapTest, SecondDestroyReportsAndDoesNothingElse)
{
    CPrivateHeap::Create();
    CPrivateHeap::Destroy();
    EXPECT_TRUE(m_reports.empty());
    CPrivateHeap::Destroy();
    EXPECT_EQ(m_reports, std::vector<std::string>{"ms_heap"});
    EXPECT_EQ(CPrivateHeap::Get(), nullptr);
}

TEST_F(PrivateHeapTest, ReleaseTwiceIsHarmless)
{
    CPrivateHeap heap;
    EXPECT_TRUE(heap.IsCreated());
    heap.Release();
    EXPECT_FALSE(heap.IsCreated());
    heap.Release(); // and the destructor once more
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(PrivateHeapTest, SecondInitializeReports)
{
    CMemMgr::Initialize();
    EXPECT_TRUE(m_reports.empty());
    CMemMgr::Initialize();
    EXPECT_EQ(m_reports, std::vector<std::string>{"false == ms_initialized"});
    EXPECT_TRUE(CMemMgr::IsInitialized());
    CMemMgr::Finalize();
    // Finalizing clears the initialized state, so this start is a first one again and the count of
    // reports stays at 1.
    CMemMgr::Initialize();
    EXPECT_EQ(m_reports.size(), 1u);
}
