/*
 * Checks log lines at two outlets: the debug output, read by capturing stderr, and a callback that
 * collects level and text in g_lines. The fixture empties that list and installs the callback
 * before each test, then removes it and sets the threshold back to Debug, so that no test sees the
 * state of another. The tests cover formatting, the threshold, the encoding of the text and the
 * sites that report once.
 */
#include "platform/os/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<OsLogLevel, std::string>> g_lines;

void Capture(OsLogLevel level, const char* text)
{
    g_lines.emplace_back(level, text);
}

class LogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_lines.clear();
        OsSetLogCapture(Capture);
    }
    void TearDown() override
    {
        OsSetLogCapture(nullptr);
        OsSetLogLevel(OsLogLevel::Debug);
    }
};
} // namespace

TEST_F(LogTest, LinesReachTheCaptureAndTheDebugOutputWithTheirLevel)
{
    testing::internal::CaptureStderr();
    OsLog(OsLogLevel::Warning, "lost %d of %s", 3, "packets");
    // As a printf format, "% a" would be a conversion that takes an argument, so this line fails
    // if the text is formatted.
    OsLogText(OsLogLevel::Error, "100% as it is");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lost 3 of packets\n100% as it is\n");
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], std::make_pair(OsLogLevel::Warning, std::string("lost 3 of packets")));
    EXPECT_EQ(g_lines[1], std::make_pair(OsLogLevel::Error, std::string("100% as it is")));
}

TEST_F(LogTest, TheThresholdFiltersTheOutputButNotTheCapture)
{
    OsSetLogLevel(OsLogLevel::Warning);
    testing::internal::CaptureStderr();
    OsLog(OsLogLevel::Debug, "quiet");
    OsLog(OsLogLevel::Warning, "loud");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "loud\n");
    // Both lines arrive here although stderr got one: the threshold acts on the output alone.
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0].second, "quiet");
}

TEST_F(LogTest, Cp949TextIsWrittenAsUtf8AndUtf8TextAsItIs)
{
    testing::internal::CaptureStderr();
    // 0xD1 cannot follow 0xC7 in UTF-8, so these two bytes are recognisable as CP949 and get
    // converted.
    OsLogText(OsLogLevel::Debug, "\xC7\xD1");     // CP949 Hangul syllable HAN
    OsLogText(OsLogLevel::Debug, "\xED\x95\x9C"); // the same syllable in UTF-8
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xED\x95\x9C\n\xED\x95\x9C\n");
    // The capture receives the bytes as passed, before the conversion.
    EXPECT_EQ(g_lines[0].second, "\xC7\xD1");
}

namespace
{
void ReportSiteA(int value)
{
    OS_LOG_ONCE(OsLogLevel::Warning, "site A %d", value);
}

void ReportSiteB(int value)
{
    OS_LOG_ONCE(OsLogLevel::Debug, "site B %d", value);
}
} // namespace

TEST_F(LogTest, AReportOnceSiteWritesItsFirstLineOnlyAndSitesAreApart)
{
    // Round 0 writes "site A 0" and "site B 10"; the values 1, 2, 11 and 12 of the later rounds
    // are dropped.
    for (int i = 0; i < 3; ++i)
    {
        ReportSiteA(i);
        ReportSiteB(10 + i);
    }
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], std::make_pair(OsLogLevel::Warning, std::string("site A 0")));
    EXPECT_EQ(g_lines[1], std::make_pair(OsLogLevel::Debug, std::string("site B 10")));

    // The call with a flag of the caller's own: the flag is set by the first line.
    std::atomic<bool> reported{false};
    OsLogOnce(reported, OsLogLevel::Error, "first %s", "only");
    // The flag is already set, so the list grows from two lines to three and not to four.
    OsLogOnce(reported, OsLogLevel::Error, "second");
    EXPECT_TRUE(reported.load());
    ASSERT_EQ(g_lines.size(), 3u);
    EXPECT_EQ(g_lines[2].second, "first only");
}
