/*
 * Declares extra data holding a counted integer array, replaced as a whole through SetArray.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// An owned array of signed 32-bit values.
class NiIntegersExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiIntegersExtraData);

public:
    NiIntegersExtraData();
    NiIntegersExtraData(unsigned int uiSize, const int32_t* piValue);
    ~NiIntegersExtraData() override;

    unsigned int GetSize() const { return m_uiSize; }
    // Points at the object's own storage, GetSize entries long; callers must not free it.
    const int32_t* GetValue() const { return m_piValue; }
    void SetArray(unsigned int uiSize, const int32_t* piValue);

protected:
    unsigned int m_uiSize;
    int32_t* m_piValue;
};
