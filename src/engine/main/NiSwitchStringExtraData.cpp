/*
 * Keeps an owned copy of a string array plus a selected index, and carries both through cloning,
 * streaming, comparison and viewer output. The array work is left to the static helpers of
 * NiStringsExtraData, which get the size and pointer held here. The index is stored as given by
 * the constructor and by loading; cloning is the step that checks it against the size.
 */
#include "engine/main/NiSwitchStringExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiStringsExtraData.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiSwitchStringExtraData, NiExtraData);
NiImplementCreateObject(NiSwitchStringExtraData);

NiSwitchStringExtraData::NiSwitchStringExtraData() : m_uiSize(0), m_ppcValue(nullptr), m_iIndex(-1)
{}

// The members start empty because SetArray first frees whatever they hold.
NiSwitchStringExtraData::NiSwitchStringExtraData(unsigned int uiSize, const char* const* ppcValue, int32_t iIndex)
    : m_uiSize(0), m_ppcValue(nullptr), m_iIndex(iIndex)
{
    SetArray(uiSize, ppcValue);
}

NiSwitchStringExtraData::~NiSwitchStringExtraData()
{
    NiStringsExtraData::FreeTexts(m_uiSize, m_ppcValue);
}

void NiSwitchStringExtraData::SetArray(unsigned int uiSize, const char* const* ppcValue)
{
    NiStringsExtraData::FreeTexts(m_uiSize, m_ppcValue);
    m_ppcValue = NiStringsExtraData::CopyTexts(uiSize, ppcValue);
    // When CopyTexts returns null the size becomes 0, so GetValue, which tests the size alone,
    // does not index a null array. The index is left as it was.
    m_uiSize = m_ppcValue ? uiSize : 0;
}

NiImplementCreateClone(NiSwitchStringExtraData);

void NiSwitchStringExtraData::CopyMembers(NiSwitchStringExtraData* pkDest, NiCloningProcess& kCloning)
{
    NiExtraData::CopyMembers(pkDest, kCloning);
    pkDest->SetArray(m_uiSize, m_ppcValue);
    // The index is tested against the size the copy really got: with 3 texts, index 2 is kept and
    // index 3 becomes -1, and a copy that ended up empty gets -1. The test for a negative value
    // comes before the unsigned cast, which would turn it into a huge number.
    pkDest->m_iIndex = (pkDest->m_uiSize > 0 && m_iIndex >= 0 && static_cast<unsigned int>(m_iIndex) < pkDest->m_uiSize)
                           ? m_iIndex
                           : -1;
}

void NiSwitchStringExtraData::LoadBinary(NiStream& kStream)
{
    NiExtraData::LoadBinary(kStream);
    // Frees the old texts while m_uiSize still holds their count, since LoadTexts is handed
    // m_uiSize next.
    NiStringsExtraData::FreeTexts(m_uiSize, m_ppcValue);
    m_ppcValue = NiStringsExtraData::LoadTexts(kStream, m_uiSize);
    NiStreamLoadBinary(kStream, m_iIndex);
}

NiImplementBaseStreamLinks(NiSwitchStringExtraData, NiExtraData);

void NiSwitchStringExtraData::SaveBinary(NiStream& kStream)
{
    NiExtraData::SaveBinary(kStream);
    // Texts first, then the index: LoadBinary reads in this same order.
    NiStringsExtraData::SaveTexts(kStream, m_uiSize, m_ppcValue);
    NiStreamSaveBinary(kStream, m_iIndex);
}

bool NiSwitchStringExtraData::IsEqual(NiObject* pkObject)
{
    if (!NiIsExactKindOf(NiSwitchStringExtraData, pkObject))
        return false;
    NiSwitchStringExtraData* pkOther = static_cast<NiSwitchStringExtraData*>(pkObject);
    // Sizes are compared first, so one count serves for both arrays in TextsEqual.
    return m_uiSize == pkOther->m_uiSize && m_iIndex == pkOther->m_iIndex &&
           NiStringsExtraData::TextsEqual(m_uiSize, m_ppcValue, pkOther->m_ppcValue);
}

void NiSwitchStringExtraData::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiExtraData::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiSwitchStringExtraData::ms_RTTI.GetName()));
    pkStrings->Add(NiViewerStringUInt("m_uiSize", m_uiSize));
    for (unsigned int i = 0; m_ppcValue && i < m_uiSize; i++)
        pkStrings->Add(NiViewerStringText("m_ppcValue[i]", m_ppcValue[i]));
    pkStrings->Add(NiViewerStringInt("m_iIndex", m_iIndex));
}
