/*
 * Builds Windows-style events, semaphores, threads, critical sections and thread-local slots on
 * the C++ library, pthreads and a few Linux calls. A HANDLE points to an OsKernelObject; each kind
 * guards its state with its own mutex and condition variable and waits through WaitOn. The free
 * functions use dynamic_cast to find the kind, so a null handle or one of another kind gets a
 * failure result. CloseHandle deletes the object outright, with no count of users, so no other
 * thread may still be using the handle.
 */
#include "platform/os/Sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

// 0 means not read yet, as no thread has that id. constinit rules out start-up code, so the inline
// reader in the header needs no initialisation check.
thread_local constinit DWORD t_osThreadId = 0;

DWORD OsReadThreadId()
{
    // The kernel's id rather than the pthread_t, because setpriority needs it to address one
    // thread.
    t_osThreadId = static_cast<DWORD>(syscall(SYS_gettid));
    return t_osThreadId;
}

void InitializeCriticalSection(CRITICAL_SECTION* cs)
{
    // Relaxed order is enough, since no other thread may use the section until it has been set up.
    cs->LockState.store(0, std::memory_order_relaxed);
    cs->OwningThread.store(0, std::memory_order_relaxed);
    cs->RecursionCount.store(0, std::memory_order_relaxed);
}

void DeleteCriticalSection(CRITICAL_SECTION*)
{}

// Reached when the quick take in EnterCriticalSection fails; the caller records the owner
// afterwards. With the state at 1, the exchange leaves 2 and the thread sleeps; the leave stores 0
// and wakes it, and its next exchange returns 0, so it holds the section. If the leave comes
// between exchange and wait, the state is no longer 2 and the wait returns at once.
void OsWaitCriticalSection(CRITICAL_SECTION* cs)
{
    // Marks the section as having a sleeper before each sleep, so the holder's leave wakes one;
    // an exchange that finds it free takes it (still marked, so the leave wakes the next).
    while (cs->LockState.exchange(2, std::memory_order_acquire) != 0)
        cs->LockState.wait(2, std::memory_order_relaxed);
}

// LockState is already 0 when this runs. Waking one thread is enough, because it takes the section
// marked 2 and its own leave wakes the next.
void OsWakeCriticalSection(CRITICAL_SECTION* cs)
{
    cs->LockState.notify_one();
}

namespace
{
// Returns whether the condition holds, with the lock held again, so the caller can use up the
// signal before another thread sees it. With ms at 0 it only tests the condition.
bool WaitOn(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD ms, auto ready)
{
    // Handled apart because, taken as a number of milliseconds, INFINITE would be a wait that
    // ends.
    if (ms == INFINITE)
    {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(ms), ready);
}

class OsEvent final : public OsKernelObject
{
public:
    OsEvent(bool manual, bool initial) : m_manual(manual), m_signalled(initial) {}
    DWORD Wait(DWORD ms) override
    {
        std::unique_lock lock(m_mutex);
        if (!WaitOn(m_cv, lock, ms, [this] { return m_signalled; }))
            return WAIT_TIMEOUT;
        // Cleared under the same lock that saw it set, so one Set lets one waiter through. A
        // manual event stays set until Reset.
        if (!m_manual)
            m_signalled = false;
        return WAIT_OBJECT_0;
    }
    void Set()
    {
        std::lock_guard lock(m_mutex);
        // Kept when nobody waits, so a later Wait returns at once. Setting an event that is
        // already set adds nothing.
        m_signalled = true;
        if (m_manual)
            m_cv.notify_all();
        else
            m_cv.notify_one();
    }
    void Reset()
    {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_manual;
    bool m_signalled;
};

class OsSemaphore final : public OsKernelObject
{
public:
    OsSemaphore(LONG initial, LONG maximum) : m_count(initial), m_max(maximum) {}
    DWORD Wait(DWORD ms) override
    {
        std::unique_lock lock(m_mutex);
        if (!WaitOn(m_cv, lock, ms, [this] { return m_count > 0; }))
            return WAIT_TIMEOUT;
        --m_count;
        return WAIT_OBJECT_0;
    }
    bool Release(LONG n, LONG* previous)
    {
        std::lock_guard lock(m_mutex);
        // All or nothing: with a count of 2 and a maximum of 3, releasing 2 is refused, the count
        // stays 2 and *previous is not written.
        if (n <= 0 || m_count + n > m_max)
            return false;
        if (previous)
            *previous = m_count;
        m_count += n;
        for (LONG i = 0; i < n; ++i)
            m_cv.notify_one();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    LONG m_count;
    LONG m_max;
};

// The memory of ended threads' objects, for the next thread: a thread started for every pass of
// a worker (the unload thread's) then takes nothing from the heap.
class OsThreadMemory
{
public:
    static void* Take(size_t size)
    {
        // The store holds blocks of just one size, so a request of any other size goes to the
        // heap.
        if (size == BlockSize())
        {
            std::lock_guard lock(Mutex());
            std::vector<void*>& blocks = Blocks();
            if (!blocks.empty())
            {
                void* block = blocks.back();
                blocks.pop_back();
                return block;
            }
        }
        return ::operator new(size);
    }
    static void Give(void* block, size_t size) noexcept
    {
        if (size == BlockSize())
        {
            std::lock_guard lock(Mutex());
            std::vector<void*>& blocks = Blocks();
            // Below KEPT the push_back fits in the room reserved by Blocks and cannot allocate,
            // which this noexcept function relies on.
            if (blocks.size() < KEPT)
            {
                blocks.push_back(block);
                return;
            }
        }
        ::operator delete(block);
    }

private:
    static constexpr size_t KEPT = 16;
    // Defined after OsThread, whose size it returns and which is not complete here.
    static size_t BlockSize();
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    // Made with its room at the first use and kept to the process's end (the blocks are few).
    static std::vector<void*>& Blocks()
    {
        static std::vector<void*>* blocks = [] {
            auto* made = new std::vector<void*>;
            made->reserve(KEPT);
            return made;
        }();
        return *blocks;
    }
};

class OsThread final : public OsKernelObject
{
public:
    // Started() tells whether the system made the thread.
    OsThread(LPTHREAD_START_ROUTINE start, void* parameter, bool suspended)
        : m_start(start), m_parameter(parameter), m_suspended(suspended)
    {
        // The new thread may enter Main before this constructor returns. That works because the
        // fields Main uses are initialised before the body, and it does not touch m_thread or
        // m_started.
        m_started = pthread_create(&m_thread, nullptr, &OsThread::Entry, this) == 0;
    }
    ~OsThread() override
    {
        // A thread still suspended would never end and the join below would hang. Closing the
        // handle of a suspended thread therefore lets it run, and closing from another thread
        // blocks until the routine has returned.
        Resume();
        if (m_started)
        {
            if (pthread_equal(m_thread, pthread_self()))
                pthread_detach(m_thread);
            else
                pthread_join(m_thread, nullptr);
        }
    }
    // CloseHandle deletes through the base class; its virtual destructor makes that delete find
    // the operator of this class, so the block returns to the store.
    static void* operator new(size_t size) { return OsThreadMemory::Take(size); }
    static void operator delete(void* block, size_t size) noexcept { OsThreadMemory::Give(block, size); }
    bool Started() const { return m_started; }
    DWORD Wait(DWORD ms) override
    {
        std::unique_lock lock(m_mutex);
        return WaitOn(m_cv, lock, ms, [this] { return m_done; }) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    DWORD Resume()
    {
        std::lock_guard lock(m_mutex);
        DWORD previous = m_suspended ? 1 : 0;
        m_suspended = false;
        // Wakes all, because waits for the start, the resume and the end share this variable and a
        // single wake could reach the wrong one.
        m_cv.notify_all();
        return previous;
    }
    void SetPriority(int priority)
    {
        // Stored before m_tid is tested, while Main sets m_tid before it applies the priority.
        // Whichever comes second sees the other's write, so a change made during the start is not
        // lost.
        m_priority = priority;
        if (m_tid != 0)
            ApplyPriority();
    }
    int GetPriority() const { return m_priority; }
    bool ExitCode(DWORD* code)
    {
        // The code and the done flag are set together under this lock. A routine that itself
        // returns 259 looks as if it were still running.
        std::lock_guard lock(m_mutex);
        *code = m_done ? m_exitCode : STILL_ACTIVE;
        return true;
    }
    DWORD Id() const { return m_tid; }
    void WaitStarted()
    {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_tid != 0; });
    }

private:
    // Each step below normal adds 5 to the nice value: -1 gives 5 and -2 gives 10.
    void ApplyPriority()
    {
        // Below-normal threads get a higher nice value; raising priority needs rights we
        // may not have, so only lowering is applied.
        if (m_priority < 0)
            setpriority(PRIO_PROCESS, static_cast<id_t>(m_tid), -m_priority * 5);
    }
    static void* Entry(void* self)
    {
        static_cast<OsThread*>(self)->Main();
        return nullptr;
    }
    void Main()
    {
        {
            // The block frees the lock before the routine runs; held any longer, it would block
            // Wait, Resume and ExitCode until the thread ended.
            std::unique_lock lock(m_mutex);
            // Published before the wait for Resume, so WaitStarted returns for a suspended thread
            // too.
            m_tid = GetCurrentThreadId();
            m_cv.notify_all();
            m_cv.wait(lock, [this] { return !m_suspended; });
        }
        ApplyPriority();
        DWORD code = m_start(m_parameter);
        std::lock_guard lock(m_mutex);
        m_exitCode = code;
        m_done = true;
        m_cv.notify_all();
    }

    LPTHREAD_START_ROUTINE m_start;
    void* m_parameter;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_suspended;
    bool m_done = false;
    DWORD m_exitCode = 0;
    // Atomic because Id and SetPriority read it without the mutex.
    std::atomic<DWORD> m_tid{0};
    std::atomic<int> m_priority{THREAD_PRIORITY_NORMAL};
    pthread_t m_thread{};
    bool m_started = false;
};

size_t OsThreadMemory::BlockSize()
{
    return sizeof(OsThread);
}
} // namespace

// Attributes and name are ignored, so two events created with the same name are separate objects.
HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const char*)
{
    return new OsEvent(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE event)
{
    auto* e = dynamic_cast<OsEvent*>(event);
    if (!e)
        return FALSE;
    e->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto* e = dynamic_cast<OsEvent*>(event);
    if (!e)
        return FALSE;
    e->Reset();
    return TRUE;
}

HANDLE CreateSemaphore(void*, LONG initialCount, LONG maximumCount, const char*)
{
    if (initialCount < 0 || maximumCount <= 0 || initialCount > maximumCount)
        return nullptr;
    return new OsSemaphore(initialCount, maximumCount);
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    auto* s = dynamic_cast<OsSemaphore*>(semaphore);
    return (s && s->Release(releaseCount, previousCount)) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return handle ? handle->Wait(milliseconds) : WAIT_FAILED;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!handle)
        return FALSE;
    delete handle;
    return TRUE;
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD creationFlags, DWORD* threadId)
{
    if (!start)
        return nullptr;
    auto* thread = new OsThread(start, parameter, (creationFlags & CREATE_SUSPENDED) != 0);
    if (!thread->Started())
    {
        // Here the destructor skips the join, as there is no thread to wait for.
        delete thread;
        return nullptr;
    }
    // Without this wait the id could still be 0 when it is handed out below.
    thread->WaitStarted();
    if (threadId)
        *threadId = thread->Id();
    return thread;
}

DWORD ResumeThread(HANDLE thread)
{
    auto* t = dynamic_cast<OsThread*>(thread);
    // 1 if the thread was suspended, 0 if it was already running, and the largest DWORD for a
    // handle that is not a thread.
    return t ? t->Resume() : static_cast<DWORD>(-1);
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    auto* t = dynamic_cast<OsThread*>(thread);
    if (!t)
        return FALSE;
    t->SetPriority(priority);
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    auto* t = dynamic_cast<OsThread*>(thread);
    return t ? t->GetPriority() : THREAD_PRIORITY_NORMAL;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto* t = dynamic_cast<OsThread*>(thread);
    return (t && exitCode && t->ExitCode(exitCode)) ? TRUE : FALSE;
}

namespace
{
constexpr DWORD TLS_SLOTS = 128;
std::mutex g_tlsMutex;
bool g_tlsUsed[TLS_SLOTS];
// One array for each thread, so reading and writing values needs no lock; the mutex guards only
// which slots are taken. A slot the thread has never set reads as null.
thread_local void* t_tlsValues[TLS_SLOTS];
} // namespace

DWORD TlsAlloc()
{
    std::lock_guard lock(g_tlsMutex);
    for (DWORD i = 0; i < TLS_SLOTS; ++i)
    {
        if (!g_tlsUsed[i])
        {
            g_tlsUsed[i] = true;
            return i;
        }
    }
    return TLS_OUT_OF_INDEXES;
}

BOOL TlsFree(DWORD index)
{
    std::lock_guard lock(g_tlsMutex);
    if (index >= TLS_SLOTS || !g_tlsUsed[index])
        return FALSE;
    g_tlsUsed[index] = false;
    return TRUE;
}

void* TlsGetValue(DWORD index)
{
    return index < TLS_SLOTS ? t_tlsValues[index] : nullptr;
}

BOOL TlsSetValue(DWORD index, void* value)
{
    if (index >= TLS_SLOTS)
        return FALSE;
    t_tlsValues[index] = value;
    return TRUE;
}

DWORD OsGetProcessorCount()
{
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 when it cannot tell; the caller then gets 1, never 0.
    return n > 0 ? static_cast<DWORD>(n) : 1u;
}
