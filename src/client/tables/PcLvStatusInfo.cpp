/*
 * Loads three parallel lists of experience values from an XML table and answers by level and kind.
 */
#include "client/tables/PcLvStatusInfo.h"

#include "client/tables/TableUtil.h"

void CPcLvStatusInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\PcStatus.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    const size_t count = size_t(CountChildren(root));
    // Room for all children is made up front, on top of entries already held.
    for (auto& list : m_exps)
        list.reserve(list.size() + count);
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Exp", true))
    {
        int32_t level = 0, exp = 0, lifeExp = 0, combatExp = 0;
        TABLE_REQUIRED("szlevel", ReadXmlInt(pElem, "level", level)); // places nothing
        TABLE_REQUIRED("szexp", ReadXmlInt(pElem, "exp", exp));
        TABLE_REQUIRED("szlifeExp", ReadXmlInt(pElem, "lifeExp", lifeExp));
        TABLE_REQUIRED("szcombatExp", ReadXmlInt(pElem, "combatExp", combatExp));
        // Each record adds to all three lists, which keeps them equally long; GetCount relies on
        // this by asking only the first.
        m_exps[0].push_back(exp);
        m_exps[1].push_back(lifeExp);
        m_exps[2].push_back(combatExp);
    }
}

int32_t CPcLvStatusInfo::GetExp(int32_t level, int32_t levelType) const
{
    // Returns before the kind is checked, so level 0 with a bad kind is not reported.
    if (level == 0)
        return 0;
    const bool typeOk = levelType >= 0 && levelType < LV_EXP_SIZE;
    KASSERT_AS(typeOk, "levelType>=0 && levelType<LV_EXP_SIZE");
    KASSERT_AS(level >= 1 && level < LV_SIZE, "level>=1 && level<LV_SIZE");
    // The kind is tested first because it indexes the array. Level 1 reads entry 0, and level 50
    // needs at least 50 entries.
    if (!typeOk || level < 1 || size_t(level) > m_exps[levelType].size())
        return 0;
    return m_exps[levelType][size_t(level - 1)];
}
