// 500 game objects over scene objects, each given a delayed move (message 17, stamped 100 ms
// ahead of the server clock) every 250 ms of the test clock, updated at 1/60 s: the delayed
// queue, the turn, the scene update and a ground move each frame. The counters give the
// milliseconds of one frame of all 500 and its share of a 16.7 ms frame (google-benchmark prints
// an inverted rate with a trailing "s": "ms/frame=0.30s" reads 0.30 ms).
#include "GridMovers.h"
#include "client/objects/GameObject.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <chrono>

namespace
{
DWORD g_moveClock = 1000;
DWORD MoveClock()
{
    return g_moveClock;
}

class CMover : public CGameObject
{
public:
    explicit CMover(int index)
    {
        auto* scene = new CSceneObject;
        bench_grid::PlaceOnGrid(scene, index);
        scene->SetGameObject(this);
        SetSceneObject(scene);
    }
    bool Update(float dt, float t) override
    {
        CGameObject::Update(dt, t);
        GetSceneObject()->MoveOnGround(CSceneObject::STEP_HEIGHT_LIMIT);
        return false;
    }
};

void BM_DelayedMovesOf500(benchmark::State& state)
{
    bench_grid::StartEngineOnce();
    OsSetTimeSource(&MoveClock);
    CGameWorld::Create();
    std::vector<std::unique_ptr<CMover>> movers;
    for (int i = 0; i < bench_grid::OBJECTS; ++i)
        movers.push_back(std::make_unique<CMover>(i));
    float time = 0.0f;
    uint32_t nextMove = g_moveClock;
    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        bench_grid::SendMovesWhenDue(movers, g_moveClock, nextMove, time);
        time += bench_grid::FRAME;
        for (auto& mover : movers)
            mover->Update(bench_grid::FRAME, time);
        g_moveClock += 17;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++frames;
    }
    bench_grid::ReportFrameTime(state, seconds, frames);
    movers.clear();
    CGameWorld::Destroy();
    OsSetTimeSource(nullptr);
}
BENCHMARK(BM_DelayedMovesOf500)->Unit(benchmark::kMillisecond)->Iterations(600);
} // namespace

BENCHMARK_MAIN();
