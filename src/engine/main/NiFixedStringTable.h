#pragma once

#include "engine/main/NiTArray.h"
#include "engine/system/NiCriticalSection.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

// The process-wide table of fixed strings. Every distinct text is stored once
// in a record with a reference count, its length and its hash bucket; the
// handle points at the text, the header lies just before it.
class NiFixedStringTable : public NiMemObject
{
public:
    typedef char* GlobalStringHandle;

    enum
    {
        NUM_BUCKETS = 513,
        GROW_STEP = 10,
        MAX_STRING_LENGTH = 65535
    };

    static void Init();
    static void Shutdown();
    static NiFixedStringTable* Get() { return ms_pkTable; }

    static unsigned int HashString(const char* pcString, unsigned int uiLength);

    static GlobalStringHandle AddString(const char* pcString);
    static GlobalStringHandle FindString(const char* pcString, unsigned int uiLength);
    static void IncRefCount(GlobalStringHandle kHandle);
    static void ReleaseString(GlobalStringHandle kHandle);

    static unsigned int GetLength(GlobalStringHandle kHandle);
    static unsigned int GetRefCount(GlobalStringHandle kHandle);
    static unsigned int GetBucket(GlobalStringHandle kHandle);

    // Diagnostics: number of live records.
    static unsigned int GetNumStrings();

private:
    NiFixedStringTable();
    ~NiFixedStringTable();

    void Lock();
    void Unlock();
    void RemoveString(GlobalStringHandle kHandle, unsigned int uiBucket);
    GlobalStringHandle FindInBucket(const char* pcString, unsigned int uiLength, unsigned int uiBucket);

    NiTPrimitiveArray<GlobalStringHandle> m_akBuckets[NUM_BUCKETS];
    NiCriticalSection m_kLock;

    static NiFixedStringTable* ms_pkTable;
};

typedef NiFixedStringTable NiGlobalStringTable;
