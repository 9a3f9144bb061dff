#pragma once
// Motions chosen by the weapon a player character holds: "xmls\pcSkillMotionByWeapon.xml"
// (the phases of skills whose motions follow the weapon) and "xmls\pcWeaponDefenceMotion.xml"
// (the block reaction per weapon type).
#include "client/tables/ModelsInfo.h"

#include <cstdint>
#include <utility>
#include <vector>

// The four phases of a skill with one weapon: 0 cast, 1 cast loop, 2 shoot, 3 shoot loop.
struct SWeaponMotionInfo
{
    static constexpr int32_t PHASE_SIZE = 4;
    SEffectKeys phases[PHASE_SIZE];
};

class CPcSkillMotionByWeaponInfo
{
public:
    static constexpr int32_t TGT_SIZE = 6;

    void Load();
    // False for a skill not listed.
    bool IsSkillMotionByWeapon(int32_t skillId) const;
    // The phase of a weapon type (its position in the file) for the tribe-gender. A weapon
    // type outside the list is asserted; then, as for a phase outside 0..3 or a tribe-gender
    // outside 0..5, the answer is an empty record (motion 0, no effects), never null.
    const SEffectKeys* GetMotion(int32_t weaponType, int32_t phase, int32_t tribeGenderType) const;

private:
    void ReadWeapons(const TiXmlElement* pGender, int32_t tribeGender);

    std::vector<std::pair<int32_t, bool>> m_skills;
    std::vector<SWeaponMotionInfo> m_weaponMotionInfos[TGT_SIZE];
};

struct SDefenceMotionInfo
{
    int32_t motionId = 0;
    int32_t upperMotionId = -1; // -1: no upper-body motion
};

class CPcWeaponDefenceMotionInfo
{
public:
    void Load();
    // The block reaction of a weapon type (its position in the file). Outside the list:
    // asserted, then a record with motion 0 and no upper-body motion, never null.
    const SDefenceMotionInfo* GetDefenceMotion(int32_t weaponType) const;

private:
    std::vector<SDefenceMotionInfo> m_defenceMotionInfos;
};
