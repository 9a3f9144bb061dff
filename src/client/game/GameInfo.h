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
// includes (t9a)
#include "client/tables/BuffInfo.h"
#include "client/tables/EventEffectInfo.h"
#include "client/tables/PcAttackAniInfo.h"
#include "client/tables/PcSkillMotionByWeaponInfo.h"
#include "client/tables/SkillEffectInfo.h"

// includes (t9b)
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

// includes (t9c)

// includes (gs9)

#include "platform/os/Registry.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace gameInfo
{
constexpr int32_t QUICK_SLOT_TYPE_SIZE = 6;
}

// The map of the next game-mode entry.
struct SMapInfo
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

struct SQuickSlotItem
{
    int32_t type = 0;
    int32_t id = 0;
};
typedef std::map<int32_t, SQuickSlotItem> QuickSlotMap;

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
    bool firstRun = true;   // the options file was not found
    SMapInfo startMap;      // the first game-mode entry
    SGameInfoStartSettings() { playerShape.SetDefault(); }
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

struct SPostDetail
{
    int32_t postId = -1;
    std::string sender;
    std::string subject;
    std::string text;
    std::deque<std::pair<int32_t, int32_t>> attachments;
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
    int32_t GetItemModelId(int32_t itemId) const { return m_itemInfo.GetModelId(itemId); }
    bool GetItemText(int32_t itemId, const char*& imageName, const char*& name) const
    {
        return m_itemInfo.GetItemText(itemId, imageName, name);
    }
    const SSkillInfo* GetSkillInfo(int32_t skillId) const { return m_skillInfo.GetSkillInfo(skillId); }
    const SModelInfo* GetModelInfo(int32_t modelId) const { return m_modelsInfo.GetModelInfo(modelId); }
    void ReloadModelsInfo() { m_modelsInfo.Load(); }

    // ---- registry ("SOFTWARE\Morvath" under HKEY_CURRENT_USER)
    const char* ReadRegistryString(const char* subKey, const char* valueName);
    LSTATUS WriteRegistryString(const char* valueName, const char* text);

    // ---- server list
    void AddServer(const SServerInfo& server) { m_servers.push_back(server); }
    // Empties the list; the selection goes with it.
    void ClearServers();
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
    void SetPlayerAppearance(const SPcShape& shape) { m_playerShape = shape; }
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
    void SetDropItem(int32_t serial) { m_dropItem = serial; }
    void SetDropItemCount(int32_t count) { m_dropItemCount = count; }
    const SItemData& GetLastInventoryItem() const { return m_lastInventoryItem; }
    const SItemData& GetLastInventoryItemCopy() const { return m_lastInventoryItemCopy; }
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

    // ---- learned skills
    void ClearLearnedSkills() { m_learnedSkills.clear(); }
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
    void ClearPosts() { m_posts.clear(); }
    SPostInfo* FindPost(int32_t postId);
    void RemovePost(int32_t postId);
    void SetPostDetail(int32_t postId, const char* sender, const char* subject, const char* text,
                       const std::deque<std::pair<int32_t, int32_t>>& attachments);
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
    int32_t GetAddedGuildMember() const { return m_addedGuildMember; }
    int32_t GetRemovedGuildMember() const { return m_removedGuildMember; }
    void ClearGuildInfo();

    // The application modes' view of the game state: the current map, the login scenes, the
    // run flags and the quick slots (the quick-slot file and the camera tables come later).
    SMapInfo* GetCurrentMapInfo() { return &m_currentMapInfo; }
    void SetCurrentMapInfo(const SMapInfo& info);
    void ResetFrameClock();
    bool TakeFirstLoginFlag() { return TakeShowCompanyLogo(); }
    bool IsFirstRun() const { return m_bFirstRun; }
    void PlayBgm(int32_t musicId);
    bool IsPrologueRequested() const { return m_bPrologueRequested; }
    bool TakeEnterWorldFlag();
    void LoadQuickSlotItem();
    void RelinkQuickSlotItems(int32_t kind);
    void RestoreCheckedQuests();
    void SaveQuickSlotItem();
    QuickSlotMap& GetQuickSlotMap(int32_t slotType);
    void SetHasTarget(bool hasTarget) { m_bHasTarget = hasTarget; }
    void SetWorldMapSelectedArea(int32_t area) { m_worldMapSelectedArea = area; }
    bool IsPartyStatusOn() const { return m_bPartyStatusOn; }

    // ---- table access: combat tables (t9a)
    const SEffectKeys* GetSkillStateEffect(int32_t skillId, int32_t skillState) const;
    const std::vector<int32_t>* GetSkillDamageEffectList(int32_t skillId) const;
    int32_t GetSkillMixMotionId(int32_t skillId) const;
    const SBuffInfo* GetBuff(int32_t buffId) const;
    const char* GetBuffDetail(int32_t buffId, int32_t buffLv) const;
    const SEffectInfo* GetEffectInfo(int32_t effectTypeId) const;
    const std::vector<int32_t>* GetResultStateEffectList(int32_t resultKind, int32_t attribute) const;
    float GetPcAttackAniValue(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    void GetPcAttackAniIds(int32_t tribeGender, int32_t weaponType, int32_t n, int32_t& aniId,
                           int32_t& mixAniId) const;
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

    // ---- table access: item and character tables (t9b)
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
    int32_t GetGageType(int32_t kind, int32_t typeId) const { return m_pcJobClassInfo.GetGageType(kind, typeId); }
    int32_t GetLevelExp(int32_t level, int32_t levelType) const { return m_pcLvStatusInfo.GetExp(level, levelType); }

    // ---- table access: world and interface tables (t9c)

    // ---- network stand-ins: what the login and zone-entry handlers need that the game
    // state does not hold yet. Building the game state replaces them from inside.
    static constexpr uint32_t PC_STATUS_SIZE = 176;
    struct SExceptionMessage
    {
        std::string text;
        int32_t kind; // 0 notice window, 1 message box
    };
    void ShowMessageBox(const char* text, int32_t owner, int32_t x, int32_t y);
    void SetExceptionBoxShown(bool shown) { m_bExceptionBox = shown; }
    const SExceptionMessage* GetExceptionMessage(int32_t type) const;
    const std::vector<SCharacterInfo>& GetCharacterList() const { return m_characters; }
    void ClearCharacterList() { m_characters.clear(); }
    void AddCharacter(const uint8_t* record);
    void RemoveCharacter(uint32_t slot);
    void SetSelectedCharacterIndex(int32_t index) { m_selectedCharacter = index; }
    int32_t GetSelectedCharacterIndex() const { return m_selectedCharacter; }
    void SetLoginQueueOrder(uint32_t order) { m_loginQueueOrder = order; }
    uint32_t GetLoginQueueOrder() const { return m_loginQueueOrder; }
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
    void SetPcStatus(const uint8_t* record);
    const uint8_t* GetPcStatus() const { return m_pcStatus; }
    void SetLifeJob(uint8_t job) { m_lifeJob = job; }
    void SetCombatJob(uint8_t job) { m_combatJob = job; }
    uint8_t GetCombatJob() const { return m_combatJob; }
    void SetJobClass(uint8_t jobClass) { m_jobClass = jobClass; }
    uint8_t GetJobClass() const { return m_jobClass; }
    void SetEquipTabMode(int32_t mode) { m_equipTabMode = mode; }
    void SetPlayerFloat1(float value) { m_playerFloat1 = value; }
    void SetPlayerFloat2(float value) { m_playerFloat2 = value; }
    void ClearObjectBuffs() {}
    void SetStuffMakeRefresh(bool refresh) { m_bStuffMakeRefresh = refresh; }
    void SetStreamGaugeState(int32_t state) { m_streamGaugeState = state; }
    void ResetZoneCollections() {}
    void ClearSkillList() {}
    void ClearContinuousEffects() {}
    void SetPlayerId(uint64_t id) { m_playerId = id; }
    uint64_t GetPlayerId() const { return m_playerId; }
    // The latency offset SetLatency stored (the measured latency + 500).
    uint32_t GetLatency() const { return static_cast<uint32_t>(m_latencyOffset); }
    bool IsLatencyKnown() const { return m_bLatencySet; }
    // ---- end of the network stand-ins

private:
    explicit CGameInfo(const SGameInfoStartSettings& settings);
    ~CGameInfo();
    CGameInfo(const CGameInfo&) = delete;
    CGameInfo& operator=(const CGameInfo&) = delete;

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

    CStringTable m_stringTable;
    CSystemText m_systemText;
    CItemInfo m_itemInfo;
    CSoundInfo m_soundInfo;
    CModelsInfo m_modelsInfo;
    CNameInfo m_nameInfo;

    CEffectInfo m_effectInfo;

    CSkillEffectInfo m_skillEffectInfo;

    // table 9: CQuestInfo m_questInfo (t9c)

    CSkillInfo m_skillInfo;
    CPcAttackAniInfo m_pcAttackAniInfo;

    pcCameraTall m_pcCameraTall;

    CResultStateEffectInfo m_resultStateEffectInfo;

    CNpcSkillEffectInfo m_npcSkillEffectInfo;

    CPcSkillAttackAniInfo m_pcSkillAttackAniInfo;

    CNpcSkillAttackAniInfo m_npcSkillAttackAniInfo;

    // table 17: CServerErrorInfo m_serverErrorInfo (t9c)

    CPcCustomizingInfo m_pcCustomizingInfo;

    CPcSelectslotInfo m_pcSelectslotInfo;

    CLoginModeCamerInfo m_loginModeCamerInfo;

    // table 21: CEmoticonInfo m_emoticonInfo (t9c)

    CEventEffectInfo m_eventEffectInfo;

    CBuffInfo m_buffInfo;

    CHitNumberInfo m_hitNumberInfo;

    CRenderTargetCamerInfo m_renderTargetCamerInfo;

    // table 26: CPropAniInfo m_propAniInfo (t9c)

    CPcLvStatusInfo m_pcLvStatusInfo;

    CPcJobClassInfo m_pcJobClassInfo;

    CWeaponHitEffectInfo m_weaponHitEffectInfo;

    CPcSkillMotionByWeaponInfo m_pcSkillMotionByWeaponInfo;

    CPcWeaponDefenceMotionInfo m_pcWeaponDefenceMotionInfo;

    CPcEventEffectInfo m_pcEventEffectInfo;

    CItemMakeInfo m_itemMakeInfo;

    // table 34: CMapTargetInfo m_mapTargetInfo (t9c)

    CModelsTypeInfo m_modelsTypeInfo;
    CEquipableJobInfo m_equipableJobInfo;

    CEquipableRaceInfo m_equipableRaceInfo;

    // table 38: CWorldmapTargetInfo m_worldmapTargetInfo (t9c)

    // table 39: CAniImageInfo m_aniImageInfo (t9c)

    // table 40: CActivePropInfo m_activePropInfo (t9c)

    // table 41: CLocalAreaInfo m_localAreaInfo (t9c)

    // table 42: CMenuInfo m_menuInfo (t9c)

    CMecroCameraInfo m_mecroCameraInfo;

    CItemSubjectInfo m_itemSubjectInfo;

    // table 45: CCommandMenuInfo m_commandMenuInfo (t9c)

    // table 46: CLoadingScreenInfo m_loadingScreenInfo (t9c)

    // table 47: CFacialExpression m_facialExpression (t9c)

    CNpcModelEffectInfo m_npcModelEffectInfo;
    // table 49: CServerImageInfo m_serverImageInfo (t9c)

    CPcHeadRotAdjust m_pcHeadRotAdjust;

    // table 51: CVehicleInfo m_vehicleInfo (t9c)

    // table 52: CColorTableInfo m_colorTableInfo (t9c)

    CItemOptionInfo m_itemOptionInfo;

    CTagInfo m_tagInfo;

    int32_t m_inventorySlotCount = 0;
    int32_t m_money = 0;
    SItemData m_lastInventoryItem;
    SItemData m_lastInventoryItemCopy;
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
    SMapInfo m_currentMapInfo;
    float m_accumFrameTime = 0.0f;
    uint32_t m_frameStartTime = 0;
    bool m_bFirstRun = true;
    bool m_bPrologueRequested = true;
    bool m_bEnterWorld = true;
    // quest state (gs9)

    // table 55: CMinimapInfo m_minimapInfo (t9c), declared after the quest state

    QuickSlotMap m_quickSlots[gameInfo::QUICK_SLOT_TYPE_SIZE];
    bool m_bHasTarget = false;
    int32_t m_worldMapSelectedArea = -1;
    bool m_bPartyStatusOn = false;

    // ---- network stand-ins (see the public block)
    bool m_bExceptionBox = false;
    std::vector<SCharacterInfo> m_characters;
    int32_t m_selectedCharacter = -1;
    uint32_t m_loginQueueOrder = 0;
    SCharacterCreation m_characterCreation;
    std::string m_createdCharacterName;
    bool m_bCreatedCharacter = false;
    bool m_bEnteredZone = false;
    int32_t m_familyNameIndex = 0;
    std::string m_playerName;
    std::string m_playerFullName;
    uint8_t m_pcStatus[PC_STATUS_SIZE] = {};
    uint8_t m_lifeJob = 0;
    uint8_t m_combatJob = 0;
    uint8_t m_jobClass = 0;
    int32_t m_equipTabMode = 0;
    float m_playerFloat1 = 0.0f;
    float m_playerFloat2 = 0.0f;
    bool m_bStuffMakeRefresh = false;
    int32_t m_streamGaugeState = 0;
    uint64_t m_playerId = 0;
    // ---- end of the network stand-ins
};

// The string id of a system message, through the game state.
int32_t GetSystemTextStringId(int32_t messageId);
// Equip slot of an equipment element -> appearance part index, or -1.
int32_t GetEquipPartIndex(int32_t equipSlot);
// Item type -> category: 20 for equipment (types below 20), 97 to 103 themselves, else -1.
int32_t GetItemCategory(int32_t type);
