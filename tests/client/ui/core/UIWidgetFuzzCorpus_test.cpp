// Replays the saved corpus of the controls' layout fuzzer (tests/data/fuzz/widgets): every input
// builds its controls, takes its mouse events, writes itself out and reads back, leaving no window.
#include "UiWindowTestSupport.h"

#include "fuzz/WidgetFuzzInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
class UIWidgetFuzzCorpusTest : public UiWindowFixture
{};

TEST_F(UIWidgetFuzzCorpusTest, EveryInputBuildsTakesItsEventsAndReadsBack)
{
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/widgets";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        RunWidgetFuzzInput(bytes.data(), bytes.size());
        EXPECT_TRUE(UIManager::Get()->GetWindowList().empty()) << entry.path();
        EXPECT_EQ(UIManager::Get()->GetCapture(), nullptr) << entry.path();
        EXPECT_EQ(UIManager::Get()->GetComboBoxList(), nullptr) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 6u);
}
} // namespace
