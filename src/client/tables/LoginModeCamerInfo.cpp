#include "client/tables/LoginModeCamerInfo.h"

#include "client/tables/TableUtil.h"

void CLoginModeCamerInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\loginModeCamerInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_cameras.reserve(m_cameras.size() + size_t(CountChildren(root)));
    int32_t scene = 0;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("Camera"))
            continue;
        SLoginModeCamera camera;
        const char* szmapName = ReadXmlText(e, "mapName");
        KASSERT(szmapName);
        if (szmapName)
            camera.mapName = szmapName;
        const char* szorthogonal = ReadXmlInt(e, "orthogonal", camera.orthogonal);
        KASSERT(szorthogonal);
        const char* szlightType = ReadXmlInt(e, "lightType", camera.lightType);
        KASSERT(szlightType);
        const char* szcameraLookAt = ReadXmlFloat3(e, "cameraLookAt", camera.lookAt[0], camera.lookAt[1], camera.lookAt[2]);
        KASSERT(szcameraLookAt);
        const char* szradius = ReadXmlFloat(e, "radius", camera.radius);
        KASSERT(szradius);
        const char* szlongitude = ReadXmlFloat(e, "longitude", camera.longitude);
        KASSERT(szlongitude);
        const char* szlatitude = ReadXmlFloat(e, "latitude", camera.latitude);
        KASSERT(szlatitude);
        const char* szfov = ReadXmlFloat(e, "fov", camera.fov);
        KASSERT(szfov);
        m_cameras.emplace_back(scene++, std::move(camera));
    }
    SortByKey(m_cameras);
}

const SLoginModeCamera* CLoginModeCamerInfo::GetCamera(int32_t scene) const
{
    return FindSorted(m_cameras, scene);
}
