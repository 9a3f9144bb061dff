#include "engine/main/NiFixedString.h"

#include "engine/system/NiPath.h"

#include <cstring>
#include <strings.h>

NiFixedString::NiFixedString(const char* pcString) : m_kHandle(NiFixedStringTable::AddString(pcString))
{}

NiFixedString::NiFixedString(const NiFixedString& kString) : m_kHandle(kString.m_kHandle)
{
    NiFixedStringTable::IncRefCount(m_kHandle);
}

NiFixedString::~NiFixedString()
{
    NiFixedStringTable::ReleaseString(m_kHandle);
}

NiFixedString& NiFixedString::operator=(const NiFixedString& kString)
{
    if (m_kHandle != kString.m_kHandle)
    {
        NiGlobalStringTable::GlobalStringHandle kOld = m_kHandle;
        NiFixedStringTable::IncRefCount(kString.m_kHandle);
        m_kHandle = kString.m_kHandle;
        NiFixedStringTable::ReleaseString(kOld);
    }
    return *this;
}

NiFixedString& NiFixedString::operator=(const char* pcString)
{
    if (m_kHandle != pcString)
    {
        NiGlobalStringTable::GlobalStringHandle kOld = m_kHandle;
        m_kHandle = NiFixedStringTable::AddString(pcString);
        NiFixedStringTable::ReleaseString(kOld);
    }
    return *this;
}

unsigned int NiFixedString::GetLength() const
{
    return NiFixedStringTable::GetLength(m_kHandle);
}

unsigned int NiFixedString::GetRefCount() const
{
    return NiFixedStringTable::GetRefCount(m_kHandle);
}

bool NiFixedString::Equals(const char* pcString) const
{
    if (pcString == m_kHandle)
        return true;
    if (!pcString || !m_kHandle)
        return false;
    return strcmp(pcString, m_kHandle) == 0;
}

bool NiFixedString::Contains(const char* pcString) const
{
    if (m_kHandle && pcString == m_kHandle)
        return true;
    if (!pcString || !m_kHandle || !pcString[0])
        return false;
    return strstr(m_kHandle, pcString) != nullptr;
}

bool NiFixedString::ContainsNoCase(const char* pcString) const
{
    if (m_kHandle && pcString == m_kHandle)
        return true;
    if (!pcString || !m_kHandle || !pcString[0])
        return false;
    const size_t stText = strlen(pcString);
    const size_t stLength = strlen(m_kHandle);
    for (size_t stStart = 0; stStart + stText <= stLength; stStart++)
    {
        if (strncasecmp(m_kHandle + stStart, pcString, stText) == 0)
            return true;
    }
    return false;
}

void NiStandardizeFixedString(NiFixedString& kString)
{
    if (!kString.Exists())
        return;
    char acBuffer[260];
    strncpy(acBuffer, kString.GetString(), sizeof(acBuffer) - 1);
    acBuffer[sizeof(acBuffer) - 1] = '\0';
    NiPath::Standardize(acBuffer);
    kString = acBuffer;
}
