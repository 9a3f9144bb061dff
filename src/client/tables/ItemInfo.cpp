/*
 * Fills the item list from the XML item table and answers queries on it. Load turns each "Item"
 * element into one record, appends it and sorts the whole list at the end; the look-ups by id
 * search that sorted list, so they depend on a finished Load. FindItemInfo stays silent on an
 * unknown id, while the other look-ups raise an assertion report when nothing matches and then
 * return a fallback. Pointers handed out lead into the records, so they hold only as long as the
 * list is not changed.
 */
#include "client/tables/ItemInfo.h"

#include "client/tables/TableUtil.h"

void CItemInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\itemInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Records are appended to what the list already holds, hence the current size in the sum.
    m_records.reserve(m_records.size() + size_t(CountChildren(root)));

    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("Item"))
            continue;
        // Each number goes through a local and reaches the record only when its read succeeds, so
        // an item without the attribute keeps the member default of SItemInfo.
        int32_t secondType = -1, jobClassType = 2, jobClassTypeId = 0, skillId = -1, modelId = -1, level = 0;
        int32_t tribeClass = -1, series = 0, sortingType = 0, durable = 0, material = 0, grade = 0;
        int32_t maxEnchantCount = 0, price = 0, isSell = 0, isExchange = 0, isDiscard = 0;

        SItemInfo info;
        const char* text = nullptr;
        // A null text means there is nothing to convert, so the member keeps its default.
        if ((text = ReadXmlText(e, "id")))
            info.id = TableTextToInt(text);
        if ((text = ReadXmlText(e, "type")))
            info.type = TableTextToInt(text);
        if (ReadXmlInt(e, "secondType", secondType))
            info.secondType = secondType;
        if (ReadXmlInt(e, "jobClassType", jobClassType))
            info.jobClassType = jobClassType;
        if (ReadXmlInt(e, "jobClassTypeId", jobClassTypeId))
            info.jobClassTypeId = jobClassTypeId;
        if ((text = ReadXmlText(e, "weaponType")))
            info.weaponType = TableTextToInt(text);
        if ((text = ReadXmlText(e, "userType")))
            info.userType = TableTextToInt(text);
        if ((text = ReadXmlText(e, "stuffType")))
            info.stuffType = TableTextToInt(text);
        if (ReadXmlInt(e, "skillId", skillId))
            info.skillId = skillId;
        if (ReadXmlInt(e, "modelId", modelId))
            info.modelId = modelId;
        if (ReadXmlInt(e, "level", level))
            info.level = level;
        if (ReadXmlInt(e, "tribeClass", tribeClass))
            info.tribeClass = tribeClass;
        if (ReadXmlInt(e, "series", series))
            info.series = series;
        if (ReadXmlInt(e, "sortingType", sortingType))
            info.sortingType = sortingType;
        if (ReadXmlInt(e, "durable", durable))
            info.durable = durable;
        if (ReadXmlInt(e, "material", material))
            info.material = material;
        if (ReadXmlInt(e, "grade", grade))
            info.grade = grade;
        if (ReadXmlInt(e, "maxEnchantCount", maxEnchantCount))
            info.maxEnchantCount = maxEnchantCount;
        // Integer division drops the last digit: 1234 in the table is kept as 123, and 9 becomes
        // 0.
        if (ReadXmlInt(e, "price", price))
            info.price = price / 10;
        if (ReadXmlInt(e, "isSell", isSell))
            info.isSell = isSell != 0;
        if (ReadXmlInt(e, "isExchange", isExchange))
            info.isExchange = isExchange != 0;
        if (ReadXmlInt(e, "isDiscard", isDiscard))
            info.isDiscard = isDiscard != 0;
        // The string members take their own copy of the text, which has to outlive the document
        // that is destroyed when Load returns.
        if ((text = ReadXmlText(e, "name")))
            info.name = text;
        if ((text = ReadXmlText(e, "desc")))
            info.desc = text;
        if ((text = ReadXmlText(e, "imageName")))
            info.imageName = text;
        if ((text = ReadXmlText(e, "smallImageName")))
            info.smallImageName = text;

        // An item can carry several "Inherit" children; they are kept in file order, and
        // duplicates are not merged.
        for (const TiXmlElement* inherit = e->FirstChildElement(); inherit; inherit = inherit->NextSiblingElement())
        {
            if (inherit->Value() != std::string("Inherit"))
                continue;
            SItemInheritInfo entry;
            TABLE_REQUIRED("sztypeId", ReadXmlInt(inherit, "typeID", entry.typeID));
            TABLE_REQUIRED("szval", ReadXmlInt(inherit, "val", entry.val));
            info.inheritList.push_back(entry);
        }
        // The key is copied out before info is moved from, so the pair's key matches the id inside
        // the record.
        int32_t key = info.id;
        m_records.emplace_back(key, std::move(info));
    }
    // The binary-style look-ups through FindSorted rely on this order, and so does FindItemId for
    // its choice among several matches.
    SortByKey(m_records);
}

const SItemInfo* CItemInfo::FindItemInfo(int32_t itemId) const
{
    return FindSorted(m_records, itemId);
}

const SItemInfo* CItemInfo::GetItemInfo(int32_t itemId) const
{
    const SItemInfo* info = FindSorted(m_records, itemId);
    // The report does not replace the result: callers still receive null and must test for it.
    if (!info)
        KASSERT_AS_FORMAT(false, "false", KTEXT("없는 itemId %d"), itemId);
    return info;
}

int32_t CItemInfo::GetModelId(int32_t itemId) const
{
    const SItemInfo* info = FindSorted(m_records, itemId);
    if (info)
        return info->modelId;
    // The fallback looks like an ordinary model id, so a caller that must tell the two apart has
    // to check with FindItemInfo first.
    KASSERT_AS_FORMAT(false, "false", "CItemInfo::GetModelId() itemId(%d)", itemId);
    return itemId;
}

int32_t CItemInfo::FindItemId(int32_t modelId, int32_t itemType) const
{
    // The list is ordered by item id, not by model, so this is a linear scan. With items 10 and 12
    // both of model 7 and type 1, the query (7, 1) stops at 10.
    for (const auto& entry : m_records)
        if (entry.second.modelId == modelId && entry.second.type == itemType)
            return entry.second.id;
    KASSERT_AS_FORMAT(false, "false", "CItemInfo::FindItemId modelId(%d)", modelId);
    return modelId;
}

bool CItemInfo::GetItemText(int32_t itemId, const char*& imageName, const char*& name) const
{
    const SItemInfo* info = FindSorted(m_records, itemId);
    if (info)
    {
        // Both pointers refer to the record's own strings; a caller that keeps them beyond a
        // change of the list needs a copy.
        imageName = info->imageName.c_str();
        name = info->name.c_str();
        return true;
    }
    KASSERT_AS_FORMAT(false, "false", KTEXT("없는 itemId %d"), itemId);
    imageName = "";
    name = "";
    return false;
}

int32_t CItemInfo::GetJobClassType(int32_t itemId) const
{
    const SItemInfo* info = FindSorted(m_records, itemId);
    if (info)
        return info->jobClassType;
    KASSERT_AS_FORMAT(false, "false", KTEXT("없는 itemId %d"), itemId);
    // -1 marks an unknown item, as opposed to the 0 of a known item whose attribute was not read.
    return -1;
}

int32_t CItemInfo::GetSkillId(int32_t itemId) const
{
    const SItemInfo* info = FindSorted(m_records, itemId);
    if (info)
        return info->skillId;
    KASSERT_AS_FORMAT(false, "false", KTEXT("없는 itemId %d"), itemId);
    return -1;
}
