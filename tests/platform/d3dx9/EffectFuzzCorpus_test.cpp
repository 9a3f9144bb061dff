// Replays the saved corpus of the effect fuzzer (tests/data/fuzz/effect): every input gives an
// effect whose passes run, or one positioned error; some of them make effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/fuzz/EffectFuzzInput.h"

namespace
{

TEST(EffectFuzzCorpus, EveryInputMakesAnEffectOrFailsCleanly)
{
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/effect";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned files = 0, made = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool ok = false;
        EXPECT_TRUE(EffectFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &ok))
            << entry.path().filename();
        made += ok ? 1 : 0;
        ++files;
    }
    EXPECT_GT(files, 0u);
    EXPECT_GT(made, 0u);
}

} // namespace
