// Replays the saved corpus of the network fuzzer (tests/data/fuzz/net, made by
// tools/fuzz/make_net_corpus.py) through the separator, the dispatch and the handlers with the
// game state, world and interface behind them: every input ends cleanly, and the valid ones
// (one per handled id under both mode settings, and the sight streams) refuse nothing.
#include "fuzz/NetStreamHarness.h"

#include "NetTestFixture.h"
#include "support/FuzzCorpus.h"

#include <vector>

namespace
{

class NetFuzzCorpusTest : public NetTest
{};

TEST_F(NetFuzzCorpusTest, EveryInputEndsCleanlyAndTheValidOnesRefuseNothing)
{
    UIManager::Get()->SetRecording(false);
    CGameWorld::Get()->SetRecording(false);
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("net");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/net";
    uint32_t files = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::vector<uint8_t> bytes(entry.bytes.begin(), entry.bytes.end());
        const uint32_t refused = RunNetInput(manager->GetSeparateHandler(), bytes.data(), bytes.size());
        EXPECT_EQ(0u, refused) << entry.path().filename();
        CGameWorld::Get()->RemoveAllObjects();
        ++files;
    }
    EXPECT_GT(files, 500u);
}

} // namespace
