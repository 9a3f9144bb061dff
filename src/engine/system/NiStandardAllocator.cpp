#include "engine/system/NiStandardAllocator.h"

#include "engine/system/NiCriticalSection.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>

namespace
{
constexpr size_t kGranularity = NI_MEM_DEFAULT_ALIGNMENT;
constexpr size_t kClassCount = NI_MEM_MAX_SMALL_BLOCK / kGranularity;

void WritePrefix(unsigned char* pcBlock, size_t stSize)
{
    // The size sits in the four bytes right in front of the returned pointer, little-endian.
    unsigned char* pcField = pcBlock + NI_MEM_PREFIX_SIZE - 4;
    uint32_t uiSize = static_cast<uint32_t>(stSize);
    pcField[0] = static_cast<unsigned char>(uiSize);
    pcField[1] = static_cast<unsigned char>(uiSize >> 8);
    pcField[2] = static_cast<unsigned char>(uiSize >> 16);
    pcField[3] = static_cast<unsigned char>(uiSize >> 24);
}

size_t ReadPrefix(const unsigned char* pcBlock)
{
    const unsigned char* pcField = pcBlock + NI_MEM_PREFIX_SIZE - 4;
    return static_cast<size_t>(pcField[0]) | (static_cast<size_t>(pcField[1]) << 8) |
           (static_cast<size_t>(pcField[2]) << 16) | (static_cast<size_t>(pcField[3]) << 24);
}

// One chunk of a size class: its blocks, the first free block and the free count. Free
// blocks form a list through their first byte.
struct Chunk
{
    unsigned char* m_pData;
    unsigned char m_ucFirstAvailableBlock;
    unsigned char m_ucBlocksAvailable;

    bool Init(size_t stBlockSize, unsigned char ucBlocks)
    {
        m_pData = static_cast<unsigned char*>(NiAlignedMalloc(stBlockSize * ucBlocks, kGranularity));
        if (!m_pData)
            return false;
        m_ucFirstAvailableBlock = 0;
        m_ucBlocksAvailable = ucBlocks;
        unsigned char* p = m_pData;
        for (unsigned char i = 0; i != ucBlocks; p += stBlockSize)
            *p = ++i;
        return true;
    }

    void Release() { NiAlignedFree(m_pData); }

    void* Allocate(size_t stBlockSize)
    {
        if (!m_ucBlocksAvailable)
            return nullptr;
        unsigned char* pResult = m_pData + m_ucFirstAvailableBlock * stBlockSize;
        m_ucFirstAvailableBlock = *pResult;
        --m_ucBlocksAvailable;
        return pResult;
    }

    void Deallocate(void* p, size_t stBlockSize)
    {
        unsigned char* pRelease = static_cast<unsigned char*>(p);
        *pRelease = m_ucFirstAvailableBlock;
        m_ucFirstAvailableBlock = static_cast<unsigned char>((pRelease - m_pData) / stBlockSize);
        ++m_ucBlocksAvailable;
    }

    bool Contains(const void* p, size_t stChunkLength) const
    {
        const unsigned char* pc = static_cast<const unsigned char*>(p);
        return pc >= m_pData && pc < m_pData + stChunkLength;
    }
};

// All blocks of one size. Chunks are addressed by index because the array moves when it
// grows.
class SizeClass
{
public:
    void Init(size_t stBlockSize)
    {
        m_stBlockSize = stBlockSize;
        size_t stBlocks = NI_MEM_CHUNK_SIZE / stBlockSize;
        m_ucBlocksPerChunk = static_cast<unsigned char>(stBlocks > 255 ? 255 : stBlocks);
    }

    void Destroy()
    {
        for (unsigned int i = 0; i < m_uiCount; i++)
            m_pkChunks[i].Release();
        std::free(m_pkChunks);
        m_pkChunks = nullptr;
        m_uiCount = 0;
        m_uiCapacity = 0;
        m_uiFree = 0;
        m_uiKeepFree = 0;
    }

    // Free blocks are kept, and made now, up to 1/uiShare of the blocks out (none for 0): a
    // crowd's objects swinging above their count when this is asked find room without a chunk
    // made in the frame, and the chunks that come free again stay while within that count.
    void KeepFreeShare(unsigned int uiShare)
    {
        m_kLock.Lock();
        const unsigned int uiOut = m_uiCount * m_ucBlocksPerChunk - m_uiFree;
        m_uiKeepFree = uiShare ? uiOut / uiShare : 0;
        // The chunks made wait at the end of the list, untaken while the chunks before them have room
        // (the blocks out stay together, and a block's chunk is found near the last one).
        while (m_uiFree < m_uiKeepFree && AddChunk())
        {}
        m_kLock.Unlock();
    }

    void* Allocate()
    {
        m_kLock.Lock();
        if (m_iAlloc >= 0 && m_pkChunks[m_iAlloc].m_ucBlocksAvailable == 0)
            m_iAlloc = -1;
        if (m_iEmpty >= 0)
        {
            m_iAlloc = m_iEmpty;
            m_iEmpty = -1;
        }
        if (m_iAlloc < 0)
        {
            for (unsigned int i = 0; i < m_uiCount; i++)
            {
                if (m_pkChunks[i].m_ucBlocksAvailable)
                {
                    m_iAlloc = static_cast<int>(i);
                    break;
                }
            }
        }
        if (m_iAlloc < 0)
        {
            if (!AddChunk())
            {
                m_kLock.Unlock();
                return nullptr;
            }
            m_iAlloc = static_cast<int>(m_uiCount) - 1;
            m_iRelease = 0;
        }
        void* pvResult = m_pkChunks[m_iAlloc].Allocate(m_stBlockSize);
        m_uiFree--;
        m_kLock.Unlock();
        return pvResult;
    }

    void Deallocate(void* p)
    {
        m_kLock.Lock();
        m_iRelease = FindChunk(p);
        if (m_iRelease < 0)
        {
            // Not one of ours: a caller error the pool cannot mend; leave the lists alone.
            m_iRelease = 0;
            m_kLock.Unlock();
            return;
        }
        Chunk& kChunk = m_pkChunks[m_iRelease];
        kChunk.Deallocate(p, m_stBlockSize);
        m_uiFree++;
        if (kChunk.m_ucBlocksAvailable == m_ucBlocksPerChunk)
        {
            // Keep one completely free chunk, and more while the free blocks are within the
            // count kept free.
            if (m_iEmpty >= 0 && m_uiFree - m_ucBlocksPerChunk >= m_uiKeepFree)
            {
                int iLast = static_cast<int>(m_uiCount) - 1;
                if (m_iRelease == iLast)
                    m_iRelease = m_iEmpty;
                else if (m_iEmpty != iLast)
                {
                    Chunk kSwap = m_pkChunks[m_iEmpty];
                    m_pkChunks[m_iEmpty] = m_pkChunks[iLast];
                    m_pkChunks[iLast] = kSwap;
                }
                m_pkChunks[iLast].Release();
                m_uiCount--;
                m_uiFree -= m_ucBlocksPerChunk;
                m_iAlloc = m_iRelease;
            }
            m_iEmpty = m_iRelease;
        }
        m_kLock.Unlock();
    }

    void GetInfo(NiSmallBlockClassInfo& kInfo)
    {
        m_kLock.Lock();
        kInfo.stBlockSize = m_stBlockSize;
        kInfo.uiBlocksPerChunk = m_ucBlocksPerChunk;
        kInfo.uiChunks = m_uiCount;
        kInfo.uiFreeBlocks = 0;
        for (unsigned int i = 0; i < m_uiCount; i++)
            kInfo.uiFreeBlocks += m_pkChunks[i].m_ucBlocksAvailable;
        kInfo.bEmptyChunkKept = m_iEmpty >= 0;
        m_kLock.Unlock();
    }

private:
    // A chunk of free blocks at the end of the list; false when no memory was had. The list grows
    // to twice its length: a pool that grows a chunk at a time (a crowd's objects reaching a new
    // peak) would otherwise move the whole list for every chunk.
    bool AddChunk()
    {
        if (m_uiCount == m_uiCapacity)
        {
            const unsigned int uiCapacity = m_uiCapacity ? 2 * m_uiCapacity : 16;
            Chunk* pkGrown = static_cast<Chunk*>(std::realloc(m_pkChunks, sizeof(Chunk) * uiCapacity));
            if (!pkGrown)
                return false;
            m_pkChunks = pkGrown;
            m_uiCapacity = uiCapacity;
        }
        if (!m_pkChunks[m_uiCount].Init(m_stBlockSize, m_ucBlocksPerChunk))
            return false;
        m_uiCount++;
        m_uiFree += m_ucBlocksPerChunk;
        return true;
    }

    // Searches outward from the chunk used last: one further down, one further up, ...
    int FindChunk(const void* p) const
    {
        if (m_uiCount == 0)
            return -1;
        const size_t stLength = m_stBlockSize * m_ucBlocksPerChunk;
        int iStart = m_iRelease >= 0 && m_iRelease < static_cast<int>(m_uiCount) ? m_iRelease : 0;
        int iLo = iStart;
        int iHi = iStart + 1;
        const int iCount = static_cast<int>(m_uiCount);
        while (iLo >= 0 || iHi < iCount)
        {
            if (iLo >= 0)
            {
                if (m_pkChunks[iLo].Contains(p, stLength))
                    return iLo;
                --iLo;
            }
            if (iHi < iCount)
            {
                if (m_pkChunks[iHi].Contains(p, stLength))
                    return iHi;
                ++iHi;
            }
        }
        return -1;
    }

    size_t m_stBlockSize = 0;
    unsigned char m_ucBlocksPerChunk = 0;
    Chunk* m_pkChunks = nullptr;
    unsigned int m_uiCount = 0;
    unsigned int m_uiCapacity = 0;
    // The free blocks of all chunks, and how many of them are kept (KeepFreeShare).
    unsigned int m_uiFree = 0;
    unsigned int m_uiKeepFree = 0;
    int m_iAlloc = -1;
    int m_iRelease = -1;
    int m_iEmpty = -1;
    NiCriticalSection m_kLock;
};

struct SmallBlockPool
{
    SizeClass m_akClasses[kClassCount];
    size_t m_stChunkSize = NI_MEM_CHUNK_SIZE;

    SmallBlockPool()
    {
        for (size_t i = 0; i < kClassCount; i++)
            m_akClasses[i].Init((i + 1) * kGranularity);
    }

    // The class of a block of stSize bytes (1..NI_MEM_MAX_SMALL_BLOCK).
    SizeClass& ClassFor(size_t stSize) { return m_akClasses[(stSize + kGranularity - 1) / kGranularity - 1]; }
};

SmallBlockPool* g_pkPool = nullptr;

void* TakeSmallBlock(size_t stSize)
{
    return g_pkPool ? g_pkPool->ClassFor(stSize).Allocate() : nullptr;
}

void GiveSmallBlock(void* p, size_t stSize)
{
    if (g_pkPool)
        g_pkPool->ClassFor(stSize).Deallocate(p);
}
} // namespace

void* NiAlignedMalloc(size_t stSize, size_t stAlignment)
{
    if (stAlignment < sizeof(void*))
        stAlignment = sizeof(void*);
    if (stAlignment & (stAlignment - 1))
        return nullptr;
    void* p = nullptr;
    if (posix_memalign(&p, stAlignment, stSize ? stSize : 1) != 0)
        return nullptr;
    return p;
}

void* NiAlignedRealloc(void* pvMemory, size_t stSize, size_t stAlignment)
{
    if (!pvMemory)
        return NiAlignedMalloc(stSize, stAlignment);
    if (stAlignment <= alignof(std::max_align_t))
        return std::realloc(pvMemory, stSize ? stSize : 1);
    void* pvNew = NiAlignedMalloc(stSize, stAlignment);
    if (!pvNew)
        return nullptr;
    size_t stOld = malloc_usable_size(pvMemory);
    std::memcpy(pvNew, pvMemory, stOld < stSize ? stOld : stSize);
    std::free(pvMemory);
    return pvNew;
}

void NiAlignedFree(void* pvMemory)
{
    std::free(pvMemory);
}

void* NiStandardAllocator::Allocate(size_t& stSizeInBytes, size_t& stAlignment, NiMemEventType eEventType,
                                    bool bProvideAccurateSizeOnDeallocate, const char*, int, const char*)
{
    const bool bAlignedEvent = eEventType == NI_ALIGNEDMALLOC || eEventType == NI_ALIGNEDREALLOC;
    bool bPrefix = false;
    if (stAlignment == NI_MEM_DEFAULT_ALIGNMENT && !bProvideAccurateSizeOnDeallocate && !bAlignedEvent)
    {
        stSizeInBytes += NI_MEM_PREFIX_SIZE;
        bPrefix = true;
    }

    unsigned char* pcBlock;
    if (bAlignedEvent || stSizeInBytes > NI_MEM_MAX_SMALL_BLOCK || stAlignment != NI_MEM_DEFAULT_ALIGNMENT)
        pcBlock = static_cast<unsigned char*>(NiAlignedMalloc(stSizeInBytes, stAlignment));
    else
        pcBlock = static_cast<unsigned char*>(TakeSmallBlock(stSizeInBytes));

    if (pcBlock && bPrefix)
    {
        WritePrefix(pcBlock, stSizeInBytes);
        return pcBlock + NI_MEM_PREFIX_SIZE;
    }
    return pcBlock;
}

void NiStandardAllocator::Deallocate(void* pvMemory, NiMemEventType eEventType, size_t stSizeInBytes)
{
    if (!pvMemory)
        return;
    unsigned char* pcBlock = static_cast<unsigned char*>(pvMemory);
    if (eEventType != NI_ALIGNEDFREE && eEventType != NI_ALIGNEDREALLOC && stSizeInBytes == NI_MEM_SIZE_UNKNOWN)
    {
        pcBlock -= NI_MEM_PREFIX_SIZE;
        stSizeInBytes = ReadPrefix(pcBlock);
    }
    if (stSizeInBytes > NI_MEM_MAX_SMALL_BLOCK)
        NiAlignedFree(pcBlock);
    else
        GiveSmallBlock(pcBlock, stSizeInBytes ? stSizeInBytes : 1);
}

void* NiStandardAllocator::Reallocate(void* pvMemory, size_t& stSizeInBytes, size_t& stAlignment,
                                      NiMemEventType eEventType, bool bProvideAccurateSizeOnDeallocate,
                                      size_t stSizeCurrent, const char* pcFile, int iLine, const char* pcFunction)
{
    const bool bAlignedEvent = eEventType == NI_ALIGNEDMALLOC || eEventType == NI_ALIGNEDREALLOC;
    unsigned char* pcBlock = static_cast<unsigned char*>(pvMemory);
    if (eEventType != NI_ALIGNEDFREE && eEventType != NI_ALIGNEDREALLOC && stSizeCurrent == NI_MEM_SIZE_UNKNOWN &&
        !bProvideAccurateSizeOnDeallocate)
    {
        pcBlock -= NI_MEM_PREFIX_SIZE;
        stSizeCurrent = ReadPrefix(pcBlock);
    }

    bool bPrefix = false;
    if (stAlignment == NI_MEM_DEFAULT_ALIGNMENT && !bProvideAccurateSizeOnDeallocate && !bAlignedEvent)
    {
        stSizeInBytes += NI_MEM_PREFIX_SIZE;
        bPrefix = true;
    }

    // Shrinking never moves a block.
    if (stSizeCurrent != NI_MEM_SIZE_UNKNOWN && stSizeCurrent >= stSizeInBytes && bPrefix)
        return pvMemory;

    if (bAlignedEvent || (stSizeCurrent != NI_MEM_SIZE_UNKNOWN && stSizeCurrent > NI_MEM_MAX_SMALL_BLOCK &&
                          stSizeInBytes > NI_MEM_MAX_SMALL_BLOCK))
    {
        unsigned char* pcNew = static_cast<unsigned char*>(NiAlignedRealloc(pcBlock, stSizeInBytes, stAlignment));
        if (!pcNew)
            return nullptr;
        if (bPrefix)
        {
            WritePrefix(pcNew, stSizeInBytes);
            return pcNew + NI_MEM_PREFIX_SIZE;
        }
        return pcNew;
    }

    if (stSizeCurrent == NI_MEM_SIZE_UNKNOWN)
        return nullptr; // the content cannot be moved without knowing its size

    size_t stPayload = bPrefix ? stSizeInBytes - NI_MEM_PREFIX_SIZE : stSizeInBytes;
    size_t stOldPayload = bPrefix ? stSizeCurrent - NI_MEM_PREFIX_SIZE : stSizeCurrent;
    size_t stAllocSize = stPayload;
    void* pvNew =
        Allocate(stAllocSize, stAlignment, eEventType, bProvideAccurateSizeOnDeallocate, pcFile, iLine, pcFunction);
    if (!pvNew)
        return nullptr;
    std::memcpy(pvNew, pvMemory, stOldPayload < stPayload ? stOldPayload : stPayload);
    Deallocate(pvMemory, eEventType, bPrefix ? NI_MEM_SIZE_UNKNOWN : stSizeCurrent);
    stSizeInBytes = stAllocSize;
    return pvNew;
}

void NiStandardAllocator::Initialize()
{
    if (!g_pkPool)
        g_pkPool = new SmallBlockPool;
}

void NiStandardAllocator::Shutdown()
{
    if (!g_pkPool)
        return;
    for (size_t i = kClassCount; i-- > 0;)
        g_pkPool->m_akClasses[i].Destroy();
    delete g_pkPool;
    g_pkPool = nullptr;
}

void NiStandardAllocator::KeepFreeShare(unsigned int uiShare)
{
    if (!g_pkPool)
        return;
    for (SizeClass& kClass : g_pkPool->m_akClasses)
        kClass.KeepFreeShare(uiShare);
}

bool NiStandardAllocator::GetSmallBlockClassInfo(size_t stBlockSize, NiSmallBlockClassInfo& kInfo)
{
    if (!g_pkPool || stBlockSize == 0 || stBlockSize > NI_MEM_MAX_SMALL_BLOCK)
        return false;
    g_pkPool->ClassFor(stBlockSize).GetInfo(kInfo);
    return true;
}
