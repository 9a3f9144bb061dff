#include "engine/main/NiFloatExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiFloatExtraData, NiExtraData);
NiImplementCreateObject(NiFloatExtraData);

NiFloatExtraData::NiFloatExtraData() : m_fValue(0.0f)
{}

NiFloatExtraData::NiFloatExtraData(float fValue) : m_fValue(fValue)
{}

NiFloatExtraData::~NiFloatExtraData()
{}

void NiFloatExtraData::CopyMembers(NiFloatExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->m_fValue = m_fValue;
}

void NiFloatExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fValue);
}

void NiFloatExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fValue);
}

bool NiFloatExtraData::IsEqual(NiObject* pkObject)
{
    return NiIsExactKindOf(NiFloatExtraData, pkObject) &&
           static_cast<NiFloatExtraData*>(pkObject)->m_fValue == m_fValue;
}

void NiFloatExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiFloatExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringFloat("m_fValue", m_fValue));
}

NiObject* NiFloatExtraData::CreateClone(NiCloningProcess& kCloning)
{
    NiFloatExtraData* pkClone = new NiFloatExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiFloatExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiFloatExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}
