// The sky-dome list. The list file comes from the data: render orders outside 0..2 are not
// stored, texture counts are kept to 0..2 and mesh counts to 0..3, and a bad file leaves the
// list empty with one debug line.
#include "client/terrain/SkyDomeList.h"

#include "client/tables/TableUtil.h"
#include "client/terrain/Terrain.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiColor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tinyxml.h>

namespace
{

std::vector<SSkyDomeInfo>& SkyDomeEntries()
{
    // Kept sorted by id once loaded. Pointers and references to its entries end with the next load
    // or clear.
    static std::vector<SSkyDomeInfo> entries;
    return entries;
}

NiColor& SkyTerrainFogColor()
{
    static NiColor colour(0.0f, 0.0f, 0.0f);
    return colour;
}

void SkyReadText(const TiXmlElement* e, const char* name, std::string& out)
{
    // A missing text leaves the old value in place, which is how a field carries over from the
    // entry before.
    if (const char* text = ReadXmlText(e, name))
        out = text;
}

// One mesh element into the working entry: the render order and texture count read last
// carry over to the next mesh.
void SkyReadMesh(const TiXmlElement* m, SSkyDomeInfo& entry, int32_t& order, int32_t& count)
{
    ReadXmlInt(m, "RenderOrder", order);
    const bool hasCount = ReadXmlInt(m, "TextureCount", count) != nullptr;
    // Order and count were already read into the caller's variables, so a rejected order carries
    // over too: after a mesh with order 3, a next mesh without RenderOrder is also dropped.
    if (order < 0 || order > 2)
    {
        DebugTrace("SkyDomeListInfo: render order %d is not 0 to 2; the mesh is not kept", order);
        return;
    }
    // The render order is the slot index, so a second mesh with the same order in one entry
    // overwrites the fields it names.
    SSkyMeshInfo& mesh = entry.meshes[order];
    mesh.renderOrder = order;
    // The clamp keeps the loop below inside the two texture slots: a count of 5 gives 2, and -1
    // gives 0.
    const int32_t textures = std::clamp(count, 0, 2);
    if (hasCount)
        mesh.textureCount = textures;
    SkyReadText(m, "MeshName", mesh.meshName);
    SkyReadText(m, "SkyEffectName", mesh.skyEffectName);
    SkyReadText(m, "WaterEffectName", mesh.waterEffectName);
    int32_t enable = 0;
    if (ReadXmlInt(m, "Enable", enable))
        mesh.enable = enable != 0;
    for (int32_t i = 0; i < textures; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "TextureName%d", i);
        SkyReadText(m, name, mesh.textures[i].name);
        std::snprintf(name, sizeof(name), "ClampMode%d", i);
        ReadXmlInt(m, name, mesh.textures[i].clampMode);
    }
}

const SSkyDomeInfo* SkyFind(int32_t id)
{
    const std::vector<SSkyDomeInfo>& list = SkyDomeEntries();
    // The binary search relies on the list being sorted by id. With duplicate ids it returns the
    // first, which is the one that came first in the file because the sort is stable.
    auto it = std::lower_bound(list.begin(), list.end(), id,
                               [](const SSkyDomeInfo& e, int32_t value) { return e.id < value; });
    return it != list.end() && it->id == id ? &*it : nullptr;
}

bool SkyMeshInfo(int32_t id, const char* meshName, bool water, int32_t& renderOrder, std::string& effect,
                 int32_t& textureCount, SSkyMeshInfo::STexture textures[2])
{
    const SSkyDomeInfo* entry = SkyFind(id);
    if (!entry || !meshName)
        return false;
    // Only the first meshCount slots are searched, and slots are render orders: with a meshCount
    // of 2, a mesh stored at order 2 is not found.
    for (int32_t i = 0; i < std::clamp(entry->meshCount, 0, 3); ++i)
    {
        const SSkyMeshInfo& m = entry->meshes[i];
        if (m.meshName != meshName)
            continue;
        // The outputs are written only on a match, so on false the caller's values are unchanged.
        // Sky and water lookups differ only in the effect name they return.
        renderOrder = m.renderOrder;
        effect = water ? m.waterEffectName : m.skyEffectName;
        textureCount = m.textureCount;
        for (int k = 0; k < 2; ++k)
            textures[k] = m.textures[k];
        return true;
    }
    return false;
}

} // namespace

void LoadSkyDomeList()
{
    std::vector<SSkyDomeInfo>& list = SkyDomeEntries();
    // Cleared before the file is opened, so a failed load leaves no entries from an earlier one.
    list.clear();
    TiXmlDocument document;
    if (!CZipManager::Exists() || !LoadTableDocument(document, "xmls\\SkyDomeListInfo.xml") || !document.RootElement())
        return;
    // One working entry serves the whole file and is copied into the list for each element. What
    // an element leaves out, meshes included, keeps the value of the element before it.
    SSkyDomeInfo working;
    int32_t order = 0, count = 0;
    for (const TiXmlElement* root = document.RootElement()->FirstChildElement("SkyDomeRoot"); root;
         root = root->NextSiblingElement("SkyDomeRoot"))
    {
        int32_t reserve = 0;
        // The count is only a hint for memory: a value outside 1 to 4096 is ignored, and the
        // elements are added however many there are.
        if (ReadXmlInt(root, "count", reserve) && reserve > 0 && reserve <= 4096)
            list.reserve(list.size() + static_cast<size_t>(reserve));
        for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            ReadXmlInt(e, "ID", working.id);
            SkyReadText(e, "Name", working.name);
            ReadXmlInt(e, "MeshCount", working.meshCount);
            working.meshCount = std::clamp(working.meshCount, 0, 3);
            for (const TiXmlElement* m = e->FirstChildElement(); m; m = m->NextSiblingElement())
                SkyReadMesh(m, working, order, count);
            list.push_back(working);
        }
        // Sorting restores the id order SkyFind needs; being stable, it keeps equal ids in file
        // order.
        std::stable_sort(list.begin(), list.end(),
                         [](const SSkyDomeInfo& a, const SSkyDomeInfo& b) { return a.id < b.id; });
    }
}

void ClearSkyDomeList()
{
    SkyDomeEntries().clear();
}

const std::vector<SSkyDomeInfo>& GetSkyDomeList()
{
    return SkyDomeEntries();
}

bool GetSkyDomeFileName(int32_t id, std::string& name)
{
    const SSkyDomeInfo* entry = SkyFind(id);
    if (!entry)
        return false;
    // The name is written only when the id is found.
    name = entry->name;
    return true;
}

bool GetSkyMeshInfo(int32_t id, const char* meshName, int32_t& renderOrder, std::string& effect, int32_t& textureCount,
                    SSkyMeshInfo::STexture textures[2])
{
    return SkyMeshInfo(id, meshName, false, renderOrder, effect, textureCount, textures);
}

bool GetWaterMeshInfo(int32_t id, const char* meshName, int32_t& renderOrder, std::string& effect,
                      int32_t& textureCount, SSkyMeshInfo::STexture textures[2])
{
    return SkyMeshInfo(id, meshName, true, renderOrder, effect, textureCount, textures);
}

void SetTerrainFogColor(const NiColor& color)
{
    // The colour is stored and published together, so GetTerrainFogColor returns the value last
    // sent from here. The constant takes three floats, 12 bytes, without alpha.
    SkyTerrainFogColor() = color;
    const float value[3] = {color.r, color.g, color.b};
    CTerrain::SetGlobalShaderConstant("TerrainFogColor", sizeof(value), value);
}

const NiColor& GetTerrainFogColor()
{
    return SkyTerrainFogColor();
}
