/*
 * Loads job records of three kinds from one XML table and finds them by kind and type id. Load
 * sorts each record into the list of its kind by element name, then orders the lists by type id.
 * GetJobClass depends on that order for its binary search, and GetGageType is built on it.
 */
#include "client/tables/PcJobClassInfo.h"

#include "client/tables/TableUtil.h"

namespace
{
// A null text leaves the target as it was, because a std::string cannot be assigned null.
void ReadText(const char* text, std::string& out)
{
    if (text)
        out = text;
}
} // namespace

void CPcJobClassInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\PcJobClassInfo.xml"))
        return;
    // The position here is the kind, so the order must match JOB_LIFE, JOB_COMBAT and JOB_TRIBE.
    // The comparison is case-sensitive: "ComBatJob" must be spelled exactly so.
    static const char* const kinds[JOB_KIND_SIZE] = {"LifeJob", "ComBatJob", "TribeClass"};
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        int32_t kind = -1;
        for (int32_t k = 0; k < JOB_KIND_SIZE; ++k)
            if (pNode->Value() == std::string(kinds[k]))
                kind = k;
        if (kind < 0)
            continue;
        const TiXmlElement* pElem = pNode->ToElement();
        // Reached by a node that is no element only if its text equals a kind name, such as an XML
        // comment reading just "LifeJob".
        KASSERT(pElem);
        if (!pElem)
            continue;
        SJobClassInfo info;
        int32_t typeId = 0;
        TABLE_REQUIRED("sztypId", ReadXmlInt(pElem, "typeId", typeId));
        const char* sztypeName = TABLE_REQUIRED("sztypeName", ReadXmlText(pElem, "typeName"));
        ReadText(sztypeName, info.typeName);
        const char* szexp = TABLE_REQUIRED("szexp", ReadXmlText(pElem, "exp"));
        ReadText(szexp, info.exp);
        const char* szpcInfoImageName = TABLE_REQUIRED("szpcInfoImageName", ReadXmlText(pElem, "pcInfoImageName"));
        ReadText(szpcInfoImageName, info.pcInfoImageName);
        const char* szstatusImageName = TABLE_REQUIRED("szstatusImageName", ReadXmlText(pElem, "statusImageName"));
        ReadText(szstatusImageName, info.statusImageName);
        TABLE_REQUIRED("szgageType", ReadXmlInt(pElem, "gageType", info.gageType));
        TABLE_REQUIRED("szjobCoolTime", ReadXmlInt(pElem, "jobCoolTime", info.jobCoolTime));
        TABLE_REQUIRED("szbaseSkill1", ReadXmlInt(pElem, "baseSkill1", info.baseSkill1));
        TABLE_REQUIRED("szbaseSkill2", ReadXmlInt(pElem, "baseSkill2", info.baseSkill2));
        m_jobs[kind].emplace_back(typeId, std::move(info));
    }
    // FindSorted needs the keys in order, so this must follow the last insertion.
    for (auto& jobs : m_jobs)
        SortByKey(jobs);
}

const SJobClassInfo* CPcJobClassInfo::GetJobClass(int32_t kind, int32_t typeId) const
{
    // Checked before the kind is used as an array index.
    if (kind < 0 || kind >= JOB_KIND_SIZE)
        return nullptr;
    return FindSorted(m_jobs[kind], typeId);
}

int32_t CPcJobClassInfo::GetGageType(int32_t kind, int32_t typeId) const
{
    const SJobClassInfo* info = GetJobClass(kind, typeId);
    // 0 is also the default of a held record; use GetJobClass to tell the two apart.
    return info ? info->gageType : 0;
}

size_t CPcJobClassInfo::GetCount(int32_t kind) const
{
    return kind >= 0 && kind < JOB_KIND_SIZE ? m_jobs[kind].size() : 0;
}
