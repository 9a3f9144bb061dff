/*
 * Declares a reference-counted string that caches its line measurements, so the getters return
 * stored values and do not measure again. The setters keep text, buffers and metrics in step.
 */
#pragma once

#include "engine/main/NiColor.h"
#include "engine/main/NiFont.h"

NiSmartPointer(NiFontString);

// A text held for a font: the 8-bit text and its 16-bit form, colour, flags, direction and
// the extent of every line.
class NiFontString : public NiRefObject
{
    NiDeclareRootRTTI(NiFontString);

public:
    enum
    {
        COLORED = 0x1,  // draw in the string's colour, else opaque white
        CENTERED = 0x2, // centre every line on the anchor
        // All bits set is reserved to mean "leave the flags alone", so it cannot be stored as a
        // flag value through SetText.
        KEEP_FLAGS = 0xFFFFFFFF
    };
    enum
    {
        LEFT_TO_RIGHT = 0,
        RIGHT_TO_LEFT = 1,
        TOP_TO_BOTTOM = 2,
        BOTTOM_TO_TOP = 3
    };
    enum
    {
        // Formatted text is cut to 2047 characters plus the terminator.
        FORMAT_BUFFER_SIZE = 2048
    };

    NiFontString(NiFont* pkFont, unsigned int uiFlags, unsigned int uiMaxStringLen, const char* pcString,
                 const NiColorA& kColor, unsigned char ucDirection = LEFT_TO_RIGHT);
    ~NiFontString() override;

    void SetText(const char* pcText, unsigned int uiFlags = KEEP_FLAGS);
    void SetTextFormatted(const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
    void SetColor(const NiColorA& kColor);

    NiFont* GetFont() const { return m_spFont; }
    unsigned int GetFlags() const { return m_uiStringFlags; }
    unsigned int GetMaxLength() const { return m_uiMaxLength; }
    unsigned int GetStringLength() const { return m_uiStringLength; }
    const char* GetText() const { return m_pcString; }
    const unsigned short* GetUnicodeText() const { return m_pusString; }
    const NiColorA& GetColor() const { return m_kColor; }
    unsigned char GetDirection() const { return m_ucDirection; }
    unsigned int GetNumLines() const { return m_uiNumLines; }
    float GetLineWidth(unsigned int uiLine) const
    {
        // A line index past the end yields 0 and does not read the array.
        return uiLine < m_uiNumLines && m_pfLineWidths ? m_pfLineWidths[uiLine] : 0.0f;
    }
    float GetMaxWidth() const { return m_fMaxWidth; }
    float GetTotalHeight() const { return m_fTotalHeight; }
    bool GetModified() const { return m_bModified; }

protected:
    void Widen();
    void UpdateLineMetrics();

    NiFontPtr m_spFont;
    unsigned int m_uiStringFlags;
    // Capacity of both text buffers in characters, terminator included.
    unsigned int m_uiMaxLength;
    // Also counts the terminator: "abc" gives 4.
    unsigned int m_uiStringLength;
    unsigned short* m_pusString;
    char* m_pcString;
    NiColorA m_kColor;
    unsigned char m_ucDirection;
    unsigned int m_uiNumLines;
    float* m_pfLineWidths;
    float m_fMaxWidth;
    float m_fTotalHeight;
    // Raised when the text or the colour really changes; new flags alone do not raise it.
    bool m_bModified;
    // Entries allocated in m_pfLineWidths, which may exceed m_uiNumLines after a shorter text.
    unsigned int m_uiLineWidthsSize;
};
