#pragma once
// Scoped lock over a critical section; the name is only a label.
#include "platform/os/Sync.h"

class CCriticalSectionProxy
{
public:
    CCriticalSectionProxy(CRITICAL_SECTION* section, const char* /*name*/ = nullptr) : m_section(section)
    {
        EnterCriticalSection(m_section);
    }
    // Takes over a section the caller has entered already (TryEnterCriticalSection).
    enum EnteredTag
    {
        Entered
    };
    CCriticalSectionProxy(CRITICAL_SECTION* section, EnteredTag) : m_section(section) {}
    ~CCriticalSectionProxy() { LeaveCriticalSection(m_section); }
    CCriticalSectionProxy(const CCriticalSectionProxy&) = delete;
    CCriticalSectionProxy& operator=(const CCriticalSectionProxy&) = delete;

private:
    CRITICAL_SECTION* m_section;
};
