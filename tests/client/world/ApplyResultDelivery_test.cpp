// The skill result lists reach the objects themselves: each record's messages arrive at the right
// object from the right sender, with the record the object reads (the skill hit of the caster,
// the hit a target shows itself) or the plain value. A real monster as caster turns a damage
// result into its pending hit on the target.
#include "../game/GameStateFixture.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "DeliveryLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// The caster, the target and the other object get probes in SetUp; the monster and the prey are
// made by the last test. No object has the player's id or the absent id.
constexpr uint64_t DELIVERY_CASTER = 1;
constexpr uint64_t DELIVERY_TARGET = 2;
constexpr uint64_t DELIVERY_OTHER = 3;
constexpr uint64_t DELIVERY_MONSTER = 4;
constexpr uint64_t DELIVERY_PREY = 5;
constexpr uint64_t DELIVERY_PLAYER = 50;
constexpr uint64_t DELIVERY_ABSENT = 99;
constexpr int32_t DELIVERY_SKILL = 10;

using DeliveryBytes = std::vector<uint8_t>;

// Turns the two message arguments into text that expectations can be compared with. For the skill
// messages the first argument is the address of a record, so its fields are printed in place of
// the address: skill 10, critical 1, value 30 and a second argument of 0 give "{10,1,30} 0".
std::string DeliveryArgs(int32_t id, intptr_t a1, intptr_t a2)
{
    if (id == ENTM_LAUNCH_SKILL || id == ENTM_SKILL_HIT || id == ENTM_SKILL_EFFECT)
    {
        // A null record is printed as such and not followed.
        if (a1 == 0)
            return "null " + std::to_string(a2);
        SSkillHitRecord hit;
        std::memcpy(&hit, reinterpret_cast<const void*>(a1), sizeof(hit));
        return "{" + std::to_string(hit.skillId) + "," + std::to_string(hit.critical) + "," +
               std::to_string(hit.value) + "} " + std::to_string(a2);
    }
    // These two carry the other record type, printed as value, hit kind and detail id, so
    // "{30,3,10} 0" means 30 points, kind 3, from skill 10.
    if (id == ENTM_DAMAGED_BY_SKILL || id == ENTM_HEALED_BY_SKILL)
    {
        if (a1 == 0)
            return "null " + std::to_string(a2);
        SPcHitRecord hit;
        std::memcpy(&hit, reinterpret_cast<const void*>(a1), sizeof(hit));
        return "{" + std::to_string(hit.value) + "," + std::to_string(hit.hitKind) + "," +
               std::to_string(hit.detailId) + "} " + std::to_string(a2);
    }
    return std::to_string(a1) + " " + std::to_string(a2);
}

// Stands in the world like an ordinary object but only logs what it receives. OnMessage does not
// call the base class, so no real reaction runs and no follow-up message can blur the log. It
// keeps a reference to the log, which must outlive it.
class CApplyResultProbe : public CGameObject
{
public:
    CApplyResultProbe(SDeliveryLog& log, const std::string& name) : m_log(log), m_name(name)
    {
        // Names are looked up by address, so this lets the object also be named when it is the
        // sender of a message to another one.
        m_log.names[this] = name;
    }
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        // The text is built while the message is being handled, so the log does not depend on the
        // record afterwards. The format is receiver, "<", sender, message id and arguments, and
        // Got must build exactly the same.
        m_log.lines.push_back(m_name + "<" + m_log.NameOf(sender) + " " + std::to_string(id) + " " +
                              DeliveryArgs(id, a1, a2));
        return 0;
    }

private:
    SDeliveryLog& m_log;
    std::string m_name;
};

// Writes the low byte first, whatever the host's byte order: -30 is stored as E2 FF FF FF. The
// caller must make sure that four bytes from the given position lie inside the buffer.
void DeliveryPut32(DeliveryBytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// One record of its kind's size: 16 bytes for kinds 3 and 7-12, else 24 (no buffs here).
DeliveryBytes DeliveryRecord(uint8_t kind, uint64_t target, int32_t value = 0, uint8_t critical = 0)
{
    // The size follows from the kind alone. For the 16-byte kinds the value and critical arguments
    // are dropped, and the unknown kind 13 also gets 16 bytes.
    const size_t size = kind == 3 || kind >= 7 ? 16 : 24;
    DeliveryBytes b(size, 0);
    b[0] = kind;
    // The 64-bit target id is stored as two halves, low half at offset 8 and high half at 12.
    DeliveryPut32(b, 8, static_cast<uint32_t>(target));
    DeliveryPut32(b, 12, static_cast<uint32_t>(target >> 32));
    if (size >= 24)
    {
        // The signed value sits at offset 16 and the critical flag is the single byte at 20. Bytes
        // not written here stay 0.
        DeliveryPut32(b, 16, static_cast<uint32_t>(value));
        b[20] = critical;
    }
    return b;
}

// Puts the records end to end in the given order with nothing between them, the layout the world
// receives as one block with its total size.
DeliveryBytes DeliveryJoin(std::initializer_list<DeliveryBytes> parts)
{
    DeliveryBytes all;
    for (const DeliveryBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds an expected log line in the format of the probe's OnMessage; the two must be changed
// together.
std::string Got(const char* receiver, const char* sender, int32_t message, const std::string& args)
{
    return std::string(receiver) + "<" + sender + " " + std::to_string(message) + " " + args;
}

// Fixture with a world that holds three probes sharing one log. The world is created after the
// engine has started and destroyed before it is shut down. The log is a member of the fixture, so
// it is still there while the world is being destroyed.
class ApplyResultDeliveryTest : public GameStateTest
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
        m_info->SetPlayerId(DELIVERY_PLAYER);
        CGameWorld::Create();
        // The world is named too, since it appears as the sender of the fall-or-stand message.
        m_log.names[World()] = "world";
        AddProbe(DELIVERY_CASTER, "caster");
        AddProbe(DELIVERY_TARGET, "target");
        AddProbe(DELIVERY_OTHER, "other");
    }
    void TearDown() override
    {
        CGameWorld::Destroy();
        if (!m_bEngineStarted)
            NiShutDownEngine();
        GameStateTest::TearDown();
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    // The id is first registered with its kind and name, and the probe is then attached under the
    // same id, which is how records that name this id find it.
    void AddProbe(uint64_t id, const char* name)
    {
        ASSERT_TRUE(World()->AddObject(id, OBJECT_KIND_MONSTER, name));
        World()->AddGameObject(new CApplyResultProbe(m_log, name), id);
    }
    // Hands out the logged lines and leaves the log empty, so that each comparison sees only the
    // messages since the last one.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_log.lines);
        return lines;
    }
    SDeliveryLog m_log;
    bool m_bEngineStarted = false;
};

// The arguments of the launch message that precedes a record's own: skill 10 with no critical, no
// value and a second argument of 1. The 10 is DELIVERY_SKILL written out, so the two must match.
const std::string kDeliveryLaunch = "{10,0,0} 1";

// On this path the caster receives most of the messages, because it plays the skill on the target.
// The sign of the value picks the message: zero or less gives a skill hit with the amount made
// positive, and more than zero gives a skill effect.
TEST_F(ApplyResultDeliveryTest, EachRecordOnAnObjectReachesItsObject)
{
    struct SCase
    {
        const char* name;
        DeliveryBytes bytes;
        std::vector<std::string> expected;
    };
    const DeliveryBytes hit = DeliveryRecord(0, DELIVERY_TARGET, -30, 1);
    // Expected once for each record whose target is in the world, so two records on the same
    // target launch twice.
    const std::string launchOnTarget = Got("caster", "target", ENTM_LAUNCH_SKILL, kDeliveryLaunch);
    // In the hit index case the first kind 0 record gets 0 and moves the index on. The kind 1
    // record gets 1 without moving it, so the last kind 0 record also gets 1. A record for an
    // absent target does not move it either. INT32_MIN has no positive counterpart in 32 bits, so
    // its damage stops at 2147483647. The cut record has 20 of its 24 bytes. After the unknown
    // kind 13 even a complete record is not delivered.
    const SCase cases[] = {
        {"empty", {}, {}},
        {"damage: the caster plays the hit on the target",
         hit,
         {launchOnTarget, Got("caster", "target", ENTM_SKILL_HIT, "{10,1,30} 0")}},
        {"heal",
         DeliveryRecord(0, DELIVERY_TARGET, 5),
         {launchOnTarget, Got("caster", "target", ENTM_SKILL_EFFECT, "{10,0,5} 0")}},
        {"a heal of 0 is damage 0",
         DeliveryRecord(0, DELIVERY_TARGET, 0),
         {launchOnTarget, Got("caster", "target", ENTM_SKILL_HIT, "{10,0,0} 0")}},
        {"the hit index counts hit-point records only",
         DeliveryJoin({hit, DeliveryRecord(1, DELIVERY_OTHER, -4), DeliveryRecord(2, DELIVERY_TARGET, 3), hit}),
         {launchOnTarget, Got("caster", "target", ENTM_SKILL_HIT, "{10,1,30} 0"),
          Got("caster", "other", ENTM_LAUNCH_SKILL, kDeliveryLaunch),
          Got("caster", "other", ENTM_SKILL_HIT, "{10,0,4} 1"), launchOnTarget,
          Got("caster", "target", ENTM_SKILL_EFFECT, "{10,0,3} 0"), launchOnTarget,
          Got("caster", "target", ENTM_SKILL_HIT, "{10,1,30} 1")}},
        {"the most negative value shows the largest damage",
         DeliveryRecord(0, DELIVERY_TARGET, INT32_MIN),
         {launchOnTarget, Got("caster", "target", ENTM_SKILL_HIT, "{10,0,2147483647} 0")}},
        {"looting stops the caster's casting effect",
         DeliveryRecord(3, DELIVERY_TARGET),
         {launchOnTarget, Got("caster", "-", ENTM_STOP_EFFECTS, "8 1")}},
        {"a vehicle mounts the caster",
         DeliveryRecord(5, DELIVERY_TARGET, 7),
         {launchOnTarget, Got("caster", "-", ENTM_MOUNT, "7 0")}},
        {"reactions reach the target from the caster",
         DeliveryJoin({DeliveryRecord(8, DELIVERY_TARGET), DeliveryRecord(11, DELIVERY_OTHER)}),
         {launchOnTarget, Got("target", "caster", ENTM_HIT_NUMBER_ONLY, "4 0"),
          Got("caster", "other", ENTM_LAUNCH_SKILL, kDeliveryLaunch),
          Got("other", "caster", ENTM_HIT_NUMBER_ONLY, "6 0")}},
        {"a target out of sight gets nothing and the next record still arrives",
         DeliveryJoin({DeliveryRecord(0, DELIVERY_ABSENT, -1), DeliveryRecord(0, DELIVERY_OTHER, -8)}),
         {Got("caster", "other", ENTM_LAUNCH_SKILL, kDeliveryLaunch),
          Got("caster", "other", ENTM_SKILL_HIT, "{10,0,8} 0")}},
        {"a cut record is not delivered",
         DeliveryJoin({hit, DeliveryBytes(hit.begin(), hit.begin() + 20)}),
         {launchOnTarget, Got("caster", "target", ENTM_SKILL_HIT, "{10,1,30} 0")}},
        {"an unknown kind ends the list",
         DeliveryJoin({hit, DeliveryRecord(13, DELIVERY_TARGET), DeliveryRecord(0, DELIVERY_OTHER, -1)}),
         {launchOnTarget, Got("caster", "target", ENTM_SKILL_HIT, "{10,1,30} 0")}},
    };
    // All cases run in the same world, so the hit index has to start at 0 again with every call.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The empty case passes a size of 0 with a null pointer, which must be accepted and send
        // nothing.
        World()->ApplySkillResultsOnObject(DELIVERY_CASTER, DELIVERY_SKILL, static_cast<uint32_t>(c.bytes.size()),
                                           c.bytes.empty() ? nullptr : c.bytes.data());
        EXPECT_EQ(Take(), c.expected);
    }
}

// Here the targets receive the results themselves. The hit kind in their record combines sign and
// critical flag: 2 for damage, 3 for critical damage, 5 for a heal and 6 for a critical heal.
TEST_F(ApplyResultDeliveryTest, EachRecordAtAPositionReachesItsTarget)
{
    // Eight records lead to seven messages, because the kind 3 record sends none on this path. The
    // kind 1 record makes the target fall or stand and shows no number. The vehicle record mounts
    // its target, where the same kind on an object mounts the caster.
    const DeliveryBytes bytes =
        DeliveryJoin({DeliveryRecord(0, DELIVERY_TARGET, -30, 1), DeliveryRecord(0, DELIVERY_OTHER, -2),
                      DeliveryRecord(0, DELIVERY_TARGET, 6), DeliveryRecord(0, DELIVERY_TARGET, 6, 1),
                      DeliveryRecord(1, DELIVERY_TARGET, -4), DeliveryRecord(3, DELIVERY_TARGET),
                      DeliveryRecord(5, DELIVERY_OTHER, 2), DeliveryRecord(7, DELIVERY_TARGET)});
    World()->ApplySkillResultsAtPosition(DELIVERY_CASTER, DELIVERY_SKILL, static_cast<uint32_t>(bytes.size()),
                                         bytes.data());
    // No launch per record; the target shows its own number, from the caster.
    EXPECT_EQ(Take(), (std::vector<std::string>{Got("target", "caster", ENTM_DAMAGED_BY_SKILL, "{30,3,10} 0"),
                                                Got("other", "caster", ENTM_DAMAGED_BY_SKILL, "{2,2,10} 0"),
                                                Got("target", "caster", ENTM_HEALED_BY_SKILL, "{6,5,10} 0"),
                                                Got("target", "caster", ENTM_HEALED_BY_SKILL, "{6,6,10} 0"),
                                                Got("target", "world", ENTM_FALL_OR_STAND, "0 0"),
                                                Got("other", "-", ENTM_MOUNT, "2 0"),
                                                Got("target", "caster", ENTM_HIT_NUMBER_ONLY, "3 0")}));
}

// A monster that used a skill on another: its damage results become the caster's own pending
// hits on that target (the numbers show when they land).
TEST_F(ApplyResultDeliveryTest, AMonsterCasterKeepsTheDamageAsItsPendingHits)
{
    // Fills in just what these two objects need; the direction is set to a unit vector along the
    // first axis.
    auto make = [](uint64_t id, const char* name) {
        SMakeObjectInfo info;
        info.id = id;
        info.name = name;
        info.kind = OBJECT_KIND_MONSTER;
        info.direction[0] = 1.0f;
        return info;
    };
    // MakeNpc builds real characters instead of probes. The cast is needed because the pending
    // hits are read from CCharacter, and a null result ends the test before it is used.
    auto* monster = dynamic_cast<CCharacter*>(World()->MakeNpc(make(DELIVERY_MONSTER, "wolf")));
    auto* prey = dynamic_cast<CCharacter*>(World()->MakeNpc(make(DELIVERY_PREY, "deer")));
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(prey, nullptr);
    // Two damage results, the first critical, and one heal, all on the same prey.
    const DeliveryBytes bytes =
        DeliveryJoin({DeliveryRecord(0, DELIVERY_PREY, -30, 1), DeliveryRecord(0, DELIVERY_PREY, -5),
                      DeliveryRecord(0, DELIVERY_PREY, 8)});
    World()->ApplySkillResultsOnObject(DELIVERY_MONSTER, DELIVERY_SKILL, static_cast<uint32_t>(bytes.size()),
                                       bytes.data());
    std::vector<std::pair<int32_t, int32_t>> hits; // value, kind
    // One target can have several pending hits, so the whole range under its pointer is read and
    // not just the first entry.
    const auto range = monster->GetTargetMap().equal_range(prey);
    for (auto it = range.first; it != range.second; ++it)
    {
        EXPECT_EQ(it->second.detailId, DELIVERY_SKILL);
        // The amounts are stored as positive numbers with the kind beside them: -30 with the
        // critical flag becomes 30 and kind 3, and plain -5 becomes 5 and kind 2.
        hits.emplace_back(it->second.value, it->second.hitKind);
    }
    // The heal is not a hit of the monster's.
    EXPECT_EQ(hits, (std::vector<std::pair<int32_t, int32_t>>{{30, 3}, {5, 2}}));
    // The three probes are still in the world, and none of them may receive anything from a skill
    // between two other objects.
    EXPECT_TRUE(Take().empty());
}
} // namespace
