/*
 * Keeps the client's game state in one object: the loaded tables, the items, skills, party, guild
 * and mail of the player, the server list and clock, and registry access. The constructor loads
 * the tables first and then sets the starting state and options. Update methods change the maps
 * and lists and often note the last change in separate fields, so the item or member concerned can
 * be read after the call. Some of them also send an event or play a sound through the UIManager,
 * which is skipped while no UIManager exists. Table getters hand the request on to the table
 * object that holds the data.
 */
#include "client/game/GameInfo.h"
#include "platform/os/ByteOrder.h"

#include "client/tables/TableUtil.h"
#include "client/ui/core/UIBufIconSet.h"
#include "client/ui/core/UIManager.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"
#include "client/util/Singleton.h"

#include <cstdlib>
#include <cstring>

// Create assigns this only after the constructor has returned, so code that runs during
// construction still finds null here.
CGameInfo* CGameInfo::ms_gameInfo = nullptr;

namespace
{} // namespace

// ---- party member element

int32_t SPartyMemberInfo::GetWord(size_t offset) const
{
    // A read that would run past the end of the element gives 0 instead.
    if (offset + 4 > ELEMENT_SIZE)
        return 0;
    return ReadLEI32(element + offset);
}

// The element is kept as raw bytes and each getter decodes it when called. SetPartyMember can
// therefore refresh many values with a single copy.
int32_t SPartyMemberInfo::GetIndex() const
{
    return GetWord(0);
}
int32_t SPartyMemberInfo::GetCombatLevel() const
{
    return GetWord(44);
}
int32_t SPartyMemberInfo::GetLifeLevel() const
{
    return GetWord(48);
}
int32_t SPartyMemberInfo::GetHp() const
{
    return GetWord(52);
}
int32_t SPartyMemberInfo::GetMaxHp() const
{
    return GetWord(56);
}
int32_t SPartyMemberInfo::GetMp() const
{
    return GetWord(60);
}
int32_t SPartyMemberInfo::GetMaxMp() const
{
    return GetWord(64);
}
int32_t SPartyMemberInfo::GetLp() const
{
    return GetWord(68);
}
int32_t SPartyMemberInfo::GetMaxLp() const
{
    return GetWord(72);
}

std::string SPartyMemberInfo::GetName() const
{
    // A name that fills its whole field has no closing zero, so the scan also stops at NAME_SIZE.
    const char* name = reinterpret_cast<const char*>(element + 4);
    size_t length = 0;
    while (length < NAME_SIZE && name[length] != '\0')
        ++length;
    return std::string(name, length);
}

int64_t SPartyMemberInfo::GetObjectId() const
{
    // Both halves pass through uint32_t before they are widened. Otherwise a low half of
    // 0xFFFFFFFF would be sign-extended and fill the high half too. With a high half of 1 the
    // result is 0x1FFFFFFFF.
    uint64_t low = static_cast<uint32_t>(ReadLEI32(element + 32));
    uint64_t high = static_cast<uint32_t>(ReadLEI32(element + 36));
    return static_cast<int64_t>(low | (high << 32));
}

// ---- table access: combat tables

const SEffectKeys* CGameInfo::GetSkillStateEffect(int32_t skillId, int32_t skillState) const
{
    // This and the table getters that follow add no checks of their own. What an unknown id gives
    // is decided by the table object.
    return m_skillEffectInfo.GetStateEffect(skillId, skillState);
}

const std::vector<int32_t>* CGameInfo::FindSkillDamageEffectList(int32_t skillId) const
{
    return m_skillEffectInfo.FindDamageEffectList(skillId);
}

const std::vector<int32_t>* CGameInfo::GetSkillDamageEffectList(int32_t skillId) const
{
    return m_skillEffectInfo.GetDamageEffectList(skillId);
}

int32_t CGameInfo::GetSkillMixMotionId(int32_t skillId) const
{
    return m_skillEffectInfo.GetMixMotionId(skillId);
}

const SBuffInfo* CGameInfo::GetBuff(int32_t buffId) const
{
    return m_buffInfo.GetBuff(buffId);
}

const char* CGameInfo::GetBuffDetail(int32_t buffId, int32_t buffLv) const
{
    return m_buffInfo.GetBuffDetail(buffId, buffLv);
}

const SEffectInfo* CGameInfo::GetEffectInfo(int32_t effectTypeId) const
{
    return m_effectInfo.GetEffectInfo(effectTypeId);
}

const std::vector<int32_t>* CGameInfo::GetResultStateEffectList(int32_t resultKind, int32_t attribute) const
{
    return m_resultStateEffectInfo.GetEffectList(resultKind, attribute);
}

float CGameInfo::GetPcAttackAniValue(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    return m_pcAttackAniInfo.GetHitTime(tribeGender, weaponType, n);
}

void CGameInfo::GetPcAttackAniIds(int32_t tribeGender, int32_t weaponType, int32_t n, int32_t& aniId,
                                  int32_t& mixAniId) const
{
    m_pcAttackAniInfo.GetAniIds(tribeGender, weaponType, n, aniId, mixAniId);
}

const std::vector<float>& CGameInfo::GetPcAttackAni(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    return m_pcAttackAniInfo.GetComboHitTimes(tribeGender, weaponType, n);
}

const SEffectKeys& CGameInfo::GetPcAttackRightEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    return m_pcAttackAniInfo.GetRightEffectKeys(tribeGender, weaponType, n);
}

const SEffectKeys& CGameInfo::GetPcAttackLeftEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    return m_pcAttackAniInfo.GetLeftEffectKeys(tribeGender, weaponType, n);
}

float CGameInfo::GetPcAttackAniRatio(int32_t tribeGender, int32_t weaponType) const
{
    return m_pcAttackAniInfo.GetAniRatio(tribeGender, weaponType);
}

bool CGameInfo::GetPcSkillAttackAni(int32_t skillId, int32_t tribeGender, int32_t comboIndex, int32_t& aniId,
                                    int32_t& mixAniId, float& hitTime) const
{
    return m_pcSkillAttackAniInfo.Get(skillId, tribeGender, comboIndex, aniId, mixAniId, hitTime);
}

bool CGameInfo::GetPcSkillAttackAniByWeapon(int32_t weaponType, int32_t tribeGender, int32_t& aniId, int32_t& mixAniId,
                                            float& hitTime) const
{
    return m_pcSkillAttackAniInfo.GetByWeapon(weaponType, tribeGender, aniId, mixAniId, hitTime);
}

bool CGameInfo::GetNpcSkillAttackAni(int32_t skillId, int32_t modelTypeId, int32_t comboIndex, int32_t& aniId,
                                     int32_t& mixAniId, float& hitTime) const
{
    return m_npcSkillAttackAniInfo.Get(skillId, modelTypeId, comboIndex, aniId, mixAniId, hitTime);
}

bool CGameInfo::IsSkillMotionByWeapon(int32_t skillId) const
{
    return m_pcSkillMotionByWeaponInfo.IsSkillMotionByWeapon(skillId);
}

const SEffectKeys* CGameInfo::GetSkillMotionByWeapon(int32_t weaponType, int32_t phase, int32_t tribeGender) const
{
    return m_pcSkillMotionByWeaponInfo.GetMotion(weaponType, phase, tribeGender);
}

const SDefenceMotionInfo* CGameInfo::GetDefenceMotion(int32_t weaponType) const
{
    return m_pcWeaponDefenceMotionInfo.GetDefenceMotion(weaponType);
}

const SEffectKeys* CGameInfo::GetEventEffect(int32_t eventId) const
{
    return m_eventEffectInfo.GetEventEffect(eventId);
}

const SEffectKeys* CGameInfo::GetPcEventEffect(int32_t eventId, int32_t tribeGender) const
{
    return m_pcEventEffectInfo.GetEventEffect(eventId, tribeGender);
}

const SEffectKeys* CGameInfo::GetNpcSkillEffectKeys(int32_t npcTypeId, int32_t attackIndex) const
{
    return m_npcSkillEffectInfo.GetEffectKeys(npcTypeId, attackIndex);
}

const SHitNumber* CGameInfo::GetHitNumber(int32_t hitTribeType, int32_t hitNumType) const
{
    return m_hitNumberInfo.GetHitNumber(hitTribeType, hitNumType);
}

int32_t CGameInfo::GetNpcHitEffect(int32_t hitNumType) const
{
    return m_weaponHitEffectInfo.GetNpcHitEffect(hitNumType);
}

int32_t CGameInfo::GetWeaponHitEffect(int32_t tribeGender, int32_t weaponMotionType, int32_t hitIndex) const
{
    return m_weaponHitEffectInfo.GetHitEffect(tribeGender, weaponMotionType, hitIndex);
}

int32_t CGameInfo::GetWeaponCriticalHitEffect(int32_t tribeGender, int32_t weaponMotionType, int32_t hitIndex) const
{
    return m_weaponHitEffectInfo.GetCriticalHitEffect(tribeGender, weaponMotionType, hitIndex);
}

int32_t CGameInfo::GetWeaponStreamHitEffect(int32_t tribeGender, int32_t weaponMotionType, int32_t hitIndex) const
{
    return m_weaponHitEffectInfo.GetStreamHitEffect(tribeGender, weaponMotionType, hitIndex);
}

// ---- table access: world and interface tables

bool CGameInfo::GetQuestIconImages(int32_t questGroup, int32_t questLevel, const char*& groupImage,
                                   const char*& levelImage) const
{
    // Levels of 3 and up give key 0, levels 0 to 2 give key 1, and negative levels give key 2. The
    // subtraction runs in 64 bits because the lowest 32-bit level minus 1 would overflow.
    const int64_t d = int64_t(questLevel) - 1;
    const int32_t levelKey = d >= 2 ? 0 : (d >= -1 ? 1 : 2);
    return m_questInfo.GetQuestIconImages(questGroup, levelKey, groupImage, levelImage);
}

SGameInfoStartSettings::SGameInfoStartSettings()
{
    playerShape.SetDefault();
    // The options of a start without an options file.
    optionFlags.mouseMove = 1;
    optionFlags.mouseClickSwap = 0;
    optionFlags.leftClickAttack = 1;
    optionFlags.whisperPopup = 1;
    optionFlags.showHelmet = 1;
    optionFlags.monsterName = optionFlags.villagerName = optionFlags.merchantName = 1;
    optionFlags.pcName = optionFlags.playerName = 1;
    optionFlags.quickSlotAltVisibility = optionFlags.quickSlotCtrlVisibility = 1;
    optionFlags.autoLooting = optionFlags.autoLootingShift = 1;
}

// ---- singleton

void CGameInfo::Create(const SGameInfoStartSettings& settings)
{
    KASSERT(NULL == ms_gameInfo);
    // A second call keeps the first instance and ignores the new settings.
    if (ms_gameInfo)
        return;
    ms_gameInfo = new CGameInfo(settings);
}

SINGLETON_DEFINE_DESTROY_AND_GET(CGameInfo, ms_gameInfo)

CGameInfo::CGameInfo(const SGameInfoStartSettings& settings)
{
    m_bShowCompanyLogo = settings.showCompanyLogo;
    m_bFirstRun = settings.firstRun;
    // The start map is copied before its direction is set below, or the copy would overwrite that
    // direction again.
    m_currentMapInfo = settings.startMap;
    // Seeding with the clock gives rand a different sequence from run to run.
    std::srand(timeGetTime());
    m_pcStatus.SetDefaultPairs();
    // The facing is always this diagonal, whatever the settings held. It has length 1, as
    // 0.7071068 squared is 0.5 and two of them are added.
    m_currentMapInfo.startDir[0] = 0.7071068f;
    m_currentMapInfo.startDir[1] = 0.7071068f;
    m_currentMapInfo.startDir[2] = 0.0f;

    // The tables this module owns, in their load order.
    m_stringTable.Load();
    m_systemText.Load();
    m_itemInfo.Load();
    m_soundInfo.Load();
    m_modelsInfo.Load();
    m_nameInfo.Load();

    m_effectInfo.Load();

    m_skillEffectInfo.Load();

    m_questInfo.Load();

    m_boardQuests.clear();
    m_quests.clear();

    m_minimapInfo.Load();

    m_skillInfo.Load();
    m_pcAttackAniInfo.Load();

    m_pcCameraTall.Load();

    m_resultStateEffectInfo.Load();

    m_npcSkillEffectInfo.Load();

    m_pcSkillAttackAniInfo.Load();

    m_npcSkillAttackAniInfo.Load();

    m_serverErrorInfo.Load();

    m_pcCustomizingInfo.Load();

    m_pcSelectslotInfo.Load();

    m_loginModeCamerInfo.Load();

    m_emoticonInfo.Load();

    m_eventEffectInfo.Load();

    m_buffInfo.Load();

    m_hitNumberInfo.Load();

    m_renderTargetCamerInfo.Load();

    m_propAniInfo.Load();

    m_pcLvStatusInfo.Load();

    m_pcJobClassInfo.Load();

    m_weaponHitEffectInfo.Load();

    m_pcSkillMotionByWeaponInfo.Load();

    m_pcWeaponDefenceMotionInfo.Load();

    m_pcEventEffectInfo.Load();

    m_itemMakeInfo.Load();

    m_mapTargetInfo.Load();

    m_modelsTypeInfo.Load();
    m_equipableJobInfo.Load();

    m_equipableRaceInfo.Load();

    m_worldmapTargetInfo.Load();

    m_aniImageInfo.Load();

    m_activePropInfo.Load();

    m_localAreaInfo.Load();

    m_menuInfo.Load();

    m_mecroCameraInfo.Load();

    m_itemSubjectInfo.Load();

    m_commandMenuInfo.Load();

    m_loadingScreenInfo.Load();

    m_facialExpression.Load();

    m_npcModelEffectInfo.Load();
    m_tagInfo.Load();
    m_serverImageInfo.Load();

    m_pcHeadRotAdjust.Load();

    m_vehicleInfo.Load();

    m_colorTableInfo.Load();

    m_itemOptionInfo.Load();

    // The records of the last change start as empty items. Their serial 0 is the one the inventory
    // and bank methods use for money.
    m_lastInventoryItem = SItemData::MakeEmpty(0);
    m_lastInventoryItemCopy = SItemData::MakeEmpty(0);
    m_lastBankItem = SItemData::MakeEmpty(0);
    m_commandSlots = {0, 1, 3, 4, 12, 13};
    m_jewelItem = SItemData::MakeEmpty(0);
    m_lifeEquipSpare.typeId = -1;
    ResetCharacterMakeInfo();
    m_playerShape = settings.playerShape;
    ClearPartyInfo();
    ClearGuildInfo();

    // The options: the graphics and sound switches as start-up set them, then the interface
    // switches of the options file, applied.
    ReadOptionSwitches();
    m_graphicOptions = m_appliedGraphicOptions;
    m_optionFlags = settings.optionFlags;
    // The mouse-move option also exists as a static of CGameWorld, so both have to be given the
    // same value.
    CGameWorld::ms_bMouseMove = m_optionFlags.mouseMove;
    SyncOptionFlags(true);
    InitTimeOfDay();
}

CGameInfo::~CGameInfo()
{
    // The key is opened only when it is first needed, so it may still be null here.
    if (m_hRegKey)
        RegCloseKey(m_hRegKey);
    m_hRegKey = nullptr;
}

// ---- text

void CGameInfo::ShowSystemMessage(int32_t messageId)
{
    // The leading colons pick the free function instead of the member of the same name. The free
    // one goes through the instance pointer and gives -1 when there is none.
    int32_t stringId = ::GetSystemTextStringId(messageId);
    std::string formatted;
    std::string text = GetStringText(stringId, formatted);
    ShowMessage(text.c_str());
}

void CGameInfo::ShowMessage(const char* text)
{
    // A message that comes before the UIManager exists is dropped, not kept for later.
    if (UIManager::IsCreated())
        UIManager::Get()->ShowErrorMessage(text);
}

int32_t GetSystemTextStringId(int32_t messageId)
{
    CGameInfo* gameInfo = CGameInfo::Get();
    return gameInfo ? gameInfo->GetSystemTextStringId(messageId) : -1;
}

// ---- registry

namespace
{
// Opens (creating it when needed) "SOFTWARE\Morvath" into key, the key the writes go to.
bool GameInfoOpenGameRegistryKey(HKEY& key)
{
    // An open key is used again for the life of the object. After a failure the key is set back to
    // null, so the next call tries once more.
    if (key)
        return true;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Morvath", 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, &disposition) != ERROR_SUCCESS)
        key = nullptr;
    return key != nullptr;
}
} // namespace

// Reads open the key they name only for the read: the key the game's own values are written to
// is always "SOFTWARE\Morvath", whatever a script read before.
const char* CGameInfo::ReadRegistryString(const char* subKey, const char* valueName)
{
    // The result points into m_registryText, so it holds only until the next read. A missing key,
    // a missing value and an empty value all give an empty string.
    m_registryText.clear();
    HKEY key = nullptr;
    if (!subKey || RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        // When the named key cannot be opened, the game's own key is opened or created, but
        // nothing is read from it.
        GameInfoOpenGameRegistryKey(m_hRegKey);
        return m_registryText.c_str();
    }
    BYTE buffer[1024];
    // The size goes in as the room in the buffer and comes back as the number of bytes stored. A
    // value of more than 1024 bytes makes the query fail, which gives an empty string.
    DWORD size = sizeof(buffer);
    DWORD type = 0;
    if (RegQueryValueExA(key, valueName, nullptr, &type, buffer, &size) == ERROR_SUCCESS)
    {
        // Registry strings need not be stored with a closing zero, so the scan is also bounded by
        // the number of bytes received.
        size_t length = 0;
        while (length < size && length < sizeof(buffer) && buffer[length] != 0)
            ++length;
        m_registryText.assign(reinterpret_cast<const char*>(buffer), length);
    }
    RegCloseKey(key);
    return m_registryText.c_str();
}

LSTATUS CGameInfo::WriteRegistryString(const char* valueName, const char* text)
{
    // Null is written as an empty string, since strlen below cannot take null.
    if (!text)
        text = "";
    if (!GameInfoOpenGameRegistryKey(m_hRegKey))
        return ERROR_ACCESS_DENIED;
    // The size of a REG_SZ value includes the closing zero, hence the added 1.
    return RegSetValueExA(m_hRegKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>(std::strlen(text) + 1));
}

// ---- server list and clock

void CGameInfo::ClearServerList()
{
    m_servers.clear();
    // The selection points at an element of m_servers and would dangle once the list is empty.
    m_pSelectedServer = nullptr;
}

void CGameInfo::SelectServer(const char* name)
{
    if (!name)
        return;
    // The loop runs to the end, so the last of several servers with the same name is selected. An
    // unknown name keeps the former selection.
    for (const SServerInfo& server : m_servers)
        if (server.name == name)
            m_pSelectedServer = &server;
}

void CGameInfo::SetServerTime(uint32_t serverTime)
{
    // The difference is kept modulo 2^32. With a server time of 1000 and a local clock of 4000 it
    // is 4294964296, which stands for -3000.
    m_serverTimeOffset = static_cast<uint32_t>(serverTime - timeGetTime());
    m_bServerTimeSet = true;
}

void CGameInfo::SetLatency(uint32_t latency)
{
    // A fixed 500 is added to the latency, so 80 is stored as 580.
    m_latencyOffset = static_cast<uint32_t>(latency + 500u);
    m_bLatencySet = true;
}

uint64_t CGameInfo::GetServerTime() const
{
    // The sum is formed in 64 bits and may pass 2^32, and its low 32 bits are the server's clock.
    // In the example of SetServerTime, 4000 + 4294964296 is 4294968296, whose low 32 bits are
    // 1000.
    return uint64_t(timeGetTime()) + m_serverTimeOffset;
}

uint64_t CGameInfo::GetServerTimeWithLatency() const
{
    return uint64_t(timeGetTime()) + m_serverTimeOffset + m_latencyOffset;
}

bool CGameInfo::TakeShowCompanyLogo()
{
    // The flag is cleared as it is read, so only the first call can give true.
    bool show = m_bShowCompanyLogo;
    m_bShowCompanyLogo = false;
    return show;
}

// ---- inventory and bank

SItemData CGameInfo::BuildItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability, int32_t serial,
                               int32_t extraValue, uint8_t usable, const SItemOptionBlock& options,
                               int32_t container) const
{
    SItemData item;
    // The type id comes from the server: one the item table lacks gets an empty name and no
    // item type, with a debug report instead of a dialog.
    if (const SItemInfo* info = m_itemInfo.FindItemInfo(typeId))
    {
        item.name = info->name;
        item.imageName = info->imageName;
        item.itemType = info->type;
    }
    else
        DebugTrace("CGameInfo: item type %d of serial %d is not in the item table", typeId, serial);
    // These values are taken over as given, whether or not the table knew the type. An unknown
    // type still makes an item that can be found by its serial.
    item.typeId = typeId;
    item.durability = durability;
    item.maxDurability = maxDurability;
    item.count = count;
    item.extraValue = extraValue;
    item.stackFlag = count > 1 ? 1 : 0;
    item.serial = serial;
    item.container = container;
    item.optionBlock = options;
    item.sourceKind = gameInfo::SOURCE_INVENTORY_PACKET;
    item.usable = usable;
    return item;
}

void CGameInfo::AddInventoryItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability,
                                 int32_t serial, int32_t extraValue, uint8_t usable, const SItemOptionBlock& options)
{
    // Serial 0 stands for money: the count is the new amount, and no entry is made in the
    // inventory map.
    if (serial == 0)
    {
        m_money = count;
        m_lastInventoryItem.serial = 0;
        m_lastInventoryItem.name.clear();
        m_lastInventoryItemCopy = m_lastInventoryItem;
        // The change recorded here is the full amount, not the difference from the money held
        // before.
        m_inventoryCountChange = count;
        return;
    }
    SItemData item = BuildItem(typeId, count, durability, maxDurability, serial, extraValue, usable, options,
                               gameInfo::CONTAINER_INVENTORY);
    // An entry that already exists under this serial is left as it is by emplace.
    m_inventory.emplace(serial, item);
    m_lastInventoryItem = item;
    m_lastInventoryItemCopy = item;
    m_inventoryCountChange = count;
}

void CGameInfo::SetInventoryItemCount(int32_t serial, int32_t count)
{
    if (serial == 0)
    {
        // The difference has to be taken before m_money is overwritten, and in 64 bits so that the
        // subtraction cannot overflow. Going from 500 to 300 gives -200 and plays sound 33, going
        // from 500 to 800 gives 300 and plays sound 32. An unchanged amount gives 0 and also plays
        // 33.
        m_inventoryCountChange = static_cast<int32_t>(static_cast<int64_t>(count) - m_money);
        m_money = count;
        m_lastInventoryItem.serial = 0;
        m_lastInventoryItem.name.clear();
        m_lastInventoryItemCopy = m_lastInventoryItem;
        if (UIManager::IsCreated())
            UIManager::Get()->PlaySound(m_inventoryCountChange > 0 ? 32 : 33);
        return;
    }
    auto it = m_inventory.find(serial);
    if (it == m_inventory.end())
        return;
    // As with money, the old count is needed for the difference, so this comes before the new
    // count is stored.
    m_inventoryCountChange = static_cast<int32_t>(static_cast<int64_t>(count) - it->second.count);
    it->second.count = count;
    // The flag is only ever set here, so a stack that shrinks from 5 to 1 keeps it.
    if (count > 1)
        it->second.stackFlag = 1;
    m_lastInventoryItem = it->second;
    m_lastInventoryItemCopy = it->second;
}

void CGameInfo::SetInventoryItemDurability(int32_t serial, int32_t durability, int32_t maxDurability)
{
    auto it = m_inventory.find(serial);
    if (it == m_inventory.end())
        return;
    // An unknown serial has been ignored above. The count is not touched, so
    // m_inventoryCountChange keeps its value.
    it->second.durability = durability;
    it->second.maxDurability = maxDurability;
    m_lastInventoryItem = it->second;
    m_lastInventoryItemCopy = it->second;
}

void CGameInfo::UpdateInventoryItem(int32_t serial, int32_t count, int32_t durability, int32_t maxDurability,
                                    int32_t extraValue, const SItemOptionBlock& options)
{
    auto it = m_inventory.find(serial);
    if (it == m_inventory.end())
        return;
    // Only these fields are replaced. Name, image, type and container stay as they were when the
    // item was added.
    it->second.count = count;
    it->second.durability = durability;
    it->second.maxDurability = maxDurability;
    it->second.extraValue = extraValue;
    it->second.optionBlock = options;
    m_lastInventoryItem = it->second;
    m_lastInventoryItemCopy = it->second;
}

void CGameInfo::RemoveInventoryItem(int32_t serial)
{
    auto it = m_inventory.find(serial);
    if (it == m_inventory.end())
        return;
    // The count comes from the server: its negation is taken in 64 bits (the least count has none
    // in 32).
    m_inventoryCountChange = static_cast<int32_t>(-static_cast<int64_t>(it->second.count));
    // The item is copied before it is erased, so the copy still shows what was removed, while
    // m_lastInventoryItem becomes an empty item with the same serial. For a stack of 5 the
    // recorded change is -5.
    m_lastInventoryItemCopy = it->second;
    m_lastInventoryItem = SItemData::MakeEmpty(serial);
    m_inventory.erase(it);
    // The event goes out after the erase, so a window that redraws at once no longer finds the
    // item.
    UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
}

// The pointer leads into the map. It stays good while other items come and go, and ends with the
// removal of this one.
SItemData* CGameInfo::GetInventoryItem(int32_t serial)
{
    auto it = m_inventory.find(serial);
    return it == m_inventory.end() ? nullptr : &it->second;
}

int32_t CGameInfo::GetInventoryCountOfType(int32_t typeId) const
{
    // The map is ordered by serial and the first hit ends the search, so stacks are not added up.
    // With 3 pieces under serial 7 and 5 under serial 9, the result is 3.
    for (const auto& entry : m_inventory)
        if (entry.second.typeId == typeId)
            return entry.second.count;
    return 0;
}

void CGameInfo::AddPendingMove(const SMoveSlotItem& move)
{
    m_pendingMoves.push_back(move);
}

// Cuts the packet into whole records and only queues them; ApplyPendingMoves carries them out.
// Null records add nothing, and an incomplete record at the end is dropped with a debug report.
int32_t CGameInfo::AddPendingMoves(const uint8_t* records, size_t size)
{
    int32_t added = 0;
    for (size_t offset = 0; records && offset + SMoveSlotItem::BYTE_SIZE <= size; offset += SMoveSlotItem::BYTE_SIZE)
    {
        SMoveSlotItem move;
        move.Read(records + offset, size - offset);
        AddPendingMove(move);
        ++added;
    }
    if (records && size % SMoveSlotItem::BYTE_SIZE != 0)
        DebugTrace("CGameInfo: %zu trailing bytes of a slot-move packet dropped", size % SMoveSlotItem::BYTE_SIZE);
    return added;
}

void CGameInfo::ApplyPendingMoves()
{
    if (m_pendingMoves.empty())
        return;
    // Works in two passes: every item is first taken out of its source, and only then are the
    // items put in place. This is what makes a swap possible. When serial 3 goes to 5 and 5 goes
    // to 3, putting the first item in at once would find 5 still taken, and emplace would refuse
    // it.
    std::vector<SItemData> moved;
    moved.reserve(m_pendingMoves.size());
    for (const SMoveSlotItem& move : m_pendingMoves)
    {
        std::map<int32_t, SItemData>* source = nullptr;
        if (move.srcContainer == gameInfo::CONTAINER_INVENTORY)
            source = &m_inventory;
        else if (move.srcContainer == gameInfo::CONTAINER_BANK)
            source = &m_bank;
        if (!source)
        {
            DebugTrace("CGameInfo: slot move from unknown container %d dropped", move.srcContainer);
            continue;
        }
        // The target is checked before anything is taken out, so a move to an unknown container
        // leaves the item where it is.
        if (move.dstContainer != gameInfo::CONTAINER_INVENTORY && move.dstContainer != gameInfo::CONTAINER_BANK)
        {
            DebugTrace("CGameInfo: slot move to unknown container %d dropped", move.dstContainer);
            continue;
        }
        auto it = source->find(move.srcSerial);
        if (it == source->end())
            continue;
        // The copy must be made before the removal below, which erases the entry that the iterator
        // points to.
        SItemData copy(it->second);
        copy.serial = move.dstSerial;
        copy.container = move.dstContainer;
        moved.push_back(copy);
        if (move.srcContainer == gameInfo::CONTAINER_INVENTORY)
            RemoveInventoryItem(move.srcSerial);
        else
            RemoveBankItem(move.srcSerial);
        // Leaving the inventory for the bank also takes the item off the quick slots.
        if (move.srcContainer == gameInfo::CONTAINER_INVENTORY && move.dstContainer == gameInfo::CONTAINER_BANK)
            RemoveQuickSlotsOfItem(move.srcSerial);
    }
    for (const SItemData& item : moved)
    {
        if (item.container == gameInfo::CONTAINER_INVENTORY)
        {
            m_inventory.emplace(item.serial, item);
            // RemoveInventoryItem may have left an empty item in this field during the first pass.
            // Now it holds the item put in last.
            m_lastInventoryItem = item;
            UIManager::SendEventIfCreated(UIID_INVENTORY, EVENT_INVALIDATE);
        }
        else
        {
            auto inserted = m_bank.emplace(item.serial, SItemData(item));
            (void)inserted;
            m_lastBankItem = item;
            UIManager::SendEventIfCreated(UIID_BANK_BOARD, EVENT_INVALIDATE);
        }
    }
}

void CGameInfo::AddBankItem(int32_t typeId, int32_t count, int32_t durability, int32_t maxDurability, int32_t serial,
                            int32_t extraValue, uint8_t usable, const SItemOptionBlock& options)
{
    // Serial 0 is money here too, kept apart from the money in the inventory.
    if (serial == 0)
    {
        m_bankMoney = count;
        return;
    }
    SItemData item = BuildItem(typeId, count, durability, maxDurability, serial, extraValue, usable, options,
                               gameInfo::CONTAINER_BANK);
    m_bank.emplace(serial, item);
    m_lastBankItem = item;
}

void CGameInfo::SetBankItemCount(int32_t serial, int32_t count)
{
    // Unlike the inventory, the bank records no change of amount and plays no sound.
    if (serial == 0)
    {
        m_bankMoney = count;
        return;
    }
    auto it = m_bank.find(serial);
    if (it == m_bank.end())
        return;
    it->second.count = count;
    if (count > 1)
        it->second.stackFlag = 1;
    m_lastBankItem = it->second;
}

void CGameInfo::RemoveBankItem(int32_t serial)
{
    auto it = m_bank.find(serial);
    if (it == m_bank.end())
        return;
    m_bank.erase(it);
    // The empty item carries the removed serial, so the freed place can still be told.
    m_lastBankItem = SItemData::MakeEmpty(serial);
    UIManager::SendEventIfCreated(UIID_BANK_BOARD, EVENT_INVALIDATE);
}

SItemData* CGameInfo::GetBankItem(int32_t serial)
{
    auto it = m_bank.find(serial);
    return it == m_bank.end() ? nullptr : &it->second;
}

// ---- learned skills

void CGameInfo::AddLearnedSkill(int32_t skillId, int16_t level)
{
    // A learned skill is stored in the same item type as the inventory uses, with the skill id as
    // type id and the level as count.
    SItemData skill;
    skill.typeId = skillId;
    skill.itemType = gameInfo::ITEM_TYPE_SKILL;
    skill.count = level;
    skill.usable = 1;
    if (const SSkillInfo* info = m_skillInfo.FindSkillInfo(skillId))
    {
        skill.name = info->name;
        skill.imageName = info->imageName;
        // A skill starts out usable only if its chainSkill is -1. The others stay at 0 until
        // SetLearnedSkillUsable changes them. A skill the table lacks keeps the 1 set above.
        skill.usable = info->chainSkill == -1 ? 1 : 0;
    }
    else
        DebugTrace("CGameInfo: learned skill %d is not in the skill table", skillId);
    // Adding a skill that is already known changes nothing. A new level comes through
    // SetLearnedSkillLevel.
    m_learnedSkills.emplace(skillId, skill);
}

SItemData* CGameInfo::GetLearnedSkill(int32_t skillId)
{
    auto it = m_learnedSkills.find(skillId);
    return it == m_learnedSkills.end() ? nullptr : &it->second;
}

void CGameInfo::SetLearnedSkillLevel(int32_t skillId, int32_t level)
{
    auto it = m_learnedSkills.find(skillId);
    if (it == m_learnedSkills.end())
        return;
    // Set only after the skill was found, so this never names a skill the player has not learned.
    m_lastSkillChanged = skillId;
    it->second.count = level;
}

void CGameInfo::SetLearnedSkillUsable(int32_t skillId, uint8_t usable)
{
    auto it = m_learnedSkills.find(skillId);
    if (it == m_learnedSkills.end())
        return;
    m_lastSkillChanged = skillId;
    it->second.usable = usable;
}

// ---- party

void CGameInfo::ClearPartyInfo()
{
    DebugTrace("%s", "CGameInfo::ClearPartyInfo()");
    // The indexes go to -1, meaning no member. The copy of the member removed last is not touched
    // here and can still be read afterwards.
    m_selectedPartyMember = -1;
    m_myPartyIndex = -1;
    m_partyLeaderIndex = -1;
    m_partyName.clear();
    m_bPartyLeader = 0;
    m_bInParty = 0;
    m_partyMembers.clear();
    m_partyLootOption = 0;
}

bool CGameInfo::AddPartyMember(const uint8_t* element, size_t size)
{
    // The size is checked first because the copy below always reads ELEMENT_SIZE bytes.
    if (!element || size < SPartyMemberInfo::ELEMENT_SIZE)
    {
        DebugTrace("CGameInfo: party member element of %zu bytes dropped", size);
        return false;
    }
    SPartyMemberInfo member;
    std::memcpy(member.element, element, SPartyMemberInfo::ELEMENT_SIZE);
    // The key is the index inside the element itself. A member already stored under that index is
    // kept.
    m_partyMembers.emplace(member.GetIndex(), member);
    DebugTrace("add index(%d) combatJobTypeID(%d) lifeJobTypeID(%d)", member.GetIndex(), member.GetCombatJobTypeId(),
               member.GetLifeJobTypeId());
    DebugTrace("add party member name %s", member.GetName().c_str());
    return true;
}

bool CGameInfo::SetPartyMember(int32_t index, const uint8_t* status, size_t size)
{
    if (!status || size < SPartyMemberInfo::STATUS_SIZE)
    {
        DebugTrace("CGameInfo: party member status of %zu bytes dropped", size);
        return false;
    }
    auto it = m_partyMembers.find(index);
    if (it == m_partyMembers.end())
    {
        KASSERT_AS_FORMAT(false, "false", KTEXT("없는 파티 맴버 index(%d)"), index);
        return false;
    }
    // Only the status part is overwritten, so the remaining bytes of the element stay as
    // AddPartyMember stored them.
    std::memcpy(it->second.element + SPartyMemberInfo::STATUS_OFFSET, status, SPartyMemberInfo::STATUS_SIZE);
    DebugTrace("set index(%d) combatJobTypeID(%d) lifeJobTypeID(%d)", index, it->second.GetCombatJobTypeId(),
               it->second.GetLifeJobTypeId());
    return true;
}

void CGameInfo::RemovePartyMember(int32_t index)
{
    auto it = m_partyMembers.find(index);
    if (it == m_partyMembers.end())
    {
        KASSERT_AS_FORMAT(false, "false", KTEXT("지우려는 파티원의 index(%d)가 없다"), index);
        return;
    }
    // The member is copied before the erase destroys it, and the flag tells that the copy has been
    // filled.
    m_removedPartyMember = it->second;
    m_bHasRemovedPartyMember = true;
    m_partyMembers.erase(it);
}

SPartyMemberInfo* CGameInfo::FindPartyMember(int32_t index)
{
    auto it = m_partyMembers.find(index);
    return it == m_partyMembers.end() ? nullptr : &it->second;
}

// The map is keyed by party index, so an object id has to be searched for one member at a time.
SPartyMemberInfo* CGameInfo::FindPartyMemberByObjectId(int64_t objectId)
{
    for (auto& entry : m_partyMembers)
        if (entry.second.GetObjectId() == objectId)
            return &entry.second;
    return nullptr;
}

// Slots count the other members, never the player. With members 1 to 4 and the player leading as
// 1, slots 0 to 2 give 2, 3 and 4. If 1 leads and the player is 3, slot 0 gives the leader 1, slot
// 1 gives 2 and slot 2 gives 4. Slot 3 passes the size test in both cases, but nobody is left for
// it, so the result is null.
SPartyMemberInfo* CGameInfo::GetPartyMember(int32_t slot)
{
    if (slot < 0 || slot >= int32_t(m_partyMembers.size()))
        return nullptr;
    if (m_bPartyLeader)
    {
        int32_t n = 0;
        for (auto& entry : m_partyMembers)
        {
            if (entry.first == m_myPartyIndex || entry.first == m_partyLeaderIndex)
                continue;
            if (n++ == slot)
                return &entry.second;
        }
        return nullptr;
    }
    // For a player who does not lead, the first slot is reserved for the leader, wherever the
    // leader's index falls in the map.
    if (slot == 0)
    {
        for (auto& entry : m_partyMembers)
            if (entry.first == m_partyLeaderIndex && entry.first != m_myPartyIndex)
                return &entry.second;
        KASSERT_AS_FORMAT(false, "false", KTEXT("party master를 찾을수 없다."));
        return nullptr;
    }
    // Counting starts at 1 because slot 0 belongs to the leader, who is passed over in this loop.
    int32_t n = 1;
    for (auto& entry : m_partyMembers)
    {
        if (entry.first == m_myPartyIndex || entry.first == m_partyLeaderIndex)
            continue;
        if (n++ == slot)
            return &entry.second;
    }
    return nullptr;
}

std::string CGameInfo::GetPartyMaster() const
{
    auto it = m_partyMembers.find(m_partyLeaderIndex);
    // The name is looked up through the leader index, so it is found only once the leader's
    // element has been added. Before that the result is an empty string.
    if (it != m_partyMembers.end())
        return it->second.GetName();
    KASSERT_AS_FORMAT(false, "false", KTEXT("파티 마스터가 없다"));
    return std::string();
}

void CGameInfo::SetPartyInvitation(const char* inviter, const char* partyName)
{
    // Null is stored as an empty string, since assigning null to a std::string is not allowed.
    m_partyInviter = inviter ? inviter : "";
    m_invitingPartyName = partyName ? partyName : "";
}

void CGameInfo::GetPartyInvitation(std::string& inviter, std::string& partyName) const
{
    inviter = m_partyInviter;
    partyName = m_invitingPartyName;
}

// ---- mail

void CGameInfo::SetPost(int32_t postId, const char* sender, const char* subject, uint8_t unread)
{
    SPostInfo post;
    post.postId = postId;
    post.sender = sender ? sender : "";
    post.subject = subject ? subject : "";
    post.unread = unread;
    DebugTrace("SetPost %s", post.sender.c_str());
    // New mail goes to the end of the list without a check for a repeated id. FindPost and
    // RemovePost both take the first one that matches.
    m_posts.push_back(std::move(post));
}

SPostInfo* CGameInfo::FindPost(int32_t postId)
{
    for (SPostInfo& post : m_posts)
        if (post.postId == postId)
            return &post;
    return nullptr;
}

void CGameInfo::RemovePost(int32_t postId)
{
    for (auto it = m_posts.begin(); it != m_posts.end(); ++it)
    {
        if (it->postId != postId)
            continue;
        // The erase makes the iterator unusable, so the loop must be left right after it.
        m_posts.erase(it);
        m_deletedPostId = postId;
        // The opened mail is marked as none, whichever mail it was.
        m_postDetail.postId = -1;
        return;
    }
}

void CGameInfo::SetPostDetail(int32_t postId, const char* sender, const char* subject, const char* text,
                              const std::deque<SPostAttachment>& attachments)
{
    m_postDetail.postId = postId;
    m_postDetail.sender = sender ? sender : "";
    m_postDetail.subject = subject ? subject : "";
    m_postDetail.text = text ? text : "";
    m_postDetail.attachments.clear();
    m_postDetail.attachments = attachments;
    // Receiving the details of a mail counts as reading it, so its entry in the list loses the
    // unread mark.
    if (SPostInfo* post = FindPost(postId))
        post->unread = 0;
}

void CGameInfo::TakePostItem(int32_t index)
{
    // The index comes from the server: a negative one is dropped like one past the end.
    if (index < 0 || index >= int32_t(m_postDetail.attachments.size()))
    {
        DebugTrace("CGameInfo: taken attachment %d of %zu dropped", index, m_postDetail.attachments.size());
        return;
    }
    // The place is overwritten with an empty attachment instead of being erased, so the other
    // attachments keep the indexes the server uses for them.
    m_postDetail.attachments[size_t(index)] = SPostAttachment(-1, 0);
    m_takenPostItem = index;
}

// ---- guild

void CGameInfo::SetGuildInfo(int32_t masterId, int32_t myId, const char* guildName, const char* notice, int32_t points,
                             int32_t renown, uint8_t isMaster, uint8_t inGuild, const uint8_t rights[16])
{
    m_guildInfo.masterMemberId = masterId;
    m_guildInfo.myMemberId = myId;
    m_guildInfo.guildName = guildName ? guildName : "";
    m_guildInfo.notice = notice ? notice : "";
    m_guildInfo.points = points;
    m_guildInfo.renown = renown;
    m_guildInfo.isMaster = isMaster;
    m_guildInfo.inGuild = inGuild;
    // Null keeps the rights held so far. The size comes from the member, because an array
    // parameter such as rights is only a pointer and its sizeof would be that of a pointer.
    if (rights)
        std::memcpy(m_guildInfo.rights, rights, sizeof(m_guildInfo.rights));
}

void CGameInfo::AddGuildMember(int64_t characterId, int32_t memberId, uint8_t connected, const char* name,
                               int32_t spare, int32_t grade, int32_t lifeLevel, int32_t combatLevel)
{
    SGuildMember member;
    member.characterId = characterId;
    member.memberId = memberId;
    member.connected = connected;
    member.name = name ? name : "";
    member.spare = spare;
    member.grade = grade;
    member.lifeLevel = lifeLevel;
    member.combatLevel = combatLevel;
    // A member id that is already in the map keeps its old entry, but m_addedGuildMember is set in
    // any case.
    m_guildMembers.emplace(memberId, member);
    m_addedGuildMember = memberId;
}

void CGameInfo::RemoveGuildMember(int32_t memberId)
{
    auto it = m_guildMembers.find(memberId);
    if (it == m_guildMembers.end())
        return;
    m_guildMembers.erase(it);
    // Recorded only when the member existed, so an unknown id leaves the former value in place.
    m_removedGuildMember = memberId;
}

SGuildMember* CGameInfo::GetGuildMember(int32_t memberId)
{
    auto it = m_guildMembers.find(memberId);
    return it == m_guildMembers.end() ? nullptr : &it->second;
}

void CGameInfo::ClearGuildInfo()
{
    // Numbers, flags and the member map are reset. The guild's name, notice and rights stay until
    // SetGuildInfo replaces them.
    m_guildInfo.myMemberId = 0;
    m_guildInfo.masterMemberId = 0;
    m_guildInfo.membersOnline = 0;
    m_guildInfo.points = 0;
    m_guildInfo.renown = 0;
    m_guildInfo.isMaster = 0;
    m_guildInfo.inGuild = 0;
    m_guildMembers.clear();
    m_removedGuildMember = 0;
    m_addedGuildMember = 0;
    m_changedGuildMember = 0;
    m_selectedGuildMember = 0;
}

// ---- free functions

int32_t GetEquipPartIndex(int32_t equipSlot)
{
    // The two numberings follow no common rule, so each pair is listed: slot 11 is part 9, while
    // slot 14 is part 10. Slots without a part of their own, such as 3, 4 and 9, give -1, which
    // callers must test before using the result as an index.
    switch (equipSlot)
    {
    case 1: return 15;
    case 2: return 16;
    case 5: return 4;
    case 6: return 5;
    case 7: return 6;
    case 8: return 7;
    case 10: return 14;
    case 11: return 9;
    case 12: return 12;
    case 13: return 13;
    case 14: return 10;
    case 15: return 11;
    case 19: return 8;
    default: return -1;
    }
}

int32_t GetItemCategory(int32_t type)
{
    // All types below 20, negative ones included, share category 20, and 97 to 103 are each their
    // own category. So 7 gives 20, 99 gives 99 and 50 gives -1.
    if (type < 20)
        return 20;
    if (type >= 97 && type <= 103)
        return type;
    return -1;
}

void CGameInfo::SetSavedWorldMapSelection(int32_t naming, int32_t building, int32_t bulletin, int32_t abilityNpc)
{
    // The position in the array tells the choices apart, so code that reads it has to use the same
    // order.
    m_savedWorldMapSelection[0] = naming;
    m_savedWorldMapSelection[1] = building;
    m_savedWorldMapSelection[2] = bulletin;
    m_savedWorldMapSelection[3] = abilityNpc;
}

void CGameInfo::SetCurrentMapInfo(const SCurrentMapInfo& info)
{
    // The whole record is taken over, including the start direction, which the constructor fixes
    // for the first map.
    m_currentMapInfo = info;
    PrintConsole("SetCurrentMapInfo() areaIndex(%d) startPlayerPos(%.3f %.3f %.3f)", info.areaIndex,
                 static_cast<double>(info.startPos[0]), static_cast<double>(info.startPos[1]),
                 static_cast<double>(info.startPos[2]));
}

// ---- network stand-ins

void CGameInfo::ShowMessageBox(const char* text, int32_t owner, int32_t x, int32_t y)
{
    // The manager takes the position before the text and the owner last, unlike this method.
    // Without a UIManager the box is not shown.
    if (UIManager::IsCreated())
        UIManager::Get()->ShowMessageBox(x, y, text, owner);
}

const CGameInfo::SExceptionMessage* CGameInfo::GetExceptionMessage(int32_t type) const
{
    return m_serverErrorInfo.GetServerErrorInfo(type);
}

void CGameInfo::AddCharacter(const uint8_t* record)
{
    SCharacterInfo info;
    // Always copies 220 bytes, and no size is passed in, so the caller must make sure that the
    // record is that long.
    std::memcpy(info.record, record, SCharacterInfo::SIZE);
    m_characterList.push_back(info);
}

void CGameInfo::RemoveCharacter(uint32_t slot)
{
    // The slot is the position in the list, and the characters behind it move up by one. After
    // slot 1 of A, B, C is removed, C is in slot 1. A slot past the end is ignored.
    if (slot < m_characterList.size())
        m_characterList.erase(m_characterList.begin() + slot);
}

void CGameInfo::SetCreatedCharacterName(const std::string& name)
{
    m_createdCharacterName = name;
    // The flag is kept apart from the name, so a finished creation can be told without looking at
    // the text.
    m_bCharacterCreated = true;
}

// The character-created reply empties the creation record: the name made last and the
// appearance choices back to their defaults.
void CGameInfo::ResetMapNameInfo()
{
    ResetCharacterMakeInfo();
}
