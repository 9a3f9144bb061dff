/*
 * Builds the debug lines that objects add to their viewer lists. Each builder works out a buffer
 * size from the label length, the fixed text and the longest value, then leaves allocation and
 * printing to NiViewerStringFormat. The lines belong to the list's user, who can release them
 * together with NiFreeViewerStrings.
 */
#include "engine/main/NiViewerStrings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Returns null when the allocation fails, so a list may hold null entries.
char* NiViewerStringFormat(unsigned int uiSize, const char* pcFormat, ...)
{
    // At least one byte is needed for the terminator.
    if (uiSize == 0)
        uiSize = 1;
    char* pcText = static_cast<char*>(NiMemAlloc(uiSize));
    if (!pcText)
        return nullptr;
    va_list args;
    va_start(args, pcFormat);
    vsnprintf(pcText, uiSize, pcFormat, args);
    va_end(args);
    return pcText;
}

static unsigned int LabelLength(const char* pcLabel)
{
    return pcLabel ? static_cast<unsigned int>(strlen(pcLabel)) : 0;
}

// Printing a null pointer with %s is undefined, so an empty text stands in. This agrees with
// LabelLength, which counts null as 0.
#define NI_LABEL(p) ((p) ? (p) : "")

char* NiViewerStringHeader(const char* pcClassName)
{
    // Four characters on each side of the name and the terminator make 9.
    return NiViewerStringFormat(LabelLength(pcClassName) + 9, "--- %s ---", NI_LABEL(pcClassName));
}

char* NiViewerStringBool(const char* pcLabel, bool bValue)
{
    // Sized for the longer text: 8 characters for " = false" and the terminator.
    return NiViewerStringFormat(LabelLength(pcLabel) + 9, bValue ? "%s = true" : "%s = false", NI_LABEL(pcLabel));
}

char* NiViewerStringUChar(const char* pcLabel, uint8_t ucValue)
{
    return NiViewerStringFormat(LabelLength(pcLabel) + 7, "%s = %u", NI_LABEL(pcLabel),
                                static_cast<unsigned int>(ucValue));
}

char* NiViewerStringShort(const char* pcLabel, int16_t sValue)
{
    // Three characters for " = ", six for -32768 and one for the terminator.
    return NiViewerStringFormat(LabelLength(pcLabel) + 10, "%s = %hd", NI_LABEL(pcLabel), sValue);
}

char* NiViewerStringUShort(const char* pcLabel, uint16_t usValue)
{
    return NiViewerStringFormat(LabelLength(pcLabel) + 9, "%s = %hu", NI_LABEL(pcLabel), usValue);
}

char* NiViewerStringInt(const char* pcLabel, int32_t iValue)
{
    // The longest value, -2147483648, has 11 characters: 3 + 11 + 1 = 15.
    return NiViewerStringFormat(LabelLength(pcLabel) + 15, "%s = %d", NI_LABEL(pcLabel), iValue);
}

char* NiViewerStringUInt(const char* pcLabel, uint32_t uiValue)
{
    return NiViewerStringFormat(LabelLength(pcLabel) + 14, "%s = %u", NI_LABEL(pcLabel), uiValue);
}

char* NiViewerStringFloat(const char* pcLabel, float fValue)
{
    // The longest %g output for a float, such as -1.17549e-38, has 12 characters and needs 16
    // bytes with the rest, so 20 leaves room.
    return NiViewerStringFormat(LabelLength(pcLabel) + 20, "%s = %g", NI_LABEL(pcLabel), static_cast<double>(fValue));
}

char* NiViewerStringPointer(const char* pcLabel, const void* pvValue)
{
    // An address prints in up to 18 characters (a 64-bit pointer).
    return NiViewerStringFormat(LabelLength(pcLabel) + 22, "%s = %p", NI_LABEL(pcLabel), pvValue);
}

char* NiViewerStringText(const char* pcLabel, const char* pcValue)
{
    if (!pcValue)
        return NiViewerStringFormat(LabelLength(pcLabel) + 8, "%s = NULL", NI_LABEL(pcLabel));
    // The extra 4 bytes are " = " and the terminator.
    return NiViewerStringFormat(LabelLength(pcLabel) + LabelLength(pcValue) + 4, "%s = %s", NI_LABEL(pcLabel), pcValue);
}

char* NiViewerStringAnimType(const char* pcLabel, unsigned int uiType)
{
    // Type 0 is APP_TIME; any other value prints as APP_INIT.
    return NiViewerStringFormat(LabelLength(pcLabel) + 12, uiType == 0 ? "%s = APP_TIME" : "%s = APP_INIT",
                                NI_LABEL(pcLabel));
}

char* NiViewerStringCycleType(const char* pcLabel, unsigned int uiType)
{
    const char* pcFormat = "%s = UNKNOWN!!!";
    switch (uiType)
    {
    case 0: pcFormat = "%s = LOOP"; break;
    case 1: pcFormat = "%s = REVERSE"; break;
    case 2: pcFormat = "%s = CLAMP"; break;
    default: break;
    }
    // The longest ending, " = UNKNOWN!!!", takes 13 characters and the terminator, which fits in
    // 16.
    return NiViewerStringFormat(LabelLength(pcLabel) + 16, pcFormat, NI_LABEL(pcLabel));
}

void NiFreeViewerStrings(NiViewerStringsArray& kStrings)
{
    for (unsigned int i = 0; i < kStrings.GetSize(); i++)
        NiMemFree(kStrings.GetAt(i));
    // The list still holds the freed pointers until this call.
    kStrings.RemoveAll();
}
