/*
 * Keeps the depth test, depth write and test function in one flags word, and streams, compares,
 * prints and clones it. Older files hold the function separately, and loading moves it into the
 * flags.
 */
#include "engine/main/NiZBufferProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiZBufferProperty, NiProperty);
NiImplementCreateObject(NiZBufferProperty);

NiZBufferProperty::NiZBufferProperty() : m_usFlags(DEFAULT_FLAGS)
{}

NiZBufferProperty::~NiZBufferProperty()
{}

void NiZBufferProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_usFlags);
    if (kStream.GetFileVersion() < NI_STREAM_VERSION(20, 1, 0, 2))
    {
        uint32_t uiFunction = 0;
        NiStreamLoadBinary(kStream, uiFunction);
        // The function goes into bits 2 to 5, so function 3 is stored as 0x000C. It replaces what
        // the flags word held there.
        SetField(uiFunction, 0x003C, 2);
    }
}

NiImplementBaseStreamLinks(NiZBufferProperty, NiProperty);

void NiZBufferProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    // Only the flags are written, as they already contain the function.
    NiStreamSaveBinary(kStream, m_usFlags);
}

bool NiZBufferProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiZBufferProperty* pk = static_cast<NiZBufferProperty*>(pkObject);
    // Compares the function field and the two bits below it; higher bits are ignored.
    return (m_usFlags & 0x003F) == (pk->m_usFlags & 0x003F);
}

void NiZBufferProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    NiViewerStringsAdd(pkStrings, NiViewerStringHeader(NiZBufferProperty::ms_RTTI.GetName()),
                       NiViewerStringBool("m_bZTest", GetZBufferTest()),
                       NiViewerStringBool("m_bZWrite", GetZBufferWrite()));
    unsigned int uiFunction = GetTestFunction();
    // The four-bit field can hold values up to 15 but there are only 8 names, so the test keeps
    // the lookup inside the table.
    pkStrings->Add(NiViewerStringText("Test Function", uiFunction < 8 ? g_apcTestNames[uiFunction] : "UNKNOWN!!!"));
}

void NiZBufferProperty::CopyMembers(NiZBufferProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
}

NiImplementCreateClone(NiZBufferProperty);
