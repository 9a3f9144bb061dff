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
}
