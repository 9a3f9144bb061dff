#pragma once
// World play of the test server: the other side of a session in the sample world. Around the
// player's entry position it keeps other characters and monsters that walk their paths on the
// ground, a village elder who gives a quest and the smith it sends the player to, props to gather
// from, the player's own status (both job lines' levels and experience, the stats), bag, what it
// wears and skills; it answers the client's chat, party, trade, item, equipment, skill, gathering,
// loot, job line, quest and item-making packets (a kill and a gathering give their line's
// experience, and its levels; a making or a processing takes its materials out of the bag and puts
// what it makes in; an item put on leaves the bag, one taken off goes back; the quest done and
// reported gives its rewards) and sends, once a second, what a live server sends on its own (the
// time of day, recovery, party members' places).
//
// One world serves one connection. Every call takes the server clock in milliseconds and
// appends the server packets to send to `out`, in order; nothing here touches a socket.
#include "Scenario.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The ground of the world: heights from a grey height picture (one sample every 80 units, three
// units a grey step, its rows running down), the world's origin at sample (96, 96), the middle of
// the 3 x 3 maps of 64 samples that the sample terrain is made of; flat when no picture was read.
class CWorldGround
{
public:
    // False with the reason when the picture cannot be read; the ground stays as it was.
    bool Load(const std::string& path, std::string& error);
    // The height under (x, y), between the four samples around it; outside the picture the edge.
    float HeightAt(float x, float y) const;
    bool IsLoaded() const { return m_width > 0; }
    void SetFlatHeight(float height) { m_flat = height; }

    static constexpr float SAMPLE_SPACING = 80.0f;
    static constexpr float HEIGHT_STEP = 3.0f;
    static constexpr float ORIGIN_SAMPLE = 96.0f;

private:
    float Sample(int x, int y) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_samples;
    float m_flat = 0.0f;
};

struct SWorldSettings
{
    int characters = 4;
    int monsters = 3;
    // How far from the entry the monsters' homes lie (the characters' ring is 300).
    float monsterRing = 700.0f;
    // A monster's hit points (a play on a loaded machine gives it more, for its steps to come
    // before it falls).
    int monsterHp = 160;
    // Where the player enters the zone (the height comes from the ground).
    float entryX = 0.0f;
    float entryY = 0.0f;
    // The area index of the zone the player enters.
    uint32_t area = 0;
    uint32_t seed = 7;
    // The time of day the world starts at, in seconds after midnight; the machine's local time
    // when negative.
    int dayStartSecond = -1;
};

class CTestWorld
{
public:
    using Packets = std::vector<std::vector<uint8_t>>;

    CTestWorld(const SWorldSettings& settings, const CWorldGround& ground);

    // The player's entry: its position on the ground and its status values, written into the
    // zone-load packet (101) in place of the server's defaults.
    void FillZoneEntry(std::vector<uint8_t>& zone) const;
    // The client is ready in the zone: the player's bag and skills and everyone in sight.
    void Enter(uint64_t playerId, const std::string& playerName, uint32_t now, Packets& out);
    // What falls due by now: steps along the paths, delayed answers, the packets of each second.
    void Update(uint32_t now, Packets& out);
    // Milliseconds until the next thing falls due (0 when something is due now).
    int MillisecondsToNext(uint32_t now) const;
    // The world's answer to a packet of the client (nothing for a packet it does not play).
    void Answer(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);

    struct SMover
    {
        uint64_t id = 0;
        std::string name;
        bool monster = false;
        // Where it stands, or where its current leg began.
        float x = 0, y = 0, z = 0;
        float dirX = 1, dirY = 0;
        std::vector<std::pair<float, float>> path;
        size_t next = 0; // the waypoint it walks to next
        bool walking = false;
        uint32_t legStart = 0;
        uint32_t dueAt = 0; // the end of its leg or of its pause
        float velocity = 0;
        int hp = 0;
        int maxHp = 0;
        // A monster that died: gone from sight, and back at full health later.
        bool dead = false;
        bool gone = false;
        // A monster the player's weapon is readied at walks up to the player and stays there.
        bool approaching = false;
        // What its corpse still offers to loot (the ore of the sample items).
        int loot = 0;
    };
    // A gatherable prop of the village: a row of the prop table, the gathering skill it takes and
    // the item it gives; gathered, it is gone from sight until it grows back.
    struct SProp
    {
        uint64_t id = 0;
        uint32_t type = 0;
        uint32_t skill = 0;
        uint32_t item = 0;
        std::string name;
        float x = 0, y = 0, z = 0;
        bool gathered = false;
        uint32_t backAt = 0;
    };
    const std::vector<SMover>& GetMovers() const { return m_movers; }
    const std::vector<SProp>& GetProps() const { return m_props; }
    const SMover* FindMover(uint64_t id) const;
    int GetPlayerHp() const { return m_hp; }
    int GetPlayerMp() const { return m_mp; }

    // A job line of the player: its level and the experience gained towards the next.
    struct SJobLevel
    {
        int level = 0;
        int exp = 0;
    };
    const SJobLevel& GetCombatLevel() const { return m_combat; }
    const SJobLevel& GetLifeLevel() const { return m_life; }
    // The experience a level of a line takes to the next, as the sample status table gives it
    // ("xmls/PcStatus.xml": 80 and 120 times the level's square for the life and the combat line).
    static int LevelExp(bool combat, int level);
    // What a kill and a gathering give.
    static constexpr int COMBAT_EXP_PER_KILL = 150;
    static constexpr int LIFE_EXP_PER_GATHERING = 60;

    // An item making of the life job: its skill, the item one make gives, the life points and the
    // time a make takes and what it takes out of the bag (item type and count per item). The
    // materials are those of the skill's row of the sample making table ("xmls/ItemMakeInfo.xml").
    struct SMakingRecipe
    {
        uint32_t skill = 0;
        uint32_t item = 0;
        int durability = 0; // of the item made, in hundredths
        bool stacks = true; // onto the bag's stack of it; false: each into a slot of its own
        int lp = 0;
        uint32_t time = 0;
        std::vector<std::pair<uint32_t, int>> materials;
    };
    static const std::vector<SMakingRecipe>& Makings();
    // The result kinds of a make (556) and of a processing (568): made, failed (the bag has no
    // room for what is made), a cast stopped by the player, a prepared making cancelled (its window
    // closed), refused for want of materials or of life points.
    static constexpr uint8_t MAKE_DONE = 0;
    static constexpr uint8_t MAKE_FAILED = 1;
    static constexpr uint8_t MAKE_STOPPED = 2;
    static constexpr uint8_t MAKE_CANCELLED = 3;
    static constexpr uint8_t MAKE_NO_MATERIALS = 5;
    static constexpr uint8_t MAKE_NO_LP = 6;
    int GetPlayerLp() const { return m_lp; }

    // An item the player wears: its type, the equipment slot and its durability.
    struct SWornItem
    {
        uint32_t type = 0;
        uint8_t slot = 0;
        int durability = 0;
    };
    // What the player wears for the combat job or for the life job, each slot at most once.
    const std::vector<SWornItem>& GetWorn(bool combat) const { return combat ? m_combatWorn : m_lifeWorn; }
    // The equipment slot a sample item is worn in and the job it is worn for; 0 for an item that is
    // not worn.
    static uint8_t EquipmentSlot(uint32_t type, bool& combat);
    // The type of the bag's item under the serial, 0 for a free slot (and for the money's).
    uint32_t BagItemType(uint32_t serial) const;
    // The material processing of the life job: the ore working, two pieces of iron ore into an
    // iron ingot, in the time and for the life points below.
    static constexpr uint32_t ORE_WORKING = 200012;
    static constexpr uint32_t IRON_INGOT = 906;
    static constexpr int ORE_PER_INGOT = 2;
    static constexpr uint32_t PROCESSING_TIME = 3000;
    static constexpr int PROCESSING_LP = 3;

    // The elder's quest as the sample quest table lists it ("xmls/quest/quest_main.xml"): its id, the
    // target of its one subject (the talk with the smith), the money and the items it always gives,
    // the items of which the player chooses one, and the experience of each job line.
    struct SSampleQuest
    {
        uint32_t id = 0;
        std::string target;
        int money = 0;
        std::vector<uint32_t> basicItems;
        std::vector<uint32_t> choiceItems;
        int combatExp = 0;
        int lifeExp = 0;
    };
    static const SSampleQuest& Quest();
    // Where the player is with it: not taken, taken (the smith not yet talked to), its subject
    // done (to be reported to the elder), completed (it is not taken again).
    enum EQuestStage : uint8_t
    {
        QUEST_NOT_TAKEN,
        QUEST_TAKEN,
        QUEST_DONE,
        QUEST_COMPLETED
    };
    EQuestStage GetQuestStage() const { return m_questStage; }
    // Where the smith stands, from the entry (the sample map target "Smithy" points there).
    static constexpr float SMITH_DX = 140.0f;
    static constexpr float SMITH_DY = 60.0f;
    // The answer indexes of the elder's talk: the quest taken, the report asked for.
    static constexpr uint16_t ANSWER_TAKE_QUEST = 1;
    static constexpr uint16_t ANSWER_REPORT_QUEST = 2;

    static constexpr uint64_t FIRST_CHARACTER_ID = 0x0000000700000100ull;
    static constexpr uint64_t FIRST_MONSTER_ID = 0x0000000700000200ull;
    static constexpr uint64_t ELDER_ID = 0x0000000700000300ull;
    static constexpr uint64_t SMITH_ID = 0x0000000700000301ull;
    static constexpr uint64_t FIRST_PROP_ID = 0x0000000700000400ull;
    static constexpr int MAX_MOVERS = 200;

private:
    struct SDelayed
    {
        uint32_t at = 0;
        std::vector<uint8_t> packet;
    };
    struct SBagItem
    {
        uint32_t serial = 0;
        uint32_t type = 0;
        int count = 0;
        int durability = 100;
    };

    void Spawn();
    std::vector<std::pair<float, float>> MakePath(float homeX, float homeY);
    void SendSight(const SMover& m, Packets& out);
    void SendPropSight(const SProp& prop, Packets& out);
    void StepMover(SMover& m, uint32_t now, Packets& out);
    void StepApproach(SMover& m, uint32_t now, Packets& out);
    // Whether it stands in front of the player, within the reach of its blows.
    bool InReach(const SMover& m) const;
    // A new leg of `length` along the direction, told with a move.
    void StartLeg(SMover& m, float dirX, float dirY, float length, uint32_t now, Packets& out);
    // A walker's leg ends at `at` (at the latest where the leg ends): it stops where its walk has
    // brought it, and the stop is sent for that time.
    void StopOnItsLeg(SMover& m, uint32_t at, Packets& out);
    // The stop packet of a mover where it stands.
    void SendStop(const SMover& m, uint32_t at, Packets& out);
    void EverySecond(uint32_t now, Packets& out);
    void SendTimeOfDay(uint32_t now, Packets& out);
    SMover* FindMover(uint64_t id);
    SMover* Nearest(bool monster);
    SMover* FindCharacter(const std::string& name);
    SBagItem* FindItem(uint32_t serial);
    const SBagItem* FindItem(uint32_t serial) const;
    // Takes count off a bag entry (never below 0) and tells the client: the money entry and a
    // stack with some left stay at their new count, an item gone leaves the bag.
    void TakeFromBag(SBagItem* item, int count, uint32_t now, Packets& out);
    // One packet from a builder of the scenario and its fields ("player" is the player's id).
    void Build(const std::string& builder, std::vector<std::pair<std::string, std::string>> fields, uint32_t now,
               Packets& out);
    void Later(uint32_t at, Packets packets);

    void OnChat(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);
    void OnWhisper(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);
    void OnShout(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);
    void OnPartyInvite(const std::string& name, uint32_t now, Packets& out);
    void OnTradeRequest(uint32_t now, Packets& out);
    void OnTradeItem(uint32_t serial, int count, uint32_t now, Packets& out);
    void OnTradeComplete(uint32_t now, Packets& out);
    void OnUseItem(uint32_t serial, uint64_t target, uint32_t now, Packets& out);
    // Items thrown away from the bag (609: the container, the serial, the count); the bank's are
    // not played.
    void OnDiscard(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);
    void OnUseSkill(uint32_t skill, uint64_t target, uint32_t now, Packets& out);
    // A gathering skill used at a prop in reach that takes it: the cast, and at its end the
    // skill's result, the prop's item into the bag and the prop gone from sight.
    void OnGather(uint32_t skill, uint64_t target, uint32_t now, Packets& out);
    // Count of an item onto the bag's stack of it, or into its first free slot; false when the
    // bag is full.
    bool GiveToBag(uint32_t type, int count, uint32_t now, Packets& out);
    // A villager into sight where the player enters (the play reads where from the log line
    // "<what> stands at X Y").
    void SendVillager(uint64_t id, const char* name, const char* what, float x, float y, uint32_t now, Packets& out);
    // Talking to the elder or the smith (351): the villager's words, by where the quest is; the
    // smith's talk does the quest's subject (411 with its progress). An answer chosen (357): the
    // quest taken (408), or its report asked for (414); any other answer ends the talk.
    void OnTalk(uint64_t npc, uint32_t now, Packets& out);
    void OnTalkAnswer(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);
    // The completion confirmed (415, the chosen reward at 2): for the quest whose report the elder
    // gave, done and with a reward it offers, the completion (416), the rewards into the bag, the
    // experience and the end of the talk; refused (nothing sent) otherwise, or when the bag has
    // no room for the items.
    void OnConfirmQuest(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);
    // The quest given up (409, its id at 2): deleted (410), to be taken again.
    void OnGiveUpQuest(const uint8_t* packet, uint32_t size, uint32_t now, Packets& out);
    void EndTalk(uint32_t now, Packets& out);
    // Looting a dead monster: the list of what it offers (701, 702), an item taken (704), the end
    // (707, and when the corpse goes while it is looted).
    void OnLoot(uint64_t corpse, uint32_t now, Packets& out);
    void OnLootItem(uint32_t serial, int64_t count, uint32_t now, Packets& out);
    void EndLooting(uint32_t now, Packets& out);
    uint32_t FreeBagSerial() const;
    // How many of an item type the bag holds, over all its stacks.
    int BagCount(uint32_t type) const;
    // Takes count of an item type out of the bag, stack after stack.
    void TakeTypeFromBag(uint32_t type, int count, uint32_t now, Packets& out);

    // Item making: the making prepared (551) with its information (553); one make or a run of
    // them (554, 558), each a cast (555) and at its end the result (556) with the bag's changes;
    // the cancel (557).
    void OnPrepareMaking(uint32_t skill, uint32_t now, Packets& out);
    void OnStartMaking(int count, uint32_t now, Packets& out);
    void OnCancelMaking(uint32_t now, Packets& out);
    // Why a make of the prepared making cannot be done now (MAKE_DONE when it can).
    uint8_t MakingRefusal(const SMakingRecipe& recipe) const;
    void CastMake(bool repeated, uint32_t now, Packets& out);
    void FinishMake(uint32_t now, Packets& out);
    void SendMakeResult(uint8_t kind, int remaining, uint32_t now, Packets& out);

    // Material processing: the ore working prepared (560, 561), its list of ore put in and taken
    // out (562, 564; 563, 565 with what the list makes), the processing cast (566, 567) and at its
    // end the ore out of the bag, the ingots in and the result (568); the cancel (569).
    void OnPrepareProcessing(uint32_t skill, uint32_t now, Packets& out);
    void OnProcessingList(uint32_t serial, int64_t count, bool add, uint32_t now, Packets& out);
    void OnStartProcessing(uint32_t now, Packets& out);
    void OnCancelProcessing(uint32_t now, Packets& out);
    void FinishProcessing(uint32_t now, Packets& out);
    // The ingots the list makes, 0 when the bag no longer holds what was put in.
    int ProcessingIngots() const;
    uint8_t ProcessingRefusal() const;
    void SendProcessingResult(uint8_t kind, uint32_t now, Packets& out);
    // Equipping (652, 659): the bag's item of the serial put on in its slot (653, 660), what the
    // slot wore going into the bag in its place; refused (nothing sent) for an item the bag does
    // not hold or that is not worn in that slot for that job.
    void OnEquip(bool combat, uint32_t serial, uint8_t slot, uint32_t now, Packets& out);
    // Taking off (654, 661): the slot's item into the bag slot asked for when it is free, else into
    // the first free one (655, 662); refused for an empty slot or a full bag.
    void OnTakeOff(bool combat, uint8_t slot, uint32_t bagSlot, uint32_t now, Packets& out);
    // What the player wears, told at the entry (651, 658) when it wears anything.
    void SendWorn(bool combat, uint32_t now, Packets& out);
    // The player's readied weapon strikes the monster it chose, a blow at a time, until it dies.
    void StrikeWithWeapon(uint32_t now, Packets& out);
    // The monster dies at `at`; one on its way stops there first, so that its corpse lies where it
    // fell (a client carries a body on along its last move until a stop comes).
    void KillMonster(SMover& monster, uint32_t at, Packets& out);
    // Experience on a line at `at`: the gain told (462, 459), and each level it reaches (461, 458)
    // with the combat stats or the life points it brings.
    void GainExp(bool combat, int amount, uint32_t at, Packets& out);

    SWorldSettings m_settings;
    const CWorldGround& m_ground;
    std::mt19937 m_random;
    std::vector<SMover> m_movers;
    std::vector<SProp> m_props;
    std::vector<SDelayed> m_delayed;
    std::vector<SBagItem> m_bag;
    std::vector<SWornItem> m_combatWorn;
    std::vector<SWornItem> m_lifeWorn;
    uint64_t m_playerId = 0;
    std::string m_playerName;
    bool m_inZone = false;
    bool m_dayClockStarted = false;
    uint32_t m_dayClockStart = 0;
    uint32_t m_nextSecond = 0;
    float m_playerX = 0, m_playerY = 0;
    int m_hp = 100, m_maxHp = 120;
    int m_mp = 60, m_maxMp = 80;
    // The player's lines and stats (the status record of the zone entry, and what levels raise).
    SJobLevel m_combat = {3, 700};
    SJobLevel m_life = {2, 100};
    int m_lifePoints = 3;
    int m_lp = 50, m_maxLp = 50;
    // The making prepared (null: none), whether a make is cast and when it ends, the makes of the run
    // still to come after it.
    const SMakingRecipe* m_making = nullptr;
    bool m_makeCasting = false;
    uint32_t m_makeEnd = 0;
    int m_makesLeft = 0;
    // The processing prepared, its list (serial and count put in), whether it is cast and when
    // the cast ends.
    bool m_processing = false;
    std::vector<std::pair<uint32_t, int>> m_processList;
    bool m_processCasting = false;
    uint32_t m_processEnd = 0;
    struct SCombatStats
    {
        int str = 14, agi = 12, vit = 13, intel = 8, dex = 11, spi = 7;
    } m_stats;
    // The object the client last chose (180, 452), the partner of a trade, the party's members.
    uint64_t m_target = 0;
    // The monster the player's weapon is readied at (301) and when its next blow lands.
    uint64_t m_weaponTarget = 0;
    uint32_t m_nextBlow = 0;
    uint64_t m_tradePartner = 0;
    // The corpse the player loots (0 while it loots none).
    uint64_t m_looting = 0;
    std::vector<std::pair<uint32_t, int>> m_tradeGiven; // serials and counts the player put in
    bool m_partnerOffered = false;
    std::vector<uint64_t> m_party; // the world's members, index 2 onwards
    bool m_inParty = false;
    uint32_t m_nextSerial = 100;
    int m_replies = 0;
    // The quest's stage, the villager the player talks to (0: none), whether the elder gave the
    // quest's report and waits for its confirmation.
    EQuestStage m_questStage = QUEST_NOT_TAKEN;
    uint64_t m_talkingTo = 0;
    bool m_reportOffered = false;
};
