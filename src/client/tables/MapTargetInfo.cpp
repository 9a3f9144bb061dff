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
        const char* sztypeId = ReadXmlInt(pElem, "typeId", typeId);
        KASSERT(sztypeId);
        const char* szexp = ReadXmlText(pElem, "exp");
        KASSERT(szexp);
        const char* szworldIndex = ReadXmlInt(pElem, "worldIndex", info.worldIndex);
        KASSERT(szworldIndex);
        const char* szworldMapTypeId = ReadXmlInt(pElem, "worldMapTypeId", info.worldMapTypeId);
        KASSERT(szworldMapTypeId);
        const char* szposX = ReadXmlFloat(pElem, "posX", info.pos[0]);
        KASSERT(szposX);
        const char* szposY = ReadXmlFloat(pElem, "posY", info.pos[1]);
        KASSERT(szposY);
        const char* szposZ = ReadXmlFloat(pElem, "posZ", info.pos[2]);
        KASSERT(szposZ);
        const char* szimageName = ReadXmlText(pElem, "imageName");
        KASSERT(szimageName);
        const char* szWorldImageName = ReadXmlText(pElem, "worldImageName");
        KASSERT(szWorldImageName);
        const char* szworldImageX = ReadXmlInt(pElem, "worldImageX", info.worldImageX);
        KASSERT(szworldImageX);
        const char* szworldImageY = ReadXmlInt(pElem, "worldImageY", info.worldImageY);
        KASSERT(szworldImageY);
        if (szexp)
            info.exp = szexp;
        if (szimageName)
            info.imageName = szimageName;
        if (szWorldImageName)
            info.worldImageName = szWorldImageName;
        m_targets.emplace_back(typeId, std::move(info));
    }
    SortByKey(m_targets);
}

const SMapTargetInfo* CMapTargetInfo::Find(int32_t typeId) const { return FindSorted(m_targets, typeId); }

// ---- mini-map

namespace
{
void ReadMinimapArea(const TiXmlElement* areaElem, SMinimapArea& area)
{
    if (const char* name = ReadXmlText(areaElem, "name"))
        area.name = name;
    int32_t width = 0, height = 0;
    const char* szWidth = ReadXmlInt(areaElem, "width", width);
    KASSERT(szWidth);
    const char* szHeight = ReadXmlInt(areaElem, "height", height);
    KASSERT(szHeight);
    for (const TiXmlElement* mapElem = areaElem->FirstChildElement("Map"); mapElem;
         mapElem = mapElem->NextSiblingElement("Map"))
    {
        SMinimapMap map;
        const char* szMapName = ReadXmlText(mapElem, "name");
        KASSERT(szMapName);
        const char* szImgName = ReadXmlText(mapElem, "imageName");
        KASSERT(szImgName);
        TABLE_CHECK(szImgName && *szImgName, "!std::string(szImgName).empty()");
        const char* szworldMapTypeId = ReadXmlInt(mapElem, "worldMapTypeId", map.worldMapTypeId);
        KASSERT(szworldMapTypeId);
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
        const char* sztypeId = ReadXmlText(mapElem, "typeId");
        KASSERT(sztypeId);
        const char* szname = ReadXmlText(mapElem, "name");
        KASSERT(szname);
        const char* szImgName = ReadXmlText(mapElem, "imageName");
        KASSERT(szImgName);
        const char* szFrameImgName = ReadXmlText(mapElem, "frameimageName");
        KASSERT(szFrameImgName);
        const char* szWidth = ReadXmlInt(mapElem, "width", world.width);
        KASSERT(szWidth);
        const char* szHeight = ReadXmlInt(mapElem, "height", world.height);
        KASSERT(szHeight);
        const char* szoffSetX = ReadXmlInt(mapElem, "offSetX", world.offSetX);
        KASSERT(szoffSetX);
        const char* szoffSetY = ReadXmlInt(mapElem, "offSetY", world.offSetY);
        KASSERT(szoffSetY);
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
    KASSERT(worldIndex>=0 && worldIndex<int(m_worldMapNameList.size()));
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
    const char* szplaceType = ReadXmlInt(placeElem, "placeType", placeType);
    KASSERT(szplaceType);
    for (const TiXmlElement* pElem = placeElem->FirstChildElement(); pElem; pElem = pElem->NextSiblingElement())
    {
        KASSERT(pElem->Value() == std::string("PlaceList"));
        int32_t placeID = 0, mapTargetID = 0;
        const char* szareaID = ReadXmlInt(pElem, "placeID", placeID);
        KASSERT(szareaID);
        const char* szmapTargetID = ReadXmlInt(pElem, "mapTargetID", mapTargetID);
        KASSERT(szmapTargetID);
        place.push_back(mapTargetID);
    }
}

void ReadNaming(const TiXmlElement* namingElem, SWorldmapNaming& naming)
{
    const char* sznamingID = ReadXmlInt(namingElem, "namingID", naming.namingID);
    KASSERT(sznamingID);
    const char* szmapTypeID = ReadXmlInt(namingElem, "mapTargetID", naming.mapTargetID);
    KASSERT(szmapTypeID);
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
    const char* szareaID = ReadXmlInt(areaElem, "continentID", continentID);
    KASSERT(szareaID);
    const char* szmapTypeID = ReadXmlInt(areaElem, "mapTypeID", area.mapTypeID);
    KASSERT(szmapTypeID);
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
    const char* szcontinentID = ReadXmlInt(continentElem, "continentID", continent.continentID);
    KASSERT(szcontinentID);
    const char* szmapTypeID = ReadXmlInt(continentElem, "areaTypeID", continent.areaTypeID);
    KASSERT(szmapTypeID);
    const char* szcontinentName = ReadXmlText(continentElem, "continentName");
    KASSERT(szcontinentName);
    const char* szimageName = ReadXmlText(continentElem, "imageName");
    KASSERT(szimageName);
    const char* szframeimageName = ReadXmlText(continentElem, "frameimageName");
    KASSERT(szframeimageName);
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
    for (const TiXmlNode* pNode = root->FirstChild(); pNode; pNode = pNode->NextSibling())
    {
        KASSERT(pNode->Value() == std::string("Worldmap"));
        const TiXmlElement* pElem = pNode->ToElement();
        KASSERT(pElem);
        if (!pElem)
            continue;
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
    const bool continentOk =
        comboBoxContinentIndex >= 0 && comboBoxContinentIndex < int(m_worldMapTargetList.size());
    TABLE_CHECK(continentOk, "comboBoxContinentIndex>=0 && comboBoxContinentIndex<int(m_worldMapTargetList.size())");
    if (!continentOk)
        return nullptr;
    const SWorldmapContinent& continent = m_worldMapTargetList[size_t(comboBoxContinentIndex)];
    const bool areaOk = comboBoxAreaIndex >= 0 && comboBoxAreaIndex < int(continent.areaList.size());
    TABLE_CHECK(areaOk, "comboBoxAreaIndex>=0 && "
                        "comboBoxAreaIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList.size())");
    if (!areaOk)
        return nullptr;
    const SWorldmapArea& area = continent.areaList[size_t(comboBoxAreaIndex)];
    const bool namingOk = comboBoxNamingIndex >= 0 && comboBoxNamingIndex < int(area.namingList.size());
    TABLE_CHECK(namingOk, "comboBoxNamingIndex>=0 && "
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
    const bool continentOk =
        comboBoxContinentIndex >= 0 && comboBoxContinentIndex < int(m_worldMapTargetList.size());
    TABLE_CHECK(continentOk, "comboBoxContinentIndex>=0 && comboBoxContinentIndex<int(m_worldMapTargetList.size())");
    if (!continentOk)
        return -1;
    const SWorldmapContinent& continent = m_worldMapTargetList[size_t(comboBoxContinentIndex)];
    const bool areaOk = comboBoxAreaIndex >= 0 && comboBoxAreaIndex < int(continent.areaList.size());
    TABLE_CHECK(areaOk, "comboBoxAreaIndex>=0 && "
                        "comboBoxAreaIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList.size())");
    if (!areaOk)
        return -1;
    const SWorldmapArea& area = continent.areaList[size_t(comboBoxAreaIndex)];
    const bool namingOk = comboBoxNamingIndex >= 0 && comboBoxNamingIndex < int(area.namingList.size());
    TABLE_CHECK(namingOk, "comboBoxNamingIndex>=0 && "
                          "comboBoxNamingIndex<int(m_worldMapTargetList[comboBoxContinentIndex].areaList["
                          "comboBoxAreaIndex].namingList.size())");
    if (!namingOk)
        return -1;
    const SWorldmapNaming& naming = area.namingList[size_t(comboBoxNamingIndex)];
    const bool placeTypeOk = comboBoxPlaceType >= 0 && comboBoxPlaceType < int(naming.placeList.size());
    TABLE_CHECK(placeTypeOk, "comboBoxPlaceType>=0 && "
                             "comboBoxPlaceType<int(m_worldMapTargetList[comboBoxContinentIndex].areaList["
                             "comboBoxAreaIndex].namingList[comboBoxNamingIndex].placeList.size())");
    if (!placeTypeOk)
        return -1;
    const std::deque<int32_t>& place = naming.placeList[size_t(comboBoxPlaceType)];
    const bool placeIndexOk = comboBoxPlaceIndex >= 0 && comboBoxPlaceIndex < int(place.size());
    TABLE_CHECK(placeIndexOk, "comboBoxPlaceIndex>=0 && "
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
            const char* szPosX = ReadXmlText(pElem, "posX");
            KASSERT(szPosX);
            const char* szPosY = ReadXmlText(pElem, "posY");
            KASSERT(szPosY);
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
            const char* szName = ReadXmlText(pElem, "name");
            KASSERT(szName);
            ReadXmlInt(pElem, "nameID", nameID);
            KASSERT(nameID > -1);
            const char* szWallpaperName = ReadXmlText(pElem, "wallpapername");
            KASSERT(szWallpaperName);
            const char* szShowTime = ReadXmlText(pElem, "showtime");
            KASSERT(szShowTime);
            const char* szWidth = ReadXmlText(pElem, "width");
            KASSERT(szWidth);
            const char* szHeight = ReadXmlText(pElem, "height");
            KASSERT(szHeight);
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
            m_areas[nameID] = std::move(info);
        }
    }
}

const SLocalAreaInfo* CLocalAreaInfo::GetLocalAreaInfo(int32_t nameID) const
{
    auto it = m_areas.find(nameID);
    return it == m_areas.end() ? nullptr : &it->second;
}
