// Replays the binary-shader fuzzer's corpus (tests/data/fuzz/nsb): files of every version and
// byte order read and write back the same; cut and damaged ones are refused.
#include "../../../tools/fuzz/NSBFuzzInput.h"
#include "support/ShaderFactoryAside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
TEST(NSBFuzzCorpus, EveryFileReadsConsistentlyOrIsRefused)
{
    ShaderFactoryAside aside;
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/nsb";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    std::set<std::string> read;
    unsigned int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool consistent = false;
        if (nsbfuzz::ReadShaderFile(bytes.data(), bytes.size(), consistent))
            read.insert(entry.path().filename().string());
        EXPECT_TRUE(consistent) << entry.path().filename();
        files++;
    }
    EXPECT_GT(files, 15u);
    for (const char* whole : {"v10001.nsb", "v10005.nsb", "v10006.nsb", "v10008.nsb", "v1000f.nsb", "v10012.nsb",
                              "v10012_be.nsb", "v10013_be.nsb", "v10015.nsb", "v10015_be.nsb"})
        EXPECT_EQ(read.count(whole), 1u) << whole;
    for (const char* damaged : {"cut_middle.nsb", "huge_array.nsb", "huge_count.nsb", "stream16.nsb", "newer.nsb"})
        EXPECT_EQ(read.count(damaged), 0u) << damaged;
}
} // namespace
