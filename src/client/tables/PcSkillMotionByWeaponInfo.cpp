/*
 * Reads two XML tables into memory and answers which motion a character plays for a given weapon.
 * One table marks the skills whose motion depends on the weapon and holds the motions by tribe and
 * gender, weapon and phase; the other holds the defence motions by weapon. Weapons are stored by
 * position, so a weapon type is an index into its list and the order in the XML matters. Load
 * appends to the members and has to run before the lookups, which return pointers into those
 * lists, or to a shared empty entry when an index is out of range.
 */
#include "client/tables/PcSkillMotionByWeaponInfo.h"

#include "client/tables/TableUtil.h"
#include "client/tables/TribeGenderWalk.h"

namespace
{
// A single static object, so its address stays valid and GetMotion can return it instead of null.
const SEffectKeys& EmptyMotion()
{
    static const SEffectKeys empty;
    return empty;
}

// The phase of a weapon's child element, or -1.
int32_t PhaseOfElement(const std::string& name)
{
    // The position here is the index into SWeaponMotionInfo::phases, so "shoot" gives 2. The order
    // must stay in step with the phase numbers callers pass to GetMotion.
    static const char* const phases[SWeaponMotionInfo::PHASE_SIZE] = {"cast", "castLoop", "shoot", "shootLoop"};
    for (int32_t p = 0; p < SWeaponMotionInfo::PHASE_SIZE; ++p)
        if (name == phases[p])
            return p;
    return -1;
}
} // namespace

// ---- CPcSkillMotionByWeaponInfo

void CPcSkillMotionByWeaponInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\pcSkillMotionByWeapon.xml"))
        return;
    for (const TiXmlElement* child = document.RootElement()->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        // The std::string operand makes this compare characters; two plain char pointers would
        // compare addresses.
        if (child->Value() == std::string("Skills"))
        {
            m_skills.reserve(m_skills.size() + size_t(CountChildren(child)));
            for (const TiXmlNode* pNode = child->FirstChild(); pNode; pNode = pNode->NextSibling())
            {
                if (pNode->Value() != std::string("Skill"))
                    continue;
                // FirstChild also walks comments and text, whose Value is their own text. A
                // comment reading just "Skill" passes the name test, and ToElement then gives
                // null.
                const TiXmlElement* pElem = pNode->ToElement();
                KASSERT(pElem);
                if (!pElem)
                    continue;
                int32_t id = 0, motionByWeapon = 0;
                TABLE_REQUIRED("szid", ReadXmlInt(pElem, "id", id));
                TABLE_REQUIRED("szmotionByWeapon", ReadXmlInt(pElem, "motionByWeapon", motionByWeapon));
                m_skills.emplace_back(id, motionByWeapon != 0);
            }
            // FindSorted relies on this order. Sorting follows each Skills block, so entries added
            // by a further block are merged in as well.
            SortByKey(m_skills);
            continue;
        }
        const int32_t tribe = TribeOfElement(child->Value());
        if (tribe >= 0)
            VisitTribeGenders(child, tribe, [this](const TiXmlElement* pGender, int32_t tribeGender) {
                ReadWeapons(pGender, tribeGender);
            });
    }
}

void CPcSkillMotionByWeaponInfo::ReadWeapons(const TiXmlElement* pGender, int32_t tribeGender)
{
    std::vector<SWeaponMotionInfo>& list = m_weaponMotionInfos[tribeGender];
    list.reserve(list.size() + size_t(CountChildren(pGender)));
    int32_t numWeapon = 0;
    for (const TiXmlNode* pNode = pGender->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        if (pNode->Value() != std::string("Weapon"))
            continue;
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;
        // Every weapon starts from empty phases: a phase the weapon does not give has motion 0
        // and no effects.
        SWeaponMotionInfo info;
        for (const TiXmlElement* pPhase = pElem->FirstChildElement(); pPhase; pPhase = pPhase->NextSiblingElement())
        {
            const int32_t phase = PhaseOfElement(pPhase->Value());
            if (phase < 0)
                continue;
            // A reference into info, so a phase element that occurs twice under one weapon writes
            // to the same entry and adds its keys to those already there.
            SEffectKeys& motion = info.phases[phase];
            TABLE_REQUIRED("szid", ReadXmlInt(pPhase, "id", motion.motionId));
            for (const TiXmlElement* pKey = pPhase->FirstChildElement(); pKey; pKey = pKey->NextSiblingElement())
            {
                if (pKey->Value() != std::string("effectKey"))
                    continue;
                int32_t effectId = 0;
                const char* szKeyId = ReadXmlInt(pKey, "id", effectId);
                KASSERT_AS(szKeyId, "szid");
                const char* szkey = TABLE_REQUIRED("szkey", ReadXmlText(pKey, "key"));
                // Building a std::string from a null pointer is undefined, so a missing key
                // becomes the empty string.
                motion.keys.emplace(szkey ? szkey : "", effectId);
            }
        }
        int32_t type = 0;
        TABLE_REQUIRED("sztype", ReadXmlInt(pElem, "type", type));
        // The type is only compared, not stored: the third Weapon element lands at index 2 of an
        // initially empty list whatever its type says. Skipped nodes don't advance the counter.
        if (type != numWeapon)
            KASSERT(type == numWeapon);
        list.push_back(std::move(info));
        ++numWeapon;
    }
}

// A skill absent from the table gives the same answer as one listed with motionByWeapon 0: false.
bool CPcSkillMotionByWeaponInfo::IsSkillMotionByWeapon(int32_t skillId) const
{
    const bool* flag = FindSorted(m_skills, skillId);
    return flag && *flag;
}

const SEffectKeys* CPcSkillMotionByWeaponInfo::GetMotion(int32_t weaponType, int32_t phase,
                                                         int32_t tribeGenderType) const
{
    // Tested first because it indexes a plain array below. An out-of-range value such as -1 gets
    // the empty motion without an assertion.
    if (tribeGenderType < 0 || tribeGenderType >= TGT_SIZE)
        return &EmptyMotion();
    const std::vector<SWeaponMotionInfo>& list = m_weaponMotionInfos[tribeGenderType];
    const bool inList = weaponType >= 0 && weaponType < int32_t(list.size());
    KASSERT_AS(inList, "weaponType>=0 && weaponType<int(m_weaponMotionInfos[tribeGenderType].size())");
    if (!inList || phase < 0 || phase >= SWeaponMotionInfo::PHASE_SIZE)
        return &EmptyMotion();
    // Points into the vector, so it holds only until the list grows or is cleared.
    return &list[size_t(weaponType)].phases[phase];
}

// ---- CPcWeaponDefenceMotionInfo

void CPcWeaponDefenceMotionInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\pcWeaponDefenceMotion.xml"))
        return;
    // Only the first Weapons element is read; without one the table stays as it was.
    const TiXmlElement* pWeapons = document.RootElement()->FirstChildElement("Weapons");
    if (!pWeapons)
        return;
    m_defenceMotionInfos.reserve(m_defenceMotionInfos.size() + size_t(CountChildren(pWeapons)));
    int32_t numWeapon = 0;
    for (const TiXmlNode* pNode = pWeapons->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        if (pNode->Value() != std::string("Weapon"))
            continue;
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;
        int32_t type = 0;
        SDefenceMotionInfo info;
        TABLE_REQUIRED("sztype", ReadXmlInt(pElem, "type", type));
        TABLE_REQUIRED("szmotionId", ReadXmlInt(pElem, "motionId", info.motionId));
        TABLE_REQUIRED("szupperMotionId", ReadXmlInt(pElem, "upperMotionId", info.upperMotionId));
        // As with the skill motions, position decides: GetDefenceMotion(0) returns the first
        // Weapon element loaded.
        if (type != numWeapon)
            KASSERT(type == numWeapon);
        m_defenceMotionInfos.push_back(info);
        ++numWeapon;
    }
}

// Never returns null: a negative type or one past the end yields the shared default entry, after
// the assertion.
const SDefenceMotionInfo* CPcWeaponDefenceMotionInfo::GetDefenceMotion(int32_t weaponType) const
{
    static const SDefenceMotionInfo kNone;
    const bool inList = weaponType >= 0 && weaponType < int32_t(m_defenceMotionInfos.size());
    KASSERT_AS(inList, "weaponType>=0 && weaponType<int(m_defenceMotionInfos.size())");
    return inList ? &m_defenceMotionInfos[size_t(weaponType)] : &kNone;
}
