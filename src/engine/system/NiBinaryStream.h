#pragma once
// The engine's byte stream. Reads and writes go through two function pointers so that a
// stream switches between plain transfer and byte-order swapping once, not per value. A typed
// value is transferred in one call with the sizes of its components, which the swapping
// variants reverse one by one.
#include "engine/system/NiMemObject.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

class NiBinaryStream : public NiMemObject
{
public:
    typedef unsigned int (*NIBINARYSTREAM_READFN)(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                                  const unsigned int* puiComponentSizes, unsigned int uiNumComponents);
    typedef unsigned int (*NIBINARYSTREAM_WRITEFN)(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                                   const unsigned int* puiComponentSizes, unsigned int uiNumComponents);

    NiBinaryStream();
    virtual ~NiBinaryStream();

    // Is the stream usable.
    virtual explicit operator bool() const = 0;
    // Moves by a signed offset from the current position.
    virtual void Seek(int iNumBytes) = 0;
    virtual unsigned int GetPosition() const;
    virtual void SetEndianSwap(bool bDoSwap) = 0;

    // Bytes without swapping.
    unsigned int Read(void* pvBuffer, unsigned int uiBytes);
    unsigned int Write(const void* pvBuffer, unsigned int uiBytes);
    // A typed value of uiBytes bytes made of the given components (swapped when the stream
    // swaps). The position advances by the bytes transferred, which are returned.
    unsigned int BinaryRead(void* pvBuffer, unsigned int uiBytes, const unsigned int* puiComponentSizes,
                            unsigned int uiNumComponents);
    unsigned int BinaryWrite(const void* pvBuffer, unsigned int uiBytes, const unsigned int* puiComponentSizes,
                             unsigned int uiNumComponents);

    unsigned int ReadUInt32(uint32_t& uiValue);
    unsigned int ReadBytes(void* pvBuffer, unsigned int uiBytes);

    // Reads a line into the buffer: carriage returns are dropped, the line feed is consumed
    // but not stored. Returns the bytes consumed.
    unsigned int GetLine(char* pcBuffer, unsigned int uiMaxBytes);
    // Writes the text without its terminator; returns the bytes written.
    unsigned int PutS(const char* pcString);

    // Reverses the bytes of each 2-, 4- and 8-byte component of the buffer, taking the
    // components in turn and starting again at the first until uiBytes are covered.
    static void DoByteSwap(void* pvData, unsigned int uiBytes, const unsigned int* puiComponentSizes,
                           unsigned int uiNumComponents);

    // Whether data of the other byte order is refused rather than swapped; nothing sets it.
    static bool IsSwapRefused() { return ms_bSwapRefused; }

protected:
    // The swapping variants of a plain transfer function.
    template <NIBINARYSTREAM_READFN PLAIN>
    static unsigned int ReadAndSwap(NiBinaryStream* pkThis, void* pvBuffer, unsigned int uiBytes,
                                    const unsigned int* puiComponentSizes, unsigned int uiNumComponents)
    {
        if (uiBytes == 0)
            return 0;
        unsigned int uiRead = PLAIN(pkThis, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
        DoByteSwap(pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
        return uiRead;
    }

    template <NIBINARYSTREAM_WRITEFN PLAIN>
    static unsigned int WriteAndSwap(NiBinaryStream* pkThis, const void* pvBuffer, unsigned int uiBytes,
                                     const unsigned int* puiComponentSizes, unsigned int uiNumComponents)
    {
        if (uiBytes == 0)
            return 0;
        void* pvCopy = NiMemAlloc(uiBytes);
        if (!pvCopy)
            return 0;
        std::memcpy(pvCopy, pvBuffer, uiBytes);
        DoByteSwap(pvCopy, uiBytes, puiComponentSizes, uiNumComponents);
        unsigned int uiWritten = PLAIN(pkThis, pvCopy, uiBytes, puiComponentSizes, uiNumComponents);
        NiMemFree(pvCopy);
        return uiWritten;
    }

    unsigned int m_uiAbsoluteCurrentPos;
    NIBINARYSTREAM_READFN m_pfnRead;
    NIBINARYSTREAM_WRITEFN m_pfnWrite;

    static bool ms_bSwapRefused;
};

// Typed transfer of numbers and enumerations, one component of the value's size each.
template <class T>
inline unsigned int NiStreamLoadBinary(NiBinaryStream& kStream, T& kValue)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain numbers only");
    static_assert(!std::is_same_v<T, bool>, "booleans have a file size of their own");
    unsigned int uiSize = sizeof(T);
    return kStream.BinaryRead(&kValue, sizeof(T), &uiSize, 1);
}

template <class T>
inline unsigned int NiStreamLoadBinary(NiBinaryStream& kStream, T* pkValues, unsigned int uiCount)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain numbers only");
    static_assert(!std::is_same_v<T, bool>, "booleans have a file size of their own");
    unsigned int uiSize = sizeof(T);
    return kStream.BinaryRead(pkValues, static_cast<unsigned int>(sizeof(T) * uiCount), &uiSize, 1);
}

template <class T>
inline unsigned int NiStreamSaveBinary(NiBinaryStream& kStream, const T& kValue)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain numbers only");
    static_assert(!std::is_same_v<T, bool>, "booleans have a file size of their own");
    unsigned int uiSize = sizeof(T);
    return kStream.BinaryWrite(&kValue, sizeof(T), &uiSize, 1);
}

template <class T>
inline unsigned int NiStreamSaveBinary(NiBinaryStream& kStream, const T* pkValues, unsigned int uiCount)
{
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "plain numbers only");
    static_assert(!std::is_same_v<T, bool>, "booleans have a file size of their own");
    unsigned int uiSize = sizeof(T);
    return kStream.BinaryWrite(pkValues, static_cast<unsigned int>(sizeof(T) * uiCount), &uiSize, 1);
}

// A run of fields in the order they stand in the stream (an object stream or a binary
// stream), each through its own overload.
template <class TStream, class... TFields>
void NiStreamLoadFields(TStream& kStream, TFields&... kFields)
{
    (NiStreamLoadBinary(kStream, kFields), ...);
}

template <class TStream, class... TFields>
void NiStreamSaveFields(TStream& kStream, const TFields&... kFields)
{
    (NiStreamSaveBinary(kStream, kFields), ...);
}
