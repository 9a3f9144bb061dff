#include "platform/os/Log.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0].second, "quiet");
}

TEST_F(LogTest, Cp949TextIsWrittenAsUtf8AndUtf8TextAsItIs)
{
    testing::internal::CaptureStderr();
    OsLogText(OsLogLevel::Debug, "\xC7\xD1");     // CP949 Hangul syllable HAN
    OsLogText(OsLogLevel::Debug, "\xED\x95\x9C"); // the same syllable in UTF-8
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\xED\x95\x9C\n\xED\x95\x9C\n");
    EXPECT_EQ(g_lines[0].second, "\xC7\xD1");
}
