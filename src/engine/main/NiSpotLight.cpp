/*
 * Keeps the cone and direction of a spot light up to date and streams, compares and copies them.
 * The angles, in degrees, and the exponent are the stored values; the cosines follow from the
 * angles and the world direction from the world transform. Derived values are therefore not saved,
 * but rebuilt by LoadBinary and UpdateWorldData.
 */
#include "engine/main/NiSpotLight.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiSpotLight, NiPointLight);
NiImplementCreateObject(NiSpotLight);

// Both angles start at 0 degrees, so both cosines start at 1.
NiSpotLight::NiSpotLight()
    : m_kWorldDir(1.0f, 0.0f, 0.0f),
      m_fOuterSpotAngle(0.0f),
      m_fInnerSpotAngle(0.0f),
      m_fSpotExponent(1.0f),
      m_fOuterSpotAngleCos(1.0f),
      m_fInnerSpotAngleCos(1.0f)
{
    m_ucEffectType = SPOT_LIGHT;
}

NiSpotLight::~NiSpotLight()
{}

void NiSpotLight::UpdateWorldData()
{
    NiPointLight::UpdateWorldData();
    // The light points along its own x axis: with no rotation the first column is (1, 0, 0). The
    // base call must come first, as it brings the world transform up to date.
    m_kWorldDir = m_kWorld.m_Rotate.GetCol(0);
    IncRevisionID();
}

void NiSpotLight::LoadBinary(NiStream& kStream)
{
    NiPointLight::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fOuterSpotAngle);
    // Older files have no inner angle, so it stays 0 and its cosine comes out as 1.
    if (kStream.GetFileVersion() >= NI_STREAM_VERSION(20, 2, 0, 5))
        NiStreamLoadBinary(kStream, m_fInnerSpotAngle);
    NiStreamLoadBinary(kStream, m_fSpotExponent);
    // Converts degrees to radians first: 60 degrees gives about 1.047 and a cosine of 0.5.
    m_fOuterSpotAngleCos = std::cos(m_fOuterSpotAngle * 3.1415927f / 180.0f);
    m_fInnerSpotAngleCos = std::cos(m_fInnerSpotAngle * 3.1415927f / 180.0f);
    // The fields were written without the setters, so the revision and the value stamp are moved
    // by hand.
    m_uiRevID += 2;
    m_uiValueStamp = NiShaderInputRevision::NewStamp();
}

NiImplementBaseStreamLinks(NiSpotLight, NiPointLight);

void NiSpotLight::SaveBinary(NiStream& kStream)
{
    NiPointLight::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fOuterSpotAngle, m_fInnerSpotAngle, m_fSpotExponent);
}

bool NiSpotLight::IsEqual(NiObject* pkObject)
{
    if (!NiPointLight::IsEqual(pkObject))
        return false;
    NiSpotLight* pk = static_cast<NiSpotLight*>(pkObject);
    return m_fOuterSpotAngle == pk->m_fOuterSpotAngle && m_fSpotExponent == pk->m_fSpotExponent &&
           m_fInnerSpotAngle == pk->m_fInnerSpotAngle;
}

void NiSpotLight::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiPointLight::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiSpotLight::ms_RTTI.GetName()),
                       m_kWorldDir.GetViewerString("m_kWorldDir"),
                       NiViewerStringFloat("m_fOuterSpotAngle", m_fOuterSpotAngle),
                       NiViewerStringFloat("m_fInnerSpotAngle", m_fInnerSpotAngle),
                       NiViewerStringFloat("m_fSpotExponent", m_fSpotExponent));
}

void NiSpotLight::CopyMembers(NiSpotLight* pkDest, NiCloningProcess& kCloning)
{
    NiPointLight::CopyMembers(pkDest, kCloning);
    pkDest->m_kWorldDir = m_kWorldDir;
    pkDest->m_fOuterSpotAngle = m_fOuterSpotAngle;
    pkDest->m_fInnerSpotAngle = m_fInnerSpotAngle;
    pkDest->m_fSpotExponent = m_fSpotExponent;
    // The cosines are copied along because the angles above bypass the setters that would compute
    // them.
    pkDest->m_fOuterSpotAngleCos = m_fOuterSpotAngleCos;
    pkDest->m_fInnerSpotAngleCos = m_fInnerSpotAngleCos;
}

NiImplementCreateClone(NiSpotLight);
