/*
 * Turns a job number into a running thread. StartJob has CreateJobThread pass the number in a heap
 * record, ThreadMain unpacks it and calls RunJob, and WaitingForThreadExit joins through the
 * stored handles. The handle list has no lock, so starting and waiting must not overlap.
 */
#include "client/world/GameThreadLoader.h"

#include "client/app/GameApp.h"
#include "client/util/Assert.h"
#include "platform/os/Time.h"

#include <new>

namespace
{
// Attempts to make a job's thread before the job runs on the caller.
constexpr int GAME_THREAD_LOADER_ATTEMPTS = 5;

struct SGameThreadJob
{
    int32_t job;
};
} // namespace

void GameThreadLoader::RunJob(int32_t job)
{
    if (job == 0)
        CGameApp::PreLoad();
}

DWORD GameThreadLoader::ThreadMain(void* record)
{
    const int32_t job = static_cast<SGameThreadJob*>(record)->job;
    // The new thread owns the record and frees it before the job, which needs just the copied
    // number.
    delete static_cast<SGameThreadJob*>(record);
    RunJob(job);
    return 0;
}

HANDLE GameThreadLoader::CreateJobThread(int32_t job)
{
    for (int attempt = 0; attempt < GAME_THREAD_LOADER_ATTEMPTS; ++attempt)
    {
        auto* record = new (std::nothrow) SGameThreadJob{job};
        // A failed allocation ends the attempts at once; only a failed thread creation is retried.
        if (!record)
            return nullptr;
        // Suspended until its priority is set.
        HANDLE thread = CreateThread(nullptr, 0, &GameThreadLoader::ThreadMain, record, CREATE_SUSPENDED, nullptr);
        if (thread)
        {
            SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
            ResumeThread(thread);
            return thread;
        }
        // No thread took the record, so it is still owned here.
        delete record;
    }
    return nullptr;
}

void GameThreadLoader::StartJob(int32_t job)
{
    if (HANDLE thread = CreateJobThread(job))
    {
        m_threads.push_back(thread);
        return;
    }
    DebugTrace("GameThreadLoader: no thread for job %d; it runs at once", job);
    RunJob(job);
}

void GameThreadLoader::WaitingForThreadExit()
{
    for (HANDLE thread : m_threads)
    {
        // Polls with a zero timeout; any result other than a timeout, a failure included, ends the
        // wait.
        while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT)
            Sleep(1);
        CloseHandle(thread);
    }
    // The handles are closed, so a later call must not find them.
    m_threads.clear();
}
