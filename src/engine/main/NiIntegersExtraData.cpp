#include "engine/main/NiIntegersExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include <cstring>

NiImplementRTTI(NiIntegersExtraData, NiExtraData);
NiImplementCreateObject(NiIntegersExtraData);

NiIntegersExtraData::NiIntegersExtraData() : m_uiSize(0), m_piValue(nullptr)
{}

NiIntegersExtraData::NiIntegersExtraData(unsigned int uiSize, const int32_t* piValue) : m_uiSize(0), m_piValue(nullptr)
{
    SetArray(uiSize, piValue);
}

NiIntegersExtraData::~NiIntegersExtraData()
{
    NiMemFree(m_piValue);
}

void NiIntegersExtraData::SetArray(unsigned int uiSize, const int32_t* piValue)
{
    NiMemFree(m_piValue);
    m_piValue = nullptr;
    m_uiSize = 0;
    if (uiSize == 0 || !piValue)
        return;
    m_piValue = static_cast<int32_t*>(NiMemAlloc(uiSize * sizeof(int32_t)));
    if (!m_piValue)
        return;
    memcpy(m_piValue, piValue, uiSize * sizeof(int32_t));
    m_uiSize = uiSize;
}

void NiIntegersExtraData::CopyMembers(NiIntegersExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->SetArray(m_uiSize, m_piValue);
}

void NiIntegersExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiMemFree(m_piValue);
    m_piValue = nullptr;
    m_uiSize = 0;
    uint32_t uiSize = 0;
    NiStreamLoadBinary(kStream, uiSize);
    if (uiSize == 0 || !kStream.CheckArraySize(uiSize, 4))
        return;
    m_piValue = static_cast<int32_t*>(NiMemAlloc(uiSize * sizeof(int32_t)));
    if (!m_piValue)
    {
        kStream.SetCorrupt("out of memory for values.");
        return;
    }
    NiStreamLoadBinary(kStream, m_piValue, uiSize);
    m_uiSize = uiSize;
}

void NiIntegersExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_piValue ? m_uiSize : 0));
    if (m_piValue)
        NiStreamSaveBinary(kStream, m_piValue, m_uiSize);
}

bool NiIntegersExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiIntegersExtraData, pkObject))
        return false;
    NiIntegersExtraData* pkOther = static_cast<NiIntegersExtraData*>(pkObject);
    if (m_uiSize != pkOther->m_uiSize)
        return false;
    if (!m_piValue || !pkOther->m_piValue)
        return m_piValue == pkOther->m_piValue;
    for (unsigned int i = 0; i < m_uiSize; i++)
    {
        if (m_piValue[i] != pkOther->m_piValue[i])
            return false;
    }
    return true;
}

void NiIntegersExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiIntegersExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiSize", m_uiSize));
    for (unsigned int i = 0; m_piValue && i < m_uiSize; i++)
        pkStrings->Add(NiViewerStringInt("m_piValue[i]", m_piValue[i]));
}

NiObject* NiIntegersExtraData::CreateClone(NiCloningProcess& kCloning)
{
    NiIntegersExtraData* pkClone = new NiIntegersExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiIntegersExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiIntegersExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}
