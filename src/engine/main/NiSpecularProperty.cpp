#include "engine/main/NiSpecularProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiSpecularProperty, NiProperty);
NiImplementCreateObject(NiSpecularProperty);

NiSpecularProperty::NiSpecularProperty() : m_usFlags(DEFAULT_FLAGS)
{}

NiSpecularProperty::~NiSpecularProperty()
{}

void NiSpecularProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags);
}

void NiSpecularProperty::LinkObject(NiStream& kStream)
{
    NiProperty::LinkObject(kStream);
}

bool NiSpecularProperty::RegisterStreamables(NiStream& kStream)
{
    return NiProperty::RegisterStreamables(kStream);
}

void NiSpecularProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags);
}

bool NiSpecularProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiSpecularProperty* pk = static_cast<NiSpecularProperty*>(pkObject);
    return (m_usFlags & 0x0001) == (pk->m_usFlags & 0x0001);
}

void NiSpecularProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiSpecularProperty::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("m_bSpec", GetSpecular()));
}

void NiSpecularProperty::CopyMembers(NiSpecularProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
}

NiObject* NiSpecularProperty::CreateClone(NiCloningProcess& kCloning)
{
    NiSpecularProperty* pkClone = new NiSpecularProperty;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
