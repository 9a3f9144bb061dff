/*
 * Declares a string list with a selected index; array and index are set independently, so
 * replacing the array does not adjust the index.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// An owned array of texts with a selected entry (-1 = none).
class NiSwitchStringExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiSwitchStringExtraData);

public:
    NiSwitchStringExtraData();
    NiSwitchStringExtraData(unsigned int uiSize, const char* const* ppcValue, int32_t iIndex);
    ~NiSwitchStringExtraData() override;

    unsigned int GetSize() const { return m_uiSize; }
    // Null at or past the size, which includes -1 converted to unsigned.
    const char* GetValue(unsigned int uiIndex) const { return uiIndex < m_uiSize ? m_ppcValue[uiIndex] : nullptr; }
    void SetArray(unsigned int uiSize, const char* const* ppcValue);
    int32_t GetIndex() const { return m_iIndex; }
    // Stored without a range check.
    void SetIndex(int32_t iIndex) { m_iIndex = iIndex; }

protected:
    unsigned int m_uiSize;
    char** m_ppcValue;
    int32_t m_iIndex;
};
