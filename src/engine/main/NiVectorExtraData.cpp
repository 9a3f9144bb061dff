/*
 * Extra data that carries four floats, set together by constructor or SetValue; a macro over the
 * array supplies the remaining value handling.
 */
#include "engine/main/NiVectorExtraData.h"

#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiVectorExtraData, NiExtraData);
NiImplementCreateObject(NiVectorExtraData);

NiVectorExtraData::NiVectorExtraData() : m_afVector{0.0f, 0.0f, 0.0f, 0.0f}
{}

NiVectorExtraData::NiVectorExtraData(float x, float y, float z, float w) : m_afVector{x, y, z, w}
{}

void NiVectorExtraData::SetValue(float x, float y, float z, float w)
{
    m_afVector[0] = x;
    m_afVector[1] = y;
    m_afVector[2] = z;
    m_afVector[3] = w;
}

// The fixed text of the line takes 14 characters and the terminator one, which leaves 10
// characters for each number, as in -12345.678. Longer text is cut.
NiImplementValueExtraData(NiVectorExtraData, m_afVector,
                          NiViewerStringFormat(55, "Vector = (%5.3f,%5.3f,%5.3f,%5.3f)",
                                               static_cast<double>(m_afVector[0]), static_cast<double>(m_afVector[1]),
                                               static_cast<double>(m_afVector[2]), static_cast<double>(m_afVector[3])));
