#include "engine/main/NiVertexColorProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiVertexColorProperty, NiProperty);
NiImplementCreateObject(NiVertexColorProperty);

NiVertexColorProperty::NiVertexColorProperty() : m_usFlags(DEFAULT_FLAGS)
{}

NiVertexColorProperty::~NiVertexColorProperty()
{}

void NiVertexColorProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags);
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(20, 1, 0, 2))
    {
        // The separate words replace the mode bits just read with the flags. Source 2 and lighting
        // 1 become 0x0020 and 0x0008. Both must be read even if unused, or the next object would
        // start at the wrong place.
        uint32_t uiSource = 0;
        uint32_t uiLighting = 0;
        NiStreamLoadFields(kStream, uiSource, uiLighting);
        SetField(uiSource, 0x0030, 4);
        SetField(uiLighting, 0x0008, 3);
    }
}

NiImplementBaseStreamLinks(NiVertexColorProperty, NiProperty);

void NiVertexColorProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags);
}

bool NiVertexColorProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiVertexColorProperty* pk = static_cast<NiVertexColorProperty*>(pkObject);
    // The mask joins the source bits 0x0030 and the lighting bit 0x0008. A difference in other
    // bits does not make two properties unequal.
    return (m_usFlags & 0x0038) == (pk->m_usFlags & 0x0038);
}

void NiVertexColorProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiVertexColorProperty::ms_RTTI.GetName()),
                       EnumString("Source Mode", GetSourceMode(), g_apcSourceNames, 3),
                       EnumString("Lighting Mode", GetLightingMode(), g_apcLightingNames, 2));
}

void NiVertexColorProperty::CopyMembers(NiVertexColorProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
}

NiImplementCreateClone(NiVertexColorProperty);
