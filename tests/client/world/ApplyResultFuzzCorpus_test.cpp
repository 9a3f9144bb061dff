// Replays the skill-result fuzzer's corpus (tests/data/fuzz/applyresult) with the game state in
// place, once with the targets as other objects and once with the first target as the local
// player: every list is applied or refused within its bytes under the sanitizers.
#include "../../../tools/fuzz/ApplyResultFuzzInput.h"
#include "../game/GameStateFixture.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ApplyResultFuzzCorpus : public GameStateTest
{
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        CGameWorld::Create();
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        GameStateTest::TearDown();
    }
};

TEST_F(ApplyResultFuzzCorpus, EveryListIsAppliedOrRefusedWithinItsBytes)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("applyresult");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/applyresult";
    unsigned int files = 0;
    for (uint64_t playerId : {50u, 2u})
    {
        m_info->SetPlayerId(playerId);
        for (const SFuzzCorpusInput& entry : corpus)
        {
            const std::vector<char> bytes(entry.bytes.begin(), entry.bytes.end());
            applyresultfuzz::Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    EXPECT_GT(files, 0u);
}
} // namespace
