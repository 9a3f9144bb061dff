/*
 * Loads three XML tables and answers lookups in them. The prop and facial loaders append key-value
 * pairs and then sort them by key, because their getters search with FindSorted. The vehicle
 * loader keeps file order, because there the position of an element is its key. A document that
 * does not load leaves its table as it was, and lookups find nothing until Load has run.
 */
#include "client/tables/PropAniInfo.h"

#include "client/tables/PcShape.h"
#include "client/tables/TableUtil.h"

// ---- props

void CPropAniInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\PropAniInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    m_records.reserve(m_records.size() + size_t(CountChildren(root)));
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Prop", true))
    {
        SPropAniInfo info;
        int32_t digAni = 0, gatherAni = 0, cutAni = 0, searchAni = 0;
        // The file gives every effect; one it leaves out shows none.
        int32_t digEffectId = -1, gatherEffectId = -1, cutEffectId = -1, searchEffectId = 0;
        TABLE_REQUIRED("szId", ReadXmlInt(pElem, "typeId", info.typeId));
        TABLE_REQUIRED("szdigAni", ReadXmlInt(pElem, "digAni", digAni));
        TABLE_REQUIRED("szgatherAni", ReadXmlInt(pElem, "gatherAni", gatherAni));
        TABLE_REQUIRED("szcutAni", ReadXmlInt(pElem, "cutAni", cutAni));
        TABLE_REQUIRED("szsearchAni", ReadXmlInt(pElem, "searchAni", searchAni));
        TABLE_REQUIRED("szdigEffectId", ReadXmlInt(pElem, "digEffectId", digEffectId));
        TABLE_REQUIRED("szgatherEffectId", ReadXmlInt(pElem, "gatherEffectId", gatherEffectId));
        TABLE_REQUIRED("szcutEffectId", ReadXmlInt(pElem, "cutEffectId", cutEffectId));
        TABLE_REQUIRED("szsearchEffectId", ReadXmlInt(pElem, "searchEffectId", searchEffectId));
        KASSERT_AS(0 != digAni, "0!=digAni");
        KASSERT_AS(0 != gatherAni, "0!=gatherAni");
        KASSERT_AS(0 != cutAni, "0!=cutAni");
        KASSERT_AS(0 != searchAni, "0!=searchAni");

        // The slot order is what a loot type indexes in GetPropAni, so both arrays must be filled
        // alike: loot type 2 reads ani[2] and effectId[2], the cut pair.
        info.ani[0] = digAni;
        info.ani[1] = gatherAni;
        info.ani[2] = cutAni;
        info.ani[3] = searchAni;
        info.effectId[0] = digEffectId;
        info.effectId[1] = gatherEffectId;
        info.effectId[2] = cutEffectId;
        info.effectId[3] = searchEffectId;
        m_records.emplace_back(info.typeId, info);
    }
    SortByKey(m_records);
}

const SPropAniInfo* CPropAniInfo::Find(int32_t typeId) const
{
    return FindSorted(m_records, typeId);
}

// The prop is looked up first, so an unlisted type returns before the loot type is checked and
// nothing is asserted. A loot type outside 0..3 also leaves both outputs as they were, so the
// caller must preset them.
void CPropAniInfo::GetPropAni(int32_t lootType, int32_t typeId, int32_t& aniId, int32_t& effectId) const
{
    const SPropAniInfo* info = FindSorted(m_records, typeId);
    if (!info)
        return;
    KASSERT_AS(lootType >= 0 && lootType < PROP_ANI_SIZE, "lootType>=0 && lootType<PROP_ANI_SIZE");
    if (lootType < 0 || lootType >= PROP_ANI_SIZE)
        return;
    aniId = info->ani[lootType];
    effectId = info->effectId[lootType];
}

// ---- facial expressions

void CFacialExpression::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\FacialExpression.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // This first pass only sizes the reserve. It takes in the children of every top-level node,
    // whatever its name, so the sum may exceed the number of records added below.
    size_t count = 0;
    for (const TiXmlNode* child = root->FirstChild(); child; child = child->NextSibling())
        count += size_t(CountChildren(child));
    m_records.reserve(m_records.size() + count);

    for (const TiXmlNode* typeNode = root->FirstChild(); typeNode; typeNode = typeNode->NextSibling())
    {
        // The walk goes over nodes, so XML comments turn up too; ToElement gives null for them and
        // they are skipped.
        const TiXmlElement* typeElem = typeNode->ToElement();
        if (!typeElem || typeElem->Value() != std::string("FacialType"))
            continue;
        int32_t id = 0;
        TABLE_REQUIRED("szId", ReadXmlInt(typeElem, "id", id));
        KASSERT_AS(id >= 0 && id < SPcShape::MORPH_TYPE_SIZE, "id>=0 && id<SPcShape::MORPH_TYPE_SIZE");
        const uint8_t facialType = static_cast<uint8_t>(id);
        for (const TiXmlElement* pElem : TABLE_RECORDS(typeElem, "AniId", false))
        {
            int32_t aniId = -1;
            TABLE_REQUIRED("szId", ReadXmlInt(pElem, "id", aniId));
            // The file groups animations under a facial type, while the table is keyed by
            // animation: type 3 with ids 100 and 101 becomes (100, 3) and (101, 3).
            m_records.emplace_back(aniId, facialType);
        }
    }
    SortByKey(m_records);
}

int32_t CFacialExpression::GetFacialType(int32_t aniId) const
{
    const uint8_t* facialType = FindSorted(m_records, aniId);
    // The stored byte is widened to a signed result, so -1 cannot collide with a held type.
    return facialType ? int32_t(*facialType) : -1;
}

// ---- vehicles

void CVehicleInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\vehicleInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    size_t count = 0;
    for (const TiXmlElement* e = root->FirstChildElement("Vehicle"); e; e = e->NextSiblingElement("Vehicle"))
        ++count;
    m_records.reserve(m_records.size() + count);
    for (const TiXmlElement* pElem = root->FirstChildElement("Vehicle"); pElem;
         pElem = pElem->NextSiblingElement("Vehicle"))
    {
        const char* szkfm = TABLE_REQUIRED("szkfm", ReadXmlText(pElem, "kfm"));
        // A vehicle without a file name still gets an empty entry; dropping it would shift the
        // index of every vehicle after it.
        m_records.emplace_back(szkfm ? szkfm : "");
    }
}

const char* CVehicleInfo::GetKfmName(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_records.size())
        return "mov_batoo02.kfm";
    return m_records[size_t(index)].c_str();
}
