#pragma once

#include "engine/main/NiObject.h"

#include <cstdint>

// Builders of the debug text lines of engine objects. Each returns a new text
// allocated with NiMemAlloc; the caller frees it with NiMemFree.
char* NiViewerStringHeader(const char* pcClassName);
char* NiViewerStringBool(const char* pcLabel, bool bValue);
char* NiViewerStringUChar(const char* pcLabel, uint8_t ucValue);
char* NiViewerStringShort(const char* pcLabel, int16_t sValue);
char* NiViewerStringUShort(const char* pcLabel, uint16_t usValue);
char* NiViewerStringInt(const char* pcLabel, int32_t iValue);
char* NiViewerStringUInt(const char* pcLabel, uint32_t uiValue);
char* NiViewerStringFloat(const char* pcLabel, float fValue);
char* NiViewerStringPointer(const char* pcLabel, const void* pvValue);
char* NiViewerStringText(const char* pcLabel, const char* pcValue);
char* NiViewerStringAnimType(const char* pcLabel, unsigned int uiType);
char* NiViewerStringCycleType(const char* pcLabel, unsigned int uiType);

// Formats into a new buffer of the given size (cut when longer).
char* NiViewerStringFormat(unsigned int uiSize, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));

// Frees every text of a list and empties it.
void NiFreeViewerStrings(NiViewerStringsArray& kStrings);

// Adds the texts to a list in the order given.
template <class... TStrings>
void NiViewerStringsAdd(NiViewerStringsArray* pkStrings, TStrings... apcStrings)
{
    (pkStrings->Add(apcStrings), ...);
}
