/*
 * Fills a map of prop records from an XML table and looks them up by type id. Load walks the
 * "Prop" elements, copies their attributes into a record and stores it by typeID; Find then
 * answers from that map.
 */
#include "client/tables/ActivePropInfo.h"

#include "client/tables/TableUtil.h"

void CActivePropInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ActivePropInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Prop", true))
    {
        SActivePropInfo info;
        {
            const char* pNote = TABLE_REQUIRED("pNote", ReadXmlText(pElem, "propName"));
            // A prop without a name is dropped here, before its numbers are read.
            if (!pNote)
                continue;
            info.propName = pNote;
        }
        // Every number passes through one variable: a present attribute that is not a number
        // takes the number read before it. Each read is its own report site.
        int32_t value = 0;
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "typeID", value)))
            info.typeID = value;
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "typeID", value)))
            info.typeID = value;
        // An absent attribute keeps the field's 0, although value still holds the number before
        // it.
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "effectID", value)))
            info.effectID = value;
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "questEffectID", value)))
            info.questEffectID = value;
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "gather", value)))
            info.gather = value;
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "cut", value)))
            info.cut = value;
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "dig", value)))
            info.dig = value;
        if (TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "search", value)))
            info.search = value;
        // A later prop with the same typeID replaces the earlier one.
        m_records[info.typeID] = info;
    }
}

const SActivePropInfo* CActivePropInfo::Find(int32_t typeId) const
{
    // find, unlike operator[], adds no record for an unknown id.
    auto it = m_records.find(typeId);
    return it == m_records.end() ? nullptr : &it->second;
}
