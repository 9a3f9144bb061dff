#pragma once
// Thread base class: Start runs ThreadMain on a new thread; Stop asks it to end (the
// subclass polls m_bStop) and waits for it.
#include "platform/os/Sync.h"

#include <atomic>
#include <cstdint>

class CThread
{
public:
    CThread();
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // affinityMask -1 leaves the thread on every processor.
    virtual void Start(void* ignored, intptr_t affinityMask);
    // timeOut in milliseconds; -1 (INFINITE) waits as long as it takes.
    virtual void Stop(DWORD timeOut);
    virtual void ThreadMain() = 0;

    bool IsRunning() const;

protected:
    std::atomic<uint8_t> m_bStop;
    // -1 never started, the thread handle while running, 0 once it has finished.
    std::atomic<intptr_t> m_hThread;

private:
    static DWORD ThreadStartRoutine(void* thread);
    void CloseFinished();

    HANDLE m_hOsThread;
    intptr_t m_affinityMask;
};
