#include "client/tables/MecroCameraInfo.h"

#include "client/tables/TableUtil.h"

void CMecroCameraInfo::Load()
{
    TiXmlDocument document;
    // This file has always been named with a forward slash.
    if (!LoadTableDocument(document, "xmls/MecrocameraInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_records.reserve(m_records.size() + size_t(CountChildren(root)));
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;
        if (pElem->Value() != std::string("CameraInfo"))
        {
            KASSERT_AS(false, "!\"Invalid MecroInfo script element\"");
            continue;
        }
        SMecroCameraInfo info;
        int32_t index = 0, loop = 0;
        TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "index", index));
        {
            const char* pNote = TABLE_REQUIRED("pNote", ReadXmlText(pElem, "fileName"));
            if (pNote)
                info.fileName = pNote;
        }
        TABLE_REQUIRED("pNote", ReadXmlInt(pElem, "loop", loop));
        m_records.push_back(std::move(info));
    }
}

const char* CMecroCameraInfo::GetFileName(int32_t mecroIndex) const
{
    const bool ok = mecroIndex >= 0 && mecroIndex < int32_t(m_records.size());
    KASSERT_AS(ok, "mecroIndex>=0 && mecroIndex<int(m_cameraInfo.size())");
    return ok ? m_records[size_t(mecroIndex)].fileName.c_str() : nullptr;
}
