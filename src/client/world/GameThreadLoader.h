#pragma once
// Runs the application's background jobs on threads of below-normal priority.
#include "platform/os/Sync.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GameThreadLoader
{
public:
    // Waits until every started job has ended and forgets their threads.
    // Starts job `job` of the application on a thread of below-normal priority; the loader
    // holds its handle until WaitAll.
    void StartJob(int32_t job);
    void WaitAll();
    size_t GetThreadCount() const { return m_threads.size(); }

private:
    std::vector<HANDLE> m_threads;
};
