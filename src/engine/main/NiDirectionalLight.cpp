#include "engine/main/NiDirectionalLight.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiDirectionalLight, NiLight);
NiImplementCreateObject(NiDirectionalLight);

NiDirectionalLight::NiDirectionalLight() : m_kWorldDir(1.0f, 0.0f, 0.0f)
{
    m_ucEffectType = DIR_LIGHT;
}

NiDirectionalLight::~NiDirectionalLight()
{}

void NiDirectionalLight::UpdateWorldData()
{
    NiLight::UpdateWorldData();
    m_kWorldDir = m_kWorld.m_Rotate.GetCol(0);
    IncRevisionID();
}

void NiDirectionalLight::LoadBinary(NiStream& kStream)
{
    NiLight::LoadBinary(kStream);
}

void NiDirectionalLight::LinkObject(NiStream& kStream)
{
    NiLight::LinkObject(kStream);
}

bool NiDirectionalLight::RegisterStreamables(NiStream& kStream)
{
    return NiLight::RegisterStreamables(kStream);
}

void NiDirectionalLight::SaveBinary(NiStream& kStream)
{
    NiLight::SaveBinary(kStream);
}

bool NiDirectionalLight::IsEqual(NiObject* pkObject)
{
    if (!NiLight::IsEqual(pkObject))
        return false;
    return true;
}

void NiDirectionalLight::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiLight::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiDirectionalLight::ms_RTTI.GetName()));
}

void NiDirectionalLight::CopyMembers(NiDirectionalLight* pkDest, NiCloningProcess& kCloning)
{
    NiLight::CopyMembers(pkDest, kCloning);
    pkDest->m_kWorldDir = m_kWorldDir;
}

NiObject* NiDirectionalLight::CreateClone(NiCloningProcess& kCloning)
{
    NiDirectionalLight* pkClone = new NiDirectionalLight;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
