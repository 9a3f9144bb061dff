#include "engine/main/NiExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiExtraData, NiObject);
NiImplementCreateObject(NiExtraData);

NiExtraData::NiExtraData()
{}

NiExtraData::NiExtraData(const NiFixedString& kName) : m_kName(kName)
{}

NiExtraData::~NiExtraData()
{}

bool NiExtraData::IsStreamable() const
{
    return true;
}

bool NiExtraData::IsCloneable() const
{
    return true;
}

void NiExtraData::CopyMembers(NiExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiObject::CopyMembers(pkDest, kCloning);
    pkDest->m_kName = m_kName;
}

void NiExtraData::LoadBinary(NiStream& kStream)
{
    NiObject::LoadBinary(kStream);
    kStream.LoadFixedString(m_kName);
}

void NiExtraData::LinkObject(NiStream& kStream)
{
    NiObject::LinkObject(kStream);
}

bool NiExtraData::RegisterStreamables(NiStream& kStream)
{
    if (!NiObject::RegisterStreamables(kStream))
        return false;
    kStream.RegisterFixedString(m_kName);
    return true;
}

void NiExtraData::SaveBinary(NiStream& kStream)
{
    NiObject::SaveBinary(kStream);
    kStream.SaveFixedString(m_kName);
}

bool NiExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiObject::IsEqual(pkObject))
        return false;
    return m_kName == static_cast<NiExtraData*>(pkObject)->m_kName;
}

void NiExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    pkStrings->Add(NiViewerStringHeader(NiExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringText("m_pcName", m_kName.GetString()));
}
