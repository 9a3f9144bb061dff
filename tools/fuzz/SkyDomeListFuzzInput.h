#pragma once
// Shared by the sky-list fuzzer and its corpus replay: any bytes as "xmls\SkyDomeListInfo.xml"
// in the data folder the caller set (the archive manager must exist); the list is read and asked
// for every entry's meshes. Nothing may crash, and the list comes out sorted with bounded counts.
#include "client/terrain/SkyDomeList.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace skylistfuzz
{

inline const char* Drive(const uint8_t* data, size_t size, const std::string& dataFolder)
{
    if (size > (1u << 20))
        return nullptr;
    std::filesystem::create_directories(dataFolder + "xmls");
    {
        std::ofstream out(dataFolder + "xmls/SkyDomeListInfo.xml", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LoadSkyDomeList();
    const std::vector<SSkyDomeInfo>& list = GetSkyDomeList();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const SSkyDomeInfo& e = list[i];
        if (i > 0 && list[i - 1].id > e.id)
            return "the list is not sorted";
        if (e.meshCount < 0 || e.meshCount > 3)
            return "a mesh count outside 0..3";
        for (const SSkyMeshInfo& m : e.meshes)
        {
            if (m.textureCount < 0 || m.textureCount > 2)
                return "a texture count outside 0..2";
            int32_t order = 0, count = 0;
            std::string effect, name;
            SSkyMeshInfo::STexture textures[2];
            GetSkyMeshInfo(e.id, m.meshName.c_str(), order, effect, count, textures);
            GetWaterMeshInfo(e.id, m.meshName.c_str(), order, effect, count, textures);
            if (!GetSkyDomeFileName(e.id, name))
                return "a listed dome is not found by its ID";
        }
    }
    ClearSkyDomeList();
    return nullptr;
}

} // namespace skylistfuzz
