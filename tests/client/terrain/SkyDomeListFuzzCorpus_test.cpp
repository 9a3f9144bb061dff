// Replays the saved corpus of the sky-list fuzzer (tests/data/fuzz/skylist): every file is read
// or refused cleanly.
#include "../../../tools/fuzz/SkyDomeListFuzzInput.h"
#include "client/tables/TableTestSupport.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <iterator>
#include <vector>

using SkyDomeListFuzzCorpus = TableTest;

TEST_F(SkyDomeListFuzzCorpus, EveryFileIsReadOrRefusedCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("skylist");
    // An empty corpus would pass without having read anything.
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/skylist";
    unsigned int inputs = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        // The size is passed along because the bytes may contain zeros.
        const char* fault = skylistfuzz::Drive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                               m_dir.Path().string() + "/");
        // The driver returns null when all went well, otherwise a text naming the fault. The
        // conditional keeps a null pointer from being streamed as a string.
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
        inputs++;
    }
    EXPECT_GT(inputs, 0u);
    EXPECT_TRUE(m_reports.empty());
}
