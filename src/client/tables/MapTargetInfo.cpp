#include "client/tables/MapTargetInfo.h"

#include "client/tables/TableUtil.h"

#include <cstdlib>

// ---- map targets

void CMapTargetInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\MapTargetInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        if (pNode->Type() != TiXmlNode::TINYXML_ELEMENT || pNode->Value() != std::string("MapTarget"))
            continue;
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;
        int32_t typeId = 0;
        SMapTargetInfo info;
        TABLE_REQUIRED("sztypeId", ReadXmlInt(pElem, "typeId", typeId));
        const char* szexp = TABLE_REQUIRED("szexp", ReadXmlText(pElem, "exp"));
        TABLE_REQUIRED("szworldIndex", ReadXmlInt(pElem, "worldIndex", info.worldIndex));
        TABLE_REQUIRED("szworldMapTypeId", ReadXmlInt(pElem, "worldMapTypeId", info.worldMapTypeId));
        TABLE_REQUIRED("szposX", ReadXmlFloat(pElem, "posX", info.pos[0]));
        TABLE_REQUIRED("szposY", ReadXmlFloat(pElem, "posY", info.pos[1]));
        TABLE_REQUIRED("szposZ", ReadXmlFloat(pElem, "posZ", info.pos[2]));
        const char* szimageName = TABLE_REQUIRED("szimageName", ReadXmlText(pElem, "imageName"));
        const char* szWorldImageName = TABLE_REQUIRED("szWorldImageName", ReadXmlText(pElem, "worldImageName"));
        TABLE_REQUIRED("szworldImageX", ReadXmlInt(pElem, "worldImageX", info.worldImageX));
        TABLE_REQUIRED("szworldImageY", ReadXmlInt(pElem, "worldImageY", info.worldImageY));
        if (szexp)
            info.exp = szexp;
        if (szimageName)
            info.imageName = szimageName;
        if (szWorldImageName)
            info.worldImageName = szWorldImageName;
        m_records.emplace_back(typeId, std::move(info));
    }
    SortByKey(m_records);
}

const SMapTargetInfo* CMapTargetInfo::Find(int32_t typeId) const
{
    return FindSorted(m_records, typeId);
}

// ---- mini-map

namespace
{
void ReadMinimapArea(const TiXmlElement* areaElem, SMinimapArea& area)
{
    if (const char* name = ReadXmlText(areaElem, "name"))
        area.name = name;
    int32_t width = 0, height = 0;
    TABLE_REQUIRED("szWidth", ReadXmlInt(areaElem, "width", width));
    TABLE_REQUIRED("szHeight", ReadXmlInt(areaElem, "height", height));
    for (const TiXmlElement* mapElem = areaElem->FirstChildElement("Map"); mapElem;
         mapElem = mapElem->NextSiblingElement("Map"))
    {
        SMinimapMap map;
        const char* szMapName = TABLE_REQUIRED("szMapName", ReadXmlText(mapElem, "name"));
        const char* szImgName = TABLE_REQUIRED("szImgName", ReadXmlText(mapElem, "imageName"));
        KASSERT_AS(szImgName && *szImgName, "!std::string(szImgName).empty()");
        TABLE_REQUIRED("szworldMapTypeId", ReadXmlInt(mapElem, "worldMapTypeId", map.worldMapTypeId));
        if (szMapName)
            map.name = szMapName;
        if (szImgName)
            map.imageName = szImgName;
        area.maps.push_back(std::move(map));
    }
}

void ReadWorldAreaMaps(const TiXmlElement* worldElem, std::deque<SWorldAreaMap>& list)
{
    for (const TiXmlElement* mapElem = worldElem->FirstChildElement("Map"); mapElem;
         mapElem = mapElem->NextSiblingElement("Map"))
    {
        SWorldAreaMap world;
        TABLE_REQUIRED("sztypeId", ReadXmlText(mapElem, "typeId"));
        const char* szname = TABLE_REQUIRED("szname", ReadXmlText(mapElem, "name"));
        const char* szImgName = TABLE_REQUIRED("szImgName", ReadXmlText(mapElem, "imageName"));
        const char* szFrameImgName = TABLE_REQUIRED("szFrameImgName", ReadXmlText(mapElem, "frameimageName"));
        TABLE_REQUIRED("szWidth", ReadXmlInt(mapElem, "width", world.width));
        TABLE_REQUIRED("szHeight", ReadXmlInt(mapElem, "height", world.height));
        TABLE_REQUIRED("szoffSetX", ReadXmlInt(mapElem, "offSetX", world.offSetX));
        TABLE_REQUIRED("szoffSetY", ReadXmlInt(mapElem, "offSetY", world.offSetY));
        if (szname)
            world.name = szname;
        if (szImgName)
            world.imageName = szImgName;
        if (szFrameImgName)
            world.frameimageName = szFrameImgName;
        list.push_back(std::move(world));
    }
}
} // namespace

void CMinimapInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\MinimapInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->Value() == std::string("Area"))
        {
            SMinimapArea area;
            ReadMinimapArea(child, area);
            m_areaList.push_back(std::move(area));
        }
        else if (child->Value() == std::string("WorldAreaMap"))
            ReadWorldAreaMaps(child, m_worldMapNameList);
    }
}

const SMinimapMap* CMinimapInfo::FindMap(int32_t area, int32_t map) const
{
    if (area < 0 || size_t(area) >= m_areaList.size())
        return nullptr;
    const std::vector<SMinimapMap>& maps = m_areaList[size_t(area)].maps;
    if (map < 0 || size_t(map) >= maps.size())
        return nullptr;
    return &maps[size_t(map)];
}

int32_t CMinimapInfo::GetMapTypeId(int32_t area, int32_t map) const
{
    const SMinimapMap* found = FindMap(area, map);
    return found ? found->worldMapTypeId : -1;
}

const char* CMinimapInfo::GetMapName(int32_t area, int32_t map) const
{
    const SMinimapMap* found = FindMap(area, map);
    return found ? found->name.c_str() : "";
}

const char* CMinimapInfo::GetImageName(int32_t area, int32_t map) const
{
    const SMinimapMap* found = FindMap(area, map);
    return found ? found->imageName.c_str() : "";
}

const SWorldAreaMap* CMinimapInfo::GetWorldAreaMap(int32_t worldIndex) const
{
    static const SWorldAreaMap kNoWorldArea;
    KASSERT_AS(worldIndex >= 0 && worldIndex < int(m_worldMapNameList.size()),
               "worldIndex>=0 && worldIndex<int(m_worldMapNameList.size())");
    if (worldIndex < 0 || size_t(worldIndex) >= m_worldMapNameList.size())
        return &kNoWorldArea;
    return &m_worldMapNameList[size_t(worldIndex)];
}

// ---- world-map targets

namespace
{
void ReadPlace(const TiXmlElement* placeElem, std::deque<int32_t>& place)
{
    int32_t placeType = 0;
    TABLE_REQUIRED("szplaceType", ReadXmlInt(placeElem, "placeType", placeType));
    for (const TiXmlElement* pElem = placeElem->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
    {
        KASSERT(pElem->Value() == std::string("PlaceList"));
        int32_t placeID = 0, mapTargetID = 0;
        TABLE_REQUIRED("szareaID", ReadXmlInt(pElem, "placeID", placeID));
        TABLE_REQUIRED("szmapTargetID", ReadXmlInt(pElem, "mapTargetID", mapTargetID));
        place.push_back(mapTargetID);
    }
}

void ReadNaming(const TiXmlElement* namingElem, SWorldmapNaming& naming)
{
    TABLE_REQUIRED("sznamingID", ReadXmlInt(namingElem, "namingID", naming.namingID));
    TABLE_REQUIRED("szmapTypeID", ReadXmlInt(namingElem, "mapTargetID", naming.mapTargetID));
    for (const TiXmlElement* pElem = namingElem->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
    {
        KASSERT(pElem->Value() == std::string("Place"));
        std::deque<int32_t> place;
        ReadPlace(pElem, place);
        naming.placeList.push_back(std::move(place));
    }
}

void ReadArea(const TiXmlElement* areaElem, SWorldmapArea& area)
{
    int32_t continentID = 0;
    TABLE_REQUIRED("szareaID", ReadXmlInt(areaElem, "continentID", continentID));
    TABLE_REQUIRED("szmapTypeID", ReadXmlInt(areaElem, "mapTypeID", area.mapTypeID));
    for (const TiXmlElement* pElem = areaElem->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
    {
        KASSERT(pElem->Value() == std::string("Naming"));
        SWorldmapNaming naming;
        ReadNaming(pElem, naming);
        area.namingList.push_back(std::move(naming));
    }
}

void ReadContinent(const TiXmlElement* continentElem, SWorldmapContinent& continent)
{
    TABLE_REQUIRED("szcontinentID", ReadXmlInt(continentElem, "continentID", continent.continentID));
    TABLE_REQUIRED("szmapTypeID", ReadXmlInt(continentElem, "areaTypeID", continent.areaTypeID));
    const char* szcontinentName = TABLE_REQUIRED("szcontinentName", ReadXmlText(continentElem, "continentName"));
    const char* szimageName = TABLE_REQUIRED("szimageName", ReadXmlText(continentElem, "imageName"));
    const char* szframeimageName = TABLE_REQUIRED("szframeimageName", ReadXmlText(continentElem, "frameimageName"));
    if (szcontinentName)
        continent.continentName = szcontinentName;
    if (szimageName)
        continent.imageName = szimageName;
    if (szframeimageName)
        continent.frameimageName = szframeimageName;
    for (const TiXmlElement* pElem = continentElem->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
    {
        KASSERT(pElem->Value() == std::string("Area"));
        SWorldmapArea area;
        ReadArea(pElem, area);
        continent.areaList.push_back(std::move(area));
    }
}
} // namespace

void CWorldmapTargetInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\WorldmapTargetInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Worldmap", true))
    {
        SWorldmapContinent continent;
        ReadContinent(pElem, continent);
        m_worldMapTargetList.push_back(std::move(continent));
    }
}

const SWorldmapContinent* CWorldmapTargetInfo::GetContinent(int32_t continentID) const
{
    for (const SWorldmapContinent& continent : m_worldMapTargetList)
        if (continent.continentID == continentID)
            return &continent;
    return nullptr;
}

const SWorldmapArea* CWorldmapTargetInfo::GetArea(int32_t continent, int32_t area) const
{
    if (continent < 0 || size_t(continent) >= m_worldMapTargetList.size())
        return nullptr;
    const std::deque<SWorldmapArea>& areas = m_worldMapTargetList[size_t(continent)].areaList;
    if (area < 0 || size_t(area) >= areas.size())
        return nullptr;
    return &areas[size_t(area)];
}

const SWorldmapNaming* CWorldmapTargetInfo::GetNaming(int32_t comboBoxContinentIndex, int32_t comboBoxAreaIndex,
                                                      int32_t comboBoxNamingIndex) const
{
    const bool continentOk = comboBoxContinentIndex >= 0 && comboBoxContinentIndex < int(m_worldMapTargetList.size());
    KASSERT_AS(continentOk, "comboBoxContinentIndex>=0 && comboBoxContinentIndex<int(m_worldMapTargetList.size())");
    if (!continentOk)
        return nullptr;
    const SWorldmapContinent& continent = m_worldMapTargetList[size_t(comboBoxContinentIndex)];
    const bool areaOk = comboBoxAreaIndex >= 0 && comboBoxAreaIndex < int(continent.areaList.size());
    KASSERT_AS(areaOk, "comboBoxAreaIndex>=0 && "
                       "comboBoxAreaIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList.size())");
    if (!areaOk)
        return nullptr;
    const SWorldmapArea& area = continent.areaList[size_t(comboBoxAreaIndex)];
    const bool namingOk = comboBoxNamingIndex >= 0 && comboBoxNamingIndex < int(area.namingList.size());
    KASSERT_AS(namingOk, "comboBoxNamingIndex>=0 && "
                         "comboBoxNamingIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList["
                         "comboBoxAreaIndex].namingList.size())");
    if (!namingOk)
        return nullptr;
    return &area.namingList[size_t(comboBoxNamingIndex)];
}

int32_t CWorldmapTargetInfo::GetPlaceMapTargetId(int32_t comboBoxContinentIndex, int32_t comboBoxAreaIndex,
                                                 int32_t comboBoxNamingIndex, int32_t comboBoxPlaceType,
                                                 int32_t comboBoxPlaceIndex) const
{
    // The three index checks of the naming, each its own site.
    const bool continentOk = comboBoxContinentIndex >= 0 && comboBoxContinentIndex < int(m_worldMapTargetList.size());
    KASSERT_AS(continentOk, "comboBoxContinentIndex>=0 && comboBoxContinentIndex<int(m_worldMapTargetList.size())");
    if (!continentOk)
        return -1;
    const SWorldmapContinent& continent = m_worldMapTargetList[size_t(comboBoxContinentIndex)];
    const bool areaOk = comboBoxAreaIndex >= 0 && comboBoxAreaIndex < int(continent.areaList.size());
    KASSERT_AS(areaOk, "comboBoxAreaIndex>=0 && "
                       "comboBoxAreaIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList.size())");
    if (!areaOk)
        return -1;
    const SWorldmapArea& area = continent.areaList[size_t(comboBoxAreaIndex)];
    const bool namingOk = comboBoxNamingIndex >= 0 && comboBoxNamingIndex < int(area.namingList.size());
    KASSERT_AS(namingOk, "comboBoxNamingIndex>=0 && "
                         "comboBoxNamingIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList["
                         "comboBoxAreaIndex].namingList.size())");
    if (!namingOk)
        return -1;
    const SWorldmapNaming& naming = area.namingList[size_t(comboBoxNamingIndex)];
    const bool placeTypeOk = comboBoxPlaceType >= 0 && comboBoxPlaceType < int(naming.placeList.size());
    KASSERT_AS(placeTypeOk, "comboBoxPlaceType>=0 && "
                            "comboBoxPlaceType<int(m_worldMapTargetList[comboBoxContinentIndex].areaList["
                            "comboBoxAreaIndex].namingList[comboBoxNamingIndex].placeList.size())");
    if (!placeTypeOk)
        return -1;
    const std::deque<int32_t>& place = naming.placeList[size_t(comboBoxPlaceType)];
    const bool placeIndexOk = comboBoxPlaceIndex >= 0 && comboBoxPlaceIndex < int(place.size());
    KASSERT_AS(placeIndexOk, "comboBoxPlaceIndex>=0 && "
                             "comboBoxPlaceIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList["
                             "comboBoxAreaIndex].namingList[comboBoxNamingIndex].placeList[comboBoxPlaceType]."
                             "detailPlaceList.size())");
    if (!placeIndexOk)
        return -1;
    return place[size_t(comboBoxPlaceIndex)];
}

// ---- local areas

void CLocalAreaInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\LocalAreaInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        if (pNode->Type() != TiXmlNode::TINYXML_ELEMENT)
            continue;
        if (pNode->Value() == std::string("AreaInfoPos"))
        {
            const TiXmlElement* pElem = pNode->ToElement();
            KASSERT(pElem);
            const char* szPosX = TABLE_REQUIRED("szPosX", ReadXmlText(pElem, "posX"));
            const char* szPosY = TABLE_REQUIRED("szPosY", ReadXmlText(pElem, "posY"));
            if (szPosX)
                m_posX = static_cast<float>(std::strtod(szPosX, nullptr));
            if (szPosY)
                m_posY = static_cast<float>(std::strtod(szPosY, nullptr));
        }
        else if (pNode->Value() == std::string("AreaInfo"))
        {
            const TiXmlElement* pElem = pNode->ToElement();
            KASSERT(pElem);
            SLocalAreaInfo info;
            int32_t nameID = 0;
            const char* szName = TABLE_REQUIRED("szName", ReadXmlText(pElem, "name"));
            ReadXmlInt(pElem, "nameID", nameID);
            KASSERT(nameID > -1);
            const char* szWallpaperName = TABLE_REQUIRED("szWallpaperName", ReadXmlText(pElem, "wallpapername"));
            const char* szShowTime = TABLE_REQUIRED("szShowTime", ReadXmlText(pElem, "showtime"));
            const char* szWidth = TABLE_REQUIRED("szWidth", ReadXmlText(pElem, "width"));
            const char* szHeight = TABLE_REQUIRED("szHeight", ReadXmlText(pElem, "height"));
            info.nameID = nameID;
            info.showtime = TableTextToInt(szShowTime);
            info.width = TableTextToInt(szWidth);
            info.height = TableTextToInt(szHeight);
            info.posX = m_posX;
            info.posY = m_posY;
            if (szName)
                info.name = szName;
            if (szWallpaperName)
                info.wallpapername = szWallpaperName;
            m_records[nameID] = std::move(info);
        }
    }
}

const SLocalAreaInfo* CLocalAreaInfo::GetLocalAreaInfo(int32_t nameID) const
{
    auto it = m_records.find(nameID);
    return it == m_records.end() ? nullptr : &it->second;
}
