#include "engine/main/NiScreenGeometry.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiScreenGeometry, NiTriShape);
NiImplementCreateObject(NiScreenGeometry);

NiScreenGeometry::NiScreenGeometry()
{}

NiScreenGeometry::NiScreenGeometry(NiScreenGeometryData* pkData) : NiTriShape(pkData)
{}

NiScreenGeometry::~NiScreenGeometry()
{}

void NiScreenGeometry::LoadBinary(NiStream& kStream)
{
    NiTriShape::LoadBinary(kStream);
}
void NiScreenGeometry::LinkObject(NiStream& kStream)
{
    NiTriShape::LinkObject(kStream);
}
bool NiScreenGeometry::RegisterStreamables(NiStream& kStream)
{
    return NiTriShape::RegisterStreamables(kStream);
}
void NiScreenGeometry::SaveBinary(NiStream& kStream)
{
    NiTriShape::SaveBinary(kStream);
}
bool NiScreenGeometry::IsEqual(NiObject* pkObject)
{
    return NiTriShape::IsEqual(pkObject);
}

void NiScreenGeometry::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiTriShape::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiScreenGeometry::ms_RTTI.GetName()));
}

void NiScreenGeometry::CopyMembers(NiScreenGeometry* pkDest, NiCloningProcess& kCloning)
{
    NiTriShape::CopyMembers(pkDest, kCloning);
}

NiObject* NiScreenGeometry::CreateClone(NiCloningProcess& kCloning)
{
    NiScreenGeometry* pkClone = new NiScreenGeometry;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
