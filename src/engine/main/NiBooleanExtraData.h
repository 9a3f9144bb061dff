/*
 * Declares a single flag with a getter and a setter, false unless a value is given.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// One boolean value, stored as a byte.
class NiBooleanExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBooleanExtraData);

public:
    NiBooleanExtraData();
    // Explicit, so that a bool doesn't silently convert to an object.
    explicit NiBooleanExtraData(bool bValue);
    ~NiBooleanExtraData() override;

    bool GetValue() const { return m_bValue; }
    void SetValue(bool bValue) { m_bValue = bValue; }

protected:
    bool m_bValue;
};
