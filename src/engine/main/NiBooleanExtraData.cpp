/*
 * Supplies the two constructors and leaves the members that depend on the value to a macro given
 * the field and its viewer string.
 */
#include "engine/main/NiBooleanExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiBooleanExtraData, NiExtraData);
NiImplementCreateObject(NiBooleanExtraData);

NiBooleanExtraData::NiBooleanExtraData() : m_bValue(false)
{}

NiBooleanExtraData::NiBooleanExtraData(bool bValue) : m_bValue(bValue)
{}

NiImplementValueExtraData(NiBooleanExtraData, m_bValue, NiViewerStringBool("m_bValue", m_bValue));
