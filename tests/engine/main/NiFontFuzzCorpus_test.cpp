// Replays the saved corpus of the NFF font fuzzer (tests/data/fuzz/nff): every file must be
// loaded or refused cleanly, and a loaded font measures text without reading past its tables;
// under the sanitizers any access out of bounds fails the test.
#include "engine/main/NiFont.h"
#include "engine/system/NiMemStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
TEST(FontFuzzCorpus, EveryFileIsLoadedOrRefusedCleanly)
{
    const std::filesystem::path kDir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/nff";
    ASSERT_TRUE(std::filesystem::is_directory(kDir)) << kDir;
    unsigned int uiFiles = 0, uiLoaded = 0;
    for (const auto& kEntry : std::filesystem::directory_iterator(kDir))
    {
        if (!kEntry.is_regular_file())
            continue;
        std::ifstream kIn(kEntry.path(), std::ios::binary);
        std::vector<uint8_t> kBytes((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
        NiMemStream kStream(kBytes.data(), static_cast<unsigned int>(kBytes.size()));
        NiFontPtr spFont = NiFont::Create(nullptr, kStream);
        uiFiles++;
        if (!spFont)
            continue;
        uiLoaded++;
        const unsigned short ausText[] = {'a', 0xFFE9, 10, '?', 'x', 0};
        float afUV[4];
        for (unsigned short us : ausText)
            spFont->GetCharUVs(us, afUV);
        float fWidth = 0, fHeight = 0;
        spFont->GetTextExtent(ausText, fWidth, fHeight, 0);
        EXPECT_GT(fHeight, 0.0f) << kEntry.path();
    }
    EXPECT_GT(uiFiles, 0u);
    EXPECT_GT(uiLoaded, 0u);
}
} // namespace
