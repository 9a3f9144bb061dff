#pragma once
// The map and world tables: points of interest by map-target id ("xmls\MapTargetInfo.xml"),
// the mini-map's areas and the world areas ("xmls\MinimapInfo.xml"), the world map's
// selection tree of continents, areas, names and places ("xmls\WorldmapTargetInfo.xml") and
// the named local areas with their notice images ("xmls\LocalAreaInfo.xml").
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SMapTargetInfo
{
    int32_t worldIndex = 0;
    int32_t worldMapTypeId = 0;
    std::string exp;
    std::string imageName;
    std::string worldImageName;
    int32_t worldImageX = 0;
    int32_t worldImageY = 0;
    float pos[3] = {0.0f, 0.0f, 0.0f};
};

class CMapTargetInfo : public CTableRecords<std::vector<std::pair<int32_t, SMapTargetInfo>>>
{
public:
    void Load();
    const SMapTargetInfo* GetMapTargetInfo(int32_t typeId) const { return Find(typeId); }

private:
    const SMapTargetInfo* Find(int32_t typeId) const;
};

struct SMinimapMap
{
    int32_t worldMapTypeId = -1;
    std::string name;
    std::string imageName;
};

struct SMinimapArea
{
    std::string name;
    std::vector<SMinimapMap> maps;
};

struct SWorldAreaMap
{
    std::string imageName;
    std::string frameimageName;
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offSetX = 0;
    int32_t offSetY = 0;
};

class CMinimapInfo
{
public:
    void Load();
    // The fields of map m of area a; -1 or "" when either index is outside its list.
    int32_t GetMapTypeId(int32_t area, int32_t map) const;
    const char* GetMapName(int32_t area, int32_t map) const;
    const char* GetImageName(int32_t area, int32_t map) const;
    // The world area of that index. An index outside the list is reported and answered with
    // an empty record, so that a caller that uses the record at once reads nothing wrong.
    const SWorldAreaMap* GetWorldAreaMap(int32_t worldIndex) const;

    const std::deque<SMinimapArea>& GetAreaList() const { return m_areaList; }
    const std::deque<SWorldAreaMap>& GetWorldAreaList() const { return m_worldMapNameList; }

private:
    const SMinimapMap* FindMap(int32_t area, int32_t map) const;

    std::deque<SMinimapArea> m_areaList;
    std::deque<SWorldAreaMap> m_worldMapNameList;
};

struct SWorldmapNaming
{
    int32_t namingID = 0;
    int32_t mapTargetID = 0;
    // One place per place type (0 buildings, 1 bulletin boards, 2 NPCs with abilities),
    // each a list of map-target ids.
    std::deque<std::deque<int32_t>> placeList;
};

struct SWorldmapArea
{
    int32_t mapTypeID = 0;
    std::deque<SWorldmapNaming> namingList;
};

struct SWorldmapContinent
{
    int32_t continentID = 0;
    int32_t areaTypeID = 0;
    std::string continentName;
    std::string imageName;
    std::string frameimageName;
    std::deque<SWorldmapArea> areaList;
};

class CWorldmapTargetInfo
{
public:
    void Load();
    const std::deque<SWorldmapContinent>& GetContinentList() const { return m_worldMapTargetList; }
    // The first continent in file order with that id, or null.
    const SWorldmapContinent* GetContinent(int32_t continentID) const;
    // Null when either index is outside its list.
    const SWorldmapArea* GetArea(int32_t continent, int32_t area) const;
    // Null after a report when an index is outside its list.
    const SWorldmapNaming* GetNaming(int32_t comboBoxContinentIndex, int32_t comboBoxAreaIndex,
                                     int32_t comboBoxNamingIndex) const;
    // -1 after a report when an index is outside its list.
    int32_t GetPlaceMapTargetId(int32_t comboBoxContinentIndex, int32_t comboBoxAreaIndex, int32_t comboBoxNamingIndex,
                                int32_t comboBoxPlaceType, int32_t comboBoxPlaceIndex) const;

private:
    std::deque<SWorldmapContinent> m_worldMapTargetList;
};

struct SLocalAreaInfo
{
    int32_t nameID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t showtime = 0;
    float posX = 0.0f;
    float posY = 0.0f;
    std::string name;
    std::string wallpapername;
};

class CLocalAreaInfo : public CTableRecords<std::map<int32_t, SLocalAreaInfo>>
{
public:
    CLocalAreaInfo() { m_records.clear(); }
    ~CLocalAreaInfo() { m_records.clear(); }
    CLocalAreaInfo(const CLocalAreaInfo&) = delete;
    CLocalAreaInfo& operator=(const CLocalAreaInfo&) = delete;

    void Load();
    const SLocalAreaInfo* GetLocalAreaInfo(int32_t nameID) const;

private:
    float m_posX = 0.0f;
    float m_posY = 0.0f;
};
