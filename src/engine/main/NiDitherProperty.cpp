#include "engine/main/NiDitherProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiDitherProperty, NiProperty);
NiImplementCreateObject(NiDitherProperty);

NiDitherProperty::NiDitherProperty() : m_usFlags(DEFAULT_FLAGS)
{}

NiDitherProperty::~NiDitherProperty()
{}

void NiDitherProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags);
}

void NiDitherProperty::LinkObject(NiStream& kStream)
{
    NiProperty::LinkObject(kStream);
}

bool NiDitherProperty::RegisterStreamables(NiStream& kStream)
{
    return NiProperty::RegisterStreamables(kStream);
}

void NiDitherProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags);
}

bool NiDitherProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiDitherProperty* pk = static_cast<NiDitherProperty*>(pkObject);
    return (m_usFlags & 0x0001) == (pk->m_usFlags & 0x0001);
}

void NiDitherProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiDitherProperty::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("m_bDither", GetDithering()));
}

void NiDitherProperty::CopyMembers(NiDitherProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
}

NiObject* NiDitherProperty::CreateClone(NiCloningProcess& kCloning)
{
    NiDitherProperty* pkClone = new NiDitherProperty;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
