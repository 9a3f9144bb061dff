#include "engine/main/NiParticles.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiParticles, NiGeometry);
NiImplementCreateObject(NiParticles);

NiParticles::NiParticles()
{}

NiParticles::NiParticles(NiParticlesData* pkModelData) : NiGeometry(pkModelData)
{}

NiParticles::~NiParticles()
{}

void NiParticles::RenderImmediate(NiRenderer* pkRenderer)
{
    NiGeometry::RenderImmediate(pkRenderer);
    if (pkRenderer)
        pkRenderer->Do_RenderPoints(this);
}

void NiParticles::SetDataConsistency(bool)
{
    if (m_spModelData)
        m_spModelData->SetConsistency(NiGeometryData::VOLATILE);
}

void NiParticles::LoadBinary(NiStream& kStream)
{
    NiGeometry::LoadBinary(kStream);
}
void NiParticles::LinkObject(NiStream& kStream)
{
    NiGeometry::LinkObject(kStream);
}
bool NiParticles::RegisterStreamables(NiStream& kStream)
{
    return NiGeometry::RegisterStreamables(kStream);
}
void NiParticles::SaveBinary(NiStream& kStream)
{
    NiGeometry::SaveBinary(kStream);
}
bool NiParticles::IsEqual(NiObject* pkObject)
{
    return NiGeometry::IsEqual(pkObject);
}

void NiParticles::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiGeometry::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiParticles::ms_RTTI.GetName()));
}

void NiParticles::CopyMembers(NiParticles* pkDest, NiCloningProcess& kCloning)
{
    NiGeometry::CopyMembers(pkDest, kCloning);
}

NiObject* NiParticles::CreateClone(NiCloningProcess& kCloning)
{
    NiParticles* pkClone = new NiParticles;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
