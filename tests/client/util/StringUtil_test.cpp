/*
 * Runs the string, path, file and heading helpers over tables of inputs and expected results. Text
 * is treated as CP949, where a second byte can look like an ASCII letter, so several tables mix
 * such characters with plain ones. The fixture answers assertion boxes by itself and counts
 * reports from the start of each test. A test that also needs to know which check fired turns on
 * recording before the calls in question. Misuse is expected to be reported and still give a
 * usable result, such as an empty string or 0.
 */
#include "client/util/StringUtil.h"

#include "client/util/Assert.h"
#include "platform/os/MessageBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
// Counts assertion reports without showing them.
class StringUtilTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Answers in place of the user, so a report cannot stop the run at a dialog.
        OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
        // The counter runs on across tests; only the difference from this value belongs to the
        // current one.
        m_before = GetAssertionReportCount();
    }
    void TearDown() override
    {
        OsSetMessageBoxHook(nullptr);
        // A recorder set by a test holds the address of the fixture and must not outlive it.
        SetAssertionRecorder(nullptr);
    }
    uint32_t Reports() const { return GetAssertionReportCount() - m_before; }
    // Records the expressions of the reports from now on.
    void RecordExpressions()
    {
        SetAssertionRecorder([this](const char* e, const char*, const char*, int32_t) { m_expressions.push_back(e); });
    }
    std::vector<std::string> m_expressions;

private:
    uint32_t m_before = 0;
};

// CP949 characters whose second byte is a capital letter: "갂" (81 41) and "힣"-row UHC
// character C6 52; "가" (B0 A1) has a high second byte.
const char kGaTrailA[] = "\x81\x41";
// The second byte is 0x52, the letter R. Lowering byte by byte would make it 0x72 and turn the
// character into another one.
const char kTrailR[] = "\xC6\x52";
} // namespace

TEST_F(StringUtilTest, TokenizerCases)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> tokens;
    };
    // A run of blanks or tabs is one separator, and one at the end adds no token. Text of blanks
    // alone still gives one empty token, while empty text gives none. A quote opens a quoted token
    // only at a token's start; inside a word it is an ordinary character. The closing quote ends
    // the token even with no blank after it, and a missing one lets the token run to the end.
    const Case cases[] = {
        {"", {}},
        {"a  b", {"a", "b"}},
        {"a ", {"a"}},
        {"  ", {""}},
        {"\t a\tb \t c", {"a", "b", "c"}},
        {"x \"y z\" w", {"x", "y z", "w"}},
        {"\"y z", {"y z"}},
        {"a\"b c", {"a\"b", "c"}},
        {"\"\"", {""}},
        {"a \"", {"a"}},
        {"\"a\"b", {"a", "b"}},
        {"\"  \" x", {"  ", "x"}},
        {"\xB0\xA1 \x81\x41Z", {"\xB0\xA1", "\x81\x41Z"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CToken token(c.text);
        // Stops at a wrong count, since reading past the tokens would add reports of its own.
        ASSERT_EQ(token.GetCount(), static_cast<int32_t>(c.tokens.size()));
        for (size_t i = 0; i < c.tokens.size(); ++i)
            EXPECT_EQ(token.GetToken(static_cast<int32_t>(i)), c.tokens[i]);
    }
    EXPECT_EQ(Reports(), 0u);
    CToken none(nullptr);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST_F(StringUtilTest, TokenIndexOutsideAssertsAndGivesEmpty)
{
    RecordExpressions();
    CToken token("a b");
    // Two tokens have the indices 0 and 1, so 2 is the first one outside.
    EXPECT_STREQ(token.GetToken(2), "");
    EXPECT_STREQ(token.GetToken(-1), "");
    EXPECT_EQ(Reports(), 2u);
    ASSERT_EQ(m_expressions.size(), 2u);
    EXPECT_EQ(m_expressions[0], "index>=0 && index<int(m_tokens.size())");
}

TEST_F(StringUtilTest, LowerCasingLeavesSecondBytesAlone)
{
    struct Case
    {
        std::string text, lower, normalized;
    };
    const Case cases[] = {
        {"ABC xyz 09", "abc xyz 09", "abc xyz 09"},
        {std::string("DATA/") + kGaTrailA + "Z.NIF", std::string("data/") + kGaTrailA + "z.nif",
         std::string("data\\") + kGaTrailA + "z.nif"},
        {std::string(kTrailR) + "R/" + kTrailR, std::string(kTrailR) + "r/" + kTrailR,
         std::string(kTrailR) + "r\\" + kTrailR},
        {"\xB0\xA1"
         "A",
         "\xB0\xA1"
         "a",
         "\xB0\xA1"
         "a"},
        {"A\x81", "a\x81", "a\x81"}, // lead byte at the end
        {"\x81"
         "0A",
         "\x81"
         "0a",
         "\x81"
         "0a"}, // lead byte without a second byte
        {"Models\\Eff/", "models\\eff/", "models\\eff\\"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Both helpers change the text in place, so each starts from a fresh copy.
        std::string text = c.text;
        ToLower(text);
        EXPECT_EQ(text, c.lower);
        text = c.text;
        NormalizePath(text);
        EXPECT_EQ(text, c.normalized);
        CToken token(c.text.c_str());
        token.ToLower();
        // The tokenizer splits at the blank, so only the part before it is compared: "abc" of "abc
        // xyz 09". Without a blank, find gives npos and substr takes the whole text.
        EXPECT_EQ(token.GetToken(0), c.lower.substr(0, c.lower.find(' ')));
    }
}

TEST_F(StringUtilTest, PathSplitting)
{
    struct Case
    {
        const char* path;
        bool noFolder;
        const char* fileName;
        const char* folder;
        const char* title;
    };
    // A named string, because the table below keeps only a pointer to its characters.
    const std::string korean = std::string(kGaTrailA) + "\\\xB0\xA1.dds";
    // The name starts after the last slash, backslash or drive colon, and the folder keeps that
    // separator. The title loses only the last extension, so "x.tar.gz" gives "x.tar" and ".ini"
    // gives nothing. A bare drive, as in "c:a.b", counts as no folder although GetFolder returns
    // "c:".
    const Case cases[] = {
        {"c:\\game\\data\\a.xml", false, "a.xml", "c:\\game\\data\\", "a"},
        {"a.xml", true, "a.xml", "", "a"},
        {"data/maps/x.tar.gz", false, "x.tar.gz", "data/maps/", "x.tar"},
        {"data\\maps\\", false, "", "data\\maps\\", ""},
        {"c:a.b", true, "a.b", "c:", "a"},
        {"dir.v2\\file", false, "file", "dir.v2\\", "file"},
        {"\\root", false, "root", "\\", "root"},
        {".ini", true, ".ini", "", ""},
        {korean.c_str(), false, "\xB0\xA1.dds", "\x81\x41\\", "\xB0\xA1"},
        {"", true, "", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HasNoFolder(c.path), c.noFolder);
        char buffer[260];
        EXPECT_STREQ(GetFileName(c.path, buffer, sizeof(buffer)), c.fileName);
        EXPECT_STREQ(GetFolder(c.path, buffer, sizeof(buffer)), c.folder);
        // Filled beforehand, so the cases with an empty title show that old text is replaced.
        std::string title = "old";
        EXPECT_STREQ(GetFileTitle(title, c.path), c.title);
    }
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(StringUtilTest, PathPartsCutToTheBuffer)
{
    RecordExpressions();
    // Room for seven characters and the terminator. "abcdefg.x" has nine and is cut with a report;
    // "abcd.xy" has seven and fits without one.
    char buffer[8];
    EXPECT_STREQ(GetFileName("a\\abcdefg.x", buffer, 8), "abcdefg");
    EXPECT_EQ(Reports(), 1u);
    EXPECT_STREQ(GetFileName("a\\abcd.xy", buffer, 8), "abcd.xy"); // exactly fits
    EXPECT_EQ(Reports(), 1u);
    EXPECT_STREQ(GetFolder("c:\\abcdef\\x", buffer, 8), "c:\\abcd");
    EXPECT_EQ(Reports(), 2u);
    buffer[0] = 'z';
    GetFileName("abc", buffer, 0); // nothing may be written
    EXPECT_EQ(buffer[0], 'z');
    // The last entry comes from the call with length 0: it is reported like any other cut, though
    // nothing is written.
    const std::vector<std::string> expected = {"bufferLen>strlen(fname)", "bufferLen>strlen(drive)",
                                               "bufferLen>strlen(fname)"};
    EXPECT_EQ(m_expressions, expected);
}

TEST_F(StringUtilTest, Formatting)
{
    std::string text = "old";
    EXPECT_STREQ(FormatString(text, "motion(%d) %s", 7, "run"), "motion(7) run");
    std::string longArg(2000, 'x');
    FormatString(text, "%s", longArg.c_str());
    // The 2000 characters are cut to 1023, which with the terminator makes 1024.
    EXPECT_EQ(text, std::string(1023, 'x'));

    struct Case
    {
        int32_t value;
        const char* text;
    };
    // INT32_MIN has no positive counterpart in 32 bits, so a conversion that first negates the
    // value would fail on it.
    const Case cases[] = {{0, "0"}, {42, "42"}, {-7, "-7"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases)
        EXPECT_STREQ(IntToString(c.value, text), c.text);
}

namespace
{
// FormatStringV takes a va_list, so a variadic wrapper is needed to call it. The attribute lets
// the compiler check the arguments from the fourth on against the format, the third.
int32_t FormatInto(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
int32_t FormatInto(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int32_t written = FormatStringV(buffer, size, format, args);
    va_end(args);
    return written;
}
} // namespace

TEST_F(StringUtilTest, FormatStringVCutsToTheBuffer)
{
    char buffer[8];
    // The result is the number of characters stored, 7, not the 10 the full text would need as
    // vsnprintf would return.
    EXPECT_EQ(FormatInto(buffer, sizeof(buffer), "%s", "abcdefghij"), 7);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(FormatInto(buffer, sizeof(buffer), "%d", 12), 2);
    EXPECT_STREQ(buffer, "12");
    EXPECT_EQ(FormatInto(buffer, 0, "%d", 12), 0);
}

TEST_F(StringUtilTest, WideConversions)
{
    std::u16string wide;
    std::string narrow;
    // Each of the two Korean characters takes two bytes in CP949 and one UTF-16 unit, so a
    // conversion byte by byte would give four units.
    EXPECT_EQ(std::u16string(ToWide("Kestrava \xBE\xCB\xB8\xB2", wide)), u"Kestrava 알림");
    EXPECT_STREQ(ToNarrow(u"\xC54C\xB9BC", narrow), "\xBE\xCB\xB8\xB2");
    EXPECT_STREQ(ToNarrow(nullptr, narrow), "");
    EXPECT_EQ(Reports(), 0u);

    // 65531 units with the terminator still convert; one more is refused.
    std::string fits(65530, 'a');
    EXPECT_EQ(std::u16string(ToWide(fits.c_str(), wide)).size(), 65530u);
    std::string tooLong(65531, 'a');
    // 65531 characters and the terminator make 65532 units, one over the limit. The result is
    // empty, not cut.
    EXPECT_EQ(std::u16string(ToWide(tooLong.c_str(), wide)), u"");
    std::u16string wideTooLong(65531, u'a');
    EXPECT_STREQ(ToNarrow(wideTooLong.c_str(), narrow), "");
    // One refusal in each direction; the null above added none.
    EXPECT_EQ(Reports(), 2u);
}

TEST_F(StringUtilTest, TabsBecomeBlanks)
{
    std::u16string text = u"a\tb\t\t";
    ReplaceTabsWithSpaces(text);
    EXPECT_EQ(text, u"a b  ");
    // An array, not a pointer to the literal, because this overload writes into the characters it
    // is given.
    char16_t raw[] = u"\tx";
    ReplaceTabsWithSpaces(raw);
    EXPECT_EQ(std::u16string(raw), u" x");
}

TEST_F(StringUtilTest, FileTestsAndSizes)
{
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kestrava_stringutil_" + std::to_string(getpid()));
    fs::create_directories(dir / "Data");
    // The temporary stream closes at the end of this statement, so all 1234 bytes are in the file
    // before its size is asked for.
    std::ofstream(dir / "Data" / "Table.xml", std::ios::binary) << std::string(1234, 'x');
    std::string backslashPath = dir.string() + "\\data\\table.XML"; // resolved without regard to case

    EXPECT_TRUE(FileExists(backslashPath.c_str()));
    EXPECT_FALSE(FileExists((dir.string() + "\\data\\missing.xml").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_EQ(GetFileSizeByName(backslashPath.c_str()), 1234);
    // A missing file gives 0 without a report; a null path, further down, gives 0 with one.
    EXPECT_EQ(GetFileSizeByName((dir.string() + "/missing").c_str()), 0);
    EXPECT_EQ(Reports(), 0u);

    FILE* fp = std::fopen((dir / "Data" / "Table.xml").c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    // Moves away from the start, so that the position checked below can only come from
    // GetFileSize.
    std::fseek(fp, 100, SEEK_SET);
    EXPECT_EQ(GetFileSize(fp), 1234);
    EXPECT_EQ(std::ftell(fp), 0); // back at the start
    std::fclose(fp);

    RecordExpressions();
    EXPECT_EQ(GetFileSize(nullptr), 0);
    EXPECT_EQ(GetFileSizeByName(nullptr), 0);
    EXPECT_EQ(Reports(), 2u);
    const std::vector<std::string> expected = {"fp", "szPath"};
    EXPECT_EQ(m_expressions, expected);
    fs::remove_all(dir);
}

TEST_F(StringUtilTest, ClampCases)
{
    struct Case
    {
        float value, minimum, maximum, result;
    };
    // With the bounds crossed, as in {5, 10, 0, 0}, the maximum wins.
    const Case cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 0}, {10, 10, 10, 10}};
    for (const Case& c : cases)
        EXPECT_EQ(Clamp(c.value, c.minimum, c.maximum), c.result) << c.value;
}

TEST_F(StringUtilTest, HeadingAndDirection)
{
    struct Case
    {
        float x, y, angle;
    };
    // The heading is 0 towards -y and grows through +x, so x = sin(angle) and y = -cos(angle). It
    // stays within one positive turn: (-1, 0) gives three quarters of a turn, not minus a quarter.
    const Case cases[] = {
        {0, -1, 0.0f},
        {1, 0, 1.5707964f},
        {0, 1, 3.1415927f},
        {-1, 0, 4.712389f},
        {0.70710678f, -0.70710678f, 0.78539819f},
        {0.70710678f, 0.70710678f, 2.3561945f},
        {-0.70710678f, 0.70710678f, 3.9269908f},
        {-0.70710678f, -0.70710678f, 5.4977871f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_NEAR(DirectionToAngle(c.x, c.y), c.angle, 1e-5f);
        float x = 9, y = 9;
        AngleToDirection(c.angle, x, y);
        EXPECT_NEAR(x, c.x, 1e-5f);
        EXPECT_NEAR(y, c.y, 1e-5f);
    }
    EXPECT_EQ(DirectionToAngle(1, 0), 1.5707964f);
    EXPECT_EQ(DirectionToAngle(0, 1), 3.1415927f);
    EXPECT_EQ(Reports(), 0u);

    // Not a direction: reported, and the heading 0.
    std::vector<std::string> texts;
    // Takes the message text this time, not the expression. The lambda refers to a local vector,
    // so it is removed right after the one call.
    SetAssertionRecorder([&](const char*, const char* text, const char*, int32_t) { texts.push_back(text); });
    // The length is 2, and only unit vectors count as directions.
    EXPECT_EQ(DirectionToAngle(2, 0), 0.0f);
    SetAssertionRecorder(nullptr);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "x(2.000000) y(0.000000)");
}
