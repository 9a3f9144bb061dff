#pragma once

#include "engine/main/NiFixedStringTable.h"

// A handle into the process-wide fixed-string table: equal texts share one
// handle, so names compare by pointer.
class NiFixedString
{
public:
    NiFixedString() : m_kHandle(nullptr) {}
    NiFixedString(const char* pcString);
    NiFixedString(const NiFixedString& kString);
    ~NiFixedString();

    NiFixedString& operator=(const NiFixedString& kString);
    NiFixedString& operator=(const char* pcString);

    const char* GetString() const { return m_kHandle; }
    operator const char*() const { return m_kHandle; }
    bool Exists() const { return m_kHandle != nullptr; }
    unsigned int GetLength() const;
    unsigned int GetRefCount() const;

    bool Equals(const char* pcString) const;
    bool Contains(const char* pcString) const;
    // Whether the text occurs anywhere in this string, letter case ignored; false for a
    // missing string or a missing or empty text (true for the string's own characters).
    bool ContainsNoCase(const char* pcString) const;

    bool operator==(const NiFixedString& kString) const { return m_kHandle == kString.m_kHandle; }
    bool operator!=(const NiFixedString& kString) const { return m_kHandle != kString.m_kHandle; }
    bool operator<(const NiFixedString& kString) const { return m_kHandle < kString.m_kHandle; }

    NiGlobalStringTable::GlobalStringHandle GetHandle() const { return m_kHandle; }

private:
    NiGlobalStringTable::GlobalStringHandle m_kHandle;
};

// Copies the text into a path buffer, standardises its separators and
// assigns it back.
void NiStandardizeFixedString(NiFixedString& kString);
