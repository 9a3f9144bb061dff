#pragma once
// Conversions between the game's 8-bit code page 949 text and Unicode. They never depend
// on the process locale. Bytes that do not convert become U+FFFD (or '?' towards CP949).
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
