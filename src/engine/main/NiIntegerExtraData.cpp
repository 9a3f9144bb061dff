/*
 * Implements the single-integer extra data; the value macro takes the member and its viewer
 * string, so both arguments must name m_iValue.
 */
#include "engine/main/NiIntegerExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiIntegerExtraData, NiExtraData);
NiImplementCreateObject(NiIntegerExtraData);

NiIntegerExtraData::NiIntegerExtraData() : m_iValue(0)
{}

NiIntegerExtraData::NiIntegerExtraData(int32_t iValue) : m_iValue(iValue)
{}

NiImplementValueExtraData(NiIntegerExtraData, m_iValue, NiViewerStringInt("m_iValue", m_iValue));
