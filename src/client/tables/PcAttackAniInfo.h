#pragma once
// The attack animation tables: "xmls\pcAttackAniInfo.xml" (normal attacks of player
// characters per tribe-gender and weapon type), "xmls\pcSkillAttackAniInfo.xml" (skill attacks
// of player characters) and "xmls\npcSkillAttackAniInfo.xml" (skill attacks of NPC models).
#include "client/tables/ModelsInfo.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// One skill attack animation: the animation, its mixed animation, when the blow lands, and
// the hit times of the combo blows in file order.
struct SSkillAttackAni
{
    int32_t aniId = 0;
    int32_t mixId = 0;
    float hitTime = 0.0f;
    std::vector<float> comboHitTimes;
};

class CPcAttackAniInfo
{
public:
    static constexpr int32_t NORMAL_ATTACK_MAX_SET = 50;
    static constexpr int32_t NORMAL_ATTACK_SIZE = 3;
    static constexpr int32_t SKILL_ATTACK_SIZE = 20;
    // Slots of one tribe-gender: 50 weapon types x 3 normal attacks, then 20 skill attacks.
    static constexpr int32_t SLOTS_PER_TRIBE_GENDER = NORMAL_ATTACK_MAX_SET * NORMAL_ATTACK_SIZE + SKILL_ATTACK_SIZE;
    static constexpr int32_t RATIOS_PER_TRIBE_GENDER = 70;
    static constexpr int32_t SLOT_SIZE = SLOTS_PER_TRIBE_GENDER * 6;
    static constexpr int32_t RATIO_SIZE = RATIOS_PER_TRIBE_GENDER * 6;

    void Load();

    // Lookups of a normal attack slot. Arguments outside the slots (tribe-gender 0..5,
    // weapon type 0..49, animation 0..2), or a table whose file did not load, give the
    // answer of an empty slot: zeros, no combo hit times, no effects.
    float GetHitTime(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    void GetAniIds(int32_t tribeGender, int32_t weaponType, int32_t n, int32_t& aniId, int32_t& mixAniId) const;
    const std::vector<float>& GetComboHitTimes(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    const SEffectKeys& GetRightEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    const SEffectKeys& GetLeftEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    float GetAniRatio(int32_t tribeGender, int32_t weaponType) const;

    // Retired: the skill attacks moved to CPcSkillAttackAniInfo. Each reports "do not use
    // this !!" before it answers.
    float GetSkillHitTime(int32_t tribeGender, int32_t k) const;
    void GetSkillAniIds(int32_t tribeGender, int32_t k, int32_t& aniId, int32_t& mixAniId) const;
    int32_t GetSkillAniValue(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    int32_t GetSkillAniCount(int32_t tribeGender, int32_t weaponType) const;

    bool IsLoaded() const { return !m_hitTimes.empty(); }

private:
    // The slot of a normal attack, or -1 outside the stored slots.
    int32_t NormalSlot(int32_t tribeGender, int32_t weaponType, int32_t n) const;
    int32_t SkillSlot(int32_t tribeGender, int32_t k) const;
    void ReadNormalAttack(const TiXmlElement* pNormal, int32_t tribeGender);
    void ReadSkillAttack(const TiXmlElement* pSkill, int32_t tribeGender);

    std::vector<SEffectKeys> m_rightEffects;
    std::vector<SEffectKeys> m_leftEffects;
    std::vector<std::vector<float>> m_comboHitTimes;
    std::vector<float> m_hitTimes;
    std::vector<int32_t> m_aniIds;
    std::vector<int32_t> m_mixAniIds;
    std::vector<float> m_aniRatios;
};

class CPcSkillAttackAniInfo
{
public:
    static constexpr int32_t TGT_SIZE = 6;

    void Load();

    // The skill's animation for the tribe-gender; the hit time is that of the combo blow
    // when the combo index names one, else the animation's own. False, with a report and the
    // outputs untouched, when the skill is absent.
    bool Get(int32_t skillId, int32_t tribeGender, int32_t comboIndex, int32_t& aniId, int32_t& mixAniId,
             float& hitTime) const;
    // The animation of a skill used by weapon type (its position in the file).
    bool GetByWeapon(int32_t weaponType, int32_t tribeGender, int32_t& aniId, int32_t& mixAniId, float& hitTime) const;

private:
    void ReadTribeGender(const TiXmlElement* pGender, int32_t tribeGender);

    std::vector<std::pair<int32_t, SSkillAttackAni>> m_infoes[TGT_SIZE];
    std::vector<SSkillAttackAni> m_infoesByWeapon[TGT_SIZE];
};

class CNpcSkillAttackAniInfo
{
public:
    void Load();

    // The skill's animation for the NPC model type; false with a report when the model or
    // the skill is absent.
    bool Get(int32_t skillId, int32_t modelTypeId, int32_t comboIndex, int32_t& aniId, int32_t& mixAniId,
             float& hitTime) const;

private:
    std::vector<std::pair<int32_t, std::map<int32_t, SSkillAttackAni>>> m_infoes;
};
