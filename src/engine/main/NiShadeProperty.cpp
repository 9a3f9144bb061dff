#include "engine/main/NiShadeProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiShadeProperty, NiProperty);
NiImplementCreateObject(NiShadeProperty);

NiShadeProperty::NiShadeProperty() : m_usFlags(DEFAULT_FLAGS)
{}

NiShadeProperty::~NiShadeProperty()
{}

void NiShadeProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags);
}

void NiShadeProperty::LinkObject(NiStream& kStream)
{
    NiProperty::LinkObject(kStream);
}

bool NiShadeProperty::RegisterStreamables(NiStream& kStream)
{
    return NiProperty::RegisterStreamables(kStream);
}

void NiShadeProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags);
}

bool NiShadeProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiShadeProperty* pk = static_cast<NiShadeProperty*>(pkObject);
    return (m_usFlags & 0x0001) == (pk->m_usFlags & 0x0001);
}

void NiShadeProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiShadeProperty::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("m_bSmooth", GetSmooth()));
}

void NiShadeProperty::CopyMembers(NiShadeProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
}

NiObject* NiShadeProperty::CreateClone(NiCloningProcess& kCloning)
{
    NiShadeProperty* pkClone = new NiShadeProperty;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
