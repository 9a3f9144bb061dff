/*
 * Loads two tables: item options with their socket items, and the names of item series and item
 * types. Each Load fills its lists and then sorts them by type id, which the look-ups need. An
 * unknown id is handled differently by each getter: some report it and return null, others
 * silently return a substitute text or 0. Returned texts point into the stored records and are not
 * copies.
 */
#include "client/tables/ItemOptionInfo.h"

#include "client/tables/TableUtil.h"

void CItemOptionInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\inherit.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_records.reserve(m_records.size() + size_t(CountChildren(root)));

    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("Inherit"))
            continue;
        SItemOptionInfo info;
        // The numbers are read straight into the record and the results are not tested, so an
        // element is stored even if an attribute is missing.
        ReadXmlInt(e, "typeID", info.typeID);
        if (const char* text = ReadXmlText(e, "typeName"))
            info.typeName = text;
        if (const char* text = ReadXmlText(e, "desc"))
            info.desc = text;
        for (const TiXmlElement* s = e->FirstChildElement(); s; s = s->NextSiblingElement())
        {
            if (s->Value() != std::string("soketItemTypeID"))
                continue;
            SSocketItemType socket;
            ReadXmlInt(s, "value", socket.value);
            ReadXmlInt(s, "itemTypeID", socket.itemTypeID);
            // Keyed by value, so GetSocketItemTypeId can go straight from a value to its item
            // type: value 5 with itemTypeID 300 makes the query for 5 return 300.
            info.socketMap[socket.value] = socket; // a later value replaces the earlier one
        }
        const int32_t key = info.typeID;
        m_records.emplace_back(key, std::move(info));
    }
    SortByKey(m_records);
}

const SItemOptionInfo* CItemOptionInfo::GetItemOptionInfo(int32_t typeId) const
{
    const SItemOptionInfo* info = FindSorted(m_records, typeId);
    if (!info)
        KASSERT_AS_FORMAT(false, "false", "CItemOptionInfo::GetItemOptionInfo() typeId(%d)", typeId);
    return info;
}

const char* CItemOptionInfo::GetStatusName(int32_t typeId) const
{
    const SItemOptionInfo* info = FindSorted(m_records, typeId);
    // The text comes from desc, not typeName. The result is never null, so it can be displayed
    // without a check.
    return info ? info->desc.c_str() : "not exist status";
}

int32_t CItemOptionInfo::GetSocketItemTypeId(int32_t typeId, int32_t value) const
{
    const SItemOptionInfo* info = FindSorted(m_records, typeId);
    // An unknown option and a value without a socket item both give 0, with no report for either.
    if (!info)
        return 0;
    auto it = info->socketMap.find(value);
    return it == info->socketMap.end() ? 0 : it->second.itemTypeID;
}

void CItemSubjectInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ItemSubjectInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // This walks all nodes, not just elements, so comments and plain text pass through the name
    // test as well.
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        // Series and item types go to separate lists, so the same typeID may occur in both without
        // a clash.
        std::vector<std::pair<int32_t, SItemSubject>>* list = nullptr;
        if (pNode->Value() == std::string("series"))
            list = &m_series;
        else if (pNode->Value() == std::string("ItemType"))
            list = &m_itemTypes;
        else
            continue;
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        // A comment whose whole text is "series" would pass the name test, yet ToElement gives
        // null for it; the check keeps the reads below off a null pointer.
        if (!pElem)
            continue;
        SItemSubject subject;
        TABLE_REQUIRED("sztypeID", ReadXmlInt(pElem, "typeID", subject.typeID));
        const char* sztypeName = TABLE_REQUIRED("sztypeName", ReadXmlText(pElem, "typeName"));
        // A std::string must not be assigned from null, so a subject without the attribute keeps
        // its default name.
        if (sztypeName)
            subject.typeName = sztypeName;
        const int32_t key = subject.typeID;
        list->emplace_back(key, std::move(subject));
    }
    SortByKey(m_series);
    SortByKey(m_itemTypes);
}

const char* CItemSubjectInfo::GetSeriesName(int32_t typeId) const
{
    const SItemSubject* subject = FindSorted(m_series, typeId);
    if (!subject)
    {
        KASSERT_AS_FORMAT(false, "false", "GetItemInheritName::typeId(%d)", typeId);
        // Unlike GetStatusName, this can return null, so the result needs a check before use as
        // text.
        return nullptr;
    }
    return subject->typeName.c_str();
}

const char* CItemSubjectInfo::GetItemTypeName(int32_t typeId) const
{
    const SItemSubject* subject = FindSorted(m_itemTypes, typeId);
    if (!subject)
    {
        KASSERT_AS_FORMAT(false, "false", "GetItemInheritName::typeId(%d)", typeId);
        return nullptr;
    }
    return subject->typeName.c_str();
}
