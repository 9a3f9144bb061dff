#pragma once
// The hit and event effect tables: NPC attack effects "xmls\NpcAttackEffectInfo.xml", weapon
// hit effects "xmls\WeaponHitEffectInfo.xml", event effects "xmls\EventEffect.xml" and
// "xmls\PcEventEffect.xml", and the floating hit numbers "xmls\HitNumberInfo.xml".
#include "client/tables/ModelsInfo.h"

#include <cstdint>
#include <utility>
#include <vector>

class CNpcSkillEffectInfo
{
public:
    static constexpr int32_t NPC_ATTACK_TYPE_SIZE = 3;

    void Load();
    // The effects of an NPC model's attack (0..2); null with the report "npcTypeId(%d)" when
    // the model has no such attack. Every motionId is -1.
    const SEffectKeys* GetEffectKeys(int32_t npcTypeId, int32_t attackIndex) const;

private:
    std::vector<std::pair<int32_t, SEffectKeys>> m_attackEffects[NPC_ATTACK_TYPE_SIZE];
};

struct SWeaponHitEffect
{
    int32_t hitEffect = 0;
    int32_t criticalHitEffect = 0;
    int32_t streamHitEffect = 0;
};

class CWeaponHitEffectInfo
{
public:
    static constexpr int32_t TGT_SIZE = 6;
    static constexpr int32_t HIT_SLOT_SIZE = 3;
    // The entry a "Hit" of the NPC list gets without its "hitEffect"; also the answer for a
    // hit number type outside the list.
    static constexpr int32_t DEFAULT_NPC_HIT_EFFECT = 5;

    void Load();
    // The effect of a hit by a player character: tribe-gender, weapon type and hit slot
    // (0..2) address entry weaponType x 3 + slot of the tribe-gender's list. Outside the
    // list: asserted, then 0.
    int32_t GetHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const;
    int32_t GetCriticalHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const;
    int32_t GetStreamHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const;
    // Whether the list holds the entry of (tribe-gender, weapon type, slot); no report, so that
    // callers with values from the server check before the look-ups above.
    bool HasHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const;
    // The hit effect of an attacker without a weapon type: the NPC list's normal (0) or critical
    // (1) entry, DEFAULT_NPC_HIT_EFFECT when the list lacks it; no report.
    int32_t GetDefaultHitEffect(bool critical) const;
    // The effect of a hit by a non-player attacker: 0 normal, 1 critical or stream.
    int32_t GetNpcHitEffect(int32_t hitNumType) const;

private:
    std::vector<SWeaponHitEffect> m_hitEffectList[TGT_SIZE];
    std::vector<int32_t> m_hitNpcEffectList;
};

class CEventEffectInfo
{
public:
    void Load();
    // Null when absent; no report.
    const SEffectKeys* GetEventEffect(int32_t eventId) const;

private:
    std::vector<std::pair<int32_t, SEffectKeys>> m_eventEffects;
};

class CPcEventEffectInfo
{
public:
    static constexpr int32_t TGT_SIZE = 6;

    void Load();
    // Null when absent (no report) and, after the range assertion, for a tribe-gender
    // outside 0..5.
    const SEffectKeys* GetEventEffect(int32_t eventId, int32_t tribeGenderType) const;

private:
    std::vector<std::pair<int32_t, SEffectKeys>> m_eventEffects[TGT_SIZE];
};

// Colour (0.0-1.0) and size of a floating hit number.
struct SHitNumber
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float size = 0.0f;
};

class CHitNumberInfo
{
public:
    static constexpr int32_t HIT_TRIBE_TYPE_SIZE = 2;

    void Load();
    // The look of hit number type n of a hit tribe type. Outside the lists: asserted, then a
    // record of zeros (never null).
    const SHitNumber* GetHitNumber(int32_t hitTribeType, int32_t hitNumType) const;

private:
    std::vector<SHitNumber> m_hitNumberList[HIT_TRIBE_TYPE_SIZE];
};

// The "EventEffect" elements under a node, appended to the list (shared by the two event
// tables).
void ReadEventEffects(const TiXmlElement* parent, std::vector<std::pair<int32_t, SEffectKeys>>& list);
