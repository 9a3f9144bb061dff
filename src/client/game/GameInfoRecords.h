#pragma once
// The records of the game state's groups: player status, cool times, quick-slot file entries,
// options, equipment, buffs, making and quests.
#include "client/game/ItemData.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace gameInfo
{
constexpr int32_t QUICK_SLOT_TYPE_SIZE = 6;
// Slot indices of one quick-slot bar that the window uses and the file stores.
constexpr int32_t QUICK_SLOT_INDEX_SIZE = 12;
constexpr int32_t COMMAND_SLOT_SIZE = 6;
constexpr int32_t CHECKED_QUEST_SIZE = 6;
constexpr int32_t BUFF_TYPE_SIZE = 2;
constexpr int32_t GLOBAL_COOL_TIME = 1000;
} // namespace gameInfo

// The player's status as the status packets send it: 176 bytes, little-endian.
struct SPcStatus
{
    static constexpr size_t BYTE_SIZE = 176;
    static constexpr int32_t PAIR_SIZE = 5;

    struct SPair
    {
        float value = 0.0f;
        int32_t extra = 0;
    };

    int32_t head = 0;
    int32_t hp = 0, maxHp = 0;
    int32_t mp = 0, maxMp = 0;
    uint32_t lp = 0, maxLp = 0;
    int32_t stream = 0;
    float meleeHitRate = 0.0f, dodge = 0.0f;
    int32_t meleeAtk = 0, meleeDefense = 0, spellAtk = 0, spellDefense = 0;
    float parry = 0.0f, block = 0.0f;
    int32_t reserved1 = 0;
    float criticalRate = 0.0f;
    float hitSpeedRatio = 0.0f;
    uint8_t lifeLevel = 0;
    uint8_t pad1[3] = {};
    int32_t lifeExp = 0;
    uint16_t lifeStatusPoints = 0;
    uint16_t idea = 0, mind = 0, craft = 0, sense = 0;
    uint16_t pad2 = 0;
    uint8_t combatLevel = 0;
    uint8_t pad3[3] = {};
    int32_t combatExp = 0;
    uint16_t str = 0, intel = 0, dex = 0, agi = 0, vit = 0, spi = 0;
    int32_t reserved2 = 0;
    float velocities = 0.0f;
    SPair pairs[PAIR_SIZE];
    float collectSucessRate = 0.0f, collectionIncreaseRate = 0.0f, makeTimeDecreaseAmount = 0.0f;

    // The five pairs before the first status record arrives.
    void SetDefaultPairs();
    // Decodes BYTE_SIZE bytes field by field; false (and nothing changed) when fewer are given.
    bool Read(const uint8_t* bytes, size_t size);
};

// The status of another object in sight: five words as the server sends them.
struct SObjectStatus
{
    int32_t head = 0;
    int32_t hp = 0, maxHp = 0;
    int32_t mp = 0, maxMp = 0;
};

// The last status change, for the status window.
struct SStatusChange
{
    std::string textKey;
    int32_t value = 0;
    int32_t change = 0;
    float floatValue = 0.0f;
    float floatChange = 0.0f;
    uint8_t isFloat = 0;
};

// A pending distribution of status points, filled by the scripts and sent as it stands.
struct SStatusPointPlan
{
    static constexpr size_t BYTE_SIZE = 24;
    uint8_t bytes[BYTE_SIZE] = {};
};

// One running cool time.
struct SCoolTime
{
    uint32_t startTick = 0;
    int32_t duration = 0;
    int32_t remaining = 0; // 0: the full duration
    int32_t percent = 0;
};

// One quick-slot entry read from the character's file, waiting for its item or skill.
struct SSavedQuickSlot
{
    int32_t slotIndex = 0;
    int32_t kind = 0; // 0 inventory item (key: serial), 1 learned skill (key: skill id)
    int32_t key = 0;
    int32_t bar = 0;
    // Set once the entry found its item or skill; an entry never linked is written back as
    // it was read, so the bar layout survives a session in which the item did not arrive.
    bool linked = false;
};

struct SGraphicOptions
{
    uint8_t shadow = 0;
    uint8_t grass = 0;
    uint8_t postEffect = 0;
    uint8_t silShader = 0;
    uint8_t fullScreen = 0;
    uint8_t antialiasing = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t screenMode = 0;
    int32_t splittingReduceCount = 0;
    int32_t lightmapReduceCount = 0;
    int32_t textureReduceCount = 0;
    int32_t multiSampleType = 0;
};

struct SSoundOptions
{
    uint8_t bgSound = 0;
    uint8_t effectSound = 0;
    float bgSoundVolume = 0.0f;
    float effectSoundVolume = 0.0f;
};

// The option flags the system menu edits, in their order.
struct SOptionFlags
{
    uint8_t mouseMove = 0;
    uint8_t mouseClickSwap = 0;
    uint8_t leftClickAttack = 0;
    uint8_t whisperPopup = 0;
    uint8_t showHelmet = 1;
    uint8_t monsterName = 0;
    uint8_t villagerName = 0;
    uint8_t merchantName = 0;
    uint8_t pcName = 0;
    uint8_t playerName = 0;
    uint8_t quickSlotAltVisibility = 0;
    uint8_t quickSlotCtrlVisibility = 0;
    uint8_t autoLooting = 0;
    uint8_t autoLootingShift = 0;
};

// Time of day: the local tick when it was set and the seconds since midnight then.
struct SServerClock
{
    uint32_t tick = 0;
    int32_t seconds = 0;

    void Set(int32_t hours, int32_t minutes, int32_t seconds);
    uint32_t GetTick() const { return tick; }
    int32_t GetSeconds() const { return seconds; }
};

// The equipment element of the equipment packets: 320 bytes, little-endian.
struct SEquipItem
{
    static constexpr size_t BYTE_SIZE = 320;

    int32_t typeId = 0;
    uint8_t equipSlot = 0;
    uint8_t wired = 0;
    int32_t durability = 0;
    int32_t maxDurability = 0;
    int32_t extraValue = 0;
    SItemOptionBlock optionBlock;

    // Decodes BYTE_SIZE bytes; false (and nothing changed) when fewer are given.
    bool Read(const uint8_t* bytes, size_t size);
};

// One buff on one object.
struct SBuffState
{
    int32_t instanceId = 0;
    int32_t buffTypeId = 0;
    uint32_t startTick = 0;
    int32_t duration = 0; // -1: no end
    int32_t extraValue = 0;
    int32_t effectSlot = -1;
};

// A buff that ran out: whose it was (the player's id for the player's own) and its type.
struct SExpiredBuff
{
    int64_t objectId = 0;
    int32_t buffTypeId = 0;
    int32_t instanceId = 0;
};

struct SItemMakeState
{
    int32_t skillId = 0;
    int32_t successRate = 0;
    int32_t makingTime = 0;
    int32_t neededLp = 0;
    int32_t groupId = 0;
    int32_t skillLevelIndex = 0;
    SItemData resultItem;
};

struct SStuffMakeState
{
    int32_t skillId = 0;
    int32_t successRate = 0;
    int32_t makingTime = 0;
    int32_t neededLp = 0;
    int32_t groupId = 0;
    int32_t skillLevelIndex = 0;
};

// One accepted quest and the progress of its targets.
struct SQuestState
{
    int32_t questId = 0;
    int32_t state = 0;
    int32_t subject = 0;
    std::deque<std::string> targetNames;
    std::deque<std::string> targetProgress;
};

// A reference-counted map icon.
struct SQuestIcon
{
    int32_t slot = 0;
    int32_t count = 0;
};

struct SBreathGauge
{
    int32_t startValue = 0;
    int32_t value = 0;
    int32_t limit = 0;
    int32_t ended = 0;
};

struct SMapViewRect
{
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SServerImage
{
    int32_t imageId = 0;
    int32_t value = 0;
};
