// Replays the saved corpus of the terrain fuzzer (tests/data/fuzz/terrain): every terrain and
// far-terrain file loads or is refused cleanly.
#include "../../../tools/fuzz/TerrainFuzzInput.h"
#include "support/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using TerrainFuzzCorpus = TerrainTest;

TEST_F(TerrainFuzzCorpus, EveryFileLoadsOrIsRefusedCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("terrain");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/terrain";
    unsigned int inputs = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        const char* fault = terrainfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                               m_dir.Path().string() + "/");
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    EXPECT_GT(inputs, 0u);
}
