// Objects by id: the enter-sight creation makes the characters themselves (a CPc for a player
// character, a CNpc otherwise) under their ids; an id already in sight is reported and its
// object returned; an unknown NPC model is reported and model 0 used; removal by id sends the
// object to the unload steps; a name's entry goes only with its own id; the name plates made
// at enter-sight.
#include "../game/GameStateFixture.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/Npc.h"
#include "client/objects/Pc.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "platform/os/Log.h"
#include "support/WorldUnloads.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace
{
std::mutex g_registryLogLock;
std::vector<std::string> g_registryLog;

void RegistryLogCapture(OsLogLevel, const char* text)
{
    std::lock_guard<std::mutex> guard(g_registryLogLock);
    g_registryLog.push_back(text);
}

class GameWorldRegistryTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        m_bEngineStarted = NiStaticDataManager::IsStarted();
        if (!m_bEngineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CGameWorld::Create();
        g_registryLog.clear();
        OsSetLogCapture(&RegistryLogCapture);
    }
    void TearDown() override
    {
        OsSetLogCapture(nullptr);
        CGameWorld::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static SMakeObjectInfo Make(uint64_t id, const char* name, int32_t kind = OBJECT_KIND_MONSTER, int32_t model = 0)
    {
        SMakeObjectInfo make;
        make.id = id;
        make.name = name;
        make.kind = kind;
        make.modelId = model;
        make.position[0] = 10.0f;
        make.direction[0] = 1.0f;
        return make;
    }
    static bool Logged(const std::string& text)
    {
        std::lock_guard<std::mutex> guard(g_registryLogLock);
        for (const std::string& line : g_registryLog)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    CGameWorld* World() { return CGameWorld::Get(); }
    bool m_bEngineStarted = false;
};

TEST_F(GameWorldRegistryTest, EnterSightCreatesTheCharactersUnderTheirIds)
{
    CGameObject* pc = World()->MakePc(Make(100, "Ann"));
    ASSERT_NE(dynamic_cast<CPc*>(pc), nullptr);
    CGameObject* npc = World()->MakeNpc(Make(200, "wolf", OBJECT_KIND_VILLAGER));
    ASSERT_NE(dynamic_cast<CNpc*>(npc), nullptr);
    EXPECT_EQ(static_cast<CNpc*>(npc)->GetNpcType(), OBJECT_KIND_VILLAGER);
    EXPECT_EQ(World()->FindGameObjectById(100), pc);
    EXPECT_EQ(World()->FindGameObjectById(200), npc);
    // The two characters and their name plates.
    EXPECT_EQ(World()->GetGameObjectCount(), 4u);
    EXPECT_EQ(World()->GetObjectType(100), OBJECT_KIND_PC);
    EXPECT_EQ(World()->GetObjectType(200), OBJECT_KIND_VILLAGER);
    EXPECT_EQ(static_cast<CCharacter*>(pc)->GetName(), "Ann");
}

// Name plates at enter-sight: other players and monsters, villagers and merchants by the game
// state's option of their kind, quest boards and the like always, gatherables never; a
// character without a name gets none.
TEST_F(GameWorldRegistryTest, EnterSightMakesTheNamePlatesTheOptionsAsk)
{
    struct SCase
    {
        int32_t kind;
        void (CGameInfo::*option)(uint8_t);
        uint8_t shown;
        const char* name;
        size_t plates;
    };
    const SCase cases[] = {
        {OBJECT_KIND_PC, &CGameInfo::SetShowPcName, 1, "Ann", 1},
        {OBJECT_KIND_PC, &CGameInfo::SetShowPcName, 0, "Ann", 0},
        {OBJECT_KIND_PC, &CGameInfo::SetShowPcName, 1, "", 0},
        {OBJECT_KIND_MONSTER, &CGameInfo::SetShowMonsterName, 1, "wolf", 1},
        {OBJECT_KIND_MONSTER, &CGameInfo::SetShowMonsterName, 0, "wolf", 0},
        {OBJECT_KIND_VILLAGER, &CGameInfo::SetShowVillagerName, 1, "elder", 1},
        {OBJECT_KIND_VILLAGER, &CGameInfo::SetShowVillagerName, 0, "elder", 0},
        {OBJECT_KIND_MERCHANT, &CGameInfo::SetShowMerchantName, 1, "trader", 1},
        {OBJECT_KIND_MERCHANT, &CGameInfo::SetShowMerchantName, 0, "trader", 0},
        {OBJECT_KIND_QUEST_BOARD, &CGameInfo::SetShowMonsterName, 0, "board", 1},
        {OBJECT_KIND_COLLECT, &CGameInfo::SetShowMonsterName, 1, "herb", 0},
    };
    uint64_t id = 500;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.name + " " + std::to_string(c.shown));
        (CGameInfo::Get()->*c.option)(c.shown);
        const SMakeObjectInfo make = Make(++id, c.name, c.kind);
        const size_t before = World()->GetGameObjectCount();
        CGameObject* object = c.kind == OBJECT_KIND_PC ? World()->MakePc(make) : World()->MakeNpc(make);
        auto* character = dynamic_cast<CCharacter*>(object);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->GetNames().size(), c.plates);
        // The plate is an object of the world beside its master.
        EXPECT_EQ(World()->GetGameObjectCount(), before + 1u + c.plates);
        EXPECT_TRUE(World()->RemoveObject(id, true));
        ASSERT_TRUE(FinishWorldUnloads(World()));
    }
}

TEST_F(GameWorldRegistryTest, AnIdAlreadyInSightIsReportedAndItsObjectReturned)
{
    struct SCase
    {
        bool npc;
        const char* report;
    };
    const SCase cases[] = {{false, "MakePc() already exist pc"}, {true, "MakeNpc() already exist npc"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.report);
        const SMakeObjectInfo make = Make(300, "twice");
        CGameObject* first = c.npc ? World()->MakeNpc(make) : World()->MakePc(make);
        ASSERT_NE(first, nullptr);
        CGameObject* second = c.npc ? World()->MakeNpc(make) : World()->MakePc(make);
        EXPECT_EQ(second, first);
        // One character with its one name plate.
        EXPECT_EQ(World()->GetGameObjectCount(), 2u);
        EXPECT_TRUE(Logged(c.report));
        EXPECT_TRUE(World()->RemoveObject(300, true));
        ASSERT_TRUE(FinishWorldUnloads(World()));
    }
}

TEST_F(GameWorldRegistryTest, AnUnknownModelIsReportedAndModelZeroUsed)
{
    // The test's model table is empty: every server model id is unknown.
    CGameObject* npc = World()->MakeNpc(Make(400, "odd", OBJECT_KIND_MONSTER, 77));
    ASSERT_NE(dynamic_cast<CNpc*>(npc), nullptr);
    EXPECT_EQ(static_cast<CNpc*>(npc)->GetModelId(), 0);
    EXPECT_TRUE(Logged("77"));
}

TEST_F(GameWorldRegistryTest, RemovalByIdSendsTheObjectToTheUnloadSteps)
{
    // Without name plates, which stay in the list until their next update after the master goes.
    CGameInfo::Get()->SetShowPcName(0);
    CGameInfo::Get()->SetShowMonsterName(0);
    World()->MakePc(Make(500, "gone"));
    EXPECT_FALSE(World()->RemoveObject(501, true)) << "not in sight";
    EXPECT_TRUE(World()->RemoveObject(500, true));
    EXPECT_EQ(World()->FindGameObjectById(500), nullptr);
    EXPECT_EQ(World()->GetObjectType(500), -1);
    EXPECT_EQ(World()->GetGameObjectCount(), 0u);
    EXPECT_EQ(World()->GetRetiringObjectCount(), 1u);
    ASSERT_TRUE(FinishWorldUnloads(World()));
    EXPECT_EQ(World()->GetRetiringObjectCount(), 0u);

    // Every object at once, as at a new zone.
    World()->MakePc(Make(600, "a"));
    World()->MakeNpc(Make(601, "b"));
    World()->RemoveAllObjects();
    EXPECT_EQ(World()->GetGameObjectCount(), 0u);
    ASSERT_TRUE(FinishWorldUnloads(World()));
}

TEST_F(GameWorldRegistryTest, ANamesEntryGoesOnlyWithItsOwnId)
{
    World()->MakePc(Make(700, "Bo"));
    World()->MakePc(Make(701, "Bo"));
    EXPECT_EQ(World()->FindIdByName("Bo"), 701u);
    World()->RemoveObject(700, true);
    EXPECT_EQ(World()->FindIdByName("Bo"), 701u) << "the other character's entry stays";
    World()->RemoveObject(701, true);
    EXPECT_EQ(World()->FindIdByName("Bo"), 0u);
    ASSERT_TRUE(FinishWorldUnloads(World()));
}
} // namespace

namespace
{
TEST_F(GameWorldRegistryTest, AGroundEffectIsMadeAsAnObjectOfTheWorld)
{
    // The server's and the characters' effects on the ground are mesh effects the world owns.
    const float at[3] = {1.0f, 2.0f, 3.0f};
    const float facing[3] = {1.0f, 0.0f, 0.0f};
    World()->CreateObjectAtPosition(14, 1, at, facing, 1);
    EXPECT_EQ(World()->GetGameObjectCount(), 1u);
}
} // namespace

// An NPC whose model has an effect of its own in the model-effect table plays it when it is
// made (message 142 with the model's effect keys and the play record {13, 0}); without an entry
// it plays none.
TEST_F(GameWorldRegistryTest, AnNpcPlaysItsModelsOwnEffectWhenItIsMade)
{
    auto played = [this](uint64_t id) {
        int count = 0;
        for (const SEntityMessageRecord& r : World()->GetEntityMessages())
            if (r.objectId == id && r.message == ENTM_PLAY_EVENT_EFFECT)
            {
                ++count;
                EXPECT_EQ(r.arg1, 0);
                EXPECT_EQ(r.arg2, 13);
            }
        return count;
    };
    World()->SetRecording(true);
    ASSERT_EQ(m_info->GetNpcModelEffectKeys(0), nullptr);
    ASSERT_NE(World()->MakeNpc(Make(701, "plain", OBJECT_KIND_MONSTER, 0)), nullptr);
    EXPECT_EQ(played(701), 0);
    // The table with an effect for model 0 (every model of the empty model table becomes 0).
    WriteXml("NpcModelEffectInfo.xml", "<R><modelEffect typeId='0'><effect>"
                                       "<effectKind effectID='5' effectOrder='0'/></effect></modelEffect></R>");
    CGameWorld::Destroy();
    CGameInfo::Destroy();
    CGameInfo::Create();
    m_info = CGameInfo::Get();
    CGameWorld::Create();
    ASSERT_NE(m_info->GetNpcModelEffectKeys(0), nullptr);
    World()->SetRecording(true);
    ASSERT_NE(World()->MakeNpc(Make(700, "glowing", OBJECT_KIND_MONSTER, 0)), nullptr);
    EXPECT_EQ(played(700), 1);
}

// A player character starts in the riding state its enter-sight record's vehicle kind gives
// (kind 3 gives 1, kind 4 gives 2, any other 0); the character floats in water for state 1.
TEST_F(GameWorldRegistryTest, APlayerCharacterStartsInTheStateOfItsRecord)
{
    struct SCase
    {
        const char* name;
        uint8_t state;
        int32_t expected;
    };
    const SCase cases[] = {{"on the ground", 0, CST_STAND},
                           {"kind 1 is no riding state", 1, CST_STAND},
                           {"kind 3 gives state 1", 3, CST_SWIM_FLOAT},
                           {"kind 4 gives state 2", 4, CST_STAND},
                           {"any other kind gives 0", 2, CST_STAND}};
    uint64_t id = 800;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SMakeObjectInfo make = Make(id++, "Ann");
        make.initialState = c.state;
        auto* pc = dynamic_cast<CPc*>(World()->MakePc(make));
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->GetFsm().GetStateId(), c.expected);
    }
}
