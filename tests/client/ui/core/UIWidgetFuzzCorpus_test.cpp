// Replays the saved corpus of the controls' layout fuzzer (tests/data/fuzz/widgets): every input
// builds its controls, takes its mouse events, writes itself out and reads back, leaving no window.
#include "UiWindowTestSupport.h"

#include "fuzz/WidgetFuzzInput.h"

#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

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
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("widgets");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/widgets";
    unsigned files = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        RunWidgetFuzzInput(bytes.data(), bytes.size());
        EXPECT_TRUE(UIManager::Get()->GetWindowList().empty()) << entry.path();
        EXPECT_EQ(UIManager::Get()->GetCapture(), nullptr) << entry.path();
        EXPECT_EQ(UIManager::Get()->GetComboBoxList(), nullptr) << entry.path();
        ++files;
    }
    EXPECT_GE(files, 6u);
}
} // namespace
