#pragma once
// What the data tables share: reading a table file, reporting bad data and absent keys,
// and the binary search of the sorted tables.
//
// A table file is read from the archives first and the disk second; a file that neither
// holds leaves the table empty without a word. Bad data in a file and lookups of absent keys
// are reported through the assertion facility, each site with its own ignore-always flag.
// Messages are formatted only while their site is not silenced, and the data never supplies
// a format.
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "client/util/XmlUtil.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <tinyxml.h>
#include <utility>
#include <vector>

// Reads "data folder + relativeName" into the document; false when no archive and no loose
// file gives a parsed document.
bool LoadTableDocument(TiXmlDocument& document, const char* relativeName);

// Decimal string-to-integer conversion of an attribute text: 0 for text without a number.
int32_t TableTextToInt(const char* text);

// A text of the client written in the source as UTF-8, converted once to code page 949.
const char* Cp949Literal(const std::string& utf8, std::string& storage);
#define KTEXT(utf8)                                                                                                    \
    ([]() -> const char* {                                                                                             \
        static std::string ktextStorage_;                                                                              \
        static const char* ktext_ = Cp949Literal(utf8, ktextStorage_);                                                 \
        return ktext_;                                                                                                 \
    }())

// The text of an attribute that must be present, passed through: when it is null, a plain
// report shows `reported` (the name the report gives the value) unless `ignoreAlways` is set.
inline const char* TableRequired(const char* text, const char* reported, int32_t line, const char* file,
                                 std::atomic<bool>& ignoreAlways)
{
    if (!text && !ignoreAlways.load(std::memory_order_relaxed) && ReportAssertion(reported, line, file, &ignoreAlways))
        AssertionBreak();
    return text;
}

// Reads an attribute that must be present: TABLE_REQUIRED("szName", ReadXmlText(e, "name"))
// gives the read's text (null when absent) and reports "szName" when it is null. Each use is a
// report site of its own, with its own ignore-always switch.
#define TABLE_REQUIRED(reported, ...)                                                                                  \
    ([&]() -> const char* {                                                                                            \
        static std::atomic<bool> tableIgnoreAlways_{false};                                                            \
        return TableRequired((__VA_ARGS__), reported, __LINE__, __FILE__, tableIgnoreAlways_);                         \
    }())

// A formatted report of a missing key, shown as "FALSE" with the text (UTF-8 in the source).
#define TABLE_MISSING(utf8, ...) KASSERT_AS_FORMAT(false, "FALSE", KTEXT(utf8), __VA_ARGS__)

// Declares `const auto& record = table[index]` for an index inside the table; for one outside,
// a TABLE_MISSING report of `utf8` with the index and `return result`.
#define TABLE_RECORD_OR_RETURN(record, table, index, utf8, result)                                                     \
    if ((index) < 0 || size_t(index) >= (table).size())                                                                \
    {                                                                                                                  \
        TABLE_MISSING(utf8, index);                                                                                    \
        return result;                                                                                                 \
    }                                                                                                                  \
    const auto& record = (table)[size_t(index)]

// Declares `const auto& record` for the entry of `key` in a map table; for a key it lacks, a
// TABLE_MISSING report of `utf8` with the key and `return result`.
#define TABLE_FIND_OR_RETURN(record, table, key, utf8, result)                                                         \
    const auto record##Found_ = (table).find(key);                                                                     \
    if (record##Found_ == (table).end())                                                                               \
    {                                                                                                                  \
        TABLE_MISSING(utf8, key);                                                                                      \
        return result;                                                                                                 \
    }                                                                                                                  \
    const auto& record = record##Found_->second

// The ignore-always switches of ReadEffectKinds' reports; each calling table keeps its own.
struct SEffectKindSites
{
    std::atomic<bool> kind{false};
    std::atomic<bool> effectId{false};
    std::atomic<bool> effectOrder{false};
};
struct SEffectKeys;
// The "effectKind" element children of a list: order text -> effect id, the first text wins.
// A child of another name is reported as "pNode->Value() == std::string(\"effectKind\")", an
// absent id as "szeffectID" and an absent order as "szeffectOrder".
void ReadEffectKinds(const TiXmlElement* list, SEffectKeys& effectKeys, SEffectKindSites& sites);

// The ignore-always switches of a record loop's two reports; TABLE_RECORDS keeps one per loop.
struct STableRecordSites
{
    std::atomic<bool> name{false};
    std::atomic<bool> element{false};
};

// The records of a table for a range-for: the element children of the root, in order. A child of
// another name is reported as "pNode->Value() == std::string(\"<name>\")" and given all the same;
// a child that is no element (a comment, a text) is passed over after that report, and reported as
// "pElem" too when checkElements is set. Each child is reported when the loop reaches it.
class TableRecords
{
public:
    TableRecords(const TiXmlNode* root, const char* name, bool checkElements, int32_t line, const char* file,
                 STableRecordSites& sites);

    class iterator
    {
    public:
        iterator(const TableRecords* records, const TiXmlNode* node) : m_records(records), m_node(node) { Settle(); }
        const TiXmlElement* operator*() const { return m_node->ToElement(); }
        iterator& operator++()
        {
            m_node = m_node->NextSibling();
            Settle();
            return *this;
        }
        bool operator!=(const iterator& other) const { return m_node != other.m_node; }

    private:
        // Reports the node reached and moves on to the first element from it.
        void Settle();

        const TableRecords* m_records;
        const TiXmlNode* m_node;
    };

    iterator begin() const { return iterator(this, m_first); }
    iterator end() const { return iterator(nullptr, nullptr); }

private:
    // Reports what is wrong with the node; true when it is an element.
    bool Check(const TiXmlNode* node) const;

    const TiXmlNode* m_first;
    const char* m_name;
    std::string m_nameCheck;
    bool m_checkElements;
    int32_t m_line;
    const char* m_file;
    STableRecordSites& m_sites;
};

// for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Skill", true)): the records of a table,
// the loop's reports at the loop's own place with their own ignore-always switches.
#define TABLE_RECORDS(root, name, checkElements)                                                                       \
    TableRecords((root), (name), (checkElements), __LINE__, __FILE__, []() -> STableRecordSites& {                     \
        static STableRecordSites tableRecordSites_;                                                                    \
        return tableRecordSites_;                                                                                      \
    }())

// Lower bound over a vector of {key, value} pairs sorted by key; null unless the key is held.
template <typename Value>
const Value* FindSorted(const std::vector<std::pair<int32_t, Value>>& table, int32_t key)
{
    auto it = std::lower_bound(table.begin(), table.end(), key,
                               [](const std::pair<int32_t, Value>& entry, int32_t k) { return entry.first < k; });
    if (it == table.end() || it->first != key)
        return nullptr;
    return &it->second;
}

template <typename Value>
void SortByKey(std::vector<std::pair<int32_t, Value>>& table)
{
    std::sort(table.begin(), table.end(),
              [](const std::pair<int32_t, Value>& a, const std::pair<int32_t, Value>& b) { return a.first < b.first; });
}

// The number of child nodes of a node (elements, comments and text alike).
inline int32_t CountChildren(const TiXmlNode* node)
{
    int32_t count = 0;
    for (const TiXmlNode* child = node ? node->FirstChild() : nullptr; child; child = child->NextSibling())
        ++count;
    return count;
}

// rand() modulo count; count 0 is reported and gives 0.
int32_t RandomBelow(int32_t count);
