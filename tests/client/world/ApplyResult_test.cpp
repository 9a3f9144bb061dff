// The skill result lists as bytes: each record kind, a heal of 0, the hit index, a buff added
// twice, a target out of sight in the middle, an unknown kind, a cut tail and an empty list; on an
// object and at a position. What the world sends, in order.
#include "../game/GameStateFixture.h"
#include "client/objects/EntityMessages.h"
#include "client/world/GameWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Builds skill result lists byte by byte, hands them to the world and compares the messages it
// sends. Record lays out one entry and Join strings entries into a list, while the fixture sets up
// a world with a caster, two targets and recording on. The message tests call one of the two apply
// methods and then Sent, which turns the recorded messages into text and empties the record, so a
// case sees its own messages alone. The expected texts come from Msg, which must keep the exact
// format that Sent writes.
constexpr uint64_t kCaster = 1;
constexpr uint64_t kTarget = 2;
constexpr uint64_t kOther = 3;
// The fixture adds no object under this id, so it serves both as a target and as a caster that the
// world cannot find.
constexpr uint64_t kAbsent = 99;
constexpr int32_t kSkill = 10;

using Bytes = std::vector<uint8_t>;

// Stores the low byte first whatever the host's byte order: -30 becomes E2 FF FF FF. The caller
// must leave four bytes from the offset on, because the vector's index is not checked.
void ApplyResultPut32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// One record of its kind's size: 16 bytes for kinds 3 and 7-12, 32 for kind 4, else 24.
Bytes Record(uint8_t kind, uint64_t target, int32_t value = 0, uint8_t critical = 0, int32_t buffType = 0,
             int16_t buffValue16 = 0, int32_t buffValue2 = 0)
{
    // A kind above 12 falls into the 16-byte group too, so the unknown kind 13 in the test is a
    // whole record and not a cut one.
    const size_t size = kind == 4 ? 32 : (kind == 3 || kind >= 7 ? 16 : 24);
    Bytes b(size, 0);
    b[0] = kind;
    // The 64-bit id goes in as two halves, low half first, which makes bytes 8 to 15 one
    // little-endian number.
    ApplyResultPut32(b, 8, static_cast<uint32_t>(target));
    ApplyResultPut32(b, 12, static_cast<uint32_t>(target >> 32));
    // A 16-byte record ends right after the target, so a value passed for such a kind is dropped;
    // writing it would run past the vector.
    if (size >= 24)
    {
        ApplyResultPut32(b, 16, static_cast<uint32_t>(value));
        b[20] = critical;
    }
    if (size == 32)
    {
        // In a 32-byte record this covers bytes 20 to 23 and so overwrites the critical byte set
        // just before. The value at byte 16 stays.
        ApplyResultPut32(b, 20, static_cast<uint32_t>(buffType));
        b[24] = static_cast<uint8_t>(buffValue16);
        b[25] = static_cast<uint8_t>(buffValue16 >> 8);
        ApplyResultPut32(b, 28, static_cast<uint32_t>(buffValue2));
    }
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    // Nothing separates or counts the records, so a reader finds the next one only by knowing the
    // size of each kind.
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ApplyResultTest : public GameStateTest
{
protected:
    void SetUp() override
    {
        // Written before the base SetUp, so the table is in place for whatever that loads. Its id
        // 3 is the buff type that the buff test's records carry.
        WriteXml("BuffInfo.xml", "<R><buff id='3' buffExp='b' imageName='i' smallImageName='s' buffType='0' "
                                 "stun='0'/></R>");
        GameStateTest::SetUp();
        CGameWorld::Create();
        // None of the three objects has this id, so neither caster nor target is the local player.
        m_info->SetPlayerId(50);
        World()->AddObject(kCaster, OBJECT_KIND_PC, "caster");
        World()->AddObject(kTarget, OBJECT_KIND_MONSTER, "target");
        World()->AddObject(kOther, OBJECT_KIND_MONSTER, "other");
        // Switched on last, which keeps anything sent while the objects are added out of the first
        // case.
        World()->SetRecording(true);
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        GameStateTest::TearDown();
    }
    CGameWorld* World() { return CGameWorld::Get(); }
    // "object message a1 a2" for every message sent.
    std::vector<std::string> Sent()
    {
        std::vector<std::string> sent;
        for (const SEntityMessageRecord& m : World()->GetEntityMessages())
            sent.push_back(std::to_string(m.objectId) + " " + std::to_string(m.message) + " " + std::to_string(m.arg1) +
                           " " + std::to_string(m.arg2));
        World()->ClearRecords();
        return sent;
    }
};

std::string Msg(uint64_t object, int32_t message, int64_t a1 = 0, int64_t a2 = 0)
{
    return std::to_string(object) + " " + std::to_string(message) + " " + std::to_string(a1) + " " + std::to_string(a2);
}

// A launch comes before the message of each applied record, even if the target is the same: three
// hits in one list expect three launches.
const std::string kLaunchOnTarget = Msg(kCaster, ENTM_LAUNCH_SKILL, kTarget, kSkill);
const std::string kLaunchOnOther = Msg(kCaster, ENTM_LAUNCH_SKILL, kOther, kSkill);

TEST_F(ApplyResultTest, ListsOnAnObject)
{
    struct SCase
    {
        const char* name;
        Bytes bytes;
        std::vector<std::string> expected;
    };
    const Bytes hit = Record(0, kTarget, -30, 1);
    // Damage arrives negative and is sent positive, so -30 becomes 30. The second argument of a
    // hit is the number of kind 0 records before it: in the three-record case the first hit gets
    // 0, the kind 1 record gets 1 without raising the count, and the last hit gets 1 again. The
    // cut tail has 20 of its 24 bytes.
    const SCase cases[] = {
        {"empty", {}, {}},
        {"damage", hit, {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 30, 0)}},
        {"heal", Record(0, kTarget, 5), {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_EFFECT, kSkill, 5)}},
        {"heal of 0 is damage 0", Record(0, kTarget, 0), {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 0, 0)}},
        {"the hit index counts hit-point records only",
         Join({hit, Record(1, kTarget, -4), hit}),
         {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 30, 0), kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 4, 1),
          kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 30, 1)}},
        {"life points", Record(2, kTarget, -2), {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 2, 0)}},
        {"looting", Record(3, kTarget), {kLaunchOnTarget, Msg(kCaster, ENTM_STOP_EFFECTS, 8, 1)}},
        {"vehicle", Record(5, kTarget, 7), {kLaunchOnTarget, Msg(kCaster, ENTM_MOUNT, 7)}},
        {"reactions 7 to 12",
         Join({Record(7, kTarget), Record(8, kTarget), Record(9, kTarget), Record(10, kTarget), Record(11, kTarget),
               Record(12, kTarget)}),
         {kLaunchOnTarget, Msg(kTarget, ENTM_HIT_NUMBER_ONLY, 3), kLaunchOnTarget,
          Msg(kTarget, ENTM_HIT_NUMBER_ONLY, 4), kLaunchOnTarget, Msg(kTarget, ENTM_HIT_NUMBER_ONLY, 3),
          kLaunchOnTarget, Msg(kTarget, ENTM_HIT_NUMBER_ONLY, 3), kLaunchOnTarget,
          Msg(kTarget, ENTM_HIT_NUMBER_ONLY, 6), kLaunchOnTarget, Msg(kTarget, ENTM_HIT_NUMBER_ONLY, 5)}},
        {"a target out of sight is skipped by its size",
         Join({Record(0, kAbsent, -1), Record(0, kOther, -8)}),
         {kLaunchOnOther, Msg(kCaster, ENTM_SKILL_HIT, 8, 0)}},
        {"an unknown kind ends the list",
         Join({hit, Record(13, kTarget), Record(0, kOther, -1)}),
         {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 30, 0)}},
        {"a cut tail is not read",
         Join({hit, Bytes(hit.begin(), hit.begin() + 20)}),
         {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 30, 0)}},
        {"a tail shorter than a kind byte's record",
         Join({hit, Bytes{4, 0, 0}}),
         {kLaunchOnTarget, Msg(kCaster, ENTM_SKILL_HIT, 30, 0)}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The empty list goes in as null with size 0, so the size must be looked at before the
        // pointer.
        World()->ApplySkillResultsOnObject(kCaster, kSkill, static_cast<uint32_t>(c.bytes.size()),
                                           c.bytes.empty() ? nullptr : c.bytes.data());
        EXPECT_EQ(Sent(), c.expected);
    }
    // Without the caster in sight nothing is applied.
    World()->ApplySkillResultsOnObject(kAbsent, kSkill, static_cast<uint32_t>(hit.size()), hit.data());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ApplyResultTest, ListsAtAPosition)
{
    // At a position the messages go to the target itself, with no launch, and damage and healing
    // carry the skill id. The kind 1 record expects no message here, so five records give four.
    const Bytes bytes = Join({Record(0, kTarget, -30, 1), Record(0, kTarget, 6), Record(1, kTarget, -4),
                              Record(3, kTarget), Record(5, kTarget, 2)});
    World()->ApplySkillResultsAtPosition(kCaster, kSkill, static_cast<uint32_t>(bytes.size()), bytes.data());
    EXPECT_EQ(Sent(), (std::vector<std::string>{Msg(kTarget, ENTM_DAMAGED_BY_SKILL, 30, kSkill),
                                                Msg(kTarget, ENTM_HEALED_BY_SKILL, 6, kSkill),
                                                Msg(kTarget, ENTM_FALL_OR_STAND), Msg(kTarget, ENTM_MOUNT, 2)}));
}

TEST_F(ApplyResultTest, ABuffAddedTwiceReplacesTheFirstAndRemovalGoesByItsType)
{
    // The two records differ only in the value at byte 16, which ends up as the instance id; that
    // tells which of them survived.
    const Bytes first = Record(4, kTarget, 700, 0, 3, 1, 5000);
    const Bytes second = Record(4, kTarget, 701, 0, 3, 1, 5000);
    const Bytes both = Join({first, second});
    World()->ApplySkillResultsOnObject(kCaster, kSkill, static_cast<uint32_t>(both.size()), both.data());
    // Read again after the removal, so this has to be the live map and not a copy.
    const auto& buffs = m_info->GetObjectBuffs();
    ASSERT_EQ(buffs.count(static_cast<int64_t>(kTarget)), 1u);
    ASSERT_EQ(buffs.at(static_cast<int64_t>(kTarget)).size(), 1u);
    EXPECT_EQ(buffs.at(static_cast<int64_t>(kTarget)).front().instanceId, 701);

    // Removal names the instance; the state is switched off by the buff's own type.
    const Bytes removal = Record(6, kTarget, 701);
    World()->ApplySkillResultsOnObject(kCaster, kSkill, static_cast<uint32_t>(removal.size()), removal.data());
    // Dropping the target's entry and leaving an empty list both count as removed.
    EXPECT_TRUE(buffs.count(static_cast<int64_t>(kTarget)) == 0 || buffs.at(static_cast<int64_t>(kTarget)).empty());
    bool switchedOff = false;
    // The argument must be 3, the buff's type; the removal record itself holds only the instance
    // 701.
    for (const SWorldCallRecord& call : World()->GetCalls())
        if (call.call == "NotifyBuffRemoved" && call.objectId == kTarget && call.args == std::vector<int64_t>{3})
            switchedOff = true;
    EXPECT_TRUE(switchedOff);
}
} // namespace
