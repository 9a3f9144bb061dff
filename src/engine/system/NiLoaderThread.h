#pragma once
// The thread on which a stream loads in the background, and its suspension.
#include "platform/os/WinTypes.h"

class NiLoaderThread
{
public:
    NiLoaderThread() = default;
    NiLoaderThread(const NiLoaderThread&) = delete;
    NiLoaderThread& operator=(const NiLoaderThread&) = delete;

    void SetThread(HANDLE hThread)
    {
        m_hThread = hThread;
        m_bSuspended = false;
    }
    HANDLE GetThread() const { return m_hThread; }
    bool IsSuspended() const { return m_bSuspended; }

    // The previous suspend count, or -1 when there is no thread or it cannot be suspended.
    int Suspend();

protected:
    HANDLE m_hThread = nullptr;
    bool m_bSuspended = false;
};
