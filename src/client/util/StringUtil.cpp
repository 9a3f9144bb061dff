/*
 * Text, path and file helpers built on a few local functions that walk code page 949 text a whole
 * character at a time. Path queries all go through one split and differ in which parts they join;
 * lower-casing shares one loop. Functions that fill a caller's string return a pointer into it,
 * which holds only until that string is changed or destroyed.
 */
#include "client/util/StringUtil.h"

#include "client/util/Assert.h"
#include "platform/os/CodePage.h"
#include "platform/os/FileSystem.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace
{
// Longest conversion result, terminator included.
constexpr size_t kMaxConvertedLength = 65531;

// These ranges include the ASCII letters, so a letter's value alone does not prove a single-byte
// character. They leave out the slash, backslash and dot.
bool IsCp949TrailByte(unsigned char c)
{
    return (c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A) || (c >= 0x81 && c <= 0xFE);
}

// Length of the character at text[i]: 2 for a lead byte followed by a trail byte, else 1.
size_t CharLength(const std::string& text, size_t i)
{
    // A lead byte at the very end, or before a byte that cannot follow it, counts as one byte, so
    // a loop that steps by this length never passes the end of the text.
    if (OsIsCp949LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
        IsCp949TrailByte(static_cast<unsigned char>(text[i + 1])))
        return 2;
    return 1;
}

void LowerSingleBytes(std::string& text)
{
    for (size_t i = 0; i < text.size();)
    {
        size_t length = CharLength(text, i);
        if (length == 1 && text[i] >= 'A' && text[i] <= 'Z')
            text[i] = static_cast<char>(text[i] - 'A' + 'a');
        i += length;
    }
}

struct SplitPath
{
    std::string drive, folder, name, extension;
};

// Joining the four parts gives the path back; a null path gives four empty parts. For
// "c:\a.b\item.tga" they are "c:", "\a.b\", "item" and ".tga".
SplitPath Split(const char* path)
{
    SplitPath parts;
    std::string rest = path ? path : "";
    if (rest.size() >= 2 && rest[1] == ':')
    {
        parts.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    size_t folderEnd = 0; // one past the last separator
    size_t lastDot = std::string::npos;
    for (size_t i = 0; i < rest.size();)
    {
        size_t length = CharLength(rest, i);
        if (length == 1)
        {
            if (rest[i] == '\\' || rest[i] == '/')
            {
                folderEnd = i + 1;
                // A dot before a separator belongs to a folder name. Without this reset "a.b\item"
                // would take its extension from the folder.
                lastDot = std::string::npos;
            }
            else if (rest[i] == '.')
                lastDot = i;
        }
        i += length;
    }
    parts.folder = rest.substr(0, folderEnd);
    if (lastDot == std::string::npos)
        parts.name = rest.substr(folderEnd);
    else
    {
        parts.name = rest.substr(folderEnd, lastDot - folderEnd);
        parts.extension = rest.substr(lastDot);
    }
    return parts;
}

char* CopyCut(const std::string& text, char* buffer, size_t bufferLen)
{
    // No room even for the terminator, so nothing is written. Otherwise the result is always
    // terminated: "abcdef" into 4 bytes gives "abc".
    if (!buffer || bufferLen == 0)
        return buffer;
    size_t length = text.size() < bufferLen - 1 ? text.size() : bufferLen - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return buffer;
}
} // namespace

const char* FormatString(std::string& text, const char* format, ...)
{
    // Formatting goes to a local buffer first, so an argument may point into text itself.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    FormatStringV(buffer, sizeof(buffer), format, args);
    va_end(args);
    text = buffer;
    return text.c_str();
}

const char* IntToString(int32_t value, std::string& text)
{
    text = std::to_string(value);
    return text.c_str();
}

const char* ToNarrow(const char16_t* wide, std::string& text)
{
    text = OsUtf16ToCp949(wide ? std::u16string_view(wide) : std::u16string_view());
    if (text.size() + 1 > kMaxConvertedLength)
    {
        KASSERT(false);
        text.clear();
    }
    return text.c_str();
}

const char16_t* ToWide(const char* narrow, std::u16string& text)
{
    text = OsCp949ToUtf16(narrow ? std::string_view(narrow) : std::string_view());
    if (text.size() + 1 > kMaxConvertedLength)
    {
        KASSERT(false);
        text.clear();
    }
    return text.c_str();
}

void ToLower(std::string& text)
{
    LowerSingleBytes(text);
}

void NormalizePath(std::string& path)
{
    LowerSingleBytes(path);
    // Plain bytes are enough here: the value of "/" lies below every trail byte, so no double-byte
    // character can be damaged.
    for (char& c : path)
        if (c == '/')
            c = '\\';
}

void ReplaceTabsWithSpaces(std::u16string& text)
{
    for (char16_t& c : text)
        if (c == u'\t')
            c = u' ';
}

void ReplaceTabsWithSpaces(char16_t* text)
{
    for (; text && *text; ++text)
        if (*text == u'\t')
            *text = u' ';
}

bool HasNoFolder(const char* path)
{
    // The drive is not looked at: "c:item.tga" has no folder, "\item.tga" has one.
    return Split(path).folder.empty();
}

char* GetFileName(const char* path, char* buffer, size_t bufferLen)
{
    SplitPath parts = Split(path);
    std::string nameAndExtension = parts.name + parts.extension;
    const char* fname = nameAndExtension.c_str();
    // The length must leave a byte for the terminator: "a.tga" needs a buffer of at least 6.
    KASSERT(bufferLen > strlen(fname));
    return CopyCut(nameAndExtension, buffer, bufferLen);
}

char* GetFolder(const char* path, char* buffer, size_t bufferLen)
{
    SplitPath parts = Split(path);
    std::string driveAndFolder = parts.drive + parts.folder;
    const char* drive = driveAndFolder.c_str();
    KASSERT(bufferLen > strlen(drive));
    return CopyCut(driveAndFolder, buffer, bufferLen);
}

const char* GetFileTitle(std::string& title, const char* path)
{
    title = Split(path).name;
    return title.c_str();
}

bool FileExists(const char* path)
{
    if (!path)
        return false;
    // Asks for read permission, so a file that exists but may not be read gives false.
    return access(OsResolvePath(path).c_str(), R_OK) == 0;
}

int32_t GetFileSize(FILE* fp)
{
    KASSERT(fp);
    if (!fp)
        return 0;
    std::fseek(fp, 0, SEEK_END);
    long size = std::ftell(fp);
    std::fseek(fp, 0, SEEK_SET);
    if (size < 0)
        return 0;
    // Sizes beyond the 32-bit range are reported as 2147483647 instead of wrapping to a negative
    // number.
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

int32_t GetFileSizeByName(const char* szPath)
{
    KASSERT(szPath);
    if (!szPath)
        return 0;
    FILE* fp = OsFopen(szPath, "rb");
    if (!fp)
        return 0;
    int32_t size = GetFileSize(fp);
    std::fclose(fp);
    return size;
}

// The upper limit is applied last and wins when the limits cross: Clamp(5, 10, 3) rises to 10 and
// then falls to 3.
float Clamp(float value, float minimum, float maximum)
{
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
    return value;
}

float SinF(float value)
{
    return static_cast<float>(std::sin(static_cast<double>(value)));
}
float CosF(float value)
{
    return static_cast<float>(std::cos(static_cast<double>(value)));
}
float AsinF(float value)
{
    return static_cast<float>(std::asin(static_cast<double>(value)));
}

void AngleToDirection(float angle, float& x, float& y)
{
    x = SinF(angle);
    y = -CosF(angle);
}

float DirectionToAngle(float x, float y)
{
    // The arc sine and the arc cosine each leave two possible angles: r or r2 from x, g or l from
    // y. The heading is the one both pairs share. For heading 4.0, x is -0.757 and y is 0.654, so
    // r = 5.425, r2 = 4.0, g = 2.283 and l = 4.0, and r2 is returned.
    const float a = AsinF(x);
    const float r = a < 0.0f ? a + 6.2831854f : a;
    const float r2 = 1.5707964f - (a - 1.5707964f);
    const float g = static_cast<float>(std::acos(static_cast<double>(-y)));
    const float l = 3.1415927f - (g - 3.1415927f);
    // The angles are compared with a tolerance because the two arc functions round differently.
    if (r == g || std::fabs(r - g) < 0.01f || AlmostSame(r, l))
        return r;
    if (AlmostSame(r2, g) || AlmostSame(r2, l))
        return r2;
    std::string message;
    // No candidate agrees, as with x and y that are not a unit direction such as (0, 0), where r
    // is 0 and g is 1.57.
    KASSERT_TEXT(false, FormatString(message, "x(%f) y(%f)", x, y));
    return 0.0f;
}

// The line say "two words" x gives three tokens: say, two words and x. A quote inside an unquoted
// word stays part of it, and a quoted word without a closing quote runs to the end. Null or empty
// text gives no tokens, while text of blanks alone gives one empty token.
CToken::CToken(const char* text)
{
    if (!text || !*text)
        return;
    const std::string work(text);
    const size_t end = work.size();
    bool quoted = false;
    // Moves past blanks and one opening quote. It only ever sets quoted, so the caller must clear
    // the flag before each further call.
    auto skip = [&](size_t p) {
        while (p < end && (work[p] == ' ' || work[p] == '\t'))
            ++p;
        if (p < end && work[p] == '"')
        {
            ++p;
            quoted = true;
        }
        return p;
    };
    size_t start = skip(0);
    for (;;)
    {
        size_t p = start;
        if (quoted)
            while (p < end && work[p] != '"')
                ++p;
        else
            while (p < end && work[p] != ' ' && work[p] != '\t')
                ++p;
        m_tokens.push_back(work.substr(start, p - start));
        if (p >= end)
            return;
        quoted = false;
        // Steps over the character that ended the word, a blank or the closing quote. Trailing
        // blanks then reach the end and add no token.
        start = skip(p + 1);
        if (start >= end)
            return;
    }
}

// The pointer belongs to the token and must not outlive this object. With three tokens the indexes
// 0 to 2 are valid; others are reported and give an empty text.
const char* CToken::GetToken(int32_t index) const
{
    KASSERT(index >= 0 && index < int(m_tokens.size()));
    if (index < 0 || index >= GetCount())
        return "";
    return m_tokens[static_cast<size_t>(index)].c_str();
}

void CToken::ToLower()
{
    for (std::string& token : m_tokens)
        LowerSingleBytes(token);
}
