// Replays the skill-result fuzzer's corpus (tests/data/fuzz/applyresult) with the game state in
// place, once with the targets as other objects and once with the first target as the local
// player: every list is applied or refused within its bytes under the sanitizers.
#include "../../../tools/fuzz/ApplyResultFuzzInput.h"
#include "../game/GameStateFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
    const std::filesystem::path dir = std::filesystem::path(KESTRAVA_SOURCE_DIR) / "tests/data/fuzz/applyresult";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    unsigned int files = 0;
    for (uint64_t playerId : {50u, 2u})
    {
        m_info->SetPlayerId(playerId);
        for (const auto& entry : std::filesystem::directory_iterator(dir))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            applyresultfuzz::Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++files;
        }
    }
    EXPECT_GT(files, 0u);
}
} // namespace
