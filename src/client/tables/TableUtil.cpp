/*
 * Helpers for loading data tables: reading a document, converting attribute text, drawing random
 * numbers and looping over records in a way that reports bad data yet carries on. In the record
 * loop, Settle hands nodes to Check until one is an element. Reports are guarded by atomic
 * switches that the caller owns, so a silenced site stays silent across calls.
 */
#include "client/tables/TableUtil.h"

#include "client/tables/ModelsInfo.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "platform/os/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <climits>

bool LoadTableDocument(TiXmlDocument& document, const char* relativeName)
{
    std::string path;
    CDataPath::GetDataPath(relativeName, path);
    if (!LoadFromZip(document, path.c_str()))
        return false;
    // A document that loads but has no root element counts as a failure too.
    return document.RootElement() != nullptr;
}

int32_t TableTextToInt(const char* text)
{
    if (!text)
        return 0;
    // atoi without its undefined overflow: the value is clamped to 32 bits.
    errno = 0;
    // Base 10, stopping at the first character that is no digit: "12abc" gives 12, "010" gives 10
    // and "3000000000" is held at 2147483647.
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

const char* Cp949Literal(const std::string& utf8, std::string& storage)
{
    // The returned pointer lives only as long as storage stays unchanged; KTEXT keeps both static.
    storage = OsUtf8ToCp949(utf8);
    return storage.c_str();
}

int32_t RandomBelow(int32_t count)
{
    const int32_t num = count;
    KASSERT(num != 0);
    // Keeps the modulo from dividing by zero if execution continues after the assertion. The 0 is
    // then no valid index into an empty list.
    if (num == 0)
        return 0;
    int32_t value = std::rand() % num;
    return value < 0 ? -value : value;
}

// Name, file and sites are borrowed, so they must outlive the loop. A null root gives an empty
// range.
TableRecords::TableRecords(const TiXmlNode* root, const char* name, bool checkElements, int32_t line, const char* file,
                           STableRecordSites& sites)
    : m_first(root ? root->FirstChild() : nullptr),
      m_name(name),
      m_nameCheck(std::string("pNode->Value() == std::string(\"") + name + "\")"),
      m_checkElements(checkElements),
      m_line(line),
      m_file(file),
      m_sites(sites)
{}

bool TableRecords::Check(const TiXmlNode* node) const
{
    if (node->Value() != std::string(m_name) && !m_sites.name.load(std::memory_order_relaxed) &&
        ReportAssertion(m_nameCheck.c_str(), m_line, m_file, &m_sites.name))
        AssertionBreak();
    if (node->ToElement())
        return true;
    if (m_checkElements && !m_sites.element.load(std::memory_order_relaxed) &&
        ReportAssertion("pElem", m_line, m_file, &m_sites.element))
        AssertionBreak();
    return false;
}

void TableRecords::iterator::Settle()
{
    // The null test comes first because the end iterator has no records pointer.
    while (m_node && !m_records->Check(m_node))
        m_node = m_node->NextSibling();
}

void ReadEffectKinds(const TiXmlElement* list, SEffectKeys& effectKeys, SEffectKindSites& sites)
{
    for (const TiXmlElement* pKind = list->FirstChildElement(); pKind; pKind = pKind->NextSiblingElement())
    {
        if (pKind->Value() != std::string("effectKind") && !sites.kind.load(std::memory_order_relaxed) &&
            ReportAssertion("pNode->Value() == std::string(\"effectKind\")", __LINE__, __FILE__, &sites.kind))
            AssertionBreak();
        int32_t effectID = 0;
        const char* szeffectID = ReadXmlInt(pKind, "effectID", effectID);
        TableRequired(szeffectID, "szeffectID", __LINE__, __FILE__, sites.effectId);
        const char* szeffectOrder =
            TableRequired(ReadXmlText(pKind, "effectOrder"), "szeffectOrder", __LINE__, __FILE__, sites.effectOrder);
        // An absent order is stored under the empty text, and emplace leaves an existing key's id
        // as it is.
        effectKeys.keys.emplace(szeffectOrder ? szeffectOrder : "", effectID);
    }
}
