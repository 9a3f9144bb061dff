// Replays the scene-object fuzzer's corpus (tests/data/fuzz/sceneobject, written by
// tools/fuzz/make_scene_object_corpus.py): walks, circles, missing and non-finite directions and
// values, far-future and wrapping stamps, knock-backs, messages queued before a model and cut
// records all run to their end under the sanitizers.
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
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/sceneobject";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned int files = 0, whole = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
