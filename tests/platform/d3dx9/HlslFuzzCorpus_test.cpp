// Replays the saved corpus of the HLSL compiler fuzzer (tests/data/fuzz/hlsl): every input gives
// a program or one positioned error; some of them compile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/fuzz/HlslFuzzInput.h"

namespace
{

TEST(HlslFuzzCorpus, EveryInputCompilesOrFailsCleanly)
{
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/hlsl";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned files = 0, compiled = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bool ok = false;
        EXPECT_TRUE(HlslFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &ok))
            << entry.path().filename();
        compiled += ok ? 1 : 0;
        ++files;
    }
    EXPECT_GT(files, 0u);
    EXPECT_GT(compiled, 0u);
}

} // namespace
