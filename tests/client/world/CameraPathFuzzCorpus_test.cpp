// Replays the saved corpus of the camera-path fuzzer (tests/data/fuzz/camerapath): every file is
// read or refused cleanly by both readers.
#include "../../../tools/fuzz/CameraPathFuzzInput.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

TEST(CameraPathFuzzCorpus, EveryFileIsReadOrRefusedCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("camerapath");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/camerapath";
    unsigned int inputs = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        const char* fault = camerapathfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    EXPECT_GT(inputs, 0u);
}
