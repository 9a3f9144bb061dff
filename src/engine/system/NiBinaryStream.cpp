/*
 * Routes typed and raw transfers through m_pfnRead or m_pfnWrite and adds the byte count that
 * function returns to the position. The base leaves both pointers null, so transfers return 0
 * until a derived class installs its own functions. Text and raw bytes go in as single-byte
 * components, which the swap leaves alone, while numbers carry their true size. DoByteSwap is the
 * shared reversal that the swapping variants run on a buffer.
 */
#include "engine/system/NiBinaryStream.h"

#include <utility>

bool NiBinaryStream::ms_bSwapRefused = false;

NiBinaryStream::NiBinaryStream() : m_uiAbsoluteCurrentPos(0), m_pfnRead(nullptr), m_pfnWrite(nullptr)
{}

NiBinaryStream::~NiBinaryStream() = default;

unsigned int NiBinaryStream::GetPosition() const
{
    return m_uiAbsoluteCurrentPos;
}

unsigned int NiBinaryStream::BinaryRead(void* pvBuffer, unsigned int uiBytes, const unsigned int* puiComponentSizes,
                                        unsigned int uiNumComponents)
{
    if (!m_pfnRead || uiBytes == 0)
        return 0;
    unsigned int uiRead = m_pfnRead(this, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
    // A short transfer moves the position just as far as the data went.
    m_uiAbsoluteCurrentPos += uiRead;
    return uiRead;
}

unsigned int NiBinaryStream::BinaryWrite(const void* pvBuffer, unsigned int uiBytes,
                                         const unsigned int* puiComponentSizes, unsigned int uiNumComponents)
{
    if (!m_pfnWrite || uiBytes == 0)
        return 0;
    unsigned int uiWritten = m_pfnWrite(this, pvBuffer, uiBytes, puiComponentSizes, uiNumComponents);
    m_uiAbsoluteCurrentPos += uiWritten;
    return uiWritten;
}

unsigned int NiBinaryStream::Read(void* pvBuffer, unsigned int uiBytes)
{
    unsigned int uiSize = 1;
    return BinaryRead(pvBuffer, uiBytes, &uiSize, 1);
}

unsigned int NiBinaryStream::Write(const void* pvBuffer, unsigned int uiBytes)
{
    unsigned int uiSize = 1;
    return BinaryWrite(pvBuffer, uiBytes, &uiSize, 1);
}

unsigned int NiBinaryStream::ReadUInt32(uint32_t& uiValue)
{
    // The component size of 4 is what gets the value reversed on a swapping stream; Read would
    // deliver it in stream order.
    unsigned int uiSize = 4;
    return BinaryRead(&uiValue, 4, &uiSize, 1);
}

unsigned int NiBinaryStream::ReadBytes(void* pvBuffer, unsigned int uiBytes)
{
    return Read(pvBuffer, uiBytes);
}

unsigned int NiBinaryStream::GetLine(char* pcBuffer, unsigned int uiMaxBytes)
{
    if (!pcBuffer || uiMaxBytes < 2)
    {
        if (pcBuffer && uiMaxBytes > 0)
            pcBuffer[0] = '\0';
        return 0;
    }
    unsigned int uiConsumed = 0;
    unsigned int uiStored = 0;
    // The limit counts stored characters and keeps one place for the terminator, so dropped
    // carriage returns take no room. "ab\r\n" stores "ab" and returns 4. An empty line returns 1,
    // so with a usable buffer 0 means that nothing could be read. A line longer than the buffer
    // continues in the next call.
    while (uiStored < uiMaxBytes - 1)
    {
        char c;
        if (Read(&c, 1) != 1)
            break;
        uiConsumed++;
        if (c == '\n')
            break;
        if (c == '\r')
            continue;
        pcBuffer[uiStored++] = c;
    }
    pcBuffer[uiStored] = '\0';
    return uiConsumed;
}

unsigned int NiBinaryStream::PutS(const char* pcString)
{
    unsigned int uiWritten = 0;
    if (!pcString)
        return 0;
    for (const char* p = pcString; *p; p++)
    {
        if (Write(p, 1) != 1)
            break;
        uiWritten++;
    }
    return uiWritten;
}

void NiBinaryStream::DoByteSwap(void* pvData, unsigned int uiBytes, const unsigned int* puiComponentSizes,
                                unsigned int uiNumComponents)
{
    if (!pvData || !puiComponentSizes || uiNumComponents == 0)
        return;
    if (uiNumComponents == 1 && puiComponentSizes[0] == 1)
        return;
    unsigned int uiCycle = 0;
    for (unsigned int i = 0; i < uiNumComponents; i++)
        uiCycle += puiComponentSizes[i];
    // Sizes that are all zero would never advance uiAt, and the loop below would not end.
    if (uiCycle == 0)
        return;

    unsigned char* pc = static_cast<unsigned char*>(pvData);
    unsigned int uiAt = 0;
    unsigned int uiComponent = 0;
    // With sizes {4, 2} and 12 bytes, the ranges 0-3, 4-5, 6-9 and 10-11 are reversed in turn.
    while (uiAt < uiBytes)
    {
        unsigned int uiSize = puiComponentSizes[uiComponent];
        if (uiSize > uiBytes - uiAt)
            break; // a trailing partial component stays as it is
        if (uiSize == 2 || uiSize == 4 || uiSize == 8)
        {
            for (unsigned int a = 0, b = uiSize - 1; a < b; a++, b--)
                std::swap(pc[uiAt + a], pc[uiAt + b]);
        }
        uiAt += uiSize;
        if (++uiComponent == uiNumComponents)
            uiComponent = 0;
    }
}
