/*
 * Implements the integer-array extra data through one macro, given the element type and array
 * member.
 */
#include "engine/main/NiIntegersExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include <cstring>

NiImplementRTTI(NiIntegersExtraData, NiExtraData);
NiImplementCreateObject(NiIntegersExtraData);

NiImplementArrayExtraData(NiIntegersExtraData, int32_t, m_piValue, NiViewerStringInt, "m_piValue[i]");
