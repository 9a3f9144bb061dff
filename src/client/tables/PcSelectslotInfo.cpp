/*
 * Loads the scene settings for each tribe-gender from an XML table and hands them out by position.
 * Load appends one record per "PcSlot" element to the m_records list of the base class, in file
 * order. GetSlotInfo uses the tribe-gender directly as the index, so the order of the elements
 * decides which settings a character gets.
 */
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
        // Other elements take no position, so they do not shift the slots after them.
        if (e->Value() != std::string("PcSlot"))
            continue;
        SPcSlot slot;
        ReadXmlText(e, "tribeGender"); // read, not used: the position places the slot
        ReadXmlFloat3(e, "pos", slot.pos[0], slot.pos[1], slot.pos[2]);
        ReadXmlFloat3(e, "rot", slot.rot[0], slot.rot[1], slot.rot[2]);
        const char* szmapName = TABLE_REQUIRED("szmapName", ReadXmlText(e, "mapName"));
        // Without a map name the text stays empty; a null must not be assigned to it.
        if (szmapName)
            slot.mapName = szmapName;
        TABLE_REQUIRED("szorthogonal", ReadXmlInt(e, "orthogonal", slot.orthogonal));
        TABLE_REQUIRED("szlightType", ReadXmlInt(e, "lightType", slot.lightType));
        TABLE_REQUIRED("szcameraLookAt", ReadXmlFloat3(e, "cameraLookAt", slot.cameraLookAt[0], slot.cameraLookAt[1],
                                                       slot.cameraLookAt[2]));
        TABLE_REQUIRED("szradius", ReadXmlFloat(e, "radius", slot.radius));
        TABLE_REQUIRED("szlongitude", ReadXmlFloat(e, "longitude", slot.longitude));
        TABLE_REQUIRED("szlatitude", ReadXmlFloat(e, "latitude", slot.latitude));
        TABLE_REQUIRED("szfov", ReadXmlFloat(e, "fov", slot.fov));
        m_records.push_back(std::move(slot));
    }
}

const SPcSlot* CPcSelectslotInfo::GetSlotInfo(int32_t tribeGender) const
{
    const bool ok = tribeGender >= 0 && tribeGender < SPcShape::TGT_SIZE;
    KASSERT_AS(ok, "tribeGender>=0 && tribeGender<SPcShape::TGT_SIZE");
    // With four slots in the file, index 5 passes the range check but gives null here without a
    // report. The pointer is valid while the records stay unchanged.
    if (!ok || size_t(tribeGender) >= m_records.size())
        return nullptr;
    return &m_records[size_t(tribeGender)];
}
