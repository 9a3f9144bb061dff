#include "platform/os/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <mutex>

namespace
{
// Whether a refusing call had taken the sequence it refused, within the input [from, to) it took:
// the code page's converter takes a pair of its double-byte form that names no character before
// it refuses it (0xA2 0xE8), and leaves any other sequence it refuses untaken. The converter's
// state is reset before and after.
bool TookTheRefused(iconv_t cd, const char* from, const char* to)
{
    if (from == to)
        return false;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(from);
    size_t srcLeft = static_cast<size_t>(to - from);
    bool refused = false;
    while (srcLeft > 0 && !refused)
    {
        char scratch[256];
        char* dst = scratch;
        size_t dstLeft = sizeof(scratch);
        refused = iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) && errno != E2BIG;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return refused;
}

// After a refusing call (its errno `refusal`, its input from `taken` on): steps over `skip` bytes of
// the refused sequence where the call left it untaken, never past the end, and resets the
// converter's state.
void StepOverRefused(iconv_t cd, int refusal, const char* taken, char*& src, size_t& srcLeft, size_t skip)
{
    if (refusal == EINVAL || !TookTheRefused(cd, taken, src))
    {
        const size_t n = std::min(skip, srcLeft);
        src += n;
        srcLeft -= n;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
}

// Converts with iconv, replacing what does not convert with `replacement` (already in the
// target encoding) and skipping `skip` input bytes of a refused sequence left untaken.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view replacement, size_t skip)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string();
    std::string out;
    out.reserve(in.size() * 2 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buffer[1024];
    while (srcLeft > 0)
    {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        const char* const taken = src;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int refusal = errno;
        out.append(buffer, sizeof(buffer) - dstLeft);
        if (r == static_cast<size_t>(-1))
        {
            if (refusal == E2BIG)
                continue;
            // EILSEQ or EINVAL: an invalid or truncated sequence.
            out.append(replacement);
            StepOverRefused(cd, refusal, taken, src, srcLeft, skip);
        }
    }
    iconv_close(cd);
    return out;
}

std::string_view AsBytes(std::u16string_view s)
{
    return std::string_view(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t));
}

std::u16string FromBytes(const std::string& s)
{
    std::u16string out(s.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(s[2 * i]) |
                                       (static_cast<unsigned char>(s[2 * i + 1]) << 8));
    return out;
}

const std::string_view kReplacement16("\xFD\xFF", 2); // U+FFFD little-endian
} // namespace

std::u16string OsCp949ToUtf16(std::string_view text)
{
    return FromBytes(Convert("UTF-16LE", "CP949", text, kReplacement16, 1));
}

std::string OsUtf16ToCp949(std::u16string_view text)
{
    return Convert("CP949", "UTF-16LE", AsBytes(text), "?", 2);
}

std::string OsCp949ToUtf8(std::string_view text)
{
    return Convert("UTF-8", "CP949", text, "\xEF\xBF\xBD", 1);
}

std::string OsUtf8ToCp949(std::string_view text)
{
    return Convert("CP949", "UTF-8", text, "?", 1);
}

std::u16string OsUtf8ToUtf16(std::string_view text)
{
    return FromBytes(Convert("UTF-16LE", "UTF-8", text, kReplacement16, 1));
}

std::string OsUtf16ToUtf8(std::u16string_view text)
{
    return Convert("UTF-8", "UTF-16LE", AsBytes(text), "\xEF\xBF\xBD", 2);
}

namespace
{
// Code page 949 to UTF-16 units with one converter per thread: text layout asks this for every
// double-byte character it walks.
std::u16string CodePageCp949Units(std::string_view text)
{
    struct SConverter
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP949");
        ~SConverter()
        {
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
        }
    };
    thread_local SConverter converter;
    if (converter.cd == reinterpret_cast<iconv_t>(-1))
        return OsCp949ToUtf16(text);
    std::u16string out;
    char* src = const_cast<char*>(text.data());
    size_t srcLeft = text.size();
    char buffer[512];
    while (srcLeft > 0)
    {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        const char* const taken = src;
        const size_t r = iconv(converter.cd, &src, &srcLeft, &dst, &dstLeft);
        const int refusal = errno;
        const std::string made(buffer, sizeof(buffer) - dstLeft);
        out += FromBytes(made);
        if (r == static_cast<size_t>(-1) && refusal != E2BIG)
        {
            // A byte that starts no character: one U+FFFD, and on after it. A pair that names no
            // character was taken whole by the refusing call, and nothing is stepped over after
            // it (at the end there is nothing left to step over).
            out += u'\uFFFD';
            StepOverRefused(converter.cd, refusal, taken, src, srcLeft, 1);
        }
    }
    iconv(converter.cd, nullptr, nullptr, nullptr, nullptr);
    return out;
}
} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int byteCount, char16_t* wide, int wideCount)
{
    if (!text || (codePage != CP_ACP && codePage != CP_CP949) || byteCount == 0 || byteCount < -1 || wideCount < 0)
        return 0;
    const size_t length = byteCount == -1 ? std::strlen(text) + 1 : static_cast<size_t>(byteCount);
    const std::u16string converted = CodePageCp949Units(std::string_view(text, length));
    if (converted.size() > static_cast<size_t>(INT32_MAX))
        return 0;
    const int units = static_cast<int>(converted.size());
    if (wideCount == 0)
        return units;
    if (!wide || units > wideCount)
        return 0;
    std::memcpy(wide, converted.data(), converted.size() * sizeof(char16_t));
    return units;
}
