/*
 * Checks the helpers that read and write numbers and text in XML attributes. The reader tests send
 * a text through a reader chosen by enum and compare every output slot, first with fixed
 * expectations and then with what sscanf makes of the same text. The writer tests compare the
 * exact attribute text and make sure an existing attribute is replaced. The remaining tests cover
 * null arguments, double-byte text through a full parse and print, and a locale whose decimal
 * point is a comma.
 */
#include "client/util/XmlUtil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <string>

namespace
{
// One value for each reader function, so that a table can name the reader to run. FloatInt3 is the
// mixed one, a float followed by three integers.
enum class Reader
{
    Int,
    Int2,
    Int3,
    Int4,
    Float,
    Float2,
    Float3,
    Float4,
    FloatInt3,
};

// Every slot starts at -9, which no test text produces, so a slot that still holds -9 was not
// written. An expectation of {} therefore means that the reader left everything alone.
struct Outputs
{
    int32_t i[4] = {-9, -9, -9, -9};
    float f[4] = {-9, -9, -9, -9};
};

// Runs one reader on attribute "v" and passes on its result: the attribute's text, or null when
// the attribute is absent. Integers land in o.i and floats in o.f, so FloatInt3 fills f[0] and
// i[0] to i[2].
const char* Read(Reader reader, const TiXmlElement& e, Outputs& o)
{
    switch (reader)
    {
    case Reader::Int: return ReadXmlInt(&e, "v", o.i[0]);
    case Reader::Int2: return ReadXmlInt2(&e, "v", o.i[0], o.i[1]);
    case Reader::Int3: return ReadXmlInt3(&e, "v", o.i[0], o.i[1], o.i[2]);
    case Reader::Int4: return ReadXmlInt4(&e, "v", o.i[0], o.i[1], o.i[2], o.i[3]);
    case Reader::Float: return ReadXmlFloat(&e, "v", o.f[0]);
    case Reader::Float2: return ReadXmlFloat2(&e, "v", o.f[0], o.f[1]);
    case Reader::Float3: return ReadXmlFloat3(&e, "v", o.f[0], o.f[1], o.f[2]);
    case Reader::Float4: return ReadXmlFloat4(&e, "v", o.f[0], o.f[1], o.f[2], o.f[3]);
    case Reader::FloatInt3: return ReadXmlFloatInt3(&e, "v", o.f[0], o.i[0], o.i[1], o.i[2]);
    }
    // Reached only by a value outside the enum; the switch returns for each named one.
    return nullptr;
}
} // namespace

// The returned text says that the attribute is present, not that a number was found: "abc" is
// returned in full while the output keeps its old value. Callers rely on this to preset defaults
// before reading.
TEST(XmlUtil, ReaderCases)
{
    struct Case
    {
        const char* value; // null: no attribute
        Reader reader;
        Outputs expected;
    };
    // Values are taken from left to right and those read before a failure are kept: "2.5 1" for
    // FloatInt3 sets the float to 2.5 and the first integer to 1, and the other two stay at -9.
    // Text after the last wanted number is ignored, as the 5 in "1 2 3 4 5".
    const Case cases[] = {
        {nullptr, Reader::Int, {}},
        {nullptr, Reader::Float4, {}},
        {"42", Reader::Int, {{42, -9, -9, -9}, {-9, -9, -9, -9}}},
        {"-7", Reader::Int, {{-7, -9, -9, -9}, {-9, -9, -9, -9}}},
        {"abc", Reader::Int, {}}, // present, nothing scanned
        {"", Reader::Int, {}},
        {"10 20", Reader::Int3, {{10, 20, -9, -9}, {-9, -9, -9, -9}}},
        {"1 x 3", Reader::Int3, {{1, -9, -9, -9}, {-9, -9, -9, -9}}}, // stops at the first failure
        {"1 2 3 4 5", Reader::Int4, {{1, 2, 3, 4}, {-9, -9, -9, -9}}},
        {"  5   6", Reader::Int2, {{5, 6, -9, -9}, {-9, -9, -9, -9}}},
        {"1.5e3", Reader::Float, {{-9, -9, -9, -9}, {1500, -9, -9, -9}}},
        {"0.25 -2", Reader::Float2, {{-9, -9, -9, -9}, {0.25f, -2, -9, -9}}},
        {"1 2 3", Reader::Float3, {{-9, -9, -9, -9}, {1, 2, 3, -9}}},
        {"1,5 2", Reader::Float2, {{-9, -9, -9, -9}, {1, -9, -9, -9}}}, // a comma is no decimal point
        {"0.5 0.25 0.125 2", Reader::Float4, {{-9, -9, -9, -9}, {0.5f, 0.25f, 0.125f, 2}}},
        {"2.5 1 2 3", Reader::FloatInt3, {{1, 2, 3, -9}, {2.5f, -9, -9, -9}}},
        {"2.5 1", Reader::FloatInt3, {{1, -9, -9, -9}, {2.5f, -9, -9, -9}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        TiXmlElement element("e");
        // The null case leaves the attribute out altogether, which differs from the empty string:
        // that one is present and returned as "".
        if (c.value)
            element.SetAttribute("v", c.value);
        Outputs out;
        const char* text = Read(c.reader, element, out);
        if (c.value)
            EXPECT_STREQ(text, c.value);
        else
            EXPECT_EQ(text, nullptr);
        // All eight slots are compared, so a reader that writes past its own outputs, or into the
        // wrong array, fails as well.
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(out.i[k], c.expected.i[k]) << k;
            EXPECT_EQ(out.f[k], c.expected.f[k]) << k;
        }
    }
}

// The readers take the plain decimal texts of the data files without scanf; every other text
// must still read exactly as scanf with the reader's format reads it.
TEST(XmlUtil, ReadersAgreeWithScanf)
{
    // The texts sit at the borders between plain decimals and the rest: leading zeros, lone signs
    // and points, integers around the 32-bit limits, cut-off exponents, hexadecimal, infinities
    // and NaNs, and every kind of white space.
    const char* texts[] = {
        "7",
        "-7 +8",
        "  5\t6\n7\v8",
        "007 010",
        "-0",
        "123456789 -987654321",
        "1234567890 5",
        "2147483648",
        "-2147483648 1",
        "99999999999 2",
        "5abc 6",
        "1 x 3",
        "- 5",
        "+ 5",
        "--5",
        "1.5 2.25",
        "1. 2.",
        ".5 -.25 +.125",
        ".",
        "-. 1",
        "1.5e3 2",
        "1e 2 3",
        "1e+ 2",
        "0x10 3",
        "0x1p3 1",
        "inf 1",
        "-nan 2",
        "infinity",
        "1,5 2",
        "3.4028236e38",
        "1e-50 1",
        "0.1 0.2 0.3 0.4",
        "12345678901234567890.5 1",
        "1.5\f2\r3",
        "\xB0\xA1 1",
        "",
        "   ",
        "1 2 3 4 5",
        "2.5 1 2 3",
        "2.5 1.5 2 3",
        "2.5 1 2 3x",
        "9 8 7 6.5",
    };
    const Reader readers[] = {Reader::Int,    Reader::Int2,   Reader::Int3,   Reader::Int4,     Reader::Float,
                              Reader::Float2, Reader::Float3, Reader::Float4, Reader::FloatInt3};
    // Each text goes through each reader, even where the types do not fit. For "1.5e3 2" the Int2
    // reader must take 1, stop at the point and leave the second value at -9, just as "%d %d"
    // does.
    for (const char* text : texts)
        for (Reader reader : readers)
        {
            SCOPED_TRACE(std::string("\"") + text + "\" reader " + std::to_string(static_cast<int>(reader)));
            // Starts from the same -9 values as the reader's outputs, since sscanf leaves an
            // argument alone when its conversion fails; both sides then agree on untouched slots
            // too.
            Outputs expected;
            int32_t* i = expected.i;
            float* f = expected.f;
            switch (reader)
            {
            case Reader::Int: std::sscanf(text, "%d", &i[0]); break;
            case Reader::Int2: std::sscanf(text, "%d %d", &i[0], &i[1]); break;
            case Reader::Int3: std::sscanf(text, "%d %d %d", &i[0], &i[1], &i[2]); break;
            case Reader::Int4: std::sscanf(text, "%d %d %d %d", &i[0], &i[1], &i[2], &i[3]); break;
            case Reader::Float: std::sscanf(text, "%f", &f[0]); break;
            case Reader::Float2: std::sscanf(text, "%f %f", &f[0], &f[1]); break;
            case Reader::Float3: std::sscanf(text, "%f %f %f", &f[0], &f[1], &f[2]); break;
            case Reader::Float4: std::sscanf(text, "%f %f %f %f", &f[0], &f[1], &f[2], &f[3]); break;
            case Reader::FloatInt3: std::sscanf(text, "%f %d %d %d", &f[0], &i[0], &i[1], &i[2]); break;
            }
            TiXmlElement element("e");
            element.SetAttribute("v", text);
            Outputs out;
            // The text comes back unchanged even when nothing in it could be scanned.
            EXPECT_STREQ(Read(reader, element, out), text);
            for (int k = 0; k < 4; ++k)
            {
                EXPECT_EQ(out.i[k], expected.i[k]) << k;
                // Bit for bit, so that NaNs and signed zeros compare too.
                EXPECT_EQ(std::memcmp(&out.f[k], &expected.f[k], sizeof(float)), 0) << k << ": " << out.f[k];
            }
        }
}

TEST(XmlUtil, WriterCases)
{
    struct Case
    {
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*write)(TiXmlElement&);
        const char* text;
    };
    // Floats are written with six decimals and no exponent, so 1e7f becomes "10000000.000000". The
    // Int4 row uses both ends of the 32-bit range, the longest texts an integer can give.
    const Case cases[] = {
        {[](TiXmlElement& e) { WriteXmlInt(&e, "v", -12); }, "-12"},
        {[](TiXmlElement& e) { WriteXmlInt2(&e, "v", 1, -2); }, "1 -2"},
        {[](TiXmlElement& e) { WriteXmlInt3(&e, "v", 1, 2, 3); }, "1 2 3"},
        {[](TiXmlElement& e) { WriteXmlInt4(&e, "v", INT32_MIN, 0, 0, INT32_MAX); }, "-2147483648 0 0 2147483647"},
        {[](TiXmlElement& e) { WriteXmlFloat(&e, "v", 1.5f); }, "1.500000"},
        {[](TiXmlElement& e) { WriteXmlFloat(&e, "v", 0.1f); }, "0.100000"},
        {[](TiXmlElement& e) { WriteXmlFloat(&e, "v", 1e7f); }, "10000000.000000"},
        {[](TiXmlElement& e) { WriteXmlFloat2(&e, "v", -0.5f, 2); }, "-0.500000 2.000000"},
        {[](TiXmlElement& e) { WriteXmlFloat3(&e, "v", 1, 2, 3); }, "1.000000 2.000000 3.000000"},
        {[](TiXmlElement& e) { WriteXmlFloat4(&e, "v", 0, 0, 0, 1); }, "0.000000 0.000000 0.000000 1.000000"},
        {[](TiXmlElement& e) { WriteXmlFloatInt3(&e, "v", 0.75f, 4, 5, 6); }, "0.750000 4 5 6"},
        {[](TiXmlElement& e) { WriteXmlText(&e, "v", "\xB0\xA1 x"); }, "\xB0\xA1 x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TiXmlElement element("e");
        // An old value is in place first, so each writer is tested on overwriting; the count below
        // would be 2 if it added a second "v".
        element.SetAttribute("v", "old");
        c.write(element);
        EXPECT_STREQ(element.Attribute("v"), c.text);
        int count = 0;
        for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
            ++count;
        EXPECT_EQ(count, 1); // replaced, not added
    }
}

// A record's integers written in the order given (a saved layout keeps its attribute order) and
// read back, an absent or malformed one leaving its value alone.
TEST(XmlUtil, IntRecordsKeepTheirOrderAndTheirAbsentValues)
{
    TiXmlElement element("e");
    element.SetAttribute("y", "old");
    // "y" already exists, so it is changed where it stands at the front, while "x" and "z" are
    // appended behind it in list order.
    WriteXmlInts(&element, {{"x", 7}, {"y", -3}, {"z", 0}});
    std::string order;
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        order += a->Name();
    EXPECT_EQ(order, "yxz"); // "y" replaced where it stood
    EXPECT_STREQ(element.Attribute("y"), "-3");

    // Present but not a number, the malformed case; "w" below is the absent one.
    element.SetAttribute("z", "none");
    // The start value 1 differs from all the written numbers 7, -3 and 0, so a 1 afterwards means
    // the variable was not touched.
    int32_t x = 1, y = 1, z = 1, w = 1;
    ReadXmlInts(&element, {{"x", &x}, {"y", &y}, {"z", &z}, {"w", &w}});
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, -3);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(w, 1);
}

// 0.1f is written as "0.100000", which reads back to the same float. Six decimals do not keep
// every float: 1e-7f would come out as zero.
TEST(XmlUtil, FloatRoundTrip)
{
    TiXmlElement element("e");
    WriteXmlFloat(&element, "v", 0.1f);
    float value = 0;
    ASSERT_NE(ReadXmlFloat(&element, "v", value), nullptr);
    EXPECT_EQ(value, 0.1f);
}

// A null element or null name is accepted on both sides. Readers answer null and keep the caller's
// value, and writers do nothing.
TEST(XmlUtil, NoElementOrNameReadsAsAbsent)
{
    int32_t value = 3;
    EXPECT_EQ(ReadXmlInt(nullptr, "v", value), nullptr);
    TiXmlElement element("e");
    EXPECT_EQ(ReadXmlInt(&element, nullptr, value), nullptr);
    EXPECT_EQ(value, 3);
    WriteXmlInt(nullptr, "v", 1);
    WriteXmlInt(&element, nullptr, 1);
    EXPECT_EQ(element.FirstAttribute(), nullptr);
}

TEST(XmlUtil, Cp949TextSurvivesParseAndPrint)
{
    // Second bytes in A-Z and a lead byte that UTF-8 would read as a three-byte sequence
    // just before the closing quote.
    const std::string name = "\x81\x41\xB0\xA1 \xC6\x52\xE0\xA1";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<Item name=\"" + name + "\" pos=\"1.5 2 -3\" />\n";
    TiXmlDocument doc;
    // The legacy encoding makes the parser step byte by byte. As UTF-8, the lead byte at the end
    // of the name would take the closing quote as part of its character and the attribute would
    // not end there.
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    TiXmlElement* item = doc.FirstChildElement("Item");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(std::string(ReadXmlText(item, "name")), name);
    float x = 0, y = 0, z = 0;
    ReadXmlFloat3(item, "pos", x, y, z);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(z, -3.0f);

    // Stored under a second attribute, so the text read after the second parse has gone through
    // WriteXmlText as well as the printer.
    WriteXmlText(item, "title", name.c_str());
    TiXmlPrinter printer;
    doc.Accept(&printer);
    TiXmlDocument again;
    again.Parse(printer.CStr(), nullptr, TIXML_ENCODING_LEGACY);
    ASSERT_FALSE(again.Error()) << again.ErrorDesc();
    EXPECT_EQ(std::string(ReadXmlText(again.FirstChildElement("Item"), "title")), name);
    EXPECT_NE(std::string(printer.CStr()).find(name), std::string::npos); // bytes written as they are
}

TEST(XmlUtil, NumbersIgnoreTheUserLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the query returned.
    std::string saved = previous ? previous : "C";
    // The same locale goes by different names on different systems; the first one that can be set
    // is used.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    bool found = false;
    for (const char* name : names)
        if (std::setlocale(LC_ALL, name))
        {
            found = true;
            break;
        }
    std::string localeDir;
    if (!found)
    {
        // Build a German locale of our own when none is installed (needs the locale sources).
        localeDir = testing::TempDir() + "kestrava_locale_" + std::to_string(getpid());
        std::string command = "mkdir -p '" + localeDir + "' && localedef -i de_DE -f ISO-8859-1 '" + localeDir +
                              "/de_DE' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
        {
            // Must be set before the setlocale call, which looks in this directory for the locale
            // just built.
            setenv("LOCPATH", localeDir.c_str(), 1);
            found = std::setlocale(LC_ALL, "de_DE") != nullptr;
        }
    }
    if (!found)
        GTEST_SKIP() << "no locale with a decimal comma available";
    char probe[32];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5"); // the locale really is in force
    TiXmlElement element("e");
    WriteXmlFloat2(&element, "v", 1.5f, -0.25f);
    std::string written = element.Attribute("v");
    float a = 0, b = 0;
    ReadXmlFloat2(&element, "v", a, b);
    // The saved locale comes back before the results are checked, so failure messages and later
    // tests do not run under the comma locale. The values to check are already held in local
    // variables.
    std::setlocale(LC_ALL, saved.c_str());
    if (!localeDir.empty())
    {
        unsetenv("LOCPATH");
        std::filesystem::remove_all(localeDir);
    }
    // Points and not commas, although the probe above shows that printf itself would have written
    // "1,5" at that moment.
    EXPECT_EQ(written, "1.500000 -0.250000");
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, -0.25f);
}
