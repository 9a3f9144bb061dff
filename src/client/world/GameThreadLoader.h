#pragma once
// Runs the application's start-up jobs on threads of below-normal priority, joined at the end of
// start-up.
#include "platform/os/Sync.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GameThreadLoader
{
public:
    // Starts the job on a thread of its own; the loader holds its handle until
    // WaitingForThreadExit. When no thread can be made after a few attempts the job runs here,
    // on the caller.
    void StartJob(int32_t job);
    // Waits until every started job has ended and forgets their threads.
    void WaitingForThreadExit();
    size_t GetThreadCount() const { return m_threads.size(); }
    // Job 0 is the application's pre-load of its data tables; other jobs do nothing.
    static void RunJob(int32_t job);

private:
    static HANDLE CreateJobThread(int32_t job);
    static DWORD ThreadMain(void* record);

    std::vector<HANDLE> m_threads;
};
