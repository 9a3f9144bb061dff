// Threads of the system layer: a thread made suspended waits for its resume, its handle is
// signalled when the routine has returned and gives its exit code, and a thread started after one
// was closed is made in the closed one's memory. The critical section: its owner and nesting
// count through enter, try-enter and leave on one and two threads, an entry that waits for the
// holder, and threads that count under it; the interlocked operations' results.
#include "platform/os/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// Lives on the test's stack, which works because the test waits for the thread to end before the
// work goes out of scope. The code is set before the thread is made; the run count is atomic
// because both threads use it.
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
    // The order matters: from the second case on, the handle is compared with the one closed
    // before it. Suspended and running threads alternate, so each kind takes over the memory of
    // the other.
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
            // A thread that had started by mistake would finish within the 20 ms and signal its
            // handle.
            EXPECT_EQ(WaitForSingleObject(thread, 20), static_cast<DWORD>(WAIT_TIMEOUT));
            EXPECT_EQ(work.runs.load(), 0) << "suspended";
            DWORD exitCode = 0;
            ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
            EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
            // ResumeThread gives the suspend count from before the call, and 1 means that this
            // call lets the thread run.
            EXPECT_EQ(ResumeThread(thread), 1u);
        }
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
        EXPECT_EQ(work.runs.load(), 1);
        // Starts with a value that no case uses; otherwise the case with exit code 0 would pass
        // even if the call wrote nothing.
        DWORD exitCode = 12345;
        ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
        EXPECT_EQ(exitCode, c.code);
        // The handle must be closed before the next round, since that is what frees its memory for
        // the next thread. From here on its value serves as an address to compare.
        EXPECT_TRUE(CloseHandle(thread));
        before = thread;
    }
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr) << "no routine, no thread";
}

// A second thread that runs one call at a time for the test and waits for the next.
class CSecondThread
{
public:
    CSecondThread() : m_thread([this] { Loop(); }) {}
    // The stop flag is set by a call that runs on the second thread itself. Loop therefore reads
    // and writes it on one thread, needs no atomic for it, and ends right after that call.
    ~CSecondThread()
    {
        Run([this] { m_stop = true; });
        m_thread.join();
    }
    // Returns when the call has finished, so keeping a pointer is enough even for a temporary made
    // from a lambda. There is one slot: two threads must not use Run at once, and a call must not
    // use Run itself, or it would wait for its own end.
    void Run(const std::function<void()>& call)
    {
        m_call = &call;
        // The release store makes m_call visible to Loop, which reads it after its acquire load
        // has seen true.
        m_pending.store(true, std::memory_order_release);
        while (m_pending.load(std::memory_order_acquire))
            std::this_thread::yield();
    }

private:
    void Loop()
    {
        while (!m_stop)
        {
            while (!m_pending.load(std::memory_order_acquire))
                std::this_thread::yield();
            (*m_call)();
            // Passes on what the call wrote: after Run returns, the test can read plain variables
            // such as secondId and entered.
            m_pending.store(false, std::memory_order_release);
        }
    }

    const std::function<void()>* m_call = nullptr;
    std::atomic<bool> m_pending{false};
    bool m_stop = false;
    // Must stay the last member. Members are initialised in the order of declaration, and Loop
    // reads the others as soon as the thread starts.
    std::thread m_thread;
};

enum class ESectionCall
{
    Enter,
    TryEnter,
    Leave,
};

// One call and the state expected right after it.
struct SSectionStep
{
    char who; // 'A' the test's thread, 'B' the second one
    ESectionCall call;
    // Enter and Leave have no answer, so their rows hold TRUE, the value the test starts each step
    // with.
    BOOL entered; // TryEnter's answer
    char owner;   // 'A', 'B' or '-' for none
    LONG count;
};

TEST(SyncCriticalSection, OwnerAndCountFollowEnterTryEnterAndLeaveOnTwoThreads)
{
    using C = ESectionCall;
    struct Case
    {
        const char* name;
        std::vector<SSectionStep> steps;
    };
    // An Enter row may stand only where the section is free or already held by the same thread.
    // The steps run one after another, so an Enter that had to wait would wait forever. Each case
    // ends with the section free, because it is deleted afterwards.
    const Case cases[] = {
        {"the owner enters again by its count",
         {{'A', C::Enter, TRUE, 'A', 1},
          {'A', C::Enter, TRUE, 'A', 2},
          {'A', C::TryEnter, TRUE, 'A', 3},
          {'A', C::Leave, TRUE, 'A', 2},
          {'A', C::Leave, TRUE, 'A', 1},
          {'A', C::Leave, TRUE, '-', 0},
          {'A', C::TryEnter, TRUE, 'A', 1},
          {'A', C::Leave, TRUE, '-', 0}}},
        {"another thread's try-enter fails while the section is held",
         {{'A', C::Enter, TRUE, 'A', 1},
          {'B', C::TryEnter, FALSE, 'A', 1},
          {'A', C::Leave, TRUE, '-', 0},
          {'B', C::TryEnter, TRUE, 'B', 1},
          {'A', C::TryEnter, FALSE, 'B', 1},
          {'B', C::Leave, TRUE, '-', 0}}},
        {"a section held twice passes on only when left twice",
         {{'A', C::Enter, TRUE, 'A', 1},
          {'A', C::Enter, TRUE, 'A', 2},
          {'A', C::Leave, TRUE, 'A', 1},
          {'B', C::TryEnter, FALSE, 'A', 1},
          {'A', C::Leave, TRUE, '-', 0},
          {'B', C::Enter, TRUE, 'B', 1},
          {'B', C::TryEnter, TRUE, 'B', 2},
          {'A', C::TryEnter, FALSE, 'B', 2},
          {'B', C::Leave, TRUE, 'B', 1},
          {'A', C::TryEnter, FALSE, 'B', 1},
          {'B', C::Leave, TRUE, '-', 0},
          {'A', C::Enter, TRUE, 'A', 1},
          {'A', C::Leave, TRUE, '-', 0}}},
    };
    CSecondThread second;
    DWORD secondId = 0;
    // The id has to be asked for on the second thread itself, as the call names its caller.
    second.Run([&] { secondId = GetCurrentThreadId(); });
    const DWORD firstId = GetCurrentThreadId();
    ASSERT_NE(firstId, 0u);
    ASSERT_NE(secondId, 0u);
    ASSERT_NE(firstId, secondId);
    EXPECT_EQ(GetCurrentThreadId(), firstId) << "the id is the same at every call";
    for (const Case& c : cases)
    {
        CRITICAL_SECTION cs;
        InitializeCriticalSection(&cs);
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const SSectionStep& step = c.steps[i];
            BOOL entered = TRUE;
            // Built once as a std::function, so the same step can run here or be handed to the
            // second thread.
            const std::function<void()> call = [&] {
                switch (step.call)
                {
                case C::Enter: EnterCriticalSection(&cs); break;
                case C::TryEnter: entered = TryEnterCriticalSection(&cs); break;
                case C::Leave: LeaveCriticalSection(&cs); break;
                }
            };
            if (step.who == 'A')
                call();
            else
                second.Run(call);
            // 0 stands for no owner, which works because both ids were checked to be nonzero.
            const DWORD owner = step.owner == 'A' ? firstId : step.owner == 'B' ? secondId : 0;
            EXPECT_EQ(entered, step.entered) << c.name << ", step " << i;
            EXPECT_EQ(cs.OwningThread.load(), owner) << c.name << ", step " << i;
            EXPECT_EQ(cs.RecursionCount.load(), step.count) << c.name << ", step " << i;
        }
        DeleteCriticalSection(&cs);
    }
}

TEST(SyncCriticalSection, AnEntryWaitsForTheHolderToLeaveWholly)
{
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    // Entered twice, so the first leave below brings the count from 2 to 1 and must not let the
    // waiter in.
    EnterCriticalSection(&cs);
    std::atomic<bool> entered{false};
    std::atomic<DWORD> waiterId{0};
    std::thread waiter([&] {
        waiterId = GetCurrentThreadId();
        EnterCriticalSection(&cs);
        entered = true;
        LeaveCriticalSection(&cs);
    });
    // Gives the waiter time to reach its entry.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered.load()) << "held twice";
    LeaveCriticalSection(&cs);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(entered.load()) << "still held once";
    EXPECT_EQ(cs.OwningThread.load(), GetCurrentThreadId());
    // The count reaches 0 here, and the waiter, blocked until now, can enter. The join then makes
    // its enter and leave complete before the state is read.
    LeaveCriticalSection(&cs);
    waiter.join();
    EXPECT_TRUE(entered.load());
    EXPECT_EQ(cs.OwningThread.load(), 0u);
    EXPECT_EQ(cs.RecursionCount.load(), 0);
    EXPECT_TRUE(TryEnterCriticalSection(&cs)) << "the waiter's leave freed it";
    LeaveCriticalSection(&cs);
    DeleteCriticalSection(&cs);
}

TEST(SyncCriticalSection, ThreadsCountingUnderTheSectionLoseNoCount)
{
    // Nested entries and try-enters on four threads; the count itself is a plain integer.
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    // Neither atomic nor volatile: the section alone protects it, and two threads inside at once
    // could lose an increment.
    long counted = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < ROUNDS; ++i)
            {
                // Rounds 0, 4, 8 and so on enter by retrying TryEnter, which is 5000 of each
                // thread's 20000; the others block in Enter. Both ways in thus compete with each
                // other.
                if ((i & 3) == 0)
                {
                    while (!TryEnterCriticalSection(&cs))
                        std::this_thread::yield();
                }
                else
                {
                    EnterCriticalSection(&cs);
                }
                // The second entry raises the count to 2, so the first leave keeps the section
                // held and the second frees it. Each round needs both leaves.
                EnterCriticalSection(&cs);
                ++counted;
                LeaveCriticalSection(&cs);
                LeaveCriticalSection(&cs);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // 4 threads of 20000 rounds give 80000.
    EXPECT_EQ(counted, static_cast<long>(THREADS) * ROUNDS);
    EXPECT_EQ(cs.OwningThread.load(), 0u);
    EXPECT_EQ(cs.RecursionCount.load(), 0);
    DeleteCriticalSection(&cs);
}

TEST(SyncInterlocked, EachOperationGivesTheValueItIsKnownBy)
{
    // Increment and decrement give the new value; exchange, compare-exchange and exchange-add
    // the old one; compare-exchange stores only over its comparand.
    struct Case
    {
        const char* name;
        LONG start;
        std::function<LONG(volatile LONG*)> call;
        LONG result;
        LONG after;
    };
    // For example, exchange-add of -3 to 10 returns 10 and leaves 7, and the unequal
    // compare-exchange finds 6 instead of 5, returns 6 and stores nothing. The step from -1 to 0
    // checks the result that code counting references tests for.
    const Case cases[] = {
        {"increment", 41, [](volatile LONG* v) { return InterlockedIncrement(v); }, 42, 42},
        {"increment past -1", -1, [](volatile LONG* v) { return InterlockedIncrement(v); }, 0, 0},
        {"decrement", 1, [](volatile LONG* v) { return InterlockedDecrement(v); }, 0, 0},
        {"exchange", 7, [](volatile LONG* v) { return InterlockedExchange(v, 9); }, 7, 9},
        {"compare-exchange, equal", 5, [](volatile LONG* v) { return InterlockedCompareExchange(v, 8, 5); }, 5, 8},
        {"compare-exchange, unequal", 6, [](volatile LONG* v) { return InterlockedCompareExchange(v, 8, 5); }, 6, 6},
        {"exchange-add", 10, [](volatile LONG* v) { return InterlockedExchangeAdd(v, -3); }, 10, 7},
    };
    for (const Case& c : cases)
    {
        volatile LONG value = c.start;
        EXPECT_EQ(c.call(&value), c.result) << c.name;
        EXPECT_EQ(value, c.after) << c.name;
    }
}

TEST(SyncInterlocked, ThreadsCountingTogetherLoseNoCount)
{
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 50000;
    volatile LONG counted = 0;
    volatile LONG swapped = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back([&] {
            for (int i = 0; i < ROUNDS; ++i)
            {
                // Each round adds 1 and 2 and takes 1 away, a net 2, so the total is 2 * 4 * 50000
                // = 400000.
                InterlockedIncrement(&counted);
                InterlockedExchangeAdd(&counted, 2);
                InterlockedDecrement(&counted);
                // A failed compare-exchange gives the value that was there: try again from it.
                LONG seen = InterlockedExchangeAdd(&swapped, 0);
                // Leaves the loop when the old value equals the expected one, which means that
                // seen + 1 was stored. If another thread had moved the value from 5 to 6, the call
                // returns 6 and the next try stores 7. Each round thus adds exactly one, 200000 in
                // all.
                for (;;)
                {
                    const LONG was = InterlockedCompareExchange(&swapped, seen + 1, seen);
                    if (was == seen)
                        break;
                    seen = was;
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counted, 2L * THREADS * ROUNDS);
    EXPECT_EQ(swapped, static_cast<LONG>(THREADS) * ROUNDS);
}
} // namespace
