/*
 * Holds the state common to the lights and carries it through cloning, streaming, comparison and
 * viewer output. The dimmer and three colours start at one, and load and save handle them in the
 * same order after the base class data. The renderer's pointer stays outside all of that, as it
 * belongs to one light in one run.
 */
#include "engine/main/NiLight.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiLight, NiDynamicEffect);

NiLight::NiLight()
    : m_fDimmer(1.0f),
      m_kAmb(1.0f, 1.0f, 1.0f),
      m_kDiff(1.0f, 1.0f, 1.0f),
      m_kSpec(1.0f, 1.0f, 1.0f),
      m_pvRendererData(nullptr)
{}

NiLight::~NiLight()
{
    // The renderer may already be gone when a light dies, hence the test; while it exists it is
    // told to drop what it holds for this light.
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->PurgeEffect(this);
}

// Leaves out m_pvRendererData, so a copy does not share this light's renderer data.
void NiLight::CopyMembers(NiLight* pkDest, NiCloningProcess& kCloning)
{
    NiDynamicEffect::CopyMembers(pkDest, kCloning);
    pkDest->m_fDimmer = m_fDimmer;
    pkDest->m_kAmb = m_kAmb;
    pkDest->m_kDiff = m_kDiff;
    pkDest->m_kSpec = m_kSpec;
}

void NiLight::LoadBinary(NiStream& kStream)
{
    NiDynamicEffect::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fDimmer);
    // Reads three floats starting at r, which relies on r, g and b lying next to each other in
    // NiColor.
    NiStreamLoadBinary(kStream, &m_kAmb.r, 3);
    NiStreamLoadBinary(kStream, &m_kDiff.r, 3);
    NiStreamLoadBinary(kStream, &m_kSpec.r, 3);
}

NiImplementBaseStreamLinks(NiLight, NiDynamicEffect);

void NiLight::SaveBinary(NiStream& kStream)
{
    NiDynamicEffect::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fDimmer);
    NiStreamSaveBinary(kStream, &m_kAmb.r, 3);
    NiStreamSaveBinary(kStream, &m_kDiff.r, 3);
    NiStreamSaveBinary(kStream, &m_kSpec.r, 3);
}

bool NiLight::IsEqual(NiObject* pkObject)
{
    if (!NiDynamicEffect::IsEqual(pkObject))
        return false;
    NiLight* pk = static_cast<NiLight*>(pkObject);
    // Compares floats exactly, with no tolerance.
    return m_fDimmer == pk->m_fDimmer && m_kAmb == pk->m_kAmb && m_kDiff == pk->m_kDiff && m_kSpec == pk->m_kSpec;
}

void NiLight::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiDynamicEffect::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiLight::ms_RTTI.GetName()),
                       NiViewerStringFloat("m_fDimmer", m_fDimmer),
                       NiColorA(m_kAmb.r, m_kAmb.g, m_kAmb.b, 1.0f).GetViewerString("m_kAmb"),
                       NiColorA(m_kDiff.r, m_kDiff.g, m_kDiff.b, 1.0f).GetViewerString("m_kDiff"),
                       NiColorA(m_kSpec.r, m_kSpec.g, m_kSpec.b, 1.0f).GetViewerString("m_kSpec"));
}
