/*
 * Declares integer extra data whose value is read and replaced in place.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// One signed 32-bit value.
class NiIntegerExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiIntegerExtraData);

public:
    NiIntegerExtraData();
    // Explicit, so a plain integer never turns silently into an extra data object.
    explicit NiIntegerExtraData(int32_t iValue);
    ~NiIntegerExtraData() override;

    int32_t GetValue() const { return m_iValue; }
    void SetValue(int32_t iValue) { m_iValue = iValue; }

protected:
    int32_t m_iValue;
};
