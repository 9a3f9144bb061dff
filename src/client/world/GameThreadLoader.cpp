#include "client/world/GameThreadLoader.h"

#include "client/app/GameApp.h"
#include "client/util/Assert.h"
#include "platform/os/Time.h"

void GameThreadLoader::WaitAll()
{
    for (HANDLE thread : m_threads)
    {
        while (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0)
            Sleep(1);
        CloseHandle(thread);
    }
    m_threads.clear();
}

namespace
{
DWORD RunPreLoad(void*)
{
    CGameApp::PreLoad();
    return 0;
}
} // namespace

void GameThreadLoader::StartJob(int32_t job)
{
    // Job 0 is the start-up pre-load; no other job exists.
    KASSERT(job == 0);
    if (job != 0)
        return;
    HANDLE thread = CreateThread(nullptr, 0, RunPreLoad, nullptr, CREATE_SUSPENDED, nullptr);
    KASSERT(thread);
    if (!thread)
        return;
    SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(thread);
    m_threads.push_back(thread);
}
