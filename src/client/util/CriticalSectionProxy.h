#pragma once
// Scoped lock over a semaphore of count one: the constructor tries the semaphore again and
// again until it has it, the destructor releases it. The guarded regions are short.
#include "platform/os/Sync.h"

class CSemaphoreProxy
{
public:
    // A null handle is reported and the wait goes on with it.
    CSemaphoreProxy(HANDLE semaphore, const char* name, bool trace);
    ~CSemaphoreProxy();
    CSemaphoreProxy(const CSemaphoreProxy&) = delete;
    CSemaphoreProxy& operator=(const CSemaphoreProxy&) = delete;

private:
    HANDLE m_hSemaphore;
};
