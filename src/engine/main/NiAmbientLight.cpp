#include "engine/main/NiAmbientLight.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiAmbientLight, NiLight);
NiImplementCreateObject(NiAmbientLight);

NiAmbientLight::NiAmbientLight()
{
    m_ucEffectType = AMBIENT_LIGHT;
}

NiAmbientLight::~NiAmbientLight()
{}

void NiAmbientLight::LoadBinary(NiStream& kStream)
{
    NiLight::LoadBinary(kStream);
}

void NiAmbientLight::LinkObject(NiStream& kStream)
{
    NiLight::LinkObject(kStream);
}

bool NiAmbientLight::RegisterStreamables(NiStream& kStream)
{
    return NiLight::RegisterStreamables(kStream);
}

void NiAmbientLight::SaveBinary(NiStream& kStream)
{
    NiLight::SaveBinary(kStream);
}

bool NiAmbientLight::IsEqual(NiObject* pkObject)
{
    if (!NiLight::IsEqual(pkObject))
        return false;
    return true;
}

void NiAmbientLight::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiLight::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiAmbientLight::ms_RTTI.GetName()));
}

void NiAmbientLight::CopyMembers(NiAmbientLight* pkDest, NiCloningProcess& kCloning)
{
    NiLight::CopyMembers(pkDest, kCloning);
}

NiObject* NiAmbientLight::CreateClone(NiCloningProcess& kCloning)
{
    NiAmbientLight* pkClone = new NiAmbientLight;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}
