/*
 * Loads three XML tables into memory and answers lookups by id. CSystemText turns a message id
 * into a string id, which CStringTable turns into text; CTagInfo maps an image tag to its file
 * name. Load has to run before the lookups, and a document that cannot be loaded leaves its table
 * as it was. The returned text pointers lead into the tables and end with them.
 */
#include "client/game/StringTable.h"

#include "client/tables/TableUtil.h"

#include <algorithm>

void CStringTable::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\StringTable.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Several MessageRoot lists may follow one another; their messages all end up in the one
    // vector.
    for (const TiXmlNode* list = root->FirstChild(); list; list = list->NextSibling())
    {
        if (list->Value() != std::string("MessageRoot"))
            continue;
        const TiXmlElement* pElem = list->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;

        size_t count = 0;
        for (const TiXmlNode* pNode = pElem->FirstChild(); pNode; pNode = pNode->NextSibling())
        {
            // Comments and loose text are nodes too; ToElement gives null for them and they are
            // passed over, here as in the second loop.
            if (!pNode->ToElement())
                continue;
            const std::string attrString = "Message";
            KASSERT(attrString == pNode->Value());
            ++count;
        }
        m_strings.reserve(m_strings.size() + count);

        int32_t id = 0;
        for (const TiXmlNode* pNode = pElem->FirstChild(); pNode; pNode = pNode->NextSibling())
        {
            if (!pNode->ToElement())
                continue;
            const std::string attrString = "Message";
            KASSERT(attrString == pNode->Value());
            const TiXmlElement* message = pNode->ToElement();
            TABLE_REQUIRED("szId", ReadXmlInt(message, "id", id));
            const char* szText = TABLE_REQUIRED("szText", ReadXmlText(message, "text"));
            SString entry;
            entry.id = id;
            // A message without text still gets an entry, so GetString finds it and returns an
            // empty string rather than "no_text".
            if (szText)
                entry.text = szText;
            m_strings.push_back(std::move(entry));
        }
        // GetString searches by halves and needs ascending ids. std::sort keeps no order among
        // equal ids, so which of two duplicates would be found is not fixed.
        std::sort(m_strings.begin(), m_strings.end(), [](const SString& a, const SString& b) { return a.id < b.id; });
    }
}

const char* CStringTable::GetString(int32_t stringId) const
{
    auto it = std::lower_bound(m_strings.begin(), m_strings.end(), stringId,
                               [](const SString& s, int32_t id) { return s.id < id; });
    // lower_bound stops at the first id that is not smaller, which may be a different one: with
    // ids 10 and 20, a search for 15 lands on 20. Hence the comparison.
    if (it != m_strings.end() && it->id == stringId)
        return it->text.c_str();
    KASSERT_AS_FORMAT(false, "false", "can not find string. stringId=%d", stringId);
    return "no_text";
}

void CSystemText::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\systemText.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    size_t count = 0;
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
        if (pNode->Value() == std::string("Message"))
            ++count;
    m_stringIdTable.reserve(count);
    m_messageIds.reserve(count);

    // The message id is the position among the Message elements, not the "id" attribute: the third
    // element gets 2 whatever its attribute says. Reordering the file therefore renumbers the
    // messages.
    int32_t position = 0;
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        if (pNode->Value() != std::string("Message"))
            continue;
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;
        int32_t id = 0;
        int32_t stringId = 0;
        TABLE_REQUIRED("szId", ReadXmlInt(pElem, "id", id));
        TABLE_REQUIRED("szstringid", ReadXmlInt(pElem, "stringid", stringId));
        m_stringIdTable.push_back(stringId);
        m_messageIds.emplace_back(stringId, position);
        ++position;
    }
    // Sorted by string id for the search in FindMessageId, then by message id, so a shared string
    // id yields its lowest message: of {500, 7} and {500, 3} the answer is 3.
    std::sort(m_messageIds.begin(), m_messageIds.end(),
              [](const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
                  return a.first < b.first || (a.first == b.first && a.second < b.second);
              });
}

int32_t CSystemText::GetStringId(int32_t messageId) const
{
    {
        static std::atomic<bool> sizeIgnore{false};
        // Once sizeIgnore is set, the size check is skipped on later calls. Relaxed order is
        // enough, as the flag guards no other data.
        if (!sizeIgnore.load(std::memory_order_relaxed) && m_stringIdTable.size() != size_t(msgTxt::ID_SIZE))
        {
            std::string text;
            FormatString(text, "table size(%d)", static_cast<int32_t>(m_stringIdTable.size()));
            if (ReportAssertionWithText("m_stringIdTable.size() == msgTxt::ID_SIZE", text.c_str(), __LINE__, __FILE__,
                                        &sizeIgnore))
                AssertionBreak();
        }
    }
    // The bound is the number of loaded entries, not ID_SIZE, so a table of another length is
    // reported above but still read within its limits.
    if (messageId < 0 || messageId >= int32_t(m_stringIdTable.size()))
    {
        KASSERT_AS_FORMAT(false, "messageId>=0 && messageId<int(m_stringIdTable.size())", "messageId=%d", messageId);
        // No entry to give: an id the string table does not hold turns into "no_text".
        return -1;
    }
    return m_stringIdTable[size_t(messageId)];
}

int32_t CSystemText::FindMessageId(int32_t stringId) const
{
    auto it = std::lower_bound(m_messageIds.begin(), m_messageIds.end(), stringId,
                               [](const std::pair<int32_t, int32_t>& e, int32_t id) { return e.first < id; });
    if (it != m_messageIds.end() && it->first == stringId)
        return it->second;
    KASSERT_AS_FORMAT(false, "false", "can not find string. stringId=%d", stringId);
    return -1;
}

void CTagInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\TagTextInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    int32_t typeId = 0;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("ImageTagInfo"))
            continue;
        ReadXmlInt(e, "imageTagTypeID", typeId);
        const char* name = ReadXmlText(e, "imageFileName");
        STagInfo info;
        info.typeId = typeId;
        if (name)
            info.imageFileName = name;
        // A type id that appears twice keeps the later entry.
        m_tags[typeId] = std::move(info);
    }
}

const char* CTagInfo::FindImageFileName(int32_t typeId) const
{
    auto it = m_tags.find(typeId);
    // Null means an unknown id; a known tag without a file name gives an empty string.
    return it != m_tags.end() ? it->second.imageFileName.c_str() : nullptr;
}

// Unlike FindImageFileName this reports an unknown id and returns an empty string, so callers need
// no null test.
const char* CTagInfo::GetImageFileName(int32_t typeId) const
{
    auto it = m_tags.find(typeId);
    if (it != m_tags.end())
        return it->second.imageFileName.c_str();
    KASSERT_AS_FORMAT(false, "FALSE", KTEXT("이미지 태그를 찾을 수 없음 : typeID : %d "), typeId);
    return "";
}
