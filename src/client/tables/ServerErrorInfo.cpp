/*
 * Fills a list of id and record pairs from the file and attributes that Names supplies, then sorts
 * it by id for the search in Find. Names::Set puts the shared text and kind into the fields of
 * each record type.
 */
#include "client/tables/ServerErrorInfo.h"

#include "client/tables/TableUtil.h"

template <typename Record, typename Names>
void CServerTable<Record, Names>::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, Names::FILE))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* pElem = root->FirstChildElement(Names::ELEMENT); pElem;
         pElem = pElem->NextSiblingElement(Names::ELEMENT))
    {
        // An element without an id or a kind takes 0 for it.
        const int32_t id = TableTextToInt(ReadXmlText(pElem, "id"));
        const char* text = ReadXmlText(pElem, Names::TEXT);
        const int32_t kind = TableTextToInt(ReadXmlText(pElem, Names::KIND));
        Record record;
        Names::Set(record, id, text, kind);
        m_records.emplace_back(id, std::move(record));
    }
    SortByKey(m_records);
}

template <typename Record, typename Names>
const Record* CServerTable<Record, Names>::Find(int32_t id) const
{
    return FindSorted(m_records, id);
}

// The member bodies are only in this source file, so each table type needs an instantiation here;
// without it, its users would fail to link.
template class CServerTable<SServerErrorInfo, SServerErrorNames>;
template class CServerTable<SServerImageInfo, SServerImageNames>;
