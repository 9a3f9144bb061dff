/*
 * Implements a byte stream in memory whose reads and writes go through two function pointers,
 * which SetEndianSwap aims at MemRead and MemWrite or at swapping wrappers around them. One
 * position serves both directions; m_uiEnd marks the end of the data and m_uiAllocSize the room,
 * which neither of the others exceeds. A write that does not fit asks the growth function for a
 * capacity and moves the data to a new buffer. Two flags settle ownership: the destructor frees
 * neither an external nor a detached buffer.
 */
#include "engine/system/NiMemStream.h"

#include <cstring>

namespace
{
// Shared by all streams, so a change also affects how existing ones grow.
NiMemStream::GROWFUNC g_pfnGrow = &NiMemStream::DefaultGrowFunc;
}

NiMemStream::NiMemStream()
    : m_pBuffer(nullptr), m_uiPos(0), m_uiEnd(0), m_uiAllocSize(0), m_bExternal(false), m_bDetached(false)
{
    SetEndianSwap(false);
    // If this fails the capacity stays 0, and the first write tries to allocate again.
    m_pBuffer = static_cast<char*>(NiMemAlloc(INITIAL_CAPACITY));
    if (m_pBuffer)
        m_uiAllocSize = INITIAL_CAPACITY;
}

NiMemStream::NiMemStream(const void* pvBuffer, unsigned int uiSize)
    : m_pBuffer(static_cast<char*>(const_cast<void*>(pvBuffer))),
      m_uiPos(0),
      m_uiEnd(pvBuffer ? uiSize : 0),
      m_uiAllocSize(pvBuffer ? uiSize : 0),
      m_bExternal(true),
      m_bDetached(false)
{
    SetEndianSwap(false);
}

NiMemStream::~NiMemStream()
{
    if (!m_bExternal && !m_bDetached)
        NiMemFree(m_pBuffer);
}

void NiMemStream::SetEndianSwap(bool bDoSwap)
{
    if (bDoSwap)
    {
        m_pfnRead = &ReadAndSwap<&NiMemStream::MemRead>;
        m_pfnWrite = &WriteAndSwap<&NiMemStream::MemWrite>;
    }
    else
    {
        m_pfnRead = &NiMemStream::MemRead;
        m_pfnWrite = &NiMemStream::MemWrite;
    }
}

void NiMemStream::Seek(int iNumBytes)
{
    // Summed in 64 bits so that a negative step cannot wrap. A target below 0, or at or past the
    // capacity, leaves the position as it was; one between the end of the data and the capacity is
    // accepted.
    long long llTarget = static_cast<long long>(m_uiPos) + iNumBytes;
    if (llTarget >= 0 && llTarget < static_cast<long long>(m_uiAllocSize))
    {
        m_uiPos = static_cast<unsigned int>(llTarget);
        m_uiAbsoluteCurrentPos += static_cast<unsigned int>(iNumBytes);
    }
}

void* NiMemStream::DetachBuffer()
{
    // Later writes still go into the handed-out buffer while they fit; the first that does not
    // moves the stream to a new buffer.
    m_bDetached = true;
    return m_pBuffer;
}

unsigned int NiMemStream::MemRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes, const unsigned int*,
                                  unsigned int)
{
    NiMemStream* pkStream = static_cast<NiMemStream*>(pkThis);
    // Never past the end, even after a seek beyond it.
    if (pkStream->m_uiPos >= pkStream->m_uiEnd)
        return 0;
    unsigned int uiLeft = pkStream->m_uiEnd - pkStream->m_uiPos;
    if (uiBytes > uiLeft)
        uiBytes = uiLeft;
    std::memcpy(pvBuffer, pkStream->m_pBuffer + pkStream->m_uiPos, uiBytes);
    pkStream->m_uiPos += uiBytes;
    return uiBytes;
}

unsigned int NiMemStream::MemWrite(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                   const unsigned int*, unsigned int)
{
    NiMemStream* pkStream = static_cast<NiMemStream*>(pkThis);
    if (pkStream->m_bExternal || uiBytes == 0)
        return 0;
    const unsigned long long ullNeededEnd = static_cast<unsigned long long>(pkStream->m_uiPos) + uiBytes;
    if (ullNeededEnd > 0xFFFFFFFFull)
        return 0;
    // The position never exceeds the capacity, so this difference cannot wrap.
    if (pkStream->m_uiAllocSize - pkStream->m_uiPos < uiBytes)
    {
        unsigned int uiFree = pkStream->m_uiAllocSize - pkStream->m_uiPos;
        unsigned long long ullCapacity = g_pfnGrow(pkStream->m_uiAllocSize, uiBytes, uiFree);
        if (ullCapacity < ullNeededEnd)
            ullCapacity = ullNeededEnd; // a growth rule that falls short must not overrun the buffer
        // The stream is still unchanged here, so a failed allocation loses no data and the write
        // reports 0 bytes.
        char* pNew = static_cast<char*>(NiMemAlloc(static_cast<size_t>(ullCapacity)));
        if (!pNew)
            return 0;
        if (pkStream->m_uiEnd)
            std::memcpy(pNew, pkStream->m_pBuffer, pkStream->m_uiEnd);
        if (!pkStream->m_bDetached)
            NiMemFree(pkStream->m_pBuffer);
        pkStream->m_bDetached = false; // the new buffer is the stream's own
        pkStream->m_pBuffer = pNew;
        pkStream->m_uiAllocSize = static_cast<unsigned int>(ullCapacity);
    }
    if (pkStream->m_uiPos > pkStream->m_uiEnd)
    {
        // Bytes skipped by a seek past the end read as zeros, not as old heap contents.
        std::memset(pkStream->m_pBuffer + pkStream->m_uiEnd, 0, pkStream->m_uiPos - pkStream->m_uiEnd);
    }
    std::memcpy(pkStream->m_pBuffer + pkStream->m_uiPos, pvBuffer, uiBytes);
    pkStream->m_uiPos += uiBytes;
    if (pkStream->m_uiEnd < pkStream->m_uiPos)
        pkStream->m_uiEnd = pkStream->m_uiPos;
    return uiBytes;
}

unsigned int NiMemStream::DefaultGrowFunc(unsigned int uiCapacity, unsigned int uiNeeded, unsigned int uiFree)
{
    unsigned long long ullCapacity = uiCapacity;
    unsigned long long ullNew;
    // With capacity 1024 and 24 bytes free, a write of 3000 gets exactly 1024 + 3000 - 24 = 4000,
    // while a write of 100 doubles the capacity to 2048.
    if (ullCapacity + uiFree < uiNeeded)
        ullNew = ullCapacity + uiNeeded - uiFree;
    else
        ullNew = 2 * ullCapacity;
    // Large buffers grow by the step limit instead of doubling, provided the step covers the
    // shortfall: a full 64 MiB buffer that needs 100 bytes goes to 96 MiB, not 128.
    if (ullNew - ullCapacity > GROWTH_STEP_LIMIT && uiNeeded - uiFree < GROWTH_STEP_LIMIT)
        ullNew = ullCapacity + GROWTH_STEP_LIMIT;
    if (ullNew > 0xFFFFFFFFull)
        ullNew = 0xFFFFFFFFull;
    return static_cast<unsigned int>(ullNew);
}

void NiMemStream::SetGrowFunc(GROWFUNC pfnFunc)
{
    g_pfnGrow = pfnFunc ? pfnFunc : &NiMemStream::DefaultGrowFunc;
}
