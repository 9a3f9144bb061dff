// Replays the saved corpus of the HLSL compiler fuzzer (tests/data/fuzz/hlsl): every input gives
// a program or one positioned error; some of them compile.
#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/fuzz/HlslFuzzInput.h"

namespace
{

TEST(HlslFuzzCorpus, EveryInputCompilesOrFailsCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("hlsl");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/hlsl";
    unsigned files = 0, compiled = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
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
