// World-information files, their areas and the division grid of an area.
#include "client/streaming/WorldInfo.h"

#include "client/streaming/FileReport.h"
#include "client/streaming/ModelInstanceInfo.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/zip/ZipManager.h"

#include <tinyxml.h>

namespace
{

// The getters return references, so an index outside a list needs a string that outlives the call.
const std::string g_worldInfoNoName;

// A missing attribute and an empty one give the same result, so callers handle both in one test.
std::string WorldInfoAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

const std::string& WorldInfoAt(const std::vector<std::string>& list, int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)]
                                                                   : g_worldInfoNoName;
}

// The model-instance info files a section-map description names.
void WorldInfoModelFiles(const TiXmlElement* root, std::vector<std::string>& files, CFileReport& report)
{
    for (const TiXmlElement* e = root->FirstChildElement("ModelInstanceRoot"); e;
         e = e->NextSiblingElement("ModelInstanceRoot"))
    {
        const char* fileName = e->Attribute("fileName");
        if (!fileName)
            continue;
        if (!IsDataRelativeName(fileName))
        {
            report.Add(std::string("refused file name \"") + fileName + "\"");
            continue;
        }
        // Only the presence of the attribute counts, not its value. An entry named "cave" with it
        // yields cave0, cave1, cave2 and cave3; without it, just cave.
        if (!e->Attribute("quadrant"))
        {
            files.emplace_back(fileName);
            continue;
        }
        for (int32_t q = 0; q < 4; ++q)
        {
            std::string digit;
            files.push_back(std::string(fileName) + IntToString(q, digit));
        }
    }
}

} // namespace

// The reset comes first, so reading into a used area leaves nothing of the old one, and a null
// element leaves a default area. Problems in the file are reported but do not stop the read: the
// area still ends up initialized, with a grid that matches its lists.
void CAreaInfo::Read(const TiXmlElement* element, CFileReport* fileReport)
{
    *this = CAreaInfo();
    if (!element)
        return;
    const TiXmlDocument* document = element->GetDocument();
    CFileReport ownReport("World information", document ? document->Value() : "");
    // Problems go to the caller's report when there is one, so that all areas of a file share it;
    // otherwise to a local one named after the document.
    CFileReport& report = fileReport ? *fileReport : ownReport;
    if (element->Attribute("name"))
        m_name = element->Attribute("name");
    else
        report.Add("szAreaName");
    if (element->QueryIntAttribute("width", &m_width) != TIXML_SUCCESS)
    {
        // A zero side makes the grid empty, so no map of this area is stored.
        m_width = 0;
        report.Add("szWidth");
    }
    if (element->QueryIntAttribute("height", &m_height) != TIXML_SUCCESS)
    {
        m_height = 0;
        report.Add("szHeight");
    }
    // This must precede the multiplication below: a negative side cast to size_t would become a
    // huge count and break the reserve calls. Both sides are zeroed together, so 3 x -1 becomes 0
    // x 0.
    if (m_width < 0 || m_height < 0 || m_width > MAX_SIDE || m_height > MAX_SIDE)
    {
        report.Add("area \"" + m_name + "\" of " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                   " maps is outside 0.." + std::to_string(MAX_SIDE));
        m_width = m_height = 0;
    }
    const size_t numMap = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_mapNames.reserve(numMap);
    m_wedNames.reserve(numMap);
    m_tokNames.reserve(numMap);
    size_t mapCount = 0;
    for (const TiXmlElement* map = element->FirstChildElement("Map"); map; map = map->NextSiblingElement("Map"))
    {
        // Counted before the skip, so the mismatch report gives the file's real number. A 2 x 2
        // area with five maps stores four and reports "5 maps for 4".
        ++mapCount;
        if (m_wedNames.size() >= numMap)
            continue; // maps past the grid are never streamed
        std::string wedName = WorldInfoAttribute(map, "wedName");
        if (wedName.empty())
            report.Add("map " + std::to_string(mapCount - 1) + ": wedName is empty");
        else if (!IsDataRelativeName(wedName))
        {
            report.Add("map " + std::to_string(mapCount - 1) + ": refused file name \"" + wedName + "\"");
            // Only the name is dropped, not the entry: a map's place in the lists is its place in
            // the grid, and skipping it would shift every later map.
            wedName.clear();
        }
        m_mapNames.push_back(WorldInfoAttribute(map, "name"));
        m_wedNames.push_back(std::move(wedName));
        m_tokNames.push_back(WorldInfoAttribute(map, "tokName"));
    }
    if (mapCount != numMap)
        report.Add("mapCount == numMap (" + std::to_string(mapCount) + " maps for " + std::to_string(numMap) + ")");
    // Maps the file leaves out have empty names: their divisions load empty.
    m_mapNames.resize(numMap);
    // The three lists share one index and must keep the same length, width times height.
    m_wedNames.resize(numMap);
    m_tokNames.resize(numMap);
    m_bInit = true;
}

// Builds a 1 x 1 area without a file, so index 0 is the only one that yields names. Null texts
// become empty ones.
void CAreaInfo::InitSingle(const char* areaName, const char* mapName, const char* wedName, const char* tokName)
{
    *this = CAreaInfo();
    m_name = areaName ? areaName : "";
    m_width = m_height = 1;
    m_mapNames.assign(1, mapName ? mapName : "");
    m_wedNames.assign(1, wedName ? wedName : "");
    m_tokNames.assign(1, tokName ? tokName : "");
    m_bInit = true;
}

const std::string& CAreaInfo::GetMapName(int32_t index) const
{
    return WorldInfoAt(m_mapNames, index);
}

const std::string& CAreaInfo::GetWedName(int32_t index) const
{
    return WorldInfoAt(m_wedNames, index);
}

const std::string& CAreaInfo::GetTokName(int32_t index) const
{
    return WorldInfoAt(m_tokNames, index);
}

// Follows each map description to its model-instance files and adds the path of every model they
// name. Maps without a name or that cannot be read are skipped, and the result is true even then.
// Existing entries of the set are kept, so several areas can be collected into one.
bool CAreaInfo::CollectModelFileNames(CModelFileNameSet& set) const
{
    for (const std::string& wedName : m_wedNames)
    {
        if (wedName.empty())
            continue;
        std::string path;
        CDataPath::GetMapPath(wedName.c_str(), path);
        TiXmlDocument document;
        if (!LoadFromZip(document, path.c_str()) || !document.RootElement())
            continue;
        CFileReport report("Section map", path.c_str());
        std::vector<std::string> files;
        WorldInfoModelFiles(document.RootElement(), files, report);
        for (const std::string& file : files)
        {
            CModelInstanceInfos infos;
            std::string infoPath;
            infos.Load(CDataPath::GetMapPath(file.c_str(), infoPath));
            for (const SModelInstanceInfo& info : infos.m_modelInstanceInfos)
            {
                std::string folder = info.relativeDir, model = info.resName;
                // Lower case makes spellings such as Tree and TREE fall on one key, so a model
                // used many times is listed once.
                ToLower(folder);
                ToLower(model);
                if (model.empty() || !IsDataRelativeName(folder + model))
                    continue;
                std::string modelPath;
                set[CDataPath::GetModelSubPath(model.c_str(), folder.c_str(), modelPath)] = 0;
            }
        }
    }
    return true;
}

// Destroys the areas, so pointers obtained from GetArea become invalid. The name is left as it
// was; Load and InitWithArea replace it afterwards.
void CWorldInfo::Clear()
{
    m_pAreas.clear();
    m_bInitialized = false;
}

void CWorldInfo::Load(const char* fileName)
{
    Clear();
    if (!fileName)
    {
        CFileReport("World information", "").Add("worldInfoFileName");
        return;
    }
    // Set before the read, so an info whose file could not be read still carries the requested
    // name while staying uninitialized and without areas.
    m_name = fileName;
    std::string path;
    CDataPath::GetMapPath(fileName, path);
    CFileReport report("World information", path.c_str());
    TiXmlDocument document;
    if (!LoadFromZip(document, path.c_str()) || !document.RootElement())
    {
        report.Add("the file cannot be read");
        return;
    }
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Area"); e;
         e = e->NextSiblingElement("Area"))
    {
        auto area = std::make_unique<CAreaInfo>();
        area->Read(e, &report);
        // Areas with reported problems are kept too, so an area's index is its position among the
        // file's Area elements.
        m_pAreas.push_back(std::move(area));
    }
    m_bInitialized = true;
}

void CWorldInfo::InitWithArea(const CAreaInfo& area)
{
    // The copy comes first: the area may be one of this info's own.
    auto copy = std::make_unique<CAreaInfo>(area);
    Clear();
    m_name = "none";
    m_pAreas.push_back(std::move(copy));
    m_bInitialized = true;
}

const CAreaInfo* CWorldInfo::GetArea(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_pAreas.size()))
    {
        DebugTrace("CWorldInfo::GetArea: index>=0&&index<int(m_pAreas.size()) (%d of %zu)", index, m_pAreas.size());
        return nullptr;
    }
    return m_pAreas[static_cast<size_t>(index)].get();
}

// Splits each map into 2 x 2 divisions, stored row by row. The halved row and column find the map,
// and their remainders the quadrant, which runs down the columns: 0 and 1 on the left, 2 and 3 on
// the right. With an area 2 maps wide, row 1, column 3 is division 7: map 0 * 2 + 1 = 1, quadrant
// 2 * 1 + 1 = 3.
void CDivisionAreaInfo::Init(const CAreaInfo& area)
{
    m_wedNames.clear();
    m_width = 2 * area.GetWidth();
    m_height = 2 * area.GetHeight();
    m_wedNames.reserve(4 * static_cast<size_t>(area.GetNumMaps()));
    for (int32_t r = 0; r < m_height; ++r)
        for (int32_t c = 0; c < m_width; ++c)
            m_wedNames.push_back({area.GetWedName((r / 2) * area.GetWidth() + c / 2), 2 * (c % 2) + (r % 2)});
    m_bInit = true;
}

const std::string& CDivisionAreaInfo::GetWedName(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_wedNames.size()))
    {
        DebugTrace("CDivisionAreaInfo::GetWedName: index>=0 && index<int(m_wedNames.size()) (%d)", index);
        return g_worldInfoNoName;
    }
    return m_wedNames[static_cast<size_t>(index)].wedName;
}

int32_t CDivisionAreaInfo::GetQuadrant(int32_t index) const
{
    if (index < 0 || index >= static_cast<int32_t>(m_wedNames.size()))
    {
        DebugTrace("CDivisionAreaInfo::GetQuadrant: index>=0 && index<int(m_wedNames.size()) (%d)", index);
        // Zero is also a real quadrant, so the caller cannot recognise a bad index from the
        // result.
        return 0;
    }
    return m_wedNames[static_cast<size_t>(index)].quadrant;
}
