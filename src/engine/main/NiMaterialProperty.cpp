/*
 * Holds the colours, shine and alpha of a material as a property that can be streamed, compared,
 * listed for a viewer and cloned. Those operations carry these six values beside the base class's
 * data; index, revision and renderer data belong to the single object and stay out. Construction
 * draws a new index from a shared counter, and destruction has the current renderer, if there is
 * one, purge the material.
 */
#include "engine/main/NiMaterialProperty.h"

#include "engine/main/NiRenderer.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "platform/os/Sync.h"

NiImplementRTTI(NiMaterialProperty, NiProperty);
NiImplementCreateObject(NiMaterialProperty);

namespace
{
// InterlockedIncrement returns the value after the step, so the first property gets index 2.
// Properties made on several threads at once still get different indexes.
volatile LONG g_iMaterialIndexCounter = 1;
}

NiMaterialProperty::NiMaterialProperty()
    : m_iIndex(static_cast<int>(InterlockedIncrement(&g_iMaterialIndexCounter))),
      m_amb(0.5f, 0.5f, 0.5f),
      m_diff(0.5f, 0.5f, 0.5f),
      m_spec(0.0f, 0.0f, 0.0f),
      m_emit(0.0f, 0.0f, 0.0f),
      m_fShine(4.0f),
      m_fAlpha(1.0f),
      m_uiRevID(1),
      m_pvRendererData(nullptr)
{}

NiMaterialProperty::~NiMaterialProperty()
{
    if (NiRenderer* pkRenderer = NiRenderer::GetRenderer())
        pkRenderer->PurgeMaterial(this);
}

void NiMaterialProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    // Reads three values in a row from the address of r, so r, g and b must lie next to each other
    // in the colour. Order and counts have to match SaveBinary, or the values after a mismatch are
    // misread.
    NiStreamLoadBinary(kStream, &m_amb.r, 3);
    NiStreamLoadBinary(kStream, &m_diff.r, 3);
    NiStreamLoadBinary(kStream, &m_spec.r, 3);
    NiStreamLoadBinary(kStream, &m_emit.r, 3);
    NiStreamLoadFields(kStream, m_fShine, m_fAlpha);
}

NiImplementBaseStreamLinks(NiMaterialProperty, NiProperty);

void NiMaterialProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, &m_amb.r, 3);
    NiStreamSaveBinary(kStream, &m_diff.r, 3);
    NiStreamSaveBinary(kStream, &m_spec.r, 3);
    NiStreamSaveBinary(kStream, &m_emit.r, 3);
    NiStreamSaveFields(kStream, m_fShine, m_fAlpha);
}

bool NiMaterialProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    // The cast is unchecked and relies on the base comparison to have turned away objects of
    // another class.
    NiMaterialProperty* pk = static_cast<NiMaterialProperty*>(pkObject);
    return m_amb == pk->m_amb && m_diff == pk->m_diff && m_spec == pk->m_spec && m_emit == pk->m_emit &&
           m_fShine == pk->m_fShine && m_fAlpha == pk->m_fAlpha;
}

void NiMaterialProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiMaterialProperty::ms_RTTI.GetName()),
                       NiColorA(m_amb.r, m_amb.g, m_amb.b, 1.0f).GetViewerString("m_amb"),
                       NiColorA(m_diff.r, m_diff.g, m_diff.b, 1.0f).GetViewerString("m_diff"),
                       NiColorA(m_spec.r, m_spec.g, m_spec.b, 1.0f).GetViewerString("m_spec"),
                       NiColorA(m_emit.r, m_emit.g, m_emit.b, 1.0f).GetViewerString("m_emit"),
                       NiViewerStringFloat("m_fShine", m_fShine), NiViewerStringFloat("m_fAlpha", m_fAlpha));
}

void NiMaterialProperty::CopyMembers(NiMaterialProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_amb = m_amb;
    pkDest->m_diff = m_diff;
    pkDest->m_spec = m_spec;
    pkDest->m_emit = m_emit;
    pkDest->m_fShine = m_fShine;
    pkDest->m_fAlpha = m_fAlpha;
}

NiImplementCreateClone(NiMaterialProperty);
