// 500 player characters over plain scene bodies, each given a delayed move (message 17, stamped
// 100 ms ahead of the server clock) every 250 ms of the test clock, updated at 1/60 s through
// the character's whole frame: the state machine (standing, whose ground step follows the
// move), the delayed queue, the timers, the body's update, fog, the body twist and the shadow
// receivers. The counters give the milliseconds of one frame of all 500 and its share of a
// 16.7 ms frame (google-benchmark prints an inverted rate with a trailing "s": "ms/frame=0.30s"
// reads 0.30 ms).
#include "GridMovers.h"
#include "client/objects/Pc.h"
#include "client/world/GameWorld.h"
#include "platform/os/Time.h"

#include <chrono>

namespace
{
DWORD g_characterClock = 1000;
DWORD CharacterClock()
{
    return g_characterClock;
}

// A body of nine nodes that takes the twist and shadow calls a model would.
class CBenchBody : public CSceneObject
{
public:
    int32_t UpdateBodyTwist(float, float, bool, bool, bool, bool, bool, bool, bool, float) override { return 0; }
    int32_t SetShadowReceiver(NiNode*, bool, float) override { return 0; }
};

std::unique_ptr<CPc> MakeBenchCharacter(int index)
{
    auto pc = std::make_unique<CPc>();
    auto* body = new CBenchBody;
    bench_grid::PlaceOnGrid(body, index);
    body->SetGameObject(pc.get());
    pc->SetSceneObject(body);
    pc->InitStates();
    return pc;
}

void BM_CharacterFramesOf500(benchmark::State& state)
{
    bench_grid::StartEngineOnce();
    OsSetTimeSource(&CharacterClock);
    CGameWorld::Create();
    std::vector<std::unique_ptr<CPc>> characters;
    for (int i = 0; i < bench_grid::OBJECTS; ++i)
        characters.push_back(MakeBenchCharacter(i));
    float time = 0.0f;
    uint32_t nextMove = g_characterClock;
    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        bench_grid::SendMovesWhenDue(characters, g_characterClock, nextMove, time);
        time += bench_grid::FRAME;
        for (auto& character : characters)
            character->Update(bench_grid::FRAME, time);
        g_characterClock += 17;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        ++frames;
    }
    bench_grid::ReportFrameTime(state, seconds, frames);
    characters.clear();
    CGameWorld::Destroy();
    OsSetTimeSource(nullptr);
}
BENCHMARK(BM_CharacterFramesOf500)->Unit(benchmark::kMillisecond)->Iterations(600);
} // namespace

BENCHMARK_MAIN();
