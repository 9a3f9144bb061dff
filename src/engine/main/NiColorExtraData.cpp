/*
 * Stores a colour as four floats and leaves the shared extra-data methods to a macro.
 */
#include "engine/main/NiColorExtraData.h"

#include "engine/main/NiColor.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

NiImplementRTTI(NiColorExtraData, NiExtraData);
NiImplementCreateObject(NiColorExtraData);

// The default is opaque black: alpha starts at 1, unlike NiColorA, whose default alpha is 0.
NiColorExtraData::NiColorExtraData() : m_afColor{0.0f, 0.0f, 0.0f, 1.0f}
{}

NiColorExtraData::NiColorExtraData(float r, float g, float b, float a) : m_afColor{r, g, b, a}
{}

void NiColorExtraData::SetValue(float r, float g, float b, float a)
{
    m_afColor[0] = r;
    m_afColor[1] = g;
    m_afColor[2] = b;
    m_afColor[3] = a;
}

// A temporary NiColorA supplies the viewer text, so both share one format.
NiImplementValueExtraData(NiColorExtraData, m_afColor,
                          NiColorA(m_afColor[0], m_afColor[1], m_afColor[2], m_afColor[3]).GetViewerString("Color"));
