#include "client/tables/PcJobClassInfo.h"

#include "client/tables/TableUtil.h"

namespace
{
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
        KASSERT(pElem);
        if (!pElem)
            continue;
        SJobClassInfo info;
        int32_t typeId = 0;
        const char* sztypId = ReadXmlInt(pElem, "typeId", typeId);
        KASSERT(sztypId);
        const char* sztypeName = ReadXmlText(pElem, "typeName");
        KASSERT(sztypeName);
        ReadText(sztypeName, info.typeName);
        const char* szexp = ReadXmlText(pElem, "exp");
        KASSERT(szexp);
        ReadText(szexp, info.exp);
        const char* szpcInfoImageName = ReadXmlText(pElem, "pcInfoImageName");
        KASSERT(szpcInfoImageName);
        ReadText(szpcInfoImageName, info.pcInfoImageName);
        const char* szstatusImageName = ReadXmlText(pElem, "statusImageName");
        KASSERT(szstatusImageName);
        ReadText(szstatusImageName, info.statusImageName);
        const char* szgageType = ReadXmlInt(pElem, "gageType", info.gageType);
        KASSERT(szgageType);
        const char* szjobCoolTime = ReadXmlInt(pElem, "jobCoolTime", info.jobCoolTime);
        KASSERT(szjobCoolTime);
        const char* szbaseSkill1 = ReadXmlInt(pElem, "baseSkill1", info.baseSkill1);
        KASSERT(szbaseSkill1);
        const char* szbaseSkill2 = ReadXmlInt(pElem, "baseSkill2", info.baseSkill2);
        KASSERT(szbaseSkill2);
        m_jobs[kind].emplace_back(typeId, std::move(info));
    }
    for (auto& jobs : m_jobs)
        SortByKey(jobs);
}

const SJobClassInfo* CPcJobClassInfo::GetJobClass(int32_t kind, int32_t typeId) const
{
    if (kind < 0 || kind >= JOB_KIND_SIZE)
        return nullptr;
    return FindSorted(m_jobs[kind], typeId);
}

int32_t CPcJobClassInfo::GetGageType(int32_t kind, int32_t typeId) const
{
    const SJobClassInfo* info = GetJobClass(kind, typeId);
    return info ? info->gageType : 0;
}

size_t CPcJobClassInfo::GetCount(int32_t kind) const
{
    return kind >= 0 && kind < JOB_KIND_SIZE ? m_jobs[kind].size() : 0;
}
