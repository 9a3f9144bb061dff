/*
 * Keeps all blending and testing state in m_usFlags plus one reference byte, and carries that pair
 * through loading, saving, comparing, printing and cloning. Each of these calls NiProperty first
 * and then handles its own two fields, so a new field has to be added to each of them.
 */
#include "engine/main/NiAlphaProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiAlphaProperty, NiProperty);
NiImplementCreateObject(NiAlphaProperty);

NiAlphaProperty::NiAlphaProperty() : m_usFlags(DEFAULT_FLAGS), m_ucTestRef(0)
{}

NiAlphaProperty::~NiAlphaProperty()
{}

void NiAlphaProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    // The field order must match SaveBinary, flags first and then the reference byte.
    NiStreamLoadFields(kStream, m_usFlags, m_ucTestRef);
}

NiImplementBaseStreamLinks(NiAlphaProperty, NiProperty);

void NiAlphaProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_usFlags, m_ucTestRef);
}

bool NiAlphaProperty::IsEqual(NiObject* pkObject)
{
    // The cast below relies on the base comparison having passed.
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiAlphaProperty* pk = static_cast<NiAlphaProperty*>(pkObject);
    // The mask covers bits 0 to 13, which are the ones the accessors use. Flags 0x40EC and 0x00EC
    // therefore compare equal.
    return (m_usFlags & 0x3FFF) == (pk->m_usFlags & 0x3FFF) && m_ucTestRef == pk->m_ucTestRef;
}

void NiAlphaProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    // The name counts 11 and 8 match the enumerators before ALPHA_MAX_MODES and TEST_MAX_MODES.
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiAlphaProperty::ms_RTTI.GetName()),
                       NiViewerStringBool("m_bAlpha", GetAlphaBlending()),
                       EnumString("m_eSrcBlend", GetSrcBlendMode(), g_apcAlphaNames, 11),
                       EnumString("m_eDestBlend", GetDestBlendMode(), g_apcAlphaNames, 11),
                       NiViewerStringBool("m_bAlphaTest", GetAlphaTesting()),
                       EnumString("m_eTestMode", GetTestMode(), g_apcTestNames, 8),
                       NiViewerStringUChar("m_ucTestRef", m_ucTestRef),
                       NiViewerStringBool("m_bNoSorter", GetNoSorter()));
}

void NiAlphaProperty::CopyMembers(NiAlphaProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
    pkDest->m_ucTestRef = m_ucTestRef;
}

NiImplementCreateClone(NiAlphaProperty);
