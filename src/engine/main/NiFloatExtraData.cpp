/*
 * Implements extra data holding one float; the macros at the end are handed m_fValue as the member
 * to work on.
 */
#include "engine/main/NiFloatExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiFloatExtraData, NiExtraData);
NiImplementCreateObject(NiFloatExtraData);

NiFloatExtraData::NiFloatExtraData() : m_fValue(0.0f)
{}

NiFloatExtraData::NiFloatExtraData(float fValue) : m_fValue(fValue)
{}

NiImplementValueExtraData(NiFloatExtraData, m_fValue, NiViewerStringFloat("m_fValue", m_fValue));
