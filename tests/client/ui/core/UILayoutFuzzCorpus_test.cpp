// Replays the saved corpus of the layout and script fuzzer (tests/data/fuzz/layout): every
// input builds its frame, runs its script on live and deleted windows and leaves no window.
#include "UiWindowTestSupport.h"

#include "fuzz/LayoutFuzzInput.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
class UILayoutFuzzCorpusTest : public UiWindowFixture
{};

TEST_F(UILayoutFuzzCorpusTest, EveryInputBuildsAndRunsWithinItsBounds)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("layout");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/layout";
    unsigned files = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        RunLayoutFuzzInput(bytes.data(), bytes.size());
        EXPECT_TRUE(UIManager::Get()->GetWindowList().empty()) << entry.path();
        EXPECT_EQ(UIManager::Get()->GetCapture(), nullptr);
        EXPECT_EQ(UIManager::Get()->GetFocusEdit(), nullptr) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 8u);
}
} // namespace
