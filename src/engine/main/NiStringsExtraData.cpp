#include "engine/main/NiStringsExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiStringsExtraData, NiExtraData);
NiImplementCreateObject(NiStringsExtraData);

char** NiStringsExtraData::CopyTexts(unsigned int uiSize, const char* const* ppcValue)
{
    if (uiSize == 0 || !ppcValue)
        return nullptr;
    char** ppcCopy = static_cast<char**>(NiMemAlloc(uiSize * sizeof(char*)));
    if (!ppcCopy)
        return nullptr;
    for (unsigned int i = 0; i < uiSize; i++)
    {
        ppcCopy[i] = nullptr;
        if (ppcValue[i])
        {
            size_t stLength = strlen(ppcValue[i]);
            ppcCopy[i] = static_cast<char*>(NiMemAlloc(stLength + 1));
            if (ppcCopy[i])
                memcpy(ppcCopy[i], ppcValue[i], stLength + 1);
        }
    }
    return ppcCopy;
}

void NiStringsExtraData::FreeTexts(unsigned int uiSize, char** ppcValue)
{
    if (!ppcValue)
        return;
    for (unsigned int i = 0; i < uiSize; i++)
        NiMemFree(ppcValue[i]);
    NiMemFree(ppcValue);
}

char** NiStringsExtraData::LoadTexts(NiStream& kStream, unsigned int& uiSize)
{
    uint32_t uiCount = 0;
    NiStreamLoadBinary(kStream, uiCount);
    uiSize = 0;
    // Every text takes at least its 4-byte length.
    if (uiCount == 0 || !kStream.CheckArraySize(uiCount, 4))
        return nullptr;
    char** ppcValue = static_cast<char**>(NiMemAlloc(uiCount * sizeof(char*)));
    if (!ppcValue)
    {
        kStream.SetCorrupt("out of memory for texts.");
        return nullptr;
    }
    for (uint32_t i = 0; i < uiCount; i++)
        ppcValue[i] = kStream.HasFailed() ? nullptr : kStream.LoadCString();
    uiSize = uiCount;
    return ppcValue;
}

void NiStringsExtraData::SaveTexts(NiStream& kStream, unsigned int uiSize, const char* const* ppcValue)
{
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(ppcValue ? uiSize : 0));
    for (unsigned int i = 0; ppcValue && i < uiSize; i++)
        kStream.SaveCString(ppcValue[i]);
}

bool NiStringsExtraData::TextsEqual(unsigned int uiSize, const char* const* ppcA, const char* const* ppcB)
{
    if (!ppcA || !ppcB)
        return ppcA == ppcB;
    for (unsigned int i = 0; i < uiSize; i++)
    {
        if (!ppcA[i] || !ppcB[i])
        {
            if (ppcA[i] != ppcB[i])
                return false;
            continue;
        }
        if (strcmp(ppcA[i], ppcB[i]) != 0)
            return false;
    }
    return true;
}

NiStringsExtraData::NiStringsExtraData() : m_uiSize(0), m_ppcValue(nullptr)
{}

NiStringsExtraData::NiStringsExtraData(unsigned int uiSize, const char* const* ppcValue)
    : m_uiSize(0), m_ppcValue(nullptr)
{
    SetArray(uiSize, ppcValue);
}

NiStringsExtraData::~NiStringsExtraData()
{
    FreeTexts(m_uiSize, m_ppcValue);
}

void NiStringsExtraData::SetArray(unsigned int uiSize, const char* const* ppcValue)
{
    FreeTexts(m_uiSize, m_ppcValue);
    m_ppcValue = CopyTexts(uiSize, ppcValue);
    m_uiSize = m_ppcValue ? uiSize : 0;
}

NiImplementCreateClone(NiStringsExtraData);

void NiStringsExtraData::CopyMembers(NiStringsExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->SetArray(m_uiSize, m_ppcValue);
}

void NiStringsExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    FreeTexts(m_uiSize, m_ppcValue);
    m_ppcValue = LoadTexts(kStream, m_uiSize);
}

NiImplementBaseStreamLinks(NiStringsExtraData, NiExtraData);

void NiStringsExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    SaveTexts(kStream, m_uiSize, m_ppcValue);
}

bool NiStringsExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiStringsExtraData, pkObject))
        return false;
    NiStringsExtraData* pkOther = static_cast<NiStringsExtraData*>(pkObject);
    return m_uiSize == pkOther->m_uiSize && TextsEqual(m_uiSize, m_ppcValue, pkOther->m_ppcValue);
}

void NiStringsExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiStringsExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiSize", m_uiSize));
    for (unsigned int i = 0; m_ppcValue && i < m_uiSize; i++)
        pkStrings->Add(NiViewerStringText("m_ppcValue[i]", m_ppcValue[i]));
}
