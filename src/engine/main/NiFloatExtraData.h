/*
 * Declares extra data that carries a single float, which starts at zero unless given and is read
 * and replaced through plain accessors.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// One float value.
class NiFloatExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiFloatExtraData);

public:
    NiFloatExtraData();
    explicit NiFloatExtraData(float fValue);
    ~NiFloatExtraData() override;

    float GetValue() const { return m_fValue; }
    void SetValue(float fValue) { m_fValue = fValue; }

protected:
    float m_fValue;
};
