/*
 * Plays one connection's small world and turns it into server packets. Answer takes a decrypted
 * client packet, Update runs whatever the clock has made due, and both append finished packets to
 * the caller's list; between Enter and packet 110 they work, outside that they do nothing. Packets
 * meant for later wait in m_delayed, and MillisecondsToNext tells the caller how soon Update is
 * needed again. The state behind a delayed packet changes at once, so the world runs a little
 * ahead of what the client has been told.
 */
#include "World.h"

#include "common/PacketIds.h"
#include "platform/os/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

namespace
{

constexpr const char* WORLD_CHARACTER_NAMES[] = {"Ayla", "Bren", "Cora", "Dain", "Edda", "Finn", "Gale", "Hild"};
constexpr const char* WORLD_MONSTER_NAMES[] = {"Wolf", "Boar", "Crow"};
// These are format strings: OnChat passes just the player's name, so each text must hold exactly
// one %s and no other conversion.
constexpr const char* WORLD_REPLIES[] = {"Well met, %s!", "Fine weather for the road, %s.",
                                         "The elder was asking for you, %s.", "Mind the wolves, %s."};

// Sample tables: models of the villager and the monster, the potion, the sword, the life job's
// pruning knife, the skills, the quest and the look of the sample human (items the shape table wears).
constexpr int WORLD_VILLAGER_MODEL = 1;
constexpr int WORLD_MONSTER_MODEL = 3;
constexpr uint32_t WORLD_POTION = 901;
// The same number stands in WORLD_EQUIPMENT and, as text, in the weapon field of SendSight, so a
// change has to reach all of them.
constexpr uint32_t WORLD_SWORD = 111;
constexpr uint32_t WORLD_KNIFE = 121;
constexpr uint32_t WORLD_SLASH = 1001;
// The elder's quest: its subject's target and the text of its progress (done when the smith was
// talked to).
constexpr const char* WORLD_QUEST_TARGET = "Talk to the smith";
constexpr uint8_t WORLD_QUEST_STATE_DONE = 1;
constexpr int WORLD_POTION_HEAL = 30;
constexpr int WORLD_SKILL_MP = 5;
// What a monster's corpse offers: two pieces of ore, under the loot's serial 1.
constexpr uint32_t WORLD_ORE = 902;
constexpr int WORLD_LOOT_COUNT = 2;
constexpr uint32_t WORLD_LOOT_SERIAL = 1;

// The village's gatherables, south of the entry (behind a player who enters facing north): a herb
// for the herb gathering skill, an iron vein for digging, an old tree for logging and an old chest
// for searching, with what each gives. Each stands in the sample model of its prop type's id.
struct SWorldPropKind
{
    uint32_t type;
    // The one skill that gathers this prop; OnGather ignores a use of another one on it.
    uint32_t skill;
    // The item type that one gathering puts in the bag, a single piece each time.
    uint32_t item;
    const char* name;
    float dx, dy;
};
// The last two numbers are offsets from the entry point: with an entry at 1000, 2000 the herb
// stands at 1090, 1740. The place in the table also gives the prop its object id, counted from
// FIRST_PROP_ID.
constexpr SWorldPropKind WORLD_PROPS[] = {{1001, 200001, 903, "Herb", 90.0f, -260.0f},
                                          {1002, 200000, 902, "Iron vein", 170.0f, -300.0f},
                                          {1003, 200002, 904, "Old tree", 10.0f, -320.0f},
                                          {1004, 200003, 905, "Old chest", 250.0f, -250.0f}};
constexpr uint32_t WORLD_HERB = 903;
constexpr uint32_t WORLD_WOOD = 904;
// The gathering skills must be one unbroken run of numbers: Enter lists every number from this to
// the last as a skill of the player, and OnUseSkill sends the whole range to OnGather.
constexpr uint32_t WORLD_FIRST_GATHER_SKILL = 200000;
constexpr uint32_t WORLD_LAST_GATHER_SKILL = 200003;
// How far from a prop the player gathers (the client opens its collect window from 50), how long
// it takes, and how long a gathered prop is gone.
constexpr float WORLD_GATHER_REACH = 80.0f;
constexpr uint32_t WORLD_GATHER_TIME = 2000;
constexpr uint32_t WORLD_PROP_REGROW_TIME = 60000;

// The sample items the player wears, with their equipment slots (the item table's type) and
// the job they are worn for: the weapons, the shield and the clothes for the combat job, the
// pruning knife for the life job.
struct SWorldEquipment
{
    uint32_t type;
    // Must not be 0, because EquipmentSlot answers 0 for an item that cannot be worn.
    uint8_t slot;
    // Picks the list the item goes in, m_combatWorn or m_lifeWorn; OnEquip refuses an item sent
    // with the packet of the other line.
    bool combat;
};
// Several items may share a slot, and putting on one then replaces the other: 111 and 112 both go
// in slot 1, 250 and 302 both in slot 9.
constexpr SWorldEquipment WORLD_EQUIPMENT[] = {
    {111, 1, true}, {112, 1, true},  {201, 2, true},  {250, 9, true},  {301, 5, true},
    {302, 9, true}, {303, 10, true}, {304, 11, true}, {305, 12, true}, {WORLD_KNIFE, 1, false}};
// The bag serial a take-off names when any free slot will do.
constexpr uint32_t WORLD_ANY_BAG_SLOT = 0xFFFFFFFFu;

// The life job's item makings: the smithing forges the old sword of two pieces of ore and a
// wood, the brewing a potion of a herb. Every make succeeds; a run of makes is at most this long.
constexpr uint32_t WORLD_SMITHING = 200010;
constexpr uint32_t WORLD_BREWING = 200011;
constexpr int WORLD_MAKING_RATE = 100;
constexpr int WORLD_MAX_MAKES = 99;
// The life points the player recovers each second.
constexpr int WORLD_LP_RECOVERY = 1;

constexpr float WORLD_CHARACTER_SPEED = 45.0f; // the run speed of the player's status record
constexpr float WORLD_MONSTER_SPEED = 23.0f;   // its walk speed
// A character's 45 gives the speed value 1, a monster's 23 gives about 0.511.
constexpr float WORLD_SPEED_UNIT = 45.0f;      // a move's speed value is the walker's speed over this
constexpr float WORLD_PI = 3.14159265f;

// The pit of cut terrain cells in the sample world's centre map, with a margin: nobody's path
// runs through it.
constexpr float WORLD_PIT_LEFT = -560.0f, WORLD_PIT_RIGHT = -80.0f;
// World coordinates, not offsets from the entry. The comparison in WorldPathCrossesPit is strict,
// so a point right on an edge counts as outside.
constexpr float WORLD_PIT_BOTTOM = -480.0f, WORLD_PIT_TOP = -160.0f;

// Walks along each side of the closed path and tests 21 points of it, both ends included. The
// longest side MakePath can give is 200 times the root of 2, about 283 units, so two tested points
// lie at most some 14 units apart.
bool WorldPathCrossesPit(const std::vector<std::pair<float, float>>& path)
{
    for (size_t k = 0; k < path.size(); ++k)
    {
        const auto& a = path[k];
        // The remainder joins the last corner to the first, since a walker goes round its path
        // without end and walks that side too.
        const auto& b = path[(k + 1) % path.size()];
        for (int step = 0; step <= 20; ++step)
        {
            const float t = static_cast<float>(step) / 20.0f;
            const float x = a.first + (b.first - a.first) * t;
            const float y = a.second + (b.second - a.second) * t;
            if (x > WORLD_PIT_LEFT && x < WORLD_PIT_RIGHT && y > WORLD_PIT_BOTTOM && y < WORLD_PIT_TOP)
                return true;
        }
    }
    return false;
}

// Near enough to the player to hear its talk and to trade.
constexpr float WORLD_HEARING = 600.0f;
// How long the answers of the world's characters take.
constexpr uint32_t WORLD_REPLY_DELAY = 700;
// Counted from the end of the looting that emptied the corpse; it then replaces the long time set
// when the monster died.
constexpr uint32_t WORLD_CORPSE_TIME = 4000;
// A corpse with loot lies longer: a person comes to loot it after the fight.
constexpr uint32_t WORLD_LOOTABLE_CORPSE_TIME = 180000;
// The slots of the player's bag.
constexpr int WORLD_BAG_SLOTS = 24;
// Between two blows of the player's weapon.
constexpr uint32_t WORLD_BLOW_DELAY = 1200;
// How far in front of the player a monster that comes to fight it stops.
constexpr float WORLD_APPROACH_DISTANCE = 20.0f;
// Counted from when the corpse vanishes, not from the death: a monster nobody loots is back 180 +
// 10 = 190 seconds after it died.
constexpr uint32_t WORLD_RESPAWN_TIME = 10000;

// The text form in which the fields given to Build name an object, such as 0x1f for 31.
std::string WorldId(uint64_t id)
{
    char text[32];
    snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(id));
    return text;
}

// Positions, directions and speeds go to the packet builder with three decimals, so a monster's
// speed value of 23/45 is sent as 0.511.
std::string WorldNumber(double value)
{
    char text[32];
    snprintf(text, sizeof(text), "%.3f", value);
    return text;
}

// A zero-terminated text at `at` within the packet, at most `field` bytes.
std::string WorldText(const uint8_t* packet, uint32_t size, uint32_t at, uint32_t field)
{
    if (at >= size)
        return std::string();
    // Cut to what the packet really holds: a field of 40 bytes at offset 2 of a 12-byte packet is
    // read for 10 bytes at most, even without a terminating zero. Callers whose text runs to the
    // packet's end pass the packet's size as the field.
    const uint32_t n = std::min(field, size - at);
    const char* text = reinterpret_cast<const char*>(packet + at);
    return std::string(text, strnlen(text, n));
}

// Reads the low half first. A packet too short for the id gives 0, which the callers treat as no
// object.
uint64_t WorldId64(const uint8_t* packet, uint32_t size, uint32_t at)
{
    if (at + 8 > size)
        return 0;
    return uint64_t(ReadLE32(packet + at)) | (uint64_t(ReadLE32(packet + at + 4)) << 32);
}

// A packet too short for the value gives 0 instead of reading past its end. Callers that must tell
// a missing value from a real 0 check the size first.
uint32_t WorldU32(const uint8_t* packet, uint32_t size, uint32_t at)
{
    return at + 4 <= size ? ReadLE32(packet + at) : 0;
}

} // namespace

// ---- world

CTestWorld::CTestWorld(const SWorldSettings& settings, const CWorldGround& ground)
    : m_settings(settings), m_ground(ground), m_random(settings.seed)
{
    m_settings.characters = std::clamp(m_settings.characters, 0, MAX_MOVERS);
    m_settings.monsters = std::clamp(m_settings.monsters, 0, MAX_MOVERS);
    // At least one hit point, so that a living monster has more than 0; the fights take 0 as the
    // sign that it has died.
    m_settings.monsterHp = std::max(m_settings.monsterHp, 1);
    // Serial, type and count. The serial is also the bag slot: 0 is the money, 5 to 7 are taken,
    // so the first new item FreeBagSerial places goes into slot 1.
    m_bag = {{0, 0, 5000}, {5, WORLD_SWORD, 1}, {6, WORLD_POTION, 5}, {7, WORLD_KNIFE, 1}};
    // Has to follow the clamping above, as it reads the corrected counts and hit points.
    Spawn();
    for (size_t i = 0; i < std::size(WORLD_PROPS); ++i)
    {
        const SWorldPropKind& kind = WORLD_PROPS[i];
        SProp prop;
        // The ids follow the order of the table; OnGather finds the prop by the id the client
        // sends back.
        prop.id = FIRST_PROP_ID + i;
        prop.type = kind.type;
        prop.skill = kind.skill;
        prop.item = kind.item;
        prop.name = kind.name;
        prop.x = m_settings.entryX + kind.dx;
        prop.y = m_settings.entryY + kind.dy;
        prop.z = m_ground.HeightAt(prop.x, prop.y);
        m_props.push_back(prop);
    }
}

// One list shared by all worlds, built at first use and not changed afterwards. OnPrepareMaking
// keeps a pointer into it in m_making, which is good for as long as the program runs.
const std::vector<CTestWorld::SMakingRecipe>& CTestWorld::Makings()
{
    static const std::vector<SMakingRecipe> makings = {
        {WORLD_SMITHING, WORLD_SWORD, 100, false, 5, 3000, {{WORLD_ORE, 2}, {WORLD_WOOD, 1}}},
        {WORLD_BREWING, WORLD_POTION, 0, true, 2, 2000, {{WORLD_HERB, 1}}},
    };
    return makings;
}

// The world's one quest: the elder gives it, a talk with the smith fulfils it and the elder takes
// the report. How far the player has come is held apart from it, in m_questStage.
const CTestWorld::SSampleQuest& CTestWorld::Quest()
{
    // The money is the first basic reward (type 2100000000) of the table; the items follow it.
    static const SSampleQuest quest = {1001, WORLD_QUEST_TARGET, 1500, {WORLD_SWORD}, {201, 301}, 20, 10};
    return quest;
}

// Writes this world's area, entry point and player status over a zone load the caller has already
// built; the other bytes stay as they were. The status is the present one, so a player who enters
// again keeps its levels, experience and points.
void CTestWorld::FillZoneEntry(std::vector<uint8_t>& zone) const
{
    if (zone.size() < 42 + 28)
        return;
    WriteLE32(&zone[2], m_settings.area);
    WriteLEF32(&zone[14], m_settings.entryX);
    WriteLEF32(&zone[18], m_settings.entryY);
    WriteLEF32(&zone[22], m_ground.HeightAt(m_settings.entryX, m_settings.entryY));
    // The status record (176 bytes at 42): hp, mp and lp with their maximums, the combat values,
    // both lines' levels and experience, the life points and stats, the combat stats and the
    // gathering and making rates.
    uint8_t* status = &zone[42];
    // Each value is followed by its maximum, from offset 4 on: hp at 4, its maximum at 8, mp at 12
    // and so forth up to the maximum of the life points at 24.
    const int values[6] = {m_hp, m_maxHp, m_mp, m_maxMp, m_lp, m_maxLp};
    for (int i = 0; i < 6; ++i)
        WriteLE32(status + 4 + 4 * i, static_cast<uint32_t>(values[i]));
    WriteLEF32(status + 32, 92.5f);         // hit rate
    WriteLEF32(status + 36, 6.5f);          // dodge
    const int attack[4] = {32, 18, 12, 10}; // melee attack and defence, spell attack and defence
    for (int i = 0; i < 4; ++i)
        WriteLE32(status + 40 + 4 * i, static_cast<uint32_t>(attack[i]));
    WriteLEF32(status + 56, 5.0f); // parry
    WriteLEF32(status + 60, 3.5f); // block
    WriteLEF32(status + 68, 4.0f); // critical rate
    WriteLEF32(status + 72, 1.0f); // hit speed ratio
    // The level has a single byte here, which fits because GainExp stops raising it at 255.
    status[76] = static_cast<uint8_t>(m_life.level);
    WriteLE32(status + 80, static_cast<uint32_t>(m_life.exp));
    WriteLE16(status + 84, static_cast<uint32_t>(m_lifePoints));
    const int lifeStats[4] = {10, 8, 12, 9}; // idea, mind, craft, sense
    for (int i = 0; i < 4; ++i)
        WriteLE16(status + 86 + 2 * i, static_cast<uint32_t>(lifeStats[i]));
    status[96] = static_cast<uint8_t>(m_combat.level);
    WriteLE32(status + 100, static_cast<uint32_t>(m_combat.exp));
    // The order of the list is the order in the record. The level-up packet in GainExp names its
    // fields instead, so the order there may differ.
    const int combatStats[6] = {m_stats.str, m_stats.intel, m_stats.dex, m_stats.agi, m_stats.vit, m_stats.spi};
    for (int i = 0; i < 6; ++i)
        WriteLE16(status + 104 + 2 * i, static_cast<uint32_t>(combatStats[i]));
    WriteLEF32(status + 120, WORLD_CHARACTER_SPEED); // the speed shown
    WriteLEF32(status + 164, 10.0f);                 // gathering success and increase rates, making time cut
    WriteLEF32(status + 168, 5.0f);
    WriteLEF32(status + 172, 0.0f);
}

int CTestWorld::LevelExp(bool combat, int level)
{
    return (combat ? 120 : 80) * level * level;
}

// Adds to one job line and raises as many levels as the experience pays for. The state changes
// now, while the packets carry the time passed in and go to the list given, which may be one that
// is sent later.
void CTestWorld::GainExp(bool combat, int amount, uint32_t at, Packets& out)
{
    SJobLevel& line = combat ? m_combat : m_life;
    line.exp += amount;
    Build(combat ? "combat_exp" : "life_exp", {{"exp", std::to_string(line.exp)}, {"gained", std::to_string(amount)}},
          at, out);
    // What is left after a level counts toward the next. A life line at level 1 with 70 points
    // that gains 400 has 470: 80 are spent for level 2, then 320 for level 3, and the 70 left are
    // short of the 720 for level 4.
    while (line.level < 255 && line.exp >= LevelExp(combat, line.level))
    {
        line.exp -= LevelExp(combat, line.level);
        ++line.level;
        if (combat)
        {
            // A combat level raises each of the six stats by one; the packet below sends their new
            // values, not the increase.
            for (int* stat : {&m_stats.str, &m_stats.agi, &m_stats.vit, &m_stats.intel, &m_stats.dex, &m_stats.spi})
                ++*stat;
            Build("combat_level_up",
                  {{"id", "player"},
                   {"level", std::to_string(line.level)},
                   {"exp", std::to_string(line.exp)},
                   {"str", std::to_string(m_stats.str)},
                   {"agi", std::to_string(m_stats.agi)},
                   {"vit", std::to_string(m_stats.vit)},
                   {"int", std::to_string(m_stats.intel)},
                   {"dex", std::to_string(m_stats.dex)},
                   {"spi", std::to_string(m_stats.spi)}},
                  at, out);
        }
        else
        {
            // The packet carries the whole sum of points, not just the two gained with this level.
            m_lifePoints += 2;
            Build("life_level_up",
                  {{"id", "player"},
                   {"level", std::to_string(line.level)},
                   {"exp", std::to_string(line.exp)},
                   {"points", std::to_string(m_lifePoints)}},
                  at, out);
        }
        printf("testserver: world: the player reaches %s level %d\n", combat ? "combat" : "life", line.level);
        fflush(stdout);
    }
}

std::vector<std::pair<float, float>> CTestWorld::MakePath(float homeX, float homeY)
{
    // Four corners of a square turned at random around the home, 80 to 200 units from it.
    std::uniform_real_distribution<float> radius(80.0f, 200.0f);
    std::uniform_real_distribution<float> turn(0.0f, WORLD_PI / 2);
    // The radius is drawn before the turn, and both for every path; another order or number of
    // draws would give the same seed a different world.
    const float r = radius(m_random);
    const float a = turn(m_random);
    std::vector<std::pair<float, float>> path;
    for (int k = 0; k < 4; ++k)
    {
        // With no turn and a radius of 100 the corners lie at 100,0 then 0,100 then -100,0 then
        // 0,-100 from the home, so the walker goes round instead of crossing the middle.
        const float angle = a + static_cast<float>(k) * WORLD_PI / 2;
        path.emplace_back(homeX + r * std::cos(angle), homeY + r * std::sin(angle));
    }
    return path;
}

// Fills m_movers, characters first and then monsters, once in the constructor. Nothing adds or
// removes movers afterwards: a killed monster keeps its entry and is marked, so pointers into the
// list stay good.
void CTestWorld::Spawn()
{
    // Homes on rings around the entry: characters nearer, monsters further out.
    std::uniform_real_distribution<float> jitter(-40.0f, 40.0f);
    std::uniform_int_distribution<uint32_t> pause(500, 3000);
    auto place = [&](int index, float ring, bool monster) {
        SMover m;
        m.monster = monster;
        // Characters and monsters count their ids from different starts, so an id stays the same
        // however many of the other sort there are.
        m.id = (monster ? FIRST_MONSTER_ID : FIRST_CHARACTER_ID) + static_cast<uint64_t>(index);
        const auto& names = monster ? WORLD_MONSTER_NAMES : WORLD_CHARACTER_NAMES;
        const size_t nameCount = monster ? std::size(WORLD_MONSTER_NAMES) : std::size(WORLD_CHARACTER_NAMES);
        m.name = names[static_cast<size_t>(index) % nameCount];
        // When the names run out they start over with a number: character 8 is the ninth and
        // becomes Ayla2.
        if (static_cast<size_t>(index) >= nameCount)
            m.name += std::to_string(static_cast<size_t>(index) / nameCount + 1);
        // Each ring holds twelve; further rings lie further out.
        float angle = 2 * WORLD_PI * static_cast<float>(index % 12) / 12.0f + (monster ? 0.26f : 0.0f);
        // The places on a ring are 30 degrees apart, and each further ring is 260 units wider.
        // Character 13 stands at 30 degrees on the second ring, 300 + 260 = 560 units out. The
        // monsters are turned by about half a place, so they do not stand straight behind the
        // characters.
        const float r = ring + 260.0f * static_cast<float>(index / 12);
        const float dx = jitter(m_random), dy = jitter(m_random);
        // A path through the pit is turned a quarter round the entry, until it is clear of it.
        for (int turn = 0; turn < 4; ++turn, angle += WORLD_PI / 2)
        {
            m.path =
                MakePath(m_settings.entryX + r * std::cos(angle) + dx, m_settings.entryY + r * std::sin(angle) + dy);
            // Each try draws a new path round the turned home. If the fourth one crosses as well
            // it is kept, so the mover has a path in any case.
            if (!WorldPathCrossesPit(m.path))
                break;
        }
        m.x = m.path[0].first;
        m.y = m.path[0].second;
        m.z = m_ground.HeightAt(m.x, m.y);
        // It stands on corner 0, so its first leg leads to corner 1.
        m.next = 1;
        m.velocity = monster ? WORLD_MONSTER_SPEED : WORLD_CHARACTER_SPEED;
        m.maxHp = m.hp = monster ? m_settings.monsterHp : 200;
        // Just a waiting time so far, with no clock behind it; Enter turns it into a point in
        // time.
        m.dueAt = pause(m_random);
        m_movers.push_back(m);
    };
    for (int i = 0; i < m_settings.characters; ++i)
        place(i, 300.0f, false);
    for (int i = 0; i < m_settings.monsters; ++i)
        place(i, m_settings.monsterRing, true);
}

// Also finds movers that are dead or gone, so callers have to look at those marks themselves. An
// id that belongs to no mover, such as a villager's or a prop's, gives nullptr.
const CTestWorld::SMover* CTestWorld::FindMover(uint64_t id) const
{
    for (const SMover& m : m_movers)
        if (m.id == id)
            return &m;
    return nullptr;
}

CTestWorld::SMover* CTestWorld::FindMover(uint64_t id)
{
    // The cast takes back the const that this line itself added for the lookup; the object is not
    // const here.
    return const_cast<SMover*>(static_cast<const CTestWorld*>(this)->FindMover(id));
}

// Measures from where the player last reported to be. A mover on its way counts with the point
// where its leg began, as x and y change when the leg ends and not during it. The answer is
// nullptr when there is nobody of that sort.
CTestWorld::SMover* CTestWorld::Nearest(bool monster)
{
    SMover* best = nullptr;
    float bestDistance = 0;
    for (SMover& m : m_movers)
    {
        if (m.monster != monster || m.gone)
            continue;
        const float d = std::hypot(m.x - m_playerX, m.y - m_playerY);
        if (best == nullptr || d < bestDistance)
        {
            best = &m;
            bestDistance = d;
        }
    }
    return best;
}

// The name has to match letter for letter, and monsters are passed over, so a whisper or a party
// invitation cannot reach them.
CTestWorld::SMover* CTestWorld::FindCharacter(const std::string& name)
{
    for (SMover& m : m_movers)
        if (!m.monster && m.name == name)
            return &m;
    return nullptr;
}

// The pointer holds until the bag next gains or loses an item, since both may move the entries of
// m_bag. Serial 0 finds the money; a caller that must leave the money alone has to rule out 0
// itself.
CTestWorld::SBagItem* CTestWorld::FindItem(uint32_t serial)
{
    return const_cast<SBagItem*>(std::as_const(*this).FindItem(serial));
}

const CTestWorld::SBagItem* CTestWorld::FindItem(uint32_t serial) const
{
    for (const SBagItem& item : m_bag)
        if (item.serial == serial)
            return &item;
    return nullptr;
}

// The way every packet of this world is made: the named builder of the scenarios gets the fields
// as text and the player's id, name and server time as context. If a key is given twice, the later
// value wins.
void CTestWorld::Build(const std::string& builder, std::vector<std::pair<std::string, std::string>> fields,
                       uint32_t now, Packets& out)
{
    SScenarioStep step;
    step.builder = builder;
    for (auto& field : fields)
        step.fields[field.first] = std::move(field.second);
    SScenarioContext context;
    context.playerId = m_playerId;
    context.playerName = m_playerName;
    context.serverTime = now;
    std::vector<uint8_t> packet;
    std::string error;
    if (!BuildScenarioPacket(step, context, packet, error))
    {
        // A packet that cannot be built is logged and left out. What the caller has already
        // changed in the world stays changed.
        printf("testserver: world: %s not sent: %s\n", builder.c_str(), error.c_str());
        return;
    }
    out.push_back(std::move(packet));
}

// Puts finished packets aside until the given time, in the order they have. Update goes through
// the whole list, so it need not be sorted by time.
void CTestWorld::Later(uint32_t at, Packets packets)
{
    for (auto& packet : packets)
        m_delayed.push_back({at, std::move(packet)});
}

// Shows a mover at its stored position: once for each one present when the player enters, and
// again when a monster comes back.
void CTestWorld::SendSight(const SMover& m, Packets& out)
{
    const std::string dx = WorldNumber(m.dirX), dy = WorldNumber(m.dirY);
    const std::string x = WorldNumber(m.x), y = WorldNumber(m.y), z = WorldNumber(m.z);
    if (m.monster)
    {
        Build("enter_npc",
              {{"kind", "monster"},
               {"id", WorldId(m.id)},
               {"name", m.name},
               {"model", std::to_string(WORLD_MONSTER_MODEL)},
               {"x", x},
               {"y", y},
               {"z", z},
               {"dx", dx},
               {"dy", dy}},
              0, out);
        return;
    }
    // The sample human in the sample clothes, women and men in turn.
    const std::string gender = (m.id - FIRST_CHARACTER_ID) % 2 == 0 ? "1" : "0";
    // The clothes and the weapon are item types that WORLD_EQUIPMENT lists as well; the weapon is
    // the sample sword.
    Build("enter_pc",
          {{"id", WorldId(m.id)},
           {"name", m.name},
           {"x", x},
           {"y", y},
           {"z", z},
           {"dx", dx},
           {"dy", dy},
           {"tribe", "1"},
           {"gender", gender},
           {"upper", "302"},
           {"under", "303"},
           {"foot", "304"},
           {"hand", "305"},
           {"weapon", "111"}},
          0, out);
}

// Needed at the entry and again when a gathered prop has grown back, because OnGather takes the
// prop away with a leave packet.
void CTestWorld::SendPropSight(const SProp& prop, Packets& out)
{
    Build("enter_npc",
          {{"kind", "collect"},
           {"id", WorldId(prop.id)},
           {"name", prop.name},
           // The prop's model is the model of its type's id.
           {"model", std::to_string(prop.type)},
           {"prop", std::to_string(prop.type)},
           {"x", WorldNumber(prop.x)},
           {"y", WorldNumber(prop.y)},
           {"z", WorldNumber(prop.z)}},
          0, out);
}

// Begins a stay in the zone. What belongs to one stay, such as the trade, the party, the talk and
// a running make, starts empty; the bag, the worn items, the levels, the quest stage and the
// movers carry on from an earlier entry. The name and id stored first are used by every packet
// built below.
void CTestWorld::Enter(uint64_t playerId, const std::string& playerName, uint32_t now, Packets& out)
{
    m_playerId = playerId;
    m_playerName = playerName;
    m_playerX = m_settings.entryX;
    m_playerY = m_settings.entryY;
    m_inZone = true;
    m_nextSecond = now + 1000;
    // Answers planned during an earlier stay would otherwise arrive in this one.
    m_delayed.clear();
    m_tradePartner = 0;
    m_looting = 0;
    m_inParty = false;
    m_party.clear();
    m_making = nullptr;
    m_makeCasting = false;
    m_makesLeft = 0;
    m_processing = m_processCasting = false;
    m_processList.clear();
    m_talkingTo = 0;
    m_reportOffered = false;
    // Turns the waits drawn in Spawn into times: 1200 becomes now + 1200. On a later entry the old
    // due time is folded into a wait of less than three seconds, so the movers do not all start in
    // the same moment. A corpse or a vanished monster gets the same short wait.
    for (SMover& m : m_movers)
        m.dueAt = now + (m.dueAt % 3000);

    // The bag's room, then what it holds.
    Build("item_slot_count", {{"container", "0"}, {"count", std::to_string(WORLD_BAG_SLOTS)}}, now, out);
    // Nothing in this world wears an item down, so its durability is sent as the maximum too.
    for (const SBagItem& item : m_bag)
        Build("insert_slot_item",
              {{"serial", std::to_string(item.serial)},
               {"type", std::to_string(item.type)},
               {"count", std::to_string(item.count)},
               {"durability", std::to_string(item.durability)},
               {"max", std::to_string(item.durability)}},
              now, out);
    // What it wears from an earlier entry.
    SendWorn(true, now, out);
    SendWorn(false, now, out);
    // The slash and the gathering skills.
    std::string skills = std::to_string(WORLD_SLASH) + ":1";
    // The text grows entry by entry, as in 1001:1,200000:1,200001:1. Further down come the
    // makings, taken from Makings itself so that a new recipe is listed without a change here, and
    // the ore working.
    for (uint32_t skill = WORLD_FIRST_GATHER_SKILL; skill <= WORLD_LAST_GATHER_SKILL; ++skill)
        skills += "," + std::to_string(skill) + ":1";
    for (const SMakingRecipe& making : Makings())
        skills += "," + std::to_string(making.skill) + ":1";
    skills += "," + std::to_string(ORE_WORKING) + ":1";
    Build("skill_list", {{"skills", skills}}, now, out);
    SendTimeOfDay(now, out);
    // The elder stands a little north of the entry, facing it; the smith east of him, at the smithy.
    SendVillager(ELDER_ID, "Elder", "the elder", m_settings.entryX + 60.0f, m_settings.entryY + 120.0f, now, out);
    // Both villagers are announced on every entry, as the world keeps no record of them beyond
    // their ids.
    SendVillager(SMITH_ID, "Smith", "the smith", m_settings.entryX + SMITH_DX, m_settings.entryY + SMITH_DY, now, out);
    fflush(stdout);
    for (const SMover& m : m_movers)
        if (!m.gone)
            SendSight(m, out);
    for (const SProp& prop : m_props)
        if (!prop.gathered)
        {
            SendPropSight(prop, out);
            printf("testserver: world: the prop %u stands at %.3f %.3f\n", prop.type, prop.x, prop.y);
        }
    fflush(stdout);
}

// Takes one step of a mover whose due time has come. The marks are tested in a fixed order: gone,
// dead, coming at the player, walking, standing. A vanished monster is still marked dead, so gone
// has to be asked first. Each way out sets a new due time; without one the step would run again at
// every Update.
void CTestWorld::StepMover(SMover& m, uint32_t now, Packets& out)
{
    if (m.gone)
    {
        // Back at its home at full health.
        m.gone = m.dead = m.approaching = false;
        m.hp = m.maxHp;
        m.x = m.path[0].first;
        m.y = m.path[0].second;
        m.z = m_ground.HeightAt(m.x, m.y);
        m.next = 1;
        m.walking = false;
        // It stands at home for two seconds before its first leg.
        m.dueAt = now + 2000;
        SendSight(m, out);
        return;
    }
    if (m.dead)
    {
        // The looting is closed before the corpse goes. EndLooting may give an emptied corpse a
        // new due time, which the respawn time below then replaces, so the order matters.
        if (m.id == m_looting)
            EndLooting(now, out);
        Build("leave", {{"kind", "monster"}, {"id", WorldId(m.id)}}, now, out);
        m.gone = true;
        m.dueAt = now + WORLD_RESPAWN_TIME;
        return;
    }
    std::uniform_int_distribution<uint32_t> pause(1000, 4000);
    // The weapon's target stays in this branch even after it has arrived: it looks for the player
    // again each second and so follows one who walks away.
    if (m.approaching || (m.monster && m.id == m_weaponTarget))
    {
        StepApproach(m, now, out);
        return;
    }
    if (m.walking)
    {
        // The end of the leg: it stops on the waypoint.
        m.x = m.path[m.next].first;
        m.y = m.path[m.next].second;
        m.z = m_ground.HeightAt(m.x, m.y);
        m.walking = false;
        // The corners are taken in turn, and after corner 3 comes corner 0.
        m.next = (m.next + 1) % m.path.size();
        SendStop(m, now, out);
        m.dueAt = now + pause(m_random);
        return;
    }
    // A new leg toward the next waypoint, along the ground.
    const float tx = m.path[m.next].first;
    const float ty = m.path[m.next].second;
    const float length = std::hypot(tx - m.x, ty - m.y);
    // It already stands on the waypoint. The direction below is divided by this length, so a leg
    // of almost nothing is skipped and the next corner is taken after a pause.
    if (length < 1.0f)
    {
        m.next = (m.next + 1) % m.path.size();
        m.dueAt = now + pause(m_random);
        return;
    }
    StartLeg(m, (tx - m.x) / length, (ty - m.y) / length, length, now, out);
}

// Starts a straight walk; the direction must have length 1. The stored position stays at the start
// of the leg, and where the mover is at a moment follows from the direction, the velocity and the
// time since legStart.
void CTestWorld::StartLeg(SMover& m, float dirX, float dirY, float length, uint32_t now, Packets& out)
{
    m.dirX = dirX;
    m.dirY = dirY;
    m.walking = true;
    m.legStart = now;
    // The due time is the end of the leg: 90 units at a character's 45 take 2000 milliseconds.
    m.dueAt = now + static_cast<uint32_t>(length / m.velocity * 1000.0f);
    // A client moves the body at the velocity times the speed value and plays its run at the
    // speed value's rate: the move carries the full run speed and the walker's share of it.
    Build("move",
          {{"id", WorldId(m.id)},
           {"x", WorldNumber(m.x)},
           {"y", WorldNumber(m.y)},
           {"z", WorldNumber(m.z)},
           {"dx", WorldNumber(m.dirX)},
           {"dy", WorldNumber(m.dirY)},
           {"dz", "0"},
           {"velocity", WorldNumber(WORLD_SPEED_UNIT)},
           {"speed", WorldNumber(m.velocity / WORLD_SPEED_UNIT)}},
          now, out);
}

// A walking monster is never in reach, because its stored position is where the leg began. The
// limit is 22 units, a little more than the 21 at which StepApproach leaves it standing, so a
// monster that has come up does count.
bool CTestWorld::InReach(const SMover& m) const
{
    return !m.walking && std::hypot(m_playerX - m.x, m_playerY - m.y) <= WORLD_APPROACH_DISTANCE + 2.0f;
}

// Puts a walking mover where it is at the given time and sends the stop. The due time must still
// be the end of the leg, so KillMonster calls this before it gives the corpse a time of its own.
void CTestWorld::StopOnItsLeg(SMover& m, uint32_t at, Packets& out)
{
    // A call that comes late counts the walk up to the leg's end, so the mover does not overshoot.
    const uint32_t end = static_cast<int32_t>(at - m.dueAt) > 0 ? m.dueAt : at;
    // A monster stopped 1500 milliseconds into its leg has come 23 * 1.5 = 34.5 units.
    const float walked = m.velocity * static_cast<float>(end - m.legStart) / 1000.0f;
    m.x += m.dirX * walked;
    m.y += m.dirY * walked;
    m.z = m_ground.HeightAt(m.x, m.y);
    m.walking = false;
    SendStop(m, at, out);
}

void CTestWorld::SendStop(const SMover& m, uint32_t at, Packets& out)
{
    Build("stop",
          {{"id", WorldId(m.id)},
           {"x", WorldNumber(m.x)},
           {"y", WorldNumber(m.y)},
           {"z", WorldNumber(m.z)},
           {"dx", WorldNumber(m.dirX)},
           {"dy", WorldNumber(m.dirY)},
           {"dz", "0"}},
          at, out);
}

// Brings a monster to the player one leg at a time, toward the place the player last reported. A
// call during a leg ends it; a call while standing either starts the next leg or finds that it has
// arrived.
void CTestWorld::StepApproach(SMover& m, uint32_t now, Packets& out)
{
    if (m.walking)
    {
        // The end of its leg: in front of the player, facing it, or where its path's leg ended.
        StopOnItsLeg(m, now, out);
        // If the player has moved on meanwhile the monster is out of reach, stays on the approach
        // and sets out again a second later.
        m.approaching = !InReach(m);
        m.dueAt = now + 1000;
        return;
    }
    const float length = std::hypot(m_playerX - m.x, m_playerY - m.y);
    // Closer than this the leg below would be shorter than a unit or even lead backwards.
    if (length <= WORLD_APPROACH_DISTANCE + 1.0f)
    {
        // Already in front of the player: it stands there while the fight lasts.
        m.approaching = false;
        m.dueAt = now + 1000;
        return;
    }
    // The leg ends 20 units short of the player: from 120 units away it is 100 long and takes a
    // monster about 4.3 seconds.
    StartLeg(m, (m_playerX - m.x) / length, (m_playerY - m.y) / length, length - WORLD_APPROACH_DISTANCE, now, out);
}

// Sends the clock of the game's day: a set one when dayStartSecond is 0 or more, the computer's
// local time when it is negative.
void CTestWorld::SendTimeOfDay(uint32_t now, Packets& out)
{
    int hours = 0, minutes = 0, seconds = 0;
    if (m_settings.dayStartSecond >= 0)
    {
        // A set time of day runs on with the server clock from the world's first packet.
        if (!m_dayClockStarted)
        {
            // Fixed the first time the clock is sent and not at later entries, so a set day goes
            // on while the player is out of the zone.
            m_dayClockStart = now;
            m_dayClockStarted = true;
        }
        // Past midnight the day starts over: a start at second 86390 is second 10, or 00:00:10,
        // twenty seconds later.
        const uint32_t second =
            (static_cast<uint32_t>(m_settings.dayStartSecond) + (now - m_dayClockStart) / 1000) % 86400;
        hours = static_cast<int>(second / 3600);
        minutes = static_cast<int>(second / 60 % 60);
        seconds = static_cast<int>(second % 60);
    }
    else
    {
        time_t wall = time(nullptr);
        tm local{};
        localtime_r(&wall, &local);
        hours = local.tm_hour;
        minutes = local.tm_min;
        seconds = local.tm_sec;
    }
    Build(
        "server_time",
        {{"hours", std::to_string(hours)}, {"minutes", std::to_string(minutes)}, {"seconds", std::to_string(seconds)}},
        now, out);
}

// The round of periodic packets: the time of day, everyone's recovery and where the party's
// members are. A value that is already full sends nothing.
void CTestWorld::EverySecond(uint32_t now, Packets& out)
{
    SendTimeOfDay(now, out);
    if (m_hp < m_maxHp)
    {
        m_hp = std::min(m_maxHp, m_hp + 2);
        Build("natural_recovery_hp", {{"id", "player"}, {"hp", std::to_string(m_hp)}}, now, out);
    }
    if (m_mp < m_maxMp)
    {
        m_mp = std::min(m_maxMp, m_mp + 2);
        Build("natural_recovery_mp", {{"id", "player"}, {"mp", std::to_string(m_mp)}}, now, out);
    }
    if (m_lp < m_maxLp)
    {
        m_lp = std::min(m_maxLp, m_lp + WORLD_LP_RECOVERY);
        Build("natural_recovery_lp", {{"id", "player"}, {"lp", std::to_string(m_lp)}}, now, out);
    }
    for (SMover& m : m_movers)
    {
        // A vanished monster is still marked dead until it returns, so it is passed over here too.
        // Characters do not recover, as nothing in this world hurts them.
        if (!m.monster || m.dead || m.hp >= m.maxHp)
            continue;
        // For a monster the packet carries the gain, for the player the new value. The gain is cut
        // at the maximum: with one point missing it is 1, not 3.
        const int amount = std::min(m.maxHp - m.hp, 3);
        m.hp += amount;
        Build("natural_recovery_hp", {{"id", WorldId(m.id)}, {"amount", std::to_string(amount)}}, now, out);
    }
    // The party's members where they are now.
    for (size_t i = 0; i < m_party.size(); ++i)
    {
        const SMover* m = FindMover(m_party[i]);
        if (m == nullptr)
            continue;
        float x = m->x, y = m->y;
        if (m->walking)
        {
            // The stored position is still the start of the leg, so the way walked since is added.
            // It cannot run past the leg's end, because Update has already stepped every mover
            // whose leg was over.
            const float walked = m->velocity * static_cast<float>(now - m->legStart) / 1000.0f;
            x += m->dirX * walked;
            y += m->dirY * walked;
        }
        // The player is number 1 in its party, so the first invited member, at index 0, is number
        // 2.
        Build("party_member_positions",
              {{"index", std::to_string(i + 2)},
               {"x", WorldNumber(x)},
               {"y", WorldNumber(y)},
               {"z", WorldNumber(m_ground.HeightAt(x, y))},
               {"value", "1"}},
              now, out);
    }
}

// Runs everything whose time has come, in a fixed order: the delayed packets first, then the
// movers, the weapon, the making, the processing, the props and the round of each second. Packets
// planned earlier thus go out before the news of this call.
void CTestWorld::Update(uint32_t now, Packets& out)
{
    if (!m_inZone)
        return;
    for (size_t i = 0; i < m_delayed.size();)
    {
        // The signed difference keeps the comparison right when the 32-bit clock wraps: for a time
        // of 0xFFFFFFFB and a clock of 5 it is 10, so the packet is due. The other timers are
        // compared in the same way, which holds for times less than about 24 days apart.
        if (static_cast<int32_t>(now - m_delayed[i].at) >= 0)
        {
            out.push_back(std::move(m_delayed[i].packet));
            // The index stays where it is after the removal, as the next packet has moved into
            // this place. Packets due together therefore keep the order in which they were added.
            m_delayed.erase(m_delayed.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
    for (SMover& m : m_movers)
        if (static_cast<int32_t>(now - m.dueAt) >= 0)
            StepMover(m, now, out);
    if (m_weaponTarget != 0 && static_cast<int32_t>(now - m_nextBlow) >= 0)
        StrikeWithWeapon(now, out);
    // FinishMake may start the next make of a run; its end is counted from now, so at most one
    // make is finished in a call.
    if (m_makeCasting && static_cast<int32_t>(now - m_makeEnd) >= 0)
        FinishMake(now, out);
    if (m_processCasting && static_cast<int32_t>(now - m_processEnd) >= 0)
        FinishProcessing(now, out);
    for (SProp& prop : m_props)
        if (prop.gathered && static_cast<int32_t>(now - prop.backAt) >= 0)
        {
            prop.gathered = false;
            SendPropSight(prop, out);
        }
    // A long stall sends one round of the periodic packets, not one for each second missed.
    if (static_cast<int32_t>(now - m_nextSecond) >= 0)
    {
        EverySecond(now, out);
        // Adding to the old time rather than to now keeps the beat steady when a call comes a few
        // milliseconds late.
        m_nextSecond += 1000;
        if (static_cast<int32_t>(now - m_nextSecond) >= 0)
            m_nextSecond = now + 1000;
    }
}

// The wait until Update has something to do, or -1 outside the zone, where nothing is timed. Every
// timer that Update tests must be looked at here as well, or it would run late; the round of each
// second keeps the wait to about a second at most.
int CTestWorld::MillisecondsToNext(uint32_t now) const
{
    if (!m_inZone)
        return -1;
    int32_t wait = static_cast<int32_t>(m_nextSecond - now);
    for (const SMover& m : m_movers)
        wait = std::min(wait, static_cast<int32_t>(m.dueAt - now));
    for (const SDelayed& d : m_delayed)
        wait = std::min(wait, static_cast<int32_t>(d.at - now));
    if (m_weaponTarget != 0)
        wait = std::min(wait, static_cast<int32_t>(m_nextBlow - now));
    if (m_makeCasting)
        wait = std::min(wait, static_cast<int32_t>(m_makeEnd - now));
    if (m_processCasting)
        wait = std::min(wait, static_cast<int32_t>(m_processEnd - now));
    for (const SProp& prop : m_props)
        if (prop.gathered)
            wait = std::min(wait, static_cast<int32_t>(prop.backAt - now));
    // A timer already past gives a negative wait, which must not come out as the -1 that means no
    // wait at all.
    return std::max(0, static_cast<int>(wait));
}

// ---- the client's packets

void CTestWorld::Answer(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    // Two bytes are needed for the packet's id.
    if (size < 2)
        return;
    const uint16_t id = ReadLE16(packet);
    // The player leaves the zone: from here on neither packets nor timers are served until Enter
    // is called again.
    if (id == 110)
        m_inZone = false;
    if (!m_inZone)
        return;
    // Short packets need no check of their own where a 0 from WorldU32 or WorldId64 just finds no
    // object or item. The cases that test the size are those where a 0 would be taken for a real
    // value or where bytes are read directly.
    switch (id)
    {
    case 157:
    case 158:
    case 159: OnChat(packet, size, now, out); break;
    case 162: OnWhisper(packet, size, now, out); break;
    case 163: OnShout(packet, size, now, out); break;
    case 151:
    case 153:
        // Where the player starts or stops walking: who is near it.
        if (size >= 10)
        {
            // The position is known from these two packets and the entry alone, so while the
            // player walks the world still counts with where it set out.
            m_playerX = ReadLEF32(packet + 2);
            m_playerY = ReadLEF32(packet + 6);
        }
        break;
    case 301: // chosen and readied for the weapon (Tab, a click on a monster)
        m_target = m_weaponTarget = WorldId64(packet, size, 2);
        // The first blow falls a full delay after the choice, and choosing again starts the delay
        // anew.
        m_nextBlow = now + WORLD_BLOW_DELAY;
        if (SMover* m = FindMover(m_weaponTarget); m != nullptr && m->monster && !m->dead && !m->gone)
        {
            // It comes at the player: at once from a stand, from the end of its leg when walking.
            m->approaching = true;
            if (!m->walking)
                m->dueAt = now;
        }
        break;
    case 452: // the state of an object asked for: its basic status
        // Asking for an object's state also makes it the target, which the trade, the looting, the
        // items and the skills sent without an id of their own then use.
        m_target = WorldId64(packet, size, 2);
        if (const SMover* m = FindMover(m_target); m != nullptr && !m->gone)
            Build("basic_status",
                  {{"id", WorldId(m->id)}, {"hp", std::to_string(m->hp)}, {"maxhp", std::to_string(m->maxHp)}}, now,
                  out);
        break;
    case 180: m_target = WorldId64(packet, size, 2); break;
    // Dropping the target also puts the weapon down.
    case 182: m_target = m_weaponTarget = 0; break;
    case 190: // the other job line asked for: the life line (0) or the combat line (1)
        if (size >= 3 && packet[2] <= 1)
            Build("job_line", {{"id", "player"}, {"line", std::to_string(packet[2])}}, now, out);
        break;
    // Ends the blows but keeps the target, unlike 182.
    case 303: m_weaponTarget = 0; break;
    // A party the player founds itself, with the name sent in the packet. It begins with the
    // player alone; those invited afterwards are added by OnPartyInvite.
    case 901:
        m_inParty = true;
        m_party.clear();
        Build("party_joined",
              {{"party", WorldText(packet, size, 2, 40)},
               {"local", "1"},
               {"leader", "1"},
               {"members", "1:" + m_playerName + ":player"}},
              now, out);
        break;
    case 910: OnPartyInvite(WorldText(packet, size, 2, 25), now, out); break;
    // Disbanding and leaving end the party alike here and differ in the packet that reports it.
    // Without a party nothing is reported.
    case 903:
    case 908:
        if (m_inParty)
            Build(id == 903 ? "party_disbanded" : "party_seceded", {{"index", "1"}}, now, out);
        m_inParty = false;
        m_party.clear();
        break;
    case 801:
        // This request names its partner, while 802 takes the target chosen before.
        m_target = WorldId64(packet, size, 2);
        OnTradeRequest(now, out);
        break;
    case 802: OnTradeRequest(now, out); break;
    case 808: OnTradeItem(WorldU32(packet, size, 2), static_cast<int>(WorldU32(packet, size, 6)), now, out); break;
    // The partner agrees as soon as the player does, so both packets go out together and the
    // client may complete the trade.
    case 814:
        if (m_tradePartner != 0)
        {
            Build("trade_partner_ready", {}, now, out);
            Build("trade_all_ready", {}, now, out);
        }
        break;
    case 819: OnTradeComplete(now, out); break;
    // Either packet breaks off the trade. The items offered were only noted, so there is nothing
    // to put back in the bag.
    case 806:
    case 821:
        if (m_tradePartner != 0)
            Build("trade_failed", {}, now, out);
        m_tradePartner = 0;
        m_tradeGiven.clear();
        break;
    case 609: OnDiscard(packet, size, now, out); break;
    // The three ways to use an item differ in the target: named in the packet, the one chosen
    // before, or the player itself.
    case 611: OnUseItem(WorldU32(packet, size, 2), WorldId64(packet, size, 6), now, out); break;
    case 612: OnUseItem(WorldU32(packet, size, 2), m_target, now, out); break;
    case 613: OnUseItem(WorldU32(packet, size, 2), m_playerId, now, out); break;
    case HEADER_CS_USE_SKILL_ACTION_TARGET: OnUseSkill(WorldU32(packet, size, 2), m_target, now, out); break;
    // Here the target comes first and the skill after its eight bytes, at offset 10; the other two
    // skill packets carry the skill at offset 2.
    case PACKET_CS_USE_SKILL_SELECT_TARGET:
        OnUseSkill(WorldU32(packet, size, 10), WorldId64(packet, size, 2), now, out);
        break;
    case PACKET_CS_USE_SKILL_SELF: OnUseSkill(WorldU32(packet, size, 2), m_playerId, now, out); break;
    case 351: OnTalk(WorldId64(packet, size, 2), now, out); break;
    case 701: OnLoot(WorldId64(packet, size, 2), now, out); break;
    case 702: OnLoot(m_target, now, out); break;
    case 704: OnLootItem(WorldU32(packet, size, 2), static_cast<int64_t>(WorldId64(packet, size, 6)), now, out); break;
    case 707: EndLooting(now, out); break;
    case PACKET_CS_DIALOGUE_CHOICE: OnTalkAnswer(packet, size, now, out); break;
    case PACKET_CS_DIALOGUE_CANCEL:
    case PACKET_CS_DIALOGUE_OK: EndTalk(now, out); break;
    case PACKET_CS_CONFIRM_QUEST_COMPLETION: OnConfirmQuest(packet, size, now, out); break;
    case PACKET_CS_GIVE_UP_QUEST: OnGiveUpQuest(packet, size, now, out); break;
    case PACKET_CS_PREPARE_MAKING:
        if (size >= 6)
            OnPrepareMaking(WorldU32(packet, size, 2), now, out);
        break;
    case PACKET_CS_START_MAKING: OnStartMaking(1, now, out); break;
    case PACKET_CS_CONTINUOUS_MAKING:
        // The count is cut to 99 while still unsigned: 3000000000 would turn negative as an int
        // and be refused instead of giving the longest run.
        if (size >= 6)
            OnStartMaking(static_cast<int>(std::min<uint32_t>(WorldU32(packet, size, 2), WORLD_MAX_MAKES)), now, out);
        break;
    // The make being cast is still finished; there is just no further one after it.
    case PACKET_CS_STOP_CONTINUOUS_MAKING: m_makesLeft = 0; break;
    case PACKET_CS_CANCEL_MAKING: OnCancelMaking(now, out); break;
    case PACKET_CS_PREPARE_PROCESSING:
        if (size >= 6)
            OnPrepareProcessing(WorldU32(packet, size, 2), now, out);
        break;
    case PACKET_CS_ADD_PROCESSING_ITEM:
    case PACKET_CS_REMOVE_PROCESSING_ITEM:
        // The serial is read at offset 2 and the 64-bit count at offset 10; the four bytes between
        // them are not looked at.
        if (size >= 18)
            OnProcessingList(WorldU32(packet, size, 2), static_cast<int64_t>(WorldId64(packet, size, 10)),
                             id == PACKET_CS_ADD_PROCESSING_ITEM, now, out);
        break;
    case PACKET_CS_START_PROCESSING: OnStartProcessing(now, out); break;
    case PACKET_CS_EQUIP_COMBAT_JOB_ITEM:
    case PACKET_CS_EQUIP_LIFE_JOB_ITEM:
        if (size >= 7)
            OnEquip(id == PACKET_CS_EQUIP_COMBAT_JOB_ITEM, ReadLE32(packet + 2), packet[6], now, out);
        break;
    // The fields lie the other way round than for putting on: the equipment slot at offset 2, then
    // the bag slot wanted at offset 3.
    case PACKET_CS_UNEQUIP_COMBAT_JOB_ITEM:
    case PACKET_CS_UNEQUIP_LIFE_JOB_ITEM:
        if (size >= 7)
            OnTakeOff(id == PACKET_CS_UNEQUIP_COMBAT_JOB_ITEM, packet[2], ReadLE32(packet + 3), now, out);
        break;
    case PACKET_CS_CANCEL_PROCESSING: OnCancelProcessing(now, out); break;
    default: break;
    }
}

// Echoes the player's line and lets the nearest character answer it, if one is within hearing. An
// empty line gives neither.
void CTestWorld::OnChat(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    const std::string text = WorldText(packet, size, 12, size);
    if (text.empty())
        return;
    // The client's own line comes back as everyone near hears it.
    Build("say", {{"id", "player"}, {"text", text}}, now, out);
    SMover* speaker = Nearest(false);
    if (speaker == nullptr || std::hypot(speaker->x - m_playerX, speaker->y - m_playerY) > WORLD_HEARING)
        return;
    char reply[160];
    // The replies are used in turn, the fifth being the first again. A very long player name is
    // cut off with the reply at 159 characters.
    snprintf(reply, sizeof(reply), WORLD_REPLIES[static_cast<size_t>(m_replies++) % std::size(WORLD_REPLIES)],
             m_playerName.c_str());
    Packets later;
    Build("say", {{"id", WorldId(speaker->id)}, {"text", reply}}, now, later);
    Later(now + WORLD_REPLY_DELAY, std::move(later));
}

void CTestWorld::OnWhisper(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    (void)out;
    // The name fills 26 bytes from offset 4, so the text begins at 30 and runs to the packet's
    // end.
    const std::string name = WorldText(packet, size, 4, 26);
    const std::string text = WorldText(packet, size, 30, size);
    // A whisper to somebody who is not one of the world's characters gets no answer at all.
    if (FindCharacter(name) == nullptr || text.empty())
        return;
    Packets later;
    Build("whisper", {{"from", name}, {"text", "You said: " + text}}, now, later);
    Later(now + WORLD_REPLY_DELAY, std::move(later));
}

void CTestWorld::OnShout(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    const std::string text = WorldText(packet, size, 4, size);
    if (!text.empty())
        Build("shout", {{"id", "player"}, {"name", m_playerName}, {"text", text}}, now, out);
}

void CTestWorld::OnPartyInvite(const std::string& name, uint32_t now, Packets& out)
{
    // The answer comes a little later, as from someone who reads the invitation first.
    (void)out;
    SMover* member = FindCharacter(name);
    // An unknown name or one already in the party is ignored. As the member is entered at once and
    // the answer follows 700 milliseconds later, a second invitation in between is ignored too.
    if (member == nullptr || std::find(m_party.begin(), m_party.end(), member->id) != m_party.end())
        return;
    m_party.push_back(member->id);
    // The new member already counts here: the first one invited gets 1 + 1 = 2, after the player's
    // 1. EverySecond numbers the members in the same way.
    const std::string index = std::to_string(m_party.size() + 1);
    Packets later;
    if (!m_inParty)
    {
        // No party yet: one is made with the player as its leader and the invited one in it.
        m_inParty = true;
        Build("party_joined",
              {{"party", m_playerName + "'s party"},
               {"local", "1"},
               {"leader", "1"},
               {"members", "1:" + m_playerName + ":player," + index + ":" + name + ":" + WorldId(member->id)}},
              now, later);
    }
    else
        Build("party_member_added", {{"member", index + ":" + name + ":" + WorldId(member->id)}}, now, later);
    // Goes after the packet that introduces the member, since it names the member by that index.
    Build("party_member_hp",
          {{"index", index}, {"hp", std::to_string(member->hp)}, {"max", std::to_string(member->maxHp)}}, now, later);
    Later(now + WORLD_REPLY_DELAY, std::move(later));
}

void CTestWorld::OnTradeRequest(uint32_t now, Packets& out)
{
    SMover* partner = FindMover(m_target);
    // Without a character as the target the nearest one takes the trade, however far away it is.
    if (partner == nullptr || partner->monster)
        partner = Nearest(false);
    // A request during a trade fails, and the partner and the offers of the running trade stay as
    // they are.
    if (partner == nullptr || m_tradePartner != 0)
    {
        Build("trade_failed", {}, now, out);
        return;
    }
    m_tradePartner = partner->id;
    m_tradeGiven.clear();
    m_partnerOffered = false;
    Build("trade_started", {{"partner", WorldId(partner->id)}}, now, out);
}

void CTestWorld::OnTradeItem(uint32_t serial, int count, uint32_t now, Packets& out)
{
    const SBagItem* item = FindItem(serial);
    if (m_tradePartner == 0 || item == nullptr || count <= 0 || count > item->count)
        return;
    // The offer is just noted; the item stays in the bag until OnTradeComplete.
    m_tradeGiven.emplace_back(serial, count);
    Build("trade_item_added",
          {{"type", std::to_string(item->type)}, {"serial", std::to_string(serial)}, {"count", std::to_string(count)}},
          now, out);
    // One answer for each trade: m_partnerOffered stays set until the next trade starts, and it
    // also tells OnTradeComplete whether the potions are due.
    if (m_partnerOffered)
        return;
    // The partner answers the first offer with two potions of its own.
    m_partnerOffered = true;
    Packets later;
    // The serial 77 names the potions inside the trade; they get another when they come into the
    // bag.
    Build("trade_partner_item_added", {{"type", std::to_string(WORLD_POTION)}, {"serial", "77"}, {"count", "2"}}, now,
          later);
    Later(now + WORLD_REPLY_DELAY, std::move(later));
}

// Closes the trade and moves the goods. Each item given is looked up by its serial just before it
// is taken, because TakeFromBag may erase an entry and move those behind it.
void CTestWorld::OnTradeComplete(uint32_t now, Packets& out)
{
    if (m_tradePartner == 0)
        return;
    Build("trade_partner_completed", {}, now, out);
    Build("trade_succeeded", {}, now, out);
    // What the player gave leaves its bag (money and stacks whole), the partner's potions come in.
    for (const auto& [serial, count] : m_tradeGiven)
        if (SBagItem* item = FindItem(serial))
            TakeFromBag(item, count, now, out);
    if (m_partnerOffered)
    {
        const uint32_t serial = m_nextSerial++;
        m_bag.push_back({serial, WORLD_POTION, 2});
        Build("insert_slot_item",
              {{"serial", std::to_string(serial)}, {"type", std::to_string(WORLD_POTION)}, {"count", "2"}}, now, out);
    }
    m_tradePartner = 0;
    m_tradeGiven.clear();
}

void CTestWorld::OnUseItem(uint32_t serial, uint64_t target, uint32_t now, Packets& out)
{
    SBagItem* item = FindItem(serial);
    if (item == nullptr || item->type != WORLD_POTION || item->count <= 0)
        return;
    // Without a target the potion goes to the player.
    if (target == 0)
        target = m_playerId;
    Build("use_item_result",
          {{"user", "player"}, {"target", WorldId(target)}, {"item", std::to_string(item->type)}, {"cooltime", "6000"}},
          now, out);
    // The item may not be used after this: if it was the last potion, its entry has been erased.
    TakeFromBag(item, 1, now, out);
    if (target == m_playerId)
    {
        const int before = m_hp;
        // Healing stops at the maximum, and the packet reports what was really gained: at 85 of
        // 100 points the change is 15, not 30.
        m_hp = std::min(m_maxHp, m_hp + WORLD_POTION_HEAL);
        printf("testserver: world: the potion heals the player from %d to %d\n", before, m_hp);
        fflush(stdout);
        Build("changed_hp",
              {{"id", "player"},
               {"hp", std::to_string(m_hp)},
               {"change", std::to_string(m_hp - before)},
               {"by", "player"}},
              now, out);
    }
}

void CTestWorld::OnDiscard(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    // Discards from container 0 alone, the number under which Enter announces the bag.
    if (size < 11 || packet[2] != 0)
        return;
    const uint32_t serial = WorldU32(packet, size, 3);
    // Cut while still unsigned, so that a huge number does not turn negative as an int. More than
    // the bag holds is no error, as TakeFromBag stops at 0.
    const int count = static_cast<int>(std::min<uint32_t>(WorldU32(packet, size, 7), 1000000));
    SBagItem* item = FindItem(serial);
    if (item != nullptr && count > 0)
        TakeFromBag(item, count, now, out);
}

// Takes up to the count from one entry and tells the client. The item must point into m_bag, and
// as the entry may be erased, neither this pointer nor others into the bag may be used afterwards.
void CTestWorld::TakeFromBag(SBagItem* item, int count, uint32_t now, Packets& out)
{
    const uint32_t serial = item->serial;
    item->count = std::max(0, item->count - count);
    // The money keeps its entry even at 0, so that FindItem(0) still finds it when the quest's
    // reward is paid.
    if (serial == 0 || item->count > 0)
    {
        Build("update_slot_item", {{"serial", std::to_string(serial)}, {"count", std::to_string(item->count)}}, now,
              out);
        return;
    }
    Build("delete_slot_item", {{"serial", std::to_string(serial)}}, now, out);
    // The pointer's distance from the start of the vector is its index, which erase needs as an
    // iterator.
    m_bag.erase(m_bag.begin() + (item - m_bag.data()));
}

// A use of the slash in two parts: the cast is sent now, the result half a second later. The cost
// and the damage are applied at once, so a second use in between already sees them.
void CTestWorld::OnUseSkill(uint32_t skill, uint64_t target, uint32_t now, Packets& out)
{
    if (skill >= WORLD_FIRST_GATHER_SKILL && skill <= WORLD_LAST_GATHER_SKILL)
    {
        OnGather(skill, target, now, out);
        return;
    }
    if (skill != WORLD_SLASH || m_mp < WORLD_SKILL_MP)
        return;
    // At a live monster, or at the player itself; anything else is not a target of the slash.
    SMover* monster = FindMover(target);
    // A character, a corpse or a vanished monster ends the use here, before any mana is spent.
    if (monster != nullptr && (!monster->monster || monster->dead || monster->gone))
        return;
    if (monster == nullptr && target != m_playerId)
        return;
    m_mp -= WORLD_SKILL_MP;
    const std::string targetId = monster != nullptr ? WorldId(monster->id) : std::string("player");
    Build("skill_casting",
          {{"caster", "player"}, {"target", targetId}, {"skill", std::to_string(skill)}, {"time", "500"}}, now, out);
    std::uniform_int_distribution<int> damage(20, 35);
    // Used on the player itself the slash does no damage, and the list of results stays empty.
    const int done = monster != nullptr ? damage(m_random) : 0;
    Packets later;
    Build("skill_results",
          {{"user", "player"},
           {"target", targetId},
           {"skill", std::to_string(skill)},
           {"mpcost", std::to_string(WORLD_SKILL_MP)},
           {"cooltime", "3000"},
           {"results", monster != nullptr ? targetId + ":" + std::to_string(done) : std::string()}},
          now, later);
    if (monster != nullptr)
    {
        monster->hp = std::max(0, monster->hp - done);
        printf("testserver: world: the slash hits 0x%llx for %d (%d left)\n",
               static_cast<unsigned long long>(monster->id), done, monster->hp);
        fflush(stdout);
        // The death goes into the same delayed list after the result, so the client sees the hit
        // before the monster falls.
        if (monster->hp == 0)
            KillMonster(*monster, now + 500, later);
    }
    Later(now + 500, std::move(later));
}

// Gathers one item from a prop, two seconds after the skill is used. Bag, prop and experience
// change now, and the packets that tell of it are stamped with the end of the cast and wait for
// it.
void CTestWorld::OnGather(uint32_t skill, uint64_t target, uint32_t now, Packets& out)
{
    auto prop = std::find_if(m_props.begin(), m_props.end(), [target](const SProp& p) { return p.id == target; });
    // Covers an unknown target, a prop already emptied and the wrong skill for it, such as digging
    // at the tree.
    if (prop == m_props.end() || prop->gathered || prop->skill != skill)
        return;
    if (std::hypot(prop->x - m_playerX, prop->y - m_playerY) > WORLD_GATHER_REACH)
    {
        printf("testserver: world: 0x%llx is out of the player's reach\n", static_cast<unsigned long long>(prop->id));
        fflush(stdout);
        return;
    }
    const std::string propId = WorldId(prop->id);
    Build("skill_casting",
          {{"caster", "player"},
           {"target", propId},
           {"skill", std::to_string(skill)},
           {"time", std::to_string(WORLD_GATHER_TIME)}},
          now, out);
    const uint32_t done = now + WORLD_GATHER_TIME;
    Packets later;
    Build("skill_results",
          {{"user", "player"}, {"target", propId}, {"skill", std::to_string(skill)}, {"cooltime", "1000"}}, done,
          later);
    // Tried before the prop is marked, because without room the prop must stay. The skill's result
    // is sent even then, so that the cast comes to its end.
    if (!GiveToBag(prop->item, 1, done, later))
    {
        // A full bag takes nothing: the prop stays.
        Later(done, std::move(later));
        return;
    }
    Build("leave", {{"kind", "collect"}, {"id", propId}}, done, later);
    // Marked at once and not at the end of the cast, so a second use during the two seconds gives
    // nothing more.
    prop->gathered = true;
    // Counted from the end of the cast: the prop is back 2 + 60 = 62 seconds after the skill was
    // used.
    prop->backAt = done + WORLD_PROP_REGROW_TIME;
    GainExp(false, LIFE_EXP_PER_GATHERING, done, later);
    printf("testserver: world: the player gathers item %u from 0x%llx\n", prop->item,
           static_cast<unsigned long long>(prop->id));
    fflush(stdout);
    Later(done, std::move(later));
}

// Adds to the first stack of the type, whatever its size, or opens a new one in the first free
// slot. False means that the bag has neither and is unchanged; a bag with no free slot still takes
// an item it already has.
bool CTestWorld::GiveToBag(uint32_t type, int count, uint32_t now, Packets& out)
{
    auto stack = std::find_if(m_bag.begin(), m_bag.end(), [type](const SBagItem& b) { return b.type == type; });
    if (stack != m_bag.end())
    {
        stack->count += count;
        Build("update_slot_item", {{"serial", std::to_string(stack->serial)}, {"count", std::to_string(stack->count)}},
              now, out);
        return true;
    }
    const uint32_t slot = FreeBagSerial();
    if (slot == 0)
        return false;
    m_bag.push_back({slot, type, count});
    Build("insert_slot_item",
          {{"serial", std::to_string(slot)}, {"type", std::to_string(type)}, {"count", std::to_string(count)}}, now,
          out);
    return true;
}

// One blow of the player's weapon, and the monster's answer when it stands close enough. Update
// calls this as long as a weapon target is set, so every case in which the fight is over has to
// clear m_weaponTarget.
void CTestWorld::StrikeWithWeapon(uint32_t now, Packets& out)
{
    SMover* monster = FindMover(m_weaponTarget);
    if (monster == nullptr || !monster->monster || monster->dead || monster->gone)
    {
        m_weaponTarget = 0;
        return;
    }
    // The test world's weapon reaches any monster in sight: a plain blow (hit kind 1) with its
    // damage, at the normal attack speed.
    std::uniform_int_distribution<int> damage(15, 25);
    // No more than the monster has left: with 7 points and a roll of 20 the damage sent is 7 and
    // its health ends at exactly 0.
    const int done = std::min(monster->hp, damage(m_random));
    Build("weapon_hit", {{"attacker", "player"}, {"target", WorldId(monster->id)}, {"damage", std::to_string(done)}},
          now, out);
    monster->hp -= done;
    printf("testserver: world: the player's weapon hits 0x%llx for %d (%d left)\n",
           static_cast<unsigned long long>(monster->id), done, monster->hp);
    m_nextBlow = now + WORLD_BLOW_DELAY;
    if (monster->hp > 0)
    {
        // Once it stands in front of the player, the monster strikes back: the player loses hit
        // points it recovers a little each second. Not from afar, nor on its way: a client turns
        // a standing monster that strikes to its target, and a turn queued behind a move the
        // client has not played yet would hold the body where it stood.
        if (!InReach(*monster))
            return;
        std::uniform_int_distribution<int> back(8, 12);
        // The player keeps at least one point: with 5 left and a roll of 10 it loses 4. At one
        // point the monster's blow is left out altogether.
        const int taken = std::min(m_hp - 1, back(m_random));
        if (taken <= 0)
            return;
        m_hp -= taken;
        Build("weapon_hit",
              {{"attacker", WorldId(monster->id)}, {"target", "player"}, {"damage", std::to_string(taken)}}, now, out);
        Build("changed_hp",
              {{"id", "player"},
               {"hp", std::to_string(m_hp)},
               {"change", std::to_string(-taken)},
               {"by", WorldId(monster->id)}},
              now, out);
        return;
    }
    Packets later;
    // The monster dies 600 milliseconds after the last blow, half the time between two blows, and
    // its death packets wait for that moment.
    KillMonster(*monster, now + WORLD_BLOW_DELAY / 2, later);
    Later(now + WORLD_BLOW_DELAY / 2, std::move(later));
    m_weaponTarget = 0;
}

// Turns a monster into a corpse with loot. The caller must send the packets at the given time; the
// monster itself counts as dead at once, so no blow, skill or recovery touches it while they wait.
void CTestWorld::KillMonster(SMover& monster, uint32_t at, Packets& out)
{
    // Comes first: it sets the place where the corpse lies and needs the due time that still marks
    // the leg's end, which is replaced below.
    if (monster.walking)
        StopOnItsLeg(monster, at, out);
    Build("died", {{"id", WorldId(monster.id)}}, at, out);
    monster.dead = true;
    // Its corpse can be looted until it is emptied, and lies until then.
    monster.loot = WORLD_LOOT_COUNT;
    Build("enabled_looting", {{"id", WorldId(monster.id)}}, at, out);
    // StepMover takes the corpse away at this time. EndLooting brings it forward once the loot is
    // gone.
    monster.dueAt = at + WORLD_LOOTABLE_CORPSE_TIME;
    GainExp(true, COMBAT_EXP_PER_KILL, at, out);
    printf("testserver: world: 0x%llx dies at %.3f %.3f\n", static_cast<unsigned long long>(monster.id),
           static_cast<double>(monster.x), static_cast<double>(monster.y));
    fflush(stdout);
}

// A villager is not a mover: it has no health, does not walk and cannot be found by FindMover.
// OnTalk knows it by its id. The fourth text is for the log only.
void CTestWorld::SendVillager(uint64_t id, const char* name, const char* what, float x, float y, uint32_t now,
                              Packets& out)
{
    Build("enter_npc",
          {{"kind", "villager"},
           {"id", WorldId(id)},
           {"name", name},
           {"model", std::to_string(WORLD_VILLAGER_MODEL)},
           {"x", WorldNumber(x)},
           {"y", WorldNumber(y)},
           {"z", WorldNumber(m_ground.HeightAt(x, y))}},
          now, out);
    printf("testserver: world: %s stands at %.3f %.3f\n", what, x, y);
}

void CTestWorld::OnTalk(uint64_t npc, uint32_t now, Packets& out)
{
    if (npc != ELDER_ID && npc != SMITH_ID)
        return;
    // Remembered for OnTalkAnswer, whose packet does not tell whom the player is talking to.
    m_talkingTo = npc;
    m_reportOffered = false;
    const SSampleQuest& quest = Quest();
    std::string text;
    if (npc == SMITH_ID)
    {
        // Chosen before the quest's stage changes below, so that the talk which fulfils the quest
        // still shows the text about the elder.
        if (m_questStage != QUEST_TAKEN)
            text = "The forge is hot today, " + m_playerName + ". Mind the sparks.";
        else
            text = "The elder sent you? Tell him I am well, " + m_playerName + "; the forge kept me busy.";
        Build("talk", {{"npc", WorldId(SMITH_ID)}, {"text", text}}, now, out);
        if (m_questStage == QUEST_TAKEN)
        {
            // The talk with the smith is the quest's one subject: its target done.
            m_questStage = QUEST_DONE;
            Build("update_quest_state",
                  {{"quest", std::to_string(quest.id)},
                   {"state", std::to_string(WORLD_QUEST_STATE_DONE)},
                   {"text", "[[" + quest.target + "]]{{ 1/1}}"}},
                  now, out);
            printf("testserver: world: the player talked to the smith: quest %u done\n", quest.id);
            fflush(stdout);
        }
        return;
    }
    // The elder's words depend on the quest alone. Two stages add an offer to the text: taking the
    // quest when it is open, and reporting it when the smith has been found.
    switch (m_questStage)
    {
    case QUEST_NOT_TAKEN:
        // The part in double brackets offers an answer with its number and its wording; the number
        // comes back in the packet that OnTalkAnswer reads.
        text = "Welcome, " + m_playerName +
               ". The smith has not been seen for days. [[DialogChoice:" + std::to_string(ANSWER_TAKE_QUEST) +
               ":I will look for him.]]";
        break;
    case QUEST_TAKEN: text = "Have you found the smith, " + m_playerName + "? His smithy is east of here."; break;
    case QUEST_DONE:
        // The quest offered as ready to report: its id, state 1 and the answer that asks for the report.
        text = "You are back, " + m_playerName + ". Did you find the smith? [[Quest:" + std::to_string(quest.id) +
               ":1:" + std::to_string(ANSWER_REPORT_QUEST) + "]]";
        break;
    case QUEST_COMPLETED: text = "Thank you again for finding the smith, " + m_playerName + "."; break;
    }
    Build("talk", {{"npc", WorldId(ELDER_ID)}, {"text", text}}, now, out);
}

void CTestWorld::OnTalkAnswer(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    const SSampleQuest& quest = Quest();
    // A packet without an answer gives -1, which is none of the offers and so ends the talk.
    const int answer = size >= 4 ? ReadLE16(packet + 2) : -1;
    // The stage is tested along with the answer, so the quest cannot be taken twice and an answer
    // that no longer fits just ends the talk.
    if (m_talkingTo == ELDER_ID && answer == ANSWER_TAKE_QUEST && m_questStage == QUEST_NOT_TAKEN)
    {
        m_questStage = QUEST_TAKEN;
        Build("quest_acquired", {{"quest", std::to_string(quest.id)}, {"text", "[[" + quest.target + "]]{{ 0/1}}"}},
              now, out);
        EndTalk(now, out);
        return;
    }
    if (m_talkingTo == ELDER_ID && answer == ANSWER_REPORT_QUEST && m_questStage == QUEST_DONE)
    {
        // The report dialogue: the quest window shows it with the rewards and sends the choice.
        m_reportOffered = true;
        Build("quest_report_talk",
              {{"quest", std::to_string(quest.id)},
               {"npc", WorldId(ELDER_ID)},
               {"text", "So the smith is well! Thank you, " + m_playerName + ". Take this for your trouble."}},
              now, out);
        // The talk stays open here, because OnConfirmQuest asks for the elder as the partner and
        // for the offered report.
        return;
    }
    EndTalk(now, out);
}

// Pays out the quest. Everything that could refuse it is tested before the first change, so the
// player gets all of the rewards or none and may confirm again after making room.
void CTestWorld::OnConfirmQuest(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    const SSampleQuest& quest = Quest();
    if (size < 6 || !m_reportOffered || m_talkingTo != ELDER_ID || m_questStage != QUEST_DONE)
        return;
    // The reward chosen: one of the quest's choices (0 only for a quest that offers none).
    const uint32_t chosen = ReadLE32(packet + 2);
    // The client must choose one of the items offered; 0 or an item from elsewhere is refused
    // while the quest has a choice.
    const bool offered = quest.choiceItems.empty() ? chosen == 0
                                                   : std::find(quest.choiceItems.begin(), quest.choiceItems.end(),
                                                               chosen) != quest.choiceItems.end();
    if (!offered)
    {
        printf("testserver: world: quest %u confirmed with reward %u, which it does not offer\n", quest.id, chosen);
        fflush(stdout);
        return;
    }
    // Each reward item takes a bag slot of its own (the sample rewards are worn items).
    std::vector<uint32_t> items = quest.basicItems;
    if (chosen != 0)
        items.push_back(chosen);
    // One of the 24 slots belongs to the money. With the three items the world starts with, 23 - 3
    // = 20 are free.
    const int free =
        WORLD_BAG_SLOTS - 1 -
        static_cast<int>(std::count_if(m_bag.begin(), m_bag.end(), [](const SBagItem& b) { return b.serial != 0; }));
    if (free < static_cast<int>(items.size()))
    {
        printf("testserver: world: quest %u not completed: the bag has no room for its rewards\n", quest.id);
        fflush(stdout);
        return;
    }
    m_questStage = QUEST_COMPLETED;
    m_reportOffered = false;
    Build("quest_completed", {{"quest", std::to_string(quest.id)}}, now, out);
    SBagItem* money = FindItem(0);
    if (money != nullptr && quest.money > 0)
    {
        // The reward goes onto the money the player has: 5000 become 6500.
        money->count += quest.money;
        Build("update_slot_item", {{"serial", "0"}, {"count", std::to_string(money->count)}}, now, out);
    }
    for (uint32_t type : items)
    {
        // Cannot come out as 0 here, since the room for all the rewards was counted above. Each
        // item is added before the next slot is sought, so no two get the same one.
        const uint32_t slot = FreeBagSerial();
        m_bag.push_back({slot, type, 1});
        Build("insert_slot_item", {{"serial", std::to_string(slot)}, {"type", std::to_string(type)}}, now, out);
    }
    GainExp(true, quest.combatExp, now, out);
    GainExp(false, quest.lifeExp, now, out);
    EndTalk(now, out);
    printf("testserver: world: quest %u completed with reward %u\n", quest.id, chosen);
    fflush(stdout);
}

void CTestWorld::OnGiveUpQuest(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out)
{
    const SSampleQuest& quest = Quest();
    // A fulfilled quest can be given up until it is reported; a completed one cannot. A packet too
    // short for the number gives 0 and matches nothing.
    if (WorldU32(packet, size, 2) != quest.id || (m_questStage != QUEST_TAKEN && m_questStage != QUEST_DONE))
        return;
    // Back to the start, so the elder offers the quest again.
    m_questStage = QUEST_NOT_TAKEN;
    m_reportOffered = false;
    Build("quest_deleted", {{"quest", std::to_string(quest.id)}}, now, out);
}

// Forgets the partner and an offered report together, so that a confirmation that comes after the
// talk is refused.
void CTestWorld::EndTalk(uint32_t now, Packets& out)
{
    m_talkingTo = 0;
    m_reportOffered = false;
    Build("talk_end", {}, now, out);
}

void CTestWorld::OnLoot(uint64_t corpse, uint32_t now, Packets& out)
{
    SMover* m = FindMover(corpse);
    // Loot exists on a monster's corpse that still lies there and has something left; anything
    // else gets no answer.
    if (m == nullptr || !m->monster || !m->dead || m->gone || m->loot <= 0)
        return;
    // One corpse at a time: the one open before is closed first. Opening the same corpse again
    // just sends its list once more.
    if (m_looting != 0 && m_looting != corpse)
        EndLooting(now, out);
    m_looting = m_target = corpse;
    // Everyone sees the player loot; the player gets the list of what the corpse offers.
    Build("looting", {{"looter", "player"}}, now, out);
    Build("lootable_items",
          {{"items",
            std::to_string(WORLD_LOOT_SERIAL) + ":" + std::to_string(WORLD_ORE) + ":" + std::to_string(m->loot)}},
          now, out);
    printf("testserver: world: the player loots 0x%llx\n", static_cast<unsigned long long>(corpse));
    fflush(stdout);
}

void CTestWorld::OnLootItem(uint32_t serial, int64_t count, uint32_t now, Packets& out)
{
    SMover* m = FindMover(m_looting);
    if (m == nullptr || serial != WORLD_LOOT_SERIAL || m->loot <= 0 || count <= 0)
        return;
    // Asked for five with two pieces left, the player gets two, and the packet below reports the
    // two.
    const int taken = static_cast<int>(std::min<int64_t>(count, m->loot));
    // Onto the bag's stack of ore, or into its first free slot; a full bag takes nothing.
    if (!GiveToBag(WORLD_ORE, taken, now, out))
        return;
    // Lowered after the bag has taken the ore, so what finds no room stays on the corpse. An
    // emptied corpse is left open until EndLooting.
    m->loot -= taken;
    Build("looted", {{"serial", std::to_string(serial)}, {"count", std::to_string(taken)}}, now, out);
    printf("testserver: world: the player takes %d of item %u from 0x%llx\n", taken, WORLD_ORE,
           static_cast<unsigned long long>(m->id));
    fflush(stdout);
}

// Closes the looting, whether the player ends it, opens another corpse or the corpse's time is up.
// A corpse with something left can be opened again and keeps its own time.
void CTestWorld::EndLooting(uint32_t now, Packets& out)
{
    if (m_looting == 0)
        return;
    Build("looting_finished", {{"looter", "player"}}, now, out);
    SMover* m = FindMover(m_looting);
    m_looting = 0;
    // A corpse that still holds loot is done with here; the lines below are for an emptied one.
    if (m == nullptr || !m->dead || m->gone || m->loot > 0)
        return;
    // Emptied: nothing more to loot, and the corpse goes soon.
    Build("disabled_looting", {{"id", WorldId(m->id)}}, now, out);
    m->dueAt = now + WORLD_CORPSE_TIME;
}

// The lowest bag slot that no item uses, from 1 to 23, or 0 when there is none. The slot is not
// reserved: the caller has to add its item before it asks again.
uint32_t CTestWorld::FreeBagSerial() const
{
    // Slot 0 holds the money.
    for (uint32_t slot = 1; slot < static_cast<uint32_t>(WORLD_BAG_SLOTS); ++slot)
        if (std::none_of(m_bag.begin(), m_bag.end(), [slot](const SBagItem& b) { return b.serial == slot; }))
            return slot;
    return 0;
}

// Adds up all stacks of the type. The money is left out by its serial, so it cannot pass for a
// material.
int CTestWorld::BagCount(uint32_t type) const
{
    int count = 0;
    for (const SBagItem& item : m_bag)
        if (item.serial != 0 && item.type == type)
            count += item.count;
    return count;
}

// Takes a number of pieces across stacks: 3 wanted from stacks of 2 and 5 empties the first and
// takes 1 from the second. If the bag holds less it takes what there is without a word, so callers
// check the amount first.
void CTestWorld::TakeTypeFromBag(uint32_t type, int count, uint32_t now, Packets& out)
{
    while (count > 0)
    {
        // Sought anew in every round, because TakeFromBag erases an emptied stack and that moves
        // the entries behind it.
        auto stack = std::find_if(m_bag.begin(), m_bag.end(),
                                  [type](const SBagItem& b) { return b.serial != 0 && b.type == type && b.count > 0; });
        if (stack == m_bag.end())
            return;
        const int taken = std::min(count, stack->count);
        count -= taken;
        TakeFromBag(&*stack, taken, now, out);
    }
}

// ---- item making

void CTestWorld::OnPrepareMaking(uint32_t skill, uint32_t now, Packets& out)
{
    // During a cast the recipe must not change, as FinishMake still works with m_making.
    if (m_makeCasting)
        return;
    const auto& makings = Makings();
    auto making =
        std::find_if(makings.begin(), makings.end(), [skill](const SMakingRecipe& m) { return m.skill == skill; });
    if (making == makings.end())
    {
        printf("testserver: world: no making %u to prepare\n", skill);
        fflush(stdout);
        // An unknown skill also drops the recipe prepared before, so a start that follows makes
        // nothing.
        m_making = nullptr;
        return;
    }
    m_making = &*making;
    Build("item_make_report",
          {{"skill", std::to_string(skill)},
           {"rate", std::to_string(WORLD_MAKING_RATE)},
           {"time", std::to_string(making->time)},
           {"lp", std::to_string(making->lp)},
           {"item", std::to_string(making->item)},
           {"count", "1"},
           {"durability", std::to_string(making->durability)},
           {"max", std::to_string(making->durability)}},
          now, out);
}

// Tells why a make is not possible, or MAKE_DONE when nothing is in its way. It changes nothing
// and is asked at the start, at the end of the cast and before the next make of a run. If several
// things are missing, the materials are named first, then the life points, then the room.
uint8_t CTestWorld::MakingRefusal(const SMakingRecipe& recipe) const
{
    for (const auto& [type, count] : recipe.materials)
        if (BagCount(type) < count)
            return MAKE_NO_MATERIALS;
    if (m_lp < recipe.lp)
        return MAKE_NO_LP;
    // The item made needs its stack in the bag or a free slot.
    const bool room = (recipe.stacks && BagCount(recipe.item) > 0) || FreeBagSerial() != 0;
    // The room is judged with the materials still in the bag, so a slot they would free does not
    // count.
    return room ? MAKE_DONE : MAKE_FAILED;
}

void CTestWorld::OnStartMaking(int count, uint32_t now, Packets& out)
{
    if (m_making == nullptr || m_makeCasting || count < 1)
        return;
    const uint8_t refusal = MakingRefusal(*m_making);
    if (refusal != MAKE_DONE)
    {
        printf("testserver: world: the making %u is refused (%d)\n", m_making->skill, refusal);
        fflush(stdout);
        SendMakeResult(refusal, 0, now, out);
        return;
    }
    // Counts the makes that follow this one: a run of 3 starts with 2.
    m_makesLeft = count - 1;
    CastMake(false, now, out);
}

// Starts the timer and the client's cast bar. Materials and life points are taken in FinishMake,
// so a cast that is cancelled costs nothing.
void CTestWorld::CastMake(bool repeated, uint32_t now, Packets& out)
{
    m_makeCasting = true;
    m_makeEnd = now + m_making->time;
    Build("item_make_casting",
          {{"maker", "player"},
           {"skill", std::to_string(m_making->skill)},
           {"time", std::to_string(m_making->time)},
           {"repeat", repeated ? "1" : "0"}},
          now, out);
}

// Completes the make when its cast is over and starts the next one of the run. The recipe is still
// there, because a new one cannot be prepared during a cast and a cancel also ends the cast.
void CTestWorld::FinishMake(uint32_t now, Packets& out)
{
    m_makeCasting = false;
    // The bag may have changed during the cast.
    const uint8_t refusal = MakingRefusal(*m_making);
    if (refusal != MAKE_DONE)
    {
        // A make that can no longer be done ends the whole run, not just itself.
        m_makesLeft = 0;
        SendMakeResult(refusal, 0, now, out);
        return;
    }
    for (const auto& [type, count] : m_making->materials)
        TakeTypeFromBag(type, count, now, out);
    m_lp -= m_making->lp;
    if (m_making->stacks)
        GiveToBag(m_making->item, 1, now, out);
    else
    {
        // Free for certain: the test above found room, and taking the materials can only add to
        // it. The item gets a slot of its own because it carries its durability.
        const uint32_t slot = FreeBagSerial();
        m_bag.push_back({slot, m_making->item, 1, m_making->durability});
        Build("insert_slot_item",
              {{"serial", std::to_string(slot)},
               {"type", std::to_string(m_making->item)},
               {"durability", std::to_string(m_making->durability)},
               {"max", std::to_string(m_making->durability)}},
              now, out);
    }
    printf("testserver: world: the player makes item %u (%d more to make)\n", m_making->item, m_makesLeft);
    fflush(stdout);
    // A run goes on while the bag and the life points allow the next make.
    if (m_makesLeft > 0 && MakingRefusal(*m_making) != MAKE_DONE)
        m_makesLeft = 0;
    // The number sent counts the make about to start. In a run of 3 the first result says 2, then
    // the count drops to 1 while the second is cast; the last result says 0.
    SendMakeResult(MAKE_DONE, m_makesLeft, now, out);
    if (m_makesLeft > 0)
    {
        --m_makesLeft;
        CastMake(true, now, out);
    }
}

void CTestWorld::OnCancelMaking(uint32_t now, Packets& out)
{
    // A cast stops with nothing made; a making only prepared (the window closed) is cancelled. The
    // client ends its cast bar and allows the job change again on either result.
    if (m_making == nullptr)
        return;
    // Sent before the marks below are cleared, as it depends on whether a cast was running.
    SendMakeResult(m_makeCasting ? MAKE_STOPPED : MAKE_CANCELLED, 0, now, out);
    m_makeCasting = false;
    m_makesLeft = 0;
    m_making = nullptr;
}

// The life points sent are those left after the make, so callers subtract the cost before they
// call this.
void CTestWorld::SendMakeResult(uint8_t kind, int remaining, uint32_t now, Packets& out)
{
    Build("item_make_finish",
          {{"result", std::to_string(kind)},
           {"maker", "player"},
           {"lp", std::to_string(m_lp)},
           {"remaining", std::to_string(remaining)}},
          now, out);
}

// ---- material processing

void CTestWorld::OnPrepareProcessing(uint32_t skill, uint32_t now, Packets& out)
{
    if (m_processCasting)
        return;
    // A new preparation starts with nothing put in, even when the skill turns out to be unknown.
    m_processList.clear();
    m_processing = skill == ORE_WORKING;
    if (!m_processing)
    {
        printf("testserver: world: no processing %u to prepare\n", skill);
        fflush(stdout);
        return;
    }
    Build("stuff_make_ready", {{"skill", std::to_string(skill)}}, now, out);
}

// The ingots the listed ore gives, rounded down. The list is checked against the bag each time,
// because ore may have been discarded or traded away since it was put in.
int CTestWorld::ProcessingIngots() const
{
    int ore = 0;
    for (const auto& entry : m_processList)
    {
        const SBagItem* item = FindItem(entry.first);
        // One entry the bag no longer covers makes the whole list worthless, not just that entry.
        if (item == nullptr || item->type != WORLD_ORE || item->count < entry.second)
            return 0;
        ore += entry.second;
    }
    return ore / ORE_PER_INGOT;
}

void CTestWorld::OnProcessingList(uint32_t serial, int64_t count, bool add, uint32_t now, Packets& out)
{
    if (!m_processing || m_processCasting || count <= 0)
        return;
    // Only the bag's ore goes in, never more than the bag holds; out goes at most what is in.
    const SBagItem* item = FindItem(serial);
    if (item == nullptr || serial == 0 || item->type != WORLD_ORE)
        return;
    auto entry = std::find_if(m_processList.begin(), m_processList.end(),
                              [serial](const std::pair<uint32_t, int>& e) { return e.first == serial; });
    const int in = entry != m_processList.end() ? entry->second : 0;
    // With 5 in the bag and 3 put in, adding 4 adds 2; taking out 4 takes out 3. The smaller
    // number is found in 64 bits, so even a huge count fits the int afterwards.
    const int changed =
        static_cast<int>(add ? std::min<int64_t>(count, item->count - in) : std::min<int64_t>(count, in));
    // Also stops a removal from a serial that is not in the list, so the entry made below is for
    // an addition.
    if (changed <= 0)
        return;
    if (entry == m_processList.end())
        entry = m_processList.insert(m_processList.end(), {serial, 0});
    entry->second += add ? changed : -changed;
    // An entry that has come down to 0 is dropped, so the list holds serials with ore in them.
    if (entry->second == 0)
        m_processList.erase(entry);
    const int ingots = ProcessingIngots();
    // Reports the amount really moved together with what the list now yields; below one ingot the
    // rate is 0 and the results are empty.
    Build("stuff_make_list",
          {{"removed", add ? "0" : "1"},
           {"skill", std::to_string(ORE_WORKING)},
           {"rate", ingots > 0 ? "100" : "0"},
           {"time", std::to_string(PROCESSING_TIME)},
           {"lp", std::to_string(PROCESSING_LP)},
           {"serial", std::to_string(serial)},
           {"count", std::to_string(changed)},
           {"results", ingots > 0 ? std::to_string(IRON_INGOT) + ":" + std::to_string(ingots) : std::string()}},
          now, out);
}

// The same questions in the same order as MakingRefusal: the ore, the life points, then a stack of
// ingots or a free slot.
uint8_t CTestWorld::ProcessingRefusal() const
{
    if (ProcessingIngots() == 0)
        return MAKE_NO_MATERIALS;
    if (m_lp < PROCESSING_LP)
        return MAKE_NO_LP;
    return BagCount(IRON_INGOT) > 0 || FreeBagSerial() != 0 ? MAKE_DONE : MAKE_FAILED;
}

void CTestWorld::OnStartProcessing(uint32_t now, Packets& out)
{
    if (!m_processing || m_processCasting)
        return;
    if (const uint8_t refusal = ProcessingRefusal(); refusal != MAKE_DONE)
    {
        SendProcessingResult(refusal, now, out);
        return;
    }
    // The ore stays in the bag during the work, and m_processCasting keeps the list from being
    // changed until it is over.
    m_processCasting = true;
    m_processEnd = now + PROCESSING_TIME;
    Build("stuff_make_casting",
          {{"maker", "player"}, {"skill", std::to_string(ORE_WORKING)}, {"time", std::to_string(PROCESSING_TIME)}}, now,
          out);
}

void CTestWorld::FinishProcessing(uint32_t now, Packets& out)
{
    m_processCasting = false;
    // The ingots and the refusal are both worked out from the list, so they have to be read before
    // it is emptied.
    const int ingots = ProcessingIngots();
    const uint8_t refusal = ProcessingRefusal();
    m_processList.clear();
    if (refusal != MAKE_DONE)
    {
        SendProcessingResult(refusal, now, out);
        return;
    }
    // The ore the ingots take goes; an odd piece put in stays in the bag.
    TakeTypeFromBag(WORLD_ORE, ingots * ORE_PER_INGOT, now, out);
    m_lp -= PROCESSING_LP;
    // Finds room for certain, as ProcessingRefusal looked for it above.
    GiveToBag(IRON_INGOT, ingots, now, out);
    printf("testserver: world: the player works %d iron ingots\n", ingots);
    fflush(stdout);
    SendProcessingResult(MAKE_DONE, now, out);
}

void CTestWorld::OnCancelProcessing(uint32_t now, Packets& out)
{
    // As for a making; the client also gives the bag's items back their look.
    if (!m_processing)
        return;
    // Sent first, because the kind of result depends on the cast mark that is cleared next.
    SendProcessingResult(m_processCasting ? MAKE_STOPPED : MAKE_CANCELLED, now, out);
    m_processCasting = false;
    m_processing = false;
    m_processList.clear();
}

void CTestWorld::SendProcessingResult(uint8_t kind, uint32_t now, Packets& out)
{
    Build("stuff_make_finish", {{"result", std::to_string(kind)}, {"maker", "player"}, {"lp", std::to_string(m_lp)}},
          now, out);
}

// ---- equipment

uint32_t CTestWorld::BagItemType(uint32_t serial) const
{
    // The money and an empty slot both give 0, which stands for no item.
    const SBagItem* item = serial != 0 ? FindItem(serial) : nullptr;
    return item != nullptr ? item->type : 0;
}

// Tells where an item is worn and for which job line. Slot 0 means that it cannot be worn at all.
uint8_t CTestWorld::EquipmentSlot(uint32_t type, bool& combat)
{
    for (const SWorldEquipment& equipment : WORLD_EQUIPMENT)
        if (equipment.type == type)
        {
            combat = equipment.combat;
            return equipment.slot;
        }
    combat = false;
    return 0;
}

// Sends one line's worn items in a single list, each as slot:type:durability with commas between,
// or nothing when none is worn.
void CTestWorld::SendWorn(bool combat, uint32_t now, Packets& out)
{
    const std::vector<SWornItem>& worn = combat ? m_combatWorn : m_lifeWorn;
    if (worn.empty())
        return;
    std::string items;
    for (const SWornItem& item : worn)
    {
        if (!items.empty())
            items += ',';
        items += std::to_string(item.slot) + ":" + std::to_string(item.type) + ":" + std::to_string(item.durability);
    }
    Build(combat ? "combat_equip_list" : "life_equip_list", {{"items", items}}, now, out);
}

// Moves an item from the bag to its equipment slot. The client names the slot, but it must be the
// one the table gives for the item and the job line must match; a refusal leaves everything as it
// was and is only logged.
void CTestWorld::OnEquip(bool combat, uint32_t serial, uint8_t slot, uint32_t now, Packets& out)
{
    SBagItem* item = serial != 0 ? FindItem(serial) : nullptr;
    bool itemCombat = false;
    const uint8_t itemSlot = item != nullptr ? EquipmentSlot(item->type, itemCombat) : 0;
    if (item == nullptr || itemSlot == 0 || itemSlot != slot || itemCombat != combat || item->count != 1)
    {
        printf("testserver: world: equipping bag serial %u in slot %u refused\n", serial, slot);
        fflush(stdout);
        return;
    }
    std::vector<SWornItem>& worn = combat ? m_combatWorn : m_lifeWorn;
    // Copied before the item leaves the bag, since the pointer is of no use after the erase.
    const SWornItem putOn = {item->type, slot, item->durability};
    const std::string place = std::to_string(serial) + ":" + std::to_string(slot);
    std::string changes = "equip:" + place;
    m_bag.erase(m_bag.begin() + (item - m_bag.data()));
    auto old = std::find_if(worn.begin(), worn.end(), [slot](const SWornItem& w) { return w.slot == slot; });
    if (old != worn.end())
    {
        // What the slot wore takes the bag slot of the item put on: the client keeps the bag's
        // item aside for the equip record that follows.
        m_bag.push_back({serial, old->type, 1, old->durability});
        // The taking off is listed before the putting on. The sword from bag slot 5, put on over
        // another weapon, gives unequip:5:1,equip:5:1.
        changes = "unequip:" + place + "," + changes;
        *old = putOn;
    }
    else
        worn.push_back(putOn);
    Build(combat ? "combat_equip_changed" : "life_equip_changed", {{"changes", changes}}, now, out);
    printf("testserver: world: the player puts on item %u in %s slot %u\n", putOn.type, combat ? "combat" : "life",
           slot);
    fflush(stdout);
}

// Moves a worn item back into the bag with its durability, into the slot the client asks for or
// else into the first free one.
void CTestWorld::OnTakeOff(bool combat, uint8_t slot, uint32_t bagSlot, uint32_t now, Packets& out)
{
    std::vector<SWornItem>& worn = combat ? m_combatWorn : m_lifeWorn;
    auto item = std::find_if(worn.begin(), worn.end(), [slot](const SWornItem& w) { return w.slot == slot; });
    // The wish counts when it names an empty slot from 1 to 23. Slot 0 is the money's, and a taken
    // slot is no refusal: the item then goes elsewhere.
    const bool asked = bagSlot != WORLD_ANY_BAG_SLOT && bagSlot != 0 &&
                       bagSlot < static_cast<uint32_t>(WORLD_BAG_SLOTS) && FindItem(bagSlot) == nullptr;
    const uint32_t serial = asked ? bagSlot : FreeBagSerial();
    // No free slot means the item stays on; nothing has been changed up to here.
    if (item == worn.end() || serial == 0)
    {
        printf("testserver: world: taking off %s slot %u refused (%s)\n", combat ? "combat" : "life", slot,
               item == worn.end() ? "nothing worn there" : "the bag is full");
        fflush(stdout);
        return;
    }
    m_bag.push_back({serial, item->type, 1, item->durability});
    Build(combat ? "combat_unequipped" : "life_unequipped",
          {{"slot", std::to_string(slot)}, {"serial", std::to_string(serial)}}, now, out);
    printf("testserver: world: the player takes off item %u into bag slot %u\n", item->type, serial);
    fflush(stdout);
    // Erased last, because the packet and the log above still read the item through this iterator.
    worn.erase(item);
}
