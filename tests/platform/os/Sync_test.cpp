// Threads of the system layer: a thread made suspended waits for its resume, its handle is
// signalled when the routine has returned and gives its exit code, and a thread started after one
// was closed is made in the closed one's memory.
#include "platform/os/Sync.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
struct SThreadWork
{
    std::atomic<int> runs{0};
    DWORD code = 0;
};

DWORD CountRun(void* parameter)
{
    auto* work = static_cast<SThreadWork*>(parameter);
    work->runs.fetch_add(1);
    return work->code;
}

TEST(SyncThread, ASuspendedThreadRunsOnResumeAndItsHandleTellsTheEnd)
{
    struct Case
    {
        DWORD flags;
        DWORD code;
    };
    const Case cases[] = {{CREATE_SUSPENDED, 7}, {0, 42}, {CREATE_SUSPENDED, 0}};
    HANDLE before = nullptr;
    for (const Case& c : cases)
    {
        SThreadWork work;
        work.code = c.code;
        DWORD id = 0;
        HANDLE thread = CreateThread(nullptr, 0, &CountRun, &work, c.flags, &id);
        ASSERT_NE(thread, nullptr);
        EXPECT_NE(id, 0u) << "the thread's id is known at once";
        if (before)
        {
            EXPECT_EQ(thread, before) << "made in the memory of the thread closed before";
        }
        if (c.flags & CREATE_SUSPENDED)
        {
            EXPECT_EQ(WaitForSingleObject(thread, 20), static_cast<DWORD>(WAIT_TIMEOUT));
            EXPECT_EQ(work.runs.load(), 0) << "suspended";
            DWORD exitCode = 0;
            ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
            EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
            EXPECT_EQ(ResumeThread(thread), 1u);
        }
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(work.runs.load(), 1);
        DWORD exitCode = 12345;
        ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
        EXPECT_EQ(exitCode, c.code);
        EXPECT_TRUE(CloseHandle(thread));
        before = thread;
    }
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr) << "no routine, no thread";
}
} // namespace
