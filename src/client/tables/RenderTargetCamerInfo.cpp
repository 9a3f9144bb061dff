/*
 * Reads cameras into lists where the position of a camera is its key, so nothing is sorted and a
 * camera type is found by index. Load fills one list per tribe-gender and then one per NPC model,
 * both through ReadCameras. GetCameraCount gives the range that GetCamera accepts; outside it
 * GetCamera answers with a shared zero camera.
 */
#include "client/tables/RenderTargetCamerInfo.h"

#include "client/tables/TableUtil.h"
#include "client/tables/TribeGenderWalk.h"

namespace
{
SRenderTargetCamera ReadCamera(const TiXmlElement* e)
{
    SRenderTargetCamera camera;
    TABLE_REQUIRED("szuiType", ReadXmlText(e, "uiType")); // places nothing: the position does
    TABLE_REQUIRED("szorthogonal", ReadXmlInt(e, "orthogonal", camera.orthogonal));
    TABLE_REQUIRED("szcameraLookAt",
                   ReadXmlFloat3(e, "cameraLookAt", camera.lookAt[0], camera.lookAt[1], camera.lookAt[2]));
    TABLE_REQUIRED("szradius", ReadXmlFloat(e, "radius", camera.radius));
    TABLE_REQUIRED("szlongitude", ReadXmlFloat(e, "longitude", camera.longitude));
    TABLE_REQUIRED("szlatitude", ReadXmlFloat(e, "latitude", camera.latitude));
    TABLE_REQUIRED("szresolution", ReadXmlFloat2(e, "resolution", camera.resolution[0], camera.resolution[1]));
    TABLE_REQUIRED("szFov", ReadXmlFloat(e, "fov", camera.fov));
    return camera;
}

void ReadCameras(const TiXmlElement* parent, std::vector<SRenderTargetCamera>& out)
{
    // Only Camera elements take a position, so other elements between them shift nothing.
    // Inserting or moving a camera changes the uiCamerType of those after it.
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
        if (e->Value() == std::string("Camera"))
            out.push_back(ReadCamera(e));
}
} // namespace

void CRenderTargetCamerInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\RenderTargetCamerInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    ForEachTribeGenderElement(root, [this](const TiXmlElement* g, int32_t index) {
        // An element with a negative index has no list to go to and is passed over.
        if (index >= 0)
            ReadCameras(g, m_targetModeCamerList[index]);
    });
    for (const TiXmlElement* npc = root->FirstChildElement("Npc"); npc; npc = npc->NextSiblingElement("Npc"))
    {
        for (const TiXmlElement* model = npc->FirstChildElement("Model"); model;
             model = model->NextSiblingElement("Model"))
        {
            int32_t typeId = 0;
            TABLE_REQUIRED("sztypeId", ReadXmlInt(model, "typeId", typeId));
            std::vector<SRenderTargetCamera> cameras;
            ReadCameras(model, cameras);
            // A model is kept even with no cameras, and a repeated typeId gives a second entry.
            m_npcCameraList.emplace_back(typeId, std::move(cameras));
        }
    }
}

// A tribe-gender out of range counts as 0 without a report, unlike in GetCamera.
size_t CRenderTargetCamerInfo::GetCameraCount(int32_t tribeGenderType) const
{
    if (tribeGenderType < 0 || tribeGenderType >= SPcShape::TGT_SIZE)
        return 0;
    return m_targetModeCamerList[tribeGenderType].size();
}

const SRenderTargetCamera* CRenderTargetCamerInfo::GetCamera(int32_t tribeGenderType, int32_t uiCamerType) const
{
    // Static, so the returned address outlives the call; all failed lookups share this one object.
    static const SRenderTargetCamera s_none;
    const bool tribeOk = tribeGenderType >= 0 && tribeGenderType < SPcShape::TGT_SIZE;
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<SPcShape::TGT_SIZE");
    if (!tribeOk)
        return &s_none;
    const std::vector<SRenderTargetCamera>& list = m_targetModeCamerList[tribeGenderType];
    // With three cameras in the list, types 0 to 2 pass and 3 gets s_none; an empty list accepts
    // no type.
    const bool typeOk = uiCamerType >= 0 && uiCamerType < int32_t(list.size());
    KASSERT_AS(typeOk, "uiCamerType>=0 && uiCamerType<int(m_targetModeCamerList[tribeGenderType].size())");
    if (!typeOk)
        return &s_none;
    return &list[size_t(uiCamerType)];
}
