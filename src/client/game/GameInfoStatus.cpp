// The player's status, the objects in sight, the jobs and the character list.
#include "client/game/GameInfo.h"
#include "client/util/Assert.h"
#include "platform/os/ByteOrder.h"

#include "client/game/GameInfoUi.h"
#include "client/ui/core/UIManager.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace gameInfoUi;

// Keeps the player's status record and the lookup data of other objects. A status packet is
// decoded by Read into a copy, which then replaces m_pcStatus; later packets change single values
// through the setters. Those store the value first, then refresh what depends on it: the
// experience limits looked up from the levels, the last status change, or the windows, which get
// events. Objects in sight live in containers keyed by object id, where relative changes are
// clamped against the stored maximum. The last part dresses the player's appearance from the
// equipment and searches the character list.
void SPcStatus::SetDefaultPairs()
{
    // These fill the value halves only; the extra half of a pair keeps what it had.
    static const float defaults[PAIR_SIZE] = {45.0f, 23.0f, 23.0f, 35.0f, 20.0f};
    for (int32_t i = 0; i < PAIR_SIZE; ++i)
        pairs[i].value = defaults[i];
}

// Fields are read at fixed offsets instead of copying the whole struct, so the result depends
// neither on compiler padding nor on the byte order of the machine. A new or moved field must keep
// these offsets in step with BYTE_SIZE.
bool SPcStatus::Read(const uint8_t* b, size_t size)
{
    // Checked before the first assignment, so a short record can't leave the status half updated.
    if (!b || size < BYTE_SIZE)
        return false;
    head = ReadLEI32(b + 0);
    hp = ReadLEI32(b + 4);
    maxHp = ReadLEI32(b + 8);
    mp = ReadLEI32(b + 12);
    maxMp = ReadLEI32(b + 16);
    lp = ReadLE32(b + 20);
    maxLp = ReadLE32(b + 24);
    stream = ReadLEI32(b + 28);
    meleeHitRate = ReadLEF32(b + 32);
    dodge = ReadLEF32(b + 36);
    meleeAtk = ReadLEI32(b + 40);
    meleeDefense = ReadLEI32(b + 44);
    spellAtk = ReadLEI32(b + 48);
    spellDefense = ReadLEI32(b + 52);
    parry = ReadLEF32(b + 56);
    block = ReadLEF32(b + 60);
    reserved1 = ReadLEI32(b + 64);
    criticalRate = ReadLEF32(b + 68);
    hitSpeedRatio = ReadLEF32(b + 72);
    lifeLevel = b[76];
    std::memcpy(pad1, b + 77, sizeof(pad1));
    lifeExp = ReadLEI32(b + 80);
    lifeStatusPoints = ReadLE16(b + 84);
    idea = ReadLE16(b + 86);
    mind = ReadLE16(b + 88);
    craft = ReadLE16(b + 90);
    sense = ReadLE16(b + 92);
    pad2 = ReadLE16(b + 94);
    combatLevel = b[96];
    std::memcpy(pad3, b + 97, sizeof(pad3));
    combatExp = ReadLEI32(b + 100);
    str = ReadLE16(b + 104);
    intel = ReadLE16(b + 106);
    dex = ReadLE16(b + 108);
    agi = ReadLE16(b + 110);
    vit = ReadLE16(b + 112);
    spi = ReadLE16(b + 114);
    reserved2 = ReadLEI32(b + 116);
    velocities = ReadLEF32(b + 120);
    // A pair takes 8 bytes: the float at 124 + 8 * i and the integer 4 bytes later. For i = 4 that
    // is 156 and 160, so the pairs end at 164, where the three closing floats begin; the last of
    // these ends at 176, which is BYTE_SIZE.
    for (int32_t i = 0; i < PAIR_SIZE; ++i)
    {
        pairs[i].value = ReadLEF32(b + 124 + 8 * i);
        pairs[i].extra = ReadLEI32(b + 128 + 8 * i);
    }
    collectSucessRate = ReadLEF32(b + 164);
    collectionIncreaseRate = ReadLEF32(b + 168);
    makeTimeDecreaseAmount = ReadLEF32(b + 172);
    return true;
}

// The size passed on is the constant, not a measured length, so the caller must supply at least
// 176 readable bytes. A null record is refused by Read and the current status stays.
void CGameInfo::SetPcStatus(const uint8_t* record)
{
    SPcStatus status = m_pcStatus;
    if (status.Read(record, SPcStatus::BYTE_SIZE))
        SetPcStatus(status);
}

// The limits aren't part of the record, so they are looked up again from the new levels whenever
// the whole status is replaced.
void CGameInfo::SetPcStatus(const SPcStatus& status)
{
    m_pcStatus = status;
    UpdateMaxExp();
}

// The second argument picks the experience table: 1 for life levels, 2 for combat levels.
void CGameInfo::UpdateMaxExp()
{
    m_maxLifeExp = LookUpLevelExp(m_pcStatus.lifeLevel, 1);
    m_maxCombatExp = LookUpLevelExp(m_pcStatus.combatLevel, 2);
}

void CGameInfo::SetHpAndLifePoints(int32_t hp, uint16_t lifeStatusPoints)
{
    m_pcStatus.hp = hp;
    m_pcStatus.lifeStatusPoints = lifeStatusPoints;
    UpdateMaxExp();
}

// The check lets status changes arrive before the user interface has been created; they are stored
// and simply not shown.
void CGameInfo::RefreshPlayerInfo()
{
    if (UIManager::IsCreated())
        UIManager::Get()->RefreshPlayerInfo();
}

void CGameInfo::SendLevelEvents()
{
    Send(WND_QUICK_SLOT, EV_REFRESH_JOB);
    Send(WND_STATE, EV_INVALIDATE);
    Send(WND_EQUIP, EV_SELECT_REFRESH);
    Send(WND_INVENTORY, EV_UPDATE_INVEN_CHECK_USE_ITEM);
}

// The order matters: level and experience are stored first, the limit is looked up from the stored
// 8-bit level, and the windows are told last, so that a handler reading the status finds the new
// values.
void CGameInfo::SetCombatLevel(int32_t level, int32_t exp)
{
    m_pcStatus.combatLevel = static_cast<uint8_t>(level);
    m_pcStatus.combatExp = exp;
    m_maxCombatExp = LookUpLevelExp(m_pcStatus.combatLevel, 2);
    SendLevelEvents();
    RefreshPlayerInfo();
}

void CGameInfo::SetLifeLevel(int32_t level, int32_t exp, uint16_t lifeStatusPoints)
{
    m_pcStatus.lifeLevel = static_cast<uint8_t>(level);
    m_pcStatus.lifeExp = exp;
    m_pcStatus.lifeStatusPoints = lifeStatusPoints;
    m_maxLifeExp = LookUpLevelExp(m_pcStatus.lifeLevel, 1);
    SendLevelEvents();
    RefreshPlayerInfo();
}

// The level is unchanged here, so the limit needs no new lookup and just the quick-slot event is
// sent instead of the full level set.
void CGameInfo::SetCombatExp(int32_t value)
{
    m_pcStatus.combatExp = value;
    Send(WND_QUICK_SLOT, EV_REFRESH_JOB);
    RefreshPlayerInfo();
}

void CGameInfo::SetLifeExp(int32_t value)
{
    m_pcStatus.lifeExp = value;
    Send(WND_QUICK_SLOT, EV_REFRESH_JOB);
    RefreshPlayerInfo();
}

namespace
{
// value + amount clamped to 0..maximum, without overflowing on the way.
int32_t AddClamped(int32_t value, int32_t amount, int32_t maximum)
{
    // The sum is made in 64 bits. With 2147483647 + 1 a 32-bit sum would overflow, which is
    // undefined for signed integers; here it is compared with the maximum and cut.
    int64_t v = int64_t(value) + amount;
    if (v >= maximum)
        return maximum;
    if (v <= 0)
        return 0;
    return static_cast<int32_t>(v);
}
} // namespace

// An absolute amount is stored as given, while a relative one is clamped to 0..maxHp. With hp 90,
// maxHp 100 and amount 20, the first console line shows the raw sum 110 and the second the stored
// 100. No window event is sent from here.
void CGameInfo::ChangePlayerHp(int32_t amount, bool absolute)
{
    if (absolute)
        m_pcStatus.hp = amount;
    else
    {
        const int64_t v = int64_t(m_pcStatus.hp) + amount;
        PrintConsole("sc_pc_natural_recovery_hp1 %lld", static_cast<long long>(v));
        m_pcStatus.hp = AddClamped(m_pcStatus.hp, amount, m_pcStatus.maxHp);
        PrintConsole("sc_pc_natural_recovery_hp2 %d", m_pcStatus.hp);
    }
    DebugTrace("CGameInfo::m_pcStatus.hp %d", m_pcStatus.hp);
}

void CGameInfo::ChangePlayerMp(int32_t amount, bool absolute)
{
    m_pcStatus.mp = absolute ? amount : AddClamped(m_pcStatus.mp, amount, m_pcStatus.maxMp);
    Send(WND_STATE, EV_REFRESH_MP);
}

// An absolute amount is reinterpreted as unsigned, so -1 stands for 4294967295 and is then cut to
// maxLp. A relative one is added in 64 bits: lp 30 with amount -50 gives -20, stored as 0. Both
// modes pass through the same two limits.
void CGameInfo::ChangePlayerLp(int32_t amount, bool absolute)
{
    // Life points are unsigned: a decrease below zero gives 0, not a huge value.
    int64_t v = absolute ? int64_t(static_cast<uint32_t>(amount)) : int64_t(m_pcStatus.lp) + amount;
    if (v > int64_t(m_pcStatus.maxLp))
        v = m_pcStatus.maxLp;
    if (v < 0)
        v = 0;
    m_pcStatus.lp = static_cast<uint32_t>(v);
    Send(WND_STATE, EV_REFRESH_MP);
    Send(WND_EQUIP, EV_REFRESH_LP);
}

// The current HP isn't touched. If it lies above a lowered maximum, the next relative change
// brings it down: hp 80 with maxHp 50 and amount 1 becomes 50.
void CGameInfo::SetPlayerMaxHp(int32_t value)
{
    m_pcStatus.maxHp = value;
    Send(WND_STATE, EV_REFRESH_HP);
    Send(WND_EQUIP, EV_REFRESH_HP);
}

void CGameInfo::SetPlayerMaxMp(int32_t value)
{
    m_pcStatus.maxMp = value;
    Send(WND_STATE, EV_REFRESH_MP);
}

void CGameInfo::SetPlayerMaxLp(uint32_t value)
{
    m_pcStatus.maxLp = value;
    Send(WND_STATE, EV_REFRESH_MP);
    Send(WND_EQUIP, EV_REFRESH_LP);
}

// Overwrites the previous change, so just the latest one is kept. isFloat tells the reader which
// pair of numbers counts; the callers here pass zeros for the other pair.
void CGameInfo::SetStatusChange(int32_t value, int32_t change, float floatValue, float floatChange, bool isFloat,
                                const char* textKey)
{
    m_statusChange.value = value;
    m_statusChange.change = change;
    m_statusChange.floatValue = floatValue;
    m_statusChange.floatChange = floatChange;
    m_statusChange.isFloat = isFloat ? 1 : 0;
    m_statusChange.textKey = textKey ? textKey : "";
}

// Returns the change last recorded for the key, or 0 if there was none. For keys written by the
// float setters the result is a bit pattern, not a number: a change of 1.0f comes back as
// 1065353216 and must be cast back to float bits.
int32_t CGameInfo::GetStatusChangeValue(const char* textKey) const
{
    auto it = m_statusChangeValues.find(textKey ? textKey : "");
    return it == m_statusChangeValues.end() ? 0 : it->second;
}

namespace
{
// Keeps the exact float in the integer map that both kinds of setter share; a numeric conversion
// would drop the fraction.
int32_t FloatBits(float value)
{
    return std::bit_cast<int32_t>(value);
}
} // namespace

// Generates a setter that stores the new value in the status, files the change under its key and
// makes it the latest status change. The cast fits the 32-bit argument to the field's own type,
// which is 16 bits wide for the attributes such as str.
#define GS_INT_SETTER(name, field, key)                                                                                \
    void CGameInfo::name(int32_t value, int32_t change)                                                                \
    {                                                                                                                  \
        m_pcStatus.field = static_cast<decltype(m_pcStatus.field)>(value);                                             \
        m_statusChangeValues[key] = change;                                                                            \
        SetStatusChange(value, change, 0.0f, 0.0f, false, key);                                                        \
    }
// The same for float fields, except that the change goes into the map as its bits.
#define GS_FLOAT_SETTER(name, field, key)                                                                              \
    void CGameInfo::name(float value, float change)                                                                    \
    {                                                                                                                  \
        m_pcStatus.field = value;                                                                                      \
        m_statusChangeValues[key] = FloatBits(change);                                                                 \
        SetStatusChange(0, 0, value, change, true, key);                                                               \
    }

// The strings are lookup keys for GetStatusChangeValue and also the textKey of the latest change,
// so their spelling has to match what the readers ask for.
GS_INT_SETTER(SetStr, str, "strtext")
GS_INT_SETTER(SetInt, intel, "inttext")
GS_INT_SETTER(SetDex, dex, "dextext")
GS_INT_SETTER(SetAgi, agi, "agitext")
GS_INT_SETTER(SetVit, vit, "vittext")
GS_INT_SETTER(SetSpi, spi, "spitext")
GS_INT_SETTER(SetIdea, idea, "ideatext")
GS_INT_SETTER(SetSence, sense, "sencetext")
GS_INT_SETTER(SetCraft, craft, "crafttext")
GS_FLOAT_SETTER(SetMeleeHitRate, meleeHitRate, "meleeHitRate")
GS_FLOAT_SETTER(SetDodge, dodge, "dodge")
GS_FLOAT_SETTER(SetCriticalRate, criticalRate, "criticalRate")
GS_INT_SETTER(SetMeleeAtk, meleeAtk, "meleeAtk")
GS_INT_SETTER(SetMeleeDefense, meleeDefense, "meleeDefense")
GS_INT_SETTER(SetSpellAtk, spellAtk, "spellAtk")
GS_INT_SETTER(SetSpellDefense, spellDefense, "spellDefense")
GS_FLOAT_SETTER(SetParry, parry, "parry")
GS_FLOAT_SETTER(SetBlock, block, "block")
GS_FLOAT_SETTER(SetHitSpeedRatio, hitSpeedRatio, "hitSpeedRatio")
GS_FLOAT_SETTER(SetCollectSucessRate, collectSucessRate, "collectSucessRate")
GS_FLOAT_SETTER(SetCollectionIncreaseRate, collectionIncreaseRate, "collectionIncreaseRate")
GS_FLOAT_SETTER(SetMakeTimeDecreaseAmount, makeTimeDecreaseAmount, "makeTimeDecreaseAmount")

#undef GS_INT_SETTER
#undef GS_FLOAT_SETTER

void CGameInfo::SetVelocities(float value)
{
    m_pcStatus.velocities = value;
    SetStatusChange(0, 0, value, 0.0f, true, "velocities");
}

// ---- objects in sight

void CGameInfo::SetObjectBasicStatus(int64_t objectId, const uint8_t* record)
{
    // The raw bytes and the decoded words are two views of one record and are written together.
    // Indexing creates the entry for a new object and reuses it for a known one. The record must
    // hold at least BASIC_STATUS_SIZE bytes.
    std::array<uint8_t, BASIC_STATUS_SIZE>& stored = m_basicStatus[objectId];
    std::copy(record, record + BASIC_STATUS_SIZE, stored.begin());
    SObjectStatus& status = m_objectStatus[objectId];
    status.head = static_cast<int32_t>(ReadLE32(record));
    status.hp = static_cast<int32_t>(ReadLE32(record + 4));
    status.maxHp = static_cast<int32_t>(ReadLE32(record + 8));
    status.mp = static_cast<int32_t>(ReadLE32(record + 12));
    status.maxMp = static_cast<int32_t>(ReadLE32(record + 16));
}

bool CGameInfo::RemoveObjectStatus(int64_t id)
{
    m_basicStatus.erase(id);
    return m_objectStatus.erase(id) == 0;
}

// The pointer leads into the stored entry, so changes through it are lasting; don't keep it across
// RemoveObjectStatus.
SObjectStatus* CGameInfo::FindObjectStatus(int64_t id)
{
    auto it = m_objectStatus.find(id);
    return it == m_objectStatus.end() ? nullptr : &it->second;
}

namespace
{
// Unlike the player's HP, an absolute amount is clamped here too: 500 against a maximum of 200
// stores 200.
void ChangeClamped(int32_t& value, int32_t maximum, int32_t amount, bool absolute)
{
    int64_t v = absolute ? int64_t(amount) : int64_t(value) + amount;
    if (v < 0)
        v = 0;
    if (v > maximum)
        v = maximum;
    value = static_cast<int32_t>(v);
}
} // namespace

// A change for an object without a stored status is ignored, and no entry is created for it.
void CGameInfo::ChangeObjectHp(int64_t id, int32_t amount, bool absolute)
{
    if (SObjectStatus* status = FindObjectStatus(id))
        ChangeClamped(status->hp, status->maxHp, amount, absolute);
}

void CGameInfo::ChangeObjectMp(int64_t id, int32_t amount, bool absolute)
{
    if (SObjectStatus* status = FindObjectStatus(id))
        ChangeClamped(status->mp, status->maxMp, amount, absolute);
}

// ---- look and character list

void CGameInfo::ApplyEquipmentToAppearance(uint8_t jobClass)
{
    // Every part from 0 to 16 is first set back to the player's base value, so a part whose item
    // was taken off doesn't keep its old look.
    for (int32_t part = 0; part <= 16; ++part)
        SetAppearancePart(part, m_playerShape.auxValue);
    // Class 0 shows the life equipment, any other class the combat equipment. Items with a nonzero
    // wired flag are left out, so their parts keep the base value.
    const std::map<uint8_t, SEquipItem>& equip = jobClass == 0 ? m_lifeEquip : m_combatEquip;
    for (const auto& entry : equip)
        if (entry.second.wired == 0)
            SetAppearancePart(GetEquipPartIndex(entry.second.equipSlot), entry.second.typeId);
}

// Gives the list index of the first exact match, or -1 for a null name or no match.
int32_t CGameInfo::FindCharacter(const char* name) const
{
    if (!name)
        return -1;
    for (size_t i = 0; i < m_characterList.size(); ++i)
        if (m_characterList[i].GetName() == name)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t CGameInfo::GetSelectedCharacterTribeCode() const
{
    // The negative test comes first, because the cast to size_t would turn -1 into a huge index.
    // Without a valid selection the result is 31, the same as for a tribe not listed below.
    if (m_selectedCharacter < 0 || size_t(m_selectedCharacter) >= m_characterList.size())
        return 31;
    switch (m_characterList[size_t(m_selectedCharacter)].GetTribe())
    {
    case SPcShape::TRIBE_PAM: return 3;
    case SPcShape::TRIBE_HUMAN: return 2;
    case SPcShape::TRIBE_TURGA: return 4;
    default: return 31;
    }
}

void CGameInfo::SetObjectLook(int64_t objectId, const uint8_t* record, size_t size)
{
    // Starts zeroed, so a short record leaves zeros at the end and a null one stores an all-zero
    // look; extra bytes of a long record are dropped. The new look replaces the old one
    // completely.
    std::array<uint8_t, OBJECT_LOOK_SIZE> look{};
    if (record != nullptr)
        std::copy(record, record + std::min(size, look.size()), look.begin());
    m_objectLooks[objectId] = look;
}

const std::array<uint8_t, CGameInfo::OBJECT_LOOK_SIZE>* CGameInfo::FindObjectLook(int64_t objectId) const
{
    const auto it = m_objectLooks.find(objectId);
    return it == m_objectLooks.end() ? nullptr : &it->second;
}
