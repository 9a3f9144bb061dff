// The NSF scanner: longest match and rule order over a table of texts, values of numbers and
// strings, keywords in any case and their aliases, comments and the line counter.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "engine/shaders/nsf/NSFParseContext.h"

namespace
{

// "NAME" or "NAME=value" per token, the end token left out.
std::string ScanSummary(const std::string& text)
{
    std::string out;
    for (const NSFToken& token : NSFScanText(text.data(), text.size()))
    {
        // Symbol 0 is the end token that NSFScanText puts last in its list, so stopping here keeps
        // it out of the summary.
        if (token.iSymbol == 0)
            break;
        if (!out.empty())
            out += ' ';
        // The name must not be null here: NSFTokenName gives nullptr for a number outside its
        // table, and a std::string cannot be built from that.
        const std::string name = NSFTokenName(token.iSymbol);
        out += name;
        if (name == "N_INT" || name == "N_BOOL")
            out += "=" + std::to_string(token.iValue);
        else if (name == "N_HEX" || name == "N_VERSION")
        {
            char hex[16];
            // The cast to unsigned keeps values with the top bit set, such as versions, at eight
            // digits: v2.0 prints as FFFE0200. The equals sign, eight digits and the NUL need 10
            // of the 16 bytes.
            std::snprintf(hex, sizeof(hex), "=%08X", static_cast<unsigned int>(token.iValue));
            out += hex;
        }
        else if (name == "N_FLOAT")
        {
            char f[32];
            // %g drops trailing zeros, so "2.5e2" is summarised as 250 and "1." as 1; expected
            // texts in the table must be written that way.
            std::snprintf(f, sizeof(f), "=%g", static_cast<double>(token.fValue));
            out += f;
        }
        else if (name == "N_STRING" || name == "PATH" || name == "N_QUOTE")
            out += "=" + token.kText;
    }
    return out;
}

TEST(NSFScanner, LongestMatchAndRuleOrderDecideEachToken)
{
    // A character that starts no token is dropped and scanning goes on: ".5" loses its point and
    // leaves N_INT=5, and "v1.1.1" is v1.1 followed by a dropped point and 1. A hex number keeps
    // its low 32 bits, so the nine digits of 0xFFFFFFFF1 leave FFFFFFF1. The byte 0xFF ends the
    // scan, which is why the b after it never appears.
    struct
    {
        const char* text;
        const char* tokens;
    } const cases[] = {
        {"12", "N_INT=12"},
        {"12ab", "N_STRING=12ab"},
        {"0x1F", "N_HEX=0000001F"},
        {"0xG1", "N_STRING=0xG1"},
        {"0xFFFFFFFF1", "N_HEX=FFFFFFF1"},
        {"1.5", "N_FLOAT=1.5"},
        {"1.5x", "PATH=1.5x"},
        {"1.", "N_FLOAT=1"},
        {"-0.5", "N_FLOAT=-0.5"},
        {"2.5e2", "N_FLOAT=250"},
        {".5", "N_INT=5"},
        {"5e3", "N_STRING=5e3"},
        {"v2.0", "N_VERSION=FFFE0200"},
        {"v1.1.1", "N_VERSION=FFFE0101 N_INT=1"},
        {"vs.1", "PATH=vs.1"},
        {"-3", "N_INT=-3"},
        {"+7", "N_INT=7"},
        {"a-b", "N_STRING=a MINUS N_STRING=b"},
        {"_", "UNDERSCORE"},
        {"_a", "N_STRING=_a"},
        {"{}()[]<>|=,*/+-", "L_ACCOLADE R_ACCOLADE L_PARENTHESE R_PARENTHESE L_BRACKET R_BRACKET L_ANGLEBRACKET "
                            "R_ANGLEBRACKET OR ASSIGN COMMA ASTERIK FORWARDSLASH PLUS MINUS"},
        {"shaders/skin.vsh", "PATH=shaders/skin.vsh"},
        {"skin.vsh", "PATH=skin.vsh"},
        {"a/b/c", "PATH=a/b/c"},
        {"skin.", "PATH=skin."},
        {"/lib/x1", "PATH=/lib/x1"},
        {"a//bc", "PATH=a//bc"},
        {"a//b", "N_STRING=a"}, // one character after two slashes is no path: a comment follows
        {"/x", "FORWARDSLASH N_STRING=x"},
        {"a.b.c", "PATH=a.b N_STRING=c"},
        {"a\\b", "N_STRING=a N_STRING=b"},
        {"c:x", "N_STRING=c N_STRING=x"},
        {"\"a\\b \"", "N_QUOTE=a\\b "},
        {"\"two\nlines\"", "N_QUOTE=two\nlines"},
        {"\"open", "N_STRING=open"},
        {"TRUE false", "N_BOOL=1 N_BOOL=0"},
        {"Implementation IMPLEMENTATION implementation", "IMPLEMENTATION IMPLEMENTATION IMPLEMENTATION"},
        {"GLOBAL_ATTRIBUTES GLOBALATTRIBUTES", "GLOBALATTRIBUTES N_STRING=GLOBALATTRIBUTES"},
        {"NSFShader Attributes ATTRIB_color", "NSFSHADER ATTRIBUTES ATTRIB_COLOR"},
        {"source VS_ConstantMap CM_Object", "TEXTURE_SOURCE VSCONSTANTMAP CMOBJECT"},
        {"PDP_DIFFUSE PDP_COLOR PDP_PSIZE PDT_SHORT2N PDT_D3DCOLOR",
         "PDP_COLOR PDP_COLOR PDP_POINTSIZE PDT_NORMSHORT2 PDT_UBYTECOLOR"},
        {"TSS_CONSTANT TSS_TEXTRANSFLAGS TSS_TEXTURETRANSFORMMATRIX",
         "TSS_CONSTANT_DEPRECATED TSS_TEXTURETRANSFORMFLAGS TSS_TEXTRANSMATRIX"},
        {"TT_WORLDPARALLEL TCI_CAMERASPACEREFLECTIONVECTOR TOP_BLENDFACTORAAPHA TEXF_QUASSIANQUAD",
         "TT_WORLD_PARALLEL TCI_CAMERASPACEREFLECT TOP_BLENDFACTORALPHA TEXF_GAUSSIANQUAD"},
        {"TSAMP_ALPHAKILL TADDR_CLAMPTOEDGE TCKOP_KILL",
         "TSAMP_ALPHAKILL_DEPRECATED TADDR_CLAMPTOEDGE_DEPRECATED TCKOP_KILL_DEPRECATED"},
        {"Pass\t  Stage\r\n", "PASS STAGE"},
        {"a // comment } {\nb", "N_STRING=a N_STRING=b"},
        {"a // to the end", "N_STRING=a"},
        {"a /* { \n } */ b", "N_STRING=a N_STRING=b"},
        {"a # ; b", "N_STRING=a N_STRING=b"},
        {"a \xC7\xD1 b", "N_STRING=a N_STRING=b"},
        {"a \"\xC7\xD1\"", "N_STRING=a N_QUOTE=\xC7\xD1"},
        {"a \xFF b", "N_STRING=a"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // text tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(ScanSummary(c.text), c.tokens) << c.text;
}

TEST(NSFScanner, NumbersOutOfRangeSaturate)
{
    // A row checks one of the two values: fValue other than 0 selects the float comparison, and 0
    // marks an integer row. A float row expecting exactly 0 would therefore need another marker.
    struct
    {
        const char* text;
        int32_t iValue;
        float fValue;
    } const cases[] = {
        {"2147483647", INT32_MAX, 0.0f},
        {"2147483648", INT32_MAX, 0.0f},
        {"99999999999999999999999", INT32_MAX, 0.0f},
        {"-99999999999", INT32_MIN, 0.0f},
        {"1.0e39", 0, FLT_MAX},
        {"-1.0e400", 0, -FLT_MAX},
    };
    for (const auto& c : cases)
    {
        const std::vector<NSFToken> tokens = NSFScanText(c.text, std::strlen(c.text));
        // One number and the end token make two. This has to be an ASSERT, because tokens[0] is
        // read next.
        ASSERT_EQ(tokens.size(), 2u) << c.text;
        if (c.fValue != 0.0f)
            EXPECT_EQ(tokens[0].fValue, c.fValue) << c.text;
        else
            EXPECT_EQ(tokens[0].iValue, c.iValue) << c.text;
    }
    // Each part of a version saturates before it is placed: no wrap into other bits.
    const std::vector<NSFToken> version = NSFScanText("v99999999999.1", 14);
    ASSERT_EQ(version.size(), 2u);
    // The major part stops at 0x7FFFFFFF; shifted left by 8 in 32 bits it is 0xFFFFFF00, and
    // joined with 0xFFFE0000 and the minor 1 it gives 0xFFFFFF01.
    EXPECT_EQ(static_cast<uint32_t>(version[0].iValue), 0xFFFE0000u | (0x7FFFFFFFu << 8) | 1u);
}

TEST(NSFScanner, LineFeedsAreCountedOutsideQuotedStrings)
{
    const std::string text = "a\nb // c\nd /* \n\n */ e \"x\ny\" f";
    const std::vector<NSFToken> tokens = NSFScanText(text.data(), text.size());
    // Six tokens and the end token; the loop below compares the first six only.
    ASSERT_EQ(tokens.size(), 7u);
    const int lines[] = {1, 2, 3, 5, 5, 5};
    for (size_t i = 0; i < 6; i++)
        EXPECT_EQ(tokens[i].iLine, lines[i]) << i;
}

// Symbol numbers run from 0 to 298 and belong to the grammar, so adding or moving a token there
// shifts the names checked here. A number just outside either end gives nullptr.
TEST(NSFScanner, TokenNamesFollowTheGrammarsNumbering)
{
    EXPECT_STREQ(NSFTokenName(0), "$end");
    EXPECT_STREQ(NSFTokenName(1), "error");
    EXPECT_STREQ(NSFTokenName(3), "EOLN");
    EXPECT_STREQ(NSFTokenName(4), "PATH");
    EXPECT_STREQ(NSFTokenName(28), "NSFSHADER");
    EXPECT_STREQ(NSFTokenName(298), "CMOBJECT");
    EXPECT_EQ(NSFTokenName(299), nullptr);
    EXPECT_EQ(NSFTokenName(-1), nullptr);
}

} // namespace
