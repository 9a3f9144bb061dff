// Replays the part-model fuzzer's corpus (tests/data/fuzz/partmodel): the sample head, garment,
// weapon and an effect model whole, cut at several points, with flipped bytes, empty and in
// each other's slots all load, apply (or apply as empty) and update under the sanitizers.
#include "support/FuzzCorpus.h"
#include "support/TempDir.h"
#include "SceneTestSupport.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "fuzz/PartModelFuzzInput.h"

#include <vector>

namespace
{
class PartModelFuzzCorpus : public SceneTest
{
protected:
    void SetUp() override
    {
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiAnimationLibraryStartup();
            NiStartUpEngine();
        }
        SceneTest::SetUp();
        OsSetTimeSource(nullptr); // the loader runs on the real clock
    }
    void TearDown() override
    {
        partmodelfuzz::Finish();
        SceneTest::TearDown();
        if (!m_bEngineStarted)
            NiShutDownEngine();
    }
    bool m_bEngineStarted = false;
};

TEST_F(PartModelFuzzCorpus, EveryInputRunsToItsEnd)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("partmodel");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/partmodel";
    TempDir dir;
    ASSERT_TRUE(partmodelfuzz::Prepare(dir.Path(), KESTRAVA_SOURCE_DIR));
    unsigned int slots[4] = {0, 0, 0, 0};
    for (const SFuzzCorpusInput& entry : corpus)
    {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string& bytes = entry.bytes;
        ASSERT_TRUE(partmodelfuzz::Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ++slots[static_cast<uint8_t>(bytes[0]) % 4];
        // Whole sample files apply as they are; the others apply as empty or fall back.
        if (entry.path().filename().string().find("_whole") != std::string::npos)
        {
            EXPECT_TRUE(partmodelfuzz::State().lastLoaded);
        }
    }
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_GT(slots[slot], 0u) << "no input for slot " << slot;
    TakeReports(); // bad files are reported; what matters is that every run ended
}
} // namespace
