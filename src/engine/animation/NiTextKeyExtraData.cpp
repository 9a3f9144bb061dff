/*
 * Stores an array of timed text keys as extra data and carries it through cloning, streaming and
 * comparison. The container owns its array: SetKeys and LoadBinary allocate it, and FreeKeys
 * releases it and returns the object to the empty state. Reading and writing of a single key is
 * left to NiTextKey, which the container calls in array order. Before a save, RegisterStreamables
 * must have passed the texts to the stream.
 */
#include "engine/animation/NiTextKeyExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstring>

NiImplementRTTI(NiTextKeyExtraData, NiExtraData);
NiImplementCreateObject(NiTextKeyExtraData);

// The time comes first and the text second, as in SaveBinary.
void NiTextKey::LoadBinary(NiStream& kStream)
{
    NiStreamLoadBinary(kStream, m_fTime);
    kStream.LoadFixedString(m_kText);
}

void NiTextKey::SaveBinary(NiStream& kStream)
{
    NiStreamSaveBinary(kStream, m_fTime);
    kStream.SaveFixedString(m_kText);
}

void NiTextKey::RegisterStreamables(NiStream& kStream)
{
    kStream.RegisterFixedString(m_kText);
}

NiTextKeyExtraData::NiTextKeyExtraData() : m_uiNumKeys(0), m_pkKeys(nullptr)
{}

// The members are set to empty first because SetKeys compares against the current array and then
// deletes it.
NiTextKeyExtraData::NiTextKeyExtraData(const NiTextKey* pkKeys, unsigned int uiNumKeys)
    : m_uiNumKeys(0), m_pkKeys(nullptr)
{
    SetKeys(pkKeys, uiNumKeys);
}

NiTextKeyExtraData::~NiTextKeyExtraData()
{
    FreeKeys();
}

void NiTextKeyExtraData::FreeKeys()
{
    delete[] m_pkKeys;
    m_pkKeys = nullptr;
    m_uiNumKeys = 0;
}

void NiTextKeyExtraData::SetKeys(const NiTextKey* pkKeys, unsigned int uiNumKeys)
{
    // Passing the object's own array would make FreeKeys delete the source before it is copied.
    // The count is ignored in this case, so the array cannot be shortened this way.
    if (pkKeys == m_pkKeys)
        return;
    FreeKeys();
    // A null array or a zero count leaves the object without keys, as the old ones are already
    // gone.
    if (!pkKeys || uiNumKeys == 0)
        return;
    m_pkKeys = new NiTextKey[uiNumKeys];
    for (unsigned int i = 0; i < uiNumKeys; i++)
        m_pkKeys[i] = pkKeys[i];
    m_uiNumKeys = uiNumKeys;
}

NiImplementCreateClone(NiTextKeyExtraData);

void NiTextKeyExtraData::CopyMembers(NiTextKeyExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    // Keys are copied here only for this exact class; for a derived class just the base members
    // are copied.
    if (NiIsExactKindOf(NiTextKeyExtraData, this))
        pkDest->SetKeys(m_pkKeys, m_uiNumKeys);
}

void NiTextKeyExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    uint32_t uiNumKeys = 0;
    NiStreamLoadBinary(kStream, uiNumKeys);
    // A key is at least its time and a string index or length.
    if (uiNumKeys == 0 || !kStream.CheckArraySize(uiNumKeys, 8))
        return;
    m_pkKeys = new NiTextKey[uiNumKeys];
    m_uiNumKeys = uiNumKeys;
    // Reading stops at the first failure. The keys not reached keep time 0 and an empty text from
    // their constructor, and the count still matches the array.
    for (uint32_t i = 0; i < uiNumKeys && !kStream.HasFailed(); i++)
        m_pkKeys[i].LoadBinary(kStream);
}

void NiTextKeyExtraData::LinkObject(NiStream& kStream)
{
    NiExtraData::LinkObject(kStream);
}

bool NiTextKeyExtraData::RegisterStreamables(NiStream& kStream)
{
    if (!NiExtraData::RegisterStreamables(kStream))
        return false;
    for (unsigned int i = 0; i < m_uiNumKeys; i++)
        m_pkKeys[i].RegisterStreamables(kStream);
    return true;
}

void NiTextKeyExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, static_cast<uint32_t>(m_uiNumKeys));
    for (unsigned int i = 0; i < m_uiNumKeys; i++)
        m_pkKeys[i].SaveBinary(kStream);
}

bool NiTextKeyExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiTextKeyExtraData, pkObject) || !NiExtraData::IsEqual(pkObject))
        return false;
    NiTextKeyExtraData* pkOther = static_cast<NiTextKeyExtraData*>(pkObject);
    if (pkOther->m_uiNumKeys != m_uiNumKeys)
        return false;
    // Keys are compared by position and times exactly, so the same keys in another order are not
    // equal.
    for (unsigned int i = 0; i < m_uiNumKeys; i++)
    {
        if (m_pkKeys[i].GetTime() != pkOther->m_pkKeys[i].GetTime() ||
            m_pkKeys[i].GetText() != pkOther->m_pkKeys[i].GetText())
        {
            return false;
        }
    }
    return true;
}

void NiTextKeyExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiTextKeyExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiNumKeys", m_uiNumKeys));
    for (unsigned int i = 0; i < m_uiNumKeys; i++)
    {
        char* pcTime = NiViewerStringFloat("Time", m_pkKeys[i].GetTime());
        char* pcText = NiViewerStringText("Text", m_pkKeys[i].GetText());
        // The 16 covers the fixed text: "TextKey = " is 10 characters, " : " is 3 and the
        // terminator 1, which makes 14.
        unsigned int uiSize =
            static_cast<unsigned int>(strlen(pcTime ? pcTime : "") + strlen(pcText ? pcText : "") + 16);
        pkStrings->Add(NiViewerStringFormat(uiSize, "TextKey = %s : %s", pcTime ? pcTime : "", pcText ? pcText : ""));
        // The two partial strings have been formatted into the combined one and are released here
        // for every key.
        NiMemFree(pcTime);
        NiMemFree(pcText);
    }
}
