#pragma once
// A block of NUL-terminated strings addressed by byte offset, used by older files for the
// names in a sequence's ID tags.
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiObject.h"

NiSmartPointer(NiStringPalette);

class NiStringPalette : public NiObject
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiStringPalette);

public:
    NiStringPalette();
    ~NiStringPalette() override;

    // Appends a string; returns its offset (0xFFFFFFFF for a null text).
    uint32_t AddString(const char* pcString);
    const char* GetBasePointer() const { return m_pcBuffer; }
    unsigned int GetBufferSize() const { return m_uiAllocatedSize; }
    unsigned int GetUsedSize() const { return m_uiEndOfBuffer; }
    // The string at an offset, or null when the offset is outside the used part or the
    // string there has no terminator inside it.
    const char* GetString(uint32_t uiOffset) const;

protected:
    char* m_pcBuffer;
    unsigned int m_uiAllocatedSize;
    unsigned int m_uiEndOfBuffer;
};
