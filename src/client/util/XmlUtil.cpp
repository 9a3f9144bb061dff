#include "client/util/XmlUtil.h"

#include "platform/os/FileSystem.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace
{
// Switches the calling thread to the "C" locale for as long as it lives.
class CLocaleScope
{
public:
    CLocaleScope()
    {
        static const locale_t s_cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        if (s_cLocale)
            m_previous = uselocale(s_cLocale);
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

const char* Scan(const TiXmlElement* element, const char* name, const char* format, ...)
    __attribute__((format(scanf, 3, 4)));
const char* Scan(const TiXmlElement* element, const char* name, const char* format, ...)
{
    const char* text = ReadXmlText(element, name);
    if (!text)
        return nullptr;
    CLocaleScope locale;
    va_list args;
    va_start(args, format);
    std::vsscanf(text, format, args);
    va_end(args);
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
    return Scan(element, name, "%d", &value);
}

const char* ReadXmlInt2(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b)
{
    return Scan(element, name, "%d %d", &a, &b);
}

const char* ReadXmlInt3(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b, int32_t& c)
{
    return Scan(element, name, "%d %d %d", &a, &b, &c);
}

const char* ReadXmlInt4(const TiXmlElement* element, const char* name, int32_t& a, int32_t& b, int32_t& c,
                        int32_t& d)
{
    return Scan(element, name, "%d %d %d %d", &a, &b, &c, &d);
}

const char* ReadXmlFloat(const TiXmlElement* element, const char* name, float& value)
{
    return Scan(element, name, "%f", &value);
}

const char* ReadXmlFloat2(const TiXmlElement* element, const char* name, float& a, float& b)
{
    return Scan(element, name, "%f %f", &a, &b);
}

const char* ReadXmlFloat3(const TiXmlElement* element, const char* name, float& a, float& b, float& c)
{
    return Scan(element, name, "%f %f %f", &a, &b, &c);
}

const char* ReadXmlFloat4(const TiXmlElement* element, const char* name, float& a, float& b, float& c, float& d)
{
    return Scan(element, name, "%f %f %f %f", &a, &b, &c, &d);
}

const char* ReadXmlFloatInt3(const TiXmlElement* element, const char* name, float& f, int32_t& a, int32_t& b,
                             int32_t& c)
{
    return Scan(element, name, "%f %d %d %d", &f, &a, &b, &c);
}

void WriteXmlText(TiXmlElement* element, const char* name, const char* text)
{
    if (!element || !name)
        return;
    element->SetAttribute(name, text ? text : "");
}

void WriteXmlInt(TiXmlElement* element, const char* name, int32_t value) { Print(element, name, "%d", value); }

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
