/*
 * Stores each distinct text once, in a heap record whose count, length and bucket lie just before
 * the characters the handle points at. AddString hashes the text, searches one bucket under the
 * table lock and either raises the count of the record it finds or makes a new one. ReleaseString
 * lowers the count and, when only the table's own reference is left, has RemoveString unlink and
 * free the record. Init must come first, because adding and finding return null while there is no
 * table.
 */
#include "engine/main/NiFixedStringTable.h"

#include "engine/system/NiMemObject.h"

#include <cstring>
#include <new>

NiFixedStringTable* NiFixedStringTable::ms_pkTable = nullptr;

namespace
{
// For a handle H the count is at H - 8, the 16-bit length at H - 4 and the 16-bit bucket at H - 2.
const unsigned int HEADER_SIZE = 8;

volatile LONG* RefCountOf(char* pcHandle)
{
    return reinterpret_cast<volatile LONG*>(pcHandle - HEADER_SIZE);
}

uint16_t ReadU16(const char* pcAt)
{
    uint16_t us;
    memcpy(&us, pcAt, sizeof(us));
    return us;
}

void WriteU16(char* pcAt, uint16_t us)
{
    memcpy(pcAt, &us, sizeof(us));
}
} // namespace

NiFixedStringTable::NiFixedStringTable()
{
    for (unsigned int i = 0; i < NUM_BUCKETS; i++)
        m_akBuckets[i].SetGrowBy(GROW_STEP);
}

NiFixedStringTable::~NiFixedStringTable()
{}

void NiFixedStringTable::Init()
{
    if (!ms_pkTable)
        ms_pkTable = new NiFixedStringTable;
}

void NiFixedStringTable::Shutdown()
{
    // Records still referenced by handles stay allocated: every handle must
    // be released before shutdown.
    delete ms_pkTable;
    ms_pkTable = nullptr;
}

void NiFixedStringTable::Lock()
{
    m_kLock.Lock();
}

void NiFixedStringTable::Unlock()
{
    m_kLock.Unlock();
}

unsigned int NiFixedStringTable::HashString(const char* pcString, unsigned int)
{
    uint32_t h = 0;
    // Characters are added as signed values, so bytes from 128 up subtract. "Ab" gives 65 * 33 +
    // 98 = 2243, and 2243 % 513 puts it in bucket 191.
    for (const char* p = pcString; *p; p++)
        h = h * 33u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return h % NUM_BUCKETS;
}

NiFixedStringTable::GlobalStringHandle NiFixedStringTable::FindInBucket(const char* pcString, unsigned int uiLength,
                                                                        unsigned int uiBucket)
{
    NiTPrimitiveArray<GlobalStringHandle>& kBucket = m_akBuckets[uiBucket];
    for (unsigned int i = 0; i < kBucket.GetSize(); i++)
    {
        GlobalStringHandle kEntry = kBucket.GetAt(i);
        if (!kEntry)
            continue;
        // A handle already in this bucket is matched by its address, without comparing the text.
        if (kEntry == pcString)
            return kEntry;
        if (GetLength(kEntry) == uiLength && strcmp(kEntry, pcString) == 0)
            return kEntry;
    }
    return nullptr;
}

// Takes no reference: the result stays valid only while somebody else holds one. The length must
// be that of the text, since it is compared before the characters.
NiFixedStringTable::GlobalStringHandle NiFixedStringTable::FindString(const char* pcString, unsigned int uiLength)
{
    if (!pcString || !ms_pkTable)
        return nullptr;
    ms_pkTable->Lock();
    GlobalStringHandle kHandle = ms_pkTable->FindInBucket(pcString, uiLength, HashString(pcString, uiLength));
    ms_pkTable->Unlock();
    return kHandle;
}

NiFixedStringTable::GlobalStringHandle NiFixedStringTable::AddString(const char* pcString)
{
    if (!pcString || !ms_pkTable)
        return nullptr;
    size_t stLength = strlen(pcString);
    // The header keeps the length in 16 bits, so a longer text could not be recorded.
    if (stLength > MAX_STRING_LENGTH)
        return nullptr;
    unsigned int uiLength = static_cast<unsigned int>(stLength);
    unsigned int uiBucket = HashString(pcString, uiLength);

    NiFixedStringTable* pkTable = ms_pkTable;
    // The lock is held from the search to the insertion; otherwise two threads adding the same
    // text could each make a record.
    pkTable->Lock();
    GlobalStringHandle kHandle = pkTable->FindInBucket(pcString, uiLength, uiBucket);
    if (kHandle)
    {
        InterlockedIncrement(RefCountOf(kHandle));
        pkTable->Unlock();
        return kHandle;
    }

    // Header, text and terminator, rounded up to a multiple of 4: a text of 5 characters needs 14
    // bytes and gets 16.
    unsigned int uiSize = (uiLength + HEADER_SIZE + 1 + 3) & ~3u;
    char* pcBlock = static_cast<char*>(NiMemAlignedAlloc(uiSize, 8));
    if (!pcBlock)
    {
        pkTable->Unlock();
        return nullptr;
    }
    kHandle = pcBlock + HEADER_SIZE;
    // One reference is the table's and one the caller's.
    new (const_cast<LONG*>(RefCountOf(kHandle))) LONG(2);
    WriteU16(pcBlock + 4, static_cast<uint16_t>(uiLength));
    WriteU16(pcBlock + 6, static_cast<uint16_t>(uiBucket));
    memcpy(kHandle, pcString, uiLength + 1);

    pkTable->m_akBuckets[uiBucket].AddFirstEmpty(kHandle);
    pkTable->Unlock();
    return kHandle;
}

// Works without the lock, so the caller must already hold a reference that keeps the record from
// being freed meanwhile.
void NiFixedStringTable::IncRefCount(GlobalStringHandle kHandle)
{
    if (kHandle)
        InterlockedIncrement(RefCountOf(kHandle));
}

void NiFixedStringTable::ReleaseString(GlobalStringHandle kHandle)
{
    if (!kHandle)
        return;
    // While other references stay, the count drops without the lock. The last user's release
    // (the table holds one reference of its own) takes the lock first: once its count reaches
    // the table's alone, another thread may find the text again or free it, so nothing of the
    // text is read outside the lock.
    volatile LONG* pRefCount = RefCountOf(kHandle);
    // An exchange of 0 for 0 reads the count atomically.
    for (LONG lCount = InterlockedCompareExchange(pRefCount, 0, 0); lCount > 2;)
    {
        const LONG lSeen = InterlockedCompareExchange(pRefCount, lCount - 1, lCount);
        if (lSeen == lCount)
            return;
        lCount = lSeen;
    }
    if (!ms_pkTable)
    {
        InterlockedDecrement(pRefCount);
        return;
    }
    ms_pkTable->Lock();
    // The count is judged again under the lock. If another thread added the text after the loop
    // saw 2, the count went to 3, drops back to 2 here, and the record stays.
    if (InterlockedDecrement(pRefCount) == 1)
        ms_pkTable->RemoveString(kHandle, GetBucket(kHandle));
    ms_pkTable->Unlock();
}

// Called with the table locked.
void NiFixedStringTable::RemoveString(GlobalStringHandle kHandle, unsigned int uiBucket)
{
    NiTPrimitiveArray<GlobalStringHandle>& kBucket = m_akBuckets[uiBucket];
    for (unsigned int i = 0; i < kBucket.GetSize(); i++)
    {
        if (kBucket.GetAt(i) != kHandle)
            continue;
        // Only a count of exactly 1, the table's own reference, lets the record go.
        if (InterlockedCompareExchange(RefCountOf(kHandle), 0, 1) == 1)
        {
            kBucket.RemoveAt(i);
            NiMemAlignedFree(kHandle - HEADER_SIZE);
        }
        break;
    }
}

unsigned int NiFixedStringTable::GetLength(GlobalStringHandle kHandle)
{
    return kHandle ? ReadU16(kHandle - 4) : 0;
}

unsigned int NiFixedStringTable::GetRefCount(GlobalStringHandle kHandle)
{
    return kHandle ? static_cast<unsigned int>(*RefCountOf(kHandle)) : 0;
}

unsigned int NiFixedStringTable::GetBucket(GlobalStringHandle kHandle)
{
    return kHandle ? ReadU16(kHandle - 2) : 0;
}

unsigned int NiFixedStringTable::GetNumStrings()
{
    if (!ms_pkTable)
        return 0;
    ms_pkTable->Lock();
    unsigned int uiCount = 0;
    for (unsigned int i = 0; i < NUM_BUCKETS; i++)
        uiCount += ms_pkTable->m_akBuckets[i].GetEffectiveSize();
    ms_pkTable->Unlock();
    return uiCount;
}
