#pragma once
// Scoped lock over a semaphore of count one: the constructor waits until it has the semaphore
// (sleeping while another holds it), the destructor releases it.
#include "platform/os/Sync.h"

class CSemaphoreProxy
{
public:
    // A null handle is reported and nothing is waited on or released.
    CSemaphoreProxy(HANDLE hSemaphore, const char* name, bool trace);
    ~CSemaphoreProxy();
    CSemaphoreProxy(const CSemaphoreProxy&) = delete;
    CSemaphoreProxy& operator=(const CSemaphoreProxy&) = delete;

private:
    HANDLE m_hSemaphore;
};
