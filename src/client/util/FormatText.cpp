// FormatStringV: printf formatting for the game's console and debug lines.
//
// Handlers format a line for nearly every packet the server sends, most of them with floats,
// and the C library's float conversion costs far more than the rest of a packet's handling.
// The common conversions (%d %i %u %x %X %c %s %f %% with the flags '-' and '0', a width, a
// precision and the h/hh/l/ll/z lengths) are written here, with std::to_chars for the digits,
// which gives the same characters printf gives in the C locale. Any other form (another
// conversion or flag, '*' widths, a null string, an infinite or NaN float, a very long
// precision) formats the whole line with vsnprintf instead, so the result is always
// vsnprintf's.
#include "client/util/StringUtil.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Characters a conversion may produce before padding, and the longest precision taken here.
constexpr size_t FORMAT_TEXT_SCRATCH = 400;
constexpr int FORMAT_TEXT_MAX_PRECISION = 60;

struct SFormatTextOut
{
    char* buffer;
    size_t capacity; // characters that fit before the terminator
    size_t used;

    bool Full() const { return used >= capacity; }
    void Put(const char* text, size_t length)
    {
        size_t room = capacity - used;
        size_t n = length < room ? length : room;
        std::memcpy(buffer + used, text, n);
        used += n;
    }
    void Fill(char c, size_t count)
    {
        size_t room = capacity - used;
        size_t n = count < room ? count : room;
        std::memset(buffer + used, c, n);
        used += n;
    }
};

struct SFormatTextSpec
{
    bool left = false;
    bool zero = false;
    size_t width = 0;
    int precision = -1;
    int length = 0; // -2 hh, -1 h, 0 none, 1 l, 2 ll, 3 z
    char conversion = 0;
};

// Reads one conversion after its '%'; false for a form this formatter leaves to vsnprintf.
bool FormatTextParseSpec(const char*& p, SFormatTextSpec& spec)
{
    for (;; ++p)
    {
        if (*p == '-')
            spec.left = true;
        else if (*p == '0')
            spec.zero = true;
        else
            break;
    }
    if (*p == '+' || *p == ' ' || *p == '#' || *p == '*' || *p == '\'')
        return false;
    while (*p >= '0' && *p <= '9')
    {
        spec.width = spec.width * 10 + static_cast<size_t>(*p++ - '0');
        if (spec.width > 1024)
            return false;
    }
    if (*p == '.')
    {
        ++p;
        if (*p == '*')
            return false;
        spec.precision = 0;
        while (*p >= '0' && *p <= '9')
        {
            spec.precision = spec.precision * 10 + (*p++ - '0');
            if (spec.precision > FORMAT_TEXT_MAX_PRECISION)
                return false;
        }
    }
    if (p[0] == 'h')
        spec.length = p[1] == 'h' ? -2 : -1;
    else if (p[0] == 'l')
        spec.length = p[1] == 'l' ? 2 : 1;
    else if (p[0] == 'z')
        spec.length = 3;
    p += spec.length == -2 || spec.length == 2 ? 2 : spec.length != 0 ? 1 : 0;
    spec.conversion = *p;
    if (!std::strchr("diuxXcsf%", spec.conversion) || spec.conversion == '\0')
        return false;
    // Wide characters and strings, float lengths other than l, zero-padded texts and a
    // decorated "%%" keep vsnprintf's own handling.
    const bool text = spec.conversion == 'c' || spec.conversion == 's';
    if ((text && (spec.length != 0 || spec.zero)) || (spec.conversion == 'f' && spec.length != 0 && spec.length != 1) ||
        (spec.conversion == '%' && (spec.left || spec.zero || spec.width || spec.precision >= 0 || spec.length)))
        return false;
    ++p;
    return true;
}

// Writes body (sign first, if any) padded to the width.
void FormatTextPad(SFormatTextOut& out, const SFormatTextSpec& spec, const char* body, size_t length, bool zeroPad)
{
    size_t pad = spec.width > length ? spec.width - length : 0;
    if (spec.left)
    {
        out.Put(body, length);
        out.Fill(' ', pad);
        return;
    }
    if (zeroPad && pad > 0)
    {
        size_t sign = length > 0 && body[0] == '-' ? 1 : 0;
        out.Put(body, sign);
        out.Fill('0', pad);
        out.Put(body + sign, length - sign);
        return;
    }
    out.Fill(' ', pad);
    out.Put(body, length);
}

void FormatTextInteger(SFormatTextOut& out, const SFormatTextSpec& spec, va_list& args)
{
    const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
    const int base = spec.conversion == 'x' || spec.conversion == 'X' ? 16 : 10;
    unsigned long long magnitude = 0;
    bool negative = false;
    if (isSigned)
    {
        long long value;
        switch (spec.length)
        {
        case -2: value = static_cast<signed char>(va_arg(args, int)); break;
        case -1: value = static_cast<short>(va_arg(args, int)); break;
        case 1: value = va_arg(args, long); break;
        case 2: value = va_arg(args, long long); break;
        case 3: value = static_cast<long long>(va_arg(args, size_t)); break;
        default: value = va_arg(args, int); break;
        }
        negative = value < 0;
        magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    }
    else
    {
        switch (spec.length)
        {
        case -2: magnitude = static_cast<unsigned char>(va_arg(args, unsigned int)); break;
        case -1: magnitude = static_cast<unsigned short>(va_arg(args, unsigned int)); break;
        case 1: magnitude = va_arg(args, unsigned long); break;
        case 2: magnitude = va_arg(args, unsigned long long); break;
        case 3: magnitude = va_arg(args, size_t); break;
        default: magnitude = va_arg(args, unsigned int); break;
        }
    }
    char digits[32];
    size_t count = 0;
    if (!(spec.precision == 0 && magnitude == 0))
        count = static_cast<size_t>(std::to_chars(digits, digits + sizeof(digits), magnitude, base).ptr - digits);
    if (spec.conversion == 'X')
        for (size_t i = 0; i < count; ++i)
            if (digits[i] >= 'a')
                digits[i] = static_cast<char>(digits[i] - 'a' + 'A');
    char body[FORMAT_TEXT_SCRATCH];
    size_t length = 0;
    if (negative)
        body[length++] = '-';
    size_t minimum = spec.precision > 0 ? static_cast<size_t>(spec.precision) : 0;
    for (size_t i = count; i < minimum; ++i)
        body[length++] = '0';
    std::memcpy(body + length, digits, count);
    length += count;
    FormatTextPad(out, spec, body, length, spec.zero && spec.precision < 0);
}

bool FormatTextFloat(SFormatTextOut& out, const SFormatTextSpec& spec, va_list& args)
{
    double value = va_arg(args, double);
    if (!std::isfinite(value))
        return false;
    char body[FORMAT_TEXT_SCRATCH];
    int precision = spec.precision < 0 ? 6 : spec.precision;
    auto result = std::to_chars(body, body + sizeof(body), value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return false;
    FormatTextPad(out, spec, body, static_cast<size_t>(result.ptr - body), spec.zero);
    return true;
}

bool FormatTextString(SFormatTextOut& out, const SFormatTextSpec& spec, va_list& args)
{
    const char* text = va_arg(args, const char*);
    if (!text)
        return false;
    size_t length = spec.precision >= 0 ? strnlen(text, static_cast<size_t>(spec.precision)) : std::strlen(text);
    FormatTextPad(out, spec, text, length, false);
    return true;
}

// The fast path; false when the line needs vsnprintf.
bool FormatTextFast(SFormatTextOut& out, const char* format, va_list& args)
{
    const char* p = format;
    while (*p && !out.Full())
    {
        const char* percent = std::strchr(p, '%');
        if (!percent)
        {
            out.Put(p, std::strlen(p));
            break;
        }
        out.Put(p, static_cast<size_t>(percent - p));
        p = percent + 1;
        SFormatTextSpec spec;
        if (!FormatTextParseSpec(p, spec))
            return false;
        switch (spec.conversion)
        {
        case '%': out.Put("%", 1); break;
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            FormatTextPad(out, spec, &c, 1, false);
            break;
        }
        case 's':
            if (!FormatTextString(out, spec, args))
                return false;
            break;
        case 'f':
            if (!FormatTextFloat(out, spec, args))
                return false;
            break;
        default: FormatTextInteger(out, spec, args); break;
        }
    }
    return true;
}
} // namespace

int32_t FormatStringV(char* buffer, size_t size, const char* format, va_list args)
{
    if (!buffer || size == 0)
        return 0;
    if (!format)
        format = "";
    va_list copy;
    va_copy(copy, args);
    SFormatTextOut out{buffer, size - 1, 0};
    bool fast = FormatTextFast(out, format, copy);
    va_end(copy);
    if (fast)
    {
        buffer[out.used] = '\0';
        return static_cast<int32_t>(out.used);
    }
    int written = std::vsnprintf(buffer, size, format, args);
    if (written < 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    if (static_cast<size_t>(written) >= size)
        return static_cast<int32_t>(size - 1);
    return written;
}
