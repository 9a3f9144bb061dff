// Replays the saved corpus of the shader-list fuzzer (tests/data/fuzz/shaderlist): every file is
// read into names as a list must give them, or gives none.
#include "../../../tools/fuzz/ShaderListDrive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(ShaderListFuzzCorpus, EveryFileReadsOrIsRefusedCleanly)
{
    const std::filesystem::path corpus = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/shaderlist";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    unsigned int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const char* fault = shaderlistfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    ClearShaderListNames();
    EXPECT_GT(inputs, 0u);
}
