/*
 * Loads the per-skill motion and effect records from XML into key-sorted vectors and answers
 * lookups by skill id. Load walks the skill elements and hands each child element to
 * ReadSkillState, which appends to one vector per state, to the mixed motions and to the damage
 * lists. The vectors are sorted only after the last append, and the getters go through FindSorted,
 * so Load has to finish before a lookup is made.
 */
#include "client/tables/SkillEffectInfo.h"

#include "client/tables/TableUtil.h"

namespace
{
SEffectKindSites g_skillEffectKindSites;
} // namespace

void CSkillEffectInfo::Load()
{
    TiXmlDocument document;
    // A failed load returns before anything is appended or sorted.
    if (!LoadTableDocument(document, "xmls\\skillEffect.xml"))
        return;
    for (const TiXmlElement* pElem : TABLE_RECORDS(document.RootElement(), "skillEffect", false))
    {
        int32_t typeID = 0;
        TABLE_REQUIRED("sztypeId", ReadXmlInt(pElem, "typeID", typeID));
        TABLE_REQUIRED("szname", ReadXmlText(pElem, "name"));
        for (const TiXmlNode* pStateNode = pElem->FirstChild(); pStateNode; pStateNode = pStateNode->NextSibling())
        {
            const TiXmlElement* pState = pStateNode->ToElement();
            if (!pState)
                continue;
            // The std::string operand makes this a comparison of text, not of two addresses. No
            // branch depends on the result, so the element is read either way.
            KASSERT_AS(pState->Value() == std::string("skillState"), "pNode->Value() == std::string(\"skillState\")");
            ReadSkillState(pState, typeID);
        }
    }
    for (auto& states : m_stateEffects)
        SortByKey(states);
    SortByKey(m_mixMotionIds);
    SortByKey(m_damageEffects);
}

void CSkillEffectInfo::ReadSkillState(const TiXmlElement* pSkillState, int32_t typeID)
{
    int32_t state = 0;
    // Children are told apart by position: the first four are states 0 to 3 and later ones are
    // damage entries. Six children give four states and two damage ids.
    for (const TiXmlElement* pChild = pSkillState->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        if (state < SKILL_STATE_SIZE)
        {
            SEffectKeys effectKeys;
            ReadXmlInt(pChild, "motionID", effectKeys.motionId);
            if (state == 2)
            {
                int32_t mixmotionID = 0;
                ReadXmlInt(pChild, "mixmotionID", mixmotionID);
                // Stored whether or not the attribute was read, so a skill with a third child has
                // a mixed-motion record.
                m_mixMotionIds.emplace_back(typeID, mixmotionID);
            }
            ReadEffectKinds(pChild, effectKeys, g_skillEffectKindSites);
            m_stateEffects[state].emplace_back(typeID, std::move(effectKeys));
            ++state;
        }
        else
        {
            KASSERT_AS(pChild->Value() == std::string("damage"), "pNode->Value() == std::string(\"damage\")");
            int32_t effectID = 0;
            ReadXmlInt(pChild, "effectID", effectID);
            m_damageScratch.push_back(effectID);
        }
    }
    // Damage ids are collected only once state has reached 4, so the scratch list can't carry ids
    // over from a skill with fewer states. A skill with four states and no damage gets an empty
    // list, not a missing one.
    if (state == SKILL_STATE_SIZE)
    {
        m_damageEffects.emplace_back(typeID, m_damageScratch);
        m_damageScratch.clear();
    }
}

const SEffectKeys* CSkillEffectInfo::GetStateEffect(int32_t skillId, int32_t skillState) const
{
    const SEffectKeys* keys = nullptr;
    // The range is tested before the array is indexed; a bad state and an unknown skill end in the
    // same report.
    if (skillState >= 0 && skillState < SKILL_STATE_SIZE)
        keys = FindSorted(m_stateEffects[skillState], skillId);
    if (!keys)
        KASSERT_AS_FORMAT(false, "false", "skillId(%d) skillState(%d)", skillId, skillState);
    return keys;
}

int32_t CSkillEffectInfo::GetMixMotionId(int32_t skillId) const
{
    // A stored 0 is returned without a report, unlike an absent skill.
    if (const int32_t* mix = FindSorted(m_mixMotionIds, skillId))
        return *mix;
    KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
    return 0;
}

const std::vector<int32_t>* CSkillEffectInfo::FindDamageEffectList(int32_t skillId) const
{
    return FindSorted(m_damageEffects, skillId);
}

const std::vector<int32_t>* CSkillEffectInfo::GetDamageEffectList(int32_t skillId) const
{
    const std::vector<int32_t>* list = FindSorted(m_damageEffects, skillId);
    if (!list)
        KASSERT_AS_FORMAT(false, "false", "skillId(%d)", skillId);
    return list;
}
