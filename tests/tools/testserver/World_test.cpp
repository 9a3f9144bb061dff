// The test server's world play: the ground read from the sample height picture, everyone placed
// on it at the zone entry, the characters and monsters walking their paths with moves and stops
// that meet, the packets of each second, the answers to the client's chat, party, trade, item,
// skill, loot, quest and item-making packets (the elder's quest taken, done at the smith, reported
// and completed), truncated client packets, and every packet of a session laid out at the size the
// packet table gives it.
#include "testserver/World.h"

#include "client/game/GameInfoRecords.h"
#include "common/ClientServerPacketTable.h"
#include "platform/os/ByteOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace
{

constexpr uint64_t WORLD_TEST_PLAYER = 0x0000000100000001ull;
constexpr uint32_t WORLD_TEST_START = 100000;

uint64_t WorldTestId(const std::vector<uint8_t>& p, size_t at)
{
    return uint64_t(ReadLE32(&p[at])) | (uint64_t(ReadLE32(&p[at + 4])) << 32);
}

uint16_t WorldTestType(const std::vector<uint8_t>& p)
{
    return ReadLE16(&p[0]);
}

std::vector<uint8_t> WorldTestPacket(uint16_t id, uint32_t size)
{
    std::vector<uint8_t> p(size, 0);
    WriteLE16(&p[0], id);
    return p;
}

void WorldTestPutId(std::vector<uint8_t>& p, size_t at, uint64_t id)
{
    WriteLE32(&p[at], static_cast<uint32_t>(id));
    WriteLE32(&p[at + 4], static_cast<uint32_t>(id >> 32));
}

// A client packet with a text at `at` (a variable one carries its length at 2).
std::vector<uint8_t> WorldTestText(uint16_t id, uint32_t at, const std::string& text, bool variable = true)
{
    std::vector<uint8_t> p = WorldTestPacket(id, at);
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(0);
    if (variable)
        WriteLE16(&p[2], static_cast<uint32_t>(p.size()));
    return p;
}

// The kind ("type") the sample models table gives a model, -1 when it has no row: the client
// shows an NPC's kind name by it (1 the monsters, 2 the villagers).
int WorldTestModelKind(uint32_t model)
{
    std::ifstream file(KESTRAVA_SOURCE_DIR "/data/xmls/ModelsInfo.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t row = text.find("<Model typeId=\"" + std::to_string(model) + "\"");
    if (row == std::string::npos)
        return -1;
    const size_t type = text.find(" type=\"", row);
    const size_t end = text.find('>', row);
    return type < end ? std::atoi(text.c_str() + type + 7) : -1;
}

class WorldTest : public testing::Test
{
protected:
    CWorldGround m_ground;
    uint32_t m_now = WORLD_TEST_START;
    CTestWorld::Packets m_sent;

    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_ground.Load(KESTRAVA_SOURCE_DIR "/data/maps/sample_heights.png", error)) << error;
        CClientServerPacketTable::Instance().RegisterAll();
    }

    CTestWorld::Packets Enter(CTestWorld& world)
    {
        CTestWorld::Packets out;
        world.Enter(WORLD_TEST_PLAYER, "Hero", m_now, out);
        m_sent.insert(m_sent.end(), out.begin(), out.end());
        return out;
    }
    // Runs the world's clock on in steps of `step` ms for `ms` ms.
    CTestWorld::Packets Run(CTestWorld& world, uint32_t ms, uint32_t step = 50)
    {
        CTestWorld::Packets out;
        for (uint32_t t = 0; t < ms; t += step)
        {
            m_now += step;
            world.Update(m_now, out);
        }
        m_sent.insert(m_sent.end(), out.begin(), out.end());
        return out;
    }
    CTestWorld::Packets Answer(CTestWorld& world, const std::vector<uint8_t>& packet)
    {
        CTestWorld::Packets out;
        world.Answer(packet.data(), static_cast<uint32_t>(packet.size()), m_now, out);
        m_sent.insert(m_sent.end(), out.begin(), out.end());
        return out;
    }
    static std::vector<uint16_t> Types(const CTestWorld::Packets& packets)
    {
        std::vector<uint16_t> types;
        for (const auto& p : packets)
            types.push_back(WorldTestType(p));
        return types;
    }
    static const std::vector<uint8_t>* First(const CTestWorld::Packets& packets, uint16_t type)
    {
        for (const auto& p : packets)
            if (WorldTestType(p) == type)
                return &p;
        return nullptr;
    }
    // The prop of the world's list at `index` gathered with the skill from where it stands, `times`
    // times, each after it has grown back.
    void GatherAt(CTestWorld& world, size_t index, uint32_t skill, int times)
    {
        const CTestWorld::SProp& prop = world.GetProps()[index];
        std::vector<uint8_t> stop = WorldTestPacket(153, 30);
        WriteLEF32(&stop[2], prop.x);
        WriteLEF32(&stop[6], prop.y);
        Answer(world, stop);
        std::vector<uint8_t> use = WorldTestPacket(754, 15);
        WorldTestPutId(use, 2, prop.id);
        WriteLE32(&use[10], skill);
        for (int i = 0; i < times; ++i)
        {
            Run(world, 61000, 500);
            Answer(world, use);
            Run(world, 2500);
        }
    }
    // The packets of the given types, in order.
    static CTestWorld::Packets Only(const CTestWorld::Packets& packets, const std::set<uint16_t>& types)
    {
        CTestWorld::Packets kept;
        for (const auto& p : packets)
            if (types.count(WorldTestType(p)) != 0)
                kept.push_back(p);
        return kept;
    }
    static size_t Count(const CTestWorld::Packets& packets, uint16_t type)
    {
        size_t n = 0;
        for (const auto& p : packets)
            n += WorldTestType(p) == type;
        return n;
    }
};

TEST_F(WorldTest, TheGroundIsTheSampleHeightPicture)
{
    // At whole samples the height is the grey value times three; between them it runs straight.
    EXPECT_FLOAT_EQ(294.0f, m_ground.HeightAt(0, 0)) << "the sample world's start";
    const float a = m_ground.HeightAt(0, 0);
    const float b = m_ground.HeightAt(80, 0);
    EXPECT_NEAR((a + b) / 2, m_ground.HeightAt(40, 0), 0.01f);
    const float c = m_ground.HeightAt(0, 80);
    EXPECT_NEAR((a + c) / 2, m_ground.HeightAt(0, 40), 0.01f);
    // Far outside the picture the edge holds.
    EXPECT_FLOAT_EQ(m_ground.HeightAt(-7680.0f - 80 * 500, 0), m_ground.HeightAt(-7680.0f - 80 * 600, 0));

    CWorldGround flat;
    flat.SetFlatHeight(12.0f);
    EXPECT_FLOAT_EQ(12.0f, flat.HeightAt(5000, -300));
    std::string error;
    EXPECT_FALSE(flat.Load(KESTRAVA_SOURCE_DIR "/data/maps/world.area", error));
    EXPECT_NE(std::string::npos, error.find("world.area")) << error;
    EXPECT_FALSE(flat.IsLoaded()) << "a failed load keeps the ground as it was";
}

TEST_F(WorldTest, TheZoneEntryPlacesThePlayerOnTheGround)
{
    SWorldSettings settings;
    settings.entryX = 400.0f;
    settings.entryY = 160.0f;
    CTestWorld world(settings, m_ground);
    std::vector<uint8_t> zone = WorldTestPacket(101, 334);
    WriteLE32(&zone[2], 1);
    world.FillZoneEntry(zone);
    EXPECT_EQ(0u, ReadLE32(&zone[2])) << "the sample world's area";
    EXPECT_FLOAT_EQ(400.0f, ReadLEF32(&zone[14]));
    EXPECT_FLOAT_EQ(160.0f, ReadLEF32(&zone[18]));
    EXPECT_FLOAT_EQ(m_ground.HeightAt(400, 160), ReadLEF32(&zone[22]));
    // Hit points below their maximum, so that recovery shows; the status record as the client
    // reads it: both lines' levels and experience, the stats and the combat values.
    SPcStatus status;
    ASSERT_TRUE(status.Read(&zone[42], SPcStatus::BYTE_SIZE));
    EXPECT_LT(status.hp, status.maxHp);
    EXPECT_GT(status.hp, 0);
    EXPECT_EQ(world.GetCombatLevel().level, status.combatLevel);
    EXPECT_EQ(world.GetCombatLevel().exp, status.combatExp);
    EXPECT_EQ(world.GetLifeLevel().level, status.lifeLevel);
    EXPECT_EQ(world.GetLifeLevel().exp, status.lifeExp);
    EXPECT_GT(status.combatLevel, 0);
    EXPECT_GT(status.lifeLevel, 0);
    for (const uint16_t stat : {status.str, status.intel, status.dex, status.agi, status.vit, status.spi, status.idea,
                                status.mind, status.craft, status.sense})
        EXPECT_GT(stat, 0);
    EXPECT_GT(status.meleeAtk, 0);
    EXPECT_GT(status.meleeDefense, 0);
    EXPECT_GT(status.meleeHitRate, 0.0f);

    std::vector<uint8_t> tooShort = WorldTestPacket(101, 40);
    world.FillZoneEntry(tooShort);
    EXPECT_EQ(40u, tooShort.size());
}

TEST_F(WorldTest, EveryoneComesIntoSightOnTheGround)
{
    const struct
    {
        int characters, monsters;
        size_t pcs, npcs; // expected 251 and 253 packets
    } cases[] = {{0, 0, 0, 0}, {6, 4, 6, 4}, {30, 1, 30, 1}, {500, -3, CTestWorld::MAX_MOVERS, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.characters) + " characters, " + std::to_string(c.monsters) + " monsters");
        SWorldSettings settings;
        settings.characters = c.characters;
        settings.monsters = c.monsters;
        CTestWorld world(settings, m_ground);
        const CTestWorld::Packets entry = Enter(world);
        EXPECT_EQ(c.pcs, Count(entry, 251));
        EXPECT_EQ(c.npcs, Count(entry, 253));
        EXPECT_EQ(2u, Count(entry, 255)) << "the elder and the smith";
        EXPECT_EQ(1u, Count(entry, 751)) << "the player's skills";
        EXPECT_EQ(4u, Count(entry, 604)) << "money, the sword, the potions and the knife";
        EXPECT_EQ(1u, Count(entry, 112)) << "the time of day";
        std::set<uint64_t> ids;
        for (const auto& p : entry)
        {
            const uint16_t type = WorldTestType(p);
            if (type != 251 && type != 253 && type != 255)
                continue;
            ids.insert(WorldTestId(p, 4));
            const float x = ReadLEF32(&p[12]), y = ReadLEF32(&p[16]), z = ReadLEF32(&p[20]);
            EXPECT_NEAR(m_ground.HeightAt(x, y), z, 0.01f) << "on the ground at " << x << " " << y;
            EXPECT_NEAR(1.0f, std::hypot(ReadLEF32(&p[24]), ReadLEF32(&p[28])), 0.001f) << "a unit direction";
            EXPECT_FLOAT_EQ(0.0f, ReadLEF32(&p[32]));
            // The elder and the smith stand in a villager's model, the monsters in a monster's: the
            // hover and target windows name each by its model's kind.
            if (type != 251)
            {
                EXPECT_EQ(type == 253 ? 1 : 2, WorldTestModelKind(ReadLE32(&p[84])))
                    << (type == 253 ? "a monster's model" : "a villager's model");
            }
            if (type == 251)
            {
                EXPECT_EQ(1u, ReadLE32(&p[40 + 28])) << "the sample tribe";
                EXPECT_EQ(302u, ReadLE32(&p[40 + 88])) << "in the sample shirt";
            }
        }
        // Nobody walks over the pit of cut cells in the centre map (cells 26-29 and 27-28 of its
        // sample sector 27: x -480..-160, y -400..-240).
        for (const auto& m : world.GetMovers())
            for (size_t k = 0; k < m.path.size(); ++k)
            {
                const auto& a = m.path[k];
                const auto& b = m.path[(k + 1) % m.path.size()];
                for (float t = 0; t <= 1.0f; t += 0.01f)
                {
                    const float x = a.first + (b.first - a.first) * t, y = a.second + (b.second - a.second) * t;
                    EXPECT_FALSE(x > -480 && x < -160 && y > -400 && y < -240) << m.name << " at " << x << " " << y;
                }
            }
        EXPECT_EQ(c.pcs + c.npcs + 2, ids.size()) << "every id its own";
        EXPECT_EQ(0u, ids.count(WORLD_TEST_PLAYER));
    }
}

TEST_F(WorldTest, TheyWalkTheirPathsWithMovesAndStopsThatMeet)
{
    SWorldSettings settings;
    settings.characters = 5;
    settings.monsters = 3;
    CTestWorld world(settings, m_ground);
    Enter(world);
    const CTestWorld::Packets played = Run(world, 30000);

    struct SLast
    {
        bool walking = false;
        float x = 0, y = 0, dx = 0, dy = 0, velocity = 0;
        uint32_t time = 0;
        int legs = 0;
    };
    std::map<uint64_t, SLast> last;
    for (const auto& p : played)
    {
        const uint16_t type = WorldTestType(p);
        if (type != 166 && type != 169)
            continue;
        const uint64_t id = WorldTestId(p, 2);
        SLast& l = last[id];
        const float x = ReadLEF32(&p[10]), y = ReadLEF32(&p[14]), z = ReadLEF32(&p[18]);
        EXPECT_NEAR(m_ground.HeightAt(x, y), z, 0.01f);
        EXPECT_NEAR(1.0f, std::hypot(ReadLEF32(&p[22]), ReadLEF32(&p[26])), 0.001f);
        if (type == 166)
        {
            EXPECT_FALSE(l.walking) << "a move starts from a stand";
            l.walking = true;
            l.x = x;
            l.y = y;
            l.dx = ReadLEF32(&p[22]);
            l.dy = ReadLEF32(&p[26]);
            // A client walks the body at the velocity times the speed value, and plays its run at
            // the speed value's rate (the walk over the full run speed of 45).
            l.velocity = ReadLEF32(&p[42]) * ReadLEF32(&p[54]);
            l.time = ReadLE32(&p[38]);
            EXPECT_NEAR(id >= CTestWorld::FIRST_MONSTER_ID ? 23.0f : 45.0f, l.velocity, 0.05f) << std::hex << id;
            EXPECT_NEAR(l.velocity / 45.0f, ReadLEF32(&p[54]), 0.001f) << "the speed value";
            ++l.legs;
        }
        else
        {
            ASSERT_TRUE(l.walking) << "a stop ends a move";
            l.walking = false;
            // It stops where walking from the move's start for the time between them brings it.
            const float walked = l.velocity * static_cast<float>(ReadLE32(&p[34]) - l.time) / 1000.0f;
            EXPECT_NEAR(l.x + l.dx * walked, x, l.velocity * 0.06f);
            EXPECT_NEAR(l.y + l.dy * walked, y, l.velocity * 0.06f);
        }
    }
    EXPECT_EQ(8u, last.size()) << "every character and monster walks";
    for (const auto& [id, l] : last)
        EXPECT_GE(l.legs, 3) << std::hex << id;
}

TEST_F(WorldTest, EachSecondTheTimeRecoveryAndThePartysPlaces)
{
    SWorldSettings settings;
    settings.characters = 2;
    settings.monsters = 0;
    CTestWorld world(settings, m_ground);
    Enter(world);
    const int hp = world.GetPlayerHp();
    CTestWorld::Packets played = Run(world, 5000);
    EXPECT_EQ(5u, Count(played, 112)) << "the time of day once a second";
    EXPECT_EQ(5u, Count(played, 455));
    EXPECT_EQ(hp + 10, world.GetPlayerHp());
    EXPECT_EQ(hp + 10, ReadLE16(&(*std::find_if(played.rbegin(), played.rend(),
                                                [](const auto& p) { return WorldTestType(p) == 455; }))[10]))
        << "the player's new value";
    EXPECT_EQ(0u, Count(played, 930)) << "no party yet";

    Answer(world, WorldTestText(910, 2, "Ayla", false));
    played = Run(world, 3000);
    EXPECT_EQ(3u, Count(played, 930));
    // A stall of ten seconds brings one round, not ten.
    m_now += 10000;
    CTestWorld::Packets stalled;
    world.Update(m_now, stalled);
    EXPECT_EQ(1u, Count(stalled, 112));
    EXPECT_GT(world.MillisecondsToNext(m_now), 0);
    EXPECT_LE(world.MillisecondsToNext(m_now), 1000);
}

TEST_F(WorldTest, ASetTimeOfDayRunsOnWithTheServerClock)
{
    SWorldSettings settings;
    settings.characters = 0;
    settings.monsters = 0;
    settings.dayStartSecond = 23 * 3600 + 59 * 60 + 58; // two seconds before midnight
    CTestWorld world(settings, m_ground);
    const CTestWorld::Packets entry = Enter(world);
    const std::vector<uint8_t>* entered = First(entry, 112);
    ASSERT_NE(nullptr, entered);
    EXPECT_EQ((std::vector<uint8_t>{23, 59, 58}), std::vector<uint8_t>(entered->begin() + 2, entered->end()));
    std::vector<std::vector<uint8_t>> times;
    for (const auto& p : Run(world, 3000))
        if (WorldTestType(p) == 112)
            times.emplace_back(p.begin() + 2, p.end());
    const std::vector<std::vector<uint8_t>> expected = {{23, 59, 59}, {0, 0, 0}, {0, 0, 1}};
    EXPECT_EQ(expected, times) << "a second each, over midnight";
}

TEST_F(WorldTest, TheWorldAnswersTheClient)
{
    SWorldSettings settings;
    settings.characters = 3;
    settings.monsters = 2;
    CTestWorld world(settings, m_ground);
    Enter(world);

    // Talk comes back at once as the player's own; the nearest character replies a little later.
    std::vector<uint8_t> say = WorldTestText(157, 12, "hello all");
    CTestWorld::Packets out = Answer(world, say);
    ASSERT_EQ(std::vector<uint16_t>{171}, Types(out));
    EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(out[0], 4));
    EXPECT_EQ(0, memcmp(&out[0][20], "hello all\0", 10));
    out = Run(world, 1000);
    const std::vector<uint8_t>* reply = First(out, 171);
    ASSERT_NE(nullptr, reply);
    EXPECT_NE(WORLD_TEST_PLAYER, WorldTestId(*reply, 4));
    EXPECT_NE(std::string::npos, std::string(reinterpret_cast<const char*>(&(*reply)[20])).find("Hero"));

    // A whisper to a character of the world is answered by it; to no one, by nobody.
    std::vector<uint8_t> whisper = WorldTestPacket(162, 30);
    memcpy(&whisper[4], "Bren", 4);
    whisper.insert(whisper.end(), {'h', 'i', 0});
    WriteLE16(&whisper[2], static_cast<uint32_t>(whisper.size()));
    EXPECT_TRUE(Answer(world, whisper).empty());
    out = Run(world, 1000);
    ASSERT_NE(nullptr, First(out, 176));
    EXPECT_EQ(0, memcmp(&(*First(out, 176))[4], "Bren\0", 5));
    memcpy(&whisper[4], "Zed\0", 4);
    Answer(world, whisper);
    EXPECT_EQ(0u, Count(Run(world, 1000), 176));
    EXPECT_EQ(std::vector<uint16_t>{177}, Types(Answer(world, WorldTestText(163, 4, "for the village"))));

    // The party: the first invitation makes one with the player leading, the next adds a member,
    // an unknown name adds nobody, leaving ends it.
    Answer(world, WorldTestText(910, 2, "Ayla", false));
    out = Run(world, 1000);
    ASSERT_NE(nullptr, First(out, 906));
    EXPECT_EQ(54u + 2 * 96u, First(out, 906)->size());
    EXPECT_EQ(1u, ReadLE32(&(*First(out, 906))[49])) << "the player leads";
    EXPECT_EQ(1u, Count(out, 927));
    Answer(world, WorldTestText(910, 2, "Cora", false));
    Answer(world, WorldTestText(910, 2, "Cora", false));
    Answer(world, WorldTestText(910, 2, "Nobody", false));
    out = Run(world, 1000);
    EXPECT_EQ(1u, Count(out, 907)) << "one member added, once";
    EXPECT_EQ(3u, ReadLE32(&(*First(out, 907))[2])) << "as the third";
    EXPECT_EQ(std::vector<uint16_t>{909}, Types(Answer(world, WorldTestPacket(908, 2))));
    EXPECT_TRUE(Answer(world, WorldTestPacket(908, 2)).empty()) << "out of a party already";

    // A trade with the chosen character: started, the sword put in and confirmed, the partner's
    // potions, both ready, done: the sword leaves the bag and the potions come in.
    std::vector<uint8_t> choose = WorldTestPacket(180, 10);
    WorldTestPutId(choose, 2, CTestWorld::FIRST_CHARACTER_ID + 1);
    Answer(world, choose);
    out = Answer(world, WorldTestPacket(802, 2));
    ASSERT_EQ(std::vector<uint16_t>{807}, Types(out));
    EXPECT_EQ(CTestWorld::FIRST_CHARACTER_ID + 1, WorldTestId(out[0], 2));
    EXPECT_EQ(std::vector<uint16_t>{823}, Types(Answer(world, WorldTestPacket(802, 2)))) << "one trade at a time";
    std::vector<uint8_t> put = WorldTestPacket(808, 14);
    WriteLE32(&put[2], 5);
    WriteLE32(&put[6], 1);
    EXPECT_EQ(std::vector<uint16_t>{809}, Types(Answer(world, put)));
    WriteLE32(&put[2], 6);
    WriteLE32(&put[6], 50);
    EXPECT_TRUE(Answer(world, put).empty()) << "more potions than the bag holds";
    EXPECT_EQ(1u, Count(Run(world, 1000), 810));
    EXPECT_EQ((std::vector<uint16_t>{815, 816}), Types(Answer(world, WorldTestPacket(814, 2))));
    out = Answer(world, WorldTestPacket(819, 2));
    EXPECT_EQ((std::vector<uint16_t>{820, 822, 606, 604}), Types(out));
    EXPECT_EQ(5u, ReadLE32(&(*First(out, 606))[3]));
    EXPECT_EQ(901u, ReadLE32(&(*First(out, 604))[7]));
    EXPECT_TRUE(Answer(world, WorldTestPacket(819, 2)).empty()) << "no trade open";

    // A potion on oneself: its use, one less in the bag, hit points back (never past the top).
    std::vector<uint8_t> use = WorldTestPacket(613, 6);
    WriteLE32(&use[2], 6);
    const int hp = world.GetPlayerHp();
    out = Answer(world, use);
    EXPECT_EQ((std::vector<uint16_t>{625, 605, 464}), Types(out));
    EXPECT_EQ(4u, ReadLE32(&(*First(out, 605))[7]));
    EXPECT_EQ(static_cast<uint32_t>(std::min(120, hp + 30)), ReadLE32(&(*First(out, 464))[10]));
    WriteLE32(&use[2], 5);
    EXPECT_TRUE(Answer(world, use).empty()) << "the sword was traded away";
    WriteLE32(&use[2], 4242);
    EXPECT_TRUE(Answer(world, use).empty()) << "nothing of that serial";

    // Potions thrown away: part of the stack, then more than is left; nothing from the bank.
    std::vector<uint8_t> discard = WorldTestPacket(609, 15);
    const struct
    {
        uint8_t container;
        uint32_t serial, count;
        std::vector<uint16_t> answer;
        uint32_t left;
    } discards[] = {{0, 6, 3, {605}, 1}, {1, 6, 1, {}, 1}, {0, 6, 0, {}, 1}, {0, 6, 5, {606}, 0}, {0, 6, 1, {}, 0}};
    for (const auto& d : discards)
    {
        discard[2] = d.container;
        WriteLE32(&discard[3], d.serial);
        WriteLE32(&discard[7], d.count);
        out = Answer(world, discard);
        EXPECT_EQ(d.answer, Types(out)) << d.container << " " << d.count;
        if (d.left > 0 && !out.empty())
        {
            EXPECT_EQ(d.left, ReadLE32(&(*First(out, 605))[7]));
        }
    }

    // The slash at a monster until it dies; its corpse, with loot nobody took, lies three minutes, then
    // it leaves sight and comes back whole.
    const uint64_t monster = CTestWorld::FIRST_MONSTER_ID;
    std::vector<uint8_t> skill = WorldTestPacket(754, 15);
    WorldTestPutId(skill, 2, monster);
    WriteLE32(&skill[10], 1001);
    bool died = false;
    for (int i = 0; i < 10 && !died; ++i)
    {
        out = Answer(world, skill);
        ASSERT_EQ(std::vector<uint16_t>{759}, Types(out));
        out = Run(world, 600);
        const std::vector<uint8_t>* results = First(out, 766);
        ASSERT_NE(nullptr, results);
        // One hit point update the client reads: kind 0, the monster at 8, the damage below zero at 16.
        ASSERT_EQ(36u + 24u, results->size());
        EXPECT_EQ(0u, (*results)[36]);
        EXPECT_EQ(monster, WorldTestId(*results, 36 + 8));
        const int32_t value = static_cast<int32_t>(ReadLE32(&(*results)[36 + 16]));
        EXPECT_LE(value, -20);
        EXPECT_GE(value, -35);
        died = First(out, 184) != nullptr;
        // Mana runs short after a while: wait for it to come back.
        Run(world, 3000);
    }
    ASSERT_TRUE(died);
    EXPECT_TRUE(Answer(world, skill).empty()) << "a dead monster takes no more hits";
    EXPECT_EQ(nullptr, First(Run(world, 6000), 254)) << "the corpse lies on while it has loot";
    out = Run(world, 180000);
    ASSERT_NE(nullptr, First(out, 254));
    EXPECT_EQ(monster, WorldTestId(*First(out, 254), 2));
    out = Run(world, 12000);
    ASSERT_NE(nullptr, First(out, 253));
    EXPECT_EQ(monster, WorldTestId(*First(out, 253), 4));
    EXPECT_EQ(160, std::as_const(world).FindMover(monster)->hp);
    // On oneself it is cast without results; at the chosen target, a character, not at all.
    std::vector<uint8_t> self = WorldTestPacket(755, 7);
    WriteLE32(&self[2], 1001);
    EXPECT_EQ(std::vector<uint16_t>{759}, Types(Answer(world, self)));
    std::vector<uint8_t> atTarget = WorldTestPacket(753, 7);
    WriteLE32(&atTarget[2], 1001);
    EXPECT_TRUE(Answer(world, atTarget).empty());

    // The elder's talk and the quest it gives; other ids are not talked to.
    std::vector<uint8_t> talk = WorldTestPacket(351, 10);
    WorldTestPutId(talk, 2, CTestWorld::ELDER_ID);
    out = Answer(world, talk);
    ASSERT_EQ(std::vector<uint16_t>{353}, Types(out));
    EXPECT_NE(std::string::npos, std::string(out[0].begin() + 12, out[0].end()).find("[[DialogChoice:1:"));
    std::vector<uint8_t> choice = WorldTestPacket(357, 4);
    WriteLE16(&choice[2], 1);
    EXPECT_EQ((std::vector<uint16_t>{408, 358}), Types(Answer(world, choice)));
    WorldTestPutId(talk, 2, monster);
    EXPECT_TRUE(Answer(world, talk).empty());
}

// The elder's quest as the sample tables hold it: its one subject's target, the map target of the
// smithy where the smith stands, its rewards and the experience of each line.
TEST_F(WorldTest, TheWorldsQuestIsThatOfTheSampleTables)
{
    auto read = [](const char* name) {
        std::ifstream file(std::string(KESTRAVA_SOURCE_DIR "/data/xmls/") + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const CTestWorld::SSampleQuest& quest = CTestWorld::Quest();
    const std::string quests = read("quest/quest_main.xml");
    const size_t begin = quests.find("<Quest typeID=\"" + std::to_string(quest.id) + "\"");
    ASSERT_NE(std::string::npos, begin);
    const std::string row = quests.substr(begin, quests.find("</Quest>", begin) - begin);
    // The values of an attribute over the row's elements of a tag, in order.
    auto values = [&row](const std::string& tag, const std::string& name) {
        std::vector<std::string> found;
        for (size_t at = row.find("<" + tag + " "); at != std::string::npos; at = row.find("<" + tag + " ", at + 1))
        {
            const size_t end = row.find('>', at);
            const size_t value = row.find(" " + name + "=\"", at);
            if (value < end)
            {
                const size_t from = value + name.size() + 3;
                found.push_back(row.substr(from, row.find('"', from) - from));
            }
        }
        return found;
    };
    std::vector<std::string> basic = {"2100000000"}, counts = {std::to_string(quest.money)}, choice;
    for (uint32_t item : quest.basicItems)
    {
        basic.push_back(std::to_string(item));
        counts.push_back("1");
    }
    for (uint32_t item : quest.choiceItems)
        choice.push_back(std::to_string(item));
    EXPECT_EQ(basic, values("BasicReward", "typeID"));
    EXPECT_EQ(counts, values("BasicReward", "count"));
    EXPECT_EQ(choice, values("ChoiceReward", "typeID"));
    EXPECT_EQ(std::vector<std::string>{std::to_string(quest.combatExp)}, values("Quest", "rewardCombatJobEXP"));
    EXPECT_EQ(std::vector<std::string>{std::to_string(quest.lifeExp)}, values("Quest", "rewardLifeJobEXP"));
    EXPECT_EQ(std::vector<std::string>{"0"}, values("Quest", "repeatable"));
    // One subject, whose target the progress texts name, at the smithy.
    EXPECT_EQ(std::vector<std::string>{quest.target}, values("subjectPos", "subjectStr"));
    ASSERT_EQ(std::vector<std::string>{"2"}, values("subjectPos", "mapTargetId"));
    const std::string targets = read("MapTargetInfo.xml");
    const size_t smithy = targets.find("<MapTarget typeId=\"2\"");
    ASSERT_NE(std::string::npos, smithy);
    auto position = [&](const char* name) {
        return std::atof(targets.c_str() + targets.find(std::string(" ") + name + "=\"", smithy) + strlen(name) + 3);
    };
    SWorldSettings settings;
    EXPECT_FLOAT_EQ(settings.entryX + CTestWorld::SMITH_DX, static_cast<float>(position("posX")));
    EXPECT_FLOAT_EQ(settings.entryY + CTestWorld::SMITH_DY, static_cast<float>(position("posY")));
}

// Talking to the elder and the smith by where the quest is: the elder gives it (408), asks after
// the smith while it is under way and offers its report once the smith was talked to (a quest
// item of state 1 whose answer asks for the report dialogue, 414); the smith's talk does the
// subject (411, state 1, the target's progress 1/1) once, and is plain talk without the quest. Any
// other answer (the quest again, a report not due, an answer to no one's talk) ends the talk. The
// quest given up (409) is deleted (410) and offered again.
TEST_F(WorldTest, TheVillagersTalkByWhereTheQuestIs)
{
    enum EStep
    {
        TALK_ELDER,
        TALK_SMITH,
        TAKE,   // 357 with answer 1
        REPORT, // 357 with answer 2
        GIVE_UP,
        GIVE_UP_OTHER,
        CLOSE // 354
    };
    const struct
    {
        const char* name;
        std::vector<EStep> before;
        EStep last;
        std::vector<uint16_t> answer;
        const char* says; // in the talk (353) or the report (414), when not null
        CTestWorld::EQuestStage stage;
    } cases[] = {
        {"the elder offers the quest", {}, TALK_ELDER, {353}, "[[DialogChoice:1:", CTestWorld::QUEST_NOT_TAKEN},
        {"the quest taken", {TALK_ELDER}, TAKE, {408, 358}, nullptr, CTestWorld::QUEST_TAKEN},
        {"the smith without the quest", {}, TALK_SMITH, {353}, "forge is hot", CTestWorld::QUEST_NOT_TAKEN},
        {"the smith with the quest",
         {TALK_ELDER, TAKE},
         TALK_SMITH,
         {353, 411},
         "elder sent you",
         CTestWorld::QUEST_DONE},
        {"the smith again", {TALK_ELDER, TAKE, TALK_SMITH}, TALK_SMITH, {353}, "forge is hot", CTestWorld::QUEST_DONE},
        {"the elder with the quest under way",
         {TALK_ELDER, TAKE},
         TALK_ELDER,
         {353},
         "Have you found the smith",
         CTestWorld::QUEST_TAKEN},
        {"the elder with the quest done",
         {TALK_ELDER, TAKE, TALK_SMITH},
         TALK_ELDER,
         {353},
         "[[Quest:1001:1:2]]",
         CTestWorld::QUEST_DONE},
        {"the report asked for",
         {TALK_ELDER, TAKE, TALK_SMITH, TALK_ELDER},
         REPORT,
         {414},
         "smith is well",
         CTestWorld::QUEST_DONE},
        {"a report not due", {TALK_ELDER, TAKE, TALK_ELDER}, REPORT, {358}, nullptr, CTestWorld::QUEST_TAKEN},
        {"the quest taken twice", {TALK_ELDER, TAKE, TALK_ELDER}, TAKE, {358}, nullptr, CTestWorld::QUEST_TAKEN},
        {"an answer to no talk", {}, TAKE, {358}, nullptr, CTestWorld::QUEST_NOT_TAKEN},
        {"an answer to the smith", {TALK_SMITH}, TAKE, {358}, nullptr, CTestWorld::QUEST_NOT_TAKEN},
        {"an answer after the talk closed", {TALK_ELDER, CLOSE}, TAKE, {358}, nullptr, CTestWorld::QUEST_NOT_TAKEN},
        {"the quest given up", {TALK_ELDER, TAKE, TALK_SMITH}, GIVE_UP, {410}, nullptr, CTestWorld::QUEST_NOT_TAKEN},
        {"another quest given up", {TALK_ELDER, TAKE}, GIVE_UP_OTHER, {}, nullptr, CTestWorld::QUEST_TAKEN},
        {"a quest not taken given up", {}, GIVE_UP, {}, nullptr, CTestWorld::QUEST_NOT_TAKEN},
        {"offered again after it was given up",
         {TALK_ELDER, TAKE, GIVE_UP},
         TALK_ELDER,
         {353},
         "[[DialogChoice:1:",
         CTestWorld::QUEST_NOT_TAKEN},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTestWorld world(SWorldSettings{}, m_ground);
        Enter(world);
        auto send = [&](EStep step) {
            std::vector<uint8_t> p;
            switch (step)
            {
            case TALK_ELDER:
            case TALK_SMITH:
                p = WorldTestPacket(351, 10);
                WorldTestPutId(p, 2, step == TALK_ELDER ? CTestWorld::ELDER_ID : CTestWorld::SMITH_ID);
                break;
            case TAKE:
            case REPORT:
                p = WorldTestPacket(357, 4);
                WriteLE16(&p[2], step == TAKE ? 1 : 2);
                break;
            case GIVE_UP:
            case GIVE_UP_OTHER:
                p = WorldTestPacket(409, 6);
                WriteLE32(&p[2], step == GIVE_UP ? 1001 : 1002);
                break;
            case CLOSE: p = WorldTestPacket(354, 2); break;
            }
            return Answer(world, p);
        };
        for (EStep step : c.before)
            send(step);
        const CTestWorld::Packets out = send(c.last);
        ASSERT_EQ(c.answer, Types(out));
        EXPECT_EQ(c.stage, world.GetQuestStage());
        for (const auto& p : out)
            switch (WorldTestType(p))
            {
            case 353:
                EXPECT_EQ(c.last == TALK_ELDER ? CTestWorld::ELDER_ID : CTestWorld::SMITH_ID, WorldTestId(p, 4));
                EXPECT_NE(std::string::npos, std::string(p.begin() + 12, p.end()).find(c.says));
                break;
            case 408:
                EXPECT_EQ(1001u, ReadLE32(&p[4]));
                EXPECT_EQ("[[Talk to the smith]]{{ 0/1}}", std::string(reinterpret_cast<const char*>(&p[8])));
                break;
            case 411:
                EXPECT_EQ(1001u, ReadLE32(&p[4]));
                EXPECT_EQ(1u, p[8]) << "done, to be reported";
                EXPECT_EQ("[[Talk to the smith]]{{ 1/1}}", std::string(reinterpret_cast<const char*>(&p[9])));
                EXPECT_EQ(0u, p.back());
                break;
            case 414:
                EXPECT_EQ(1001u, ReadLE32(&p[4]));
                EXPECT_EQ(CTestWorld::ELDER_ID, WorldTestId(p, 8));
                // The dialogue runs to the packet's end, without a terminating zero.
                EXPECT_NE(std::string::npos, std::string(p.begin() + 16, p.end()).find(c.says));
                EXPECT_NE(0u, p.back());
                break;
            case 410: EXPECT_EQ(1001u, ReadLE32(&p[2])); break;
            default: break;
            }
    }
}

// The reported quest confirmed (415 with the chosen reward at 2, nine -1 after it): completed
// (416), the money onto the bag's money, the sword and the chosen item each into a slot of their
// own, the experience of both lines, the talk ended; then it is not offered, taken or completed
// again. A confirmation for a quest not taken, not done, whose report was not asked for or whose
// talk was closed, or with a reward the quest does not offer, is refused with nothing and changes
// nothing: a good one after it still completes the quest.
TEST_F(WorldTest, TheReportedQuestIsCompletedWithItsRewards)
{
    auto confirm = [](uint32_t reward) {
        std::vector<uint8_t> p = WorldTestPacket(415, 42);
        WriteLE32(&p[2], reward);
        for (int i = 0; i < 9; ++i)
            WriteLE32(&p[6 + 4 * i], 0xFFFFFFFFu);
        return p;
    };
    auto talk = [](uint64_t npc) {
        std::vector<uint8_t> p = WorldTestPacket(351, 10);
        WorldTestPutId(p, 2, npc);
        return p;
    };
    auto answer = [](uint16_t index) {
        std::vector<uint8_t> p = WorldTestPacket(357, 4);
        WriteLE16(&p[2], index);
        return p;
    };
    const struct
    {
        const char* name;
        int steps;   // of taking, doing and reporting the quest: 0 none, 1 taken, 2 done, 3 reported
        bool closed; // the talk closed (354) after them
        uint32_t reward;
    } refused[] = {
        {"not taken", 0, false, 201},           {"taken, not done", 1, false, 201},
        {"done, not reported", 2, false, 201},  {"reported, closed", 3, true, 201},
        {"the basic reward", 3, false, 111},    {"no reward", 3, false, 0},
        {"an item not offered", 3, false, 902}, {"no item at all", 3, false, 0xFFFFFFFFu},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.name);
        CTestWorld world(SWorldSettings{}, m_ground);
        Enter(world);
        const std::vector<std::vector<uint8_t>> steps = {
            talk(CTestWorld::ELDER_ID), answer(1), talk(CTestWorld::SMITH_ID), talk(CTestWorld::ELDER_ID), answer(2)};
        const size_t upTo[] = {0, 2, 3, 5};
        for (size_t k = 0; k < upTo[c.steps]; ++k)
            Answer(world, steps[k]);
        if (c.closed)
            Answer(world, WorldTestPacket(354, 2));
        const auto stage = world.GetQuestStage();
        EXPECT_TRUE(Answer(world, confirm(c.reward)).empty());
        EXPECT_EQ(stage, world.GetQuestStage());
        EXPECT_EQ(0u, world.BagItemType(1));
        if (c.steps == 3 && !c.closed)
        {
            EXPECT_EQ(416, WorldTestType(Answer(world, confirm(301)).front())) << "a good confirmation after it";
            EXPECT_EQ(CTestWorld::QUEST_COMPLETED, world.GetQuestStage());
        }
    }

    CTestWorld world(SWorldSettings{}, m_ground);
    Enter(world);
    for (const auto& p :
         {talk(CTestWorld::ELDER_ID), answer(1), talk(CTestWorld::SMITH_ID), talk(CTestWorld::ELDER_ID), answer(2)})
        Answer(world, p);
    const int combatExp = world.GetCombatLevel().exp, lifeExp = world.GetLifeLevel().exp;
    const CTestWorld::Packets out = Answer(world, confirm(201));
    EXPECT_EQ((std::vector<uint16_t>{416, 605, 604, 604, 462, 459, 358}), Types(out));
    EXPECT_EQ(1001u, ReadLE32(&out[0][2]));
    EXPECT_EQ(0u, ReadLE32(&out[1][3])) << "the money's entry";
    EXPECT_EQ(6500u, ReadLE32(&out[1][7]));
    EXPECT_EQ(111u, world.BagItemType(ReadLE32(&out[2][3])));
    EXPECT_EQ(201u, world.BagItemType(ReadLE32(&out[3][3])));
    EXPECT_NE(ReadLE32(&out[2][3]), ReadLE32(&out[3][3]));
    EXPECT_EQ(111u, ReadLE32(&out[2][7]));
    EXPECT_EQ(201u, ReadLE32(&out[3][7]));
    EXPECT_EQ(combatExp + 20, world.GetCombatLevel().exp);
    EXPECT_EQ(lifeExp + 10, world.GetLifeLevel().exp);
    EXPECT_EQ(CTestWorld::QUEST_COMPLETED, world.GetQuestStage());

    // Not repeatable: the elder only thanks the player, and nothing gives or completes it again.
    const CTestWorld::Packets thanks = Answer(world, talk(CTestWorld::ELDER_ID));
    ASSERT_EQ(std::vector<uint16_t>{353}, Types(thanks));
    EXPECT_EQ(std::string::npos, std::string(thanks[0].begin() + 12, thanks[0].end()).find("[["));
    EXPECT_EQ(std::vector<uint16_t>{358}, Types(Answer(world, answer(1))));
    Answer(world, talk(CTestWorld::ELDER_ID));
    EXPECT_EQ(std::vector<uint16_t>{358}, Types(Answer(world, answer(2))));
    EXPECT_EQ(std::vector<uint16_t>{353}, Types(Answer(world, talk(CTestWorld::SMITH_ID))));
    EXPECT_TRUE(Answer(world, confirm(201)).empty());
}

// The weapon readied at a monster (301) strikes it a blow at a time until it dies; a weapon taken
// back (303) or a target given up (182) strikes no more.
TEST_F(WorldTest, TheReadiedWeaponStrikesTheChosenMonsterUntilItDies)
{
    SWorldSettings settings;
    settings.monsters = 1;
    // Near the entry, as in the play, with the hit points to last until it has walked up.
    settings.monsterRing = 150.0f;
    settings.monsterHp = 300;
    CTestWorld world(settings, m_ground);
    Enter(world);
    const uint64_t monster = CTestWorld::FIRST_MONSTER_ID;
    std::vector<uint8_t> ready = WorldTestPacket(301, 10);
    WorldTestPutId(ready, 2, monster);
    // Its state asked for (452): the basic status with its hit points.
    std::vector<uint8_t> state = WorldTestPacket(452, 10);
    WorldTestPutId(state, 2, monster);
    const CTestWorld::Packets status = Answer(world, state);
    ASSERT_EQ(std::vector<uint16_t>{451}, Types(status));
    EXPECT_EQ(monster, WorldTestId(status[0], 2));
    EXPECT_EQ(300u, ReadLE32(&status[0][14]));
    EXPECT_EQ(300u, ReadLE32(&status[0][18]));

    // The player's blows at the monster (its answers strike the player, and come with the player's
    // hit points).
    auto playerBlows = [&](const CTestWorld::Packets& packets) {
        size_t n = 0;
        for (const auto& p : packets)
            if (WorldTestType(p) == 306 && WorldTestId(p, 2) == WORLD_TEST_PLAYER)
                ++n;
        return n;
    };
    for (uint16_t stop : {303, 182})
    {
        EXPECT_TRUE(Answer(world, ready).empty());
        const CTestWorld::Packets out = Run(world, 1300);
        ASSERT_EQ(1u, playerBlows(out)) << "one blow after the weapon is readied";
        Answer(world, WorldTestPacket(stop, 2));
        EXPECT_EQ(0u, Count(Run(world, 5000), 306)) << "no blow after " << stop;
    }

    Answer(world, ready);
    const CTestWorld::Packets out = Run(world, 40000);
    EXPECT_GE(playerBlows(out), 3u);
    int damage = 0;
    int taken = 0;
    for (const auto& p : out)
        if (WorldTestType(p) == 306)
        {
            ASSERT_EQ(64u, p.size());
            EXPECT_EQ(1u, ReadLE32(&p[23])) << "a plain blow";
            if (WorldTestId(p, 2) == WORLD_TEST_PLAYER)
            {
                EXPECT_EQ(monster, WorldTestId(p, 10));
                damage += static_cast<int>(ReadLE32(&p[31]));
            }
            else
            {
                EXPECT_EQ(monster, WorldTestId(p, 2)) << "the monster strikes back";
                EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(p, 10));
                taken += static_cast<int>(ReadLE32(&p[31]));
            }
        }
    EXPECT_GE(damage, 300 - 2 * 25) << "the blows took what the monster had left";
    EXPECT_GT(taken, 0) << "the monster struck the player back";
    // It strikes back only where it stands in front of the player, never from afar or on its way
    // (a client turns a standing monster that strikes, and a turn queued behind a move it has not
    // played yet holds the body where it stood).
    bool walking = false;
    float x = 1e9f, y = 1e9f;
    for (const auto& p : m_sent)
    {
        const uint16_t type = WorldTestType(p);
        if ((type == 166 || type == 169) && WorldTestId(p, 2) == monster)
        {
            walking = type == 166;
            x = ReadLEF32(&p[10]);
            y = ReadLEF32(&p[14]);
        }
        else if (type == 306 && WorldTestId(p, 2) == monster)
        {
            EXPECT_FALSE(walking) << "a blow on its way";
            EXPECT_LE(std::hypot(settings.entryX - x, settings.entryY - y), 22.5f) << "a blow from afar";
        }
    }
    // Each blow taken is told with the player's hit points and the change: they add up to the blows.
    int changes = 0;
    for (const auto& p : out)
        if (WorldTestType(p) == 464 && WorldTestId(p, 2) == WORLD_TEST_PLAYER && WorldTestId(p, 18) == monster)
            changes += static_cast<int32_t>(ReadLE32(&p[14]));
    EXPECT_EQ(-taken, changes);
    EXPECT_EQ(0, std::as_const(world).FindMover(monster)->hp);
    ASSERT_NE(nullptr, First(out, 184)) << "the monster dies";
    EXPECT_EQ(monster, WorldTestId(*First(out, 184), 2));
    EXPECT_EQ(0u, Count(Run(world, 3000), 306)) << "a dead monster takes no more blows";
}

// A killed monster's corpse can be looted: the list of what it offers, the items taken into the
// bag, the end of looting; emptied, it cannot be looted again and goes a little later, while a
// corpse with loot left lies on.
TEST_F(WorldTest, AKilledMonstersCorpseIsLootedIntoTheBag)
{
    SWorldSettings settings;
    settings.monsters = 1;
    CTestWorld world(settings, m_ground);
    Enter(world);
    const uint64_t monster = CTestWorld::FIRST_MONSTER_ID;
    std::vector<uint8_t> loot = WorldTestPacket(701, 10);
    WorldTestPutId(loot, 2, monster);
    EXPECT_TRUE(Answer(world, loot).empty()) << "a live monster is no corpse";

    std::vector<uint8_t> ready = WorldTestPacket(301, 10);
    WorldTestPutId(ready, 2, monster);
    Answer(world, ready);
    const CTestWorld::Packets fight = Run(world, 20000);
    const std::vector<uint16_t> types = Types(fight);
    const auto died = std::find(types.begin(), types.end(), 184);
    ASSERT_NE(died, types.end());
    ASSERT_NE(died + 1, types.end());
    EXPECT_EQ(708, *(died + 1)) << "the corpse can be looted once the monster died";
    EXPECT_EQ(monster, WorldTestId(fight[static_cast<size_t>(died + 1 - types.begin())], 2));
    EXPECT_EQ(0u, Count(Run(world, 10000), 254)) << "a corpse with loot lies on";

    auto take = [&](uint32_t serial, int64_t count) {
        std::vector<uint8_t> p = WorldTestPacket(704, 18);
        WriteLE32(&p[2], serial);
        WriteLE32(&p[6], static_cast<uint32_t>(count));
        WriteLE32(&p[10], static_cast<uint32_t>(static_cast<uint64_t>(count) >> 32));
        WriteLE32(&p[14], 0xFFFFFFFFu);
        return Answer(world, p);
    };
    // The corpse chosen and its list asked for (701): the looting seen, the list of its two ores.
    const CTestWorld::Packets list = Answer(world, loot);
    ASSERT_EQ((std::vector<uint16_t>{705, 703}), Types(list));
    EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(list[0], 2));
    ASSERT_EQ(4u + 336u, list[1].size());
    EXPECT_EQ(1u, ReadLE32(&list[1][4]));
    EXPECT_EQ(902u, ReadLE32(&list[1][8]));
    EXPECT_EQ(2u, ReadLE32(&list[1][12]));
    EXPECT_TRUE(take(7, 1).empty()) << "no loot of that serial";
    EXPECT_TRUE(take(1, 0).empty()) << "nothing taken";

    // One ore taken into the bag's first free slot, then the rest (more than is left) onto it.
    CTestWorld::Packets got = take(1, 1);
    ASSERT_EQ((std::vector<uint16_t>{604, 712}), Types(got));
    EXPECT_EQ(1u, ReadLE32(&got[0][3])) << "the first free slot";
    EXPECT_EQ(902u, ReadLE32(&got[0][7]));
    EXPECT_EQ(1u, ReadLE32(&got[0][11]));
    EXPECT_EQ(1u, ReadLE32(&got[1][2]));
    EXPECT_EQ(1u, ReadLE32(&got[1][6]));
    got = take(1, 5);
    ASSERT_EQ((std::vector<uint16_t>{605, 712}), Types(got));
    EXPECT_EQ(1u, ReadLE32(&got[0][3]));
    EXPECT_EQ(2u, ReadLE32(&got[0][7])) << "both ores on one stack";
    EXPECT_EQ(1u, ReadLE32(&got[1][6])) << "only the one left is taken";
    EXPECT_TRUE(take(1, 1).empty()) << "the corpse is empty";

    // The end (707): the looting over and the corpse no longer lootable; a second end, or a new
    // request, does nothing.
    ASSERT_EQ((std::vector<uint16_t>{706, 710}), Types(Answer(world, WorldTestPacket(707, 2))));
    EXPECT_TRUE(Answer(world, WorldTestPacket(707, 2)).empty());
    EXPECT_TRUE(Answer(world, loot).empty());
    EXPECT_EQ(1u, Count(Run(world, 5000), 254)) << "the emptied corpse goes";
}

// The village's herb, iron vein, old tree and old chest come into sight as gatherables (259) with
// their prop's row, in the sample model of their type, on the ground south of the entry: behind a
// player who enters facing north. The player has learned the slash, the four gathering skills, the
// two item makings and the ore working.
TEST_F(WorldTest, TheVillagesPropsComeIntoSightAsGatherables)
{
    SWorldSettings settings;
    settings.entryX = 40.0f;
    settings.entryY = -20.0f;
    CTestWorld world(settings, m_ground);
    const CTestWorld::Packets entry = Enter(world);
    const struct
    {
        uint64_t id;
        uint32_t prop;
    } cases[] = {{CTestWorld::FIRST_PROP_ID, 1001},
                 {CTestWorld::FIRST_PROP_ID + 1, 1002},
                 {CTestWorld::FIRST_PROP_ID + 2, 1003},
                 {CTestWorld::FIRST_PROP_ID + 3, 1004}};
    ASSERT_EQ(std::size(cases), Count(entry, 259));
    size_t next = 0;
    for (const auto& p : entry)
    {
        if (WorldTestType(p) != 259)
            continue;
        const auto& c = cases[next++];
        SCOPED_TRACE("prop " + std::to_string(c.prop));
        ASSERT_EQ(101u, p.size()) << "a gatherable's head, no tail";
        EXPECT_EQ(p.size(), ReadLE16(&p[2]));
        EXPECT_EQ(c.id, WorldTestId(p, 4));
        EXPECT_EQ(c.prop, ReadLE32(&p[96])) << "the prop's row of the prop table";
        EXPECT_EQ(0u, p[100]) << "its state";
        EXPECT_NE(0, p[36]) << "its name";
        EXPECT_EQ(0xFFFFFFFFu, ReadLE32(&p[68])) << "no action";
        // The world finds a prop's looting animations by its model: the model of its type's id.
        EXPECT_EQ(c.prop, ReadLE32(&p[84])) << "the model of the prop's type";
        EXPECT_EQ(4, WorldTestModelKind(ReadLE32(&p[84]))) << "a sample model of the gathering kind";
        const float x = ReadLEF32(&p[12]), y = ReadLEF32(&p[16]);
        EXPECT_NEAR(m_ground.HeightAt(x, y), ReadLEF32(&p[20]), 0.01f);
        EXPECT_LT(y, settings.entryY - 200.0f) << "south of the entry";
        EXPECT_LT(std::hypot(x - settings.entryX, y - settings.entryY), 400.0f) << "in the village";
    }
    const std::vector<uint8_t>* skills = First(entry, 751);
    ASSERT_NE(nullptr, skills);
    std::set<uint32_t> learned;
    for (size_t at = 4; at + 12 <= skills->size(); at += 12)
        learned.insert(ReadLE32(&(*skills)[at]));
    EXPECT_EQ((std::set<uint32_t>{1001, 200000, 200001, 200002, 200003, 200010, 200011, 200012}), learned);
}

// A gathering skill used at a prop (753 at the chosen one): from its reach with the skill it takes,
// the cast at once and, when it ends, the skill's result, the prop's item into the bag and the
// prop gone from sight; otherwise nothing. A gathered prop takes no skill until it grows back.
TEST_F(WorldTest, AGatheringSkillAtAPropInReachGathersItIntoTheBag)
{
    const uint64_t herb = CTestWorld::FIRST_PROP_ID, vein = CTestWorld::FIRST_PROP_ID + 1,
                   tree = CTestWorld::FIRST_PROP_ID + 2, chest = CTestWorld::FIRST_PROP_ID + 3;
    const struct
    {
        const char* what;
        uint64_t prop;
        uint32_t skill;
        float standX, standY; // where the player stopped, from the prop
        uint32_t item;        // 0: nothing happens
    } cases[] = {
        {"the herb gathered", herb, 200001, 20, 15, 903},
        {"the vein dug", vein, 200000, -30, 0, 902},
        {"the tree logged", tree, 200002, 0, -20, 904},
        {"the chest searched", chest, 200003, 25, 0, 905},
        {"the tree searched", tree, 200003, 0, -20, 0},
        {"the herb dug", herb, 200000, 20, 15, 0},
        {"the vein searched", vein, 200003, 0, 10, 0},
        {"the herb from afar", herb, 200001, 200, 0, 0},
        {"the slash's target no prop", CTestWorld::ELDER_ID, 200001, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestWorld world(SWorldSettings{}, m_ground);
        Enter(world);
        const CTestWorld::SProp* prop = nullptr;
        for (const auto& p : world.GetProps())
            if (p.id == c.prop)
                prop = &p;
        const float px = prop ? prop->x : 60.0f, py = prop ? prop->y : 120.0f;
        std::vector<uint8_t> stop = WorldTestPacket(153, 30);
        WriteLEF32(&stop[2], px + c.standX);
        WriteLEF32(&stop[6], py + c.standY);
        Answer(world, stop);
        std::vector<uint8_t> choose = WorldTestPacket(180, 10);
        WorldTestPutId(choose, 2, c.prop);
        Answer(world, choose);
        std::vector<uint8_t> use = WorldTestPacket(753, 6);
        WriteLE32(&use[2], c.skill);
        // The packets of the gathering, without the walks and those each second brings.
        auto gathering = [](const CTestWorld::Packets& packets) {
            return Only(packets, {759, 766, 604, 605, 260, 259, 459});
        };
        const CTestWorld::Packets cast = Answer(world, use);
        if (c.item == 0)
        {
            EXPECT_TRUE(cast.empty());
            EXPECT_EQ(0u, Count(Run(world, 3000), 766));
            continue;
        }
        ASSERT_EQ(std::vector<uint16_t>{759}, Types(cast));
        EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(cast[0], 2));
        EXPECT_EQ(c.prop, WorldTestId(cast[0], 10));
        EXPECT_EQ(c.skill, ReadLE32(&cast[0][18]));
        EXPECT_EQ(2000u, ReadLE32(&cast[0][22])) << "the casting time";
        EXPECT_EQ(0u, Count(Run(world, 1900), 766)) << "nothing before the cast ends";
        CTestWorld::Packets done = gathering(Run(world, 200));
        ASSERT_EQ((std::vector<uint16_t>{766, 604, 260, 459}), Types(done));
        EXPECT_EQ(c.prop, WorldTestId(done[0], 12));
        EXPECT_EQ(c.skill, ReadLE32(&done[0][20]));
        EXPECT_EQ(1u, ReadLE32(&done[1][3])) << "the first free slot";
        EXPECT_EQ(c.item, ReadLE32(&done[1][7]));
        EXPECT_EQ(1u, ReadLE32(&done[1][11]));
        EXPECT_EQ(c.prop, WorldTestId(done[2], 2));
        const int lifeExp = 100 + CTestWorld::LIFE_EXP_PER_GATHERING;
        EXPECT_EQ(static_cast<uint32_t>(lifeExp), ReadLE32(&done[3][2])) << "the life line's experience";
        EXPECT_EQ(static_cast<uint32_t>(CTestWorld::LIFE_EXP_PER_GATHERING), ReadLE32(&done[3][6]));
        EXPECT_TRUE(Answer(world, use).empty()) << "a gathered prop";
        const CTestWorld::Packets regrown = Run(world, 60000, 500);
        ASSERT_EQ(1u, Count(regrown, 259)) << "it grows back";
        EXPECT_EQ(c.prop, WorldTestId(*First(regrown, 259), 4));
        // Gathered again, the item goes onto its stack.
        Answer(world, use);
        done = gathering(Run(world, 2500));
        ASSERT_EQ((std::vector<uint16_t>{766, 605, 260, 459}), Types(done));
        EXPECT_EQ(2u, ReadLE32(&done[1][7]));
        EXPECT_EQ(static_cast<uint32_t>(lifeExp + CTestWorld::LIFE_EXP_PER_GATHERING), ReadLE32(&done[3][2]));
    }
}

// The world's item makings are the sample tables' own: each skill a making skill of the item-making
// window (status type 5) with its row of the making table, whose materials are those the world
// takes, and the item made one of the item table.
TEST_F(WorldTest, TheWorldsMakingsAreThoseOfTheSampleTables)
{
    auto read = [](const char* name) {
        std::ifstream file(std::string(KESTRAVA_SOURCE_DIR "/data/xmls/") + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const std::string making = read("ItemMakeInfo.xml"), skills = read("skillInfo.xml"), items = read("itemInfo.xml");
    // An attribute of the row that begins with `head`, -1 when there is none.
    auto attribute = [](const std::string& text, const std::string& head, const std::string& name) {
        const size_t row = text.find(head);
        if (row == std::string::npos)
            return -1;
        const size_t end = text.find('>', row);
        const size_t at = text.find(" " + name + "=\"", row);
        return at < end ? std::atoi(text.c_str() + at + name.size() + 3) : -1;
    };
    ASSERT_FALSE(CTestWorld::Makings().empty());
    for (const CTestWorld::SMakingRecipe& recipe : CTestWorld::Makings())
    {
        SCOPED_TRACE(recipe.skill);
        const std::string id = std::to_string(recipe.skill);
        EXPECT_EQ(5, attribute(skills, "<Skill id=\"" + id + "\"", "skillStatusType"));
        const std::string row = "<MakeItemSkill skillID=\"" + id + "\"";
        ASSERT_NE(std::string::npos, making.find(row));
        std::vector<std::pair<uint32_t, int>> materials;
        for (int slot = 1; slot <= 5; ++slot)
            if (const int item = attribute(making, row, "itemID" + std::to_string(slot)); item >= 0)
                materials.emplace_back(item, attribute(making, row, "count" + std::to_string(slot)));
        EXPECT_EQ(recipe.materials, materials);
        EXPECT_NE(std::string::npos, items.find("<Item id=\"" + std::to_string(recipe.item) + "\""));
        EXPECT_GT(recipe.time, 0u);
    }
}

// An item making, prepared (551) and started (554 one make, 558 a run of them): each make a cast
// (555) and, when it ends, its materials out of the bag, the item made into it and the result
// (556) with the makes still to come; the next make of a run casts at once. The cancel (557) stops
// the cast with nothing made (result 2), or cancels a making only prepared, as when its window
// closes (3: the client allows the job change again on both); a bag without the materials gets a
// refusal and no cast; an unknown making prepares nothing and starts nothing.
TEST_F(WorldTest, APreparedMakingTakesItsMaterialsAndPutsTheItemMadeIntoTheBag)
{
    constexpr uint32_t smithing = 200010, brewing = 200011;
    const struct
    {
        const char* what;
        uint32_t skill;
        int herbs, ores, woods; // what the player gathers first
        uint32_t count;         // 0: 554, else 558 with it
        int cancel;             // 557: 1 half way through the first cast, 2 before the start
        // The making's packets and the bag's, phase by phase: the answer to the start (after the
        // answer to a 557 before it), then what each cast's time brings; and the results (kind,
        // makes still to come).
        std::vector<std::vector<uint16_t>> phases;
        std::vector<std::pair<uint8_t, int>> results;
    } cases[] = {
        {"a potion brewed", brewing, 1, 0, 0, 0, 0, {{555}, {606, 605, 556}}, {{0, 0}}},
        {"the sword forged", smithing, 0, 2, 1, 0, 0, {{555}, {606, 606, 604, 556}}, {{0, 0}}},
        {"two potions brewed in a run",
         brewing,
         2,
         0,
         0,
         2,
         0,
         {{555}, {605, 605, 556, 555}, {606, 605, 556}},
         {{0, 1}, {0, 0}}},
        {"a run longer than the herbs ends with the last",
         brewing,
         1,
         0,
         0,
         3,
         0,
         {{555}, {606, 605, 556}, {}},
         {{0, 0}}},
        {"a run of one", brewing, 1, 0, 0, 1, 0, {{555}, {606, 605, 556}}, {{0, 0}}},
        {"cancelled", brewing, 1, 0, 0, 0, 1, {{555}, {556}, {}}, {{2, 0}}},
        {"the window closed before a make", brewing, 1, 0, 0, 0, 2, {{556}, {}, {}}, {{3, 0}}},
        {"no herb", brewing, 0, 0, 0, 0, 0, {{556}, {}}, {{5, 0}}},
        {"ore but no wood", smithing, 0, 2, 0, 2, 0, {{556}, {}}, {{5, 0}}},
        {"too little ore", smithing, 0, 1, 1, 0, 0, {{556}, {}}, {{5, 0}}},
        {"an unknown making, and a cancel of none", 4242, 1, 0, 0, 0, 2, {{}, {}, {}}, {}},
    };
    auto making = [](const CTestWorld::Packets& packets) { return Only(packets, {553, 555, 556, 604, 605, 606}); };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestWorld world(SWorldSettings{}, m_ground);
        Enter(world);
        // The herb (prop 0), the vein (1) and the tree (2) gathered, each time after it has grown back.
        GatherAt(world, 0, 200001, c.herbs);
        GatherAt(world, 1, 200000, c.ores);
        GatherAt(world, 2, 200002, c.woods);

        std::vector<uint8_t> prepare = WorldTestPacket(551, 6);
        WriteLE32(&prepare[2], c.skill);
        const CTestWorld::Packets report = Answer(world, prepare);
        const auto& makings = CTestWorld::Makings();
        const auto recipe = std::find_if(makings.begin(), makings.end(),
                                         [&c](const CTestWorld::SMakingRecipe& r) { return r.skill == c.skill; });
        if (recipe == makings.end())
            EXPECT_TRUE(report.empty());
        else
        {
            ASSERT_EQ(std::vector<uint16_t>{553}, Types(report));
            const std::vector<uint8_t>& p = report[0];
            EXPECT_EQ(c.skill, ReadLE32(&p[2]));
            EXPECT_EQ(100u, ReadLE32(&p[6])) << "every make succeeds";
            EXPECT_EQ(recipe->time, ReadLE32(&p[14])) << "the making time";
            EXPECT_EQ(static_cast<uint32_t>(recipe->lp), ReadLE16(&p[18]));
            EXPECT_EQ(recipe->item, ReadLE32(&p[20]));
            EXPECT_EQ(1u, ReadLE32(&p[24])) << "one item a make";
            EXPECT_EQ(static_cast<uint32_t>(recipe->durability), ReadLE32(&p[28]));
        }
        std::vector<uint8_t> start = c.count == 0 ? WorldTestPacket(554, 2) : WorldTestPacket(558, 6);
        if (c.count != 0)
            WriteLE32(&start[2], c.count);
        const uint32_t time = recipe == makings.end() ? 2000 : recipe->time;
        std::vector<CTestWorld::Packets> phases;
        if (c.cancel == 2)
            phases.push_back(making(Answer(world, WorldTestPacket(557, 2))));
        phases.push_back(making(Answer(world, start)));
        for (size_t k = phases.size(); k < c.phases.size(); ++k)
        {
            if (c.cancel == 1 && k == 1)
            {
                Run(world, time / 2);
                phases.push_back(making(Answer(world, WorldTestPacket(557, 2))));
                continue;
            }
            phases.push_back(making(Run(world, time)));
        }
        std::vector<std::pair<uint8_t, int>> results;
        int firstLp = -1;
        for (size_t k = 0; k < c.phases.size(); ++k)
        {
            SCOPED_TRACE("phase " + std::to_string(k));
            ASSERT_EQ(c.phases[k], Types(phases[k]));
            for (const auto& p : phases[k])
            {
                if (WorldTestType(p) == 555)
                {
                    EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(p, 2));
                    EXPECT_EQ(c.skill, ReadLE32(&p[10]));
                    EXPECT_EQ(time, ReadLE32(&p[14])) << "the cast's time";
                    EXPECT_EQ(k == 0 ? 0 : 1, p[18]) << "the next make of a run";
                }
                if (WorldTestType(p) == 556)
                {
                    EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(p, 3));
                    if (results.empty())
                        firstLp = ReadLE16(&p[13]);
                    results.emplace_back(p[2], static_cast<int>(ReadLE32(&p[15])));
                }
                // The bag's changes: the materials' stacks go down or out, the potion's stack up,
                // the sword into the first free slot.
                if (WorldTestType(p) == 604)
                {
                    EXPECT_EQ(1u, ReadLE32(&p[3]));
                    EXPECT_EQ(recipe->item, ReadLE32(&p[7]));
                    EXPECT_EQ(1u, ReadLE32(&p[11]));
                }
                if (WorldTestType(p) == 605 && ReadLE32(&p[3]) == 6)
                {
                    EXPECT_GT(ReadLE32(&p[7]), 5u) << "a potion more";
                }
            }
        }
        EXPECT_EQ(c.results, results);
        // The first make's life points: from full, less what a make takes.
        if (!results.empty() && results[0].first == 0)
        {
            EXPECT_EQ(50 - recipe->lp, firstLp);
        }
        // Started again: nothing without a making prepared after a cancel or an unknown one.
        if (c.cancel != 0 || recipe == makings.end())
        {
            EXPECT_TRUE(making(Answer(world, start)).empty());
        }
    }
}

// The ore working, prepared (560, answered by 561): the bag's ore put into its list (562) and
// taken out (564), each change answered with what the list makes (563, 565: an ingot for two
// pieces, a success rate only while it makes one); started (566), the cast (567) and at its end
// the ore out of the bag, the ingots in and the result (568). Nothing else goes into the list,
// never more than the bag holds; a list that makes nothing is refused; the cancel (569) stops the
// cast with nothing made (result 2) or cancels the processing only prepared (3) and unprepares it;
// an unknown processing prepares nothing.
TEST_F(WorldTest, TheOreWorkingProcessesTheOrePutIntoItsList)
{
    enum EKind
    {
        PUT,
        TAKE,
        START,
        CANCEL, // half way through the cast
        CLOSE,  // the cancel at once
        WAIT,   // the processing's time
    };
    struct SStep
    {
        EKind kind;
        uint32_t serial;
        int count;
        std::vector<uint16_t> types;
        int ingots = -1; // what the list makes after a change (563, 565), or the result kind (568)
    };
    const struct
    {
        const char* what;
        uint32_t skill;
        int herbs, ores; // what the player gathers first: its stack in slot 1
        std::vector<SStep> steps;
    } cases[] = {
        {"two ore worked into an ingot",
         CTestWorld::ORE_WORKING,
         0,
         2,
         {{PUT, 1, 2, {563}, 1}, {START, 0, 0, {567}}, {WAIT, 0, 0, {606, 604, 568}, 0}}},
        {"of three ore the odd one stays",
         CTestWorld::ORE_WORKING,
         0,
         3,
         {{PUT, 1, 1, {563}, 0}, {PUT, 1, 2, {563}, 1}, {START, 0, 0, {567}}, {WAIT, 0, 0, {605, 604, 568}, 0}}},
        {"one ore makes nothing",
         CTestWorld::ORE_WORKING,
         0,
         1,
         {{PUT, 1, 1, {563}, 0}, {START, 0, 0, {568}, 5}, {WAIT, 0, 0, {}}}},
        {"no more than the bag holds",
         CTestWorld::ORE_WORKING,
         0,
         2,
         {{PUT, 1, 5, {563}, 1}, {PUT, 1, 1, {}}, {TAKE, 1, 9, {565}, 0}, {TAKE, 1, 1, {}}}},
        {"taken out again",
         CTestWorld::ORE_WORKING,
         0,
         2,
         {{PUT, 1, 2, {563}, 1}, {TAKE, 1, 1, {565}, 0}, {START, 0, 0, {568}, 5}}},
        {"an empty list started", CTestWorld::ORE_WORKING, 0, 2, {{START, 0, 0, {568}, 5}}},
        {"cancelled",
         CTestWorld::ORE_WORKING,
         0,
         2,
         {{PUT, 1, 2, {563}, 1},
          {START, 0, 0, {567}},
          {CANCEL, 0, 0, {568}, 2},
          {WAIT, 0, 0, {}},
          {START, 0, 0, {}},
          {PUT, 1, 1, {}}}},
        {"the window closed",
         CTestWorld::ORE_WORKING,
         0,
         2,
         {{PUT, 1, 2, {563}, 1}, {CLOSE, 0, 0, {568}, 3}, {CLOSE, 0, 0, {}}, {START, 0, 0, {}}}},
        {"a herb is not worked", CTestWorld::ORE_WORKING, 1, 0, {{PUT, 1, 1, {}}, {START, 0, 0, {568}, 5}}},
        {"an unknown processing", 4242, 0, 2, {{PUT, 1, 2, {}}, {START, 0, 0, {}}, {CLOSE, 0, 0, {}}}},
    };
    auto processing = [](const CTestWorld::Packets& packets) {
        return Only(packets, {561, 563, 565, 567, 568, 604, 605, 606});
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestWorld world(SWorldSettings{}, m_ground);
        Enter(world);
        GatherAt(world, 0, 200001, c.herbs);
        GatherAt(world, 1, 200000, c.ores);
        std::vector<uint8_t> prepare = WorldTestPacket(560, 6);
        WriteLE32(&prepare[2], c.skill);
        const CTestWorld::Packets ready = Answer(world, prepare);
        if (c.skill == CTestWorld::ORE_WORKING)
        {
            ASSERT_EQ(std::vector<uint16_t>{561}, Types(ready));
            EXPECT_EQ(c.skill, ReadLE32(&ready[0][2]));
        }
        else
            EXPECT_TRUE(ready.empty());
        for (size_t k = 0; k < c.steps.size(); ++k)
        {
            const SStep& step = c.steps[k];
            SCOPED_TRACE("step " + std::to_string(k));
            CTestWorld::Packets out;
            if (step.kind == PUT || step.kind == TAKE)
            {
                std::vector<uint8_t> change = WorldTestPacket(step.kind == PUT ? 562 : 564, 18);
                WriteLE32(&change[2], step.serial);
                WriteLE32(&change[10], static_cast<uint32_t>(step.count));
                out = processing(Answer(world, change));
            }
            else if (step.kind == START)
                out = processing(Answer(world, WorldTestPacket(566, 2)));
            else if (step.kind == CANCEL || step.kind == CLOSE)
            {
                if (step.kind == CANCEL)
                    Run(world, CTestWorld::PROCESSING_TIME / 2);
                out = processing(Answer(world, WorldTestPacket(569, 2)));
            }
            else
                out = processing(Run(world, CTestWorld::PROCESSING_TIME));
            ASSERT_EQ(step.types, Types(out));
            for (const auto& p : out)
            {
                const uint16_t type = WorldTestType(p);
                if (type == 563 || type == 565)
                {
                    EXPECT_EQ(CTestWorld::ORE_WORKING, ReadLE32(&p[2]));
                    EXPECT_EQ(step.ingots > 0 ? 100u : 0u, ReadLE32(&p[6])) << "the start allowed";
                    EXPECT_EQ(CTestWorld::PROCESSING_TIME, ReadLE32(&p[10]));
                    EXPECT_EQ(static_cast<uint32_t>(CTestWorld::PROCESSING_LP), ReadLE16(&p[14]));
                    EXPECT_EQ(step.ingots > 0 ? CTestWorld::IRON_INGOT : 0u, ReadLE32(&p[16]));
                    EXPECT_EQ(static_cast<uint32_t>(std::max(step.ingots, 0)), ReadLE32(&p[24]));
                    EXPECT_EQ(0u, ReadLE32(&p[32])) << "one result";
                    EXPECT_EQ(step.serial, ReadLE32(&p[96]));
                    EXPECT_LE(ReadLE32(&p[104]), static_cast<uint32_t>(step.count));
                }
                if (type == 567)
                {
                    EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(p, 2));
                    EXPECT_EQ(CTestWorld::ORE_WORKING, ReadLE32(&p[10]));
                    EXPECT_EQ(CTestWorld::PROCESSING_TIME, ReadLE32(&p[14]));
                }
                if (type == 568)
                {
                    EXPECT_EQ(step.ingots, p[2]) << "the result kind";
                    EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(p, 3));
                    // From full life points: what the processing took, nothing when it made nothing.
                    EXPECT_EQ(static_cast<uint32_t>(p[2] == 0 ? 50 - CTestWorld::PROCESSING_LP : 50), ReadLE16(&p[13]));
                }
                if (type == 604)
                {
                    EXPECT_EQ(CTestWorld::IRON_INGOT, ReadLE32(&p[7])) << "the ingot into the bag";
                    EXPECT_EQ(1u, ReadLE32(&p[11]));
                }
                if (type == 605)
                {
                    EXPECT_EQ(1u, ReadLE32(&p[3]));
                    EXPECT_EQ(1u, ReadLE32(&p[7])) << "the odd ore stays";
                }
            }
        }
    }
}

// The experience a level takes, line by line, as the sample status table gives it: the world's
// levels come up where the client's experience bar is full.
TEST_F(WorldTest, TheWorldsLevelsTakeTheExperienceOfTheSampleStatusTable)
{
    std::ifstream file(KESTRAVA_SOURCE_DIR "/data/xmls/PcStatus.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto attribute = [&](size_t row, const std::string& name) {
        const size_t at = text.find(" " + name + "=\"", row);
        return at < text.find('>', row) ? std::atoi(text.c_str() + at + name.size() + 3) : -1;
    };
    int rows = 0;
    for (size_t row = text.find("<Exp "); row != std::string::npos; row = text.find("<Exp ", row + 1), ++rows)
    {
        const int level = attribute(row, "level");
        SCOPED_TRACE(level);
        EXPECT_EQ(attribute(row, "combatExp"), CTestWorld::LevelExp(true, level));
        EXPECT_EQ(attribute(row, "lifeExp"), CTestWorld::LevelExp(false, level));
    }
    EXPECT_GE(rows, 10);
}

// Every gathering and every kill is told with the line's experience; a gain that fills the level
// brings the next, with what is left over and the stats or the life points it brings.
TEST_F(WorldTest, GatheringsAndKillsRaiseTheLinesLevels)
{
    SWorldSettings settings;
    settings.monsters = 3;
    settings.monsterRing = 150.0f;
    CTestWorld world(settings, m_ground);
    Enter(world);
    const CTestWorld::SJobLevel life = world.GetLifeLevel(), combat = world.GetCombatLevel();
    int lifeExp = life.exp, lifeLevel = life.level, combatExp = combat.exp, combatLevel = combat.level;
    std::vector<uint8_t> stop = WorldTestPacket(153, 30);
    std::vector<uint8_t> choose = WorldTestPacket(180, 10);
    std::vector<uint8_t> use = WorldTestPacket(753, 6);
    bool lifeLevelled = false;
    for (const CTestWorld::SProp& prop : world.GetProps())
    {
        WriteLEF32(&stop[2], prop.x + 10);
        WriteLEF32(&stop[6], prop.y);
        Answer(world, stop);
        WorldTestPutId(choose, 2, prop.id);
        Answer(world, choose);
        WriteLE32(&use[2], prop.skill);
        Answer(world, use);
        const CTestWorld::Packets done = Run(world, 2500);
        ASSERT_NE(nullptr, First(done, 459));
        lifeExp += CTestWorld::LIFE_EXP_PER_GATHERING;
        EXPECT_EQ(static_cast<uint32_t>(lifeExp), ReadLE32(&(*First(done, 459))[2]));
        if (const std::vector<uint8_t>* up = First(done, 458))
        {
            lifeExp -= CTestWorld::LevelExp(false, lifeLevel++);
            EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(*up, 2));
            EXPECT_EQ(lifeLevel, (*up)[10]);
            EXPECT_EQ(static_cast<uint32_t>(lifeExp), ReadLE32(&(*up)[11])) << "what is left over";
            EXPECT_EQ(5u, ReadLE16(&(*up)[15])) << "two life points more to spend";
            lifeLevelled = true;
        }
        else
            EXPECT_LT(lifeExp, CTestWorld::LevelExp(false, lifeLevel));
    }
    EXPECT_TRUE(lifeLevelled) << "the four props fill the sample player's life level";
    EXPECT_EQ(lifeLevel, world.GetLifeLevel().level);

    std::vector<uint8_t> ready = WorldTestPacket(301, 10);
    bool combatLevelled = false;
    for (int k = 0; k < settings.monsters; ++k)
    {
        SCOPED_TRACE(k);
        WorldTestPutId(ready, 2, CTestWorld::FIRST_MONSTER_ID + static_cast<uint64_t>(k));
        Answer(world, ready);
        const CTestWorld::Packets out = Run(world, 40000);
        ASSERT_EQ(1u, Count(out, 184)) << "the monster dies";
        ASSERT_EQ(1u, Count(out, 462));
        combatExp += CTestWorld::COMBAT_EXP_PER_KILL;
        EXPECT_EQ(static_cast<uint32_t>(combatExp), ReadLE32(&(*First(out, 462))[2]));
        EXPECT_EQ(static_cast<uint32_t>(CTestWorld::COMBAT_EXP_PER_KILL), ReadLE32(&(*First(out, 462))[6]));
        if (const std::vector<uint8_t>* up = First(out, 461))
        {
            combatExp -= CTestWorld::LevelExp(true, combatLevel++);
            EXPECT_EQ(combatLevel, (*up)[10]);
            EXPECT_EQ(static_cast<uint32_t>(combatExp), ReadLE32(&(*up)[11]));
            // STR, AGI, VIT, INT, DEX, SPI: each one up from the zone entry's.
            const uint16_t raised[] = {15, 13, 14, 9, 12, 8};
            for (size_t i = 0; i < std::size(raised); ++i)
                EXPECT_EQ(raised[i], ReadLE16(&(*up)[15 + 2 * i])) << i;
            combatLevelled = true;
        }
    }
    EXPECT_TRUE(combatLevelled) << "three kills fill the sample player's combat level";
    EXPECT_EQ(combatLevel, world.GetCombatLevel().level);
}

// The job line key asks for the other line; the world grants the life line (0) or the combat
// line (1), and nothing else.
TEST_F(WorldTest, TheJobLineAskedForIsGranted)
{
    CTestWorld world(SWorldSettings{}, m_ground);
    Enter(world);
    for (const uint8_t line : {0, 1, 2})
    {
        SCOPED_TRACE(line);
        std::vector<uint8_t> ask = WorldTestPacket(190, 3);
        ask[2] = line;
        const CTestWorld::Packets out = Answer(world, ask);
        if (line > 1)
        {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(std::vector<uint16_t>{191}, Types(out));
        EXPECT_EQ(WORLD_TEST_PLAYER, WorldTestId(out[0], 2));
        EXPECT_EQ(line, out[0][10]);
    }
}

// A monster the weapon is readied at breaks off its round and walks up to the player, within the
// reach of a close skill; it keeps coming when the weapon is put down at once.
TEST_F(WorldTest, AMonsterTheWeaponIsReadiedAtWalksUpToThePlayer)
{
    SWorldSettings settings;
    settings.monsters = 1; // on the far ring: its round never comes near the player
    CTestWorld world(settings, m_ground);
    Enter(world);
    Run(world, 2500);
    const uint64_t monster = CTestWorld::FIRST_MONSTER_ID;
    std::vector<uint8_t> ready = WorldTestPacket(301, 10);
    WorldTestPutId(ready, 2, monster);
    Answer(world, ready);
    Answer(world, WorldTestPacket(303, 2));
    // The end of the leg it was on, then its walk to the player.
    const CTestWorld::Packets out = Run(world, 60000);
    // Its next leg is at the player: a move heading at the player, then a stop just in front of it.
    std::vector<const std::vector<uint8_t>*> legs;
    for (const auto& p : out)
        if ((WorldTestType(p) == 166 || WorldTestType(p) == 169) && WorldTestId(p, 2) == monster)
            legs.push_back(&p);
    auto move = std::find_if(legs.begin(), legs.end(), [](const auto* p) { return WorldTestType(*p) == 166; });
    ASSERT_NE(move, legs.end());
    ASSERT_NE(move + 1, legs.end());
    const float x = ReadLEF32(&(**move)[10]), y = ReadLEF32(&(**move)[14]);
    const float distance = std::hypot(settings.entryX - x, settings.entryY - y);
    ASSERT_GT(distance, 25.0f);
    EXPECT_GT((ReadLEF32(&(**move)[22]) * (settings.entryX - x) + ReadLEF32(&(**move)[26]) * (settings.entryY - y)) /
                  distance,
              0.99f)
        << "it heads at the player";
    const std::vector<uint8_t>& stop = **(move + 1);
    EXPECT_NEAR(20.0f, std::hypot(settings.entryX - ReadLEF32(&stop[10]), settings.entryY - ReadLEF32(&stop[14])), 3.0f)
        << "it stops just in front of the player";
}

// A monster struck down on its way, by the weapon's blow or by the slash, stops where its walk has
// brought it before it dies: a client carries a body on along its last move until a stop comes, so
// without the stop its corpse would slide on across the world. It lies there until it goes.
TEST_F(WorldTest, AMonsterKilledOnItsWayStopsWhereItFalls)
{
    struct SKill
    {
        const char* by;
        uint16_t packet;
        int hp; // within one blow of the weapon (15 at least) or of the slash (20 at least)
    };
    for (const SKill& kill : {SKill{"the weapon", 301, 15}, SKill{"the slash", 753, 20}})
    {
        SCOPED_TRACE(kill.by);
        SWorldSettings settings;
        settings.monsters = 1;
        settings.monsterHp = kill.hp;
        CTestWorld world(settings, m_ground);
        Enter(world);
        const uint64_t monster = CTestWorld::FIRST_MONSTER_ID;
        const CTestWorld::SMover* mover = std::as_const(world).FindMover(monster);
        ASSERT_NE(nullptr, mover);
        // Until it is on a leg with a few seconds of it left, long enough for the blow to land.
        CTestWorld::Packets walk;
        for (int step = 0; step < 2000 && !(mover->walking && static_cast<int32_t>(mover->dueAt - m_now) > 3000);
             ++step)
        {
            const CTestWorld::Packets out = Run(world, 50);
            walk.insert(walk.end(), out.begin(), out.end());
        }
        ASSERT_TRUE(mover->walking);
        const auto move = std::find_if(walk.rbegin(), walk.rend(), [&](const std::vector<uint8_t>& p) {
            return WorldTestType(p) == 166 && WorldTestId(p, 2) == monster;
        });
        ASSERT_NE(walk.rend(), move);
        const std::vector<uint8_t> leg = *move;

        if (kill.packet == 301)
        {
            std::vector<uint8_t> ready = WorldTestPacket(301, 10);
            WorldTestPutId(ready, 2, monster);
            Answer(world, ready);
        }
        else
        {
            std::vector<uint8_t> choose = WorldTestPacket(180, 10);
            WorldTestPutId(choose, 2, monster);
            Answer(world, choose);
            std::vector<uint8_t> slash = WorldTestPacket(753, 7);
            WriteLE32(&slash[2], 1001);
            Answer(world, slash);
        }
        CTestWorld::Packets after = Run(world, 2500);
        const CTestWorld::Packets lying = Run(world, 10000);
        after.insert(after.end(), lying.begin(), lying.end());
        std::vector<const std::vector<uint8_t>*> its;
        for (const auto& p : after)
            if ((WorldTestType(p) == 166 || WorldTestType(p) == 169 || WorldTestType(p) == 184) &&
                WorldTestId(p, 2) == monster)
                its.push_back(&p);
        ASSERT_EQ(2u, its.size()) << "a stop and the death, and no walk after them";
        ASSERT_EQ(169, WorldTestType(*its[0]));
        EXPECT_EQ(184, WorldTestType(*its[1]));
        const std::vector<uint8_t>& stop = *its[0];
        const float walked = ReadLEF32(&leg[42]) * ReadLEF32(&leg[54]) *
                             static_cast<float>(ReadLE32(&stop[34]) - ReadLE32(&leg[38])) / 1000.0f;
        EXPECT_GT(walked, 1.0f);
        // The packets carry places and directions to three decimals.
        EXPECT_NEAR(ReadLEF32(&leg[10]) + ReadLEF32(&leg[22]) * walked, ReadLEF32(&stop[10]), 0.05f);
        EXPECT_NEAR(ReadLEF32(&leg[14]) + ReadLEF32(&leg[26]) * walked, ReadLEF32(&stop[14]), 0.05f);
        EXPECT_NEAR(m_ground.HeightAt(ReadLEF32(&stop[10]), ReadLEF32(&stop[14])), ReadLEF32(&stop[18]), 0.01f);
        EXPECT_TRUE(mover->dead);
        EXPECT_NEAR(ReadLEF32(&stop[10]), mover->x, 0.01f) << "the corpse lies where it stopped";
        EXPECT_NEAR(ReadLEF32(&stop[14]), mover->y, 0.01f);
    }
}

// Client packets cut short anywhere are read as far as they go: nothing past their end.
// A sample item is worn in the slot of its type, for its job only.
TEST_F(WorldTest, TheWorldsEquipmentIsThatOfTheSampleItems)
{
    const struct
    {
        uint32_t type;
        uint8_t slot;
        bool combat;
    } cases[] = {{111, 1, true},  {201, 2, true},  {302, 9, true},  {305, 12, true},
                 {121, 1, false}, {901, 0, false}, {902, 0, false}, {0, 0, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        bool combat = !c.combat;
        EXPECT_EQ(c.slot, CTestWorld::EquipmentSlot(c.type, combat));
        EXPECT_EQ(c.combat, combat);
    }
}

// Putting on and taking off: an item of the bag worn in its slot leaves the bag (653, 660), what
// the slot wore goes into the bag slot of the item put on (an unequip record before the equip
// record, under the same serial), an item taken off goes into the bag slot asked for when it is
// free, else into the first free one (655, 662); a refused packet is answered with nothing and
// changes nothing.
TEST_F(WorldTest, ItemsArePutOnAndTakenOffThroughTheBag)
{
    enum : uint8_t
    {
        EQUIP_RECORD = 0,
        UNEQUIP_RECORD = 1
    };
    struct SRecord
    {
        uint8_t kind;
        uint32_t serial;
        uint8_t slot;
    };
    // 652 or 659: the bag serial put on in the slot; 654 or 661: the slot taken off into the bag slot.
    struct SStep
    {
        uint16_t id;
        uint32_t bag;
        uint8_t slot;
    };
    using Worn = std::vector<std::pair<uint32_t, uint8_t>>; // type and slot
    constexpr uint32_t ANY = 0xFFFFFFFFu;
    constexpr uint32_t SWORD = 111, KNIFE = 121, POTION = 901;
    const SStep wearSword = {652, 5, 1};
    const struct
    {
        const char* what;
        std::vector<SStep> before;                      // before the forging
        int forged;                                     // swords smithed (the first lands in bag slot 1)
        bool fill;                                      // then the ore and the wood of one more forge gathered
        std::vector<SStep> steps;                       // the answer to the last is checked
        uint16_t answer;                                // its type, 0 for none
        std::vector<SRecord> records;                   // of a 653 or 660
        std::pair<uint8_t, uint32_t> unequipped;        // slot and serial of a 655 or 662
        Worn combatWorn, lifeWorn;                      // after it
        std::vector<std::pair<uint32_t, uint32_t>> bag; // serial and type after it (0: free)
    } cases[] = {
        {"the sword put on", {}, 0, false, {wearSword}, 653, {{EQUIP_RECORD, 5, 1}}, {}, {{SWORD, 1}}, {}, {{5, 0}}},
        {"the forged sword put on in place of the old one",
         {wearSword},
         1,
         false,
         {{652, 1, 1}},
         653,
         {{UNEQUIP_RECORD, 1, 1}, {EQUIP_RECORD, 1, 1}},
         {},
         {{SWORD, 1}},
         {},
         {{1, SWORD}, {5, 0}}},
        {"the knife put on for the life job",
         {},
         0,
         false,
         {{659, 7, 1}},
         660,
         {{EQUIP_RECORD, 7, 1}},
         {},
         {},
         {{KNIFE, 1}},
         {{7, 0}, {5, SWORD}}},
        {"taken off into the bag slot asked for",
         {},
         0,
         false,
         {wearSword, {654, 9, 1}},
         655,
         {},
         {1, 9},
         {},
         {},
         {{9, SWORD}, {5, 0}}},
        {"taken off into the first free bag slot",
         {},
         0,
         false,
         {wearSword, {654, ANY, 1}},
         655,
         {},
         {1, 1},
         {},
         {},
         {{1, SWORD}}},
        {"taken off onto the potions: into the first free slot",
         {},
         0,
         false,
         {wearSword, {654, 6, 1}},
         655,
         {},
         {1, 1},
         {},
         {},
         {{1, SWORD}, {6, POTION}}},
        {"the knife taken off", {}, 0, false, {{659, 7, 1}, {661, ANY, 1}}, 662, {}, {1, 1}, {}, {}, {{1, KNIFE}}},
        {"refused: an item the bag does not hold", {}, 0, false, {{652, 12, 1}}, 0, {}, {}, {}, {}, {{12, 0}}},
        {"refused: the money", {}, 0, false, {{652, 0, 1}}, 0, {}, {}, {}, {}, {{5, SWORD}}},
        {"refused: the potions are not worn", {}, 0, false, {{652, 6, 1}}, 0, {}, {}, {}, {}, {{6, POTION}}},
        {"refused: the sword in the shield's slot", {}, 0, false, {{652, 5, 2}}, 0, {}, {}, {}, {}, {{5, SWORD}}},
        {"refused: the sword for the life job", {}, 0, false, {{659, 5, 1}}, 0, {}, {}, {}, {}, {{5, SWORD}}},
        {"refused: the knife for the combat job", {}, 0, false, {{652, 7, 1}}, 0, {}, {}, {}, {}, {{7, KNIFE}}},
        {"refused: the sword put on twice",
         {},
         0,
         false,
         {wearSword, wearSword},
         0,
         {},
         {},
         {{SWORD, 1}},
         {},
         {{5, 0}}},
        {"refused: nothing worn to take off", {}, 0, false, {{654, ANY, 1}}, 0, {}, {}, {}, {}, {{5, SWORD}}},
        {"refused: the life job's slot is empty",
         {},
         0,
         false,
         {wearSword, {661, ANY, 1}},
         0,
         {},
         {},
         {{SWORD, 1}},
         {},
         {{5, 0}}},
        {"refused: a take-off into a full bag",
         {wearSword},
         20,
         true,
         {{654, ANY, 1}},
         0,
         {},
         {},
         {{SWORD, 1}},
         {},
         {{5, SWORD}, {21, SWORD}, {22, 902}, {23, 904}}},
    };
    auto send = [this](CTestWorld& world, const SStep& step) {
        std::vector<uint8_t> p = WorldTestPacket(step.id, 7);
        if (step.id == 652 || step.id == 659)
        {
            WriteLE32(&p[2], step.bag);
            p[6] = step.slot;
        }
        else
        {
            p[2] = step.slot;
            WriteLE32(&p[3], step.bag);
        }
        return Answer(world, p);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CTestWorld world(SWorldSettings{}, m_ground);
        Enter(world);
        for (const SStep& step : c.before)
            send(world, step);
        for (int k = 0; k < c.forged + (c.fill ? 1 : 0); ++k)
        {
            // The vein (prop 1) and the tree (2) gathered, and the sword smithed of what they gave.
            GatherAt(world, 1, 200000, 2);
            GatherAt(world, 2, 200002, 1);
            if (k == c.forged)
                break;
            std::vector<uint8_t> prepare = WorldTestPacket(551, 6);
            WriteLE32(&prepare[2], 200010);
            Answer(world, prepare);
            Answer(world, WorldTestPacket(554, 2));
            Run(world, 3500);
        }
        for (uint32_t serial = 1; c.fill && serial < 24; ++serial)
            ASSERT_NE(0u, world.BagItemType(serial)) << "the bag is full: " << serial;
        CTestWorld::Packets answer;
        for (const SStep& step : c.steps)
            answer = send(world, step);
        if (c.answer == 0)
            EXPECT_TRUE(answer.empty()) << Types(answer).size();
        else
        {
            ASSERT_EQ(std::vector<uint16_t>{c.answer}, Types(answer));
            const std::vector<uint8_t>& p = answer[0];
            if (c.answer == 653 || c.answer == 660)
            {
                ASSERT_EQ(4 + 6 * c.records.size(), p.size());
                EXPECT_EQ(p.size(), ReadLE16(&p[2]));
                for (size_t i = 0; i < c.records.size(); ++i)
                {
                    const uint8_t* r = &p[4 + 6 * i];
                    EXPECT_EQ(c.records[i].kind, r[0]) << i;
                    EXPECT_EQ(c.records[i].serial, ReadLE32(r + 1)) << i;
                    EXPECT_EQ(c.records[i].slot, r[5]) << i;
                }
            }
            else
            {
                ASSERT_EQ(7u, p.size());
                EXPECT_EQ(c.unequipped.first, p[2]);
                EXPECT_EQ(c.unequipped.second, ReadLE32(&p[3]));
            }
        }
        for (const bool combat : {true, false})
        {
            Worn worn;
            for (const CTestWorld::SWornItem& item : world.GetWorn(combat))
                worn.emplace_back(item.type, item.slot);
            EXPECT_EQ(combat ? c.combatWorn : c.lifeWorn, worn) << (combat ? "combat" : "life");
        }
        for (const auto& [serial, type] : c.bag)
            EXPECT_EQ(type, world.BagItemType(serial)) << "bag serial " << serial;
    }
}

// What the player wears stays on through a later entry, which tells it (651, 658) after the bag.
TEST_F(WorldTest, ALaterEntryWearsWhatThePlayerPutOn)
{
    CTestWorld world(SWorldSettings{}, m_ground);
    EXPECT_EQ(0u, Count(Enter(world), 651)) << "nothing worn yet";
    std::vector<uint8_t> sword = WorldTestPacket(652, 7);
    WriteLE32(&sword[2], 5);
    sword[6] = 1;
    Answer(world, sword);
    std::vector<uint8_t> knife = WorldTestPacket(659, 7);
    WriteLE32(&knife[2], 7);
    knife[6] = 1;
    Answer(world, knife);
    Answer(world, WorldTestPacket(110, 2));
    const CTestWorld::Packets entry = Enter(world);
    const std::vector<uint16_t> types = Types(entry);
    EXPECT_EQ(2, std::count(types.begin(), types.end(), 604)) << "the money and the potions";
    for (const auto& [id, type] : {std::pair<uint16_t, uint32_t>{651, 111}, {658, 121}})
    {
        SCOPED_TRACE(id);
        const std::vector<uint8_t>* list = First(entry, id);
        ASSERT_NE(nullptr, list);
        ASSERT_EQ(4u + 320u, list->size()) << "one record";
        EXPECT_EQ(list->size(), ReadLE16(&(*list)[2]));
        EXPECT_EQ(type, ReadLE32(&(*list)[4]));
        EXPECT_EQ(1u, (*list)[8]) << "the slot";
        EXPECT_EQ(0u, (*list)[9]) << "not wired";
        EXPECT_EQ(100u, ReadLE32(&(*list)[12])) << "the durability";
        EXPECT_EQ(100u, ReadLE32(&(*list)[16])) << "its maximum";
        EXPECT_GT(std::find(types.begin(), types.end(), id) - types.begin(),
                  std::find(types.begin(), types.end(), 604) - types.begin())
            << "after the bag";
    }
}

TEST_F(WorldTest, ShortClientPacketsAreReadNoFurtherThanTheyGo)
{
    SWorldSettings settings;
    settings.characters = 2;
    settings.monsters = 1;
    CTestWorld world(settings, m_ground);
    Enter(world);
    const uint16_t types[] = {151, 153, 157, 162, 163, 180, 452, 901, 910, 802, 801, 808, 609, 611,
                              612, 613, 753, 754, 755, 351, 357, 701, 704, 190, 551, 554, 558, 557,
                              560, 562, 564, 566, 569, 652, 654, 659, 661, 354, 355, 409, 415};
    for (uint16_t type : types)
        for (uint32_t size : {0u, 1u, 2u, 3u, 5u, 9u, 13u})
        {
            SCOPED_TRACE(std::to_string(type) + " of " + std::to_string(size) + " bytes");
            // The bytes past the size are poison the world must not read.
            std::vector<uint8_t> p(64, 0xEE);
            WriteLE16(&p[0], type);
            std::vector<uint8_t> cut(p.begin(), p.begin() + size);
            CTestWorld::Packets out;
            world.Answer(cut.data(), size, m_now, out);
            for (const auto& packet : out)
                EXPECT_GE(packet.size(), 2u);
        }
}

// What a session of world play sends, every packet at the size the packet table registers
// (a variable one at least its head, with its own length at 2).
TEST_F(WorldTest, EveryPacketOfASessionHasItsRegisteredSize)
{
    SWorldSettings settings;
    settings.characters = 3;
    settings.monsters = 2;
    CTestWorld world(settings, m_ground);
    Enter(world);
    Answer(world, WorldTestText(157, 12, "hi"));
    Answer(world, WorldTestText(910, 2, "Ayla", false));
    Answer(world, WorldTestPacket(802, 2));
    std::vector<uint8_t> put = WorldTestPacket(808, 14);
    WriteLE32(&put[2], 0);
    WriteLE32(&put[6], 100);
    Answer(world, put);
    Answer(world, WorldTestPacket(814, 2));
    Answer(world, WorldTestPacket(819, 2));
    std::vector<uint8_t> use = WorldTestPacket(613, 6);
    WriteLE32(&use[2], 6);
    Answer(world, use);
    std::vector<uint8_t> skill = WorldTestPacket(754, 15);
    WorldTestPutId(skill, 2, CTestWorld::FIRST_MONSTER_ID);
    WriteLE32(&skill[10], 1001);
    Answer(world, skill);
    std::vector<uint8_t> talk = WorldTestPacket(351, 10);
    WorldTestPutId(talk, 2, CTestWorld::ELDER_ID);
    Answer(world, talk);
    std::vector<uint8_t> state = WorldTestPacket(452, 10);
    WorldTestPutId(state, 2, CTestWorld::FIRST_MONSTER_ID + 1);
    Answer(world, state);
    std::vector<uint8_t> ready = WorldTestPacket(301, 10);
    WorldTestPutId(ready, 2, CTestWorld::FIRST_MONSTER_ID + 1);
    Answer(world, ready);
    Run(world, 8000);
    // The monster struck down and its corpse looted whole.
    Run(world, 20000);
    std::vector<uint8_t> loot = WorldTestPacket(701, 10);
    WorldTestPutId(loot, 2, CTestWorld::FIRST_MONSTER_ID + 1);
    Answer(world, loot);
    std::vector<uint8_t> take = WorldTestPacket(704, 18);
    WriteLE32(&take[2], 1);
    WriteLE32(&take[6], 2);
    Answer(world, take);
    Answer(world, WorldTestPacket(707, 2));
    // The herb gathered where it grows, and the life job line asked for.
    const CTestWorld::SProp& herb = world.GetProps().front();
    std::vector<uint8_t> stop = WorldTestPacket(153, 30);
    WriteLEF32(&stop[2], herb.x);
    WriteLEF32(&stop[6], herb.y);
    Answer(world, stop);
    std::vector<uint8_t> gather = WorldTestPacket(754, 15);
    WorldTestPutId(gather, 2, herb.id);
    WriteLE32(&gather[10], 200001);
    Answer(world, gather);
    Run(world, 3000);
    std::vector<uint8_t> line = WorldTestPacket(190, 3);
    Answer(world, line);
    // A potion brewed of the herb, and a make the bag has no herb for.
    std::vector<uint8_t> prepare = WorldTestPacket(551, 6);
    WriteLE32(&prepare[2], 200011);
    Answer(world, prepare);
    Answer(world, WorldTestPacket(554, 2));
    Run(world, 3000);
    Answer(world, prepare);
    std::vector<uint8_t> run = WorldTestPacket(558, 6);
    WriteLE32(&run[2], 2);
    Answer(world, run);
    // The looted ore (in slot 1) worked into an ingot.
    std::vector<uint8_t> working = WorldTestPacket(560, 6);
    WriteLE32(&working[2], CTestWorld::ORE_WORKING);
    Answer(world, working);
    for (const auto& [type, count] : {std::pair{562, 2}, {564, 1}, {562, 1}})
    {
        std::vector<uint8_t> change = WorldTestPacket(static_cast<uint16_t>(type), 18);
        WriteLE32(&change[2], 1);
        WriteLE32(&change[10], static_cast<uint32_t>(count));
        Answer(world, change);
    }
    Answer(world, WorldTestPacket(566, 2));
    Run(world, 3500);
    // The sword and the knife put on, worn into a later entry, and taken off.
    for (const auto& [type, serial] : {std::pair<uint16_t, uint32_t>{652, 5}, {659, 7}})
    {
        std::vector<uint8_t> equip = WorldTestPacket(type, 7);
        WriteLE32(&equip[2], serial);
        equip[6] = 1;
        Answer(world, equip);
    }
    Answer(world, WorldTestPacket(110, 2));
    Enter(world);
    for (const uint16_t type : {654, 661})
    {
        std::vector<uint8_t> takeOff = WorldTestPacket(type, 7);
        takeOff[2] = 1;
        WriteLE32(&takeOff[3], 0xFFFFFFFFu);
        Answer(world, takeOff);
    }
    // The elder's quest taken, done at the smith, reported and completed with the shirt chosen.
    std::vector<uint8_t> answer = WorldTestPacket(357, 4);
    WriteLE16(&answer[2], 1);
    Answer(world, talk);
    Answer(world, answer);
    WorldTestPutId(talk, 2, CTestWorld::SMITH_ID);
    Answer(world, talk);
    Answer(world, WorldTestPacket(355, 2));
    WorldTestPutId(talk, 2, CTestWorld::ELDER_ID);
    Answer(world, talk);
    WriteLE16(&answer[2], 2);
    Answer(world, answer);
    std::vector<uint8_t> confirm = WorldTestPacket(415, 42);
    WriteLE32(&confirm[2], 301);
    for (int i = 0; i < 9; ++i)
        WriteLE32(&confirm[6 + 4 * i], 0xFFFFFFFFu);
    Answer(world, confirm);
    std::set<uint16_t> seen;
    for (const auto& p : m_sent)
    {
        const uint16_t type = WorldTestType(p);
        seen.insert(type);
        const PACKET_INFO* info = CClientServerPacketTable::Instance().Find(type);
        ASSERT_NE(nullptr, info) << type;
        if (info->variable)
        {
            EXPECT_GE(p.size(), info->size) << type;
            EXPECT_EQ(p.size(), ReadLE16(&p[2])) << type;
        }
        else
        {
            EXPECT_EQ(info->size, p.size()) << type;
        }
    }
    for (uint16_t type :
         {251, 253, 255, 166, 169, 171, 112, 455, 456, 604, 605, 751, 807, 809, 810, 815, 816, 820, 822, 625,
          464, 759, 766, 353, 906, 927, 930, 451, 306, 635, 184, 703, 705, 706, 708, 710, 712, 259, 260, 191,
          553, 555, 556, 457, 606, 651, 653, 655, 658, 660, 662, 408, 358, 411, 414, 416, 462, 459})
        EXPECT_EQ(1u, seen.count(static_cast<uint16_t>(type))) << type << " was not sent";
}

} // namespace
