// Replays the entity-message fuzzer's corpus (tests/data/fuzz/entitymessage, written by
// tools/fuzz/make_entity_message_corpus.py) over the sample tables: walks, stops, attacks with
// extra hits, every damage kind, knock-backs, deaths, looks of no tribe-gender, unknown models,
// hit numbers, skills, holds, non-finite values and cut records all run to their end under the
// sanitizers, and no value from them reaches a table's range check.
#include "support/FuzzCorpus.h"
#include "CharacterTestSupport.h"
#include "fuzz/EntityMessageFuzzInput.h"

#include "client/game/GameInfo.h"
#include "client/scene/Number.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
class EntityMessageFuzzCorpus : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        CZipManager::Create();
        CDataPath::SetDataPath(KESTRAVA_SOURCE_DIR "/data/");
        CGameWorld::Create();
        CGameInfo::Create();
        CNumber::CreateTemplates();
        TakeReports();
    }
    void TearDown() override
    {
        CNumber::DestroyTemplates();
        CGameInfo::Destroy();
        CGameWorld::Destroy();
        CDataPath::SetDataPath("");
        CZipManager::Destroy();
        SceneTest::TearDown();
    }
};

TEST_F(EntityMessageFuzzCorpus, EveryInputRunsToItsEnd)
{
    const std::vector<SFuzzCorpusInput> corpus = ReadFuzzCorpus("entitymessage");
    ASSERT_FALSE(corpus.empty()) << "tests/data/fuzz/entitymessage";
    unsigned int files = 0, whole = 0;
    for (const SFuzzCorpusInput& entry : corpus)
    {
        const std::string& bytes = entry.bytes;
        SCOPED_TRACE(entry.path().filename().string());
        if (entityfuzz::Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            ++whole;
        ++files;
        CGameWorld::Get()->DeleteAllGameObjects();
        // The range checks of the tables that values from the server reach are answered before
        // the look-ups, quietly.
        for (const std::string& report : TakeReports())
            for (const char* check :
                 {"modelId(424242)", "ATTACK_ANI_SIZE", "skillId(", "hitTribeType", "hitNumType", "weponMotionType",
                  "tribeGenderType>=0", "m_tribeGenderType", "pTarget", "pAttacker", "m_pVehicle", "attackIndex"})
                EXPECT_EQ(report.find(check), std::string::npos) << report;
    }
    EXPECT_GE(files, 10u);
    EXPECT_EQ(whole, files - 1); // only the cut record ends early
    // The fuzzer replaced the clock and gave it back.
    OsSetTimeSource(&SceneTestTime);
}
} // namespace
