// Replays the particle fuzzer's corpus (tests/data/fuzz/particle): saved effects holding every
// particle class and damaged copies; every file loads or fails cleanly, and the clone, update and
// save of each system run under the sanitizers.
#include "../../../tools/fuzz/ParticleFuzzInput.h"
#include "ParticleSeedScenes.h"
#include "engine/main/NifOneObject.h"
#include "engine/particle/NiParticleLibrary.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace
{
const char* const PARTICLE_CORPUS = "tests/data/fuzz/particle";

TEST(ParticleFuzzCorpus, EveryFileLoadsOrFailsCleanly)
{
    const std::vector<SFuzzCorpusInput> kCorpus = ReadFuzzCorpus("particle");
    ASSERT_FALSE(kCorpus.empty()) << PARTICLE_CORPUS;
    unsigned int uiFiles = 0, uiLoaded = 0;
    for (const SFuzzCorpusInput& kEntry : kCorpus)
    {
        std::vector<char> kBytes(kEntry.bytes.begin(), kEntry.bytes.end());
        if (particlefuzz::Run(reinterpret_cast<const uint8_t*>(kBytes.data()), kBytes.size()))
            uiLoaded++;
        uiFiles++;
    }
    EXPECT_GT(uiFiles, 0u);
    EXPECT_GT(uiLoaded, 0u);
}

// The seed scenes hold every streamable particle class.
TEST(ParticleFuzzCorpus, TheSeedScenesHoldEveryClass)
{
    std::set<std::string> kClasses;
    for (const auto& k : ParticleSeedScenes())
    {
        NiStream kSave;
        kSave.InsertObject(k.second);
        char* pc = nullptr;
        int iSize = 0;
        ASSERT_TRUE(kSave.Save(pc, iSize));
        NiStream kLoad;
        ASSERT_TRUE(kLoad.Load(pc, iSize)) << k.first << ": " << kLoad.GetLastErrorMessage();
        NiMemFree(pc);
        EXPECT_TRUE(k.second->IsEqual(kLoad.GetObjectAt(0))) << k.first;
    }
    // Each class name appears in the saved files' type tables.
    std::string kAll;
    for (const auto& k : ParticleSeedScenes())
        kAll += NifSaved(k.second);
    for (unsigned int i = 0; i < NiParticleLibrary::GetNumClassNames(); i++)
    {
        const std::string kName = NiParticleLibrary::GetClassName(i);
        EXPECT_NE(kAll.find(NifU32s({static_cast<uint32_t>(kName.size())}) + kName), std::string::npos) << kName;
    }
}

// Writes the seeds (run on purpose with --gtest_also_run_disabled_tests
// --gtest_filter=*WriteParticleSeeds): each scene to the particle corpus and the NIF corpus,
// and damaged copies to the particle corpus.
TEST(ParticleFuzzCorpus, DISABLED_WriteParticleSeeds)
{
    const std::filesystem::path kDir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / PARTICLE_CORPUS;
    const std::filesystem::path kNif = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/nif";
    std::filesystem::create_directories(kDir);
    auto Write = [](const std::filesystem::path& kPath, const std::string& kBytes) {
        std::ofstream kOut(kPath, std::ios::binary);
        kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    };
    for (const auto& k : ParticleSeedScenes())
    {
        const std::string kBytes = NifSaved(k.second);
        Write(kDir / (k.first + ".nif"), kBytes);
        Write(kNif / ("seed-psys-" + k.first + ".nif"), kBytes);
        Write(kDir / (k.first + "-cut.nif"), kBytes.substr(0, kBytes.size() / 2));
        std::string kFlipped = kBytes;
        for (size_t i = kBytes.size() / 3; i < kBytes.size(); i += 97)
            kFlipped[i] = static_cast<char>(kFlipped[i] ^ 0x5A);
        Write(kDir / (k.first + "-flipped.nif"), kFlipped);
    }
}
} // namespace
