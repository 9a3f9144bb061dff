#include "engine/main/NiRendererSpecificProperty.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiRendererSpecificProperty, NiProperty);
NiImplementCreateObject(NiRendererSpecificProperty);

NiRendererSpecificProperty::NiRendererSpecificProperty()
{}
NiRendererSpecificProperty::~NiRendererSpecificProperty()
{}

void NiRendererSpecificProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
}
void NiRendererSpecificProperty::LinkObject(NiStream& kStream)
{
    NiProperty::LinkObject(kStream);
}
bool NiRendererSpecificProperty::RegisterStreamables(NiStream& kStream)
{
    return NiProperty::RegisterStreamables(kStream);
}
void NiRendererSpecificProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
}
bool NiRendererSpecificProperty::IsEqual(NiObject* pkObject)
{
    return NiProperty::IsEqual(pkObject);
}

void NiRendererSpecificProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiRendererSpecificProperty::ms_RTTI.GetName()));
}

void NiRendererSpecificProperty::CopyMembers(NiRendererSpecificProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
}

NiObject* NiRendererSpecificProperty::CreateClone(NiCloningProcess& kCloning)
{
    NiRendererSpecificProperty* pkClone = new NiRendererSpecificProperty;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
