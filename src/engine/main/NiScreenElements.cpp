#include "engine/main/NiScreenElements.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiScreenElements, NiTriShape);
NiImplementCreateObject(NiScreenElements);

NiScreenElements::NiScreenElements()
{}

NiScreenElements::NiScreenElements(NiScreenElementsData* pkData) : NiTriShape(pkData)
{}

NiScreenElements::~NiScreenElements()
{}

void NiScreenElements::LoadBinary(NiStream& kStream)
{
    NiTriShape::LoadBinary(kStream);
}
void NiScreenElements::LinkObject(NiStream& kStream)
{
    NiTriShape::LinkObject(kStream);
}
bool NiScreenElements::RegisterStreamables(NiStream& kStream)
{
    return NiTriShape::RegisterStreamables(kStream);
}
void NiScreenElements::SaveBinary(NiStream& kStream)
{
    NiTriShape::SaveBinary(kStream);
}
bool NiScreenElements::IsEqual(NiObject* pkObject)
{
    return NiTriShape::IsEqual(pkObject);
}

void NiScreenElements::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTriShape::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiScreenElements::ms_RTTI.GetName()));
}

void NiScreenElements::CopyMembers(NiScreenElements* pkDest, NiCloningProcess& kCloning)
{
    NiTriShape::CopyMembers(pkDest, kCloning);
}

NiObject* NiScreenElements::CreateClone(NiCloningProcess& kCloning)
{
    NiScreenElements* pkClone = new NiScreenElements;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
