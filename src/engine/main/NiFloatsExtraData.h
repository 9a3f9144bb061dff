/*
 * Declares extra data holding a float array together with its size. The pointer from GetValue() is
 * borrowed from the object, and the element accessors check their index against m_uiSize before
 * touching the array.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// An owned array of floats.
class NiFloatsExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiFloatsExtraData);

public:
    NiFloatsExtraData();
    NiFloatsExtraData(unsigned int uiSize, const float* pfValue);
    ~NiFloatsExtraData() override;

    unsigned int GetSize() const { return m_uiSize; }
    const float* GetValue() const { return m_pfValue; }
    void SetArray(unsigned int uiSize, const float* pfValue);
    bool SetValue(unsigned int uiIndex, float fValue);
    float GetValue(unsigned int uiIndex) const;

protected:
    unsigned int m_uiSize;
    float* m_pfValue;
};
