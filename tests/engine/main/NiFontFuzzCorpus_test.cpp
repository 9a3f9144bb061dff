// Replays the saved corpus of the NFF font fuzzer (tests/data/fuzz/nff): every file must be
// loaded or refused cleanly, and a loaded font measures text without reading past its tables;
// under the sanitizers any access out of bounds fails the test.
#include "engine/main/NiFont.h"
#include "engine/system/NiMemStream.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(FontFuzzCorpus, EveryFileIsLoadedOrRefusedCleanly)
{
    const std::vector<SFuzzCorpusInput> kCorpus = ReadFuzzCorpus("nff");
    ASSERT_FALSE(kCorpus.empty()) << "tests/data/fuzz/nff";
    unsigned int uiFiles = 0, uiLoaded = 0;
    for (const SFuzzCorpusInput& kEntry : kCorpus)
    {
        std::vector<uint8_t> kBytes(kEntry.bytes.begin(), kEntry.bytes.end());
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
