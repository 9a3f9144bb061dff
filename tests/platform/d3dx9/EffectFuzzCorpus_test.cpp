// Replays the saved corpus of the effect fuzzer (tests/data/fuzz/effect): every input gives an
// effect whose passes run, or one positioned error; some of them make effects.
#include <gtest/gtest.h>

#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../../../tools/fuzz/EffectFuzzInput.h"

namespace
{

TEST(EffectFuzzCorpus, EveryInputMakesAnEffectOrFailsCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("effect");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/effect";
    unsigned files = 0, made = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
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
