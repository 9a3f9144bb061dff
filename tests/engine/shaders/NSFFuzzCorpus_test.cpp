// Replays the NSF-compiler fuzzer's corpus (tests/data/fuzz/nsf): texts that compile write
// binary shaders that read back the same; broken ones are counted errors, never a crash.
#include "../../../tools/fuzz/NSFFuzzInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
TEST(NSFFuzzCorpus, EveryTextCompilesConsistentlyOrCountsItsErrors)
{
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/nsf";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::map<std::string, int> errors;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
