// Replays the program-cache fuzzer's corpus (tests/data/fuzz/programcache): whole, old, foreign,
// stale and damaged cache files each load or leave the cache empty, and what loads saves and
// loads again whole.
#include "../../../tools/fuzz/ProgramCacheFuzzInput.h"
#include "support/FuzzCorpus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(ProgramCacheFuzzCorpus, EveryFileLoadsOrLeavesTheCacheEmpty)
{
    const std::vector<SFuzzCorpusInput> kCorpus = ReadFuzzCorpus("programcache");
    ASSERT_FALSE(kCorpus.empty()) << "tests/data/fuzz/programcache";
    TempDir kFolder;
    unsigned int uiFiles = 0, uiLoaded = 0;
    for (const SFuzzCorpusInput& kEntry : kCorpus)
    {
        const std::vector<uint8_t> kBytes(kEntry.bytes.begin(), kEntry.bytes.end());
        bool bEmptyOnFailure = false;
        uiLoaded +=
            programcachefuzz::LoadCacheFile(kFolder.Path().string(), kBytes.data(), kBytes.size(), bEmptyOnFailure) ? 1
                                                                                                                    : 0;
        EXPECT_TRUE(bEmptyOnFailure) << kEntry.path().filename();
        uiFiles++;
    }
    EXPECT_GT(uiFiles, 10u);
    EXPECT_GT(uiLoaded, 0u);
    EXPECT_LT(uiLoaded, uiFiles);
}
} // namespace
