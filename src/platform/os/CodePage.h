#pragma once
// Conversions between the game's 8-bit code page 949 text and Unicode. They never depend
// on the process locale. Bytes that do not convert become U+FFFD (or '?' towards CP949).
#include "platform/os/WinTypes.h"

#include <string>
#include <string_view>

std::u16string OsCp949ToUtf16(std::string_view text);
std::string OsUtf16ToCp949(std::u16string_view text);
std::string OsCp949ToUtf8(std::string_view text);
std::string OsUtf8ToCp949(std::string_view text);
std::u16string OsUtf8ToUtf16(std::string_view text);
std::string OsUtf16ToUtf8(std::u16string_view text);

// True when byte c starts a two-byte CP949 character.
inline bool OsIsCp949LeadByte(unsigned char c)
{
    return c >= 0x81 && c <= 0xFE;
}

// Code page arguments of MultiByteToWideChar: the system code page (949 for this game) and
// code page 949 by number; the composite flag asks for precomposed characters, which code
// page 949 always gives.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_CP949 = 949;
constexpr DWORD MB_COMPOSITE = 0x00000002;

// Converts byteCount bytes of text (-1: up to and with the terminating zero) in code page 949
// into UTF-16 units. With wideCount 0 only the number of units is returned; else at most
// wideCount units are written and 0 is returned when they do not fit. Bytes that do not form
// a character become one U+FFFD each. 0 for a null text, a byteCount of 0 or below -1, or
// another code page.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int byteCount, char16_t* wide, int wideCount);
