/*
 * Loads three XML tables (effects, buffs and the effects of result attributes) into vectors of key
 * and value pairs and answers lookups by key. The Load methods append records in file order and
 * sort them at the end, because the getters search with FindSorted; a getter is therefore useful
 * only after its Load. Texts are copied out of the XML document, which is local to Load. Absent
 * keys give null, an empty text or an empty list, depending on the getter.
 */
#include "client/tables/BuffInfo.h"

#include "client/tables/TableUtil.h"

namespace
{
// Shared by the ReadEffectKinds calls of the buff loader, whichever buff or motion they read.
SEffectKindSites g_buffEffectKindSites;

// A 0/1 attribute into a flag; gives the attribute's text, null when it is absent.
const char* ReadFlag(const TiXmlElement* pElem, const char* name, bool& flag)
{
    // Starting from 0 means that an absent attribute clears the flag, whatever it held before. Any
    // nonzero number sets it, so 2 counts as true just as 1 does.
    int32_t value = 0;
    const char* text = ReadXmlInt(pElem, name, value);
    flag = value != 0;
    return text;
}

} // namespace

// ---- CEffectInfo

void CEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\effectInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Load appends to what the table already holds, so the space is reserved on top of the present
    // size.
    m_records.reserve(m_records.size() + size_t(CountChildren(root)));
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "effect", false))
    {
        // Stays 0 when the attribute is absent; the record is then still stored, under key 0.
        int32_t typeId = 0;
        SEffectInfo info;
        TABLE_REQUIRED("sztypeId", ReadXmlInt(pElem, "typeId", typeId));
        // The name is checked for presence but not kept.
        TABLE_REQUIRED("szname", ReadXmlText(pElem, "name"));
        const char* szfileName = TABLE_REQUIRED("szfileName", ReadXmlText(pElem, "fileName"));
        const char* szsourcNode = TABLE_REQUIRED("szsourcNode", ReadXmlText(pElem, "sourcNode"));
        TABLE_REQUIRED("szLoop", ReadFlag(pElem, "loop", info.loop));
        TABLE_REQUIRED("szRotLink", ReadFlag(pElem, "rotLink", info.rotLink));
        TABLE_REQUIRED("szMotion", ReadXmlInt(pElem, "motion", info.motion));
        TABLE_REQUIRED("szOffset",
                       ReadXmlFloat3(pElem, "offsetPos", info.offsetPos[0], info.offsetPos[1], info.offsetPos[2]));
        TABLE_REQUIRED("szRot", ReadXmlFloat4(pElem, "rot", info.rot[0], info.rot[1], info.rot[2], info.rot[3]));
        TABLE_REQUIRED("szscale", ReadXmlFloat(pElem, "scale", info.scale));
        TABLE_REQUIRED("szcolorKey1", ReadXmlFloat3(pElem, "Color_E", info.colorE[0], info.colorE[1], info.colorE[2]));
        TABLE_REQUIRED("szcolorKey2", ReadXmlFloat3(pElem, "Color_D", info.colorD[0], info.colorD[1], info.colorD[2]));
        TABLE_REQUIRED("szscaleAuto", ReadFlag(pElem, "scaleAuto", info.scaleAuto));
        TABLE_REQUIRED("szspeed", ReadXmlFloat(pElem, "speed", info.speed));
        TABLE_REQUIRED("szarg1", ReadXmlFloat(pElem, "arg1", info.arg1));
        TABLE_REQUIRED("szarg2", ReadXmlInt(pElem, "arg2", info.arg2));
        // Read without the required check: this flag may be left out and is then false.
        ReadFlag(pElem, "freeRender", info.freeRender);
        // The pointer is null for an absent attribute, and a std::string must not be assigned from
        // null.
        if (szfileName)
            info.fileName = szfileName;
        if (szsourcNode)
            info.sourcNode = szsourcNode;
        m_records.emplace_back(typeId, std::move(info));
    }
    // Has to follow the last append, since GetEffectInfo searches by key order.
    SortByKey(m_records);
}

const SEffectInfo* CEffectInfo::GetEffectInfo(int32_t effectTypeId) const
{
    return FindSorted(m_records, effectTypeId);
}

// ---- CBuffInfo

void CBuffInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\BuffInfo.xml"))
        return;
    for (const TiXmlElement* pElem : TABLE_RECORDS(document.RootElement(), "buff", false))
    {
        SBuffInfo info;
        TABLE_REQUIRED("szId", ReadXmlInt(pElem, "id", info.id));
        const char* szbuffExp = TABLE_REQUIRED("szbuffExp", ReadXmlText(pElem, "buffExp"));
        const char* szimageName = TABLE_REQUIRED("szimageName", ReadXmlText(pElem, "imageName"));
        const char* szsmallImageName = TABLE_REQUIRED("szsmallImageName", ReadXmlText(pElem, "smallImageName"));
        TABLE_REQUIRED("szbuffType", ReadXmlInt(pElem, "buffType", info.buffType));
        TABLE_REQUIRED("szstun", ReadFlag(pElem, "stun", info.stun));
        if (szbuffExp)
            info.buffExp = szbuffExp;
        if (szimageName)
            info.imageName = szimageName;
        if (szsmallImageName)
            info.smallImageName = szsmallImageName;

        // The children are told apart by name and may come in any order; other names are ignored.
        for (const TiXmlElement* pChild = pElem->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
        {
            const std::string name = pChild->Value();
            if (name == "buffState")
            {
                // Each motion replaces the one before: the last in the file is kept.
                for (const TiXmlElement* pState = pChild->FirstChildElement(); pState;
                     pState = pState->NextSiblingElement())
                {
                    // A fresh object for each motion, so that effects of an earlier motion do not
                    // mix with those of the last.
                    SEffectKeys effectKeys;
                    ReadXmlInt(pState, "motionID", effectKeys.motionId);
                    ReadEffectKinds(pState, effectKeys, g_buffEffectKindSites);
                    info.effectKeys = std::move(effectKeys);
                }
            }
            else if (name == "Subject")
            {
                for (const TiXmlElement* pList = pChild->FirstChildElement(); pList;
                     pList = pList->NextSiblingElement())
                {
                    if (pList->Value() != std::string("SubjectList"))
                        continue;
                    int32_t subjectLevel = 0;
                    TABLE_REQUIRED("szsubjectLevel", ReadXmlInt(pList, "subjectLevel", subjectLevel));
                    const char* szdetail = TABLE_REQUIRED("szdetail", ReadXmlText(pList, "detail"));
                    // The position in detailList follows file order and not subjectLevel, which is
                    // only checked for presence. The first text added answers buffLv 0, the second
                    // buffLv 1.
                    if (szdetail)
                        info.detailList.push_back(szdetail);
                }
            }
        }
        // Copied out first, so that the key does not depend on a record being moved in the same
        // call.
        const int32_t id = info.id;
        m_records.emplace_back(id, std::move(info));
    }
    SortByKey(m_records);
}

const SBuffInfo* CBuffInfo::FindBuff(int32_t buffId) const
{
    return FindSorted(m_records, buffId);
}

const SBuffInfo* CBuffInfo::GetBuff(int32_t buffId) const
{
    const SBuffInfo* info = FindSorted(m_records, buffId);
    if (!info)
        KASSERT_AS_FORMAT(false, "false", "unknown buff id==%d", buffId);
    return info;
}

const char* CBuffInfo::GetBuffDetail(int32_t buffId, int32_t buffLv) const
{
    const SBuffInfo* info = FindSorted(m_records, buffId);
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "unknown buff id==%d", buffId);
        return "";
    }
    // With three texts the levels 0, 1 and 2 pass, while -1 and 3 give "". The result is tested
    // again below, so the index stays in range even when the assertion returns.
    const bool inList = buffLv >= 0 && buffLv < int32_t(info->detailList.size());
    KASSERT_AS(inList, "buffLv>=0 && buffLv<int(it->second.detailList.size())");
    // The pointer refers to the text inside the record and is valid only while that record stays
    // unchanged.
    return inList ? info->detailList[size_t(buffLv)].c_str() : "";
}

// ---- CResultStateEffectInfo

void CResultStateEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ResultStateEffect.xml"))
        return;
    // The order must match the enum HIT_EFFECT, BUFF_EFFECT, STATE_EFFECT, because the index found
    // here selects the list: "buffEffect" gives 1 and so fills m_effectLists[1].
    static const char* const kinds[RESULT_KIND_SIZE] = {"hitEffect", "buffEffect", "stateEffect"};
    for (const TiXmlElement* pElem = document.RootElement()->FirstChildElement(); pElem;
         pElem = pElem->NextSiblingElement())
    {
        int32_t kind = -1;
        for (int32_t k = 0; k < RESULT_KIND_SIZE && kind < 0; ++k)
            if (pElem->Value() == std::string(kinds[k]))
                kind = k;
        // Elements with other names are passed over without a report.
        if (kind < 0)
            continue;
        int32_t attribute = 0, effectId = 0;
        TABLE_REQUIRED("szattribute", ReadXmlInt(pElem, "attribute", attribute));
        // Checked for presence only; the ids that are kept come from the children.
        TABLE_REQUIRED("szeffectId", ReadXmlInt(pElem, "effectId", effectId));
        for (const TiXmlElement* pList = pElem->FirstChildElement(); pList; pList = pList->NextSiblingElement())
        {
            KASSERT_AS(pList->Value() == std::string("effectList"), "pNode->Value() == std::string(\"effectList\")");
            int32_t listEffectId = 0;
            TABLE_REQUIRED("szeffectId", ReadXmlInt(pList, "effectId", listEffectId));
            m_scratch.push_back(listEffectId);
        }
        // The ids are copied, not moved, into the new entry. The clear that follows keeps one
        // element's ids out of the next and leaves m_scratch empty after the loop, which
        // GetEffectList relies on.
        m_effectLists[kind].emplace_back(attribute, m_scratch);
        m_scratch.clear();
    }
    for (auto& lists : m_effectLists)
        SortByKey(lists);
}

const std::vector<int32_t>* CResultStateEffectInfo::GetEffectList(int32_t resultKind, int32_t attribute) const
{
    // The kind is tested before it indexes the array. The empty m_scratch stands in for a missing
    // list, so callers get a list they can walk without a null test.
    if (resultKind < 0 || resultKind >= RESULT_KIND_SIZE)
        return &m_scratch;
    const std::vector<int32_t>* list = FindSorted(m_effectLists[resultKind], attribute);
    return list ? list : &m_scratch;
}
