// The local player's requests to the server: for each message of the world and the interface
// (skills, items, looting, collecting, quest boards, crafting), the bytes of the packets it sends
// in each state, and the messages that send nothing or stop short of the player character.
#include "client/objects/Player.h"
#include "engine/main/NiMath.h"

#include "../net/NetTestFixture.h"
#include "CharacterTestSupport.h"
#include "support/PlacedCharacter.h"
#include "support/net/AcceptingStream.h"
#include "support/net/PacketWriter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr uint64_t PLAYER_MESSAGE_BOARD = 0x0000000300000007ull;
const NiPoint3 kPlayerMessageAt(10, 20, 5);

std::string PlayerMessageHex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[3];
    for (uint8_t b : bytes)
    {
        snprintf(digits, sizeof(digits), "%02x", b);
        text += digits;
    }
    return text;
}

// An action target that answers nothing.
class CPlayerMessageTarget : public CGameObject
{
public:
    intptr_t OnMessage(CEntity*, int32_t, intptr_t, intptr_t) override { return 0; }
    const NiPoint3& GetPosition() override { return m_at; }
    void SetPosition(const NiPoint3& position) override { m_at = position; }
    NiPoint3 m_at{0.0f, 0.0f, 0.0f};
};

class PlayerMessagesTest : public NetTest
{
protected:
    static inline std::vector<std::vector<uint8_t>> s_playerPackets;
    AcceptingStream m_stream;
    CCharacterTestScene* m_scene = nullptr;
    std::unique_ptr<CPlayer> m_player;
    bool m_engineStarted = false;

    void SetUp() override
    {
        NetTest::SetUp();
        m_engineStarted = NiStaticDataManager::IsStarted();
        if (!m_engineStarted)
        {
            NiMainLibraryStartup();
            NiStartUpEngine();
        }
        CNetworkMgr::SetPacketObserver(
            [](const uint8_t* p, uint32_t size) { s_playerPackets.emplace_back(p, p + size); });
        manager->UseStream(&m_stream);
        ASSERT_TRUE(Dispatch(PacketWriter(101).Zeros(332).Finish()));
        ASSERT_TRUE(manager->IsInZone());
        MakePlayer();
        s_playerPackets.clear();
    }
    void TearDown() override
    {
        m_player.reset();
        manager->UseStream(nullptr);
        CNetworkMgr::SetPacketObserver(nullptr);
        s_playerPackets.clear();
        if (!m_engineStarted)
            NiShutDownEngine();
        NetTest::TearDown();
    }

    void MakePlayer()
    {
        m_player = std::make_unique<CPlayer>();
        m_scene = new CCharacterTestScene;
        NiTransform start;
        start.MakeIdentity();
        start.m_Translate = kPlayerMessageAt;
        m_scene->InitSceneObject(start, 0, 0, false);
        m_scene->SetGameObject(m_player.get());
        m_player->SetSceneObject(m_scene);
        m_player->InitStates();
        m_scene->SetPosition(kPlayerMessageAt);
    }

    std::vector<std::string> Packets()
    {
        std::vector<std::string> out;
        for (const auto& p : s_playerPackets)
            out.push_back(PlayerMessageHex(p));
        s_playerPackets.clear();
        return out;
    }
};

// What the case prepares: a = the attack is prepared, l = the looting window is up, b = the
// quest board is up, c = the combat job class, s = the item-on-slot mode with item 0x33, g = the
// ground skill 10 is pending (message 79), n = the board object is lootable.
struct SPlayerMessageCase
{
    const char* name;
    int32_t message;
    int32_t state;
    float vertVelocity;
    const char* setup;
    // Arguments: "id" = pointer to the board's id, "skill" / "castskill" = a skill record
    // without / with a casting time, "point" = a position, "target" = pointer to the id, or a
    // number.
    const char* a1;
    const char* a2;
    std::vector<std::string> packets;
};

const std::string kBoardId = "0700000003000000";
const std::string kTakeBack = "2f01";
const std::string kEndLoot = "c302";

// clang-format off
const SPlayerMessageCase kPlayerMessageCases[] = {
    {"quest board", ENTM_QUEST_BOARD, CST_STAND, 0, "", "id", "0", {"9101" + kBoardId}},
    {"quest board with the attack prepared", ENTM_QUEST_BOARD, CST_STAND, 0, "a", "id", "0", {kTakeBack, "9101" + kBoardId}},
    {"quest board already shown", ENTM_QUEST_BOARD, CST_STAND, 0, "b", "id", "0", {}},
    {"collect a lootable gatherable", ENTM_COLLECT, CST_STAND, 0, "n", "id", "0", {"be02"}},
    {"collect while looting, attack prepared", ENTM_COLLECT, CST_STAND, 0, "nla", "id", "0", {kEndLoot, kTakeBack, "be02"}},
    {"collect in the air", ENTM_COLLECT, CST_JUMP, 0, "nl", "id", "0", {}},
    {"collect in the combat class", ENTM_COLLECT, CST_STAND, 0, "c", "id", "0", {}},
    {"loot", ENTM_LOOT, CST_STAND, 0, "", "id", "0", {"bd02" + kBoardId}},
    {"loot with the attack prepared", ENTM_LOOT, CST_STAND, 0, "ac", "id", "0", {kTakeBack, "bd02" + kBoardId}},
    {"ground skill at a point", ENTM_USE_GROUND_SKILL, CST_STAND, 0, "g", "point", "1",
     {"f4020a0000000000803f0000004000004040" "01"}},
    {"ground skill without the flag", ENTM_USE_GROUND_SKILL, CST_RUN, 0, "g", "point", "0",
     {"f4020a0000000000803f0000004000004040" "00"}},
    {"ground skill while falling", ENTM_USE_GROUND_SKILL, CST_FALL, 0, "g", "point", "1", {}},
    {"skill on the target", ENTM_USE_SKILL_ON_TARGET, CST_STAND, 0, "", "castskill", "1", {"f1020a00000001"}},
    {"skill on the target while looting", ENTM_USE_SKILL_ON_TARGET, CST_STAND, 0, "l", "skill", "0", {kEndLoot, "f1020a00000000"}},
    {"cast skill in the air", ENTM_USE_SKILL_ON_TARGET, CST_JUMP, 80, "", "castskill", "1", {}},
    {"instant skill in the air", ENTM_USE_SKILL_ON_TARGET, CST_JUMP, 80, "", "skill", "1", {"f1020a00000001"}},
    {"skill on oneself", ENTM_USE_SKILL_ON_SELF, CST_STAND, 0, "", "castskill", "0", {"f3020a00000000"}},
    {"cast skill on oneself in the air", ENTM_USE_SKILL_ON_SELF, CST_JUMP, 80, "", "castskill", "1", {}},
    {"choose a target and use a skill", ENTM_CHOOSE_AND_USE_SKILL, CST_STAND, 0, "", "castskill", "target",
     {"f202" + kBoardId + "0a00000000"}},
    {"prepare crafting", ENTM_PREPARE_CRAFT, CST_STAND, 0, "l", "skill", "0", {kEndLoot, "27020a000000"}},
    {"prepare crafting while running", ENTM_PREPARE_CRAFT, CST_RUN, 0, "l", "skill", "0", {kEndLoot}},
    {"prepare processing", ENTM_PREPARE_PROCESS, CST_SIT_DOWN, 0, "", "skill", "0", {"30020a000000"}},
    {"prepare processing walking back", ENTM_PREPARE_PROCESS, CST_WALK_BACK, 0, "", "skill", "0", {}},
    {"item on oneself", ENTM_USE_ITEM_ON_SELF, CST_STAND, 0, "l", "5001", "0x21", {kEndLoot, "650221000000"}},
    {"item on an object", ENTM_USE_ITEM_ON_OBJECT, CST_STAND, 0, "", "id", "0x22", {"630222000000" + kBoardId}},
    {"item on the target", ENTM_USE_ITEM_ON_TARGET, CST_STAND, 0, "", "5001", "0x23", {"640223000000"}},
    {"item on a slot", ENTM_USE_ITEM_ON_SLOT, CST_STAND, 0, "s", "0x44", "0", {"66023300000044000000"}},
    {"item on a slot outside the slot mode", ENTM_USE_ITEM_ON_SLOT, CST_STAND, 0, "", "0x44", "0", {}},
    {"item slot mode while looting", ENTM_ITEM_SLOT_MODE, CST_STAND, 0, "l", "5001", "0x24", {kEndLoot}},
};
// clang-format on

bool PlayerMessageHas(const SPlayerMessageCase& c, char flag)
{
    return strchr(c.setup, flag) != nullptr;
}

TEST_F(PlayerMessagesTest, EachRequestSendsItsPacketsInItsStates)
{
    CGameWorld* world = CGameWorld::Get();
    ASSERT_TRUE(world->AddObject(PLAYER_MESSAGE_BOARD, OBJECT_KIND_QUEST_BOARD, "board"));
    SSkillInfo skill;
    skill.id = 10;
    SSkillInfo castSkill = skill;
    castSkill.castingTime = 1500;
    float radius = 60.0f;
    float point[3] = {1.0f, 2.0f, 3.0f};
    uint64_t id = PLAYER_MESSAGE_BOARD;
    CPlayerMessageTarget target;
    auto arg = [&](const char* text) -> intptr_t {
        const std::string t = text;
        if (t == "id" || t == "target")
            return reinterpret_cast<intptr_t>(&id);
        if (t == "skill")
            return reinterpret_cast<intptr_t>(&skill);
        if (t == "castskill")
            return reinterpret_cast<intptr_t>(&castSkill);
        if (t == "point")
            return reinterpret_cast<intptr_t>(point);
        return static_cast<intptr_t>(std::stoll(t, nullptr, 0));
    };
    for (const SPlayerMessageCase& c : kPlayerMessageCases)
    {
        SCOPED_TRACE(c.name);
        MakePlayer();
        UIManager* ui = UIManager::Get();
        ui->CloseWindow(UIID_LOOTING);
        ui->CloseWindow(UIID_BOARD);
        if (PlayerMessageHas(c, 'l'))
            ui->OpenWindow(UIID_LOOTING);
        if (PlayerMessageHas(c, 'b'))
            ui->OpenWindow(UIID_BOARD);
        CGameInfo::Get()->SetJobClass(PlayerMessageHas(c, 'c') ? 1 : 0);
        CGameInfo::Get()->SetUsingSlotItem(PlayerMessageHas(c, 's') ? 0x33 : -1, PlayerMessageHas(c, 's') ? 1 : 0);
        world->SetLootable(PLAYER_MESSAGE_BOARD, PlayerMessageHas(c, 'n'));
        if (PlayerMessageHas(c, 'g'))
            m_player->OnMessage(nullptr, ENTM_START_GROUND_TARGET, reinterpret_cast<intptr_t>(&radius),
                                reinterpret_cast<intptr_t>(&skill));
        if (PlayerMessageHas(c, 'a'))
            m_player->SetActionTarget(&target, true);
        m_player->GetFsm().ChangeState(c.state);
        ASSERT_EQ(c.state, m_player->GetFsm().GetCurrentStateId());
        m_player->SetVertVelocity(c.vertVelocity);
        s_playerPackets.clear();
        m_player->OnMessage(nullptr, c.message, arg(c.a1), arg(c.a2));
        EXPECT_EQ(c.packets, Packets());
        if (PlayerMessageHas(c, 'a'))
        {
            EXPECT_FALSE(m_player->IsWeaponAttackReady()) << "the prepared attack is taken back";
        }
    }
    m_player.reset(); // before the target goes
}

TEST_F(PlayerMessagesTest, GroundTargetStartsTheSelectionAndKeepsTheSkill)
{
    SSkillInfo skill;
    skill.id = 77;
    skill.name = "meteor";
    float radius = 45.0f;
    m_player->OnMessage(nullptr, ENTM_START_GROUND_TARGET, reinterpret_cast<intptr_t>(&radius),
                        reinterpret_cast<intptr_t>(&skill));
    skill.id = 0;
    EXPECT_EQ(77, CGameInfo::Get()->GetGroundSkill().id) << "a copy, not the caller's record";
    EXPECT_EQ("meteor", CGameInfo::Get()->GetGroundSkill().name);
    EXPECT_EQ(1, CGameWorld::Get()->GetGroundSelection().mode);
    EXPECT_FLOAT_EQ(45.0f, CGameWorld::Get()->GetGroundSelection().radius);
}

TEST_F(PlayerMessagesTest, ItemSlotModeKeepsTheItemAndTellsTheInventory)
{
    m_player->OnMessage(nullptr, ENTM_ITEM_SLOT_MODE, 5001, 0x24);
    EXPECT_TRUE(CGameInfo::Get()->IsUsingSlotItem());
    EXPECT_EQ(0x24, CGameInfo::Get()->GetUsingSlotItem());
    EXPECT_TRUE(UiCalled("SendEvent", UIID_INVENTORY, 66));
    s_playerPackets.clear();
    m_player->OnMessage(nullptr, ENTM_USE_ITEM_ON_SLOT, 0x45, 0);
    EXPECT_EQ(std::vector<std::string>{"66022400000045000000"}, Packets());
}

// A gatherable near the player opens the collect window; one 50 or more units away stops the
// message short of the player character.
TEST_F(PlayerMessagesTest, CollectOpensTheWindowOnlyNearTheObject)
{
    CGameWorld* world = CGameWorld::Get();
    ASSERT_TRUE(world->AddObject(PLAYER_MESSAGE_BOARD, OBJECT_KIND_COLLECT, "herb"));
    CGameInfo::Get()->SetJobClass(0);
    uint64_t id = PLAYER_MESSAGE_BOARD;
    const struct
    {
        const char* what;
        NiPoint3 at;
        bool opens;
    } cases[] = {
        {"near", kPlayerMessageAt + NiPoint3(30, 30, 0), true},
        {"at 50", kPlayerMessageAt + NiPoint3(30, 40, 0), false},
        {"far", kPlayerMessageAt + NiPoint3(300, 0, 0), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        UIManager::Get()->CloseWindow(UIID_COLLECT);
        PlaceTestCharacter(PLAYER_MESSAGE_BOARD, c.at);
        const intptr_t result = m_player->OnMessage(nullptr, ENTM_COLLECT, reinterpret_cast<intptr_t>(&id), 0);
        EXPECT_EQ(c.opens, UIManager::Get()->IsWindowShowed(UIID_COLLECT));
        if (!c.opens)
        {
            EXPECT_EQ(0, result);
        }
        EXPECT_TRUE(Packets().empty());
    }
}

TEST_F(PlayerMessagesTest, DebugAnimationStepsForwardAndBack)
{
    auto lastAnimation = [&]() {
        for (auto it = m_scene->seen.rbegin(); it != m_scene->seen.rend(); ++it)
            if (it->id == ENTM_SET_ANIMATION)
                return it->a1;
        return intptr_t{0};
    };
    m_player->OnMessage(nullptr, ENTM_DEBUG_NEXT_ANIMATION, 1, 0);
    const intptr_t first = lastAnimation();
    m_player->OnMessage(nullptr, ENTM_DEBUG_NEXT_ANIMATION, 1, 0);
    const intptr_t second = lastAnimation();
    m_player->OnMessage(nullptr, ENTM_DEBUG_NEXT_ANIMATION, 0, 0);
    EXPECT_NE(0, first);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, lastAnimation());
}

} // namespace
