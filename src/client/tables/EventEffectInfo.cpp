/*
 * Loads the effects played for NPC attacks, weapon hits and events, and the colours and sizes of
 * hit numbers, from separate XML files. Two kinds of storage are used: lists of key and effect
 * pairs, which are sorted after loading and searched by id, and plain lists whose file order is
 * itself the index. Per-tribe tables keep one list for each tribe-gender value. Out-of-range
 * indices are mostly asserted and then answered with null, 0 or a default entry, so the getters do
 * not read outside their lists.
 */
#include "client/tables/EventEffectInfo.h"

#include "client/tables/TableUtil.h"
#include "client/tables/TribeGenderWalk.h"

namespace
{
// Used by both the NPC attack loader and ReadEventEffects.
SEffectKindSites g_eventEffectKindSites;

// The entry at weaponType x 3 + hitIndex of a tribe-gender's list, or null after the
// range assertions. Each lookup passes its own checks so that each keeps its own sites.
const SWeaponHitEffect* FindHitEffect(const std::vector<SWeaponHitEffect>* lists, int32_t tribeGenderType,
                                      int32_t weaponType, int32_t hitIndex, bool tribeOk, bool& positionOk)
{
    // Set before the early return, so the caller gets a defined result for a bad tribe-gender too.
    positionOk = false;
    if (!tribeOk)
        return nullptr;
    // Computed in 64 bits, so that large arguments cannot overflow before the range test. Weapon
    // type 2 with hit index 1 gives 2 x 3 + 1 = 7. The test below covers the combined position, so
    // hitIndex itself is expected to be 0..2.
    const int64_t position = int64_t(weaponType) * CWeaponHitEffectInfo::HIT_SLOT_SIZE + hitIndex;
    const std::vector<SWeaponHitEffect>& list = lists[tribeGenderType];
    positionOk = position >= 0 && position < int64_t(list.size());
    return positionOk ? &list[size_t(position)] : nullptr;
}
} // namespace

// ---- CNpcSkillEffectInfo

void CNpcSkillEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\NpcAttackEffectInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    const size_t count = size_t(CountChildren(root));
    // An upper estimate for the usual one entry per NPC and attack; the lists can still grow
    // beyond it.
    for (auto& list : m_attackEffects)
        list.reserve(list.size() + count);
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "attackEffect", false))
    {
        int32_t typeId = 0;
        TABLE_REQUIRED("sztypeId", ReadXmlInt(pElem, "typeId", typeId));
        // The position in this array is the attackIndex that GetEffectKeys takes: "attack2" fills
        // m_attackEffects[2].
        static const char* const attacks[NPC_ATTACK_TYPE_SIZE] = {"attack0", "attack1", "attack2"};
        for (const TiXmlElement* pAttack = pElem->FirstChildElement(); pAttack; pAttack = pAttack->NextSiblingElement())
        {
            int32_t attackIndex = -1;
            for (int32_t a = 0; a < NPC_ATTACK_TYPE_SIZE; ++a)
                if (pAttack->Value() == std::string(attacks[a]))
                    attackIndex = a;
            if (attackIndex < 0)
                continue;
            // Only the first child of an attack holds its effect keys. Those after it are expected
            // to be "damage" and are checked but not stored.
            bool first = true;
            for (const TiXmlElement* pChild = pAttack->FirstChildElement(); pChild;
                 pChild = pChild->NextSiblingElement())
            {
                if (first)
                {
                    SEffectKeys effectKeys;
                    // This loop reads no motionID, so the motion is preset to -1 before the
                    // effects are read.
                    effectKeys.motionId = -1;
                    ReadEffectKinds(pChild, effectKeys, g_eventEffectKindSites);
                    // An attack without children adds no entry, and GetEffectKeys then reports
                    // that NPC id.
                    m_attackEffects[attackIndex].emplace_back(typeId, std::move(effectKeys));
                    first = false;
                }
                else
                {
                    KASSERT_AS(pChild->Value() == std::string("damage"), "pNode->Value() == std::string(\"damage\")");
                }
            }
        }
    }
    // The three lists are searched separately by NPC id, so each needs its own sort.
    for (auto& list : m_attackEffects)
        SortByKey(list);
}

const SEffectKeys* CNpcSkillEffectInfo::GetEffectKeys(int32_t npcTypeId, int32_t attackIndex) const
{
    KASSERT_AS(attackIndex >= 0 && attackIndex < NPC_ATTACK_TYPE_SIZE,
               "attackIndex>=0 && attackIndex<NPC_ATTACK_TYPE_SIZE");
    // The assertion above only reports; this test is what keeps the index inside the array if
    // execution goes on.
    if (attackIndex < 0 || attackIndex >= NPC_ATTACK_TYPE_SIZE)
        return nullptr;
    const SEffectKeys* keys = FindSorted(m_attackEffects[attackIndex], npcTypeId);
    if (!keys)
        KASSERT_AS_FORMAT(false, "false", "npcTypeId(%d)", npcTypeId);
    return keys;
}

// ---- CWeaponHitEffectInfo

void CWeaponHitEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\WeaponHitEffectInfo.xml"))
        return;
    for (const TiXmlElement* child = document.RootElement()->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        // A negative result means that the element is not a tribe; it may still be the "Npc" block
        // handled below.
        const int32_t tribe = TribeOfElement(child->Value());
        if (tribe >= 0)
        {
            // The callback gets the combined tribe-gender index, which selects the list to fill.
            VisitTribeGenders(child, tribe, [this](const TiXmlElement* pGender, int32_t tribeGender) {
                for (const TiXmlElement* pEffect = pGender->FirstChildElement(); pEffect;
                     pEffect = pEffect->NextSiblingElement())
                {
                    if (pEffect->Value() != std::string("Effect"))
                        continue;
                    // Checked for presence but not used to place the entries.
                    int32_t weaponType = 0;
                    TABLE_REQUIRED("szweaponType", ReadXmlInt(pEffect, "weaponType", weaponType));
                    for (const TiXmlElement* pElem = pEffect->FirstChildElement(); pElem;
                         pElem = pElem->NextSiblingElement())
                    {
                        if (pElem->Value() != std::string("weaponTypeEffect"))
                            continue;
                        SWeaponHitEffect effect;
                        TABLE_REQUIRED("szhitEffect", ReadXmlInt(pElem, "hitEffect", effect.hitEffect));
                        TABLE_REQUIRED("szcriticalHitEffect",
                                       ReadXmlInt(pElem, "criticalHitEffect", effect.criticalHitEffect));
                        TABLE_REQUIRED("szstreamHitEffect",
                                       ReadXmlInt(pElem, "streamHitEffect", effect.streamHitEffect));
                        // The lookup position is weaponType x 3 + hitIndex, so file order is the
                        // index. The file must list weapon types in ascending order from 0 with
                        // three "weaponTypeEffect" elements each: the fifth one added, at position
                        // 4, answers weapon type 1 with hit index 1. Leaving one out would shift
                        // those after it.
                        m_hitEffectList[tribeGender].push_back(effect);
                    }
                }
            });
        }
        else if (child->Value() == std::string("Npc"))
        {
            for (const TiXmlElement* pElem = child->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
            {
                if (pElem->Value() != std::string("Hit"))
                    continue;
                // An element without the attribute still adds an entry, with the default effect,
                // so the entries after it keep their position.
                int32_t hitEffect = DEFAULT_NPC_HIT_EFFECT;
                TABLE_REQUIRED("szhitEffect", ReadXmlInt(pElem, "hitEffect", hitEffect));
                m_hitNpcEffectList.push_back(hitEffect);
            }
        }
    }
}

int32_t CWeaponHitEffectInfo::GetHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const
{
    // Evaluated first and passed on, because FindHitEffect indexes the array of lists with
    // tribeGenderType and relies on this flag.
    const bool tribeOk = tribeGenderType >= 0 && tribeGenderType < TGT_SIZE;
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE");
    bool positionOk = false;
    const SWeaponHitEffect* entry =
        FindHitEffect(m_hitEffectList, tribeGenderType, weaponType, hitIndex, tribeOk, positionOk);
    // Asserted only for a valid tribe-gender, so one bad argument is not reported twice; the
    // assertion text also names that tribe-gender's list.
    if (tribeOk)
        KASSERT_AS(positionOk, "weponMotionType>=0 && weponMotionType<int(m_hitEffectList[tribeGenderType].size())");
    // A missing entry gives 0, which a caller cannot tell from a stored 0; HasHitEffect can.
    return entry ? entry->hitEffect : 0;
}

int32_t CWeaponHitEffectInfo::GetCriticalHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const
{
    const bool tribeOk = tribeGenderType >= 0 && tribeGenderType < TGT_SIZE;
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE");
    bool positionOk = false;
    const SWeaponHitEffect* entry =
        FindHitEffect(m_hitEffectList, tribeGenderType, weaponType, hitIndex, tribeOk, positionOk);
    if (tribeOk)
        KASSERT_AS(positionOk, "weponMotionType>=0 && weponMotionType<int(m_hitEffectList[tribeGenderType].size())");
    // Same lookup as GetHitEffect, with another field of the entry.
    return entry ? entry->criticalHitEffect : 0;
}

int32_t CWeaponHitEffectInfo::GetStreamHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const
{
    const bool tribeOk = tribeGenderType >= 0 && tribeGenderType < TGT_SIZE;
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE");
    bool positionOk = false;
    const SWeaponHitEffect* entry =
        FindHitEffect(m_hitEffectList, tribeGenderType, weaponType, hitIndex, tribeOk, positionOk);
    if (tribeOk)
        KASSERT_AS(positionOk, "weponMotionType>=0 && weponMotionType<int(m_hitEffectList[tribeGenderType].size())");
    // Here too, 0 is the answer for a missing entry.
    return entry ? entry->streamHitEffect : 0;
}

bool CWeaponHitEffectInfo::HasHitEffect(int32_t tribeGenderType, int32_t weaponType, int32_t hitIndex) const
{
    // Runs the same lookup without assertions, so a caller can test for an entry without causing a
    // report.
    bool positionOk = false;
    const bool tribeOk = tribeGenderType >= 0 && tribeGenderType < TGT_SIZE;
    FindHitEffect(m_hitEffectList, tribeGenderType, weaponType, hitIndex, tribeOk, positionOk);
    return positionOk;
}

int32_t CWeaponHitEffectInfo::GetDefaultHitEffect(bool critical) const
{
    // Entry 0 of the "Npc" list is the normal hit and entry 1 the critical one. A list too short
    // for the slot gives the default without an assertion, unlike GetNpcHitEffect.
    const size_t slot = critical ? 1 : 0;
    return slot < m_hitNpcEffectList.size() ? m_hitNpcEffectList[slot] : DEFAULT_NPC_HIT_EFFECT;
}

int32_t CWeaponHitEffectInfo::GetNpcHitEffect(int32_t hitNumType) const
{
    const bool inList = hitNumType >= 0 && hitNumType < int32_t(m_hitNpcEffectList.size());
    KASSERT_AS(inList, "hitNumType>=0 && hitNumType<int(m_hitNpcEffectList.size())");
    return inList ? m_hitNpcEffectList[size_t(hitNumType)] : DEFAULT_NPC_HIT_EFFECT;
}

// ---- CEventEffectInfo and CPcEventEffectInfo

void ReadEventEffects(const TiXmlElement* parent, std::vector<std::pair<int32_t, SEffectKeys>>& list)
{
    // Appends without sorting, so the caller must sort the list before it is searched.
    for (const TiXmlElement* pElem : TABLE_RECORDS(parent, "EventEffect", false))
    {
        int32_t eventID = 0;
        TABLE_REQUIRED("szeventId", ReadXmlInt(pElem, "eventID", eventID));
        // The name is only checked for presence; events are found by id.
        TABLE_REQUIRED("szeventName", ReadXmlText(pElem, "eventName"));
        for (const TiXmlElement* pState = pElem->FirstChildElement(); pState; pState = pState->NextSiblingElement())
        {
            KASSERT_AS(pState->Value() == std::string("eventState"), "pNode->Value() == std::string(\"eventState\")");
            for (const TiXmlElement* pMotion = pState->FirstChildElement(); pMotion;
                 pMotion = pMotion->NextSiblingElement())
            {
                SEffectKeys effectKeys;
                ReadXmlInt(pMotion, "motionID", effectKeys.motionId);
                ReadEffectKinds(pMotion, effectKeys, g_eventEffectKindSites);
                // Adds one entry per motion: an event with two motions puts two entries under the
                // same eventID, while a lookup returns a single one.
                list.emplace_back(eventID, std::move(effectKeys));
            }
        }
    }
}

void CEventEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\EventEffect.xml"))
        return;
    ReadEventEffects(document.RootElement(), m_eventEffects);
    // Makes the list ready for FindSorted in GetEventEffect.
    SortByKey(m_eventEffects);
}

const SEffectKeys* CEventEffectInfo::GetEventEffect(int32_t eventId) const
{
    // Null for an unknown event, without a report here.
    return FindSorted(m_eventEffects, eventId);
}

void CPcEventEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\PcEventEffect.xml"))
        return;
    // The root holds tribe and gender levels above the events, so the shared reader runs once for
    // each gender element visited.
    ForEachTribeGender(document.RootElement(), [this](const TiXmlElement* pGender, int32_t tribeGender) {
        ReadEventEffects(pGender, m_eventEffects[tribeGender]);
    });
    // Sorted after the whole walk, when nothing more is appended.
    for (auto& list : m_eventEffects)
        SortByKey(list);
}

const SEffectKeys* CPcEventEffectInfo::GetEventEffect(int32_t eventId, int32_t tribeGenderType) const
{
    const bool tribeOk = tribeGenderType >= 0 && tribeGenderType < TGT_SIZE;
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE");
    // Null can mean a bad tribe-gender, which is asserted, or an event that this tribe-gender
    // lacks, which is not.
    return tribeOk ? FindSorted(m_eventEffects[tribeGenderType], eventId) : nullptr;
}

// ---- CHitNumberInfo

void CHitNumberInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\HitNumberInfo.xml"))
        return;
    // The position of the element decides the type, whatever its name: the first child fills list
    // 0. Elements beyond HIT_TRIBE_TYPE_SIZE are not read.
    int32_t hitTribeType = 0;
    for (const TiXmlElement* pTribe = document.RootElement()->FirstChildElement();
         pTribe && hitTribeType < HIT_TRIBE_TYPE_SIZE; pTribe = pTribe->NextSiblingElement(), ++hitTribeType)
    {
        std::vector<SHitNumber>& list = m_hitNumberList[hitTribeType];
        // Only reserves space; it neither limits nor guarantees the number of entries.
        list.reserve(9);
        for (const TiXmlElement* pElem = pTribe->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
        {
            if (pElem->Value() != std::string("Hit"))
                continue;
            int32_t red = 0, green = 0, blue = 0;
            float size = 0.0f;
            TABLE_REQUIRED("szhitColor", ReadXmlInt3(pElem, "hitColor", red, green, blue));
            TABLE_REQUIRED("szhitSize", ReadXmlFloat(pElem, "hitSize", size));
            SHitNumber number;
            // Scales 0..255 to 0..1, so 51 becomes 0.2. A missing "hitColor" leaves black and a
            // missing "hitSize" leaves 0.
            number.red = float(red) / 255.0f;
            number.green = float(green) / 255.0f;
            number.blue = float(blue) / 255.0f;
            number.size = size;
            list.push_back(number);
        }
    }
}

const SHitNumber* CHitNumberInfo::GetHitNumber(int32_t hitTribeType, int32_t hitNumType) const
{
    // A shared entry with default values, static so that its address outlives the call. Thanks to
    // it the result is not null, even for a bad index.
    static const SHitNumber kNone;
    const bool tribeOk = hitTribeType >= 0 && hitTribeType < HIT_TRIBE_TYPE_SIZE;
    KASSERT_AS(tribeOk, "hitTribeType>=0 && hitTribeType<HIT_TRIBE_TYPE_SIZE");
    if (!tribeOk)
        return &kNone;
    const std::vector<SHitNumber>& list = m_hitNumberList[hitTribeType];
    const bool inList = hitNumType >= 0 && hitNumType < int32_t(list.size());
    KASSERT_AS(inList, "hitNumType>=0 && hitNumType<int(m_hitNumberList[hitTribeType].size())");
    // hitNumType counts the "Hit" elements in file order; other elements do not take up a number.
    return inList ? &list[size_t(hitNumType)] : &kNone;
}
