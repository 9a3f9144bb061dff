// Replays the NSF-compiler fuzzer's corpus (tests/data/fuzz/nsf): texts that compile write
// binary shaders that read back the same; broken ones are counted errors, never a crash.
#include "../../../tools/fuzz/NSFFuzzInput.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
TEST(NSFFuzzCorpus, EveryTextCompilesConsistentlyOrCountsItsErrors)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("nsf");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/nsf";
    std::map<std::string, int> errors;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::vector<uint8_t> bytes(entry.bytes.begin(), entry.bytes.end());
        bool consistent = false;
        errors[entry.path().filename().string()] = nsffuzz::CompileText(bytes.data(), bytes.size(), consistent);
        EXPECT_TRUE(consistent) << entry.path().filename();
    }
    for (const char* whole : {"full.nsf", "duplicate.nsf", "high_bytes.nsf", "huge_numbers.nsf", "long_description.nsf",
                              "deep_floats.nsf", "passes.nsf"})
        EXPECT_EQ(errors[whole], 0) << whole;
    for (const char* broken : {"empty.nsf", "int_in_floats.nsf"})
        EXPECT_EQ(errors[broken], 1) << broken;
    EXPECT_EQ(errors["open_comment.nsf"], 2) << "the open comment, then the shader cut short";
}
} // namespace
