#include "client/tables/LoadingScreenInfo.h"

#include "client/tables/TableUtil.h"

void CLoadingScreenInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\LoadingScreenInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        if (pNode->Type() != TiXmlNode::TINYXML_ELEMENT)
            continue;
        if (pNode->Value() == std::string("Screen"))
        {
            const TiXmlElement* pElem = pNode->ToElement();
            KASSERT(pElem);
            int32_t areaIndex = 0;
            TABLE_REQUIRED("szareaIndex", ReadXmlInt(pElem, "areaIndex", areaIndex));
            const char* szscreenFilename = TABLE_REQUIRED("szscreenFilename", ReadXmlText(pElem, "screenFilename"));
            m_screens.emplace_back(areaIndex, szscreenFilename ? szscreenFilename : "");
        }
        else if (pNode->Value() == std::string("LoadingHelp"))
        {
            const TiXmlElement* pElem = pNode->ToElement();
            KASSERT(pElem);
            const char* szhelpDetail = TABLE_REQUIRED("szhelpDetail", ReadXmlText(pElem, "helpDetail"));
            m_helpDetailList.emplace_back(szhelpDetail ? szhelpDetail : "");
        }
    }
    SortByKey(m_screens);
}

const char* CLoadingScreenInfo::GetLoadingImageName(int32_t areaIndex) const
{
    const std::string* name = FindSorted(m_screens, areaIndex);
    if (!name)
    {
        KASSERT_AS_FORMAT(false, "false", "GetLoadingImageName::areaIndex(%d)", areaIndex);
        return nullptr;
    }
    return name->c_str();
}

const char* CLoadingScreenInfo::GetHelpDetail(int32_t typeId) const
{
    KASSERT(typeId >= 0 && typeId < int(m_helpDetailList.size()));
    if (typeId < 0 || size_t(typeId) >= m_helpDetailList.size())
        return nullptr;
    return m_helpDetailList[size_t(typeId)].c_str();
}
