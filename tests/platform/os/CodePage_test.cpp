#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

namespace
{
struct CodePageCase
{
    const char* cp949;
    const char* utf8;
};

// "알림" and "Kestrava.exe를 실행해주세요." as their CP949 bytes.
const CodePageCase kCases[] = {
    {"", ""},
    {"abc", "abc"},
    {"\xBE\xCB\xB8\xB2", "알림"},
    {"Kestrava.exe\xB8\xA6 \xBD\xC7\xC7\xE0\xC7\xD8\xC1\xD6\xBC\xBC\xBF\xE4.", "Kestrava.exe를 실행해주세요."},
};
} // namespace

TEST(CodePage, Cp949RoundTripsThroughUtf8AndUtf16)
{
    for (const auto& c : kCases)
    {
        EXPECT_EQ(OsCp949ToUtf8(c.cp949), c.utf8);
        EXPECT_EQ(OsUtf8ToCp949(c.utf8), c.cp949);
        EXPECT_EQ(OsUtf16ToCp949(OsCp949ToUtf16(c.cp949)), c.cp949);
    }
}

TEST(CodePage, BrokenSequencesAreReplacedNotDropped)
{
    // A lone lead byte at the end, and a UTF-16 character with no CP949 form.
    EXPECT_EQ(OsCp949ToUtf8("a\xB0"), "a\xEF\xBF\xBD");
    EXPECT_EQ(OsUtf16ToCp949(u"x\u0100y"), "x?y");
    // A lead byte with a byte that cannot follow it, and a pair of the double-byte form that names
    // no character (the converter takes it whole before refusing it): what follows each is kept.
    EXPECT_EQ(OsCp949ToUtf8("x\xB0!"), "x\xEF\xBF\xBD!");
    EXPECT_EQ(OsCp949ToUtf8("\xA2\xE8z"), "\xEF\xBF\xBDz");
    EXPECT_EQ(OsCp949ToUtf8("x\xA2\xE8yz\xA2\xE8"), "x\xEF\xBF\xBDyz\xEF\xBF\xBD");
}

TEST(MultiByteToWideChar, TellsDoubleByteCharacters)
{
    const std::string han = OsUtf8ToCp949("한");
    ASSERT_EQ(han.size(), 2u);
    struct Case
    {
        std::string bytes;
        int units;
    };
    const Case cases[] = {{han, 1},
                          {"ab", 2},
                          {"\xB0"
                           "1",
                           2},
                          {"\xFF\xFF", 2},
                          // A pair of the double-byte form that names no character: the converter
                          // refuses it after taking both bytes, and it counts as one.
                          {"\xA2\xE8", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_COMPOSITE, c.bytes.data(), 2, nullptr, 0), c.units);
    char16_t out[4] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, han.c_str(), -1, out, 4), 2); // with the zero
    EXPECT_EQ(out[0], u'한');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xA2\xE8z", 3, out, 4), 2);
    EXPECT_EQ(out[0], u'\uFFFD');
    EXPECT_EQ(out[1], u'z');
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, out, 2), 0); // does not fit
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 2, nullptr, 0), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "ab", 2, nullptr, 0), 0);
}
