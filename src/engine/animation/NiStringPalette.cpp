/*
 * Keeps many strings in one growing block and hands out byte offsets in place of pointers.
 * AddString appends at the end of the used part, and GetString turns an offset back into a pointer
 * after checking it. Offsets stay good when the block moves, while pointers into it do not.
 * Copying, comparing and saving deal with the used bytes and ignore spare capacity.
 */
#include "engine/animation/NiStringPalette.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiStringPalette, NiObject);
NiImplementCreateObject(NiStringPalette);

NiStringPalette::NiStringPalette() : m_pcBuffer(nullptr), m_uiAllocatedSize(0), m_uiEndOfBuffer(0)
{}

NiStringPalette::~NiStringPalette()
{
    NiMemFree(m_pcBuffer);
}

// Equal strings are not merged: adding "ab" twice to an empty palette returns 0 and then 3, since
// the terminator takes a byte too.
uint32_t NiStringPalette::AddString(const char* pcString)
{
    if (!pcString)
        return 0xFFFFFFFFu;
    unsigned int uiLength = static_cast<unsigned int>(strlen(pcString)) + 1;
    if (m_uiEndOfBuffer + uiLength > m_uiAllocatedSize)
    {
        // Capacity starts at 64 and doubles until the text fits. With 60 of 64 bytes used, a
        // six-letter string needs 67, so the block grows to 128.
        unsigned int uiNewSize = m_uiAllocatedSize ? m_uiAllocatedSize * 2 : 64;
        while (uiNewSize < m_uiEndOfBuffer + uiLength)
            uiNewSize *= 2;
        char* pcNew = static_cast<char*>(NiMemAlloc(uiNewSize));
        // The old block is still in place here, so a failed allocation leaves the palette as it
        // was.
        if (!pcNew)
            return 0xFFFFFFFFu;
        if (m_uiEndOfBuffer)
            memcpy(pcNew, m_pcBuffer, m_uiEndOfBuffer);
        NiMemFree(m_pcBuffer);
        m_pcBuffer = pcNew;
        m_uiAllocatedSize = uiNewSize;
    }
    uint32_t uiOffset = m_uiEndOfBuffer;
    memcpy(m_pcBuffer + uiOffset, pcString, uiLength);
    m_uiEndOfBuffer += uiLength;
    return uiOffset;
}

const char* NiStringPalette::GetString(uint32_t uiOffset) const
{
    if (!m_pcBuffer || uiOffset >= m_uiEndOfBuffer)
        return nullptr;
    // The search stops at the end of the used part, so a caller can read the result as a C string.
    // An offset inside a string is accepted and yields its tail.
    if (!memchr(m_pcBuffer + uiOffset, '\0', m_uiEndOfBuffer - uiOffset))
        return nullptr;
    return m_pcBuffer + uiOffset;
}

NiImplementCreateClone(NiStringPalette);

void NiStringPalette::CopyMembers(NiStringPalette* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    if (m_uiEndOfBuffer == 0)
        return;
    pkDest->m_pcBuffer = static_cast<char*>(NiMemAlloc(m_uiEndOfBuffer));
    if (!pkDest->m_pcBuffer)
        return;
    memcpy(pkDest->m_pcBuffer, m_pcBuffer, m_uiEndOfBuffer);
    // The copy has no spare room, so the next AddString on it reallocates.
    pkDest->m_uiAllocatedSize = m_uiEndOfBuffer;
    pkDest->m_uiEndOfBuffer = m_uiEndOfBuffer;
}

void NiStringPalette::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    uint32_t uiSize = 0;
    if (!kStream.LoadArraySize(uiSize, 1))
        return;
    if (uiSize)
    {
        m_pcBuffer = static_cast<char*>(NiMemAlloc(uiSize));
        if (!m_pcBuffer)
        {
            kStream.SetCorrupt("out of memory for a string palette.");
            return;
        }
        kStream.ReadData(m_pcBuffer, uiSize, 1);
        m_uiAllocatedSize = uiSize;
    }
    uint32_t uiEnd = 0;
    NiStreamLoadBinary(kStream, uiEnd);
    // An end past the buffer would let GetString read outside it, so the palette is marked corrupt
    // and treated as empty.
    if (uiEnd > uiSize)
    {
        kStream.SetCorrupt("a string palette ends beyond its buffer.");
        uiEnd = 0;
    }
    m_uiEndOfBuffer = uiEnd;
}

NiImplementBaseStreamLinks(NiStringPalette, NiObject);

void NiStringPalette::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiEndOfBuffer));
    if (m_uiEndOfBuffer)
        kStream.WriteData(m_pcBuffer, m_uiEndOfBuffer, 1);
    // The length is written a second time because LoadBinary reads a buffer size, the bytes and
    // then the end of the used part.
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiEndOfBuffer));
}

bool NiStringPalette::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiStringPalette, pkObject) || !NiObject::IsEqual(pkObject))
        return false;
    NiStringPalette* pkOther = static_cast<NiStringPalette*>(pkObject);
    if (pkOther->m_uiEndOfBuffer != m_uiEndOfBuffer)
        return false;
    // Two empty palettes are equal even if one has a buffer and the other has none.
    return m_uiEndOfBuffer == 0 || memcmp(m_pcBuffer, pkOther->m_pcBuffer, m_uiEndOfBuffer) == 0;
}

void NiStringPalette::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiObject::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiStringPalette::ms_RTTI.GetName()),
                       NiViewerStringUInt("m_uiAllocatedSize", m_uiAllocatedSize),
                       NiViewerStringUInt("m_uiEndOfBuffer", m_uiEndOfBuffer));
}
