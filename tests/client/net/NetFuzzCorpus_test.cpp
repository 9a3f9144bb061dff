// Replays the saved corpus of the network fuzzer (tests/data/fuzz/net, made by
// tools/fuzz/make_net_corpus.py) through the separator, the dispatch and the handlers with the
// game state, world and interface behind them: every input ends cleanly, and the valid ones
// (one per handled id under both mode settings, and the sight streams) refuse nothing.
#include "fuzz/NetStreamHarness.h"

#include "NetTestFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

class NetFuzzCorpusTest : public NetTest
{};

TEST_F(NetFuzzCorpusTest, EveryInputEndsCleanlyAndTheValidOnesRefuseNothing)
{
    UIManager::Get()->SetRecording(false);
    CGameWorld::Get()->SetRecording(false);
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/net";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    uint32_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const uint32_t refused = RunNetInput(manager->GetSeparateHandler(), bytes.data(), bytes.size());
        EXPECT_EQ(0u, refused) << entry.path().filename();
        CGameWorld::Get()->RemoveAllObjects();
        ++files;
    }
    EXPECT_GT(files, 500u);
}

} // namespace
