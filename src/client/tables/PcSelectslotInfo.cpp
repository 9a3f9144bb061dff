#include "client/tables/PcSelectslotInfo.h"

#include "client/tables/PcShape.h"
#include "client/tables/TableUtil.h"

void CPcSelectslotInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\PcSelectSlotInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (e->Value() != std::string("PcSlot"))
            continue;
        SPcSlot slot;
        ReadXmlText(e, "tribeGender"); // read, not used: the position places the slot
        ReadXmlFloat3(e, "pos", slot.pos[0], slot.pos[1], slot.pos[2]);
        ReadXmlFloat3(e, "rot", slot.rot[0], slot.rot[1], slot.rot[2]);
        const char* szmapName = ReadXmlText(e, "mapName");
        KASSERT(szmapName);
        if (szmapName)
            slot.mapName = szmapName;
        const char* szorthogonal = ReadXmlInt(e, "orthogonal", slot.orthogonal);
        KASSERT(szorthogonal);
        const char* szlightType = ReadXmlInt(e, "lightType", slot.lightType);
        KASSERT(szlightType);
        const char* szcameraLookAt =
            ReadXmlFloat3(e, "cameraLookAt", slot.cameraLookAt[0], slot.cameraLookAt[1], slot.cameraLookAt[2]);
        KASSERT(szcameraLookAt);
        const char* szradius = ReadXmlFloat(e, "radius", slot.radius);
        KASSERT(szradius);
        const char* szlongitude = ReadXmlFloat(e, "longitude", slot.longitude);
        KASSERT(szlongitude);
        const char* szlatitude = ReadXmlFloat(e, "latitude", slot.latitude);
        KASSERT(szlatitude);
        const char* szfov = ReadXmlFloat(e, "fov", slot.fov);
        KASSERT(szfov);
        m_slots.push_back(std::move(slot));
    }
}

const SPcSlot* CPcSelectslotInfo::GetSlotInfo(int32_t tribeGender) const
{
    const bool ok = tribeGender >= 0 && tribeGender < SPcShape::TGT_SIZE;
    TABLE_CHECK(ok, "tribeGender>=0 && tribeGender<SPcShape::TGT_SIZE");
    if (!ok || size_t(tribeGender) >= m_slots.size())
        return nullptr;
    return &m_slots[size_t(tribeGender)];
}
