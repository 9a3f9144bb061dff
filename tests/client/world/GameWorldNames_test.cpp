// Name plates of the objects in sight after enter-sight: the family name joined to a player
// character's name, the options of the game state taking plates away and making them again by
// kind (and the player's own), the relation, guild and death updates that make a plate again,
// the console's removal of every plate.
#include "../game/GameStateFixture.h"
#include "client/objects/Pc.h"
#include "client/scene/Name.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/WorldUnloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint64_t kNamesPlayer = 77;
constexpr uint64_t kNamesPc = 101;
constexpr uint64_t kNamesMonster = 102;
constexpr uint64_t kNamesVillager = 103;
constexpr uint64_t kNamesMerchant = 104;
constexpr uint64_t kNamesBoard = 105;
constexpr uint64_t kNamesHerb = 106;

class GameWorldNamesTest : public GameStateTest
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
        m_info->SetPlayerId(kNamesPlayer);
        m_info->SetPlayerName("Hero");
        m_info->SetPlayerFullName("Hero Stone");
        m_info->SetGuildName("Lanterns");
        // Every option on while the objects come into sight.
        m_info->SetShowPcName(1);
        m_info->SetShowMonsterName(1);
        m_info->SetShowVillagerName(1);
        m_info->SetShowMerchantName(1);
        CGameWorld::Create();
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    static SMakeObjectInfo Make(uint64_t id, const char* name, int32_t kind)
    {
        SMakeObjectInfo make;
        make.id = id;
        make.name = name;
        make.kind = kind;
        make.position[0] = 10.0f;
        make.direction[0] = 1.0f;
        return make;
    }
    // Another player of the second tribe, female (tribe-gender 3), in a guild.
    static SMakeObjectInfo MakeOtherPlayer(int32_t familyNameIndex)
    {
        SMakeObjectInfo make = Make(kNamesPc, "Ann", OBJECT_KIND_PC);
        make.look.tribe = 1;
        make.look.gender = 1;
        make.guildName = "Wanderers";
        make.familyNameIndex = familyNameIndex;
        return make;
    }
    void MakeEveryKind()
    {
        World()->MakePc(MakeOtherPlayer(0));
        World()->MakeNpc(Make(kNamesMonster, "wolf", OBJECT_KIND_MONSTER));
        SMakeObjectInfo elder = Make(kNamesVillager, "elder", OBJECT_KIND_VILLAGER);
        elder.byteValue = 1;
        World()->MakeNpc(elder);
        World()->MakeNpc(Make(kNamesMerchant, "trader", OBJECT_KIND_MERCHANT));
        World()->MakeNpc(Make(kNamesBoard, "board", OBJECT_KIND_QUEST_BOARD));
        World()->MakeNpc(Make(kNamesHerb, "herb", OBJECT_KIND_COLLECT));
    }
    // The player: a character of its own under the player's id.
    void MakePlayer()
    {
        auto* player = static_cast<CPc*>(CEntity::Create(&CPc::CreateEntity));
        ASSERT_NE(player, nullptr);
        SPcShape look;
        look.tribe = 2;
        look.gender = 0;
        player->Init(NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f), 0, look);
        World()->SetPlayer(player, kNamesPlayer);
        ASSERT_EQ(World()->GetPlayer(), player);
    }
    static CCharacter* CharacterOf(uint64_t id)
    {
        if (id == kNamesPlayer)
            return dynamic_cast<CCharacter*>(World()->GetPlayer());
        return dynamic_cast<CCharacter*>(World()->FindGameObjectById(id));
    }
    // The plates still shown (a plate told to end is no longer permanent and goes at its next
    // update).
    static std::vector<CName*> Plates(uint64_t id)
    {
        std::vector<CName*> plates;
        if (CCharacter* character = CharacterOf(id))
            for (CGameBaseObject* object : character->GetNames())
                if (auto* name = dynamic_cast<CName*>(object); name && name->IsPermanent())
                    plates.push_back(name);
        return plates;
    }
    // The one plate shown, null when none (a failure when more than one stand over the object).
    static CName* Plate(uint64_t id)
    {
        const std::vector<CName*> plates = Plates(id);
        EXPECT_LE(plates.size(), 1u) << "plates over object " << id;
        return plates.empty() ? nullptr : plates.back();
    }
    bool m_bEngineStarted = false;
};
} // namespace

// A player character's plate: its name, with a family-name index the family name after one
// blank (the name table hands out an empty family name), its guild above it, its tribe-gender.
TEST_F(GameWorldNamesTest, APlayerCharactersPlateJoinsTheFamilyNameAndCarriesItsGuild)
{
    struct SCase
    {
        int32_t familyNameIndex;
        const char* shown;
    };
    const SCase cases[] = {{0, "Ann"}, {2, "Ann "}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.familyNameIndex);
        World()->MakePc(MakeOtherPlayer(c.familyNameIndex));
        CName* plate = Plate(kNamesPc);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->GetText(), c.shown);
        EXPECT_EQ(plate->GetSubName(), "Wanderers");
        EXPECT_EQ(plate->GetNameKind(), 0);
        EXPECT_EQ(plate->GetNameType(), 3);
        EXPECT_EQ(CharacterOf(kNamesPc)->GetFamilyNameIndex(), c.familyNameIndex);
        EXPECT_EQ(CharacterOf(kNamesPc)->GetName(), "Ann");
        EXPECT_TRUE(World()->RemoveObject(kNamesPc, true));
        ASSERT_TRUE(FinishWorldUnloads(World()));
    }
    EXPECT_EQ(CGameWorld::GetDisplayedName("Bo", 0, 2), "Bo");
    EXPECT_EQ(CGameWorld::GetDisplayedName("Bo", 1, 2), "Bo ");
}

// Each option of the game state takes the plates of its kind away and makes them again, one
// each, as enter-sight makes them; the other kinds keep theirs, gatherables never get one.
TEST_F(GameWorldNamesTest, TheOptionsTakeAwayAndMakeAgainThePlatesOfTheirKind)
{
    struct SCase
    {
        const char* name;
        void (CGameInfo::*option)(uint8_t);
        uint64_t id;
    };
    const SCase cases[] = {
        {"other players", &CGameInfo::SetShowPcName, kNamesPc},
        {"monsters", &CGameInfo::SetShowMonsterName, kNamesMonster},
        {"villagers", &CGameInfo::SetShowVillagerName, kNamesVillager},
        {"merchants", &CGameInfo::SetShowMerchantName, kNamesMerchant},
    };
    MakeEveryKind();
    const uint64_t all[] = {kNamesPc, kNamesMonster, kNamesVillager, kNamesMerchant, kNamesBoard};
    for (uint64_t id : all)
        EXPECT_NE(Plate(id), nullptr) << id;
    EXPECT_EQ(Plate(kNamesHerb), nullptr);
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CName* before = Plate(c.id);
        (CGameInfo::Get()->*c.option)(0);
        EXPECT_EQ(Plate(c.id), nullptr);
        EXPECT_FALSE(before->IsPermanent()) << "the old plate ends at its next update";
        for (uint64_t id : all)
        {
            if (id != c.id)
            {
                EXPECT_NE(Plate(id), nullptr) << id;
            }
        }
        // On again, and on once more (the options window sets every option it shows): one
        // plate, made as at enter-sight.
        (CGameInfo::Get()->*c.option)(1);
        (CGameInfo::Get()->*c.option)(1);
        CName* after = Plate(c.id);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->GetText(), CharacterOf(c.id)->GetName());
        EXPECT_EQ(after->GetNameKind(), c.id == kNamesPc ? 0 : 1);
        EXPECT_EQ(Plate(kNamesHerb), nullptr);
    }
    // The villager's name-style byte and the guild survive the refresh.
    EXPECT_EQ(Plate(kNamesVillager)->GetTypeFlag(), 1);
    EXPECT_EQ(Plate(kNamesPc)->GetSubName(), "Wanderers");
    // The plates told to end leave the world with their next update.
    World()->UpdateDynamicObjectAndTryDelete(0.1f, 0.1f);
    ASSERT_TRUE(FinishWorldUnloads(World()));
    for (uint64_t id : all)
        EXPECT_EQ(CharacterOf(id)->GetNames().size(), 1u) << id;
}

// The player's own option makes and takes away the player's plate: its full name, the game
// state's guild, relation 3; without a player nothing happens.
TEST_F(GameWorldNamesTest, ThePlayersOwnOptionShowsThePlayersPlate)
{
    m_info->SetShowPlayerName(1);
    MakePlayer();
    EXPECT_EQ(Plate(kNamesPlayer), nullptr) << "no plate before the option asks";
    m_info->SetShowPlayerName(1);
    CName* plate = Plate(kNamesPlayer);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetText(), "Hero Stone");
    EXPECT_EQ(plate->GetSubName(), "Lanterns");
    EXPECT_EQ(plate->GetRaceRelationState(), 3);
    EXPECT_EQ(plate->GetNameType(), 4);
    m_info->SetShowPlayerName(0);
    EXPECT_EQ(Plate(kNamesPlayer), nullptr);
}

// The relation update (packet 1054) makes monsters', villagers' and other players' plates
// again in the new relation, while their option shows them; merchants and quest boards keep
// theirs; an id out of sight changes nothing.
TEST_F(GameWorldNamesTest, ARelationUpdateMakesThePlateAgainInItsColours)
{
    struct SCase
    {
        uint64_t id;
        void (CGameInfo::*option)(uint8_t);
        uint8_t shown;
        bool remade;
    };
    const SCase cases[] = {
        {kNamesMonster, &CGameInfo::SetShowMonsterName, 1, true},
        {kNamesVillager, &CGameInfo::SetShowVillagerName, 1, true},
        {kNamesPc, &CGameInfo::SetShowPcName, 1, true},
        {kNamesMerchant, &CGameInfo::SetShowMerchantName, 1, false},
        {kNamesBoard, &CGameInfo::SetShowMonsterName, 1, false},
        {kNamesMonster, &CGameInfo::SetShowMonsterName, 0, false},
    };
    MakeEveryKind();
    int32_t relation = -1;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.id) + " shown " + std::to_string(c.shown));
        (CGameInfo::Get()->*c.option)(c.shown);
        CName* before = Plate(c.id);
        World()->UpdateRelation(c.id, ++relation);
        EXPECT_EQ(World()->GetRelation(c.id), relation);
        CName* after = Plate(c.id);
        if (!c.shown)
        {
            EXPECT_EQ(after, nullptr);
            continue;
        }
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after != before, c.remade);
        if (c.remade)
        {
            EXPECT_EQ(after->GetRaceRelationState(), relation);
        }
    }
    World()->UpdateRelation(999, 1);
    EXPECT_EQ(World()->GetRelation(999), 3);
}

// The relation an object enters sight with is kept for it and coloured into its plate; the
// player's own id answers 2 and an id out of sight (never seen, or gone) 3.
TEST_F(GameWorldNamesTest, AnObjectKeepsTheRelationItEnteredSightWith)
{
    SMakeObjectInfo wolf = Make(kNamesMonster, "wolf", OBJECT_KIND_MONSTER);
    wolf.value = static_cast<uint32_t>(-2);
    World()->MakeNpc(wolf);
    SMakeObjectInfo ann = MakeOtherPlayer(0);
    ann.value = 1;
    World()->MakePc(ann);
    MakePlayer();
    const struct
    {
        const char* name;
        uint64_t id;
        int32_t relation;
    } cases[] = {
        {"an attackable monster", kNamesMonster, -2},
        {"a friendly player", kNamesPc, 1},
        {"the player itself", kNamesPlayer, 2},
        {"an id never in sight", 999, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(World()->GetRelation(c.id), c.relation);
    }
    ASSERT_NE(Plate(kNamesMonster), nullptr);
    EXPECT_EQ(Plate(kNamesMonster)->GetRaceRelationState(), -2);
    ASSERT_NE(Plate(kNamesPc), nullptr);
    EXPECT_EQ(Plate(kNamesPc)->GetRaceRelationState(), 1);
    World()->RemoveObject(kNamesMonster, true);
    EXPECT_EQ(World()->GetRelation(kNamesMonster), 3) << "gone out of sight";
}

// The guild update (packet 977): kept for a player character whatever the option, its plate
// made again with the new guild while the option shows it; for the player the game state's
// guild; nothing for other kinds. GetGuildName answers what was kept, null for an unknown id.
TEST_F(GameWorldNamesTest, AGuildUpdateIsKeptAndShownOnThePlate)
{
    MakeEveryKind();
    World()->UpdateGuildName(kNamesPc, "Keepers");
    ASSERT_NE(Plate(kNamesPc), nullptr);
    EXPECT_EQ(Plate(kNamesPc)->GetSubName(), "Keepers");
    EXPECT_STREQ(World()->FindGameObject(kNamesPc)->guildName.c_str(), "Keepers");
    EXPECT_STREQ(World()->GetGuildName(kNamesPc), "Keepers");
    EXPECT_STREQ(World()->GetGuildName(987654321), "");

    m_info->SetShowPcName(0);
    World()->UpdateGuildName(kNamesPc, "");
    EXPECT_EQ(Plate(kNamesPc), nullptr);
    m_info->SetShowPcName(1);
    ASSERT_NE(Plate(kNamesPc), nullptr);
    EXPECT_EQ(Plate(kNamesPc)->GetSubName(), "") << "the guild left while the plates were off";

    CName* merchant = Plate(kNamesMerchant);
    World()->UpdateGuildName(kNamesMerchant, "Traders");
    EXPECT_EQ(Plate(kNamesMerchant), merchant);

    m_info->SetShowPlayerName(1);
    MakePlayer();
    World()->UpdateGuildName(kNamesPlayer, "Wardens");
    EXPECT_STREQ(m_info->GetGuildName(), "Wardens");
    EXPECT_STREQ(World()->GetGuildName(kNamesPlayer), "Wardens");
    ASSERT_NE(Plate(kNamesPlayer), nullptr);
    EXPECT_EQ(Plate(kNamesPlayer)->GetSubName(), "Wardens");
}

// A monster's death greys its plate with relation 3 (while monster names are shown); other
// kinds keep theirs.
TEST_F(GameWorldNamesTest, ADeadMonstersPlateTurnsGrey)
{
    MakeEveryKind();
    World()->UpdateRelation(kNamesMonster, -1);
    World()->SetObjectDead(kNamesMonster);
    CName* plate = Plate(kNamesMonster);
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->IsGray());
    EXPECT_EQ(plate->GetRaceRelationState(), 3);
    EXPECT_EQ(World()->GetRelation(kNamesMonster), -1) << "the relation itself stays";
    // Made again by the option, the dead monster's plate stays grey.
    m_info->SetShowMonsterName(0);
    m_info->SetShowMonsterName(1);
    ASSERT_NE(Plate(kNamesMonster), nullptr);
    EXPECT_TRUE(Plate(kNamesMonster)->IsGray());

    CName* villager = Plate(kNamesVillager);
    World()->SetObjectDead(kNamesVillager);
    EXPECT_EQ(Plate(kNamesVillager), villager);
    EXPECT_FALSE(villager->IsGray());

    SMakeObjectInfo bear = Make(107, "bear", OBJECT_KIND_MONSTER);
    World()->MakeNpc(bear);
    m_info->SetShowMonsterName(0);
    World()->SetObjectDead(107);
    EXPECT_EQ(Plate(107), nullptr);
}

// The console's removal ends every plate, the player's too.
TEST_F(GameWorldNamesTest, RemovingAllNamesEndsEveryPlate)
{
    m_info->SetShowPlayerName(1);
    MakeEveryKind();
    MakePlayer();
    m_info->SetShowPlayerName(1);
    ASSERT_NE(Plate(kNamesPlayer), nullptr);
    World()->RemoveAllNames();
    for (uint64_t id : {kNamesPlayer, kNamesPc, kNamesMonster, kNamesVillager, kNamesMerchant, kNamesBoard})
        EXPECT_EQ(Plate(id), nullptr) << id;
    World()->UpdateDynamicObjectAndTryDelete(0.1f, 0.1f);
    ASSERT_TRUE(FinishWorldUnloads(World()));
    EXPECT_TRUE(CharacterOf(kNamesMonster)->GetNames().empty());
}
