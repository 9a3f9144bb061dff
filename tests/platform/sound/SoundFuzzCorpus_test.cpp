// Replays the saved corpus of the sound decoding fuzzer (tests/data/fuzz/sound): every file is
// made a sound or refused, and what is made plays and renders.
#include "../../../tools/fuzz/SoundDecodeFuzzInput.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SoundFuzzCorpus, EveryFileIsMadeOrRefusedCleanly)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("sound");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/sound";
    FMOD::System* system = SoundDecodeFuzzSystem();
    int files = 0;
    int made = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::vector<uint8_t> bytes(entry.bytes.begin(), entry.bytes.end());
        SoundDecodeFuzzOne(system, bytes.data(), bytes.size());
        FMOD_CREATESOUNDEXINFO info = {};
        info.cbsize = sizeof(info);
        info.length = static_cast<uint32_t>(bytes.size());
        FMOD::Sound* sound = nullptr;
        if (!bytes.empty() && system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                                  FMOD_2D | FMOD_OPENMEMORY, &info, &sound) == FMOD_OK)
        {
            ++made;
            sound->release();
        }
        ++files;
    }
    system->release();
    EXPECT_GT(files, 10);
    EXPECT_GT(made, 0) << "the well-formed files of the corpus are played";
    EXPECT_LT(made, files) << "and the broken ones refused";
}
