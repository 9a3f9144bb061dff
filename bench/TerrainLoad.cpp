// Loads one division's terrain, a quadrant of a shift-9 terrain file with two lightmap texels a
// cell (textures and 1,024 sectors), on a loader thread as the streaming does; and the reference
// in the same run: the same file's bytes read through the engine's file layer alone.
#include "client/render/ZFile.h"
#include "client/terrain/ClientTerrainDivision2.h"
#include "client/util/DataPath.h"
#include "datagen/SectionMapFiles.h"
#include "datagen/TerrainFiles.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Empty until the set-up has run, which makes it both the folder's path and the "already done"
// flag.
std::string g_terrainBenchDir;

// Repeatable whole-number heights from 0 to 96 for non-negative x and y: x = 10, y = 5 gives 165 %
// 97 = 68.
float TerrainBenchHeight(int x, int y, void*)
{
    return static_cast<float>((x * 13 + y * 7) % 97);
}

// Both benchmarks call this, as either may be run alone through a filter; the engine start-up and
// the file writing happen just once per process.
void TerrainBenchSetUp()
{
    if (!g_terrainBenchDir.empty())
        return;
    NiMainLibraryStartup();
    NiStartUpEngine(nullptr);
    CTerrain::CreateIndexTables();
    g_terrainBenchDir = (std::filesystem::temp_directory_path() / "kestrava_terrain_bench").string();
    datagen::STrnContent c;
    c.shift = 9;
    c.cellSize = 10.0f;
    c.lightmapTexelsPerCell = 2;
    datagen::TrnDeriveFromHeights(c, TerrainBenchHeight, nullptr);
    // Shift 9 means 512 cells a side, so this is 16 values a cell, 4,194,304 in each mix array.
    const size_t mix = 16u * 512u * 512u;
    c.mix1.assign(mix, 0x000000FFu);
    c.mix2.assign(mix, 0u);
    // Every seventh entry differs, so the second mix is not one uniform value.
    for (size_t i = 0; i < mix; i += 7)
        c.mix2[i] = 0x00400000u;
    // 512 cells at two texels each give 1024 a side.
    c.lightmap.assign(1024u * 1024u, 0x00808080u);
    // Called once both mix arrays are filled, because it works from the content in c.
    datagen::TrnDeriveLayerUse(c);
    c.layerNames = {"a.dds", "b.dds", "c.dds", "d.dds", "e.dds", "f.dds", "g.dds", "h.dds"};
    datagen::WriteSectionMapFile(g_terrainBenchDir + "/bench.trn", datagen::TrnBytes(c));
    // Load is later given the bare name "bench.trn", so the folder has to come from this path.
    CDataPath::SetMapPath((g_terrainBenchDir + "/").c_str());
}

void BM_TerrainQuadrantOnALoaderThread(benchmark::State& state)
{
    TerrainBenchSetUp();
    for (auto _ : state)
    {
        auto terrain = std::make_unique<CClientTerrainDivision2>();
        bool loaded = false;
        // The thread writes loaded by reference; join makes that write visible before it is read
        // below. Starting and joining the thread count towards the time.
        std::thread loader([&] { loaded = terrain->Load("bench.trn", NiPoint3(0, 0, 0), 3); });
        loader.join();
        if (!loaded || terrain->GetSectorCount() != 1024)
            state.SkipWithError("the terrain did not load");
        benchmark::DoNotOptimize(terrain.get());
        // Destroying the terrain is kept out of the measured time.
        state.PauseTiming();
        terrain.reset();
        state.ResumeTiming();
    }
}
// Real time is used because the main thread mostly waits in join, and its own CPU time would miss
// the loader's work.
BENCHMARK(BM_TerrainQuadrantOnALoaderThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TerrainFileBytesThroughZFile(benchmark::State& state)
{
    TerrainBenchSetUp();
    const std::string path = g_terrainBenchDir + "/bench.trn";
    std::vector<uint8_t> bytes;
    for (auto _ : state)
    {
        // The file is opened anew in each iteration, so opening and closing are part of the cost.
        ZFile file(path.c_str(), 0, 0x10000);
        // The vector outlives the loop, so after the first pass resize to the same size allocates
        // nothing.
        bytes.resize(file.GetFileSize());
        if (file.Read(bytes.data(), static_cast<unsigned int>(bytes.size())) != bytes.size())
            state.SkipWithError("the file could not be read");
        benchmark::DoNotOptimize(bytes.data());
    }
    // Every pass reads the same file, so the last size times the iterations is the total from
    // which the library reports bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_TerrainFileBytesThroughZFile)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
