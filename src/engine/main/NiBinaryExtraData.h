/*
 * Declares a cloneable, streamable value that owns a counted block of bytes and frees it in its
 * destructor.
 */
#pragma once

#include "engine/main/NiExtraData.h"

// An owned block of bytes.
class NiBinaryExtraData : public NiExtraData
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiBinaryExtraData);

public:
    NiBinaryExtraData();
    NiBinaryExtraData(unsigned int uiSize, const char* pcData);
    ~NiBinaryExtraData() override;

    unsigned int GetSize() const { return m_uiSize; }
    // Null when empty; setting a value of another size invalidates it.
    const char* GetValue() const { return m_pcBinaryData; }
    void SetValue(unsigned int uiSize, const char* pcData);

protected:
    char* m_pcBinaryData;
    unsigned int m_uiSize;
};
