// The sample web pages beside the program: the notice page in code page 949 as it declares,
// the UTF-8 pages as they are, and its picture one the page renderer decodes.
#include "datagen/SampleWebPages.h"

#include "platform/web/WebPage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
std::string SampleWebRead(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
} // namespace

TEST(SampleWebPages, PagesAreWrittenInTheCharsetTheyDeclare)
{
    TempDir out;
    std::string error;
    const int written =
        datagen::WriteSampleWebPages(std::string(KESTRAVA_SOURCE_DIR) + "/data/web", out.Path().string(), error);
    ASSERT_GT(written, 0) << error;
    const std::string notice = SampleWebRead(out.Path() / "notice.html");
    EXPECT_NE(notice.find("\xB0\xF8\xC1\xF6\xBB\xE7\xC7\xD7"), std::string::npos) << "공지사항 in code page 949";
    const std::string events = SampleWebRead(out.Path() / "events.html");
    EXPECT_NE(events.find("\xEC\x9D\xB4\xEB\xB2\xA4\xED\x8A\xB8"), std::string::npos) << "이벤트 kept in UTF-8";
    EXPECT_EQ(OsWebDecodeText(notice, "text/html"),
              SampleWebRead(std::string(KESTRAVA_SOURCE_DIR) + "/data/web/notice.html"));
    OsWebImage mark;
    ASSERT_TRUE(OsWebDecodeImage(SampleWebRead(out.Path() / "mark.bmp"), mark, error)) << error;
    EXPECT_EQ(mark.width, 16);
}
