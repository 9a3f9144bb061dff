#pragma once

#include "engine/main/NiExtraData.h"

// An owned array of texts (entries may be null).
class NiStringsExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiStringsExtraData);

public:
    NiStringsExtraData();
    NiStringsExtraData(unsigned int uiSize, const char* const* ppcValue);
    ~NiStringsExtraData() override;

    unsigned int GetSize() const { return m_uiSize; }
    const char* GetValue(unsigned int uiIndex) const { return uiIndex < m_uiSize ? m_ppcValue[uiIndex] : nullptr; }
    void SetArray(unsigned int uiSize, const char* const* ppcValue);

    // Owned text arrays, shared with the switch-string extra data.
    static char** CopyTexts(unsigned int uiSize, const char* const* ppcValue);
    static void FreeTexts(unsigned int uiSize, char** ppcValue);
    static char** LoadTexts(NiStream& kStream, unsigned int& uiSize);
    static void SaveTexts(NiStream& kStream, unsigned int uiSize, const char* const* ppcValue);
    static bool TextsEqual(unsigned int uiSize, const char* const* ppcA, const char* const* ppcB);

protected:
    unsigned int m_uiSize;
    char** m_ppcValue;
};
