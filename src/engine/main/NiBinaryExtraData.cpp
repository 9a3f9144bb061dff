/*
 * Owns a heap block of bytes with its size. SetValue is the common way in for the constructor and
 * for cloning, so a clone gets its own block, while LoadBinary fills the block straight from the
 * stream. Both keep one rule: the size is nonzero only when a block is held.
 */
#include "engine/main/NiBinaryExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include <cstring>

NiImplementRTTI(NiBinaryExtraData, NiExtraData);
NiImplementCreateObject(NiBinaryExtraData);

NiBinaryExtraData::NiBinaryExtraData() : m_pcBinaryData(nullptr), m_uiSize(0)
{}

NiBinaryExtraData::NiBinaryExtraData(unsigned int uiSize, const char* pcData) : m_pcBinaryData(nullptr), m_uiSize(0)
{
    // Both fields must be initialised before this call, which compares the held size and frees the
    // held block.
    SetValue(uiSize, pcData);
}

NiBinaryExtraData::~NiBinaryExtraData()
{
    NiMemFree(m_pcBinaryData);
}

void NiBinaryExtraData::SetValue(unsigned int uiSize, const char* pcData)
{
    // A value of the size held is written into the block held (a model's light sets are given
    // anew whenever its tree changes, to every geometry of it).
    if (uiSize != 0 && pcData && uiSize == m_uiSize && m_pcBinaryData)
    {
        // memmove allows for pcData being the held block itself, as when the pointer from GetValue
        // is passed back.
        std::memmove(m_pcBinaryData, pcData, uiSize);
        return;
    }
    NiMemFree(m_pcBinaryData);
    m_pcBinaryData = nullptr;
    m_uiSize = 0;
    if (uiSize == 0 || !pcData)
        return;
    m_pcBinaryData = static_cast<char*>(NiMemAlloc(uiSize));
    if (!m_pcBinaryData)
        return;
    memcpy(m_pcBinaryData, pcData, uiSize);
    m_uiSize = uiSize;
}

void NiBinaryExtraData::CopyMembers(NiBinaryExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->SetValue(m_uiSize, m_pcBinaryData);
}

void NiBinaryExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiMemFree(m_pcBinaryData);
    m_pcBinaryData = nullptr;
    m_uiSize = 0;
    uint32_t uiSize = 0;
    NiStreamLoadBinary(kStream, uiSize);
    // An empty value ends here with no block, and so does a size the stream's check rejects,
    // before anything is allocated.
    if (uiSize == 0 || !kStream.CheckArraySize(uiSize, 1))
        return;
    m_pcBinaryData = static_cast<char*>(NiMemAlloc(uiSize));
    if (!m_pcBinaryData)
    {
        // A failed allocation is reported through the stream, whereas SetValue just leaves the
        // value empty.
        kStream.SetCorrupt("out of memory for binary data.");
        return;
    }
    kStream.ReadData(m_pcBinaryData, uiSize, 1);
    m_uiSize = uiSize;
}

void NiBinaryExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiSize));
    kStream.WriteData(m_pcBinaryData, m_uiSize, 1);
}

bool NiBinaryExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiBinaryExtraData, pkObject))
        return false;
    NiBinaryExtraData* pkOther = static_cast<NiBinaryExtraData*>(pkObject);
    if (m_uiSize != pkOther->m_uiSize)
        return false;
    // Two empty values are equal without a memcmp on null pointers.
    return m_uiSize == 0 || memcmp(m_pcBinaryData, pkOther->m_pcBinaryData, m_uiSize) == 0;
}

void NiBinaryExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiBinaryExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiSize", m_uiSize));
}

NiImplementCreateClone(NiBinaryExtraData);

NiImplementBaseStreamLinks(NiBinaryExtraData, NiExtraData);
