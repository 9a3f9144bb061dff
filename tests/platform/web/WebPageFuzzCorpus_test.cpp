// Replays the saved corpus of the web-page fuzzer (tests/data/fuzz/webpage): every file lays out
// and draws as a page and as a style sheet, asking only for checked addresses.
#include "../../../tools/fuzz/WebPageFuzzInput.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

TEST(WebPageFuzzCorpus, EveryFileRendersCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("webpage");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/webpage";
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const char* fault =
            webpagefuzz::Drive(reinterpret_cast<const uint8_t*>(entry.bytes.data()), entry.bytes.size());
        EXPECT_EQ(fault, nullptr) << entry.path() << ": " << (fault ? fault : "");
    }
}
