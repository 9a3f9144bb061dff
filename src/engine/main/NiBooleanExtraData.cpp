#include "engine/main/NiBooleanExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiBooleanExtraData, NiExtraData);
NiImplementCreateObject(NiBooleanExtraData);

NiBooleanExtraData::NiBooleanExtraData() : m_bValue(false)
{}

NiBooleanExtraData::NiBooleanExtraData(bool bValue) : m_bValue(bValue)
{}

NiBooleanExtraData::~NiBooleanExtraData()
{}

void NiBooleanExtraData::CopyMembers(NiBooleanExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->m_bValue = m_bValue;
}

void NiBooleanExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_bValue);
}

void NiBooleanExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_bValue);
}

bool NiBooleanExtraData::IsEqual(NiObject* pkObject)
{
    return NiIsExactKindOf(NiBooleanExtraData, pkObject) &&
           static_cast<NiBooleanExtraData*>(pkObject)->m_bValue == m_bValue;
}

void NiBooleanExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiBooleanExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("m_bValue", m_bValue));
}

NiObject* NiBooleanExtraData::CreateClone(NiCloningProcess& kCloning)
{
    NiBooleanExtraData* pkClone = new NiBooleanExtraData;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiBooleanExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiBooleanExtraData::RegisterStreamables(NiStream& kStream)
{
    return NiExtraData::RegisterStreamables(kStream);
}
