#include "client/tables/BuffInfo.h"

#include "client/tables/TableUtil.h"

namespace
{
bool ReadFlag(const TiXmlElement* pElem, const char* name, bool& flag, const char*& text)
{
    int32_t value = 0;
    text = ReadXmlInt(pElem, name, value);
    flag = value != 0;
    return text != nullptr;
}

// The "effectKind" children of a buff state: order text -> effect id, the first text wins.
void ReadEffectKinds(const TiXmlElement* pState, SEffectKeys& effectKeys)
{
    for (const TiXmlNode* pNode = pState->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        const TiXmlElement* pKind = pNode->ToElement();
        if (!pKind)
            continue;
        KASSERT(pNode->Value() == std::string("effectKind"));
        int32_t effectID = 0;
        const char* szeffectID = ReadXmlInt(pKind, "effectID", effectID);
        KASSERT(szeffectID);
        const char* szeffectOrder = ReadXmlText(pKind, "effectOrder");
        KASSERT(szeffectOrder);
        effectKeys.keys.emplace(szeffectOrder ? szeffectOrder : "", effectID);
    }
}
} // namespace

// ---- CEffectInfo

void CEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\effectInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_effects.reserve(m_effects.size() + size_t(CountChildren(root)));
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        KASSERT(pNode->Value() == std::string("effect"));
        const TiXmlElement* pElem = pNode->ToElement();
        if (!pElem)
            continue;
        int32_t typeId = 0;
        SEffectInfo info;
        const char* sztypeId = ReadXmlInt(pElem, "typeId", typeId);
        KASSERT(sztypeId);
        const char* szname = ReadXmlText(pElem, "name");
        KASSERT(szname);
        const char* szfileName = ReadXmlText(pElem, "fileName");
        KASSERT(szfileName);
        const char* szsourcNode = ReadXmlText(pElem, "sourcNode");
        KASSERT(szsourcNode);
        const char* szLoop = nullptr;
        ReadFlag(pElem, "loop", info.loop, szLoop);
        KASSERT(szLoop);
        const char* szRotLink = nullptr;
        ReadFlag(pElem, "rotLink", info.rotLink, szRotLink);
        KASSERT(szRotLink);
        const char* szMotion = ReadXmlInt(pElem, "motion", info.motion);
        KASSERT(szMotion);
        const char* szOffset =
            ReadXmlFloat3(pElem, "offsetPos", info.offsetPos[0], info.offsetPos[1], info.offsetPos[2]);
        KASSERT(szOffset);
        const char* szRot = ReadXmlFloat4(pElem, "rot", info.rot[0], info.rot[1], info.rot[2], info.rot[3]);
        KASSERT(szRot);
        const char* szscale = ReadXmlFloat(pElem, "scale", info.scale);
        KASSERT(szscale);
        const char* szcolorKey1 = ReadXmlFloat3(pElem, "Color_E", info.colorE[0], info.colorE[1], info.colorE[2]);
        KASSERT(szcolorKey1);
        const char* szcolorKey2 = ReadXmlFloat3(pElem, "Color_D", info.colorD[0], info.colorD[1], info.colorD[2]);
        KASSERT(szcolorKey2);
        const char* szscaleAuto = nullptr;
        ReadFlag(pElem, "scaleAuto", info.scaleAuto, szscaleAuto);
        KASSERT(szscaleAuto);
        const char* szspeed = ReadXmlFloat(pElem, "speed", info.speed);
        KASSERT(szspeed);
        const char* szarg1 = ReadXmlFloat(pElem, "arg1", info.arg1);
        KASSERT(szarg1);
        const char* szarg2 = ReadXmlInt(pElem, "arg2", info.arg2);
        KASSERT(szarg2);
        const char* szfreeRender = nullptr;
        ReadFlag(pElem, "freeRender", info.freeRender, szfreeRender);
        if (szfileName)
            info.fileName = szfileName;
        if (szsourcNode)
            info.sourcNode = szsourcNode;
        m_effects.emplace_back(typeId, std::move(info));
    }
    SortByKey(m_effects);
}

const SEffectInfo* CEffectInfo::GetEffectInfo(int32_t effectTypeId) const
{
    return FindSorted(m_effects, effectTypeId);
}

// ---- CBuffInfo

void CBuffInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\BuffInfo.xml"))
        return;
    for (const TiXmlNode* pNode = document.RootElement()->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        KASSERT(pNode->Value() == std::string("buff"));
        const TiXmlElement* pElem = pNode->ToElement();
        if (!pElem)
            continue;
        SBuffInfo info;
        const char* szId = ReadXmlInt(pElem, "id", info.id);
        KASSERT(szId);
        const char* szbuffExp = ReadXmlText(pElem, "buffExp");
        KASSERT(szbuffExp);
        const char* szimageName = ReadXmlText(pElem, "imageName");
        KASSERT(szimageName);
        const char* szsmallImageName = ReadXmlText(pElem, "smallImageName");
        KASSERT(szsmallImageName);
        const char* szbuffType = ReadXmlInt(pElem, "buffType", info.buffType);
        KASSERT(szbuffType);
        const char* szstun = nullptr;
        ReadFlag(pElem, "stun", info.stun, szstun);
        KASSERT(szstun);
        if (szbuffExp)
            info.buffExp = szbuffExp;
        if (szimageName)
            info.imageName = szimageName;
        if (szsmallImageName)
            info.smallImageName = szsmallImageName;

        for (const TiXmlElement* pChild = pElem->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
        {
            const std::string name = pChild->Value();
            if (name == "buffState")
            {
                // Each motion replaces the one before: the last in the file is kept.
                for (const TiXmlElement* pState = pChild->FirstChildElement(); pState;
                     pState = pState->NextSiblingElement())
                {
                    SEffectKeys effectKeys;
                    ReadXmlInt(pState, "motionID", effectKeys.motionId);
                    ReadEffectKinds(pState, effectKeys);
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
                    const char* szsubjectLevel = ReadXmlInt(pList, "subjectLevel", subjectLevel);
                    KASSERT(szsubjectLevel);
                    const char* szdetail = ReadXmlText(pList, "detail");
                    KASSERT(szdetail);
                    if (szdetail)
                        info.detailList.push_back(szdetail);
                }
            }
        }
        const int32_t id = info.id;
        m_buffs.emplace_back(id, std::move(info));
    }
    SortByKey(m_buffs);
}

const SBuffInfo* CBuffInfo::GetBuff(int32_t buffId) const
{
    const SBuffInfo* info = FindSorted(m_buffs, buffId);
    if (!info)
        TABLE_REPORT("false", "unknown buff id==%d", buffId);
    return info;
}

const char* CBuffInfo::GetBuffDetail(int32_t buffId, int32_t buffLv) const
{
    const SBuffInfo* info = FindSorted(m_buffs, buffId);
    if (!info)
    {
        TABLE_REPORT("false", "unknown buff id==%d", buffId);
        return "";
    }
    const bool inList = buffLv >= 0 && buffLv < int32_t(info->detailList.size());
    TABLE_CHECK(inList, "buffLv>=0 && buffLv<int(it->second.detailList.size())");
    return inList ? info->detailList[size_t(buffLv)].c_str() : "";
}

// ---- CResultStateEffectInfo

void CResultStateEffectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ResultStateEffect.xml"))
        return;
    static const char* const kinds[RESULT_KIND_SIZE] = {"hitEffect", "buffEffect", "stateEffect"};
    for (const TiXmlElement* pElem = document.RootElement()->FirstChildElement(); pElem;
         pElem = pElem->NextSiblingElement())
    {
        int32_t kind = -1;
        for (int32_t k = 0; k < RESULT_KIND_SIZE && kind < 0; ++k)
            if (pElem->Value() == std::string(kinds[k]))
                kind = k;
        if (kind < 0)
            continue;
        int32_t attribute = 0, effectId = 0;
        const char* szattribute = ReadXmlInt(pElem, "attribute", attribute);
        KASSERT(szattribute);
        {
            const char* szeffectId = ReadXmlInt(pElem, "effectId", effectId);
            KASSERT(szeffectId);
        }
        for (const TiXmlElement* pList = pElem->FirstChildElement(); pList; pList = pList->NextSiblingElement())
        {
            TABLE_CHECK(pList->Value() == std::string("effectList"), "pNode->Value() == std::string(\"effectList\")");
            int32_t listEffectId = 0;
            const char* szeffectId = ReadXmlInt(pList, "effectId", listEffectId);
            KASSERT(szeffectId);
            m_scratch.push_back(listEffectId);
        }
        m_effectLists[kind].emplace_back(attribute, m_scratch);
        m_scratch.clear();
    }
    for (auto& lists : m_effectLists)
        SortByKey(lists);
}

const std::vector<int32_t>* CResultStateEffectInfo::GetEffectList(int32_t resultKind, int32_t attribute) const
{
    if (resultKind < 0 || resultKind >= RESULT_KIND_SIZE)
        return &m_scratch;
    const std::vector<int32_t>* list = FindSorted(m_effectLists[resultKind], attribute);
    return list ? list : &m_scratch;
}
