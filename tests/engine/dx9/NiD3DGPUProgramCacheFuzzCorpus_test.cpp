// Replays the program-cache fuzzer's corpus (tests/data/fuzz/programcache): whole, old, foreign,
// stale and damaged cache files each load or leave the cache empty, and what loads saves and
// loads again whole.
#include "../../../tools/fuzz/ProgramCacheFuzzInput.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
TEST(ProgramCacheFuzzCorpus, EveryFileLoadsOrLeavesTheCacheEmpty)
{
    const std::filesystem::path kDir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/programcache";
    ASSERT_TRUE(std::filesystem::is_directory(kDir)) << kDir;
    TempDir kFolder;
    unsigned int uiFiles = 0, uiLoaded = 0;
    for (const auto& kEntry : std::filesystem::directory_iterator(kDir))
    {
        if (!kEntry.is_regular_file())
            continue;
        std::ifstream kIn(kEntry.path(), std::ios::binary);
        const std::vector<uint8_t> kBytes((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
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
