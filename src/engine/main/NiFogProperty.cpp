/*
 * Implements the fog property: its defaults, streaming, comparison, viewer text and copying, all
 * over the same flags, depth and colour. Each step runs the NiProperty part first.
 */
#include "engine/main/NiFogProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiFogProperty, NiProperty);
NiImplementCreateObject(NiFogProperty);

// Zero flags mean fog switched off with the FOG_Z_LINEAR function.
NiFogProperty::NiFogProperty() : m_usFlags(DEFAULT_FLAGS), m_fDepth(1.0f), m_kColor(0.0f, 0.0f, 0.0f)
{}

NiFogProperty::~NiFogProperty()
{}

void NiFogProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    // Flags, depth and then three colour floats: SaveBinary must write the same order.
    NiStreamLoadFields(kStream, m_usFlags, m_fDepth);
    NiStreamLoadBinary(kStream, &m_kColor.r, 3);
}

NiImplementBaseStreamLinks(NiFogProperty, NiProperty);

void NiFogProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_usFlags, m_fDepth);
    NiStreamSaveBinary(kStream, &m_kColor.r, 3);
}

bool NiFogProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiFogProperty* pk = static_cast<NiFogProperty*>(pkObject);
    // Only the enable bit and the two function bits count, so flags 0x0009 and 0x0001 compare
    // equal.
    return (m_usFlags & 0x0007) == (pk->m_usFlags & 0x0007) && m_fDepth == pk->m_fDepth && m_kColor == pk->m_kColor;
}

void NiFogProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiFogProperty::ms_RTTI.GetName()),
                       NiViewerStringBool("Enable", GetFog()), NiViewerStringFloat("Depth", m_fDepth),
                       EnumString("Function", GetFogFunction(), g_apcFogNames, 3),
                       NiColorA(m_kColor.r, m_kColor.g, m_kColor.b, 1.0f).GetViewerString("Color"));
}

void NiFogProperty::CopyMembers(NiFogProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    // The value stamp is not copied; the destination keeps its own.
    pkDest->m_usFlags = m_usFlags;
    pkDest->m_fDepth = m_fDepth;
    pkDest->m_kColor = m_kColor;
}

NiImplementCreateClone(NiFogProperty);
