// The seamless world streaming a generated 5 x 5-map world (the nine sample maps tiled) while a
// camera path crosses a division border every three seconds, drawn on the OpenGL device
// offscreen in a 320 x 240 viewport, frames paced at 60 a second. Per frame the main thread's
// time (the world's update: moves, attaches and shader steps; then the draw of every scene layer
// and the terrain, which makes the first-draw uploads): its maximum and 99th percentile against
// the 16.7 ms budget. The reference in the same run: the same path with every division of the
// block loaded before each frame is timed (the loads never overlap a timed frame). And the load
// throughput: the bytes the process read while the first block loaded (the kernel's count of
// read bytes, /proc/self/io "rchar", so the file layer's reads of loose files) over the time to
// the last loaded flag, against cat of the world's files, the page cache warm.
#include "client/render/Camera.h"
#include "client/render/ModelResMgr.h"
#include "client/render/RenderOptions.h"
#include "client/render/Renderer.h"
#include "client/streaming/AttachMgr.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/WorldInfo.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/terrain/Terrain.h"
#include "client/terrain/TerrainSectorBank.h"
#include "client/util/DataPath.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleTerrain.h"
#include "datagen/SampleWorld.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/dx9/NiDX9RendererSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
typedef std::chrono::steady_clock WorldBenchClock;
constexpr int kWorldBenchMaps = 5;
constexpr float kWorldBenchFrame = 1.0f / 60.0f;
// A division is 2560 across: at this speed a border every three seconds.
constexpr float kWorldBenchSpeed = 2560.0f / 3.0f;
constexpr int kWorldBenchFrames = 60 * 16;

std::string g_worldBenchDir;
std::unique_ptr<CRenderer> g_worldBenchRenderer;
std::unique_ptr<CCamera> g_worldBenchCamera;

uint64_t WorldBenchBytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

bool WorldBenchSetUp()
{
    if (!g_worldBenchDir.empty())
        return g_worldBenchRenderer != nullptr;
    NiMainLibraryStartup();
    NiDX9RendererLibraryStartup();
    NiAnimationLibraryStartup();
    NiPortalLibraryStartup();
    NiStartUpEngine(nullptr);
    CTerrain::CreateIndexTables();
    CTerrainSectorBank::Create();
    CAttachMgr::Create();
    CSectionMapDivisionThreadLoader::InitMapLoadLock();
    g_worldBenchDir = (std::filesystem::temp_directory_path() / "kestrava_world_bench").string();
    std::filesystem::remove_all(g_worldBenchDir);
    std::filesystem::create_directories(g_worldBenchDir + "/maps");
    const std::string sources = std::string(KESTRAVA_BENCH_SOURCE_DIR) + "/data/maps";
    std::string error;
    if (datagen::WriteSampleTerrains(sources + "/sample_heights.png", g_worldBenchDir + "/maps", error) <= 0 ||
        datagen::WriteSampleWorld(sources, g_worldBenchDir, error) <= 0)
    {
        std::fprintf(stderr, "WorldStreaming: %s\n", error.c_str());
        return false;
    }
    // Map (x, y) of the 5 x 5 world is sample map (x mod 3, y mod 3).
    std::ofstream area(g_worldBenchDir + "/maps/world5.area");
    area << "<WorldInfo name=\"bench\"><Area name=\"5x5\" width=\"5\" height=\"5\">";
    for (int y = 0; y < kWorldBenchMaps; ++y)
        for (int x = 0; x < kWorldBenchMaps; ++x)
            area << "<Map name=\"m\" wedName=\"" << datagen::SampleMapName(x % 3, y % 3) << ".xml\" tokName=\"\"/>";
    area << "</Area></WorldInfo>";
    area.close();
    CZipManager::Create();
    CDataPath::SetMapPath((g_worldBenchDir + "/maps/").c_str());
    CDataPath::SetModelPath((g_worldBenchDir + "/models/").c_str());
    CModelResMgr::Create();
    g_bGrassLoad = 1;

    g_worldBenchRenderer = std::make_unique<CRenderer>();
    SRendererDesc desc;
    desc.width = 320;
    desc.height = 240;
    if (!g_worldBenchRenderer->Create(desc))
    {
        std::fprintf(stderr, "WorldStreaming: no OpenGL device\n");
        g_worldBenchRenderer.reset();
        return false;
    }
    g_worldBenchCamera = std::make_unique<CCamera>();
    g_worldBenchCamera->Init();
    g_worldBenchCamera->SetScreenSize(320.0f, 240.0f);
    g_worldBenchCamera->SetNearFar(3.0f, 2200.0f);
    return true;
}

// The path: along the row of division centres y = -1280 from the west edge eastward; the eye
// 320 behind the player and above it, looking ahead and down.
NiPoint3 WorldBenchPosition(int frame)
{
    const float start = -2.5f * 5120.0f + 1280.0f;
    return NiPoint3(start + kWorldBenchSpeed * kWorldBenchFrame * static_cast<float>(frame), -1280.0f, 0.0f);
}

void WorldBenchDraw(CSeamlessWorld3X3Division& world)
{
    CRenderer* renderer = g_worldBenchRenderer.get();
    CCamera* camera = g_worldBenchCamera.get();
    if (!renderer->BeginFrame())
        return;
    if (renderer->BeginCamera(camera, 7))
    {
        world.RenderFarTerrain(renderer, camera);
        world.RenderGrass(renderer, camera);
        world.RenderNearest(renderer, camera);
        world.RenderNear(renderer, camera);
        world.RenderMiddle(renderer, camera);
        world.RenderFar(renderer, camera);
        world.RenderFarthest(renderer, camera);
        world.RenderTerrain(renderer, camera);
        world.RenderWater(renderer, camera);
        world.RenderWaterFar(renderer, camera);
        world.RenderWaterMiddle(renderer, camera);
        world.RenderWaterNear(renderer, camera);
        world.RenderInPortalRoom(renderer, camera);
        renderer->FlushAlphaSortedGeometry();
        world.RenderEffectFarthest(renderer, camera);
        world.RenderEffectFar(renderer, camera);
        world.RenderEffectMiddle(renderer, camera);
        world.RenderEffectNear(renderer, camera);
        renderer->FlushAlphaSortedGeometry();
        renderer->EndCamera();
    }
    renderer->EndFrame();
    renderer->DisplayFrame();
    renderer->ClearRenderLists();
}

bool WorldBenchAllLoaded(const CSeamlessWorld3X3Division& world)
{
    for (int32_t slot = 0; slot < CSeamlessWorld3X3Division::SLOTS; ++slot)
    {
        const CSectionMapDivision* division = world.GetSlotMap(slot);
        if (division && (!division->IsLoadFinished() || division->GetTerrainLoadingPercent() < 100.0f))
            return false;
    }
    return true;
}

// The path's frames; with upFront, each frame waits (untimed) for the block's loads first.
void WorldBenchPath(benchmark::State& state, bool upFront)
{
    if (!WorldBenchSetUp())
    {
        state.SkipWithError("no world or no device");
        return;
    }
    CWorldInfo info;
    info.Load("world5.area");
    const CAreaInfo* area = info.GetArea(0);
    if (!area)
    {
        state.SkipWithError("world5.area did not load");
        return;
    }
    double maxMs = 0.0, p99Ms = 0.0, loadMs = 0.0, loadedMb = 0.0, crossings = 0.0, overBudget = 0.0;
    double worstFrame = 0.0, updateMaxMs = 0.0;
    for (auto _ : state)
    {
        CSeamlessWorld3X3Division world;
        g_serializeMapLoad = false;
        const uint64_t bytesBefore = WorldBenchBytesRead();
        const auto loadStart = WorldBenchClock::now();
        world.Init(*area, WorldBenchPosition(0));
        SLoadInfo progress;
        while (world.UpdateLoading(progress))
        {}
        loadMs = std::chrono::duration<double, std::milli>(WorldBenchClock::now() - loadStart).count();
        loadedMb = static_cast<double>(WorldBenchBytesRead() - bytesBefore) / 1e6;
        // During play the reads are serialised, one at a time.
        g_serializeMapLoad = true;
        std::vector<double> frameMs;
        frameMs.reserve(kWorldBenchFrames);
        crossings = 0;
        auto next = WorldBenchClock::now();
        for (int frame = 0; frame < kWorldBenchFrames; ++frame)
        {
            const NiPoint3 player = WorldBenchPosition(frame);
            if (upFront)
            {
                for (int wait = 0; wait < 20000 && !WorldBenchAllLoaded(world); ++wait)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            g_worldBenchCamera->SetTarget(player);
            g_worldBenchCamera->SetYaw(-3.1415927f / 2.0f);
            g_worldBenchCamera->SetPitch(0.35f);
            g_worldBenchCamera->SetDistance(320.0f);
            g_worldBenchCamera->UpdateFrustum();
            g_worldBenchCamera->UpdateTransform();
            const auto begin = WorldBenchClock::now();
            if (world.Update(player, g_worldBenchCamera.get(), kWorldBenchFrame))
                crossings += 1;
            const auto updated = WorldBenchClock::now();
            WorldBenchDraw(world);
            const double ms = std::chrono::duration<double, std::milli>(WorldBenchClock::now() - begin).count();
            updateMaxMs = std::max(updateMaxMs, std::chrono::duration<double, std::milli>(updated - begin).count());
            if (frameMs.empty() || ms > *std::max_element(frameMs.begin(), frameMs.end()))
                worstFrame = frame;
            if (ms > 16.7)
                overBudget += 1;
            frameMs.push_back(ms);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            if (upFront)
                next = WorldBenchClock::now();
        }
        world.Release();
        std::sort(frameMs.begin(), frameMs.end());
        maxMs = frameMs.back();
        p99Ms = frameMs[frameMs.size() * 99 / 100];
    }
    state.counters["frame_max_ms"] = maxMs;
    state.counters["frame_p99_ms"] = p99Ms;
    state.counters["frames_over_16_7"] = overBudget;
    state.counters["worst_frame"] = worstFrame;
    state.counters["update_max_ms"] = updateMaxMs;
    state.counters["crossings"] = crossings;
    state.counters["first_block_ms"] = loadMs;
    state.counters["first_block_MB"] = loadedMb;
    state.counters["load_MB_per_s"] = loadMs > 0.0 ? loadedMb / (loadMs / 1000.0) : 0.0;
}

void BM_StreamingAlongThePath(benchmark::State& state)
{
    WorldBenchPath(state, false);
}

void BM_LoadedUpFrontAlongThePath(benchmark::State& state)
{
    WorldBenchPath(state, true);
}

// cat of every file of the world, the page cache warm from the runs before.
void BM_CatOfTheWorldsFiles(benchmark::State& state)
{
    if (!WorldBenchSetUp())
    {
        state.SkipWithError("no world");
        return;
    }
    uint64_t bytes = 0;
    std::string command = "cat";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(g_worldBenchDir))
        if (entry.is_regular_file())
        {
            bytes += entry.file_size();
            command += " '" + entry.path().string() + "'";
        }
    command += " > /dev/null";
    double ms = 0.0;
    for (auto _ : state)
    {
        const auto begin = WorldBenchClock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cat failed");
        ms = std::chrono::duration<double, std::milli>(WorldBenchClock::now() - begin).count();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["MB_per_s"] = ms > 0.0 ? static_cast<double>(bytes) / 1e6 / (ms / 1000.0) : 0.0;
}
} // namespace

BENCHMARK(BM_StreamingAlongThePath)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LoadedUpFrontAlongThePath)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CatOfTheWorldsFiles)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("KESTRAVA_HEADLESS", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
