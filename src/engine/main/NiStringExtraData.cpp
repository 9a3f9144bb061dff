#include "engine/main/NiStringExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiStringExtraData, NiExtraData);
NiImplementCreateObject(NiStringExtraData);

NiStringExtraData::NiStringExtraData()
{}

NiStringExtraData::NiStringExtraData(const NiFixedString& kString) : m_kString(kString)
{}

NiStringExtraData::~NiStringExtraData()
{}

void NiStringExtraData::CopyMembers(NiStringExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->m_kString = m_kString;
}

void NiStringExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    kStream.LoadFixedString(m_kString);
}

void NiStringExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    kStream.SaveFixedString(m_kString);
}

bool NiStringExtraData::IsEqual(NiObject* pkObject)
{
    return NiIsExactKindOf(NiStringExtraData, pkObject) &&
           static_cast<NiStringExtraData*>(pkObject)->m_kString == m_kString;
}

void NiStringExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiStringExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringText("m_kString", m_kString.GetString()));
}

NiImplementCreateClone(NiStringExtraData);

void NiStringExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiStringExtraData::RegisterStreamables(NiStream& kStream)
{
    if (!NiExtraData::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kString);
    return true;
}
