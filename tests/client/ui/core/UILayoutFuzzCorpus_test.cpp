// Replays the saved corpus of the layout and script fuzzer (tests/data/fuzz/layout): every
// input builds its frame, runs its script on live and deleted windows and leaves no window.
#include "UiWindowTestSupport.h"

#include "fuzz/LayoutFuzzInput.h"

#include <gtest/gtest.h>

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
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/layout";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        RunLayoutFuzzInput(bytes.data(), bytes.size());
        EXPECT_TRUE(UIManager::Get()->GetWindowList().empty()) << entry.path();
        EXPECT_EQ(UIManager::Get()->GetCapture(), nullptr);
        EXPECT_EQ(UIManager::Get()->GetFocusEdit(), nullptr) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 8u);
}
} // namespace
