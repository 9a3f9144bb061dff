// Replays the saved corpus of the sky-list fuzzer (tests/data/fuzz/skylist): every file is read
// or refused cleanly.
#include "../../../tools/fuzz/SkyDomeListFuzzInput.h"
#include "client/tables/TableTestSupport.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using SkyDomeListFuzzCorpus = TableTest;

TEST_F(SkyDomeListFuzzCorpus, EveryFileIsReadOrRefusedCleanly)
{
    const std::filesystem::path corpus = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/skylist";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    unsigned int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const char* fault = skylistfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                               m_dir.Path().string() + "/");
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    EXPECT_GT(inputs, 0u);
    EXPECT_TRUE(m_reports.empty());
}
