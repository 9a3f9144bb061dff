// libFuzzer target: terrain and far-terrain files in every quadrant mode (TerrainFuzzInput.h).
#include "TerrainFuzzInput.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace
{
std::string g_terrainFuzzMaps;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    CTerrain::CreateIndexTables();
    // Assertions of the queries on odd data only count; no box.
    SetAssertionRecorder([](const char*, const char*, const char*, int32_t) {});
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "terrain_fuzz_maps";
    std::filesystem::create_directories(dir);
    g_terrainFuzzMaps = dir.string() + "/";
    CDataPath::SetMapPath(g_terrainFuzzMaps.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* fault = terrainfuzz::Drive(data, size, g_terrainFuzzMaps))
    {
        std::fprintf(stderr, "terrain: %s\n", fault);
        std::abort();
    }
    return 0;
}
