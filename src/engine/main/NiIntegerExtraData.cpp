#include "engine/main/NiIntegerExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiIntegerExtraData, NiExtraData);
NiImplementCreateObject(NiIntegerExtraData);

NiIntegerExtraData::NiIntegerExtraData() : m_iValue(0)
{}

NiIntegerExtraData::NiIntegerExtraData(int32_t iValue) : m_iValue(iValue)
{}

NiIntegerExtraData::~NiIntegerExtraData()
{}

void NiIntegerExtraData::CopyMembers(NiIntegerExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->m_iValue = m_iValue;
}

void NiIntegerExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_iValue);
}

void NiIntegerExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_iValue);
}

bool NiIntegerExtraData::IsEqual(NiObject* pkObject)
{
    return NiIsExactKindOf(NiIntegerExtraData, pkObject) &&
           static_cast<NiIntegerExtraData*>(pkObject)->m_iValue == m_iValue;
}

void NiIntegerExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiIntegerExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringInt("m_iValue", m_iValue));
}

NiObject* NiIntegerExtraData::CreateClone(NiCloningProcess& kCloning)
{
    NiIntegerExtraData* pkClone = new NiIntegerExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiIntegerExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiIntegerExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}
