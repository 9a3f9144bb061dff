#include "engine/main/NiWireframeProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiWireframeProperty, NiProperty);
NiImplementCreateObject(NiWireframeProperty);

NiWireframeProperty::NiWireframeProperty() : m_usFlags(DEFAULT_FLAGS)
{}

NiWireframeProperty::~NiWireframeProperty()
{}

void NiWireframeProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags);
}

void NiWireframeProperty::LinkObject(NiStream& kStream)
{
    NiProperty::LinkObject(kStream);
}

bool NiWireframeProperty::RegisterStreamables(NiStream& kStream)
{
    return NiProperty::RegisterStreamables(kStream);
}

void NiWireframeProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags);
}

bool NiWireframeProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiWireframeProperty* pk = static_cast<NiWireframeProperty*>(pkObject);
    return (m_usFlags & 0x0001) == (pk->m_usFlags & 0x0001);
}

void NiWireframeProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiWireframeProperty::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringBool("m_bWireframe", GetWireframe()));
}

void NiWireframeProperty::CopyMembers(NiWireframeProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
}

NiObject* NiWireframeProperty::CreateClone(NiCloningProcess& kCloning)
{
    NiWireframeProperty* pkClone = new NiWireframeProperty;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
