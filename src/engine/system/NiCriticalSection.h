#pragma once
// The engine's recursive lock: a critical section that also keeps the id of the thread that
// holds it and how deeply that thread has entered it.
#include "platform/os/Sync.h"

class NiCriticalSection
{
public:
    NiCriticalSection();
    ~NiCriticalSection();
    NiCriticalSection(const NiCriticalSection&) = delete;
    NiCriticalSection& operator=(const NiCriticalSection&) = delete;

    void Lock();
    void Unlock();

    // Id of the holding thread, 0 when free.
    DWORD GetOwningThreadID() const { return m_ulThreadOwner; }
    unsigned int GetCurrentLockCount() const { return m_uiLockCount; }

protected:
    CRITICAL_SECTION m_kCriticalSection;
    volatile DWORD m_ulThreadOwner;
    unsigned int m_uiLockCount;
};

// Holds a critical section for the scope it is made in.
class NiCriticalSectionLock
{
public:
    explicit NiCriticalSectionLock(NiCriticalSection& kSection) : m_kSection(kSection) { m_kSection.Lock(); }
    ~NiCriticalSectionLock() { m_kSection.Unlock(); }
    NiCriticalSectionLock(const NiCriticalSectionLock&) = delete;
    NiCriticalSectionLock& operator=(const NiCriticalSectionLock&) = delete;

private:
    NiCriticalSection& m_kSection;
};
