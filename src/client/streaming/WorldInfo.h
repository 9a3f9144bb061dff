#pragma once
// The outdoor world's layout: a world-information file lists areas, an area is a grid of
// section maps named by their description files, and the seamless world streams the grid of
// divisions (quarter maps) it makes of an area.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CFileReport;
class TiXmlElement;

namespace seamlessWorld
{
// A section map's side and half side in world units.
constexpr int32_t iMapLen = 5120;
constexpr float fMapLen = 5120.0f;
constexpr int32_t iMapHalfLen = 2560;
constexpr float fMapHalfLen = 2560.0f;
} // namespace seamlessWorld

namespace seamlessWorldSmall
{
// A division's side and half side.
constexpr int32_t iMapLen = 2560;
constexpr float fMapLen = 2560.0f;
constexpr int32_t iMapHalfLen = 1280;
constexpr float fMapHalfLen = 1280.0f;
} // namespace seamlessWorldSmall

// Model files by name (sorted by bytes); the values are all 0.
typedef std::map<std::string, int32_t> CModelFileNameSet;

class CAreaInfo
{
public:
    // The largest side of an area in section maps.
    static constexpr int32_t MAX_SIDE = 64;

    CAreaInfo() = default;
    ~CAreaInfo() = default;
    CAreaInfo(const CAreaInfo&) = default;
    CAreaInfo& operator=(const CAreaInfo&) = default;

    // Reads one "Area" element. A missing "Map" has empty names (its divisions load empty);
    // a size outside 0..MAX_SIDE makes an empty area. Problems go to the file's report (one
    // of its own without one).
    void Read(const TiXmlElement* element, CFileReport* report = nullptr);
    // A 1 x 1 area of one map.
    void InitSingle(const char* areaName, const char* mapName, const char* wedName, const char* tokName);
    // Adds "data\models\" + folder + file of every model the area's maps place (lower case).
    bool CollectModelFileNames(CModelFileNameSet& set) const;

    const std::string& GetName() const { return m_name; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetNumMaps() const { return static_cast<int32_t>(m_wedNames.size()); }
    // "" for an index outside the maps.
    const std::string& GetMapName(int32_t index) const;
    const std::string& GetWedName(int32_t index) const;
    const std::string& GetTokName(int32_t index) const;
    bool IsInitialized() const { return m_bInit; }

private:
    std::string m_name;
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<std::string> m_mapNames;
    std::vector<std::string> m_wedNames;
    std::vector<std::string> m_tokNames;
    bool m_bInit = false;
};

class CWorldInfo
{
public:
    CWorldInfo() = default;
    ~CWorldInfo() = default;
    CWorldInfo(const CWorldInfo&) = delete;
    CWorldInfo& operator=(const CWorldInfo&) = delete;

    // Reads "data\maps\" + fileName; when it cannot be read the info stays empty and not
    // initialised.
    void Load(const char* fileName);
    // One given area, named "none".
    void InitWithArea(const CAreaInfo& area);
    void Clear();

    // Null, reported, for an index outside the areas.
    const CAreaInfo* GetArea(int32_t index) const;
    int32_t GetNumAreas() const { return static_cast<int32_t>(m_pAreas.size()); }
    const std::string& GetName() const { return m_name; }
    bool IsInitialized() const { return m_bInitialized; }

private:
    std::string m_name;
    std::vector<std::unique_ptr<CAreaInfo>> m_pAreas;
    bool m_bInitialized = false;
};

// An area as the seamless world streams it: 2W x 2H divisions, each a quadrant of its map.
class CDivisionAreaInfo
{
public:
    struct SEntry
    {
        std::string wedName;
        int32_t quadrant = 0;
    };

    void Init(const CAreaInfo& area);
    // "" and 0, reported, for an index outside the divisions.
    const std::string& GetWedName(int32_t index) const;
    int32_t GetQuadrant(int32_t index) const;
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    int32_t GetNumDivisions() const { return static_cast<int32_t>(m_wedNames.size()); }
    bool IsInitialized() const { return m_bInit; }

private:
    std::vector<SEntry> m_wedNames;
    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_bInit = false;
};
