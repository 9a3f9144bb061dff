// Replays the saved corpus of the shader-list fuzzer (tests/data/fuzz/shaderlist): every file is
// read into names as a list must give them, or gives none.
#include "../../../tools/fuzz/ShaderListDrive.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(ShaderListFuzzCorpus, EveryFileReadsOrIsRefusedCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("shaderlist");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/shaderlist";
    unsigned int inputs = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        const char* fault = shaderlistfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    ClearShaderListNames();
    EXPECT_GT(inputs, 0u);
}
