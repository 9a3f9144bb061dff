// Replays the binary-shader fuzzer's corpus (tests/data/fuzz/nsb): files of every version and
// byte order read and write back the same; cut and damaged ones are refused.
#include "../../../tools/fuzz/NSBFuzzInput.h"
#include "support/ShaderFactoryAside.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// ReadShaderFile answers two questions: its return value says whether the file was read, and the
// consistent flag must come out true for refused files as well. The names of files that were read
// are collected, so the two lists below can tell intact files from damaged ones.
TEST(NSBFuzzCorpus, EveryFileReadsConsistentlyOrIsRefused)
{
    ShaderFactoryAside aside;
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("nsb");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/nsb";
    std::set<std::string> read;
    unsigned int files = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::vector<uint8_t> bytes(entry.bytes.begin(), entry.bytes.end());
        bool consistent = false;
        if (nsbfuzz::ReadShaderFile(bytes.data(), bytes.size(), consistent))
            read.insert(entry.path().filename().string());
        EXPECT_TRUE(consistent) << entry.path().filename();
        files++;
    }
    // The two lists below name 15 files, ten whole and five damaged, so the corpus has to hold at
    // least one more than those.
    EXPECT_GT(files, 15u);
    for (const char* whole : {"v10001.nsb", "v10005.nsb", "v10006.nsb", "v10008.nsb", "v1000f.nsb", "v10012.nsb",
                              "v10012_be.nsb", "v10013_be.nsb", "v10015.nsb", "v10015_be.nsb"})
        EXPECT_EQ(read.count(whole), 1u) << whole;
    for (const char* damaged : {"cut_middle.nsb", "huge_array.nsb", "huge_count.nsb", "stream16.nsb", "newer.nsb"})
        EXPECT_EQ(read.count(damaged), 0u) << damaged;
}
} // namespace
