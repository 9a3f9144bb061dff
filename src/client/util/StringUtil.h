#pragma once
// Small text, path, file and maths helpers, and the line tokenizer CToken.
//
// Texts are code page 949 in std::string unless they are char16_t (UTF-16). A function that
// fills a caller's text replaces its content and returns its characters. Lower-casing
// changes only the single-byte letters A to Z: the second byte of a double-byte character is
// never touched, whatever its value, and path splitting never takes such a byte for a
// separator.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// printf-style formatting into text (at most 1023 characters).
const char* FormatString(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Formats into buffer; a longer result is cut to size - 1. Returns the characters written.
int32_t FormatStringV(char* buffer, size_t size, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
const char* IntToString(int32_t value, std::string& text);

// Conversions between UTF-16 and code page 949 (at most 65531 units with the terminator;
// longer ones assert and give an empty text).
const char* ToNarrow(const char16_t* wide, std::string& text);
const char16_t* ToWide(const char* narrow, std::u16string& text);

void ToLower(std::string& text);
// Lower-cases as ToLower does and turns every "/" into "\".
void NormalizePath(std::string& path);
void ReplaceTabsWithSpaces(std::u16string& text);
void ReplaceTabsWithSpaces(char16_t* text);

// Paths split into drive ("c:"), folder (up to the last "\" or "/"), name and extension
// (from the last dot of the rest).
bool HasNoFolder(const char* path);
// Name and extension of path into buffer (cut to bufferLen - 1 and terminated).
char* GetFileName(const char* path, char* buffer, size_t bufferLen);
// Drive and folder of path, with the trailing separator, into buffer.
char* GetFolder(const char* path, char* buffer, size_t bufferLen);
// The name of path without folder and extension.
const char* GetFileTitle(std::string& title, const char* path);

bool FileExists(const char* path);
// Size of an open file; the file is left at its start.
int32_t GetFileSize(FILE* fp);
// Size of the file at szPath, 0 when it cannot be opened.
int32_t GetFileSizeByName(const char* szPath);

// Raises value to minimum, then lowers it to maximum.
float Clamp(float value, float minimum, float maximum);
float SinF(float value);
float CosF(float value);
float AsinF(float value);
// Heading angle (radians) to direction: x = sin, y = -cos.
void AngleToDirection(float angle, float& x, float& y);
// Direction to heading angle in [0, 2 pi).
float DirectionToAngle(float x, float y);
// value - range * floor(value / range), in [0, range); a range that is not positive is
// reported ("range>0") and gives the value unchanged.
float WrapIntoRange(float value, float range);

// Splits a line into words: blanks and tabs separate, a double quote after separators
// starts a word that runs to the next double quote.
class CToken
{
public:
    explicit CToken(const char* text);

    const char* GetToken(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_tokens.size()); }
    void ToLower();

private:
    std::vector<std::string> m_tokens;
};
