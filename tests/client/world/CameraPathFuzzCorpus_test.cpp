// Replays the saved corpus of the camera-path fuzzer (tests/data/fuzz/camerapath): every file is
// read or refused cleanly by both readers.
#include "../../../tools/fuzz/CameraPathFuzzInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(CameraPathFuzzCorpus, EveryFileIsReadOrRefusedCleanly)
{
    const std::filesystem::path corpus = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/camerapath";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    unsigned int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const char* fault = camerapathfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    EXPECT_GT(inputs, 0u);
}
