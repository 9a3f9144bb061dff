// The casting, skill, weapon-attack, death and number services reach the objects themselves:
// each message arrives at the right object from the right sender with the value or record the
// object reads; an id out of sight and an object of the wrong kind get nothing. The real objects
// turn a weapon hit into their pending hits, and the packets end at the objects.
#include "../game/GameStateFixture.h"
#include "../net/NetTestFixture.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/objects/Pc.h"
#include "client/tables/ModelsInfo.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"
#include "support/net/PacketWriter.h"
#include "DeliveryLog.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// Ids of the probes that the fixture puts into the world. COMBAT_ABSENT is never added, so looking
// it up finds no object.
constexpr uint64_t COMBAT_CASTER = 1;
constexpr uint64_t COMBAT_TARGET = 2;
constexpr uint64_t COMBAT_BOARD = 3;
constexpr uint64_t COMBAT_OTHER_PC = 4;
constexpr uint64_t COMBAT_DUAL = 5;
constexpr uint64_t COMBAT_PLAYER = 50;
constexpr uint64_t COMBAT_ABSENT = 99;

using SCombatLog = SDeliveryLog;

// Copies a record out of a message argument that carries an address. The address must not be null
// and must point to a whole T, which is why CombatArgs deals with null arguments before it calls
// this.
template <typename T>
T CombatRead(intptr_t pointer)
{
    T record;
    std::memcpy(&record, reinterpret_cast<const void*>(pointer), sizeof(record));
    return record;
}

// The attack index is the animation variant, chosen at random: "v" stands for any of the three.
std::string CombatAttack(intptr_t pointer)
{
    const SAttackRecord a = CombatRead<SAttackRecord>(pointer);
    const bool variant = a.attackIndex >= 0 && a.attackIndex <= 2;
    // An index outside 0 to 2 is printed as its number, so it fails the comparison instead of
    // passing as "v". The ratio is printed in rounded thousandths, which keeps float text out of
    // the expected lines: 0.5 becomes 500 and 2.0 becomes 2000.
    return "{" + std::to_string(a.value) + "," + std::to_string(a.extraValue) + "," + std::to_string(a.critical) + "," +
           (variant ? std::string("v") : std::to_string(a.attackIndex)) + "," +
           std::to_string(static_cast<int>(a.aniRatio * 1000.0f + 0.5f)) + "," + std::to_string(a.detailId) + "," +
           std::to_string(a.playMotion) + "," + std::to_string(a.hasDelay) + "," + std::to_string(a.delay) + "}";
}

// Turns the two raw arguments of a message into text. What they mean depends on the message id: an
// address of a record, an entity or a plain number. The record has to be read here, while the
// message is being delivered, because the log keeps text and no pointers.
std::string CombatArgs(const SCombatLog& log, int32_t id, intptr_t a1, intptr_t a2)
{
    // These messages carry a record in the first argument, so a null there is logged as text and
    // not dereferenced in the cases below.
    if (id != ENTM_IS_TARGET && a1 == 0 &&
        (id == ENTM_ATTACK_NORMAL || id == ENTM_DOUBLE_ATTACK_NORMAL || id == ENTM_LAUNCH_SKILL ||
         id == ENTM_HIT_NUMBER_RECORD))
        return "null " + std::to_string(a2);
    switch (id)
    {
    case ENTM_ATTACK_NORMAL: return CombatAttack(a1) + " " + std::to_string(a2);
    // The second hand's record may be null on its own; the first has already been checked above.
    case ENTM_DOUBLE_ATTACK_NORMAL: return CombatAttack(a1) + " " + (a2 ? CombatAttack(a2) : std::string("null"));
    case ENTM_LAUNCH_SKILL: {
        const SSkillHitRecord hit = CombatRead<SSkillHitRecord>(a1);
        return "{" + std::to_string(hit.skillId) + "," + std::to_string(hit.critical) + "," +
               std::to_string(hit.value) + "} " + std::to_string(a2);
    }
    case ENTM_HIT_NUMBER_RECORD: {
        // The number record is read as four plain words. In the expected lines the first is the
        // amount without its sign and the second tells a loss (0) from a gain (2).
        const auto words = CombatRead<std::array<int32_t, 4>>(a1);
        return "{" + std::to_string(words[0]) + "," + std::to_string(words[1]) + "," + std::to_string(words[2]) + "," +
               std::to_string(words[3]) + "}";
    }
    // Here the first argument is the skill number itself and the second is the address of three
    // floats, so the null check is on the second. Coordinates are cut to whole numbers, so a test
    // position needs whole values to be compared exactly.
    case ENTM_LAUNCH_SKILL_TO_POS: {
        if (a2 == 0)
            return std::to_string(a1) + " null";
        const auto p = CombatRead<std::array<float, 3>>(a2);
        return std::to_string(a1) + " (" + std::to_string(static_cast<int>(p[0])) + "," +
               std::to_string(static_cast<int>(p[1])) + "," + std::to_string(static_cast<int>(p[2])) + ")";
    }
    // Both arguments are addresses: the keys found for the event, and the values the caller passed
    // on. A null in either gives one short word.
    case ENTM_PLAY_EVENT_EFFECT: {
        if (a1 == 0 || a2 == 0)
            return "null";
        const auto* keys = reinterpret_cast<const SEffectKeys*>(a1);
        const auto* play = reinterpret_cast<const SEventEffectPlay*>(a2);
        return "motion " + std::to_string(keys->motionId) + " {" + std::to_string(play->value) + "," +
               std::to_string(play->playAnimation) + "}";
    }
    // The address differs from run to run, so the entity is logged by the name its probe
    // registered.
    case ENTM_IS_TARGET: return log.NameOf(reinterpret_cast<const CEntity*>(a1)) + " " + std::to_string(a2);
    default: return std::to_string(a1) + " " + std::to_string(a2);
    }
}

// Logs every message and does nothing else; as a CPc it passes the world's player-character
// checks.
template <class Base>
class CCombatProbe : public Base
{
public:
    // The probe registers its own address under its name, so it can be printed as a sender or a
    // target as well as a receiver.
    CCombatProbe(SCombatLog& log, const std::string& name) : m_log(log), m_name(name) { m_log.names[this] = name; }
    // The base class is not called, so a message ends here and has no effect on the object. The
    // log therefore shows what the world sends, without messages that a real object might send in
    // response.
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override
    {
        // The weapon queries are answered (no weapon), not logged.
        if (id == ENTM_GET_RIGHT_WEAPON || id == ENTM_GET_LEFT_WEAPON)
            return 0;
        // The layout is receiver, "<", sender, message id and arguments. CombatGot builds the
        // expected lines in the same layout, so the two must change together.
        m_log.lines.push_back(m_name + "<" + m_log.NameOf(sender) + " " + std::to_string(id) + " " +
                              CombatArgs(m_log, id, a1, a2));
        return 0;
    }

private:
    // Held by reference: the log has to outlive the probes. It is a fixture member, so it still
    // exists while TearDown runs.
    SCombatLog& m_log;
    std::string m_name;
};

// Builds the line a probe would log, so a case names its receiver, sender and message and writes
// out just the arguments.
std::string CombatGot(const char* receiver, const char* sender, int32_t message, const std::string& args)
{
    return std::string(receiver) + "<" + sender + " " + std::to_string(message) + " " + args;
}

// One hand's hit as packet 306 carries it: the kind byte (2 critical), a value, damage, extra.
SWeaponHit CombatHit(uint8_t kind, int32_t damage, int32_t extra)
{
    // Damage goes into the first four bytes of the rest and the extra damage into the next four.
    // The 77 turns up in no expected line, so a service that took the wrong word for the damage
    // would be noticed.
    SWeaponHit hit;
    hit.word0 = kind;
    hit.word1 = 77;
    std::memcpy(hit.rest, &damage, 4);
    std::memcpy(hit.rest + 4, &extra, 4);
    return hit;
}

// Starts the engine unless it is already running and remembers which it was, so that
// CombatStopEngine shuts down only an engine started here. Tests in one process can then share a
// running engine.
void CombatStartEngine(bool& started)
{
    started = NiStaticDataManager::IsStarted();
    if (!started)
    {
        NiMainLibraryStartup();
        NiStartUpEngine();
    }
}

void CombatStopEngine(bool started)
{
    if (!started)
        NiShutDownEngine();
}

class CombatDeliveryTest : public GameStateTest
{
protected:
    // The event table is written before the base set-up, so the file is in place for whatever is
    // loaded from then on. The engine and the player's id come before the world, and the world
    // before its probes.
    void SetUp() override
    {
        // Event 5 of the player characters of the first tribe-gender (a probe's shape).
        WriteXml("PcEventEffect.xml", "<R><Pam><Male><EventEffect eventID='5' eventName='stream'><eventState>"
                                      "<m motionID='4100'/></eventState></EventEffect></Male></Pam></R>");
        GameStateTest::SetUp();
        CombatStartEngine(m_bEngineStarted);
        m_info->SetPlayerId(COMBAT_PLAYER);
        CGameWorld::Create();
        World()->SetRecording(true);
        // The world is itself the sender of the skill event message, so it needs a name in the log
        // too.
        m_log.names[World()] = "world";
        AddProbe<CGameObject>(COMBAT_CASTER, OBJECT_KIND_MONSTER, "caster");
        AddProbe<CGameObject>(COMBAT_TARGET, OBJECT_KIND_MONSTER, "target");
        AddProbe<CGameObject>(COMBAT_BOARD, OBJECT_KIND_QUEST_BOARD, "board");
        // Kind and class are set apart on purpose: "pc" has the player-character kind but is a
        // plain CGameObject, while "dual" is a CPc. Hits with both hands and skill events are
        // expected on "dual", which passes checks on the class as well.
        AddProbe<CGameObject>(COMBAT_OTHER_PC, OBJECT_KIND_PC, "pc");
        AddProbe<CPc>(COMBAT_DUAL, OBJECT_KIND_PC, "dual");
        // The player is a plain CGameObject probe as well. It therefore gets messages meant for
        // the player but does not count as a CPc when it attacks with both hands.
        auto* player = new CCombatProbe<CGameObject>(m_log, "player");
        World()->SetPlayer(player, COMBAT_PLAYER);
    }
    void TearDown() override
    {
        // The world goes first, while the engine still runs and the log its probes refer to still
        // exists.
        CGameWorld::Destroy();
        CombatStopEngine(m_bEngineStarted);
        GameStateTest::TearDown();
    }
    static CGameWorld* World() { return CGameWorld::Get(); }
    // Enters the id with its kind and name first and then attaches the probe under the same id. A
    // failed ASSERT_TRUE leaves this helper alone, so SetUp would carry on with the next probe.
    template <class Base>
    void AddProbe(uint64_t id, int32_t kind, const char* name)
    {
        ASSERT_TRUE(World()->AddObject(id, kind, name));
        World()->AddGameObject(new CCombatProbe<Base>(m_log, name), id);
    }
    // Hands over the lines and leaves the log empty, so each check sees what was sent since the
    // last one. Nothing empties it before the first check, so a message logged during set-up would
    // show up in the first case.
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_log.lines);
        return lines;
    }
    SCombatLog m_log;
    bool m_bEngineStarted = false;
};

// The cases share one world and run in order, so what one changes is there for the next. The
// number and event cases, for example, come after the deaths and still expect their objects to be
// found.
TEST_F(CombatDeliveryTest, EachServiceReachesItsObjectWithTheRecordItReads)
{
    const float place[3] = {1.0f, 2.0f, 3.0f};
    // Kind 2 has to arrive as critical 1 and kind 1 as critical 0. The extra of 5 stays a field of
    // its own in the record and is not added to the 30.
    const SWeaponHit critical = CombatHit(2, 30, 5);
    const SWeaponHit plain = CombatHit(1, 8, 0);
    // Gathering and looting both begin by stopping effects, movement and the current action, in
    // this order, before the prop animation is sent.
    const std::vector<std::string> gather = {CombatGot("caster", "-", ENTM_STOP_EFFECTS, "8 1"),
                                             CombatGot("caster", "-", ENTM_STOP_MOVE_TO, "0 0"),
                                             CombatGot("caster", "-", ENTM_HALT, "0 0")};
    // The list is taken by value, so the shared one stays as it is for the next case.
    auto with = [](std::vector<std::string> lines, const std::string& last) {
        lines.push_back(last);
        return lines;
    };
    struct SCase
    {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // In the first case the arguments after the hit are ratio 0.5, motion 1, detail 7, delay flag
    // 1 and delay 250. The record puts the detail before the motion, so they arrive as
    // 500,7,1,1,250. In the number cases a loss of -12 arrives as 12; the negative of INT32_MIN
    // does not fit in an int32_t, so the largest loss arrives as 2147483647.
    const SCase cases[] = {
        {"a weapon hit: the attacker plays it on the target",
         [&] { World()->ApplyAttackResult(COMBAT_CASTER, COMBAT_TARGET, critical, 0.5f, 1, 7, 1, 250); },
         {CombatGot("caster", "target", ENTM_ATTACK_NORMAL, "{30,5,1,v,500,7,1,1,250} 0")}},
        {"a plain hit without delay or motion",
         [&] { World()->ApplyAttackResult(COMBAT_CASTER, COMBAT_TARGET, plain, 1.0f, 0, 0, 0, 0); },
         {CombatGot("caster", "target", ENTM_ATTACK_NORMAL, "{8,0,0,v,1000,0,0,0,0} 0")}},
        {"both hands of a player character",
         [&] { World()->ApplyDoubleAttackResult(COMBAT_DUAL, COMBAT_TARGET, critical, plain, 2.0f, 1, 3, 0, 0); },
         {CombatGot("dual", "target", ENTM_DOUBLE_ATTACK_NORMAL, "{30,5,1,v,2000,3,1,0,0} {8,0,0,v,2000,3,1,0,0}")}},
        {"both hands of an attacker that is no player character: nobody shows them",
         [&] { World()->ApplyDoubleAttackResult(COMBAT_CASTER, COMBAT_TARGET, critical, plain, 1.0f, 1, 0, 0, 0); },
         {}},
        {"a hit at a speed that is no number is dropped",
         [&] { World()->ApplyAttackResult(COMBAT_CASTER, COMBAT_TARGET, plain, std::nanf(""), 1, 0, 0, 0); },
         {}},
        {"casting",
         [&] { World()->StartSkillCastOnObject(COMBAT_CASTER, COMBAT_TARGET, 10, 1000); },
         {CombatGot("caster", "-", ENTM_CAST_SKILL, "10 0")}},
        {"casting at a position",
         [&] { World()->StartSkillCastAtPosition(COMBAT_CASTER, 11, 1000); },
         {CombatGot("caster", "-", ENTM_CAST_SKILL, "11 0")}},
        {"skill 10000 at a position shows nothing",
         [&] { World()->StartSkillCastAtPosition(COMBAT_CASTER, 10000, 0); },
         {}},
        {"gathering at a position plays the prop animation without a model",
         [&] { World()->StartSkillCastAtPosition(COMBAT_CASTER, 200002, 500); },
         with(gather, CombatGot("caster", "-", ENTM_GATHER, "0 200002"))},
        {"gathering from an object that is no NPC shows nothing",
         [&] { World()->StartSkillCastOnObject(COMBAT_CASTER, COMBAT_TARGET, 200001, 500); },
         {}},
        {"looting plays its own animation", [&] { World()->PlayPropAnimation(COMBAT_CASTER, 200004, -1); },
         with(gather, CombatGot("caster", "-", ENTM_GATHER, "2190001 200004"))},
        {"a skill at an object",
         [&] { World()->FireProjectileAtObject(COMBAT_CASTER, COMBAT_TARGET, 12); },
         {CombatGot("caster", "target", ENTM_SKILL_AT_TARGET, "12 0")}},
        {"a skill hit",
         [&] { World()->ShowSkillHit(COMBAT_CASTER, COMBAT_TARGET, 12); },
         {CombatGot("caster", "target", ENTM_LAUNCH_SKILL, "{12,0,0} 1")}},
        {"a skill at a place",
         [&] { World()->FireProjectileAtPosition(COMBAT_CASTER, 13, place); },
         {CombatGot("caster", "-", ENTM_LAUNCH_SKILL_TO_POS, "13 (1,2,3)")}},
        {"a cancelled cast",
         [&] { World()->CancelSkill(COMBAT_CASTER); },
         {CombatGot("caster", "-", ENTM_ACTION_END, "0 0"), CombatGot("caster", "-", ENTM_STOP_EFFECTS, "8 1")}},
        {"no own loot sign on a monster without a gathering prop",
         [&] {
             // The sign is switched on and then off, so neither direction may send a message.
             World()->SetGatherEffect(COMBAT_TARGET, true);
             World()->SetGatherEffect(COMBAT_TARGET, false);
         },
         {}},
        {"no loot sign on a player character", [&] { World()->SetGatherEffect(COMBAT_OTHER_PC, true); }, {}},
        {"a monster dies and the player hears of it",
         [&] { World()->SetObjectDead(COMBAT_TARGET); },
         {CombatGot("target", "-", ENTM_DEAD, "0 0"), CombatGot("player", "-", ENTM_IS_TARGET, "target 0"),
          CombatGot("target", "-", ENTM_FORCE_EXPIRE_NAMES, "0 0")}},
        {"a quest board has no death to play",
         [&] { World()->SetObjectDead(COMBAT_BOARD); },
         {CombatGot("player", "-", ENTM_IS_TARGET, "board 0")}},
        {"another player's character dies",
         [&] { World()->SetObjectDead(COMBAT_OTHER_PC); },
         {CombatGot("pc", "-", ENTM_DEAD, "0 0"), CombatGot("player", "-", ENTM_IS_TARGET, "pc 0")}},
        {"the player dies: the death step clears its target",
         [&] { World()->SetObjectDead(COMBAT_PLAYER); },
         {CombatGot("player", "-", ENTM_DEAD, "0 0"), CombatGot("player", "-", ENTM_IS_TARGET, "player 0"),
          CombatGot("player", "-", ENTM_CANCEL_TARGET, "0 0")}},
        {"a loss the player caused",
         [&] { World()->ShowNumberBetween(COMBAT_PLAYER, COMBAT_TARGET, -12); },
         {CombatGot("target", "player", ENTM_HIT_NUMBER_RECORD, "{12,0,-1,0}")}},
        {"a gain of the player's",
         [&] { World()->ShowNumberBetween(COMBAT_TARGET, COMBAT_PLAYER, 7); },
         {CombatGot("player", "target", ENTM_HIT_NUMBER_RECORD, "{7,2,-1,0}")}},
        {"the largest loss",
         [&] { World()->ShowNumberBetween(COMBAT_PLAYER, COMBAT_TARGET, INT32_MIN); },
         {CombatGot("target", "player", ENTM_HIT_NUMBER_RECORD, "{2147483647,0,-1,0}")}},
        {"no number between two others", [&] { World()->ShowNumberBetween(COMBAT_CASTER, COMBAT_TARGET, -3); }, {}},
        {"no number for no change", [&] { World()->ShowNumberBetween(COMBAT_PLAYER, COMBAT_TARGET, 0); }, {}},
        {"a skill event on a player character",
         [&] { World()->SendSkillMessageToObject(COMBAT_DUAL, 5, 3, 1); },
         {CombatGot("dual", "world", ENTM_PLAY_EVENT_EFFECT, "motion 4100 {3,1}")}},
        {"a skill event the table lacks", [&] { World()->SendSkillMessageToObject(COMBAT_DUAL, 6, 1, 1); }, {}},
        {"a skill event on an object that is no player character",
         [&] { World()->SendSkillMessageToObject(COMBAT_TARGET, 5, 1, 1); },
         {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.call();
        // The whole list is compared, so an extra message or a changed order fails the case, and
        // an empty list demands silence.
        EXPECT_EQ(Take(), c.expected);
    }
}

// Every service skips an id that is not in sight, as caller and as target.
TEST_F(CombatDeliveryTest, AnIdOutOfSightGetsNothing)
{
    const float place[3] = {0, 0, 0};
    const SWeaponHit hit = CombatHit(1, 5, 0);
    // Each entry puts the given id into one role and keeps the other one valid, so silence can
    // come only from the id under test. A cast's absent target is tried with 200000, since the
    // message for skill 10 names no target and could not show the difference.
    const std::function<void(uint64_t)> services[] = {
        [&](uint64_t id) { World()->ApplyAttackResult(id, COMBAT_TARGET, hit, 1.0f, 1, 0, 0, 0); },
        [&](uint64_t id) { World()->ApplyAttackResult(COMBAT_CASTER, id, hit, 1.0f, 1, 0, 0, 0); },
        [&](uint64_t id) { World()->ApplyDoubleAttackResult(id, COMBAT_TARGET, hit, hit, 1.0f, 1, 0, 0, 0); },
        [&](uint64_t id) { World()->StartSkillCastOnObject(id, COMBAT_TARGET, 10, 100); },
        [&](uint64_t id) { World()->StartSkillCastOnObject(COMBAT_CASTER, id, 200000, 100); },
        [&](uint64_t id) { World()->StartSkillCastAtPosition(id, 10, 100); },
        [&](uint64_t id) { World()->FireProjectileAtObject(id, COMBAT_TARGET, 10); },
        [&](uint64_t id) { World()->FireProjectileAtObject(COMBAT_CASTER, id, 10); },
        [&](uint64_t id) { World()->ShowSkillHit(id, COMBAT_TARGET, 10); },
        [&](uint64_t id) { World()->ShowSkillHit(COMBAT_CASTER, id, 10); },
        [&](uint64_t id) { World()->FireProjectileAtPosition(id, 10, place); },
        [&](uint64_t id) { World()->CancelSkill(id); },
        [&](uint64_t id) { World()->PlayPropAnimation(id, 200004, -1); },
        [&](uint64_t id) { World()->SetGatherEffect(id, true); },
        [&](uint64_t id) { World()->SetObjectDead(id); },
        [&](uint64_t id) { World()->ShowNumberBetween(COMBAT_PLAYER, id, -4); },
        [&](uint64_t id) { World()->ShowNumberBetween(id, COMBAT_PLAYER, -4); },
        [&](uint64_t id) { World()->SendSkillMessageToObject(id, 5, 1, 1); },
    };
    // The services have no names, so the trace shows their position in the list, counted from 0.
    int index = 0;
    for (const auto& service : services)
    {
        SCOPED_TRACE(index++);
        service(COMBAT_ABSENT);
        EXPECT_EQ(Take(), std::vector<std::string>{});
    }
}

// The world's side of a weapon hit: the damage of both hands at once, the shake for the player's
// own attacks and the window refreshes at the hit times.
TEST_F(CombatDeliveryTest, AWeaponHitChangesHitPointsAtOnceAndRefreshesTheWindowsLater)
{
    // The player stands at 100 hit points of 200. The hit takes damage and extra together, 30 + 5
    // = 35, which leaves 65 before any delayed event has run.
    m_info->SetPlayerMaxHp(200);
    m_info->ChangePlayerHp(100, true);
    World()->ApplyAttackResult(COMBAT_CASTER, COMBAT_PLAYER, CombatHit(1, 30, 5), 1.0f, 1, 0, 1, 400);
    EXPECT_EQ(m_info->GetPcStatus()->hp, 65);
    EXPECT_EQ(Take(), std::vector<std::string>{
                          CombatGot("caster", "player", ENTM_ATTACK_NORMAL, "{30,5,0,v,1000,0,1,1,400} 0")});
    // Kind and delay are copied into pairs, which can be compared as a list. The delay was given
    // as 400 thousandths of a second and is kept as 0.4 seconds.
    std::vector<std::pair<int32_t, float>> events;
    for (const auto& e : World()->GetDelayedEvents())
        events.emplace_back(e.kind, e.delay);
    // Not a monster of the tables: the hit lands after the delay alone.
    EXPECT_EQ(events, (std::vector<std::pair<int32_t, float>>{{CGameWorld::DELAYED_PLAYER_HP_WINDOWS, 0.4f}}));

    // The attacker is now the player, with a critical first hand and a plain second one.
    World()->ApplyDoubleAttackResult(COMBAT_PLAYER, COMBAT_TARGET, CombatHit(2, 3, 0), CombatHit(1, 4, 0), 1.0f, 1, 0,
                                     0, 0);
    // This empties the local list, not the world's. The window refresh of the first hit is still
    // waiting there and so comes first below. The second value is now the event's own argument,
    // which is 1 for the strong shake and 0 for the weak one.
    events.clear();
    for (const auto& e : World()->GetDelayedEvents())
        events.emplace_back(e.kind, e.a);
    // The player's attacks shake the camera once per hand, strongly for the critical one.
    EXPECT_EQ(events, (std::vector<std::pair<int32_t, float>>{{CGameWorld::DELAYED_PLAYER_HP_WINDOWS, 0},
                                                              {CGameWorld::DELAYED_CAMERA_WAVE, 1},
                                                              {CGameWorld::DELAYED_CAMERA_WAVE, 0}}));
    // The two shakes were queued all the same: the world's side of a hit does not depend on
    // whether the attacker can show it.
    EXPECT_EQ(Take(), std::vector<std::string>{}) << "the player's probe is no player character";
}

// Real characters: a weapon hit becomes the attacker's pending hits on its target.
TEST_F(CombatDeliveryTest, RealAttackersKeepTheHitsAsTheirPendingHits)
{
    // Ids 20 and 21 are free in this fixture, so the real characters stand beside the probes. Each
    // gets a direction of length 1.
    SMakeObjectInfo pcInfo;
    pcInfo.id = 20;
    pcInfo.name = "Ayla";
    pcInfo.direction[0] = 1.0f;
    SMakeObjectInfo npcInfo;
    npcInfo.id = 21;
    npcInfo.name = "wolf";
    npcInfo.kind = OBJECT_KIND_MONSTER;
    npcInfo.direction[0] = 1.0f;
    // The casts give null for an object that is no CCharacter, so both are checked before their
    // target maps are used.
    auto* pc = dynamic_cast<CCharacter*>(World()->MakePc(pcInfo));
    auto* wolf = dynamic_cast<CCharacter*>(World()->MakeNpc(npcInfo));
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(wolf, nullptr);
    // The attacker keeps one entry for each hit under the target it is meant for. Reading the
    // range of one target gives its hits alone, and the checks below expect them in the order they
    // arrived.
    auto hitsOn = [](CCharacter* attacker, CCharacter* target) {
        std::vector<std::pair<int32_t, int32_t>> hits; // value, kind
        const auto range = attacker->GetTargetMap().equal_range(target);
        for (auto it = range.first; it != range.second; ++it)
            hits.emplace_back(it->second.value, it->second.hitKind);
        return hits;
    };
    World()->ApplyAttackResult(20, 21, CombatHit(2, 30, 0), 1.0f, 0, 0, 0, 0);
    EXPECT_EQ(hitsOn(pc, wolf), (std::vector<std::pair<int32_t, int32_t>>{{30, 1}}));
    // No time passes between the calls, so the first hit is still pending and the two hands add
    // theirs after it, first hand first. Kind bytes 1 and 2 become hit kinds 0 and 1.
    World()->ApplyDoubleAttackResult(20, 21, CombatHit(1, 6, 0), CombatHit(2, 9, 0), 1.0f, 0, 0, 0, 0);
    EXPECT_EQ(hitsOn(pc, wolf), (std::vector<std::pair<int32_t, int32_t>>{{30, 1}, {6, 0}, {9, 1}}));
    // The other way round: the wolf keeps its hit in its own map, apart from the three it is about
    // to receive.
    World()->ApplyAttackResult(21, 20, CombatHit(1, 12, 0), 1.0f, 0, 0, 0, 0);
    EXPECT_EQ(hitsOn(wolf, pc), (std::vector<std::pair<int32_t, int32_t>>{{12, 0}}));
}

// The packets of a weapon hit, a death, a cancelled skill and an hp change end at the objects.
class CombatPacketTest : public NetTest
{
protected:
    // Both halves of these ids are non-zero, so an id cut to 32 bits on its way from the packet
    // would not find its object.
    static constexpr uint64_t PACKET_ATTACKER = 0x0000000300000021ull;
    static constexpr uint64_t PACKET_TARGET = 0x0000000300000022ull;
    void SetUp() override
    {
        // The base set-up comes first, because the lines below already use the world.
        NetTest::SetUp();
        CombatStartEngine(m_bEngineStarted);
        m_log.names[CGameWorld::Get()] = "world";
        // The attacker is a CPc so that it can show a hit with both hands; the target needs
        // nothing beyond a plain object.
        Add<CPc>(PACKET_ATTACKER, OBJECT_KIND_PC, "attacker");
        Add<CGameObject>(PACKET_TARGET, OBJECT_KIND_MONSTER, "target");
    }
    void TearDown() override
    {
        // The base tears down while the engine still runs; the engine stops last.
        NetTest::TearDown();
        CombatStopEngine(m_bEngineStarted);
    }
    template <class Base>
    void Add(uint64_t id, int32_t kind, const char* name)
    {
        ASSERT_TRUE(CGameWorld::Get()->AddObject(id, kind, name));
        CGameWorld::Get()->AddGameObject(new CCombatProbe<Base>(m_log, name), id);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_log.lines);
        return lines;
    }
    SCombatLog m_log;
    bool m_bEngineStarted = false;
};

TEST_F(CombatPacketTest, ThePacketsEndAtTheObjects)
{
    // Builds packet 306 with the fields in the order they are read. The second hand's 11 damage is
    // written each time, and its kind alone decides: with 0 the attacker gets a single hit, with 1
    // it gets both.
    auto weaponHit = [](uint32_t secondKind) {
        return PacketWriter(306)
            .Id64(PACKET_ATTACKER)
            .Id64(PACKET_TARGET)
            .U8(4)
            .F32(0.5f)
            .U32(2)
            .U32(0)
            .I32(40)
            .I32(6)
            .U32(secondKind)
            .U32(0)
            .I32(11)
            .I32(0)
            .U8(1)
            .U32(300)
            .Zeros(4)
            .Finish();
    };
    struct SCase
    {
        const char* name;
        std::vector<uint8_t> packet;
        std::vector<std::string> expected;
    };
    // The player is no probe here, so a death logs just the target's own two lines, and the number
    // of packet 464 arrives without a named sender. Its -9 becomes {9,0,-1,0}, as a loss does when
    // the service is called directly.
    const SCase cases[] = {
        {"306 with one hand",
         weaponHit(0),
         {CombatGot("attacker", "target", ENTM_ATTACK_NORMAL, "{40,6,1,v,500,4,1,1,300} 0")}},
        {"306 with two hands",
         weaponHit(1),
         {CombatGot("attacker", "target", ENTM_DOUBLE_ATTACK_NORMAL,
                    "{40,6,1,v,500,4,1,1,300} {11,0,0,v,500,4,1,1,300}")}},
        {"184",
         PacketWriter(184).Id64(PACKET_TARGET).Finish(),
         {CombatGot("target", "-", ENTM_DEAD, "0 0"), CombatGot("target", "-", ENTM_FORCE_EXPIRE_NAMES, "0 0")}},
        {"758",
         PacketWriter(758).Id64(PACKET_ATTACKER).Finish(),
         {CombatGot("attacker", "-", ENTM_ACTION_END, "0 0"), CombatGot("attacker", "-", ENTM_STOP_EFFECTS, "8 1")}},
        {"464 caused by the player",
         PacketWriter(464).Id64(PACKET_TARGET).U32(20).I32(-9).Id64(PLAYER_ID).Finish(),
         {CombatGot("target", "-", ENTM_HIT_NUMBER_RECORD, "{9,0,-1,0}")}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A packet that is not accepted ends the test here, before an empty log could be mistaken
        // for a delivery fault.
        ASSERT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(Take(), c.expected);
    }
}
} // namespace
