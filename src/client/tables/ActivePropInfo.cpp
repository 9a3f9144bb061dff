#include "client/tables/ActivePropInfo.h"

#include "client/tables/TableUtil.h"

void CActivePropInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ActivePropInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        KASSERT(pNode->Value() == std::string("Prop"));
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;
        SActivePropInfo info;
        {
            const char* pNote = TABLE_REQUIRED("pNote", ReadXmlText(pElem, "propName"));
            if (!pNote)
                continue;
            info.propName = pNote;
        }
        // Every number passes through one variable: a present attribute that is not a number
        // takes the number read before it. Each read is its own report site.
        int32_t value = 0;
#define READ_PROP_NUMBER(attribute, field)                                                        \
    {                                                                                             \
        const char* pNote = ReadXmlInt(pElem, attribute, value);                                  \
        KASSERT(pNote);                                                                           \
        if (pNote)                                                                                \
            field = value;                                                                        \
    }
        READ_PROP_NUMBER("typeID", info.typeID)
        READ_PROP_NUMBER("typeID", info.typeID)
        READ_PROP_NUMBER("effectID", info.effectID)
        READ_PROP_NUMBER("questEffectID", info.questEffectID)
        READ_PROP_NUMBER("gather", info.gather)
        READ_PROP_NUMBER("cut", info.cut)
        READ_PROP_NUMBER("dig", info.dig)
        READ_PROP_NUMBER("search", info.search)
#undef READ_PROP_NUMBER
        m_props[info.typeID] = info;
    }
}

const SActivePropInfo* CActivePropInfo::Find(int32_t typeId) const
{
    auto it = m_props.find(typeId);
    return it == m_props.end() ? nullptr : &it->second;
}
