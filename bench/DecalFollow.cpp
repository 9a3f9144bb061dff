// A 30-unit ground decal (a selection circle) following a walker 0.5 units a frame across a
// rolling terrain with raised floors (a row of 4 x 4 floor tiles the walker crosses), against the
// same decal rebuilt from nothing at every move, in the same run. The counter "ms/move" gives the
// milliseconds of one move (google-benchmark prints an inverted rate with a trailing "s").
#include "GridMovers.h"
#include "client/scene/Decal.h"
#include "client/scene/SceneObject.h"
#include "client/terrain/TerrainAccess.h"
#include "client/world/CollisionManager.h"
#include "client/world/GameWorld.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/main/NiStringExtraData.h"
#include "engine/main/NiTriShape.h"
#include "engine/system/NiMemObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace
{
class CDecalBenchTerrain : public CTerrainAccess
{
public:
    static float Height(float x, float y) { return 3.0f * std::sin(x * 0.02f) + 2.0f * std::cos(y * 0.03f); }
    bool GetHeight(float x, float y, float& h) const override
    {
        h = Height(x, y);
        return true;
    }
    bool GetVertexHeight(float x, float y, float& h) const override { return GetHeight(x, y, h); }
    bool GetSurfaceNormal(float, float, NiPoint3& n) const override
    {
        n = NiPoint3(0.0f, 0.0f, 1.0f);
        return true;
    }
    bool RayTest(const NiPoint3&, const NiPoint3&, NiPoint3&) const override { return false; }
    bool IsHole(float, float) const override { return false; }
    bool GetHeightAndFloorStyle(float x, float y, float& h, int32_t& style) const override
    {
        style = 0;
        return GetHeight(x, y, h);
    }
    bool GetAreaValue(const NiBound&, int32_t&) const override { return false; }
};

// A flat square tile at height z, tagged as a floor.
NiTriShape* DecalBenchTile(float x, float y, float size, float z)
{
    NiPoint3* points = static_cast<NiPoint3*>(NiMemAlloc(sizeof(NiPoint3) * 4));
    points[0] = NiPoint3(x, y, z);
    points[1] = NiPoint3(x + size, y, z);
    points[2] = NiPoint3(x + size, y + size, z);
    points[3] = NiPoint3(x, y + size, z);
    unsigned short* indices = static_cast<unsigned short*>(NiMemAlloc(sizeof(unsigned short) * 6));
    const unsigned short order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        indices[i] = order[i];
    NiTriShape* tile = new NiTriShape(4, points, nullptr, nullptr, nullptr, 0, 0, 2, indices);
    tile->AddExtraData(new NiStringExtraData("fl"));
    return tile;
}

// The world the decal lies on: the terrain, 40 floor tiles along the walk, a collider.
struct SDecalBenchWorld
{
    SDecalBenchWorld()
    {
        bench_grid::StartEngineOnce();
        if (!NiCollisionLibrary::IsStarted())
            NiCollisionLibrary::Init();
        CGameWorld::Create();
        rootA = new NiNode;
        rootB = new NiNode;
        for (int i = 0; i < 40; ++i)
            rootA->AttachChild(DecalBenchTile(-40.0f + 40.0f * i, -8.0f, 16.0f, 6.0f));
        rootA->Update(0.0f);
        rootA->UpdateProperties();
        roots = {rootA, rootB};
        body = std::make_unique<CSceneObject>();
        NiTransform start;
        start.MakeIdentity();
        body->InitSceneObject(start, 0, 0, false);
        body->CreateABVRoot();
        CGameWorld::Get()->GetCollisionManager()->Initialize(&roots, rootA, body.get(), rootB, &terrain);
    }
    ~SDecalBenchWorld()
    {
        CGameWorld::Get()->GetCollisionManager()->Reset();
        body.reset();
        roots.clear();
        rootA = nullptr;
        rootB = nullptr;
        CGameWorld::Destroy();
    }
    // The walker's place after `step` moves: along x, swaying in y over the tiles' edges.
    static NiPoint3 Walker(int64_t step)
    {
        const float x = -30.0f + 0.5f * static_cast<float>(step % 3000);
        const float y = 10.0f * std::sin(x * 0.05f);
        return NiPoint3(x, y, CDecalBenchTerrain::Height(x, y));
    }

    CDecalBenchTerrain terrain;
    CSceneRootList roots;
    NiNodePtr rootA;
    NiNodePtr rootB;
    std::unique_ptr<CSceneObject> body;
};

// "on floors": the share of moves after which the decal also lay on a floor tile.
void DecalBenchReport(benchmark::State& state, int64_t moves, double seconds, int64_t onFloors)
{
    state.counters["ms/move"] = benchmark::Counter(moves > 0 ? seconds * 1000.0 / double(moves) : 0.0);
    state.counters["on floors"] = benchmark::Counter(moves > 0 ? double(onFloors) / double(moves) : 0.0);
}

void BM_DecalFollowsAWalker(benchmark::State& state)
{
    SDecalBenchWorld world;
    CDecal decal;
    decal.Init(30.0f, 30.0f, 300, 20.0f, "select.dds", NiColorA(1, 1, 1, 1));
    int64_t moves = 0;
    int64_t onFloors = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        decal.SetPosition(SDecalBenchWorld::Walker(moves));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(decal.GetTerrainVertexCount());
        onFloors += decal.GetModelVertexCount() > 0 ? 1 : 0;
        ++moves;
    }
    DecalBenchReport(state, moves, seconds, onFloors);
}
BENCHMARK(BM_DecalFollowsAWalker)->Iterations(3000);

void BM_DecalRebuiltEveryMove(benchmark::State& state)
{
    SDecalBenchWorld world;
    CDecal decal;
    decal.Init(30.0f, 30.0f, 300, 20.0f, "select.dds", NiColorA(1, 1, 1, 1));
    int64_t moves = 0;
    int64_t onFloors = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        decal.Reinit(30.0f, 30.0f, 300, 20.0f, "select.dds", NiColorA(1, 1, 1, 1));
        decal.SetPosition(SDecalBenchWorld::Walker(moves));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(decal.GetTerrainVertexCount());
        onFloors += decal.GetModelVertexCount() > 0 ? 1 : 0;
        ++moves;
    }
    DecalBenchReport(state, moves, seconds, onFloors);
}
BENCHMARK(BM_DecalRebuiltEveryMove)->Iterations(3000);
} // namespace

BENCHMARK_MAIN();
