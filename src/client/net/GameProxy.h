#pragma once
// The game-proxy functions through which the server packet handlers change the game state,
// the application mode and the interface: login, lobby and zone entry.
#include "client/tables/MapTargetInfo.h"
#include "client/tables/PcShape.h"

#include <cstdint>
#include <string>
#include <vector>

class NiPoint3;

// The music a trigger asks for: a BGM id (-1 none) and its sound parameters.
struct STriggerBgm
{
    int32_t bgmId = -1;
    uint8_t loop = 0;
    uint8_t stream = 0;
    float volume = 1.0f;
    float fade = 0.0f;
    float delay = 0.0f;
};

// The four BGM ids of a map, one per time-of-day band.
struct SMapBgm
{
    int32_t bgmIds[4] = {-1, -1, -1, -1};
};

void GameProxyShowServerException(uint8_t mode, const char* text);
void GameProxyShowTypedException(int type);
void GameProxyClearCharacterList();
void GameProxyShowLoginResult(uint32_t code, uint32_t serverValue);
// count character records of 220 bytes each, in order.
void GameProxySetCharacterList(uint32_t count, const uint8_t* records);
void GameProxyApplyCharacterDeleted(uint8_t slot);
void GameProxyResetOnZoneEntry();
void GameProxySetPcStatus(const uint8_t* record);
// Shows the party-member status window when the party status is on and the party has a
// member, else closes it.
void GameProxyUpdatePartyWindow();
// The same, as the party and zone-entry handlers call it.
void GameProxyRefreshPartyWindow();

// ---- player status, levels and jobs
void GameProxySetStr(int32_t value, int32_t change);
void GameProxySetInt(int32_t value, int32_t change);
void GameProxySetDex(int32_t value, int32_t change);
void GameProxySetAgi(int32_t value, int32_t change);
void GameProxySetVit(int32_t value, int32_t change);
void GameProxySetSpi(int32_t value, int32_t change);
void GameProxySetIdea(int32_t value, int32_t change);
void GameProxySetCraft(int32_t value, int32_t change);
void GameProxySetSence(int32_t value, int32_t change);
void GameProxySetStreamGauge(int32_t value);
void GameProxySetStreamGaugeReady();
void GameProxySetStreamGaugeInUse(uint64_t objectId);
void GameProxyApplyLifeJobLevelUp(uint64_t objectId, int32_t level, int32_t value1, int32_t value2);
void GameProxyApplyCombatJobLevelUp(uint64_t objectId, int32_t level, int32_t value);
void GameProxyChangeJobLine(uint64_t objectId, uint8_t jobClass);
void GameProxyApplyCombatJobChosen(uint64_t objectId, uint8_t job);
void GameProxyApplyLifeJobChosen(uint64_t objectId, uint8_t job);
// Every frame: ends the job-change delay 2000 ms after a job-line change.
void GameProxyUpdateJobChangeDelay();
// The target shown in the target window (monsters, villagers, characters) or in the collect
// target window (collect objects).
void GameProxySetTarget(uint64_t objectId);
// No target: both halves of the id -1, both target windows closed.
void GameProxyClearTarget();
// Every frame: advances the running cool times in 64-bit arithmetic, tells the skill and
// inventory windows, and ends those run out.
void GameProxyProcessCoolTime();
// The proxy's own name for the same per-frame step.
inline void GameProxyUpdateCoolTimes()
{
    GameProxyProcessCoolTime();
}

// ---- hp and death
void GameProxyApplyPlayerDeath(uint64_t objectId);
void GameProxyAddHp(uint64_t objectId, int32_t change);
void GameProxyAddObjectHp(uint64_t objectId, int32_t change);
void GameProxyOnBasicStatus(uint64_t objectId, const uint8_t* record);
void GameProxyOnHpChanged(uint64_t objectId, int32_t change, int32_t flag);
void GameProxyOnMpChanged(uint64_t objectId, int32_t change, int32_t flag);
void GameProxyIgnore(int32_t width, int32_t height, int32_t flag);

// ---- teleport, music and areas
// The body of packet 1063: id64, destination x, y, z, direction x, y, z (32 bytes).
constexpr uint32_t TELEPORT_RECORD_SIZE = 32;
void GameProxyApplyTeleport(const uint8_t* record);
bool GameProxyIsBeyondLoadedArea(const NiPoint3& position);
void GameProxyPlayAreaBgm();
void GameProxyPlayMapBgm();
void GameProxyPlayTriggerBgm(const STriggerBgm& trigger);
void GameProxyStartMapBgm(const SMapBgm& map);
int32_t GameProxyGetAreaCellIndex(int32_t areaIndex, const NiPoint3& position);
void GameProxySetLocalArea(const SLocalAreaInfo& area);
// The local area of that name id: the game state's record of it, or one holding the id alone.
void GameProxySetLocalArea(int32_t nameId);
// In the game mode, the time-of-day music table's id of the current band (band 4 as 0).
void GameProxyPlayTimeOfDayMusic();
const SLocalAreaInfo& GameProxyGetLocalArea();

// ---- targets and objects
// The object's action target (0 none): entity message 222 when the world holds the object.
void GameProxySetActionTarget(uint64_t objectId, uint64_t targetId);
// Plays a "/word" chat text as the speaker's emotion; false when the text is no emotion.
bool GameProxyPlayChatEmotion(uint64_t speakerId, const char* text);

// ---- items, equipment, repair and looting
// A slot item of the inventory and bank lists (and, shifted, of 604 and 634): 336 bytes.
constexpr uint32_t SLOT_ITEM_SIZE = 336;
// An equipment record of the equipment lists: 320 bytes.
constexpr uint32_t EQUIP_ITEM_SIZE = 320;
// A loot record: 336 bytes, of which the serial, the item type id and the count are read.
constexpr uint32_t LOOT_ITEM_SIZE = 336;
// The further slots of a wired item: at most 20 bytes, a 0 byte ends them.
constexpr uint32_t WIRED_SLOT_COUNT = 20;

struct SItemOptionBlock;

// count SLOT_ITEM records.
void GameProxySetInventoryList(uint32_t count, int32_t slotCount, uint8_t flag, const uint8_t* records);
void GameProxyAddInventoryItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability,
                               int32_t extraValue, int32_t serial, const SItemOptionBlock& options);
void GameProxySetBankList(uint32_t count, int32_t slotCount, const uint8_t* records);
void GameProxyAddBankItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability, int32_t extraValue,
                          int32_t serial, const SItemOptionBlock& options);
// count SLOT_MOVE records of 26 bytes.
void GameProxyMoveSlotItems(uint32_t count, const uint8_t* records);
void GameProxySetInventorySlotCount(int32_t count);
void GameProxySetBankSlotCount(int32_t count);
// The life item of the equipment slot goes back to the inventory under the serial.
void GameProxyUnequipLifeItem(int32_t serial, uint8_t equipSlot);
// The same, then the further slots of the wired item (WIRED_SLOT_COUNT bytes) are emptied.
void GameProxyUnequipLifeItemSet(int32_t serial, uint8_t equipSlot, const uint8_t* slots);
void GameProxySetLifeItemDurability(uint8_t equipSlot, int32_t durability, int32_t maxDurability);
void GameProxySetCombatItemDurability(uint8_t equipSlot, int32_t durability, int32_t maxDurability);
// The combat item of the slot at 20 percent of its maximum durability or less becomes the
// warning slot; an item without a maximum is skipped.
void GameProxyCheckDurabilityWarning(uint8_t equipSlot);
void GameProxySetRepairCost(int32_t cost, uint8_t keep);
void GameProxySetRepairAllCost(int32_t cost);
void GameProxyApplyItemRepaired(uint8_t success);
void GameProxyApplyAllItemsRepaired(uint8_t success);
// count LOOT_ITEM records.
void GameProxySetLootList(uint32_t count, const uint8_t* records);
void GameProxyEndLooting(uint64_t looterId);

// ---- NPC dialogue, merchants and quests
struct STalkEntry;
// A merchant item record: item type id, count, price, durability, maximum, extra value, then a
// 300-byte option block that is not read.
constexpr uint32_t MERCHANT_ITEM_RECORD_SIZE = 324;

// Opens the talk window with the parsed text; a new talk partner turns the player to it.
void GameProxyShowNpcTalk(uint64_t npcId, const char* text);
// The NPC turns back to its heading before the talk; no talk target afterwards.
void GameProxyEndNpcTalk();
// False when the NPC is already the talk target.
bool GameProxySetTalkTarget(uint64_t npcId);
// The dialogue text into talk data: the choices and quest-progress commands in text order, the
// plain text, then the quests grouped by key 1, 0, 2 and by level. A "]]" before the first "[["
// keeps the rest as plain text.
void GameProxyParseServerText(const char* text, std::vector<STalkEntry>& talk);
// Splits at ":" (empty parts kept, an empty last part dropped).
void GameProxySplitCommand(const std::string& text, std::vector<std::string>& parts);
bool GameProxyCompareChoiceOrder(const STalkEntry& a, const STalkEntry& b);
// count MERCHANT_ITEM_RECORD_SIZE records.
void GameProxySetMerchantItems(uint64_t merchantId, uint32_t count, const uint8_t* items, uint8_t flag);
void GameProxyEndMerchantTrade();
void GameProxyAddQuest(int32_t questId, const char* text);
void GameProxyRemoveQuest(int32_t questId);
void GameProxyShowQuestReport(uint64_t npcId, int32_t questId, const char* text);
void GameProxyCompleteQuest(int32_t questId);
// The colour of the quest's level against the player's level of its job; a quest without record
// leaves r, g and b as they are.
void GameProxyGetQuestLevelColor(int32_t questId, uint8_t& r, uint8_t& g, uint8_t& b);
void GameProxyGetLevelColor(int32_t level, uint8_t& r, uint8_t& g, uint8_t& b);

// ---- skills
// A skill record of the skill list and level-up: id, u16 level, 2 bytes, cool time: 12 bytes.
constexpr uint32_t SKILL_RECORD_SIZE = 12;
void GameProxySetSkillList(uint32_t count, const uint8_t* records);
void GameProxyAddSkill(int32_t skillId, int32_t level);
void GameProxyApplySkillLevelUp(uint32_t count, const uint8_t* records);
void GameProxyStartSkillCasting(uint64_t casterId, uint64_t targetId, int32_t skillId, int32_t castingTime);

// ---- party
// The party member of the index takes the position and its value (packet 930).
void GameProxySetPartyMemberPosition(int32_t memberIndex, int32_t x, int32_t y, float z, int32_t value);

// ---- guild
// The head of the guild information packet: 208 bytes; a guild member record: 64 bytes.
constexpr uint32_t GUILD_INFO_HEAD_SIZE = 208;
constexpr uint32_t GUILD_MEMBER_SIZE = 64;
// count member records after the head.
void GameProxySetGuildInfo(uint32_t count, const uint8_t* members, int32_t myMemberId, const uint8_t* head);
void GameProxySetGuildNotice(const char* text);
// A guild chat line of the member of that id by its show kind (0 balloon and line, 1 line, 2
// balloon).
void GameProxyShowChat(int32_t memberId, int32_t kind, int32_t balloonValue, const char* text);

// ---- server commands on objects
// The look record of the character-look packets: 152 bytes.
constexpr uint32_t CHARACTER_LOOK_SIZE = 152;
// Nothing while the talk window is showing that object.
void GameProxyPlayServerAction(uint64_t objectId, int32_t action, float value);
// colour: three bytes.
void GameProxyChangeModelToPc(const SPcShape& look, uint64_t objectId, float transparency, const uint8_t* colour);
void GameProxyChangeModelToNpc(int32_t modelId, uint64_t objectId);
void GameProxySetModelSize(uint64_t objectId, float scale, uint8_t flag);
void GameProxySetModelTransparency(uint64_t objectId, float value, uint8_t flag);
void GameProxyPlayServerEffect(uint64_t objectId, int32_t effectId);
void GameProxyPlayServerSound(uint64_t objectId, int32_t soundId);
void GameProxyShowServerImage(int32_t imageId, int32_t value);

// ---- continuous effects (buffs)
// The record of the buff list: buff value, type id, u16 value, two bytes, duration: 16 bytes.
constexpr uint32_t BUFF_RECORD_SIZE = 16;
void GameProxyInsertBuff(uint64_t objectId, int32_t buffValue, int32_t buffTypeId, int32_t duration, uint16_t value);
void GameProxyRemoveBuff(uint64_t objectId, int32_t buffValue);
// count BUFF_RECORD_SIZE records.
void GameProxySetBuffList(uint32_t count, const uint8_t* records);

// ---- item making and material processing
void GameProxyApplyItemMakeResult(uint64_t makerId, int32_t lp, uint8_t result, int32_t remaining);
void GameProxyApplyStuffMakeResult(uint64_t makerId, int32_t lp, uint8_t result);

// ---- target selection, auto-loot and the player's actions
// Stores the target whose state is asked for and asks the server (packet 452).
void RequestTargetState(uint64_t objectId);
void GameProxySelectObject(uint64_t objectId);
void GameProxyNotifyPlayer();
// The player uses an inventory item or a learned skill: equipment is put on (packets 652 and
// 659), consumables and jewels are used through the world, skills start.
struct SItemData;
void GameProxyUseQuickSlotItem(const SItemData* item);
// The number keys: uses the item or skill of quick slot 0..11 of a row (0..5, or -1 for the
// current page) and clears the pending auto-loot request.
void GameProxyUseQuickSlot(int32_t slot, int32_t row);
// A making (5) or processing (6) skill used from a slot: the making mode is kept and the
// item-making window opened (or told of the skill); nothing in the combat class or for a
// skill without a level.
void GameProxyStartMakingSkill(int32_t skillId);
void GameProxyStartProcessingSkill(int32_t skillId);
// The attack-animation values of the game state: hit times in seconds, scaled by the factor.
float GameProxyGetPcSkillAttackAni(int32_t skillId, int32_t motion, int32_t weaponType, int32_t tribeGender);
float GameProxyGetNpcSkillAttackAni(int32_t skillId, int32_t motion, int32_t modelType);
float GameProxyGetPcAttackAniValue(int32_t tribeGender, float factor, int32_t weaponType, int32_t attackIndex);
float GameProxyGetAttackAniHitTime(float factor, int32_t modelId, int32_t attackIndex);
void GameProxySetAttackState(int32_t a, int32_t b);
void GameProxyCancelPlayerAction(bool blocked);
void GameProxyRequestAutoLoot(uint64_t objectId);
void GameProxyLootTarget();
void GameProxyClearAutoLoot();
void GameProxyCloseCollectWindows(bool blocked, bool click1, bool click2);
void GameProxyTogglePartyWindow();

// ---- tooltips and grades
struct SItemData;
void GameProxyShowTooltipText(const char* text, int32_t x, int32_t y, int32_t width, int32_t height);
void GameProxyShowItemTooltip(const SItemData& item, int32_t x, int32_t y, int32_t width, int32_t height);
// The tooltip's place beside its anchor, kept on the screen.
void GameProxyPlaceTooltip(int32_t& x, int32_t& y, int32_t tooltipWidth, int32_t tooltipHeight, int32_t anchorWidth,
                           int32_t anchorHeight);
// Grades 0 to 6: system texts 112 to 118; another grade gives "".
std::string GameProxyGetGradeText(int32_t grade);
std::string GameProxyGetGradeColor(int32_t grade);
