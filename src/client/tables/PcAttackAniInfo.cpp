/*
 * Loads three attack animation tables from XML and looks up animation ids, hit times, combo hit
 * times and effects in them. The normal attack table is a set of parallel flat vectors sharing one
 * slot number, worked out from tribe-gender, weapon type and animation; the readers fill by that
 * number and the getters find it again through NormalSlot. The two skill tables instead hold
 * records found by skill id, within a tribe-gender or an NPC model, and the player one also keeps
 * a list by weapon position. Each table needs its Load before lookups can find anything. Lookups
 * of normal attacks answer a miss with empty values, while those of the skill tables report it and
 * return false.
 */
#include "client/tables/PcAttackAniInfo.h"

#include "client/tables/TableUtil.h"
#include "client/tables/TribeGenderWalk.h"

namespace
{
// Must stay equal to the 6 in SLOT_SIZE and RATIO_SIZE and to TGT_SIZE, since passing this range
// check is what allows the arrays to be indexed.
const int32_t kTribeGenderSize = 6;

bool IsTribeGender(int32_t tribeGender)
{
    return tribeGender >= 0 && tribeGender < kTribeGenderSize;
}

const std::vector<float>& EmptyFloats()
{
    // Getters that return a reference need an object that outlives the call, so all misses share
    // this one static vector.
    static const std::vector<float> empty;
    return empty;
}

const SEffectKeys& EmptyEffectKeys()
{
    static const SEffectKeys empty;
    return empty;
}

// The hit time of a skill animation: the combo blow's when the index names one.
float SkillHitTime(const SSkillAttackAni& ani, int32_t comboIndex)
{
    // With combo times 0.2 and 0.5, index 1 gives 0.5, while -1 or 2 falls back to the animation's
    // own hit time. A caller with no combo can therefore pass a negative index.
    if (comboIndex >= 0 && comboIndex < int32_t(ani.comboHitTimes.size()))
        return ani.comboHitTimes[size_t(comboIndex)];
    return ani.hitTime;
}

// "id", "mixId", "hitTime" of a skill animation element, then its "HitTimeCombo" children.
SSkillAttackAni ReadSkillAttackAni(const TiXmlElement* pElem)
{
    SSkillAttackAni ani;
    TABLE_REQUIRED("szAniId", ReadXmlInt(pElem, "id", ani.aniId));
    TABLE_REQUIRED("szMixAniId", ReadXmlInt(pElem, "mixId", ani.mixId));
    TABLE_REQUIRED("szHitTime", ReadXmlFloat(pElem, "hitTime", ani.hitTime));
    for (const TiXmlNode* pNode = pElem->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        const TiXmlElement* pCombo = pNode->ToElement();
        KASSERT_AS(pCombo && pCombo->Value() == std::string("HitTimeCombo"),
                   "pElem->Value() == std::string(\"HitTimeCombo\")");
        // XML comments are nodes too and have no element to read. Skipping them keeps them from
        // taking a combo position.
        if (!pCombo)
            continue;
        // The combo id is read but not stored. The lookup goes by position, so index 0 is the
        // first blow in the file whatever its id says.
        int32_t comboId = 0;
        float comboHitTime = 0.0f;
        TABLE_REQUIRED("szComboId", ReadXmlInt(pCombo, "comboId", comboId));
        const char* szComboHitTime = ReadXmlFloat(pCombo, "hitTime", comboHitTime);
        KASSERT_AS(szComboHitTime, "szHitTime");
        ani.comboHitTimes.push_back(comboHitTime);
    }
    return ani;
}

// The effect of a "rightEffectKind" or "leftEffectKind" element; an order already held keeps
// its first effect.
void ReadEffectKind(const TiXmlElement* pElem, SEffectKeys& keys)
{
    int32_t effectID = 0;
    TABLE_REQUIRED("szeffectID", ReadXmlInt(pElem, "effectID", effectID));
    const char* szeffectOrder = TABLE_REQUIRED("szeffectOrder", ReadXmlText(pElem, "effectOrder"));
    keys.keys.emplace(szeffectOrder ? szeffectOrder : "", effectID);
}
} // namespace

// ---- CPcAttackAniInfo

void CPcAttackAniInfo::Load()
{
    TiXmlDocument document;
    // Returning before the vectors are sized leaves them as they were. On a first load they stay
    // empty, so IsLoaded gives false and the slot functions give -1.
    if (!LoadTableDocument(document, "xmls\\pcAttackAniInfo.xml"))
        return;

    // The readers write by index, so every vector must have its full size before the walk: 170 x 6
    // = 1020 slots and 70 x 6 = 420 ratios. Using assign also wipes the values of an earlier load,
    // so slots that the file does not mention read as zero or empty.
    m_rightEffects.assign(size_t(SLOT_SIZE), SEffectKeys());
    m_leftEffects.assign(size_t(SLOT_SIZE), SEffectKeys());
    m_comboHitTimes.assign(size_t(SLOT_SIZE), std::vector<float>());
    m_hitTimes.assign(size_t(SLOT_SIZE), 0.0f);
    m_aniIds.assign(size_t(SLOT_SIZE), 0);
    m_mixAniIds.assign(size_t(SLOT_SIZE), 0);
    m_aniRatios.assign(size_t(RATIO_SIZE), 0.0f);

    // The tribe-gender goes straight into the slot arithmetic of both readers, which do not check
    // it again, so it has to lie within 0..5.
    ForEachTribeGender(document.RootElement(), [this](const TiXmlElement* pGender, int32_t tribeGender) {
        for (const TiXmlNode* pNode = pGender->FirstChild(); pNode; pNode = pNode->NextSibling())
        {
            const TiXmlElement* pElem = pNode->ToElement();
            KASSERT(pElem);
            if (!pElem)
                continue;
            if (pElem->Value() == std::string("NormalAttack"))
                ReadNormalAttack(pElem, tribeGender);
            else if (pElem->Value() == std::string("SkillAttack"))
                ReadSkillAttack(pElem, tribeGender);
        }
    });
}

void CPcAttackAniInfo::ReadNormalAttack(const TiXmlElement* pNormal, int32_t tribeGender)
{
    // The weapon type is the position of the Set element among its siblings: the first Set is
    // weapon type 0. Reordering the file therefore changes which weapon an animation belongs to.
    int32_t set = 0;
    for (const TiXmlNode* pNode = pNormal->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT_AS(pElem && pElem->Value() == std::string("Set"), "pElem->Value() == std::string(\"Set\")");
        if (!pElem)
            continue; // a comment takes no weapon type
        // Set 50 would begin at slot 150 of the tribe-gender, which is where its skill attacks
        // start, so surplus sets must not be stored.
        if (set >= NORMAL_ATTACK_MAX_SET)
        {
            KASSERT(set < NORMAL_ATTACK_MAX_SET);
            continue;
        }
        float aniRatio = 1.0f;
        TABLE_REQUIRED("szaniRatio", ReadXmlFloat(pElem, "aniRatio", aniRatio));
        // Ratios have their own stride of 70, of which the first 50 places are used here.
        // Tribe-gender 2 with weapon type 7 lands at 2 * 70 + 7 = 147.
        m_aniRatios[size_t(tribeGender * RATIOS_PER_TRIBE_GENDER + set)] = aniRatio;

        int32_t n = 0;
        // The bound on n keeps a fourth animation from landing in the first slot of the next
        // weapon type. Further children are left unread.
        for (const TiXmlNode* pAniNode = pElem->FirstChild(); pAniNode && n < NORMAL_ATTACK_SIZE;
             pAniNode = pAniNode->NextSibling())
        {
            const TiXmlElement* pAni = pAniNode->ToElement();
            KASSERT_AS(pAni && pAni->Value() == std::string("Ani"), "pElem->Value() == std::string(\"Ani\")");
            if (!pAni)
                continue;
            // Tribe-gender 1, set 2, animation 1 gives 1 * 170 + 2 * 3 + 1 = 177. NormalSlot must
            // use the same formula, or lookups would read another attack's data.
            const size_t slot = size_t(tribeGender * SLOTS_PER_TRIBE_GENDER + set * NORMAL_ATTACK_SIZE + n);
            int32_t id = 0, mixId = 0;
            float hitTime = 0.0f;
            TABLE_REQUIRED("szId", ReadXmlInt(pAni, "id", id));
            TABLE_REQUIRED("szMixId", ReadXmlInt(pAni, "mixId", mixId));
            TABLE_REQUIRED("szHitTime", ReadXmlFloat(pAni, "hitTime", hitTime));
            m_hitTimes[slot] = hitTime;
            m_aniIds[slot] = id;
            m_mixAniIds[slot] = mixId;

            // Declared inside the loop so that blows and effects of one animation do not carry
            // over into the next.
            std::vector<float> combo;
            SEffectKeys right, left;
            // This walk visits elements only, so unlike the outer loops it needs no check for
            // comment nodes. Elements with other names are passed over.
            for (const TiXmlElement* pChild = pAni->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
            {
                const std::string name = pChild->Value();
                if (name == "HitTimeCombo")
                {
                    int32_t comboId = 0;
                    float comboHitTime = 0.0f;
                    TABLE_REQUIRED("szComboId", ReadXmlInt(pChild, "comboId", comboId));
                    const char* szComboHitTime = ReadXmlFloat(pChild, "hitTime", comboHitTime);
                    KASSERT_AS(szComboHitTime, "szHitTime");
                    combo.push_back(comboHitTime);
                }
                else if (name == "rightEffectKind")
                    ReadEffectKind(pChild, right);
                else if (name == "leftEffectKind")
                    ReadEffectKind(pChild, left);
            }
            m_comboHitTimes[slot] = std::move(combo);
            m_rightEffects[slot] = std::move(right);
            m_leftEffects[slot] = std::move(left);
            // Counts only elements that were stored, so a skipped comment leaves no gap between
            // the animations.
            ++n;
        }
        // Advances even when the Set held no animations, so an empty Set keeps its place and the
        // weapon types after it do not shift.
        ++set;
    }
}

void CPcAttackAniInfo::ReadSkillAttack(const TiXmlElement* pSkill, int32_t tribeGender)
{
    // Skill attacks are numbered by position as well. Only ids and hit time are taken here; the
    // combo and effect vectors keep their empty values for these slots.
    int32_t k = 0;
    for (const TiXmlNode* pNode = pSkill->FirstChild(); pNode && k < SKILL_ATTACK_SIZE; pNode = pNode->NextSibling())
    {
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT_AS(pElem && pElem->Value() == std::string("Ani"), "pElem->Value() == std::string(\"Ani\")");
        if (!pElem)
            continue;
        // Skill slots follow the 150 normal ones of the tribe-gender. The first of all is 0 + 150
        // + 0 = 150 and the last is 5 * 170 + 150 + 19 = 1019, the final slot of the table.
        const size_t slot =
            size_t(tribeGender * SLOTS_PER_TRIBE_GENDER + NORMAL_ATTACK_MAX_SET * NORMAL_ATTACK_SIZE + k);
        int32_t id = 0, mixId = 0;
        float hitTime = 0.0f;
        TABLE_REQUIRED("szId", ReadXmlInt(pElem, "id", id));
        TABLE_REQUIRED("szMixId", ReadXmlInt(pElem, "mixId", mixId));
        TABLE_REQUIRED("szHitTime", ReadXmlFloat(pElem, "hitTime", hitTime));
        m_hitTimes[slot] = hitTime;
        m_aniIds[slot] = id;
        m_mixAniIds[slot] = mixId;
        ++k;
    }
}

int32_t CPcAttackAniInfo::NormalSlot(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    // Each argument is checked on its own, because a bad one can still give a slot inside the
    // table: animation 3 of weapon type 0 would be slot 3, which belongs to weapon type 1.
    if (!IsTribeGender(tribeGender) || weaponType < 0 || weaponType >= NORMAL_ATTACK_MAX_SET || n < 0 ||
        n >= NORMAL_ATTACK_SIZE)
        return -1;
    const int32_t slot = tribeGender * SLOTS_PER_TRIBE_GENDER + weaponType * NORMAL_ATTACK_SIZE + n;
    // The arguments may be in range while the table is empty, because it was not loaded. The size
    // of m_hitTimes can stand for the other slot vectors since Load gives them all the same size.
    return slot < int32_t(m_hitTimes.size()) ? slot : -1;
}

int32_t CPcAttackAniInfo::SkillSlot(int32_t tribeGender, int32_t k) const
{
    // Without the limit on k, number 20 would run into the first normal attack of the next
    // tribe-gender.
    if (!IsTribeGender(tribeGender) || k < 0 || k >= SKILL_ATTACK_SIZE)
        return -1;
    const int32_t slot = tribeGender * SLOTS_PER_TRIBE_GENDER + NORMAL_ATTACK_MAX_SET * NORMAL_ATTACK_SIZE + k;
    return slot < int32_t(m_hitTimes.size()) ? slot : -1;
}

float CPcAttackAniInfo::GetHitTime(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    const int32_t slot = NormalSlot(tribeGender, weaponType, n);
    // An answer of 0.0 can also come from a valid slot that the file did not fill.
    return slot < 0 ? 0.0f : m_hitTimes[size_t(slot)];
}

void CPcAttackAniInfo::GetAniIds(int32_t tribeGender, int32_t weaponType, int32_t n, int32_t& aniId,
                                 int32_t& mixAniId) const
{
    const int32_t slot = NormalSlot(tribeGender, weaponType, n);
    // Both outputs are written on every path, so on a miss the caller sees zeros and not its
    // earlier values.
    aniId = slot < 0 ? 0 : m_aniIds[size_t(slot)];
    mixAniId = slot < 0 ? 0 : m_mixAniIds[size_t(slot)];
}

const std::vector<float>& CPcAttackAniInfo::GetComboHitTimes(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    const int32_t slot = NormalSlot(tribeGender, weaponType, n);
    // Both branches are const references to lasting objects, so nothing is copied. The result
    // refers into the table and must not be held across another Load, which replaces the contents.
    return slot < 0 ? EmptyFloats() : m_comboHitTimes[size_t(slot)];
}

const SEffectKeys& CPcAttackAniInfo::GetRightEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    const int32_t slot = NormalSlot(tribeGender, weaponType, n);
    return slot < 0 ? EmptyEffectKeys() : m_rightEffects[size_t(slot)];
}

const SEffectKeys& CPcAttackAniInfo::GetLeftEffectKeys(int32_t tribeGender, int32_t weaponType, int32_t n) const
{
    const int32_t slot = NormalSlot(tribeGender, weaponType, n);
    return slot < 0 ? EmptyEffectKeys() : m_leftEffects[size_t(slot)];
}

float CPcAttackAniInfo::GetAniRatio(int32_t tribeGender, int32_t weaponType) const
{
    // The ratio table has a different layout, so it cannot go through NormalSlot and repeats the
    // range checks for the two arguments it has.
    if (!IsTribeGender(tribeGender) || weaponType < 0 || weaponType >= NORMAL_ATTACK_MAX_SET)
        return 0.0f;
    const size_t slot = size_t(tribeGender * RATIOS_PER_TRIBE_GENDER + weaponType);
    // Covers the table that was not loaded, whose ratio vector is empty.
    return slot < m_aniRatios.size() ? m_aniRatios[slot] : 0.0f;
}

float CPcAttackAniInfo::GetSkillHitTime(int32_t tribeGender, int32_t k) const
{
    KASSERT_AS_FORMAT(false, "false", "%s", "do not use this !!");
    // After the report it still answers from the slots that ReadSkillAttack filled.
    const int32_t slot = SkillSlot(tribeGender, k);
    return slot < 0 ? 0.0f : m_hitTimes[size_t(slot)];
}

void CPcAttackAniInfo::GetSkillAniIds(int32_t tribeGender, int32_t k, int32_t& aniId, int32_t& mixAniId) const
{
    KASSERT_AS_FORMAT(false, "false", "%s", "do not use this !!");
    const int32_t slot = SkillSlot(tribeGender, k);
    aniId = slot < 0 ? 0 : m_aniIds[size_t(slot)];
    mixAniId = slot < 0 ? 0 : m_mixAniIds[size_t(slot)];
}

int32_t CPcAttackAniInfo::GetSkillAniValue(int32_t, int32_t, int32_t) const
{
    KASSERT_AS_FORMAT(false, "false", "%s", "do not use this !!");
    return 0;
}

int32_t CPcAttackAniInfo::GetSkillAniCount(int32_t, int32_t) const
{
    KASSERT_AS_FORMAT(false, "false", "%s", "do not use this !!");
    return 0;
}

// ---- CPcSkillAttackAniInfo

void CPcSkillAttackAniInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\pcSkillAttackAniInfo.xml"))
        return;
    // Records are added to those already held; nothing is cleared before the walk.
    ForEachTribeGender(document.RootElement(), [this](const TiXmlElement* pGender, int32_t tribeGender) {
        ReadTribeGender(pGender, tribeGender);
    });
}

void CPcSkillAttackAniInfo::ReadTribeGender(const TiXmlElement* pGender, int32_t tribeGenderType)
{
    // The children are walked twice: the first pass only counts records so that the vectors can
    // grow once, and the second reads them. Several roots of the same kind add up.
    size_t skillCount = 0, weaponCount = 0;
    for (const TiXmlElement* pRoot = pGender->FirstChildElement(); pRoot; pRoot = pRoot->NextSiblingElement())
    {
        if (pRoot->Value() == std::string("PcSkillAttackAniRoot"))
            skillCount += size_t(CountChildren(pRoot));
        else if (pRoot->Value() == std::string("PcSkillAttackAniByWeaponRoot"))
            weaponCount += size_t(CountChildren(pRoot));
    }
    // The current size is added because reserve takes a total, not an increase.
    m_infoes[tribeGenderType].reserve(m_infoes[tribeGenderType].size() + skillCount);
    m_infoesByWeapon[tribeGenderType].reserve(m_infoesByWeapon[tribeGenderType].size() + weaponCount);

    for (const TiXmlElement* pRoot = pGender->FirstChildElement(); pRoot; pRoot = pRoot->NextSiblingElement())
    {
        if (pRoot->Value() == std::string("PcSkillAttackAniRoot"))
        {
            for (const TiXmlElement* pElem : TABLE_RECORDS(pRoot, "PcSkillAttackAni", true))
            {
                int32_t skillId = 0;
                TABLE_REQUIRED("szSkillTypeId", ReadXmlInt(pElem, "skillId", skillId));
                m_infoes[tribeGenderType].emplace_back(skillId, ReadSkillAttackAni(pElem));
            }
        }
        else if (pRoot->Value() == std::string("PcSkillAttackAniByWeaponRoot"))
        {
            for (const TiXmlElement* pElem : TABLE_RECORDS(pRoot, "PcSkillAttackAniByWeapon", true))
            {
                int32_t type = 0;
                TABLE_REQUIRED("sztype", ReadXmlInt(pElem, "type", type));
                SSkillAttackAni ani;
                TABLE_REQUIRED("szAniId", ReadXmlInt(pElem, "id", ani.aniId));
                TABLE_REQUIRED("szMixAniId", ReadXmlInt(pElem, "mixId", ani.mixId));
                TABLE_REQUIRED("szHitTime", ReadXmlFloat(pElem, "hitTime", ani.hitTime));
                // GetByWeapon uses the weapon type as a position in this vector, so the types in
                // the file must run 0, 1, 2 and so on without gaps. The third record has to carry
                // type 2.
                KASSERT_AS(int32_t(m_infoesByWeapon[tribeGenderType].size()) == type,
                           "m_infoesByWeapon[tribeGenderType].size() == type");
                m_infoesByWeapon[tribeGenderType].push_back(std::move(ani));
            }
        }
    }
    // FindSorted in Get needs this order, so the sort comes after all roots are read. The weapon
    // list must not be sorted: its file order is its index.
    SortByKey(m_infoes[tribeGenderType]);
}

bool CPcSkillAttackAniInfo::Get(int32_t skillId, int32_t tribeGenderType, int32_t comboIndex, int32_t& aniId,
                                int32_t& mixAniId, float& hitTime) const
{
    // The tribe-gender is tested before it picks an array element. A bad one then ends in the same
    // report as an unknown skill.
    const SSkillAttackAni* ani =
        IsTribeGender(tribeGenderType) ? FindSorted(m_infoes[tribeGenderType], skillId) : nullptr;
    if (!ani)
    {
        KASSERT_AS_FORMAT(false, "!\"CPcSkillAttackAniInfo::Get()\"", "skillTypeId(%d) tribeGenderType(%d)", skillId,
                          tribeGenderType);
        return false;
    }
    aniId = ani->aniId;
    mixAniId = ani->mixId;
    hitTime = SkillHitTime(*ani, comboIndex);
    return true;
}

bool CPcSkillAttackAniInfo::GetByWeapon(int32_t weaponType, int32_t tribeGenderType, int32_t& aniId, int32_t& mixAniId,
                                        float& hitTime) const
{
    // The tribe-gender test has to stay first, since the size in the last condition is read from
    // the list it selects. An unloaded table has empty lists, so every weapon type fails here.
    if (!IsTribeGender(tribeGenderType) || weaponType < 0 ||
        weaponType >= int32_t(m_infoesByWeapon[tribeGenderType].size()))
    {
        KASSERT_AS_FORMAT(false, "!\"CPcSkillAttackAniInfo::GetByWeapon()\"", "weaponType(%d) tribeGenderType(%d)",
                          weaponType, tribeGenderType);
        return false;
    }
    const SSkillAttackAni& ani = m_infoesByWeapon[tribeGenderType][size_t(weaponType)];
    aniId = ani.aniId;
    mixAniId = ani.mixId;
    // There is no combo index in this lookup, and the weapon records are read without combo times,
    // so the hit time is the record's own.
    hitTime = ani.hitTime;
    return true;
}

// ---- CNpcSkillAttackAniInfo

void CNpcSkillAttackAniInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\npcSkillAttackAniInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_infoes.reserve(m_infoes.size() + size_t(CountChildren(root)));
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Model", true))
    {
        int32_t typeId = 0;
        TABLE_REQUIRED("szId", ReadXmlInt(pElem, "typeId", typeId));
        // Each model gets its own map, since the same skill id may appear under several models
        // with different animations.
        std::map<int32_t, SSkillAttackAni> skills;
        for (const TiXmlNode* pAniNode = pElem->FirstChild(); pAniNode; pAniNode = pAniNode->NextSibling())
        {
            const TiXmlElement* pAni = pAniNode->ToElement();
            KASSERT_AS(pAni && pAni->Value() == std::string("NpcSkillAttackAni"),
                       "pElem->Value() == std::string(\"NpcSkillAttackAni\")");
            if (!pAni)
                continue;
            int32_t skillId = 0;
            TABLE_REQUIRED("szSkillTypeId", ReadXmlInt(pAni, "skillId", skillId));
            // When a skill id is repeated within one model, emplace keeps the first record and
            // drops the later one.
            skills.emplace(skillId, ReadSkillAttackAni(pAni));
        }
        // The map is moved, not copied, into the entry, and is not used again in this pass.
        m_infoes.emplace_back(typeId, std::move(skills));
    }
    // Get searches the models with FindSorted, so they must be in order of type id before the
    // first lookup.
    SortByKey(m_infoes);
}

bool CNpcSkillAttackAniInfo::Get(int32_t skillId, int32_t modelTypeId, int32_t comboIndex, int32_t& aniId,
                                 int32_t& mixAniId, float& hitTime) const
{
    const SSkillAttackAni* ani = nullptr;
    // The search has two steps, first the model and then the skill within it. A miss in either
    // leaves the pointer null and ends in the same report, so the report alone does not tell which
    // was absent.
    if (const std::map<int32_t, SSkillAttackAni>* skills = FindSorted(m_infoes, modelTypeId))
    {
        auto it = skills->find(skillId);
        if (it != skills->end())
            ani = &it->second;
    }
    if (!ani)
    {
        KASSERT_AS_FORMAT(false, "!\"CNpcSkillAttackAniInfo::Get()\"", "skillTypeId(%d) modelTypeId(%d)", skillId,
                          modelTypeId);
        return false;
    }
    // The outputs are written only from here on, so after a false result they still hold what the
    // caller put in.
    aniId = ani->aniId;
    mixAniId = ani->mixId;
    hitTime = SkillHitTime(*ani, comboIndex);
    return true;
}
