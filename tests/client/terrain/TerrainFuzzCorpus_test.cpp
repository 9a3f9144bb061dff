// Replays the saved corpus of the terrain fuzzer (tests/data/fuzz/terrain): every terrain and
// far-terrain file loads or is refused cleanly.
#include "../../../tools/fuzz/TerrainFuzzInput.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using TerrainFuzzCorpus = TerrainTest;

TEST_F(TerrainFuzzCorpus, EveryFileLoadsOrIsRefusedCleanly)
{
    const std::filesystem::path corpus = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/terrain";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    unsigned int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const char* fault = terrainfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                               m_dir.Path().string() + "/");
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    EXPECT_GT(inputs, 0u);
}
