/*
 * Keeps the light's world direction in step with its world rotation and copies it to clones.
 */
#include "engine/main/NiDirectionalLight.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiDirectionalLight, NiLight);
NiImplementCreateObject(NiDirectionalLight);

// The starting direction equals column 0 of an identity rotation.
NiDirectionalLight::NiDirectionalLight() : m_kWorldDir(1.0f, 0.0f, 0.0f)
{
    m_ucEffectType = DIR_LIGHT;
}

NiDirectionalLight::~NiDirectionalLight()
{}

void NiDirectionalLight::UpdateWorldData()
{
    // The base update must come first, so the column is read from the current world transform.
    NiLight::UpdateWorldData();
    m_kWorldDir = m_kWorld.m_Rotate.GetCol(0);
    IncRevisionID();
}

NiImplementBaseStream(NiDirectionalLight, NiLight);

void NiDirectionalLight::CopyMembers(NiDirectionalLight* pkDest, NiCloningProcess& kCloning)
{
    NiLight::CopyMembers(pkDest, kCloning);
    pkDest->m_kWorldDir = m_kWorldDir;
}

NiImplementCreateClone(NiDirectionalLight);
