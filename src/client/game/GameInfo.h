#pragma once
// The game state: what the server has reported about the player and the game, and the
// data tables it owns. One instance, created by the application at start-up and reached
// through CGameInfo::Get. Main thread only.
#include "client/game/CharacterInfo.h"
#include "client/game/ItemData.h"
#include "client/game/StringTable.h"
#include "client/tables/ItemInfo.h"
#include "client/tables/ModelsInfo.h"
#include "client/tables/PcShape.h"
#include "client/tables/SkillInfo.h"
#include "client/tables/SoundInfo.h"
#include "client/tables/BuffInfo.h"
#include "client/tables/EventEffectInfo.h"
#include "client/tables/PcAttackAniInfo.h"
#include "client/tables/PcSkillMotionByWeaponInfo.h"
#include "client/tables/SkillEffectInfo.h"

#include "client/tables/EquipableInfo.h"
#include "client/tables/ItemMakeInfo.h"
#include "client/tables/ItemOptionInfo.h"
#include "client/tables/LoginModeCamerInfo.h"
#include "client/tables/MecroCameraInfo.h"
#include "client/tables/NameInfo.h"
#include "client/tables/PcCustomizingInfo.h"
#include "client/tables/PcHeadRotAdjust.h"
#include "client/tables/PcJobClassInfo.h"
#include "client/tables/PcLvStatusInfo.h"
#include "client/tables/PcSelectslotInfo.h"
#include "client/tables/RenderTargetCamerInfo.h"
#include "client/tables/pcCameraTall.h"

#include "client/tables/ActivePropInfo.h"
#include "client/tables/LoadingScreenInfo.h"
#include "client/tables/MapTargetInfo.h"
#include "client/tables/MenuInfo.h"
#include "client/tables/PropAniInfo.h"
#include "client/tables/QuestInfo.h"
#include "client/tables/ServerErrorInfo.h"

#include "client/game/GameInfoRecords.h"
#include "client/ui/core/SUtil.h"
#include "engine/main/NiPoint3.h"

#include "platform/os/Registry.h"

#include <cstddef>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

// The map of the next game-mode entry.
struct SCurrentMapInfo
{
    bool bSeamless = false;
    std::string mapName;
    std::string worldInfoName;
    int32_t areaIndex = 0;
    float startPos[3] = {0.0f, 0.0f, 0.0f};
    // What the zone-load packet adds: the loaded flag and the start direction.
    uint8_t loaded = 0;
    float startDir[3] = {0.0f, 0.0f, 0.0f};
};

// One quick-slot bar: slot index -> copy of the item's or skill's slot record.
typedef std::map<int32_t, SItemData> QuickSlotMap;

struct SServerInfo
{
    std::string state;
    std::string name;
    std::string address;
    int32_t port = 0;
};

// What the application's start settings give the game state.
struct SGameInfoStartSettings
{
    SPcShape playerShape;
    bool showCompanyLogo = true;
    bool firstRun = true;     // the options file was not found
    SCurrentMapInfo startMap; // the first game-mode entry
    SOptionFlags optionFlags; // the interface switches of the options file
    SGameInfoStartSettings();
};

// One party member: the 96-byte element of the party packets, and the member's effects.
struct SPartyMemberInfo
{
    static constexpr size_t ELEMENT_SIZE = 96;
    static constexpr size_t STATUS_OFFSET = 40;
    static constexpr size_t STATUS_SIZE = 52;
    static constexpr size_t NAME_SIZE = 26;
    static constexpr int32_t EFFECT_SIZE = 15;

    struct SEffect
    {
        int32_t effectId = 0;
        int32_t values[3] = {0, 0, 0};
    };

    uint8_t element[ELEMENT_SIZE] = {};
    SEffect effects[EFFECT_SIZE];

    int32_t GetIndex() const;
    // The name up to its terminator, or the whole 26-byte field when it has none.
    std::string GetName() const;
    bool IsConnected() const { return element[30] != 0; }
    int64_t GetObjectId() const;
    uint8_t GetCombatJobTypeId() const { return element[40]; }
    uint8_t GetLifeJobTypeId() const { return element[41]; }
    uint8_t GetCurrentJob() const { return element[42]; }
    int32_t GetCombatLevel() const;
    int32_t GetLifeLevel() const;
    int32_t GetHp() const;
    int32_t GetMaxHp() const;
    int32_t GetMp() const;
    int32_t GetMaxMp() const;
    int32_t GetLp() const;
    int32_t GetMaxLp() const;
    int32_t GetWord(size_t offset) const;
};

struct SPostInfo
{
    std::string sender;
    std::string subject;
    int32_t postId = 0;
    uint8_t unread = 0;
};

// One attachment place of an opened mail; a count below 1 is an empty place.
struct SPostAttachment
{
    int32_t typeId = -1;
    int32_t count = 0;
    int32_t durability = 0;
    int32_t maxDurability = 0;
    int32_t enhanceGrade = 0;
    SItemOptionBlock options;

    SPostAttachment() = default;
    SPostAttachment(int32_t id, int32_t amount) : typeId(id), count(amount) {}
};

struct SPostDetail
{
    int32_t postId = -1;
    std::string sender;
    std::string subject;
    std::string text;
    std::deque<SPostAttachment> attachments;
};

// One entry of the talk data the talk window shows: the command's arguments (or the plain text
// as one part), the sort key (a quest's level, else 0) and the kind.
struct STalkEntry
{
    enum Kind : int32_t
    {
        KIND_TEXT = 0,
        KIND_DIALOG_CHOICE = 1,
        KIND_QUEST = 2,
        KIND_QUEST_PROCESS = 3,
    };
    std::vector<std::string> parts;
    int32_t order = 0;
    int32_t kind = KIND_TEXT;
};

struct SGuildMember
{
    int64_t characterId = 0;
    std::string name;
    int32_t spare = 0;
    int32_t memberId = 0;
    int32_t grade = 0;
    int32_t lifeLevel = 0;
    int32_t combatLevel = 0;
    uint8_t connected = 0;
};

struct SGuildInfo
{
    int32_t myMemberId = 0;
    int32_t masterMemberId = 0;
    std::string guildName;
    std::string notice;
    int32_t points = 0;
    int32_t renown = 0;
    uint8_t isMaster = 0;
    uint8_t inGuild = 0;
    int32_t membersOnline = 0;
    uint8_t rights[16] = {};
};

// The private conversation room the player last opened or is about to open.
struct SConversationRoom
{
    // 1 public, 2 with a password; 3 and 4 the same for a player of life job 101.
    int32_t kind = 0;
    // The text of "dialogName" when the room was applied; the room's name in its request.
    std::string kindName;
    std::string title;
    // The password typed, "" for none. Kept here only: never shown in another field.
    std::string password;
    int32_t memberLimit = 0;
    int32_t publicFlag = 0;
};

class CGameInfo
{
public:
    static void Create(const SGameInfoStartSettings& settings = SGameInfoStartSettings());
    static void Destroy();
    static CGameInfo* Get();
    static bool Exists() { return ms_gameInfo != nullptr; }

    // ---- text tables
    const char* GetString(int32_t stringId) const { return m_stringTable.GetString(stringId); }
    int32_t GetSystemTextStringId(int32_t messageId) const { return m_systemText.GetStringId(messageId); }
    int32_t FindSystemMessageId(int32_t stringId) const { return m_systemText.FindMessageId(stringId); }
    const char* GetTagImageFileName(int32_t typeId) const { return m_tagInfo.GetImageFileName(typeId); }
    const char* FindTagImageFileName(int32_t typeId) const { return m_tagInfo.FindImageFileName(typeId); }
    void ShowSystemMessage(int32_t messageId);
    void ShowMessage(const char* text);

    // ---- tables
    const CStringTable& GetStringTable() const { return m_stringTable; }
    const CSystemText& GetSystemText() const { return m_systemText; }
    const CItemInfo& GetItemTable() const { return m_itemInfo; }
    const CSkillInfo& GetSkillTable() const { return m_skillInfo; }
    const CSoundInfo& GetSoundTable() const { return m_soundInfo; }
    const CModelsInfo& GetModelsTable() const { return m_modelsInfo; }
    const CModelsTypeInfo& GetModelsTypeTable() const { return m_modelsTypeInfo; }
    const CNpcModelEffectInfo& GetNpcModelEffectTable() const { return m_npcModelEffectInfo; }
    const SItemInfo* GetItemInfo(int32_t itemId) const { return m_itemInfo.GetItemInfo(itemId); }
    // The item, or null without a report (item type ids that come from the server).
    const SItemInfo* FindItemInfo(int32_t itemId) const { return m_itemInfo.FindItemInfo(itemId); }
    int32_t GetItemModelId(int32_t itemId) const { return m_itemInfo.GetModelId(itemId); }
    bool GetItemText(int32_t itemId, const char*& imageName, const char*& name) const
    {
        return m_itemInfo.GetItemText(itemId, imageName, name);
    }
    const SSkillInfo* GetSkillInfo(int32_t skillId) const { return m_skillInfo.GetSkillInfo(skillId); }
    // The skill record and its hit effects without a report: for skill ids from the server.
    const SSkillInfo* FindSkillInfo(int32_t skillId) const { return m_skillInfo.FindSkillInfo(skillId); }
    const std::vector<int32_t>* FindSkillDamageEffectList(int32_t skillId) const;
    const SModelInfo* GetModelInfo(int32_t modelId) const { return m_modelsInfo.GetModelInfo(modelId); }
    void ReloadModelsInfo() { m_modelsInfo.Load(); }

    // ---- registry ("SOFTWARE\Morvath" under HKEY_CURRENT_USER)
    const char* ReadRegistryString(const char* subKey, const char* valueName);
    LSTATUS WriteRegistryString(const char* valueName, const char* text);

    // ---- server list
    void AddServer(const SServerInfo& server) { m_servers.push_back(server); }
    const std::deque<SServerInfo>& GetServers() const { return m_servers; }
    // Empties the list; the selection goes with it.
    void ClearServerList();
    void SelectServer(const char* name);
    const SServerInfo* GetSelectedServer() const { return m_pSelectedServer; }

    // ---- clock
    void SetServerTime(uint32_t serverTime);
    void SetLatency(uint32_t latency);
    uint64_t GetServerTime() const;
    uint64_t GetServerTimeWithLatency() const;
    bool IsServerTimeSet() const { return m_bServerTimeSet; }
    void SetLoginStep(int32_t step) { m_loginStep = step; }
    int32_t GetLoginStep() const { return m_loginStep; }

    // ---- player appearance
    SPcShape* GetPlayerAppearance() { return &m_playerShape; }
    // Copies the record; its helmet flag becomes the helmet option (the world redraws the
    // player when it changed).
    void SetPlayerAppearance(const SPcShape& shape)
    {
        m_playerShape = shape;
        SetShowHelmet(shape.showHelmet);
    }
    bool TakeShowCompanyLogo();

    // ---- inventory
    void ClearInventory() { m_inventory.clear(); }
    void AddInventoryItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability, int32_t serial,
                          int32_t extraValue, uint8_t usable, const SItemOptionBlock& options);
    void SetInventoryItemCount(int32_t serial, int32_t count);
    void SetInventoryItemDurability(int32_t serial, int32_t durability, int32_t maxDurability);
    void UpdateInventoryItem(int32_t serial, int32_t count, int32_t durability, int32_t maxDurability,
                             int32_t extraValue, const SItemOptionBlock& options);
    void RemoveInventoryItem(int32_t serial);
    SItemData* GetInventoryItem(int32_t serial);
    int32_t GetInventoryCountOfType(int32_t typeId) const;
    int32_t GetMoney() const { return m_money; }
    void SetInventorySlotCount(int32_t count) { m_inventorySlotCount = count; }
    int32_t GetInventorySlotCount() const { return m_inventorySlotCount; }
    void AddInventorySlotCount(int32_t count) { m_inventorySlotCount += count; }
    // The byte the inventory list carries with the slot count; kept, not read further.
    void SetInventoryListFlag(uint8_t flag) { m_inventoryListFlag = flag; }
    uint8_t GetInventoryListFlag() const { return m_inventoryListFlag; }
    void SetDropItem(int32_t serial) { m_dropItem = serial; }
    void SetDropItemCount(int32_t count) { m_dropItemCount = count; }
    int32_t GetDropItemCount() const { return m_dropItemCount; }
    const SItemData& GetLastInventoryItem() const { return m_lastInventoryItem; }
    const SItemData& GetLastInventoryItemCopy() const { return m_lastInventoryItemCopy; }
    // The chat link a Shift-click picked, for the chat input to insert.
    void SetPendingLink(const SItemData& item, const std::string& text, const UIFont& font)
    {
        m_pendingLinkItem = item;
        m_pendingLinkText = text;
        m_pendingLinkFont = font;
    }
    const SItemData& GetPendingLinkItem() const { return m_pendingLinkItem; }
    const std::string& GetPendingLinkText() const { return m_pendingLinkText; }
    const UIFont& GetPendingLinkFont() const { return m_pendingLinkFont; }
    int32_t GetInventoryCountChange() const { return m_inventoryCountChange; }
    const std::map<int32_t, SItemData>& GetInventory() const { return m_inventory; }

    void ClearPendingMoves() { m_pendingMoves.clear(); }
    void AddPendingMove(const SMoveSlotItem& move);
    // Reads the moves of a slot-move packet body (a run of 26-byte records); a trailing part
    // shorter than a record is dropped. Returns the number of moves added.
    int32_t AddPendingMoves(const uint8_t* records, size_t size);
    void ApplyPendingMoves();

    // ---- bank
    void ClearBank() { m_bank.clear(); }
    void AddBankItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability, int32_t serial,
                     int32_t extraValue, uint8_t usable, const SItemOptionBlock& options);
    void SetBankItemCount(int32_t serial, int32_t count);
    void RemoveBankItem(int32_t serial);
    SItemData* GetBankItem(int32_t serial);
    int32_t GetBankMoney() const { return m_bankMoney; }
    void SetBankSlotCount(int32_t count) { m_bankSlotCount = count; }
    int32_t GetBankSlotCount() const { return m_bankSlotCount; }
    const SItemData& GetLastBankItem() const { return m_lastBankItem; }
    const std::map<int32_t, SItemData>& GetBank() const { return m_bank; }

    // ---- learned skills
    void ClearLearnedSkills() { m_learnedSkills.clear(); }
    // The learned skills by skill id, in id order.
    const std::map<int32_t, SItemData>& GetLearnedSkills() const { return m_learnedSkills; }
    void AddLearnedSkill(int32_t skillId, int16_t level);
    void RemoveLearnedSkill(int32_t skillId) { m_learnedSkills.erase(skillId); }
    SItemData* GetLearnedSkill(int32_t skillId);
    void SetLearnedSkillLevel(int32_t skillId, int32_t level);
    void SetLearnedSkillUsable(int32_t skillId, uint8_t usable);
    int32_t GetLastSkillChanged() const { return m_lastSkillChanged; }

    // ---- party
    void ClearPartyInfo();
    // Adds a member from the 96-byte element; false when fewer bytes are given.
    bool AddPartyMember(const uint8_t* element, size_t size);
    // Overwrites the member's status (52 bytes, element offsets 40 to 91).
    bool SetPartyMember(int32_t index, const uint8_t* status, size_t size);
    void RemovePartyMember(int32_t index);
    SPartyMemberInfo* FindPartyMember(int32_t index);
    SPartyMemberInfo* FindPartyMemberByObjectId(int64_t objectId);
    SPartyMemberInfo* GetPartyMember(int32_t slot);
    std::string GetPartyMaster() const;
    int32_t GetPartyMemberCount() const { return int32_t(m_partyMembers.size()); }
    SPartyMemberInfo* GetRemovedPartyMember() { return &m_removedPartyMember; }
    void SetPartyInvitation(const char* inviter, const char* partyName);
    void GetPartyInvitation(std::string& inviter, std::string& partyName) const;
    void SetPartyName(const char* name) { m_partyName = name ? name : ""; }
    const char* GetPartyName() const { return m_partyName.c_str(); }
    void SetPartyLeader(uint8_t leader) { m_bPartyLeader = leader; }
    void SetInParty(uint8_t inParty) { m_bInParty = inParty; }
    uint8_t IsPartyLeader() const { return m_bPartyLeader; }
    uint8_t IsInParty() const { return m_bInParty; }
    void SetMyPartyIndex(int32_t index) { m_myPartyIndex = index; }
    int32_t GetMyPartyIndex() const { return m_myPartyIndex; }
    void SetPartyLeaderIndex(int32_t index) { m_partyLeaderIndex = index; }
    int32_t GetPartyLeaderIndex() const { return m_partyLeaderIndex; }
    void SetPartyLootOption(int32_t option) { m_partyLootOption = option; }
    int32_t GetPartyLootOption() const { return m_partyLootOption; }
    void SetSelectedPartyMemberIndex(int32_t index) { m_selectedPartyMember = index; }
    int32_t GetSelectedPartyMemberIndex() const { return m_selectedPartyMember; }
    void ToggleShowPartyMemberState() { m_bShowPartyMemberState = m_bShowPartyMemberState == 1 ? 0 : 1; }
    uint8_t IsShowPartyMemberState() const { return m_bShowPartyMemberState; }

    // ---- mail
    void SetPost(int32_t postId, const char* sender, const char* subject, uint8_t unread);
    void ClearPostList() { m_posts.clear(); }
    SPostInfo* FindPost(int32_t postId);
    void RemovePost(int32_t postId);
    void SetPostDetail(int32_t postId, const char* sender, const char* subject, const char* text,
                       const std::deque<SPostAttachment>& attachments);
    void TakePostItem(int32_t index);
    int32_t GetTakenPostItem() const { return m_takenPostItem; }
    void SetUnreadPostCount(int32_t count) { m_unreadPostCount = count; }
    int32_t GetUnreadPostCount() const { return m_unreadPostCount; }
    int32_t GetDeletedPostId() const { return m_deletedPostId; }
    const SPostDetail& GetPostDetail() const { return m_postDetail; }
    const std::deque<SPostInfo>& GetPosts() const { return m_posts; }
    void SetSendPostItem(const SItemData& item) { m_sendPostItem = item; }
    SItemData* GetSendPostItem() { return &m_sendPostItem; }

    // ---- guild
    void SetGuildInfo(int32_t masterId, int32_t myId, const char* guildName, const char* notice, int32_t points,
                      int32_t renown, uint8_t isMaster, uint8_t inGuild, const uint8_t rights[16]);
    void AddGuildMember(int64_t characterId, int32_t memberId, uint8_t connected, const char* name, int32_t spare,
                        int32_t grade, int32_t lifeLevel, int32_t combatLevel);
    void RemoveGuildMember(int32_t memberId);
    SGuildMember* GetGuildMember(int32_t memberId);
    SGuildInfo* GetGuildInfo() { return &m_guildInfo; }
    void SetGuildName(const char* name) { m_guildInfo.guildName = name ? name : ""; }
    const char* GetGuildName() const { return m_guildInfo.guildName.c_str(); }
    void SetChangedGuildMember(int32_t memberId) { m_changedGuildMember = memberId; }
    void SetSelectedGuildMember(int32_t memberId) { m_selectedGuildMember = memberId; }
    int32_t GetSelectedGuildMember() const { return m_selectedGuildMember; }
    int32_t GetAddedGuildMember() const { return m_addedGuildMember; }
    int32_t GetRemovedGuildMember() const { return m_removedGuildMember; }
    int32_t GetChangedGuildMember() const { return m_changedGuildMember; }
    const std::map<int32_t, SGuildMember>& GetGuildMembers() const { return m_guildMembers; }
    void ClearGuildInfo();

    // The application modes' view of the game state: the current map, the login scenes, the
    // run flags and the quick slots.
    SCurrentMapInfo* GetCurrentMapInfo() { return &m_currentMapInfo; }
    void SetCurrentMapInfo(const SCurrentMapInfo& info);
    void ResetFrameClock() { ResetFrameTimer(); }
    bool TakeFirstLoginFlag() { return TakeShowCompanyLogo(); }
    bool IsFirstRun() const { return m_bFirstRun; }
    void PlayBgm(int32_t musicId);
    // True on the character's first entry: no quick-slot file could be read.
    bool IsPrologueRequested() const { return m_bQuickSlotFileMissing; }
    bool TakeEnterWorldFlag() { return TakeFirstEntry(); }
    void LoadQuickSlotItem();
    void RelinkQuickSlotItems(int32_t kind);
    void RestoreCheckedQuests();
    // Writes the slots to the file of the name they were loaded for (not the name the player has
    // now). False when the file was not written (no slots loaded under an accepted name, nothing
    // to write over a file that had slots, a failed write); the old file stays.
    bool SaveQuickSlotItem();
    QuickSlotMap& GetQuickSlotMap(int32_t slotType);
    void SetHasTarget(bool hasTarget) { m_bHasTarget = hasTarget; }
    void SetWorldMapSelectedArea(int32_t area) { m_worldMapSelectedArea = area; }
    int32_t GetWorldMapSelectedArea() const { return m_worldMapSelectedArea; }
    void SetWorldMapTranslucency(float translucency) { m_worldMapTranslucency = translucency; }
    float GetWorldMapTranslucency() const { return m_worldMapTranslucency; }

    // ---- chat, selection and place
    // The chat window adds the line to its history lists by the type.
    void SetLastChatMessage(const char* text, int32_t type)
    {
        m_lastChatMessage = text ? text : "";
        m_lastChatType = type;
    }
    const std::string& GetLastChatMessage() const { return m_lastChatMessage; }
    int32_t GetLastChatType() const { return m_lastChatType; }
    void SetChatSendType(uint32_t type) { m_chatSendType = type; }
    uint32_t GetChatSendType() const { return m_chatSendType; }
    void SetSelectedObjectId(int64_t id) { m_selectedObjectId = id; }
    int64_t* GetSelectedObjectId() { return &m_selectedObjectId; }
    // The first word of the record is the local-area id.
    void SetCurrentLocalArea(const int32_t* record) { m_currentLocalArea = record ? record[0] : -1; }
    int32_t* GetCurrentLocalArea() { return &m_currentLocalArea; }
    // The current map's start point, read by the world when it loads a map.
    float* GetStartPosition() { return m_currentMapInfo.startPos; }
    float* GetStartDirection() { return m_currentMapInfo.startDir; }
    bool IsPartyStatusOn() const { return m_bPartyStatusOn; }
    void SetPartyStatusOn(bool on) { m_bPartyStatusOn = on; }

    // ---- player status
    void SetPcStatus(const uint8_t* record);
    void SetPcStatus(const SPcStatus& status);
    SPcStatus* GetPcStatus() { return &m_pcStatus; }
    const SPcStatus* GetPcStatus() const { return &m_pcStatus; }
    SStatusPointPlan* GetCombatPointPlan() { return &m_combatPointPlan; }
    SStatusPointPlan* GetLifeStatus() { return &m_lifeStatus; }
    void SetStream(int32_t value) { m_pcStatus.stream = value; }
    void SetHpAndLifePoints(int32_t hp, uint16_t lifeStatusPoints);
    void SetCombatLevel(int32_t level, int32_t exp);
    void SetLifeLevel(int32_t level, int32_t exp, uint16_t lifeStatusPoints);
    void SetCombatExp(int32_t value);
    void SetLifeExp(int32_t value);
    int32_t GetMaxCombatExp() const { return m_maxCombatExp; }
    int32_t GetMaxLifeExp() const { return m_maxLifeExp; }
    void ChangePlayerHp(int32_t amount, bool absolute);
    void ChangePlayerMp(int32_t amount, bool absolute);
    void ChangePlayerLp(int32_t amount, bool absolute);
    void SetPlayerMaxHp(int32_t value);
    void SetPlayerMaxMp(int32_t value);
    void SetPlayerMaxLp(uint32_t value);
    // Attributes without a change value (level up, distributed life points).
    void SetStrValue(uint16_t value) { m_pcStatus.str = value; }
    void SetIntValue(uint16_t value) { m_pcStatus.intel = value; }
    void SetDexValue(uint16_t value) { m_pcStatus.dex = value; }
    void SetAgiValue(uint16_t value) { m_pcStatus.agi = value; }
    void SetVitValue(uint16_t value) { m_pcStatus.vit = value; }
    void SetSpiValue(uint16_t value) { m_pcStatus.spi = value; }
    void SetIdeaValue(uint16_t value) { m_pcStatus.idea = value; }
    void SetMindValue(uint16_t value) { m_pcStatus.mind = value; }
    void SetCraftValue(uint16_t value) { m_pcStatus.craft = value; }
    void SetSenceValue(uint16_t value) { m_pcStatus.sense = value; }
    void SetLifeStatusPoints(uint16_t value) { m_pcStatus.lifeStatusPoints = value; }
    // Attributes with a change value: each also records the last status change.
    void SetStr(int32_t value, int32_t change);
    void SetInt(int32_t value, int32_t change);
    void SetDex(int32_t value, int32_t change);
    void SetAgi(int32_t value, int32_t change);
    void SetVit(int32_t value, int32_t change);
    void SetSpi(int32_t value, int32_t change);
    void SetIdea(int32_t value, int32_t change);
    void SetSence(int32_t value, int32_t change);
    void SetCraft(int32_t value, int32_t change);
    void SetMeleeHitRate(float value, float change);
    void SetDodge(float value, float change);
    void SetCriticalRate(float value, float change);
    void SetMeleeAtk(int32_t value, int32_t change);
    void SetMeleeDefense(int32_t value, int32_t change);
    void SetSpellAtk(int32_t value, int32_t change);
    void SetSpellDefense(int32_t value, int32_t change);
    void SetParry(float value, float change);
    void SetBlock(float value, float change);
    void SetHitSpeedRatio(float value, float change);
    void SetVelocities(float value);
    void SetCollectSucessRate(float value, float change);
    void SetCollectionIncreaseRate(float value, float change);
    void SetMakeTimeDecreaseAmount(float value, float change);
    // The change values of the attributes, by the status-change text key; 0 for another key.
    int32_t GetStatusChangeValue(const char* textKey) const;
    void SetStatusChange(int32_t value, int32_t change, float floatValue, float floatChange, bool isFloat,
                         const char* textKey);
    const SStatusChange& GetStatusChange() const { return m_statusChange; }

    void SetObjectStatus(int64_t id, const SObjectStatus& status) { m_objectStatus[id] = status; }
    void UpdateObjectStatus(int64_t id, const SObjectStatus& status) { m_objectStatus[id] = status; }
    // True when the id was not held.
    bool RemoveObjectStatus(int64_t id);
    SObjectStatus* FindObjectStatus(int64_t id);
    void ChangeObjectHp(int64_t id, int32_t amount, bool absolute);
    void ChangeObjectMp(int64_t id, int32_t amount, bool absolute);
    void SetTargetId(int64_t id) { m_targetId = id; }
    int64_t GetTargetId() const { return m_targetId; }
    bool HasTarget() const { return m_bHasTarget; }
    void SetRequestedTargetId(int64_t id) { m_requestedTargetId = id; }
    int64_t* GetRequestedTargetId() { return &m_requestedTargetId; }

    void SetFamilyNameId(int32_t id) { m_familyNameId = id; }
    int32_t GetFamilyNameId() const { return m_familyNameId; }
    float GetPlayerFloatA() const { return m_playerFloatA; }
    float GetPlayerFloatB() const { return m_playerFloatB; }
    uint8_t* GetPlayerExtraBytes() { return m_playerExtraBytes; }
    void ApplyEquipmentToAppearance(uint8_t jobClass);
    uint8_t* GetJobClassAddress() { return &m_jobClass; }
    uint8_t GetLifeJob() const { return m_lifeJob; }
    SConversationRoom& GetConversationRoom() { return m_conversationRoom; }
    void SetComboCount(int32_t count) { m_comboCount = count; }
    int32_t GetComboCount() const { return m_comboCount; }
    void SetComboGauge(int32_t gauge) { m_comboGauge = gauge; }
    int32_t GetComboGauge() const { return m_comboGauge; }
    uint32_t GetStreamGaugeState() const { return static_cast<uint32_t>(m_streamGaugeState); }
    void SetCanChangeJob(uint8_t can) { m_bCanChangeJob = can; }
    uint8_t CanChangeJob() const { return m_bCanChangeJob; }
    void SetJobChangeTick(uint32_t tick) { m_jobChangeTick = tick; }
    uint32_t GetJobChangeTick() const { return m_jobChangeTick; }
    // The job-class record of the combat job (after the combat job was set).
    void UpdateCombatJobClass();
    // The interface's player-information refresh after a level or experience change.
    static void RefreshPlayerInfo();
    const SJobClassInfo* GetCombatJobClass() const { return m_pCombatJobClass; }
    // Has the application's camera run the camera path of the macro number.
    void PlayMacroCamera(int32_t macroNumber);
    size_t GetMacroCameraCount() const { return m_mecroCameraInfo.GetCount(); }
    int32_t FindCharacter(const char* name) const;
    bool IsCharacterCreated() const { return m_bCharacterCreated; }
    int32_t GetSelectedCharacterTribeCode() const;

    // ---- quick slots and the quick-slot file
    void SetQuickSlotItem(const SItemData& record, int32_t bar);
    bool RemoveQuickSlotItem(int32_t slotIndex, int32_t bar);
    SItemData* GetQuickSlotItem(int32_t slotIndex, int32_t bar);
    void SetQuickSlotTab(int32_t tab) { m_quickSlotTab = tab; }
    int32_t GetQuickSlotTab() const { return m_quickSlotTab; }
    int32_t GetLastQuickSlotIndex() const { return m_lastQuickSlotIndex; }
    int32_t GetLastQuickSlotBar() const { return m_lastQuickSlotBar; }
    void SetCommandSlot(int32_t index, int32_t commandId);
    int32_t GetCommandSlot(int32_t index) const;
    void RemoveQuickSlotsOfItem(int32_t serial);
    void RemoveQuickSlotsOfSkill(int32_t skillId);
    void SetQuickSlotItemCount(int32_t serial, int32_t count);
    void SetQuickSlotSkillLevel(int32_t skillId, int32_t level);
    void SetQuickSlotSkillUsable(int32_t skillId, uint8_t usable);
    void SwapQuickSlotSerials(int32_t a, int32_t b);
    const std::deque<SSavedQuickSlot>& GetSavedQuickSlots() const { return m_savedQuickSlots; }
    bool IsQuickSlotFileMissing() const { return m_bQuickSlotFileMissing; }
    // The file of the player's name relative to the user folder ("character/<name>.xml"); false
    // for a name that would leave that folder (separators, "..", a drive prefix) or an empty one.
    bool GetQuickSlotFileName(std::string& relative) const;

    // ---- cool times and casting
    void SetCoolTime(int32_t id, int32_t duration, int32_t remaining, bool global, int32_t kind);
    void RemoveCoolTime(int32_t key) { m_coolTimes.erase(key); }
    const std::map<int32_t, SCoolTime>& GetCoolTimes() const { return m_coolTimes; }
    void SetQuickSlotCoolTime(int32_t key, int32_t percent);
    void ClearQuickSlotCoolTime(int32_t key) { SetQuickSlotCoolTime(key, -1); }
    void SetSkillListCoolTime(int32_t skillId, int32_t remaining);
    // The per-frame step: advances every cool time on the local tick and ends those run out.
    void UpdateCoolTimes();
    void SetCastingSkill(int32_t skillId, int32_t castingTime);
    void SetCastingTime(int32_t castingTime);
    void AddCastingTime(int32_t delta) { m_castingTime += delta; }
    int32_t GetCastingTime() const { return m_castingTime; }
    void SetCastingAttr(int32_t attr) { m_castingAttr = attr; }
    int32_t GetCastingAttr() const { return m_castingAttr; }
    void CloseCastingBar();

    // ---- equipment and item slots
    void AddCombatEquip(const SEquipItem& item);
    void AddLifeEquip(const SEquipItem& item);
    void ClearCombatEquipment() { m_combatEquip.clear(); }
    void ClearLifeEquipment() { m_lifeEquip.clear(); }
    void SetCombatEquipDurability(uint8_t slot, int32_t durability, int32_t maxDurability);
    void SetLifeEquipDurability(uint8_t slot, int32_t durability, int32_t maxDurability);
    bool RemoveCombatEquip(uint8_t slot);
    bool RemoveLifeEquip(uint8_t slot);
    SEquipItem* GetCombatEquipItem(uint8_t slot);
    SEquipItem* GetLifeEquipItem(uint8_t slot);
    const std::map<uint8_t, SEquipItem>& GetCombatEquip() const { return m_combatEquip; }
    const std::map<uint8_t, SEquipItem>& GetLifeEquip() const { return m_lifeEquip; }
    const SEquipItem& GetLastEquipChange(uint8_t& isEquip) const;
    SEquipItem* GetLifeEquipSpare() { return &m_lifeEquipSpare; }
    int32_t GetEquipTabMode() const { return m_equipTabMode; }
    void SetCombatEquipStash(const SItemData& item) { m_combatEquipStash = item; }
    SItemData* GetCombatEquipStash() { return &m_combatEquipStash; }
    void SetLifeEquipStash(const SItemData& item) { m_lifeEquipStash = item; }
    SItemData* GetLifeEquipStash() { return &m_lifeEquipStash; }
    void UpdateWornEquipSlot();
    void SetWornEquipSlot(int32_t slot) { m_wornEquipSlot = slot; }
    int32_t GetWornEquipSlot() const { return m_wornEquipSlot; }
    void SetRepairAllCost(int32_t cost) { m_repairAllCost = cost; }
    int32_t GetRepairAllCost() const { return m_repairAllCost; }
    void SetRepairCost(int32_t cost) { m_repairCost = cost; }
    int32_t GetRepairCost() const { return m_repairCost; }
    bool IsItemOfType9To14(int32_t itemId) const;
    bool IsPartModelItem(int32_t itemId) const;
    void FillDefaultItemOptions(int32_t itemId, SItemOptionBlock& block) const;
    void ShowItemChangeNotice();
    void SetJewelItem(const SItemData* item);
    // The inventory slot a looted stack goes to once the item-count window has its count.
    void SetPendingLootSlot(int32_t slot) { m_pendingLootSlot = slot; }
    int32_t GetPendingLootSlot() const { return m_pendingLootSlot; }
    SItemData* GetJewelItem() { return &m_jewelItem; }
    void SetUsingSlotItem(int32_t serial, uint8_t flag);
    uint8_t IsUsingSlotItem() const { return m_bUsingSlotItem; }
    int32_t GetUsingSlotItem() const { return m_usingSlotItem; }
    void SetCompositionItem(int32_t item) { m_compositionItem = item; }
    int32_t GetCompositionItem() const { return m_compositionItem; }
    void SetAppearancePart(int32_t partIndex, int32_t value);
    void PushAppearanceChange(int32_t partIndex, int32_t value);
    bool PopAppearanceChange(int32_t& partIndex, int32_t& value);

    // ---- looting, trade and merchant
    void AddLootItem(int32_t lootId, int32_t itemTypeId, int32_t count);
    void ClearLootItems();
    int32_t ScrollLoot(int32_t step);
    int32_t GetLootScroll() const { return m_lootScroll; }
    void RemoveLootItem(int32_t lootId, int32_t count);
    SItemData* FindLootItem(int32_t lootId);
    const std::map<int32_t, SItemData>& GetLootItems() const { return m_lootItems; }
    void AddOwnTradeItem(int32_t serial, int32_t itemTypeId, int32_t count);
    void AddOtherTradeItem(int32_t serial, int32_t itemTypeId, int32_t count, int32_t durability, int32_t maxDurability,
                           int32_t extraValue, const SItemOptionBlock& options);
    void RemoveOwnTradeItem(int32_t serial, int32_t count);
    void RemoveOtherTradeItem(int32_t serial, int32_t count);
    SItemData* FindOwnTradeItem(int32_t serial);
    SItemData* FindOtherTradeItem(int32_t serial);
    void ClearTradeItems();
    void SetTradeState(int32_t state) { m_tradeState = state; }
    int32_t GetTradeState() const { return m_tradeState; }
    void SetOwnTradeMoney(int32_t money) { m_ownTradeMoney = money; }
    int32_t GetOwnTradeMoney() const { return m_ownTradeMoney; }
    void SetOtherTradeMoney(int32_t money) { m_otherTradeMoney = money; }
    int32_t GetOtherTradeMoney() const { return m_otherTradeMoney; }
    void SetTradeItemChanged(uint8_t changed) { m_bTradeItemChanged = changed; }
    uint8_t IsTradeItemChanged() const { return m_bTradeItemChanged; }
    void SetTradePartner(int64_t partner) { m_tradePartner = partner; }
    int64_t GetTradePartner() const { return m_tradePartner; }
    const std::map<int32_t, SItemData>& GetOwnTradeItems() const { return m_ownTradeItems; }
    const std::map<int32_t, SItemData>& GetOtherTradeItems() const { return m_otherTradeItems; }
    void AddMerchantItem(int32_t itemTypeId, int32_t count, int32_t price, int32_t durability, int32_t maxDurability,
                         int32_t extraValue);
    void ClearSlotList() { m_merchantItems.clear(); }
    SItemData* GetMerchantItem(int32_t index);
    int32_t GetMerchantItemCount() const { return int32_t(m_merchantItems.size()); }
    // The goods of one page of the merchant window.
    static constexpr int32_t MERCHANT_PAGE_SIZE = 10;
    int32_t GetMerchantPageCount() const;
    void SetSlotSelectionA(int32_t itemTypeId) { m_merchantSelectedItem = itemTypeId; }
    int32_t GetSlotSelectionA() const { return m_merchantSelectedItem; }
    void SetSlotSelectionB(int32_t price) { m_merchantSelectedPrice = price; }
    int32_t GetSlotSelectionB() const { return m_merchantSelectedPrice; }
    void SetMerchantItemCount(int32_t count) { m_merchantBuyCount = count; }
    int32_t GetMerchantBuyCount() const { return m_merchantBuyCount; }
    void SetMerchantKind(uint8_t kind) { m_merchantKind = kind; }
    uint8_t GetMerchantKind() const { return m_merchantKind; }

    // The game state's own packets (end of looting) go through this sender; the default hands
    // them to the network manager. Tests put their own in.
    typedef bool (*PacketSender)(int32_t type);
    static void SetPacketSender(PacketSender sender);

    // ---- map, options and other game state
    void ResetCharacterMakeInfo();
    void ResetNewCharacter() { ResetCharacterMakeInfo(); }
    void SetCharacterMakePage(int32_t page) { m_characterMakePage = page; }
    int32_t GetCharacterMakePage() const { return m_characterMakePage; }
    void SetCharacterMakeFlag(uint8_t flag) { m_characterMakeFlag = flag; }
    uint8_t GetCharacterMakeFlag() const { return m_characterMakeFlag; }
    SGraphicOptions* GetGraphicOptions() { return &m_graphicOptions; }
    SGraphicOptions* GetAppliedGraphicOptions() { return &m_appliedGraphicOptions; }
    void SetGraphicOptions(const SGraphicOptions& options);
    void SyncGraphicOptions(bool apply);
    SSoundOptions* GetSoundOptions() { return &m_soundOptions; }
    void SetSoundOptions(const SSoundOptions& options) { m_soundOptions = options; }
    void SyncSoundOptions(bool apply);
    void ReadOptionSwitches();
    SOptionFlags* GetOptionFlags() { return &m_optionFlags; }
    void SetOptionFlags(const SOptionFlags& flags) { m_optionFlags = flags; }
    void SyncOptionFlags(bool apply);
    void SetQuickSlotAltVisibility(uint8_t visible);
    void SetQuickSlotCtrlVisibility(uint8_t visible);
    uint8_t IsAltSlotRowShown() const { return m_bQuickSlotAltVisibility; }
    uint8_t IsCtrlSlotRowShown() const { return m_bQuickSlotCtrlVisibility; }
    void SetShowPlayerName(uint8_t show);
    void SetShowPcName(uint8_t show);
    void SetShowMerchantName(uint8_t show);
    void SetShowVillagerName(uint8_t show);
    void SetShowMonsterName(uint8_t show);
    uint8_t IsShowPlayerName() const { return m_bShowPlayerName; }
    uint8_t IsShowPcName() const { return m_bShowPcName; }
    uint8_t IsShowMerchantName() const { return m_bShowMerchantName; }
    uint8_t IsShowVillagerName() const { return m_bShowVillagerName; }
    uint8_t IsShowMonsterName() const { return m_bShowMonsterName; }
    void SetShowHelmet(uint8_t show);
    uint8_t IsShowHelmet() const { return m_bShowHelmet; }
    void SetMouseClickSwap(uint8_t swap) { m_bMouseClickSwap = swap; }
    uint8_t GetMouseClickSwap() const { return m_bMouseClickSwap; }
    void SetLeftClickAttack(uint8_t attack) { m_bLeftClickAttack = attack; }
    uint8_t GetLeftClickAttack() const { return m_bLeftClickAttack; }
    // The one-to-one chat-box option: when on, whispers also go to whisper windows.
    uint8_t GetPopupWhisperWindow() const { return m_bWhisperPopup; }
    uint8_t IsWhisperPopup() const { return GetPopupWhisperWindow(); }
    uint8_t IsMouseMove() const { return m_bMouseMove; }
    void SetAutoLootOption(bool on) { m_bAutoLoot = on ? 1 : 0; }
    bool IsAutoLootOn() const { return m_bAutoLoot != 0; }
    void SetAutoLoot(int32_t kind, int64_t target);
    int32_t GetAutoLootKind() const { return m_bAutoLoot ? m_autoLootKind : 0; }
    int64_t GetAutoLootTarget() const { return m_autoLootTarget; }
    // The automatic loot of kind 2 takes every item of the loot list.
    void SetLootAll(bool on) { m_bLootAll = on ? 1 : 0; }
    bool IsLootAll() const { return m_bLootAll != 0; }
    uint8_t IsAutoLootShiftOnly() const { return m_bAutoLootShiftOnly; }
    void SetAutoLootShiftOnly(bool on) { m_bAutoLootShiftOnly = on ? 1 : 0; }
    // The item type id the item information window shows.
    void SetItemInfoTypeId(int32_t typeId) { m_itemInfoTypeId = typeId; }
    int32_t GetItemInfoTypeId() const { return m_itemInfoTypeId; }
    void SetComboSkill(int32_t skillId) { m_comboSkill = skillId; }
    int32_t GetComboSkill() const { return m_comboSkill; }
    void SetLoadingProgress(float progress) { m_loadingProgress = progress; }
    float GetLoadingProgress() const { return m_loadingProgress; }
    SServerClock* GetServerClock() { return &m_serverClock; }
    void InitTimeOfDay();
    void ResetFrameTimer();
    void GetFrameTime(float& total, float& delta);
    static void SplitMilliseconds(int32_t ms, int32_t& seconds, int32_t& rest);
    SBreathGauge* GetBreathInfo() { return &m_breathGauge; }
    // Holding the breath starts: the three values of the gauge, not yet ended.
    void SetBreathInfo(int32_t startValue, int32_t value, int32_t limit)
    {
        m_breathGauge = SBreathGauge{startValue, value, limit, 0};
    }
    void EndBreath() { m_breathGauge.ended = 1; }
    void SetWorldMapTarget(int32_t id) { m_worldMapTarget = id; }
    int32_t GetWorldMapTarget() const { return m_worldMapTarget; }
    void SetSavedMapTarget(int32_t id) { m_savedMapTarget = id; }
    int32_t GetSavedMapTarget() const { return m_savedMapTarget; }
    SMapViewRect* GetMapViewRect() { return &m_mapViewRect; }
    void SetMerchantPrice(int32_t price) { m_merchantPrice = price; }
    int32_t GetMerchantPrice() const { return m_merchantPrice; }
    void SetMissionZoneTicket(int32_t queueNumber) { m_missionZoneTicket = queueNumber; }
    int32_t GetMissionZoneTicket() const { return m_missionZoneTicket; }
    void SetChosenCombatJob(int32_t job) { m_chosenCombatJob = job; }
    int32_t GetChosenCombatJob() const { return m_chosenCombatJob; }
    void SetPlaceTargetSkill(const SSkillInfo& skill) { m_placeTargetSkill = skill; }
    const SSkillInfo& GetPlaceTargetSkill() const { return m_placeTargetSkill; }
    // Characters in sight: the 152-byte record under its object id (a held id keeps its record).
    void AddSightCharacter(int64_t id, const uint8_t* record, size_t size);
    void RemoveSightCharacter(int64_t id) { m_sightCharacters.erase(id); }
    const std::vector<uint8_t>* FindPcInfo(int64_t id) const;
    // The learnable-skill list of packet 772: elements of 20 bytes, flagged ones first.
    static constexpr size_t LEARN_SKILL_SIZE = 20;
    void SetLearnableSkills(const uint8_t* elements, size_t count);
    const std::deque<std::vector<uint8_t>>& GetLearnableSkills() const { return m_learnableSkills; }
    SServerImage* GetServerImageRequest() { return &m_serverImage; }
    // A window asks the chat to insert a link: it becomes the pending link and the chat window
    // gets AddTagText.
    void SetChatLink(const SItemData& item, const char* text, const UIFont& font);
    bool TakeFirstEntry();
    void SetFirstEntry(uint8_t first) { m_bFirstEntry = first; }
    void AddPositionOffset(NiPoint3& position) const { position += m_positionOffset; }
    void AddPositionOffset2(NiPoint3& position) const { position += m_positionOffset2; }
    bool IsIntroVideoEnabled() const { return m_bFirstRun; }
    bool IsOtherEditFocused() const;
    bool IsChatFocused() const;
    bool CanUseShortcutKeys() const { return !IsChatFocused() && !IsOtherEditFocused(); }
    bool IsTargetFartherThan(float distance) const;
    void OnMapLoad() {}

    // ---- buffs
    void AddBuff(int32_t buffTypeId, int32_t instanceId, int32_t duration, int32_t effectSlot, int32_t extraValue);
    int32_t RemoveBuff(int32_t buffTypeId);
    int32_t GetBuffSlot(int32_t instanceId) const;
    int32_t GetNextBuffSlot() const;
    void RemoveAllBuffs();
    void AddObjectBuff(int64_t objectId, int32_t buffTypeId, int32_t instanceId, int32_t duration, int32_t effectSlot,
                       int32_t extraValue);
    int32_t GetObjectBuffType(int64_t objectId, int32_t instanceId) const;
    int32_t RemoveObjectBuff(int64_t objectId, int32_t instanceId);
    int32_t RemoveObjectBuffByType(int64_t objectId, int32_t buffTypeId);
    void RemoveAllObjectBuffs(int64_t objectId);
    int32_t GetNextObjectBuffSlot(int64_t objectId) const;
    const std::map<int32_t, SBuffState>& GetPlayerBuffs() const { return m_playerBuffs; }
    // The handle of the effect that shows the player's buff of that type (nothing for a type the
    // player does not have).
    void SetBuffEffectSlot(int32_t buffTypeId, int32_t effectSlot)
    {
        if (auto it = m_playerBuffs.find(buffTypeId); it != m_playerBuffs.end())
            it->second.effectSlot = effectSlot;
    }
    const std::map<int64_t, std::deque<SBuffState>>& GetObjectBuffs() const { return m_objectBuffs; }
    // The world's buff step: ends the player's and the other objects' buffs that ran out, and
    // hands back what it ended so that the world switches their states off.
    std::vector<SExpiredBuff> RemoveExpiredBuffs();

    // ---- item making and stuff making
    void SetItemMakeInfo(int32_t skillId, int32_t neededLp, int32_t successRate, int32_t makingTime,
                         int32_t resultTypeId, int32_t resultCount, int32_t resultDurability, int32_t resultMax);
    SItemMakeState* GetItemMakeState() { return &m_itemMakeState; }
    void SetStuffMakeInfo(int32_t skillId, int32_t neededLp, int32_t successRate, int32_t makingTime);
    SStuffMakeState* GetStuffMakeState() { return &m_stuffMakeState; }
    void AddStuffItem(int32_t serial, int32_t count);
    void RemoveStuffItem(int32_t serial, int32_t count);
    void AddStuffResult(int32_t itemTypeId, int32_t count);
    SItemData* FindStuffItem(int32_t serial);
    SItemData* FindStuffItemByType(int32_t itemTypeId);
    const std::map<int32_t, SItemData>& GetStuffItems() const { return m_stuffItems; }
    const std::map<int32_t, SItemData>& GetStuffResults() const { return m_stuffResults; }
    void ClearStuffItems() { m_stuffItems.clear(); }
    void ClearStuffResults() { m_stuffResults.clear(); }
    void SetMakingSkill(int32_t skillId, int32_t kind);
    int32_t GetMakingSkill() const { return m_makingSkill; }
    // The pending ground-targeted skill: a copy of its record, kept until the point is chosen.
    void SetGroundSkill(const SSkillInfo& skill) { m_groundSkill = skill; }
    const SSkillInfo& GetGroundSkill() const { return m_groundSkill; }
    // Two attack values the server's attack state carries.
    void SetAttackState(int32_t a, int32_t b)
    {
        m_attackState[0] = a;
        m_attackState[1] = b;
    }
    int32_t GetAttackState(int index) const { return m_attackState[index & 1]; }
    int32_t GetMakingKind() const { return m_makingKind; }
    void SetItemMakeRefresh(uint8_t refresh) { m_bItemMakeRefresh = refresh; }
    uint8_t IsItemMakeRefresh() const { return m_bItemMakeRefresh; }
    void SetItemMakeBusy(uint8_t busy) { m_bItemMakeBusy = busy; }
    uint8_t IsItemMakeBusy() const { return m_bItemMakeBusy; }
    void SetItemMakeInfoValid(int32_t valid) { m_itemMakeInfoValid = valid; }
    int32_t GetItemMakeInfoValid() const { return m_itemMakeInfoValid; }
    bool IsStuffMakeRefresh() const { return m_bStuffMakeRefresh; }
    // The makes still to run of the item being made (1 for a single make).
    void SetItemMakeRepeatCount(int32_t count) { m_itemMakeRepeatCount = count; }
    int32_t GetItemMakeRepeatCount() const { return m_itemMakeRepeatCount; }
    // The making and processing ids the windows chose, sent again to ask for fresh information.
    void SetCurrentMakingId(uint32_t id) { m_currentMakingId = id; }
    uint32_t GetCurrentMakingId() const { return m_currentMakingId; }
    void SetCurrentProcessingId(uint32_t id) { m_currentProcessingId = id; }
    uint32_t GetCurrentProcessingId() const { return m_currentProcessingId; }
    // Each buff's effect taken off the player, then the list emptied.
    void ClearPlayerBuffs() { RemoveAllBuffs(); }

    // ---- quest state
    void SetBoardQuests(const uint8_t* list, size_t count);
    // The player's quest list as the quest-list packet replaces it, and the value it carries.
    void ClearQuests() { m_quests.clear(); }
    void SetQuestListValue(uint32_t value) { m_questListValue = value; }
    uint32_t GetQuestListValue() const { return m_questListValue; }
    const std::deque<int32_t>& GetBoardQuests() const { return m_boardQuests; }
    int32_t GetQuestBoardPageCount() const;
    void AddQuest(int32_t questId, int32_t state);
    SQuestState* GetQuestState(int32_t questId);
    const std::deque<SQuestState>& GetQuests() const { return m_quests; }
    bool RemoveQuest(int32_t questId);
    bool ClearQuestTargets(int32_t questId);
    void SetQuestDialogText(int32_t questId, const char* text);
    const std::string& GetQuestDialogText(int32_t& questId) const;
    void SetQuestDialogInfoMode(uint8_t mode) { m_questDialogInfoMode = mode; }
    uint8_t IsQuestDialogInfoMode() const { return m_questDialogInfoMode; }
    void SetQuestDialogChoice(int32_t choice) { m_questDialogChoice = choice; }
    int32_t GetQuestDialogChoice() const { return m_questDialogChoice; }
    int32_t GetQuestCompleteState(int32_t questId);
    int32_t GetQuestSubject(int32_t questId);
    void SetQuestFailed(int32_t questId);
    void UpdateQuestState(int32_t questId, const char* processText);
    void ChangeQuestSubject(int32_t questId, int32_t subject, uint8_t finished);
    void ParseProcessString(int32_t questId, const char* processText);
    void SetQuestTargetProgress(int32_t questId, const char* name, const char* progress);
    uint8_t SetQuestChecked(int32_t questId, uint8_t uncheck);
    uint8_t CheckQuest(int32_t questId);
    void UncheckQuest(int32_t questId);
    bool IsQuestChecked(int32_t questId) const;
    const std::deque<int32_t>& GetCheckedQuests() const { return m_checkedQuests; }
    void AddQuestIconNpc(int32_t mapTargetId);
    void DelQuestIconNpc(int32_t mapTargetId);
    const std::map<int32_t, SQuestIcon>& GetQuestIconNpcs() const { return m_questIconNpcs; }
    int32_t GetRemovedQuestIconSlot() const { return m_removedQuestIconSlot; }
    void AddVillagerIcon(int64_t objectId);
    void DelVillagerIcon(int64_t objectId);
    const std::map<int64_t, SQuestIcon>& GetVillagerIcons() const { return m_villagerIcons; }
    int32_t GetRemovedVillagerIconSlot() const { return m_removedVillagerIconSlot; }
    void ClearCheckedQuests() { m_checkedQuests.clear(); }
    void ClearQuestIconNpcs() { m_questIconNpcs.clear(); }
    void ClearFreeQuestIconSlots() { m_freeQuestIconSlots.clear(); }
    void ClearVillagerIcons();
    void AddSavedCheckedQuest(int32_t questId) { m_savedCheckedQuests.push_back(questId); }
    const std::deque<int32_t>& GetSavedCheckedQuests() const { return m_savedCheckedQuests; }
    void SetQuestRewardSlot(int32_t slot) { m_questRewardSlot = slot; }
    int32_t GetQuestRewardSlot() const { return m_questRewardSlot; }
    void SetGuildTrainingQuestCount(int32_t count) { m_guildTrainingQuestCount = count; }
    int32_t GetGuildTrainingQuestCount() const { return m_guildTrainingQuestCount; }
    void SetOfferedQuestSelection(int32_t id) { m_offeredQuestSelection = id; }
    int32_t GetOfferedQuestSelection() const { return m_offeredQuestSelection; }
    void SetMyQuestSelection(int32_t id) { m_myQuestSelection = id; }
    int32_t GetMyQuestSelection() const { return m_myQuestSelection; }
    void SetLastChangedQuest(int32_t id) { m_lastChangedQuest = id; }
    // ---- NPC talk: the entries the talk window shows, the NPC talked to (0 none) and the
    // heading it had before the talk.
    std::vector<STalkEntry>& GetTalkData() { return m_talkData; }
    void SetTalkTarget(int64_t npcId, float heading)
    {
        m_talkTarget = npcId;
        m_talkTargetHeading = heading;
    }
    int64_t GetTalkTarget() const { return m_talkTarget; }
    float GetTalkTargetHeading() const { return m_talkTargetHeading; }
    int32_t GetLastChangedQuest() const { return m_lastChangedQuest; }

    // ---- tooltip texts
    const char* MakeItemTooltip(int32_t itemId, int32_t durability, int32_t maxDurability);
    const char* MakeSkillTooltip(int32_t skillId, int32_t level);
    // What the tooltip window is to show, written by the request side (the hovered control) and
    // read by the window's builder: kind 0 the text, kind 1 the item or skill; any other kind
    // shows nothing.
    struct STooltipRequest
    {
        int32_t kind = -1;
        std::string text;
        SItemData item;
    };
    STooltipRequest& GetTooltipRequest() { return m_tooltipRequest; }

    // ---- table access: item, skill, sound and model tables
    int32_t FindItemId(int32_t modelId, int32_t key) const { return m_itemInfo.FindItemId(modelId, key); }
    int32_t GetItemJobClassType(int32_t itemId) const { return m_itemInfo.GetJobClassType(itemId); }
    int32_t GetItemSkillId(int32_t itemId) const { return m_itemInfo.GetSkillId(itemId); }
    bool GetSkillText(int32_t skillId, const char*& imageName, const char*& name) const
    {
        return m_skillInfo.GetSkillText(skillId, imageName, name);
    }
    bool GetSkillDetail(int32_t skillId, const char*& detail) const
    {
        return m_skillInfo.GetSkillDetail(skillId, detail);
    }
    int32_t GetSkillCastingTime(int32_t skillId) const { return m_skillInfo.GetCastingTime(skillId); }
    int32_t GetSkillLevelCoolTime(int32_t skillId, int32_t level) const
    {
        return m_skillInfo.GetLevelCoolTime(skillId, level);
    }
    int32_t GetSkillCastingAttr(int32_t skillId) const { return m_skillInfo.GetCastingAttr(skillId); }
    int32_t GetSkillLevelRange(int32_t skillId, int32_t level) const
    {
        return m_skillInfo.GetLevelRange(skillId, level);
    }
    bool GetModelFiles(int32_t modelId, const char*& fileName, const char*& tciName, float& scale, int32_t& soundId,
                       bool& useNif) const
    {
        return m_modelsInfo.GetModelFiles(modelId, fileName, tciName, scale, soundId, useNif);
    }
    float GetModelHeight(int32_t modelId) const { return m_modelsInfo.GetModelHeight(modelId); }
    float GetWalkFreq(int32_t modelId) const { return m_modelsInfo.GetWalkFreq(modelId); }
    float GetRunFreq(int32_t modelId) const { return m_modelsInfo.GetRunFreq(modelId); }
    float GetSelectDecalZoom(int32_t modelId) const { return m_modelsInfo.GetSelectDecalZoom(modelId); }
    int32_t GetModelShadowBlock(int32_t modelId) const { return m_modelsInfo.GetSelectshadowBlock(modelId); }
    float GetModelShadowDepth(int32_t modelId) const { return m_modelsInfo.GetSelectshadowDepth(modelId); }
    int32_t GetModelShadowVertexCount(int32_t modelId) const
    {
        return m_modelsInfo.GetSelectshadowModelVertexCount(modelId);
    }
    int32_t GetModelShadowTextureSize(int32_t modelId) const
    {
        return m_modelsInfo.GetSelectshadowModelTextureSize(modelId);
    }
    int32_t GetModelType(int32_t modelId) const { return m_modelsInfo.GetModelType(modelId); }
    float GetAttackAniDuration(int32_t modelId, int32_t index) const
    {
        return m_modelsInfo.GetAttackAniDuration(modelId, index);
    }
    float GetAttackAniHitTime(int32_t modelId, int32_t index) const
    {
        return m_modelsInfo.GetAttackAniHitTime(modelId, index);
    }
    void GetAttackAniIds(int32_t modelId, int32_t index, int32_t& aniId, int32_t& mixAniId) const
    {
        m_modelsInfo.GetAttackAniIds(modelId, index, aniId, mixAniId);
    }
    const char* GetModelTypeName(int32_t typeId) const { return m_modelsTypeInfo.GetTypeName(typeId); }
    // The NPC kind of a model (its model type), 0 for a model the table lacks; the kind's name,
    // "" when unknown. Neither reports: model ids come from the server.
    int32_t GetNpcTypeOfModel(int32_t modelId) const { return m_modelsInfo.GetModelType(modelId); }
    const char* GetNpcTypeName(int32_t npcKind) const { return m_modelsTypeInfo.GetTypeName(npcKind); }
    const SEffectKeys* GetNpcModelEffectKeys(int32_t typeId) const
    {
        return m_npcModelEffectInfo.GetEffectKeys(typeId);
    }
    int32_t GetRealShadowWeight() const { return m_modelsInfo.m_realShadowWeight; }
    int32_t GetSphereShadowWeight() const { return m_modelsInfo.m_sphereShadowWeight; }
    int32_t GetDefaultShadowBlock() const { return m_modelsInfo.m_defaultShadowBlock; }
    int32_t GetDefaultShadowVertexCount() const { return m_modelsInfo.m_defaultShadowModelVertexCount; }
    // The depth truncated toward zero.
    int32_t GetDefaultShadowDepth() const { return static_cast<int32_t>(m_modelsInfo.m_defaultShadowModelDepth); }
    int32_t GetDefaultShadowTextureSize() const { return m_modelsInfo.m_defaultModelShadowTextureSize; }
    // The shadow grid radius and shadow texture size the vehicle models are set up with (the
    // model table's defaults).
    int32_t GetVehicleShadowGridRadius() const { return GetDefaultShadowBlock(); }
    int32_t GetVehicleShadowTextureSize() const { return GetDefaultShadowTextureSize(); }
    const char* GetSoundName(int32_t nameId) const { return m_soundInfo.GetSoundName(nameId); }
    const char* GetUISoundName(int32_t id, SoundParam& param) const { return m_soundInfo.GetUISoundName(id, param); }
    const char* GetBgmName(int32_t index, SoundParam& param) const { return m_soundInfo.GetBgmName(index, param); }
    const char* GetServerCallSound(int32_t index, int32_t* ownType, SoundParam& param) const
    {
        return m_soundInfo.GetServerCallSound(index, param, ownType);
    }
    const char* GetTextKeySound(int32_t index, SoundParam& param, int32_t* ownType) const
    {
        return m_soundInfo.GetTextKeySound(index, param, ownType);
    }
    const char* GetSoundForObject(int32_t effectId, SoundParam& param, int32_t& category, int32_t& ownType) const
    {
        return m_soundInfo.GetEffectSound(effectId, param, category, ownType);
    }
    const char* GetSkillSound(int32_t skillType, int32_t state, SoundParam& param) const
    {
        return m_soundInfo.GetSkillSound(skillType, state, param);
    }
    const char* GetNpcGreetingSound(int32_t npcKind, int32_t typeId, int32_t index, SoundParam& param) const;
    // The player's own sound of that id, for the player's tribe and gender.
    const char* GetPcMessageSound(int32_t soundId, SoundParam& param) const;
    const char* GetPcCombatVoice(int32_t tg, int32_t voice, SoundParam& param) const
    {
        return m_soundInfo.GetPcCombatVoice(tg, voice, param);
    }
    const char* GetPcSaySkillSound(int32_t tg, int32_t skillType, int32_t voice, SoundParam& param) const
    {
        return m_soundInfo.GetPcSaySkillSound(tg, skillType, voice, param);
    }
    const char* GetPcActionSound(int32_t tg, int32_t action, SoundParam& param) const
    {
        return m_soundInfo.GetPcActionSound(tg, action, param);
    }
    const char* GetPcEmoticonSound(int32_t tg, int32_t emoticon, SoundParam& param) const
    {
        return m_soundInfo.GetPcEmoticonSound(tg, emoticon, param);
    }
    const char* GetWeaponDefenseSound(int32_t weaponType, int32_t action, SoundParam& param) const
    {
        return m_soundInfo.GetWeaponDefenseSound(weaponType, action, param);
    }
    const char* GetWeaponHitSound(int32_t weaponType, int32_t material, SoundParam& param) const
    {
        return m_soundInfo.GetWeaponHitSound(weaponType, material, param);
    }
    const char* GetWeaponSwingSound(int32_t weaponType, int32_t index, SoundParam& param) const
    {
        return m_soundInfo.GetWeaponSwingSound(weaponType, index, param);
    }
    const char* GetMonsterCombatSound(int32_t monsterType, int32_t combatType, SoundParam& param) const
    {
        return m_soundInfo.GetMonsterCombatSound(monsterType, combatType, param);
    }
    const char* GetMonsterActionSound(int32_t monsterType, int32_t actionType, SoundParam& param) const
    {
        return m_soundInfo.GetMonsterActionSound(monsterType, actionType, param);
    }
    const char* GetMonsterSaySkillSound(int32_t monsterType, int32_t skillType, int32_t index, SoundParam& param) const
    {
        return m_soundInfo.GetMonsterSaySkillSound(monsterType, skillType, index, param);
    }
    const char* GetVillagerActionSound(int32_t typeId, int32_t action, SoundParam& param) const
    {
        return m_soundInfo.GetVillagerActionSound(typeId, action, param);
    }
    const char* GetMerchantActionSound(int32_t typeId, int32_t action, SoundParam& param) const
    {
        return m_soundInfo.GetMerchantActionSound(typeId, action, param);
    }
    int32_t GetMonsterArmorMaterialType(int32_t monsterType) const
    {
        return m_soundInfo.GetMonsterArmorMaterialType(monsterType);
    }
    int32_t GetMonsterWeaponType(int32_t monsterType) const { return m_soundInfo.GetMonsterWeaponType(monsterType); }
    int32_t GetPcMoveType(int32_t tg, bool run) const { return m_soundInfo.GetPcMoveType(tg, run); }
    int32_t GetMonsterMoveType(int32_t monsterType, bool run) const
    {
        return m_soundInfo.GetMonsterMoveType(monsterType, run);
    }
    // Movement situations: floor type x 3, plus 0 (flag set) or 1 (flag clear); the third form + 2.
    const char* GetMoveSound(int32_t moveType, int32_t floorType, uint8_t flag, SoundParam& param) const;
    // Whether GetMoveSound and GetJumpSound have a sound to give (no report either way).
    bool HasMoveSound(int32_t moveType, int32_t floorType, uint8_t flag) const;
    bool HasJumpSound(int32_t moveType, uint8_t flag) const;
    const char* GetVehicleMoveSound(int32_t moveType, int32_t floorType, uint8_t flag, SoundParam& param) const;
    const char* GetMoveSoundThird(int32_t moveType, int32_t floorType, SoundParam& param) const;
    const char* GetVehicleMoveSoundThird(int32_t moveType, int32_t floorType, SoundParam& param) const;
    // On foot: flag set -> the water jump; on a vehicle the flag is taken the other way round.
    const char* GetJumpSound(int32_t moveType, uint8_t flag, SoundParam& param) const;
    const char* GetVehicleJumpSound(int32_t moveType, uint8_t flag, SoundParam& param) const;

    // ---- table access: combat tables
    const SEffectKeys* GetSkillStateEffect(int32_t skillId, int32_t skillState) const;
    const std::vector<int32_t>* GetSkillDamageEffectList(int32_t skillId) const;
    int32_t GetSkillMixMotionId(int32_t skillId) const;
    const SBuffInfo* GetBuff(int32_t buffId) const;
    // The buff, or null without a report (buff types that come from the server).
    const SBuffInfo* FindBuff(int32_t buffId) const { return m_buffInfo.FindBuff(buffId); }
    const char* GetBuffDetail(int32_t buffId, int32_t buffLv) const;
    const SEffectInfo* GetEffectInfo(int32_t effectTypeId) const;
    const std::vector<int32_t>* GetResultStateEffectList(int32_t resultKind, int32_t attribute) const;
    float GetPcAttackAniValue(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    void GetPcAttackAniIds(int32_t tribeGender, int32_t weaponType, int32_t n, int32_t& aniId, int32_t& mixAniId) const;
    const std::vector<float>& GetPcAttackAni(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    const SEffectKeys& GetPcAttackRightEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    const SEffectKeys& GetPcAttackLeftEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    float GetPcAttackAniRatio(int32_t tribeGender, int32_t weaponType) const;
    bool GetPcSkillAttackAni(int32_t skillId, int32_t tribeGender, int32_t comboIndex, int32_t& aniId,
                             int32_t& mixAniId, float& hitTime) const;
    bool GetPcSkillAttackAniByWeapon(int32_t weaponType, int32_t tribeGender, int32_t& aniId, int32_t& mixAniId,
                                     float& hitTime) const;
    bool GetNpcSkillAttackAni(int32_t skillId, int32_t modelTypeId, int32_t comboIndex, int32_t& aniId,
                              int32_t& mixAniId, float& hitTime) const;
    bool IsSkillMotionByWeapon(int32_t skillId) const;
    const SEffectKeys* GetSkillMotionByWeapon(int32_t weaponType, int32_t phase, int32_t tribeGender) const;
    const SDefenceMotionInfo* GetDefenceMotion(int32_t weaponType) const;
    const SEffectKeys* GetEventEffect(int32_t eventId) const;
    const SEffectKeys* GetPcEventEffect(int32_t eventId, int32_t tribeGender) const;
    const SEffectKeys* GetNpcSkillEffectKeys(int32_t npcTypeId, int32_t attackIndex) const;
    const SHitNumber* GetHitNumber(int32_t hitTribeType, int32_t hitNumType) const;
    int32_t GetNpcHitEffect(int32_t hitNumType) const;
    int32_t GetWeaponHitEffect(int32_t tribeGender, int32_t weaponMotionType, int32_t hitIndex) const;
    int32_t GetWeaponCriticalHitEffect(int32_t tribeGender, int32_t weaponMotionType, int32_t hitIndex) const;
    int32_t GetWeaponStreamHitEffect(int32_t tribeGender, int32_t weaponMotionType, int32_t hitIndex) const;
    // Whether the three look-ups above have an entry (no report); the default hit effect of an
    // attacker without a weapon type.
    bool HasWeaponHitEffect(int32_t tribeGender, int32_t weaponMotionType, int32_t hitIndex) const
    {
        return m_weaponHitEffectInfo.HasHitEffect(tribeGender, weaponMotionType, hitIndex);
    }
    int32_t GetDefaultWeaponHitEffect(bool critical) const
    {
        return m_weaponHitEffectInfo.GetDefaultHitEffect(critical);
    }

    // ---- table access: item and character tables
    const char* GetItemOptionName(int32_t typeId) const { return m_itemOptionInfo.GetStatusName(typeId); }
    int32_t GetSocketItemTypeId(int32_t typeId, int32_t value) const
    {
        return m_itemOptionInfo.GetSocketItemTypeId(typeId, value);
    }
    const char* GetItemSeriesName(int32_t typeId) const { return m_itemSubjectInfo.GetSeriesName(typeId); }
    const char* GetItemTypeName(int32_t itemType) const { return m_itemSubjectInfo.GetItemTypeName(itemType); }
    bool IsEquipableJob(int32_t typeId, int32_t jobId) const { return m_equipableJobInfo.IsEquipable(typeId, jobId); }
    bool IsEquipableRace(int32_t typeId, int32_t race) const { return m_equipableRaceInfo.IsEquipable(typeId, race); }
    const char* GetEquipableJobTypeName(int32_t typeId) const { return m_equipableJobInfo.GetTypeName(typeId); }
    const char* GetEquipableRaceTypeName(int32_t typeId) const { return m_equipableRaceInfo.GetTypeName(typeId); }
    const SMaterialList* GetMaterialList(int32_t skillId) const { return m_itemMakeInfo.GetMaterialList(skillId); }
    int32_t GetItemSkillGroupId(int32_t skillId) const { return m_itemMakeInfo.GetItemSkillGroupId(skillId); }
    int32_t GetItemSkillMotionId(int32_t skillId) const { return m_itemMakeInfo.GetItemSkillMotionId(skillId); }
    int32_t GetStuffType(int32_t skillId) const { return m_itemMakeInfo.GetStuffType(skillId); }
    bool HasStuffSkill(int32_t skillId) const { return m_itemMakeInfo.HasStuffSkill(skillId); }
    int32_t GetStuffSkillGroupId(int32_t skillId) const { return m_itemMakeInfo.GetStuffSkillGroupId(skillId); }
    int32_t GetStuffSkillMotionId(int32_t skillId) const { return m_itemMakeInfo.GetStuffSkillMotionId(skillId); }
    int32_t GetMakingGroupStringId(int32_t groupId) const { return m_itemMakeInfo.GetGroupStringId(groupId); }
    const SNameInfo* GetNameInfo(int32_t nameType, int32_t key, int32_t raceRelationState) const
    {
        return m_nameInfo.GetNameInfo(nameType, key, raceRelationState);
    }
    float GetNameHeight(int32_t key) const { return m_nameInfo.GetNameHeight(key); }
    float GetNameScale(int32_t key) const { return m_nameInfo.GetNameScale(key); }
    const char* GetFamilyName(int32_t index, int32_t tribeGender) const
    {
        return m_nameInfo.GetFamilyName(index, tribeGender);
    }
    int32_t GetFamilyNameCount(int32_t tribeGender) const { return m_nameInfo.GetFamilyNameCount(tribeGender); }
    int32_t GetCustomizingPartCount(int32_t slotId, int32_t tribeGender) const
    {
        return m_pcCustomizingInfo.GetPartCount(slotId, tribeGender);
    }
    const char* GetCustomizingPartName(int32_t slotId, int32_t tribeGender, int32_t partIndex) const
    {
        return m_pcCustomizingInfo.GetPartName(slotId, tribeGender, partIndex);
    }
    int32_t GetCustomizingPartTypeId(int32_t slotId, int32_t tribeGender, int32_t partIndex) const
    {
        return m_pcCustomizingInfo.GetPartTypeId(slotId, tribeGender, partIndex);
    }
    const SPcSlot* GetSelectSlotInfo(int32_t tribeGender) const { return m_pcSelectslotInfo.GetSlotInfo(tribeGender); }
    const SLoginModeCamera* GetLoginModeCamera(int32_t scene) const { return m_loginModeCamerInfo.GetCamera(scene); }
    size_t GetLoginModeCameraCount() const { return m_loginModeCamerInfo.GetCount(); }
    size_t GetRenderTargetCameraCount(int32_t tribeGender) const
    {
        return m_renderTargetCamerInfo.GetCameraCount(tribeGender);
    }
    const SRenderTargetCamera* GetRenderTargetCamera(int32_t tribeGender, int32_t uiCamerType) const
    {
        return m_renderTargetCamerInfo.GetCamera(tribeGender, uiCamerType);
    }
    const STallInfo* GetTallInfo(int32_t tribeGender) const { return m_pcCameraTall.GetTallInfo(tribeGender); }
    float GetHeadRotAdjust(int32_t tribeGender) const { return m_pcHeadRotAdjust.Get(tribeGender); }
    const SJobClassInfo* GetJobClassInfo(int32_t kind, int32_t typeId) const
    {
        return m_pcJobClassInfo.GetJobClass(kind, typeId);
    }
    // The job class record of a player's job (kind 0 life, 1 combat), null when unknown.
    const SJobClassInfo* GetPcJobClass(int32_t kind, int32_t jobId) const { return GetJobClassInfo(kind, jobId); }
    int32_t GetGageType(int32_t kind, int32_t typeId) const { return m_pcJobClassInfo.GetGageType(kind, typeId); }
    int32_t GetLevelExp(int32_t level, int32_t levelType) const { return m_pcLvStatusInfo.GetExp(level, levelType); }

    // ---- table access: world and interface tables
    void GetPropAni(int32_t lootType, int32_t typeId, int32_t& aniId, int32_t& effectId) const
    {
        m_propAniInfo.GetPropAni(lootType, typeId, aniId, effectId);
    }
    int32_t GetFacialType(int32_t aniId) const { return m_facialExpression.GetFacialType(aniId); }
    const char* GetVehicleKfmName(int32_t index) const { return m_vehicleInfo.GetKfmName(index); }
    const SQuestInfo* GetQuestInfo(int32_t questId) const { return m_questInfo.GetQuestInfo(questId); }
    const SQuestInfo* FindQuestInfo(int32_t questId) const { return m_questInfo.FindQuestInfo(questId); }
    int32_t GetSubjectMapTargetId(int32_t questId, int32_t subjectIndex, const char* targetName) const
    {
        return m_questInfo.GetSubjectMapTargetId(questId, subjectIndex, targetName);
    }
    // The level key is 0 for a quest two or more levels above 1, 2 for one two or more below,
    // else 1.
    bool GetQuestIconImages(int32_t questGroup, int32_t questLevel, const char*& groupImage,
                            const char*& levelImage) const;
    const SMapTargetInfo* GetMapTargetInfo(int32_t typeId) const { return m_mapTargetInfo.GetMapTargetInfo(typeId); }
    const std::deque<SWorldmapContinent>& GetContinentList() const { return m_worldmapTargetInfo.GetContinentList(); }
    const SWorldmapContinent* GetContinent(int32_t continentId) const
    {
        return m_worldmapTargetInfo.GetContinent(continentId);
    }
    const SWorldmapArea* GetWorldmapArea(int32_t continent, int32_t area) const
    {
        return m_worldmapTargetInfo.GetArea(continent, area);
    }
    const SWorldmapNaming* GetWorldmapNaming(int32_t continent, int32_t area, int32_t naming) const
    {
        return m_worldmapTargetInfo.GetNaming(continent, area, naming);
    }
    int32_t GetPlaceMapTargetId(int32_t continent, int32_t area, int32_t naming, int32_t placeType,
                                int32_t placeIndex) const
    {
        return m_worldmapTargetInfo.GetPlaceMapTargetId(continent, area, naming, placeType, placeIndex);
    }
    int32_t GetMinimapMapTypeId(int32_t area, int32_t map) const { return m_minimapInfo.GetMapTypeId(area, map); }
    const SWorldAreaMap* GetMinimapWorld(int32_t worldIndex) const { return m_minimapInfo.GetWorldAreaMap(worldIndex); }
    const char* GetMinimapImageName(int32_t area, int32_t map) const { return m_minimapInfo.GetImageName(area, map); }
    const char* GetLoadingImageName(int32_t areaIndex) const
    {
        return m_loadingScreenInfo.GetLoadingImageName(areaIndex);
    }
    const char* GetLoadingHelpDetail(int32_t index) const { return m_loadingScreenInfo.GetHelpDetail(index); }
    int32_t GetLoadingHelpDetailCount() const { return m_loadingScreenInfo.GetHelpDetailCount(); }
    const SServerErrorInfo* GetServerErrorInfo(int32_t errorId) const
    {
        return m_serverErrorInfo.GetServerErrorInfo(errorId);
    }
    const SServerImageInfo* GetServerImageInfo(int32_t id) const { return m_serverImageInfo.GetServerImageInfo(id); }
    bool GetEmoticon(int32_t id, int32_t& effectId, int32_t& motionId) const
    {
        return m_emoticonInfo.GetEmoticon(id, effectId, motionId);
    }
    int32_t FindEmoticon(const char* name, int32_t& effectId, int32_t& motionId) const
    {
        return m_emoticonInfo.FindEmoticon(name, effectId, motionId);
    }
    const SAniImageInfo* GetAniImageInfo(int32_t typeId) const { return m_aniImageInfo.GetAniImageInfo(typeId); }
    const SAniImageInfo* FindAniImageInfo(const char* name) const { return m_aniImageInfo.FindAniImageInfo(name); }
    const SCommandMenuInfo* GetCommandMenuImageName(int32_t typeId) const
    {
        return m_commandMenuInfo.GetCommandmenuButtonImage(typeId);
    }
    void GetTableColor(int32_t typeId, uint8_t& r, uint8_t& g, uint8_t& b) const
    {
        m_colorTableInfo.GetTableColor(typeId, r, g, b);
    }
    bool HasTableColor(int32_t typeId) const { return m_colorTableInfo.HasTableColor(typeId); }
    // The three tables without forwarders: their callers use the lookups of the table.
    const CActivePropInfo& GetActivePropTable() const { return m_activePropInfo; }
    const CLocalAreaInfo& GetLocalAreaTable() const { return m_localAreaInfo; }
    const CMenuInfo& GetMenuTable() const { return m_menuInfo; }

    // ---- what the login and zone-entry handlers keep for the modes that read it.
    static constexpr uint32_t PC_STATUS_SIZE = 176;
    // A server error's text and how it is shown (the server-error table's record).
    typedef SServerErrorInfo SExceptionMessage;
    void ShowMessageBox(const char* text, int32_t owner, int32_t x, int32_t y);
    void SetExceptionBoxShown(bool shown) { m_bExceptionBox = shown; }
    const SExceptionMessage* GetExceptionMessage(int32_t type) const;
    const std::vector<SCharacterInfo>& GetCharacterList() const { return m_characterList; }
    void ClearCharacterList() { m_characterList.clear(); }
    void AddCharacter(const uint8_t* record);
    void RemoveCharacter(uint32_t slot);
    void SetSelectedCharacterIndex(int32_t index) { m_selectedCharacter = index; }
    int32_t GetSelectedCharacterIndex() const { return m_selectedCharacter; }
    void SetLoginQueueOrder(uint32_t order) { m_loginQueueOrder = order; }
    // The place in the login queue that the server sent last; the ticketing window shows it.
    uint32_t GetTicketingOrder() const { return m_loginQueueOrder; }
    SCharacterCreation& GetCharacterCreation() { return m_characterCreation; }
    void SetCreatedCharacterName(const std::string& name);
    const std::string& GetCreatedCharacterName() const { return m_createdCharacterName; }
    void ResetMapNameInfo();
    void SetEnteredZone(bool entered) { m_bEnteredZone = entered; }
    bool IsEnteredZone() const { return m_bEnteredZone; }
    void SetFamilyNameIndex(int32_t index) { m_familyNameIndex = index; }
    int32_t GetFamilyNameIndex() const { return m_familyNameIndex; }
    void SetPlayerName(const std::string& name) { m_playerName = name; }
    const std::string& GetPlayerName() const { return m_playerName; }
    void SetPlayerFullName(const std::string& name) { m_playerFullName = name; }
    const std::string& GetPlayerFullName() const { return m_playerFullName; }
    void SetLifeJob(uint8_t job) { m_lifeJob = job; }
    void SetCombatJob(uint8_t job) { m_combatJob = job; }
    uint8_t GetCombatJob() const { return m_combatJob; }
    void SetJobClass(uint8_t jobClass) { m_jobClass = jobClass; }
    uint8_t GetJobClass() const { return m_jobClass; }
    void SetEquipTabMode(int32_t mode) { m_equipTabMode = mode; }
    void SetPlayerFloatA(float value) { m_playerFloatA = value; }
    void SetPlayerFloatB(float value) { m_playerFloatB = value; }
    void ClearObjectBuffs() { m_objectBuffs.clear(); }
    void SetStuffMakeRefresh(bool refresh) { m_bStuffMakeRefresh = refresh; }
    void SetStreamGaugeState(int32_t state) { m_streamGaugeState = state; }
    // The data of the item use last sent to the server (packet 628), until its answer.
    void SetPendingItemUse(intptr_t data) { m_pendingItemUse = data; }
    intptr_t GetPendingItemUse() const { return m_pendingItemUse; }
    // Zone entry: the quest-NPC icons, their free slots and the villager icons go.
    void ResetZoneCollections();
    // Zone entry empties the learned-skill list and the player's continuous effects (buffs);
    // the server sends both again.
    void ClearSkillList() { m_learnedSkills.clear(); }
    void ClearContinuousEffects() { m_playerBuffs.clear(); }
    void SetPlayerId(uint64_t id) { m_playerId = id; }
    uint64_t GetPlayerId() const { return m_playerId; }
    // The latency offset SetLatency stored (the measured latency + 500).
    uint32_t GetLatency() const { return static_cast<uint32_t>(m_latencyOffset); }
    bool IsLatencyKnown() const { return m_bLatencySet; }
    // The 152-byte look record of each player character in sight, by object id.
    static constexpr size_t OBJECT_LOOK_SIZE = 152;
    void SetObjectLook(int64_t objectId, const uint8_t* record, size_t size);
    void RemoveObjectLook(int64_t objectId) { m_objectLooks.erase(objectId); }
    const std::array<uint8_t, OBJECT_LOOK_SIZE>* FindObjectLook(int64_t objectId) const;
    void RemoveObjectBuffs(int64_t objectId) { RemoveAllObjectBuffs(objectId); }
    // The two life stats the life-job stat-point packet carries (at 6 and 10).
    void SetLifeStats(uint16_t stat336, uint16_t stat332)
    {
        m_lifeStat336 = stat336;
        m_lifeStat332 = stat332;
    }
    uint16_t GetLifeStat336() const { return m_lifeStat336; }
    uint16_t GetLifeStat332() const { return m_lifeStat332; }
    // The 20-byte basic status record of another object, by id: it is the object's status
    // (level head, hp, maximum hp, mp, maximum mp) that the target queries read.
    static constexpr size_t BASIC_STATUS_SIZE = 20;
    void SetObjectBasicStatus(int64_t objectId, const uint8_t* record);
    const std::array<uint8_t, BASIC_STATUS_SIZE>* FindObjectBasicStatus(int64_t objectId) const
    {
        const auto it = m_basicStatus.find(objectId);
        return it == m_basicStatus.end() ? nullptr : &it->second;
    }
    // Whether the player is in combat (the combat-stance packets of the player set it).
    void SetInCombat(uint8_t inCombat) { m_bInCombat = inCombat; }
    uint8_t IsInCombat() const { return m_bInCombat; }
    // The warp value the teleport clears when it reloads the map.
    void SetWarpValue(int32_t value) { m_warpValue = value; }
    int32_t GetWarpValue() const { return m_warpValue; }
    // ---- end of the network stand-ins

    // The live mouse-move switch (also the world's) and the 1:1 chat pop-up switch, as the game
    // options menu clicks them.
    void SetMouseMove(uint8_t move);
    void SetWhisperPopup(uint8_t popup) { m_bWhisperPopup = popup; }
    // ---- map windows
    // The party members by member index, the player's own entry included.
    const std::map<int32_t, SPartyMemberInfo>& GetPartyMembers() const { return m_partyMembers; }
    // Whether a member has left the party (its copy is GetRemovedPartyMember).
    bool HasRemovedPartyMember() const { return m_bHasRemovedPartyMember; }
    // The world map's saved combo selections: naming, building, bulletin and ability NPC.
    void SetSavedWorldMapSelection(int32_t naming, int32_t building, int32_t bulletin, int32_t abilityNpc);
    const int32_t* GetSavedWorldMapSelection() const { return m_savedWorldMapSelection; }
    // The mini-map and world area table (its lists' sizes bound the look-ups).
    const CMinimapInfo& GetMinimapTable() const { return m_minimapInfo; }
    // ---- end of map windows

private:
    explicit CGameInfo(const SGameInfoStartSettings& settings);
    ~CGameInfo();
    CGameInfo(const CGameInfo&) = delete;
    CGameInfo& operator=(const CGameInfo&) = delete;

    // Empties every quick slot whose entry matches, remembering the last one emptied.
    template <typename Match>
    void RemoveQuickSlotsWhere(Match match);

    // Experience of the next level (kind 1 life, 2 combat) from the level-status table.
    int32_t LookUpLevelExp(int32_t level, int32_t kind) const;
    void UpdateMaxExp();
    void SendLevelEvents();
    // A slot record of an item-table item: type id, texts and item type (false when absent).
    bool BuildTableItem(int32_t itemTypeId, SItemData& item) const;
    void AddTradeItem(std::map<int32_t, SItemData>& items, int32_t& money, bool own, int32_t serial, int32_t itemTypeId,
                      int32_t count, const SItemData* source);
    void RemoveTradeItem(std::map<int32_t, SItemData>& items, int32_t& money, int32_t serial, int32_t count);
    bool WriteQuickSlotFile(const std::string& path) const;
    // The slot entries a save would write.
    size_t CountQuickSlotEntries() const;
    // The map target of a quest target name under the quest's current subject; -1 when none.
    int32_t GetQuestTargetId(const SQuestState& quest, const std::string& name) const;
    bool IsKnownMapTarget(int32_t mapTargetId) const;
    // The subject's initial process text; null when the quest table lacks it.
    const char* GetSubjectProcessText(int32_t questId, int32_t subject) const;

    SItemData BuildItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability, int32_t serial,
                        int32_t extraValue, uint8_t usable, const SItemOptionBlock& options, int32_t container) const;

    uint64_t m_serverTimeOffset = 0;
    uint64_t m_latencyOffset = 0;
    int32_t m_loginStep = 0;
    bool m_bServerTimeSet = false;
    bool m_bLatencySet = false;
    SPcShape m_playerShape;
    bool m_bShowCompanyLogo = true;
    std::string m_registryText;
    HKEY m_hRegKey = nullptr;

    // The player's status, the objects in sight and the player's jobs.
    SPcStatus m_pcStatus;
    std::map<int64_t, SObjectStatus> m_objectStatus;
    SStatusPointPlan m_combatPointPlan;
    SStatusPointPlan m_lifeStatus;
    int64_t m_targetId = 0;
    std::map<std::string, int32_t> m_statusChangeValues;
    SStatusChange m_statusChange;
    int32_t m_familyNameId = 0;
    int32_t m_maxCombatExp = 0;
    int32_t m_maxLifeExp = 0;
    uint8_t m_jobClass = 1;
    uint8_t m_combatJob = 0;
    uint8_t m_lifeJob = 0;
    SConversationRoom m_conversationRoom;
    int32_t m_comboCount = 0;
    int32_t m_comboGauge = 0;
    int32_t m_streamGaugeState = 0;
    int32_t m_pendingLootSlot = -1;
    intptr_t m_pendingItemUse = 0;
    uint8_t m_bCanChangeJob = 1;
    int32_t m_warpValue = 0;
    uint8_t m_bInCombat = 0;
    uint16_t m_lifeStat336 = 0;
    uint16_t m_lifeStat332 = 0;
    std::map<int64_t, std::array<uint8_t, BASIC_STATUS_SIZE>> m_basicStatus;
    std::map<int64_t, std::array<uint8_t, OBJECT_LOOK_SIZE>> m_objectLooks;
    uint32_t m_jobChangeTick = 0;
    const SJobClassInfo* m_pCombatJobClass = nullptr;
    int64_t m_requestedTargetId = -1;
    uint8_t m_playerExtraBytes[3] = {};
    std::deque<std::pair<int32_t, int32_t>> m_pendingAppearanceChanges;

    CStringTable m_stringTable;
    CSystemText m_systemText;
    CItemInfo m_itemInfo;
    CSoundInfo m_soundInfo;
    CModelsInfo m_modelsInfo;
    CNameInfo m_nameInfo;

    CEffectInfo m_effectInfo;

    CSkillEffectInfo m_skillEffectInfo;

    CQuestInfo m_questInfo;

    CSkillInfo m_skillInfo;
    CPcAttackAniInfo m_pcAttackAniInfo;

    pcCameraTall m_pcCameraTall;

    CResultStateEffectInfo m_resultStateEffectInfo;

    CNpcSkillEffectInfo m_npcSkillEffectInfo;

    CPcSkillAttackAniInfo m_pcSkillAttackAniInfo;

    CNpcSkillAttackAniInfo m_npcSkillAttackAniInfo;

    CServerErrorInfo m_serverErrorInfo;

    CPcCustomizingInfo m_pcCustomizingInfo;

    CPcSelectslotInfo m_pcSelectslotInfo;

    CLoginModeCamerInfo m_loginModeCamerInfo;

    CEmoticonInfo m_emoticonInfo;

    CEventEffectInfo m_eventEffectInfo;

    CBuffInfo m_buffInfo;

    CHitNumberInfo m_hitNumberInfo;

    CRenderTargetCamerInfo m_renderTargetCamerInfo;

    CPropAniInfo m_propAniInfo;

    CPcLvStatusInfo m_pcLvStatusInfo;

    CPcJobClassInfo m_pcJobClassInfo;

    CWeaponHitEffectInfo m_weaponHitEffectInfo;

    CPcSkillMotionByWeaponInfo m_pcSkillMotionByWeaponInfo;

    CPcWeaponDefenceMotionInfo m_pcWeaponDefenceMotionInfo;

    CPcEventEffectInfo m_pcEventEffectInfo;

    CItemMakeInfo m_itemMakeInfo;

    CMapTargetInfo m_mapTargetInfo;

    CModelsTypeInfo m_modelsTypeInfo;
    CEquipableJobInfo m_equipableJobInfo;

    CEquipableRaceInfo m_equipableRaceInfo;

    CWorldmapTargetInfo m_worldmapTargetInfo;

    CAniImageInfo m_aniImageInfo;

    CActivePropInfo m_activePropInfo;

    CLocalAreaInfo m_localAreaInfo;

    CMenuInfo m_menuInfo;

    CMecroCameraInfo m_mecroCameraInfo;

    CItemSubjectInfo m_itemSubjectInfo;

    CCommandMenuInfo m_commandMenuInfo;

    CLoadingScreenInfo m_loadingScreenInfo;

    CFacialExpression m_facialExpression;

    CNpcModelEffectInfo m_npcModelEffectInfo;
    CServerImageInfo m_serverImageInfo;

    CPcHeadRotAdjust m_pcHeadRotAdjust;

    CVehicleInfo m_vehicleInfo;

    CColorTableInfo m_colorTableInfo;

    CItemOptionInfo m_itemOptionInfo;

    CTagInfo m_tagInfo;

    int32_t m_inventorySlotCount = 0;
    uint32_t m_questListValue = 0;
    std::vector<STalkEntry> m_talkData;
    int64_t m_talkTarget = 0;
    float m_talkTargetHeading = 0.0f;
    uint8_t m_inventoryListFlag = 0;
    int32_t m_money = 0;
    SItemData m_lastInventoryItem;
    SItemData m_lastInventoryItemCopy;
    SItemData m_pendingLinkItem;
    std::string m_pendingLinkText;
    UIFont m_pendingLinkFont;
    int32_t m_inventoryCountChange = 0;
    int32_t m_dropItem = 0;
    int32_t m_dropItemCount = 0;
    std::map<int32_t, SItemData> m_inventory;
    std::vector<SMoveSlotItem> m_pendingMoves;
    std::map<int32_t, SItemData> m_learnedSkills;
    SItemData m_lastBankItem;
    int32_t m_bankSlotCount = 0;
    int32_t m_bankMoney = 0;
    std::map<int32_t, SItemData> m_bank;
    int32_t m_lastSkillChanged = -1;

    // A deque: the selection points into it and must survive later additions.
    std::deque<SServerInfo> m_servers;
    const SServerInfo* m_pSelectedServer = nullptr;

    int32_t m_myPartyIndex = -1;
    int32_t m_partyLeaderIndex = -1;
    std::string m_partyName;
    uint8_t m_bPartyLeader = 0;
    uint8_t m_bInParty = 0;
    std::map<int32_t, SPartyMemberInfo> m_partyMembers;
    int32_t m_partyLootOption = 0;
    int32_t m_selectedPartyMember = -1;
    std::string m_partyInviter;
    std::string m_invitingPartyName;
    SPartyMemberInfo m_removedPartyMember;
    uint8_t m_bShowPartyMemberState = 1;

    std::deque<SPostInfo> m_posts;
    SPostDetail m_postDetail;
    int32_t m_deletedPostId = 0;
    int32_t m_unreadPostCount = 0;
    int32_t m_takenPostItem = -1;
    SGuildInfo m_guildInfo;
    std::map<int32_t, SGuildMember> m_guildMembers;
    int32_t m_removedGuildMember = 0;
    int32_t m_addedGuildMember = 0;
    int32_t m_changedGuildMember = 0;
    int32_t m_selectedGuildMember = 0;
    SItemData m_sendPostItem;

    static CGameInfo* ms_gameInfo;
    SCurrentMapInfo m_currentMapInfo;
    bool m_bFirstRun = true;
    // quest state
    std::deque<int32_t> m_boardQuests;
    std::deque<SQuestState> m_quests;
    std::deque<int32_t> m_checkedQuests;
    std::map<int32_t, SQuestIcon> m_questIconNpcs;
    std::deque<int32_t> m_freeQuestIconSlots;
    int32_t m_questRewardSlot = 0;
    int32_t m_removedQuestIconSlot = -1;
    int32_t m_guildTrainingQuestCount = 0;
    int32_t m_questDialogQuestId = 0;
    int32_t m_questDialogChoice = -1;
    std::string m_questDialogText;
    uint8_t m_questDialogInfoMode = 1;
    std::map<int64_t, SQuestIcon> m_villagerIcons;
    std::deque<int32_t> m_freeVillagerIconSlots;
    int32_t m_removedVillagerIconSlot = -1;
    std::deque<int32_t> m_savedCheckedQuests;
    int32_t m_offeredQuestSelection = 0;
    int32_t m_myQuestSelection = 0;
    int32_t m_lastChangedQuest = -1;

    CMinimapInfo m_minimapInfo; // declared after the quest state

    bool m_bHasTarget = false;
    int32_t m_worldMapSelectedArea = -1;
    float m_worldMapTranslucency = 1.0f;
    std::string m_lastChatMessage;
    int32_t m_lastChatType = 0;
    uint32_t m_chatSendType = 0;
    int64_t m_selectedObjectId = -1;
    int32_t m_currentLocalArea = -1;
    bool m_bPartyStatusOn = false;

    // quick slots
    int32_t m_lastQuickSlotIndex = -1;
    int32_t m_lastQuickSlotBar = -1;
    int32_t m_quickSlotTab = 0;
    QuickSlotMap m_quickSlots[gameInfo::QUICK_SLOT_TYPE_SIZE];
    std::vector<int32_t> m_commandSlots;
    std::deque<SSavedQuickSlot> m_savedQuickSlots;
    bool m_bQuickSlotFileMissing = true;
    // The name the slots were last loaded for (empty: none, or a refused name), how many slot
    // entries its file held, and whether a slot has been taken off a bar since (by the player, or
    // with the item or skill it held).
    std::string m_quickSlotOwner;
    size_t m_quickSlotsLoaded = 0;
    bool m_bQuickSlotRemoved = false;

    // cool times and casting
    std::map<int32_t, SCoolTime> m_coolTimes;
    int32_t m_castingTime = 0;
    int32_t m_castingAttr = 0;

    // looting, merchant and trade
    int32_t m_lootScroll = 0;
    std::map<int32_t, SItemData> m_lootItems;
    std::deque<SItemData> m_merchantItems;
    int32_t m_merchantSelectedItem = -1;
    int32_t m_merchantSelectedPrice = 0;
    int32_t m_merchantBuyCount = 0;
    uint8_t m_merchantKind = 0;
    std::map<int32_t, SItemData> m_ownTradeItems;
    std::map<int32_t, SItemData> m_otherTradeItems;
    int32_t m_tradeState = 1;
    int32_t m_ownTradeMoney = 0;
    int32_t m_otherTradeMoney = 0;
    uint8_t m_bTradeItemChanged = 1;
    int64_t m_tradePartner = 0;

    // equipment
    std::map<uint8_t, SEquipItem> m_combatEquip;
    std::map<uint8_t, SEquipItem> m_lifeEquip;
    SEquipItem m_lastEquipChange;
    SEquipItem m_lifeEquipSpare;
    uint8_t m_bLastEquipChangeIsEquip = 1;
    int32_t m_equipTabMode = 1;
    SItemData m_combatEquipStash;
    SItemData m_lifeEquipStash;
    int32_t m_wornEquipSlot = 0;
    int32_t m_repairAllCost = 0;
    int32_t m_repairCost = 0;
    SItemData m_jewelItem;
    STooltipRequest m_tooltipRequest;
    uint8_t m_bUsingSlotItem = 0;
    int32_t m_usingSlotItem = -1;
    int32_t m_compositionItem = -1;

    // character creation, buffs, options, making, tooltips
    int32_t m_characterMakePage = 0;
    uint8_t m_characterMakeFlag = 0;
    int32_t m_characterMakeValue = 0;
    std::map<int32_t, SBuffState> m_playerBuffs;
    std::map<int64_t, std::deque<SBuffState>> m_objectBuffs;
    int32_t m_comboSkill = -1;
    int32_t m_itemInfoTypeId = 0;
    float m_loadingProgress = 0.0f;
    SGraphicOptions m_appliedGraphicOptions;
    SGraphicOptions m_graphicOptions;
    SSoundOptions m_soundOptions;
    SOptionFlags m_optionFlags;
    uint8_t m_bAutoLoot = 0;
    int32_t m_autoLootKind = 0;
    int64_t m_autoLootTarget = 0;
    uint8_t m_bLootAll = 0;
    uint8_t m_bAutoLootShiftOnly = 0;
    uint8_t m_bWhisperPopup = 0;
    uint8_t m_bShowMonsterName = 0;
    uint8_t m_bShowVillagerName = 0;
    uint8_t m_bShowMerchantName = 0;
    uint8_t m_bShowPcName = 0;
    uint8_t m_bShowPlayerName = 0;
    uint8_t m_bQuickSlotAltVisibility = 0;
    uint8_t m_bQuickSlotCtrlVisibility = 0;
    uint8_t m_bMouseClickSwap = 0;
    uint8_t m_bLeftClickAttack = 0;
    uint8_t m_bMouseMove = 0;
    uint8_t m_bShowHelmet = 1;
    SItemMakeState m_itemMakeState;
    uint8_t m_bItemMakeRefresh = 0;
    uint8_t m_bItemMakeBusy = 0;
    int32_t m_itemMakeRepeatCount = 1;
    uint32_t m_currentMakingId = 0;
    uint32_t m_currentProcessingId = 0;
    int32_t m_itemMakeInfoValid = 1;
    SStuffMakeState m_stuffMakeState;
    std::map<int32_t, SItemData> m_stuffItems;
    std::map<int32_t, SItemData> m_stuffResults;
    int32_t m_makingSkill = 0;
    int32_t m_makingKind = 0;
    SSkillInfo m_groundSkill;
    int32_t m_attackState[2] = {0, 0};
    std::string m_tooltipText;

    // the remaining game state
    SServerClock m_serverClock;
    SBreathGauge m_breathGauge;
    int32_t m_worldMapTarget = -1;
    int32_t m_savedMapTarget = -1;
    SMapViewRect m_mapViewRect;
    int32_t m_merchantPrice = 0;
    int32_t m_missionZoneTicket = 0;
    int32_t m_chosenCombatJob = -1;
    SSkillInfo m_placeTargetSkill;
    std::map<int64_t, std::vector<uint8_t>> m_sightCharacters;
    std::deque<std::vector<uint8_t>> m_learnableSkills;
    SServerImage m_serverImage;
    uint8_t m_bFirstEntry = 1;
    NiPoint3 m_positionOffset;
    NiPoint3 m_positionOffset2;

    // ---- network stand-ins (see the public block)
    bool m_bExceptionBox = false;
    std::vector<SCharacterInfo> m_characterList;
    int32_t m_selectedCharacter = -1;
    uint32_t m_loginQueueOrder = 0;
    SCharacterCreation m_characterCreation;
    std::string m_createdCharacterName;
    bool m_bCharacterCreated = false;
    bool m_bEnteredZone = false;
    int32_t m_familyNameIndex = 0;
    std::string m_playerName;
    std::string m_playerFullName;
    float m_playerFloatA = 1.0f;
    float m_playerFloatB = 1.0f;
    bool m_bStuffMakeRefresh = false;
    uint64_t m_playerId = 0;
    // ---- end of the network stand-ins
    bool m_bHasRemovedPartyMember = false;
    int32_t m_savedWorldMapSelection[4] = {0, 0, 0, 0};
};

// The string id of a system message, through the game state.
int32_t GetSystemTextStringId(int32_t messageId);
// Equip slot of an equipment element -> appearance part index, or -1.
int32_t GetEquipPartIndex(int32_t equipSlot);
// Item type -> category: 20 for equipment (types below 20), 97 to 103 themselves, else -1.
int32_t GetItemCategory(int32_t type);
// Copies the grass switch of the graphic options into the two grass flags of the streaming.
void SetGrassOption(bool grass);
