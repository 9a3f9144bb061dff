#pragma once
// Runs the application's background jobs on threads of below-normal priority.
#include "platform/os/Sync.h"

#include <vector>

class GameThreadLoader
{
public:
    // Waits until every started job has ended and forgets their threads.
    void WaitAll();

private:
    std::vector<HANDLE> m_threads;
};
