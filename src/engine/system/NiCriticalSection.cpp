/*
 * Updates owner and depth while the critical section is held, which keeps the two in step.
 */
#include "engine/system/NiCriticalSection.h"

NiCriticalSection::NiCriticalSection() : m_ulThreadOwner(0), m_uiLockCount(0)
{
    InitializeCriticalSection(&m_kCriticalSection);
}

NiCriticalSection::~NiCriticalSection()
{
    DeleteCriticalSection(&m_kCriticalSection);
}

void NiCriticalSection::Lock()
{
    EnterCriticalSection(&m_kCriticalSection);
    m_ulThreadOwner = GetCurrentThreadId();
    m_uiLockCount++;
}

void NiCriticalSection::Unlock()
{
    m_uiLockCount--;
    // Cleared before leaving, as a later write could wipe the next holder's id.
    if (m_uiLockCount == 0)
        m_ulThreadOwner = 0;
    LeaveCriticalSection(&m_kCriticalSection);
}
