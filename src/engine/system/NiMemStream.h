#pragma once
// A byte stream over memory: either a caller's buffer (read-only, never grown or freed) or
// an owned buffer that grows as it is written.
#include "engine/system/NiBinaryStream.h"

class NiMemStream : public NiBinaryStream
{
public:
    static constexpr unsigned int INITIAL_CAPACITY = 1024;
    static constexpr unsigned int GROWTH_STEP_LIMIT = 33554432; // 32 MiB

    // An owned, empty stream.
    NiMemStream();
    // Reads the caller's bytes; the buffer must outlive the stream.
    NiMemStream(const void* pvBuffer, unsigned int uiSize);
    ~NiMemStream() override;
    NiMemStream(const NiMemStream&) = delete;
    NiMemStream& operator=(const NiMemStream&) = delete;

    explicit operator bool() const override { return true; }
    void Seek(int iNumBytes) override;
    void SetEndianSwap(bool bDoSwap) override;

    // Hands the buffer to the caller, who frees it with NiMemFree; the stream no longer
    // frees it.
    void* DetachBuffer();
    const void* GetBuffer() const { return m_pBuffer; }
    // Bytes of data in the buffer.
    unsigned int GetSize() const { return m_uiEnd; }
    unsigned int GetCapacity() const { return m_uiAllocSize; }

    // (capacity, bytes needed, free bytes) -> new capacity.
    typedef unsigned int (*GROWFUNC)(unsigned int uiCapacity, unsigned int uiNeeded, unsigned int uiFree);
    // Null restores the default.
    static void SetGrowFunc(GROWFUNC pfnFunc);
    static unsigned int DefaultGrowFunc(unsigned int uiCapacity, unsigned int uiNeeded, unsigned int uiFree);

protected:
    static unsigned int MemRead(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                const unsigned int* puiComponentSizes, unsigned int uiNumComponents);
    static unsigned int MemWrite(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                 const unsigned int* puiComponentSizes, unsigned int uiNumComponents);

    char* m_pBuffer;
    unsigned int m_uiPos;
    unsigned int m_uiEnd;
    unsigned int m_uiAllocSize;
    bool m_bExternal;
    bool m_bDetached;
};
