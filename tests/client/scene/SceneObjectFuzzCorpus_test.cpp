// Replays the scene-object fuzzer's corpus (tests/data/fuzz/sceneobject, written by
// tools/fuzz/make_scene_object_corpus.py): walks, circles, missing and non-finite directions and
// values, far-future and wrapping stamps, knock-backs, messages queued before a model and cut
// records all run to their end under the sanitizers.
#include "support/FuzzCorpus.h"
#include "SceneTestSupport.h"
#include "fuzz/SceneObjectFuzzInput.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
class SceneObjectFuzzCorpus : public SceneTest
{};

TEST_F(SceneObjectFuzzCorpus, EveryInputRunsToItsEnd)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("sceneobject");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/sceneobject";
    unsigned int files = 0, whole = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        SCOPED_TRACE(entry.path().filename().string());
        if (scenefuzz::Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            ++whole;
        ++files;
    }
    EXPECT_GE(files, 9u);
    EXPECT_EQ(whole, files - 1); // only the cut record ends early
    // The fuzzer replaced the clock and gave it back.
    OsSetTimeSource(&SceneTestTime);
}
} // namespace
