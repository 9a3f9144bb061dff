#pragma once
// What the NSF grammar's actions do: each builds into the shader of the parse context and
// reports what it cannot build. Strings passed in stay the caller's.
#include <cstdint>

char* NSFCutDescription(char* pcText);
// Appends the second text to the first (whose buffer is at least NSF_QUOTE_MINIMUM + 1 bytes)
// and frees the second; the result is cut to the longest description kept.
char* NSFJoinDescription(char* pcText, char* pcMore);

void NSFBeginShader(const char* pcName);
void NSFSetShaderDescription(const char* pcText);
void NSFEndShader();

void NSFPushFloat(float fValue);
// Empties the float list and both range lists.
void NSFClearLists();
void NSFPushLow(float fValue);
void NSFPushHigh(float fValue);
void NSFPushRange(float fLow, float fHigh);
void NSFSetRangePresent(bool bPresent);

void NSFBeginAttributeTable(bool bGlobal);
void NSFEndAttributeTable();
void NSFAddBool(const char* pcName, int32_t iArtist, uint8_t ucValue);
void NSFAddUnsignedInt(const char* pcName, int32_t iArtist, uint32_t uiValue);
// Float (4), point2-4 (5-7), 3x3 matrix (8) and transform (9) from the float list.
void NSFAddFloats(uint32_t uiType, const char* pcName, int32_t iMultiplicity, int32_t iArtist);
void NSFAddColor(const char* pcName, int32_t iArtist);
// iSlot -1: the next implicit slot.
void NSFAddTexture(const char* pcName, int32_t iArtist, int32_t iSlot, const char* pcFile);

void NSFBeginObjectTable();
void NSFEndObjectTable();
void NSFAddObject(const char* pcName, int32_t iType, int32_t iIndex);

void NSFBeginUserData(const char* pcName);
void NSFEndUserData();
void NSFAddUserDataInt(const char* pcKey, int32_t iValue);
void NSFAddUserDataBool(const char* pcKey, uint8_t ucValue);
void NSFAddUserDataFloats(const char* pcKey);
void NSFAddUserDataText(const char* pcKey, const char* pcText);
