#include "client/world/GameThreadLoader.h"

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
