#include "client/util/XmlUtil.h"

#include "platform/os/FileSystem.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <tuple>

namespace
{
// The "C" locale, made once.
const locale_t& CLocale()
{
    static const locale_t s_cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_cLocale;
}

// Switches the calling thread to the "C" locale for as long as it lives.
class CLocaleScope
{
public:
    CLocaleScope()
    {
        if (CLocale())
            m_previous = uselocale(CLocale());
    }
    ~CLocaleScope()
    {
        if (m_previous)
            uselocale(m_previous);
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

// Scans an attribute's text with the full scanf machinery: the general case.
void ScanText(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
void ScanText(const char* text, const char* format, ...)
{
    CLocaleScope locale;
    va_list args;
    va_start(args, format);
    std::vsscanf(text, format, args);
    va_end(args);
}

// The common case, read without scanf: numbers in plain decimal, separated by blanks. A token
// is plain when its characters are ones scanf would take for its conversion and it ends at a
// blank or at the end of the text: scanf then consumes the same characters and converts them
// with the same function, so the values are the same. Anything else (exponents, hexadecimal,
// infinities, long digit runs, a number glued to other text) is left to scanf.
enum class Plain
{
    Read,  // a number was read
    End,   // the text ended: scanf stops here and leaves this output alone
    Other, // not plain: the whole text goes to scanf
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

Plain ReadPlain(const char*& p, int32_t& value)
{
    const char* s = SkipBlanks(p);
    if (!*s)
        return Plain::End;
    const bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    const char* digits = s;
    int32_t magnitude = 0;
    // Nine digits always fit; longer runs are left to scanf and its overflow behaviour.
    while (IsDigit(*s) && s - digits < 9)
        magnitude = magnitude * 10 + (*s++ - '0');
    if (s == digits || (*s && !IsBlank(*s)))
        return Plain::Other;
    value = negative ? -magnitude : magnitude;
    p = s;
    return Plain::Read;
}

Plain ReadPlain(const char*& p, float& value)
{
    const char* s = SkipBlanks(p);
    if (!*s)
        return Plain::End;
    const char* start = s;
    if (*s == '-' || *s == '+')
        ++s;
    bool anyDigit = false;
    for (; IsDigit(*s); ++s)
        anyDigit = true;
    if (*s == '.')
        for (++s; IsDigit(*s); ++s)
            anyDigit = true;
    if (!anyDigit || (*s && !IsBlank(*s)) || !CLocale())
        return Plain::Other;
    char* end = nullptr;
    const float converted = strtof_l(start, &end, CLocale());
    if (end != s)
        return Plain::Other;
    value = converted;
    p = s;
    return Plain::Read;
}

// Reads the attribute into the outputs: plainly when every token is plain, else through
// scanText (scanf with the same format). Outputs are written only once the whole text is read.
template <typename ScanFallback, typename... Outputs>
const char* Read(const TiXmlElement* element, const char* name, ScanFallback scanText, Outputs&... outputs)
{
    const char* text = ReadXmlText(element, name);
    if (!text)
        return nullptr;
    std::tuple<Outputs...> values{outputs...};
    const char* p = text;
    Plain state = Plain::Read;
    std::apply([&](auto&... value) { ((state = state == Plain::Read ? ReadPlain(p, value) : state), ...); }, values);
    if (state == Plain::Other)
        scanText(text);
    else
        std::tie(outputs...) = values;
    return text;
}

void Print(TiXmlElement* element, const char* name, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Print(TiXmlElement* element, const char* name, const char* format, ...)
{
    if (!element || !name)
        return;
    char text[256];
    {
        CLocaleScope locale;
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
    }
    element->SetAttribute(name, text);
}
} // namespace

const char* ReadXmlText(const TiXmlElement* element, const char* name)
{
    if (!element || !name)
        return nullptr;
    return element->Attribute(name);
}

const char* ReadXmlInt(const TiXmlElement* element, const char* name, int32_t& value)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%d", &value); }, value);
}

void ReadXmlInts(const TiXmlElement* element, std::initializer_list<XmlIntField> fields)
{
    for (const XmlIntField& field : fields)
        ReadXmlInt(element, field.name, *field.value);
}

const char* ReadXmlInt2(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%d %d", &a, &b); }, a, b);
}

const char* ReadXmlInt3(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b, int32_t& c)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%d %d %d", &a, &b, &c); }, a, b, c);
}

const char* ReadXmlInt4(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b, int32_t& c, int32_t& d)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%d %d %d %d", &a, &b, &c, &d); }, a, b, c, d);
}

const char* ReadXmlFloat(const TiXmlElement* element, const char* name, float& value)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%f", &value); }, value);
}

const char* ReadXmlFloat2(const TiXmlElement* element, const char* name, float& a, float& b)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%f %f", &a, &b); }, a, b);
}

const char* ReadXmlFloat3(const TiXmlElement* element, const char* name, float& a, float& b, float& c)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%f %f %f", &a, &b, &c); }, a, b, c);
}

const char* ReadXmlFloat4(const TiXmlElement* element, const char* name, float& a, float& b, float& c, float& d)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%f %f %f %f", &a, &b, &c, &d); }, a, b, c, d);
}

const char* ReadXmlFloatInt3(const TiXmlElement* element, const char* name, float& f, int32_t& a, int32_t& b,
                             int32_t& c)
{
    return Read(
        element, name, [&](const char* text) { ScanText(text, "%f %d %d %d", &f, &a, &b, &c); }, f, a, b, c);
}

void WriteXmlText(TiXmlElement* element, const char* name, const char* text)
{
    if (!element || !name)
        return;
    element->SetAttribute(name, text ? text : "");
}

void WriteXmlInt(TiXmlElement* element, const char* name, int32_t value)
{
    Print(element, name, "%d", value);
}

void WriteXmlInts(TiXmlElement* element, std::initializer_list<XmlIntValue> values)
{
    for (const XmlIntValue& value : values)
        WriteXmlInt(element, value.name, value.value);
}

void WriteXmlInt2(TiXmlElement* element, const char* name, int32_t a, int32_t b)
{
    Print(element, name, "%d %d", a, b);
}

void WriteXmlInt3(TiXmlElement* element, const char* name, int32_t a, int32_t b, int32_t c)
{
    Print(element, name, "%d %d %d", a, b, c);
}

void WriteXmlInt4(TiXmlElement* element, const char* name, int32_t a, int32_t b, int32_t c, int32_t d)
{
    Print(element, name, "%d %d %d %d", a, b, c, d);
}

void WriteXmlFloat(TiXmlElement* element, const char* name, float value)
{
    Print(element, name, "%f", static_cast<double>(value));
}

void WriteXmlFloat2(TiXmlElement* element, const char* name, float a, float b)
{
    Print(element, name, "%f %f", static_cast<double>(a), static_cast<double>(b));
}

void WriteXmlFloat3(TiXmlElement* element, const char* name, float a, float b, float c)
{
    Print(element, name, "%f %f %f", static_cast<double>(a), static_cast<double>(b), static_cast<double>(c));
}

void WriteXmlFloat4(TiXmlElement* element, const char* name, float a, float b, float c, float d)
{
    Print(element, name, "%f %f %f %f", static_cast<double>(a), static_cast<double>(b), static_cast<double>(c),
          static_cast<double>(d));
}

void WriteXmlFloatInt3(TiXmlElement* element, const char* name, float f, int32_t a, int32_t b, int32_t c)
{
    Print(element, name, "%f %d %d %d", static_cast<double>(f), a, b, c);
}

bool SaveDocumentReplacing(const TiXmlDocument& document, const std::string& path)
{
    const std::string temporary = path + ".tmp";
    FILE* file = OsFopen(temporary, "wb");
    if (!file)
        return false;
    const bool written = document.SaveFile(file) && std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || !MoveFileReplace(temporary.c_str(), path.c_str()))
    {
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}
