#include "client/tables/LoginModeCamerInfo.h"

#include "client/tables/TableUtil.h"

void CLoginModeCamerInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\loginModeCamerInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_records.reserve(m_records.size() + size_t(CountChildren(root)));
    int32_t scene = 0;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("Camera"))
            continue;
        SLoginModeCamera camera;
        const char* szmapName = TABLE_REQUIRED("szmapName", ReadXmlText(e, "mapName"));
        if (szmapName)
            camera.mapName = szmapName;
        TABLE_REQUIRED("szorthogonal", ReadXmlInt(e, "orthogonal", camera.orthogonal));
        TABLE_REQUIRED("szlightType", ReadXmlInt(e, "lightType", camera.lightType));
        TABLE_REQUIRED("szcameraLookAt",
                       ReadXmlFloat3(e, "cameraLookAt", camera.lookAt[0], camera.lookAt[1], camera.lookAt[2]));
        TABLE_REQUIRED("szradius", ReadXmlFloat(e, "radius", camera.radius));
        TABLE_REQUIRED("szlongitude", ReadXmlFloat(e, "longitude", camera.longitude));
        TABLE_REQUIRED("szlatitude", ReadXmlFloat(e, "latitude", camera.latitude));
        TABLE_REQUIRED("szfov", ReadXmlFloat(e, "fov", camera.fov));
        m_records.emplace_back(scene++, std::move(camera));
    }
    SortByKey(m_records);
}

const SLoginModeCamera* CLoginModeCamerInfo::GetCamera(int32_t scene) const
{
    return FindSorted(m_records, scene);
}
