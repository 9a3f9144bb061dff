/*
 * Keeps a text in an 8-bit and a 16-bit buffer and measures it with its font. SetText is the way
 * in for the constructor and for SetTextFormatted: it stores the bytes, has Widen rebuild the
 * 16-bit copy, then has UpdateLineMetrics measure that copy. The order matters, since the metrics
 * read the 16-bit text and not the bytes.
 */
#include "engine/main/NiFontString.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

NiImplementRootRTTI(NiFontString);

NiFontString::NiFontString(NiFont* pkFont, unsigned int uiFlags, unsigned int uiMaxStringLen, const char* pcString,
                           const NiColorA& kColor, unsigned char ucDirection)
    : m_spFont(pkFont),
      m_uiStringFlags(0),
      m_uiMaxLength(uiMaxStringLen),
      m_uiStringLength(0),
      m_pusString(nullptr),
      m_pcString(nullptr),
      m_kColor(kColor),
      m_ucDirection(ucDirection),
      m_uiNumLines(0),
      m_pfLineWidths(nullptr),
      m_fMaxWidth(0.0f),
      m_fTotalHeight(0.0f),
      m_bModified(false),
      m_uiLineWidthsSize(0)
{
    SetText(pcString, uiFlags);
}

NiFontString::~NiFontString()
{
    NiMemFree(m_pusString);
    NiMemFree(m_pcString);
    NiMemFree(m_pfLineWidths);
}

void NiFontString::SetText(const char* pcText, unsigned int uiFlags)
{
    // Flags are stored before the text is compared, so new flags take effect even when the same
    // text makes the call return early.
    if (uiFlags != KEEP_FLAGS)
        m_uiStringFlags = uiFlags;
    const char* pcNew = pcText ? pcText : "";
    unsigned int uiLength = static_cast<unsigned int>(strlen(pcNew)) + 1;

    if (m_pcString)
    {
        if (strcmp(pcNew, m_pcString) == 0)
            return;
        // Lengths here count the terminator. With a capacity of 4 holding "abc", the text "wxyz"
        // needs 5, so both buffers are freed and the capacity becomes 6. A text that needs exactly
        // the capacity is reallocated too.
        if (uiLength < m_uiMaxLength)
        {
            memcpy(m_pcString, pcNew, uiLength);
            Widen();
            m_uiStringLength = uiLength;
            m_bModified = true;
        }
        else
        {
            NiMemFree(m_pusString);
            NiMemFree(m_pcString);
            m_pusString = nullptr;
            m_pcString = nullptr;
            m_uiMaxLength = uiLength + 1;
        }
    }
    if (!m_pcString)
    {
        m_uiStringLength = uiLength;
        if (m_uiMaxLength < uiLength)
            m_uiMaxLength = uiLength;
        m_pcString = static_cast<char*>(NiMemAlloc(m_uiMaxLength));
        m_pusString = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * m_uiMaxLength));
        memcpy(m_pcString, pcNew, uiLength);
        Widen();
        m_bModified = true;
    }
    UpdateLineMetrics();
}

// Each byte becomes a 16-bit code as a signed char does.
void NiFontString::Widen()
{
    unsigned int i = 0;
    // The bound leaves room for the terminator. Sign extension turns byte 0xE9 into 0xFFE9, not
    // 0x00E9.
    for (; i + 1 < m_uiMaxLength && m_pcString[i]; i++)
        m_pusString[i] = static_cast<unsigned short>(static_cast<int16_t>(static_cast<signed char>(m_pcString[i])));
    if (m_uiMaxLength)
        m_pusString[i] = 0;
}

void NiFontString::UpdateLineMetrics()
{
    unsigned int uiLines = 1;
    for (const unsigned short* pus = m_pusString; pus && *pus; pus++)
        if (*pus == 10)
            uiLines++;
    m_uiNumLines = uiLines;
    if (m_uiLineWidthsSize < uiLines)
    {
        // The array grows but does not shrink, so a shorter text reuses it.
        NiMemFree(m_pfLineWidths);
        m_pfLineWidths = static_cast<float*>(NiMemAlloc(sizeof(float) * uiLines));
        m_uiLineWidthsSize = uiLines;
    }
    m_fMaxWidth = 0.0f;
    m_fTotalHeight = 0.0f;
    if (!m_spFont || !m_pusString)
    {
        for (unsigned int i = 0; i < uiLines; i++)
            m_pfLineWidths[i] = 0.0f;
        return;
    }
    if (uiLines == 1)
    {
        m_spFont->GetTextExtent(m_pusString, m_fMaxWidth, m_fTotalHeight, m_ucDirection);
        m_pfLineWidths[0] = m_fMaxWidth;
        return;
    }
    // Carriage returns are blanked in the 16-bit copy of a multi-line text; the 8-bit text keeps
    // them.
    for (unsigned short* pus = m_pusString; *pus; pus++)
        if (*pus == 13)
            *pus = ' ';
    // Each line is measured where it stands, up to its line feed, however long it is.
    const unsigned short* pusLine = m_pusString;
    for (unsigned int i = 0; i < uiLines; i++)
    {
        float fWidth = 0.0f, fHeight = 0.0f;
        m_spFont->GetTextLineExtent(pusLine, fWidth, fHeight, m_ucDirection);
        m_pfLineWidths[i] = fWidth;
        if (fWidth > m_fMaxWidth)
            m_fMaxWidth = fWidth;
        m_fTotalHeight += static_cast<float>(m_spFont->GetCharHeight());
        // Steps past the line feed but stays on the terminator, so "a\n" counts two lines and the
        // second is measured as empty.
        while (*pusLine && *pusLine != 10)
            pusLine++;
        if (*pusLine == 10)
            pusLine++;
    }
}

void NiFontString::SetTextFormatted(const char* pcFormat, ...)
{
    // Formatting into a local buffer lets an argument point at the current text, which SetText may
    // free.
    char acBuffer[FORMAT_BUFFER_SIZE];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    vsnprintf(acBuffer, sizeof(acBuffer), pcFormat ? pcFormat : "", kArgs);
    va_end(kArgs);
    acBuffer[sizeof(acBuffer) - 1] = '\0';
    SetText(acBuffer, KEEP_FLAGS);
}

void NiFontString::SetColor(const NiColorA& kColor)
{
    if (kColor == m_kColor)
        return;
    m_kColor = kColor;
    m_bModified = true;
}
