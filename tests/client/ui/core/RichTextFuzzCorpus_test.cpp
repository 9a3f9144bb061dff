// Replays the saved corpus of the rich-text fuzzer (tests/data/fuzz/richtext): every input
// parses, lays out and draws, and leaves no link control behind.
#include "UiCoreTestSupport.h"

#include "fuzz/RichTextFuzzInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
class RichTextFuzzCorpusTest : public UiCoreFixture
{};

TEST_F(RichTextFuzzCorpusTest, EveryInputLaysOutAndLeavesNoLink)
{
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/richtext";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(RunRichTextFuzzInput(bytes.data(), bytes.size())) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 8u);
    EXPECT_TRUE(reports.empty()) << reports.front();
}
} // namespace
