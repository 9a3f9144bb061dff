// Replays the saved corpus of the rich-text fuzzer (tests/data/fuzz/richtext): every input
// parses, lays out and draws, and leaves no link control behind.
#include "UiCoreTestSupport.h"

#include "fuzz/RichTextFuzzInput.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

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
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("richtext");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/richtext";
    unsigned files = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        EXPECT_TRUE(RunRichTextFuzzInput(bytes.data(), bytes.size())) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 8u);
    EXPECT_TRUE(reports.empty()) << reports.front();
}
} // namespace
