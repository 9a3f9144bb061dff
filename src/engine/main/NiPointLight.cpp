/*
 * Implements a light with three attenuation factors on top of NiLight. Streaming, comparison,
 * viewer text and copying each run the NiLight step first and then handle the three factors.
 * Loading and saving must keep the same field order.
 */
#include "engine/main/NiPointLight.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiPointLight, NiLight);
NiImplementCreateObject(NiPointLight);

// A new light has only the linear factor set, to 1.
NiPointLight::NiPointLight() : m_fAtten0(0.0f), m_fAtten1(1.0f), m_fAtten2(0.0f)
{
    // Assigned in the body because an inherited member cannot stand in the initialiser list.
    m_ucEffectType = POINT_LIGHT;
}

NiPointLight::~NiPointLight()
{}

void NiPointLight::UpdateWorldData()
{
    NiLight::UpdateWorldData();
    // The revision moves on at each call, whether or not the world data came out different.
    IncRevisionID();
}

void NiPointLight::LoadBinary(NiStream& kStream)
{
    NiLight::LoadBinary(kStream);
    NiStreamLoadFields(kStream, m_fAtten0, m_fAtten1, m_fAtten2);
}

NiImplementBaseStreamLinks(NiPointLight, NiLight);

void NiPointLight::SaveBinary(NiStream& kStream)
{
    NiLight::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fAtten0, m_fAtten1, m_fAtten2);
}

bool NiPointLight::IsEqual(NiObject* pkObject)
{
    if (!NiLight::IsEqual(pkObject))
        return false;
    // Reached only once the base comparison has accepted the object; the factors are then compared
    // exactly, without a tolerance.
    NiPointLight* pk = static_cast<NiPointLight*>(pkObject);
    return m_fAtten0 == pk->m_fAtten0 && m_fAtten1 == pk->m_fAtten1 && m_fAtten2 == pk->m_fAtten2;
}

void NiPointLight::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiLight::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiPointLight::ms_RTTI.GetName()),
                       NiViewerStringFloat("m_fAtten0", m_fAtten0), NiViewerStringFloat("m_fAtten1", m_fAtten1),
                       NiViewerStringFloat("m_fAtten2", m_fAtten2));
}

void NiPointLight::CopyMembers(NiPointLight* pkDest, NiCloningProcess& kCloning)
{
    NiLight::CopyMembers(pkDest, kCloning);
    // Written directly, so the setters' revision step is not taken for the destination.
    pkDest->m_fAtten0 = m_fAtten0;
    pkDest->m_fAtten1 = m_fAtten1;
    pkDest->m_fAtten2 = m_fAtten2;
}

NiImplementCreateClone(NiPointLight);
