/*
 * Implements extra data that owns a float array, with bounds-checked access to single elements. A
 * bad index or a missing array makes the setter return false and the getter return 0, like a
 * stored zero.
 */
#include "engine/main/NiFloatsExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include <cstring>

NiImplementRTTI(NiFloatsExtraData, NiExtraData);
NiImplementCreateObject(NiFloatsExtraData);

NiImplementArrayExtraData(NiFloatsExtraData, float, m_pfValue, NiViewerStringFloat, "m_pfValue[i]");

bool NiFloatsExtraData::SetValue(unsigned int uiIndex, float fValue)
{
    if (uiIndex >= m_uiSize || !m_pfValue)
        return false;
    m_pfValue[uiIndex] = fValue;
    return true;
}

float NiFloatsExtraData::GetValue(unsigned int uiIndex) const
{
    if (uiIndex >= m_uiSize || !m_pfValue)
        return 0.0f;
    return m_pfValue[uiIndex];
}
