#pragma once
// The skill effects "xmls\skillEffect.xml": per skill and skill state (0..3) the motion and
// the effects to show, the mixed motion of state 2, and the damage effects of each skill.
#include "client/tables/ModelsInfo.h"

#include <cstdint>
#include <utility>
#include <vector>

class CSkillEffectInfo
{
public:
    static constexpr int32_t SKILL_STATE_SIZE = 4;

    void Load();

    // Null with a report when the skill has no record in that state (or the state is not
    // 0..3).
    const SEffectKeys* GetStateEffect(int32_t skillId, int32_t skillState) const;
    // 0 with a report when absent.
    int32_t GetMixMotionId(int32_t skillId) const;
    // Null with a report when absent.
    const std::vector<int32_t>* GetDamageEffectList(int32_t skillId) const;
    // The same without a report: for skill ids from the server.
    const std::vector<int32_t>* FindDamageEffectList(int32_t skillId) const;

private:
    void ReadSkillState(const TiXmlElement* pState, int32_t typeID);

    std::vector<std::pair<int32_t, SEffectKeys>> m_stateEffects[SKILL_STATE_SIZE];
    std::vector<std::pair<int32_t, std::vector<int32_t>>> m_damageEffects;
    std::vector<std::pair<int32_t, int32_t>> m_mixMotionIds;
    std::vector<int32_t> m_damageScratch;
};
