#include "engine/main/NiFloatsExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include <cstring>

NiImplementRTTI(NiFloatsExtraData, NiExtraData);
NiImplementCreateObject(NiFloatsExtraData);

NiFloatsExtraData::NiFloatsExtraData() : m_uiSize(0), m_pfValue(nullptr)
{}

NiFloatsExtraData::NiFloatsExtraData(unsigned int uiSize, const float* pfValue) : m_uiSize(0), m_pfValue(nullptr)
{
    SetArray(uiSize, pfValue);
}

NiFloatsExtraData::~NiFloatsExtraData()
{
    NiMemFree(m_pfValue);
}

void NiFloatsExtraData::SetArray(unsigned int uiSize, const float* pfValue)
{
    NiMemFree(m_pfValue);
    m_pfValue = nullptr;
    m_uiSize = 0;
    if (uiSize == 0 || !pfValue)
        return;
    m_pfValue = static_cast<float*>(NiMemAlloc(uiSize * sizeof(float)));
    if (!m_pfValue)
        return;
    memcpy(m_pfValue, pfValue, uiSize * sizeof(float));
    m_uiSize = uiSize;
}

void NiFloatsExtraData::CopyMembers(NiFloatsExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->SetArray(m_uiSize, m_pfValue);
}

void NiFloatsExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiMemFree(m_pfValue);
    m_pfValue = nullptr;
    m_uiSize = 0;
    uint32_t uiSize = 0;
    NiStreamLoadBinary(kStream, uiSize);
    if (uiSize == 0 || !kStream.CheckArraySize(uiSize, 4))
        return;
    m_pfValue = static_cast<float*>(NiMemAlloc(uiSize * sizeof(float)));
    if (!m_pfValue)
    {
        kStream.SetCorrupt("out of memory for values.");
        return;
    }
    NiStreamLoadBinary(kStream, m_pfValue, uiSize);
    m_uiSize = uiSize;
}

void NiFloatsExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_pfValue ? m_uiSize : 0));
    if (m_pfValue)
        NiStreamSaveBinary(kStream, m_pfValue, m_uiSize);
}

bool NiFloatsExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiFloatsExtraData, pkObject))
        return false;
    NiFloatsExtraData* pkOther = static_cast<NiFloatsExtraData*>(pkObject);
    if (m_uiSize != pkOther->m_uiSize)
        return false;
    if (!m_pfValue || !pkOther->m_pfValue)
        return m_pfValue == pkOther->m_pfValue;
    for (unsigned int i = 0; i < m_uiSize; i++)
    {
        if (m_pfValue[i] != pkOther->m_pfValue[i])
            return false;
    }
    return true;
}

void NiFloatsExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiFloatsExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiSize", m_uiSize));
    for (unsigned int i = 0; m_pfValue && i < m_uiSize; i++)
        pkStrings->Add(NiViewerStringFloat("m_pfValue[i]", m_pfValue[i]));
}

bool NiFloatsExtraData::SetValue(unsigned int uiIndex, float fValue)
{
    if (uiIndex >= m_uiSize || !m_pfValue)
        return false;
    m_pfValue[uiIndex] = fValue;
    return true;
}

float NiFloatsExtraData::GetValue(unsigned int uiIndex) const
{
    if (uiIndex >= m_uiSize || !m_pfValue)
        return 0.0f;
    return m_pfValue[uiIndex];
}

NiObject* NiFloatsExtraData::CreateClone(NiCloningProcess& kCloning)
{
    NiFloatsExtraData* pkClone = new NiFloatsExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFloatsExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiFloatsExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}
