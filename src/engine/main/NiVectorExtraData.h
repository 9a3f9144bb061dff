/*
 * Declares the four-float extra data.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// Four floats x, y, z, w.
class NiVectorExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiVectorExtraData);

public:
    NiVectorExtraData();
    NiVectorExtraData(float x, float y, float z, float w);
    ~NiVectorExtraData() override;

    void SetValue(float x, float y, float z, float w);
    // Points into the object, so it is valid only while the object lives and shows later SetValue
    // calls.
    const float* GetValue() const { return m_afVector; }

protected:
    float m_afVector[4];
};
