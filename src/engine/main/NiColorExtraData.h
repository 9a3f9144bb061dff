/*
 * Declares extra data that holds one colour, set as a whole and read one component at a time.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// A colour with alpha.
class NiColorExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiColorExtraData);

public:
    NiColorExtraData();
    NiColorExtraData(float r, float g, float b, float a);
    ~NiColorExtraData() override;

    // Values are stored as given, without clamping, so components outside 0..1 are kept.
    void SetValue(float r, float g, float b, float a);
    float GetRed() const { return m_afColor[0]; }
    float GetGreen() const { return m_afColor[1]; }
    float GetBlue() const { return m_afColor[2]; }
    float GetAlpha() const { return m_afColor[3]; }

protected:
    // r, g, b, a.
    float m_afColor[4];
};
