#include "engine/main/NiLines.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiLines, NiGeometry);
NiImplementCreateObject(NiLines);

NiLines::NiLines()
{}

NiLines::NiLines(NiLinesData* pkModelData) : NiGeometry(pkModelData)
{}

NiLines::NiLines(unsigned short usVertices, NiPoint3* pkVertex, NiColorA* pkColor, NiPoint2* pkTexture,
                 unsigned short usNumTextureSets, unsigned short usNBTMode, uint8_t* pkFlags)
    : NiGeometry(new NiLinesData(usVertices, pkVertex, pkColor, pkTexture, usNumTextureSets, usNBTMode, pkFlags))
{}

NiLines::~NiLines()
{}

void NiLines::RenderImmediate(NiRenderer* pkRenderer)
{
    NiGeometry::RenderImmediate(pkRenderer);
    if (pkRenderer)
        pkRenderer->Do_RenderLines(this);
}

void NiLines::LoadBinary(NiStream& kStream)
{
    NiGeometry::LoadBinary(kStream);
}
void NiLines::LinkObject(NiStream& kStream)
{
    NiGeometry::LinkObject(kStream);
}
bool NiLines::RegisterStreamables(NiStream& kStream)
{
    return NiGeometry::RegisterStreamables(kStream);
}
void NiLines::SaveBinary(NiStream& kStream)
{
    NiGeometry::SaveBinary(kStream);
}
bool NiLines::IsEqual(NiObject* pkObject)
{
    return NiGeometry::IsEqual(pkObject);
}

void NiLines::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiGeometry::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiLines::ms_RTTI.GetName()));
}

void NiLines::CopyMembers(NiLines* pkDest, NiCloningProcess& kCloning)
{
    NiGeometry::CopyMembers(pkDest, kCloning);
}

NiObject* NiLines::CreateClone(NiCloningProcess& kCloning)
{
    NiLines* pkClone = new NiLines;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
