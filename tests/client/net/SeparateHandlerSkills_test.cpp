// Skill, combo and stream-gauge packets written by hand: the three fixed-size lists refuse a
// count that is not whole, skill use by any object reaches the world with its costs, the
// player's cast delay only for the player, the learnable list's window by its kind.
#include "NetTestFixture.h"
#include "support/net/PacketWriter.h"

namespace
{

// Stands for any user or target that is not the player; several packets below must act differently
// for the two.
constexpr uint64_t SKILLS_OTHER_ID = 0x0000000800000001ull;

class SeparateHandlerSkillsTest : public NetTest
{
protected:
    // Overriding SetUp replaces the one in the base fixture, so that one has to be called
    // explicitly before the extra object is added.
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(CGameWorld::Get()->AddObject(SKILLS_OTHER_ID, OBJECT_KIND_MONSTER, "wolf"));
    }
    // Each record takes 12 bytes: skill id, 16-bit level, two bytes of padding and a 32-bit
    // number. The extra bytes make the payload something other than a multiple of 12, which is how
    // a cut record is imitated.
    static std::vector<uint8_t> SkillList(uint16_t id, const std::vector<std::pair<int32_t, int32_t>>& skills,
                                          uint32_t extra = 0)
    {
        PacketWriter w(id, true);
        for (const auto& s : skills)
            w.I32(s.first).U16(s.second).Zeros(2).I32(id == 751 && s.first == 10 ? 3000 : 0);
        return w.Zeros(extra).Finish();
    }
};

// The cases build on each other. Packet 751 replaces the whole list while 768 changes the skills
// it names, so the level-up still finds two skills, with skill 10 raised from 2 to 5.
TEST_F(SeparateHandlerSkillsTest, SkillListsAreWholeOrRefused)
{
    CGameInfo* info = CGameInfo::Get();
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        // The last two columns give the state after the packet. For a refused one they repeat the
        // state before it, because not even its whole records may be applied: skill 12 must not
        // appear, and skill 10 stays at 5 instead of 9.
        bool accepted;
        size_t learned;
        int32_t level10;
    } cases[] = {
        {"list of two", SkillList(751, {{10, 2}, {11, 1}}), true, 2, 2},
        {"level-up", SkillList(768, {{10, 5}}), true, 2, 5},
        {"list with a cut record", SkillList(751, {{12, 1}}, 1), false, 2, 5},
        {"level-up with a cut record", SkillList(768, {{10, 9}}, 11), false, 2, 5},
        {"empty list", SkillList(751, {}), true, 0, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const uint32_t refused = Refused();
        EXPECT_EQ(c.accepted, Dispatch(c.packet));
        // A refusal shows in two ways, the false result and a counter that goes up by exactly one.
        EXPECT_EQ(c.accepted ? refused : refused + 1, Refused());
        EXPECT_EQ(c.learned, info->GetLearnedSkills().size());
        const SItemData* skill = info->GetLearnedSkill(10);
        EXPECT_EQ(c.level10, skill ? skill->count : -1);
    }
    // Added, made unusable and deleted.
    EXPECT_TRUE(Dispatch(PacketWriter(752).I32(12).U16(3).Finish()));
    // The lines below dereference this skill without a check, so a failed add has to end the test
    // here. For the same reason the delete packet comes last.
    ASSERT_NE(nullptr, info->GetLearnedSkill(12));
    EXPECT_EQ(26, UIManager::Get()->GetLastSound());
    EXPECT_TRUE(Dispatch(PacketWriter(771).I32(12).Finish()));
    EXPECT_EQ(0, info->GetLearnedSkill(12)->usable);
    EXPECT_TRUE(Dispatch(PacketWriter(770).I32(12).Finish()));
    EXPECT_EQ(1, info->GetLearnedSkill(12)->usable);
    EXPECT_TRUE(Dispatch(PacketWriter(769).I32(12).Finish()));
    EXPECT_EQ(nullptr, info->GetLearnedSkill(12));
}

TEST_F(SeparateHandlerSkillsTest, LearnableListsOpenTheWindowOfTheirKind)
{
    CGameInfo* info = CGameInfo::Get();
    // After the kind byte come records of 20 bytes, with the flag for learnable at byte 16 of
    // each. Extra bytes again leave a remainder that makes the list refusable.
    auto learnable = [](uint8_t kind, const std::vector<std::pair<int32_t, uint8_t>>& skills, uint32_t extra) {
        PacketWriter w(772, true);
        w.U8(kind);
        for (const auto& s : skills)
            w.I32(s.first).I32(1).Zeros(8).U8(s.second).Zeros(3);
        return w.Zeros(extra).Finish();
    };
    const struct
    {
        uint8_t kind;
        int32_t window;
    } kinds[] = {{1, UIID_SKILLLEARN_COMBAT}, {0, UIID_SKILLLEARN_LIFE}, {2, UIID_SKILLLEARN_LIFE}};
    for (const auto& k : kinds)
    {
        SCOPED_TRACE(int(k.kind));
        // Both windows are closed first, so a window left open by the previous kind cannot satisfy
        // or spoil the checks.
        UIManager::Get()->CloseWindow(UIID_SKILLLEARN_COMBAT);
        UIManager::Get()->CloseWindow(UIID_SKILLLEARN_LIFE);
        EXPECT_TRUE(Dispatch(learnable(k.kind, {{20, 0}, {21, 1}, {22, 0}, {23, 1}}, 0)));
        EXPECT_TRUE(UIManager::Get()->IsWindowOpen(k.window));
        EXPECT_FALSE(UIManager::Get()->IsWindowOpen(k.window == UIID_SKILLLEARN_LIFE ? UIID_SKILLLEARN_COMBAT
                                                                                     : UIID_SKILLLEARN_LIFE));
    }
    const auto& list = info->GetLearnableSkills();
    // Three lists of four were sent, so a size of 4 also shows that each list replaces the one
    // before.
    ASSERT_EQ(4u, list.size());
    // Skills 21 and 23 carry the flag and move to the front. The sort has to be stable: 21 stays
    // before 23, and 20 before 22.
    const int32_t order[4] = {21, 23, 20, 22}; // the learnable first, each group in packet order
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], list[i][0]);
    EXPECT_FALSE(Dispatch(learnable(1, {{20, 0}}, 3)));
    EXPECT_EQ(4u, info->GetLearnableSkills().size()) << "a refused list applies nothing";
}

// Hit and mana points carry over from case to case, so the expected numbers are running totals and
// the order of the cases matters.
TEST_F(SeparateHandlerSkillsTest, SkillUseReachesTheWorldWithItsCosts)
{
    CGameInfo* info = CGameInfo::Get();
    // The totals run as follows: the first use costs 5 and 7, giving 495 and 293; the third costs
    // 10 hit points, giving 485; the fourth costs 3 mana, giving 290.
    info->GetPcStatus()->hp = 500;
    info->GetPcStatus()->maxHp = 1000;
    info->GetPcStatus()->mp = 300;
    info->GetPcStatus()->maxMp = 1000;
    const struct
    {
        const char* what;
        std::vector<uint8_t> packet;
        const char* call;
        int32_t hp;
        int32_t mp;
    } cases[] = {
        {"fired at an object by the player",
         PacketWriter(762)
             .Id64(PLAYER_ID)
             .Id64(SKILLS_OTHER_ID)
             .I32(10)
             .U16(5)
             .U16(7)
             .U16(99)
             .U16(0)
             .I32(1000)
             .Zeros(16)
             .Finish(),
         "PlayerSkillFinish", 495, 293},
        {"fired at a place by another object",
         PacketWriter(763)
             .Id64(SKILLS_OTHER_ID)
             .Vec3(1, 2, 3)
             .I32(10)
             .U16(5)
             .U16(7)
             .U16(0)
             .U16(0)
             .I32(0)
             .Zeros(16)
             .Finish(),
         "FireProjectileAtPosition", 495, 293},
        {"used on an object with results",
         PacketWriter(766, true)
             .Id64(PLAYER_ID)
             .Id64(SKILLS_OTHER_ID)
             .I32(10)
             .U16(10)
             .U16(0)
             .U16(0)
             .U16(0)
             .I32(0)
             .Zeros(8)
             .Finish(),
         "ApplySkillResultsOnObject", 485, 293},
        {"used at a place without results",
         PacketWriter(767, true).Id64(PLAYER_ID).Vec3(0, 0, 0).I32(10).U16(0).U16(3).U16(0).U16(0).I32(0).Finish(),
         "FireProjectileAtPosition", 485, 290},
        {"bullet results", PacketWriter(764, true).I32(10).Id64(SKILLS_OTHER_ID).Zeros(4).Zeros(6).Finish(),
         "ApplySkillResultsAtPosition", 485, 290},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Two cases expect the same world call, so the number of calls is compared before and
        // after instead of against a fixed count.
        const size_t before = Calls(c.call).size();
        EXPECT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(before + 1, Calls(c.call).size());
        EXPECT_EQ(c.hp, info->GetPcStatus()->hp);
        EXPECT_EQ(c.mp, info->GetPcStatus()->mp);
    }
    // The result bytes handed on are those after the head.
    EXPECT_EQ(8, Calls("ApplySkillResultsOnObject").back().args[1]);
    // Packet 764 has four more bytes after the object id that belong to its head; only the six
    // zeros behind them count as results.
    EXPECT_EQ(6, Calls("ApplySkillResultsAtPosition").back().args[1]);
}

// The player's own skill use starts the skill's cool time, with the global cool time on the
// other skills of the quick slots; another object's use starts none. A zone change leaves the
// running cool times counting: the skill used just before it is still cooling after it.
TEST_F(SeparateHandlerSkillsTest, SkillUseStartsACoolTimeThatRunsOnAcrossAZoneChange)
{
    CGameInfo* info = CGameInfo::Get();
    // All costs are zero here, which leaves the cool time as the one thing that varies besides the
    // user and the skill.
    auto fired = [](uint64_t user, int32_t skill, int32_t coolTime) {
        return PacketWriter(762)
            .Id64(user)
            .Id64(SKILLS_OTHER_ID)
            .I32(skill)
            .U16(0)
            .U16(0)
            .U16(0)
            .U16(0)
            .I32(coolTime)
            .Zeros(16)
            .Finish();
    };
    ASSERT_TRUE(Dispatch(fired(SKILLS_OTHER_ID, 11, 60000)));
    EXPECT_EQ(0u, info->GetCoolTimes().count(11));
    ASSERT_TRUE(Dispatch(fired(PLAYER_ID, 10, 60000)));
    ASSERT_EQ(1u, info->GetCoolTimes().count(10));
    // This is a copy, not a reference, so the later check compares the old start with whatever is
    // stored after the zone change.
    const SCoolTime before = info->GetCoolTimes().at(10);
    EXPECT_EQ(60000, before.duration);
    EXPECT_TRUE(Dispatch(PacketWriter(103).Id64(PLAYER_ID).Finish()));
    ASSERT_EQ(1u, info->GetCoolTimes().count(10));
    // An equal start tick shows that the entry was neither restarted nor rebuilt by the zone
    // change.
    EXPECT_EQ(before.startTick, info->GetCoolTimes().at(10).startTick);
}

// The steps share one cast: it begins with 2000, is lengthened and is then cancelled, so each
// check depends on the packets before it.
TEST_F(SeparateHandlerSkillsTest, CastsDelaysCancelsAndTheStreamGauge)
{
    CGameInfo* info = CGameInfo::Get();
    EXPECT_TRUE(Dispatch(PacketWriter(759).Id64(PLAYER_ID).Id64(SKILLS_OTHER_ID).I32(10).I32(2000).Finish()));
    EXPECT_TRUE(UIManager::Get()->IsWindowShowed(UIID_SKILL_CAST_BAR));
    EXPECT_EQ(2000, info->GetCastingTime());
    // The delay names its object. For the other one the casting time must stay at 2000; for the
    // player the 500 is added, giving 2500.
    EXPECT_TRUE(Dispatch(PacketWriter(761).Id64(SKILLS_OTHER_ID).I32(500).Finish()));
    EXPECT_EQ(2000, info->GetCastingTime()) << "another object's delay";
    EXPECT_TRUE(Dispatch(PacketWriter(761).Id64(PLAYER_ID).I32(500).Finish()));
    EXPECT_EQ(2500, info->GetCastingTime());
    EXPECT_TRUE(Dispatch(PacketWriter(758).Id64(PLAYER_ID).Finish()));
    EXPECT_FALSE(UIManager::Get()->IsWindowShowed(UIID_SKILL_CAST_BAR));
    EXPECT_TRUE(HasMessage(PLAYER_ID, ENTM_ACTION_END));
    // A cast at a place by another object shows as a message to that object's entity.
    EXPECT_TRUE(Dispatch(PacketWriter(760).Id64(SKILLS_OTHER_ID).Vec3(0, 0, 0).I32(11).I32(100).Finish()));
    EXPECT_TRUE(HasMessage(SKILLS_OTHER_ID, ENTM_CAST_SKILL));

    const struct
    {
        std::vector<uint8_t> packet;
        // These packets have no payload, so the id alone selects the state. Each start is followed
        // by its end, so every 0 is a real change from 3 or 1.
        uint32_t state;
    } stream[] = {{PacketWriter(313).Finish(), 3},
                  {PacketWriter(314).Finish(), 0},
                  {PacketWriter(309).Finish(), 1},
                  {PacketWriter(310).Finish(), 0}};
    for (const auto& s : stream)
    {
        EXPECT_TRUE(Dispatch(s.packet));
        EXPECT_EQ(s.state, info->GetStreamGaugeState());
    }
    // Events sent by the gauge packets above are dropped, so the counts below belong to packet 312
    // alone.
    UIManager::Get()->ClearSentEvents();
    EXPECT_TRUE(Dispatch(PacketWriter(312).Id64(SKILLS_OTHER_ID).Finish()));
    EXPECT_EQ(0, CountEvents(UIID_STATE, EVENT_STREAM_OFF));
    EXPECT_TRUE(Dispatch(PacketWriter(312).Id64(PLAYER_ID).Finish()));
    EXPECT_EQ(1, CountEvents(UIID_STATE, EVENT_STREAM_OFF));
    // The count is set to 4 first, as a reset from zero would prove nothing.
    info->SetComboCount(4);
    EXPECT_TRUE(Dispatch(PacketWriter(307).Finish()));
    EXPECT_EQ(0, info->GetComboCount());
}

} // namespace
